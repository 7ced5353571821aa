// Loading BMP art from the art folder into the image table: a whole file as
// one image, or a sheet cut into a grid of cells under consecutive ids.
#pragma once

#include <cstdint>
#include <functional>

struct Image;

constexpr int32_t IMAGE_CELLS_MAX = 2500;

// key >= 0: that 0x00BBGGRR colour is transparent; below 0: the top-left
// pixel's colour. Returns the slot, or -1.
int32_t LoadImageFile(const char* fileName, int32_t id, int32_t key);
// cellWidth <= 0 picks the cell size from the picture; key below -1 also
// skips the top (-1 - key) rows. Returns the number of images made.
int32_t LoadImageCells(const char* fileName, int32_t baseId, int32_t cellWidth, int32_t cellHeight,
                       int32_t key);
// The same for art the game cannot do without: a file that is missing or
// cannot be decoded ends the program with a message naming it. (A missing
// file of other art is named once on the error stream and drawn without.)
int32_t LoadRequiredImageFile(const char* fileName, int32_t id, int32_t key);
int32_t LoadRequiredImageCells(const char* fileName, int32_t baseId, int32_t cellWidth, int32_t cellHeight,
                               int32_t key);
// The cell size chosen for a sheet of width x usable height.
void ChooseCellSize(int32_t width, int32_t height, int32_t* cellWidth, int32_t* cellHeight);

// Art asked for while the window is inactive gets its slots, ids and sizes at
// once, as a load while active gives them, so every slot number the game keeps
// is the same; its pixels are made at the next activation, as nothing can be
// drawn before. An image waiting so has a non-zero artTicket and no surface.
bool ArtWaits();
// A new ticket for the job queued next; the job finds its slots by it.
uint32_t NextArtTicket();
void QueueArtJob(std::function<void()> job);
// Runs job now when no art waits, else after the waiting art is made.
void AfterPendingArt(std::function<void()> job);
// Makes the waiting art in the order it was asked for (the activation calls it).
void RealisePendingArt();
