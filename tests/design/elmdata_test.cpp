// The element id word in host line element data, and its marker.
#include "design/elmdata.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a line of two points and uses its first element, whose data block is read as two 32-bit
// words. The first is the word under test. The second holds a known value, so a write that spills
// past the first is noticed.
class ElmData : public ::testing::Test {
 protected:
  void SetUp() override {
    LiLineAddP2d(line, nullptr, GeoPoint2d{0, 0});
    LiLineAddP2d(line, nullptr, GeoPoint2d{1, 0});
    e = LiElmGetFirst(line);
    // Copying bytes avoids reading or writing the block through a cast integer pointer, which
    // could break alignment or aliasing rules.
    std::memcpy(static_cast<char*>(LiElmGetData(line, e)) + 4, &kSecond, sizeof kSecond);
  }
  void TearDown() override { vLiLineDelete(line); }
  int32_t Second() const {
    int32_t w = 0;
    std::memcpy(&w, static_cast<char*>(LiElmGetData(line, e)) + 4, sizeof w);
    return w;
  }
  static constexpr int32_t kSecond = 77;  // the second word, which is never touched
  GrLine* line = LiLineCreate(0, 8, 0);
  GrElm* e = nullptr;
};

TEST_F(ElmData, ToggleSetAndClear) {
  struct Step {
    int op;  // 0 toggle, 1 set, 2 clear, 3 set-or-clear on, 4 set-or-clear off
    int32_t value;
    int32_t after;
  };
  // The steps share one element, so each starts from the value the last one left and their order
  // matters. Toggling 1 over 1 clears the word, but toggling 2 over 1 gives 2: a different value
  // replaces the old one.
  for (const Step& s : {Step{0, 1, 1}, Step{0, 1, 0}, Step{1, 1, 1}, Step{0, 2, 2}, Step{2, 0, 0},
                        Step{3, -5, -5}, Step{4, -5, 0}}) {
    void* block = nullptr;
    switch (s.op) {
      case 0: block = pSfElmDataToggle(line, e, s.value); break;
      case 1: block = pSfElmDataSetValue(line, e, s.value); break;
      case 2: block = pSfElmDataClear(line, e); break;
      case 3: block = pSfElmDataSetOrClear(line, e, s.value, true); break;
      default: block = pSfElmDataSetOrClear(line, e, s.value, false); break;
    }
    EXPECT_EQ(block, LiElmGetData(line, e));
    EXPECT_EQ(iSfElmDataGetValue(line, e), s.after) << s.op << " " << s.value;
    EXPECT_EQ(boSfElmDataIsSet(line, e), s.after != 0);
    EXPECT_TRUE(boSfElmDataEquals(line, e, s.after));
    EXPECT_EQ(Second(), kSecond);
  }
}

TEST_F(ElmData, Markers) {
  struct Case {
    int32_t value;
    const char* mark;
  };
  for (const Case& c : {Case{1, "[D]"}, Case{0, ""}, Case{2, ""}, Case{-1, ""}}) {
    // The buffer starts full of other characters, so an empty mark passes only if the terminator
    // is really written.
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(sSfElmDataMark(c.value, buf, sizeof buf), buf);
    EXPECT_STREQ(buf, c.mark) << c.value;
    EXPECT_EQ(SfElmDataMarkString(c.value), c.mark);
    pSfElmDataSetValue(line, e, c.value);
    EXPECT_STREQ(sSfElmDataMarkOf(line, e, buf, sizeof buf), c.mark);
    EXPECT_EQ(SfElmDataMarkString(line, e), c.mark);
  }
  char small[4] = "zzz";
  // A size of 3 leaves room for two characters and the terminator, so the mark is cut and not
  // written past the size.
  EXPECT_STREQ(sSfElmDataMark(1, small, 3), "[D");
}

TEST_F(ElmData, WithoutADataBlockReadsZeroAndIgnoresChanges) {
  GrElm* none = nullptr;
  EXPECT_EQ(pSfElmDataSetValue(line, none, 1), nullptr);
  EXPECT_EQ(pSfElmDataClear(line, none), nullptr);
  EXPECT_EQ(pSfElmDataToggle(line, none, 1), nullptr);
  EXPECT_EQ(pSfElmDataSetOrClear(line, none, 1, true), nullptr);
  EXPECT_EQ(iSfElmDataGetValue(line, none), 0);
  EXPECT_FALSE(boSfElmDataIsSet(line, none));
  // The value reads as 0 without a block, yet the comparison with 0 is false. Use it to tell a
  // stored 0 from no data.
  EXPECT_FALSE(boSfElmDataEquals(line, none, 0));
  char buf[8] = "xxxxxxx";
  EXPECT_STREQ(sSfElmDataMarkOf(line, none, buf, sizeof buf), "");
  EXPECT_EQ(SfElmDataMarkString(line, none), "");
}

}  // namespace
