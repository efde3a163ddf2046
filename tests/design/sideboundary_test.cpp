/*
 * Checks the tables that describe the left and right boundary of a road as lists of chainage,
 * code, distance and optional alignment line. Between two entries that agree in code and line the
 * distance is interpolated; an entry with an undefined chainage is a break that splits a list into
 * runs. Insertion by chainage keeps a list ascending, plain appending does not, and sorting
 * restores the order within each run. The last test moves a table through the database, where an
 * edit copy is committed or discarded.
 */
#include "design/sideboundary.h"

#include <gtest/gtest.h>

#include <vector>

#include "roaddb/sfdb.h"

namespace {

// Marks an undefined distance and, used as a chainage, a break. Codes and alignment lines use
// kSfUndefined instead.
constexpr double kU = -99999.0;
const int kCode301 = iSfCodeMake2(3, 1);
const int kCode302 = iSfCodeMake2(3, 2);

// Owns one table and deletes it when a test ends, also when an ASSERT returns early. The lists and
// entries it hands out belong to the table.
struct Bounds {
  SfSideBoundaries* t = SfSideBoundariesCreate();
  ~Bounds() { vSfSideBoundariesDelete(&t); }
  SfSideBoundaryList* Left() const { return pSfSideBoundariesGetLeft(t); }
  SfSideBoundaryList* Right() const { return pSfSideBoundariesGetRight(t); }
  static SfSideBoundary* Put(SfSideBoundaryList* l, double chainage, int code, double distance, int align = kSfUndefined) {
    SfSideBoundary* e = pSfSideBoundaryInsert(l, chainage);
    vSfSideBoundarySet(e, chainage, code, distance, align);
    return e;
  }
  // Appends an entry as it stands in a file: breaks and unsorted chainages included.
  static SfSideBoundary* Append(SfSideBoundaryList* l, double chainage, int align = kSfUndefined) {
    // A null position means before nothing, that is, at the end of the list.
    SfSideBoundary* e = pSfSideBoundaryNewBefore(l, nullptr);
    vSfSideBoundarySet(e, chainage, kCode301, 1.0, align);
    return e;
  }
  static std::vector<double> Chainages(const SfSideBoundaryList* l) {
    std::vector<double> v;
    for (SfSideBoundary* e = pSfSideBoundaryFirst(l); e; e = pSfSideBoundaryNext(e)) v.push_back(e->chainage);
    return v;
  }
};

struct Value {
  int found;
  int code;
  double distance;
};

Value ValueAt(const SfSideBoundaryList* l, double x) {
  // Failed lookups are expected to give these zeros, so a lookup that finds nothing must not leave
  // other values in the outputs.
  Value v{0, 0, 0.0};
  int align = 0;
  v.found = boSfSideBoundaryValueAt(l, x, &v.code, &v.distance, &align);
  return v;
}

TEST(SideBoundaries, ValueAlongOneCode) {
  Bounds b;
  Bounds::Put(b.Left(), 0.0, kCode301, 5.0);
  Bounds::Put(b.Left(), 100.0, kCode301, 7.0, 4);
  Bounds::Put(b.Left(), 0.0, kCode301, 5.0);  // a copy at 0 goes behind the first one
  EXPECT_EQ(Bounds::Chainages(b.Left()), (std::vector<double>{0, 0, 100}));
  vSfSideBoundariesRemove(b.Left(), pSfSideBoundaryFirst(b.Left()));
  vSfSideBoundarySet(pSfSideBoundaryLast(b.Left()), 100.0, kCode301, 7.0, kSfUndefined);

  struct Case {
    double at;
    Value want;
  };
  // At 50 the distance is 5 + (7 - 5) * 50 / 100 = 6. The tolerance at the ends lies between
  // 0.000005 and 0.00002, and inside it the end value is used as it is: extending the slope would
  // give 4.9999999 at -0.000005, which the 1e-9 check would reject.
  for (const Case& c : std::vector<Case>{{50.0, {1, kCode301, 6.0}},
                                         {100.0, {1, kCode301, 7.0}},
                                         {0.0, {1, kCode301, 5.0}},
                                         {-0.000005, {1, kCode301, 5.0}},   // within the tolerance before
                                         {100.000005, {1, kCode301, 7.0}},  // and after the ends
                                         {-0.00002, {0, 0, 0.0}},
                                         {100.00002, {0, 0, 0.0}},
                                         {150.0, {0, 0, 0.0}},
                                         {-10.0, {0, 0, 0.0}}}) {
    const Value got = ValueAt(b.Left(), c.at);
    EXPECT_EQ(got.found, c.want.found) << c.at;
    EXPECT_EQ(got.code, c.want.code) << c.at;
    EXPECT_NEAR(got.distance, c.want.distance, 1e-9) << c.at;
    EXPECT_EQ(boSfSideBoundaryDefinedAt(b.Left(), c.at), c.want.found) << c.at;
  }
  EXPECT_EQ(ValueAt(b.Right(), 50.0).found, 0);
  // Each output may be null when the caller only wants to know whether there is a value.
  EXPECT_EQ(boSfSideBoundaryValueAt(b.Left(), 50.0, nullptr, nullptr, nullptr), 1);
}

TEST(SideBoundaries, NoInterpolationAcrossDifferentEntries) {
  struct Case {
    const char* what;
    int code2;
    int align2;
    double distance1;
    int code1;
  };
  // Each pair disagrees in code or line, so a mean would have no meaning; in the third case it
  // would be (-99999 + 7) / 2 = -49996.
  for (const Case& c : std::vector<Case>{{"codes differ", kCode302, kSfUndefined, 5.0, kCode301},
                                         {"alignment lines differ", kCode301, 3, 5.0, kCode301},
                                         {"the first entry is empty", kCode301, kSfUndefined, kU, kSfUndefined}}) {
    Bounds b;
    Bounds::Put(b.Left(), 0.0, c.code1, c.distance1);
    Bounds::Put(b.Left(), 100.0, c.code2, 7.0, c.align2);
    EXPECT_EQ(ValueAt(b.Left(), 50.0).found, 0) << c.what;
    EXPECT_EQ(boSfSideBoundaryDefinedAt(b.Left(), 50.0), 1) << c.what;  // there is an interval, without value
    // Exactly on an entry no partner is needed, so its own code and distance are returned.
    const Value end = ValueAt(b.Left(), 100.0);
    EXPECT_EQ(end.found, 1) << c.what;
    EXPECT_EQ(end.code, c.code2) << c.what;
    EXPECT_EQ(end.distance, 7.0) << c.what;
  }
  // An aligned pair hands out its alignment line.
  Bounds b;
  // Entries tied to an alignment line may have no distance. The lookup still succeeds and passes
  // the undefined distance on, so callers must look at the line before using it.
  Bounds::Put(b.Left(), 0.0, kCode301, kU, 3);
  Bounds::Put(b.Left(), 100.0, kCode301, kU, 3);
  int align = 0;
  double distance = 0;
  EXPECT_EQ(boSfSideBoundaryValueAt(b.Left(), 50.0, nullptr, &distance, &align), 1);
  EXPECT_EQ(align, 3);
  EXPECT_EQ(distance, kU);
}

TEST(SideBoundaries, AlignmentLineInUseWhereTheSideIsDefined) {
  Bounds b;
  Bounds::Put(b.Left(), 0.0, kCode301, 5.0);
  Bounds::Put(b.Left(), 100.0, kCode301, 5.0);
  Bounds::Put(b.Right(), 200.0, kCode301, kU, 9);
  Bounds::Put(b.Right(), 300.0, kCode301, kU, 9);
  EXPECT_EQ(boSfSideBoundariesUseAlignAt(b.t, 9, 250.0), 1);
  EXPECT_EQ(boSfSideBoundariesUseAlignAt(b.t, 9, 50.0), 0);  // only the left side is defined there
  EXPECT_EQ(boSfSideBoundariesUseAlignAt(b.t, 8, 250.0), 0);
  EXPECT_EQ(boSfSideBoundariesUseAlignAt(nullptr, 9, 250.0), 0);
}

TEST(SideBoundaries, SortTrimAndDropKeepBreaksInPlace) {
  Bounds b;
  // Breaks stand first, in the middle and last, with an unsorted run on either side of the middle
  // one. Sorting must not carry 40 across the break into the first run.
  for (double c : {kU, 30.0, 10.0, kU, 50.0, 40.0, kU}) Bounds::Append(b.Left(), c);
  vSfSideBoundariesSort(b.t);
  EXPECT_EQ(Bounds::Chainages(b.Left()), (std::vector<double>{kU, 10, 30, kU, 40, 50, kU}));
  // Only breaks at the ends go; the middle one still separates two runs.
  vSfSideBoundariesTrimUndefined(b.t);
  EXPECT_EQ(Bounds::Chainages(b.Left()), (std::vector<double>{10, 30, kU, 40, 50}));

  vSfSideBoundarySet(pSfSideBoundaryFirst(b.Left()), 10.0, kCode301, 1.0, 2);
  vSfSideBoundarySet(pSfSideBoundaryLast(b.Left()), 50.0, kCode301, 1.0, 2);
  // Dropping the aligned entry at 5 leaves this break alone, and it has to go too, so the right
  // list ends up empty.
  Bounds::Append(b.Right(), kU);
  Bounds::Append(b.Right(), 5.0, 2);
  vSfSideBoundariesDropAligned(b.t);
  EXPECT_EQ(Bounds::Chainages(b.Left()), (std::vector<double>{30, kU, 40}));
  EXPECT_EQ(Bounds::Chainages(b.Right()), (std::vector<double>{}));
  vSfSideBoundaryClearAlignId(pSfSideBoundaryFirst(b.Left()));
  EXPECT_EQ(iSfSideBoundaryGetAlignId(pSfSideBoundaryFirst(b.Left())), kSfUndefined);
}

TEST(SideBoundaries, ListSearchesAndPositions) {
  Bounds b;
  // The distance repeats the chainage, so a copied entry can be recognised by it later.
  for (double c : {0.0, 50.0, 50.0, 100.0}) Bounds::Put(b.Left(), c, kCode301, c);
  SfSideBoundary* second50 = pSfSideBoundaryNext(pSfSideBoundaryNext(pSfSideBoundaryFirst(b.Left())));
  // FindFrom gives the first entry at or after the chainage, index 1 of the two at 50, while
  // FindAfter skips both and gives 100.
  EXPECT_EQ(iSfSideBoundaryIndexOf(b.Left(), pSfSideBoundaryFindFrom(b.Left(), 50.0)), 1);
  EXPECT_EQ(pSfSideBoundaryFindAfter(b.Left(), 50.0), pSfSideBoundaryLast(b.Left()));
  EXPECT_EQ(pSfSideBoundaryFindFrom(b.Left(), 100.5), nullptr);
  EXPECT_EQ(pSfSideBoundaryPrev(pSfSideBoundaryLast(b.Left())), second50);
  EXPECT_EQ(iSfSideBoundaryCount(b.Left()), 4);
  EXPECT_EQ(iSfSideBoundaryIndexOf(b.Right(), second50), -1);
  EXPECT_EQ(iSfSideBoundaryIndexOf(nullptr, second50), -1);

  SfSideBoundary* fresh = pSfSideBoundaryNewBefore(b.Right(), nullptr);
  double chainage = 1, distance = 1;
  int code = 1, align = 1;
  vSfSideBoundaryGet(fresh, &chainage, &code, &distance, &align);
  // A new entry has chainage 0.0, not the undefined value, so it is not a break until it is set as
  // one.
  EXPECT_EQ(chainage, 0.0);
  EXPECT_EQ(code, kSfUndefined);
  EXPECT_EQ(distance, kU);
  EXPECT_EQ(align, kSfUndefined);
  vSfSideBoundaryCopy(fresh, second50);
  EXPECT_EQ(dSfSideBoundaryGetDistance(fresh), 50.0);
  // The source has a successor, but a copy takes over the fields only and leaves the links of the
  // target alone.
  EXPECT_EQ(pSfSideBoundaryNext(fresh), nullptr);
}

TEST(SideBoundaries, SwapCopyAndTheRoadDatabaseSlot) {
  Bounds b;
  Bounds::Put(b.Left(), 0.0, -kCode301, 5.0);
  Bounds::Put(b.Right(), 10.0, kCode301, 6.0);
  Bounds::Put(b.Right(), 20.0, kCode301, 6.0);
  SfSideBoundaries* before = SfSideBoundariesCreate();
  vSfSideBoundariesCopy(before, b.t);
  EXPECT_TRUE(boSfSideBoundariesEqual(before, b.t));
  vSfSideBoundariesSwapSides(b.t);
  EXPECT_EQ(Bounds::Chainages(b.Left()), (std::vector<double>{10, 20}));
  EXPECT_FALSE(boSfSideBoundariesEqual(before, b.t));
  // One entry on the left and two on the right make a swap visible; a second swap must restore the
  // table exactly.
  vSfSideBoundariesSwapSides(b.t);
  EXPECT_TRUE(boSfSideBoundariesEqual(before, b.t));
  pSfSideBoundaryInsert(b.Left(), 1.0);  // the copy owns its own entries
  EXPECT_EQ(iSfSideBoundaryCount(pSfSideBoundariesGetLeft(before)), 1);
  vSfSideBoundariesClear(before);
  EXPECT_EQ(boSfSideBoundariesHasEntries(before), 0);
  EXPECT_EQ(boSfSideBoundariesHasEntries(b.t), 1);
  vSfSideBoundariesDelete(&before);
  EXPECT_EQ(before, nullptr);

  SfDb* db = SfDbCreate();
  // Cleared so that the checks below can tell that opening and filling an edit does not mark the
  // database, while the commit does.
  vSfDbSetChanged(db, 0);
  SfSideBoundaries* edit = pSfDbEditSideBoundaries(db);
  ASSERT_NE(edit, nullptr);
  vSfSideBoundariesCopy(edit, b.t);
  EXPECT_EQ(pSfDbCurrentSideBoundaries(db), edit);
  EXPECT_EQ(boSfDbIsChanged(db), 0);
  vSfDbCommitSideBoundaries(db);
  EXPECT_EQ(boSfDbIsChanged(db), 1);
  // The commit hands over the edit table itself and empties the edit slot, so edit stays usable as
  // the committed table.
  EXPECT_EQ(pSfDbGetSideBoundaries(db), edit);
  EXPECT_EQ(pSfDbGetSideBoundariesEdit(db), nullptr);

  // A new edit starts as a copy of the committed table; discarding it leaves the committed one.
  SfSideBoundaries* again = pSfDbEditSideBoundaries(db);
  EXPECT_TRUE(boSfSideBoundariesEqual(again, edit));
  vSfSideBoundariesClear(again);
  // The pointer again must not be used after this call.
  vSfDbDiscardSideBoundaries(db);
  EXPECT_EQ(pSfDbCurrentSideBoundaries(db), edit);

  SfDb* other = SfDbCreate();
  vSfDbCopy(other, db, 0);
  EXPECT_TRUE(boSfDbEqual(other, db, 0));
  vSfSideBoundariesSwapSides(pSfDbGetSideBoundaries(other));
  EXPECT_FALSE(boSfDbEqual(other, db, 0));
  vSfDbDelete(other);
  vSfDbDelete(db);
}

}  // namespace
