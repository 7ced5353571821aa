// Fixed draws for the rules' chances: a test scripts the results a rule will draw and reads back
// the bounds it drew with, and the generator is left as the test found it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/random.h"

class ScriptedDraws {
  public:
    ScriptedDraws() { mark_.CopyStateFrom(gRandom); }
    ~ScriptedDraws() {
        gRandom.ScriptDraws(nullptr, 0);
        gRandom.CopyStateFrom(mark_);
    }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    // The next draws return these results (each capped below its bound); every draw is logged.
    static void Script(std::initializer_list<uint32_t> results) {
        const std::vector<uint32_t> v(results);
        gRandom.ScriptDraws(v.data(), static_cast<int32_t>(v.size()));
    }
    static void Script(const std::vector<uint32_t>& v) {
        gRandom.ScriptDraws(v.data(), static_cast<int32_t>(v.size()));
    }
    static void End() { gRandom.ScriptDraws(nullptr, 0); }
    // The bounds of the first n draws logged (fewer when fewer were drawn).
    static std::vector<uint32_t> Bounds(int32_t n = 1 << 20) {
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < gRandom.logCount && i < n; ++i)
            out.push_back(gRandom.log[i].bound);
        return out;
    }
    static int32_t Drawn() { return gRandom.logCount; }

  private:
    RandomGenerator mark_;
};
