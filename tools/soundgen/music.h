// Music tracks composed from a recipe: style, key, mode, tempo and length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/recipe.h"

namespace soundgen {

bool MakeMusic(const Recipe& r, std::vector<int16_t>* out, std::string* error);

} // namespace soundgen
