// The road file frame: the header and the sections a database of defaults writes, the versions and
// types a load accepts or refuses, the save through a temporary file beside the target with its
// failures, and the registry's writing order, reading order and reading conditions.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "foundation/pathstd.h"
#include "platform/msgbox.h"
#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sffile.h"
#include "roadfile/sfsection.h"
#include "support/childrun.h"
#include "support/tempdir.h"

namespace {

// Deletes a database with its design data (freed here in case the design type has no part hooks).
void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}


namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

// The declared section names of a road file's head, in file order.
std::vector<std::string> DeclaredSections(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; (at = text.find("\r\n[O_", at)) != std::string::npos; at += 5)
    out.push_back(text.substr(at + 5, text.find(']', at) - at - 5));
  return out;
}

// The names of the files in a folder that a save makes for a while.
std::vector<std::string> TempFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("$$$_", 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class SfFileTest : public testing::Test {
 protected:
  void SetUp() override {
    db_ = SfDbCreate();
    plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
      boxes_.push_back(text);
      return plat::kIdOk;
    });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    vSfFileSetSections({});
    DeleteDb(db_);
  }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  vnt_test::TempDir dir_{"sffile"};
  SfDb* db_ = nullptr;
  std::vector<std::string> boxes_;
};

TEST_F(SfFileTest, DefaultsWriteVersionThirteenAndTheAlwaysWrittenSections) {
  const std::string path = Path("road.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("\r\nDATAVERSION 13\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("MARKET"), std::string::npos);
  EXPECT_EQ(text.find("GUID"), std::string::npos);
  EXPECT_EQ(DeclaredSections(text), (std::vector<std::string>{"SECTPARAMS", "MASSCALC"}));

  // Loading gives design data, whose build settings are always written; from then on saving writes
  // the same sections in the same order.
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  EXPECT_NE(pSfDbGetDesign(db_), nullptr);
  ASSERT_EQ(boSfFileSave(db_, nullptr), 1);
  const std::string withDesign = ReadFile(path);
  EXPECT_EQ(DeclaredSections(withDesign),
            (std::vector<std::string>{"SECTPARAMS", "MASSCALC", "SURFGEN_BUILDSETTINGS"}));
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  ASSERT_EQ(boSfFileSave(db_, nullptr), 1);
  EXPECT_EQ(ReadFile(path), withDesign);

  vSfDbSetMarket(db_, "Nor");
  vSfDbSetGuid(db_, "{1234}");
  ASSERT_EQ(boSfFileSave(db_, nullptr), 1);
  const std::string marked = ReadFile(path);
  EXPECT_NE(marked.find("\r\nMARKET Nor\r\n"), std::string::npos);
  EXPECT_NE(marked.find("\r\nGUID {1234}\r\n"), std::string::npos);
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, path.c_str()), 1);
  EXPECT_STREQ(sSfDbGetMarket(back), "Nor");
  EXPECT_EQ(SfDbGetGuid(back), "{1234}");
  EXPECT_EQ(iSfDbGetDataVersion(back), 13);
  EXPECT_STREQ(sSfDbGetPath(back), path.c_str());
  DeleteDb(back);
}

TEST_F(SfFileTest, VersionsAndTypes) {
  const std::string good = Path("good.sfi");
  ASSERT_EQ(boSfFileSave(db_, good.c_str()), 1);
  const std::string text = ReadFile(good);

  struct Case {
    const char* what;
    std::string text;
    int loaded;
    int dataVersion;
  };
  const Case cases[] = {
      {"version 13", text, 1, 13},
      {"no version", Replace(text, "DATAVERSION 13\r\n", ""), 1, 0},
      {"upper-case type", Replace(text, "_FILETYPE sfi", "_FILETYPE SFI"), 1, 13},
      {"version 14", Replace(text, "DATAVERSION 13", "DATAVERSION 14"), 0, -1},
      {"other type", Replace(text, "_FILETYPE sfi", "_FILETYPE sfx"), 0, -1},
      {"no end line", Replace(text, "[END]", "[XYZ]"), 0, -1},
  };
  for (const Case& c : cases) {
    const std::string path = Path("case.sfi");
    ASSERT_TRUE(WriteFile(path, c.text));
    boxes_.clear();
    vSfDbSetMarket(db_, "Kept");
    vSfDbSetDataVersion(db_, 77);
    EXPECT_EQ(boSfFileLoad(db_, path.c_str()), c.loaded) << c.what;
    if (c.loaded) {
      EXPECT_EQ(iSfDbGetDataVersion(db_), c.dataVersion) << c.what;
      EXPECT_STREQ(sSfDbGetMarket(db_), "") << c.what;
      EXPECT_TRUE(boxes_.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(iSfDbGetDataVersion(db_), 77) << c.what;  // untouched
    EXPECT_STREQ(sSfDbGetMarket(db_), "Kept") << c.what;
    if (std::string(c.what) == "version 14") {
      const std::string shown = MakeRelativePath(path, GetCurrentDir());
      EXPECT_EQ(boxes_, (std::vector<std::string>{"Can't read file \"" + shown + "\". Too new version (14)"}));
    } else {
      EXPECT_TRUE(boxes_.empty()) << c.what;
    }
  }
  EXPECT_EQ(boSfFileLoad(db_, Path("missing.sfi").c_str()), 0);
}

// Only a regular file is read: a named pipe or a device, itself or behind a link, is refused at once
// and leaves the database untouched (a pipe would hold the open until a writer came, /dev/zero gives
// a first line that never ends). Each load runs in a child that is stopped if it does not return.
TEST_F(SfFileTest, PipesAndDevicesAreRefused) {
  ASSERT_EQ(::mkfifo(Path("pipe.sfi").c_str(), 0600), 0);
  fs::create_symlink("pipe.sfi", Path("to-pipe.sfi"));
  fs::create_symlink("/dev/zero", Path("to-zero.sfi"));
  for (const std::string& path : {Path("pipe.sfi"), std::string("/dev/zero"), Path("to-pipe.sfi"),
                                  Path("to-zero.sfi"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    const vnt_test::ChildOutcome o = vnt_test::RunInChild(
        [&](std::string& report) {
          vSfDbSetMarket(db_, "Kept");
          const int loaded = boSfFileLoad(db_, path.c_str());
          report = sSfDbGetMarket(db_);
          for (const std::string& box : boxes_) report += "\n" + box;
          return loaded;
        },
        30);
    EXPECT_TRUE(o.ended) << "the load did not return";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.report, "Kept") << "untouched, and no message";
  }
}

// A section that records, while it is written, the temporary files lying in a folder.
fs::path gProbeDir;
std::vector<std::string> gProbeSeen;
bool gProbeFails = false;

const SfFileSection kProbe = {
    .name = "PROBE",
    .present = [](const SfDb*) { return true; },
    .write = [](SfFileWriter& w) {
      gProbeSeen = TempFiles(gProbeDir);
      w.Line("X 1");
      return !gProbeFails;
    },
};

TEST_F(SfFileTest, SaveWritesBesideTheTargetAndKeepsItsPermissions) {
  const std::string path = Path("road.sfi");
  ASSERT_TRUE(WriteFile(path, "old"));
  ::chmod(path.c_str(), 0640);
  vSfFileSetSections({{&kProbe, 1}});
  gProbeDir = dir_.path();
  gProbeFails = false;
  vSfDbSetChanged(db_, 1);
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  EXPECT_EQ(gProbeSeen.size(), 1u);  // the temporary file, while it was written
  EXPECT_TRUE(TempFiles(dir_.path()).empty());
  EXPECT_EQ(boSfDbIsChanged(db_), 0);
  EXPECT_NE(lSfDbGetFileTime(db_), 0);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_NE(ReadFile(path).find("[+O_PROBE]\r\nX 1\r\n"), std::string::npos);

  // A path without a folder part: the temporary file is made in the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  gProbeSeen.clear();
  EXPECT_EQ(boSfFileSave(db_, "plain.sfi"), 1);
  fs::current_path(before);
  EXPECT_EQ(gProbeSeen.size(), 1u);
  EXPECT_TRUE(fs::exists(dir_.path() / "plain.sfi"));
}

TEST_F(SfFileTest, FailedSaveKeepsTheTargetAndLeavesNoTemporaryFile) {
  const std::string path = Path("road.sfi");
  vSfFileSetSections({{&kProbe, 1}});
  gProbeDir = dir_.path();

  // A write that fails, and a target that cannot be replaced.
  for (const bool readOnly : {false, true}) {
    ASSERT_TRUE(WriteFile(path, "old content"));
    ::chmod(path.c_str(), readOnly ? 0444 : 0644);
    gProbeFails = !readOnly;
    vSfDbSetChanged(db_, 1);
    EXPECT_EQ(boSfFileSave(db_, path.c_str()), 0) << readOnly;
    EXPECT_EQ(ReadFile(path), "old content") << readOnly;
    EXPECT_TRUE(TempFiles(dir_.path()).empty()) << readOnly;
    EXPECT_EQ(boSfDbIsChanged(db_), 1) << readOnly;
  }
  gProbeFails = false;
  // A folder that does not exist gives no temporary file at all.
  EXPECT_EQ(boSfFileSave(db_, Path("none/road.sfi").c_str()), 0);
}

// A large section; with gBulkRaise set, the writer itself sends that signal half-way through, after
// going to the root folder when gBulkMoves is set.
int gBulkRaise = 0;
bool gBulkMoves = false;
constexpr int kBulkLines = 200000;

const SfFileSection kBulk = {
    .name = "BULK",
    .present = [](const SfDb*) { return true; },
    .write = [](SfFileWriter& w) {
      for (int i = 0; i < kBulkLines; ++i) {
        if (i == kBulkLines / 2 && gBulkRaise != 0) {
          if (gBulkMoves && ::chdir("/") != 0) return false;
          ::raise(gBulkRaise);
        }
        const std::string line = "X " + std::to_string(i) + " ................................................";
        w.Line(line.c_str());
      }
      return true;
    },
};

// The temporary file of a save is named after the road file it replaces and lies beside it.
TEST_F(SfFileTest, TemporaryFileIsNamedAfterTheRoadFile) {
  vSfFileSetSections({{&kProbe, 1}});
  gProbeDir = dir_.path();
  gProbeFails = false;
  const std::string longName = std::string(250, 'n') + ".sfi";
  const struct {
    std::string name;     // the road file
    std::string seenTop;  // how the temporary file's name begins
  } cases[] = {
      {"road.sfi", "$$$_road.sfi."},
      {"my road.sfi", "$$$_my road.sfi."},
      {longName, "$$$_" + longName.substr(0, 238) + "."},  // cut to fit the folder's entries
  };
  // Saved by name from the road file's folder, as the long name leaves no room for a folder in the
  // road database's path.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gProbeSeen.clear();
    ASSERT_EQ(boSfFileSave(db_, c.name.c_str()), 1);
    ASSERT_EQ(gProbeSeen.size(), 1u);
    const std::string& seen = gProbeSeen[0];
    EXPECT_EQ(seen.rfind(c.seenTop, 0), 0u) << seen;
    EXPECT_EQ(seen.size(), c.seenTop.size() + 8 + 4) << seen;
    EXPECT_EQ(seen.substr(seen.size() - 4), ".tmp") << seen;
    EXPECT_TRUE(TempFiles(dir_.path()).empty());
    EXPECT_TRUE(fs::exists(dir_.path() / c.name));
  }
  fs::current_path(before);
}

// SIGINT or SIGTERM during a large save ends the process as the signal does, and removes the
// temporary file first; the road file holds its whole old or whole new content. The signal comes
// from the writer itself half-way through, and from outside at a moment while the temporary file is
// there; a road file named relative to the current folder loses its temporary file also when the
// process has gone to another folder meanwhile.
TEST_F(SfFileTest, InterruptedSaveLeavesNoTemporaryFile) {
  vSfFileSetSections({{&kBulk, 1}});
  const std::string path = Path("road.sfi");
  gBulkRaise = 0;
  ASSERT_EQ(boSfFileSave(db_, Path("whole.sfi").c_str()), 1);
  const std::string whole = ReadFile(Path("whole.sfi"));
  ASSERT_GT(whole.size(), 10'000'000u);
  const struct {
    int sig;
    bool fromOutside;
    bool relative;  // saved as "./road.sfi" from the road file's folder; the writer then leaves it
  } cases[] = {{SIGINT, false, false}, {SIGTERM, false, false}, {SIGINT, true, false},
               {SIGTERM, true, false}, {SIGTERM, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.fromOutside ? " from outside" : " from the writer") +
                 (c.relative ? ", relative path" : ""));
    ASSERT_TRUE(WriteFile(path, "old content"));
    gBulkRaise = c.fromOutside ? 0 : c.sig;
    gBulkMoves = c.relative;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(60);
      if (c.relative && ::chdir(dir_.path().c_str()) != 0) ::_exit(3);
      for (;;) boSfFileSave(db_, c.relative ? "./road.sfi" : path.c_str());  // until the signal ends it
    }
    if (c.fromOutside) {
      // Sent once the save has made its temporary file.
      for (int i = 0; i < 20000 && TempFiles(dir_.path()).empty(); ++i) ::usleep(500);
      EXPECT_FALSE(TempFiles(dir_.path()).empty()) << "the save never began";
      ::kill(pid, c.sig);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.sig) << "ended by the signal itself";
    EXPECT_TRUE(TempFiles(dir_.path()).empty()) << TempFiles(dir_.path())[0];
    const std::string now = ReadFile(path);
    EXPECT_TRUE(now == "old content" || now == whole) << now.size() << " bytes";
    if (!c.fromOutside) {
      EXPECT_EQ(now, "old content");
    }
  }
  gBulkRaise = 0;
  gBulkMoves = false;
}

// A save through a symbolic link writes the file the link leads to, in that file's folder, and the
// link stays a link; the database keeps the link's path. A link naming a missing file creates it.
TEST_F(SfFileTest, SaveWritesThroughLinks) {
  const fs::path data = dir_.path() / "data";
  const fs::path work = dir_.path() / "work";
  fs::create_directories(data);
  fs::create_directories(work);
  vSfFileSetSections({{&kProbe, 1}});
  gProbeFails = false;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link (under the test folder) -> what it names
    std::string file;                                         // the file the save writes (under the test folder)
    bool existed;                                             // that file holds a road before the save
  };
  const std::string absolute = (data / "abs.sfi").string();
  const Case cases[] = {
      {"beside its file", {{"data/link.sfi", "road.sfi"}}, "data/road.sfi", true},
      {"in another folder", {{"work/link.sfi", "../data/road.sfi"}}, "data/road.sfi", true},
      {"absolute", {{"work/abs-link.sfi", absolute}}, "data/abs.sfi", true},
      {"a chain", {{"work/first.sfi", "second.sfi"}, {"work/second.sfi", "../data/road.sfi"}}, "data/road.sfi", true},
      {"dangling", {{"work/new-link.sfi", "../data/new.sfi"}}, "data/new.sfi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_.path() / c.file;
    if (c.existed) {
      ASSERT_TRUE(WriteFile(file.string(), "old"));
      ::chmod(file.c_str(), 0640);
    }
    for (const auto& [link, to] : c.links) {
      fs::remove(dir_.path() / link);
      fs::create_symlink(to, dir_.path() / link);
    }
    const std::string link = (dir_.path() / c.links.front().first).string();
    gProbeDir = file.parent_path();
    gProbeSeen.clear();
    ASSERT_EQ(boSfFileSave(db_, link.c_str()), 1);
    EXPECT_EQ(gProbeSeen.size(), 1u) << "the temporary file lies beside the file written";
    for (const auto& [name, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir_.path() / name)) << name;
      EXPECT_EQ(fs::read_symlink(dir_.path() / name).string(), to) << name;
    }
    EXPECT_NE(ReadFile(file.string()).find("[+O_PROBE]\r\nX 1\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(link).find("[+O_PROBE]\r\nX 1\r\n"), std::string::npos);
    if (c.existed) {
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    }
    EXPECT_STREQ(sSfDbGetPath(db_), link.c_str());
    EXPECT_TRUE(TempFiles(data).empty());
    EXPECT_TRUE(TempFiles(work).empty());
    fs::remove(file);
  }
}

// A link that cannot be written through fails the save and is left as it was: a loop of links, and
// a link naming a file in a missing folder.
TEST_F(SfFileTest, SaveThroughABrokenLinkFails) {
  const fs::path dir = dir_.path();
  fs::create_symlink("loop-b.sfi", dir / "loop-a.sfi");
  fs::create_symlink("loop-a.sfi", dir / "loop-b.sfi");
  fs::create_symlink("none/road.sfi", dir / "lost.sfi");
  for (const char* name : {"loop-a.sfi", "lost.sfi"}) {
    SCOPED_TRACE(name);
    const fs::path link = dir / name;
    const fs::path to = fs::read_symlink(link);
    EXPECT_EQ(boSfFileSave(db_, link.c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), to);
    EXPECT_TRUE(TempFiles(dir).empty());
  }
  EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST_F(SfFileTest, SaveKeepStateRestoresPathAndMarks) {
  vSfDbSetPath(db_, "/somewhere/else.sfi");
  vSfDbSetChanged(db_, 1);
  vSfDbSetModified(db_, 0);
  const std::string path = Path("copy.sfi");
  EXPECT_EQ(boSfFileSaveKeepState(db_, path.c_str()), 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_STREQ(sSfDbGetPath(db_), "/somewhere/else.sfi");
  EXPECT_EQ(db_->changed, 1);
  EXPECT_EQ(iSfDbGetModified(db_), 0);
}

// A registry of recording sections: the writer order, the reader order by rank and the reading
// conditions.
std::vector<std::string> gLog;

bool Log(SfFileReader& r) {
  gLog.push_back(sAfSectGetName(r.doc, r.sect));
  return true;
}
bool WriteOne(SfFileWriter& w) {
  for (AfSect* s : w.sects) vSfFileWriteKeyLine(w.doc, s, "V 1");
  return true;
}
bool Always(const SfDb*) { return true; }

const SfFileSection kA = {.name = "A", .present = Always, .write = WriteOne, .read = Log};
const SfFileSection kB = {.name = "B", .present = Always, .write = WriteOne, .read = Log};
const SfFileSection kNeverWritten = {.name = "C", .read = Log};
const SfFileSection kAfterB = {.name = "D", .present = Always, .write = WriteOne, .read = Log, .onlyAfter = "B"};
const SfFileSection kUnlessA = {.name = "E", .present = Always, .write = WriteOne, .read = Log, .unlessFound = "A"};
const SfFileSection kDesignOnly = {.name = "F", .flags = kSfSectNeedsDesign, .present = Always, .write = WriteOne,
                                   .read = Log};
const SfFileSection kTwo = {.name = "G",
                            .present = Always,
                            .declare = [](SfFileWriter& w) {
                              w.Add("G", kAfKindText);
                              w.Add("G2", kAfKindText);
                            },
                            .write = WriteOne,
                            .read = Log};
const SfFileSection kLines = {.name = "H", .kind = kAfKindLines, .columns = "CHAIN;MASSID;EXACTLINE",
                              .present = Always, .write = [](SfFileWriter&) { return true; }};

TEST_F(SfFileTest, RegistryOrdersAndConditions) {
  vSfFileSetSections({{&kA, 30}, {&kB, 10}, {&kNeverWritten, 5}, {&kAfterB, 20}, {&kUnlessA, 40},
                      {&kDesignOnly, 50}, {&kTwo, 60}, {&kLines, 70}});
  const std::string path = Path("reg.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);  // no design data: F is left out
  const std::string text = ReadFile(path);
  EXPECT_EQ(DeclaredSections(text), (std::vector<std::string>{"A", "B", "D", "E", "G", "G2"}));
  EXPECT_NE(text.find("[L_H]"), std::string::npos);
  EXPECT_NE(text.find("_FIELDNAMES CHAIN;MASSID;EXACTLINE;"), std::string::npos);

  gLog.clear();
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  // By rank: B, then D (B was found), A; E is skipped because A was found; G read once.
  EXPECT_EQ(gLog, (std::vector<std::string>{"B", "D", "A", "G"}));

  // With design data the design-only section is written too.
  ASSERT_EQ(boSfFileSave(db_, nullptr), 1);
  EXPECT_EQ(DeclaredSections(ReadFile(path)), (std::vector<std::string>{"A", "B", "D", "E", "F", "G", "G2"}));
}

TEST_F(SfFileTest, AfterLoadHookRunsLast) {
  const std::string path = Path("hook.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  static SfDb* seen = nullptr;
  vSfFileSetAfterLoadHook([](SfDb* db) { seen = db; });
  EXPECT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  vSfFileSetAfterLoadHook(nullptr);
  EXPECT_EQ(seen, db_);
}

}  // namespace
