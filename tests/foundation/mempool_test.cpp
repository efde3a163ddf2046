/*
 * Checks a memory pool that hands out zeroed blocks in order from a list of chunks and takes them
 * back only as a tail, from a given block to the end, or all at once. The fixture uses 64-byte
 * chunks, so a few small requests are enough to cross a chunk border. Distances between returned
 * pointers show the layout, and the chunk list and counters are read directly from the pool.
 */
#include "foundation/mempool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/msgbox.h"

namespace {

char* C(void* p) { return static_cast<char*>(p); }

// Walks the list without taking the pool's lock, so call it only while no other thread allocates.
int ChunkCount(const MemPool& pool) {
  int n = 0;
  for (const PoolChunk* c = pool.chunks; c; c = c->next) ++n;
  return n;
}

bool AllZero(const char* p, size_t n) {
  return std::all_of(p, p + n, [](char c) { return c == 0; });
}

class Pool : public ::testing::Test {
 protected:
  void SetUp() override { vPoolInit(&pool, 64); }
  void TearDown() override { vPoolFree(&pool); }
  MemPool pool;
};

TEST_F(Pool, BlocksAreRoundedToEightBytesAndZeroed) {
  ASSERT_NE(pool.lock, nullptr);  // made at set-up, before any allocation
  char* a = C(pPoolAlloc(&pool, 1));
  char* b = C(pPoolAlloc(&pool, 8));
  char* c = C(pPoolAlloc(&pool, 9));
  // A request for 0 bytes takes no space; d is just the address where e will start. The 9 bytes of
  // c are rounded up to 16, so the blocks begin at 0, 8, 16 and 32, and 32 bytes count as used.
  char* d = C(pPoolAlloc(&pool, 0));
  EXPECT_EQ(b - a, 8);
  EXPECT_EQ(c - b, 8);
  EXPECT_EQ(d - c, 16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
  EXPECT_TRUE(AllZero(a, 32));
  EXPECT_EQ(lPoolGetUsedBytes(&pool), 32);
  // Exactly filling the rest of the chunk stays in it; the next byte needs a new chunk.
  char* e = C(pPoolAlloc(&pool, 32));
  EXPECT_EQ(e - a, 32);
  EXPECT_EQ(ChunkCount(pool), 1);
  EXPECT_EQ(pool.bytesLeft, 0u);
  EXPECT_NE(pPoolAlloc(&pool, 1), nullptr);
  EXPECT_EQ(ChunkCount(pool), 2);
  EXPECT_EQ(pool.current->dataSize, 64u);
}

TEST_F(Pool, OversizeRequestGetsAChunkOfItsOwnSize) {
  pPoolAlloc(&pool, 10);
  // The first request took 16 bytes and left 48, too few for 200, so a chunk of exactly 200 is
  // made.
  char* big = C(pPoolAlloc(&pool, 200));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(ChunkCount(pool), 2);
  EXPECT_EQ(pool.current->dataSize, 200u);
  EXPECT_EQ(pool.bytesLeft, 0u);
  EXPECT_TRUE(AllZero(big, 200));
  std::memset(big, 0x5A, 200);  // the whole block is usable
  // The unused rest of an earlier chunk counts as used, which gives 64 + 200 and not 16 + 200.
  EXPECT_EQ(lPoolGetUsedBytes(&pool), 64 + 200);
  pPoolAlloc(&pool, 8);
  EXPECT_EQ(ChunkCount(pool), 3);
  EXPECT_EQ(pool.current->dataSize, 64u);
}

TEST_F(Pool, FreeingTheTailZeroesItAndServesItAgain) {
  char* b1 = C(pPoolAlloc(&pool, 16));
  char* b2 = C(pPoolAlloc(&pool, 16));
  char* b3 = C(pPoolAlloc(&pool, 16));
  // Fills the three blocks with ones, so that the zeroing of b2 and b3 can be seen and b1 can be
  // seen to keep its bytes.
  std::memset(b1, 1, 48);
  vPoolFreeTail(&pool, b2);
  EXPECT_EQ(b1[15], 1);
  EXPECT_TRUE(AllZero(b2, 32));
  EXPECT_EQ(lPoolGetUsedBytes(&pool), 16);
  EXPECT_EQ(pPoolAlloc(&pool, 8), b2);
  (void)b3;

  // A tail in an earlier chunk frees every later chunk.
  char* c2 = C(pPoolAlloc(&pool, 40));  // fills the first chunk
  char* d1 = C(pPoolAlloc(&pool, 24));  // second chunk
  pPoolAlloc(&pool, 100);               // third, oversize
  std::memset(d1, 2, 24);
  // The first chunk holds 16 + 8 + 40 = 64 bytes. The 24 bytes of d1 open the second and leave 40
  // there, too few for 100, so a third is made.
  ASSERT_EQ(ChunkCount(pool), 3);
  vPoolFreeTail(&pool, c2);
  EXPECT_EQ(ChunkCount(pool), 1);
  EXPECT_EQ(pool.current, pool.chunks);
  EXPECT_EQ(pPoolAlloc(&pool, 40), c2);

  // Null resets the pool to its first chunk and the freed-bytes counter.
  pPoolAlloc(&pool, 64);
  // Set by hand so that the reset has something to clear.
  pool.freedBytes = 12;
  vPoolFreeTail(&pool, nullptr);
  EXPECT_EQ(ChunkCount(pool), 1);
  EXPECT_EQ(pool.bytesLeft, 64u);
  EXPECT_EQ(lPoolGetFreedBytes(&pool), 0);
  char* again = C(pPoolAlloc(&pool, 64));
  EXPECT_EQ(again, b1);
  EXPECT_TRUE(AllZero(again, 64));
}

TEST_F(Pool, ForeignAddressIsRefusedWithABoxAndNoChange) {
  std::vector<std::string> texts;
  std::vector<plat::MsgKind> kinds;
  auto old = plat::SetMessageBoxHandler([&](plat::MsgKind kind, const std::string&, const std::string& text, unsigned) {
    texts.push_back(text);
    kinds.push_back(kind);
    return plat::kIdOk;
  });
  char* a = C(pPoolAlloc(&pool, 16));
  std::memset(a, 3, 16);
  pPoolAlloc(&pool, 100);
  // Copies only the pool's own fields, not the chunks, to compare them afterwards; the copy owns
  // nothing and must not be freed.
  const MemPool before = pool;
  char foreign[16] = {};
  vPoolFreeTail(&pool, foreign);
  vPoolFreeTail(&pool, a + 64);  // just past the first chunk's data
  // Put back before the first ASSERT, which may leave the test early while the handler still
  // refers to local vectors.
  plat::SetMessageBoxHandler(old);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Free too much of pool tail?");
  EXPECT_EQ(kinds[0], plat::MsgKind::Error);
  EXPECT_EQ(std::memcmp(&before, &pool, sizeof pool), 0);
  EXPECT_EQ(a[15], 3);
  EXPECT_EQ(ChunkCount(pool), 2);
}

TEST_F(Pool, FreeKeepsTheChunkSizeAndThePoolIsUsableAgain) {
  pPoolAlloc(&pool, 100);
  // Freeing drops the chunks and the lock but keeps the chunk size, so the next allocation can
  // make both again without a new set-up.
  vPoolFree(&pool);
  EXPECT_EQ(pool.chunks, nullptr);
  EXPECT_EQ(pool.lock, nullptr);
  EXPECT_EQ(pool.chunkSize, 64u);
  EXPECT_EQ(lPoolGetUsedBytes(&pool), 0);
  EXPECT_NE(pPoolAlloc(&pool, 8), nullptr);
  EXPECT_NE(pool.lock, nullptr);
  EXPECT_EQ(lPoolGetUsedBytes(&pool), 8);
  // A null pool is accepted: the counter gives 0, the tail free does nothing and the allocation
  // gives null.
  EXPECT_EQ(lPoolGetFreedBytes(nullptr), 0);
  vPoolFreeTail(nullptr, nullptr);
  EXPECT_EQ(pPoolAlloc(nullptr, 8), nullptr);
}

// Allocations from several threads never overlap.
TEST_F(Pool, ConcurrentAllocationsGetDistinctBlocks) {
  constexpr int kThreads = 4, kPerThread = 2000;
  std::vector<std::vector<uintptr_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        char* p = C(pPoolAlloc(&pool, 24));
        std::memset(p, t + 1, 24);
        // Each thread adds only to its own vector, so the test needs no lock for its records.
        got[t].push_back(reinterpret_cast<uintptr_t>(p));
      }
    });
  }
  for (auto& th : threads) th.join();
  std::vector<uintptr_t> all;
  for (auto& g : got) all.insert(all.end(), g.begin(), g.end());
  std::sort(all.begin(), all.end());
  // In sorted order, two starts less than 24 bytes apart would mean overlapping blocks.
  for (size_t i = 1; i < all.size(); ++i) ASSERT_GE(all[i] - all[i - 1], 24u);
  // The count may be higher than the bytes asked for: a 64-byte chunk holds two blocks of 24, and
  // its last 16 bytes count as used once the next chunk begins.
  EXPECT_EQ(lPoolGetUsedBytes(&pool) >= kThreads * kPerThread * 24, true);
}

}  // namespace
