#include "ui/info/campaign_info.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/setup/scenario_import.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/info/order_of_battle.h"
#include "ui/info/score_panels.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/kit/screen_kit.h"

namespace {

constexpr int32_t kOrderOfBattleId = 11;
constexpr int32_t kY0 = 75;

bool IsGroundScenario() {
    return gScenarioId == 101 || gScenarioId == 108 || gScenarioId == 109;
}

int32_t TypeSide(int32_t t, bool groundForm) {
    if (groundForm) return t >= 1 && t <= 200 ? 1 : 0;
    return t < 200 ? 1 : 0;
}

const char* AttackerName(bool numbered) {
    if (gDataSet43 == 1) return numbered ? "Allied%2758@" : "Allied";
    return numbered ? "Luftwaffe%2757@" : "Luftwaffe";
}
const char* DefenderName(bool numbered) {
    if (gDataSet43 == 1) return numbered ? "Axis%2760@" : "Axis";
    return numbered ? "RAF%2759@" : "RAF";
}

void Bold() {
    SetFont(&gFontBold);
    SetFontColor(&gFontBold, 4);
}
void Normal() {
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
}

void BeginBuild() {
    CloseListPanes();
    gPanelSize = 2;
    SetPanelSize(gPanelSize);
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    DrawMap(gCurrentSide, 0, 0);
}

struct AttritionColumns {
    int32_t today, campaign, note, typeName[2];
};

void AttritionLines(const CampaignTally& t, const AttritionColumns& c, bool numbered) {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t y = kY0 + (side == 0 ? 264 : 334);
        const char* name = side == 0 ? AttackerName(numbered) : DefenderName(numbered);
        // Each label keeps the gap before the day's figure: the longest,
        // "Luftwaffe Highest Aircraft Losses", ran up to it.
        PrintFitted(50, y, c.today, numbered ? "%s Sorties%2781@" : "%s Sorties", name);
        PrintAt(c.today, y, "%d", gSortiesToday[side]);
        PrintAt(c.campaign, y, "%d", gSorties[side]);
        PrintFitted(50, y + 11, c.today, numbered ? "%s Aircraft Losses%2782@" : "%s Aircraft Losses", name);
        PrintAt(c.today, y + 11, "%d", t.lossesToday[side]);
        PrintAt(c.campaign, y + 11, "%d", t.losses[side]);
        if (side == 0)
            PrintAt(c.note, y + 11, "(to AA fire %d:%d / %d:%d)", gFlakDestroyedToday, gFlakDamagedToday,
                    gFlakDestroyed, gFlakDamaged);
        else
            PrintAt(c.note, y + 11, "(on ground %d:%d / %d:%d)", gGroundDestroyedToday, gGroundDamagedToday,
                    gGroundDestroyed, gGroundDamaged);
        const char* highest =
            side == 0 ? (numbered ? "%s Highest Aircraft Losses%2783@" : "%s Highest Aircraft Losses")
                      : "%s Highest Aircraft Losses%2839@";
        PrintFitted(50, y + 22, c.today, highest, name);
        const int32_t type = t.worstType[side];
        if (type > 0) {
            PrintAt(c.today, y + 22, "%d", gTypeLossesToday[type]);
            PrintAt(c.campaign, y + 22, "%d", gTypeLosses[type]);
            PrintAt(c.typeName[side], y + 22, "%.20s", gPlaneType[type].name);
        }
        static constexpr const char* kPilots[3] = {"%s Pilots KIA", "%s Pilots MIA", "%s Pilots WIA"};
        static constexpr const char* kPilotsNumbered[3] = {"%s Pilots KIA%2792@", "%s Pilots MIA%2793@",
                                                           "%s Pilots WIA%2794@"};
        const int16_t today[3] = {gPilotsKilledToday[side], gPilotsMissingToday[side],
                                  gPilotsWoundedToday[side]};
        const int16_t all[3] = {gPilotsKilled[side], gPilotsMissing[side], gPilotsWounded[side]};
        for (int32_t k = 0; k < 3; ++k) {
            PrintFitted(50, y + 33 + 11 * k, c.today, numbered ? kPilotsNumbered[k] : kPilots[k], name);
            PrintAt(c.today, y + 33 + 11 * k, "%d", today[k]);
            PrintAt(c.campaign, y + 33 + 11 * k, "%d", all[k]);
        }
    }
}

void Build(const CampaignTally& t) {
    BeginBuild();
    const int32_t y0 = kY0;
    const bool shortForm = CampaignInfoShortForm();
    // A campaign with no defender points yet divides by 1.
    const ScoreTerms terms = CurrentScoreTerms();
    Bold();
    PrintAt(50, y0, "CAMPAIGN INFORMATION    %d/%d/%d", gMonth, gDayOfMonth, gYear);
    Normal();
    PrintAtLiteral(50, y0 + 25, "Campaign Type:");
    PrintAt(150, y0 + 25, "%d day 19%d campaign", gLastDay, gYear);
    PrintAtLiteral(50, y0 + 36, "Turn:");
    PrintAt(150, y0 + 36, "%d", gDay);
    Bold();
    PrintAtLiteral(50, y0 + 69, "SCORE SUMMARY");
    Normal();
    if (shortForm) {
        PrintAt(50, y0 + 80, "Attacker Points:  %5d", gAttackerPoints);
        PrintAt(300, y0 + 80, "Defender Points:  %5d", gDefenderPoints);
    } else {
        PrintAtLiteral(50, y0 + 80, "Air Superiority");
        PrintAt(200, y0 + 80, "%d", terms.superiority);
        PrintAt(300, y0 + 80, "(highest AS %d)", gBestScoreRatio);
    }
    PrintAtLiteral(50, y0 + 91, "Industry Damage");
    PrintAt(200, y0 + 91, "%d", terms.industry);
    PrintAtLiteral(50, y0 + 102, "Terror");
    PrintAt(200, y0 + 102, "%d", terms.terror);

    Bold();
    PrintAtLiteral(50, y0 + 126, "SCORE DETAILS");
    PrintAt(50, y0 + 140, "%s Scoring:", AttackerName(false));
    Normal();
    PrintAtLiteral(50, y0 + 151, "Points for Ready Aircraft");
    PrintAt(250, y0 + 151, "%d", t.ready[0]);
    PrintAt(300, y0 + 151, "(%d)", t.notReady[0]);
    if (gYear == 40 || (gYear == 41 && gLastDay > 7)) {
        PrintAtLiteral(50, y0 + 162, "Points for Sector AF Damage");
        PrintAt(250, y0 + 162, "%d", gAirfieldDamagePoints);
    }
    PrintAtLiteral(50, y0 + 173, "Points for Strategic Bombing");
    PrintAt(250, y0 + 173, "%d", GetIndustryBase() - gIndustryValue);
    PrintAtLiteral(50, y0 + 184, "Points for Terror Bombing");
    PrintAt(250, y0 + 184, "%d", gAreaDamageScore);
    Bold();
    PrintAt(50, y0 + 200, "%s Scoring:", DefenderName(false));
    Normal();
    PrintAtLiteral(50, y0 + 211, "Points for Ready Aircraft");
    PrintAt(250, y0 + 211, "%d", t.ready[1]);
    PrintAt(300, y0 + 211, "(%d)", t.notReady[1]);
    PrintAt(350, y0 + 211, "(lowest ready %d)", gDefenderPlanesLow);
    PrintAt(50, y0 + 222, "%s Industrial Output", DefenderName(false));
    PrintAt(250, y0 + 222, "%d", gIndustryValue);

    Bold();
    PrintAtLiteral(50, y0 + 250, "ATTRITION SUMMARY");
    PrintAtLiteral(255, y0 + 250, "DAY");
    PrintAtLiteral(305, y0 + 250, "CAMPAIGN");
    Normal();
    AttritionLines(t, AttritionColumns{260, 310, 360, {360, 360}}, false);

    AddLabelledButton(kOrderOfBattleId, 0, 0, 101050, 20, 1, "Show Order of Battle",
                      "display the entire list of HQs and attached units");
    AddLabelledButton(ID_ESCAPE, 904, 0, 101170, 924, 1, "Exit", "exit summary");
    RefreshScreen();
}

void BuildGround(const CampaignTally& t) {
    BeginBuild();
    const int32_t y0 = kY0;
    Bold();
    PrintAt(50, y0, "CAMPAIGN INFORMATION    %d/%d/%d%2765@", gMonth, gDayOfMonth, gYear);
    Normal();
    PrintAtLiteral(50, y0 + 25, "Campaign Type:%2766@");
    PrintAt(150, y0 + 25, "%d day 19%d campaign%2767@", gLastDay, gYear);
    PrintAtLiteral(50, y0 + 36, "Turn:%2768@");
    PrintAt(150, y0 + 36, "%d", gDay);
    Bold();
    PrintAtLiteral(50, y0 + 120, "SCORE DETAILS%2769@");
    PrintAt(50, y0 + 135, "%s Scoring:%2770@", AttackerName(true));
    Normal();
    PrintAtLiteral(50, y0 + 146, "Points for Enemy Aircraft Destroyed%2771@");
    PrintAt(270, y0 + 146, "%d", t.losses[1]);
    PrintAtLiteral(50, y0 + 157, "Points for Targets Damaged%2772@");
    PrintAt(270, y0 + 157, "%d", gScoreIndustry);
    PrintAtLiteral(50, y0 + 168, "Points for Area Captured%2773@");
    PrintAt(270, y0 + 168, "%d", gScoreAirfields);
    Bold();
    PrintAt(50, y0 + 184, "%s Scoring:%2774@", DefenderName(true));
    Normal();
    PrintAtLiteral(50, y0 + 195, "Points for Enemy Aircraft Destroyed%2775@");
    PrintAt(270, y0 + 195, "%d", GroundFormAircraftPoints());
    PrintAtLiteral(50, y0 + 206, "Points for Troop Strength%2776@");
    PrintAt(270, y0 + 206, "%d", gScoreTroops);
    PrintAtLiteral(50, y0 + 217, "Points for Ready Aircraft%2777@");
    PrintAt(270, y0 + 217, "%d", gScoreUnits);
    Bold();
    PrintAtLiteral(50, y0 + 250, "ATTRITION SUMMARY%2778@");
    PrintAtLiteral(235, y0 + 250, "DAY%2779@");
    PrintAtLiteral(275, y0 + 250, "CAMPAIGN%2780@");
    Normal();
    AttritionLines(t, AttritionColumns{240, 280, 330, {330, 320}}, true);
    AddLabelledButton(kOrderOfBattleId, 0, 0, 101050, 20, 1, "Show Order of Battle",
                      "display the entire list of HQs and attached units");
    AddLabelledButton(ID_ESCAPE, 740, 0, 101070, 760, 1, "Exit Screen", "exit summary");
    RefreshScreen();
}

void RunScreen(const CampaignTally& t, void (*build)(const CampaignTally&)) {
    bool redraw = true;
    gScreenExit = 0;
    for (;;) {
        if (redraw || gRedrawScreen) {
            build(t);
            redraw = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(22);
        if (id == ID_ESCAPE) break;
        if (id == kTabCloseId) gScreenExit = 1;
        if (id == kOrderOfBattleId) {
            ShowOrderOfBattle();
            redraw = true;
        }
        if (gScreenExit) break;
    }
    CloseListPanes();
    gPanelSize = 0;
}

} // namespace

bool CampaignInfoShortForm() {
    return gYear < 43 && gLastDay < 29;
}

CampaignTally TallyCampaign(bool groundForm) {
    CampaignTally t;
    if (!groundForm && gPlane) {
        for (int32_t i = 0; i < kPlaneSlots; ++i) {
            const Plane& p = gPlane[i];
            const int32_t g = p.group;
            if (!IsGroupIndex(g) || gGroup[g].base <= 0) continue;
            const int32_t side = gGroup[g].side;
            if (side != 0 && side != 1) continue;
            const int32_t status = p.status;
            if (p.planeType <= 0) continue;
            if (status >= 5 && p.pilot > 0)
                ++t.ready[side];
            else if (status >= 1 && status <= 7)
                ++t.notReady[side];
        }
    }
    int32_t worstToday[2] = {0, 0};
    for (int32_t type = 1; type < kPlaneTypeSlots; ++type) {
        if (gPlaneType[type].speed <= 0 || gTypeLosses[type] <= 0) continue;
        const int32_t side = TypeSide(type, groundForm);
        t.lossesToday[side] += gTypeLossesToday[type];
        t.losses[side] += gTypeLosses[type];
        if (t.worstType[side] == 0) t.worstType[side] = type;
        if (gTypeLossesToday[type] > worstToday[side]) {
            worstToday[side] = gTypeLossesToday[type];
            t.worstType[side] = type;
        }
    }
    return t;
}

int32_t GroundFormAircraftPoints() {
    int32_t points = 0;
    for (int32_t type = 1; type < kPlaneTypeSlots; ++type)
        if (gPlaneType[type].speed > 0 && gTypeLosses[type] > 0 && TypeSide(type, true) == 0)
            points += gTypeLosses[type] * (gPlaneType[type].planeClass == 0 ? 2 : 3);
    return points;
}

void CampaignInfoGround() {
    PushDStack("in CampaignInfoGround");
    gPanelSize = 2;
    const CampaignTally t = TallyCampaign(true);
    RunScreen(t, BuildGround);
    PopDStack();
}

void CampaignInfo() {
    PushDStack("in CampaignInfo");
    RebuildLocationIndex();
    AddScore();
    if (IsGroundScenario()) {
        CampaignInfoGround();
        PopDStack();
        return;
    }
    gPanelSize = 2;
    const CampaignTally t = TallyCampaign(false);
    if (!(CampaignInfoShortForm() && gYear < 42) && gAttackerPoints < t.ready[0])
        gAttackerPoints = t.ready[0];
    RunScreen(t, Build);
    PopDStack();
}
