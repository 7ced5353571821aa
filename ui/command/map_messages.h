// Messages to the player: the message panel, map messages at a flight
// (recorded for the replay), the text page and the modal questions. Formats
// are the program's own; texts from data or players go through "%s".
#pragma once

#include <cstdint>

#include "engine/format.h"

void ShowMessageArgs(int32_t wait, const char* format, const FmtArgs& args);
void ShowLevelMessageArgs(int32_t level, const char* format, const FmtArgs& args);
void ShowMessageIfLevelArgs(int32_t level, const char* format, const FmtArgs& args);
void ShowMapMessageArgs(int32_t flight, int32_t level, const char* format, const FmtArgs& args);
void ShowTextPageArgs(const char* format, const FmtArgs& args);
bool AskYesNoArgs(const char* format, const FmtArgs& args);
int32_t AskNumberArgs(const char* format, const FmtArgs& args);

// With wait set a notice that the message level governs, shown for the
// message pause; with wait clear a status text that stays up.
template <FmtValue... A> void ShowMessage(int32_t wait, const char* format, const A&... args) {
    ShowMessageArgs(wait, format, MakeFmtArgs(args...));
}
template <FmtValue... A> void ShowLevelMessage(int32_t level, const char* format, const A&... args) {
    ShowLevelMessageArgs(level, format, MakeFmtArgs(args...));
}
// Shown when the message level reaches the given level; level 0 pauses and closes the panel.
template <FmtValue... A> void ShowMessageIfLevel(int32_t level, const char* format, const A&... args) {
    ShowMessageIfLevelArgs(level, format, MakeFmtArgs(args...));
}
template <FmtValue... A>
void ShowMapMessage(int32_t flight, int32_t level, const char* format, const A&... args) {
    ShowMapMessageArgs(flight, level, format, MakeFmtArgs(args...));
}
// A modal page of wrapped text; returns on any key or a click on its continue text.
template <FmtValue... A> void ShowTextPage(const char* format, const A&... args) {
    ShowTextPageArgs(format, MakeFmtArgs(args...));
}
template <FmtValue... A> bool AskYesNo(const char* format, const A&... args) {
    return AskYesNoArgs(format, MakeFmtArgs(args...));
}
template <FmtValue... A> int32_t AskNumber(const char* format, const A&... args) {
    return AskNumberArgs(format, MakeFmtArgs(args...));
}

// Makes the font of the message boxes, the normal 14-point one in the normal
// text colour, current for the texts that follow.
void SetMessageFont();
// The message pause of the preferences (word 2, hundredths of a second).
void PauseForMessage();
// 20 ms a character, in the 16-bit arithmetic the pauses use.
int32_t CharacterPauseMs(const char* text);
