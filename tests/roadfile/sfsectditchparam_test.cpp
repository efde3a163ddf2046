// The ditch parameter section: every key round-trips and saves to the same bytes again; the keys left
// out as equal or unset; the tables of the older form; keys before the record.
#include <string>

#include <gtest/gtest.h>

#include "design/ditchparam.h"
#include "design/design.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/sfifile.h"
#include "support/tempdir.h"

namespace {

using vnt_test::CountLine;
using vnt_test::ReadFile;

// db_ lives for the length of each test. back_ exists only after SaveAndLoad has run, and TearDown
// does not touch it, so a test that calls SaveAndLoad ends with TearDownBack.
class SfSectDitchParamTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override { vSfDbDelete(db_); }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  // Saves db_, loads the file into a new database and gives its record (kept in back_).
  const SfDitchParam* SaveAndLoad(std::string* text) {
    // The result points into back_ and is valid until TearDownBack. The checks here are EXPECT_,
    // since GoogleTest's ASSERT_ macros return without a value and so don't compile in a function
    // that returns one.
    const std::string path = Path("ditch.sfi");
    EXPECT_EQ(boSfFileSave(db_, path.c_str()), 1);
    *text = ReadFile(path);
    back_ = SfDbCreate();
    EXPECT_EQ(boSfFileLoad(back_, path.c_str()), 1);
    return pSfDbGetDitchParams(back_);
  }
  void TearDownBack() {
    if (back_) vSfDbDelete(back_);
    back_ = nullptr;
  }

  vnt_test::TempDir dir_{"sfditchparam"};
  SfDb* db_ = nullptr;
  SfDb* back_ = nullptr;
};

TEST_F(SfSectDitchParamTest, EveryKeyRoundTripsAndSavesToTheSameBytes) {
  // The record is handed to db_ below and is not deleted here; p is still read after saving, to
  // compare it with the loaded copy.
  auto* p = new SfDitchParam();
  p->buildMethod = 1;
  p->wallDesignType = 2;
  p->slopeWall = 0.5;
  p->slopeWallDeep = 0.75;
  p->deepDitchLimit = 2.5;
  p->shallowDeepDitchMinLength = 12.5;
  p->slopeWallEqualSides = false;
  p->slopeWallRock = 4.0;
  p->rockBenchWidth = 0.25;
  p->designBackfill = 3;
  p->designBackfillRock = 4;
  p->heightBackfill = 0.35;
  p->slopeBackfill = 1.5;
  p->includeManholes = false;
  p->spaceManhole = 0.45;
  p->minBottomWidth = 0.75;
  p->terracedBottom = true;
  p->slopeTerracedBottom = 2.0;
  p->stopInUndefinedArea = true;
  // The file holds a layer as number times ten plus kind, so kind 2 and number 7 give CLIPLAYER
  // 72. trimLayer is a plain number and is written as it stands.
  p->clipLayer = lSfLayerIdMake(2, 7);
  p->trimLayer = 5;
  p->offsetClType = 2;
  p->offsetClPipeType = 3;
  p->offsetClExtraLineId = 17;
  p->offsetClExpandLength = 1.25;
  p->offsetClAdjustWidthSlope = true;
  // Eight decimals show that the angle keeps more digits than the widths, which are written with
  // four.
  p->offsetClAdjustMaxAngle = 45.12345678;
  p->pipeSpace.spaceRefLine = 1;
  p->pipeSpace.spaceForPipeDim = {{0.2, 0.3}, {0.6, 0.45}};
  p->foundationForPipeDim = {{0.0, 0.15, 0.2}, {0.8, 0.25, 0.3}};
  pSfDbSetDitchParams(db_, p);
  // Without design data here, the second save, made from back_, could hold data the first one
  // lacks, and the byte comparison would fail.
  vSfDbSetDesign(db_, SfDesignCreate());  // a loaded database always has design data

  std::string text;
  const SfDitchParam* back = SaveAndLoad(&text);
  ASSERT_NE(back, nullptr);
  // Values must fit the decimals their keys are written with: 0.45 returns from 0.4500 unchanged,
  // while a third would return as 0.3333.
  EXPECT_TRUE(*back == *p);
  // SLOPEWALLEQUALSIDES 0 shows that a false flag is written out and not dropped.
  for (const char* line : {"MINBOTTOMWIDH 0.7500", "DESIGNBACKFILL_ROCK 4", "CLIPLAYER 72", "TRIMLAYER 5",
                           "OFFSETCL_ADJUST_MAXANGLE 45.12345678", "SPACEFORPIPEDIMENSION 0.6000 0.4500",
                           "FOUNDATIONFORPIPEDIMENSION 0.8000 0.2500 0.3000", "SLOPEWALLEQUALSIDES 0"})
    EXPECT_EQ(CountLine(text, line), 1) << line;
  const std::string again = Path("again.sfi");
  ASSERT_EQ(boSfFileSave(back_, again.c_str()), 1);
  EXPECT_EQ(ReadFile(again), text);
  TearDownBack();
}

TEST_F(SfSectDitchParamTest, KeysLeftOutReadBackAsEqualOrNew) {
  auto* p = new SfDitchParam();
  p->slopeWall = 0.4;
  p->slopeWallDeep = 0.9;
  p->designBackfill = 2;
  p->designBackfillRock = 2;  // equal: not written
  p->offsetClType = 0;        // no OFFSETCL key at all, whatever the others hold
  // These three differ from what a new record holds (0, 60 and false), so reading the defaults
  // back proves they were not saved.
  p->offsetClPipeType = 3;
  p->offsetClAdjustMaxAngle = 45.0;
  p->offsetClAdjustWidthSlope = true;
  pSfDbSetDitchParams(db_, p);

  std::string text;
  const SfDitchParam* back = SaveAndLoad(&text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(text.find("DESIGNBACKFILL_ROCK"), std::string::npos);
  // The search is for a part of a key, so it also covers longer ones such as
  // OFFSETCL_ADJUST_MAXANGLE.
  EXPECT_EQ(text.find("OFFSETCL"), std::string::npos);
  EXPECT_EQ(text.find("SPACEFORPIPEDIMENSION"), std::string::npos);
  EXPECT_EQ(text.find("CLIPLAYER"), std::string::npos);
  EXPECT_EQ(text.find("TRIMLAYER"), std::string::npos);
  // With the rock key missing, the reader takes the value of DESIGNBACKFILL, which is why an equal
  // value can be left out.
  EXPECT_EQ(back->designBackfillRock, 2);
  // SLOPEWALL sets both slopes, here to 0.4, and SLOPEWALLDEEP then sets the deep one to 0.9. In
  // the reverse order the deep slope would end as 0.4.
  EXPECT_DOUBLE_EQ(back->slopeWallDeep, 0.9);  // SLOPEWALLDEEP after SLOPEWALL overrides it
  const SfDitchParam fresh;
  EXPECT_EQ(back->offsetClType, fresh.offsetClType);
  EXPECT_EQ(back->offsetClPipeType, 0);
  EXPECT_DOUBLE_EQ(back->offsetClAdjustMaxAngle, 60.0);
  EXPECT_FALSE(back->offsetClAdjustWidthSlope);
  EXPECT_EQ(back->clipLayer, fresh.clipLayer);
  // The empty tables come back with one entry of the older form's values, here absent.
  EXPECT_EQ(back->pipeSpace.spaceForPipeDim, (std::vector<SfDitchPipeSpacePair>{{0.0, 0.0}}));
  EXPECT_EQ(back->foundationForPipeDim, (std::vector<SfDitchFoundationRow>{{0.0, 0.0, 0.0}}));
  TearDownBack();
}

TEST_F(SfSectDitchParamTest, OlderFormAndKeysBeforeTheRecord) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<SfDitchPipeSpacePair> space;
    std::vector<SfDitchFoundationRow> foundation;
    // Expected for slopeWall and slopeWallDeep alike, as no case has a SLOPEWALLDEEP line. Two
    // thirds is the value when SLOPEWALL is missing after the record line.
    double slopeWall;
    int backfillRock;
  };
  // In the older form DISTLEFTWALL gives the one space row, {0.0, 0.5}, and THICKNESSFOUNDATION
  // fills both thickness columns, {0.0, 0.2, 0.2}. A table row that is short of numbers is filled
  // with 0, so "SPACEFORPIPEDIMENSION 0.3" reads as {0.3, 0.0}.
  const Case cases[] = {
      {"older form",
       {":DITCHPARAMS", "DISTLEFTWALL 0.5", "DISTRIGHTWALL 0.7", "THICKNESSFOUNDATION 0.2", "DESIGNBACKFILL 4"},
       {{0.0, 0.5}},
       {{0.0, 0.2, 0.2}},
       2.0 / 3.0,
       4},
      {"tables win over the older keys",
       {":DITCHPARAMS", "DISTLEFTWALL 0.5", "SPACEFORPIPEDIMENSION 0.3", "FOUNDATIONFORPIPEDIMENSION 0.4 0.1",
        "SLOPEWALL 0.25"},
       {{0.3, 0.0}},
       {{0.4, 0.1, 0.0}},
       0.25,
       0},
      {"keys before the record are ignored",
       {"SLOPEWALL 0.1", "DESIGNBACKFILL 5", "SPACEFORPIPEDIMENSION 1 2", ":DITCHPARAMS", "", "SLOPEWALLROCK"},
       {{0.0, 0.0}},
       {{0.0, 0.0, 0.0}},
       2.0 / 3.0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file. The check after the loop loads it once more and needs
    // the SLOPEWALLROCK case to be the last in the table.
    const std::string path = Path("hand.sfi");
    vnt_test::WriteSfi(path, {{"DITCHPARAMDATA", c.lines}});
    SfDb* db = SfDbCreate();
    ASSERT_EQ(boSfFileLoad(db, path.c_str()), 1);
    const SfDitchParam* p = pSfDbGetDitchParams(db);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pipeSpace.spaceForPipeDim, c.space);
    EXPECT_EQ(p->foundationForPipeDim, c.foundation);
    EXPECT_DOUBLE_EQ(p->slopeWall, c.slopeWall);
    EXPECT_DOUBLE_EQ(p->slopeWallDeep, c.slopeWall);
    EXPECT_EQ(p->designBackfillRock, c.backfillRock);
    vSfDbDelete(db);
  }
  // "SLOPEWALLROCK" without its number reads as 0.
  SfDb* db = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(db, Path("hand.sfi").c_str()), 1);
  EXPECT_DOUBLE_EQ(pSfDbGetDitchParams(db)->slopeWallRock, 0.0);
  vSfDbDelete(db);
}

}  // namespace
