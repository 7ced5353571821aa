// The 1940/41 refinery's oil requests, the room a push needs at its partner,
// and the fuel sources a pull accepts.
#include "game/sim/economy/oil.h"

#include "economy_fixture.h"

class OilFlowRulesTest : public EconomyTest {
  protected:
    // Only the places a case lays take part.
    static void NoPlaces() {
        ClearEconomyTables();
        for (Location& l : gLocation)
            l.type = -1;
    }
    static Location& At(int32_t i, int16_t type, int16_t x, int16_t capacity) {
        Location& l = Place(i, type, 1, x, 100);
        l.capacity = capacity;
        return l;
    }
};

// A 1940/41 refinery short of oil (P = (100 - damage) x capacity x 200) asks
// for 10,000, or what it lacks of P, first from the nearest port and the rest
// from oil storage.
TEST_F(OilFlowRulesTest, ARefineryAsksPortsFirstThenStorage) {
    struct Case {
        int32_t oil;
        int32_t portOil, storeOil;
        int32_t refineryAfter, portAfter, storeAfter;
    };
    const Case cases[] = {
        {0, 100000, 100000, 10000, 90000, 100000},  // the port gives all
        {0, 4000, 100000, 10000, 0, 94000},          // the store the rest
        {15000, 100000, 100000, 20000, 95000, 100000}, // only what it lacks of P
        {20000, 100000, 100000, 20000, 100000, 100000}, // at P it asks nothing
        {0, 0, 100000, 10000, 0, 90000},             // no port with oil
        {0, 0, 12000, 6000, 0, 6000},                // half of a store's oil at most
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 40;
        Location& refinery = At(20, LOC_OIL_REFINERY, 100, 1); // P = 20,000
        refinery.oil = c.oil;
        refinery.fuel = 100000; // makes no fuel
        Location& port = At(21, LOC_PORT, 103, 0);
        port.oil = c.portOil;
        Location& store = At(22, LOC_OIL_STORAGE, 106, 0);
        store.oil = c.storeOil;
        OilOperations();
        EXPECT_EQ(refinery.oil, c.refineryAfter) << c.oil << " " << c.portOil << " " << c.storeOil;
        EXPECT_EQ(port.oil, c.portAfter) << c.oil << " " << c.portOil << " " << c.storeOil;
        EXPECT_EQ(store.oil, c.storeAfter) << c.oil << " " << c.portOil << " " << c.storeOil;
    }
}

// A 1940/41 refinery turns P / 20 of its oil into fuel while its fuel is below P.
TEST_F(OilFlowRulesTest, ARefineryRefinesATwentiethOfPADay) {
    struct Case {
        int32_t oil, fuel;
        int32_t oilAfter, fuelAfter;
    };
    const Case cases[] = {
        {30000, 0, 29000, 1000}, {30000, 19999, 29000, 20999}, {30000, 20000, 30000, 20000}, {400, 0, 0, 400},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 40;
        Location& refinery = At(20, LOC_OIL_REFINERY, 100, 1); // P = 20,000
        refinery.oil = c.oil;
        refinery.fuel = c.fuel;
        OilOperations();
        EXPECT_EQ(refinery.oil, c.oilAfter) << c.oil << " " << c.fuel;
        EXPECT_EQ(refinery.fuel, c.fuelAfter) << c.oil << " " << c.fuel;
    }
}

// A push needs capacity x the partner's stock below 100,000 - the amount.
TEST_F(OilFlowRulesTest, APushNeedsRoomAtItsPartner) {
    struct Case {
        int16_t capacity;
        int32_t storeFuel;
        bool moves;
    };
    const Case cases[] = {{1, 98999, true}, {1, 99000, false}, {2, 49499, true}, {2, 49500, false}, {0, 5000000, true}};
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 40;
        Location& plant = At(20, LOC_SYNTHETIC_FUEL, 100, 0); // makes nothing
        plant.fuel = 1000;
        Location& store = At(21, LOC_OIL_STORAGE, 105, c.capacity);
        store.fuel = c.storeFuel;
        OilOperations();
        EXPECT_EQ(plant.fuel, c.moves ? 0 : 1000) << c.capacity << " " << c.storeFuel;
        EXPECT_EQ(store.fuel, c.storeFuel + (c.moves ? 1000 : 0)) << c.capacity << " " << c.storeFuel;
    }
}

// A fuel source must be the defender's, hold more than 125 and have damage
// and service damage below 50 together.
TEST_F(OilFlowRulesTest, WhatAFuelSourceMustBe) {
    struct Case {
        int16_t side;
        int32_t fuel;
        int16_t damage, serviceDamage;
        int32_t fieldAfter;
    };
    const Case cases[] = {
        {1, 126, 0, 0, 26},  {1, 125, 0, 0, 0},   {0, 1000, 0, 0, 0},  {1, 1000, 0, 49, 100},
        {1, 1000, 0, 50, 0}, {1, 1000, 25, 25, 0}, {1, 1000, 24, 25, 100}, {2, 1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 40;
        Location& source = At(30, LOC_SECONDARY_AIRFIELD, 105, 0);
        source.side = c.side;
        source.fuel = c.fuel;
        source.damage = c.damage;
        source.serviceDamage = c.serviceDamage;
        Location& field = At(20, LOC_PRIMARY_AIRFIELD, 100, 1); // a need of 100
        field.groupCount = 1;
        OilOperations();
        EXPECT_EQ(field.fuel, c.fieldAfter) << c.side << " " << c.fuel << " " << c.damage << " " << c.serviceDamage;
    }
}
