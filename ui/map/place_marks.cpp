#include "ui/map/place_marks.h"

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_marks.h"
#include "ui/map/map_overlays.h"

uint32_t gPickMode = 0;
uint8_t gHQSelected = 0;
int16_t gSelectedItem = 0;

namespace {
enum : int32_t {
    kPrefTargetDamage = 7,
    kPrefReconView = 9,
    kPrefOwnBases = 10,
    kPrefFlakSites = 17,
    kPrefBalloonSites = 18,
};
constexpr uint32_t kFlakScreen = 1, kMoveUnitsScreen = 2;

bool On(int32_t word) {
    return gPrefs.word[word] != 0;
}

bool OfCurrentHQ(int32_t i) {
    const int32_t hq = gCurrentHQ;
    return hq > 0 && (i == hq || FindLocationHQ(i) == hq || GetLocationCommand(i) == hq);
}
} // namespace

bool CanPickDestinationBase(int32_t i) {
    if (gCurrentSide != 0 || gYear < 43) return true;
    return gLocation[i].type == LOC_PRIMARY_AIRFIELD && gSelectedItem > 0 &&
           gLocation[i].parent == gSelectedItem;
}

bool BaseHasPlaneType(int32_t i) {
    for (int32_t g = 1; g < kGroupSlots; g++)
        if (gGroup[g].base == i && gGroup[g].planeType == gUnitListType) return true;
    return false;
}

int32_t PlaceMark(int32_t i, int32_t side) {
    const Location& l = gLocation[i];
    if (gLocationPos[i].iconType == 0) return 0;
    if (gPickMode == 2 && side == 0 && CanPickDestinationBase(i)) return 1;
    if (gUnitListType != 0 && BaseHasPlaneType(i)) return 1;
    if ((On(kPrefOwnBases) || gScreenMode == kMoveUnitsScreen) && (side == 1 || gPickMode == 2) &&
        l.groupCount > 0 && l.side == side)
        return 1;
    if (l.side == 1 && gScreenMode != kFlakScreen && gScreenMode != kMoveUnitsScreen &&
        (On(kPrefTargetDamage) || (On(kPrefReconView) && side == 0))) {
        // The attacker's reconnaissance view shows only fresh photographs.
        if (!(side == 0 && On(kPrefReconView) && l.reconAge >= 3)) return DamageMark(i);
    }
    if (side == 1 && l.side == 1 &&
        ((On(kPrefFlakSites) && l.aaGuns > 0) ||
         (gScreenMode == kFlakScreen && (l.aaGuns > 0 || l.balloons > 0)) ||
         (On(kPrefBalloonSites) && l.balloons > 0)))
        return 4;
    if (gHQSelected && OfCurrentHQ(i)) return 1;
    return 0;
}

void DrawPlaceRanges(int32_t i) {
    if (gLocation[i].type == LOC_RADAR) {
        if (gShowRadarRanges) DrawRadarRange(i);
    } else if (gCurrentHQ > 0 && gSelectedItem > 0 && i == gSelectedItem) {
        DrawTargetRange(i);
    }
}
