#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "game/data/raids_flights.h"
#include "tests/game/ai/ai_fixture.h"
#include "game/ai/mission_schedule.h"
#include "game/ai/reference_data.h"

namespace {

constexpr int32_t kRaid = 7;
constexpr int16_t kBomber = 201, kEscort = 202;

// A level-bomber raid (200 mph) flying from a form-up point at (100, 100)
// north to its target and back, with one escort group (300 mph).
class MissionScheduleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        Type(kBomber, CLASS_LEVEL_BOMBER, 200).maxAltitude = 30000;
        Type(kEscort, CLASS_FIGHTER, 300);
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, 100, 100, -1);
        Site(2601, LOC_PRIMARY_AIRFIELD, 0, 100, 100, -1);
        Squadron(1, kBomber, 0, 2600).raid[0] = kRaid;
        Squadron(2, kEscort, 0, 2601).raid[0] = kRaid;
        Raid& r = gRaid[kRaid];
        r.leadGroup = 1;
        r.formUpX = 100, r.formUpY = 100;
        r.inbound1X = 200, r.inbound1Y = 100;
        r.inbound2X = 200, r.inbound2Y = 300;
        r.inbound3X = 200, r.inbound3Y = 400;
        r.initialX = 200, r.initialY = 450;
        r.targetX = 200, r.targetY = 500;
        r.exitX = 250, r.exitY = 500;
        r.outbound1X = 300, r.outbound1Y = 400;
        r.outbound2X = 300, r.outbound2Y = 300;
        r.outbound3X = 300, r.outbound3Y = 200;
        r.shuttleBase = -1;
    }
    static Raid& R() { return gRaid[kRaid]; }
};

TEST_F(MissionScheduleTest, StartAndDepartureMinutesOfTheActionDay) {
    struct Case {
        int16_t hour, minute;
        int16_t baseX; // the lead's base: 849 miles at 2.83 a minute is 300 minutes to the form-up point
        int16_t start;
        uint16_t depart;
    } cases[] = {
        {2, 30, 100, 1590, 1590},                           // after midnight: the end of the action day
        {4, 0, 100, 240, 240},    {25, 0, 100, 1500, 1500}, // hour 25 wraps to 01:00
        {10, 0, 949, 600, 300},   {4, 0, 949, 240, 1380},   // the groups leave before midnight
    };
    for (const Case& c : cases) {
        gLocation[2600].x = c.baseX;
        R().startHour = c.hour, R().startMinuteOfHour = c.minute;
        SetMissionSchedule(kRaid);
        EXPECT_EQ(R().startMinute, c.start) << c.hour << ":" << c.minute;
        EXPECT_EQ(R().departMinute, c.depart) << c.hour << ":" << c.minute;
        EXPECT_EQ(R().leadFlight, kRaid);
        EXPECT_EQ(gFlight[kRaid].planeType, kBomber);
    }
}

TEST_F(MissionScheduleTest, AltitudeIsCappedAtTheLeadTypesCeiling) {
    R().altitude = 35000;
    SetMissionSchedule(kRaid);
    EXPECT_EQ(R().altitude, 30000);
    R().altitude = 20000;
    SetMissionSchedule(kRaid);
    EXPECT_EQ(R().altitude, 20000);
}

TEST_F(MissionScheduleTest, RaidWithoutLeadOrTargetIsCancelled) {
    for (int32_t variant = 0; variant < 2; ++variant) {
        SetUp();
        if (variant == 0)
            R().leadGroup = 0;
        else
            R().targetY = 0;
        SetMissionSchedule(kRaid);
        EXPECT_EQ(R().leadGroup, -1) << variant;
        EXPECT_EQ(gGroup[2].raid[0], -1) << variant;
    }
}

TEST_F(MissionScheduleTest, EscortDelayMeetsTheBombersAtTheRendezvous) {
    // (200, 170) lies 170 miles along the route on the second inbound leg and
    // 122 straight from the form-up point: bombers 170 x 60 / 170 = 60 minutes,
    // escort 122 x 60 / 300 = 24, delay 36.
    SetEscortRendezvous(kRaid, 2, 200, 170);
    EXPECT_EQ(gGroup[2].raidDelay[0], 36);
    // On the form-up point itself there is nothing to wait for.
    SetEscortRendezvous(kRaid, 2, 100, 100);
    EXPECT_EQ(gGroup[2].raidDelay[0], 0);
    // Past inbound way-point 3 the bombers fly at full cruise: (200, 450) is
    // 400 + 50 along, 364 straight: 400 x 60 / 170 + 50 x 60 / 200 - 364 x 60 / 300 = 141 + 15 - 72.
    // The escort needs 72 minutes there, more than half of its 120: more fuel lets it go.
    SetEscortRendezvous(kRaid, 2, 200, 450);
    EXPECT_EQ(gGroup[2].raidDelay[0], 0);
    gPlaneType[kEscort].fuel = 150;
    SetEscortRendezvous(kRaid, 2, 200, 450);
    EXPECT_EQ(gGroup[2].raidDelay[0], 84);
    // The second raid slot takes the delay when the raid is booked there.
    gGroup[2].raid[0] = 3, gGroup[2].raid[1] = kRaid;
    SetEscortRendezvous(kRaid, 2, 200, 170);
    EXPECT_EQ(gGroup[2].raidDelay[1], 36);
}

TEST_F(MissionScheduleTest, EscortTimingIsLeftAloneWhenItCannotBeWorkedOut) {
    struct Case {
        const char* what;
        void (*arrange)();
    } cases[] = {
        {"too far for half its fuel", [] { gLocation[2601].x = 1100; }},
        {"escort without cruise speed", [] { gPlaneType[kEscort].cruiseSpeed = 0; }},
        {"bomber no faster than its bomb-load penalty", [] { gPlaneType[kBomber].cruiseSpeed = 30; }},
    };
    for (const Case& c : cases) {
        SetUp();
        gGroup[2].raidDelay[0] = 11;
        c.arrange();
        SetEscortRendezvous(kRaid, 2, 200, 170);
        EXPECT_EQ(gGroup[2].raidDelay[0], 11) << c.what;
    }
    SetUp();
    SetEscortRendezvous(0, 2, 200, 170);
    SetEscortRendezvous(kRaid, 0, 200, 170);
    EXPECT_EQ(gGroup[2].raidDelay[0], 0);
}

TEST_F(MissionScheduleTest, TotalFuelCountsTheDefaultDropTanks) {
    Dev(40, DEV_DROP_TANK, 0, 40);
    Dev(41, DEV_GUN, 0, 99);
    PlaneType& pt = gPlaneType[kEscort];
    pt.fuel = 100;
    pt.devices[0] = 41, pt.loadCounts[0] = 4;
    pt.devices[1] = 40, pt.loadCounts[1] = 2;
    pt.devices[2] = 40, pt.loadCounts[2] = 0;
    EXPECT_EQ(GetTypeTotalFuel(kEscort), 180);
    EXPECT_EQ(GetTypeTotalFuel(-1), 0);
}

TEST_F(MissionScheduleTest, GunValueSumsTheDefaultGunsOnly) {
    Dev(41, DEV_GUN, 0, 9);
    Dev(42, DEV_GP_BOMB, 0, 50);
    PlaneType& pt = gPlaneType[kEscort];
    pt.devices[0] = 41, pt.loadCounts[0] = 8;
    pt.devices[1] = 42, pt.loadCounts[1] = 2;
    pt.devices[2] = 41, pt.loadCounts[2] = 0;
    EXPECT_EQ(GetTypeGunValue(kEscort), 72);
    EXPECT_EQ(GetTypeGunValue(9999), 0);
}

TEST_F(MissionScheduleTest, BombLoadTextOfAFighterBomberAndOfALevelBomber) {
    Dev(42, DEV_GP_BOMB, 0, 50);
    std::snprintf(gDevice[42].name, sizeof gDevice[42].name, "SC250");
    Dev(41, DEV_GUN, 0, 9);
    std::snprintf(gPlaneType[kEscort].name, sizeof gPlaneType[kEscort].name, "Jabo");
    gPlaneType[kEscort].planeClass = CLASS_FIGHTER_BOMBER;
    Group& g = gGroup[2];
    g.devices[0] = 42, g.deviceCounts[0] = 2, g.mountPosition[0] = 11;
    g.devices[1] = 41, g.deviceCounts[1] = 4;
    char text[512];
    struct Case {
        int32_t radius;
        const char* has;
    } cases[] = {{301, "at 150 mile radius"}, {-9, "at -4 mile radius"}};
    for (const Case& c : cases) {
        FormatBombLoad(2, c.radius, 10000, text);
        EXPECT_NE(std::strstr(text, c.has), nullptr) << text;
        EXPECT_NE(std::strstr(text, "  2 x SC250 - INT ~"), nullptr) << text;
        EXPECT_EQ(std::strstr(text, "x G"), nullptr) << "guns are no bomb load: " << text;
    }
    // A level bomber's sums borrow plane 0 and leave it as it was.
    gPlaneType[kBomber].devices[0] = 42, gPlaneType[kBomber].loadCounts[0] = 4;
    gPlaneType[kBomber].fuel = 500;
    gGroup[1].devices[0] = 42, gGroup[1].deviceCounts[0] = 4;
    gPlane[0].fuel = 77;
    gPlane[0].planeType = 5;
    FormatBombLoad(1, 200, 10000, text);
    EXPECT_NE(std::strstr(text, "Bomb Load"), nullptr) << text;
    EXPECT_EQ(gPlane[0].fuel, 77);
    EXPECT_EQ(gPlane[0].planeType, 5);
    FormatBombLoad(-1, 200, 10000, text);
    EXPECT_STREQ(text, "");
}


// An hour past 23 is the next morning's: 24 is taken as 0, which as an hour
// before 04:00 starts at the end of the action day; 23 stays.
TEST_F(MissionScheduleTest, AnHourPast23IsTheNextMorningsHour) {
    const struct Case {
        int16_t hour, minute;
        int16_t keptHour, start;
    } kCases[] = {
        {23, 10, 23, 1390},
        {24, 10, 0, 1450},
        {27, 59, 3, 1679},
        {28, 0, 4, 240},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hour);
        R().startHour = c.hour, R().startMinuteOfHour = c.minute;
        SetMissionSchedule(kRaid);
        EXPECT_EQ(R().startHour, c.keptHour);
        EXPECT_EQ(R().startMinute, c.start);
        EXPECT_EQ(R().departMinute, c.start) << "the lead's base is the form-up point";
    }
}


// A bomb line names its mount position by the table of 13 (the last, 12,
// external: "XT"); a position past the table names none.
TEST_F(MissionScheduleTest, BombLoadLinesNameTheMountUpToTheTablesLast) {
    Dev(42, DEV_GP_BOMB, 0, 50);
    std::snprintf(gDevice[42].name, sizeof gDevice[42].name, "SC250");
    gPlaneType[kEscort].planeClass = CLASS_FIGHTER_BOMBER;
    Group& g = gGroup[2];
    g.devices[0] = 42, g.deviceCounts[0] = 2;
    char text[512];
    g.mountPosition[0] = 12;
    FormatBombLoad(2, 300, 10000, text);
    EXPECT_NE(std::strstr(text, "  2 x SC250 - XT ~"), nullptr) << text;
    g.mountPosition[0] = 13;
    FormatBombLoad(2, 300, 10000, text);
    EXPECT_NE(std::strstr(text, "  2 x SC250 -  ~"), nullptr) << text;
}


// A level bomber's bomb-load text gives the radius its fuel for the radius
// asked, with a fifth to spare, would reach, halved. Cruise 200 (less 30 for a
// bomber: 283 hundredths of a mile a minute), climb 2,000 ft a minute: for 200
// miles at 10,000 ft the fuel is (200 - 7) x 100 / 283 + 5 = 73, with a fifth 87,
// which reaches (87 - 5) x 283 / 100 + 5 x 283 / 200 = 239 miles: 119 shown.
TEST_F(MissionScheduleTest, ALevelBombersLoadTextShowsTheRadiusOfItsFuelWithAFifthToSpare) {
    gPlaneType[kBomber].fuel = 500;
    char text[512];
    FormatBombLoad(1, 200, 10000, text);
    EXPECT_NE(std::strstr(text, "at 119 mile radius"), nullptr) << text;
}

} // namespace
