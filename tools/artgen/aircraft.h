// Aircraft side views, top views and map sprites drawn from a type's layout.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/canvas.h"

struct AircraftLayout {
    std::string sheet; // vel_ai, vel_ax, ksv_ai, ksv_ax
    int picture = 0;
    double span = 10, length = 9;
    int engines = 1;
    std::string wing, tail, power, paint, role, cowl, wingpos, name;
};

bool LoadAircraftTable(const std::string& path, std::vector<AircraftLayout>* out, std::string* err);

// Views of one type. heading is degrees clockwise from north (map sprites).
Canvas DrawSideView(const AircraftLayout& a, int w, int h);
Canvas DrawTopView(const AircraftLayout& a, int w, int h, double headingDeg, bool keyed, double fill);
