// Upgrades of older road files: old part codes, moved layer numbers.
#include "roadfile/sflegacy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/design.h"
#include "design/landscaping.h"
#include "design/rangetables.h"
#include "design/sideboundary.h"
#include "design/gradings.h"
#include "design/stringlines.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/sfdbptr.h"

namespace {

using vnt_test::DbPtr;

// An old code keeps up to three decimals: 3.125 becomes 3 * 10000 + 125 = 30125, and 3.2 counts as
// 3.200, giving 30200. Further decimals are cut, not rounded, so 2.01056 gives 20010. The inputs
// of magnitude ten or more, NaN and infinity give 0. In binary 1.001 lies slightly below its
// decimal value, so plainly truncating its thousandths would give 10000 instead of the expected
// 10001.
TEST(SfConvCode, OldDecimalCodes) {
  const struct {
    double x;
    SfCode code;
  } cases[] = {
      {3.125, 30125},  {-3.125, -30125}, {9.999, 99999},  {-9.999, -90999}, {12.5, 0},     {-10.0, 0},
      {2.0, 20000},    {2.01056, 20010}, {-2.01056, -20010}, {2.0105, 20010}, {0.0, 0},     {3.2, 30200},
      {1.001, 10001},  {8.0994, 80099},  {NAN, 0},        {INFINITY, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(iSfConvCodeFromDouble(c.x), c.code) << c.x;
}

// A number in text takes the same conversion and is written back divided by 10000: 3.125 becomes
// 30125 and then "3.0125". Trailing zeros are dropped, so "2.0" comes out as "2". A number outside
// the code range turns into 0, as in "12.5 x", while the text around it stays.
TEST(SfConvCode, NumbersInText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"from 3.125 to 3.2", "from 3.0125 to 3.02"},
      {"2.0", "2"},
      {"(3.125:4.1)", "(3.0125:4.01)"},
      {"-1.05,2.105", "-1.005,2.0105"},  // a run ends at the comma
      {"Lag - topp", "Lag - topp"},        // a run without a digit is no number
      {"", ""},
      {"12.5 x", "0 x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertCodeNumbersInText(c.in), c.out) << c.in;
  // These two answers decide where a run of number characters ends: a sign can belong to a number,
  // a comma cannot, so "-1.05,2.105" is converted as two numbers.
  EXPECT_TRUE(boSfConvIsNumberChar('+'));
  EXPECT_FALSE(boSfConvIsNumberChar(','));
  // The letters hold no number to convert, so the resulting size shows the length limit alone.
  EXPECT_EQ(ConvertCodeNumbersInText(std::string(3000, 'a')).size(), kSfConvTextMax);
}

// A database of an old file: an alignment with decimal codes, sections with old integer codes and a
// line on the old layer number, a layer name of it, and a deep rock blast.
class SfConvDb : public ::testing::Test {
 protected:
  void SetUp() override {
    SfAlignLineSet* set = SfAlignCreate();
    vSfDbSetAlignLines(db, set);
    // The line lives in set->lines, so the accessors for its name and code take that line set
    // together with the line.
    line = SfAlignCreateLineWithId(set, 1, 0);
    vSfAlignLineSetName(set->lines, line, "A");
    // The field holds the text "3.1250", read back as the old code 3.125.
    vSfAlignLineSetPCode(set->lines, line, 31250);

    SfSectionSet* sections = SfSectsCreate();
    vSfDbSetCrossSections(db, sections);
    SfSection* s = pSfSectsAddSection(sections, nullptr, 10.0);
    SfSectionLine* l = pSfSectAddLine(s, nullptr, lSfLayerIdMake(3, 72));
    // Old integer codes are the decimal code times 1000, so -3125 stands for -3.125 and must
    // become -30125.
    pt = pSfSectLineInsertPtValues(l, nullptr, -3.0f, 1.0f, -3125);
    // Set so that the upgrade test can tell that rewriting the code leaves the point's flags
    // alone.
    vSfSectPtSetFlags(pt, 2);

    SfLayerNameList* names = SfLayerNamesCreate();
    vSfDbSetLayerNames(db, names);
    // The first part of this id is 1, while the section line has 3. Both must move, so the layer
    // number 72 decides and the first part is carried over.
    pSfLayerNamesDefine(names, lSfLayerIdMake(1, 72), "Bærelag");

    SfDesign* design = SfDesignCreate();
    vSfDbSetDesign(db, design);
    SfDeepRockBlasts* blasts = SfDeepRockBlastsCreate();
    vSfDesignSetDeepRockBlasts(design, blasts);
    blast = pSfDeepRockBlastNewBefore(blasts, nullptr);
    // Only code1 is given; code2 keeps the value from creation, which the upgrade has to recognise
    // as undefined and not convert.
    blast->code1 = 3125;
    // This field holds the bare layer number, not an id made by lSfLayerIdMake, so the layer
    // upgrade has to handle both forms.
    blast->surface = 72;
  }
  // Goes through the database again instead of using a kept pointer, and relies on SetUp having
  // added one section with one line.
  SfLayerId FirstLineId() const {
    return pSfSectGetFirstLine(pSfSectsGetFirst(pSfDbGetCrossSections(db)))->id;
  }
  DbPtr db;
  // This pointer and the two below lead to records inside the database's tables. The tests read
  // them after an upgrade, so the upgrades must change those records in place and not rebuild
  // them.
  GrLine* line = nullptr;
  SfSectionPoint* pt = nullptr;
  SfDeepRockBlast* blast = nullptr;
};

// Covers three storage forms in one call: the text field of the alignment line, the integer code
// of the section point and the integer code of the blast.
TEST_F(SfConvDb, UpgradeCodes) {
  vSfConvUpgradeCodes(db);
  GrLineSet* lines = pSfDbGetAlignLines(db)->lines;
  EXPECT_EQ(iSfAlignLineGetPCode(lines, line), 30125);
  const char* ext = sSfAlignLineGetExtPCodeText(lines, line);  // missing: code 0, an empty field
  EXPECT_TRUE(ext == nullptr || *ext == '\0');
  EXPECT_EQ(iSfSectPtGetCode(pt), -30125);
  EXPECT_EQ(iSfSectPtGetFlags(pt), 2);  // flag bits kept
  EXPECT_EQ(blast->code1, 30125);
  EXPECT_EQ(blast->code2, kSfUndefined) << "an undefined code stays undefined";
}

TEST_F(SfConvDb, LegacyLayersMoveLayer72To73) {
  vSfConvLegacyLayers(db);
  EXPECT_EQ(FirstLineId(), lSfLayerIdMake(3, 73));
  EXPECT_NE(pSfLayerNamesFind(pSfDbGetLayerNames(db), lSfLayerIdMake(1, 73)), nullptr);
  // The name entry must be moved, not copied: nothing may still be found under the old id.
  EXPECT_EQ(pSfLayerNamesFind(pSfDbGetLayerNames(db), lSfLayerIdMake(1, 72)), nullptr);
  EXPECT_EQ(blast->surface, 73);
}

// One record in each further table that holds codes: every old code comes out in the current form.
TEST_F(SfConvDb, UpgradeCodesOfEveryTable) {
  // The tables store old codes in different forms: integers times 1000, floats and doubles, packed
  // ranges and text fields. Integer forms end up times 10000, while decimal fields stay decimal.
  SfDesign* design = pSfDbGetDesign(db);
  SfSideBoundaries* sides = SfSideBoundariesCreate();
  vSfDbSetSideBoundaries(db, sides);
  SfSideBoundary* side = pSfSideBoundaryNewBefore(pSfSideBoundariesGetRight(sides), nullptr);
  side->code = 3125;
  SfSurfBorderLines* borders = SfSurfBorderLinesCreate();
  vSfDbSetSurfBorderLines(db, borders);
  // Only one code is passed here, yet the checks expect both code and freeCode to be -10010
  // afterwards.
  SfSurfBorderLine* border = pSfSurfBorderLineAdd(borders, -1010);
  SfTunnelData* td = SfTunnelDataCreate();
  vSfDbSetTunnelData(db, td);
  SfTunnelPoint* tp = pSfTunnelPtAdd(pSfTunnelSurfAdd(pSfTunnelPkgNew(td), lSfLayerIdMake(1, 30)), 2105);
  SfTunnelRotation* rot = pSfTunnelRotAddAt(td, 5.0);
  rot->code = 1010;
  SfTunnelParamData* tpd = SfTunnelParamDataCreate();
  vSfDbSetTunnelParamData(db, tpd);
  SfTunnelParamRange* range = pSfTunnelParamRangeAddAt(pSfTunnelParamLayerAdd(tpd, lSfLayerIdMake(1, 32)), 0.0);
  // Both ends are packed into one value, so the upgrade must unpack, convert and repack them:
  // -1010 to 1010 becomes -10010 to 10010.
  range->roadPCodes = lIntRangeMake(-1010, 1010);
  SfTunnelParamInfo* info = SfTunnelParamInfoCreate();
  vSfTunnelParamRangeSetInfo(range, info);
  info->neutralPoint = 2105;
  info->rotPCodes = lIntRangeMake(1010, 2105);

  SfSurfGenList* gen = SfSurfGenCreate();
  vSfDesignSetSurfGen(design, gen);
  SfSurfGroup* group = pSfSurfGenAddGroup(gen, lSfLayerIdMake(1, 0));
  group->refSurf = 1010;
  group->start.type = 1;
  // A float field holding an integer-style code: 2105 is 2.105, which becomes 20105. Floats
  // represent both numbers exactly, so the check can compare for equality.
  group->start.pcode = 2105.0f;
  SfSurface* surface = pSfSurfGroupAddSurface(group, -3125);
  SfLandscapings* land = SfLandscapingsCreate();
  vSfDesignSetLandscapings(design, land);
  SfLandscaping* le = pSfLandscapingAppend(land, pSfLandscapingsGetLeft(land));
  le->method = 4;
  // A decimal code in a double stays decimal: 3.125 becomes 30125 and is stored as 30125 / 10000 =
  // 3.0125.
  le->value = 3.125;
  SfLandscapingRow* row = pSfLandscapingNewRow(le, nullptr);
  row->code = 2.105;
  SfSpecialGradings* grads = SfSpecialGradingsCreate();
  vSfDesignSetSpecialGradings(design, grads);
  SfSpecialGradingPt* gp = pSfSpecialGradingChainAddPt(pSfSpecialGradingNewBefore(nullptr, grads, nullptr), 4105);
  SfKorvaGradings* korva = SfKorvaGradingsCreate();
  vSfDesignSetKorvaGradings(design, korva);
  SfKorvaGradingSect* ks = pSfKorvaGradingSurfNewSect(
      pSfKorvaGradingSurfAppend(&pSfKorvaGradingAdd(korva, lSfLayerIdMake(1, 72))->left), nullptr);
  ks->widthCode = 1010;
  ks->slopeMethod = 2;
  // The slope holds a code here: 1.01 is 1.010, which becomes 10010 and is stored as 1.001.
  ks->slope = 1.01;
  SfStringLinesLayers* strings = SfStringLinesLayersCreate();
  vSfDesignSetStringLines(design, strings);
  vSfStringLinesLayerAdd(strings, lSfLayerIdMake(1, 0));
  // Adding the layer is expected to create its line set as well, so the set is fetched from the
  // layer and checked before a line is put into it.
  SfAlignLineSet* stringSet = pSfStringLinesLayerFirst(strings)->lines;
  ASSERT_NE(stringSet, nullptr);
  GrLine* stringLine = SfAlignCreateLineWithId(stringSet, 1, 1);
  vSfAlignLineSetPCode(stringSet->lines, stringLine, 31250);  // the text "3.1250", the old 3.125

  vSfConvUpgradeCodes(db);

  EXPECT_EQ(side->code, 30125);
  EXPECT_EQ(border->code, -10010);
  EXPECT_EQ(border->freeCode, -10010);
  EXPECT_EQ(tp->code, 20105);
  EXPECT_EQ(rot->code, 10010);
  EXPECT_EQ(iIntRangeLo(range->roadPCodes), -10010);
  EXPECT_EQ(iIntRangeHi(range->roadPCodes), 10010);
  EXPECT_EQ(info->neutralPoint, 20105);
  EXPECT_EQ(iIntRangeHi(info->rotPCodes), 20105);
  EXPECT_EQ(group->refSurf, 10010);
  EXPECT_EQ(group->start.pcode, 20105.0f);
  EXPECT_EQ(surface->number, -30125);
  // 3.0125 has no exact binary form, so the decimal results are compared with a small tolerance.
  EXPECT_DOUBLE_EQ(le->value, 3.0125);
  EXPECT_DOUBLE_EQ(row->code, 2.0105);
  EXPECT_EQ(gp->code, 40105);
  EXPECT_EQ(ks->widthCode, 10010);
  EXPECT_DOUBLE_EQ(ks->slope, 1.001);
  EXPECT_EQ(iSfAlignLineGetPCode(stringSet->lines, stringLine), 30125);
}

TEST_F(SfConvDb, LegacyLayersInSurfaceGenerationAndKorvaGradings) {
  SfDesign* design = pSfDbGetDesign(db);
  SfSurfGenList* gen = SfSurfGenCreate();
  vSfDesignSetSurfGen(design, gen);
  SfSurfGroup* g = pSfSurfGenAddGroup(gen, lSfLayerIdMake(1, 72));
  g->clipLeft = lSfLayerIdMake(1, 72);
  g->start.type = 1;
  // The start refers to the layer by its bare number in a float, unlike the ids in layerId and
  // clipLeft.
  g->start.layerOrLine = 72.0f;
  SfKorvaGradings* korva = SfKorvaGradingsCreate();
  vSfDesignSetKorvaGradings(design, korva);
  SfKorvaGrading* k = pSfKorvaGradingAdd(korva, lSfLayerIdMake(1, 72));
  vSfConvLegacyLayers(db);
  EXPECT_EQ(g->layerId, lSfLayerIdMake(1, 73));
  EXPECT_EQ(g->clipLeft, lSfLayerIdMake(1, 73));
  // clipRight was never set. An id of zero must stay zero and not be taken for a layer to move.
  EXPECT_EQ(g->clipRight, 0u);
  EXPECT_EQ(g->start.layerOrLine, 73.0f);
  EXPECT_EQ(k->layerId, lSfLayerIdMake(1, 73));
}

TEST_F(SfConvDb, LegacyBorderLinesMoveIntoTheSurfaceGeneration) {
  SfDesign* design = pSfDbGetDesign(db);
  vSfDbSetCalcMode(db, 0);
  // Each call hands the database a new set with one line, since a conversion in mode 0 leaves the
  // database without border lines.
  auto dbLines = [&](int code) {
    SfSurfBorderLines* lines = SfSurfBorderLinesCreate();
    pSfSurfBorderLineAdd(lines, code);
    vSfDbSetSurfBorderLines(db, lines);
  };
  // Without a group of layer (1, 0) the database's border lines are dropped.
  dbLines(10100);
  vSfConvLegacyBorderLines(db);
  EXPECT_EQ(pSfDbGetSurfBorderLines(db), nullptr);

  SfSurfGenList* gen = SfSurfGenCreate();
  vSfDesignSetSurfGen(design, gen);
  SfSurfGroup* g = pSfSurfGenAddGroup(gen, lSfLayerIdMake(1, 0));
  g->surfBounds = SfSurfBorderLinesCreate();
  // The group starts with a line of its own, 20100, to show that the database's lines replace the
  // group's set instead of being merged into it.
  pSfSurfBorderLineAdd(g->surfBounds, 20100);
  dbLines(10100);
  vSfConvLegacyBorderLines(db);
  EXPECT_EQ(pSfDbGetSurfBorderLines(db), nullptr);
  ASSERT_NE(g->surfBounds, nullptr);
  // Read through the group again, because the set it held before the call has been replaced. Code
  // 10100 with no line after it proves that 20100 is gone.
  EXPECT_EQ(pSfSurfBorderLineFirst(g->surfBounds)->code, 10100);
  EXPECT_EQ(pSfSurfBorderLineNext(pSfSurfBorderLineFirst(g->surfBounds)), nullptr);

  // Calculation mode 1 leaves everything where it is.
  vSfDbSetCalcMode(db, 1);
  dbLines(30100);
  vSfConvLegacyBorderLines(db);
  EXPECT_NE(pSfDbGetSurfBorderLines(db), nullptr);
}

// Each conversion must accept a null table, since a road file need not fill all of them. Most
// calls have no result to check; returning without a crash is the test.
TEST_F(SfConvDb, NullTablesAreSkipped) {
  vSfConvUpgradeCodes(nullptr);
  vSfConvLegacyLayers(nullptr);
  vSfConvLegacyBorderLines(nullptr);
  vSfConvLineSetCodes(nullptr);
  vSfConvSectionPointCodes(nullptr);
  vSfConvDeepRockBlastCodes(nullptr);
  vSfConvDesignCodes(nullptr);
  vSfConvTunnelDataCodes(nullptr);
  vSfConvSideBoundaryCodes(nullptr);
  vSfConvSurfBorderLineCodes(nullptr);
  vSfConvTunnelParamCodes(nullptr);
  vSfConvSurfGenCodes(nullptr);
  vSfConvSpecialGradingCodes(nullptr);
  vSfConvKorvaGradingCodes(nullptr);
  vSfConvLandscapingCodes(nullptr);
  vSfConvStringLinesCodes(nullptr);
  vSfConvLayerRefIds(nullptr, 1, 2);
  vSfConvLegacyBorderLines(db);  // no border lines: nothing to do
  EXPECT_EQ(pSfDbGetSurfBorderLines(db), nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The upgrades run by the road-file reader by data version.

#include <filesystem>

#include "roadfile/sffile.h"
#include "roadfile/sfsection.h"
#include "support/tempdir.h"

namespace {

// A section that stands for an old file's cross sections: one line of layer (3, 72) with one point of
// the old code 3.125 (3125).
const SfFileSection kOldSections = {
    .name = "OLDSECTIONS",
    .present = [](const SfDb*) { return true; },
    .write = [](SfFileWriter& w) {
      // The reader below ignores this content and builds its own data. The section only has to be
      // in the file so that a load calls its read function.
      w.Line("X");
      return true;
    },
    .read = [](SfFileReader& r) {
      SfSectionSet* set = SfSectsCreate();
      vSfDbSetCrossSections(r.db, set);
      SfSectionLine* l = pSfSectAddLine(pSfSectsAddSection(set, nullptr, 0.0), nullptr, lSfLayerIdMake(3, 72));
      // The reader stores the old code and layer unchanged. Any difference seen after the load
      // therefore comes from the upgrades, which run once the section has been read.
      pSfSectLineInsertPtValues(l, nullptr, -3.0f, 1.0f, 3125);
      return true;
    },
};

// The cases sit on both sides of each limit: codes are upgraded at version 9 but not at 10, and
// layer 72 moves to 73 at version 10 but not at 11. The two upgrades thus have separate limits,
// and a version 10 file gets only the layer move.
TEST(SfConvOnLoad, UpgradesFollowTheDataVersion) {
  vSfFileSetSections({{&kOldSections, 10}});
  vnt_test::TempDir tmp("sflegacy-");
  const std::string path = (tmp.path() / "old.sfi").string();
  {
    DbPtr db;
    ASSERT_EQ(boSfFileSave(db, path.c_str()), 1);
  }
  const std::string saved = vnt_test::ReadFile(path);
  const struct {
    int version;
    SfCode code;
    int layer;
  } cases[] = {{0, 30125, 73}, {9, 30125, 73}, {10, 3125, 73}, {11, 3125, 72}, {13, 3125, 72}};
  for (const auto& c : cases) {
    std::string text = saved;
    // The 14 is the length of "DATAVERSION 13". Each case starts from the saved text, so that
    // string is there to be replaced every time.
    text.replace(text.find("DATAVERSION 13"), 14, "DATAVERSION " + std::to_string(c.version));
    ASSERT_TRUE(vnt_test::WriteFile(path, text));
    DbPtr db;
    ASSERT_EQ(boSfFileLoad(db, path.c_str()), 1) << c.version;
    const SfSectionLine* l = pSfSectGetFirstLine(pSfSectsGetFirst(pSfDbGetCrossSections(db)));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(iSfLayerIdGetNumber(l->id), c.layer) << c.version;
    EXPECT_EQ(iSfSectPtGetCode(pSfSectLineGetFirstPt(l)), c.code) << c.version;
  }
  // The section registry is shared by the whole program, so it is emptied again for the tests that
  // follow.
  vSfFileSetSections({});
}

}  // namespace
