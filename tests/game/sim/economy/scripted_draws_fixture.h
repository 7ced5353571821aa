// The overnight processes with the generator's draws fixed in order, and the
// bounds they drew noted, so a rule's chances are read as literals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/random.h"
#include "economy_fixture.h"

// A scripted result at or above every bound: the draw takes its largest value.
constexpr uint32_t kTop = 0xFFFFFFFFu;

class ScriptedEconomyTest : public EconomyTest {
  protected:
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        gRandom.SetLogMode(0);
        EconomyTest::TearDown();
    }
    static void Script(const std::vector<uint32_t>& draws) {
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
    }
    // Notes the draws without fixing them.
    static void NoteDraws() {
        gRandom.ScriptDraws(nullptr, 0);
        gRandom.SetLogMode(1);
        gRandom.logCount = 0;
    }
    // The bounds drawn since the script began, in order.
    static std::vector<uint32_t> Bounds() {
        std::vector<uint32_t> b;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            b.push_back(gRandom.log[i].bound);
        return b;
    }
};
