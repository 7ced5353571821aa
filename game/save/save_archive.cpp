#include "game/save/save_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "game/save/zip_archive.h"

namespace {

int32_t FindRow(const SaveBlock* table, int32_t rows, int32_t id) {
    for (int32_t i = 0; i < rows; i++)
        if (table[i].id == id) return i;
    return -1;
}

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

std::unique_ptr<uint8_t[]> Allocate(uint64_t n) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[n]);
}

// Opens the archive and checks its two entries; the data entry's size out.
SaveStatus OpenSave(const std::string& path, const char* password, ZipReader** out, uint64_t* dataSize) {
    *out = nullptr;
    std::error_code ec;
    // Something that is not a file stands in a slot that is not empty.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ? SaveStatus::Unreadable
                                                                                 : SaveStatus::Missing;
    ZipReader* zip = OpenZip(path, password);
    if (!zip) return SaveStatus::Unreadable;
    ZipItem count, header, data;
    if (!GetZipItem(zip, -1, &count) || count.index < 2 || !GetZipItem(zip, 0, &header) ||
        !GetZipItem(zip, 1, &data) || std::strcmp(header.name, "header") != 0 ||
        std::strcmp(data.name, "data") != 0 || header.size != kSaveHeaderSize) {
        CloseZip(zip);
        return SaveStatus::BadLayout;
    }
    *out = zip;
    *dataSize = data.size;
    return SaveStatus::Ok;
}

// The seal entry, when there is one after "data": seal its bytes, or
// size 0 without one. Any other third entry is stepped over.
constexpr uint32_t kSaveSealLimit = 256;
bool ReadSealEntry(ZipReader* zip, uint8_t* seal, uint32_t* size) {
    *size = 0;
    ZipItem item;
    if (!GetZipItem(zip, 2, &item) || std::strcmp(item.name, "seal") != 0) return true;
    // A seal of an odd size is no seal of ours: one zero byte, which the check refuses.
    if (item.size == 0 || item.size > kSaveSealLimit) {
        seal[0] = 0;
        *size = 1;
        return true;
    }
    if (!UnzipItem(zip, 2, seal, item.size)) return false;
    *size = uint32_t(item.size);
    return true;
}

// The three texts of a description end inside their fields, whatever the file said.
void TerminateHeaderTexts(uint8_t* header) {
    header[999] = 0;
    header[1999] = 0;
    header[2999] = 0;
}

// The bytes a row must come back with: its size, or its staged count x its
// element size when the count is itself a row of the table; -1 when unknown.
int64_t ExpectedBytes(const SaveBlock* table, int32_t rows, const std::vector<SaveRecordView>& plan,
                      const SaveBlock& row) {
    if (row.size >= 1) return row.size;
    if (!row.count || row.elementSize <= 0) return 0;
    for (int32_t i = 0; i < rows; i++) {
        if (table[i].data != row.count) continue;
        uint32_t count = 0;
        if (!StagedValue(table, plan.data(), int32_t(plan.size()), i, 0, &count, sizeof count)) return -1;
        return int64_t(count) * row.elementSize;
    }
    return -1;
}

// A block left out or cut short would keep the running game's bytes: a mix of two games.
SaveStatus HoldsEveryBlock(const SaveBlock* table, int32_t rows, const std::vector<SaveRecordView>& plan) {
    for (int32_t i = 0; i < rows; i++) {
        const SaveBlock& row = table[i];
        if (row.id == 0 || !row.data || FindRow(table, rows, row.id) != i) continue;
        const int64_t want = ExpectedBytes(table, rows, plan, row);
        // A count its block cannot hold is a value out of range.
        if (want < 0 || want > row.maxSize) return SaveStatus::BadValue;
        const SaveRecordView* rec = nullptr;
        for (const SaveRecordView& r : plan)
            if (r.row == i) rec = &r;
        if (rec ? int64_t(rec->n) != want : want != 0) return SaveStatus::Incomplete;
    }
    return SaveStatus::Ok;
}

// The player can act on a full disk or a folder closed to writes.
SaveStatus WriteFault(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SaveStatus::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case ENOENT:
    case EEXIST:
        return SaveStatus::NotWritable;
    default:
        return SaveStatus::WriteFailed;
    }
}

} // namespace

const char* SaveStatusText(SaveStatus status) {
    switch (status) {
    case SaveStatus::Ok:
        return "done";
    case SaveStatus::BadSlot:
        return "no such save slot";
    case SaveStatus::NoMemory:
        return "not enough memory";
    case SaveStatus::TooLarge:
        return "the game is too large to save";
    case SaveStatus::WriteFailed:
        return "the saved game could not be written";
    case SaveStatus::Missing:
        return "no saved game in this slot";
    case SaveStatus::Unreadable:
        return "the saved game is damaged or was made with another password";
    case SaveStatus::BadLayout:
        return "the file is not a saved game";
    case SaveStatus::SizeMismatch:
        return "the saved game changed while it was read";
    case SaveStatus::Truncated:
        return "the saved game is cut short";
    case SaveStatus::BadValue:
        return "the saved game holds values out of range";
    case SaveStatus::Incomplete:
        return "the saved game lacks part of its data";
    case SaveStatus::DiskFull:
        return "the disk of the saved-games folder is full";
    case SaveStatus::NotWritable:
        return "the saved-games folder cannot be written to";
    case SaveStatus::OtherGame:
        return "it was saved by the other game";
    case SaveStatus::MixedGame:
        return "its blocks disagree about which game it belongs to";
    case SaveStatus::Altered:
        return "the turn file has been altered since it was saved";
    case SaveStatus::Replayed:
        return "this turn has been played already";
    case SaveStatus::Skipped:
        return "the turn file is not the next turn of this game";
    case SaveStatus::NotEmail:
        return "the turn file is not from an e-mail game";
    case SaveStatus::NoPassPhrase:
        return "no pass phrase was given for this e-mail game";
    case SaveStatus::SettingsFailed:
        return "the settings file could not be written, so the turn was not sent";
    case SaveStatus::Unsealed:
        return "the e-mail turn file has lost its seal";
    case SaveStatus::NotTaken:
        return "the turn file is of an e-mail game this computer has not seen, and was not taken";
    case SaveStatus::OtherDataSet:
        return "it was made with another version of the data set, whose numbers mean other things";
    }
    return "unknown";
}

bool StagedValue(const SaveBlock* table, const SaveRecordView* records, int32_t count, int32_t row,
                 uint32_t offset, void* out, uint32_t n) {
    const SaveBlock& block = table[row];
    if (!block.data || int64_t(offset) + n > block.maxSize) return false;
    auto* dst = static_cast<uint8_t*>(out);
    std::memcpy(dst, static_cast<const uint8_t*>(block.data) + offset, n);
    for (int32_t i = 0; i < count; i++) {
        if (records[i].row != row) continue;
        for (uint32_t k = 0; k < n; k++)
            if (offset + k < records[i].n) dst[k] = records[i].bytes[offset + k];
    }
    return true;
}

int64_t GatherSaveRecords(const SaveBlock* table, int32_t rows, uint64_t capacity, DeflateCache* into) {
    uint64_t used = 0;
    for (int32_t i = 0; i < rows; i++) {
        const SaveBlock& row = table[i];
        if (row.id == 0 || !row.data) continue;
        int64_t n = SaveBlockBytes(row);
        if (n <= 0) continue;
        // A count beyond its block would read past the block's memory.
        if (n > row.maxSize) return -1;
        if (used + 8 + uint64_t(n) > capacity) return -1;
        uint8_t head[8];
        WriteU32(head, uint32_t(row.id));
        WriteU32(head + 4, uint32_t(n));
        StageEntryBytes(into, used, head, sizeof head);
        StageEntryBytes(into, used + 8, row.data, uint64_t(n));
        used += 8 + uint64_t(n);
    }
    return int64_t(used);
}

SaveStatus WriteSaveArchive(const std::string& path, const char* password, const SaveBlock* table,
                            int32_t rows, const uint8_t* header, SaveSealMaker seal) {
    // Most of a day's tables are as the previous save left them: the records
    // are gathered straight into the cache, which copies and deflates again
    // only the chunks that changed.
    static DeflateCache cache;
    int64_t used = GatherSaveRecords(table, rows, kSaveBufferSize, &cache);
    if (used < 0) return SaveStatus::TooLarge;
    std::vector<uint8_t> sealBytes;
    if (seal && !seal(cache.input.data(), uint64_t(used), &sealBytes)) return SaveStatus::NoPassPhrase;

    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path(), ec)) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return WriteFault(ec.value());
    }
    ZipWriter* zip = CreateZip(path, password);
    if (!zip) return SaveStatus::WriteFailed;
    bool ok = ZipAdd(zip, "header", header, kSaveHeaderSize);
    ok = ok && ZipAddStaged(zip, "data", &cache, uint64_t(used));
    if (seal) ok = ok && ZipAdd(zip, "seal", sealBytes.data(), sealBytes.size());
    if (!ok) {
        CloseZipWriter(zip, nullptr);
        return SaveStatus::WriteFailed;
    }
    // Even after a failed add the writer is closed, which frees it.
    int error = 0;
    if (!CloseZipWriter(zip, &error)) return WriteFault(error);
    return SaveStatus::Ok;
}

SaveStatus ReadSaveHeader(const std::string& path, const char* password, uint8_t* header,
                          uint32_t* dataSize) {
    ZipReader* zip = nullptr;
    uint64_t size = 0;
    SaveStatus status = OpenSave(path, password, &zip, &size);
    if (status != SaveStatus::Ok) return status;
    uint8_t staged[kSaveHeaderSize];
    bool ok = UnzipItem(zip, 0, staged, kSaveHeaderSize);
    CloseZip(zip);
    if (!ok) return SaveStatus::Unreadable;
    if (size > kSaveBufferSize) return SaveStatus::BadLayout;
    TerminateHeaderTexts(staged);
    std::memcpy(header, staged, kSaveHeaderSize);
    *dataSize = uint32_t(size);
    return SaveStatus::Ok;
}

SaveStatus ReadSaveData(const std::string& path, const char* password, uint32_t dataSize,
                        const SaveBlock* table, int32_t rows, SaveDataCheck check, SaveSealCheck sealCheck) {
    if (dataSize > kSaveBufferSize) return SaveStatus::SizeMismatch;
    ZipReader* zip = nullptr;
    uint64_t size = 0;
    SaveStatus status = OpenSave(path, password, &zip, &size);
    if (status != SaveStatus::Ok) return status;
    if (size != dataSize) {
        CloseZip(zip);
        return SaveStatus::SizeMismatch;
    }
    auto buffer = Allocate(dataSize ? dataSize : 1);
    if (!buffer) {
        CloseZip(zip);
        return SaveStatus::NoMemory;
    }
    bool ok = UnzipItem(zip, 1, buffer.get(), dataSize);
    uint8_t seal[kSaveSealLimit];
    uint32_t sealSize = 0;
    ok = ok && ReadSealEntry(zip, seal, &sealSize);
    CloseZip(zip);
    if (!ok) return SaveStatus::Unreadable;
    if (sealCheck) {
        const SaveStatus sealed = sealCheck(seal, sealSize, buffer.get(), dataSize);
        if (sealed != SaveStatus::Ok) return sealed;
    }

    // Walk every record first; a framing fault refuses the whole load.
    std::vector<SaveRecordView> plan;
    std::vector<uint8_t> loaded(size_t(rows), 0);
    uint64_t pos = 0;
    for (int32_t r = 0; r < kSaveMaxRecords && pos < dataSize; r++) {
        if (dataSize - pos < 8) return SaveStatus::Truncated;
        uint32_t id = ReadU32(buffer.get() + pos);
        uint32_t n = ReadU32(buffer.get() + pos + 4);
        pos += 8;
        if (n > dataSize - pos) return SaveStatus::Truncated;
        // Unknown ids, oversized records and repeats of an id are stepped over.
        int32_t row = id <= uint32_t(INT32_MAX) ? FindRow(table, rows, int32_t(id)) : -1;
        if (row >= 0 && !loaded[size_t(row)] && table[row].data &&
            n <= uint32_t(std::max(table[row].maxSize, 0))) {
            loaded[size_t(row)] = 1;
            plan.push_back({row, buffer.get() + pos, n});
        }
        pos += n;
    }
    if (SaveStatus whole = HoldsEveryBlock(table, rows, plan); whole != SaveStatus::Ok) return whole;
    // Each record gets an aligned copy, so checks can read it as its records.
    uint64_t alignedSize = 0;
    for (const SaveRecordView& rec : plan)
        alignedSize += (uint64_t(rec.n) + 15) & ~uint64_t(15);
    auto aligned = Allocate(alignedSize ? alignedSize : 1);
    if (!aligned) return SaveStatus::NoMemory;
    uint64_t at = 0;
    for (SaveRecordView& rec : plan) {
        std::memcpy(aligned.get() + at, rec.bytes, rec.n);
        rec.bytes = aligned.get() + at;
        at += (uint64_t(rec.n) + 15) & ~uint64_t(15);
    }
    buffer.reset();
    if (check && !check(table, plan.data(), int32_t(plan.size()))) return SaveStatus::BadValue;
    for (const SaveRecordView& rec : plan)
        std::memcpy(table[rec.row].data, rec.bytes, rec.n);
    return SaveStatus::Ok;
}
