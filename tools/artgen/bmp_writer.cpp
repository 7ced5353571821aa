#include "tools/artgen/bmp_writer.h"

#include "tools/common/file_write.h"

namespace {
bool NearKey(uint32_t p) {
    uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return r >= 0xF8 && g < 4 && b >= 0xF8;
}
} // namespace

void KeepKeyExact(Canvas& c) {
    for (uint32_t& p : c.px)
        if (p != kKey && NearKey(p)) p = (p & 0xFF00FF) | 0x000800;
}

bool WriteBmp(const std::string& path, const Canvas& canvas) {
    Canvas c = canvas;
    KeepKeyExact(c);
    uint32_t rowBytes = (uint32_t(c.w) * 3 + 3) & ~3u;
    uint32_t dataSize = rowBytes * uint32_t(c.h);
    std::string b;
    b.reserve(54 + dataSize);
    b.push_back('B');
    b.push_back('M');
    PutLe32(b, 54 + dataSize);
    PutLe32(b, 0);
    PutLe32(b, 54);
    PutLe32(b, 40);
    PutLe32(b, uint32_t(c.w));
    PutLe32(b, uint32_t(c.h)); // positive height: bottom-up rows
    PutLe16(b, 1);
    PutLe16(b, 24);
    PutLe32(b, 0); // BI_RGB
    PutLe32(b, dataSize);
    PutLe32(b, 2835);
    PutLe32(b, 2835);
    PutLe32(b, 0);
    PutLe32(b, 0);
    for (int y = c.h - 1; y >= 0; --y) {
        for (int x = 0; x < c.w; ++x) {
            uint32_t p = c.Get(x, y);
            b.push_back(char(p & 255));
            b.push_back(char((p >> 8) & 255));
            b.push_back(char((p >> 16) & 255));
        }
        for (uint32_t k = uint32_t(c.w) * 3; k < rowBytes; ++k)
            b.push_back(0);
    }
    return WriteFileReplacing(path, b);
}
