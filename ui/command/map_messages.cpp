#include "ui/command/map_messages.h"

// Panels arrive with the command screens; until then messages are dropped.
void ShowMessage(int32_t, const char*, ...) {}
void ShowLevelMessage(int32_t, const char*, ...) {}
void ShowMessageIfLevel(int32_t, const char*, ...) {}
void ShowMapMessage(int32_t, int32_t, const char*, ...) {}
