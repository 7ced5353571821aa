/*
 * Lays out the way-points of one raid by repeated midpoints between an airfield, the picked point
 * and the raid's target. The inbound points and the initial point run toward the target, while the
 * outbound points are numbered from the target homeward, so outbound 1 lies nearest the target.
 * The functions write straight into the raid and read its target position, which must therefore be
 * set first. FollowPreviousRaid alone computes nothing and copies the points of the raid one slot
 * earlier.
 */
#include "ui/planning/raid_routes.h"

#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"

namespace {

struct Pt {
    int32_t x, y;
};

// Integer division drops the fraction, so points halved several times can sit a unit off the exact
// line.
Pt Half(Pt a, Pt b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void Put(int32_t& x, int32_t& y, Pt p) {
    x = p.x;
    y = p.y;
}

Pt Target(const Raid& r) {
    return {r.targetX, r.targetY};
}

} // namespace

void LayDefaultRoute(Raid& r, int32_t fx, int32_t fy, int32_t dx, int32_t dy) {
    const Pt f{fx, fy}, t = Target(r);
    // The points fall at 1/4, 1/2, 3/4 and 7/8 of the way: from x 0 to a target at 80 they are 20,
    // 40, 60 and 70.
    const Pt in2 = Half(f, t), in1 = Half(in2, f), in3 = Half(in2, t), ip = Half(in3, t);
    Put(r.inbound1X, r.inbound1Y, in1);
    Put(r.inbound2X, r.inbound2Y, in2);
    Put(r.inbound3X, r.inbound3Y, in3);
    Put(r.initialX, r.initialY, ip);
    Put(r.formUpX, r.formUpY, f);
    Put(r.outbound3X, r.outbound3Y, {in1.x + dx, in1.y + dy});
    Put(r.outbound2X, r.outbound2Y, {in2.x + dx, in2.y + dy});
    Put(r.outbound1X, r.outbound1Y, {in3.x + dx, in3.y + dy});
    // The exit keeps a fixed offset from the initial point, whatever dx and dy are.
    Put(r.exitX, r.exitY, {ip.x + 2, ip.y - 2});
}

int16_t SetFirstInbound(Raid& r, int32_t cx, int32_t cy) {
    const Pt c{cx, cy}, t = Target(r);
    // The remaining leg is cut in thirds here: with c at 0 and the target at 60, inbound 2 is 20,
    // inbound 3 is 40 and the initial point 50.
    const Pt in2{c.x + (t.x - c.x) / 3, c.y + (t.y - c.y) / 3};
    const Pt in3 = Half(t, in2);
    Put(r.inbound1X, r.inbound1Y, c);
    Put(r.inbound2X, r.inbound2Y, in2);
    Put(r.inbound3X, r.inbound3Y, in3);
    const int16_t a = FindNearestAirfield(cx, cy);
    // The way home is rewritten only when the form-up point really moves, so outbound points set
    // earlier survive a pick near the same airfield.
    if (IsLocationIndex(a) && (gLocation[a].x != r.formUpX || gLocation[a].y != r.formUpY)) {
        Put(r.formUpX, r.formUpY, {gLocation[a].x, gLocation[a].y});
        Put(r.outbound3X, r.outbound3Y, {c.x + 2, c.y + 2});
        Put(r.outbound2X, r.outbound2Y, in2);
        Put(r.outbound1X, r.outbound1Y, in3);
        Put(r.exitX, r.exitY, Half(t, in3));
    }
    Put(r.initialX, r.initialY, Half(t, in3));
    return IsLocationIndex(a) ? a : int16_t(-1);
}

void SetFinalOutbound(Raid& r, int32_t cx, int32_t cy) {
    const Pt c{cx, cy}, t = Target(r);
    // With c at 0 and the target at 80, outbound 2, outbound 1 and the exit come to 40, 60 and 70.
    const Pt out2 = Half(c, t), out1 = Half(t, out2);
    Put(r.outbound3X, r.outbound3Y, c);
    Put(r.outbound2X, r.outbound2Y, out2);
    Put(r.outbound1X, r.outbound1Y, out1);
    Put(r.exitX, r.exitY, Half(t, out1));
}

void SetShuttleBase(Raid& r, int16_t p) {
    if (!IsLocationIndex(p)) return;
    const Pt s{gLocation[p].x, gLocation[p].y}, t = Target(r);
    r.shuttleBase = p;
    Put(r.shuttleX, r.shuttleY, s);
    const Pt out2 = Half(s, t), out1 = Half(out2, t);
    Put(r.outbound2X, r.outbound2Y, out2);
    Put(r.outbound1X, r.outbound1Y, out1);
    Put(r.exitX, r.exitY, Half(out1, t));
    // Outbound 3 stays short of the base, at a quarter of the way from it to the target; the route
    // ends at the shuttle point itself.
    Put(r.outbound3X, r.outbound3Y, Half(out2, s));
}

bool FollowPreviousRaid(int16_t r) {
    // Slot 0 never serves as a predecessor, so raid 2 is the first that can follow another.
    if (r < 2 || r >= kRaidSlots) return false;
    const Raid& p = gRaid[r - 1];
    if (p.leadGroup < 1) return false;
    Raid& n = gRaid[r];
    n.inbound1X = p.inbound1X, n.inbound1Y = p.inbound1Y;
    n.inbound2X = p.inbound2X, n.inbound2Y = p.inbound2Y;
    n.inbound3X = p.inbound3X, n.inbound3Y = p.inbound3Y;
    n.initialX = p.initialX, n.initialY = p.initialY;
    n.exitX = p.exitX, n.exitY = p.exitY;
    n.outbound1X = p.outbound1X, n.outbound1Y = p.outbound1Y;
    n.outbound2X = p.outbound2X, n.outbound2Y = p.outbound2Y;
    n.outbound3X = p.outbound3X, n.outbound3Y = p.outbound3Y;
    n.formUpX = p.formUpX, n.formUpY = p.formUpY;
    // A primary target already chosen is kept; only a raid without one takes over the
    // predecessor's target and its position.
    if (n.primaryTarget < 1) {
        n.primaryTarget = p.primaryTarget;
        n.targetX = p.targetX, n.targetY = p.targetY;
    }
    return true;
}
