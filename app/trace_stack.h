// The stack of traced function names, a debugging aid: only its overflow and
// underflow have an effect, and both are fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t kDStackSlots = 50;
constexpr size_t kDStackNameMax = 511;

// Each entry points at its name, so that setting one costs no copy (the hot
// loops set names millions of times a day): a name must outlive its entry,
// as the literals that every caller passes do.
// Cell 0 stands under the stack, which is cells 1 on: on an empty stack the
// top's name lands there unread, so setting the top tests nothing (the depth
// never leaves 0..49, both ends being fatal).
extern const char* gDStackCells[kDStackSlots + 1];
inline const char** const gDStack = gDStackCells + 1;
extern int32_t gDStackDepth;

// The name is stored as given, message number and all. The 50th entry is fatal.
void PushDStack(const char* name);
void PopDStack();
// Overwrites the top entry; nothing on an empty stack.
inline void SetDStackTop(const char* name) {
    gDStackCells[gDStackDepth] = name;
}
// The name of an entry as a report shows it, cut to kDStackNameMax characters;
// "" for a slot out of the stack's range or without a name.
std::string DStackEntry(int32_t slot);
