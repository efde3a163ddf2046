/*
 * Tests two kinds of gradings kept along a road, first chainage records holding coded points, then
 * layers holding surfaces and sections per side, and finally the conversion of deep rock blasts
 * into the second kind. In both kinds neighbouring records span an interval, and a record with an
 * undefined chainage is a break that ends a run, so values are interpolated inside a run and not
 * across the gap. Small fixtures own the root object, while the records taken from it are borrowed
 * pointers that must not be used after a remove or clear. Expected numbers are worked out by hand.
 */
#include "design/gradings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "design/sectionskew.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

// The undefined value is an ordinary number below the chainages used here, not a NaN. That is why
// EXPECT_EQ can compare it directly and why it sorts to the front when it is inserted by chainage.
constexpr double U = kSfUndefinedD;
const int kCode = iSfCodeFromDouble(3.01);

// Owns one list for the length of a test. The delete call takes the address of the pointer, and
// records obtained from the list end with it, so they must not outlive the fixture.
struct Gradings {
  SfSpecialGradings* l = SfSpecialGradingsCreate();
  ~Gradings() { vSfSpecialGradingsDelete(&l); }
  // The list places the record by its chainage, behind records that have the same one, so a test
  // with a single run may add its records in any order.
  SfSpecialGradingChain* At(double x) { return pSfSpecialGradingInsert(nullptr, l, x); }
  // Breaks are appended: inserting by chainage would put an undefined one in front of everything.
  void Break() { pSfSpecialGradingNewBefore(nullptr, l, nullptr)->chainage = U; }
  // Adds a record with a single point. The code is needed twice: it places the point within the
  // record, and it is written again together with the other values. In a list of several runs,
  // finish one run, call Break(), then add the next, because Break() appends at the current end.
  SfSpecialGradingChain* AtWith(double x, double depth, int type, double slope, int code = kCode) {
    SfSpecialGradingChain* r = At(x);
    vSfSpecialGradingPtSet(pSfSpecialGradingChainAddPt(r, code), code, depth, type, slope);
    return r;
  }
};

// Flattens the list into its stored order, breaks included, so one comparison checks both the
// sorting and the position of each break.
std::vector<double> Chainages(const SfSpecialGradings* l) {
  std::vector<double> v;
  for (auto* r = pSfSpecialGradingFirst(l); r; r = pSfSpecialGradingChainNext(r)) v.push_back(r->chainage);
  return v;
}

TEST(SpecialGrading, ValueAtInterpolatesWithinRuns) {
  Gradings g;
  g.AtWith(0, 0.5, 1, 0.2);
  g.AtWith(100, 1.5, 1, 0.4);
  g.Break();
  g.AtWith(200, 1.0, 1, 0.1);
  g.AtWith(300, 2.0, 1, 0.3);

  struct Case {
    double x;
    int found;
    double depth, slope;
  } cases[] = {
      {25, 1, 0.75, 0.25}, {0, 1, 0.5, 0.2}, {100, 1, 1.5, 0.4}, {-1, 0, 0, 0},
      {150, 0, 0, 0},  // between the runs
      {250, 1, 1.5, 0.2}, {300.1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double depth = -7, slope = -7;
    int type = -7;
    // The two null arguments are the section line and the point on it. They matter for type 2
    // only, so the side passed last has no effect on these type 1 records.
    EXPECT_EQ(boSfSpecialGradingValueAt(g.l, c.x, kCode, &depth, &type, &slope, nullptr, nullptr, 1), c.found)
        << c.x;
    // The zeros in the rows that expect nothing are fillers and are not compared.
    if (!c.found) continue;
    EXPECT_NEAR(depth, c.depth, 1e-9) << c.x;
    EXPECT_NEAR(slope, c.slope, 1e-9) << c.x;
    EXPECT_EQ(type, 1);
  }
}

// Each row spoils exactly one condition for pairing two records: same code, same type, depths both
// defined or both undefined, and distinct chainages. The query is made at the second record's own
// chainage, so even a hit on a record gives nothing if its interval is unusable.
TEST(SpecialGrading, MismatchedRecordsGiveNothing) {
  struct Case {
    const char* what;
    int code2;       // code of the second record's entry
    int type2;       // its type
    double depth1;   // the first record's depth
    double x2;       // the second record's chainage
  } cases[] = {
      {"code missing in one record", kCode + 1, 1, 0.5, 100},
      {"different types", kCode, 2, 0.5, 100},
      {"one depth undefined", kCode, 1, U, 100},
      {"equal chainages", kCode, 1, 0.5, 0.000001},
  };
  for (const Case& c : cases) {
    Gradings g;
    g.AtWith(0, c.depth1, 1, 0.2);
    // In the last row this chainage differs from 0 by 0.000001, which counts as equal, so there is
    // no interval to interpolate over.
    g.AtWith(c.x2, 1.5, c.type2, 0.4, c.code2);
    double depth = -7;
    EXPECT_EQ(boSfSpecialGradingValueAt(g.l, c.x2, kCode, &depth, nullptr, nullptr, nullptr, nullptr, 1), 0)
        << c.what;
    // A failed lookup leaves the output as the caller set it, so callers have to check the result
    // before they use the value.
    EXPECT_EQ(depth, -7) << c.what;
  }
  // Both depths undefined is a match: the depth stays undefined.
  Gradings g;
  g.AtWith(0, U, 1, 0.2);
  g.AtWith(100, U, 1, 0.4);
  // Starts at 0, unlike the expected U, to prove that the undefined depth is really written and
  // not just left over.
  double depth = 0;
  EXPECT_EQ(boSfSpecialGradingValueAt(g.l, 50, kCode, &depth, nullptr, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(depth, U);
}

TEST(SpecialGrading, SlopesUndefinedSkewedAndWithCrossfall) {
  // An undefined slope at either end gives an undefined slope, not a blend with -99999.
  {
    Gradings g;
    g.AtWith(0, 0.5, 1, U);
    g.AtWith(100, 1.5, 1, 0.4);
    double slope = 0;
    // Outputs that are not wanted may be null; here just the slope is asked for. The lookup still
    // succeeds, because undefined slopes do not prevent a match as a single undefined depth does.
    EXPECT_EQ(boSfSpecialGradingValueAt(g.l, 50, kCode, nullptr, nullptr, &slope, nullptr, nullptr, 1), 1);
    EXPECT_EQ(slope, U);
  }
  // Slopes pass through the skew correction.
  {
    Gradings g;
    g.AtWith(0, 0.5, 1, 0.2);
    g.AtWith(100, 1.5, 1, 0.4);
    // The skew angle is shared state outside the list, so it has to be cleared before the type 2
    // cases below, which expect uncorrected slopes. The angle is in radians: halfway the slope is
    // 0.3, and 0.3 * cos(0.5) is about 0.263.
    vSfDesignSetSkewAngle(0.5);
    double slope = 0;
    EXPECT_EQ(boSfSpecialGradingValueAt(g.l, 50, kCode, nullptr, nullptr, &slope, nullptr, nullptr, 1), 1);
    vSfDesignClearSectionSkew();
    EXPECT_NEAR(slope, 0.3 * std::cos(0.5), 1e-9);
  }
  // Type 2 adds the crossfall at the section point: towards the previous point on side 1, the next one
  // otherwise; without a section line it adds nothing.
  Gradings g;
  g.AtWith(0, 0.5, 2, 0.2);
  g.AtWith(100, 1.5, 2, 0.4);
  // Three points at (-4, 8), (0, 10) and (4, 9). From the middle one the line falls by 2 over 4 to
  // the left, a crossfall of -0.5, and by 1 over 4 to the right, which is -0.25. Added to the
  // interpolated 0.3 this gives -0.2 and 0.05.
  SfSectionLine* line = SfSectLineCreate();
  pSfSectLineInsertPtValues(line, nullptr, -4, 8, 0);
  SfSectionPoint* mid = pSfSectLineInsertPtValues(line, nullptr, 0, 10, 0);
  pSfSectLineInsertPtValues(line, nullptr, 4, 9, 0);
  struct Case {
    const SfSectionLine* line;
    const SfSectionPoint* point;
    int side;
    double slope;
  } cases[] = {
      {line, mid, 1, 0.3 - 0.5},   // towards (-4, 8)
      {line, mid, 2, 0.3 - 0.25},  // towards (4, 9)
      {nullptr, mid, 1, 0.3},
      {line, nullptr, 2, 0.3},
  };
  for (const Case& c : cases) {
    double slope = 0;
    int type = 0;
    EXPECT_EQ(boSfSpecialGradingValueAt(g.l, 50, kCode, nullptr, &type, &slope, c.line, c.point, c.side), 1);
    EXPECT_NEAR(slope, c.slope, 1e-6) << c.side;
    EXPECT_EQ(type, 2);
  }
  // Freed after the loop, since the cases hold pointers to the line and to its middle point.
  vSfSectLineFree(line);
}

// Covers the order of records in a list, then of points in a record. The record a is used in both
// halves, so it must survive the removal in between.
TEST(SpecialGrading, RecordsAndPointsKeepTheirOrder) {
  Gradings g;
  SfSpecialGradingChain* a = g.At(50);
  g.At(10);
  SfSpecialGradingChain* b = g.At(50);  // behind the equal one
  g.Break();
  // A record made this way starts with chainage 0 and not undefined, so it is no break until its
  // chainage is set. It stands behind the break as a run of its own.
  pSfSpecialGradingNewBefore(nullptr, g.l, nullptr);  // appended, empty point list
  EXPECT_EQ(Chainages(g.l), (std::vector<double>{10, 50, 50, U, 0}));
  SfSpecialGradingChain* undefinedFirst = pSfSpecialGradingInsert(nullptr, g.l, U);
  EXPECT_EQ(pSfSpecialGradingFirst(g.l), undefinedFirst);
  // Positions count from 0 and include breaks: the undefined record is 0, then 10, a and b follow.
  EXPECT_EQ(iSfSpecialGradingsIndexOf(g.l, b), 3);
  // The search allows a small tolerance and returns the first match from the front, hence a and
  // not b, although both lie at 50.
  EXPECT_EQ(pSfSpecialGradingFindChain(g.l, 50.000001), a);
  EXPECT_EQ(boSfSpecialGradingChainIsBreak(pSfSpecialGradingChainNext(b)), 1);
  EXPECT_EQ(iSfSpecialGradingsCount(g.l), 6);
  // Takes out the undefined record again; undefinedFirst must not be used from here on.
  vSfSpecialGradingsRemove(g.l, pSfSpecialGradingFirst(g.l));

  // Sorting keeps breaks in place and sorts each run by itself.
  Gradings s;
  // Appends instead of inserting, as an insert by chainage would already put the values in order
  // and leave the sort nothing to do.
  for (double x : {30.0, 10.0, U, 50.0, 40.0}) pSfSpecialGradingNewBefore(nullptr, s.l, nullptr)->chainage = x;
  vSfSpecialGradingsSort(s.l);
  EXPECT_EQ(Chainages(s.l), (std::vector<double>{10, 30, U, 40, 50}));
  vSfSpecialGradingsSort(nullptr);

  // Points ascend by code, left codes first; the innermost entries per side.
  SfSpecialGradingChain* r = a;
  for (int code : {200, -300, 100, -100}) pSfSpecialGradingChainAddPt(r, code);
  std::vector<int> codes;
  for (auto* p = pSfSpecialGradingChainFirstPt(r); p; p = pSfSpecialGradingPtNext(p)) codes.push_back(p->code);
  EXPECT_EQ(codes, (std::vector<int>{-300, -100, 100, 200}));
  // Side 1 is left with negative codes, side 2 right with positive ones. Innermost is the code
  // nearest zero, so it is the last negative entry or the first positive one. Any step inwards
  // from there crosses to the other side, as the two PtInner checks show.
  SfSpecialGradingPt* left = pSfSpecialGradingChainInnerPt(r, 1);
  SfSpecialGradingPt* right = pSfSpecialGradingChainInnerPt(r, 2);
  EXPECT_EQ(iSfSpecialGradingPtGetCode(left), -100);
  EXPECT_EQ(iSfSpecialGradingPtGetCode(right), 100);
  // Side 0 stands for no particular side and has no innermost entry.
  EXPECT_EQ(pSfSpecialGradingChainInnerPt(r, 0), nullptr);
  EXPECT_EQ(iSfSpecialGradingPtGetCode(pSfSpecialGradingPtOuter(left, 1)), -300);
  EXPECT_EQ(iSfSpecialGradingPtGetCode(pSfSpecialGradingPtOuter(right, 2)), 200);
  EXPECT_EQ(pSfSpecialGradingPtInner(left, 1), right);
  EXPECT_EQ(pSfSpecialGradingPtInner(right, 2), left);
  EXPECT_EQ(iSfSpecialGradingPtIndexOf(r, right), 2);
  // Only left codes: side 1 gives the last entry, side 2 none.
  SfSpecialGradingChain* onlyLeft = g.At(60);
  pSfSpecialGradingChainAddPt(onlyLeft, -200);
  pSfSpecialGradingChainAddPt(onlyLeft, -100);
  EXPECT_EQ(iSfSpecialGradingPtGetCode(pSfSpecialGradingChainInnerPt(onlyLeft, 1)), -100);
  EXPECT_EQ(pSfSpecialGradingChainInnerPt(onlyLeft, 2), nullptr);
  // The point is gone after this call, so the check searches by code and does not touch the old
  // pointer.
  vSfSpecialGradingChainRemovePt(r, right);
  EXPECT_EQ(pSfSpecialGradingChainFindPt(r, 100), nullptr);
}

TEST(SpecialGrading, CopiesAreDeepAndACopyOntoItselfKeepsIt) {
  Gradings g;
  g.AtWith(0, 0.5, 1, 0.2);
  g.AtWith(100, 1.5, 1, 0.4);
  Gradings c;
  // The record at 7 must vanish, because a copy replaces the target's content instead of adding to
  // it.
  c.At(7);
  vSfSpecialGradingsCopy(nullptr, c.l, g.l);
  EXPECT_EQ(Chainages(c.l), (std::vector<double>{0, 100}));
  vSfSpecialGradingPtSetDepth(pSfSpecialGradingChainFirstPt(pSfSpecialGradingFirst(c.l)), 9);
  EXPECT_EQ(dSfSpecialGradingPtGetDepth(pSfSpecialGradingChainFirstPt(pSfSpecialGradingFirst(g.l))), 0.5);

  // Clearing the target before reading the source would empty the list here. The same holds for
  // the points of a single record below.
  vSfSpecialGradingsCopy(nullptr, g.l, g.l);
  EXPECT_EQ(Chainages(g.l), (std::vector<double>{0, 100}));
  SfSpecialGradingChain* first = pSfSpecialGradingFirst(g.l);
  vSfSpecialGradingChainCopy(first, first);
  EXPECT_NE(pSfSpecialGradingChainFirstPt(first), nullptr);

  // Removing a record frees its points (checked by the leak sanitizer); a foreign record is ignored.
  vSfSpecialGradingsRemove(c.l, pSfSpecialGradingFirst(g.l));
  EXPECT_EQ(iSfSpecialGradingsCount(g.l), 2);
  // The pointer first is dead afterwards. It belonged to g, so the earlier call on c had to leave
  // it alone.
  vSfSpecialGradingsRemove(g.l, first);
  EXPECT_EQ(Chainages(g.l), (std::vector<double>{100}));
  vSfSpecialGradingsClear(g.l);
  EXPECT_EQ(pSfSpecialGradingFirst(g.l), nullptr);
}

// ---- KORVA special gradings -----------------------------------------------------------------------

struct Korva {
  SfKorvaGradings* k = SfKorvaGradingsCreate();
  ~Korva() { vSfKorvaGradingsDelete(&k); }
};

std::vector<double> SectChainages(const SfKorvaGradingSurf* s) {
  std::vector<double> v;
  for (auto* c = pSfKorvaGradingSurfFirstSect(s); c; c = pSfKorvaGradingSectNext(c)) v.push_back(c->chainage);
  return v;
}

// Adds layers in the order (1, 5), (1, 2), (2, 5) and expects (1, 2), (1, 5), (2, 5), so the list
// is ordered by layer id and not by time of adding.
TEST(KorvaGrading, LayerTwoGetsTheMinThicknessCodes) {
  Korva t;
  SfKorvaGrading* g5 = pSfKorvaGradingAdd(t.k, lSfLayerIdMake(1, 5));
  SfKorvaGrading* g2 = pSfKorvaGradingAdd(t.k, lSfLayerIdMake(1, 2));
  SfKorvaGrading* g5b = pSfKorvaGradingAdd(t.k, lSfLayerIdMake(2, 5));
  EXPECT_EQ(pSfKorvaGradingFirst(t.k), g2);
  EXPECT_EQ(pSfKorvaGradingNext(g2), g5);
  EXPECT_EQ(pSfKorvaGradingNext(g5), g5b);
  EXPECT_EQ(pSfKorvaGradingFind(t.k, lSfLayerIdMake(2, 5)), g5b);
  EXPECT_EQ(pSfKorvaGradingFind(t.k, lSfLayerIdMake(3, 5)), nullptr);

  // Side 1 turns the same number into a negative code, side 2 into the right-hand one.
  const int left = iSfCodeFromDoubleSide(3.9999, 1), right = iSfCodeFromDoubleSide(3.9999, 2);
  EXPECT_LT(left, 0);
  EXPECT_EQ(iSfKorvaGradingGetMinThickLeft(g2), left);
  EXPECT_EQ(iSfKorvaGradingGetMinThickRight(g2), right);
  EXPECT_EQ(iSfKorvaGradingGetMinThickLeft(g5), kSfUndefined);
  EXPECT_EQ(iSfKorvaGradingGetMinThickRight(g5), kSfUndefined);
  // The plain getters return what is stored, even if undefined. The Def variants put the 3.9999
  // code of their side in place of an undefined one, and a stored code such as 30100 takes
  // precedence.
  EXPECT_EQ(iSfKorvaGradingGetMinThickLeftDef(g5), left);
  EXPECT_EQ(iSfKorvaGradingGetMinThickRightDef(g5), right);
  vSfKorvaGradingSetMinThickRight(g5, 30100);
  EXPECT_EQ(iSfKorvaGradingGetMinThickRightDef(g5), 30100);
}

// Uses a surface with the sections 0, 10, break, 20, 30 to show how the two interval lookups
// differ at section chainages and in gaps.
TEST(KorvaGrading, BreakSectionsAndTheTwoIntervalLookups) {
  Korva t;
  SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(pSfKorvaGradingGetLeftSurfs(pSfKorvaGradingAdd(t.k, 7)));
  // Inserting at an undefined chainage makes a full break: measurements and codes become
  // undefined, and both methods become -1, which is not the same as the undefined code.
  SfKorvaGradingSect* brk = pSfKorvaGradingSurfInsertSect(s, U);
  EXPECT_EQ(boSfKorvaGradingSectIsBreak(brk), 1);
  for (double v : {brk->chainage, brk->elevation, brk->width, brk->widthOffset, brk->slope, brk->value10,
                   brk->value11, brk->beamSlope})
    EXPECT_EQ(v, U);
  EXPECT_EQ(brk->widthCode, kSfUndefined);
  EXPECT_EQ(brk->widthAlignId, kSfUndefined);
  EXPECT_EQ(brk->widthMethod, -1);
  EXPECT_EQ(brk->slopeMethod, -1);
  vSfKorvaGradingSurfRemoveSect(s, brk);

  // Runs 0-10 and 20-30.
  for (double x : {0.0, 10.0}) pSfKorvaGradingSurfInsertSect(s, x);
  // A reset section is a break as well. It is appended at the end, so it stays between the two
  // runs whatever its chainage is.
  vSfKorvaGradingSectReset(pSfKorvaGradingSurfNewSect(s, nullptr));
  SfKorvaGradingSect* c20 = pSfKorvaGradingSurfNewSect(s, nullptr);
  c20->chainage = 20;
  SfKorvaGradingSect* c30 = pSfKorvaGradingSurfNewSect(s, nullptr);
  c30->chainage = 30;
  SfKorvaGradingSect* c0 = pSfKorvaGradingSurfFirstSect(s);
  SfKorvaGradingSect* c10 = pSfKorvaGradingSectNext(c0);

  // Both lookups return the section that ends an interval. The first needs x within the interval,
  // so -5 and 15 give null. The second prefers a section lying exactly at x and otherwise takes
  // the next interval end at or beyond x without testing its start: -5 gives c10, and 15 gives c30
  // because c20 follows a break.
  struct Case {
    double x;
    SfKorvaGradingSect *at, *incl;
  } cases[] = {
      {-5, nullptr, c10}, {0, c10, c0}, {5, c10, c10}, {10, c10, c10}, {15, nullptr, c30},
      {20, c30, c20},     {25, c30, c30}, {31, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pSfKorvaGradingSurfFindSectAt(s, c.x), c.at) << c.x;
    EXPECT_EQ(pSfKorvaGradingSurfFindSectIncl(s, c.x), c.incl) << c.x;
  }
  EXPECT_EQ(pSfKorvaGradingSurfFindSect(s, 20.000001), c20);
  EXPECT_EQ(iSfKorvaGradingSurfSectCount(s), 5);
  EXPECT_EQ(iSfKorvaGradingSectIndexOf(s, c20), 3);
}

// Values are asked of the section that ends the interval, and its predecessor is the start.
// Halfway between the widths 2 and 4 the result is 3. One undefined end makes the result
// undefined, and fields not set in a new section, such as the width offset, are 0.
TEST(KorvaGrading, ValuesBetweenSections) {
  Korva t;
  SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(pSfKorvaGradingGetRightSurfs(pSfKorvaGradingAdd(t.k, 7)));
  SfKorvaGradingSect* a = pSfKorvaGradingSurfInsertSect(s, 0);
  SfKorvaGradingSect* b = pSfKorvaGradingSurfInsertSect(s, 10);
  a->width = 2;
  b->width = 4;
  a->slope = 0.1;
  b->slope = U;
  a->beamSlope = b->beamSlope = 0.5;
  EXPECT_DOUBLE_EQ(dSfKorvaGradingSectWidthAt(b, 5), 3);
  EXPECT_EQ(dSfKorvaGradingSectWidthAt(a, 5), U);  // no predecessor
  EXPECT_EQ(dSfKorvaGradingSectSlopeAt(b, 5), U);
  EXPECT_DOUBLE_EQ(dSfKorvaGradingSectBeamSlopeAt(b, 2), 0.5);
  EXPECT_DOUBLE_EQ(dSfKorvaGradingSectWidthOffsetAt(b, 5), 0);
  b->chainage = 0.000001;
  EXPECT_DOUBLE_EQ(dSfKorvaGradingSectWidthAt(b, 5), 2);  // equal chainages: the predecessor's value
  // An undefined chainage turns b into a break, and a break ends no interval.
  b->chainage = U;
  EXPECT_EQ(dSfKorvaGradingSectWidthAt(b, 5), U);
}

TEST(KorvaGrading, CoverageAndAlignmentUse) {
  Korva t;
  SfKorvaGrading* g = pSfKorvaGradingAdd(t.k, lSfLayerIdMake(1, 3));
  EXPECT_EQ(boSfKorvaGradingsHasSurfaces(t.k, 3), 0);
  SfKorvaGradingSurf* right = pSfKorvaGradingSurfAppend(pSfKorvaGradingGetRightSurfs(g));
  pSfKorvaGradingSurfInsertSect(right, 0);
  SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(right, 10);
  EXPECT_EQ(boSfKorvaGradingsHasSurfaces(t.k, 3), 1);
  EXPECT_EQ(boSfKorvaGradingsHasSurfaces(t.k, 4), 0);
  // Side 2 is right, 1 is left, and 0 accepts either. Just a right surface exists, so the query
  // for the left fails.
  EXPECT_EQ(boSfKorvaGradingCoversAt(g, 5, 2), 1);
  EXPECT_EQ(boSfKorvaGradingCoversAt(g, 5, 0), 1);
  EXPECT_EQ(boSfKorvaGradingCoversAt(g, 5, 1), 0);
  EXPECT_EQ(boSfKorvaGradingsCoverAt(t.k, 15, 3, 0), 0);
  EXPECT_EQ(boSfKorvaGradingsCoverAt(t.k, 5, 9, 0), 0);

  // A second right surface over the same interval: the first is no longer the last there.
  SfKorvaGradingSurf* later = pSfKorvaGradingSurfAppend(pSfKorvaGradingGetRightSurfs(g));
  // The later surface has no sections yet and covers nothing, so it does not take the place of the
  // first one. It does so as soon as it spans 0-10.
  EXPECT_EQ(boSfKorvaGradingSurfIsLastAt(right, 5), 1);
  pSfKorvaGradingSurfInsertSect(later, 0);
  pSfKorvaGradingSurfInsertSect(later, 10);
  EXPECT_EQ(boSfKorvaGradingSurfIsLastAt(right, 5), 0);
  EXPECT_EQ(boSfKorvaGradingSurfIsLastAt(later, 5), 1);
  EXPECT_EQ(iSfKorvaGradingSurfIndexOf(pSfKorvaGradingGetRightSurfs(g), later), 1);

  // The alignment belongs to the section at 10 that ends the interval around x = 5. Methods 4 and
  // 3 count as a use and 2 does not; the mark is 1 for method 4 alone. It is written as 0 for
  // method 2 too, but not touched when the alignment id differs.
  struct Case {
    int method;
    int result, mark;
  } cases[] = {{4, 1, 1}, {3, 1, 0}, {2, 0, 0}};
  for (const Case& k : cases) {
    c->widthAlignId = 12;
    c->widthMethod = k.method;
    int mark = -1;
    EXPECT_EQ(boSfKorvaGradingsUseAlignAt(t.k, 12, 5, &mark), k.result) << k.method;
    EXPECT_EQ(mark, k.mark) << k.method;
    mark = -1;
    EXPECT_EQ(boSfKorvaGradingsUseAlignAt(t.k, 13, 5, &mark), 0);
    EXPECT_EQ(mark, -1);
  }
}

TEST(KorvaGrading, CopiesAreDeepAndACopyOntoItselfKeepsIt) {
  Korva t;
  SfKorvaGrading* g = pSfKorvaGradingAdd(t.k, lSfLayerIdMake(1, 2));
  SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(pSfKorvaGradingGetLeftSurfs(g));
  vSfKorvaGradingSurfSetEnd(s, 1);
  SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(s, 20);
  c->elevation = -3;
  c->widthMethod = 4;
  pSfKorvaGradingSurfInsertSect(s, 10);

  Korva copy;
  // Content the target had before, which the copy has to drop.
  pSfKorvaGradingAdd(copy.k, 9);
  vSfKorvaGradingsCopy(copy.k, t.k);
  SfKorvaGrading* cg = pSfKorvaGradingFirst(copy.k);
  ASSERT_NE(cg, nullptr);
  EXPECT_EQ(pSfKorvaGradingNext(cg), nullptr);
  EXPECT_EQ(lSfKorvaGradingGetLayerId(cg), lSfLayerIdMake(1, 2));
  EXPECT_EQ(iSfKorvaGradingGetMinThickLeft(cg), iSfKorvaGradingGetMinThickLeft(g));
  SfKorvaGradingSurf* cs = pSfKorvaGradingSurfFirst(pSfKorvaGradingGetLeftSurfs(cg));
  EXPECT_EQ(iSfKorvaGradingSurfIsEnd(cs), 1);
  EXPECT_EQ(SectChainages(cs), (std::vector<double>{10, 20}));
  SfKorvaGradingSect* cc = pSfKorvaGradingSurfLastSect(cs);
  EXPECT_EQ(cc->elevation, -3);
  EXPECT_EQ(cc->widthMethod, 4);
  cc->elevation = 5;
  EXPECT_EQ(c->elevation, -3);

  // Self-copies at each level: whole object, grading, surface, section. They must leave the
  // objects in place, because g, s and c are used again below.
  vSfKorvaGradingsCopy(t.k, t.k);
  vSfKorvaGradingCopy(g, g);
  vSfKorvaGradingSurfCopy(s, s);
  vSfKorvaGradingSectCopy(c, c);
  EXPECT_EQ(SectChainages(pSfKorvaGradingSurfFirst(pSfKorvaGradingGetLeftSurfs(pSfKorvaGradingFirst(t.k)))),
            (std::vector<double>{10, 20}));

  // Sorting reaches every surface's sections.
  c->chainage = 5;
  vSfKorvaGradingsSort(t.k);
  EXPECT_EQ(SectChainages(s), (std::vector<double>{5, 10}));
  vSfKorvaGradingSurfRemove(pSfKorvaGradingGetLeftSurfs(g), s);
  EXPECT_EQ(pSfKorvaGradingSurfFirst(pSfKorvaGradingGetLeftSurfs(g)), nullptr);
  vSfKorvaGradingsRemove(copy.k, cg);
  EXPECT_EQ(pSfKorvaGradingFirst(copy.k), nullptr);
}

// ---- deep rock blasts into the KORVA grading ------------------------------------------------------

struct Blast {
  double from, to, depth, width, left, right;
};

// Appends in the order given and does not sort. The order matters, since the conversion joins a
// blast to the one before it.
void AddBlasts(SfDeepRockBlasts* t, std::initializer_list<Blast> blasts) {
  for (const Blast& b : blasts) {
    SfDeepRockBlast* e = pSfDeepRockBlastNewBefore(t, nullptr);
    e->from = b.from;
    e->to = b.to;
    e->depth = b.depth;
    e->width = b.width;
    e->slopeLeft = b.left;
    e->slopeRight = b.right;
  }
}

// The four section fields that the conversion tests compare, with exact equality. That works
// because the expected values are copied from the blasts and not calculated.
struct SectView {
  double chainage, elevation, width, slope;
  bool operator==(const SectView&) const = default;
};

std::vector<SectView> Sects(const SfKorvaGradingSurf* s) {
  std::vector<SectView> v;
  for (auto* c = pSfKorvaGradingSurfFirstSect(s); c; c = pSfKorvaGradingSectNext(c))
    v.push_back({c->chainage, c->elevation, c->width, c->slope});
  return v;
}

// Two adjoining blasts give three sections. The one at 100 keeps the depth -2 of the first blast
// but takes the slope 0.5 of the second, which then adds just its end at 200. The blast width 5 is
// not carried over, and without any right slope there is no right surface.
TEST(KorvaGrading, BlastsBecomeOneSurfacePerSide) {
  SfDesign* d = SfDesignCreate();
  SfDeepRockBlasts* blasts = SfDeepRockBlastsCreate();
  AddBlasts(blasts, {{0, 100, -2, 5, 1.0, U}, {100, 200, -3, 5, 0.5, U}});
  vSfDesignBlastsToKorvaGrading(d, blasts);

  SfKorvaGradings* k = pSfDesignGetKorvaGradings(d);
  ASSERT_NE(k, nullptr);
  SfKorvaGrading* g = pSfKorvaGradingFind(k, lSfLayerIdMake(1, 2));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(iSfKorvaGradingGetMinThickLeft(g), iSfCodeFromDoubleSide(3.9999, 1));
  const DLinkList* left = pSfKorvaGradingGetLeftSurfs(g);
  ASSERT_EQ(iDLinkCount(left), 1);
  EXPECT_EQ(iDLinkCount(pSfKorvaGradingGetRightSurfs(g)), 0);
  EXPECT_EQ(Sects(pSfKorvaGradingSurfFirst(left)),
            (std::vector<SectView>{{0, -2, U, 1.0}, {100, -2, U, 0.5}, {200, -3, U, 0.5}}));

  // Again with a blast without width and slopes between two runs and a right side: the existing record
  // is rebuilt, the break ends the runs and the next blast adds only its end.
  vSfDeepRockBlastsDelete(&blasts);
  blasts = SfDeepRockBlastsCreate();
  AddBlasts(blasts, {{0, 100, -2, 5, 1.0, 0.3}, {100, 150, -1, U, U, U}, {150, 250, -4, 5, 0.7, U}});
  vSfDesignBlastsToKorvaGrading(d, blasts);
  EXPECT_EQ(pSfDesignGetKorvaGradings(d), k);
  EXPECT_EQ(pSfKorvaGradingFirst(k), g);
  EXPECT_EQ(pSfKorvaGradingNext(g), nullptr);
  // The list is still reached through the old pointer, which holds because the grading record was
  // refilled and not replaced.
  ASSERT_EQ(iDLinkCount(left), 1);
  const std::vector<SectView> leftSects = Sects(pSfKorvaGradingSurfFirst(left));
  ASSERT_EQ(leftSects.size(), 4u);
  EXPECT_EQ(leftSects[0], (SectView{0, -2, U, 1.0}));
  // Here the slope at 100 remains 1.0, since the following blast has none to hand over.
  EXPECT_EQ(leftSects[1], (SectView{100, -2, U, 1.0}));
  EXPECT_EQ(leftSects[2].chainage, U);
  EXPECT_EQ(leftSects[3], (SectView{250, -4, U, 0.7}));
  const std::vector<SectView> rightSects = Sects(pSfKorvaGradingSurfFirst(pSfKorvaGradingGetRightSurfs(g)));
  // The right side ends with the break, as the last blast has no right slope and adds nothing
  // there.
  ASSERT_EQ(rightSects.size(), 3u);
  EXPECT_EQ(rightSects[1], (SectView{100, -2, U, 0.3}));
  EXPECT_EQ(rightSects[2].chainage, U);

  // Either argument may be null, and the call then has to return without failing.
  vSfDesignBlastsToKorvaGrading(d, nullptr);
  vSfDesignBlastsToKorvaGrading(nullptr, blasts);
  vSfDeepRockBlastsDelete(&blasts);
  vSfDesignDelete(&d);
}

}  // namespace
