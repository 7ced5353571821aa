// The real map art of both games asked for while the window is inactive and
// drawn once it is active again: the same image table and the same pixels as
// a game whose art was loaded while active.
#include <algorithm>
#include <string>
#include <vector>

#include "game/setup/campaign_setups.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "tests/game/data/record_fixture.h"
#include "tests/ui/map/map_fixture.h"

namespace {

// One run of the test: how to load and set up a game, and the map point its drawing is centred on.
struct Game {
    const char* name;
    uint8_t game;
    bool (*load)();
    void (*setup)();
    int32_t centreX, centreY;
};

// GoogleTest finds this overload through the parameter's namespace and names the game in its
// messages instead of dumping the struct's bytes.
void PrintTo(const Game& c, std::ostream* os) {
    *os << c.name;
}
const Game kGames[] = {
    {"velmora40", 0, LoadScenarioData40, SetupCampaign40, 300, 420},
    {"kessavar43", 1, LoadScenarioData43, SetupIntroductory, 900, 700},
};

struct SlotRecord {
    int32_t id, width, height, hotX, hotY;
    bool operator==(const SlotRecord&) const = default;
};

// What one run leaves behind. Slots are kept in table order, so art that lands in another slot
// counts as a difference even if the screen looks the same.
struct Shown {
    std::vector<SlotRecord> slots; // by slot
    std::vector<uint16_t> screen, overview;
    bool operator==(const Shown&) const = default;
};

// Rows are copied one at a time because pitch, counted in pixels here, may exceed the width, and
// the padding must not enter the comparison. A null surface gives an empty list.
std::vector<uint16_t> Pixels(const Surface* s) {
    std::vector<uint16_t> out;
    if (!s) return out;
    for (int32_t y = 0; y < s->height; y++)
        out.insert(out.end(), s->pixels + y * s->pitch, s->pixels + y * s->pitch + s->width);
    return out;
}

} // namespace

class HeldMapArtTest : public MapTest, public ::testing::WithParamInterface<Game> {
  protected:
    // Later tests need an active window, whatever state this one stopped in.
    void TearDown() override {
        EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 1, 0);
        MapTest::TearDown();
    }
    // The art of a fresh program loaded, the map centred at zoom 1 and drawn.
    Shown LoadAndDraw(const Game& g, bool inactive) {
        FreeAllImageSlots();
        ForgetImageIds();
        gImageCount = 0;
        ReleaseStratMapSurfaces();
        // MapTest::SetUp marks the view as set up so that no art is looked for; -1 matches no zoom
        // level, so EnsureMapView has to load it here.
        gMapViewZoom = -1;
        // The window must go inactive before InitStratMap and EnsureMapView, since both ask for
        // art.
        if (inactive) EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 0, 0);
        InitStratMap();
        gZoomLevel = 1;
        EnsureMapView();
        if (inactive) {
            // Slots are already counted while the window is inactive, but none may hold a surface
            // until the activation below, which has to come before drawing.
            for (int32_t i = 1; i < gImageCount; i++)
                EXPECT_EQ(gImage[i].surface, nullptr) << g.name << " slot " << i << " made while inactive";
            EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 1, 0);
        }
        SetPanelSize(0);
        // Blanks the back buffer so that pixels of the previous run cannot pass for this one's.
        Clear();
        RequestMapRedraw();
        CenterMap(1, 0, g.centreX, g.centreY);
        Shown s;
        for (int32_t i = 1; i < gImageCount; i++)
            s.slots.push_back(
                {gImage[i].id, gImage[i].width, gImage[i].height, gImage[i].hotX, gImage[i].hotY});
        s.screen = Pixels(gBackBuffer);
        s.overview = Pixels(gStratMap.art);
        return s;
    }
};

// The game is loaded and set up once and then drawn twice, so the two results can differ only
// through the way the art was loaded.
TEST_P(HeldMapArtTest, ArtMadeAtActivationDrawsTheMapOfArtLoadedActive) {
    const Game& g = GetParam();
    SetDataFolders(KSV_RUNTIME_DIR, "");
    ClearTestRecordTables();
    StopSetupsAtTheTurnLoop();
    // A computer defender: no defender's menu opens before the first day.
    gControlMode = 1;
    // MapTest::SetUp has set both to 0, which would be wrong for the second game.
    gGameSelect = g.game;
    gDataSet43 = g.game;
    gTimeStep = 1;
    ASSERT_TRUE(g.load());
    g.setup();
    gPhaseHook = nullptr;
    for (int32_t w : {10, 11, 12, 14, 24})
        gPrefs.word[w] = 1;
    gCurrentSide = 1;
    gDaylight = 100;
    UpdateFlightSprites(-1);

    const Shown active = LoadAndDraw(g, false);
    // Two empty results would compare equal, so the reference run must first prove that it loaded
    // art and drew a map.
    ASSERT_GT(active.slots.size(), 1000u);
    ASSERT_FALSE(active.overview.empty());
    ASSERT_GT(std::count_if(active.screen.begin(), active.screen.end(), [](uint16_t p) { return p != 0; }),
              int64_t(active.screen.size() / 2))
        << "the map art covers most of the screen";
    const Shown held = LoadAndDraw(g, true);
    EXPECT_EQ(held.slots, active.slots);
    EXPECT_EQ(held.overview, active.overview);
    EXPECT_TRUE(held.screen == active.screen) << "the drawn map differs";
}

// The game's name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BothGames, HeldMapArtTest, ::testing::ValuesIn(kGames),
                         [](const auto& p) { return std::string(p.param.name); });
