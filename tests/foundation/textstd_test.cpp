/*
 * Exercises the text helpers: conversion between single-byte text, UTF-16 and UTF-8, comparison,
 * case mapping, number parsing, splitting and joining, hashing and edit distance. The single-byte
 * text has letters and signs above 127, such as 0x80 for the euro sign, so the case-ignoring
 * helpers must fold more than ASCII. Parsers and field lookups return an optional, which keeps a
 * failure apart from a genuine 0 or an empty text.
 */
#include "foundation/textstd.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextStd, AnsiRoundTripsEveryByteThroughWide) {
  std::string all;
  // The counter is an int because a char could never reach 256. Byte 0 is included, so the
  // conversions must go by length and not stop at a zero.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string wide = AnsiToWide(all);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(wide[0x80], u'\u20AC');  // the euro sign
  EXPECT_EQ(wide[0x81], u'\u0081');  // an unassigned byte keeps its value
  // This holds only because unassigned bytes such as 0x81 keep their value in both directions.
  EXPECT_EQ(WideToAnsi(wide), all);
  EXPECT_EQ(WideStringToAnsi(wide), all);
}

TEST(TextStd, WideCharactersWithoutNarrowFormBecomeQuestionMarks) {
  // The last character is a surrogate pair, two units in UTF-16, yet gives a single question mark,
  // so a pair has to be taken together.
  EXPECT_EQ(WideToAnsi(u"a\u4E2Db\U0001F600c"), "a?b?c");
  EXPECT_EQ(Utf8ToAnsi("\xC3\xB8 \xE2\x82\xAC"), "\xF8 \x80");  // ø and the euro sign
  EXPECT_EQ(AnsiToUtf8("\xE5"), "\xC3\xA5");                    // å
  EXPECT_EQ(WideToUtf8(u"\u00E6"), "\xC3\xA6");
}

TEST(TextStd, ComparesAndCaseIgnoringTests) {
  // The results are exactly -1, 0 or 1, not just any negative or positive number.
  EXPECT_EQ(CompareTextExact("a", "b"), -1);
  EXPECT_EQ(CompareTextExact("b", "a"), 1);
  EXPECT_EQ(CompareTextExact("B", "a"), -1);  // exact order is by the bytes
  EXPECT_EQ(CompareTextNoCase("B", "a"), 1);
  EXPECT_EQ(CompareTextNoCase("\xC6gir", "\xE6GIR"), 0);  // Æ and æ fold together
  EXPECT_TRUE(EqualsNoCase("Road", "rOAD"));
  EXPECT_FALSE(EqualsText("Road", "road"));
  EXPECT_TRUE(EqualsNoCaseCStr("abc", "ABC"));
  // Null is accepted and equals no text here.
  EXPECT_FALSE(EqualsNoCaseCStr("abc", nullptr));

  EXPECT_TRUE(StartsWithNoCase("ABCdef", "abc"));
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_TRUE(EndsWithNoCase("file.SFI", ".sfi"));
  EXPECT_FALSE(EndsWith("file.SFI", ".sfi"));
  EXPECT_TRUE(ContainsNoCase("Hello", "LL"));
  EXPECT_FALSE(Contains("Hello", "LL"));
  EXPECT_FALSE(Contains("", ""));  // an empty text contains nothing
  EXPECT_FALSE(Contains("ab", "abc"));
  EXPECT_TRUE(ContainsChar("a;b", ';'));
  EXPECT_TRUE(ContainsCharNoCase("abc", 'B'));
}

TEST(TextStd, CaseMaps) {
  // 0x9A maps to 0x8A, a distance of 0x10, whereas 0xE6 to 0xC6 is 0x20, so one fixed offset for
  // all letters would fail.
  EXPECT_EQ(ToUpper("v\xE6g \x9A"), "V\xC6G \x8A");
  EXPECT_EQ(ToLower("ABC\xD8"), "abc\xF8");
  EXPECT_EQ(CapitalizeFirst("\xF8ya"), "\xD8ya");
  EXPECT_EQ(LowercaseFirst("ABC"), "aBC");
  EXPECT_EQ(CapitalizeFirst(""), "");
}

TEST(TextStd, ParseIntegers) {
  // Comma and point both start a fraction, which is cut off: "3,25" gives 3 and ".5" gives 0, but
  // a mark without any digit has no value. The whole text must be a number, with no leading blank
  // or plus. The smallest int is written as a subtraction because 2147483648 is not an int
  // literal.
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"-7", -7},  {"7x", std::nullopt}, {"3,25", 3},          {"12.5", 12},         {"12,", 12},
               {".5", 0},   {"", std::nullopt},  {",", std::nullopt},  {".", std::nullopt},  {"-", std::nullopt},
               {" 1", std::nullopt}, {"+1", std::nullopt}, {"1.2.3", std::nullopt}, {"1.x", std::nullopt},
               {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
               // An integer that does not fit has no value (not 0).
               {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;

  // A minus sign is refused rather than wrapped round to 4294967295.
  EXPECT_EQ(ParseUInt("-1"), std::nullopt);
  EXPECT_EQ(ParseUInt("4294967295"), 4294967295u);
  EXPECT_EQ(ParseUInt("4294967296"), std::nullopt);
  EXPECT_EQ(ParseUInt64("18446744073709551615"), 18446744073709551615ull);
  // The whole part is 2 to the power 64, one too large, and the fraction behind it does not change
  // that.
  EXPECT_EQ(ParseUInt64("18446744073709551616.0"), std::nullopt);
  EXPECT_TRUE(FitsInt32(0x7FFFFFFF));
  // The argument counts as 2147483648, one above the largest int, and not as the negative number
  // with the same bits.
  EXPECT_FALSE(FitsInt32(0x80000000));
}

TEST(TextStd, ParseDoubles) {
  EXPECT_EQ(ParseDouble("2,5"), 2.5);
  EXPECT_EQ(ParseDouble("2.5"), 2.5);
  EXPECT_EQ(ParseDouble("-0,25"), -0.25);
  EXPECT_EQ(ParseDouble("1e3"), 1000.0);
  // "1e999" is beyond the range of a double, and "nan" and "inf", which strtod would accept, are
  // refused as well.
  for (const char* bad : {"2,5,1", "", ",", ".", "2.5x", " 2", "1e999", "nan", "inf"})
    EXPECT_EQ(ParseDouble(bad), std::nullopt) << bad;
}

TEST(TextStd, BufferedHelpers) {
  EXPECT_EQ(StripTrailingZeros("12.500"), "12.5");
  EXPECT_EQ(StripTrailingZeros("100"), "100");
  EXPECT_EQ(TrimRight("ab  "), "ab");
  EXPECT_EQ(FormatLocale(1.5, 0, 2), "1.5");
  EXPECT_EQ(GetFieldText("a,b", ',', 1), "b");
  // Fields count from 0, so index 2 lies past the last one.
  EXPECT_EQ(GetFieldText("a,b", ',', 2), std::nullopt);
  EXPECT_EQ(FindFieldIndex("x;y;z", ';', "z"), 2);
  EXPECT_EQ(FindFieldIndex("x;y;z", ';', "w"), std::nullopt);
}

TEST(TextStd, SplitJoinAndClean) {
  using V = std::vector<std::string>;
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(SplitText("a;;b", ";"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitText("a;", ";"), (V{"a", ""}));
  // Each character of the separator text splits on its own; the two are not one separator " ,".
  EXPECT_EQ(SplitText("a b,c", " ,"), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitText("abc", ";"), (V{"abc"}));
  EXPECT_EQ(SplitPath("C:\\d/e\\f"), (V{"C:", "d", "e", "f"}));
  V out{"keep"};
  // The parts are added after what the vector already holds.
  SplitString("x|y", "|", out);
  EXPECT_EQ(out, (V{"keep", "x", "y"}));

  EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(JoinStrings({}, ", "), "");
  EXPECT_EQ(JoinText({"a", "b"}, ';'), "a;b");

  V v{"", "a", "", "b", ""};
  // Works like std::remove: the call returns the new end, and the caller still has to erase the
  // rest.
  v.erase(RemoveEmptyStrings(v), v.end());
  EXPECT_EQ(v, (V{"a", "b"}));
  std::string s = "a.b.c";
  ReplaceChar(s, '.', '_');
  EXPECT_EQ(s, "a_b_c");
}

TEST(TextStd, HashAndDistance) {
  EXPECT_EQ(HashNoCase("abc"), HashNoCase("ABC"));
  EXPECT_NE(HashNoCase("abc"), HashNoCase("abd"));
  EXPECT_EQ(HashNoCase(""), 0u);
  const std::string longText(300, 'x');
  EXPECT_EQ(HashNoCase(longText), HashNoCase(std::string(300, 'X')));
  // One x fewer changes the hash, so the length of a long text still counts.
  EXPECT_NE(HashNoCase(longText), HashNoCase(std::string(299, 'x')));

  // Drop the f and add an n.
  EXPECT_EQ(EditDistance("flaw", "lawn"), 2u);
  EXPECT_EQ(EditDistance("", "abc"), 3u);
  EXPECT_EQ(EditDistance("abc", ""), 3u);
  // Two letters replaced (k by s, e by i) and a g added.
  EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(EditDistance("a", "A"), 1u);
}
