#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class TextDrawTest : public UiTest {
  protected:
    // The lines WrapText makes of text, stripped as the panels strip them.
    std::vector<std::string> Wrap(const std::string& text, int32_t width, int32_t maxLines = 20) {
        int32_t starts[50], lengths[50];
        int32_t n = WrapText(text.c_str(), starts, lengths, maxLines, int32_t(text.size()), width);
        std::vector<std::string> out;
        for (int32_t i = 0; i < n; i++) {
            std::vector<char> line(size_t(lengths[i]) + 1);
            StripControlChars(text.c_str() + starts[i], lengths[i], line.data());
            out.emplace_back(line.data());
        }
        return out;
    }
};

TEST_F(TextDrawTest, WidthsSumGlyphsAndSkipCodesBeyondTheFont) {
    const Font& f = *gCurrentFont;
    EXPECT_EQ(TextWidth("AW"), f.glyph[uint8_t('A')].width + f.glyph[uint8_t('W')].width);
    EXPECT_EQ(TextWidth("A\xC8W"), TextWidth("AW")); // code 200
    // Control characters measure with their own glyphs though they never draw.
    EXPECT_EQ(TextWidth("A\tW"), TextWidth("AW") + f.glyph[uint8_t('\t')].width);
    EXPECT_EQ(FontTextWidth("AW", &uitest::gBold),
              uitest::gBold.glyph[uint8_t('A')].width + uitest::gBold.glyph[uint8_t('W')].width);
    EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(TextDrawTest, WrapTextCases) {
    const int32_t wide = 1000;
    int32_t oneTwo = TextWidth("one two");
    struct Case {
        std::string text;
        int32_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two~three", wide, {"one two", "three"}},
        {"one two~three", oneTwo, {"one two", "three"}},
        {"a\r\nb\r\nc", wide, {"a b", "c"}},
        {"first line\nstill first", wide, {"first linestill first"}},
        // A wrapped line starts with its word, however many spaces the break had.
        {"alpha beta gamma", TextWidth("alpha beta") + 2, {"alpha beta", "gamma"}},
        {"alpha beta   gamma", TextWidth("alpha beta") + 2, {"alpha beta", "gamma"}},
        {"~report", wide, {"", "report"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text;
}

TEST_F(TextDrawTest, WrapTextCutsLongWordsAndStopsAtMaxLines) {
    // A word wider than the width is cut after the character that overflows.
    std::vector<std::string> lines = Wrap("abcdefghij", TextWidth("abc"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "abcd");
    EXPECT_EQ(lines[1].substr(0, 1), "e");
    EXPECT_EQ(Wrap("a~b~c~d~e", 500, 3).size(), 3u);
    EXPECT_TRUE(Wrap("anything", 0).empty());
}

TEST_F(TextDrawTest, DrawStringLimitsNewlinesAndCursor) {
    std::string longText(700, 'i');
    DrawString(0, 0, longText.c_str(), nullptr, nullptr);
    EXPECT_EQ(gTextX, 599 * gCurrentFont->glyph[uint8_t('i')].width);
    DrawString(300, 100, "ab\ncd", nullptr, nullptr);
    EXPECT_EQ(gTextX, TextWidth("cd"));
    EXPECT_EQ(gTextY, 100 + gCurrentFont->height);
    PrintMore("%s", "x");
    EXPECT_EQ(gTextX, TextWidth("cdx"));
    // Nothing is drawn without an active display.
    FillRectColour(nullptr, 0, false, nullptr, nullptr);
    InterlockedSet(&gGraphicsActive, 0);
    DrawString(10, 10, "HHH", nullptr, nullptr);
    InterlockedSet(&gGraphicsActive, 1);
    EXPECT_EQ(Px(12, 15), 0);
}

TEST_F(TextDrawTest, PrintCentredAndNegativeEdges) {
    SetFontColour(gCurrentFont, 0, 0xFFFFFF);
    int32_t w = TextWidth("Centre"), h = gCurrentFont->height;
    PrintCentred(100, 100, 300, 140, "%s", "Centre");
    EXPECT_EQ(gTextX, ((100 + 300 - w) >> 1) + w);
    PrintCentred(-20, 100, 0, 140, "%s", "Centre");
    EXPECT_EQ(gTextX, 20 + w);
    EXPECT_EQ(gTextY, (100 + 140 - h) >> 1);
    PrintCentred(100, -7, 300, 0, "%s", "Centre");
    EXPECT_EQ(gTextY, 7);
    // A box narrower than the text starts it left of the box.
    PrintCentred(200, 0, 210, 20, "%s", "Centre");
    EXPECT_LT(gTextX - w, 200);
}

TEST_F(TextDrawTest, TextsFromDataPrintAsTheyStandAndNamesStayBounded) {
    // A 20-byte name with no terminator, followed by other bytes.
    struct {
        char name[20];
        char next[8];
    } rec;
    std::memset(rec.name, 'W', sizeof rec.name);
    std::memcpy(rec.next, "IIIIIII", 8);
    PrintAt(0, 0, "%s", rec.name);
    EXPECT_EQ(gTextX, 20 * gCurrentFont->glyph[uint8_t('W')].width);
    PrintAtLiteral(0, 40, "100% %d %s");
    EXPECT_EQ(gTextX, TextWidth("100% %d %s"));
}

TEST_F(TextDrawTest, PrintAtGoesIntoARedirectedPaneAsLiteralText) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 500, 400}, 0));
    RedirectToListPane(0, 100, 50, gControlTable);
    PrintAt(130, 80, "%s", "50% done %d");
    EndListPaneRedirect();
    ASSERT_EQ(gListPane[0].rowCount, 1);
    const ListRow& r = gListPane[0].rows[0];
    EXPECT_STREQ(r.text, "50% done %d");
    EXPECT_EQ(r.x, 100 + 30);
    EXPECT_EQ(r.y, 30 + 1);
    // A pane that is not open takes nothing: the text is drawn instead.
    CloseListPane(0);
    RedirectToListPane(0, 100, 50, gControlTable);
    PrintAt(130, 80, "%s", "x");
    EndListPaneRedirect();
    EXPECT_EQ(gListPane[0].rowCount, 0);
}

// With no graphics a print leaves no mark and is not even formatted, but a
// pane that takes the text in still gets every formatted print.
TEST_F(TextDrawTest, WithoutGraphicsOnlyARedirectedPaneTakesPrints) {
    InterlockedSet(&gGraphicsActive, 0);
    gTextX = gTextY = -7;
    PrintAt(30, 40, "%d", 12);
    PrintAtClipped(30, 40, nullptr, "%d", 12);
    PrintMore("%d", 12);
    EXPECT_EQ(gTextX, -7);
    EXPECT_EQ(gTextY, -7);
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 500, 400}, 0));
    RedirectToListPane(0, 100, 50, gControlTable);
    PrintAt(130, 80, "%d of %s", 3, "four");
    EndListPaneRedirect();
    InterlockedSet(&gGraphicsActive, 1);
    ASSERT_EQ(gListPane[0].rowCount, 1);
    EXPECT_STREQ(gListPane[0].rows[0].text, "3 of four");
    CloseListPane(0);
}

} // namespace
