// Air units (groups) and named aces, and the unit services.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kGroupSlots = 2000;
constexpr int32_t kFirstDetachmentGroup = 1500;
constexpr int32_t kAceSlots = 2000;

enum UnitKind : uint16_t {
    UNIT_GRUPPE = 0,
    UNIT_STAFFEL = 1,
    UNIT_SCHWARM = 2,
    UNIT_WING = 3,
    UNIT_GROUP = 4,
    UNIT_SQUADRON = 5,
    UNIT_FLIGHT = 6,
    UNIT_SECTION = 7,
    UNIT_DETACHMENT = 8,
};

enum Nationality : uint8_t {
    NAT_GERMAN = 0,
    NAT_ITALIAN = 1,
    NAT_CO_AXIS = 4,
    NAT_BRITISH = 5,
    NAT_AMERICAN = 10,
    NAT_ITALIAN_ALLIED = 18,
};
constexpr int32_t kNationalityCount = 19;
inline bool IsAxisNationality(int32_t n) {
    return n >= 0 && n <= 4;
}

struct Group {
    char name[20];
    uint16_t side;
    uint16_t kind;
    int16_t planeType;
    uint32_t leader;
    uint16_t hq;
    int16_t base;
    uint16_t devices[10];
    uint8_t deviceCounts[10];
    uint8_t mountPosition[10];
    uint8_t morale;
    uint8_t experience;
    uint8_t alertType;
    uint8_t launchDelay;
    uint8_t attackDoctrine;
    uint16_t interceptTarget;
    int32_t patrolX, patrolY;
    uint8_t planesByStatus[10]; // status order 10, 9, 8, 7, 6, 5, 4, 2, 3, 1: use PlanesByStatus()
    uint8_t planeCount;
    int16_t raid[2];
    uint16_t raidAltitude[2];
    uint8_t raidRole[2];
    int16_t raidDelay[2];
    uint8_t alertFlag;
    uint8_t nationality;
    uint16_t arrivalDelay;
    int16_t detachment;
    int16_t parent;
    uint8_t navDevice;
    uint8_t radarDevice;
    int16_t kills;
    int16_t groundKills;
    int16_t pilotsKia, pilotsWia, pilotsMia;
    int16_t planesLost;
    int16_t lostToFlak;
    int16_t lostOnGround;
    uint8_t typeChosen;
    uint8_t specialLoad;
    uint8_t tankSlot;
    uint8_t tankCount;
    uint8_t savedDevice, savedSlot, savedCount;
    uint16_t range;
    uint8_t reserved[102];
};
static_assert(offsetof(Group, leader) == 28 && offsetof(Group, planesByStatus) == 92);
static_assert(offsetof(Group, range) == 152);
static_assert(sizeof(Group) == 256);

// Position of a plane status (1..10) in Group.planesByStatus; -1 for any other code.
inline constexpr int8_t kPlanesByStatusSlot[11] = {-1, 9, 7, 8, 6, 5, 4, 3, 2, 1, 0};
constexpr int32_t PlanesByStatusSlot(int32_t status) {
    return status >= 0 && status <= 10 ? kPlanesByStatusSlot[status] : -1;
}
// The tally of planes of a status; a code outside 1..10 has none.
inline uint8_t PlanesByStatus(const Group& g, int32_t status) {
    const int32_t slot = PlanesByStatusSlot(status);
    return slot < 0 ? 0 : g.planesByStatus[slot];
}
// A unit still on its way (days until it arrives) has planes and a base
// already, but flies for neither side until the day it arrives.
inline bool HasArrived(const Group& g) {
    return g.arrivalDelay == 0;
}
// Whatever writes a unit's tallies (planeCount, planesByStatus) other than through PlanesByStatusRef
// says so, for the airfield sweep's kept counts: the one unit (a record outside the table is none) or
// every unit.
void NoteGroupTallyWrite(const Group& g);
void NoteAllGroupTalliesWritten();
// Writable tally of a status 1..10 (nullptr for any other code).
inline uint8_t* PlanesByStatusRef(Group& g, int32_t status) {
    const int32_t slot = PlanesByStatusSlot(status);
    if (slot < 0) return nullptr;
    NoteGroupTallyWrite(g);
    return &g.planesByStatus[slot];
}

struct Ace {
    char name[20];
    uint8_t rated;
    uint8_t leadership;
    uint8_t inspiration;
    uint32_t pilot;
    uint8_t reserved[20];
};
static_assert(offsetof(Ace, pilot) == 24);
static_assert(sizeof(Ace) == 48);

extern Group gGroup[kGroupSlots];
extern Ace gAce[kAceSlots];

inline bool IsGroupIndex(int32_t i) {
    return i >= 0 && i < kGroupSlots;
}

extern const char* const kUnitKindNames[9];
extern const char* const kNationalityNames[kNationalityCount];

// Allocation and counts.
int16_t AllocGroup();
void RefreshRosterCounts();

// A unit whose nationality is outside the table takes German, British or American by its index.
int32_t SettleGroupNationality(int32_t group);

// Building units.
void BuildGroup(int32_t group);
void ReinforceGroups(int32_t n);
int16_t CreateDetachment(int32_t group, int32_t raid);

constexpr int32_t kGroupPlaneIndexSize = 100;
// The planes of each group in plane-index order (the first 99 counted). Written only by the airfield
// sweep's tally: whatever else writes it must ForgetTableCaches.
extern uint32_t gGroupPlaneIndex[2000][kGroupPlaneIndexSize];

// The airfield sweep's running tallies of each unit's planes (planeCount, planesByStatus and the unit's
// row of gGroupPlaneIndex), counted slot by slot in ascending order over the slots below the bound,
// each plane as it was when the walk passed it. They are counted lazily: a unit is brought up to the
// walk's position only when its tallies are read, when a plane it held at a passed slot changes, and
// at the end, where a unit none of whose planes changed takes the last walk's counts.
// Starts a walk: every unit's tallies are zero.
void StartUnitTallyWalk(uint32_t bound);
// The slots below this one have been passed.
void MoveUnitTallyWalk(uint32_t slot);
// The unit's tallies (1..1999) as the eager walk holds them at the walk's position.
void CatchUpUnitTally(int32_t group);
void CatchUpAllUnitTallies();
// Every unit counted to the bound; the walk ends.
void FinishUnitTallyWalk();
// The units (1..1999) with a plane in reserve at the end of the last walk, bit (unit % 64) of word
// (unit / 64): read only straight after it, before anything writes the tallies.
constexpr uint32_t kUnitSetWords = (kGroupSlots + 63) / 64;
const uint64_t* UnitsWithReservePlanes();
// A write of the unit or the status of a slot of the live table, before the copy changes.
void NoteUnitTallyWrite(uint32_t slot, int32_t oldGroup, int32_t newGroup);
// The last walk's counts are no longer those of the table (a new or rewritten table).
void ForgetUnitTallies();
// The first unit whose tallies differ from an eager count of the table as it stands, among the units
// the last walk neither recounted nor saw a passed plane of change; -1 when all match.
int32_t FindUnitTallyMismatch();

// Unit services.
void TallyGroupPlanes(int32_t group);
int16_t GetGroupHQ(int32_t group);
int16_t GetGroupRole(int32_t group);
int16_t GetGroupFatigue(int32_t group);
int16_t GetGroupSkill(int32_t group);
// The same averages read from the unit's pilot list instead of a pass over
// the whole pilot table, for callers that ask for a few units at a time.
int16_t GetListedGroupFatigue(int32_t group);
int16_t GetListedGroupSkill(int32_t group);
void LowerGroupMorale(int32_t group, int32_t n);
void RaiseGroupMorale(int32_t group, int32_t n);
void LowerRaidMorale(int32_t raid, int32_t n);
