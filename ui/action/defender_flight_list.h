// Every defender flight in the air on one full screen, page by page.
#pragma once

#include <cstdint>

constexpr int32_t kFlightListRowsPerPage = 69; // rows of 10 pixels from y 70 to the screen's foot

void DefenderFlightList();
