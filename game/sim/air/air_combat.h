// Air combat between two flights: whether the attacker reaches a firing
// position, the duels of paired aircraft, their volleys and the report.
#pragma once

#include <cstdint>

// The geometry of one pass as the target's gunners see it.
enum AttackAspect : uint8_t {
    ASPECT_FRONT_HIGH = 0,
    ASPECT_SIDE_HIGH = 1,
    ASPECT_REAR_HIGH = 2,
    ASPECT_FRONT_LOW = 3,
    ASPECT_SIDE_LOW = 4,
    ASPECT_REAR_LOW = 5,
    ASPECT_BELOW_AT_NIGHT = 6,
    ASPECT_OBLIQUE_FIRE = 7,
};

// The engagement state of one AirAttack.
struct AirCombatState {
    uint8_t bounce;         // the attacker surprised the target
    uint8_t reversal;       // the target turned on the attacker in a duel
    uint16_t rocketVolleys; // AA-rocket volleys of this engagement
    uint8_t rocketFired;    // an AA-rocket volley in this series of passes
};
extern AirCombatState gAirCombat;

// True when the device slot at the mount position bears on the aspect.
bool FireArc(int32_t mountPosition, int32_t aspect);

void AirAttack(int32_t attacker, int32_t target);
int32_t ChooseAttackAspect(int32_t attackingPlane, int32_t targetPlane);
void FighterDuel(int32_t attackingPlane, int32_t targetPlane);
void AttackBomber(int32_t attackingPlane, int32_t targetPlane);
void FireAtAircraft(int32_t firingPlane, int32_t targetPlane, int32_t aspect, int32_t range);
void ResolveVolley(int32_t device, int32_t count, int32_t targetPlane, int32_t range);
bool HasObliqueGuns(int32_t plane);
void SplitUnengagedPlanes(int32_t flight);
