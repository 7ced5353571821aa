// The flight-lines view of the strategic map: flights as boxes sized by
// their planes, with lines from a patrol point, an intercepted raid or a
// raid's form-up point, in place of the aircraft symbols.
#pragma once

// Empties the line and box lists and fills them from the flights in use.
void DrawFlightPlots();
