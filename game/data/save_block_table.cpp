#include "game/data/save_block_table.h"

SaveBlock SaveBlockTable[kSaveBlockRows] = {};

int32_t FindSaveBlock(int32_t id) {
    for (int32_t i = 0; i < kSaveBlockRows; i++)
        if (SaveBlockTable[i].id == id) return i;
    return -1;
}

int64_t SaveBlockBytes(const SaveBlock& row) {
    if (row.size >= 1) return row.size;
    if (!row.count || row.elementSize <= 0) return 0;
    return int64_t(*row.count) * row.elementSize;
}
