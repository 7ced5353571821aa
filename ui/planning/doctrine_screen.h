// The fighter doctrine of a headquarters and its alert radii.
#pragma once

#include <cstdint>

void DoctrineMenu(int16_t hq);
