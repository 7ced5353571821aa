/*
 * Keeps a help text for each control and shows it in a pop-up after a delay, or, off the controls,
 * a text on the places and flights under the mouse. Screens clear the table, then register texts
 * while they build their controls. LiveMouse has to be called repeatedly from the input loop: a
 * move chooses a text and starts the delay, and a later call opens the panel. gHover carries the
 * pending text and what was last found between those calls. The map texts choose between true
 * figures and reported or estimated ones.
 */
#include "ui/kit/hover_help.h"

#include <cstring>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/setup/game_select.h"
#include "game/screen_state/game_fonts.h"
#include "game/screen_state/preferences.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/raid_strength.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/map_pick.h"
#include "game/screen_state/map_picking.h"

// A slot is free when its controlId is 0, so 0 cannot serve as the id of a control with help.
HelpTextSlot gHelpTexts[kHelpTextSlots];
// One past the highest slot used, not the number of texts. Nothing here lowers it, so after a
// clear the searches may pass over empty slots.
int32_t gHelpTextCount = 0;
HoverState gHover;

// After this, the next control, place or flight found counts as new. The stored mouse position
// stays, so LiveMouse looks nothing up until the mouse moves or the hover id changes.
void ResetHoverSelections() {
    gHover.shownHelpId = -1;
    gHover.firstPlace = -1;
    gHover.firstFlight = -1;
    gHover.flightCount = 0;
}

void ClearHelpTexts() {
    // No slot at or past the count was ever written.
    const int32_t used = gHelpTextCount < kHelpTextSlots ? gHelpTextCount : kHelpTextSlots;
    if (used > 0) std::memset(gHelpTexts, 0, sizeof gHelpTexts[0] * size_t(used));
    ResetHoverSelections();
    // Marks the panel as closed without closing it, so LiveMouse will not close it later on this
    // account. OnResetButtons does the actual closing.
    gHover.panelCleared = 1;
}

void SetHelpTextArgs(int32_t controlId, const char* format, const FmtArgs& args) {
    // With this preference at 0 no text is stored, so controls set up meanwhile show no help.
    if (gPrefs.word[38] == 0) return;
    char text[512];
    Vsprintf(text, format, args);
    // A control that already has a slot keeps it and gets the new text; a new one takes the first
    // free slot. On a fresh table, setting controls 5, 6 and 5 uses slots 0, 1 and 0 and leaves
    // the count at 2.
    int32_t slot = -1;
    // No slot at or past the count holds a control: a search for one ends there.
    for (int32_t i = 0; i < gHelpTextCount && slot < 0; i++)
        if (gHelpTexts[i].controlId == uint32_t(controlId)) slot = i;
    for (int32_t i = 0; i < kHelpTextSlots && slot < 0; i++)
        if (gHelpTexts[i].controlId == 0) slot = i;
    if (slot < 0) return; // every slot taken: the text is dropped
    HelpTextSlot& s = gHelpTexts[slot];
    s.controlId = uint32_t(controlId);
    // The slot is zeroed and at most its size less one is copied, so a long text is cut and still
    // ends in a zero.
    std::memset(s.text, 0, sizeof s.text);
    std::memcpy(s.text, text, strnlen(text, sizeof s.text - 1));
    if (slot + 1 > gHelpTextCount) gHelpTextCount = slot + 1;
    gHover.panelCleared = 1;
}

// An empty text counts as no help. The pointer leads into the table, where a later clear or set
// can change it, so LiveMouse copies the text.
const char* FindHelpText(int32_t controlId) {
    for (int32_t i = 0; i < gHelpTextCount; i++)
        if (gHelpTexts[i].controlId == uint32_t(controlId) && gHelpTexts[i].text[0])
            return gHelpTexts[i].text;
    return nullptr;
}

// Panel 1 is the hover pop-up. The stored help texts are left alone.
void OnResetButtons() {
    ClosePanel(1);
    ResetHoverSelections();
}

namespace {
// An index into gPrefs.word and not the delay itself; the value found there is compared with the
// ticks passed.
constexpr int32_t kPrefPopupDelay = 20;
constexpr int32_t kHoverPanel = 1;
constexpr int32_t kHoverBackground = 3;
// The input loop may name the control under a new mouse position one frame
// later: a changed hover id counts as a move.
int32_t gLastHoverId = -1;
} // namespace

// Works in two stages. A move or a new hover id picks the text and notes the time; calls without a
// move let the delay run out and then open the panel. The first two arguments are not used.
void LiveMouse(int32_t, int32_t, const LiveMouseOptions* options) {
    PushDStack("In LiveMouse%52@");
    SetFontColor(&gFontNormal, 4);
    HoverState& h = gHover;
    if (gMouseX != h.lastMouseX || gMouseY != h.lastMouseY || gHoverId != gLastHoverId) {
        h.lastMouseX = gMouseX;
        h.lastMouseY = gMouseY;
        gLastHoverId = gHoverId;
        char text[512] = "";
        if (gHoverId != -1) {
            const char* help = FindHelpText(gHoverId);
            // Moving about on one control gives no new text, so its delay is not started again.
            if (help && gHoverId != h.shownHelpId) {
                std::memcpy(text, help, strnlen(help, sizeof text - 1));
                h.shownHelpId = gHoverId;
            }
        } else {
            h.shownHelpId = -1;
        }
        if (gHoverId == -1 && !(options && options->noMapPopups)) {
            uint32_t places = 0;
            const int32_t place = PickLocations(gCurrentSide, gMouseX, gMouseY, &places);
            // Places are compared by the first one picked, so no text is built again while that
            // stays the same.
            if (place != h.firstPlace) {
                if (place >= 0) {
                    for (uint32_t k = 0; k < places; k++) {
                        char piece[512] = "";
                        PlacePopupText(int32_t(gLocationPickList[k]), piece, int32_t(places), int32_t(k));
                        AppendWord(text, piece);
                    }
                    h.panelCleared = 1;
                }
                h.firstPlace = place;
            }
            uint32_t flights = 0;
            const int32_t flight = FindFlightsNear(gCurrentSide, gMouseX, gMouseY, &flights);
            // The count is compared too, so a flight joining or leaving those under the mouse
            // renews the text even if the first one is unchanged.
            if (flight != h.firstFlight || int32_t(flights) != h.flightCount) {
                for (uint32_t k = 0; k < flights && flight >= 0; k++) {
                    const int32_t f = int32_t(gPickFlights[k]);
                    // Hidden flights are left out, except those of side 0 in control mode 1.
                    if (gFlightPos[f].hidden && !(gFlightPos[f].side == 0 && gControlMode == 1)) continue;
                    char piece[512] = "";
                    FlightPopupText(f, piece, int32_t(flights), int32_t(k));
                    AppendWord(text, piece);
                }
                h.firstFlight = flight;
                h.flightCount = flight >= 0 ? int32_t(flights) : 0;
            }
        }
        if (text[0]) {
            std::memcpy(h.pendingText, text, sizeof h.pendingText);
            // The pop-up is set off towards the roomier side: x 300 gives 420 but 301 gives 181,
            // and y 320 gives 360 but 321 gives 201.
            h.pendingX = gMouseX <= 300 ? gMouseX + 120 : gMouseX - 120;
            h.pendingY = gMouseY <= 320 ? gMouseY + 40 : gMouseY - 120;
            h.pendingTime = GetTickMs();
        }
    }
    // Nothing is under the mouse. panelCleared makes sure that the panel is closed once and not
    // again on each idle call.
    if (h.shownHelpId == -1 && h.firstPlace == -1 && h.firstFlight == -1) {
        if (!h.panelCleared) {
            ClosePanel(kHoverPanel);
            h.panelCleared = 1;
        }
        // A text still waiting for its delay belongs to what the mouse left.
        h.pendingText[0] = 0;
        PopDStack();
        return;
    }
    // The time passed must exceed the preference, so a value of 500 opens the panel from 501 on.
    // Emptying the pending text makes it open once, and setting panelCleared to 0 tells the branch
    // above that there is a panel to close.
    if (h.pendingText[0] && GetTickMs() - h.pendingTime > uint32_t(gPrefs.word[kPrefPopupDelay])) {
        ShowPopupLiteral(kHoverPanel, h.pendingX, h.pendingY, true, true, true, kHoverBackground,
                         h.pendingText);
        h.panelCleared = 0;
        h.pendingText[0] = 0;
    }
    PopDStack();
}

// The buffer must hold 512 bytes. A first word is cut at 511 characters, but a later one is
// dropped whole if the sum with space and terminator reaches 400: after 300 characters, 97 more
// fit and 98 do not.
void AppendWord(char* text, const char* word) {
    const size_t have = std::strlen(text);
    if (have == 0) {
        std::memcpy(text, word, strnlen(word, 511) + 1);
        text[511] = 0;
        return;
    }
    const size_t add = std::strlen(word);
    if (have + add + 1 + 1 >= 400) return;
    text[have] = ' ';
    std::memcpy(text + have + 1, word, add + 1);
}

namespace {
// Appends a formatted piece to a 512-byte pop-up text.
template <FmtValue... A> void Add(char* text, const char* format, const A&... args) {
    const size_t have = std::strlen(text);
    if (have >= 511) return;
    Sprintf(text + have, 512 - have, format, args...);
}

const char* DeviceName(int32_t d) {
    return IsDeviceIndex(d) ? gDevice[d].name : "";
}

bool IsAirfieldType(int32_t t) {
    return t == LOC_PRIMARY_AIRFIELD || t == LOC_SECONDARY_AIRFIELD;
}

// Works mainly from the reported figures. With a reported capacity below 1 it adds no lines at
// all.
void EnemyPlaceLines(const Location& l, char* text) {
    if (l.reportedCapacity < 1) return;
    Add(text, "last recon photo: %d days ~%25@", l.reconAge);
    if (l.type == 29 && l.capacity > 0) {
        Add(text, "combat value %d ~%26@", l.reportedCapacity);
        Add(text, "disruption %d ~%27@", l.reportedDamage);
        // Going through the devices on the outside puts the lines in device order, whatever slots
        // they are in.
        for (int32_t d = 0; d < kDeviceSlots; d++)
            for (int32_t s = 0; s < 3; s++) {
                if (l.deviceSlot[s] != d || l.deviceCount[s] == 0) continue;
                // The real count is scaled by reported to real capacity in whole percent: 50 of 80
                // gives 62, so 10 devices show as 6. The capacity test above keeps the divisor
                // from being 0.
                int32_t n = (l.reportedCapacity * 100 / l.capacity) * l.deviceCount[s] / 100;
                if (n > 252) n = 252;
                Add(text, "%d x %.20s ~", n, DeviceName(d));
            }
    } else if (l.type == 0) {
        Add(text, "rail capacity: %d ~ rail damage: %d ~%28@", l.reportedCapacity, l.reportedRailDamage);
    } else {
        Add(text, "capacity %d ~%29@", l.reportedCapacity);
    }
    // Type 29 gets no line here, as its reported damage goes under disruption above.
    if (l.reportedDamage > 0) {
        if (l.type == 0)
            Add(text, "urban damage %d ~%30@", l.reportedDamage);
        else if (l.type != 29)
            Add(text, "damage %d ~%31@", l.reportedDamage);
    }
    if (l.reportedFighters > 0) Add(text, "%d x fighters ~%32@", l.reportedFighters);
    if (l.reportedHeavyFlak > 0) Add(text, "%d x HAA ~%33@", l.reportedHeavyFlak);
    if (l.reportedLightFlak > 0) Add(text, "%d x LAA ~%34@", l.reportedLightFlak);
    if (l.reportedBalloons > 0) Add(text, "%d x balloon ~%35@", l.reportedBalloons);
}

// Uses the location's true figures. The index is passed along with the record because the groups
// name their base by index.
void OwnPlaceLines(int32_t index, const Location& l, char* text) {
    const int32_t t = l.type;
    if (t == 0 && l.capacity > 1)
        Add(text, "rail capacity: %d ~ rail damage: %d ~%12@", l.capacity, l.railDamage);
    if (t == 29) Add(text, "combat value %d ~%13@", l.capacity);
    // Types 0 and 29 have their own wording above, and types 2 to 6 show no capacity.
    if (t != 0 && (t < 2 || t > 6) && t != 29) Add(text, "capacity %d ~%14@", l.capacity);
    // Airfields print three figures together once their sum reaches 1, so some may be 0. Type 2
    // prints two in the same way, and the rest print their damage, with fires if there are some.
    if (IsAirfieldType(t) && l.damage + l.serviceDamage + l.commDamage >= 1) {
        Add(text, "runway damage %d ~  service damage %d ~ communications damage %d ~%15@", l.damage,
            l.serviceDamage, l.commDamage);
    } else if (t == 2 && l.damage + l.commDamage >= 1) {
        Add(text, "tower damage %d ~ communications damage %d ~%16@", l.damage, l.commDamage);
    } else if (!IsAirfieldType(t) && t != 2 && l.damage > 0) {
        if (t == 0 && l.fires > 0)
            Add(text, "urban damage %d  fires %d ~%17@", l.damage, l.fires);
        else if (t == 0)
            Add(text, "urban damage %d ~%18@", l.damage);
        else if (l.fires > 0)
            Add(text, "damage %d  fires %d ~%19@", l.damage, l.fires);
        else if (t == 29)
            Add(text, "disruption %d ~%20@", l.damage);
        else
            Add(text, "damage %d ~%21@", l.damage);
    }
    if (IsAirfieldType(t)) {
        Add(text, "attached to %.20s ~%22@", IsLocationIndex(l.parent) ? gLocation[l.parent].name : "");
        if (l.side == 1) Add(text, "fuel %d ~%23@", l.fuel);
        // The group table is searched for units based here; entries without a name are skipped.
        for (int32_t g = 0; g < kGroupSlots; g++) {
            const Group& grp = gGroup[g];
            if (grp.base != index || grp.name[0] == 0) continue;
            Add(text, "%.20s:  %d x %.20s ~", grp.name, int32_t(PlanesByStatus(grp, 4)),
                IsPlaneTypeIndex(grp.planeType) ? gPlaneType[grp.planeType].name : "");
        }
    } else if (l.oil > 0 || l.fuel > 0) {
        Add(text, "fuel %d  Oil %d ~%24@", l.fuel, l.oil);
    }
    // Ten slots are read here, against three for an enemy place, again in device order.
    for (int32_t d = 0; d < kDeviceSlots; d++)
        for (int32_t s = 0; s < 10; s++)
            if (l.deviceSlot[s] == d && l.deviceCount[s] != 0)
                Add(text, "%d x %.20s ~", int32_t(l.deviceCount[s]), DeviceName(d));
}
} // namespace

void PlacePopupText(int32_t location, char* text, int32_t count, int32_t i) {
    text[0] = 0;
    if (location < 0 || location >= kLocationSlots) return;
    const Location& l = gLocation[location];
    // The type is tested before it indexes the code table. A place that fails the test starts with
    // its coordinates instead.
    if (l.facilityName < 310 && l.type >= 0 && l.type < 31)
        Add(text, "%d %.20s %s - %s ~", location, l.name, GetFacilityName(location),
            kLocationTypeCodes[l.type]);
    Add(text, "map coordinates: %d , %d ~%11@", int32_t(l.x), int32_t(l.y));
    // With three or more places under the mouse the text stops at name and coordinates, which
    // keeps the joined pop-up short.
    if (count > 2) return;
    // A current side of 2 gets the true figures for places of either side.
    const bool own = gCurrentSide == 2 || l.side == gCurrentSide;
    if (own)
        OwnPlaceLines(location, l, text);
    else
        EnemyPlaceLines(l, text);
    // The separator follows each text but the last, so a single place has none.
    if (i < count - 1) Add(text, " ~ ");
}

// More than a text writer: it may recount a flight or mark it hidden. In both cases, and for an
// index outside the table, the text stays empty.
void FlightPopupText(int32_t flight, char* text, int32_t count, int32_t i) {
    text[0] = 0;
    if (flight < 0 || flight >= kFlightSlots) return;
    if (gReplayView) {
        // The replayed flights carry only their positions: name the side.
        const bool game43 = gGameSelect == 1;
        if (gFlightPos[flight].side == 0)
            Add(text, "%s Raid %d%40@", game43 ? "Allied" : "Luftwaffe", flight);
        else
            Add(text, "%s Intercepters %d%41@", game43 ? "Axis" : "RAF", flight);
        if (i < count - 1) Add(text, " ~ ");
        return;
    }
    Flight& f = gFlight[flight];
    if (f.planeCount < 1) {
        RecountFlight(flight);
        return;
    }
    const char* typeName = IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].name : "";
    const bool attacker = gFlightPos[flight].side == 0;
    // Flights not of side 0 show their true figures, and so do those of side 0 in control modes 1
    // and 3. The branches below give altitude and speed as estimates.
    if (!attacker || gControlMode == 1 || gControlMode == 3) {
        Add(text, "%d x %.20s - %.20s", f.planeCount, typeName,
            IsGroupIndex(f.group) ? gGroup[f.group].name : "");
        Add(text, " --- alt %u  spd %d", uint32_t(f.altitude), int32_t(f.speed));
    } else if (f.idLevel < 2 && gCurrentSide == 1 && f.estStrength > 0 && f.plotNumber > 0) {
        Add(text, "Raid %d (%d)%43@", int32_t(f.plotNumber), f.estStrength);
        Add(text, " --- alt %u  spd %d%44@", uint32_t(f.estAltitude), f.estSpeed);
    } else if (f.plotNumber < 1) {
        // Without a plot number the flight is hidden from here on, and LiveMouse passes over it at
        // the next look.
        gFlightPos[flight].hidden = 1;
        return;
    } else {
        const int32_t n = gCurrentSide == 1 ? int32_t(f.plotNumber) : f.raid;
        if (flight < 200) {
            // Below index 200 the strength is counted from the raid. If both counts are 0, just
            // altitude and speed are written.
            int16_t fighters = 0, bombers = 0;
            CountRaidAircraft(int16_t(flight), &fighters, &bombers);
            if (fighters > 0 && bombers > 0)
                Add(text, "Raid %d (%d x fighter  %d x bomber)%45@", n, fighters, bombers);
            else if (bombers > 0)
                Add(text, "Raid %d (%d x bomber)%46@", n, bombers);
            else if (fighters > 0)
                Add(text, "Raid %d (%d x fighter)%47@", n, fighters);
        } else if (f.estStrength > 0 && IsPlaneTypeIndex(f.planeType)) {
            // Class 0 is shown as fighters and 1 to 7 as bombers; a higher class gets no strength.
            const uint16_t cls = gPlaneType[f.planeType].planeClass;
            if (cls == 0)
                Add(text, "Raid %d (%d x fighter)%48@", n, f.estStrength);
            else if (cls <= 7)
                Add(text, "Raid %d (%d x bomber)%49@", n, f.estStrength);
        }
        Add(text, " --- alt %u  spd %d%50@", uint32_t(f.estAltitude), f.estSpeed);
    }
    if (i < count - 1) Add(text, " ~ ");
}
