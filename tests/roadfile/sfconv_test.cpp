// Text conversions: quoting of multi-line texts and its inverse, UTF-8 names into the narrow code page
// with the 300-byte limit, narrow text into UTF-16.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "roadfile/sfconv.h"

namespace {

TEST(SfConvTest, QuoteAndEscapeText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"one\r\ntwo", "\"one\\ntwo\""},         // CR LF is one break
      {"one\n\rtwo", "\"one\\n\\ntwo\""},      // LF CR are two
      {"a\rb\nc", "\"a\\nb\\nc\""},             // single CR and LF
      {"\"already\" quoted", "\"already\" quoted"},  // no quotes added at either end
      {"", "\"\""},
      {"plain", "\"plain\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteAndEscapeText(c.in), c.out) << c.in;
}

TEST(SfConvTest, UnescapeNewlinesRestoresCrLfInsideTheQuotes) {
  EXPECT_EQ(UnescapeNewlines(QuoteAndEscapeText("one\r\ntwo")), "\"one\r\ntwo\"");
  EXPECT_EQ(UnescapeNewlines("a\\nb\\n"), "a\r\nb\r\n");
  EXPECT_EQ(UnescapeNewlines("back\\slash\\"), "back\\slash\\");  // other escapes stay
}

TEST(SfConvTest, Utf8ToAnsiConvertsBelowThreeHundredBytes) {
  EXPECT_EQ(sSfConvUtf8ToAnsi(nullptr), nullptr);
  EXPECT_EQ(sSfConvUtf8ToAnsi(""), nullptr);
  EXPECT_STREQ(sSfConvUtf8ToAnsi("Bj\xC3\xB8rnstad \xE2\x82\xAC"), "Bj\xF8rnstad \x80");

  // 297 ASCII bytes and one two-byte letter: 299 bytes are converted.
  std::string at299(297, 'a');
  at299 += "\xC3\xA6";
  const char* converted = sSfConvUtf8ToAnsi(at299.c_str());
  ASSERT_NE(converted, at299.c_str());
  EXPECT_EQ(std::strlen(converted), 298u);
  EXPECT_EQ(static_cast<unsigned char>(converted[297]), 0xE6);

  // 300 bytes come back as the caller's own text.
  const std::string at300 = at299 + "b";
  EXPECT_EQ(sSfConvUtf8ToAnsi(at300.c_str()), at300.c_str());
}

TEST(SfConvTest, AnsiToWideNeedsRoomForTheTerminator) {
  char16_t buf[4];
  EXPECT_EQ(iSfConvAnsiToWide("\x80" "ab", buf, 4), 1);
  EXPECT_EQ(std::u16string(buf), u"\u20acab");
  EXPECT_EQ(iSfConvAnsiToWide("abcd", buf, 4), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(iSfConvAnsiToWide("", buf, 4), 0);
}

}  // namespace
