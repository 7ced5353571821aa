#include "engine/sound_stream.h"

// No stream player yet: nothing ever plays.
std::atomic<int32_t> gStreamActive{0};

void RefillStream() {}
void CheckStreamEnd() {}
