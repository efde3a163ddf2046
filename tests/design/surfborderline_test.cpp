/*
 * Checks a linked list of border-line entries, each with a code, a range from-to, a free code and
 * an alignment id. Inserting keeps the entries sorted by code and then by start, while NewBefore
 * places them freely, which the tests use to build runs of equal codes that are not adjacent. The
 * searches are checked at the ends of a range, where their tolerances differ. The last test
 * follows a list through the road database: it is edited in a pending slot, becomes the current
 * list on commit, and is duplicated when the database is copied.
 */
#include "design/surfborderline.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "roaddb/sfdb.h"

namespace {

struct Lines {
  SfSurfBorderLines* list = SfSurfBorderLinesCreate();
  ~Lines() { vSfSurfBorderLinesDelete(&list); }
  // The insert settles the entry's place from code and start alone; the end is written afterwards
  // and has no part in the order. The same start must go into both calls, or the entry would stand
  // in the wrong place.
  SfSurfBorderLine* Put(int code, double from, double to) {
    SfSurfBorderLine* e = pSfSurfBorderLineInsert(list, code, from);
    const double r[2] = {from, to};
    vSfSurfBorderLineSetRange(e, r);
    return e;
  }
  std::vector<std::pair<int, double>> Keys() const {
    std::vector<std::pair<int, double>> v;
    for (SfSurfBorderLine* e = pSfSurfBorderLineFirst(list); e; e = pSfSurfBorderLineNext(e))
      v.emplace_back(e->code, e->from);
    return v;
  }
};

TEST(SurfBorderLines, InsertKeepsCodeThenFromOrder) {
  Lines l;
  l.Put(1, 0, 10);
  l.Put(2, 0, 10);
  l.Put(2, 100, 110);
  l.Put(3, 0, 10);
  // Code 2 already has starts 0 and 100, so 50 goes between them and ahead of code 3.
  SfSurfBorderLine* e = pSfSurfBorderLineInsert(l.list, 2, 50.0);
  EXPECT_EQ(l.Keys(), (std::vector<std::pair<int, double>>{{1, 0}, {2, 0}, {2, 50}, {2, 100}, {3, 0}}));
  EXPECT_EQ(iSfSurfBorderLineGetAlignId(e), kSfUndefined);
  EXPECT_EQ(iSfSurfBorderLineGetFreeCode(e), kSfUndefined);
  // GetRange fills r and returns it, so the result can be indexed directly. The end is still 0
  // because the insert sets only the start.
  double r[2];
  EXPECT_EQ(pSfSurfBorderLineGetRange(r, e)[1], 0.0);
  // Equal keys keep their order; a new code goes behind every entry of a smaller or equal code.
  pSfSurfBorderLineInsert(l.list, 2, 50.0)->method = 4;
  EXPECT_EQ(pSfSurfBorderLineNext(e)->method, 4);
  // Unlike Insert, Add takes the code as the free code too; the alignment id stays undefined
  // either way.
  SfSurfBorderLine* added = pSfSurfBorderLineAdd(l.list, 2);
  EXPECT_EQ(pSfSurfBorderLineNext(added)->code, 3);
  EXPECT_EQ(iSfSurfBorderLineGetFreeCode(added), 2);
  EXPECT_EQ(iSfSurfBorderLineGetAlignId(added), kSfUndefined);
  EXPECT_EQ(pSfSurfBorderLineNewBefore(l.list, nullptr)->freeCode, kSfUndefined);
}

TEST(SurfBorderLines, RangeSearchesAndTheirTolerance) {
  Lines l;
  SfSurfBorderLine* e = pSfSurfBorderLineAdd(l.list, 10100);  // free surface: itself
  const double r[2] = {0.0, 100.0};
  vSfSurfBorderLineSetRange(e, r);
  vSfSurfBorderLineSetAlignId(e, 7);
  // FindAt accepts a chainage slightly outside the range: 100.0004 is still found and 100.0006 is
  // not, and likewise below 0. The free and alignment searches already refuse 100.0004, so a
  // chainage in that narrow band is found by the first search alone.
  struct Case {
    double at;
    bool find, free, align;
  };
  for (const Case& c : std::vector<Case>{{100.0, true, true, true},
                                         {100.0004, true, false, false},
                                         {100.0006, false, false, false},
                                         {-0.0004, true, false, false},
                                         {-0.0006, false, false, false},
                                         {50.0, true, true, true}}) {
    EXPECT_EQ(pSfSurfBorderLineFindAt(l.list, 10100, c.at) != nullptr, c.find) << c.at;
    EXPECT_EQ(pSfSurfBorderLineFindFreeAt(l.list, 10100, c.at) != nullptr, c.free) << c.at;
    int code = 0;
    EXPECT_EQ(boSfSurfBorderLinesFindAlignAt(l.list, 7, c.at, &code), c.align ? 1 : 0) << c.at;
    if (c.align) {
      EXPECT_EQ(code, 10100);
    }
  }
  EXPECT_EQ(pSfSurfBorderLineFindAt(l.list, 20100, 50.0), nullptr);
  EXPECT_EQ(boSfSurfBorderLinesFindAlignAt(l.list, 8, 50.0, nullptr), 0);
}

TEST(SurfBorderLines, ReplaceAndRemoveCodes) {
  Lines l;
  SfSurfBorderLine* own = pSfSurfBorderLineAdd(l.list, 1);  // free code 1
  SfSurfBorderLine* other = pSfSurfBorderLineAdd(l.list, 1);
  // The free code now differs from the code, so replacing code 1 by 3 must leave it at 5. The free
  // code of own equals its code and moves along to 3.
  vSfSurfBorderLineSetFreeCode(other, 5);
  pSfSurfBorderLineAdd(l.list, 2);
  vSfSurfBorderLinesReplaceCode(l.list, 1, 3);
  EXPECT_EQ(own->code, 3);
  EXPECT_EQ(own->freeCode, 3);
  EXPECT_EQ(other->code, 3);
  EXPECT_EQ(other->freeCode, 5);
  vSfSurfBorderLinesRemoveCode(l.list, 3);
  EXPECT_EQ(l.Keys(), (std::vector<std::pair<int, double>>{{2, 0}}));
}

TEST(SurfBorderLines, RunsOfEqualCodes) {
  Lines l;
  std::vector<SfSurfBorderLine*> e;
  // NewBefore with a null successor appends, whatever the code. That yields the runs 1 1, 2 and 1,
  // which a sorted insert would have merged into two.
  for (int code : {1, 1, 2, 1}) {
    e.push_back(pSfSurfBorderLineNewBefore(l.list, nullptr));
    vSfSurfBorderLineSetCode(e.back(), code);
  }
  EXPECT_EQ(iSfSurfBorderLinesCodeCount(l.list), 3);
  EXPECT_EQ(pSfSurfBorderLineRunFirst(l.list, 0), e[0]);
  EXPECT_EQ(pSfSurfBorderLineRunFirst(l.list, 1), e[2]);
  EXPECT_EQ(pSfSurfBorderLineRunFirst(l.list, 2), e[3]);
  EXPECT_EQ(pSfSurfBorderLineRunFirst(l.list, 3), nullptr);
  // The index starts at 0 and the run of code 2 is skipped: the entries of code 1 are e[0], e[1]
  // and e[3], so index 2 is e[3].
  EXPECT_EQ(pSfSurfBorderLineNthOfCode(l.list, 1, 2), e[3]);  // counts across runs
  EXPECT_EQ(iSfSurfBorderLineCodeRunCount(l.list, 1), 2);      // only the first run
  EXPECT_EQ(iSfSurfBorderLineCodeRunCount(l.list, 9), 0);
  // Run indexes start at 0 as well: e[1] is still in the first run, and e[3] is in the third
  // although its code is the same.
  EXPECT_EQ(iSfSurfBorderLineRunIndex(l.list, e[1]), 0);
  EXPECT_EQ(iSfSurfBorderLineRunIndex(l.list, e[3]), 2);
  EXPECT_EQ(iSfSurfBorderLineIndexInCode(l.list, e[1], 1), 1);
  EXPECT_EQ(iSfSurfBorderLineIndexInCode(l.list, e[3], 1), -1);  // not in the code's first run
  EXPECT_EQ(pSfSurfBorderLineNextSameCode(e[0]), e[1]);
  // Only the direct neighbour is looked at. Behind e[1] stands code 2, so the later e[3] of code 1
  // is not reached.
  EXPECT_EQ(pSfSurfBorderLineNextSameCode(e[1]), nullptr);
  EXPECT_EQ(pSfSurfBorderLineNextCode(l.list, e[0]), e[2]);
  EXPECT_EQ(pSfSurfBorderLineFirstOfCode(l.list, 2), e[2]);
  EXPECT_EQ(iSfSurfBorderLinesCodeCount(nullptr), 0);
  EXPECT_EQ(iSfSurfBorderLineRunIndex(nullptr, e[0]), -1);
}

TEST(SurfBorderLines, CompareByCodeThenFrom) {
  SfSurfBorderLine a{}, b{};
  const SfSurfBorderLine* pa = &a;
  const SfSurfBorderLine* pb = &b;
  struct Case {
    int codeA;
    double fromA;
    int codeB;
    double fromB;
    int want;
  };
  // The code decides first, so (2, 0) is greater than (1, 50). With equal codes the starts decide,
  // but 50 and 50.000001 count as equal, while 50.1 against 50 gives 1.
  for (const Case& c : std::vector<Case>{
           {2, 0, 1, 50, 1}, {1, 50, 2, 0, -1}, {1, 50, 1, 50.000001, 0}, {1, 50.1, 1, 50, 1}, {1, 49, 1, 50, -1}}) {
    a.code = c.codeA, a.from = c.fromA, b.code = c.codeB, b.from = c.fromB;
    EXPECT_EQ(iSfSurfBorderLineCompare(&pa, &pb), c.want) << c.codeA << " " << c.fromA;
  }
}

TEST(SurfBorderLines, CopyAndTheRoadDatabaseSlot) {
  Lines l;
  l.Put(1, 0, 100)->alignId = 3;
  l.Put(2, 0, 50);
  SfSurfBorderLines* copy = SfSurfBorderLinesCreate();
  // An entry of the target that must vanish: the lists could not be equal after the copy if it
  // stayed.
  pSfSurfBorderLineAdd(copy, 9);
  vSfSurfBorderLinesCopy(copy, l.list);
  EXPECT_TRUE(boSfSurfBorderLinesEqual(copy, l.list));
  SfSurfBorderLine* last = pSfSurfBorderLineNext(pSfSurfBorderLineFirst(copy));
  vSfSurfBorderLineCopy(last, pSfSurfBorderLineFirst(l.list));
  EXPECT_EQ(pSfSurfBorderLineNext(last), nullptr);  // the link stays
  EXPECT_EQ(last->alignId, 3);
  EXPECT_FALSE(boSfSurfBorderLinesEqual(copy, l.list));
  vSfSurfBorderLinesClear(copy);
  EXPECT_EQ(boSfSurfBorderLinesHasEntries(copy), 0);
  vSfSurfBorderLinesDelete(&copy);
  EXPECT_EQ(copy, nullptr);

  SfDb* db = SfDbCreate();
  // The flag is cleared first, so the checks below show what raises it: the pending edit leaves it
  // at 0 and the commit sets it.
  vSfDbSetChanged(db, 0);
  SfSurfBorderLines* edit = pSfDbEditSurfBorderLines(db);
  ASSERT_NE(edit, nullptr);
  pSfSurfBorderLineAdd(edit, 10100);
  EXPECT_EQ(pSfDbCurrentSurfBorderLines(db), edit);
  EXPECT_EQ(boSfDbIsChanged(db), 0);
  // The commit moves the same list object from the pending slot into the current one, so edit
  // stays valid and the pending slot is empty.
  vSfDbCommitSurfBorderLines(db);
  EXPECT_EQ(boSfDbIsChanged(db), 1);
  EXPECT_EQ(pSfDbGetSurfBorderLines(db), edit);
  EXPECT_EQ(pSfDbGetSurfBorderLinesEdit(db), nullptr);

  SfDb* other = SfDbCreate();
  vSfDbCopy(other, db, 1);
  ASSERT_NE(pSfDbGetSurfBorderLines(other), nullptr);
  EXPECT_NE(pSfDbGetSurfBorderLines(other), edit);
  EXPECT_TRUE(boSfDbEqual(other, db, 1));
  // Adding to the copy alone must break the equality, which it could not do if both databases
  // shared one list.
  pSfSurfBorderLineAdd(pSfDbGetSurfBorderLines(other), 20100);
  EXPECT_FALSE(boSfDbEqual(other, db, 1));
  vSfDbDelete(other);
  vSfDbDelete(db);
}

}  // namespace
