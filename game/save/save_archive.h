// The saved-game archive over any block table: entry "header" (the 3000-byte
// description) then entry "data" (records {u32 id, u32 byteCount, bytes}).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/save/save_block_table.h"

struct DeflateCache;

constexpr uint32_t kSaveHeaderSize = 3000;
constexpr uint32_t kSaveBufferSize = 20000000; // the largest data entry written or read
constexpr int32_t kSaveMaxRecords = 100;

enum class SaveStatus : int32_t {
    Ok = 0,
    BadSlot, // slot outside 0-49
    NoMemory,
    TooLarge,     // the blocks do not fit the work buffer, or a count exceeds its block
    WriteFailed,  // the archive could not be written; any previous file is intact
    Missing,      // no file
    Unreadable,   // not a zip archive, damaged, or a wrong password
    BadLayout,    // entries other than "header" (3000 bytes) and "data"
    SizeMismatch, // the data entry's size differs from the one expected
    Truncated,    // a record runs past the end of the data
    BadValue,     // a count or index out of its table's range, or a broken link
    Incomplete,   // a block the table saves is missing or not of its exact size
    DiskFull,     // the save folder's disk has no room; any previous file is intact
    NotWritable,  // the save folder cannot be written to; any previous file is intact
    OtherGame,    // a save of the other of the two games
    MixedGame,    // its blocks disagree about which of the two games it is
    Altered,      // an e-mail turn whose seal fails or is missing
    Replayed,     // an e-mail turn this computer has seen already
    Skipped,      // an e-mail turn that is not the next one this computer expects
    NotEmail,     // sealed as an e-mail turn, but its blocks say otherwise
    NoPassPhrase, // an e-mail turn, and no pass phrase for its game was given
    SettingsFailed, // the settings file could not note the turn sent; the file is not kept
    Unsealed,       // an e-mail game's file, or a file loaded as an e-mail turn, without its seal
    NotTaken,       // a turn of an e-mail game this computer has not seen, and the player said no
    OtherDataSet,   // made with a numbering of the data set whose numbers mean other things here
};

const char* SaveStatusText(SaveStatus status);

// The staged records of a load, one per record that will be copied.
struct SaveRecordView {
    int32_t row;
    const uint8_t* bytes;
    uint32_t n;
};

// Checks staged values before anything is copied; false refuses the load.
using SaveDataCheck = bool (*)(const SaveBlock* table, const SaveRecordView* records, int32_t count);

// The value a row's first bytes will hold after the load (the staged record
// laid over the block's current bytes); false when the row is not in table.
bool StagedValue(const SaveBlock* table, const SaveRecordView* records, int32_t count, int32_t row,
                 uint32_t offset, void* out, uint32_t n);

// Gathers the records of table (rows in order) into the cache's next entry;
// returns the used length, or -1 when they do not fit capacity or a counted
// row's bytes exceed its maxSize.
int64_t GatherSaveRecords(const SaveBlock* table, int32_t rows, uint64_t capacity, DeflateCache* into);

// Makes the seal entry of the gathered data bytes; false fails the save.
using SaveSealMaker = bool (*)(const uint8_t* data, uint64_t n, std::vector<uint8_t>* seal);
// Checks the seal entry (sealSize 0: there is none) against the data bytes
// before any record is walked; a status other than Ok refuses the load.
using SaveSealCheck = SaveStatus (*)(const uint8_t* seal, uint32_t sealSize, const uint8_t* data, uint64_t n);

// seal: null writes no seal entry.
SaveStatus WriteSaveArchive(const std::string& path, const char* password, const SaveBlock* table,
                            int32_t rows, const uint8_t* header, SaveSealMaker seal = nullptr);
// Header mode: the description into header (kSaveHeaderSize bytes) and the
// data entry's size. Nothing is written on failure.
SaveStatus ReadSaveHeader(const std::string& path, const char* password, uint8_t* header, uint32_t* dataSize);
// Data mode: reads the data entry of dataSize bytes into staging memory,
// walks and checks every record, and only then copies them into the table's
// blocks; on any failure no block is touched. The first record of an id wins.
// Every row the table saves (the first of its id, with an address) must be
// there at the size it saves (a counted row: its staged count x element size,
// absent when that is 0). Staged records are 16-byte aligned.
// sealCheck (may be null) sees the seal entry first.
SaveStatus ReadSaveData(const std::string& path, const char* password, uint32_t dataSize,
                        const SaveBlock* table, int32_t rows, SaveDataCheck check,
                        SaveSealCheck sealCheck = nullptr);
