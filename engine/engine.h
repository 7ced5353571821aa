// The engine's public operations: every game subsystem includes this header
// and nothing below it.
#pragma once

#include "engine/display.h"
#include "engine/input_state.h"
#include "engine/surface.h"
#include "engine/engine_maths.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "engine/data_folders.h"
#include "engine/files.h"
