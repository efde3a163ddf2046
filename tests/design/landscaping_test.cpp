/*
 * Tests a table of landscaping entries kept in a left and a right list, where each entry has a
 * chainage, a few values and a list of rows. Neighbouring entries span an interval, rows of two
 * entries belong together by their position and not by their code, and an undefined chainage
 * separates runs. Edits made for a run start from any of its entries and reach the others up to
 * the next break. The fixtures own the table, and the entries and rows they hand out are borrowed.
 */
#include "design/landscaping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double U = kSfUndefinedD;

// Owns the table with both lists. The tests work mainly on the left one and use the right one to
// check that lists are kept apart.
struct Table {
  SfLandscapings* t = SfLandscapingsCreate();
  ~Table() { vSfLandscapingsDelete(&t); }
  DLinkList* Left() { return pSfLandscapingsGetLeft(t); }
  // An entry at x with the value and rows of the given codes (first value 50, second 1).
  SfLandscaping* Add(double x, double value = 0, std::initializer_list<double> codes = {}) {
    SfLandscaping* e = pSfLandscapingAppend(t, Left());
    vSfLandscapingSet(e, x, 1, 1, value);
    for (double code : codes) vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), code, 50, 1);
    return e;
  }
};

std::vector<double> Codes(const SfLandscaping* e) {
  std::vector<double> v;
  for (auto* r = pSfLandscapingFirstRow(e); r; r = pSfLandscapingRowNext(r)) v.push_back(r->code);
  return v;
}

// The value is asked of the entry that ends the interval: halfway from 1 to 3 it is 2. With no
// usable interval the answer is 0.0, while an undefined value at one end gives undefined, so the
// two situations can be told apart.
TEST(Landscaping, ValuesBetweenEntries) {
  Table t;
  SfLandscaping* e0 = t.Add(0, 1);
  SfLandscaping* e10 = t.Add(10, 3);
  EXPECT_DOUBLE_EQ(dSfLandscapingValueAt(e10, 5), 2);
  EXPECT_EQ(dSfLandscapingValueAt(e0, 5), 0.0);  // no predecessor
  vSfLandscapingSetValue(e0, U);
  EXPECT_EQ(dSfLandscapingValueAt(e10, 5), U);
  vSfLandscapingSetValue(e0, 1);
  // Moves the first entry to within 0.000001 of the second, which counts as the same chainage.
  vSfLandscapingSetChainage(e0, 10.000001);
  EXPECT_EQ(dSfLandscapingValueAt(e10, 5), 0.0);  // equal chainages
  // Across a break there is no interval.
  Table b;
  b.Add(0, 1);
  b.Add(U, 1);
  EXPECT_EQ(dSfLandscapingValueAt(b.Add(10, 3), 5), 0.0);
}

TEST(Landscaping, RowValuesBetweenEntries) {
  Table t;
  SfLandscaping* e0 = t.Add(0, 0, {1.01});
  SfLandscaping* e10 = t.Add(10, 0, {1.01});
  SfLandscapingRow* r0 = pSfLandscapingFirstRow(e0);
  SfLandscapingRow* r10 = pSfLandscapingFirstRow(e10);
  vSfLandscapingRowSet(r0, 1.01, 20, 2);
  vSfLandscapingRowSet(r10, 1.01, 40, 4);

  // The first value has a default: undefined is read as 100, so halfway between 100 and 40 it is
  // 70. The second value has none and stays undefined. Near the entry's own chainage, here within
  // 0.00005, the row's own values are returned without looking at the predecessor.
  struct Case {
    const char* what;
    double first0, first10, second0;
    double x;
    int found;
    double v1, v2;
  } cases[] = {
      {"interpolated", 20, 40, 2, 5, 1, 30, 3},
      {"own values at the chainage", 20, 40, 2, 10.00005, 1, 40, 4},
      {"undefined first value read as 100", U, 40, 2, 5, 1, 70, 3},
      {"undefined at the chainage read as 100", 20, U, 2, 10, 1, 100, 4},
      {"undefined second value", 20, 40, U, 5, 1, 30, U},
  };
  for (const Case& c : cases) {
    // Each case sets these three fields again, so no case depends on the one before. The second
    // value of the later row stays 4 throughout.
    r0->value1 = c.first0;
    r10->value1 = c.first10;
    r0->value2 = c.second0;
    double v1 = -7, v2 = -7;
    EXPECT_EQ(boSfLandscapingRowAt(e10, r10, c.x, &v1, &v2), c.found) << c.what;
    EXPECT_DOUBLE_EQ(v1, c.v1) << c.what;
    EXPECT_DOUBLE_EQ(v2, c.v2) << c.what;
  }
  // No predecessor, a predecessor without row k, or a row of another entry: nothing.
  EXPECT_EQ(boSfLandscapingRowAt(e0, r0, 5, nullptr, nullptr), 0);
  EXPECT_EQ(boSfLandscapingRowAt(e10, r0, 5, nullptr, nullptr), 0);
  // This is row 1 of its entry, and the predecessor has row 0 only, so there is no partner to
  // interpolate with.
  SfLandscapingRow* extra = pSfLandscapingNewRow(e10, nullptr);
  EXPECT_EQ(boSfLandscapingRowAt(e10, extra, 5, nullptr, nullptr), 0);
}

TEST(Landscaping, FindingEntries) {
  Table t;
  t.Add(U);
  t.Add(0);
  SfLandscaping* e10 = t.Add(10);
  struct Case {
    double x;
    SfLandscaping* exact;
    SfLandscaping* at;
  } cases[] = {
      {10.00005, e10, e10}, {9.99995, e10, e10}, {5, nullptr, e10}, {20, nullptr, nullptr}, {10.0002, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pSfLandscapingFindExact(t.Left(), c.x), c.exact) << c.x;
    EXPECT_EQ(pSfLandscapingFindAt(t.Left(), c.x), c.at) << c.x;
  }
  EXPECT_EQ(pSfLandscapingFindExact(t.Left(), U), nullptr);  // breaks are never found exactly
  EXPECT_EQ(pSfLandscapingFindAt(nullptr, 5), nullptr);
  // The break counts as a position too, which puts this entry at 2. An entry that is not in the
  // list, or a null list, gives -1.
  EXPECT_EQ(iSfLandscapingsIndexOf(t.Left(), e10), 2);
  EXPECT_EQ(iSfLandscapingsIndexOf(nullptr, e10), -1);
  EXPECT_EQ(iSfLandscapingsIndexOf(pSfLandscapingsGetRight(t.t), e10), -1);
}

// Two runs: 0, 10 | break | 20, 30, 40; every entry with rows 1, 2, 3.
struct TwoRuns : Table {
  std::vector<SfLandscaping*> e;
  // The base class has created the table before this runs. The entries land in e in list order: 0
  // and 1 form the first run, 2 is the break, 3 to 5 form the second run.
  TwoRuns() {
    for (double x : {0.0, 10.0, U, 20.0, 30.0, 40.0}) e.push_back(Add(x, 0, {1, 2, 3}));
  }
};

TEST(Landscaping, RunWideSettersStayInTheirRun) {
  TwoRuns r;
  // The three setters start from the middle, the first and the last entry of the second run, so
  // the walk has to go in both directions.
  vSfLandscapingSetRunType(r.e[4], 7);
  vSfLandscapingSetRunMethod(r.e[3], 3);
  vSfLandscapingSetRunValue(r.e[5], 0.5);
  vSfLandscapingSetRunType(r.e[2], 9);  // a break: itself only
  std::vector<int> types, methods;
  std::vector<double> values;
  for (SfLandscaping* e : r.e) {
    types.push_back(iSfLandscapingGetType(e));
    methods.push_back(iSfLandscapingGetMethod(e));
    values.push_back(dSfLandscapingGetValue(e));
  }
  EXPECT_EQ(types, (std::vector<int>{1, 1, 9, 7, 7, 7}));
  EXPECT_EQ(methods, (std::vector<int>{1, 1, 1, 3, 3, 3}));
  EXPECT_EQ(values, (std::vector<double>{0, 0, 0, 0.5, 0.5, 0.5}));
}

TEST(Landscaping, RunWideRowEditsStayInTheirRun) {
  TwoRuns r;
  // A row inserted in front of row 1 of the middle entry of the second run.
  SfLandscapingRow* row = pSfLandscapingInsertRowInRun(r.e[4], pSfLandscapingNthRow(r.e[4], 1));
  EXPECT_EQ(iSfLandscapingRowIndex(r.e[4], row), 1);
  vSfLandscapingSetRunRowCode(r.e[4], row, 1.5);
  for (int i : {3, 4, 5}) EXPECT_EQ(Codes(r.e[i]), (std::vector<double>{1, 1.5, 2, 3})) << i;
  for (int i : {0, 1, 2}) EXPECT_EQ(Codes(r.e[i]), (std::vector<double>{1, 2, 3})) << i;
  EXPECT_EQ(boSfLandscapingSameRows(r.e[3], r.e[5]), 1);
  EXPECT_EQ(boSfLandscapingSameRows(r.e[0], r.e[3]), 0);
  EXPECT_EQ(dSfLandscapingRowGetValue1(pSfLandscapingNthRow(r.e[5], 1)), 0.0);  // new rows are zeroed

  // Appended when before is null; entries lacking row k get theirs at the end.
  vSfLandscapingRemoveRow(r.e[0], pSfLandscapingFirstRow(r.e[0]));
  vSfLandscapingRemoveRow(r.e[0], pSfLandscapingFirstRow(r.e[0]));
  pSfLandscapingInsertRowInRun(r.e[1], pSfLandscapingNthRow(r.e[1], 2));
  EXPECT_EQ(Codes(r.e[0]), (std::vector<double>{3, 0}));
  EXPECT_EQ(Codes(r.e[1]), (std::vector<double>{1, 2, 0, 3}));
  pSfLandscapingInsertRowInRun(r.e[1], nullptr);
  EXPECT_EQ(iSfLandscapingRowCount(r.e[1]), 5);
  EXPECT_EQ(iSfLandscapingRowCount(r.e[0]), 3);

  // Removing row k from the run of an entry; the other run keeps its rows.
  vSfLandscapingRemoveRunRow(r.Left(), r.e[5], 0);
  for (int i : {3, 4, 5}) EXPECT_EQ(Codes(r.e[i]), (std::vector<double>{1.5, 2, 3})) << i;
  EXPECT_EQ(iSfLandscapingRowCount(r.e[1]), 5);
  vSfLandscapingRemoveRunRow(pSfLandscapingsGetRight(r.t), r.e[5], 0);  // not in that list
  EXPECT_EQ(iSfLandscapingRowCount(r.e[5]), 3);

  // Row lookups.
  EXPECT_EQ(pSfLandscapingFindRowFrom(r.e[3], 1.6), pSfLandscapingNthRow(r.e[3], 1));
  EXPECT_EQ(pSfLandscapingFindRowFrom(r.e[3], 4), nullptr);
  EXPECT_EQ(iSfLandscapingRowIndex(nullptr, row), -1);
  EXPECT_EQ(pSfLandscapingLastRow(r.e[3]), pSfLandscapingNthRow(r.e[3], 2));
}

TEST(Landscaping, SortCopyAndRemove) {
  Table t;
  // Value and row code equal the chainage, so it shows later whether they moved along with their
  // entry.
  for (double x : {30.0, 10.0, U, 50.0, 40.0}) t.Add(x, x, {x});
  vSfLandscapingsSort(t.t);
  std::vector<double> xs;
  for (auto* e = pSfLandscapingFirst(t.Left()); e; e = pSfLandscapingNext(e)) xs.push_back(e->chainage);
  EXPECT_EQ(xs, (std::vector<double>{10, 30, U, 40, 50}));
  pSfLandscapingAppend(t.t, pSfLandscapingsGetRight(t.t))->chainage = 5;

  Table c;
  // An entry that the copy must replace; otherwise the count would be 6 and not 5.
  c.Add(1);
  vSfLandscapingsCopy(nullptr, c.t, t.t);
  EXPECT_EQ(iSfLandscapingsCount(c.Left()), 5);
  EXPECT_EQ(iSfLandscapingsCount(pSfLandscapingsGetRight(c.t)), 1);
  SfLandscaping* first = pSfLandscapingFirst(c.Left());
  EXPECT_EQ(Codes(first), (std::vector<double>{10}));
  // Changes a row of the copy to prove that rows are duplicated and not shared with the source.
  vSfLandscapingRowSetCode(pSfLandscapingFirstRow(first), 99);
  EXPECT_EQ(Codes(pSfLandscapingFirst(t.Left())), (std::vector<double>{10}));

  // Copies onto themselves keep the target.
  vSfLandscapingsCopy(nullptr, t.t, t.t);
  vSfLandscapingCopy(first, first);
  EXPECT_EQ(iSfLandscapingsCount(t.Left()), 5);
  EXPECT_EQ(Codes(first), (std::vector<double>{99}));

  double x = 0, value = 0;
  int type = 0, method = 0;
  vSfLandscapingGet(pSfLandscapingLast(c.Left()), &x, &type, &method, &value);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(value, 50);
  // Two steps back from 50 pass 40 and reach the break, which checks the backward links of a
  // copied list.
  EXPECT_EQ(boSfLandscapingIsBreak(pSfLandscapingPrev(pSfLandscapingPrev(pSfLandscapingLast(c.Left())))), 1);

  vSfLandscapingsRemove(c.Left(), first);
  vSfLandscapingsRemove(c.Left(), pSfLandscapingFirst(t.Left()));  // not in that list
  EXPECT_EQ(iSfLandscapingsCount(c.Left()), 4);
  EXPECT_EQ(iSfLandscapingsCount(t.Left()), 5);
  vSfLandscapingsClear(c.t);
  EXPECT_EQ(pSfLandscapingFirst(c.Left()), nullptr);
}

}  // namespace
