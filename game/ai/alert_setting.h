// The computer defender's alert states of its groups for the next day: one
// group per sector on 5-minute alert, everyone else at one hour.
#pragma once

void AISetSectorAlerts();
void AISetAlert43();
