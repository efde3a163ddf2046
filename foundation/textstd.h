// Text operations on standard strings and string views.
//
// Narrow text is Windows-1252. Compares that ignore case fold Windows-1252 letters (platform/textcase.h)
// and order by the folded bytes; exact compares order by the unsigned bytes. Every compare returns -1 (a
// first), 0 (equal) or 1 (b first). Code-page conversions go through platform/codepage.h: all 256
// narrow bytes survive a round trip through UTF-16, and a wide character without a narrow form becomes
// '?'. Number parsing never depends on the C locale. The bounded helpers (FormatLocale, TrimRight,
// StripTrailingZeros, GetFieldText) run the buffer functions of foundation/str.h and cut their text as
// those buffers do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Compare flag: ignore case.
inline constexpr int kCompareIgnoreCase = 1;

// Compares.
int CompareText(std::string_view a, std::string_view b, int flags);
int CompareTextExact(std::string_view a, std::string_view b);
int CompareTextNoCase(std::string_view a, std::string_view b);
bool EqualsText(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EqualsNoCaseCStr(std::string_view a, const char* b);  // a null b counts as ""

// True when part occurs in text; always false for an empty text.
bool ContainsText(std::string_view text, std::string_view part, int flags);
bool Contains(std::string_view text, std::string_view part);
bool ContainsNoCase(std::string_view text, std::string_view part);
bool ContainsChar(std::string_view text, char c);
bool ContainsCharNoCase(std::string_view text, char c);

bool StartsWith(std::string_view text, std::string_view prefix);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Case maps; the result has the length of the input.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string CapitalizeFirst(std::string_view text);
std::string LowercaseFirst(std::string_view text);

// Code pages.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);
std::string WideStringToAnsi(const std::u16string& text);
std::string WideToUtf8(std::u16string_view text);
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);

// Integers: the whole text must be an integer, optionally followed by ',' or '.' and digits, which are
// read and dropped (12.5 gives 12, .5 gives 0). No blanks, no '+'; a '-' only for ParseInt. None for an
// empty text, a lone ',' or '.', anything else that does not fit this form, and an integer part that
// does not fit the result type.
std::optional<int> ParseInt(std::string_view text);
std::optional<unsigned> ParseUInt(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);
bool FitsInt32(std::uint64_t n);

// A decimal number that takes the whole text; a ',' serves as the decimal point when the text holds
// no '.' there (2,5 gives 2.5; 2,5,1 gives none). None for an empty text, a lone ',' or '.', a value out
// of the double range, and infinities or NaN.
std::optional<double> ParseDouble(std::string_view text);

std::string FormatLocale(double value, int width, int decimals);
std::string StripTrailingZeros(std::string_view text);
std::string TrimRight(std::string_view text);

// Field n (from 0) of a separated text, double quotes honoured; none when there are fewer fields.
std::optional<std::string> GetFieldText(std::string_view text, char sep, int n);
// Index of the field equal to item; none when absent.
std::optional<int> FindFieldIndex(std::string_view text, char sep, std::string_view item);

// Splitting: the fields delimited by any character of separators are appended to out. Consecutive
// separators give empty fields, a trailing separator an empty last field, a text without separators
// one field (an empty text gives one empty field).
void SplitString(std::string_view text, std::string_view separators, std::vector<std::string>& out);
std::vector<std::string> SplitText(std::string_view text, std::string_view separators);
// The components of a path, split at '\\' and at '/'.
std::vector<std::string> SplitPath(std::string_view path);

std::string JoinStrings(const std::vector<std::string>& strings, std::string_view separator);
std::string JoinText(const std::vector<std::string>& strings, char separator);

// Moves the non-empty strings to the front in their order and returns the new end.
std::vector<std::string>::iterator RemoveEmptyStrings(std::vector<std::string>& strings);
void ReplaceChar(std::string& text, char oldChar, char newChar);

// A 64-bit hash that ignores case: texts that differ only in case hash alike; "" hashes to 0.
std::uint64_t HashNoCase(std::string_view text);
// Levenshtein distance, bytes compared exactly.
std::size_t EditDistance(std::string_view a, std::string_view b);
