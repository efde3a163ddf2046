/*
 * Exercises text collection, block transfer and held reads of the foundation clipboard functions
 * on top of the platform layer. A fixture installs its own store, message box handler and sleeper
 * before a test and puts the previous ones back afterwards, so message texts and waiting times can
 * be checked without a user or real delays. Collected text goes through begin, append and put, and
 * a held read is paired with a release. The last test swaps in a store that refuses to open, which
 * drives the retry and error message path.
 */
#include "foundation/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

namespace {

// A store that never opens, standing for a clipboard held by another program.
class BusyStore final : public plat::ClipboardStore {
 public:
  bool Open(plat::ClipboardHolder) override { return false; }
  bool Close() override { return false; }
  bool Empty() override { return false; }
  bool SetData(unsigned, std::string) override { return false; }
  std::optional<std::string> GetData(unsigned) override { return std::nullopt; }
  // Reports data as present, so a failed read cannot be put down to a missing format; the refused
  // open is what counts.
  bool IsFormatAvailable(unsigned) override { return true; }
  unsigned RegisterFormat(std::string_view) override { return plat::kFirstRegisteredFormat; }
  std::string HolderProgram() override { return holder; }
  // Empty until a test fills it in; the error message names a program only when this is set.
  std::string holder;
};

// Fresh in-memory clipboard, captured message boxes, no real sleeping.
class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedStore_ = plat::SetClipboardStore(nullptr);
    // The handler and the sleeper below capture this fixture, so they must be taken out again
    // before it is destroyed.
    savedBox_ = plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned flags) {
      boxes.push_back(text);
      boxFlags = flags;
      return plat::kIdOk;
    });
    savedSleeper_ = plat::SetSleeper([this](unsigned ms) { slept += ms; });
  }
  void TearDown() override {
    // Text still held keeps the clipboard open, so it is released while the store it came from is
    // still installed.
    pClipGetText(kClipGetTextRelease);
    plat::SetClipboardStore(std::move(savedStore_));
    plat::SetMessageBoxHandler(savedBox_);
    plat::SetSleeper(savedSleeper_);
  }
  std::string ClipboardText() {
    const char* text = pClipGetText(kClipGetTextAnsi);
    std::string out = text ? text : "<none>";
    pClipGetText(kClipGetTextRelease);
    return out;
  }
  std::vector<std::string> boxes;
  unsigned boxFlags = 0;
  unsigned slept = 0;

 private:
  std::unique_ptr<plat::ClipboardStore> savedStore_;
  plat::MessageBoxHandler savedBox_;
  plat::Sleeper savedSleeper_;
};

}  // namespace

TEST_F(ClipTest, CollectedTextGoesOnTheClipboard) {
  ASSERT_TRUE(boClipBeginText());
  EXPECT_EQ(iClipTextBlockSize(), kClipTextStep);
  EXPECT_EQ(iClipAppendText("Road "), 5);
  EXPECT_EQ(sClipAppendFormat("%d:%s", 12, "ab"), 5);
  EXPECT_EQ(iClipAppendText(nullptr), 0);
  ASSERT_TRUE(boClipPutText());
  EXPECT_EQ(iClipTextBlockSize(), 0);  // the clipboard owns the text now
  EXPECT_EQ(ClipboardText(), "Road 12:ab");
  EXPECT_FALSE(boClipPutText());  // nothing collected
}

TEST_F(ClipTest, AppendingWithoutACollectionDoesNothing) {
  EXPECT_EQ(iClipAppendText("abc"), 0);
  EXPECT_EQ(iClipAppendLines("a\nb"), 0);
  EXPECT_EQ(sClipAppendFormat("%s", "abc"), 0);
  // Growing needs a begun collection too, whatever size is asked for.
  EXPECT_FALSE(boClipGrowText(65536));
  EXPECT_FALSE(boClipPutText());
}

TEST_F(ClipTest, LargeTextGrowsTheBlock) {
  const std::string big(40000, 'x');
  ASSERT_TRUE(boClipBeginText());
  EXPECT_EQ(iClipAppendText(big.c_str()), 40000);
  // 40000 bytes do not fit in one step, so the block has grown to two.
  EXPECT_EQ(iClipTextBlockSize(), 2 * kClipTextStep);
  // Text that would exactly fill the block grows it too, leaving room for the terminator.
  const std::string fill(2 * kClipTextStep - 40000, 'y');
  EXPECT_EQ(iClipAppendText(fill.c_str()), static_cast<int>(fill.size()));
  EXPECT_EQ(iClipTextBlockSize(), 3 * kClipTextStep);
  // The refused size leaves the collected text intact, as the put below shows.
  EXPECT_FALSE(boClipGrowText(1000));  // would not hold the text
  ASSERT_TRUE(boClipPutText());
  EXPECT_EQ(ClipboardText(), big + fill);
}

TEST_F(ClipTest, LinesGetCarriageReturnLineFeedPairs) {
  ASSERT_TRUE(boClipBeginText());
  // Six bytes go in and seven come out: the lone line feed gains a carriage return, while the
  // existing pair is kept. The result counts bytes written, not bytes read.
  EXPECT_EQ(iClipAppendLines("a\nb\r\nc"), 7);  // one byte more than the text
  // A lone carriage return is completed as well, so two bytes become three.
  EXPECT_EQ(iClipAppendLines("\rd"), 3);
  ASSERT_TRUE(boClipPutText());
  EXPECT_EQ(ClipboardText(), "a\r\nb\r\nc\r\nd");
}

TEST_F(ClipTest, HeldTextStaysUntilReleased) {
  EXPECT_EQ(pClipGetText(kClipGetTextRelease), nullptr);  // nothing held: nothing changes
  EXPECT_EQ(pClipGetText(kClipGetTextAnsi), nullptr);     // empty clipboard
  // A null format name means plain text, and the size 3 counts the terminator after the two
  // characters.
  ASSERT_TRUE(boClipPutBlock(nullptr, "\xF8\xC6", 3));
  char* oem = pClipGetText(kClipGetTextOem);
  ASSERT_NE(oem, nullptr);
  EXPECT_STREQ(oem, "\x9B\x92");
  // While the text is held the clipboard stays open for this process only.
  bool otherOpened = true;
  // The join makes sure the result is written before it is checked.
  std::thread([&] { otherOpened = plat::OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(otherOpened);
  EXPECT_EQ(pClipGetText(kClipGetTextRelease), nullptr);
  std::thread([&] { otherOpened = plat::OpenClipboard(nullptr); }).join();
  EXPECT_TRUE(otherOpened);
  plat::CloseClipboard();
}

TEST_F(ClipTest, BlocksUnderNamedFormats) {
  // The embedded zero byte shows that the length comes from the size argument and not from a
  // terminator.
  const char data[] = {'a', '\0', 'b', '\x01'};
  EXPECT_FALSE(boClipPutBlock("RoadSections", data, 0));
  ASSERT_TRUE(boClipPutBlock("RoadSections", data, 4));
  char* got = nullptr;
  int size = 0;
  // The name differs in case from the one used for the put, yet finds the same format. The block
  // returned is the caller's to free.
  ASSERT_TRUE(boClipGetBlock("roadsections", &got, &size));
  ASSERT_EQ(size, 4);
  EXPECT_EQ(std::memcmp(got, data, 4), 0);
  std::free(got);

  // A missing block gives false and leaves the caller's values alone.
  char sentinel = 's';
  got = &sentinel;
  size = 77;
  EXPECT_FALSE(boClipGetBlock("Missing", &got, &size));
  EXPECT_EQ(got, &sentinel);
  EXPECT_EQ(size, 77);
  size_t big = 5;
  EXPECT_FALSE(boClipGetData(nullptr, &got, &big));  // the block replaced the text
  EXPECT_EQ(big, 5u);

  // Size 5 includes the terminator, which is why the block read back can be compared as a string.
  ASSERT_TRUE(boClipSetData(nullptr, "text", 5));
  ASSERT_TRUE(boClipGetData(nullptr, &got, &big));
  EXPECT_EQ(big, 5u);
  EXPECT_STREQ(got, "text");
  std::free(got);
}

TEST_F(ClipTest, BusyClipboardIsReported) {
  auto store = std::make_unique<BusyStore>();
  // Ownership moves to the platform layer on the next line; this pointer stays usable until the
  // store is replaced at the end of the test.
  BusyStore* busy = store.get();
  auto memory = plat::SetClipboardStore(std::move(store));

  ASSERT_TRUE(boClipBeginText());
  iClipAppendText("x");
  EXPECT_FALSE(boClipPutText());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "OpenClipboard Failed. Windows error 5.");
  EXPECT_EQ(boxFlags & 0xFFFF, 0x2030u);
  // Waiting happens only between attempts, so ten attempts give nine waits: 9 * 100 = 900.
  EXPECT_EQ(slept, 900u);  // ten attempts, 100 ms apart
  EXPECT_EQ(iClipTextBlockSize(), 0);  // the collected block is freed

  busy->holder = "/opt/cad/bin/editor";
  ASSERT_TRUE(boClipBeginText());
  // Nothing was appended, but a begun collection is enough to get as far as opening the clipboard.
  EXPECT_FALSE(boClipPutText());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1],
            "OpenClipboard Failed. Windows error 5.\n\nClipboard is open in application: /opt/cad/bin/editor");

  EXPECT_FALSE(boClipPutBlock("F", "ab", 2));
  char* got = nullptr;
  int size = 0;
  EXPECT_FALSE(boClipGetBlock(nullptr, &got, &size));
  EXPECT_EQ(pClipGetText(kClipGetTextAnsi), nullptr);
  // Brings back the fixture's store and destroys the busy one, so busy must not be used after
  // this.
  plat::SetClipboardStore(std::move(memory));
}
