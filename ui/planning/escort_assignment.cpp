/*
 * Finds the units that can join a planned raid and lets the player add or remove them by clicking
 * rows in a list over the map. GatherEscortCandidates filters the group table once when the screen
 * opens, and ChooseEscortRow then writes the raid, role, delay and altitude into one of a group's
 * two raid slots. StepEscortSettings changes only the settings held by the screen, which take
 * effect when the next escort joins. The drawing callbacks take no state argument, so
 * AssignGroupsToMission must point gAssign at its local state before any of them runs.
 */
#include "ui/planning/escort_assignment.h"

#include <algorithm>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "engine/input_state.h"
#include "game/ai/planning_handover.h"
#include "game/setup/data_set.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/planning/mission_overlays.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/planning/waypoint_drag.h"
#include "game/ai/reference_data.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kSpecialHq = 2514;
constexpr int32_t kFarthest = 1000;
// A row's control id is kRowId plus its index in the candidate list. The other controls use ids
// below 100, so the two ranges cannot collide.
constexpr int32_t kPane = 0, kRowId = 100, kRowArt = 101100, kRowStep = 14;
constexpr int32_t kHighId = 10, kCloseId = 11;

bool Marked(const Group& g) {
    return g.specialLoad == kBombSwapLoad;
}

int32_t RawClass(const Group& g) {
    return IsPlaneTypeIndex(g.planeType) ? int32_t(gPlaneType[g.planeType].planeClass) : -1;
}

// Gives -1 for an invalid place, so calls can be chained to climb from a base to its parent and on
// to that parent's own parent.
int32_t Parent(int32_t place) {
    return IsLocationIndex(place) ? gLocation[place].parent : -1;
}

bool InRaid(const Group& g, int16_t r) {
    return g.raid[0] == r || g.raid[1] == r;
}

// Whether g flies with raid r beside lead p, by the first rule that applies.
bool Fits(const Group& g, const Group& p, int32_t lc, int32_t cc, bool escortList, const Raid& r) {
    const int32_t parent = Parent(g.base), leadParent = Parent(p.base);
    const int32_t leadCommand = GetLocationCommand(leadParent);
    const bool night = r.night == 1;
    bool escortTest;
    // The bomber list wants the lead's class and, by day, the lead's service too. The third case
    // is therefore reached only by the escort list at night, where a unit of the lead's own class
    // is admitted even if it is no fighter.
    if (escortList && (cc == CLASS_FIGHTER || (cc == CLASS_FIGHTER_BOMBER && r.raidKind == 4 && lc == 1)))
        escortTest = true;
    else if (!escortList && cc == lc &&
             (night || gPlaneType[g.planeType].service == gPlaneType[p.planeType].service))
        escortTest = false;
    else if (night && cc == lc)
        escortTest = escortList;
    else
        return false;
    // An escort qualifies when the parent of its base's parent is the lead's command. A bomber
    // must share the direct parent of the lead's base.
    const bool base = escortTest ? Parent(parent) == leadCommand : parent == leadParent;
    if (base) return true;
    // With data set 43 it is enough that both parents belong to the same command. A lead of the
    // special HQ waives the base test altogether.
    return (gDataSet43 == 1 && GetLocationCommand(parent) == leadCommand) || p.hq == kSpecialHq;
}

// A unit whose first slot is blank, or which already flies in this raid, passes at once. Otherwise
// it must be of a class allowed two raids, have its second slot free, and the two start hours must
// lie far enough apart.
bool SecondRaidAllowed(const Group& g, int32_t cls, int16_t raid) {
    const int32_t q = g.raid[0];
    if (q < 1 || q == raid || g.raid[1] == raid || !IsRaidIndex(q)) return true;
    const bool kind = cls == CLASS_FIGHTER || cls == CLASS_FIGHTER_BOMBER ||
                      (cls == CLASS_LEVEL_BOMBER && gPlaneType[g.planeType].repairMinutes <= 150);
    const int32_t h = gRaid[raid].startHour, qh = gRaid[q].startHour;
    // The gap is not symmetrical: with the other raid at 12, a start at 18 is accepted (18 >= 18)
    // and so is 5, but 6 is refused because 6 < 6 is false.
    return kind && g.raid[1] < 1 && (h >= qh + 6 || h < qh - 6);
}

} // namespace

// Returns an empty list when the raid, its lead group, the lead's plane type or the lead's base is
// invalid. Units already in the raid are not filtered out, so they can be clicked again to leave
// it.
std::vector<EscortCandidate> GatherEscortCandidates(int16_t raid, int32_t k) {
    std::vector<EscortCandidate> out;
    if (raid < 1 || !IsRaidIndex(raid)) return out;
    const Raid& r = gRaid[raid];
    if (r.leadGroup < 1 || !IsGroupIndex(r.leadGroup)) return out;
    const Group& p = gGroup[r.leadGroup];
    if (!IsPlaneTypeIndex(p.planeType) || !IsLocationIndex(p.base)) return out;
    const int32_t leadRaw = RawClass(p);
    // A fighter lead with the marked load is treated as a fighter-bomber. A candidate is regraded
    // the same way further down only if the lead is such a fighter too, so that the classes
    // compared in Fits agree.
    const int32_t lc = leadRaw == CLASS_FIGHTER && Marked(p) ? CLASS_FIGHTER_BOMBER : leadRaw;
    const bool escortList = k == 0;
    const int32_t length = RaidRouteLength(raid);
    for (int16_t i = 0; i < kGroupSlots; i++) {
        const Group& g = gGroup[i];
        const int32_t type = g.planeType;
        if (gGameSelect == 0 && type >= 210 && type <= 219 && r.raidKind == 4) continue;
        if (type <= 0 || !IsPlaneTypeIndex(type) || g.side != 0 || gPlaneType[type].speed <= 0) continue;
        if (!IsLocationIndex(g.base) || !HasArrived(g)) continue;
        const Location& base = gLocation[g.base];
        if (!InMapBounds(base.x, base.y)) continue;
        // At least one plane must be assigned or ready; a unit whose planes all have another
        // status gets no row.
        if (PlanesByStatus(g, PLANE_ASSIGNED) + PlanesByStatus(g, PLANE_READY) <= 0) continue;
        const int32_t raw = RawClass(g);
        const int32_t cc = raw == CLASS_FIGHTER && Marked(g) && leadRaw == CLASS_FIGHTER && Marked(p)
                               ? CLASS_FIGHTER_BOMBER
                               : raw;
        if (!Fits(g, p, lc, cc, escortList, r)) continue;
        const int32_t d = MapDistance(r.formUpX, r.formUpY, base.x, base.y);
        const int32_t range = GetCombatRange(type, r.altitude);
        // A bomber needs range for the whole route plus the trips between its base and the form-up
        // point. An escort may fall short of that: with a route of 300 and a distance of 50, a
        // bomber needs 400 but an escort only 2 * 50 + 50 = 150.
        if (!(range >= length + 2 * d || (escortList && range >= 2 * d + 50))) continue;
        if (!SecondRaidAllowed(g, cc, raid)) continue;
        if (d >= kFarthest) continue;
        out.push_back({i, d, range});
    }
    // The stable sort keeps units at equal distance in group order, so the list comes out the same
    // way each time.
    std::stable_sort(out.begin(), out.end(), [](const EscortCandidate& a, const EscortCandidate& b) {
        return a.distance < b.distance;
    });
    return out;
}

// Works as a toggle, and false covers three outcomes: bad input, a click on the lead, and a unit
// that has just left the raid. A caller that needs to tell them apart has to look at the group
// itself.
bool ChooseEscortRow(int16_t raid, int32_t k, int16_t group, const EscortSettings& settings) {
    if (raid < 1 || !IsRaidIndex(raid) || !IsGroupIndex(group)) return false;
    Raid& r = gRaid[raid];
    Group& g = gGroup[group];
    if (r.leadGroup == group) return false;
    if (InRaid(g, raid)) {
        RemoveGroupFromRaid(group, raid);
        return false;
    }
    // A blank first slot (0 or -1) is free: a unit joining through its second
    // slot would bring none of its ready planes.
    const int32_t slot = g.raid[0] < 1 ? 0 : 1;
    // Slot 1 is written without checking that it is blank. This relies on SecondRaidAllowed, which
    // lets a unit with another valid raid in its first slot through only when the second is free.
    g.raid[slot] = raid;
    AssignGroupToRaid(group, raid);
    // The slot's altitude is an offset added to the raid's own, so zero puts bombers and close
    // escorts at the raid's altitude and clears whatever an earlier raid left there.
    g.raidAltitude[slot] = 0;
    if (k == 0) {
        g.raidRole[slot] = settings.high ? 7 : 6;
        g.raidDelay[slot] = int16_t(settings.delay);
        // The steppers hold the value between 100 and 10000, so it fits the unsigned 16-bit field.
        if (settings.high) g.raidAltitude[slot] = uint16_t(settings.altitudeAbove);
    } else {
        g.raidRole[slot] = 1;
    }
    return true;
}

// The ids are those given to the buttons in AddEscortControls, and both places must change
// together. True tells the caller that the click was used up and must not be tried as a sort
// column.
bool StepEscortSettings(EscortSettings& s, int32_t id) {
    switch (id) {
    case kHighId:
    case kCloseId:
        s.high = id == kHighId;
        return true;
    case 20:
    case 21:
        s.delay += id == 20 ? 1 : 10;
        return true;
    case 22:
    case 23:
        s.delay = std::max(0, s.delay - (id == 22 ? 1 : 10));
        return true;
    case 40:
    case 41:
        s.altitudeAbove = std::min(10000, s.altitudeAbove + (id == 40 ? 100 : 1000));
        return true;
    case 45:
        // Each step down is refused if it would end below 100. From 2000 the large step gives 1000
        // and then does nothing, since 1000 is not above 1099; the small step goes on down to 100.
        if (s.altitudeAbove > 199) s.altitudeAbove -= 100;
        return true;
    case 46:
        if (s.altitudeAbove > 1099) s.altitudeAbove -= 1000;
        return true;
    default:
        return false;
    }
}

namespace {

// The number cells print a few pixels right of their headers: the sort
// keys them by where they print.
const SortColumn kColumns[] = {
    {50, "unit", 50, SORT_TEXT},
    {51, "aircraft", 180, SORT_TEXT},
    {52, "ready", 390, SORT_NUMBER, nullptr, 395},
    {53, "exp", 435, SORT_NUMBER, nullptr, 438},
    {54, "morale", 463, SORT_NUMBER, nullptr, 470},
    {55, "range", 512, SORT_NUMBER, nullptr, 515},
    {56, "base", 560, SORT_TEXT},
    {59, "role", 320, SORT_TEXT},
    {57, "delay", 680, SORT_NUMBER, nullptr, 685},
    {58, "alt", 730, SORT_NUMBER},
};
// The radar column must stay last: Columns hides it by returning a count of 8 instead of 9. Its id
// 57 is also the delay column of the escort table, which does no harm because only one table is
// shown at a time.
const SortColumn kBomberColumns[] = {
    {50, "unit", 50, SORT_TEXT},
    {51, "aircraft", 180, SORT_TEXT},
    {52, "ready", 390, SORT_NUMBER, nullptr, 395},
    {53, "exp", 435, SORT_NUMBER, nullptr, 438},
    {54, "morale", 463, SORT_NUMBER, nullptr, 470},
    {55, "range", 512, SORT_NUMBER, nullptr, 515},
    {56, "base", 560, SORT_TEXT},
    {59, "role", 320, SORT_TEXT},
    {57, "nav radar", 715, SORT_TEXT},
};

// Lives on the stack of AssignGroupsToMission for as long as the screen runs. Row ids are indexes
// into rows, so that vector must not be reordered or refilled between drawing and a click.
struct AssignState {
    MapFrame frame;
    SortState sort{0, 0};
    int16_t raid = 0;
    int32_t kind = 0;
    int32_t length = 0;
    int16_t selected = 0;
    EscortSettings settings;
    std::vector<EscortCandidate> rows;
};
// Null when no assignment screen is running. The functions below dereference it without a check.
AssignState* gAssign = nullptr;

const SortColumn* Columns(int32_t* count) {
    const AssignState& s = *gAssign;
    if (s.kind == 0) {
        *count = 10;
        return kColumns;
    }
    *count = s.kind == CLASS_LEVEL_BOMBER && gGameSelect == 1 ? 9 : 8;
    return kBomberColumns;
}

const char* RoleText(const Group& g, int16_t raid, int32_t kind, bool lead) {
    if (lead) return "lead";
    if (!InRaid(g, raid)) return " ";
    if (kind != 0) return "bomb";
    // A group may fly in two raids, so the role is read from the slot that holds this one. A role
    // other than 6, 7 or 8, such as the 1 given to added bombers, reads as a bomb role.
    switch (g.raidRole[g.raid[0] == raid ? 0 : 1]) {
    case 8:
        return "sweep";
    case 6:
        return "close escort";
    case 7:
        return "high escort";
    default:
        return "bomb";
    }
}

void AddRow(int32_t n, int32_t y) {
    const AssignState& s = *gAssign;
    const EscortCandidate& c = s.rows[size_t(n)];
    const Group& g = gGroup[c.group];
    const Raid& r = gRaid[s.raid];
    const int32_t id = kRowId + n;
    const bool lead = r.leadGroup == c.group, mine = InRaid(g, s.raid);
    const bool elsewhere = (g.raid[0] >= 1 && g.raid[0] != s.raid) || (g.raid[1] >= 1 && g.raid[1] != s.raid);
    // The colour shows the unit's commitment: 1 for this raid and another, 8 for the lead, 7 for
    // another member, 4 for a unit with both slots free and 3 for one that flies only elsewhere.
    const int32_t colour = mine && elsewhere                  ? 1
                           : mine                             ? (lead ? 8 : 7)
                           : (g.raid[0] < 1 && g.raid[1] < 1) ? 4
                                                              : 3;
    SetFontColor(&gFontNormal, colour);
    ListButton(kPane, id, 30, y, kRowArt);
    if (mine && !elsewhere) {
        char text[kFormatLimit];
        FormatBombLoad(c.group, c.distance + s.length, r.altitude, text);
        SetHelpText(id, "%s", text);
    } else {
        SetHelpText(id, "Pick %s", g.name);
    }
    const char* role = RoleText(g, s.raid, s.kind, lead);
    if (mine && !lead) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
    // Picks the slot that holds this raid or that ChooseEscortRow would fill, so the delay and
    // altitude shown belong to the right raid.
    const int32_t slot = g.raid[0] >= 1 && g.raid[0] != s.raid ? 1 : 0;
    ListPrint(kPane, 50, y, "%.20s", g.name);
    ListPrint(kPane, 180, y, "%.20s", gPlaneType[g.planeType].name);
    ListPrint(kPane, 320, y, "%s", role);
    ListPrint(kPane, 395, y, "%d", PlanesByStatus(g, PLANE_ASSIGNED) + PlanesByStatus(g, PLANE_READY));
    ListPrint(kPane, 438, y, "%d", int32_t(g.experience));
    ListPrint(kPane, 470, y, "%d", int32_t(g.morale));
    ListPrint(kPane, 515, y, "%d", c.distance);
    ListPrint(kPane, 560, y, "%.20s", gLocation[g.base].name);
    if (s.kind == 0) {
        ListPrint(kPane, 685, y, "%d", int32_t(g.raidDelay[slot]));
        // The stored altitude is relative, so the raid's own is added for display: an offset of
        // 2000 on a raid at 15000 prints 17000.
        ListPrint(kPane, 730, y, "%d", int32_t(g.raidAltitude[slot]) + int32_t(r.altitude));
    } else if (s.kind == CLASS_LEVEL_BOMBER && gGameSelect == 1) {
        const int32_t d = g.navDevice;
        ListPrint(kPane, 715, y, "%.20s", (d == 55 || d == 56 || d == 60) ? gDevice[d].name : " ");
    }
}

void AddEscortControls() {
    const AssignState& s = *gAssign;
    AddStripButton(kHighId, 296, 0, 101050, "High Escort", 0, nullptr, "change to high escort");
    AddStripButton(kCloseId, 296, 16, 101051, "Close Escort", 0, nullptr, "change to close escort");
    SetButtonState(s.settings.high ? kHighId : kCloseId, CTRL_STATE_SELECTED, false, 0);
    PrintAt(464, 1, "Delay: %d", s.settings.delay);
    struct Stepper {
        int32_t id, x, y, art;
        const char* help;
    };
    static constexpr Stepper kSteppers[] = {
        {23, 464, 16, 101210, "subtract 10 minutes from take-off delay"},
        {22, 484, 16, 101205, "subtract 1 minute from take-off delay"},
        {20, 544, 16, 101215, "add 1 minute to take-off delay"},
        {21, 564, 16, 101220, "add 10 minutes to take-off delay"},
        {46, 464, 48, 101210, "subtract 1000 feet from altitude"},
        {45, 484, 48, 101205, "subtract 100 feet from altitude"},
        {40, 544, 48, 101215, "add 100 feet to altitude"},
        {41, 564, 48, 101220, "add 1000 feet to altitude"},
    };
    for (const Stepper& st : kSteppers) {
        // The steppers in the row at y 48 change the altitude, which only a high escort uses, so
        // they are left out for close escort.
        if (st.y == 48 && !s.settings.high) continue;
        AddButton(st.id, st.x, st.y, st.art);
        SetHelpText(st.id, "%s", st.help);
    }
    if (s.settings.high) PrintAt(464, 33, "Altitude Above: %d", s.settings.altitudeAbove);
}

void Build() {
    AssignState& s = *gAssign;
    BeginListScreenBuild(s.frame);
    DrawMissionPath(s.raid, s.selected);
    DrawMap(gCurrentSide, 1, 0);
    constexpr int32_t y = 529;
    PrintAt(50, y, "ASSIGN GROUPS TO MISSION %d", int32_t(s.raid));
    PrintAt(250 + 80, y, "(F:%d B:%d)", CountRaidTypePlanes(s.raid, 0), CountRaidTypePlanes(s.raid, 1));
    int32_t count = 0;
    const SortColumn* columns = Columns(&count);
    AddSortHeaders(columns, count, y + 16);
    if (s.kind == 0) AddEscortControls();
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Done", 0, nullptr, "moves at this location are done");
    FillSortedPane(kPane, {0, 560, 862, 750}, int32_t(s.rows.size()), AddRow, kRowStep, s.sort, columns,
                   count);
    SetFontColor(&gFontNormal, 4);
    RefreshScreen();
}

} // namespace

// Runs until Done is chosen or gScreenExit becomes 1. Changes to groups are made at once on each
// click, so leaving the screen neither confirms nor undoes anything.
void AssignGroupsToMission(int16_t raid, int32_t k) {
    if (raid < 1 || !IsRaidIndex(raid)) return;
    PushDStack("in AssignGroupsToMission");
    AssignState state;
    // The previous pointer is put back on the way out, so a screen opened from within another does
    // not leave it pointing at a dead stack object.
    AssignState* const outer = gAssign;
    gAssign = &state;
    gPanelSize = 1;
    gPlannedRaid = raid;
    state.raid = raid;
    state.kind = k;
    state.length = RaidRouteLength(raid);
    // Gathered only here, so a unit keeps its row after joining or leaving and the row ids stay
    // valid through every rebuild.
    state.rows = GatherEscortCandidates(raid, k);
    state.frame.side = gCurrentSide;
    state.frame.panelSize = 1;
    state.frame.tabButtons = false;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        if (id == -1) {
            // With no control chosen, holding the right button can drag a waypoint, but only in
            // the escort list and once an escort has been selected by joining.
            if (k == 0 && state.selected >= 1 && gRightHeld && DragMissionWaypoint(raid, state.selected))
                DrawMap(gCurrentSide, 1, 0);
            continue;
        }
        if (id == ID_ESCAPE) break;
        int32_t count = 0;
        const SortColumn* columns = Columns(&count);
        if (id >= kRowId && id < kRowId + int32_t(state.rows.size())) {
            const int16_t g = state.rows[size_t(id - kRowId)].group;
            const bool joined = ChooseEscortRow(raid, k, g, state.settings);
            // A unit that has just joined as an escort becomes the one passed to DrawMissionPath.
            // A unit that leaves, or an added bomber, clears the selection, while a click on the
            // lead leaves it as it was.
            if (gRaid[raid].leadGroup != g) state.selected = joined && k == 0 ? g : 0;
        } else if (!StepEscortSettings(state.settings, id)) {
            PickSortColumn(state.sort, columns, count, id);
        }
    }
    CloseListPanes();
    gAssign = outer;
    PopDStack();
}
