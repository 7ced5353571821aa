// Password-protected zip archives of saved games: deflated entries under the
// traditional PKWARE cipher, written and read through libzip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipWriter;
struct ZipReader;

struct ZipItem {
    int32_t index = -1;
    char name[64] = {};
    uint64_t size = 0; // uncompressed
};

// Starts an archive, made in memory, that CloseZipWriter writes to path
// (an engine or host path); null on failure.
ZipWriter* CreateZip(const std::string& path, const char* password);
// The chunks of the entry a cache last deflated: an entry added again with
// few changes (the daily save) deflates only the chunks that changed.
struct DeflateCache {
    std::vector<uint8_t> input; // the next entry's bytes as staged so far
    std::vector<std::vector<uint8_t>> pieces;
    std::vector<uint32_t> crcs;
    std::vector<uint8_t> stale; // per chunk: its bytes changed since its piece was deflated
    uint64_t deflatedSize = 0;  // the length of the entry the pieces were deflated from
};

// Lays n bytes at offset into the cache's next entry, copying only what
// differs from the bytes already there; bytes never staged keep the previous
// entry's. Gathering straight into the cache spares a copy of the whole entry.
void StageEntryBytes(DeflateCache* cache, uint64_t offset, const void* data, uint64_t n);
// Adds the first n staged bytes of the cache as an entry: chunks whose bytes
// did not change since they were last deflated keep their blocks.
bool ZipAddStaged(ZipWriter* zip, const char* name, DeflateCache* cache, uint64_t n);
// Adds an entry, deflated now.
bool ZipAdd(ZipWriter* zip, const char* name, const void* data, uint64_t n);
// Writes the archive to a temporary file beside path and renames it over
// path, then frees the writer; false when the file was not replaced, with
// the errno of the failed write in *error when given (0 when it was not the write).
bool CloseZipWriter(ZipWriter* zip, int* error = nullptr);

// Opens an archive for reading under password; null when it is missing or
// not a consistent zip archive.
ZipReader* OpenZip(const std::string& path, const char* password);
// Index -1 gives the item count in item->index; otherwise the entry's name
// and uncompressed size. False when there is no such item.
bool GetZipItem(ZipReader* zip, int32_t index, ZipItem* item);
// Extracts entry index into buffer, which must hold exactly its uncompressed
// size n; false on a wrong password, damaged data or a size mismatch.
bool UnzipItem(ZipReader* zip, int32_t index, void* buffer, uint64_t n);
void CloseZip(ZipReader* zip);
