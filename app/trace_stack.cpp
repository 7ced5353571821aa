#include "app/trace_stack.h"

#include <cstring>

#include "engine/engine.h"

char gDStack[kDStackSlots][512];
int32_t gDStackDepth = 0;

namespace {
void StoreName(char* slot, const char* name) {
    size_t n = name ? strnlen(name, 511) : 0;
    if (n) std::memcpy(slot, name, n);
    slot[n] = 0;
}
} // namespace

void PushDStack(const char* name) {
    StoreName(gDStack[gDStackDepth], name);
    ++gDStackDepth;
    if (gDStackDepth >= kDStackSlots) FatalError("overflow of dstack", nullptr);
}

void PopDStack() {
    --gDStackDepth;
    if (gDStackDepth < 0) FatalError("underflow of dstack", nullptr);
}

void SetDStackTop(const char* name) {
    if (gDStackDepth > 0) StoreName(gDStack[gDStackDepth - 1], name);
}
