// Defender places, radar sites and bombers over cleared skies for the
// detection, target and bombing rules.
#pragma once

#include <cstring>

#include "air_fixture.h"
#include "game/sim/air/detection.h"
#include "game/sim/weather.h"

class TargetTest : public AirTest {
  protected:
    static constexpr int32_t kBomberType = 1, kFighterType = 2, kDiveType = 3;
    static constexpr int32_t kBombers = 1, kFighters = 2, kDivers = 3;
    static constexpr int32_t kGpBomb = 20, kIncendiary = 21;

    void SetUp() override {
        AirTest::SetUp();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        gLastDetector = -1;
        gDetectedRaidNo = 0;
        gGameSelect = 0;
        Type(kBomberType, CLASS_LEVEL_BOMBER, 200, 250).durability = 40;
        Type(kFighterType, CLASS_FIGHTER, 300, 350).durability = 20;
        Type(kDiveType, CLASS_DIVE_BOMBER, 200, 250).durability = 30;
        Dev(kGpBomb, DEV_GP_BOMB, 0, 500).accuracy = 400;
        Dev(kIncendiary, DEV_INCENDIARY, 0, 250).accuracy = 400;
        BasedUnit(kBombers, kBomberType, 0, 2600, 900, 100);
        BasedUnit(kFighters, kFighterType, 0, 2601, 900, 120);
        BasedUnit(kDivers, kDiveType, 0, 2602, 900, 140);
    }

    // Raid r led by its own slot r with the flight's group.
    static Raid& RaidOf(int32_t r, int32_t group, int32_t tx, int32_t ty, int16_t target) {
        Raid& raid = gRaid[r];
        raid.leadGroup = static_cast<int16_t>(group);
        raid.leadFlight = static_cast<int16_t>(r);
        raid.targetX = tx;
        raid.targetY = ty;
        raid.primaryTarget = raid.attackTarget = raid.aimTarget = target;
        raid.secondaryTarget = -1;
        raid.raidKind = RAID_BOMBING;
        return raid;
    }

    // Loads every plane of the flight with n bombs of the device.
    static void Arm(int32_t flight, int32_t device, uint8_t n) {
        ForEachChainPlane(flight, [&](int32_t, Plane& p) {
            p.devices[0] = static_cast<uint16_t>(device);
            p.deviceCounts[0] = n;
        });
    }

    // A marker within a cell of the point.
    static bool MarkedNear(int32_t x, int32_t y) {
        for (uint32_t i = 0; i < gMarkerCount; ++i)
            if (gMarker[i].x >= x - 1 && gMarker[i].x <= x + 1 && gMarker[i].y >= y - 1 &&
                gMarker[i].y <= y + 1)
                return true;
        return false;
    }
};
