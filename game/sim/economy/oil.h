// Oil and aviation fuel of the defending side: imports, refining, storage and
// the airfields' supply.
#pragma once

#include <cstdint>

void OilOperations();
// Transfers run by a place with partners of a type; each returns what moved.
int32_t PushFuel(int32_t location, int32_t amount, int32_t partnerType);
int32_t PushOil(int32_t location, int32_t amount, int32_t partnerType);
int32_t PullOil(int32_t location, int32_t amount, int32_t partnerType);
int32_t PullFuel(int32_t location, int32_t amount, int32_t partnerType);
