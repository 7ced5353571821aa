/*
 * Fits a picture into an output in 64-bit integer arithmetic, then inverts that rectangle to turn
 * output points into picture pixels, so both steps need the same picture size.
 */
#include "platform/screen_fit.h"

#include <algorithm>

PlatFit FitPicture(int32_t pictureW, int32_t pictureH, int32_t outputW, int32_t outputH) {
    PlatFit fit;
    if (pictureW <= 0 || pictureH <= 0 || outputW <= 0 || outputH <= 0) return fit;
    int64_t pw = pictureW, ph = pictureH, ow = outputW, oh = outputH;
    int64_t w, h;
    if (ow * ph <= oh * pw) { // the width limits
        w = ow;
        h = std::max<int64_t>(1, (ow * ph + pw / 2) / pw);
    } else {
        h = oh;
        w = std::max<int64_t>(1, (oh * pw + ph / 2) / ph);
    }
    int64_t k = std::min(ow / pw, oh / ph);
    // For a 1024 x 768 picture in 2100 x 1600, w is 2100 and k is 2: 2048 * 20 = 40960 reaches
    // 2100 * 19 = 39900, so the fit becomes 2048 x 1536.
    if (k >= 1 && k * pw * 20 >= w * 19) {
        w = k * pw;
        h = k * ph;
        fit.wholeNumber = true;
    }
    fit.w = int32_t(w);
    fit.h = int32_t(h);
    fit.x = int32_t((ow - w) / 2);
    fit.y = int32_t((oh - h) / 2);
    return fit;
}

void OutputToPicture(const PlatFit& fit, int32_t pictureW, int32_t pictureH, int32_t outX, int32_t outY,
                     int32_t* pictureX, int32_t* pictureY) {
    auto map = [](int32_t at, int32_t start, int32_t length, int32_t size) {
        if (length <= 0 || size <= 0) return 0;
        int64_t v = (int64_t(at) - start) * size / length;
        // Points just before the start would otherwise depend on how division rounds.
        if (at < start) v = 0;
        return int32_t(std::clamp<int64_t>(v, 0, size - 1));
    };
    *pictureX = map(outX, fit.x, fit.w, pictureW);
    *pictureY = map(outY, fit.y, fit.h, pictureH);
}
