// Art asked for while the window is inactive: the same slots and sizes at
// once, the same pixels once the window is activated again.
#include <functional>
#include <string>
#include <vector>

#include "bmp_files.h"
#include "engine/bmp_decode.h"
#include "engine/image_effects.h"
#include "engine/image_load.h"

using namespace bmptest;

namespace {

// Everything a slot holds that drawing or the game reads.
struct SlotState {
    int32_t slot, id, width, height, hotX, hotY;
    bool hasSurface;
    uint16_t colourKey, keyPixel;
    std::vector<uint16_t> pixels;
    // Compares every member, pixels included, so two tables can be compared as vectors.
    bool operator==(const SlotState&) const = default;
};

// Skips slot 0 and free slots, whose id is 0. A slot without a surface is still listed, with
// colourKey 0 and no pixels, which is how art that is still waiting shows up.
std::vector<SlotState> TableState() {
    std::vector<SlotState> out;
    for (int32_t i = 1; i < gImageCount; i++) {
        const Image& img = gImage[i];
        if (img.id == 0) continue;
        SlotState s{i, img.id, img.width, img.height, img.hotX, img.hotY, img.surface != nullptr, 0,
                    img.keyColour.pixel16, {}};
        if (img.surface) {
            s.colourKey = img.surface->colourKey;
            // Copies just the visible width of each row; pitch is the step between rows, so
            // padding never enters the comparison.
            for (int32_t y = 0; y < img.surface->height; y++)
                for (int32_t x = 0; x < img.surface->width; x++)
                    s.pixels.push_back(img.surface->pixels[y * img.surface->pitch + x]);
        }
        out.push_back(s);
    }
    return out;
}

// Goes through the window procedure, so the tests exercise the engine's own handling of the
// message. The waiting art is made inside the Activate call, and its pixels can be read as soon as
// that returns.
void Deactivate() {
    EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 0, 0);
}
void Activate() {
    EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 1, 0);
}

// The colour changes along both axes, so a shifted or flipped picture compares unequal. For
// example, x 1 and y 2 give 0x172B42.
uint32_t Shade(int32_t x, int32_t y) {
    return uint32_t(0x102030 + x * 0x070100 + y * 0x000509) & 0xFFFFFF;
}
// A magenta ring round a shaded middle, so outlines have an edge to find.
uint32_t Ringed(int32_t x, int32_t y) {
    // The magenta lines repeat every 6 columns and 5 rows, leaving shaded patches of at most 5 by
    // 4 pixels.
    return x % 6 == 0 || y % 5 == 0 ? 0xFF00FFu : Shade(x, y);
}

class HeldArtTest : public ArtFolderTest {
  protected:
    void SetUp() override {
        ArtFolderTest::SetUp();
        Write("whole.bmp", MakeBmp(21, 9, 24, false, Shade));
        Write("sheet.bmp", MakeBmp(30, 20, 24, true, Ringed));
        Write("wide.bmp", MakeBmp(kScreenW + 9, 6, 24, false, Ringed));
        Write("quad.bmp", MakeBmp(4, 4, 24, false, Quadrants));
        Write("eight.bmp", MakeBmp(7, 5, 8, false, Index, {0xFF0000, 0x00FF00, 0x0000FF}));
    }
    void TearDown() override {
        // A failed assertion can leave a test with the window inactive; activating here keeps that
        // state from reaching the next test.
        Activate();
        ArtFolderTest::TearDown();
    }
    // The table after steps run on an empty table, with the window active or inactive while they run.
    std::vector<SlotState> Run(const std::function<void()>& steps, bool inactive) {
        StartEngine();
        if (inactive) Deactivate();
        steps();
        if (inactive) {
            // Must be taken before Activate fills the waiting slots. A run with inactive false
            // leaves held_ as it was.
            held_ = TableState();
            Activate();
        }
        return TableState();
    }
    std::vector<SlotState> held_;
};

TEST_F(HeldArtTest, ArtMadeAtActivationIsTheArtALoadWhileActiveMakes) {
    // FindImage gives -1 for an unknown id, so the assertion guards the index into gImage. It
    // leaves just this lambda, not the whole test.
    auto outline = [](int32_t sourceId, int32_t id, uint32_t rgb) {
        const int32_t slot = FindImage(sourceId);
        ASSERT_GT(slot, 0);
        EXPECT_GT(MakeOutlinedImage(&gImage[slot], id, rgb), 0);
    };
    struct Case {
        const char* what;
        std::function<void()> steps;
    } cases[] = {
        {"whole pictures, keyed by colour and by their corner",
         [] {
             LoadImageFile("whole.bmp", 100, 0xFF00FF);
             LoadImageFile("quad.bmp", 101, -1);
             LoadImageFile("eight.bmp", 102, -1);
         }},
        {"a sheet by colour key, by corner key and with rows skipped",
         [] {
             LoadImageCells("sheet.bmp", 200, 12, 10, 0xFF00FF);
             LoadImageCells("sheet.bmp", 300, 7, 7, -1);
             LoadImageCells("sheet.bmp", 400, 0, 0, -4);
         }},
        {"hot spots and an existing cell kept by the caller",
         [] {
             // The four 2 by 2 cells of quad.bmp would get ids 500 to 503. Since 501 is taken,
             // three are added. The hot spots are set while the pixels may still wait, and
             // activation must not reset them.
             const int32_t whole = LoadImageFile("whole.bmp", 501, 0xFF00FF);
             gImage[whole].hotX = 3;
             EXPECT_EQ(LoadImageCells("quad.bmp", 500, 2, 2, -1), 3);
             gImage[FindImage(502)].hotY = 1;
         }},
        {"outlines of held cells, and an outline of an outline",
         [outline] {
             LoadImageCells("sheet.bmp", 600, 10, 10, 0xFF00FF);
             for (int32_t c = 0; c < 6; c += 2) {
                 gImage[FindImage(600 + c)].hotX = 5;
                 outline(600 + c, 700 + c, 0x00FF00);
             }
             // While inactive, the source 702 is itself an outline without pixels, so activation
             // has to make 600 to 604 first, then their outlines, then this one.
             outline(702, 800, 0xFF0000);
         }},
        {"a picture wider than the screen, outlined and clipped to it",
         [outline] {
             LoadImageFile("wide.bmp", 900, 0xFF00FF);
             outline(900, 901, 0x0000FF);
         }},
        {"missing files and sheets take no slot",
         [] {
             EXPECT_EQ(LoadImageFile("missing.bmp", 1000, -1), -1);
             EXPECT_EQ(LoadImageCells("missing.bmp", 1100, 5, 5, -1), 0);
             // A load after the failed ones must land in the same slot in both runs.
             LoadImageFile("quad.bmp", 1001, -1);
         }},
    };
    for (const Case& c : cases) {
        const std::vector<SlotState> eager = Run(c.steps, false);
        // Two empty tables would compare equal and prove nothing.
        ASSERT_FALSE(eager.empty()) << c.what;
        // Runs after the active pass, so held_ now describes these same steps before activation.
        // The loop below indexes both lists together, which is why their sizes are asserted first.
        const std::vector<SlotState> made = Run(c.steps, true);
        EXPECT_EQ(made, eager) << c.what;
        // While inactive: the same slots, ids, sizes and hot spots, and no pixels yet.
        ASSERT_EQ(held_.size(), eager.size()) << c.what;
        for (size_t i = 0; i < eager.size(); i++) {
            const SlotState& h = held_[i];
            const SlotState& e = eager[i];
            EXPECT_EQ(std::vector<int32_t>({h.slot, h.id, h.width, h.height, h.hotX, h.hotY}),
                      std::vector<int32_t>({e.slot, e.id, e.width, e.height, e.hotX, e.hotY}))
                << c.what << " slot " << e.slot;
            EXPECT_FALSE(h.hasSurface) << c.what << " slot " << e.slot;
        }
    }
}

// A slot freed while its pixels wait is not filled by the old load when the
// window comes back, whatever has taken the slot since.
TEST_F(HeldArtTest, FreedHeldSlotsAreNotFilledByTheirOldLoad) {
    Deactivate();
    const int32_t first = LoadImageFile("whole.bmp", 100, 0xFF00FF);
    FreeImage(100, true);
    const int32_t second = LoadImageFile("quad.bmp", 101, 0xFF00FF);
    // The second picture reuses the freed slot. If the first load still completed, the slot would
    // hold the 21 by 9 picture instead of the 4 by 4 one.
    ASSERT_EQ(second, first);
    // 30 by 20 pixels in cells of 10 by 10 make six, ids 200 to 205.
    EXPECT_EQ(LoadImageCells("sheet.bmp", 200, 10, 10, 0xFF00FF), 6);
    const int32_t source = FindImage(203);
    ASSERT_GT(MakeOutlinedImage(&gImage[source], 300, 0x00FF00), 0);
    FreeImage(201, true);
    // Its source gone before it was made, an outline is dropped rather than made from another picture.
    FreeImage(203, true);
    Activate();

    EXPECT_EQ(gImage[second].width, 4);
    ASSERT_NE(gImage[second].surface, nullptr);
    EXPECT_EQ(gImage[second].surface->width, 4);
    EXPECT_EQ(gImage[second].surface->pixels[0], kRed); // quad's top-left
    EXPECT_EQ(FindImage(201), -1);
    EXPECT_NE(gImage[FindImage(202)].surface, nullptr);
    // The dropped outline gives up its id too, rather than staying as an entry without pixels.
    EXPECT_EQ(FindImage(300), -1);
    EXPECT_EQ(gImage[source].surface, nullptr);
    for (int32_t i = 1; i < gImageCount; i++)
        if (gImage[i].id != 0) {
            // After activation no slot in use may keep a ticket.
            EXPECT_EQ(gImage[i].artTicket, 0u) << i;
        }
}

TEST_F(HeldArtTest, WorkAfterTheArtSeesItsPixels) {
    int32_t ran = 0;
    AfterPendingArt([&ran] { ran++; });
    EXPECT_EQ(ran, 1); // nothing waits: at once

    Deactivate();
    const int32_t slot = LoadImageFile("quad.bmp", 100, -1);
    uint16_t seen = 0;
    // Three outcomes can be told apart: 0 means the work has not run, 1 that it ran before the
    // surface existed, anything else is the first pixel. It captures a local by reference, so it
    // has to run before the test ends.
    AfterPendingArt([&seen, slot] { seen = gImage[slot].surface ? gImage[slot].surface->pixels[0] : 1; });
    EXPECT_EQ(seen, 0);
    Activate();
    EXPECT_EQ(seen, kRed);
    // Once made, the work runs at once again, also while inactive.
    Deactivate();
    // Being inactive does not delay the work by itself; art that is still waiting does.
    AfterPendingArt([&ran] { ran++; });
    EXPECT_EQ(ran, 2);
}

// While inactive only the start of a file is read: it must refuse exactly the
// files the decoder refuses.
TEST_F(HeldArtTest, TheStartOfAFileRefusesWhatTheDecoderRefuses) {
    auto good = MakeBmp(4, 4, 24, false, Quadrants);
    auto eight = MakeBmp(3, 2, 8, false, Index, {0xFF0000, 0x00FF00});
    // A header of 4500 bytes: the palette after it lies past the first read of the file.
    auto far = MakeBmp(3, 2, 8, false, Index, {0xFF0000, 0x00FF00, 0x0000FF});
    // The 54 bytes kept are the 14-byte file header and the usual 40-byte info header, so 4460
    // more make 4500. The header size at offset 14 and the pixel offset at 10 must follow: 14 +
    // 4500 + 12 bytes of palette gives 4526.
    far.insert(far.begin() + 54, 4500 - 40, 0);
    Put32(far, 14, 4500);
    Put32(far, 10, 14 + 4500 + 3 * 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"good", good},
        {"palette", eight},
        {"pixels far in", far},
        {"pixels far in, cut short", std::vector<uint8_t>(far.begin(), far.end() - 1)},
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    // Takes the bytes by value, so each edit starts from an intact file.
    auto with = [&](const char* what, std::vector<uint8_t> v, void (*edit)(std::vector<uint8_t>&)) {
        edit(v);
        cases.push_back({what, v});
    };
    with("bad magic", good, [](std::vector<uint8_t>& v) { v[0] = 'X'; });
    // Adding the 48 bytes of pixels in 32 bits would wrap to 0x20, which looks as if it lay inside
    // the file.
    with("pixel offset past the end", good, [](std::vector<uint8_t>& v) { Put32(v, 10, 0xFFFFFFF0u); });
    with("header size past the end", good, [](std::vector<uint8_t>& v) { Put32(v, 14, 100000); });
    // 2^30 pixels of 3 bytes over 4 rows is 3 x 2^32, which is 0 in 32 bits.
    with("huge width", good, [](std::vector<uint8_t>& v) { Put32(v, 18, 1u << 30); });
    int32_t id = 100;
    for (const Case& c : cases) {
        Write("case.bmp", c.bytes);
        Bitmap bmp;
        // Decoding the complete bytes sets the expected answer; the layout reader and the load
        // while inactive must both agree with it.
        const bool decodes = DecodeBmp(c.bytes.data(), c.bytes.size(), &bmp);
        BmpLayout layout;
        EXPECT_EQ(ReadBmpFileLayout((base_ + "/dat/art/case.bmp").c_str(), &layout), decodes) << c.what;
        Deactivate();
        const int32_t slot = LoadImageFile("case.bmp", id++, -1);
        // Comes before the next pass overwrites case.bmp, since the pixels are still to be read
        // from that file.
        Activate();
        EXPECT_EQ(slot > 0, decodes) << c.what;
        if (slot > 0 && decodes) {
            const Surface* made = gImage[slot].surface;
            ASSERT_NE(made, nullptr) << c.what;
            // Reads both pictures as one run of width x height pixels, which relies on rows
            // without padding.
            EXPECT_EQ(std::vector<uint16_t>(made->pixels, made->pixels + made->width * made->height),
                      std::vector<uint16_t>(bmp.pixels, bmp.pixels + bmp.width * bmp.height))
                << c.what;
        }
        FreeBitmap(&bmp);
    }
}

} // namespace
