#include "tools/autoplay/autoplay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/save/save_block_table.h"
#include "game/save/save_game.h"
#include "game/save/turn_seal.h"
#include "platform/platform.h"
#include "game/setup/scenario_import.h"
#include "ui/info/score_panels.h"
#include "ui/start/select_campaign_43.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/loading_screen.h"
#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"
#include "ui/info/end_game.h"
#include "ui/kit/player_prefs.h"

namespace fs = std::filesystem;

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

constexpr uint64_t kFnvPrime = 1099511628211ull;

// The prime to the power 8 << b, for b = 0 .. 63.
const std::array<uint64_t, 64>& FnvZeroWordPowers() {
    static const std::array<uint64_t, 64> powers = [] {
        std::array<uint64_t, 64> t{};
        uint64_t m = 1;
        for (int i = 0; i < 8; ++i)
            m *= kFnvPrime;
        for (uint64_t& v : t) {
            v = m;
            m *= m;
        }
        return t;
    }();
    return powers;
}

uint64_t LoadWord(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

} // namespace

// A zero byte only multiplies the hash by the prime, so a run of zero words
// multiplies it by the prime's power of eight times the run: the same hash,
// far fewer steps over tables that are mostly zeros.
void FoldFnv(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    const std::array<uint64_t, 64>& powers = FnvZeroWordPowers();
    size_t i = 0;
    while (i + 8 <= n) {
        size_t zeros = 0;
        while (i + 32 <= n &&
               (LoadWord(p + i) | LoadWord(p + i + 8) | LoadWord(p + i + 16) | LoadWord(p + i + 24)) == 0) {
            i += 32;
            zeros += 4;
        }
        while (i + 8 <= n && LoadWord(p + i) == 0) {
            i += 8;
            ++zeros;
        }
        for (uint32_t b = 0; zeros != 0; ++b, zeros >>= 1)
            if ((zeros & 1) != 0) h *= powers[b];
        if (i + 8 > n) break;
#pragma GCC unroll 8
        for (size_t b = 0; b < 8; ++b) {
            h ^= p[i + b];
            h *= kFnvPrime;
        }
        i += 8;
    }
    for (; i < n; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
}

namespace {

// Aircraft types 1-200 are the defender's, 201-499 the attacker's.
void SideLosses(const int32_t (&byType)[500], int32_t (&lost)[2]) {
    lost[0] = lost[1] = 0;
    for (int32_t t = 1; t < 500; ++t)
        lost[t <= 200 ? 1 : 0] += byType[t];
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

namespace {

// What the new-game and saved-games screens do before the tables are filled.
void PrepareGame(bool late) {
    gGameSelect = late ? 1 : 0;
    gEndGameReview = 0;
    gMenuMode = 1;
    gPaused = 1;
    LoadSidePrefFiles(gGameSelect);
    ApplyPlayerPrefs(1);
}

// Both sides to the computer, continuous play on, and the tick waits for
// nobody: no wall-clock delay between ticks.
void HandOverToComputer() {
    gLastReportFlight = -1;
    gControlMode = 3;
    gContinuousPlay = 1;
    // A game saved from the review of its final data holds the review flag,
    // with which the loaded game would show its end screen and wait for a
    // player; nobody reviews here.
    gEndGameReview = 0;
    // A loaded e-mail game is played on here: no turn is handed to anyone.
    gMultiplayMode = 0;
    gPrefs.word[PREF_TICK_MS] = 0;
}

// The saved-games screen's slot the runner loads from; the game writes only
// slot 0 and the monthly slots itself.
constexpr int16_t kRunnerSlot = 49;

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The engine's own path for a window that loses activation.
void MinimiseIfAsked() {
    if (gAutoplayMinimised && gMainWindow) EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 0, 0);
}

} // namespace

bool gAutoplayMinimised = false;
std::string gAutoplayPassPhrase;

namespace {
bool GivenPassPhrase(std::string* phrase) {
    *phrase = gAutoplayPassPhrase;
    return !phrase->empty();
}

// The phrase on the command line says which game the run takes up: a game
// new to this computer is named, not asked.
bool TellSwitchedGame(const char* what) {
    std::fprintf(stderr, "kessavar-autoplay: %s\n", what);
    return true;
}
} // namespace

// What the new-game screens do between the start button and the set-up.
void RunAutoplaySetup(const AutoplaySetup& s, int16_t timeStep) {
    const bool late = s.year >= 43;
    PrepareGame(late);
    gTimeStep = timeStep;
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
    HandOverToComputer();
    if (late) {
        gScenarioId = s.scenarioId;
        gShortScenario = s.shortVersion ? 1 : 0;
    } else {
        gDay = s.length;
    }
    ShowLoadingScreen(1);
    InitStratMap();
    LoadNewGameData(s.year == 40   ? LoadScenarioData40
                    : s.year == 41 ? LoadScenarioData41
                    : s.year == 43 ? LoadScenarioData43
                                   : LoadScenarioData44);
    MinimiseIfAsked();
    s.setup();
}

// Copies from to to through a temporary name beside to and a rename, so a
// copy cut short never leaves a part of a save under to's name.
bool CopyThroughTemp(const std::string& from, const std::string& to, std::string* why) {
    std::error_code ec;
    fs::path temp = fs::path(to);
    temp += ".ksvcopy" + std::to_string(getpid());
    if (fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) fs::rename(temp, to, ec);
    if (!ec) return true;
    if (why) *why = ec.message();
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
}

// What the saved-games screen's LOAD button does.
bool RunAutoplayLoad(const std::string& file, int16_t timeStep, const std::string& resave,
                     std::string* error) {
    const bool late = EndsWith(file, ".ksv");
    if (!late && !EndsWith(file, ".vel")) {
        *error = "a saved game ends in .vel (1940/41) or .ksv (1943/44)";
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        *error = fs::exists(file, ec) ? file + " is not a file"
                                      : "no saved game " + file + ": the file does not exist";
        return false;
    }
    PrepareGame(late);
    ResetGameData();
    const std::string slotPath = SaveSlotPath(kRunnerSlot);
    if (slotPath.empty() || !fs::equivalent(file, slotPath, ec)) {
        std::string why = "no data folder";
        if (!slotPath.empty()) fs::create_directories(fs::path(slotPath).parent_path(), ec);
        if (slotPath.empty() || !CopyThroughTemp(file, slotPath, &why)) {
            *error = "cannot copy " + file + " to the saved-games folder: " + why;
            return false;
        }
    }
    // Nobody is there to type an e-mail game's phrase.
    gAskPassPhrase = GivenPassPhrase;
    gAskSwitchEmailGame = TellSwitchedGame;
    // Given a phrase, the file is an e-mail turn: one without its seal is refused.
    gRequireTurnSeal = !gAutoplayPassPhrase.empty();
    uint32_t size = 0;
    LoadGame(kRunnerSlot, true, &size);
    const bool loaded = LastSaveStatus() == SaveStatus::Ok && LoadGame(kRunnerSlot, false, &size);
    gRequireTurnSeal = false;
    if (!loaded) {
        *error = std::string("cannot load ") + file + ": " + SaveStatusText(LastSaveStatus());
        return false;
    }
    // This computer has seen the turn, as a player's would: noted before it
    // plays, or refused.
    if (HasEmailGame() && !BeginEmailTurn()) {
        *error = std::string("cannot load ") + file + ": the settings file " + PlatSettingsPath() +
                 " could not note the turn (" + PlatSettingsError() + ")";
        return false;
    }
    if (!resave.empty()) {
        std::string why;
        if (!SaveGame(kRunnerSlot)) why = SaveStatusText(LastSaveStatus());
        if (!why.empty() || !CopyThroughTemp(slotPath, resave, &why)) {
            *error = "cannot save the loaded game to " + resave + ": " + why;
            return false;
        }
    }
    ShowLoadingScreen(1);
    InitStratMap();
    RebuildLocationIndex();
    gQuitGame = 0;
    HandOverToComputer();
    if (timeStep > 0) gTimeStep = timeStep;
    MinimiseIfAsked();
    GameLoop();
    return true;
}

bool CopyDailyAutosave(const std::string& file, std::string* why) {
    const std::string autosave = SaveSlotPath(0);
    if (autosave.empty()) {
        if (why) *why = "no data folder";
        return false;
    }
    return CopyThroughTemp(autosave, file, why);
}

namespace {

// rows, when given, receives each block's own hash.
uint64_t BlocksDigest(bool withClouds, std::vector<BlockDigest>* rows = nullptr) {
    uint64_t h = 14695981039346656037ull;
    auto add = [&](int32_t id, const void* data, size_t n) {
        FoldFnv(h, data, n);
        if (!rows) return;
        uint64_t own = 14695981039346656037ull;
        FoldFnv(own, data, n);
        rows->push_back({id, own});
    };
    for (const SaveBlock& row : SaveBlockTable) {
        if (row.id == 0 || !row.data) continue;
        if (row.id == 38 || (row.id >= 46 && row.id <= 48)) continue;
        const int64_t bytes = SaveBlockBytes(row);
        FoldFnv(h, &row.id, sizeof row.id);
        FoldFnv(h, &bytes, sizeof bytes);
        if (bytes <= 0) continue;
        // A load draws the cloud cells anew for its own run: their pictures,
        // and the cells the cover calls for.
        if (row.id == 44 && !withClouds) continue;
        add(row.id, row.data, static_cast<size_t>(bytes));
    }
    return h;
}

} // namespace

uint64_t SavedBlocksDigest() {
    return BlocksDigest(true);
}

uint64_t SavedStateDigest() {
    return BlocksDigest(false);
}

std::vector<BlockDigest> SavedStateBlockDigests() {
    std::vector<BlockDigest> rows;
    BlocksDigest(false, &rows);
    return rows;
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

namespace {

// The attacker's level bombers booked on the day's raids and lost on them,
// day raids [0] and night raids [1], added up once a day.
int32_t gBomberSorties[2];
int32_t gBombersLost[2];

// The defender's night-fighter sorties, from the growth of each such pilot's
// sortie count since the day before (a slot taken by a new pilot counts from 0).
int32_t gNightFighterSorties;
struct PilotSeen {
    char name[20];
    uint16_t sorties;
};
std::vector<PilotSeen> gPilotsSeen;

bool IsNightFighterType(int32_t t) {
    return t >= 1 && t < 201 && gPlaneType[t].planeClass == CLASS_NIGHT_FIGHTER;
}

} // namespace

void TallyNightFighterSorties() {
    if (gPilot == nullptr) return;
    // The first call only notes where the pilots stand.
    const bool first = gPilotsSeen.empty();
    if (first) gPilotsSeen.resize(kPilotSlots);
    for (int32_t i = 1; i < kPilotSlots; ++i) {
        const Pilot& p = gPilot[i];
        PilotSeen& seen = gPilotsSeen[i];
        const bool same = std::memcmp(seen.name, p.name, sizeof p.name) == 0 && p.sorties >= seen.sorties;
        if (!first && IsNightFighterType(p.planeType)) gNightFighterSorties += p.sorties - (same ? seen.sorties : 0);
        std::memcpy(seen.name, p.name, sizeof p.name);
        seen.sorties = p.sorties;
    }
}

void TallyBomberRaids() {
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup <= 0) continue;
        const int32_t n = raid.night != 0 ? 1 : 0;
        for (int32_t t = 201; t < 500; ++t) {
            if (gPlaneType[t].planeClass != CLASS_LEVEL_BOMBER) continue;
            gBomberSorties[n] += raid.committedByType[t];
            gBombersLost[n] += raid.destroyedByType[t];
        }
    }
}

namespace {

// Per place, the bombing raids flown against it and the level bombers they
// booked, day raids [0] and night raids [1].
struct TargetTally {
    int32_t raids[2] = {};
    int32_t bombers[2] = {};
};
std::vector<TargetTally> gTargetTallies;

} // namespace

void TallyRaidTargets() {
    if (gTargetTallies.empty()) gTargetTallies.resize(kLocationSlots);
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup <= 0 || !IsLocationIndex(raid.primaryTarget)) continue;
        if (raid.raidKind != RAID_BOMBING && raid.raidKind != RAID_NIGHT_BOMBING) continue;
        const int32_t n = raid.night != 0 ? 1 : 0;
        TargetTally& t = gTargetTallies[raid.primaryTarget];
        ++t.raids[n];
        for (int32_t p = 201; p < 500; ++p)
            if (gPlaneType[p].planeClass == CLASS_LEVEL_BOMBER) t.bombers[n] += raid.committedByType[p];
    }
}

std::vector<std::string> TargetsTable(int32_t shown) {
    std::vector<std::string> rows;
    for (int32_t n = 0; n < 2; ++n) {
        std::vector<int32_t> places;
        for (int32_t i = 0; i < static_cast<int32_t>(gTargetTallies.size()); ++i)
            if (gTargetTallies[i].raids[n] > 0) places.push_back(i);
        // Most raids first, then most bombers, then the lower index.
        std::stable_sort(places.begin(), places.end(), [n](int32_t a, int32_t b) {
            const TargetTally &x = gTargetTallies[a], &y = gTargetTallies[b];
            if (x.raids[n] != y.raids[n]) return x.raids[n] > y.raids[n];
            return x.bombers[n] > y.bombers[n];
        });
        if (static_cast<int32_t>(places.size()) > shown) places.resize(shown);
        for (const int32_t i : places) {
            const Location& l = gLocation[i];
            char line[160];
            // The guns that can fire over the place: those of every place within flak reach.
            int32_t guns[3] = {};
            for (int32_t j = 1; j < kLocationSlots; ++j) {
                const Location& g = gLocation[j];
                if (g.type < 0 || g.side != 1 || std::abs(g.x - l.x) > 5 || std::abs(g.y - l.y) > 5) continue;
                uint16_t light, medium, heavy, balloons;
                CountLocationFlak(j, &light, &medium, &heavy, &balloons);
                guns[0] += light;
                guns[1] += medium;
                guns[2] += heavy;
            }
            std::snprintf(line, sizeof line,
                          "targets %-5s %4d %-20.20s type %2d raids %4d bombers %6d flak %d/%d/%d",
                          n ? "night" : "day", i, l.name, int32_t(l.type), gTargetTallies[i].raids[n],
                          gTargetTallies[i].bombers[n], guns[0], guns[1], guns[2]);
            rows.push_back(line);
        }
    }
    return rows;
}

namespace {

// Per calendar month: the key year * 100 + month, the day bombers booked and lost.
std::vector<std::array<int32_t, 3>> gMonthBombers;
// The defender's pilots' sorties by their units' class so far: day fighters
// [0], night fighters [1].
int32_t gDefenderSortiesSeen[2];

bool IsDayFighterClass(int32_t c) {
    return c == CLASS_FIGHTER || c == CLASS_FIGHTER_BOMBER || c == CLASS_JET_FIGHTER;
}

} // namespace

std::vector<std::string> DayRaidLines() {
    std::vector<std::string> rows;
    int32_t bombers = 0, bombersLost = 0, escorts = 0, escortsLost = 0, raids = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup <= 0 || raid.night != 0 || raid.raidKind != RAID_BOMBING) continue;
        int32_t b = 0, bl = 0, e = 0, el = 0;
        for (int32_t t = 201; t < 500; ++t) {
            const int32_t c = gPlaneType[t].planeClass;
            if (c == CLASS_LEVEL_BOMBER) {
                b += raid.committedByType[t];
                bl += raid.destroyedByType[t];
            } else if (c == CLASS_FIGHTER || c == CLASS_JET_FIGHTER) {
                e += raid.committedByType[t];
                el += raid.destroyedByType[t];
            }
        }
        if (b == 0) continue;
        int32_t miles = -1;
        const int32_t base = IsGroupIndex(raid.leadGroup) ? gGroup[raid.leadGroup].base : -1;
        if (IsLocationIndex(base))
            miles = MapDistance(gLocation[base].x, gLocation[base].y, raid.targetX, raid.targetY);
        const int32_t t = IsLocationIndex(raid.primaryTarget) ? raid.primaryTarget : 0;
        char line[200];
        std::snprintf(line, sizeof line,
                      "raid day %3d %02d/%02d/%02d %3d target %4d %-20.20s miles %4d bombers %4d lost %3d "
                      "escorts %4d lost %3d launched %4d interceptors %4d",
                      gDay, gDayOfMonth, gMonth, gYear, r, t, t > 0 ? gLocation[t].name : "", miles, b, bl, e, el,
                      int32_t(raid.planesLaunched), int32_t(raid.interceptorCount));
        rows.push_back(line);
        bombers += b;
        bombersLost += bl;
        escorts += e;
        escortsLost += el;
        ++raids;
    }
    int32_t seen[2] = {};
    for (uint32_t p = 1; gPilot != nullptr && p < gPilotCount && p < uint32_t(kPilotSlots); ++p) {
        const Pilot& q = gPilot[p];
        if (q.side != 1 || !IsGroupIndex(q.group)) continue;
        const int32_t type = gGroup[q.group].planeType;
        if (type < 1 || type >= kPlaneTypeSlots) continue;
        const int32_t c = gPlaneType[type].planeClass;
        if (IsDayFighterClass(c))
            seen[0] += q.sorties;
        else if (c == CLASS_NIGHT_FIGHTER)
            seen[1] += q.sorties;
    }
    // A pilot who falls takes his sorties with him: never below 0.
    const int32_t dayFighters = std::max(0, seen[0] - gDefenderSortiesSeen[0]);
    const int32_t nightFighters = std::max(0, seen[1] - gDefenderSortiesSeen[1]);
    gDefenderSortiesSeen[0] = seen[0];
    gDefenderSortiesSeen[1] = seen[1];
    // The defender's day fighters on strength as the day ends, and those of
    // them based in the Reich and the west (north of the Alps, west of
    // Hungary: map x below 1100, y below 800).
    int32_t strength = 0, reich = 0;
    for (int32_t g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.side != 1 || u.planeType < 1 || u.planeType >= kPlaneTypeSlots || u.arrivalDelay > 0) continue;
        if (!IsDayFighterClass(gPlaneType[u.planeType].planeClass)) continue;
        strength += u.planeCount;
        if (IsLocationIndex(u.base) && gLocation[u.base].x < 1100 && gLocation[u.base].y < 800)
            reich += u.planeCount;
    }
    char line[260];
    std::snprintf(line, sizeof line,
                  "raids day %3d %02d/%02d/%02d day raids %3d bombers %5d lost %4d escorts %5d lost %4d "
                  "defender sorties day fighters %5d night fighters %5d day fighters on strength %4d reich %4d",
                  gDay, gDayOfMonth, gMonth, gYear, raids, bombers, bombersLost, escorts, escortsLost, dayFighters,
                  nightFighters, strength, reich);
    rows.push_back(line);
    const int32_t key = gYear * 100 + gMonth;
    if (gMonthBombers.empty() || gMonthBombers.back()[0] != key) gMonthBombers.push_back({key, 0, 0});
    gMonthBombers.back()[1] += bombers;
    gMonthBombers.back()[2] += bombersLost;
    return rows;
}

std::vector<std::string> MonthlyBomberLines() {
    std::vector<std::string> rows;
    for (const auto& m : gMonthBombers) {
        char line[120];
        const int32_t s = m[1], l = m[2];
        std::snprintf(line, sizeof line, "month %02d/%02d day bombers lost %5d of %6d %d.%d%%", m[0] % 100,
                      m[0] / 100, l, s, s > 0 ? 100 * l / s : 0, s > 0 ? 1000 * l / s % 10 : 0);
        rows.push_back(line);
    }
    return rows;
}

std::string DailyLine() {
    int32_t raids = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r)
        if (gRaid[r].leadGroup > 0) ++raids;
    int32_t lost[2];
    SideLosses(gTypeLossesToday, lost);
    char line[200];
    std::snprintf(line, sizeof line,
                  "day %3d %02d/%02d/%02d raids %3d sorties %5d/%-5d losses %4d/%-4d points %6d/%d", gDay,
                  gDayOfMonth, gMonth, gYear, raids, gSortiesToday[0], gSortiesToday[1], lost[0], lost[1],
                  gAttackerPoints, gDefenderPoints);
    // The raw points, then the terms the score panel shows of them.
    const ScoreTerms terms = CurrentScoreTerms();
    char score[80];
    std::snprintf(score, sizeof score, " | score AS %d ID %d T %d", terms.superiority, terms.industry,
                  terms.terror);
    return line + RaidMix() + score;
}

namespace {

// Each place's industry value and damage as the last day's line left them.
std::vector<int32_t> gLastPlaceValue;
std::vector<int16_t> gLastPlaceDamage;

} // namespace

std::vector<std::string> IndustryLines(int32_t shown) {
    std::vector<std::string> rows;
    char line[400];
    int32_t n =
        std::snprintf(line, sizeof line, "industry value %d base %d |", gIndustryValue, GetIndustryBase());
    for (int32_t t = 0; t < 31 && n < int32_t(sizeof line) - 24; ++t)
        if (gTargetTypeValue[t] != 0 || gTargetTypeReference[t] != 0)
            n += std::snprintf(line + n, sizeof line - size_t(n), " %d:%d/%d", t, gTargetTypeValue[t],
                               gTargetTypeReference[t]);
    rows.push_back(line);
    const bool first = gLastPlaceValue.empty();
    if (first) {
        gLastPlaceValue.assign(kLocationSlots, 0);
        gLastPlaceDamage.assign(kLocationSlots, 0);
    }
    // Power slows every factory: each plant's damage, every day.
    n = std::snprintf(line, sizeof line, "industry power");
    for (int32_t i = 1; i < kLocationSlots && n < int32_t(sizeof line) - 24; ++i)
        if (gLocation[i].type == 14 && gLocation[i].side == 1)
            n += std::snprintf(line + n, sizeof line - size_t(n), " %d:%d", i, int32_t(gLocation[i].damage));
    rows.push_back(line);
    // The day's bombing raids on industry, with their target's damage before and after.
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        const int32_t t = raid.primaryTarget;
        if (raid.leadGroup <= 0 || !IsLocationIndex(t) || !IsIndustrialType(gLocation[t].type)) continue;
        if (raid.raidKind != RAID_BOMBING && raid.raidKind != RAID_NIGHT_BOMBING) continue;
        int32_t committed = 0, lost = 0;
        for (int32_t p = 201; p < 500; ++p) {
            committed += raid.committedByType[p];
            lost += raid.destroyedByType[p];
        }
        std::snprintf(
            line, sizeof line,
            "industry raid %3d %-5s hq %d target %4d %-20.20s type %2d planes %d lost %d damage %d was %d", r,
            raid.night ? "night" : "day", int32_t(raid.planningHQ), t, gLocation[t].name,
            int32_t(gLocation[t].type), committed, lost, int32_t(gLocation[t].damage),
            first ? -1 : int32_t(gLastPlaceDamage[size_t(t)]));
        rows.push_back(line);
    }
    std::vector<int32_t> changed;
    for (int32_t i = 1; i < kLocationSlots; ++i)
        if (!first && gLocation[i].value != gLastPlaceValue[size_t(i)]) changed.push_back(i);
    // The largest changes first, then the lower index.
    auto change = [](int32_t i) { return std::abs(gLocation[i].value - gLastPlaceValue[size_t(i)]); };
    std::stable_sort(changed.begin(), changed.end(),
                     [&](int32_t a, int32_t b) { return change(a) > change(b); });
    if (static_cast<int32_t>(changed.size()) > shown) changed.resize(size_t(shown));
    for (const int32_t i : changed) {
        const Location& l = gLocation[i];
        std::snprintf(line, sizeof line,
                      "industry place %4d %-20.20s type %2d side %d value %6d was %6d capacity %d damage %d "
                      "rail %d service %d delay %d at %d,%d",
                      i, l.name, int32_t(l.type), int32_t(l.side), l.value, gLastPlaceValue[size_t(i)],
                      int32_t(l.capacity), int32_t(l.damage), int32_t(l.railDamage), int32_t(l.serviceDamage),
                      int32_t(l.delay), int32_t(l.x), int32_t(l.y));
        rows.push_back(line);
    }
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        gLastPlaceValue[size_t(i)] = gLocation[i].value;
        gLastPlaceDamage[size_t(i)] = gLocation[i].damage;
    }
    return rows;
}

namespace {

// Per type, the date of the first day a plane of it took off, year * 10000 +
// month * 100 + day (two-digit year); 0 while none has.
std::array<int32_t, kPlaneTypeSlots> gTypeFirstFlown;

} // namespace

void NoteTypeTakeOff(int32_t plane) {
    if (gPlane == nullptr || !IsPlaneIndex(plane)) return;
    const int32_t t = gPlane[plane].planeType;
    if (t < 1 || t >= kPlaneTypeSlots || gTypeFirstFlown[size_t(t)] != 0) return;
    gTypeFirstFlown[size_t(t)] = gYear * 10000 + gMonth * 100 + gDayOfMonth;
}

void NoteTypesInTheAir() {
    for (uint32_t i = 1; gPlane != nullptr && i < gPlaneCount && i < uint32_t(kPlaneSlots); ++i)
        if (gPlane[i].status == PLANE_FLYING) NoteTypeTakeOff(int32_t(i));
}

std::vector<std::string> TypesFlownLines() {
    std::vector<std::string> rows;
    int32_t early = 0;
    for (int32_t t = 1; t < kPlaneTypeSlots; ++t) {
        const int32_t first = gTypeFirstFlown[size_t(t)];
        if (first == 0) continue;
        const PlaneType& type = gPlaneType[t];
        char service[16] = "-";
        if (type.availYear != 0) {
            std::snprintf(service, sizeof service, "%02d/%02d", int32_t(type.availMonth),
                          int32_t(type.availYear));
            // Before the first day of its month in service.
            early += first < type.availYear * 10000 + type.availMonth * 100 + 1;
        }
        char line[120];
        std::snprintf(line, sizeof line, "types %.*s first %02d/%02d/%02d service %s",
                      int32_t(strnlen(type.name, sizeof type.name)), type.name, first % 100,
                      first / 100 % 100, first / 10000, service);
        rows.push_back(line);
    }
    rows.push_back("types flown before service " + std::to_string(early));
    return rows;
}

namespace {

// Published figures, attacker then defender; -1 where none is cited (see
// data/README.md for the sources).
struct History {
    const char* title;
    int32_t sorties[2];
    int32_t aircraftLost[2];
    int32_t aircrewLost[2];
    int32_t tonsDropped;
    const char* outcome;
};

// The Big Week offensive of 20-25 February 1944, which the BigWeek scenario
// plays: the one stretch of the 1943/44 offensive with published totals for
// both sides (the offensive's encyclopaedia and day-by-day summaries).
constexpr History kHistory43 = {
    "Big Week 20-25 Feb 1944", {3500, -1}, {385, 262}, {2000, 250}, 10000, "mixed"};
constexpr int32_t kBigWeekScenario = 104;
// The Introductory scenario plays the deep day raid of 14 October 1943: the
// day bombers sent, those shot down over the continent, the fighters lost
// (an air force journal's history of the day, the raid's encyclopaedia entry).
constexpr History kHistoryIntro = {"raid of 14 Oct 1943", {291, -1}, {60, 38}, {650, -1}, -1, "mixed"};
constexpr int32_t kIntroScenario = 110;
constexpr History kNoHistory = {"", {-1, -1}, {-1, -1}, {-1, -1}, -1, "-"};

// The figures of the set-up's own dates, null where none is kept. The
// 1940/41 set-ups start on 12 August 1940 and 1 May 1941 and last a day to 79
// (184) days: none covers the battle of 10 July to 31 October 1940, whose
// totals beside a part of it would mislead. The 1943/44 campaigns play
// months that no published total of both sides covers.
const History* SetupHistory() {
    if (gGameSelect != 1) return nullptr;
    if (gScenarioId == kIntroScenario) return &kHistoryIntro;
    if (gScenarioId == kBigWeekScenario) return &kHistory43;
    return nullptr;
}

std::string Pair(int32_t a, int32_t b) {
    auto one = [](int32_t v) { return v < 0 ? std::string("-") : std::to_string(v); };
    return one(a) + "/" + one(b);
}

} // namespace

std::vector<std::string> TotalsTable() {
    const History* h = SetupHistory();
    int32_t lost[2];
    SideLosses(gTypeLosses, lost);
    std::vector<std::string> rows;
    auto line = [&rows](const char* what, const std::string& ours, const std::string& history) {
        char text[160];
        std::snprintf(text, sizeof text, "totals %-22s %-17s %s", what, ours.c_str(), history.c_str());
        rows.push_back(text);
    };
    // With no figures kept, every history cell is "-".
    auto row = [&line, h](const char* what, const std::string& ours, const std::string& history) {
        line(what, ours, h != nullptr ? history : "-");
    };
    const History& f = h != nullptr ? *h : kNoHistory;
    line("(attacker/defender)", "ours",
         h != nullptr ? std::string("history, ") + h->title : "history: none for these dates");
    row("sorties", Pair(gSorties[0], gSorties[1]), Pair(f.sorties[0], f.sorties[1]));
    row("aircraft lost", Pair(lost[0], lost[1]), Pair(f.aircraftLost[0], f.aircraftLost[1]));
    row("  on the ground", Pair(0, gGroundDestroyed), "-/-");
    row("  to flak", Pair(gFlakDestroyed, 0), "-/-");
    // Lost of booked, and the share to a tenth of a per cent.
    auto lostOf = [](int32_t l, int32_t s) {
        char text[40];
        std::snprintf(text, sizeof text, "%d/%d %d.%d%%", l, s, s > 0 ? 100 * l / s : 0,
                      s > 0 ? 1000 * l / s % 10 : 0);
        return std::string(text);
    };
    row("  day bombers lost", lostOf(gBombersLost[0], gBomberSorties[0]), "-");
    row("  night bombers lost", lostOf(gBombersLost[1], gBomberSorties[1]), "-");
    int32_t nightFightersLost = 0;
    for (int32_t t = 1; t < 201; ++t)
        if (IsNightFighterType(t)) nightFightersLost += gTypeLosses[t];
    row("  night fighters lost", lostOf(nightFightersLost, gNightFighterSorties), "-");
    row("aircrew killed/missing",
        Pair(gPilotsKilled[0] + gPilotsMissing[0], gPilotsKilled[1] + gPilotsMissing[1]),
        Pair(f.aircrewLost[0], f.aircrewLost[1]));
    row("aircrew wounded", Pair(gPilotsWounded[0], gPilotsWounded[1]), "-/-");
    // The game keeps no running total of bombs dropped or places destroyed.
    row("tons dropped", "not counted", Pair(f.tonsDropped, -1));
    row("places destroyed", "not counted", "-/-");
    row("outcome", OutcomeName(gEndGameResult), f.outcome);
    return rows;
}
