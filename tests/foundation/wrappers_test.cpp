#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/path.h"
#include "foundation/wrappers.h"
#include "platform/msgbox.h"
#include "platform/winerror.h"
#include "support/childrun.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

class WrappersTest : public ::testing::Test {
 protected:
  void SetUp() override { old_ = fs::current_path(); }
  void TearDown() override { fs::current_path(old_); }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  static void Write(const std::string& path, const std::string& text) { vnt_test::WriteFile(path, text); }
  static std::string Read(const std::string& path) { return vnt_test::ReadFile(path); }
  vnt_test::TempDir tmp_{"vntwrap"};
  std::string dir_ = tmp_.path();
  fs::path old_;
};

TEST_F(WrappersTest, FileReplacePutsTheSourceInPlace) {
  Write(P("road.sfi"), "old");
  Write(P("road.tmp"), "new content");
  EXPECT_TRUE(boFileReplace(P("road.sfi").c_str(), P("road.tmp").c_str()));
  EXPECT_EQ(Read(P("road.sfi")), "new content");
  EXPECT_FALSE(fs::exists(P("road.tmp")));
  // A target that did not exist yet is simply created.
  Write(P("b.tmp"), "b");
  EXPECT_TRUE(boFileReplace(P("b.sfi").c_str(), P("b.tmp").c_str()));
  EXPECT_EQ(Read(P("b.sfi")), "b");
}

TEST_F(WrappersTest, FileReplaceFailuresKeepTheTarget) {
  Write(P("road.sfi"), "old");

  // Missing source.
  EXPECT_FALSE(boFileReplace(P("road.sfi").c_str(), P("missing.tmp").c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorFileNotFound);
  EXPECT_EQ(Read(P("road.sfi")), "old");

  // Read-only target: refused by its permission bits, so the refusal holds for any user.
  Write(P("road.tmp"), "new");
  ASSERT_EQ(chmod(P("road.sfi").c_str(), 0444), 0);
  EXPECT_FALSE(boFileReplace(P("road.sfi").c_str(), P("road.tmp").c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorAccessDenied);
  EXPECT_EQ(Read(P("road.sfi")), "old");
  EXPECT_EQ(Read(P("road.tmp")), "new");
  ASSERT_EQ(chmod(P("road.sfi").c_str(), 0644), 0);

  // Target held open with a lock by another user of the file.
  const int fd = open(P("road.sfi").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  EXPECT_FALSE(boFileReplace(P("road.sfi").c_str(), P("road.tmp").c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorSharingViolation);
  close(fd);
  EXPECT_EQ(Read(P("road.sfi")), "old");

  // The rename itself fails: the target is a folder.
  ASSERT_TRUE(fs::create_directory(P("folder")));
  Write(P("folder/keep"), "k");
  EXPECT_FALSE(boFileReplace(P("folder").c_str(), P("road.tmp").c_str()));
  EXPECT_EQ(Read(P("folder/keep")), "k");
  EXPECT_EQ(Read(P("road.tmp")), "new");

  // With the lock gone the replacement goes through.
  EXPECT_TRUE(boFileReplace(P("road.sfi").c_str(), P("road.tmp").c_str()));
  EXPECT_EQ(Read(P("road.sfi")), "new");
}

// A target the caller may not write is refused although its folder would take the rename: the
// superuser's 0644 file in a folder everybody may write, replaced by another user (a child that
// gives up the superuser's identity for nobody's).
TEST_F(WrappersTest, FileReplaceRefusesATargetTheCallerMayNotWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a file that another user may not write here";
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  Write(P("road.sfi"), "old");
  ASSERT_EQ(chmod(P("road.sfi").c_str(), 0644), 0);
  const vnt_test::ChildOutcome o = vnt_test::RunInChild(
      [&](std::string& report) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) return 3;
        Write(P("road.tmp"), "new");
        const bool replaced = boFileReplace(P("road.sfi").c_str(), P("road.tmp").c_str());
        report = plat::WinErrorText(plat::GetLastError());
        return replaced ? 1 : 0;
      },
      30);
  ASSERT_TRUE(o.ended);
  ASSERT_NE(o.status, 3) << "the child could not become nobody";
  EXPECT_EQ(o.status, 0) << "the file was replaced";
  EXPECT_EQ(o.report, "Permission denied");
  EXPECT_EQ(Read(P("road.sfi")), "old");
  struct stat st;
  ASSERT_EQ(::stat(P("road.sfi").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u) << "the file is still the superuser's";
  EXPECT_EQ(Read(P("road.tmp")), "new");
}

TEST_F(WrappersTest, FolderTrees) {
  const std::string deep = P("a/b/c");
  EXPECT_TRUE(boPathCreateTree(deep.c_str()));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_FALSE(boPathCreateTree(deep.c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorAlreadyExists);
  EXPECT_TRUE(boPathCreateTree((P("a/x/") + "/y/").c_str()));
  EXPECT_TRUE(fs::is_directory(P("a/x/y")));

  EXPECT_TRUE(boPathEnsureDir(deep.c_str()));
  EXPECT_TRUE(boPathEnsureDir(P("n/m").c_str()));
  EXPECT_TRUE(fs::is_directory(P("n/m")));
  Write(P("file"), "");
  EXPECT_FALSE(boPathCreateTree(P("file/sub").c_str()));
}

TEST_F(WrappersTest, PathsRelativeToTheCurrentFolder) {
  ASSERT_TRUE(fs::create_directory(P("work")));
  ASSERT_TRUE(boPathChangeDir(P("work").c_str()));
  const std::string cwd = fs::current_path().string();
  char buf[kPathBufSize];

  EXPECT_STREQ(sPathRelativeToCwd((cwd + "/sub/f.sfi").c_str(), buf), "sub/f.sfi");
  EXPECT_STREQ(sPathRelativeToCwd("sub/../g.sfi", buf), "g.sfi");
  EXPECT_EQ(std::string(sPathRelativeToCwd("../other/f", buf)), fs::path(cwd).parent_path().string() + "/other/f");
  EXPECT_STREQ(sPathRelativeToCwd("D:\\f.sfi", buf), "D:\\f.sfi");  // another drive stays absolute
  EXPECT_STREQ(sPathRelativeToCwdTemp("x/y"), "x/y");
  EXPECT_EQ(PathRelativeToCwd(cwd + "/z"), "z");

  // Too long for the fixed buffer: a failure, not a cut path. The string form has no buffer; a
  // path too long for a relative form comes back in full.
  const std::string longName(300, 'n');
  EXPECT_EQ(sPathRelativeToCwd(longName.c_str(), buf), nullptr);
  EXPECT_EQ(sPathRelativeToCwdTemp(longName.c_str()), nullptr);
  EXPECT_EQ(PathRelativeToCwd(longName), cwd + "/" + longName);
}

TEST(Wrappers, MessageBoxesShowExactlyTheViewedText) {
  std::string shown;
  unsigned flags = 0;
  plat::MsgKind kind = plat::MsgKind::Question;
  auto old = plat::SetMessageBoxHandler([&](plat::MsgKind k, const std::string&, const std::string& text, unsigned f) {
    kind = k;
    shown = text;
    flags = f;
    return plat::kIdOk;
  });
  const char text[] = {'D', 'i', 's', 'k', ' ', 'f', 'u', 'l', 'l', '!', '!'};  // not terminated
  ShowWarning(std::string_view(text, 9));
  EXPECT_EQ(shown, "Disk full");
  EXPECT_EQ(kind, plat::MsgKind::Warning);
  EXPECT_EQ(flags & 0xFFFFu, 0x2030u);
  ShowInfo(std::string_view(text, 4));
  EXPECT_EQ(shown, "Disk");
  EXPECT_EQ(kind, plat::MsgKind::Information);
  plat::SetMessageBoxHandler(old);
}

}  // namespace
