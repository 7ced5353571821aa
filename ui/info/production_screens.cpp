#include "ui/info/production_screens.h"

// The screen comes with the production screens; until then it shows nothing.
void FactoryList() {}
