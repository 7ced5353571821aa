// Aircraft types, devices, the production line of factory machines, and the
// load-out services of a unit.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kPlaneTypeSlots = 500;
constexpr int32_t kDeviceSlots = 500;
constexpr int32_t kProductionLineSlots = 500;

// The values index kPlaneClassNames, so a new class needs a name at the same position and a larger
// array bound.
enum PlaneClass : uint16_t {
    CLASS_FIGHTER = 0,
    CLASS_FIGHTER_BOMBER = 1,
    CLASS_NIGHT_FIGHTER = 2,
    CLASS_DIVE_BOMBER = 3,
    CLASS_LEVEL_BOMBER = 4,
    CLASS_RECON = 5,
    CLASS_JET_FIGHTER = 6,
    CLASS_ELECTRONIC_WARFARE = 7,
};

// The values index kDeviceKindNames in the same way; inserting a kind in the middle would shift
// the names of those after it.
enum DeviceKind : int16_t {
    DEV_GUN = 0,
    DEV_GA_ROCKET = 1,
    DEV_PGM = 2,
    DEV_GP_BOMB = 3,
    DEV_INCENDIARY = 4,
    DEV_DROP_TANK = 5,
    DEV_RADAR_DETECTOR = 6,
    DEV_JAMMING = 7,
    DEV_NAVIGATION = 8,
    DEV_AIRCRAFT_RADAR = 9,
    DEV_GROUND_RADAR = 10,
    DEV_AA_ROCKET = 11,
    DEV_FLAK = 12,
    DEV_BALLOON = 13,
    DEV_FACTORY_MACHINE = 14,
    DEV_ELINT = 15,
};

constexpr int32_t kRocketDevice = 76;
constexpr int32_t kRocketDevice45 = 77;
constexpr uint8_t kBombSwapLoad = 13;
constexpr uint8_t kExternalMount = 12;

// The record is fixed at 160 bytes. One padding byte after maneuver aligns fuel at offset 34,
// which puts devices at 38.
struct PlaneType {
    char name[20];
    uint16_t planeClass;
    int16_t picture;
    uint16_t maxAltitude;
    int16_t speed;
    int16_t cruiseSpeed;
    int16_t climb;
    uint8_t maneuver;
    int16_t fuel;
    uint8_t armor;
    uint8_t durability;
    uint16_t devices[10];
    uint8_t loadCounts[10];
    uint8_t mountPosition[10];
    int16_t load;
    uint8_t availMonth, availYear;
    uint8_t endMonth, endYear;
    uint16_t developPoints;
    uint8_t yearOutput[6];
    uint16_t repairMinutes;
    uint8_t fuelUse;
    uint8_t service;
    int16_t upgradeType;
    uint16_t nextType;
    uint16_t prevType;
    // prevType ends at offset 102, and these 58 bytes make up 160. A field added before them must
    // be paid for here, or the size assert fails.
    uint8_t reserved[58];
};
static_assert(offsetof(PlaneType, devices) == 38 && offsetof(PlaneType, prevType) == 100);
static_assert(sizeof(PlaneType) == 160);

// The name and ten 2-byte fields take 40 bytes, and reserved fills the rest up to 246.
struct Device {
    char name[20];
    int16_t kind;
    int16_t loadCost;
    int16_t range;
    int16_t effectiveness;
    int16_t penetration;
    int16_t accuracy;
    int16_t special1, special2;
    int16_t special3, special4;
    uint8_t reserved[206];
};
static_assert(offsetof(Device, special4) == 38);
static_assert(sizeof(Device) == 246);

// Five 2-byte fields leave no padding, so 500 entries come to the 5000 bytes asserted below.
struct ProductionLineEntry {
    uint16_t line; // the machine's Device.special3
    uint16_t device;
    uint16_t effectiveness;
    uint16_t accuracy;
    uint16_t special4;
};
static_assert(sizeof(ProductionLineEntry) == 10);

extern PlaneType gPlaneType[kPlaneTypeSlots];
extern Device gDevice[kDeviceSlots];
extern ProductionLineEntry gProductionLine[kProductionLineSlots];
static_assert(sizeof(gProductionLine) == 5000);

// Index 0 passes here, although a plane record with a type below 1 counts as a free slot. Code
// that needs a real type must test for that itself.
inline bool IsPlaneTypeIndex(int32_t i) {
    return i >= 0 && i < kPlaneTypeSlots;
}
inline bool IsDeviceIndex(int32_t i) {
    return i >= 0 && i < kDeviceSlots;
}

extern const char* const kPlaneClassNames[8];
extern const char* const kDeviceKindNames[16];
extern const char* const kMountPositionLabels[13];

// Load-outs of a unit and all its planes.
void IndexGroupDevices(int32_t group);
void SetGroupNextType(int32_t group);
void SetGroupPrevType(int32_t group);
void AddGroupRockets(int32_t group);
void RemoveGroupRockets(int32_t group);
void SetGroupBombLoad(int32_t group);
void SetGroupStockLoad(int32_t group);
