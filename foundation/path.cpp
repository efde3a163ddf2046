/*
 * Takes paths apart, joins and normalises them as text, for Windows forms (drive or UNC) and
 * slash-rooted paths alike, and asks the file system a few questions. The helpers in the unnamed
 * namespace do the work on string views; the public functions check for null and deliver the
 * result either through PutPath into the caller's buffer or through sStrTempCopy. FullPath is the
 * common base: equality, directory order and the absolute and base-relative forms all rest on it,
 * and it reads the process's current folder for relative input. Where a system call or a size
 * check fails, the last error is set before the failure is returned.
 */
#include "foundation/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/str.h"
#include "platform/textcase.h"
#include "platform/winerror.h"

namespace {

// Both characters separate in every path, so a backslash splits a slash-rooted path too.
bool IsSep(char c) { return c == '\\' || c == '/'; }

// Looks at the first two characters only, so "C:name" counts as well as "C:\name".
bool IsDrive(std::string_view p) { return p.size() >= 2 && boPathIsDriveLetter(static_cast<unsigned char>(p[0])) && p[1] == ':'; }

// Needs two backslashes; "//server" is taken as a slash-rooted path.
bool IsUnc(std::string_view p) { return p.size() >= 2 && p[0] == '\\' && p[1] == '\\'; }

// Drive and UNC paths are Windows texts: they keep backslashes and compare without case.
bool IsWindowsForm(std::string_view p) { return IsDrive(p) || IsUnc(p); }

// "C:name" also counts as absolute, which keeps MakeAbsolute from putting a base in front of it.
bool IsAbsolute(std::string_view p) { return !p.empty() && (p[0] == '/' || IsWindowsForm(p)); }

// The folder alone decides; an empty or relative one gives '/'.
char JoinSep(std::string_view folder) { return IsWindowsForm(folder) ? '\\' : '/'; }

// Position just after the last separator (or the drive colon); 0 when there is none.
size_t NameStart(std::string_view p) {
  // Scans from the end: "C:\a\b.txt" gives 5, the index of 'b'. A path that ends in a separator
  // gives its full length, hence an empty name.
  for (size_t i = p.size(); i > 0; --i) {
    if (IsSep(p[i - 1])) return i;
  }
  return IsDrive(p) ? 2 : 0;
}

std::string_view FileNameOf(std::string_view p) { return p.substr(NameStart(p)); }

// Position of the extension's '.', or npos.
size_t ExtensionDot(std::string_view p) {
  const size_t start = NameStart(p);
  const size_t dot = p.rfind('.');
  // A dot in front of the name belongs to a folder: "a.b/c" has its dot at 1 and its name at 4, so
  // there is no extension. A name that starts with its only dot is all extension.
  return dot != std::string_view::npos && dot >= start ? dot : std::string_view::npos;
}

std::string DirOf(std::string_view p) {
  const size_t start = NameStart(p);
  if (start == 0) return {};
  const size_t sep = start - 1;  // the separator or the drive colon
  // "C:\x" has its separator at 2 and keeps it, since "C:" alone would no longer mean the root.
  // "C:\a\b" has it at 4 and goes on to the plain cut, "C:\a".
  if (IsDrive(p) && sep <= 2) return std::string(p.substr(0, sep + 1));  // "C:" or "C:\"
  if (sep == 0) return p[0] == '/' ? "/" : "";
  return std::string(p.substr(0, sep));
}

std::string JoinWith(std::string_view folder, std::string_view name, char sep) {
  std::string out(folder);
  // A separator after a bare drive would change the meaning: "C:" and "x" give "C:x", not "C:\x".
  const bool bareDrive = folder.size() == 2 && IsDrive(folder);
  if (!folder.empty() && !IsSep(folder.back()) && !bareDrive) out += sep;
  out.append(name);
  return out;
}

std::string Join(std::string_view folder, std::string_view name) { return JoinWith(folder, name, JoinSep(folder)); }

bool CurrentDir(std::string& out) {
  std::vector<char> buf(PATH_MAX + 1);
  // ERANGE means that the buffer is too small, so it is doubled and the call repeated; any other
  // error ends the attempt with out unchanged.
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) {
      plat::SetLastErrorFromErrno(errno);
      return false;
    }
    buf.resize(buf.size() * 2);
  }
  out = buf.data();
  return true;
}

// The full form of a path: absolute against the current folder, empty and "." components dropped,
// ".." taking away the component before it (never the root).
bool FullPath(std::string_view p, std::string& out) {
  // An empty path is an error here and does not stand for the current folder.
  if (p.empty()) {
    plat::SetLastError(plat::kErrorPathNotFound);
    return false;
  }
  std::string root;
  std::string_view rest;
  char sep = '/';
  std::string joined;
  if (IsUnc(p)) {
    // \\server\share is the root.
    sep = '\\';
    // Steps over server and share. For "\\srv\share\a" the share ends at 11, so the root becomes
    // "\\srv\share\" and rest is "\a", whose leading separator yields an empty component that is
    // dropped below.
    size_t i = 2;
    for (int part = 0; part < 2 && i <= p.size(); ++part) {
      size_t j = i;
      while (j < p.size() && !IsSep(p[j])) ++j;
      i = j + 1;
    }
    const size_t end = std::min(i - 1, p.size());
    root = std::string(p.substr(0, end));
    for (char& c : root)
      if (c == '/') c = '\\';
    root += '\\';
    rest = end < p.size() ? p.substr(end) : std::string_view();
  } else if (IsDrive(p)) {
    sep = '\\';
    // "C:x" stays relative to its drive: the root is "C:" without a separator, and the current
    // folder is not consulted.
    const bool rooted = p.size() > 2 && IsSep(p[2]);
    root = std::string(p.substr(0, 2)) + (rooted ? "\\" : "");
    rest = p.substr(rooted ? 3 : 2);
  } else if (p[0] == '/') {
    root = "/";
    rest = p.substr(1);
  } else {
    std::string cwd;
    if (!CurrentDir(cwd)) return false;
    // joined is declared outside this branch because rest, and later the entries of parts, are
    // views into it.
    joined = JoinWith(cwd, p, '/');
    root = "/";
    rest = std::string_view(joined).substr(1);
  }
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = i;
    while (j < rest.size() && !IsSep(rest[j])) ++j;
    const std::string_view part = rest.substr(i, j - i);
    if (part == "..") {
      // With nothing left to take away ".." simply disappears: "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  out = root;
  for (size_t k = 0; k < parts.size(); ++k) {
    // No separator before the first component, as the root brings its own where it needs one.
    if (k > 0) out += sep;
    out.append(parts[k]);
  }
  // A trailing separator survives, "/a/b/" stays as it is; boPathEqual therefore strips it before
  // comparing.
  if (!parts.empty() && IsSep(p.back())) out += sep;
  return true;
}

bool MakeAbsolute(std::string_view base, std::string_view p, std::string& out) {
  if (IsAbsolute(p)) return FullPath(p, out);
  // A relative base is allowed: the joined text is then resolved against the current folder.
  return FullPath(Join(base, p), out);
}

bool NameEqual(std::string_view a, std::string_view b, bool noCase) {
  return noCase ? plat::EqualNoCase(a, b) : a == b;
}

// Relative form of path seen from folder; false when either text is too long for the system's
// path buffers.
bool RelativePath(std::string_view folder, std::string_view p, std::string& out) {
  // The limit also ensures that no component is cut in the two part buffers below, which would
  // make different names look equal.
  if (folder.size() >= static_cast<size_t>(kPathBufSize) || p.size() >= static_cast<size_t>(kPathBufSize)) {
    plat::SetLastErrorFromErrno(ENAMETOOLONG);
    return false;
  }
  if (folder.empty()) {
    out = p;
    return true;
  }
  const std::string f(folder), q(p);
  // One Windows form among the two is enough to drop case for the whole comparison.
  const bool noCase = IsWindowsForm(folder) || IsWindowsForm(p);
  char fpart[kPathBufSize], ppart[kPathBufSize];
  const char* fp = f.c_str();
  const char* pp = q.c_str();
  int matched = 0;
  // Walks both paths in step. For "/a/b" and "/a/c/d" the empty part before the first slash and
  // "a" match, "b" and "c" do not; fp stays at "b" and pp at "c/d", which leads to "../c/d".
  while (*fp) {
    const char* nf = sPathNextPart(fp, fpart);
    const char* np = sPathNextPart(pp, ppart);
    if (!NameEqual(fpart, ppart, noCase)) break;
    fp = nf;
    pp = np;
    ++matched;
  }
  // Nothing in common, such as two different drives: no relative form exists and the path is
  // returned unchanged.
  if (matched == 0) {
    out = p;
    return true;
  }
  const char sep = noCase ? '\\' : '/';
  std::string rel;
  while (*fp) {
    fp = sPathNextPart(fp, fpart);
    // One ".." for each folder component left over; empty parts from doubled separators do not
    // count as levels.
    if (fpart[0] != '\0') rel = JoinWith(rel, "..", sep);
  }
  while (IsSep(*pp)) ++pp;
  // A path equal to the folder gives an empty text.
  out = *pp ? JoinWith(rel, pp, sep) : rel;
  return true;
}

bool MakeRelative(std::string_view base, std::string_view p, std::string& out) {
  std::string full;
  if (!MakeAbsolute(base, p, full)) return false;
  std::string rel;
  if (!RelativePath(base, full, rel)) {
    out = full;  // too long for a relative form: the full path still names the file
    return true;
  }
  // ".." must be a whole component, so that a name such as "..x" is not mistaken for a step
  // upwards.
  const bool up = rel.size() >= 2 && rel[0] == '.' && rel[1] == '.' && (rel.size() == 2 || IsSep(rel[2]));
  // Only paths below the base are shortened. Seen from "/a/b", "/a/b/c" becomes "c", while "/a/c"
  // would need "../c" and is given in full.
  out = rel.empty() || !(up || IsAbsolute(rel)) ? rel : full;
  return true;
}

// Copies a path result into the caller's buffer; a result that does not fit fails.
char* PutPath(const std::string& text, char* buf, int size) {
  if (!buf || size <= 0) return nullptr;
  // Greater or equal, because the terminator needs a place too: a size of 4 holds three
  // characters.
  if (text.size() >= static_cast<size_t>(size)) {
    buf[0] = '\0';
    plat::SetLastErrorFromErrno(ENAMETOOLONG);
    return nullptr;
  }
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return buf;
}

// Leaves the last error alone, so the one set by the failing helper is still there for the caller.
char* Fail(char* buf, int size) {
  if (buf && size > 0) buf[0] = '\0';
  return nullptr;
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view here.
std::string_view View(const char* p) { return p ? std::string_view(p) : std::string_view(); }

}  // namespace

bool boPathIsDriveLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool boPathHasDrive(const char* path) { return path && IsDrive(path); }
bool boPathIsUnc(const char* path) { return path && IsUnc(path); }
bool boPathIsAbsolute(const char* path) { return path && IsAbsolute(path); }
bool boPathIsSeparator(int c) { return c == '\\' || c == '/'; }

bool boFileExists(const char* path) {
  if (!path) return false;
  // True for folders as well; only existence is asked for.
  if (access(path, F_OK) == 0) return true;
  plat::SetLastErrorFromErrno(errno);
  return false;
}

bool boPathEqual(const char* a, const char* b) {
  if (!a || !b) return false;
  std::string fa, fb;
  if (!FullPath(a, fa) || !FullPath(b, fb)) return false;
  // Drops one trailing separator from each, so "/a/" equals "/a". The comparison is by text alone:
  // links are not followed and neither path has to exist.
  for (std::string* s : {&fa, &fb})
    if (!s->empty() && IsSep(s->back())) s->pop_back();
  return NameEqual(fa, fb, IsWindowsForm(fa) || IsWindowsForm(fb));
}

// Only 0 is unambiguous: -1 means either that a sorts before b or that one of the folders could
// not be examined.
int iPathCompareDirs(const char* a, const char* b) {
  struct stat sa, sb;
  if (!a || !b) return -1;
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return -1;
  }
  if (!S_ISDIR(sa.st_mode) || !S_ISDIR(sb.st_mode)) {
    plat::SetLastErrorFromErrno(ENOTDIR);
    return -1;
  }
  if (access(a, X_OK) != 0 || access(b, X_OK) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return -1;
  }
  // Device and inode identify a folder, so different spellings and links to the same one count as
  // equal.
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return 0;
  std::string fa, fb;
  if (!FullPath(a, fa) || !FullPath(b, fb)) return -1;
  return fa.compare(fb) < 0 ? -1 : 1;
}

// A non-null part must have room for kPathBufSize characters. After a drive the returned pointer
// still stands on the separator, so "C:\a" yields "C:", then an empty part, then "a".
const char* sPathNextPart(const char* path, char* part) {
  if (!path) {
    if (part) part[0] = '\0';
    return nullptr;
  }
  size_t n = 0;
  const char* p = path;
  if (IsDrive(path)) {
    n = 2;
    p = path + 2;
  } else {
    while (*p && !IsSep(*p)) ++p;
    n = static_cast<size_t>(p - path);
    if (*p) ++p;
  }
  if (part) {
    // Only the copy is cut; the returned pointer still passes the whole component.
    if (n >= static_cast<size_t>(kPathBufSize)) n = kPathBufSize - 1;
    std::memcpy(part, path, n);
    part[n] = '\0';
  }
  return p;
}

char* sPathGetFileName(const char* path, char* buf, int size) {
  if (!path) return Fail(buf, size);
  return PutPath(std::string(FileNameOf(path)), buf, size);
}

char* sPathGetDir(const char* path, char* buf, int size) {
  if (!path) return Fail(buf, size);
  return PutPath(DirOf(path), buf, size);
}

const char* sPathFindExtension(const char* path) {
  if (!path) return nullptr;
  const size_t dot = ExtensionDot(path);
  // Points into the caller's text, at the dot itself, and is valid only as long as that text.
  return dot == std::string_view::npos ? nullptr : path + dot;
}

char* sPathGetExtension(const char* path, char* buf, int size) {
  if (!path) return Fail(buf, size);
  const char* dot = sPathFindExtension(path);
  // No extension and a name that ends in a dot both give an empty text, which counts as success.
  return PutPath(dot ? dot + 1 : "", buf, size);
}

char* sPathGetStem(const char* path, char* buf, int size) {
  if (!path) return Fail(buf, size);
  std::string_view name = FileNameOf(path);
  const size_t dot = ExtensionDot(name);
  // Only the last extension goes: "a.tar.gz" gives "a.tar".
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return PutPath(std::string(name), buf, size);
}

void vPathSetExtensionN(char* path, const char* ext, int size) {
  if (!path || size <= 0) return;
  const std::string_view p(path);
  const size_t dot = ExtensionDot(p);
  // A separate string is needed since path is source and target at once. If the new text does not
  // fit, PutPath leaves path empty.
  std::string out(p.substr(0, dot == std::string_view::npos ? p.size() : dot));
  // ext comes without its dot; null or empty removes the extension.
  if (ext && *ext) out.append(".").append(ext);
  PutPath(out, path, size);
}

// The caller's buffer must hold at least kPathBufSize - 1 characters, terminator included.
void vPathSetExtension(char* path, const char* ext) { vPathSetExtensionN(path, ext, kPathBufSize - 1); }

void vPathStripSeparator(char* text) {
  if (!text) return;
  const size_t n = std::strlen(text);
  // Removes a single separator, and does so for a root too: "/" becomes empty.
  if (n > 0 && IsSep(text[n - 1])) text[n - 1] = '\0';
}

char* sPathJoin(const char* folder, const char* name, char* buf, int size) {
  return PutPath(Join(View(folder), View(name)), buf, size);
}

char* sPathGetFull(const char* path, char* buf, int size) {
  std::string full;
  if (!path || !FullPath(path, full)) return Fail(buf, size);
  return PutPath(full, buf, size);
}

// Nothing is returned, so a failure shows only as an empty buffer.
void vPathMakeAbsolute(const char* base, const char* path, char* buf, int size) {
  std::string full;
  if (!path || !MakeAbsolute(View(base), path, full)) {
    Fail(buf, size);
    return;
  }
  PutPath(full, buf, size);
}

char* sPathRelative(const char* folder, const char* path, char* buf, int size) {
  // Callers use the result directly: every failure gives the shared empty text, never null.
  static char empty[1] = "";
  std::string rel;
  if (!folder || !path || !RelativePath(folder, path, rel)) return empty;
  char* out = PutPath(rel, buf, size);
  // The shared text is also what a failed copy yields, so the result need not point into buf.
  return out ? out : empty;
}

char* sPathMakeRelative(const char* base, const char* path, char* buf, int size) {
  std::string out;
  if (!path || !MakeRelative(View(base), path, out)) return Fail(buf, size);
  return PutPath(out, buf, size);
}

char* sPathGetCurrentDir(char* buf, int size) {
  std::string cwd;
  if (!CurrentDir(cwd)) return Fail(buf, size);
  return PutPath(cwd, buf, size);
}

char* sPathGetTempDir(char* buf, int size) {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  if (!IsSep(dir.back())) dir += '/';
  if (!PutPath(dir, buf, size)) Fail(buf, size);
  // buf is returned even after a failure, so a directory text that does not fit shows as an empty
  // buffer, not as null.
  return buf;
}

bool boPathChangeDir(const char* path) {
  // Changes the folder of the whole process, and with it what FullPath makes of relative paths.
  if (path && chdir(path) == 0) return true;
  plat::SetLastErrorFromErrno(path ? errno : EINVAL);
  return false;
}

bool boPathMakeDir(const char* path) {
  // Creates one level only, with permissions narrowed by the umask; a folder that already exists
  // is a failure.
  if (path && mkdir(path, 0777) == 0) return true;
  plat::SetLastErrorFromErrno(path ? errno : EINVAL);
  return false;
}

char* sPathShortIfSameDir(const char* dir, const char* path) {
  if (!path) return nullptr;
  const std::string folder = DirOf(path);
  // The folders are compared on disk, not by text. A path without a folder fails that comparison
  // and is returned whole, which is its name anyway.
  if (dir && iPathCompareDirs(dir, folder.c_str()) == 0) return sStrTempCopy(std::string(FileNameOf(path)).c_str());
  return sStrTempCopy(path);
}

char* sPathFileNameTemp(const char* path) { return sStrTempCopy(std::string(FileNameOf(View(path))).c_str()); }

char* sPathDirTemp(const char* path) { return sStrTempCopy(DirOf(View(path)).c_str()); }

char* sPathStemTemp(const char* path) {
  std::string_view name = FileNameOf(View(path));
  const size_t dot = ExtensionDot(name);
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return sStrTempCopy(std::string(name).c_str());
}

// A null path passes through sPathFindExtension as null and ends as an empty text.
char* sPathExtensionTemp(const char* path) {
  const char* dot = sPathFindExtension(path);
  return sStrTempCopy(dot ? dot + 1 : "");
}

char* sPathFullTemp(const char* path) {
  std::string full;
  if (!path || !FullPath(path, full)) return nullptr;
  return sStrTempCopy(full.c_str());
}

char* sPathRelativeTemp(const char* folder, const char* path) {
  std::string rel;
  // Failure is null here, unlike sPathRelative, so it can be told from the empty text of two equal
  // paths.
  if (!folder || !path || !RelativePath(folder, path, rel)) return nullptr;
  return sStrTempCopy(rel.c_str());
}

char* sPathMakeRelativeTemp(const char* base, const char* path) {
  std::string out;
  if (!path || !MakeRelative(View(base), path, out)) return nullptr;
  return sStrTempCopy(out.c_str());
}

char* sPathJoinTemp(const char* folder, const char* name) {
  return sStrTempCopy(Join(View(folder), View(name)).c_str());
}

char* sPathCurrentDirTemp() {
  std::string cwd;
  // A failure gives an empty text, not null; the reason is in the last error.
  if (!CurrentDir(cwd)) cwd.clear();
  return sStrTempCopy(cwd.c_str());
}
