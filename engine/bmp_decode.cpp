#include "engine/bmp_decode.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/files.h"
#include "engine/surface.h"

namespace {

uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

uint16_t To565(uint32_t r, uint32_t g, uint32_t b) {
    return RgbTo565(r << 16 | g << 8 | b);
}

// One channel of a bit-field pixel, widened to 8 bits.
struct Field {
    uint32_t mask = 0;
    int32_t shift = 0;
    uint32_t max = 0;
    bool Init(uint32_t m) {
        mask = m;
        if (!m) return false;
        shift = 0;
        while (!((m >> shift) & 1))
            shift++;
        max = m >> shift;
        return (max & (max + 1)) == 0; // contiguous
    }
    uint32_t Get(uint32_t v) const { return mask ? ((v & mask) >> shift) * 255 / max : 0; }
};

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out) {
    if (!data || !out || size < 14 + 12) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    uint32_t offBits = U32(data + 10);
    uint32_t hdr = U32(data + 14);
    if (hdr < 12 || size < 14 + size_t(hdr)) return false;
    int64_t width, height;
    uint32_t bits, compression = 0, clrUsed = 0;
    size_t paletteEntry = 4;
    if (hdr == 12) {
        width = U16(data + 18);
        height = int16_t(U16(data + 20));
        if (U16(data + 22) != 1) return false;
        bits = U16(data + 24);
        paletteEntry = 3;
    } else {
        if (hdr < 40) return false;
        width = int32_t(U32(data + 18));
        height = int32_t(U32(data + 22));
        if (U16(data + 26) != 1) return false;
        bits = U16(data + 28);
        compression = U32(data + 30);
        clrUsed = U32(data + 46);
    }
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > BMP_MAX_SIDE || height > BMP_MAX_SIDE) return false;
    if (width * height > BMP_MAX_PIXELS) return false;

    Field rf, gf, bf;
    if (compression == 3) {
        if (bits != 16 && bits != 32) return false;
        // The masks follow a 40-byte header, or lie inside a larger one.
        size_t at = 14 + 40;
        if (size < at + 12) return false;
        if (!rf.Init(U32(data + at)) || !gf.Init(U32(data + at + 4)) || !bf.Init(U32(data + at + 8)))
            return false;
    } else if (compression != 0) {
        return false; // run-length and embedded forms are not read
    } else if (bits == 16) {
        rf.Init(0x7C00);
        gf.Init(0x03E0);
        bf.Init(0x001F);
    } else if (bits == 32) {
        rf.Init(0x00FF0000);
        gf.Init(0x0000FF00);
        bf.Init(0x000000FF);
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

    uint16_t palette[256] = {};
    uint32_t paletteCount = 0;
    if (bits <= 8) {
        uint32_t most = 1u << bits;
        paletteCount = clrUsed && clrUsed < most ? clrUsed : most;
        size_t at = 14 + size_t(hdr) + (compression == 3 ? 12 : 0);
        // A short palette is read as far as the file holds it.
        for (uint32_t i = 0; i < paletteCount; i++) {
            size_t p = at + i * paletteEntry;
            if (p + 3 > size || p + 3 > offBits) {
                paletteCount = i;
                break;
            }
            palette[i] = To565(data[p + 2], data[p + 1], data[p]);
        }
    }

    uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (offBits > size || rowBytes * uint64_t(height) > size - offBits) return false;

    uint16_t* px = new (std::nothrow) uint16_t[size_t(width * height)];
    if (!px) return false;
    for (int64_t row = 0; row < height; row++) {
        const uint8_t* src = data + offBits + rowBytes * uint64_t(row);
        int64_t y = topDown ? row : height - 1 - row;
        uint16_t* dst = px + y * width;
        for (int64_t x = 0; x < width; x++) {
            uint16_t p = 0;
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                uint32_t bitPos = uint32_t(x) * bits;
                uint32_t idx = (src[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                p = idx < paletteCount ? palette[idx] : 0;
                break;
            }
            case 16: {
                uint32_t v = U16(src + x * 2);
                p = To565(rf.Get(v), gf.Get(v), bf.Get(v));
                break;
            }
            case 24:
                p = To565(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
                break;
            case 32: {
                uint32_t v = U32(src + x * 4);
                p = To565(rf.Get(v), gf.Get(v), bf.Get(v));
                break;
            }
            }
            dst[x] = p;
        }
    }
    out->width = int32_t(width);
    out->height = int32_t(height);
    out->pixels = px;
    return true;
}

bool LoadBitmapFile(const char* path, Bitmap* bitmap) {
    if (!path || !bitmap) return false;
    int32_t n = 0;
    void* data = ReadWholeFileSized(path, true, &n);
    if (!data) return false;
    bool ok = DecodeBmp(static_cast<const uint8_t*>(data), size_t(n), bitmap);
    std::free(data);
    return ok;
}

void FreeBitmap(Bitmap* bitmap) {
    if (!bitmap) return;
    delete[] bitmap->pixels;
    *bitmap = Bitmap{};
}
