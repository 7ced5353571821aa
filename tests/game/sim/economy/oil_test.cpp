/*
 * Lays out a few places with oil or fuel, runs either a whole day through OilOperations or one
 * transfer through PullOil or PullFuel, and checks the stocks left behind. Those stocks sit in the
 * shared location table, so a second call within a test carries on from what the first one left.
 * The cases cover port imports, shipments cut by distance, the reserve a source keeps, the need of
 * an airfield, and the damage that takes a place out of the day.
 */
#include "game/sim/economy/oil.h"

#include "economy_fixture.h"

class OilTest : public EconomyTest {
  protected:
    // Returns the live table entry, so a test can chain one more field onto the call, and the next
    // operation sees whatever is written through it later.
    static Location& At(int32_t i, int16_t type, int16_t x, int16_t y, int16_t capacity) {
        Location& l = Place(i, type, 1, x, y);
        l.capacity = capacity;
        return l;
    }
};

TEST_F(OilTest, PortsImportByCapacityAndDay) {
    At(14, LOC_PORT, 100, 100, 7);
    At(15, LOC_PORT, 200, 100, 2);
    for (int16_t day : {6, 7}) {
        gDayOfMonth = day;
        gLocation[14].oil = gLocation[14].fuel = 0;
        OilOperations();
        // Port 14 takes fuel on the 7th, 14th, 21st and 28th.
        EXPECT_EQ(gLocation[14].fuel, day == 7 ? 100 * 7 * 20 : 0) << day;
        EXPECT_EQ(gLocation[14].oil, day == 7 ? 0 : 100 * 7 * 20) << day;
    }
    // Port 15 is not reset between the two days, so this 0 covers both: capacity 2 imports
    // nothing, while capacity 7 brings 14000.
    EXPECT_EQ(gLocation[15].oil + gLocation[15].fuel, 0);
    // The 1943/44 game has no imports.
    gYear = 43;
    gLocation[14].oil = 0;
    OilOperations();
    EXPECT_EQ(gLocation[14].oil, 0);
}

TEST_F(OilTest, ShipmentsShrinkWithDistanceAndRailDamage) {
    At(1, LOC_AREA, 100, 130, 10).railDamage = 30;
    At(20, LOC_OIL_STORAGE, 100, 100, 1).oil = 50000;
    At(21, LOC_OIL_REFINERY, 109, 100, 1);
    // At 9 away the full 600 arrives, although the rail damage of 30 is already in place.
    EXPECT_EQ(PullOil(21, 600, LOC_OIL_STORAGE), 600);
    gLocation[21].x = 120; // 20 away, plus 30 of rail damage: 600 / 6
    EXPECT_EQ(PullOil(21, 600, LOC_OIL_STORAGE), 100);
    EXPECT_EQ(gLocation[20].oil, 50000 - 700);
    EXPECT_EQ(gLocation[21].oil, 700);
    // Without a partner nothing moves.
    EXPECT_EQ(PullOil(21, 600, LOC_PORT), 0);
}

TEST_F(OilTest, PullsLeaveTheSourceItsReserve) {
    At(20, LOC_OIL_STORAGE, 100, 100, 1).fuel = 400;
    At(21, LOC_OIL_REFINERY, 102, 100, 1).fuel = 400;
    At(22, LOC_PRIMARY_AIRFIELD, 101, 100, 2);
    EXPECT_EQ(PullFuel(22, 1000, LOC_OIL_STORAGE), 100);  // a quarter of storage
    EXPECT_EQ(PullFuel(22, 1000, LOC_OIL_REFINERY), 300); // down to 100
    EXPECT_EQ(gLocation[21].fuel, 100);
    EXPECT_EQ(PullFuel(22, 1000, LOC_OIL_REFINERY), 0); // 100 is below the 125 a source needs
}

TEST_F(OilTest, AnAirfieldFillsToItsNeedAHundredAPull) {
    At(10, LOC_OIL_REFINERY, 100, 100, 50).fuel = 100000;
    Location& f = At(22, LOC_PRIMARY_AIRFIELD, 105, 100, 2);
    f.groupCount = 3;
    f.serviceDamage = 10;
    OilOperations();
    EXPECT_EQ(f.fuel, 100);
    // The need here is 180: the first pull brings 100, the second the missing 80, the third
    // nothing.
    OilOperations();
    EXPECT_EQ(f.fuel, 180);
    OilOperations();
    EXPECT_EQ(f.fuel, 180);
}

TEST_F(OilTest, APlaceWithDamageFiftyTakesNoPart) {
    Location& r = At(10, LOC_OIL_REFINERY, 100, 100, 5);
    r.oil = 1000;
    r.damage = 50;
    Location& f = At(22, LOC_PRIMARY_AIRFIELD, 105, 100, 2);
    f.groupCount = 1;
    r.fuel = 5000;
    OilOperations();
    EXPECT_EQ(r.oil, 1000);
    EXPECT_EQ(r.fuel, 5000);
    EXPECT_EQ(f.fuel, 0);
}

TEST_F(OilTest, RefineriesOf1943FollowTheChemicalsAndShipToStorage) {
    gYear = 43;
    // Chemicals at 200 of 400 halve the output, to 10000 a day.
    gTargetTypeReference[11] = 400;
    gTargetTypeValue[11] = 200;
    Location& r = At(10, LOC_OIL_REFINERY, 100, 100, 1);
    Location& s = At(20, LOC_OIL_STORAGE, 105, 100, 1);
    s.damage = 60; // out of the war: the refinery's oil stays
    OilOperations();
    EXPECT_EQ(r.oil, 100 * 200 / 2);
    s.damage = 0;
    OilOperations();
    // The 10000 held back on the first day leaves together with the second day's output.
    EXPECT_EQ(r.oil, 0);
    EXPECT_EQ(s.oil, 10000 + 10000);
    // A chemical reference of 0 is no shortage.
    gTargetTypeReference[11] = 0;
    gTargetTypeValue[11] = -5;
    Location& y = At(12, LOC_SYNTHETIC_FUEL, 300, 300, 1);
    OilOperations();
    EXPECT_EQ(y.fuel, 0); // pushed to storage
    EXPECT_GT(s.fuel, 0);
}

// The daily operations gather the places by type as they stand that day.
TEST_F(OilTest, EachDaysOperationsFindTheSourcesOfThatDay) {
    Location& f = At(22, LOC_PRIMARY_AIRFIELD, 105, 100, 2);
    f.groupCount = 3;
    At(10, LOC_OIL_REFINERY, 100, 100, 50).fuel = 100000;
    OilOperations();
    const int32_t first = f.fuel;
    EXPECT_GT(first, 0);
    // The old slot loses its type but keeps its fuel, so a source list kept from the day before
    // would still draw on it.
    gLocation[10].type = LOC_FACTORY; // no refinery any more
    At(11, LOC_OIL_REFINERY, 300, 100, 50).fuel = 100000;
    OilOperations();
    EXPECT_LT(gLocation[11].fuel, 100000) << "the new refinery supplies the field";
    EXPECT_EQ(gLocation[10].fuel, 100000 - first);
}
