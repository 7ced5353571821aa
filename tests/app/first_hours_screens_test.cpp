// The first hours' faults of the screens themselves: lists that lose their
// place, a route that goes missing, a click that reaches the screen below,
// labels that do not answer, texts that touch.
#include <string>

#include "tests/app/first_hours_faults.h"

namespace first_hours {
namespace {

using gamerun::Differing;
using gamerun::Script;
using gamerun::TextPixels;

// The new Campaign 43 with the Allied side a player's, its planning menu shown.
Script& NewCampaign43(Script& s) {
    return s.Wait(3000).Char("k", 500).Click(504, 685, 1000).Click(57, 293, 500).Click(567, 708, 8000);
}

// A night raid on Hamburg: 'n', List Targets, "area", the list scrolled to
// Hamburg and its "target"; Pick Lead Unit, its first row, Done; Add Bomber
// Units, the list scrolled down to the RAF's squadrons, one of them picked.
Script ScrolledBomberPick() {
    Script s;
    NewCampaign43(s).Char("n", 3000).Click(464, 8, 3000).Click(46, 566, 3000);
    s.Move(300, 650).Wait(200).Wheel(-7500, 1000).Click(568, 707, 3000);
    s.Click(450, 20, 2000).Click(36, 567, 1500).Char("ESC", 2000).Click(450, 36, 2000);
    s.Move(300, 650).Wait(200).Wheel(-3000, 1500).Mark("scrolled");
    s.Click(36, 651, 2000).Mark("picked");
    s.Char("ESC", 2000).Char("ESC", 2000).Char("q", 1000).Char("y", 3000).Char("q", 1000);
    return s;
}

void ListKeepsItsPlace(const RunResult& run) {
    const Script s = ScrolledBomberPick();
    const scripted::Frame scrolled = run.FrameAt(s.At("scrolled")), picked = run.FrameAt(s.At("picked"));
    // The rows above the one picked stand where they stood: the list did not
    // go back to its top (the B-17 groups, all of them other rows).
    EXPECT_EQ(Differing(scrolled, picked, 0, 562, 840, 644), 0) << "the rows above the pick";
    EXPECT_EQ(Differing(scrolled, picked, 0, 662, 840, 748), 0) << "the rows below the pick";
    // The picked row itself now shows its role in the raid.
    EXPECT_GT(gamerun::ChangedPixels(scrolled, picked, 300, 646, 380, 660), 20) << "the picked row's role";
}

// The 1943/44 game's SELECT CAMPAIGN screen as the Allied side opens it;
// "New Game - Campaign 43", the list's second row, picked; the mouse moved
// off the list, so that no hover help stands over it.
Script CampaignRowPicked() {
    Script s;
    s.Wait(3000).Char("k", 500).Click(504, 685, 1500).Mark("listed");
    s.Click(57, 293, 500).Move(700, 150).Wait(1500).Mark("picked");
    s.Char("ESC", 1500).Char("q", 1000);
    return s;
}

// The rows stand where they stood before the pick: the list did not move
// up under the mouse, which would leave it over another row than the one
// just picked.
void CampaignListStaysPut(const RunResult& run) {
    const Script s = CampaignRowPicked();
    const scripted::Frame listed = run.FrameAt(s.At("listed")), picked = run.FrameAt(s.At("picked"));
    EXPECT_GT(TextPixels(listed, 70, 300, 250, 384), 300) << "the rows below the picked one";
    EXPECT_EQ(Differing(listed, picked, 50, 264, 446, 284), 0) << "the row above the pick";
    EXPECT_EQ(Differing(listed, picked, 50, 300, 446, 392), 0) << "the rows below the pick";
    // The picked row itself now shows its button chosen.
    EXPECT_EQ(gamerun::PressedPixels(listed, 50, 284, 68, 300), 0) << "a row chosen before the pick";
    EXPECT_GT(gamerun::PressedPixels(picked, 50, 284, 68, 300), 10) << "the picked row's button";
}

// The list pane's band 580-640 of after equals that of before shift pixels lower.
bool RowsShifted(const scripted::Frame& before, const scripted::Frame& after, int32_t shift) {
    for (int32_t y = 580; y < 640; y++)
        for (int32_t x = 30; x < 840; x++) {
            const scripted::Rgb a = after.At(x, y), b = before.At(x, y + shift);
            if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
        }
    return true;
}

// Big Week, 'b', List Targets, "area", Leipzig's "target"; Pick Lead Unit
// left by Done with no lead; List Targets again, "area", and both lists left
// by their Exit.
Script RouteAfterLists() {
    Script s;
    s.Wait(3000).Char("k", 500).Click(504, 685, 1000).Click(57, 377, 500).Click(567, 708, 8000);
    s.Char("b", 3000).Click(464, 8, 3000).Click(46, 566, 3000);
    s.Move(300, 650).Wait(200).Wheel(-9000, 1000).Click(568, 590, 3000);
    s.Click(450, 20, 2000).Char("ESC", 2000).Click(464, 8, 3000).Click(46, 566, 3000);
    s.Click(790, 8, 2000).Click(790, 8, 2000).Mark("lists left");
    return s;
}
std::string RouteAfterListsScript() {
    return RouteAfterLists().Text() + "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 3000\nchar q\n";
}

// Red route-line pixels over the map between the English coast and Leipzig.
int32_t RoutePixels(const scripted::Frame& f) {
    int32_t n = 0;
    for (int32_t y = 250; y < 440; y++)
        for (int32_t x = 170; x < 640; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r > 180 && c.g < 80 && c.b < 80;
        }
    return n;
}

// The place lists clear the map's lines as they close; the mission's route
// is drawn again though nothing was picked.
void RouteIsDrawnAgain(const RunResult& run) {
    const Script s = RouteAfterLists();
    EXPECT_GT(RoutePixels(run.FrameAt(s.At("lists left"))), 100) << "the route is drawn again after the lists";
}

// A one-day Luftwaffe campaign played by the computer to its end screen;
// CONTINUE double-clicked (the second press a quarter second after the
// first, where the start-up menu's "Quit the Game" then stands); 'k' on the
// menu, which picks the other game.
Script DoubleClickedContinue() {
    Script s;
    s.Wait(3000).Char("v", 500).Click(356, 701, 500).Click(57, 279, 500).Click(567, 708, 3000);
    s.Char("CTRL+A", 1000).Char("e", 500).Char("y", 2000).Char("s", 14000).Mark("end screen");
    s.Click(904, 754, 250).Click(904, 754, 2000).Mark("menu");
    s.Char("k", 2000).Mark("other game");
    s.Char("q", 1000);
    return s;
}

void ClickStaysWithItsScreen(const RunResult& run) {
    const Script s = DoubleClickedContinue();
    const scripted::Frame end = run.FrameAt(s.At("end screen")), menu = run.FrameAt(s.At("menu")),
                          other = run.FrameAt(s.At("other game"));
    EXPECT_GT(TextPixels(end, 920, 750, 1020, 766), 30) << "CONTINUE";
    EXPECT_GT(Differing(end, menu), 3000) << "the start-up menu";
    // The program was still there to take the key: the menu shows the other game.
    EXPECT_GT(Differing(menu, other, 340, 655, 660, 768), 20) << "the second press quit the program";
}

// The 1940 week with the RAF a player's: List Air Units, Hurricane I, whose
// unit list (rows 15 apart from y 563 in a pane from 560 to 735) holds more
// squadrons than it shows; its scroll bar's down arrow (846-862, 715-735)
// held down for 400 ms, and a second and a half later.
Script HeldListArrow() {
    Script s;
    s.Wait(3000).Char("v", 500).Click(356, 685, 1000).Click(57, 293, 500).Click(567, 708, 8000);
    s.Click(155, 40, 3000).Click(37, 102, 3000).Mark("listed");
    s.Hold(853, 724, 400, 1500).Mark("held");
    s.Char("ESC", 1500).Char("ESC", 1500).Char("q", 1000).Char("y", 3000).Char("q", 1000);
    return s;
}

// The held arrow scrolls a line (14 pixels) at a time: the rows stand whole
// lines higher, and stay there after the release. Before, the press went to
// the map and its end to a drag rectangle, which built the list again at its top.
void HeldArrowScrollsTheList(const RunResult& run) {
    const Script s = HeldListArrow();
    const scripted::Frame listed = run.FrameAt(s.At("listed")), held = run.FrameAt(s.At("held"));
    EXPECT_GT(TextPixels(listed, 50, 563, 120, 574), 50) << "the first squadron's row";
    int32_t lines = 0;
    for (int32_t k = 1; k <= 6 && lines == 0; k++)
        if (RowsShifted(listed, held, 14 * k)) lines = k;
    EXPECT_GT(lines, 0) << "the rows did not move up by whole lines";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Screens, FirstHoursFaults,
    ::testing::Values(FaultRun{"scrolled pick list", [] { return ScrolledBomberPick().Text(); },
                               ListKeepsItsPlace},
                      FaultRun{"route after the place lists", RouteAfterListsScript, RouteIsDrawnAgain},
                      FaultRun{"campaign list after a pick", [] { return CampaignRowPicked().Text(); },
                               CampaignListStaysPut},
                      FaultRun{"double click past end screen", [] { return DoubleClickedContinue().Text(); },
                               ClickStaysWithItsScreen},
                      FaultRun{"held list arrow", [] { return HeldListArrow().Text(); }, HeldArrowScrollsTheList}),
    RunName);

} // namespace first_hours
