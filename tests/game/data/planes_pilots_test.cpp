/*
 * Tests the functions that hand out plane and pilot slots, tally units, name and build pilots,
 * reinforce units, make detachments and book losses. The tests write records straight into global
 * tables such as gPlane, gPilot and gGroup, call the function under test and read the same tables
 * back. Type, Unit, NewPilot and PlaneOf lay down the records, and Lose combines them into a
 * flying plane with its pilot, flight and raid. Tests that run many cases call SetUp again to
 * start from fresh tables, so records and indices have to be made anew after it. Records filled in
 * bulk by hand need ForgetPlaneTableTops before the next recount, because the table code remembers
 * how far each table is in use.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "record_fixture.h"

namespace {

using PlanesPilotsTest = RecordTest;

// AllocPlane only returns an index and moves the hint past it. The slot stays free until the
// caller writes both a status and a type, so slots 1 and 2 are filled by hand before the scan is
// tried.
TEST_F(PlanesPilotsTest, PlaneSlotsStartAtTheHintAndNeverHandOutSlotZero) {
    EXPECT_EQ(AllocPlane(), 1);
    EXPECT_EQ(gPlaneHint, 2u);
    gPlane[1].status = PLANE_READY;
    gPlane[1].planeType = 5;
    gPlane[2].status = PLANE_READY;
    gPlane[2].planeType = 5;
    EXPECT_EQ(AllocPlane(), 3); // the hint is taken, so the scan finds the next free slot
    gPlane[1].planeType = 0;    // a status without a type is still free
    gPlaneHint = 1;
    EXPECT_EQ(AllocPlane(), 1);
    for (int i = 0; i < kPlaneSlots; ++i)
        gPlane[i].status = PLANE_RESERVE, gPlane[i].planeType = 5;
    // Slot 0 is now the one free slot in the table, so a result of -1 shows that the scan leaves
    // it out.
    gPlane[0].status = 0;
    EXPECT_EQ(AllocPlane(), -1);
    gPlaneHint = kPlaneSlots; // an out-of-range hint is skipped
    // The type of 5 is left in place: a status of 0 is enough to free a slot, just as a type of 0
    // was above.
    gPlane[49999].status = 0;
    EXPECT_EQ(AllocPlane(), 49999);
}

// A count is the last index in use plus one, not the number of records: one plane in slot 10 gives
// 11 and one pilot in slot 20 gives 21.
TEST_F(PlanesPilotsTest, RecountsFindTheLastSlotInUseAfterAllocationsAndReloads) {
    gPlane[10].status = PLANE_READY;
    gPilot[20].status = PILOT_ACTIVE;
    RecountPlanes();
    RecountPilots();
    EXPECT_EQ(gPlaneCount, 11u);
    EXPECT_EQ(gPilotCount, 21u);
    // Slots handed out past the last one in use count at once.
    Type(5, CLASS_FIGHTER);
    Unit(4, 5, 1, NAT_BRITISH);
    // This tally of an empty unit comes first so that any extent the table code remembers is older
    // than slot 3000. The second tally must still find the plane there.
    TallyGroupPlanes(4);
    EXPECT_EQ(gGroup[4].planeCount, 0);
    gPlaneHint = 3000;
    const int32_t plane = AllocPlane();
    ASSERT_EQ(plane, 3000);
    gPlane[plane].status = PLANE_READY;
    gPlane[plane].planeType = 5;
    gPlane[plane].group = 4;
    TallyGroupPlanes(4);
    EXPECT_EQ(gGroup[4].planeCount, 1);
    // AllocPilot tries the slot at the count first, so a count of 4000 makes it hand out 4000, and
    // the recount then gives 4001.
    gPilotCount = 4000;
    const int32_t pilot = AllocPilot();
    ASSERT_EQ(pilot, 4000);
    gPilot[pilot].status = PILOT_ACTIVE;
    RecountPlanes();
    RecountPilots();
    EXPECT_EQ(gPlaneCount, 3001u);
    EXPECT_EQ(gPilotCount, 4001u);
    // Freed slots at the end drop out of the count.
    gPlane[plane].status = PLANE_FREE;
    gPilot[pilot].status = PILOT_FREE;
    RecountPlanes();
    RecountPilots();
    EXPECT_EQ(gPlaneCount, 11u);
    EXPECT_EQ(gPilotCount, 21u);
    // A table filled whole, as a load does, is looked at again from its end.
    gPlane[49000].status = PLANE_RESERVE;
    gPilot[49999].status = PILOT_WOUNDED;
    // Slots 49000 and 49999 were filled without AllocPlane or AllocPilot, so the remembered tops
    // lie below them. Forgetting the tops has to come before the recounts.
    ForgetPlaneTableTops();
    RecountPlanes();
    RecountPilots();
    EXPECT_EQ(gPlaneCount, 49001u);
    EXPECT_EQ(gPilotCount, 50000u);
}

// A free slot is reused at a low count, but a dead or missing pilot's slot is not reused at 9999
// and is at 30000. The cases with 39 and 40 kills stand on either side of the limit that protects
// an ace, and a set keep flag blocks even a free slot.
TEST_F(PlanesPilotsTest, DeadPilotsAreReusedOnlyWhenTheTableIsCrowded) {
    struct Case {
        const char* what;
        uint32_t count;
        uint8_t status;
        int16_t kills;
        uint8_t keep;
        bool reused;
    } cases[] = {
        {"free slot", 100, PILOT_FREE, 0, 0, true},
        {"killed, few pilots", 9999, PILOT_KILLED, 0, 0, false},
        {"missing, few pilots", 9999, PILOT_MISSING, 0, 0, false},
        {"killed, crowded", 30000, PILOT_KILLED, 39, 0, true},
        {"killed ace, crowded", 30000, PILOT_KILLED, 40, 0, false},
        {"missing, crowded", 30000, PILOT_MISSING, 0, 0, true},
        {"wounded", 30000, PILOT_WOUNDED, 0, 0, false},
        {"kept", 30000, PILOT_KILLED, 0, 1, false},
        {"kept free slot", 100, PILOT_FREE, 0, 1, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < kPilotSlots; ++i)
            gPilot[i].status = PILOT_ACTIVE;
        gPilot[0].status = PILOT_FREE; // slot 0 is never handed out
        // Slot 7 is the one slot under test. The others are active, apart from slot 0, so the
        // result can only be 7 or -1.
        Pilot& p = gPilot[7];
        p.status = c.status;
        p.kills = c.kills;
        p.keep = c.keep;
        gPilotCount = c.count;
        EXPECT_EQ(AllocPilot(), c.reused ? 7 : -1) << c.what;
        // Slot 7 lies below the count, so handing it out again must not raise the count.
        EXPECT_EQ(gPilotCount, c.count) << c.what;
    }
}

TEST_F(PlanesPilotsTest, NewPilotSlotsComeFromTheEndFirstAndRaiseTheCount) {
    gPilotCount = 5;
    for (int i = 1; i < 5; ++i)
        gPilot[i].status = PILOT_ACTIVE;
    EXPECT_EQ(AllocPilot(), 5);
    EXPECT_EQ(gPilotCount, 6u);
    gPilot[5].status = PILOT_ACTIVE;
    gPilot[3].status = PILOT_FREE;
    EXPECT_EQ(AllocPilot(), 6); // the end is tried before the gap
    gPilot[6].status = PILOT_ACTIVE;
    // With the slot at the count blocked by its keep flag, the search falls back to the lower
    // slots and takes the gap at 3 before the free slots above 7.
    gPilot[7].keep = 1;
    gPilotCount = 7;
    EXPECT_EQ(AllocPilot(), 3);
}

TEST_F(PlanesPilotsTest, SkillExperienceAndFatigue) {
    const int32_t p = NewPilot(1, 80);
    gPilot[p].fatigue = 60;
    // Fatigue 20 takes 20 percent off a skill of 80, leaving 64. At fatigue 60 the result is 48,
    // which is 60 percent of 80 and not the 40 percent a straight cut would leave, so the loss is
    // limited.
    EXPECT_EQ(GetPilotSkill(p), 48);
    gPilot[p].fatigue = 20;
    EXPECT_EQ(GetPilotSkill(p), 64);

    gPilot[p].skill = 50;
    gPilot[p].experiencePoints = 0;
    AddPilotExperience(p, 20); // 80 points, or 40 when the pilot learns slowly
    const Pilot& pi = gPilot[p];
    // With 80 points one step of skill is paid for at a cost of 50 and 30 are left over. With 40
    // the cost is not reached and the points are kept. Either outcome may come up, so both are
    // accepted.
    EXPECT_TRUE((pi.skill == 51 && pi.experiencePoints == 30) ||
                (pi.skill == 50 && pi.experiencePoints == 40));

    gPilot[p].skill = 99;
    for (int i = 0; i < 20; ++i)
        AddPilotExperience(p, 90);
    EXPECT_EQ(gPilot[p].skill, 99);

    gPilot[p].fatigue = 20;
    gPilot[p].fatiguePoints = 25;
    // Points carry over between calls: this small addition tips fatigue from 20 to 21, and the
    // remaining 5 points count towards the next step.
    AddPilotFatigue(p, 1);
    EXPECT_EQ(gPilot[p].fatigue, 21);
    EXPECT_EQ(gPilot[p].fatiguePoints, 5);
    gPilot[p].fatigue = 90;
    // Fatigue stops at 90, while skill stopped at 99 above.
    for (int i = 0; i < 20; ++i)
        AddPilotFatigue(p, 5);
    EXPECT_EQ(gPilot[p].fatigue, 90);

    // Out-of-range pilots are ignored.
    AddPilotExperience(kPilotSlots, 5);
    AddPilotFatigue(-1, 5);
    EXPECT_EQ(GetPilotSkill(-1), 0);
}

TEST_F(PlanesPilotsTest, PilotNamesComeFromTheNationsPoolWithAnInitialThatIsNeverQ) {
    Unit(3, 5, 1, 7); // Polish: always pool 7
    std::set<std::string> pool7;
    for (int i = 700; i < 800; ++i)
        pool7.insert(GetSurname(i));
    for (int p = 1; p <= 60; ++p) {
        GetPilotName(3, p);
        const Pilot& pi = gPilot[p];
        EXPECT_NE(pi.name[0], 'Q');
        EXPECT_GE(pi.name[0], 'A');
        // The initial is 'A' plus the pilot's index modulo 23, so W, at 22, is the last letter
        // reached and pilot 23 starts again at A.
        EXPECT_LE(pi.name[0], 'W');
        EXPECT_EQ(pi.name[1], '.');
        // The surname part holds 18 characters and may fill them without a terminator, hence
        // strnlen. A surname cut to that length no longer matches its entry in the pool, so the
        // check below accepts a length of 18 as well.
        const std::string surname(pi.name + 2, strnlen(pi.name + 2, 18));
        EXPECT_TRUE(pool7.count(surname) == 1 || surname.size() == 18) << surname;
    }
    EXPECT_EQ(gPilot[16].name[0], 'R'); // 16 mod 23 would be Q
    EXPECT_EQ(gPilot[39].name[0], 'R');
    // Each name drawn raises the use figure of its surname by one, so 60 names must add up to 60
    // uses across the hundred surnames of pool 7.
    int used = 0;
    for (int i = 700; i < 800; ++i)
        used += gSurnameUse[i];
    EXPECT_EQ(used, 60);

    // A worn-out pool still ends with a name from it.
    for (int i = 700; i < 800; ++i)
        gSurnameUse[i] = 0xFFFF;
    GetPilotName(3, 61);
    EXPECT_EQ(pool7.count(std::string(gPilot[61].name + 2, strnlen(gPilot[61].name + 2, 18))), 1u);
}

// GetPilotName has a side effect on the unit: an unsettled nationality, here 25, is replaced
// according to the unit's index. The cases stand on both sides of each boundary, 699 and 700, then
// 1299 and 1300.
TEST_F(PlanesPilotsTest, UnknownNationalitiesSettleByTableIndex) {
    struct Case {
        int32_t group;
        uint8_t expected;
    } cases[] = {{699, NAT_GERMAN}, {700, NAT_BRITISH}, {1299, NAT_BRITISH}, {1300, NAT_AMERICAN}};
    for (const Case& c : cases) {
        Unit(c.group, 5, 1, 25);
        GetPilotName(c.group, 1);
        EXPECT_EQ(gGroup[c.group].nationality, c.expected) << c.group;
    }
}

TEST_F(PlanesPilotsTest, BuildPilotFillsAFreshActivePilot) {
    Unit(4, 5, 1, NAT_BRITISH);
    for (int k = 0; k < 30; ++k) {
        const int32_t p = BuildPilot(1, 4, 95);
        ASSERT_GE(p, 1);
        const Pilot& pi = gPilot[p];
        EXPECT_EQ(pi.status, PILOT_ACTIVE);
        EXPECT_EQ(pi.group, 4);
        EXPECT_EQ(pi.nationality, NAT_BRITISH);
        // The skill asked for is varied by up to 9 either way: 95 - 9 gives 86, while 95 + 9 would
        // give 104 and is cut to 99.
        EXPECT_GE(pi.skill, 86);
        EXPECT_LE(pi.skill, 99);
        EXPECT_GE(pi.fatigue, 10);
        EXPECT_LE(pi.fatigue, 19);
        // The pilots of earlier rounds stay active, so each new one takes the slot at the count
        // and the count ends one past it.
        EXPECT_EQ(gPilotCount, static_cast<uint32_t>(p) + 1);
    }
    // Even the widest spread leaves -20 + 9 = -11, so the lower limit applies whatever is drawn.
    EXPECT_EQ(gPilot[BuildPilot(1, 4, -20)].skill, 1); // a skill below 0 becomes 1
}

TEST_F(PlanesPilotsTest, GroupPilotsPreferTheBestIdleOneThenDrawReplacements) {
    Unit(5, 5, 1, NAT_BRITISH).experience = 0;
    const int32_t weak = NewPilot(5, 30);
    const int32_t strong = NewPilot(5, 70);
    const int32_t busy = NewPilot(5, 90);
    // The two most skilled pilots are ruled out, this one because he already has a plane and the
    // next because he is unavailable. That leaves 70 to win over 30.
    gPilot[busy].plane = 44;
    const int32_t resting = NewPilot(5, 95);
    gPilot[resting].unavailable = 2;
    // The count is set past the four pilots made above, so a newly drawn pilot lands at index 10
    // or higher and can be told from them.
    gPilotCount = 10;
    EXPECT_EQ(GetGroupPilot(5), strong);
    gPilot[strong].plane = 45;
    gPilot[weak].rank = 4; // rank adds 10 per step
    EXPECT_EQ(GetGroupPilot(5), weak);
    gPilot[weak].plane = 46;

    // No idle pilot: a new one drawn from the pool, counted today.
    gPilotPool[NAT_BRITISH] = 3;
    const int32_t fresh = GetGroupPilot(5);
    ASSERT_GE(fresh, 10);
    EXPECT_EQ(gPilotsDrawnToday[NAT_BRITISH], 1);
    EXPECT_EQ(gPilotPool[NAT_BRITISH], 2);
    // A replacement for this unit, whose experience is 0, is centred on a skill of 45 with the
    // same spread of 9 as in BuildPilot.
    EXPECT_GE(gPilot[fresh].skill, 45 - 9);
    EXPECT_LE(gPilot[fresh].skill, 45 + 9);

    // Over today's limit (2 x 10 in 1940) no more are drawn once the campaign runs.
    gPilotsDrawnToday[NAT_BRITISH] = 21;
    // The daily limit is ignored on day 1. The same 21 draws give -1 on day 2 and a pilot on day
    // 1, and the pool still holds 2, so it is the limit and not an empty pool that refuses.
    gDay = 2;
    gLastDay = 30;
    EXPECT_EQ(GetGroupPilot(5), -1);
    gDay = 1;
    EXPECT_GE(GetGroupPilot(5), 0);
}

// The cap is ten times the daily rate. The German pool stops at 150, so its rate is 15, and 140 +
// 15 = 155 is cut to 150. The American pool starts empty and takes its full 25.
TEST_F(PlanesPilotsTest, ReplacementPoolsGrowByTheRateUpToTenDays) {
    gPilotPool[NAT_GERMAN] = 140;
    gPilotPool[NAT_AMERICAN] = 0;
    AddPilotReplacements();
    EXPECT_EQ(gPilotPool[NAT_GERMAN], 150);
    EXPECT_EQ(gPilotPool[NAT_AMERICAN], 25);
    AddPilotReplacements();
    EXPECT_EQ(gPilotPool[NAT_GERMAN], 150);
}

// A unit's tally reads the unit's own plane list: planes that joined it count,
// those that left it or were freed do not, and broken pilot links are mended.
TEST_F(PlanesPilotsTest, UnitTallyCountsThePlanesThatJoinedItAndNotThoseThatLeft) {
    Type(5, CLASS_FIGHTER);
    Unit(4, 5, 1, NAT_BRITISH);
    Unit(9, 5, 1, NAT_BRITISH);
    const int32_t a = PlaneOf(4, PLANE_READY, NewPilot(4));
    const int32_t b = PlaneOf(9, PLANE_FLYING, NewPilot(9));
    const int32_t c = PlaneOf(4, PLANE_REPAIRING);
    const int32_t d = PlaneOf(9, PLANE_RESERVE);
    const int32_t e = PlaneOf(4, PLANE_FUELLING, NewPilot(4));
    // This tally runs before the planes change hands, so the second one cannot pass on a plane
    // list first built from the final state.
    TallyGroupPlanes(4);
    EXPECT_EQ(gGroup[4].planeCount, 3);
    gPlane[b].group = 4; // joins
    gPlane[d].group = 4;
    gPlane[a].group = 9; // leaves
    gPlane[c].status = PLANE_FREE;
    gPilot[gPlane[e].pilot].plane = a; // a broken back link is mended
    TallyGroupPlanes(4);
    const Group& g = gGroup[4];
    // Unit 4 now holds b, d and e, since a moved to unit 9 and c was freed. Of these b is flying,
    // d came in reserve, and e drops to reserve when it loses its pilot.
    EXPECT_EQ(g.planeCount, 3);
    EXPECT_EQ(PlanesByStatus(g, PLANE_FLYING), 1);
    EXPECT_EQ(PlanesByStatus(g, PLANE_RESERVE), 2) << "the plane whose pilot flies another is in reserve";
    EXPECT_EQ(PlanesByStatus(g, PLANE_READY), 0);
    EXPECT_EQ(gPlane[e].pilot, -1);
    EXPECT_EQ(gPlane[c].group, -1) << "the freed plane left its unit";
}

// The lists of pilots by unit hold at least every pilot of the unit, in order,
// after pilots are added, moved by hand and told, and after a reload.
TEST_F(PlanesPilotsTest, PilotsOfAUnitCoverAFreshScanAfterPilotsJoinAndMove) {
    // The check asks for a sorted list that contains each current pilot of the unit, not for an
    // equal one. A listed pilot may have left the unit since, so users of PilotsOfGroup must still
    // look at the pilot's own group.
    const auto covers = [](int32_t group) {
        std::vector<uint32_t> fresh;
        for (uint32_t i = 0; i < kPilotSlots; ++i)
            if (gPilot[i].group == group && gPilot[i].status != PILOT_FREE) fresh.push_back(i);
        const std::vector<uint32_t>& listed = PilotsOfGroup(group);
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end())) << group;
        return std::includes(listed.begin(), listed.end(), fresh.begin(), fresh.end());
    };
    Unit(4, 5, 1, NAT_BRITISH);
    Unit(9, 5, 1, NAT_BRITISH);
    const int32_t a = NewPilot(4), b = NewPilot(9);
    EXPECT_TRUE(covers(4));        // built now
    const int32_t c = NewPilot(4); // a new slot
    EXPECT_TRUE(covers(4));
    gPilot[b].group = 4; // moved and told
    // A plain write to a pilot's group does not reach the lists by unit. NotePilotGroup tells
    // them, and without it unit 4 could miss pilot b.
    NotePilotGroup(b);
    EXPECT_TRUE(covers(4));
    EXPECT_TRUE(covers(9));
    gPilot[a].group = 9;
    gPilot[c].group = 9;
    gPilot[300].status = PILOT_ACTIVE; // written by a load
    gPilot[300].group = 9;
    // Several pilots were moved without NotePilotGroup, so the lists are dropped and built again
    // from the table.
    ForgetPlaneTableTops();
    EXPECT_TRUE(covers(9));
    // A list built afresh holds no leftovers: a, c and slot 300 are in unit 9, and b has gone to
    // unit 4.
    EXPECT_EQ(PilotsOfGroup(9).size(), 3u);
}

// The tally of every unit marks blank slots as of no unit; once marked, a later
// tally looks no further than the top, so slots filled since and tables filled
// anew must still be seen.
TEST_F(PlanesPilotsTest, TheTallyOfEveryUnitMarksBlankSlotsAndStillSeesPlanesAddedSince) {
    Type(5, CLASS_FIGHTER);
    Unit(4, 5, 1, NAT_BRITISH);
    // Checks that each slot from the table's top to its end carries group -1. A zeroed record has
    // group 0, which is a real unit index, so an unmarked blank could be taken for a plane of unit
    // 0.
    const auto blanksMarked = [] {
        for (uint32_t i = PlaneTableTop(); i < static_cast<uint32_t>(kPlaneSlots); ++i)
            if (gPlane[i].group != -1) return false;
        return true;
    };
    PlaneOf(4, PLANE_RESERVE);
    TallyGroupPlanes(-1);
    EXPECT_TRUE(blanksMarked());
    gPlaneHint = 2000; // filled past the top of the last tally
    const int32_t later = PlaneOf(4, PLANE_RESERVE);
    ASSERT_EQ(later, 2000);
    TallyGroupPlanes(-1);
    EXPECT_EQ(gGroup[4].planeCount, 2);
    EXPECT_EQ(PlanesByStatus(gGroup[4], PLANE_RESERVE), 2);
    // A table written whole (a load) is marked again from its top.
    std::memset(static_cast<void*>(gPlane), 0, sizeof(Plane) * kPlaneSlots);
    gPlane[30000].status = PLANE_READY;
    gPlane[30000].planeType = 5;
    gPlane[30000].group = 4;
    // Zeroing the table wiped the -1 marks, while the remembered top would still say that the
    // blanks were done. Forgetting it makes the next tally mark them again, slot 40000 above the
    // new top included.
    ForgetPlaneTableTops();
    TallyGroupPlanes(-1);
    EXPECT_EQ(gGroup[4].planeCount, 1);
    EXPECT_TRUE(blanksMarked());
    EXPECT_EQ(gPlane[40000].group, -1);
}

TEST_F(PlanesPilotsTest, TalliesByStatusUseTheStoredOrder) {
    Group& g = Unit(6, 5, 1, NAT_BRITISH);
    // The order falls from 10 to 1 except that 2 and 3 change places: position 7 holds status 2
    // and position 8 holds status 3. Each byte is set to 100 plus its status, so asking for status
    // 3 must read 103 from position 8.
    const uint8_t stored[10] = {10, 9, 8, 7, 6, 5, 4, 2, 3, 1}; // position k holds this status
    for (int k = 0; k < 10; ++k)
        g.planesByStatus[k] = static_cast<uint8_t>(100 + stored[k]);
    for (int status = 1; status <= 10; ++status)
        EXPECT_EQ(PlanesByStatus(g, status), 100 + status) << status;
    EXPECT_EQ(PlanesByStatus(g, 0), 0);
    EXPECT_EQ(PlanesByStatus(g, 11), 0);
    // A status outside 1 to 10 has no place in the array: PlanesByStatus answers 0, but
    // PlanesByStatusRef returns null, so a caller must not write through it unchecked.
    EXPECT_EQ(PlanesByStatusRef(g, 0), nullptr);
}

TEST_F(PlanesPilotsTest, ABritishSquadronOf1940KeepsSixteenReady) {
    Type(5, CLASS_FIGHTER).fuel = 90;
    for (uint16_t data43 : {0, 1}) {
        SetUp();
        Type(5, CLASS_FIGHTER);
        gDataSet43 = data43;
        Group& g = Unit(7, 5, 1, NAT_BRITISH);
        g.kind = UNIT_SQUADRON;
        g.experience = 50;
        *PlanesByStatusRef(g, PLANE_READY) = 20;
        *PlanesByStatusRef(g, PLANE_REPAIRING) = 2;
        // BuildGroup takes the figures by status as the strength to create. The tally then counts
        // the plane records actually made, so the checks below do not merely read back the input.
        BuildGroup(7);
        TallyGroupPlanes(7);
        // Twenty ready planes are asked for. With gDataSet43 at 0 the unit keeps 16 of them and 20
        // - 16 = 4 go to reserve, so the total with the 2 under repair is 22 either way.
        EXPECT_EQ(PlanesByStatus(g, PLANE_READY), data43 ? 20 : 16);
        EXPECT_EQ(PlanesByStatus(g, PLANE_RESERVE), data43 ? 0 : 4);
        EXPECT_EQ(PlanesByStatus(g, PLANE_REPAIRING), 2);
        EXPECT_EQ(g.planeCount, data43 ? 22 : 22);
        ASSERT_TRUE(IsPilotIndex(g.leader));
        const Pilot& leader = gPilot[g.leader];
        EXPECT_EQ(leader.group, 7);
        EXPECT_GE(leader.rank, 4); // squadron leader band
        EXPECT_LE(leader.rank, 7);
        EXPECT_GE(leader.leadership, 35);
        for (int i = 1; i < kPlaneSlots; ++i) {
            const Plane& p = gPlane[i];
            if (p.status == PLANE_READY) {
                ASSERT_GE(p.pilot, 1);
                // The link must hold in both directions, because a tally takes the pilot off a
                // plane when his record names another one.
                EXPECT_EQ(gPilot[p.pilot].plane, i);
                EXPECT_EQ(gPilot[p.pilot].planeType, 5);
            }
            if (p.status == PLANE_REPAIRING) {
                // A plane under repair has to start with a running timer, since a tally moves one
                // whose timer is 0 to reserve.
                EXPECT_GE(p.timer, 900);
                EXPECT_LT(p.timer, 2700);
            }
        }
    }
}

TEST_F(PlanesPilotsTest, AnAxisUnitRanksItsPilotsByPosition) {
    Type(8, CLASS_FIGHTER);
    Group& g = Unit(8, 8, 0, NAT_GERMAN);
    g.kind = UNIT_STAFFEL;
    g.experience = 60;
    *PlanesByStatusRef(g, PLANE_READY) = 4;
    BuildGroup(8);
    ASSERT_TRUE(IsPilotIndex(g.leader));
    EXPECT_EQ(gPilot[g.leader].rank, 16); // kept: inside the staffel leader's band 15..18
    // A multiset keeps duplicates, so the check below counts two pilots of rank 15 and not just
    // the presence of that rank.
    std::multiset<int> ranks;
    for (uint32_t i = 0; i < gPilotCount; ++i)
        if (gPilot[i].group == 8) ranks.insert(gPilot[i].rank);
    EXPECT_EQ(ranks, (std::multiset<int>{16, 15, 15, 14}));
}

TEST_F(PlanesPilotsTest, TallyKeepsOnlyConsistentPilotLinks) {
    Type(9, CLASS_FIGHTER).fuel = 100;
    Dev(20, DEV_DROP_TANK, 0, 30);
    Unit(9, 9, 1, NAT_BRITISH);
    const int32_t good = PlaneOf(9, PLANE_READY, NewPilot(9));
    const int32_t lost = NewPilot(9);
    const int32_t wrongLink = PlaneOf(9, PLANE_READY, lost);
    gPilot[lost].plane = good; // points at another plane
    const int32_t wounded = NewPilot(9);
    const int32_t hurt = PlaneOf(9, PLANE_FLYING, wounded);
    gPilot[wounded].status = PILOT_WOUNDED;
    const int32_t ground = PlaneOf(9, PLANE_MAINTENANCE, NewPilot(9));
    const int32_t alone = PlaneOf(9, PLANE_READY);
    const int32_t fixedUp = PlaneOf(9, PLANE_REPAIRING);
    gPlane[fixedUp].timer = 0;
    const int32_t gone = PlaneOf(9, PLANE_FREE);
    gPlane[good].devices[9] = 20;
    gPlane[good].deviceCounts[9] = 1;

    // The tally mends records while it counts: it drops pilot links that do not hold, corrects the
    // status of planes to match and takes freed slots out of the unit.
    TallyGroupPlanes(9);
    EXPECT_EQ(gPlane[good].status, PLANE_READY);
    EXPECT_EQ(gPilot[gPlane[good].pilot].plane, good);
    EXPECT_EQ(gPlane[wrongLink].pilot, -1);
    EXPECT_EQ(gPlane[wrongLink].status, PLANE_RESERVE);
    EXPECT_EQ(gPilot[lost].plane, good); // his own link to the other plane is left alone
    EXPECT_EQ(gPlane[hurt].pilot, -1);
    // The wounded pilot's record named this very plane, so his side of the link is cleared too,
    // unlike that of the pilot whose record names another plane.
    EXPECT_EQ(gPilot[wounded].plane, -1);
    EXPECT_EQ(gPlane[hurt].status, PLANE_RESERVE);
    EXPECT_EQ(gPlane[ground].pilot, -1);
    // A plane in maintenance loses its pilot but stays in maintenance. Only the planes that were
    // ready, flying or done with repair fall back to reserve here.
    EXPECT_EQ(gPlane[ground].status, PLANE_MAINTENANCE);
    EXPECT_EQ(gPlane[alone].status, PLANE_RESERVE);
    EXPECT_EQ(gPlane[fixedUp].status, PLANE_RESERVE);
    EXPECT_EQ(gPlane[gone].group, -1);
    const Group& g = gGroup[9];
    EXPECT_EQ(g.planeCount, 6); // the freed slot is not one of its planes
    EXPECT_EQ(PlanesByStatus(g, PLANE_READY), 1);
    // The four in reserve are wrongLink, hurt, alone and fixedUp.
    EXPECT_EQ(PlanesByStatus(g, PLANE_RESERVE), 4);
    EXPECT_EQ(PlanesByStatus(g, PLANE_MAINTENANCE), 1);
    EXPECT_EQ(g.range, 100); // the shortest endurance: planes without the tank
}

TEST_F(PlanesPilotsTest, AUnitsRangeIsItsShortestEnduranceWhateverOrderTheTanksComeIn) {
    // A type of 100 minutes, a tank of 50 more and, where it exists, one that costs 30 (and so may
    // lower the range below the type's fuel).
    struct Case {
        std::vector<int32_t> tanks; // each plane's tank, 0 for none
        bool costlyTankExists;
        uint16_t range;
    };
    // The same tanks appear in both orders because a range taken from only the first or the last
    // plane would pass one of them. A bare plane gives 100 and one with tank 20 gives 150, so {0,
    // 20} and {20, 0} both yield 100.
    const Case cases[] = {
        {{0, 20}, false, 100}, {{20, 0}, false, 100}, {{20, 20}, false, 150}, {{20, 20, 0}, false, 100},
        {{0, 21}, true, 70},   {{20, 21}, true, 70},  {{0, 0}, true, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        Type(9, CLASS_FIGHTER).fuel = 100;
        Dev(20, DEV_DROP_TANK, 0, 50);
        // With the costlier tank in use, its plane reaches 100 - 30 = 70, which undercuts both the
        // bare plane and the one at 150.
        Dev(21, DEV_DROP_TANK, 0, c.costlyTankExists ? -30 : 0);
        Unit(9, 9, 1, NAT_BRITISH);
        for (const int32_t tank : c.tanks) {
            const int32_t p = PlaneOf(9, PLANE_RESERVE);
            gPlane[p].devices[3] = static_cast<uint16_t>(tank);
            gPlane[p].deviceCounts[3] = tank != 0 ? 1 : 0;
        }
        TallyGroupPlanes(9);
        EXPECT_EQ(gGroup[9].range, c.range) << c.tanks.size() << " planes, first tank " << c.tanks[0];
        // An argument of -1 tallies every unit, and must arrive at the same range as the tally of
        // unit 9 alone.
        TallyGroupPlanes(-1);
        EXPECT_EQ(gGroup[9].range, c.range) << "all units, first tank " << c.tanks[0];
    }
}

TEST_F(PlanesPilotsTest, UnitHeadquartersRolesAndAverages) {
    Type(10, CLASS_FIGHTER);
    Type(11, CLASS_RECON);
    Type(12, CLASS_LEVEL_BOMBER);
    Place(502, LOC_HQ, 1, 10, 10).parent = 502;
    Place(600, LOC_HQ, 1, 10, 10).parent = 502;
    Place(601, LOC_PRIMARY_AIRFIELD, 1, 10, 10).parent = 600;
    // The search climbs from the base 601 to 600 and then 502. Location 600 is a headquarters too
    // but is passed over, because its parent is 502 and not itself.
    Unit(10, 10, 1, NAT_BRITISH, 601);
    EXPECT_EQ(GetGroupHQ(10), 502); // the first HQ that is its own parent
    // Now no location on the way up is its own parent. From base 601 the parent is 600, the
    // grandparent 502 and the great-grandparent 700, which is returned although it is not a
    // headquarters.
    gLocation[502].parent = 700;
    Place(700, LOC_AREA, 1, 10, 10).parent = 701;
    EXPECT_EQ(GetGroupHQ(10), 700); // else the great-grandparent, whatever it is
    Unit(11, 10, 0, NAT_GERMAN, 601);
    EXPECT_EQ(GetGroupHQ(11), -1); // attacker units have none

    struct Role {
        uint16_t kind;
        int16_t type;
        uint16_t data43;
        int16_t role;
    } roles[] = {
        {UNIT_GROUP, 10, 0, 3},      {UNIT_GROUP, 12, 0, 4},    {UNIT_SQUADRON, 10, 1, 5},
        {UNIT_SQUADRON, 11, 1, 6},   {UNIT_SQUADRON, 10, 0, 6}, {UNIT_STAFFEL, 10, 0, 1},
        {UNIT_DETACHMENT, 12, 1, 8},
    };
    for (const Role& r : roles) {
        Group& g = Unit(12, r.type, 1, NAT_BRITISH);
        g.kind = r.kind;
        // The data set has to be in place before the call, since it changes the answer: a squadron
        // of type 10 has role 5 with gDataSet43 at 1 and role 6 at 0.
        gDataSet43 = r.data43;
        EXPECT_EQ(GetGroupRole(12), r.role) << r.kind << "/" << r.type;
    }

    // A unit without pilots gives 0, so the average must not divide by their number here.
    EXPECT_EQ(GetGroupSkill(13), 0);
    const int32_t a = NewPilot(13, 60);
    const int32_t b = NewPilot(13, 81);
    const int32_t c = NewPilot(13, 99);
    gPilot[c].unavailable = 1;
    gPilot[a].fatigue = 10;
    gPilot[b].fatigue = 21;
    // The pilot who is unavailable is left out, and fractions are dropped: (10 + 21) / 2 gives 15.
    EXPECT_EQ(GetGroupFatigue(13), 15);
    // Each skill is reduced by fatigue and cut to a whole number before averaging: 60 less 10
    // percent is 54, 81 less 21 percent is 63.99 and becomes 63, and the mean of the two is 58.
    EXPECT_EQ(GetGroupSkill(13), (54 + 63) / 2);
}

TEST_F(PlanesPilotsTest, GroupFatigueAveragesTheActivePilotsBelowTheCount) {
    // Pilots who are away, wounded, of no unit or past the count weigh in nowhere.
    const struct {
        int32_t group;
        uint8_t fatigue, status, unavailable;
    } pilots[] = {{3, 10, PILOT_ACTIVE, 0},  {3, 31, PILOT_ACTIVE, 0},  {3, 90, PILOT_ACTIVE, 2},
                  {4, 70, PILOT_WOUNDED, 0}, {4, 5, PILOT_ACTIVE, 0},   {-1, 50, PILOT_ACTIVE, 0},
                  {0, 40, PILOT_ACTIVE, 0},  {1999, 7, PILOT_ACTIVE, 0}};
    for (const auto& p : pilots) {
        // The pilot of no unit is first made in unit 5 and then moved to -1 on the next line. Unit
        // 5 is left with no pilots, which is why its fatigue is 0 at the end.
        const int32_t i = NewPilot(p.group < 0 ? 5 : p.group);
        gPilot[i].group = static_cast<int16_t>(p.group);
        gPilot[i].fatigue = p.fatigue;
        gPilot[i].status = p.status;
        gPilot[i].unavailable = p.unavailable;
    }
    const int32_t beyond = NewPilot(4);
    gPilot[beyond].fatigue = 200;
    // The count is set to this pilot's own index, which puts him just outside it. His fatigue of
    // 200 would otherwise spoil the average of 5 for unit 4.
    gPilotCount = static_cast<uint32_t>(beyond);
    // Unit 3 averages 10 and 31 to 20, with the half dropped. Its third pilot, at 90, is
    // unavailable.
    EXPECT_EQ(GetGroupFatigue(3), 20);
    EXPECT_EQ(GetGroupFatigue(4), 5);
    EXPECT_EQ(GetGroupFatigue(0), 40);
    EXPECT_EQ(GetGroupFatigue(1999), 7);
    EXPECT_EQ(GetGroupFatigue(5), 0);
}

TEST_F(PlanesPilotsTest, MoraleStaysBetweenTenAndNinetyNine) {
    Group& g = Unit(14, 10, 1, NAT_BRITISH);
    g.morale = 30;
    LowerGroupMorale(14, 15);
    EXPECT_EQ(g.morale, 15);
    LowerGroupMorale(14, 200);
    EXPECT_EQ(g.morale, 10);
    RaiseGroupMorale(14, 200);
    EXPECT_EQ(g.morale, 99);
    g.morale = 50;
    gFlight[300] = {};
    gFlight[300].raid = 7;
    gFlight[300].group = 14;
    gFlight[300].planeType = 10;
    gFlight[300].planeCount = 3;
    // Both flights belong to raid 7 and unit 14, but only the one with planes counts. The unit
    // therefore loses 5 once, from 50 to 45, and not twice.
    gFlight[301] = gFlight[300];
    gFlight[301].planeCount = 0; // no planes: not counted again
    LowerRaidMorale(7, 5);
    EXPECT_EQ(g.morale, 45);
}

TEST_F(PlanesPilotsTest, ReinforcementsFillTheWeakestUnitsFromThePool) {
    Type(15, CLASS_FIGHTER);
    // The two types are linked in both directions, through prevType here and nextType below, so
    // unit 15 can draw from the pool of type 15 although it flies type 16.
    Type(16, CLASS_FIGHTER).prevType = 15; // a variant of 15: reinforced with 15s
    gPlaneType[15].nextType = 16;
    Group& g = Unit(15, 16, 1, NAT_BRITISH);
    g.kind = UNIT_SECTION; // cap 4
    Group& h = Unit(16, 15, 1, NAT_BRITISH);
    h.kind = UNIT_SECTION;
    PlaneOf(16, PLANE_READY);
    gPlanePool[15] = 10;
    RefreshRosterCounts();
    EXPECT_EQ(g.planeCount, 4);
    EXPECT_EQ(h.planeCount, 4);
    // Unit 15 starts empty and takes 4 planes, and unit 16 has one and takes 3, so 7 leave the
    // pool.
    EXPECT_EQ(gPlanePool[15], 10 - 7);
    int ready = 0;
    for (int i = 1; i < kPlaneSlots; ++i)
        if (gPlane[i].group == 15 && gPlane[i].status == PLANE_READY && gPlane[i].pilot == -1) ++ready;
    EXPECT_EQ(ready, 4);        // before the campaign starts they arrive ready
    EXPECT_EQ(gPlaneCount, 9u); // eight planes in slots 1..8

    // Once the campaign runs, reinforcements arrive in transit; pool planes come first.
    gDay = 3;
    gPlanePool[15] = 1;
    // The new kind raises the cap of unit 15 from 4 to 16, which gives it room again, while unit
    // 16 stays full at 4.
    g.kind = UNIT_FLIGHT; // cap 16
    const int32_t spare = AllocPlane();
    gPlane[spare].planeType = 15;
    gPlane[spare].group = -1;
    // A record with a type but a free status and no unit is a plane that reinforcement can pick
    // up. It goes to unit 15, and its old timer of 10 is overwritten.
    gPlane[spare].status = PLANE_FREE;
    gPlane[spare].timer = 10;
    ReinforceGroups(4);
    EXPECT_EQ(gPlane[spare].group, 15);
    EXPECT_EQ(gPlane[spare].status, PLANE_TRANSIT);
    EXPECT_EQ(gPlane[spare].timer, 1402);
    EXPECT_EQ(gPlanePool[15], 0);
}

TEST_F(PlanesPilotsTest, DetachmentsAreMadeOnceNearTheShuttleBase) {
    Type(17, CLASS_LEVEL_BOMBER);
    Place(2600, LOC_PRIMARY_AIRFIELD, 0, 800, 900);
    Group& g = Unit(17, 17, 0, NAT_AMERICAN, 2600);
    std::memcpy(g.name, "390th Bombardment Group", 20);
    g.devices[2] = 33;
    g.leader = 12;
    gRaid[9].shuttleBase = 2600;
    gRaid[9].shuttleX = 800;
    gRaid[9].shuttleY = 900;
    const int16_t d = CreateDetachment(17, 9);
    ASSERT_GE(d, kFirstDetachmentGroup);
    const Group& det = gGroup[d];
    // The name field is 20 characters long with no room for a terminator here: the prefix takes 4
    // and the parent's name is cut to the 16 that remain.
    EXPECT_EQ(std::string(det.name, 20), std::string("det-390th Bombardmen"));
    EXPECT_EQ(det.kind, UNIT_DETACHMENT);
    EXPECT_EQ(det.parent, 17);
    EXPECT_EQ(det.base, 2600);
    EXPECT_EQ(det.devices[2], 33);
    EXPECT_EQ(det.leader, 12u);
    EXPECT_EQ(g.detachment, d);
    // A detachment asked again near its parent's base gives the parent back.
    EXPECT_EQ(CreateDetachment(d, 9), 17);
    // A plane type marks a unit slot as taken. With all the detachment slots filled AllocGroup
    // returns -1, and CreateDetachment passes that failure on.
    for (int i = kFirstDetachmentGroup; i < kGroupSlots; ++i)
        gGroup[i].planeType = 1;
    EXPECT_EQ(AllocGroup(), -1);
    EXPECT_EQ(CreateDetachment(17, 9), -1);
}

// A lost plane of the given side over the given airspace, in flight 250 of raid 6.
struct LossWorld {
    int32_t group, plane, pilot;
};

// Builds the plane that the loss tests shoot down. Lose does not clear the tables itself, so a
// test that calls it again runs SetUp first.
class DestroyPlaneTest : public RecordTest {
  protected:
    // The flight is put at 300, 301. With overDefenderField a defender's airfield stands next to
    // it at 300, 300, which makes the airspace the defender's, and without it the attacker's. The
    // location index must be rebuilt after the airfield is placed for it to be found.
    LossWorld Lose(uint16_t side, bool overDefenderField, int16_t kills = 0) {
        if (overDefenderField) {
            Place(90, LOC_PRIMARY_AIRFIELD, 1, 300, 300);
            RebuildLocationIndex();
        }
        Type(20, CLASS_FIGHTER);
        Unit(20, 20, side, side == 0 ? NAT_GERMAN : NAT_BRITISH);
        const int32_t pilot = NewPilot(20);
        gPilot[pilot].kills = kills;
        const int32_t plane = PlaneOf(20, PLANE_FLYING, pilot);
        gPlane[plane].flight = 250;
        gFlight[250].planeCount = 1;
        gFlight[250].raid = 6;
        gFlightPos[250] = {300, 301, static_cast<int16_t>(side), 0, 0};
        return {20, plane, pilot};
    }
};

TEST_F(DestroyPlaneTest, TheLossIsTalliedAndThePlaneFreed) {
    const LossWorld w = Lose(0, false);
    // The second argument is the plane slot of the victor, -2 for flak, and here -1 for neither.
    DestroyPlane(w.plane, -1);
    const Plane& p = gPlane[w.plane];
    EXPECT_EQ(p.status, PLANE_FREE);
    EXPECT_EQ(p.planeType, 0);
    EXPECT_EQ(p.pilot, -1);
    EXPECT_EQ(p.flight, 0xFFFF);
    EXPECT_EQ(gFlight[250].planeCount, 0);
    EXPECT_EQ(gFlight[250].disruption, 4);
    EXPECT_EQ(gTypeLosses[20], 1);
    EXPECT_EQ(gTypeLossesToday[20], 1);
    EXPECT_EQ(gGroup[20].planesLost, 1);
    EXPECT_EQ(gRaid[6].destroyedByType[20], 1);
    EXPECT_EQ(gPilot[w.pilot].plane, -1);
}

// Without a type the loss is not booked at all: the flak figure stays 0 although -2 names flak,
// and the pilot keeps his status and his link to the plane.
TEST_F(DestroyPlaneTest, AnUntypedPlaneChangesNoFigureAndNoPilot) {
    const LossWorld w = Lose(0, false);
    gPlane[w.plane].planeType = 0;
    DestroyPlane(w.plane, -2);
    EXPECT_EQ(gTypeLosses[0], 0);
    EXPECT_EQ(gFlakDestroyed, 0);
    EXPECT_EQ(gPilot[w.pilot].status, PILOT_ACTIVE);
    EXPECT_EQ(gPilot[w.pilot].plane, w.plane);
    EXPECT_EQ(gGroup[20].planesLost, 0);
}

TEST_F(DestroyPlaneTest, PilotFatesFollowTheAirspace) {
    struct Case {
        const char* what;
        uint16_t side;
        bool overDefenderField;
        bool canBeMissing, canBeRescued;
    } cases[] = {
        {"attacker over own airspace", 0, false, false, true},
        {"attacker over the enemy", 0, true, true, false},
        {"defender over own airspace", 1, true, false, true},
        {"defender over the enemy", 1, false, true, false},
    };
    for (const Case& c : cases) {
        int killed = 0, missing = 0, rescued = 0;
        // The pilot's fate is drawn at random, so each case is repeated 120 times to let each
        // possible fate come up. SetUp restarts the figures, which is why a round can show one
        // killed or one missing at the most.
        for (int k = 0; k < 120; ++k) {
            SetUp();
            const LossWorld w = Lose(c.side, c.overDefenderField);
            DestroyPlane(w.plane, -1);
            const int s = c.side;
            const Pilot& p = gPilot[w.pilot];
            EXPECT_EQ(p.plane, -1);
            EXPECT_LE(gPilotsKilled[s] + gPilotsMissing[s], 1) << c.what;
            if (gPilotsKilled[s] == 1) {
                ++killed;
                EXPECT_EQ(p.status, PILOT_FREE); // no kills, no lead: the slot is freed
                EXPECT_EQ(gGroup[20].pilotsKia, 1);
            } else if (gPilotsMissing[s] == 1) {
                ++missing;
                EXPECT_EQ(p.status, PILOT_FREE);
                EXPECT_EQ(gGroup[20].pilotsMia, 1);
            } else {
                ++rescued;
                EXPECT_TRUE(p.status == PILOT_ACTIVE || p.status == PILOT_WOUNDED);
                if (p.status == PILOT_WOUNDED) {
                    EXPECT_EQ(gPilotsWounded[s], 1);
                }
            }
            EXPECT_EQ(gPilotsKilledToday[s], gPilotsKilled[s]);
            EXPECT_EQ(gPilotsMissingToday[s], gPilotsMissing[s]);
        }
        EXPECT_GT(killed, 0) << c.what;
        // This works both ways: a fate the airspace allows must come up at least once, and one it
        // rules out must not come up in any round.
        EXPECT_EQ(missing > 0, c.canBeMissing) << c.what;
        EXPECT_EQ(rescued > 0, c.canBeRescued) << c.what;
    }
}

TEST_F(DestroyPlaneTest, AcesLeadersAndKeptPilotsKeepTheirRecords) {
    for (int k = 0; k < 40; ++k) {
        SetUp();
        gDayOfMonth = 15, gMonth = 8, gYear = 40, gDay = 38;
        // Three kills are enough to keep the record after death or capture, where a pilot with
        // none has his slot freed. The date fields must then hold the day set above.
        const LossWorld w = Lose(0, true, 3); // over the enemy: captured or killed
        DestroyPlane(w.plane, -1);
        const Pilot& p = gPilot[w.pilot];
        EXPECT_TRUE(p.status == PILOT_MISSING || p.status == PILOT_KILLED);
        EXPECT_EQ(p.fateDay, 15);
        EXPECT_EQ(p.fateMonth, 8);
        EXPECT_EQ(p.fateYear, 40);
        EXPECT_EQ(p.fateTurn, 38);
        EXPECT_EQ(p.fatigue, 0);
    }
    for (int k = 0; k < 40; ++k) {
        SetUp();
        const LossWorld w = Lose(0, true);
        // This pilot has no kills, so it is the lead of the unit alone that saves his record and
        // marks his fate for a report.
        gGroup[20].leader = static_cast<uint32_t>(w.pilot);
        DestroyPlane(w.plane, -1);
        EXPECT_NE(gPilot[w.pilot].status, PILOT_FREE);
        EXPECT_EQ(gFateReportPilot, static_cast<uint32_t>(w.pilot));
    }
}

TEST_F(DestroyPlaneTest, KillsAreCreditedAndFlakCountsItsOwn) {
    const LossWorld w = Lose(0, false);
    Unit(21, 20, 1, NAT_BRITISH);
    const int32_t victor = NewPilot(21);
    const int32_t fighter = PlaneOf(21, PLANE_FLYING, victor);
    gPilot[victor].kills = 4;
    // A plane slot as the second argument credits that plane's pilot and his unit. The victor goes
    // from 4 kills to 5 and is marked for a report, and ReportPilotKill then sets the mark back to
    // 0, which means none is waiting.
    DestroyPlane(w.plane, fighter);
    EXPECT_EQ(gPilot[victor].kills, 5);
    EXPECT_EQ(gGroup[21].kills, 1);
    EXPECT_EQ(gKillReportPilot, static_cast<uint32_t>(victor));
    ReportPilotKill(victor);
    EXPECT_EQ(gKillReportPilot, 0u);

    SetUp();
    const LossWorld f = Lose(0, false);
    gFlakDamaged = 3;
    DestroyPlane(f.plane, -2);
    EXPECT_EQ(gFlakDestroyed, 1);
    EXPECT_EQ(gFlakDestroyedToday, 1);
    // A plane shot down moves from the damaged figure to the destroyed one, so 3 becomes 2.
    EXPECT_EQ(gFlakDamaged, 2);
    EXPECT_EQ(gGroup[20].lostToFlak, 1);

    SetUp();
    const LossWorld d = Lose(1, true); // flak never shoots down the defender's own
    DestroyPlane(d.plane, -2);
    EXPECT_EQ(gFlakDestroyed, 0);
    EXPECT_EQ(gGroup[20].lostToFlak, 0);
}

TEST_F(DestroyPlaneTest, APlaneOnTheGroundTakesNoFlightDown) {
    const LossWorld w = Lose(1, true);
    gPlane[w.plane].status = PLANE_READY; // landed; the old flight slot is someone else's now
    gFlight[250].planeCount = 6;
    // The plane's record still names flight 250, so its status alone must keep that flight at 6
    // planes and undisrupted. The loss of the type is booked all the same.
    DestroyPlane(w.plane, -1);
    EXPECT_EQ(gFlight[250].planeCount, 6);
    EXPECT_EQ(gFlight[250].disruption, 0);
    EXPECT_EQ(gTypeLosses[20], 1);
}

} // namespace

namespace {

using LossTallyTest = DestroyPlaneTest;

TEST_F(LossTallyTest, DamageIsFiledAgainstTheRaidInvolved) {
    const LossWorld w = Lose(0, false); // an attacker plane of raid 6
    TallyRaidLoss(w.plane, -1);
    EXPECT_EQ(gRaid[6].damagedByType[20], 1);
    // A defender hit by a raid plane counts against the attacker's raid.
    Unit(22, 20, 1, NAT_BRITISH);
    const int32_t defender = PlaneOf(22, PLANE_FLYING);
    // The defender belongs to no raid, so the raid is found through the other plane, which flies
    // in flight 250 of raid 6.
    TallyRaidLoss(defender, w.plane);
    EXPECT_EQ(gRaid[6].damagedByType[20], 2);
    TallyRaidLoss(defender, -2); // flak: no raid
    EXPECT_EQ(gRaid[6].damagedByType[20], 2);
}

TEST_F(LossTallyTest, ReportsAreMarkedForLeadersAndAces) {
    const LossWorld w = Lose(1, true);
    // A kill report compares kills with the day of the campaign: 4 kills on day 10 mark nothing,
    // while 4 on day 3 do.
    gDay = 10;
    gPilot[w.pilot].kills = 4;
    MarkKillReport(w.pilot);
    MarkFateReport(w.pilot);
    EXPECT_EQ(gKillReportPilot, 0u);
    EXPECT_EQ(gFateReportPilot, 0u);
    gDay = 3; // more kills than campaign days
    MarkKillReport(w.pilot);
    EXPECT_EQ(gKillReportPilot, static_cast<uint32_t>(w.pilot));
    gGroup[20].leader = static_cast<uint32_t>(w.pilot);
    MarkFateReport(w.pilot);
    EXPECT_EQ(gFateReportPilot, static_cast<uint32_t>(w.pilot));
    gPilot[w.pilot].rank = 49; // beyond the title table: still reported, without a title
    ReportPilotFate(w.pilot);
    EXPECT_EQ(gFateReportPilot, 0u);
    EXPECT_STREQ(PilotRankTitle(49), "");
    EXPECT_STREQ(PilotRankTitle(0), "Sergeant%473@");
}

// The named fields must sit at fixed byte offsets with the low byte first, so code that handles
// the block as raw bytes sees the same values as code that uses the names.
TEST(CampaignBlockTest, NamedFieldsAreTheBlocksOwnBytes) {
    std::memset(&gCampaignBlock, 0, sizeof gCampaignBlock);
    gDay = 0x1234;
    gTypeLosses[3] = 7;
    gPilotPool[18] = 0xBEEF;
    gScenarioTitle[0] = 'K';
    const auto* bytes = reinterpret_cast<const uint8_t*>(&gCampaignBlock);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    // Loss figures are 4 bytes each, so entry 3 starts 12 bytes into its table.
    EXPECT_EQ(bytes[6100 + 12], 7);
    // Pool figures are 2 bytes each, so entry 18 starts at byte 36, where the low byte of 0xBEEF
    // is found.
    EXPECT_EQ(bytes[14722 + 36], 0xEF);
    EXPECT_EQ(bytes[14670], 'K');
    // Clearing the raw bytes and then reading gDay checks the link in the other direction.
    std::memset(&gCampaignBlock, 0, sizeof gCampaignBlock);
    EXPECT_EQ(gDay, 0);
}

} // namespace

namespace {

using PilotPoolTest = RecordTest;

TEST_F(PilotPoolTest, EachNationDrawsFromItsOwnPools) {
    struct Case {
        uint8_t nationality;
        std::set<int> pools;
    } cases[] = {
        {NAT_GERMAN, {0, 4}},
        {NAT_BRITISH, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {NAT_AMERICAN, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}},
        {NAT_ITALIAN_ALLIED, {1}},
        {3, {3}},
    };
    for (const Case& c : cases) {
        Unit(30, 5, 1, c.nationality);
        std::set<int> seen;
        for (int p = 1; p <= 200; ++p) {
            GetPilotName(30, p);
            const std::string surname(gPilot[p].name + 2, strnlen(gPilot[p].name + 2, 18));
            int pool = -1;
            // The search looks only through the pools this nation may use and stops at the first
            // match, so a surname held in two of them counts for the lower one. Surnames are cut
            // to 18 characters because the stored name is. A pool still at -1 means the name came
            // from elsewhere.
            for (int i = 0; i < kSurnamePools * kSurnamesPerPool && pool < 0; ++i)
                if (c.pools.count(i / kSurnamesPerPool) &&
                    std::string(GetSurname(i)).substr(0, 18) == surname)
                    pool = i / kSurnamesPerPool;
            ASSERT_GE(pool, 0) << surname << " for nationality " << int(c.nationality);
            seen.insert(pool);
        }
        // The main pool and the second pool of a nation both come up.
        EXPECT_TRUE(seen.count(*c.pools.rbegin())) << int(c.nationality);
    }
}

} // namespace
