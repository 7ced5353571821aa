// The oil and fuel network with its draws fixed: imports, the shipping
// distance, the partner tests and caps of the four transfers, and what each
// kind of place makes or asks for.
#include "game/sim/economy/oil.h"

#include "scripted_draws_fixture.h"

class OilRulesTest : public ScriptedEconomyTest {
  protected:
    // Only the places a case lays take part.
    static void NoPlaces() {
        ClearEconomyTables();
        for (Location& l : gLocation)
            l.type = -1;
    }
    static Location& At(int32_t i, int16_t type, int16_t x, int16_t y, int16_t capacity) {
        Location& l = Place(i, type, 1, x, y);
        l.capacity = capacity;
        return l;
    }
};

// A port imports (100 - damage) x capacity x 20 when its capacity is above
// RandomFrom1(5) + 1, and only in the 1940/41 game (the draw is made in both).
TEST_F(OilRulesTest, APortImportsWhenItsCapacityBeatsTheDraw) {
    struct Case {
        int16_t year, capacity, damage;
        uint32_t draw; // minimum = draw + 2
        int32_t oil;
    };
    const Case cases[] = {
        {40, 3, 10, 0, 90 * 3 * 20}, {40, 3, 10, 1, 0}, {40, 7, 0, kTop, 100 * 7 * 20},
        {40, 6, 0, kTop, 0},         {40, 3, 49, 0, 51 * 3 * 20}, {40, 3, 50, 0, 0},
        {43, 7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        gDayOfMonth = 6; // port 14 takes oil
        Location& port = At(14, LOC_PORT, 100, 100, c.capacity);
        port.damage = c.damage;
        Script({c.draw});
        OilOperations();
        EXPECT_EQ(port.oil, c.oil) << c.year << " " << c.capacity << " " << c.damage << " " << c.draw;
        EXPECT_EQ(port.fuel, 0);
        ASSERT_EQ(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, 5u);
    }
}

// A port takes fuel on days where day mod 7 equals its index mod 7.
TEST_F(OilRulesTest, APortTakesFuelOnItsDayOfTheWeek) {
    struct Case {
        int32_t index;
        int16_t day;
        bool fuel;
    };
    const Case cases[] = {{14, 7, true}, {14, 14, true}, {14, 8, false}, {15, 8, true}, {15, 1, true}, {15, 2, false}};
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 40;
        gDayOfMonth = c.day;
        Location& port = At(c.index, LOC_PORT, 100, 100, 7);
        OilOperations();
        EXPECT_EQ(port.fuel, c.fuel ? 14000 : 0) << c.index << " " << c.day;
        EXPECT_EQ(port.oil, c.fuel ? 0 : 14000) << c.index << " " << c.day;
    }
}

// A shipment over d arrives as amount / (d / 10 + 1); past 19 the rail
// damage of the area serving the receiver (capacity RandomFrom1(5) + 1, else
// 100) is added to d.
TEST_F(OilRulesTest, AShipmentShrinksWithDistanceAndRailDamage) {
    struct Case {
        int16_t distance;
        int16_t areaCapacity, rail;
        uint32_t draw;
        int32_t arrived;
        int32_t draws;
    };
    const Case cases[] = {
        {9, 10, 30, 0, 600, 0},   {10, 10, 30, 0, 300, 0}, {19, 10, 30, 0, 300, 0},
        {20, 10, 30, 0, 100, 1},  {20, 10, 0, 0, 200, 1},  {20, 3, 30, 1, 100, 1},
        {20, 3, 30, 2, 46, 1},    {24, 10, 5, 0, 200, 1},  {25, 10, 5, 0, 150, 1},
    };
    for (const Case& c : cases) {
        NoPlaces();
        At(1, LOC_AREA, 100, 130, c.areaCapacity).railDamage = c.rail;
        At(20, LOC_OIL_STORAGE, 100, 100, 1).oil = 50000;
        At(21, LOC_OIL_REFINERY, static_cast<int16_t>(100 + c.distance), 100, 1);
        Script({c.draw});
        EXPECT_EQ(PullOil(21, 600, LOC_OIL_STORAGE), c.arrived) << c.distance << " " << c.rail << " " << c.draw;
        EXPECT_EQ(gLocation[21].oil, c.arrived);
        EXPECT_EQ(gLocation[20].oil, 50000 - c.arrived);
        EXPECT_EQ(gRandom.logCount, c.draws) << c.distance;
    }
}

// PullOil takes from a partner holding more than a tenth of the request, at
// most half an oil storage's oil and all of any other's.
TEST_F(OilRulesTest, PullOilTakesHalfAStoresOilOrAllOfAPorts) {
    struct Case {
        int16_t type;
        int32_t oil;
        int32_t moved;
    };
    const Case cases[] = {{LOC_PORT, 60, 0},         {LOC_PORT, 61, 61},   {LOC_OIL_STORAGE, 61, 30},
                          {LOC_OIL_STORAGE, 60, 0},  {LOC_PORT, 5000, 600}, {LOC_OIL_STORAGE, 1000, 500},
                          {LOC_OIL_STORAGE, 1300, 600}};
    for (const Case& c : cases) {
        NoPlaces();
        At(20, c.type, 100, 100, 1).oil = c.oil;
        At(21, LOC_OIL_REFINERY, 105, 100, 1);
        EXPECT_EQ(PullOil(21, 600, c.type), c.moved) << c.type << " " << c.oil;
        EXPECT_EQ(gLocation[20].oil, c.oil - c.moved);
    }
}

// PullFuel takes from another defender place with fuel above 125 and damage +
// service damage below 50: the larger of the shipment and a fifth of the
// request, a quarter of a storage's fuel when that is less, else at most all
// but 100 of the partner's fuel.
TEST_F(OilRulesTest, PullFuelLeavesItsSourceAReserve) {
    struct Case {
        const char* what;
        int16_t type, side, damage, serviceDamage, distance;
        int32_t fuel;
        int32_t moved;
    };
    const Case cases[] = {
        {"fuel 125", LOC_OIL_REFINERY, 1, 0, 0, 5, 125, 0},
        {"fuel 126", LOC_OIL_REFINERY, 1, 0, 0, 5, 126, 26},
        {"all but 100", LOC_OIL_REFINERY, 1, 0, 0, 5, 400, 300},
        {"whole", LOC_OIL_REFINERY, 1, 0, 0, 5, 5000, 1000},
        {"damage 49", LOC_OIL_REFINERY, 1, 30, 19, 5, 5000, 1000},
        {"damage 50", LOC_OIL_REFINERY, 1, 30, 20, 5, 5000, 0},
        {"the attacker's", LOC_OIL_REFINERY, 0, 0, 0, 5, 5000, 0},
        {"a fifth of the request", LOC_OIL_REFINERY, 1, 0, 0, 30, 5000, 200},
        {"a quarter of a store", LOC_OIL_STORAGE, 1, 0, 0, 5, 2000, 500},
        {"a store's quarter above the shipment", LOC_OIL_STORAGE, 1, 0, 0, 5, 8000, 1000},
        {"a store keeps no reserve", LOC_OIL_STORAGE, 1, 0, 0, 5, 400, 100},
    };
    for (const Case& c : cases) {
        NoPlaces();
        Location& src = At(20, c.type, 100, 100, 1);
        src.side = c.side;
        src.fuel = c.fuel;
        src.damage = c.damage;
        src.serviceDamage = c.serviceDamage;
        At(22, LOC_PRIMARY_AIRFIELD, static_cast<int16_t>(100 + c.distance), 100, 2);
        EXPECT_EQ(PullFuel(22, 1000, c.type), c.moved) << c.what;
        EXPECT_EQ(gLocation[22].fuel, c.moved) << c.what;
        EXPECT_EQ(src.fuel, c.fuel - c.moved) << c.what;
    }
}

// A push goes to the nearest partner whose capacity x stock is below
// 100,000 - the amount.
TEST_F(OilRulesTest, APushFindsAPartnerWithRoom) {
    struct Case {
        int32_t partnerStock;
        int32_t moved;
    };
    const Case cases[] = {{9000, 9999}, {9001, 0}, {0, 9999}};
    for (const Case& c : cases) {
        for (bool fuel : {true, false}) {
            NoPlaces();
            Location& from = At(20, LOC_OIL_REFINERY, 100, 100, 1);
            Location& to = At(21, LOC_OIL_STORAGE, 105, 100, 10);
            (fuel ? from.fuel : from.oil) = 9999;
            (fuel ? to.fuel : to.oil) = c.partnerStock;
            const int32_t moved = fuel ? PushFuel(20, 9999, LOC_OIL_STORAGE) : PushOil(20, 9999, LOC_OIL_STORAGE);
            EXPECT_EQ(moved, c.moved) << c.partnerStock << (fuel ? " fuel" : " oil");
        }
    }
}

// Refineries and synthetic plants make from P = (100 - damage) x capacity x
// 200, scaled by the chemical total / reference when chemicals run short.
TEST_F(OilRulesTest, RefineriesMakeByCapacityDamageAndChemicals) {
    struct Case {
        const char* what;
        int16_t year, type, damage;
        int32_t oil, fuel;
        int32_t chemicals; // the chemical total against a reference of 100
        int32_t oilAfter, fuelAfter;
    };
    const Case cases[] = {
        {"synthetic fuel: P / 20", 43, LOC_SYNTHETIC_FUEL, 10, 0, 0, 100, 0, 1800},
        {"synthetic fuel, chemicals at half", 43, LOC_SYNTHETIC_FUEL, 10, 0, 0, 50, 0, 900},
        {"synthetic fuel at P", 43, LOC_SYNTHETIC_FUEL, 10, 0, 36000, 100, 0, 36000},
        {"synthetic fuel below P", 43, LOC_SYNTHETIC_FUEL, 10, 0, 35999, 100, 0, 37799},
        {"1943 refinery: P of oil", 43, LOC_OIL_REFINERY, 10, 0, 0, 100, 36000, 0},
        {"1943 refinery, chemicals at half", 43, LOC_OIL_REFINERY, 10, 0, 0, 50, 18000, 0},
        {"1943 refinery at P", 43, LOC_OIL_REFINERY, 10, 36000, 0, 100, 36000, 0},
        {"1940 refinery: P / 20 of its oil", 40, LOC_OIL_REFINERY, 10, 5000, 0, 100, 3200, 1800},
        {"1940 refinery, chemicals at half", 40, LOC_OIL_REFINERY, 10, 5000, 0, 50, 4100, 900},
        {"1940 refinery, at most its oil", 40, LOC_OIL_REFINERY, 10, 1000, 0, 100, 0, 1000},
        {"1940 refinery at P", 40, LOC_OIL_REFINERY, 10, 5000, 36000, 100, 5000, 36000},
        {"damage 50 makes nothing", 43, LOC_OIL_REFINERY, 50, 0, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        gTargetTypeReference[11] = 100;
        gTargetTypeValue[11] = c.chemicals;
        Location& l = At(30, c.type, 100, 100, 2);
        l.damage = c.damage;
        l.oil = c.oil;
        l.fuel = c.fuel;
        OilOperations();
        EXPECT_EQ(l.oil, c.oilAfter) << c.what;
        EXPECT_EQ(l.fuel, c.fuelAfter) << c.what;
    }
}

// Oil storage fills to S = (100 - damage) x capacity x 1,000 with a budget
// of 10,000, cut to what S leaves; the 1940/41 fuel request gets what the
// oil request left of the budget.
TEST_F(OilRulesTest, StorageFillsToItsLimitWithinTheBudget) {
    struct Case {
        const char* what;
        int16_t year, damage;
        int32_t oil, fuel;
        int32_t oilAfter, fuelAfter;
    };
    const Case cases[] = {
        {"oil to the limit", 40, 0, 95000, 100000, 100000, 100000},
        {"the whole budget", 40, 0, 50000, 100000, 60000, 100000},
        {"damage lowers the limit", 40, 10, 85000, 90000, 90000, 90000},
        {"an oil pull in full leaves no fuel budget", 40, 0, 95000, 0, 100000, 0},
        {"fuel the whole budget", 40, 0, 100000, 0, 100000, 10000},
        {"fuel to the limit", 40, 0, 100000, 97000, 100000, 100000},
        {"1943: fuel only", 43, 0, 0, 95000, 0, 100000},
        {"1943: the whole budget", 43, 0, 0, 0, 0, 10000},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        gDayOfMonth = 6;
        // Sources 5 away hold plenty: ports and refineries of 1940, synthetic plants of 1943.
        Location& port = At(1, LOC_PORT, 105, 100, 0);
        port.oil = 1000000;
        Location& src = At(2, c.year < 43 ? LOC_OIL_REFINERY : LOC_SYNTHETIC_FUEL, 95, 100, 0);
        src.fuel = 1000000;
        src.oil = 1000000;
        Location& store = At(5, LOC_OIL_STORAGE, 100, 100, 1);
        store.damage = c.damage;
        store.oil = c.oil;
        store.fuel = c.fuel;
        OilOperations();
        EXPECT_EQ(store.oil, c.oilAfter) << c.what;
        EXPECT_EQ(store.fuel, c.fuelAfter) << c.what;
    }
}

// An airfield with units needs (100 - service damage) x the smaller of its
// unit count and capacity, and asks for at most 100 a call.
TEST_F(OilRulesTest, AnAirfieldAsksForAHundredTowardItsNeed) {
    struct Case {
        int16_t groups, capacity, serviceDamage;
        int32_t fuel, fuelAfter;
    };
    const Case cases[] = {
        {3, 2, 10, 0, 100},   {3, 2, 10, 150, 180}, {2, 3, 10, 150, 180}, {2, 3, 10, 180, 180},
        {3, 3, 0, 250, 300},  {3, 2, 49, 0, 100},   {3, 2, 50, 0, 0},     {0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 40;
        At(2, LOC_OIL_REFINERY, 95, 100, 0).fuel = 1000000;
        Location& f = At(5, LOC_PRIMARY_AIRFIELD, 100, 100, c.capacity);
        f.groupCount = c.groups;
        f.serviceDamage = c.serviceDamage;
        f.fuel = c.fuel;
        OilOperations();
        EXPECT_EQ(f.fuel, c.fuelAfter) << c.groups << " " << c.capacity << " " << c.serviceDamage << " " << c.fuel;
    }
}

// A store gives the shipment while a quarter of its fuel covers it, and only that quarter once
// the quarter falls below the shipment: a request of 1000 over 5 miles ships 1000 whole.
TEST_F(OilRulesTest, AStoreGivesTheWholeShipmentWhileAQuarterOfItsFuelCoversIt) {
    struct Case {
        int32_t fuel, moved;
    };
    const Case cases[] = {{4400, 1000}, {4004, 1000}, {4000, 1000}, {3996, 999}};
    for (const Case& c : cases) {
        NoPlaces();
        Location& store = At(20, LOC_OIL_STORAGE, 100, 100, 1);
        store.fuel = c.fuel;
        At(22, LOC_PRIMARY_AIRFIELD, 105, 100, 2);
        EXPECT_EQ(PullFuel(22, 1000, LOC_OIL_STORAGE), c.moved) << c.fuel;
        EXPECT_EQ(store.fuel, c.fuel - c.moved) << c.fuel;
    }
}
