#include "platform/platform.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    PutU32(out, uint32_t(crc));
}

}  // namespace

bool PlatWritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    if (!path || !pixels || width <= 0 || height <= 0 || pitch < width) return false;
    const size_t rowBytes = size_t(width) * 3 + 1;
    std::vector<uint8_t> raw(size_t(height) * rowBytes);
    for (int32_t y = 0; y < height; y++) {
        uint8_t* out = &raw[size_t(y) * rowBytes];
        *out++ = 0; // no filter
        const uint16_t* row = pixels + size_t(y) * size_t(pitch);
        for (int32_t x = 0; x < width; x++) {
            const uint16_t p = row[x];
            const uint8_t r = uint8_t((p >> 11) & 31), g = uint8_t((p >> 5) & 63), b = uint8_t(p & 31);
            *out++ = uint8_t((r << 3) | (r >> 2));
            *out++ = uint8_t((g << 2) | (g >> 4));
            *out++ = uint8_t((b << 3) | (b >> 2));
        }
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    // Level 1: a headless run writes thousands of frames, and level 6 made
    // their encoding most of its time for files half as large again.
    if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 1) != Z_OK) return false;
    z.resize(zlen);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, uint32_t(width));
    PutU32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});

    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
