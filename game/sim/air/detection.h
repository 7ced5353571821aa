// Ground observation and radar detection: radar sites and observers find the
// attacker's flights, and detected flights are merged into raid plots.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kAircraftDetector = 6000; // gLastDetector base for an aircraft type
constexpr int32_t kEmittingRadarDevice = 194;

extern int16_t gLastDetector; // a location, 6000 + a plane type, or -1 for none

// True for a raid slot that holds a raid in use; raid 0 is never one.
bool IsActiveRaid(int32_t raid);
// The cloud a flight at this altitude sees through, from a cover value:
// none under the zone's cloud base, four times inside the layer.
int32_t LayerCloud(int32_t cover, int32_t x, int32_t y, int32_t altitude);
// The cloud value at the flight's point: the point's cover by day or with
// chance 25 in 100, else the zone's cover; then the layer rule.
// pointCover: the cloud cover at the flight's point when the caller has it, else -1.
int32_t FlightCloudValue(int32_t flight, int32_t pointCover = -1);

// A cell's cloud cover, looked up once and only when first read (the clouds move only between minutes).
struct CellCover {
    int32_t x, y;
    bool known = false;
    int32_t cover = 0;
    int32_t Get();
};
// LayerCloud at the cell, its cover read only in or above the layer.
int32_t LayerCloud(CellCover& cell, int32_t altitude);
// FlightCloudValue in two steps: first its one draw (true: the point's cover, false: the zone's),
// then the value, the point's cover read from cell only where it counts.
bool DrawPointCoverLook();
int32_t LookCloud(int32_t flight, bool pointLook, CellCover& cell);
void GroundSearchUnit(int32_t flight);

// While a scope is open (the minute's movement), a raid's flights are read from lists built from
// the flight table on first use rather than from a scan of the whole table. Code that gives a flight
// a raid then tells the lists through NoteFlightRaid; a flight leaving its raid needs no word. The
// plot of a raid reads the same lists: nothing in the scope puts a flight already in a raid with its
// lead, so the flights with their lead are those listed that still have the flag.
class RaidFlightScope {
  public:
    RaidFlightScope();
    ~RaidFlightScope();
    RaidFlightScope(const RaidFlightScope&) = delete;
    RaidFlightScope& operator=(const RaidFlightScope&) = delete;
};
// After a flight's raid was set.
void NoteFlightRaid(int32_t flight);
// The smallest flight slot above after that may be in the raid (every slot outside a scope or for
// raid 0); kFlightSlots when there is none. Asked again after each flight, a walk also meets
// flights given the raid on the way.
int32_t NextRaidFlightSlot(int32_t raid, int32_t after);
// The ascending slots that may be in the raid, for a SlotWalk; null (every slot) outside a scope
// or for raid 0.
const std::vector<uint16_t>* RaidFlightSlots(int32_t raid);
void ReportRaidDetection(int32_t raid, int32_t flight);
void EstimatePlot(int32_t flight);
