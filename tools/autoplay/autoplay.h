// The campaign runner's set-ups, daily line and digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AutoplaySetup {
    std::string name;
    int16_t year;        // 40, 41, 43 or 44: the database and the rule set
    int16_t length;      // 1940/41: 0 day, 1 week, 2 month, 3 full
    uint16_t scenarioId; // 1943/44
    bool shortVersion;
    void (*setup)();
};

// Every set-up at every length it offers, in menu order.
int32_t AutoplaySetupCount();
const AutoplaySetup& AutoplaySetupAt(int32_t i);
const AutoplaySetup* FindAutoplaySetup(const std::string& name);

// Set before a run: the window is minimised once the set-up or the saved
// game is loaded, so nothing is drawn, as when a player minimises the game.
// The simulation plays exactly as it does on the screen.
extern bool gAutoplayMinimised;
// --pass-phrase: the phrase of the e-mail game whose turn file is loaded.
extern std::string gAutoplayPassPhrase;

// Loads the database and runs the set-up with both sides computer-played,
// timeStep game minutes a tick (1, 2 or 4); returns when the game has ended
// or been stopped.
void RunAutoplaySetup(const AutoplaySetup& s, int16_t timeStep = 1);

// Loads a saved game (".vel": 1940/41, ".ksv": 1943/44) as the saved-games
// screen does and plays it on with both sides computer-played; timeStep 0
// keeps the saved one. With resave set, the loaded game is saved there at
// once. False with the reason when the file cannot be loaded.
bool RunAutoplayLoad(const std::string& file, int16_t timeStep, const std::string& resave,
                     std::string* error);

// Copies the autosave written as the current day began to file, through a
// temporary name and a rename; false with the reason in *why.
bool CopyDailyAutosave(const std::string& file, std::string* why);

// A 64-bit hash of every saved block but the save header, time stamps and
// the replay buffers.
uint64_t SavedBlocksDigest();
// Folds n bytes into a 64-bit FNV-1a hash.
void FoldFnv(uint64_t& h, const void* data, size_t n);
// The same but for the cloud cells, which a load draws anew for its own
// run: equal before a save and after its load.
uint64_t SavedStateDigest();
struct BlockDigest {
    int32_t id;
    uint64_t hash;
};
// The hash of each block that SavedStateDigest covers, in table order.
std::vector<BlockDigest> SavedStateBlockDigests();
// "attacker-won", "defender-won", "draw" or "undecided".
const char* OutcomeName(int32_t result);
// Adds the day's level-bomber sorties and losses, by day and by night, to
// the campaign's; called once a day after its action.
void TallyBomberRaids();
// Adds the defender's night-fighter sorties since the last call to the
// campaign's; called at every phase, the first call only taking stock.
void TallyNightFighterSorties();
// Adds the day's bombing raids to the tallies per target place; called
// once a day after its action.
void TallyRaidTargets();
// The places most raided so far, by day and by night, up to shown of each:
// one line a place with its raids, the level bombers they booked and the
// defender's guns now within flak reach of it (light/medium/heavy).
std::vector<std::string> TargetsTable(int32_t shown);
// The day raids of the day just played that booked level bombers, a line
// each (target, its distance from the lead unit's base, bombers and escort
// fighters booked and lost, planes launched, interceptors sent), then the day's totals with
// the defender's sorties by its units' classes (day fighters, night
// fighters); adds the day's bombers to the month's tally. Called once a day
// after its action.
std::vector<std::string> DayRaidLines();
// The day bombers booked and lost in each calendar month played so far.
std::vector<std::string> MonthlyBomberLines();
// The one-line summary of the day just played.
std::string DailyLine();
// The campaign's totals per side beside the published figures of the set-up's
// own dates (the Introductory scenario's raid, Big Week), a line a row; the
// other set-ups' history column prints "-" under a title that says so.
std::vector<std::string> TotalsTable();
// With --types: notes the day's date as the first day of the plane's type in
// the air, unless the type has one; the take-off hook.
void NoteTypeTakeOff(int32_t plane);
// The same for every plane in the air now: a game loaded in its action.
void NoteTypesInTheAir();
// A line for each type noted, in type order, `types NAME first DD/MM/YY
// service MM/YY` (service "-" for a type with no year in service), then
// `types flown before service N`: those first flown before their first
// month in service.
std::vector<std::string> TypesFlownLines();
// With --industry, after each day's line: the industry value, its base and each
// type's total beside its reference; the power plants' damage (power slows
// every factory); the day's bombing raids on industry with their target's
// damage now and the day before; then up to shown places whose value changed
// most since the day before.
std::vector<std::string> IndustryLines(int32_t shown);
