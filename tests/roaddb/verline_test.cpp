// Vertical alignments: points, grades, curves, heights, height shifts and height ranges.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/verline.h"

namespace {

constexpr double kUndef = -99999.0;

struct Pt {
  double chain, height, radius = 0.0, length = 0.0;
};

class VerLine : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
      boxes.push_back(text);
      return plat::kIdOk;
    });
  }
  void TearDown() override {
    vSfVerLineFree(&v);
    plat::SetMessageBoxHandler(previous_);
  }

  SfVerLine* Make(std::initializer_list<Pt> pts) {
    vSfVerLineFree(&v);
    v = SfVerLineCreate();
    for (const Pt& p : pts) pSfVerLineAddPoint(v, p.chain, p.height, p.radius, p.length);
    return v;
  }
  SfVerLinePoint* Nth(int n) const { return static_cast<SfVerLinePoint*>(pDLinkGetNth(&v->points, n)); }
  double Height(double chain, double* grade = nullptr) const { return dSfVerLineCalcHeight(v, chain, grade); }

  SfVerLine* v = nullptr;
  std::vector<std::string> boxes;
  plat::MessageBoxHandler previous_;
};

TEST_F(VerLine, PointSetChoosesTheCurveType) {
  struct Case {
    double radius, length;
    uint32_t type;
    double keptRadius, keptLength;
  };
  const Case cases[] = {{500, 60, kSfVerCurveParabola, 0, 60},
                        {500, 0, kSfVerCurveCircle, 500, 0},
                        {500, 0.000001, kSfVerCurveCircle, 500, 0},  // a length within the tolerance is none
                        {0, 0, kSfVerCurveNone, 0, 0}};
  for (const Case& c : cases) {
    Make({{10, 5, c.radius, c.length}});
    const SfVerLinePoint* p = Nth(0);
    EXPECT_EQ(p->curveType, c.type) << c.radius << " " << c.length;
    EXPECT_EQ(p->radius, c.keptRadius);
    EXPECT_EQ(p->curveLength, c.keptLength);
    EXPECT_EQ(p->flags, 0u);
  }
  EXPECT_EQ(pSfVerLinePointSet(nullptr, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(pSfVerLineAddPoint(nullptr, 0, 0, 0, 0), nullptr);
}

TEST_F(VerLine, CrestCircle) {
  Make({{0, 100}, {100, 102, 2000}, {200, 100}});
  std::vector<double> adjusted;
  EXPECT_EQ(iSfVerLineCalcCurvesListing(v, adjusted), 0);
  EXPECT_TRUE(adjusted.empty());
  const SfVerLinePoint* p = Nth(1);
  EXPECT_DOUBLE_EQ(p->grade, 0.02);
  EXPECT_DOUBLE_EQ(Nth(2)->grade, -0.02);
  EXPECT_TRUE(boSfVerLinePointIsCrest(p));
  EXPECT_NEAR(p->curveLength, 2000 * (std::atan(0.02) - std::atan(-0.02)), 1e-9);
  EXPECT_NEAR(p->curveLength, 79.99, 0.01);
  EXPECT_NEAR(p->t1Chain, 60.0, 0.02);
  EXPECT_NEAR(p->t2Chain, 140.0, 0.02);
  EXPECT_NEAR(p->centreChain, 100.0, 1e-6);
  // At the angle point the curve runs below it, on the upper half of the circle.
  double grade = 1.0;
  const double h = Height(100, &grade);
  EXPECT_LT(h, 102.0);
  EXPECT_NEAR(h, p->centreHeight + 2000.0, 1e-6);
  EXPECT_NEAR(h, 101.6, 0.001);
  EXPECT_NEAR(grade, 0.0, 1e-9);
  Height(120, &grade);
  EXPECT_LT(grade, 0.0);
  // Outside the curve the grade lines hold.
  EXPECT_DOUBLE_EQ(Height(40, &grade), 100.8);
  EXPECT_DOUBLE_EQ(grade, 0.02);
  EXPECT_NEAR(Height(160), 100.8, 1e-9);
  // The first and the last point never carry a curve.
  EXPECT_EQ(Nth(0)->t2Chain, 0.0);
  EXPECT_EQ(Nth(2)->curveType, kSfVerCurveNone);
}

TEST_F(VerLine, SagCircleTakesTheLowerIntersection) {
  Make({{0, 100}, {100, 98, 2000}, {200, 100}});
  EXPECT_EQ(iSfVerLineCalcCurves(v), 0);
  EXPECT_FALSE(boSfVerLinePointIsCrest(Nth(1)));
  EXPECT_NEAR(Height(100), 98.4, 0.001);
}

TEST_F(VerLine, Parabola) {
  Make({{0, 100}, {100, 102, 0, 80}, {200, 100}});
  EXPECT_EQ(iSfVerLineCalcCurves(v), 0);
  const SfVerLinePoint* p = Nth(1);
  EXPECT_EQ(p->curveType, kSfVerCurveParabola);
  EXPECT_DOUBLE_EQ(p->t1Chain, 60.0);
  EXPECT_DOUBLE_EQ(p->t1Height, 101.2);
  EXPECT_DOUBLE_EQ(p->t2Chain, 140.0);
  EXPECT_DOUBLE_EQ(p->t2Height, 101.2);
  EXPECT_DOUBLE_EQ(p->radius, 2000.0);
  double grade = 0.0;
  EXPECT_NEAR(Height(100, &grade), 101.6, 1e-9);
  EXPECT_DOUBLE_EQ(grade, 0.02);
  // The grade stays the incoming one all through the parabola.
  Height(120, &grade);
  EXPECT_DOUBLE_EQ(grade, 0.02);
  EXPECT_NEAR(Height(140), 101.2, 1e-9);
}

TEST_F(VerLine, CurvesFittedToTheirNeighbours) {
  // T2 would pass the next point: clamped to it, and reported.
  Make({{0, 100}, {100, 102, 2000}, {130, 100}});
  SfVerLineCurvesReport report = SfVerLineCalcCurvesReport(v);
  EXPECT_EQ(report.result, 1);
  EXPECT_EQ(report.chains, std::vector<double>{100.0});
  EXPECT_EQ(Nth(1)->t2Chain, 130.0);
  EXPECT_EQ(Nth(1)->t2Height, 100.0);
  EXPECT_EQ(FormatChainList(report.chains), "100.000");

  // The second parabola overlaps the first by 0.005 in chainage and 0.00025 in height, and is also
  // clamped at its end: it starts where the first ends and counts as not adjusted.
  Make({{0, 100}, {100, 102, 0, 100.01}, {200, 107, 0, 100}, {230, 107}});
  report = SfVerLineCalcCurvesReport(v);
  EXPECT_EQ(report.result, 0);
  EXPECT_TRUE(report.chains.empty());
  EXPECT_EQ(Nth(2)->t1Chain, Nth(1)->t2Chain);
  EXPECT_EQ(Nth(2)->t2Chain, 230.0);
  // A larger overlap is an adjustment.
  Make({{0, 100}, {100, 102, 0, 100.04}, {200, 107, 0, 100}, {230, 107}});
  report = SfVerLineCalcCurvesReport(v);
  EXPECT_EQ(report.result, 1);
  EXPECT_EQ(report.chains, std::vector<double>{200.0});

  EXPECT_EQ(FormatChainList({}), "");
  EXPECT_EQ(FormatChainList({1.0, -2.25, 3.0005}), "1.000, -2.250, 3.001");
}

TEST_F(VerLine, CurveThatCannotBeBuiltKeepsTheGradeLines) {
  // No grade change at the middle point: neither a parabola nor a circle can be built. The tangent
  // points stay on the angle point, so heights follow the straight grade and a height range sees no
  // stray tangent point.
  for (Pt middle : {Pt{100, 11, 0, 40}, Pt{100, 11, 1000, 0}}) {
    Make({{0, 10}, middle, {200, 12}});
    EXPECT_EQ(iSfVerLineCalcCurves(v), 1);
    EXPECT_EQ(Nth(1)->t1Chain, 100.0);
    EXPECT_EQ(Nth(1)->t2Height, 11.0);
    for (double x : {50.0, 90.0, 100.0, 110.0, 150.0}) EXPECT_NEAR(Height(x), 10.0 + x / 100.0, 1e-9) << x;
    double min = 0, max = 0;
    EXPECT_TRUE(boSfVerLineGetHeightRange(v, nullptr, nullptr, &min, &max));
    EXPECT_EQ(min, 10.0);
    EXPECT_EQ(max, 12.0);
  }
}

TEST_F(VerLine, GradesOverStepsThatDoNotAdvance) {
  Make({{0, 0}, {0, 1}, {10, 3}, {5, 4}});
  vSfVerLineCalcGrades(v);
  EXPECT_EQ(Nth(1)->grade, 1e6);
  EXPECT_DOUBLE_EQ(Nth(2)->grade, 0.2);
  EXPECT_EQ(Nth(3)->grade, 1e6);
  // A fixed grade is kept by the free-grade computation only.
  Nth(2)->flags = kSfVerFixedGrade;
  Nth(2)->grade = 0.5;
  vSfVerLineCalcFreeGrades(v);
  EXPECT_EQ(Nth(2)->grade, 0.5);
  vSfVerLineCalcGrades(v);
  EXPECT_DOUBLE_EQ(Nth(2)->grade, 0.2);
  EXPECT_EQ(iSfVerLineCalcCurves(Make({{0, 0}})), 2);
  EXPECT_EQ(iSfVerLineCalcCurves(nullptr), 2);
}

TEST_F(VerLine, HeightsAroundTheEnds) {
  Make({{0, 100}, {100, 102}, {200, 100}});
  iSfVerLineCalcCurves(v);
  struct Case {
    double chain, height, grade;
  };
  const Case cases[] = {
      {-0.0005, 100 - 0.02 * 0.0005, 0.02},  // straight extrapolation of the first grade line
      {-0.002, kUndef, kUndef},
      {50, 101, 0.02},
      {100, 102, 0.02},
      {150, 101, -0.02},
      {200.0008, 100 - 0.02 * 0.0008, -0.02},  // straight extension of the last grade line
      {200.005, 100, kUndef},                  // the last height
      {200.02, kUndef, kUndef},
  };
  for (const Case& c : cases) {
    double grade = 0.0;
    EXPECT_NEAR(Height(c.chain, &grade), c.height, 1e-9) << c.chain;
    EXPECT_NEAR(grade, c.grade, 1e-12) << c.chain;
  }
  // A single point has a height only at its own chainage (within 0.01).
  Make({{10, 5}});
  EXPECT_EQ(Height(10.009), 5.0);
  EXPECT_EQ(Height(10.011), kUndef);
  EXPECT_EQ(dSfVerLineCalcHeight(nullptr, 0, nullptr), kUndef);
  EXPECT_EQ(Height(std::nan("")), kUndef);
}

TEST_F(VerLine, ShiftHeights) {
  Make({{0, 100}, {100, 102, 2000}, {200, 100}});
  iSfVerLineCalcCurves(v);
  const double before = Height(100);
  vSfVerLineShiftHeights(v, 1.5);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Nth(0)->height, 101.5);
  EXPECT_NEAR(Height(100), before + 1.5, 1e-9);
  // A single point cannot be recomputed: a warning, and nothing changes.
  Make({{0, 100}});
  vSfVerLineShiftHeights(v, 1.0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Not possible to adjust verline height!"});
  EXPECT_EQ(Nth(0)->height, 100.0);
}

TEST_F(VerLine, CompareSortsByChainage) {
  Make({{30, 0}, {10, 1}, {20, 2}, {10, 3}});
  vDLinkSort(&v->points, iSfVerLinePointCompare);
  std::vector<double> heights;
  for (SfVerLinePoint* p = pSfVerLineGetFirst(v); p; p = pSfVerLinePointNext(p)) heights.push_back(p->height);
  EXPECT_EQ(heights.size(), 4u);
  EXPECT_EQ(heights[2], 2.0);
  EXPECT_EQ(heights[3], 0.0);
  const SfVerLinePoint* a = Nth(0);
  const SfVerLinePoint* b = Nth(1);
  EXPECT_EQ(iSfVerLinePointCompare(&a, &b), 0);
  const SfVerLinePoint* c = Nth(3);
  EXPECT_EQ(iSfVerLinePointCompare(&c, &a), 1);
  EXPECT_EQ(iSfVerLinePointCompare(&a, &c), -1);
  // Without a next point a rising grade is a crest.
  c = pSfVerLineGetLast(v);
  Nth(3)->grade = 0.1;
  EXPECT_TRUE(boSfVerLinePointIsCrest(c));
  Nth(3)->grade = 0.0;
  EXPECT_FALSE(boSfVerLinePointIsCrest(c));
}

TEST_F(VerLine, CopyCarriesPointsOwnerAndTable) {
  Make({{0, 1}, {10, 2}});
  SfAlignLineSet* owner = SfAlignCreate();
  v->owner = owner;
  v->diffAlt = SfDiffAltCreate();
  auto* item = static_cast<SfDiffAltItem*>(pSLinkAddObj(&v->diffAlt->items, nullptr, nullptr));
  item->from = 5;
  item->to = 8;
  item->value = 0.5;

  SfVerLine* copy = SfVerLineCreate();
  pSfVerLineAddPoint(copy, 99, 99, 0, 0);
  vSfVerLineCopy(copy, v);
  EXPECT_EQ(copy->owner, owner);
  EXPECT_EQ(iSfVerLineCount(copy), 2);
  EXPECT_EQ(pSfVerLineGetLast(copy)->height, 2.0);
  ASSERT_NE(copy->diffAlt, nullptr);
  ASSERT_NE(copy->diffAlt, v->diffAlt);
  EXPECT_EQ(iSLinkCount(&copy->diffAlt->items), 1);
  // A source without a table leaves the target's table as it is.
  SfVerLine* plain = SfVerLineCreate();
  vSfVerLineCopy(copy, plain);
  EXPECT_EQ(iSfVerLineCount(copy), 0);
  ASSERT_NE(copy->diffAlt, nullptr);
  vSfVerLineFree(&plain);
  vSfVerLineFree(&copy);
  EXPECT_EQ(copy, nullptr);
  vSfAlignFree(&owner);
}

TEST_F(VerLine, HeightRange) {
  Make({{0, 100}, {100, 102, 0, 80}, {200, 99}});
  iSfVerLineCalcCurves(v);
  struct Case {
    bool ranged;
    DblRange range;
    bool found;
    double min, max;
  };
  const Case cases[] = {
      {false, {}, true, 99, 102},         // angle points and tangent points
      {true, {50, 150}, true, 100.5, 102},  // the angle point, T1, T2 and the heights at the ends
      {true, {10, 20}, true, 100.2, 100.4},
      {true, {300, 400}, false, kUndef, kUndef},
  };
  for (const Case& c : cases) {
    double min = 0, max = 0;
    EXPECT_EQ(boSfVerLineGetHeightRange(v, nullptr, c.ranged ? &c.range : nullptr, &min, &max), c.found)
        << c.range.lo;
    if (c.found) {
      EXPECT_NEAR(min, c.min, 1e-9) << c.range.lo;
      EXPECT_NEAR(max, c.max, 1e-9) << c.range.lo;
    } else {
      EXPECT_EQ(min, kUndef);
      EXPECT_EQ(max, kUndef);
    }
  }

  // Without a vertical alignment a 3D line's vertices count, inside the range.
  SfAlignLineSet* set = SfAlignCreate();
  GrLine* line = SfAlignCreateLineWithId(set, 1, 1);
  for (GeoPoint3d p : {GeoPoint3d{0, 0, 5}, GeoPoint3d{10, 0, 9}, GeoPoint3d{20, 0, 7}}) LiLineAddP(line, nullptr, p);
  double min = 0, max = 0;
  EXPECT_TRUE(boSfVerLineGetHeightRange(nullptr, line, nullptr, &min, &max));
  EXPECT_EQ(min, 5.0);
  EXPECT_EQ(max, 9.0);
  const DblRange tail{12, 20};
  EXPECT_TRUE(boSfVerLineGetHeightRange(nullptr, line, &tail, &min, &max));
  EXPECT_NEAR(min, 7.0, 1e-9);
  EXPECT_NEAR(max, 8.6, 1e-9);
  // A vertical alignment that gives heights leaves the line out.
  EXPECT_TRUE(boSfVerLineGetHeightRange(v, line, nullptr, &min, &max));
  EXPECT_EQ(max, 102.0);
  vSfAlignFree(&set);
  EXPECT_FALSE(boSfVerLineGetHeightRange(nullptr, nullptr, nullptr, &min, &max));

  // Adding widens by defined heights inside the range only.
  double lo = kUndef, hi = kUndef;
  const DblRange r{0, 10};
  vSfHeightRangeAdd(&r, 5, 3.0, &lo, &hi);
  vSfHeightRangeAdd(&r, 11, 1.0, &lo, &hi);
  vSfHeightRangeAdd(&r, 6, kUndef, &lo, &hi);
  vSfHeightRangeAdd(nullptr, 50, 4.0, &lo, &hi);
  EXPECT_EQ(lo, 3.0);
  EXPECT_EQ(hi, 4.0);
}

}  // namespace
