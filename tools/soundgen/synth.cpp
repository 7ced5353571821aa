/*
 * Turns a buffer of floating-point samples into 16-bit PCM at a chosen peak, and writes such
 * samples out as a mono RIFF/WAVE file.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>

#include "tools/common/file_write.h"

namespace soundgen {

std::vector<int16_t> Finish(Buffer& b, double peak, double fadeMs, double silenceSeconds) {
    double top = 0;
    for (double v : b.s)
        top = std::max(top, std::fabs(v));
    // An all-zero buffer gets gain 0, which avoids a division by zero and yields silence.
    double k = top > 0 ? peak / top : 0;
    size_t fade = std::min(b.Size(), size_t(fadeMs * kRate / 1000.0));
    std::vector<int16_t> out;
    out.reserve(b.Size() + size_t(silenceSeconds * kRate));
    for (size_t i = 0; i < b.Size(); i++) {
        double g = k;
        size_t left = b.Size() - i;
        // With a fade of 4 the last three samples get 3/4, 2/4 and 1/4 of the gain. A fade of 0
        // never gets in here, so nothing divides by it.
        if (left < fade) g *= double(left) / double(fade);
        double v = std::clamp(b.s[i] * g, -1.0, 1.0) * 32767.0;
        out.push_back(int16_t(std::lround(v)));
    }
    out.resize(out.size() + size_t(silenceSeconds * kRate), 0);
    return out;
}

bool WriteWave(const std::string& path, const std::vector<int16_t>& samples) {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string h = "RIFF";
    // The RIFF size leaves out its own eight bytes, so it is 36 + dataBytes.
    PutLe32(h, 4 + 8 + 16 + 8 + dataBytes);
    h += "WAVEfmt ";
    PutLe32(h, 16);
    PutLe16(h, 1); // PCM
    PutLe16(h, 1); // mono
    PutLe32(h, kRate);
    PutLe32(h, kRate * 2);
    PutLe16(h, 2);
    PutLe16(h, 16);
    h += "data";
    PutLe32(h, dataBytes);
    h.reserve(h.size() + dataBytes);
    for (int16_t v : samples)
        PutLe16(h, uint16_t(v));
    return WriteFileReplacing(path, h);
}

} // namespace soundgen
