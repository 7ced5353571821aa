#include "game/ai/interception.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/ai/ai_common.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/ai/patrol_assignment.h"

namespace {

constexpr int32_t kNoPatrolDistance = 999;

// 1940/41: whether the raid flight is one the defender reacts to this tick.
bool WorthReacting(const Flight& f, const FlightPos& pos, const Flight& lead) {
    const uint16_t m = lead.missionType;
    if (m != MISSION_BOMBING && m != MISSION_PATHFINDER && m != MISSION_RECON) {
        // A fighter sweep draws a reaction now and then, and only before anyone has seen it.
        if (lead.detection >= 2 || Random(100) >= 2) return false;
    }
    if (f.interceptLink >= f.planeCount &&
        (f.taskDone != 0 || pos.y >= 500 || f.interceptLink >= 2 * f.planeCount))
        return false;
    if (f.detection == 0) return false;
    if (f.taskDone != 0 && (pos.y >= 500 + Random(25) || f.estStrength <= 4)) return false;
    return f.missionType != MISSION_RETURNING;
}

// 1940/41: the tests of a group the computer may send that read neither the flight nor the generator.
bool MayQualify40(const Group& g, int32_t group) {
    const int32_t cls = GroupPlaneClass(g);
    if (g.planeType < 1 || cls < 0 || g.side != 1) return false;
    if (cls == CLASS_NIGHT_FIGHTER && gHour >= 5 && gHour <= 17) return false;
    if (cls != CLASS_NIGHT_FIGHTER && gDaylight < 50) return false;
    const int16_t hq = GetGroupHQ(group);
    return IsLocationIndex(hq) && gHQDoctrine[hq].computerControl != 0;
}

// The rest, for a group that passed them: the flight's height, then the roll.
bool Qualifies40(const Group& g, const Flight& f) {
    if (f.estAltitude > gPlaneType[g.planeType].maxAltitude) return false;
    return PlanesByStatus(g, PLANE_READY) + PlanesByStatus(g, PLANE_FLYING) > Random(8);
}

// The groups that pass MayQualify40, ascending, gathered once a call when a raid flight first asks.
// The reactions of a call launch and send groups but change no group's type, side, base or
// command, and neither the hour nor the light.
class MayQualifyList {
  public:
    void NewCall() { fresh_ = false; }
    const std::vector<int16_t>& Get() {
        if (!fresh_) {
            groups_.clear();
            for (int32_t gi = 0; gi < kGroupSlots; ++gi)
                if (MayQualify40(gGroup[gi], gi)) groups_.push_back(static_cast<int16_t>(gi));
            fresh_ = true;
        }
        return groups_;
    }

  private:
    std::vector<int16_t> groups_;
    bool fresh_ = false;
};

} // namespace

void AIInterceptRaids() {
    if (gYear > 42) {
        AIIntercept();
        return;
    }
    const uint32_t radio = gRadioActivity[0];
    const int32_t divisor = static_cast<int32_t>(std::min<uint32_t>(radio, 1u << 30) / 400 + 1);
    const bool rising = radio > 249 && radio > gRadioActivityPrev[0];
    bool nightScramble = false;
    static MayQualifyList mayQualify;
    mayQualify.NewCall();
    // A raid flight has planes, so only the live slots are read; a flight a scramble makes joins the list.
    SlotWalk slots(LiveFlightSlots());
    for (int32_t i = slots.Next(0); i < kFlightSlots; i = slots.Next(i)) {
        Flight& f = gFlight[i];
        const FlightPos& pos = gFlightPos[i];
        if (f.planeCount < 1 || pos.side != 0 || f.straggler != 0 || !IsRaidFlightTarget(i)) continue;
        const Raid& r = gRaid[f.raid];
        if (!WorthReacting(f, pos, gFlight[RaidLeadFlight(f.raid)])) continue;
        if (rising) AIScrambleNearPoint(pos.x, pos.y);
        const bool own = IsAttackerAirspace(pos.x, pos.y);
        for (const int16_t listed : mayQualify.Get()) {
            const int32_t gi = listed;
            const Group& g = gGroup[gi];
            if (!Qualifies40(g, f)) continue;
            const int32_t flying = PlanesByStatus(g, PLANE_FLYING);
            // A group with nothing in the air wants its patrol flight only for a close alert.
            const int16_t gf = flying > 0 ? FindGroupFlight(static_cast<int16_t>(gi)) : -1;
            int32_t d = kNoPatrolDistance;
            if (flying == 0 && IsLocationIndex(g.base))
                d = MapDistance(pos.x, pos.y, gLocation[g.base].x, gLocation[g.base].y);
            else if (flying > 0 && gf >= 0)
                d = FlightDistance(static_cast<int16_t>(i), gf);
            const bool closeAlert = g.alertType > 3 && d < 75 &&
                                    (flying > 0 ? gf : FindGroupFlight(static_cast<int16_t>(gi))) < 0;
            const bool engages =
                closeAlert || (g.alertFlag != 0 && radio < 15) ||
                (gDaylight < 50 && d < 200 && !own && f.interceptLink == 0 && !nightScramble) ||
                (flying > 0 && d < 100);
            if (!engages || d >= 3 * gPlaneType[g.planeType].fuel) continue;
            if (flying > 0 && gf >= 0) {
                if (f.planeCount > 1) {
                    InterceptFlight(gf, i);
                    f.interceptLink =
                        static_cast<uint16_t>(std::min(f.interceptLink + gFlight[gf].planeCount, 65535));
                } else {
                    DetachInterceptors(gf, i);
                }
            } else if (f.planeCount > 0) {
                ScrambleGroupAgainst(gi, i);
                if (gDaylight < 50) nightScramble = true;
            }
            if (r.interceptorCount > f.estStrength / divisor) break;
        }
    }
}

void GetFlightMidpoint(int32_t flight, int32_t* x, int32_t* y) {
    if (x == nullptr || y == nullptr) return;
    *x = *y = -1;
    if (!IsFlightIndex(flight)) return;
    const Flight& given = gFlight[flight];
    const int32_t lead = given.moveMode == 2 && IsFlightIndex(given.leader) ? given.leader : flight;
    const Flight& f = gFlight[lead];
    const FlightPos& p = gFlightPos[lead];
    int32_t endX = f.legEndX, endY = f.legEndY;
    if (std::abs(endX - p.x) + std::abs(endY - p.y) < 40 && given.wayX[1] > 0 && given.wayY[1] > 0 &&
        given.taskDone == 0) {
        endX = given.wayX[1];
        endY = given.wayY[1];
    }
    *x = (p.x + endX) / 2;
    *y = (p.y + endY) / 2;
}
