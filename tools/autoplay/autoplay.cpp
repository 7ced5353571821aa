#include "tools/autoplay/autoplay.h"

#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/data/campaign_setups.h"
#include "game/data/data_set.h"
#include "game/data/game_reset.h"
#include "game/data/game_select.h"
#include "game/data/locations.h"
#include "game/data/preferences.h"
#include "game/data/raids_flights.h"
#include "game/data/save_block_table.h"
#include "game/data/scenario_import.h"
#include "game/data/select_campaign_43.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/command/loading_screen.h"
#include "ui/command/map_view.h"
#include "ui/command/strat_map.h"
#include "ui/info/player_prefs.h"

namespace {

const char* const kLengthNames[4] = {"day", "week", "month", "full"};

// Names of the 1943/44 set-ups by scenario id.
const char* ScenarioName(uint16_t id) {
    switch (id) {
    case 1:
        return "Campaign43";
    case 2:
        return "Campaign44";
    case 3:
        return "JetAge44";
    case 101:
        return "Avalanche";
    case 102:
        return "Nachtjagd1";
    case 103:
        return "Nachtjagd2";
    case 104:
        return "BigWeek";
    case 105:
        return "OilOffensive1";
    case 106:
        return "OilOffensive2";
    case 107:
        return "Nachtjagd3";
    case 108:
        return "Overlord1";
    case 109:
        return "Overlord2";
    case 110:
        return "Introductory";
    default:
        return "Scenario";
    }
}

const std::vector<AutoplaySetup>& Setups() {
    static const std::vector<AutoplaySetup> list = [] {
        std::vector<AutoplaySetup> v;
        for (int16_t year : {int16_t(40), int16_t(41)})
            for (int16_t length = 0; length < 4; ++length)
                v.push_back({std::string("Campaign") + std::to_string(year) + "-" + kLengthNames[length],
                             year, length, 0, false, year == 40 ? SetupCampaign40 : SetupCampaign41});
        for (const ScenarioChoice& c : kScenarioChoice) {
            v.push_back({ScenarioName(c.scenarioId), c.database, 0, c.scenarioId, false, c.setup});
            if (c.hasShort)
                v.push_back({std::string(ScenarioName(c.scenarioId)) + "-short", c.database, 0, c.scenarioId,
                             true, c.setup});
        }
        return v;
    }();
    return list;
}

void Fnv(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

} // namespace

int32_t AutoplaySetupCount() {
    return static_cast<int32_t>(Setups().size());
}

const AutoplaySetup& AutoplaySetupAt(int32_t i) {
    return Setups()[static_cast<size_t>(i)];
}

const AutoplaySetup* FindAutoplaySetup(const std::string& name) {
    for (const AutoplaySetup& s : Setups())
        if (s.name == name) return &s;
    return nullptr;
}

// What the new-game screens do between the start button and the set-up,
// with both sides given to the computer and continuous play on.
void RunAutoplaySetup(const AutoplaySetup& s) {
    const bool late = s.year >= 43;
    gGameSelect = late ? 1 : 0;
    gEndGameReview = 0;
    gMenuMode = 1;
    gPaused = 1;
    gTimeStep = 1;
    LoadSidePrefFiles(gGameSelect);
    ApplyPlayerPrefs(1);
    if (late) {
        gScenarioId = 0;
        gDataSet43 = 1;
        gShortScenario = 0;
        gDailyPlotDone = 0;
        ClearRecordTables();
    } else {
        gDataSet43 = 0;
        ResetGameData();
    }
    gLastReportFlight = -1;
    gControlMode = 3;
    gContinuousPlay = 1;
    // The tick waits for nobody: no wall-clock delay between ticks.
    gPrefs.word[PREF_TICK_MS] = 0;
    if (late) {
        gScenarioId = s.scenarioId;
        gShortScenario = s.shortVersion ? 1 : 0;
    } else {
        gDay = s.length;
    }
    ShowLoadingScreen(1);
    InitStratMap();
    switch (s.year) {
    case 40:
        LoadScenarioData40();
        break;
    case 41:
        LoadScenarioData41();
        break;
    case 43:
        LoadScenarioData43();
        break;
    default:
        LoadScenarioData44();
        break;
    }
    s.setup();
}

uint64_t SavedBlocksDigest() {
    uint64_t h = 14695981039346656037ull;
    for (const SaveBlock& row : SaveBlockTable) {
        if (row.id == 0 || !row.data) continue;
        if (row.id == 38 || (row.id >= 46 && row.id <= 48)) continue;
        const int64_t bytes = SaveBlockBytes(row);
        Fnv(h, &row.id, sizeof row.id);
        Fnv(h, &bytes, sizeof bytes);
        if (bytes > 0) Fnv(h, row.data, static_cast<size_t>(bytes));
    }
    return h;
}

const char* OutcomeName(int32_t result) {
    switch (result) {
    case 0:
        return "attacker-won";
    case 1:
        return "defender-won";
    case 2:
        return "draw";
    default:
        return "undecided";
    }
}

// The day's raids by kind and by the kind of place they attack.
std::string RaidMix() {
    enum { kDay, kNight, kRecon, kSweep, kIntruder };
    enum { kAirfield, kRadar, kPort, kCity, kIndustry, kOther };
    int32_t kinds[5] = {}, places[6] = {};
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup < 1) continue;
        switch (raid.raidKind) {
        case RAID_BOMBING:
            ++kinds[kDay];
            break;
        case RAID_NIGHT_BOMBING:
            ++kinds[kNight];
            break;
        case RAID_RECON:
            ++kinds[kRecon];
            break;
        case RAID_SWEEP:
            ++kinds[kSweep];
            break;
        default:
            ++kinds[kIntruder];
            break;
        }
        const int32_t t = IsLocationIndex(raid.primaryTarget) ? gLocation[raid.primaryTarget].type : -1;
        if (t == LOC_PRIMARY_AIRFIELD || t == LOC_SECONDARY_AIRFIELD)
            ++places[kAirfield];
        else if (t == LOC_RADAR)
            ++places[kRadar];
        else if (t == LOC_PORT)
            ++places[kPort];
        else if (t == LOC_AREA)
            ++places[kCity];
        else if (t >= 0 && IsIndustrialType(t))
            ++places[kIndustry];
        else
            ++places[kOther];
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  " | day %d night %d recon %d sweep %d intruder %d | airfield %d radar %d port %d city %d "
                  "industry %d other %d",
                  kinds[kDay], kinds[kNight], kinds[kRecon], kinds[kSweep], kinds[kIntruder],
                  places[kAirfield], places[kRadar], places[kPort], places[kCity], places[kIndustry],
                  places[kOther]);
    return text;
}

std::string DailyLine() {
    int32_t raids = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r)
        if (gRaid[r].leadGroup > 0) ++raids;
    // Types 1-200 are the defender's, 201-499 the attacker's.
    int32_t lost[2] = {0, 0};
    for (int32_t t = 1; t < 500; ++t)
        lost[t <= 200 ? 1 : 0] += gTypeLossesToday[t];
    char line[200];
    std::snprintf(line, sizeof line,
                  "day %3d %02d/%02d/%02d raids %3d sorties %5d/%-5d losses %4d/%-4d points %6d/%d", gDay,
                  gDayOfMonth, gMonth, gYear, raids, gSortiesToday[0], gSortiesToday[1], lost[0], lost[1],
                  gAttackerPoints, gDefenderPoints);
    return line + RaidMix();
}
