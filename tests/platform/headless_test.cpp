/*
 * Drives the headless platform with small script files and checks the events, clock, frames and
 * log it gives back, then tests settings parsing and PNG output. Script tests write a temporary
 * file, load it, move a virtual clock by waiting or sleeping, and drain what is due at that
 * moment, so their timing is exact. Frame tests open a window and present before they read the
 * frame. The PNG tests parse the written files with zlib instead of comparing them with a stored
 * image.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/png_writer.h"

namespace {

// The file is closed before the name is returned, so a loader sees the full text. The caller
// removes the file.
std::string WriteTemp(const std::string& text) {
    // mkstemp replaces the six X characters in place, so this has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ksv_script_XXXXXX";
    int fd = mkstemp(tmpl);
    FILE* f = fdopen(fd, "w");
    std::fputs(text.c_str(), f);
    // fdopen handed the descriptor to the stream, so this one call flushes the text and closes
    // both.
    std::fclose(f);
    return tmpl;
}

// Collects events until a poll finds none. Polling does not advance the virtual clock, so events
// scripted for later stay queued and a test can check each moment separately.
std::vector<PlatEvent> Drain() {
    std::vector<PlatEvent> out;
    PlatEvent e;
    while (PlatPollEvent(&e)) out.push_back(e);
    return out;
}

class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before PlatInit, which has to find the choice of platform in place; the 1 replaces a
        // value already in the environment.
        setenv("KSV_PLATFORM", "headless", 1);
        PlatInit();
        // A fatal failure in SetUp skips the test body, so no test here runs against a real
        // display.
        ASSERT_TRUE(PlatIsHeadless());
        PlatHeadlessLoadScript(nullptr);
    }
};

TEST_F(Headless, ScriptEventsArriveOnTheVirtualClock) {
    std::string path = WriteTemp(
        "# start\nmove 10 20\nwait 100\nclick 30 40\nwait 50\nkey F12\nchar ctrl+c\ntype a#b\nwheel -120\n");
    PlatHeadlessLoadScript(path.c_str());
    // Times are compared as differences from this reading, so the test does not depend on where
    // the clock stands at the start.
    uint32_t t0 = PlatTicks();

    // The move stands before the first wait and is due at once; everything after "wait 100" must
    // still be held back.
    auto first = Drain();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, PLAT_EV_MOUSE_MOVE);
    EXPECT_EQ(first[0].x, 10);
    EXPECT_EQ(first[0].y, 20);

    // Waiting jumps the clock to the next scripted event, no further.
    PlatWaitEvent(1000);
    EXPECT_EQ(PlatTicks() - t0, 100u);
    auto click = Drain();
    ASSERT_EQ(click.size(), 2u);  // move and press; the release comes 1 ms later
    EXPECT_EQ(click[1].type, PLAT_EV_LBUTTON_DOWN);
    PlatSleep(1);
    auto up = Drain();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, PLAT_EV_LBUTTON_UP);

    // The clock stands at 101 after the release, so 50 more brings it to 151, past the script's
    // second wait, and all remaining lines are due together.
    PlatSleep(50);
    auto rest = Drain();
    // Ctrl+C arrives as the control character 3, C being the third letter. The # inside "a#b" is
    // typed text, since a comment mark counts at the start of a line and not in the middle of an
    // argument.
    std::vector<std::pair<int32_t, int32_t>> want = {
        {PLAT_EV_KEY_DOWN, 0x7B}, {PLAT_EV_KEY_UP, 0x7B}, {PLAT_EV_CHAR, 3},
        {PLAT_EV_CHAR, 'a'},      {PLAT_EV_CHAR, '#'},    {PLAT_EV_CHAR, 'b'}, {PLAT_EV_WHEEL, -120}};
    ASSERT_EQ(rest.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(rest[i].type, want[i].first) << i;
        EXPECT_EQ(rest[i].value, want[i].second) << i;
    }
    std::remove(path.c_str());
}

// A scripted key press delivers what a real one does: the key, the character
// it types (if any), the release.
TEST_F(Headless, KeyDeliversTheKeyAndItsCharacter) {
    // Each row pairs a key name with the key code and character expected from it. Names work in
    // either case, and "0x41" gives the code directly. Letters type in lower case even when named
    // "Q", because no shift is held.
    struct Case {
        const char* name;
        int32_t vk;
        int32_t ch; // 0: no character
    } cases[] = {
        {"ESC", 0x1B, 27}, {"enter", 0x0D, 13}, {"BACK", 0x08, 8},  {"TAB", 0x09, 9}, {"SPACE", 0x20, ' '},
        {"q", 'Q', 'q'},   {"Q", 'Q', 'q'},     {"0x41", 'A', 'a'}, {"7", '7', '7'},  {"CTRL+C", 'C', 3},
        {"F1", 0x70, 0},   {"LEFT", 0x25, 0},   {"SHIFT", 0x10, 0},
    };
    for (const Case& c : cases) {
        std::string path = WriteTemp(std::string("key ") + c.name + "\n");
        PlatHeadlessLoadScript(path.c_str());
        // For "q" this builds key down 'Q', character 'q', key up 'Q'. For "F1" the middle entry
        // is left out. CTRL+C reports just the C key, with no separate events for Ctrl.
        std::vector<std::pair<int32_t, int32_t>> want = {{PLAT_EV_KEY_DOWN, c.vk}};
        if (c.ch) want.push_back({PLAT_EV_CHAR, c.ch});
        want.push_back({PLAT_EV_KEY_UP, c.vk});
        // No sleep is needed before this: unlike a click, whose release comes 1 ms later, the
        // press and release of a key are due at the same time.
        auto got = Drain();
        ASSERT_EQ(got.size(), want.size()) << c.name;
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(got[i].type, want[i].first) << c.name << " " << i;
            EXPECT_EQ(got[i].value, want[i].second) << c.name << " " << i;
        }
        std::remove(path.c_str());
    }
}

TEST_F(Headless, BadScriptEndsTheRunWithItsLine) {
    std::string path = WriteTemp("move 1 2\nfly 3\n");
    // EXPECT_EXIT runs the load in a child process, so the exit with code 3 does not end the test
    // program. The message is matched as a pattern against the child's stderr.
    EXPECT_EXIT(PlatHeadlessLoadScript(path.c_str()), ::testing::ExitedWithCode(3), ":2: unknown command fly");
    std::remove(path.c_str());
}

// Every damaged line follows a good one, so the expected line number 2 also proves that lines are
// counted from 1. The cases cover missing, surplus, negative, overflowing and half-numeric
// arguments.
TEST_F(Headless, DamagedScriptLinesAreRefusedWithTheirLine) {
    struct Case {
        // For key commands the whole rest of the line is taken as the name, which is why "A B" is
        // reported as one unknown key.
        const char* line;
        const char* message;
    } cases[] = {
        {"wait -1", ":2: wait needs 1 number"},
        {"wait 99999999999999999999", ":2: wait needs 1 number"},
        {"wait 10abc", ":2: wait needs 1 number"},
        {"wait", ":2: wait needs 1 number"},
        {"move 5", ":2: move needs 2 numbers"},
        {"click 1 2 3", ":2: click needs 2 numbers"},
        {"wheel 0x10", ":2: wheel needs 1 number"},
        {"lup 7", ":2: lup needs 2 numbers"},
        {"key", ":2: unknown key"},
        {"key F1junk", ":2: unknown key \"F1junk\""},
        {"key F13", ":2: unknown key"},
        {"key A B", ":2: unknown key \"A B\""},
        {"char 99999999999", ":2: unknown key"},
        {"close now", ":2: close takes no argument"},
        {"activate 1", ":2: activate takes no argument"},
    };
    for (const Case& c : cases) {
        std::string path = WriteTemp(std::string("move 1 2\n") + c.line + "\n");
        EXPECT_EXIT(PlatHeadlessLoadScript(path.c_str()), ::testing::ExitedWithCode(3), c.message) << c.line;
        std::remove(path.c_str());
    }
    // Waits that add up past the 32-bit clock are refused too.
    std::string many;
    // Each wait is acceptable alone. 49 of them make 4,233,600,000 ms, which still fits below
    // 4,294,967,296; the 50th brings the sum to 4,320,000,000, which does not.
    for (int i = 0; i < 50; i++)
        many += "wait 86400000\n";
    std::string path = WriteTemp(many + "key A\n");
    EXPECT_EXIT(PlatHeadlessLoadScript(path.c_str()), ::testing::ExitedWithCode(3), "past the clock's range");
    std::remove(path.c_str());
}

TEST_F(Headless, LongLinesAreReadWhole) {
    // A line far past any buffer: its tail must not run as a command.
    const std::string text(5000, 'x');
    std::string path = WriteTemp("type " + text + "close\n# " + std::string(3000, 'y') + " close\nkey F1\n");
    PlatHeadlessLoadScript(path.c_str());
    // The file can go before the events are drained, because loading has already read the script
    // in full.
    std::remove(path.c_str());
    std::vector<PlatEvent> events = Drain();
    // 5000 x characters, the 5 letters of "close", then down and up for F1, which types no
    // character: 5007 events. The comment line adds none.
    ASSERT_EQ(events.size(), text.size() + 5 + 2);
    for (size_t i = 0; i < text.size(); i++)
        ASSERT_EQ(events[i].type, PLAT_EV_CHAR) << i;
    // Index 5000 is the first letter of the tail, still typed as text; index 5005 is the first
    // event after it.
    EXPECT_EQ(events[text.size()].value, 'c');
    EXPECT_EQ(events[text.size() + 5].type, PLAT_EV_KEY_DOWN);
    EXPECT_EQ(events[text.size() + 5].value, 0x70);
    for (const PlatEvent& e : events)
        EXPECT_NE(e.type, PLAT_EV_CLOSE);
}

TEST(SettingsStore, HandWrittenLinesAreTakenAsMeant) {
    char tmpl[] = "/tmp/ksv_settings_XXXXXX";
    const std::string path = std::string(mkdtemp(tmpl)) + "/settings.conf";
    // The path must be in the environment before PlatReloadSettings below, which reads the file it
    // names.
    setenv("KSV_CONFIG", path.c_str(), 1);
    const std::string longPassword(3000, 'p');
    {
        FILE* f = std::fopen(path.c_str(), "w");
        // A UTF-8 byte order mark and a CRLF ending, as some editors leave them. Neither may
        // become part of the name or the value.
        std::fputs("\xEF\xBB\xBFPlatform=sdl\r\n", f);
        // If this long comment were read in pieces, its tail would count as a setting of its own
        // and give Windowed the value 5.
        std::fputs(("# " + std::string(2000, 'c') + "Windowed=5\n").c_str(), f);
        // Reading with automatic base detection would take the leading zero for octal, where 8 is
        // not a digit.
        std::fputs("Windowed=08\n", f);
        // Blanks around the name and the value are dropped, while the one inside the value stays.
        std::fputs("  SaveArchivePassword = secret word  \n", f);
        std::fputs(("LongPassword=" + longPassword + "\n").c_str(), f);
        std::fputs("Mask=0xFFFFFFFF\n", f);
        std::fputs("Bad=12abc\n", f);
        std::fputs("a line with no value\n", f);
        std::fclose(f);
    }
    PlatReloadSettings();
    ::testing::internal::CaptureStderr();
    std::string text;
    int32_t v = 0;
    EXPECT_TRUE(PlatGetSettingText("Platform", &text));
    EXPECT_EQ(text, "sdl");
    EXPECT_TRUE(PlatGetSettingInt("Windowed", &v));
    EXPECT_EQ(v, 8) << "decimal with a leading zero, and no comment tail";
    EXPECT_TRUE(PlatGetSettingText("SaveArchivePassword", &text));
    EXPECT_EQ(text, "secret word");
    EXPECT_TRUE(PlatGetSettingText("LongPassword", &text));
    EXPECT_EQ(text, longPassword);
    EXPECT_TRUE(PlatGetSettingInt("Mask", &v));
    // A hexadecimal value may fill all 32 bits; 0xFFFFFFFF has the bit pattern of -1 in an
    // int32_t.
    EXPECT_EQ(v, -1);
    // Trailing letters make the whole value invalid; the leading 12 is not taken as a number.
    EXPECT_FALSE(PlatGetSettingInt("Bad", &v));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The line without an equals sign is the eighth written, counting the comment line too.
    EXPECT_NE(log.find(":8: not a name=value line"), std::string::npos) << log;
    EXPECT_EQ(log.find("a line with no value"), std::string::npos) << "the line itself may hold a secret";
    EXPECT_NE(log.find("Bad is not a number"), std::string::npos) << log;
    // What reading would change is never written.
    EXPECT_FALSE(PlatSetSettingText("Name", " padded"));
    // A name with a leading blank would come back trimmed, and one starting with # would come back
    // as a comment.
    EXPECT_FALSE(PlatSetSettingText(" Name", "x"));
    EXPECT_FALSE(PlatSetSettingText("#Name", "x"));
    EXPECT_FALSE(PlatSetSettingText("Name", "a\rb"));
    std::remove(path.c_str());
    unsetenv("KSV_CONFIG");
    // Reloads once the variable is gone, so later tests do not see values from this file.
    PlatReloadSettings();
}

TEST_F(Headless, SleepMovesTheClockOnlyOnTheMainThread) {
    PlatSetMainThread();
    uint32_t t0 = PlatTicks();
    PlatSleep(250);
    // The virtual clock moves by exactly the time slept, and a sleep of 0 leaves it where it is.
    EXPECT_EQ(PlatTicks() - t0, 250u);
    PlatSleep(0);
    EXPECT_EQ(PlatTicks() - t0, 250u);
}

TEST_F(Headless, PresentKeepsTheFrameAndMessageBoxesAreLogged) {
    ASSERT_TRUE(PlatOpenWindow("t", 4, 2, false));
    uint16_t px[3 * 2] = {1, 2, 3, 4, 5, 6};  // pitch 3, width 2
    // The window is 4 x 2, but the frame takes the presented size, 2 x 2. Pitch counts pixels, so
    // the second row starts at px[3].
    PlatPresent(px, 2, 2, 3);
    const uint16_t* f = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PlatHeadlessFrame(&f, &w, &h));
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[1], 2);
    // The frame is packed without padding: its second row follows at once, and the 3 at the end of
    // the first source row is gone.
    EXPECT_EQ(f[2], 4);
    EXPECT_EQ(f[3], 5);
    PlatMessageBox("text here", "ERROR");
    EXPECT_NE(PlatHeadlessLog().find("[ERROR] text here"), std::string::npos);
}

// The frame is the pixels as they stand when it is looked at, until the
// presenter lets them go: then it keeps what they held at that moment.
TEST_F(Headless, TheFrameIsTakenWhenReadOrWhenThePixelsAreLetGo) {
    ASSERT_TRUE(PlatOpenWindow("t", 2, 1, false));
    std::vector<uint16_t> px = {7, 8};
    PlatPresent(px.data(), 2, 1, 2);
    px[0] = 9; // drawn again and presented again before anyone looked
    PlatPresent(px.data(), 2, 1, 2);
    const uint16_t* f = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PlatHeadlessFrame(&f, &w, &h));
    EXPECT_EQ(f[0], 9);
    // Changed after the last read, so the copy taken at release must hold 9 and 5, not the 9 and 8
    // seen before.
    px[1] = 5;
    PlatPresent(px.data(), 2, 1, 2);
    PlatReleaseFrame();
    // Two elements fit the existing storage, so this overwrites the very memory that was
    // presented. A frame still pointing there would read 1 and 1.
    px.assign({1, 1}); // the presenter reuses its memory
    ASSERT_TRUE(PlatHeadlessFrame(&f, &w, &h));
    EXPECT_EQ(f[0], 9);
    EXPECT_EQ(f[1], 5);
}

// PNG stores numbers with the high byte first. The first byte is widened before its shift, since a
// value of 0x80 or more would not fit a signed int.
uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

TEST(PngWriter, WritesAValidImageWithTheExactPixels) {
    // Pure red, green, blue and white in RGB565 on a 3 x 2 image with pitch 4.
    const uint16_t px[8] = {0xF800, 0x07E0, 0x001F, 0, 0xFFFF, 0x0000, 0x8410, 0};
    std::string path = "/tmp/ksv_png_test.png";
    ASSERT_TRUE(PlatWritePng(path.c_str(), px, 3, 2, 4));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<unsigned char> d(4096);
    d.resize(std::fread(d.data(), 1, d.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    // The 8-byte signature and the 25-byte header chunk make 33 bytes, so the fixed offsets below
    // stay inside the data.
    ASSERT_GT(d.size(), 33u);
    EXPECT_EQ(0, std::memcmp(d.data(), "\x89PNG\r\n\x1a\n", 8));
    // Width follows the signature (8), the chunk length (4) and the chunk type (4), at offset 16;
    // height comes next at 20.
    EXPECT_EQ(Be32(&d[16]), 3u);
    EXPECT_EQ(Be32(&d[20]), 2u);
    // Walk the chunks, check every CRC and inflate the image data.
    size_t pos = 8;
    std::vector<unsigned char> idat;
    // A chunk has 12 bytes besides its data: length, type and CRC, 4 each. The length field counts
    // the data alone.
    while (pos + 12 <= d.size()) {
        uint32_t len = Be32(&d[pos]);
        ASSERT_LE(pos + 12 + len, d.size());
        // The CRC covers the type and the data but not the length, so it starts at pos + 4 and
        // runs for len + 4 bytes.
        uLong crc = crc32(0, &d[pos + 4], len + 4);
        EXPECT_EQ(Be32(&d[pos + 8 + len]), uint32_t(crc));
        if (!std::memcmp(&d[pos + 4], "IDAT", 4)) idat.insert(idat.end(), &d[pos + 8], &d[pos + 8 + len]);
        pos += 12 + len;
    }
    // Each of the 2 rows is one filter byte and 3 pixels of 3 bytes, 20 bytes in all.
    std::vector<unsigned char> raw(2 * (1 + 9));
    uLongf rawLen = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawLen, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(rawLen, raw.size());
    // 0x8410 holds red 16, green 32 and blue 16. Repeating the high bits in the low ones gives 16
    // * 8 + 4 = 132 and 32 * 4 + 2 = 130. The fourth value of each source row is padding and must
    // not appear.
    const unsigned char want[20] = {0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 0, 132, 130, 132};
    EXPECT_EQ(0, std::memcmp(raw.data(), want, 20));
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The rows of a PNG's one IDAT, inflated: empty when they do not inflate to size bytes.
std::vector<unsigned char> InflatedRows(const std::string& png, size_t size) {
    const size_t at = png.find("IDAT");
    if (at == std::string::npos || at < 4) return {};
    // The chunk length is the 4 bytes before the type, and the data starts 4 bytes after it.
    const uint32_t len = Be32(reinterpret_cast<const unsigned char*>(png.data()) + at - 4);
    std::vector<unsigned char> raw(size);
    uLongf rawLen = raw.size();
    // rawLen goes in as the room available and comes back as the bytes produced, so a stream that
    // is too short is caught as well.
    if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(png.data()) + at + 4, len) != Z_OK ||
        rawLen != size)
        return {};
    return raw;
}

TEST(PngWriter, AFrameWrittenAfterAnotherIsTheFileItWouldBeAlone) {
    // Two whole strips of rows and a short one, with a pitch wider than the image.
    const int32_t w = 40, h = 37, pitch = 48;
    std::vector<uint16_t> a(size_t(pitch) * h);
    // A fixed multiplier scatters the values, padding included, so the picture varies but is the
    // same in every run.
    for (size_t i = 0; i < a.size(); i++)
        a[i] = uint16_t((i * 2654435761u) >> 9);
    std::vector<uint16_t> b = a;
    // Flips the lowest bit of red, green and blue, the smallest change that touches all three
    // channels.
    b[size_t(20) * pitch + 7] ^= 0x0821;  // in the middle strip
    b[size_t(36) * pitch + 39] ^= 0xFFFF; // the last pixel
    // The process id keeps test programs running at the same time from sharing files.
    const std::string base = "/tmp/ksv_png_frames_" + std::to_string(getpid());
    const std::string firstA = base + "a1.png", thenB = base + "b.png", againA = base + "a2.png",
                      aloneA = base + "a.png", aloneB = base + "b0.png";
    // One writer takes A, B and A again, so anything it carries over from the previous frame would
    // show as a difference from the files PlatWritePng makes from nothing.
    PngFrameWriter writer;
    ASSERT_TRUE(writer.Write(firstA.c_str(), a.data(), w, h, pitch));
    ASSERT_TRUE(writer.Write(thenB.c_str(), b.data(), w, h, pitch));
    ASSERT_TRUE(writer.Write(againA.c_str(), a.data(), w, h, pitch));
    ASSERT_TRUE(PlatWritePng(aloneA.c_str(), a.data(), w, h, pitch));
    ASSERT_TRUE(PlatWritePng(aloneB.c_str(), b.data(), w, h, pitch));
    const std::string fileB = FileBytes(thenB), fileA = FileBytes(aloneA);
    EXPECT_EQ(fileB, FileBytes(aloneB));
    EXPECT_EQ(FileBytes(firstA), fileA);
    EXPECT_EQ(FileBytes(againA), fileA);
    for (const std::string& path : {firstA, thenB, againA, aloneA, aloneB})
        std::remove(path.c_str());
    // The strips inflate as one stream, and the second frame differs from
    // the first in its two pixels alone.
    const size_t row = size_t(w) * 3 + 1;
    const std::vector<unsigned char> rowsA = InflatedRows(fileA, row * h),
                                     rowsB = InflatedRows(fileB, row * h);
    ASSERT_FALSE(rowsA.empty());
    ASSERT_FALSE(rowsB.empty());
    std::vector<std::pair<size_t, size_t>> changed; // (x, y), a filter byte as x -1
    for (size_t i = 0; i < rowsA.size(); i++) {
        // Each row is 121 bytes. Bytes 22 to 24 give (24 + 2) / 3 - 1 = 7, the pixel at x 7; byte
        // 0 gives -1, which wraps to the largest size_t and so matches no real column.
        const std::pair<size_t, size_t> at{(i % row + 2) / 3 - 1, i / row};
        // The bytes of one pixel are adjacent, so comparing with the last entry is enough to list
        // a pixel once.
        if (rowsA[i] != rowsB[i] && (changed.empty() || changed.back() != at)) changed.push_back(at);
    }
    const std::vector<std::pair<size_t, size_t>> want = {{7, 20}, {39, 36}};
    EXPECT_EQ(changed, want);
}

}  // namespace
