/*
 * Gives callers path functions on strings by running the fixed-buffer functions through a Buf,
 * which supplies the room and turns the finished text back into a string. Root parsing separates
 * the part that names a drive, server or root folder from the components after it, and the
 * validity checks work on that remainder. Folder containment and path validity compare or inspect
 * absolute forms, so for relative input their answers depend on the current folder. Name checks
 * and sanitizing share the same character tests and device list, so both apply one set of rules.
 */
#include "foundation/pathstd.h"

#include <cstdlib>
#include <string_view>

#include "foundation/path.h"
#include "foundation/textstd.h"

namespace {

constexpr size_t kRoom = 4096;  // room for the current folder in front of a relative path

// A result buffer for a buffer function: large enough for the inputs and the current folder.
struct Buf {
  // Starts as all zero bytes, so a buffer that a function leaves untouched reads back as the empty
  // text.
  std::string data;
  // The extra byte is for the terminator, since the buffer functions count it in the size they are
  // given.
  explicit Buf(size_t inputs) : data(inputs + kRoom + 1, '\0') {}
  char* get() { return data.data(); }
  int size() const { return static_cast<int>(data.size()); }
  // Copies only up to the first terminator; returning data itself would carry the unused zero
  // bytes along as part of the string.
  std::string str() const { return std::string(data.c_str()); }
};

bool IsDriveForm(std::string_view p) {
  // The length test comes first, so "C:" alone qualifies and a one-character text is never indexed
  // past its end.
  return p.size() >= 2 && IsAsciiLetter(p[0]) && p[1] == ':';
}

bool IsUncForm(std::string_view p) { return p.size() >= 2 && IsPathSeparator(p[0]) && IsPathSeparator(p[1]); }

bool IsWindowsForm(std::string_view p) { return IsDriveForm(p) || IsUncForm(p); }

// Compares two texts byte by byte, with '/' and '\\' counting as the same character. "C:\\a"
// matches "c:/A" when ignoreCase is set; without it the drive letter already fails.
bool SameSeparatedText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsPathSeparator(a[i]) && IsPathSeparator(b[i])) continue;
    if (ignoreCase ? !EqualsNoCase(a.substr(i, 1), b.substr(i, 1)) : a[i] != b[i]) return false;
  }
  return true;
}

constexpr std::string_view kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM0", "COM1", "COM2", "COM3",
                                             "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "LPT0", "LPT1",
                                             "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// A variable that is set but empty gives the same result as one that is not set, so callers need a
// single empty() test before they fall back.
std::string FromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

}  // namespace

bool IsControlChar(char c) { return static_cast<unsigned char>(c) < 0x20; }
bool IsColon(char c) { return c == ':'; }
bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }
bool IsReservedPunct(char c) { return c == '"' || c == '<' || c == '>' || c == '|'; }
bool IsWildcard(char c) { return c == '?' || c == '*'; }
bool IsBlankOrDot(char c) { return c == ' ' || c == '.'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// When there is no '.', find gives npos and substr returns the whole name. "con.tar.gz" gives
// "con", and ".txt" gives the empty stem. The result is a view into name and lives no longer than
// its text.
std::string_view GetNameStem(std::string_view name) { return name.substr(0, name.find('.')); }

// Runs a splitting function of foundation/path.h over path; the empty string when it fails.
static std::string SplitThroughBuffer(char* (*split)(const char*, char*, int), const std::string& path) {
  Buf b(path.size());
  return split(path.c_str(), b.get(), b.size()) ? b.str() : std::string();
}

std::string GetDir(const std::string& path) { return SplitThroughBuffer(sPathGetDir, path); }
std::string GetFileName(const std::string& path) { return SplitThroughBuffer(sPathGetFileName, path); }
std::string GetStem(const std::string& path) { return SplitThroughBuffer(sPathGetStem, path); }
std::string GetExtension(const std::string& path) { return SplitThroughBuffer(sPathGetExtension, path); }

std::string SetExtension(const std::string& path, const std::string& ext) {
  Buf b(path.size() + ext.size());
  // Overwrites exactly as many zero bytes as path has, so the buffer keeps its length; the zeros
  // behind the text terminate it and leave room for the new extension.
  b.data.replace(0, path.size(), path);
  vPathSetExtensionN(b.get(), ext.c_str(), b.size());
  return b.str();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  Buf b(folder.size() + name.size());
  return sPathJoin(folder.c_str(), name.c_str(), b.get(), b.size()) ? b.str() : std::string();
}

std::string MakeAbsolutePath(const std::string& path, const std::string& base) {
  Buf b(path.size() + base.size());
  vPathMakeAbsolute(base.c_str(), path.c_str(), b.get(), b.size());
  return b.str();
}

std::string MakeRelativePath(const std::string& path, const std::string& base) {
  Buf b(path.size() + base.size());
  // The buffer function takes base first, the opposite of this function's order.
  if (sPathMakeRelative(base.c_str(), path.c_str(), b.get(), b.size())) return b.str();
  // The relative form has limits of its own (texts of 257 characters or more); the absolute form
  // names the same file.
  return MakeAbsolutePath(path, base);
}

std::string GetCurrentDir() {
  Buf b(0);
  return sPathGetCurrentDir(b.get(), b.size()) ? b.str() : std::string();
}

std::string GetTempDir() {
  Buf b(0);
  // The result can be ignored: on failure the buffer holds the empty text, which is what str()
  // then returns.
  sPathGetTempDir(b.get(), b.size());
  return b.str();
}

bool FileExists(const std::string& path) { return boFileExists(path.c_str()); }
bool PathsEqual(const std::string& a, const std::string& b) { return boPathEqual(a.c_str(), b.c_str()); }
bool MakeDir(const std::string& path) { return boPathMakeDir(path.c_str()); }

std::string AddExtension(const std::string& path, const std::string& ext) { return path + "." + ext; }

std::string EnsureExtension(const std::string& path, const std::string& ext) {
  // A different extension is kept rather than replaced: "a.bak" with "txt" becomes "a.bak.txt",
  // while "a.TXT" stays as it is.
  return EqualsNoCase(GetExtension(path), ext) ? path : AddExtension(path, ext);
}

void AppendSeparator(std::string& path) {
  if (path.empty() || IsPathSeparator(path.back())) return;
  // The separator follows the form of the path, so "C:" becomes "C:\\" and "/tmp" becomes "/tmp/".
  path.push_back(IsWindowsForm(path) ? '\\' : '/');
}

// Returns a prefix view of path, which GetRelativePart relies on when it uses the size as an
// offset. "C:\\x" gives "C:\\" and "C:x" gives "C:". The double-separator form must be tested
// before the single one, or "\\\\srv\\share" would give just its first character instead of
// "\\\\srv\\".
std::string_view GetRootName(std::string_view path) {
  if (IsDriveForm(path)) return path.substr(0, path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2);
  if (IsUncForm(path)) {
    size_t i = 2;
    while (i < path.size() && !IsPathSeparator(path[i])) ++i;
    return i < path.size() ? path.substr(0, i + 1) : path;
  }
  if (!path.empty() && IsPathSeparator(path[0])) return path.substr(0, 1);
  return {};
}

std::string_view GetRelativePart(std::string_view path) { return path.substr(GetRootName(path).size()); }

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  const std::string dir = GetDir(path);
  // Recurses upward until a parent exists; dir != path ends the climb at a path that is its own
  // folder. With only "/a" present, "/a/b/c" makes "/a/b" first. The result for a parent is not
  // checked, because the MakeDir below decides the outcome.
  if (!dir.empty() && dir != path && !FileExists(dir)) CreateDirectories(dir);
  return MakeDir(path);
}

bool IsPathInFolder(const std::string& path, const std::string& folder) {
  std::string p = MakeAbsolutePath(path, std::string());
  std::string f = MakeAbsolutePath(folder, std::string());
  if (p.empty() || f.empty()) return false;
  // Both texts must end in a separator before the prefix test, otherwise "/a/bc" would count as
  // inside "/a/b". It also makes a folder lie inside itself.
  AppendSeparator(p);
  AppendSeparator(f);
  // Keeps the prefix cut below as long as f; a path shorter than the folder cannot lie in it.
  if (p.size() < f.size()) return false;
  return SameSeparatedText(std::string_view(p).substr(0, f.size()), f, IsWindowsForm(p) || IsWindowsForm(f));
}

bool IsReservedDeviceName(std::string_view name) {
  const std::string_view stem = GetNameStem(name);
  for (std::string_view device : kDeviceNames)
    if (EqualsNoCase(stem, device)) return true;
  return false;
}

bool IsValidFileName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (IsControlChar(c) || IsColon(c) || IsPathSeparator(c) || IsReservedPunct(c) || IsWildcard(c)) return false;
  // back() needs a non-empty name, which the first test guarantees.
  if (IsBlankOrDot(name.back())) return false;
  return !IsReservedDeviceName(name);
}

bool IsValidPath(std::string_view path) {
  // A doubled or trailing separator leaves an empty component, which is no valid name; the absolute
  // form would hide it.
  const std::string_view given = GetRelativePart(path);
  // A path that is only a root, such as "/", has nothing to split here and is rejected further
  // down by the rest.empty() test.
  if (!given.empty())
    for (const std::string& part : SplitPath(given))
      if (part.empty()) return false;
  const std::string full = MakeAbsolutePath(std::string(path), std::string());
  const std::string_view rest = GetRelativePart(full);
  if (full.empty() || rest.empty()) return false;
  // For a relative path this also checks the components of the current folder, since full contains
  // them.
  for (const std::string& part : SplitPath(rest))
    if (!IsValidFileName(part)) return false;
  return true;
}

std::string SanitizeFileName(std::string_view name) {
  std::string out(name);
  for (bool (*drop)(char) : {IsControlChar, IsColon, IsPathSeparator, IsReservedPunct, IsWildcard})
    std::erase_if(out, drop);
  while (!out.empty() && IsBlankOrDot(out.back())) out.pop_back();
  // Must come after the removals, because they can produce a reserved name: "C:ON" shrinks to
  // "CON" and "nul. " to "nul", which become "_CON" and "_nul".
  if (IsReservedDeviceName(out)) out.insert(out.begin(), '_');
  return out;
}

std::optional<std::string> MakeUniqueFileName(const std::string& path, int maxCount) {
  const char* dot = sPathFindExtension(path.c_str());
  // dot points into path's own text, so the pointer difference is the length of the part before
  // the extension. "log.txt" splits into "log" and ".txt", which gives log.txt, log1.txt,
  // log2.txt.
  const std::string base = dot ? path.substr(0, static_cast<size_t>(dot - path.c_str())) : path;
  // On Windows a name ending in '.' named the name without it; Linux keeps the dot,
  // so a path without an extension gets no dot.
  const std::string tail = dot ? std::string(dot) : std::string();
  // Number 0 stands for the path itself, so maxCount 0 tries that alone and a negative maxCount
  // gives none without looking.
  for (int n = 0; n <= maxCount; ++n) {
    std::string candidate = base;
    if (n > 0) candidate += std::to_string(n);
    candidate += tail;
    if (!FileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<char> GetInvalidFileNameChars() {
  // Built once on the first call; each caller gets a copy it may change.
  static const std::vector<char> chars = [] {
    std::vector<char> v = {':', '\\', '/', '?', '*', '"', '<', '>', '|'};
    for (int c = 0; c < 0x20; ++c) v.push_back(static_cast<char>(c));
    return v;
  }();
  return chars;
}

std::vector<char> GetInvalidPathChars() {
  static const std::vector<char> chars = [] {
    // Colon and both separators are left out, unlike in the file name list, because a whole path
    // may contain them.
    std::vector<char> v = {'?', '*', '"', '<', '>', '|'};
    for (int c = 0; c < 0x20; ++c) v.push_back(static_cast<char>(c));
    return v;
  }();
  return chars;
}

std::string GetKnownFolderPath(KnownFolder folder) {
  const char* variable = nullptr;
  const char* belowHome = nullptr;
  switch (folder) {
    case KnownFolder::Documents: variable = "XDG_DOCUMENTS_DIR"; belowHome = "Documents"; break;
    case KnownFolder::Downloads: variable = "XDG_DOWNLOAD_DIR"; belowHome = "Downloads"; break;
    case KnownFolder::LocalAppData: variable = "XDG_DATA_HOME"; belowHome = ".local/share"; break;
    case KnownFolder::RoamingAppData: variable = "XDG_CONFIG_HOME"; belowHome = ".config"; break;
  }
  // Reached with null only for a value outside the four enumerators.
  if (!variable) return {};
  std::string path = FromEnv(variable);
  // A non-empty variable is used as it stands, without a check that the folder exists.
  if (!path.empty()) return path;
  const std::string home = FromEnv("HOME");
  if (home.empty()) return {};
  return JoinPath(home, belowHome);
}

std::string GetDocumentsFolder() { return GetKnownFolderPath(KnownFolder::Documents); }
std::string GetDownloadsFolder() { return GetKnownFolderPath(KnownFolder::Downloads); }
std::string GetLocalAppDataFolder() { return GetKnownFolderPath(KnownFolder::LocalAppData); }
std::string GetRoamingAppDataFolder() { return GetKnownFolderPath(KnownFolder::RoamingAppData); }
