#include "engine/image_load.h"

#include <string>

#include "engine/bmp_decode.h"
#include "engine/files.h"
#include "engine/image_table.h"

namespace {

std::string ArtPath(const char* fileName) {
    char path[kPathLimit] = "";
    if (fileName) FindDataFile(path, sizeof path, FOLDER_ART, false, "%s", fileName);
    return path;
}

bool LoadArt(const char* fileName, Bitmap* bmp) {
    const std::string path = ArtPath(fileName);
    return !path.empty() && LoadBitmapFile(path.c_str(), bmp);
}

void SetKey(Image& img, const ColourRecord& key) {
    uint32_t value = 0;
    ColourKeyValue(&key, &value);
    img.surface->colourKey = uint16_t(value);
    img.surface->hasColourKey = 1;
    img.keyColour = key;
}

} // namespace

int32_t LoadImageFile(const char* fileName, int32_t id, int32_t key) {
    int32_t found = FindImage(id);
    if (found >= 0) return found;
    int32_t slot = AllocImageSlot();
    if (slot < 0) return -1;
    ColourRecord keyRec;
    if (key >= 0) MatchColour(uint32_t(key), &keyRec);
    const std::string path = ArtPath(fileName);
    if (path.empty()) return -1;
    Image& img = gImage[slot];
    // Decoded straight into the new surface: no copy of the whole picture. The decoder writes every
    // pixel of the layout it was given, so the surface is not zeroed first.
    bool made = LoadBitmapFileInto(path.c_str(), [&img](int32_t w, int32_t h, size_t* pitch) -> uint16_t* {
        if (!CreateBlankImageToFill(&img, w, h)) return nullptr;
        *pitch = size_t(img.surface->pitch);
        return img.surface->pixels;
    });
    if (!made) return -1;
    if (key < 0) GetSurfacePixel(img.surface, 0, 0, &keyRec);
    SetKey(img, keyRec);
    SetImageId(slot, id);
    img.hotX = img.width / 2;
    img.hotY = img.height / 2;
    return slot;
}

void ChooseCellSize(int32_t width, int32_t height, int32_t* cellWidth, int32_t* cellHeight) {
    static const int32_t kSizes[] = {100, 80, 50, 40, 25, 20, 10};
    constexpr int32_t n = int32_t(sizeof kSizes / sizeof kSizes[0]);
    int32_t i = 0;
    while (i < n && width % kSizes[i] != 0)
        i++;
    *cellWidth = i < n ? kSizes[i] : 10;
    // The height search goes on from where the width search stopped.
    int32_t j = i;
    while (j < n && (height <= 0 || height % kSizes[j] != 0))
        j++;
    *cellHeight = j < n ? kSizes[j] : 10;
}

int32_t LoadImageCells(const char* fileName, int32_t baseId, int32_t cellWidth, int32_t cellHeight,
                       int32_t key) {
    Bitmap bmp;
    if (!LoadArt(fileName, &bmp)) return 0;
    ColourRecord keyRec;
    int32_t top = 0;
    if (key >= 0) {
        MatchColour(uint32_t(key), &keyRec);
    } else {
        keyRec.pixel16 = bmp.pixels[0]; // the decoded pixels are already in the surface format
        if (key < -1) top = -1 - key;
    }

    int32_t cw = cellWidth, ch = cellHeight;
    if (cellWidth <= 0) ChooseCellSize(bmp.width, bmp.height - top, &cw, &ch);
    int32_t made = 0;
    if (ch > 0) {
        int32_t n = 0;
        for (int32_t y = top; y < bmp.height && n < IMAGE_CELLS_MAX; y += ch) {
            for (int32_t x = 0; x < bmp.width && n < IMAGE_CELLS_MAX; x += cw, n++) {
                int32_t id = baseId + n;
                if (FindImage(id) >= 0) continue;
                int32_t slot = AllocImageSlot();
                if (slot < 0) continue;
                int32_t w = x + cw <= bmp.width ? cw : bmp.width - x;
                int32_t h = y + ch <= bmp.height ? ch : bmp.height - y;
                Image& img = gImage[slot];
                // The cell lies inside the bitmap: the copy writes every pixel.
                if (!CreateBlankImageToFill(&img, w, h)) continue;
                CopyBitmapToSurface(img.surface, &bmp, x, y, w, h);
                SetKey(img, keyRec);
                SetImageId(slot, id);
                img.width = w;
                img.height = h;
                img.hotX = img.hotY = 0;
                made++;
            }
        }
    }
    FreeBitmap(&bmp);
    return made;
}
