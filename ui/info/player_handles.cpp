#include "ui/info/player_handles.h"

UserHandle gPlayerHandles[2];
