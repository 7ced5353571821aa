// The airfield sweep over many timed planes: whole words of the plane sets run their ground timers down
// at once, the first word and the table's last one slot by slot, and every plane must end as a sweep of
// one plane at a time leaves it.
#include <string>
#include <vector>

#include "air_fixture.h"
#include "game/sim/air/airfield_traffic.h"

namespace {

class AirfieldTimersTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(4, CLASS_FIGHTER, 300);
        BasedUnit(10, 4, 1, 1, 100, 100);
        BasedUnit(11, 4, 1, 2, 120, 100);
        // A unit of no type keeps its planes' timers as they are.
        BasedUnit(12, 0, 1, 3, 140, 100);
        gLocation[1].fuel = gLocation[2].fuel = gLocation[3].fuel = 1000;
        // A patrol far from its base: the landing check of its planes does nothing.
        Fly(300, 10, 50, 50, 1, 0, MISSION_PATROL);
    }

    enum Kind { kLong, kJustOutlasts, kEnds, kIdle, kHigh, kTop, kFlying, kKinds };

    struct Laid {
        int32_t slot;
        Kind kind;
        int32_t group;
        uint8_t status;
        uint16_t timer;
    };

    // A plane of the kind at the slot: stretches of each unit's planes meet inside words, and the
    // kinds mix within every stretch.
    static Laid Lay(int32_t slot, int32_t minutes, int32_t step) {
        const auto kind = static_cast<Kind>(slot % kKinds);
        const int32_t group = 10 + slot / 23 % 3;
        Laid l{slot, kind, group, PLANE_REPAIRING, 0};
        switch (kind) {
        case kLong: l.timer = static_cast<uint16_t>(600 + slot); break;
        case kJustOutlasts:
            l.status = PLANE_MAINTENANCE;
            l.timer = static_cast<uint16_t>(minutes + step);
            break;
        case kEnds:
            l.status = PLANE_MAINTENANCE;
            l.timer = static_cast<uint16_t>(minutes + step - 1);
            break;
        case kIdle: l.status = PLANE_READY; break;
        case kHigh:
            l.status = PLANE_TRANSIT;
            l.timer = static_cast<uint16_t>(40000 + slot % 1000);
            break;
        case kTop: l.timer = 65535; break;
        case kFlying: l.status = PLANE_FLYING; break;
        case kKinds: break;
        }
        Plane& p = gPlane[slot];
        p.planeType = gGroup[group].planeType;
        p.group = static_cast<int16_t>(group);
        p.status = l.status;
        p.timer = l.timer;
        p.flight = static_cast<uint16_t>(kind == kFlying ? 300 : 0xFFFF);
        return l;
    }
};

TEST_F(AirfieldTimersTest, EveryTimedPlaneOfEveryWordEndsAsASweepOfOnePlaneAtATimeLeavesIt) {
    struct Case {
        int32_t minutes, step;
        bool paused;
    };
    const Case cases[] = {{1, 1, false}, {4, 4, false}, {4, 4, true}};
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = static_cast<int16_t>(c.step);
        gPaused = c.paused ? 1 : 0;
        std::vector<Laid> laid;
        // Slots across the first words and the table's last, which the sweep takes slot by slot.
        for (int32_t slot = 1; slot < 260; ++slot)
            laid.push_back(Lay(slot, c.minutes, c.step));
        for (int32_t slot = kPlaneSlots - 30; slot < kPlaneSlots; ++slot)
            laid.push_back(Lay(slot, c.minutes, c.step));
        gPlaneCount = kPlaneSlots;
        TakeOffAndLand(c.minutes);
        for (const Laid& l : laid) {
            const Plane& p = gPlane[l.slot];
            const std::string at = std::to_string(l.slot) + " step " + std::to_string(c.step);
            const bool typed = gGroup[l.group].planeType > 0;
            const bool runs = typed && !c.paused && l.timer != 0;
            if (l.kind == kEnds && runs) {
                // Out of maintenance with no pilot: parked in reserve.
                EXPECT_EQ(p.status, PLANE_RESERVE) << at;
                continue;
            }
            EXPECT_EQ(p.status, l.status) << at;
            EXPECT_EQ(p.timer, runs ? l.timer - c.minutes : l.timer) << at;
        }
        const char* field = nullptr;
        EXPECT_EQ(FindPlaneKeyMismatch(&field), -1) << (field != nullptr ? field : "");
    }
    gPaused = 0;
}

} // namespace
