// The image table: pictures found by the id their screen chose.
#pragma once

#include <cstdint>

// The slot holding the picture of the id, -1 when none does.
int32_t FindImage(int32_t id);
