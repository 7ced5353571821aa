#include "tools/soundgen/effects.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <map>

#include "tools/soundgen/synth.h"

namespace soundgen {
namespace {

long At(double seconds) {
    return long(seconds * kRate);
}

// One round: a crack of filtered noise over a short low thump.
void Shot(Buffer& b, double t, double weight, double brightness, Noise& n) {
    OnePoleLow lp;
    lp.Set(brightness);
    double thumpHz = 140.0 / weight;
    long start = At(t), len = At(0.05 + 0.12 * weight);
    for (long i = 0; i < len; i++) {
        double s = double(i) / kRate;
        double env = std::exp(-s / (0.012 + 0.03 * weight));
        double crack = lp.Run(n.Bipolar()) * env;
        double thump =
            std::sin(2 * kPi * thumpHz * s * (1.0 - 0.4 * s)) * std::exp(-s / (0.02 + 0.05 * weight));
        b.Add(start + i, crack * 0.9 + thump * 0.6 * weight);
    }
}

// A detonation: noise whose brightness falls away, over a sinking boom.
void Blast(Buffer& b, double t, double size, double distance, Noise& n) {
    OnePoleLow lp, rumble;
    rumble.Set(120);
    long start = At(t), len = At(0.4 + 1.6 * size);
    double tau = 0.12 + 0.45 * size;
    for (long i = 0; i < len; i++) {
        double s = double(i) / kRate;
        double env = std::exp(-s / tau) * Smooth(s / 0.004);
        lp.Set((2500.0 / (1.0 + 6.0 * s)) / distance + 80.0);
        double noise = lp.Run(n.Bipolar());
        double boom = std::sin(2 * kPi * (55.0 - 20.0 * std::min(s, 1.0)) * s) * std::exp(-s / (tau * 0.8));
        double tail = rumble.Run(n.Bipolar()) * std::exp(-s / (tau * 2.5)) * 2.0;
        b.Add(start + i, (noise * 1.2 * env + boom * 0.8 * size + tail * 0.5) / distance);
    }
}

// A piston engine: a firing pulse train through a low-pass, beating with its
// propeller, at a pitch and loudness that follow the given curves.
void Engine(Buffer& b, double t0, double dur, const std::function<double(double)>& pitch,
            const std::function<double(double)>& level, double baseHz, double rough, Noise& n) {
    OnePoleLow lp, air;
    lp.Set(900);
    air.Set(500);
    double phase = 0, prop = 0;
    long start = At(t0), len = At(dur);
    for (long i = 0; i < len; i++) {
        double u = double(i) / double(len);
        double f = baseHz * pitch(u);
        phase += f / kRate;
        prop += f * 0.27 / kRate;
        double x = Saw(phase) * 0.6 + Square(phase * 0.5) * 0.25 + Saw(phase * 2.01) * 0.2;
        x *= 0.75 + 0.25 * std::sin(2 * kPi * prop);
        double v = lp.Run(x) + air.Run(n.Bipolar()) * rough;
        b.Add(start + i, v * level(u));
    }
}

double Env(double u, double in, double out) {
    return Smooth(u / in) * Smooth((1.0 - u) / out);
}

void Gunfire(Buffer& b, const Recipe& r, Noise& n, double weight) {
    double rate = r.Num("rate", 16), bursts = r.Num("bursts", 2), dur = b.Seconds();
    double brightness = r.Num("bright", 3500), distance = r.Num("distance", 1.0);
    double t = n.Range(0.0, 0.05);
    for (int k = 0; k < int(bursts); k++) {
        int rounds = int(r.Num("rounds", 8) + n.Range(-2, 3));
        for (int i = 0; i < rounds && t < dur - 0.25; i++) {
            Shot(b, t, weight * n.Range(0.85, 1.15), brightness / distance, n);
            t += (1.0 / rate) * n.Range(0.9, 1.1);
        }
        t += n.Range(0.15, 0.45);
    }
    // Echo off the ground.
    long d = At(0.085);
    for (size_t i = b.Size() - 1; i >= size_t(d); i--)
        b.s[i] += b.s[i - size_t(d)] * 0.25;
}

void Dogfight(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), swoop = r.Num("swoop", 1.3), base = r.Num("pitch", 95);
    double p1 = n.Range(0, 6.28), p2 = n.Range(0, 6.28);
    Engine(
        b, 0, dur, [&](double u) { return 1.0 + 0.35 * std::sin(2 * kPi * swoop * u * dur / 3.0 + p1); },
        [&](double u) { return 0.55 * Env(u, 0.15, 0.2) * (0.7 + 0.3 * std::sin(kPi * u * 2 + p1)); }, base,
        0.3, n);
    Engine(
        b, 0.3, dur - 0.3, [&](double u) { return 1.1 - 0.3 * std::sin(2 * kPi * swoop * u + p2); },
        [&](double u) { return 0.3 * Env(u, 0.3, 0.3); }, base * 1.2, 0.2, n);
    for (int k = 0; k < 2; k++) {
        double t = n.Range(0.2, dur * 0.6);
        for (int i = 0; i < 6 + n.Below(6); i++)
            Shot(b, t + i / 17.0, 0.8, 3000, n);
    }
}

void Dive(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), base = r.Num("pitch", 110), rise = r.Num("rise", 2.2);
    Engine(
        b, 0, dur, [&](double u) { return 1.0 + (rise - 1.0) * u * u; },
        [&](double u) { return (0.3 + 0.7 * u) * Env(u, 0.1, 0.08); }, base, 0.6, n);
    BandPass wind;
    for (long i = 0; i < long(b.Size()); i++) {
        double u = double(i) / double(b.Size());
        wind.Set(600 + 1800 * u, 2.0);
        b.Add(i, wind.Run(n.Bipolar()) * 0.6 * u * Env(u, 0.1, 0.05));
    }
}

void Bombers(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), base = r.Num("pitch", 62);
    int engines = int(r.Num("engines", 4));
    for (int e = 0; e < engines; e++) {
        double detune = 1.0 + 0.011 * (e - engines / 2.0) + n.Range(-0.002, 0.002);
        Engine(
            b, 0, dur, [&](double u) { return detune * (1.0 + 0.01 * std::sin(2 * kPi * u * 0.7)); },
            [&](double u) { return 0.4 * Env(u, 0.25, 0.25); }, base, 0.25, n);
    }
}

void BombDrop(Buffer& b, const Recipe& r, Noise& n) {
    double hi = r.Num("from", 1500), lo = r.Num("to", 450);
    double phase = 0;
    BandPass air;
    air.Set(2000, 1.5);
    for (long i = 0; i < long(b.Size()); i++) {
        double u = double(i) / double(b.Size());
        double f = hi * std::pow(lo / hi, u);
        phase += f / kRate;
        double level = Smooth(u / 0.3) * Smooth((1.0 - u) / 0.04);
        b.Add(i, (std::sin(2 * kPi * phase) * 0.6 + air.Run(n.Bipolar()) * 0.25) * level);
    }
    // The release: a clunk of the rack at the start.
    for (long i = 0; i < At(0.08); i++)
        b.Add(i, std::sin(2 * kPi * 180 * i / kRate) * std::exp(-double(i) / At(0.02)) * 0.8);
}

void Explosions(Buffer& b, const Recipe& r, Noise& n) {
    int count = int(r.Num("count", 1));
    double size = r.Num("size", 1.0), distance = r.Num("distance", 1.0), dur = b.Seconds();
    for (int k = 0; k < count; k++) {
        double t = k == 0 ? 0.02 : n.Range(0.1, dur * 0.6);
        Blast(b, t, size * n.Range(0.7, 1.1), distance * n.Range(0.9, 1.4), n);
    }
}

void Flak(Buffer& b, const Recipe& r, Noise& n) {
    int count = int(r.Num("count", 5));
    double dur = b.Seconds(), distance = r.Num("distance", 2.0);
    for (int k = 0; k < count; k++) {
        double t = n.Range(0.0, dur * 0.75);
        Shot(b, t, 1.5, 5000, n);                                 // the crack of the burst
        Blast(b, t + 0.01, 0.5, distance * n.Range(0.8, 1.5), n); // its thud
    }
    if (r.Num("gun", 0) > 0)
        for (int k = 0; k < 4; k++)
            Blast(b, n.Range(0, dur * 0.5), 0.7, 1.0, n); // the battery firing
}

void Siren(Buffer& b, const Recipe& r, Noise& n) {
    double lo = r.Num("low", 280), hi = r.Num("high", 720), cycle = r.Num("cycle", 4.0), dur = b.Seconds();
    double phase = 0, wobble = n.Range(0, 6.28);
    OnePoleLow lp;
    lp.Set(2500);
    for (long i = 0; i < long(b.Size()); i++) {
        double s = double(i) / kRate, u = s / dur;
        double c = 0.5 - 0.5 * std::cos(2 * kPi * s / cycle);
        double f = lo + (hi - lo) * Smooth(c) * Smooth(s / 1.5);
        phase += f * (1.0 + 0.004 * std::sin(2 * kPi * 5.5 * s + wobble)) / kRate;
        double x =
            std::sin(2 * kPi * phase) + 0.35 * std::sin(6 * kPi * phase) + 0.15 * std::sin(10 * kPi * phase);
        b.Add(i, lp.Run(x) * Env(u, 0.05, 0.08));
    }
}

void Crash(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), impact = r.Num("impact", 0.55) * dur, base = r.Num("pitch", 120);
    Engine(
        b, 0, impact, [&](double u) { return 1.0 + 1.1 * u * u; },
        [&](double u) { return (0.3 + 0.7 * u) * Smooth(u / 0.1); }, base, 0.8, n);
    Blast(b, impact, 1.3, 1.0, n);
    Blast(b, impact + 0.25, 0.8, 1.3, n);
}

void Takeoff(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), base = r.Num("pitch", 70);
    int engines = int(r.Num("engines", 1));
    for (int e = 0; e < engines; e++) {
        double detune = 1.0 + 0.012 * e;
        Engine(
            b, 0, dur,
            [&](double u) {
                return detune * (0.55 + 0.5 * Smooth(u / 0.55) - 0.12 * Smooth((u - 0.7) / 0.3));
            },
            [&](double u) {
                return Smooth(u / 0.1) * (0.5 + 0.5 * Smooth(u / 0.5)) * Smooth((1.0 - u) / 0.3) / engines;
            },
            base, 0.5, n);
    }
}

// Radio speech: voiced syllables through moving formants, band-limited like
// a radio set, with hiss and the squelch of the transmitter.
void Chatter(Buffer& b, const Recipe& r, Noise& n) {
    static const double kVowels[][2] = {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840},
                                        {660, 1720}, {400, 2000}, {570, 840}};
    double pitch = r.Num("voice", 120), dur = b.Seconds();
    BandPass f1, f2, hiss;
    hiss.Set(2500, 0.7);
    OnePoleHigh radioHigh;
    radioHigh.Set(350);
    OnePoleLow radioTop;
    radioTop.Set(2800);
    double t = n.Range(0.05, 0.2), phase = 0;
    std::vector<double> voice(b.Size(), 0.0);
    while (t < dur - 0.4) {
        int syllables = 3 + n.Below(9);
        for (int k = 0; k < syllables && t < dur - 0.3; k++) {
            const double* v = kVowels[n.Below(7)];
            const double* w = kVowels[n.Below(7)];
            double len = n.Range(0.07, 0.22), f0 = pitch * n.Range(0.85, 1.2);
            long s0 = At(t), s1 = At(t + len);
            for (long i = s0; i < s1 && size_t(i) < voice.size(); i++) {
                double u = double(i - s0) / double(s1 - s0);
                phase += f0 * (1.0 - 0.15 * u) / kRate;
                double pulse = Saw(phase) + n.Bipolar() * (u < 0.2 ? 0.6 : 0.1); // a consonant at the onset
                f1.Set(v[0] + (w[0] - v[0]) * u, 6);
                f2.Set(v[1] + (w[1] - v[1]) * u, 8);
                voice[size_t(i)] += (f1.Run(pulse) + 0.6 * f2.Run(pulse)) * std::sin(kPi * u);
            }
            t += len + n.Range(0.0, 0.06);
        }
        t += n.Range(0.25, 0.7);
    }
    for (size_t i = 0; i < b.Size(); i++) {
        double x = std::tanh(voice[i] * 2.5); // overdriven microphone
        x = radioTop.Run(radioHigh.Run(x));
        b.s[i] += x + hiss.Run(n.Bipolar()) * 0.06;
    }
    for (double edge : {0.0, dur - 0.12})
        Shot(b, edge, 0.3, 6000, n); // squelch
}

void Morse(Buffer& b, const Recipe& r, Noise& n) {
    static const std::map<char, const char*> kCode = {
        {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},  {'D', "-.."},   {'E', "."},     {'F', "..-."},
        {'G', "--."},   {'H', "...."},  {'I', ".."},    {'J', ".---"},  {'K', "-.-"},   {'L', ".-.."},
        {'M', "--"},    {'N', "-."},    {'O', "---"},   {'P', ".--."},  {'Q', "--.-"},  {'R', ".-."},
        {'S', "..."},   {'T', "-"},     {'U', "..-"},   {'V', "...-"},  {'W', ".--"},   {'X', "-..-"},
        {'Y', "-.--"},  {'Z', "--.."},  {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"},
        {'4', "....-"}, {'5', "....."}, {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."}};
    std::string text = r.Text("text", "CQ");
    double dot = 1.2 / r.Num("wpm", 18), tone = r.Num("tone", 700);
    double t = 0.15;
    std::vector<std::pair<double, double>> keys; // on, off times
    for (char c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
        if (c == '_') {
            t += dot * 4; // the word gap beyond the letter gap
            continue;
        }
        auto it = kCode.find(c);
        if (it == kCode.end()) continue;
        for (const char* p = it->second; *p; p++) {
            double len = *p == '.' ? dot : dot * 3;
            keys.push_back({t, t + len});
            t += len + dot;
        }
        t += dot * 2;
    }
    BandPass hiss;
    hiss.Set(1200, 0.8);
    for (long i = 0; i < long(b.Size()); i++)
        b.Add(i, hiss.Run(n.Bipolar()) * 0.05);
    for (auto [on, off] : keys) {
        long s0 = At(on), s1 = At(off), ramp = At(0.005);
        for (long i = s0; i < s1 + ramp; i++) {
            double g = std::min(1.0, double(i - s0) / ramp) * (i > s1 ? 1.0 - double(i - s1) / ramp : 1.0);
            b.Add(i, std::sin(2 * kPi * tone * i / kRate) * 0.5 * g);
        }
    }
}

void Click(Buffer& b, const Recipe& r, Noise& n) {
    double ping = r.Num("ping", 2200), decay = r.Num("decay", 0.012), body = r.Num("body", 0.3);
    OnePoleHigh hp;
    hp.Set(1500);
    for (long i = 0; i < long(b.Size()); i++) {
        double s = double(i) / kRate;
        double tick = hp.Run(n.Bipolar()) * std::exp(-s / 0.0015);
        double tone = std::sin(2 * kPi * ping * s) * std::exp(-s / decay);
        double thud = std::sin(2 * kPi * 160 * s) * std::exp(-s / 0.02) * body;
        b.Add(i, tick * 0.8 + tone * 0.6 + thud);
    }
    if (r.Num("double", 0) > 0) {
        long d = At(r.Num("double", 0));
        for (size_t i = b.Size() - 1; i >= size_t(d); i--)
            b.s[i] += b.s[i - size_t(d)] * 0.6;
    }
}

void PageTurn(Buffer& b, const Recipe&, Noise& n) {
    BandPass bp;
    OnePoleHigh hp;
    hp.Set(800);
    double dur = b.Seconds();
    for (long i = 0; i < long(b.Size()); i++) {
        double u = double(i) / double(b.Size()), s = u * dur;
        bp.Set(1800 + 3500 * u, 0.9);
        double swish = bp.Run(hp.Run(n.Bipolar())) * Smooth(u / 0.45) * Smooth((0.8 - u) / 0.3);
        double flap = n.Bipolar() * std::exp(-std::fabs(s - dur * 0.78) / 0.012) * 0.8;
        b.Add(i, swish + flap);
    }
}

void Wind(Buffer& b, const Recipe& r, Noise& n) {
    BandPass bp;
    OnePoleLow gust;
    gust.Set(0.6);
    double centre = r.Num("centre", 500), dur = b.Seconds();
    double p1 = n.Range(0, 6.28), p2 = n.Range(0, 6.28);
    for (long i = 0; i < long(b.Size()); i++) {
        double s = double(i) / kRate, u = s / dur;
        double g = 0.55 + 0.45 * std::sin(2 * kPi * 0.17 * s + p1) * std::sin(2 * kPi * 0.41 * s + p2);
        g = std::max(0.05, g + gust.Run(n.Bipolar()) * 2.0);
        bp.Set(centre * (0.7 + 0.6 * g), 3.0);
        b.Add(i, bp.Run(n.Bipolar()) * g * Env(u, 0.12, 0.12));
    }
}

void Wrench(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), ratchet = r.Num("ratchet", 14);
    for (double t = 0.05; t < dur * 0.6; t += 1.0 / ratchet) {
        long s0 = At(t);
        OnePoleHigh hp;
        hp.Set(2500);
        for (long i = 0; i < At(0.02); i++)
            b.Add(s0 + i, hp.Run(n.Bipolar()) * std::exp(-double(i) / At(0.003)) * 0.7);
    }
    // The clank of steel on steel: inharmonic partials ringing out.
    static const double kPartials[] = {1.0, 2.76, 5.40, 8.93};
    double base = r.Num("clank", 420), t = dur * 0.62;
    for (int k = 0; k < 4; k++)
        for (long i = 0; i < At(dur - t); i++) {
            double s = double(i) / kRate;
            b.Add(At(t) + i, std::sin(2 * kPi * base * kPartials[k] * s) * std::exp(-s / (0.35 / (k + 1))) *
                                 0.5 / (k + 1));
        }
    Shot(b, t, 0.5, 5000, n);
}

void Sweep(Buffer& b, const Recipe& r, Noise& n) {
    double dur = b.Seconds(), base = r.Num("pitch", 90);
    int planes = int(r.Num("planes", 3));
    for (int k = 0; k < planes; k++) {
        double off = n.Range(-0.08, 0.08);
        Engine(
            b, 0, dur, [&](double u) { return 1.12 - 0.24 * Smooth((u - 0.4 - off) / 0.25); },
            [&](double u) { return std::exp(-std::pow((u - 0.45 - off) / 0.22, 2)) * Env(u, 0.05, 0.05); },
            base * (1.0 + 0.03 * k), 0.5, n);
    }
}

using Maker = void (*)(Buffer&, const Recipe&, Noise&);
const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> m = {
        {"gunfire", [](Buffer& b, const Recipe& r, Noise& n) { Gunfire(b, r, n, 0.6); }},
        {"cannon", [](Buffer& b, const Recipe& r, Noise& n) { Gunfire(b, r, n, 1.4); }},
        {"sweep", Sweep},
        {"dogfight", Dogfight},
        {"dive", Dive},
        {"bombers", Bombers},
        {"bombdrop", BombDrop},
        {"explosion", Explosions},
        {"flak", Flak},
        {"siren", Siren},
        {"crash", Crash},
        {"takeoff", Takeoff},
        {"chatter", Chatter},
        {"morse", Morse},
        {"click", Click},
        {"pageturn", PageTurn},
        {"wind", Wind},
        {"wrench", Wrench},
    };
    return m;
}

} // namespace

bool MakeEffect(const Recipe& r, std::vector<int16_t>* out, std::string* error) {
    auto it = Makers().find(r.kind);
    if (it == Makers().end()) {
        *error = r.file + ": unknown kind " + r.kind;
        return false;
    }
    Buffer b(r.Num("dur", 1.0));
    Noise n(uint32_t(r.Num("seed", 1)));
    it->second(b, r, n);
    *out = Finish(b, r.Num("gain", 0.85), 8.0, 0.0);
    return true;
}

} // namespace soundgen
