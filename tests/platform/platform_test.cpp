/*
 * Checks the small platform helpers that stand in for Windows behaviour: code page conversion,
 * case folding, message boxes and error codes. The conversions are tried both ways and with input
 * that has no counterpart, where a substitute character must appear instead of a failure. Most
 * tests are pure calls; the message box test alone changes shared state, the installed handler,
 * and has to restore it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/textcase.h"
#include "platform/winerror.h"

TEST(CodePage, EveryAnsiByteRoundTripsThroughUtf16AndUtf8) {
  std::string all;
  // Zero is left out; the other 255 byte values must all come back unchanged, which also shows
  // that no two of them share a UTF-16 value.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(plat::Utf16ToAnsi(plat::AnsiToUtf16(all)), all);
  EXPECT_EQ(plat::Utf8ToAnsi(plat::AnsiToUtf8(all)), all);
  // The unassigned bytes keep their C1 value; the euro sign is U+20AC.
  EXPECT_EQ(plat::AnsiToWideChar(0x81), u'\u0081');
  EXPECT_EQ(plat::AnsiToWideChar(0x80), u'\u20AC');
}

TEST(CodePage, CharactersWithoutNarrowFormBecomeQuestionMarks) {
  bool lossy = false;
  // The second character takes two UTF-16 units but gives a single question mark, so the pair is
  // consumed as one character.
  EXPECT_EQ(plat::Utf16ToAnsi(u"a\u4E2D\U0001F600b", &lossy), "a??b");
  EXPECT_TRUE(lossy);
  EXPECT_EQ(plat::Utf8ToAnsi("Kj\xC3\xB8refelt"), "Kj\xF8refelt");
}

TEST(CodePage, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(plat::Utf8ToUtf16("a\xC3"), u"a\uFFFD");
  // Each of the two bytes is replaced on its own, while the three bytes of the surrogate below
  // give one replacement together.
  EXPECT_EQ(plat::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(plat::Utf8ToUtf16("\xED\xA0\x80x"), u"\uFFFDx");   // encoded surrogate
  EXPECT_EQ(plat::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // A surrogate without its partner cannot be encoded, so the bytes of U+FFFD are written.
  EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CodePage, OemBytesMapThroughCp850) {
  EXPECT_EQ(plat::OemToAnsiChar(0x9B), 0xF8);  // ø
  EXPECT_EQ(plat::OemToAnsiChar(0x86), 0xE5);  // å
  EXPECT_EQ(plat::AnsiToOemChar(0xC6), 0x92);  // Æ
  EXPECT_EQ(plat::OemToAnsiChar(0xB0), '?');   // a shade block has no ANSI form
  for (int b = 0; b < 128; ++b) EXPECT_EQ(plat::OemToAnsiChar(static_cast<unsigned char>(b)), b);
}

TEST(TextCase, FoldsWindows1252Letters) {
  EXPECT_EQ(plat::ToLowerAnsi(0xC6), 0xE6);  // Æ
  EXPECT_EQ(plat::ToLowerAnsi(0xD7), 0xD7);  // × is no letter
  // The usual distance of 0x20 does not hold here: 0xFF less 0x20 is 0xDF, which is ß.
  EXPECT_EQ(plat::ToUpperAnsi(0xFF), 0x9F);  // ÿ -> Ÿ
  EXPECT_EQ(plat::ToUpperAnsi(0x9A), 0x8A);  // š -> Š
  EXPECT_TRUE(plat::EqualNoCase("Bl\xC5vann", "BL\xE5VANN"));
  EXPECT_LT(plat::CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(plat::CompareNoCase("abcd", "ABC"), 0);
  // Only the first three characters count, so the differing fourth is ignored.
  EXPECT_EQ(plat::CompareNoCaseN("abcX", "ABCy", 3), 0);
}

TEST(MessageBox, HandlerIsReplaceableAndDefaultButtonFollowsFlags) {
  EXPECT_EQ(plat::DefaultButton(plat::kMbYesNo), plat::kIdYes);
  EXPECT_EQ(plat::DefaultButton(plat::kMbYesNo | plat::kMbDefButton2), plat::kIdNo);
  EXPECT_EQ(plat::DefaultButton(plat::kMbYesNoCancel | plat::kMbDefButton3), plat::kIdCancel);
  std::string seen;
  // The handler writes to a local string by reference, so it must be uninstalled before the test
  // returns.
  auto old = plat::SetMessageBoxHandler([&](plat::MsgKind, const std::string& title, const std::string& text, unsigned flags) {
    seen = title + "|" + text + "|" + std::to_string(flags);
    return plat::kIdNo;
  });
  EXPECT_EQ(plat::ShowMessageBox(plat::MsgKind::Question, "T", "Sure?", 0x2024), plat::kIdNo);
  // The flags arrive unaltered: 0x2024 is 8228 in decimal.
  EXPECT_EQ(seen, "T|Sure?|8228");
  plat::SetMessageBoxHandler(old);
}

TEST(WinError, ErrnoMapsToTheCodesCallersTest) {
  EXPECT_EQ(plat::WinErrorFromErrno(ENOENT), plat::kErrorFileNotFound);
  EXPECT_EQ(plat::WinErrorFromErrno(EACCES), plat::kErrorAccessDenied);
  EXPECT_EQ(plat::WinErrorFromErrno(EEXIST), plat::kErrorFileExists);
  EXPECT_EQ(plat::WinErrorFromErrno(EWOULDBLOCK), plat::kErrorSharingViolation);
  EXPECT_FALSE(plat::WinErrorText(plat::kErrorFileNotFound).empty());
}
