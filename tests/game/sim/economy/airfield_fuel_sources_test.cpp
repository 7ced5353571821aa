// Where an airfield with units draws its fuel from in each game, and in
// which order it asks the kinds of source.
#include "game/sim/economy/oil.h"

#include "economy_fixture.h"

class AirfieldFuelSourcesTest : public EconomyTest {
  protected:
    // Only the places a case lays take part.
    static void NoPlaces() {
        ClearEconomyTables();
        for (Location& l : gLocation)
            l.type = -1;
    }
    // A source that makes, stores and ships nothing of its own: of no
    // capacity, or a store full beyond its limit and with no room to take more.
    static Location& Source(int32_t i, int16_t type, int16_t x) {
        Location& l = Place(i, type, 1, x, 100);
        l.capacity = type == LOC_OIL_STORAGE ? 1 : 0;
        l.fuel = type == LOC_OIL_STORAGE ? 200000 : 1000;
        return l;
    }
    // One unit on a field of capacity 1: a need of 100, asked for at once.
    static Location& Field(int32_t i) {
        Location& f = Place(i, LOC_PRIMARY_AIRFIELD, 1, 100, 100);
        f.capacity = 1;
        f.groupCount = 1;
        return f;
    }
};

TEST_F(AirfieldFuelSourcesTest, EachGameHasItsKindsOfSource) {
    struct Case {
        int16_t year;
        int16_t type;
        bool source;
    };
    const Case cases[] = {
        {40, LOC_OIL_REFINERY, true},         {40, LOC_OIL_STORAGE, true},
        {40, LOC_PORT, true},                 {40, LOC_PRIMARY_AIRFIELD, true},
        {40, LOC_SECONDARY_AIRFIELD, true},   {40, LOC_SYNTHETIC_FUEL, false},
        {43, LOC_SYNTHETIC_FUEL, true}, {43, LOC_OIL_STORAGE, true},
        {43, LOC_PRIMARY_AIRFIELD, true},     {43, LOC_OIL_REFINERY, false},
        {43, LOC_PORT, false},                {43, LOC_SECONDARY_AIRFIELD, false},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        Location& s = Source(30, c.type, 105);
        Location& f = Field(20);
        OilOperations();
        EXPECT_EQ(f.fuel, c.source ? 100 : 0) << c.year << " type " << c.type;
        const int32_t before = c.type == LOC_OIL_STORAGE ? 200000 : 1000;
        EXPECT_EQ(s.fuel, c.source ? before - 100 : before) << c.year << " type " << c.type;
    }
}

// The kinds are asked in turn: 1940/41 refinery, storage, port, primary and
// secondary airfield; 1943/44 synthetic fuel refinery, storage, primary airfield.
TEST_F(AirfieldFuelSourcesTest, TheKindsAreAskedInTurn) {
    struct Case {
        int16_t year;
        int16_t first, second;
    };
    const Case cases[] = {
        {40, LOC_OIL_REFINERY, LOC_OIL_STORAGE},
        {40, LOC_OIL_STORAGE, LOC_PORT},
        {40, LOC_PORT, LOC_PRIMARY_AIRFIELD},
        {40, LOC_PRIMARY_AIRFIELD, LOC_SECONDARY_AIRFIELD},
        {43, LOC_SYNTHETIC_FUEL, LOC_OIL_STORAGE},
        {43, LOC_OIL_STORAGE, LOC_PRIMARY_AIRFIELD},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        // The later kind nearer, and first in the table.
        Location& second = Source(30, c.second, 102);
        Location& first = Source(31, c.first, 108);
        const int32_t firstBefore = first.fuel, secondBefore = second.fuel;
        Location& f = Field(20);
        OilOperations();
        EXPECT_EQ(f.fuel, 100) << c.year << " " << c.first << " before " << c.second;
        EXPECT_EQ(first.fuel, firstBefore - 100) << c.year << " " << c.first << " before " << c.second;
        EXPECT_EQ(second.fuel, secondBefore) << c.year << " " << c.first << " before " << c.second;
    }
}

// What one kind cannot give, the next is asked for.
TEST_F(AirfieldFuelSourcesTest, TheNextKindMakesUpTheRest) {
    NoPlaces();
    gYear = 40;
    Location& refinery = Source(30, LOC_OIL_REFINERY, 102);
    refinery.fuel = 160; // gives at most 60, keeping 100
    Location& store = Source(31, LOC_OIL_STORAGE, 108);
    Location& f = Field(20);
    OilOperations();
    EXPECT_EQ(refinery.fuel, 100);
    EXPECT_EQ(store.fuel, 200000 - 40);
    EXPECT_EQ(f.fuel, 100);
}
