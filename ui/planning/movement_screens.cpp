/*
 * Moves air groups, AA guns and rail-flak units between places through a set of nested modal
 * screens. Each menu fills a MoveScreen with a drawing function and hands it, with a handler, to
 * one shared loop, which passes on button ids and clicked places until the handler returns false.
 * A menu tells its handler what it works on through file-level variables, saved and restored where
 * menus may nest, and the chosen unit comes back the same way. The move itself happens in
 * RebaseGroup or MoveRailFlak, once the matching check has accepted the destination, and it uses
 * up operations.
 */
#include "ui/planning/movement_screens.h"

#include <algorithm>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/day_cycle.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/aa_gun_transfer.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/kit/place_click.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/side_tab_rows.h"
#include "ui/info/location_lists.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

// Set by TransferBaseMenu to the parent of the group's present base, and read by CanRebaseTo,
// which needs it to be current for side 0 from year 43 on.
int16_t gTransferHQ = 0;

namespace {

// This is also the row id of unit 2. The two screens with unit rows leave the list button off, so
// there 102 can only mean the row.
constexpr int32_t kListId = 102;
constexpr int32_t kRowId = 100, kLastRowId = 2099;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kExtraWait = 180;
constexpr int32_t kRailMilesPerDay = 250;

// One movement screen: its frame, the place a map click chose, and its text.
struct MoveScreen {
    MapFrame frame;
    // Holds -1 while no place has been clicked. The loop resets it before each step, so a click is
    // handled once.
    int32_t clicked = -1;
    int16_t side = 1;
    // Draws the screen's own text and rows. It runs at each rebuild, after the frame is begun and
    // before the strip buttons are added.
    void (*content)(MoveScreen&) = nullptr;
    bool list = false; // a list button in slot (0, 0)
    const char* listLabel = "";
    const char* listHelp = "";
    const char* exitHelp = "return to the movement menu";
    // Kept across rebuilds, so the last move stays on show until another replaces it. With names
    // cut to 20 characters the longest note fits.
    char note[96] = ""; // the line under the title
};
MoveScreen* gScreen = nullptr;

// Uses the running screen's panel size, or the global one when no screen is running.
int32_t Top() {
    return SideTabTop(gScreen ? gScreen->frame.panelSize : gPanelSize);
}

const char* NameOf(int32_t place) {
    return IsLocationIndex(place) ? gLocation[place].name : "";
}

// Any side other than 0 becomes 1, which keeps the index into the two operation counts in range.
int32_t SideOf(int32_t side) {
    return side == 0 ? 0 : 1;
}

void PrintOperations(int32_t x, int32_t y, int32_t side) {
    PrintAt(x, y, "Operations Remaining: %d", int32_t(gOperationsLeft[SideOf(side)]));
}

// Handed to StepListScreen as a plain function without arguments, so it finds its screen through
// gScreen.
void BuildMoveScreen() {
    MoveScreen& s = *gScreen;
    BeginListScreenBuild(s.frame);
    if (s.content) s.content(s);
    if (s.list) AddStripButton(kListId, 0, 0, 101050, s.listLabel, 0, nullptr, s.listHelp);
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Exit Screen", 0, nullptr, s.exitHelp);
    RefreshScreen();
}

void OnMapClick(int32_t mapX, int32_t mapY) {
    gScreen->clicked = PlaceUnderMapClick(gScreen->side, mapX, mapY);
}

// Runs one movement screen: each frame hands the chosen id, or the place a
// map click chose, to the screen's handler, which returns false to leave.
void RunMoveScreen(MoveScreen& s, bool (*handle)(MoveScreen&, int32_t id)) {
    // Handlers open further screens from inside this loop, so the outer screen is kept here and
    // made current again at the end.
    MoveScreen* const outer = gScreen;
    gScreen = &s;
    s.frame.side = gCurrentSide;
    s.frame.onMapClick = OnMapClick;
    gPickMapPoint = 0;
    bool rebuild = true;
    while (gScreenExit != 1) {
        s.clicked = -1;
        const int32_t id = StepListScreen(s.frame, rebuild, BuildMoveScreen);
        if (id == ID_ESCAPE) break;
        // The tab's close button is 31 here: 111 stays the row of unit 11.
        if (id == kTabCloseId) {
            // The close button leaves the outer screens too, since each of their loops tests
            // gScreenExit. Escape ends only this one.
            gScreenExit = 1;
            break;
        }
        if (id == -1 && s.clicked < 0) continue;
        // A handler that returns true keeps the screen open, and it is rebuilt because the move
        // may have changed its figures.
        if (!handle(s, id)) break;
        rebuild = true;
    }
    CloseListPanes();
    gScreen = outer;
}

// A place's figures at x 560 from the row given.
void PrintPlaceFigures(const Location& l, int32_t y) {
    const struct {
        const char* label;
        int32_t value;
    } rows[4] = {
        {"size", l.size}, {"capacity", l.capacity}, {"damage", l.damage}, {"com-damage", l.commDamage}};
    // Values are cut to 16 bits and printed unsigned, so a stored -1 shows as 65535. The four rows
    // take 56 pixels, which puts the damage row for areas and airfields at y + 56.
    for (int32_t k = 0; k < 4; k++) {
        PrintAtLiteral(560, y + 14 * k, rows[k].label);
        PrintAt(640, y + 14 * k, "%u", uint32_t(uint16_t(rows[k].value)));
    }
    if (l.type == LOC_AREA) {
        PrintAtLiteral(560, y + 56, "rail-damage");
        PrintAt(640, y + 56, "%u", uint32_t(uint16_t(l.railDamage)));
    } else if (IsAirfieldType(l.type)) {
        PrintAtLiteral(560, y + 56, "serv-damage");
        PrintAt(640, y + 56, "%u", uint32_t(uint16_t(l.serviceDamage)));
    }
}

void PrintDevices(const Location& l, int32_t nameX, int32_t countX, int32_t y) {
    for (int32_t k = 0; k < 10; k++) {
        const int32_t d = l.deviceSlot[k];
        // Empty slots, unknown devices and zero counts are skipped without moving y, so the
        // printed rows have no gaps.
        if (d <= 0 || !IsDeviceIndex(d) || l.deviceCount[k] == 0) continue;
        PrintAt(nameX, y, "%.20s", gDevice[d].name);
        PrintAt(countX, y, "%d", int32_t(l.deviceCount[k]));
        y += 14;
    }
}

const char* TypeName(const Location& l) {
    return l.type >= 0 && l.type < kLocationTypeCount ? kLocationTypeNames[l.type] : "";
}

// The command an airfield answers to: its parent, or for a secondary
// airfield its parent's parent.
int16_t AirfieldHQ(int32_t field) {
    // The field must be a valid location, as it is not checked here. A secondary airfield whose
    // parent is invalid returns that parent unchanged.
    const int16_t parent = gLocation[field].parent;
    if (gLocation[field].type == LOC_SECONDARY_AIRFIELD && IsLocationIndex(parent))
        return gLocation[parent].parent;
    return parent;
}

// ---- MOVE AA GUNS

int16_t gGunSide = 1;

void GunsContent(MoveScreen& s) {
    const int32_t top = Top();
    PrintAtLiteral(20, top, "MOVE AA GUNS");
    PrintAtLiteral(200, top, "SELECT A LOCATION");
    PrintOperations(200, top + 25, s.side);
}

bool GunsHandle(MoveScreen& s, int32_t id) {
    if (s.clicked >= 0) {
        // The screen itself runs as side 1, so the clicked place is compared with the side the
        // menu was opened for.
        if (gLocation[s.clicked].side == gGunSide) TransferAAGuns(int16_t(s.clicked));
    } else if (id == kListId) {
        // The mode is set only while the list is open, so that the list's other users do not see
        // it.
        gFlakMoveMode = 1;
        LocationTypeList();
        gFlakMoveMode = 0;
    }
    // No outcome here closes the screen, so several transfers can be made in one visit.
    return true;
}

// ---- SELECT AIRFIELD

void AirfieldContent(MoveScreen& s) {
    const int32_t top = Top();
    PrintAt(50, top, "SELECT AIRFIELD%4391@");
    PrintOperations(200, top, s.side);
    if (s.note[0]) PrintAtLiteral(50, top + 25, s.note);
}

void NoteTransfer(MoveScreen& s, int16_t group) {
    // A screen left without a choice returns -1, and the old note then stays.
    if (!IsGroupIndex(group) || group < 0) return;
    Sprintf(s.note, "%.20s Moving to %.20s", gGroup[group].name, NameOf(gGroup[group].base));
}

bool AirfieldHandle(MoveScreen& s, int32_t id) {
    if (s.clicked >= 0) {
        const Location& l = gLocation[s.clicked];
        // The place must be an airfield of this side with operations left. Other clicks do
        // nothing.
        if (l.side == s.side && IsAirfieldType(l.type) && gOperationsLeft[SideOf(s.side)] > 0) {
            NoteTransfer(s, SelectTransferGroup(int16_t(s.clicked)));
            // A key of all ones makes the map draw afresh instead of reusing its cached picture.
            gMapCacheKey = uint32_t(-1);
        }
    } else if (id == kListId && s.side == 1) {
        gPickedLocation = -1;
        gPickMode = 1;
        PickLocationList(LOC_PRIMARY_AIRFIELD);
        if (gSelectedItem > 0) NoteTransfer(s, gSelectedItem);
        gPickMode = 1;
    }
    return true;
}

// ---- SELECT A GROUP TO TRANSFER

int16_t gTransferPlace = 0;
// Carries the chosen group from GroupListHandle back to SelectTransferGroup, with -1 when the list
// was left without a choice.
int16_t gTransferred = -1;

void GroupListContent(MoveScreen& s) {
    const Location& l = gLocation[gTransferPlace];
    const int32_t top = Top();
    PrintAtLiteral(20, top, "SELECT A GROUP TO TRANSFER");
    PrintOperations(260, top, s.side);
    PrintAt(50, top + 20, "%.25s", l.name);
    PrintAt(160, top + 20, "%s", TypeName(l));
    if (l.parent > 0) PrintAt(320, top + 20, "attached to:  %.20s", NameOf(l.parent));
    PrintDevices(l, 320, 430, top + 40);
    PrintPlaceFigures(l, top + 40);
    if (!IsAirfieldType(l.type)) return;
    if (!OpenListPane(0, EngRect{0, 565, 310, 750}, -1)) return;
    int32_t y = 0;
    for (int32_t g = 1; g < kGroupSlots; g++) {
        const Group& group = gGroup[g];
        // Only groups based here are offered, and one with any plane already assigned is left out.
        if (group.base != gTransferPlace || PlanesByStatus(group, PLANE_ASSIGNED) > 0) continue;
        // The id is 100 plus the group's index, so group 7 has 107, and GroupListHandle subtracts
        // the same base.
        ListButton(0, kRowId + g, 15, y, kRowArt);
        SetHelpText(kRowId + g, "Pick %s", group.name);
        ListPrint(0, 35, y, "%.20s", group.name);
        const char* type = IsPlaneTypeIndex(group.planeType) ? gPlaneType[group.planeType].name : "";
        ListPrint(0, 160, y, "%u * %.20s", uint32_t(group.planeCount), type);
        y += 14;
    }
    RefreshListPane(0, false);
}

bool GroupListHandle(MoveScreen&, int32_t id) {
    if (id < kRowId || id > kLastRowId) return true;
    const int16_t g = int16_t(id - kRowId);
    gSelectedItem = g;
    gPickMode = 2;
    TransferBaseMenu(g);
    // Written after the nested menu returns, so a reset made inside that menu cannot erase it.
    gTransferred = g;
    return false;
}

// ---- SELECT A NEW BASE

int16_t gRebasing = 0;

void NewBaseContent(MoveScreen& s) {
    const Group& g = gGroup[gRebasing];
    const int32_t top = Top();
    PrintAt(50, top, "SELECT A NEW BASE%3673@");
    PrintOperations(200, top, s.side);
    PrintAt(50, top + 25, "Transfering %.20s from %.20s%3681@", g.name, NameOf(g.base));
}

bool NewBaseHandle(MoveScreen& s, int32_t id) {
    int32_t d = s.clicked;
    if (id == kListId) {
        // Cleared before the list opens, so that leaving it without a pick reads as no
        // destination.
        gPickedLocation = -1;
        gPickMode = 2;
        PickLocationList(LOC_PRIMARY_AIRFIELD);
        d = gPickedLocation;
    }
    // A refused destination keeps the screen open for another try. Only a completed move closes
    // it.
    if (d < 0 || !CanRebaseTo(gRebasing, int16_t(d))) return true;
    RebaseGroup(gRebasing, int16_t(d));
    return false;
}

// ---- SELECT RAIL-FLAK UNIT

void RailFlakContent(MoveScreen& s) {
    const int32_t top = Top();
    // Set at each rebuild, because the nested unit and location screens switch the mode to 98.
    gPickMode = 99;
    PrintAtLiteral(50, top, "SELECT RAIL-FLAK UNIT");
    PrintOperations(200, top + 25, 1);
    if (s.note[0]) PrintAtLiteral(50, top + 40, s.note);
}

void NoteRailMove(MoveScreen& s, int16_t unit) {
    if (unit <= 0 || !IsLocationIndex(unit)) return;
    const Location& u = gLocation[unit];
    // The unit already has its destination's coordinates by now, so the name is found by looking
    // up the point where it stands.
    const int16_t to = FindLocationAtPoint(gLocationPos[unit].x, gLocationPos[unit].y);
    // A delay of 1 reads "in one day", and a delay of 3 reads "in 3 days".
    if (u.delay < 2)
        Sprintf(s.note, "%.20s Moving to %.20s - will arrive in one day", u.name, NameOf(to));
    else
        Sprintf(s.note, "%.20s Moving to %.20s - will arrive in %d days", u.name, NameOf(to),
                int32_t(u.delay));
}

// The AA sites' mask; the map draws it afresh.
void MaskForRailFlak() {
    ClearLocationHighlights();
    HighlightTargetsOfType(LOC_AA_SITE);
    gMapCacheKey = uint32_t(-1);
}

bool RailFlakHandle(MoveScreen& s, int32_t id) {
    if (s.clicked >= 0) {
        const Location& l = gLocation[s.clicked];
        if (l.side == 1 && l.type != LOC_AA_SITE && gOperationsLeft[1] > 0) {
            ClearLocationHighlights();
            NoteRailMove(s, SelectFlakUnitMenu(int16_t(s.clicked)));
            gMapCacheKey = uint32_t(-1);
        }
    } else if (id == kListId && gCurrentSide == 1 && gOperationsLeft[1] > 0) {
        ClearLocationHighlights();
        gPickedLocation = -1;
        gPickMode = 99;
        PickLocationList(LOC_AA_SITE);
        if (gSelectedItem > 0) {
            // Copied because the next menu can set gSelectedItem to -1 when its list is left
            // without a pick.
            const int16_t unit = gSelectedItem;
            MoveRailFlakMenu(unit);
            NoteRailMove(s, unit);
        }
    }
    // The branches above clear the highlights before opening other screens, so the AA sites are
    // marked again whichever way was taken.
    MaskForRailFlak();
    return true;
}

// ---- SELECT A UNIT TO TRANSFER

int16_t gFlakPlace = 0;
int16_t gFlakChosen = -1;

// A flak unit belongs to a place by standing on exactly the same map point, and FlakUnitsContent
// finds a place's units by this test.
bool SamePoint(int32_t a, int32_t b) {
    return gLocationPos[a].x == gLocationPos[b].x && gLocationPos[a].y == gLocationPos[b].y;
}

void FlakUnitsContent(MoveScreen& s) {
    const Location& l = gLocation[gFlakPlace];
    const int32_t top = Top();
    PrintAtLiteral(20, top, "SELECT A UNIT TO TRANSFER");
    PrintOperations(260, top, s.side);
    PrintAt(50, top + 25, "%.25s (%s)", l.name, TypeName(l));
    if (l.parent > 0) {
        PrintAtLiteral(280, top + 25, "attached to:");
        PrintAt(360, top + 25, "%.20s", NameOf(l.parent));
    }
    PrintDevices(l, 300, 400, top + 40);
    PrintPlaceFigures(l, top + 25);
    // An AA site gets only its own figures, without a list of units.
    if (l.type == LOC_AA_SITE) return;
    int32_t y = top + 40;
    for (int32_t u = 1; u < kLocationSlots; u++) {
        if (gLocation[u].type != LOC_AA_SITE || gLocation[u].side != 1 || !SamePoint(u, gFlakPlace)) continue;
        AddButton(kRowId + u, 30, y, kRowArt);
        SetHelpText(kRowId + u, "Pick %s", gLocation[u].name);
        PrintAt(50, y, "%.20s", gLocation[u].name);
        PrintAt(160, y, "%d guns", int32_t(gLocation[u].aaGuns));
        y += 14;
    }
}

bool FlakUnitsHandle(MoveScreen&, int32_t id) {
    // AA units may lie above the row ids of the groups: any place index.
    if (id < kRowId || id >= kRowId + kLocationSlots) return true;
    const int16_t u = int16_t(id - kRowId);
    gSelectedItem = u;
    gPickMode = 98;
    MoveRailFlakMenu(u);
    gFlakChosen = u;
    return false;
}

// ---- SELECT A NEW LOCATION

int16_t gRailUnit = 0;

void NewLocationContent(MoveScreen& s) {
    const int32_t top = Top();
    PrintAtLiteral(20, top, "SELECT A NEW LOCATION");
    PrintOperations(200, top, s.side);
    PrintAt(50, top + 25, "Moving %.20s", gLocation[gRailUnit].name);
}

bool NewLocationHandle(MoveScreen& s, int32_t id) {
    int32_t d = s.clicked;
    if (id == kListId) {
        gPickMode = 98;
        LocationTypeList();
        // Leaving the list without a pick closes this screen as well, and both results are set to
        // -1 to show the callers that nothing was chosen. A click on an unsuitable place only
        // keeps the screen open.
        if (gPickedLocation < 1) {
            gPickedLocation = -1;
            gSelectedItem = -1;
            return false;
        }
        d = gPickedLocation;
    } else if (d >= 0) {
        gPickedLocation = int16_t(d);
    }
    if (d < 0 || !CanMoveRailFlakTo(gRailUnit, int16_t(d))) return true;
    MoveRailFlak(gRailUnit, int16_t(d));
    return false;
}

} // namespace

// The new base must be another airfield of the group's side with no delay running.
bool CanRebaseTo(int16_t group, int16_t d) {
    if (!IsGroupIndex(group) || !IsLocationIndex(d)) return false;
    const Group& g = gGroup[group];
    const Location& l = gLocation[d];
    if (l.side != int16_t(g.side) || d == g.base || l.delay != 0 || !IsAirfieldType(l.type)) return false;
    // Before year 43, and for side 1 in any year, every such airfield will do. Otherwise the field
    // must answer to the command in gTransferHQ, where a secondary airfield counts under its
    // parent's parent.
    return gYear < 43 || g.side == 1 || AirfieldHQ(d) == gTransferHQ;
}

// Checks neither the group nor the destination, so callers ask CanRebaseTo first. It moves the
// group count, then charges each plane a waiting time and an operation.
void RebaseGroup(int16_t group, int16_t d) {
    Group& g = gGroup[group];
    const int16_t old = g.base;
    // The start point is the destination itself unless the old base is valid, so a group without a
    // base is charged no real distance.
    int32_t fromX = gLocation[d].x, fromY = gLocation[d].y;
    if (IsLocationIndex(old)) {
        // A negative count reads as none.
        gLocation[old].groupCount = int16_t(std::max<int32_t>(gLocation[old].groupCount - 1, 0));
        fromX = gLocation[old].x;
        fromY = gLocation[old].y;
    }
    // A negative count here is also taken as none, so -2 becomes 1 after the arrival.
    gLocation[d].groupCount = int16_t(std::max<int32_t>(gLocation[d].groupCount, 0) + 1);
    g.base = d;
    // The loss is 5 percent and the fraction is dropped: morale 50 gives 47.5 and is stored as 47.
    g.morale = uint8_t(g.morale * 0.95);
    g.hq = uint16_t(AirfieldHQ(d));
    const int32_t distance = MapDistance(fromX, fromY, gLocation[d].x, gLocation[d].y);
    // A reference, so each plane charged below lowers the side's real count.
    uint16_t& ops = gOperationsLeft[SideOf(g.side)];
    if (gPlane != nullptr)
        for (uint32_t p = 0; p < gPlaneCount && p < uint32_t(kPlaneSlots); p++) {
            Plane& plane = gPlane[p];
            if (plane.group != group) continue;
            // At distance 100 a plane waits 280, or 460 once operations have run out. With 5
            // operations left, a group of 12 has five planes on the shorter wait and seven on the
            // longer.
            int32_t wait = distance + kExtraWait;
            // Out of operations the count holds at 0 and the plane waits longer.
            if (ops > 0)
                ops = uint16_t(ops - 1);
            else
                wait += kExtraWait;
            // Added to any time still running and capped at 0xFFFF, since a larger sum would wrap
            // to a short wait.
            plane.timer = uint16_t(std::min<int32_t>(plane.timer + wait, 0xFFFF));
            // Planes in other states keep their status, though their timers have grown too.
            if (plane.status == PLANE_READY) plane.status = PLANE_TRANSIT;
        }
    // Comes last because the statuses have just changed.
    TallyGroupPlanes(group);
}

bool CanMoveRailFlakTo(int16_t unit, int16_t d) {
    // Place 0 is refused as a destination.
    if (!IsLocationIndex(unit) || d <= 0 || !IsLocationIndex(d)) return false;
    return gLocation[d].side == gLocation[unit].side && gLocation[d].type != LOC_AA_SITE;
}

void MoveRailFlak(int16_t unit, int16_t d) {
    Location& u = gLocation[unit];
    // Read before the position is overwritten. Afterwards the distance would be measured from the
    // destination to itself.
    const int32_t oldX = gLocationPos[unit].x, oldY = gLocationPos[unit].y;
    u.x = gLocation[d].x;
    u.y = gLocation[d].y;
    gLocationPos[unit].x = gLocationPos[d].x;
    gLocationPos[unit].y = gLocationPos[d].y;
    // Whole multiples of 250 plus one day, added to any delay still running: a distance of 600
    // adds 3, and one of 249 adds 1.
    u.delay = int16_t(u.delay +
                      MapDistance(oldX, oldY, gLocationPos[d].x, gLocationPos[d].y) / kRailMilesPerDay + 1);
    // Tested again because going below 0 would wrap the unsigned count to 65535.
    if (gOperationsLeft[1] > 0) gOperationsLeft[1] = uint16_t(gOperationsLeft[1] - 1);
    gLocationPos[unit].hidden = 1;
    // Rebuilt only after the new coordinates are in place.
    RebuildLocationIndex();
}

void MoveAAGunsMenu(int16_t side) {
    PushDStack("in MoveAAGunsMenu");
    gPanelSize = 0;
    gGunSide = side;
    MoveScreen s;
    s.side = 1; // the map pick looks at the defender's objects
    s.content = GunsContent;
    s.list = true;
    s.listLabel = "List locations";
    s.listHelp = "list locations to move AA guns to or from";
    RunMoveScreen(s, GunsHandle);
    gPanelSize = 0;
    PopDStack();
}

void SelectAirfieldMenu(int16_t side) {
    PushDStack("in SelectAirfieldMenu");
    gPanelSize = 0;
    MoveScreen s;
    s.side = side;
    s.content = AirfieldContent;
    s.list = side == 1;
    s.listLabel = "List Airfields";
    s.listHelp = "show available airfields";
    RunMoveScreen(s, AirfieldHandle);
    gPanelSize = 0;
    PopDStack();
}

int16_t SelectTransferGroup(int16_t location) {
    // Returns before PushDStack, so each push still has its pop. The other menus check their
    // arguments in the same order.
    if (!IsLocationIndex(location)) return -1;
    PushDStack("in SelectTransferGroup");
    // The place is restored on leaving, so an outer group list would draw its own place again.
    const int16_t outerPlace = gTransferPlace;
    gTransferPlace = location;
    gTransferred = -1;
    gPanelSize = 1;
    RecountPlaceDefences();
    MoveScreen s;
    s.side = int16_t(gCurrentSide);
    s.frame.panelSize = 1;
    s.content = GroupListContent;
    s.exitHelp = "exit this menu";
    RunMoveScreen(s, GroupListHandle);
    CloseListPanes();
    gPanelSize = 0;
    gTransferPlace = outerPlace;
    PopDStack();
    return gTransferred;
}

void TransferBaseMenu(int16_t group) {
    if (!IsGroupIndex(group)) return;
    PushDStack("in TransferBaseMenu");
    const int16_t base = gGroup[group].base;
    gTransferHQ = IsLocationIndex(base) ? gLocation[base].parent : int16_t(0);
    const int16_t outer = gRebasing;
    gRebasing = group;
    gPanelSize = 0;
    MoveScreen s;
    s.side = int16_t(gCurrentSide);
    s.content = NewBaseContent;
    s.exitHelp = "exit this menu";
    s.list = true; // the list of airfields in place of a map click
    s.listLabel = "List Airfields";
    s.listHelp = "pick the new base from a list";
    RunMoveScreen(s, NewBaseHandle);
    gRebasing = outer;
    // The screens opened on the way here set mode 2, and the airfield screen that may follow works
    // with 1.
    gPickMode = 1;
    gPanelSize = 0;
    // Runs once the screen is closed, whether or not the group was given a new base.
    TakeOffAndLand(0);
    PopDStack();
}

void RailFlakMenu() {
    if (gOperationsLeft[1] == 0) {
        ShowMessageIfLevel(0, "No Movement Operations Remaining !!!");
        return;
    }
    PushDStack("in RailFlakMenu");
    RecountPlaceDefences();
    gPanelSize = 0;
    MoveScreen s;
    s.side = 1;
    s.content = RailFlakContent;
    s.list = true;
    s.listLabel = "Show Rail-Flak List";
    s.listHelp = "show all Rail-Flak units";
    // Marked before the loop so that the first picture already shows the AA sites, and cleared
    // again after it.
    MaskForRailFlak();
    RunMoveScreen(s, RailFlakHandle);
    ClearLocationHighlights();
    gPanelSize = 0;
    PopDStack();
}

int16_t SelectFlakUnitMenu(int16_t location) {
    if (!IsLocationIndex(location)) return -1;
    PushDStack("in SelectFlakUnitMenu");
    const int16_t outerPlace = gFlakPlace;
    gFlakPlace = location;
    // Reset on each opening, so that leaving without a choice returns -1 and not the unit chosen
    // last time.
    gFlakChosen = -1;
    gPanelSize = 1;
    RecountPlaceDefences();
    MoveScreen s;
    s.side = 1;
    s.frame.panelSize = 1;
    s.content = FlakUnitsContent;
    s.exitHelp = "exit this menu";
    RunMoveScreen(s, FlakUnitsHandle);
    gPanelSize = 0;
    gFlakPlace = outerPlace;
    PopDStack();
    return gFlakChosen;
}

void MoveRailFlakMenu(int16_t unit) {
    if (!IsLocationIndex(unit)) return;
    PushDStack("in MoveRailFlakMenu");
    // Restored below for the same reason as the places above: a nested call must not leave its own
    // unit behind.
    const int16_t outer = gRailUnit;
    gRailUnit = unit;
    gPanelSize = 0;
    MoveScreen s;
    s.side = 1;
    s.content = NewLocationContent;
    s.list = true;
    s.listLabel = "List locations";
    s.listHelp = "show available locations";
    s.exitHelp = "exit this menu";
    RunMoveScreen(s, NewLocationHandle);
    gRailUnit = outer;
    gPanelSize = 0;
    PopDStack();
}
