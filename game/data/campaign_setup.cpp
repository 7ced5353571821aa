#include "game/data/campaign_setup.h"

int32_t gStartAttackerPoints;
