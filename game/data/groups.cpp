#include "game/data/groups.h"

Group gGroup[kGroupSlots];
Ace gAce[kAceSlots];

const char* const kUnitKindNames[9] = {"gruppe", "staffel", "schwarm", "wing",      "group",
                                       "squadron", "flight", "section", "detachment"};

const char* const kNationalityNames[kNationalityCount] = {
    "German", "Italian", "Rumanian", "Hungarian", "Co Axis", "British", "Canadian",
    "Polish", "Czech", "French", "American", "Australian", "New Zealand", "Dutch",
    "Norway", "So.African", "Brazillian", "USSR", "Italian",
};

uint8_t PlanesByStatus(const Group& g, int32_t status) {
    const int32_t slot = PlanesByStatusSlot(status);
    return slot < 0 ? 0 : g.planesByStatus[slot];
}

uint8_t* PlanesByStatusRef(Group& g, int32_t status) {
    const int32_t slot = PlanesByStatusSlot(status);
    return slot < 0 ? nullptr : &g.planesByStatus[slot];
}
