/*
 * Exercises the reading and writing of "name:value" items, and the related helpers for separated
 * fields, words, quoting and parentheses. The item reader cuts the text in place and moves a
 * cursor along it, so it is given writable arrays. The item writers append at a cursor and count
 * down the room left, both of which the caller passes on from call to call. Many cases sit exactly
 * at the edge of a buffer, where one character more or less changes the result.
 */
#include "foundation/textitem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Item {
  // An item without a value and one with an empty value both end up with an empty value text here;
  // hasValue tells them apart.
  std::string name;
  bool hasValue;
  std::string value;
};

// Calls the reader until it returns a null name. Names and values point into the text being cut,
// so they are copied into strings straight away, and the text is no longer whole afterwards.
std::vector<Item> ReadItems(char* text, char sep = ':') {
  std::vector<Item> items;
  char* cursor = text;
  char* value = nullptr;
  while (char* name = sStrNextItemSep(&cursor, &value, sep)) items.push_back({name, value != nullptr, value ? value : ""});
  return items;
}

}  // namespace

TEST(TextItems, ReaderSplitsQuotedAndParenthesisedValues) {
  char text[] = "a:1 b:\"x y\" c:(p q) r";
  char* cursor = text;
  char* value = nullptr;

  EXPECT_STREQ(sStrNextItem(&cursor, &value), "a");
  EXPECT_STREQ(value, "1");
  EXPECT_STREQ(sStrNextItem(&cursor, &value), "b");
  EXPECT_STREQ(value, "x y");
  EXPECT_STREQ(sStrNextItem(&cursor, &value), "c");
  EXPECT_STREQ(value, "(p q)");
  EXPECT_EQ(text[std::strlen("a:1 b:\"x y\" c:(p q)")], '\0');  // the blank after ')' is cut
  EXPECT_STREQ(sStrNextItem(&cursor, &value), "r");
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(cursor, nullptr);  // the last item ran to the end of the text

  // At the end the name is null and the value an empty text, the reverse of the item "r" above,
  // which has a name and a null value. The name is therefore what ends a loop.
  EXPECT_EQ(sStrNextItem(&cursor, &value), nullptr);
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "");
}

TEST(TextItems, ReaderHandlesEscapesNestingAndOtherSeparators) {
  char escaped[] = "k:\"say \\\"hi\\\" \\\\ now\" n:a\\\"b";
  auto items = ReadItems(escaped);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].value, "say \"hi\" \\ now");
  EXPECT_EQ(items[1].value, "a\"b");

  // The value ends at the parenthesis that matches the first one; stopping at the nearest would
  // give "((a b)".
  char nested[] = "  t:((a b) c)  u:2";
  items = ReadItems(nested);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "t");
  EXPECT_EQ(items[0].value, "((a b) c)");
  EXPECT_EQ(items[1].name, "u");

  char eq[] = "x=1 y=a:b";
  items = ReadItems(eq, '=');
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].name, "y");
  EXPECT_EQ(items[1].value, "a:b");

  // Bytes above 127 are ordinary characters, not separators.
  char ansi[] = "n\xE5vn:\xF8st";
  items = ReadItems(ansi);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].value, "\xF8st");

  char blanks[] = "a:1   ";
  EXPECT_EQ(ReadItems(blanks).size(), 1u);
  char* none = nullptr;
  EXPECT_EQ(sStrNextItem(&none, nullptr), nullptr);
}

TEST(TextItems, WrittenItemsReadBackTheSame) {
  char buf[200] = "";
  char* cursor = buf;
  int room = sizeof buf;
  vStrPutItem(&cursor, &room, "name", "say \"x\" \\ y");
  vStrPutItemInt(&cursor, &room, "n", -42);
  vStrPutItemDouble(&cursor, &room, "d", 3, 2.5);
  vStrPutItem(&cursor, &room, "plain", "a\"b");
  // Only the value with blanks gets quotes around it; a quote inside a value is escaped either
  // way.
  EXPECT_STREQ(buf, "name:\"say \\\"x\\\" \\\\ y\" n:-42 d:2.5 plain:a\\\"b");
  // The room falls by 3 more than the text written, and four items have three blanks between them:
  // 44 characters leave 200 - 44 - 3 = 153.
  EXPECT_EQ(room, static_cast<int>(sizeof buf) - static_cast<int>(std::strlen(buf)) - 3);

  auto items = ReadItems(buf);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].value, "say \"x\" \\ y");
  EXPECT_EQ(items[1].value, "-42");
  EXPECT_EQ(items[2].value, "2.5");
  EXPECT_EQ(items[3].value, "a\"b");

  // A number longer than a short field is written whole, never cut into another number.
  char big[80] = "";
  cursor = big;
  room = sizeof big;
  // Both numbers here are exact in binary, so their full digits can be compared as text.
  vStrPutItemDouble(&cursor, &room, "d", 2, 1e20);
  vStrPutItemDouble(&cursor, &room, "e", 9, -123456789.125);
  EXPECT_STREQ(big, "d:100000000000000000000 e:-123456789.125");
}

TEST(TextItems, WriterEscapesLineEndsAndRefusesWhatDoesNotFit) {
  char buf[64] = "";
  char* cursor = buf;
  int room = sizeof buf;
  // The pair of carriage return and line feed becomes one escape, a backslash and an n.
  vStrPutItem(&cursor, &room, "t", "l1\r\nl2");
  EXPECT_STREQ(buf, "t:l1\\nl2");

  // name + 8 + written value length must fit the room.
  char small[16] = "";
  cursor = small;
  room = 13;
  // The quote counts double because it is written with a backslash. A refused item changes neither
  // the text nor the room.
  vStrPutItem(&cursor, &room, "ab", "xyz\"");  // needs 2 + 8 + 5 = 15
  EXPECT_STREQ(small, "");
  EXPECT_EQ(room, 13);
  vStrPutItem(&cursor, &room, "ab", "xyz");  // needs 13
  EXPECT_STREQ(small, "ab:xyz");
}

TEST(TextItems, WritersStayInsideTheirBuffer) {
  // A cursor that stands at the start of a long text: the item goes after that text and must still
  // fit the room counted from the cursor.
  char buf[32];
  // The filling makes a write beyond the allowed room visible in the last check of this test.
  std::memset(buf, '#', sizeof buf);
  std::strcpy(buf, "0123456789012345678");  // 19 characters
  char* cursor = buf;
  int room = 23;
  vStrPutItem(&cursor, &room, "k", "v");  // 1 + 8 + 1 fits the room; the text at the cursor does not
  EXPECT_STREQ(buf, "0123456789012345678");
  EXPECT_EQ(room, 23);
  room = 24;
  vStrPutItemName(&cursor, &room, "key");
  EXPECT_STREQ(buf, "0123456789012345678");

  // 19 characters, a blank and "key:" make 24, and the terminating zero makes 25, so 24 was one
  // too few. The cursor moves to that zero, and the room of 1 that remains is its place.
  room = 25;
  vStrPutItemName(&cursor, &room, "key");
  EXPECT_STREQ(buf, "0123456789012345678 key:");
  EXPECT_EQ(cursor, buf + 24);
  EXPECT_EQ(room, 1);
  EXPECT_EQ(buf[25], '#');
}

TEST(TextItems, InParensCutsTheTail) {
  char a[] = "TYPE(3)";
  EXPECT_STREQ(sStrInParens(a), "3");
  EXPECT_STREQ(a, "TYPE");
  // The closing parenthesis must be the last character; otherwise the result is null and the text
  // stays uncut.
  char b[] = "TYPE(3)x";
  EXPECT_EQ(sStrInParens(b), nullptr);
  EXPECT_STREQ(b, "TYPE(3)x");
  char c[] = "none";
  EXPECT_EQ(sStrInParens(c), nullptr);
  char d[] = "";
  EXPECT_EQ(sStrInParens(d), nullptr);
  EXPECT_EQ(sStrInParens(nullptr), nullptr);
}

TEST(TextItems, ReadFieldResolvesQuotes) {
  // A field that opens with a quote runs to its closing quote: doubled quotes inside give one,
  // separators inside are kept, and what follows up to the separator (" tail") is dropped. A field
  // without an opening quote loses its outer blanks, turns \" into a quote and keeps a lone quote,
  // as in it"s.
  const char* text = " \"a \"\"b\"\" c\" ;plain x  ;say \\\"y\\\";it\"s;\"q;r\" tail;last";
  const char* cursor = text;
  char buf[32];
  const std::vector<std::string> expected = {"a \"b\" c", "plain x", "say \"y\"", "it\"s", "q;r", "last"};
  for (const auto& e : expected) {
    ASSERT_TRUE(boStrReadField(&cursor, ';', buf, sizeof buf));
    EXPECT_EQ(std::string(buf), e);
  }
  EXPECT_FALSE(boStrReadField(&cursor, ';', buf, sizeof buf));

  // A full buffer drops the rest of the field, including a quoted separator.
  cursor = "\"abc;def\";next";
  ASSERT_TRUE(boStrReadField(&cursor, ';', buf, 4));
  EXPECT_STREQ(buf, "abc");
  EXPECT_STREQ(cursor, "next");
  // With size 0 not even the terminating zero would fit, so the call fails.
  EXPECT_FALSE(boStrReadField(&cursor, ';', buf, 0));
  const char* null = nullptr;
  EXPECT_FALSE(boStrReadField(&null, ';', buf, sizeof buf));
}

TEST(TextItems, NextWordReadsPlainAndQuotedWords) {
  const char* text = "\t one \"two words\"  three";
  const char* end = nullptr;
  char buf[16];
  EXPECT_STREQ(sStrNextWord(text, &end, buf, sizeof buf), "one");
  // The start is passed by value, so end can be both the start and the place for the result.
  EXPECT_STREQ(sStrNextWord(end, &end, buf, sizeof buf), "two words");
  // The end lies right after the closing quote; the blanks before "three" are left for the next
  // call to skip.
  EXPECT_EQ(*end, ' ');
  EXPECT_STREQ(sStrNextWord(end, &end, buf, sizeof buf), "three");
  EXPECT_EQ(*end, '\0');
  // Running out of words gives an empty text, not null.
  EXPECT_STREQ(sStrNextWord(end, &end, buf, sizeof buf), "");

  // Overlong words are cut; the end lies after the whole word.
  EXPECT_STREQ(sStrNextWord("\"a long quoted\" x", &end, buf, 5), "a lo");
  EXPECT_STREQ(end, " x");
  EXPECT_STREQ(sStrNextWord("abcdefgh y", &end, buf, 4), "abc");
  EXPECT_STREQ(end, " y");

  EXPECT_STREQ(sStrNextWord(nullptr, &end, buf, sizeof buf), "");
  EXPECT_EQ(end, nullptr);
}

TEST(TextItems, QuoteAddsQuotesOnlyForBlanks) {
  char buf[32];
  // Quotes in the text are dropped and outer blanks trimmed, also those just inside the quotes;
  // new quotes come only if a blank remains within. Empty text becomes a bare pair of quotes.
  struct Case {
    const char* text;
    const char* expected;
    bool quoted;
  } cases[] = {
      {"  \"word\"  ", "word", false},
      {"\" two words \"", "\"two words\"", true},
      {"in\"ner", "inner", false},
      {"", "\"\"", false},
      {" \" \" ", "\"\"", false},
  };
  for (const auto& c : cases) {
    const char* r = sStrQuote(buf, sizeof buf, c.text);
    EXPECT_STREQ(r, c.expected) << c.text;
    // Quoted text starts at buf, unquoted text one place later, so a caller must use the returned
    // pointer and not the buffer. For the empty results the position is left unchecked.
    if (c.quoted) {
      EXPECT_EQ(r, buf);
    } else if (std::strcmp(c.expected, "\"\"") != 0) {
      EXPECT_EQ(r, buf + 1);
    }
  }
  EXPECT_STREQ(sStrQuote(buf, sizeof buf, nullptr), "\"\"");
  // Cut to the buffer, quotes kept.
  char small[8];
  // Two quotes, 5 characters and the zero fill the 8 places. Unquoted text starts at the second
  // place, which leaves 6 characters and the zero.
  EXPECT_STREQ(sStrQuote(small, sizeof small, "a b c d e"), "\"a b c\"");
  EXPECT_STREQ(sStrQuote(small, sizeof small, "abcdefghij"), "abcdef");
}

TEST(TextItems, CopyQuotedStaysInsideSmallBuffers) {
  char buf[16];
  // In these cut cases the content gets the size less 4: two characters for 6, one for 5.
  vStrCopyQuoted(buf, 6, "0123456789", 10);
  EXPECT_STREQ(buf, "\"01\"");
  // The count of 5 is taken from the source with its quotes: a"b"c is read and abc remains.
  vStrCopyQuoted(buf, sizeof buf, "a\"b\"cdef", 5);
  EXPECT_STREQ(buf, "\"abc\"");
  vStrCopyQuoted(buf, 5, "abc", 3);
  EXPECT_STREQ(buf, "\"a\"");

  // Size 0 must write nothing, 1 and 2 have room only for an empty text, and 3 and 4 give the bare
  // pair of quotes.
  for (int size = 0; size < 5; ++size) {
    char small[5];
    std::memset(small, '#', sizeof small);
    vStrCopyQuoted(small, size, "abc", 3);
    for (int i = size; i < 5; ++i) EXPECT_EQ(small[i], '#') << "size " << size;
    if (size >= 3) {
      EXPECT_STREQ(small, "\"\"");
    } else if (size >= 1) {
      EXPECT_STREQ(small, "");
    }
  }
}
