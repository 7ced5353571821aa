// Our reader of BMP picture files: the uncompressed forms (1, 4 and 8 bits
// with a palette, 16, 24 and 32 bits, plain or with bit-field masks), stored
// bottom-up or top-down. Anything else, or a file whose parts do not fit in
// it, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/image_table.h"

constexpr int32_t BMP_MAX_SIDE = 16384;
constexpr int64_t BMP_MAX_PIXELS = int64_t(64) << 20;

// A checked file header: where the rows lie and how their pixels read.
struct BmpLayout {
    struct Field { // one channel of a bit-field pixel
        uint32_t mask = 0;
        int32_t shift = 0;
        uint32_t max = 0;
    };
    int32_t width = 0, height = 0;
    uint32_t bits = 0;
    bool topDown = false;
    uint32_t offBits = 0;
    uint64_t rowBytes = 0;
    Field red, green, blue;
    uint16_t palette[256] = {};
    uint32_t paletteCount = 0;
};
// False for a file of a form not read or whose parts do not fit in size.
bool ReadBmpLayout(const uint8_t* data, size_t size, BmpLayout* layout);
// The picture's rows, top first, pitch pixels apart.
void DecodeBmpPixels(const BmpLayout& layout, const uint8_t* data, uint16_t* pixels, size_t pitch);

// The layout of a file given by its engine path, read from its first bytes
// alone: true exactly when decoding the whole file would succeed.
bool ReadBmpFileLayout(const char* path, BmpLayout* layout);

// Fills bitmap (pixels from new[], released by FreeBitmap) on success.
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* bitmap);
// Reads and decodes a file given by its engine path.
bool LoadBitmapFile(const char* path, Bitmap* bitmap);
// Reads a file and decodes it where target says for the picture's size
// (its pixels and their pitch); a target of nullptr gives the load up.
bool LoadBitmapFileInto(const char* path, const std::function<uint16_t*(int32_t, int32_t, size_t*)>& target);
void FreeBitmap(Bitmap* bitmap);
