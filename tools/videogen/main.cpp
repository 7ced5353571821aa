// Makes the intro video: a title sequence over a chart-like backdrop with our
// own soundtrack, rendered here and encoded by ffmpeg into an ASF file.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/synth.h"
#include "tools/videogen/canvas.h"

extern char** environ;

using namespace videogen;

namespace {

constexpr int kWidth = 640, kHeight = 480, kFps = 15, kSeconds = 30;
constexpr double kPi = 3.14159265358979323846;

const Rgb kSea{0.60, 0.70, 0.74}, kLand{0.80, 0.74, 0.58}, kCoast{0.33, 0.28, 0.20}, kGrid{0.42, 0.35, 0.25};
const Rgb kInk{0.16, 0.15, 0.14}, kCream{0.96, 0.93, 0.84}, kRed{0.62, 0.12, 0.10}, kBanner{0.10, 0.11, 0.14};

// Mixes the cell and seed into a repeatable value in [0, 1): the low 24 bits are kept and divided
// by 2^24. Unsigned arithmetic wraps, so negative coordinates work too.
double Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

// Blends the hashed values of the four surrounding lattice corners. Rounding down with floor keeps
// fx and fy in [0, 1) for negative coordinates as well, and the smoothed fractions have zero slope
// at the corners, which hides the lattice creases. On a lattice point both are 0 and the result is
// a.
double ValueNoise(double x, double y, int seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed),
           d = Hash(xi + 1, yi + 1, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Adds five octaves, each with half the weight of the one before and its own seed. The weights sum
// to 0.96875, so the result stays below that. With a step of 2.03 instead of 2, the lattices of
// successive octaves drift apart.
double Fbm(double x, double y, int seed) {
    double sum = 0, amp = 0.5;
    for (int o = 0; o < 5; o++, x *= 2.03, y *= 2.03, amp *= 0.5)
        sum += ValueNoise(x, y, seed + o) * amp;
    return sum;
}

// A chart of an invented coast: land to the west, sea and islands to the east,
// a graticule and a compass rose.
Canvas MakeBackdrop(int w, int h) {
    Canvas c(w, h);
    // The whole field is computed first, because the coast test below also needs the neighbours to
    // the right and underneath.
    std::vector<double> field(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Falls from 0.55 at the left edge to 0.05 at the right, give or take 0.08. Against
            // the land threshold of 0.78, the noise needs about 0.23 to make land in the west but
            // about 0.73 in the east, which leaves only islands there.
            double westward = 0.55 - double(x) / w * 0.5 + 0.08 * std::sin(y / 90.0);
            field[size_t(y) * size_t(w) + size_t(x)] = Fbm(x / 150.0, y / 150.0, 7) + westward;
        }
    // Clamping makes a pixel on the right or bottom border its own neighbour, so the border itself
    // never counts as coast.
    auto f = [&](int x, int y) {
        return field[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double v = f(x, y), grain = (Hash(x, y, 99) - 0.5) * 0.05;
            bool land = v > 0.78;
            Rgb p = land ? kLand : kSea;
            if (!land) {
                // Runs from 0 at v = 0.62 to 1 at the shoreline value 0.78; v = 0.70 gives 0.5.
                double shallow = std::clamp((v - 0.62) / 0.16, 0.0, 1.0); // paler near the shore
                p.r += 0.10 * shallow, p.g += 0.08 * shallow, p.b += 0.06 * shallow;
            }
            p.r += grain, p.g += grain, p.b += grain;
            c.At(x, y) = p;
            bool edge = land != (f(x + 1, y) > 0.78) || land != (f(x, y + 1) > 0.78);
            // Only the current pixel is touched, after its base colour is set, so no later pixel
            // paints over the coast.
            if (edge) c.Blend(x, y, kCoast, 0.9);
        }
    for (int x = 40; x < w; x += 80)
        c.Line(x, 0, x + 30, h, 1.0, kGrid, 0.35);
    for (int y = 30; y < h; y += 80)
        c.Line(0, y, w, y - 12, 1.0, kGrid, 0.35);
    // Compass rose.
    double cx = w - 110, cy = h - 110;
    // Even points are long and odd ones short. Angles turn clockwise because y grows downwards, so
    // k = 6, at 270 degrees, points up and gets the red.
    for (int k = 0; k < 8; k++) {
        double a = k * kPi / 4, r = (k % 2) ? 28 : 52;
        // The direction at right angles to the point, along which its base reaches 7 pixels to
        // either side of the centre.
        double l = a + kPi / 2, s = 7;
        c.FillPolygon({{cx + std::cos(a) * r, cy + std::sin(a) * r},
                       {cx + std::cos(l) * s, cy + std::sin(l) * s},
                       {cx - std::cos(l) * s, cy - std::sin(l) * s}},
                      k == 6 ? kRed : kInk, 0.7);
    }
    c.Disc(cx, cy, 5, kCream, 0.9);
    return c;
}

using Shape = std::vector<std::pair<double, double>>;

// Top views, nose along +x.
const Shape kFighter = {{14, 0},     {10, -2},  {3, -2},   {2, -15}, {-2, -15}, {-3, -2},
                        {-10, -1.5}, {-11, -6}, {-13, -6}, {-13, 6}, {-11, 6},  {-10, 1.5},
                        {-3, 2},     {-2, 15},  {2, 15},   {3, 2},   {10, 2}};
// The wings span 52 units against the fighter's 30, before DrawPlane applies its scale.
const Shape kBomber = {{20, 0},   {16, -3},  {5, -3},   {3, -26}, {-3, -26}, {-4, -3},
                       {-15, -2}, {-16, -9}, {-19, -9}, {-19, 9}, {-16, 9},  {-15, 2},
                       {-4, 3},   {-3, 26},  {3, 26},   {5, 3},   {16, 3}};

// Rotates the outline by heading, scales it and moves its origin to x, y. As y grows downwards, a
// negative heading turns the nose up the screen.
void DrawPlane(Canvas& c, const Shape& s, double x, double y, double heading, double scale, double alpha) {
    Shape pts, shadow;
    double ca = std::cos(heading), sa = std::sin(heading);
    for (auto [px, py] : s) {
        double rx = (px * ca - py * sa) * scale, ry = (px * sa + py * ca) * scale;
        pts.push_back({x + rx, y + ry});
        // The shadow's offset is neither rotated nor scaled, so it falls the same way for every
        // plane.
        shadow.push_back({x + rx + 9, y + ry + 12});
    }
    // The shadow is drawn first so that the plane covers it where they overlap.
    c.FillPolygon(shadow, kInk, 0.18 * alpha);
    c.FillPolygon(pts, Rgb{0.22, 0.24, 0.22}, 0.92 * alpha);
}

// Rises from 0 at in to 1 after fade seconds, and falls back to 0 at out. Ramp(3.5, 3.0, 9.2, 1.0)
// is 0.5 * 1 = 0.5. It never reaches 1 if out - in is shorter than two fades.
double Ramp(double t, double in, double out, double fade) {
    return std::clamp((t - in) / fade, 0.0, 1.0) * std::clamp((out - t) / fade, 0.0, 1.0);
}

// The baseline of the big text is y, and the band reaches from bigSize + 26 above it to 46 below.
// With y = 250 and size 64 it covers rows 160 to 295, with three-pixel red rules along both edges.
void Card(Canvas& c, TextPen& title, TextPen& body, double a, const std::string& big, int bigSize,
          const std::string& small, double y) {
    // Ramp gives 0 outside a card's time, so RenderFrame can call every card on every frame.
    if (a <= 0) return;
    c.FillRect(0, int(y - bigSize - 26), kWidth, int(y + 46), kBanner, 0.6 * a);
    c.FillRect(0, int(y - bigSize - 26), kWidth, int(y - bigSize - 23), kRed, 0.8 * a);
    c.FillRect(0, int(y + 43), kWidth, int(y + 46), kRed, 0.8 * a);
    title.Centred(c, big, bigSize, kWidth / 2.0, y, kCream, a, bigSize * 0.12);
    body.Centred(c, small, 20, kWidth / 2.0, y + 32, kCream, a * 0.9);
}

// Draws the frame from t alone: the backdrop copy overwrites every pixel of the last frame, so
// nothing carries over. The backdrop must be at least as large as the frame.
void RenderFrame(Canvas& out, const Canvas& backdrop, TextPen& title, TextPen& body, double t) {
    // Pans over the backdrop's spare margin: with 160 by 120 pixels to spare, t = 15 gives an
    // offset of 80, 60. At does no range check, so t must stay within 0 to kSeconds.
    int ox = int(t / kSeconds * (backdrop.Width() - kWidth)),
        oy = int(t / kSeconds * (backdrop.Height() - kHeight));
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            out.At(x, y) = backdrop.At(x + ox, y + oy);

    // A fighter formation crossing, then raid lines, then a bomber stream under flak.
    if (t > 1.0 && t < 10.0) {
        double u = (t - 1.0) / 9.0;
        for (int k = 0; k < 6; k++) {
            // k % 3 places a plane along its row and k / 3, an integer division, picks the row.
            // The path runs 820 right and 380 up, an angle of about -0.43, which the heading of
            // -0.44 follows.
            double x = -80 + u * 820 - (k % 3) * 34 - (k / 3) * 20,
                   y = 430 - u * 380 + (k % 3) * 22 - (k / 3) * 40;
            DrawPlane(out, kFighter, x, y, -0.44, 1.0, 1.0);
        }
    }
    if (t > 9.5 && t < 18.0) {
        // The lines grow from second 10 to 15 and then hold, while a fades them in and out over
        // the longer span.
        double u = std::clamp((t - 10.0) / 5.0, 0.0, 1.0), a = Ramp(t, 9.5, 18.0, 0.6);
        for (int k = 0; k < 4; k++) {
            // The lines converge: they start 70 pixels apart and end 45 apart, at y = 130, 175,
            // 220 and 265.
            double x0 = 600, y0 = 90 + k * 70, x1 = 600 - u * (330 + 30 * k), y1 = y0 + u * (40 - 25 * k);
            out.Line(x0, y0, x1, y1, 4.0, kRed, 0.8 * a);
            double ang = std::atan2(y1 - y0, x1 - x0);
            // The arrowhead has its tip 12 pixels ahead of the line's end and two corners swept
            // back 2.4 radians, about 138 degrees, to either side.
            out.FillPolygon({{x1 + std::cos(ang) * 12, y1 + std::sin(ang) * 12},
                             {x1 + std::cos(ang + 2.4) * 10, y1 + std::sin(ang + 2.4) * 10},
                             {x1 + std::cos(ang - 2.4) * 10, y1 + std::sin(ang - 2.4) * 10}},
                            kRed, 0.9 * a);
        }
    }
    if (t > 17.0 && t < 26.0) {
        double u = (t - 17.0) / 9.0;
        for (int k = 0; k < 9; k++) {
            double x = -100 + u * 860 - (k % 3) * 60 - (k / 3) * 35,
                   y = 120 + u * 120 + (k % 3) * 40 + (k / 3) * 45;
            DrawPlane(out, kBomber, x, y, 0.14, 0.9, 1.0);
        }
        for (int k = 0; k < 14; k++) {
            // A burst starts every 0.55 seconds and lasts 1.6, so up to three are visible at once.
            double born = 17.5 + k * 0.55, age = t - born;
            if (age < 0 || age > 1.6) continue;
            // Hashing k instead of drawing random numbers keeps a burst in the same place from
            // frame to frame.
            double x = 120 + Hash(k, 1, 5) * 420, y = 110 + Hash(k, 2, 5) * 240;
            out.Disc(x, y, 4 + age * 9, kInk, 0.55 * (1.0 - age / 1.6));
        }
    }

    Card(out, title, body, Ramp(t, 3.0, 9.2, 1.0), "KESSAVAR", 64, "The air war in two campaigns", 250);
    Card(out, title, body, Ramp(t, 10.5, 17.2, 0.8), "1940 - 1941", 52,
         "The battle for the skies over Britain", 400);
    Card(out, title, body, Ramp(t, 18.5, 25.5, 0.8), "1943 - 1944", 52, "The bombing offensive over Europe",
         400);
    // The end time lies past the last frame, so this card does not fade by itself; the darkening
    // below takes it out with the picture.
    Card(out, title, body, Ramp(t, 26.2, 31.0, 0.8), "KESSAVAR", 64, "", 260);

    double fade = std::min(std::clamp(t / 1.5, 0.0, 1.0), std::clamp((kSeconds - t) / 1.5, 0.0, 1.0));
    out.Darken(fade);
}

bool MakeSoundtrack(const std::string& path) {
    soundgen::Recipe music{"intro",
                           "anthem",
                           {{"key", "D"},
                            {"mode", "major"},
                            {"tempo", "88"},
                            {"dur", "27"},
                            {"seed", "3001"},
                            {"silence", "0"}}};
    soundgen::Recipe drone{
        "drone", "bombers", {{"dur", "30"}, {"seed", "3002"}, {"pitch", "60"}, {"engines", "4"}}};
    std::vector<int16_t> m, d;
    std::string error;
    // The effect is not attempted once the music has failed, so error holds the message of the
    // step that failed.
    if (!soundgen::MakeMusic(music, &m, &error) || !soundgen::MakeEffect(drone, &d, &error)) {
        std::fprintf(stderr, "videogen: %s\n", error.c_str());
        return false;
    }
    const size_t n = size_t(kSeconds) * soundgen::kRate;
    std::vector<int16_t> mix(n);
    for (size_t i = 0; i < n; i++) {
        double t = double(i) / soundgen::kRate;
        // The drone swells from 0.15 to 0.5 around the bomber scene, which RenderFrame shows from
        // second 17 to 26.
        double droneLevel = 0.15 + 0.35 * Ramp(t, 16.5, 26.5, 2.0);
        // Either track may be shorter than the video; past its end it counts as silence.
        double v = (i < m.size() ? m[i] : 0) * 0.8 + (i < d.size() ? d[i] : 0) * droneLevel;
        v *= std::clamp((kSeconds - t) / 1.5, 0.0, 1.0);
        // The sum can pass the 16-bit range, up to 0.8 + 0.5 = 1.3 times full scale, so it is
        // clamped before the cast.
        mix[i] = int16_t(std::clamp(std::lround(v), -32767L, 32767L));
    }
    return soundgen::WriteWave(path, mix);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: videogen FFMPEG FONT_FOLDER WORK_FOLDER OUTPUT.wmv\n");
        return 2;
    }
    std::string ffmpeg = argv[1], fonts = argv[2], work = argv[3], output = argv[4];
    // ffmpeg writes under a temporary name: a cut run leaves no short video behind.
    std::string partial = output + ".tmp";
    std::string wav = work + "/intro_soundtrack.wav";
    if (!MakeSoundtrack(wav)) return 1;
    TextPen title, body;
    if (!title.Load(fonts + "/DejaVuSerif-Bold.ttf") || !body.Load(fonts + "/DejaVuSerif-Italic.ttf")) {
        std::fprintf(stderr, "videogen: fonts not found in %s\n", fonts.c_str());
        return 1;
    }

    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight), rate = std::to_string(kFps);
    // Raw frames carry no header, so size, rate and pixel format must be given before the pipe
    // input and match what ToBytes writes. The container is named with -f asf because the .tmp
    // ending does not tell ffmpeg which one to use. One thread, the bitexact flags and dropped
    // metadata keep the output repeatable.
    std::vector<std::string> args = {ffmpeg,      "-hide_banner", "-loglevel", "error",
                                     "-y",        "-f",           "rawvideo",  "-pix_fmt",
                                     "rgb24",     "-s",           size,        "-r",
                                     rate,        "-i",           "pipe:0",    "-i",
                                     wav,         "-map",         "0:v",       "-map",
                                     "1:a",       "-c:v",         "wmv2",      "-b:v",
                                     "1500k",     "-g",           "30",        "-pix_fmt",
                                     "yuv420p",   "-c:a",         "wmav2",     "-b:a",
                                     "64k",       "-ar",          "22050",     "-ac",
                                     "2",         "-threads",     "1",         "-map_metadata",
                                     "-1",        "-fflags",      "+bitexact", "-flags:v",
                                     "+bitexact", "-flags:a",     "+bitexact", "-f",
                                     "asf",       partial};
    // These pointers reach into the strings of args, so args must stay unchanged until the spawn.
    // The list ends with a null pointer, as exec requires.
    std::vector<char*> argvOut;
    for (std::string& a : args)
        argvOut.push_back(a.data());
    argvOut.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // If the child kept the write end open, it would never see the end of its own input.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so FFMPEG must be given as a path to the program.
    int rc = posix_spawn(&pid, ffmpeg.c_str(), &actions, nullptr, argvOut.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, a write fails once ffmpeg has gone instead of blocking on
    // a full pipe.
    close(fds[0]);
    if (rc != 0) {
        std::fprintf(stderr, "videogen: cannot start %s\n", ffmpeg.c_str());
        close(fds[1]);
        return 1;
    }
    // Without this, an early exit of ffmpeg would kill this process on its next write and skip the
    // cleanup below. It comes after the spawn because a child inherits ignored signals.
    std::signal(SIGPIPE, SIG_IGN);
    // The extra 160 by 120 pixels are the room RenderFrame pans through.
    Canvas backdrop = MakeBackdrop(kWidth + 160, kHeight + 120);
    Canvas frame(kWidth, kHeight);
    std::vector<uint8_t> bytes;
    bool ok = true;
    for (int i = 0; i < kFps * kSeconds && ok; i++) {
        RenderFrame(frame, backdrop, title, body, double(i) / kFps);
        frame.ToBytes(&bytes);
        size_t done = 0;
        // A frame is 640 * 480 * 3 = 921600 bytes, and write may accept just a part of it, so the
        // loop goes on from where it stopped.
        while (done < bytes.size()) {
            ssize_t w = write(fds[1], bytes.data() + done, bytes.size() - done);
            if (w <= 0) {
                ok = false;
                break;
            }
            done += size_t(w);
        }
    }
    // This is what ends ffmpeg's input. It must come before waitpid, or the two processes would
    // wait for each other forever.
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::remove(wav.c_str());
    // The order counts: the rename is tried only after every frame was written and ffmpeg exited
    // with 0, so a failed run leaves an existing output alone.
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::rename(partial.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "videogen: encoding failed\n");
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
