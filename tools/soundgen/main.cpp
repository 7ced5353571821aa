// Writes every sound effect and music track of the game, as 16-bit mono PCM
// WAVE files, from the recipes in data/sound.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/recipe.h"
#include "tools/soundgen/synth.h"

using namespace soundgen;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: soundgen EFFECTS.txt MUSIC.txt OUTPUT_FOLDER\n");
        return 2;
    }
    std::string outDir = argv[3];
    for (int list = 0; list < 2; list++) {
        std::vector<Recipe> recipes;
        std::string error;
        if (!ReadRecipes(argv[1 + list], &recipes, &error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        for (const Recipe& r : recipes) {
            std::vector<int16_t> samples;
            bool ok = list == 0 ? MakeEffect(r, &samples, &error) : MakeMusic(r, &samples, &error);
            if (!ok) {
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                return 1;
            }
            size_t bytes = samples.size() * 2;
            if (list == 0 && bytes >= 4194304) {
                std::fprintf(stderr, "soundgen: %s: an effect must stay under 4 MB\n", r.file.c_str());
                return 1;
            }
            if (list == 1 && bytes < 1048576) {
                std::fprintf(stderr, "soundgen: %s: a music track needs at least 1 MB (%zu bytes)\n",
                             r.file.c_str(), bytes);
                return 1;
            }
            if (!WriteWave(outDir + "/" + r.file, samples)) {
                std::fprintf(stderr, "soundgen: %s: cannot be written\n", r.file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
