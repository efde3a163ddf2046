#include "roadfile/sffile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "design/design.h"
#include "foundation/filetime.h"
#include "foundation/pathstd.h"
#include "foundation/str.h"
#include "foundation/tempfile.h"
#include "foundation/textstd.h"
#include "foundation/wrappers.h"
#include "platform/winerror.h"
#include "roadfile/sfsection.h"

namespace {

SfFileAfterLoadHook gAfterLoadHook = nullptr;  // the process-wide after-load hook

constexpr int kSfFileNewestReadable = 13;  // a higher DATAVERSION is refused

// Declares the section(s) of one registry entry: through its own declare function, else one section
// of its name and kind with the listed columns.
void Declare(SfFileWriter& w, const SfFileSection& s) {
  if (s.declare) {
    s.declare(w);
    return;
  }
  AfSect* sect = w.Add(s.name, s.kind);
  if (!sect || !s.columns) return;
  const std::vector<std::string> names = SplitText(s.columns, ";");
  for (size_t i = 0; i < names.size(); ++i) vAfSectSetColumn(w.doc, sect, static_cast<int>(i), names[i].c_str());
}

bool Writes(const SfFileSection& s, const SfDb* db) {
  if (!s.present || !s.write) return false;
  if ((s.flags & kSfSectNeedsDesign) && !pSfDbGetDesign(db)) return false;
  return s.present(db);
}

// The target's permission bits given to the temporary file that will replace it.
void KeepPermissions(const std::string& target, const std::string& temp) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(temp.c_str(), st.st_mode & 0777);
}

// The most symbolic links one path is followed through, as many as the system follows.
constexpr int kMaxLinks = 40;

}  // namespace

// =============================================================================================
// Writing

int boSfFileWriteDb(SfDb* db, const char* path) {
  if (!db) return 0;
  AfDoc* doc = AfDocCreate(path);
  if (!doc) return 0;
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "DATAVERSION", fmt::format("{}", kSfFileDataVersion).c_str());
  if (*sSfDbGetMarket(db)) vAfKeySet(doc, nullptr, "MARKET", sSfDbGetMarket(db));
  const std::string guid = SfDbGetGuid(db);
  if (!guid.empty()) vAfKeySet(doc, nullptr, "GUID", guid.c_str());

  struct Pending {
    const SfFileSection* section;  // the entry
    SfFileWriter writer;           // its declared sections
  };
  std::vector<Pending> pending;
  for (const SfFileSectionEntry& e : SfFileSections()) {
    if (!Writes(*e.section, db)) continue;
    Pending p{e.section, {}};
    p.writer.doc = doc;
    p.writer.db = db;
    Declare(p.writer, *e.section);
    if (p.writer.sect) pending.push_back(std::move(p));
  }
  bool ok = boAfDocWriteHeader(doc);
  for (Pending& p : pending)
    if (!p.section->write(p.writer)) ok = false;
  vAfDocFlush(doc);
  ok = ok && !boAfDocWriteFailed(doc);
  vAfDocClose(doc);
  return ok ? 1 : 0;
}

// A save writes through links, so that they stay links and the file behind them takes the new
// content; a link that names a missing file gives that file, which the save creates, as writing
// through the link would. A relative link is read from the folder that holds it.
std::string SfFileBehindLinks(const std::string& path) {
  std::string file = path;
  for (int links = 0;; ++links) {
    struct stat st;
    // A path that cannot be looked at is saved as it is; the save then names the system's reason.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    if (links == kMaxLinks) {
      plat::SetLastErrorFromErrno(ELOOP);
      return {};
    }
    std::error_code error;
    const std::string next = std::filesystem::read_symlink(file, error).string();
    if (error || next.empty()) {
      plat::SetLastErrorFromErrno(error ? error.value() : ENOENT);
      return {};
    }
    const auto slash = file.find_last_of('/');
    file = next[0] == '/' || slash == std::string::npos ? next : file.substr(0, slash + 1) + next;
  }
}

int boSfFileSave(SfDb* db, const char* path) {
  plat::SetLastError(plat::kErrorSuccess);
  if (!db) return 0;
  if (path && *path && path != sSfDbGetPath(db)) {
    // A path too long for the database would be cut and name another file.
    if (std::strlen(path) >= sizeof db->path) {
      plat::SetLastErrorFromErrno(ENAMETOOLONG);
      return 0;
    }
    vSfDbSetPath(db, path);
  }
  const std::string target = sSfDbGetPath(db);
  if (target.empty()) {
    plat::SetLastError(plat::kErrorInvalidParameter);
    return 0;
  }
  if (SfDbGetGuid(db).empty() && boCanCreateGuid()) vSfDbSetGuid(db, NewGuidString());
  // The database keeps the path as given; a link on it is written through.
  const std::string file = SfFileBehindLinks(target);
  if (file.empty()) return 0;

  // Always beside the file written, so that the final rename stays on one file system, and named
  // after it ("$$$_<name>.XXXXXXXX.tmp"), so that one left by a process that was killed outright
  // says whose it is. SIGINT and SIGTERM during the save remove it before they end the process.
  const TempFileInterruptGuard guard(file);
  const std::string& temp = guard.path();
  if (temp.empty()) return 0;
  bool ok = boSfFileWriteDb(db, temp.c_str()) != 0;
  if (ok) {
    KeepPermissions(file, temp);
    ok = boFileReplace(file.c_str(), temp.c_str());
  }
  if (!ok) {
    const int reason = plat::GetLastError();
    ::unlink(temp.c_str());
    plat::SetLastError(reason);
    return 0;
  }
  vSfDbSetChanged(db, 0);
  vSfDesignSetModified(pSfDbGetDesign(db), 0);
  FileTime t = 0;
  if (GetFileWriteTime(file, &t)) vSfDbSetFileTime(db, t);
  return 1;
}

int boSfFileSaveKeepState(SfDb* db, const char* path) {
  if (!db) return 0;
  const std::string oldPath = sSfDbGetPath(db);
  const int changed = db->changed;
  const int modified = iSfDbGetModified(db);
  const int designModified = boSfDesignIsModified(pSfDbGetDesign(db));
  const int result = boSfFileSave(db, path);
  vSfDbSetPath(db, oldPath.c_str());
  vSfDbSetChanged(db, changed);
  vSfDbSetModified(db, modified);
  vSfDesignSetModified(pSfDbGetDesign(db), designModified);
  return result;
}

// =============================================================================================
// Reading

int iSfFileDataVersion(AfDoc* doc) { return iStrToInt(sAfKeyGet(doc, nullptr, "DATAVERSION"), nullptr); }

AfDoc* SfFileOpen(SfDb* /*db*/, const char* path) {
  if (!path || !*path) return nullptr;
  const std::string cwd = GetCurrentDir();
  const std::string full = MakeAbsolutePath(path, cwd);
  if (full.empty()) return nullptr;
  // Only a regular file is read: a pipe would hold the open until a writer comes, and a device such
  // as /dev/zero gives a first line that never ends.
  struct stat st;
  if (::stat(full.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  AfDoc* doc = AfDocOpenFile(full.c_str());
  if (!doc) return nullptr;
  if (!EqualsNoCase(sAfDocGetType(doc), "sfi")) {
    vAfDocClose(doc);
    return nullptr;
  }
  const int version = iSfFileDataVersion(doc);
  if (version > kSfFileNewestReadable) {
    ShowWarning(fmt::format("Can't read file \"{}\". Too new version ({})", MakeRelativePath(full, cwd), version));
    vAfDocClose(doc);
    return nullptr;
  }
  // The identifier check against other loaded files needs new identifiers, which this system never
  // makes (boCanCreateGuid), so the open document is the result.
  return doc;
}

void vSfFileReadDb(AfDoc* doc, SfDb* db, const char* path) {
  if (!doc || !db) return;
  const char* file = path ? path : "";
  vSfDbReset(db);
  FileTime t = 0;
  if (!GetFileWriteTime(file, &t)) t = GetSystemFileTime();
  vSfDbSetFileTime(db, t);
  vSfDbSetDesign(db, SfDesignCreate());
  if (std::strlen(file) < sizeof db->path) vSfDbSetPath(db, file);

  vSfDbSetDocVersion(db, iAfDocGetVersion(doc));
  SfFileReader r;
  r.doc = doc;
  r.db = db;
  r.dataVersion = iSfFileDataVersion(doc);
  r.path = file;
  vSfDbSetDataVersion(db, r.dataVersion);
  vSfDbSetMarket(db, sAfKeyGet(doc, nullptr, "MARKET"));
  if (const char* guid = sAfKeyGet(doc, nullptr, "GUID"); *guid) vSfDbSetGuid(db, guid);

  std::vector<SfFileSectionEntry> order = SfFileSections();
  std::stable_sort(order.begin(), order.end(),
                   [](const SfFileSectionEntry& a, const SfFileSectionEntry& b) { return a.readRank < b.readRank; });
  for (const SfFileSectionEntry& e : order) {
    const SfFileSection& s = *e.section;
    if (!s.read) continue;
    if (s.onlyAfter && !r.Found(s.onlyAfter)) continue;
    if (s.unlessFound && r.Found(s.unlessFound)) continue;
    AfSect* sect = pAfSectFind(doc, s.name, s.kind);
    if (!sect) continue;
    r.found.insert(s.name);
    r.sect = sect;
    s.read(r);
  }
  r.sect = nullptr;
  for (const SfFileFixup* f : SfFileFixups()) f->run(r);

  SfDesign* design = pSfDbGetDesign(db);
  if (iSfDesignGetSuperstructMode(design) == 1 && !r.GaveEntry("SPECIALGRADINGS") &&
      !r.GaveEntry("STONEEXCAVATIONSLOPES"))
    vSfDesignSetSuperstructMode(design, 0);
  vSfFileRunAfterLoadHook(db);
}

int boSfFileLoad(SfDb* db, const char* path) {
  AfDoc* doc = SfFileOpen(db, path);
  if (!doc) return 0;
  vSfFileReadDb(doc, db, path);
  vAfDocClose(doc);
  return 1;
}

void vSfFileSetAfterLoadHook(SfFileAfterLoadHook hook) { gAfterLoadHook = hook; }

void vSfFileRunAfterLoadHook(SfDb* db) {
  if (gAfterLoadHook) gAfterLoadHook(db);
}
