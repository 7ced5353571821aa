/*
 * Composes a music track from a recipe and renders it to 16-bit samples. The recipe picks a style,
 * key and mode, and tempo and length give a number of four-beat bars. Bars are grouped into
 * sections, and each bar adds chords, bass, percussion and a melody to one shared buffer, note by
 * note. A final section stays on the tonic chord, and the buffer is then finished into the output.
 * One noise source feeds the sound of the notes while separate ones choose the melody, so the tune
 * does not depend on how many notes were played.
 */
#include "tools/soundgen/music.h"

#include <algorithm>
#include <map>

#include "tools/soundgen/synth.h"

namespace soundgen {
namespace {

// STRINGS, BRASS, FLUTE and BASS sound for the length asked for; the others die away at their own
// rate.
enum Voice { STRINGS, BRASS, FLUTE, BASS, PLUCK_BASS, SNARE, TIMPANI, CYMBAL, BELL };

long At(double seconds) {
    return long(seconds * kRate);
}

// Mixes one note into b, starting t seconds in. Phases and filters are local, so overlapping notes
// do not disturb each other. SNARE and CYMBAL ignore midi, which is why callers pass 0 for them.
void Note(Buffer& b, Voice v, double t, double len, int midi, double vel, Noise& n) {
    double f = NoteHz(midi);
    long s0 = At(t);
    double release = v == STRINGS ? 0.35 : v == BRASS ? 0.12 : v == FLUTE ? 0.1 : 0.05;
    // Struck and plucked voices get a fixed minimum time, because their decay outlasts the short
    // len they are given: a snare of 0.1 s still runs for 0.25 s.
    double ring = (v == SNARE)        ? 0.25
                  : (v == TIMPANI)    ? 1.4
                  : (v == CYMBAL)     ? 1.6
                  : (v == BELL)       ? 1.8
                  : (v == PLUCK_BASS) ? 0.6
                                      : 0.0;
    long total = At(std::max(len + release, ring));
    OnePoleLow lp, lp2;
    BandPass bp;
    OnePoleHigh hp;
    double phase1 = n.Uniform(), phase2 = n.Uniform(), phase3 = n.Uniform();
    if (v == STRINGS) lp.Set(1400), lp2.Set(2600);
    if (v == SNARE) bp.Set(2800, 0.9);
    if (v == CYMBAL) hp.Set(5000);
    for (long i = 0; i < total; i++) {
        double s = double(i) / kRate;
        // Full level up to len, then a straight fall to zero over release. A BRASS note of 1 s is
        // at half level at 1.06 s.
        double hold = s < len ? 1.0 : std::max(0.0, 1.0 - (s - len) / release);
        double x = 0;
        switch (v) {
        case STRINGS: {
            double vib = 1.0 + 0.003 * std::sin(2 * kPi * 5.2 * s);
            // Phase is summed step by step because vibrato keeps changing the frequency; computing
            // it from s would bend the pitch wrongly. Two saws 0.3% sharp and flat beat against
            // each other, over a third one octave down.
            phase1 += f * vib * 1.003 / kRate, phase2 += f * vib * 0.997 / kRate, phase3 += f * 0.5 / kRate;
            x = lp2.Run(lp.Run(Saw(phase1) + Saw(phase2) + 0.3 * Saw(phase3))) * Smooth(s / 0.18) * hold *
                0.35;
            break;
        }
        case BRASS: {
            double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * s) * Smooth((s - 0.2) / 0.3);
            phase1 += f * vib / kRate;
            double open = 0.35 + 0.65 * Smooth(s / 0.06) * (0.7 + 0.3 * std::exp(-s / 0.4));
            // The cutoff is a multiple of the note's own frequency and rises with vel, so louder
            // notes are brighter as well as stronger.
            lp.Set(f * (2.0 + 6.0 * open * vel));
            x = lp.Run(Saw(phase1)) * Smooth(s / 0.03) * hold * 0.6;
            break;
        }
        case FLUTE: {
            double vib = 1.0 + 0.005 * std::sin(2 * kPi * 5.0 * s) * Smooth((s - 0.15) / 0.3);
            phase1 += f * vib / kRate;
            lp.Set(3000);
            x = (std::sin(2 * kPi * phase1) + 0.2 * std::sin(4 * kPi * phase1) + lp.Run(n.Bipolar()) * 0.04) *
                Smooth(s / 0.06) * hold * 0.55;
            break;
        }
        case BASS:
            phase1 += f / kRate;
            x = (0.7 * std::sin(2 * kPi * phase1) + 0.3 * Triangle(phase1)) * Smooth(s / 0.02) * hold * 0.7;
            break;
        case PLUCK_BASS:
            phase1 += f / kRate;
            x = (0.7 * std::sin(2 * kPi * phase1) + 0.3 * Triangle(phase1)) * std::exp(-s / 0.25) *
                Smooth(s / 0.005) * 0.8;
            break;
        case SNARE:
            x = (bp.Run(n.Bipolar()) * 1.5 + std::sin(2 * kPi * 190 * s) * 0.4) * std::exp(-s / 0.06);
            break;
        case TIMPANI:
            // The pitch starts 2% sharp and settles within a fraction of a second, like a struck
            // drum skin.
            phase1 += f * (1.0 + 0.02 * std::exp(-s / 0.05)) / kRate;
            x = (std::sin(2 * kPi * phase1) + 0.3 * std::sin(2 * kPi * phase1 * 1.5)) * std::exp(-s / 0.45) +
                n.Bipolar() * std::exp(-s / 0.01) * 0.3;
            break;
        case CYMBAL:
            x = hp.Run(n.Bipolar()) * std::exp(-s / 0.5) * 0.5;
            break;
        case BELL:
            phase1 += f / kRate;
            // The upper partials fade faster than the fundamental, so the strike is bright and the
            // tail is nearly pure.
            x = (std::sin(2 * kPi * phase1) + 0.4 * std::sin(2 * kPi * phase1 * 2.0) * std::exp(-s / 0.3) +
                 0.2 * std::sin(2 * kPi * phase1 * 3.01) * std::exp(-s / 0.15)) *
                std::exp(-s / 0.7) * Smooth(s / 0.003) * 0.5;
            break;
        }
        b.Add(s0 + i, x * vel);
    }
}

// Switches that MakeMusic reads while arranging. march and ostinato choose the bass pattern, march
// also adds snares, slow thins the opening and stretches the melody, and bright adds timpani and a
// louder lead. lead is the melody's voice.
struct Style {
    bool march, ostinato, slow, bright;
    Voice lead;
};

// The map is static, so an iterator from one call can be compared with end() from another. Its
// initialisation is thread-safe, which matters because tracks are made on several threads.
const std::map<std::string, Style>& Styles() {
    static const std::map<std::string, Style> m = {
        {"anthem", {false, false, false, true, BRASS}},    {"march", {true, false, false, true, BRASS}},
        {"tension", {false, true, false, false, STRINGS}}, {"elegy", {false, false, true, false, FLUTE}},
        {"theme", {false, false, false, false, FLUTE}},    {"victory", {true, false, false, true, BRASS}},
        {"nocturne", {false, false, true, false, BELL}},
    };
    return m;
}

// Semitones above C, or -1 for a name not in the table.
int KeyRoot(const std::string& key) {
    static const std::map<std::string, int> m = {{"C", 0}, {"C#", 1},  {"Db", 1}, {"D", 2}, {"Eb", 3},
                                                 {"E", 4}, {"F", 5},   {"F#", 6}, {"G", 7}, {"Ab", 8},
                                                 {"A", 9}, {"Bb", 10}, {"B", 11}};
    auto it = m.find(key);
    return it == m.end() ? -1 : it->second;
}

} // namespace

// On an unknown style or key it sets error and leaves out untouched.
bool MakeMusic(const Recipe& r, std::vector<int16_t>* out, std::string* error) {
    auto st = Styles().find(r.kind);
    int root = KeyRoot(r.Text("key", "C"));
    if (st == Styles().end() || root < 0) {
        *error = r.file + ": unknown style or key";
        return false;
    }
    const Style& style = st->second;
    // Any mode other than "minor" plays as major.
    bool minor = r.Text("mode", "major") == "minor";
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = minor ? kMinor : kMajor;
    // Chords are zero-based scale degrees, so 0 is the tonic and 4 the dominant. Row 0 serves the
    // A sections and rows 1 to 3 the B sections.
    static const int kMajorProg[4][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 3, 0, 4}, {0, 4, 5, 3}};
    static const int kMinorProg[4][4] = {{0, 3, 4, 0}, {0, 5, 2, 6}, {0, 6, 5, 4}, {0, 3, 6, 4}};
    const int(*progs)[4] = minor ? kMinorProg : kMajorProg;

    // ReadRecipes keeps tempo between 20 and 400, so the division is sound. At 96 a beat is 0.625
    // s and a bar 2.5 s; 34 s is then 13.6 bars, rounded to 14.
    double tempo = r.Num("tempo", 96), beat = 60.0 / tempo, bar = beat * 4;
    double target = r.Num("dur", 34);
    int bars = std::max(8, int(target / bar + 0.5));
    Noise n(uint32_t(r.Num("seed", 1)));
    // The extra 3 s leave room for tails that ring past the last bar.
    Buffer b(bars * bar + 3.0);
    int base = 48 + root; // chords around the octave below middle C

    // Pitch of scale degree d (any integer) above base.
    auto degree = [&](int d) {
        // Rounds down for negative degrees too: d = -1 gives octave -1 and scale step 6, the note
        // just below base.
        int oct = (d >= 0 ? d / 7 : (d - 6) / 7);
        return base + oct * 12 + scale[((d % 7) + 7) % 7];
    };
    auto chordNotes = [&](int d) {
        std::vector<int> c = {degree(d), degree(d + 2), degree(d + 4)};
        if (minor && d % 7 == 4) c[1] += 1; // the major dominant leads home
        return c;
    };

    // Sections of 4 bars: A A B A ..., each with its own progression and motif seed.
    int sections = (bars - 2) / 4;
    // Taken before any note draws from n. Sections that share a seed draw from the same sequence,
    // which makes the motif recur.
    uint32_t motifA = n.state, motifB = n.state ^ 0x9E3779B9u;
    int prev = 7;
    for (int sec = 0; sec <= sections; sec++) {
        bool last = sec == sections;
        bool partB = !last && sec % 4 == 2;
        // Sections 2, 6 and 10 use rows 1, 2 and 3, then the cycle repeats.
        const int* prog = progs[partB ? 1 + (sec / 4) % 3 : 0];
        Noise motif(partB ? motifB : motifA + uint32_t(sec % 2));
        // The closing section gets the remaining 2 to 5 bars: 14 bars make 3 full sections and 2
        // closing bars.
        int barsHere = last ? bars - sections * 4 : 4;
        for (int k = 0; k < barsHere; k++) {
            double t0 = (sec * 4 + k) * bar;
            // The closing section must not index prog, since with 5 bars k would run past the row.
            int chord = last ? 0 : prog[k];
            std::vector<int> c = chordNotes(chord);
            double pad = last ? bar * barsHere - k * bar : bar;
            if (!last || k == 0) {
                for (int p : c)
                    Note(b, STRINGS, t0, pad * 0.98, p, style.slow ? 0.45 : 0.35, n);
            }
            // Bass.
            int bassNote = c[0] - 12;
            // Eighth notes on the root, with every fourth one a fifth (7 semitones) higher.
            if (style.ostinato && !last) {
                for (int e = 0; e < 8; e++)
                    Note(b, PLUCK_BASS, t0 + e * beat / 2, beat * 0.4, bassNote + (e % 4 == 3 ? 7 : 0), 0.6,
                         n);
            } else if (style.march && !last) {
                for (int e = 0; e < 4; e++)
                    Note(b, PLUCK_BASS, t0 + e * beat, beat * 0.8, e % 2 ? bassNote + 7 : bassNote, 0.7, n);
            } else {
                Note(b, BASS, t0, last ? pad : bar * 0.95, bassNote, 0.6, n);
            }
            // Percussion.
            if (style.march && !last) {
                for (int e = 0; e < 4; e++)
                    Note(b, SNARE, t0 + e * beat, 0.1, 0, e == 0 ? 0.5 : 0.3, n);
                // Every fourth bar ends in a roll of four sixteenths on its last beat.
                if (k == 3)
                    for (int e = 0; e < 4; e++)
                        Note(b, SNARE, t0 + 3 * beat + e * beat / 4, 0.05, 0, 0.22, n);
            }
            if ((style.ostinato || style.bright) && (k == 0 || last))
                Note(b, TIMPANI, t0, 0.5, base - 12, 0.6, n);
            if (k == 0 && (sec == 0 || partB || last) && !style.slow) Note(b, CYMBAL, t0, 0.1, 0, 0.4, n);

            // Melody: rhythm from the style, pitches walking the scale toward chord tones.
            if (last || (sec == 0 && k < 2 && style.slow)) continue;
            // Lengths in beats. Each row adds up to 4, one bar, and zeros mark unused places.
            static const double kMarch[3][5] = {{1, 0.5, 0.5, 1, 1}, {1.5, 0.5, 1, 1, 0}, {2, 1, 1, 0, 0}};
            static const double kSlow[3][5] = {{2, 2, 0, 0, 0}, {3, 1, 0, 0, 0}, {1.5, 0.5, 2, 0, 0}};
            static const double kBusy[3][5] = {{1, 1, 1, 1, 0}, {0.5, 0.5, 1, 1, 1}, {1, 0.5, 0.5, 2, 0}};
            const double(*rhythms)[5] = style.slow ? kSlow : style.march ? kMarch : kBusy;
            const double* rhythm = rhythms[motif.Below(3)];
            double t = t0;
            for (int i = 0; i < 5 && rhythm[i] > 0; i++) {
                int step = motif.Below(5) - 2;
                int cand = prev + step;
                if (i == 0) {
                    // Strong beat: the nearest chord tone.
                    int best = cand, bestDist = 99;
                    // The strict comparison keeps the lower of two equally near tones: over chord
                    // 0, 8 lies between 7 and 9 and becomes 7.
                    for (int d = cand - 3; d <= cand + 3; d++) {
                        int deg = ((d - chord) % 7 + 7) % 7;
                        if ((deg == 0 || deg == 2 || deg == 4) && std::abs(d - cand) < bestDist)
                            best = d, bestDist = std::abs(d - cand);
                    }
                    cand = best;
                }
                // Clamping after the snap puts the range first, and storing the result in prev
                // stops the walk from drifting away.
                cand = std::clamp(cand, 5, 15);
                prev = cand;
                int pitch = degree(cand) + 12;
                // Matches the raised third in chordNotes; otherwise the melody would clash with
                // the strings by a semitone.
                if (minor && ((cand - 6) % 7 == 0) && chord == 4) pitch += 1;
                double len = rhythm[i] * beat;
                Note(b, style.lead, t, len * 0.9, pitch, style.bright ? 0.55 : 0.5, n);
                t += len;
            }
        }
    }
    // Last: the tonic rings out; the track ends in silence.
    Note(b, style.lead, sections * 4 * bar, bar * 1.5, degree(7) + 12, 0.5, n);
    *out = Finish(b, r.Num("gain", 0.8), 1500.0, r.Num("silence", 2.5));
    return true;
}

} // namespace soundgen
