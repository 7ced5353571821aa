// The stack of traced function names, a debugging aid: only its overflow and
// underflow have an effect, and both are fatal.
#pragma once

#include <cstdint>

constexpr int32_t kDStackSlots = 50;

extern char gDStack[kDStackSlots][512];
extern int32_t gDStackDepth;

// The name is stored as given, message number and all. The 50th entry is fatal.
void PushDStack(const char* name);
void PopDStack();
// Overwrites the top entry; nothing on an empty stack.
void SetDStackTop(const char* name);
