// Building units at import, reinforcing them, replacement pilots and detachments.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/screen_calls.h"

namespace {

constexpr uint32_t kNoPilot = 0xFFFFFFFFu;

//                                       0   1  2  3  4   5  6  7  8  9  10  11 12 13 14 15 16 17 18
constexpr uint8_t kPilotRate[19] = {15, 2, 2, 2, 2, 10, 4, 2, 2, 2, 25, 4, 2, 2, 2, 2, 1, 1, 2};
constexpr uint8_t kPilotBase[19] = {40, 20, 20, 20, 20, 45, 45, 45, 45, 45,
                                    50, 45, 45, 45, 45, 45, 45, 45, 45};

// Planes a unit is filled to, by its sizing role 0..8.
constexpr uint8_t kRoleCap[9] = {36, 12, 4, 72, 48, 27, 16, 4, 1};

// Rank offset of a leader by unit kind 0..8.
constexpr uint8_t kLeaderRankOffset[9] = {5, 4, 3, 6, 5, 4, 3, 3, 3};

// Pilot slots by the group they were in when indexed, ascending, plus those
// built since. A slot that changed group since stays listed; the scan
// checks the group again.
std::vector<std::vector<int32_t>> gPilotsByGroup;
bool gPilotIndexHeld = false;

void IndexPilot(int32_t pilot, int32_t group) {
    if (!gPilotIndexHeld || !IsGroupIndex(group)) return;
    std::vector<int32_t>& list = gPilotsByGroup[static_cast<size_t>(group)];
    const auto at = std::lower_bound(list.begin(), list.end(), pilot);
    if (at == list.end() || *at != pilot) list.insert(at, pilot);
}

void CopyLoad(Plane& p, const Group& g) {
    std::memcpy(p.devices, g.devices, sizeof p.devices);
    std::memcpy(p.deviceCounts, g.deviceCounts, sizeof p.deviceCounts);
    std::memcpy(p.mountPosition, g.mountPosition, sizeof p.mountPosition);
}

// Rank by position in an Axis unit's roster.
uint8_t AxisRank(int32_t k) {
    if (k == 0) return 16;
    if (k <= 2) return 15;
    if (k <= 5) return 14;
    if (k <= 11) return 13;
    if (k <= 17) return 12;
    return 11;
}

} // namespace

int32_t PilotRate(int32_t nationality) {
    return nationality >= 0 && nationality < kNationalityCount ? kPilotRate[nationality] : 0;
}

int32_t PilotBaseSkill(int32_t nationality) {
    return nationality >= 0 && nationality < kNationalityCount ? kPilotBase[nationality] : 0;
}

// A unit without a known nationality takes one by its place in the table.
int32_t SettleGroupNationality(int32_t group) {
    Group& g = gGroup[group];
    if (g.nationality >= kNationalityCount)
        g.nationality = static_cast<uint8_t>(group < 700    ? NAT_GERMAN
                                             : group < 1300 ? NAT_BRITISH
                                                            : NAT_AMERICAN);
    return g.nationality;
}

int32_t BuildPilot(int32_t side, int32_t group, int32_t skill) {
    const int32_t p = AllocPilot();
    if (p > 49900) ShowMessage(0, "%d pilots used%458@", static_cast<int32_t>(gPilotCount));
    if (p < 0) return p;
    Pilot& pilot = gPilot[p];
    GetPilotName(group, p);
    pilot.nationality = IsGroupIndex(group) ? gGroup[group].nationality : 0;
    pilot.group = static_cast<int16_t>(group);
    NotePilotGroup(p);
    IndexPilot(p, group);
    pilot.side = static_cast<uint8_t>(side);
    const int32_t up = Random(10);
    const int32_t down = Random(10);
    int32_t s = skill + up - down;
    if (s < 0) s = 1;
    if (s > 99) s = 99;
    pilot.skill = static_cast<uint8_t>(s);
    pilot.fatigue = static_cast<uint8_t>(10 + Random(10));
    pilot.experiencePoints = 0;
    pilot.fatiguePoints = 0;
    pilot.woundDays = 0;
    pilot.sorties = 0;
    pilot.kills = 0;
    pilot.groundKills = 0;
    pilot.status = PILOT_ACTIVE;
    if (static_cast<uint32_t>(p) >= gPilotCount) gPilotCount = static_cast<uint32_t>(p) + 1;
    return p;
}

void BuildPilotLeader(int32_t pilot, int32_t group) {
    if (!IsPilotIndex(pilot) || !IsGroupIndex(group) || gPilot == nullptr) return;
    Pilot& p = gPilot[pilot];
    Group& g = gGroup[group];
    const bool axis = IsAxisNationality(g.nationality);
    const int32_t kind = g.kind < 9 ? g.kind : (axis ? 2 : 5);
    const int32_t base = axis ? 11 : g.nationality == NAT_AMERICAN ? 25 : 0;

    int32_t leadership = g.experience / 2 + p.skill / 2;
    if (p.skill > 80 && leadership < 65) leadership += Random(9);
    if (leadership < 40) leadership = 35 + Random(11);
    int32_t inspiration = g.morale / 2 + p.skill / 2;
    if (p.skill > 80 && inspiration < 50) inspiration += Random(20);
    if (inspiration < 40) inspiration = 35 + Random(11);
    p.leadership = static_cast<uint8_t>(leadership);
    p.inspiration = static_cast<uint8_t>(inspiration);

    g.leader = static_cast<uint32_t>(pilot);
    const int32_t r = base + kLeaderRankOffset[kind];
    if (p.rank < r || p.rank > r + 3) p.rank = static_cast<uint8_t>(r);
}

void ReadyPilotForGroup(int32_t group, int32_t pilot) {
    Pilot& p = gPilot[pilot];
    p.nationality = gGroup[group].nationality;
    p.fatiguePoints = 0;
    p.experiencePoints = 0;
    p.woundDays = 0;
    p.status = PILOT_ACTIVE;
}

int32_t GetGroupPilot(int32_t group) {
    if (!IsGroupIndex(group) || gPilot == nullptr) return -1;
    Group& g = gGroup[group];
    const int32_t n = SettleGroupNationality(group);

    int32_t best = -1, bestScore = 0;
    const uint32_t count = gPilotCount <= static_cast<uint32_t>(kPilotSlots) ? gPilotCount : kPilotSlots;
    auto consider = [&](uint32_t i) {
        const Pilot& p = gPilot[i];
        if (!PilotFreeToMan(p, group)) return;
        const int32_t score = PilotManningScore(p);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int32_t>(i);
        }
    };
    if (gPilotIndexHeld) {
        for (const int32_t i : gPilotsByGroup[static_cast<size_t>(group)])
            if (static_cast<uint32_t>(i) < count) consider(static_cast<uint32_t>(i));
    } else {
        for (uint32_t i = 0; i < count; ++i)
            consider(i);
    }
    if (best >= 0) {
        ReadyPilotForGroup(group, best);
        return best;
    }

    const bool axis = IsAxisNationality(n);
    int32_t half = (gYear - 36) / 2;
    if (axis && half > 2) half = 2;
    const int32_t limit = half * kPilotRate[n];
    if (gPilotsDrawnToday[n] > limit && gDay > 1 && gLastDay > 0) return -1;

    int32_t s = g.experience != 0 ? g.experience : kPilotBase[n];
    if (gYear >= 44 && gDay >= 2) s = kPilotBase[n];
    // Axis training suffers once synthetic fuel runs short.
    if (axis && gYear >= 43 && gDay > 99 && gTargetTypeValue[12] < 1000) s /= 2;
    if (gPilotPool[n] > limit) s += 5;

    const int32_t p = BuildPilot(g.side, group, s);
    if (p < 0) return p; // no slot: the pool keeps its pilot
    ++gPilotsDrawnToday[n];
    if (gPilotPool[n] > 0) --gPilotPool[n];
    return p;
}

ScopedPilotGroupIndex::ScopedPilotGroupIndex() {
    gPilotsByGroup.assign(kGroupSlots, {});
    const uint32_t count = gPilotCount <= static_cast<uint32_t>(kPilotSlots) ? gPilotCount : kPilotSlots;
    if (gPilot != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            if (IsGroupIndex(gPilot[i].group))
                gPilotsByGroup[static_cast<size_t>(gPilot[i].group)].push_back(static_cast<int32_t>(i));
    gPilotIndexHeld = true;
}

ScopedPilotGroupIndex::~ScopedPilotGroupIndex() {
    gPilotIndexHeld = false;
    gPilotsByGroup.clear();
}

void AddPilotReplacements() {
    for (int32_t n = 0; n < kNationalityCount; ++n) {
        const int32_t pool = gPilotPool[n] + kPilotRate[n];
        const int32_t cap = 10 * kPilotRate[n];
        gPilotPool[n] = static_cast<uint16_t>(pool > cap ? cap : pool);
    }
}

int32_t AddPlane(int32_t type, int32_t status, int32_t group) {
    const int32_t slot = AllocPlane();
    if (slot < 0) return -1;
    Plane& p = gPlane[slot];
    const Group* g = IsGroupIndex(group) ? &gGroup[group] : nullptr;
    p.planeType = g != nullptr ? g->planeType : static_cast<int16_t>(type);
    p.status = static_cast<uint8_t>(status);
    p.fuel = IsPlaneTypeIndex(type) ? gPlaneType[type].fuel : 0;
    p.extraFuel = 0;
    p.damage = 0;
    p.timer = static_cast<uint16_t>(status == PLANE_REPAIRING ? RandomFrom1(7) * 1440 : 1);
    if (g != nullptr) CopyLoad(p, *g);
    return slot;
}

void BuildGroup(int32_t group) {
    if (!IsGroupIndex(group) || gPlane == nullptr || gPilot == nullptr) return;
    Group& g = gGroup[group];
    if (g.arrivalDelay >= 800) return;
    if (g.leader != kNoPilot && (!IsPilotIndex(g.leader) || gPilot[g.leader].group != group))
        g.leader = kNoPilot;

    int32_t n = PlanesByStatus(g, PLANE_READY);
    if (g.nationality >= NAT_BRITISH && gDataSet43 != 1 && n >= 17) {
        *PlanesByStatusRef(g, PLANE_RESERVE) =
            static_cast<uint8_t>(PlanesByStatus(g, PLANE_RESERVE) + n - 16);
        *PlanesByStatusRef(g, PLANE_READY) = 16;
        n = 16;
    }

    const bool axis = IsAxisNationality(g.nationality);
    const bool american = g.nationality == NAT_AMERICAN;
    int32_t candidate = -1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p = GetGroupPilot(group);
        const int32_t plane = AddPlane(g.planeType, PLANE_READY, group);
        if (p >= 0) {
            Pilot& pilot = gPilot[p];
            if (axis) {
                if (pilot.rank < 11) {
                    pilot.rank = AxisRank(k);
                    if (k == 0) candidate = p;
                }
            } else if (american) {
                if (pilot.rank < 25) {
                    pilot.rank = static_cast<uint8_t>(k == 0 ? 28 : k == 1 ? 27 : k == 2 ? 26 : 25);
                    if (k == 0) candidate = p;
                }
            } else if (pilot.rank == 0 && pilot.skill == 0) {
                pilot.rank = static_cast<uint8_t>(k == 0 ? 3 : k == 1 ? 2 : k == 2 ? 1 : 0);
                if (k == 0) candidate = p;
            }
        }
        if (plane < 0) continue;
        // A plane always belongs to its unit, with or without a pilot.
        gPlane[plane].group = static_cast<int16_t>(group);
        gPlane[plane].pilot = -1;
        if (p >= 0) {
            gPilot[p].plane = plane;
            gPilot[p].planeType = g.planeType;
            gPlane[plane].pilot = p;
            if (candidate < 0) candidate = p;
        }
    }

    const int32_t repairing = PlanesByStatus(g, PLANE_REPAIRING);
    for (int32_t k = 0; k < repairing; ++k) {
        const int32_t plane = AddPlane(g.planeType, PLANE_REPAIRING, group);
        if (plane <= 0) continue;
        Plane& p = gPlane[plane];
        p.pilot = -1;
        p.group = static_cast<int16_t>(group);
        p.status = PLANE_REPAIRING;
        p.timer = static_cast<uint16_t>(900 + Random(1800));
    }
    const int32_t reserve = PlanesByStatus(g, PLANE_RESERVE);
    for (int32_t k = 0; k < reserve; ++k) {
        const int32_t plane = AddPlane(g.planeType, PLANE_RESERVE, group);
        if (plane <= 0) continue;
        gPlane[plane].pilot = -1;
        gPlane[plane].group = static_cast<int16_t>(group);
        gPlane[plane].status = PLANE_RESERVE;
    }

    if (g.leader == kNoPilot && candidate >= 0) BuildPilotLeader(candidate, group);
}

namespace {

bool IsPoolPlane(const Plane& p, int32_t type) {
    return p.planeType == type && p.group < 1 && p.timer < 1440;
}

// Pool planes by type, ascending, for one pass of reinforcements. The pass
// only ever takes planes out of the pool, so a slot that has left it stays
// out, and the first slot still in it is the one a scan would find; the
// pass drops the index should it ever give a plane to no unit.
constexpr int32_t kPoolTypes = 500;
std::vector<std::vector<int32_t>> gPoolPlanes;
std::vector<size_t> gPoolCursor;
bool gPoolIndexHeld = false;

void BuildPoolPlaneIndex() {
    gPoolPlanes.assign(kPoolTypes, {});
    gPoolCursor.assign(kPoolTypes, 0);
    gPoolIndexHeld = gPlane != nullptr;
    if (!gPoolIndexHeld) return;
    for (int32_t i = 1; i < kPlaneSlots; ++i) {
        const Plane& p = gPlane[i];
        if (p.planeType >= 0 && p.planeType < kPoolTypes && IsPoolPlane(p, p.planeType))
            gPoolPlanes[static_cast<size_t>(p.planeType)].push_back(i);
    }
}

void DropPoolPlaneIndex() {
    gPoolIndexHeld = false;
    gPoolPlanes.clear();
    gPoolCursor.clear();
}

int32_t TakeIndexedPoolPlane(int32_t type) {
    const std::vector<int32_t>& list = gPoolPlanes[static_cast<size_t>(type)];
    size_t& at = gPoolCursor[static_cast<size_t>(type)];
    for (; at < list.size(); ++at)
        if (IsPoolPlane(gPlane[list[at]], type)) return list[at];
    return -1;
}

} // namespace

int32_t TakePoolPlane(int32_t type) {
    if (gPlane == nullptr) return -1;
    int32_t slot = -1;
    if (gPoolIndexHeld && type >= 0 && type < kPoolTypes) {
        slot = TakeIndexedPoolPlane(type);
    } else {
        for (int32_t i = 1; i < kPlaneSlots && slot < 0; ++i)
            if (IsPoolPlane(gPlane[i], type)) slot = i;
    }
    if (slot < 0) return -1;
    Plane& p = gPlane[slot];
    p.timer = 1400;
    p.status = PLANE_TRANSIT;
    return slot;
}

void ReinforceGroups(int32_t n) {
    for (int32_t gi = 0; gi < kGroupSlots; ++gi) {
        Group& g = gGroup[gi];
        // Only a unit of n planes gets one in this round: that is checked before the unit's role.
        if (g.planeCount != n || !IsPlaneTypeIndex(g.planeType)) continue;
        int32_t t = g.planeType;
        const int32_t prev = gPlaneType[t].prevType;
        if (prev > 0 && IsPlaneTypeIndex(prev) && gPlaneType[prev].nextType == g.planeType) t = prev;
        const int32_t role = GetGroupRole(gi);
        if (t < 1 || t > 499 || role < 0 || role > 8) continue;
        if (g.arrivalDelay != 0 || gPlanePool[t] <= 0 || n >= kRoleCap[role]) continue;
        --gPlanePool[t];
        int32_t plane = TakePoolPlane(t);
        if (plane < 0) plane = AddPlane(t, PLANE_TRANSIT, gi);
        if (plane < 0) {
            ++gPlanePool[t]; // the pool keeps the plane that found no slot
            ShowMessage(1, "out of plane slots (%d)%454@", n);
            return;
        }
        Plane& p = gPlane[plane];
        p.pilot = -1;
        p.group = static_cast<int16_t>(gi);
        if (gi < 1) DropPoolPlaneIndex(); // the plane stays in the pool
        ++g.planeCount;
        if (gDay > 0) {
            p.status = PLANE_TRANSIT;
            p.timer = static_cast<uint16_t>(p.timer + 2);
        } else {
            p.status = PLANE_READY;
        }
    }
}

void RefreshRosterCounts() {
    if (gPlane == nullptr) return;
    for (Group& g : gGroup)
        g.planeCount = 0;
    NoteAllGroupTalliesWritten();
    for (int32_t i = 0; i < kPlaneSlots; ++i) {
        const Plane& p = gPlane[i];
        if (p.status > 0 && p.planeType > 0 && IsGroupIndex(p.group)) ++gGroup[p.group].planeCount;
    }
    BuildPoolPlaneIndex();
    for (int32_t n = 0; n < 72; ++n)
        ReinforceGroups(n);
    DropPoolPlaneIndex();
    RecountPlanes();
    RecountPilots();
}

int16_t CreateDetachment(int32_t group, int32_t raid) {
    if (!IsGroupIndex(group) || !IsRaidIndex(raid)) return -1;
    const Raid& r = gRaid[raid];
    {
        const Group& g = gGroup[group];
        if (g.kind == UNIT_DETACHMENT && IsGroupIndex(g.parent)) {
            const int32_t base = gGroup[g.parent].base;
            if (IsLocationIndex(base) &&
                MapDistance(gLocation[base].x, gLocation[base].y, r.shuttleX, r.shuttleY) < 200)
                return g.parent;
        }
    }
    const int16_t d = AllocGroup();
    if (d < 0) return -1;
    Group& g = gGroup[group];
    Group& det = gGroup[d];
    det.leader = g.leader;
    det.base = r.shuttleBase;
    det.parent = static_cast<int16_t>(group);
    det.planeType = g.planeType;
    det.nationality = g.nationality;
    std::memcpy(det.devices, g.devices, sizeof det.devices);
    std::memcpy(det.deviceCounts, g.deviceCounts, sizeof det.deviceCounts);
    std::memcpy(det.mountPosition, g.mountPosition, sizeof det.mountPosition);
    det.kind = UNIT_DETACHMENT;
    std::memcpy(det.name, "det-", 4);
    std::memcpy(det.name + 4, g.name, 16);
    g.detachment = d;
    return d;
}
