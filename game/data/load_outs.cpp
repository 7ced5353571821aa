// Load-outs of a unit: every change to the unit's slots is made to all its planes too.
#include <cstring>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"

namespace {

// A unit from 1 reads its own slots (no load-out moves a plane between units); unit 0 keeps no list.
template <typename Fn> void ForEachGroupPlane(int32_t group, Fn fn) {
    if (gPlane == nullptr) return;
    if (group >= 1 && group < kGroupSlots) {
        const std::vector<uint32_t>& slots = PlaneSlotsOfGroup(group);
        // The list is held by reference and its size is read again on each pass, so fn may change
        // a plane's type and load but must leave its unit alone.
        for (size_t k = 0; k < slots.size(); ++k)
            fn(gPlane[slots[k]]);
        return;
    }
    // Unit 0 gets a full scan of the table, matched on the unit number each plane carries.
    for (int32_t i = 0; i < kPlaneSlots; ++i)
        if (gPlane[i].group == group) fn(gPlane[i]);
}

// The type of the variant chain next to t (up or down) when the chain links back; 0 when it does not.
int32_t ConsistentNeighbour(int32_t t, bool next) {
    if (!IsPlaneTypeIndex(t)) return 0;
    const int32_t n = next ? gPlaneType[t].nextType : gPlaneType[t].prevType;
    if (n < 1 || n == t || !IsPlaneTypeIndex(n)) return 0;
    // The link has to hold both ways. If type 12 names 13 as its next but 13 names 11 as its
    // previous, 12 has no next neighbour here and the callers leave the unit as it is.
    const int32_t back = next ? gPlaneType[n].prevType : gPlaneType[n].nextType;
    return back == t ? n : 0;
}

// Zero in tankSlot makes AddGroupRockets index the slots again, and zero in savedSlot lets
// IndexGroupDevices take an empty slot. Both must be reset whenever the load is replaced, or they
// would point into the old one.
void ClearSpecialLoad(Group& g) {
    g.specialLoad = 0;
    g.tankSlot = 0;
    g.savedSlot = 0;
    g.savedDevice = 0;
    g.savedCount = 0;
}

// The group and its planes take the default load of type `load`, and type `type`.
void TakeDefaultLoad(int32_t group, int32_t type, int32_t load) {
    // The two types differ only for the bomb load, where the unit keeps its own type but carries
    // its neighbour's devices.
    Group& g = gGroup[group];
    const PlaneType& pt = gPlaneType[load];
    g.planeType = static_cast<int16_t>(type);
    std::memcpy(g.devices, pt.devices, sizeof g.devices);
    std::memcpy(g.deviceCounts, pt.loadCounts, sizeof g.deviceCounts);
    std::memcpy(g.mountPosition, pt.mountPosition, sizeof g.mountPosition);
    ForEachGroupPlane(group, [&](Plane& p) {
        p.planeType = static_cast<int16_t>(type);
        std::memcpy(p.devices, pt.devices, sizeof p.devices);
        std::memcpy(p.deviceCounts, pt.loadCounts, sizeof p.deviceCounts);
        std::memcpy(p.mountPosition, pt.mountPosition, sizeof p.mountPosition);
    });
}

} // namespace

void IndexGroupDevices(int32_t group) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = g.devices[s];
        const uint8_t count = g.deviceCounts[s];
        if (d == 0) {
            // Zero stands for no slot found yet, so an empty slot 0 gives way to a later one: with
            // 0 and 3 empty, 3 is kept, and further empty slots are passed over.
            if (g.savedSlot == 0) {
                g.savedSlot = static_cast<uint8_t>(s);
                g.tankSlot = static_cast<uint8_t>(s);
                g.savedDevice = 0;
                g.savedCount = 0;
            }
            continue;
        }
        if (!IsDeviceIndex(d)) continue;
        const int16_t kind = gDevice[d].kind;
        if (kind == DEV_NAVIGATION && count > 0) g.navDevice = static_cast<uint8_t>(d);
        if ((kind == DEV_ELINT && count != 0) || (kind == DEV_AIRCRAFT_RADAR && count > 0))
            g.radarDevice = static_cast<uint8_t>(d);
        // A drop tank replaces an empty slot noted earlier, and the last tank wins. Its device and
        // count are saved so that RemoveGroupRockets can put them back.
        if (kind == DEV_DROP_TANK) {
            g.savedDevice = static_cast<uint8_t>(d);
            g.savedSlot = static_cast<uint8_t>(s);
            g.savedCount = count;
            g.tankSlot = static_cast<uint8_t>(s);
        }
    }
}

void SetGroupNextType(int32_t group) {
    if (!IsGroupIndex(group)) return;
    const int32_t n = ConsistentNeighbour(gGroup[group].planeType, true);
    if (n == 0) return;
    TakeDefaultLoad(group, n, n);
    ClearSpecialLoad(gGroup[group]);
}

void SetGroupPrevType(int32_t group) {
    if (!IsGroupIndex(group)) return;
    const int32_t p = ConsistentNeighbour(gGroup[group].planeType, false);
    if (p == 0) return;
    TakeDefaultLoad(group, p, p);
    ClearSpecialLoad(gGroup[group]);
}

void AddGroupRockets(int32_t group) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    // Indexing has to come before the rockets overwrite the slot, since it saves what the slot
    // held. A second call finds tankSlot set and keeps that first saved load.
    if (g.tankSlot == 0) IndexGroupDevices(group);
    const int32_t t = g.planeType;
    int32_t device = kRocketDevice;
    // Type 130 gets 4 rockets, or 24 of the later device in year 45. Type 25 goes from 2 to 24,
    // and other types from 2 to 12.
    int32_t count = ((t >= 120 && t <= 140) || (t >= 81 && t <= 85)) ? 4 : 2;
    if (gYear == 45 && gDevice[kRocketDevice45].loadCost > 0) {
        device = kRocketDevice45;
        count = t == 25 ? 24 : 6 * count;
    }
    const int32_t s = g.tankSlot;
    if (s >= 10) return;
    g.specialLoad = static_cast<uint8_t>(device);
    g.tankCount = static_cast<uint8_t>(count);
    g.devices[s] = static_cast<uint16_t>(device);
    g.deviceCounts[s] = static_cast<uint8_t>(count);
    g.mountPosition[s] = kExternalMount;
    ForEachGroupPlane(group, [&](Plane& p) {
        p.devices[s] = static_cast<uint16_t>(device);
        p.deviceCounts[s] = static_cast<uint8_t>(count);
    });
}

void RemoveGroupRockets(int32_t group) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    const int32_t s = g.savedSlot;
    if (s >= 10) return;
    // If the rockets went into an empty slot, the saved device and count are both 0 and the slot
    // is emptied again.
    g.devices[s] = g.savedDevice;
    g.deviceCounts[s] = g.savedCount;
    g.mountPosition[s] = kExternalMount;
    ForEachGroupPlane(group, [&](Plane& p) {
        p.devices[s] = g.savedDevice;
        p.deviceCounts[s] = g.savedCount;
    });
    g.specialLoad = 0;
}

void SetGroupBombLoad(int32_t group) {
    if (!IsGroupIndex(group)) return;
    const int32_t t = gGroup[group].planeType;
    const int32_t n = ConsistentNeighbour(t, true);
    if (n == 0) return;
    TakeDefaultLoad(group, t, n);
    ClearSpecialLoad(gGroup[group]);
    // This mark must follow ClearSpecialLoad, which zeroes it. The indexing comes last, so that it
    // reads the new devices with the saved slot already reset.
    gGroup[group].specialLoad = kBombSwapLoad;
    IndexGroupDevices(group);
}

void SetGroupStockLoad(int32_t group) {
    if (!IsGroupIndex(group)) return;
    const int32_t t = gGroup[group].planeType;
    // The neighbour serves only as a test: a unit whose type has no linked next type keeps its
    // present load. Otherwise this undoes SetGroupBombLoad, which left the unit's type unchanged.
    if (ConsistentNeighbour(t, true) == 0) return;
    TakeDefaultLoad(group, t, t);
    ClearSpecialLoad(gGroup[group]);
    IndexGroupDevices(group);
}
