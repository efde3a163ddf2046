/*
 * Exercises annotation type lists and their records through the C-style functions, then the two
 * such lists a road database holds. The fixture gives its tests a fresh list of kind 0 and frees
 * it afterwards through the address of the pointer, which must come back null. Records are created
 * inside a list and reached by id or by walking the links, so order and identity are checked with
 * record pointers and the id sequence. The last test works without the fixture, because there the
 * lists belong to the databases.
 */
#include "roaddb/annottype.h"

#include <vector>

#include <gtest/gtest.h>

#include "roaddb/sfdb.h"

namespace {

class AnnotTypes : public ::testing::Test {
 protected:
  void SetUp() override { list = SfAnnotTypeListCreate(0); }
  void TearDown() override {
    vSfAnnotTypeListFree(&list);
    EXPECT_EQ(list, nullptr);
  }

  // Follows the links from the first record, so the result shows the stored order; a misplaced
  // record would not be hidden by sorting here.
  static std::vector<int> Ids(const SfAnnotTypeList* l) {
    std::vector<int> out;
    for (SfAnnotType* r = pSfAnnotTypeListFirst(l); r; r = pSfAnnotTypeNext(r)) out.push_back(iSfAnnotTypeGetId(r));
    return out;
  }

  SfAnnotTypeList* list = nullptr;
};

TEST_F(AnnotTypes, AddKeepsIdsAscendingAndRefusesDuplicates) {
  // Out of order on purpose: 2 has to go in before 5, and 9 after it.
  for (int id : {5, 2, 9}) ASSERT_NE(pSfAnnotTypeListAdd(list, id), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(pSfAnnotTypeListAdd(list, 5), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(pSfAnnotTypeListAdd(nullptr, 1), nullptr);
  EXPECT_EQ(iSfAnnotTypeListMaxId(list), 9);
  vSfAnnotTypeListRemove(list, pSfAnnotTypeListFind(list, 5));
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 9}));
  EXPECT_EQ(pSfAnnotTypeListFind(list, 5), nullptr);
  vSfAnnotTypeListClear(list);
  // An emptied list reports 0 as its highest id.
  EXPECT_EQ(iSfAnnotTypeListMaxId(list), 0);
}

TEST_F(AnnotTypes, ListRecordsAreBareUntilInitGivesTheDefaults) {
  SfAnnotType* r = pSfAnnotTypeListAdd(list, 1);
  EXPECT_EQ(iSfAnnotTypeGetFlags(r), 0);
  EXPECT_EQ(iSfAnnotTypeGetAnnotPen(r), 0);
  // A bare record is not all zeros: this height already holds -99999.0 before the defaults are
  // set.
  EXPECT_EQ(dSfAnnotTypeGetRemoveHeightRelCl(r), -99999.0);
  EXPECT_EQ(lSfAnnotTypeGetLayer(r), lSfLayerIdMake(0, 0));

  vSfAnnotTypeSetChainDepth(r, 4.5);  // not among the defaults: kept
  vSfAnnotTypeInit(r);
  EXPECT_EQ(iSfAnnotTypeGetFlags(r), 1);
  EXPECT_EQ(iSfAnnotTypeGetLinesFlags(r), 1);
  EXPECT_EQ(iSfAnnotTypeGetAnnotPen(r), 10);
  EXPECT_EQ(iSfAnnotTypeGetTextPen(r), 2);
  EXPECT_EQ(dSfAnnotTypeGetTextHeight(r), 1.0);
  EXPECT_EQ(dSfAnnotTypeGetRemoveHeightRelCl(r), -99999.0);
  for (SfLayerId id : {lSfAnnotTypeGetLayer(r), lSfAnnotTypeGetDiffLayer(r), lSfAnnotTypeGetDiff2Layer(r)})
    EXPECT_EQ(id, lSfLayerIdMake(0, -2));
  EXPECT_EQ(dSfAnnotTypeGetChainDepth(r), 4.5);
  // The id must survive the defaults, since the list is ordered and searched by it.
  EXPECT_EQ(iSfAnnotTypeGetId(r), 1);

  // Missing texts: "" except the surface codes.
  EXPECT_STREQ(sSfAnnotTypeGetName(r), "");
  EXPECT_STREQ(sSfAnnotTypeGetAppLayer(r), "");
  EXPECT_STREQ(sSfAnnotTypeGetLineName(r), "");
  // Callers have to test this one for null before using it as text, unlike the other texts.
  EXPECT_EQ(sSfAnnotTypeGetSurfaceCodes(r), nullptr);
  vSfAnnotTypeSetSurfaceCodes(r, "1.00-3.00");
  EXPECT_STREQ(sSfAnnotTypeGetSurfaceCodes(r), "1.00-3.00");
  vSfAnnotTypeSetSurfaceCodes(r, "");
  EXPECT_EQ(sSfAnnotTypeGetSurfaceCodes(r), nullptr);
}

TEST_F(AnnotTypes, CopyTakesTheFieldsButNotTheListLink) {
  SfAnnotType* a = pSfAnnotTypeListAdd(list, 1);
  SfAnnotType* b = pSfAnnotTypeListAdd(list, 2);
  SfAnnotType* c = pSfAnnotTypeListAdd(list, 3);
  vSfAnnotTypeInit(c);
  vSfAnnotTypeSetName(c, "Heights");
  vSfAnnotTypeSetSurfaceCodes(c, "2.00");
  vSfAnnotTypeSetLineName(c, "CL");
  vSfAnnotTypeSetDiffLayer(c, lSfLayerIdMake(2, 4));
  vSfAnnotTypeSetPCode(c, 30000);
  vSfAnnotTypeSetName(a, "old");

  // The id is copied as well: a changes from 1 to 3 but keeps its place, hence 3, 2, 3 below.
  // Copying between records of one list can therefore break its order and uniqueness.
  vSfAnnotTypeCopy(a, c);
  EXPECT_EQ(pSfAnnotTypeListFirst(list), a);
  EXPECT_EQ(pSfAnnotTypeNext(a), b);  // still first, still followed by b
  EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 3}));
  EXPECT_STREQ(sSfAnnotTypeGetName(a), "Heights");
  EXPECT_NE(sSfAnnotTypeGetName(a), sSfAnnotTypeGetName(c));  // own heap copy
  EXPECT_STREQ(sSfAnnotTypeGetSurfaceCodes(a), "2.00");
  EXPECT_EQ(lSfAnnotTypeGetDiffLayer(a), lSfLayerIdMake(2, 4));
  EXPECT_EQ(iSfAnnotTypeGetPCode(a), 30000);
  EXPECT_EQ(iSfAnnotTypeGetTextPen(a), 2);

  // Releasing the target's texts before reading the source would lose "CL" here.
  vSfAnnotTypeCopy(c, c);  // onto itself: unchanged
  EXPECT_STREQ(sSfAnnotTypeGetLineName(c), "CL");
  EXPECT_EQ(pSfAnnotTypeNext(c), nullptr);
}

TEST_F(AnnotTypes, MergeKeepsTheTargetsOtherRecordsAndSelfOperationsKeepTheData) {
  vSfAnnotTypeSetName(pSfAnnotTypeListAdd(list, 1), "only in target");
  vSfAnnotTypeSetName(pSfAnnotTypeListAdd(list, 4), "old");
  // Kind 1 differs from the target's 0, so it shows which operation carries the kind over.
  SfAnnotTypeList* src = SfAnnotTypeListCreate(1);
  vSfAnnotTypeSetName(pSfAnnotTypeListAdd(src, 4), "new");
  vSfAnnotTypeSetName(pSfAnnotTypeListAdd(src, 2), "two");
  // True because of id 2 alone. After the merge it is false although src lacks id 1, so only the
  // first list's ids are looked up in the second.
  EXPECT_TRUE(boSfAnnotTypeListAnyMissing(src, list));

  vSfAnnotTypeListMerge(list, src);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 4}));
  EXPECT_STREQ(sSfAnnotTypeGetName(pSfAnnotTypeListFind(list, 1)), "only in target");
  EXPECT_STREQ(sSfAnnotTypeGetName(pSfAnnotTypeListFind(list, 4)), "new");
  EXPECT_FALSE(boSfAnnotTypeListAnyMissing(src, list));
  EXPECT_EQ(iSfAnnotTypeListGetKind(list), 0);  // merging leaves the kind

  vSfAnnotTypeListMerge(list, list);
  vSfAnnotTypeListCopy(list, list);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 4}));
  EXPECT_STREQ(sSfAnnotTypeGetName(pSfAnnotTypeListFind(list, 2)), "two");

  // Unlike the merge, a list copy drops the target's own record 1 and takes the kind.
  vSfAnnotTypeListCopy(list, src);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 4}));
  EXPECT_EQ(iSfAnnotTypeListGetKind(list), 1);
  EXPECT_TRUE(boSfAnnotTypeListEqual(list, src));
  vSfAnnotTypeSetTextHeight(pSfAnnotTypeListFirst(list), 2.5);
  EXPECT_FALSE(boSfAnnotTypeListEqual(list, src));
  vSfAnnotTypeListFree(&src);
}

TEST(AnnotTypeSlots, TheDatabaseCreatesCopiesAndComparesBothLists) {
  SfDb* db = SfDbCreate();
  SfAnnotTypeList* cross = pSfDbEditCsectAnnotTypes(db);
  SfAnnotTypeList* along = pSfDbEditLsectAnnotTypes(db);
  ASSERT_NE(cross, nullptr);
  ASSERT_NE(along, nullptr);
  EXPECT_EQ(iSfAnnotTypeListGetKind(cross), 0);
  EXPECT_EQ(iSfAnnotTypeListGetKind(along), 1);
  vSfAnnotTypeSetName(pSfAnnotTypeListAdd(along, 3), "Long");
  // Committing keeps the edited list in place, so the pointer obtained for editing is also what
  // the read call returns.
  vSfDbCommitAll(db);
  EXPECT_EQ(pSfDbGetLsectAnnotTypes(db), along);

  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  SfAnnotTypeList* copied = pSfDbGetLsectAnnotTypes(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, along);
  EXPECT_EQ(iSfAnnotTypeListGetKind(copied), 1);
  EXPECT_TRUE(boSfDbEqual(copy, db, 0));
  // Changing the copied record must leave the original name alone, which shows that the records
  // are not shared.
  vSfAnnotTypeSetName(pSfAnnotTypeListFirst(copied), "Changed");
  EXPECT_STREQ(sSfAnnotTypeGetName(pSfAnnotTypeListFirst(along)), "Long");
  EXPECT_FALSE(boSfDbEqual(copy, db, 0));
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

}  // namespace
