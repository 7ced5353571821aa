// The 1943/44 air forces on the move: the defender's fighters between forward
// and rear fields, the attacker's advance, dated changes to its order of
// battle, and the unit services these moves use.
#pragma once

#include <cstdint>
#include <vector>

void DefenderMoveGroups();
void FighterAdvance();
void MoveCommandsForward();
void ScheduledGroupChanges();
void BuildAirForce(int32_t command);
// Distance to the nearest place of the defender (side 1) or the attacker (side 0); 9,999 for none.
int32_t NearestDefenderDistance(int32_t place);
int32_t NearestAttackerDistance(int32_t place);
// The same distances for a stretch in which no place moves, from the places
// of each side gathered once off the x index. Gathered from an index out of x
// order or with a stray entry it is not usable, and the index is scanned.
class SidePlaceDistances {
  public:
    void Gather();
    bool Usable() const { return usable_; }
    int32_t Nearest(int32_t place, int32_t side) const;

  private:
    struct Point {
        int32_t x, y;
    };
    bool usable_ = false;
    std::vector<Point> side_[2];
};
// Moves a group to a new base, keeping the bases' group counts.
void MoveGroupToBase(int32_t group, int32_t base);
void ReleaseGroupPlanes(int32_t group);
void SetGroupDefaultDevices(int32_t group);
