#include "game/ai/raid_requests.h"

#include <vector>

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_building.h"
#include "game/ai/raid_places.h"
#include "game/ai/request_common.h"
#include "game/ai/target_scoring.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "game/ai/mission_schedule.h"

namespace {

bool IsRaidSlot(int32_t r) {
    return r >= 1 && r < kRaidSlots;
}

// Minutes past the hour carried into the hour.
void NormaliseTime(int32_t& hour, int32_t& minute) {
    while (minute > 59) {
        minute -= 60;
        ++hour;
    }
}

void SetStart(Raid& raid, int32_t hour, int32_t minute) {
    NormaliseTime(hour, minute);
    raid.startHour = static_cast<int16_t>(hour);
    raid.startMinuteOfHour = static_cast<int16_t>(minute);
}

// The prepared slot's start: fixed by the caller, the hour asked for, or drawn.
void PrepareStart(int32_t slot, int16_t hour, int32_t& startHour, int32_t& startMinute) {
    if (!IsRaidSlot(slot)) return;
    Raid& raid = gRaid[slot];
    if (!gAiKeepRaidTime) {
        if (hour >= 1) {
            raid.startHour = hour;
        } else {
            raid.startHour = static_cast<int16_t>(gYear < 43 ? Random(8) + 7 : Random(3) + 7);
            if (raid.night) raid.startHour = static_cast<int16_t>(Random(3) + 19);
        }
        raid.startMinuteOfHour = static_cast<int16_t>(Random(60));
    }
    startHour = raid.startHour;
    startMinute = raid.startMinuteOfHour;
}

bool NeedsReconnaissance(const Location& t, int16_t cls, int16_t kind, int32_t hq) {
    const bool excused = kind == 0 || kind == 3 || kind == 5 || kind == 6 || kind == 7;
    if (t.reportedCapacity == 0 && !excused && cls != 1 && gLastDay - gDay > 3 && gAiForcedTarget == 0)
        return true;
    if (AIControlsAttacker() && gLastDay > 8 && (t.reportedCapacity == 0 || t.reconAge > 249)) return true;
    const int32_t limit = hq ? gLocation[hq].maxTargetDamage : 65;
    return t.serviceDamage + t.railDamage + t.damage > limit;
}

struct FollowOns {
    int32_t main; // the main raid
    int32_t hq;   // the planning command
    int16_t cls;
    int32_t length; // the main raid's route length
    int32_t hour, minute;
    int32_t aim;                 // N: the place the night streams aim at
    int32_t diversion;           // D: the diversion of a city raid, -1 none
    std::vector<int32_t> marked; // the raids whose targets this request marked

    void Mark(int32_t raid) {
        const int32_t t = gRaid[raid].primaryTarget;
        if (!IsLocationIndex(t)) return;
        gLocation[t].targeted = 1;
        marked.push_back(raid);
    }
    // A follow-on that could not be formed frees its slot and with it the mark
    // of a target it shared with a raid that stays: those marks are restored.
    void RestoreMarks() const {
        for (const int32_t raid : marked) {
            const int32_t t = gRaid[raid].primaryTarget;
            if (gRaid[raid].leadGroup >= 1 && IsLocationIndex(t)) gLocation[t].targeted = 1;
        }
    }

    // Route, altitude, target point and start of one follow-on raid, then its schedule.
    void Adopt(int32_t f, int32_t kind) {
        const Raid& m = gRaid[main];
        Raid& r = gRaid[f];
        const bool single = r.singlePlane != 0;
        minute += 2;
        Mark(f);
        const bool sameRoute = kind == 0 || kind == 2 || kind == 5 || kind == 7 || kind == 8 || kind == 105 ||
                               (kind == 6 && !single);
        if (sameRoute) {
            r.inbound1X = m.inbound1X, r.inbound1Y = m.inbound1Y;
            r.inbound2X = m.inbound2X, r.inbound2Y = m.inbound2Y;
            r.inbound3X = m.inbound3X, r.inbound3Y = m.inbound3Y;
            r.outbound1X = m.outbound1X, r.outbound1Y = m.outbound1Y;
            r.outbound2X = m.outbound2X, r.outbound2Y = m.outbound2Y;
            r.outbound3X = m.outbound3X, r.outbound3Y = m.outbound3Y;
            r.initialX = m.initialX, r.initialY = m.initialY;
            r.exitX = m.exitX, r.exitY = m.exitY;
            if (kind != 105) r.altitude = m.altitude;
            if (kind == 6) {
                r.targetX = m.targetX, r.targetY = m.targetY;
                r.altitude = static_cast<uint16_t>((Random(3) + 16) * 1000);
            }
        }
        r.singlePlane = kind == 8 ? 1 : 0;
        if (kind == 7 || kind == 8) {
            r.targetX = m.exitX, r.targetY = m.exitY;
            r.altitude = 40000;
        }
        NormaliseTime(hour, minute);

        switch (kind) {
        case 6:
            if (Random(99) < 50 && r.altitude < 1000) {
                const int32_t mm = Random(60);
                SetStart(r, hour + Random(2), mm);
            } else if (!single) {
                SetStart(r, m.startHour, m.startMinuteOfHour + length / 150);
            } else {
                SetStart(r, hour, minute);
            }
            break;
        case 105:
            if (length >= 400)
                SetStart(r, m.startHour, m.startMinuteOfHour + length / 35);
            else
                SetStart(r, hour, minute);
            break;
        case 7:
        case 8:
            SetStart(r, m.startHour, m.startMinuteOfHour);
            break;
        case 5:
            SetStart(r, m.startHour, m.startMinuteOfHour);
            if (cls == 8 && r.primaryTarget != aim) {
                if (diversion < 0) {
                    diversion = r.primaryTarget;
                    SetDogLeg(main, f, aim, diversion);
                    aim = diversion;
                } else {
                    r.primaryTarget = m.primaryTarget;
                }
            }
            break;
        default: // sweeps and day bombers
            SetStart(r, kind == 0 ? hour + 1 : hour, minute);
            break;
        }
        SetMissionSchedule(f);
    }
};

// The command that flies a tactical sweep for a 1944 escorted day raid, 0 none.
int32_t SweepCommand(int32_t hq, int32_t i, int32_t n, int32_t length) {
    const bool known = hq == 2501 || hq == 2502 || hq == 2534 || hq == 2535 || hq == 2536;
    if (!known) return 0;
    const int32_t d = RandomFrom1(4);
    if (i != n - d) return 0;
    switch (hq) {
    case 2501:
        if (length <= 300) return 0;
        if (i == n - 2) return 2534;
        return i == n - 3 || i == n - 4 ? 2537 : 2501;
    case 2502:
        if (length <= 400) return 0;
        if (i == n - 1 || i == n - 4) return 2536;
        return i == n - 2 || i == n - 3 ? 2519 : 2502;
    case 2536:
        if (length <= 200) return 0;
        return i == n - 2 || i == n - 3 ? 2519 : 2536;
    default: // 2534, 2535
        if (length <= 200) return 0;
        return i == n - 2 || i == n - 3 ? 2537 : hq;
    }
}

void DayFollowOns(FollowOns& fo, int32_t n) {
    const Raid& m = gRaid[fo.main];
    const int32_t tx = m.targetX, ty = m.targetY;
    const int32_t type = gLocation[m.primaryTarget].type;
    for (int32_t i = 0; i < n; ++i) {
        if (!fo.hq && (m.altitude < 9901 || (gYear == 40 && gDay < 41))) return;
        int32_t f = -1, kind = 2;
        const int32_t flyer = gYear >= 44 ? SweepCommand(fo.hq, i, n, fo.length) : 0;
        if (flyer) {
            gCurrentHQ = static_cast<uint16_t>(flyer);
            gLocation[flyer].maxTargetRange = 650;
            f = AIBuildRaid(m.primaryTarget, 0, 1);
            if (f >= 1) RetargetToBusiestAirfield(f);
            gCurrentHQ = static_cast<uint16_t>(fo.hq);
            kind = 0;
        } else {
            const int32_t t2 = FindAlternateTarget(tx, ty, static_cast<int16_t>(type + 100));
            if (t2 < 0) return;
            f = AIBuildRaid(static_cast<int16_t>(t2), 2, 1);
        }
        if (!IsRaidSlot(f)) return;
        fo.Adopt(f, kind);
    }
}

void NightFollowOns(FollowOns& fo, int32_t n) {
    const Raid& m = gRaid[fo.main];
    const int32_t tx = m.targetX, ty = m.targetY;
    const int32_t type = gLocation[m.primaryTarget].type;
    const bool rules43 = gYear >= 43;
    for (int32_t i = 0; i < n;) {
        int32_t f = -1, kind = 5;
        bool intruder = false, stream = false;
        if (!rules43 && Random(99) < 10) {
            int32_t t2 = FindAlternateTarget(tx, ty, static_cast<int16_t>(type + 200));
            if (t2 < 0) t2 = fo.aim;
            f = AIBuildRaid(static_cast<int16_t>(t2), 5, 1);
        } else if (i <= 2) {
            if (!rules43) {
                intruder = true;
            } else {
                kind = i == 0 && fo.cls == 8 ? 8 : 7;
                f = kind == 8 ? AIBuildRaid43(static_cast<int16_t>(fo.aim), 8, 1)
                              : AIBuildRaid(static_cast<int16_t>(fo.aim), 7, 1);
                intruder = f < 1;
            }
        } else if (i == 3) {
            if (!rules43 || fo.cls == 8) {
                intruder = true;
            } else {
                kind = 105;
                f = AIBuildRaid43(static_cast<int16_t>(fo.aim), 105, 1);
                intruder = f < 1;
            }
        } else if (i == 4) {
            intruder = true;
        } else {
            if (!rules43) return;
            stream = true;
        }
        if (intruder) {
            kind = 6;
            const int32_t t2 = FindIntruderAirfield(tx, ty);
            f = t2 >= 0 ? AIBuildRaid(static_cast<int16_t>(t2), 6, 1) : -1;
            if (f < 1) {
                ++i;
                stream = true;
            }
        }
        if (stream) {
            kind = 5;
            f = -1;
            if (fo.cls == 8) {
                const int32_t t2 = fo.diversion >= 0 ? fo.diversion : FindNightDiversion(fo.aim);
                f = AIBuildRaid(static_cast<int16_t>(t2 >= 0 ? t2 : fo.aim), 5, 1);
            } else {
                const int32_t t2 = FindAlternateTarget(tx, ty, static_cast<int16_t>(type + 300));
                if (t2 < 0) return;
                f = AIBuildRaid(static_cast<int16_t>(t2), 5, 1);
            }
        }
        if (!IsRaidSlot(f)) return;
        fo.Adopt(f, kind);
        ++i;
    }
}

void AddFollowOns(int32_t r, int32_t target, int16_t cls, int16_t kind, bool mainMarked) {
    Raid& raid = gRaid[r];
    FollowOns fo{};
    fo.main = r;
    fo.hq = CurrentCommand();
    fo.cls = cls;
    fo.length = RaidRouteLength(static_cast<int16_t>(r));
    fo.hour = raid.startHour;
    fo.minute = raid.startMinuteOfHour;
    fo.aim = target;
    fo.diversion = -1;
    if (!IsLocationIndex(raid.primaryTarget)) return;
    if (mainMarked) fo.marked.push_back(r);
    int32_t n = cls == 1 ? 0 : 6;
    if (kind == 5) {
        const Group& lead = gGroup[raid.leadGroup];
        const bool slow = IsPlaneTypeIndex(lead.planeType) && gPlaneType[lead.planeType].speed < 350;
        if (!slow) {
            // Fast night bombers fly alone, round a diversion.
            SetDogLeg(r, r, target, FindNightDiversion(target));
            return;
        }
        if (cls != 1) n = cls == 8 ? gLocation[target].size / 300 + 4 : fo.length / 250 + 6;
        NightFollowOns(fo, n);
    } else if (kind == 2) {
        const int32_t far = RandomFrom1(200) + 400 + (raid.targetY < 700 ? 0 : 200);
        if (fo.length >= far || gScenarioId == 110) DayFollowOns(fo, n);
    }
    fo.RestoreMarks();
}

} // namespace

int32_t AISetRaid(int16_t cls, int16_t region, int16_t kind, int16_t hour) {
    PushDStack("In AISetRaid%114@");
    const int32_t hq = CurrentCommand();
    int32_t target = -1;
    int32_t startHour = 0, startMinute = 0;
    if (gAiForcedTarget > 0) {
        target = gAiForcedTarget;
        gAiKeepRaidTime = 1;
        PrepareStart(gPlannedRaid, hour, startHour, startMinute);
    } else {
        gPlannedRaid = AllocRaid();
        // The slot's start is set before scoring: the cloud forecast near a command's centre reads it.
        PrepareStart(gPlannedRaid, hour, startHour, startMinute);
        if (cls == 1 && !gPlanReconMissions && gYear < 43) {
            // The radar chain is attacked site after site.
            const Raid& first = gRaid[1];
            if (gPlannedRaid >= 2 && first.leadGroup >= 1 && IsLocationIndex(first.primaryTarget) &&
                gLocation[first.primaryTarget].type == LOC_RADAR)
                target = FindNearestRadar(first.primaryTarget);
            else
                target = ScoreTargets40(1, region, kind);
        } else {
            target = ScoreTargets40(cls, region, kind);
        }
    }
    gAiKeepRaidTime = 1;

    int32_t result = -2;
    if (!IsLocationIndex(target)) {
        result = -2;
    } else if (!IsRaidSlot(gPlannedRaid) && gAiForcedTarget == 0) {
        // No free slot in the raid table: nothing can be built.
        result = -1;
    } else {
        Location& t = gLocation[target];
        if (NeedsReconnaissance(t, cls, kind, hq)) kind = 1;
        const int32_t r = AIBuildRaid(static_cast<int16_t>(target), kind, 0);
        result = r;
        if (IsRaidSlot(r)) {
            Raid& raid = gRaid[r];
            raid.startHour = static_cast<int16_t>(startHour);
            raid.startMinuteOfHour = static_cast<int16_t>(startMinute);
            const bool mark = (kind != 0 && t.type != LOC_TROOPS) || gPlanSweepMissions;
            if (mark) t.targeted = 1;
            SetMissionSchedule(r);
            if (raid.leadGroup >= 1) {
                gPlannedRaid = static_cast<int16_t>(r);
                SetRaidFormUp(r);
                AddFollowOns(r, target, cls, kind, mark);
            }
        }
    }
    gAiKeepRaidTime = 0;
    PopDStack();
    return result;
}
