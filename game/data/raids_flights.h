// Raids (planned missions) and flights (airborne formations) with their map
// positions, slot rules and the small flight services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kRaidSlots = 200;
constexpr int32_t kFlightSlots = 1000;
constexpr int32_t kFirstFreeFlight = 201;

enum MissionType : uint16_t {
    MISSION_BOMBING = 1,
    MISSION_BOMBING_OPPORTUNITY = 2,
    MISSION_PATHFINDER = 3,
    MISSION_RECON = 4,
    MISSION_ELECTRONIC_WARFARE = 5,
    MISSION_CLOSE_ESCORT = 6,
    MISSION_HIGH_ESCORT = 7,
    MISSION_SWEEP = 8,
    MISSION_NIGHT_INTRUDER = 9,
    MISSION_INTERCEPT = 10,
    MISSION_PATROL = 11,
    MISSION_RETURNING = 12,
};

enum RaidKind : uint8_t {
    RAID_BOMBING = 1,
    RAID_NIGHT_BOMBING = 2,
    RAID_RECON = 3,
    RAID_SWEEP = 4,
    RAID_NIGHT_INTRUDER = 5,
};

struct Raid {
    int16_t leadGroup;
    int16_t leadFlight;
    int16_t primaryTarget;
    int16_t secondaryTarget;
    int32_t targetX, targetY;
    int32_t secondaryX, secondaryY;
    int32_t patrolX, patrolY;
    int32_t formUpX, formUpY;
    int16_t shuttleBase;
    int32_t shuttleX, shuttleY;
    int32_t inbound1X, inbound1Y, inbound2X, inbound2Y, inbound3X, inbound3Y;
    int32_t outbound3X, outbound3Y, outbound2X, outbound2Y, outbound1X, outbound1Y;
    int32_t initialX, initialY;
    int32_t exitX, exitY;
    uint16_t formUpTime;
    uint16_t departMinute;
    int16_t startMinute;
    int16_t maxFighterDelay;
    int16_t startHour;
    int16_t startMinuteOfHour;
    uint16_t altitude;
    uint16_t interceptorCount;
    uint16_t committedByType[500];
    uint16_t destroyedByType[500];
    uint16_t damagedByType[500];
    int16_t attackTarget;
    int16_t aimTarget;
    int16_t plannedSecondary;
    int16_t launchPrimaryDamage, launchSecondaryDamage;
    uint8_t complete;
    uint8_t night;
    uint8_t targetNotFound;
    uint8_t singlePlane;
    int16_t planesLaunched;
    uint8_t raidKind;
    uint16_t planningHQ;
    uint8_t reserved[68];
};
static_assert(offsetof(Raid, shuttleX) == 44 && offsetof(Raid, committedByType) == 132);
static_assert(offsetof(Raid, planningHQ) == 3150);
static_assert(sizeof(Raid) == 3220);

struct Flight {
    int16_t group;
    int16_t raid;
    uint16_t plotNumber;
    int16_t planeType;
    int16_t planeCount;
    int16_t attacksThisMinute;
    int16_t plotStrength;
    int16_t estStrength, estSpeed;
    uint16_t estAltitude;
    uint16_t missionType;
    uint16_t attackDoctrine;
    uint8_t moveMode;
    int16_t leader;
    uint16_t navDevice;
    uint16_t radarDevice;
    int16_t jamLevel;
    int32_t targetX, targetY;
    int32_t originX, originY;
    int32_t legStartX, legStartY, legEndX, legEndY;
    int32_t wayX[10], wayY[10];
    int32_t patrolX, patrolY;
    uint16_t interceptLink;
    uint8_t detection;
    uint8_t idLevel;
    uint16_t orderedAltitude;
    uint16_t altitude;
    int16_t disruption;
    int32_t movePoints;
    int32_t stepCost;
    uint16_t speed;
    uint16_t photoReport[8];
    uint16_t sightReports[3][8];
    uint8_t withLead;
    uint8_t taskDone;
    uint8_t routedHome;
    uint8_t homeAirspace;
    uint8_t straggler;
    uint8_t jamLevelB;
    int32_t minuteStartX, minuteStartY;
    int32_t moveDelay;
    uint16_t bestSkill;
    uint16_t firstPlane; // as Plane.nextPlane
    uint8_t specialLoad;
    uint8_t engaged;
    uint16_t minutesAloft;
    uint8_t lowFuelCount;
    uint8_t damagedCount;
    uint8_t jamLevelC;
    uint8_t onStation;
    uint8_t fullSpeedMinutes;
    uint8_t reserved[51];
};
static_assert(offsetof(Flight, targetX) == 36 && offsetof(Flight, movePoints) == 168);
static_assert(offsetof(Flight, fullSpeedMinutes) == 272);
static_assert(sizeof(Flight) == 324);

struct FlightPos {
    int32_t x, y;
    int16_t side;
    int32_t typeCode;
    uint8_t hidden;
};
static_assert(offsetof(FlightPos, typeCode) == 12 && offsetof(FlightPos, hidden) == 16);
static_assert(sizeof(FlightPos) == 20);

extern Raid gRaid[kRaidSlots];
extern Flight gFlight[kFlightSlots];
extern FlightPos gFlightPos[kFlightSlots];
extern FlightPos gFlightPosPrev[kFlightSlots];
extern uint32_t gFlightCount;

inline bool IsRaidIndex(int32_t i) {
    return i >= 0 && i < kRaidSlots;
}
inline bool IsFlightIndex(int32_t i) {
    return i >= 0 && i < kFlightSlots;
}

extern const char* const kRaidKindNames[6];

// The first free raid slot, or -1 when all are taken; nothing changes.
int16_t FirstFreeRaid();
// Clears and returns the first free slot; -1 when all are taken.
int16_t AllocRaid();
int32_t FreeRaid(int32_t raid);
int16_t AllocFlight();
void RecountFlights();
void RecountFlight(int32_t flight);

// While a scope is open (the action minute), the planes of each flight are
// read from lists built from the plane table on first use rather than from a
// scan of the whole table. Only the minute's own services give planes a new
// flight then, and each tells the lists through NotePlaneFlight.
class FlightPlaneScope {
  public:
    FlightPlaneScope();
    ~FlightPlaneScope();
    FlightPlaneScope(const FlightPlaneScope&) = delete;
    FlightPlaneScope& operator=(const FlightPlaneScope&) = delete;
};
// After a plane's flight was set.
void NotePlaneFlight(int32_t plane);
// The plane indexes from 1 that may fly in the flight (from 1), ascending: all
// whose flight it is, and perhaps some that have left it; null outside a scope.
const std::vector<uint32_t>* FlightPlaneList(int32_t flight);

// Calls fn(i) for each plane index in [1, end) that may fly in the flight, in
// ascending order, until fn returns false; fn checks the plane's flight.
template <typename Fn> void ForEachFlightPlaneSlot(int32_t flight, uint32_t end, Fn fn) {
    const std::vector<uint32_t>* list = FlightPlaneList(flight);
    if (list == nullptr) {
        for (uint32_t i = 1; i < end; ++i)
            if (!fn(i)) return;
        return;
    }
    for (const uint32_t i : *list)
        if (i >= end || !fn(i)) return;
}
// While a scope is open (the action minute), the slots that may hold a flight
// with a type or with planes are read from a list built from the flight table
// on first use rather than from a scan of every slot. AllocFlight and
// RecountFlight add the slots they hand out or fill; a slot that empties may
// linger, so readers check the flight.
class LiveFlightScope {
  public:
    LiveFlightScope();
    ~LiveFlightScope();
    LiveFlightScope(const LiveFlightScope&) = delete;
    LiveFlightScope& operator=(const LiveFlightScope&) = delete;
};
// The ascending slots that may hold a flight with a type or planes (a slot whose type was taken
// keeps its place); null outside a scope.
const std::vector<uint16_t>* LiveFlightSlots();
// Of those, the ones that may hold a flight of a side other than side: for side 0 or 1, the
// slots of other sides when the scope's lists were built and every slot noted since (flights
// change side only when their slot is handed out); for another side, every live slot. Null
// outside a scope.
const std::vector<uint16_t>* LiveEnemySlots(int32_t side);

// A walk up an ascending list of flight slots, or up every slot without a list.
// Next(after) gives the smallest listed slot above after (kFlightSlots when none):
// asked after each answer it steps at once, and a slot added to the list above
// the walk's place on the way is met.
class SlotWalk {
  public:
    explicit SlotWalk(const std::vector<uint16_t>* slots) : slots_(slots) {}
    int32_t Next(int32_t after) {
        if (slots_ == nullptr) return after + 1 < kFlightSlots ? after + 1 : kFlightSlots;
        const std::vector<uint16_t>& v = *slots_;
        // An item added below the last answer moves it: then the place is sought again.
        const size_t k = at_ < v.size() && v[at_] == after ? at_ + 1 : Seek(after);
        if (k >= v.size()) return kFlightSlots;
        at_ = k;
        return v[k];
    }

  private:
    size_t Seek(int32_t after) const;
    const std::vector<uint16_t>* slots_;
    size_t at_ = static_cast<size_t>(-1);
};
// Calls fn(i) for each listed slot below end, ascending (every slot below end without a list), until
// fn returns false. Only for walks that add no slot to the list on the way, or stop when they do; the
// others take a SlotWalk.
template <typename Fn> void ForEachListedSlot(const std::vector<uint16_t>* slots, int32_t end, Fn fn) {
    if (slots == nullptr) {
        for (int32_t i = 0; i < end; ++i)
            if (!fn(i)) return;
        return;
    }
    // Every listed slot is below kFlightSlots: the whole-list walks, the enemy searches among them,
    // test no bound.
    if (end >= kFlightSlots) {
        for (const uint16_t i : *slots)
            if (!fn(static_cast<int32_t>(i))) return;
        return;
    }
    for (const uint16_t i : *slots)
        if (i >= end || !fn(static_cast<int32_t>(i))) return;
}
void CountInterceptors(int32_t flight);
void ClimbFlight(int32_t flight);
void CalcFlightSpeed(int32_t flight);
void SetRaidSpeed(int32_t leadFlight);
