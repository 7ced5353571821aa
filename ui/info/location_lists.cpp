#include "ui/info/location_lists.h"

// The screen comes with the place lists; until then it shows nothing.
void LocationTypeList() {}
