// Writes every sound effect and music track of the game, as 16-bit mono PCM
// WAVE files, from the recipes in data/sound.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/recipe.h"
#include "tools/soundgen/synth.h"

using namespace soundgen;

namespace {

struct Job {
    Recipe recipe;
    bool music = false;
    std::string error; // empty when the file was written
};

void Make(Job& job, const std::string& outDir) {
    const Recipe& r = job.recipe;
    std::vector<int16_t> samples;
    std::string error;
    if (!(job.music ? MakeMusic(r, &samples, &error) : MakeEffect(r, &samples, &error))) {
        job.error = error;
        return;
    }
    size_t bytes = samples.size() * 2;
    if (!job.music && bytes >= 4194304) {
        job.error = r.file + ": an effect must stay under 4 MB";
    } else if (job.music && bytes < 1048576) {
        job.error = r.file + ": a music track needs at least 1 MB (" + std::to_string(bytes) + " bytes)";
    } else if (!WriteWave(outDir + "/" + r.file, samples)) {
        job.error = r.file + ": cannot be written";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: soundgen EFFECTS.txt MUSIC.txt OUTPUT_FOLDER\n");
        return 2;
    }
    std::string outDir = argv[3];
    std::vector<Job> jobs;
    for (int list = 0; list < 2; list++) {
        std::vector<Recipe> recipes;
        std::string error;
        if (!ReadRecipes(argv[1 + list], &recipes, &error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        for (Recipe& r : recipes)
            jobs.push_back({std::move(r), list == 1, {}});
    }
    // Two jobs on one file would race for it.
    for (size_t i = 0; i < jobs.size(); i++)
        for (size_t j = 0; j < i; j++)
            if (jobs[i].recipe.file == jobs[j].recipe.file) {
                std::fprintf(stderr, "soundgen: %s is listed twice\n", jobs[i].recipe.file.c_str());
                return 1;
            }
    // Each recipe seeds its own noise, so the files do not depend on which
    // thread makes them or when.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            Make(jobs[i], outDir);
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; t++)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    for (const Job& job : jobs)
        if (!job.error.empty()) {
            std::fprintf(stderr, "soundgen: %s\n", job.error.c_str());
            return 1;
        }
    return 0;
}
