// The 1943/44 route of a computer raid: a straight route through midpoints,
// then templates that bend it around defended areas, coasts and the front.
#include <cstdlib>

#include "game/ai/raid_build_common.h"
#include "game/ai/raid_building.h"
#include "game/ai/raid_places.h"
#include "game/ai/trace_scope.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/calendar.h"

namespace {

constexpr int32_t kFrontPlace = 228;

struct Pt {
    int32_t x, y;
};

Pt MidPt(Pt a, Pt b) {
    return {Mid(a.x, b.x), Mid(a.y, b.y)};
}

int32_t R(int32_t n) {
    return Random(static_cast<uint32_t>(n));
}
int32_t R1(int32_t n) {
    return RandomFrom1(static_cast<uint32_t>(n));
}

// p plus an independent draw below k on each coordinate, x first.
// p moved by a draw below kx across, then one below ky down.
Pt Jitter(Pt p, int32_t kx, int32_t ky) {
    const int32_t dx = R(kx);
    const int32_t dy = R(ky);
    return {p.x + dx, p.y + dy};
}
Pt Jitter(Pt p, int32_t k) {
    return Jitter(p, k, k);
}
// A third of the way from a towards b.
Pt ThirdWay(Pt a, Pt b) {
    return {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
}

Pt Moved(Pt p, int32_t dx, int32_t dy) {
    return {p.x + dx, p.y + dy};
}

struct Route {
    Pt t, f;
    Pt i1, i2, i3, o1, o2, o3;

    // Inbound through p; outbound through q unless the raid keeps its straight way home.
    void Via(Pt p, int32_t k) {
        i2 = p;
        i3 = Jitter(MidPt(t, i2), k);
        i1 = Jitter(MidPt(i2, f), k);
    }
    void OutVia(Pt q, int32_t k) {
        o2 = q;
        o1 = Jitter(MidPt(o2, t), k);
        o3 = Jitter(MidPt(o2, f), k);
    }
    void OutboundFromInbound(int32_t dx, int32_t dy) {
        o3 = Moved(i1, dx, dy);
        o2 = Moved(i2, dx, dy);
        o1 = Moved(i3, dx, dy);
    }
};

// Bends the straight route by the first template whose condition holds.
void ApplyRouteTemplate(Route& w, int32_t kind, bool night) {
    const int32_t tx = w.t.x, ty = w.t.y, fx = w.f.x, fy = w.f.y;
    const int32_t zT = GetWeatherZone(tx, ty), zH = GetWeatherZone(fx, fy);
    const int32_t m = GetCampaignMonth();

    if (zH >= 4 && zT == 4 && tx >= 751 && ty <= 709 && R(99) < 50) {
        const int32_t a = R(40), b = R(40);
        w.i2 = {820 + a, 800 + b};
        w.i1 = Jitter(MidPt(w.i2, w.f), 20);
        w.i3 = Jitter(MidPt(w.t, w.i2), 20);
        w.OutboundFromInbound(10, -10);
        return;
    }
    if (ty > 330 && zT == 2 && zH > 2 && R(99) < 50) {
        w.i2 = {tx - 30, ty + 200};
        w.i1 = Jitter(MidPt(w.i2, w.f), 30);
        const Pt mid = MidPt(w.t, w.i2);
        const int32_t a = R(10), b = R(30);
        w.i3 = {mid.x + a, mid.y - b};
        w.OutboundFromInbound(-10, -10);
        return;
    }
    if (tx >= 1311 && ty <= 1099 && zT == 5 && R(99) < 50) {
        const Pt p{tx - 50, ty + 40};
        const int32_t a = R(30), b = R(30);
        w.i1 = {(p.x + fx) / 3 + a, (p.y + fy) / 3 + b};
        const Pt mid = MidPt(p, w.i1);
        const int32_t c = R(10), d = R(30);
        w.i3 = {mid.x + c, mid.y + d};
        w.o1 = {tx - 25, ty + 20};
        w.o3 = Moved(w.i1, -10, -10);
        w.o2 = Moved(w.i2, -10, -10);
        return;
    }
    if (tx < 650 && ty < 330 && gLocation[kFrontPlace].side == 0) {
        const int32_t a = R(5), b = R(5);
        w.Via({510 + a, 315 + b}, 3);
        if (!night) {
            const int32_t c = R(5), d = R(5);
            w.OutVia({510 + c, 315 + d}, 3);
        }
        return;
    }
    if (tx > 600 && ty < 440 && fy > 375 && fy < 675) {
        const int32_t a = R(5), b = R(5);
        w.Via({600 + a, 400 + b}, 3);
        if (!night) {
            const int32_t c = R(5), d = R(5);
            w.OutVia({600 + c, 400 + d}, 3);
        }
        return;
    }
    if (tx >= 656 && ty <= 499 && fy >= 376 && fy <= 674) {
        const int32_t a = R(5), b = R(5);
        w.Via({650 + a, 470 + b}, 3);
        const int32_t c = R(5), d = R(5);
        w.OutVia({650 + c, 470 + d}, 3);
        return;
    }
    if (tx < 275 && ty < 450 && m > 9) {
        w.Via({220, 365}, 3);
        w.OutVia({225, 360}, 3);
        return;
    }
    if (fy >= 291 && ty >= 291 && tx >= 526 && tx <= 599 && m >= 14 && zH <= 1) {
        w.Via({500, ty + 10}, 3);
        w.OutVia({505, ty - 10}, 3);
        return;
    }
    if (ty < 350 && tx > 550 && tx < 650 && zH == 0 && R(99) < 75) {
        const int32_t a = R1(15), b = R1(15);
        const int32_t c = R1(15), d = R1(15);
        w.Via({tx - a + b, 275 - c + d}, 15);
        const int32_t e = R1(30);
        w.OutVia({500, ty - e}, 15);
        return;
    }
    if (ty >= 331 && ty <= 524 && tx >= 551 && m >= 14 && zH <= 1) {
        w.i1 = {500, ty - R1(20) + 10};
        w.i2 = Jitter(ThirdWay(w.i1, w.t), 40, 20);
        w.i3 = Jitter(MidPt(w.t, w.i2), 40, 20);
        w.o3 = {505, w.i1.y - 15};
        w.o2 = Jitter(ThirdWay(w.o3, w.t), 40, 20);
        w.o1 = Jitter(MidPt(w.o2, w.t), 40, 20);
        return;
    }
    if (ty < 385 && tx > 710 && kind == 5 && R(99) < 75) {
        w.i2.y /= 3;
        if (w.i2.y <= 150) w.i2.y = 120 + R(60);
        w.i1.y = (fy + w.i2.y) / 2;
        w.i3.y = (ty + w.i2.y) / 2;
        w.o2.x += 6;
        w.o2.y /= 6;
        if (w.o2.y <= 150) w.o2.y = 120 + R(60);
        w.o3 = MidPt(w.f, w.o2);
        w.o1 = MidPt(w.t, w.o2);
        return;
    }
    if (ty <= 219 && fx <= 389 && fy <= 219) {
        w.i2.y /= 2;
        w.i1.y = (w.i2.y + fy) / 2;
        w.i3.y = (w.i2.y + ty) / 2;
        w.o2.y = static_cast<int32_t>(w.o2.y * 0.75);
        w.o2.x += 6;
        w.o3 = MidPt(w.f, w.o2);
        w.o1 = MidPt(w.t, w.o2);
        return;
    }
    // Two gateways east: over the northern coast, or further south.
    const bool north = ty < 425 && tx >= 711 && fx <= 389 && fy <= 314;
    const bool south = !north && tx >= 711 && ty <= 874 && zH == 0;
    if (north || south) {
        const Pt in = north ? Pt{550, 205} : Pt{610, 405};
        const Pt out = north ? Pt{540, 205} : Pt{605, 445};
        const int32_t spreadY = north ? 30 : 20;
        const int32_t midX = north ? 10 : 40, midY = north ? 10 : 20;
        w.i1 = in;
        w.i2 = Jitter(ThirdWay(in, w.t), 40, spreadY);
        w.i3 = Jitter(MidPt(w.t, w.i2), midX, midY);
        w.o3 = out;
        w.o2 = Jitter(ThirdWay(out, w.t), 40, spreadY);
        w.o1 = Jitter(MidPt(w.o2, w.t), midX, midY);
    }
}

} // namespace

int32_t BuildRaidRoute43(int16_t raidIndex, int16_t target, int16_t kind) {
    if (!IsRaidIndex(raidIndex) || !IsLocationIndex(target)) return -1;
    TraceScope trace("in BuildRaidRoute43");
    Raid& r = gRaid[raidIndex];
    const Location& tg = gLocation[target];
    r.primaryTarget = target;
    r.targetX = tg.x, r.targetY = tg.y;
    if (!r.night && kind != 0) {
        const int32_t s = FindAlternateTarget(tg.x, tg.y, tg.type);
        r.secondaryTarget = static_cast<int16_t>(s);
        if (s > 0) r.secondaryX = gLocation[s].x, r.secondaryY = gLocation[s].y;
    }
    const int32_t hq = CurrentPlanningHQ();
    const int32_t home = hq ? FindNearestAttackerAirfield(tg.x, tg.y, hq) : FindNearestAirfield(tg.x, tg.y);
    if (!IsLocationIndex(home)) return -1;

    Route w{};
    w.t = {tg.x, tg.y};
    w.f = {gLocation[home].x, gLocation[home].y};
    r.formUpX = w.f.x, r.formUpY = w.f.y;
    w.i2 = MidPt(w.f, w.t);
    w.i1 = MidPt(w.f, w.i2);
    w.i3 = MidPt(w.t, w.i2);
    w.OutboundFromInbound(3, -3);
    ApplyRouteTemplate(w, kind, r.night != 0);

    r.inbound1X = w.i1.x, r.inbound1Y = w.i1.y;
    r.inbound2X = w.i2.x, r.inbound2Y = w.i2.y;
    r.inbound3X = w.i3.x, r.inbound3Y = w.i3.y;
    r.outbound1X = w.o1.x, r.outbound1Y = w.o1.y;
    r.outbound2X = w.o2.x, r.outbound2Y = w.o2.y;
    r.outbound3X = w.o3.x, r.outbound3Y = w.o3.y;

    Pt ip = MidPt(w.t, MidPt(w.i3, w.t));
    Pt ex = MidPt(w.t, MidPt(w.o1, w.t));
    r.initialX = ip.x, r.initialY = ip.y;
    r.exitX = ex.x, r.exitY = ex.y;
    // Long routes come in on a tighter run.
    if (RaidRouteLength(raidIndex) >= 800) {
        ip = MidPt(ip, w.t);
        ex = MidPt(ex, w.t);
    }
    const int32_t dx = std::abs(w.f.x - w.t.x), dy = std::abs(w.f.y - w.t.y);
    if (3 * dx < dy) {
        const int32_t s = R(99) < 50 ? 10 : -10;
        ip.x += s, ex.x -= s;
    } else if (3 * dy < dx) {
        const int32_t s = R(99) < 50 ? 10 : -10;
        ip.y += s, ex.y -= s;
    }
    if (R(99) < 50)
        ip.x = w.t.x, ex.y = w.t.y;
    else
        ex.x = w.t.x, ip.y = w.t.y;
    r.initialX = ip.x, r.initialY = ip.y;
    r.exitX = ex.x, r.exitY = ex.y;
    return home;
}
