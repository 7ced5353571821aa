#include "platform/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace {

// Sixteen rows deflate alone nearly as small as the whole image.
constexpr int32_t kStripRows = 16;

void PutU32(uint8_t* p, uint32_t x) {
    p[0] = uint8_t(x >> 24);
    p[1] = uint8_t(x >> 16);
    p[2] = uint8_t(x >> 8);
    p[3] = uint8_t(x);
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

struct PngFrameWriter::Strip {
    std::vector<uint16_t> pixels;  // as given, for the next frame to compare
    std::vector<uint8_t> deflated; // raw deflate ending on a byte boundary; the last strip ends the stream
    uint32_t adler = 1;
    size_t rawBytes = 0;
};

PngFrameWriter::PngFrameWriter() = default;
PngFrameWriter::~PngFrameWriter() = default;

bool PngFrameWriter::Write(const char* path, const uint16_t* pixels, int32_t width, int32_t height,
                           int32_t pitch) {
    if (!path || !pixels || width <= 0 || height <= 0 || pitch < width) return false;
    if (width != width_ || height != height_) {
        strips_.clear();
        width_ = width;
        height_ = height;
    }
    const int32_t count = (height + kStripRows - 1) / kStripRows;
    strips_.resize(size_t(count));
    const uint32_t* rgb = RgbOf565();
    const size_t rowBytes = size_t(width) * 3 + 1, rowPixels = size_t(width);
    // Every byte is written before it is read; the one spare takes the last pixel's fourth.
    const std::unique_ptr<uint8_t[]> raw(new uint8_t[size_t(kStripRows) * rowBytes + 1]);
    z_stream z{};
    // Level 1: a headless run writes thousands of frames, and level 6 made
    // their encoding most of its time for files half as large again.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    bool ok = true;
    uLong adler = adler32(0L, nullptr, 0);
    size_t zlibBytes = 2 + 4; // header and check
    for (int32_t k = 0; k < count && ok; k++) {
        Strip& s = strips_[size_t(k)];
        const int32_t top = k * kStripRows, rows = std::min(kStripRows, height - top);
        const uint16_t* src = pixels + size_t(top) * size_t(pitch);
        bool same = !s.deflated.empty();
        for (int32_t y = 0; y < rows && same; y++)
            same = std::memcmp(&s.pixels[size_t(y) * rowPixels], src + size_t(y) * size_t(pitch),
                               rowPixels * 2) == 0;
        if (!same) {
            s.pixels.resize(size_t(rows) * rowPixels);
            for (int32_t y = 0; y < rows; y++) {
                const uint16_t* row = src + size_t(y) * size_t(pitch);
                std::memcpy(&s.pixels[size_t(y) * rowPixels], row, rowPixels * 2);
                uint8_t* out = &raw[size_t(y) * rowBytes];
                *out++ = 0; // no filter
                for (int32_t x = 0; x < width; x++, out += 3)
                    std::memcpy(out, &rgb[row[x]], 4);
            }
            // Reset, so that the strip's bytes depend on its rows alone.
            const bool last = k == count - 1;
            s.rawBytes = size_t(rows) * rowBytes;
            deflateReset(&z);
            s.deflated.resize(deflateBound(&z, uLong(s.rawBytes)) + 16); // and the flush's empty block
            z.next_in = raw.get();
            z.avail_in = uInt(s.rawBytes);
            z.next_out = s.deflated.data();
            z.avail_out = uInt(s.deflated.size());
            const int rc = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
            ok = (last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_out > 0) && z.avail_in == 0;
            s.deflated.resize(s.deflated.size() - z.avail_out);
            s.adler = uint32_t(adler32(1L, raw.get(), uInt(s.rawBytes)));
        }
        adler = adler32_combine(adler, s.adler, z_off_t(s.rawBytes));
        zlibBytes += s.deflated.size();
    }
    deflateEnd(&z);
    if (!ok) {
        strips_.clear();
        return false;
    }

    // The signature, IHDR, IDAT (a zlib header, the strips, the check) and IEND.
    const size_t size = 8 + 25 + 12 + zlibBytes + 12;
    const std::unique_ptr<uint8_t[]> png(new uint8_t[size]);
    uint8_t* p = png.get();
    std::memcpy(p, "\x89PNG\r\n\x1A\n", 8);
    PutU32(p + 8, 13);
    std::memcpy(p + 12, "IHDR", 4);
    PutU32(p + 16, uint32_t(width));
    PutU32(p + 20, uint32_t(height));
    std::memcpy(p + 24, "\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    PutU32(p + 29, uint32_t(crc32(0L, p + 12, 17)));
    uint8_t* idat = p + 33;
    PutU32(idat, uint32_t(zlibBytes));
    std::memcpy(idat + 4, "IDAT\x78\x01", 6); // deflate, 32K window, fastest
    uint8_t* at = idat + 10;
    for (const Strip& s : strips_) {
        std::memcpy(at, s.deflated.data(), s.deflated.size());
        at += s.deflated.size();
    }
    PutU32(at, uint32_t(adler));
    at += 4;
    PutU32(at, uint32_t(crc32(0L, idat + 4, uInt(at - idat - 4))));
    at += 4;
    std::memcpy(at, "\0\0\0\0IEND\xAE\x42\x60\x82", 12);

    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool written = std::fwrite(png.get(), 1, size, f) == size;
    written = (std::fclose(f) == 0) && written;
    if (!written || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool PlatWritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    return PngFrameWriter().Write(path, pixels, width, height, pitch);
}
