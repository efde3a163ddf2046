/*
 * Checks the path functions on Windows and Linux style texts, then on real folders. Tables of
 * cases run through Text, which lends a buffer and turns a failure into visible text, so that
 * results and failures compare as strings. The tests that change the process's current folder use
 * the fixture PathFolderTest, which puts the old one back. Running through the file is one rule: a
 * result that does not fit is reported as a failure, not cut, since a cut path could name another
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/path.h"

namespace {

// Inputs and expected text of one table row. Tables for functions with a single input leave b
// null, except the file name table, where b holds the expected name and want the stem.
struct Case {
  const char* a;
  const char* b;
  const char* want;
};

// Runs a buffer function and gives its text ("<null>" when it failed).
template <typename Fn>
std::string Text(Fn fn) {
  char buf[kPathBufSize];
  // Filled with a non-zero byte so that a function which fails without writing to the buffer is
  // noticed; a zeroed buffer would look as if it had been emptied.
  std::memset(buf, 'x', sizeof buf);
  const char* r = fn(buf, static_cast<int>(sizeof buf));
  if (!r) return buf[0] == '\0' ? "<null>" : "<null, buffer not emptied>";
  // The result may point into buf, so it is copied into the returned string before buf goes out of
  // scope.
  return r;
}

// A temporary folder that the test works in; the current folder is restored afterwards.
class PathFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vntpathXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = std::filesystem::current_path();
  }
  // Leaves the temporary folder before removing it, so that the process does not end up with a
  // deleted current folder.
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
  std::filesystem::path old_;
};

TEST(PathText, AbsoluteFormsAndComponents) {
  // A drive letter is enough: "c:x" counts as absolute without a separator, while "\x" without a
  // drive does not, nor does a digit in place of the letter.
  for (const char* p : {"/", "/home/u", "C:\\x", "c:x", "\\\\srv\\share"}) EXPECT_TRUE(boPathIsAbsolute(p)) << p;
  for (const char* p : {"", "x", "x/y", "\\x", "1:\\x", ".\\x"}) EXPECT_FALSE(boPathIsAbsolute(p)) << p;
  EXPECT_FALSE(boPathIsAbsolute(nullptr));

  char part[kPathBufSize];
  const char* p = "C:\\a/b";
  std::string parts;
  // sPathNextPart stores one part and returns where the next begins, until the terminator ends the
  // loop. The empty part after "C:" comes from the backslash that directly follows the drive, and
  // it marks a rooted path.
  while (*p) {
    p = sPathNextPart(p, part);
    parts += std::string("[") + part + "]";
  }
  EXPECT_EQ(parts, "[C:][][a][b]");
  EXPECT_EQ(sPathNextPart(static_cast<const char*>(nullptr), part), nullptr);
}

TEST(PathText, FolderNameExtensionAndStem) {
  // The separator is dropped unless it belongs to the root: "C:\file" gives "C:\" and "/f" gives
  // "/", but "C:/d/f" gives "C:/d". In "/a:b/c:d" the colon is an ordinary character of a Linux
  // name, not the end of a drive.
  const Case dirs[] = {
      {"C:\\dir\\file", nullptr, "C:\\dir"}, {"C:\\file", nullptr, "C:\\"}, {"C:file", nullptr, "C:"},
      {"file", nullptr, ""}, {"\\\\srv\\share\\f", nullptr, "\\\\srv\\share"}, {"C:/d/f", nullptr, "C:/d"},
      {"/home/u/f.txt", nullptr, "/home/u"}, {"/f", nullptr, "/"}, {"rel/f", nullptr, "rel"},
      {"/a:b/c:d", nullptr, "/a:b"}, {"/a/b/", nullptr, "/a/b"},
  };
  for (const Case& c : dirs)
    EXPECT_EQ(Text([&](char* b, int n) { return sPathGetDir(c.a, b, n); }), c.want) << c.a;

  // The stem loses the last extension alone, so "f.tar.gz" gives "f.tar". A path that ends in a
  // separator has an empty file name.
  const Case names[] = {
      {"C:\\d\\f.txt", "f.txt", "f"}, {"C:f", "f", "f"}, {"/a/b", "b", "b"}, {"/a/b/", "", ""},
      {"/x/a:b.c", "a:b.c", "a:b"}, {"dir\\f.tar.gz", "f.tar.gz", "f.tar"}, {"C:\\a.b\\file", "file", "file"},
  };
  for (const Case& c : names) {
    EXPECT_EQ(Text([&](char* b, int n) { return sPathGetFileName(c.a, b, n); }), c.b) << c.a;
    EXPECT_EQ(Text([&](char* b, int n) { return sPathGetStem(c.a, b, n); }), c.want) << c.a;
  }

  // Dots in folder names do not count. A leading dot does start an extension, so ".profile" gives
  // "profile".
  const Case exts[] = {
      {"C:\\a.b\\file", nullptr, ""}, {"/a.b/file.tar.gz", nullptr, "gz"}, {"file.", nullptr, ""},
      {"/a/.profile", nullptr, "profile"}, {"C:x.y", nullptr, "y"},
  };
  for (const Case& c : exts)
    EXPECT_EQ(Text([&](char* b, int n) { return sPathGetExtension(c.a, b, n); }), c.want) << c.a;
  // Finding returns null where there is no extension, whereas sPathGetExtension gives an empty
  // text.
  EXPECT_EQ(sPathFindExtension("/a.b/c"), nullptr);
}

TEST(PathText, SetExtension) {
  const Case cases[] = {
      {"a.txt", "bak", "a.bak"}, {"a.txt", "", "a"}, {"/d.x/f", "log", "/d.x/f.log"},
      {"C:\\d\\f.gen", "log", "C:\\d\\f.log"}, {"C:\\d.x\\f", "", "C:\\d.x\\f"},
  };
  for (const Case& c : cases) {
    char path[kPathBufSize];
    std::strcpy(path, c.a);
    vPathSetExtension(path, c.b);
    EXPECT_STREQ(path, c.want) << c.a << " + " << c.b;
  }
  // A result that does not fit leaves no path that names another file.
  char small[8] = "ab.gen";
  // "ab.longer" needs 10 bytes with its terminator and the buffer has 8.
  vPathSetExtensionN(small, "longer", sizeof small);
  EXPECT_STREQ(small, "");
}

TEST(PathText, Join) {
  // The separator follows the style of the folder: a backslash after "C:\d", a slash after
  // "/home/u" or "rel". A bare drive "C:" gets none, because "C:\x" would mean another place than
  // "C:x". In "/a:" the colon ends a Linux name, so a slash is added.
  const Case cases[] = {
      {"C:", "x", "C:x"},       {"", "x", "x"},           {"C:\\d\\", "x", "C:\\d\\x"},
      {"C:\\d", "x", "C:\\d\\x"}, {"/home/u", "f", "/home/u/f"}, {"/home/u/", "f", "/home/u/f"},
      {"rel", "f", "rel/f"},     {"/a:", "b", "/a:/b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text([&](char* b, int n) { return sPathJoin(c.a, c.b, b, n); }), c.want) << c.a << " + " << c.b;

  // In place, and failing rather than cutting.
  char buf[16] = "/data";
  EXPECT_STREQ(sPathJoin(buf, "f.txt", buf, sizeof buf), "/data/f.txt");
  // buf now holds the joined "/data/f.txt", and another 13 characters make 24, too many for 16
  // bytes. The failure empties buf even though it was also the input.
  EXPECT_EQ(sPathJoin(buf, "too-long.txt", buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "");
  EXPECT_STREQ(sPathJoinTemp("/data", "f"), "/data/f");
}

TEST(PathText, RelativeForms) {
  // The first text is the starting folder, the second the target. From "C:\a\b" to "C:\a\c\f.txt"
  // the common part is "C:\a", so one step up leaves b and "c\f.txt" follows. Targets on another
  // drive come back unchanged.
  const Case relative[] = {
      {"C:\\a\\b", "C:\\a\\c\\f.txt", "..\\c\\f.txt"},
      {"C:\\a", "c:\\A\\x\\f", "x\\f"},
      {"C:\\a", "D:\\f", "D:\\f"},
      {"", "x/y", "x/y"},
      {"/a/b", "/a/c/f", "../c/f"},
      {"/a/b", "/a/b/c", "c"},
      {"/a/b/", "/a/b/c/d", "c/d"},
      {"/a/B", "/a/b/c", "../b/c"},  // Linux names keep their case
      {"/a/b", "/a/b", ""},
      {"rel/x", "other/y", "other/y"},
  };
  for (const Case& c : relative)
    EXPECT_EQ(Text([&](char* b, int n) { return sPathRelative(c.a, c.b, b, n); }), c.want) << c.a << " | " << c.b;

  // Unlike sPathRelative, this form does not climb out of the base: "/q/f" stays full for the base
  // "/p". A relative input is resolved against the base first, so "../x" from "/p/q" becomes
  // "/p/x". The name "..x" is no step upwards.
  const Case makeRelative[] = {
      {"C:\\p", "C:\\p\\sub\\f", "sub\\f"}, {"C:\\p", "C:\\q\\f", "C:\\q\\f"}, {"C:\\p", "D:\\f", "D:\\f"},
      {"C:\\p", "sub\\f", "sub\\f"},        {"/p", "/p/sub/f", "sub/f"},       {"/p", "/q/f", "/q/f"},
      {"/p", "sub/../f", "f"},              {"/p", "/p", ""},                  {"/p", "/p/..x", "..x"},
      {"/p/q", "../x", "/p/x"},
  };
  for (const Case& c : makeRelative)
    EXPECT_EQ(Text([&](char* b, int n) { return sPathMakeRelative(c.a, c.b, b, n); }), c.want) << c.a << " | " << c.b;
}

TEST(PathText, AbsoluteFormsAgainstABase) {
  // An absolute second text ignores the base. Steps up stop at the root, so "..\..\..\x" from
  // "C:\b" ends as "C:\x", and a trailing separator is kept.
  const Case cases[] = {
      {"/base", "x/../y", "/base/y"},     {"/base", "/abs/./z", "/abs/z"},
      {"/base/", "a//b/", "/base/a/b/"},  {"/", "../..", "/"},
      {"C:\\b", "x", "C:\\b\\x"},         {"C:\\b", "D:\\y\\..\\z", "D:\\z"},
      {"C:\\b", "..\\..\\..\\x", "C:\\x"}, {"x", "\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text([&](char* b, int n) {
                // The function returns nothing, so an empty buffer is translated into the null
                // that Text expects for a failure.
                vPathMakeAbsolute(c.a, c.b, b, n);
                return b[0] ? b : nullptr;
              }),
              c.want)
        << c.a << " | " << c.b;
}

TEST(PathText, OverlongTextsFailInsteadOfBeingCut) {
  const std::string longDir = "/" + std::string(300, 'd');
  const std::string longPath = longDir + "/f.txt";
  char buf[kPathBufSize];
  std::strcpy(buf, "untouched");
  // sPathRelative's failure is the empty text, never null: callers use the result directly.
  const char* rel = sPathRelative(longDir.c_str(), longPath.c_str(), buf, sizeof buf);
  ASSERT_NE(rel, nullptr);
  EXPECT_STREQ(rel, "");
  // An input that is too long leaves the buffer as it was, while a result that is too long, as in
  // the next case, empties it. Callers must therefore read the returned pointer and not their
  // buffer.
  EXPECT_STREQ(buf, "untouched");
  char small[4] = "abc";
  rel = sPathRelative("/a", "/a/long/name", small, sizeof small);
  ASSERT_NE(rel, nullptr);
  EXPECT_STREQ(rel, "");
  EXPECT_STREQ(small, "");
  EXPECT_EQ(sPathRelativeTemp(longDir.c_str(), longPath.c_str()), nullptr);

  EXPECT_EQ(sPathGetDir(longPath.c_str(), buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "");
  // "abcdef" needs 7 bytes and is offered 4.
  EXPECT_EQ(sPathGetFileName("/d/abcdef", buf, 4), nullptr);
  EXPECT_EQ(sPathGetFull(longPath.c_str(), buf, sizeof buf), nullptr);
  // The temporary forms are never cut, and a path too long for a relative form stays full.
  EXPECT_EQ(std::string(sPathDirTemp(longPath.c_str())), longDir);
  EXPECT_EQ(std::string(sPathMakeRelativeTemp(longDir.c_str(), longPath.c_str())), longPath);
}

TEST(PathText, EqualityUsesFullForms) {
  // Trailing separators and "." steps do not matter. Windows paths also ignore case and the kind
  // of slash; Linux paths keep case.
  EXPECT_TRUE(boPathEqual("/tmp/x/", "/tmp/./x"));
  EXPECT_TRUE(boPathEqual("C:\\A\\b", "c:/a/B/"));
  EXPECT_FALSE(boPathEqual("/a/B", "/a/b"));
  EXPECT_FALSE(boPathEqual("/a", nullptr));
}

TEST_F(PathFolderTest, CurrentFolderAndFullPaths) {
  ASSERT_TRUE(boPathChangeDir(dir_.c_str()));
  char cwd[kPathBufSize];
  ASSERT_NE(sPathGetCurrentDir(cwd, sizeof cwd), nullptr);
  EXPECT_TRUE(boPathEqual(cwd, dir_.c_str()));
  EXPECT_EQ(std::string(sPathCurrentDirTemp()), cwd);
  char tiny[3];
  EXPECT_EQ(sPathGetCurrentDir(tiny, sizeof tiny), nullptr);
  EXPECT_STREQ(tiny, "");

  EXPECT_EQ(Text([](char* b, int n) { return sPathGetFull("sub/./f", b, n); }), std::string(cwd) + "/sub/f");
  EXPECT_EQ(std::string(sPathFullTemp("..")), std::filesystem::path(cwd).parent_path().string());
  EXPECT_TRUE(boPathEqual("f", (std::string(cwd) + "/f").c_str()));

  EXPECT_TRUE(boPathMakeDir("made"));
  EXPECT_FALSE(boPathMakeDir("made"));
  // A folder counts as existing too, not just a regular file.
  EXPECT_TRUE(boFileExists("made"));
  EXPECT_FALSE(boFileExists("missing"));
  EXPECT_FALSE(boFileExists(nullptr));
  EXPECT_FALSE(boPathChangeDir("missing"));

  char tmp[kPathBufSize];
  sPathGetTempDir(tmp, sizeof tmp);
  EXPECT_TRUE(boPathIsSeparator(tmp[std::strlen(tmp) - 1]));
  // Failure gives an empty text here, not null, so the result can be used directly.
  EXPECT_STREQ(sPathGetTempDir(tmp, 2), "");
}

TEST_F(PathFolderTest, FoldersCompareByIdentityWithoutChangingTheCurrentFolder) {
  const std::string a = dir_ + "/a", b = dir_ + "/b", link = dir_ + "/link", file = dir_ + "/a/f.txt";
  ASSERT_EQ(mkdir(a.c_str(), 0777), 0);
  ASSERT_EQ(mkdir(b.c_str(), 0777), 0);
  ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  ASSERT_TRUE(boPathChangeDir(b.c_str()));
  // The two texts differ but lead to one folder through the symbolic link, so comparing path texts
  // would not be enough.
  EXPECT_EQ(iPathCompareDirs(a.c_str(), link.c_str()), 0);
  EXPECT_EQ(iPathCompareDirs(a.c_str(), (a + "/../a/").c_str()), 0);
  EXPECT_EQ(iPathCompareDirs("../a", a.c_str()), 0);
  EXPECT_NE(iPathCompareDirs(a.c_str(), b.c_str()), 0);
  // A missing folder, or a file in place of one, gives -1, which callers can still read as "not
  // the same".
  EXPECT_EQ(iPathCompareDirs(a.c_str(), (dir_ + "/missing").c_str()), -1);
  EXPECT_EQ(iPathCompareDirs(file.c_str(), a.c_str()), -1);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(b));

  // The file lies in a, and link leads to a, so the bare name is enough. Seen from b the full path
  // is returned.
  EXPECT_STREQ(sPathShortIfSameDir(link.c_str(), file.c_str()), "f.txt");
  EXPECT_EQ(std::string(sPathShortIfSameDir(b.c_str(), file.c_str())), file);
}

}  // namespace
