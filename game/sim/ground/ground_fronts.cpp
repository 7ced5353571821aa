/*
 * Drives the scripted Allied advance over the map. AlliedAdvance runs the dated landings, then
 * steps each front whose gFrontDelay is below 2. Both post a news code and call CapturePlace,
 * which marks places of side 1 with a captureTimer and a groundLink; before day 1 it carries the
 * capture out itself through ChangeAirfieldHands or LosePlace. New defence lines go into free
 * slots, which LosePlace supplies by moving lost places off the map. Position and side are held in
 * both gLocation and gLocationPos, so a change has to reach both.
 */
#include "game/sim/ground/ground_fronts.h"

#include <algorithm>
#include <cstring>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/setup/scenario_import.h"
#include "game/sim/ground/place_names.h"
#include "game/screen_calls.h"

namespace {

struct Rect {
    int16_t x1, y1, x2, y2;
};

// One step of a front, picked by front and then by gFrontPhase. The edges of the rectangle count
// as inside. The code goes into gGroundWarNews, where it selects the row of kNewsPoint that
// CaptureDelay measures from.
struct FrontStep {
    Rect rect;
    const char* news; // null: none
    int16_t code;
};

// clang-format off
constexpr FrontStep kFrontSteps[3][3] = {
    {{{850, 1039, 1086, 1460}, "======================== ~ ALLIES INVADE ITALY !!! ~ ========================%235@", 0},
     {{660, 880, 900, 1110}, "======================= ~ BREAKOUT IN ITALY !!! ~ ALLIES ADVANCE ON ROME ~ =======================%236@", 4},
     {{545, 650, 900, 900}, "======================= ~ GOTHIC LINE COLLAPSES !!! ~ =======================%237@", 5}},
    {{{135, 1, 240, 422}, "======================== ~ ALLIES INVADE NORMANDY !!! ~ ========================%238@", 6},
     {{1, 285, 545, 700}, "========================== ~ BREAKOUT IN NORMANDY !!! ~ ALLIES ADVANCE ON PARIS ~ =======================++=%239@", 7},
     {{500, 1, 900, 650}, "========================== ~ WEST WALL COLLAPSES !!! ~ ==========================%240@", 9}},
    {{{1221, 1, 1999, 1460}, "++======================== ~ SOVIETS CRUSH 6TH ARMY ~ RUMANIA SURRENDERS !!! ~ ==========================%241@", 11},
     {{1000, 1, 1250, 1460}, "++======================== ~ EAST FRONT COLLAPSES !!! ~ ==========================%242@", 12},
     {{0, 0, 0, 0}, nullptr, 0}},
};
// clang-format on
constexpr int16_t kFrontCommand[3] = {2519, 2528, 9999};
// The new gFrontDelay after a front's first and second step: Italy gets 270, then 300.
constexpr int16_t kPhase1Delay[3] = {270, 50, 180};
constexpr int16_t kPhase2Delay[3] = {300, 240, 999};

struct DatedEvent {
    int16_t day, month, year;
    const char* news;
    int16_t code;
    Rect rect;
    int16_t command;
};

// clang-format off
constexpr DatedEvent kSardinia = {18, 9, 43, "======================== ~ ALLIES INVADE SARDINIA !!! ~ ========================%230@", 1, {440, 1075, 620, 1250}, 2519};
constexpr DatedEvent kCorsica = {3, 10, 43, "======================== ~ ALLIES INVADE CORSICA !!! ~ ========================%231@", 2, {440, 950, 620, 1050}, 2519};
constexpr DatedEvent kAnzio = {22, 1, 44, "======================== ~ ALLIES INVADE ANZIO !!! ~ ========================%232@", 3, {760, 1075, 795, 1090}, 2519};
constexpr DatedEvent kSouthernFrance = {15, 8, 44, "======================== ~ ALLIES INVADE ~ SOUTHERN FRANCE !!! ~ ========================%233@", 10, {1, 700, 545, 925}, 2536};
constexpr DatedEvent kSaarland = {1, 11, 44, "======================== ~ ALLIED 3RD ARMY ~ ATTACKS THE SAARLAND !!! ~ ========================%234@", 8, {500, 485, 574, 600}, 2534};
// clang-format on

// Reference points of the capture delays, by news code 0-12.
constexpr int16_t kNewsPoint[13][2] = {{920, 1330}, {610, 1250}, {620, 1050}, {775, 1090}, {845, 1106},
                                       {730, 880},  {215, 395},  {175, 425},  {500, 500},  {600, 430},
                                       {480, 910},  {1600, 800}, {1225, 300}};

constexpr int32_t kSouthernFranceTrigger = 2319;
constexpr int32_t kSouthernFranceHeld = 2197;

bool IsToday(int32_t day, int32_t month, int32_t year) {
    return gDayOfMonth == day && gMonth == month && gYear == year;
}

void ShowNews(const char* news, int16_t code) {
    ShowMessageIfLevel(0, news);
    gGroundWarNews = code;
}

// The news must come before the capture, because CaptureDelay measures from the point that
// gGroundWarNews selects. The other way round, the delays would be reckoned from the previous
// event.
void RunEvent(const DatedEvent& e) {
    PlayBattleSound();
    ShowNews(e.news, e.code);
    CapturePlace(e.rect.x1, e.rect.y1, e.rect.x2, e.rect.y2, e.command);
}

// The southern-France landing waits until its staging place is neither
// scheduled for capture nor held back.
// Without that place on the map nothing would stop the early trigger from
// landing again every day, so only the date counts.
bool SouthernFranceDue() {
    const bool day = IsToday(kSouthernFrance.day, kSouthernFrance.month, kSouthernFrance.year);
    const Location& held = gLocation[kSouthernFranceHeld];
    const bool staged = held.type >= 0 && held.x > 0 && held.y > 0;
    // LosePlace writes a delay of 9999, so a lost trigger place passes the test above 9000 and
    // lets the landing come before its date. That early way also needs the staging place to be on
    // the map.
    if (!day && (!staged || gLocation[kSouthernFranceTrigger].delay <= 9000)) return false;
    return held.captureTimer == 0 && held.delay == 0;
}

// Captures the area of the current phase, then moves the front to the next. Italy's first step
// posts code 0, captures, sets phase 1 and delay 270; its second sets phase 2 and delay 300; its
// third sets phase 3 and delay 9999, far above the limit AlliedAdvance tests. A step without news
// leaves the former news code in force.
void StepFront(int32_t f) {
    PlayBattleSound();
    const int32_t phase = gFrontPhase[f];
    if (phase >= 0 && phase < 3) {
        const FrontStep& s = kFrontSteps[f][phase];
        if (s.news != nullptr) ShowNews(s.news, s.code);
        CapturePlace(s.rect.x1, s.rect.y1, s.rect.x2, s.rect.y2, kFrontCommand[f]);
    }
    gFrontPhase[f] = static_cast<int16_t>(phase + 1);
    // The new lines have to follow the capture above, since points of theirs lie inside its
    // rectangle. The Gustav Line point 851, 1095 is within 850-1086 by 1039-1460 and would be
    // scheduled for capture as soon as it was made.
    if (gFrontPhase[f] == 1) {
        gFrontDelay[f] = kPhase1Delay[f];
        if (f == kItalianFront) {
            MakeGustavLine();
            ItalySurrenders();
        } else if (f == kWesternFront) {
            MakeNormandyFront();
        }
    } else if (gFrontPhase[f] == 2) {
        gFrontDelay[f] = kPhase2Delay[f];
        if (f == kItalianFront)
            MakeGothicLine();
        else if (f == kWesternFront)
            MakeWestWall();
    } else {
        gFrontDelay[f] = 9999;
    }
}

void ClearPlaceDefences(Location& l) {
    l.groupCount = 0;
    l.reportedDamage = 0;
    l.reportedFighters = 0;
    l.reportedBalloons = 0;
    l.reportedHeavyFlak = 0;
    l.reportedLightFlak = 0;
    std::memset(l.deviceSlot, 0, sizeof l.deviceSlot);
    std::memset(l.deviceCount, 0, sizeof l.deviceCount);
}

struct Point {
    int16_t x, y;
};

// What the places of one line or set have in common. A delays array passed to MakePlaces overrides
// the delay here. With -1 and no array the place ends with delay 0, because its slot is cleared
// first.
struct FrontPlaces {
    const char* name;
    int16_t command;
    int16_t size;
    bool hidden;
    int16_t delay; // -1: left as it is
};

// Each place takes the first slot off the map; one that finds none is not made.
template <size_t N>
void MakePlaces(const FrontPlaces& f, const Point (&at)[N], const int16_t* delays = nullptr) {
    if (!GroundWarActive()) return;
    for (size_t k = 0; k < N; ++k) {
        const int32_t i = FindFreeLocation();
        // When no slot is free the remaining points are dropped, and the places already made stay.
        if (i >= kLocationSlots) return;
        Location& l = gLocation[i];
        LocationPos& p = gLocationPos[i];
        // A reused slot keeps nothing of the place that was lost there.
        std::memset(&l, 0, sizeof l);
        std::memset(&p, 0, sizeof p);
        ForgetLocationLayout();
        SetPlaceName(l, f.name);
        l.x = at[k].x;
        l.y = at[k].y;
        p.x = at[k].x;
        p.y = at[k].y;
        l.side = 1;
        p.side = 1;
        l.type = LOC_AREA;
        l.parent = f.command;
        l.size = f.size;
        p.hidden = f.hidden ? 1 : 0;
        if (delays != nullptr)
            l.delay = delays[k];
        else if (f.delay >= 0)
            l.delay = f.delay;
        // iconType and altType get the same value here, as they do in ChangeAirfieldHands and
        // LosePlace.
        if (f.size == kRoadJunctionSize) {
            p.iconType = -1;
            l.altType = -1;
        }
    }
}

} // namespace

// A slot is free only when both coordinates are below 1, which the -1, -1 from LosePlace
// satisfies. Slot 0 is never handed out. Callers must compare the result with kLocationSlots
// before using it as an index.
int32_t FindFreeLocation() {
    for (int32_t i = 1; i < kLocationSlots; ++i)
        if (gLocation[i].x < 1 && gLocation[i].y < 1) return i;
    return kLocationSlots;
}

// Sardinia, Corsica, Anzio and the Saarland need their exact date, so a day without this call
// would skip them. A front step is not tied to a date and runs at the next call that finds its
// delay below 2.
void AlliedAdvance() {
    if (!GroundWarActive() || gYear < 43) return;
    for (const DatedEvent* e : {&kSardinia, &kCorsica, &kAnzio}) {
        if (!IsToday(e->day, e->month, e->year)) continue;
        RunEvent(*e);
        if (e == &kAnzio) MakeAnzioFront();
    }
    if (SouthernFranceDue()) RunEvent(kSouthernFrance);
    if (IsToday(kSaarland.day, kSaarland.month, kSaarland.year)) RunEvent(kSaarland);
    for (int32_t f = kItalianFront; f <= kEasternFront; ++f)
        if (gFrontDelay[f] < 2) StepFront(f);
}

// Schedules every place of side 1 in the rectangle. Airfields get the new command in groundLink
// and change hands; other places get -2 and are lost. The eastern front passes 9999, which is no
// location slot, so its airfields are lost too. Before day 1 CaptureDelay gives 0 and the result
// is applied at once.
void CapturePlace(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t command) {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.side != 1 || l.x < x1 || l.x > x2 || l.y < y1 || l.y > y2) continue;
        const bool airfield = l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
        // In scenarios up to 99, airfields in slots 461 to 479 are lost instead of handed over.
        const bool exempt = i >= 461 && i <= 479 && gScenarioId <= 99;
        if (airfield && command < kLocationSlots && !exempt) {
            l.captureTimer = static_cast<int16_t>(CaptureDelay(i));
            // Splits the airfields taken for 2519 by slot number: of slots 1000 to 1004, the first
            // two go to 2536 and the other three stay with 2519.
            l.groundLink = static_cast<int16_t>(command == 2519 && i % 5 < 2 ? 2536 : command);
            if (gDay < 1) ChangeAirfieldHands(i);
        } else {
            l.captureTimer = static_cast<int16_t>(CaptureDelay(i));
            l.groundLink = -2;
            if (gDay < 1) LosePlace(i);
        }
    }
}

// The time grows with the distance from the latest news point, and the first matching region sets
// the rate. A distance of 120 gives d = 10: an ordinary place at 215, 515 after news code 6 gets
// 10 + 2 = 12 days, a division there 14. With x at 901 or more the same distance gives 10 / 6 = 1,
// so 3 days. From day 1 on a valid place thus gets at least 2.
int32_t CaptureDelay(int32_t place) {
    if (gDay < 1 || !IsLocationIndex(place)) return 0;
    const Location& l = gLocation[place];
    // A code outside 0-12 falls back to row 0, which keeps the index inside kNewsPoint.
    const int32_t news = gGroundWarNews >= 0 && gGroundWarNews <= 12 ? gGroundWarNews : 0;
    const int32_t d = MapDistance(l.x, l.y, kNewsPoint[news][0], kNewsPoint[news][1]) / 12;
    const bool division = l.type == LOC_TROOPS;
    int32_t t;
    if (l.x >= 901 || l.y >= 1151)
        t = d / 6;
    else if (news == 10)
        t = d / 3;
    else if (l.y > 1050)
        t = d / 2;
    else if (l.x <= 149 && l.y <= 389)
        t = 0;
    else if ((l.y < 430 && l.x > 255) || l.y < 390)
        t = d + 3;
    else if (d > 2 || division || l.size == kRoadJunctionSize)
        t = d;
    else
        t = 0;
    return t + (division ? 4 : 2);
}

// Expects groundLink to hold the new command, as CapturePlace leaves it; a link such as -2 turns
// the handover into a loss.
void ChangeAirfieldHands(int32_t place) {
    if (!IsLocationIndex(place)) return;
    Location& l = gLocation[place];
    // A division's link names the place it holds, not a command: it falls instead.
    if (l.type == LOC_TROOPS || l.groundLink < 1 || l.groundLink >= kLocationSlots) {
        LosePlace(place);
        return;
    }
    l.parent = l.groundLink;
    l.side = 0;
    ForgetLocationLayout();
    gLocationPos[place].side = 0;
    gLocationPos[place].iconType = 8;
    l.altType = 8;
    ClearPlaceDefences(l);
    if (gDay > 0) l.delay = 7;
    // Groups still based here would be left on a field of the other side, so they lose their base
    // and wait 30 under 508.
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        Group& grp = gGroup[g];
        if (grp.base != place) continue;
        grp.base = 0;
        grp.hq = 508;
        grp.arrivalDelay = 30;
    }
}

// A division is not removed: it takes 95 points of damage and reappears in the rear, with its
// capture cleared so that the old timer cannot strike it again. Any other place is taken off the
// map.
void LosePlace(int32_t place) {
    if (!IsLocationIndex(place)) return;
    Location& l = gLocation[place];
    LocationPos& p = gLocationPos[place];
    if (l.type == LOC_TROOPS) {
        HighlightTarget(place, 1);
        PlayBattleSound();
        // The precision of 20 is needed, because SetPlaceName can fill the name field without a
        // terminator and a plain %s would read past it.
        ShowMessageIfLevel(
            0,
            "=========================== ~ %.20s Division is DESTROYED!!! ~ ===========================%224@",
            l.name);
        DivisionHit(place, 95);
        l.captureTimer = 0;
        l.groundLink = 0;
        int32_t x, y;
        if (l.parent == 495) {
            x = 600 + Random(200);
            y = 750 + Random(25);
        } else {
            static constexpr int32_t kRearX[4] = {550, 550, 650, 800};
            // The rear moves with the western phase: x starts at 550 in phases 0 and 1, 650 in
            // phase 2 and 800 in phase 3. The clamp keeps other phases inside the table.
            const int32_t phase = std::clamp<int32_t>(gFrontPhase[kWesternFront], 0, 3);
            x = kRearX[phase] + Random(25);
            y = 250 + Random(300);
        }
        l.x = static_cast<int16_t>(x);
        l.y = static_cast<int16_t>(y);
        p.x = x;
        p.y = y;
        return;
    }
    // The type is left as it was, so a lost slot is recognised by its coordinates. The delay of
    // 9999 is also what SouthernFranceDue looks for.
    l.delay = 9999;
    l.captureTimer = 0;
    l.side = 0;
    ForgetLocationLayout();
    l.groundLink = 6000;
    l.altType = 0;
    l.x = -1;
    l.y = -1;
    p.x = -1;
    p.y = -1;
    p.side = 0;
    p.iconType = 0;
    p.hidden = 1;
}

// Only groups with no arrival delay are disbanded and counted. The 9999 set here keeps a second
// call from counting them again.
void ItalySurrenders() {
    ShowMessageIfLevel(0, "===================== ~ ITALY SURRENDERS !!! ~ =====================%227@");
    int32_t n = 0;
    for (int32_t g = 1; g < kGroupSlots; ++g) {
        Group& grp = gGroup[g];
        if (grp.nationality != 1 || grp.arrivalDelay != 0) continue;
        grp.base = 0;
        grp.arrivalDelay = 9999;
        ++n;
    }
    ShowMessageIfLevel(0, "%d Italian Air Units ~ are DISBANDED !!!%228@", n);
}

// The rules run in order on the same field, so one place can pass through several. A 2528 place at
// 400, 300 with delay 0 first becomes 2516 and then 2505. One at 300, 400 becomes 2516 and is then
// shared out by slot number. Changing the order changes the result.
void ReassignCommandZones() {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        const int32_t x = l.x, y = l.y, d = l.delay;
        if (l.groupCount >= 1) continue; // every rule wants an empty place
        int16_t& c = l.parent;
        if (c == 2516 && x > 390 && y > 350) c = 2528;
        if (c == 2528) {
            if (x >= 211 && x <= 390 && y < 430)
                c = 2516;
            else if (x > 390 && y < 351)
                c = 2516;
        }
        if (c == 2527 && d != 0) c = 2528;
        if (c == 2528 && x < 450 && y > 425 && d == 0) c = 2527;
        if ((c == 2516 || c == 2517 || c == 2518) && x >= 391 && x <= 454 && d < 2) c = 2505;
        // Slot 4 goes to 2517 and slot 5 to 2518, while slots 6, 8 and 9 stay. The choice rests on
        // the slot alone, so repeated calls agree.
        if (c == 2516) {
            if (i % 3 == 1)
                c = 2517;
            else if (i % 6 == 5)
                c = 2518;
        }
    }
    ForgetLocationLayout();
}

void MakeAnzioFront() {
    static constexpr Point kAt[] = {{775, 1075}, {785, 1075}, {795, 1085}, {795, 1092}};
    MakePlaces({"Anzio front%217@", 495, kFrontLineSize, false, 0}, kAt);
}

void MakeGothicLine() {
    static constexpr Point kAt[] = {{665, 880}, {680, 880}, {695, 882}, {710, 884}, {725, 886},
                                    {740, 888}, {755, 890}, {770, 892}, {785, 894}};
    MakePlaces({"Gothic Line%218@", 495, kFrontLineSize, false, 7}, kAt);
}

void MakeGustavLine() {
    static constexpr Point kAt[] = {{845, 1105}, {851, 1095}, {857, 1085}, {863, 1075},
                                    {869, 1065}, {875, 1055}, {881, 1045}, {886, 1037}};
    MakePlaces({"Gustav Line%219@", 495, kFrontLineSize, false, 14}, kAt);
}

void MakeWestWall() {
    static constexpr Point kAt[] = {{490, 280}, {515, 285}, {530, 285}, {555, 300}, {565, 310}, {555, 320},
                                    {555, 330}, {555, 340}, {550, 350}, {545, 360}, {545, 370}, {550, 380},
                                    {555, 390}, {550, 400}, {545, 410}, {540, 420}, {540, 430}, {545, 440},
                                    {550, 450}, {555, 460}, {560, 470}, {565, 480}, {575, 485}, {585, 490},
                                    {590, 495}, {595, 510}, {590, 520}, {585, 535}, {580, 545}, {575, 555},
                                    {575, 570}, {575, 585}, {575, 600}};
    MakePlaces({"West Wall%220@", 496, kFrontLineSize, false, 0}, kAt);
}

// Three rows of five points with delays 0, 7 and 14. The two arrays are matched by index and
// MakePlaces does not check the length of the second, so they must grow together.
void MakeNormandyFront() {
    static constexpr Point kAt[] = {{183, 408}, {201, 416}, {219, 422}, {237, 426}, {255, 410},
                                    {174, 404}, {192, 412}, {210, 420}, {228, 424}, {246, 424},
                                    {183, 418}, {201, 426}, {219, 432}, {237, 436}, {256, 420}};
    static constexpr int16_t kDelay[] = {0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 14, 14, 14, 14, 14};
    MakePlaces({"Normandy front", 496, kFrontLineSize, false, 0}, kAt, kDelay);
}

// Junctions keep capacity 0 from the cleared slot, so the supply search accepts them by their size
// code and charges them as road.
void MakeFranceRoadJunctions() {
    static constexpr Point kAt[] = {{176, 435}, {195, 445}, {250, 450}, {195, 485}, {250, 475}, {300, 610},
                                    {180, 590}, {185, 570}, {190, 550}, {185, 510}, {240, 570}, {250, 640},
                                    {175, 460}, {215, 450}, {125, 445}, {190, 390}, {190, 410}, {290, 430},
                                    {265, 440}, {280, 540}, {100, 430}, {330, 575}, {155, 455}, {120, 475},
                                    {130, 575}, {235, 470}, {448, 835}, {470, 860}, {455, 845}, {440, 825},
                                    {425, 700}, {435, 680}, {435, 805}, {460, 640}, {480, 620}};
    MakePlaces({"road junction", 496, kRoadJunctionSize, true, -1}, kAt);
}

void MakeItalyRoadJunctions() {
    static constexpr Point kAt[] = {{995, 1160}, {930, 1165}, {920, 1125}, {950, 1110}, {985, 1260},
                                    {960, 1215}, {820, 1060}, {840, 1015}, {830, 975},  {730, 975},
                                    {765, 900},  {975, 1110}, {775, 850},  {715, 825},  {825, 770},
                                    {650, 830},  {580, 810},  {950, 1100}, {900, 1100}, {900, 1080},
                                    {700, 865},  {665, 865}};
    MakePlaces({"road junction", 495, kRoadJunctionSize, true, -1}, kAt);
}
