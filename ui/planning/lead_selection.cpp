/*
 * Builds, shows and applies the list of groups that may lead a planned raid. PickLeadGroup sets
 * the shared filter flag gFighterAttack, gathers the candidates and runs the screen loop. A click
 * on a row goes to ChooseLeadRow, which links or unlinks group and raid. Gathering passes each
 * group through availability, exclusion, reach and second-raid tests, then sorts the survivors by
 * distance. The drawing callbacks take no context, so they read the open screen through gLead,
 * which must be set before the loop starts.
 */
#include "ui/planning/lead_selection.h"

#include <algorithm>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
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
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "game/ai/reference_data.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

uint8_t gFighterAttack = 0;

namespace {

constexpr int32_t kNightHq = 2503, kSweepHq = 2537, kSpecialHq = 2514, kOtherNightHq = 2520;
constexpr uint16_t kDetachment = 8;
// Row ids run upward from kRowId, so a click's id minus 100 is its index in the candidate list.
// The toggle (39) and the column headers (50 to 58) must stay below 100.
constexpr int32_t kPane = 0, kRowId = 100, kRowArt = 101100, kRowStep = 14;
constexpr int32_t kFighterAttackId = 39;
constexpr int32_t kFarthest = 5000;

bool Night(const Raid& r) {
    return r.night == 1;
}

int32_t BaseCommandOf(const Group& g) {
    return IsLocationIndex(g.base) ? GetLocationCommand(gLocation[g.base].parent) : -1;
}

int32_t BaseParent(const Group& g) {
    return IsLocationIndex(g.base) ? gLocation[g.base].parent : -1;
}

// Both -1, which ChooseLeadRow writes on release, and 0 count as no lead.
bool HasLead(const Raid& r) {
    return r.leadGroup >= 1 && IsGroupIndex(r.leadGroup);
}

int32_t TypeClass(int32_t type) {
    return IsPlaneTypeIndex(type) ? int32_t(gPlaneType[type].planeClass) : -1;
}

// The caller must have checked g.planeType, since it indexes gPlaneType here. A level bomber with
// repairMinutes up to 150 passes even with no plane ready.
bool Available(const Group& g, int32_t cls, const Raid& r, int16_t group, int16_t raid) {
    const int32_t ready = PlanesByStatus(g, PLANE_READY);
    const PlaneType& pt = gPlaneType[g.planeType];
    if (ready > 0 && g.raid[0] < 1) return true;
    if (ready > 0 && (cls == CLASS_RECON || cls == CLASS_ELECTRONIC_WARFARE || cls == CLASS_NIGHT_FIGHTER))
        return true;
    if (ready > 0 && cls == CLASS_FIGHTER_BOMBER && Night(r)) return true;
    if (cls == CLASS_LEVEL_BOMBER && pt.repairMinutes <= 150) return true;
    // The raid's present lead passes whatever its planes are doing, which keeps its row from being
    // dropped here; that row is how the player releases it.
    return gRaid[raid].leadGroup == group;
}

// A fighter's reach from its radius figure; a figure below 5 reaches nowhere.
int32_t FighterRange(const Group& g) {
    // With a range figure of 65 and a cruise speed of 200, the radius is 60, 60 * 200 / 60 gives
    // 200, and the 0.9 factor leaves 180.
    const int32_t radius = std::max(int32_t(g.range) - 5, 0);
    return int32_t(radius * gPlaneType[g.planeType].cruiseSpeed / 60 * 0.9);
}

// True makes the caller set the group's range to 0. The group then fails the route test, unless
// its distance and the route length are both zero.
bool Excluded(const Group& g, int32_t cls, int32_t command, int32_t k, const Raid& r) {
    const int32_t hq = gCurrentHQ >= 1 ? gCurrentHQ : 0;
    const bool specialLead = HasLead(r) && gGroup[r.leadGroup].hq == kSpecialHq;
    // With no headquarters selected, every command is eligible. A lead already taken from
    // kSpecialHq also lifts the limit to the current headquarters.
    if (hq >= 1 && command != hq && !specialLead) return true;
    if (hq == kSpecialHq && g.hq != kSpecialHq) return true;
    // In the recon and bomber lists, a command's mandatory target type binds its groups, except
    // those of kind kDetachment.
    if ((k == 1 || k == 2) && g.kind != kDetachment && IsLocationIndex(command) &&
        !IsTargetOfType(r.primaryTarget, gLocation[command].mandatoryTargetType))
        return true;
    if (k == 2 && gFighterAttack && cls != CLASS_FIGHTER && cls != CLASS_FIGHTER_BOMBER) return true;
    if (k == 0) {
        if (!Night(r) && cls == CLASS_NIGHT_FIGHTER) return true;
        // At night the fighter list keeps night fighters and electronic warfare groups, plus
        // fighter-bombers whose base belongs to kNightHq.
        if (Night(r) && cls != CLASS_NIGHT_FIGHTER && cls != CLASS_ELECTRONIC_WARFARE &&
            !(command == kNightHq && cls == CLASS_FIGHTER_BOMBER))
            return true;
    }
    if (k == 2) {
        if (Night(r) && (cls == CLASS_DIVE_BOMBER || cls == CLASS_FIGHTER_BOMBER)) return true;
        // With this data set, groups of the two night commands can lead only night raids from the
        // bomber list, and the other commands only day raids.
        if (gDataSet43 == 1) {
            const bool nightCommand = command == kNightHq || command == kOtherNightHq;
            if (nightCommand != Night(r)) return true;
        }
    }
    return false;
}

// Decides whether a group already booked in its first slot may also take this raid. A group with
// no first raid, or already on this raid in either slot, passes at once.
bool SecondRaidAllowed(const Group& g, int32_t cls, int16_t raid) {
    const int32_t q = g.raid[0];
    if (q < 1 || q == raid || g.raid[1] == raid || !IsRaidIndex(q)) return true;
    const int32_t h = gRaid[raid].startHour, qh = gRaid[q].startHour;
    const int32_t ready = PlanesByStatus(g, PLANE_READY);
    const bool secondFree = g.raid[1] < 1;
    switch (cls) {
    case CLASS_FIGHTER:
        // The gap must exceed six hours: with the first raid at 8, a start at 14 fails and 15
        // passes. The level bomber test below accepts 14, but going earlier both need a start
        // before 2.
        return secondFree && (h > qh + 6 || h < qh - 6);
    case CLASS_NIGHT_FIGHTER:
    case CLASS_ELECTRONIC_WARFARE:
    case CLASS_RECON:
        return ready > 0;
    case CLASS_FIGHTER_BOMBER:
        return ready > 0 && Night(gRaid[raid]);
    case CLASS_LEVEL_BOMBER:
        return gPlaneType[g.planeType].repairMinutes <= 150 && secondFree && (h >= qh + 6 || h < qh - 6);
    default:
        return false;
    }
}

} // namespace

int32_t LeadListKind(int32_t cls) {
    switch (cls) {
    case CLASS_FIGHTER_BOMBER:
    case CLASS_DIVE_BOMBER:
    case CLASS_LEVEL_BOMBER:
        return 2;
    case CLASS_RECON:
        return 1;
    default:
        return 0;
    }
}

// The night roles override the list kind: a fighter-bomber picked from the bomber list gets 9 at
// night and 1 by day. An invalid raid index is treated as day.
uint8_t LeadRole(int16_t r, int32_t k, int32_t cls) {
    if (IsRaidIndex(r) && Night(gRaid[r])) {
        if (cls == CLASS_LEVEL_BOMBER) return 3;
        if (cls == CLASS_NIGHT_FIGHTER || cls == CLASS_FIGHTER_BOMBER || cls == CLASS_ELECTRONIC_WARFARE)
            return 9;
    }
    return k == 0 ? 8 : k == 1 ? 4 : 1;
}

std::vector<LeadCandidate> GatherLeadCandidates(int16_t raid, int32_t k) {
    std::vector<LeadCandidate> out;
    if (raid < 1 || !IsRaidIndex(raid)) return out;
    const Raid& r = gRaid[raid];
    const uint32_t length = uint32_t(RaidRouteLength(raid));
    const bool lead = HasLead(r);
    const Group* p = lead ? &gGroup[r.leadGroup] : nullptr;
    for (int16_t i = 0; i < kGroupSlots; i++) {
        const Group& g = gGroup[i];
        const int32_t type = g.planeType;
        if (gGameSelect == 0 && type >= 210 && type <= 219 && k == 0) continue;
        // These checks come before the lookups below because planeType and base are used as
        // indexes into gPlaneType and gLocation.
        if (type <= 0 || !IsPlaneTypeIndex(type) || g.side != 0 || !IsLocationIndex(g.base)) continue;
        if (!HasArrived(g)) continue;
        const int32_t cls = EffectiveGroupClass(g);
        const Location& base = gLocation[g.base];
        if (cls < 0 || cls >= 8 || gPlaneType[type].speed <= 0 || !InMapBounds(base.x, base.y)) continue;
        // Once a lead is set, the list narrows to groups of the same service whose bases share its
        // parent. For a lead from kSpecialHq, groups of the same plane class also qualify.
        if (p) {
            const bool sameWing = IsPlaneTypeIndex(p->planeType) &&
                                  gPlaneType[type].service == gPlaneType[p->planeType].service &&
                                  BaseParent(g) == BaseParent(*p);
            if (!sameWing && !(p->hq == kSpecialHq && cls == TypeClass(p->planeType))) continue;
        }
        if (!Available(g, cls, r, i, raid)) continue;
        const int32_t command = BaseCommandOf(g);
        int32_t range = cls == CLASS_FIGHTER ? FighterRange(g) : GetCombatRange(type, r.altitude);
        if (Excluded(g, cls, command, k, r)) range = 0;
        // The fighter attack clause ignores k, so it brings fighters and fighter-bombers into
        // whichever list is open. Fighters under kSweepHq get in only through the first clause.
        const bool kindFits =
            (LeadListKind(cls) == k && range > 0) || (Night(r) && cls == CLASS_FIGHTER_BOMBER && k == 0) ||
            (gFighterAttack &&
             (cls == CLASS_FIGHTER_BOMBER || (cls == CLASS_FIGHTER && command != kSweepHq)));
        if (!kindFits) continue;
        const int32_t d = MapDistance(r.formUpX, r.formUpY, base.x, base.y);
        // The reach must cover the route plus three times the distance from base to form-up point.
        // A base 40 away with a route of 150 needs 3 * 40 + 150 = 270, so 269 is rejected.
        if (uint32_t(range) < 3u * uint32_t(d) + length) continue;
        if (!SecondRaidAllowed(g, cls, raid)) continue;
        if (d >= kFarthest) continue;
        out.push_back({i, d, range});
    }
    // The stable sort keeps groups at equal distance in slot order.
    std::stable_sort(out.begin(), out.end(),
                     [](const LeadCandidate& a, const LeadCandidate& b) { return a.distance < b.distance; });
    return out;
}

void ChooseLeadRow(int16_t raid, int32_t k, int16_t group) {
    if (raid < 1 || !IsRaidIndex(raid) || !IsGroupIndex(group)) return;
    Raid& r = gRaid[raid];
    Group& g = gGroup[group];
    // A group whose first slot holds another raid uses its second slot. If raid[0] is 12, choosing
    // raid 30 uses slot 1; if raid[0] is empty or already 30, it uses slot 0. Release finds the
    // slot by the same test.
    const int32_t slot = g.raid[0] >= 1 && g.raid[0] != raid ? 1 : 0;
    if (HasLead(r)) {
        if (r.leadGroup != group) return;
        r.leadGroup = -1;
        RemoveGroupFromRaid(group, raid);
        g.raid[slot] = -1;
        g.raidRole[slot] = 0;
        return;
    }
    g.raid[slot] = raid;
    g.raidRole[slot] = LeadRole(raid, k, EffectiveGroupClass(g));
    r.leadGroup = group;
    AssignGroupToRaid(group, raid);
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
    {57, "HQ", 710, SORT_TEXT},
    {58, "nav radar", 295, SORT_TEXT},
};
// An index into kColumns, not a control id: entry 5 is the header with id 55.
constexpr int32_t kRangeColumn = 5;

struct LeadState {
    MapFrame frame;
    SortState sort{kRangeColumn, 0};
    int16_t raid = 0;
    int32_t kind = 0;
    int32_t length = 0;
    std::vector<LeadCandidate> rows;
};
// Points at the LeadState on PickLeadGroup's stack, so it is valid only while that screen is open.
LeadState* gLead = nullptr;

const char* NavName(const Group& g) {
    const int32_t d = g.navDevice;
    if ((d == 55 || d == 56 || (d == 60 && gGameSelect == 1)) && IsDeviceIndex(d)) return gDevice[d].name;
    return " ";
}

void AddRow(int32_t n, int32_t y) {
    const LeadState& s = *gLead;
    const LeadCandidate& c = s.rows[size_t(n)];
    const Group& g = gGroup[c.group];
    const Raid& r = gRaid[s.raid];
    const int32_t id = kRowId + n;
    const bool lead = r.leadGroup == c.group;
    // Colour 7 marks the present lead, 3 a group already on some raid, and 4 a free group.
    SetFontColor(&gFontNormal, lead ? 7 : (g.raid[0] >= 1 || g.raid[1] >= 1) ? 3 : 4);
    ListButton(kPane, id, 30, y, kRowArt);
    if (lead) {
        char text[kFormatLimit];
        FormatBombLoad(c.group, c.distance + s.length, r.altitude, text);
        SetHelpText(id, "%s", text);
        SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
    } else {
        SetHelpText(id, "Pick %s", g.name);
    }
    ListPrint(kPane, 50, y, "%.20s", g.name);
    ListPrint(kPane, 180, y, "%.20s", gPlaneType[g.planeType].name);
    ListPrint(kPane, 295, y, "%.20s", NavName(g));
    const int32_t ready = PlanesByStatus(g, PLANE_READY);
    // Recon lists and raid kind 5 count ready planes only; the others add assigned planes, so 12
    // ready and 4 assigned show as 16.
    const bool readyOnly = s.kind == 1 || gRaidKind == 5;
    ListPrint(kPane, 395, y, "%d", readyOnly ? ready : ready + PlanesByStatus(g, PLANE_ASSIGNED));
    ListPrint(kPane, 438, y, "%d", int32_t(g.experience));
    ListPrint(kPane, 470, y, "%d", int32_t(g.morale));
    // The column headed "range" shows the distance from base to form-up point, not the group's
    // reach.
    ListPrint(kPane, 515, y, "%d", c.distance);
    const Location& base = gLocation[g.base];
    ListPrint(kPane, 560, y, "%.20s", base.name);
    if (IsLocationIndex(base.parent)) ListPrint(kPane, 710, y, "%.20s", gLocation[base.parent].name);
}

void Build() {
    LeadState& s = *gLead;
    BeginListScreenBuild(s.frame);
    constexpr int32_t y = 529;
    PrintAtLiteral(20, y, "PICK LEAD GROUP");
    PrintAt(200, y, "(F:%d B:%d)", CountRaidTypePlanes(s.raid, 0), CountRaidTypePlanes(s.raid, 1));
    if (gRaidKind == 1) {
        char label[32];
        Sprintf(label, "Fighter Attack: %s", kOffOnWords[gFighterAttack ? 1 : 0]);
        AddStripButton(
            StripSlot{kFighterAttackId, 0, 0, 101050, label, 0, "toggle fighter attack on/off", nullptr, nullptr,
                      gFighterAttack != 0});
    }
    // The nav radar header is the last entry in kColumns, so a count of 8 leaves it out. It
    // appears only for the bomber list in game 1.
    const int32_t columns = s.kind == 2 && gGameSelect == 1 ? 9 : 8;
    AddSortHeaders(kColumns, columns, y + 15);
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Done", 0, nullptr, "continue planning mission");
    FillSortedPane(kPane, {0, 560, 862, 750}, int32_t(s.rows.size()), AddRow, kRowStep, s.sort, kColumns,
                   columns);
    // The rows change the font colour as they draw, so it is set back to 4 here.
    SetFontColor(&gFontNormal, 4);
    RefreshScreen();
}

} // namespace

void PickLeadGroup(int16_t raid, int32_t k) {
    if (raid < 1 || !IsRaidIndex(raid)) return;
    PushDStack("PickLeadGroup");
    LeadState state;
    // The previous pointer is kept and put back on exit, so an enclosing screen's state survives.
    LeadState* const outer = gLead;
    gLead = &state;
    const Raid& r = gRaid[raid];
    // The flag must be settled before the candidates are gathered, because the filters read it.
    // With a lead set, it follows that lead's class and the raid's kind; otherwise it is on only
    // for the fighter list.
    if (HasLead(r)) {
        const Group& p = gGroup[r.leadGroup];
        gFighterAttack = TypeClass(p.planeType) == CLASS_FIGHTER && r.raidKind == 1 ? 1 : 0;
        gRaidKind = r.raidKind;
    } else {
        gFighterAttack = k == 0 ? 1 : 0;
    }
    gPanelSize = 1;
    gPlannedRaid = raid;
    state.raid = raid;
    state.kind = k;
    state.length = RaidRouteLength(raid);
    state.rows = GatherLeadCandidates(raid, k);
    state.frame.side = gCurrentSide;
    state.frame.panelSize = 1;
    state.frame.tabButtons = false;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        if (id == -1) continue;
        if (id == ID_ESCAPE) break;
        if (id >= kRowId && id < kRowId + int32_t(state.rows.size())) {
            // The rows are not gathered again after a choice, so the list keeps its other groups,
            // and clicking them does nothing until the lead is released.
            ChooseLeadRow(raid, k, state.rows[size_t(id - kRowId)].group);
        } else if (id == kFighterAttackId) {
            gFighterAttack = gFighterAttack ? 0 : 1;
            // Eligibility depends on the flag, so the toggle needs a fresh list.
            state.rows = GatherLeadCandidates(raid, k);
        } else {
            PickSortColumn(state.sort, kColumns, 9, id);
        }
    }
    CloseListPanes();
    gLead = outer;
    PopDStack();
}
