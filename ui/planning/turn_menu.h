// What the three turn menus (attacker planning, defender, briefing) share:
// the rebuild around the map, the strip and game buttons, a frame's poll and
// map clicks, the map toggles, and the commands they have in common.
#pragma once

#include <cstdint>

#include "ui/kit/map_pick.h"
#include "ui/kit/screen_kit.h"

constexpr int32_t kQuitGameId = 99, kLoadGameId = 90, kSaveGameId = 98, kAboutId = 94;
constexpr int32_t kGameOptionsId = 96, kCampaignSummaryId = 103, kWeaponsDatabaseId = 102;
constexpr int32_t kReplayTurnId = 999;
// The lists the defender's menu and the briefing share.
constexpr int32_t kReportsId = 8, kTargetsId = 9, kUnitsId = 10, kLossesId = 12, kReplacementsId = 13,
                  kPilotsId = 14;

// A menu's state between its frames.
struct TurnMenuState {
    bool redraw = true; // build the layout at the next frame
    bool end = false;   // the phase (or the review) is over
    MapPickRecord pick{-1, -1, -1, -1, -1, -1};
};

// A strip slot and whether the menu offers it in this game.
struct OfferedSlot {
    StripSlot slot;
    bool offered = true;
};

// The computer plays the attacker's menus: a computer attacker, both sides
// computer with continuous play, or a computer defender with continuous play
// and automatic planning.
bool AttackerMenusSkipped();
// The computer plays the defender's menu: a computer defender, or both
// sides computer with continuous play.
bool DefenderMenuSkipped();

// False while no control table exists to take the player's choice (the
// tables' own tests run set-ups without a screen): a menu then could never
// end, and returns at once.
bool TurnMenuCanRun();

// A track as the menu opens: its own rows row .. row + spread - 1 with
// chance 4 in 9, else one of the six common tracks.
void StartTurnMenuMusic(int32_t row, int32_t spread);

// The menu's opening view for side: centred on place 1020, or, when the data
// set has no such place, on the view's own centre.
void CenterTurnMenuMap(int32_t side);

// gScreenMode with the side view flags that follow it.
void SetScreenMode(uint32_t mode);

// The first steps of a rebuild: no screen over the map, the close word
// cleared, the side tab of that size, the help texts cleared.
void BeginTurnMenuBuild(uint32_t panelSize);
// Then the controls go and the map is drawn; freshMap renders its static
// layers afresh.
void ResetTurnMenuControls(bool freshMap);
// The scenario title in the information strip.
void PrintScenarioTitle();
void AddOfferedStrip(const OfferedSlot* slots, int32_t count);
// Quit, load, save and about (99, 90, 98, 94), without callbacks.
void AddTurnMenuGameButtons();
// The score and status panel, the present, gRedrawScreen cleared.
void FinishTurnMenuBuild();

// One frame's poll of the input loop and the hover help.
int32_t PollTurnMenu();
// A frame in which no control was chosen: edge scroll, else the map pick,
// else a click on the overview map. Returns the place picked, -1 none (a
// flight alone is no pick); m.redraw says whether the menu rebuilds.
int32_t TurnMenuMapInput(TurnMenuState& m);
// The place's detail box as a map click opens it.
void ShowDetailFromMap(int16_t place);

// Game options, campaign summary, weapons database, about and save: true
// when id was one of them.
bool RunCommonCommand(int32_t id);
// The lists the defender's menu and the briefing share, for side: targets,
// top pilots, air units, losses, replacements and the replay. True when id
// was one of them.
bool RunListCommand(int32_t id, int16_t side);
// Quit, load and end phase: while reviewing the final data quit and end
// leave at once, else each asks its question. True when id was one of them.
bool RunLeaveCommand(TurnMenuState& m, int32_t id, int32_t endPhaseId, const char* quitQuestion,
                     const char* endQuestion);
// "discard current game?": yes asks for the saved-games screen.
void AskLoadGame();
// The end-phase question; the map is drawn again whatever the answer.
bool AskEndPhase(const char* question);

// A toggle of the table chosen: flipped, stored, the map drawn afresh; the
// music toggle also starts a track as the menu did at its opening. False
// when id is no toggle of the table.
bool RunTurnMenuToggle(const MapToggle* toggles, int32_t count, int32_t id, int32_t musicRow,
                       int32_t musicSpread);
// What a menu gives the frame loop: its rebuild, its commands, a place
// picked on the map, and (null: none) what follows its first rebuild, after
// which it is built again.
struct TurnMenuCalls {
    void (*build)(TurnMenuState& m);
    void (*command)(TurnMenuState& m, int32_t id);
    void (*picked)(TurnMenuState& m, int32_t place);
    void (*afterFirstBuild)() = nullptr;
    bool idleZoomArt = false; // a frame that handled nothing also rebuilds on a change of zoom art
};
// Runs the menu's frames until its phase ends, or the player quits or asks
// to load.
void RunTurnMenuLoop(TurnMenuState& m, const TurnMenuCalls& calls);

// After a frame that handled nothing: the weather zone under the view
// changed, or (withZoomArt) the zoom changed the art set.
bool TurnMenuIdleRedraw(bool withZoomArt);
