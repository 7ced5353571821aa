/*
 * Draws one air unit's window over a kept copy of the screen and carries out the commands chosen
 * in it. ShowUnitDetail runs the loop: Build prints the unit's figures and places the buttons,
 * GetInput returns the chosen id, the matching action runs, and the window is built afresh from
 * the shared group, type and device tables. LoadOutOffered decides both which load-out buttons
 * Build places and whether a chosen load-out command is carried out. The plane counts, the command
 * lookup and SortGroups take plain group indices and work without the window being open.
 */
#include "ui/info/unit_detail.h"

#include <algorithm>
#include <cstring>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/fuel_range.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/planning/movement_screens.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"
#include "ui/info/aircraft_type_lists.h"
#include "ui/info/pilot_lists.h"
#include "ui/info/weapons_database.h"

namespace {

// The six load-out ids must stay one unbroken run from kRocketsId to kNoBombsId, because
// ShowUnitDetail recognises a load-out command by that range.
constexpr int32_t kRocketsId = 81, kNoRocketsId = 82, kCannonsId = 83, kNoCannonsId = 84;
constexpr int32_t kBombsId = 85, kNoBombsId = 86;
// The greyed Move button has its own id, which no branch of ShowUnitDetail acts on, so choosing it
// can at most redraw the window.
constexpr int32_t kMoveId = 27, kNoMoveId = 272727;
constexpr int32_t kChangeTypeId = 71, kPilotsId = 22, kHonourRollId = 23;
// The default-load lines are buttons: id kDeviceRowId + device opens the device's page.
constexpr int32_t kDeviceRowId = 100;
constexpr int32_t kButtonArt = 101100;

// Indexed by the doctrine byte of a headquarters. The entries contain percent signs, so they have
// to be passed as an argument for "%s" and not as the format itself.
constexpr const char* kDoctrineNames[6] = {"default%467@",       "direct-fighter%468@", "bounce-fighter%469@",
                                           "direct-bomber%470@", "bounce-bomber%471@",  "rocket-bomber%472@"};

// An index outside the table gives an empty text, so callers can pass a base or headquarters
// number without testing it first.
const char* PlaceName(int32_t i) {
    return IsLocationIndex(i) ? gLocation[i].name : "";
}

// Compares year first and month only within the same year. In month 5 of year 43 a type dated
// 42/12 or 43/5 passes and one dated 43/6 does not. Type 0 and below are refused, so a missing
// successor type counts as not available.
bool Available(int32_t type) {
    if (type <= 0 || !IsPlaneTypeIndex(type)) return false;
    const PlaneType& p = gPlaneType[type];
    return p.availYear < gYear || (p.availYear == gYear && p.availMonth <= gMonth);
}

// Picture numbers are this base plus the type's own picture number. Types above 200 use the
// attacker set, and both sets change when gYear reaches 43: type 201 gets 138000 in year 42 and
// 132000 in year 43.
int32_t PictureBase(int32_t type) {
    const bool attacker = type > 200;
    if (gYear < 43) return attacker ? 138000 : 136000;
    return attacker ? 132000 : 134000;
}

// A label and its value one line: labels at x 229 (600), values at 359 (755).
void Figure(int32_t x, int32_t valueX, int32_t y, const char* label, int32_t value) {
    PrintAtLiteral(x, y, label);
    PrintAt(valueX, y, "%d", value);
}

// The label to the right of the round button is made part of its click area. The help text goes
// through "%s", so a percent sign in it would not be read as a format.
void LoadOutButton(int32_t id, int32_t y, const char* label, const char* help) {
    AddButton(id, 405, y, kButtonArt);
    PrintAtLiteral(425, y, label);
    ReachOverLabel(id, 0, 405, 425, label);
    SetHelpText(id, "%s", help);
}

// A label beside a round button reads as part of it: a click on the label
// chooses the button.
void BottomButton(int32_t id, int32_t x, const char* label, const char* help) {
    AddButton(id, x, 539, kButtonArt);
    PrintAtLiteral(x + 20, 539, label);
    ReachOverLabel(id, 0, x, x + 20, label);
    SetHelpText(id, "%s", help);
}

// Needs a valid group index, which ShowUnitDetail checks before its loop. Everything is drawn and
// every button placed anew on each call, so a change to the unit shows up at the next build
// without further bookkeeping.
void Build(int16_t group) {
    const Group& g = gGroup[group];
    // A type number outside the table falls back to entry 0, so the later reads of gPlaneType and
    // the doctrine row by t stay within their arrays.
    const int16_t t = IsPlaneTypeIndex(g.planeType) ? g.planeType : 0;
    const PlaneType& type = gPlaneType[t];
    LoadPopupArt();
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 5);
    const char* kind = g.kind < 9 ? kUnitKindNames[g.kind] : "";
    PrintAt(229, 210, "%.20s  (%s)", g.name, kind);
    PrintAt(420, 210, "%.20s - %s", type.name, type.planeClass < 8 ? kPlaneClassNames[type.planeClass] : "");
    if (g.navDevice > 0 && IsDeviceIndex(g.navDevice)) {
        PrintAtLiteral(405, 501, "navigation");
        PrintAt(505, 501, "%.20s", gDevice[g.navDevice].name);
    }
    if (type.picture > 0) {
        // FindImage's result is used only when it is above 0; otherwise the picture is left out
        // and the rest of the window is still drawn.
        if (const int32_t slot = FindImage(type.picture + PictureBase(t)); slot > 0)
            DrawImage(&gImage[slot], 420, 235, nullptr, 4000, nullptr);
    }
    if (const int32_t slot = FindImage(143600 + g.nationality); slot > 0)
        DrawImage(&gImage[slot], 775, 525, nullptr, 1000, nullptr);

    const int16_t hq = GetGroupHQ(group);
    if (hq > 0) PrintAt(229, 235, "attached to %.20s", PlaceName(hq));
    if (g.base > 0) PrintAt(229, 245, "based at %.20s", PlaceName(g.base));
    PrintAtLiteral(229, 255, "experience");
    PrintAt(359, 255, "%u", uint32_t(g.experience));
    PrintAtLiteral(229, 265, "morale");
    PrintAt(359, 265, "%u", uint32_t(g.morale));
    // PlaceName copes with a bad index by itself, but gHQDoctrine is read directly and needs the
    // explicit index test. The doctrine belongs to the pair of headquarters and plane type, so two
    // units of one headquarters can show different tactics.
    if (hq > 0 && IsLocationIndex(hq)) {
        const uint8_t d = gHQDoctrine[hq].doctrine[t];
        PrintAt(229, 285, "tactic:  %s", d < 6 ? kDoctrineNames[d] : "");
    }
    // Leader 0 means that no commander block is printed. The pilot table is reached through a
    // pointer that may be null, hence the last test.
    if (g.leader > 0 && IsPilotIndex(int32_t(g.leader)) && gPilot != nullptr) {
        const Pilot& p = gPilot[g.leader];
        PrintAtLiteral(229, 310, "COMMANDER:");
        PrintAt(229, 325, "%s %.20s", p.rank < 36 ? kPilotRankShort[p.rank] : "", p.name);
        Figure(229, 359, 340, "leadership:", p.leadership);
        Figure(229, 359, 350, "inspiration:", p.inspiration);
    }
    Figure(229, 359, 365, "kills:", g.kills);
    Figure(229, 359, 385, "ac lost:", g.planesLost);
    // Side 0 has two lines of its own here, the other side one, so the pilot figures below start
    // at y 425 for both.
    if (g.side == 0) {
        Figure(229, 359, 395, "ground kills:", g.groundKills);
        Figure(229, 359, 405, "ac lost to AA:", g.lostToFlak);
    } else {
        Figure(229, 359, 395, "ac lost on ground:", g.lostOnGround);
    }
    Figure(229, 359, 425, "pilots KIA:", g.pilotsKia);
    Figure(229, 359, 435, "pilots WIA:", g.pilotsWia);
    Figure(229, 359, 445, "pilots MIA:", g.pilotsMia);

    PrintAtLiteral(405, 305, "DEFAULT LOAD:");
    SetFont(&gFontThin);
    SetFontColor(&gFontThin, 5);
    // Counts the load lines printed, not the slots visited, so empty slots leave no gap. With
    // slots 0 and 3 filled the lines stand at y 320 and 334, and n ends at 2, which places the
    // load-out buttons below them.
    int32_t n = 0;
    for (int32_t s = 0; s < 10; s++) {
        const int32_t d = g.devices[s];
        if (g.deviceCounts[s] == 0 || d < 1 || d > 499) continue;
        const int32_t y = 320 + 14 * n;
        PrintAt(405, y, "%.20s", gDevice[d].name);
        PrintAt(540, y, "x %d", int32_t(g.deviceCounts[s]));
        const uint8_t m = g.mountPosition[s];
        PrintAt(567, y, "%s", m < 13 ? kMountPositionLabels[m] : "");
        n++;
    }
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 5);
    PrintAtLiteral(405, 515, "maximum load:");
    PrintAt(505, 515, "%d", int32_t(type.load));

    // Both rocket commands can share one position because one needs specialLoad 0 and the other a
    // value above 0. With two load lines they stand at 320 + 14 * 2 = 348.
    if (LoadOutOffered(group, kRocketsId))
        LoadOutButton(kRocketsId, 320 + 14 * n, "Add Rockets",
                      "assign this unit to carry air to air rockets");
    if (LoadOutOffered(group, kNoRocketsId))
        LoadOutButton(kNoRocketsId, 320 + 14 * n, "Remove Rockets",
                      "remove air to air rockets from this unit");
    // The cannon and bomb commands share the next position down. The cannon pair needs nationality
    // 0 and the bomb pair one above 4, and LoadOutOffered does not offer a command together with
    // its opposite.
    if (LoadOutOffered(group, kCannonsId))
        LoadOutButton(kCannonsId, 334 + 14 * n, "Add Extra Cannons", "add field weapon pak to this unit");
    if (LoadOutOffered(group, kNoCannonsId))
        LoadOutButton(kNoCannonsId, 334 + 14 * n, "Remove Extra Cannons",
                      "remove extra weapon pak from this unit");
    if (LoadOutOffered(group, kBombsId))
        LoadOutButton(kBombsId, 334 + 14 * n, "Swap Drop Tanks for Bombs",
                      "remove drop tanks and replace with iron bombs");
    if (LoadOutOffered(group, kNoBombsId))
        LoadOutButton(kNoBombsId, 334 + 14 * n, "Remove Bombs", "remove bombs and return to stock loadout");
    // Each load line's name opens its device's page; added after the load-out
    // buttons, whose plates the first-hit rule keeps in front.
    SetFont(&gFontThin);
    // The slot test must stay the same as in the printing loop above. If the two differed, row and
    // n would drift apart and a name's click area would lie over another line.
    for (int32_t s = 0, row = 0; s < 10; s++) {
        const int32_t d = g.devices[s];
        if (g.deviceCounts[s] == 0 || d < 1 || d > 499) continue;
        // Room for the 20 characters the format lets through and the closing zero.
        char name[24];
        Sprintf(name, "%.20s", gDevice[d].name);
        AddPlainTextButton(kDeviceRowId + d, 405, 320 + 14 * row++, 5, name);
        SetHelpText(kDeviceRowId + d, "show the figures of %.20s", gDevice[d].name);
    }
    SetFont(&gFontNormal);

    Figure(600, 755, 230, "maximum altitude", type.maxAltitude);
    Figure(600, 755, 240, "climb rate", type.climb);
    Figure(600, 755, 250, "maximum speed", type.speed);
    Figure(600, 755, 260, "cruising speed", type.cruiseSpeed);
    Figure(600, 755, 280, "endurance", type.fuel);
    Figure(600, 755, 290, "manueverability", type.maneuver);
    Figure(600, 755, 300, "durability", type.durability);
    Figure(600, 755, 310, "armor", type.armor);
    // Radii are halved as unsigned values.
    const auto half = [](int32_t r) { return uint32_t(r) >> 1; };
    // Fighters numbered above 200 show an escort radius that counts their drop tanks; other types
    // show the combat radius, which is worked out from the type alone.
    if (type.planeClass == CLASS_FIGHTER && t > 200) {
        // Starts from the type's own fuel and adds count times effectiveness for each drop tank
        // slot. Fuel 100 with two tanks of 30 gives 160. The total is passed on to GetEscortRange
        // and stored nowhere.
        int32_t fuel = type.fuel;
        for (int32_t s = 0; s < 10; s++) {
            const int32_t d = g.devices[s];
            if (IsDeviceIndex(d) && d > 0 && gDevice[d].kind == DEV_DROP_TANK && g.deviceCounts[s] > 0)
                fuel += g.deviceCounts[s] * gDevice[d].effectiveness;
        }
        PrintAtLiteral(600, 330, "escort radius (1000 ft)");
        PrintAt(755, 330, "%u", half(GetEscortRange(t, fuel, 1000)));
        PrintAtLiteral(600, 340, "escort radius (15000 ft)");
        PrintAt(755, 340, "%u", half(GetEscortRange(t, fuel, 15000)));
    } else {
        PrintAtLiteral(600, 330, "combat radius (1000 ft)");
        PrintAt(755, 330, "%u", half(GetCombatRange(t, 1000)));
        PrintAtLiteral(600, 340, "combat radius (15000 ft)");
        PrintAt(755, 340, "%u", half(GetCombatRange(t, 15000)));
    }
    PrintAtLiteral(600, 360, "real radius (1000 ft)");
    PrintAt(755, 360, "%u", half(GetRealRange(t, 1000)));
    PrintAtLiteral(600, 370, "real radius (15000 ft)");
    PrintAt(755, 370, "%u", half(GetRealRange(t, 15000)));

    // Pairs a screen line with an index into planesByStatus; the order on screen is not the index
    // order. Index 3 has no line here although CountReadyPlanes includes it, so the first five
    // lines can add up to less than that count.
    static constexpr struct {
        int32_t y, tally;
        const char* label;
    } kStates[9] = {{400, 0, "aircraft landing:"},        {410, 1, "aircraft flying:"},
                    {420, 2, "aircraft taking off:"},     {430, 4, "aircraft ready:"},
                    {440, 5, "aircraft fueling:"},        {450, 6, "aircraft in maintenance:"},
                    {460, 9, "aircraft being repaired:"}, {470, 8, "aircraft in transit:"},
                    {480, 7, "aircraft in reserve:"}};
    for (const auto& s : kStates)
        Figure(600, 755, s.y, s.label, g.planesByStatus[s.tally]);

    BottomButton(ID_ESCAPE, 229, "Close Window", "close this screen");
    // A side above 1 uses the second counter, which keeps the index within the two sides: side 3
    // reads entry 1.
    const int32_t side = g.side <= 1 ? g.side : 1;
    if (gOperationsLeft[side] > 0) {
        BottomButton(kMoveId, 339, "Move", "move this unit");
    } else {
        BottomButton(kNoMoveId, 339, "Move", "insufficient movement points");
        SetButtonState(kNoMoveId, CTRL_STATE_INACTIVE, false, 0);
    }
    // A unit booked into a raid keeps its type while the attacker plans.
    if (!(gMenuMode == 3 && (g.raid[0] >= 1 || g.raid[1] >= 1))) {
        // The help text names the present type, so it is set separately after the button exists.
        // Leaving the button out is what holds the type fixed, since ShowUnitDetail tests only the
        // id.
        BottomButton(kChangeTypeId, 405, "Change Aircraft Type", "");
        SetHelpText(kChangeTypeId, "exchange %.20s for a different type", type.name);
    }
    BottomButton(kPilotsId, 570, "Pilots", "show unit pilots");
    BottomButton(kHonourRollId, 635, "Honour Roll", "show lost pilots");
    RefreshScreen();
}

// Supplies the figure for the numeric sort keys. Keys 0, 1 and 8 are texts and go through
// GroupText; an unknown key gives 0 for both units, which makes them equal. A unit without a
// leader ranks as 0.
int32_t GroupKey(int32_t g, int32_t key) {
    const Group& group = gGroup[g];
    switch (key) {
    case 2:
        return CountReadyPlanes(g);
    case 3:
        return CountUnavailablePlanes(g);
    case 4:
        return group.experience;
    case 5:
        return group.morale;
    case 6:
        return group.kills;
    case 7:
        return group.planesLost;
    case 9:
        return group.leader > 0 && IsPilotIndex(int32_t(group.leader)) && gPilot ? gPilot[group.leader].rank
                                                                                 : 0;
    default:
        return 0;
    }
}

// CompareGroups calls this for keys 0, 1 and 8 only, so the last line stands for key 8.
const char* GroupText(int32_t g, int32_t key) {
    if (key == 0) return gGroup[g].name;
    if (key == 1) return PlaceName(GetGroupCommand(g));
    return PlaceName(gGroup[g].base);
}

// Negative when a sorts before b in rising order.
int32_t CompareGroups(int32_t a, int32_t b, int32_t key) {
    // An index outside the table sorts as an empty unit.
    if (!IsGroupIndex(a) || !IsGroupIndex(b)) return IsGroupIndex(a) - IsGroupIndex(b);
    // Compares at most 20 characters, the same length the screens print, so names that look alike
    // on screen count as equal. The comparison goes by character code, which puts capitals before
    // small letters.
    if (key == 0 || key == 1 || key == 8) return std::strncmp(GroupText(a, key), GroupText(b, key), 20);
    const int32_t ka = GroupKey(a, key), kb = GroupKey(b, key);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

} // namespace

// Gives 0 for a bad group index, and also when the unit has neither a headquarters nor a valid
// base. With hq 12 and base 40 the result is 12; with hq 0 it is whatever GetLocationCommand gives
// for 40.
int16_t GetGroupCommand(int32_t group) {
    if (!IsGroupIndex(group)) return 0;
    if (gGroup[group].hq > 0) return int16_t(gGroup[group].hq);
    return IsLocationIndex(gGroup[group].base) ? GetLocationCommand(gGroup[group].base) : int16_t(0);
}

int16_t CountReadyPlanes(int32_t group) {
    if (!IsGroupIndex(group)) return 0;
    int32_t n = 0;
    // Status indices 0 to 5 count as ready and 6 to 9 belong to CountUnavailablePlanes. The two
    // ranges meet without overlap, so no plane is counted in both.
    for (int32_t k = 0; k <= 5; k++)
        n += gGroup[group].planesByStatus[k];
    return int16_t(n);
}

int16_t CountUnavailablePlanes(int32_t group) {
    if (!IsGroupIndex(group)) return 0;
    int32_t n = 0;
    for (int32_t k = 6; k <= 9; k++)
        n += gGroup[group].planesByStatus[k];
    return int16_t(n);
}

// Picks the best remaining entry for each output position. The input is read until the last pick,
// so out must be a different array from groups; writing in place would overwrite entries not yet
// picked.
void SortGroups(int32_t count, const int16_t* groups, int16_t* out, int32_t key, int32_t descending) {
    // The limit is the size of taken. Entries past the first 500 are neither sorted nor written,
    // and a negative count writes nothing.
    count = std::clamp(count, 0, 500);
    bool taken[500] = {};
    for (int32_t pos = 0; pos < count; pos++) {
        int32_t best = -1;
        for (int32_t i = 0; i < count; i++) {
            if (taken[i]) continue;
            if (best < 0) {
                best = i;
                continue;
            }
            const int32_t c = CompareGroups(groups[i], groups[best], key);
            // The strict comparison keeps the earlier entry on a tie in both directions, so a
            // falling sort is not simply the rising one reversed. Kills 5, 9, 5 for units 3, 4, 7
            // give 4, 3, 7 falling and 3, 7, 4 rising.
            if (descending ? c > 0 : c < 0) best = i;
        }
        taken[best] = true;
        out[pos] = groups[best];
    }
}

// Works from the group's present state and changes nothing, so it can be asked at any time. An id
// outside the six commands, a bad group or a bad plane type gives false.
bool LoadOutOffered(int32_t group, int32_t id) {
    if (!IsGroupIndex(group)) return false;
    const Group& g = gGroup[group];
    const int32_t t = g.planeType;
    if (!IsPlaneTypeIndex(t)) return false;
    const PlaneType& p = gPlaneType[t];
    // Nationalities 1 to 4 fall in neither set, so none of the six commands is offered to them.
    const bool german = g.nationality == 0, allied = g.nationality > 4;
    const bool nextAvailable = p.nextType > 0 && Available(p.nextType);
    switch (id) {
    case kRocketsId:
        // A type that has a predecessor is refused unless it lies in 120 to 140. Type 130 with a
        // predecessor can pass, type 90 with one cannot.
        return g.specialLoad == 0 && german && p.planeClass != CLASS_NIGHT_FIGHTER && gYear >= 43 &&
               (p.prevType == 0 || (t >= 120 && t <= 140));
    case kNoRocketsId:
        return g.specialLoad > 0 && german && gYear >= 43;
    case kCannonsId:
        return g.specialLoad == 0 && german && nextAvailable;
    case kNoCannonsId:
        // Asks the opposite command so that both do not appear at once. A type with a predecessor
        // and an available successor shows the add button while specialLoad is 0 and the remove
        // button otherwise. The call goes one level deep, because the cannon case asks nothing
        // back.
        return german && p.prevType > 0 && !LoadOutOffered(group, kCannonsId);
    case kBombsId:
        return allied && nextAvailable && g.specialLoad == 0;
    case kNoBombsId:
        return allied && p.nextType > 0 && g.specialLoad == kBombSwapLoad && !LoadOutOffered(group, kBombsId);
    default:
        return false;
    }
}

// Once the trace entry is pushed the loop is left by break and not by return, so that PopDStack at
// the end is reached.
void ShowUnitDetail(int16_t group) {
    if (!IsGroupIndex(group)) return;
    PushDStack("in ShowUnitDetail");
    // Holds the picture from before the first build. It must be taken ahead of the loop, or it
    // would contain the window itself.
    const KeptScreen under;
    bool rebuild = true;
    while (true) {
        if (rebuild || gRedrawScreen) {
            // Putting the old picture back first removes the previous text; otherwise new figures
            // would be printed over the old ones.
            under.Restore();
            Build(group);
            rebuild = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        // The mouse step runs on passes without a chosen control too, so it has to stay above the
        // test for -1.
        const LiveMouseOptions noPlacePopups{1};
        LiveMouse(0, 0, &noPlacePopups);
        if (id == -1) continue;
        if (id == ID_ESCAPE) break;
        // Set before the branches, so the window is redrawn after whatever the chosen command or
        // sub-screen did.
        rebuild = true;
        if (id == kMoveId) {
            // The allowance is read again here instead of relying on the button's state at the
            // last build. On success the unit becomes the selected item and this window closes
            // once TransferBaseMenu returns.
            if (gOperationsLeft[gGroup[group].side <= 1 ? gGroup[group].side : 1] == 0) continue;
            gSelectedItem = group;
            gPickMode = 2;
            TransferBaseMenu(group);
            break;
        }
        if (id == kChangeTypeId) ChangeGroupType(group);
        if (id == kPilotsId) UnitPilotList(group);
        if (id == kHonourRollId) HonourRoll(group);
        // Device rows cover ids 101 to 599, matching devices 1 to 499. Id 155, for example, opens
        // device 55. A new button id must stay out of this range.
        if (id >= kDeviceRowId + 1 && id <= kDeviceRowId + 499) DeviceDisplay(int16_t(id - kDeviceRowId));
        // The offer is checked again at the moment of the command, so an id whose conditions do
        // not hold changes nothing.
        if (id >= kRocketsId && id <= kNoBombsId && LoadOutOffered(group, id)) {
            switch (id) {
            case kRocketsId:
                AddGroupRockets(group);
                break;
            case kNoRocketsId:
                RemoveGroupRockets(group);
                break;
            case kCannonsId:
                SetGroupNextType(group);
                break;
            case kNoCannonsId:
                SetGroupPrevType(group);
                break;
            case kBombsId:
                SetGroupBombLoad(group);
                TallyGroupPlanes(group);
                break;
            case kNoBombsId:
                SetGroupStockLoad(group);
                TallyGroupPlanes(group);
                break;
            }
        }
        if (gScreenExit == 1) break;
    }
    PopDStack();
}
