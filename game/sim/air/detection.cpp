/*
 * Searches for attacker flights from radar sites and observing places, and turns finds into
 * numbered raid plots with estimated figures. GroundSearchUnit screens a flight and GroundSearch
 * walks the nearby places in x order. A radar find, or a sighting of a flight that is at its
 * raid's lead, goes to ReportRaidDetection, which sums the plot on the lead flight and calls
 * EstimatePlot when that sum changes. gLastDetector carries the finder to the message, so it has
 * to be set before the report. Raid members come from lists while a RaidFlightScope is open,
 * otherwise from a scan of the flight table.
 */
#include "game/sim/air/detection.h"

#include <algorithm>
#include <vector>

#include "game/sim/air/attrition.h"

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/owner_lists.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

// Set by a successful try just before it reports. GroundSearch puts it back to -1 before
// refreshing a known plot, which keeps ReportRaidDetection from announcing that plot with a stale
// finder.
int16_t gLastDetector = -1;

namespace {

constexpr int32_t kRadarSite = LOC_RADAR;

ScopedOwnerLists<uint16_t, kRaidSlots> gRaidFlightLists;

// The flight slots that may be in the raid (from 1), ascending.
const std::vector<uint16_t>& RaidFlights(int32_t raid) {
    // The loop below takes four slots a step, so with any other slot count its last step would
    // read past the end of the flight table.
    static_assert(kFlightSlots % 4 == 0);
    return gRaidFlightLists.List(raid, [](auto add) {
        auto consider = [&](int32_t i) {
            if (gFlight[i].raid >= 1) add(gFlight[i].raid, static_cast<uint16_t>(i));
        };
        // Four slots a step, in order: the scan runs about once a minute over every slot.
        for (int32_t i = 0; i < kFlightSlots; i += 4) {
            consider(i);
            consider(i + 1);
            consider(i + 2);
            consider(i + 3);
        }
    });
}

// Calls fn(i) for each flight index below end that may be in the raid with its lead, ascending; fn
// checks the flight's raid and lead flag. Nothing in the scope puts a flight already in a raid with
// its lead, and a flight given a raid is noted: the raid's list holds all of them.
template <typename Fn> void ForEachRaidLeadSlot(int32_t raid, uint32_t end, Fn fn) {
    // Without a list for this raid each slot below end is visited, so fn meets flights of other
    // raids too and has to filter them itself.
    if (!gRaidFlightLists.InScope() || raid < 1 || raid >= kRaidSlots) {
        for (uint32_t u = 0; u < end; ++u)
            fn(static_cast<int32_t>(u));
        return;
    }
    for (const uint16_t i : RaidFlights(raid)) {
        if (i >= end) return;
        fn(static_cast<int32_t>(i));
    }
}

// A point outside the known zones counts as zone 0, which keeps the result a valid index into the
// zone cloud tables.
int32_t ZoneAt(int32_t x, int32_t y) {
    const int32_t z = GetWeatherZone(x, y);
    return z >= 0 && z < kWeatherZones ? z : 0;
}

const char* TypeName(int32_t type) {
    return IsPlaneTypeIndex(type) ? gPlaneType[type].name : "";
}

// Undoes the coding of gLastDetector: 6012 names plane type 12, while a value below 6000 is looked
// up as a location.
const char* DetectorName() {
    if (gLastDetector >= kAircraftDetector) return TypeName(gLastDetector - kAircraftDetector);
    return IsLocationIndex(gLastDetector) ? gLocation[gLastDetector].name : "";
}

// Rounds a strength estimate to the steps a plotter would report.
int32_t RoundStrength(int32_t s) {
    // Integer division rounds down, in coarser steps as the number grows: 137 gives 100, 80 gives
    // 75, 37 gives 30, 17 gives 15, and 7 stays 7.
    if (s > 99) return s / 50 * 50;
    if (s >= 50) return s / 25 * 25;
    if (s >= 20) return s / 10 * 10;
    if (s >= 10) return s / 5 * 5;
    return s;
}

// True when the flight shares the lead's cell and its exact altitude. The index test comes first
// because the lead is used to index both tables.
bool AtLead(int32_t flight, int32_t lead) {
    return IsFlightIndex(lead) && gFlightPos[flight].x == gFlightPos[lead].x &&
           gFlightPos[flight].y == gFlightPos[lead].y && gFlight[flight].altitude == gFlight[lead].altitude;
}

int32_t LocationBound() {
    return gLocationByXCount <= static_cast<uint32_t>(kLocationSlots)
               ? static_cast<int32_t>(gLocationByXCount)
               : kLocationSlots;
}

// A radar site's try at the flight; true when it detects it.
bool RadarTry(int32_t flight, int32_t site, int32_t d) {
    Flight& f = gFlight[flight];
    Location& l = gLocation[site];
    // Damage below 25 never silences the set and damage of 50 or more does so without fail;
    // between them it is a matter of luck. Communications damage is tested the same way with its
    // own draw.
    if (l.damage >= 25 + Random(25)) return false;
    if (l.commDamage >= 25 + Random(25)) return false;
    if (d < 2 || f.detection != 0) return false;
    const int32_t set = l.deviceSlot[0];
    if (!IsDeviceIndex(set)) return false;
    const Device& dev = gDevice[set];
    // The lowest altitude the set can see rises with distance, by one foot for each cell.
    const int32_t lowest = dev.penetration + d;
    int32_t strength = dev.effectiveness;
    if (l.radarJam > 99)
        strength = 0;
    else if (l.radarJam >= 1)
        strength = strength * (100 - l.radarJam) / 100;
    // The transmission is noted before the range and altitude tests, so it raises idLevel to 1
    // even when this site then fails to detect the flight. The idLevel test limits this to once
    // per flight while the level stays above 0.
    if (f.radarDevice == kEmittingRadarDevice && f.idLevel == 0) {
        gDeviceUseCount[set] += 1;
        f.idLevel = 1;
        if (gControlMode != 1 && gControlMode != 2)
            ShowMapMessage(flight, 3, "%.20s transmits data on %.20s", TypeName(f.planeType), dev.name);
    }
    // Detection distance grows with formation size and unjammed strength: effectiveness 80 under
    // jamming of 25 gives strength 60, so 12 planes can be found up to 12 + 2 * 60 = 132 cells
    // away, if the device's own range allows it.
    if (d > f.planeCount + 2 * strength || l.radarJam >= 100 || f.altitude < lowest || d > dev.range)
        return false;
    gLastDetector = static_cast<int16_t>(site);
    f.detection = 1;
    // The lead of an active raid is left to ReportRaidDetection, which shows it when it counts the
    // raid's detected flights.
    if (!IsActiveRaid(f.raid) || gRaid[f.raid].leadFlight != flight) gFlightPos[flight].hidden = 0;
    ReportRaidDetection(f.raid, flight);
    return true;
}

// A defender place watching the sky.
// The flight's cloud, worked out on the first observer's last test that reads it.
struct LazyCloud {
    int32_t flight;
    bool pointLook;
    CellCover cell;
    bool known = false;
    int32_t value = 0;
    int32_t Get() {
        if (!known) {
            value = LookCloud(flight, pointLook, cell);
            known = true;
        }
        return value;
    }
};

// The tests run from cheap to costly, and the cloud is read last. Height counts as distance: a
// flight at 20,000 feet and 5 cells away has reach 7, which a place of size 100 just covers with
// sight 6 + 1. Twenty or more planes always pass the formation size draw, and daylight of 100
// always passes the light draw.
void ObserverTry(int32_t flight, int32_t site, int32_t d, LazyCloud& cloud) {
    Flight& f = gFlight[flight];
    const Location& l = gLocation[site];
    const bool night = gDaylight < 50;
    if (night && RandomFrom1(static_cast<uint32_t>(l.aaGuns + gDaylight + 1)) <= RandomFrom1(100)) return;
    int32_t reach = d + f.altitude / 10000;
    int32_t sight = l.size / 100 + 6;
    const FlightPos& pos = gFlightPos[flight];
    if (gGameSelect == 0 && gDaylight > 99 && pos.x < 345 && pos.y < 640 && f.altitude < gZoneCloudBase[0])
        sight += 12;
    if (night && Random(500) > l.aaGuns + gDaylight) reach *= 3;
    if (Random(20) >= f.planeCount || sight < reach) return;
    if (RandomFrom1(99) >= static_cast<int32_t>(gDaylight)) return;
    if (RandomFrom1(99) <= cloud.Get()) return;
    gLastDetector = static_cast<int16_t>(site);
    gFlightPos[flight].hidden = 0;
    f.detection = 2;
    f.idLevel = 2;
    if (!IsActiveRaid(f.raid)) return;
    const int32_t lead = gRaid[f.raid].leadFlight;
    // A flight away from its lead keeps its own sighting but neither raises the lead's detection
    // nor starts a report here.
    if (!AtLead(flight, lead)) return;
    if (gFlight[lead].detection < 2) gFlight[lead].detection = 2;
    ReportRaidDetection(f.raid, flight);
}

} // namespace

RaidFlightScope::RaidFlightScope() {
    gRaidFlightLists.Open();
}

RaidFlightScope::~RaidFlightScope() {
    gRaidFlightLists.Close();
}

void NoteFlightRaid(int32_t flight) {
    // The raid is read from the flight itself, so a call made before the field is set would note
    // the old raid or none at all.
    if (!IsFlightIndex(flight) || gFlight[flight].raid < 1) return;
    // Whether or not it is with the lead yet: the copies set that flag around the note.
    gRaidFlightLists.Note(gFlight[flight].raid, static_cast<uint16_t>(flight));
}

const std::vector<uint16_t>* RaidFlightSlots(int32_t raid) {
    if (!gRaidFlightLists.InScope() || raid < 1 || raid >= kRaidSlots) return nullptr;
    return &RaidFlights(raid);
}

int32_t NextRaidFlightSlot(int32_t raid, int32_t after) {
    // Anything below -1 is treated as -1, so the walk starts at slot 0.
    return SlotWalk(RaidFlightSlots(raid)).Next(after < -1 ? -1 : after);
}

bool IsActiveRaid(int32_t raid) {
    return raid >= 1 && raid < kRaidSlots && gRaid[raid].leadGroup >= 1 &&
           IsFlightIndex(gRaid[raid].leadFlight);
}

// Works in three bands. With a base of 8,000 and a zone cover of 40 the layer reaches up to
// 12,000: a cover of 30 gives 0 at 7,000 feet, 120 at 10,000 and 30 from 12,000 up.
int32_t LayerCloud(int32_t cover, int32_t x, int32_t y, int32_t altitude) {
    const int32_t z = ZoneAt(x, y);
    if (altitude < gZoneCloudBase[z]) return 0;
    if (altitude < gZoneCloudBase[z] + gZoneCloudCover[z] * 100) return cover * 4;
    return cover;
}

int32_t CellCover::Get() {
    if (!known) {
        cover = GetCloudCover(x, y);
        known = true;
    }
    return cover;
}

int32_t LayerCloud(CellCover& cell, int32_t altitude) {
    if (altitude < gZoneCloudBase[ZoneAt(cell.x, cell.y)]) return 0;
    return LayerCloud(cell.Get(), cell.x, cell.y, altitude);
}

bool DrawPointCoverLook() {
    return gDaylight > 50 || Random(100) < 25;
}

int32_t LookCloud(int32_t flight, bool pointLook, CellCover& cell) {
    const FlightPos& pos = gFlightPos[flight];
    const int32_t altitude = gFlight[flight].altitude;
    const int32_t z = ZoneAt(pos.x, pos.y);
    if (altitude < gZoneCloudBase[z]) return 0;
    if (!pointLook) return LayerCloud(gZoneCloudCover[z], pos.x, pos.y, altitude);
    // A cell left over from another point is replaced, so the caller can keep one CellCover across
    // moves and pay for a new lookup only when the flight has changed cell.
    if (cell.x != pos.x || cell.y != pos.y) cell = CellCover{pos.x, pos.y};
    return LayerCloud(cell.Get(), pos.x, pos.y, altitude);
}

int32_t FlightCloudValue(int32_t flight, int32_t pointCover) {
    const FlightPos& pos = gFlightPos[flight];
    // A cover given by the caller is marked as known, so no lookup follows; the default -1 leaves
    // it unknown and Get overwrites it.
    CellCover cell{pos.x, pos.y, pointCover >= 0, pointCover};
    return LookCloud(flight, DrawPointCoverLook(), cell);
}

namespace {

// The ground's search for an attacker flight not yet identified, kept apart from GroundSearchUnit's
// first test that most flights fail.
[[gnu::noinline]] void GroundSearch(int32_t flight) {
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    // The bound is 100 for idLevel 0 and 300 for idLevel 1, so a flight already partly identified
    // is searched less often. More planes or a larger gTimeStep raise the other side of the
    // comparison.
    const int32_t want = Random(static_cast<uint32_t>(f.idLevel * 200 + 100));
    const int32_t chance = Random(static_cast<uint32_t>(f.planeCount + gTimeStep));
    if (want > chance + 10) return;
    // A flight held by radar alone must also pass a light test, so the search for it thins out as
    // daylight falls.
    if (f.detection == 1) {
        const int32_t a = RandomFrom1(400);
        const int32_t b = RandomFrom1(static_cast<uint32_t>(gDaylight * TickStepFactor()));
        if (a > b) return;
    }
    if (f.detection > 0) {
        // Refreshes the plot of a known flight without a message. A hidden flight flying with
        // another lead then stops here, as the lead's plot stands for it.
        gLastDetector = -1;
        ReportRaidDetection(f.raid, flight);
        if (gFlightPos[flight].hidden != 0 && f.withLead == 1 &&
            !(IsActiveRaid(f.raid) && gRaid[f.raid].leadFlight == flight))
            return;
    }
    // The choice between point and zone cover is drawn once, before the walk, so the observers
    // share one answer and the draw does not depend on whether one of them gets as far as the
    // cloud test.
    LazyCloud cloud{flight, DrawPointCoverLook(), CellCover{pos.x, pos.y}};
    // RadarTry takes only flights with detection 0, so a flight already detected needs just the
    // short radius for observers.
    const int32_t radius = f.detection == 0 ? 300 : 30;
    const int32_t n = LocationBound();
    // The tries write neither the flight's place nor the places' fields the walk reads: the point
    // and the band's end are held in registers, and the band in y is one unsigned compare.
    const int32_t px = pos.x, py = pos.y, xEnd = px + radius;
    const uint64_t span = 2 * static_cast<uint64_t>(radius) - 1;
    // With py 100 and radius 30, yLow is 71 and span 59, which accepts y from 71 to 129. A y below
    // yLow wraps to a huge unsigned value and fails the same compare.
    const int64_t yLow = int64_t{py} - radius + 1;
    for (int32_t k = FindLocationByX(px - radius); k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        const Location& l = gLocation[i];
        // The places are in x order, so none after this one can be inside the band.
        if (l.x >= xEnd) break;
        if (l.side != 1) continue;
        if (static_cast<uint64_t>(l.y - yLow) >= span) continue;
        const int32_t d = MapDistance(px, py, l.x, l.y);
        const int32_t site = static_cast<int32_t>(i);
        // A radar site that fails still gets a try as an observer. After a radar success the walk
        // goes on, because an observer further along can raise detection to 2.
        if (l.type == kRadarSite && RadarTry(flight, site, d)) continue;
        ObserverTry(flight, site, d, cloud);
    }
}

} // namespace

void GroundSearchUnit(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    // Observers set idLevel to 2, so a sighted flight drops out of the search here.
    if (gFlightPos[flight].side != 0 || f.planeType < 1 || f.idLevel >= 2 || f.homeAirspace != 0) return;
    GroundSearch(flight);
}

void ReportRaidDetection(int32_t raid, int32_t flight) {
    if (!IsFlightIndex(flight) || gFlightPos[flight].side != 0) return;
    Flight& f = gFlight[flight];
    bool newPlot = false;
    uint16_t number = 0;
    if (IsActiveRaid(raid)) {
        const int32_t lead = gRaid[raid].leadFlight;
        Flight& l = gFlight[lead];
        const int16_t before = l.plotStrength;
        // The sum is rebuilt from nothing at each report, so planes lost or flights that left the
        // lead disappear from the plot.
        l.plotStrength = 0;
        const uint32_t count =
            gFlightCount < static_cast<uint32_t>(kFlightSlots) ? gFlightCount : kFlightSlots;
        ForEachRaidLeadSlot(raid, count, [&](int32_t i) {
            Flight& o = gFlight[i];
            if (o.raid != raid || o.withLead != 1 || (o.detection == 0 && l.detection == 0)) return;
            l.plotStrength = static_cast<int16_t>(l.plotStrength + o.planeCount);
            gFlightPos[lead].hidden = 0;
            // The number is stored on the lead but handed out when the walk reaches the reported
            // flight. If that flight is not with the lead, it gets its own number further down.
            if (l.plotNumber == 0 && i == flight) {
                gDetectedRaidNo = static_cast<uint16_t>(gDetectedRaidNo + 1);
                l.plotNumber = number = gDetectedRaidNo;
                newPlot = true;
            }
            // The others are hidden behind the lead's plot, and the higher detection of the pair
            // is given to both.
            if (i != lead) {
                gFlightPos[i].hidden = 1;
                const uint8_t level = o.detection > l.detection ? o.detection : l.detection;
                o.detection = l.detection = level;
            }
        });
        // An unchanged sum keeps the old estimate; drawing anew at each report would make the
        // plotted figures jump about. The members copy altitude and speed, while the strength
        // estimate stays with the lead.
        if (l.plotStrength != before) {
            EstimatePlot(lead);
            ForEachRaidLeadSlot(raid, count, [&](int32_t i) {
                Flight& o = gFlight[i];
                if (o.raid != raid || o.withLead != 1 || i == lead) return;
                o.estAltitude = l.estAltitude;
                o.estSpeed = l.estSpeed;
            });
        }
    }
    if (!newPlot && f.withLead != 1 && f.plotNumber == 0) {
        gDetectedRaidNo = static_cast<uint16_t>(gDetectedRaidNo + 1);
        f.plotNumber = number = gDetectedRaidNo;
        gFlightPos[flight].hidden = 0;
        f.plotStrength = f.planeCount;
        EstimatePlot(flight);
        newPlot = true;
    }
    if (f.idLevel > 2) {
        if (f.withLead != 1) gFlightPos[flight].hidden = 0;
        return;
    }
    // Only a fresh plot with a known finder is announced, and flights on their way home get a
    // number without a message.
    if (!newPlot || f.missionType == MISSION_RETURNING || gLastDetector == -1 || gControlMode == 1) return;
    HighlightRaid(raid);
    PlaySoundEffect(65 + Random(6));
    PauseForSound(66);
    // Shows the announced flight even if the loop above has just hidden it behind its lead.
    gFlightPos[flight].hidden = 0;
    if (f.detection >= 2)
        ShowMessage(1, "Raid %d sighted by %.20s", number, DetectorName());
    else if (gLastDetector >= kAircraftDetector)
        ShowMessage(1, "Raid %d detected by %.20s RADAR%369@", number, DetectorName());
    else
        ShowMessage(1, "Raid %d detected by %.20s RADAR%368@", number, DetectorName());
}

// Radar gives a wider spread than sighting. For 20 planes radar draws 11 to 43 and an observer 16
// to 31, before RoundStrength. A speed of 200 is reported as 140 to 240 by radar and 160 to 220 by
// eye, in steps of 20.
void EstimatePlot(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const int32_t p = f.plotStrength;
    const int32_t v = f.speed;
    const int32_t h = f.altitude;
    const bool radar = f.detection == 1;
    int32_t strength;
    if (radar) {
        const int32_t b = p / 2 + 1;
        strength = b + Random(static_cast<uint32_t>(3 * b));
    } else {
        const int32_t b = 1 + static_cast<int32_t>(0.75 * p);
        strength = b + Random(static_cast<uint32_t>(b));
    }
    strength = RoundStrength(strength);
    // Added after rounding, so a small radar estimate of a bombing force, such as 15, becomes 40.
    if (radar && gGameSelect == 1 && f.straggler == 0 && strength < 25 &&
        (f.missionType == MISSION_BOMBING || f.missionType == MISSION_PATHFINDER ||
         (f.missionType == MISSION_NIGHT_INTRUDER && h > 9999)))
        strength += 25;
    int32_t speed;
    if (radar)
        speed = static_cast<int32_t>(0.75 * v + Random(static_cast<uint32_t>(v / 2 + 1)));
    else
        speed = static_cast<int32_t>(0.88 * v + Random(static_cast<uint32_t>(v / 4 + 1)));
    speed = speed / 20 * 20;
    int32_t a;
    if (radar) {
        a = static_cast<int32_t>(0.75 * h + Random(static_cast<uint32_t>(h / 2 + 1)));
        if (gGameSelect == 1) a = a / 2 + Random(static_cast<uint32_t>(a / 2));
    } else {
        a = static_cast<int32_t>(0.9 * h + Random(static_cast<uint32_t>(h / 5 + 1)));
    }
    f.estStrength = static_cast<int16_t>(strength);
    f.estSpeed = static_cast<int16_t>(speed);
    // Goes up to the next full thousand, even from an exact one: 17,400 becomes 18,000 and 18,000
    // becomes 19,000.
    f.estAltitude = static_cast<uint16_t>((a / 1000 + 1) * 1000);
}
