// Courses, way-points and movement points: legs between way-points, the
// per-tick movement grant and climb, the next cell of a leg, patrol squares
// and putting interceptors onto their targets.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

constexpr int32_t kFeetPerCell = 5280;
constexpr int32_t kMaxCarriedFeet = 7920;

extern uint8_t gLayingPatrol; // set while a patrol square is added, so the first corner sets no course

uint32_t FeetTravelled(uint32_t speed, uint32_t minutes);
void ClearFlightWaypoints(int32_t flight);
bool AddWaypoint(int32_t flight, int32_t x, int32_t y);
void RemoveWaypoint(int32_t flight, int32_t index);
void SetCourse(int32_t flight);
void GrantMovePoints(int32_t flight, int32_t minutes);
// The cell the flight enters from the first count cells of its leg's line.
void PickNextCell(int32_t flight, int32_t count, int32_t* x, int32_t* y);
// Clears the way-points and lays the square of the given half side round the patrol centre.
void LayPatrolSquare(int32_t flight, int32_t half);
void RefreshPatrols();
void StartPatrol(int32_t flight);
void InterceptFlight(int32_t interceptor, int32_t target);
void AssignPatrolsToIntercept(int32_t group, int32_t target);
// AssignPatrolsToIntercept over the patrol flights one scan found, kept by unit and slot, for a pass
// that assigns patrols many times: a flight that stops patrolling is passed over as the scan would,
// and the pass tells of any flight made or turned to patrol or to another unit.
class PatrolFlights {
  public:
    void FlightsChanged() { fresh_ = false; }
    void Assign(int32_t group, int32_t target);

  private:
    std::vector<std::pair<int16_t, uint16_t>> flights_;
    uint32_t end_ = 0;
    bool fresh_ = false;
};
