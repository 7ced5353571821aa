// Planes and pilots: records, allocation, pilot names, experience, fatigue,
// replacements and the fate of a destroyed plane's pilot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kPlaneSlots = 50000;
constexpr int32_t kPilotSlots = 50000;

enum PlaneStatus : uint8_t {
    PLANE_FREE = 0,
    PLANE_REPAIRING = 1,
    PLANE_RESERVE = 2,
    PLANE_TRANSIT = 3,
    PLANE_MAINTENANCE = 4,
    PLANE_FUELLING = 5,
    PLANE_READY = 6,
    PLANE_ASSIGNED = 7,
    PLANE_TAKING_OFF = 8,
    PLANE_FLYING = 9,
    PLANE_LANDING = 10,
};

enum PilotStatus : uint8_t {
    PILOT_FREE = 0,
    PILOT_ACTIVE = 1,
    PILOT_WOUNDED = 2,
    PILOT_MISSING = 3,
    PILOT_KILLED = 4,
};

// The plane fields that the passes over the whole table read are kept in a
// compact copy beside the live table (PlaneKeys): each such field reports its
// writes. A write through any assignment of the field (a plain, compound or
// copy assignment, or the whole record's) keeps the copy; a table written as
// bytes (a load, a reset, a fixture) must be followed by ForgetTableCaches.
enum class PlaneKey : uint8_t { kType, kPilot, kFlight, kGroup, kStatus, kTimer };

constexpr uintptr_t kPlaneRecordSize = 84;
// The address of the table the copy mirrors; 0 while the copy is forgotten.
extern uintptr_t gPlaneKeysBase;
// A write of a key field of the mirrored table's slot.
void NotePlaneKey(uint32_t slot, PlaneKey key, int32_t value);

template <typename T, PlaneKey K> class PlaneField {
  public:
    PlaneField() = default;
    constexpr PlaneField(T v) : v_(v) {}
    PlaneField(const PlaneField&) = default;
    PlaneField& operator=(const PlaneField& o) {
        Set(o.v_);
        return *this;
    }
    PlaneField& operator=(T v) {
        Set(v);
        return *this;
    }
    constexpr operator T() const { return v_; }
    // A write the caller has made in the copy itself, one that leaves its walk word and sets as they are.
    void StoreKept(T v) { v_ = v; }
    PlaneField& operator+=(int64_t d) {
        Set(static_cast<T>(v_ + d));
        return *this;
    }
    PlaneField& operator-=(int64_t d) {
        Set(static_cast<T>(v_ - d));
        return *this;
    }
    PlaneField& operator++() { return *this += 1; }
    PlaneField& operator--() { return *this -= 1; }
    T operator++(int) {
        const T old = v_;
        *this += 1;
        return old;
    }
    T operator--(int) {
        const T old = v_;
        *this -= 1;
        return old;
    }

  private:
    // Defined below the copy, which a timer's write keeps itself.
    void Set(T v);
    T v_;
};

struct Plane {
    PlaneField<int16_t, PlaneKey::kType> planeType;
    PlaneField<int32_t, PlaneKey::kPilot> pilot;
    PlaneField<uint16_t, PlaneKey::kFlight> flight;
    PlaneField<int16_t, PlaneKey::kGroup> group;
    uint16_t devices[10];
    uint8_t deviceCounts[10];
    uint8_t mountPosition[10];
    int32_t fuel;
    int32_t extraFuel;
    PlaneField<uint8_t, PlaneKey::kStatus> status;
    uint8_t damage;
    PlaneField<uint16_t, PlaneKey::kTimer> timer;
    int32_t lastAttacker;
    uint16_t coned;
    uint8_t engaged;
    uint16_t nextPlane; // 0 ends the chain; unsigned, so plane indexes past 32767 fit
    uint8_t reserved[10];
};
static_assert(offsetof(Plane, fuel) == 52 && offsetof(Plane, nextPlane) == 72);
static_assert(offsetof(Plane, pilot) == 4 && offsetof(Plane, group) == 10 && offsetof(Plane, status) == 60 &&
              offsetof(Plane, timer) == 62);
static_assert(sizeof(Plane) == kPlaneRecordSize && alignof(Plane) == 4);

struct Pilot {
    char name[20];
    int32_t plane;
    int16_t group;
    uint16_t experiencePoints;
    int16_t fatiguePoints;
    int16_t kills;
    uint16_t groundKills;
    uint16_t sorties;
    uint8_t side;
    uint8_t rank;
    uint8_t skill;
    uint8_t fatigue;
    uint8_t status;
    uint8_t woundDays;
    uint8_t unavailable;
    uint32_t ace;
    uint8_t nationality;
    uint8_t leadership;
    uint8_t inspiration;
    int16_t planeType;
    uint8_t fateDay, fateMonth, fateYear, fateTurn;
    uint8_t keep;
    uint8_t reserved[29];
};
static_assert(offsetof(Pilot, ace) == 44 && offsetof(Pilot, keep) == 58);
static_assert(sizeof(Pilot) == 88);

// Allocated from the engine heap at start-up; tests allocate their own.
extern Plane* gPlane;
extern Pilot* gPilot;
extern uint32_t gPlaneCount;
extern uint32_t gPlaneHint;
extern uint32_t gPilotCount;
extern uint16_t gSurnameUse[1800];
extern uint32_t gKillReportPilot;
extern uint32_t gFateReportPilot;

constexpr uint32_t kPlaneSetWords = (kPlaneSlots + 63) / 64;
// The bits below bit n of a word of such a set (n from 0 to 64).
constexpr uint64_t LowBits(uint32_t n) {
    return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

// A ground status whose timer ran out before the airfield tick still lasts a minute.
constexpr uint32_t kTimedGroundStatuses =
    1u << PLANE_REPAIRING | 1u << PLANE_TRANSIT | 1u << PLANE_MAINTENANCE | 1u << PLANE_FUELLING;
constexpr bool TimedGroundStatus(uint32_t status) {
    return status < 32 && (kTimedGroundStatuses >> status & 1u) != 0;
}

// The compact copy of the live table's key fields, slot by slot.
struct PlaneKeys {
    int16_t planeType[kPlaneSlots];
    int32_t pilot[kPlaneSlots];
    uint16_t flight[kPlaneSlots];
    int16_t group[kPlaneSlots];
    uint8_t status[kPlaneSlots];
    uint16_t timer[kPlaneSlots];
    // The unit (low 16 bits), the status (next 8) and the kPlaneTimerRuns, kPlaneFlightSlot and
    // kPlaneFlightZero marks in one word: neighbours with equal words wait alike.
    uint32_t walk[kPlaneSlots];
    // Sets of slots, bit (slot % 64) of word (slot / 64), for the passes that work only a few planes:
    // the planes whose airfield tick may act (a timer running, a timed ground status or a link to a
    // flight slot from 1), the ready, assigned and flying planes, and the flying ones.
    uint64_t mayAct[kPlaneSetWords];
    uint64_t waiting[kPlaneSetWords];
    uint64_t flying[kPlaneSetWords];
    // The planes of a unit (1..1999) with a timer running and no link to a flight slot from 1: no flight
    // can be theirs, but for the flight of slot 0 where the link is 0.
    uint64_t timedUnlinked[kPlaneSetWords];
};
constexpr uint32_t kPlaneTimerRuns = 1u << 24;
// A flight link from 1 below the flight table's size.
constexpr uint32_t kPlaneFlightSlot = 1u << 25;
constexpr uint32_t kPlaneFlightZero = 1u << 26;
extern PlaneKeys gPlaneKeys;

template <typename T, PlaneKey K> inline void PlaneField<T, K>::Set(T v) {
    v_ = v;
    // Copies on the stack and other tables lie outside the range.
    const uintptr_t at = reinterpret_cast<uintptr_t>(this) - gPlaneKeysBase;
    if (at >= static_cast<uintptr_t>(kPlaneSlots) * kPlaneRecordSize) return;
    const uint32_t slot = static_cast<uint32_t>(at / kPlaneRecordSize);
    if constexpr (K == PlaneKey::kTimer) {
        // Most writes run a timer down: the walk word and the sets change only where it starts or stops.
        uint16_t& copy = gPlaneKeys.timer[slot];
        if ((copy != 0) == (v != 0)) {
            copy = v;
            return;
        }
    }
    NotePlaneKey(slot, K, static_cast<int32_t>(v));
}
void BuildPlaneKeys();
// Runs the mirrored slot's running timer down to a value that still runs (from 1): neither the walk
// word nor a set changes, so only the copy's timer and the record's are written.
inline void RunDownTimer(uint32_t slot, uint16_t v) {
    gPlaneKeys.timer[slot] = v;
    gPlane[slot].timer.StoreKept(v);
}
// The same for the slots of a word from the block (a multiple of 64), bit (slot - block) of the set:
// each timer runs down by the minutes and still runs after.
void RunDownTimers(uint32_t block, uint64_t slots, uint32_t minutes);
// Whether the processor runs the passes over the copy sixteen slots at a time (AVX2 and BMI).
bool PlaneKeysVectorised();
// The copy of gPlane (which must not be null), built afresh when gPlane is
// not the table it mirrors or the copy was forgotten.
inline const PlaneKeys& LivePlaneKeys() {
    if (gPlaneKeysBase != reinterpret_cast<uintptr_t>(gPlane)) BuildPlaneKeys();
    return gPlaneKeys;
}
// The slots whose copied unit is the group (1..1999), ascending; none for any other unit.
const std::vector<uint32_t>& PlaneSlotsOfGroup(int32_t group);
// How many slots of the live table have unit 0; 0 without a live table.
uint32_t UnitZeroPlaneSlots();
// A plane in a unit's hands: past maintenance, of a type and with a pilot.
inline bool PlaneOnHand(int32_t status, int32_t type, int32_t pilot) {
    return status > PLANE_MAINTENANCE && type > 0 && pilot >= 1;
}
// The planes on hand among the live table's slots whose unit is the group (0..1999).
int32_t PlanesOnHandOfGroup(int32_t group);
// The same counts for every unit at once, indexed by unit; null without a live table.
const int32_t* PlanesOnHandByGroup();
// No slot from this one up has held a plane on hand since the copy was built.
uint32_t PlanesOnHandEnd();
// The first slot where the copy differs from the live table (or its on-hand
// counts from a recount), with the field; -1 when it matches.
int32_t FindPlaneKeyMismatch(const char** field);

inline bool IsPlaneIndex(int64_t i) {
    return i >= 0 && i < kPlaneSlots;
}
inline bool IsPilotIndex(int64_t i) {
    return i >= 0 && i < kPilotSlots;
}

extern const char* const kPilotRankTitles[36];
extern const char* const kPilotRankShort[36];
// Rank title for printing ("" for a rank outside the table).
const char* PilotRankTitle(int32_t rank);

// Surname pools: 18 pools of 100, pool = nationality 0..17.
constexpr int32_t kSurnamePools = 18;
constexpr int32_t kSurnamesPerPool = 100;
// The surname at pool x 100 + entry; nullptr outside the pools.
const char* GetSurname(int32_t index);

// Allocation and counts.
int32_t AllocPlane();
int32_t AllocPilot();
void RecountPlanes();
void RecountPilots();
// After the plane or pilot table was filled other than by the allocators
// (a reset, a load): the recounts look at every slot once again.
void ForgetPlaneTableTops();
// The slots from this one up have held no plane since the table was filled:
// they are blank but for the mark of no unit.
uint32_t PlaneTableTop();
// The blank slots from this one up carry the mark of no unit (a unit of -1):
// a tally of every unit's planes set it there and need not look again until
// the table is filled anew. kPlaneSlots until one did.
uint32_t PlaneBlanksMarkedFrom();
void NotePlaneBlanksMarked(uint32_t from);
// The pilot indexes that may belong to the unit, ascending: all whose unit it
// is, and perhaps some that have left it (readers check the pilot's unit).
// Kept beside the table; whatever gives a pilot a unit calls NotePilotGroup,
// and a new pilot slot or ForgetPlaneTableTops drops the lists.
const std::vector<uint32_t>& PilotsOfGroup(int32_t group);
// After a pilot's unit was set.
void NotePilotGroup(int32_t pilot);

// Building people and planes.
int32_t BuildPilot(int32_t side, int32_t group, int32_t skill);
void BuildPilotLeader(int32_t pilot, int32_t group);
void GetPilotName(int32_t group, int32_t pilot);
int32_t GetGroupPilot(int32_t group);
// While one is held, GetGroupPilot looks only at the pilots of the asked
// group instead of the whole table: for a pass that mans many planes.
// The picks are the same; only one may be held at a time.
class ScopedPilotGroupIndex {
  public:
    ScopedPilotGroupIndex();
    ~ScopedPilotGroupIndex();
    ScopedPilotGroupIndex(const ScopedPilotGroupIndex&) = delete;
    ScopedPilotGroupIndex& operator=(const ScopedPilotGroupIndex&) = delete;
};
int32_t AddPlane(int32_t type, int32_t status, int32_t group);
int32_t TakePoolPlane(int32_t type);
void AddPilotReplacements();
// Replacement pilots a nationality gets per day, and the base skill of its new pilots.
int32_t PilotRate(int32_t nationality);
int32_t PilotBaseSkill(int32_t nationality);

// Pilot services.
// The pilot's skill as fatigue (counted up to 40) wears it down.
inline int16_t PilotSkillOf(const Pilot& p) {
    const int32_t fatigue = p.fatigue < 40 ? p.fatigue : 40;
    return static_cast<int16_t>((100 - fatigue) * p.skill / 100);
}
inline int16_t GetPilotSkill(int32_t pilot) {
    return IsPilotIndex(pilot) && gPilot != nullptr ? PilotSkillOf(gPilot[pilot]) : static_cast<int16_t>(0);
}
// How GetGroupPilot ranks a unit's pilots, which of them it may take (a score
// of 0 never beats having none), and what it does to the one it takes.
inline int32_t PilotManningScore(const Pilot& p) { return PilotSkillOf(p) + (p.rank % 11) * 10; }
inline bool PilotFreeToMan(const Pilot& p, int32_t group) {
    return p.name[0] != 0 && p.plane < 0 && p.group == group && p.unavailable == 0 && p.status == PILOT_ACTIVE;
}
void ReadyPilotForGroup(int32_t group, int32_t pilot);
void AddPilotExperience(int32_t pilot, int32_t n);
// Points past the pilot's fatigue and its ten make one more point of fatigue (at most one a call).
inline void SettlePilotFatigue(Pilot& p) {
    if (p.fatiguePoints > p.fatigue + 10 && p.fatigue < 90) {
        const int32_t old = p.fatigue;
        p.fatigue = static_cast<uint8_t>(old + 1);
        p.fatiguePoints = static_cast<int16_t>(p.fatiguePoints - (old + 10));
    }
}
// A pilot's fatigue of n minutes in the air, ten points a minute: inline, as the airborne minute
// gives it to every flying pilot.
inline void AddPilotFatigue(int32_t pilot, int32_t n) {
    if (!IsPilotIndex(pilot) || gPilot == nullptr) return;
    Pilot& p = gPilot[pilot];
    p.fatiguePoints = static_cast<int16_t>(p.fatiguePoints + 10 * n);
    SettlePilotFatigue(p);
}
// A waiting pilot's alert fatigue points (which may be negative: rest), held within 16 bits.
inline void ChargeWaitingPilot(Pilot& p, int32_t points) {
    const int32_t sum = p.fatiguePoints + points;
    p.fatiguePoints = static_cast<int16_t>(sum < INT16_MIN ? INT16_MIN : sum > INT16_MAX ? INT16_MAX : sum);
    SettlePilotFatigue(p);
}
int16_t GetPilotKills(int32_t pilot);
uint16_t GetPilotSorties(int32_t pilot);
void MarkFateReport(int32_t pilot);
void MarkKillReport(int32_t pilot);
void ReportPilotFate(int32_t pilot);
void ReportPilotKill(int32_t pilot);

// Losses.
// Today's date as the pilot's fate date.
void SetFateDate(Pilot& p);
void DestroyPlane(int32_t plane, int32_t attacker);
// Stamps today's date as the pilot's fate date.
void SetFateDate(Pilot& p);
void TallyRaidLoss(int32_t plane, int32_t attacker);
