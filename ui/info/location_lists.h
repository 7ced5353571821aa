// The lists of place types and of the places of one type, for browsing and picks.
#pragma once

#include <cstdint>

void LocationTypeList();
