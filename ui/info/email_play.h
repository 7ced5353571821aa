// E-mail play: the checks and hand-offs of the turn loop.
#pragma once

#include <cstdint>

// True when the local users may play the side.
bool CheckEmailUsers(int32_t side);
// True when an e-mail save was made and the loop is to end.
bool ForceEmailSave();
