// The defender's factories and what they produce.
#pragma once

#include <cstdint>

void FactoryList();
