/*
 * Converts air groups to newer aircraft types when the pool can supply them. Groups are visited in
 * slot order: the type's own upgrade link gives a candidate, Rules43 may replace it when
 * gGameSelect is 1, and WalkChain follows the links until a pool suffices. A type goes to at most
 * one group per run, so lower slots get first choice. The group is then stripped of its old
 * aircraft and given the new type with its default devices.
 */
#include "game/sim/economy/type_upgrades.h"

#include <initializer_list>

#include "app/trace_stack.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/control_mode.h"
#include "game/sim/economy/defender_moves.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

namespace {

// Pool a unit of each kind needs before it can convert.
constexpr int32_t kConversionPool[9] = {60, 20, 10, 100, 75, 40, 15, 10, 9999};

bool OneOf(int32_t v, std::initializer_list<int32_t> set) {
    for (int32_t s : set)
        if (v == s) return true;
    return false;
}

int32_t UpgradeOf(int32_t type) {
    return IsPlaneTypeIndex(type) ? gPlaneType[type].upgradeType : 0;
}

// The fixed rules of the 1943/44 database.
int32_t Rules43(int32_t gi, int32_t t, int32_t n, int32_t command) {
    const Group& g = gGroup[gi];
    const bool american = g.nationality == NAT_AMERICAN;
    const bool late = gYear > 43;
    if (gPlanePool[8] > 500 && t > 70 && t < 81) n = 8;
    if (gPlanePool[176] > 100 && t > 80 && t < 86) n = 176;
    if (n > 130 && n < 136 && gYear < 44) n = 0;
    if ((n == 320 || n == 321) && command != 2501 && command != 2502 && late) return 0;
    if (t == 216 && n == 227 && command != 2503) return 0;
    if (g.kind == UNIT_SECTION && g.navDevice > 0) return 0;
    if ((t == 295 || t == 296) && !american) return 341;
    if (OneOf(t, {325, 326, 327, 328, 329, 330, 332, 333}) && american) return 320;
    if (OneOf(t, {312, 314, 315, 316}) && command == 2502 && late) return 320;
    if (t == 320) {
        if (command != 2501 && command != 2502 && gYear == 44 && gMonth < 4 && american) return 315;
        return n;
    }
    if (t == 202) return american ? 209 : n;
    if ((t == 306 || t == 308) && command == 2501 && late && american) return 320;
    if (t == 316 && (gi == 1367 || gi == 1513)) n = 317;
    return n;
}

// Walks the replacement chain from n to the first type whose pool suffices
// and that no unit took this run. A chain that loops back ends after as many
// links as there are types.
int32_t WalkChain(int32_t n, int32_t need, const bool (&marked)[kPlaneTypeSlots]) {
    for (int32_t links = 0; links < kPlaneTypeSlots; ++links) {
        if (!IsPlaneTypeIndex(n) || n <= 0) return n;
        // A type that names itself as its upgrade ends the chain with no result.
        if (UpgradeOf(n) == n) return 0;
        if (gPlanePool[n] >= need && !marked[n]) return n;
        const int32_t u = UpgradeOf(n);
        // The last type of a chain is returned even if its pool is short or it is already taken,
        // so the caller has to test both again.
        if (u <= 0) return n;
        if (IsPlaneTypeIndex(u) && gPlanePool[u] >= need && !marked[u]) return u;
        n = u;
    }
    return 0;
}

// Control mode 3 covers both sides; modes other than 0, 1 and 3 cover neither.
bool ComputerSide(const Group& g) {
    return (gControlMode == 1 && g.side == 1) || (gControlMode == 0 && g.side == 0) || gControlMode == 3;
}

} // namespace

void UpgradePlaneType() {
    PushDStack("in UpgradePlaneType%136@");
    bool marked[kPlaneTypeSlots] = {};
    for (int32_t gi = 0; gi < kGroupSlots; ++gi) {
        Group& g = gGroup[gi];
        if (g.name[0] == 0) continue;
        const int32_t t = g.planeType;
        if (!IsPlaneTypeIndex(t)) continue;
        // Kinds past the table get the same 9999 threshold as its last entry.
        const int32_t need = g.kind < 9 ? kConversionPool[g.kind] : 9999;
        const int32_t command = GetLocationCommand(g.base);
        int32_t n = UpgradeOf(t);
        if (gGameSelect == 1) n = Rules43(gi, t, n, command);
        n = WalkChain(n, need, marked);
        if (n == t) n = 0;
        // Clearing the flag here, ahead of the test below, means an earlier choice never holds
        // back a computer-run group.
        if (ComputerSide(g)) g.typeChosen = 0;
        if (g.arrivalDelay >= 1 || n <= 0 || !IsPlaneTypeIndex(n) || gPlanePool[n] < need || marked[n])
            continue;
        // Day 0 converts every group that got this far. Later a group with a chosen type is left
        // alone, and the others must also pass a draw of roughly one in three.
        if (gDay != 0 && (g.typeChosen != 0 || Random(99) >= 33)) continue;

        // These two calls run while planeType still holds the old type; the default devices are
        // set after it changes.
        SetGroupPrevType(gi);
        ReleaseGroupPlanes(gi);
        g.planeType = static_cast<int16_t>(n);
        SetGroupDefaultDevices(gi);
        g.specialLoad = g.tankSlot = 0;
        g.savedDevice = g.savedSlot = g.savedCount = 0;
        IndexGroupDevices(gi);
        marked[n] = true;
        if (g.side == static_cast<uint16_t>(gCurrentSide) && gDay > 0)
            ShowMessage(1, "%.20s upgrades to %.20s%137@", g.name, gPlaneType[n].name);
        if (g.hq == 2536 && gPlaneType[n].nextType > 0 && g.typeChosen == 0 &&
            (gYear > 43 || (gYear == 43 && gMonth >= 11)))
            SetGroupBombLoad(gi);
    }
    // The loop leaves groups with continue, not return, so this pop always matches the push at the
    // top.
    PopDStack();
}
