// A fast raw deflate encoder for saved games: the tables are mostly zeros in
// short runs between fields, which general-purpose deflate walks slowly. The
// output is an ordinary deflate stream any inflater reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Deflates n bytes into one block of fixed codes: runs of a repeated byte and
// matches found by a one-probe hash, literals for the rest.
std::vector<uint8_t> DeflateRaw(const uint8_t* data, size_t n);

// A deflate stream of a large staged buffer that changes little between
// uses, such as the daily save: the buffer is cut into chunks coded on their
// own (no match reaches back before its chunk), so a chunk whose bytes did
// not change keeps its codes and checksum from the previous stream.
class ChunkedDeflater {
  public:
    static constexpr size_t kChunk = 65536;
    explicit ChunkedDeflater(size_t capacity, size_t chunk = kChunk);
    ~ChunkedDeflater();
    ChunkedDeflater(const ChunkedDeflater&) = delete;
    ChunkedDeflater& operator=(const ChunkedDeflater&) = delete;

    // Lays n bytes at offset at of the staged buffer; false when they do not fit.
    bool Stage(size_t at, const void* bytes, size_t n);
    // The stream of the first n staged bytes, in one final block of fixed
    // codes, into stream; returns their CRC-32.
    uint32_t Finish(size_t n, std::vector<uint8_t>* stream);
    size_t Capacity() const { return capacity_; }

  private:
    struct Chunk {
        std::vector<uint8_t> bytes; // the codes, the last byte padded
        uint64_t bits = 0;
        size_t length = 0; // bytes coded
        uint32_t crc = 0;
        bool coded = false; // bytes and crc are those of the staged bytes
    };
    std::unique_ptr<uint8_t[]> staged_;
    std::unique_ptr<uint8_t[]> scratch_; // one chunk's codes while they are made
    size_t capacity_;
    size_t chunk_;
    std::vector<Chunk> chunks_;
};

// The zip entry checksum (CRC-32) of n bytes: carry-less multiplication
// where the processor has it, the table method elsewhere.
uint32_t Crc32(const uint8_t* data, size_t n);
