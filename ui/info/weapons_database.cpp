/*
 * Shows the reference screens for aircraft types, guns, ground defences and single devices, with
 * figures read from the global type and device tables. WeaponsDatabase keeps the player's choices
 * in a DatabaseState, and its click handlers just change that state; BuildDatabase then redraws
 * the whole screen from it. The aircraft part goes through AircraftList, which fills the list pane
 * and, for a selected type, the detail pane. GunsDatabase runs its own loop over the map and uses
 * the same list pane, so panes are closed at each change between the two, and its return value
 * decides whether the aircraft screen carries on.
 */
#include "ui/info/weapons_database.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"
#include "ui/info/about_screen.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "game/ai/reference_data.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

namespace {

// BuildGuns opens pane 0 as well, so the aircraft list and the gun list cannot be open together.
constexpr int32_t kListPane = 0, kDetailPane = 1;
// A list row's control id is this plus the type index, so type 203 is control 1203.
// WeaponsDatabase takes 1001 to 1499 as rows; the category, tab and column ids lie below that and
// must stay there.
constexpr int32_t kTypeRowId = 1000;
constexpr int32_t kAttackerCategory = 11, kDefenderCategory = 12, kGroundCategory = 13;
constexpr int32_t kGunsTabId = 21, kPlanesTabId = 22;

// Same ids in the same order as kCells. The two tables differ in x, because the captions are not
// set exactly over their figures.
const SortColumn kHeaders[] = {
    {50, "type", 530, SORT_TEXT},     {51, "aircraft", 50, SORT_TEXT},   {52, "speed", 160, SORT_NUMBER},
    {53, "cruise", 194, SORT_NUMBER}, {54, "max Alt", 230, SORT_NUMBER}, {55, "climb", 279, SORT_NUMBER},
    {56, "mvr", 317, SORT_NUMBER},    {57, "durab", 345, SORT_NUMBER},   {58, "armor", 380, SORT_NUMBER},
    {59, "endure", 417, SORT_NUMBER}, {60, "load", 457, SORT_NUMBER},    {61, "gun val", 487, SORT_NUMBER},
};
// Tells SortRows where the cells stand. The x values equal those AircraftList prints at, such as
// 163 for speed and 527 for the class, so a moved column has to be changed in both places.
const SortColumn kCells[] = {
    {50, "", 527, SORT_TEXT},   {51, "", 50, SORT_TEXT},    {52, "", 163, SORT_NUMBER},
    {53, "", 198, SORT_NUMBER}, {54, "", 233, SORT_NUMBER}, {55, "", 279, SORT_NUMBER},
    {56, "", 321, SORT_NUMBER}, {57, "", 350, SORT_NUMBER}, {58, "", 389, SORT_NUMBER},
    {59, "", 419, SORT_NUMBER}, {60, "", 457, SORT_NUMBER}, {61, "", 497, SORT_NUMBER},
};
constexpr int32_t kColumnCount = 12;

// The class is read as unsigned, so one upper test covers the range; 8 or more gives an empty name
// instead of a read past the table.
const char* ClassName(int32_t type) {
    const uint16_t c = gPlaneType[type].planeClass;
    return c < 8 ? kPlaneClassNames[c] : "";
}
// The kind is signed here, so both ends are tested before it indexes the table.
const char* KindName(int32_t kind) {
    return kind >= 0 && kind < 16 ? kDeviceKindNames[kind] : "";
}
// Positions from 13 up and positions whose label is null give an empty text, so callers can print
// the result without a test.
const char* MountName(uint8_t m) {
    return m < 13 && kMountPositionLabels[m] ? kMountPositionLabels[m] : "";
}

// The two tabs of the reference screens, the current one in white.
void AddTabs(int32_t y, int32_t current) {
    SetFontColor(&gFontNormal, 4);
    AddTextButton(kGunsTabId, 445, y, 0, "GUNS%4062@");
    ColourTextButton(kGunsTabId, current == kGunsTabId ? 4 : 5);
    SetHelpText(kGunsTabId, "the aircraft guns and anti-aircraft guns");
    AddTextButton(kPlanesTabId, 535, y, 0, "PLANES%4063@");
    ColourTextButton(kPlanesTabId, current == kPlanesTabId ? 4 : 5);
    SetHelpText(kPlanesTabId, "the aircraft of the weapons database");
}

// An id of 0 or less, or one for which FindImage gives no slot above 0, draws nothing, so a
// missing picture leaves a gap on the page. The image's own hot offsets are added to the given
// point.
void DrawPicture(int32_t image, int32_t x, int32_t y) {
    const int32_t slot = image > 0 ? FindImage(image) : 0;
    if (slot > 0)
        DrawImage(&gImage[slot], x + gImage[slot].hotX, y + gImage[slot].hotY, nullptr, 4000, nullptr);
}

// The x places roughly follow kDetailHeads in DrawTypeDetail but share no table with it, so a
// moved column needs a change in both.
void DetailRow(int32_t y, int32_t type) {
    const PlaneType& pt = gPlaneType[type];
    ListPrint(kDetailPane, 30, y, "%.20s", pt.name);
    ListPrint(kDetailPane, 143, y, "%d", int32_t(pt.speed));
    ListPrint(kDetailPane, 182, y, "%d", int32_t(pt.cruiseSpeed));
    ListPrint(kDetailPane, 220, y, "%u", uint32_t(pt.maxAltitude));
    ListPrint(kDetailPane, 270, y, "%d", int32_t(pt.climb));
    ListPrint(kDetailPane, 310, y, "%u", uint32_t(pt.maneuver));
    ListPrint(kDetailPane, 340, y, "%d", int32_t(pt.durability));
    ListPrint(kDetailPane, 380, y, "%d", int32_t(pt.armor));
    ListPrint(kDetailPane, 410, y, "%d", int32_t(GetTypeTotalFuel(type)));
    ListPrint(kDetailPane, 445, y, "%d", int32_t(pt.load));
    ListPrint(kDetailPane, 490, y, "%d", int32_t(GetTypeGunValue(type)));
    ListPrint(kDetailPane, 515, y, ClassName(type));
}

// The type's figures, its default load and its radii in pane 1.
void DrawTypeDetail(int32_t type) {
    // The page is laid out downwards with a running y: figures, pictures, a block for each kind of
    // device carried, then the radii. The caller opens the detail pane before this and draws it
    // afterwards.
    const PlaneType& pt = gPlaneType[type];
    const struct {
        const char* label;
        int32_t x;
    } kDetailHeads[] = {{"aircraft", 30}, {"speed", 140}, {"cruise", 178},  {"max Alt", 220},
                        {"climb", 268},   {"mvr", 305},   {"durab", 335},   {"armor", 370},
                        {"endure", 405},  {"load", 445},  {"gun val", 475}, {"type", 530}};
    for (const auto& h : kDetailHeads)
        ListPrint(kDetailPane, h.x, 0, h.label);
    ListPrint(kDetailPane, 30, 2, "____________________________________________________________________");
    DetailRow(16, type);
    // The second picture's id is the first plus 1000, so a base of 40 also asks for image 1040. A
    // base of 0 or less means no pictures.
    const int32_t base = AircraftPictureId(type);
    if (base > 0) {
        DrawPicture(base, 164, 161);
        DrawPicture(base + 1000, 364, 161);
    }

    // The reduced load needs a plane record to work on, so without the plane table a level bomber
    // gets neither that column nor the extended radius.
    const bool level = pt.planeClass == CLASS_LEVEL_BOMBER && gPlane != nullptr;
    // Fighters numbered above 200, thus in the attacker's range, get an escort radius. A fighter
    // such as type 5 gets the combat radius, as other classes do.
    const bool escort = pt.planeClass == CLASS_FIGHTER && type > 200;
    const int32_t first =
        escort ? GetEscortRange(type, GetTypeTotalFuel(type), 10000) : GetCombatRange(type, 10000);
    const int32_t real = GetRealRange(type, 10000);
    int32_t extended = 0;
    Plane kept{};
    // The record is given this type and a loadout before bombs are traded for fuel, and the
    // resulting fuel gives the extended radius. The device loop further down reads the remaining
    // load from the same record, which is why it is not put back at once.
    if (level) {
        // Plane 0 is the work record of the reduced load; it is put back.
        kept = gPlane[0];
        gPlane[0].planeType = int16_t(type);
        SetPlaneLoadout(0, 0, type);
        SetDropTankFuel(0);
        extended = FuelToRadius(type, TradeBombsForFuel(0, 9999));
    }

    int32_t y = 16;
    // One flag for each block, so its heading is printed once, when the first device of that block
    // turns up. The rows themselves stay in slot order.
    bool loadHead = false, gunHead = false, otherHead = false;
    for (int32_t s = 0; s < 10; s++) {
        const int32_t d = pt.devices[s];
        // Empty slots, slots with a count of 0 and indexes outside the device table are passed
        // over before y moves, so they leave no gap on the page.
        if (d <= 0 || pt.loadCounts[s] == 0 || !IsDeviceIndex(d)) continue;
        const Device& dev = gDevice[d];
        // Bombs and drop tanks count as load; whatever is neither load nor gun goes under
        // Electronics.
        const bool load = dev.kind == DEV_GP_BOMB || dev.kind == DEV_INCENDIARY || dev.kind == DEV_DROP_TANK;
        const bool gun = dev.kind == DEV_GUN;
        // This is a reference, so setting it below marks the flag of the block itself and not a
        // copy.
        bool& opened = load ? loadHead : gun ? gunHead : otherHead;
        if (!opened) {
            opened = true;
            // For the first block y goes from 16 to 44 for the heading and 46 for the line under
            // it, and the first row lands at 60. Further rows follow in steps of 14.
            y += 28;
            if (load) {
                ListPrint(kDetailPane, 30, y, "Maximum Load");
                if (level) ListPrint(kDetailPane, 300, y, "Reduced Load");
            } else if (gun) {
                ListPrint(kDetailPane, 30, y, "Aircraft Guns");
                ListPrint(kDetailPane, 290, y, "Effect");
                ListPrint(kDetailPane, 340, y, "Penetration");
                ListPrint(kDetailPane, 410, y, "Range");
                ListPrint(kDetailPane, 470, y, "Accuracy");
            } else {
                ListPrint(kDetailPane, 30, y, "Electronics");
            }
            ListPrint(kDetailPane, 30, y + 2,
                      "____________________________________________________________________");
            y += gun ? 2 : 2;
        }
        y += 14;
        ListPrint(kDetailPane, 30, y, "%.20s", dev.name);
        ListPrint(kDetailPane, 152, y, "x %d", int32_t(pt.loadCounts[s]));
        ListPrint(kDetailPane, 190, y, MountName(pt.mountPosition[s]));
        ListPrint(kDetailPane, 220, y, KindName(dev.kind));
        if (gun) {
            ListPrint(kDetailPane, 300, y, "%d", int32_t(dev.effectiveness));
            ListPrint(kDetailPane, 360, y, "%d", int32_t(dev.penetration));
            // The stored range counts steps of 500, so a 4 prints as 2000.
            ListPrint(kDetailPane, 410, y, "%d", int32_t(dev.range) * 500);
            ListPrint(kDetailPane, 480, y, "%d", int32_t(dev.accuracy));
        }
        if (level) {
            // Slot s of plane 0 is printed beside slot s of the type, so the two loads can be
            // compared line by line. Where nothing is left in the slot the right half stays blank,
            // and guns are not repeated there.
            const int32_t kd = gPlane[0].devices[s];
            if (kd > 0 && IsDeviceIndex(kd) && gPlane[0].deviceCounts[s] > 0 &&
                (gDevice[kd].kind == DEV_GP_BOMB || gDevice[kd].kind == DEV_INCENDIARY ||
                 gDevice[kd].kind == DEV_DROP_TANK)) {
                ListPrint(kDetailPane, 300, y, "%.20s", gDevice[kd].name);
                ListPrint(kDetailPane, 422, y, "x %d", int32_t(gPlane[0].deviceCounts[s]));
                ListPrint(kDetailPane, 460, y, MountName(pt.mountPosition[s]));
                ListPrint(kDetailPane, 490, y, KindName(gDevice[kd].kind));
            }
        }
    }
    // The restore has to come after the loop, which still reads plane 0, and before the function
    // ends. A return added between the copy and this line would leave plane 0 with the type and
    // load of the display.
    if (level) gPlane[0] = kept;
    y += 28;
    ListPrint(kDetailPane, 30, y, "Estimated Range");
    ListPrint(kDetailPane, 30, y + 2, "____________________________________________________________________");
    y += 16;
    ListPrint(kDetailPane, 30, y, escort ? "escort radius" : "combat radius");
    // Ranges are halved for display and the odd half is lost, so 301 prints as 150 miles.
    ListPrint(kDetailPane, 152, y, "%u miles", uint32_t(first) >> 1);
    if (level) {
        ListPrint(kDetailPane, 300, y, "extended radius");
        ListPrint(kDetailPane, 422, y, "%u miles", uint32_t(extended) >> 1);
    }
    y += 14;
    ListPrint(kDetailPane, 30, y, "real radius");
    ListPrint(kDetailPane, 152, y, "%u miles", uint32_t(real) >> 1);
}

// What the screen shows, kept from one rebuild to the next. The type range belongs to the two
// aircraft categories and is not read for ground defences. The sort order outlives a change of
// category, while a selection of -1 means that no type is chosen.
struct DatabaseState {
    int32_t category = kAttackerCategory;
    int32_t first = 201, last = 400;
    SortState sort;
    int32_t selected = -1;
};

// Starts from nothing: panes, help texts and buttons of the last build go first, so controls of
// another category do not linger. The help texts have to be cleared before the new controls
// register theirs.
void BuildDatabase(DatabaseState& s) {
    CloseListPanes();
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    DrawSideStatArt(0, s.category == kAttackerCategory ? 0 : 1);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    if (s.category != kGroundCategory) {
        // The result replaces the selection, so a value of 0 or less is stored as -1.
        s.selected = AircraftList(s.first, s.last, s.sort.column, s.sort.descending, s.selected);
    } else {
        PrintAtLiteral(50, 245, "Anti-Aircraft");
        PrintAtLiteral(165, 245, "Effect");
        PrintAtLiteral(220, 245, "Range");
        PrintAtLiteral(30, 250, "__________________________________________");
        int32_t y = 267;
        // These rows go straight onto the screen from 267 down in steps of 14, without a pane or
        // sorting.
        for (const int16_t d : GroundDefenceDevices()) {
            PrintAt(50, y, "%.20s", gDevice[d].name);
            PrintAt(180, y, "%d", int32_t(gDevice[d].effectiveness));
            PrintAt(220, y, "%d", int32_t(gDevice[d].range));
            y += 14;
        }
    }
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    // The categories keep their ids and type ranges in both games; just the labels and help texts
    // change.
    const bool game43 = gGameSelect == 1;
    const struct {
        int32_t id, y;
        const char* label;
        const char* help;
    } kCategories[] = {
        {kAttackerCategory, 80, game43 ? "Allied Aircraft" : "Luftwaffe Aircraft",
         game43 ? "list all Allied aircraft types" : "list all Luftwaffe aircraft types"},
        {kDefenderCategory, 100, game43 ? "Axis Aircraft" : "RAF Aircraft",
         game43 ? "list all Axis aircraft types" : "list all RAF aircraft types"},
        {kGroundCategory, 120, "Ground Defenses", "list anti-aircraft guns and balloons"},
    };
    for (const auto& c : kCategories) {
        AddButton(c.id, 70, c.y, 101100);
        SetHelpText(c.id, "%s", c.help);
        // The buttons have just been made anew, so the current category has to be marked again at
        // each build.
        if (c.id == s.category) SetButtonState(c.id, CTRL_STATE_SELECTED, true, 0);
        PrintAtLiteral(90, c.y, c.label);
        ReachOverLabel(c.id, 101100, 70, 90, c.label);
    }
    // The aircraft are this screen's tab; the gun list is the other.
    AddTabs(514, kPlanesTabId);
    AddStripExitButton("exit the data screen");
    RefreshScreen();
}

} // namespace

// A negative first starts at 0 and the scan stops at the table's end, so the range may be wider
// than the table. With last below first the result is empty.
std::vector<int16_t> ListedTypes(int32_t first, int32_t last) {
    std::vector<int16_t> out;
    for (int32_t t = std::max(first, 0); t <= last && t < kPlaneTypeSlots; t++)
        if (gPlaneType[t].speed > 0) out.push_back(int16_t(t));
    return out;
}

std::vector<int16_t> GroundDefenceDevices() {
    std::vector<int16_t> out;
    // Device 0 and devices from 500 up are left out, the same limits as in the flak list of
    // BuildGuns.
    for (int32_t d = 1; d < 500 && d < kDeviceSlots; d++)
        if (gDevice[d].kind == DEV_FLAK || gDevice[d].kind == DEV_BALLOON) out.push_back(int16_t(d));
    return out;
}

std::vector<int16_t> GunListDevices() {
    std::vector<int16_t> out;
    for (int32_t d = 0; d < kDeviceSlots; d++) {
        const Device& dev = gDevice[d];
        const bool gun = dev.kind == DEV_GUN && dev.effectiveness > 0;
        // The limits of 1 and 99 hold for rockets as well as guns, so a rocket of effect 0 or 100
        // is left out too.
        if ((gun || dev.kind == DEV_AA_ROCKET) && dev.effectiveness >= 1 && dev.effectiveness <= 99)
            out.push_back(int16_t(d));
    }
    // The sort must be stable to keep index order at equal effect: effects 5, 3, 5 at devices 10,
    // 11, 12 come out as 11, 10, 12.
    std::stable_sort(out.begin(), out.end(), [](int16_t a, int16_t b) {
        return gDevice[a].effectiveness < gDevice[b].effectiveness;
    });
    return out;
}

// Works inside a screen that the caller is building: it adds the headers and list in the lower
// part and the detail above them, but does not refresh the screen. The normal font in colour 4 is
// set again at the end for whatever the caller prints next.
int32_t AircraftList(int32_t first, int32_t last, int32_t sortColumn, int32_t descending, int32_t selected) {
    const std::vector<int16_t> types = ListedTypes(first, last);
    SetFont(&gFontThin);
    SetFontColor(&gFontThin, 4);
    AddSortHeaders(kHeaders, kColumnCount, 540);
    PrintAtLiteral(25, 545,
                   "__________________________________________________________________________________");
    if (OpenListPane(kListPane, EngRect{0, 560, 635, 736}, -1)) {
        for (size_t k = 0; k < types.size(); k++) {
            const int32_t t = types[k];
            // The same step of 14 is passed to SortRows, so the two have to change together.
            const int32_t y = 14 * int32_t(k);
            const bool chosen = t == selected;
            SetFontColor(&gFontThin, chosen ? 7 : 4);
            const PlaneType& pt = gPlaneType[t];
            // The id carries the type and not the row number, so a click still finds the right
            // type after the rows are sorted.
            AddListRadioRow(kListPane, kTypeRowId + t, 30, y, 101100, 50, pt.name);
            SetHelpText(kTypeRowId + t, "review plane details");
            if (chosen) SetButtonState(kTypeRowId + t, CTRL_STATE_SELECTED, true, 0);
            ListPrint(kListPane, 163, y, "%d", int32_t(pt.speed));
            ListPrint(kListPane, 198, y, "%d", int32_t(pt.cruiseSpeed));
            ListPrint(kListPane, 233, y, "%u", uint32_t(pt.maxAltitude));
            ListPrint(kListPane, 279, y, "%d", int32_t(pt.climb));
            ListPrint(kListPane, 321, y, "%u", uint32_t(pt.maneuver));
            ListPrint(kListPane, 350, y, "%d", int32_t(pt.durability));
            ListPrint(kListPane, 389, y, "%d", int32_t(pt.armor));
            ListPrint(kListPane, 419, y, "%d", int32_t(GetTypeTotalFuel(t)));
            ListPrint(kListPane, 457, y, "%d", int32_t(pt.load));
            ListPrint(kListPane, 497, y, "%d", int32_t(GetTypeGunValue(t)));
            ListPrint(kListPane, 527, y, ClassName(t));
        }
        SetFontColor(&gFontThin, 4);
        SortState sort;
        sort.column = sortColumn;
        sort.descending = descending;
        // The rows are printed in index order and sorted in the pane afterwards. The selected row
        // is centred after that, as sorting may have moved it, and the pane is drawn last.
        SortRows(kListPane, sort, kCells, kColumnCount, 14);
        ResetListPane(kListPane);
        if (selected > 0) CentreOnControl(kListPane, kTypeRowId + selected);
        DrawListPane(kListPane, false);
    }
    SetFont(&gFontThin);
    // The index is tested here because DrawTypeDetail reads the type table without a test of its
    // own.
    if (selected > 0 && IsPlaneTypeIndex(selected) &&
        OpenListPane(kDetailPane, EngRect{0, 240, 635, 510}, -1)) {
        DrawTypeDetail(selected);
        ResetListPane(kDetailPane);
        DrawListPane(kDetailPane, false);
    }
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    return selected > 0 ? selected : -1;
}

// Each pass rebuilds the screen if needed, reads input and turns a click into a change of state.
// The loop ends on Escape, or when the gun list is left by something other than its PLANES tab.
void WeaponsDatabase() {
    PushDStack("in WeaponsDatabase");
    DatabaseState s;
    // Side 0 keeps the defaults, types 201 to 400; another side starts on types 1 to 200. The
    // player can switch to the other list afterwards.
    if (gCurrentSide != 0) {
        s.category = kDefenderCategory;
        s.first = 1;
        s.last = 200;
    }
    const LiveMouseOptions options{1};
    bool redraw = true;
    for (;;) {
        // The global flag lets code outside this loop ask for a rebuild. Both flags are cleared
        // after the build, so one request gives one redraw.
        if (redraw || gRedrawScreen) {
            BuildDatabase(s);
            gRedrawScreen = 0;
            redraw = false;
        }
        const int32_t id = GetInput(true, true, 1);
        // Called before the idle test below, so a help text waiting for its delay can appear while
        // no input arrives.
        LiveMouse(15, 0, &options);
        if (id == -1 || id == ID_HANDLED) continue;
        redraw = true;
        if (id == ID_ESCAPE) break;
        if (id == kGunsTabId) {
            // The gun list needs pane 0 for itself. If it returns 2, the loop goes on and, as
            // redraw is already set, the aircraft screen comes back with its category, sort order
            // and selection.
            CloseListPanes();
            // The gun list's own exit leaves the reference screens altogether.
            if (GunsDatabase() != 2 || gScreenExit == 1) break;
        } else if (id > kTypeRowId && id < kTypeRowId + 500) {
            s.selected = id - kTypeRowId;
        } else if (id == kAttackerCategory || id == kDefenderCategory) {
            s.category = id;
            s.first = id == kAttackerCategory ? 201 : 1;
            s.last = id == kAttackerCategory ? 400 : 200;
            // The old selection belongs to the previous list. Clicking the category already shown
            // clears it too, which closes the detail.
            s.selected = -1;
        } else if (id == kGroundCategory) {
            // Range and selection are left as they are: the ground list does not read them, and
            // the way back to the aircraft sets them anew.
            s.category = id;
            CloseListPanes();
        } else {
            // Whatever id remains is tried as a column header, whose ids run from 50 to 61.
            PickSortColumn(s.sort, kHeaders, kColumnCount, id);
        }
    }
    CloseListPanes();
    PopDStack();
}

namespace {

// Passed to StepListScreen as the build step of the gun list. The panel size sets the top line, 75
// for size 2, 529 for size 1 and 654 otherwise, and the tabs, headers and rows are placed from it.
void BuildGuns(MapFrame& frame, const std::vector<int16_t>& guns) {
    BeginListScreenBuild(frame);
    const uint32_t size = frame.panelSize;
    const int32_t top = size == 2 ? 75 : size == 1 ? 529 : 654;
    // On the tab's top band, where the map does not show through them.
    AddTabs(top - 15, kGunsTabId);
    SetFontColor(&gFontNormal, 4);
    // The places are fixed and our font's widths are not: each header ends short of the next.
    PrintFitted(30, top, 135, "Aircraft Gun%4064@");
    PrintFitted(135, top, 170, "Effect%4065@");
    PrintFitted(170, top, 230, "Penetration%4066@");
    PrintFitted(230, top, 270, "Range%4067@");
    PrintFitted(270, top, 340, "Accuracy%4068@");
    // Under the headers, as the flak beside: a pane over the map left its rows unreadable.
    if (OpenListPane(kListPane, EngRect{0, top + 21, 320, 745}, -1)) {
        // The pane ends at 745 whatever its top. At size 1 it runs from 550 to 745, room for 17
        // full rows of 11.
        int32_t y = 0;
        for (const int16_t d : guns) {
            const Device& dev = gDevice[d];
            ListPrint(kListPane, 30, y, "%.20s", dev.name);
            ListPrint(kListPane, 145, y, "%d", int32_t(dev.effectiveness));
            ListPrint(kListPane, 190, y, "%d", int32_t(dev.penetration));
            ListPrint(kListPane, 230, y, "%d", int32_t(dev.range) * 500);
            ListPrint(kListPane, 280, y, "%d", int32_t(dev.accuracy));
            y += 11;
        }
        ResetListPane(kListPane);
        DrawListPane(kListPane, false);
    }
    PrintFitted(340, top, 435, "Anti-Aircraft Gun%4069@");
    PrintFitted(435, top, 490, "Effect%4070@");
    PrintAt(490, top, "Range%4071@");
    int32_t y = top + 22;
    for (int32_t d = 1; d < 500 && d < kDeviceSlots; d++) {
        // Balloons are left out here, unlike in GroundDefenceDevices. The ranges print as stored,
        // without the factor of 500 used for the guns.
        if (gDevice[d].kind != DEV_FLAK) continue;
        PrintFitted(340, y, 445, "%.20s", gDevice[d].name);
        PrintAt(445, y, "%d", int32_t(gDevice[d].effectiveness));
        PrintAt(490, y, "%d", int32_t(gDevice[d].range));
        y += 11;
    }
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

} // namespace

// Leaving by Escape, by the close tab or through gScreenExit gives 0, on which WeaponsDatabase
// ends as well.
int32_t GunsDatabase() {
    PushDStack("in GunsDatabase");
    // Collected once, before the loop; the build step reuses the same rows at each rebuild.
    const std::vector<int16_t> guns = GunListDevices();
    MapFrame frame;
    frame.side = gCurrentSide;
    // The frame's size and the global one start out equal. The loop is left by break or by its
    // condition, so the line after it that sets the global back to 0 is reached on each way out.
    frame.panelSize = 1;
    gPanelSize = 1;
    int32_t result = 0;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(frame, rebuild, [&] { BuildGuns(frame, guns); });
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id == kPlanesTabId) {
            result = 2;
            break;
        }
    }
    CloseListPanes();
    gPanelSize = 0;
    PopDStack();
    return result;
}

// The index is tested before PushDStack, so the early return leaves the trace stack balanced.
void DeviceDisplay(int16_t device) {
    if (device < 0 || device >= kDeviceSlots) return;
    PushDStack("in DeviceDisplay");
    const Device& d = gDevice[device];
    const LiveMouseOptions options{1};
    bool redraw = true;
    for (;;) {
        if (redraw || gRedrawScreen) {
            EngRect all{0, 0, 1024, 768};
            FillRectColour(&all, 0, false, nullptr, nullptr);
            ClearHelpTexts();
            ResetButtons(-500, 330, -1, "");
            SetFont(&gFontNormal);
            SetFontColor(&gFontNormal, 4);
            PrintAt(50, 50, "Device Display: %.20s", d.name);
            PrintAt(320, 50, KindName(d.kind));
            const struct {
                const char* label;
                int32_t y, value;
            } kRows[] = {{"load cost%4052@", 100, d.loadCost},
                         {"range%4053@", 110, d.range},
                         {"effectiveness%4054@", 120, d.effectiveness},
                         {"penetration%4055@", 130, d.penetration},
                         {"accuracy%4056@", 140, d.accuracy}};
            for (const auto& r : kRows) {
                PrintAt(50, r.y, r.label);
                // The value is cut to 16 bits and shown unsigned, so -1 would print as 65535. The
                // range here is the stored figure, not multiplied by 500.
                PrintAt(150, r.y, "%u", uint32_t(uint16_t(r.value)));
            }
            AddStripExitButton("exit this menu");
            RefreshScreen();
            gRedrawScreen = 0;
            redraw = false;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(15, 0, &options);
        // Escape is the one way out. Other input changes nothing, and the page is drawn again just
        // when gRedrawScreen is set.
        if (id == ID_ESCAPE) break;
    }
    PopDStack();
}
