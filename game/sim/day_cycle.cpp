#include "game/sim/day_cycle.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/weather.h"

namespace {

// The last minute of the action day; a jump never passes it.
constexpr int32_t kActionDayEnd = 2160;
constexpr int32_t kNightFromClock = 1080;

bool IsPlacedOnMap(int32_t i) {
    return gLocationPos[i].x > 0 && gLocationPos[i].y > 0;
}

// Balloons and flak guns of the place's own device slots.
void CountOwnDefences(Location& l) {
    l.balloons = 0;
    l.aaGuns = 0;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = l.deviceSlot[s];
        if (d >= kDeviceSlots) continue;
        if (gDevice[d].kind == DEV_BALLOON) l.balloons = static_cast<uint8_t>(l.balloons + l.deviceCount[s]);
        if (gDevice[d].kind == DEV_FLAK) l.aaGuns = static_cast<uint8_t>(l.aaGuns + l.deviceCount[s]);
    }
}

int32_t FlakGuns(const Location& l) {
    int32_t n = 0;
    for (int32_t s = 0; s < 10; ++s)
        if (l.deviceSlot[s] < kDeviceSlots && gDevice[l.deviceSlot[s]].kind == DEV_FLAK)
            n += l.deviceCount[s];
    return n;
}

bool IsActiveDefenderSite(int32_t i) {
    const Location& l = gLocation[i];
    return l.side == 1 && l.type == LOC_AA_SITE && IsPlacedOnMap(i) && l.delay < 1;
}

bool IsOilStore(int32_t type) {
    return type == LOC_PORT || type == LOC_OIL_STORAGE || type == LOC_OIL_REFINERY ||
           type == LOC_SYNTHETIC_FUEL;
}

// Scales every stock of the kind by scale / 100.
void ScaleStocks(bool fuel, int64_t scale) {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (!IsOilStore(l.type)) continue;
        int32_t& stock = fuel ? l.fuel : l.oil;
        stock = static_cast<int32_t>(int64_t(stock) * scale / 100);
    }
}

// The places marker damage reaches: small industry takes its own markers'
// damage, a large place sums its own and its children's markers.
struct MarkerDamagePlaces {
    enum : uint8_t { kUntouched, kIndustry, kLarge };
    uint32_t stamp = 0;
    std::vector<int32_t> touched; // ascending
    uint8_t kind[kLocationSlots] = {};
    // A large place's children, ascending: childList[childStart[i]..childStart[i + 1]).
    int32_t childStart[kLocationSlots + 1] = {};
    int32_t childList[kLocationSlots] = {};
    // Each place whose markers are read has a slot of its own; -1 for the others.
    int32_t ownerSlot[kLocationSlots] = {};
    int32_t owners = 0;
    // The large place that also reads the place's markers; -1 for none.
    int32_t largeParentOf[kLocationSlots] = {};

    void Refresh() {
        if (stamp == LocationLayoutStamp()) return;
        stamp = LocationLayoutStamp();
        static int16_t parent[kLocationSlots];
        touched.clear();
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            const Location& l = gLocation[i];
            parent[i] = l.parent;
            kind[i] = kUntouched;
            if (l.type == -1 || l.side != 1) continue;
            if (l.size < 101 && IsIndustrialType(l.type))
                kind[i] = kIndustry;
            else if (l.size > 199 && l.type != LOC_TROOPS)
                kind[i] = kLarge;
            else
                continue;
            touched.push_back(i);
        }
        // Only a large place counts its children's markers, and never itself as its own child.
        auto largeParent = [&](int32_t i) {
            const int32_t p = parent[i];
            return IsLocationIndex(p) && p != i && kind[p] == kLarge ? p : -1;
        };
        std::fill(std::begin(childStart), std::end(childStart), 0);
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            largeParentOf[i] = largeParent(i);
            if (const int32_t p = largeParentOf[i]; p >= 0) ++childStart[p + 1];
        }
        for (int32_t i = 0; i < kLocationSlots; ++i)
            childStart[i + 1] += childStart[i];
        static int32_t fill[kLocationSlots];
        std::copy_n(childStart, kLocationSlots, fill);
        for (int32_t i = 0; i < kLocationSlots; ++i)
            if (const int32_t p = largeParentOf[i]; p >= 0) childList[fill[p]++] = i;

        std::fill(std::begin(ownerSlot), std::end(ownerSlot), -1);
        owners = 0;
        auto own = [&](int32_t i) {
            if (ownerSlot[i] < 0) ownerSlot[i] = owners++;
        };
        for (const int32_t i : touched) {
            own(i);
            if (kind[i] != kLarge) continue;
            for (int32_t k = childStart[i]; k < childStart[i + 1]; ++k)
                own(childList[k]);
        }
    }
};

} // namespace

namespace {

bool Flying(int32_t f) {
    return gFlight[f].planeType > 0 && gFlight[f].planeCount > 0;
}

// In the action minute the live slots hold every flight with a type.
bool AnyFlightFlying() {
    if (const std::vector<uint16_t>* live = LiveFlightSlots())
        return std::any_of(live->begin(), live->end(), [](uint16_t f) { return f >= 1 && Flying(f); });
    for (int32_t f = 1; f < kFlightSlots; ++f)
        if (Flying(f)) return true;
    return false;
}

} // namespace

void SkipIdleTime() {
    if (AnyFlightFlying()) return;
    int32_t skip = 9999;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup <= 0 || raid.complete) continue;
        if (raid.startMinute <= gClock + gTimeStep + 120) return;
        if (raid.startMinute - gClock - 105 < skip) skip = raid.startMinute - gClock - 105;
    }
    // A raid that keeps a stale start minute must not carry the clock past the
    // end of the action day or drift the clouds for more than a day.
    if (skip > kActionDayEnd - gClock) skip = kActionDayEnd - gClock;
    if (skip < 15) return;
    const int32_t drift = skip > 1440 ? 1440 : skip;
    TakeOffAndLand(skip);
    RecoverLocations(skip);
    UpdateMapCells(skip);
    AlertFatigue(skip);
    DriftClouds(drift);
    gClock = static_cast<int16_t>(gClock + skip);
    int32_t minute = gMinute + skip;
    int32_t hour = gHour;
    while (minute > 59) {
        minute -= 60;
        hour = hour + 1 > 23 ? 0 : hour + 1;
    }
    gMinute = static_cast<int16_t>(minute);
    gHour = static_cast<int16_t>(hour);
}

void SplitAlertMinutes(int32_t clock, int32_t minutes, int32_t* day, int32_t* night) {
    *day = 0;
    if (clock < kNightFromClock)
        *day = clock + minutes <= kNightFromClock ? minutes : kNightFromClock - clock;
    *night = minutes - *day;
}

void AlertFatigue(int32_t minutes) {
    int32_t day = 0;
    int32_t night = 0;
    SplitAlertMinutes(gClock, minutes, &day, &night);
    if (day > 0) ChargeAlertFatigue(day, 0);
    if (night > 0) ChargeAlertFatigue(night, 1);
}

void ClearRaidsAndFlights() {
    // The flights go first: a cancel would send a raid's flights home only for them to be cleared.
    std::memset(gFlightPos, 0, sizeof gFlightPos);
    std::memset(gFlight, 0, sizeof gFlight);
    // Cancelling books no group: one gathering serves every raid.
    RaidBookings booked;
    booked.Gather();
    for (int32_t r = 0; r < kRaidSlots; ++r) {
        CancelRaid(r, booked);
        std::memset(&gRaid[r], 0, sizeof gRaid[r]);
    }
}

namespace {

// A plane still in the air when the day's flights are cleared (the action day ran out before it was
// home) comes down at its base and is serviced as a landed one: left flying in no flight, it would tire
// and crash on the minutes of the days after.
void GroundPlaneOfClearedFlight(int32_t plane) {
    Plane& p = gPlane[plane];
    ServiceLandedPlane(plane);
    if (p.status < PLANE_TAKING_OFF) return;
    // A unit without a base has nowhere to service it: it waits on the ground as it is.
    p.status = p.pilot >= 1 ? PLANE_READY : PLANE_RESERVE;
    p.timer = 0;
}

} // namespace

void ClearPlaneFlightLinks() {
    for (int32_t f = 0; f < kFlightSlots; ++f) {
        gFlight[f].group = 0;
        gFlight[f].planeCount = 0;
    }
    if (!gPlane) return;
    for (int32_t p = 0; p < kPlaneSlots; ++p) {
        gPlane[p].flight = 0;
        const uint8_t status = gPlane[p].status;
        if (status >= PLANE_TAKING_OFF && status <= PLANE_LANDING) GroundPlaneOfClearedFlight(p);
    }
}

void ClearDailyPilotCounts() {
    std::memset(gPilotsDrawnToday, 0, sizeof gPilotsDrawnToday);
}

void RecountPlaceDefences() {
    static int32_t sites[kLocationSlots];
    int32_t siteCount = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i)
        if (IsActiveDefenderSite(i)) {
            gLocation[i].aaSiteHost = 0;
            sites[siteCount++] = i;
        }

    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.side != 1 || l.type == LOC_AA_SITE || !IsPlacedOnMap(i) || l.delay >= 1) continue;
        l.aaSiteCount = 0;
        CountOwnDefences(l);
        for (int32_t k = 0; k < siteCount; ++k) {
            const int32_t j = sites[k];
            if (gLocationPos[j].x != gLocationPos[i].x || gLocationPos[j].y != gLocationPos[i].y) continue;
            l.aaSiteCount = static_cast<uint8_t>(l.aaSiteCount + 1);
            l.aaGuns = static_cast<uint8_t>(l.aaGuns + FlakGuns(gLocation[j]));
            gLocation[j].aaSiteHost = static_cast<int16_t>(i);
        }
        if (l.type == LOC_AREA && l.capacity < 2) gLocationPos[i].iconType = l.aaSiteCount > 0 ? 3 : 0;
    }

    for (int32_t k = 0; k < siteCount; ++k)
        CountOwnDefences(gLocation[sites[k]]);

    // The units at each place, counted in one pass over the units.
    static int32_t based[kLocationSlots];
    std::fill_n(based, kLocationSlots, 0);
    for (const Group& g : gGroup)
        if (IsLocationIndex(g.base) && g.planeType > 0 && g.arrivalDelay < 1) ++based[g.base];
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD)
            l.groupCount = static_cast<int16_t>(based[i]);
    }
}

void UpdateGroupNavAids() {
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (gGroup[g].name[0]) gGroup[g].navDevice = 0;
    if (!gPlane) return;
    // One pass over the planes in index order visits each group's planes in
    // the same order as a pass per group.
    for (uint32_t p = 1; p < gPlaneCount && p < uint32_t(kPlaneSlots); ++p) {
        const Plane& plane = gPlane[p];
        if (plane.status < 5 || !IsGroupIndex(plane.group)) continue;
        Group& group = gGroup[plane.group];
        if (!group.name[0]) continue;
        for (int32_t s = 0; s < 10; ++s) {
            const int32_t d = plane.devices[s];
            if (d <= 0 || d >= kDeviceSlots || plane.deviceCounts[s] == 0) continue;
            const bool navAid = d == 55 || d == 56 || d == 60 || d == 90 || d == 91 || d == 92;
            if (navAid) {
                if (gDevice[d].effectiveness > gDevice[group.navDevice].effectiveness)
                    group.navDevice = static_cast<uint8_t>(d);
            } else if (d == 194 || gDevice[d].kind == DEV_AIRCRAFT_RADAR) {
                group.radarDevice = static_cast<uint8_t>(d);
            }
        }
    }
}

void CounterNavigationAids() {
    if (gYear >= 43) return;
    for (int32_t d = 0; d < kDeviceSlots; ++d) {
        Device& dev = gDevice[d];
        if (dev.kind != DEV_NAVIGATION || gDeviceUseCount[d] <= 0 || dev.effectiveness <= 9) continue;
        const int32_t seen = Random(100);
        if (seen >= gDeviceUseCount[d]) continue;
        const int32_t countered = Random(100);
        if (countered >= dev.effectiveness) continue;
        dev.effectiveness = static_cast<int16_t>(dev.effectiveness / 2);
        gDeviceUseCount[d] = 0;
    }
}

void ApplyMarkerDamage() {
    // The places that take damage here, their children and whose markers
    // they read depend on the places' kinds, sides, sizes and parents only,
    // so they are worked out again only after one of those changed.
    static MarkerDamagePlaces places;
    places.Refresh();

    // Each owner's markers in ascending index order, so a place visits
    // exactly what a scan of the whole table would.
    static int32_t head[kLocationSlots];
    static int32_t tail[kLocationSlots];
    static int32_t next[kMarkerSlots];
    // The places that read a marker in this pass (reachedIn equal to the pass); a place that reads
    // none takes nothing from the markers and draws nothing.
    static uint32_t reachedIn[kLocationSlots];
    static uint32_t pass = 0;
    if (++pass == 0) {
        std::fill(std::begin(reachedIn), std::end(reachedIn), 0u);
        pass = 1;
    }
    std::fill_n(head, places.owners, -1);
    std::fill_n(tail, places.owners, -1);
    const uint32_t markers = gMarkerCount < uint32_t(kMarkerSlots) ? gMarkerCount : uint32_t(kMarkerSlots);
    for (uint32_t m = 0; m < markers; ++m) {
        const int32_t o = gMarker[m].location;
        if (!IsLocationIndex(o)) continue;
        const int32_t slot = places.ownerSlot[o];
        if (slot < 0) continue;
        next[m] = -1;
        if (tail[slot] < 0) {
            head[slot] = int32_t(m);
            reachedIn[o] = pass;
            if (const int32_t p = places.largeParentOf[o]; p >= 0) reachedIn[p] = pass;
        } else {
            next[tail[slot]] = int32_t(m);
        }
        tail[slot] = int32_t(m);
    }
    auto forMarkersOf = [&](int32_t owner, auto visit) {
        for (int32_t m = head[places.ownerSlot[owner]]; m >= 0; m = next[m])
            visit(m);
    };

    for (const int32_t i : places.touched) {
        Location& l = gLocation[i];
        const bool reached = reachedIn[i] == pass;
        if (places.kind[i] == MarkerDamagePlaces::kIndustry) {
            if (!reached) continue;
            const int32_t n = l.type == LOC_AREA ? l.capacity * 10 : l.size;
            forMarkersOf(i, [&](int32_t m) {
                Marker& mk = gMarker[m];
                if (mk.x == l.x && mk.y == l.y && l.capacity > 1 && l.damage < mk.destruction) {
                    for (int32_t d = 0; d < mk.destruction; ++d)
                        if (Random(500) < n && l.damage < mk.destruction)
                            l.damage = static_cast<int16_t>(l.damage + 1);
                }
                mk.destruction = 0;
                mk.damage = 0;
            });
            continue;
        }

        const int32_t r = l.size / 100;
        const int32_t area = static_cast<int32_t>(r * r * 3.14);
        int64_t total = 0;
        int64_t fires = 0;
        int32_t rail = 0;
        int32_t railMarker = -1;
        auto addMarkersOf = [&](int32_t owner) {
            const Location& o = gLocation[owner];
            forMarkersOf(owner, [&](int32_t m) {
                const Marker& mk = gMarker[m];
                total += mk.destruction + mk.damage / 2;
                fires += mk.fire;
                if (mk.x == o.x && mk.y == o.y && o.type == LOC_AREA && o.capacity > 1 && m > railMarker) {
                    rail = mk.destruction;
                    railMarker = m;
                }
            });
        };
        if (reached) {
            addMarkersOf(i);
            for (int32_t k = places.childStart[i]; k < places.childStart[i + 1]; ++k)
                addMarkersOf(places.childList[k]);
        }
        int64_t pct = total / area;
        pct = pct < 0 ? 0 : (pct > 100 ? 100 : pct);
        rail = rail > 200 ? 200 : rail;
        if (l.damage != pct) {
            if (l.type == LOC_AREA) {
                l.damage = static_cast<int16_t>(pct);
                l.reportedDamage = static_cast<int16_t>((l.reportedDamage + pct) / 2);
            } else if (pct > l.damage) {
                l.damage = static_cast<int16_t>(pct);
            }
        }
        if (rail / 2 > l.railDamage) l.railDamage = static_cast<int16_t>(rail / 2);
        if (l.reportedDamage < 0) l.reportedDamage = static_cast<int16_t>(pct);
        l.fires = static_cast<int16_t>(fires > 32767 ? 32767 : fires);
    }
}

int32_t ConsumeOilAndFuel() {
    int64_t oil = 0;
    int64_t fuel = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        if (!IsOilStore(gLocation[i].type)) continue;
        oil += gLocation[i].oil;
        fuel += gLocation[i].fuel;
    }
    const bool late = gYear >= 43;
    const int64_t oilDemand = late ? 600000 : 35000;
    int64_t oilShort = 0;
    if (oil >= oilDemand + 1000) {
        ScaleStocks(false, (oil - oilDemand) * 100 / oil);
    } else if (oil >= 1000) {
        oilShort = oilDemand - oil + 1000;
        ScaleStocks(false, 100000 / oil);
    } else {
        oilShort = oilDemand;
        ScaleStocks(false, 0);
    }

    const int64_t fuelDemand = late ? 300000 : oilDemand;
    int64_t result;
    int64_t scale;
    if (fuel >= fuelDemand + 1000) {
        result = 0;
        scale = (fuel - fuelDemand) * 100 / fuel;
    } else if (fuel >= 1000) {
        result = oilShort + fuelDemand - fuel + 1000;
        scale = 100000 / fuel;
    } else {
        result = oilShort + fuelDemand;
        scale = 2;
    }
    ScaleStocks(true, scale < 2 ? 2 : scale);
    return static_cast<int32_t>(result);
}
