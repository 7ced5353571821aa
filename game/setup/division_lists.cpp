/*
 * Places fixed tables of divisions on the map as troop units. Each Add function passes one table
 * and a front command to PlaceDivisions, which gets a slot from CreateTroopUnit for each row and
 * then fills in the name and parent of that gLocation record. Nothing here looks for units placed
 * earlier, so a second call asks for the same divisions again; a front needs one list, added once.
 */
#include "game/setup/division_lists.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "game/data/locations.h"

namespace {
// One division to place. In the tables below kind 1 goes with the Panzer names, 2 with
// Panzergrenadier, 3 with Parachute, and 4 and 5 with the remaining divisions. All four numbers
// reach CreateTroopUnit unchanged.
struct DivisionRow {
    int32_t kind, strength, x, y;
    const char* name; // with its message number
};

// clang-format off
constexpr DivisionRow kFranceDivisions[] = {
    {1, 3, 285, 460, "12SS Panzer%250@"},
    {1, 1, 240, 440, "21st Panzer%251@"},
    {5, 2, 520, 205, "347th Infantry%252@"},
    {5, 2, 525, 225, "16th Luftwaffe%253@"},
    {4, 2, 510, 250, "719th Infantry%254@"},
    {5, 2, 470, 290, "712th Infantry%255@"},
    {4, 2, 386, 323, "18th Luftwaffe%256@"},
    {5, 2, 353, 372, "344th Infantry%257@"},
    {5, 2, 340, 378, "348th Infantry%258@"},
    {5, 2, 320, 385, "245th Infantry%259@"},
    {5, 2, 300, 385, "346th Infantry%260@"},
    {5, 2, 250, 420, "711th Infantry%261@"},
    {5, 2, 233, 410, "716th Infantry%262@"},
    {5, 2, 195, 380, "709th Infantry%263@"},
    {5, 2, 90, 410, "266th Infantry%264@"},
    {5, 2, 20, 402, "343rd Infantry%265@"},
    {5, 2, 70, 460, "265th Infantry%266@"},
    {4, 2, 490, 890, "148th Infantry%267@"},
    {4, 2, 455, 900, "242nd Infantry%268@"},
    {4, 2, 385, 845, "338th Infantry%269@"},
    {3, 1, 140, 480, "5th Parachute%270@"},
};

// Repeats every division of the France table with the same kind, strength and position, but under
// its own message numbers, and adds the others. The two tables are alternatives: placing both
// would double those 21 divisions. A change to a shared division has to be made in both.
constexpr DivisionRow kOverlordDivisions[] = {
    {1, 3, 500, 320, "1SS Panzer%271@"},
    {1, 2, 380, 375, "2nd Panzer%272@"},
    {1, 2, 350, 420, "116th Panzer%273@"},
    {1, 3, 285, 460, "12SS Panzer%274@"},
    {1, 1, 240, 440, "21st Panzer%275@"},
    {1, 3, 280, 513, "Lehr Panzer%276@"},
    {2, 3, 300, 550, "17SS Panzergrenadier%277@"},
    {1, 1, 405, 835, "11th Panzer%278@"},
    {1, 3, 305, 655, "2SS Panzer%279@"},
    {5, 2, 520, 205, "347th Infantry%280@"},
    {5, 2, 525, 225, "16th Luftwaffe%281@"},
    {4, 2, 510, 250, "719th Infantry%282@"},
    {5, 2, 470, 290, "712th Infantry%283@"},
    {5, 2, 442, 307, "48th Infantry%284@"},
    {4, 2, 386, 323, "18th Luftwaffe%285@"},
    {5, 2, 360, 330, "47th Infantry%286@"},
    {5, 2, 350, 350, "49th Infantry%287@"},
    {5, 2, 353, 372, "344th Infantry%288@"},
    {5, 2, 340, 378, "348th Infantry%289@"},
    {5, 2, 320, 385, "245th Infantry%290@"},
    {5, 2, 300, 385, "346th Infantry%291@"},
    {4, 2, 262, 394, "17th Luftwaffe%292@"},
    {5, 2, 250, 420, "711th Infantry%293@"},
    {5, 2, 233, 410, "716th Infantry%294@"},
    {4, 2, 210, 400, "352nd Infantry%295@"},
    {5, 2, 195, 380, "709th Infantry%296@"},
    {5, 2, 175, 380, "243rd Infantry%297@"},
    {4, 2, 180, 400, "91st Infantry%298@"},
    {5, 2, 90, 410, "266th Infantry%299@"},
    {5, 2, 20, 402, "343rd Infantry%300@"},
    {5, 2, 33, 425, "353rd Infantry%301@"},
    {3, 2, 60, 420, "3rd Parachute%302@"},
    {5, 2, 70, 460, "265th Infantry%303@"},
    {4, 2, 140, 430, "77th Infantry%304@"},
    {3, 1, 140, 480, "5th Parachute%305@"},
    {4, 1, 115, 510, "275th Infantry%306@"},
    {4, 2, 290, 400, "84th Infantry%307@"},
    {4, 2, 374, 357, "85th Infantry%308@"},
    {5, 2, 380, 346, "326th Infantry%309@"},
    {4, 1, 405, 330, "331st Infantry%310@"},
    {4, 2, 490, 890, "148th Infantry%311@"},
    {4, 2, 455, 900, "242nd Infantry%312@"},
    {4, 2, 385, 845, "338th Infantry%313@"},
    {4, 2, 410, 885, "244th Infantry%314@"},
    {4, 2, 370, 880, "189th Infantry%315@"},
};

// Ten of these twelve divisions return in the 1944 table; 2nd Parachute and 16th Panzer stand only
// here.
constexpr DivisionRow kItalyDivisions43[] = {
    {3, 3, 980, 1135, "1st Parachute%316@"},
    {3, 2, 780, 1070, "2nd Parachute%317@"},
    {2, 3, 880, 1115, "15th Panzergrenadier%318@"},
    {1, 2, 966, 1215, "26th Panzer%319@"},
    {2, 2, 975, 1295, "29th Panzergrenadier%320@"},
    {1, 3, 945, 1110, "16th Panzer%321@"},
    {1, 3, 915, 1145, "Herman Goring Panzer%322@"},
    {2, 1, 770, 1025, "3rd Panzergrenadier%323@"},
    {4, 1, 650, 790, "44th Infantry%324@"},
    {4, 1, 755, 800, "65th Infantry%325@"},
    {4, 1, 595, 835, "94th Infantry%326@"},
    {4, 1, 715, 800, "305th Infantry%327@"},
};

// Stands in place of the 1943 table, not on top of it: a division found in both has moved, such as
// the 15th Panzergrenadier from 880, 1115 to 851, 1095, and may have another strength, as 1st
// Parachute drops from 3 to 2.
constexpr DivisionRow kItalyDivisions44[] = {
    {3, 2, 857, 1085, "1st Parachute%329@"},
    {2, 2, 851, 1095, "15th Panzergrenadier%330@"},
    {1, 2, 886, 1037, "26th Panzer%331@"},
    {2, 2, 820, 1070, "29th Panzergrenadier%332@"},
    {1, 2, 800, 1075, "Herman Goring Panzer%333@"},
    {2, 2, 790, 1057, "3rd Panzergrenadier%334@"},
    {2, 2, 820, 1085, "90th Panzergrenadier%335@"},
    {2, 2, 795, 1092, "16SS Panzergrenadier%336@"},
    {3, 2, 775, 1075, "4th Parachute%337@"},
    {4, 2, 869, 1065, "5th Mountain%338@"},
    {4, 2, 863, 1075, "44th Infantry%339@"},
    {4, 2, 785, 1075, "65th Infantry%340@"},
    {4, 2, 845, 1105, "94th Infantry%341@"},
    {4, 2, 875, 1055, "305th Infantry%342@"},
    {4, 2, 881, 1045, "334th Infantry%343@"},
    {4, 2, 795, 1085, "362nd Infantry%344@"},
    {4, 2, 760, 1025, "114th Jaeger%345@"},
    {4, 2, 780, 1035, "715th Infantry%346@"},
};
// clang-format on

template <size_t N> void PlaceDivisions(const DivisionRow (&rows)[N], int16_t command) {
    for (const DivisionRow& row : rows) {
        const int16_t slot = CreateTroopUnit(row.kind, row.strength, row.x, row.y);
        // Without a slot this division is left out and the loop goes on, so a list can end up
        // placed only in part.
        if (slot < 1) continue;
        char name[512];
        // The row's text is passed as an argument and not as the format, because it contains a
        // percent sign of its own.
        Sprintf(name, "%s", row.name);
        // The field holds 20 characters; a name of 20 fills it without a terminator.
        Location& l = gLocation[slot];
        // Cleared first so that a name shorter than the field is followed by zeros and not by the
        // rest of an older name. A name of 12 characters leaves 8 zero bytes behind it.
        std::memset(l.name, 0, sizeof l.name);
        std::memcpy(l.name, name, std::min(std::strlen(name), sizeof l.name));
        l.parent = command;
        // The parent has just changed, so the lists kept beside the location table are dropped and
        // cannot go on describing the record as it was.
        ForgetLocationLayout();
    }
}
} // namespace

void AddFranceDivisions() {
    PlaceDivisions(kFranceDivisions, kFranceCommand);
}
void AddOverlordDivisions() {
    PlaceDivisions(kOverlordDivisions, kFranceCommand);
}
void AddItalyDivisions43() {
    PlaceDivisions(kItalyDivisions43, kItalyCommand);
}
void AddItalyDivisions44() {
    PlaceDivisions(kItalyDivisions44, kItalyCommand);
}
