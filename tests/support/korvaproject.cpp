/*
 * Puts a KORVA project into a temporary folder, runs the import or export on it and reads the log
 * back into memory. Model or Sample goes first, since Import and Export take the path it returns.
 * Each run replaces the previous log.
 */
#include "support/korvaproject.h"

#include <filesystem>

#include "KorvaImport/korvaimport.h"
#include "foundation/keystore.h"
#include "roaddb/factorysettings.h"
#include "KorvaImport/vntkorva.h"
#include "roaddb/sfdb.h"

namespace fs = std::filesystem;

namespace vnt_test {

std::string KorvaProject::Model(const std::string& inDataKeys) {
  const std::string gen = (dir_.path() / "p.gen").string();
  WriteFile(gen, "KORVA project\n");
  // The comma is added only with keys present, because JSON allows none before a closing brace.
  WriteFile((dir_.path() / "p.kvdm.json").string(),
            "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": 10.0, "
            "\"model_type\": 1" + (inDataKeys.empty() ? "" : ", " + inDataKeys) + "}}");
  return gen;
}

std::string KorvaProject::Sample(const std::string& name) {
  // Copying the same sample twice into one project throws, as existing files are not overwritten.
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/" + name, dir_.path() / name, fs::copy_options::recursive);
  return (dir_.path() / name / (name + ".gen")).string();
}

int KorvaProject::Import(const std::string& gen, SfDb* db, unsigned flags) {
  // If the call leaves this null, the log becomes empty instead of keeping the previous run's
  // text.
  char* path = nullptr;
  const int result = iKorvaImportDatabaseGuarded(gen.c_str(), db, flags, &path, 0, 0);
  log_ = path ? ReadFile(path) : "";
  return result;
}

int KorvaProject::Export(const std::string& gen, unsigned flags) {
  const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
  char* path = nullptr;
  const int result = iVntKorvaConvertDatabase(gen.c_str(), roadPath().c_str(), flags, &path, settings.c_str(), 0, 0);
  log_ = path ? ReadFile(path) : "";
  road_ = ReadFile(roadPath());
  return result;
}

void KorvaTableTest::SetUp() { vKorvaSetReaders({}); }

int KorvaTableTest::Import(const std::string& keys) {
  return project_.Import(project_.Model(keys), db, kKorvaFlagTables);
}

SfDesign* KorvaTableTest::Design() const { return pSfDbGetDesign(db); }

bool LoadSampleSettings() {
  // Created once and reused; clearing it on each call drops keys left by earlier tests.
  static KeyStore* const store = KeysCreate();
  vKeysSelect(store);
  vKeysClear();
  return boSfSettingsLoad(VNT_SOURCE_DIR "/samples/factory-settings.ini") == 1;
}

}  // namespace vnt_test
