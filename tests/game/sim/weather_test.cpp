#include "game/sim/weather.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/data/map_geometry.h"
#include "sim_fixture.h"

using WeatherTest = SimTest;

TEST_F(WeatherTest, CoverAtAPointByDistance) {
    Cell(0, 0, 200, 200, 40);
    struct Case {
        int32_t x, y, expected;
    };
    const Case cases[] = {{211, 200, 99}, {215, 200, 99}, {212, 200, 73 + 40}, {220, 200, 40},
                          {221, 200, 0},  {200, 221, 0},  {214, 214, 40}};
    for (const Case& c : cases) {
        const int32_t expected = c.expected > 99 ? 99 : c.expected;
        EXPECT_EQ(GetCloudCover(c.x, c.y), expected) << c.x << "," << c.y;
    }
    gCloudCell[0][0].cover = 10;
    EXPECT_EQ(GetCloudCover(211, 200), 10 + 43 + 43);
    EXPECT_EQ(GetCloudCover(215, 200), 10 + 43);
}

TEST_F(WeatherTest, CoverSumsCellsAndWrapsNegativePoints) {
    Cell(0, 0, 505, 200, 20);
    Cell(0, 1, 500, 200, 20);
    EXPECT_EQ(GetCloudCover(502, 220), 40);
    // A negative x counts from the middle of the picture: -10 is 502.
    EXPECT_EQ(GetCloudCover(-10, 220), 40);
    gCloudCell[0][1].imageId = 0; // free cells count nothing
    EXPECT_EQ(GetCloudCover(502, 220), 20);
}

TEST_F(WeatherTest, OnlyZoneZeroCountsIn1940) {
    Cell(3, 0, 200, 900, 40);
    EXPECT_EQ(GetCloudCover(200, 915), 0);
    Game43();
    EXPECT_EQ(GetCloudCover(200, 915), 99);
}

TEST_F(WeatherTest, CellsFollowTheZoneCoverAndStopAt299) {
    Game43();
    gZoneCloudCover[2] = 50; // factor 6: aims at 300
    gZoneCloudCover[0] = 10; // factor 3: 30
    UpdateClouds(1);
    EXPECT_EQ(gZoneCloudCount[2], 299u);
    EXPECT_EQ(gZoneCloudCount[0], 30u);
    EXPECT_EQ(gZoneCloudCount[1], 0u);
    int32_t inUse = 0;
    for (const CloudCell& c : gCloudCell[2]) {
        if (c.imageId == 0) continue;
        ++inUse;
        EXPECT_GE(c.x, 1100 - 60);
        EXPECT_LT(c.x, 1900 + 60); // a cluster may lean over the edge
        EXPECT_EQ(c.zone, 2);
        for (uint8_t p : c.puffs)
            EXPECT_LE(p, 38);
    }
    EXPECT_EQ(inUse, 299);
    // A new day starts from empty zones.
    gZoneCloudCover[2] = 0;
    UpdateClouds(1);
    EXPECT_EQ(gZoneCloudCount[2], 0u);
    EXPECT_EQ(gCloudCell[2][0].imageId, 0);
    EXPECT_EQ(gCloudCell[2][0].x, -1);
}

TEST_F(WeatherTest, The1940FieldIsHalfThePicture) {
    gZoneCloudCover[0] = 60;
    gZoneCloudCover[1] = 60;
    UpdateClouds(1);
    EXPECT_EQ(gZoneCloudCount[0], 180u);
    EXPECT_EQ(gZoneCloudCount[1], 0u);
    for (const CloudCell& c : gCloudCell[0]) {
        if (c.imageId == 0) continue;
        EXPECT_LT(c.x, 512 + 60);
        EXPECT_LT(c.y, 384 + 60);
    }
}

TEST_F(WeatherTest, ThinningStaysInsideItsZoneWhateverTheCount) {
    Game43();
    for (int32_t i = 0; i < kCloudCellsPerZone; ++i) {
        Cell(0, i, 100, 100, 40);
        Cell(1, i, 600, 100, 40);
    }
    gZoneCloudCount[0] = 5000; // counts only grow through a day
    for (int k = 0; k < 200; ++k)
        ThinCloudCell(0);
    int32_t thinned = 0;
    for (const CloudCell& c : gCloudCell[0])
        thinned += c.cover <= 15;
    EXPECT_GT(thinned, 0);
    for (const CloudCell& c : gCloudCell[1])
        EXPECT_EQ(c.cover, 40);
}

TEST_F(WeatherTest, ThinCellsAreThin) {
    for (int32_t i = 0; i < 30; ++i)
        Cell(0, i, 100, 100, 60);
    for (int k = 0; k < 50; ++k)
        ThinCloudCell(0);
    for (const CloudCell& c : gCloudCell[0]) {
        if (c.cover == 60 || c.imageId == 0) continue;
        EXPECT_GE(c.cover, 6);
        EXPECT_LE(c.cover, 15);
        for (uint8_t p : c.puffs)
            EXPECT_LT(p, c.cover - 5);
    }
}

TEST_F(WeatherTest, DailyWeatherOf1940KeepsOtherZonesClear) {
    gDay = 1;
    gLastDay = 79;
    for (int k = 0; k < 30; ++k) {
        MakeDailyWeather();
        EXPECT_GE(gZoneCloudCover[0], 5);
        EXPECT_LE(gZoneCloudCover[0], 99);
        EXPECT_GE(gZoneCloudBase[0], 100);
        EXPECT_LE(gZoneCloudBase[0], 12000);
        for (int z = 1; z < 6; ++z)
            EXPECT_EQ(gZoneCloudCover[z], 0);
        EXPECT_EQ(gZoneCloudCount[0], static_cast<uint32_t>(gZoneCloudCover[0] * 3));
    }
}

TEST_F(WeatherTest, TheLastNineDaysCutHeavyCover) {
    Game43();
    gMonth = 1;
    gLastDay = 42;
    RandomMark mark;
    mark.Save();
    gDay = 10;
    MakeDailyWeather();
    int16_t full[6];
    std::memcpy(full, gZoneCloudCover, sizeof full);
    mark.Restore();
    std::memset(gZoneCloudCover, 0, sizeof gZoneCloudCover);
    gDay = 34; // 34 + 9 > 42
    MakeDailyWeather();
    bool sawCut = false;
    for (int z = 0; z < 6; ++z) {
        const int16_t expected = full[z] > 29 ? static_cast<int16_t>(full[z] / 3) : full[z];
        EXPECT_EQ(gZoneCloudCover[z], expected) << z;
        sawCut |= full[z] > 29;
    }
    EXPECT_TRUE(sawCut);
}

TEST_F(WeatherTest, HourlyDriftOnlyInTheFirstTickOfTheHour) {
    gZoneCloudCover[0] = 50;
    gMinute = 4;
    gTimeStep = 4;
    RandomMark mark;
    mark.Save();
    UpdateWeather();
    EXPECT_EQ(gZoneCloudCover[0], 50);
    const uint32_t next = gRandom.RandomNext();
    mark.Restore();
    gMinute = 3;
    UpdateWeather();
    EXPECT_GE(gZoneCloudCover[0], 46);
    EXPECT_LE(gZoneCloudCover[0], 54);
    for (int z = 1; z < 6; ++z)
        EXPECT_EQ(gZoneCloudCover[z], 0);
    mark.Restore();
    EXPECT_EQ(gRandom.RandomNext(), next); // no draw was made at minute 4
}

TEST_F(WeatherTest, DriftMovesWithTheWindAndWrapsAtTheEdge) {
    gCloudCell[0][0] = {};
    Cell(0, 0, 100, 100, 40);
    Cell(0, 1, 600, 100, 40); // beyond the half width of 512
    gZoneCloudCover[0] = 40;
    DriftClouds(8);
    const CloudCell& a = gCloudCell[0][0];
    EXPECT_TRUE(a.x == 100 || a.x == 108);
    EXPECT_TRUE(a.y == 100 || a.y == 108);
    EXPECT_EQ(a.zone, 0);
    const CloudCell& b = gCloudCell[0][1];
    EXPECT_EQ(b.x, 606 - 512);
    EXPECT_EQ(b.y, 106);
    EXPECT_EQ(b.imageId, kCloudImageId); // same cover on both sides: kept
}

TEST_F(WeatherTest, ACellDriftingIntoClearerAirMayVanish) {
    Game43();
    gZoneCloudCover[1] = 90;
    gZoneCloudCover[0] = 0;
    gCloudFieldWidth = 1300; // half 650
    for (int32_t i = 0; i < 100; ++i) {
        Cell(1, i, 645, 700, 63); // at the edge; wraps into zone 0
        gCloudCell[1][i].zone = 1;
    }
    DriftClouds(8);
    // A cell that vanishes leaves its slot to a new one entering at the windward edge.
    int32_t entered = 0;
    for (int32_t i = 0; i < 100; ++i) {
        const CloudCell& c = gCloudCell[1][i];
        entered += c.imageId != 0 && c.y < 18;
    }
    EXPECT_GT(entered, 50);
    EXPECT_EQ(gZoneCloudCount[1], 100u + static_cast<uint32_t>(entered));
}

TEST_F(WeatherTest, ACellDriftingOutOfEveryZoneMeetsClearAir) {
    // A point in no zone has cover 0: from a cloudy zone the cell may thin (33), never
    // thicken; from a clear one nothing about it changes.
    for (const int16_t own : {int16_t{10}, int16_t{0}}) {
        SetUp();
        Game43();
        gCloudFieldWidth = 4000; // half 2000: x 1950 is inside the field but in no zone
        gCloudFieldHeight = 4000;
        gZoneCloudCover[5] = own;
        gDaylight = 90; // the field after the six zone covers
        for (int32_t i = 0; i < 50; ++i)
            Cell(5, i, 1950, 1000, 40).puffs[0] = 12;
        DriftClouds(1);
        for (int32_t i = 0; i < 50; ++i) {
            const CloudCell& c = gCloudCell[5][i];
            EXPECT_EQ(c.zone, 6);
            if (own > 0) {
                EXPECT_TRUE(c.cover == 40 || c.cover == 33) << c.cover;
            } else {
                EXPECT_EQ(c.cover, 40);
                EXPECT_EQ(c.puffs[0], 12);
            }
        }
    }
}

TEST_F(WeatherTest, OnlyTheFirstFourZonesReplaceACellThatLeavesThem) {
    // Cells at a zone's east edge, half of which the wind takes over it; the covers match,
    // so none thins, grows or vanishes.
    Game43();
    gCloudFieldWidth = 4000;
    gCloudFieldHeight = 4000;
    for (int32_t z = 0; z < kCloudZones; ++z)
        gZoneCloudCover[z] = 20;
    for (int32_t i = 0; i < 60; ++i) {
        Cell(3, i, 499, 1000, 30); // into zone 4
        Cell(4, i, 1099, 1000, 30); // into zone 5
    }
    gZoneCloudCount[3] = gZoneCloudCount[4] = 60;
    DriftClouds(8);
    // A cell placed for one that left enters at the windward edge, in another zone, and
    // drifts in the same pass: it may leave in its turn.
    int32_t left[2] = {};
    for (int32_t i = 0; i < kCloudCellsPerZone; ++i) {
        left[0] += gCloudCell[3][i].imageId != 0 && gCloudCell[3][i].zone != 3;
        left[1] += gCloudCell[4][i].imageId != 0 && gCloudCell[4][i].zone != 4;
    }
    EXPECT_GT(left[0], 10);
    EXPECT_GT(left[1], 10);
    EXPECT_EQ(gZoneCloudCount[3], 60u + static_cast<uint32_t>(left[0]));
    EXPECT_EQ(gZoneCloudCount[4], 60u);
}

// The cover as a scan of every cell in table order, to hold the indexed one against.
int32_t ScannedCover(int32_t x, int32_t y) {
    if (x < 0) x += gCloudFieldWidth / 2;
    if (y < 0) y += gCloudFieldHeight / 2;
    int32_t sum = 0;
    for (int32_t z = 0; z < (gYear >= 43 ? kCloudZones : 1); ++z) {
        for (const CloudCell& c : gCloudCell[z]) {
            if (c.imageId == 0 || std::abs(int64_t{c.x} - x) > 20 || std::abs(int64_t{c.y} - y) > 20)
                continue;
            const int32_t d = MapDistance(c.x, c.y, x, y);
            if (d < 21) sum += c.cover;
            if (d < 18) sum += c.cover + 33;
            if (d < 12) sum += c.cover + 33;
            if (sum > 99) return 99;
        }
    }
    return sum;
}

// Points around every seventh cell in use, at the distances where the sum steps, and a coarse grid.
void ExpectCoverAsScanned(const char* when) {
    constexpr int32_t kOffsets[] = {-21, -20, -17, -12, -1, 0, 11, 17, 20, 21};
    int32_t k = 0;
    for (const auto& zone : gCloudCell) {
        for (const CloudCell& c : zone) {
            if (c.imageId == 0 || k++ % 7 != 0) continue;
            for (int32_t dx : kOffsets)
                for (int32_t dy : kOffsets)
                    ASSERT_EQ(GetCloudCover(c.x + dx, c.y + dy), ScannedCover(c.x + dx, c.y + dy))
                        << when << " at " << c.x + dx << "," << c.y + dy;
        }
    }
    for (int32_t y = -30; y < 1900; y += 23)
        for (int32_t x = -30; x < 2000; x += 23)
            ASSERT_EQ(GetCloudCover(x, y), ScannedCover(x, y)) << when << " at " << x << "," << y;
}

TEST_F(WeatherTest, IndexedCoverMatchesAScanAsTheCloudsChange) {
    for (const bool game43 : {false, true}) {
        SCOPED_TRACE(game43 ? "1943/44" : "1940/41");
        if (game43) Game43();
        gMonth = 1; // a cloudy month
        MakeDailyWeather();
        ExpectCoverAsScanned("morning");
        for (int32_t minute = 1; minute <= 40; ++minute) {
            DriftClouds(4);
            if (minute % 10 == 0) {
                UpdateWeather();
                UpdateClouds(0);
            }
            if (minute % 8 == 0) ExpectCoverAsScanned("drift");
        }
        UpdateClouds(1);
        ExpectCoverAsScanned("new day");
    }
}

TEST_F(WeatherTest, DriftAndThinningDrawTheSameWhetherOrNotTheDrawsAreCounted) {
    // Counted draws go one by one; uncounted ones may be read from the generator's block.
    Game43();
    gMonth = 1;
    MakeDailyWeather();
    RandomMark mark;
    mark.Save();
    std::vector<CloudCell> start(&gCloudCell[0][0], &gCloudCell[0][0] + kCloudZones * kCloudCellsPerZone);
    uint32_t startCount[kCloudZones];
    std::memcpy(startCount, gZoneCloudCount, sizeof startCount);
    int16_t startCover[kCloudZones];
    std::memcpy(startCover, gZoneCloudCover, sizeof startCover);
    std::vector<uint8_t> cells[2];
    RandomGenerator after[2];
    int32_t counted = 0;
    for (const int32_t count : {0, 1}) {
        mark.Restore();
        std::memcpy(gCloudCell, start.data(), sizeof gCloudCell);
        std::memcpy(gZoneCloudCount, startCount, sizeof startCount);
        std::memcpy(gZoneCloudCover, startCover, sizeof startCover);
        ForgetCloudCells();
        gRandom.drawCount = 0;
        gRandom.SetCountDraws(count);
        const auto* bytes = reinterpret_cast<const uint8_t*>(gCloudCell);
        cells[count].clear();
        for (int32_t t = 0; t < 30; ++t) {
            DriftClouds(4);
            // Every tick's cells, as a later tick may overwrite what went wrong.
            cells[count].insert(cells[count].end(), bytes, bytes + sizeof gCloudCell);
            // Clearing skies: every zone has more cells than its cover asks, and they are thinned.
            if (t % 6 == 5) {
                for (int32_t z = 0; z < kCloudZones; ++z)
                    gZoneCloudCover[z] = static_cast<int16_t>(z * 4);
                UpdateClouds(0);
            }
        }
        gRandom.SetCountDraws(0);
        if (count == 1) counted = gRandom.drawCount;
        cells[count].insert(cells[count].end(), bytes, bytes + sizeof gCloudCell);
        after[count].CopyStateFrom(gRandom);
    }
    EXPECT_GT(counted, 30 * 624); // across many refills of the block
    int32_t thin = 0;
    for (const auto& zone : gCloudCell)
        for (const CloudCell& c : zone)
            thin += c.imageId != 0 && c.cover <= 15;
    EXPECT_GT(thin, 100);
    EXPECT_TRUE(cells[0] == cells[1]);
    EXPECT_TRUE(after[0].SameStateAs(after[1]));
}

TEST_F(WeatherTest, ThinningAtTheLowestThresholdDrawsAsOneByOne) {
    // Covers about the lowest threshold (19) and free slots between them: a cell of 20
    // thins only on the lowest draw, one of 19 never. Uncounted passes may skip the
    // attempts of a zone with nothing left to thin; counted ones draw each.
    Game43();
    struct Case {
        int16_t cover;
        int32_t every; // a used cell in every this many slots
    };
    const Case cases[] = {{20, 1}, {20, 3}, {19, 2}, {21, 2}, {29, 5}, {40, 7}};
    // From the sequence's start, wherever earlier tests left it: the counts below hold for it.
    const RandomGenerator fresh;
    gRandom.CopyStateFrom(fresh);
    RandomMark mark;
    mark.Save();
    for (const Case& k : cases) {
        std::vector<uint8_t> table[2];
        RandomGenerator after[2];
        for (const int32_t count : {0, 1}) {
            mark.Restore();
            std::memset(gCloudCell, 0, sizeof gCloudCell);
            std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
            for (int32_t i = 0; i < 120; i += k.every)
                Cell(1, i, 600, 100, k.cover);
            Cell(1, 130, 600, 100, 12); // beyond it, the zone's count takes in free slots
            gZoneCloudCover[1] = 2;     // wants 12 cells: every pass thins the zone 300 times
            gRandom.SetCountDraws(count);
            for (int32_t pass = 0; pass < 3; ++pass)
                UpdateClouds(0);
            gRandom.SetCountDraws(0);
            const auto* bytes = reinterpret_cast<const uint8_t*>(gCloudCell);
            table[count].assign(bytes, bytes + sizeof gCloudCell);
            after[count].CopyStateFrom(gRandom);
        }
        EXPECT_TRUE(table[0] == table[1]) << k.cover << " every " << k.every;
        EXPECT_TRUE(after[0].SameStateAs(after[1])) << k.cover << " every " << k.every;
        int32_t left = 0;
        for (const CloudCell& c : gCloudCell[1])
            left += c.imageId != 0 && c.cover == k.cover;
        // Every cell that can thin is picked many times over three passes.
        const int32_t placed = (120 + k.every - 1) / k.every;
        EXPECT_EQ(left, k.cover > 19 ? 0 : placed) << k.cover << " every " << k.every;
    }
}

TEST_F(WeatherTest, CellsWrappingIntoClearerAirVanishAsWhenDrawnOneByOne) {
    // Cells of zone 0's table that stand in zone 4 past the field's edge wrap into zone 3:
    // each draws its wind, then may vanish for leaving its cloudier zone, then for leaving
    // zone 0's. Drawn from the block or one by one, the same cells go and the same draws are taken.
    Game43();
    struct Case {
        int16_t old, here, table; // the covers of zone 4, zone 3 and zone 0
    };
    const Case cases[] = {{90, 10, 80}, {90, 10, 5}, {10, 90, 80}, {60, 60, 99}, {0, 0, 0}};
    RandomMark mark;
    mark.Save();
    for (const Case& k : cases) {
        std::vector<uint8_t> table[2];
        RandomGenerator after[2];
        int32_t left[2] = {};
        for (const int32_t count : {0, 1}) {
            mark.Restore();
            gRandom.SetCountDraws(count);
            // Laid out afresh each tick, so the block's end falls on many cells.
            for (int32_t tick = 0; tick < 40; ++tick) {
                std::memset(gCloudCell, 0, sizeof gCloudCell);
                std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
                for (int32_t i = 0; i < 250; ++i) {
                    CloudCell& c = Cell(0, i, 520 + i % 50 * 9, 1000 + i / 50 * 100, 40);
                    c.zone = 4;
                }
                gZoneCloudCover[4] = k.old;
                gZoneCloudCover[3] = k.here;
                gZoneCloudCover[0] = k.table;
                DriftClouds(4);
                for (const CloudCell& c : gCloudCell[0])
                    left[count] += c.imageId != 0;
            }
            gRandom.SetCountDraws(0);
            const auto* bytes = reinterpret_cast<const uint8_t*>(gCloudCell);
            table[count].assign(bytes, bytes + sizeof gCloudCell);
            after[count].CopyStateFrom(gRandom);
        }
        EXPECT_TRUE(table[0] == table[1]) << k.old << "," << k.here << "," << k.table;
        EXPECT_TRUE(after[0].SameStateAs(after[1])) << k.old << "," << k.here << "," << k.table;
        EXPECT_EQ(left[0], left[1]) << k.old << "," << k.here << "," << k.table;
        // Drier air ahead takes some cells, and never all; air as cloudy as theirs keeps them all.
        if (k.old > k.here || k.table > k.here) {
            EXPECT_LT(left[0], 40 * 250) << k.old << "," << k.here << "," << k.table;
            EXPECT_GT(left[0], 0) << k.old << "," << k.here << "," << k.table;
        } else {
            EXPECT_EQ(left[0], 40 * 250) << k.old << "," << k.here << "," << k.table;
        }
        for (const CloudCell& c : gCloudCell[0]) {
            if (c.imageId != 0) {
                EXPECT_EQ(c.zone, 3);
            }
        }
    }
}

TEST_F(WeatherTest, CoverForgetsCellsWrittenByHand) {
    Game43();
    Cell(4, 0, 700, 700, 40);
    EXPECT_EQ(GetCloudCover(700, 700), 99);
    EXPECT_EQ(GetCloudCover(1500, 1500), 0);
    // As a load or a reset writes the table: moved, and new cells off the map's grid.
    gCloudCell[4][0].x = 1500;
    gCloudCell[4][0].y = 1500;
    gCloudCell[5][7] = CloudCell{5000, 20, kCloudImageId, -1, 10, 5, {}, 0};
    gCloudCell[5][8] = CloudCell{4990, 30, kCloudImageId, -1, 10, 5, {}, 0};
    ForgetCloudCells();
    EXPECT_EQ(GetCloudCover(700, 700), 0);
    EXPECT_EQ(GetCloudCover(1500, 1500), 99);
    EXPECT_EQ(GetCloudCover(5009, 30), 10 + 53);
}

TEST_F(WeatherTest, CoverStopsAt99InTableOrderWhenCellsSubtract) {
    // Covers below zero come only from a written table; the sum still stops where a scan would,
    // though the later cell lies in an earlier bucket.
    // Rows at a bucket's edge and inside one, so the later cell comes before or after in its bucket.
    Game43();
    for (const int32_t y : {300, 290, 260, 100}) {
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        Cell(0, 0, 300, y, 40);
        Cell(3, 0, 280, y, -90);
        EXPECT_EQ(GetCloudCover(290, y), 99) << y;
        for (const int32_t x : {270, 281, 299, 310})
            EXPECT_EQ(GetCloudCover(x, y), ScannedCover(x, y)) << x << "," << y;
    }
}

TEST_F(WeatherTest, IndexKeptThroughDriftFollowsEveryTick) {
    // Built once, then carried through drifts of one and four minutes, placings and thinnings:
    // cells cross buckets, vanish and take free slots, and each tick's cover must match a scan.
    Game43();
    gMonth = 1;
    MakeDailyWeather();
    EXPECT_EQ(GetCloudCover(1, 1), ScannedCover(1, 1));
    constexpr int32_t kOffsets[] = {-21, 0, 20};
    for (const int32_t step : {1, 4}) {
        for (int32_t minute = 1; minute <= 60; ++minute) {
            DriftClouds(step);
            if (minute % 10 == 0) {
                UpdateWeather();
                UpdateClouds(0);
            }
            int32_t k = 0;
            for (const auto& zone : gCloudCell)
                for (const CloudCell& c : zone) {
                    if (c.imageId == 0 || k++ % 5 != 0) continue;
                    for (int32_t dx : kOffsets)
                        for (int32_t dy : kOffsets)
                            ASSERT_EQ(GetCloudCover(c.x + dx, c.y + dy), ScannedCover(c.x + dx, c.y + dy))
                                << "step " << step << " minute " << minute << " at " << c.x + dx << ","
                                << c.y + dy;
                }
        }
    }
}

TEST_F(WeatherTest, CellsDriftingIntoABucketKeepTableOrder) {
    // One cell far enough that its cover alone passes 99, later ones that subtract drifting in
    // from the bucket to its left: a point whose reach lies in the one bucket must still stop at 99.
    Game43();
    Cell(0, 0, 101, 30, 100);
    for (int32_t k = 1; k <= 6; ++k)
        Cell(0, k, 64 - k, 30, -90);
    EXPECT_EQ(GetCloudCover(84, 30), 99);
    for (int32_t minute = 1; minute <= 24; ++minute) {
        DriftClouds(1);
        for (int32_t y = 20; y <= 43; ++y)
            for (int32_t x = 84; x <= 88; ++x)
                ASSERT_EQ(GetCloudCover(x, y), ScannedCover(x, y))
                    << "minute " << minute << " at " << x << "," << y;
    }
}

TEST_F(WeatherTest, APassPlacesAndThinsAsOneCellAtATimeWould) {
    // Each zone's pass takes 300 turns: a cell placed while below the target (and 299),
    // else one thinning while above it. Zones thinned every turn, placed up to the target
    // and then idle, placed to 299 and thinned on the last turn, placed and then thinned.
    Game43();
    constexpr int32_t kFactor[kCloudZones] = {3, 3, 6, 6, 6, 15};
    const struct {
        int32_t cells;
        int16_t cover;
    } zones[kCloudZones] = {{40, 10}, {10, 10}, {0, 99}, {18, 3}, {0, 0}, {280, 99}};
    RandomMark mark;
    mark.Save();
    std::vector<uint8_t> table[2];
    std::vector<uint32_t> counts[2];
    RandomGenerator after[2];
    for (const bool onePass : {true, false}) {
        mark.Restore();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        for (int32_t z = 0; z < kCloudZones; ++z) {
            for (int32_t i = 0; i < zones[z].cells; ++i)
                Cell(z, i, 40 + i, 50 + 2 * i, static_cast<int16_t>(20 + i % 20));
            gZoneCloudCount[z] = static_cast<uint32_t>(zones[z].cells);
            gZoneCloudCover[z] = zones[z].cover;
        }
        ForgetCloudCells();
        if (onePass) {
            UpdateClouds(0);
        } else {
            gCloudStep = gTimeStep;
            for (int32_t z = 0; z < kCloudZones; ++z)
                for (int32_t turn = 0; turn < kCloudCellsPerZone; ++turn) {
                    const int64_t count = gZoneCloudCount[z], target = zones[z].cover * kFactor[z];
                    if (count < target && count < 299)
                        AddCloudCell(z, 0);
                    else if (count > target || count >= 299)
                        ThinCloudCell(z);
                }
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(gCloudCell);
        table[onePass].assign(bytes, bytes + sizeof gCloudCell);
        counts[onePass].assign(gZoneCloudCount, gZoneCloudCount + kCloudZones);
        after[onePass].CopyStateFrom(gRandom);
    }
    EXPECT_EQ(counts[1], (std::vector<uint32_t>{40, 30, 299, 18, 0, 299}));
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_TRUE(table[0] == table[1]);
    EXPECT_TRUE(after[0].SameStateAs(after[1]));
}
