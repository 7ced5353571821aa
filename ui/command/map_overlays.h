// The route lines and boxes drawn over the strategic map.
#pragma once

void ClearMapLines();
void ClearMapBoxes();
