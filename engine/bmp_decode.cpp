#include "engine/bmp_decode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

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

bool InitField(BmpLayout::Field* f, uint32_t m) {
    f->mask = m;
    if (!m) return false;
    f->shift = 0;
    while (!((m >> f->shift) & 1))
        f->shift++;
    f->max = m >> f->shift;
    return (f->max & (f->max + 1)) == 0; // contiguous
}

uint32_t Get(const BmpLayout::Field& f, uint32_t v) {
    return f.mask ? ((v & f.mask) >> f.shift) * 255 / f.max : 0;
}

void DecodePaletteRow(const BmpLayout& l, const uint8_t* src, uint16_t* dst) {
    const uint32_t bits = l.bits, mask = (1u << bits) - 1;
    for (int32_t x = 0; x < l.width; x++) {
        uint32_t bitPos = uint32_t(x) * bits;
        uint32_t idx = (src[bitPos / 8] >> (8 - bits - bitPos % 8)) & mask;
        dst[x] = idx < l.paletteCount ? l.palette[idx] : 0;
    }
}

// Eight pixels at a time: each 3-byte pixel widened to a word of its own
// (blue, green, red, red again) and packed as RgbTo565 packs a colour.
[[gnu::target_clones("avx2", "default")]] void DecodeRow24(const uint8_t* src, uint16_t* dst, int32_t width) {
    using Bytes = uint8_t __attribute__((vector_size(32)));
    using Words = uint32_t __attribute__((vector_size(32)));
    using Pixels = uint16_t __attribute__((vector_size(16)));
    int32_t x = 0;
    // 32 bytes are read for 24: while three more pixels follow, all of the row's.
    for (; x + 11 <= width; x += 8, src += 24) {
        Bytes b;
        __builtin_memcpy(&b, src, sizeof b);
        const Words w =
            Words(__builtin_shufflevector(b, b, 0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 11, 11, 12, 13, 14,
                                          14, 15, 16, 17, 17, 18, 19, 20, 20, 21, 22, 23, 23));
        const Pixels p =
            __builtin_convertvector((w >> 8 & 0xF800) | (w >> 5 & 0x07E0) | (w >> 3 & 0x001F), Pixels);
        __builtin_memcpy(dst + x, &p, sizeof p);
    }
    for (; x < width; x++, src += 3)
        dst[x] = uint16_t((uint32_t(src[2]) << 8 & 0xF800) | (uint32_t(src[1]) << 3 & 0x07E0) | src[0] >> 3);
}

void DecodeFieldRow(const BmpLayout& l, const uint8_t* src, uint16_t* dst) {
    for (int32_t x = 0; x < l.width; x++) {
        uint32_t v = l.bits == 16 ? U16(src + x * 2) : U32(src + x * 4);
        dst[x] = To565(Get(l.red, v), Get(l.green, v), Get(l.blue, v));
    }
}

} // namespace

bool ReadBmpLayout(const uint8_t* data, size_t size, BmpLayout* out) {
    if (!data || !out || size < 14 + 12) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    BmpLayout l;
    l.offBits = U32(data + 10);
    uint32_t hdr = U32(data + 14);
    if (hdr < 12 || size < 14 + size_t(hdr)) return false;
    int64_t width, height;
    uint32_t compression = 0, clrUsed = 0;
    size_t paletteEntry = 4;
    if (hdr == 12) {
        width = U16(data + 18);
        height = int16_t(U16(data + 20));
        if (U16(data + 22) != 1) return false;
        l.bits = U16(data + 24);
        paletteEntry = 3;
    } else {
        if (hdr < 40) return false;
        width = int32_t(U32(data + 18));
        height = int32_t(U32(data + 22));
        if (U16(data + 26) != 1) return false;
        l.bits = U16(data + 28);
        compression = U32(data + 30);
        clrUsed = U32(data + 46);
    }
    l.topDown = height < 0;
    if (l.topDown) height = -height;
    if (width <= 0 || height <= 0 || width > BMP_MAX_SIDE || height > BMP_MAX_SIDE) return false;
    if (width * height > BMP_MAX_PIXELS) return false;

    const uint32_t bits = l.bits;
    if (compression == 3) {
        if (bits != 16 && bits != 32) return false;
        // The masks follow a 40-byte header, or lie inside a larger one.
        size_t at = 14 + 40;
        if (size < at + 12) return false;
        if (!InitField(&l.red, U32(data + at)) || !InitField(&l.green, U32(data + at + 4)) ||
            !InitField(&l.blue, U32(data + at + 8)))
            return false;
    } else if (compression != 0) {
        return false; // run-length and embedded forms are not read
    } else if (bits == 16) {
        InitField(&l.red, 0x7C00);
        InitField(&l.green, 0x03E0);
        InitField(&l.blue, 0x001F);
    } else if (bits == 32) {
        InitField(&l.red, 0x00FF0000);
        InitField(&l.green, 0x0000FF00);
        InitField(&l.blue, 0x000000FF);
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

    if (bits <= 8) {
        uint32_t most = 1u << bits;
        l.paletteCount = clrUsed && clrUsed < most ? clrUsed : most;
        size_t at = 14 + size_t(hdr) + (compression == 3 ? 12 : 0);
        // A short palette is read as far as the file holds it.
        for (uint32_t i = 0; i < l.paletteCount; i++) {
            size_t p = at + i * paletteEntry;
            if (p + 3 > size || p + 3 > l.offBits) {
                l.paletteCount = i;
                break;
            }
            l.palette[i] = To565(data[p + 2], data[p + 1], data[p]);
        }
    }

    l.rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (l.offBits > size || l.rowBytes * uint64_t(height) > size - l.offBits) return false;
    l.width = int32_t(width);
    l.height = int32_t(height);
    *out = l;
    return true;
}

void DecodeBmpPixels(const BmpLayout& l, const uint8_t* data, uint16_t* pixels, size_t pitch) {
    for (int32_t row = 0; row < l.height; row++) {
        const uint8_t* src = data + l.offBits + l.rowBytes * uint64_t(row);
        const int32_t y = l.topDown ? row : l.height - 1 - row;
        uint16_t* dst = pixels + size_t(y) * pitch;
        if (l.bits == 24)
            DecodeRow24(src, dst, l.width);
        else if (l.bits <= 8)
            DecodePaletteRow(l, src, dst);
        else
            DecodeFieldRow(l, src, dst);
    }
}

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out) {
    BmpLayout l;
    if (!out || !ReadBmpLayout(data, size, &l)) return false;
    uint16_t* px = new (std::nothrow) uint16_t[size_t(l.width) * size_t(l.height)];
    if (!px) return false;
    DecodeBmpPixels(l, data, px, size_t(l.width));
    out->width = l.width;
    out->height = l.height;
    out->pixels = px;
    return true;
}

bool LoadBitmapFileInto(const char* path, const std::function<uint16_t*(int32_t, int32_t, size_t*)>& target) {
    if (!path || !target) return false;
    int32_t n = 0;
    void* data = ReadWholeFileSized(path, true, &n);
    if (!data) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    BmpLayout l;
    bool ok = ReadBmpLayout(bytes, size_t(n), &l);
    size_t pitch = 0;
    uint16_t* pixels = ok ? target(l.width, l.height, &pitch) : nullptr;
    if (pixels) DecodeBmpPixels(l, bytes, pixels, pitch);
    std::free(data);
    return pixels != nullptr;
}

bool ReadBmpFileLayout(const char* path, BmpLayout* layout) {
    // The layout reads no byte at or past the end of the header, the bit-field
    // masks and the palette, so those alone give the answer the whole file gives.
    std::vector<uint8_t> head(4096);
    int32_t size = 0;
    int32_t got = ReadFilePrefix(path, head.data(), head.size(), &size);
    if (got < 18) return false;
    const size_t need = std::max<size_t>({14 + size_t(U32(head.data() + 14)), 66, U32(head.data() + 10)});
    if (need > size_t(got) && got < size) {
        head.resize(std::min(need, size_t(size)));
        got = ReadFilePrefix(path, head.data(), head.size(), &size);
        if (got < int32_t(head.size())) return false;
    }
    return ReadBmpLayout(head.data(), size_t(size), layout);
}

bool LoadBitmapFile(const char* path, Bitmap* bitmap) {
    if (!bitmap) return false;
    return LoadBitmapFileInto(path, [bitmap](int32_t w, int32_t h, size_t* pitch) {
        uint16_t* px = new (std::nothrow) uint16_t[size_t(w) * size_t(h)];
        if (!px) return px;
        *pitch = size_t(w);
        bitmap->width = w;
        bitmap->height = h;
        bitmap->pixels = px;
        return px;
    });
}

void FreeBitmap(Bitmap* bitmap) {
    if (!bitmap) return;
    delete[] bitmap->pixels;
    *bitmap = Bitmap{};
}
