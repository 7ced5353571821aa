// Our reader of BMP picture files: the uncompressed forms (1, 4 and 8 bits
// with a palette, 16, 24 and 32 bits, plain or with bit-field masks), stored
// bottom-up or top-down. Anything else, or a file whose parts do not fit in
// it, is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/image_table.h"

constexpr int32_t BMP_MAX_SIDE = 16384;
constexpr int64_t BMP_MAX_PIXELS = int64_t(64) << 20;

// Fills bitmap (pixels from new[], released by FreeBitmap) on success.
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* bitmap);
// Reads and decodes a file given by its engine path.
bool LoadBitmapFile(const char* path, Bitmap* bitmap);
void FreeBitmap(Bitmap* bitmap);
