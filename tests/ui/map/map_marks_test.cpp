// Range circles, round markers and the outlines that place symbols carry.
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "tests/ui/map/map_fixture.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_marks.h"
#include "ui/map/place_marks.h"

namespace {
// Colours here carry red in the low byte, so 0xff is pure red. Expected colours go through Held
// before they are compared with a pixel read back.
constexpr uint32_t kRed = 0xff, kWhite = 0xffffff;
} // namespace

// The marks depend on global tables and mode flags, so the fixture zeroes them before a test and
// clears the modes again after it. A pick or screen mode left standing would change what the next
// test sees drawn.
class MapMarksTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        std::memset(gLocation, 0, sizeof gLocation);
        std::memset(gLocationPos, 0, sizeof gLocationPos);
        std::memset(gGroup, 0, sizeof gGroup);
        std::memset(gDevice, 0, sizeof gDevice);
        gPickMode = 0;
        gHQSelected = 0;
        gSelectedItem = 0;
        gCurrentHQ = 0;
        gScreenMode = 0;
        gUnitListType = 0;
        gShowRadarRanges = 0;
        gYear = 40;
        Clear();
    }
    void TearDown() override {
        gPickMode = 0;
        gHQSelected = 0;
        gSelectedItem = 0;
        gCurrentHQ = 0;
        gScreenMode = 0;
        MapTest::TearDown();
    }
    // Fills both tables a place lives in, gLocation and gLocationPos, for slot i. The coordinates
    // are narrowed to 16 bits in one of them, so x and y must fit an int16_t. A place starts as
    // its own parent; a test that needs a command above it sets parent after this call.
    static void PlaceAt(int32_t i, int16_t type, int16_t side, int32_t x, int32_t y, int32_t iconType = 1) {
        gLocation[i].type = type;
        gLocation[i].side = side;
        gLocation[i].x = int16_t(x);
        gLocation[i].y = int16_t(y);
        gLocation[i].size = 10;
        gLocation[i].parent = int16_t(i);
        gLocationPos[i] = LocationPos{x, y, side, iconType, 0};
        // The count is only ever raised: placing slot 9 in an empty table makes it 10, and a later
        // slot 7 leaves it there.
        if (gLocationCount <= uint32_t(i)) gLocationCount = uint32_t(i) + 1;
        // Comes last so that the index is built from the type, side and count just stored.
        RebuildLocationIndex();
    }
    // The circle of radius r around window point (x, y) is drawn in colour and
    // nothing lies just outside it.
    static void ExpectRing(int32_t x, int32_t y, int32_t r, uint32_t colour) {
        EXPECT_EQ(Pixel(x + r, y), Held(colour));
        EXPECT_EQ(Pixel(x - r, y), Held(colour));
        EXPECT_EQ(Pixel(x, y + r), Held(colour));
        // One pixel further out and one further in must both be empty, so the line is one pixel
        // thick here and the circle is not filled. With radius 40 around x 201, pixel 241 is
        // coloured while 240 and 242 are 0. The background must have been cleared to 0 first.
        EXPECT_EQ(Pixel(x + r + 1, y), 0u);
        EXPECT_EQ(Pixel(x + r - 1, y), 0u);
    }
};

// The window starts at (1, 66) and a map unit is one pixel here, so the base at map (200, 100) is
// expected at (201, 166). The patrol point is read from the flight's patrolX and patrolY, the
// flight marker from gFlightPos.
TEST_F(MapMarksTest, MarkersAreDiscsInAnOutline) {
    PlaceAt(7, 5, 1, 200, 100);
    gFlight[4].planeCount = 3;
    gFlightPos[4] = FlightPos{300, 150, 1, 0, 0};
    gFlight[4].patrolX = 400;
    gFlight[4].patrolY = 200;
    struct Case {
        const char* what;
        void (*mark)(int32_t);
        int32_t index, x, y; // the window point it marks
        uint32_t outline, fill;
    };
    const Case cases[] = {
        {"base", MarkBase, 7, 201, 166, 0x000000, 0xff6666},
        {"patrol point", MarkPatrolPoint, 4, 401, 266, 0x000000, 0x11aa11},
        {"flight", MarkFlight, 4, 301, 216, 0xffffff, 0x111177},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Grey rather than black, because a black outline could not be told from a cleared
        // background.
        FillRectColour(nullptr, 0x808080, false, nullptr, nullptr);
        c.mark(c.index);
        EXPECT_EQ(Pixel(c.x, c.y), Held(c.fill));
        // The fill reaches 10 pixels from the centre, the outline lies at 11 and the background
        // begins at 12. For the base these are x 211, 212 and 213.
        EXPECT_EQ(Pixel(c.x + 10, c.y), Held(c.fill));
        EXPECT_EQ(Pixel(c.x + 11, c.y), Held(c.outline));
        EXPECT_EQ(Pixel(c.x - 11, c.y), Held(c.outline));
        EXPECT_EQ(Pixel(c.x + 12, c.y), Held(0x808080));
        // Index 0 marks nothing.
        FillRectColour(nullptr, 0x808080, false, nullptr, nullptr);
        c.mark(0);
        // Slot 0 is all zero, so a marker drawn for it would land on map point (0, 0), which is
        // this pixel.
        EXPECT_EQ(Pixel(1, 66), Held(0x808080));
        EXPECT_EQ(Pixel(c.x, c.y), Held(0x808080));
    }
}

// Two rules meet here. Penetration picks the colour, with 1500 still white and 1499 red, and
// damage of 50 hides the circle. The owner's side is judged by damage, the other side by
// reportedDamage.
TEST_F(MapMarksTest, RadarRangeFollowsItsSetAndWhatTheViewerBelieves) {
    PlaceAt(9, 2, 1, 200, 100, 2);
    // The place reaches its radar through the device slot: slot 0 names device 3, whose range of
    // 40 becomes the radius.
    gLocation[9].deviceSlot[0] = 3;
    gDevice[3].range = 40;
    struct Case {
        const char* what;
        int32_t side;
        int16_t damage, reportedDamage, penetration;
        uint32_t colour; // 0: no circle
    };
    const Case cases[] = {
        {"low-looking set: white", 1, 0, 0, 1500, kWhite},
        {"high-only set: red", 1, 0, 0, 1499, kRed},
        {"defender sees its true damage", 1, 50, 0, 1500, 0},
        {"attacker goes by its reports", 0, 50, 0, 1500, kWhite},
        {"reported out of action", 0, 0, 50, 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        gCurrentSide = c.side;
        gLocation[9].damage = c.damage;
        gLocation[9].reportedDamage = c.reportedDamage;
        gDevice[3].penetration = c.penetration;
        DrawRadarRange(9);
        if (c.colour)
            ExpectRing(201, 166, 40, c.colour);
        else
            EXPECT_EQ(Pixel(241, 166), 0u);
    }
    // At zoom 1 the radius doubles with the scale.
    UseView(1, 3000, 3232);
    // The last case left side 0 with a reported damage of 50. Seen from side 1 only the true
    // damage counts, and with that at 0 the circle is back, white because penetration is still
    // 1500.
    gCurrentSide = 1;
    gLocation[9].damage = 0;
    Clear();
    DrawRadarRange(9);
    ExpectRing(MapToWindowX(200), MapToWindowY(100), 80, kWhite);
}

// The target range is taken from the command, place 20, but drawn around the selected place 21:
// the centre is (401, 266), not the command's (501, 366).
TEST_F(MapMarksTest, PlacesShowRadarCoverAndTheCommandsTargetRange) {
    gPrefs.word[12] = 1;
    PlaceAt(9, 2, 1, 200, 100, 2);
    gLocation[9].deviceSlot[0] = 3;
    gDevice[3].range = 40;
    gDevice[3].penetration = 2000;
    PlaceAt(20, 4, 0, 500, 300, 4); // the command
    gLocation[20].maxTargetRange = 120;
    PlaceAt(21, 5, 0, 400, 200, 5);
    gLocation[21].parent = 20;
    gCurrentSide = 0;
    DrawPlaces(0);
    EXPECT_EQ(Pixel(241, 166), 0u) << "radar cover only with its toggle";
    EXPECT_EQ(Pixel(401 + 120, 266), 0u) << "no command chosen";
    gShowRadarRanges = 1;
    gCurrentHQ = 20;
    gSelectedItem = 21;
    DrawPlaces(0);
    ExpectRing(201, 166, 40, kWhite);
    ExpectRing(401, 266, 120, kRed);
}

// One airfield is asked for its mark code under different settings: 0 is no mark, 1 a base, 3
// damage and 4 guns. The airfield has units, guns and damage all at once, so a case also shows
// which of them wins.
TEST_F(MapMarksTest, PlaceMarksFollowTheScreenAndThePick) {
    PlaceAt(30, 5, 1, 100, 100, 5); // a defender airfield with a group
    gLocation[30].groupCount = 1;
    gLocation[30].aaGuns = 4;
    gLocation[30].serviceDamage = 30; // what the defender sees of an airfield
    gGroup[12].base = 30;
    gGroup[12].planeType = 77;
    PlaceAt(40, 4, 1, 100, 120, 4); // its command
    gLocation[30].parent = 40;
    struct Case {
        const char* what;
        int32_t side;
        uint32_t screen, pick;
        uint16_t unitType;
        int32_t prefTargetDamage;
        uint8_t hqSelected;
        int32_t mark;
    };
    const Case cases[] = {
        {"nothing asks for a mark", 1, 0, 0, 0, 0, 0, 0},
        {"bases of the listed type", 1, 0, 0, 77, 0, 0, 1},
        {"another type is not marked", 1, 0, 0, 78, 0, 0, 0},
        {"the move-units screen marks bases with units", 1, 2, 0, 0, 0, 0, 1},
        {"target damage", 1, 0, 0, 0, 1, 0, 3},
        {"the flak screen hides damage and marks guns", 1, 1, 0, 0, 1, 0, 4},
        {"destination pick of the attacker's 1940 view", 0, 0, 2, 0, 0, 0, 1},
        {"the chosen command's places", 1, 0, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurrentSide = c.side;
        gScreenMode = c.screen;
        gPickMode = c.pick;
        gUnitListType = c.unitType;
        gPrefs.word[7] = c.prefTargetDamage;
        gHQSelected = c.hqSelected;
        // Place 40 is the parent of place 30, so choosing it makes the airfield one of the chosen
        // command's places.
        gCurrentHQ = c.hqSelected ? 40 : 0;
        EXPECT_EQ(PlaceMark(30, c.side), c.mark);
    }
}

// In 1943 a destination needs both the picked base as parent and the primary field's icon type 8.
// Place 52 has the parent but icon type 6, and place 53 has the icon but is its own parent, so
// both are refused.
TEST_F(MapMarksTest, AttackerMovesIn1943OnlyToFieldsOfTheChosenBase) {
    gCurrentSide = 0;
    PlaceAt(50, 4, 0, 100, 100, 4); // the base picked first
    PlaceAt(51, 5, 0, 110, 100, 8); // a primary field under it
    PlaceAt(52, 6, 0, 120, 100, 6); // a satellite under it
    PlaceAt(53, 5, 0, 130, 100, 8); // a primary field elsewhere
    gLocation[51].parent = 50;
    gLocation[52].parent = 50;
    gSelectedItem = 50;
    gYear = 40;
    EXPECT_TRUE(CanPickDestinationBase(52)) << "no restriction in the 1940/41 game";
    gYear = 43;
    EXPECT_TRUE(CanPickDestinationBase(51));
    EXPECT_FALSE(CanPickDestinationBase(52));
    EXPECT_FALSE(CanPickDestinationBase(53));
    gCurrentSide = 1;
    EXPECT_TRUE(CanPickDestinationBase(53)) << "the defender's view is not restricted";
}
