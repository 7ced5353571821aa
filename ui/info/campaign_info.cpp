#include "ui/info/campaign_info.h"

// The screen comes with the campaign information screen; until then it shows nothing.
void CampaignInfo() {}
