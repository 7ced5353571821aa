// The opaque runs of a picture, row by row: where a keyed draw writes and a
// blend mixes. Found once for a picture drawn often, they let its draws copy
// and mix whole runs and skip the key without testing each pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image_table.h"

struct ImageSpans {
    struct Run {
        uint16_t start, end; // columns, end exclusive
        uint32_t at;         // where its pixels begin in pixels
    };
    int32_t width = 0, height = 0; // the part of the picture they cover; 0: none found
    std::vector<uint32_t> rows;    // height + 1 entries: the first run of each row
    std::vector<Run> runs;
    // The opaque pixels, run after run and row after row: a draw reads them
    // in the order it writes, not scattered over a mostly keyed picture.
    // kSpare more follow the last, so that a short run can be read sixteen at a time.
    static constexpr int32_t kSpare = 16;
    std::vector<uint16_t> pixels;
};

// The runs DrawImage writes of image, with their pixels: every pixel but the surface's colour key.
void FindDrawnSpans(const Image* image, ImageSpans* out);
// The runs DrawImageBlended mixes of image, with their pixels: every pixel but the image's key colour.
void FindBlendedSpans(const Image* image, ImageSpans* out);

// DrawImage(image, x, y, clip, 4000, target) by the drawn spans of image,
// whose pixels they keep (found since its last change); a picture whose
// spans do not fit is drawn plainly.
bool DrawImageSpans(const Image* image, const ImageSpans& spans, int32_t x, int32_t y, const EngRect* clip,
                    Surface* target);

// Asks the cache for the target rows that spans placed with the picture's
// corner at (left, top) write within d: a frame of many small pictures all
// over the screen otherwise waits for each row in turn.
void PrefetchRows(const ImageSpans& spans, int32_t left, int32_t top, const EngRect& d, const Surface* t);

// The spans were found for a picture of image's size lying within its
// surface; the span draws take any other picture the plain way.
bool SpansFit(const Image* image, const ImageSpans& spans);
