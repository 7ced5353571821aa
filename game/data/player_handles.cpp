/*
 * Storage for both handle tables; zeroed at start, so all records begin free.
 */
#include "game/data/player_handles.h"

UserHandle gPlayerHandles[2];
UserHandle gLocalUserHandles[kLocalUserHandles];
