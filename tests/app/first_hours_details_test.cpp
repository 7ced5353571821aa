// Rows of the first hours' faults: the details of the unit window, the lists
// and the saved games: a label that did not answer, texts that ran into the
// next column, lines under the list headers, a badge of the wrong country,
// a save's file name left at the top of its list without its slot, padded
// numbers cut away before the next column.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "tests/app/first_hours_faults.h"

namespace first_hours {
namespace {

using gamerun::Differing;
using gamerun::Script;
using gamerun::TextPixels;

// Pixels lighter than the dark list faces: text in any of the list colours.
int32_t InkPixels(const scripted::Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r + c.g + c.b > 300;
        }
    return n;
}

// Pixels of a rectangle that differ from its top-left one: a plain face
// gives 0, a line or a text across it more.
int32_t UnlikeCorner(const scripted::Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const scripted::Rgb k = f.At(left, top);
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r != k.r || c.g != k.g || c.b != k.b;
        }
    return n;
}

// The new Campaign 43 with the Allied side a player's: 'u', the type list
// (its rows at 16 from y 95), Halifax II, the half tab's unit list, whose
// first row is No 405 Sqn RCAF, a Canadian squadron of Bomber Command led
// by "S/L D. Bouchard"; the row, Detail. Then the pilot list, by the Pilots
// button's label or by the button itself.
Script RcafSquadron(bool byLabel) {
    Script s;
    s.Wait(3000).Char("k", 500).Click(504, 685, 1000).Click(57, 293, 500).Click(567, 708, 8000);
    s.Move(500, 500).Wait(3000).Char("u", 3000).Mark("types");
    s.Click(36, 134, 3000).Mark("units");
    s.Click(80, 568, 1500).Click(7, 8, 1500).Move(100, 300).Wait(1500).Mark("detail");
    s.Click(byLabel ? 610 : 577, 546, 2000).Mark("pilots");
    s.Char("ESC", 1500).Char("ESC", 1500).Char("ESC", 1500).Char("ESC", 1500);
    s.Char("q", 1000).Char("y", 3000).Char("q", 1000);
    return s;
}

void PilotsLabelOpensThePilotList(const RunResult& run) {
    const Script s = RcafSquadron(true);
    const scripted::Frame detail = run.FrameAt(s.At("detail")), pilots = run.FrameAt(s.At("pilots"));
    EXPECT_GT(InkPixels(detail, 229, 205, 800, 550), 2000) << "the unit window";
    // The full tab: the squadron's name on the title row, the headers, the
    // pilots' names from y 105; where the window stood, the list's dark face.
    EXPECT_GT(Differing(detail, pilots), 3000) << "a click on the label \"Pilots\" opened nothing";
    EXPECT_GT(InkPixels(pilots, 50, 75, 200, 89), 60) << "No 405 Sqn RCAF";
    EXPECT_GT(InkPixels(pilots, 160, 105, 280, 245), 300) << "the pilots' names";
}

// The unit window's badge at (775, 525), a quarter of the roundel cell: the
// RAF roundel's red centre, which the American star, white on blue, lacks.
void CanadianSquadronWearsTheRafRoundel(const RunResult& run) {
    const Script s = RcafSquadron(true);
    const scripted::Frame detail = run.FrameAt(s.At("detail"));
    int32_t red = 0;
    for (int32_t y = 522; y < 529; y++)
        for (int32_t x = 772; x < 779; x++) {
            const scripted::Rgb c = detail.At(x, y);
            red += c.r > 150 && c.g < 80 && c.b < 80;
        }
    EXPECT_GT(red, 30) << "the roundel's red centre, not a white star";
}

// The unit's pilot list: the full rank title at 50, the name at 160. Each
// column's text ends two word spaces (8 pixels) short of the next column,
// where one space made "Squadron Leader D. Bouchard" one phrase; the
// headers alike ("kills" at 380 before "grd" at 411).
void RankStandsApartFromTheName(const RunResult& run) {
    const Script s = RcafSquadron(false);
    const scripted::Frame pilots = run.FrameAt(s.At("pilots"));
    EXPECT_GT(InkPixels(pilots, 50, 105, 152, 400), 300) << "the ranks";
    EXPECT_GT(InkPixels(pilots, 160, 105, 280, 400), 300) << "the names";
    EXPECT_EQ(InkPixels(pilots, 152, 105, 160, 400), 0) << "a rank runs up to its name";
    EXPECT_EQ(InkPixels(pilots, 403, 90, 411, 104), 0) << "\"kills\" runs up to \"grd\"";
    EXPECT_GT(InkPixels(pilots, 380, 90, 403, 104), 40) << "\"kills\"";
}

// Big Week's raid on its first target, its lead the first unit picked;
// "Add Fighter Escorts", the first two groups taken as close escorts (the
// role at 320, the planes ready at 395: 4th FG's 44, 56th FG's 43).
Script CloseEscorts() {
    Script s;
    s.Wait(3000).Char("k", 500).Click(504, 685, 1000).Click(57, 293, 500).Click(567, 708, 8000);
    s.Char("b", 3000).Click(464, 8, 3000).Click(46, 566, 3000);
    s.Move(300, 650).Wait(200).Wheel(-9000, 1000).Click(568, 590, 3000);
    s.Click(450, 20, 2000).Click(36, 567, 1500).Char("ESC", 2000).Click(450, 52, 3000);
    s.Click(36, 567, 2000).Click(36, 581, 2000).Mark("escorts");
    s.Char("ESC", 2000).Char("ESC", 2000).Char("q", 1000).Char("y", 3000).Char("q", 1000);
    return s;
}

void RoleStandsApartFromTheCount(const RunResult& run) {
    const Script s = CloseEscorts();
    const scripted::Frame f = run.FrameAt(s.At("escorts"));
    EXPECT_GT(InkPixels(f, 320, 562, 387, 588), 150) << "\"close escort\" twice";
    EXPECT_GT(InkPixels(f, 395, 562, 420, 588), 40) << "the planes ready";
    EXPECT_EQ(InkPixels(f, 387, 562, 395, 588), 0) << "the role runs up to the count";
}

// The side tab's title row, headers and rows: no line of the tab's art runs
// through them. The type list (full tab): between its names and the tab's
// buttons nothing but the list's face from the title row to the foot. The
// unit list (half tab): right of the base names' header, above the rows.
void HeadersAndRowsStandOnAPlainFace(const RunResult& run) {
    const Script s = RcafSquadron(false);
    const scripted::Frame types = run.FrameAt(s.At("types")), units = run.FrameAt(s.At("units"));
    EXPECT_GT(TextPixels(types, 50, 95, 150, 108), 100) << "the type list's first row";
    EXPECT_EQ(UnlikeCorner(types, 250, 72, 550, 738), 0) << "a line across the full tab";
    EXPECT_GT(InkPixels(units, 560, 545, 600, 558), 20) << "the header \"base\"";
    EXPECT_EQ(UnlikeCorner(units, 600, 518, 690, 560), 0) << "a line under the half tab's headers";
}

// The 1940 week's first day played to its briefing and ended: the next
// day's automatic save in slot 0. The game quit, the start-up menu's load
// list (slot 0 first); one click on the list's down arrow.
uint32_t gListed, gScrolled;
std::string LoadListScrolled() {
    std::string play = gamerun::PlayedLuftDay() +
                       "wait 2000\nchar e\nwait 1000\nchar y\nwait 10000\nchar q\nwait 1000\nchar y\n"
                       "wait 6000\nchar v\nwait 500\nclick 356 733\nwait 3000\n";
    gListed = gamerun::ScriptMs(play) - 100;
    play += "click 353 628\nwait 1500\n";
    gScrolled = gamerun::ScriptMs(play) - 100;
    return play + "char ESC\nwait 2000\nchar q\n";
}

// One press of the arrow moves the list one slot of 32 pixels: the list
// shows what it showed 32 lower, and slot 0's file name goes with its row,
// where at a press of 15 it stood at the top without its label.
void ArrowMovesTheListAWholeSlot(const RunResult& run) {
    const scripted::Frame listed = run.FrameAt(gListed), scrolled = run.FrameAt(gScrolled);
    EXPECT_GT(TextPixels(listed, 33, 292, 110, 306), 50) << "save000.vel under slot 0's label";
    // Down to the last rows that both frames show whole (the pane hides a
    // row its edge would cut).
    int32_t unlike = 0;
    for (int32_t y = 276; y < 560; y++)
        for (int32_t x = 30; x < 340; x++) {
            const scripted::Rgb a = scrolled.At(x, y), b = listed.At(x, y + 32);
            unlike += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(unlike, 0) << "the rows moved by other than one slot";
}

// The 1940 week's first day played with the Luftwaffe: its last minute
// pauses on "ALL MISSIONS COMPLETED" (from about 171200 to 172900 of the
// run) and ends the phase. CTRL-S in that pause ends it and is held as the
// Save Game button's choice, which the action screen's loop, left after
// that minute, never took: no save menu came, before or after the end of
// the day. Then slot 1 and SAVE, and the menu left.
uint32_t gSaveKey;
std::string SaveAtTheLastPause() {
    std::string play = gamerun::PlayedLuftDay();
    play.resize(play.size() - gamerun::ClockRuns(20).size());
    play += gamerun::ClockRuns(14) + "wait 2000\n";
    gSaveKey = gamerun::ScriptMs(play);
    return play + "char CTRL+S\nwait 6000\nclick 40 283\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\n"
                  "wait 3000\nchar q\nwait 1000\nchar y\nwait 5000\nchar q\n";
}

void SaveAskedInTheLastPauseOpensTheMenu(const RunResult& run) {
    constexpr scripted::Rgb kMessageBox{99, 101, 82};
    int32_t box = 0;
    const scripted::Frame pausing = run.FrameAt(gSaveKey);
    for (int32_t y = 436; y < 452; y++)
        for (int32_t x = 400; x < 620; x++) {
            const scripted::Rgb c = pausing.At(x, y);
            box += c.r == kMessageBox.r && c.g == kMessageBox.g && c.b == kMessageBox.b;
        }
    EXPECT_GT(box, 1000) << "the key comes in a message's pause";
    // The saved-games menu's rules under its captions.
    const scripted::Frame menu = run.FrameAt(gSaveKey + 5900);
    for (const auto& [x, y] : {std::pair{100, 260}, std::pair{100, 262}, std::pair{600, 283}}) {
        const scripted::Rgb c = menu.At(x, y);
        EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255) << "no save menu: " << x << "," << y;
    }
    EXPECT_TRUE(fs::exists(run.dir / "dat/save/VEL/save001.vel")) << run.output;
}

// Campaign 43 as the Allies: a day raid on Aachen, the first area target,
// led by the first unit listed; the first day played out at clock speed 4
// with no messages; in the briefing "List Top Pilots": the leading pilots
// in the full tab, the headers at 95, the pane from 105.
std::string LeadingPilotsShown() {
    return "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
           "wait 8000\nchar b\nwait 3000\nclick 464 8\nwait 3000\nclick 46 566\nwait 3000\n"
           "click 568 567\nwait 3000\nclick 450 20\nwait 2000\nclick 36 567\nwait 1500\nchar ESC\n"
           "wait 2000\nchar ESC\nwait 2000\nchar e\nwait 1000\nchar y\nwait 6000\n"
           "click 500 24\nwait 1000\nclick 500 24\nwait 1000\nclick 500 8\nwait 1000\nclick 500 8\n"
           "wait 1000\nchar s\n" +
           gamerun::ClockRuns(150) + "wait 2000\nclick 210 24\nwait 3000\n";
}
std::string LeadingPilotsScript() {
    return LeadingPilotsShown() + "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
}

// Between the headers and the first row a scan line without ink: the
// headers' descenders stand clear of the first pilot's letters.
void HeadersStandClearOfTheFirstPilot(const RunResult& run) {
    const scripted::Frame f = run.FrameAt(gamerun::ScriptMs(LeadingPilotsShown()) - 100);
    // The full tab's dark face under the few rows, where the map would be.
    EXPECT_EQ(InkPixels(f, 20, 300, 600, 700), 0) << "no full tab";
    EXPECT_GT(InkPixels(f, 30, 80, 130, 92), 100) << "the title \"Leading Pilots\"";
    EXPECT_GT(InkPixels(f, 20, 94, 600, 104), 100) << "the headers";
    EXPECT_GT(InkPixels(f, 20, 112, 600, 120), 100) << "the first pilot";
    int32_t clear = 0;
    for (int32_t y = 100; y < 114; y++)
        clear += InkPixels(f, 20, y, 600, y + 1) == 0;
    EXPECT_GT(clear, 0) << "the headers run into the first row";
}

// The 1940 week's first day with the RAF a player's, its action played out
// to the defender's menu; Action Reports, whose rows (14 apart from y 563)
// give the raid slot at x 40, printed as "%-3d" ("  2"), and the mission
// word at 60.
uint32_t gReports;
std::string DayOpening(int32_t x, int32_t y) {
    std::string play = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 1000\nclick 57 293\nwait 500\n"
                       "click 567 708\nwait 5000\nchar e\nwait 1000\nchar y\nwait 5000\nchar s\n" +
                       gamerun::ClockRuns(40) + "wait 3000\nclick " + std::to_string(x) + " " + std::to_string(y) +
                       "\nwait 3000\nmove 500 600\nwait 1000\n";
    gReports = gamerun::ScriptMs(play) - 100;
    return play + "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 3000\nchar q\n";
}
std::string DayReports() {
    return DayOpening(305, 40);
}
// The same day's Campaign Summary: its attrition lines from y 339, 11
// apart (the RAF's from 409), labels at x 50 and the day's figures at 260.
std::string DaySummary() {
    return DayOpening(455, 8);
}

// Every row with a mission shows its slot: the blanks that pad the number
// give way to the next column's gap, where the digits were cut away and only
// the narrow "1" of slot 1 was left.
void EveryReportRowShowsItsSlot(const RunResult& run) {
    const scripted::Frame f = run.FrameAt(gReports);
    int32_t rows = 0;
    for (int32_t y = 563; y + 12 < 750; y += 14) {
        if (InkPixels(f, 60, y, 100, y + 12) < 20) continue; // no mission on this row
        rows++;
        EXPECT_GT(InkPixels(f, 40, y, 58, y + 12), 8) << "no slot number on the row at y " << y;
    }
    EXPECT_GE(rows, 3) << "the day's raids";
}

// Each attrition label ends two word spaces short of the day's figure,
// where "Luftwaffe Highest Aircraft Losses" ran to one space of it.
void SummaryLabelsStandApartFromTheFigures(const RunResult& run) {
    const scripted::Frame f = run.FrameAt(gReports);
    for (const int32_t top : {339, 409})
        for (int32_t k = 0; k < 6; k++) {
            const int32_t y = top + 11 * k;
            EXPECT_GT(InkPixels(f, 50, y, 120, y + 11), 30) << "a label at y " << y;
            EXPECT_EQ(InkPixels(f, 252, y, 260, y + 11), 0) << "the label at y " << y << " runs up to its figure";
        }
}

// The Luftwaffe's first day played to its briefing; Action Reports, the
// attacker's REPORTS list: headers at y 546, rows 14 apart from 563, the
// mission word at 65 before the fighters at 105.
uint32_t gBriefing;
std::string BriefingReports() {
    std::string play = gamerun::PlayedLuftDay() + "wait 3000\nclick 305 40\nwait 3000\nmove 500 600\nwait 1000\n";
    gBriefing = gamerun::ScriptMs(play) - 100;
    return play + "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 3000\nchar q\n";
}

// Whether the text in left..right of the band top..bottom ends in a full
// stop: its last glyph is a dot no taller than 3 pixels in the lower half of
// the text's own height.
bool EndsInFullStop(const scripted::Frame& f, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    auto inked = [&](int32_t x, int32_t y) {
        const scripted::Rgb c = f.At(x, y);
        return c.r + c.g + c.b > 300;
    };
    int32_t textTop = bottom, textBottom = top;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t cx = left; cx < right; cx++)
            if (inked(cx, y)) {
                textTop = std::min(textTop, y);
                textBottom = std::max(textBottom, y);
            }
    int32_t x = right - 1;
    auto columnInk = [&](int32_t cx) {
        for (int32_t y = top; y < bottom; y++)
            if (inked(cx, y)) return true;
        return false;
    };
    while (x >= left && !columnInk(x))
        x--;
    if (x < left) return false;
    int32_t high = bottom, low = top;
    for (; x >= left && columnInk(x); x--)
        for (int32_t y = top; y < bottom; y++)
            if (inked(x, y)) {
                high = std::min(high, y);
                low = std::max(low, y);
            }
    return low - high < 3 && high > (textTop + textBottom) / 2;
}

// The mission words and the headers stand whole, in the narrow face one word
// space from the next column where two do not fit: "BOMB" was cut to "BO.",
// "mission" to "missio.", "aircraft" to "aircraf.".
void BriefingWordsStandWhole(const RunResult& run) {
    const scripted::Frame f = run.FrameAt(gBriefing);
    EXPECT_GT(InkPixels(f, 40, 548, 470, 560), 200) << "the headers";
    // Each one-word header up to the next: "R#", "mission", ..., "aircraft"
    // (the header buttons at 40, 60, 105, 135, 170, 205, 240, 280, 330, 370;
    // "total AA" at 415 is a phrase and keeps both word spaces).
    static constexpr int32_t kHeaderX[] = {40, 60, 105, 135, 170, 205, 240, 280, 330, 370, 415};
    for (size_t i = 0; i + 1 < std::size(kHeaderX); i++)
        EXPECT_FALSE(EndsInFullStop(f, kHeaderX[i], kHeaderX[i + 1] - 1, 547, 560))
            << "the header at x " << kHeaderX[i] << " is cut";
    int32_t rows = 0;
    for (int32_t y = 563; y + 12 < 740; y += 14) {
        if (InkPixels(f, 65, y, 104, y + 12) < 20) continue;
        rows++;
        EXPECT_FALSE(EndsInFullStop(f, 65, 104, y, y + 12)) << "the mission word on the row at y " << y << " is cut";
    }
    EXPECT_GE(rows, 3) << "the day's raids";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Details, FirstHoursFaults,
    ::testing::Values(
        FaultRun{"pilots label", [] { return RcafSquadron(true).Text(); }, PilotsLabelOpensThePilotList},
        FaultRun{"canadian roundel", [] { return RcafSquadron(true).Text(); }, CanadianSquadronWearsTheRafRoundel},
        FaultRun{"rank before name", [] { return RcafSquadron(false).Text(); }, RankStandsApartFromTheName},
        FaultRun{"role before count", [] { return CloseEscorts().Text(); }, RoleStandsApartFromTheCount},
        FaultRun{"tab lines", [] { return RcafSquadron(false).Text(); }, HeadersAndRowsStandOnAPlainFace},
        FaultRun{"load list arrow", LoadListScrolled, ArrowMovesTheListAWholeSlot},
        FaultRun{"save in the last pause", SaveAtTheLastPause, SaveAskedInTheLastPauseOpensTheMenu},
        FaultRun{"pilots under the headers", LeadingPilotsScript, HeadersStandClearOfTheFirstPilot},
        FaultRun{"report slot numbers", DayReports, EveryReportRowShowsItsSlot},
        FaultRun{"summary labels", DaySummary, SummaryLabelsStandApartFromTheFigures},
        FaultRun{"briefing words whole", BriefingReports, BriefingWordsStandWhole}),
    RunName);

} // namespace first_hours
