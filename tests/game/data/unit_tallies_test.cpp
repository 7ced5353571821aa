// The airfield sweep's unit tallies, counted lazily: at every point of the walk a unit that is read
// holds what an eager count of the passed slots would, each plane as it was when the walk passed it,
// and at the end every unit holds the eager count, whether recounted, reused from the last walk or
// caught up from its own planes.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "record_fixture.h"

namespace {

// An eager count beside the lazy one: each slot counted as the walk passes it.
struct EagerTallies {
    Group units[kGroupSlots] = {};
    uint32_t rows[kGroupSlots][kGroupPlaneIndexSize] = {};
    bool written[kGroupSlots][kGroupPlaneIndexSize] = {};

    void Count(uint32_t slot) {
        const int32_t group = gPlane[slot].group;
        if (group < 1 || group >= kGroupSlots) return;
        Group& g = units[group];
        g.planeCount = static_cast<uint8_t>(g.planeCount + 1);
        if (g.planeCount != 0 && g.planeCount < kGroupPlaneIndexSize) {
            rows[group][g.planeCount - 1] = slot;
            written[group][g.planeCount - 1] = true;
        }
        if (uint8_t* t = PlanesByStatusRef(g, gPlane[slot].status); t != nullptr && *t != 255) ++*t;
    }
    void Take(int32_t group) {
        units[group].planeCount = gGroup[group].planeCount;
        std::memcpy(units[group].planesByStatus, gGroup[group].planesByStatus, 10);
    }
};

void ExpectSame(const EagerTallies& eager, int32_t group, const char* when) {
    const Group& g = gGroup[group];
    EXPECT_EQ(g.planeCount, eager.units[group].planeCount) << when << " unit " << group;
    for (int32_t status = 1; status <= 10; ++status)
        EXPECT_EQ(PlanesByStatus(g, status), PlanesByStatus(eager.units[group], status))
            << when << " unit " << group << " status " << status;
}

void ExpectAllSame(const EagerTallies& eager, const char* when) {
    for (int32_t group = 1; group < 8; ++group) {
        ExpectSame(eager, group, when);
        for (int32_t n = 0; n < kGroupPlaneIndexSize; ++n)
            if (eager.written[group][n]) {
                EXPECT_EQ(gGroupPlaneIndex[group][n], eager.rows[group][n])
                    << when << " unit " << group << " row " << n;
            }
    }
}

// What happens while the walk stands at a slot (the tick of the plane there).
struct Event {
    Event(uint32_t a, std::function<void()> f, std::vector<int32_t> r, bool all = false,
          std::vector<int32_t> recounts = {})
        : at(a), act(std::move(f)), reads(std::move(r)), readAll(all), recounted(std::move(recounts)) {}
    uint32_t at;
    std::function<void()> act;
    // The units read there: each must show the eager count of the slots before.
    std::vector<int32_t> reads;
    bool readAll;
    // The units the act recounts with TallyGroupPlanes.
    std::vector<int32_t> recounted;
};

class UnitTallyTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        for (int32_t group = 1; group < 8; ++group)
            gGroup[group].planeType = 4;
        // Units 1..4 interleaved in mixed statuses, a few planes of no unit, and unit 5 with more
        // than 255 planes, whose count wraps.
        const uint8_t statuses[] = {PLANE_READY, PLANE_RESERVE,     PLANE_FUELLING, PLANE_REPAIRING,
                                    PLANE_READY, PLANE_MAINTENANCE, PLANE_FLYING,   PLANE_RESERVE};
        for (uint32_t i = 1; i < 200; ++i) {
            Plane& p = gPlane[i];
            p.planeType = 4;
            p.status = statuses[i % 8];
            p.group = static_cast<int16_t>(i % 13 == 0 ? -1 : 1 + i % 4);
        }
        for (uint32_t i = 200; i < 500; ++i) {
            gPlane[i].planeType = 4;
            gPlane[i].status = i % 3 == 0 ? PLANE_READY : PLANE_RESERVE;
            gPlane[i].group = 5;
        }
        gPlaneCount = 500;
        std::memset(gGroupPlaneIndex, 0, sizeof gGroupPlaneIndex);
        ForgetTableCaches();
    }

    // One walk over the bound with the events, the lazy count checked against the eager one at every
    // read and at the end.
    static void Walk(const std::vector<Event>& events, const char* name) {
        EagerTallies eager;
        const uint32_t bound = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
        StartUnitTallyWalk(bound);
        size_t next = 0;
        for (uint32_t u = 0; u < bound; ++u) {
            for (; next < events.size() && events[next].at == u; ++next) {
                const Event& e = events[next];
                MoveUnitTallyWalk(u);
                e.act();
                // A recount of the unit stands for the slots passed.
                for (const int32_t group : e.recounted)
                    eager.Take(group);
                for (const int32_t group : e.reads) {
                    CatchUpUnitTally(group);
                    ExpectSame(eager, group, name);
                }
                if (e.readAll) {
                    CatchUpAllUnitTallies();
                    for (int32_t group = 1; group < 8; ++group)
                        ExpectSame(eager, group, name);
                }
            }
            eager.Count(u);
        }
        FinishUnitTallyWalk();
        ExpectAllSame(eager, name);
    }
};

TEST_F(UnitTallyTest, ReadsInTheWalkAndTheEndMatchAnEagerCount) {
    Walk({}, "fresh");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
    Walk({}, "nothing changed");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);

    // Between walks: a status, a unit and a freed plane; the units they touch are counted afresh.
    gPlane[21].status = PLANE_FUELLING;
    gPlane[30].group = 3;
    gPlane[250].status = PLANE_FREE;
    // Tallies left by other work since: a unit with no planes still starts the walk from nothing.
    gGroup[6].planeCount = 9;
    NoteGroupTallyWrite(gGroup[6]);
    *PlanesByStatusRef(gGroup[7], PLANE_READY) = 3;
    Walk({{10, [] {}, {1, 2}}, {150, [] {}, {}, true}, {420, [] {}, {5}}}, "changed between");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);

    // In the walk: planes passed and planes ahead change status and unit, one is freed, as another
    // plane's tick would do; reads come before and after.
    Walk({{40, [] { gPlane[12].status = PLANE_READY; }, {1}},      // passed, its unit not yet read
          {41, [] { gPlane[45].status = PLANE_FUELLING; }, {2}},   // ahead
          {60, [] {}, {}, true},                                   // all units read
          {61, [] { gPlane[50].status = PLANE_FREE; }, {}, true},  // passed after a read
          {90, [] { gPlane[33].group = 4; }, {1, 4}},              // a passed plane joins a unit
          {91, [] { gPlane[120].group = 2; }, {2, 3}},             // a plane ahead changes unit
          {300, [] { gPlane[210].status = PLANE_FUELLING; }, {5}}, // in the wrapped unit
          {301, [] { gPlane[480].group = 1; }, {1, 5}}},
         "changed in the walk");
    // The passed planes changed after they were counted: the table no longer gives the counts.
    Walk({}, "after changes in the walk");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
}

TEST_F(UnitTallyTest, ARecountInTheWalkStandsForThePassedPlanesAndTheWalkCountsOnFromIt) {
    // The recount mends a freed plane of the unit ahead of the walk: it leaves the unit.
    gPlane[101].status = PLANE_FREE;
    Walk({{80, [] { TallyGroupPlanes(2); }, {2}, false, {2}}}, "recount");
    EXPECT_EQ(gPlane[101].group, -1);
    // The recount counted the whole unit and the walk its planes from slot 80 once more.
    int32_t all = 0, fromWalk = 0;
    for (uint32_t i = 0; i < gPlaneCount; ++i)
        if (gPlane[i].group == 2) {
            ++all;
            if (i >= 80) ++fromWalk;
        }
    EXPECT_EQ(gGroup[2].planeCount, all + fromWalk);
    EXPECT_EQ(FindUnitTallyMismatch(), -1) << "the other units match a recount";
    Walk({}, "after a recount");
    EXPECT_EQ(gGroup[2].planeCount, all);
}

TEST_F(UnitTallyTest, AUnitWithEveryPlanePassedReadsItsKeptCountsOnlyWhileNothingTouchedIt) {
    // Units 1..4 end below slot 200, where unit 5 starts: a read of all there has passed all of 1..4.
    Walk({}, "fresh");
    Walk({{200, [] {}, {}, true}, {450, [] {}, {1}}}, "unchanged");
    // Between walks: a plane of unit 2 changes status, unit 3's tallies are written through the
    // writable tally, unit 4 is recounted (which mends its planes) and unit 1 is written and noted.
    gPlane[21].status = PLANE_FUELLING;
    *PlanesByStatusRef(gGroup[3], PLANE_READY) = 77;
    TallyGroupPlanes(4);
    gGroup[1].planeCount = 3;
    NoteGroupTallyWrite(gGroup[1]);
    Walk({{200, [] {}, {}, true}}, "touched between");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
    // Written in the walk after the read: the end still gives every unit the table's counts.
    Walk({{200, [] { *PlanesByStatusRef(gGroup[2], PLANE_READY) = 50; }, {}, true}}, "written in the walk");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
}

// A unit read in the walk is counted from nothing up to the read; the end of the walk gives it its
// kept counts again. A unit of more than 255 planes has its count wrap, and the rows written up to
// the read are not the ones the kept walk ended with.
TEST_F(UnitTallyTest, AnUnchangedUnitReadInTheWalkEndsWithTheEagerCountsAndRows) {
    Walk({}, "fresh");
    Walk({{180, [] {}, {1, 2, 3, 4}}, {460, [] {}, {5}}}, "reads");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
    Walk({{300, [] {}, {5}}}, "a read before the wrap");
    Walk({{499, [] {}, {}, true}}, "a read of all at the last slot");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
    // After a read of all: a plane ahead changes status, a plane of no unit ahead joins unit 1 and a
    // passed plane moves from unit 3 to unit 4.
    Walk({{170, [] {}, {}, true},
          {171, [] { gPlane[190].status = PLANE_FUELLING; }, {2, 3}},
          {172, [] { gPlane[195].group = 1; }, {1}},
          {173, [] { gPlane[150].group = 4; }, {3, 4}}},
         "changed after a read");
    Walk({}, "after the changes");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
}

// A read of all passes the slots a run of one unit at a time: unit 5 read part way through its run of
// slots 200..499 is counted on from there, whether the run goes on past the read of all or ends at it.
TEST_F(UnitTallyTest, AReadOfAllCountsOnAUnitReadPartWayThroughItsRunOfSlots) {
    Walk({}, "fresh");
    Walk({{300, [] {}, {5}}, {420, [] {}, {}, true}}, "read of all inside the run");
    Walk({{203, [] {}, {5}}, {204, [] {}, {}, true}}, "read of all a slot on");
    Walk({{180, [] {}, {}, true}, {230, [] {}, {5}}, {499, [] {}, {}, true}}, "reads of all around it");
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
}

TEST_F(UnitTallyTest, TheUnitsWithReservePlanesAfterAWalkAreThoseWhoseTalliesShowOne) {
    const auto had = [](int32_t group) {
        return (UnitsWithReservePlanes()[group / 64] >> (group % 64) & 1u) != 0;
    };
    const auto expectSame = [&](const char* when) {
        for (int32_t group = 1; group < kGroupSlots; ++group)
            EXPECT_EQ(had(group), PlanesByStatus(gGroup[group], PLANE_RESERVE) >= 1)
                << when << " unit " << group;
        EXPECT_FALSE(had(0)) << when << ": unit 0 is not walked";
    };
    Walk({}, "fresh");
    expectSame("fresh");
    // Unit 2's reserve planes leave reserve, unit 6 gets one, unit 7's tallies are written.
    for (uint32_t i = 1; i < 200; ++i)
        if (gPlane[i].group == 2 && gPlane[i].status == PLANE_RESERVE) gPlane[i].status = PLANE_READY;
    gPlane[150].group = 6;
    gPlane[150].status = PLANE_RESERVE;
    *PlanesByStatusRef(gGroup[7], PLANE_RESERVE) = 4;
    Walk({}, "changed");
    expectSame("changed");
    EXPECT_FALSE(had(2));
    EXPECT_TRUE(had(6));
    EXPECT_FALSE(had(7));
    Walk({}, "unchanged");
    expectSame("unchanged");
}

} // namespace
