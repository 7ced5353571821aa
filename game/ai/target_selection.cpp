#include "game/ai/target_selection.h"

#include "app/trace_stack.h"
#include "game/ai/mission_selection.h"
#include "game/ai/raid_build_common.h"
#include "game/data/campaign_block.h"

void AISelectTargets() {
    PushDStack("in AISelectTargets%119@");
    const AttackerUnitScope units;
    if (gYear < 43)
        AISelectTargets40();
    else
        AISelectTargets43();
    PopDStack();
}
