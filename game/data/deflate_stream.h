// A fast raw deflate encoder for saved games: the tables are mostly zeros in
// short runs between fields, which general-purpose deflate walks slowly. The
// output is an ordinary deflate stream any inflater reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Deflates n bytes into one block of fixed codes: runs of a repeated byte and
// matches found by a one-probe hash, literals for the rest.
std::vector<uint8_t> DeflateRaw(const uint8_t* data, size_t n);

// The zip entry checksum (CRC-32) of n bytes: carry-less multiplication
// where the processor has it, the table method elsewhere.
uint32_t Crc32(const uint8_t* data, size_t n);
