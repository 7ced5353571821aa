// The campaign's progress, score details and attrition.
#pragma once

#include <cstdint>

void CampaignInfo();
// The form of the three ground-front scenarios.
void CampaignInfoGround();

// What the screen counts on entry, by side (0 attacker, 1 defender).
struct CampaignTally {
    int32_t ready[2] = {};
    int32_t notReady[2] = {};
    int32_t lossesToday[2] = {};
    int32_t losses[2] = {};
    int32_t worstType[2] = {}; // 0 when the side lost nothing
};
// The ground form counts types 1..200 for the defender, the other form
// types below 200.
CampaignTally TallyCampaign(bool groundForm);
// The short form: a 1940/41 campaign of fewer than 29 days.
bool CampaignInfoShortForm();
// The defender's ground-form points for the attacker's campaign losses.
int32_t GroundFormAircraftPoints();
