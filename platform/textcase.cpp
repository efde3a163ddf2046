/*
 * Folds and compares single-byte text through three 256-entry tables built at compile time. Each
 * function is a table lookup per byte, so results do not depend on the C locale. The compares fold
 * to lower case; the in-place forms stop at the terminating zero, while the copying forms work on
 * the full length, embedded zeros included.
 */
#include "platform/textcase.h"

#include <array>
#include <cstring>

namespace plat {
namespace {

struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
  std::array<bool, 256> alpha{};
  constexpr CaseTables() {
    // Each byte first maps to itself, so bytes without a pair pass through unchanged.
    for (int i = 0; i < 256; ++i) {
      lower[i] = upper[i] = static_cast<unsigned char>(i);
    }
    auto pair = [this](int up, int low) {
      lower[up] = static_cast<unsigned char>(low);
      upper[low] = static_cast<unsigned char>(up);
      alpha[up] = alpha[low] = true;
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // Capital and small letter lie 32 apart: 0xC0 pairs with 0xE0. Skipping 0xD7 also leaves 0xF7
    // as no letter.
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
    // These two are letters only in alpha; both case tables leave them as they are.
    alpha[0xDF] = true;  // ß has no capital of its own
    alpha[0x83] = true;  // ƒ
  }
};

constexpr CaseTables kCase;

}  // namespace

unsigned char ToLowerAnsi(unsigned char c) { return kCase.lower[c]; }
unsigned char ToUpperAnsi(unsigned char c) { return kCase.upper[c]; }
bool IsAlphaAnsi(unsigned char c) { return kCase.alpha[c]; }

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    int ca = kCase.lower[static_cast<unsigned char>(a[i])];
    int cb = kCase.lower[static_cast<unsigned char>(b[i])];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal common parts the shorter text comes first, so "ab" is less than "ABC".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareNoCaseN(const char* a, const char* b, size_t n) {
  // strnlen stops at a zero or after n bytes, so a full field without a terminator can be
  // compared.
  return CompareNoCase(std::string_view(a, strnlen(a, n)), std::string_view(b, strnlen(b, n)));
}

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

void LowerInPlace(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = static_cast<char>(kCase.lower[static_cast<unsigned char>(*text)]);
}

void UpperInPlace(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = static_cast<char>(kCase.upper[static_cast<unsigned char>(*text)]);
}

std::string ToLowerCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]);
  return out;
}

std::string ToUpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace plat
