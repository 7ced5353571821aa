#include "ui/map/tab_buttons.h"

#include "engine/engine.h"
#include "ui/kit/hover_help.h"
#include "ui/map/map_frame.h"

void AddTabButtons(uint32_t panelSize) {
    struct Button {
        int32_t id, art;
        const char* letter;
        const char* help;
    };
    static constexpr Button kButtons[3] = {
        {kTabCloseId, kTabButtonArt, "x", "minimize to close tab"},
        {kTabHalfId, kTabButtonArt + 5, "-", "minimize/maximize tab by half"},
        {kTabFullId, kTabButtonArt + 10, "+", "maximize tab fully"},
    };
    static constexpr int32_t kTitleRow[3] = {654, 529, 75};
    if (panelSize > 2) return;
    const int32_t y = kTitleRow[panelSize], x0 = panelSize == 2 ? 560 : 800;
    const bool art = FindImage(kTabButtonArt) > 0;
    for (int32_t k = 0; k < 3; k++) {
        const Button& b = kButtons[k];
        if (art)
            AddButton(b.id, x0 + 20 * k, y, b.art);
        else
            AddTextButtonLiteral(b.id, x0 + 20 * k, y, 0, b.letter);
        SetHelpText(b.id, "%s", b.help);
    }
}
