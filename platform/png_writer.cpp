#include "platform/platform.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void PutU32(uint8_t* p, uint32_t x) {
    p[0] = uint8_t(x >> 24);
    p[1] = uint8_t(x >> 16);
    p[2] = uint8_t(x >> 8);
    p[3] = uint8_t(x);
}

// A chunk's length, type and CRC around its data, already in place at p + 8.
// Returns the end of the chunk.
uint8_t* FinishChunk(uint8_t* p, const char* type, size_t length) {
    PutU32(p, uint32_t(length));
    std::memcpy(p + 4, type, 4);
    PutU32(p + 8 + length, uint32_t(crc32(0L, p + 4, uInt(length + 4))));
    return p + 12 + length;
}

// Each RGB565 pixel's three bytes, in the low three of a word.
const uint32_t* RgbOf565() {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(65536);
        for (uint32_t p = 0; p < 65536; p++) {
            const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            t[p] = ((r << 3) | (r >> 2)) | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2)) << 16;
        }
        return t;
    }();
    return table.data();
}

} // namespace

bool PlatWritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    if (!path || !pixels || width <= 0 || height <= 0 || pitch < width) return false;
    const uint32_t* rgb = RgbOf565();
    const size_t rowBytes = size_t(width) * 3 + 1, rawBytes = size_t(height) * rowBytes;
    // Every byte is written below; the one spare takes the last pixel's fourth.
    const std::unique_ptr<uint8_t[]> raw(new uint8_t[rawBytes + 1]);
    for (int32_t y = 0; y < height; y++) {
        uint8_t* out = &raw[size_t(y) * rowBytes];
        *out++ = 0; // no filter
        const uint16_t* row = pixels + size_t(y) * size_t(pitch);
        for (int32_t x = 0; x < width; x++, out += 3)
            std::memcpy(out, &rgb[row[x]], 4);
    }
    // The signature, IHDR, then IDAT deflated in place and IEND.
    uLongf zlen = compressBound(uLong(rawBytes));
    const std::unique_ptr<uint8_t[]> png(new uint8_t[8 + 25 + 12 + zlen + 12]);
    std::memcpy(png.get(), "\x89PNG\r\n\x1A\n", 8);
    uint8_t* ihdr = png.get() + 8;
    PutU32(ihdr + 8, uint32_t(width));
    PutU32(ihdr + 12, uint32_t(height));
    std::memcpy(ihdr + 16, "\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    uint8_t* idat = FinishChunk(ihdr, "IHDR", 13);
    // Level 1: a headless run writes thousands of frames, and level 6 made
    // their encoding most of its time for files half as large again.
    if (compress2(idat + 8, &zlen, raw.get(), uLong(rawBytes), 1) != Z_OK) return false;
    uint8_t* end = FinishChunk(FinishChunk(idat, "IDAT", zlen), "IEND", 0);
    const size_t size = size_t(end - png.get());

    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.get(), 1, size, f) == size;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
