// The sixteen invasion-front thresholds: their built-in values, and which value
// each key's digit sets.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "game/ai/mandatory_target_file.h"

namespace {

constexpr int32_t kAvalanche[8] = {1000, 800, 600, 600, 25, 25, 200, 600};
constexpr int32_t kOverlord[8] = {3000, 2000, 1000, 20, 2000, 2000, 2000, 2000};

void ExpectDefaultsBut(const char* name, int32_t avalancheSlot, int32_t overlordSlot, int32_t value) {
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(gMandatory.avalanche[i], i == avalancheSlot ? value : kAvalanche[i])
            << name << ": AVALANCHE" << i + 1;
        EXPECT_EQ(gMandatory.overlord[i], i == overlordSlot ? value : kOverlord[i]) << name << ": OVERLORD" << i + 1;
    }
}

TEST(MandatoryFileRuleTest, DefaultsWithoutAFileOrWithOnlyComments) {
    gMandatory = {};
    SetDefaultMandatoryTargets();
    ExpectDefaultsBut("defaults", -1, -1, 0);
    const char* comments = "; thresholds of the invasion fronts\r\n  ; OVERLORD1: 5\r\n\r\n";
    gMandatory = {};
    ParseMandatoryTargets(comments, std::strlen(comments));
    ExpectDefaultsBut("comments only", -1, -1, 0);
}

// Each key's digit chooses its own value and no other; the ninth Avalanche key
// sets the eighth value; a file read anew starts from the defaults.
TEST(MandatoryFileRuleTest, EachKeySetsItsOwnValue) {
    for (int32_t d = 1; d <= 9; ++d) {
        const std::string a = "AVALANCHE" + std::to_string(d) + ":5";
        ASSERT_EQ(a.size(), 12u);
        ParseMandatoryTargets(a.c_str(), a.size());
        ExpectDefaultsBut(a.c_str(), d == 9 ? 7 : d - 1, -1, 5);
    }
    for (int32_t d = 1; d <= 8; ++d) {
        const std::string o = "OVERLORD" + std::to_string(d) + ":5";
        ASSERT_EQ(o.size(), 11u);
        ParseMandatoryTargets(o.c_str(), o.size());
        ExpectDefaultsBut(o.c_str(), -1, d - 1, 5);
    }
    const char* bad = "OVERLORD9:5\r\nOVERLORD0:5\r\nAVALANCHE0:5\r\n";
    ParseMandatoryTargets(bad, std::strlen(bad));
    ExpectDefaultsBut("digits 0 and 9 of the wrong key", -1, -1, 0);
}

} // namespace
