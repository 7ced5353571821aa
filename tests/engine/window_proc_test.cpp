/*
 * Hands window messages straight to EngineWindowProc, with no queue between, and checks the input
 * globals it leaves behind. Those globals outlive a test, so the tests begin with ResetInput. A
 * press stays set for the input loop to take, while the held flags follow the button.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

void ResetInput() {
    gMouseX = gMouseY = gClickX = gClickY = 0;
    gLeftClick = gRightClick = gLeftHeld = gRightHeld = 0;
    gKeyDown = gKeyCode = gWheelDelta = 0;
    gVideoPlaying = 0;
    // Set to something other than -1, because a left press must set it to -1 and ButtonsAndWheel
    // checks that.
    gDragRect.left = 5;
}

TEST(WindowProc, FunctionKeysGiveTheirKeyCodes) {
    ResetInput();
    for (uint32_t vk = 0x70; vk <= 0x7B; vk++) {
        EngineWindowProc(1, ENG_MSG_KEYDOWN, vk, 0);
        EXPECT_EQ(gKeyDown, int32_t(vk));
        // Key 0x73, for example, gives 0x7000 + 3 * 0x100 = 0x7300.
        EXPECT_EQ(gKeyCode, 0x7000 + int32_t(vk - 0x70) * 0x100) << vk;
    }
    EXPECT_EQ(gKeyCode, 0x7B00);  // F12 like the others
    EngineWindowProc(1, ENG_MSG_KEYUP, 0x7B, 0);
    EXPECT_EQ(gKeyDown, 0);
    gKeyCode = 0;
    EngineWindowProc(1, ENG_MSG_KEYDOWN, 'A', 0);
    EXPECT_EQ(gKeyCode, 0) << "plain keys arrive as characters";
}

TEST(WindowProc, ButtonsAndWheel) {
    ResetInput();
    EngineWindowProc(1, ENG_MSG_MOUSEMOVE, 0, 300 | (200 << 16));
    EXPECT_EQ(gMouseX, 300);
    EXPECT_EQ(gMouseY, 200);
    // The message carries position 0, yet the click lands at (300, 200): it is taken from the last
    // mouse move.
    EngineWindowProc(1, ENG_MSG_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(gLeftClick, 1);
    EXPECT_EQ(gLeftHeld, 1);
    EXPECT_EQ(gClickX, 300);
    EXPECT_EQ(gClickY, 200);
    EXPECT_EQ(gDragRect.left, -1);
    EngineWindowProc(1, ENG_MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(gLeftHeld, 0);
    EXPECT_EQ(gLeftClick, 1) << "the press stays until the input loop takes it";
    EngineWindowProc(1, ENG_MSG_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(gRightClick, 1);
    EXPECT_EQ(gRightHeld, 1);
    // The turn is a signed 16-bit number in the high word; read unsigned, -240 would come out as
    // 65296.
    EngineWindowProc(1, ENG_MSG_MOUSEWHEEL, uint32_t(uint16_t(-240)) << 16, 0);
    EXPECT_EQ(gWheelDelta, -240);
}

TEST(WindowProc, APressOrCharacterDuringAVideoEndsItAndIsDropped) {
    ResetInput();
    gVideoPlaying = 1;
    EngineWindowProc(1, ENG_MSG_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(gVideoPlaying, 0);
    EXPECT_EQ(gLeftClick, 0);
    EngineWindowProc(1, ENG_MSG_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(gLeftClick, 1) << "only the one press is dropped";

    gVideoPlaying = 1;
    // A leftover code must go too, not just the new character.
    gKeyCode = 99;
    EngineWindowProc(1, ENG_MSG_CHAR, 'x', 0);
    EXPECT_EQ(gVideoPlaying, 0);
    EXPECT_EQ(gKeyCode, 0);
    EngineWindowProc(1, ENG_MSG_CHAR, 'y', 0);
    EXPECT_EQ(gKeyCode, 'y');
}

int gHookCalls[2];
void Hook(int32_t v) { gHookCalls[v ? 1 : 0]++; }

TEST(WindowProc, ActivationSetsTheFlagAndCallsTheHook) {
    ResetInput();
    gHookCalls[0] = gHookCalls[1] = 0;
    SetActivateHook(Hook);
    gLeftHeld = gRightClick = 1;
    EngineWindowProc(1, ENG_MSG_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(gGraphicsActive, 0);
    EXPECT_EQ(gLeftHeld, 0);
    EXPECT_EQ(gRightClick, 0);
    // The value 2 counts as active and is stored as 1.
    EngineWindowProc(1, ENG_MSG_ACTIVATEAPP, 2, 0);
    EXPECT_EQ(gGraphicsActive, 1);
    EXPECT_EQ(gHookCalls[0], 1);
    EXPECT_EQ(gHookCalls[1], 1);
    // The hook is global, so it is taken off before other tests run.
    SetActivateHook(nullptr);
    // The close box never closes the game.
    EXPECT_EQ(EngineWindowProc(1, ENG_MSG_CLOSE, 0, 0), 0);
}

}  // namespace
