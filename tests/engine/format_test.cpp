/*
 * Pins down how the engine's printf-like formatter turns a format and typed arguments into bounded
 * text. The tables of cases go through F, which formats into a 512-byte array and returns the
 * text, and Check, which compares each row. Tests that depend on the destination size, null
 * pointers, a run-time argument list or the parsed records call the formatter directly.
 * AppendFormat and the growing TextBuffer come last.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Taking arguments by reference keeps array types, so a char[4] arrives with its length instead of
// decaying to a pointer. The X fill exposes a call that writes nothing: it would return 511 X's,
// not an empty string.
template <typename... A> std::string F(const char* format, const A&... args) {
    char out[512];
    std::memset(out, 'X', sizeof out);
    out[511] = 0;
    Sprintf(out, format, args...);
    return out;
}

struct Case {
    const char* what;
    std::string got;
    std::string want;
};

// Every got was computed while the table was built. EXPECT_EQ lets the remaining rows run after a
// mismatch.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Formatter, ConversionsWidthsAndPrecision) {
    // With a precision, a number is first filled with zeros on the left to the width, then cut to
    // the precision from the left: %5.2d of 7 goes 00007, then 00. The sign counts as an ordinary
    // character, hence 0-5. %C keeps the low byte, so 0x142 prints as 0x42, B.
    Check({
        {"percent", F("Light:%3d%%", 50), "Light: 50%"},
        {"percent inside", F("100%%done"), "100%done"},
        {"i and u are signed", F("%i %u", -42, 0x80000000u), "-42 -2147483648"},
        {"minus has no effect on numbers", F("%-3d", 7), "  7"},
        {"zero flag has no effect", F("%02d", 5), " 5"},
        {"precision fills with zeros", F("%2.2d", 5), "05"},
        {"precision cuts", F("%2.2d", 123), "12"},
        {"cut after fill", F("%5.2d", 7), "00"},
        {"sign inside the fill", F("%3.3d", -5), "0-5"},
        {"string left", F("%-20.20s|", "Alpha"), "Alpha               |"},
        {"string right", F("%20.20s|", "Alpha"), "               Alpha|"},
        {"string cut", F("%-20.20s|", "ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQRST|"},
        {"character", F("[%c%C]", 'A', 0x142), "[AB]"},
        {"null string", F("[%s]", nullptr), "[]"},
        {"std::string", F("%s", std::string("text")), "text"},
        {"plain text", F("no conversions"), "no conversions"},
        {"unfinished conversion stays", F("abc %5"), "abc %5"},
        {"lone percent at end", F("100%"), "100%"},
    });
}

TEST(Formatter, FloatingPointEightDigitsAndThreeDigitExponent) {
    // The letter makes no difference: the value is rounded to eight digits, and exponents -1 to 7
    // print fixed. Rounding comes first, so 99999999.5 becomes 1 with exponent 8 and leaves the
    // fixed form. Trailing zeros go, but the point stays.
    Check({
        {"large", F("%g", 123456789.0), "1.2345679e+008"},
        {"whole number keeps point", F("%f", 3.0), "3."},
        {"below -1 goes exponent", F("%e", 0.05), "5.e-002"},
        {"exponent -1 stays fixed", F("%g", 0.5), "0.5"},
        {"exponent 7 stays fixed", F("%g", 12345678.0), "12345678."},
        {"rounding moves the exponent", F("%G", 99999999.5), "1.e+008"},
        {"negative", F("%g", -2.25), "-2.25"},
        {"tiny", F("%g", 1e-300), "1.e-300"},
        {"zero", F("%g", 0.0), "0."},
        {"float argument", F("%g", 1.5f), "1.5"},
        {"width fills zeros with precision", F("%6.6g", 2.5), "0002.5"},
    });
}

TEST(Formatter, MessageNumbersPrintNothing) {
    // In a string argument, the cut runs from the last percent and needs @ as the final character.
    // It happens before the precision applies: %.3s looks at up to 10 characters, enough for the 8
    // of ab%1234@, and ab is left.
    Check({
        {"in format", F("%.20s has %d damage%422@", "Spitfire", 3), "Spitfire has 3 damage"},
        {"mid format", F("In One Minute%367@ now"), "In One Minute now"},
        {"date line", F("Email %2.2d:%2.2d, %2.2d/%2.2d/%d %4262@", 9, 5, 3, 7, 1944),
         "Email 09:05, 03/07/1944 "},
        {"argument ending in one", F("%s", "~ Hurricane is DESTROYED%4521@"), "~ Hurricane is DESTROYED"},
        {"from last percent, digits or not", F("%s", "a%b%cd@"), "a%b"},
        {"not at end: kept", F("%s", "50%1@ left"), "50%1@ left"},
        {"at sign without percent", F("%s", "mail@"), "mail@"},
        {"stripped within precision + 7", F("%.3s|", "ab%1234@"), "ab|"},
    });
}

TEST(Formatter, InvalidFormatsPrintUnchangedOrNothing) {
    // One unsupported conversion turns the whole format into plain text, so even the valid %d
    // before %ld is not replaced.
    Check({
        {"x", F("%x", 255), "%x"},
        {"l", F("%d %ld", 1, 2), "%d %ld"},
        {"star", F("%*d", 3, 4), "%*d"},
        {"hash", F("%#g", 1.0), "%#g"},
    });
    // The limit is 511 characters plus the terminator. A format of 512 yields an empty string, not
    // a shortened one.
    std::string longFormat(512, 'a');
    EXPECT_EQ(F(longFormat.c_str()), "");
    std::string fits(511, 'b');
    EXPECT_EQ(F(fits.c_str()), fits);
}

TEST(Formatter, ArgumentsAreTypedAndMissingOnesPrintNothing) {
    char fixed[4] = {'a', 'b', 'c', 'd'}; // a record field without a terminating zero
    // An argument of the wrong kind, or none at all, prints as empty while the text around it
    // stays. Numbers convert between integer and double: 2.9 loses its fraction, and 1e30 prints
    // nothing because no integer can hold it.
    Check({
        {"missing", F("%d and %s|", 5), "5 and |"},
        {"none at all", F("[%s|%d|%c|%g]"), "[|||]"},
        {"number for string", F("[%s]", 42), "[]"},
        {"string for number", F("[%d]", "text"), "[]"},
        {"string for character", F("[%c]", "text"), "[]"},
        {"double for integer", F("%d", 2.9), "2"},
        {"huge double for integer", F("[%d]", 1e30), "[]"},
        {"integer for double", F("%g", 3), "3."},
        {"unterminated array", F("%s|", fixed), "abcd|"},
        {"percent takes no argument", F("%d%%%d", 1, 2), "1%2"},
    });
}

TEST(Formatter, FiftiethConversionIsText) {
    std::string format;
    FmtArg items[50];
    for (int i = 0; i < 50; ++i) {
        format += "%d,";
        items[i] = MakeFmtArg(i);
    }
    char out[512];
    FmtArgs args{items, 50};
    Vsprintf(out, format.c_str(), args);
    std::string want;
    // Items 0 to 48 are converted; the last %d stays as written although items[49] exists.
    for (int i = 0; i < 49; ++i)
        want += std::to_string(i) + ",";
    want += "%d,";
    EXPECT_EQ(out, want);
}

TEST(Formatter, PiecesThatDoNotFitAreDroppedWhole) {
    std::string big(600, 'z');
    EXPECT_EQ(F("<%s>", big.c_str()), "<>");
    // 500 + 13 would pass 511, so the middle piece goes. The tail is still tried and fits at 504.
    std::string text500(500, 'y');
    EXPECT_EQ(F("%s%s%s", text500.c_str(), "0123456789ABC", "tail"), text500 + "tail");
}

TEST(Formatter, OutputBoundedByDestination) {
    struct {
        char out[8];
        char guard[8];
    } area;
    std::memset(&area, '#', sizeof area);
    Sprintf(area.out, "%s", "abcdefghij");
    EXPECT_STREQ(area.out, "");
    // Eight bytes hold seven characters: abc plus five digits is one too many, while abc plus four
    // just fits.
    Sprintf(area.out, "abc%d", 12345);
    EXPECT_STREQ(area.out, "abc");
    Sprintf(area.out, "abc%d", 1234);
    EXPECT_STREQ(area.out, "abc1234");
    // Literal text, unlike a converted piece, is cut to the room left.
    Sprintf(area.out, "abcdefghijkl%d", 1);
    EXPECT_EQ(std::strlen(area.out), 7u);
    EXPECT_EQ(std::string(area.guard, 8), std::string(8, '#'));

    char wide[1024];
    std::string big(600, 'w');
    Sprintf(wide, "%s", big.c_str());
    EXPECT_STREQ(wide, ""); // never more than 511 characters

    char heapText[16];
    char* p = heapText;
    // A plain pointer carries no size, so the caller passes it, terminator included.
    Sprintf(p, 5, "%d", 1234);
    EXPECT_STREQ(p, "1234");
    Sprintf(p, 5, "%d", 12345);
    EXPECT_STREQ(p, "");
}

TEST(Formatter, NullsAndAliasing) {
    char out[32] = "keep";
    // A null format leaves the destination alone here, whereas FormatText below empties it.
    Sprintf(out, nullptr, 1);
    EXPECT_STREQ(out, "keep");
    Sprintf(static_cast<char*>(nullptr), 10, "%d", 1);
    FormatText(32, out, nullptr, FmtArgs{});
    EXPECT_STREQ(out, "");
    Sprintf(out, "start");
    // The destination is its own argument, so its old text must be read before being overwritten.
    Sprintf(out, "%s and more", out);
    EXPECT_STREQ(out, "start and more");
}

TEST(Formatter, ParseFormatRecords) {
    FormatSpec specs[kFormatMaxSpecs];
    ASSERT_EQ(ParseFormat("a%-5.3s%%%12@ %+d", specs), 4);
    struct Want {
        int32_t kind, index, flags, width, precision, start, end;
    };
    // Offsets are inclusive: %-5.3s covers 1 to 6. The index counts records, not arguments, a
    // message number is kept in width, and an all-zero record ends the list.
    const Want want[] = {
        {FMT_STRING, 0, 1, 5, 3, 1, 6},
        {FMT_PERCENT, 1, 0, 0, 0, 7, 7},
        {FMT_MESSAGE_NUMBER, 2, 0, 12, 0, 9, 12},
        {FMT_INTEGER, 3, 2, 0, 0, 14, 16},
        {0, 0, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(specs[i].kind, want[i].kind) << i;
        EXPECT_EQ(specs[i].index, want[i].index) << i;
        EXPECT_EQ(specs[i].flags, want[i].flags) << i;
        EXPECT_EQ(specs[i].width, want[i].width) << i;
        EXPECT_EQ(specs[i].precision, want[i].precision) << i;
        EXPECT_EQ(specs[i].start, want[i].start) << i;
        EXPECT_EQ(specs[i].end, want[i].end) << i;
    }
    EXPECT_EQ(ParseFormat("%x", specs), 0);
    EXPECT_EQ(ParseFormat("", specs), 0);
    EXPECT_EQ(ParseFormat(std::string(512, 'q').c_str(), specs), -1);
    // A width too large for 32 bits is clamped, and the resulting piece can never fit.
    EXPECT_EQ(ParseFormat("%99999999999d", specs), 1);
    EXPECT_EQ(specs[0].width, 0x7FFFFFFF);
    EXPECT_EQ(F("[%99999999999d]", 1), "[]");
}

TEST(Formatter, AppendFormatBuildsSeparatedList) {
    char dest[512] = "";
    AppendFormat(dest, ", ", "%d", 1);
    EXPECT_STREQ(dest, "1");
    AppendFormat(dest, ", ", "%s", "two");
    EXPECT_STREQ(dest, "1, two");
    AppendFormat(dest, nullptr, "!");
    EXPECT_STREQ(dest, "1, two!");
    // The 7 is the text so far and the 2 the separator. The joined length may reach 510 but not
    // 511; otherwise dest stays unchanged, separator included.
    std::string fill(511 - 7 - 2, 'f'); // would reach 511 characters
    AppendFormat(dest, ", ", "%s", fill.c_str());
    EXPECT_STREQ(dest, "1, two!");
    fill.pop_back();
    AppendFormat(dest, ", ", "%s", fill.c_str());
    EXPECT_EQ(std::strlen(dest), 510u);

    char small[8] = "ab";
    AppendFormat(small, "-", "%s", "cdef"); // 7 characters: one too many for 8 bytes
    EXPECT_STREQ(small, "ab");
    AppendFormat(small, "-", "%s", "cde");
    EXPECT_STREQ(small, "ab-cde");
    AppendFormat(small, "", "%s", "g");
    EXPECT_STREQ(small, "ab-cde");
}

TEST(TextBuffer, ReserveGrowsAndKeepsText) {
    TextBuffer b;
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(TextBufferText(b), nullptr);
    EXPECT_EQ(TextBufferReserve(b, 8), 8);
    std::strcpy(TextBufferText(b), "hello");
    // Asking for less than the capacity never shrinks the buffer.
    EXPECT_EQ(TextBufferReserve(b, 4), 8);
    EXPECT_EQ(TextBufferReserve(b, 64), 64);
    EXPECT_STREQ(TextBufferText(b), "hello");
    EXPECT_EQ(TextBufferText(b)[63], 0);
    TextBufferFree(b);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(TextBufferText(b), nullptr);
}

} // namespace
