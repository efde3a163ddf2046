/*
 * Serves zeroed memory from a chain of calloc'ed chunks and takes it back in bulk, not block by
 * block. The next free byte lies dataSize - bytesLeft into the current chunk; pPoolAlloc moves
 * that position forward and vPoolFreeTail moves it back. Blocks are not cleared when they are
 * handed out, so a tail release must clear what it uncovers. vPoolFree keeps chunkSize, so a later
 * pPoolAlloc can start the chain again.
 */
#include "foundation/mempool.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/message.h"
#include "platform/msgbox.h"

namespace {

// Guards the re-creation of a lock for a pool that is used again after vPoolFree.
std::mutex gLockSetup;

char* ChunkData(PoolChunk* chunk) { return reinterpret_cast<char*>(chunk) + sizeof(PoolChunk); }

plat::CriticalSection* PoolLock(MemPool* pool) {
  std::atomic_ref<plat::CriticalSection*> lock(pool->lock);
  plat::CriticalSection* cs = lock.load(std::memory_order_acquire);
  if (cs) return cs;
  // The pointer is read again under the mutex, since another thread may have made the lock after
  // the first read; without this, two threads could hold different locks for one pool. Null means
  // that the allocation failed.
  std::lock_guard<std::mutex> guard(gLockSetup);
  cs = lock.load(std::memory_order_relaxed);
  if (!cs) {
    cs = new (std::nothrow) plat::CriticalSection;
    lock.store(cs, std::memory_order_release);
  }
  return cs;
}

void FreeChunksAfter(PoolChunk* chunk) {
  PoolChunk* c = chunk->next;
  chunk->next = nullptr;
  while (c) {
    PoolChunk* next = c->next;
    std::free(c);
    c = next;
  }
}

}  // namespace

// Expects a pool that owns nothing: old pointers are overwritten, not freed. If the lock cannot be
// allocated here, PoolLock tries again at the next pPoolAlloc.
void vPoolInit(MemPool* pool, uint64_t chunkSize) {
  if (!pool) return;
  *pool = MemPool{};
  pool->chunkSize = chunkSize;
  std::atomic_ref<plat::CriticalSection*>(pool->lock).store(new (std::nothrow) plat::CriticalSection,
                                                          std::memory_order_release);
}

void* pPoolAlloc(MemPool* pool, size_t n) {
  // Above this limit the rounding below would wrap round to a tiny size. Rounding adds 7 and
  // clears the low three bits: 13 gives 20, then 16.
  if (!pool || n > SIZE_MAX - 7) return nullptr;
  const uint64_t size = (static_cast<uint64_t>(n) + 7) & ~uint64_t{7};
  plat::CriticalSection* cs = PoolLock(pool);
  if (!cs) return nullptr;
  plat::CriticalGuard guard(*cs);
  if (!pool->current || size > pool->bytesLeft) {
    const uint64_t dataSize = size > pool->chunkSize ? size : pool->chunkSize;
    if (dataSize > SIZE_MAX - sizeof(PoolChunk)) return nullptr;
    auto* chunk = static_cast<PoolChunk*>(std::calloc(1, sizeof(PoolChunk) + dataSize));
    if (!chunk) return nullptr;
    chunk->dataSize = dataSize;
    if (pool->current)
      pool->current->next = chunk;
    else
      pool->chunks = chunk;
    pool->current = chunk;
    pool->bytesLeft = dataSize;
  }
  char* block = ChunkData(pool->current) + (pool->current->dataSize - pool->bytesLeft);
  pool->bytesLeft -= size;
  return block;
}

void vPoolFreeTail(MemPool* pool, void* addr) {
  if (!pool) return;
  if (!addr) {
    PoolChunk* first = pool->chunks;
    if (!first) return;
    FreeChunksAfter(first);
    pool->current = first;
    pool->bytesLeft = first->dataSize;
    std::memset(ChunkData(first), 0, first->dataSize);
    pool->freedBytes = 0;
    return;
  }
  // Addresses are compared as integers: addr need not lie in any chunk.
  const auto a = reinterpret_cast<uintptr_t>(addr);
  // The current chunk is tried first because only its used part needs clearing. With 64 data
  // bytes, 40 of them used, an address at offset 16 clears 24 bytes and sets bytesLeft to 48.
  if (PoolChunk* cur = pool->current) {
    const auto start = reinterpret_cast<uintptr_t>(ChunkData(cur));
    const uint64_t used = cur->dataSize - pool->bytesLeft;
    if (a >= start && a - start < used) {
      std::memset(addr, 0, used - (a - start));
      pool->bytesLeft = cur->dataSize - (a - start);
      return;
    }
  }
  for (PoolChunk* c = pool->chunks; c; c = c->next) {
    const auto start = reinterpret_cast<uintptr_t>(ChunkData(c));
    if (a >= start && a - start < c->dataSize) {
      std::memset(addr, 0, c->dataSize - (a - start));
      FreeChunksAfter(c);
      pool->current = c;
      pool->bytesLeft = c->dataSize - (a - start);
      return;
    }
  }
  // A stop box on the active window, not one of the fixed task-modal kinds.
  iMsgBox(nullptr, "Free too much of pool tail?", "", plat::kMbIconError);
}

void vPoolFree(MemPool* pool) {
  if (!pool) return;
  if (pool->chunks) {
    FreeChunksAfter(pool->chunks);
    std::free(pool->chunks);
  }
  pool->chunks = nullptr;
  pool->current = nullptr;
  pool->bytesLeft = 0;
  pool->freedBytes = 0;
  delete std::atomic_ref<plat::CriticalSection*>(pool->lock).exchange(nullptr, std::memory_order_acq_rel);
}

// Chunks are counted at their own data size, so a chunk made for an oversize request counts in
// full rather than as one regular chunk.
long lPoolGetUsedBytes(const MemPool* pool) {
  if (!pool) return 0;
  uint64_t total = 0;
  // Only the current chunk's rest is subtracted, so an abandoned rest counts as used: two 64-byte
  // chunks with 48 bytes left in the second give 80.
  for (const PoolChunk* c = pool->chunks; c; c = c->next) total += c->dataSize;
  return static_cast<long>(total - pool->bytesLeft);
}

long lPoolGetFreedBytes(const MemPool* pool) { return pool ? static_cast<long>(pool->freedBytes) : 0; }
