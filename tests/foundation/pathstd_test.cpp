/*
 * Checks the std::string path helpers: validating and cleaning names, splitting and joining paths,
 * making them absolute or relative, and finding free file names and user folders. Many tests work
 * on text alone. Those that need real files create a TempFolder, whose destructor clears up when
 * the test ends. The last test changes environment variables of the whole process, so it saves
 * HOME first and puts it back at the end.
 */
#include "foundation/pathstd.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Owns a uniquely named folder for the length of a test and removes it with its contents. The
// slash operator just builds a path text; nothing is created until Touch or the tested code does
// so.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/pathstd-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The temporary stream is closed at the end of the statement, so the file is complete when Touch
  // returns.
  void Touch(const std::string& name) const { std::ofstream(*this / name) << "x"; }

 private:
  std::string path_;
};

}  // namespace

TEST(PathStd, FileNameValidation) {
  // Device names are refused in either case and with extensions behind them, as "CON.a.b" shows.
  // Trailing spaces and dots are refused too.
  for (const char* bad : {"nul.txt", "Com1", "x ", "x.", "", "a:b", "a/b", "a\\b", "a?", "a*", "a\"b", "a<b", "a|b",
                          "a\tb", "PRN", "lpt9.log", "CON.a.b"})
    EXPECT_FALSE(IsValidFileName(bad)) << bad;
  // "console.txt" merely begins like a device name, and "LPT10" has one digit too many. The bytes
  // above 0x7F are negative where char is signed and must not pass for control characters.
  for (const char* good : {"console.txt", "LPT10", "COM", "road.sfi", ".hidden", "a b.txt", "\xE6\xF8\xE5.txt"})
    EXPECT_TRUE(IsValidFileName(good)) << good;
  EXPECT_TRUE(IsReservedDeviceName("aux.dat"));
  EXPECT_FALSE(IsReservedDeviceName("auxiliary"));
}

TEST(PathStd, SanitizeFileName) {
  // The trailing space and dot go first, which leaves the reserved name "aux"; the underscore then
  // makes it usable.
  EXPECT_EQ(SanitizeFileName("aux. "), "_aux");
  EXPECT_EQ(SanitizeFileName("a:b/c\\d?e*f\"g<h>i|j\x01.txt"), "abcdefghij.txt");
  EXPECT_EQ(SanitizeFileName(" .. "), "");
  EXPECT_TRUE(IsValidFileName(SanitizeFileName("con.txt")));
}

TEST(PathStd, InvalidCharacterLists) {
  const std::vector<char> names = GetInvalidFileNameChars();
  // Nine printable characters plus the 32 control codes 0 to 31. The path list is three shorter
  // because colon, backslash and slash are legal in a path.
  ASSERT_EQ(names.size(), 9u + 32u);
  EXPECT_EQ(std::string(names.begin(), names.begin() + 9), ":\\/?*\"<>|");
  const std::vector<char> paths = GetInvalidPathChars();
  ASSERT_EQ(paths.size(), 6u + 32u);
  EXPECT_EQ(std::string(paths.begin(), paths.begin() + 6), "?*\"<>|");
  EXPECT_EQ(paths.back(), '\x1F');
}

TEST(PathStd, RootsAndRelativeParts) {
  // The root of a network path ends after the server; the share belongs to the rest.
  EXPECT_EQ(GetRootName("\\\\srv\\share\\x"), "\\\\srv\\");
  EXPECT_EQ(GetRootName("\\\\srv"), "\\\\srv");
  EXPECT_EQ(GetRootName("C:\\x"), "C:\\");
  EXPECT_EQ(GetRootName("C:x"), "C:");
  EXPECT_EQ(GetRootName("/home/x"), "/");
  EXPECT_EQ(GetRootName("rel/x"), "");
  EXPECT_EQ(GetRelativePart("C:\\x\\y"), "x\\y");
  EXPECT_EQ(GetRelativePart("/home/x"), "home/x");
}

TEST(PathStd, ValidPaths) {
  TempFolder t;
  EXPECT_TRUE(IsValidPath(t / "sub/file.sfi"));
  EXPECT_TRUE(IsValidPath("relative/file.sfi"));
  // An empty part between two separators makes a path invalid, and so does a missing file name, as
  // in "a/" or a bare root.
  EXPECT_FALSE(IsValidPath(t / "a//b"));
  EXPECT_FALSE(IsValidPath("a\\\\b"));
  EXPECT_FALSE(IsValidPath(t / "a/"));
  EXPECT_FALSE(IsValidPath(t / "nul/b"));
  EXPECT_FALSE(IsValidPath("C:\\"));
  EXPECT_FALSE(IsValidPath("/"));
}

TEST(PathStd, WrappersKeepLongPaths) {
  const std::string longDir = "/data/" + std::string(300, 'd');
  const std::string path = longDir + "/road.sfi";
  EXPECT_EQ(GetDir(path), longDir);
  EXPECT_EQ(GetFileName(path), "road.sfi");
  EXPECT_EQ(GetStem(path), "road");
  EXPECT_EQ(GetExtension(path), "sfi");
  EXPECT_EQ(SetExtension(path, "bak"), longDir + "/road.bak");
  EXPECT_EQ(SetExtension(path, ""), longDir + "/road");
  // The substring is longDir plus its separator, so the expected text is longDir + "/x".
  EXPECT_EQ(JoinPath(longDir, "x"), path.substr(0, longDir.size() + 1) + "x");
  EXPECT_EQ(MakeAbsolutePath("road.sfi", longDir), path);
  // The relative form is limited to texts of 256 characters; beyond that the absolute form serves.
  EXPECT_EQ(MakeRelativePath(path, longDir), path);
  EXPECT_EQ(MakeRelativePath("/data/x/road.sfi", "/data"), "x/road.sfi");
}

TEST(PathStd, AbsoluteAndRelativeForms) {
  EXPECT_EQ(MakeAbsolutePath("b/../c/f.txt", "/a"), "/a/c/f.txt");
  EXPECT_EQ(MakeAbsolutePath("/x/y", "/a"), "/x/y");
  EXPECT_EQ(MakeRelativePath("/p/sub/f", "/p"), "sub/f");
  EXPECT_EQ(MakeRelativePath("/q/f", "/p"), "/q/f");
  EXPECT_EQ(MakeAbsolutePath("f.txt", ""), GetCurrentDir() + "/f.txt");
  EXPECT_FALSE(GetTempDir().empty());
  EXPECT_EQ(GetTempDir().back(), '/');
}

TEST(PathStd, ExtensionsAndSeparators) {
  EXPECT_EQ(AddExtension("a", "txt"), "a.txt");
  // The comparison ignores case, and a different extension is kept with the new one added behind
  // it.
  EXPECT_EQ(EnsureExtension("a.TXT", "txt"), "a.TXT");
  EXPECT_EQ(EnsureExtension("a.log", "txt"), "a.log.txt");
  std::string s = "C:\\d";
  AppendSeparator(s);
  EXPECT_EQ(s, "C:\\d\\");
  AppendSeparator(s);
  EXPECT_EQ(s, "C:\\d\\");
  std::string l = "/d";
  AppendSeparator(l);
  EXPECT_EQ(l, "/d/");
  std::string e;
  // An empty path stays empty, since a lone separator would turn it into the root.
  AppendSeparator(e);
  EXPECT_EQ(e, "");
}

TEST(PathStd, PathInFolder) {
  // Whole folder names are compared, so "bc" does not count as lying in "b" although the text
  // begins alike. The folder itself counts as inside.
  EXPECT_FALSE(IsPathInFolder("C:\\a\\bc\\f", "C:\\a\\b"));
  EXPECT_TRUE(IsPathInFolder("C:\\a\\b\\f", "C:\\A\\B"));
  EXPECT_TRUE(IsPathInFolder("/a/b/f", "/a/b"));
  EXPECT_TRUE(IsPathInFolder("/a/b", "/a/b/"));
  EXPECT_FALSE(IsPathInFolder("/a/bc/f", "/a/b"));
  EXPECT_FALSE(IsPathInFolder("/a/B/f", "/a/b"));  // Linux names keep their case
}

TEST(PathStd, FoldersAndUniqueNames) {
  TempFolder t;
  const std::string deeper = t / "new/deeper";
  EXPECT_TRUE(CreateDirectories(deeper));
  EXPECT_TRUE(FileExists(t / "new"));
  EXPECT_TRUE(FileExists(deeper));
  EXPECT_FALSE(CreateDirectories(deeper));  // exists already
  EXPECT_TRUE(PathsEqual(deeper, t / "new/./deeper/"));

  const std::string a = t / "a.txt";
  // A free name is returned as it is. Otherwise numbers from 1 up to the given limit go before the
  // extension: with a.txt and a1.txt taken the result is a2.txt, and with a2 and a3 taken as well
  // there is none.
  EXPECT_EQ(MakeUniqueFileName(a, 3), a);
  t.Touch("a.txt");
  t.Touch("a1.txt");
  EXPECT_EQ(MakeUniqueFileName(a, 3), t / "a2.txt");
  t.Touch("a2.txt");
  t.Touch("a3.txt");
  EXPECT_EQ(MakeUniqueFileName(a, 3), std::nullopt);
  t.Touch("b");
  EXPECT_EQ(MakeUniqueFileName(t / "b", 3), t / "b1");
}

TEST(PathStd, KnownFoldersFollowXdgAndHome) {
  const char* oldHome = getenv("HOME");
  // Copied because the text getenv returns may change or vanish once setenv runs. Later oldHome
  // serves just to tell whether HOME was set.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/ann", 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_DATA_HOME", "/data/ann", 1);
  EXPECT_EQ(GetDocumentsFolder(), "/home/ann/Documents");
  EXPECT_EQ(GetRoamingAppDataFolder(), "/home/ann/.config");
  EXPECT_EQ(GetLocalAppDataFolder(), "/data/ann");
  setenv("XDG_DOWNLOAD_DIR", "/dl", 1);
  EXPECT_EQ(GetDownloadsFolder(), "/dl");
  unsetenv("HOME");
  EXPECT_EQ(GetKnownFolderPath(KnownFolder::Documents), "");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DOWNLOAD_DIR");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}
