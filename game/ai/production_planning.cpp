#include "game/ai/production_planning.h"

#include <algorithm>
#include <vector>

#include "game/ai/ai_common.h"
#include "game/data/campaign_block.h"
#include "game/data/map_geometry.h"
#include "game/sim/economy/production.h"

namespace {

constexpr int32_t kTypes = 200;
constexpr int16_t kAircraftLine = 1, kEngineLine = 2, kPartsLine = 3;
constexpr int32_t kProductionGroupSize[9] = {36, 12, 4, 72, 48, 27, 18, 4, 18};
constexpr int32_t kCycles = 6;

struct Slot {
    int16_t location, slot, device, count, lineKind;
};

bool IsAvailable(int32_t type) {
    const PlaneType& p = gPlaneType[type];
    return p.availYear < gYear || (p.availYear == gYear && p.availMonth <= gMonth);
}

int32_t MonthsUntil(int32_t type) {
    const PlaneType& p = gPlaneType[type];
    return (p.availYear - gYear) * 12 + p.availMonth - gMonth;
}

int16_t LineKind(int32_t device) {
    return IsFactoryMachine(device) ? gDevice[device].range : 0;
}

// The aircraft type an aircraft-line device builds; -1 for any other device or a type outside the table.
int32_t BuiltType(int32_t device) {
    if (LineKind(device) != kAircraftLine) return -1;
    const int32_t t = gDevice[device].special3;
    return t >= 0 && t < kTypes ? t : -1;
}

// The lowest aircraft-line device of a type, or -1.
int32_t FirstLineDevice(int32_t type) {
    for (int32_t d = 0; d < kDeviceSlots; ++d)
        if (BuiltType(d) == type) return d;
    return -1;
}

bool IsProductiveSlot(const Slot& s) {
    return gLocation[s.location].slotOutput[s.slot] < 35 && gLocation[s.location].delay < 35;
}

// Ordered by a value from hi down to lo, ties by index.
std::vector<int32_t> ListByValue(const int32_t* value, int32_t count, int32_t hi, int32_t lo,
                                 bool (*member)(int32_t) = nullptr) {
    std::vector<int32_t> list;
    for (int32_t i = 0; i < count; ++i)
        if (value[i] >= lo && value[i] <= hi && (member == nullptr || member(i))) list.push_back(i);
    std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) { return value[a] > value[b]; });
    return list;
}

class Planner {
  public:
    void Run() {
        Demand();
        BuildSlots();
        Priorities();
        for (int32_t t : ListByValue(priority_, kTypes, 200, 0))
            RetoolLines(t);
        EnginesAndParts();
    }

  private:
    int32_t groups_[kTypes] = {}, nominal_[kTypes] = {}, shortfall_[kTypes] = {};
    int32_t machines_[kTypes] = {}, priority_[kTypes] = {};
    std::vector<Slot> slots_;
    std::vector<int32_t> shortage_;

    void Demand() {
        TallyGroupPlanes(-1);
        for (const Group& g : gGroup) {
            int32_t t = g.planeType;
            if (t < 1 || t >= kTypes || g.arrivalDelay != 0 || !IsLocationIndex(g.base)) continue;
            if (!InMapBounds(gLocation[g.base].x, gLocation[g.base].y)) continue;
            // An upgraded variant is flown on its predecessor's line.
            const int32_t p = gPlaneType[t].prevType;
            if (p > 0 && p < kTypes && gPlaneType[p].nextType == t) t = p;
            const int32_t size = g.kind < 9 ? kProductionGroupSize[g.kind] : 0;
            ++groups_[t];
            nominal_[t] += size;
            if (size >= g.planeCount) shortfall_[t] += size - g.planeCount;
        }
        shortage_ = ListByValue(shortfall_, kTypes, 10000, 2);
    }

    void BuildSlots() {
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            const Location& l = gLocation[i];
            if (l.side != 1 || l.type < 17 || l.type > 19 || !InMapBounds(l.x, l.y)) continue;
            for (int16_t s = 0; s < 10; ++s) {
                const int32_t d = l.deviceSlot[s];
                if (!IsFactoryMachine(d) || l.deviceCount[s] == 0) continue;
                slots_.push_back(
                    {static_cast<int16_t>(i), s, static_cast<int16_t>(d), l.deviceCount[s], LineKind(d)});
            }
        }
        std::stable_sort(slots_.begin(), slots_.end(),
                         [](const Slot& a, const Slot& b) { return a.device < b.device; });
        for (const Slot& s : slots_)
            if (BuiltType(s.device) >= 0) machines_[BuiltType(s.device)] += s.count;
    }

    void Priorities() {
        for (int32_t t = 0; t < kTypes; ++t)
            priority_[t] = -1;
        for (int32_t d = 0; d < kDeviceSlots; ++d)
            if (BuiltType(d) >= 0) priority_[BuiltType(d)] = 20;
        for (int32_t t = 0; t < kTypes; ++t) {
            if (priority_[t] == -1) continue;
            int32_t& p = priority_[t];
            if (!IsAvailable(t)) {
                p = -1;
                continue;
            }
            const int32_t u = LineSuccessor(t);
            const bool next = u > 0 && IsAvailable(u);
            if (next && ((groups_[t] == 0) || (machines_[t] == 0 && machines_[u] > 0))) {
                p = 0;
                priority_[u] += 20;
                continue;
            }
            p += 10 * ((groups_[t] > 20) + (groups_[t] > 10) + (groups_[t] > 5));
            for (int32_t above : {10, 0}) {
                if (groups_[t] <= above || !next) continue;
                p -= 10;
                if (priority_[u] > 0) priority_[u] += 20;
            }
            const int32_t n = nominal_[t];
            if (n > 160) {
                if (shortfall_[t] > n / 2)
                    p *= 2;
                else if (shortfall_[t] > n / 4)
                    p = static_cast<int32_t>(p * 1.5);
                if (gPlanePool[t] > n / 2)
                    p /= 2;
                else if (gPlanePool[t] > n / 4)
                    p = static_cast<int32_t>(p * 0.75);
            }
            const PlaneType& pt = gPlaneType[t];
            if (n == 0 && (pt.availYear < gYear || pt.availMonth <= gMonth - 3)) p -= 20;
            if (u == 0) p += 30;
            if (next)
                priority_[u] += 2 * groups_[t];
            else
                p += 2 * groups_[t];
        }
    }

    // Another type short of planes for a line whose own successor is far off.
    int32_t OtherTarget(int32_t t, int32_t a, int32_t* n) const {
        for (int32_t x : shortage_) {
            if (x == t || FirstLineDevice(x) < 0) continue;
            const int32_t s = shortfall_[x], nx = nominal_[x], ax = machines_[x];
            if ((s > nx / 2 && nx > 200 && 20 * ax < s) || (s > nx / 4 && nx > 400 && 20 * ax < s)) {
                *n = a / 2;
                return x;
            }
            if (s > nx / 2 && groups_[x] > 1 && 10 * ax < s) {
                *n = std::max(1, s / 15 - ax);
                return x;
            }
        }
        for (int32_t x : ListByValue(priority_, kTypes, 200, 0)) {
            if (x == t || FirstLineDevice(x) < 0) continue;
            const int32_t s = shortfall_[x];
            if (s > nominal_[x] / 4 && nominal_[x] > 200 && 20 * machines_[x] < s) {
                *n = a;
                return x;
            }
        }
        return -1;
    }

    int32_t MachinesToRetool(int32_t t, int32_t u, int32_t d, int32_t* target) const {
        const int32_t a = machines_[t];
        if (MonthsUntil(u) <= 0 && d >= 0) {
            const int32_t stock = gDevicePool[d];
            if (stock > 10 * a) return a;
            if (stock > 5 * a) return a / 2;
            if (stock > 2 * a) return a / 4;
        }
        const int32_t pt = priority_[t], pu = priority_[u], nt = nominal_[t], pool = gPlanePool[t];
        if (pu > 0 && pt < pu) {
            if (a > machines_[u]) return a - machines_[u];
            if (pool > 2 * nt) return a;
            return pool > nt ? a / 2 : 0;
        }
        if (pt == 0 && pu > 0) return a;
        if (pu < 0 && machines_[u] < 3) {
            if (pool > 2 * nt) return a == 1 ? 1 : 2;
            return pool > nt ? 1 : 0;
        }
        if (pt > pu && pu > 0 && a > machines_[u]) {
            if (machines_[u] == 0 && pool > nt / 5) return a / 4;
            return pool == 0 && shortfall_[t] > nt / 4 ? 2 : 0;
        }
        if (pt == 0 && MonthsUntil(u) > 4) {
            int32_t n = 0;
            const int32_t x = OtherTarget(t, a, &n);
            if (x < 0) return 0;
            *target = x;
            return n;
        }
        return 0;
    }

    void Retool(Slot& s, int32_t device) {
        UpgradeFactoryDevice(s.location, s.slot, device);
        s.device = static_cast<int16_t>(device);
        s.lineKind = LineKind(device);
    }

    void RetoolLines(int32_t t) {
        int32_t u = LineSuccessor(t);
        if (u == 0) return;
        for (int32_t k = 0; k < 10 && priority_[u] == 0 && LineSuccessor(u) > 0; ++k)
            u = LineSuccessor(u);
        if (machines_[t] <= 0) return;
        int32_t target = u;
        int32_t n = MachinesToRetool(t, u, FirstLineDevice(u), &target);
        const int32_t d = FirstLineDevice(target);
        if (n < 1 || d < 0) return;
        int32_t retooled = 0;
        for (int32_t pass = 3; pass >= 1 && n > 0 && retooled < 3; --pass) {
            for (Slot& s : slots_) {
                if (n <= 0 || retooled >= 3) break;
                if (BuiltType(s.device) != t) continue;
                const int32_t c = s.count;
                const bool exact = c == n;
                if (!(exact || (pass <= 2 && c < n && c > n / 2) || (pass == 1 && c < n))) continue;
                Retool(s, d);
                n -= c;
                machines_[t] -= c;
                machines_[target] += c;
                ++retooled;
                if (exact) return;
            }
        }
    }

    // Engines and parts lines follow the productive aircraft lines.
    void EnginesAndParts() {
        std::vector<int32_t> prod(kDeviceSlots, 0), engines(kDeviceSlots, 0), parts(kDeviceSlots, 0);
        for (const Slot& s : slots_) {
            if (!IsProductiveSlot(s)) continue;
            prod[s.device] += s.count;
            if (s.lineKind != kAircraftLine) continue;
            const Device& dev = gDevice[s.device];
            if (IsDeviceIndex(dev.effectiveness)) engines[dev.effectiveness] += s.count;
            if (IsDeviceIndex(dev.accuracy)) parts[dev.accuracy] += dev.special4 * s.count;
        }
        const std::vector<int32_t> engineList = LinesByMachines(prod, kEngineLine);
        const std::vector<int32_t> partsList = LinesByMachines(prod, kPartsLine);

        int32_t lastDonor = -1;
        for (int32_t cycle = 0; cycle < kCycles; ++cycle)
            if (!FixShortLine(prod, engines, parts, &lastDonor)) break;

        std::vector<bool> used(kDeviceSlots, false);
        std::vector<int32_t> partsDonors;
        for (int32_t d = 0; d < kDeviceSlots; ++d)
            if (LineKind(d) == kPartsLine) partsDonors.push_back(d);
        for (int32_t cycle = 0; cycle < kCycles; ++cycle)
            Rebalance(prod, parts, partsDonors, partsList, used, true);
        for (int32_t cycle = 0; cycle < kCycles; ++cycle)
            Rebalance(prod, engines, engineList, engineList, used, false);
    }

    static std::vector<int32_t> LinesByMachines(const std::vector<int32_t>& prod, int16_t kind) {
        std::vector<int32_t> list;
        for (int32_t d = 0; d < kDeviceSlots; ++d)
            if (LineKind(d) == kind && prod[d] <= 200) list.push_back(d);
        std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) { return prod[a] > prod[b]; });
        return list;
    }

    // One cycle of the shortage fixes; false when no aircraft line calls for one.
    bool FixShortLine(std::vector<int32_t>& prod, std::vector<int32_t>& engines, std::vector<int32_t>& parts,
                      int32_t* lastDonor) {
        for (int32_t d = 0; d < kDeviceSlots; ++d) {
            const int32_t t = BuiltType(d);
            if (t < 0 || prod[d] <= 0) continue;
            const int32_t stock = gDevicePool[d];
            if (!((stock > 50 && shortfall_[t] > 50) || !IsAvailable(t) || stock > 150)) continue;
            const Device& dev = gDevice[d];
            const int32_t p = dev.accuracy, e = dev.effectiveness;
            int32_t deficit = 0;
            if (LineKind(p) == kPartsLine && gDevicePool[p] <= 2 * parts[p]) {
                if (parts[p] > prod[p]) {
                    deficit = parts[p] - prod[p];
                } else if (stock > 300 && 1.25 * parts[p] > prod[p]) {
                    deficit = parts[p] / 10;
                    parts[p] = prod[p] + parts[p] / 10;
                }
                if (deficit > 0) {
                    Fix(p, kPartsLine, deficit, prod, parts, lastDonor);
                    return true;
                }
            }
            if (LineKind(e) != kEngineLine || gDevicePool[e] > 2 * engines[e]) continue;
            if (engines[e] > prod[e]) {
                deficit = engines[e] - prod[e];
                engines[e] += engines[e] / 10;
            } else if (stock > 300) {
                deficit = engines[e] / 10;
                engines[e] = prod[e] + engines[e] / 10;
            }
            if (deficit > 0) {
                Fix(e, kEngineLine, deficit, prod, engines, lastDonor);
                return true;
            }
        }
        return false;
    }

    void Fix(int32_t fixed, int16_t kind, int32_t deficit, std::vector<int32_t>& prod,
             const std::vector<int32_t>& need, int32_t* lastDonor) {
        const int32_t donor = FindDonorLine(need.data(), prod.data(), kind, static_cast<int16_t>(*lastDonor));
        if (donor < 0 || donor == fixed) return;
        const int32_t surplus = prod[donor] - need[donor];
        if (kind == kEngineLine) {
            deficit = std::min(deficit, surplus);
        } else {
            if (deficit > surplus && gDevicePool[donor] < 75 * need[donor]) deficit = surplus;
            if (deficit < 0) deficit = 1;
            *lastDonor = donor;
        }
        const int32_t s = FindSlotOf(donor, deficit);
        if (s < 0) {
            *lastDonor = donor;
            return;
        }
        MoveSlot(slots_[s], fixed, prod);
    }

    void MoveSlot(Slot& s, int32_t to, std::vector<int32_t>& prod) {
        prod[s.device] -= s.count;
        prod[to] += s.count;
        Retool(s, to);
    }

    int32_t FindSlotOf(int32_t device, int32_t wanted) const {
        std::vector<int16_t> counts, devices;
        for (const Slot& s : slots_) {
            counts.push_back(s.count);
            devices.push_back(s.device);
        }
        const int16_t w = static_cast<int16_t>(std::clamp(wanted, -32768, 32767));
        return FindFactorySlot(counts.data(), devices.data(), static_cast<int16_t>(device), w,
                               static_cast<int16_t>(std::min<size_t>(slots_.size(), 32767)));
    }

    static int32_t Surplus(int32_t d, int32_t h, int32_t need, bool partsLine) {
        if (h <= 0) return 0;
        if (h > need) return h - need;
        const int32_t stock = gDevicePool[d];
        if ((stock > 60 * h && 0.6 * need <= h) || (stock > 30 * h && 0.8 * need <= h))
            return h > 30 ? h / 5 : h > 20 ? h / 6 : h > 10 ? h / 8 : 1;
        if (partsLine && h > 20 &&
            ((stock > 7 * h && 0.8 * need <= h) || (stock > 14 * h && 0.6 * need <= h)))
            return h / 10;
        return 0;
    }

    void Rebalance(std::vector<int32_t>& prod, const std::vector<int32_t>& need,
                   const std::vector<int32_t>& donors, const std::vector<int32_t>& lines,
                   std::vector<bool>& used, bool partsLine) {
        for (int32_t d : donors) {
            if (used[d] && (!partsLine || need[d] > 0)) continue;
            const int32_t surplus = Surplus(d, prod[d], need[d], partsLine);
            if (surplus <= 0) continue;
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
                const int32_t r = *it;
                if (r == d || prod[r] >= need[r]) continue;
                if (!(gDevicePool[r] < 2 * prod[r] || gDevicePool[r] < 10 * need[r])) continue;
                const int32_t s = FindSlotOf(d, std::min(surplus, need[r] - prod[r]));
                if (s >= 0) MoveSlot(slots_[s], r, prod);
                used[d] = true;
                return;
            }
        }
    }
};

} // namespace

int32_t LineSuccessor(int32_t type) {
    if (!IsPlaneTypeIndex(type)) return 0;
    const int32_t u = gPlaneType[type].upgradeType;
    // A successor outside the defender's types has no line here.
    return u > 0 && u < kTypes && u != type ? u : 0;
}

int16_t FindFactorySlot(const int16_t* counts, const int16_t* devices, int16_t device, int16_t wanted,
                        int16_t n) {
    for (int32_t pass = 3; pass >= 1; --pass) {
        for (int16_t i = 0; i < n; ++i) {
            if (devices[i] != device) continue;
            const int32_t c = counts[i];
            if (c == wanted || (pass == 2 && c < wanted && c > wanted / 3) || (pass == 1 && c < wanted))
                return i;
        }
    }
    return -1;
}

int16_t FindDonorLine(const int32_t* needed, const int32_t* have, int16_t lineKind, int16_t skip) {
    for (int16_t d = 0; d < kDeviceSlots; ++d) {
        if (LineKind(d) != lineKind || have[d] <= 0) continue;
        const int32_t need = needed[d], machines = have[d], stock = gDevicePool[d];
        if (d == skip && need > machines) continue;
        const int32_t ratio = need != 0 ? stock / need : 0;
        if (need == 0 || (ratio > 45 && machines > 1) || (need + 2 < machines && need < stock) ||
            (need + 1 < machines && ratio > 20) || (need < machines && ratio > 20 && machines > 8) ||
            (ratio > 30 && machines > 10) || ratio > 100)
            return d;
    }
    return -1;
}

void PlanAircraftProduction() {
    if (gScenarioId >= 1 && gScenarioId <= 3 && gDay <= 45) return;
    if (gLastDay <= 45 || gLastDay - gDay <= 45 || gDay <= 15 || gPlayerProduction != 0) return;
    Planner().Run();
}
