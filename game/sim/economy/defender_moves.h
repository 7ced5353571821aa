// The defender's moves of air groups.
#pragma once

void DefenderMoveGroups();
