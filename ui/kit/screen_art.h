// Screen art shared by every screen: the text palette, the start-up pictures
// and presenting the finished screen.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/font.h"
#include "ui/map/map_frame.h"

constexpr int32_t kTextPaletteSize = 9;
extern const uint32_t gTextPalette[kTextPaletteSize];

// Colour slot 0 of the font from palette entry n; n of 9 and above does nothing.
void SetFontColor(Font* font, int32_t n);
// Palette entry n as the current font's text colour.
void SetTextColor(int32_t n);
// The second start-up picture full screen: the start-up menu's background.
void ShowIntroPicture();
// Draws the campaign screen background of the current game and loads its
// campaign map picture beside it (114500 / 114000), not drawn.
void LoadCampaignArt();
// Draws the saved-games screen's background of the current game.
void LoadSaveMenuArt();
// The preferences screen's background of the current game at (0, 0).
void LoadPrefsArt();
// The statistics background for side (0 attacker) by the rules of gYear; the
// screen shows no map.
void DrawSideStatArt(int32_t unused, int32_t side);
// The doctrine screen's background of the current game at (0, 0).
void DrawDoctrineArt();
// Loads the full-screen map's command panel picture: its slot, 0 when missing.
int32_t LoadFsMenuArt();
// The 3D viewer's frame at (x, y) when show is above 0.
void DrawViewerFrame(int32_t show, int32_t x, int32_t y);
// On the full-screen map: opens list pane 2 at the right edge for the
// command strip; with reset the pane starts hidden.
void ActionPanelLayout(int32_t reset);
// Where ActionPanelLayout puts the strip's pane.
EngRect ActionPanelRect();
// The side tab over the map for panel sizes 0, 1 and 2.
void DrawSideTabArt(uint32_t size);
// Presents the back buffer.
void RefreshScreen();
// The command strip's last slot: "Exit Screen" (ID_ESCAPE) over its icon.
void AddStripExitButton(const char* help);
// Loads a picture under id with its hot spot at the top-left; fatal with
// the given text when it is missing. Returns its slot.
int32_t LoadScreenPicture(const char* file, int32_t id, const char* fatalText);

extern uint32_t gScreenMode; // the screen open over the map, 0 none
extern uint8_t gReplayView;  // 1 while the replay screen runs
extern uint32_t gViewNation; // 0 the British or Allied side looks, 1 the German side
extern uint32_t gViewScheme; // 1 British/Allied, 3 German; 0 and 2 while a sub-screen runs

// The viewing nation and scheme from gCurrentSide, gYear and gScreenMode.
void SetSideViewFlags();
// Frame piece n (0-7) at its place; piece 7 whenever the panel size is 3.
void DrawScreenFrame(int32_t n, const EngRect* clip);
// The pop-up frame of the About screen at (212, 204).
void LoadPopupArt();
// Height of a loaded image by id, 0 when it is not loaded.
int32_t ImageHeight(int32_t id);
// The side tab's art for sizes 0-2 at (0, 0), by game, side and zoom.
void DrawSideTabArt(uint32_t size);
// The file and image id of that art; false for a size without art.
bool SideTabArt(uint32_t size, const char** file, int32_t* id);
