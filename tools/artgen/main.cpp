// Builds the art set of the runtime data folder from the sources in data/.
// Usage: ksv_artgen DATA_DIR ART_DIR
#include <cstdio>
#include <filesystem>

#include "tools/artgen/art_set.h"
#include "tools/artgen/scenario_types.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR ART_DIR\n", argv[0]);
        return 2;
    }
    std::string data = argv[1];
    ArtContext ctx;
    ctx.artDir = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(ctx.artDir + "/mapart", ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create %s/mapart\n", ctx.artDir.c_str());
        return 1;
    }
    std::string err;
    if (!LoadArtFonts(data + "/fonts", &err) || !LoadGeoData(data + "/geo", &ctx.geo, &err) ||
        !LoadAircraftTable(data + "/art/aircraft.txt", &ctx.aircraft, &err)) {
        std::fprintf(stderr, "artgen: %s\n", err.c_str());
        return 1;
    }
    std::vector<ScenarioPicture> pics;
    if (!ReadScenarioPictures(data + "/scenario", &pics, &err)) {
        std::fprintf(stderr, "artgen: %s\n", err.c_str());
        return 1;
    }
    ctx.scenarioPictures = MatchScenarioPictures(pics, ctx.aircraft);
    WriteMapArt(ctx);
    WriteScreenArt(ctx);
    WriteControlArt(ctx);
    WriteSymbolArt(ctx);
    WriteAircraftArt(ctx);
    if (!ctx.ok) {
        std::fprintf(stderr, "artgen: %s\n", ctx.error.c_str());
        return 1;
    }
    return 0;
}
