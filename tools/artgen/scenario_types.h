// Matches the aircraft types of the scenario tables to the drawn layouts, so
// that each picture number shows the type the scenario data gives it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/aircraft.h"

struct ScenarioPicture {
    std::string sheet; // vel_ai, vel_ax, ksv_ai, ksv_ax
    int picture = 0;
    std::string typeName;
};

// Reads every data/scenario/<set>/types.tsv under root (none is fine); false
// with a message on a table without index, name and picture columns.
bool ReadScenarioPictures(const std::string& root, std::vector<ScenarioPicture>* out, std::string* err);

// Lower-case letters and digits only: "Bf 109E-4" becomes "bf109e4".
std::string NormaliseTypeName(const std::string& s);

// For each picture the layout one of whose names ("P-51|Mustang") the type's
// name contains: an exact name first, then the longest, this sheet before the
// same side of the other game.
std::map<std::pair<std::string, int>, AircraftLayout>
MatchScenarioPictures(const std::vector<ScenarioPicture>& pics, const std::vector<AircraftLayout>& layouts);
