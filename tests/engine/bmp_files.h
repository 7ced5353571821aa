// BMP files built in memory and a test data folder to write them into.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "engine/files.h"

namespace bmptest {

using namespace drawtest;

inline void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    Put16(v, at, x & 0xFFFF);
    Put16(v, at + 2, x >> 16);
}

// A BMP file. pixel(x, y) gives 0x00RRGGBB (24 bits) or a palette index (8 bits).
inline std::vector<uint8_t> MakeBmp(int32_t w, int32_t h, int32_t bits, bool topDown,
                             uint32_t (*pixel)(int32_t, int32_t), const std::vector<uint32_t>& palette = {}) {
    size_t rowBytes = ((size_t(w) * bits + 31) / 32) * 4;
    size_t off = 14 + 40 + palette.size() * 4;
    std::vector<uint8_t> v(off + rowBytes * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, uint32_t(v.size()));
    Put32(v, 10, uint32_t(off));
    Put32(v, 14, 40);
    Put32(v, 18, uint32_t(w));
    Put32(v, 22, uint32_t(topDown ? -h : h));
    Put16(v, 26, 1);
    Put16(v, 28, uint32_t(bits));
    Put32(v, 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); i++)
        Put32(v, 54 + i * 4, palette[i]);
    for (int32_t y = 0; y < h; y++) {
        size_t row = off + rowBytes * size_t(topDown ? y : h - 1 - y);
        for (int32_t x = 0; x < w; x++) {
            uint32_t p = pixel(x, y);
            if (bits == 24) {
                v[row + x * 3] = uint8_t(p);
                v[row + x * 3 + 1] = uint8_t(p >> 8);
                v[row + x * 3 + 2] = uint8_t(p >> 16);
            } else if (bits == 8) {
                v[row + x] = uint8_t(p);
            } else if (bits == 4) {
                v[row + x / 2] |= uint8_t((p & 15) << (x % 2 ? 0 : 4));
            }
        }
    }
    return v;
}

inline uint32_t Quadrants(int32_t x, int32_t y) { // red, green / blue, magenta
    static const uint32_t c[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF};
    return c[(y >= 2) * 2 + (x >= 2)];
}
inline uint32_t Index(int32_t x, int32_t y) {
    return uint32_t((x + y) % 3);
}

class ArtFolderTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        base_ = std::string(KSV_BINARY_DIR) + "/art_folder_test_" + std::to_string(getpid());
        std::filesystem::create_directories(base_ + "/dat/art");
        SetDataFolders(base_.c_str(), nullptr);
    }
    void TearDown() override {
        std::filesystem::remove_all(base_);
        DrawTest::TearDown();
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(base_ + "/dat/art/" + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A plain 24-bit sheet of w x h.
    void WriteSheet(const char* name, int32_t w, int32_t h) {
        Write(name, MakeBmp(w, h, 24, false, [](int32_t, int32_t) { return 0x808080u; }));
    }
    std::string base_;
};

} // namespace bmptest
