// Where the text of a screen in the side tab stands, and the small place
// figures several of those screens print.
#pragma once

#include <cstdint>

// The side tab's top line for panel sizes 0, 1 and 2 (any other: size 0).
inline int32_t SideTabTop(uint32_t size) {
    static constexpr int32_t kTop[3] = {654, 529, 75};
    return kTop[size <= 2 ? size : 0];
}

// The airfields: the two place types that base air units.
inline bool IsAirfieldType(int32_t type) {
    return type == 5 || type == 6;
}

#include <vector>

#include "ui/kit/hover_help.h"
#include "ui/kit/screen_kit.h"

// Sortable headers whose titles stand elsewhere than the cells they sort by:
// the header of columns[i] at headerX[i].
inline void AddSortHeadersAt(const SortColumn* columns, const int32_t* headerX, int32_t count, int32_t y) {
    std::vector<SortColumn> shown(columns, columns + count);
    for (int32_t i = 0; i < count; i++)
        shown[size_t(i)].x = headerX[i];
    AddSortHeaders(shown.data(), count, y);
    for (const SortColumn& c : shown)
        if (!c.help) SetHelpText(c.id, "sort by %s", c.label);
}
