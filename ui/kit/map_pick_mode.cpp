/*
 * Switches the screen into and out of the map pick layout, and narrows the map by masking
 * locations. A mask is kept in the location itself: 100 is added to its side and it is hidden, so
 * a side of 100 or more marks a masked place and subtracting 100 gives the real side back. The
 * raid views mask everything and then unmask the places the raids name; ClearLocationHighlights
 * lifts the masks of places on the map.
 */
#include "ui/kit/map_pick_mode.h"

#include "engine/engine.h"
#include "game/data/locations.h"
#include "game/data/raids_flights.h"
#include "ui/kit/map_messages.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_view.h"

uint8_t gRaidTargetView = 0;
uint8_t gPickPanelShown = 0;
uint32_t gPickModeResume = 0;
int32_t gPickPanelHeight = 0;
int32_t gOverviewMapTop = 642;

namespace {
constexpr uint32_t kPickLayout = 3;
constexpr uint32_t kRailFlakMove = 24;

bool OnMap(int32_t i) {
    return gLocationPos[i].x >= 2 && gLocationPos[i].y >= 2;
}

void MaskAll() {
    for (int32_t i = 0; i < kLocationSlots; i++)
        MaskLocation(i);
}

// Takes the mask off the raids' places named by the field, once each.
template <typename Field> void UnmaskRaidPlaces(Field field) {
    // Raid slot 0 is passed over, and so is target 0. The side test lets several raids name one
    // place: the first turns 101 back into 1, and the next finds 1 and leaves it alone.
    for (int32_t r = 1; r < kRaidSlots; r++) {
        const int32_t i = field(gRaid[r]);
        if (i <= 0 || i >= kLocationSlots || !OnMap(i) || gLocationPos[i].side < kMaskedSide) continue;
        gLocationPos[i].side = int16_t(gLocationPos[i].side - kMaskedSide);
        if (gLocation[i].type != LOC_HQ) gLocationPos[i].hidden = 0;
    }
}
} // namespace

// Adds 100 on each call, while unmasking takes off 100 once, so a place should not be masked again
// before its mask is lifted.
void MaskLocation(int32_t i) {
    gLocationPos[i].side = int16_t(gLocationPos[i].side + kMaskedSide);
    gLocationPos[i].hidden = 1;
}

// The panel size is set before the frame is drawn, so the frame is drawn for this layout. If the
// side art has no height, the earlier gPickPanelHeight is kept.
void EnterMapPick() {
    gPanelSize = kPickLayout;
    DrawScreenFrame(7, nullptr);
    if (const int32_t h = ImageHeight(100007); h > 0) gPickPanelHeight = h;
    gMapCacheKey = uint32_t(-1);
    // On a screen 768 high with art 111 high this gives 642, the value LeaveMapPick puts back.
    gOverviewMapTop = gScreenHeight - ImageHeight(106000) - 15;
}

void LeaveMapPick() {
    gPickPanelShown = 0;
    CloseListPane(2);
    gPanelSize = 0;
    gPickModeResume = 0;
    gOverviewMapTop = 642;
    ToggleStratMap();
    gMapCacheKey = uint32_t(-1);
}

void ClearLocationHighlights() {
    for (int32_t i = 0; i < kLocationSlots; i++) {
        LocationPos& p = gLocationPos[i];
        if (!OnMap(i) || p.side < kMaskedSide) continue;
        p.side = int16_t(p.side - kMaskedSide);
        // The hidden flag from before the mask was not saved, so it is simply cleared, except for
        // headquarters, which stay hidden.
        if (gLocation[i].type != LOC_HQ) p.hidden = 0;
    }
}

void ToggleRaidTargetView() {
    if (gRaidTargetView == 1) {
        ClearLocationHighlights();
        gRaidTargetView = 0;
        return;
    }
    // Everything is masked first, since the loop below only unmasks. A place that is both primary
    // and secondary target is unmasked once, thanks to the side test.
    MaskAll();
    for (int32_t r = 1; r < kRaidSlots; r++)
        for (const int32_t i : {int32_t(gRaid[r].primaryTarget), int32_t(gRaid[r].secondaryTarget)}) {
            if (i <= 0 || i >= kLocationSlots || !OnMap(i) || gLocationPos[i].side < kMaskedSide) continue;
            gLocationPos[i].side = int16_t(gLocationPos[i].side - kMaskedSide);
            if (gLocation[i].type != LOC_HQ) gLocationPos[i].hidden = 0;
        }
    gRaidTargetView = 1;
}

void MaskForDefenderRaidList() {
    MaskAll();
    UnmaskRaidPlaces([](const Raid& r) { return int32_t(r.attackTarget); });
}

void MaskForBriefingRaidReports() {
    MaskAll();
    UnmaskRaidPlaces([](const Raid& r) { return int32_t(r.aimTarget); });
}

// Airfields only have their hidden flag cleared and keep their side as it is, so this expects no
// masks to be in force.
void ShowOnlyAirfields() {
    for (int32_t i = 0; i < kLocationSlots; i++) {
        const int32_t t = gLocation[i].type;
        if (t == LOC_PRIMARY_AIRFIELD || t == LOC_SECONDARY_AIRFIELD)
            gLocationPos[i].hidden = 0;
        else
            MaskLocation(i);
    }
}

// Works by exclusion: places of the type are left untouched and the other places on the map are
// masked. It lifts no mask itself.
void HighlightTargetsOfType(int16_t type) {
    for (int32_t i = 0; i < kLocationSlots; i++) {
        const bool onMap = OnMap(i);
        if (!onMap || IsTargetOfType(i, type)) {
            // On this screen AA sites are masked even when they match the type or lie off the map.
            if (gScreenMode == kRailFlakMove && gLocation[i].type == LOC_AA_SITE) MaskLocation(i);
            continue;
        }
        // The flak screens show where flak is on its way.
        if (type == LOC_AA_SITE && gLocation[i].aaGunsMoving != 0) {
            gLocationPos[i].hidden = 0;
            continue;
        }
        MaskLocation(i);
    }
}
