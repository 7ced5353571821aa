// E-mail play: the handle check behind CheckEmailUsers (game/screen_calls.h).
#pragma once

#include <cstdint>

#include "game/screen_calls.h"

// The handle check alone, without the binding screen or the message.
bool LocalUserMayPlay(int32_t side);
