// Oil and aviation fuel of the defending side.
#pragma once

void OilOperations();
