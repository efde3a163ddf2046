/*
 * Converts text between Windows-1252, CP850, UTF-16 and UTF-8, with Unicode as the common middle:
 * even the byte tables between the two narrow code pages are derived through it. Single-character
 * maps feed the string conversions, and Utf8ToAnsi chains two of those. Input that cannot be
 * converted is replaced, by '?' in narrow text and U+FFFD in Unicode, and never stops a
 * conversion. The only state is the table pair, built at the first OEM conversion and constant
 * afterwards.
 */
#include "platform/codepage.h"

#include <array>

namespace plat {
namespace {

// Windows-1252 0x80..0x9F; the unassigned bytes keep their C1 value so that all bytes round-trip.
constexpr char16_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// CP850 0x80..0xFF.
constexpr char16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Byte-to-byte tables between the two code pages, built once.
struct OemTables {
  std::array<unsigned char, 256> oemToAnsi{};
  std::array<unsigned char, 256> ansiToOem{};
  OemTables() {
    // Windows-1252 characters that CP850 lacks are not reached by the reverse pass and keep this
    // '?', for example the euro sign at 0x80.
    ansiToOem.fill('?');
    for (int b = 0; b < 256; ++b) {
      unsigned char a = '?';
      // The same character may sit at different bytes: CP850 0x9F is U+0192, which is 0x83 in
      // Windows-1252. On failure the call itself writes '?', so its result need not be tested
      // here.
      WideCharToAnsi(OemToWideChar(static_cast<unsigned char>(b)), a);
      oemToAnsi[b] = a;
    }
    // Reverse pass from the top so that the lowest OEM byte wins for a shared character.
    for (int b = 255; b >= 0; --b) {
      unsigned char a;
      if (WideCharToAnsi(OemToWideChar(static_cast<unsigned char>(b)), a)) ansiToOem[a] = static_cast<unsigned char>(b);
    }
  }
};

const OemTables& Oem() {
  // A function-local static is initialised once even when several threads arrive together.
  static const OemTables tables;
  return tables;
}

// The caller must not pass a surrogate, as it would be encoded like any other value. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char16_t AnsiToWideChar(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kAnsiHigh[c - 0x80];
  return c;
}

bool WideCharToAnsi(char16_t w, unsigned char& out) {
  // U+0080 to U+009F are left to the table search: U+0081 is found there and keeps its value,
  // while U+0080 is not and becomes '?'.
  if (w < 0x80 || (w >= 0xA0 && w < 0x100)) {
    out = static_cast<unsigned char>(w);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kAnsiHigh[i] == w) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  out = '?';
  return false;
}

std::u16string AnsiToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(AnsiToWideChar(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t w = text[i];
    unsigned char c;
    if (!WideCharToAnsi(w, c)) {
      lost = true;
      // A surrogate pair is one character and becomes one '?'.
      if (w >= 0xD800 && w < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) ++i;
    }
    out.push_back(static_cast<char>(c));
  }
  if (lossy) *lossy = lost;
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    int extra;
    // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF. These and
    // stray continuation bytes each give one U+FFFD.
    if (c < 0x80) { cp = c; extra = 0; }
    else if (c >= 0xC2 && c < 0xE0) { cp = c & 0x1F; extra = 1; }
    else if (c >= 0xE0 && c < 0xF0) { cp = c & 0x0F; extra = 2; }
    else if (c >= 0xF0 && c < 0xF5) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      // The break leaves j on the byte that did not fit, so it is read again as a start: E2 82 41
      // gives U+FFFD and then 'A'.
      if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid.
    if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp < 0xE000)))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // A complete but invalid sequence is skipped whole, so ED A0 80 gives a single U+FFFD. At
      // least one byte is consumed, which keeps the loop moving.
      i = (j > i + 1) ? j : i + 1;
      continue;
    }
    if (cp >= 0x10000) {
      // The 20 bits left after the subtraction are split in halves: U+1F600 leaves 0xF600 and
      // becomes D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i = j;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00) {
      // A high surrogate without its partner becomes U+FFFD and does not consume the next unit,
      // which is then judged by itself.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        cp = 0xFFFD;
      }
    } else if (cp >= 0xDC00 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string AnsiToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) AppendUtf8(out, AnsiToWideChar(static_cast<unsigned char>(c)));
  return out;
}

// Malformed UTF-8 also counts as lossy, because its U+FFFD has no Windows-1252 byte.
std::string Utf8ToAnsi(std::string_view text, bool* lossy) { return Utf16ToAnsi(Utf8ToUtf16(text), lossy); }

char16_t OemToWideChar(unsigned char c) { return c < 0x80 ? c : kOemHigh[c - 0x80]; }
unsigned char OemToAnsiChar(unsigned char c) { return Oem().oemToAnsi[c]; }
unsigned char AnsiToOemChar(unsigned char c) { return Oem().ansiToOem[c]; }

void OemToAnsiInPlace(char* text) {
  if (!text) return;
  // Each byte maps to exactly one byte and none but zero maps to zero, so the text keeps its
  // length and terminator.
  for (; *text; ++text) *text = static_cast<char>(OemToAnsiChar(static_cast<unsigned char>(*text)));
}

void AnsiToOemInPlace(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = static_cast<char>(AnsiToOemChar(static_cast<unsigned char>(*text)));
}

}  // namespace plat
