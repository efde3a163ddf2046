// The shared library as a host loads it: its one export, and the converter run from its folder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

using ConvertFn = int (*)(const char*, const char*, unsigned, char**, const char*, unsigned, unsigned);

const std::string kLibrary = std::string(VNT_BINARY_DIR) + "/lib/libvntkorva.so";
const std::string kSettings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
const std::string kModel =
    "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": 10.0, "
    "\"model_type\": 1}}";

class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loaded once and kept, as a host keeps it: the library's temporary-string area keeps its small
    // control record for the life of the process.
    static void* const handle = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    handle_ = handle;
    ASSERT_NE(handle_, nullptr) << dlerror();
    convert_ = reinterpret_cast<ConvertFn>(dlsym(handle_, "iVntKorvaConvertDatabase"));
    ASSERT_NE(convert_, nullptr);
    // A folder with a blank in its name: the ".gen" path must reach the converter as one argument.
    dir_ = tmp_.path() / "my project";
    fs::create_directory(dir_);
    gen_ = (dir_ / "p.gen").string();
    road_ = (dir_ / "road.sfi").string();
  }
  int Convert(unsigned flags, unsigned runConverter, std::string* log) {
    char* out = nullptr;
    const int r = convert_(gen_.c_str(), road_.c_str(), flags, &out, kSettings.c_str(), 0, runConverter);
    *log = out ? ReadFile(out) : "<no log>";
    return r;
  }

  void* handle_ = nullptr;
  ConvertFn convert_ = nullptr;
  vnt_test::TempDir tmp_{"korva-shared-"};
  fs::path dir_;
  std::string gen_, road_;
};

TEST_F(SharedLibrary, ExportsOnlyTheEntry) {
  EXPECT_EQ(dlsym(handle_, "iKorvaImportDatabase"), nullptr);
  EXPECT_EQ(dlsym(handle_, "_Z20iKorvaImportDatabasePKcP4SfDbjPPcjj"), nullptr);
  EXPECT_EQ(dlsym(handle_, "vSfDbDelete"), nullptr);
}

TEST_F(SharedLibrary, ConverterConvertsTheProject) {
  // The stand-in converts a ".gen" file that holds a design model into the sidecar.
  ASSERT_TRUE(WriteFile(gen_, kModel));
  std::string log;
  EXPECT_EQ(Convert(0, 1, &log), 0);
  EXPECT_EQ(log.rfind("Import KORVA database (.gen fil)\r\nVersion: Kv21 Type: Road\r\n", 0), 0u) << log;
  EXPECT_TRUE(fs::exists(dir_ / "p.kvdm.json"));
  EXPECT_TRUE(fs::exists(road_));
}

TEST_F(SharedLibrary, ConverterFailures) {
  ASSERT_TRUE(WriteFile(gen_, kModel));
  std::string log;
  ASSERT_EQ(Convert(0, 1, &log), 0);  // a road file to keep
  const std::string road = ReadFile(road_);
  const struct {
    const char* exit;
    std::string log;
  } cases[] = {
      {"232", "Feil kode 0: GEN / VEG / TER / MAS / VPR / HOR / VRT ikke funnet\r\n"},
      {"231", "Feil kode -1: Feil ved konvertering av KORVA gen database\r\n"},
      {"1", "Feil kode 1: Feil ved kj\xF8ring av " + std::string(VNT_BINARY_DIR) + "/lib/vntkorva_convert_gen.exe\r\n"},
      {"5", "\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFile(gen_, std::string("#exit ") + c.exit + "\n"));
    EXPECT_EQ(Convert(65535, 1, &log), -1) << c.exit;
    EXPECT_EQ(log, c.log) << c.exit;
    EXPECT_EQ(ReadFile(road_), road) << c.exit;
  }
}

TEST_F(SharedLibrary, MissingProjectWithoutConverterRun) {
  std::string log;
  EXPECT_EQ(Convert(0, 0, &log), -1);
  EXPECT_EQ(log, "Feil ved \xE5pning av KORVA database -2\r\n");
}

}  // namespace
