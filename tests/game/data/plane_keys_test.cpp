#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/data/table_check.h"
#include "record_fixture.h"

namespace {

using PlaneKeysTest = RecordTest;

// The copy of one slot, read field by field.
struct SlotKeys {
    int32_t type, pilot, flight, group, status, timer;
    bool operator==(const SlotKeys&) const = default;
};

SlotKeys CopyOf(int32_t slot) {
    const PlaneKeys& k = LivePlaneKeys();
    return {k.planeType[slot], k.pilot[slot], k.flight[slot], k.group[slot], k.status[slot], k.timer[slot]};
}

SlotKeys RecordOf(int32_t slot) {
    const Plane& p = gPlane[slot];
    return {p.planeType, p.pilot, p.flight, p.group, p.status, p.timer};
}

void ExpectCopyExact(const std::string& what) {
    const char* field = nullptr;
    const int32_t at = FindPlaneKeyMismatch(&field);
    EXPECT_EQ(at, -1) << what << ": " << (field != nullptr ? field : "");
}

// Every way the game writes a key field, applied to each of the six fields.
template <typename Field> void WriteEveryWay(Field Plane::*field, const char* name) {
    const std::string n = name;
    Plane& a = gPlane[7];
    Plane& b = gPlane[8];
    a.*field = 3;
    ExpectCopyExact(n + " plain");
    a.*field += 4;
    ExpectCopyExact(n + " +=");
    a.*field -= 2;
    ExpectCopyExact(n + " -=");
    ++(a.*field);
    (a.*field)++;
    ExpectCopyExact(n + " increments");
    --(a.*field);
    (a.*field)--;
    ExpectCopyExact(n + " decrements");
    EXPECT_EQ(static_cast<int32_t>(a.*field), 5) << n;
    b.*field = 9;
    a.*field = b.*field;
    ExpectCopyExact(n + " copy of a field");
    EXPECT_EQ(CopyOf(7), RecordOf(7)) << n;

    // A copy on the stack is not the table: changing it leaves the copy of slot 7 alone.
    Plane local = a;
    local.*field = 11;
    EXPECT_EQ(CopyOf(7), RecordOf(7)) << n;
    ExpectCopyExact(n + " stack copy");
    gPlane[9] = local;
    ExpectCopyExact(n + " whole record");
    EXPECT_EQ(CopyOf(9), RecordOf(9)) << n;
    gPlane[9] = Plane{};
    ExpectCopyExact(n + " blank record");

    // Bytes written straight into the table are seen once the caches are forgotten.
    Plane bytes = gPlane[8];
    bytes.*field = 21;
    std::memcpy(static_cast<void*>(&gPlane[10]), &bytes, sizeof bytes);
    ForgetTableCaches();
    EXPECT_EQ(CopyOf(10), RecordOf(10)) << n;
    ExpectCopyExact(n + " memcpy and forget");
}

TEST_F(PlaneKeysTest, EveryKindOfWriteOfEachKeyFieldKeepsTheCopyExact) {
    LivePlaneKeys();
    WriteEveryWay(&Plane::planeType, "type");
    WriteEveryWay(&Plane::pilot, "pilot");
    WriteEveryWay(&Plane::flight, "flight");
    WriteEveryWay(&Plane::group, "unit");
    WriteEveryWay(&Plane::status, "status");
    WriteEveryWay(&Plane::timer, "timer");
}

// The walk word and the slot sets follow from the copied fields: a word or a
// set bit written behind the copy's back is found at its slot, by its name.
TEST_F(PlaneKeysTest, TheCheckFindsAWalkWordOrASetBitThatDoesNotFollowTheCopy) {
    const struct {
        const char* field;
        void (*spoil)(uint32_t slot);
    } cases[] = {
        {"walk word follows the copy", [](uint32_t i) { gPlaneKeys.walk[i] ^= kPlaneTimerRuns; }},
        {"set of planes that may act follows the copy",
         [](uint32_t i) { gPlaneKeys.mayAct[i / 64] ^= uint64_t{1} << (i % 64); }},
        {"set of waiting planes follows the copy",
         [](uint32_t i) { gPlaneKeys.waiting[i / 64] ^= uint64_t{1} << (i % 64); }},
        {"set of flying planes follows the copy",
         [](uint32_t i) { gPlaneKeys.flying[i / 64] ^= uint64_t{1} << (i % 64); }},
        {"set of timed planes outside any flight follows the copy",
         [](uint32_t i) { gPlaneKeys.timedUnlinked[i / 64] ^= uint64_t{1} << (i % 64); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        SetUp();
        gPlane[70].group = 6;
        gPlane[70].status = PLANE_READY;
        gPlane[70].timer = 5;
        LivePlaneKeys();
        ExpectCopyExact("a timed ready plane");
        c.spoil(70);
        const char* field = nullptr;
        EXPECT_EQ(FindPlaneKeyMismatch(&field), 70);
        EXPECT_STREQ(field, c.field);
    }
}

// The unit's kept slot list must equal a recount in slot order: a slot too
// many, one too few or two swapped are each found and name the unit.
TEST_F(PlaneKeysTest, TheCheckFindsAUnitsKeptSlotListThatDiffersFromARecount) {
    const struct {
        const char* what;
        void (*spoil)(std::vector<uint32_t>&);
    } cases[] = {
        {"a slot too many", [](std::vector<uint32_t>& v) { v.push_back(90); }},
        {"a slot too few", [](std::vector<uint32_t>& v) { v.pop_back(); }},
        {"two slots swapped", [](std::vector<uint32_t>& v) { std::swap(v[0], v[1]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gPlane[20].group = 6;
        gPlane[30].group = 6;
        ExpectCopyExact("two planes of unit 6");
        auto& kept = const_cast<std::vector<uint32_t>&>(PlaneSlotsOfGroup(6));
        ASSERT_EQ(kept, (std::vector<uint32_t>{20, 30}));
        c.spoil(kept);
        const char* field = nullptr;
        EXPECT_EQ(FindPlaneKeyMismatch(&field), 6);
        EXPECT_STREQ(field, "kept slots of the unit equal a recount");
    }
}

TEST_F(PlaneKeysTest, TheCheckFindsBytesWrittenWithoutForgettingAndANewTableIsCopiedAfresh) {
    gPlane[40].status = PLANE_READY;
    ASSERT_EQ(CopyOf(40).status, PLANE_READY);
    // Bytes written behind the copy's back: the check names the slot and the field.
    const uint8_t flying = PLANE_FLYING;
    std::memcpy(reinterpret_cast<uint8_t*>(&gPlane[40]) + offsetof(Plane, status), &flying, 1);
    const char* field = nullptr;
    EXPECT_EQ(FindPlaneKeyMismatch(&field), 40);
    EXPECT_STREQ(field, "copied status equals the record's");
    gDay = 3;
    gDayOfMonth = 1;
    gMonth = 1;
    const TableFault fault = CheckTables(LiveTableView());
    EXPECT_STREQ(fault.table, "plane copy");
    EXPECT_EQ(fault.record, 40);
    ForgetTableCaches();
    ExpectCopyExact("after forgetting");

    // A test's own table in place of the live one is copied when first read.
    std::vector<Plane> other(kPlaneSlots);
    other[5].timer = 77;
    other[5].group = 12;
    Plane* const live = gPlane;
    gPlane = other.data();
    EXPECT_EQ(CopyOf(5).timer, 77);
    EXPECT_EQ(CopyOf(5).group, 12);
    // The live table's writes no longer reach the copy of the other one.
    live[5].timer = 1;
    EXPECT_EQ(CopyOf(5).timer, 77);
    gPlane = live;
    EXPECT_EQ(CopyOf(5).timer, 1);
    ExpectCopyExact("back on the live table");
}

bool InSet(const uint64_t* set, int32_t slot) {
    return (set[slot / 64] >> (slot % 64) & 1u) != 0;
}

// The passes that work a few planes walk these sets instead of the table: a slot missing from one is a
// plane those passes never work, and a slot wrongly in the set of timed planes outside any flight would
// have its timer run down with no check for landing.
TEST_F(PlaneKeysTest, TheSetsOfSlotsHoldThePlanesEachPassWorks) {
    struct Case {
        uint8_t status;
        uint16_t timer;
        uint16_t flight;
        bool mayAct, waiting, flying, timedUnlinked;
        int16_t group = 3;
    };
    const Case cases[] = {
        {PLANE_RESERVE, 0, 0xFFFF, false, false, false, false},
        {PLANE_RESERVE, 1, 0xFFFF, true, false, false, true},    // a timer runs
        {PLANE_REPAIRING, 0, 0xFFFF, true, false, false, false}, // a timed ground status
        {PLANE_FUELLING, 0, 0xFFFF, true, false, false, false},
        {PLANE_READY, 0, 0xFFFF, false, true, false, false},
        {PLANE_READY, 0, 0, false, true, false, false},    // slot 0 is no flight
        {PLANE_ASSIGNED, 0, 12, true, true, false, false}, // linked to a flight slot
        {PLANE_FLYING, 0, 999, true, true, true, false},
        {PLANE_FLYING, 0, 1000, false, true, true, false}, // past the flight table
        {PLANE_LANDING, 0, 0xFFFF, false, false, false, false},
        {PLANE_MAINTENANCE, 30, 0, true, false, false, true},  // the timer runs with a link of 0
        {PLANE_MAINTENANCE, 30, 1, true, false, false, false}, // or with a link to a flight slot
        {PLANE_FLYING, 30, 999, true, true, true, false},      // the last flight slot
        {PLANE_ASSIGNED, 30, 1000, true, true, false, true},   // a link past the flight table
    };
    LivePlaneKeys();
    for (int32_t round = 0; round < 2; ++round) {
        // Slots from 63 straddle a word of the sets.
        for (int32_t n = 0; n < static_cast<int32_t>(std::size(cases)); ++n) {
            const Case& c = cases[n];
            Plane& p = gPlane[63 + n];
            p.status = c.status;
            p.timer = c.timer;
            p.flight = c.flight;
            p.group = c.group;
        }
        const PlaneKeys& k = LivePlaneKeys();
        for (int32_t n = 0; n < static_cast<int32_t>(std::size(cases)); ++n) {
            EXPECT_EQ(InSet(k.mayAct, 63 + n), cases[n].mayAct) << n << " round " << round;
            EXPECT_EQ(InSet(k.waiting, 63 + n), cases[n].waiting) << n << " round " << round;
            EXPECT_EQ(InSet(k.flying, 63 + n), cases[n].flying) << n << " round " << round;
            EXPECT_EQ(InSet(k.timedUnlinked, 63 + n), cases[n].timedUnlinked) << n << " round " << round;
        }
        ExpectCopyExact("sets");
        // The same from a copy built afresh.
        ForgetTableCaches();
    }
    // A slot leaves its sets when its fields change back.
    gPlane[70].status = PLANE_RESERVE;
    gPlane[70].flight = 0xFFFF;
    EXPECT_FALSE(InSet(LivePlaneKeys().flying, 70));
    EXPECT_FALSE(InSet(LivePlaneKeys().mayAct, 70));
    // A running timer leaves the set of timed planes when it stops, the plane joins a flight or leaves its
    // unit, and comes back when the link is let go or a unit takes it; a timer run down to a value that
    // still runs keeps it there.
    Plane& timed = gPlane[64];
    timed.flight = 5;
    EXPECT_FALSE(InSet(LivePlaneKeys().timedUnlinked, 64));
    timed.flight = 0xFFFF;
    EXPECT_TRUE(InSet(LivePlaneKeys().timedUnlinked, 64));
    timed.group = -1;
    EXPECT_FALSE(InSet(LivePlaneKeys().timedUnlinked, 64));
    timed.group = 7;
    EXPECT_TRUE(InSet(LivePlaneKeys().timedUnlinked, 64));
    RunDownTimer(64, 1);
    EXPECT_EQ(timed.timer, 1);
    EXPECT_TRUE(InSet(LivePlaneKeys().timedUnlinked, 64));
    ExpectCopyExact("a timer run down");
    timed.timer = 0;
    EXPECT_FALSE(InSet(LivePlaneKeys().timedUnlinked, 64));
    ExpectCopyExact("set after the timer stopped");
}

TEST_F(PlaneKeysTest, OnHandCountsFollowEveryFieldThatDecidesThem) {
    struct Step {
        const char* what;
        void (*write)(Plane&);
        int32_t unit4, unit5;
    };
    const Step steps[] = {
        {"ready with a type and a pilot",
         [](Plane& p) {
             p = Plane{};
             p.status = PLANE_READY;
             p.planeType = 3;
             p.pilot = 2;
             p.group = 4;
         },
         1, 0},
        {"maintenance is not on hand", [](Plane& p) { p.status = PLANE_MAINTENANCE; }, 0, 0},
        {"fuelling is", [](Plane& p) { p.status = PLANE_FUELLING; }, 1, 0},
        {"pilot 0 is none", [](Plane& p) { p.pilot = 0; }, 0, 0},
        {"pilot back", [](Plane& p) { p.pilot = 1; }, 1, 0},
        {"moved to unit 5", [](Plane& p) { p.group = 5; }, 0, 1},
        {"no type", [](Plane& p) { p.planeType = 0; }, 0, 0},
        {"type back", [](Plane& p) { ++p.planeType; }, 0, 1},
        {"no unit", [](Plane& p) { p.group = -1; }, 0, 0},
        {"unit back by copy", [](Plane& p) { p.group = gPlane[30].group; }, 0, 1},
        {"record blanked", [](Plane& p) { p = Plane{}; }, 0, 0},
    };
    gPlane[30].group = 5;
    for (const Step& s : steps) {
        s.write(gPlane[31]);
        EXPECT_EQ(PlanesOnHandOfGroup(4), s.unit4) << s.what;
        EXPECT_EQ(PlanesOnHandOfGroup(5), s.unit5) << s.what;
        EXPECT_EQ(PlanesOnHandByGroup()[4], s.unit4) << s.what;
        EXPECT_EQ(PlanesOnHandByGroup()[5], s.unit5) << s.what;
        ExpectCopyExact(s.what);
    }
    EXPECT_EQ(PlanesOnHandOfGroup(-1), 0);
    EXPECT_EQ(PlanesOnHandOfGroup(kGroupSlots), 0);
}

} // namespace
