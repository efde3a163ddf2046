// Tunnel parameters: range lookup at shared ends, layer order and numbering, record defaults and the
// transition radius, profile classes, deep and self copies, record ownership and the database slot.
#include "design/tunnelparam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"

namespace {

// Builds parameter data as a list of layers, each with a list of ranges that may own one record,
// and checks order, lookup, defaults and copying on it. The TunnelParams fixture gives each of its
// tests empty data and frees it afterwards; the other tests create and free their own objects.
// Freeing the data takes its layers, ranges and records along, so tests seldom free these singly.
// Many checks compare pointers rather than values, because they ask which object was found, kept
// or copied.
SfLayerId Layer(int number) { return lSfLayerIdMake(1, number); }

std::vector<int> LayerNumbers(const SfTunnelParamData* data) {
  std::vector<int> out;
  // Walks the list as it is linked, so the result shows the real order with duplicates included.
  // The kind of the layer id is dropped.
  for (auto* l = pSfTunnelParamLayerGetFirst(data); l; l = pSfTunnelParamLayerGetNext(l))
    out.push_back(iSfLayerIdGetNumber(lSfTunnelParamLayerGetId(l)));
  return out;
}

SfTunnelParamRange* AddRange(SfTunnelParamLayer* layer, double from, double to) {
  // AddAt places the range by its start and leaves its end at 0, so both ends are set afterwards.
  // The start is the same in both calls, which keeps the list sorted.
  SfTunnelParamRange* r = pSfTunnelParamRangeAddAt(layer, from);
  const DblRange chains{from, to};
  vSfTunnelParamRangeSetChains(r, &chains);
  return r;
}

class TunnelParams : public ::testing::Test {
 protected:
  // A test may free the data itself: the free call nulls the variable and does nothing on a null
  // one.
  void TearDown() override { vSfTunnelParamDataFree(&data); }
  SfTunnelParamData* data = SfTunnelParamDataCreate();
};

TEST_F(TunnelParams, RangeAtAChainageTakesTheFollowingRangeAtASharedEnd) {
  SfTunnelParamLayer* two = pSfTunnelParamLayerAdd(data, Layer(32));
  SfTunnelParamRange* a = AddRange(two, 0, 100);
  SfTunnelParamRange* b = AddRange(two, 100, 200);
  // A layer with a single range, whose end at 100 has no range following it.
  SfTunnelParamLayer* one = pSfTunnelParamLayerAdd(data, Layer(33));
  SfTunnelParamRange* only = AddRange(one, 0, 100);
  // At the joint of layer two a small tolerance applies: 99.999999 already gives b, though it lies
  // just before 100. An end that is not shared still belongs to its range, as 200 does to b and
  // 100 to the single range, while 100.01 finds nothing.
  const struct {
    SfTunnelParamLayer* layer;
    double chainage;
    SfTunnelParamRange* want;
  } cases[] = {
      {two, 100.0, b}, {two, 100.000001, b}, {two, 99.999999, b}, {two, 50.0, a},  {two, 0.0, a},
      {two, 200.0, b}, {two, 250.0, nullptr}, {two, -1.0, nullptr}, {one, 100.0, only}, {one, 100.01, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pSfTunnelParamRangeFind(c.layer, c.chainage), c.want) << c.chainage;
  EXPECT_EQ(pSfTunnelParamRangeFind(nullptr, 10.0), nullptr);
}

TEST_F(TunnelParams, RangesAddedAndSortedByFrom) {
  SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(data, Layer(32));
  SfTunnelParamRange* r300 = pSfTunnelParamRangeAddAt(layer, 300);
  SfTunnelParamRange* r100 = pSfTunnelParamRangeAddAt(layer, 100);
  SfTunnelParamRange* r100b = pSfTunnelParamRangeAddAt(layer, 100);  // behind the equal one
  EXPECT_EQ(pSfTunnelParamRangeGetFirst(layer), r100);
  EXPECT_EQ(pSfTunnelParamRangeGetNext(r100), r100b);
  EXPECT_EQ(pSfTunnelParamRangeGetLast(layer), r300);
  // A new range has just its start; the attribute holds -99999.0 and the end 0 until they are set.
  EXPECT_EQ(dSfTunnelParamRangeGetAttribute(r300), -99999.0);
  EXPECT_EQ(r300->to, 0.0);

  // Out of order through New; the sort restores it and keeps equal froms (within 1e-5) in their order.
  SfTunnelParamRange* r50 = pSfTunnelParamRangeNew(layer, nullptr);
  // The start is written after the range is linked, so the list is out of order until the sort
  // runs.
  r50->from = 50;
  SfTunnelParamRange* r100c = pSfTunnelParamRangeNew(layer, nullptr);
  r100c->from = 100.000001;
  vSfTunnelParamDataSort(data);
  // Pointers are compared because r100 and r100b have the same start, and a swap of the two would
  // not show in the values. r100c starts 0.000001 higher, which is less than 1e-5, so it counts as
  // equal and stays behind them.
  std::vector<SfTunnelParamRange*> order;
  for (auto* r = pSfTunnelParamRangeGetFirst(layer); r; r = pSfTunnelParamRangeGetNext(r)) order.push_back(r);
  EXPECT_EQ(order, (std::vector<SfTunnelParamRange*>{r50, r100, r100b, r100c, r300}));
  EXPECT_EQ(pSfTunnelParamRangeGetPrev(r100), r50);
  // The index counts from 0: r50, r100, r100b, r100c gives 3. A null layer gives -1.
  EXPECT_EQ(iSfTunnelParamRangeIndex(layer, r100c), 3);
  EXPECT_EQ(iSfTunnelParamRangeIndex(nullptr, r100c), -1);
}

TEST_F(TunnelParams, LayersKeepAscendingNumbersAndAcceptDuplicates) {
  pSfTunnelParamLayerAdd(data, Layer(34));
  pSfTunnelParamLayerAdd(data, Layer(32));
  SfTunnelParamLayer* first33 = pSfTunnelParamLayerAdd(data, Layer(33));
  EXPECT_EQ(LayerNumbers(data), (std::vector<int>{32, 33, 34}));
  SfTunnelParamLayer* second33 = pSfTunnelParamLayerAdd(data, Layer(33));
  EXPECT_EQ(LayerNumbers(data), (std::vector<int>{32, 33, 33, 34}));
  // A duplicate goes behind the equal number, here to index 2. The search returns the first match,
  // so the second 33 is found once the first is deleted.
  EXPECT_EQ(iSfTunnelParamLayerIndex(data, second33), 2);
  EXPECT_EQ(pSfTunnelParamLayerFind(data, Layer(33)), first33);
  EXPECT_EQ(pSfTunnelParamLayerFind(data, lSfLayerIdMake(3, 33)), nullptr);  // another kind
  vSfTunnelParamLayerDelete(data, first33);
  EXPECT_EQ(pSfTunnelParamLayerFind(data, Layer(33)), second33);
}

TEST(TunnelParamNextLayerNo, TheNextFreeNumberFrom32) {
  // The result is one above the highest number from 32 to 39, and gaps are not filled: 35 and 32
  // give 36, not 33. Numbers outside that span are passed over, so 40 and 31 give 32. With 39 in
  // use the result is 40, which is itself outside the span.
  const struct {
    std::vector<int> numbers;
    int want;
  } cases[] = {{{}, 32}, {{5, 32}, 33}, {{33, 39}, 40}, {{5}, 32}, {{40, 31}, 32}, {{35, 32}, 36}};
  for (const auto& c : cases) {
    SfTunnelParamData* data = SfTunnelParamDataCreate();
    for (int n : c.numbers) pSfTunnelParamLayerAdd(data, Layer(n));
    EXPECT_EQ(iSfTunnelParamNextLayerNo(data), c.want) << c.numbers.size();
    vSfTunnelParamDataFree(&data);
  }
  EXPECT_EQ(iSfTunnelParamNextLayerNo(nullptr), 32);
}

TEST_F(TunnelParams, LayerFoundByItsNameInTheLayerNames) {
  // Names live in a list apart from the parameter data and are tied to a layer by its id, so the
  // search needs both. The list is not part of the fixture and is freed here.
  SfLayerNameList* names = SfLayerNamesCreate();
  pSfTunnelParamLayerAdd(data, Layer(32));
  SfTunnelParamLayer* named = pSfTunnelParamLayerAdd(data, Layer(33));
  pSfLayerNamesSetName(names, Layer(33), "Tunnel B");
  EXPECT_EQ(pSfTunnelParamLayerFindByName(data, names, "Tunnel B"), named);
  EXPECT_EQ(pSfTunnelParamLayerFindByName(data, names, "tunnel b"), nullptr);  // case counts
  EXPECT_EQ(pSfTunnelParamLayerFindByName(data, names, nullptr), nullptr);
  vSfLayerNamesFree(&names);
}

TEST(TunnelParamInfo, NewRecordDefaultsAndTheTransitionRadius) {
  SfTunnelParamData* data = SfTunnelParamDataCreate();
  SfTunnelParamRange* range = AddRange(pSfTunnelParamLayerAdd(data, Layer(32)), 0, 100);
  EXPECT_EQ(dSfTunnelParamTransRadiusAt(range, 50), 0.0);  // no record
  SfTunnelParamInfo* info = SfTunnelParamInfoCreate();
  vSfTunnelParamRangeSetInfo(range, info);
  EXPECT_EQ(dSfTunnelParamInfoGetStartTransRadius(info), -99999.0);
  EXPECT_EQ(iSfTunnelParamInfoGetPrimaryAngle(info), 1);
  EXPECT_EQ(dSfTunnelParamInfoGetWallRadius(info), 0.0);

  vSfTunnelParamInfoSetTransRadius(info, 100.0);
  // With the start radius at -99999.0 there is no transition, and the radius is the same at each
  // chainage, even outside the range of 0 to 100.
  for (double c : {-10.0, 0.0, 50.0, 100.0, 400.0}) EXPECT_EQ(dSfTunnelParamTransRadiusAt(range, c), 100.0) << c;
  // Now the radius runs linearly from 300 at the start to 100 at the end: halfway, at 50, it is
  // 300 + (100 - 300) * 0.5 = 200.
  vSfTunnelParamInfoSetStartTransRadius(info, 300.0);
  EXPECT_DOUBLE_EQ(dSfTunnelParamTransRadiusAt(range, 50), 200.0);
  EXPECT_DOUBLE_EQ(dSfTunnelParamTransRadiusAt(range, 0), 300.0);
  // An unset radius is handed back as it is and not blended with the start radius, which would
  // give -49849.5 at 50.
  vSfTunnelParamInfoSetTransRadius(info, -99999.0);
  EXPECT_EQ(dSfTunnelParamTransRadiusAt(range, 50), -99999.0);
  vSfTunnelParamDataFree(&data);
}

TEST(TunnelParamInfo, DefaultsKeepTheSelectorsAsAsked) {
  SfTunnelParamInfo* info = SfTunnelParamInfoCreate();
  // Gives each field a value unlike its default, so a reset can be told from a field left alone.
  // It runs before each pass because the defaults call clears part of the record.
  auto setAll = [&] {
    vSfTunnelParamInfoSetCurvedWalls(info, 1);
    vSfTunnelParamInfoSetWallHeightRight(info, 5.5);
    vSfTunnelParamInfoSetTransRadius(info, 80);
    vSfTunnelParamInfoSetStartTransRadius(info, 90);
    vSfTunnelParamInfoSetPrimaryAngle(info, 2);
    vSfTunnelParamInfoSetStraightWallSel(info, 3);
    vSfTunnelParamInfoSetRotationMode(info, 4);
    vSfTunnelParamInfoSetRotPCodes(info, lIntRangeMake(10100, 10200));
    vSfTunnelParamInfoSetLeftWallPCodes(info, lIntRangeMake(-30100, -30200));
    vSfTunnelParamInfoSetRightWallPCodes(info, lIntRangeMake(30100, 30200));
    vSfTunnelParamInfoSetNeutralPoint(info, 6);
    vSfTunnelParamInfoSetBaselinePoint(info, 7);
  };
  // With 0 the rotation mode, the three code ranges and the two points keep their values; with 1
  // they go to 0. The shape values are reset in both passes.
  for (int all : {0, 1}) {
    setAll();
    vSfTunnelParamInfoSetDefaults(info, all);
    EXPECT_EQ(iSfTunnelParamInfoGetCurvedWalls(info), 0);
    EXPECT_EQ(dSfTunnelParamInfoGetWallHeightRight(info), 0.0);
    EXPECT_EQ(dSfTunnelParamInfoGetTransRadius(info), 0.0);
    EXPECT_EQ(dSfTunnelParamInfoGetStartTransRadius(info), -99999.0);
    EXPECT_EQ(iSfTunnelParamInfoGetPrimaryAngle(info), 1);
    EXPECT_EQ(iSfTunnelParamInfoGetStraightWallSel(info), 3) << all;  // never reset
    const bool kept = all == 0;
    EXPECT_EQ(iSfTunnelParamInfoGetRotationMode(info), kept ? 4 : 0);
    EXPECT_EQ(lSfTunnelParamInfoGetRotPCodes(info), kept ? lIntRangeMake(10100, 10200) : 0u);
    EXPECT_EQ(lSfTunnelParamInfoGetLeftWallPCodes(info), kept ? lIntRangeMake(-30100, -30200) : 0u);
    EXPECT_EQ(lSfTunnelParamInfoGetRightWallPCodes(info), kept ? lIntRangeMake(30100, 30200) : 0u);
    EXPECT_EQ(iSfTunnelParamInfoGetNeutralPoint(info), kept ? 6 : 0);
    EXPECT_EQ(iSfTunnelParamInfoGetBaselinePoint(info), kept ? 7 : 0);
  }
  // This record was not given to a range, hence the null first argument.
  vSfTunnelParamInfoFree(nullptr, info);
}

TEST(TunnelParamClasses, ClassValuesByTypeAndWidth) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The rows on either side of a limit show that a class starts at its own width: for type 5, 8.49
  // still gives 5.5 and 8.5 gives 8.5; for type 9, 13.49 gives 13.0 and 13.5 gives 13.5. Types 7
  // and 0 give zeros.
  const struct {
    int type;
    double width;
    double refWidth, alpha, deltaAlpha;
  } cases[] = {
      {4, 100.0, 4.0, 0.0, 0.0},
      {5, 8.49, 5.5, 0.688924388, 0.040286395},
      {5, 8.5, 8.5, 0.809783573, 0.063806679},
      {5, 11.5, 11.5, 1.001203611, 0.063806679},
      {6, 9.5, 9.5, 1.009632915, -0.047251875},
      {6, 12.5, 12.5, 0.86787729, 0.057619962},
      {9, 9.0, 7.5, 0.865888184, 0.071270474},
      {9, 13.49, 13.0, 0.862348722, -0.08367847},
      {9, 13.5, 13.5, 0.820509487, 0.075240488},
      {9, 14.0, 14.0, 0.858129731, 0.075240488},
      {9, nan, 14.0, 0.858129731, 0.075240488},  // not a number: the type's last class
      {7, 10.0, 0.0, 0.0, 0.0},
      {0, 10.0, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the function writes all three outputs, even where the result is
    // 0.
    double refWidth = -1, alpha = -1, deltaAlpha = -1;
    EXPECT_EQ(iSfTunnelParamClassValues(c.type, c.width, &refWidth, &alpha, &deltaAlpha), 1);
    // The comparison is exact, so a literal in the table that is rounded or shortened makes the
    // test fail.
    EXPECT_EQ(refWidth, c.refWidth) << c.type << " " << c.width;
    EXPECT_EQ(alpha, c.alpha) << c.type << " " << c.width;
    EXPECT_EQ(deltaAlpha, c.deltaAlpha) << c.type << " " << c.width;
  }
}

TEST_F(TunnelParams, RangeCopyFollowsTheSourceRecord) {
  SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(data, Layer(32));
  SfTunnelParamRange* src = AddRange(layer, 10, 20);
  SfTunnelParamRange* dst = AddRange(layer, 30, 40);
  vSfTunnelParamRangeSetName(src, "T1");
  vSfTunnelParamRangeSetType(src, 9);
  vSfTunnelParamRangeSetAttribute(src, 2.5);
  vSfTunnelParamRangeSetRoadPCodes(src, lIntRangeMake(-10100, 10100));
  // Gives the target a record of its own, so that its removal by the copy can be seen.
  vSfTunnelParamRangeSetInfo(dst, SfTunnelParamInfoCreate());

  vSfTunnelParamRangeCopy(dst, src);  // source without a record: the target loses its own
  EXPECT_EQ(pSfTunnelParamRangeGetInfo(dst), nullptr);
  EXPECT_STREQ(sSfTunnelParamRangeGetName(dst), "T1");
  EXPECT_EQ(iSfTunnelParamRangeGetType(dst), 9);
  EXPECT_EQ(dSfTunnelParamRangeGetAttribute(dst), 2.5);
  EXPECT_EQ(lSfTunnelParamRangeGetRoadPCodes(dst), lIntRangeMake(-10100, 10100));
  DblRange chains;
  // The call fills chains as well as returning a pointer, so lo is read through the result and hi
  // from the variable. The target had 30 to 40 before the copy.
  EXPECT_EQ(pSfTunnelParamRangeGetChains(&chains, dst)->lo, 10.0);
  EXPECT_EQ(chains.hi, 20.0);

  SfTunnelParamInfo* info = SfTunnelParamInfoCreate();
  vSfTunnelParamInfoSetWallRadius(info, 6.25);
  vSfTunnelParamRangeSetInfo(src, info);
  vSfTunnelParamRangeCopy(dst, src);
  ASSERT_NE(pSfTunnelParamRangeGetInfo(dst), nullptr);
  // The copy must have a record of its own. If both ranges pointed to the same one, freeing the
  // data would free it twice.
  EXPECT_NE(pSfTunnelParamRangeGetInfo(dst), info);
  EXPECT_EQ(dSfTunnelParamInfoGetWallRadius(pSfTunnelParamRangeGetInfo(dst)), 6.25);

  // Handing a range its own record, or copying it onto itself, keeps the record alive and unchanged.
  vSfTunnelParamRangeSetInfo(src, info);
  vSfTunnelParamRangeCopy(src, src);
  vSfTunnelParamLayerCopy(layer, layer);
  // The pointer is checked as well as the value, since replacing the record by an equal copy would
  // pass the value check alone.
  ASSERT_EQ(pSfTunnelParamRangeGetInfo(src), info);
  EXPECT_EQ(dSfTunnelParamInfoGetWallRadius(info), 6.25);
  EXPECT_STREQ(sSfTunnelParamRangeGetName(src), "T1");
  EXPECT_EQ(pSfTunnelParamRangeGetFirst(layer), src);

  // Given the range, the call also clears the range's pointer, so the later free of the data does
  // not meet a record already gone.
  vSfTunnelParamInfoFree(src, info);
  EXPECT_EQ(pSfTunnelParamRangeGetInfo(src), nullptr);
  // An empty name is stored as null, yet the getter returns an empty string, so its callers need
  // no null check for an unnamed range.
  vSfTunnelParamRangeSetName(src, "");
  EXPECT_STREQ(sSfTunnelParamRangeGetName(src), "");
  EXPECT_EQ(src->name, nullptr);
}

TEST_F(TunnelParams, DataCopyIsDeepAndASelfCopyKeepsTheData) {
  SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(data, Layer(33));
  SfTunnelParamRange* r = AddRange(layer, 0, 50);
  vSfTunnelParamRangeSetName(r, "A");
  vSfTunnelParamRangeSetInfo(r, SfTunnelParamInfoCreate());
  vSfTunnelParamInfoSetAngleBeta(pSfTunnelParamRangeGetInfo(r), 0.5);
  AddRange(pSfTunnelParamLayerAdd(data, Layer(32)), 5, 6);

  // Copying onto itself must not clear the target first, as that would lose the source. The old
  // range pointer still being the first one shows that the list was not rebuilt.
  vSfTunnelParamDataCopy(data, data);
  EXPECT_EQ(LayerNumbers(data), (std::vector<int>{32, 33}));
  EXPECT_EQ(pSfTunnelParamRangeGetFirst(layer), r);

  SfTunnelParamData* copy = SfTunnelParamDataCreate();
  pSfTunnelParamLayerAdd(copy, Layer(39));  // replaced by the copy
  vSfTunnelParamDataCopy(copy, data);
  // The source is freed before the copy is read, so a name or record shared between them would
  // show up here.
  vSfTunnelParamDataFree(&data);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(LayerNumbers(copy), (std::vector<int>{32, 33}));
  SfTunnelParamRange* c = pSfTunnelParamRangeGetFirst(pSfTunnelParamLayerFind(copy, Layer(33)));
  EXPECT_STREQ(sSfTunnelParamRangeGetName(c), "A");
  EXPECT_EQ(dSfTunnelParamInfoGetAngleBeta(pSfTunnelParamRangeGetInfo(c)), 0.5);
  // Clearing removes the layers but keeps the object, which still has to be freed.
  vSfTunnelParamDataClear(copy);
  EXPECT_EQ(pSfTunnelParamLayerGetFirst(copy), nullptr);
  vSfTunnelParamDataFree(&copy);
  vSfTunnelParamDataFree(&copy);  // a null variable: nothing
}

TEST(TunnelParamSlot, TheDatabaseEditsAndCopiesThroughTheHooks) {
  SfDb* db = SfDbCreate();
  SfTunnelParamData* edit = pSfDbEditTunnelParamData(db);
  ASSERT_NE(edit, nullptr);
  pSfTunnelParamLayerAdd(edit, Layer(32));
  // Committing makes the edit object itself the current one, as the equal pointers show. The next
  // edit then starts on a separate copy with the same layers.
  vSfDbCommitTunnelParamData(db);
  EXPECT_EQ(pSfDbGetTunnelParamData(db), edit);
  SfTunnelParamData* second = pSfDbEditTunnelParamData(db);
  EXPECT_NE(second, edit);
  EXPECT_EQ(LayerNumbers(second), (std::vector<int>{32}));
  SfDb* copy = SfDbCreate();
  // Copied while the second edit is still open, so both the committed and the edit data must
  // arrive. The source database is deleted before either is read, which shows that the copy shares
  // nothing with it.
  vSfDbCopy(copy, db, 1);
  vSfDbDelete(db);
  EXPECT_EQ(LayerNumbers(pSfDbGetTunnelParamData(copy)), (std::vector<int>{32}));
  EXPECT_EQ(LayerNumbers(pSfDbGetTunnelParamDataEdit(copy)), (std::vector<int>{32}));
  vSfDbDelete(copy);
}

}  // namespace
