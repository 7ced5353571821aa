// The engine's public operations: every game subsystem includes this header
// and nothing below it.
#pragma once

#include "engine/display.h"
#include "engine/sound.h"
#include "engine/timer_thread.h"
#include "engine/video.h"
#include "engine/wave_file.h"
#include "engine/input_state.h"
#include "engine/surface.h"
#include "engine/engine_maths.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/heap.h"
#include "engine/random.h"
