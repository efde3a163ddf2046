#include "foundation/textitem.h"

#include <fmt/format.h>

#include <cstring>
#include <string>

#include "foundation/str.h"

namespace {

// Handed out where a value must be an empty text; one writable byte, so a caller that writes a
// terminator into it does no harm.
char gEmpty[1] = {'\0'};

char kTwoQuotes[] = "\"\"";

bool IsEscape(const char* p) { return p[0] == '\\' && (p[1] == '"' || p[1] == '\\'); }

// Resolves backslash escapes of a quote mark or a backslash in place.
void Unescape(char* text) {
  char* out = text;
  for (const char* p = text; *p; ++p) {
    if (IsEscape(p)) ++p;
    *out++ = *p;
  }
  *out = '\0';
}

// Length of a value as the item writer writes it.
long long WrittenLength(const char* value) {
  long long n = 0;
  for (const char* p = value; *p; ++p) {
    if (*p == '\r') continue;
    n += (*p == '\n' || *p == '"' || *p == '\\') ? 2 : 1;
  }
  return n;
}

// Bytes an item name takes at the cursor: the existing text, a blank after it, name and ':'.
long long NameLength(const char* at, const char* name) {
  const long long existing = static_cast<long long>(std::strlen(at));
  return existing + (existing ? 1 : 0) + static_cast<long long>(std::strlen(name)) + 1;
}

// Writes [blank] name ':' after the text at p (room already checked); returns the position after ':'.
char* WriteName(char* p, const char* name) {
  if (*p) {
    p += std::strlen(p);
    *p++ = ' ';
  }
  const size_t n = std::strlen(name);
  std::memcpy(p, name, n);
  p += n;
  *p++ = ':';
  return p;
}

}  // namespace

char* sStrNextItem(char** cursor, char** value) { return sStrNextItemSep(cursor, value, ':'); }

char* sStrNextItemSep(char** cursor, char** value, char sep) {
  if (value) *value = gEmpty;
  if (!cursor || !*cursor || !**cursor) return nullptr;
  char* p = *cursor;
  while (*p == ' ') ++p;
  if (!*p) {  // only blanks were left
    *cursor = nullptr;
    return nullptr;
  }
  char* item = p;
  bool inQuotes = false;
  bool sawParen = false;
  int depth = 0;
  bool ended = false;
  while (*p) {
    if (IsEscape(p)) {
      p += 2;
      continue;
    }
    if (*p == '"') {
      inQuotes = !inQuotes;
      ++p;
      continue;
    }
    if (inQuotes) {
      ++p;
      continue;
    }
    if (*p == '(') {
      depth = sawParen ? depth + 1 : 1;
      sawParen = true;
      ++p;
      continue;
    }
    if (*p == ')' && depth > 0) {
      ++p;
      if (--depth == 0) {
        if (*p) *p++ = '\0';
        *cursor = p;
        ended = true;
        break;
      }
      continue;
    }
    if (!sawParen && static_cast<unsigned char>(*p) <= 32) {
      *p++ = '\0';
      *cursor = p;
      ended = true;
      break;
    }
    ++p;
  }
  if (!ended) *cursor = nullptr;

  if (value) {
    char* s = std::strchr(item, sep);
    if (!s || sep == '\0') {
      *value = nullptr;
    } else {
      *s = '\0';
      char* v = s + 1;
      const size_t n = std::strlen(v);
      if (n >= 2 && v[0] == '"' && v[n - 1] == '"') {
        v[n - 1] = '\0';
        ++v;
      }
      Unescape(v);
      *value = v;
    }
  }
  return item;
}

char* sStrInParens(char* text) {
  if (!text) return nullptr;
  char* open = std::strchr(text, '(');
  if (!open) return nullptr;
  const size_t n = std::strlen(text);
  if (text[n - 1] != ')' || text + n - 1 <= open) return nullptr;
  *open = '\0';
  text[n - 1] = '\0';
  return open + 1;
}

bool boStrReadField(const char** cursor, char sep, char* buf, int size) {
  if (!cursor || !*cursor || !**cursor || !buf || size <= 0) return false;
  const char* p = *cursor;
  while (*p == ' ') ++p;
  const bool quoted = *p == '"';
  if (quoted) ++p;
  int n = 0;
  // The whole field is read even when buf fills up, so that a separator inside a quoted field
  // never ends it early; characters beyond the buffer are dropped.
  auto put = [&](char c) {
    if (n < size - 1) buf[n++] = c;
  };
  while (*p) {
    if (!quoted && *p == sep) break;
    if (p[0] == '\\' && p[1] == '"') {
      put('"');
      p += 2;
    } else if (p[0] == '"' && p[1] == '"') {
      put('"');
      p += 2;
    } else if (*p == '"' && quoted) {
      ++p;  // closing quote mark: anything up to the separator is ignored
      while (*p && *p != sep) ++p;
      break;
    } else {
      put(*p++);
    }
  }
  buf[n] = '\0';
  if (*p == sep && *p) ++p;
  *cursor = p;
  while (n > 0 && buf[n - 1] == ' ') buf[--n] = '\0';
  return true;
}

char* sStrNextWord(const char* text, const char** end, char* buf, int size) {
  const bool canWrite = buf && size > 0;
  if (canWrite) buf[0] = '\0';
  if (!text) {
    if (end) *end = nullptr;
    return buf;
  }
  const char* p = text;
  while (*p && static_cast<unsigned char>(*p) <= 32) ++p;
  int n = 0;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') {
      if (canWrite && n < size - 1) buf[n++] = *p;
      ++p;
    }
    if (*p == '"') ++p;
  } else {
    while (static_cast<unsigned char>(*p) > 32) {
      if (canWrite && n < size - 1) buf[n++] = *p;
      ++p;
    }
  }
  if (canWrite) buf[n] = '\0';
  if (end) *end = p;
  return buf;
}

const char* sStrQuote(char* buf, int size, const char* text) {
  if (!text) return kTwoQuotes;
  const char* b = text;
  const char* e = text + std::strlen(text);
  while (b < e && (*b == ' ' || *b == '"')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '"')) --e;
  if (b == e) return kTwoQuotes;
  if (!buf || size < 3) {
    if (buf && size > 0) buf[0] = '\0';
    return buf ? buf : kTwoQuotes;
  }
  const bool blank = std::memchr(b, ' ', static_cast<size_t>(e - b)) != nullptr;
  // Quoted: '"' text '"' NUL; unquoted: the text from buf + 1 on.
  const int limit = blank ? size - 3 : size - 2;
  int n = 0;
  for (const char* p = b; p < e && n < limit; ++p)
    if (*p != '"') buf[1 + n++] = *p;
  if (!blank) {
    buf[1 + n] = '\0';
    return buf + 1;
  }
  buf[0] = '"';
  buf[1 + n] = '"';
  buf[2 + n] = '\0';
  return buf;
}

void vStrCopyQuoted(char* dst, int size, const char* src, int n) {
  if (!dst || size <= 0) return;
  if (size < 3) {  // not even the two quote marks fit
    dst[0] = '\0';
    return;
  }
  int out = 0;
  dst[out++] = '"';
  const int limit = size - 4;
  if (src) {
    for (int i = 0; i < n && src[i] && out - 1 < limit; ++i)
      if (src[i] != '"') dst[out++] = src[i];
  }
  dst[out++] = '"';
  dst[out] = '\0';
}

void vStrPutItemName(char** cursor, int* room, const char* name) {
  if (!cursor || !*cursor || !room) return;
  if (!name) name = "";
  if (NameLength(*cursor, name) + 1 > *room) return;
  char* entry = *cursor;
  char* p = WriteName(entry, name);
  *p = '\0';
  *room -= static_cast<int>(p - entry);
  *cursor = p;
}

void vStrPutItem(char** cursor, int* room, const char* name, const char* value) {
  if (!cursor || !*cursor || !room) return;
  if (!name) name = "";
  if (!value) value = "";
  const long long valueLen = WrittenLength(value);
  const bool quoted = std::strchr(value, ' ') != nullptr;
  if (*room < static_cast<long long>(std::strlen(name)) + 8 + valueLen) return;
  // The text already at the cursor counts too: the item goes after its end.
  if (NameLength(*cursor, name) + (quoted ? 2 : 0) + valueLen + 1 > *room) return;
  char* entry = *cursor;
  char* p = WriteName(entry, name);
  if (quoted) *p++ = '"';
  for (const char* v = value; *v; ++v) {
    switch (*v) {
      case '\r': break;
      case '\n': *p++ = '\\'; *p++ = 'n'; break;
      case '"':
      case '\\': *p++ = '\\'; *p++ = *v; break;
      default: *p++ = *v;
    }
  }
  if (quoted) *p++ = '"';
  *p = '\0';
  *room -= static_cast<int>(p - entry);
  *cursor = p - 1;
}

void vStrPutItemDouble(char** cursor, int* room, const char* name, int decimals, double value) {
  // A negative precision means the default one, as with "%.*lf". The number is formatted whole: a
  // large value cut to a short buffer would be written as another number.
  const int precision = decimals < 0 ? 6 : decimals;
  std::string text = fmt::format("{:.{}f}", value, precision);
  sStrStripZeros(text.data());
  vStrPutItem(cursor, room, name, text.c_str());
}

void vStrPutItemInt(char** cursor, int* room, const char* name, int value) {
  char text[16];
  const auto r = fmt::format_to_n(text, sizeof text - 1, "{}", value);
  *r.out = '\0';
  vStrPutItem(cursor, room, name, text);
}
