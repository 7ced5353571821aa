// Messages to the player: the message panel, map messages at a flight
// (recorded for the replay), the text page and the modal questions. Formats
// are the program's own; texts from data or players go through "%s".
#pragma once

#include <cstdint>

#include "engine/format.h"
#include "game/screen_calls.h"

bool AskYesNoArgs(const char* format, const FmtArgs& args);
// Asked whatever the pop-up warnings preference says: a question whose
// "yes" must come from the player.
bool AskYesNoAlwaysArgs(const char* format, const FmtArgs& args);
int32_t AskNumberArgs(const char* format, const FmtArgs& args);

template <FmtValue... A> bool AskYesNo(const char* format, const A&... args) {
    return AskYesNoArgs(format, MakeFmtArgs(args...));
}
template <FmtValue... A> bool AskYesNoAlways(const char* format, const A&... args) {
    return AskYesNoAlwaysArgs(format, MakeFmtArgs(args...));
}
template <FmtValue... A> int32_t AskNumber(const char* format, const A&... args) {
    return AskNumberArgs(format, MakeFmtArgs(args...));
}

// The message pause of the preferences (word 2, hundredths of a second).
void PauseForMessage();
// 20 ms a character, in the 16-bit arithmetic the pauses use.
int32_t CharacterPauseMs(const char* text);
