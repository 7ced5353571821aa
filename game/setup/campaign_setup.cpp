#include "game/setup/campaign_setup.h"

int32_t gStartAttackerPoints;
