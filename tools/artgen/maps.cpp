// The strategic map backgrounds, overview maps and campaign maps.
#include <cstdio>

#include "tools/artgen/art_set.h"

// Campaign-selection maps: the Channel and southern England; and the bomber
// offensive from the English bases over the Low Countries, France and
// Germany to the Alps.
MapView CampaignMapView(bool game43) {
    return game43 ? MapView{MapKind::Map43, 20, 0, 0.28, 0.28, 440, 260}
                  : MapView{MapKind::Map40, 40, 420, 0.8, 0.8, 440, 260};
}

Canvas CampaignMap(const GeoData& g, bool game43) {
    Canvas m = RenderMap(g, CampaignMapView(game43));
    FrameRect(m, 0, 0, m.w, m.h, 0x3A3020);
    return m;
}

void WriteMapArt(ArtContext& ctx) {
    const GeoData& g = ctx.geo;
    // 1940/41 small art: one pixel a mile, four quarters of 375 x 404.
    ctx.map40 = RenderMap(g, {MapKind::Map40, 0, 0, 1, 1, 750, 808});
    for (int k = 0; k < 4; ++k)
        SaveArt(ctx, "mapart/vmapa0" + std::to_string(k + 1) + ".bmp",
                Crop(ctx.map40, (k % 2) * 375, (k / 2) * 404, 375, 404));
    // Large art: four pixels a mile, drawn from the coastlines again rather
    // than enlarged, in quarters of 1500 x 1616.
    {
        Canvas big = RenderMap(g, {MapKind::Map40, 0, 0, 4, 4, 3000, 3232});
        for (int k = 0; k < 4; ++k)
            SaveArt(ctx, "mapart/Velmap00" + std::to_string(k) + ".bmp",
                    Crop(big, (k % 2) * 1500, (k / 2) * 1616, 1500, 1616));
    }
    // 1943/44 tiles: two view units a mile, 8 x 7 tiles of 512.
    ctx.map43 = RenderMap(g, {MapKind::Map43, 0, 0, 2, 2, 8 * 512, 7 * 512});
    for (int t = 0; t < 56; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "mapart/KSVMap%03d.bmp", t);
        SaveArt(ctx, name, Crop(ctx.map43, (t % 8) * 512, (t / 8) * 512, 512, 512));
    }
    // Overviews show the whole map extent: 750 x 808 miles, and
    // 8 x 512 - 128 by 7 x 512 view units.
    SaveArt(ctx, "vel_strat.bmp", RenderMap(g, {MapKind::Map40, 0, 0, 119.0 / 750, 128.0 / 808, 119, 128}));
    SaveArt(ctx, "ksv_strat.bmp", RenderMap(g, {MapKind::Map43, 0, 0, 124.0 / 1984, 124.0 / 1792, 124, 124}));
    SaveArt(ctx, "vel_campmap.bmp", CampaignMap(g, false));
    SaveArt(ctx, "Ksv_campmap.bmp", CampaignMap(g, true));
}
