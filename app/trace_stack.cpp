#include "app/trace_stack.h"

#include "engine/engine.h"

char gDStack[kDStackSlots][512];
int32_t gDStackDepth = 0;

void PushDStack(const char* name) {
    StoreDStackName(gDStackDepth, name);
    ++gDStackDepth;
    if (gDStackDepth >= kDStackSlots) FatalError("overflow of dstack", nullptr);
}

void PopDStack() {
    --gDStackDepth;
    if (gDStackDepth < 0) FatalError("underflow of dstack", nullptr);
}
