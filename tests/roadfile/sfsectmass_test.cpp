// The mass-type sections: defaults left out and read back, entry ends and repeated ids, the older
// AREALAYER form, chainage ranges, the thickness and category conversions after reading, and a fixture
// with every key that saves to the same bytes again.
#include "roadfile/sfsectmass.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roaddb/annottype.h"
#include "roaddb/masstype.h"
#include "support/sffiletest.h"

namespace {

// In the files a layer is one number with the kind as its last digit: "21" reads as L(1, 2), "12"
// as L(2, 1) and "721" as L(1, 72).
SfLayerId L(int kind, int number) { return lSfLayerIdMake(kind, number); }

class SfSectMassTest : public vnt_test::SfFileTest {
 protected:
  // Makes the cross-section list on the first call and hands it to the database; later calls
  // return that same list, so records added through it stay together.
  SfMassTypeList* Csect() {
    if (!pSfDbGetCsectMassTypes(db_)) vSfDbSetCsectMassTypes(db_, SfMassTypeListCreate(0));
    return pSfDbGetCsectMassTypes(db_);
  }
};

TEST_F(SfSectMassTest, DefaultsAreLeftOutAndReadBack) {
  // Only the id, name and info are set; the other fields keep what the list gives a new record,
  // which is what must stay out of the file.
  SfMassType* rec = pSfMassTypeListAdd(Csect(), 120);
  vSfMassTypeSetName(rec, "Rock cut");
  // The line break is written as backslash-n inside the quoted token, so the text keeps to its key
  // line, and reading turns it back into CR LF.
  vSfMassTypeSetInfo(rec, "first\r\nsecond");
  const std::string text = Saved(db_, "out.sfi");
  EXPECT_TRUE(Has(text, ":MASSTYPE 120 \"Rock cut\"")) << text;
  EXPECT_TRUE(Has(text, "INFO \"first\\nsecond\"")) << text;
  // The search runs over the whole saved text, so one of these words in another section would fail
  // the test too.
  for (const char* absent : {"SCALEFACTOR", "CONVERSIONFACTOR", "RESLAYEREXT_RIGHT", "RESLINELEFT", "AREALAYERSJOIN",
                             "FROMLAYERSJOIN", "TOLAYERSJOIN", "CATEGORY", "CPCODE", "RESTRICTIONLAYER", "PRES"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;

  // A second database is loaded so that the values checked can only come from the file, not from
  // the record still held by db_.
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, Path("out.sfi").c_str()), 1);
  const SfMassType* read = pSfMassTypeListFind(pSfDbGetCsectMassTypes(back), 120);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(sSfMassTypeGetName(read), "Rock cut");
  EXPECT_STREQ(sSfMassTypeGetInfo(read), "first\r\nsecond");
  EXPECT_EQ(read->scaleFactor, 1.0);
  EXPECT_EQ(read->conversionFactor, 1.0);
  EXPECT_EQ(read->resLineLeft, -99999);
  // The join defaults differ between the layer lists: 2 for the area layers, 1 for the from
  // layers.
  EXPECT_EQ(iSfMassTypeLayerListGetJoin(&read->areaLayers), 2);
  EXPECT_EQ(iSfMassTypeLayerListGetJoin(&read->fromLayers), 1);
  DeleteDb(back);
}

TEST_F(SfSectMassTest, ReadsEntriesUpToTheirEndAndDropsRepeatedIds) {
  // An entry runs from its :MASSTYPE line to the next line that starts with a colon, whichever key
  // that is. The :MEASUREMENTDELIVERY line therefore closes entry 120, and BALACCOUNT 7 must not
  // reach it.
  Load("13", {{"CSECTMASSTYPES",
               {"BALACCOUNT 9",  // before the first entry: skipped
                ":MASSTYPE 120 First", "SCALEFACTOR", "RESLINELEFT", "RESLAYEREXT_RIGHT", "CONVERSIONFACTOR 2.5",
                "RESLAYERSUR \"1.01 1.02\"", "CPCODE \"C P\"", "CHAINRANGES", " 10 20 1 0", " 30.5 40", "GENERATELAYER 1",
                ":MEASUREMENTDELIVERY", "BALACCOUNT 7",  // skipped with the delivery block
                ":MASSTYPE 121 Second", "AREASURFACECODES 1.5", "AREALAYER 21", "AREALAYER 31", "FMASSES 3 4",
                "RESTRICTIONLAYER 12", ":MASSTYPE 120 Again", "BALACCOUNT 5"}}});
  const SfMassTypeList* list = pSfDbGetCsectMassTypes(db_);
  // Three :MASSTYPE lines give two records: the second 120 is dropped with its keys, and the name
  // below shows that the first one is kept.
  ASSERT_EQ(iSfMassTypeListCount(list), 2);
  const SfMassType* first = pSfMassTypeListFind(list, 120);
  EXPECT_STREQ(sSfMassTypeGetName(first), "First");
  EXPECT_EQ(first->scaleFactor, 1.0);  // a bare SCALEFACTOR
  EXPECT_EQ(first->conversionFactor, 2.5);
  // A key without a value leaves the field at its default, here the -99999 that a new record
  // holds.
  EXPECT_EQ(first->resLineLeft, -99999);
  EXPECT_EQ(first->resLayerExtRight, -99999.0);
  EXPECT_STREQ(sSfMassTypeGetResLayerSur(first), "1.01 1.02");
  EXPECT_EQ(SfMassTypeGetCpCode(first), "C P");
  EXPECT_EQ(first->generateLayer, 1);  // the row after the ranges is read as a key
  EXPECT_EQ(first->balAccount, 0);     // neither the delivery block nor the repeated entry count
  // Each range is flattened to from, to and the two flags. The row " 30.5 40" has no flags, and
  // they read as 0.
  std::vector<std::vector<double>> ranges;
  for (SfMassTypeRange* g = pSfMassTypeRangesFirst(&first->ranges); g; g = pSfMassTypeRangeNext(g))
    ranges.push_back({g->from, g->to, double(g->fromFlag), double(g->toFlag)});
  EXPECT_EQ(ranges, (std::vector<std::vector<double>>{{10, 20, 1, 0}, {30.5, 40, 0, 0}}));

  const SfMassType* second = pSfMassTypeListFind(list, 121);
  // In this older form each AREALAYER line adds one reference, and the code text comes from the
  // separate AREASURFACECODES key; the first reference takes "1.5" as its name.
  ASSERT_EQ(iSfMassTypeLayerListCount(&second->areaLayers), 2);
  const SfMassTypeLayer* area = pSfMassTypeLayerListFirst(&second->areaLayers);
  EXPECT_EQ(lSfMassTypeLayerGetId(area), L(1, 2));
  EXPECT_STREQ(sSfMassTypeLayerGetName(area), "1.5");
  EXPECT_EQ(*second->fromMasses, (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(second->restrictionLayer, L(2, 1));
}

struct CategoryCase {
  int id;        // mass-type id
  int category;  // CATEGORY in the file (0: none)
  int expected;  // after reading
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CategoryCase; otherwise a failing case is shown as raw bytes.
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << "id " << c.id << ", category " << c.category; }

class SfMassCategoryTest : public SfSectMassTest, public testing::WithParamInterface<CategoryCase> {};

// The case without a category still writes the line "CATEGORY 0", so an explicit 0 counts as none.
TEST_P(SfMassCategoryTest, RecordsWithoutCategoryGetOneFromTheirId) {
  const CategoryCase& c = GetParam();
  Load("13", {{"LSECTMASSTYPES", {":MASSTYPE " + std::to_string(c.id) + " M", "CATEGORY " + std::to_string(c.category)}}});
  const SfMassType* rec = pSfMassTypeListFirst(pSfDbGetLsectMassTypes(db_));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->category, c.expected) << "id " << c.id;
}

// Ids 1 and 99 give 1, 45 gives 2 and 55 gives 4, while 0 and 150 stay at 0. The last case shows
// that a category from the file wins: 45 with 3 keeps 3 instead of getting 2.
INSTANTIATE_TEST_SUITE_P(Ids, SfMassCategoryTest,
                         testing::Values(CategoryCase{45, 0, 2}, CategoryCase{55, 0, 4}, CategoryCase{1, 0, 1},
                                         CategoryCase{99, 0, 1}, CategoryCase{0, 0, 0}, CategoryCase{150, 0, 0},
                                         CategoryCase{45, 3, 3}));

// On reading, the old TOLAYERS 31 becomes the area layer, and FLAYERS 11 and 21 become the to
// layers, in the same order. Each of those takes the thickness 0.3 as its offset, and minThickness
// is cleared to 0.
TEST_F(SfSectMassTest, OldThicknessMassTypesGetAreaAndMovedToLayers) {
  const std::vector<std::string> entry = {":MASSTYPE 7 T", "CALCTYPE 3", "MINTHICKNESS 0.3", "FLAYERS 11 21",
                                          "TOLAYERS 31"};
  // Both sections get the same entry, so a difference in the result can only come from the kind of
  // section.
  Load("13", {{"CSECTMASSTYPES", entry}, {"LSECTMASSTYPES", entry}});
  SfMassType* rec = pSfMassTypeListFind(pSfDbGetCsectMassTypes(db_), 7);
  EXPECT_EQ(rec->minThickness, 0.0);
  ASSERT_EQ(iSfMassTypeLayerListCount(&rec->areaLayers), 1);
  EXPECT_EQ(lSfMassTypeLayerGetId(pSfMassTypeLayerListFirst(&rec->areaLayers)), L(1, 3));
  std::vector<SfLayerId> ids;
  std::vector<float> offsets;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(&rec->toLayers); r; r = pSfMassTypeLayerNext(r)) {
    ids.push_back(lSfMassTypeLayerGetId(r));
    // Compared as float, because a 0.3 that has been held as a float no longer equals the double
    // 0.3.
    offsets.push_back(static_cast<float>(dSfMassTypeLayerGetOffset(r)));
  }
  EXPECT_EQ(ids, (std::vector<SfLayerId>{L(1, 1), L(1, 2)}));
  EXPECT_EQ(offsets, (std::vector<float>{0.3f, 0.3f}));
  // Long-section mass types keep their form.
  const SfMassType* lsect = pSfMassTypeListFind(pSfDbGetLsectMassTypes(db_), 7);
  EXPECT_EQ(lsect->minThickness, 0.3);
  EXPECT_EQ(iSfMassTypeLayerListCount(&lsect->areaLayers), 0);
}

// Old files: code numbers in the texts of mass and annotation types are re-encoded (data version 9 or
// less), and layer 72 moves to 73 in their layer references (below 11).
TEST_F(SfSectMassTest, OldFilesUpgradeCodesAndLayersOfMassAndAnnotationTypes) {
  // Version 9 lies within both limits, so both upgrades run on the same records. In the codes a 0
  // goes in after the point: 3.125 becomes 3.0125 and 1.1 becomes 1.01. Layers change number but
  // keep their kind: 721 ends as L(1, 73), 723 as L(3, 73).
  Load("9", {{"CSECTMASSTYPES", {":MASSTYPE 7 T", "RESLAYERSUR 3.125", "FLAYERS 721|0|3.125", "RESTRICTIONLAYER 721"}},
             {"CSECTANOTATIONTYPES", {":ANNOTATIONTYPE 1 A", "SURFACECODES \"3.125 1.1\"", "LAYER 721", "DIFFLAYER 723"}}});
  const SfMassType* m = pSfMassTypeListFind(pSfDbGetCsectMassTypes(db_), 7);
  EXPECT_STREQ(sSfMassTypeGetResLayerSur(m), "3.0125");
  const SfMassTypeLayer* ref = pSfMassTypeLayerListFirst(&m->fromLayers);
  // The name is the third part of "721|0|3.125", so codes inside layer references are upgraded as
  // well as those in plain text keys.
  EXPECT_STREQ(sSfMassTypeLayerGetName(ref), "3.0125");
  EXPECT_EQ(lSfMassTypeLayerGetId(ref), L(1, 73));
  EXPECT_EQ(m->restrictionLayer, L(1, 73));
  const SfAnnotType* a = pSfAnnotTypeListFirst(pSfDbGetCsectAnnotTypes(db_));
  EXPECT_STREQ(sSfAnnotTypeGetSurfaceCodes(a), "3.0125 1.01");
  EXPECT_EQ(a->layer, L(1, 73));
  EXPECT_EQ(a->diffLayer, L(3, 73));
}

// Equal bytes alone would not reveal a key that the writer leaves out, since both saves would lack
// it. That is why several keys are also looked for in the first text.
TEST_F(SfSectMassTest, EveryKeySavesToTheSameBytesAgain) {
  vSfDbSetDesign(db_, SfDesignCreate());  // a loaded database always holds design data
  SfMassType* m = pSfMassTypeListAdd(Csect(), 12);
  vSfMassTypeSetName(m, "All keys");
  m->calcType = 2;
  m->composedType = 1;
  m->combinedAreaOpType = 1;
  m->combinedAreaJoin = 2;
  m->category = 3;
  vSfMassTypeSetStdCodeGroup(m, "Group A");
  vSfMassTypeSetStdCode(m, "S1");
  vSfMassTypeSetCpCode(m, "CP 1");
  m->balAccount = 4;
  m->balFactor = 1.25;
  m->pointInterval = 5;
  m->resLayerExt = 0.5;
  m->resLayerExtRight = 0.75;
  vSfMassTypeSetResLayerSur(m, "1.01 2.02");
  m->resLineLeft = 2;
  m->resLineRight = 3;
  m->extentAllTheo = 1;
  m->generateLayer = 1;
  // With calcType 2 the thickness has to survive reading as it is, unlike the CALCTYPE 3 entry
  // above, whose thickness moves to the layers.
  m->minThickness = 0.1;
  m->scaleFactor = 1.5;
  m->conversionFactor = 2;
  vSfMassTypeSetConvUnit(m, "t");
  m->restrictionLayer = L(2, 3);
  // Each join is set away from its default, since a default would not be written and the keys
  // looked for below would be missing.
  vSfMassTypeLayerListSetJoin(&m->areaLayers, 1);
  vSfMassTypeLayerListSetJoin(&m->fromLayers, 2);
  vSfMassTypeLayerListSetJoin(&m->toLayers, 1);
  vSfMassTypeLayerSetId(pSfMassTypeLayerListAdd(&m->areaLayers), L(1, 5));
  vSfMassTypeLayerSetId(pSfMassTypeLayerListAdd(&m->fromLayers), L(1, 1));
  vSfMassTypeLayerSetId(pSfMassTypeLayerListAdd(&m->toLayers), L(1, 2));
  *pSfMassTypeFromMasses(m) = {1, 2};
  *pSfMassTypeToMasses(m) = {3};
  m->baseMassId = 9;
  vSfMassTypeSetInfo(m, "a\r\nb");
  SfMassTypeRange* g = pSfMassTypeRangesInsert(&m->ranges, nullptr);
  g->from = 1;
  g->to = 2;
  // Only the second flag is set, so the row " 1.0000 2.0000 0 1" would show the two flags being
  // swapped.
  g->toFlag = 1;
  m->style.color = 4;
  vSfDbSetLsectMassTypes(db_, SfMassTypeListCreate(1));
  // Id 150 gets no category on reading, so the second save has no CATEGORY to add; an id such as
  // 45 would come back with category 2.
  vSfMassTypeSetName(pSfMassTypeListAdd(pSfDbGetLsectMassTypes(db_), 150), "Long");

  const std::string first = Saved(db_, "a.sfi");
  for (const char* key : {"CPCODE \"CP 1\"", "RESLAYERSUR \"1.01 2.02\"", "AREALAYERSJOIN 1", "FROMLAYERSJOIN 2",
                          "TOLAYERSJOIN 1", "FMASSES 1 2", "CHAINRANGES", " 1.0000 2.0000 0 1", "RESTRICTIONLAYER 32"})
    EXPECT_TRUE(Has(first, key)) << key << "\n" << first;
  // The comparison of the two saves would accept any fixed order of keys, so the place of CPCODE
  // between STDCODE and BALACCOUNT is checked here.
  EXPECT_LT(first.find("STDCODE S1"), first.find("CPCODE"));
  EXPECT_LT(first.find("CPCODE"), first.find("BALACCOUNT"));
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, Path("a.sfi").c_str()), 1);
  EXPECT_EQ(Saved(back, "b.sfi"), first);
  DeleteDb(back);
}

}  // namespace
