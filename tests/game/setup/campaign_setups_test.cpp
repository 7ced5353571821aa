// Runs every set-up on the data set built from data/ and checks the state it
// leaves for the first day. A set that is not built yet runs on empty tables.
#include "game/setup/campaign_setups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/campaign_setup.h"
#include "game/setup/data_set.h"
#include "game/setup/division_lists.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "ui/start/select_campaign_43.h"
#include "game/sim/economy/industry_values.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_state/map_view_state.h"

#include "tests/game/data/record_fixture.h"

namespace {

// Pairs a location index with the value expected there. The same index is used for gHQDoctrine and
// gLocation, because both tables run parallel.
struct HqValue {
    int16_t hq;
    int16_t value;
};

// One row holds both what a set-up needs to start (its loader and year) and what it must leave
// behind. The 1940 and 1941 campaigns share id 0, so checks that differ between them go by
// loadYear instead.
struct SetupCase {
    const char* name;
    void (*run)();
    bool (*load)();
    int16_t loadYear;
    uint16_t id;
    const char* title;
    int32_t block;
    int16_t day, month, year, lastDay;
    MapBounds bounds;
    // A value of -1 means the set-up must not touch the shown zone, which then keeps the 9 written
    // by SetUp.
    int16_t shownZone;
    int16_t frontDelay[3];
    int16_t frontPhase[3];
    int16_t moonPhase, moonStep; // after the set-up's moon update
    uint16_t targetType;
    std::vector<HqValue> hqTargets;
    std::vector<HqValue> mandatory; // value -2: only the damage cap
    uint16_t operations;
    int16_t flakPool;
    int32_t reference14;
    int32_t italyDivisions, franceDivisions;
    std::vector<int32_t> keptCommands; // empty: no filter
    // Checked only when keptCommands is not empty; it limits the headquarters from 2500 to 2599
    // that remain on the map.
    std::vector<int32_t> keptHeadquarters;
};

std::ostream& operator<<(std::ostream& os, const SetupCase& c) {
    return os << c.name;
}

// Becomes the last part of the test's name, so each row's name has to be unique and made only of
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<SetupCase>& p) {
    return p.param.name;
}

// The numbers stand in the order left, top, right, bottom.
const MapBounds kWhole = {0, 0, 0, 1980};
const MapBounds kNight = {0, 0, 1100, 650};
const MapBounds kOverlord = {0, 0, 1000, 700};

// clang-format off
// name, run, loader, year loaded, id, title, block, date, length, bounds, shown zone, front delays and
// phases, moon, target type, headquarters targets, mandatory targets, operations, flak pool, reference 14,
// Italian and French divisions, kept commands and headquarters.
const SetupCase kCases[] = {
    {"Campaign40", SetupCampaign40, LoadScenarioData40, 40, 0, "", 0, 12, 8, 40, 79, {}, -1, {0, 0, 0}, {0, 0, 0},
     16, 2, 5, {{2514, 26}}, {}, 100, 0, 500, 0, 0, {}, {}},
    {"Campaign41", SetupCampaign41, LoadScenarioData41, 41, 0, "", 1, 1, 5, 41, 184, {}, -1, {0, 0, 0}, {0, 0, 0},
     16, 2, 25, {{2514, 0}}, {}, 100, 0, 500, 0, 0, {}, {}},
    {"Campaign43", SetupCampaign43, LoadScenarioData43, 43, 1, "1943 Long Campaign", 2, 17, 8, 43, 700, kWhole, -1,
     {14, 291, 375}, {0, 0, 0}, 26, -2, 16, {{2503, 0}, {2520, 0}, {508, 0}}, {}, 1000, 800, 1500, 12, 21, {}, {}},
    {"Campaign44", Campaign44, LoadScenarioData44, 44, 2, "1944 Long Campaign", 3, 20, 2, 44, 500, kWhole, -1,
     {90, 104, 180}, {1, 0, 0}, 2, -2, 17, {{2501, 17}, {2502, 17}, {2503, 0}, {2520, 0}, {508, 0}}, {}, 200, 1000,
     1500, 18, 21, {}, {}},
    {"JetAge44", SetupJetAge44, LoadScenarioData44, 44, 3, "1944 Jet Age Campaign", 9, 20, 2, 44, 500, kWhole, -1,
     {90, 104, 180}, {1, 0, 0}, 2, -2, 17, {{2501, 17}, {2502, 17}, {2503, 0}, {2520, 0}, {508, 0}}, {}, 200, 1000,
     1500, 18, 21, {}, {}},
    {"Avalanche", SetupAvalanche, LoadScenarioData43, 43, 101, "Avalanche Scenario", 4, 17, 8, 43, 60,
     {500, 700, 1250, 1500}, 4, {14, 300, 330}, {0, 0, 0}, 26, -2, 27, {{2536, 25}, {2519, 5}, {2520, 0}, {508, 0}},
     {}, 100, 100, 2000, 12, 0, {}, {}},
    {"Nachtjagd1", SetupNachtjagd1, LoadScenarioData43, 43, 102, "Nachtjagd I Scenario", 5, 22, 8, 43, 42, kNight, -1,
     {14, 300, 330}, {0, 0, 0}, 16, -2, 0, {{2503, 0}, {508, 0}}, {{2503, -1}}, 200, 200, 2000, 0, 0, {2503},
     {2503}},
    {"Nachtjagd2", SetupNachtjagd2, LoadScenarioData44, 44, 103, "Nachtjagd II Scenario", 6, 16, 2, 44, 42, kNight, -1,
     {14, 300, 330}, {0, 0, 0}, 10, -2, 0, {{2503, 0}, {508, 0}}, {{2503, -1}}, 200, 1000, 2000, 0, 0, {2503},
     {2503}},
    {"BigWeek", SetupBigWeek, LoadScenarioData44, 44, 104, "Big Week Scenario", 10, 20, 2, 44, 7,
     {220, 0, 1550, 1400}, 0, {14, 300, 330}, {1, 0, 0}, 2, -2, 17, {{2502, 17}, {2501, 17}, {508, 17}},
     {{2501, -2}, {2502, -2}}, 200, 1000, 2000, 0, 0, {2501, 2502, 2525, 2526, 2532, 2533}, {2501, 2502, 2529}},
    {"OilOffensive1", SetupOilOffensive1, LoadScenarioData44, 44, 105, "Oil Offensive I Scenario", 11, 6, 6, 44, 7,
     {650, 350, 1980, 1400}, 4, {20, 40, 70}, {1, 0, 0}, 26, -2, 10, {{2502, 10}, {508, 10}}, {{2502, -2}}, 200, 2000,
     2000, 0, 0, {2501, 2502, 2525, 2526, 2532, 2533}, {2501, 2502, 2529}},
    {"OilOffensive2", SetupOilOffensive2, LoadScenarioData44, 44, 106, "Oil Offensive II Scenario", 12, 16, 6, 44, 42,
     {220, 0, 1980, 1400}, 0, {999, 75, 999}, {2, 0, 0}, 12, -2, 10, {{2502, 10}, {2501, 12}, {508, 12}},
     {{2501, -2}, {2502, -2}}, 200, 2500, 2000, 0, 0, {2501, 2502, 2525, 2526, 2532, 2533}, {2501, 2502, 2529}},
    {"Nachtjagd3", SetupNachtjagd3, LoadScenarioData44, 44, 107, "Nachtjagd III Scenario", 7, 16, 7, 44, 42, kNight,
     -1, {999, 15, 999}, {0, 1, 0}, 14, -2, 0, {{2503, 0}, {508, 0}}, {{2503, -1}}, 200, 2500, 2000, 0, 0, {2503},
     {2503}},
    {"Overlord1", SetupOverlord1, LoadScenarioData44, 44, 108, "Overlord I Scenario", 13, 1, 5, 44, 123, kOverlord, 0,
     {999, 34, 330}, {1, 0, 0}, 12, -2, 28, {{2501, 28}, {2534, 28}, {2503, 28}, {2535, 28}, {508, 0}}, {}, 200, 2000,
     2000, 0, 45, {}, {}},
    {"Overlord2", SetupOverlord2, LoadScenarioData44, 44, 109, "Overlord II Scenario", 14, 4, 6, 44, 89, kOverlord, 0,
     {999, 2, 330}, {1, 0, 0}, 12, -2, 12, {{2501, 12}, {2503, 12}, {2534, 28}, {2535, 28}, {508, 0}},
     {{2534, 28}, {2535, 28}, {2501, 28}, {2503, 28}}, 200, 2000, 2000, 0, 45, {}, {}},
    {"Introductory", SetupIntroductory, LoadScenarioData43, 43, 110, "Introductory Scenario", 8, 14, 10, 43, 1, kNight,
     -1, {14, 300, 330}, {0, 0, 0}, 16, -2, 13, {{2501, 13}, {508, 13}}, {{2501, -1}}, 200, 400, 2000, 0, 0,
     {2501, 2525, 2526}, {2501}},
};
// clang-format on

int32_t BlockI32(int32_t block, uint32_t offset) {
    // The offset counts bytes, so entry n of an array of 32-bit values lies at its start plus 4 *
    // n.
    return ScenarioBlockI32(ScenarioBlockAt(block), offset);
}

// Holds gQuitGame as it was before the phase hook overwrites it with 1. Without this copy a set-up
// that itself asked to quit would look the same as one stopped by the hook.
uint8_t gQuitAtLoopEntry;

// Defender planes ready to fly with a pilot, as the score counts them.
int32_t DefenderPlanesOnHand() {
    int32_t n = 0;
    for (uint32_t i = 1; i < gPlaneCount; ++i) {
        const Plane& p = gPlane[i];
        // IsGroupIndex has to come before the gGroup lookup, since the && chain stops there for a
        // plane without a valid group.
        if (p.status > 4 && p.planeType > 0 && p.pilot >= 1 && IsGroupIndex(p.group) &&
            gGroup[p.group].side == 1)
            ++n;
    }
    return n;
}

class SetupTest : public ::testing::TestWithParam<SetupCase> {
  protected:
    // The tables are cleared before the loader fills them, and the year and game selection are set
    // before it runs. Several globals get values that no expected result uses, so that a set-up
    // that leaves them alone can be recognised. When the loader reports failure the test goes on
    // with the cleared tables, and loaded_ switches off the checks that need real records.
    void SetUp() override {
        // The game stops on entry to the turn loop, as the set-up left it.
        gPhaseHook = [](uint16_t phase) {
            if (phase != kLoopEntry) return;
            // The order matters: the old value is saved first, then replaced by the 1 that ends
            // the turn loop.
            gQuitAtLoopEntry = gQuitGame;
            gQuitGame = 1;
        };
        ClearTestRecordTables();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        gQuitGame = gLoadRequest = 0;
        // The zones checked here run from 0 to 5, so 9 can only mean that the set-up wrote
        // nothing.
        gShownWeatherZone = 9;
        // Stays at -5 for the campaigns (ids below 100), while the scenarios must replace it with
        // gAttackerPoints.
        gStartAttackerPoints = -5;
        gControlMode = 1;
        const SetupCase& c = GetParam();
        gDataSet43 = 0;
        gGameSelect = c.loadYear >= 43 ? 1 : 0;
        gYear = c.loadYear;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        loaded_ = c.load();
        // gDay serves as input here: the set-up reads it as the length choice and then overwrites
        // it with the current day. It is set after loading so that nothing done by the loader can
        // change the choice.
        gDay = 3; // the full length
    }

    // The places and groups of the loaded set, to see afterwards that the
    // set-up left the empty ones alone.
    void Snapshot() {
        locations_.assign(gLocation, gLocation + kLocationSlots);
        groups_.assign(gGroup, gGroup + kGroupSlots);
        doctrines_.assign(gHQDoctrine, gHQDoctrine + kLocationSlots);
    }

    bool loaded_ = false;
    std::vector<Location> locations_;
    std::vector<Group> groups_;
    std::vector<HQDoctrine> doctrines_;
};

// Looks only at the temporary slots, where the set-up puts its divisions. A slot counts when it
// holds troops under the given command and has a positive x.
int32_t TroopsUnder(int16_t command) {
    int32_t n = 0;
    for (int32_t i = kFirstTempLocation; i <= kLastTempLocation; ++i)
        n += gLocation[i].type == LOC_TROOPS && gLocation[i].parent == command && gLocation[i].x > 0;
    return n;
}

// Devices in the places of the table (of one side when side is 0 or 1).
int32_t PlacedDevices(const Location* table, int32_t device, int32_t side = -1) {
    // A device may fill more than one of a place's ten slots, so all matching counts are added up.
    // With side left at -1 the places of both sides count.
    int32_t n = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        if (table[i].type == LOC_TROOPS) continue; // divisions bring their own guns
        if (side >= 0 && table[i].side != side) continue;
        for (int32_t s = 0; s < 10; ++s)
            if (table[i].deviceSlot[s] == device) n += table[i].deviceCount[s];
    }
    return n;
}

bool Contains(const std::vector<int32_t>& v, int32_t x) {
    for (int32_t e : v)
        if (e == x) return true;
    return false;
}

TEST_P(SetupTest, LeavesTheFirstDay) {
    const SetupCase& c = GetParam();
    // Both conditions are needed to expect values from the parameter blocks. Otherwise the pools
    // are compared with the set-up's own fallback numbers.
    const bool file = loaded_ && ScenarioFileValid();
    if (!loaded_) std::printf("[ note     ] %s runs on empty tables: its set is not built\n", c.name);
    // Has to run before the set-up, because later checks compare the changed tables with these
    // copies.
    Snapshot();
    // Divisions may already stand in the temporary slots after loading, so the expected numbers
    // are compared with the increase and not with the total.
    const int32_t italyBefore = TroopsUnder(kItalyCommand), franceBefore = TroopsUnder(kFranceCommand);
    c.run();

    // Date and length are the set-up's own, whether or not the parameter file
    // is loaded: the moon, fronts and delays are tuned to them.
    EXPECT_EQ(gDayOfMonth, c.day);
    EXPECT_EQ(gMonth, c.month);
    EXPECT_EQ(gYear, c.year);
    EXPECT_EQ(gLastDay, c.lastDay);
    EXPECT_EQ(gDay, 1);
    EXPECT_EQ(gPhase, 0);
    // The clock counts minutes from midnight: 4 * 60 + 30 = 270, which agrees with the hour and
    // minute below.
    EXPECT_EQ(gClock, 270);
    EXPECT_EQ(gHour, 4);
    EXPECT_EQ(gMinute, 30);
    EXPECT_EQ(gCurrentSide, 1);
    EXPECT_EQ(gQuitAtLoopEntry, 0);
    EXPECT_EQ(gScenarioId, c.id);
    EXPECT_STREQ(gScenarioTitle, c.title);
    // Started high, then lowered by the first recount of the morning; the
    // ground-war scenarios score by places and leave it.
    const bool groundScore = c.id == 101 || c.id == 108 || c.id == 109;
    EXPECT_EQ(gDefenderPlanesLow, groundScore ? 9999 : std::min(9999, DefenderPlanesOnHand()));
    EXPECT_EQ(gMoonPhase, c.moonPhase);
    EXPECT_EQ(gMoonPhaseStep, c.moonStep);
    if (c.id == 1) {
        EXPECT_EQ(gMoonrise, 1258);
        EXPECT_EQ(gMoonset, 1873);
    }
    if (c.id == 0) {
        // Both campaigns have id 0, so the year of the loaded set picks the expected times.
        EXPECT_EQ(gMoonriseHHMM, c.loadYear == 40 ? 1519 : 800);
        EXPECT_EQ(gMoonsetHHMM, c.loadYear == 40 ? 20 : 2344);
    }

    // Map, fronts and weather.
    if (c.id != 0) {
        // Rows with id 0 carry empty bounds and zero fronts as fillers, which is why this whole
        // group is left out for them.
        EXPECT_EQ(gMapBounds.left, c.bounds.left);
        EXPECT_EQ(gMapBounds.top, c.bounds.top);
        EXPECT_EQ(gMapBounds.right, c.bounds.right);
        EXPECT_EQ(gMapBounds.bottom, c.bounds.bottom);
        EXPECT_EQ(gShownWeatherZone, c.shownZone >= 0 ? c.shownZone : 9);
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(gFrontDelay[k], c.frontDelay[k]) << k;
            EXPECT_EQ(gFrontPhase[k], c.frontPhase[k]) << k;
        }
    }
    // The 1940 and 1941 campaigns use a single weather zone and the others six. The unused zones
    // must show a cover of 0.
    const int32_t zones = c.id == 0 ? 1 : 6;
    for (int32_t z = 0; z < 6; ++z) {
        if (z < zones) {
            // Weather is checked by range and not by exact value: cover 1 to 20 in the single
            // zone, 5 to 10 in each of the six.
            EXPECT_GE(gZoneCloudCover[z], c.id == 0 ? 1 : 5) << z;
            EXPECT_LE(gZoneCloudCover[z], c.id == 0 ? 20 : 10) << z;
            EXPECT_GE(gZoneCloudBase[z], 100) << z;
            EXPECT_LE(gZoneCloudBase[z], 5000) << z;
        } else {
            EXPECT_EQ(gZoneCloudCover[z], 0) << z;
        }
        EXPECT_EQ(gRadioActivity[z], 0u);
    }
    // The clouds of the first morning are in place.
    EXPECT_GT(gZoneCloudCount[0], 0u);

    // Targets, doctrines and alert radii.
    EXPECT_EQ(gAttackerTargetType, c.targetType);
    EXPECT_EQ(gTargetTypeReference[14], c.reference14);
    EXPECT_EQ(gTargetTypeReference[29], 0);
    EXPECT_EQ(gTargetTypeReference[30], 0);
    EXPECT_EQ(gTargetTypeReference[0], 100);
    // The first day's industry totals are those a fresh recalculation gives
    // (the regions also count the divisions placed after it; Overlord II
    // damages the invasion region after it).
    int32_t totals[31];
    // Copied first because the recalculation writes into the same table. All 31 entries are saved
    // but only types 0 to 26 are compared, and none for Overlord II (id 109).
    std::memcpy(totals, gTargetTypeValue, sizeof totals);
    RecalcTargetValues();
    for (int32_t t = 0; t < 27 && c.id != 109; ++t)
        EXPECT_EQ(gTargetTypeValue[t], totals[t]) << t;
    for (const HqValue& t : c.hqTargets) {
        EXPECT_EQ(gHQDoctrine[t.hq].primaryTargetType, t.value) << t.hq;
        // On a loaded set this also confirms that the index named in the row really is a
        // headquarters, which catches a wrong number in the table above.
        if (loaded_) {
            EXPECT_EQ(locations_[t.hq].type, LOC_HQ) << t.hq;
        }
    }
    for (const HqValue& m : c.mandatory) {
        if (m.value != -2) {
            EXPECT_EQ(gLocation[m.hq].mandatoryTargetType, m.value) << m.hq;
        }
        // Overlord II lists mandatory targets as well, but no cap of 50 is expected for it.
        const bool capped = c.id != 109;
        if (capped) {
            EXPECT_EQ(gLocation[m.hq].maxTargetDamage, 50) << m.hq;
        }
    }
    if (c.id == 0) {
        EXPECT_EQ(gHQDoctrine[502].alertRadius5, 100);
        EXPECT_EQ(gHQDoctrine[505].alertRadius1, 100);
        EXPECT_EQ(gHQDoctrine[503].doctrine[1], 4);
        // The two early campaigns differ in which types they set: 1940 sets type 31 and leaves
        // type 10 as loaded, 1941 does the reverse. The untouched one is compared with the
        // snapshot, since its value depends on the data set.
        EXPECT_EQ(gHQDoctrine[503].doctrine[31], c.loadYear == 40 ? 3 : doctrines_[503].doctrine[31]);
        EXPECT_EQ(gHQDoctrine[503].doctrine[10], c.loadYear == 40 ? doctrines_[503].doctrine[10] : 3);
        EXPECT_EQ(gHQDoctrine[508].doctrine[1], doctrines_[508].doctrine[1]);
    } else {
        EXPECT_EQ(gHQDoctrine[501].alertRadius5, 100);
        EXPECT_EQ(gHQDoctrine[508].alertRadius1, 100);
        // Headquarters 505 must keep the radii it was loaded with, although its neighbours 501 and
        // 508 receive new ones.
        EXPECT_EQ(gHQDoctrine[505].alertRadius5, doctrines_[505].alertRadius5);
        EXPECT_EQ(gHQDoctrine[505].alertRadius1, doctrines_[505].alertRadius1);
        EXPECT_EQ(gHQDoctrine[501].doctrine[179], 3);
        EXPECT_EQ(gHQDoctrine[508].doctrine[6], 2);
    }

    // Operations and pools.
    EXPECT_EQ(gOperationsLeft[0], c.operations);
    EXPECT_EQ(gOperationsLeft[1], c.operations);
    for (int32_t d = 61; d <= 71; ++d) {
        int32_t expected;
        // The parameter block takes precedence. Without it the early campaigns expect 25 of each
        // device, and the others a pool that halves from device to device: with 800, device 61 has
        // 800, device 64 has 800 >> 3 = 100 and device 66 has 25, while 67 to 71 have none.
        if (file)
            expected = BlockI32(c.block, SB_DEVICE_POOL + 4 * d);
        else if (c.id == 0)
            expected = 25;
        else
            expected = d <= 66 ? static_cast<int16_t>(c.flakPool >> (d - 61)) : 0;
        // Oil Offensive II sets these two devices itself, so its numbers replace the expectation
        // from either source.
        if (c.id == 106 && d == 66) expected = 200;
        if (c.id == 106 && d == 65) expected = 400;
        // The set-up's flak placement moves guns from the pool into places;
        // the guns of defender places the Allied fronts have taken go with them.
        int32_t taken = 0;
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            // Picks places that were the defender's before the run and the attacker's after it.
            // Their old guns are counted from the snapshot.
            if (locations_[size_t(i)].side != 1 || gLocation[i].side != 0) continue;
            for (int32_t s = 0; s < 10; ++s)
                if (locations_[size_t(i)].deviceSlot[s] == d) taken += locations_[size_t(i)].deviceCount[s];
        }
        // A balance of guns rather than a plain pool check. If 400 are expected and 40 were moved
        // into defender places, the pool holds 360 and the places 40 more, which gives 400 again.
        // A lost place with 10 guns lowers the placed total by 10, and taken adds them back.
        EXPECT_EQ(gDevicePool[d] + PlacedDevices(gLocation, d, 1) - PlacedDevices(locations_.data(), d, 1) +
                      taken,
                  expected)
            << d;
        EXPECT_EQ(gDeviceTransit[d], 0) << d;
    }
    if (file) {
        for (int32_t t = 0; t < 500; ++t) {
            int32_t expected = BlockI32(c.block, SB_PLANE_POOL + 4 * t);
            // The first two Nachtjagd scenarios set two plane types each to 200, whatever the
            // block says.
            if ((c.id == 102 && (t == 224 || t == 227)) || (c.id == 103 && (t == 225 || t == 228)))
                expected = 200;
            // The set-up's production only adds deliveries, and converted units return their planes.
            EXPECT_GE(gPlanePool[t], expected) << t;
        }
    }
    EXPECT_EQ(gStartAttackerPoints, c.id >= 100 ? gAttackerPoints : -5);

    // Division lists.
    EXPECT_EQ(TroopsUnder(kItalyCommand) - italyBefore, c.italyDivisions);
    // The 1944 campaigns also receive the western arrivals dated up to their start.
    if (c.id == 2 || c.id == 3)
        EXPECT_GE(TroopsUnder(kFranceCommand) - franceBefore, c.franceDivisions);
    else
        EXPECT_EQ(TroopsUnder(kFranceCommand) - franceBefore, c.franceDivisions);

    // Scenario command filters.
    if (!c.keptCommands.empty() && loaded_) {
        // Counts the groups that were really examined. Without the check after the loop, a filter
        // that held back every group would pass unnoticed.
        int32_t kept = 0;
        for (int32_t g = 1; g < kGroupSlots; ++g) {
            const Group& grp = gGroup[g];
            if (grp.planeType < 1 || grp.side != 0) continue;
            // Held back at 999 days; the fast-forward of a scenario counts that down too.
            if (grp.base == 0 && grp.arrivalDelay >= 999 - 150) continue;
            ++kept;
            // A group without a base is judged by its headquarters. With a base, either the
            // command of the base or that of the headquarters may be on the list, since the two
            // can differ.
            const int32_t command = GetLocationCommand(grp.base >= 1 ? grp.base : grp.hq);
            const int32_t hqCommand = grp.hq >= 1 ? GetLocationCommand(grp.hq) : command;
            EXPECT_TRUE(Contains(c.keptCommands, command) || Contains(c.keptCommands, hqCommand))
                << "group " << g;
        }
        EXPECT_GT(kept, 0);
        for (int32_t i = 2500; i <= 2599; ++i) {
            // Headquarters with an x of -1 are passed over; every other one in this range has to
            // belong to a kept command.
            if (gLocation[i].type != LOC_HQ || gLocation[i].x == -1) continue;
            EXPECT_TRUE(Contains(c.keptHeadquarters, GetLocationCommand(i))) << "headquarters " << i;
        }
    }

    // Nothing written into an empty record (the temporary slots take the divisions,
    // free slots the front lines and road junctions).
    if (loaded_) {
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            if (i >= kFirstTempLocation && i <= kLastTempLocation) continue;
            const Location& made = gLocation[i];
            if (made.type == LOC_AREA && made.side == 1 && (made.size == 102 || made.size == 103)) continue;
            // A record counts as used if its type is not negative and it has a positive x or a
            // name. Used records may change freely; the rest must match the snapshot byte for
            // byte.
            if (locations_[i].type >= 0 && (locations_[i].x > 0 || locations_[i].name[0] != 0)) continue;
            EXPECT_EQ(std::memcmp(&locations_[i], &gLocation[i], sizeof(Location)), 0) << "location " << i;
            EXPECT_EQ(std::memcmp(&doctrines_[i], &gHQDoctrine[i], sizeof(HQDoctrine)), 0)
                << "doctrine " << i;
        }
        for (int32_t g = 0; g < kGroupSlots; ++g) {
            // A plane type below 1 marks an empty group, the same test the filter check above
            // uses.
            if (groups_[g].planeType >= 1) continue;
            EXPECT_EQ(std::memcmp(&groups_[g], &gGroup[g], sizeof(Group)), 0) << "group " << g;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSetups, SetupTest, ::testing::ValuesIn(kCases), CaseName);

// An empty subclass gives these tests a suite of their own, so they run on a chosen handful of
// rows instead of all of them.
class SetupStartTest : public SetupTest {};

// With control mode 0 and multiplay mode 1 the game must stop at day 0, phase 2, with the calendar
// one day behind the set-up's date. A start on 17 August therefore shows the 16th.
TEST_P(SetupStartTest, EmailPlayStartsTheDayBeforeWithTheDefender) {
    const SetupCase& c = GetParam();
    gControlMode = 0;
    gMultiplayMode = 1;
    c.run();
    EXPECT_EQ(gDay, 0);
    EXPECT_EQ(gPhase, 2);
    if (c.day > 1) {
        EXPECT_EQ(gDayOfMonth, c.day - 1);
    } else {
        // Among the rows used here only Campaign41 and Overlord1 start on the first of a month.
        // Both start on 1 May, so the expected day is 30, the last of April.
        EXPECT_EQ(gDayOfMonth, c.month == 5 ? 30 : 31); // the last of the month before
        EXPECT_NE(gMonth, c.month);
    }
}

TEST_P(SetupStartTest, AHumanDefenderPlansFirst) {
    const SetupCase& c = GetParam();
    gControlMode = 0;
    c.run();
    EXPECT_EQ(gDay, 1);
    EXPECT_EQ(gPhase, 0);
}

// The picks are the 1940, 1941 and 1943 campaigns, Overlord1 and Introductory. The second and
// fourth bring in the step back over a month's end.
INSTANTIATE_TEST_SUITE_P(SomeSetups, SetupStartTest,
                         ::testing::Values(kCases[0], kCases[1], kCases[2], kCases[12], kCases[14]),
                         CaseName);

class SetupLengthTest : public SetupTest {};

TEST_P(SetupLengthTest, LengthChoicesAndFallbackPools) {
    const SetupCase& c = GetParam();
    // Without the parameter file the set-up's own date, length and pools hold.
    std::memset(gScenarioFile, 0, 4);
    struct Choice {
        int16_t choice, lastDay;
    };
    for (const Choice& ch : {Choice{0, 1}, Choice{1, 7}, Choice{2, 31}}) {
        // Has to be set again before each run, because the run before it has replaced the choice
        // with the current day. Choices 0, 1 and 2 stand for 1, 7 and 31 days.
        gDay = ch.choice;
        c.run();
        EXPECT_EQ(gLastDay, ch.lastDay) << ch.choice;
        EXPECT_EQ(gDayOfMonth, c.day);
        EXPECT_EQ(gMonth, c.month);
    }
    if (c.id == 0 && c.loadYear == 40) {
        EXPECT_GE(gPlanePool[1], 100);
        EXPECT_GE(gPlanePool[4], 50);
    } else if (c.id == 0) {
        for (int32_t t : {1, 2, 4, 5})
            EXPECT_GE(gPlanePool[t], 100) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(ByChoice, SetupLengthTest, ::testing::Values(kCases[0], kCases[1], kCases[2]),
                         CaseName);

class SetupShortTest : public SetupTest {};

// The four rows used here normally last 42 days; the short switch must bring each down to 7.
TEST_P(SetupShortTest, ShortScenarios) {
    const SetupCase& c = GetParam();
    gShortScenario = 1;
    c.run();
    EXPECT_EQ(gLastDay, 7);
}

INSTANTIATE_TEST_SUITE_P(Short, SetupShortTest,
                         ::testing::Values(kCases[6], kCases[7], kCases[10], kCases[11]), CaseName);

// Every set's parameter blocks carry the dates and lengths of the set-ups that
// read them, so loading any set cannot move a game off its set-up's calendar.
struct SetLoader {
    const char* name;
    bool (*load)();
    int16_t year;
};

// GoogleTest finds this function by its name and argument types and uses it to print the parameter
// in messages, instead of the raw bytes of the struct.
void PrintTo(const SetLoader& c, std::ostream* os) {
    *os << c.name;
}

class SetBlocksTest : public ::testing::TestWithParam<SetLoader> {};

TEST_P(SetBlocksTest, BlocksAgreeWithTheSetups) {
    const SetLoader& s = GetParam();
    ClearTestRecordTables();
    gGameSelect = s.year >= 43 ? 1 : 0;
    gYear = s.year;
    SetDataFolders(KSV_RUNTIME_DIR, "");
    // A set that is absent or has no valid parameter file is reported as skipped, not as failed.
    if (!s.load() || !ScenarioFileValid()) GTEST_SKIP() << s.name << " is not built";
    // Goes through all the rows for every set, not just those of the set's own year. The 1940 set
    // must therefore carry correct blocks for the 1944 scenarios too.
    for (const SetupCase& c : kCases) {
        EXPECT_EQ(BlockI32(c.block, SB_START_DAY), c.day) << c.name;
        EXPECT_EQ(BlockI32(c.block, SB_START_MONTH), c.month) << c.name;
        EXPECT_EQ(BlockI32(c.block, SB_START_YEAR), c.year) << c.name;
        EXPECT_EQ(BlockI32(c.block, SB_CAMPAIGN_DAYS), c.lastDay) << c.name;
        // These are the four scenarios that ShortScenarios runs, and 7 is the length it expects
        // from them.
        if (c.id == 102 || c.id == 103 || c.id == 106 || c.id == 107) {
            EXPECT_EQ(BlockI32(c.block, SB_ALT_CAMPAIGN_DAYS), 7) << c.name;
        }
        // The two campaigns with id 0 have no id of their own to compare.
        if (c.id != 0) {
            EXPECT_EQ(BlockI32(c.block, SB_SCENARIO_ID), c.id) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSets, SetBlocksTest,
                         ::testing::Values(SetLoader{"set1940", LoadScenarioData40, 40},
                                           SetLoader{"set1941", LoadScenarioData41, 41},
                                           SetLoader{"set1943", LoadScenarioData43, 43},
                                           SetLoader{"set1944", LoadScenarioData44, 44}),
                         [](const ::testing::TestParamInfo<SetLoader>& i) {
                             return std::string(i.param.name);
                         });

// The description a new-game screen shows tells the start date of its set-up.
TEST(SetupTexts, DescriptionsTellTheSetupsStartDates) {
    struct Text {
        const char* file;
        const char* date;
    };
    const Text texts[] = {
        {"40day", "12 August 1940"},     {"40week", "12 August 1940"},
        {"40month", "12 August 1940"},   {"40full", "12 August 1940"},
        {"41day", "1 May 1941"},         {"41week", "1 May 1941"},
        {"41month", "1 May 1941"},       {"41full", "1 May"},
        {"intro", "14 October 1943"},    {"camp_43", "17 August 1943"},
        {"camp_44", "20 February 1944"}, {"jet_age", "20 February 1944"},
        {"avalanch", "17 August 1943"},  {"nachti", "22 August 1943"},
        {"nachtii", "16 February 1944"}, {"nachtiii", "16 July 1944"},
        {"big_wk", "20 February 1944"},  {"oiloffi", "6 June 1944"},
        {"oiloffii", "16 June 1944"},    {"ovrlrdi", "1 May 1944"},
        {"ovrlrdii", "4 June 1944"},
    };
    // Both text and date go through this, so capitals do not matter. The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF, which a plain char
    // can hold.
    auto lower = [](std::string t) {
        for (char& ch : t)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return t;
    };
    for (const Text& t : texts) {
        std::ifstream in(std::string(KSV_SOURCE_DIR) + "/data/text/" + t.file + ".txt", std::ios::binary);
        // Stops the test at the first description that cannot be opened, before an empty text is
        // searched.
        ASSERT_TRUE(in) << t.file;
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(lower(body).find(lower(t.date)), std::string::npos) << t.file << " should tell " << t.date;
    }
    // The hover help of each 1943/44 row tells the same date as its description.
    for (const ScenarioChoice& c : kScenarioChoice) {
        // Cuts the description's file name at the first dot, which gives the form used in the
        // table: camp_43.txt would become camp_43.
        const std::string file = std::string(c.description).substr(0, std::string(c.description).find('.'));
        const Text* t = nullptr;
        // Iterates by reference so that the stored pointer leads into the table itself and stays
        // valid after the loop.
        for (const Text& each : texts)
            if (file == each.file) t = &each;
        // Must stop the test here, as the next check reads through the pointer. A choice whose
        // description is not in the table fails at this point.
        ASSERT_NE(t, nullptr) << file;
        EXPECT_NE(std::string(c.help).find(t->date), std::string::npos)
            << c.label << " should tell " << t->date;
    }
}

class SetupTraceTest : public SetupTest {};

// Whatever the campaign's set-up pushes on the trace stack it must also pop, whether control mode
// is 1 or 0. The depth is taken once before both runs, so an imbalance in the first is not hidden
// from the second.
TEST_P(SetupTraceTest, Campaign44LeavesTheTraceStackAsItFoundIt) {
    const int32_t depth = gDStackDepth;
    for (uint16_t mode : {1, 0}) {
        gControlMode = mode;
        Campaign44();
        EXPECT_EQ(gDStackDepth, depth) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Trace, SetupTraceTest, ::testing::Values(kCases[3]), CaseName);

} // namespace
