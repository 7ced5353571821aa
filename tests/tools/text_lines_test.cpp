/*
 * Pins down how tabbed text is read: files are split into lines whatever their line ends, and
 * lines into cells at tabs, with empty lines and cells kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/common/text_lines.h"

namespace {

TEST(TextLines, LineEndsOfAnySystemReadTheSame) {
    std::string path = std::string(KSV_BINARY_DIR) + "/test_text_lines.txt";
    // The second text ends in a line break, yet no fifth, empty line may follow "last".
    const std::vector<std::string> want = {"index\tname", "", "1\tHurricane I\t", "last"};
    for (const char* text :
         {"index\tname\n\n1\tHurricane I\t\nlast", "index\tname\r\n\r\n1\tHurricane I\t\r\nlast\r\n"}) {
        // Binary mode keeps the line ends exactly as spelled here on every system.
        std::ofstream(path, std::ios::binary) << text;
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTextLines(path, &lines));
        EXPECT_EQ(lines, want);
    }
    std::filesystem::remove(path);
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadTextLines(path, &lines));
}

TEST(TextLines, TabsSplitKeepingEmptyCells) {
    // One cell more than there are tabs, so an empty line still gives one cell.
    struct Case {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\tb", {"a", "b"}},
        {"a\t\tc", {"a", "", "c"}},
        {"a\tb\t", {"a", "b", ""}}, // a trailing empty cell still counts against the header
        {"\t", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTabs(c.line), c.cells) << c.line;
}

} // namespace
