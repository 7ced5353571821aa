/*
 * Shows the side 1 flights as a full-screen table, one page at a time. DefenderFlightList collects
 * the flight slots once through ListedFlights and then loops: Build draws the current page, taking
 * the texts of a row from FlightListRowOf, and the id from GetInput turns the page or ends the
 * loop. The set and order of flights stay as they were on opening, while the texts are read afresh
 * from the global flight, plane and group tables at each Build.
 */
#include "ui/action/defender_flight_list.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"

namespace {

constexpr int32_t kNextPageId = 60, kPreviousPageId = 61;

// Indexed by missionType, so the empty entry at 9 has to stay: it keeps intercept at 10, patrol at
// 11 and return at 12.
const char* const kMissionLabels[13] = {
    "none%569@",         "bombing%570@",
    "bombing - TO%571@", "pathfinder%572@",
    "recon%573@",        "electronic warfare%574@",
    "close escort%575@", "high escort%576@",
    "sweep%577@",        "",
    "intercept%578@",    "patrol%579@",
    "return%580@",
};

// Returns slot numbers in index order. A flight whose planes are still waiting passes too, since
// planeCount includes them.
std::vector<int32_t> ListedFlights() {
    std::vector<int32_t> flights;
    // Every slot: a flight still on the ground lies beyond the map flights' count.
    const int32_t end = kFlightSlots;
    for (int32_t i = 0; i < end; i++)
        if (gFlightPos[i].side == 1 && gFlight[i].planeCount > 0 && gFlight[i].planeType > 0)
            flights.push_back(i);
    return flights;
}

// The planes of the flight in the air; the flight's own count, which also
// holds planes waiting to take off, is left as it is.
int32_t FlyingPlanes(int32_t flight) {
    if (gPlane == nullptr) return 0;
    int32_t n = 0;
    // The count is capped so that the scan stays within kPlaneSlots whatever gPlaneCount says;
    // slot 0 is skipped.
    const uint32_t end = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    for (uint32_t p = 1; p < end; p++)
        n += gPlane[p].status == PLANE_FLYING && gPlane[p].flight == uint16_t(flight);
    return n;
}

} // namespace

// The row starts with empty texts, so a column that is not filled here, such as the way point of a
// grounded flight, prints nothing.
FlightListRow FlightListRowOf(int32_t i) {
    FlightListRow row;
    const Flight& f = gFlight[i];
    const FlightPos& at = gFlightPos[i];
    Sprintf(row.text[0], "Flight %d%2900@", i);
    Sprintf(row.text[1], "Spd %d%2901@", int32_t(f.speed));
    const char* type = IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].name : "";
    // A flight still on its field has no place on the map and no planes up:
    // its planes waiting to go, and where they wait.
    const bool grounded = at.x < 0 || at.y < 0;
    Sprintf(row.text[2], "%.20s x %d", type, grounded ? int32_t(f.planeCount) : FlyingPlanes(i));
    const bool unit = IsGroupIndex(f.group);
    Sprintf(row.text[3], "%.20s", unit ? gGroup[f.group].name : "");
    Sprintf(row.text[4], f.missionType < 13 ? kMissionLabels[f.missionType] : "");
    if (grounded) {
        // Without a valid group there is no base to look up. The place is named just when the base
        // is a known location with a name; otherwise the plain text is used.
        const int32_t base = unit ? gGroup[f.group].base : -1;
        if (IsLocationIndex(base) && gLocation[base].name[0])
            Sprintf(row.text[5], "on the ground at %.20s", gLocation[base].name);
        else
            Sprintf(row.text[5], "on the ground");
    } else {
        Sprintf(row.text[5], "%d,%d", at.x, at.y);
        // A first way point at the map's corner is none set.
        if (f.wayX[0] > 0 || f.wayY[0] > 0) Sprintf(row.text[6], "%d,%d", f.wayX[0], f.wayY[0]);
    }
    return row;
}

namespace {

void Build(const std::vector<int32_t>& flights, int32_t page) {
    ResetButtons(-500, 330, -1, "");
    ClearHelpTexts();
    EngRect all{0, 0, 1024, 768};
    FillRectColour(&all, 0, false, nullptr, nullptr);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    PrintAt(50, 50, "Defender Flight List%2899@");
    if (flights.empty()) PrintAtLiteral(48, 70, "No flights are up or waiting to take off.");
    static constexpr int32_t kColumnX[kFlightListColumns] = {48, 100, 158, 268, 388, 458, 538};
    // A page holds (768 - 70) / 15 = 46 rows. With 50 flights page 1 runs from entry 46 up to, not
    // including, 50; a full page has its last row at y 70 + 45 * 15 = 745.
    const int32_t first = page * kFlightListRowsPerPage;
    const int32_t last = std::min<int32_t>(int32_t(flights.size()), first + kFlightListRowsPerPage);
    for (int32_t k = first; k < last; k++) {
        const FlightListRow row = FlightListRowOf(flights[size_t(k)]);
        const int32_t y = 70 + (k - first) * kFlightListRowStep;
        // Each column at its place, or moved right of a longer text before it.
        int32_t end = 0;
        // A text 70 wide in the column at 100 ends at 170, past the next column's 158, so that one
        // starts at 170 + kTextGap. An empty cell is skipped and leaves end alone, so a long text
        // still pushes the columns after the gap.
        for (int32_t c = 0; c < kFlightListColumns; c++) {
            if (!row.text[c][0]) continue;
            const int32_t at = std::max(kColumnX[c], end + kTextGap);
            PrintAtLiteral(at, y, row.text[c]);
            end = at + TextWidth(row.text[c]);
        }
    }
    // The page buttons appear under the same conditions that DefenderFlightList tests before it
    // moves the page; change both together.
    if (page > 0)
        AddStripButton(kPreviousPageId, 444, 0, 0, "Previous Page", 0, nullptr, "the flights before these");
    if (last < int32_t(flights.size()))
        AddStripButton(kNextPageId, 592, 0, 0, "Next Page", 0, nullptr, "the flights after these");
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

} // namespace

void DefenderFlightList() {
    PushDStack("in DefenderFlightList");
    const std::vector<int32_t> flights = ListedFlights();
    int32_t page = 0;
    bool rebuild = true;
    for (;;) {
        if (rebuild || gRedrawScreen) {
            // Cleared before drawing, so that a redraw asked for while Build runs is still seen on
            // the next pass.
            gRedrawScreen = 0;
            Build(flights, page);
            rebuild = false;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(15, 0, nullptr);
        if (id == ID_ESCAPE) break;
        // Keeps the page from running past the list: with 92 flights on page 1, 2 * 46 is not
        // below 92, so the page stays.
        if (id == kNextPageId && (page + 1) * kFlightListRowsPerPage < int32_t(flights.size())) {
            page++;
            rebuild = true;
        } else if (id == kPreviousPageId && page > 0) {
            page--;
            rebuild = true;
        }
    }
    PopDStack();
}
