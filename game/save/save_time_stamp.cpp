/*
 * Fills two 1000-byte fields of a save's description, the later one from the game's clock, the
 * earlier one from the host's.
 */
#include "game/save/save_time_stamp.h"

#include <ctime>

#include "engine/engine.h"
#include "game/data/campaign_block.h"

void FormatSaveTimeStamp(char* description) {
    if (gEmailSave)
        Sprintf(description + 2000, 1000, "Email %2.2d:%2.2d, %2.2d/%2.2d/%d %4262@", gHour, gMinute, gMonth,
                gDayOfMonth, gYear);
    else
        Sprintf(description + 2000, 1000, "%2.2d:%2.2d, %2.2d/%2.2d/%d", gHour, gMinute, gMonth, gDayOfMonth,
                gYear);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this caller's struct, where localtime would return a static one shared by
    // the process.
    localtime_r(&now, &local);
    char date[128] = {};
    char clock[64] = {};
    std::strftime(date, sizeof date, "%a, %B %d %Y ", &local);
    std::strftime(clock, sizeof clock, "%I:%M:%S %p ", &local);
    Sprintf(description + 1000, 1000, "%s at %s %4265@", date, clock);
}
