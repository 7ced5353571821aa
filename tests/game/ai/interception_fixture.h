// A small air war for the computer defender's scrambles and interceptions:
// defender squadrons with piloted ready planes under a computer-run
// headquarters, and detected raid flights in the air.
#pragma once

#include <cstring>

#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "tests/game/ai/ai_fixture.h"

class InterceptionTest : public AiTest {
  protected:
    static constexpr int32_t kHQ = 10;
    static constexpr int16_t kFighter = 1, kNightFighter = 2;
    static constexpr int16_t kBomber = 201, kEscort = 202;
    static constexpr int32_t kAttackerGroup = 1900;

    void SetUp() override {
        AiTest::SetUp();
        gDaylight = 100;
        gHour = 10;
        gMinute = 0;
        gClock = 600;
        gTimeStep = 1;
        for (int16_t t : {kFighter, kNightFighter}) {
            PlaneType& pt = Type(t, t == kFighter ? CLASS_FIGHTER : CLASS_NIGHT_FIGHTER);
            pt.maneuver = 50;
            pt.picture = 7;
        }
        Type(kBomber, CLASS_LEVEL_BOMBER, 180, 250);
        Type(kEscort, CLASS_FIGHTER, 250, 350);
        HQ(kHQ, 1, 400, 400);
        gHQDoctrine[kHQ].computerControl = 1;
        Unit(kAttackerGroup, kBomber, 0, NAT_GERMAN);
        Unit(kAttackerGroup + 1, kEscort, 0, NAT_GERMAN);
    }

    // A defender airfield under the headquarters with a squadron of n ready piloted planes.
    static Group& Fighters(int32_t g, int16_t type, int32_t base, int16_t x, int16_t y, int32_t n,
                           uint8_t alert = 4) {
        Site(base, LOC_PRIMARY_AIRFIELD, 1, x, y, kHQ);
        Group& grp = Unit(g, type, 1, NAT_BRITISH, static_cast<int16_t>(base));
        grp.kind = UNIT_SQUADRON;
        grp.experience = 80;
        grp.morale = 90;
        grp.alertType = alert;
        for (int32_t k = 0; k < n; ++k)
            PlaneOf(g, PLANE_READY, NewPilot(g));
        TallyGroupPlanes(g);
        RebuildLocationIndex();
        return grp;
    }

    // Raid r in use, formed up at (fx, fy), whose lead is flight `lead`.
    static Raid& RaidFrom(int32_t r, int32_t lead, int32_t fx, int32_t fy, int16_t launched = 10) {
        Raid& raid = gRaid[r];
        raid.leadGroup = static_cast<int16_t>(kAttackerGroup);
        raid.leadFlight = static_cast<int16_t>(lead);
        raid.formUpX = fx;
        raid.formUpY = fy;
        raid.planesLaunched = launched;
        raid.primaryTarget = raid.secondaryTarget = -1;
        return raid;
    }

    // A detected flight of raid r with n planes aloft at (x, y).
    static Flight& Raider(int32_t i, int32_t r, int32_t x, int32_t y, int32_t n,
                          uint16_t mission = MISSION_BOMBING, int32_t group = kAttackerGroup) {
        Flight& f = gFlight[i];
        std::memset(&f, 0, sizeof f);
        f.group = static_cast<int16_t>(group);
        f.raid = static_cast<int16_t>(r);
        f.planeType = gGroup[group].planeType;
        f.missionType = mission;
        f.moveMode = 1;
        f.leader = -1;
        f.detection = 1;
        f.idLevel = 1;
        f.altitude = f.orderedAltitude = f.estAltitude = 12000;
        f.estStrength = f.plotStrength = static_cast<int16_t>(n);
        f.legStartX = f.legEndX = x;
        f.legStartY = f.legEndY = y;
        f.stepCost = 5280;
        gFlightPos[i] = {x, y, 0, 0, 0};
        int32_t last = 0;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t p = PlaneOf(group, PLANE_FLYING, NewPilot(group));
            gPlane[p].flight = static_cast<uint16_t>(i);
            gPlane[p].fuel = gPlaneType[f.planeType].fuel;
            if (last == 0)
                f.firstPlane = static_cast<uint16_t>(p);
            else
                gPlane[last].nextPlane = static_cast<uint16_t>(p);
            last = p;
        }
        f.planeCount = static_cast<int16_t>(n);
        RecountFlights();
        return f;
    }

    template <typename Fn> static void ForEachGroupPlane(int32_t g, Fn fn) {
        for (uint32_t i = 1; i < gPlaneCount; ++i)
            if (gPlane[i].group == g) fn(gPlane[i]);
    }

    // The defender's planes in flights of the group (formed or aloft).
    static int32_t PlanesSentBy(int32_t g) {
        int32_t n = 0;
        for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
            if (gFlight[i].group == g && gFlight[i].planeType > 0) n += gFlight[i].planeCount;
        return n;
    }
    // The first flight formed from the group, -1 none.
    static int32_t FlightOf(int32_t g) {
        for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
            if (gFlight[i].group == g && gFlight[i].planeType > 0 && gFlight[i].planeCount > 0) return i;
        return -1;
    }
};
