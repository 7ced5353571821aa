/*
 * Owns the plane and pilot tables: it hands out slots, keeps indexes over them, and settles what a
 * lost plane costs its pilot, unit, flight and raid. Beside the plane records stands a compact
 * copy of a few fields, from which walk words, slot sets, unit lists and on-hand counts are
 * derived. BuildPlaneKeys fills all of it in one pass, NotePlaneKey then carries single field
 * writes into it, and FindPlaneKeyMismatch proves it against the records. Table tops and pilot
 * lists are built on first use and must be forgotten when a table is filled another way.
 */
#include "game/data/planes_pilots.h"

#include <algorithm>

#include <cstring>
#include <type_traits>

#include <immintrin.h>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/screen_calls.h"

Plane* gPlane;
Pilot* gPilot;
uint32_t gPlaneCount;
uint32_t gPlaneHint;
uint32_t gPilotCount;
uint16_t gSurnameUse[1800];
uint32_t gKillReportPilot;
uint32_t gFateReportPilot;

// Three ladders of ranks lie end to end: 0 to 10, 11 to 24 and 25 to 35. kPilotRankShort keeps the
// same order, so one rank indexes both; rank 28 is "Captain" here and "Cpt" there.
const char* const kPilotRankTitles[36] = {
    "Sergeant%473@",
    "Pilot Officer%474@",
    "Flying Officer%475@",
    "Flight Lieutenant%476@",
    "Squadron Leader%477@",
    "Wing Commander%478@",
    "Group Captain%479@",
    "Air Commodore%480@",
    "Air Vice-Marshal%481@",
    "Air Marshal%482@",
    "Air Chief Marshal%483@",
    "Unteroffizier%484@",
    "Feldwebel%485@",
    "Oberfeldwebel%486@",
    "Leutnant%487@",
    "Oberleutnant%488@",
    "Hauptmann%489@",
    "Major%490@",
    "Oberstleutnant%491@",
    "Oberst%492@",
    "Generalmajor%493@",
    "Generalleutnant%494@",
    "General der Flieger%495@",
    "Generaloberst%496@",
    "Gereralfeldmarschall%497@",
    "Flight Officer%498@",
    "2nd Lieutenant%499@",
    "1st Lieutenant%500@",
    "Captain%501@",
    "Major%502@",
    "Lt. Colonel%503@",
    "Colonel%504@",
    "Brig. General%505@",
    "Major General%506@",
    "Lt. General%507@",
    "General%508@",
};

const char* const kPilotRankShort[36] = {
    "Sgt",
    "P/O",
    "F/O",
    "F/L",
    "S/L",
    "W/C",
    "G/C",
    "A/C",
    "AVM",
    "AM",
    "ACM",
    "Uffz",
    "Fw",
    "ObFw",
    "Lt",
    "ObLt",
    "Hpt",
    "Maj",
    "ObstLt",
    "Obst",
    "GenMaj",
    "GenLt",
    "Gen der Flieger",
    "GenObst",
    "Gen-Fld-Mrshl",
    "F/O",
    "2nd Lt",
    "1st Lt",
    "Cpt",
    "Maj",
    "Lt Col",
    "Col",
    "Brig Gen",
    "Maj Gen",
    "Lt Gen",
    "Gen",
};

const char* PilotRankTitle(int32_t rank) {
    // A rank outside the table gives an empty string and never null, so the report functions can
    // pass the result straight to %s.
    return rank >= 0 && rank < 36 ? kPilotRankTitles[rank] : "";
}

namespace {

// Either sign is enough to make a slot free, so a caller filling a new slot must set both the
// status and a type of at least 1.
bool IsFreePlane(const Plane& p) {
    return p.status == PLANE_FREE || p.planeType < 1;
}

// A kept pilot is refused whatever his status. With a threshold of 4, a dead or missing pilot with
// 3 kills may be overwritten and one with 4 may not; at 0, even a pilot without kills is spared.
bool IsUsablePilot(const Pilot& p, int32_t killThreshold) {
    if (p.keep != 0) return false;
    if (p.status == PILOT_FREE) return true;
    return (p.status == PILOT_MISSING || p.status == PILOT_KILLED) && p.kills < killThreshold;
}

// Side index of the casualty tallies: 0 attacker, 1 defender.
int32_t SideIndex(int32_t side) {
    // A side other than 0 counts as the defender, which keeps the index inside the two-entry
    // tallies.
    return side == 0 ? 0 : 1;
}

// Leadership is recorded in the unit, not in the pilot. The pilot index is not checked here, so
// callers must have done that.
bool LeadsGroup(int32_t pilot) {
    const Pilot& p = gPilot[pilot];
    return IsGroupIndex(p.group) && gGroup[p.group].leader == static_cast<uint32_t>(pilot);
}

// The slots past a table's top have never held a record: only the allocators
// fill an empty slot, so the recounts need not look past it. The top of a
// table filled some other way (a load, a reset, a new table) is found again
// by one look at every slot.
template <typename Record> class TableTop {
  public:
    uint32_t Get(const Record* table, int32_t slots) {
        // Only a change of address triggers the scan. A table refilled in place keeps its old top
        // until Forget is called.
        if (table != known_) {
            top_ = 0;
            markedFrom_ = static_cast<uint32_t>(slots);
            // Searching down from the end, the first slot that holds something fixes the top; if
            // slots 3 and 8 hold records, the top is 9.
            for (int32_t i = slots - 1; i >= 0; --i)
                if (Holds(table[i])) {
                    top_ = static_cast<uint32_t>(i) + 1;
                    break;
                }
            known_ = table;
        }
        return top_;
    }
    void Filled(const Record* table, int32_t slot) {
        // For a table not yet known there is nothing to raise, since the next Get looks at every
        // slot anyway.
        if (table == known_ && static_cast<uint32_t>(slot) >= top_) top_ = static_cast<uint32_t>(slot) + 1;
    }
    void Forget() { known_ = nullptr; }
    // The blank slots from here up carry the mark of no unit; the table's size until marked. Slots
    // filled since lie below the top.
    uint32_t MarkedFrom(const Record* table, int32_t slots) {
        // Slots filled after the marking may have pushed the top above the marked start, and those
        // are no longer blank, so the higher of the two counts.
        return std::max(Get(table, slots), markedFrom_);
    }
    void Marked(const Record* table, uint32_t from) {
        if (table == known_) markedFrom_ = from;
    }

  private:
    static bool Holds(const Record& r) {
        Record blank{};
        // An empty slot may carry the mark of no plane (the import's pilots)
        // or of no unit (a tally of every unit's planes).
        if constexpr (std::is_same_v<Record, Pilot>) {
            if (r.plane == -1) blank.plane = -1;
        } else {
            if (r.group == -1) blank.group = -1;
        }
        // The whole record is compared, so a freed slot with anything left in it, such as a
        // pilot's fate date, still counts as holding a record.
        return std::memcmp(&r, &blank, sizeof(Record)) != 0;
    }
    const Record* known_ = nullptr;
    uint32_t top_ = 0;
    uint32_t markedFrom_ = 0;
};

TableTop<Plane> gPlaneTop;
TableTop<Pilot> gPilotTop;

// Pilots by unit, built from one scan of the used pilot slots on first use.
struct PilotGroupLists {
    bool built = false;
    std::vector<uint32_t> lists[kGroupSlots];
};
PilotGroupLists gPilotGroups;

// The flight a plane is flying in; -1 when it is in none.
int32_t FlightOfPlane(const Plane& p) {
    // Flight 0 and numbers past the table both count as no flight, so the result is -1 or at least
    // 1. The status test keeps a leftover link on a grounded plane from being followed.
    if (p.status < PLANE_ASSIGNED || p.flight < 1 || p.flight >= kFlightSlots) return -1;
    return p.flight;
}

// The slots of each unit from 1, ascending, as the copy holds them.
std::vector<uint32_t> gSlotsOfGroup[kGroupSlots];

bool ListedGroup(int32_t group) {
    return group >= 1 && group < kGroupSlots;
}

// The slots whose copied unit is 0.
uint32_t gUnitZeroSlots;

// The planes on hand by unit.
int32_t gOnHand[kGroupSlots];
// One past the highest slot counted as on hand. Between rebuilds it only rises, so it is a bound
// for loops and not the exact last plane.
uint32_t gOnHandEnd;

// The unit whose on-hand count holds the slot's plane, or -1.
int32_t OnHandGroup(uint32_t slot) {
    // Reads the copy and not the record, so NotePlaneKey can ask before and after it changes a
    // copied field.
    const int32_t g = gPlaneKeys.group[slot];
    if (g < 0 || g >= kGroupSlots) return -1;
    return PlaneOnHand(gPlaneKeys.status[slot], gPlaneKeys.planeType[slot], gPlaneKeys.pilot[slot]) ? g : -1;
}

// The walk word's mark of a flight link: none, kPlaneFlightZero or kPlaneFlightSlot.
uint32_t FlightLinkKind(uint32_t flight) {
    // A number at or past kFlightSlots gets neither mark, which keeps it apart from both flight 0
    // and a usable link.
    if (flight == 0) return kPlaneFlightZero;
    return flight < static_cast<uint32_t>(kFlightSlots) ? kPlaneFlightSlot : 0;
}

[[gnu::always_inline]] inline uint32_t WalkWord(uint32_t slot) {
    // The unit takes the low 16 bits and the status the 8 above: unit 5 with status 3 gives
    // 0x30005. The cast to uint16_t matters for unit -1, whose sign bits would otherwise run over
    // the status.
    uint32_t w =
        static_cast<uint16_t>(gPlaneKeys.group[slot]) | static_cast<uint32_t>(gPlaneKeys.status[slot]) << 16;
    if (gPlaneKeys.timer[slot] != 0) w |= kPlaneTimerRuns;
    return w | FlightLinkKind(gPlaneKeys.flight[slot]);
}

// The airfield tick of a plane outside these may only count it.
bool MayAct(uint32_t walk, uint32_t status) {
    return (walk & (kPlaneTimerRuns | kPlaneFlightSlot)) != 0 || TimedGroundStatus(status);
}

bool TimedUnlinked(uint32_t walk) {
    // The cast back to int16_t restores the sign, so a stored 0xFFFF is read as unit -1 and fails
    // the range test.
    const int32_t unit = static_cast<int16_t>(walk & 0xFFFFu);
    // Masking both marks and comparing with one asks for a running timer and no usable flight in a
    // single test.
    return (walk & (kPlaneTimerRuns | kPlaneFlightSlot)) == kPlaneTimerRuns && unit >= 1 &&
           unit < kGroupSlots;
}

bool Waits(uint32_t status) {
    return status == PLANE_READY || status == PLANE_ASSIGNED || status == PLANE_FLYING;
}

bool InSet(const uint64_t* set, uint32_t slot) {
    return (set[slot / 64] >> (slot % 64) & 1u) != 0;
}

void PutInSet(uint64_t* set, uint32_t slot, bool in) {
    // Slot 130, for example, is bit 2 of word 2.
    const uint64_t bit = uint64_t{1} << (slot % 64);
    uint64_t& word = set[slot / 64];
    word = in ? word | bit : word & ~bit;
}

// The sets a slot with the walk word and status belongs to.
struct SetsOfSlot {
    bool mayAct, waiting, flying, timedUnlinked;
};
[[gnu::always_inline]] inline SetsOfSlot SetsOf(uint32_t walk, uint32_t status) {
    return {MayAct(walk, status), Waits(status), status == PLANE_FLYING, TimedUnlinked(walk)};
}

// The walk word and the sets of the slot, from its copied fields.
void KeepWalk(uint32_t slot) {
    const uint32_t w = WalkWord(slot);
    gPlaneKeys.walk[slot] = w;
    const SetsOfSlot in = SetsOf(w, gPlaneKeys.status[slot]);
    PutInSet(gPlaneKeys.mayAct, slot, in.mayAct);
    PutInSet(gPlaneKeys.waiting, slot, in.waiting);
    PutInSet(gPlaneKeys.flying, slot, in.flying);
    PutInSet(gPlaneKeys.timedUnlinked, slot, in.timedUnlinked);
}

const bool kAvx2 = [] {
    __builtin_cpu_init();
    // Both features are needed, because RunDownTimersAvx2 is compiled for both and would fault on
    // a processor lacking either.
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0;
}();

// The copied timers run down sixteen at a time, then the records' are written from them.
[[gnu::target("avx2,bmi")]] void RunDownTimersAvx2(uint32_t block, uint64_t slots, uint32_t minutes) {
    // Each lane gets a bit of its own. INT16_MIN is bit 15, which has no positive 16-bit value.
    const __m256i laneBit =
        _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, INT16_MIN);
    const __m256i by = _mm256_set1_epi16(static_cast<int16_t>(minutes));
    uint16_t* copy = gPlaneKeys.timer + block;
    for (uint32_t q = 0; q < 64; q += 16) {
        const auto lanes = static_cast<uint16_t>(slots >> q);
        if (lanes == 0) continue;
        // Spreads the 16 slot bits over all lanes and turns each lane's own bit into a full mask.
        // With lanes equal to 5, lanes 0 and 2 become 0xFFFF and the rest 0, so only those two
        // lose minutes.
        const __m256i in = _mm256_cmpeq_epi16(
            _mm256_and_si256(_mm256_set1_epi16(static_cast<int16_t>(lanes)), laneBit), laneBit);
        auto* at = reinterpret_cast<__m256i*>(copy + q);
        _mm256_storeu_si256(at, _mm256_sub_epi16(_mm256_loadu_si256(at), _mm256_and_si256(in, by)));
    }
    Plane* record = gPlane + block;
    // Takes the lowest set bit and then clears it, so 0b1010 visits slots 1 and 3 and the loop
    // costs one turn for each chosen slot.
    for (; slots != 0; slots &= slots - 1) {
        const auto i = static_cast<uint32_t>(__builtin_ctzll(slots));
        record[i].timer.StoreKept(copy[i]);
    }
}

} // namespace

PlaneKeys gPlaneKeys;

bool PlaneKeysVectorised() {
    return kAvx2;
}

void RunDownTimers(uint32_t block, uint64_t slots, uint32_t minutes) {
    // The vector path loads and stores lanes that were not chosen too, so the whole block of 64
    // must lie inside the table. A short block at the end takes the slow loop.
    if (kAvx2 && block + 64 <= static_cast<uint32_t>(kPlaneSlots)) {
        RunDownTimersAvx2(block, slots, minutes);
        return;
    }
    for (; slots != 0; slots &= slots - 1) {
        const uint32_t u = block + static_cast<uint32_t>(__builtin_ctzll(slots));
        RunDownTimer(u, static_cast<uint16_t>(gPlaneKeys.timer[u] - minutes));
    }
}

// Needs a plane table, as it reads the slots without a null check. Everything derived is cleared
// first, so it can be run again at any time.
void BuildPlaneKeys() {
    std::memset(gOnHand, 0, sizeof gOnHand);
    gOnHandEnd = 0;
    for (std::vector<uint32_t>& slots : gSlotsOfGroup)
        slots.clear();
    gUnitZeroSlots = 0;
    ForgetUnitTallies();
    // The sets are built a word at a time.
    for (uint32_t word = 0; word < kPlaneSetWords; ++word) {
        uint64_t mayAct = 0, waiting = 0, flying = 0, timedUnlinked = 0;
        // The last word is cut short when the table size is not a multiple of 64.
        const uint32_t end = std::min<uint32_t>(word * 64 + 64, kPlaneSlots);
        for (uint32_t i = word * 64; i < end; ++i) {
            const Plane& p = gPlane[i];
            gPlaneKeys.planeType[i] = p.planeType;
            gPlaneKeys.pilot[i] = p.pilot;
            gPlaneKeys.flight[i] = p.flight;
            gPlaneKeys.group[i] = p.group;
            gPlaneKeys.status[i] = p.status;
            gPlaneKeys.timer[i] = p.timer;
            // WalkWord and OnHandGroup read the copy, so all six fields of the slot have to be
            // stored before this point.
            const uint32_t w = WalkWord(i);
            gPlaneKeys.walk[i] = w;
            const SetsOfSlot in = SetsOf(w, p.status);
            const uint64_t bit = uint64_t{1} << (i % 64);
            mayAct |= in.mayAct ? bit : 0;
            waiting |= in.waiting ? bit : 0;
            flying |= in.flying ? bit : 0;
            timedUnlinked |= in.timedUnlinked ? bit : 0;
            // Slots arrive in rising order, so appending leaves each list sorted, which the binary
            // searches in NotePlaneKey depend on.
            if (ListedGroup(p.group)) gSlotsOfGroup[p.group].push_back(i);
            if (p.group == 0) ++gUnitZeroSlots;
            if (const int32_t g = OnHandGroup(i); g >= 0) {
                ++gOnHand[g];
                gOnHandEnd = i + 1;
            }
        }
        // Whole words are assigned, so no bit from an earlier build survives.
        gPlaneKeys.mayAct[word] = mayAct;
        gPlaneKeys.waiting[word] = waiting;
        gPlaneKeys.flying[word] = flying;
        gPlaneKeys.timedUnlinked[word] = timedUnlinked;
    }
    // Ties the copy to this table's address. FindPlaneKeyMismatch checks nothing when the two
    // differ.
    gPlaneKeysBase = reinterpret_cast<uintptr_t>(gPlane);
}

uintptr_t gPlaneKeysBase;

void NotePlaneKey(uint32_t slot, PlaneKey key, int32_t value) {
    // The walk word and the sets read only which kind of link the flight is: a write that keeps it
    // changes only the copied field.
    switch (key) {
    case PlaneKey::kFlight: {
        // Moving from one usable flight to another leaves the kind alone and costs a single store;
        // going from a usable flight to 0 changes the walk word and perhaps the sets. On-hand
        // counts do not depend on the flight or the timer, so both cases return early.
        const uint32_t kind = FlightLinkKind(gPlaneKeys.flight[slot]);
        gPlaneKeys.flight[slot] = static_cast<uint16_t>(value);
        if (FlightLinkKind(gPlaneKeys.flight[slot]) != kind) KeepWalk(slot);
        return;
    }
    case PlaneKey::kTimer:
        gPlaneKeys.timer[slot] = static_cast<uint16_t>(value);
        KeepWalk(slot);
        return;
    default:
        break;
    }
    // Must be taken before the copy changes, or the unit that loses the plane could no longer be
    // told.
    const int32_t before = OnHandGroup(slot);
    const int32_t oldGroup = gPlaneKeys.group[slot];
    // The walk word and the sets do not read the type or the pilot: only a new unit or status changes them.
    switch (key) {
    case PlaneKey::kType:
        gPlaneKeys.planeType[slot] = static_cast<int16_t>(value);
        break;
    case PlaneKey::kPilot:
        gPlaneKeys.pilot[slot] = value;
        break;
    case PlaneKey::kGroup: {
        const int32_t newGroup = static_cast<int16_t>(value);
        // A write of the same unit leaves early, sparing the list an erase and insert of the same
        // slot.
        if (newGroup == oldGroup) break;
        NoteUnitTallyWrite(slot, oldGroup, newGroup);
        gPlaneKeys.group[slot] = static_cast<int16_t>(newGroup);
        if (ListedGroup(oldGroup)) {
            std::vector<uint32_t>& v = gSlotsOfGroup[oldGroup];
            // The slot is sure to be in this list, because the lists mirror the copied unit. If
            // anything else edited them, the search could return the end or another slot, and the
            // erase would go wrong.
            v.erase(std::lower_bound(v.begin(), v.end(), slot));
        }
        if (ListedGroup(newGroup)) {
            std::vector<uint32_t>& v = gSlotsOfGroup[newGroup];
            // Inserting at the lower bound keeps the list ascending without a sort.
            v.insert(std::lower_bound(v.begin(), v.end(), slot), slot);
        }
        if (oldGroup == 0) --gUnitZeroSlots;
        if (newGroup == 0) ++gUnitZeroSlots;
        KeepWalk(slot);
        break;
    }
    // A key not named above is handled as the status.
    default:
        if (gPlaneKeys.status[slot] == static_cast<uint8_t>(value)) break;
        NoteUnitTallyWrite(slot, oldGroup, oldGroup);
        gPlaneKeys.status[slot] = static_cast<uint8_t>(value);
        KeepWalk(slot);
        break;
    }
    const int32_t after = OnHandGroup(slot);
    // A plane on hand in slot 40 that moves from unit 3 to 7 has before 3 and after 7: one count
    // falls, the other rises, and the end becomes at least 41. Swapping one valid pilot for
    // another gives 3 both times and changes nothing.
    if (before == after) return;
    if (before >= 0) --gOnHand[before];
    if (after >= 0) {
        ++gOnHand[after];
        gOnHandEnd = std::max(gOnHandEnd, slot + 1);
    }
}

int32_t PlanesOnHandOfGroup(int32_t group) {
    if (gPlane == nullptr || group < 0 || group >= kGroupSlots) return 0;
    LivePlaneKeys();
    return gOnHand[group];
}

// Returns the kept list itself, not a copy. A loop that changes a plane's unit while walking it
// alters the list underfoot, so such a loop needs its own copy. Unit 0 gets an empty list; its
// slots are only counted.
const std::vector<uint32_t>& PlaneSlotsOfGroup(int32_t group) {
    static const std::vector<uint32_t> kNone;
    if (gPlane == nullptr || !ListedGroup(group)) return kNone;
    LivePlaneKeys();
    return gSlotsOfGroup[group];
}

uint32_t UnitZeroPlaneSlots() {
    if (gPlane == nullptr) return 0;
    LivePlaneKeys();
    return gUnitZeroSlots;
}

// The array is indexed by unit and has kGroupSlots entries, unit 0 included; without a plane table
// the result is null.
const int32_t* PlanesOnHandByGroup() {
    if (gPlane == nullptr) return nullptr;
    LivePlaneKeys();
    return gOnHand;
}

uint32_t PlanesOnHandEnd() {
    if (gPlane == nullptr) return 0;
    LivePlaneKeys();
    return gOnHandEnd;
}

namespace {

// What the slot's record and its compact copy disagree on, the last of the
// copied fields read, then the first of what follows from the copy; null
// when they agree.
const char* SlotKeyMismatch(uint32_t i) {
    const Plane& p = gPlane[i];
    const char* field = nullptr;
    if (gPlaneKeys.planeType[i] != p.planeType) field = "copied type equals the record's";
    if (gPlaneKeys.pilot[i] != p.pilot) field = "copied pilot equals the record's";
    if (gPlaneKeys.flight[i] != p.flight) field = "copied flight equals the record's";
    if (gPlaneKeys.group[i] != p.group) field = "copied unit equals the record's";
    if (gPlaneKeys.status[i] != p.status) field = "copied status equals the record's";
    if (gPlaneKeys.timer[i] != p.timer) field = "copied timer equals the record's";
    // The derived checks below are worked out from the copy, so they mean something only once the
    // copied fields agree.
    if (field != nullptr) return field;
    const uint32_t w = WalkWord(i);
    if (gPlaneKeys.walk[i] != w) return "walk word follows the copy";
    if (InSet(gPlaneKeys.mayAct, i) != MayAct(w, p.status))
        return "set of planes that may act follows the copy";
    if (InSet(gPlaneKeys.waiting, i) != Waits(p.status)) return "set of waiting planes follows the copy";
    if (InSet(gPlaneKeys.flying, i) != (p.status == PLANE_FLYING))
        return "set of flying planes follows the copy";
    if (InSet(gPlaneKeys.timedUnlinked, i) != TimedUnlinked(w))
        return "set of timed planes outside any flight follows the copy";
    return nullptr;
}

// A unit's kept slot list, as the scan reads it.
struct KeptSlots {
    // Points into the vector in gSlotsOfGroup and owns nothing, so it is good only until that list
    // next changes.
    const uint32_t* slot;
    uint32_t count;
};

// What the scan gathers besides the first slot that fails it.
struct SlotScan {
    int32_t counted[kGroupSlots]; // planes on hand by unit
    // How many slots of the unit have been met so far, which is also the place in the kept list
    // where the next one should stand.
    uint32_t listedAt[kGroupSlots];
    bool listedDiffers[kGroupSlots];
    uint32_t zero;
    bool beyondEnd; // the slot failed as a plane on hand at or past the kept end
};

// The checked build proves the copy at every tick. The proof's own reads are
// of fixed tables within fixed bounds, so it is left out of the sanitizers'
// instrumentation; an instrumented helper would not be inlined into it, so the
// copy's rules are written out here as KeepWalk and SetsOf apply them, and
// records are read by their bytes. Returns the first slot whose record, copy
// or place on hand is off, -1 when none is.
__attribute__((no_sanitize("address", "undefined"))) int32_t ScanPlaneSlots(const KeptSlots* kept,
                                                                            SlotScan* scan) {
    const unsigned char* record = reinterpret_cast<const unsigned char*>(gPlane);
    for (uint32_t i = 0; i < static_cast<uint32_t>(kPlaneSlots); ++i, record += sizeof(Plane)) {
        int16_t type, group;
        int32_t pilot;
        uint16_t flight, timer;
        uint8_t status;
        __builtin_memcpy(&type, record + offsetof(Plane, planeType), sizeof type);
        __builtin_memcpy(&pilot, record + offsetof(Plane, pilot), sizeof pilot);
        __builtin_memcpy(&flight, record + offsetof(Plane, flight), sizeof flight);
        __builtin_memcpy(&group, record + offsetof(Plane, group), sizeof group);
        __builtin_memcpy(&status, record + offsetof(Plane, status), sizeof status);
        __builtin_memcpy(&timer, record + offsetof(Plane, timer), sizeof timer);
        uint32_t w = static_cast<uint16_t>(group) | static_cast<uint32_t>(status) << 16;
        if (timer != 0) w |= kPlaneTimerRuns;
        if (flight == 0)
            w |= kPlaneFlightZero;
        else if (flight < static_cast<uint32_t>(kFlightSlots))
            w |= kPlaneFlightSlot;
        const int32_t unit = static_cast<int16_t>(w & 0xFFFFu);
        // The bound of 32 guards the shift, since a larger status would shift past the width of
        // the mask.
        const bool mayAct = (w & (kPlaneTimerRuns | kPlaneFlightSlot)) != 0 ||
                            (status < 32 && (kTimedGroundStatuses >> status & 1u) != 0);
        const bool waiting = status == PLANE_READY || status == PLANE_ASSIGNED || status == PLANE_FLYING;
        const bool timedUnlinked =
            (w & (kPlaneTimerRuns | kPlaneFlightSlot)) == kPlaneTimerRuns && unit >= 1 && unit < kGroupSlots;
        const uint32_t word = i / 64, bit = i % 64;
        // Joined with & and not &&, so all comparisons are evaluated and a slot costs one branch.
        const bool agrees = (gPlaneKeys.planeType[i] == type) & (gPlaneKeys.pilot[i] == pilot) &
                            (gPlaneKeys.flight[i] == flight) & (gPlaneKeys.group[i] == group) &
                            (gPlaneKeys.status[i] == status) & (gPlaneKeys.timer[i] == timer) &
                            (gPlaneKeys.walk[i] == w) & ((gPlaneKeys.mayAct[word] >> bit & 1u) == mayAct) &
                            ((gPlaneKeys.waiting[word] >> bit & 1u) == waiting) &
                            ((gPlaneKeys.flying[word] >> bit & 1u) == (status == PLANE_FLYING)) &
                            ((gPlaneKeys.timedUnlinked[word] >> bit & 1u) == timedUnlinked);
        if (!agrees) return static_cast<int32_t>(i);
        if (group >= 0 && group < kGroupSlots && status > PLANE_MAINTENANCE && type > 0 && pilot >= 1) {
            ++scan->counted[group];
            if (i >= gOnHandEnd) {
                scan->beyondEnd = true;
                return static_cast<int32_t>(i);
            }
        }
        if (group >= 1 && group < kGroupSlots) {
            uint32_t& at = scan->listedAt[group];
            // With a kept list of 3 and 9, slot 3 is compared with entry 0 and slot 9 with entry
            // 1; a further slot 12 finds no entry 2 and marks the unit. Entries left over at the
            // end show up later, when the caller compares the lengths.
            if (at >= kept[group].count || kept[group].slot[at] != i) scan->listedDiffers[group] = true;
            ++at;
        }
        scan->zero += group == 0;
    }
    return -1;
}

} // namespace

// The result is a slot when a copied field, a set or the on-hand end is off, and a unit when a
// list or count is; field names the rule that failed. It is -1 with a null field when all agree,
// and also when the copy does not belong to the current table.
int32_t FindPlaneKeyMismatch(const char** field) {
    *field = nullptr;
    if (gPlane == nullptr || gPlaneKeysBase != reinterpret_cast<uintptr_t>(gPlane)) return -1;
    static KeptSlots kept[kGroupSlots];
    // Static because of its per-unit arrays, so it must be cleared on each call, and two calls
    // must not overlap.
    static SlotScan scan;
    std::memset(&scan, 0, sizeof scan);
    for (int32_t g = 0; g < kGroupSlots; ++g)
        kept[g] = {gSlotsOfGroup[g].data(), static_cast<uint32_t>(gSlotsOfGroup[g].size())};
    if (const int32_t at = ScanPlaneSlots(kept, &scan); at >= 0) {
        *field = scan.beyondEnd ? "planes on hand lie below the kept end"
                                : SlotKeyMismatch(static_cast<uint32_t>(at));
        return at;
    }
    // The lists and totals can be judged only now, since a scan that stopped early would have left
    // them half counted.
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (scan.listedDiffers[g] || scan.listedAt[g] != kept[g].count) {
            *field = "kept slots of the unit equal a recount";
            return g;
        }
    if (scan.zero != gUnitZeroSlots) {
        *field = "kept count of the slots of unit 0 equals a recount";
        return 0;
    }
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (scan.counted[g] != gOnHand[g]) {
            *field = "kept on-hand count of the unit equals a recount";
            return g;
        }
    return -1;
}

void SetFateDate(Pilot& p) {
    p.fateDay = static_cast<uint8_t>(gDayOfMonth);
    p.fateMonth = static_cast<uint8_t>(gMonth);
    p.fateYear = static_cast<uint8_t>(gYear);
    p.fateTurn = static_cast<uint8_t>(gDay);
}

// The slot is neither cleared nor marked as taken. It stays free, with old fields such as the unit
// still in it, until the caller fills it, and a further call before that may hand out the same
// slot. Returns -1 when the table is missing or full.
int32_t AllocPlane() {
    if (gPlane == nullptr) return -1;
    int32_t slot = -1;
    // Successive calls run upward through the table without searching. Slot 0 is skipped here and
    // in the full search below.
    const uint32_t hint = gPlaneHint == 0 ? 1 : gPlaneHint;
    if (hint < static_cast<uint32_t>(kPlaneSlots) && IsFreePlane(gPlane[hint]))
        slot = static_cast<int32_t>(hint);
    for (int32_t i = 1; slot < 0 && i < kPlaneSlots; ++i)
        if (IsFreePlane(gPlane[i])) slot = i;
    if (slot < 0) return -1;
    gPlaneHint = static_cast<uint32_t>(slot) + 1;
    gPlaneTop.Filled(gPlane, slot);
    return slot;
}

int32_t AllocPilot() {
    if (gPilot == nullptr) return -1;
    // Dead and missing pilots are reused only once the table is crowded, the least decorated first.
    const int32_t threshold = (static_cast<int32_t>(gPilotCount) - 10000) / 500;
    int32_t slot = -1;
    // The count is one past the highest used slot, so the table grows at its end before the search
    // from slot 1 is tried.
    const uint32_t first = gPilotCount == 0 ? 1 : gPilotCount;
    if (first < static_cast<uint32_t>(kPilotSlots) && IsUsablePilot(gPilot[first], threshold))
        slot = static_cast<int32_t>(first);
    // Slot 0 is never handed out: 0 means "no pilot" to the report marks.
    for (int32_t i = 1; slot < 0 && i < kPilotSlots; ++i)
        if (IsUsablePilot(gPilot[i], threshold)) slot = i;
    if (slot < 0) return -1;
    if (static_cast<uint32_t>(slot) >= gPilotCount) gPilotCount = static_cast<uint32_t>(slot) + 1;
    gPilotTop.Filled(gPilot, slot);
    // Its unit is set by the caller, often by hand.
    gPilotGroups.built = false;
    return slot;
}

const std::vector<uint32_t>& PilotsOfGroup(int32_t group) {
    static const std::vector<uint32_t> kNone;
    if (gPilot == nullptr || group < 0 || group >= kGroupSlots) return kNone;
    // Membership goes by the unit field alone, so dead, missing and freed pilots are listed as
    // well and callers must look at the status.
    if (!gPilotGroups.built) {
        for (std::vector<uint32_t>& v : gPilotGroups.lists)
            v.clear();
        // Slots above the top are blank: no unit's pilots.
        const uint32_t top = gPilotTop.Get(gPilot, kPilotSlots);
        for (uint32_t i = 0; i < top; ++i) {
            const int32_t g = gPilot[i].group;
            if (g >= 0 && g < kGroupSlots) gPilotGroups.lists[g].push_back(i);
        }
        gPilotGroups.built = true;
    }
    return gPilotGroups.lists[group];
}

// Call it after the pilot's unit has been written, as it reads the new unit from the record. It
// only adds: an entry in the former unit's list stays until the lists are rebuilt. While no lists
// are built there is nothing to do.
void NotePilotGroup(int32_t pilot) {
    if (!gPilotGroups.built || gPilot == nullptr || !IsPilotIndex(pilot)) return;
    const int32_t g = gPilot[pilot].group;
    if (g < 0 || g >= kGroupSlots) return;
    std::vector<uint32_t>& v = gPilotGroups.lists[g];
    const auto at = std::lower_bound(v.begin(), v.end(), static_cast<uint32_t>(pilot));
    // The check for an existing entry makes repeated calls harmless, and the sorted place keeps
    // the order that the first scan gave.
    if (at == v.end() || *at != static_cast<uint32_t>(pilot)) v.insert(at, static_cast<uint32_t>(pilot));
}

uint32_t PlaneTableTop() {
    return gPlane == nullptr ? 0 : gPlaneTop.Get(gPlane, kPlaneSlots);
}

uint32_t PlaneBlanksMarkedFrom() {
    // Without a table the full size is returned, meaning that no blank slot is marked.
    return gPlane == nullptr ? kPlaneSlots : gPlaneTop.MarkedFrom(gPlane, kPlaneSlots);
}

void NotePlaneBlanksMarked(uint32_t from) {
    // A start below the top is raised to it, because slots under the top may hold records.
    if (gPlane != nullptr) gPlaneTop.Marked(gPlane, std::max(from, PlaneTableTop()));
}

// To be called when a table is filled in place, since its unchanged address would hide that. No
// real table lies at address 0, so the plane copy no longer counts as current.
void ForgetPlaneTableTops() {
    gPlaneKeysBase = 0;
    gPlaneTop.Forget();
    gPilotTop.Forget();
    gPilotGroups.built = false;
}

void RecountPlanes() {
    gPlaneCount = 0;
    if (gPlane == nullptr) return;
    // The count is one past the highest slot with a status, not the number of planes: with slots 3
    // and 8 in use it is 9. The table top only saves looking at the blank slots above.
    for (int32_t i = static_cast<int32_t>(gPlaneTop.Get(gPlane, kPlaneSlots)) - 1; i >= 0; --i) {
        if (gPlane[i].status != 0) {
            gPlaneCount = static_cast<uint32_t>(i) + 1;
            return;
        }
    }
}

void RecountPilots() {
    gPilotCount = 0;
    if (gPilot == nullptr) return;
    for (int32_t i = static_cast<int32_t>(gPilotTop.Get(gPilot, kPilotSlots)) - 1; i >= 0; --i) {
        if (gPilot[i].status != 0) {
            gPilotCount = static_cast<uint32_t>(i) + 1;
            return;
        }
    }
}

void AddPilotExperience(int32_t pilot, int32_t n) {
    if (!IsPilotIndex(pilot) || gPilot == nullptr) return;
    Pilot& p = gPilot[pilot];
    // For n = 90 the gain is 360, or 180 when the roll falls below the skill, so better pilots
    // tend to learn more slowly.
    int32_t gain = 4 * n;
    if (Random(100) < p.skill) gain /= 2;
    p.experiencePoints = static_cast<uint16_t>(p.experiencePoints + gain);
    // At most one step is taken per call. Skill 60 with 50 points gains 180 and stands at 230,
    // becomes 61, pays the old 60 and keeps 170 towards the next call. A skill of 99 stays at 99
    // but still pays.
    if (p.experiencePoints > p.skill && p.skill < 100) {
        const uint8_t old = p.skill;
        p.skill = static_cast<uint8_t>(old + 1 > 99 ? 99 : old + 1);
        p.experiencePoints = static_cast<uint16_t>(p.experiencePoints - old);
    }
}

int16_t GetPilotKills(int32_t pilot) {
    return IsPilotIndex(pilot) && gPilot != nullptr ? gPilot[pilot].kills : static_cast<int16_t>(0);
}

uint16_t GetPilotSorties(int32_t pilot) {
    return IsPilotIndex(pilot) && gPilot != nullptr ? gPilot[pilot].sorties : static_cast<uint16_t>(0);
}

void MarkFateReport(int32_t pilot) {
    if (!IsPilotIndex(pilot) || gPilot == nullptr) return;
    // There is room for one pilot, so a later mark replaces an earlier one that has not been
    // reported yet.
    if (LeadsGroup(pilot) || gPilot[pilot].kills >= 5) gFateReportPilot = static_cast<uint32_t>(pilot);
}

void MarkKillReport(int32_t pilot) {
    if (!IsPilotIndex(pilot) || gPilot == nullptr) return;
    const Pilot& p = gPilot[pilot];
    // Early in the campaign fewer kills will do: when gDay is 2, a third kill is already reported.
    if (p.kills >= 5 || p.kills > gDay) gKillReportPilot = static_cast<uint32_t>(pilot);
}

void ReportPilotFate(int32_t pilot) {
    // Indexed by the pilot's status, so the texts must stay in the order of the values 1 to 4.
    static const char* const kFates[5] = {
        "",
        "%s %.20s ~ of %.20s ~ bails out ~ and is RESCUED%442@",
        "%s %.20s ~ of %.20s ~ bails out WOUNDED ~ and is RESCUED%443@",
        "%s %.20s ~ of %.20s ~ bails out ~ and is CAPTURED%444@",
        "%s %.20s ~ of %.20s ~ is KILLED%445@",
    };
    if (pilot >= 1 && pilot < kPilotSlots && gPilot != nullptr) {
        const Pilot& p = gPilot[pilot];
        if ((LeadsGroup(pilot) || p.kills >= 5) && p.group >= 1 && p.group < kGroupSlots && p.rank < 50 &&
            p.status >= 1 && p.status <= 4)
            ShowLevelMessage(3, kFates[p.status], PilotRankTitle(p.rank), p.name, gGroup[p.group].name);
    }
    // Cleared even when nothing was shown, so a mark that fails the conditions does not linger.
    gFateReportPilot = 0;
}

void ReportPilotKill(int32_t pilot) {
    if (pilot >= 1 && pilot < kPilotSlots && gPilot != nullptr) {
        const Pilot& p = gPilot[pilot];
        const char* unit = IsGroupIndex(p.group) ? gGroup[p.group].name : "";
        ShowLevelMessage(3, "%s %.20s ~ of %.20s ~ scores kill number %d%446@", PilotRankTitle(p.rank),
                         p.name, unit, static_cast<int32_t>(p.kills));
    }
    gKillReportPilot = 0;
}

// Takes the plane out of its slot first, then settles the flight, the loss tallies, the pilot, the
// victor and the raid from values saved beforehand. Attacker is a plane index, or -2 for flak.
void DestroyPlane(int32_t plane, int32_t attacker) {
    if (!IsPlaneIndex(plane) || gPlane == nullptr) return;
    Plane& lost = gPlane[plane];
    const int32_t p = lost.pilot;
    const int32_t g = lost.group;
    Group* group = IsGroupIndex(g) ? &gGroup[g] : nullptr;
    // A plane without a valid unit is tallied on the defender's side.
    const int32_t s = SideIndex(group != nullptr ? group->side : 1);
    // No valid pilot index equals this value, so without a unit nobody counts as its leader.
    const uint32_t leader = group != nullptr ? group->leader : 0xFFFFFFFFu;
    // Only a plane flying in its flight takes it down a plane; a stale link on the ground does not.
    const int32_t f = FlightOfPlane(lost);
    const int32_t t = lost.planeType;
    lost.flight = 0xFFFF;
    lost.status = PLANE_FREE;
    lost.pilot = -1;
    lost.planeType = 0;

    bool overAttacker = false;
    if (f >= 0) {
        // Stays false for a plane that was not flying, so its loss is treated as happening over
        // the defender's side.
        overAttacker = IsAttackerAirspace(gFlightPos[f].x, gFlightPos[f].y);
        gFlight[f].planeCount = static_cast<int16_t>(gFlight[f].planeCount - 1);
        gFlight[f].disruption = static_cast<int16_t>(gFlight[f].disruption + 4);
    }
    if (t < 1 || t > 499) return;
    ++gTypeLosses[t];
    ++gTypeLossesToday[t];
    if (group != nullptr) ++group->planesLost;

    if (IsPilotIndex(p)) {
        Pilot& pilot = gPilot[p];
        // True for an attacker lost over attacker airspace and for a defender lost anywhere else.
        // It decides the fates on offer: over his own side a pilot survives, perhaps wounded, or
        // is killed; over the other side he goes missing or is killed.
        const bool ownAirspace = (s == 0) == overAttacker;
        const bool leads = leader == static_cast<uint32_t>(p);
        pilot.plane = -1;
        if (ownAirspace && Random(99) < 66) {
            bool countWounded = false;
            if (Random(99) < 50) {
                pilot.status = PILOT_WOUNDED;
                SetFateDate(pilot);
                pilot.woundDays = static_cast<uint8_t>(Random(100));
                countWounded = true;
            } else if (Random(99) < 30) {
                countWounded = true;
            }
            if (countWounded) {
                ++gPilotsWounded[s];
                ++gPilotsWoundedToday[s];
                if (group != nullptr) ++group->pilotsWia;
            }
            MarkFateReport(p);
        } else if (!ownAirspace && Random(99) < 50) {
            ++gPilotsMissing[s];
            ++gPilotsMissingToday[s];
            if (group != nullptr) ++group->pilotsMia;
            // Only a pilot with kills or a unit to lead stays on record as missing. The rest have
            // their slot freed at once, though the tallies above still count them.
            if (pilot.kills > 0 || leads) {
                pilot.status = PILOT_MISSING;
                SetFateDate(pilot);
                MarkFateReport(p);
            } else {
                pilot.status = PILOT_FREE;
                SetFateDate(pilot);
            }
            pilot.fatigue = 0;
            pilot.fatiguePoints = 0;
        } else {
            ++gPilotsKilled[s];
            ++gPilotsKilledToday[s];
            if (group != nullptr) ++group->pilotsKia;
            // Here the keep mark also holds the pilot on record.
            if (pilot.kills > 0 || leads || pilot.keep != 0) {
                pilot.status = PILOT_KILLED;
                SetFateDate(pilot);
                MarkFateReport(p);
            } else {
                pilot.status = PILOT_FREE;
                SetFateDate(pilot);
            }
            pilot.fatigue = 0;
            pilot.fatiguePoints = 0;
        }
    }

    const Plane* by = IsPlaneIndex(attacker) ? &gPlane[attacker] : nullptr;
    if (by != nullptr && IsPilotIndex(by->pilot)) {
        const int32_t q = by->pilot;
        Pilot& victor = gPilot[q];
        ++victor.kills;
        if (IsGroupIndex(victor.group)) ++gGroup[victor.group].kills;
        AddPilotExperience(q, 90);
        // Comes after the kill is added, because the report limit is tested against the new total.
        MarkKillReport(q);
    } else if (attacker == -2 && s == 0) {
        ++gFlakDestroyed;
        ++gFlakDestroyedToday;
        --gFlakDamaged;
        --gFlakDamagedToday;
        if (group != nullptr) ++group->lostToFlak;
    }

    int32_t raid = -1;
    // An attacking plane is charged to its own raid through the saved flight number, since its
    // link is already wiped. Otherwise the loss goes to the raid in which the plane that shot it
    // down is flying.
    if (s == 0 && f > 0)
        raid = gFlight[f].raid;
    else if (by != nullptr && FlightOfPlane(*by) > 0)
        raid = gFlight[by->flight].raid;
    if (IsRaidIndex(raid)) ++gRaid[raid].destroyedByType[t];
}

// Must run while the plane still has its type and flight, so before DestroyPlane for the same
// plane. Afterwards the type reads 0, which passes the index test and would be counted under the
// wrong entry.
void TallyRaidLoss(int32_t plane, int32_t attacker) {
    if (!IsPlaneIndex(plane) || gPlane == nullptr) return;
    const Plane& hit = gPlane[plane];
    if (!IsPlaneTypeIndex(hit.planeType)) return;
    int32_t raid = -1;
    const int32_t f = FlightOfPlane(hit);
    // Chooses the raid as DestroyPlane does: the plane's own for side 0, else that of the
    // attacker's flight.
    if (IsGroupIndex(hit.group) && gGroup[hit.group].side == 0 && f >= 0)
        raid = gFlight[f].raid;
    else if (IsPlaneIndex(attacker) && FlightOfPlane(gPlane[attacker]) >= 0)
        raid = gFlight[gPlane[attacker].flight].raid;
    if (IsRaidIndex(raid)) ++gRaid[raid].damagedByType[hit.planeType];
}
