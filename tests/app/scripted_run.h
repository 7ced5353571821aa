// Runs the real program headless from an input script and reads back the
// frames it presented, for tests of what a player sees.
#pragma once

#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scripted {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Plays script in the runtime data folder with settings (the settings file's
// text); frames go to framesDir. Returns the exit code, -1 when killed.
inline int RunScript(const std::string& script, const std::string& settings, const fs::path& framesDir,
                     std::string* output) {
    char tmpl[] = "/tmp/ksv_script_XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    WriteFile(dir / "settings.conf", settings);
    WriteFile(dir / "script.txt", script);
    fs::remove_all(framesDir);
    fs::create_directories(framesDir);
    std::string cmd = "cd '" KSV_RUNTIME_DIR
                      "' && env KSV_PLATFORM=headless KSV_IDLE_LIMIT=30000 KSV_CONFIG='" +
                      (dir / "settings.conf").string() + "' KSV_INPUT='" + (dir / "script.txt").string() +
                      "' KSV_FRAMES='" + framesDir.string() + "' '" KSV_BINARY_DIR "/kessavar' -w 2>&1";
    int code = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            output->append(buf, n);
        int status = pclose(p);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::remove_all(dir);
    return code;
}

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A frame as the headless back end writes it: one IDAT of unfiltered RGB rows.
struct Frame {
    int32_t width = 0, height = 0;
    uint32_t ms = 0; // virtual time from the file name
    std::vector<uint8_t> rgb;
    Rgb At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The virtual time in a frame's name: frame_NNNNN_TTTTTTTTTms.png.
inline uint32_t FrameMs(const fs::path& path) {
    return uint32_t(std::strtoul(path.filename().string().c_str() + 12, nullptr, 10));
}

inline bool ReadFrame(const fs::path& path, Frame* f) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 33) return false;
    f->width = int32_t(Be32(&d[16]));
    f->height = int32_t(Be32(&d[20]));
    std::vector<uint8_t> z;
    for (size_t at = 8; at + 12 <= d.size();) {
        uint32_t len = Be32(&d[at]);
        if (at + 12 + len > d.size()) return false;
        if (std::equal(d.begin() + long(at) + 4, d.begin() + long(at) + 8, "IDAT"))
            z.insert(z.end(), d.begin() + long(at) + 8, d.begin() + long(at) + 8 + len);
        at += 12 + len;
    }
    const size_t row = size_t(f->width) * 3 + 1;
    std::vector<uint8_t> raw(row * size_t(f->height));
    uLongf rawLen = uLongf(raw.size());
    if (uncompress(raw.data(), &rawLen, z.data(), uLong(z.size())) != Z_OK || rawLen != raw.size())
        return false;
    f->rgb.resize(size_t(f->width) * size_t(f->height) * 3);
    for (int32_t y = 0; y < f->height; y++)
        std::copy_n(&raw[size_t(y) * row + 1], row - 1, &f->rgb[size_t(y) * (row - 1)]);
    f->ms = FrameMs(path);
    return true;
}

// The frames in presentation order.
inline std::vector<fs::path> FramePaths(const fs::path& dir) {
    std::vector<fs::path> paths;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The last frame presented before virtual time ms. The names give the times,
// so only that frame is read (an unreadable one gives way to the one before).
inline bool LastFrameBefore(const fs::path& dir, uint32_t ms, Frame* out) {
    const std::vector<fs::path> paths = FramePaths(dir);
    auto end = std::find_if(paths.begin(), paths.end(), [ms](const fs::path& p) { return FrameMs(p) >= ms; });
    for (Frame f; end != paths.begin();)
        if (ReadFrame(*--end, &f)) {
            *out = std::move(f);
            return true;
        }
    return false;
}

} // namespace scripted
