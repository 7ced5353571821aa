#include "ui/command/mission_list.h"

// The list comes with the mission review; until then it shows nothing.
void MissionList() {}
