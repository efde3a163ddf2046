// Case folding of Windows-1252 text.
//
// Letters fold as the user's locale folds them: A-Z, the accented capitals 0xC0-0xDE (but not the
// multiplication sign 0xD7) and the pairs Š/š, Œ/œ, Ž/ž, Ÿ/ÿ. Case-insensitive compares order by the
// folded (lower-case) bytes, unsigned; no linguistic sort order is attempted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

unsigned char ToLowerAnsi(unsigned char c);
unsigned char ToUpperAnsi(unsigned char c);
bool IsAlphaAnsi(unsigned char c);

// <0, 0, >0 as the folded texts order; the N form compares at most n bytes of each.
int CompareNoCase(std::string_view a, std::string_view b);
int CompareNoCaseN(const char* a, const char* b, size_t n);
bool EqualNoCase(std::string_view a, std::string_view b);

void LowerInPlace(char* text);
void UpperInPlace(char* text);
std::string ToLowerCopy(std::string_view text);
std::string ToUpperCopy(std::string_view text);

}  // namespace plat
