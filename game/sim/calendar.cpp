#include "game/sim/calendar.h"

#include <cstring>

#include "game/data/campaign_block.h"
#include "game/setup/game_select.h"
#include "game/setup/scenario_import.h"
#include "game/sim/day_block.h"

namespace {
constexpr int32_t kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int32_t ClampMonth(int32_t month) {
    return month < 1 ? 1 : (month > 12 ? 12 : month);
}

int32_t HhmmToMinutes(int32_t hhmm) {
    return hhmm / 100 * 60 + hhmm % 100;
}

// Moves an HHMM time n x 37 minutes later, wrapping past midnight.
int32_t LaterByDays(int32_t hhmm, int32_t n) {
    const int32_t shift = n * 37;
    int32_t hour = hhmm / 100 + shift / 60;
    int32_t minute = hhmm % 100 + shift % 60;
    if (minute >= 60) {
        minute -= 60;
        hour += 1;
    }
    // A long campaign moves the moon by days: wrap fully, not just once.
    hour %= 24;
    return hour * 100 + minute;
}
} // namespace

int32_t MonthLength(int32_t month) {
    return kMonthLength[ClampMonth(month) - 1];
}

const uint8_t* GetScenarioOptions(int32_t scenarioId) {
    if (gGameSelect == 0) {
        if (gYear == 40) return ScenarioBlockAt(0);
        if (gYear == 41) return ScenarioBlockAt(1);
        return nullptr;
    }
    static const int32_t kIds[13] = {1, 2, 101, 102, 103, 107, 110, 3, 104, 105, 106, 108, 109};
    for (int32_t k = 0; k < 13; ++k)
        if (kIds[k] == scenarioId) return ScenarioBlockAt(k + 2);
    return nullptr;
}

void ApplyScenarioOptions(const uint8_t* block) {
    if (!block || !ScenarioFileValid()) return;
    gDayOfMonth = static_cast<int16_t>(ScenarioBlockI32(block, SB_START_DAY));
    gMonth = static_cast<int16_t>(ScenarioBlockI32(block, SB_START_MONTH));
    gYear = static_cast<int16_t>(ScenarioBlockI32(block, SB_START_YEAR));
    gLastDay = static_cast<int16_t>(ScenarioBlockI32(block, SB_CAMPAIGN_DAYS));
    if (gYear < 42) {
        if (gDay == 0)
            gLastDay = 1;
        else if (gDay == 1)
            gLastDay = 7;
        else if (gDay == 2)
            gLastDay = 31;
    }
    const int32_t id = ScenarioBlockI32(block, SB_SCENARIO_ID);
    if ((id == 102 || id == 103 || id == 106 || id == 107) && gShortScenario)
        gLastDay = static_cast<int16_t>(ScenarioBlockI32(block, SB_ALT_CAMPAIGN_DAYS));
}

void SetDayBeforeStart(const uint8_t* block) {
    if (!block || !ScenarioFileValid()) return;
    const int32_t startDay = ScenarioBlockI32(block, SB_START_DAY);
    if (startDay < 2) {
        if (gMonth <= 1) {
            gMonth = 12;
            gYear = static_cast<int16_t>(gYear - 1);
        } else {
            gMonth = static_cast<int16_t>(gMonth - 1);
        }
        gDayOfMonth = static_cast<int16_t>(MonthLength(gMonth));
    } else {
        gDayOfMonth = static_cast<int16_t>(startDay - 1);
    }
}

int16_t GetCampaignMonth() {
    if (gYear <= 43) return static_cast<int16_t>(gMonth - 8);
    if (gYear == 44) return static_cast<int16_t>(gMonth + 4);
    return static_cast<int16_t>(gMonth + 16);
}

void NextDay() {
    ClearDayBlock();
    std::memset(gTypeLossesToday, 0, sizeof gTypeLossesToday);
    gDayOfMonth = static_cast<int16_t>(gDayOfMonth + 1);
    for (int32_t s = 0; s < 2; ++s) {
        gPilotsKilledToday[s] = 0;
        gPilotsMissingToday[s] = 0;
        gPilotsWoundedToday[s] = 0;
        gSortiesToday[s] = 0;
    }
    gFlakDestroyedToday = 0;
    gFlakDamagedToday = 0;
    gGroundDestroyedToday = 0;
    gGroundDamagedToday = 0;
    gHour = 4;
    gMinute = 30;
    gClock = 270;
    if (gDayOfMonth > MonthLength(gMonth)) {
        gMonth = static_cast<int16_t>(gMonth + 1);
        gDayOfMonth = 1;
        if (gMonth > 12) {
            gYear = static_cast<int16_t>(gYear + 1);
            gMonth = 1;
        }
    }
    SetMoonTimes();
}

void UpdateMoon() {
    gMoonPhase = static_cast<int16_t>(gMoonPhase + gMoonPhaseStep);
    if (gMoonPhase < 1) {
        gMoonPhaseStep = 2;
    } else if (gMoonPhase > 26) {
        gMoonPhase = 26;
        gMoonPhaseStep = -2;
    }
}

void ComputeDaylight() {
    const int32_t month = ClampMonth(gMonth);
    int32_t d = gDayOfMonth + 10;
    for (int32_t m = 1; m < month; ++m)
        d += kMonthLength[m - 1];
    if (d > 365) d -= 365;
    int32_t dawn, dusk;
    if (d < 183) {
        dawn = 402 - d;
        dusk = d + 939;
    } else {
        dawn = d + 35;
        dusk = 1304 - d;
    }
    const int32_t t = gClock > 1440 ? gClock - 1440 : gClock;
    int32_t light = 0;
    if (t > dawn && t < dawn + 100)
        light = t - dawn;
    else if (t >= dawn + 100 && t <= dusk)
        light = 100;
    else if (t > dusk && t < dusk + 100)
        light = dusk + 100 - t;
    gDaylight = static_cast<int16_t>(light);
    if (gDaylight < gMoonPhase && gMoonrise <= gClock && gClock <= gMoonset) gDaylight = gMoonPhase;
}

void SetMoonTimes() {
    int32_t rise, set;
    if (gYear >= 43) {
        int32_t month = GetCampaignMonth() % kMoonTableMonths;
        // Dates before the table's first month read its first month.
        if (month < 0) month = 0;
        int32_t day = gDayOfMonth < 1 ? 1 : (gDayOfMonth > 31 ? 31 : gDayOfMonth);
        rise = kMoonTable[month][day - 1][0];
        set = kMoonTable[month][day - 1][1];
    } else {
        const bool is1940 = gYear <= 40;
        rise = is1940 ? 1519 : 800;
        set = is1940 ? 20 : 2344;
        int32_t n = gDay;
        if (gDay == 1) n = gDayOfMonth - (is1940 ? 12 : 1);
        if (n > 0) {
            rise = LaterByDays(rise, n);
            set = LaterByDays(set, n);
        }
    }
    gMoonriseHHMM = static_cast<uint16_t>(rise);
    gMoonsetHHMM = static_cast<uint16_t>(set);
    int32_t riseMin = HhmmToMinutes(rise);
    int32_t setMin = HhmmToMinutes(set);
    if (riseMin < 180) riseMin += 1440;
    while (setMin < riseMin)
        setMin += 1440;
    gMoonrise = static_cast<uint16_t>(riseMin);
    gMoonset = static_cast<uint16_t>(setMin);
}
