/*
 * Rebuilds the map's line and box lists from the flight table. DrawFlightPlots empties both lists,
 * drops the flights that the current side should not see plotted, and passes the others to
 * PlotDefender or PlotAttacker, which add a box and, where the mission calls for it, a line. The
 * highlighted flight and base are marked last.
 */
#include "ui/map/flight_plots.h"

#include <algorithm>

#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_marks.h"
#include "ui/map/map_overlays.h"

namespace {
constexpr int32_t kPrefStragglers = 6;
// Red sits in the low byte and blue in the high one, so 0xee is red and 0xaaff is orange.
constexpr uint32_t kWhite = 0xffffff, kBlue = 0xff0000, kGreen = 0x77ee77, kDark = 0, kRed = 0xee,
                   kOrange = 0xaaff;
enum : uint16_t {
    kMissionSweep = 4,
    kMissionIntruder = 9,
    kMissionIntercept = 10,
    kMissionPatrol = 11,
    kMissionReturning = 12,
};

// The patrol and intercept assignment screens.
bool AssigningPatrols() {
    return gScreenMode == 11 || gScreenMode == 12;
}

void PlotDefender(int32_t f) {
    const Flight& fl = gFlight[f];
    const FlightPos& p = gFlightPos[f];
    const int32_t size = fl.planeCount / 3 + 8;
    uint32_t colour = kWhite;
    switch (fl.missionType) {
    case kMissionReturning:
        colour = kBlue;
        break;
    case kMissionPatrol:
        colour = kGreen;
        AddMapLine(fl.patrolX, fl.patrolY, p.x, p.y, int32_t(kGreen));
        if (AssigningPatrols()) MarkPatrolPoint(f);
        break;
    case kMissionIntercept: {
        colour = kDark;
        // Link 0 counts as no target, and a target with x at 0 or below gets no line.
        const int32_t target = fl.interceptLink;
        if (target >= 1 && target < kFlightSlots && gFlightPos[target].x > 0)
            AddMapLine(gFlightPos[target].x, gFlightPos[target].y, p.x, p.y, int32_t(kDark));
        // This box is two sizes larger than the dark one added below: 14 against 12 for twelve
        // planes.
        AddMapBox(p.x, p.y, kWhite, fl.planeCount / 3 + 10);
        break;
    }
    default:
        break;
    }
    AddMapBox(p.x, p.y, colour, size);
}

void PlotAttacker(int32_t f) {
    const Flight& fl = gFlight[f];
    const FlightPos& p = gFlightPos[f];
    // Side 0 sees the true plane count; the other side gets only the estimate, so the box size
    // does not give away the real strength.
    const int32_t planes = gCurrentSide == 0 ? fl.planeCount : fl.estStrength;
    const uint32_t colour = fl.taskDone ? kRed : kOrange;
    // The size stops growing at 39 planes, where 39 / 3 + 8 reaches 21.
    AddMapBox(p.x, p.y, colour, std::min(planes / 3 + 8, 21));
    const int32_t r = fl.raid;
    // One line per raid: only its lead flight draws it, by day and until its task is done.
    if (!IsRaidIndex(r) || r < 1 || gRaid[r].leadFlight != f || gRaid[r].night || fl.taskDone) return;
    const uint16_t m = fl.missionType;
    if (m == kMissionSweep || m == kMissionIntruder || m == kMissionPatrol || m == kMissionReturning) return;
    AddMapLine(gRaid[r].formUpX, gRaid[r].formUpY, p.x, p.y, int32_t(colour));
}
} // namespace

void DrawFlightPlots() {
    ClearMapLines();
    ClearMapBoxes();
    for (int32_t f = 1; f < kFlightSlots; f++) {
        const Flight& fl = gFlight[f];
        const FlightPos& p = gFlightPos[f];
        if (fl.planeCount <= 0) continue;
        if (p.x <= 0) {
            // Patrols still on the ground show where they will fly.
            if (AssigningPatrols() && p.side == 1 && fl.missionType == kMissionPatrol) MarkPatrolPoint(f);
            continue;
        }
        if (fl.straggler && gPrefs.word[kPrefStragglers] == 0) continue;
        // The hidden flag counts only against the other side; a side's own flights stay plotted.
        if (p.side != gCurrentSide && p.hidden != 0) continue;
        if (p.side == 1)
            PlotDefender(f);
        else
            PlotAttacker(f);
    }
    MarkFlight(gHighlightFlight);
    MarkBase(gHighlightLocation);
}
