// Whole games played by the real program headless in a data folder of their
// own (the built data linked in, a save folder of the run's), and what their
// saves hold as the campaign runner reads them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"
#include "tests/autoplay/run_fixture.h"

namespace gamerun {

namespace fs = std::filesystem;
using scripted::Frame;

// The campaign runner's run folder, with settings that skip the intro.
inline fs::path MakeRunFolder(const std::string& group, const std::string& name) {
    const fs::path dir = autoplay_fixture::MakeRunFolder(name, group);
    scripted::WriteFile(dir / "settings.conf", "SkipIntro=1\n");
    return dir;
}

inline std::string Shell(const std::string& cmd, int* code) {
    std::string out;
    if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int status = pclose(p);
        *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return out;
}

// The number after word in the first line of out that holds head (from the
// start of out when head is empty); -1 when either is missing.
inline int ValueAfter(const std::string& out, const std::string& head, const std::string& word) {
    const size_t line = out.find(head);
    if (line == std::string::npos) return -1;
    const size_t at = out.find(word, line);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + word.size());
}

// The line of out that starts with head, empty when there is none.
inline std::string LineStarting(const std::string& out, const std::string& head) {
    const size_t at = out.find(head);
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

// The start-up menu to the 1940 week with the Luftwaffe human (the new
// campaign screen's default for "New Luft. Campaign") and its first
// planning menu, shown from 11000.
constexpr const char* kNewLuftWeek = "wait 3000\nchar v\nwait 500\nclick 356 701\nwait 1000\nclick 57 293\n"
                                     "wait 500\nclick 567 708\nwait 6000\n";

// The start-up menu to the one-day RAF campaign, the defender's set-up menu
// ended, and the first day's action screen with the clock started (from 14500).
constexpr const char* kRafDayStarted = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 1000\nclick 57 278\n"
                                       "wait 500\nclick 567 708\nwait 5000\nchar e\nwait 1000\nchar y\n"
                                       "wait 5000\nchar s\n";

// CTRL-S, the save menu's slot (1 is the first below the autosave), SAVE,
// and the menu closed.
inline std::string SaveIntoSlot(int slot) {
    return "char CTRL+S\nwait 4000\nclick 40 " + std::to_string(283 + 32 * (slot - 1)) +
           "\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\nwait 2000\n";
}

// A click on the overview map's bottom edge clamps the view of the 1940/41
// map (at its widest zoom) to the map's south edge: the same ground in view
// whatever place the screen centred the map on. The planning and action
// screens centre it on a gun site that the defender may move about.
constexpr int32_t kSouthViewX = 960, kSouthViewY = 760;
inline std::string ViewTheSouth() {
    return "click " + std::to_string(kSouthViewX) + " " + std::to_string(kSouthViewY) + "\nwait 2000\n";
}

// The clock left to run n times ten seconds of the headless clock, the
// pointer moving over (500, y) so that the run never counts as idle.
inline std::string ClockRuns(int n, int y = 300) {
    std::string s;
    for (int i = 0; i < n; i++)
        s += "wait 10000\nmove " + std::to_string(500 + i % 2) + " " + std::to_string(y) + "\n";
    return s;
}

// The virtual time a script's waits add up to: where its next line comes.
inline uint32_t ScriptMs(const std::string& script) {
    uint32_t ms = 0;
    for (size_t at = script.find("wait "); at != std::string::npos; at = script.find("wait ", at + 5))
        ms += uint32_t(std::atoi(script.c_str() + at + 5));
    return ms;
}

// The 1940 week's first day to its briefing: Luftflotte 2 under computer
// control plots the day's raids; the phase ended, the action at clock speed
// 4, started and played out.
inline std::string PlayedLuftDay() {
    std::string play = std::string(kNewLuftWeek) +
                       "char s\nwait 2000\nclick 327 82\nwait 1000\nclick 327 220\nwait 5000\n"
                       "char ESC\nwait 1500\nchar ESC\nwait 1500\n";
    play += "char e\nwait 1000\nchar y\nwait 6000\nclick 450 20\nwait 500\nclick 450 20\nwait 500\nchar s\n";
    return play + ClockRuns(20);
}

// The day's line of a save as the campaign runner reads it back: "loaded day
// N dd/mm/yy raids R sorties A/D losses A/D ... campaign sorties A/D".
struct DayLine {
    int day = -1, raids = -1, sorties[2] = {-1, -1}, losses[2] = {-1, -1}, campaign[2] = {-1, -1};
};
inline DayLine ReadDayLine(const std::string& out) {
    DayLine d;
    const std::string line = LineStarting(out, "loaded day   ");
    if (line.empty()) return d;
    std::sscanf(line.c_str(), "loaded day %d %*s raids %d sorties %d/%d losses %d/%d", &d.day, &d.raids,
                &d.sorties[0], &d.sorties[1], &d.losses[0], &d.losses[1]);
    const size_t at = line.find("campaign sorties ");
    if (at != std::string::npos)
        std::sscanf(line.c_str() + at, "campaign sorties %d/%d", &d.campaign[0], &d.campaign[1]);
    return d;
}

// The runner's command for a save. An e-mail game's turn file needs its
// pass phrase, and the runner is then a computer of its own, new each time:
// the players' computers remember the turns they saw, and so would it.
inline std::string RunnerCommand(const fs::path& dir, const fs::path& save, const std::string& passPhrase) {
    fs::path settings = dir / "settings.conf";
    std::string phrase;
    if (!passPhrase.empty()) {
        settings = dir / "reader.conf";
        std::error_code ec;
        fs::remove(settings, ec);
        phrase = " --pass-phrase '" + passPhrase + "'";
    }
    return "cd '" + dir.string() + "' && env KSV_DRIVES= KSV_CONFIG='" + settings.string() +
           "' '" KSV_BINARY_DIR "/kessavar-autoplay' --load '" + save.string() + "'" + phrase + " --days 1";
}

// What the campaign runner prints of a saved game as it loads it and plays
// one day on: the "loaded ..." lines and the day's line.
inline std::string ReadSave(const fs::path& dir, const fs::path& save, const std::string& passPhrase = "") {
    int code = -1;
    return Shell(RunnerCommand(dir, save, passPhrase), &code);
}

// Plays script in dir; frames go to dir/frames-<name>, unless a run has no
// frame to look at (writing them takes nearly all of a long run's time).
inline int RunGame(const fs::path& dir, const std::string& name, const std::string& script,
                   std::string* output, bool withFrames = true) {
    const fs::path frames = dir / ("frames-" + name);
    fs::remove_all(frames);
    if (withFrames) fs::create_directories(frames);
    scripted::WriteFile(dir / (name + ".txt"), script);
    int code = -1;
    *output =
        Shell("cd '" + dir.string() +
                  "' && env KSV_DRIVES= KSV_PLATFORM=headless KSV_IDLE_LIMIT=30000 KSV_CONFIG='" +
                  (dir / "settings.conf").string() + "' KSV_INPUT='" + (dir / (name + ".txt")).string() +
                  (withFrames ? "' KSV_FRAMES='" + frames.string() : std::string()) +
                  "' '" KSV_BINARY_DIR "/kessavar' -w",
              &code);
    return code;
}

// The campaign runner's hashes of a saved game's state as it loads: the
// "loaded day" line, then one "block N HASH" line per block.
inline std::vector<std::string> LoadedState(const fs::path& dir, const fs::path& save,
                                            const std::string& passPhrase = "") {
    int code = -1;
    const std::string out = Shell(RunnerCommand(dir, save, passPhrase) + " --blocks", &code);
    size_t at = out.find("loaded day ");
    if (code != 0 || at == std::string::npos) return {"failed: " + out};
    std::vector<std::string> lines;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = out.substr(at, end - at);
        if (!lines.empty() && line.rfind("block ", 0) != 0) break;
        lines.push_back(line);
    }
    return lines;
}

// "loaded day N" of the state's first line.
// The campaign runner's hashes of two saves of a run's save folder, read
// from copies: the runner's own day leaves the run's saves as they are.
struct SavedStates {
    std::vector<std::string> first, second;
};
inline SavedStates KeptStates(const fs::path& dir, const fs::path& saves, const char* first,
                              const char* second) {
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    for (const char* name : {first, second})
        fs::copy_file(saves / name, kept / name, fs::copy_options::overwrite_existing);
    return {LoadedState(dir, kept / first), LoadedState(dir, kept / second)};
}

inline std::string LoadedDay(const std::vector<std::string>& state) {
    return state.empty() ? "" : state[0].substr(0, state[0].find(" state "));
}

inline std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One character at a time: the text dialog takes one per poll.
inline std::string Typed(const std::string& text) {
    std::string s;
    for (char c : text)
        s += std::string("type ") + c + "\nwait 30\n";
    return s;
}

// The pass phrase two e-mail players agreed, as the program asks it: twice
// when the game is started, once when a turn file is loaded.
constexpr const char* kEmailPhrase = "hawkinge at dusk";
inline std::string AgreePhrase() {
    return Typed(kEmailPhrase) + "key ENTER\nwait 800\n" + Typed(kEmailPhrase) + "key ENTER\nwait 800\n";
}
// The start-up menu's load of slot s (slot 0, the autosave, is listed
// first), an e-mail turn: its phrase typed. A game new to the computer is
// named and taken up with "yes".
inline std::string LoadTurn(int s, bool newGame = false) {
    return "wait 3000\nchar v\nwait 500\nclick 356 733\nwait 3000\nclick 40 " + std::to_string(283 + 32 * s) +
           "\nwait 1000\nclick 37 683\nwait 1500\n" + Typed(kEmailPhrase) + "key ENTER\n" +
           (newGame ? "wait 2500\nchar y\nwait 2000\n" : "wait 4500\n");
}

// Pixels that differ between two frames in a rectangle, every step-th pixel
// of every step-th row.
inline int32_t ChangedPixels(const Frame& a, const Frame& b, int32_t left, int32_t top, int32_t right,
                             int32_t bottom, int32_t step = 1) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y += step)
        for (int32_t x = left; x < right; x += step) {
            const scripted::Rgb p = a.At(x, y), q = b.At(x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return n;
}
// Every fourth pixel that differs in a rectangle, the whole screen unless given.
inline int32_t Differing(const Frame& a, const Frame& b, int32_t left = 0, int32_t top = 0,
                         int32_t right = 1024, int32_t bottom = 768) {
    return ChangedPixels(a, b, left, top, right, bottom, 4);
}

// Pixels of a pressed round button's blue ring in a rectangle.
inline int32_t PressedPixels(const Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.b > 150 && c.r < 120;
        }
    return n;
}

// Pixels of a selected strip button's orange face in a rectangle.
inline int32_t LitPixels(const Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r > 200 && c.g > 140 && c.g < 210 && c.b < 90;
        }
    return n;
}

// Pixels of text (the light text colours) in a rectangle.
inline int32_t TextPixels(const Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r > 150 && c.g > 150 && c.b > 150;
        }
    return n;
}

// A script with its virtual clock: the time of an input is the sum of the
// waits before it, so each screen's moment is marked where the script
// reaches it, and the frames are looked up by those marks.
class Script {
  public:
    Script& Wait(uint32_t ms) {
        text_ += "wait " + std::to_string(ms) + "\n";
        now_ += ms;
        return *this;
    }
    Script& Char(const std::string& key, uint32_t then) {
        text_ += "char " + key + "\n";
        return Wait(then);
    }
    Script& Click(int32_t x, int32_t y, uint32_t then) {
        text_ += "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return Wait(then);
    }
    // The left button pressed at (x, y) and held for ms, then released.
    Script& Hold(int32_t x, int32_t y, uint32_t ms, uint32_t then) {
        text_ += "ldown " + std::to_string(x) + " " + std::to_string(y) + "\n";
        Wait(ms);
        text_ += "lup " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return Wait(then);
    }
    Script& Move(int32_t x, int32_t y) {
        text_ += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return *this;
    }
    Script& Wheel(int32_t delta, uint32_t then) {
        text_ += "wheel " + std::to_string(delta) + "\n";
        return Wait(then);
    }
    // The moment just before the next input: the screen as the input finds it.
    // The name goes into the script as a comment, for a person replaying it.
    Script& Mark(const std::string& name) {
        marks_[name] = now_ - 100;
        text_ += "# " + name + " (" + std::to_string(now_) + " ms)\n";
        return *this;
    }
    uint32_t At(const std::string& name) const {
        const auto it = marks_.find(name);
        EXPECT_NE(it, marks_.end()) << name;
        return it == marks_.end() ? 0 : it->second;
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    uint32_t now_ = 0;
    std::map<std::string, uint32_t> marks_;
};

// Text pixels in the kTextGap-wide strips just left of each x, over the band
// top..bottom: where a column's text would run into the next column.
inline int32_t InkBefore(const Frame& f, const std::vector<int32_t>& xs, int32_t top, int32_t bottom) {
    int32_t n = 0;
    for (const int32_t x : xs)
        n += TextPixels(f, x - 4, top, x, bottom);
    return n;
}

inline Frame FrameAt(const fs::path& dir, const std::string& name, uint32_t ms) {
    Frame f;
    EXPECT_TRUE(scripted::LastFrameBefore(dir / ("frames-" + name), ms, &f)) << name << " " << ms;
    return f;
}

} // namespace gamerun
