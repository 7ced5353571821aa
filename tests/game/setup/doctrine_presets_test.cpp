/*
 * Checks the preset routines that fill the flak pool, the alert radii and the doctrine bytes of
 * the headquarters. Each test seeds entries with marker values, calls a preset and looks at the
 * entries it should write and at neighbours it should leave. The radius and doctrine tests call
 * the presets one after another on the same tables, so later expectations include what earlier
 * calls left behind.
 */
#include "game/setup/doctrine_presets.h"

#include "tests/game/data/record_fixture.h"

using DoctrineTest = RecordTest;

TEST_F(DoctrineTest, FlakPoolHalvesPerDevice) {
    struct Case {
        int16_t n;
        int32_t expected[11];
    };
    // Halving drops the fraction toward zero: 25 gives 12, and -25 gives -12, where a right shift
    // would normally give -13. Devices 67 to 71 always end at 0.
    const Case cases[] = {{800, {800, 400, 200, 100, 50, 25, 0, 0, 0, 0, 0}},
                          {100, {100, 50, 25, 12, 6, 3, 0, 0, 0, 0, 0}},
                          {-100, {-100, -50, -25, -12, -6, -3, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        for (int32_t d = 61; d <= 71; ++d) {
            gDevicePool[d] = 7;
            gDeviceTransit[d] = 9;
        }
        // Markers just outside the range 61 to 71, to catch a loop that runs one too far.
        gDevicePool[60] = gDevicePool[72] = 5;
        SetFlakPool(c.n);
        for (int32_t k = 0; k < 11; ++k) {
            EXPECT_EQ(gDevicePool[61 + k], c.expected[k]) << c.n << " device " << 61 + k;
            EXPECT_EQ(gDeviceTransit[61 + k], 0);
        }
        EXPECT_EQ(gDevicePool[60], 5);
        EXPECT_EQ(gDevicePool[72], 5);
    }
}

TEST_F(DoctrineTest, AlertRadiiLeaveUnlistedHeadquarters) {
    for (int32_t hq = 500; hq <= 509; ++hq) {
        gHQDoctrine[hq].alertRadius5 = 1;
        gHQDoctrine[hq].alertRadius1 = 2;
    }
    SetAlertRadii40();
    const int32_t r40[10][2] = {{1, 2},     {1, 2},    {100, 50}, {100, 50}, {120, 70},
                                {150, 100}, {120, 70}, {120, 70}, {1, 2},    {1, 2}};
    for (int32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(gHQDoctrine[500 + k].alertRadius5, r40[k][0]) << 500 + k;
        EXPECT_EQ(gHQDoctrine[500 + k].alertRadius1, r40[k][1]) << 500 + k;
    }
    // Runs on the values of the first call without a new fill. Headquarters 505 shows 150 and 100
    // in both tables, while 501 and 508 change from their markers only now.
    SetAlertRadii43();
    const int32_t r43[10][2] = {{1, 2},     {100, 50}, {110, 60}, {110, 60},  {130, 80},
                                {150, 100}, {100, 50}, {130, 80}, {150, 100}, {1, 2}};
    for (int32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(gHQDoctrine[500 + k].alertRadius5, r43[k][0]) << 500 + k;
        EXPECT_EQ(gHQDoctrine[500 + k].alertRadius1, r43[k][1]) << 500 + k;
    }
}

TEST_F(DoctrineTest, PresetsByTypeAndHeadquarters) {
    gHQDoctrine[502].doctrine[7] = 5; // an unlisted type keeps its byte
    SetDoctrines40();
    struct Case {
        int32_t type;
        uint8_t doctrine;
    };
    for (const Case& c : {Case{1, 4}, Case{3, 4}, Case{4, 2}, Case{6, 2}, Case{8, 3}, Case{31, 3},
                          Case{10, 0}, Case{30, 0}, Case{7, 5}}) {
        EXPECT_EQ(gHQDoctrine[502].doctrine[c.type], c.doctrine) << c.type;
    }
    for (int32_t hq = 503; hq <= 507; ++hq)
        EXPECT_EQ(gHQDoctrine[hq].doctrine[31], 3);
    EXPECT_EQ(gHQDoctrine[501].doctrine[1], 0);
    EXPECT_EQ(gHQDoctrine[508].doctrine[1], 0);

    SetDoctrines41();
    // Type 31 was already 3 after the 1940 call; types 10 and 30 were 0 there and must now change.
    for (const Case& c : {Case{10, 3}, Case{11, 3}, Case{30, 3}, Case{32, 3}, Case{31, 3}}) {
        EXPECT_EQ(gHQDoctrine[505].doctrine[c.type], c.doctrine) << c.type;
    }

    SetDoctrines43();
    for (int32_t hq = 501; hq <= 508; ++hq) {
        // The types are chosen at the edges: 71 gets 2 but 70 stays 0, 129 gets 4 and 131 gets 3
        // with 130 left at 0, and 179 is set while 180 is not.
        for (const Case& c :
             {Case{6, 2}, Case{71, 2}, Case{77, 2}, Case{96, 2}, Case{9, 4}, Case{121, 4}, Case{129, 4},
              Case{131, 3}, Case{179, 3}, Case{70, 0}, Case{130, 0}, Case{180, 0}}) {
            EXPECT_EQ(gHQDoctrine[hq].doctrine[c.type], c.doctrine) << hq << " type " << c.type;
        }
    }
    // The headquarters on either side of 501 to 508 must stay unwritten.
    EXPECT_EQ(gHQDoctrine[500].doctrine[6], 0);
    EXPECT_EQ(gHQDoctrine[509].doctrine[6], 0);
}
