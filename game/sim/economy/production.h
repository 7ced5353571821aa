// Aircraft and device production.
#pragma once

void Production();
void InitFactoryGrowth();
