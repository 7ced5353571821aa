/*
 * Adds a text button through the engine, then overwrites its colours: the given palette entry in
 * the first of four slots, entry 7 in the others. When the add fails, no recolouring is tried.
 */
#include "ui/kit/list_text_button.h"

#include "engine/engine.h"
#include "ui/kit/screen_art.h"

namespace {

void Recolour(int32_t id, int32_t colour, bool draw) {
    const int32_t k = FindControl(id, 0);
    if (k < 0) return;
    Control& control = gControlTable->records[k];
    control.textColour[0][0] = gTextPalette[colour];
    control.textColour[1][0] = gTextPalette[7];
    control.textColour[2][0] = gTextPalette[7];
    control.textColour[3][0] = gTextPalette[7];
    // A screen button is drawn again at once; a pane's button is left to the pane's own refresh.
    if (draw) DrawControl(&control, false, nullptr);
}

} // namespace

void AddPlainTextButton(int32_t id, int32_t x, int32_t y, int32_t colour, const char* text) {
    if (AddTextButtonLiteral(id, x, y, 0, text)) Recolour(id, colour, true);
}

void AddListTextButton(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t colour, const char* text) {
    if (ListTextButtonLiteral(pane, id, x, y, 0, text)) Recolour(id, colour, false);
}
