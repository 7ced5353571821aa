// Small deterministic DSP kit for the sound generator: our own noise source,
// filters, oscillators and a mono sample buffer at the game's output rate.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Linear congruential noise: the same numbers on every run and machine.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double Uniform() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / 16777216.0;
    }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Below(int n) { return int(Uniform() * n) % (n > 0 ? n : 1); }
};

struct OnePoleLow {
    double a = 1.0, y = 0.0;
    void Set(double cutoffHz) { a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate); }
    double Run(double x) { return y += a * (x - y); }
};

struct OnePoleHigh {
    OnePoleLow low;
    void Set(double cutoffHz) { low.Set(cutoffHz); }
    double Run(double x) { return x - low.Run(x); }
};

// Band-pass biquad with constant peak gain.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(double centreHz, double q) {
        double w = 2.0 * kPi * centreHz / kRate, alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
        b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    }
    double Run(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

inline double Saw(double phase) {
    return 2.0 * (phase - std::floor(phase)) - 1.0;
}
inline double Square(double phase) {
    return (phase - std::floor(phase)) < 0.5 ? 1.0 : -1.0;
}
inline double Triangle(double phase) {
    double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}
inline double Smooth(double x) {
    return x <= 0 ? 0 : x >= 1 ? 1 : x * x * (3 - 2 * x);
}
inline double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Buffer {
    std::vector<double> s;
    explicit Buffer(double seconds) : s(size_t(seconds * kRate + 0.5), 0.0) {}
    size_t Size() const { return s.size(); }
    void Add(long i, double v) {
        if (i >= 0 && size_t(i) < s.size()) s[size_t(i)] += v;
    }
    double Seconds() const { return double(s.size()) / kRate; }
};

// Scales to the peak, fades the last milliseconds and appends silence.
std::vector<int16_t> Finish(Buffer& b, double peak, double fadeMs, double silenceSeconds);
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples);

} // namespace soundgen
