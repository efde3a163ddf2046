// Chunked memory pool with zeroed blocks and a tail release.
//
// Blocks are served in order from the current chunk, each rounded up to a multiple of 8 bytes, so
// every block is 8-byte aligned and zero-filled. A request that does not fit the rest of the current
// chunk abandons that rest and gets a new chunk of max(request, chunk size) bytes. Chunks form a
// header-less chain in allocation order; the current chunk is always the last one. Memory goes back
// only when the pool is freed or its tail released; lists living in the pool merely add what they
// delete to the freed-bytes counter. The pool's lock is made when the pool is set up and serialises
// pPoolAlloc; the other operations take no lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sync.h"

struct PoolChunk {
  PoolChunk* next;    // next chunk of the chain
  uint64_t dataSize;  // bytes of data following this head
};

struct MemPool {
  PoolChunk* chunks;          // chain of chunks, oldest first
  uint64_t chunkSize;         // data bytes of a regular chunk
  uint64_t bytesLeft;         // unused bytes at the end of the current chunk
  PoolChunk* current;         // chunk blocks are served from (the last one)
  uint64_t freedBytes;        // bytes that lists in the pool have given back (informational)
  plat::CriticalSection* lock;  // serialises pPoolAlloc; made by vPoolInit, deleted by vPoolFree
};

void vPoolInit(MemPool* pool, uint64_t chunkSize);
void* pPoolAlloc(MemPool* pool, size_t n);
void vPoolFreeTail(MemPool* pool, void* addr);
void vPoolFree(MemPool* pool);
long lPoolGetUsedBytes(const MemPool* pool);
long lPoolGetFreedBytes(const MemPool* pool);
