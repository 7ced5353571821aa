#include "engine/image_load.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/bmp_decode.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/image_table.h"

namespace {

bool gArtFileFailed = false; // the last load could not read its file

// Optional art is drawn without; the player's log names each missing file once.
void NoteMissingArt(const char* fileName) {
    gArtFileFailed = true;
    NoteMissingDataFile("art", fileName);
}

[[noreturn]] void RequiredArtMissing(const char* fileName) {
    char text[kPathLimit + 160];
    std::snprintf(text, sizeof text,
                  "Error: the art file %s is missing or damaged, and the game cannot run without it. "
                  "Reinstall the game's data folder.",
                  fileName ? fileName : "");
    FatalError(text, nullptr);
}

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

std::vector<std::function<void()>> gArtJobs;
uint32_t gLastArtTicket = 0;

// A slot given its place and size now, its pixels by the job of ticket.
void HoldSlot(Image& img, int32_t width, int32_t height, uint32_t ticket) {
    ReleaseSurface(img.surface);
    img.surface = nullptr;
    img.width = width;
    img.height = height;
    img.hotX = img.hotY = 0;
    img.keyColour = ColourRecord{};
    img.artTicket = ticket;
}

// The whole picture into the image's own new surface, keyed; false leaves no surface.
bool DecodeWholeInto(Image& img, const std::string& path, int32_t key, ColourRecord keyRec) {
    // Decoded straight into the new surface: no copy of the whole picture. The decoder writes every
    // pixel of the layout it was given, so the surface is not zeroed first.
    bool made = LoadBitmapFileInto(path.c_str(), [&img](int32_t w, int32_t h, size_t* pitch) -> uint16_t* {
        if (!CreateBlankImageToFill(&img, w, h)) return nullptr;
        *pitch = size_t(img.surface->pitch);
        return img.surface->pixels;
    });
    if (!made) return false;
    if (key < 0) GetSurfacePixel(img.surface, 0, 0, &keyRec);
    SetKey(img, keyRec);
    return true;
}

// One cell's surface cut from the sheet at (x, y); the caller's hot spot is kept.
bool CutCellInto(Image& img, const Bitmap& bmp, int32_t x, int32_t y, int32_t w, int32_t h,
                 const ColourRecord& keyRec) {
    // The cell lies inside the bitmap: the copy writes every pixel.
    if (!CreateBlankImageToFill(&img, w, h)) return false;
    CopyBitmapToSurface(img.surface, &bmp, x, y, w, h);
    SetKey(img, keyRec);
    img.width = w;
    img.height = h;
    return true;
}

struct HeldCell {
    int32_t slot, x, y, w, h;
};

// The pixels of cells held while the window was inactive, from one decoding of their sheet.
void MakeHeldCells(const std::string& path, const std::vector<HeldCell>& cells, uint32_t ticket, int32_t key,
                   ColourRecord keyRec) {
    bool wanted = false;
    for (const HeldCell& c : cells)
        wanted = wanted || gImage[c.slot].artTicket == ticket;
    if (!wanted) return;
    Bitmap bmp;
    const bool read = LoadBitmapFile(path.c_str(), &bmp);
    if (read && key < 0) keyRec.pixel16 = bmp.pixels[0];
    for (const HeldCell& c : cells) {
        Image& img = gImage[c.slot];
        if (img.artTicket != ticket) continue;
        img.artTicket = 0;
        const int32_t hotX = img.hotX, hotY = img.hotY;
        if (!read || !CutCellInto(img, bmp, c.x, c.y, c.w, c.h, keyRec)) {
            FreeImageSlot(c.slot, true);
            continue;
        }
        img.hotX = hotX;
        img.hotY = hotY;
    }
    FreeBitmap(&bmp);
}

} // namespace

bool ArtWaits() {
    return gEngineUp && !gGraphicsActive;
}

uint32_t NextArtTicket() {
    return ++gLastArtTicket;
}

void QueueArtJob(std::function<void()> job) {
    gArtJobs.push_back(std::move(job));
}

void AfterPendingArt(std::function<void()> job) {
    if (gArtJobs.empty())
        job();
    else
        QueueArtJob(std::move(job));
}

void RealisePendingArt() {
    // A job may queue more (a copy after an outline): run until none is left.
    while (!gArtJobs.empty()) {
        std::vector<std::function<void()>> jobs;
        jobs.swap(gArtJobs);
        for (const std::function<void()>& job : jobs)
            job();
    }
}

int32_t LoadImageFile(const char* fileName, int32_t id, int32_t key) {
    gArtFileFailed = false;
    int32_t found = FindImage(id);
    if (found >= 0) return found;
    int32_t slot = AllocImageSlot();
    if (slot < 0) return -1;
    ColourRecord keyRec;
    if (key >= 0) MatchColour(uint32_t(key), &keyRec);
    const std::string path = ArtPath(fileName);
    if (path.empty()) {
        NoteMissingArt(fileName);
        return -1;
    }
    Image& img = gImage[slot];
    if (ArtWaits()) {
        // The layout says whether the decoding would succeed, and the size.
        BmpLayout layout;
        if (!ReadBmpFileLayout(path.c_str(), &layout)) {
            NoteMissingArt(fileName);
            return -1;
        }
        const uint32_t ticket = NextArtTicket();
        HoldSlot(img, layout.width, layout.height, ticket);
        if (key >= 0) img.keyColour = keyRec;
        QueueArtJob([slot, ticket, path, key, keyRec] {
            Image& held = gImage[slot];
            if (held.artTicket != ticket) return;
            held.artTicket = 0;
            const int32_t hotX = held.hotX, hotY = held.hotY;
            if (!DecodeWholeInto(held, path, key, keyRec)) {
                FreeImageSlot(slot, true);
                return;
            }
            held.hotX = hotX;
            held.hotY = hotY;
        });
    } else if (!DecodeWholeInto(img, path, key, keyRec)) {
        NoteMissingArt(fileName);
        return -1;
    }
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
    gArtFileFailed = false;
    const bool waits = ArtWaits();
    const std::string path = waits ? ArtPath(fileName) : std::string();
    Bitmap bmp;
    BmpLayout layout;
    if (waits ? path.empty() || !ReadBmpFileLayout(path.c_str(), &layout) : !LoadArt(fileName, &bmp)) {
        NoteMissingArt(fileName);
        return 0;
    }
    const int32_t width = waits ? layout.width : bmp.width, height = waits ? layout.height : bmp.height;
    ColourRecord keyRec;
    int32_t top = 0;
    if (key >= 0) {
        MatchColour(uint32_t(key), &keyRec);
    } else {
        // The decoded pixels are already in the surface format; held cells take it when made.
        if (!waits) keyRec.pixel16 = bmp.pixels[0];
        if (key < -1) top = -1 - key;
    }

    int32_t cw = cellWidth, ch = cellHeight;
    if (cellWidth <= 0) ChooseCellSize(width, height - top, &cw, &ch);
    const uint32_t ticket = waits ? NextArtTicket() : 0;
    std::vector<HeldCell> held;
    int32_t made = 0;
    if (ch > 0) {
        int32_t n = 0;
        for (int32_t y = top; y < height && n < IMAGE_CELLS_MAX; y += ch) {
            for (int32_t x = 0; x < width && n < IMAGE_CELLS_MAX; x += cw, n++) {
                int32_t id = baseId + n;
                if (FindImage(id) >= 0) continue;
                int32_t slot = AllocImageSlot();
                if (slot < 0) continue;
                int32_t w = x + cw <= width ? cw : width - x;
                int32_t h = y + ch <= height ? ch : height - y;
                Image& img = gImage[slot];
                if (waits) {
                    HoldSlot(img, w, h, ticket);
                    if (key >= 0) img.keyColour = keyRec;
                    held.push_back({slot, x, y, w, h});
                } else if (!CutCellInto(img, bmp, x, y, w, h, keyRec)) {
                    continue;
                }
                SetImageId(slot, id);
                img.hotX = img.hotY = 0;
                made++;
            }
        }
    }
    FreeBitmap(&bmp);
    if (!held.empty())
        QueueArtJob([path, held = std::move(held), ticket, key, keyRec] {
            MakeHeldCells(path, held, ticket, key, keyRec);
        });
    return made;
}

int32_t LoadRequiredImageFile(const char* fileName, int32_t id, int32_t key) {
    const int32_t slot = LoadImageFile(fileName, id, key);
    if (gArtFileFailed) RequiredArtMissing(fileName);
    return slot;
}

int32_t LoadRequiredImageCells(const char* fileName, int32_t baseId, int32_t cellWidth, int32_t cellHeight,
                               int32_t key) {
    const int32_t made = LoadImageCells(fileName, baseId, cellWidth, cellHeight, key);
    if (gArtFileFailed) RequiredArtMissing(fileName);
    return made;
}
