// Fuzz targets for saves, scenario record files, input scripts, the
// settings file and "mandatory.txt". See CMakeLists.txt for the use.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "game/data/planes_pilots.h"
#include "game/data/save_block_table.h"
#include "game/data/save_game.h"
#include "game/data/scenario_import.h"
#include "game/data/zip_archive.h"
#include "platform/platform.h"
#include "game/ai/mandatory_target_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

fs::path gWork;

void WriteBytes(const fs::path& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The input is a save's data entry, in a well-formed archive.
void FuzzSave(const Bytes& input) {
    static std::vector<Plane> planes(kPlaneSlots);
    static std::vector<Pilot> pilots(kPilotSlots);
    gPlane = planes.data();
    gPilot = pilots.data();
    SaveBlockTable[FindSaveBlock(22)].data = gPilot;
    SaveBlockTable[FindSaveBlock(23)].data = gPlane;
    const std::string path = (gWork / "save.ksv").string();
    const uint8_t header[kSaveHeaderSize] = {};
    ZipWriter* zip = CreateZip(path, "fuzz");
    if (!zip || !ZipAdd(zip, "header", header, kSaveHeaderSize) || !ZipAdd(zip, "data", input.data(), input.size()) ||
        !CloseZipWriter(zip))
        return;
    const SaveStatus status =
        ReadSaveData(path, "fuzz", uint32_t(input.size()), SaveBlockTable, kSaveBlockRows, CheckSaveValues);
    std::printf("save: %s %s\n", SaveStatusText(status), LastLoadTableFault().Text().c_str());
}

// The input is the 1940 place file; the set's other files are whole and empty.
void FuzzScenario(const Bytes& input) {
    const fs::path dat = gWork / "dat";
    fs::create_directories(dat);
    WriteBytes(dat / "ksvfind.txt", {});
    const struct {
        char letter;
        uint32_t size;
    } files[] = {{'g', kGroupFileSize},   {'a', kPlaneTypeFileSize}, {'d', kDeviceFileSize},
                 {'h', kAceFileSize},     {'p', kPilotFileSize},     {'v', kScenarioFileSize}};
    for (const auto& f : files)
        WriteBytes(dat / (std::string("velxp") + f.letter + ".dat"), Bytes(f.size, 0));
    WriteBytes(dat / "velxpl.dat", input);
    static std::vector<Plane> planes(kPlaneSlots);
    static std::vector<Pilot> pilots(kPilotSlots);
    gPlane = planes.data();
    gPilot = pilots.data();
    SetDataFolders(gWork.c_str(), "");
    LoadScenarioData40();
}

void FuzzScript(const Bytes& input) {
    const fs::path path = gWork / "script.txt";
    WriteBytes(path, input);
    PlatHeadlessLoadScript(path.c_str());
    PlatEvent e;
    while (PlatPollEvent(&e)) {
    }
}

void FuzzSettings(const Bytes& input) {
    const fs::path path = gWork / "settings.conf";
    WriteBytes(path, input);
    setenv("KSV_CONFIG", path.c_str(), 1);
    PlatReloadSettings();
    std::string text;
    int32_t v;
    for (const char* name : {"Platform", "Windowed", "SaveArchivePassword", "DxDrawMode"}) {
        PlatGetSettingText(name, &text);
        PlatGetSettingInt(name, &v);
    }
}

void FuzzMandatory(const Bytes& input) {
    ParseMandatoryTargets(reinterpret_cast<const char*>(input.data()), input.size());
}

struct Target {
    const char* name;
    void (*run)(const Bytes&);
} kTargets[] = {
    {"save", FuzzSave},         {"scenario", FuzzScenario},   {"script", FuzzScript},
    {"settings", FuzzSettings}, {"mandatory", FuzzMandatory},
};

Bytes ReadBytes(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Our own generator: the fuzzer's choices repeat from run to run.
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
            const char* words[] = {"\n", "=", ":", " ", "wait -1\n", "type ", "0x", "\xEF\xBB\xBF", "#", "AVALANCHE1"};
            const char* w = words[Next(10)];
            b.insert(b.begin() + Next(uint32_t(b.size() + 1)), w, w + std::strlen(w));
            break;
        }
    }
    return b;
}

int Usage() {
    std::fprintf(stderr, "usage: ksv-fuzz save|scenario|script|settings|mandatory FILE... | --mutate N SEED\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const Target* target = nullptr;
    for (const Target& t : kTargets)
        if (std::strcmp(argv[1], t.name) == 0) target = &t;
    if (!target) return Usage();
    setenv("KSV_PLATFORM", "headless", 1);
    gWork = fs::temp_directory_path() / ("ksv-fuzz-" + std::to_string(getpid()));
    fs::create_directories(gWork);
    if (std::strcmp(argv[2], "--mutate") != 0) {
        for (int i = 2; i < argc; i++)
            target->run(ReadBytes(argv[i]));
        fs::remove_all(gWork);
        return 0;
    }
    if (argc != 5) return Usage();
    const long runs = std::strtol(argv[3], nullptr, 10);
    const Bytes seed = ReadBytes(argv[4]);
    int crashes = 0;
    for (long r = 0; r < runs; r++) {
        const Bytes input = Mutate(seed);
        const pid_t child = fork();
        if (child == 0) {
            // Refusals are written to the error stream: quiet them, a
            // sanitizer's report goes to the exit code.
            if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(0);
            target->run(input);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Refusing an input may end the process (a bad script does); only a
        // signal or a sanitizer's report is a finding.
        if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            const std::string name = "crash-" + std::string(target->name) + "-" + std::to_string(r);
            WriteBytes(name, input);
            std::printf("%s\n", name.c_str());
            crashes++;
        }
    }
    fs::remove_all(gWork);
    std::printf("%ld runs, %d crashes\n", runs, crashes);
    return crashes ? 1 : 0;
}
