// The exported entry end to end: factory settings, road file, log, design model, failures.
//
// The entry is called here as the static library holds it, so that message boxes can be captured;
// the converter runs only from the shared library's own folder and is exercised in
// vntkorva_shared_test.cpp.
#include "KorvaImport/vntkorva.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "platform/module.h"
#include "platform/msgbox.h"
#include "support/childrun.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

const std::string kSettings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
const std::string kSample = std::string(VNT_SOURCE_DIR) + "/samples/e6-hov";

// The identity block of a Kv21 road model, as the log holds it.
const std::string kIdentityKv21 =
    "Import KORVA database (.gen fil)\r\n"
    "Version: Kv21 Type: Road\r\n"
    "KORVA model version 10.0\r\n"
    "------------------------------------\r\n\r\n";

std::string SmallModel(double version, int type) {
  return "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": " +
         std::to_string(version) + ", \"model_type\": " + std::to_string(type) + "}}";
}

class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = plat::SetMessageBoxHandler([this](plat::MsgKind kind, const std::string&, const std::string& text,
                                                  unsigned flags) {
      boxes_.push_back({kind, text});
      return plat::DefaultButton(flags);
    });
    vKorvaSetReaders({});
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(previous_);
    vKorvaSetReaders({});
  }

  // A project "name.gen" (any text) with its design model beside it.
  std::string Project(const std::string& name, const std::string& model, const fs::path& folder = {}) {
    const fs::path dir = folder.empty() ? dir_ : folder;
    const std::string gen = (dir / name).string();
    EXPECT_TRUE(WriteFile(gen, "KORVA project\n"));
    if (!model.empty()) {
      EXPECT_TRUE(WriteFile(dir / (fs::path(name).stem().string() + ".kvdm.json"), model));
    }
    return gen;
  }
  std::string SampleProject() {
    fs::copy(kSample, dir_, fs::copy_options::recursive);
    return (dir_ / "e6-hov.gen").string();
  }

  int Run(const std::string& gen, unsigned flags, char** log, const std::string& settings = kSettings,
          unsigned statusText = 0) {
    return iVntKorvaConvertDatabase(gen.c_str(), road_.c_str(), flags, log, settings.c_str(), statusText, 0);
  }

  struct Box {
    plat::MsgKind kind;
    std::string text;
  };
  vnt_test::TempDir tmp_{"korva-entry-"};
  fs::path dir_ = tmp_.path();
  std::string road_ = (dir_ / "road.sfi").string();
  std::vector<Box> boxes_;
  plat::MessageBoxHandler previous_;
};

TEST_F(Entry, FlagsZeroWritesTheIdentityAndTheRoadFile) {
  const std::string gen = SampleProject();
  char* log = nullptr;
  ASSERT_EQ(Run(gen, 0, &log), 0);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(std::string(log), (dir_ / "e6-hov.log").string());
  EXPECT_EQ(ReadFile(log), kIdentityKv21);
  const std::string road = ReadFile(road_);
  EXPECT_NE(road.find("DATAVERSION 13"), std::string::npos) << road;
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(Entry, RailwayWithEverythingResetsTheCalculationSettings) {
  const std::string gen = Project("bane.gen", SmallModel(8.2, 2));
  char* log = nullptr;
  ASSERT_EQ(Run(gen, 65535, &log), 0);
  const std::string road = ReadFile(road_);
  for (const char* line : {"CALCTHEO 3", "CALCPHYS 4", "ROADTYPE 2", "CALCMODE 0"})
    EXPECT_NE(road.find(line), std::string::npos) << line << "\n" << road;
  EXPECT_NE(ReadFile(log).find("Version: Kv20 Type: Railway\r\nKORVA model version 8.2\r\n"), std::string::npos);
}

TEST_F(Entry, NoDesignModel) {
  const std::string gen = Project("p.gen", "");
  const struct {
    unsigned statusText;
    std::string line;
  } cases[] = {
      {1, "File not accessable (cannot be opened)\r\n"},
      {0, "Feil ved \xE5pning av KORVA database -2\r\n"},
  };
  for (const auto& c : cases) {
    char* log = nullptr;
    EXPECT_EQ(Run(gen, 65535, &log, kSettings, c.statusText), -1);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(ReadFile(log), c.line);
    EXPECT_FALSE(fs::exists(road_)) << "a failed import writes no road file";
  }
}

TEST_F(Entry, ModelVersionIsResetForEachImport) {
  char* log = nullptr;
  ASSERT_EQ(Run(Project("a.gen", SmallModel(8.2, 2)), 0, &log), 0);
  EXPECT_DOUBLE_EQ(dKorvaModelVersion, 8.2);
  EXPECT_EQ(Run(Project("b.gen", ""), 0, &log), -1);
  EXPECT_DOUBLE_EQ(dKorvaModelVersion, 0.0);
}

TEST_F(Entry, MissingFactorySettings) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  const std::string missing = (dir_ / "none.ini").string();
  const std::string pipe = (dir_ / "pipe.ini").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string toZero = (dir_ / "zero.ini").string();
  fs::create_symlink("/dev/zero", toZero);
  const struct {
    std::string settings;
    std::string why;  // the second line of the warning
  } cases[] = {
      {missing, "\"" + missing + "\": No such file or directory"},
      {dir_.string(), "\"" + dir_.string() + "\": Is a directory"},
      {"", "no factory-settings file was given"},
      // Never read: what they are.
      {"/dev/null", "\"/dev/null\": it is a character device, not an ini file"},
      {toZero, "\"" + toZero + "\": it is a character device, not an ini file"},
      {pipe, "\"" + pipe + "\": it is a named pipe, not an ini file"},
  };
  for (const auto& c : cases) {
    boxes_.clear();
    char sentinel = 0;
    char* log = &sentinel;
    EXPECT_EQ(Run(gen, 65535, &log, c.settings), -1);
    EXPECT_EQ(log, &sentinel) << "the out-parameter stays untouched";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, plat::MsgKind::Warning);
    EXPECT_EQ(boxes_[0].text, "Failed to read GRDSLIB_FACTORY_SETTINGS\n" + c.why);
    EXPECT_FALSE(fs::exists(dir_ / "p.log"));
    EXPECT_FALSE(fs::exists(road_));
  }
}

// A factory-settings file without entries in some sections is taken, with one warning that names
// the file and the sections whose codes then have no names.
TEST_F(Entry, FactorySettingsLackingSections) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  const std::string settings = (dir_ / "settings.ini").string();
  std::string allButTwo = ReadFile(kSettings);
  for (const char* section : {"[SectLayerPhysName]", "[MassCalcStandard]"})
    allButTwo.replace(allButTwo.find(section), std::string(section).size(), "[Unused]");
  const struct {
    std::string text;
    const char* named;  // a section the warning names
    bool all;           // every section is named
  } cases[] = {
      {"", "SectLayerPhysName", true},
      {"\x01\x02 not an ini file\n", "MassCalcStandard", true},
      {allButTwo, "SectLayerPhysName, MassCalcStandard", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFile(settings, c.text));
    boxes_.clear();
    EXPECT_EQ(Run(gen, 65535, nullptr, settings), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    const std::string& text = boxes_[0].text;
    EXPECT_NE(text.find("\"" + settings + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_EQ(text.find("RoadParam") != std::string::npos, c.all) << text;
  }
}

TEST_F(Entry, ExceptionInsideTheImport) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  ASSERT_EQ(Run(gen, 0, nullptr), 0);
  const std::string before = ReadFile(road_);
  vKorvaSetReaders({{KorvaStage::Alignments, "a reader that fails",
                     [](KorvaReadContext&) { throw std::runtime_error("broken table"); }}});
  char* log = nullptr;
  EXPECT_EQ(Run(gen, 65535, &log), -1);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(std::string(log), (dir_ / "p.log").string());
  EXPECT_EQ(ReadFile(log), kIdentityKv21) << "the log is closed, so all it got is on disk";
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Unknown error importing file: " + gen);
  EXPECT_EQ(ReadFile(road_), before) << "the road file is not written after a failure";
}

TEST_F(Entry, LogFallsBackToTheCurrentFolder) {
  // The log beside the project cannot be made (a folder holds its name): it goes to the current folder.
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  fs::create_directory(dir_ / "p.log");
  const fs::path cwd = fs::current_path();
  vnt_test::TempDir work("korva-cwd-");
  fs::current_path(work.path());
  char* log = nullptr;
  const int result = Run(gen, 0, &log);
  fs::current_path(cwd);
  EXPECT_EQ(result, 0);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(fs::path(log), work.path() / "p.log");
  EXPECT_EQ(ReadFile((work.path() / "p.log").string()), kIdentityKv21);
  EXPECT_TRUE(fs::is_directory(dir_ / "p.log"));
}

TEST_F(Entry, ReadOnlyProjectFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  const fs::path ro = dir_ / "ro";
  fs::create_directory(ro);
  const std::string gen = Project("p.gen", SmallModel(10.0, 1), ro);
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  char* log = nullptr;
  const int result = Run(gen, 0, &log);
  fs::current_path(cwd);
  EXPECT_EQ(result, 0);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(fs::path(log), dir_ / "p.log");
}

TEST_F(Entry, ProjectNamedLikeALogIsNeverDeleted) {
  const std::string gen = Project("p.log", SmallModel(10.0, 1));
  char* log = nullptr;
  ASSERT_EQ(Run(gen, 0, &log), 0);
  EXPECT_EQ(std::string(log), gen + ".log");
  EXPECT_EQ(ReadFile(gen), "KORVA project\n");
  EXPECT_EQ(ReadFile(log), kIdentityKv21);
}

TEST_F(Entry, LongPathsAreHandledWholeOrRefused) {
  // A project path of more than 400 characters, beyond the 256-character path buffers of the road
  // database and the log: the entry uses it whole.
  fs::path deep = dir_;
  for (int i = 0; i < 4; ++i) deep /= std::string(100, static_cast<char>('a' + i));
  fs::create_directories(deep);
  const std::string gen = Project("p.gen", SmallModel(10.0, 1), deep);
  ASSERT_GT(gen.size(), 400u);
  char* log = nullptr;
  ASSERT_EQ(Run(gen, 0, &log), 0);
  EXPECT_EQ(std::string(log), (deep / "p.log").string());
  EXPECT_EQ(ReadFile(log), kIdentityKv21);
  EXPECT_TRUE(fs::exists(road_));

  // A road file path too long for the road database is refused, never cut to another file's name.
  road_ = (deep / "road.sfi").string();
  EXPECT_EQ(Run(gen, 0, &log), -1);
  EXPECT_FALSE(fs::exists(road_));
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 3) << "p.gen, its model, p.log";
}

// A road file that cannot be written: the warning names it with the system's reason, the result is
// -1 and a file that was there keeps its bytes.
TEST_F(Entry, RoadFileThatCannotBeWritten) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  ASSERT_EQ(Run(gen, 0, nullptr), 0);
  const std::string good = ReadFile(road_);
  const std::string readOnly = (dir_ / "read-only.sfi").string();
  ASSERT_TRUE(WriteFile(readOnly, good));
  fs::permissions(readOnly, fs::perms::owner_read);

  // Writes beyond half the road file fail as on a full disk.
  struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
      ::getrlimit(RLIMIT_FSIZE, &old);
      previous = std::signal(SIGXFSZ, SIG_IGN);
      rlimit r = old;
      r.rlim_cur = bytes;
      ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
      ::setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, previous);
    }
    rlimit old{};
    void (*previous)(int) = nullptr;
  };

  const std::string locked = (dir_ / "locked.sfi").string();
  ASSERT_TRUE(WriteFile(locked, good));

  const struct {
    std::string road;
    const char* reason;  // the system's reason
    bool halfWay;        // under the file size limit above
    const char* after;   // what became of the road file
  } cases[] = {
      {(dir_ / "none" / "road.sfi").string(), "No such file or directory", false, "No road file was made."},
      {readOnly, "Permission denied", false, "It keeps its previous content."},
      {road_, "File too large", true, "It keeps its previous content."},
      {locked, "another process holds it locked", false, "It keeps its previous content."},
  };
  for (const auto& c : cases) {
    road_ = c.road;
    boxes_.clear();
    int result = 0;
    {
      std::optional<FileSizeLimit> limit;
      if (c.halfWay) limit.emplace(good.size() / 2);
      // Another holder's lock, through an open file of its own.
      const int fd = c.road == locked ? ::open(locked.c_str(), O_RDONLY | O_CLOEXEC) : -1;
      if (fd >= 0) ::flock(fd, LOCK_SH);
      result = Run(gen, 0, nullptr);
      if (fd >= 0) ::close(fd);
    }
    EXPECT_EQ(result, -1) << c.road;
    ASSERT_EQ(boxes_.size(), 1u) << c.road;
    EXPECT_EQ(boxes_[0].text, "The road file \"" + c.road + "\" was not written: " + c.reason + ". " + c.after);
    if (fs::exists(fs::path(c.road).parent_path())) {
      EXPECT_EQ(ReadFile(c.road), good) << c.road;
    }
  }
  EXPECT_EQ(ReadFile(readOnly), good);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().rfind("$$$_", 0), std::string::npos) << "a temporary file is left";
}

TEST_F(Entry, NullLogOutParameter) {
  EXPECT_EQ(Run(Project("p.gen", SmallModel(10.0, 1)), 0, nullptr), 0);
  EXPECT_TRUE(fs::exists(dir_ / "p.log"));
}

TEST_F(Entry, UnreadableRoadFileIsNeverOverwritten) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  ASSERT_EQ(Run(gen, 0, nullptr), 0);
  const std::string good = ReadFile(road_);
  std::string newer = good;
  newer.replace(newer.find("DATAVERSION 13"), 14, "DATAVERSION 14");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"newer data version", newer},
      {"not a road file", "[HEAD]\nsomething else\n"},
      {"cut off", good.substr(0, good.size() / 2)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFile(road_, c.bytes));
    boxes_.clear();
    char* log = nullptr;
    EXPECT_EQ(Run(gen, 65535, &log), -1) << c.what;
    EXPECT_EQ(ReadFile(road_), c.bytes) << c.what;
    ASSERT_FALSE(boxes_.empty()) << c.what;
    EXPECT_NE(boxes_.back().text.find(road_), std::string::npos) << c.what;
  }
}

// A road file that is a named pipe or a device, itself or behind a link, is refused at once with
// what it is (reading it would wait for a writer or never end): no log, no road file written. Each
// call runs in a child that is stopped if it does not return.
TEST_F(Entry, RoadFileThatIsAPipeOrADevice) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  const std::string pipe = (dir_ / "pipe.sfi").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string toZero = (dir_ / "zero.sfi").string();
  fs::create_symlink("/dev/zero", toZero);
  const struct {
    std::string road;
    const char* kind;  // what the warning calls it
  } cases[] = {{pipe, "a named pipe"}, {"/dev/zero", "a character device"}, {toZero, "a character device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    road_ = c.road;
    const vnt_test::ChildOutcome o = vnt_test::RunInChild(
        [&](std::string& report) {
          char* log = nullptr;
          const int result = Run(gen, 65535, &log);
          for (const Box& box : boxes_) report += box.text + "\n";
          return result == -1 ? 0 : 1;
        },
        30);
    EXPECT_TRUE(o.ended) << "the entry did not return";
    EXPECT_EQ(o.status, 0) << "the result is -1";
    EXPECT_EQ(o.report, "The road file \"" + c.road + "\" is " + c.kind +
                            ", not a road file: give the path of a file. It is left untouched and nothing was "
                            "imported.\n");
    EXPECT_FALSE(fs::exists(dir_ / "p.log")) << "the import did not run";
  }
  EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
  EXPECT_EQ(fs::read_symlink(toZero), "/dev/zero");
}

TEST_F(Entry, DllDirectoryIsRestored) {
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  for (const std::string& before : {std::string(), std::string("/opt/host/bin")}) {
    plat::SetDllDirectory(before);
    EXPECT_EQ(Run(gen, 0, nullptr), 0);
    EXPECT_EQ(plat::GetDllDirectory(), before);
  }
}

// The readers run in their stages by the flags: alignments with input data, the table stages only
// with flag 4, and the extent step after them.
TEST_F(Entry, ReaderStagesFollowTheFlags) {
  static std::vector<std::string> seen;
  vKorvaSetReaders({
      {KorvaStage::Alignments, "a", [](KorvaReadContext& c) { seen.push_back("align " + std::to_string(c.flags)); }},
      {KorvaStage::InputTables, "i", [](KorvaReadContext& c) { seen.push_back(c.design ? "tables" : "no design"); }},
      {KorvaStage::ResultProfiles, "r", [](KorvaReadContext&) { seen.push_back("profiles"); }},
      {KorvaStage::AfterTables, "b", [](KorvaReadContext&) { seen.push_back("after"); }},
  });
  std::string withResults = SmallModel(10.0, 1);
  withResults.insert(withResults.size() - 1, ", \"result_data\": {\"sections\": []}");
  const std::string gen = Project("p.gen", SmallModel(10.0, 1));
  const std::string genResults = Project("q.gen", withResults);
  const std::string genEmpty = Project("e.gen", "{\"format\": \"kvdesignmodel\", \"format_version\": 1}");
  const struct {
    const std::string& gen;
    unsigned flags;
    std::vector<std::string> seen;
  } cases[] = {
      {gen, 0, {"align 0"}},
      {gen, 3, {"align 3"}},
      {gen, 4, {"align 4", "tables", "after"}},
      {genResults, 12, {"align 12", "tables", "profiles", "after"}},
      {genEmpty, 65535, {"after"}},  // a model without data: only the steps that need none
  };
  for (const auto& c : cases) {
    seen.clear();
    EXPECT_EQ(Run(c.gen, c.flags, nullptr), 0);
    EXPECT_EQ(seen, c.seen) << c.flags;
  }
}

}  // namespace
