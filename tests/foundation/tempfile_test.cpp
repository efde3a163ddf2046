/*
 * Exercises the making of temporary files in a real folder: their names, place, rights and
 * uniqueness, the clipboard text passed through such a file, and the signal handling of the
 * interrupt guard. The fixture hands the tests a folder to work in and switches the system
 * temporary folder off afterwards, because that switch outlives a test. Several tests change state
 * of the whole process (TMPDIR, the current folder, the clipboard store, signal actions), so they
 * keep the old value first and put it back once the calls under test are done.
 */
#include "foundation/tempfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/clipboard.h"
#include "foundation/pathstd.h"
#include "platform/clipboard.h"
#include "support/tempdir.h"

namespace {

class TempFileTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a test that stops halfway cannot leave the switch on for
  // the next one.
  void TearDown() override { SetUseSystemTempFolder(false); }
  static std::string Read(const std::string& path) { return vnt_test::ReadFile(path); }
  vnt_test::TempDir tmp_{"tempfile-"};
  // Members are initialised in the order of declaration, so tmp_ has to stand above dir_, which
  // reads its path.
  std::string dir_ = tmp_.path();
};

}  // namespace

TEST_F(TempFileTest, MadeBesideTheFileWithThePrefix) {
  const std::string name = MakeTempFileName(dir_ + "/x.sfi", false);
  ASSERT_FALSE(name.empty());
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(name.rfind(dir_ + "/$$$_", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  // The mask can be read only by setting it, so it is 0 for a moment and goes back at once. With a
  // mask of 022 the expected rights are 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // usual rights, so a saved file keeps them

  EXPECT_EQ(MakeTempFileName(dir_ + "/missing/x.sfi", false), "");
}

TEST_F(TempFileTest, CurrentFolderForABareName) {
  const std::string cwd = GetCurrentDir();
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const std::string name = MakeTempFileName("x.sfi", false);
  // Going back before the checks means the file is found only if the returned name carries its
  // folder.
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  EXPECT_EQ(GetDir(name), GetDir(dir_ + "/x"));
  EXPECT_TRUE(FileExists(name));
}

TEST_F(TempFileTest, SystemFolderOnlyWhileSwitchedOn) {
  EXPECT_FALSE(GetUseSystemTempFolder());
  // With the switch off, a request for the system folder fails with an empty name and does not
  // fall back to the file's own folder.
  EXPECT_EQ(MakeTempFileName(dir_ + "/x.sfi", true), "");
  const char* old = getenv("TMPDIR");
  // Copied because setenv may invalidate the string that getenv returned; afterwards old only
  // tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", dir_.c_str(), 1);
  SetUseSystemTempFolder(true);
  const std::string name = MakeTempFileName("/elsewhere/x.sfi", true);
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  EXPECT_EQ(name.rfind(dir_ + "/$$$_", 0), 0u) << name;
  EXPECT_TRUE(FileExists(name));
}

TEST_F(TempFileTest, ParallelCallsGiveDistinctFiles) {
  // Sized before the threads start: each thread writes only its own element, so no lock is needed,
  // while growing the vector would move elements under them.
  std::vector<std::string> names(100);
  std::vector<std::thread> threads;
  for (int i = 0; i < 100; ++i) threads.emplace_back([&, i] { names[i] = MakeTempFileName(dir_ + "/x.sfi", false); });
  for (auto& t : threads) t.join();
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), 100u);
  // A single failed call would still leave 100 distinct names, the empty one among them.
  EXPECT_EQ(distinct.count(""), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 100);
}

TEST_F(TempFileTest, UniqueFilesWithPrefixAndSuffix) {
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    const std::string name = CreateUniqueFile(dir_, "p_", ".txt");
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.rfind(dir_ + "/p_", 0), 0u);
    // Folder, slash, 2 characters of prefix, 8 generated ones and 4 of suffix: a folder path of 20
    // characters gives 35.
    EXPECT_EQ(name.size(), dir_.size() + 1 + 2 + 8 + 4);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_EQ(CreateUniqueFile(dir_ + "/missing", "p_", ".txt"), "");
}

TEST_F(TempFileTest, ClipboardTextThroughATemporaryFile) {
  auto saved = plat::SetClipboardStore(nullptr);
  const char* old = getenv("TMPDIR");
  const std::string savedTmp = old ? old : "";
  setenv("TMPDIR", dir_.c_str(), 1);

  const std::string file = dir_ + "/out.txt";
  // The length 6 counts the terminating zero, which must not reach the file.
  ASSERT_TRUE(boClipPutBlock(nullptr, "first", 6));
  AppendClipboardTextToFile(file);
  AppendClipboardTextToFile(file);
  EXPECT_EQ(Read(file), "firstfirst");

  ASSERT_TRUE(PutClipboardTextInTempFile());
  const char* text = pClipGetText(kClipGetTextAnsi);
  ASSERT_NE(text, nullptr);
  const std::string first = text;
  pClipGetText(kClipGetTextRelease);
  EXPECT_EQ(GetDir(first), GetDir(dir_ + "/x"));
  EXPECT_EQ(Read(first), "first");

  // The next call puts the path of a new file there and removes the previous one.
  ASSERT_TRUE(PutClipboardTextInTempFile());
  text = pClipGetText(kClipGetTextAnsi);
  ASSERT_NE(text, nullptr);
  const std::string second = text;
  pClipGetText(kClipGetTextRelease);
  EXPECT_NE(second, first);
  EXPECT_FALSE(FileExists(first));
  // The clipboard held the first path when this file was made, so that path is its content.
  EXPECT_EQ(Read(second), first);

  if (old) setenv("TMPDIR", savedTmp.c_str(), 1); else unsetenv("TMPDIR");
  plat::SetClipboardStore(std::move(saved));
}

namespace {
extern "C" void HostsOwnHandler(int) {}

// The action a signal has now, as a handler address (SIG_DFL and SIG_IGN included).
void (*ActionOf(int sig))(int) {
  struct sigaction now {};
  // A null new action makes sigaction report the present one without changing it.
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}
}  // namespace

// The interrupt guard arms its removal only over a signal's default action and gives every action
// back when it ends: a process that ignores SIGINT or handles SIGTERM itself keeps its handling
// throughout. Its file lies beside the file named, after it; a second guard shares the handler.
TEST_F(TempFileTest, InterruptGuardKeepsTheProcessesOwnHandling) {
  const struct {
    int sig;
    void (*action)(int);  // the process's own action
    bool armed;           // the guard's handler stands in for it while the guard lives
  } cases[] = {
      {SIGINT, SIG_DFL, true},  {SIGTERM, SIG_DFL, true},          {SIGINT, SIG_IGN, false},
      {SIGTERM, SIG_IGN, false}, {SIGINT, HostsOwnHandler, false}, {SIGTERM, HostsOwnHandler, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.action == SIG_DFL ? " default" : c.action == SIG_IGN ? " ignored" : " handled"));
    void (*const before)(int) = std::signal(c.sig, c.action);
    {
      const TempFileInterruptGuard guard(dir_ + "/road.sfi");
      ASSERT_FALSE(guard.path().empty());
      EXPECT_EQ(guard.path().rfind(dir_ + "/$$$_road.sfi.", 0), 0u) << guard.path();
      EXPECT_TRUE(std::filesystem::exists(guard.path()));
      void (*const during)(int) = ActionOf(c.sig);
      // True on both sides or false on both: the action differs from the process's own exactly
      // when the guard is armed.
      EXPECT_EQ(during != c.action, c.armed);
      {
        const TempFileInterruptGuard second(dir_ + "/other.sfi");
        EXPECT_EQ(ActionOf(c.sig), during);
        std::filesystem::remove(second.path());
      }
      EXPECT_EQ(ActionOf(c.sig), during) << "the first guard still lives";
      std::filesystem::remove(guard.path());
    }
    EXPECT_EQ(ActionOf(c.sig), c.action);
    // Follows the check above, which it would otherwise spoil, and gives the test runner its own
    // action back before the next case.
    std::signal(c.sig, before);
  }
}
