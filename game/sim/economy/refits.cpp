/*
 * Fits newer devices to ready aircraft by a timetable. From 1943 the campaign month sets a quota
 * for each table row, and a pass over gPlane hands the quotas out in plane order until they run
 * out. A row either swaps a weaker device of the same kind or fills an empty slot. From July to
 * December 1941 an occasional refit of one headquarters' level bombers runs instead.
 */
#include "game/sim/economy/refits.h"

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/calendar.h"

namespace {

constexpr uint8_t kInternalMount = 11;

struct Step {
    int16_t month;
    int8_t quota;
};

// One schedule row: the device, whether it is added or upgraded, and the
// daily quota from each month index on.
struct RefitRow {
    int16_t device;
    bool add;
    Step steps[5];
};

// Row positions carry meaning: RowMatches picks aircraft by them, and RefitAircraft singles out
// rows 0, 1, 4 and 5. Moving a row would give its device to other aircraft.
constexpr RefitRow kRows[9] = {
    {49, false, {{17, 1}, {19, 2}, {21, 3}, {24, 4}, {26, 5}}},
    {48, false, {{2, 1}, {3, 3}, {4, 5}, {-1, 0}, {-1, 0}}},
    {41, true, {{2, 1}, {3, 3}, {4, 5}, {-1, 0}, {-1, 0}}},
    {54, false, {{2, 1}, {9, 2}, {11, 3}, {13, 4}, {15, 5}}},
    {189, false, {{13, 1}, {17, 2}, {21, 3}, {24, 5}, {-1, 0}}},
    {192, true, {{13, 1}, {20, 2}, {23, 5}, {-1, 0}, {-1, 0}}},
    {56, true, {{8, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}}},
    {55, true, {{5, 1}, {13, 2}, {17, 3}, {21, 4}, {25, 5}}},
    {84, false, {{4, 1}, {5, 2}, {6, 4}, {7, 5}, {-1, 0}}},
};

// The last step reached wins, so the months in a row must ascend; -1 marks an unused step. The
// first row gives 0 in month 16 and 2 in month 20.
int32_t QuotaAt(const RefitRow& row, int32_t month) {
    int32_t q = 0;
    for (const Step& s : row.steps)
        if (s.month >= 0 && month >= s.month) q = s.quota;
    return q;
}

int32_t DeviceKindOf(int32_t device) {
    return IsDeviceIndex(device) ? gDevice[device].kind : -1;
}

bool RowMatches(int32_t row, const Plane& p) {
    const int32_t t = p.planeType;
    const bool nightFighter =
        IsPlaneTypeIndex(t) && t < 200 && gPlaneType[t].planeClass == CLASS_NIGHT_FIGHTER;
    switch (row) {
    case 0:
    case 1:
    case 2:
        return nightFighter;
    case 3:
        return t == 203;
    case 4:
        return t == 205 || t == 206;
    case 5:
        return t == 350 || t == 351;
    case 6:
        return t == 283 || t == 287;
    case 7:
        return p.group == 756 || t == 82;
    default:
        return t == 315 || t == 316;
    }
}

bool Fit(int32_t plane, const RefitRow& row) {
    return row.add ? AddPlaneDevice(plane, row.device, kInternalMount, 1)
                   : UpgradePlaneDevice(plane, row.device);
}

} // namespace

bool UpgradePlaneDevice(int32_t plane, int32_t device) {
    if (gPlane == nullptr || !IsPlaneIndex(plane) || !IsDeviceIndex(device)) return false;
    Plane& p = gPlane[plane];
    const Device& fresh = gDevice[device];
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = p.devices[s];
        if (d <= 0 || !IsDeviceIndex(d) || p.deviceCounts[s] == 0) continue;
        // The new device must be strictly more effective, so a slot that already holds it is
        // passed over. One slot changes per call and keeps its count and mount.
        if (gDevice[d].kind != fresh.kind || gDevice[d].effectiveness >= fresh.effectiveness) continue;
        p.devices[s] = static_cast<uint16_t>(device);
        return true;
    }
    return false;
}

bool AddPlaneDevice(int32_t plane, int32_t device, int32_t mountPosition, int32_t count) {
    if (gPlane == nullptr || !IsPlaneIndex(plane) || !IsDeviceIndex(device) || count < 1) return false;
    Plane& p = gPlane[plane];
    bool fitted = false;
    for (int32_t s = 0; s < 10; ++s) {
        // The walk ends at a matching fitting or at the first empty slot, whichever comes first; a
        // plane with neither gets nothing.
        if (p.devices[s] == device && p.mountPosition[s] == mountPosition && p.deviceCounts[s] > 0) break;
        if (p.deviceCounts[s] == 0) {
            p.devices[s] = static_cast<uint16_t>(device);
            p.deviceCounts[s] = static_cast<uint8_t>(count > 255 ? 255 : count);
            p.mountPosition[s] = static_cast<uint8_t>(mountPosition);
            fitted = true;
            break;
        }
    }
    // Stands outside the loop, so the group records the device even when this plane already
    // carried it.
    if (DeviceKindOf(device) == DEV_NAVIGATION && IsGroupIndex(p.group))
        gGroup[p.group].navDevice = static_cast<uint8_t>(device);
    return fitted;
}

void RefitAircraft() {
    if (gPlane == nullptr) return;
    if (gYear == 41 && gMonth >= 7) {
        // One draw decides for the whole pass: either every matching bomber is tried or none is.
        if (Random(120) >= 2) return;
        for (uint32_t i = 0; i < gPlaneCount && i < static_cast<uint32_t>(kPlaneSlots); ++i) {
            const Plane& p = gPlane[i];
            if (p.status != PLANE_READY || !IsPlaneTypeIndex(p.planeType) || !IsGroupIndex(p.group)) continue;
            if (gPlaneType[p.planeType].planeClass != CLASS_LEVEL_BOMBER || gGroup[p.group].hq != 2514)
                continue;
            UpgradePlaneDevice(static_cast<int32_t>(i), 92);
        }
        return;
    }
    if (gYear < 43) return;
    const int32_t month = GetCampaignMonth();
    int32_t quota[9];
    for (int32_t r = 0; r < 9; ++r)
        quota[r] = QuotaAt(kRows[r], month);
    // Applied on top of the table, so both rows can start early: before month 13 their quota rises
    // from 0 to 1.
    if (gDeviceUseCount[48] > 99) {
        ++quota[4];
        ++quota[5];
    }
    for (uint32_t i = 0; i < gPlaneCount && i < static_cast<uint32_t>(kPlaneSlots); ++i) {
        const Plane& p = gPlane[i];
        if (p.status != PLANE_READY) continue;
        for (int32_t r = 0; r < 9; ++r) {
            // The second row stands in for the first once that has nothing left today.
            if (r == 0 && quota[0] <= 0) continue;
            if (r == 1 && quota[0] > 0) continue;
            if (quota[r] <= 0 || !RowMatches(r, p)) continue;
            // Only a successful fitting uses up quota, and one plane can be fitted by several rows
            // in the same pass.
            if (Fit(static_cast<int32_t>(i), kRows[r])) --quota[r];
        }
    }
}
