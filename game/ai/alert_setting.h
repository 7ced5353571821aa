// The computer defender's alert states of its groups.
#pragma once

void AISetSectorAlerts();
void AISetAlert43();
