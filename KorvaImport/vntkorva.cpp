#include "KorvaImport/vntkorva.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "KorvaImport/korvaimport.h"
#include "foundation/keystore.h"
#include "foundation/message.h"
#include "foundation/path.h"
#include "foundation/wrappers.h"
#include "platform/fileio.h"
#include "platform/module.h"
#include "platform/winerror.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"

namespace {

bool IsFolder(const char* path) {
  std::error_code error;
  return path && std::filesystem::is_directory(path, error);
}

// Why a road file that is there was not read: a folder, or another kind of file that is no regular
// file (the reader never opens one: a pipe or a device would never end), the system's reason when it
// cannot be opened, else its content.
std::string UnreadRoadFileText(const char* path) {
  if (IsFolder(path))
    return fmt::format("The road file \"{}\" is a folder, not a road file: give the path of a file. The folder is "
                       "left untouched and nothing was imported.",
                       path);
  if (const std::string kind = plat::FileKindAt(path); !kind.empty())
    return fmt::format("The road file \"{}\" is {}, not a road file: give the path of a file. It is left "
                       "untouched and nothing was imported.",
                       path, kind);
  // Opened without blocking: a pipe that took the file's place meanwhile would wait for a writer.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    return fmt::format("The road file \"{}\" cannot be read: {}. It is left unchanged and nothing was imported.",
                       path, plat::ErrnoText(err));
  }
  struct stat st {};
  const bool empty = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
  ::close(fd);
  if (empty)
    return fmt::format("The road file \"{}\" is empty (0 bytes): it holds no road. It is left unchanged and nothing "
                       "was imported; remove it to have the import make a new road file there.",
                       path);
  return fmt::format("The road file \"{}\" cannot be read (not a road file, cut off or of a newer version). It is "
                     "left unchanged and nothing was imported.",
                     path);
}

// Loading and saving the road file. A road file that cannot be written is named with the system's
// reason; the file keeps its previous content (the save replaces it only when the new one is whole).
bool LoadRoadFile(SfDb* db, const char* path) { return boSfFileLoad(db, path) != 0; }
bool SaveRoadFile(SfDb* db, const char* path) {
  const bool existed = path && boFileExists(path);
  if (boSfFileSave(db, path)) return true;
  const int code = plat::GetLastError();
  ShowWarning(fmt::format("The road file \"{}\" was not written: {}. {}", path ? path : "",
                          code == plat::kErrorSharingViolation ? "another process holds it locked"
                          : code != plat::kErrorSuccess        ? plat::WinErrorText(code)
                                                               : "a part of it could not be written",
                          existed ? "It keeps its previous content." : "No road file was made."));
  return false;
}

// The factory settings of path in the current store: a file that cannot be read is named with the
// system's reason (after the system's own warning text), a pipe or a device (which the ini reader
// never reads) with what it is; one that lacks sections is taken with a warning that names them,
// since codes of those sections then have no names.
bool LoadFactorySettings(const char* path) {
  if (!boSfSettingsLoad(path)) {
    const int code = plat::GetLastError();
    const std::string kind = path && *path && !IsFolder(path) ? plat::FileKindAt(path) : std::string();
    const std::string why = !path || !*path ? std::string("no factory-settings file was given")
                            : !kind.empty() ? fmt::format("\"{}\": it is {}, not an ini file", path, kind)
                                            : fmt::format("\"{}\": {}", path, plat::WinErrorText(code));
    iMsgWarning(fmt::format("Failed to read GRDSLIB_FACTORY_SETTINGS\n{}", why).c_str());
    return false;
  }
  std::string lacking;
  int count = 0;
  for (int i = 0; i < kSfSettingsSectionCount; ++i) {
    if (boSfSettingsFirst(i, nullptr, nullptr)) continue;
    lacking += fmt::format("{}{}", lacking.empty() ? "" : ", ", sSfSettingsSectionName(i));
    ++count;
  }
  if (count > 0)
    ShowWarning(fmt::format("The factory settings \"{}\" have no entries in {} of their {} sections ({}): the "
                            "codes of those sections have no names in this import.",
                            path, count, kSfSettingsSectionCount, lacking));
  return true;
}

// Sets the library's folder as the process DLL directory and restores the previous one on leaving.
class DllDirectoryScope {
 public:
  DllDirectoryScope() : previous_(plat::GetDllDirectory()) { plat::SetDllDirectory(plat::ModuleFolder()); }
  ~DllDirectoryScope() { plat::SetDllDirectory(previous_); }
  DllDirectoryScope(const DllDirectoryScope&) = delete;
  DllDirectoryScope& operator=(const DllDirectoryScope&) = delete;

 private:
  std::string previous_;  // the directory before the call; empty: none
};

struct DbDeleter {
  void operator()(SfDb* db) const { vSfDbDelete(db); }
};

int ConvertDatabase(const char* genPath, const char* roadFile, unsigned flags, char** logPath, unsigned useStatusText,
                    unsigned runConverter) {
  std::unique_ptr<SfDb, DbDeleter> db(SfDbCreate());
  if (!db) return -1;
  int result = -1;
  {
    DllDirectoryScope dllDirectory;
    const bool exists = roadFile && boFileExists(roadFile);
    if (!LoadRoadFile(db.get(), roadFile) && exists) {
      // A file that is there but cannot be read is never replaced by a new one.
      ShowWarning(UnreadRoadFileText(roadFile));
      return -1;
    }
    result = iKorvaImportDatabaseGuarded(genPath, db.get(), flags, logPath, useStatusText, runConverter);
  }
  if (result >= 0 && !SaveRoadFile(db.get(), roadFile)) result = -1;
  return result;
}

}  // namespace

int iVntKorvaConvertDatabase(const char* genPath, const char* roadFile, unsigned int flags, char** logPath,
                             const char* factorySettings, unsigned int useStatusText, unsigned int runConverter) {
  KeyStore* store = KeysCreate();
  vKeysClear();
  int result = -1;
  if (LoadFactorySettings(factorySettings)) {
    try {
      result = ConvertDatabase(genPath, roadFile, flags, logPath, useStatusText, runConverter);
    } catch (...) {
      // Loading or saving the road file ran out of memory: the road file keeps its bytes.
      vKorvaShowImportException(genPath);
      result = -1;
    }
  }
  vKeysDestroy(store);
  // The road database and the design model are gone: the allocator hands their pages back to the
  // system, so that a host running for hours does not keep the peak of its largest import.
  malloc_trim(0);
  return result;
}
