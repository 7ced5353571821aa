#include "ui/command/map_icons.h"

void MapTypeIcons() {}
