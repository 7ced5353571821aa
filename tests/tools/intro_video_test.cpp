/*
 * Checks the intro video by its bytes and by making it again. One test looks for container and
 * codec marks near the start of the file; the other runs the generator through the shell in a
 * scratch folder and compares its output with the runtime copy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/tools/file_bytes.h"

namespace fs = std::filesystem;

namespace {

fs::path Intro() {
    return fs::path(KSV_RUNTIME_DIR) / "dat" / "video" / "velmora.wmv";
}

TEST(IntroVideo, IsAnAsfFileWithWmv2PicturesAndWma2Sound) {
    std::string bytes = ReadBytes(Intro());
    // An unreadable file comes back empty, so this has to stop the test before memcmp reads 16
    // bytes.
    ASSERT_GT(bytes.size(), 100000u);
    static const unsigned char kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    EXPECT_EQ(std::memcmp(bytes.data(), kAsfHeader, 16), 0);
    std::string header = bytes.substr(0, 8192);
    EXPECT_NE(header.find("WMV2"), std::string::npos);
    EXPECT_NE(header.find(std::string("\x61\x01\x02\x00", 4)), std::string::npos); // WMA2, two channels
}

TEST(IntroVideo, TheMakerWritesTheSameFileEveryRun) {
    fs::path work = fs::path(KSV_BINARY_DIR) / "test_videogen_again";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path out = work / "velmora.wmv";
    std::string cmd = std::string("'") + KSV_VIDEOGEN + "' '" + KSV_FFMPEG + "' '" + KSV_FONT_DIR + "' '" +
                      work.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files.
    EXPECT_TRUE(ReadBytes(out) == ReadBytes(Intro()));
    fs::remove_all(work);
}

} // namespace
