/*
 * Runs the ini file functions and the message catalogue against real files in a temporary folder.
 * An ini file is opened to a handle that remembers the selected section, so a section is selected
 * before entries are read, walked or put. Changes are judged by closing the handle, which stores
 * them, and opening the file again. The catalogue has no handle: what is loaded applies to every
 * later text lookup until it is unloaded, which the fixture does after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vntlib.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

class VntLibTest : public ::testing::Test {
 protected:
  // Catalogues outlive the test that loaded them. Left in place, their translations would reach
  // other tests in the same process, such as the one that expects texts to come back unchanged.
  void TearDown() override { vVntPoUnloadCatalogues(); }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  static void Write(const std::string& path, const std::string& text) { vnt_test::WriteFile(path, text); }
  static std::string Read(const std::string& path) { return vnt_test::ReadFile(path); }
  // Every entry of a section as "key=value;".
  static std::string Entries(VntInif* ini, const char* section) {
    // This selects the section on the caller's handle and leaves it selected afterwards. The
    // marker tells a missing section from an empty one, which gives an empty string.
    if (!boVntInifSetSection(ini, section)) return "<none>";
    std::string out;
    char key[80], value[201];
    for (bool ok = boVntInifGetFirstEntry(ini, key, sizeof key, value, sizeof value); ok;
         ok = boVntInifGetNextEntry(ini, key, sizeof key, value, sizeof value))
      out += std::string(key) + "=" + value + ";";
    return out;
  }
  // Must stay declared before dir_: members are initialised in declaration order, and dir_ reads
  // its path from this one.
  vnt_test::TempDir tmp_{"vntlib"};
  std::string dir_ = tmp_.path();
};

// Each oddity here is used by a test: blanks round a key and its equals sign, a comment and an
// empty line between entries, a value with an equals sign of its own, a section without entries, a
// section repeated in other case, and bytes that are not valid UTF-8.
const char kSettings[] =
    "; factory settings\r\n"
    "[RoadType]\r\n"
    "  20 = Main road\r\n"
    "; a comment inside\r\n"
    "10=Motorway\r\n"
    "\r\n"
    "[CutFillFlag]\r\n"
    "1=Cut\r\n"
    "2=Fill=both\r\n"
    "[Empty]\r\n"
    "[roadtype]\r\n"
    "30=Gravel \xE6\xF8\xE5\r\n";

TEST_F(VntLibTest, OpeningFiles) {
  EXPECT_EQ(pVntInifOpenPrivate(P("missing.ini").c_str(), kVntInifRead), nullptr);
  // Although a new file is only created at close, a missing folder is already reported at open.
  EXPECT_EQ(pVntInifOpenPrivate(P("nofolder/new.ini").c_str(), kVntInifWrite), nullptr);
  EXPECT_EQ(pVntInifOpenPrivate(dir_.c_str(), kVntInifRead), nullptr);
  // A pipe is no ini file: refused at once, without waiting for a writer.
  ASSERT_EQ(mkfifo(P("pipe.ini").c_str(), 0666), 0);
  EXPECT_EQ(pVntInifOpenPrivate(P("pipe.ini").c_str(), kVntInifRead), nullptr);
  EXPECT_EQ(pVntInifOpenPrivate(P("pipe.ini").c_str(), kVntInifWrite), nullptr);
  EXPECT_EQ(pVntInifOpenPrivate(nullptr, kVntInifRead), nullptr);
  // A new file opened for writing comes into being at close, and only when something was written.
  VntInif* ini = pVntInifOpenPrivate(P("new.ini").c_str(), kVntInifWrite);
  ASSERT_NE(ini, nullptr);
  vVntInifClose(ini);
  EXPECT_FALSE(fs::exists(P("new.ini")));
  // A read-only file is not opened for writing, whoever runs the test.
  Write(P("ro.ini"), "[A]\r\nk=v\r\n");
  // Root may open a file for writing despite mode 0444, so the refusal expected next cannot rest
  // on the system's open failing.
  ASSERT_EQ(chmod(P("ro.ini").c_str(), 0444), 0);
  EXPECT_EQ(pVntInifOpenPrivate(P("ro.ini").c_str(), kVntInifWrite), nullptr);
  ini = pVntInifOpenPrivate(P("ro.ini").c_str(), kVntInifRead);
  ASSERT_NE(ini, nullptr);
  vVntInifClose(ini);
  vVntInifClose(nullptr);
}

TEST_F(VntLibTest, EntriesComeInFileOrder) {
  Write(P("s.ini"), kSettings);
  VntInif* ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifRead);
  ASSERT_NE(ini, nullptr);
  // A section named twice reads as one; names compare without case; bytes pass unchanged.
  EXPECT_EQ(Entries(ini, "ROADTYPE"), "20=Main road;10=Motorway;30=Gravel \xE6\xF8\xE5;");
  // The line is divided at its first equals sign only: "2=Fill=both" gives key "2" and value
  // "Fill=both".
  EXPECT_EQ(Entries(ini, "CutFillFlag"), "1=Cut;2=Fill=both;");
  EXPECT_EQ(Entries(ini, "Empty"), "");
  EXPECT_EQ(Entries(ini, "Missing"), "<none>");
  char key[8], value[8];
  EXPECT_FALSE(boVntInifGetFirstEntry(ini, key, sizeof key, value, sizeof value));  // Missing selected

  ASSERT_TRUE(boVntInifSetSection(ini, "RoadType"));
  char v[500];
  EXPECT_TRUE(boVntInifGetEntry(ini, "10", "dflt", v, sizeof v));
  EXPECT_STREQ(v, "Motorway");
  // The result tells whether the key was found, but the buffer is filled either way: with the
  // default, or with an empty string when the default is null.
  EXPECT_FALSE(boVntInifGetEntry(ini, "99", "dflt", v, sizeof v));
  EXPECT_STREQ(v, "dflt");
  EXPECT_FALSE(boVntInifGetEntry(ini, "99", nullptr, v, sizeof v));
  EXPECT_STREQ(v, "");
  vVntInifClose(ini);
}

TEST_F(VntLibTest, KeysAndValuesAreCutToTheCallersBuffers) {
  Write(P("s.ini"), "[S]\nlongkeyname=a rather long value\n");
  VntInif* ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifRead);
  ASSERT_NE(ini, nullptr);
  ASSERT_TRUE(boVntInifSetSection(ini, "S"));
  char key[5], value[7];
  // Filling both buffers with non-zero bytes makes a missing terminator show in the comparisons
  // below.
  std::memset(key, 'x', sizeof key);
  std::memset(value, 'x', sizeof value);
  ASSERT_TRUE(boVntInifGetFirstEntry(ini, key, sizeof key, value, sizeof value));
  // The terminator counts towards the size: 5 bytes hold "long" and the zero, 7 bytes hold "a
  // rath" and the zero.
  EXPECT_STREQ(key, "long");
  EXPECT_STREQ(value, "a rath");
  // Lookup goes by the full stored key, not by the four characters the walk handed out.
  EXPECT_TRUE(boVntInifGetEntry(ini, "LongKeyName", "", value, sizeof value));
  EXPECT_STREQ(value, "a rath");
  EXPECT_FALSE(boVntInifGetNextEntry(ini, key, sizeof key, value, sizeof value));
  vVntInifClose(ini);
}

TEST_F(VntLibTest, PutCloseAndReopenKeepsTheEntries) {
  Write(P("s.ini"), kSettings);
  VntInif* ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifWrite);
  ASSERT_NE(ini, nullptr);
  boVntInifSetSection(ini, "RoadType");
  vVntInifPutEntry(ini, "10", "Express way");  // replaced where it stands
  vVntInifPutEntry(ini, "40", "Forest road");  // appended after the section's last entry
  vVntInifPutEntry(ini, "bad", "two\nlines");   // refused: it would not read back
  vVntInifPutEntry(ini, "[X]", "v");            // refused
  // Selecting a missing section returns false, yet the handle remembers the name, which is how the
  // next put knows what section to create.
  EXPECT_FALSE(boVntInifSetSection(ini, "ChainDataTypes"));
  vVntInifPutEntry(ini, "1", "Name:\"Fence\"");  // creates the section
  vVntInifClose(ini);

  ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifRead);
  ASSERT_NE(ini, nullptr);
  // Key 10 keeps its second place with the new value. Key 40 follows 30, which stands under the
  // second heading of the same section, so the section's end is the end of its last block.
  EXPECT_EQ(Entries(ini, "RoadType"), "20=Main road;10=Express way;30=Gravel \xE6\xF8\xE5;40=Forest road;");
  EXPECT_EQ(Entries(ini, "CutFillFlag"), "1=Cut;2=Fill=both;");
  EXPECT_EQ(Entries(ini, "ChainDataTypes"), "1=Name:\"Fence\";");
  vVntInifClose(ini);
  // Comments and line ends are kept, and no temporary file is left behind.
  const std::string text = Read(P("s.ini"));
  EXPECT_NE(text.find("; a comment inside\r\n"), std::string::npos);
  EXPECT_EQ(text.find("bad"), std::string::npos);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  // A null value removes the key; changes through a handle opened for reading are not stored.
  ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifWrite);
  boVntInifSetSection(ini, "RoadType");
  vVntInifPutEntry(ini, "20", nullptr);
  vVntInifClose(ini);
  ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifRead);
  boVntInifSetSection(ini, "RoadType");
  vVntInifPutEntry(ini, "50", "not stored");
  vVntInifClose(ini);
  ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifRead);
  EXPECT_EQ(Entries(ini, "RoadType"), "10=Express way;30=Gravel \xE6\xF8\xE5;40=Forest road;");
  vVntInifClose(ini);
}

TEST_F(VntLibTest, ClearSectionRemovesItsEntriesOnly) {
  Write(P("s.ini"), kSettings);
  VntInif* ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifWrite);
  ASSERT_NE(ini, nullptr);
  boVntInifSetSection(ini, "RoadType");
  vVntInifClearSection(ini);
  EXPECT_EQ(Entries(ini, "RoadType"), "");
  boVntInifSetSection(ini, "RoadType");
  vVntInifPutEntry(ini, "1", "Only");
  vVntInifClose(ini);

  ini = pVntInifOpenPrivate(P("s.ini").c_str(), kVntInifRead);
  EXPECT_EQ(Entries(ini, "RoadType"), "1=Only;");
  EXPECT_EQ(Entries(ini, "CutFillFlag"), "1=Cut;2=Fill=both;");
  vVntInifClose(ini);
}

TEST_F(VntLibTest, TextsAreUnchangedWithoutACatalogue) {
  const char* english = "Could not open file %s";
  // EXPECT_EQ on two char pointers compares addresses, so the very pointer passed in must come
  // back, not a copy of the text.
  EXPECT_EQ(sVntPoGetText(english), english);
  EXPECT_EQ(sVntPoGetText(nullptr), nullptr);
  EXPECT_FALSE(boVntPoLoadCatalogue(P("missing.po").c_str()));
  EXPECT_EQ(sVntPoGetText(english), english);
}

TEST_F(VntLibTest, CatalogueTranslatesKnownTexts) {
  Write(P("nb.po"),
        "msgid \"\"\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "# translator comment\n"
        "msgid \"Could not open file %s\"\n"
        "msgstr \"Kunne ikke \\xc3\\xa5pne \"\n"
        "\"filen %s\"\n"
        "\n"
        "#, fuzzy\n"
        "msgid \"Cancel\"\n"
        "msgstr \"Avbryt\"\n"
        "\n"
        "msgctxt \"menu\"\n"
        "msgid \"Open\"\n"
        "msgstr \"\\xc3\\x85pne\"\n"
        "\n"
        "msgid \"Save\"\n"
        "msgstr \"\"\n"
        "\n"
        "msgid \"Line\\tend\\n\"\n"
        "msgstr \"Linje\\tslutt\\n\"\n"
        "\n"
        "msgid \"%d of %s lines\"\n"
        "msgstr \"%s av %d linjer\"\n"
        "\n"
        "msgid \"%5.1f%% done, %ld left\"\n"
        "msgstr \"%.2f%% ferdig, %ld igjen\"\n");
  ASSERT_TRUE(boVntPoLoadCatalogue(P("nb.po").c_str()));
  // The file spells the bytes as escapes, which the reader decodes: C3 A5 is the UTF-8 form of
  // U+00E5 and comes back as the single byte E5. The two quoted pieces of the msgstr are joined
  // into one text.
  EXPECT_STREQ(sVntPoGetText("Could not open file %s"), "Kunne ikke \xE5pne filen %s");
  // Escapes are decoded in the msgid too, otherwise a text with a real tab and newline would not
  // match.
  EXPECT_STREQ(sVntPoGetText("Line\tend\n"), "Linje\tslutt\n");
  EXPECT_STREQ(sVntPoGetText("Cancel"), "Cancel");  // fuzzy
  EXPECT_STREQ(sVntPoGetText("Open"), "Open");      // only within a context
  EXPECT_STREQ(sVntPoGetText("Save"), "Save");      // untranslated
  // A translation that would take other arguments than its English format is not used.
  EXPECT_STREQ(sVntPoGetText("%d of %s lines"), "%d of %s lines");
  // Width and precision may differ, and %% takes no argument. Both formats take a double and then
  // a long, so the translation is used; the swapped %s and %d above would make printf read an int
  // as a pointer.
  EXPECT_STREQ(sVntPoGetText("%5.1f%% done, %ld left"), "%.2f%% ferdig, %ld igjen");

  // A later catalogue wins; texts handed out before stay valid.
  const char* before = sVntPoGetText("Could not open file %s");
  Write(P("b.po"), "msgid \"Could not open file %s\"\nmsgstr \"Feil: %s\"\n");
  ASSERT_TRUE(boVntPoLoadCatalogue(P("b.po").c_str()));
  EXPECT_STREQ(sVntPoGetText("Could not open file %s"), "Feil: %s");
  // Loading a replacement must neither free nor overwrite the earlier string. The pointer is not
  // read again once the catalogues are unloaded.
  EXPECT_STREQ(before, "Kunne ikke \xE5pne filen %s");

  vVntPoUnloadCatalogues();
  EXPECT_STREQ(sVntPoGetText("Could not open file %s"), "Could not open file %s");
}

}  // namespace
