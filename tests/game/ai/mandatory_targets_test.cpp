/*
 * Runs SetMandatoryTargets over seven command headquarters with the built-in thresholds and reads
 * back the target type each one is bound to, -1 meaning none. The fixture starts on day 20 of a
 * campaign in September 1943 with all seven unbound. Bindings stay in the global gLocation between
 * calls, so later steps of a test start from what earlier ones left.
 */
#include "game/ai/mandatory_targets.h"

#include "ai_fixture.h"
#include "game/ai/mandatory_target_file.h"

namespace {

constexpr int16_t kCommands[] = {2501, 2502, 2503, 2519, 2534, 2535, 2536};

class MandatoryTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        SetDefaultMandatoryTargets();
        gYear = 43;
        gMonth = 9;
        gScenarioId = 1;
        gDay = 20;
        for (int16_t c : kCommands)
            HQ(c, 0, 900, 500).mandatoryTargetType = -1;
    }
    static int16_t Bound(int32_t command) { return gLocation[command].mandatoryTargetType; }
};

TEST_F(MandatoryTest, TheFirstSixDaysOfACampaignBindNothing) {
    // Far above September's threshold of 800, so only the day decides.
    gTargetTypeValue[27] = 5000;
    gDay = 6;
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2519), -1);
    gDay = 7;
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2519), 27);
}

TEST_F(MandatoryTest, TheItalianFrontPressesAboveItsMonthsThreshold) {
    struct Case {
        int16_t month;
        int32_t value;
        int16_t bound;
    } const cases[] = {{8, 1000, -1}, {8, 1001, 27}, {9, 800, -1}, {9, 801, 27}, {11, 900, 27}};
    // 2519 is not reset between cases: 800 in September follows a bound case, so its -1 also shows
    // the old binding being dropped.
    for (const Case& c : cases) {
        gMonth = c.month;
        gTargetTypeValue[27] = c.value;
        gLocation[2502].mandatoryTargetType = 27;
        SetMandatoryTargets();
        EXPECT_EQ(Bound(2519), c.bound) << c.month << " " << c.value;
        EXPECT_EQ(Bound(2502), -1) << "15th Air Force only from May 1944";
    }
}

TEST_F(MandatoryTest, No1945CommandIsBoundToTheVWeapons) {
    gYear = 45;
    gMonth = 2;
    gTargetTypeValue[24] = 1000;
    gTargetTypeValue[22] = 1000;
    // Bound beforehand, with both values far above their limits, so the -1 must come from the
    // year.
    for (int16_t c : {2501, 2534, 2535})
        gLocation[c].mandatoryTargetType = 24;
    SetMandatoryTargets();
    for (int16_t c : {2501, 2534, 2535})
        EXPECT_EQ(Bound(c), -1) << c;
}

TEST_F(MandatoryTest, VWeaponsBindTheTacticalForcesIn1944) {
    gYear = 44;
    gMonth = 3;
    gTargetTypeValue[24] = 26;
    gTargetTypeValue[22] = 201;
    gLocation[2501].mandatoryTargetType = 24;
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2534), 24);
    EXPECT_EQ(Bound(2535), 24);
    EXPECT_EQ(Bound(2501), -1) << "24 is kept only above a value of 50";
}

TEST_F(MandatoryTest, Scenario108PressesInFranceUntilTheBombersGoHome) {
    gScenarioId = 108;
    gYear = 44;
    gMonth = 6;
    gDay = 1;
    // Day 1 binds nothing in a campaign, but this scenario has its own path.
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2534), 28);
    EXPECT_EQ(Bound(2535), 28);
    gLocation[2501].mandatoryTargetType = 28;
    gLocation[2503].mandatoryTargetType = 28;
    gDay = 90; // past 60 + any draw below 30
    gTargetTypeValue[27] = 5000;
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2501), -1);
    EXPECT_EQ(Bound(2503), -1);
    EXPECT_EQ(Bound(2534), 28) << "nothing else changes";
    EXPECT_EQ(Bound(2519), -1);
    gScenarioId = 107;
    gDay = 20;
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2519), -1) << "other scenarios bind nothing";
}

TEST_F(MandatoryTest, TheUBoatWarTakesAFree8thAirForceIn1943) {
    gTargetTypeValue[21] = 1000;
    gTargetTypeValue[23] = 100; // every draw below it: the pens
    // The draws are not scripted and a pass binds only when R(100) exceeds 25, so it is repeated;
    // gDay stays at 20.
    for (int32_t day = 0; day < 40 && Bound(2501) < 0; ++day)
        SetMandatoryTargets();
    EXPECT_EQ(Bound(2501), 23);
    // The value must exceed 999, so the 8th, still bound to 23, is freed.
    gTargetTypeValue[21] = 999;
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2501), -1);
}

} // namespace
