/*
 * Runs the screen where the player sets a command's target types and attack limits and plots its
 * raids, and does the automatic planning for commands under computer control. Handle changes
 * gHQDoctrine and gLocation in place, and SetTargetsMenu rebuilds the whole screen after each
 * control it accepts. The planners are steered through globals such as gCurrentHQ, gPlannedRaid
 * and the gPlan and gAiKeep flags, which must be set before a call and cleared after it so they do
 * not affect the next. Success is judged by whether the raid slot that was free beforehand now has
 * a lead group. Automatic planning can itself open the screen for a command.
 */
#include "ui/planning/hq_target_settings.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/ai/hq_targets.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_building.h"
#include "game/ai/raid_requests.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/planning/mission_list.h"
#include "game/ai/mission_schedule.h"
#include "game/screen_calls.h"
#include "ui/planning/raid_planning.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

// ---- the commands ----

struct HqButton {
    int16_t hq;
    int32_t id;
    const char* label;
};

// HQ 2501 stands behind two buttons, 18 and 31, so a button must be looked up by id and not by HQ.
// OfferedHqButtons never offers both at once.
constexpr HqButton kHqButtons[] = {
    {2501, 18, "Luftflotte 2"},           {2506, 19, "Luftflotte 3"},      {2511, 20, "Luftflotte 5"},
    {2514, 21, "Nachtkampfgruppe"},       {2537, 28, "Fighter Command"},   {2503, 29, "Bomber Command"},
    {2535, 30, "2nd Tactical Air Force"}, {2501, 31, "8th Air Force"},     {2534, 32, "9th Air Force"},
    {2536, 33, "12th Air Force"},         {2502, 34, "15th Air Force"},    {2519, 35, "Med Air Command"},
    {2520, 36, "205 Bomber Group"},       {2531, 37, "Balkans Air Force"},
};

const HqButton* FindHqButton(int32_t id) {
    for (const HqButton& b : kHqButtons)
        if (b.id == id) return &b;
    return nullptr;
}

bool Rules43() {
    return gYear >= 43;
}

bool IsOneOf(int32_t v, std::initializer_list<int32_t> set) {
    for (const int32_t s : set)
        if (v == s) return true;
    return false;
}

// Place 0 is refused as well, since it stands for no command; gCurrentHQ is set to 0 for that
// purpose when the menu closes.
bool IsHq(int32_t h) {
    return h >= 1 && IsLocationIndex(h);
}

const char* HqName(int32_t h) {
    return IsHq(h) ? gLocation[h].name : "";
}

bool UnderComputer(int32_t h) {
    return IsHq(h) && gHQDoctrine[h].computerControl != 0;
}

// The HQ button ids the screen offers, in their order down the tab.
int32_t OfferedHqButtons(int32_t (&ids)[10]) {
    // The longest list below has ten ids and fills the array exactly. The copy has no bounds
    // check, so a longer list needs a larger array here and in AddHqButtons.
    auto take = [&ids](std::initializer_list<int32_t> list) {
        int32_t n = 0;
        for (const int32_t id : list)
            ids[n++] = id;
        return n;
    };
    if (!Rules43()) return take({18, 19, 20, 21});
    // The 15th Air Force flies from November 1943.
    const bool fifteenth = gYear > 43 || gMonth > 10;
    switch (gScenarioId) {
    case 101:
        return take({33, 35});
    case 110:
        return take({31});
    case 104:
    case 106:
        return fifteenth ? take({31, 34}) : take({31});
    case 105:
        return fifteenth ? take({34}) : 0;
    case 102:
    case 103:
    case 107:
        return take({29});
    case 108:
    case 109:
        return take({29, 30, 31, 32, 28});
    default:
        return gScenarioId < 100 ? take({28, 29, 30, 31, 32, 33, 34, 35, 37, 36}) : 0;
    }
}

// The command a scenario is played with, whichever was asked for.
int16_t ScenarioHq(int16_t h) {
    switch (gScenarioId) {
    case 101:
        return 2536;
    case 102:
    case 103:
    case 107:
        return 2503;
    case 104:
    case 106:
    case 110:
        return 2501;
    case 105:
        return 2502;
    default:
        return h;
    }
}

// ---- the target types ----

constexpr int32_t kTypes40[] = {0, 2, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26};
// Compared with the earlier list this one lacks type 6 and adds 12, 21 to 24 and 27 to 30. The
// order here is the order of the rows on the screen.
constexpr int32_t kTypes43[] = {0,  2,  5,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

bool OfferedInGame(int32_t type) {
    if (Rules43()) {
        for (const int32_t t : kTypes43)
            if (t == type) return true;
        return false;
    }
    for (const int32_t t : kTypes40)
        if (t == type) return true;
    return false;
}

bool IsCriticalIndustry(int32_t type) {
    return IsOneOf(type, {7, 11, 13, 14, 15, 16, 25});
}

// Keeps the name and code tables from being read out of range, for instance with the negative
// value that means no mandatory type.
bool IsTypeCode(int32_t type) {
    return type >= 0 && type < kLocationTypeCount;
}

const char* TypeName(int32_t type) {
    return IsTypeCode(type) ? kLocationTypeNames[type] : "";
}

const char* TypeCode(int32_t type) {
    return IsTypeCode(type) ? kLocationTypeCodes[type] : "";
}

// ---- the plots ----

constexpr int32_t kTargetPictureBase = 120000;
constexpr int32_t kMinusArt = 101250, kPlusArt = 101265;
constexpr int32_t kButtonArt = 101000;
// Added to a target type to make its button id. Handle tests for this range before its switch, so
// the other controls must keep ids below 100.
constexpr int32_t kTypeButtonBase = 100;
constexpr EngRect kDescriptionRect{320, 465, 600, 720};
constexpr int32_t kTabRight = 622; // the full tab's inner edge

// The mission kind the builders fly for the command's own plots.
int16_t PlotKind(int32_t h, bool single) {
    // Kind 5 makes PlotAimedRaid plan a night raid; the other kinds returned here fly by day.
    if (!Rules43()) return h == 2514 ? 5 : 2;
    if (h == 2503 || h == 2520) return 5;
    if (h == 2537) return 3;
    // Only a single raid can draw kind 3 by chance for these commands. A raid group always falls
    // through to 2.
    if (single && IsOneOf(h, {2535, 2534, 2536, 2519}) && Random(99) < 33) return 3;
    return 2;
}

// Called before a plot as well as after it, so that a flag left by earlier planning cannot tie the
// builders to an old route, altitude or time.
void ClearKeepFlags() {
    gAiKeepAltitude = 0;
    gAiKeepRoute = 0;
    gAiKeepRaidTime = 0;
}

// A raid the player aims and the computer builds.
void PlotAimedRaid(bool single) {
    const int32_t h = gCurrentHQ;
    const int16_t kind = PlotKind(h, single);
    // Returns quietly when no raid slot is available. The slot is released again straight away,
    // but its number stays in use for the fields below and for the planning calls.
    const int16_t r = AllocRaid();
    if (r < 1) return;
    FreeRaid(r);
    Raid& raid = gRaid[r];
    if (kind == 5) {
        gRaidKind = 2;
        raid.night = 1;
        raid.startHour = static_cast<int16_t>(19 + Random(3));
    } else {
        gRaidKind = 1;
        raid.night = 0;
        raid.startHour = static_cast<int16_t>(7 + Random(3));
    }
    raid.startMinuteOfHour = static_cast<int16_t>(Random(60));
    // Set only around this call, so that the path planner asks for no more than a target. It has
    // to be off again before other planning uses SetMissionPaths.
    gTargetOnlyPlanning = 1;
    SetMissionPaths(r);
    gTargetOnlyPlanning = 0;
    const int32_t target = gRaid[r].primaryTarget;
    // No target was picked. This returns before the keep flag and the planned raid are set, so
    // there is nothing to clear.
    if (target < 1 || !IsLocationIndex(target)) return;
    gAiKeepRaidTime = 1;
    gPlannedRaid = r;
    // A single raid is built directly against the target and scheduled only if it got a lead. For
    // a group the target travels in gAiForcedTarget, which is zeroed right after so that later
    // raids choose freely.
    if (single) {
        AIBuildRaid(static_cast<int16_t>(target), kind, 0);
        if (gRaid[r].leadGroup >= 1) SetMissionSchedule(r);
    } else {
        gAiForcedTarget = static_cast<uint16_t>(target);
        AISetRaid(0, 0, kind, 0);
        gAiForcedTarget = 0;
    }
    ClearKeepFlags();
}

// The test used throughout for whether planning produced a raid. It also refuses slot 0 and
// numbers past the table.
bool HasLead(int32_t r) {
    return r >= 1 && r < kRaidSlots && gRaid[r].leadGroup >= 1;
}

// ---- the screen ----

struct Screen {
    int16_t hq;
    bool redraw = true;
};

int32_t TitleY() {
    return 75;
}

// The plus buttons stand right of the widest text the rows can show.
int32_t PlusButtonX() {
    // Measuring the widest possible texts, not the current ones, keeps the plus buttons in one
    // column and stops them shifting as values change. A width of 160 gives 343 + 160 + 6 = 509,
    // while 140 gives 489 and falls back to 495.
    int32_t w = 0;
    for (const char* widest : {"Max Cloud Cover Level:  100", "Min Unit Morale Level:  95",
                               "Max Target Range:       2000", "Max Target Damage:      95"})
        w = std::max(w, TextWidth(widest));
    return std::max(495, 343 + w + 6);
}

void AddLimitRow(int32_t minusId, int32_t plusId, int32_t y, const char* text, const char* minusHelp,
                 const char* plusHelp) {
    PrintAtLiteral(343, y, text);
    AddButton(minusId, 320, y, kMinusArt);
    SetHelpText(minusId, "%s", minusHelp);
    AddButton(plusId, PlusButtonX(), y, kPlusArt);
    SetHelpText(plusId, "%s", plusHelp);
}

// The even id of each pair raises the limit and the odd one lowers it, as Handle expects. Cloud
// and morale limits are kept in the HQ's doctrine, range and damage limits in its location record.
void AddLimits(int32_t h, int32_t y) {
    const HQDoctrine& d = gHQDoctrine[h];
    const Location& l = gLocation[h];
    char text[kFormatLimit];
    Sprintf(text, "Max Cloud Cover Level:  %d", int32_t(d.maxCloudCover));
    AddLimitRow(9, 8, y + 22, text, "subtract 10 from max overcast level", "add 10 to max overcast level");
    Sprintf(text, "Min Unit Morale Level:  %d", int32_t(d.minMorale));
    AddLimitRow(59, 58, y + 36, text, "subtract 5 from minimum morale level",
                "add 5 to mininum morale level");
    Sprintf(text, "Max Target Range:       %d", l.maxTargetRange);
    AddLimitRow(89, 88, y + 50, text, "subtract 25 from max target range", "add 25 to max target range");
    Sprintf(text, "Max Target Damage:      %d", l.maxTargetDamage);
    AddLimitRow(79, 78, y + 64, text, "subtract 5 from max damage level", "add 5 to max damage level");
}

void AddPlotButtons(int32_t h, int32_t y) {
    const char* name = HqName(h);
    char label[64];
    Sprintf(label, "Computer Control (%s)", kOffOnWords[UnderComputer(h) ? 1 : 0]);
    AddRadioRow(77, 320, y, kButtonArt, 340, label);
    SetHelpText(77, "toggle computer control for this HQ ON or OFF");
    if (UnderComputer(h)) SetButtonState(77, CTRL_STATE_SELECTED, false, 0);

    AddRadioRow(3, 320, y + 82, kButtonArt, 340, "Plot a Single Raid");
    SetHelpText(3, "send a single raid against a target");
    AddRadioRow(4, 320, y + 96, kButtonArt, 340, "Plot a Raid Group");
    SetHelpText(4, "send a coordinated group of raids against a target area");
    // Commands 2514 and 2520 get intruders but no recon. Command 2503 gets intruders too, and
    // loses recon only in scenarios numbered above 99. The remaining commands get recon and
    // sweeps.
    const bool intrudersOnly = h == 2514 || h == 2520 || (h == 2503 && gScenarioId > 99);
    if (!intrudersOnly) {
        AddRadioRow(5, 320, y + 110, kButtonArt, 340, "Plot All Recon");
        SetHelpText(5, "plot all recon missions for %.20s", name);
    }
    if (intrudersOnly || h == 2503) {
        AddRadioRow(11, 320, y + 124, kButtonArt, 340, "Plot All Intruders");
        SetHelpText(11, "plot all intruder missions for %.20s", name);
    } else {
        AddRadioRow(10, 320, y + 124, kButtonArt, 340, "Plot All Sweeps");
        SetHelpText(10, "plot all fighter sweeps for %.20s", name);
    }
    AddRadioRow(7, 320, y + 138, kButtonArt, 340, "Plot All Raids");
    SetHelpText(7, "plot all raids for %.20s", name);
    AddRadioRow(6, 320, y + 152, kButtonArt, 340, "Cancel All Raids");
    SetHelpText(6, "cancel all raids for %.20s", name);
}

void AddTypeRows(int32_t h, int32_t y, int32_t mandatory) {
    const int32_t primary = gHQDoctrine[h].primaryTargetType;
    int32_t row = y + 250;
    // The row moves down only when a type is added, so types refused by TargetAllowed leave no
    // gap.
    auto add = [&](int32_t type) {
        const int32_t id = kTypeButtonBase + type;
        // With a mandatory type set, the list is plain text with that type in colour 1. Buttons
        // appear only when the player is free to choose.
        if (mandatory < 0) {
            AddButton(id, 50, row, kButtonArt);
            SetHelpText(id, "press to set primary target type");
            if (type == primary) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
        }
        SetTextColor(type == mandatory ? 1 : 4);
        PrintAtLiteral(70, row, TypeName(type));
        if (mandatory < 0) ReachOverLabel(id, 0, 50, 70, TypeName(type));
        row += 14;
    };
    if (Rules43()) {
        for (const int32_t t : kTypes43)
            if (TargetAllowed(h, t)) add(t);
    } else {
        for (const int32_t t : kTypes40)
            add(t);
    }
    SetTextColor(4);
}

void DrawTypePicture(int32_t type, int32_t y) {
    const int32_t slot = FindImage(kTargetPictureBase + type);
    if (slot <= 0) return;
    // At most 148 pixels wide, clear of the facts beside it at x 450.
    const Image& img = gImage[slot];
    // A scale of 4000 is full size. A picture 296 wide gets 148 * 4000 / 296 = 2000, half size,
    // and one of 148 or less is not enlarged. The hot spot is scaled by the same factor so the
    // picture stays in place.
    const int32_t scale = img.width > 148 ? 148 * 4000 / img.width : 4000;
    DrawImage(&img, 300 + img.hotX * scale / 4000, y + img.hotY * scale / 4000, nullptr, scale, nullptr);
}

void ShowTypeDescription(int32_t type) {
    char tens[8], units[2];
    TwoDigitText(type, tens, units);
    char file[32];
    Sprintf(file, "%s%s%s.txt", gGameSelect == 0 ? "vel_tgt" : "ksv_tgt", tens, units);
    // The description is left out if the pane cannot be opened; the rest of the facts are still
    // drawn.
    if (!OpenListPane(0, kDescriptionRect, -1)) return;
    ListTextFile(0, file, 0);
    DrawListPane(0, false);
}

void AddTypeFacts(int32_t type, int32_t y) {
    if (!IsTypeCode(type)) return;
    DrawTypePicture(type, y + 180);
    ShowTypeDescription(type);
    int32_t damaged = 0;
    const int32_t count = CountTargetsOfType(type, &damaged);
    char title[kFormatLimit];
    Sprintf(title, "%s  (%s)", TypeName(type), TypeCode(type));
    // A long name goes without its code rather than over the tab's edge.
    PrintAtLiteral(450, y + 194, TextWidth(title) <= kTabRight - 450 ? title : TypeName(type));
    PrintAt(450, y + 214, "number locations     %d", count);
    PrintAt(450, y + 234, "number damaged      %d", damaged);
    // A type outside the current year's list, which can still be set as mandatory or primary,
    // shows only its counts. Types 27, 28 and 30 also stop short of capacity and damage.
    if (!OfferedInGame(type)) return;
    if (IsCriticalIndustry(type)) PrintAtLiteral(450, y + 264, "CRITICAL INDUSTRY");
    if (type == 27 || type == 28 || type == 30) return;
    PrintAt(450, y + 284, "total capacity  %d", gTargetTypeValueReported[type]);
    PrintAt(450, y + 304, "damage level    %d%", GetTargetTypeDamage(type));
}

void AddHqButtons(int32_t h, int32_t y) {
    int32_t ids[10];
    const int32_t n = OfferedHqButtons(ids);
    for (int32_t k = 0; k < n; ++k) {
        const HqButton* b = FindHqButton(ids[k]);
        if (!b) continue;
        AddRadioRow(b->id, 50, y + 40 + 20 * k, kButtonArt, 70, b->label);
        SetHelpText(b->id, "set missions for %s", b->label);
        if (b->hq == h) SetButtonState(b->id, CTRL_STATE_SELECTED, false, 0);
    }
}

// The type's name, or its short code where the name would run under the
// buttons at x 320.
void PrintTypeLine(const char* format, int32_t type, int32_t y) {
    char text[kFormatLimit];
    Sprintf(text, format, TypeName(type));
    // The room is 320 - 50 - 4 = 266 pixels, measured over the whole line including the words
    // before the name.
    if (TextWidth(text) > 320 - 50 - 4) Sprintf(text, format, TypeCode(type));
    PrintAtLiteral(50, y, text);
}

// Redraws everything from scratch: panes, help texts and buttons are cleared first, so controls of
// the command shown before cannot remain active.
void Build(const Screen& s) {
    const int32_t h = s.hq;
    gPanelSize = 2;
    gAiKeepRaidTime = 0;
    CloseListPanes();
    ResetListPane(0);
    SetPanelSize(gPanelSize);
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    DrawMap(gCurrentSide, 1, 0);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    const int32_t y = TitleY();
    PrintAt(50, y, "Set Targets for %.20s", HqName(h));
    AddStripExitButton("exit this menu");
    // Without a valid command only the title and the exit button appear, because everything below
    // indexes the doctrine and location tables with h.
    if (!IsHq(h)) {
        RefreshScreen();
        return;
    }
    const int32_t mandatory = gLocation[h].mandatoryTargetType;
    const int32_t primary = gHQDoctrine[h].primaryTargetType;
    if (mandatory >= 0) {
        SetTextColor(1);
        PrintTypeLine("Mandatory Target Type: %s", mandatory, y + 22);
        SetTextColor(4);
    } else {
        PrintTypeLine("Primary Target Type: %s", primary, y + 22);
    }
    AddLimits(h, y);
    AddPlotButtons(h, y);
    AddHqButtons(h, y);
    AddTypeRows(h, y, mandatory);
    // A mandatory type overrides the primary one here as well as in the heading, though the
    // primary stays stored and returns once the mandatory type is gone.
    AddTypeFacts(mandatory >= 0 ? mandatory : primary, y);
    RefreshScreen();
}

// ---- the controls ----

void StepCloud(HQDoctrine& d, int32_t by) {
    int32_t v = d.maxCloudCover;
    // Going up is capped, so 95 becomes 100. Going down needs at least 20, so 20 becomes 10 and 10
    // stays.
    if (by > 0 && v < 100) v = std::min(v + by, 100);
    if (by < 0 && v > 19) v += by;
    d.maxCloudCover = static_cast<uint8_t>(v);
}

// Morale and damage limits keep within 5..95 in steps of 5.
template <typename T> void StepFive(T& value, int32_t by) {
    // Only the sign of by matters. Among multiples of 5, 85 rises to 90 and stops there, and 10
    // falls to 5 and stops. It is a template because the two limits are stored in different fields
    // of their own type.
    const int32_t v = value;
    if (by > 0 && v < 90) value = static_cast<T>(v + 5);
    if (by < 0 && v > 9) value = static_cast<T>(v - 5);
}

// The range runs round: past the farthest it starts again near, and below
// the nearest it jumps to the farthest.
void StepRange(int32_t& range, int32_t by) {
    if (by > 0) {
        // The second test sees the value just raised: 1475 becomes 1500 and turns into 50 in the
        // same click. Going down, 75 becomes 50 and the next click gives 2000.
        if (range < 1500) range += 25;
        if (range >= 1500) range = 50;
    } else {
        if (range > 74)
            range -= 25;
        else
            range = 2000;
    }
}

void ShowNoResources(int32_t h, const char* format) {
    ShowMessage(1, format, HqName(h));
}

// Planner runs for the command into the first free slot, until that slot has a lead unit.
void PlanPasses(int32_t h, int32_t attempts, bool recon, bool sweep, bool setPlanned, const char* failure) {
    // Repeats PlanAirMissions up to the given number of attempts and then shows either the mission
    // list or the failure message. Nothing is planned or shown when no slot can be had.
    gCurrentHQ = static_cast<uint16_t>(h);
    ClearKeepFlags();
    const int16_t r = AllocRaid();
    if (r < 1) return;
    // The player's choice of automatic planning is not the planner's to undo.
    const uint8_t autoPlan = gAutoPlan;
    for (int32_t n = 0; n < attempts && !HasLead(r); ++n) {
        // Both flags are set again for each pass and cleared straight after it, so that no later
        // planning run is limited to recon or sweeps by mistake.
        gPlanReconMissions = recon ? 1 : 0;
        gPlanSweepMissions = sweep ? 1 : 0;
        if (setPlanned) gPlannedRaid = r;
        PlanAirMissions();
        gPlanReconMissions = 0;
        gPlanSweepMissions = 0;
    }
    gAutoPlan = autoPlan;
    if (HasLead(r))
        MissionList();
    else
        ShowNoResources(h, failure);
}

void PlotFor(int32_t h, bool single) {
    gCurrentHQ = static_cast<uint16_t>(h);
    ClearKeepFlags();
    // The slot is only looked up here, not taken. The plot allocates its own, and the check
    // afterwards relies on it being this same one.
    const int16_t r = FirstFreeRaid();
    if (r < 1) return;
    if (single)
        PlotSingleRaid();
    else
        PlotRaidGroup();
    if (!HasLead(r))
        ShowNoResources(h, single ? "%.20s ~ does not have adequate resources%3175@"
                                  : "%.20s ~ does not have adequate resources%3176@");
    else
        MissionList();
}

// Handles a chosen control; false for an id the screen does not know.
bool Handle(Screen& s, int32_t id) {
    const int32_t h = s.hq;
    // Tested before the command is checked, so a screen opened without a valid command can still
    // be switched to a real one.
    if (const HqButton* b = FindHqButton(id)) {
        s.hq = b->hq;
        return true;
    }
    if (!IsHq(h)) return false;
    HQDoctrine& d = gHQDoctrine[h];
    Location& l = gLocation[h];
    if (id >= kTypeButtonBase && id < kTypeButtonBase + kLocationTypeCount) {
        // The id carries the type: button 113 stores type 13.
        d.primaryTargetType = static_cast<uint8_t>(id - kTypeButtonBase);
        return true;
    }
    switch (id) {
    case 8:
    case 9:
        StepCloud(d, id == 8 ? 10 : -10);
        return true;
    case 58:
    case 59:
        StepFive(d.minMorale, id == 58 ? 1 : -1);
        return true;
    case 78:
    case 79:
        StepFive(l.maxTargetDamage, id == 78 ? 1 : -1);
        return true;
    case 88:
    case 89:
        StepRange(l.maxTargetRange, id == 88 ? 1 : -1);
        return true;
    case 77:
        d.computerControl = d.computerControl ? 0 : 1;
        SetSubHQControl(h);
        // PlotAllHQRaids does nothing while this flag is set, so clearing it lets a command just
        // handed to the computer be planned the same day.
        if (d.computerControl) gDailyPlotDone = 0;
        return true;
    case 3:
    case 4:
        PlotFor(h, id == 3);
        return true;
    case 5:
        PlanPasses(h, 2, true, false, false,
                   "%.20s ~ does not have adequate resources ~ or there are no targets in range%3177@");
        return true;
    // Sweeps and intruders share one planner run; the screen offers a command only one of the two
    // buttons.
    case 10:
    case 11:
        PlanPasses(h, 2, false, true, true,
                   "%.20s ~ does not have adequate resources ~ or there are no targets in range%3178@");
        return true;
    case 7:
        PlanPasses(h, 3, false, false, true,
                   "%.20s ~ does not have adequate resources ~ or there are no targets in range%3179@");
        return true;
    case 6:
        CancelHQRaids(h);
        MissionList();
        return true;
    default:
        return false;
    }
}

// ---- the automatic planning ----

struct AutoHq {
    int16_t hq;
    // Indexes into gZoneCloudCover. The command's cloud limit is tested against both zones, and
    // equal values mean that one zone decides.
    int16_t zoneA, zoneB;
};

constexpr AutoHq kAutoHqs40[] = {{2501, 0, 0}, {2506, 0, 0}, {2511, 0, 0}, {2514, 0, 0}};
constexpr AutoHq kAutoHqs43[] = {{2503, 0, 1}, {2535, 0, 0}, {2501, 0, 1}, {2534, 0, 0}, {2536, 4, 4},
                                 {2502, 4, 4}, {2519, 4, 4}, {2520, 4, 4}, {2537, 0, 0}};

bool OnMap(int32_t h) {
    return IsHq(h) && InMapBounds(gLocationPos[h].x, gLocationPos[h].y);
}

// The attacking commands the automatic planning goes through, in its order.
std::span<const AutoHq> AutoHqs() {
    return Rules43() ? std::span<const AutoHq>(kAutoHqs43) : std::span<const AutoHq>(kAutoHqs40);
}

// Makes up to five passes for one command and stops once slot r, the one free before planning
// began, has a lead.
void AutoPlanHq(const AutoHq& a, int16_t r) {
    const int32_t h = a.hq;
    gCurrentHQ = static_cast<uint16_t>(h);
    gDailyPlotDone = 1;
    for (int32_t n = 0; n <= 4; ++n) {
        // For this command the fourth and fifth passes, n 3 and 4, plan sweeps after the earlier
        // ones have brought no lead.
        if (h == 2537 && n > 2) gPlanSweepMissions = 1;
        gPlannedRaid = AllocRaid();
        PlanAirMissions();
        gPlanSweepMissions = 0;
        // Reached when automatic planning is off after the pass. The menu opens only after the
        // first pass, and only if the limit covers both zones: a limit of 60 with covers of 50 and
        // 70 does not. In the other cases planning is switched back on.
        if (gAutoPlan == 0) {
            const int32_t cloud = gHQDoctrine[h].maxCloudCover;
            const bool clear = cloud >= gZoneCloudCover[a.zoneA] && cloud >= gZoneCloudCover[a.zoneB];
            // Nothing to attack under a sky the command accepts: the player looks at its settings.
            if (!HasLead(r) && clear && n == 0) {
                SetTargetsMenu(static_cast<int16_t>(h));
                // The screen lets go of the command on leaving; its passes go on.
                gCurrentHQ = static_cast<uint16_t>(h);
            } else {
                gAutoPlan = 1;
            }
        }
        // Each pass is followed by a recon run except in these three scenarios. The lead test
        // comes after it, so recon that fills slot r also ends the loop.
        if (!IsOneOf(gScenarioId, {102, 103, 107})) {
            gPlanReconMissions = 1;
            PlanAirMissions();
            gPlanReconMissions = 0;
        }
        if (HasLead(r)) break;
    }
}

} // namespace

void SetTargetsMenu(int16_t h) {
    PushDStack("In SetTargetsMenu");
    Screen s{ScenarioHq(h)};
    gPlanReconMissions = 0;
    // A reference into the preferences themselves, so raising the level takes effect at once. The
    // loop must be left by its break, never by a return, or the saved level would not be put back.
    int32_t& level = gPrefs.word[PREF_MESSAGE_LEVEL];
    const int32_t savedLevel = level;
    level = 1;
    for (;;) {
        if (s.redraw || gRedrawScreen) {
            Build(s);
            s.redraw = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse();
        if (id != -1) ClosePanel(1);
        // Leaving is checked before Handle, so a choice that arrives together with the end of the
        // screen is dropped.
        if (id == ID_ESCAPE || gScreenExit) break;
        if (id != -1) {
            if (Handle(s, id)) s.redraw = true;
            continue;
        }
        // The map scrolls at its edges only while no control is chosen, and a scroll forces a full
        // rebuild.
        if (EdgeScrollMap()) s.redraw = true;
    }
    level = savedLevel;
    gCurrentHQ = 0;
    gAiKeepRoute = 0;
    gAiKeepAltitude = 0;
    gPanelSize = 2;
    CloseListPanes();
    PopDStack();
}

void PlotSingleRaid() {
    PlotAimedRaid(true);
}

void PlotRaidGroup() {
    PlotAimedRaid(false);
}

void PlotAllHQRaids() {
    // Works only in control modes 1 and 2. AutoPlanHq sets gDailyPlotDone during the loop, but the
    // flag is tested only here, so the remaining commands still get their turn.
    if ((gControlMode != 1 && gControlMode != 2) || gDailyPlotDone) return;
    for (const AutoHq& a : AutoHqs()) {
        if (!OnMap(a.hq)) continue;
        const int16_t r = AllocRaid();
        // Tested anew for each command, since planning the one before may have changed the
        // setting.
        if (gAutoPlan != 1) continue;
        if (!UnderComputer(a.hq)) {
            // A command left to the player stops continuous play for its turn.
            gContinuousPlay = 0;
            continue;
        }
        AutoPlanHq(a, r);
    }
    gCurrentHQ = 0;
    // The game resumes only if automatic planning is on and no command left to the player has
    // ended continuous play in the loop above.
    if (gAutoPlan && gContinuousPlay) gPaused = 0;
}

// Uses the same table and map test as PlotAllHQRaids, so a command off the map does not count even
// if the computer controls it.
bool AnyCommandUnderComputer() {
    for (const AutoHq& a : AutoHqs())
        if (OnMap(a.hq) && UnderComputer(a.hq)) return true;
    return false;
}
