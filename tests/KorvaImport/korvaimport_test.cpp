// The import driver on a road database of its own: what each stage does to the database, the extent
// of the sections, the rehabilitation warning.
#include "KorvaImport/korvaimport.h"

#include <gtest/gtest.h>

#include <string>

#include "design/design.h"
#include "design/roadparams.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/tempdir.h"
#include "support/sfdbptr.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

using vnt_test::DbPtr;

// The section lines a test reader puts into the cross sections: offsets of kind 4 and kind 3 lines.
struct Extent {
  // Equal ends stand for no line of that kind: the reader in the extent test then adds none.
  float from4, to4, from3, to3;
};
// The reader registered in the extent test captures nothing and takes the current case from here,
// so this must be set before the import runs.
Extent gExtent;

// Creates the section set on first use and reuses a section already at the chainage, so a second
// call there adds another line to the same section. The line is flat, with just the two end
// points, because only the offsets matter to these tests.
void AddSection(SfDb* db, double chainage, float from, float to, int kind) {
  SfSectionSet* set = pSfDbGetCrossSections(db);
  if (!set) {
    set = SfSectsCreate();
    vSfDbSetCrossSections(db, set);
  }
  SfSection* s = pSfSectsFindAtChainage(set, chainage);
  if (!s) s = pSfSectsAddSection(set, nullptr, chainage);
  SfSectionLine* l = pSfSectAddLine(s, nullptr, lSfLayerIdMake(kind, 0));
  pSfSectLineInsertPtValues(l, nullptr, from, 0.0f, 0);
  pSfSectLineInsertPtValues(l, nullptr, to, 0.0f, 0);
}

class Driver : public ::testing::Test {
 protected:
  // The import is given only the path of p.gen, so the model has to lie beside it under the same
  // base name. It holds no sections, which leaves the database contents to each test.
  void SetUp() override {
    gen_ = (tmp_.path() / "p.gen").string();
    WriteFile(gen_, "KORVA project\n");
    WriteFile((tmp_.path() / "p.kvdm.json").string(),
              "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": 10.0, "
              "\"model_type\": 1}, \"result_data\": {\"sections\": []}}");
  }
  // Registered readers outlast the test that set them. An empty list brings back the built-in
  // ones, whose log lines other tests expect.
  void TearDown() override { vKorvaSetReaders({}); }
  // Returns the driver's result, 0 on success. If log is given, it receives the path of the log
  // file, not its text.
  int Import(unsigned flags, char** log = nullptr) { return iKorvaImportDatabaseGuarded(gen_.c_str(), db, flags, log, 0, 0); }

  vnt_test::TempDir tmp_{"korva-driver-"};
  std::string gen_;
  DbPtr db;
};

// Without a database the import fails before it opens a log, yet it still sets the log pointer, to
// an empty string.
TEST_F(Driver, NoDatabase) {
  char* log = nullptr;
  EXPECT_EQ(iKorvaImportDatabaseGuarded(gen_.c_str(), nullptr, 65535, &log, 0, 0), -1);
  ASSERT_NE(log, nullptr);
  EXPECT_STREQ(log, "");
  EXPECT_FALSE(fs::exists(tmp_.path() / "p.log"));
}

TEST_F(Driver, TablesReplaceDesignDataSectionsAndAlignments) {
  // A road file's content: an alignment, design data in calculation mode 1, a cross section.
  SfAlignLineSet* set = SfAlignCreateDefault();
  vSfDbSetAlignLines(db, set);
  SfDesign* old = SfDesignCreate();
  vSfDbSetDesign(db, old);
  // Marks the old root. The mode reads 0 after the import, which shows a fresh root even if it
  // happened to be allocated at the same address.
  vSfDesignSetSuperstructMode(old, 1);
  AddSection(db, 10.0, -5.0f, 5.0f, 4);
  ASSERT_EQ(iSfDbGetCalcMode(db), 1);

  ASSERT_EQ(Import(4), 0);
  // The set itself stays in the database and only its lines are removed.
  EXPECT_EQ(pSfDbGetAlignLines(db), set);
  EXPECT_EQ(LiLinesGetFirst(set->lines), nullptr) << "the alignments are emptied for every flag value";
  ASSERT_NE(pSfDbGetDesign(db), nullptr);
  EXPECT_EQ(iSfDesignGetSuperstructMode(pSfDbGetDesign(db)), 0) << "a new, empty design-data root";
  EXPECT_EQ(iSfDbGetCalcMode(db), 0);
  EXPECT_EQ(pSfSectsGetFirst(pSfDbGetCrossSections(db)), nullptr);
  const std::string log = ReadFile((tmp_.path() / "p.log").string());
  const std::string tables =
      "------------------------------------\r\n\r\n"
      "Leser: Bygg innstillinger\r\nLeser tabell: Overflate beskrivelser\r\n"
      "Leser tabell: Sideavgrensning\r\nLeser tabell: Flateavgrensningslinjer\r\n"
      "Leser tabell: Gr\xF8" "ft i fylling\r\nLeser tabell: Fjellhylle\r\nLeser tabell: Min. gr\xF8" "fte dybde\r\n"
      "Leser tabell: Lukkede gr\xF8" "fter \r\nLeser tabell: Min. gr\xF8" "fte dybde\r\n"
      "Leser tabell: Overbygning\r\n"
      "Leser tabell: Fjerning av matjord og vegetasjon\r\nLeser tabell: Masseutskiftning\r\n\r\n"
      "Leser fysiske profiler\r\nLeser \"Korva diverse\" lag, ikke brukt under bygging.\r\n"
      "Leser teoretiske profiler\r\n";
  // Guards the subtraction below, which would wrap around for a shorter log. Only the tail is
  // compared, so the lines ahead of the separator are left out.
  ASSERT_GE(log.size(), tables.size()) << log;
  EXPECT_EQ(log.substr(log.size() - tables.size()), tables)
      << "the table readers after the identity block, then an empty line and the result readers";
}

TEST_F(Driver, WithoutTablesTheDesignDataStays) {
  SfDesign* old = SfDesignCreate();
  vSfDbSetDesign(db, old);
  AddSection(db, 10.0, -5.0f, 5.0f, 4);
  ASSERT_EQ(Import(3), 0);
  EXPECT_EQ(pSfDbGetDesign(db), old);
  EXPECT_NE(pSfSectsGetFirst(pSfDbGetCrossSections(db)), nullptr);
}

TEST_F(Driver, ExtentOfTheSections) {
  const struct {
    Extent e;
    double left, right;
  } cases[] = {
      {{-12.3f, 8.2f, 0.0f, 0.0f}, 14.0, 10.0},
      {{-7.0f, 7.0f, 0.0f, 0.0f}, 8.0, 8.0},
      {{-3.0f, 2.0f, -7.0f, 7.0f}, 8.0, 8.0},  // kind 3 lines count as well
      {{0.0f, 0.0f, 0.0f, 0.0f}, 20.0, 20.0},  // no such lines: the values stay
  };
  for (const auto& c : cases) {
    gExtent = c.e;
    // Runs inside the import, after the old sections are cleared, so lines from one case do not
    // widen the next.
    vKorvaSetReaders({{KorvaStage::ResultProfiles, "sections", [](KorvaReadContext& ctx) {
                         if (gExtent.from4 != gExtent.to4) AddSection(ctx.db, 0.0, gExtent.from4, gExtent.to4, 4);
                         if (gExtent.from3 != gExtent.to3) AddSection(ctx.db, 20.0, gExtent.from3, gExtent.to3, 3);
                         AddSection(ctx.db, 40.0, -50.0f, 50.0f, 2);  // other kinds do not count
                       }}});
    if (!pSfDbGetSectParams(db)) vSfDbSetSectParams(db, SfSectParamsCreate());
    SfSectParams* p = pSfDbGetSectParams(db);
    // Reset for each case, to a value that none of the computed extents has, so an untouched
    // distance can be told from a written one.
    p->distLeft = p->distRight = 20.0;
    ASSERT_EQ(Import(4), 0);
    EXPECT_EQ(pSfDbGetSectParams(db), p) << "written in place";
    EXPECT_DOUBLE_EQ(p->distLeft, c.left) << c.e.from4;
    EXPECT_DOUBLE_EQ(p->distRight, c.right) << c.e.to4;
  }
}

// The replacement reader only raises the flag in the shared context. The driver acts on it
// afterwards, as the warning has to be the very end of the log.
TEST_F(Driver, RehabilitationWarning) {
  vKorvaSetReaders({{KorvaStage::InputTables, "pavement", [](KorvaReadContext& c) { c.rehab = true; }}});
  char* log = nullptr;
  ASSERT_EQ(Import(4, &log), 0);
  const std::string text = ReadFile(log);
  const std::string warning =
      "\r\n\r\n*****Advarsel*****\r\nData for rehabilitering av vei er brukt i korva\r\n"
      "prosjektet. Tabeller for dette blir ikke importert!\r\n\r\n";
  ASSERT_GE(text.size(), warning.size());
  EXPECT_EQ(text.substr(text.size() - warning.size()), warning);
}

}  // namespace
