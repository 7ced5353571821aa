#include "game/data/groups.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>

#include "game/setup/data_set.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/economy/pilots_morale.h"

Group gGroup[kGroupSlots];
Ace gAce[kAceSlots];
uint32_t gGroupPlaneIndex[2000][kGroupPlaneIndexSize];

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

// Whether no drop tank takes fuel away: then no plane's endurance is below its type's fuel.
bool DropTanksOnlyAdd() {
    for (const Device& d : gDevice)
        if (d.kind == DEV_DROP_TANK && d.effectiveness < 0) return false;
    return true;
}

// Counts one plane of its unit, mending its pilot links on the way. Inlined into the tallies' loops,
// which call it for every plane of the table.
[[gnu::always_inline]] inline void CountUnitPlane(int32_t i, bool tanksOnlyAdd) {
    Plane& plane = gPlane[i];
    Group& g = gGroup[plane.group];
    if (plane.status == PLANE_FREE) {
        // A freed slot no longer belongs to the unit and is not one of its planes.
        plane.group = -1;
        return;
    }
    // A unit's range is its shortest endurance: a plane whose type's fuel reaches it cannot lower it.
    const int32_t fuel = IsPlaneTypeIndex(g.planeType) ? gPlaneType[g.planeType].fuel : 0;
    if (!tanksOnlyAdd || g.range == 0 || fuel < g.range) {
        const int32_t endurance = PlaneEndurance(plane, g.planeType);
        if (g.range == 0 || endurance < g.range) g.range = static_cast<uint16_t>(endurance);
    }

    if (plane.pilot < 0 || plane.pilot >= kPilotSlots || gPilot == nullptr) {
        // Most planes have no pilot: writing the -1 they hold would only note the write.
        if (plane.pilot != -1) plane.pilot = -1;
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
    // The recount marked its units' tallies written when it cleared them.
    if (const int32_t slot = PlanesByStatusSlot(plane.status); slot >= 0) ++g.planesByStatus[slot];
}

// Counts the plane in its unit's running tallies (a unit of 1..1999).
void TallyPlaneOf(int32_t group, int32_t status, uint32_t plane) {
    Group& g = gGroup[group];
    const uint8_t count = static_cast<uint8_t>(g.planeCount + 1);
    const int32_t slot = PlanesByStatusSlot(status);
    g.planeCount = count;
    // A count that wrapped past 255 has no list position: it would land in the row before.
    if (count != 0 && count < kGroupPlaneIndexSize) gGroupPlaneIndex[group][count - 1] = plane;
    if (slot >= 0) {
        const uint8_t tally = g.planesByStatus[slot];
        if (tally != 255) g.planesByStatus[slot] = static_cast<uint8_t>(tally + 1);
    }
}

bool TalliedGroup(int32_t group) {
    return group >= 1 && group < kGroupSlots;
}

// The state of the lazy walk. A unit's cursor is the slot below which its planes are counted.
struct UnitTallyWalk {
    bool active = false;
    uint32_t bound = 0;
    uint32_t at = 0;
    // Every unit is counted to here (a catch-up of all of them).
    uint32_t allAt = 0;
    uint32_t cursor[kGroupSlots];
    // A unit's tallies are zeroed when first counted or read in the walk (all of them at the first
    // catch-up of all), unless its kept counts already are those of the walk's position.
    uint64_t started[kUnitSetWords];
    bool allStarted = false;
    // Recounted by TallyGroupPlanes in this walk, or a plane it held at a passed slot changed.
    bool recounted[kGroupSlots];
    bool passedChanged[kGroupSlots];
    // The counts of the last walk's end, of a unit with no recount in that walk, and whether a plane
    // of the unit changed its unit or status since.
    bool kept[kGroupSlots];
    bool changed[kGroupSlots];
    uint8_t keptByStatus[kGroupSlots][sizeof(Group::planesByStatus)];
    uint8_t keptCount[kGroupSlots];
    // One past the unit's last plane below the kept bound: from there on the walk counts none of it.
    // The units with none are in keptNone.
    uint32_t keptEnd[kGroupSlots];
    uint64_t keptNone[kUnitSetWords];
    uint32_t keptBound = 0;
    // The units that hold their kept counts, unchanged since: the end of a walk visits only the
    // others, whose tallies may differ from the kept counts or that have none kept.
    uint64_t clean[kUnitSetWords];
    // Units with a plane in reserve at the end of the walk that last visited them.
    uint64_t reserve[kUnitSetWords];
};
UnitTallyWalk gWalk;

void MarkClean(int32_t group) {
    gWalk.clean[group / 64] |= uint64_t{1} << (group % 64);
}

void MarkDirty(int32_t group) {
    gWalk.clean[group / 64] &= ~(uint64_t{1} << (group % 64));
}

bool IsClean(int32_t group) {
    return (gWalk.clean[group / 64] >> (group % 64) & 1u) != 0;
}

bool IsStarted(int32_t group) {
    return (gWalk.started[group / 64] >> (group % 64) & 1u) != 0;
}

void MarkAllDirty() {
    std::memset(gWalk.clean, 0, sizeof gWalk.clean);
}

// The tallied units (1..1999) of a word of a unit set.
uint64_t TalliedUnitsOfWord(uint32_t w) {
    return LowBits(std::min<uint32_t>(kGroupSlots - w * 64, 64)) & (w == 0 ? ~uint64_t{1} : ~uint64_t{0});
}

void ZeroTally(Group& g) {
    std::memset(g.planesByStatus, 0, sizeof g.planesByStatus);
    g.planeCount = 0;
}

// A unit first met in the walk at the position: a clean unit none of whose planes lie past it already
// holds the eager count there; any other starts from nothing.
void StartUnit(int32_t group, uint32_t to) {
    gWalk.started[group / 64] |= uint64_t{1} << (group % 64);
    if (IsClean(group) && gWalk.keptEnd[group] <= to) {
        gWalk.cursor[group] = to;
        return;
    }
    ZeroTally(gGroup[group]);
    MarkDirty(group);
}

void CatchUp(int32_t group, uint32_t to) {
    if (!IsStarted(group)) StartUnit(group, to);
    uint32_t& cursor = gWalk.cursor[group];
    if (cursor >= to) return;
    const std::vector<uint32_t>& slots = PlaneSlotsOfGroup(group);
    const uint8_t* status = LivePlaneKeys().status;
    for (auto i = std::lower_bound(slots.begin(), slots.end(), cursor); i != slots.end() && *i < to; ++i)
        TallyPlaneOf(group, status[*i], *i);
    cursor = to;
}

// The end of the run of slots of one unit from the slot on, below the end; eight slots compared at once.
uint32_t EndOfUnitRun(const int16_t* unit, uint32_t from, uint32_t end) {
    const int16_t group = unit[from];
    const __m128i same = _mm_set1_epi16(group);
    uint32_t i = from + 1;
    for (; i + 8 <= end; i += 8) {
        const auto lanes = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(unit + i)), same)));
        if (lanes != 0xFFFF) return i + static_cast<uint32_t>(__builtin_ctz(~lanes)) / 2;
    }
    while (i < end && unit[i] == group)
        ++i;
    return i;
}

// Whether more than 255 of the unit's planes lie below the walk's bound.
bool WrapsBelowBound(int32_t group) {
    const std::vector<uint32_t>& slots = PlaneSlotsOfGroup(group);
    return slots.size() > 255 && slots[255] < gWalk.bound;
}

// The unit's counts at the walk's end, and whether they are kept for the next walk.
void FinishUnit(int32_t group) {
    Group& g = gGroup[group];
    // A recount, or a passed plane counted as it was, gives counts that differ from the table's.
    if (gWalk.recounted[group] || gWalk.passedChanged[group]) {
        CatchUp(group, gWalk.bound);
        gWalk.kept[group] = false;
        return;
    }
    // The same planes in the same statuses give the same counts, and the same rows, which only
    // the walk writes. But a count of more than 255 planes wraps: a catch-up in this walk wrote rows
    // of the planes before the wrap where the kept walk ended with those after it, so the walk counts
    // such a unit on to the end.
    if (gWalk.kept[group] && !gWalk.changed[group] && gWalk.cursor[group] != 0 && WrapsBelowBound(group)) {
        CatchUp(group, gWalk.bound);
    } else if (gWalk.kept[group] && !gWalk.changed[group]) {
        std::memcpy(g.planesByStatus, gWalk.keptByStatus[group], sizeof g.planesByStatus);
        g.planeCount = gWalk.keptCount[group];
    } else {
        CatchUp(group, gWalk.bound);
        std::memcpy(gWalk.keptByStatus[group], g.planesByStatus, sizeof g.planesByStatus);
        gWalk.keptCount[group] = g.planeCount;
        const std::vector<uint32_t>& slots = PlaneSlotsOfGroup(group);
        const auto end = std::lower_bound(slots.begin(), slots.end(), gWalk.bound);
        gWalk.keptEnd[group] = end == slots.begin() ? 0 : *(end - 1) + 1;
        const uint64_t bit = uint64_t{1} << (group % 64);
        uint64_t& none = gWalk.keptNone[group / 64];
        none = gWalk.keptEnd[group] == 0 ? none | bit : none & ~bit;
        gWalk.kept[group] = true;
        gWalk.changed[group] = false;
    }
    MarkClean(group);
}

} // namespace

void NoteGroupTallyWrite(const Group& g) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(&g) - reinterpret_cast<uintptr_t>(gGroup);
    if (at < sizeof gGroup) MarkDirty(static_cast<int32_t>(at / sizeof(Group)));
}

void NoteAllGroupTalliesWritten() {
    MarkAllDirty();
}

void StartUnitTallyWalk(uint32_t bound) {
    if (gPlane == nullptr) {
        for (Group& g : gGroup)
            ZeroTally(g);
        MarkAllDirty();
        return;
    }
    // Unit 0 holds no counted plane.
    ZeroTally(gGroup[0]);
    std::memset(gWalk.started, 0, sizeof gWalk.started);
    gWalk.allStarted = false;
    LivePlaneKeys();
    if (bound != gWalk.keptBound) ForgetUnitTallies();
    std::memset(gWalk.cursor, 0, sizeof gWalk.cursor);
    std::memset(gWalk.recounted, 0, sizeof gWalk.recounted);
    std::memset(gWalk.passedChanged, 0, sizeof gWalk.passedChanged);
    gWalk.bound = bound;
    gWalk.at = gWalk.allAt = 0;
    gWalk.active = true;
}

void MoveUnitTallyWalk(uint32_t slot) {
    gWalk.at = slot;
}

void CatchUpUnitTally(int32_t group) {
    if (gWalk.active && TalliedGroup(group)) CatchUp(group, gWalk.at);
}

void CatchUpAllUnitTallies() {
    if (!gWalk.active) return;
    if (!gWalk.allStarted) {
        // A clean unit with no planes at all needs nothing but the mark: no cursor reaches a plane of it.
        for (uint32_t w = 0; w < kUnitSetWords; ++w) {
            const uint64_t start = ~gWalk.started[w] & TalliedUnitsOfWord(w);
            gWalk.started[w] |= start;
            for (uint64_t left = start & ~(gWalk.clean[w] & gWalk.keptNone[w]); left != 0; left &= left - 1)
                StartUnit(static_cast<int32_t>(w * 64 + static_cast<uint32_t>(__builtin_ctzll(left))),
                          gWalk.at);
        }
        gWalk.allStarted = true;
    }
    // Every unit is counted to the last such catch-up, so the planes left to count lie past it: the
    // stretch is read once in the whole walk, a run of one unit's slots at a time. A unit is counted on
    // when its cursor lies below the run's end, as the first of its slots at or past the cursor asks.
    const int16_t* unit = LivePlaneKeys().group;
    for (uint32_t i = gWalk.allAt; i < gWalk.at;) {
        const int32_t group = unit[i];
        const uint32_t end = EndOfUnitRun(unit, i, gWalk.at);
        if (TalliedGroup(group) && gWalk.cursor[group] < end) CatchUp(group, gWalk.at);
        i = end;
    }
    gWalk.allAt = std::max(gWalk.allAt, gWalk.at);
}

void FinishUnitTallyWalk() {
    if (!gWalk.active) return;
    gWalk.at = gWalk.bound;
    for (uint32_t w = 0; w < kUnitSetWords; ++w)
        for (uint64_t left = ~gWalk.clean[w] & TalliedUnitsOfWord(w); left != 0; left &= left - 1) {
            const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(left));
            const int32_t group = static_cast<int32_t>(w * 64 + bit);
            FinishUnit(group);
            const uint64_t mask = uint64_t{1} << bit;
            gWalk.reserve[w] = PlanesByStatus(gGroup[group], PLANE_RESERVE) >= 1 ? gWalk.reserve[w] | mask
                                                                                 : gWalk.reserve[w] & ~mask;
        }
    gWalk.keptBound = gWalk.bound;
    gWalk.active = false;
}

const uint64_t* UnitsWithReservePlanes() {
    return gWalk.reserve;
}

void NoteUnitTallyWrite(uint32_t slot, int32_t oldGroup, int32_t newGroup) {
    for (const int32_t group : {oldGroup, newGroup}) {
        if (!TalliedGroup(group)) continue;
        gWalk.changed[group] = true;
        MarkDirty(group);
        if (!gWalk.active || slot >= gWalk.at) continue;
        // A passed plane counts as the walk passed it; the unit it joins had not counted it. Either
        // unit's counts now differ from the table's.
        gWalk.passedChanged[group] = true;
        if (gWalk.cursor[group] <= slot) CatchUp(group, gWalk.at);
    }
}

void ForgetUnitTallies() {
    std::memset(gWalk.kept, 0, sizeof gWalk.kept);
    MarkAllDirty();
}

// The checked build runs this at every tick: the recount keeps only the
// tallies it compares, so little is cleared each time.
int32_t FindUnitTallyMismatch() {
    if (gPlane == nullptr) return -1;
    struct Tally {
        uint32_t planes; // every plane counted, where planeCount wraps as the record's does
        uint8_t planeCount;
        uint8_t planesByStatus[sizeof Group::planesByStatus];
    };
    static Tally counted[kGroupSlots];
    // Row n of a unit is written once its count reaches n + 1.
    static uint32_t rows[kGroupSlots][kGroupPlaneIndexSize];
    std::memset(counted, 0, sizeof counted);
    const PlaneKeys& k = LivePlaneKeys();
    for (uint32_t i = 0; i < gWalk.keptBound; ++i) {
        const int32_t group = k.group[i];
        if (!TalliedGroup(group)) continue;
        Tally& t = counted[group];
        ++t.planes;
        t.planeCount = static_cast<uint8_t>(t.planeCount + 1);
        if (t.planeCount != 0 && t.planeCount < kGroupPlaneIndexSize) rows[group][t.planeCount - 1] = i;
        if (const int32_t slot = PlanesByStatusSlot(k.status[i]); slot >= 0 && t.planesByStatus[slot] != 255)
            ++t.planesByStatus[slot];
    }
    for (int32_t group = 1; group < kGroupSlots; ++group) {
        if (gWalk.recounted[group] || gWalk.passedChanged[group]) continue;
        const Group& g = gGroup[group];
        const Tally& t = counted[group];
        if (g.planeCount != t.planeCount ||
            std::memcmp(g.planesByStatus, t.planesByStatus, sizeof g.planesByStatus) != 0)
            return group;
        const uint32_t written = std::min<uint32_t>(t.planes, kGroupPlaneIndexSize - 1);
        for (uint32_t n = 0; n < written; ++n)
            if (rows[group][n] != gGroupPlaneIndex[group][n]) return group;
    }
    return -1;
}

int16_t AllocGroup() {
    for (int32_t i = kFirstDetachmentGroup; i < kGroupSlots; ++i) {
        if (gGroup[i].planeType < 1) {
            std::memset(&gGroup[i], 0, sizeof(Group));
            MarkDirty(i);
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

void TallyGroupPlanes(int32_t group) {
    if (group != -1 && !IsGroupIndex(group)) return;
    // In the airfield sweep's walk the recount stands for the planes passed, whose rows the walk has
    // written: the unit is counted up to the walk's position first, before the recount mends any plane,
    // and the walk counts on from there.
    if (gWalk.active)
        for (int32_t g = group == -1 ? 1 : group; g < (group == -1 ? kGroupSlots : group + 1); ++g) {
            if (TalliedGroup(g)) CatchUp(g, gWalk.at);
            gWalk.recounted[g] = true;
        }
    if (group == -1) {
        for (Group& g : gGroup)
            ClearTally(g);
        MarkAllDirty();
    } else {
        ClearTally(gGroup[group]);
        MarkDirty(group);
    }
    if (gPlane == nullptr) return;
    const bool tanksOnlyAdd = DropTanksOnlyAdd();
    // A blank slot belongs to unit 0 or to none, so one unit's planes all lie below the top. The tally of
    // every unit marks the blank slots as of none, so past those already marked it has nothing to do.
    const int32_t end = static_cast<int32_t>(group >= 1 ? PlaneTableTop() : PlaneBlanksMarkedFrom());
    if (group >= 1) {
        // The unit's own planes in slot order. Counting a plane changes no other, and a freed one
        // leaves the unit and so the list.
        const std::vector<uint32_t>& slots = PlaneSlotsOfGroup(group);
        for (size_t n = 0; n < slots.size() && slots[n] < static_cast<uint32_t>(end);) {
            const uint32_t i = slots[n];
            CountUnitPlane(static_cast<int32_t>(i), tanksOnlyAdd);
            if (n < slots.size() && slots[n] == i) ++n;
        }
        return;
    }
    // Unit 0 mostly holds no slot at all, its blanks being marked as of none: then it has nothing to count.
    if (group == 0 && UnitZeroPlaneSlots() == 0) return;
    const int16_t* unit = LivePlaneKeys().group;
    for (int32_t i = 0; i < end; ++i) {
        if (unit[i] < 0 || (group != -1 && unit[i] != group) || !IsGroupIndex(unit[i])) continue;
        CountUnitPlane(i, tanksOnlyAdd);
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

// Every pilot index in order (a range of our own: clang 14 cannot use the
// library's views with libstdc++ 12).
struct PilotSlots {
    struct At {
        uint32_t i;
        uint32_t operator*() const { return i; }
        At& operator++() {
            ++i;
            return *this;
        }
        bool operator!=(const At& other) const { return i != other.i; }
    };
    At begin() const { return {0}; }
    At end() const { return {static_cast<uint32_t>(kPilotSlots)}; }
};

PilotSlots AllPilots() {
    return {};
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
