// The pieces the two new-game screens share: the side buttons over
// gControlMode and the list of campaign rows.
#pragma once

#include <cstdint>

#include "ui/kit/screen_kit.h"

constexpr int32_t kStartGameId = 20;

// gControlMode with one side (0 attacker, 1 defender) made human or computer;
// the other side keeps what it was.
uint16_t ControlModeWithSide(uint16_t mode, int32_t side, bool human);
bool SideIsHuman(uint16_t mode, int32_t side);


struct SideButtonTexts {
    const char* humanHelp;
    const char* computerHelp;
};
// The two pairs: ids 3 and 4 at the top for topSide, 1 and 2 below for the
// other side, each shown selected from the mode.
void AddSideButtons(uint16_t mode, int32_t topSide, const SideButtonTexts& top,
                    const SideButtonTexts& bottom);
// What a side button does to the mode (ids 1-4); other ids leave it.
uint16_t PressSideButton(uint16_t mode, int32_t topSide, int32_t id);

struct CampaignRow {
    int32_t id;
    const char* label;
    const char* help;
};
// Clears the screen for a new pass: list panes, background, help, controls.
void BeginCampaignScreen(int32_t mapPicture);
// Opens list pane 0 with the rows; selectedId (0: none) is shown selected.
void AddCampaignRows(const CampaignRow* rows, int32_t count, int32_t selectedId);
// The description file in list pane 1.
void ShowDescription(const char* fileName);
// Exit and, when shown, START GAME (text at startTextX).
void AddExitButton();
void AddStartButton(int32_t startTextX);

// What both new-game screens set before their first pass: a halted new game
// at the first time step, the side preferences loaded, gControlMode and the
// preferences of the side prefsSide applied.
void EnterNewGameScreen(uint16_t controlMode, int32_t prefsSide);
// Runs a new-game screen after its tables are reset: build draws a pass,
// press takes a chosen id that the side buttons and Escape leave, returning
// true when the game was started. Returns when the screen is left.
void RunNewGameScreen(int32_t topSide, void (*build)(), bool (*press)(int32_t id));
// START GAME: the loading screen, the map, the scenario data and the set-up.
void StartNewGame(bool (*loadData)(), void (*setup)());
