// The line-element chunk cache: lines rebuilt after others were deleted take the memory those gave
// back, and deleting the lines gives it back to the system, leaving no more than a small floor.
#include <algorithm>
#include <cstddef>

#include <gtest/gtest.h>

#include "host/vx2gr_internal.h"
#include "vx2gr.h"

namespace {

constexpr size_t kFloor = size_t(4) << 20;  // what the cache may keep while few lines live
constexpr int kElements = 200000;           // a line of some 20 MB of elements

GrLine* LongLine() {
  GrLine* line = LiLineCreate(0, 0, 1);
  for (int e = 0; e < kElements; ++e) LiLineAddP(line, nullptr, {e * 1.0, e * 0.5, 100.0});
  return line;
}

TEST(ChunkCache, KeepsWhatLivingLinesMayReuseAndGivesTheRestBack) {
  const GrChunkCacheState before = grChunkCacheState();

  GrLine* kept = LongLine();
  GrLine* rebuilt = LongLine();
  const size_t lineBytes = (grChunkCacheState().live - before.live) / 2;
  ASSERT_GT(lineBytes, 4 * kFloor);

  // One of two lines deleted: its chunks stay for the next line, within what the other holds.
  vLiLineDelete(rebuilt);
  const GrChunkCacheState oneDeleted = grChunkCacheState();
  EXPECT_GE(oneDeleted.cached, lineBytes / 2);
  EXPECT_LE(oneDeleted.cached, oneDeleted.live + kFloor);

  // Building it again takes them back rather than new memory.
  rebuilt = LongLine();
  EXPECT_LT(grChunkCacheState().cached, oneDeleted.cached / 4);

  // Every line deleted, every element deleted: the cache keeps the floor at most.
  vLiLineDeleteElms(rebuilt);
  vLiLineDelete(kept);
  vLiLineDelete(rebuilt);
  const GrChunkCacheState after = grChunkCacheState();
  EXPECT_EQ(after.live, before.live);
  EXPECT_LE(after.cached, std::max(kFloor, after.live));
}

}  // namespace
