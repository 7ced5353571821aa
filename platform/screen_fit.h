// Where the logical picture goes in a window or screen of another size.
#pragma once

#include <cstdint>

struct PlatFit {
    int32_t x = 0, y = 0, w = 0, h = 0; // the picture's rectangle in the output
    bool wholeNumber = false;           // a whole multiple of the picture: sharp pixels
};

// The largest rectangle of the picture's aspect that fits the output, centred.
// A whole-number multiple of the picture is taken instead when one comes
// within a twentieth of that size (sharp pixels); otherwise the picture is
// scaled smoothly, up or down. An empty output or picture gives an empty fit.
PlatFit FitPicture(int32_t pictureW, int32_t pictureH, int32_t outputW, int32_t outputH);

// The picture pixel under an output point; points in the borders go to the
// nearest edge pixel.
void OutputToPicture(const PlatFit& fit, int32_t pictureW, int32_t pictureH, int32_t outX, int32_t outY,
                     int32_t* pictureX, int32_t* pictureY);
