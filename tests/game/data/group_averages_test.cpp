#include "game/data/groups.h"
#include "game/data/planes_pilots.h"
#include "record_fixture.h"

class GroupAveragesTest : public RecordTest {
  protected:
    // The list-based averages of every unit against the passes over the table.
    static void ExpectSameAsAScan() {
        for (int32_t g = 0; g < 12; ++g) {
            EXPECT_EQ(GetListedGroupFatigue(g), GetGroupFatigue(g)) << "unit " << g;
            EXPECT_EQ(GetListedGroupSkill(g), GetGroupSkill(g)) << "unit " << g;
        }
    }
};

// The pilot lists are built once and then told of changes: the averages
// must follow the pilots as they join, move, fall out and reload.
TEST_F(GroupAveragesTest, AveragesFollowThePilotsAsAPassOverTheTableDoes) {
    for (int32_t g : {4, 9})
        Unit(g, 5, 1, NAT_BRITISH);
    int32_t pilots[6];
    for (int32_t k = 0; k < 6; ++k) {
        pilots[k] = NewPilot(k < 4 ? 4 : 9, static_cast<uint8_t>(20 + 10 * k));
        gPilot[pilots[k]].fatigue = static_cast<uint8_t>(10 * k + 3);
    }
    ExpectSameAsAScan(); // the lists are built here
    EXPECT_GT(GetListedGroupFatigue(4), 0);

    const struct {
        const char* change;
        void (*apply)(const int32_t* p);
    } kCases[] = {
        {"a pilot tires", [](const int32_t* p) { gPilot[p[1]].fatigue = 90; }},
        {"a pilot moves and is told",
         [](const int32_t* p) {
             gPilot[p[2]].group = 9;
             NotePilotGroup(p[2]);
         }},
        {"a pilot is wounded", [](const int32_t* p) { gPilot[p[0]].status = PILOT_WOUNDED; }},
        {"a pilot is kept out", [](const int32_t* p) { gPilot[p[4]].unavailable = 3; }},
        {"a new pilot joins", [](const int32_t*) { gPilot[NewPilot(9, 80)].fatigue = 70; }},
        {"the count falls below a pilot",
         [](const int32_t* p) { gPilotCount = static_cast<uint32_t>(p[5]); }},
        {"a load writes the table",
         [](const int32_t*) {
             gPilot[300].status = PILOT_ACTIVE;
             gPilot[300].group = 4;
             gPilot[300].fatigue = 50;
             gPilotCount = 301;
             ForgetPlaneTableTops();
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.change);
        c.apply(pilots);
        ExpectSameAsAScan();
    }
}
