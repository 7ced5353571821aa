#include "game/ai/alert_setting.h"

// The alert rules arrive with the computer player.
void AISetSectorAlerts() {}
void AISetAlert43() {}
