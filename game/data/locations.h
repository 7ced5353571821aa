// Places: the Location record and its companions (map positions, the x-sorted
// index, headquarters doctrine), and the services over them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/data/map_geometry.h"

static_assert(std::endian::native == std::endian::little, "saved blocks are little-endian byte images");

constexpr int32_t kLocationSlots = 6000;
constexpr int32_t kFirstAttackerLocation = 2500;
constexpr int32_t kFirstTempLocation = 1500;
constexpr int32_t kLastTempLocation = 2498;

// LocationType (also the TargetType of raids and doctrines).
enum LocationType : int16_t {
    LOC_AREA = 0,
    LOC_FACTORY = 1,
    LOC_RADAR = 2,
    LOC_AA_SITE = 3,
    LOC_HQ = 4,
    LOC_PRIMARY_AIRFIELD = 5,
    LOC_SECONDARY_AIRFIELD = 6,
    LOC_ALUMINUM = 7,
    LOC_DECOY = 8,
    LOC_OIL_STORAGE = 9,
    LOC_OIL_REFINERY = 10,
    LOC_SYNTHETIC_FUEL = 12,
    LOC_V_SITE = 24,
    LOC_RAILYARD = 25,
    LOC_PORT = 26,
    LOC_REGION_AVALANCHE = 27,
    LOC_REGION_OVERLORD = 28,
    LOC_TROOPS = 29,
    LOC_REGION_BALKANS = 30,
};
constexpr int32_t kLocationTypeCount = 31;

struct Location {
    char name[20];
    int16_t side;
    int16_t type;
    int16_t altType;
    int16_t x, y;
    int16_t parent;
    uint16_t deviceSlot[10];
    uint8_t deviceCount[10];
    uint16_t slotOutput[10];
    int16_t size;
    int16_t capacity;
    int16_t damage;
    int16_t commDamage;
    int16_t serviceDamage;
    int16_t reportedCapacity;
    int16_t reportedDamage;
    int16_t reportedFighters;
    int16_t reportedBalloons;
    int16_t reportedHeavyFlak;
    int16_t reportedLightFlak;
    int16_t fires;
    int16_t hitPoints;
    int16_t groupCount;
    uint8_t targeted;
    int32_t oil;
    int32_t fuel;
    int16_t delay;
    int16_t railDamage;
    int16_t reportedRailDamage;
    int16_t reconAge;
    int16_t facilityName;
    int16_t hitCount;
    int16_t radarDevice;
    int16_t radarJam;
    uint8_t aaGuns;
    uint8_t balloons;
    uint8_t aaSiteCount;
    int32_t maxTargetRange;
    int32_t maxTargetDamage;
    int16_t mandatoryTargetType;
    uint8_t moveCount;
    int16_t captureTimer;
    int16_t groundLink;
    int16_t railTraffic;
    int32_t value;
    int32_t reportedValue;
    int16_t aaSiteHost;
    uint16_t groupsByClass[8];
    uint8_t aaGunsMoving; // flak on its way here; the first of the spare bytes
    uint8_t reserved[109];
};
static_assert(offsetof(Location, groupsByClass) + sizeof(Location::groupsByClass) == 186);
static_assert(offsetof(Location, aaGunsMoving) == 186);
static_assert(sizeof(Location) == 296);

struct LocationPos {
    int32_t x, y;
    int16_t side;
    int32_t iconType;
    uint8_t hidden;
};
static_assert(offsetof(LocationPos, iconType) == 12 && offsetof(LocationPos, hidden) == 16);
static_assert(sizeof(LocationPos) == 20);

struct HQDoctrine {
    uint8_t doctrine[500];
    int32_t alertRadius5;
    int32_t alertRadius1;
    uint8_t primaryTargetType;
    uint8_t maxCloudCover;
    uint8_t minMorale;
    uint8_t computerControl;
    uint8_t reserved[20];
};
static_assert(offsetof(HQDoctrine, computerControl) == 511);
static_assert(sizeof(HQDoctrine) == 532);

extern Location gLocation[kLocationSlots];
extern LocationPos gLocationPos[kLocationSlots];
extern HQDoctrine gHQDoctrine[kLocationSlots];
extern uint32_t gLocationCount;
extern uint32_t gLocationByX[kLocationSlots];
extern uint32_t gLocationByXCount;
extern uint32_t gLocationPickList[kLocationSlots];
extern uint32_t gPickLocationCount;

// Long and short names of the location types; the facility names (row = type, 10 columns).
extern const char* const kLocationTypeNames[kLocationTypeCount];
extern const char* const kLocationTypeCodes[kLocationTypeCount];
extern const char* const kFacilityNames[kLocationTypeCount * 10];
// The facility name of a place ("" when its index is out of the table).
const char* GetFacilityName(int32_t location);

// True for an index that names a slot of the table.
inline bool IsLocationIndex(int32_t i) {
    return i >= 0 && i < kLocationSlots;
}
// The radius within which a place and its markers lie.
// Areas, plants, refineries, railyards and ports: the kinds whose bomb
// damage counts as industry.
inline bool IsIndustrialType(int32_t type) {
    return type == 0 || type == 7 || (type >= 9 && type <= 22) || type == 25 || type == 26;
}
inline int32_t LocationRadius(const Location& l) {
    return l.size / 100;
}

// Range searches and picking.
// Inline: the planning asks it of every place it weighs.
inline bool InMapBounds(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return false;
    if (gMapBounds.right < 1) return true;
    return x >= gMapBounds.left && x < gMapBounds.right && y >= gMapBounds.top && y < gMapBounds.bottom;
}
int32_t FindLocationByX(int32_t x);
int16_t FindNearbyLocation(int32_t x, int32_t y);
int16_t FindLocationAtPoint(int32_t x, int32_t y);
int16_t PickLocations(int32_t side, int32_t screenX, int32_t screenY, uint32_t* count);

// Command chain.
int16_t FindLocationHQ(int32_t location);
int16_t GetLocationCommand(int32_t location);

// Whether a place of a kind a region takes in counts as a target of the
// region type; false for any other target type.
bool InTargetRegion(int32_t location, int32_t targetType);
// Inline up to the region test: the planning asks it of every place it weighs.
inline bool IsTargetOfType(int32_t location, int32_t targetType) {
    if (targetType < 0) return true;
    if (!IsLocationIndex(location)) return false;
    const Location& l = gLocation[location];
    // A negative delay reads as a long one.
    if (static_cast<uint16_t>(l.delay) > 90) return false;
    if (l.delay >= 1 && l.type == LOC_AA_SITE) return false;
    if (l.type == targetType) return true;
    if (l.type == LOC_AREA && l.capacity > 1 && targetType == LOC_RAILYARD) return true;
    const bool region = targetType == LOC_REGION_AVALANCHE || targetType == LOC_REGION_BALKANS ||
                        targetType == LOC_REGION_OVERLORD;
    return region && InTargetRegion(location, targetType);
}

// Devices and flak.
void AddLocationDevices(int32_t location, int32_t device, int32_t n);
void CountLocationFlak(int32_t location, uint16_t* light, uint16_t* medium, uint16_t* heavy,
                       uint16_t* balloons);

// Ground-troop units.
int16_t AllocTempLocation();
int16_t GetTroopType(int32_t location);
int16_t CreateTroopUnit(int32_t kind, int32_t strength, int32_t x, int32_t y);
void RefillTroopUnit(int32_t location, int32_t supply);

// Bookkeeping.
// Whatever changes a place's type, side, size, parent or capacity (or
// rewrites the table) calls it, as do the rebuilds of the x-sorted index: the
// lists of places kept by those fields or in index order are built again.
void ForgetLocationLayout();
// Changes with every ForgetLocationLayout; never 0, so a list stamped 0 is
// built on its first use.
uint32_t LocationLayoutStamp();
// A list of place slots kept until the place layout changes: Get fills it
// afresh through build(slots) on its first use after a change.
class LayoutSlotList {
  public:
    template <typename Build> const std::vector<uint16_t>& Get(Build build) {
        if (stamp_ != LocationLayoutStamp()) {
            stamp_ = LocationLayoutStamp();
            slots_.clear();
            build(slots_);
        }
        return slots_;
    }

  private:
    std::vector<uint16_t> slots_;
    uint32_t stamp_ = 0;
};
// The slots of the places of one type (none for a type out of the table),
// and of the defender's places of every type in the table; ascending, kept
// until the layout changes. Only type and side pick a slot: the callers read
// every other field live.
const std::vector<uint16_t>& SlotsOfType(int32_t type);
const std::vector<uint16_t>& DefenderPlaceSlots();
void RebuildLocationIndex();
void InsertLocationIndex(int32_t location);
void CountBasedGroups();
void AssignAreaParents();
