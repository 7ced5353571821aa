// The day's losses split by type at 201: every type counts once, on its side.
#include <gtest/gtest.h>

#include <cstring>

#include "game/data/campaign_block.h"
#include "ui/action/action_screen.h"

namespace {

TEST(LossesToday, EachTypeCountsOnItsOwnSideOnly) {
    // Within a side each loss fills its own decimal place, so the final sums, 4321 and 8765, show
    // which type was missed or counted twice.
    struct Case {
        int32_t type, losses;
    } const cases[] = {{0, 1}, {1, 20}, {199, 300}, {200, 4000}, {201, 5}, {202, 60}, {496, 700}, {499, 8000}};
    std::memset(gTypeLossesToday, 0, sizeof gTypeLossesToday);
    int32_t defender = 0, attacker = 0;
    for (const Case& c : cases) {
        gTypeLossesToday[c.type] = c.losses;
        (c.type <= 200 ? defender : attacker) += c.losses;
        EXPECT_EQ(DefenderLossesToday(), defender) << c.type;
        EXPECT_EQ(AttackerLossesToday(), attacker) << c.type;
    }
    // The table is global, so it is left zeroed for whatever runs next in this process.
    std::memset(gTypeLossesToday, 0, sizeof gTypeLossesToday);
}

} // namespace
