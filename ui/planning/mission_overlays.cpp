/*
 * Turns the raid table into map overlays, a text summary and place filters. The path functions
 * clear the existing lines and boxes before adding their own, so a single path and the view of all
 * paths replace each other instead of piling up. Both share the same route legs and differ in
 * their markers. The place filters change only the hidden flags of the location positions and
 * leave headquarters as they are.
 */
#include "ui/planning/mission_overlays.h"

#include <cstring>

#include "engine/format.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "ui/planning/escort_range_overlay.h"
#include "ui/map/map_overlays.h"

namespace {

// Red sits in the low byte, so 0xffff is red plus green, which gives yellow.
constexpr uint32_t kWhite = 0xffffff, kRed = 0xff, kYellow = 0xffff, kCyan = 0xffff00;

void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    AddMapLine(x1, y1, x2, y2, int32_t(colour));
}

// The legs every path shows: white out to the target, red home.
void AddRouteLines(const Raid& r, bool spotShuttle) {
    // The chain runs from forming up through three inbound points and the initial point to the
    // target, then by the exit through three outbound points.
    Line(r.formUpX, r.formUpY, r.inbound1X, r.inbound1Y, kWhite);
    Line(r.inbound1X, r.inbound1Y, r.inbound2X, r.inbound2Y, kWhite);
    Line(r.inbound2X, r.inbound2Y, r.inbound3X, r.inbound3Y, kWhite);
    Line(r.initialX, r.initialY, r.inbound3X, r.inbound3Y, kWhite);
    Line(r.targetX, r.targetY, r.initialX, r.initialY, kWhite);
    Line(r.targetX, r.targetY, r.exitX, r.exitY, kRed);
    Line(r.exitX, r.exitY, r.outbound1X, r.outbound1Y, kRed);
    Line(r.outbound1X, r.outbound1Y, r.outbound2X, r.outbound2Y, kRed);
    Line(r.outbound2X, r.outbound2Y, r.outbound3X, r.outbound3Y, kRed);
    // With a shuttle base the red path ends there. Without one it closes the loop at the form-up
    // point.
    if (r.shuttleBase >= 1) {
        Line(r.shuttleX, r.shuttleY, r.outbound3X, r.outbound3Y, kRed);
        if (spotShuttle)
            AddMapSpot(r.shuttleX, r.shuttleY, kWhite);
        else
            AddMapBox(r.shuttleX, r.shuttleY, kWhite, 10);
    } else {
        Line(r.outbound3X, r.outbound3Y, r.formUpX, r.formUpY, kRed);
    }
}

} // namespace

// The map is cleared before the index is checked, so an invalid raid leaves it empty.
void DrawMissionPath(int16_t raid, int16_t g) {
    ClearMapLines();
    ClearMapBoxes();
    if (!IsRaidIndex(raid)) return;
    const Raid& r = gRaid[raid];
    AddMapBox(r.formUpX, r.formUpY, kWhite, 10);
    AddMapSpot(r.targetX, r.targetY, kWhite);
    AddMapBox(r.initialX, r.initialY, kWhite, 8);
    AddMapBox(r.inbound1X, r.inbound1Y, kWhite, 8);
    AddMapBox(r.inbound2X, r.inbound2Y, kWhite, 8);
    AddMapBox(r.inbound3X, r.inbound3Y, kWhite, 8);
    AddMapBox(r.exitX, r.exitY, kRed, 8);
    AddMapBox(r.outbound1X, r.outbound1Y, kRed, 8);
    AddMapBox(r.outbound2X, r.outbound2Y, kRed, 8);
    AddMapBox(r.outbound3X, r.outbound3Y, kRed, 8);
    // The secondary target and the patrol point are optional, and each is drawn only when both its
    // coordinates are positive.
    if (r.secondaryX > 0 && r.secondaryY > 0) {
        AddMapBox(r.secondaryX, r.secondaryY, kYellow, 8);
        Line(r.targetX, r.targetY, r.secondaryX, r.secondaryY, kYellow);
    }
    if (r.patrolX > 0 && r.patrolY > 0) {
        AddMapBox(r.patrolX, r.patrolY, kCyan, 8);
        Line(r.targetX, r.targetY, r.patrolX, r.patrolY, kCyan);
    }
    AddRouteLines(r, false);
    MarkEscortRange(raid, g);
}

void DrawMissionPaths(int16_t raid) {
    ClearMapLines();
    ClearMapBoxes();
    for (int32_t i = 1; i < kRaidSlots; i++) {
        const Raid& r = gRaid[i];
        // The raid passed in is drawn even without a lead. Passing 0 adds none, because the loop
        // starts at 1.
        if (r.leadGroup < 1 && i != raid) continue;
        AddMapSpot(r.formUpX, r.formUpY, kWhite);
        AddMapSpot(r.targetX, r.targetY, kWhite);
        AddRouteLines(r, true);
    }
}

void FormatRaidSummary(int16_t raid, char* text) {
    if (!text) return;
    // Emptied before the index check, so that an invalid raid gives an empty string and not
    // whatever the buffer held.
    text[0] = 0;
    if (!IsRaidIndex(raid)) return;
    Sprintf(text, kRaidSummarySize, "raid %d: ~%3360@", int32_t(raid));
    size_t used = std::strlen(text);
    const Raid& r = gRaid[raid];
    for (int32_t t = 1; t < kPlaneTypeSlots; t++) {
        // Read as a signed 16-bit count: a stored 0xFFFF becomes -1 and is skipped.
        const int32_t n = int16_t(r.committedByType[t]);
        if (n <= 0) continue;
        const uint32_t cls = gPlaneType[t].planeClass;
        char line[96];
        Sprintf(line, "%-3d x %.20s - %s ~", n, gPlaneType[t].name, cls < 8 ? kPlaneClassNames[cls] : "");
        const size_t len = std::strlen(line);
        // Equality also stops the list, because the terminator needs a place: at 470 characters
        // used, a line of 9 fits and one of 10 does not. Later types are not tried, even if
        // shorter.
        if (used + len >= size_t(kRaidSummarySize)) break;
        // The extra character copied is the terminator, so the text is complete after each line.
        std::memcpy(text + used, line, len + 1);
        used += len;
    }
}

void ShowAllPlaces() {
    for (uint32_t i = 0; i < gLocationCount && i < uint32_t(kLocationSlots); i++) {
        const LocationPos& p = gLocationPos[i];
        // Places at coordinate 1 or below on either axis keep the hidden flag they have.
        if (p.x > 1 && p.y > 1 && gLocation[i].type != LOC_HQ) gLocationPos[i].hidden = 0;
    }
}

void HideTargetedPlaces() {
    // Places are shown again first, so a target whose raid is gone returns to the map. Only then
    // are the current targets hidden.
    for (uint32_t i = 0; i < gLocationCount && i < uint32_t(kLocationSlots); i++)
        if (gLocation[i].type != LOC_HQ) gLocationPos[i].hidden = 0;
    for (int32_t r = 1; r < kRaidSlots; r++) {
        const int32_t t = gRaid[r].primaryTarget;
        if (gRaid[r].leadGroup < 1 || t < 1 || !IsLocationIndex(t)) continue;
        if (gLocationPos[t].x > 1 && gLocationPos[t].y > 1) gLocationPos[t].hidden = 1;
    }
}
