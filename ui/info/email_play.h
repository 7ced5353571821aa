// E-mail play: the checks and hand-offs of the turn loop.
#pragma once

#include <cstdint>

// True when the local users may play the side: in e-mail play a bound side
// needs a local handle of the same key name and number whose keyed check,
// made with this user's key when the side was bound, matches the saved one.
bool CheckEmailUsers(int32_t side);
// True when an e-mail save was made and the loop is to end.
bool ForceEmailSave();
// The handle check alone, without the binding screen or the message.
bool LocalUserMayPlay(int32_t side);
