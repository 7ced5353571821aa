// The aircraft view sheets: side views, top views and the map sprites.
#include <algorithm>

#include "tools/artgen/art_set.h"

namespace {

int SheetCells(const ArtContext& ctx, const std::string& sheet) {
    int n = 100; // room for every picture number a scenario may give
    for (const AircraftLayout& a : ctx.aircraft)
        if (a.sheet == sheet) n = std::max(n, a.picture);
    for (const auto& [key, a] : ctx.scenarioPictures)
        if (key.first == sheet) n = std::max(n, key.second);
    return n;
}

// Map sprites keep the types' sizes apart (a fighter smaller than a
// bomber) and leave room around small types, so that flights near each
// other on the widest zooms stay apart.
double MapSpriteFill(const AircraftLayout& a, double most) {
    return most * (0.7 + 0.3 * std::clamp((a.span - 10.0) / 20.0, 0.0, 1.0));
}

Canvas ViewSheet(const ArtContext& ctx, const std::string& sheet, int w, int h, int kind) {
    const int cols = 10, cells = SheetCells(ctx, sheet);
    Canvas s(w * cols, h * ((cells + cols - 1) / cols), kind >= 2 ? kKey : 0xD9DCCF);
    for (int p = 1; p <= cells; ++p) {
        const AircraftLayout& a = LayoutFor(ctx, sheet, p);
        Canvas v = kind == 0   ? DrawSideView(a, w, h)
                   : kind == 1 ? DrawTopView(a, w, h, 0, false, 0.95)
                   : kind == 2 ? DrawTopView(a, w, h, 0, true, MapSpriteFill(a, 0.8))
                               : DrawTopView(a, w, h, 45, true, MapSpriteFill(a, 0.85));
        Blit(s, v, 0, 0, w, h, ((p - 1) % cols) * w, ((p - 1) / cols) * h);
    }
    return s;
}

} // namespace

void WriteAircraftArt(ArtContext& ctx) {
    struct Names {
        const char *sheet, *side, *top, *m00, *m45;
    };
    const Names names[4] = {
        {"ksv_ai", "KsV_Aiside.bmp", "KsV_Aitop.bmp", "ksv_aitopm00.bmp", "ksv_aitopm45.bmp"},
        {"ksv_ax", "KsV_Axside.bmp", "KsV_Axtop.bmp", "ksv_axtopm00.bmp", "ksv_axtopm45.bmp"},
        {"vel_ai", "vel_Aiside.bmp", "vel_Aitop.bmp", "vel_aitopm00.bmp", "vel_aitopm45.bmp"},
        {"vel_ax", "vel_Axside.bmp", "vel_Axtop.bmp", "vel_axtopm00.bmp", "vel_axtopm45.bmp"}};
    for (const Names& n : names) {
        SaveArt(ctx, n.side, ViewSheet(ctx, n.sheet, 150, 60, 0));
        SaveArt(ctx, n.top, ViewSheet(ctx, n.sheet, 75, 60, 1));
        SaveArt(ctx, n.m00, ViewSheet(ctx, n.sheet, 75, 60, 2));
        SaveArt(ctx, n.m45, ViewSheet(ctx, n.sheet, 75, 66, 3));
    }
}
