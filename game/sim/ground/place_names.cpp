/*
 * Clears the whole name field before copying, so a shorter name leaves no old letters.
 */
#include "game/sim/ground/place_names.h"

#include <algorithm>
#include <cstring>

#include "engine/format.h"

void SetPlaceName(Location& l, const char* text) {
    char name[512];
    Sprintf(name, text);
    std::memset(l.name, 0, sizeof l.name);
    std::memcpy(l.name, name, std::min(std::strlen(name), sizeof l.name));
}
