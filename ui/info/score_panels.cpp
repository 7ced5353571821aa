/*
 * Prints the figures around the strategic map: ShowScore writes the score, turn, weather and moon,
 * and DrawStatusPanel writes the clock, light, radio activity and losses. Both place their lines
 * from StripBaseLine, so the panel size moves them together. DrawStatusPanel blanks its own fields
 * before printing, which ShowScore does not do. Both put back the font that was current on entry,
 * but not the colours they set on the fonts.
 */
#include "ui/info/score_panels.h"

#include <algorithm>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "ui/kit/map_messages.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_view.h"
#include "game/screen_state/map_view_state.h"

namespace {
constexpr int32_t kMaskImage = 143999;
constexpr int32_t kPanelPickLayout = 3;

// The mask is loaded on first use and found by its number afterwards. If the file cannot be loaded
// nothing is drawn, and the next call tries again.
void DrawMask(int32_t x, int32_t y) {
    int32_t slot = FindImage(kMaskImage);
    if (slot < 1) {
        slot = LoadImageFile("blackmask.bmp", kMaskImage, int32_t(RGB_MAGENTA));
        if (slot < 1) return;
    }
    gImage[slot].hotX = 0;
    gImage[slot].hotY = 0;
    DrawImage(&gImage[slot], x, y, nullptr, 4000, nullptr);
}
} // namespace

namespace {
struct LossCaptions {
    Font* font;
    const char* attacker;
    const char* defender;
};
LossCaptions Captions() {
    return gGameSelect == 1 ? LossCaptions{&gFontNormal, "Allied Losses", "Axis Losses"}
                            : LossCaptions{&gFontThin, "Luftwaffe Losses", "RAF Losses"};
}
} // namespace

// Both loss figures share one column, set by the wider caption. A caption 100 pixels wide gives
// 560 + 100 + 6 = 666, while one of 70 would give 636 and is held at 650.
int32_t LossFigureX() {
    const LossCaptions c = Captions();
    const int32_t w = std::max(FontTextWidth(c.attacker, c.font), FontTextWidth(c.defender, c.font));
    return std::max(650, 560 + w + 6);
}

// The divisor is at least 1, so a defender without points leaves the attacker's points undivided.
// With 1200 points against 400 superiority is 3, an industry loss of 2600 gives 5, and area damage
// of 45,000 gives 4; fractions are dropped.
ScoreTerms CurrentScoreTerms() {
    const int32_t divisor = gDefenderPoints < 1 ? 1 : gDefenderPoints;
    return {gAttackerPoints / divisor, (GetIndustryBase() - gIndustryValue) / 500, gAreaDamageScore / 10000};
}

int32_t StripBaseLine(uint32_t panelSize) {
    switch (panelSize) {
    case 0:
        return 654;
    case 1:
        return 529;
    case 2:
        return 75;
    default:
        return 0;
    }
}

namespace {
// An almanac time as the panel shows it; 2400 is the almanac's "no rise (or
// no set) that day", which a clock face cannot say.
void MoonTimeText(uint16_t hhmm, char (&text)[8]) {
    // The hour and minute are the decimal halves of the number: 1345 shows as 13:45 and 5 as
    // 00:05.
    if (hhmm >= 2400)
        Sprintf(text, sizeof text, "none");
    else
        Sprintf(text, sizeof text, "%2.2d:%2.2d", hhmm / 100, hhmm % 100);
}
} // namespace

void ShowScore() {
    if (gPanelSize == kPanelPickLayout) return;
    PushDStack("in ShowScore%2713@");
    const int32_t y0 = StripBaseLine(gPanelSize);
    const int32_t toWin = GetScoreToWin();
    const ScoreTerms terms = CurrentScoreTerms();
    Font* was = gCurrentFont;
    SetFont(&gFontBold);
    SetFontColor(&gFontBold, 4);
    PrintAtLiteral(20, y0, "SCORE");
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    // Short campaigns before 1943 show raw points under the Luftwaffe and RAF names. The others
    // show raw points when there is no score to win, and otherwise the three separate terms.
    if (gLastDay < 30 && gYear < 43) {
        PrintAtLiteral(20, y0 + 20, "Luftwaffe");
        PrintAt(110, y0 + 20, "%d", gAttackerPoints);
        PrintAtLiteral(20, y0 + 35, "RAF");
        PrintAt(110, y0 + 35, "%d", gDefenderPoints);
    } else if (toWin == 0) {
        PrintAtLiteral(20, y0 + 20, "Allies");
        PrintAt(110, y0 + 20, "%d", gAttackerPoints);
        PrintAtLiteral(20, y0 + 35, "Axis");
        PrintAt(110, y0 + 35, "%d", gDefenderPoints);
    } else {
        PrintAtLiteral(20, y0 + 20, "Air Superiority");
        PrintAt(140, y0 + 20, "%d", terms.superiority);
        PrintAtLiteral(20, y0 + 35, "Industry Damage");
        PrintAt(140, y0 + 35, "%d", terms.industry);
        PrintAtLiteral(20, y0 + 50, "Terror");
        PrintAt(140, y0 + 50, "%d", terms.terror);
    }
    PrintAt(200, y0 + 20, "Turn/End  %d/%d", gDay, gLastDay);
    // Tested apart from the choice above, so a short campaign with a positive target shows this
    // line too.
    if (toWin > 0) {
        PrintAtLiteral(20, y0 + 65, "to win:");
        PrintAt(140, y0 + 65, "%d", toWin);
    }
    // A zone number of 6 or more falls back to zone 0, which keeps both weather lookups on the
    // same valid entry.
    const int32_t zone = gShownWeatherZone < 6 ? gShownWeatherZone : 0;
    PrintAt(380, y0 + 35, "Cloud Cover: %d%% at %d ft.", gZoneCloudCover[zone], gZoneCloudBase[zone]);
    PrintAt(380, y0 + 50, "Moon:  %-2.2d", gMoonPhase);
    char rise[8], set[8];
    MoonTimeText(gMoonriseHHMM, rise);
    MoonTimeText(gMoonsetHHMM, set);
    PrintAt(380, y0 + 65, "Moon Rise: %s", rise);
    PrintAt(380, y0 + 80, "Moon Set:  %s", set);
    if (gMenuMode == 0) PrintAtLiteral(740, y0, "Radio Activity");
    if (gControlMode == 3) PrintAt(560, y0 + 80, "Strategy:%3d", gAiStrategy);
    SetFont(was);
    PopDStack();
}

// A negative value for either loss hides both figures, and the radio activity with them; the time,
// date and light are still shown.
void DrawStatusPanel(int32_t defenderLosses, int32_t attackerLosses) {
    const int32_t y0 = StripBaseLine(gPanelSize);
    const bool losses = defenderLosses >= 0 && attackerLosses >= 0;
    // Unseen (the runner plays minimised), nothing printed or drawn takes effect: only what the
    // drawing leaves is done, the mask's art asked for and the fonts' colours set in turn.
    if (!PrintsTakeEffect()) {
        // One mask is enough to get the art loaded. The colour calls keep the order of the drawn
        // path, so the fonts end up with the same colours either way.
        DrawMask(380, y0);
        SetFontColor(&gFontNormal, gDaylight > 49 ? 5 : 3);
        SetFontColor(&gFontNormal, 4);
        if (losses && gPanelSize != kPanelPickLayout) SetFontColor(Captions().font, 4);
        return;
    }
    Font* was = gCurrentFont;
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, gDaylight > 49 ? 5 : 3);
    static constexpr struct {
        int32_t x, dy;
    } kFields[] = {{380, 0},  {200, 0},  {380, 20}, {740, 25}, {740, 40},
                   {740, 55}, {740, 70}, {560, 25}, {560, 50}};
    // The masks go down before any text, since they would cover it if drawn later. Fields are
    // blanked even when the losses are hidden, which removes figures left from an earlier call.
    for (const auto& f : kFields)
        DrawMask(f.x, y0 + f.dy);
    PrintAt(380, y0, "Time: %-2.2d:%2.2d", gHour, gMinute);
    PrintAt(200, y0, "Date:  %d/%d/%d", gMonth, gDayOfMonth, gYear);
    SetFontColor(&gFontNormal, 4);
    PrintAt(380, y0 + 20, "Light: %d%%", gDaylight);
    if (losses) {
        // In game 1 four theatres are listed, each reading its own zone; the other game has a
        // single line for zone 0.
        if (gGameSelect == 1) {
            static constexpr struct {
                const char* name;
                int32_t zone, dy;
            } kTheatres[] = {
                {"England:", 0, 25}, {"West Med:", 3, 40}, {"Italy:", 4, 55}, {"East Med:", 5, 70}};
            for (const auto& t : kTheatres) {
                PrintAtLiteral(740, y0 + t.dy, t.name);
                PrintAt(810, y0 + t.dy, "%d", gRadioActivity[t.zone]);
            }
        } else {
            PrintAt(740, y0 + 25, "Europe: %d", gRadioActivity[0]);
        }
        // The pick layout leaves out the captions but still prints the two figures, in the column
        // the captions would have set.
        if (gPanelSize != kPanelPickLayout) {
            const LossCaptions c = Captions();
            SetFont(c.font);
            SetFontColor(c.font, 4);
            PrintAtLiteral(560, y0 + 25, c.attacker);
            PrintAtLiteral(560, y0 + 50, c.defender);
            SetFont(&gFontNormal);
        }
        const int32_t x = LossFigureX();
        PrintAt(x, y0 + 25, "%d", attackerLosses);
        PrintAt(x, y0 + 50, "%d", defenderLosses);
    }
    SetFont(was);
}
