/*
 * Puts data on the platform clipboard and reads it back, checking that the text formats are
 * derived from one another and that one holder at a time may have the clipboard open. A call to
 * open makes the caller the holder; emptying, setting and reading follow, and closing gives it up.
 * The store is shared state outside the tests, so the fixture swaps it around each one.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Each test starts from an empty in-memory store and puts the previous one back.
class ClipboardStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = plat::SetClipboardStore(nullptr); }
  void TearDown() override { plat::SetClipboardStore(std::move(saved_)); }
  std::unique_ptr<plat::ClipboardStore> saved_;
};

// Gives the raw bytes of the UTF-16 units in host byte order. The length comes from the view, so
// zeros inside the text survive: 5 units give 10 bytes.
std::string Wide(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

}  // namespace

TEST_F(ClipboardStoreTest, TextFormatsAreProducedFromEachOther) {
  ASSERT_TRUE(plat::OpenClipboard(nullptr));
  ASSERT_TRUE(plat::EmptyClipboard());
  // The explicit length 5 keeps the closing zero byte, which is part of the stored data; a plain
  // literal would end before it.
  ASSERT_TRUE(plat::SetClipboardData(plat::kCfText, std::string("\xC6\xF8 \x80\0", 5)));
  EXPECT_TRUE(plat::IsClipboardFormatAvailable(plat::kCfOemText));
  EXPECT_EQ(*plat::GetClipboardData(plat::kCfText), std::string("\xC6\xF8 \x80\0", 5));
  EXPECT_EQ(*plat::GetClipboardData(plat::kCfOemText), std::string("\x92\x9B ?\0", 5));  // CP850 has no euro
  EXPECT_EQ(*plat::GetClipboardData(plat::kCfUnicodeText), Wide(std::u16string(u"\u00C6\u00F8 \u20AC\0", 5)));

  ASSERT_TRUE(plat::EmptyClipboard());
  // Seven units go in, but the text ends at the first zero: one letter, one character without a
  // narrow form and the terminator make 3 bytes.
  ASSERT_TRUE(plat::SetClipboardData(plat::kCfUnicodeText, Wide(std::u16string(u"\u00E5\u4E2D\0junk", 7))));
  EXPECT_EQ(*plat::GetClipboardData(plat::kCfText), std::string("\xE5?\0", 3));
  ASSERT_TRUE(plat::EmptyClipboard());
  EXPECT_FALSE(plat::IsClipboardFormatAvailable(plat::kCfText));
  EXPECT_FALSE(plat::GetClipboardData(plat::kCfText));
  EXPECT_TRUE(plat::CloseClipboard());
  EXPECT_FALSE(plat::CloseClipboard());
}

TEST_F(ClipboardStoreTest, RegisteredFormatsAndHolders) {
  const unsigned f = plat::RegisterClipboardFormat("RoadSections");
  EXPECT_GE(f, plat::kFirstRegisteredFormat);
  // Names are matched without regard to case, so this yields the number already given out.
  EXPECT_EQ(plat::RegisterClipboardFormat("roadsections"), f);
  EXPECT_NE(plat::RegisterClipboardFormat("Other"), f);
  EXPECT_EQ(plat::RegisterClipboardFormat(""), 0u);

  int a = 0, b = 0;
  ASSERT_TRUE(plat::OpenClipboard(&a));
  EXPECT_TRUE(plat::OpenClipboard(&a));  // the holder may open again
  EXPECT_FALSE(plat::OpenClipboard(&b));
  EXPECT_FALSE(plat::ClipboardHolderProgram().empty());
  // Starts as true so that the check below can pass only if the thread really stored a refusal;
  // the join makes the value readable here.
  bool otherThreadOpened = true;
  std::thread([&] { otherThreadOpened = plat::OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(otherThreadOpened);
  EXPECT_TRUE(plat::CloseClipboard());
  EXPECT_TRUE(plat::ClipboardHolderProgram().empty());
  EXPECT_FALSE(plat::SetClipboardData(f, "x"));  // not open
}
