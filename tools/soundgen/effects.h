// Sound effects of the game, built from the recipe's kind and settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/recipe.h"

namespace soundgen {

// False (with a message) for an unknown kind.
bool MakeEffect(const Recipe& r, std::vector<int16_t>* out, std::string* error);

} // namespace soundgen
