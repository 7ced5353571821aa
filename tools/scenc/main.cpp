// Compiles the scenario sources of one set into its seven data files.
#include <cstdio>
#include <string>

#include "tools/scenc/scen_compiler.h"

// Returns 2 for wrong arguments or an unknown set, and 1 when a source is refused or a file cannot
// be written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ksv_scenc SOURCE_ROOT SET OUT_DIR\n");
        return 2;
    }
    const scenc::SetInfo* set = scenc::FindSet(argv[2]);
    if (!set) {
        std::fprintf(stderr, "ksv_scenc: unknown set '%s'\n", argv[2]);
        return 2;
    }
    scenc::Images images;
    std::string err;
    // The short circuit keeps WriteImages from running after a failed compile, so a refused source
    // leaves the existing data files alone.
    if (!scenc::CompileSet(argv[1], *set, &images, &err) || !scenc::WriteImages(argv[3], *set, images, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::printf("%s: industry %d\n", set->name, images.industryTotal);
    return 0;
}
