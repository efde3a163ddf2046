// Splitting a stretch at a distance along it: each kind of curve gives two pieces of its kind that
// follow the original curve exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/testlines.h"
#include "vx2gr.h"

namespace {

using vnt_test::LinePtr;
using vnt_test::MakeLine;

// Points along the whole line at the given fractions of each stretch, for comparing shapes.
std::vector<GeoPoint3d> Trace(const GrLine* line, int samples) {
  std::vector<GeoPoint3d> out;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    double len = dLiElmLength(line, e);
    for (int i = 0; i < samples; ++i) {
      GeoPoint3d p;
      if (boLiElmGet2d3dOffsetPoint(line, e, len * i / samples, 0.0, &p, nullptr)) out.push_back(p);
    }
  }
  return out;
}

// Every traced point of `split` lies on `whole` (distance to the nearest segment found within 1e-9).
void ExpectOnLine(const GrLine* whole, const GrLine* split) {
  for (const GeoPoint3d& p : Trace(split, 16)) {
    GeoPoint2d foot;
    double dist = 1.0;
    EXPECT_NE(LiLineFindNearestSeg(whole, {p.x, p.y}, 0.01, &foot, &dist), nullptr);
    EXPECT_LT(dist, 1e-8) << p.x << " " << p.y;
  }
}

struct Shape {
  const char* name;
  std::function<LinePtr()> make;
  int kind;     // kind of the split element and of the new vertex
  int addsMid;  // extra middle vertices the split adds
};

TEST(LiElmSplitAt, EachCurveSplitsIntoTwoOfItsKind) {
  const Shape shapes[] = {
      {"straight", [] { return MakeLine({{0, 0, 0}, {10, 0, 10}}, false, true); }, kGrElmStraight, 0},
      {"two-point arc",
       [] {
         LinePtr l = MakeLine({{0, 0, 0}, {10, 0, 10}}, false, true);
         boLiElmSet2pArc(l.get(), LiElmGetFirst(l.get()), 6.0, 1);  // large arc, to the right
         return l;
       },
       kGrElmArc2p, 0},
      {"clothoid",
       [] {
         // From straight to radius -50 with parameter 20: length 8; the end point is the curve's own
         // end when it starts along the x axis (theta = 0.02 s^2 / 16, Simpson's rule).
         double x = 0, y = 0;
         const int steps = 2000;
         for (int i = 0; i <= steps; ++i) {
           double sv = 8.0 * i / steps, th = 0.02 * sv * sv / 16.0;
           double w = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
           x += w * std::cos(th);
           y += w * std::sin(th);
         }
         x *= 8.0 / steps / 3;
         y *= 8.0 / steps / 3;
         LinePtr l = MakeLine({{0, 0, 0}, {x, y, 8}}, false, true);
         boLiElmSetClotoide(l.get(), LiElmGetFirst(l.get()), 0.0, -50.0, 20.0);
         return l;
       },
       kGrElmClothoid, 0},
      {"three-point arc (first half)",
       [] {
         LinePtr l = MakeLine({{-5, 0, 0}, {0, 5, 5}, {5, 0, 10}}, false, true);
         boLiElmSet3pArc(l.get(), LiElmGetFirst(l.get()));
         return l;
       },
       kGrElmArc3p, 1},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    LinePtr whole = s.make();
    LinePtr line = s.make();
    GrElm* e = LiElmGetFirst(line.get());
    const double len = dLiElmLength(line.get(), e);
    const double total = dLiLineLength(line.get());
    const int count = iLiElmGetCount(line.get());
    GrElm* n = LiElmSplitAt(line.get(), e, 0.3 * len);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(LiElmGetNext(e) == n || LiElmGetType(e) == kGrElmArc3p, true);
    EXPECT_EQ(iLiElmGetCount(line.get()), count + 1 + s.addsMid);
    EXPECT_NEAR(dLiLineLength(line.get()), total, 1e-9);
    // The new vertex lies at the distance along the original stretch, with its height linear.
    GeoPoint3d expected, got;
    boLiElmGet2d3dOffsetPoint(whole.get(), LiElmGetFirst(whole.get()), 0.3 * len, 0.0, &expected, nullptr);
    vLiElmGetP(line.get(), n, &got);
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
    EXPECT_NEAR(got.z, expected.z, 1e-9);
    EXPECT_EQ(LiElmGetType(e), s.kind);
    if (s.kind != kGrElmArc3p) {
      EXPECT_NEAR(dLiElmLength(line.get(), e), 0.3 * len, 1e-9);
      EXPECT_EQ(LiElmGetType(n), s.kind);
    }
    ExpectOnLine(whole.get(), line.get());
  }
}

TEST(LiElmSplitAt, ArcPiecesTakeTheirOwnLargeArcFlag) {
  LinePtr line = MakeLine({{0, 0, 0}, {10, 0, 0}}, false, true);
  boLiElmSet2pArc(line.get(), LiElmGetFirst(line.get()), 6.0, 1);
  GrElm* e = LiElmGetFirst(line.get());
  const double len = dLiElmLength(line.get(), e);  // more than half the circle
  GrElm* n = LiElmSplitAt(line.get(), e, 0.1 * len);
  double r;
  int large;
  ASSERT_TRUE(boLiElmGet2pArc(line.get(), e, &r, &large));
  EXPECT_EQ(r, 6.0);
  EXPECT_EQ(large, 0);
  ASSERT_TRUE(boLiElmGet2pArc(line.get(), n, &r, &large));
  EXPECT_EQ(large, 1);
}

TEST(LiElmSplitAt, SecondHalfOfAThreePointArcAndThePolygonClosingStretch) {
  LinePtr line = MakeLine({{-5, 0, 0}, {0, 5, 0}, {5, 0, 0}}, false, true);
  boLiElmSet3pArc(line.get(), LiElmGetFirst(line.get()));
  LinePtr whole = MakeLine({{-5, 0, 0}, {0, 5, 0}, {5, 0, 0}}, false, true);
  boLiElmSet3pArc(whole.get(), LiElmGetFirst(whole.get()));
  GrElm* mid = LiElmGetNext(LiElmGetFirst(line.get()));
  GrElm* n = LiElmSplitAt(line.get(), mid, 1.0);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(vnt_test::Kinds(line.get()), (std::vector<int>{kGrElmArc3p, kGrElmArc3pMid, kGrElmArc3p,
                                                             kGrElmArc3pMid, kGrElmEnd}));
  EXPECT_NEAR(dLiElmLength(line.get(), mid), 1.0, 1e-9);
  EXPECT_NEAR(dLiLineLength(line.get()), dLiLineLength(whole.get()), 1e-9);
  ExpectOnLine(whole.get(), line.get());

  LinePtr square = MakeLine({{0, 0, 0}, {4, 0, 0}, {4, 4, 4}, {0, 4, 4}}, true, true);
  GrElm* last = LiElmGetLast(square.get());  // its stretch closes the ring
  GrElm* c = LiElmSplitAt(square.get(), last, 1.0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(LiElmGetLast(square.get()), c);
  EXPECT_TRUE(boLiLineIsPolygon(square.get()));
  vnt_test::ExpectPoints(square.get(), {{0, 0, 0}, {4, 0, 0}, {4, 4, 4}, {0, 4, 4}, {0, 3, 3}}, 1e-12, true);
  EXPECT_NEAR(dLiLineLength(square.get()), 16.0, 1e-12);
}

TEST(LiElmSplitAt, RefusesDistancesOutsideTheStretch) {
  LinePtr line = MakeLine({{0, 0, 0}, {10, 0, 0}}, false, true);
  GrElm* e = LiElmGetFirst(line.get());
  for (double d : {0.0, -1.0, 10.0, 11.0, std::nan("")}) EXPECT_EQ(LiElmSplitAt(line.get(), e, d), nullptr);
  EXPECT_EQ(LiElmSplitAt(line.get(), LiElmGetLast(line.get()), 1.0), nullptr);  // the end carries none
  EXPECT_EQ(LiElmSplitAt(nullptr, e, 1.0), nullptr);
  EXPECT_EQ(iLiElmGetCount(line.get()), 2);
}

}  // namespace
