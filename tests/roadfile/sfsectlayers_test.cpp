// The layer-name and annotation-type sections: the lines written, the defaults left out, reading of
// hand-written files (quoted names, repeated records, lines that start no record, PCODE and LINESFLAGS
// forms, the DIFF2LAYER upgrade of older files), the BIM section read as absent, and a fixture with
// every key that saves to the same bytes again.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roaddb/annottype.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"
#include "roadfile/bimserializer.h"
#include "support/sffiletest.h"

namespace {

// In the files a layer is number times ten plus kind: L(1, 2) is written as 21 and L(9, 3) as 39.
SfLayerId L(int kind, int number) { return lSfLayerIdMake(kind, number); }

class SfSectLayersTest : public vnt_test::SfFileTest {
 protected:
  // Creates the list on first use only; setting a new one on each call would lose the layers added
  // before.
  SfLayerNameList* Names() {
    if (!pSfDbGetLayerNames(db_)) vSfDbSetLayerNames(db_, SfLayerNamesCreate());
    return pSfDbGetLayerNames(db_);
  }
  // Same pattern as Names(). The argument 0 is the list kind for CSECT types; the LSECT list has
  // kind 1.
  SfAnnotTypeList* Annots() {
    if (!pSfDbGetCsectAnnotTypes(db_)) vSfDbSetCsectAnnotTypes(db_, SfAnnotTypeListCreate(0));
    return pSfDbGetCsectAnnotTypes(db_);
  }
};

// ---------------------------------------------------------------------------------------------
// LAYERNAMES

TEST_F(SfSectLayersTest, LayerRecordsWriteOnlyWhatDiffersFromTheDefaults) {
  // This layer gets a centre point setting and a layer reference but no composed type, so neither
  // may reach the file.
  SfLayerName* plain = pSfLayerNamesSetName(Names(), L(1, 1), "Top soil");
  SfLayerNameSetGuid(plain, "");
  vSfLayerNameSetAddCenterPoint(plain, 0);  // composition rows only for a composed layer
  SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(pSfLayerNameGetLayers(plain));
  vSfMassTypeLayerSetId(ref, L(1, 2));
  SfLayerName* composed = pSfLayerNamesSetName(Names(), L(9, 3), "Mix");
  SfLayerNameSetGuid(composed, "G-1");
  vSfLayerNameSetComposedType(composed, 1);  // ADDCENTERPOINTIFMISSING 1 and LAYERSJOIN 1 stay out
  const std::string text = Saved(db_, "out.sfi");
  // A name is quoted only where it needs it: "Top soil" has a blank, Mix has none.
  EXPECT_TRUE(Has(text, " 11 \"Top soil\" ")) << text;
  EXPECT_TRUE(Has(text, " 39 Mix ")) << text;
  EXPECT_TRUE(Has(text, "GUID G-1")) << text;
  EXPECT_TRUE(Has(text, "COMPOSEDTYPE 1")) << text;
  // "LAYERS" does not match the section name LAYERNAMES, so finding it would mean that a LAYERS or
  // LAYERSJOIN row was written.
  for (const char* absent : {"ADDCENTERPOINTIFMISSING", "LAYERSJOIN", "LAYERS", "KEEPOPENSPACES", "CATEGORY",
                             "BIM_ATTRIBUTES_DATA"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;

  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, Path("out.sfi").c_str()), 1);
  const SfLayerName* rec = pSfLayerNamesFind(pSfDbGetLayerNames(back), L(1, 1));
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(sSfLayerNameGetName(rec), "Top soil");
  const SfLayerName* mix = pSfLayerNamesFind(pSfDbGetLayerNames(back), L(9, 3));
  ASSERT_NE(mix, nullptr);
  // Neither key is in the file, so both values come from the reader's defaults for a composed
  // layer.
  EXPECT_EQ(iSfLayerNameGetAddCenterPoint(mix), 1);
  EXPECT_EQ(iSfLayerNameGetLayersJoin(mix), 1);
  DeleteDb(back);
}

TEST_F(SfSectLayersTest, ReadsRecordsRowsAndSkipsLinesThatAreNoRecord) {
  // The rows after a record line belong to that record until the next one. Code 11 appears twice,
  // to show that a repeat goes on with the same record, and the last LAYERS entry packs a layer
  // code and a quoted name between bars.
  Load("13", {{"LAYERNAMES",
               {"CATEGORY 4",  // before the first record: ignored
                " 11 Old", "PRIORITY -1", " 11 New", "", " 21 Second Color:5 ", "ADDCENTERPOINTIFMISSING",
                "LAYERSJOIN", "COMPOSEDTYPE", "GUID  two blanks", "LAYERS 11 \"21|0.5|a b\"",
                "OTHER 5",  // starts no record: the rows up to the next record line are dropped
                "CATEGORY 3", " 31 Third", "CATEGORY"}},
              {"BIM_ATTRIBUTES_DATA", {"anything 1 2 3"}}});
  const SfLayerNameList* names = pSfDbGetLayerNames(db_);
  ASSERT_NE(names, nullptr);
  std::vector<std::string> labels;
  // Walks the list in its own order and labels each entry as code:name, so one comparison covers
  // order, names and the single entry for the repeated 11.
  for (SfLayerName* r = pSfLayerNamesGetFirst(names); r; r = pSfLayerNameGetNext(r))
    labels.push_back(std::to_string(iSfLayerIdToCode(r->id)) + ":" + sSfLayerNameGetName(r));
  EXPECT_EQ(labels, (std::vector<std::string>{"11:New", "21:Second", "31:Third"}));

  SfLayerName* first = pSfLayerNamesFind(names, L(1, 1));
  // PRIORITY stood under the first " 11" line; the second one changed the name and left the
  // priority alone.
  EXPECT_EQ(iSfLayerNameGetPriority(first), -1);
  SfLayerName* second = pSfLayerNamesFind(names, L(1, 2));
  EXPECT_EQ(pSfLayerNameGetStyle(second)->color, 5);
  EXPECT_EQ(iSfLayerNameGetAddCenterPoint(second), 1);  // a bare key gives 1
  EXPECT_EQ(iSfLayerNameGetLayersJoin(second), 0);      // a bare key gives 0
  // One blank ends the key, and the second blank is part of the value.
  EXPECT_EQ(SfLayerNameGetGuid(second), " two blanks");
  ASSERT_EQ(iSfLayerNameCountLayers(second), 2);
  // Steps to the second entry, "21|0.5|a b", to check that its code and its name are taken apart.
  const SfMassTypeLayer* ref = pSfMassTypeLayerNext(pSfMassTypeLayerListFirst(pSfLayerNameGetLayers(second)));
  EXPECT_EQ(lSfMassTypeLayerGetId(ref), L(1, 2));
  EXPECT_STREQ(sSfMassTypeLayerGetName(ref), "a b");
  EXPECT_EQ(iSfLayerNameGetCategory(pSfLayerNamesFind(names, L(1, 3))), 0);
  EXPECT_EQ(iSfLayerNameGetCategory(second), 0);  // CATEGORY 3 came after the line that is no record
}

// Both calls get a null argument, so the test would crash if either of them read through it. The
// owner is kept as a pointer, and the value behind it must stay 7.
TEST(BimSerializerTest, LayerSerializerKeepsItsOwnerAndDoesNothing) {
  int owner = 7;
  vnt::bim::LayerBimAttributesDataSerializer s(&owner);
  vnt::bim::BimAttributesDataSerializer& base = s;
  base.Serialize(nullptr);
  base.Deserialize(nullptr);
  EXPECT_EQ(base.Owner(), &owner);
  EXPECT_EQ(owner, 7);
}

// ---------------------------------------------------------------------------------------------
// Annotation types

TEST_F(SfSectLayersTest, AnnotationTypesReadTheirDefaultsAndSpecialForms) {
  // The ids come as 2, 1, 2: the list must give 1 first, and the second 2 must not add an entry.
  // Unlike a repeated layer name, a repeated type does not change the earlier record.
  Load("13", {{"CSECTANOTATIONTYPES",
               {":ANNOTATIONTYPE 2 \"Two words\"", "PCODE 0", "LINESFLAGS", "REMOVEVALUESHEIGHTRELCL",
                "SURFACECODES \"1.1 1.2\"", ":ANNOTATIONTYPE 1 One", "PCODE 10203", "LAYER 21",
                ":ANNOTATIONTYPE 2 Again", "FLAGS 9"}}});
  const SfAnnotTypeList* list = pSfDbGetCsectAnnotTypes(db_);
  ASSERT_EQ(iSfAnnotTypeListCount(list), 2);
  const SfAnnotType* one = pSfAnnotTypeListFirst(list);
  const SfAnnotType* two = pSfAnnotTypeNext(one);
  EXPECT_EQ(one->id, 1);
  EXPECT_EQ(one->pcode, 10203);
  EXPECT_EQ(one->linesFlags, 1);  // no LINESFLAGS line
  // -99999 stands for undefined. A missing key leaves it in place, while the bare key of the other
  // record gives 0.
  EXPECT_EQ(one->removeHeightRelCl, -99999.0);
  EXPECT_EQ(one->layer, L(1, 2));
  EXPECT_STREQ(sSfAnnotTypeGetName(two), "Two words");
  // PCODE 0 is read as undefined; other codes, such as 10203 above, are kept as they are.
  EXPECT_EQ(two->pcode, -99999);
  EXPECT_EQ(two->linesFlags, 0);  // a bare LINESFLAGS
  EXPECT_EQ(two->removeHeightRelCl, 0.0);
  EXPECT_STREQ(sSfAnnotTypeGetSurfaceCodes(two), "1.1 1.2");
  EXPECT_EQ(two->flags, 1);  // the second entry of id 2 was dropped with its rows
}

TEST_F(SfSectLayersTest, AnnotationTypesWriteTheirRowsLeavingOutUndefinedValues) {
  SfAnnotType* rec = pSfAnnotTypeListAdd(Annots(), 4);
  // The init call fills in the defaults but keeps the id from the add call, as the expected record
  // line with 4 shows.
  vSfAnnotTypeInit(rec);
  vSfAnnotTypeSetName(rec, "Heights");
  vSfAnnotTypeSetPCode(rec, -99999);
  const std::string saved = Saved(db_, "out.sfi");
  // Cuts off the sections before this one, whose keys could spoil the search for absent ones. If
  // the section is missing, find gives npos and substr throws, which fails the test.
  const std::string text = saved.substr(saved.find("[+O_CSECTANOTATIONTYPES]"));
  EXPECT_TRUE(Has(text, ":ANNOTATIONTYPE 4 Heights")) << text;
  // An undefined PCODE is still written, unlike the other undefined values checked below.
  EXPECT_TRUE(Has(text, "PCODE -99999")) << text;
  EXPECT_TRUE(Has(text, "LINESFLAGS 1")) << text;
  for (const char* absent : {"REMOVEVALUESHEIGHTRELCL", "LAYER ", "DIFFLAYER", "APPLAYER", "SURFACECODES",
                             "REMOVENEGVALUES", "LINENAME"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
}

struct Diff2Case {
  const char* version;   // DATAVERSION of the file
  const char* method;    // ANNOTATIONMETHOD line
  const char* diff2;     // DIFF2LAYER line ("" for none)
  int expectedCode;      // DIFF2LAYER after loading, as file layer code; 0 for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Diff2Case. It gives, for example, "version 12: ANNOTATIONMETHOD 2, DIFF2LAYER 31", with the
// comma only if there is a second key.
void PrintTo(const Diff2Case& c, std::ostream* os) {
  *os << "version " << c.version << ": " << c.method << (*c.diff2 ? ", " : "") << c.diff2;
}

class SfAnnotDiff2Test : public SfSectLayersTest, public testing::WithParamInterface<Diff2Case> {};

TEST_P(SfAnnotDiff2Test, OlderFilesTakeTheLayerAsSecondDifferenceLayer) {
  const Diff2Case& c = GetParam();
  // LAYER is 21 in every case, so an expected 21 can only have been copied from it. A case without
  // DIFF2LAYER puts an empty line in the section.
  Load(c.version, {{"LSECTANOTATIONTYPES", {":ANNOTATIONTYPE 1 A", c.method, "LAYER 21", c.diff2}}});
  const SfAnnotType* rec = pSfAnnotTypeListFirst(pSfDbGetLsectAnnotTypes(db_));
  ASSERT_NE(rec, nullptr);
  // Kind 0 means that no layer is set, so only the kind is checked then and not the code.
  if (c.expectedCode == 0)
    EXPECT_EQ(iSfLayerIdGetKind(rec->diff2Layer), 0);
  else
    EXPECT_EQ(iSfLayerIdToCode(rec->diff2Layer), c.expectedCode);
  EXPECT_EQ(iSfAnnotTypeListGetKind(pSfDbGetLsectAnnotTypes(db_)), 1);
}

// The first case is the upgrade itself: version 12, method 2 and no DIFF2LAYER. Each of the others
// changes one of these conditions, and the copy must not happen: a given key wins, method 1 has
// none, and version 13 is taken as written.
INSTANTIATE_TEST_SUITE_P(Versions, SfAnnotDiff2Test,
                         testing::Values(Diff2Case{"12", "ANNOTATIONMETHOD 2", "", 21},
                                         Diff2Case{"12", "ANNOTATIONMETHOD 2", "DIFF2LAYER 31", 31},
                                         Diff2Case{"12", "ANNOTATIONMETHOD 1", "", 0},
                                         Diff2Case{"13", "ANNOTATIONMETHOD 2", "", 0}));

// ---------------------------------------------------------------------------------------------
// Every key set: save, load, save gives the same bytes.

TEST_F(SfSectLayersTest, EveryKeySavesToTheSameBytesAgain) {
  vSfDbSetDesign(db_, SfDesignCreate());  // a loaded database always holds design data
  SfLayerName* rec = pSfLayerNamesSetName(Names(), L(9, 1), "Composed layer");
  SfLayerNameSetGuid(rec, "0123-abcd");
  rec->style.color = 3;
  // A composed type is needed for the composition keys set below to be written at all.
  vSfLayerNameSetComposedType(rec, 2);
  vSfLayerNameSetKeepOpenSpaces(rec, 1);
  vSfLayerNameSetCloseContour(rec, 1);
  vSfLayerNameSetDeleteRedundantPoints(rec, 1);
  // The defaults of this and the next value are 1, so 0 and 3 force both keys into the file.
  vSfLayerNameSetAddCenterPoint(rec, 0);
  vSfLayerNameSetLayersJoin(rec, 3);
  vSfLayerNameSetCategory(rec, 2);
  vSfLayerNameSetPriority(rec, 5);
  for (int n : {1, 2}) vSfMassTypeLayerSetId(pSfMassTypeLayerListAdd(pSfLayerNameGetLayers(rec)), L(1, n));
  SfLayerNameSetGuid(pSfLayerNamesSetName(Names(), L(1, 4), ""), "g2");

  SfAnnotType* a = pSfAnnotTypeListAdd(Annots(), 3);
  vSfAnnotTypeSetName(a, "All keys");
  a->method = 2;
  a->position = 1;
  a->layer = L(1, 1);
  vSfAnnotTypeSetAppLayer(a, "App layer");
  a->flags = 6;
  vSfAnnotTypeSetSurfaceCodes(a, "1.01 2.02");
  a->annotOffset = 0.25;
  a->chainDepth = 1.5;
  a->diffLayer = L(2, 1);
  // Kind 3 and number 1 give 1 * 10 + 3, the DIFF2LAYER 13 expected below.
  a->diff2Layer = L(3, 1);
  a->removeHeightRelCl = -2.5;
  a->removeNegValues = 1;
  a->diffMarkMethod = 2;
  a->diffFlags = 3;
  a->diffApproxDist = 5;
  a->diffMax = 10;
  a->pcode = 10101;
  a->distance = 2.125;
  vSfAnnotTypeSetLineName(a, "Line A");
  a->linesFlags = 4;
  a->annotPen = 7;
  a->textPen = 8;
  a->textHeight = 2.5;
  vSfDbSetLsectAnnotTypes(db_, SfAnnotTypeListCreate(1));
  SfAnnotType* longType = pSfAnnotTypeListAdd(pSfDbGetLsectAnnotTypes(db_), 1);
  vSfAnnotTypeSetName(longType, "Long");
  // Must not be 0: the reader turns PCODE 0 into -99999, and the second save would then differ
  // from the first.
  longType->pcode = -99999;

  const std::string first = Saved(db_, "a.sfi");
  // The byte comparison alone would miss a key that is never written, since both files would lack
  // it. These checks make sure the keys are in the first file.
  for (const char* key : {"KEEPOPENSPACES 1", "CLOSECONTOUR 1", "DELETEREDUNANTPOINTS 1",
                          "ADDCENTERPOINTIFMISSING 0", "LAYERSJOIN 3", "LAYERS 11 21", "CATEGORY 2",
                          "PRIORITY 5", "APPLAYER \"App layer\"", "SURFACECODES \"1.01 2.02\"",
                          "REMOVEVALUESHEIGHTRELCL -2.500", "LINENAME \"Line A\"", "DIFF2LAYER 13"})
    EXPECT_TRUE(Has(first, key)) << key << "\n" << first;
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, Path("a.sfi").c_str()), 1);
  // Saves under a second name from the loaded database, so any value lost or changed by the reader
  // shows up as a difference in the text.
  EXPECT_EQ(Saved(back, "b.sfi"), first);
  DeleteDb(back);
}

}  // namespace
