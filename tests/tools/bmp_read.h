// Minimal reader of the generated 24-bit BMP files, for the art tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/file_bytes.h"

struct TestBmp {
    int w = 0, h = 0;
    std::vector<uint32_t> px; // 0xRRGGBB, top row first
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

inline uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// False unless the file is an uncompressed 24-bit BMP of a sane size.
inline bool ReadTestBmp(const std::string& path, TestBmp* out) {
    std::string bytes = ReadBytes(path);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    uint32_t off = Le32(&b[10]);
    int32_t w = int32_t(Le32(&b[18])), h = int32_t(Le32(&b[22]));
    uint16_t bpp = uint16_t(b[28] | (b[29] << 8));
    if (bpp != 24 || Le32(&b[30]) != 0 || w <= 0 || h <= 0 || w > 20000 || h > 20000) return false;
    size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    if (off + row * size_t(h) > bytes.size()) return false;
    out->w = w;
    out->h = h;
    out->px.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* r = &b[off + row * size_t(h - 1 - y)];
        for (int x = 0; x < w; ++x)
            out->px[size_t(y) * w + x] = uint32_t(r[x * 3 + 2]) << 16 | r[x * 3 + 1] << 8 | r[x * 3];
    }
    return true;
}

inline std::string ArtPath(const std::string& name) {
    return std::string(KSV_RUNTIME_DIR) + "/dat/art/" + name;
}
