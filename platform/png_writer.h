// PNG files of RGB565 frames, 8-bit RGB rows without filters in one IDAT.
// The image data is deflated in strips of rows, each on its own, so that a
// writer given one frame after another deflates again only the strips that
// changed: a headless run writes thousands of frames that differ in a
// clock's digits. A file's bytes depend on its pixels alone.
#pragma once

#include <cstdint>
#include <vector>

class PngFrameWriter {
  public:
    PngFrameWriter();
    ~PngFrameWriter();
    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;
    // False when the file could not be written.
    bool Write(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch);

  private:
    struct Strip;
    std::vector<Strip> strips_;
    int32_t width_ = 0, height_ = 0;
};
