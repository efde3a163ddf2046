// Private ini files of the host utility library.
//
// The whole file is read at open and kept line by line, so that storing it again keeps comments,
// blank lines and the order of sections and entries. Sections of one name that occur twice are
// read as one. Changes are stored at close of a handle opened for writing: the text goes to a new
// file beside the target (exclusive creation under a random name), is flushed to disk and renamed
// over the target in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/str.h"
#include "platform/fileio.h"
#include "platform/textcase.h"
#include "platform/winerror.h"
#include "vntlib.h"

namespace {

struct IniLine {
  std::string raw;    // the line as stored, without its line end
  bool entry = false; // a key=value line
  std::string key;    // entry key, trimmed
  std::string value;  // entry value, trimmed
};

struct IniSection {
  std::string name;             // section name; empty for the lines before the first section
  std::string header;           // the "[name]" line as stored; empty for the leading lines
  std::vector<IniLine> lines;   // the lines that follow the header, in file order
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

IniLine ParseLine(std::string_view raw) {
  IniLine line;
  line.raw = raw;
  const std::string_view t = Trim(raw);
  if (t.empty() || t.front() == ';' || t.front() == '#') return line;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  const std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return line;
  line.entry = true;
  line.key = key;
  line.value = Trim(t.substr(eq + 1));
  return line;
}

std::string OsFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

struct VntInif {
  std::string path;                  // the file as given
  int mode = kVntInifRead;           // kVntInifRead or kVntInifWrite
  std::string eol = "\r\n";          // line end of the file (that of its first line)
  bool exists = false;               // the file existed at open
  mode_t fileMode = 0666;            // permission bits to give the stored file
  std::vector<IniSection> sections;  // [0] holds the lines before the first section
  bool selected = false;             // a section name has been selected
  std::string selectedName;          // the selected section's name
  size_t cursor = 0;                 // next line index for boVntInifGetNextEntry
  bool dirty = false;                // changed since open

  IniSection* Selected() {
    if (!selected) return nullptr;
    for (size_t i = 1; i < sections.size(); ++i)
      if (plat::EqualNoCase(sections[i].name, selectedName)) return &sections[i];
    return nullptr;
  }

  void Parse(std::string_view text) {
    sections.assign(1, IniSection{});
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const size_t firstEnd = text.find('\n');
    if (firstEnd != std::string_view::npos) eol = firstEnd > 0 && text[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    IniSection* current = &sections[0];
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view raw = text.substr(pos, end - pos);
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      pos = end + 1;
      const std::string_view t = Trim(raw);
      const size_t close = t.find(']');
      if (!t.empty() && t.front() == '[' && close != std::string_view::npos) {
        const std::string name(Trim(t.substr(1, close - 1)));
        current = nullptr;
        for (size_t i = 1; i < sections.size(); ++i)
          if (plat::EqualNoCase(sections[i].name, name)) current = &sections[i];
        if (!current) {
          sections.push_back(IniSection{name, std::string(raw), {}});
          current = &sections.back();
        }
        continue;
      }
      current->lines.push_back(ParseLine(raw));
    }
  }

  std::string Text() const {
    std::string out;
    for (const IniSection& s : sections) {
      if (!s.header.empty()) out.append(s.header).append(eol);
      for (const IniLine& l : s.lines) out.append(l.raw).append(eol);
    }
    return out;
  }

  // Writes the text to a new file beside the target and renames it over the target.
  bool Store() {
    if (!plat::WriteFileAtomically(path, Text(), exists ? static_cast<int>(fileMode) : -1)) {
      plat::SetLastErrorFromErrno(errno);
      return false;
    }
    return true;
  }
};

VntInif* pVntInifOpenPrivate(const char* path, int mode) {
  if (!path || !*path || (mode != kVntInifRead && mode != kVntInifWrite)) {
    plat::SetLastErrorFromErrno(EINVAL);
    return nullptr;
  }
  auto ini = new VntInif;
  ini->path = path;
  ini->mode = mode;
  std::string text;
  struct stat st;
  if (plat::ReadWholeFile(ini->path, text)) {
    ini->exists = true;
    if (stat(path, &st) == 0) ini->fileMode = st.st_mode & 07777;
    // A read-only file is not opened for writing, whoever the caller is.
    if (mode == kVntInifWrite && (access(path, W_OK) != 0 || (ini->fileMode & 0222) == 0)) {
      plat::SetLastError(plat::kErrorAccessDenied);
      delete ini;
      return nullptr;
    }
  } else {
    const int err = errno;
    const std::string folder = OsFolderOf(ini->path);
    const bool canCreate = mode == kVntInifWrite && err == ENOENT && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!canCreate) {
      plat::SetLastErrorFromErrno(err);
      delete ini;
      return nullptr;
    }
  }
  ini->Parse(text);
  return ini;
}

bool boVntInifSetSection(VntInif* ini, const char* section) {
  if (!ini || !section) return false;
  ini->selected = true;
  ini->selectedName = section;
  ini->cursor = 0;
  return ini->Selected() != nullptr;
}

bool boVntInifGetNextEntry(VntInif* ini, char* key, int keySize, char* value, int valueSize) {
  IniSection* s = ini ? ini->Selected() : nullptr;
  if (!s) return false;
  while (ini->cursor < s->lines.size() && !s->lines[ini->cursor].entry) ++ini->cursor;
  if (ini->cursor >= s->lines.size()) return false;
  const IniLine& line = s->lines[ini->cursor++];
  if (key && keySize > 0) sStrCopy(key, line.key.c_str(), keySize);
  if (value && valueSize > 0) sStrCopy(value, line.value.c_str(), valueSize);
  return true;
}

bool boVntInifGetFirstEntry(VntInif* ini, char* key, int keySize, char* value, int valueSize) {
  if (!ini) return false;
  ini->cursor = 0;
  return boVntInifGetNextEntry(ini, key, keySize, value, valueSize);
}

bool boVntInifGetEntry(VntInif* ini, const char* key, const char* defaultText, char* value, int valueSize) {
  IniSection* s = ini && key ? ini->Selected() : nullptr;
  const char* found = nullptr;
  if (s) {
    const std::string_view k = Trim(key);
    for (const IniLine& line : s->lines)
      if (line.entry && plat::EqualNoCase(line.key, k)) {
        found = line.value.c_str();
        break;
      }
  }
  if (value && valueSize > 0) sStrCopy(value, found ? found : defaultText ? defaultText : "", valueSize);
  return found != nullptr;
}

void vVntInifPutEntry(VntInif* ini, const char* key, const char* value) {
  if (!ini || !key || !ini->selected) return;
  const std::string_view k = Trim(key);
  if (k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';' ||
      k.front() == '#' || (value && HasLineBreak(value))) {
    plat::SetLastErrorFromErrno(EINVAL);
    return;
  }
  IniSection* s = ini->Selected();
  if (!s) {
    if (!value) return;
    ini->sections.push_back(IniSection{ini->selectedName, "[" + ini->selectedName + "]", {}});
    s = &ini->sections.back();
  }
  auto& lines = s->lines;
  bool done = false;
  size_t lastEntry = 0;
  bool anyEntry = false;
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].entry && plat::EqualNoCase(lines[i].key, k)) {
      if (value && !done) {
        const std::string v(Trim(value));
        lines[i].value = v;
        lines[i].raw = lines[i].key + "=" + v;
        done = true;
      } else {
        // A removed key, or a later duplicate of a replaced one.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < ini->cursor) --ini->cursor;
        continue;
      }
    }
    if (lines[i].entry) {
      lastEntry = i;
      anyEntry = true;
    }
    ++i;
  }
  if (value && !done) {
    size_t at = anyEntry ? lastEntry + 1 : 0;
    if (!anyEntry)
      for (size_t i = 0; i < lines.size(); ++i)
        if (!Trim(lines[i].raw).empty()) at = i + 1;
    IniLine line = ParseLine(std::string(k) + "=" + std::string(Trim(value)));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    if (at < ini->cursor) ++ini->cursor;
  }
  ini->dirty = true;
}

void vVntInifClearSection(VntInif* ini) {
  IniSection* s = ini ? ini->Selected() : nullptr;
  if (!s) return;
  const size_t before = s->lines.size();
  std::erase_if(s->lines, [](const IniLine& l) { return l.entry; });
  if (s->lines.size() != before) ini->dirty = true;
  ini->cursor = 0;
}

void vVntInifClose(VntInif* ini) {
  if (!ini) return;
  if (ini->mode == kVntInifWrite && ini->dirty) ini->Store();
  delete ini;
}
