// The notice of the targets the invasion fronts impose on the attacking commands.
#pragma once

#include <cstdint>

void ShowMandatoryTargets();
