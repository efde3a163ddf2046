/*
 * Checks the references that name a line of a section by kind and number, the lists that hold
 * them, the search for the line a reference points to, and lists of chainage ranges. Two fixtures
 * each keep one list, set up before a test and released after it; their helpers append an entry
 * and hand back a bare pointer to a node that stays in that list. The tests without a fixture
 * build their own database, section and reference and must free them at the end.
 */
#include "roaddb/masstypelayer.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// A reference list held by value, emptied after each test.
class RefList : public ::testing::Test {
 protected:
  void SetUp() override { vSfMassTypeLayerListInit(&list, 0, 1); }
  void TearDown() override { vSfMassTypeLayerListClear(&list); }

  // Only the id and flags are set, so the other fields keep what a newly added reference has;
  // tests that depend on them set them afterwards. Don't free the returned pointer, since the node
  // stays linked in the list until TearDown clears it.
  SfMassTypeLayer* Add(int kind, int number, unsigned flags = 0) {
    SfMassTypeLayer* r = pSfMassTypeLayerListAdd(&list);
    vSfMassTypeLayerSetId(r, lSfLayerIdMake(kind, number));
    vSfMassTypeLayerSetFlags(r, static_cast<int>(flags));
    return r;
  }

  SfMassTypeLayerList list{};
};

TEST_F(RefList, ParseFillsOnlyTheFieldsThatAreGiven) {
  // Most fields get a value before parsing, so that a blank field that overwrote one of them would
  // show.
  SfMassTypeLayer* ref = Add(0, 0);
  vSfMassTypeLayerSetName(ref, "kept");
  vSfMassTypeLayerSetFlags(ref, 9);
  vSfMassTypeLayerSetPriority(ref, 3);
  vSfMassTypeLayerSetValue(ref, 1.5);
  vSfMassTypeLayerSetText(ref, "note");

  // The id text ends in the kind, with the number before it: "52" is kind 2, number 5, and "131"
  // below is kind 1, number 13. The blank fields from the name to the value leave the reference as
  // it was, and the text field is absent altogether.
  vSfMassTypeLayerParse("52|0.5|||||", 0, ref);
  EXPECT_EQ(iSfLayerIdGetKind(lSfMassTypeLayerGetId(ref)), 2);
  EXPECT_EQ(iSfLayerIdGetNumber(lSfMassTypeLayerGetId(ref)), 5);
  EXPECT_DOUBLE_EQ(dSfMassTypeLayerGetOffset(ref), 0.5);
  EXPECT_STREQ(sSfMassTypeLayerGetName(ref), "kept");
  EXPECT_EQ(iSfMassTypeLayerGetFlags(ref), 9);
  // The method was not set above and its field is blank, so 1 is what a reference has when none is
  // given.
  EXPECT_EQ(iSfMassTypeLayerGetMethod(ref), 1);
  EXPECT_EQ(iSfMassTypeLayerGetPriority(ref), 3);
  EXPECT_DOUBLE_EQ(dSfMassTypeLayerGetValue(ref), 1.5);
  EXPECT_EQ(SfMassTypeLayerGetText(ref), "note");

  // Every field, in order; the text is the last one.
  vSfMassTypeLayerParse("131|-1.25|Top|36|2|4|0.75|free text", 0, ref);
  EXPECT_EQ(lSfMassTypeLayerGetId(ref), lSfLayerIdMake(1, 13));
  EXPECT_DOUBLE_EQ(dSfMassTypeLayerGetOffset(ref), -1.25);
  EXPECT_STREQ(sSfMassTypeLayerGetName(ref), "Top");
  EXPECT_EQ(iSfMassTypeLayerGetFlags(ref), 36);
  EXPECT_EQ(iSfMassTypeLayerGetMethod(ref), 2);
  EXPECT_EQ(iSfMassTypeLayerGetPriority(ref), 4);
  EXPECT_DOUBLE_EQ(dSfMassTypeLayerGetValue(ref), 0.75);
  EXPECT_EQ(SfMassTypeLayerGetText(ref), "free text");

  vSfMassTypeLayerParse("", 0, ref);  // nothing given, nothing changed
  EXPECT_EQ(lSfMassTypeLayerGetId(ref), lSfLayerIdMake(1, 13));
  vSfMassTypeLayerParse(nullptr, 0, ref);
  EXPECT_STREQ(sSfMassTypeLayerGetName(ref), "Top");
}

TEST_F(RefList, FlagsSetAndClearOnlyTheirBits) {
  // The bits add up to 37; clearing 4 leaves 33, and setting 8 and 64 in one call gives 105. The
  // last argument of the setter chooses between clearing (0) and setting (1), and the mask may
  // hold several bits.
  SfMassTypeLayer* ref = Add(1, 1, 1 | 4 | 32);
  vSfMassTypeLayerSetFlag(ref, 4, 0);
  EXPECT_EQ(iSfMassTypeLayerGetFlags(ref), 1 | 32);
  EXPECT_FALSE(boSfMassTypeLayerHasFlag(ref, 4));
  vSfMassTypeLayerSetFlag(ref, 8 | 64, 1);
  EXPECT_EQ(iSfMassTypeLayerGetFlags(ref), 1 | 8 | 32 | 64);
  EXPECT_TRUE(boSfMassTypeLayerHasFlag(ref, 2 | 8));  // any of the bits
  EXPECT_FALSE(boSfMassTypeLayerHasFlag(ref, 2 | 4));
}

TEST(MassTypeLayerResolve, TheoreticalAndPhysicalKindsFollowTheDatabase) {
  SfDb* db = SfDbCreate();
  ASSERT_NE(db, nullptr);
  vSfDbSetCalcTheo(db, 3);
  vSfDbSetCalcPhys(db, 4);
  struct Case {
    int kind, number, wantKind;
  };
  // With the settings 3 and 4, kind 1 comes out as 3 and kind 2 as 4, so (2, 5) becomes (4, 5).
  // Kinds 0, 8 and 9 have no such setting and pass through, and the number is kept in every case.
  for (const Case& c : std::vector<Case>{{1, 7, 3}, {3, 7, 3}, {2, 5, 4}, {4, 5, 4}, {8, 2, 8}, {0, 1, 0}, {9, 4, 9}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(lSfMassTypeResolveLayerId(db, lSfLayerIdMake(c.kind, c.number)), lSfLayerIdMake(c.wantKind, c.number));
  }
  vSfDbDelete(db);
}

TEST_F(RefList, EqualityComparesWhatTheFileKeepsButNotPriorityOrValue) {
  SfMassTypeLayer* a = Add(2, 5);
  vSfMassTypeLayerSetName(a, "x");
  vSfMassTypeLayerSetOffset(a, 0.5);
  SfMassTypeLayer* b = pSfMassTypeLayerListAdd(&list);
  vSfMassTypeLayerCopy(b, a);
  EXPECT_TRUE(boSfMassTypeLayerEqual(a, b, 1e-5));
  EXPECT_EQ(pSfMassTypeLayerNext(a), b);  // the copy keeps its own place

  vSfMassTypeLayerSetPriority(b, 4);
  vSfMassTypeLayerSetValue(b, 2.0);
  EXPECT_TRUE(boSfMassTypeLayerEqual(a, b, 1e-5));
  // The offsets now differ by 0.01, more than 1e-5 but less than 0.02, so the tolerance alone
  // decides the two results.
  vSfMassTypeLayerSetOffset(b, 0.51);
  EXPECT_FALSE(boSfMassTypeLayerEqual(a, b, 1e-5));
  EXPECT_TRUE(boSfMassTypeLayerEqual(a, b, 0.02));
  vSfMassTypeLayerSetOffset(b, 0.5);
  vSfMassTypeLayerSetName(b, "");  // a missing name differs from a present one
  EXPECT_FALSE(boSfMassTypeLayerEqual(a, b, 1e-5));
  // A null name here and the empty one on b both count as missing, so the references are equal
  // again.
  vSfMassTypeLayerSetName(a, nullptr);
  EXPECT_TRUE(boSfMassTypeLayerEqual(a, b, 1e-5));
  vSfMassTypeLayerSetText(b, "t");
  EXPECT_FALSE(boSfMassTypeLayerEqual(a, b, 1e-5));
}

TEST_F(RefList, ListEqualityNeedsKindAndJoinAndComparesTheCommonLength) {
  Add(1, 1);
  SfMassTypeLayerList other{};
  vSfMassTypeLayerListInit(&other, 0, 1);
  EXPECT_TRUE(boSfMassTypeLayerListEqual(&list, &other, 1e-5));  // counts are the owner's business
  vSfMassTypeLayerListCopy(&other, &list);
  EXPECT_TRUE(boSfMassTypeLayerListEqual(&list, &other, 1e-5));
  // Only the number differs now. The id is put back before the join is changed, so that the last
  // comparison fails because of the join alone.
  vSfMassTypeLayerSetId(pSfMassTypeLayerListFirst(&other), lSfLayerIdMake(1, 2));
  EXPECT_FALSE(boSfMassTypeLayerListEqual(&list, &other, 1e-5));
  vSfMassTypeLayerSetId(pSfMassTypeLayerListFirst(&other), lSfLayerIdMake(1, 1));
  vSfMassTypeLayerListSetJoin(&other, 2);
  EXPECT_FALSE(boSfMassTypeLayerListEqual(&list, &other, 1e-5));
  // The fixture clears only its own list, so this local one has to be cleared here.
  vSfMassTypeLayerListClear(&other);
}

TEST_F(RefList, CopyOntoItselfKeepsTheReferences) {
  SfMassTypeLayer* a = Add(1, 3);
  vSfMassTypeLayerSetName(a, "name");
  vSfMassTypeLayerSetText(a, "text");
  // A copy that released the target's name and text before reading the source would lose both
  // here, because source and target are the same object.
  vSfMassTypeLayerCopy(a, a);
  EXPECT_STREQ(sSfMassTypeLayerGetName(a), "name");
  EXPECT_EQ(SfMassTypeLayerGetText(a), "text");
  vSfMassTypeLayerListCopy(&list, &list);
  EXPECT_EQ(iSfMassTypeLayerListCount(&list), 1);
}

TEST_F(RefList, TheoreticalTestAndSortOrder) {
  EXPECT_TRUE(boSfMassTypeLayerListAllTheo(&list));  // empty
  SfMassTypeLayer* p = Add(2, 1);
  SfMassTypeLayer* t = Add(1, 9, 4);
  SfMassTypeLayer* u = Add(3, 2);
  // One physical reference, p of kind 2, is enough to make the answer false.
  EXPECT_FALSE(boSfMassTypeLayerListAllTheo(&list));
  EXPECT_FALSE(boSfMassTypeLayerIsTheo(p));
  EXPECT_TRUE(boSfMassTypeLayerIsTheo(t));
  EXPECT_TRUE(boSfMassTypeLayerIsTheo(u));

  SfMassTypeLayer* q = Add(1, -1);
  // Without flag 4 first, then kind, then signed number.
  vSLinkSort(&list.list, iSfMassTypeLayerCompare);
  // The nodes are compared by address, so the sort has to relink them; swapping their contents
  // would leave the pointers taken above naming other references.
  std::vector<SfMassTypeLayer*> order;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(&list); r; r = pSfMassTypeLayerNext(r)) order.push_back(r);
  // The kinds run 1, 2, 3 for q, p and u. Reference t is of kind 1 as well, but its flag 4
  // outweighs the kind and puts it last.
  EXPECT_EQ(order, (std::vector<SfMassTypeLayer*>{q, p, u, t}));
  EXPECT_EQ(iSfMassTypeLayerListIndex(&list, t), 3);
  EXPECT_EQ(iSfMassTypeLayerListIndex(nullptr, t), -1);
}

// ---------------------------------------------------------------------------------------------
// Line extent of a reference

TEST(MassTypeLayerExtent, FindsTheResolvedLineAndAppliesTheOffsetOfMethodTwo) {
  SfDb* db = SfDbCreate();
  vSfDbSetCalcPhys(db, 4);
  // The section holds just the line (4, 5), level at height 2, while the reference asks for (2,
  // 5). The two meet only through the database setting of 4 for physical kinds.
  SfSection* section = SfSectCreate();
  SfSectionLine* line = pSfSectAddLine(section, nullptr, lSfLayerIdMake(4, 5));
  pSfSectLineInsertPtValues(line, nullptr, -5.0f, 2.0f, 0);
  pSfSectLineInsertPtValues(line, nullptr, 5.0f, 2.0f, 0);

  SfMassTypeLayer* ref = SfMassTypeLayerCreate();
  vSfMassTypeLayerSetId(ref, lSfLayerIdMake(2, 5));
  GeoBox2d box;
  EXPECT_EQ(iSfMassTypeLayerLineExtent(db, section, ref, &box, nullptr, 0, nullptr), 0);  // no (2, 5) line
  EXPECT_TRUE(boGeoBox2dIsEmpty(&box));

  // The argument 1 turns on resolving through the database, so (2, 5) is looked up as (4, 5); with
  // 0 above the id was taken as it stands.
  ASSERT_NE(iSfMassTypeLayerLineExtent(db, section, ref, &box, nullptr, 1, nullptr), 0);
  EXPECT_DOUBLE_EQ(box.minX, -5.0);
  EXPECT_DOUBLE_EQ(box.maxX, 5.0);
  EXPECT_DOUBLE_EQ(box.minY, 2.0);

  vSfMassTypeLayerSetOffset(ref, 0.5);  // method 1 ignores the offset
  ASSERT_NE(iSfMassTypeLayerMakeLine(db, section, ref, &box, nullptr, 1, nullptr), 0);
  EXPECT_DOUBLE_EQ(box.minY, 2.0);

  vSfMassTypeLayerSetMethod(ref, 2);  // a parallel line half a unit away; the section's own line stays
  ASSERT_NE(iSfMassTypeLayerLineExtent(db, section, ref, &box, nullptr, 1, nullptr), 0);
  // Either side is accepted for the parallel line, at height 1.5 or 2.5. The next check makes sure
  // that it is still level.
  EXPECT_NEAR(std::fabs(box.minY - 2.0), 0.5, 1e-6);
  EXPECT_NEAR(box.maxY, box.minY, 1e-6);
  EXPECT_FLOAT_EQ(pSfSectLineGetFirstPt(line)->height, 2.0f);

  vSfMassTypeLayerFree(ref);
  vSfSectFree(section);
  vSfDbDelete(db);
}

// ---------------------------------------------------------------------------------------------
// Chainage ranges

class Ranges : public ::testing::Test {
 protected:
  void SetUp() override { list = SfMassTypeRangesCreate(); }
  void TearDown() override { vSfMassTypeRangesFree(list); }

  // Follows the links from the first range, so the result shows the list order as well as the
  // values.
  std::vector<double> Froms() const {
    std::vector<double> out;
    for (SfMassTypeRange* r = pSfMassTypeRangesFirst(list); r; r = pSfMassTypeRangeNext(r)) out.push_back(r->from);
    return out;
  }
  SfMassTypeRange* Append(double from, double to, int fromFlag = 0, int toFlag = 0) {
    SfMassTypeRange* r = pSfMassTypeRangesInsert(list, nullptr);
    const DblRange range{from, to};
    vSfMassTypeRangeSet(r, &range);
    vSfMassTypeRangeSetFromFlag(r, fromFlag);
    vSfMassTypeRangeSetToFlag(r, toFlag);
    return r;
  }

  SfMassTypeRangeList* list = nullptr;
};

TEST_F(Ranges, SortedAddsKeepFromOrderWithZeroTo) {
  // The value 20 comes twice to show that duplicates are kept. The end is not given and stays 0,
  // so such a range has its end below its start until it is set.
  for (double from : {20.0, 10.0, 30.0, 20.0}) vSfMassTypeRangesAddSorted(list, from);
  EXPECT_EQ(Froms(), (std::vector<double>{10.0, 20.0, 20.0, 30.0}));
  for (SfMassTypeRange* r = pSfMassTypeRangesFirst(list); r; r = pSfMassTypeRangeNext(r)) EXPECT_EQ(r->to, 0.0);
  SfMassTypeRange* second = pSfMassTypeRangeNext(pSfMassTypeRangesFirst(list));
  EXPECT_EQ(iSfMassTypeRangesIndex(list, second), 1);
  // Removes just this node, the first of the two 20s; the other one stays. The pointer must not be
  // used afterwards.
  vSfMassTypeRangesDeleteItem(list, second);
  EXPECT_EQ(Froms(), (std::vector<double>{10.0, 20.0, 30.0}));
}

TEST_F(Ranges, FindUsesClosedEndsWhateverTheFlags) {
  SfMassTypeRange* a = Append(0.0, 100.0, 1, 1);
  SfMassTypeRange* b = Append(100.0, 200.0);
  // Both ranges hold 100, as the end of a and the start of b, and a, which was added first, is the
  // one returned.
  EXPECT_EQ(pSfMassTypeRangesFind(list, 100.0), a);  // equal to a's to, flag set
  EXPECT_EQ(pSfMassTypeRangesFind(list, 0.0), a);
  EXPECT_EQ(pSfMassTypeRangesFind(list, 150.0), b);
  EXPECT_EQ(pSfMassTypeRangesFind(list, 200.0001), nullptr);
  EXPECT_EQ(pSfMassTypeRangesFind(nullptr, 1.0), nullptr);
  DblRange out{};
  EXPECT_EQ(pSfMassTypeRangeGet(&out, b), &out);
  EXPECT_EQ(out.lo, 100.0);
  EXPECT_EQ(out.hi, 200.0);
}

TEST_F(Ranges, EqualityAndCompare) {
  SfMassTypeRange* a = Append(10.0, 20.0, 0, 1);
  SfMassTypeRangeList* other = SfMassTypeRangesCreate();
  EXPECT_TRUE(boSfMassTypeRangesEqual(list, other, 1e-5));  // an empty side compares nothing
  vSfMassTypeRangesCopy(other, list);
  SfMassTypeRange* b = pSfMassTypeRangesFirst(other);
  // A tolerance of 0 asks for identical bounds, which a copy must give; the end flag of 1 has to
  // come across too.
  EXPECT_TRUE(boSfMassTypeRangeEqual(a, b, 0.0));
  // The ends are 0.001 apart, too far for 1e-5 but within 0.01.
  b->to = 20.001;
  EXPECT_FALSE(boSfMassTypeRangesEqual(list, other, 1e-5));
  EXPECT_TRUE(boSfMassTypeRangeEqual(a, b, 0.01));
  // Flags must match whatever the tolerance: a has 1 here and b now has 0.
  vSfMassTypeRangeSetToFlag(b, 0);
  EXPECT_FALSE(boSfMassTypeRangeEqual(a, b, 0.01));

  b->from = 10.000001;  // within the tolerance compare
  // The comparison takes pointers to range pointers, the form needed to sort an array of pointers.
  // A difference of 0.000001 in the start counts as equal, while 10 against 11 gives -1, or 1 with
  // the arguments swapped.
  EXPECT_EQ(iSfMassTypeRangeCompare(&a, &b), 0);
  b->from = 11.0;
  EXPECT_EQ(iSfMassTypeRangeCompare(&a, &b), -1);
  EXPECT_EQ(iSfMassTypeRangeCompare(&b, &a), 1);

  vSfMassTypeRangesCopy(list, list);  // onto itself: unchanged
  EXPECT_EQ(iSfMassTypeRangesCount(list), 1);
  vSfMassTypeRangesFree(other);
}

}  // namespace
