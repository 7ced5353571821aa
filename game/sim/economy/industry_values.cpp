#include "game/sim/economy/industry_values.h"

#include "game/data/campaign_block.h"

void InitTargetValueTotals() {
    for (int32_t t = 0; t < 31; ++t) {
        gTargetTypeValue[t] = t == 14 ? 600 : (t >= 27 ? 100 : 200);
        gTargetTypeValueReported[t] = 0;
    }
}

// The recomputation arrives with the industry rules.
void RecalcTargetValues() {}
