// The information strip of the map screens: the score block and the status
// panel (clock, date, daylight, radio activity and the day's losses).
#pragma once

#include <cstdint>

// The score terms the panel and the victory check read from the points: the
// air superiority ratio (a defender score below 1 divides as 1, the stored
// points untouched), the industry damage and the terror term.
struct ScoreTerms {
    int32_t superiority, industry, terror;
};
ScoreTerms CurrentScoreTerms();

// The strip's base line for the side tab's size.
int32_t StripBaseLine(uint32_t panelSize);
void ShowScore();
// Where the loss figures stand: at 650, or right of a caption reaching there.
int32_t LossFigureX();
// -1 for either count leaves out the radio activity and the losses.
void DrawStatusPanel(int32_t defenderLosses, int32_t attackerLosses);
