#include "app/trace_stack.h"

#include "engine/engine.h"

const char* gDStackCells[kDStackSlots + 1];
int32_t gDStackDepth = 0;

void PushDStack(const char* name) {
    gDStack[gDStackDepth] = name;
    ++gDStackDepth;
    if (gDStackDepth >= kDStackSlots) FatalError("overflow of dstack", nullptr);
}

void PopDStack() {
    --gDStackDepth;
    if (gDStackDepth < 0) FatalError("underflow of dstack", nullptr);
}

std::string DStackEntry(int32_t slot) {
    if (slot < 0 || slot >= kDStackSlots || gDStack[slot] == nullptr) return {};
    const std::string name = gDStack[slot];
    return name.substr(0, kDStackNameMax);
}
