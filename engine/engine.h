// The engine's public operations: every game subsystem includes this header
// and nothing below it.
#pragma once

#include "engine/display.h"
#include "engine/input_state.h"
#include "engine/surface.h"
#include "engine/settings.h"
#include "engine/engine_maths.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "engine/image_table.h"
#include "engine/image_draw.h"
#include "engine/draw_primitives.h"
#include "engine/present.h"
#include "engine/overlay_layers.h"
#include "engine/tile_list.h"
#include "engine/timer_thread.h"
#include "engine/image_load.h"
#include "engine/image_effects.h"
