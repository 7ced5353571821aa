/*
 * Exercises the recipe list reader through real files on disk. Each test hands its text to one
 * helper, which writes it out, has it parsed and returns the error text. Good lists are then
 * checked through the parsed recipes, bad ones through the line number and wording of the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundgen/recipe.h"

namespace {

// Reads a one-file recipe list; the error (empty on success) comes back.
std::string ReadList(const std::string& text, std::vector<soundgen::Recipe>* out) {
    // Named by the running test: ctest runs this file's tests at once.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string path = std::string(KSV_BINARY_DIR) + "/test_recipe_list_" + test->name() + ".txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // reader opens the file.
    std::ofstream(path) << text;
    std::string error;
    bool ok = soundgen::ReadRecipes(path, out, &error);
    std::filesystem::remove(path);
    // Holds for each list read here: failure comes with a message, success with none.
    EXPECT_EQ(ok, error.empty());
    return error;
}

TEST(SoundRecipes, ReadsNamesKindsAndSettings) {
    std::vector<soundgen::Recipe> r;
    ASSERT_EQ(ReadList("# comment\n\nclick1.wav click dur=0.2 seed=7 # trailing\n"
                       "chatter1.wav chatter text=CQ dur=3\n",
                       &r),
              "");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].file, "click1.wav");
    EXPECT_EQ(r[0].kind, "click");
    // The second argument is the fallback. The line sets dur, so 0.2 wins over 1; it has no gain,
    // so the next check gets its own 0.5 back.
    EXPECT_DOUBLE_EQ(r[0].Num("dur", 1), 0.2);
    EXPECT_DOUBLE_EQ(r[0].Num("gain", 0.5), 0.5);
    EXPECT_EQ(r[1].Text("text", ""), "CQ");
}

TEST(SoundRecipes, RefusesLinesThatWouldWriteElsewhereOrNeverEnd) {
    // The text in says need only occur somewhere in the error. A number must be used up whole, so
    // 1.5s is refused although it starts with 1.5, while 1e9 parses and fails on its range.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"../escape.wav click", "not a plain .wav file name"},
        {"sub/click.wav click", "not a plain .wav file name"},
        {"click.bmp click", "not a plain .wav file name"},
        {".wav click", "not a plain .wav file name"},
        {"click.wav", "no kind"},
        {"click.wav click dur", "expected key=value"},
        {"click.wav click dur=abc", "dur=abc is not a number"},
        {"click.wav click dur=1.5s", "dur=1.5s is not a number"},
        {"click.wav click gain=nan", "gain=nan is not a number"},
        {"click.wav click dur=-1", "dur=-1 is out of range"},
        {"click.wav click dur=1e9", "dur=1e9 is out of range"},
        {"theme.wav theme tempo=0", "tempo=0 is out of range"},
        {"morse.wav morse wpm=0", "wpm=0 is out of range"},
        {"click.wav click seed=-3", "seed=-3 is out of range"},
        {"theme.wav theme key=", "key has no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<soundgen::Recipe> r;
        std::string error = ReadList(std::string("ok.wav click\n") + c.line + "\n", &r);
        EXPECT_NE(error.find(":2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::vector<soundgen::Recipe> r;
    EXPECT_NE(ReadList("a.wav click\nb.wav click\na.wav wind\n", &r).find(":3: a.wav is listed twice"),
              std::string::npos);
}

} // namespace
