// Aircraft type upgrades of the groups.
#pragma once

void UpgradePlaneType();
