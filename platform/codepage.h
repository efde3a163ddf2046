// Code pages of the narrow text.
//
// Narrow text is Windows-1252 ("ANSI"); the OEM code page is CP850; wide text is UTF-16 in
// std::u16string. Every one of the 256 ANSI bytes survives a round trip through UTF-16 (the five
// bytes Windows-1252 leaves unassigned map to the C1 controls of the same value). Characters with no
// narrow form become '?'. Invalid UTF-8 or UTF-16 never fails: each bad unit becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace plat {

char16_t AnsiToWideChar(unsigned char c);
// The Windows-1252 byte of a UTF-16 unit; false (and '?') when it has none.
bool WideCharToAnsi(char16_t w, unsigned char& out);

std::u16string AnsiToUtf16(std::string_view text);
// Unmappable characters become '?'; *lossy (when given) tells whether any did.
std::string Utf16ToAnsi(std::u16string_view text, bool* lossy = nullptr);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text, bool* lossy = nullptr);

// CP850 <-> Windows-1252, byte by byte; a character the target lacks becomes '?'.
char16_t OemToWideChar(unsigned char c);
unsigned char OemToAnsiChar(unsigned char c);
unsigned char AnsiToOemChar(unsigned char c);
void OemToAnsiInPlace(char* text);
void AnsiToOemInPlace(char* text);

}  // namespace plat
