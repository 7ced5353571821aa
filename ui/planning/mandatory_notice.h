// The notice of the targets the invasion fronts impose on the attacking commands.
#pragma once

#include <cstdint>

constexpr int32_t kMandatoryTextSize = 512;

// The page for the player when a command is bound; nothing otherwise.
void ShowMandatoryTargets();
// The page's text into text (kMandatoryTextSize); false when no command is bound.
bool FormatMandatoryTargets(char* text);
