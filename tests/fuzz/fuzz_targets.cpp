// The fuzz targets: the readers of saves, scenario record files, input
// scripts, the settings file and "mandatory.txt", each fed one input.
#include "tests/fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "game/data/planes_pilots.h"
#include "game/save/save_block_table.h"
#include "game/save/save_game.h"
#include "game/setup/scenario_import.h"
#include "game/save/zip_archive.h"
#include "platform/platform.h"
#include "game/ai/mandatory_target_file.h"

namespace fs = std::filesystem;

namespace {

// Empty until StartFuzzing sets it, so that call must come before a target writes here.
fs::path gWork;

void WriteBytes(const fs::path& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The input is a save's data entry, in a well-formed archive.
void FuzzSave(const Bytes& input) {
    // Static because gPlane, gPilot and the save table keep pointers into them after the call.
    // What one input loads is still there for the next one in the same process.
    static std::vector<Plane> planes(kPlaneSlots);
    static std::vector<Pilot> pilots(kPilotSlots);
    gPlane = planes.data();
    gPilot = pilots.data();
    SaveBlockTable[FindSaveBlock(22)].data = gPilot;
    SaveBlockTable[FindSaveBlock(23)].data = gPlane;
    const std::string path = (gWork / "save.ksv").string();
    const uint8_t header[kSaveHeaderSize] = {};
    ZipWriter* zip = CreateZip(path, "fuzz");
    if (!zip || !ZipAdd(zip, "header", header, kSaveHeaderSize) ||
        !ZipAdd(zip, "data", input.data(), input.size()) || !CloseZipWriter(zip))
        return;
    // The password and the size match what was just written, so the load can get as far as the
    // input's own bytes.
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
    } files[] = {{'g', kGroupFileSize}, {'a', kPlaneTypeFileSize}, {'d', kDeviceFileSize},
                 {'h', kAceFileSize},   {'p', kPilotFileSize},     {'v', kScenarioFileSize}};
    // The names run velxpg.dat, velxpa.dat and so on. They are written at their expected sizes so
    // that the input, not a wrong size elsewhere, decides how the load goes.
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
    // Polling to the end plays the parsed script out, so its events are exercised as well as its
    // parser.
    while (PlatPollEvent(&e)) {
    }
}

void FuzzSettings(const Bytes& input) {
    const fs::path path = gWork / "settings.conf";
    WriteBytes(path, input);
    setenv("KSV_CONFIG", path.c_str(), 1);
    // Must follow setenv, which names the file to read.
    PlatReloadSettings();
    std::string text;
    int32_t v;
    for (const char* name : {"Platform", "Windowed", "SaveArchivePassword", "DxDrawMode"}) {
        PlatGetSettingText(name, &text);
        PlatGetSettingInt(name, &v);
    }
}

void FuzzMandatory(const Bytes& input) {
    // The bytes go in with a length and no closing zero, so the parser may not read past
    // input.size().
    ParseMandatoryTargets(reinterpret_cast<const char*>(input.data()), input.size());
}

const FuzzTarget kTargets[] = {
    {"save", FuzzSave},         {"scenario", FuzzScenario},   {"script", FuzzScript},
    {"settings", FuzzSettings}, {"mandatory", FuzzMandatory},
};

} // namespace

// The match is exact, and a null name finds nothing. The result points into the static table and
// is not to be freed.
const FuzzTarget* FindFuzzTarget(const char* name) {
    for (const FuzzTarget& t : kTargets)
        if (name && std::strcmp(name, t.name) == 0) return &t;
    return nullptr;
}

void StartFuzzing() {
    setenv("KSV_PLATFORM", "headless", 1);
    // The process id keeps runs side by side out of each other's files.
    gWork = fs::temp_directory_path() / ("ksv-fuzz-" + std::to_string(getpid()));
    fs::create_directories(gWork);
}

void StopFuzzing() {
    std::error_code ec;
    // The error code form does not throw when removal fails, which matters because this can also
    // run at process exit.
    fs::remove_all(gWork, ec);
}
