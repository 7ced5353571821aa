// The scenario databases: the seven column files of a set are read into fixed
// areas and converted into the record tables; the parameter file stays in
// memory (gScenarioFile) and the scenario rules read it in place.
#pragma once

#include <cstdint>

// Sizes of the areas that receive the files.
constexpr uint32_t kLocationFileSize = 600000;
constexpr uint32_t kGroupFileSize = 162000;
constexpr uint32_t kPlaneTypeFileSize = 56500;
constexpr uint32_t kDeviceFileSize = 20000;
constexpr uint32_t kAceFileSize = 46000;
constexpr uint32_t kPilotFileSize = 2000000;
constexpr uint32_t kScenarioBlockSize = 12972;
constexpr uint32_t kScenarioBlocks = 15;
constexpr uint32_t kScenarioFileSize = 8 + kScenarioBlocks * kScenarioBlockSize;  // 194,588
// The saved image of the parameter file is larger than the file itself.
constexpr uint32_t kScenarioFileAreaSize = 268248;

// Offsets of the fields the game reads inside a parameter block.
enum ScenarioBlockField : uint32_t {
    SB_INDUSTRY_BASE = 0,
    SB_SCORE_BASE = 4,
    SB_END_CHECK = 12,
    SB_START_DAY = 32,
    SB_START_MONTH = 36,
    SB_START_YEAR = 40,
    SB_CAMPAIGN_DAYS = 44,
    SB_ALT_CAMPAIGN_DAYS = 48,
    SB_SCENARIO_ID = 52,
    SB_DEVICE_POOL = 76,   // i32[500]
    SB_PLANE_POOL = 2076,  // i32[500]
    SB_WIN_SCORE = 12172,
    SB_WIN_SCORE_SHORT = 12176,
    SB_LOSS_RATIO_LIMIT = 12192,
};

extern uint8_t gScenarioFile[kScenarioFileAreaSize];
// Two words of the saved game that the 1943/44 database load sets (24 and 22).
extern int32_t gScenarioSetupWords[2];
// The order-of-battle version text: the name of aircraft type 499 (20 bytes,
// not necessarily terminated).
extern const char* gOobVersion;

// True when the parameter file's present flag is above 0.
bool ScenarioFileValid();
// Block k (0..14, file order) of the parameter file; null outside the range.
const uint8_t* ScenarioBlockAt(int32_t k);
int32_t ScenarioBlockI32(const uint8_t* block, uint32_t offset);

// Reads the whole file into area; returns area, or null when the file cannot
// be read, is empty, or does not fit (the area is then cleared).
void* LoadDataFile(const char* name, void* area, uint32_t areaSize);

// Read the seven files of a set; false when one of them could not be read, in
// which case every area of the set is left cleared.
bool ReadScenarioFiles40();
bool ReadScenarioFiles41();
bool ReadScenarioFiles43();
bool ReadScenarioFiles44();

// The import of a set. A set that cannot be read is reported with a message
// box and imports as empty tables; the result is then false.
bool LoadScenarioData40();
bool LoadScenarioData41();
bool LoadScenarioData43();
bool LoadScenarioData44();
// A new game's database load: a set whose records cannot be read would start
// an empty campaign, so the program stops with a message naming the file.
void LoadNewGameData(bool (*load)());

// The conversion steps, in the order the import runs them.
void ConvertPilots();
void ConvertAces();
void ConvertDevices();
void ConvertLocations();
void ConvertAircraft();
void ConvertGroup();

void AttachSecondaryAirfield(int32_t location);
void NameRadarSites();
void SetHQComputerControl();

bool GroundWarActive();
int32_t GetIndustryBase();
uint16_t GetScoreToWin();

// The raw file areas (for tests that write column files themselves).
uint8_t* ScenarioArea(char letter);
