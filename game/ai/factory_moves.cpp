/*
 * Moves machines and capacity from badly damaged factories to other sites, and adds both over time
 * from 1943. MoveFactory walks the places and hands a damaged one to DisperseFactory or
 * MoveFactoryMachine, which search the table for a site, fill it and then charge the source
 * through LoseCapacity. Growth runs apart from this in GrowFactories, with moveCount as its
 * counter. In both, a change of type or capacity is followed by ForgetLocationLayout.
 */
#include "game/ai/factory_moves.h"

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

// One growth counter per place: the saved record keeps a single byte
// (Location.moveCount), so the slots of a factory share it and the slot whose
// point carries it past 99 gains the machine.

namespace {

constexpr int32_t kDormantDelay = 9000;
constexpr int32_t kMaxMachines = 120;

bool IsMachineFactoryType(int32_t type) {
    return type >= 17 && type <= 20;
}

bool HasMachines(const Location& l, int32_t s) {
    return IsFactoryMachine(l.deviceSlot[s]) && l.deviceCount[s] > 0;
}

// A producing machine slot of a working factory: the slots that grow.
bool IsGrowingSlot(const Location& l, int32_t s) {
    return HasMachines(l, s) && l.slotOutput[s] == 0;
}

bool IsWorkingFactory(const Location& l) {
    return IsMachineFactoryType(l.type) && l.delay == 0 && l.damage < 50;
}

// A place losing a machine or capacity: it falls back to a plain factory at the last point.
void LoseCapacity(Location& l, int32_t points) {
    // At capacity 1 or less the type changes and the capacity stays as it is. Above that only the
    // capacity falls, so 5 less 2 leaves 3.
    if (l.capacity <= 1) {
        l.type = LOC_FACTORY;
        ForgetLocationLayout();
    } else {
        l.capacity = static_cast<int16_t>(l.capacity - points);
        ForgetLocationLayout();
    }
}

int16_t DispersalDelay(const Location& from, int32_t base) {
    // The source's damage lengthens the wait: damage 75 gives 14 with a base of 7, and 37 with a
    // base of 30.
    return static_cast<int16_t>(from.damage / 10 + base);
}

// The factory type a 1940/41 shadow site takes by the machine it receives.
int16_t ShadowFactoryType(int32_t device, int16_t fallback) {
    if (device >= 101 && device <= 120) return 17;
    if (device >= 121 && device <= 140) return 18;
    if (device >= 141 && device <= 160) return 19;
    return fallback;
}

int32_t FirstSlotFor(const Location& l, int32_t device) {
    // The first slot to pass either test wins, so an empty slot ahead of a matching one is taken.
    // With device 0 only empty slots count, and a slot that names a device but has no machines is
    // not empty.
    for (int32_t s = 0; s < 10; ++s) {
        if (l.deviceSlot[s] == 0 && l.deviceCount[s] == 0) return s;
        if (device > 0 && l.deviceSlot[s] == device && l.deviceCount[s] < kMaxMachines) return s;
    }
    return -1;
}

void SaturatingCount(uint8_t& counter) {
    // Holding at 255 matters at capacity 2 in GrowFactories, where the threshold starts near 200
    // and a wrap to 0 would lose the progress.
    if (counter < 255) ++counter;
}

} // namespace

void DisperseFactory(int16_t location) {
    if (!IsLocationIndex(location)) return;
    Location& l = gLocation[location];
    for (int32_t j = 0; j < kLocationSlots; ++j) {
        Location& site = gLocation[j];
        if (j == location) continue;
        const bool shadow = gYear < 43 && site.type == LOC_FACTORY && site.y < 590 && site.damage == 0;
        if (!shadow && !(site.type == l.type && site.delay > kDormantDelay)) continue;
        site.type = l.type;
        ForgetLocationLayout();
        site.capacity = 2;
        ForgetLocationLayout();
        site.delay = DispersalDelay(l, 7);
        // Must come after site.type is set, since LoseCapacity can turn l.type into LOC_FACTORY.
        LoseCapacity(l, 2);
        return;
    }
}

void MoveFactoryMachine(int16_t location, int16_t slot) {
    if (gYear >= 43) {
        MoveFactoryMachine43(location, slot);
        return;
    }
    if (!IsLocationIndex(location) || slot < 0 || slot > 9) return;
    Location& l = gLocation[location];
    const int32_t device = l.deviceSlot[slot];
    if (l.deviceCount[slot] == 0) return;
    for (int32_t j = 0; j < kLocationSlots; ++j) {
        Location& site = gLocation[j];
        if (j == location || site.type != 20 || site.capacity >= 2 || site.y >= 590 || site.damage != 0)
            continue;
        const int32_t s = FirstSlotFor(site, 0);
        if (s < 0) continue;
        site.deviceSlot[s] = static_cast<uint16_t>(device);
        site.deviceCount[s] = 1;
        site.delay = DispersalDelay(l, 7);
        site.capacity = 1;
        ForgetLocationLayout();
        site.type = ShadowFactoryType(device, site.type);
        ForgetLocationLayout();
        --l.deviceCount[slot];
        LoseCapacity(l, 1);
        if (gCurrentSide == 1)
            ShowMessage(1, "moving %.20s ~ from %.20s ~ to %.20s%54@", gDevice[device].name, l.name,
                        site.name);
        return;
    }
}

void MoveFactoryMachine43(int16_t location, int16_t slot) {
    if (!IsLocationIndex(location) || slot < 0 || slot > 9) return;
    Location& l = gLocation[location];
    const int32_t device = l.deviceSlot[slot];
    const int16_t type = l.type;
    // The capacity test keeps LoseCapacity from changing the type here. A source with 3 machines
    // and capacity 3 can send out two, then stops at capacity 1 with one machine left.
    for (int32_t j = 0; j < kLocationSlots && l.deviceCount[slot] > 0 && l.capacity >= 2; ++j) {
        Location& site = gLocation[j];
        if (j == location || (site.type != type && site.type != LOC_FACTORY)) continue;
        if (!(site.delay > kDormantDelay || site.capacity == 1)) continue;
        if (site.side != 1 || !InMapBounds(site.x, site.y) || site.damage != 0) continue;
        const int32_t s = FirstSlotFor(site, device);
        if (s < 0) continue;
        site.deviceSlot[s] = static_cast<uint16_t>(device);
        ++site.deviceCount[s];
        ++site.capacity;
        ForgetLocationLayout();
        site.type = type;
        ForgetLocationLayout();
        site.delay = DispersalDelay(l, 30);
        --l.deviceCount[slot];
        LoseCapacity(l, 1);
        if (gCurrentSide == 1)
            ShowMessage(1, "moving %.20s from %.20s to %.20s%53@", gDevice[device].name, l.name, site.name);
    }
}

void MoveFactory() {
    if (gScenarioId > 99 && gLastDay < 30) return;
    PushDStack("in MoveFactory%55@");
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.type == 13 && l.damage > 59 && l.capacity > 4) {
            DisperseFactory(static_cast<int16_t>(i));
            continue;
        }
        const bool factory = l.type == 17 || l.type == 18 || (l.type == 19 && (gDay > 7 || gYear >= 43));
        if (!factory || l.damage <= 59 || l.y >= 725 || (gYear >= 43 && l.x <= 525)) continue;
        for (int32_t s = 0; s < 10; ++s) {
            if (!HasMachines(l, s)) continue;
            MoveFactoryMachine(static_cast<int16_t>(i), static_cast<int16_t>(s));
            // Only the first slot with machines is tried per call. A site filled during this walk
            // is not emptied when its turn comes, as its damage is 0 or, after DisperseFactory,
            // its capacity is 2.
            break;
        }
    }
    PopDStack();
}

void InitFactoryGrowth() {
    for (Location& l : gLocation) {
        if (!IsWorkingFactory(l)) continue;
        for (int32_t s = 0; s < 10; ++s) {
            if (!IsGrowingSlot(l, s)) continue;
            const int32_t p = gDevice[l.deviceSlot[s]].penetration;
            // The counter is a byte, so the value is clamped before the cast; 300 would otherwise
            // become 44. With several growing slots the last one's value stays.
            l.moveCount = static_cast<uint8_t>(p < 0 ? 0 : p > 255 ? 255 : p);
        }
    }
}

void GrowFactories() {
    if (gYear < 43) return;
    const uint32_t bonus = gYear >= 44 ? 5 : 0;
    for (Location& l : gLocation) {
        if (IsWorkingFactory(l)) {
            for (int32_t s = 0; s < 10; ++s) {
                if (!IsGrowingSlot(l, s)) continue;
                // A point needs all four draws. More machines, capacity or damage make it rarer,
                // while a higher penetration makes it likelier.
                if (!(RandomFrom1(bonus + 5) > l.deviceCount[s] && RandomFrom1(bonus + 10) > l.capacity &&
                      RandomFrom1(bonus + 100) > l.damage &&
                      RandomFrom1(bonus + 100) < gDevice[l.deviceSlot[s]].penetration))
                    continue;
                SaturatingCount(l.moveCount);
                if (l.moveCount <= 99) continue;
                if (l.deviceCount[s] < kMaxMachines) ++l.deviceCount[s];
                l.moveCount = 0;
                ++l.capacity;
                ForgetLocationLayout();
            }
            continue;
        }
        const int32_t t = l.type;
        // A machine factory that is too damaged or delayed also gets here, but types 17 to 20 are
        // not in this list, so it does not grow.
        const bool grows = t == 7 || (t >= 9 && t <= 16) || t == 21 || t == 22 || t == 26;
        if (!grows || l.capacity >= 3 || l.delay != 0 || l.damage >= 25) continue;
        SaturatingCount(l.moveCount);
        // The cast keeps the sum signed: with capacity 0, a draw of 0 and a bonus of 5 it is -5,
        // which unsigned arithmetic would turn into a huge number. With capacity 1, a draw of 40
        // and that bonus, the counter must pass 135.
        if (l.moveCount > Random(100) + l.capacity * 100 - static_cast<int32_t>(bonus)) {
            ++l.capacity;
            ForgetLocationLayout();
            l.moveCount = 0;
        }
    }
}
