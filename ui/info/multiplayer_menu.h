// The hot-seat and e-mail game screen.
#pragma once

#include <cstdint>

// side: whose handle a chosen row binds. From the start-up menu (fromCheck 0)
// it picks the game type and starts a two-player game, returning when that
// game ends; from the turn check (fromCheck 1) it closes once a named handle
// is bound to the side.
void MultiPlayerMenu(int32_t side, int32_t fromCheck);
// Binds a local record to the side: copies it into the game and seals it
// with this user's key.
void BindHandleToSide(int32_t side, const struct UserHandle& h);
