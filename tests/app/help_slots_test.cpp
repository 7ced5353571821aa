// The help table's slot search stops at the count: after clears and refills
// of other sizes, every text lands in the slot a scan of the whole table picks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/screen_state/preferences.h"
#include "ui/kit/hover_help.h"

namespace {

TEST(HelpSlots, EachTextTakesTheSlotAWholeTableScanPicks) {
    SetDefaultPrefs();
    ClearHelpTexts();
    // Rounds of ids set between clears: a long one, then shorter ones that reuse and add ids.
    const std::vector<std::vector<uint32_t>> rounds = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12},
        {12, 40, 12, 3},
        {},
        {7, 8, 7, 9, 100, 101, 102, 8},
        {0, 5, 0},
    };
    for (const std::vector<uint32_t>& ids : rounds) {
        ClearHelpTexts();
        std::vector<uint32_t> model(kHelpTextSlots, 0);
        for (const uint32_t id : ids) {
            int32_t want = -1;
            for (int32_t i = 0; i < kHelpTextSlots && want < 0; i++)
                if (model[size_t(i)] == id) want = i;
            for (int32_t i = 0; i < kHelpTextSlots && want < 0; i++)
                if (model[size_t(i)] == 0) want = i;
            model[size_t(want)] = id;
            SetHelpText(int32_t(id), "text %u", id);
            for (int32_t i = 0; i < kHelpTextSlots; i++)
                ASSERT_EQ(gHelpTexts[i].controlId, model[size_t(i)]) << "slot " << i << " after id " << id;
        }
    }
    ClearHelpTexts();
}

} // namespace
