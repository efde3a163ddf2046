// The token form of names in the design-table sections.
#include "roadfile/sfdesignpart.h"

#include <cstring>

std::string SfFileNameToken(const char* name) {
  if (!name) return "\"\"";
  const char* b = name;
  const char* e = name + std::strlen(name);
  if (!std::strpbrk(name, " \"")) return b == e ? "\"\"" : std::string(b, e);
  while (b < e && (*b == ' ' || *b == '"')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '"')) --e;
  std::string text;
  for (const char* p = b; p < e; ++p)
    if (*p != '"') text.push_back(*p);
  if (text.empty()) return "\"\"";
  // Quotes are put back only if a blank is left inside: B"7" has shrunk to B7 by now and goes out
  // bare.
  if (text.find(' ') == std::string::npos) return text;
  return "\"" + text + "\"";
}

std::string SfFileNextText(const char** cursor) {
  if (!cursor || !*cursor) return {};
  const char* p = *cursor;
  while (*p == ' ') ++p;
  std::string text;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') text.push_back(*p++);
    // A text without a closing quote stops on the terminator, which must not be stepped over, or
    // the next call would read beyond the line.
    if (*p == '"') ++p;
  } else {
    while (static_cast<unsigned char>(*p) > ' ') text.push_back(*p++);
  }
  if (*p == ' ') ++p;
  *cursor = p;
  return text;
}
