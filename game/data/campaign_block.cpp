#include "game/data/campaign_block.h"

CampaignBlock gCampaignBlock;
