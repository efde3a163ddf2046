#include "roadfile/sfconv.h"

#include <cstring>

#include "foundation/str.h"
#include "platform/codepage.h"

namespace {

constexpr size_t kUtf8Limit = 300;  // the narrow buffer of the conversion, terminator included

}  // namespace

const char* sSfConvUtf8ToAnsi(const char* text) {
  if (!text || !*text) return nullptr;
  const size_t len = std::strlen(text);
  if (len >= kUtf8Limit) return text;
  // A text below the limit never needs more UTF-16 units or narrow bytes than it has bytes, so the
  // conversion is never cut.
  const std::string narrow = plat::Utf16ToAnsi(plat::Utf8ToUtf16(std::string_view(text, len)));
  if (narrow.empty()) return text;
  return sStrTempCopy(narrow.c_str());
}

int iSfConvAnsiToWide(const char* text, char16_t* buf, int len) {
  if (buf && len > 0) buf[0] = 0;
  if (!text || !*text || !buf || len <= 0) return 0;
  const size_t n = std::strlen(text);
  if (n + 1 > static_cast<size_t>(len)) return 0;
  for (size_t i = 0; i < n; ++i) buf[i] = plat::AnsiToWideChar(static_cast<unsigned char>(text[i]));
  buf[n] = 0;
  return 1;
}

std::string QuoteAndEscapeText(std::string_view text) {
  const bool quoted = !text.empty() && text.front() == '"';
  std::string out;
  out.reserve(text.size() + 8);
  if (!quoted) out.push_back('"');
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.append("\\n");
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
    } else {
      out.push_back(c);
    }
  }
  if (!quoted) out.push_back('"');
  return out;
}

std::string UnescapeNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.append("\r\n");
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}
