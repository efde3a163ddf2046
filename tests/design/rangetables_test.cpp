/*
 * Exercises the range tables: linked lists of records that each cover a stretch from one position
 * to another and carry design values for it. Records are added in position order by the insert
 * calls or appended unsorted and then sorted, and are afterwards found by position, read per side,
 * copied and removed. Some tables hold one list, others a left and a right list that are filled
 * and searched separately. The skew angle is set without naming a table, so it is state shared by
 * later reads and has to be cleared after use. Null tables and records must give undefined values
 * or do nothing.
 */
#include "design/rangetables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The undefined marker that getters return when there is no value. Integer fields use the same
// number, -99999.
constexpr double kU = -99999.0;

// One-list fixture: records made by insert with (from, to) and a left value as a tag.
struct Plasters {
  SfSoilCutPlasters* t = SfSoilCutPlastersCreate();
  ~Plasters() { vSfSoilCutPlastersDelete(&t); }
  SfSoilCutPlaster* Add(double from, double to, double tag) {
    // The insert places the record by its from alone. Setting the range afterwards writes the same
    // from again, so the list stays in order.
    SfSoilCutPlaster* e = pSfSoilCutPlasterInsert(t, from);
    const double r[2] = {from, to};
    vSfSoilCutPlasterSetRange(e, r);
    vSfSoilCutPlasterSetLeft(e, tag);
    return e;
  }
  // Follows the links from the first record, so the result shows list order and not the order of
  // the Add calls.
  std::vector<double> Tags() const {
    std::vector<double> v;
    for (auto* e = pSfSoilCutPlasterFirst(t); e; e = pSfSoilCutPlasterNext(e)) v.push_back(e->left);
    return v;
  }
};

TEST(RangeTables, InsertGoesBehindEqualFroms) {
  Plasters p;
  p.Add(50, 60, 1);
  p.Add(100, 110, 2);
  p.Add(150, 160, 3);
  p.Add(100, 120, 4);
  // The list is 1, 2, 4, 3 by tag here. The new 100 passes both records that already start at 100
  // and stops before 150, which gives index 3.
  SfSoilCutPlaster* e = pSfSoilCutPlasterInsert(p.t, 100.0);
  ASSERT_NE(e, nullptr);
  e->left = 5;
  EXPECT_EQ(p.Tags(), (std::vector<double>{1, 2, 4, 5, 3}));
  double r[2];
  EXPECT_EQ(pSfSoilCutPlasterGetRange(r, e), r);
  EXPECT_EQ(r[0], 100.0);
  EXPECT_EQ(r[1], 0.0);  // to stays 0 until set
  EXPECT_EQ(iSfSoilCutPlastersIndexOf(p.t, e), 3);
  EXPECT_EQ(pSfSoilCutPlasterInsert(p.t, 10)->left, 0.0);  // front
  EXPECT_EQ(pSfSoilCutPlasterFirst(p.t)->from, 10.0);

  // Two-sided tables insert per side.
  SfRockBenches* rb = SfRockBenchesCreate();
  // Only the right list is filled. The later insert at 100 must land behind both equal records, at
  // index 3, while the left list stays empty.
  for (double from : {50.0, 100.0, 100.0, 150.0}) pSfRockBenchInsert(pSfRockBenchesGetRight(rb), from)->slope = from;
  SfRockBench* nb = pSfRockBenchInsert(pSfRockBenchesGetRight(rb), 100.0);
  EXPECT_EQ(iSfRockBenchesIndexOf(pSfRockBenchesGetRight(rb), nb), 3);
  EXPECT_EQ(pSfRockBenchNext(nb)->from, 150.0);
  EXPECT_EQ(pSfRockBenchFirst(pSfRockBenchesGetLeft(rb)), nullptr);
  vSfRockBenchesDelete(&rb);
  EXPECT_EQ(rb, nullptr);
}

TEST(RangeTables, FindAtClosedRangesFirstOrLastWins) {
  Plasters p;
  p.Add(0, 100, 1);
  p.Add(50, 150, 2);
  p.Add(200, 300, 3);
  p.Add(400, 0, 4);  // to never set: never found
  struct Case {
    double x, first;  // tag of the first match, 0: none
  };
  // Both ends belong to a range: 100 lies in records 1 and 2 and the first one wins. The upper end
  // has no tolerance, so 150.000001 finds nothing. Record 4 runs from 400 to 0, which no position
  // can satisfy, and NAN matches nothing either.
  const Case cases[] = {{0, 1}, {100, 1}, {120, 2}, {150, 2}, {150.000001, 0}, {200, 3},
                        {300, 3}, {400, 0}, {-1, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    SfSoilCutPlaster* e = pSfSoilCutPlasterFindAt(p.t, c.x);
    EXPECT_EQ(e ? e->left : 0, c.first) << c.x;
  }

  // Width rules: the last record holding x, scanning until a record starts beyond x.
  SfSurfWidthRule* w = SfSurfWidthRuleCreate();
  SLinkList* left = pSfSurfWidthRuleGetLeft(w);
  // Each row is from, to and a tag. The ranges overlap on purpose: 70 lies in the first three, so
  // the last match is 3 where a first-match search would give 1.
  const double ranges[][3] = {{0, 100, 1}, {50, 150, 2}, {60, 80, 3}, {200, 300, 4}};
  for (const auto& r : ranges) {
    SfSurfWidthRuleEntry* e = pSfSurfWidthRuleInsert(left, r[0]);
    vSfSurfWidthRuleSetRange(e, r);
    vSfSurfWidthRuleSetFourth(e, r[2]);
  }
  const Case lastCases[] = {{55, 2}, {70, 3}, {100, 2}, {10, 1}, {250, 4}, {175, 0}};
  for (const Case& c : lastCases) {
    SfSurfWidthRuleEntry* e = pSfSurfWidthRuleFindAt(left, c.x);
    EXPECT_EQ(e ? dSfSurfWidthRuleGetFourth(e) : 0, c.first) << c.x;
  }
  EXPECT_EQ(pSfSurfWidthRuleFindAt(pSfSurfWidthRuleGetRight(w), 70), nullptr);
  vSfSurfWidthRuleDelete(&w);
}

// The comparator is not symmetric. A larger first value gives 1 however small the difference, but
// a smaller one gives -1 only beyond the tolerance. So 1.000001 against 1 is 1, while the swapped
// pair is 0 instead of -1.
TEST(RangeTables, CompareAnswersOnlyGreaterExactly) {
  struct Case {
    double a, b;
    int want;
  };
  const Case cases[] = {{2, 1, 1}, {1, 2, -1}, {1, 1, 0}, {1.000001, 1, 1}, {1, 1.000001, 0}, {1, 1.00002, -1}};
  for (const Case& c : cases) {
    SfFillDitch a{}, b{};
    a.from = c.a;
    b.from = c.b;
    // The comparator takes pointers to record pointers, the form needed to sort an array of record
    // pointers.
    const SfFillDitch *pa = &a, *pb = &b;
    EXPECT_EQ(iSfFillDitchCompare(&pa, &pb), c.want) << c.a << " " << c.b;
  }
}

TEST(RangeTables, SortIsStableAndAscendingDespiteTheTolerance) {
  // Froms a few millionths apart chain through the tolerance (each equal to its neighbour, the ends
  // not), which an ordinary sort with the tolerance comparator may scramble.
  Plasters p;
  const double froms[] = {3e-5, 0.0, 1.5e-5, 2.2e-5, 0.7e-5, 1.5e-5, -4, 100, 0.0};
  double tag = 1;
  for (double from : froms) {
    // A null anchor appends at the end and leaves from at 0, which is how the list gets out of
    // order; the insert call would have sorted it.
    SfSoilCutPlaster* e = pSfSoilCutPlasterNewBefore(p.t, nullptr);  // appended, out of order
    e->from = from;
    e->left = tag++;
  }
  SfSoilCutPlasterList::Sort(p.t);
  // Exact order is expected even within the tolerance: 0.7e-5 (tag 5) comes before 1.5e-5. Equal
  // froms keep their order of entry, so 2 precedes 9 and 3 precedes 6.
  EXPECT_EQ(p.Tags(), (std::vector<double>{7, 2, 9, 5, 3, 6, 4, 1, 8}));
  // Sorting must also update the list's tail pointer, because appending and backward access start
  // from it.
  EXPECT_EQ(static_cast<SfSoilCutPlaster*>(p.t->list.last)->left, 8);

  SfFillDitches* fd = SfFillDitchesCreate();
  for (double from : {5.0, 1.0, 3.0}) {
    pSfFillDitchNewBefore(pSfFillDitchesGetLeft(fd), nullptr)->from = from;
    // The right side gets the negated values, so the two lists need different orders and a mix-up
    // of sides would show.
    pSfFillDitchNewBefore(pSfFillDitchesGetRight(fd), nullptr)->from = -from;
  }
  vSfFillDitchesSort(fd);
  std::vector<double> left, right;
  for (auto* e = pSfFillDitchFirst(pSfFillDitchesGetLeft(fd)); e; e = pSfFillDitchNext(e)) left.push_back(e->from);
  for (auto* e = pSfFillDitchFirst(pSfFillDitchesGetRight(fd)); e; e = pSfFillDitchNext(e)) right.push_back(e->from);
  EXPECT_EQ(left, (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(right, (std::vector<double>{-5, -3, -1}));
  vSfFillDitchesSortList(nullptr);
  vSfFillDitchesDelete(&fd);
}

TEST(RangeTables, NewRecordDefaultsAndTableCopy) {
  SfExcavSlopes* xs = SfExcavSlopesCreate();
  SfExcavSlope* x = pSfExcavSlopeNewBefore(xs, nullptr);
  const double slopes[] = {dSfExcavSlopeGetStoneSideLeft(x),     dSfExcavSlopeGetStoneSideRight(x),
                           dSfExcavSlopeGetStoneIntermedLeft(x), dSfExcavSlopeGetStoneIntermedRight(x),
                           dSfExcavSlopeGetExcavLeft(x),         dSfExcavSlopeGetExcavRight(x)};
  for (double s : slopes) EXPECT_EQ(s, kU);
  for (int side : {1, 2})
    for (auto get : {dSfExcavSlopeGetStoneSide, dSfExcavSlopeGetStoneIntermed, dSfExcavSlopeGetExcav})
      EXPECT_EQ(get(x, side), kU) << side;
  EXPECT_EQ(x->from, 0.0);
  EXPECT_EQ(pSfExcavSlopeLast(xs), x);
  vSfExcavSlopesDelete(&xs);

  SfDeepRockBlasts* db = SfDeepRockBlastsCreate();
  SfDeepRockBlast* b = pSfDeepRockBlastNewBefore(db, nullptr);
  EXPECT_EQ(iSfDeepRockBlastGetType(b), 1);
  EXPECT_EQ(iSfDeepRockBlastGetSurface(b), 0);
  // The defaults differ by side: a new record has an undefined right slope but a left slope of 0.
  EXPECT_EQ(dSfDeepRockBlastGetSlopeRight(b), kU);
  EXPECT_EQ(dSfDeepRockBlastGetSlopeLeft(b), 0.0);
  EXPECT_EQ(iSfDeepRockBlastGetCode1(b) + iSfDeepRockBlastGetCode2(b) + iSfDeepRockBlastGetCode3(b), 3 * -99999);
  vSfDeepRockBlastsDelete(&db);

  SfSoilCutPlasters* sp = SfSoilCutPlastersCreate();
  EXPECT_EQ(dSfSoilCutPlasterGetRight(pSfSoilCutPlasterNewBefore(sp, nullptr)), kU);
  vSfSoilCutPlastersDelete(&sp);

  SfRockBenches* rb = SfRockBenchesCreate();
  EXPECT_EQ(dSfRockBenchesGetMinSlopeBuild(rb), kU);
  vSfRockBenchesSetMinSlopeBuild(rb, 1.5);
  pSfRockBenchInsert(pSfRockBenchesGetLeft(rb), 10)->minWidth = 2;
  pSfRockBenchInsert(pSfRockBenchesGetRight(rb), 20)->minWidth = 3;
  SfRockBenches* copy = SfRockBenchesCreate();
  pSfRockBenchInsert(pSfRockBenchesGetLeft(copy), 99);  // replaced by the copy
  vSfRockBenchesCopy(copy, rb);
  // Copying a table onto itself must keep its records; clearing the target first would destroy the
  // source.
  vSfRockBenchesCopy(copy, copy);
  vSfRockBenchesDelete(&rb);  // the copy owns its own records
  EXPECT_EQ(dSfRockBenchesGetMinSlopeBuild(copy), 1.5);
  SfRockBench* l = pSfRockBenchFirst(pSfRockBenchesGetLeft(copy));
  ASSERT_NE(l, nullptr);
  // The record at 99 is gone: the copy replaces the old list instead of adding to it, so 10 is the
  // first and only left record.
  EXPECT_EQ(l->from, 10.0);
  EXPECT_EQ(dSfRockBenchGetMinWidth(l), 2.0);
  EXPECT_EQ(pSfRockBenchNext(l), nullptr);
  EXPECT_EQ(dSfRockBenchGetMinWidth(pSfRockBenchFirst(pSfRockBenchesGetRight(copy))), 3.0);
  vSfRockBenchesDelete(&copy);
}

TEST(RangeTables, SideValuesWithFallback) {
  struct Case {
    double left, right;
    int side;
    double want;
  };
  // Only an undefined right value falls back to the left. Zero counts as no value on either side,
  // and an undefined left never borrows from the right. Sides other than 1 and 2 give undefined.
  const Case cases[] = {
      {0.5, kU, 2, 0.5},       // right undefined: falls back to the left
      {0.5, 0.0, 2, kU},       // right zero: no value, no fallback
      {0.5, 0.000001, 2, kU},  // zero within the tolerance
      {0.5, 0.7, 2, 0.7},
      {0.5, 0.7, 1, 0.5},
      {0.0, 0.7, 1, kU},
      {kU, 0.7, 1, kU},
      {kU, kU, 2, kU},
      {0.5, 0.7, 0, kU},
      {0.5, 0.7, 3, kU},
      {-0.5, kU, 2, -0.5},
  };
  for (const Case& c : cases) {
    SfSoilCutPlaster e{};
    e.left = c.left;
    e.right = c.right;
    EXPECT_EQ(dSfSoilCutPlasterGetSide(&e, c.side), c.want) << c.left << " " << c.right << " side " << c.side;
    SfExcavSlope x{};
    x.excavLeft = x.stoneSideLeft = c.left;
    x.excavRight = x.stoneSideRight = c.right;
    EXPECT_EQ(dSfExcavSlopeGetExcav(&x, c.side), c.want);
    EXPECT_EQ(dSfExcavSlopeGetStoneSide(&x, c.side), c.want);
  }

  SfMinDitchDepth m{};
  m.left = 1;
  m.right = 2;
  EXPECT_EQ(dSfMinDitchDepthGetSide(&m, 1), 1.0);
  EXPECT_EQ(dSfMinDitchDepthGetSide(&m, 2), 2.0);
  // This getter has no fallback or side check: 1 reads the left and 0 reads the right, just as 2
  // does.
  EXPECT_EQ(dSfMinDitchDepthGetSide(&m, 0), 2.0);
}

TEST(RangeTables, SkewCorrection) {
  struct Case {
    double angle;
    double factor;
  };
  // Angles are in radians. The sign does not matter, and the correction starts somewhere between
  // 0.005 and 0.01; below that the factor is exactly 1.
  const Case cases[] = {{0.5, std::cos(0.5)}, {-0.5, std::cos(0.5)}, {0.01, std::cos(0.01)},
                        {0.005, 1.0},         {-0.005, 1.0},         {0.0, 1.0}};
  for (const Case& c : cases) {
    vSfDesignSetSkewAngle(c.angle);
    EXPECT_DOUBLE_EQ(dSfDesignSkewFactor(), c.factor) << c.angle;
    // Slopes are multiplied and widths divided by the factor. At 0.5 the factor is about 0.878, so
    // 2.0 becomes about 1.755 as a slope and 2.279 as a width.
    EXPECT_DOUBLE_EQ(dSfDesignSkewSlope(2.0), 2.0 * c.factor) << c.angle;
    EXPECT_DOUBLE_EQ(dSfDesignSkewWidth(2.0), 2.0 / c.factor) << c.angle;
    EXPECT_EQ(dSfDesignSkewSlope(kU), kU);
    // Values close to the undefined marker also pass through unscaled, so a marker need not match
    // exactly.
    EXPECT_EQ(dSfDesignSkewWidth(-99998.5), -99998.5);
  }

  vSfDesignSetSkewAngle(0.5);
  SfExcavSlope x{};
  x.stoneIntermedLeft = 2.0;
  x.stoneIntermedRight = kU;
  // The fallback comes first and the correction second: the undefined right side takes 2.0 from
  // the left, which is then scaled.
  EXPECT_DOUBLE_EQ(dSfExcavSlopeGetStoneIntermed(&x, 2), 2.0 * std::cos(0.5));

  SfDeepRockBlast b{};
  const double r[2] = {10, 20};
  vSfDeepRockBlastSet(&b, r, 1.5, 4.0, 2.0, kU, 2, 101, 102, 103, 7);
  double range[2], depth, width, sl, sr;
  int type, c1, c2, c3, surf;
  vSfDeepRockBlastGetSkewed(&b, range, &depth, &width, &sl, &sr, &type, &c1, &c2, &c3, &surf);
  EXPECT_DOUBLE_EQ(width, 4.0 / std::cos(0.5));
  EXPECT_DOUBLE_EQ(sl, 2.0 * std::cos(0.5));
  // The undefined right slope is neither scaled nor replaced by the left one here, unlike in the
  // per-side getters.
  EXPECT_EQ(sr, kU);
  EXPECT_EQ(depth, 1.5);  // a level value, not corrected
  EXPECT_EQ(range[0] + range[1], 30.0);
  EXPECT_EQ(type * 1000 + surf, 2007);
  EXPECT_EQ(c1 + c2 + c3, 306);
  // Puts the shared angle back to no skew; otherwise later reads in the same process would still
  // be scaled.
  vSfDesignClearSectionSkew();
  EXPECT_EQ(dSfDesignSkewFactor(), 1.0);
  // Each output pointer may be null, so a caller can ask for the width alone.
  vSfDeepRockBlastGetSkewed(&b, nullptr, nullptr, &width, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
  EXPECT_EQ(width, 4.0);
}

TEST(RangeTables, WholeRecordAccessAndRemoval) {
  SfDeepRockBlasts* db = SfDeepRockBlastsCreate();
  SfDeepRockBlast* a = pSfDeepRockBlastInsert(db, 10);
  SfDeepRockBlast* b = pSfDeepRockBlastInsert(db, 20);
  const double r[2] = {30, 40};
  vSfDeepRockBlastSet(a, r, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  // Copies the values but not the links. Taking over a's link as well would make b point to
  // itself.
  vSfDeepRockBlastCopy(b, a);
  EXPECT_EQ(pSfDeepRockBlastNext(a), b);  // links stay
  EXPECT_EQ(pSfDeepRockBlastNext(b), nullptr);
  EXPECT_EQ(b->from, 30.0);
  EXPECT_EQ(iSfDeepRockBlastGetSurface(b), 9);
  vSfDeepRockBlastsRemove(db, a);
  EXPECT_EQ(pSfDeepRockBlastFirst(db), b);
  SfDeepRockBlast stray{};
  EXPECT_EQ(iSfDeepRockBlastsIndexOf(db, &stray), -1);
  EXPECT_EQ(iSfDeepRockBlastsIndexOf(db, b), 0);
  vSfDeepRockBlastsDelete(&db);

  SfTopsoilRemoval t{};
  const double tr[2] = {1, 2};
  vSfTopsoilRemovalSet(&t, tr, 0, 0, 1.5, 2.5, 0, 0.3, 0.4);
  // The two calls raise only their own flags, so cut and criteria read back as 1 while fill stays
  // 0.
  vSfTopsoilRemovalSetCutOn(&t);
  vSfTopsoilRemovalSetCriteriaOn(&t);
  double range[2], cs, fs, mfh, mts;
  int cut, fill, crit;
  vSfTopsoilRemovalGet(&t, range, &cut, &fill, &cs, &fs, &crit, &mfh, &mts);
  // Multiplying by 1.0 turns the int flags into doubles, since a braced list does not allow the
  // narrowing conversion from an int variable.
  EXPECT_EQ(std::vector<double>({range[0], range[1], 1.0 * cut, 1.0 * fill, cs, fs, 1.0 * crit, mfh, mts}),
            std::vector<double>({1, 2, 1, 0, 1.5, 2.5, 1, 0.3, 0.4}));

  SfUnsuitableSoil u{};
  vSfUnsuitableSoilSetModeOne(&u);
  int mode = 0;
  vSfUnsuitableSoilGet(&u, nullptr, &mode);
  EXPECT_EQ(mode, 1);
  for (int m : {0, 1, 2, 3, 4, -1}) EXPECT_EQ(boSfUnsuitableSoilModeIsValid(m), m >= 1 && m <= 3) << m;
}

TEST(RangeTables, NullInputs) {
  // Starts at 1 so that the undefined values written for a null record are visible.
  double range[2] = {1, 1};
  EXPECT_EQ(pSfSoilCutPlasterGetRange(range, nullptr), range);
  EXPECT_EQ(range[0], kU);
  EXPECT_EQ(range[1], kU);
  EXPECT_EQ(pSfSoilCutPlasterGetRange(nullptr, nullptr), nullptr);
  EXPECT_EQ(pSfRockBenchesGetLeft(nullptr), nullptr);
  EXPECT_EQ(pSfRockBenchFirst(pSfRockBenchesGetRight(nullptr)), nullptr);
  EXPECT_EQ(pSfRockBenchFindAt(nullptr, 1), nullptr);
  EXPECT_EQ(pSfRockBenchInsert(nullptr, 1), nullptr);
  EXPECT_EQ(pSfSurfWidthRuleFindAt(nullptr, 1), nullptr);
  EXPECT_EQ(pSfMinDitchDepthFirst(nullptr), nullptr);
  EXPECT_EQ(pSfMinDitchDepthNext(nullptr), nullptr);
  EXPECT_EQ(pSfExcavSlopeLast(nullptr), nullptr);
  EXPECT_EQ(pSfTopsoilRemovalNewBefore(nullptr, nullptr), nullptr);
  EXPECT_EQ(iSfUnsuitableSoilsIndexOf(nullptr, nullptr), -1);
  EXPECT_EQ(dSfRockBenchGetSlope(nullptr), kU);
  EXPECT_EQ(dSfRockBenchesGetMinSlopeBuild(nullptr), kU);
  EXPECT_EQ(iSfDeepRockBlastGetType(nullptr), -99999);
  EXPECT_EQ(dSfSoilCutPlasterGetSide(nullptr, 1), kU);
  EXPECT_EQ(dSfExcavSlopeGetExcav(nullptr, 2), kU);
  EXPECT_EQ(dSfMinDitchDepthGetSide(nullptr, 1), kU);
  int mode = 5;
  double left = 0;
  vSfUnsuitableSoilGet(nullptr, range, &mode);
  vSfSoilCutPlasterGet(nullptr, nullptr, &left, nullptr);
  EXPECT_EQ(mode, -99999);
  EXPECT_EQ(left, kU);

  // Mutators ignore null tables and records.
  vSfRockBenchSetSlope(nullptr, 1);
  vSfRockBenchesSetMinSlopeBuild(nullptr, 1);
  vSfTopsoilRemovalSetFillOn(nullptr);
  vSfSoilCutPlasterSetRange(nullptr, range);
  vSfSoilCutPlasterSet(nullptr, range, 1, 2);
  vSfDeepRockBlastCopy(nullptr, nullptr);
  vSfRockBenchesSort(nullptr);
  vSfRockBenchesSortList(nullptr);
  vSfMinDitchDepthsRemove(nullptr, nullptr);
  vSfMinDitchDepthsCopy(nullptr, nullptr);
  SfMinDitchDepths* none = nullptr;
  // Deleting accepts both a pointer to a null table and a null pointer itself.
  vSfMinDitchDepthsDelete(&none);
  vSfMinDitchDepthsDelete(nullptr);
  SfMinDitchDepths* t = SfMinDitchDepthsCreate();
  vSfMinDitchDepthsRemove(t, nullptr);
  vSfMinDitchDepthsCopy(t, nullptr);
  EXPECT_EQ(pSfMinDitchDepthFirst(t), nullptr);
  vSfMinDitchDepthsDelete(&t);
}

}  // namespace
