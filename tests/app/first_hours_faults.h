// Faults a new player met in the first hours of play, each replayed by the
// real program from a script (keys and clicks, frames as PNG) in a folder of
// its own, and checked afterwards in its frames, its output or its saves.
// The cases are rows of one table, given in several files by subject.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/app/game_run.h"

namespace first_hours {

namespace fs = std::filesystem;

// What a run left: its folder (frames in frames-NAME, saves in dat/save),
// its output and exit code.
struct RunResult {
    std::string name;
    fs::path dir;
    std::string output;
    int exitCode = -1;
    gamerun::Frame FrameAt(uint32_t ms) const { return gamerun::FrameAt(dir, name, ms); }
};

struct FaultRun {
    const char* name;          // a word or two, the test's name
    std::string (*script)();   // from the start-up menu to the program's end
    void (*check)(const RunResult& run);
};

inline void PrintTo(const FaultRun& c, std::ostream* os) {
    *os << c.name;
}

class FirstHoursFaults : public ::testing::TestWithParam<FaultRun> {};

// The case's name as a test name.
inline std::string RunName(const ::testing::TestParamInfo<FaultRun>& info) {
    std::string n;
    for (const char* p = info.param.name; *p; p++)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
}

} // namespace first_hours
