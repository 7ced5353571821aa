// Times every menu and list screen of both games in processor time: one
// rebuild (the pass of a screen's loop that builds its layout) and one frame
// (a pass without it: the poll, the hover help, the present), at the closest
// and the widest zoom where the screen has a map. Each game is played by the
// computer into its first day's action, stopped there with raids and flights
// on the map, and each screen is then opened as the player opens it.
//
// The passes are told apart at the input poll, which every screen loop calls
// once a frame: the time between two polls is one pass; a pass that follows a
// poll which asked for a rebuild (gRedrawScreen) and which cleared the flag is
// a rebuild. The mouse walks over the screen meanwhile, so hover highlights,
// help and pop-ups open and close as a player's would. After the passes
// asked for, Escape closes the screen.
//   ksv-bench-screens [REBUILDS [GAME [SCREEN]]]
// REBUILDS per screen and zoom (default 20, four frames for each; a screen
// with a map gets as many again with the map drawn afresh); GAME 40 or 43
// for one game alone (0 both, each in a process of its own); SCREEN times
// the screens whose name holds it.
#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "engine/engine.h"
#include "engine/input_loop.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/screen_calls.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "platform/backend.h"
#include "tools/autoplay/autoplay.h"
#include "ui/info/about_screen.h"
#include "ui/planning/aa_gun_transfer.h"
#include "ui/planning/aircraft_type_pick.h"
#include "ui/action/defender_flight_list.h"
#include "ui/action/defender_orders.h"
#include "ui/action/detected_raids.h"
#include "ui/planning/doctrine_screen.h"
#include "ui/planning/escort_assignment.h"
#include "ui/planning/hq_target_settings.h"
#include "ui/action/intercept_assignment.h"
#include "ui/planning/lead_selection.h"
#include "ui/kit/map_pick.h"
#include "ui/planning/mission_list.h"
#include "ui/planning/movement_screens.h"
#include "ui/action/patrol_assignment_menu.h"
#include "ui/planning/raid_planning.h"
#include "ui/action/react_loop.h"
#include "ui/action/recall_screen.h"
#include "ui/info/action_reports.h"
#include "ui/info/aircraft_type_lists.h"
#include "ui/info/campaign_info.h"
#include "ui/info/end_game.h"
#include "ui/info/location_detail.h"
#include "ui/info/location_lists.h"
#include "ui/info/multiplayer_menu.h"
#include "ui/info/order_of_battle.h"
#include "ui/kit/pick_unit.h"
#include "ui/info/pilot_lists.h"
#include "ui/kit/player_prefs.h"
#include "ui/info/preferences_menu.h"
#include "ui/info/production_screens.h"
#include "ui/info/replay_screen.h"
#include "ui/info/save_load_menu.h"
#include "ui/info/unit_detail.h"
#include "ui/info/unit_list.h"
#include "ui/info/weapons_database.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"
#include "ui/start/select_campaign_40.h"
#include "ui/start/select_campaign_43.h"
#include "ui/map/place_marks.h"

namespace {

// The processor time of this thread in ms: the machine is shared, and time
// spent waiting for a processor is not the screen's.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int32_t kFramesPerRebuild = 4;
// Polls after the last pass asked for before a screen is taken to refuse
// Escape: then it is asked to close as a tab's close button asks, then as a
// quit of the game, then the bench gives up on it.
constexpr int32_t kEscapePolls = 30, kClosePolls = 60, kGiveUpPolls = 400;

struct Probe {
    const char* screen = "";
    bool armed = false;
    bool map = false;    // half the rebuilds asked for drop the map's cache
    int32_t wanted = 0;  // rebuilds to time
    int32_t polls = 0;   // polls seen since the screen opened
    int32_t closing = 0; // polls since the passes were done
    int32_t asks = 0;    // rebuilds asked for
    bool asked = false;  // the last poll asked for a rebuild
    bool fresh = false;  // ... with the map drawn afresh
    double last = 0;     // processor time at the end of the last poll's hook
    double open = 0;     // from the screen's call to its first poll
    int32_t ignored = 0; // rebuilds asked for that the screen did not make
    int32_t zoom = -1;   // the zoom the screen's passes ran at
    bool mixedZoom = false;
    std::vector<double> rebuilds, freshRebuilds, frames;
};
Probe gProbe;

void Queue(int32_t type, int32_t x, int32_t y, int32_t value) {
    PlatEvent ev;
    ev.type = type;
    ev.x = x;
    ev.y = y;
    ev.value = value;
    HeadlessQueue(ev, 0);
}

void PressEscape() {
    Queue(PLAT_EV_KEY_DOWN, 0, 0, 0x1B);
    Queue(PLAT_EV_CHAR, 0, 0, 27);
    Queue(PLAT_EV_KEY_UP, 0, 0, 0x1B);
}

// A frame's worth of the virtual clock passes at each poll, and the mouse
// rests a few frames at each point it goes to: long enough for the hover
// help and the map's pop-ups to open, as they do for a player. It goes to
// the screen's controls in turn, each other time to a point of a walk over
// the whole screen, clear of the outermost pixels that scroll the map.
constexpr int32_t kFrameMs = 20, kRestFrames = 8;

bool ControlCentre(int32_t k, int32_t* x, int32_t* y) {
    const ControlTable* t = gControlTable;
    if (!t || t->count <= 0) return false;
    for (int32_t tries = 0; tries < t->count; tries++) {
        const Control& c = t->records[(k + tries) % t->count];
        if (c.id <= 0 || c.hidden || c.right <= c.x || c.bottom <= c.y) continue;
        *x = (c.x + c.right) / 2;
        *y = (c.y + c.bottom) / 2;
        return true;
    }
    return false;
}

void MoveMouse(int32_t poll) {
    SleepMs(kFrameMs);
    if (poll % kRestFrames != 1) return;
    const int32_t step = poll / kRestFrames;
    int32_t x = 10 + (step * 211) % 1000, y = 10 + (step * 97) % 748;
    if (step % 2 == 0) ControlCentre(step / 2 * 7, &x, &y);
    Queue(PLAT_EV_MOUSE_MOVE, std::clamp(x, 1, 1022), std::clamp(y, 1, 766), 0);
}

void OnPoll() {
    Probe& p = gProbe;
    if (!p.armed) return;
    const double ms = CpuMs() - p.last;
    if (p.polls == 0) {
        p.open = ms;
    } else if (p.closing == 0) {
        if (int32_t(gZoomLevel) != p.zoom) {
            if (p.zoom >= 0) p.mixedZoom = true;
            p.zoom = int32_t(gZoomLevel);
        }
        if (!p.asked) {
            p.frames.push_back(ms);
        } else if (gRedrawScreen == 0) {
            (p.fresh ? p.freshRebuilds : p.rebuilds).push_back(ms);
        } else {
            // The screen does not rebuild on the flag: the pass was a frame.
            p.frames.push_back(ms);
            p.ignored++;
            gRedrawScreen = 0;
        }
    }
    p.polls++;
    const bool done =
        p.asks >= p.wanted * (p.map ? 2 : 1) || p.polls > p.wanted * (kFramesPerRebuild + 1) * 3 + 10;
    if (done || p.closing > 0) {
        p.closing++;
        if (p.closing > kGiveUpPolls) {
            std::fprintf(stderr, "ksv-bench-screens: the %s screen does not close\n", p.screen);
            std::exit(1);
        }
        if (p.closing % 2 == 1) PressEscape();
        if (p.closing > kEscapePolls) gScreenExit = 1;
        if (p.closing > kClosePolls) gQuitGame = 1;
        p.last = CpuMs();
        return;
    }
    p.asked = p.polls % (kFramesPerRebuild + 1) == 0;
    p.fresh = false;
    if (p.asked) {
        gRedrawScreen = 1;
        // As after a scroll or a zoom: the map's layers are drawn again.
        p.fresh = p.map && p.asks % 2 == 1;
        if (p.fresh) gMapCacheKey = uint32_t(-1);
        p.asks++;
    }
    MoveMouse(p.polls);
    p.last = CpuMs();
}

struct Stats {
    double median = 0, worst = 0;
    size_t count = 0;
};
Stats Summarise(std::vector<double> v) {
    Stats s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.worst = v.back();
    return s;
}

struct Row {
    std::string screen, game, zoom;
    double open;
    Stats rebuild, fresh, frame;
    bool reopened; // the screen ignores a redraw request: its opening is its rebuild
    bool mixedZoom;
};
std::vector<Row> gRows;
bool gFailed = false; // a set-up or a screen could not be timed

// The game's state for the screens: what the turn loop sets for a human side.
struct Context {
    int32_t side;  // the side whose screen it is
    uint32_t menu; // gMenuMode of the phase it belongs to
};

struct Screen {
    const char* name;
    bool map;
    Context context;
    std::function<void()> open;
    void (*prepare)() = nullptr; // the state it opens on, set before the timing
};

// Opens the screen once, wanted rebuilds asked for in its loop.
Probe RunScreen(const Screen& s, int32_t zoom, int32_t wanted) {
    gControlMode = 2;
    gContinuousPlay = 0;
    gPaused = 1;
    gQuitGame = 0;
    gLoadRequest = 0;
    gScreenExit = 0;
    gRedrawScreen = 0;
    gCurrentSide = int16_t(s.context.side);
    gMenuMode = s.context.menu;
    ApplyPlayerPrefs(s.context.side);
    if (zoom >= 0) {
        gZoomLevel = uint32_t(zoom);
        gMapCacheKey = uint32_t(-1);
        EnsureMapView();
    }
    if (s.prepare) s.prepare();
    gProbe = Probe{};
    gProbe.screen = s.name;
    gProbe.map = zoom >= 0;
    gProbe.wanted = wanted;
    gProbe.armed = true;
    gProbe.last = CpuMs();
    s.open();
    gProbe.armed = false;
    gQuitGame = 0;
    gLoadRequest = 0;
    gScreenExit = 0;
    return gProbe;
}

void TimeScreen(const Screen& s, const char* game, int32_t zoom, int32_t rebuilds) {
    Probe p = RunScreen(s, zoom, rebuilds);
    // A screen that builds only as it opens is timed by opening it again.
    const bool reopened = p.polls > 0 && p.rebuilds.empty() && p.freshRebuilds.empty();
    if (reopened) {
        p.rebuilds.push_back(p.open);
        for (int32_t i = 1; i < rebuilds; i++)
            p.rebuilds.push_back(RunScreen(s, zoom, 0).open);
    }
    Row row{s.name,
            game,
            zoom < 0 ? "-" : std::to_string(p.zoom >= 0 ? p.zoom : zoom),
            p.open,
            Summarise(p.rebuilds),
            Summarise(p.freshRebuilds),
            Summarise(p.frames),
            reopened,
            p.mixedZoom};
    char fresh[32] = "       -";
    if (row.fresh.count) std::snprintf(fresh, sizeof fresh, "%8.2f", row.fresh.worst);
    // Redraws asked for in a pass the screen spent otherwise (a replay step).
    char ignored[48] = "";
    if (p.ignored > 0 && !reopened)
        std::snprintf(ignored, sizeof ignored, "  (%d redraws not made)", p.ignored);
    std::printf("%-30s %-5s %4s %8.2f %8.2f %8.2f %s %8.4f %8.4f %5zu %5zu%s%s%s%s\n", row.screen.c_str(),
                game, row.zoom.c_str(), row.open, row.rebuild.median, row.rebuild.worst, fresh,
                row.frame.median, row.frame.worst, row.rebuild.count + row.fresh.count, row.frame.count,
                reopened ? "  (rebuilt by opening)" : "", p.polls == 0 ? "  (did not open)" : "",
                row.mixedZoom ? "  (zoom changed)" : "", ignored);
    std::fflush(stdout);
    // A screen that no longer opens on this state leaves the bench blind to it.
    if (p.polls == 0) gFailed = true;
    gRows.push_back(row);
}

// ---- the game state the screens are opened on

int16_t FirstGroup(int32_t side) {
    for (int16_t g = 1; g < kGroupSlots; g++)
        if (gGroup[g].side == side && gGroup[g].planeCount > 0 && gGroup[g].planeType > 0) return g;
    return 0;
}

int16_t FirstPlace(int32_t side, int32_t type) {
    for (int16_t i = 1; i < kLocationSlots; i++)
        if (gLocation[i].side == side && gLocation[i].type == type) return i;
    return 0;
}

int32_t LiveFlights(int32_t side) {
    int32_t n = 0;
    for (uint32_t f = 1; f < gFlightCount && f < kFlightSlots; f++)
        if (gFlight[f].planeCount > 0 && (side < 0 || gFlightPos[f].side == side)) n++;
    return n;
}

// A raid flight that defenders are sent against, else any raid flight.
// A raid flight that a defender flight is intercepting, 0 when none is.
int16_t InterceptedRaidFlight() {
    for (uint32_t f = 1; f < gFlightCount && f < kFlightSlots; f++) {
        const int32_t raid = gFlight[f].interceptLink;
        if (IsDefenderFlight(int32_t(f)) && gFlight[f].missionType == MISSION_INTERCEPT &&
            IsRaidFlight(raid) && gFlight[raid].planeCount > 0)
            return int16_t(raid);
    }
    return 0;
}

int16_t AttackedRaidFlight() {
    if (const int16_t raid = InterceptedRaidFlight()) return raid;
    for (int16_t f = 1; f < int16_t(kFlightSlots) && uint32_t(f) < gFlightCount; f++)
        if (IsRaidFlight(f) && gFlight[f].planeCount > 0) return f;
    return 0;
}

int32_t RaidCount() {
    int32_t n = 0;
    for (int32_t r = 1; r < kRaidSlots; r++)
        n += gRaid[r].leadGroup > 0;
    return n;
}

// The units and places under a click on the busiest defender flight's spot,
// as a click on the map lists them when several lie there: the search goes
// before the timing, the list is the screen.
MapPickRecord gPick{-1, -1, -1, -1, -1, -1};
void ClickOnTheBusiestFlight() {
    int32_t best = -1;
    uint32_t most = 0;
    for (uint32_t f = kFirstDefenderSlot; f < gFlightCount && f < kFlightSlots; f++) {
        if (!IsDefenderFlight(int32_t(f))) continue;
        CenterMap(1, 0, gFlightPos[f].x, gFlightPos[f].y);
        uint32_t count = 0;
        FindFlightsNear(1, MapToWindowX(gFlightPos[f].x), MapToWindowY(gFlightPos[f].y), &count);
        if (count > most) {
            most = count;
            best = int32_t(f);
        }
    }
    if (best < 0) return;
    CenterMap(1, 0, gFlightPos[best].x, gFlightPos[best].y);
    const int32_t sx = MapToWindowX(gFlightPos[best].x), sy = MapToWindowY(gFlightPos[best].y);
    uint32_t count = 0;
    FindFlightsNear(1, sx, sy, &count);
    gPick = MapPickRecord{gFlightPos[best].x, gFlightPos[best].y, sx, sy, -1, -1};
}

// A factory slot whose machines make something, as the factory list offers it.
struct FactorySlot {
    int16_t place = 0, device = 0, slot = 0;
};
FactorySlot FirstFactorySlot() {
    for (int16_t i = 0; i < kLocationSlots; i++) {
        const Location& l = gLocation[i];
        if (l.side != 1 || l.type < 17 || l.type > 20) continue;
        for (int16_t k = 0; k < 10; k++)
            if (l.deviceSlot[k] > 0 && l.deviceCount[k] > 0) return {i, int16_t(l.deviceSlot[k]), k};
    }
    return {};
}

// A free raid slot, as the planning menu readies one for a new mission.
int16_t FreshRaid() {
    const int16_t r = AllocRaid();
    if (r < 1) return 0;
    FreeRaid(r);
    gRaid[r].altitude = 15000;
    gRaid[r].startHour = gHour < 17 ? int16_t(gHour + 1) : 6;
    gCurrentHQ = 0;
    return r;
}

// The first raid with a lead and a flight in the air.
int16_t FlyingRaid() {
    for (int16_t r = 1; r < kRaidSlots; r++)
        if (gRaid[r].leadGroup > 0) return r;
    return 0;
}

std::vector<Screen> Screens(bool late) {
    const Context attacker{0, 3}, defender{1, 1}, briefing{0, 2}, action{1, 0};
    const int16_t fighterHQ = late ? 508 : 503;
    std::vector<Screen> v = {
        {"attacker planning menu", true, attacker, [] { PlanningMenu(); }},
        {"defender planning menu", true, defender, [] { DefenderMenu(); }},
        {"briefing menu", true, briefing, [] { BriefingMenu(); }},
        {"action command loop", true, action, [] { ReactCommandLoop(); }},
        {"bombing raid planning", true, attacker,
         [] {
             if (const int16_t r = FreshRaid()) PlanDayRaid(r);
         }},
        {"night raid planning", true, attacker,
         [] {
             if (const int16_t r = FreshRaid()) PlanNightRaid(r);
         }},
        {"sweep planning", true, attacker,
         [] {
             if (const int16_t r = FreshRaid()) PlanFighterSweep(r);
         }},
        {"reconnaissance planning", true, attacker,
         [] {
             if (const int16_t r = FreshRaid()) PlanReconMission(r);
         }},
        {"lead unit list", true, attacker, [] { PickLeadGroup(FlyingRaid(), 2); }},
        {"escort list", true, attacker, [] { AssignGroupsToMission(FlyingRaid(), 0); }},
        {"mission list", true, attacker, [] { MissionList(); }},
        {"headquarters targets", true, attacker, [] { SetTargetsMenu(2501); }},
        {"detected raids", true, action, [] { InterceptRecallMenu(); }},
        {"intercept list", true, action, [] { AssignInterceptMenu(AttackedRaidFlight()); }},
        {"patrol list", true, action,
         [] {
             const int16_t base = FirstPlace(1, LOC_PRIMARY_AIRFIELD);
             AssignPatrolMenu(gLocation[base].x, gLocation[base].y);
         }},
        {"recall list", true, action, [] { RecallMenu(AttackedRaidFlight()); }},
        {"defender flight list", false, action, [] { DefenderFlightList(); }},
        {"units under a click", true, action, [] { PickUnit(&gPick, 1, 1); }, ClickOnTheBusiestFlight},
        {"doctrine", false, defender, [fighterHQ] { DoctrineMenu(fighterHQ); }},
        {"aircraft types (attacker)", true, attacker, [] { PickAircraftType(0); }},
        {"aircraft types (defender)", true, defender, [] { PickAircraftType(1); }},
        {"unit list", true, defender, [] { UnitList(gGroup[FirstGroup(1)].planeType); }},
        {"unit detail", true, defender, [] { ShowUnitDetail(FirstGroup(1)); }},
        {"change aircraft type", true, defender, [] { ChangeGroupType(FirstGroup(1)); }},
        {"unit pilots", true, defender, [] { UnitPilotList(FirstGroup(1)); }},
        {"honour roll", true, defender, [] { HonourRoll(FirstGroup(1)); }},
        {"leading pilots", true, defender, [] { LeadingPilots(1); }},
        {"place types", true, attacker, [] { LocationTypeList(); }},
        {"target list", true, attacker, [] { PickTargetList(LOC_PRIMARY_AIRFIELD); }},
        {"place list", true, defender, [] { PickLocationList(LOC_PRIMARY_AIRFIELD); }},
        {"place detail", true, defender, [] { ShowLocationDetail(FirstPlace(1, LOC_PRIMARY_AIRFIELD)); }},
        {"sorties and losses", true, briefing, [] { ShowSortiesLosses(); }},
        {"aircraft received", true, defender, [] { ShowAircraftTotals(1); }},
        {"defender action reports", true, defender, [] { DefenderRaidList(); }},
        {"briefing action reports", true, briefing, [] { BriefingRaidReports(); }},
        {"replay", true, briefing, [] { ReplayScreen(0); }},
        {"weapons database", false, briefing, [] { WeaponsDatabase(); }},
        {"campaign info", true, briefing, [] { CampaignInfo(); }},
        {"order of battle", true, defender, [] { ShowOrderOfBattle(); }},
        {"preferences", false, briefing, [] { PreferencesMenu(gPrefs); }},
        {"save and load", false, briefing, [] { SaveLoadMenu(1, 1, 0); }},
        {"about", false, briefing, [] { ShowAboutScreen(); }},
        {"two players", false, briefing, [] { MultiPlayerMenu(1, 0); }},
        {"move flak", true, defender, [] { MoveAAGunsMenu(1); }},
        {"flak transfer", true, defender, [] { TransferAAGuns(FirstPlace(1, LOC_PRIMARY_AIRFIELD)); }},
        {"rebase units (defender)", true, defender, [] { SelectAirfieldMenu(1); }},
        {"rebase units (attacker)", true, attacker, [] { SelectAirfieldMenu(0); }},
        {"rebase destination", true, defender, [] { TransferBaseMenu(FirstGroup(1)); }},
        {"units at a base", true, defender, [] { SelectTransferGroup(gGroup[FirstGroup(1)].base); }},
        {"factories", true, defender, [] { FactoryList(); }},
        {"production needs", true, defender, [] { ProductionRequirements(); }},
        {"production line change", true, defender,
         [] {
             const FactorySlot f = FirstFactorySlot();
             ChangeProductionLine(f.place, f.device, f.slot);
         }},
    };
    if (late) {
        v.push_back({"rail flak", true, defender, [] { RailFlakMenu(); }});
        v.push_back({"flak units at a place", true, defender,
                     [] { SelectFlakUnitMenu(FirstPlace(1, LOC_PRIMARY_AIRFIELD)); }});
        v.push_back(
            {"rail flak destination", true, defender, [] { MoveRailFlakMenu(FirstPlace(1, LOC_AA_SITE)); }});
    }
    // The end screen scores the game, and a new game's screen clears it:
    // they go last.
    v.push_back({"end screen", false, briefing, [] { ShowFinalScore(EndGameOutcome(2)); }});
    v.push_back({"new game", false, briefing, [late] {
                     if (late)
                         SelectCampaign43(61);
                     else
                         SelectCampaign40(51);
                 }});
    return v;
}

// ---- stopping the computer's game in its first day's action

int32_t gStopHour = 13;
bool gInAction = false;

void WatchAction() {
    // The recall list opens only over a raid that fighters are sent against.
    if (gInAction && gHour >= gStopHour && LiveFlights(-1) > 0 && InterceptedRaidFlight() > 0)
        gLoadRequest = 1;
}

int32_t gRebuilds = 20;
int32_t gOnlyGame = 0;
const char* gOnlyScreen = nullptr;

void BenchGame(const char* setupName, const char* game, int32_t stopHour) {
    const AutoplaySetup* setup = FindAutoplaySetup(setupName);
    if (!setup) {
        std::fprintf(stderr, "ksv-bench-screens: no set-up %s\n", setupName);
        gFailed = true;
        return;
    }
    gStopHour = stopHour;
    gInAction = false;
    gPhaseHook = [](uint16_t phase) {
        gInAction = phase == PHASE_ACTION;
        // Nobody presses START on the action screen: the clock runs from its first frame.
        if (gInAction) gPaused = 0;
        if (phase == PHASE_END_OF_DAY) gQuitGame = 1; // the action ended before the hour
    };
    gInputPollHook = WatchAction;
    RunAutoplaySetup(*setup, 4);
    gPhaseHook = nullptr;
    gInputPollHook = nullptr;
    if (!gLoadRequest) {
        std::fprintf(stderr, "ksv-bench-screens: %s: the action ended before %02d:00\n", setupName, stopHour);
        gFailed = true;
        return;
    }
    gLoadRequest = 0;
    std::printf("%s: day %d %02d:%02d, %d raids, %d flights in the air (%d of the defender)\n", setupName,
                int32_t(gDay), int32_t(gHour), int32_t(gMinute), RaidCount(), LiveFlights(-1),
                LiveFlights(1));
    std::fflush(stdout);
    gInputPollHook = OnPoll;
    for (const Screen& s : Screens(game[0] == '4' && game[1] == '3')) {
        if (gOnlyScreen && !std::strstr(s.name, gOnlyScreen)) continue;
        if (s.map) {
            TimeScreen(s, game, 4, gRebuilds);
            TimeScreen(s, game, 0, gRebuilds);
        } else {
            TimeScreen(s, game, -1, gRebuilds);
        }
    }
    gInputPollHook = nullptr;
}

void PrintSlowest(const char* what, double target, Stats Row::*stats) {
    std::vector<const Row*> rows;
    for (const Row& r : gRows)
        if ((r.*stats).count > 0) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(),
              [stats](const Row* a, const Row* b) { return (a->*stats).worst > (b->*stats).worst; });
    std::printf("slowest five by worst %s (target under %.0f ms):\n", what, target);
    for (size_t i = 0; i < rows.size() && i < 5; i++) {
        const Row& r = *rows[i];
        const Stats& s = r.*stats;
        std::printf("  %-30s %-5s %4s  median %8.4f  worst %8.4f ms%s\n", r.screen.c_str(), r.game.c_str(),
                    r.zoom.c_str(), s.median, s.worst, s.worst < target ? "" : "  MISSES THE TARGET");
    }
}

void PrintHeader() {
    std::printf("%-30s %-5s %4s %8s %8s %8s %8s %8s %8s %5s %5s\n", "", "", "", "", "rebuild", "",
                "fresh map", "frame", "", "rebuilds", "frames");
    std::printf("%-30s %-5s %4s %8s %8s %8s %8s %8s %8s %5s %5s\n", "screen", "game", "zoom", "open ms",
                "median", "worst", "worst", "median", "worst", "n", "n");
    std::fflush(stdout);
}

void PrintSummary() {
    std::printf("\n");
    PrintSlowest("rebuild", 50, &Row::rebuild);
    PrintSlowest("rebuild with the map drawn afresh", 50, &Row::fresh);
    PrintSlowest("frame", 16, &Row::frame);
    std::fflush(stdout);
}

// Where a game's process sends its rows for the summary; -1 when it prints
// the summary itself.
int gRowsFd = -1;

void SendRows() {
    std::string text;
    char line[512];
    for (const Row& r : gRows) {
        std::snprintf(line, sizeof line, "%s\t%s\t%s\t%.6f\t%.6f\t%zu\t%.6f\t%.6f\t%zu\t%.6f\t%.6f\t%zu\n",
                      r.screen.c_str(), r.game.c_str(), r.zoom.c_str(), r.rebuild.median, r.rebuild.worst,
                      r.rebuild.count, r.fresh.median, r.fresh.worst, r.fresh.count, r.frame.median,
                      r.frame.worst, r.frame.count);
        text += line;
    }
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(gRowsFd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
}

void ReadRows(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        std::vector<std::string> f;
        for (size_t a = 0;;) {
            const size_t t = line.find('\t', a);
            f.push_back(line.substr(a, t == std::string::npos ? std::string::npos : t - a));
            if (t == std::string::npos) break;
            a = t + 1;
        }
        if (f.size() != 12) continue;
        auto stats = [&f](size_t i) {
            return Stats{std::atof(f[i].c_str()), std::atof(f[i + 1].c_str()),
                         size_t(std::atol(f[i + 2].c_str()))};
        };
        gRows.push_back(Row{f[0], f[1], f[2], 0, stats(3), stats(6), stats(9), false, false});
    }
}

void RunBench() {
    // The afternoon raids of the battle's first day, and the first night's
    // raid of the offensive with its night fighters up.
    if (gOnlyGame == 40) BenchGame("Campaign40-week", "40/41", 15);
    if (gOnlyGame == 43) BenchGame("Campaign44", "43/44", 22);
    if (gRowsFd >= 0)
        SendRows();
    else
        PrintSummary();
}

int RunGame(int32_t game) {
    gOnlyGame = game;
    gStartupOverride = RunBench;
    char program[] = "kessavar";
    char* args[] = {program, nullptr};
    const int rc = KsvMain(1, args);
    return rc == 0 && gFailed ? 1 : rc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) gRebuilds = std::max(1, std::atoi(argv[1]));
    if (argc > 2) gOnlyGame = std::atoi(argv[2]);
    if (argc > 3) gOnlyScreen = argv[3];
    setenv("KSV_PLATFORM", "headless", 1);
    // The bench gives input at every poll: the idle check would only stop it.
    setenv("KSV_IDLE_LIMIT", "0", 1);
    PrintHeader();
    if (gOnlyGame == 40 || gOnlyGame == 43) return RunGame(gOnlyGame);
    // Each game in a process of its own, as a player starts one game at a
    // time: a game left in its action would shape the next one's set-up.
    int rc = 0;
    for (const int32_t game : {40, 43}) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(fds[0]);
            gRowsFd = fds[1];
            gRows.clear();
            const int code = RunGame(game);
            close(fds[1]);
            std::fflush(stdout);
            _exit(code);
        }
        close(fds[1]);
        ReadRows(fds[0]);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "ksv-bench-screens: the %d game's run failed\n", game);
            rc = 1;
        }
    }
    PrintSummary();
    return rc;
}
