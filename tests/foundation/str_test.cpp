/*
 * Checks the string library on bounded copies, heap strings, number reading and printing,
 * compares, field reading, temporary strings, dates and resource texts. Most tests walk a table of
 * inputs with the expected text, value or end position, and the writers are also run on buffers
 * with guard bytes behind their stated size. Several tests change state of the whole process, such
 * as the decimal separator, LC_NUMERIC, TZ, the clock override or the shared temporary area. They
 * put it back or reset it first, so that the order of the tests does not matter to them.
 */
#include "foundation/str.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/resources.h"

namespace {

// A buffer with guard bytes after its usable size, to show that nothing is written past it.
struct Guarded {
  static constexpr int kGuard = 8;
  // Holds at most 64 usable bytes plus the guard. GuardIntact() reads up to size + kGuard, so a
  // larger size would run off the array.
  char bytes[64 + kGuard];
  int size;
  // The fill comes first, so that the bytes after the usable part are '#' whatever the start text
  // is. With a usable size of 0 there is no terminator either, and data() must not be read as a
  // string.
  explicit Guarded(int usable, const char* start = "") : size(usable) {
    std::memset(bytes, '#', sizeof bytes);
    if (usable > 0) std::snprintf(bytes, static_cast<size_t>(usable), "%s", start);
  }
  char* data() { return bytes; }
  bool GuardIntact() const {
    for (int i = size; i < size + kGuard; ++i)
      if (bytes[i] != '#') return false;
    return true;
  }
};

// ----------------------------------------------------------------------------------------------
// Bounded copies

struct CopyCase {
  const char* start;  // buffer content before the call
  const char* src;
  int size;
  const char* want;
};

TEST(StrBounded, CopyCutsAndAlwaysTerminates) {
  const CopyCase cases[] = {
      {"", "abcdef", 5, "abcd"}, {"", "abcdef", 7, "abcdef"}, {"", "abcdef", 1, ""},
      {"", "", 5, ""},           {"xy", nullptr, 5, ""},
  };
  for (const auto& c : cases) {
    Guarded g(c.size, c.start);
    EXPECT_EQ(sStrCopy(g.data(), c.src, c.size), g.data());
    EXPECT_STREQ(g.data(), c.want) << c.src << " size " << c.size;
    EXPECT_TRUE(g.GuardIntact());
  }
  // With size 0 there is no room even for a terminator, so only the guard is checked and the
  // buffer is not read as text.
  Guarded none(0);
  sStrCopy(none.data(), "abc", 0);
  EXPECT_TRUE(none.GuardIntact());
}

TEST(StrBounded, AppendCutsAndLeavesAFullBufferAlone) {
  const CopyCase cases[] = {
      {"abc", "def", 10, "abcdef"}, {"abc", "defgh", 6, "abcde"}, {"abcd", "x", 5, "abcd"},
      {"", "xyz", 3, "xy"},         {"ab", nullptr, 5, "ab"},
  };
  for (const auto& c : cases) {
    Guarded g(c.size, c.start);
    sStrAppend(g.data(), c.src, c.size);
    EXPECT_STREQ(g.data(), c.want) << c.start << " + " << (c.src ? c.src : "null");
    EXPECT_TRUE(g.GuardIntact());
  }
  // A destination without a terminator inside its size is cut at the last byte.
  Guarded full(4);
  // All four usable bytes are taken and the guard follows directly, so a search for the terminator
  // that ignores the size would run into the guard.
  std::memcpy(full.data(), "wxyz", 4);
  sStrAppend(full.data(), "a", 4);
  EXPECT_STREQ(full.data(), "wxy");
  EXPECT_TRUE(full.GuardIntact());
}

TEST(StrBounded, FormatToCutsAndSizeZeroWritesNothing) {
  Guarded g(4);
  sStrFormatTo(g.data(), 4, "%d", 12345);
  EXPECT_STREQ(g.data(), "123");
  EXPECT_TRUE(g.GuardIntact());

  Guarded none(0);
  sStrFormatTo(none.data(), 0, "%d", 12345);
  EXPECT_TRUE(none.GuardIntact());

  char buf[32];
  sStrFormatTo(buf, sizeof buf, "%s-%.2f", "x", 1.5);
  EXPECT_STREQ(buf, "x-1.50");
}

TEST(StrBounded, PaddedTrimmedAndTrims) {
  char rec[8];
  std::memset(rec, '#', sizeof rec);
  sStrCopyPadded(rec, "ab", 5);
  EXPECT_EQ(std::string(rec, 6), "ab   #");  // no terminator written
  // Only the first three bytes are written this time. Bytes 3 and 4 still hold the blanks of the
  // call before, and the '#' at byte 5 was never touched.
  sStrCopyPadded(rec, "abcdefgh", 3);
  EXPECT_EQ(std::string(rec, 6), "abc  #");

  char fixed[8];
  // The six source bytes are "ab", two blanks, a zero byte and a 'z'. The copy ends at the zero
  // byte and then drops the blanks.
  sStrCopyTrimmed(fixed, "ab  \0zz", 6);
  EXPECT_STREQ(fixed, "ab");
  // The count limits the source, not the destination: four characters are copied and a terminator
  // follows, so the destination needs five bytes.
  sStrCopyTrimmed(fixed, "abcdefgh", 4);
  EXPECT_STREQ(fixed, "abcd");

  char t1[] = "  \tab c \t ";
  EXPECT_STREQ(sStrTrim(t1), "ab c");
  // This holds only if the first call moved the text to the front of the buffer. A call that
  // merely returned a pointer past the leading blanks would give that later address again.
  EXPECT_EQ(sStrTrim(t1), t1);
  char t2[] = "ab  ";
  EXPECT_STREQ(sStrTrimRight(t2), "ab");
  char t3[] = "ab \t";
  EXPECT_STREQ(sStrTrimRight(t3), "ab \t");  // blanks only
  char t4[] = "abc  ";
  EXPECT_STREQ(sStrTrimRightN(t4, 4), "abc");
  char t5[] = "abc  ";
  // A count of 0 leaves the text and its trailing blanks as they are.
  EXPECT_STREQ(sStrTrimRightN(t5, 0), "abc  ");
  char t6[] = "   ";
  EXPECT_STREQ(sStrTrim(t6), "");
}

// ----------------------------------------------------------------------------------------------
// Heap strings

TEST(StrHeap, SetAppendAndFree) {
  char* p = nullptr;
  // Starting from a null pointer, the append makes the block and stores it in p.
  EXPECT_STREQ(sStrAppendAlloc(&p, "ab"), "ab");
  EXPECT_STREQ(sStrAppendAlloc(&p, nullptr), "ab");
  // The source lies in the very block that has to grow, so its text must outlive any move of the
  // block. In the next call p + 3 is the final "b" of "abab", which gives "ababb".
  EXPECT_STREQ(sStrAppendAlloc(&p, p), "abab");  // appending the block to itself
  EXPECT_STREQ(sStrAppendAlloc(&p, p + 3), "ababb");
  EXPECT_STREQ(sStrSetAlloc(&p, "xyz"), "xyz");
  // p holds "xyz" here, so the new text is "yz" out of the old block. Releasing that block before
  // reading the source would lose it.
  EXPECT_STREQ(sStrSetAlloc(&p, p + 1), "yz");  // a tail of its own block
  EXPECT_STREQ(sStrSetAlloc(&p, "a longer text than before"), "a longer text than before");
  // Setting an empty text leaves no block: both the result and p are null, so callers must be
  // ready for a null pointer.
  EXPECT_EQ(sStrSetAlloc(&p, ""), nullptr);
  EXPECT_EQ(p, nullptr);
  sStrSetAlloc(&p, "q");
  vStrFree(&p);
  EXPECT_EQ(p, nullptr);
  // The first call cleared p, which is why freeing again is harmless. A null address of the
  // pointer is accepted too.
  vStrFree(&p);
  vStrFree(nullptr);
  p = static_cast<char*>(std::malloc(4));
  vStrFreeNoCheck(&p);
  EXPECT_EQ(p, nullptr);
  EXPECT_STREQ(sStrOrEmpty(nullptr), "");
  EXPECT_EQ(sStrOrEmpty(nullptr), sStrOrEmpty(nullptr));
}

// ----------------------------------------------------------------------------------------------
// Number reading

TEST(StrNumbers, ToIntReadsBlanksSignAndDigitsAndSaturates) {
  // The end offset shows how far the reader went. "abc" has no digits and stays at 0, while two
  // blanks alone give 2. A number out of range is clamped but its digits are still consumed, so
  // 12345678901 gives INT_MAX with the end at 11. Leading zeros do not count towards the range.
  struct Case {
    const char* text;
    int want;
    int endAt;  // offset of the end
  } cases[] = {
      {"  -42x", -42, 5},
      {"abc", 0, 0},
      {"  ", 0, 2},
      {"+17", 17, 3},
      {"123456789", 123456789, 9},
      {"2147483647", INT_MAX, 10},
      {"-2147483648", INT_MIN, 11},
      {"12345678901", INT_MAX, 11},
      {"-12345678901", INT_MIN, 12},
      {"99999999999999999999999 ", INT_MAX, 23},
      {"0000000000042z", 42, 13},
      {"\t5", 0, 0},  // only blanks are skipped
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(iStrToInt(c.text, &end), c.want) << c.text;
    EXPECT_EQ(end - c.text, c.endAt) << c.text;
  }
  EXPECT_EQ(iStrToInt("55", nullptr), 55);
}

TEST(StrNumbers, ToDoubleReadsPlainDecimals) {
  // Whether an exponent is read depends on the number of fraction digits. "1.5e3" stops at the 'e'
  // and gives 1.5, whereas "1.00000000001e2", with eleven fraction digits, is read whole and gives
  // 100.000000001. Code that changes the limit between the two paths also changes which texts have
  // their exponent honoured.
  struct Case {
    const char* text;
    double want;
    int endAt;
  } cases[] = {
      {".5", 0.5, 2},
      {"-0.25", -0.25, 5},
      {"1.5e3", 1.5, 3},  // no exponent on the fast path
      {"7", 7.0, 1},
      {"  -.5;", -0.5, 5},
      {"-0.75", -0.75, 5},
      {"5.", 5.0, 2},
      {"1. 5", 1.0, 2},  // no blank or sign after the point
      {"2.-5", 2.0, 2},
      {"0.3", 0.3, 3},
      {"123456.789", 123456.789, 10},
      {"0.1234567891", 0.1234567891, 12},      // ten fraction digits: whole-text read
      {"1.00000000001e2", 100.000000001, 15},  // ... with its exponent
      {"3000000000.5", 3000000000.5, 12},      // beyond the 32-bit integer range
      {"123456789.123456789", 123456789.123456789, 19},
      {"x", 0.0, 0},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(dStrToDouble(c.text, &end), c.want) << c.text;
    EXPECT_EQ(end - c.text, c.endAt) << c.text;
  }
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(dStrToDouble("-0.0", nullptr)));
}

TEST(StrNumbers, ToDoubleMatchesTheCLibraryOnRandomDecimals) {
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    // This gives 0 to 9 decimals, one short of the ten fraction digits that the table above marks
    // as a whole-text read.
    const int decimals = static_cast<int>(rng() % 10);
    const double v =
        (static_cast<double>(rng() % 2000000000) - 1000000000.0) / std::pow(10.0, static_cast<double>(rng() % 10));
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    const char* end = nullptr;
    // The comparison has no tolerance: the result must be the same double that strtod gives, to
    // the last bit.
    ASSERT_EQ(dStrToDouble(text, &end), std::strtod(text, nullptr)) << text;
    ASSERT_EQ(*end, 0) << text;
  }
}

// Reading and printing keep '.' whatever the user's separator or the C locale says.
TEST(StrNumbers, ReadingAndPrintingIgnoreTheUserSeparator) {
  // The separator is shared by the whole process, so the test has to set it back before it ends.
  // The EXPECT macros let it run on to that line even after a failure.
  plat::SetDecimalSeparator(',');
  const char* end = nullptr;
  EXPECT_EQ(dStrToDouble(".5", nullptr), 0.5);
  EXPECT_EQ(dStrToDouble("-0.25", nullptr), -0.25);
  EXPECT_EQ(dStrToDouble("1.5e3", &end), 1.5);
  EXPECT_EQ(*end, 'e');
  char buf[32];
  EXPECT_STREQ(sStrDoubleToText(buf, sizeof buf, 2.25, 2, nullptr), "2.25");
  // This printer does follow the user's separator, in contrast to the readers and sStrDoubleToText
  // above.
  EXPECT_STREQ(sStrFormatLocale(2.5, 0, 2, buf, sizeof buf), "2,5");
  plat::SetDecimalSeparator(0);
  EXPECT_STREQ(sStrFormatLocale(2.5, 0, 2, buf, sizeof buf), "2.5");
}

// Sets LC_NUMERIC to a locale whose decimal point is a comma: an installed one, or else a small one
// compiled into a temporary folder. Restores everything when it goes out of scope.
class CommaLocale {
 public:
  // Several paths return early without a comma locale in force, and the constructor reports none
  // of them. Whoever uses the object has to ask IsComma() before relying on it.
  CommaLocale() {
    // A name counts only if setlocale accepts it and its decimal point really is a comma. In that
    // case dir_ stays empty and LOCPATH is untouched, so the destructor only has the locale to
    // reset.
    for (const char* name : {"de_DE.UTF-8", "nb_NO.UTF-8", "de_DE.utf8", "nb_NO.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name) && IsComma()) return;
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return;
    char dirTemplate[] = "/tmp/strlocale.XXXXXX";
    if (!mkdtemp(dirTemplate)) return;
    dir_ = dirTemplate;
    const std::string source = dir_ + "/comma.src";
    if (FILE* f = std::fopen(source.c_str(), "w")) {
      std::fputs(
          "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\nLC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
          "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n",
          f);
      std::fclose(f);
    }
    const std::string cmd =
        "localedef -c -i '" + source + "' -f ANSI_X3.4-1968 '" + dir_ + "/xx_COMMA' >/dev/null 2>&1";
    // With -c, localedef writes its output despite warnings but may still return a nonzero status.
    // The attempt is therefore given up only when the LC_NUMERIC file is missing as well.
    if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(dir_ + "/xx_COMMA/LC_NUMERIC")) return;
    const char* old = std::getenv("LOCPATH");
    // A separate flag is needed because a variable that is set but empty must be restored
    // differently from one that was not set.
    hadLocPath_ = old != nullptr;
    if (old) oldLocPath_ = old;
    // The C library looks for locale folders under LOCPATH, so this has to come before the
    // setlocale call that names the new one.
    setenv("LOCPATH", dir_.c_str(), 1);
    setLocPath_ = true;
    std::setlocale(LC_NUMERIC, "xx_COMMA");
  }
  ~CommaLocale() {
    // "C" is the locale a C program starts in. It is selected again before the folder holding the
    // compiled locale is removed.
    std::setlocale(LC_NUMERIC, "C");
    if (setLocPath_) {
      if (hadLocPath_)
        setenv("LOCPATH", oldLocPath_.c_str(), 1);
      else
        unsetenv("LOCPATH");
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  static bool IsComma() { return std::localeconv()->decimal_point[0] == ','; }

 private:
  std::string dir_;
  std::string oldLocPath_;
  bool hadLocPath_ = false;
  bool setLocPath_ = false;
};

TEST(StrNumbers, ReadingAndPrintingIgnoreACommaLocale) {
  CommaLocale comma;
  if (!CommaLocale::IsComma()) GTEST_SKIP() << "no locale with a decimal comma is available";
  const char* end = nullptr;
  const double half = dStrToDouble(".5", nullptr);
  const double quarter = dStrToDouble("-0.25", nullptr);
  const double thousand = dStrToDouble("1.5e3", &end);
  // Eleven fraction digits take the whole-text read, while the three values before it take the
  // fast path, so both paths are tried under the comma locale.
  const double slow = dStrToDouble("0.12345678901", nullptr);
  const double fromComma = dStrCommaToDouble("2,75");
  char fmt[32], sep[32], tmp[32];
  sStrFormatTo(fmt, sizeof fmt, "%.2f", 1.5);
  sStrFormatWithSep(1.5, 0, 2, '.', sep, sizeof sep);
  // The formatting buffer is reused by the thread's next call, so the text is copied out at once.
  sStrCopy(tmp, sStrFormatTemp("%g", 0.25), sizeof tmp);
  EXPECT_EQ(half, 0.5);
  EXPECT_EQ(quarter, -0.25);
  EXPECT_EQ(thousand, 1.5);
  EXPECT_EQ(*end, 'e');
  EXPECT_EQ(slow, 0.12345678901);
  EXPECT_EQ(fromComma, 2.75);
  EXPECT_STREQ(fmt, "1.50");
  EXPECT_STREQ(sep, "1.5");
  EXPECT_STREQ(tmp, "0.25");
}

TEST(StrNumbers, CommaToDoubleAndIsNumber) {
  EXPECT_EQ(dStrCommaToDouble("12,5"), 12.5);
  EXPECT_EQ(dStrCommaToDouble("-0.5"), -0.5);
  // Unlike dStrToDouble on "1.5e3", this reader takes the exponent: 1.5 times 100 is 150.
  EXPECT_EQ(dStrCommaToDouble("1,5e2"), 150.0);

  // An empty text passes, but blanks alone do not. Blanks may stand before the number and not
  // after it, and a sign must touch what follows, so "- 1" fails. Exponents are refused, although
  // dStrCommaToDouble reads them.
  struct Case {
    const char* text;
    bool want;
  } cases[] = {
      {"", true},   {" 1.5", true}, {"1.5 ", false},  {"--1", false}, {"-1", true},   {"+.5", true},  {"   ", false},
      {"-", false}, {".", false},   {"1.2.3", false}, {"1-", false},  {"1e5", false}, {"- 1", false}, {"12", true},
  };
  for (const auto& c : cases) EXPECT_EQ(boStrIsNumber(c.text), c.want) << '"' << c.text << '"';
}

// ----------------------------------------------------------------------------------------------
// Number printing

TEST(StrNumbers, DoubleToTextRoundsHalvesDownAndDropsZeros) {
  // Exact halves go down: 4294967296.375 is held exactly in a double and gives .37, while .376
  // gives .38. Zeros at the end of the fraction are dropped after rounding, so 9999999999.9999
  // with two decimals carries over to 10000000000 without a point. A negative count of decimals
  // acts as 0, and a small negative value keeps its sign as "-0".
  struct Case {
    double value;
    int decimals;
    const char* want;
  } cases[] = {
      {-0.001, 2, "-0"},
      {0.125, 2, "0.12"},
      {0.126, 2, "0.13"},
      {12.5, 9, "12.5"},
      {2.5, 0, "2"},
      {1.0, 3, "1"},
      {0.1, 8, "0.1"},
      {-12.3456, 3, "-12.346"},
      {0.05, 2, "0.05"},
      {1.25, -1, "1"},
      {2147483647.0, 0, "2147483647"},
      // magnitudes of 2^31 and more
      {3e9, 0, "3000000000"},
      {-3e9, 2, "-3000000000"},
      {2147483647.5, 0, "2147483647"},
      {2147483647.75, 0, "2147483648"},
      {4294967296.125, 2, "4294967296.12"},
      {4294967296.375, 2, "4294967296.37"},
      {4294967296.376, 2, "4294967296.38"},
      {9999999999.9999, 2, "10000000000"},
      {1e20, 3, "100000000000000000000"},
      {NAN, 2, "nan"},
      {-INFINITY, 2, "-inf"},
  };
  for (const auto& c : cases) {
    char buf[64];
    char* end = nullptr;
    EXPECT_STREQ(sStrDoubleToText(buf, sizeof buf, c.value, c.decimals, &end), c.want) << c.value;
    // The end pointer stands on the terminator, so a caller can go on writing from there.
    EXPECT_EQ(end, buf + std::strlen(buf));
  }
}

TEST(StrNumbers, DoubleToTextAgreesWithPrintfAwayFromHalves) {
  std::mt19937_64 rng(11);
  char ours[64], theirs[64];
  for (int i = 0; i < 20000; ++i) {
    const int d = static_cast<int>(rng() % 9);
    // One step of the last decimal, 0.01 for d = 2. Halves have to be avoided because printf sends
    // exact ties to the even digit: for 4294967296.375 it would print .38 where this library
    // prints .37.
    const double unit = std::pow(10.0, -d);
    // k + 0.3 units of the last decimal: far from a half, so both round the same way
    const double v = (static_cast<double>(rng() % 4000000000000ULL) - 2000000000000.0 + 0.3) * unit;
    sStrDoubleToText(ours, sizeof ours, v, d, nullptr);
    std::snprintf(theirs, sizeof theirs, "%.*f", d, v);
    // printf always prints d decimals, so its zeros must go before the texts can be compared.
    sStrStripZeros(theirs);
    ASSERT_STREQ(ours, theirs) << v << " with " << d;
  }
}

TEST(StrNumbers, PrintersHonourTheirRoom) {
  // The rooms run across the point where each number first fits. "-1234.568" has 9 characters and
  // needs 10 bytes with its terminator, "3000000000" needs 11 and "-2147483648" needs 12. Below
  // that the result is empty, not a number cut short, which would read as a different value.
  for (int room = 0; room <= 14; ++room) {
    Guarded g(room, "");
    char* end = nullptr;
    sStrDoubleToText(g.data(), room, -1234.5678, 3, &end);
    EXPECT_TRUE(g.GuardIntact()) << room;
    if (room > 0) {
      EXPECT_STREQ(g.data(), room > 9 ? "-1234.568" : "") << room;
    }
    // When the number does not fit, the end pointer is the start of the buffer.
    EXPECT_EQ(end, g.data() + (room > 9 ? 9 : 0));

    // 3e9 lies beyond the 32-bit range, so the room is also checked for large magnitudes.
    Guarded w(room, "");
    sStrDoubleToText(w.data(), room, 3e9, 0, nullptr);
    EXPECT_TRUE(w.GuardIntact()) << room;
    if (room > 0) {
      EXPECT_STREQ(w.data(), room > 10 ? "3000000000" : "");
    }

    Guarded n(room, "");
    // INT_MIN has no positive counterpart in int, so plain negation would overflow. It is also the
    // longest text an int can give.
    sStrIntToText(n.data(), room, INT_MIN, &end);
    EXPECT_TRUE(n.GuardIntact()) << room;
    if (room > 0) {
      EXPECT_STREQ(n.data(), room > 11 ? "-2147483648" : "");
    }
  }
  // Twelve bytes hold the longest int text, "-2147483648", and its terminator exactly.
  char buf[12];
  char* end = nullptr;
  EXPECT_STREQ(sStrIntToText(buf, sizeof buf, 0, &end), "0");
  EXPECT_EQ(end, buf + 1);
  EXPECT_STREQ(sStrIntToText(buf, sizeof buf, -705, nullptr), "-705");
  EXPECT_STREQ(sStrIntToText(buf, sizeof buf, INT_MAX, nullptr), "2147483647");
}

TEST(StrNumbers, FormatWithSeparatorAndStripZeros) {
  char buf[32];
  // The second argument is a minimum width and the third the number of decimals. With width 0
  // trailing zeros are dropped, so three decimals still give "12.5". With width 8 they stay and
  // the text is padded on the left, as in "   12,50" below, which keeps columns aligned.
  EXPECT_STREQ(sStrFormatWithSep(12.5, 0, 3, '.', buf, sizeof buf), "12.5");
  EXPECT_STREQ(sStrFormatWithSep(12.0, 0, 3, ',', buf, sizeof buf), "12");
  EXPECT_STREQ(sStrFormatWithSep(12.25, 0, 1, ',', buf, sizeof buf), "12,2");
  EXPECT_STREQ(sStrFormatWithSep(12.5, 8, 2, ',', buf, sizeof buf), "   12,50");
  EXPECT_STREQ(sStrFormatWithSep(100.0, 0, 0, '.', buf, sizeof buf), "100");
  Guarded g(5);
  EXPECT_STREQ(sStrFormatWithSep(123.456, 0, 3, '.', g.data(), 5), "");  // no cut number
  EXPECT_TRUE(g.GuardIntact());

  // Zeros go only from a fraction, so "100" stays whole. The point goes with the last zero, except
  // in ".0", where nothing stands before it and "." remains.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {{"12.500", "12.5"}, {"12.000", "12"}, {"100", "100"}, {"0.0", "0"}, {"1.05", "1.05"}, {".0", "."}};
  for (const auto& c : cases) {
    char t[16];
    // The zeros are stripped in place, so the constant text is copied to a writable buffer first.
    std::strcpy(t, c.text);
    EXPECT_STREQ(sStrStripZeros(t), c.want) << c.text;
  }
}

// ----------------------------------------------------------------------------------------------
// Compares

TEST(StrCompare, NoCaseComparesAndFind) {
  // The result is exactly -1, 0 or 1, not just a sign, and the tests compare against those values.
  EXPECT_EQ(iStrCompareNoCase("Abc", "aBC"), 0);
  EXPECT_EQ(iStrCompareNoCase("abc", "abd"), -1);
  EXPECT_EQ(iStrCompareNoCase("abd", "ABC"), 1);
  EXPECT_EQ(iStrCompareNoCase("ab", "abc"), -1);
  // These are single bytes above 127, negative where char is signed, so the case folding has to
  // cover more than a to z.
  EXPECT_EQ(iStrCompareNoCase("\xC6rlig", "\xE6RLIG"), 0);  // Æ and æ
  EXPECT_EQ(iStrCompareNoCaseN("abcX", "ABCy", 3), 0);
  // The fourth character decides: 'x' sorts before 'y', while a limit of 3 stops before it.
  EXPECT_EQ(iStrCompareNoCaseN("abcX", "ABCy", 4), -1);
  EXPECT_EQ(iStrCompareNoCaseN("ab", "abc", 3), -1);

  const char* text = "Road Layer left";
  // The result points into the searched text, "Layer" starting at offset 5, so it lives only as
  // long as that text does.
  EXPECT_EQ(sStrFindNoCase(text, "LAYER"), text + 5);
  EXPECT_EQ(sStrFindNoCase(text, "LEFT"), text + 11);
  EXPECT_EQ(sStrFindNoCase(text, "right"), nullptr);
  EXPECT_EQ(sStrFindNoCase("ab", "abc"), nullptr);
}

// ----------------------------------------------------------------------------------------------
// Fields

std::vector<std::string> AllFields(char* (*reader)(char*, int, const char**, char), const char* text, char sep,
                                   int size = 64) {
  std::vector<std::string> out;
  const char* cursor = text;
  char buf[64];
  // Reads until the reader sets the cursor to null. After the last field the cursor stands on the
  // terminator and is not yet null, so one more empty field follows: "a,b" gives "a", "b" and "".
  // The limit of 20 rounds ends the loop if a reader never clears the cursor. The size passed in
  // must not exceed the 64 bytes of buf.
  for (int guard = 0; cursor && guard < 20; ++guard) out.push_back(reader(buf, size, &cursor, sep));
  return out;
}

using Fields = std::vector<std::string>;

TEST(StrFields, PlainFieldsAndTheEndOfTheText) {
  EXPECT_EQ(AllFields(sStrNextPlainField, "a,b", ','), (Fields{"a", "b", ""}));
  EXPECT_EQ(AllFields(sStrNextPlainField, "a,,c", ','), (Fields{"a", "", "c", ""}));
  EXPECT_EQ(AllFields(sStrNextPlainField, "", ','), (Fields{""}));
  EXPECT_EQ(AllFields(sStrNextPlainField, "abcdef,g", ',', 4), (Fields{"abc", "g", ""}));  // rest skipped
  char buf[8] = "x";
  // A cursor that is already null gives an empty field, and the old "x" in the buffer is
  // overwritten.
  const char* none = nullptr;
  EXPECT_STREQ(sStrNextPlainField(buf, sizeof buf, &none, ','), "");
}

TEST(StrFields, QuotedFieldsKeepTheirSeparator) {
  const char* text = "  \"a, b\" ,rest";
  const char* cursor = text;
  char buf[64];
  EXPECT_STREQ(sStrNextField(buf, sizeof buf, &cursor, ','), "a, b");
  // The cursor has passed the closing quote at 7, the blank at 8 and the separator at 9, and
  // stands on the 'r' of "rest".
  EXPECT_EQ(cursor, text + 10);

  // Text between a closing quote and the next separator, here "junk", is dropped. Blanks around
  // plain fields are trimmed.
  EXPECT_EQ(AllFields(sStrNextField, " x , \"y,z\"junk, w ", ','), (Fields{"x", "y,z", "w", ""}));
  EXPECT_EQ(AllFields(sStrNextField, " \ta\t,b", ','), (Fields{"a", "b", ""}));
  EXPECT_EQ(AllFields(sStrNextField, "\"ab", ','), (Fields{"ab", ""}));  // unclosed quote
  EXPECT_EQ(AllFields(sStrNextField, "\"abcdefgh\",z", ',', 4), (Fields{"abc", "z", ""}));
  // quotes that remain around a plain field are removed
  EXPECT_EQ(AllFields(sStrNextField, "x\"q\"x,\"\"", ','), (Fields{"x\"q\"x", "", ""}));
  // A tab counts as a blank at the edges of a field unless it is the separator. Here the quoted
  // tab is kept, the blank after the quote is skipped and the next tab ends the field.
  EXPECT_EQ(AllFields(sStrNextField, "\"a\tb\" \tc", '\t'), (Fields{"a\tb", "c", ""}));
}

TEST(StrFields, GetFindAndTemporaryField) {
  char buf[16] = "keep";
  // A negative index counts as success and leaves the buffer as it was, so "keep" survives.
  EXPECT_TRUE(boStrGetField("a,b", ',', -1, buf, sizeof buf));
  EXPECT_STREQ(buf, "keep");
  EXPECT_TRUE(boStrGetField("a,b", ',', 1, buf, sizeof buf));
  EXPECT_STREQ(buf, "b");
  // An index past the last field fails and also empties the buffer.
  EXPECT_FALSE(boStrGetField("a,b", ',', 2, buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  // With ';' as separator the fields are 'a, "1', '2" ' and 'c'. The first quote stands inside a
  // field and so does not protect the ';' after it.
  EXPECT_TRUE(boStrGetField("a, \"1;2\" ;c", ';', 1, buf, sizeof buf));  // quote only at the field start
  EXPECT_STREQ(buf, "2\"");
  EXPECT_FALSE(boStrGetField(nullptr, ',', 0, buf, sizeof buf));

  EXPECT_STREQ(sStrGetFieldTemp("x;y;z", ';', 2), "z");
  // A missing field gives the same empty text as an empty one. Callers who need the difference
  // must use boStrGetField.
  EXPECT_STREQ(sStrGetFieldTemp("x;y;z", ';', 3), "");

  int index = -5;
  // Quotes and surrounding blanks are removed before the compare, so the wanted text is given
  // without them.
  EXPECT_TRUE(boStrFindField("a, b ,\"c,d\"", ',', "c,d", &index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(boStrFindField("a, b ,\"c,d\"", ',', "b", &index));
  EXPECT_EQ(index, 1);
  // On failure the index becomes 0, which is also the index of the first field, so only the return
  // value tells the two apart.
  EXPECT_FALSE(boStrFindField("a,b", ',', "c", &index));
  EXPECT_EQ(index, 0);
}

// ----------------------------------------------------------------------------------------------
// Temporary strings

TEST(StrTemp, AreaGrowsToTheRequestPlus512AndOldTextStaysReadable) {
  // The area belongs to the whole process and earlier tests may have grown it, so the sizes below
  // hold only after a release.
  vStrTempRelease();
  EXPECT_EQ(lStrTempAreaSize(), 0);
  char* old = sStrTempCopy("still here");
  EXPECT_EQ(lStrTempAreaSize(), 32768);
  char* big = pStrTempAlloc(40000);
  // A request beyond the present 32768 bytes makes a new area of 40000 + 512 bytes.
  EXPECT_EQ(lStrTempAreaSize(), 40512);
  std::memset(big, 'x', 40000);
  EXPECT_STREQ(old, "still here");  // the replaced block is kept until release
  vStrTempRelease();
  EXPECT_EQ(lStrTempAreaSize(), 0);
  EXPECT_STREQ(sStrTempCopy(nullptr), "");
  EXPECT_EQ(lStrTempAreaSize(), 32768);
}

TEST(StrTemp, RingWrapsToItsStart) {
  vStrTempRelease();
  char* first = pStrTempAlloc(10000);
  char* second = pStrTempAlloc(10000);
  char* third = pStrTempAlloc(10000);
  // Requests are handed out one after another from the same block, so these three take the first
  // 30000 bytes.
  EXPECT_EQ(second, first + 10000);
  EXPECT_EQ(third, first + 20000);
  EXPECT_EQ(pStrTempAlloc(2767), first + 30000);  // ends one byte before the end
  EXPECT_EQ(pStrTempAlloc(1), first);             // would reach the end: wraps
  // A request as large as the area still fits without growing it. It covers the bytes given out
  // before, so older temporary texts must no longer be needed by then.
  EXPECT_EQ(pStrTempAlloc(32768), first);         // a request of the whole area
  EXPECT_EQ(lStrTempAreaSize(), 32768);
}

TEST(StrTemp, ThreadsShareTheAreaSafely) {
  vStrTempRelease();
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start and each thread writes only its own
  // element, so it needs no lock.
  std::vector<std::string> seen(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &seen] {
      char mine[16];
      std::snprintf(mine, sizeof mine, "thread %d", t);
      // 8 threads times 200 copies of 9 bytes come to about 14400 bytes, well under 32768. The
      // ring therefore does not come round to a text that is still to be read, which many more
      // rounds could cause.
      for (int i = 0; i < 200; ++i) {
        char* p = sStrTempCopy(mine);
        if (i == 199) seen[static_cast<size_t>(t)] = p;
      }
      // Each thread's formatting buffer is its own.
      seen[static_cast<size_t>(t)] += std::string("|") + sStrFormatTemp("%d", t);
    });
  // The joins come before the results are read, since they make the threads' writes visible here.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(seen[static_cast<size_t>(t)], "thread " + std::to_string(t) + "|" + std::to_string(t));
  EXPECT_EQ(lStrTempAreaSize(), 32768);
}

// The shared library releases the area when it is unloaded, also at process exit after the other
// static objects are gone.
TEST(StrTemp, LibraryUnloadReleasesTheAreaCleanly) {
  const std::string lib = std::string(VNT_BINARY_DIR) + "/lib/libvntkorva.so";
  if (!std::filesystem::exists(lib)) GTEST_SKIP() << "the shared library is not built";
  // The library is loaded in a child process, so a crash while it unloads or exits shows up as a
  // status here and does not end the test run.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    // _exit leaves without running exit handlers, and status 3 marks a failed load apart from a
    // failure during exit.
    if (!handle) _exit(3);
    // A second dlopen only raises the reference count and the dlclose lowers it again. The first
    // handle stays open, so the library's own cleanup runs inside std::exit.
    void* again = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (again) dlclose(again);  // still loaded: unloads at exit
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED is false when a signal ended the child, so a crash during exit fails here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(StrTemp, FormatTempCutsAt2047) {
  const std::string longText(3000, 'a');
  char* p = sStrFormatTemp("%s", longText.c_str());
  EXPECT_EQ(std::strlen(p), 2047u);
  // The same buffer comes back, so p now reads the new text. A result has to be copied before the
  // thread formats again.
  EXPECT_EQ(sStrFormatTemp("%d-%s", 5, "x"), p);
  EXPECT_STREQ(p, "5-x");
}

// ----------------------------------------------------------------------------------------------
// Dates and resources

class StrDates : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Remembers whether TZ existed at all, as an unset variable and an empty one mean different
    // things.
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "UTC", 1);
    // The C library keeps the zone it last read, so it has to be told to read TZ again after each
    // change.
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    // Gives the real clock back, so that later tests do not see the fixed time.
    plat::SetClockOverride(std::nullopt);
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(StrDates, ScanDateTime) {
  // The three date numbers are required, the time is optional. Hour and minute are enough for a
  // time, with seconds as 0, but an hour alone is ignored and sets the date-only flag. The time
  // must follow a '_': after '-' only the date is read.
  struct Case {
    const char* text;
    bool ok;
    int want[7];  // year, month, day, hour, minute, second, date-only flag
  } cases[] = {
      {"2024.03.05_10:20:30", true, {2024, 3, 5, 10, 20, 30, 0}},
      {"2024.03.05_10:20", true, {2024, 3, 5, 10, 20, 0, 0}},
      {"2024.03.05_10", true, {2024, 3, 5, 0, 0, 0, 1}},
      {"2024.03.05", true, {2024, 3, 5, 0, 0, 0, 1}},
      {"2024.3.5-10:20:30", true, {2024, 3, 5, 0, 0, 0, 1}},
      {"2024.03", false, {}},
      {"today", false, {}},
  };
  for (const auto& c : cases) {
    // The -1 values show that a successful call sets all seven numbers. After a failure they are
    // not looked at.
    int v[7] = {-1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(boStrScanDateTime(c.text, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), c.ok) << c.text;
    if (!c.ok) continue;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], c.want[i]) << c.text << " #" << i;
  }
}

TEST_F(StrDates, DateTimeToTimeAcrossThe32BitLimit) {
  // The first 2024 text is 10:20:30, or 37230 seconds, later than the one without seconds, which
  // falls back to midnight. INT32_MAX is reached at 03:14:07 on 2038.01.19 and one second later
  // the result is -1. The same -1 stands for an unreadable text, so a caller can't tell the two
  // apart.
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"1970.01.01_00:00:00", 0},
      {"2024.03.05_10:20:30", 1709634030},
      {"2024.03.05_10:20", 1709596800},  // time of day only with all six numbers
      {"2038.01.19_03:14:07", INT32_MAX},
      {"2038.01.19_03:14:08", -1},
      {"2100.01.01", -1},
      {"2024.03", -1},
      {"-2147483648.1.1", -1},  // numbers at the ends of the int range stay defined
      {"2000.-2147483648.1", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(lStrDateTimeToTime(c.text), c.want) << c.text;
}

TEST_F(StrDates, StampsFromTheClock) {
  // With a fixed time the separate calls below can't fall on different seconds or days.
  plat::SetClockOverride(plat::LocalTime{2024, 3, 5, 7, 8, 9, 0});
  int y, mo, d, h, mi, s;
  vStrGetLocalDate(&y, &mo, &d);
  vStrGetLocalTime(&h, &mi, &s);
  EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2024, 3, 5, 7, 8, 9}));
  EXPECT_STREQ(sStrDateToday(), "2024.03.05");
  // This has the layout that boStrScanDateTime reads, so a stamp can be read back.
  EXPECT_STREQ(sStrDateTimeNow(), "2024.03.05_07:08:09");
  EXPECT_STREQ(sStrFormatDateTime(1999, 12, 31, 23, 59, 0), "1999.12.31_23:59:00");
}

TEST(StrResources, LoadResFallsBackToTheId) {
  EXPECT_STREQ(sStrLoadRes(987654), "?:987654");
  EXPECT_STREQ(sStrLoadRes(-3), "?:-3");
  EXPECT_STREQ(sStrLoadResOem(987654), "?:987654");
  // Which ids carry a text depends on the resource table, so the loop looks for the first one that
  // does, compares it and stops.
  for (unsigned id = 0; id < 100000; ++id)
    if (const char* known = plat::FindResourceString(id)) {
      EXPECT_STREQ(sStrLoadRes(static_cast<int>(id)), known);
      break;
    }
}

}  // namespace

// Whether this test code is compiled with AddressSanitizer (the sanitizer build compiles it so).
#if defined(__SANITIZE_ADDRESS__)
#define VNT_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. The inner #if stays
// separate because a compiler without __has_feature could not parse it in one condition with the
// defined() test.
#define VNT_TEST_ADDRESS_SANITIZER 1
#endif
#endif

// In the sanitizer build a test's own buffers have red zones, so a bounded writer of the library told a
// larger room than the caller's buffer has is caught writing past it (outside that build the test
// skips: the write would be undefined).
TEST(SanitizerBuild, TheLibraryWritingPastATestsBufferIsCaught) {
#if !defined(VNT_SANITIZE_BUILD)
  GTEST_SKIP() << "not the sanitizer build";
#elif !defined(VNT_TEST_ADDRESS_SANITIZER)
  FAIL() << "the sanitizer build compiles the test code without AddressSanitizer: a test's buffers have no red zones";
#else
  // This style runs the test program afresh for the death test instead of only forking, which
  // matters once other tests have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The text has 28 characters and a terminator, which fits the stated 32 bytes but not the 8 of
  // key. The child must die, and its error output must contain the sanitizer's name for an overrun
  // on the stack, so a crash of another kind does not pass.
  EXPECT_DEATH(
      {
        char key[8];
        sStrCopy(key, "a key longer than its buffer", 32);
        std::puts(key);
      },
      "stack-buffer-overflow");
#endif
}
