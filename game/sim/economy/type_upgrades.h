// Re-equipment of air units with the types that replace theirs.
#pragma once

void UpgradePlaneType();
