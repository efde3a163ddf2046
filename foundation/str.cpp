#include "foundation/str.h"

#include <locale.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/locale.h"
#include "platform/resources.h"
#include "platform/sync.h"
#include "platform/textcase.h"

namespace {

const char kEmpty[] = "";

inline bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10u; }

// Skips blanks (only ' ') and one '-' or '+'; neg tells which. Returns the position after them.
inline const char* SkipBlanksAndSign(const char* p, bool* neg) {
  while (*p == ' ') ++p;
  *neg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  return p;
}

// Reads at most 9 digits at p into value; returns how many were read.
inline int ReadDigits9(const char* p, uint32_t* value) {
  uint32_t v = 0;
  int n = 0;
  while (n < 9 && IsDigit(p[n])) {
    v = v * 10 + static_cast<uint32_t>(p[n] - '0');
    ++n;
  }
  *value = v;
  return n;
}

// ---------------------------------------------------------------------------------------------
// The "C" locale for the few C library calls that read or print numbers, so that a host that calls
// setlocale never changes the decimal point of our texts.

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

class CLocaleScope {
 public:
  CLocaleScope() : old_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(old_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t old_;
};

// Bounded printf into dst (size >= 1); returns the length the whole text would have had (< 0 on error).
int FormatC(char* dst, int size, const char* format, va_list args) {
  CLocaleScope scope;
  const int n = vsnprintf(dst, static_cast<size_t>(size), format, args);
  if (n < 0) dst[0] = 0;
  return n;
}

int FormatC(char* dst, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int FormatC(char* dst, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = FormatC(dst, size, format, args);
  va_end(args);
  return n;
}

// ---------------------------------------------------------------------------------------------
// Temporary-string area: one block used as a ring. A block that is replaced by a larger one is kept
// until the area is released, so pointers handed out from it stay readable.

struct TempArea {
  plat::CriticalSection lock;  // guards every field below
  char* block = nullptr;       // current block, null before first use and after release
  size_t size = 0;             // size of the current block
  size_t offset = 0;           // next free byte of the current block
  std::vector<char*> retired;  // earlier blocks, freed by vStrTempRelease
};

constexpr size_t kTempInitialSize = 32768;
constexpr size_t kTempGrowthSlack = 512;

// Created once (thread-safe static initialisation) and never destroyed: the unload hook may release
// the blocks after the other static objects of the process are gone.
TempArea& Temp() {
  static TempArea* area = new TempArea;
  return *area;
}

char* NewBlock(size_t n) {
  char* p = static_cast<char*>(std::malloc(n));
  if (!p) throw std::bad_alloc();
  return p;
}

// ---------------------------------------------------------------------------------------------
// Number printing helpers.

// Writes the decimal digits of v backwards ending at *end; returns the first digit.
inline char* DigitsBackward(char* end, uint32_t v) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return end;
}

// Copies a finished number text of len characters into buf of room bytes. A text that does not fit
// whole is not cut (a cut number reads as another number): buf receives the empty text instead.
char* DeliverNumber(char* buf, int room, const char* text, size_t len, char** end) {
  if (room <= 0) {
    if (end) *end = buf;
    return buf;
  }
  if (len >= static_cast<size_t>(room)) len = 0;
  std::memcpy(buf, text, len);
  buf[len] = 0;
  if (end) *end = buf + len;
  return buf;
}

constexpr double kRoundAddend[9] = {0.499999,    0.0499999,   0.00499999,  4.99999e-04, 4.99999e-05,
                                    4.99999e-06, 4.99999e-07, 4.99999e-08, 4.99999e-09};
constexpr uint32_t kPow10u[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr double kPow10d[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Fixed-decimal text of a magnitude of 2^31 or more (or any magnitude): the exact decimal expansion is
// rounded by the same rule as the fast path (a rest of 0.500001 units of the last decimal or more
// rounds up, so exact halves go down), and trailing zeros are dropped. Returns the text length.
size_t WideDoubleText(char* out, size_t cap, double magnitude, int d, bool negative) {
  char digits[400];
  // 30 decimals show every binary fraction of a double of this size exactly.
  auto res = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 30);
  if (res.ec != std::errc()) return 0;
  char* point = static_cast<char*>(std::memchr(digits, '.', static_cast<size_t>(res.ptr - digits)));
  if (!point) return 0;
  const size_t intLen = static_cast<size_t>(point - digits);
  // Kept digits: the integer part followed by d decimals, contiguous after moving the point away.
  char kept[400];
  std::memcpy(kept + 1, digits, intLen);
  std::memcpy(kept + 1 + intLen, point + 1, static_cast<size_t>(d));
  size_t keptLen = intLen + static_cast<size_t>(d);
  uint32_t rest = 0;
  for (int i = 0; i < 6; ++i) rest = rest * 10 + static_cast<uint32_t>(point[1 + d + i] - '0');
  char* first = kept + 1;
  if (rest >= 500001) {
    size_t i = keptLen;
    while (i > 0 && first[i - 1] == '9') first[--i] = '0';
    if (i == 0) {
      *--first = '1';
      ++keptLen;
    } else {
      ++first[i - 1];
    }
  }
  size_t fracLen = static_cast<size_t>(d);
  const size_t whole = keptLen - fracLen;
  while (fracLen > 0 && first[whole + fracLen - 1] == '0') --fracLen;
  const size_t len = (negative ? 1 : 0) + whole + (fracLen ? 1 + fracLen : 0);
  if (len > cap) return 0;
  char* p = out;
  if (negative) *p++ = '-';
  std::memcpy(p, first, whole);
  p += whole;
  if (fracLen) {
    *p++ = '.';
    std::memcpy(p, first + whole, fracLen);
    p += fracLen;
  }
  return static_cast<size_t>(p - out);
}

// Whole-text parse of a number by the C library in the "C" locale.
double SlowDouble(const char* text, const char** end) {
  char* e = nullptr;
  const locale_t loc = CLocale();
  const double v = loc ? strtod_l(text, &e, loc) : std::strtod(text, &e);
  if (end) *end = e;
  return v;
}

// Cleans a field in place as the field reader does and moves it to the start of buf.
void CleanField(char* buf, char sep) {
  const bool keepTabs = sep == '\t';
  char* start = buf;
  if (!keepTabs)
    while (*start == '\t') ++start;
  size_t len = std::strlen(start);
  while (len > 0 && (start[len - 1] == ' ' || (!keepTabs && start[len - 1] == '\t'))) --len;
  if (len >= 2 && start[0] == '"' && start[len - 1] == '"') {
    ++start;
    len -= 2;
  }
  std::memmove(buf, start, len);
  buf[len] = 0;
}

// Reads the integers of a "%d.%d.%d_%d:%d:%d" text as sscanf would: each number after optional
// white space and a sign, each literal matched exactly. Returns how many numbers were read.
int ScanDateNumbers(const char* text, int values[6]) {
  static const char kSeparators[5] = {'.', '.', '_', ':', ':'};
  if (!text) return 0;
  const char* p = text;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      if (*p != kSeparators[i - 1]) return i;
      ++p;
    }
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool neg = false;
    if (*p == '-' || *p == '+') neg = *p++ == '-';
    if (!IsDigit(*p)) return i;
    int64_t v = 0;
    for (; IsDigit(*p); ++p)
      if (v <= INT_MAX) v = v * 10 + (*p - '0');
    if (neg) v = -v;
    values[i] = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
  }
  return 6;
}

std::atomic<void*> gResModule{nullptr};

}  // namespace

// =============================================================================================
// Temporary strings and formatting buffers

char* pStrTempAlloc(size_t n) {
  TempArea& a = Temp();
  plat::CriticalGuard guard(a.lock);
  if (!a.block) {
    a.block = NewBlock(kTempInitialSize);
    a.size = kTempInitialSize;
    a.offset = 0;
  }
  if (n > a.size) {
    if (n > SIZE_MAX - kTempGrowthSlack) throw std::bad_alloc();
    char* grown = NewBlock(n + kTempGrowthSlack);
    try {
      a.retired.push_back(a.block);
    } catch (...) {
      std::free(grown);
      throw;
    }
    a.block = grown;
    a.size = n + kTempGrowthSlack;
    a.offset = 0;
  }
  const size_t start = (a.offset + n < a.size) ? a.offset : 0;
  a.offset = start + n;
  return a.block + start;
}

char* sStrTempCopy(const char* text) {
  if (!text) text = kEmpty;
  const size_t n = std::strlen(text) + 1;
  char* p = pStrTempAlloc(n);
  std::memcpy(p, text, n);
  return p;
}

void vStrTempRelease() {
  TempArea& a = Temp();
  plat::CriticalGuard guard(a.lock);
  for (char* b : a.retired) std::free(b);
  a.retired.clear();
  a.retired.shrink_to_fit();
  std::free(a.block);
  a.block = nullptr;
  a.size = 0;
  a.offset = 0;
}

long lStrTempAreaSize() {
  TempArea& a = Temp();
  plat::CriticalGuard guard(a.lock);
  return static_cast<long>(a.size);
}

char* sStrFormatTemp(const char* format, ...) {
  thread_local char buffer[2048];
  va_list args;
  va_start(args, format);
  FormatC(buffer, static_cast<int>(sizeof buffer), format, args);
  va_end(args);
  return buffer;
}

// =============================================================================================
// Bounded copies

char* sStrCopy(char* dst, const char* src, int size) {
  if (size <= 0) return dst;
  if (!src) src = kEmpty;
  const size_t n = strnlen(src, static_cast<size_t>(size - 1));
  std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

char* sStrAppend(char* dst, const char* src, int size) {
  if (size <= 0) return dst;
  const size_t cap = static_cast<size_t>(size);
  const size_t len = strnlen(dst, cap);
  if (len >= cap) {
    dst[cap - 1] = 0;
    return dst;
  }
  if (!src) return dst;
  const size_t n = strnlen(src, cap - 1 - len);
  std::memmove(dst + len, src, n);
  dst[len + n] = 0;
  return dst;
}

char* sStrFormatTo(char* dst, int size, const char* format, ...) {
  if (size <= 0) return dst;
  va_list args;
  va_start(args, format);
  FormatC(dst, size, format, args);
  va_end(args);
  dst[size - 1] = 0;
  return dst;
}

char* sStrCopyPadded(char* dst, const char* src, int width) {
  if (width <= 0) return dst;
  if (!src) src = kEmpty;
  const size_t n = strnlen(src, static_cast<size_t>(width));
  std::memcpy(dst, src, n);
  std::memset(dst + n, ' ', static_cast<size_t>(width) - n);
  return dst;
}

char* sStrCopyTrimmed(char* dst, const char* src, int n) {
  if (n < 0) n = 0;
  if (!src) src = kEmpty;
  std::strncpy(dst, src, static_cast<size_t>(n));
  dst[n] = 0;
  return sStrTrimRightN(dst, n);
}

char* sStrTrimRight(char* text) {
  if (!text) return text;
  size_t len = std::strlen(text);
  while (len > 0 && text[len - 1] == ' ') --len;
  text[len] = 0;
  return text;
}

char* sStrTrimRightN(char* text, int n) {
  if (!text || n < 1) return text;
  for (int i = n - 1; i >= 0 && (text[i] == ' ' || text[i] == 0); --i) text[i] = 0;
  return text;
}

char* sStrTrim(char* text) {
  if (!text) return text;
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  size_t len = std::strlen(start);
  while (len > 0 && (start[len - 1] == ' ' || start[len - 1] == '\t')) --len;
  std::memmove(text, start, len);
  text[len] = 0;
  return text;
}

// =============================================================================================
// Heap strings

char* sStrSetAlloc(char** p, const char* text) {
  if (!text || !*text) {
    std::free(*p);
    *p = nullptr;
    return nullptr;
  }
  const size_t len = std::strlen(text);
  if (!*p || std::strlen(*p) < len) {
    // text cannot lie inside a shorter block, so growing never invalidates it.
    char* grown = static_cast<char*>(std::realloc(*p, len + 1));
    if (!grown) throw std::bad_alloc();
    *p = grown;
  }
  std::memmove(*p, text, len + 1);
  return *p;
}

char* sStrAppendAlloc(char** p, const char* text) {
  if (!text) return *p;
  const size_t oldLen = *p ? std::strlen(*p) : 0;
  const size_t addLen = std::strlen(text);
  // The appended text may be (part of) the block itself: keep its place across the reallocation.
  const bool inside = *p && text >= *p && text <= *p + oldLen;
  const size_t at = inside ? static_cast<size_t>(text - *p) : 0;
  char* grown = static_cast<char*>(std::realloc(*p, oldLen + addLen + 1));
  if (!grown) throw std::bad_alloc();
  *p = grown;
  if (inside) text = grown + at;
  std::memmove(grown + oldLen, text, addLen);
  grown[oldLen + addLen] = 0;
  return grown;
}

void vStrFree(char** p) {
  if (!p) return;
  vStrFreeNoCheck(p);
}

void vStrFreeNoCheck(char** p) {
  std::free(*p);
  *p = nullptr;
}

const char* sStrOrEmpty(const char* text) { return text ? text : kEmpty; }

// =============================================================================================
// Numbers

int iStrToInt(const char* text, const char** end) {
  if (!text) {
    if (end) *end = text;
    return 0;
  }
  bool neg = false;
  const char* p = SkipBlanksAndSign(text, &neg);
  uint32_t v = 0;
  const int n = ReadDigits9(p, &v);
  if (n == 9 && IsDigit(p[9])) {
    // Ten digits or more: read the whole run and saturate to the 32-bit range.
    uint64_t w = v;
    const char* q = p + 9;
    for (; IsDigit(*q); ++q)
      if (w < 100000000000ULL) w = w * 10 + static_cast<uint64_t>(*q - '0');
    if (end) *end = q;
    if (neg) return w >= 2147483648ULL ? INT_MIN : -static_cast<int>(w);
    return w > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(w);
  }
  if (end) *end = p + n;
  return neg ? -static_cast<int>(v) : static_cast<int>(v);
}

double dStrToDouble(const char* text, const char** end) {
  if (!text) {
    if (end) *end = text;
    return 0.0;
  }
  bool neg = false;
  const char* p = SkipBlanksAndSign(text, &neg);
  uint32_t whole = 0;
  const int n = ReadDigits9(p, &whole);
  // An integer part of ten digits or more is read with the whole text, so that it is not first
  // saturated to the 32-bit range.
  if (n == 9 && IsDigit(p[9])) return SlowDouble(text, end);
  p += n;
  if (*p != '.') {
    if (end) *end = p;
    return static_cast<double>(neg ? -static_cast<int>(whole) : static_cast<int>(whole));
  }
  ++p;
  // Only the digits right after the point are the fraction: no blanks or sign are taken there, so
  // "1. 5" reads as 1 and not as 1.05.
  uint32_t frac = 0;
  const int k = ReadDigits9(p, &frac);
  if (k == 9 && IsDigit(p[9])) return SlowDouble(text, end);
  // whole * 10^k + frac exact below 2^53: one division by an exact power of ten rounds correctly.
  const uint64_t scaled = static_cast<uint64_t>(whole) * kPow10u[k] + frac;
  if (scaled > (1ULL << 53)) return SlowDouble(text, end);
  const double v = static_cast<double>(scaled) / kPow10d[k];
  if (end) *end = p + k;
  return neg ? -v : v;
}

double dStrCommaToDouble(const char* text) {
  char copy[128];
  sStrCopy(copy, text, static_cast<int>(sizeof copy));
  for (char* c = copy; *c; ++c)
    if (*c == ',') *c = '.';
  return SlowDouble(copy, nullptr);
}

bool boStrIsNumber(const char* text) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ') ++p;
  if (!*p) return p == text;
  bool sign = false, point = false, digit = false;
  for (; *p; ++p) {
    const char c = *p;
    if (c == '+' || c == '-') {
      if (sign || digit || point) return false;
      sign = true;
    } else if (c == '.') {
      if (point) return false;
      point = true;
    } else if (IsDigit(c)) {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

char* sStrIntToText(char* buf, int room, int value, char** end) {
  char tmp[12];
  char* stop = tmp + sizeof tmp;
  const uint32_t mag = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* first = DigitsBackward(stop, mag);
  if (value < 0) *--first = '-';
  if (room >= 12) {
    const size_t len = static_cast<size_t>(stop - first);
    std::memcpy(buf, first, len);
    buf[len] = 0;
    if (end) *end = buf + len;
    return buf;
  }
  return DeliverNumber(buf, room, first, static_cast<size_t>(stop - first), end);
}

char* sStrDoubleToText(char* buf, int room, double value, int decimals, char** end) {
  const int d = decimals < 0 ? 0 : decimals > 8 ? 8 : decimals;
  char tmp[24];
  char* p = tmp;
  if (std::isnan(value)) return DeliverNumber(buf, room, "nan", 3, end);
  if (std::isinf(value))
    return value < 0 ? DeliverNumber(buf, room, "-inf", 4, end) : DeliverNumber(buf, room, "inf", 3, end);
  const bool neg = value < 0;
  const double mag = neg ? -value : value;
  const double v = mag + kRoundAddend[d];
  if (!(v < 2147483648.0)) {
    char wide[400];
    const size_t len = WideDoubleText(wide, sizeof wide, mag, d, neg);
    return DeliverNumber(buf, room, wide, len, end);
  }
  if (neg) *p++ = '-';
  const uint32_t i = static_cast<uint32_t>(v);
  uint32_t f = static_cast<uint32_t>((v - i) * kPow10u[d]);
  char digits[10];
  char* first = DigitsBackward(digits + sizeof digits, i);
  const size_t intLen = static_cast<size_t>(digits + sizeof digits - first);
  std::memcpy(p, first, intLen);
  p += intLen;
  if (f) {
    int fd = d;
    while (f % 10 == 0) {  // drop trailing zeros
      f /= 10;
      --fd;
    }
    *p++ = '.';
    char* stop = p + fd;
    for (char* q = stop; q > p;) {
      *--q = static_cast<char>('0' + f % 10);
      f /= 10;
    }
    p = stop;
  }
  const size_t len = static_cast<size_t>(p - tmp);
  if (room >= 21) {
    std::memcpy(buf, tmp, len);
    buf[len] = 0;
    if (end) *end = buf + len;
    return buf;
  }
  return DeliverNumber(buf, room, tmp, len, end);
}

char* sStrFormatWithSep(double value, int width, int decimals, char sep, char* buf, int size) {
  if (size <= 0) return buf;
  const int n =
      width == 0 ? FormatC(buf, size, "%.*f", decimals, value) : FormatC(buf, size, "%*.*f", width, decimals, value);
  if (n < 0 || n >= size) {
    // A cut number would read as another number.
    buf[0] = 0;
    return buf;
  }
  if (width == 0 && decimals > 0) sStrStripZeros(buf);
  if (sep != '.')
    if (char* point = std::strchr(buf, '.')) *point = sep;
  return buf;
}

char* sStrFormatLocale(double value, int width, int decimals, char* buf, int size) {
  return sStrFormatWithSep(value, width, decimals, plat::DecimalSeparator(), buf, size);
}

char* sStrStripZeros(char* text) {
  if (!text || !std::strchr(text, '.')) return text;
  size_t len = std::strlen(text);
  while (len > 1 && text[len - 1] == '0') text[--len] = 0;
  if (len > 1 && text[len - 1] == '.') text[--len] = 0;
  return text;
}

// =============================================================================================
// Compares

int iStrCompareNoCase(const char* a, const char* b) {
  const int r = plat::CompareNoCase(sStrOrEmpty(a), sStrOrEmpty(b));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int iStrCompareNoCaseN(const char* a, const char* b, int n) {
  if (n < 0) return iStrCompareNoCase(a, b);
  const int r = plat::CompareNoCaseN(sStrOrEmpty(a), sStrOrEmpty(b), static_cast<size_t>(n));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

const char* sStrFindNoCase(const char* text, const char* part) {
  if (!text || !part) return nullptr;
  const size_t textLen = std::strlen(text);
  const size_t partLen = std::strlen(part);
  if (partLen > textLen) return nullptr;
  for (size_t i = 0; i + partLen <= textLen; ++i)
    if (plat::CompareNoCaseN(text + i, part, partLen) == 0) return text + i;
  return nullptr;
}

// =============================================================================================
// Fields of a separated text

char* sStrNextPlainField(char* buf, int size, const char** cursor, char sep) {
  if (size > 0) buf[0] = 0;
  if (!cursor || !*cursor) return buf;
  const char* p = *cursor;
  const char* stop = p;
  while (*stop && *stop != sep) ++stop;
  const size_t len = static_cast<size_t>(stop - p);
  if (size > 0) {
    const size_t n = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
    std::memmove(buf, p, n);
    buf[n] = 0;
  }
  if (*stop == sep && *stop)
    *cursor = stop + 1;
  else
    *cursor = len == 0 ? nullptr : stop;
  return buf;
}

char* sStrNextField(char* buf, int size, const char** cursor, char sep) {
  if (size > 0) buf[0] = 0;
  if (!cursor || !*cursor) return buf;
  const char* p = *cursor;
  while (*p == ' ') ++p;
  if (*p == '"') {
    const char* q = ++p;
    while (*q && *q != '"') ++q;
    const size_t len = static_cast<size_t>(q - p);
    if (size > 0) {
      const size_t n = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
      std::memmove(buf, p, n);
      buf[n] = 0;
    }
    if (*q == '"') ++q;
    while (*q && *q != sep) ++q;
    if (*q) ++q;
    *cursor = q;
  } else {
    *cursor = p;
    sStrNextPlainField(buf, size, cursor, sep);
  }
  if (size > 0) CleanField(buf, sep);
  return buf;
}

bool boStrGetField(const char* text, char sep, int n, char* buf, int size) {
  if (n < 0) return true;
  const char* cursor = text;
  for (int i = 0; i <= n; ++i) sStrNextField(buf, size, &cursor, sep);
  if (cursor) return true;
  if (size > 0) buf[0] = 0;
  return false;
}

char* sStrGetFieldTemp(const char* text, char sep, int n) {
  char field[2000];
  field[0] = 0;
  boStrGetField(text, sep, n, field, static_cast<int>(sizeof field));
  return sStrTempCopy(field);
}

bool boStrFindField(const char* text, char sep, const char* item, int* index) {
  char field[2000];
  const char* cursor = text;
  for (int i = 0; cursor; ++i) {
    sStrNextField(field, static_cast<int>(sizeof field), &cursor, sep);
    if (!cursor) break;
    if (item && std::strcmp(field, item) == 0) {
      if (index) *index = i;
      return true;
    }
  }
  if (index) *index = 0;
  return false;
}

// =============================================================================================
// Dates and resource strings

void vStrGetLocalDate(int* year, int* month, int* day) {
  plat::LocalTime now{};
  if (!plat::LocalNow(now)) now = {1980, 1, 1, 0, 0, 0, 0};
  if (year) *year = now.year;
  if (month) *month = now.month;
  if (day) *day = now.day;
}

void vStrGetLocalTime(int* hour, int* minute, int* second) {
  plat::LocalTime now{};
  if (!plat::LocalNow(now)) now = {1980, 1, 1, 0, 0, 0, 0};
  if (hour) *hour = now.hour;
  if (minute) *minute = now.minute;
  if (second) *second = now.second;
}

char* sStrDateToday() {
  int y, m, d;
  vStrGetLocalDate(&y, &m, &d);
  char text[64];
  FormatC(text, static_cast<int>(sizeof text), "%04d.%02d.%02d", y, m, d);
  return sStrTempCopy(text);
}

char* sStrDateTimeNow() {
  plat::LocalTime now{};
  if (!plat::LocalNow(now)) now = {1980, 1, 1, 0, 0, 0, 0};
  return sStrFormatDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

char* sStrFormatDateTime(int year, int month, int day, int hour, int minute, int second) {
  char text[96];
  FormatC(text, static_cast<int>(sizeof text), "%04d.%02d.%02d_%02d:%02d:%02d", year, month, day, hour, minute, second);
  return sStrTempCopy(text);
}

bool boStrScanDateTime(const char* text, int* year, int* month, int* day, int* hour, int* minute, int* second,
                       int* dateOnly) {
  int v[6] = {0, 0, 0, 0, 0, 0};
  const int n = ScanDateNumbers(text, v);
  if (n < 3) return false;
  int flag = 0;
  if (n == 5) {
    v[5] = 0;
  } else if (n < 5) {
    v[3] = v[4] = v[5] = 0;
    flag = 1;
  }
  int* out[7] = {year, month, day, hour, minute, second, dateOnly};
  const int val[7] = {v[0], v[1], v[2], v[3], v[4], v[5], flag};
  for (int i = 0; i < 7; ++i)
    if (out[i]) *out[i] = val[i];
  return true;
}

int32_t lStrDateTimeToTime(const char* text) {
  int v[6] = {0, 0, 0, 0, 0, 0};
  const int n = ScanDateNumbers(text, v);
  if (n < 3) return -1;
  // Years and months that the tm fields cannot take lie far outside the 32-bit range.
  if (v[0] < INT_MIN + 1900 || v[1] == INT_MIN) return -1;
  std::tm tm{};
  tm.tm_year = v[0] - 1900;
  tm.tm_mon = v[1] - 1;
  tm.tm_mday = v[2];
  if (n == 6) {
    tm.tm_hour = v[3];
    tm.tm_min = v[4];
    tm.tm_sec = v[5];
  }
  tm.tm_isdst = 0;
  const int64_t t = static_cast<int64_t>(std::mktime(&tm));
  // A time the 32-bit result cannot hold (after 2038-01-19 03:14:07 UTC) is reported as -1.
  if (t < INT32_MIN || t > INT32_MAX) return -1;
  return static_cast<int32_t>(t);
}

void vStrSetResModule(void* module) { gResModule.store(module); }

char* sStrLoadRes(int id) {
  const char* found = id >= 0 ? plat::FindResourceString(static_cast<unsigned>(id)) : nullptr;
  char text[256];
  if (found)
    sStrCopy(text, found, static_cast<int>(sizeof text));
  else
    FormatC(text, static_cast<int>(sizeof text), "?:%d", id);
  return sStrTempCopy(text);
}

char* sStrLoadResOem(int id) {
  char* text = sStrLoadRes(id);
  plat::AnsiToOemInPlace(text);
  return text;
}
