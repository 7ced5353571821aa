#include "ui/planning/doctrine_screen.h"

#include <cstdint>
#include <iterator>
#include <limits>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "ui/info/about_screen.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kButtonArt = 101000;
constexpr int32_t kDoctrineButtonArt = 101150;
constexpr int32_t kComputerControlId = 77;
constexpr int32_t kRadiusUpId = 5, kRadiusDownId = 6;
constexpr int32_t kFirstDoctrineId = 41; // 41..44: doctrines 1..4
constexpr int32_t kFirstTypeId = 10000;
constexpr int32_t kLastListedType = 199;
constexpr int32_t kRowHeight = 14;
constexpr int32_t kTypePane = 0;
constexpr EngRect kTypePaneRect{0, 265, 630, 736};

constexpr const char* kDoctrineLabels[6] = {"default%467@",        "direct-fighter%468@",
                                            "bounce-fighter%469@", "direct-bomber%470@",
                                            "bounce-bomber%471@",  "rocket-bomber%472@"};

struct DoctrineButton {
    int32_t y;
    const char* label;
    const char* help;
};
// Doctrines 1..4; the picture of a doctrine stands 9 pixels above its button.
constexpr DoctrineButton kDoctrineButtons[4] = {
    {351, "Direct Fighter", "set this ac to direct fighter for this command"},
    {449, "Bounce Fighter", "set this ac to bounce fighter for this command"},
    {547, "Direct Bomber", "set this ac to direct bomber for this command"},
    {645, "Bounce Bomber", "set this ac to bounce bomber for this command"},
};

struct HqButton {
    int16_t hq;
    int32_t id;
    const char* label;
    const char* help;
};
constexpr HqButton kHqButtons40[] = {
    {502, 8, "10 Group", "set doctrine for 10 Group"},
    {503, 9, "11 Group", "set doctrine for 11 Group"},
    {504, 10, "12 Group", "set doctrine for 12 Group"},
    {505, 11, "13 Group", "set doctrine for 13 Group"},
};
constexpr HqButton kHqButtons43[] = {
    {508, 22, "Luft.Reich", "set doctrine for Luftflotte Reich"},
    {502, 18, "Luftflotte 2", "set doctrine for Luftflotte 2"},
    {503, 19, "Luftflotte 3", "set doctrine for Luftflotte 3"},
    {504, 20, "Luftflotte 4", "set doctrine for Luftflotte 4"},
    {507, 21, "Luft.Sud Ost", "set doctrine for Luftkommando Sud Ost"},
};

struct HqButtons {
    const HqButton* list;
    int32_t count;
};

HqButtons GameHqButtons() {
    if (gGameSelect == 1) return {kHqButtons43, int32_t(std::size(kHqButtons43))};
    return {kHqButtons40, int32_t(std::size(kHqButtons40))};
}

const HqButton* FindHqButton(int32_t id) {
    const HqButtons b = GameHqButtons();
    for (int32_t k = 0; k < b.count; ++k)
        if (b.list[k].id == id) return &b.list[k];
    return nullptr;
}

bool IsHq(int32_t h) {
    return h >= 1 && IsLocationIndex(h);
}

bool Listed(int32_t t) {
    return t >= 1 && t <= kLastListedType && gPlaneType[t].speed > 0;
}

// A value the table should not hold shows no label rather than another's.
const char* DoctrineLabel(int32_t d) {
    return d >= 0 && d < int32_t(std::size(kDoctrineLabels)) ? kDoctrineLabels[d] : "";
}

struct Screen {
    int16_t hq;
    int32_t type = 0; // the chosen aircraft type, 0 none
    int32_t scroll = 0;
    bool redraw = true;
};

int32_t DoctrineOf(const Screen& s) {
    return IsHq(s.hq) && Listed(s.type) ? gHQDoctrine[s.hq].doctrine[s.type] : 0;
}

// A round button with its label beside it; the label answers a click too.
void Labelled(int32_t id, int32_t x, int32_t y, int32_t art, int32_t textX, int32_t textY, const char* label,
              const char* help) {
    AddButton(id, x, y, art);
    SetHelpText(id, "%s", help);
    PrintAtLiteral(textX, textY, label);
    ReachOverLabel(id, 0, x, textX, label);
}

void DrawPicture(int32_t id, int32_t x, int32_t y) {
    const int32_t slot = id > 0 ? FindImage(id) : 0;
    if (slot <= 0) return;
    const Image& img = gImage[slot];
    DrawImage(&img, x + img.hotX, y + img.hotY, nullptr, 4000, nullptr);
}

void AddHqRow(const Screen& s) {
    const char* name = IsHq(s.hq) ? gLocation[s.hq].name : "";
    PrintAt(81, 70, "%.20s", name);
    if (!IsHq(s.hq)) return;
    const bool on = gHQDoctrine[s.hq].computerControl != 0;
    char label[64];
    Sprintf(label, "Computer Control (%s)", kOffOnWords[on ? 1 : 0]);
    Labelled(kComputerControlId, 60, 85, kButtonArt, 81, 86, label,
             "toggle computer control for this HQ ON or OFF");
    if (on) SetButtonState(kComputerControlId, CTRL_STATE_SELECTED, false, 0);
}

void AddHqButtons(const Screen& s) {
    const HqButtons b = GameHqButtons();
    for (int32_t k = 0; k < b.count; ++k) {
        const HqButton& hb = b.list[k];
        const int32_t y = 70 + 15 * k;
        Labelled(hb.id, 410, y, kButtonArt, 430, y, hb.label, hb.help);
        if (hb.hq == s.hq) SetButtonState(hb.id, CTRL_STATE_SELECTED, false, 0);
    }
}

void AddRadii(const Screen& s) {
    if (!IsHq(s.hq)) return;
    const HQDoctrine& d = gHQDoctrine[s.hq];
    PrintAt(240, 70, "1 Min Alert Radius:  %d mi", d.alertRadius1);
    PrintAt(240, 85, "5 Min Alert Radius:  %d mi", d.alertRadius5);
    Labelled(kRadiusUpId, 240, 115, kButtonArt, 260, 115, "Radius +10", "increase alert radius by 10 miles");
    Labelled(kRadiusDownId, 240, 130, kButtonArt, 260, 130, "Radius -10",
             "decrease alert radius by 10 miles");
}

// A text button draws its label in the engine's dark ink, meant for a boxed
// plate; over the list it takes the row's colour.
void PaintNameButton(int32_t id, uint32_t colour) {
    for (int32_t i = 0; i < gControlTable->count; ++i) {
        Control& c = gControlTable->records[i];
        if (c.id != id || c.isImage) continue;
        for (auto& state : c.textColour)
            state[0] = colour;
    }
}

void AddTypeRows(Screen& s) {
    if (!OpenListPane(kTypePane, kTypePaneRect, -1)) return;
    int32_t y = 0;
    for (int32_t t = 1; t <= kLastListedType; ++t) {
        if (!Listed(t)) continue;
        const PlaneType& p = gPlaneType[t];
        const int32_t id = kFirstTypeId + t;
        const bool chosen = t == s.type;
        SetFontColor(&gFontNormal, chosen ? 7 : 4);
        ListButton(kTypePane, id, 35, y, kButtonArt);
        SetHelpText(id, "press to change %.20s", p.name);
        ListTextButton(kTypePane, id, 55, y, 0, "%.20s", p.name);
        PaintNameButton(id, gTextPalette[chosen ? 7 : 4]);
        ListPrint(kTypePane, 200, y, "%s", IsHq(s.hq) ? DoctrineLabel(gHQDoctrine[s.hq].doctrine[t]) : "");
        if (chosen) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
        y += kRowHeight;
    }
    SetFontColor(&gFontNormal, 4);
    ScrollListPane(kTypePane, s.scroll);
    DrawListPane(kTypePane, false);
}

void AddChosenType(const Screen& s) {
    const int32_t d = DoctrineOf(s);
    if (Listed(s.type)) {
        if (d >= 1 && d <= 4)
            DrawPicture((gGameSelect == 1 ? 118999 : 119049) + d, 662, kDoctrineButtons[d - 1].y - 9);
        const int32_t side = AircraftPictureId(s.type);
        DrawPicture(side, 164, 161);
        DrawPicture(side > 0 ? side + 1000 : 0, 364, 161);
    }
    for (int32_t k = 0; k < 4; ++k) {
        const DoctrineButton& b = kDoctrineButtons[k];
        const int32_t id = kFirstDoctrineId + k;
        Labelled(id, 668, b.y, kDoctrineButtonArt, 689, b.y, b.label, b.help);
        if (Listed(s.type) && d == k + 1) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
    }
}

void Build(Screen& s) {
    if (gListPane[kTypePane].open) s.scroll = GetListPaneScroll(kTypePane);
    CloseListPanes();
    // Without its art the screen still starts from a clean slate.
    EngRect whole{0, 0, gScreenWidth, gScreenHeight};
    FillRectColour(&whole, 0, false, nullptr, nullptr);
    DrawDoctrineArt();
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    AddHqRow(s);
    AddHqButtons(s);
    AddRadii(s);
    PrintAt(30, 245, "Set Doctrine for %.20s", IsHq(s.hq) ? gLocation[s.hq].name : "");
    AddStripExitButton("exit this menu");
    AddChosenType(s);
    AddTypeRows(s);
    RefreshScreen();
}

// Both radii move together; neither leaves the range of its field.
void StepRadii(HQDoctrine& d, int32_t by) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max() - 10;
    if (by > 0 && d.alertRadius1 <= kMost && d.alertRadius5 <= kMost) {
        d.alertRadius1 += 10;
        d.alertRadius5 += 10;
    }
    if (by < 0 && d.alertRadius1 > 10 && d.alertRadius5 > 10) {
        d.alertRadius1 -= 10;
        d.alertRadius5 -= 10;
    }
}

// Handles a chosen control; false for an id the screen does not know.
bool Handle(Screen& s, int32_t id) {
    if (const HqButton* b = FindHqButton(id)) {
        s.hq = b->hq;
        return true;
    }
    if (id > kFirstTypeId && id <= kFirstTypeId + kLastListedType) {
        if (!Listed(id - kFirstTypeId)) return false;
        s.type = id - kFirstTypeId;
        return true;
    }
    if (!IsHq(s.hq)) return false;
    HQDoctrine& d = gHQDoctrine[s.hq];
    switch (id) {
    case kFirstDoctrineId:
    case kFirstDoctrineId + 1:
    case kFirstDoctrineId + 2:
    case kFirstDoctrineId + 3:
        if (!Listed(s.type)) return false;
        d.doctrine[s.type] = static_cast<uint8_t>(id - kFirstDoctrineId + 1);
        return true;
    case kRadiusUpId:
        StepRadii(d, 10);
        return true;
    case kRadiusDownId:
        StepRadii(d, -10);
        return true;
    case kComputerControlId:
        d.computerControl = d.computerControl ? 0 : 1;
        return true;
    default:
        return false;
    }
}

} // namespace

void DoctrineMenu(int16_t hq) {
    PushDStack("in DoctrineMenu");
    Screen s{hq};
    gPanelSize = 2;
    ResetListPane(kTypePane);
    while (!gScreenExit) {
        if (s.redraw || gRedrawScreen) {
            Build(s);
            s.redraw = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse();
        if (id == -1) continue;
        ClosePanel(1);
        if (id == ID_ESCAPE) break;
        if (id == kTabCloseId) {
            gScreenExit = 1;
            break;
        }
        if (Handle(s, id) || id == ID_HANDLED) s.redraw = true;
    }
    CloseListPanes();
    PopDStack();
}
