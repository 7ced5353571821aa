#include "game/save/save_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/files.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/setup/scenario_import.h"
#include "game/data/table_check.h"
#include "game/save/turn_seal.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/weather.h"
#include "game/screen_state/map_picking.h"
#include "game/save/replay_buffers.h"

char gSaveHeader[kSaveHeaderSize];
char gSaveHeaders[kSaveSlots][kSaveHeaderSize];
int32_t gCloudImageCount = 0;

namespace {

SaveStatus gLastStatus = SaveStatus::Ok;
TableFault gLastTableFault;

// Reader and writer must agree, so every machine starts from the same default.
constexpr const char* kDefaultSavePassword = "Lpq7Xv;Ne2Tk@Wz9Jm4Rc8Yb6Hu0K";

std::string SavePassword() {
    std::string password;
    if (!GetMachineSetting(kSavePasswordSetting, &password) || password.empty())
        password = kDefaultSavePassword;
    return password;
}

bool Finish(SaveStatus status) {
    gLastStatus = status;
    return status == SaveStatus::Ok;
}

// The save screen's background; the map replaces that screen after a load.
constexpr int32_t kSaveScreenImageId = 115000;
constexpr int32_t kCloudCellSize = 160;
constexpr int32_t kCloudPuffKinds = 39; // pictures of the cloud sheet

// The database loaders point the about screen's text at the type table.
void LeaveSaveScreen() {
    FreeImage(kSaveScreenImageId, false);
    gOobVersion = gPlaneType[499].name;
}

// Picture slots belong to one run: the loaded cells get this run's sheet.
void RebuildCloudPictures() {
    // The sheet's corner pixel is its transparent background.
    LoadImageCells("clouds8.bmp", kCloudImageId, kCloudCellSize, kCloudCellSize, -1);
    // Counted from the table, so a sheet loaded earlier in the run still counts.
    int32_t count = 0;
    for (int32_t slot; count < IMAGE_CELLS_MAX && (slot = FindImage(kCloudImageId + count)) >= 0; count++) {
        gImage[slot].hotX = gImage[slot].width / 2;
        gImage[slot].hotY = gImage[slot].height / 2;
    }
    gCloudImageCount = count;
    const int32_t sheet = FindImage(kCloudImageId);
    for (auto& zone : gCloudCell) {
        for (CloudCell& c : zone) {
            // Free cells stay free, wherever the drift left them.
            if (c.imageId == 0) continue;
            c.imageId = kCloudImageId;
            c.image = sheet;
            const int32_t n = std::clamp<int32_t>(c.cover, 0, kCloudPuffKinds);
            for (uint8_t& puff : c.puffs)
                puff = uint8_t(Random(uint32_t(n)));
        }
    }
    UpdateClouds(0);
}

int32_t RowOf(int32_t id) {
    return FindSaveBlock(id);
}

// The value a block will hold once the staged records are copied.
template <typename T>
bool Staged(const SaveBlock* table, const SaveRecordView* records, int32_t count, int32_t id, uint32_t offset,
            T* out) {
    int32_t row = RowOf(id);
    return row >= 0 && StagedValue(table, records, count, row, offset, out, sizeof(T));
}

// A table as the load would leave it: the staged record (whole, as the load
// requires) or the block as it is.
template <typename T>
const T* StagedTable(const SaveBlock* table, const SaveRecordView* records, int32_t count, int32_t id) {
    const int32_t row = RowOf(id);
    if (row < 0) return nullptr;
    for (int32_t i = 0; i < count; i++)
        if (records[i].row == row) return reinterpret_cast<const T*>(records[i].bytes);
    return static_cast<const T*>(table[row].data);
}

// The links between the staged records, by the check the campaign runner
// makes after every day.
bool CheckStagedTables(const SaveBlock* table, const SaveRecordView* records, int32_t count) {
    TableView view{};
    view.campaign = StagedTable<CampaignBlock>(table, records, count, 1);
    view.locations = StagedTable<Location>(table, records, count, 19);
    view.groups = StagedTable<Group>(table, records, count, 20);
    view.pilots = StagedTable<Pilot>(table, records, count, 22);
    view.planes = StagedTable<Plane>(table, records, count, 23);
    view.raids = StagedTable<Raid>(table, records, count, 27);
    view.flights = StagedTable<Flight>(table, records, count, 28);
    if (!view.campaign || !view.locations || !view.groups || !view.pilots || !view.planes || !view.raids ||
        !view.flights)
        return false;
    if (!Staged(table, records, count, 6, 0, &view.locationCount) ||
        !Staged(table, records, count, 7, 0, &view.planeCount) ||
        !Staged(table, records, count, 12, 0, &view.pilotCount) ||
        !Staged(table, records, count, 5, 0, &view.flightCount) ||
        !Staged(table, records, count, 36, 0, &view.cloudFieldWidth) ||
        !Staged(table, records, count, 37, 0, &view.cloudFieldHeight))
        return false;
    gLastTableFault = CheckTables(view);
    return !gLastTableFault;
}

SaveStatus gGameRefusal = SaveStatus::Ok;

// The side whose phase comes next: the attacker plans and is briefed.
int32_t SideToMove(int32_t phase) {
    return phase == 0 || phase == 3 ? 0 : 1;
}

bool gHandOff = false;
bool MakeSeal(const uint8_t* data, uint64_t n, std::vector<uint8_t>* seal) {
    return MakeTurnSeal(data, n, SideToMove(gPhase), gHandOff, seal);
}

TurnSealRead gSealRead;
SaveStatus CheckSeal(const uint8_t* seal, uint32_t sealSize, const uint8_t* data, uint64_t n) {
    return CheckTurnSeal(seal, sealSize, data, n, &gSealRead);
}

// The e-mail mode the blocks hold must be the one the seal vouches for: a
// seal taken off makes an e-mail game's file look like any other. The game's
// id, in the sealed campaign block, stays with the blocks when the seal goes.
SaveStatus CheckSealedMode(const SaveBlock* table, const SaveRecordView* records, int32_t count) {
    uint8_t mode = 0;
    uint16_t phase = 0;
    uint8_t blockId[16] = {};
    if (!Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, multiplayMode)), &mode) ||
        !Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, phase)), &phase) ||
        !StagedValue(table, records, count, RowOf(1), uint32_t(offsetof(CampaignBlock, emailGameId)), blockId,
                     sizeof blockId))
        return SaveStatus::BadValue;
    const bool marked = std::any_of(std::begin(blockId), std::end(blockId), [](uint8_t b) { return b != 0; });
    if (!gSealRead.present) {
        if (marked || gRequireTurnSeal) return SaveStatus::Unsealed;
        return mode == 1 ? SaveStatus::Altered : SaveStatus::Ok;
    }
    if (mode != 1) return SaveStatus::NotEmail;
    if (SideToMove(phase) != gSealRead.side) return SaveStatus::Altered;
    // Sealed before the id was kept in the blocks: zero there.
    if (marked && std::memcmp(blockId, gSealRead.gameId, 16) != 0) return SaveStatus::Altered;
    return SaveStatus::Ok;
}

// A sealed turn of a game new to this computer: the player says whether it
// is the one, once the file has passed every other check.
SaveStatus AskIfUnseen(const SaveBlock* table, const SaveRecordView* records, int32_t count) {
    uint32_t last = 0;
    if (!gSealRead.present || LastSeenTurn(gSealRead.gameId, &last)) return SaveStatus::Ok;
    char title[sizeof(CampaignBlock::scenarioTitle) + 1] = {};
    if (!StagedValue(table, records, count, RowOf(1), uint32_t(offsetof(CampaignBlock, scenarioTitle)), title,
                     sizeof title - 1))
        return SaveStatus::BadValue;
    int16_t dayOfMonth = 0, month = 0, year = 0;
    if (!Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, dayOfMonth)), &dayOfMonth) ||
        !Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, month)), &month) ||
        !Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, year)), &year))
        return SaveStatus::BadValue;
    for (char& c : title)
        if (c != 0 && (c < 32 || c > 126)) c = '?';
    char what[300];
    std::snprintf(what, sizeof what,
                  "This turn file is turn %u of the e-mail game %s (%s%s%02d/%02d/%02d), which this computer has "
                  "not seen.",
                  gSealRead.counter, EmailGameIdText(gSealRead.gameId).c_str(), title, title[0] ? ", " : "",
                  int(dayOfMonth), int(month), int(year));
    if (!gAskSwitchEmailGame || !gAskSwitchEmailGame(what)) return SaveStatus::NotTaken;
    return SaveStatus::Ok;
}

// The refusals an e-mail player meets, each a sentence of its own.
const char* SealRefusalText(SaveStatus status) {
    switch (status) {
    case SaveStatus::Altered:
        return "This turn file has been altered since it was saved, or the pass phrase typed is not the one "
               "agreed for this game.";
    case SaveStatus::Replayed:
        return "This turn has been played already.";
    case SaveStatus::Skipped:
        return "This turn file is not the next turn of this game: load the turns in the order they were sent.";
    case SaveStatus::NotEmail:
        return "This turn file is not from an e-mail game.";
    case SaveStatus::NoPassPhrase:
        return "This e-mail turn cannot be loaded without the pass phrase agreed for the game.";
    case SaveStatus::Unsealed:
        return "This turn file of an e-mail game has lost its seal: it has been altered since it was saved.";
    case SaveStatus::NotTaken:
        return "The turn file was not loaded: it is of an e-mail game this computer has not seen.";
    default:
        return nullptr;
    }
}

} // namespace

// Three blocks name a save's game: the data set, the set-up words the
// 1943/44 database load writes, and the campaign's year. Any one edited
// alone would play one game's dates and places under the other's rules.
SaveGameKind SavedGameKind(uint16_t dataSet43, int32_t setupWord0, int32_t setupWord1, int16_t year) {
    // A data set or a year of neither game is damage, not an edit.
    if (dataSet43 > 1 || year < 40 || year > 45) return SaveGameKind::Damaged;
    const int32_t byDataSet = int32_t(dataSet43);
    const int32_t byWords = setupWord0 == 0 && setupWord1 == 0     ? 0
                            : setupWord0 == 24 && setupWord1 == 22 ? 1
                                                                   : -1;
    const int32_t byYear = year <= 41 ? 0 : 1;
    if (byWords < 0 || byDataSet != byWords || byDataSet != byYear) return SaveGameKind::Mixed;
    return byDataSet == 1 ? SaveGameKind::Game4344 : SaveGameKind::Game4041;
}

namespace {

// A save's numbers must mean here what they meant to the build that made it.
// Unstamped 1943/44 saves before the night fighters left 81-85 hold a night
// fighter at 81, where the rules now read a day Zerstoerer.
bool SameNumbering(const SaveBlock* table, const SaveRecordView* records, int32_t count, SaveGameKind kind) {
    uint16_t numbering = 0;
    if (!Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, dataSetNumbering)), &numbering))
        return false;
    if (numbering != 0) return numbering == kDataSetNumbering;
    if (kind != SaveGameKind::Game4344) return true;
    uint16_t class81 = 0;
    if (!Staged(table, records, count, 32, uint32_t(81 * sizeof(PlaneType) + offsetof(PlaneType, planeClass)),
                &class81))
        return false;
    return class81 != CLASS_NIGHT_FIGHTER;
}

bool CheckThisGamesSave(const SaveBlock* table, const SaveRecordView* records, int32_t count) {
    uint16_t dataSet43 = 0;
    int32_t words[2] = {};
    int16_t year = 0;
    if (!Staged(table, records, count, 33, 0, &dataSet43) ||
        !Staged(table, records, count, 34, 0, &words[0]) ||
        !Staged(table, records, count, 35, 0, &words[1]) ||
        !Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, year)), &year))
        return false;
    const SaveGameKind kind = SavedGameKind(dataSet43, words[0], words[1], year);
    if (kind == SaveGameKind::Damaged) return false;
    const SaveGameKind own = gGameSelect == 1 ? SaveGameKind::Game4344 : SaveGameKind::Game4041;
    if (kind != own) {
        gGameRefusal = kind == SaveGameKind::Mixed ? SaveStatus::MixedGame : SaveStatus::OtherGame;
        return false;
    }
    if (!SameNumbering(table, records, count, kind)) {
        gGameRefusal = SaveStatus::OtherDataSet;
        return false;
    }
    if (SaveStatus sealed = CheckSealedMode(table, records, count); sealed != SaveStatus::Ok) {
        gGameRefusal = sealed;
        return false;
    }
    if (!CheckSaveValues(table, records, count)) return false;
    if (SaveStatus taken = AskIfUnseen(table, records, count); taken != SaveStatus::Ok) {
        gGameRefusal = taken;
        return false;
    }
    return true;
}

} // namespace

void (*gSaveFailedHook)(int16_t slot, SaveStatus status);
bool gRequireTurnSeal = false;

TableFault LastLoadTableFault() {
    return gLastTableFault;
}

SaveStatus LastSaveStatus() {
    return gLastStatus;
}

std::string gSaveFolderOverride;

std::string SaveSlotPath(int16_t slot) {
    if (!gSaveFolderOverride.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, gGameSelect == 1 ? "KSV/save%3.3d.ksv" : "VEL/save%3.3d.vel",
                      int32_t(slot));
        return ResolvePath((gSaveFolderOverride + "/" + name).c_str());
    }
    // Without a data folder the path would fall to the root of the disk.
    if (!gPrimaryBase[0]) return std::string();
    char path[kPathLimit] = {};
    if (gGameSelect == 1)
        FindDataFile(path, sizeof path, FOLDER_SAVE, true, "KSV\\save%3.3d.ksv", slot);
    else
        FindDataFile(path, sizeof path, FOLDER_SAVE, true, "VEL\\save%3.3d.vel", slot);
    return ResolvePath(path);
}

bool CheckSaveValues(const SaveBlock* table, const SaveRecordView* records, int32_t count) {
    // Counts bound the loops over their tables: each must fit its table.
    struct Limit {
        int32_t id;
        uint32_t max;
    } limits[] = {
        {5, uint32_t(kFlightSlots)},
        {6, uint32_t(kLocationSlots)},
        {7, uint32_t(kPlaneSlots)},
        {9, uint32_t(kPickFlightSlots)},
        {10, uint32_t(kLocationSlots)},
        {12, uint32_t(kPilotSlots)},
        {16, 800000 / 16},
    };
    for (const Limit& limit : limits) {
        uint32_t v = 0;
        if (!Staged(table, records, count, limit.id, 0, &v) || v > limit.max) return false;
    }
    // The tick cadence divides by 10 - gTimeStep.
    uint16_t timeStep = 0;
    if (!Staged(table, records, count, 39, 0, &timeStep) || timeStep < 1 || timeStep > 8) return false;
    // Codes that pick a branch or index a small table.
    struct Range {
        int32_t id;
        uint32_t offset;
        int32_t min, max;
    } ranges[] = {
        {1, offsetof(CampaignBlock, phase), 0, 4},               // where the game resumes
        {1, offsetof(CampaignBlock, month), 1, 12},              // monthly tables
        {1, offsetof(CampaignBlock, attackerTargetType), 0, 30}, // per-target-type tables
        {33, 0, 0, 1},                                           // which map and art
        {41, 0, 0, 6},                                           // a weather zone, or 6 for none
        {42, 0, 0, 3},                                           // ControlMode
    };
    for (const Range& range : ranges) {
        uint16_t v = 0;
        if (!Staged(table, records, count, range.id, range.offset, &v) || int32_t(v) < range.min ||
            int32_t(v) > range.max)
            return false;
    }
    // One computer or e-mail play: nothing else is a game the loop can run.
    uint8_t multiplay = 0;
    if (!Staged(table, records, count, 1, uint32_t(offsetof(CampaignBlock, multiplayMode)), &multiplay) ||
        multiplay > 1)
        return false;
    // The replay index's counts and per-frame starts index its two stores.
    ReplayIndex index;
    int32_t row = RowOf(46);
    if (row < 0 || !StagedValue(table, records, count, row, 0, &index, sizeof index)) return false;
    if (index.positionCount > uint32_t(kReplaySamples) || index.messageCount > uint32_t(kReplayMessages) ||
        index.frameCount < 0 || index.frameCount >= kReplayFrames)
        return false;
    for (int32_t f = 0; f < index.frameCount; f++)
        if (index.frameSampleStart[f] > kReplaySamples || index.frameMessageStart[f] > kReplayMessages)
            return false;
    return CheckStagedTables(table, records, count);
}

bool SaveGame(int16_t slot, bool handOff) {
    if (slot < 0 || slot >= kSaveSlots) return Finish(SaveStatus::BadSlot);
    std::string path = SaveSlotPath(slot);
    if (path.empty()) return Finish(SaveStatus::WriteFailed);
    std::memcpy(gSaveHeader, gSaveHeaders[slot], kSaveHeaderSize);
    ShowCursorKind(1);
    std::string password = SavePassword();
    gHandOff = handOff;
    // The file states the numbering it was made with; the game in play
    // keeps zero there, so a loaded game plays as one never saved.
    gCampaignBlock.dataSetNumbering = kDataSetNumbering;
    if (gMultiplayMode == 1) EmailGameId(gCampaignBlock.emailGameId);
    SaveStatus status = WriteSaveArchive(path, password.c_str(), SaveBlockTable, kSaveBlockRows,
                                         reinterpret_cast<const uint8_t*>(gSaveHeader),
                                         gMultiplayMode == 1 ? MakeSeal : nullptr);
    gCampaignBlock.dataSetNumbering = 0;
    // A hand-off counts as sent only once its file is there and opens: a
    // turn whose file failed can be saved again.
    if (status == SaveStatus::Ok && gMultiplayMode == 1 && handOff) {
        uint8_t header[kSaveHeaderSize];
        uint32_t dataSize = 0;
        status = ReadSaveHeader(path, password.c_str(), header, &dataSize);
        if (status == SaveStatus::Ok && !NoteTurnSent()) {
            status = SaveStatus::SettingsFailed;
            std::remove(path.c_str());
        }
    }
    std::fill(password.begin(), password.end(), '\0');
    ShowCursorKind(0);
    if (status != SaveStatus::Ok && gSaveFailedHook) gSaveFailedHook(slot, status);
    return Finish(status);
}

bool LoadGame(int16_t slot, bool headerOnly, uint32_t* size) {
    if (slot < 0 || slot >= kSaveSlots) {
        if (headerOnly && size) *size = kSaveSizeUnreadable;
        return Finish(SaveStatus::BadSlot);
    }
    std::string path = SaveSlotPath(slot);
    if (path.empty()) {
        if (headerOnly && size) *size = kSaveSizeUnreadable;
        return Finish(SaveStatus::Missing);
    }
    std::string password = SavePassword();
    SaveStatus status;
    if (headerOnly) {
        uint8_t header[kSaveHeaderSize];
        uint32_t dataSize = 0;
        status = ReadSaveHeader(path, password.c_str(), header, &dataSize);
        if (status == SaveStatus::Ok) {
            std::memcpy(gSaveHeader, header, kSaveHeaderSize);
            std::memcpy(gSaveHeaders[slot], header, kSaveHeaderSize);
        }
        if (size) *size = status == SaveStatus::Ok ? dataSize : kSaveSizeUnreadable;
        Finish(status);
        std::fill(password.begin(), password.end(), '\0');
        LeaveSaveScreen();
        return false;
    }
    gLastTableFault = TableFault();
    gGameRefusal = SaveStatus::Ok;
    gSealRead = TurnSealRead{};
    status = size ? ReadSaveData(path, password.c_str(), *size, SaveBlockTable, kSaveBlockRows,
                                 CheckThisGamesSave, CheckSeal)
                  : SaveStatus::SizeMismatch;
    if (gGameRefusal != SaveStatus::Ok) status = gGameRefusal;
    if (status == SaveStatus::Ok) gCampaignBlock.dataSetNumbering = 0;
    FinishTurnSealLoad(gSealRead, status == SaveStatus::Ok);
    ForgetTableCaches();
    std::fill(password.begin(), password.end(), '\0');
    if (status != SaveStatus::Ok) {
        // Saves travel between players: say why this one is refused.
        char text[200];
        if (const char* sealed = SealRefusalText(status))
            std::snprintf(text, sizeof text, "%s", sealed);
        else if (status == SaveStatus::OtherDataSet)
            std::snprintf(text, sizeof text,
                          "This saved game cannot be loaded: it was made with another version of the game's "
                          "data set, whose aircraft numbers mean other things in this one.");
        else if (status == SaveStatus::OtherGame)
            std::snprintf(text, sizeof text,
                          "This saved game cannot be loaded: it is a game of %s; start %s to load it.",
                          gGameSelect == 1 ? "1940/41" : "1943/44",
                          gGameSelect == 1 ? "the 1940/41 game" : "the 1943/44 game");
        else
            std::snprintf(text, sizeof text, "This saved game cannot be loaded: %s.", SaveStatusText(status));
        ShowMessageBox(text, "Load Saved Game");
    }
    if (status == SaveStatus::Ok) {
        // The texts of the description end inside their fields.
        gSaveHeader[999] = gSaveHeader[1999] = gSaveHeader[2999] = 0;
        std::memcpy(gSaveHeaders[slot], gSaveHeader, kSaveHeaderSize);
        RebuildCloudPictures();
        LeaveSaveScreen();
    }
    return Finish(status);
}
