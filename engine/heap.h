// The engine's private heap for long-lived allocations: one block from the
// general allocator, carved best-fit with in-band headers. Main thread only.
//
// Every block, used or free, is a 12-byte header, the caller's bytes and a
// one-byte mark ('w' in use, 'f' released). Block sizes are kept multiples of
// 16 and the heap starts 12 bytes before a 16-byte boundary, so every pointer
// handed out is 16-byte aligned on this 64-bit host; links are 32-bit offsets
// from gHeapBase so the header stays 12 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct HeapBlock {
    uint32_t size; // whole block, header and mark included
    uint32_t next; // offset of the next block of the same list, kHeapNoBlock at the end
    uint32_t prev; // offset of the previous block, kHeapNoBlock at the head
};
static_assert(sizeof(HeapBlock) == 12);

constexpr uint32_t kHeapNoBlock = 0xFFFFFFFFu;
constexpr uint32_t kHeapGrain = 16;

// Receives the allocation's retry counter, may free memory, must add one to
// the counter, and returns true when the allocation should be tried again.
using LowMemoryHandler = bool (*)(uint16_t* counter);

extern uint8_t gHeapReady;
extern uint8_t* gHeapBase;
extern uint32_t gHeapSize; // usable bytes: the sizes of all blocks add up to it
extern HeapBlock* gHeapFree;
extern HeapBlock* gHeapUsed;
extern LowMemoryHandler gLowMemoryHandler;
extern const int16_t gLowMemoryRetries;

// Creates the heap once (size rounded down to a multiple of 16); true when it
// exists afterwards.
bool InitHeap(uint32_t size);
void FreeHeap();
void* HeapMalloc(uint32_t n);
void* HeapCalloc(uint32_t count, uint32_t size);
// Ignores null, pointers the heap never handed out and blocks already released.
int32_t HeapRelease(void* p);
bool CallLowMemoryHandler(uint16_t* counter);

// Zeroes n bytes, leaving alone the runs of a page that hold zeros already:
// the first clear of a table that was never written only reads it, and a
// page the system has not yet given the program is not made real by it.
void ZeroFill(void* p, size_t n);
