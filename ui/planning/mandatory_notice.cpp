#include "ui/planning/mandatory_notice.h"

#include <cstring>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"

namespace {
// 8th, 9th, 12th and 15th Air Force, Bomber Command, 2nd Tactical Air Force,
// Med Air Command, 205 Bomber Group and Fighter Command, in the notice's order.
constexpr int16_t kBoundCommands[] = {2501, 2534, 2536, 2502, 2503, 2535, 2519, 2520, 2537};
} // namespace

bool FormatMandatoryTargets(char* text) {
    Sprintf(text, kMandatoryTextSize,
            "the following commands ~ have MANDATORY target restrictions: ~ "
            "_______________________ ~ %4000@");
    bool any = false;
    // Only the 1943/44 game binds commands; the other game's tables have none there.
    if (gGameSelect != 1) return false;
    for (const int16_t c : kBoundCommands) {
        const Location& l = gLocation[c];
        const int32_t type = l.mandatoryTargetType;
        if (type < 0 || !InMapBounds(gLocationPos[c].x, gLocationPos[c].y)) continue;
        char line[80];
        Sprintf(line, sizeof line, " %-20.20s  %.20s ~", l.name,
                type < kLocationTypeCount ? kLocationTypeNames[type] : "");
        AppendWord(text, line);
        any = true;
    }
    return any;
}

void ShowMandatoryTargets() {
    PushDStack("in ShowMandatoryTargets");
    char text[kMandatoryTextSize];
    if (FormatMandatoryTargets(text)) ShowTextPage("%s", text);
    PopDStack();
}
