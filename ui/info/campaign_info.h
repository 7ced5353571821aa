// The campaign's progress, score details and attrition.
#pragma once

#include <cstdint>

void CampaignInfo();
