#include "game/ai/mission_selection.h"

#include <algorithm>
#include <iterator>

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_requests.h"
#include "game/ai/request_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/calendar.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

namespace {

// Target class of each TargetType for the command scripts and for the two priority pickers.
constexpr TargetClassTable kPlanClass = {8, 0, 1, 0, 0,  2,  2, 3,  0, 5, 5, 7,  5,  3,  7, 7,
                                         7, 3, 3, 3, 10, 10, 9, 10, 9, 6, 4, 11, 11, 12, 11};
constexpr TargetClassTable kPickClass40 = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3, 7, 7,
                                           7, 3, 3, 3, 3, 0, 0, 0, 0, 6, 4, 0, 0, 0, 0};
constexpr TargetClassTable kPickClass43 = {6, 0, 1, 0, 0,  2,  2, 3,  0, 5, 5, 5, 5, 3, 7, 7,
                                           7, 3, 3, 3, 10, 10, 9, 10, 9, 6, 4, 0, 0, 0, 0};

constexpr int32_t kMoraleByCloud[10] = {20, 30, 35, 35, 40, 45, 50, 55, 60, 60};
constexpr int32_t kRange2501[17] = {350, 350, 400, 425, 450, 475, 500, 525, 550,
                                    575, 600, 600, 600, 600, 600, 600, 625};

bool IsTypeIndex(int32_t type) {
    return type >= 0 && type < kLocationTypeCount;
}

// A type's current value against a share of its starting value.
bool ValueAtLeast(int32_t type, double share) {
    return gTargetTypeValue[type] >= static_cast<int32_t>(gTargetTypeReference[type] * share);
}

int32_t CampaignMonth() {
    return std::clamp<int32_t>(GetCampaignMonth(), 0, 16);
}

int32_t MoraleForCloud(int32_t zoneA, int32_t zoneB) {
    const int32_t i = (gZoneCloudCover[zoneA] + gZoneCloudCover[zoneB]) / 20;
    return kMoraleByCloud[std::clamp(i, 0, 9)];
}

// The first free raid slot, as a count of the raids made (kRaidSlots when the table is full).
int32_t RaidCountMark() {
    const int32_t f = FirstFreeRaid();
    return f < 1 ? kRaidSlots : f;
}

void Request(int32_t cls, int32_t region, int32_t kind, int32_t hour) {
    AISetRaid(static_cast<int16_t>(cls), static_cast<int16_t>(region), static_cast<int16_t>(kind),
              static_cast<int16_t>(hour));
}

// ---- 1940/1941: the central script ----

struct Day40 {
    int32_t q, damage, hour, industry;
    bool early, nightCampaign;
    int32_t cloud;
    int32_t H1() const { return Random(2) + hour; }
    int32_t H2() const { return Random(3) + hour - 1; }
    // R(2) + H - 1, drawn anew.
    int32_t H3() const { return Random(2) + hour - 1; }
};

void ShortCampaign40(const Day40& d) {
    if (gLastDay > 2 && gAttackerPoints > RandomFrom1(100) + gDefenderPoints) {
        const int32_t r = Random(2);
        Request(2, r, 0, d.H2());
    }
    Request(2, 1, 2, d.hour);
    Request(2, 1, 2, d.hour);
    Request(2, 1, 2, d.H1());
    Request(2, 1, 2, d.H1());
    Request(2, 1, 3, d.H2());
    Request(2, 1, 3, d.H2());
    Request(2, 1, 4, d.H2());
    Request(2, 1, 4, d.H1());
    Request(2, 0, 2, d.hour);
    Request(2, 0, 2, d.H1());
    Request(2, 0, 4, d.H1());
    Request(2, 0, 4, d.H1());
    for (int32_t j = 0; j < 2; ++j) {
        const int32_t r = Random(2);
        Request(2, r, 1, d.H1());
    }
}

void Opening40(const Day40& d) {
    gAttackerTargetType = 17;
    Request(3, 1, 2, d.hour);
    Request(3, 0, 2, d.H1());
    Request(3, 0, 4, d.H1());
    {
        const int32_t r = Random(2);
        Request(3, r, 1, d.H2());
    }
    Request(3, 1, 1, d.H1());
    Request(3, 0, 1, d.H1());
    gAttackerTargetType = 5;
}

void AirfieldOffensive40(const Day40& d, int32_t region) {
    Request(2, region, 2, d.hour);
    Request(2, 1, 2, d.H1());
    Request(2, 0, 4, d.H1());
    {
        const int32_t k = Random(2) + 3;
        Request(2, 1, k, d.H3());
    }
    Request(2, 1, 2, d.H1());
    {
        const int32_t r = Random(2);
        Request(2, r, 2, d.H1());
    }
    {
        const int32_t k = Random(2) + 3;
        Request(2, 0, k, d.H3());
    }
    Request(2, 0, 2, d.H1());
    {
        const int32_t r = Random(2);
        Request(2, r, 2, d.H2());
    }
    {
        const int32_t r = Random(3);
        Request(2, r, 0, d.H3());
    }
    Request(2, 2, 0, d.H1());
    if (gLastDay > 8) {
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t r = Random(3);
            Request(2, r, 1, j == 0 ? d.H2() : d.H1());
        }
    }
}

void IndustryOffensive40(const Day40& d, int32_t region, int32_t pass) {
    const int32_t k = d.industry;
    if (gLastDay < 9 && gAttackerPoints > gDefenderPoints + 100) {
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t r = Random(3);
            Request(2, r, 0, d.H2());
        }
    }
    Request(k, region, 2, d.hour);
    {
        const int32_t r = Random(2);
        Request(k, r, 2, d.H1());
    }
    if (gLastDay < 9) {
        {
            const int32_t r = Random(2);
            Request(k, r, 2, d.hour);
        }
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t r = Random(2);
            Request(k, r, 2, d.H1());
        }
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t kind = Random(2) + 3;
            Request(k, 1, kind, d.H2());
        }
        const int32_t r = Random(2);
        const int32_t kind = Random(2) + 3;
        Request(k, r, kind, d.H2());
    }
    const int32_t n = Random(3) + 19;
    if (gMoonPhase >= 24 && d.cloud < 15 && gDay >= 46) {
        if (gYear == 40) {
            for (int32_t j = 0; j < 3; ++j)
                Request(4, 3, 5, n);
        } else {
            Request(4, 3, 5, n);
            Request(3, 3, 5, n);
            Request(7, 3, 5, n);
        }
    } else if (gMoonPhase < 24 && pass == 3 && gLastDay > 9) {
        Request(8, 3, 5, n);
    }
    {
        const int32_t c = Random(4) + 3;
        Request(c, region, 2, d.hour);
    }
    {
        const int32_t c = Random(4) + 3;
        const int32_t r = Random(2);
        Request(c, r, 2, d.H1());
    }
    for (int32_t j = 0; j < 2; ++j) {
        const int32_t r = Random(3);
        Request(2, r, 0, d.H2());
    }
    if (gLastDay > 8) {
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t r = Random(4);
            Request(k, r, 1, d.H1());
        }
    }
}

void Pass40(const Day40& d, int32_t p) {
    int32_t region = Random(3);
    bool skipEarly = false;
    if (p < 2 && gYear == 41 && gLastDay > 9 && d.cloud < 25 && d.q >= 8) {
        region = 2;
    } else if (gYear == 40 && p == 0 && gLastDay > 9 && d.cloud < 25 && d.q >= 11 && !d.early) {
        region = 2;
        skipEarly = true;
    } else if (region == 2 && (d.cloud > 19 || d.q < 8 || d.early || (gYear == 41 && gLastDay < 9) ||
                               (gYear == 40 && d.q < 12))) {
        region = Random(2);
    }

    if (p == 0 && d.early && !skipEarly) {
        const int32_t h = d.hour - 2;
        for (int32_t j = 0; j < 2; ++j)
            Request(1, 1, 3, h);
        for (int32_t j = 0; j < 2; ++j)
            Request(1, 1, 4, h);
        for (int32_t j = 0; j < 6; ++j)
            Request(1, 1, 2, h);
    }

    if (gLastDay < 9 && gYear == 40) {
        ShortCampaign40(d);
    } else if (gLastDay >= 9 && gTargetTypeValue[18] > 99 && gYear == 41 && Random(99) < 33 && !d.early &&
               d.q >= 8) {
        Request(3, region, 2, d.hour);
        Request(3, region, 2, d.H1());
        const int32_t kind = Random(2) + 3;
        Request(3, 1, kind, d.H1());
    } else if (gYear == 40 && gDay < 5 && gLastDay >= 9 && p == 0) {
        if (gAiStrategy % 4 > 0) Opening40(d);
    }

    if (p == 5 && gMoonPhase < 16 && d.nightCampaign && gLastDay > 8) {
        const int32_t n = Random(3) + 19;
        if (d.damage > 0 || Random(99) < 5) {
            const int32_t r = Random(4);
            Request(8, r, 5, n);
        } else {
            Request(8, 1, 5, n);
        }
        {
            const int32_t r = Random(2);
            Request(2, r, 0, d.H2());
        }
        const int32_t r = Random(2);
        const int32_t kind = Random(2) + 3;
        Request(2, r, kind, d.H2());
    }

    bool airfields = (gYear == 40 && gDay < 40) || (gYear == 41 && d.q < Random(3) + 7 && gLastDay > 9);
    if (!airfields) airfields = gIndustryValue < Random(100) + 4000 && gLastDay > 9;
    if (airfields) AirfieldOffensive40(d, region);

    if (gYear == 41 || gDay >= 40) IndustryOffensive40(d, region, p);
}

} // namespace

int32_t PickTargetType40() {
    constexpr int32_t kCandidates[6] = {25, 13, 16, 11, 15, 14};
    const int32_t count = gMonth < 7 || gYear < 41 ? 4 : 6;
    int32_t type = gAttackerTargetType;
    const bool dateForces = gDayOfMonth == 15 || gDayOfMonth == 30 || gDay == 1 || gDay == 41;
    const bool worn = !IsTypeIndex(type) || static_cast<int64_t>(gTargetTypeValue[type]) * 2 <
                                                static_cast<int64_t>(gTargetTypeReference[type]);
    if (dateForces || worn) {
        for (int32_t tries = 0; tries < 100; ++tries) {
            type = kCandidates[Random(static_cast<uint32_t>(count))];
            if (ValueAtLeast(type, 0.6)) break;
        }
    }
    gAttackerTargetType = static_cast<uint16_t>(type);
    return ClassOf(kPickClass40, type);
}

int32_t PickTargetType43() {
    constexpr int32_t kCandidates[12] = {9, 10, 12, 11, 14, 16, 15, 20, 7, 13, 18, 17};
    const uint16_t s = gScenarioId;
    const bool campaign = InCampaign();
    int32_t type = gAttackerTargetType;
    if (gLocation[2501].mandatoryTargetType > 0 && gYear == 44 && gMonth > 4 && campaign) {
        type = 10;
    } else if (s == 110) {
        type = 13;
    } else if (s == 104 || (gYear == 43 && (campaign || s == 105 || s == 106))) {
        type = Random(3) + 17;
        if (gYear == 43) {
            if (gDay % 5 == 4)
                type = 7;
            else if (gDay % 5 == 3)
                type = 13;
        }
    } else if (s == 105 || s == 106) {
        if (gDay % 7 == 6)
            type = 9;
        else if (s == 105)
            type = gDay % 7 == 3 ? 12 : 10;
        else
            type = gDay % 2 == 1 ? 12 : 10;
    } else {
        int32_t first = 0, count = 12;
        const int64_t strategic =
            static_cast<int64_t>(gTargetTypeValue[9]) + gTargetTypeValue[10] + gTargetTypeValue[12];
        bool direct = false;
        if (s == 108 || s == 109 || (gYear == 44 && gMonth > 5 && strategic > (12 - gAiStrategy) * 100)) {
            count = 4;
        } else if (campaign && GetCampaignMonth() > gAiStrategy / 2 + 8) {
            type = 14;
            direct = true;
        } else if (gYear == 44 && gMonth < 7) {
            first = 6, count = 6;
        } else if (gYear == 44) {
            first = 3, count = 7;
        } else if (gYear == 45) {
            first = 3, count = 6;
        }
        if (!direct) {
            const bool dateForces =
                gDayOfMonth == 7 || gDayOfMonth == 14 || gDayOfMonth == 21 || gDayOfMonth == 28;
            if (dateForces || !IsTypeIndex(type) || !ValueAtLeast(type, 0.75)) {
                for (int32_t tries = 0; tries < 100; ++tries) {
                    type = kCandidates[first + Random(static_cast<uint32_t>(count))];
                    const int32_t bar = Random(1000);
                    if (gTargetTypeValue[type] >= bar && gTargetTypeValue[type] >= gTargetTypeReference[type])
                        break;
                }
            }
        }
    }
    gAttackerTargetType = static_cast<uint16_t>(type);
    return ClassOf(kPickClass43, type);
}

void AISelectTargets40() {
    PushDStack("In AISelectTargets40%118@");
    const int32_t cloud = gZoneCloudCover[0];
    if ((AIControlsAttacker() || gCurrentHQ >= 1) && cloud <= 55 && !(gYear == 41 && cloud > 39)) {
        gAiKeepRaidTime = 0;
        gAiForcedTarget = 0;
        Day40 d{};
        d.cloud = cloud;
        d.q = gDefenderPoints != 0 ? (Random(100) + 2 * gAttackerPoints) / gDefenderPoints : 0;
        d.damage = gAreaDamageScore / 10000;
        d.hour = Random(8) + 8;
        if (gYear == 40 && d.q >= 12 && gDay < 40 && Random(99) < 66) d.hour = 16;
        d.industry = PickTargetType40();
        d.early = gAiStrategy < 2 && gDay < 5 && gLastDay > 9 && d.q < 9;
        d.nightCampaign = (gYear == 41 && gLastDay > 9) || gDay > 40;
        for (int32_t p = 0; p < 10; ++p)
            Pass40(d, p);
    }
    PopDStack();
}

namespace {

// ---- 1943/1944: per command ----

void SetCommand(int32_t hq, int32_t range, int32_t type) {
    gLocation[hq].maxTargetRange = range;
    gHQDoctrine[hq].primaryTargetType = static_cast<uint8_t>(type);
}

void PlanWith(int32_t hq, int32_t range, int32_t type) {
    SetCommand(hq, range, type);
    PlanAirMissions();
}

void ReconPass() {
    gPlanReconMissions = 1;
    PlanAirMissions();
    gPlanReconMissions = 0;
}

struct Day43 {
    int32_t firstFree, month;
    int32_t made() const { return RaidCountMark() - firstFree; }
};

void PlanBomberCommand(const Day43& d) {
    constexpr int32_t hq = 2501;
    HQDoctrine& doc = gHQDoctrine[hq];
    const int32_t priority = gAttackerTargetType;
    gLocation[hq].maxTargetRange = kRange2501[d.month];
    doc.minMorale = static_cast<uint8_t>(MoraleForCloud(0, 1));
    if (d.month > 11) doc.maxCloudCover = 90;
    if (Random(100) < 80 || priority == 12 || InCampaign())
        doc.primaryTargetType = static_cast<uint8_t>(priority);
    if (priority == 12 && gTargetTypeValue[12] < gTargetTypeValue[11]) doc.primaryTargetType = 11;
    if (Random(150) < gZoneCloudCover[1] && gZoneCloudCover[1] > 20 && gLastDay > 5)
        doc.primaryTargetType = 25;
    PlanAirMissions();
    if (d.made() < 3 && gYear == 43 && InCampaign()) {
        SetCommand(hq, 300, 5);
        PlanAirMissions();
        PlanAirMissions();
    }
    if (d.made() < 5) {
        SetCommand(hq, 425 - gScenarioId, 25);
        PlanAirMissions();
        PlanAirMissions();
    }
    SetCommand(hq, kRange2501[d.month], priority);
}

void PlanEighthCommand(const Day43& d) {
    constexpr int32_t hq = 2502;
    HQDoctrine& doc = gHQDoctrine[hq];
    const int32_t priority = gAttackerTargetType;
    gLocation[hq].maxTargetRange = gScenarioId == 104 ? 550 : 650;
    doc.minMorale = static_cast<uint8_t>(MoraleForCloud(4, 5));
    if (d.month > 11) doc.maxCloudCover = 90;
    if (Random(100) < 80 || priority == 10 || InCampaign())
        doc.primaryTargetType = static_cast<uint8_t>(priority);
    if (Random(200) < gZoneCloudCover[4] && Random(200) < gZoneCloudCover[5]) doc.primaryTargetType = 25;
    PlanAirMissions();
    doc.primaryTargetType = 25;
    PlanAirMissions();
    doc.primaryTargetType = static_cast<uint8_t>(priority);
}

// The opening rule the tactical commands share: airfields before the invasion.
bool TacticalAirfieldDay(int32_t cloudZone, bool strategyHigh) {
    const int32_t d = gDay, s = gAiStrategy;
    const bool quiet =
        d % 6 == 5 && InCampaign() && (strategyHigh ? s > 4 : s < 8) && gZoneCloudCover[cloudZone] < 10;
    return quiet;
}

void TacticalFallbacks(int32_t hq, const Day43& d) {
    if (d.made() != 0) return;
    PlanWith(hq, 300, 25);
    if (d.made() == 0) PlanWith(hq, 250, 5);
}

void PlanTacticalWest(int32_t hq, const Day43& d) {
    const int32_t day = gDay, s = gAiStrategy;
    const bool beforeFrance = gFrontPhase[1] == 0;
    if (TacticalAirfieldDay(0, true) || (beforeFrance && day % 12 < s && s > 2)) {
        PlanWith(hq, 150, 2);
    } else if (hq == 2534) {
        if (day % 3 == 1 && d.month > 8) {
            PlanWith(hq, 200, 25);
        } else if (day % 3 != 2 && (!beforeFrance || day % 20 < s)) {
            if (gLocation[349].side == 1)
                PlanWith(hq, 200, 28);
            else
                PlanWith(hq, 100, 29);
        } else {
            PlanWith(hq, 200, 5);
            ReconPass();
        }
    } else {
        if (day % 5 == 2 && d.month > 8) {
            PlanWith(hq, 200, 25);
        } else if (day % 5 == 1 || (beforeFrance && day % 20 >= s)) {
            PlanWith(hq, 200, 5);
            ReconPass();
        } else if (gLocation[228].side == 1) {
            PlanWith(hq, 200, 28);
        } else {
            PlanWith(hq, 100, 29);
        }
    }
    TacticalFallbacks(hq, d);
}

bool SouthAirfieldDay() {
    const int32_t day = gDay, s = gAiStrategy;
    return TacticalAirfieldDay(4, false) ||
           (gYear == 43 && day % 25 < s && gLocation[368].side == 0 && s > 2);
}

void PlanTacticalSouth(int32_t hq) {
    const int32_t day = gDay;
    if (SouthAirfieldDay()) {
        PlanWith(hq, 200, 2);
    } else if (day % 5 > 2 && gFrontPhase[0] < 2) {
        PlanWith(hq, 350, 27);
        PlanWith(hq, 300, 29);
    } else if (day % 5 > 0) {
        PlanWith(hq, 450, 29);
    }
    PlanWith(hq, 450, 25);
}

void PlanTacticalEast(int32_t hq) {
    if (SouthAirfieldDay()) PlanWith(hq, 200, 2);
    PlanWith(hq, 250, 27);
    PlanWith(hq, 200, 29);
    PlanWith(hq, 300, 5);
}

void PlanFighterCommand(int32_t hq) {
    PlanWith(hq, 250, 2);
    PlanWith(hq, 250, 5);
    gPlanSweepMissions = 1;
    PlanAirMissions();
    gPlanSweepMissions = 0;
}

bool OnMap(int32_t hq) {
    return gLocation[hq].type == LOC_HQ && InMapBounds(gLocationPos[hq].x, gLocationPos[hq].y);
}

} // namespace

void PlanNightBomberHq() {
    constexpr int32_t hq = 2503;
    constexpr int32_t kNightTypes[] = {0, 9, 10, 11, 12, 21, 22, 25, 26, 27, 28};
    HQDoctrine& doc = gHQDoctrine[hq];
    const int32_t priority = gAttackerTargetType;
    const int32_t m = CampaignMonth(), s = gAiStrategy;
    doc.primaryTargetType = static_cast<uint8_t>(priority);
    doc.minMorale = static_cast<uint8_t>(gMoonPhase + 12);
    int32_t p = gMoonPhase;
    if (gMoonrise < 19 * 60 && gMoonset < 19 * 60) p = 0;
    const bool scenario108 = gScenarioId == 108;
    if (p > 16 && scenario108) return;
    const bool suitable =
        std::find(std::begin(kNightTypes), std::end(kNightTypes), priority) != std::end(kNightTypes);
    if (p > RandomFrom1(50) + 24 && gZoneCloudCover[1] < RandomFrom1(10) && suitable && !scenario108) {
        gLocation[hq].maxTargetRange = (Random(5) + 6) * 50;
    } else if (p < 18 && ((m >= 10 && m <= 13 && gZoneCloudCover[1] < RandomFrom1(20)) ||
                          (m > 11 && s < Random(12) + 4) || scenario108)) {
        if (scenario108)
            gLocation[hq].maxTargetRange = (Random(4) + 8) * 25;
        else if (Random(16) > p)
            SetCommand(hq, 450, 25);
        else
            SetCommand(hq, 300, priority);
    } else if (p <= 16) {
        SetCommand(hq, (28 - p) * 25, 0);
    } else {
        return;
    }
    PlanAirMissions();
    // Intruders over the defender's night-fighter fields, flown for no command.
    gCurrentHQ = 0;
    for (int32_t j = 0; j < 6; ++j)
        Request(2, 1, 6, Random(3) + 21);
    gCurrentHQ = hq;
}

void AISelectTargets43() {
    if (!AIControlsAttacker() && gCurrentHQ < 1) return;
    ShowMessage(0, "Allies plotting air missions%116@");
    PickTargetType43();
    gAiForcedTarget = 0;
    gAiKeepRaidTime = 0;
    gPlanSweepMissions = 0;
    gPlanReconMissions = 0;
    Day43 d{};
    d.month = CampaignMonth();
    d.firstFree = RaidCountMark();
    constexpr int32_t kCommands[] = {2501, 2502, 2534, 2535, 2503, 2520, 2536, 2519, 2537, 2531};
    for (const int32_t hq : kCommands) {
        if (!OnMap(hq)) continue;
        gCurrentHQ = static_cast<uint16_t>(hq);
        switch (hq) {
        case 2501:
            PlanBomberCommand(d);
            break;
        case 2502:
            PlanEighthCommand(d);
            break;
        case 2534:
        case 2535:
            PlanTacticalWest(hq, d);
            break;
        case 2503:
            PlanNightBomberHq();
            break;
        case 2520:
            if (gMoonPhase < 18) {
                SetCommand(hq, 600, 25);
                gHQDoctrine[hq].minMorale = static_cast<uint8_t>(MoraleForCloud(4, 5));
                PlanAirMissions();
            }
            break;
        case 2536:
            PlanTacticalSouth(hq);
            break;
        case 2537:
            PlanFighterCommand(hq);
            break;
        default:
            PlanTacticalEast(hq);
            break; // 2519, 2531
        }
        gPlanSweepMissions = 0;
        gPlanReconMissions = 0;
    }
    gCurrentHQ = 0;
}

namespace {

struct Plan {
    int32_t hq, c, a, n, k;
    bool recon, sweep;
};

// ---- the command scripts ----

void Script40(Plan& p) {
    const Location& l = gLocation[p.hq];
    const int32_t type = gHQDoctrine[p.hq].primaryTargetType;
    if (p.hq == 2514) {
        const int32_t r = Random(3);
        if (p.sweep) {
            Request(2, r, 6, p.n);
            Request(2, r, 6, p.n + 1);
            const int32_t r2 = Random(3);
            Request(2, r2, 6, p.n);
            Request(2, r2, 6, p.n + 1);
        } else {
            gPlanSweepMissions = 1;
            Request(2, r, 6, p.n + 1);
            Request(2, r, 6, p.n + 2);
            gPlanSweepMissions = 0;
            const int32_t c = type == 25 ? 6 : type == 26 ? 4 : p.c;
            Request(c, r, 5, p.n);
        }
        return;
    }
    if (p.hq == 2511 && !p.recon && !p.sweep && (p.c == 8 || p.c == 4)) {
        Request(p.c, 3, 5, p.n);
        Request(p.c, 3, 1, p.a);
        return;
    }
    int32_t r1 = 3, r2 = 2;
    if (p.hq == 2501 || p.hq == 2506) {
        const int32_t near = p.hq == 2501 ? 1 : 0;
        const int32_t limit = p.hq == 2501 ? 200 : 250;
        if (p.recon && Random(3) == 0)
            r1 = 2;
        else if (gYear == 40 && Random(10) < 9)
            r1 = near;
        else if (gYear == 41 && Random(99) < 50 && Random(99) < 10 * gZoneCloudCover[0])
            r1 = near;
        else
            r1 = l.maxTargetRange < limit ? near : 2;
        r2 = near;
    } else if (p.hq == 2511) {
        r1 = p.k % 2 == 1 && Random(2) == 0 ? 2 : 3;
        r2 = 3;
    }
    if (p.sweep) {
        Request(2, r1, 0, p.a);
        Request(2, r2, 0, p.a);
    } else if (p.recon) {
        Request(p.c, r1, 1, p.a);
        Request(p.c, r1, 1, p.a);
        Request(p.c, r2, 1, p.a);
        Request(p.c, 2, 1, p.a);
    } else {
        Request(p.c, r1, 2, p.a);
        Request(p.c, r1, 1, p.a);
        Request(p.c, r2, 2, p.a);
        Request(p.c, r2, 1, p.a);
        Request(p.c, 2, 2, p.a);
        Request(p.c, 2, 1, p.a);
        if (p.k >= 6) {
            Request(p.c, r2, 3, p.a);
            Request(p.c, r2, 4, p.a);
            Request(2, r1, 0, p.a);
        }
    }
}

void NightBomberScript43(Plan& p) {
    const int32_t type = gHQDoctrine[p.hq].primaryTargetType;
    const int32_t mandatory = gLocation[p.hq].mandatoryTargetType;
    const int32_t n = p.n;
    if (p.sweep) {
        Request(2, 1, 6, n);
        Request(2, 1, 6, n + 1);
        const int32_t r = Random(2);
        Request(2, r, 6, n);
        Request(2, r, 6, n + 1);
    } else if (mandatory == 28) {
        Request(2, 0, 6, n + 2);
        Request(2, 0, 6, n + 1);
        Request(11, 0, 5, n);
        Request(11, 0, 5, n);
        Request(2, 1, 6, n + 2);
        Request(2, 1, 6, n + 2);
    } else if (type == 25) {
        Request(2, 1, 6, n + 2);
        Request(2, 1, 6, n + 2);
        Request(6, 1, 5, n);
        Request(2, 1, 6, n + 2);
        Request(2, 1, 6, n + 2);
    } else if (type != 0) {
        Request(2, 0, 6, n + 1);
        Request(2, 1, 6, n + 2);
        Request(2, 1, 6, n + 2);
        Request(p.c, 1, 5, n);
        Request(p.c, 0, 5, n);
        Request(p.c, 4, 5, n);
    } else {
        Request(2, 1, 6, n + 2);
        Request(2, 1, 6, n + 2);
        Request(8, 1, 5, n);
        Request(8, 4, 5, n);
        p.k += 2;
    }
    p.k += 2;
}

void SweepRequests(const Plan& p, int32_t r) {
    Request(2, r, 0, p.a + 1);
    if (InCampaign()) Request(2, r, 6, p.n + 2);
}

int32_t FreeRegion(const Plan& p) {
    int32_t r = Random(6);
    if (gScenarioId == 108 || gScenarioId == 109) r = 0;
    switch (p.hq) {
    case 2501: {
        const int32_t x = Random(12);
        if (x > p.k || gZoneCloudCover[1] < 20) r = 1;
        break;
    }
    case 2534:
    case 2535:
    case 2537:
        r = Random(2);
        break;
    case 2536:
        r = gFrontPhase[1] >= 2 && p.k < 2 ? 3 : Random(3) + 3;
        break;
    case 2519:
    case 2531:
        r = Random(3) + 3;
        break;
    case 2502:
        if (Random(4) < 3)
            r = Random(2) + 4;
        else
            r = std::max(r, 2);
        break;
    default:
        break;
    }
    return r;
}

int32_t BoundRegion(int32_t mandatory) {
    switch (mandatory) {
    case 28:
    case 23:
    case 24:
        return 0;
    case 21:
    case 22:
        return 1;
    case 27:
        return 4;
    case 30:
        return 30;
    default:
        return Random(6); // no region of its own: any of the six
    }
}

void CommandScript43(Plan& p) {
    const int32_t t = gLocation[p.hq].mandatoryTargetType;
    const int32_t hq = p.hq;
    const int32_t a = p.a;
    if (t < 0) {
        const int32_t r = FreeRegion(p);
        if (p.sweep) {
            SweepRequests(p, r);
        } else if (p.recon) {
            Request(p.c, r, 1, a);
            Request(p.c, p.k % 6, 1, a);
            for (const int32_t x : {1, 4, 0, 5, 2, 3})
                Request(p.c, x, 1, a);
        } else {
            Request(p.c, r, 2, a);
            Request(p.c, r, 2, a);
            if (p.c == 6) p.c = 11;
            const int32_t c = p.c;
            if (hq == 2534 || hq == 2535) {
                Request(c, 1, 3, a);
                Request(c, 0, 3, a);
                Request(2, 1, 3, a);
                Request(1, r, 3, a);
                Request(11, r, 3, a);
            } else if (hq == 2537) {
                Request(c, 0, 3, a);
                Request(c, 1, 3, a);
                Request(2, 0, 3, a);
                Request(1, r, 3, a);
            } else if (hq == 2536 || hq == 2519) {
                Request(c, 4, 3, a);
                Request(2, r, 3, a);
                Request(1, r, 3, a);
                Request(11, 4, 3, a);
            } else if (hq == 2501) {
                Request(c, 1, 2, a);
            }
            Request(c, r, 1, a);
            if (p.k > RandomFrom1(12)) SweepRequests(p, r);
        }
        return;
    }
    const int32_t r = BoundRegion(t);
    const int32_t c = p.c;
    if (p.sweep) {
        SweepRequests(p, r);
    } else if (p.recon) {
        for (int32_t j = 0; j < 3; ++j)
            Request(c, r, 1, a);
        Request(c, p.k % 6, 1, a);
        Request(11, r, 1, a);
        Request(11, r, 1, a);
        Request(11, p.k % 6, 1, a);
    } else {
        Request(c, r, 2, a);
        if (hq == 2534 || hq == 2535) {
            Request(c, 0, 3, a);
            Request(c, 1, 3, a);
        } else if (hq == 2537) {
            Request(c, 0, 3, a);
            Request(c, 1, 3, a);
            Request(c, 0, 3, a);
        } else if (hq == 2536 || hq == 2519) {
            Request(c, 4, 3, a);
            Request(c, 5, 3, a);
        } else if (hq == 2501 && c == 11) {
            Request(6, 0, 2, a);
        }
        Request(c, r, 1, a);
        if (p.k > RandomFrom1(12)) SweepRequests(p, r);
    }
}

void Script43(Plan& p) {
    if (p.hq == 2503 && !p.recon) {
        NightBomberScript43(p);
        return;
    }
    if (p.hq == 2520 && !p.recon && !p.sweep) {
        const int32_t type = gHQDoctrine[p.hq].primaryTargetType;
        if (type == 0) {
            for (const int32_t r : {4, 5, 2})
                Request(6, r, 5, Random(3) + 19);
        }
        for (const int32_t r : {5, 4, 2})
            Request(p.c, r, 5, Random(3) + 19);
        p.k += 4;
        return;
    }
    CommandScript43(p);
}

} // namespace

void PlanAirMissions() {
    const int32_t hq = gCurrentHQ;
    if (hq < 1 || !IsLocationIndex(hq)) return;
    ShowMessage(0, "%.20s planning air missions", gLocation[hq].name);
    Plan p{};
    p.hq = hq;
    p.a = Random(3) + 6;
    p.n = Random(3) + 18;
    const int32_t setHour = gMoonset / 60;
    if (gMoonrise >= 19 * 60)
        p.n = 18;
    else if (setHour >= 20 && setHour <= 23)
        p.n = setHour;
    const int32_t mandatory = gLocation[hq].mandatoryTargetType;
    p.c = ClassOf(kPlanClass, mandatory >= 0 ? mandatory : gHQDoctrine[hq].primaryTargetType);
    p.recon = gPlanReconMissions != 0;
    p.sweep = gPlanSweepMissions != 0;
    const int32_t first = RaidCountMark();
    for (;;) {
        const int32_t before = RaidCountMark();
        if (++p.a == 14) p.a = 7;
        if (++p.n == 24) p.n = 19;
        if (gYear < 43)
            Script40(p);
        else
            Script43(p);
        const int32_t now = RaidCountMark();
        if (now == before && p.k > 0) break;
        p.k += 1 + (now - first) / 4;
        if (p.k >= 10) break;
    }
}
