/*
 * Lets the player choose one of several flights or places found by a map search, in a loop that
 * holds control until a row is taken, the menu is left or the screen exits. Build draws the map
 * and a list with one button per entry, and the button's id carries the entry's index into
 * gPickFlights or gLocationPickList. PickUnit turns the returned id back into that index, so those
 * lists must not change while the menu is open.
 */
#include "ui/kit/pick_unit.h"

#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_pick.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "game/screen_state/map_picking.h"
#include "ui/map/map_view.h"

namespace {

constexpr uint32_t kMissionReview = 17;
constexpr uint32_t kRecallPick = 10;
constexpr uint32_t kInterceptPick = 13;
constexpr uint16_t kMissionReturning = 12;
constexpr int32_t kFlightPane = 1, kPlacePane = 2;
constexpr int32_t kFirstFlightId = 100, kFirstPlaceId = 100000, kLastPlaceId = 199999;
constexpr int32_t kRowButton = 101100;
constexpr int32_t kRowStep = 14;

int32_t TabTop() {
    static constexpr int32_t kTop[3] = {654, 529, 75};
    // Sizes above 2, such as the pick layout's 3, use the first entry; the same holds for the
    // list's rectangle.
    return kTop[gPanelSize <= 2 ? gPanelSize : 0];
}

EngRect ListRect() {
    static constexpr EngRect kRects[3] = {{0, 550, 862, 750}, {0, 560, 862, 750}, {0, 105, 621, 740}};
    return kRects[gPanelSize <= 2 ? gPanelSize : 0];
}

// A recall lists only the defender's flights still out; an intercept only
// raids; an undetected raid is never offered.
bool FlightRowShown(int32_t f) {
    const int16_t side = gFlightPos[f].side;
    // Side 0 is the raiders and side 1 the defender.
    if (gScreenMode == kRecallPick && (gFlight[f].missionType == kMissionReturning || side == 0))
        return false;
    if (gScreenMode == kInterceptPick && side == 1) return false;
    if (side == 0) return gFlight[f].estStrength > 0 && gFlight[f].plotNumber > 0;
    return true;
}

// Entry k of the found flights as its row; false for a flight not offered.
bool FlightRow(uint32_t k, char (&text)[kFormatLimit]) {
    if (k >= uint32_t(kPickFlightSlots)) return false;
    const int32_t f = int32_t(gPickFlights[k]);
    if (f < 0 || f >= kFlightSlots || !FlightRowShown(f)) return false;
    const Flight& fl = gFlight[f];
    // The defender's flights show their real figures; a raid shows only its plot number and the
    // estimates, so the list does not give away its true strength.
    if (gFlightPos[f].side == 1) {
        const int16_t t = fl.planeType;
        const char* name = t >= 0 && t < kPlaneTypeSlots ? gPlaneType[t].name : "";
        Sprintf(text, "%.20s x %d --- alt %d  spd %d", name, fl.planeCount, fl.altitude, fl.speed);
    } else {
        Sprintf(text, "Raid %d x %d --- alt %d  spd %d", fl.plotNumber, fl.estStrength, fl.estAltitude,
                fl.estSpeed);
    }
    return true;
}

bool PlaceRow(uint32_t k, char (&text)[kFormatLimit]) {
    if (k >= uint32_t(kLocationSlots)) return false;
    const int32_t p = int32_t(gLocationPickList[k]);
    if (!IsLocationIndex(p)) return false;
    const int16_t type = gLocation[p].type;
    // A type outside the table gives an empty code, and the place is still listed.
    const char* code = type >= 0 && type < kLocationTypeCount ? kLocationTypeCodes[type] : "";
    Sprintf(text, "%.20s : %s", gLocation[p].name, code);
    return true;
}

// The title over the tab and one button row per entry offered; a row's id
// is firstId + its entry, so skipped entries keep the others' ids.
void ListPicks(int32_t pane, const char* title, uint32_t count, int32_t firstId,
               bool (*row)(uint32_t, char (&)[kFormatLimit])) {
    if (count > 0) PrintAtLiteral(50, TabTop(), title);
    if (!OpenListPane(pane, ListRect(), -1)) return;
    int32_t y = 0;
    for (uint32_t k = 0; k < count; k++) {
        char text[kFormatLimit];
        // A skipped entry takes no room: if only entries 0 and 2 are offered, their ids are 100
        // and 102 but they stand at y 0 and 14.
        if (!row(k, text)) continue;
        const int32_t id = firstId + int32_t(k);
        ListButton(pane, id, 50, y, kRowButton);
        ListPrint(pane, 70, y, "%s", text);
        SetHelpText(id, "Pick %s", text);
        y += kRowStep;
    }
    RefreshListPane(pane, false);
}

// The old panes, help texts and buttons go first, so that none from an earlier build answers for a
// new row. The map is drawn before the title and list, which would otherwise be painted over.
void Build(bool units, bool places) {
    CloseListPanes();
    SetPanelSize(gPanelSize);
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    DrawMap(gCurrentSide, 0, 0);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    // With flights found only the formations are listed.
    if (units)
        ListPicks(kFlightPane, "Pick Unit:", gPickFlightCount, kFirstFlightId, FlightRow);
    else if (places)
        ListPicks(kPlacePane, "Pick Locations:", gPickLocationCount, kFirstPlaceId, PlaceRow);
    AddStripExitButton("exit this menu");
    PrintAt(300, gPanelSize == 2 ? 725 : 735, "units: %d     locations: %d", gPickFlightCount,
            gPickLocationCount);
    RefreshScreen();
}

} // namespace

void PickUnit(MapPickRecord* result, int32_t showUnits, int32_t showPlaces) {
    // Returns before the record is touched, so on the review screen the caller's finds stay as
    // they were.
    if (!result || gScreenMode == kMissionReview) return;
    gPanelSize = 1;
    // Only the two finds are reset; the click's screen and map positions are kept.
    result->flight = -1;
    result->location = -1;
    bool units = showUnits != 0, places = showPlaces != 0;
    // Without flights the places are listed, even if the caller did not ask for them.
    if (gPickFlightCount < 1) {
        units = false;
        places = true;
    }
    bool rebuild = true;
    bool chosen = false;
    while (!chosen && gScreenExit != 1) {
        if (rebuild || gRedrawScreen) {
            Build(units, places);
            rebuild = false;
            // Cleared after the build, so a redraw request raised while building does not cause a
            // second one.
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        const LiveMouseOptions noPlacePopups{1};
        LiveMouse(0, 0, &noPlacePopups);
        // Id 103 is entry 3 of the flights and id 100002 entry 2 of the places. Any other control
        // on this screen needs an id outside 100 to 199999, or it would be taken for a row.
        if (id >= kFirstFlightId && id < kFirstPlaceId) {
            const uint32_t k = uint32_t(id - kFirstFlightId);
            // An index beyond the list still closes the menu, but leaves the find at -1.
            if (k < gPickFlightCount && k < uint32_t(kPickFlightSlots))
                result->flight = int32_t(gPickFlights[k]);
            chosen = true;
        } else if (id >= kFirstPlaceId && id <= kLastPlaceId) {
            const uint32_t k = uint32_t(id - kFirstPlaceId);
            if (k < gPickLocationCount && k < uint32_t(kLocationSlots))
                result->location = int32_t(gLocationPickList[k]);
            chosen = true;
        } else if (id == ID_ESCAPE) {
            chosen = true;
        }
    }
    // When the loop ends through gScreenExit, the panel size stays as it is and both finds are -1.
    if (chosen) gPanelSize = 0;
    CloseListPanes();
}
