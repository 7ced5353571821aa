#include "game/data/groups.h"

#include <cstring>
#include <ranges>

#include "game/data/data_set.h"
#include "game/data/locations.h"
#include "game/data/owner_lists.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/economy/pilots_morale.h"

Group gGroup[kGroupSlots];
Ace gAce[kAceSlots];

const char* const kUnitKindNames[9] = {"gruppe",   "staffel", "schwarm", "wing",      "group",
                                       "squadron", "flight",  "section", "detachment"};

const char* const kNationalityNames[kNationalityCount] = {
    "German", "Italian",    "Rumanian",   "Hungarian", "Co Axis",    "British",     "Canadian",
    "Polish", "Czech",      "French",     "American",  "Australian", "New Zealand", "Dutch",
    "Norway", "So.African", "Brazillian", "USSR",      "Italian",
};

namespace {

// Fuel endurance of a plane with its drop tanks.
int32_t PlaneEndurance(const Plane& p, int32_t type) {
    int32_t e = IsPlaneTypeIndex(type) ? gPlaneType[type].fuel : 0;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = p.devices[s];
        if (IsDeviceIndex(d) && gDevice[d].kind == DEV_DROP_TANK)
            e += p.deviceCounts[s] * gDevice[d].effectiveness;
    }
    return e;
}

void ClearTally(Group& g) {
    for (uint8_t& c : g.planesByStatus)
        c = 0;
    g.planeCount = 0;
    g.range = 0;
}

// Units from 1 only: unit 0 holds the blank slots, which are scanned.
ScopedOwnerLists<uint32_t, kGroupSlots> gGroupPlaneLists;

const std::vector<uint32_t>* GroupPlaneList(int32_t group) {
    if (!gGroupPlaneLists.InScope() || gPlane == nullptr || group < 1 || group >= kGroupSlots) return nullptr;
    return &gGroupPlaneLists.List(group, [](auto add) {
        const uint32_t top = PlaneTableTop();
        const int16_t* unit = LivePlaneKeys().group;
        for (uint32_t i = 0; i < top; ++i)
            if (unit[i] >= 1) add(unit[i], i);
    });
}

// Counts one plane of its unit, mending its pilot links on the way.
void CountUnitPlane(int32_t i) {
    Plane& plane = gPlane[i];
    Group& g = gGroup[plane.group];
    if (plane.status == PLANE_FREE) {
        // A freed slot no longer belongs to the unit and is not one of its planes.
        plane.group = -1;
        return;
    }
    const int32_t endurance = PlaneEndurance(plane, g.planeType);
    if (g.range == 0 || endurance < g.range) g.range = static_cast<uint16_t>(endurance);

    if (plane.pilot < 0 || plane.pilot >= kPilotSlots || gPilot == nullptr) {
        plane.pilot = -1;
        if (plane.status > PLANE_MAINTENANCE) plane.status = PLANE_RESERVE;
        if (plane.status == PLANE_REPAIRING && plane.timer == 0) plane.status = PLANE_RESERVE;
    } else {
        Pilot& pilot = gPilot[plane.pilot];
        const bool backLink = pilot.plane == i;
        if (plane.status <= PLANE_MAINTENANCE) {
            ValidatePilot(plane.pilot);
            if (backLink) pilot.plane = -1;
            plane.pilot = -1;
        } else if (!backLink || pilot.status != PILOT_ACTIVE) {
            // Only this plane's own link is cut; a pilot who flies another plane keeps it.
            if (backLink) pilot.plane = -1;
            plane.pilot = -1;
            plane.status = PLANE_RESERVE;
        }
    }
    ++g.planeCount;
    if (uint8_t* tally = PlanesByStatusRef(g, plane.status)) ++*tally;
}

} // namespace

GroupPlaneScope::GroupPlaneScope() {
    gGroupPlaneLists.Open();
}

GroupPlaneScope::~GroupPlaneScope() {
    gGroupPlaneLists.Close();
}

void NotePlaneGroup(int32_t plane) {
    if (plane < 0 || plane >= kPlaneSlots || gPlane == nullptr) return;
    const int32_t g = gPlane[plane].group;
    if (g >= 1) gGroupPlaneLists.Note(g, static_cast<uint32_t>(plane));
}

int16_t AllocGroup() {
    for (int32_t i = kFirstDetachmentGroup; i < kGroupSlots; ++i) {
        if (gGroup[i].planeType < 1) {
            std::memset(&gGroup[i], 0, sizeof(Group));
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

void TallyGroupPlanes(int32_t group) {
    if (group != -1 && !IsGroupIndex(group)) return;
    if (group == -1) {
        for (Group& g : gGroup)
            ClearTally(g);
    } else {
        ClearTally(gGroup[group]);
    }
    if (gPlane == nullptr) return;
    // A blank slot belongs to unit 0 or to none, so one unit's planes all lie below the top. The tally of
    // every unit marks the blank slots as of none, so past those already marked it has nothing to do.
    const int32_t end = static_cast<int32_t>(group >= 1 ? PlaneTableTop() : PlaneBlanksMarkedFrom());
    if (const std::vector<uint32_t>* list = GroupPlaneList(group)) {
        for (const uint32_t i : *list) {
            if (i >= static_cast<uint32_t>(end)) break;
            if (gPlane[i].group == group) CountUnitPlane(static_cast<int32_t>(i));
        }
        return;
    }
    const int16_t* unit = LivePlaneKeys().group;
    for (int32_t i = 0; i < end; ++i) {
        if (unit[i] < 0 || (group != -1 && unit[i] != group) || !IsGroupIndex(unit[i])) continue;
        CountUnitPlane(i);
    }
    if (group == -1) NotePlaneBlanksMarked(PlaneTableTop());
}

int16_t GetGroupHQ(int32_t group) {
    if (!IsGroupIndex(group)) return -1;
    const Group& g = gGroup[group];
    if (g.planeType < 1 || g.side == 0 || !IsLocationIndex(g.base)) return -1;
    int32_t at = gLocation[g.base].parent;
    for (int32_t k = 0; k < 3; ++k) {
        if (!IsLocationIndex(at)) return -1;
        const Location& l = gLocation[at];
        if (k == 2 || (l.type == LOC_HQ && l.parent == at)) return static_cast<int16_t>(at);
        at = l.parent;
    }
    return -1;
}

int16_t GetGroupRole(int32_t group) {
    if (!IsGroupIndex(group)) return -1;
    const Group& g = gGroup[group];
    const int32_t cls = IsPlaneTypeIndex(g.planeType) ? gPlaneType[g.planeType].planeClass : 0;
    if (g.kind == UNIT_GROUP) return cls == CLASS_FIGHTER ? 3 : 4;
    if (g.kind == UNIT_SQUADRON) {
        const bool special =
            cls == CLASS_RECON || cls == CLASS_NIGHT_FIGHTER || cls == CLASS_ELECTRONIC_WARFARE;
        return gDataSet43 == 1 && !special ? 5 : 6;
    }
    return static_cast<int16_t>(g.kind);
}

namespace {

// The average over the unit's active pilots among the ascending pilot
// indexes given (the whole table, or the unit's list, which may still hold
// pilots that have left it).
template <typename Indexes, typename Value>
int16_t AverageOverActivePilots(int32_t group, const Indexes& indexes, Value value) {
    if (!IsGroupIndex(group) || gPilot == nullptr) return 0;
    int32_t sum = 0, n = 0;
    const uint32_t count = gPilotCount <= static_cast<uint32_t>(kPilotSlots) ? gPilotCount : kPilotSlots;
    for (const uint32_t i : indexes) {
        if (i >= count) break;
        const Pilot& p = gPilot[i];
        if (p.group != group || p.status != PILOT_ACTIVE || p.unavailable != 0) continue;
        sum += value(static_cast<int32_t>(i));
        ++n;
    }
    return n == 0 ? static_cast<int16_t>(0) : static_cast<int16_t>(sum / n);
}

auto AllPilots() {
    return std::views::iota(0u, static_cast<uint32_t>(kPilotSlots));
}

int32_t Fatigue(int32_t p) {
    return gPilot[p].fatigue;
}

int32_t Skill(int32_t p) {
    return GetPilotSkill(p);
}

} // namespace

int16_t GetGroupFatigue(int32_t group) {
    return AverageOverActivePilots(group, AllPilots(), Fatigue);
}

int16_t GetGroupSkill(int32_t group) {
    return AverageOverActivePilots(group, AllPilots(), Skill);
}

int16_t GetListedGroupFatigue(int32_t group) {
    return AverageOverActivePilots(group, PilotsOfGroup(group), Fatigue);
}

int16_t GetListedGroupSkill(int32_t group) {
    return AverageOverActivePilots(group, PilotsOfGroup(group), Skill);
}

void LowerGroupMorale(int32_t group, int32_t n) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    const int32_t m = g.morale - n;
    g.morale = static_cast<uint8_t>(m < 10 ? 10 : m > 255 ? 255 : m);
}

void RaiseGroupMorale(int32_t group, int32_t n) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    const int32_t m = g.morale + n;
    g.morale = static_cast<uint8_t>(m > 99 ? 99 : m < 0 ? 0 : m);
}

void LowerRaidMorale(int32_t raid, int32_t n) {
    for (int32_t f = 1; f < kFlightSlots; ++f) {
        const Flight& fl = gFlight[f];
        if (fl.planeCount > 0 && fl.planeType >= 1 && fl.raid == raid) LowerGroupMorale(fl.group, n);
    }
}
