// The stack of traced function names, a debugging aid: only its overflow and
// underflow have an effect, and both are fatal.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

constexpr int32_t kDStackSlots = 50;

extern char gDStack[kDStackSlots][512];
extern int32_t gDStackDepth;

// Inline, so that the length of a literal name is known where it is set: the
// hot loops set names millions of times a day.
inline void StoreDStackName(int32_t slot, const char* name) {
    size_t n = name ? std::char_traits<char>::length(name) : 0;
    if (n > 511) n = 511;
    if (n) std::memcpy(gDStack[slot], name, n);
    gDStack[slot][n] = 0;
}

// The name is stored as given, message number and all. The 50th entry is fatal.
void PushDStack(const char* name);
void PopDStack();
// Overwrites the top entry; nothing on an empty stack.
inline void SetDStackTop(const char* name) {
    if (gDStackDepth > 0) StoreDStackName(gDStackDepth - 1, name);
}
