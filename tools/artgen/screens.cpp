// Full-screen backgrounds, side tabs, frames and pop-ups.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/art_set.h"

namespace {

constexpr int kW = 1024, kH = 768;

// Darkened map behind a screen, so panels stand out while the theatre shows.
Canvas MapBackdrop(const Canvas& map, int sx, int sy, int sw, int sh, int dim) {
    Canvas part = Crop(map, sx, sy, sw, sh);
    Canvas c = ScaleDown(part, kW, kH);
    for (uint32_t& p : c.px)
        p = Mix(p, 0x101418, dim);
    return c;
}

void TitlePlate(Canvas& c, const Theme& t, int cx, int y, const std::string& s, int scale) {
    int w = TextWidth(s, scale) + 8 * scale, h = 7 * scale + 6 * scale;
    Bevel(c, cx - w / 2, y, w, h, t.dark, false, 2);
    DrawTextShadow(c, cx - TextWidth(s, scale) / 2, y + 3 * scale, s, t.accent, 0x000000, scale);
}

// A formation of aircraft seen from above, crossing the picture.
void Formation(ArtContext& ctx, Canvas& c, const std::string& type, int count, int x, int y, int size,
               double heading) {
    const AircraftLayout& a = LayoutNamed(ctx, type);
    for (int i = 0; i < count; ++i) {
        Canvas v = DrawTopView(a, size, size, heading, true, 0.9);
        int ox = x + (i % 2 ? 1 : -1) * ((i + 1) / 2) * size * 7 / 10;
        int oy = y + ((i + 1) / 2) * size * 6 / 10;
        Overlay(c, v, ox, oy);
    }
}

void LoadingStrip(Canvas& c, const Theme& t) {
    // Where the game prints "LOADING" (172, 710) and runs the bar (230-845, 713).
    Bevel(c, 150, 696, 724, 36, t.dark, true, 2);
    FillRect(c, 154, 700, 716, 28, 0x0C0E10);
}

Canvas StartupScreen(ArtContext& ctx) {
    Canvas c(kW, kH, 0);
    VGradient(c, 0, 0, kW, 520, 0x1B2740, 0xC98A52);
    VGradient(c, 0, 520, kW, 248, 0x2C2A22, 0x141410);
    // Sun low over the horizon and a coastline silhouette.
    FillCircle(c, 720, 520, 70, 0xE8B070);
    FillRect(c, 0, 520, kW, 248, 0x24231C);
    for (int x = 0; x < kW; ++x) {
        int hgt = int(18 + 10 * std::sin(x * 0.013) + 6 * std::sin(x * 0.041));
        FillRect(c, x, 520 - hgt, 1, hgt, 0x1E1D18);
    }
    Formation(ctx, c, "He111", 5, 250, 150, 120, 290);
    Formation(ctx, c, "Spitfire_I", 3, 760, 260, 90, 110);
    Theme t = ThemeFor(false, true);
    DrawTextShadow(c, 512 - TextWidth("AIR WAR OVER EUROPE", 6) / 2, 560, "AIR WAR OVER EUROPE", 0xE8DCC0, 0,
                   6);
    DrawTextShadow(c, 512 - TextWidth("1940 - 1944", 4) / 2, 620, "1940 - 1944", 0xC8B890, 0, 4);
    LoadingStrip(c, t);
    return c;
}

Canvas IntroPicture(ArtContext& ctx) {
    Canvas c = MapBackdrop(ctx.map43, 0, 0, 3968, 2976, 120);
    Theme t = ThemeFor(true, true);
    TitlePlate(c, t, 512, 40, "AIR WAR OVER EUROPE", 5);
    DrawTextShadow(c, 512 - TextWidth("THE BATTLE OF 1940 AND THE BOMBING OFFENSIVE OF 1943", 2) / 2, 110,
                   "THE BATTLE OF 1940 AND THE BOMBING OFFENSIVE OF 1943", 0xE0D8C0, 0, 2);
    // Menu band: the start-up buttons sit at y 677.
    FillRect(c, 0, 650, kW, 118, Mix(0x101418, t.base, 60));
    FillRect(c, 0, 650, kW, 2, t.accent);
    return c;
}

Canvas CampaignScreen(ArtContext& ctx, bool game43) {
    Theme t = ThemeFor(game43, true);
    Canvas c = game43 ? MapBackdrop(ctx.map43, 0, 0, 3968, 2976, 150)
                      : MapBackdrop(ctx.map40, 0, 100, 750, 562, 150);
    TitlePlate(c, t, 512, 20, game43 ? "THE BOMBING OFFENSIVE 1943 - 1944" : "THE AIR BATTLE 1940 - 1941", 4);
    Inset(c, t, 40, 225, 440, 175);  // titles at y 235, list 50,264-467,392
    Inset(c, t, 40, 425, 440, 255);  // description 50,450-467,670
    Inset(c, t, 540, 225, 300, 160); // side buttons at y 253/268 and 340/355
    DrawText(c, 558, 232, game43 ? "AXIS FORCES" : "GERMAN FORCES", t.accent, 2);
    DrawText(c, 558, 320, game43 ? "ALLIED FORCES" : "BRITISH FORCES", t.accent, 2);
    Inset(c, t, 540, 690, 260, 32); // start button row
    FillRect(c, 0, 0, kW, 2, t.accent);
    return c;
}

Canvas LoadingScreen(ArtContext& ctx, bool game43, bool allied) {
    Theme t = ThemeFor(game43, allied);
    Canvas c(kW, kH, 0);
    VGradient(c, 0, 0, kW, 680, allied ? 0x5C7896 : 0x6A6C70, allied ? 0xC8D0D0 : 0xB0A890);
    bool bombers = game43 == allied; // the attacking side of each game
    const char* type = game43 ? (allied ? "B-17" : "Fw190A") : (allied ? "Hurricane_I" : "He111");
    Formation(ctx, c, type, bombers ? 7 : 4, 512, 140, bombers ? 150 : 130,
              bombers ? (game43 ? 100 : 290) : 45);
    FillRect(c, 0, 680, kW, 88, t.base);
    std::string title = game43 ? (allied ? "ALLIED AIR FORCES" : "AXIS AIR DEFENCE")
                               : (allied ? "FIGHTER COMMAND" : "THE LUFTWAFFE OVER ENGLAND");
    TitlePlate(c, t, 512, 30, title, 4);
    LoadingStrip(c, t);
    return c;
}

Canvas PlainScreen(bool game43, bool allied, const std::string& title,
                   const std::vector<std::array<int, 4>>& insets) {
    Theme t = ThemeFor(game43, allied);
    Canvas c(kW, kH, 0);
    PanelBackground(c, t, 0, 0, kW, kH);
    TitlePlate(c, t, 512, 14, title, 3);
    for (const auto& r : insets)
        Inset(c, t, r[0], r[1], r[2], r[3]);
    return c;
}

Canvas EndPicture(ArtContext& ctx, bool game43, bool allied, int result) {
    // result: 0 victory, 1 defeat, 2 draw
    Canvas c(kW, kH, 0);
    uint32_t skyTop = result == 0 ? 0x3E6FA0 : result == 1 ? 0x241C1C : 0x4A5058;
    uint32_t skyLow = result == 0 ? 0xE8C890 : result == 1 ? 0x9A4A28 : 0x9A9890;
    VGradient(c, 0, 0, kW, 560, skyTop, skyLow);
    FillRect(c, 0, 560, kW, 208, result == 1 ? 0x1A1612 : 0x2E3024);
    if (result == 1) {
        // Smoke over a burning horizon.
        for (int i = 0; i < 40; ++i) {
            double x = 120 + (i * 97) % 800, y = 540 - (i * 37) % 300;
            FillCircle(c, x, y, 30 + (i * 13) % 40, Mix(0x202020, 0x4A4038, (i * 29) % 256));
        }
        for (int x = 0; x < kW; x += 3)
            FillRect(c, x, 552 + (x * 7) % 9, 3, 10, 0xD06020);
    }
    const char* type = game43 ? (allied ? "P-51D" : "Bf109G") : (allied ? "Spitfire_I" : "Bf109E");
    if (result != 1) Formation(ctx, c, type, result == 0 ? 5 : 3, 720, 150, 130, result == 0 ? 0 : 90);
    int nat = game43 ? (allied ? 10 : 0) : (allied ? 5 : 0);
    DrawRoundel(c, nat, 90, 90, 50);
    DrawRoundel(c, nat, 934, 90, 50);
    Theme t = ThemeFor(game43, allied);
    const char* word = result == 0 ? "VICTORY" : result == 1 ? "DEFEAT" : "STALEMATE";
    TitlePlate(c, t, 512, 40, word, 6);
    // The story is printed at (50, 280)-(430, 500); the panel reaches on
    // under the losses and the short game's score (y 510-550), which would
    // otherwise stand on the sky.
    Inset(c, t, 40, 270, 400, 288);
    FillRect(c, 0, 600, kW, 168, Mix(t.base, 0x000000, 80));
    return c;
}

// Side tab: the panel around the map window, with a key-coloured hole.
Canvas SideTab(bool game43, bool allied, int size, bool wide) {
    Theme t = ThemeFor(game43, allied);
    Canvas c(kW, kH, 0);
    PanelBackground(c, t, 0, 0, kW, kH);
    // Command strip: 6 slot columns of 148 and the game-button column at 904.
    Inset(c, t, 0, 0, 892, 66);
    Inset(c, t, 900, 0, 124, 66);
    // The title row, the column headers 15 below it and the list pane share
    // one inset: the headers stand where a line between the title row and
    // the pane would run, and the first rows follow them closely.
    if (size == 2) {
        Inset(c, t, 0, 70, 626, 674); // title row (y 75), full-size list panes (to y 740)
        Inset(c, t, 632, 70, 392, 674);
    } else {
        int right = (wide || game43) ? 1023 : 750;
        int bottom = size == 0 ? 639 : 511;
        FrameRect(c, 0, 65, right + 1, bottom - 64, t.light);
        FillRect(c, 1, 66, right - 1, bottom - 66, kKey);
        if (right < 1023) {
            // Beside the narrow 1940/41 map: the side's emblem.
            Inset(c, t, right + 6, 72, 1024 - right - 12, bottom - 78);
            Rivets(c, t, right + 6, 72, 1024 - right - 12, bottom - 78, 40);
            int cx = (right + 1024) / 2;
            DrawRoundel(c, allied ? 5 : 0, cx, 170, 56);
            const char* name = allied ? "FIGHTER COMMAND" : "LUFTWAFFE";
            DrawTextShadow(c, cx - TextWidth(name, 2) / 2, 245, name, t.accent, 0, 2);
        }
        if (size == 0) {
            Inset(c, t, 0, 642, 892, 126); // status lines
        } else {
            Inset(c, t, 0, 515, 892, 243); // title row (y 529), list pane (0,560-862,750)
        }
        Inset(c, t, 894, bottom + 1, 130, kH - bottom - 1); // overview map at 898, 642
    }
    return c;
}

Canvas Frame(int w, int h, const Theme& t) {
    Canvas c(w, h, kKey);
    FrameRect(c, 0, 0, w, h, t.light);
    FrameRect(c, 1, 1, w - 2, h - 2, t.dark);
    return c;
}

} // namespace

void WriteScreenArt(ArtContext& ctx) {
    SaveArt(ctx, "PAXON_INTRO_01.bmp", StartupScreen(ctx));
    SaveArt(ctx, "PAXON_INTRO_02.bmp", IntroPicture(ctx));
    SaveArt(ctx, "vel_camp.bmp", CampaignScreen(ctx, false));
    SaveArt(ctx, "ksv_camp.bmp", CampaignScreen(ctx, true));
    for (int g = 0; g < 2; ++g)
        for (int s = 0; s < 2; ++s)
            SaveArt(ctx, std::string(g ? "ksv_" : "vel_") + (s ? "allied" : "axis") + "_load.bmp",
                    LoadingScreen(ctx, g != 0, s != 0));
    SaveArt(ctx, "vel_save.bmp",
            PlainScreen(false, true, "SAVED GAMES", {{{20, 265, 352, 385}}, {{400, 265, 600, 385}}}));
    SaveArt(ctx, "ksv_save.bmp",
            PlainScreen(true, true, "SAVED GAMES", {{{20, 265, 352, 385}}, {{400, 265, 600, 385}}}));
    SaveArt(ctx, "vel_prefs.bmp", PlainScreen(false, true, "PREFERENCES", {{{20, 80, 984, 660}}}));
    SaveArt(ctx, "ksv_prefs.bmp", PlainScreen(true, true, "PREFERENCES", {{{20, 80, 984, 660}}}));
    SaveArt(ctx, "vel_axisstat.bmp", PlainScreen(false, false, "STATISTICS", {{{20, 80, 984, 660}}}));
    SaveArt(ctx, "vel_alliedstat.bmp", PlainScreen(false, true, "STATISTICS", {{{20, 80, 984, 660}}}));
    SaveArt(ctx, "ksv_alliedstat.bmp", PlainScreen(true, true, "STATISTICS", {{{20, 80, 984, 660}}}));
    SaveArt(ctx, "ksv_axisstat.bmp", PlainScreen(true, false, "STATISTICS", {{{20, 80, 984, 660}}}));
    // Panels where the doctrine screen puts the aircraft views (y 161), the
    // list of types (265-736) and the doctrine pictures (from y 342).
    SaveArt(ctx, "vel_DoctrineBG.bmp",
            PlainScreen(false, true, "HEADQUARTERS DOCTRINE",
                        {{{140, 150, 500, 90}}, {{20, 262, 612, 478}}, {{640, 330, 364, 410}}}));
    SaveArt(ctx, "ksv_DoctrineBG.bmp",
            PlainScreen(true, true, "HEADQUARTERS DOCTRINE",
                        {{{140, 150, 500, 90}}, {{20, 262, 612, 478}}, {{640, 330, 364, 410}}}));

    const char* outcomes[] = {"Allied_Victory", "Allied_Defeat", "Draw", "Axis_Victory", "Axis_Defeat"};
    for (int g = 0; g < 2; ++g)
        for (int o = 0; o < 5; ++o) {
            bool allied = o < 2 || (o == 2 && g == 0);
            int result = o == 2 ? 2 : (o == 0 || o == 3) ? 0 : 1;
            SaveArt(ctx, std::string(g ? "KSV_" : "VeL_") + outcomes[o] + ".bmp",
                    EndPicture(ctx, g != 0, allied, result));
        }

    const char* sizes[] = {"min", "mid", "max"};
    for (int s = 0; s < 2; ++s)
        for (int z = 0; z < 3; ++z) {
            std::string side = s ? "allied" : "axis";
            SaveArt(ctx, "vel_" + side + sizes[z] + ".bmp", SideTab(false, s != 0, z, false));
            if (z < 2) SaveArt(ctx, "vel_" + side + sizes[z] + "w.bmp", SideTab(false, s != 0, z, true));
            SaveArt(ctx, "ksv_" + side + sizes[z] + ".bmp", SideTab(true, s != 0, z, true));
        }

    // Frames drawn by position (821,0), (821,0), (0,0), (0,68), (0,640), (0,512), (0,0), (0,0).
    Theme t = ThemeFor(false, true);
    const int fw[8] = {203, 203, 1024, 1024, 1024, 1024, 1024, 1024};
    const int fh[8] = {66, 66, 66, 572, 128, 256, 768, 768};
    for (int i = 0; i < 8; ++i)
        SaveArt(ctx, "if0" + std::to_string(i + 1) + ".bmp", Frame(fw[i], fh[i], t));

    {
        Canvas p(630, 360, 0);
        Bevel(p, 0, 0, 630, 360, t.base, false, 3);
        FillRect(p, 8, 8, 614, 344, 0x1A2026);
        FrameRect(p, 8, 8, 614, 344, t.accent);
        SaveArt(ctx, "paxon_pop.bmp", p);
    }
    {
        Canvas y(300, 110, 0);
        Bevel(y, 0, 0, 300, 110, t.base, false, 2);
        FillRect(y, 6, 6, 288, 98, 0x1A2026);
        FrameRect(y, 6, 6, 288, 98, t.accent);
        SaveArt(ctx, "yesnowide.bmp", y);
    }
    SaveArt(ctx, "blackmask.bmp", Canvas(170, 15, 0x000000));
    {
        Canvas f(400, 300, 0);
        PanelBackground(f, t, 0, 0, 400, 300);
        Inset(f, t, 10, 10, 380, 280);
        SaveArt(ctx, "fsmenu.bmp", f);
        Canvas v(320, 240, kKey);
        Bevel(v, 0, 0, 320, 240, t.base, false, 3);
        FillRect(v, 6, 6, 308, 228, kKey);
        SaveArt(ctx, "3dviewer.bmp", v);
    }
}
