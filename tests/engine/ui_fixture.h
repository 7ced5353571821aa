// A headless 1024 x 768 engine with the system's one window, a control
// table, popup panels 1-4, list panes 0-2 and the three game fonts, reset
// for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/engine.h"
#include "engine/image_draw.h"
#include "engine/image_table.h"
#include "engine/overlay_layers.h"
#include "engine/present.h"
#include "platform/platform.h"

namespace uitest {

inline Font gBold, gPlain, gLight;

inline void BuildGameFonts() {
    static bool built = false;
    if (built) return;
    SetFontFolder(KSV_SOURCE_DIR "/data/fonts");
    ASSERT_TRUE(BuildFont(&gBold, "Georgia", 14, 600, 1));
    ASSERT_TRUE(BuildFont(&gLight, "Georgia", 14, 100, 0));
    ASSERT_TRUE(BuildFont(&gPlain, "Georgia", 14, 400, 1));
    built = true;
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bool freshHeap = false;
        if (gHeapReady && gHeapSize < (32u << 20)) FreeHeap();
        if (!gHeapReady) {
            ASSERT_TRUE(InitHeap(64u << 20));
            freshHeap = true;
        }
        // An engine another fixture started at its own size keeps that size's composing
        // surface through a resize: it starts again at this one.
        if (gEngineUp && (!gComposeSurface || gComposeSurface->width != 1024 || gComposeSurface->height != 768))
            CloseEngine();
        if (!gEngineUp) {
            ASSERT_TRUE(InitEngine(0, 0, 1024, 768, 0, 16));
        }
        gFullScreen = 0;
        InterlockedSet(&gGraphicsActive, 1);
        if (gScreenWidth != 1024 || gScreenHeight != 768) EngineWindowProc(gMainWindow, ENG_MSG_SIZE, 1024, 768);
        FreePanelTable();
        ResetLayers();
        // A table in a heap that another test freed is gone already: forget it.
        if (gImage && !freshHeap) {
            FreeAllImageSlots();
            HeapRelease(gImage);
        }
        gImage = nullptr;
        gImageCapacity = gImageCount = 0;
        ASSERT_TRUE(CreateImageTable());
        ResetColourCache();
        if (gControlTable) FreeControlTable(gControlTable);
        ASSERT_TRUE(CreateControlTable(&table_, 10000));
        CloseWinSystem();
        ASSERT_TRUE(InitWinSystem(5, &wins_));
        ASSERT_EQ(AddWin(1, nullptr, 0, 0), 1);
        SetWinPos(1, 0, 0);
        SetWinSize(1, 1024, 768);
        SetWinLevel(1, 50);
        SelectWin(1);
        ASSERT_TRUE(CreatePanelTable(6));
        for (int id = 1; id <= 4; id++) {
            ASSERT_TRUE(OpenPanel(id, nullptr));
            const uint32_t colours[4] = {0xFFFFFF, 0, 0, 0};
            SetPanelStyle(id, colours, &gPlain, 0x202020, 300, 512);
            SetPanelMinSize(id, id == 4 ? 320 : 200, 0);
        }
        SetPanelMaxLines(1, 25);
        ShutdownListPanes();
        for (int p = 0; p < 3; p++) ASSERT_TRUE(InitListPane(p, 2500, nullptr));
        BuildGameFonts();
        for (Font* f : {&gBold, &gPlain, &gLight}) {
            f->colourSlot[0] = 0xFFFFFF;
            f->colourSlot[1] = f->colourSlot[2] = f->colourSlot[3] = 0;
        }
        SetFont(&gPlain);
        SetFont(&gPlain);
        SetClickHook(nullptr);
        SetRightClickHook(nullptr);
        gResetHook = nullptr;
        gMinTextWidth = 90;
        gMouseX = gMouseY = 0;
        gLeftHeld = gRightHeld = 0;
        gKeyDown = 0;
        // A close box an earlier test pressed and no screen of it answered.
        gClosePending = gCloseRequest = gCloseChoice = 0;
        FlushMessages();
        // A choice an earlier test left held for a screen that never polled again.
        HoldChoice(-1);
        // An earlier test's last click, at the same place a moment before on the virtual clock,
        // would make this test's first click the second half of a double click.
        ForgetChoosingPress();
        gHoverId = -1;
        FillRectColour(nullptr, 0x000000, false, nullptr, nullptr);
    }
    void TearDown() override {
        EndListPaneRedirect();
        InterlockedSet(&gGraphicsActive, 1);
        // The tables live in this fixture: release them before it goes.
        FreePanelTable();
        ShutdownListPanes();
        if (gControlTable) FreeControlTable(gControlTable);
        CloseWinSystem();
    }

    // Image ids id .. id + states - 1, each a solid w x h block of its colour.
    void MakeButtonArt(int32_t id, int32_t w, int32_t h, std::vector<uint32_t> colours) {
        for (size_t k = 0; k < colours.size(); k++) {
            int32_t slot = AllocImageSlot();
            ASSERT_GT(slot, 0);
            Image& img = gImage[slot];
            ASSERT_TRUE(CreateBlankImage(&img, w, h));
            SetImageId(slot, id + int32_t(k));
            FillRectColour(nullptr, colours[k], false, img.surface, nullptr);
        }
    }

    // Queues platform events at the current virtual time plus delay.
    static void Queue(int32_t type, int32_t x = 0, int32_t y = 0, int32_t value = 0, uint32_t delay = 0) {
        PlatEvent ev;
        ev.type = type;
        ev.x = x;
        ev.y = y;
        ev.value = value;
        PlatHeadlessQueue(ev, delay);
    }
    static void Click(int32_t x, int32_t y, bool right = false) {
        Queue(PLAT_EV_MOUSE_MOVE, x, y);
        Queue(right ? PLAT_EV_RBUTTON_DOWN : PLAT_EV_LBUTTON_DOWN, x, y);
        Queue(right ? PLAT_EV_RBUTTON_UP : PLAT_EV_LBUTTON_UP, x, y);
    }
    static void Char(int32_t c) { Queue(PLAT_EV_CHAR, 0, 0, c); }
    static void Move(int32_t x, int32_t y) { Queue(PLAT_EV_MOUSE_MOVE, x, y); }

    // Polls as a screen loop does until something is chosen or the poll
    // budget runs out.
    static int32_t PollUntilChosen(int32_t polls = 50) {
        for (int32_t i = 0; i < polls; i++) {
            int32_t r = GetInput(true, true, 1);
            if (r != -1) return r;
        }
        return -1;
    }

    static uint16_t Px(int32_t x, int32_t y) { return gBackBuffer->pixels[y * gBackBuffer->pitch + x]; }
    static uint16_t Pixel(uint32_t rgb) { return uint16_t(ColourToPixel(rgb)); }

    ControlTable table_;
    EngWindowTable wins_;
};

}  // namespace uitest
