// Which detachments fold into their parents, and which pilot of a leaderless
// unit becomes its leader when two rank alike.
#include <cstring>

#include "game/sim/economy/pilots_morale.h"
#include "economy_fixture.h"

class FoldRulesTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Type(1, CLASS_FIGHTER);
        Unit(4, 1, 0, NAT_GERMAN);
    }
    static Group& Detachment(int32_t d, uint8_t kind = UNIT_DETACHMENT) {
        Group& g = Unit(d, 1, 0, NAT_GERMAN);
        g.kind = kind;
        g.parent = 4;
        return g;
    }
};

// A detachment of slots 1500-1999 folds once it has no plane ready or being
// serviced (the two tallies together below 1).
TEST_F(FoldRulesTest, ADetachmentFoldsWithNothingReadyOrBeingServiced) {
    struct Case {
        int32_t slot;
        uint8_t kind;
        int16_t status; // a manned plane of this status, or -1 for none
        bool folds;
    };
    const Case cases[] = {
        {1500, UNIT_DETACHMENT, PLANE_FUELLING, false}, {1500, UNIT_DETACHMENT, PLANE_READY, false},
        {1500, UNIT_DETACHMENT, PLANE_ASSIGNED, true},  {1500, UNIT_DETACHMENT, PLANE_MAINTENANCE, true},
        {1500, UNIT_DETACHMENT, -1, true},              {1999, UNIT_DETACHMENT, -1, true},
        {1499, UNIT_DETACHMENT, -1, false},             {1500, UNIT_SECTION, -1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Detachment(c.slot, c.kind);
        if (c.status >= 0) {
            const int32_t plane = PlaneOf(c.slot, static_cast<uint8_t>(c.status), NewPilot(c.slot));
            gPlane[plane].timer = 100;
        }
        FoldEmptyDetachments();
        EXPECT_EQ(gGroup[c.slot].planeType, c.folds ? 0 : 1) << c.slot << " " << int(c.kind) << " " << c.status;
    }
}

class LeaderChoiceTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Type(1, CLASS_FIGHTER);
        Group& g = Unit(7, 1, 1, NAT_BRITISH, 0);
        std::strcpy(g.name, "No. 7 Sqn");
        g.kind = UNIT_SECTION;
        g.experience = 10;
    }
};

// The best-ranked active pilot above the first rank becomes the leader; of
// two alike in rank the more skilled, and of two alike in both the first.
TEST_F(LeaderChoiceTest, TheFirstOfTheBestRankedTakesTheLead) {
    struct Case {
        uint8_t rankA, skillA, rankB, skillB;
        int32_t leader; // 0: A, 1: B, -1: none
    };
    const Case cases[] = {
        {2, 50, 2, 50, 0}, {2, 50, 2, 51, 1}, {2, 51, 2, 50, 0}, {3, 10, 2, 90, 0},
        {2, 90, 3, 10, 1}, {0, 90, 0, 90, -1}, {0, 90, 1, 10, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        const int32_t a = NewPilot(7, c.skillA);
        const int32_t b = NewPilot(7, c.skillB);
        for (const int32_t p : {a, b}) {
            gPilot[p].name[0] = 'B';
            gPilot[p].name[1] = 'o';
        }
        gPilot[a].rank = c.rankA;
        gPilot[b].rank = c.rankB;
        AdjustMorale(0);
        const int32_t expected = c.leader == 0 ? a : c.leader == 1 ? b : -1;
        EXPECT_EQ(static_cast<int32_t>(gGroup[7].leader), expected)
            << int(c.rankA) << "/" << int(c.skillA) << " against " << int(c.rankB) << "/" << int(c.skillB);
    }
}
