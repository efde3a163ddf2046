/*
 * Text is taken as views and handed back as new strings or optionals; the work is done by standard
 * algorithms, the platform layer for case and code pages, and the older char-buffer functions. The
 * compare family funnels into CompareText or the platform's equality test, and the substring
 * searches run CompareText at successive positions. The integer parsers share one syntax check
 * followed by a conversion, while decimals get a second attempt with commas turned into points.
 * Calls into the buffer functions first make a terminated copy, because a view need not end in a
 * terminator. No state is kept between calls.
 */
#include "foundation/textstd.h"

#include <algorithm>
#include <boost/container_hash/hash.hpp>
#include <charconv>
#include <cmath>

#include "foundation/str.h"
#include "platform/codepage.h"
#include "platform/textcase.h"

namespace {

// string_view::compare promises only the sign of its result, so the value is reduced to exactly
// -1, 0 or 1 before callers see it.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int CompareBytes(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The integer form shared by the three integer parsers. On success the digits of the integer part
// (with the sign) are returned; the tail after ',' or '.' has been checked to be digits only.
std::optional<std::string_view> IntegerPart(std::string_view text, bool allowMinus) {
  // A lone separator has to be refused here, since ParseIntegral reads an empty integer part as 0.
  if (text.empty() || text == "," || text == ".") return std::nullopt;
  size_t i = 0;
  if (allowMinus && text[0] == '-') i = 1;
  const size_t digitsFrom = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string_view head = text.substr(0, i);
  if (i == text.size()) {
    if (i == digitsFrom) return std::nullopt;  // a lone '-'
    return head;
  }
  if (text[i] != ',' && text[i] != '.') return std::nullopt;
  // The tail may be empty, so "12." passes, while "12.5x" fails. A comma is never a thousands
  // separator: "1,234" passes with "1" as its integer part.
  for (size_t j = i + 1; j < text.size(); ++j)
    if (!IsDigit(text[j])) return std::nullopt;
  return head;
}

// The fraction is dropped rather than rounded, so "-12.9" gives -12.
template <class T>
std::optional<T> ParseIntegral(std::string_view text, bool allowMinus) {
  auto head = IntegerPart(text, allowMinus);
  if (!head) return std::nullopt;
  std::string_view digits = *head;
  const bool negative = !digits.empty() && digits[0] == '-';
  // from_chars reports an error when it finds no digits, so this case must be answered before the
  // call.
  if (digits.size() == (negative ? 1u : 0u)) return T{0};  // ".5" and "-.5" have the integer part 0
  T value{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;  // overflow
  return value;
}

// *stop is set even on failure, because ParseDouble uses it to see which character ended the
// number. It points into the storage behind text and is valid only as long as that is.
std::optional<double> ParseWholeDouble(std::string_view text, const char** stop) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  *stop = end;
  if (ec != std::errc()) return std::nullopt;
  if (end != text.data() + text.size()) return std::nullopt;
  // from_chars accepts the spellings "inf" and "nan" without an error, so they are turned away
  // here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Runs a buffer function of the bounded-string layer over a copy of the text.
template <int Size, class F>
std::string ThroughBuffer(std::string_view text, F&& f) {
  // The result is limited by Size, and an embedded zero byte ends the text early because the copy
  // is passed on as a C string. f must leave buf terminated.
  char buf[Size];
  const std::string copy(text);
  sStrCopy(buf, copy.c_str(), Size);
  f(buf);
  return std::string(buf);
}

}  // namespace

int CompareText(std::string_view a, std::string_view b, int flags) {
  if (flags & kCompareIgnoreCase) return Sign(plat::CompareNoCase(a, b));
  return CompareBytes(a, b);
}

int CompareTextExact(std::string_view a, std::string_view b) { return CompareText(a, b, 0); }
int CompareTextNoCase(std::string_view a, std::string_view b) { return CompareText(a, b, kCompareIgnoreCase); }
bool EqualsText(std::string_view a, std::string_view b) { return a == b; }
bool EqualsNoCase(std::string_view a, std::string_view b) { return plat::EqualNoCase(a, b); }
// Building a string_view from a null pointer is undefined, hence the substitution before the call.
bool EqualsNoCaseCStr(std::string_view a, const char* b) { return plat::EqualNoCase(a, b ? b : ""); }

bool ContainsText(std::string_view text, std::string_view part, int flags) {
  if (text.empty()) return false;
  if (part.size() > text.size()) return false;
  // Adding part.size() on the left avoids an unsigned subtraction. An empty part matches at
  // position 0 of a non-empty text.
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (CompareText(text.substr(i, part.size()), part, flags) == 0) return true;
  return false;
}

bool Contains(std::string_view text, std::string_view part) { return ContainsText(text, part, 0); }
bool ContainsNoCase(std::string_view text, std::string_view part) {
  return ContainsText(text, part, kCompareIgnoreCase);
}
bool ContainsChar(std::string_view text, char c) { return ContainsText(text, std::string_view(&c, 1), 0); }
bool ContainsCharNoCase(std::string_view text, char c) {
  return ContainsText(text, std::string_view(&c, 1), kCompareIgnoreCase);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && plat::EqualNoCase(text.substr(0, prefix.size()), prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: with a longer suffix the subtraction would wrap and substr
  // would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && plat::EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string ToLower(std::string_view text) { return plat::ToLowerCopy(text); }
std::string ToUpper(std::string_view text) { return plat::ToUpperCopy(text); }

std::string CapitalizeFirst(std::string_view text) {
  std::string out(text);
  // The cast keeps bytes above 127 from reaching the case map as negative numbers.
  if (!out.empty()) out[0] = static_cast<char>(plat::ToUpperAnsi(static_cast<unsigned char>(out[0])));
  return out;
}

std::string LowercaseFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = static_cast<char>(plat::ToLowerAnsi(static_cast<unsigned char>(out[0])));
  return out;
}

std::u16string AnsiToWide(std::string_view text) { return plat::AnsiToUtf16(text); }
std::string WideToAnsi(std::u16string_view text) { return plat::Utf16ToAnsi(text); }
std::string WideStringToAnsi(const std::u16string& text) { return plat::Utf16ToAnsi(text); }
std::string WideToUtf8(std::u16string_view text) { return plat::Utf16ToUtf8(text); }
std::string AnsiToUtf8(std::string_view text) { return plat::AnsiToUtf8(text); }
std::string Utf8ToAnsi(std::string_view text) { return plat::Utf8ToAnsi(text); }

std::optional<int> ParseInt(std::string_view text) { return ParseIntegral<int>(text, true); }
std::optional<unsigned> ParseUInt(std::string_view text) { return ParseIntegral<unsigned>(text, false); }
std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
  return ParseIntegral<std::uint64_t>(text, false);
}
// The limit is 2^31, so 2147483647 fits and 2147483648 does not.
bool FitsInt32(std::uint64_t n) { return n < 0x80000000ull; }

std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty() || text == "," || text == ".") return std::nullopt;
  const char* stop = nullptr;
  if (auto v = ParseWholeDouble(text, &stop)) return v;
  // The end test protects the read of *stop, as a number that is out of range may have used up the
  // whole text. For "2,5" the first attempt stops at the comma and the second reads "2.5"; "2,5,1"
  // becomes "2.5.1", which stops at the second point and gives none.
  if (stop == text.data() + text.size() || *stop != ',') return std::nullopt;
  std::string dotted(text);
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  return ParseWholeDouble(dotted, &stop);
}

std::string FormatLocale(double value, int width, int decimals) {
  char buf[50];
  buf[0] = '\0';
  sStrFormatLocale(value, width, decimals, buf, static_cast<int>(sizeof buf));
  return std::string(buf);
}

std::string StripTrailingZeros(std::string_view text) {
  return ThroughBuffer<2000>(text, [](char* buf) { sStrStripZeros(buf); });
}

std::string TrimRight(std::string_view text) {
  return ThroughBuffer<2000>(text, [](char* buf) { sStrTrimRight(buf); });
}

std::optional<std::string> GetFieldText(std::string_view text, char sep, int n) {
  char buf[2000];
  buf[0] = '\0';
  const std::string copy(text);
  if (!boStrGetField(copy.c_str(), sep, n, buf, static_cast<int>(sizeof buf))) return std::nullopt;
  return std::string(buf);
}

std::optional<int> FindFieldIndex(std::string_view text, char sep, std::string_view item) {
  const std::string copy(text), what(item);
  int index = 0;
  if (!boStrFindField(copy.c_str(), sep, what.c_str(), &index)) return std::nullopt;
  return index;
}

// "a;;b;" split at ";" appends "a", "", "b" and "". Strings already in out are kept.
void SplitString(std::string_view text, std::string_view separators, std::vector<std::string>& out) {
  size_t start = 0;
  for (;;) {
    const size_t at = text.find_first_of(separators, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return;
    }
    out.emplace_back(text.substr(start, at - start));
    // After a trailing separator start equals text.size(), which substr still accepts, and this
    // yields the empty last field.
    start = at + 1;
  }
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  SplitString(text, separators, out);
  return out;
}

std::vector<std::string> SplitPath(std::string_view path) { return SplitText(path, "\\/"); }

std::string JoinStrings(const std::vector<std::string>& strings, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < strings.size(); ++i) {
    // Empty strings keep their separators, so joining the fields of a text split at one character
    // restores it.
    if (i) out += separator;
    out += strings[i];
  }
  return out;
}

std::string JoinText(const std::vector<std::string>& strings, char separator) {
  return JoinStrings(strings, std::string_view(&separator, 1));
}

std::vector<std::string>::iterator RemoveEmptyStrings(std::vector<std::string>& strings) {
  // remove_if does not shrink the vector. The caller must erase from the returned iterator to the
  // end, where the strings have unspecified contents.
  return std::remove_if(strings.begin(), strings.end(), [](const std::string& s) { return s.empty(); });
}

void ReplaceChar(std::string& text, char oldChar, char newChar) {
  std::replace(text.begin(), text.end(), oldChar, newChar);
}

std::uint64_t HashNoCase(std::string_view text) {
  std::size_t seed = 0;
  // A 300-byte text is hashed as pieces of 128, 128 and 44 bytes. The piece size and order are
  // part of the result, so changing either changes the hashes.
  for (size_t pos = 0; pos < text.size(); pos += 128) {
    const std::string chunk = plat::ToUpperCopy(text.substr(pos, 128));
    boost::hash_combine(seed, boost::hash<std::string>()(chunk));
  }
  return static_cast<std::uint64_t>(seed);
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  if (a.empty()) return b.size();
  if (b.empty()) return a.size();
  // Two rows suffice: when row i is computed, prev[j] holds the distance between the first i - 1
  // bytes of a and the first j bytes of b. For "ab" and "b" the rows are {0,1}, {1,1} and {2,1},
  // so the distance is 1.
  std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitute = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, substitute});
    }
    // The finished row moves to prev, which is why the result is read from there; the old row in
    // cur is overwritten completely in the next round.
    std::swap(prev, cur);
  }
  return prev[b.size()];
}
