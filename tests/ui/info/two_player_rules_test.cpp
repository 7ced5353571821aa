// The local handle file and the keyed check that binds a side of an e-mail
// game to its player: a renamed handle still plays, a handle file edited to
// copy the other player's names and number does not, nor does another
// user's key; a damaged handle file is refused whole and said so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "game/data/campaign_block.h"
#include "platform/platform.h"
#include "tests/app/scripted_run.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/info/email_play.h"
#include "game/save/handle_seal.h"
#include "ui/info/multiplayer_menu.h"
#include "game/save/player_handles.h"

namespace {

namespace fs = std::filesystem;

std::string Hex(const uint8_t* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// Saved e-mail games carry these seals: the value of a fixed handle under a
// fixed key must never change.
TEST(HandleSeal, ASealKeepsTheValueSavedGamesHold) {
    UserHandle h{};
    std::strcpy(h.keyName, "Wing Leader");
    std::strcpy(h.displayName, "not sealed");
    h.id = 12345;
    std::string key;
    for (int i = 0; i < 4; ++i)
        key += "0123456789abcdef";
    uint8_t seal[kSealBytes];
    SealHandle(key, 1, h, seal);
    EXPECT_EQ(Hex(seal, kSealBytes), "33913132dff75fd71391bae7bd5e92206d0f70f4c93f5d1a5f4292749169e985");
    EXPECT_TRUE(SealMatches(key, 1, h, seal));
    EXPECT_FALSE(SealMatches(key, 0, h, seal)) << "the other side";
}

class HandleTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        alarm(120);
        base = fs::path(KSV_BINARY_DIR) / "test-tmp" / "handles-unit" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(base);
        fs::create_directories(base / "dat");
        UseSettings("a.conf");
        SetDataFolders(base.c_str(), base.c_str());
        std::memset(gLocalUserHandles, 0, sizeof gLocalUserHandles);
        std::memset(gPlayerHandles, 0, sizeof gPlayerHandles);
        gMultiplayMode = 1;
        gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
    }
    void TearDown() override {
        unsetenv("KSV_CONFIG");
        PlatReloadSettings();
        alarm(0);
        ScreenTest::TearDown();
    }
    // Another settings file is another user: another key.
    void UseSettings(const char* name) {
        setenv("KSV_CONFIG", (base / name).c_str(), 1);
        PlatReloadSettings();
    }
    fs::path HandleFile() const { return base / "dat" / "ksvuser.dat"; }
    fs::path base;
};

TEST_F(HandleTest, ABoundSideIsPlayedOnlyWithItsHandleAndTheKeyThatSealedIt) {
    NameHandle(gLocalUserHandles[2], "Wing Leader");
    BindHandleToSide(0, gLocalUserHandles[2]);
    ASSERT_TRUE(SaveUserHandles());
    const UserHandle bound = gPlayerHandles[0];
    EXPECT_TRUE(LocalUserMayPlay(0));

    // Renamed: the key name and number stay, so the side still plays.
    NameHandle(gLocalUserHandles[2], "Squadron Leader");
    EXPECT_STREQ(gLocalUserHandles[2].keyName, "Wing Leader");
    EXPECT_EQ(gLocalUserHandles[2].id, bound.id);
    EXPECT_TRUE(LocalUserMayPlay(0));
    // The seal is for its own side only.
    std::memcpy(gCampaignBlock.emailSeal[1], gCampaignBlock.emailSeal[0], kSealBytes);
    gPlayerHandles[1] = gPlayerHandles[0];
    EXPECT_FALSE(LocalUserMayPlay(1));

    // Another user edits their own handle file to hold the names and number
    // that the save shows in the clear: their key does not make the seal.
    UseSettings("b.conf");
    std::memset(gLocalUserHandles, 0, sizeof gLocalUserHandles);
    gLocalUserHandles[0] = bound;
    ASSERT_TRUE(SaveUserHandles());
    ASSERT_EQ(LoadUserHandles(), HandleFile::Loaded);
    EXPECT_FALSE(LocalUserMayPlay(0));
    EXPECT_FALSE(CheckEmailUsers(0)) << "refused with the message";

    // The first user again, but the save's number edited to another: refused.
    UseSettings("a.conf");
    gLocalUserHandles[0] = bound;
    EXPECT_TRUE(LocalUserMayPlay(0));
    gPlayerHandles[0].id = (bound.id + 1) % 30000;
    EXPECT_FALSE(LocalUserMayPlay(0));
    gPlayerHandles[0] = bound;
    // A handle file without the key name: refused, though the key is right.
    std::memset(gLocalUserHandles, 0, sizeof gLocalUserHandles);
    EXPECT_FALSE(LocalUserMayPlay(0));
}

TEST_F(HandleTest, HotSeatAndUnboundSidesAlwaysPlay) {
    gMultiplayMode = 0;
    std::strcpy(gPlayerHandles[1].keyName, "Someone");
    EXPECT_TRUE(CheckEmailUsers(1));
    EXPECT_TRUE(CheckEmailUsers(0));
}

TEST_F(HandleTest, ADamagedHandleFileIsRefusedWholeAndTheListKept) {
    NameHandle(gLocalUserHandles[0], "Kept");
    const UserHandle kept = gLocalUserHandles[0];
    EXPECT_EQ(LoadUserHandles(), HandleFile::Missing);
    EXPECT_STREQ(gLocalUserHandles[0].displayName, "Kept");
    for (const size_t size : {size_t(0), size_t(100), size_t(791), size_t(793), size_t(5000)}) {
        scripted::WriteFile(HandleFile(), std::string(size, 'x'));
        EXPECT_EQ(LoadUserHandles(), HandleFile::Damaged) << size;
        EXPECT_EQ(std::memcmp(&gLocalUserHandles[0], &kept, sizeof kept), 0) << size;
    }
    // Six records whose names fill their fields: each is cut to end inside it.
    scripted::WriteFile(HandleFile(), std::string(792, 'n'));
    ASSERT_EQ(LoadUserHandles(), HandleFile::Loaded);
    for (const UserHandle& h : gLocalUserHandles) {
        EXPECT_EQ(std::strlen(h.displayName), 63u);
        EXPECT_EQ(std::strlen(h.keyName), 63u);
    }
}

TEST_F(HandleTest, TheUserKeyStaysOutOfTheSaveAndIsKeptPrivately) {
    NameHandle(gLocalUserHandles[0], "Pilot");
    BindHandleToSide(1, gLocalUserHandles[0]);
    const std::string key = LocalUserKey();
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(LocalUserKey(), key) << "made once, then read back";
    const std::string block(reinterpret_cast<const char*>(&gCampaignBlock), sizeof gCampaignBlock);
    const std::string handles(reinterpret_cast<const char*>(gPlayerHandles), sizeof gPlayerHandles);
    EXPECT_EQ(block.find(key.substr(0, 16)), std::string::npos);
    EXPECT_EQ(handles.find(key.substr(0, 16)), std::string::npos);
    const fs::perms p = fs::status(base / "a.conf").permissions();
    EXPECT_EQ(p & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

} // namespace
