// The list of memory blocks that make up a saved game.
#pragma once

#include <cstdint>

struct SaveBlock {
    int32_t id;   // record id in the archive; 0 = empty row
    int32_t size; // bytes; below 1: count x elementSize
    int32_t elementSize;
    int32_t maxSize; // largest record a load accepts for the row
    const uint32_t* count;
    void* data; // null: not allocated yet, skipped
};

constexpr int32_t kSaveBlockRows = 100;

// Reserved blocks the table keeps for the file format; always zero.
extern uint32_t gSaveReservedWord;           // id 11
extern uint32_t gSaveReservedCount;          // id 16: records in gSaveReservedRecords
extern uint8_t gSaveReservedRecords[800000]; // id 24, 16-byte records
extern uint8_t gSaveReservedBlocks[2][1000]; // ids 25 and 26

// Rows 22 (gPilot) and 23 (gPlane) get their addresses at start-up, once the
// arrays are allocated.
extern SaveBlock SaveBlockTable[kSaveBlockRows];

// The first row whose id equals id, or -1.
int32_t FindSaveBlock(int32_t id);
// Bytes a row saves now: its size, or count x elementSize.
int64_t SaveBlockBytes(const SaveBlock& row);
