#include "game/data/table_check.h"

#include <cstdio>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/weather.h"

namespace {

// Records are read-only here; the first rule that fails ends the check.
class Checker {
  public:
    explicit Checker(const TableView& v) : v_(v) {}

    TableFault Run() {
        CheckCampaign();
        for (int32_t i = 0; i < kLocationSlots && !fault_; i++)
            CheckLocation(i);
        for (int32_t i = 0; i < kGroupSlots && !fault_; i++)
            CheckGroup(i);
        for (int32_t i = 0; i < kPlaneSlots && !fault_; i++)
            CheckPlane(i);
        for (int32_t i = 0; i < kPilotSlots && !fault_; i++)
            CheckPilot(i);
        for (int32_t i = 0; i < kRaidSlots && !fault_; i++)
            CheckRaid(i);
        if (!fault_) inChain_.assign(size_t(kPlaneSlots), 0);
        for (int32_t i = 1; i < kFlightSlots && !fault_; i++)
            CheckFlight(i);
        return fault_;
    }

  private:
    // True while the rule holds; otherwise records the fault (the first one wins).
    bool Expect(bool holds, const char* table, int32_t record, const char* rule, int64_t value) {
        if (holds) return true;
        if (fault_) return false;
        fault_.table = table;
        fault_.record = record;
        fault_.rule = rule;
        fault_.value = value;
        return false;
    }

    static bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

    void CheckCampaign() {
        const CampaignBlock& c = *v_.campaign;
        const char* t = "campaign";
        Expect(v_.locationCount <= uint32_t(kLocationSlots), t, -1, "place count inside its table",
               v_.locationCount);
        Expect(v_.planeCount <= uint32_t(kPlaneSlots), t, -1, "plane count inside its table", v_.planeCount);
        Expect(v_.pilotCount <= uint32_t(kPilotSlots), t, -1, "pilot count inside its table", v_.pilotCount);
        Expect(v_.flightCount <= uint32_t(kFlightSlots), t, -1, "flight count inside its table",
               v_.flightCount);
        Expect(c.day >= 0, t, -1, "day not negative", c.day);
        Expect(InRange(c.dayOfMonth, 1, 31), t, -1, "day of the month 1-31", c.dayOfMonth);
        Expect(InRange(c.month, 1, 12), t, -1, "month 1-12", c.month);
        Expect(InRange(c.year, 0, 99), t, -1, "year 0-99", c.year);
        Expect(c.phase <= 4, t, -1, "phase 0-4", c.phase);
        Expect(c.attackerTargetType < kLocationTypeCount, t, -1, "target type inside its table",
               c.attackerTargetType);
        Expect(InRange(v_.cloudFieldWidth, 0, kCloudFieldLimit), t, -1, "cloud field width",
               v_.cloudFieldWidth);
        Expect(InRange(v_.cloudFieldHeight, 0, kCloudFieldLimit), t, -1, "cloud field height",
               v_.cloudFieldHeight);
        for (int32_t s = 0; s < 2; s++) {
            Expect(c.sorties[s] >= 0 && c.sortiesToday[s] >= 0, t, s, "sorties never negative", c.sorties[s]);
            Expect(c.pilotsKilled[s] >= 0 && c.pilotsMissing[s] >= 0 && c.pilotsWounded[s] >= 0, t, s,
                   "pilot losses never negative", c.pilotsKilled[s]);
            Expect(c.pilotsKilledToday[s] >= 0 && c.pilotsMissingToday[s] >= 0 &&
                       c.pilotsWoundedToday[s] >= 0,
                   t, s, "today's pilot losses never negative", c.pilotsKilledToday[s]);
        }
        for (int32_t k = 0; k < kPlaneTypeSlots; k++)
            Expect(c.typeLosses[k] >= 0 && c.typeLossesToday[k] >= 0, t, k, "losses of a type never negative",
                   c.typeLosses[k]);
        Expect(c.groundDestroyed >= 0 && c.groundDamaged >= 0 && c.flakDestroyed >= 0 && c.flakDamaged >= 0,
               t, -1, "ground and flak tallies never negative", c.groundDestroyed);
    }

    void CheckLocation(int32_t i) {
        const Location& l = v_.locations[i];
        const char* t = "place";
        Expect(InRange(l.type, -1, kLocationTypeCount - 1), t, i, "type inside its table", l.type);
        if (l.type < 0) return;
        Expect(InRange(l.parent, -1, kLocationSlots - 1), t, i, "parent inside its table", l.parent);
        Expect(InRange(l.aaSiteHost, -1, kLocationSlots - 1), t, i, "flak host inside its table",
               l.aaSiteHost);
        Expect(l.groupCount >= 0, t, i, "group count never negative", l.groupCount);
    }

    void CheckGroup(int32_t i) {
        const Group& g = v_.groups[i];
        const char* t = "group";
        Expect(InRange(g.base, -1, kLocationSlots - 1), t, i, "base inside its table", g.base);
        Expect(g.hq < kLocationSlots, t, i, "headquarters inside its table", g.hq);
        Expect(InRange(g.planeType, 0, kPlaneTypeSlots - 1), t, i, "plane type inside its table",
               g.planeType);
        Expect(InRange(g.detachment, -1, kGroupSlots - 1), t, i, "detachment inside its table", g.detachment);
        Expect(InRange(g.parent, -1, kGroupSlots - 1), t, i, "parent inside its table", g.parent);
        // An all-ones leader means none.
        Expect(g.leader < uint32_t(kPilotSlots) || g.leader == UINT32_MAX, t, i,
               "leader inside the pilot table", g.leader);
        for (int32_t k = 0; k < 2; k++)
            if (Expect(InRange(g.raid[k], -1, kRaidSlots - 1), t, i, "raid inside its table", g.raid[k]) &&
                g.raid[k] >= 1)
                Expect(v_.raids[g.raid[k]].leadGroup >= 1, t, i, "the group's raid is in use", g.raid[k]);
        Expect(g.kills >= 0 && g.groundKills >= 0, t, i, "kills never negative", g.kills);
        Expect(g.pilotsKia >= 0 && g.pilotsWia >= 0 && g.pilotsMia >= 0, t, i, "pilot losses never negative",
               g.pilotsKia);
        Expect(g.planesLost >= 0 && g.lostToFlak >= 0 && g.lostOnGround >= 0, t, i,
               "plane losses never negative", g.planesLost);
    }

    void CheckPlane(int32_t i) {
        const Plane& p = v_.planes[i];
        const char* t = "plane";
        if (!Expect(p.status <= PLANE_LANDING, t, i, "status 0-10", p.status) || p.status == PLANE_FREE)
            return;
        Expect(InRange(p.planeType, 0, kPlaneTypeSlots - 1), t, i, "type inside its table", p.planeType);
        Expect(IsGroupIndex(p.group), t, i, "group inside its table", p.group);
        // A link to a flight already gone is stale, not harmful: the flight's chain decides.
        // 0xFFFF is the none a destroyed plane keeps when its slot is taken again.
        Expect(p.flight < kFlightSlots || p.flight == 0xFFFF, t, i, "flight inside its table", p.flight);
        Expect(p.nextPlane < kPlaneSlots, t, i, "next plane inside its table", p.nextPlane);
        // The game mends a plane's one-way link to a pilot itself; it is the
        // pilot's link that must point back.
        Expect(InRange(p.pilot, -1, kPilotSlots - 1), t, i, "pilot inside its table", p.pilot);
    }

    void CheckPilot(int32_t i) {
        const Pilot& p = v_.pilots[i];
        const char* t = "pilot";
        if (!Expect(p.status <= PILOT_KILLED, t, i, "status 0-4", p.status) || p.status == PILOT_FREE) return;
        Expect(InRange(p.group, -1, kGroupSlots - 1), t, i, "group inside its table", p.group);
        Expect(p.nationality < kNationalityCount, t, i, "nationality inside its table", p.nationality);
        if (!Expect(InRange(p.plane, -1, kPlaneSlots - 1), t, i, "plane inside its table", p.plane) ||
            p.plane < 0)
            return;
        const Plane& plane = v_.planes[p.plane];
        Expect(plane.status != PLANE_FREE, t, i, "the pilot's plane is in use", p.plane);
        Expect(plane.pilot == i, t, i, "the pilot's plane points back at the pilot", plane.pilot);
    }

    void CheckRaid(int32_t i) {
        const Raid& r = v_.raids[i];
        const char* t = "raid";
        Expect(InRange(r.leadGroup, -1, kGroupSlots - 1), t, i, "lead group inside its table", r.leadGroup);
        Expect(InRange(r.leadFlight, -1, kFlightSlots - 1), t, i, "lead flight inside its table",
               r.leadFlight);
        Expect(InRange(r.primaryTarget, -1, kLocationSlots - 1), t, i, "target inside its table",
               r.primaryTarget);
        Expect(InRange(r.secondaryTarget, -1, kLocationSlots - 1), t, i, "second target inside its table",
               r.secondaryTarget);
        Expect(InRange(r.shuttleBase, -1, kLocationSlots - 1), t, i, "shuttle base inside its table",
               r.shuttleBase);
        if (r.leadGroup < 1) Expect(r.leadFlight < 1, t, i, "a free raid leads no flight", r.leadFlight);
    }

    void CheckFlight(int32_t i) {
        const Flight& f = v_.flights[i];
        const char* t = "flight";
        Expect(InRange(f.planeType, -1, kPlaneTypeSlots - 1), t, i, "plane type inside its table",
               f.planeType);
        Expect(InRange(f.group, -1, kGroupSlots - 1), t, i, "group inside its table", f.group);
        Expect(InRange(f.raid, -1, kRaidSlots - 1), t, i, "raid inside its table", f.raid);
        // A released flight keeps its stale chain until the slot is taken
        // again, which clears it: only a flight in use owns its planes.
        if (f.planeType < 1) return;
        // Each plane is in at most one chain, and every chain ends.
        for (uint32_t p = f.firstPlane; p != 0 && !fault_; p = v_.planes[p].nextPlane) {
            if (!Expect(p < uint32_t(kPlaneSlots), t, i, "chained plane inside its table", p)) return;
            if (!Expect(!inChain_[p], t, i, "a plane in one flight chain only", p)) return;
            inChain_[p] = 1;
        }
    }

    static constexpr int64_t kCloudFieldLimit = 1 << 16;

    const TableView& v_;
    TableFault fault_;
    std::vector<uint8_t> inChain_;
};

} // namespace

std::string TableFault::Text() const {
    if (!rule) return "tables consistent";
    char text[200];
    if (record >= 0)
        std::snprintf(text, sizeof text, "%s %d: %s (value %lld)", table, record, rule,
                      static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%s: %s (value %lld)", table, rule, static_cast<long long>(value));
    return text;
}

TableView LiveTableView() {
    return {&gCampaignBlock, gLocation,        gGroup,           gPlane,      gPilot,
            gRaid,           gFlight,          gLocationCount,   gPlaneCount, gPilotCount,
            gFlightCount,    gCloudFieldWidth, gCloudFieldHeight};
}

TableFault CheckTables(const TableView& view) {
    TableFault fault = Checker(view).Run();
    if (fault || view.planes != gPlane) return fault;
    // The compact copy kept beside the live plane table.
    const char* field = nullptr;
    const int32_t at = FindPlaneKeyMismatch(&field);
    if (at >= 0) {
        fault.table = "plane copy";
        fault.record = at;
        fault.rule = field;
        fault.value = 0;
    }
    return fault;
}
