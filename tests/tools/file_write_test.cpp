#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/common/file_write.h"
#include "tests/tools/file_bytes.h"

namespace fs = std::filesystem;

namespace {

TEST(FileWrite, ReplacesWholeFilesAndLeavesNothingBehindOnFailure) {
    fs::path dir = fs::path(KSV_BINARY_DIR) / "test_file_write";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "out.bin";

    ASSERT_TRUE(WriteFileReplacing(file.string(), std::string("first\0long", 10)));
    EXPECT_EQ(ReadBytes(file), std::string("first\0long", 10));
    // A shorter second write leaves none of the first behind.
    ASSERT_TRUE(WriteFileReplacing(file.string(), "two"));
    EXPECT_EQ(ReadBytes(file), "two");
    ASSERT_TRUE(WriteFileReplacing(file.string(), ""));
    EXPECT_EQ(fs::file_size(file), 0u);

    // A folder that does not exist: refused, and no temporary file is left.
    EXPECT_FALSE(WriteFileReplacing((dir / "missing" / "out.bin").string(), "x"));
    // A target that cannot be replaced (a non-empty folder): the temporary goes.
    fs::create_directories(dir / "busy" / "inside");
    EXPECT_FALSE(WriteFileReplacing((dir / "busy").string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir / "busy"));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir))
        entries += e.path().extension() == ".tmp";
    EXPECT_EQ(entries, 0);
    fs::remove_all(dir);
}

} // namespace
