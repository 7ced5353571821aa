// The bombing run: aiming by altitude and skill, each plane's load falling
// on or around the target, and the marks the impacts leave on the ground.
#pragma once

#include <cstdint>

struct Plane;

// Aim value by thousands of feet of release altitude (0..49) for the game.
int32_t BombAccuracyAt(int32_t index);
void BombTarget(int32_t flight);
void BombArea(int32_t flight, int32_t x, int32_t y);
// The location of the marker struck.
int32_t BombHit(int32_t plane, int32_t aim, int32_t target);
// The location of the marker at the point, -1 when none.
int32_t MarkImpact(int32_t plane, int32_t x, int32_t y);
void BombLoadValue(const Plane& plane, int32_t* incendiary, int32_t* generalPurpose);
// n 0 a direct hit, 1 a near miss.
void AddLocationHit(int32_t location, int32_t device, int32_t n);
