#include <cstring>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"

namespace {

constexpr uint16_t kTroopDevices[8] = {90, 91, 92, 93, 65, 64, 63, 62};

// Equipment per unit of strength, by troop kind 1..5.
constexpr uint8_t kTroopStart[5][8] = {
    {64, 44, 27, 2, 4, 8, 0, 6}, {40, 34, 54, 2, 3, 0, 1, 12}, {4, 25, 81, 2, 4, 0, 1, 9},
    {4, 31, 81, 2, 0, 0, 0, 4},  {0, 9, 81, 3, 0, 0, 0, 3},
};
// Refill ceilings per step, by troop kind 1..5.
constexpr uint8_t kTroopLimit[5][8] = {
    {64, 44, 54, 2, 4, 8, 0, 6}, {40, 34, 72, 3, 3, 0, 1, 12}, {4, 25, 81, 3, 4, 0, 1, 9},
    {4, 31, 81, 3, 0, 0, 0, 4},  {0, 9, 81, 3, 0, 0, 0, 3},
};

// Adds to a slot count only while it fits the byte.
bool GrowCount(uint8_t& count, int32_t gain) {
    if (count + gain > 255) return false;
    count = static_cast<uint8_t>(count + gain);
    return true;
}

} // namespace

int16_t AllocTempLocation() {
    for (int32_t i = kFirstTempLocation; i <= kLastTempLocation; ++i) {
        Location& l = gLocation[i];
        if (l.x < 1 && l.y < 1) {
            std::memset(&l, 0, sizeof l);
            ForgetLocationLayout();
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

int16_t GetTroopType(int32_t location) {
    if (!IsLocationIndex(location)) return 0;
    return static_cast<int16_t>(gLocation[location].facilityName - 290);
}

int16_t CreateTroopUnit(int32_t kind, int32_t strength, int32_t x, int32_t y) {
    if (kind < 1 || kind > 5) return -1;
    const int16_t slot = AllocTempLocation();
    if (slot < 1) return slot;
    Location& l = gLocation[slot];
    LocationPos& p = gLocationPos[slot];
    p.iconType = 26 + kind;
    l.altType = static_cast<int16_t>(26 + kind);
    l.facilityName = static_cast<int16_t>(290 + kind);
    l.type = LOC_TROOPS;
    l.size = 10;
    l.reconAge = static_cast<int16_t>(14 + Random(17));
    l.x = static_cast<int16_t>(x);
    l.y = static_cast<int16_t>(y);
    p.x = x;
    p.y = y;
    p.hidden = 0;
    l.side = 1;
    p.side = 1;
    int32_t capacity = 0;
    for (int32_t s = 0; s < 8; ++s) {
        l.deviceSlot[s] = kTroopDevices[s];
        l.deviceCount[s] = static_cast<uint8_t>((kTroopStart[kind - 1][s] * strength) % 256);
        if (s < 4)
            capacity += l.deviceCount[s] * gDevice[kTroopDevices[s]].effectiveness;
        else
            l.aaGuns = static_cast<uint8_t>(l.aaGuns + l.deviceCount[s]);
    }
    l.capacity = static_cast<int16_t>(capacity);
    l.size = l.capacity;
    ForgetLocationLayout();
    l.reportedCapacity =
        static_cast<int16_t>(RandomFrom1(static_cast<uint32_t>(l.capacity)) + l.capacity / 4);
    return slot;
}

void RefillTroopUnit(int32_t location, int32_t supply) {
    if (!IsLocationIndex(location)) return;
    const int32_t kind = GetTroopType(location);
    if (kind < 1 || kind > 5) return;
    Location& l = gLocation[location];
    const uint8_t* limit = kTroopLimit[kind - 1];
    const uint32_t bound = static_cast<uint32_t>(supply + 1);
    int32_t s = l.damage < 25 ? 3 : l.damage < 50 ? 2 : 1;
    for (int32_t slot = 0; slot < 2; ++slot) {
        const int32_t draw = Random(bound);
        int32_t& pool = gDevicePool[kTroopDevices[slot]];
        if (pool > draw + s && l.deviceCount[slot] < limit[slot] * s && GrowCount(l.deviceCount[slot], s))
            pool -= s;
    }
    {
        const int32_t draw = Random(bound);
        if (draw < 100 && l.deviceCount[2] < limit[2] * s) {
            s *= 3;
            GrowCount(l.deviceCount[2], s);
        }
    }
    {
        const int32_t draw = Random(bound);
        if (draw < 100 && l.deviceCount[3] < limit[3] * s) GrowCount(l.deviceCount[3], 1);
    }
    for (int32_t slot = 4; slot < 8; ++slot) {
        const int32_t draw = Random(bound);
        int32_t& pool = gDevicePool[kTroopDevices[slot]];
        if (pool > draw && l.deviceCount[slot] < limit[slot] * s && GrowCount(l.deviceCount[slot], 1))
            pool -= 1;
    }
}
