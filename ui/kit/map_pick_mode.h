// The map pick layout of the map screens, and the location masks that narrow
// the map to the places a screen is about.
#pragma once

#include <cstdint>

extern uint8_t gRaidTargetView;  // the map shows only the raids' targets
extern uint8_t gPickPanelShown;  // the command strip shows in the pick layout
extern uint32_t gPickModeResume; // 3: enter the pick mode again when a sub-screen closes
extern int32_t gPickPanelHeight; // height of the pick layout's side art
extern int32_t gOverviewMapTop;  // top edge of the overview map on the screen

constexpr int16_t kMaskedSide = 100;

void EnterMapPick();
void LeaveMapPick();
void ToggleRaidTargetView();
void ClearLocationHighlights();
void ShowOnlyAirfields();
void MaskForDefenderRaidList();
void MaskForBriefingRaidReports();
void HighlightTargetsOfType(int16_t type);
// Takes a place off the map for both sides.
void MaskLocation(int32_t location);
