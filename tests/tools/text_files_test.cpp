// The texts the screens read from "dat": every named file is there, plain
// ASCII with carriage-return line ends (the readers split lines at CR).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/file_bytes.h"

namespace {

std::string ReadDat(const std::string& name) {
    return ReadBytes(std::string(KSV_RUNTIME_DIR) + "/dat/" + name);
}

std::vector<std::string> NamedTexts() {
    // These 22 names, the 60 results and the 62 target texts below make 144 in all.
    std::vector<std::string> n = {
        "40day.txt",    "40week.txt",  "40month.txt",  "40full.txt",   "41day.txt",   "41week.txt",
        "41month.txt",  "41full.txt",  "intro.txt",    "camp_43.txt",  "camp_44.txt", "jet_age.txt",
        "avalanch.txt", "nachti.txt",  "nachtii.txt",  "nachtiii.txt", "big_wk.txt",  "oiloffi.txt",
        "oiloffii.txt", "ovrlrdi.txt", "ovrlrdii.txt", "mandatory.txt"};
    // Four sides, three results and five numbers each, from brwin01.txt to axdraw05.txt.
    for (const char* side : {"br", "gr", "al", "ax"})
        for (const char* result : {"win", "loss", "draw"})
            for (int i = 1; i <= 5; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "%s%s%02d.txt", side, result, i);
                n.push_back(name);
            }
    for (int t = 0; t <= 30; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "ksv_tgt%02d.txt", t);
        n.push_back(name);
        // The earlier game's texts too, its three absent regions included:
        // the target settings show every type's text.
        std::snprintf(name, sizeof name, "vel_tgt%02d.txt", t);
        n.push_back(name);
    }
    return n;
}

TEST(TextFiles, EveryNamedTextIsPresentAndPlain) {
    for (const std::string& name : NamedTexts()) {
        SCOPED_TRACE(name);
        std::string s = ReadDat(name);
        // An empty text would pass the byte loop without a single check.
        ASSERT_FALSE(s.empty());
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            // Tabs (9) and DEL (127) are refused along with every byte from 128 up.
            ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << "byte " << i;
            // A line feed counts only straight after a carriage return. A carriage return alone is
            // allowed, since the readers split there.
            if (c == '\n') {
                ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << "bare line feed at byte " << i;
            }
        }
    }
}

TEST(TextFiles, MandatoryFileHoldsEveryThresholdOnce) {
    std::string s = ReadDat("mandatory.txt");
    std::map<std::string, int> seen;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find('\r', pos);
        // A last line without a carriage return runs to the end of the text; pos then lands past
        // the size and the loop stops.
        if (end == std::string::npos) end = s.size();
        std::string line = s.substr(pos, end - pos);
        pos = end + 1;
        // Steps over the line feed of a CR LF pair, which would otherwise begin the next line and
        // become part of its key.
        if (pos < s.size() && s[pos] == '\n') ++pos;
        // Blank lines and those starting with a semicolon need no colon; any other line without
        // one fails the test.
        if (line.empty() || line[0] == ';') continue;
        size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        // Only the text before the first colon is the key, taken exactly, so a space before the
        // colon would make a different key.
        seen[line.substr(0, colon)]++;
    }
    for (int i = 1; i <= 8; ++i) {
        // A key that was not found reads as 0 and a repeated one as 2 or more, so both fail. Keys
        // outside these sixteen are not checked.
        EXPECT_EQ(seen["AVALANCHE" + std::to_string(i)], 1) << i;
        EXPECT_EQ(seen["OVERLORD" + std::to_string(i)], 1) << i;
    }
}

} // namespace
