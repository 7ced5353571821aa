// Saved games: every block of the save table in a password-protected zip
// archive, one file per slot in the save folder of the primary base.
#pragma once

#include <cstdint>
#include <string>

#include "game/save/save_archive.h"
#include "game/data/table_check.h"

constexpr int32_t kSaveSlots = 50;
constexpr uint32_t kSaveSizeUnreadable = 0xFFFFFFFFu; // header mode: the slot cannot be read

// The numbering of our data set that the rules read (a family of aircraft is
// a range of type numbers): every save states it, and a renumbering raises
// it. Saves older than the stamp hold zero there. 1: the night fighters at
// 101-103, 109 and 110, day Zerstoerer at 81-85.
constexpr uint16_t kDataSetNumbering = 1;

// The machine setting that holds the archive password, and its default.
constexpr const char* kSavePasswordSetting = "SaveArchivePassword";

extern char gSaveHeader[kSaveHeaderSize];              // the description being saved or loaded
extern char gSaveHeaders[kSaveSlots][kSaveHeaderSize]; // one per slot, for the saved-games screen
// Cells of the cloud sheet in the image table after the last load.
extern int32_t gCloudImageCount;

// Writes the slot; false for a slot outside 0-49 or when the archive could
// not be written (the previous save of the slot is then kept). A save of an
// e-mail game is sealed; handOff marks the turn sent to the other player.
bool SaveGame(int16_t slot, bool handOff = false);
// headerOnly: reads the slot's description into gSaveHeader and
// gSaveHeaders[slot] and sets size to the data entry's size
// (kSaveSizeUnreadable when the slot cannot be read); the result is false.
// Otherwise: loads every record of a save whose data size is size (from the
// header call); true when the data was read and checked. A refused load
// leaves every table as it was; so does an e-mail turn whose seal fails, that
// this computer has seen already, or that lost its seal. Both modes free the save screen's background
// (a full load only when it succeeds); a full load also gives the cloud cells
// this run's cloud pictures.
bool LoadGame(int16_t slot, bool headerOnly, uint32_t* size);
// Set while a turn file is loaded as an e-mail turn: a file without its seal
// is refused, whatever its blocks say.
extern bool gRequireTurnSeal;
// Called by every SaveGame that fails, after the previous file was kept.
extern void (*gSaveFailedHook)(int16_t slot, SaveStatus status);
// The outcome of the last SaveGame or LoadGame; a refused full load also
// shows it in a message box.
SaveStatus LastSaveStatus();
// The broken link that refused the last full load, if that was the reason.
TableFault LastLoadTableFault();

// The host path of a slot's file in the current game; empty without a data folder.
std::string SaveSlotPath(int16_t slot);
// A host folder that stands in for the data folder's save folder (its KSV and
// VEL folders hold the slots); empty: the data folder's own.
extern std::string gSaveFolderOverride;
// Range checks on the staged counts and indexes of a load of the game's table.
bool CheckSaveValues(const SaveBlock* table, const SaveRecordView* records, int32_t count);

enum class SaveGameKind { Game4041, Game4344, Mixed, Damaged };
// The game a save's blocks name: its data set (block 33), the 1943/44 set-up
// words (blocks 34 and 35) and the campaign's year must all name the same one.
// Damaged: a data set or year of neither game.
SaveGameKind SavedGameKind(uint16_t dataSet43, int32_t setupWord0, int32_t setupWord1, int16_t year);
