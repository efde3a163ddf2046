#include "KorvaImport/vntkorva.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "KorvaImport/korvaimport.h"
#include "foundation/keystore.h"
#include "foundation/message.h"
#include "foundation/path.h"
#include "foundation/wrappers.h"
#include "platform/module.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"

namespace {

// Loading and saving the road file.
bool LoadRoadFile(SfDb* db, const char* path) { return boSfFileLoad(db, path) != 0; }
bool SaveRoadFile(SfDb* db, const char* path) { return boSfFileSave(db, path) != 0; }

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
      ShowWarning(fmt::format("The road file \"{}\" cannot be read (not a road file, cut off or of a newer "
                              "version). It is left unchanged and nothing was imported.",
                              roadFile));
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
  if (!boSfSettingsLoad(factorySettings)) {
    iMsgWarning("Failed to read GRDSLIB_FACTORY_SETTINGS");
  } else {
    try {
      result = ConvertDatabase(genPath, roadFile, flags, logPath, useStatusText, runConverter);
    } catch (...) {
      // Loading or saving the road file ran out of memory: the road file keeps its bytes.
      vKorvaShowImportException(genPath);
      result = -1;
    }
  }
  vKeysDestroy(store);
  return result;
}
