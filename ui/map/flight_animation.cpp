/*
 * Moves flights step by step from their previous map positions to their present ones.
 * AnimateFlights turns moves into lines of window pixels, stores each frame's places in gFrame and
 * calls DrawFlights; FlightWindowPos hands those places out while gFrame.on is set, and present
 * positions otherwise. The drew flag runs the other way: a position asked for near the window sets
 * it, and only then is the frame shown and input polled.
 */
#include "ui/map/flight_animation.h"

#include "engine/engine.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {
constexpr int32_t kPrefMovementDisplay = 19;
constexpr int32_t kCullPixels = 90;

struct Move {
    int32_t x0, y0, x1, y1; // window positions before and after the move
    int32_t points;         // points of its line; 0 when it did not move
};
struct Frame {
    bool on = false;
    int32_t x[kFlightSlots], y[kFlightSlots];
    bool drew = false; // a flight of this frame lies near the window
};
Frame gFrame;

// Points stay 0, and line is left as it was, for a flight without planes, an end at x 0 or less,
// or a move that stays on one window pixel.
Move MoveOf(int32_t f, LinePointList* line) {
    const FlightPos &a = gFlightPosPrev[f], &b = gFlightPos[f];
    Move m{MapToWindowX(a.x), MapToWindowY(a.y), MapToWindowX(b.x), MapToWindowY(b.y), 0};
    if (a.x > 0 && b.x > 0 && gFlight[f].planeCount > 0 && (m.x0 != m.x1 || m.y0 != m.y1))
        m.points = LinePoints(line, m.x0, m.y0, m.x1, m.y1);
    return m;
}
} // namespace

void FlightWindowPos(int32_t f, int32_t* x, int32_t* y) {
    if (gFrame.on && f >= 0 && f < kFlightSlots) {
        *x = gFrame.x[f];
        *y = gFrame.y[f];
    } else {
        *x = MapToWindowX(gFlightPos[f].x);
        *y = MapToWindowY(gFlightPos[f].y);
    }
    const EngRect& w = gMapWindow;
    if (*x >= w.left - kCullPixels && *x < w.right + kCullPixels && *y >= w.top - kCullPixels &&
        *y < w.bottom + kCullPixels)
        gFrame.drew = true;
}

bool AnimateFlights(int32_t side, int32_t stepFlight) {
    if (stepFlight <= 0 || stepFlight >= kFlightSlots || gFrame.on) return false;
    // Frames are drawn over the cached map: only with the cache matching the view.
    if (gMapWindow.bottom != kStdMapBottom || gMapCacheKey != uint32_t(gViewX)) return false;
    // stepLine must last through the whole frame loop, while line is scratch space that later
    // MoveOf and LinePoints calls overwrite.
    static LinePointList stepLine, line;
    const Move step = MoveOf(stepFlight, &stepLine);
    if (step.points == 0) return false;
    static Move moves[kFlightSlots];
    const bool all = gPrefs.word[kPrefMovementDisplay] != 0;
    for (int32_t f = 0; f < kFlightSlots; f++) {
        moves[f] = f == stepFlight || all ? MoveOf(f, &line) : Move{};
        if (moves[f].points == 0) {
            moves[f].x1 = MapToWindowX(gFlightPos[f].x);
            moves[f].y1 = MapToWindowY(gFlightPos[f].y);
        }
    }
    gFrame.on = true;
    for (int32_t k = 0; k < step.points; k++) {
        for (int32_t f = 0; f < kFlightSlots; f++) {
            const Move& m = moves[f];
            if (m.points == 0) {
                gFrame.x[f] = m.x1;
                gFrame.y[f] = m.y1;
            } else if (f == stepFlight) {
                gFrame.x[f] = stepLine.x[k];
                gFrame.y[f] = stepLine.y[k];
            } else {
                LinePoints(&line, m.x0, m.y0, m.x1, m.y1);
                // Scales the step flight's progress to this line: with 100 step points and 40
                // here, k 50 gives j 20 and k 99 gives 39, so j stays below m.points.
                const int32_t j = k * m.points / step.points;
                gFrame.x[f] = line.x[j];
                gFrame.y[f] = line.y[j];
            }
        }
        gFrame.drew = false;
        DrawFlights(side, 0);
        if (gFrame.drew) {
            RedrawButtons(nullptr);
            UpdateScreen();
            // The stored places are window coordinates worked out before the loop, so they no
            // longer fit once the map has scrolled.
            if (PollInputTick() == -999) break;
        }
        if (gLastPollId != -1) break;
    }
    gFrame.on = false;
    return true;
}
