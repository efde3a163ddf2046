/*
 * Exercises mass type records and the id-ordered lists that hold them, then how a database stores
 * two such lists. Most tests start from an empty list of kind 0, add records by id, change them
 * through setters and compare the ids in list order with the expected sequence. A record's meaning
 * depends on the list around it: the list's kind selects the calculation sets, and a composed
 * record takes its effective values from another record in the same list. Records added to a list
 * are released with it, while records created alone are freed by the test that made them. The
 * closing test follows a list through edit, commit, discard and database copy.
 */
#include "roaddb/masstype.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Gives each test its own empty list of kind 0. Further lists a test creates are its own to free;
// only this one is released here.
class MassTypes : public ::testing::Test {
 protected:
  void SetUp() override { list = SfMassTypeListCreate(0); }
  // The free call takes the address of the pointer and must leave it null, so this check runs
  // after every test of the fixture, whatever state the list is in by then.
  void TearDown() override {
    vSfMassTypeListFree(&list);
    EXPECT_EQ(list, nullptr);
  }

  // Walks the links from first to last without sorting or removing repeats, so comparing the
  // result checks order, membership and duplicate ids at once.
  static std::vector<int> Ids(const SfMassTypeList* l) {
    std::vector<int> out;
    for (SfMassType* r = pSfMassTypeListFirst(l); r; r = pSfMassTypeNext(r)) out.push_back(iSfMassTypeGetId(r));
    return out;
  }

  // A record with something in every kind of owned field.
  static void Fill(SfMassType* r) {
    vSfMassTypeSetName(r, "Rock");
    vSfMassTypeSetStdCodeGroup(r, "G1");
    vSfMassTypeSetStdCode(r, "S1");
    vSfMassTypeSetCpCode(r, "CP");
    vSfMassTypeSetConvUnit(r, "m3");
    vSfMassTypeSetResLayerSur(r, "1-3");
    vSfMassTypeSetInfo(r, "two\r\nlines");
    vSfMassTypeSetCalcType(r, 3);
    vSfMassTypeSetScaleFactor(r, 1.2);
    vSfMassTypeSetRestrictionLayer(r, lSfLayerIdMake(2, 7));
    // The reference gets an id and a name so that a copy can be recognised by its content; the two
    // lists below get a default reference, enough to make their counts differ from an empty
    // record's.
    SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(pSfMassTypeFromLayers(r));
    vSfMassTypeLayerSetId(ref, lSfLayerIdMake(1, 4));
    vSfMassTypeLayerSetName(ref, "ref");
    pSfMassTypeLayerListAdd(pSfMassTypeToLayers(r));
    pSfMassTypeLayerListAdd(pSfMassTypeAreaLayers(r));
    vSfMassTypeRangesAddSorted(pSfMassTypeRanges(r), 100.0);
    // The two id vectors hold different values, 3 and 4, so a copy that mixed them up would show.
    pSfMassTypeFromMasses(r)->push_back(3);
    pSfMassTypeToMasses(r)->push_back(4);
    // The style is a local variable, so the record must hold its own copy of it once this function
    // returns. It is initialised before the colour is set because the whole structure is handed
    // over.
    SfDrawStyle style;
    vSfDrawStyleInit(&style);
    style.color = 5;
    vSfMassTypeSetDrawStyle(r, &style);
  }

  SfMassTypeList* list = nullptr;
};

TEST_F(MassTypes, AddKeepsIdsAscendingAndRefusesDuplicates) {
  // The ids arrive as 5, 2, 9, so 2 has to go in front of an existing record and 9 behind the last
  // one.
  for (int id : {5, 2, 9}) ASSERT_NE(pSfMassTypeListAdd(list, id), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(pSfMassTypeListAdd(list, 5), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(pSfMassTypeListAdd(nullptr, 1), nullptr);

  // By (id, kind): the same id of another kind is a new record, placed after the equal id.
  SfMassType* other = pSfMassTypeListAddKind(list, 5, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 5, 9}));
  EXPECT_EQ(pSfMassTypeListAddKind(list, 5, 1), nullptr);
  EXPECT_EQ(pSfMassTypeListFindKind(list, 5, 1), other);
  // Two records now have id 5. The search by id alone must not return the newer one, which stands
  // behind the older.
  EXPECT_NE(pSfMassTypeListFind(list, 5), other);

  // Indexes count from zero over all records, repeats included: in 2, 5, 5, 9 the id 9 is at 3. An
  // absent id and a null list both give -1.
  EXPECT_EQ(iSfMassTypeListIndex(list, 9), 3);
  EXPECT_EQ(iSfMassTypeListIndex(list, 4), -1);
  EXPECT_EQ(iSfMassTypeListIndex(nullptr, 2), -1);
  EXPECT_EQ(iSfMassTypeListMaxId(list), 9);
  SfMassTypeList* empty = SfMassTypeListCreate(1);
  EXPECT_EQ(iSfMassTypeListMaxId(empty), 0);
  vSfMassTypeListFree(&empty);
}

TEST_F(MassTypes, FreshRecordsHaveTheDefaults) {
  SfMassType* alone = SfMassTypeCreate();
  // Inserting without a source record must give the same defaults as creating one alone. The kind
  // stays -1 even though the list has kind 0, because adding a record does not stamp it.
  SfMassType* listed = pSfMassTypeListInsert(list, nullptr);
  for (SfMassType* r : {alone, listed}) {
    EXPECT_EQ(iSfMassTypeGetKind(r), -1);
    EXPECT_EQ(iSfMassTypeGetId(r), 0);
    EXPECT_EQ(dSfMassTypeGetScaleFactor(r), 1.0);
    EXPECT_EQ(dSfMassTypeGetConvFactor(r), 1.0);
    // -99999 stands for "not set" here. Zero would not do, since a right extension of zero is a
    // defined value that replaces the left one.
    EXPECT_EQ(dSfMassTypeGetResLayerExtRight(r), -99999.0);
    EXPECT_EQ(iSfMassTypeGetResLineLeft(r), -99999);
    EXPECT_EQ(iSfMassTypeGetResLineRight(r), -99999);
    EXPECT_EQ(iSfMassTypeGetFromLayersJoin(r), 1);
    EXPECT_EQ(iSfMassTypeGetToLayersJoin(r), 0);
    EXPECT_EQ(iSfMassTypeGetAreaLayersJoin(r), 2);
    EXPECT_EQ(iSfMassTypeLayerListGetKind(pSfMassTypeFromLayers(r)), 0);
    EXPECT_EQ(iSfMassTypeLayerListGetKind(pSfMassTypeToLayers(r)), 1);
    EXPECT_EQ(iSfMassTypeLayerListGetKind(pSfMassTypeAreaLayers(r)), 2);
    EXPECT_EQ(lSfMassTypeGetRestrictionLayer(r), lSfLayerIdMake(0, 0));
    EXPECT_FALSE(boSfDrawStyleIsSet(pSfMassTypeDrawStyle(r)));
    EXPECT_STREQ(sSfMassTypeGetName(r), "");
    // An unset surface text is a null pointer, whereas an unset name is an empty string, so
    // callers must test this one before reading it.
    EXPECT_EQ(sSfMassTypeGetResLayerSur(r), nullptr);
    EXPECT_EQ(SfMassTypeGetCpCode(r), "");
    ASSERT_NE(pSfMassTypeFromMasses(r), nullptr);
    EXPECT_TRUE(pSfMassTypeToMasses(r)->empty());
    EXPECT_EQ(iSfMassTypeCountRanges(r), 0);
  }
  // Only the standalone record is freed by hand; the other belongs to the list and goes with it in
  // TearDown.
  vSfMassTypeFree(alone);
}

TEST_F(MassTypes, CopyTakesEveryFieldAndEqualityIgnoresOnlyTheStyle) {
  SfMassType* src = pSfMassTypeListAdd(list, 4);
  Fill(src);
  SfMassType* dst = pSfMassTypeListAdd(list, 8);
  vSfMassTypeSetName(dst, "old");
  pSfMassTypeLayerListAdd(pSfMassTypeFromLayers(dst));  // replaced, not appended to
  vSfMassTypeCopy(dst, src);
  EXPECT_TRUE(boSfMassTypeEqual(src, dst, 1e-5));
  // The copy includes the id but does not move the record, so the list now holds 4 twice. Copying
  // onto a listed record can therefore break the unique, ascending ids that adding by id
  // maintains.
  EXPECT_EQ(Ids(list), (std::vector<int>{4, 4}));  // dst keeps its place
  EXPECT_EQ(iSfMassTypeCountFromLayers(dst), 1);
  EXPECT_STREQ(sSfMassTypeLayerGetName(pSfMassTypeLayerListFirst(pSfMassTypeFromLayers(dst))), "ref");
  EXPECT_EQ(*pSfMassTypeToMasses(dst), std::vector<uint32_t>{4});
  EXPECT_EQ(pSfMassTypeDrawStyle(dst)->color, 5);
  EXPECT_STREQ(sSfMassTypeGetInfo(dst), "two\r\nlines");
  EXPECT_EQ(SfMassTypeGetCpCode(dst), "CP");

  vSfMassTypeSetDrawStyle(dst, nullptr);  // the style is not compared
  EXPECT_TRUE(boSfMassTypeEqual(src, dst, 1e-5));

  // One change per compared field kind breaks equality.
  struct Change {
    const char* what;
    void (*apply)(SfMassType*);
  };
  // Several entries edit the first layer reference or the first range in place, so they depend on
  // Fill having added one; on a record without them there would be nothing to point at.
  const Change changes[] = {
      {"number within tol", [](SfMassType* r) { vSfMassTypeSetBalFactor(r, 0.1); }},
      {"integer", [](SfMassType* r) { vSfMassTypeSetResLineLeft(r, 3); }},
      {"kind", [](SfMassType* r) { r->kind = 1; }},
      {"missing text", [](SfMassType* r) { vSfMassTypeSetResLayerSur(r, nullptr); }},
      {"cp code", [](SfMassType* r) { vSfMassTypeSetCpCode(r, "CQ"); }},
      {"restriction", [](SfMassType* r) { vSfMassTypeSetRestrictionLayer(r, lSfLayerIdMake(2, 8)); }},
      {"id vector", [](SfMassType* r) { pSfMassTypeFromMasses(r)->push_back(9); }},
      {"reference", [](SfMassType* r) { vSfMassTypeLayerSetFlags(pSfMassTypeLayerListFirst(pSfMassTypeFromLayers(r)), 4); }},
      {"reference count", [](SfMassType* r) { pSfMassTypeLayerListAdd(pSfMassTypeAreaLayers(r)); }},
      {"range", [](SfMassType* r) { pSfMassTypeRangesFirst(pSfMassTypeRanges(r))->to = 5.0; }},
      {"join", [](SfMassType* r) { vSfMassTypeSetToLayersJoin(r, 3); }},
      {"base id", [](SfMassType* r) { vSfMassTypeSetBaseMassId(r, 2); }},
  };
  // A new probe is copied from the source for each change and checked equal beforehand, so the
  // inequality afterwards can come only from that one change.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    SfMassType* probe = SfMassTypeCreate();
    vSfMassTypeCopy(probe, src);
    ASSERT_TRUE(boSfMassTypeEqual(src, probe, 1e-5));
    c.apply(probe);
    EXPECT_FALSE(boSfMassTypeEqual(src, probe, 1e-5));
    vSfMassTypeFree(probe);
  }
}

TEST_F(MassTypes, SelfCopiesAndSelfMergesKeepTheData) {
  SfMassType* r = pSfMassTypeListAdd(list, 3);
  Fill(r);
  vSfMassTypeSetCategory(r, 2);
  SfMassType* keep = SfMassTypeCreate();
  // A separate snapshot is needed because comparing the record with itself could not reveal data
  // lost by the self copy. The later comparisons use a tolerance of 0.0, so numbers must survive
  // exactly.
  vSfMassTypeCopy(keep, r);

  vSfMassTypeCopy(r, r);
  EXPECT_TRUE(boSfMassTypeEqual(r, keep, 0.0));
  // A copy that emptied its target before reading the source would lose everything here, since
  // both are the same list. The merges must likewise find the existing record and not add a second
  // one.
  vSfMassTypeListCopy(list, list);
  vSfMassTypeListMerge(list, list);
  vSfMassTypeListMergeKind(list, list);
  ASSERT_EQ(Ids(list), (std::vector<int>{3}));
  EXPECT_TRUE(boSfMassTypeEqual(pSfMassTypeListFirst(list), keep, 0.0));

  // Filtering a list by category onto itself keeps what a copy would take.
  pSfMassTypeListAdd(list, 6);  // category 0
  // Record 6 has category 0 and is dropped, while record 3 has category 2 and stays with its
  // contents intact. The returned 0 equals the kind of the source list, as does the 1 returned for
  // a kind 1 source in the list copy test.
  EXPECT_EQ(iSfMassTypeListCopyCategory(list, list, 2), 0);
  EXPECT_EQ(Ids(list), (std::vector<int>{3}));
  EXPECT_TRUE(boSfMassTypeEqual(pSfMassTypeListFirst(list), keep, 0.0));
  vSfMassTypeFree(keep);
}

TEST_F(MassTypes, MergeOverwritesByIdAndKeepsTheTargetsOtherRecords) {
  vSfMassTypeSetName(pSfMassTypeListAdd(list, 1), "only in target");
  vSfMassTypeSetName(pSfMassTypeListAdd(list, 5), "old five");
  SfMassTypeList* src = SfMassTypeListCreate(0);
  vSfMassTypeSetName(pSfMassTypeListAdd(src, 5), "new five");
  vSfMassTypeSetName(pSfMassTypeListAdd(src, 3), "three");
  // Both answers are true for the same pair of lists: id 3 of the source is missing from the
  // target, and id 5 is present in it.
  EXPECT_TRUE(boSfMassTypeListAnyMissing(src, list));
  EXPECT_TRUE(boSfMassTypeListAnyPresent(src, list));

  vSfMassTypeListMerge(list, src);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 5}));
  EXPECT_STREQ(sSfMassTypeGetName(pSfMassTypeListFind(list, 1)), "only in target");
  EXPECT_STREQ(sSfMassTypeGetName(pSfMassTypeListFind(list, 5)), "new five");
  // After the merge the target holds 3 and 5, so nothing from the source is missing. A null source
  // also counts as having nothing missing.
  EXPECT_FALSE(boSfMassTypeListAnyMissing(src, list));
  EXPECT_FALSE(boSfMassTypeListAnyMissing(nullptr, list));
  SfMassTypeList* empty = SfMassTypeListCreate(0);
  EXPECT_FALSE(boSfMassTypeListAnyPresent(empty, list));

  // By kind: a record of another kind is added beside the one of the same id.
  vSfMassTypeListStampKind(src);  // kind 0 everywhere
  pSfMassTypeListFind(src, 3)->kind = 1;
  // The source now holds (3, kind 1) and (5, kind 0), while the target's 1, 3 and 5 have kind -1.
  // No pair of id and kind matches, so both are added beside the old records, giving 1, 3, 3, 5,
  // 5.
  vSfMassTypeListMergeKind(list, src);  // list's records still have kind -1
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 3, 5, 5}));
  EXPECT_TRUE(boSfMassTypeListHasKind(list, 1));
  EXPECT_FALSE(boSfMassTypeListHasKind(nullptr, 1));
  vSfMassTypeListFree(&empty);
  vSfMassTypeListFree(&src);
}

TEST_F(MassTypes, ListCopiesTakeTheSourceKindAndOrder) {
  SfMassTypeList* src = SfMassTypeListCreate(1);
  vSfMassTypeSetCategory(pSfMassTypeListAdd(src, 2), 4);
  vSfMassTypeSetCategory(pSfMassTypeListAdd(src, 7), 5);
  vSfMassTypeSetCategory(pSfMassTypeListAdd(src, 9), 4);
  pSfMassTypeListAdd(list, 1);

  // Category 4 selects 2 and 9 and skips 7. The earlier record 1 disappears because the target is
  // replaced, not merged into, and the target's kind changes from 0 to the source's 1.
  EXPECT_EQ(iSfMassTypeListCopyCategory(list, src, 4), 1);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 9}));
  EXPECT_EQ(iSfMassTypeListGetKind(list), 1);
  EXPECT_EQ(iSfMassTypeListCopyCategory(list, src, -1), 1);  // every category
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 7, 9}));

  vSfMassTypeListCopy(list, src);
  EXPECT_TRUE(boSfMassTypeListEqual(list, src, 1e-5));
  // Stamping writes the list's kind, 1, into its records, while those of the source still have -1;
  // that difference alone makes the lists unequal.
  vSfMassTypeListStampKind(list);
  EXPECT_EQ(iSfMassTypeGetKind(pSfMassTypeListFirst(list)), 1);
  EXPECT_FALSE(boSfMassTypeListEqual(list, src, 1e-5));  // the records' kinds differ now
  // Stamping the source as well removes the kind difference, so the inequality checked after the
  // removal is due to the missing record 7.
  vSfMassTypeListStampKind(src);
  vSfMassTypeListRemove(list, pSfMassTypeListFind(list, 7));
  EXPECT_FALSE(boSfMassTypeListEqual(list, src, 1e-5));
  // The record passed belongs to the other list. Removal must check membership first, because
  // unlinking it regardless would damage the source, whose count has to remain 3.
  vSfMassTypeListRemove(list, pSfMassTypeListFind(src, 7));  // not in list: nothing happens
  EXPECT_EQ(iSfMassTypeListCount(src), 3);

  vSfMassTypeRangesAddSorted(pSfMassTypeRanges(pSfMassTypeListFirst(src)), 5.0);
  vSfMassTypeListClearRanges(src);
  EXPECT_EQ(iSfMassTypeCountRanges(pSfMassTypeListFirst(src)), 0);
  vSfMassTypeListFree(&src);
}

TEST_F(MassTypes, ComposedTypeWithoutItsBaseRecordFallsBackToNeutralValues) {
  SfMassType* base = pSfMassTypeListAdd(list, 1);
  vSfMassTypeSetScaleFactor(base, 2.0);
  vSfMassTypeSetConvFactor(base, 0.5);
  vSfMassTypeSetConvUnit(base, "t");
  vSfMassTypeSetCalcType(base, 8);
  SfMassType* composed = pSfMassTypeListAdd(list, 2);
  vSfMassTypeSetComposedType(composed, 2);
  vSfMassTypeSetCalcType(composed, 1);
  // The composed record points to its base by id, not by pointer, so the base is looked up in the
  // list when effective values are requested. Its own calculation type 1 then gives way to the
  // base's 8.
  vSfMassTypeSetBaseMassId(composed, 1);

  EXPECT_EQ(pSfMassTypeGetEffective(list, composed), base);
  EXPECT_EQ(dSfMassTypeEffScaleFactor(list, composed), 2.0);
  EXPECT_STREQ(sSfMassTypeEffConvUnit(list, composed), "t");
  EXPECT_EQ(iSfMassTypeEffCalcType(list, composed), 8);
  EXPECT_EQ(iSfMassTypeEffCalcType(nullptr, composed), 1);  // without a list, its own

  // With id 42 nothing is found and the effective record is null. The factors become 1.0, so
  // multiplying by them changes nothing, the unit becomes an empty string and the calculation type
  // -1.
  vSfMassTypeSetBaseMassId(composed, 42);  // no such record
  EXPECT_EQ(pSfMassTypeGetEffective(list, composed), nullptr);
  EXPECT_EQ(dSfMassTypeEffScaleFactor(list, composed), 1.0);
  EXPECT_EQ(dSfMassTypeEffConvFactor(list, composed), 1.0);
  EXPECT_STREQ(sSfMassTypeEffConvUnit(list, composed), "");
  EXPECT_EQ(iSfMassTypeEffCalcType(list, composed), -1);
  // These three have a third answer: 1 for in the set, 0 for not in it and -1 when there is no
  // effective record. Code that tests them as plain truth values takes -1 for yes; the two boolean
  // checks below give false instead.
  EXPECT_EQ(iSfMassTypeIsCalcSetA(list, composed), -1);
  EXPECT_EQ(iSfMassTypeIsCalcSetB(list, composed), -1);
  EXPECT_EQ(iSfMassTypeIsCalcSetC(list, composed), -1);
  EXPECT_FALSE(boSfMassTypeIsCalc9To11(list, composed));
  EXPECT_FALSE(boSfMassTypeIsCalcSetD(list, composed));

  // The default style carries the -1 of set A.
  EXPECT_EQ(iSfMassTypeSetDefaultStyle(list, composed), -1);
  EXPECT_EQ(pSfMassTypeDrawStyle(composed)->color, 9);
  EXPECT_EQ(pSfMassTypeDrawStyle(composed)->hatchFillColor, 10);
}

TEST(MassTypePredicates, CalculationSetsByListKind) {
  // For each list kind, the calculation types in each set (types -1 to 13 probed).
  struct Row {
    int kind;
    std::vector<int> a, b, c;
  };
  // These two sets do not depend on the list kind, so they stand outside the rows.
  const std::vector<int> nineToEleven{9, 10, 11};
  const std::vector<int> setD{1, 2, 7, 9, 10, 11};
  // The same type can change sets with the kind: type 8 is in A for kind 0, in none of the three
  // for kind 1, and in both A and C for kind 2. Kind 5 shares only the {4, 5} of set B with kinds
  // 1 and 2.
  const Row rows[] = {
      {0, {0, 8, 9, 10, 11}, {1, 2, 3, 7, 12}, {}},
      {1, {6, 7}, {4, 5}, {}},
      {2, {8}, {4, 5}, {0, 1, 2, 3, 8}},
      {5, {}, {4, 5}, {}},
  };
  auto in = [](const std::vector<int>& set, int v) { return std::find(set.begin(), set.end(), v) != set.end(); };
  for (const Row& row : rows) {
    SfMassTypeList* list = SfMassTypeListCreate(row.kind);
    SfMassType* rec = pSfMassTypeListAdd(list, 1);
    // The probe runs one step past the listed types at both ends, -1 below 0 and 13 above 12, so a
    // range test that is too wide is caught as well.
    for (int type = -1; type <= 13; ++type) {
      SCOPED_TRACE("kind " + std::to_string(row.kind) + " type " + std::to_string(type));
      vSfMassTypeSetCalcType(rec, type);
      EXPECT_EQ(iSfMassTypeIsCalcSetA(list, rec), in(row.a, type) ? 1 : 0);
      EXPECT_EQ(iSfMassTypeIsCalcSetB(list, rec), in(row.b, type) ? 1 : 0);
      EXPECT_EQ(iSfMassTypeIsCalcSetC(list, rec), in(row.c, type) ? 1 : 0);
      EXPECT_EQ(boSfMassTypeIsCalc9To11(list, rec), in(nineToEleven, type));
      EXPECT_EQ(boSfMassTypeIsCalcSetD(list, rec), in(setD, type));
      // Without a list the record's own kind decides.
      rec->kind = row.kind;
      EXPECT_EQ(iSfMassTypeIsCalcSetA(nullptr, rec), iSfMassTypeIsCalcSetA(list, rec));
      // Back to -1, so that in the next round the record's own kind gives no hint and the list has
      // to supply it.
      rec->kind = -1;
    }
    vSfMassTypeListFree(&list);
  }
}

TEST_F(MassTypes, DefaultStyleByCalculationSet) {
  SfMassType* r = pSfMassTypeListAdd(list, 1);
  struct Case {
    int type, result, color, hatch;
  };
  // In a list of kind 0, type 8 is in set A, type 2 is in set B and type 5 is in neither. Only set
  // A gets a hatch fill, and set B is told apart by colour 109.
  for (const Case& c : std::vector<Case>{{8, 1, 9, 10}, {2, 1, 109, 0}, {5, 0, 9, 0}}) {
    SCOPED_TRACE(c.type);
    vSfMassTypeSetCalcType(r, c.type);
    // A leftover 77 would show in the cases that expect 0, where the styling sets no hatch fill of
    // its own.
    pSfMassTypeDrawStyle(r)->hatchFillColor = 77;  // reset first
    EXPECT_EQ(iSfMassTypeSetDefaultStyle(list, r), c.result);
    EXPECT_EQ(pSfMassTypeDrawStyle(r)->color, c.color);
    EXPECT_EQ(pSfMassTypeDrawStyle(r)->lineType, 1);
    EXPECT_EQ(pSfMassTypeDrawStyle(r)->hatchFillColor, c.hatch);
  }
}

TEST_F(MassTypes, FittingToTheCalculationTypeDropsWhatItDoesNotUse) {
  struct Case {
    int listKind, type;
    int from, to, area;  // references left in each list
    bool reset;          // thickness, extensions, result lines and restriction reset
  };
  // Type and list kind decide together. Type 8 in kind 0 keeps only the area references, but in
  // kind 2 it keeps all three lists; type 0 drops the area references in kinds 0 and 2 and keeps
  // them in kind 1. The reset happens for types 8 and 10 whatever the list kind shown.
  const Case cases[] = {
      {0, 8, 0, 0, 1, true},  {0, 0, 1, 1, 0, false}, {2, 0, 1, 1, 0, false}, {1, 0, 1, 1, 1, false},
      {1, 7, 1, 1, 0, false}, {0, 10, 1, 1, 0, true}, {1, 10, 1, 1, 1, true}, {2, 8, 1, 1, 1, true},
      {0, 3, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.listKind) + " type " + std::to_string(c.type));
    SfMassTypeList* l = SfMassTypeListCreate(c.listKind);
    SfMassType* r = pSfMassTypeListAdd(l, 1);
    vSfMassTypeSetCalcType(r, c.type);
    // One reference goes into each list, so a count of 1 afterwards means the list was kept and 0
    // that it was cleared.
    for (SfMassTypeLayerList* refs : {pSfMassTypeFromLayers(r), pSfMassTypeToLayers(r), pSfMassTypeAreaLayers(r)})
      pSfMassTypeLayerListAdd(refs);
    // The values set here all differ from their reset values, so a field that was skipped or
    // wrongly reset is noticed.
    vSfMassTypeSetMinThickness(r, 0.3);
    vSfMassTypeSetResLayerExt(r, 1.0);
    vSfMassTypeSetResLayerExtRight(r, 2.0);
    vSfMassTypeSetResLineLeft(r, 4);
    vSfMassTypeSetResLineRight(r, 5);
    vSfMassTypeSetRestrictionLayer(r, lSfLayerIdMake(2, 3));
    vSfMassTypeSetResLayerSur(r, "1");

    vSfMassTypeFitToCalcType(l, r);
    EXPECT_EQ(iSfMassTypeCountFromLayers(r), c.from);
    EXPECT_EQ(iSfMassTypeCountToLayers(r), c.to);
    EXPECT_EQ(iSfMassTypeCountAreaLayers(r), c.area);
    EXPECT_EQ(dSfMassTypeGetMinThickness(r), c.reset ? 0.0 : 0.3);
    EXPECT_EQ(dSfMassTypeGetResLayerExt(r), c.reset ? 0.0 : 1.0);
    // The right extension goes back to -99999 and not to 0.0 like the left one, because 0.0 would
    // count as a defined right extension.
    EXPECT_EQ(dSfMassTypeGetResLayerExtRight(r), c.reset ? -99999.0 : 2.0);
    EXPECT_EQ(iSfMassTypeGetResLineLeft(r), c.reset ? -99999 : 4);
    EXPECT_EQ(iSfMassTypeGetResLineRight(r), c.reset ? -99999 : 5);
    EXPECT_EQ(lSfMassTypeGetRestrictionLayer(r), c.reset ? lSfLayerIdMake(0, 0) : lSfLayerIdMake(2, 3));
    EXPECT_EQ(sSfMassTypeGetResLayerSur(r) == nullptr, c.reset);
    vSfMassTypeListFree(&l);
  }
}

TEST_F(MassTypes, ResultLayerExtensionBySide) {
  SfMassType* r = pSfMassTypeListAdd(list, 1);
  vSfMassTypeSetResLayerExt(r, 0.5);
  // Side 1 is left and side 2 is right; other side numbers give 0.0, even though a left extension
  // is set.
  EXPECT_EQ(dSfMassTypeResLayerExtOfSide(r, 1), 0.5);
  EXPECT_EQ(dSfMassTypeResLayerExtOfSide(r, 2), 0.5);  // right unset: same as left
  EXPECT_EQ(dSfMassTypeResLayerExtOfSide(r, 0), 0.0);
  EXPECT_EQ(dSfMassTypeResLayerExtOfSide(r, -1), 0.0);
  vSfMassTypeSetResLayerExtRight(r, 0.0);  // defined, even as zero
  EXPECT_EQ(dSfMassTypeResLayerExtOfSide(r, 2), 0.0);
}

TEST_F(MassTypes, TheoreticalOnlyNeedsPlainTypeRestrictionAndReferences) {
  SfMassType* r = pSfMassTypeListAdd(list, 1);
  // A record without references or restriction passes, so the conditions only exclude and do not
  // require anything to be present.
  EXPECT_TRUE(boSfMassTypeUsesTheoOnly(r));
  vSfMassTypeLayerSetId(pSfMassTypeLayerListAdd(pSfMassTypeToLayers(r)), lSfLayerIdMake(3, 1));
  vSfMassTypeSetRestrictionLayer(r, lSfLayerIdMake(1, 2));
  EXPECT_TRUE(boSfMassTypeUsesTheoOnly(r));
  // From here one condition fails at a time, and each is undone before the next: a restriction
  // layer of kind 2, then a composed type of 1, then an area reference of kind 4. The reference of
  // kind 3 stays throughout and does no harm.
  vSfMassTypeSetRestrictionLayer(r, lSfLayerIdMake(2, 2));
  EXPECT_FALSE(boSfMassTypeUsesTheoOnly(r));
  vSfMassTypeSetRestrictionLayer(r, lSfLayerIdMake(0, 0));
  vSfMassTypeSetComposedType(r, 1);
  EXPECT_FALSE(boSfMassTypeUsesTheoOnly(r));
  vSfMassTypeSetComposedType(r, 0);
  vSfMassTypeLayerSetId(pSfMassTypeLayerListAdd(pSfMassTypeAreaLayers(r)), lSfLayerIdMake(4, 1));
  EXPECT_FALSE(boSfMassTypeUsesTheoOnly(r));
}

TEST_F(MassTypes, LabelsFormatAndParseBack) {
  SfMassType* r = pSfMassTypeListAdd(list, 7);
  EXPECT_STREQ(sSfMassTypeMakeLabel(r), "7: ");  // no name
  vSfMassTypeSetName(r, "Rock fill");
  EXPECT_STREQ(sSfMassTypeMakeLabel(r), "7: Rock fill");
  struct Case {
    const char* text;
    int id;
  };
  // Parsing reads a leading integer, allows a space and a sign before it, and does not need the
  // colon. Text without a leading number gives 0, the same as a real id of 0 would, and a number
  // too big for an int is held at 2147483647.
  for (const Case& c : std::vector<Case>{{"7: Rock fill", 7}, {" -3:x", -3}, {"12", 12}, {"x: 4", 0}, {"", 0},
                                         {nullptr, 0}, {"99999999999: big", 2147483647}}) {
    // The trace message cannot be built from a null pointer, so the null case is shown as a word.
    SCOPED_TRACE(c.text ? c.text : "null");
    EXPECT_EQ(iSfMassTypeParseLabel(c.text), c.id);
  }
  EXPECT_STREQ(sSfEmptyText(), "");
}

TEST_F(MassTypes, RemovingUnusedTypesKeepsThoseWithAQuantity) {
  pSfMassTypeListAdd(list, 1);  // held with a quantity
  pSfMassTypeListAdd(list, 2);  // held by no section
  pSfMassTypeListAdd(list, 3);  // held, but the quantities cancel out
  SfSectionSet* set = SfSectsCreate();
  SfSection* s1 = pSfSectsAddSection(set, nullptr, 0.0);
  SfSection* s2 = pSfSectsAddSection(set, nullptr, 20.0);
  pSfSectAddMass(s1, nullptr, 1)->value1 = 12.5;
  pSfSectAddMass(s1, nullptr, 3)->value1 = 4.0;
  // Type 3 has 4.0 in the first section and -4.0 in the second, a total of 0.0. Quantities are
  // judged by their sum over the whole set, so it is removed although two sections hold it.
  pSfSectAddMass(s2, nullptr, 3)->value1 = -4.0;

  vSfMassTypeListRemoveUnused(nullptr, list);  // no sections given: nothing is judged unused
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
  vSfMassTypeListRemoveUnused(set, list);
  EXPECT_EQ(Ids(list), (std::vector<int>{1}));
  vSfSectsFree(&set);
}

TEST(MassTypeSlots, TheDatabaseCreatesCopiesAndComparesBothLists) {
  SfDb* db = SfDbCreate();
  SfMassTypeList* cross = pSfDbEditCsectMassTypes(db);
  SfMassTypeList* along = pSfDbEditLsectMassTypes(db);
  ASSERT_NE(cross, nullptr);
  ASSERT_NE(along, nullptr);
  EXPECT_EQ(iSfMassTypeListGetKind(cross), 0);
  EXPECT_EQ(iSfMassTypeListGetKind(along), 1);
  vSfMassTypeSetName(pSfMassTypeListAdd(cross, 4), "Cut");
  vSfDbCommitCsectMassTypes(db);
  // Committing hands over the edited list itself, not a copy, so the earlier pointer remains valid
  // as the committed list. Only the cross-section list is committed; the other one stays an open
  // edit.
  EXPECT_EQ(pSfDbGetCsectMassTypes(db), cross);

  // An edit copy is a deep copy of the committed list.
  SfMassTypeList* edit = pSfDbEditCsectMassTypes(db);
  ASSERT_NE(edit, cross);
  vSfMassTypeSetName(pSfMassTypeListFirst(edit), "Fill");
  EXPECT_STREQ(sSfMassTypeGetName(pSfMassTypeListFirst(cross)), "Cut");
  // Discarding drops the renamed copy, so the database that is copied next still has "Cut" as its
  // committed name.
  vSfDbDiscardCsectMassTypes(db);

  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 1);
  EXPECT_TRUE(boSfDbEqual(copy, db, 1));
  // The second list was never committed, so finding it in the copy with kind 1 shows that open
  // edits are copied too.
  EXPECT_EQ(iSfMassTypeListGetKind(pSfDbGetLsectMassTypesEdit(copy)), 1);
  // The factor changes from the default 1.0 to 3.0 in the copy alone. The databases then differ,
  // which shows both that the lists are not shared and that comparing databases looks into the
  // records.
  vSfMassTypeSetScaleFactor(pSfMassTypeListFirst(pSfDbGetCsectMassTypes(copy)), 3.0);
  EXPECT_FALSE(boSfDbEqual(copy, db, 1));
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

}  // namespace
