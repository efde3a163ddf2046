// Translated texts of the host utility library.
//
// Loaded catalogues map English texts to translations in Windows-1252. Translations are kept in a
// store that only grows until the catalogues are unloaded, so a pointer handed out stays valid even
// when a later catalogue gives the text another translation. A translation whose printf conversions
// differ from those of its English text is not used, since callers format with it. The catalogue is
// process-wide and guarded by a mutex.
#include <cctype>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"
#include "platform/textcase.h"
#include "vntlib.h"

namespace {

struct Catalogue {
  std::mutex lock;
  std::deque<std::string> texts;                          // every translation loaded, never moved
  std::unordered_map<std::string, const char*> byEnglish; // English text -> translation in texts
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

// One entry of a ".po" file while it is read.
struct PoEntry {
  std::string id;          // msgid
  std::string str;         // msgstr, or msgstr[0] of a plural entry
  bool hasContext = false; // msgctxt given: not looked up by the English text alone
  bool fuzzy = false;      // marked as an unchecked translation
  bool seen = false;       // a msgid was read
};

// The text of a quoted C string, escapes undone; false when the text is not one quoted string.
bool Unquote(std::string_view s, std::string& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  s = s.substr(1, s.size() - 2);
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    const char e = s[i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case 'x': {
        int v = 0, n = 0;
        while (n < 2 && i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
          const char h = s[++i];
          v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
          ++n;
        }
        if (n == 0) return false;
        out += static_cast<char>(v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int v = e - '0', n = 1;
          while (n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') v = v * 8 + (s[++i] - '0'), ++n;
          out += static_cast<char>(v & 0xFF);
        } else {
          out += e;  // \" \\ \' \?
        }
    }
  }
  return true;
}

// The printf conversions of a text in order, each as its length modifiers and conversion letter
// ("%%" is none; a '*' width or precision counts, as it takes an argument). Two texts with the same
// list take the same arguments.
std::string FormatConversions(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (++i >= text.size()) break;
    if (text[i] == '%') continue;
    while (i < text.size() && std::string_view("-+ #0'123456789.*$").find(text[i]) != std::string_view::npos) {
      if (text[i] == '*') out += '*';
      ++i;
    }
    while (i < text.size() && std::string_view("hlLqjzt").find(text[i]) != std::string_view::npos) out += text[i++];
    if (i < text.size()) out += text[i];
    out += ',';
  }
  return out;
}

std::string CharsetOf(const std::string& header) {
  const std::string lower = plat::ToLowerCopy(header);
  const size_t at = lower.find("charset=");
  if (at == std::string::npos) return {};
  size_t end = at + 8;
  while (end < lower.size() && lower[end] != ';' && lower[end] != '\n' && lower[end] != ' ') ++end;
  return lower.substr(at + 8, end - at - 8);
}

// Reads the entries of a ".po" text; the charset comes from the header entry (msgid "").
std::vector<PoEntry> ParsePo(std::string_view text, std::string& charset) {
  std::vector<PoEntry> entries;
  PoEntry cur;
  bool pendingFuzzy = false;
  std::string* field = nullptr;  // the string that continuation lines extend
  std::string ignored;
  auto finish = [&] {
    if (cur.seen) {
      if (cur.id.empty())
        charset = CharsetOf(cur.str);
      else
        entries.push_back(cur);
    }
    cur = PoEntry{};
    field = nullptr;
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      finish();
      continue;
    }
    if (line.front() == '#') {
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) pendingFuzzy = true;
      continue;
    }
    auto keyword = [&](std::string_view word) {
      return line.substr(0, word.size()) == word && line.size() > word.size() &&
             (line[word.size()] == ' ' || line[word.size()] == '\t' || line[word.size()] == '"');
    };
    std::string_view rest;
    if (keyword("msgctxt")) {
      finish();
      cur.hasContext = true;
      cur.fuzzy = pendingFuzzy;
      pendingFuzzy = false;
      field = &ignored;
      rest = line.substr(7);
    } else if (keyword("msgid")) {
      if (cur.seen) finish();
      if (!cur.hasContext) {
        cur.fuzzy = pendingFuzzy;
        pendingFuzzy = false;
      }
      cur.seen = true;
      field = &cur.id;
      rest = line.substr(5);
    } else if (keyword("msgid_plural")) {
      field = &ignored;
      rest = line.substr(12);
    } else if (keyword("msgstr")) {
      field = &cur.str;
      rest = line.substr(6);
    } else if (keyword("msgstr[0]")) {
      field = &cur.str;
      rest = line.substr(9);
    } else if (line.substr(0, 7) == "msgstr[") {
      field = &ignored;
      rest = line.substr(line.find(']') + 1);
    } else if (line.front() == '"') {
      rest = line;
    } else {
      field = nullptr;  // a line this reader does not know: skip what belongs to it
      continue;
    }
    ignored.clear();
    std::string piece;
    if (field && Unquote(rest, piece)) field->append(piece);
  }
  finish();
  return entries;
}

}  // namespace

const char* sVntPoGetText(const char* english) {
  if (!english) return nullptr;
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> guard(c.lock);
  const auto it = c.byEnglish.find(english);
  return it == c.byEnglish.end() ? english : it->second;
}

bool boVntPoLoadCatalogue(const char* path) {
  if (!path) return false;
  std::string text;
  {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return false;
  }
  std::string charset;
  std::vector<PoEntry> entries = ParsePo(text, charset);
  const bool utf8 = charset.empty() || charset == "utf-8" || charset == "utf8";
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> guard(c.lock);
  bool any = false;
  for (PoEntry& e : entries) {
    if (e.hasContext || e.fuzzy || e.str.empty()) continue;
    if (utf8) {
      e.id = plat::Utf8ToAnsi(e.id);
      e.str = plat::Utf8ToAnsi(e.str);
    }
    // Callers use a translation as the format of the English text's arguments: one that asks for
    // other arguments is not used.
    if (FormatConversions(e.id) != FormatConversions(e.str)) continue;
    c.texts.push_back(std::move(e.str));
    c.byEnglish[e.id] = c.texts.back().c_str();
    any = true;
  }
  return any;
}

void vVntPoUnloadCatalogues() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> guard(c.lock);
  c.byEnglish.clear();
  c.texts.clear();
}
