// ksv-fuzz: runs the fuzz targets on files, or mutates a seed file in child
// processes. See CMakeLists.txt for the use.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "tests/fuzz/fuzz_targets.h"

namespace {

void WriteBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes ReadBytes(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Our own generator: a run given the same --random-seed repeats its inputs.
uint64_t gState = 0x9E3779B97F4A7C15ull;
uint32_t Next(uint32_t bound) {
    gState ^= gState << 13;
    gState ^= gState >> 7;
    gState ^= gState << 17;
    return bound ? uint32_t(gState % bound) : 0;
}

Bytes Mutate(Bytes b) {
    const uint32_t edits = 1 + Next(8);
    for (uint32_t k = 0; k < edits; k++) {
        switch (Next(5)) {
        case 0: // flip a byte
            if (!b.empty()) b[Next(uint32_t(b.size()))] ^= uint8_t(1 + Next(255));
            break;
        case 1: // an extreme value
            if (b.size() >= 4) {
                const uint32_t at = Next(uint32_t(b.size() - 3));
                const uint32_t v[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 30000};
                std::memcpy(b.data() + at, &v[Next(5)], 4);
            }
            break;
        case 2: // cut
            b.resize(Next(uint32_t(b.size() + 1)));
            break;
        case 3: // repeat a stretch
            if (!b.empty()) {
                const uint32_t at = Next(uint32_t(b.size()));
                const uint32_t n = std::min<uint32_t>(Next(2000), uint32_t(b.size() - at));
                b.insert(b.begin() + at, b.begin() + at, b.begin() + at + n);
            }
            break;
        default: // insert text the readers know
            const char* words[] = {"\n",           "=", ":",         " ", "wait -1\n", "type ", "0x",
                                   "\xEF\xBB\xBF", "#", "AVALANCHE1"};
            const char* w = words[Next(10)];
            b.insert(b.begin() + Next(uint32_t(b.size() + 1)), w, w + std::strlen(w));
            break;
        }
    }
    return b;
}

int Usage() {
    std::fprintf(stderr, "usage: ksv-fuzz save|scenario|script|settings|mandatory FILE... | --mutate N SEED "
                         "[--random-seed NUMBER] [--timeout SECONDS]\n");
    return 2;
}

bool ParseNumber(const char* text, unsigned long long* out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!end || end == text || *end || errno) return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const FuzzTarget* target = FindFuzzTarget(argv[1]);
    if (!target) return Usage();
    if (std::strcmp(argv[2], "--mutate") != 0) {
        StartFuzzing();
        for (int i = 2; i < argc; i++)
            target->run(ReadBytes(argv[i]));
        StopFuzzing();
        return 0;
    }
    if (argc < 5) return Usage();
    unsigned long long runs = 0, seedValue = 0, timeout = 10;
    if (!ParseNumber(argv[3], &runs)) return Usage();
    // Each run draws other inputs unless told the seed of one to repeat.
    seedValue = (unsigned long long)(std::time(nullptr)) ^ ((unsigned long long)(getpid()) << 32);
    for (int i = 5; i < argc; i += 2) {
        if (i + 1 >= argc) return Usage();
        unsigned long long v = 0;
        if (!ParseNumber(argv[i + 1], &v)) return Usage();
        if (std::strcmp(argv[i], "--random-seed") == 0)
            seedValue = v;
        else if (std::strcmp(argv[i], "--timeout") == 0 && v > 0 && v < 86400)
            timeout = v;
        else
            return Usage();
    }
    gState = seedValue ? seedValue : 0x9E3779B97F4A7C15ull;
    std::printf("random seed %llu, %llu s an input\n", seedValue, timeout);
    std::fflush(stdout);
    const Bytes seed = ReadBytes(argv[4]);
    StartFuzzing();
    int crashes = 0, hangs = 0;
    for (unsigned long long r = 0; r < runs; r++) {
        const Bytes input = Mutate(seed);
        const pid_t child = fork();
        if (child == 0) {
            // Refusals are written to the error stream: quiet them, a
            // sanitizer's report goes to the exit code.
            if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(0);
            // An input that never finishes is a finding too, not a stop.
            alarm(unsigned(timeout));
            target->run(input);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Refusing an input may end the process (a bad script does); only a
        // signal or a sanitizer's report is a finding.
        const bool hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
        if (WIFSIGNALED(status) ||
            (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            const std::string name =
                std::string(hung ? "hang-" : "crash-") + target->name + "-" + std::to_string(r);
            WriteBytes(name, input);
            std::printf("%s\n", name.c_str());
            (hung ? hangs : crashes)++;
        }
    }
    StopFuzzing();
    std::printf("%llu runs, %d crashes, %d hangs\n", runs, crashes, hangs);
    return crashes || hangs ? 1 : 0;
}
