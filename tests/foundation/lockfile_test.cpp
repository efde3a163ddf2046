/*
 * Checks lock files, where locking a path means creating a companion file, the path plus "~",
 * whose whole content is the owner's name. The tests write that companion by hand to play another
 * user, then check how the state queries, SetLock and the locked move and delete react. Files live
 * in a temporary folder made by the fixture, and the current user's name is read once in SetUp to
 * compare with lock contents. SetLock and the move take the guarded file's path, while
 * WriteLockFile takes the path of the lock file itself.
 */
#include "foundation/lockfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/textstd.h"
#include "support/tempdir.h"

namespace {

class LockTest : public ::testing::Test {
 protected:
  // An empty user name would write an empty lock, which counts as no lock, so the tests cannot run
  // without a name. A failed assertion here keeps the test body from running.
  void SetUp() override {
    user_ = GetCurrentUserName();
    ASSERT_FALSE(user_.empty());
  }
  std::string At(const std::string& name) const { return dir_ + "/" + name; }
  static void Write(const std::string& path, const std::string& text) { vnt_test::WriteFile(path, text); }
  static std::string Read(const std::string& path) { return vnt_test::ReadFile(path); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  vnt_test::TempDir tmp_{"lockfile-"};
  // Members are initialised in the order they are declared, so tmp_ has to stay above dir_, which
  // copies its path.
  std::string dir_ = tmp_.path(), user_;
};

}  // namespace

TEST_F(LockTest, LockFileHoldsTheUserNameAlone) {
  const std::string file = At("road.sfi");
  EXPECT_EQ(GetLockFileName(file), file + "~");
  EXPECT_EQ(GetLockStateOnly(file), kLockNone);
  // A file without a lock is marked "#", while a lock of one's own gives an empty mark.
  EXPECT_EQ(GetLockMark(file), "#");
  ASSERT_TRUE(SetLock(file, true));
  EXPECT_EQ(Read(file + "~"), user_);  // no terminator, no line end
  std::string owner;
  EXPECT_EQ(GetLockState(file, owner), kLockMine);
  EXPECT_EQ(owner, user_);
  EXPECT_EQ(GetLockMark(file), "");
  EXPECT_TRUE(SetLock(file, true));  // already ours
  ASSERT_TRUE(SetLock(file, false));
  EXPECT_FALSE(Exists(file + "~"));
  // Unlocking a file that has no lock returns false, so true means a lock was really released.
  EXPECT_FALSE(SetLock(file, false));
}

TEST_F(LockTest, OwnerCheckIgnoresCaseAndEmptyLockCountsAsNone) {
  const std::string file = At("a.sfi");
  // Picks a spelling that differs from the real name: an all upper case name is lowered, anything
  // else is raised, so "Ann" is written as "ANN".
  Write(file + "~", ToUpper(user_) == user_ ? ToLower(user_) : ToUpper(user_));
  EXPECT_EQ(GetLockStateOnly(file), kLockMine);
  Write(file + "~", "");
  EXPECT_EQ(GetLockStateOnly(file), kLockNone);
  // An empty lock file is taken over by the next lock.
  EXPECT_TRUE(SetLock(file, true));
  EXPECT_EQ(Read(file + "~"), user_);
  // Only the first 99 bytes of an owner are read.
  Write(file + "~", std::string(150, 'z'));
  std::string owner;
  EXPECT_EQ(GetLockState(file, owner), kLockOther);
  EXPECT_EQ(owner.size(), 99u);

  // A pipe in the lock file's place holds no owner and cannot be taken over; nothing waits on it.
  const std::string piped = At("p.sfi");
  // Opening a FIFO in blocking mode waits for the other end, so a lock reader that opened it that
  // way would hang this test instead of failing it.
  ASSERT_EQ(mkfifo((piped + "~").c_str(), 0666), 0);
  EXPECT_EQ(GetLockStateOnly(piped), kLockNone);
  EXPECT_FALSE(SetLock(piped, true));
}

TEST_F(LockTest, AnotherUsersLockIsRespected) {
  const std::string file = At("b.sfi");
  Write(file, "data");
  Write(file + "~", "ann");
  std::string owner;
  EXPECT_EQ(GetLockState(file, owner), kLockOther);
  EXPECT_EQ(owner, "ann");
  // The space after the bracket is part of the mark, which goes straight in front of a file name.
  EXPECT_EQ(GetLockMark(file), "#(ann) ");
  EXPECT_EQ(FormatLockMark(kLockOther, "ann"), "#(ann) ");
  EXPECT_FALSE(SetLock(file, true));
  EXPECT_FALSE(SetLock(file, false));  // unlocking another user's lock is refused
  EXPECT_EQ(Read(file + "~"), "ann");
  // Delete and move both need the caller's own lock on the file; when they refuse, the data file
  // stays where it was.
  EXPECT_FALSE(DeleteLockedFile(file));
  EXPECT_TRUE(Exists(file));
  EXPECT_FALSE(MoveLockedFile(file, At("c.sfi")));
  EXPECT_TRUE(Exists(file));
}

TEST_F(LockTest, TwoWritersCannotBothWin) {
  for (int round = 0; round < 20; ++round) {
    // The name already ends in "~" because WriteLockFile is called directly. Each round uses a new
    // path, so no round finds a lock left by the one before.
    const std::string lock = At("race" + std::to_string(round) + ".sfi~");
    std::atomic<int> wins{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i)
      writers.emplace_back([&, i] {
        // Creating the lock and claiming it must be one step. With a check followed by a separate
        // create, two threads could both see no lock and both count a win.
        if (WriteLockFile(lock, "user" + std::to_string(i))) ++wins;
      });
    for (auto& t : writers) t.join();
    EXPECT_EQ(wins.load(), 1);
    EXPECT_EQ(Read(lock).substr(0, 4), "user");
    // The winner's name is "user" and one digit, five bytes, so text from two writers run together
    // would show in the length.
    EXPECT_EQ(Read(lock).size(), 5u);
  }
}

TEST_F(LockTest, WriteLockFileMakesFoldersAndRefusesBadPaths) {
  // Neither "new" nor "new/deeper" exists yet; the missing folders are made on the way.
  EXPECT_TRUE(WriteLockFile(At("new/deeper/x.sfi~"), "me"));
  EXPECT_EQ(Read(At("new/deeper/x.sfi~")), "me");
  EXPECT_FALSE(WriteLockFile(At("bad|name~"), "me"));
  // An empty owner is refused because the resulting file would read as no lock at all.
  EXPECT_FALSE(WriteLockFile(At("y.sfi~"), ""));
  EXPECT_FALSE(WriteLockFile(At("new/deeper/x.sfi~"), "other"));  // exists with content
}

TEST_F(LockTest, SetLocksReportsTheLockedPaths) {
  Write(At("b~"), "ann");
  const std::vector<std::string> all{At("a"), At("b"), At("c")};
  // The result lists the paths that were changed, in input order. Path b is held by ann and is
  // left out both when locking and when unlocking.
  EXPECT_EQ(SetLocks(all, true), (std::vector<std::string>{At("a"), At("c")}));
  EXPECT_EQ(SetLocks(all, false), (std::vector<std::string>{At("a"), At("c")}));
}

TEST_F(LockTest, MoveLockedFileMovesFileAndLock) {
  const std::string from = At("a.sfi"), to = At("b.sfi");
  Write(from, "road");
  EXPECT_FALSE(MoveLockedFile(from, to));  // not locked
  ASSERT_TRUE(SetLock(from, true));
  // A move onto the same path succeeds and must leave both file and lock in place, since the next
  // move starts from them.
  EXPECT_TRUE(MoveLockedFile(from, from));
  ASSERT_TRUE(MoveLockedFile(from, to));
  EXPECT_FALSE(Exists(from));
  EXPECT_FALSE(Exists(from + "~"));
  EXPECT_EQ(Read(to), "road");
  EXPECT_EQ(GetLockStateOnly(to), kLockMine);

  // An existing target is never replaced; the lock taken for it is given back.
  const std::string other = At("c.sfi");
  Write(other, "other");
  EXPECT_FALSE(MoveLockedFile(to, other));
  EXPECT_EQ(Read(other), "other");
  EXPECT_EQ(Read(to), "road");
  EXPECT_FALSE(Exists(other + "~"));
  EXPECT_EQ(GetLockStateOnly(to), kLockMine);

  // Deleting needs the caller's lock, and removes the data file and the lock together.
  ASSERT_TRUE(DeleteLockedFile(to));
  EXPECT_FALSE(Exists(to));
  EXPECT_FALSE(Exists(to + "~"));
}

TEST_F(LockTest, CaseOnlyMoveNeverOverwritesAnotherFile) {
  const std::string lower = At("a.sfi"), upper = At("A.sfi");
  Write(lower, "mine");
  ASSERT_TRUE(SetLock(lower, true));
  // The two names differ only in case, so a comparison that ignores case sees one file. The move
  // must still rename both the data and the lock.
  ASSERT_TRUE(MoveLockedFile(lower, upper));
  EXPECT_EQ(Read(upper), "mine");
  EXPECT_EQ(Read(upper + "~"), user_);
  // This holds only where the file system tells case apart; elsewhere a.sfi would still be found
  // as A.sfi.
  EXPECT_FALSE(Exists(lower));
  EXPECT_FALSE(Exists(lower + "~"));

  // On a case-sensitive file system a.sfi is another file: it stays as it is.
  Write(lower, "someone else's");
  EXPECT_FALSE(MoveLockedFile(upper, lower));
  EXPECT_EQ(Read(lower), "someone else's");
  EXPECT_EQ(Read(upper), "mine");
  EXPECT_EQ(GetLockStateOnly(upper), kLockMine);
}

TEST_F(LockTest, HooksTakeOver) {
  std::vector<std::string> calls;
  // The hooks go by position: the first answers state queries, the second sets locks and the sixth
  // answers whether a file exists. The state hook's number and owner reach the caller unchanged.
  SetLockHooks([&](const std::string& p, std::string& owner) { calls.push_back("state " + p); owner = "hook"; return 2; },
               [&](const std::string& p, bool) { calls.push_back("set " + p); return true; }, nullptr, nullptr,
               nullptr, [&](const std::string&) { return true; }, nullptr);
  std::string owner;
  EXPECT_EQ(GetLockState("x", owner), 2);
  EXPECT_EQ(owner, "hook");
  EXPECT_TRUE(SetLock("y", true));
  EXPECT_TRUE(FileExistsAbsolute(At("missing")));
  EXPECT_EQ(SetLocks({"p"}, true), std::vector<std::string>{"p"});  // no hook: its own work over the hooks
  EXPECT_EQ(calls, (std::vector<std::string>{"state x", "set y", "set p"}));
  // The hooks hold references to the local calls vector, so they are cleared before the test
  // returns. After that the real file check is back and finds no file.
  SetLockHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(FileExistsAbsolute(At("missing")));
}

TEST_F(LockTest, Handles) {
  FileHandle h = kInvalidFileHandle;
  EXPECT_FALSE(IsValidHandle(h));
  // Closing an invalid handle does nothing and leaves it invalid.
  CloseFileHandle(h);
  EXPECT_EQ(h, kInvalidFileHandle);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  h = fds[0];
  EXPECT_TRUE(IsValidHandle(h));
  // Closing goes through a reference and resets the variable, so a second close of the same
  // variable cannot hit a descriptor number that was reused meanwhile.
  CloseFileHandle(h);
  EXPECT_EQ(h, kInvalidFileHandle);
  close(fds[1]);
}
