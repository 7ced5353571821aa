// Default attack doctrines and alert radii of the defender's fighter
// commands, and the starting stock of flak and balloons.
#pragma once

#include <cstdint>

enum AttackDoctrine : uint8_t {
    DOCTRINE_DEFAULT = 0,
    DOCTRINE_DIRECT_FIGHTER = 1,
    DOCTRINE_BOUNCE_FIGHTER = 2,
    DOCTRINE_DIRECT_BOMBER = 3,
    DOCTRINE_BOUNCE_BOMBER = 4,
    DOCTRINE_ROCKET_BOMBER = 5,
};

void SetDoctrines40();
void SetDoctrines41();
void SetDoctrines43();
void SetAlertRadii40();
void SetAlertRadii43();
// Flak devices 61-66 get n halved once per device, 67-71 none; no transit.
void SetFlakPool(int16_t n);
