#include "foundation/linewalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct LineDeleter {
  void operator()(GrLine* line) const { vLiLineDelete(line); }
};
using LinePtr = std::unique_ptr<GrLine, LineDeleter>;

// A line of three parts: A B C | D E | F G, where C is invisible (kind 97), E an end of part (kind 98)
// in the middle of the line, and G the line's last vertex.
struct Parts : testing::Test {
  LinePtr line{LiLineCreate(0, 0, 0)};
  std::vector<GrElm*> v;  // A .. G
  void SetUp() override {
    for (int i = 0; i < 7; ++i) v.push_back(LiLineAddP2d(line.get(), nullptr, {double(i), double(i % 2)}));
    ASSERT_TRUE(boLiElmSetType(line.get(), v[2], kGrElmInvisible));
    ASSERT_TRUE(boLiElmSetType(line.get(), v[4], kGrElmEnd));
  }
};

TEST_F(Parts, WalkingPartByPart) {
  GrLine* l = line.get();
  EXPECT_EQ(iGoLineGetPartCount(l), 3);
  // Walking the parts from null visits the first element of each.
  std::vector<GrElm*> starts;
  for (GrElm* e = GoElmGetNextPart(l, nullptr); e; e = GoElmGetNextPart(l, e)) starts.push_back(e);
  EXPECT_EQ(starts, (std::vector<GrElm*>{v[0], v[3], v[5]}));
  struct Case {
    int e, first, last, count;
  };
  const Case cases[] = {
      {0, 0, 2, 3}, {1, 0, 2, 2}, {2, 0, 2, 1}, {3, 3, 4, 2}, {4, 3, 4, 1},
      {5, 3, 6, 2},  // after the end of part in the middle: looking back, only kind 97 starts a part
      {6, 3, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(GoElmGetPartFirst(l, v[c.e]), v[c.first]);
    EXPECT_EQ(GoElmGetPartLast(l, v[c.e]), v[c.last]);
    EXPECT_EQ(iGoElmGetPartElmCount(l, v[c.e]), c.count);
  }
  // Within a part of an open line the walk stops at both ends.
  EXPECT_EQ(GoElmGetNextInPart(l, v[1]), v[2]);
  EXPECT_EQ(GoElmGetNextInPart(l, v[2]), nullptr);
  EXPECT_EQ(GoElmGetNextInPart(l, v[4]), nullptr);
  EXPECT_EQ(GoElmGetPrevInPart(l, v[0]), nullptr);
  EXPECT_EQ(GoElmGetPrevInPart(l, v[3]), nullptr);
  EXPECT_EQ(GoElmGetPrevInPart(l, v[4]), v[3]);
  EXPECT_EQ(GoElmGetPrevInPart(l, v[5]), v[4]);  // not a part start when looking back
  EXPECT_EQ(GoElmGetNextPart(l, v[6]), nullptr);
  EXPECT_EQ(GoElmGetPartFirst(l, nullptr), nullptr);
  EXPECT_EQ(iGoElmGetPartElmCount(l, nullptr), 0);
}

TEST_F(Parts, PolygonRingsWrapAround) {
  GrLine* l = line.get();
  vLiLineSetAsPolygon(l, 1);
  EXPECT_EQ(GoElmGetNextInPart(l, v[2]), v[0]);
  EXPECT_EQ(GoElmGetPrevInPart(l, v[0]), v[2]);
  EXPECT_EQ(GoElmGetNextInPart(l, v[4]), v[3]);
  EXPECT_EQ(GoElmGetPrevInPart(l, v[3]), v[4]);
  EXPECT_EQ(GoElmGetNextInPart(l, v[1]), v[2]);
  // Walking a ring from its first element comes back to it after every element.
  int steps = 0;
  GrElm* e = v[0];
  do {
    e = GoElmGetNextInPart(l, e);
    ++steps;
  } while (e && e != v[0] && steps < 10);
  EXPECT_EQ(steps, 3);
}

TEST(LineWalk, PartOfOneElement) {
  // A B(97) | C(97) | D E: the middle part holds C alone.
  LinePtr line(LiLineCreate(0, 0, 1));
  GrElm* a = LiLineAddP(line.get(), nullptr, {0, 0, 0});
  GrElm* b = LiLineAddP(line.get(), nullptr, {1, 0, 0});
  GrElm* c = LiLineAddPInvisible(line.get(), nullptr, {2, 0, 0});
  GrElm* d = LiLineAddPInvisible(line.get(), nullptr, {3, 0, 0});
  LiLineAddP(line.get(), nullptr, {4, 0, 0});
  EXPECT_EQ(LiElmGetType(b), kGrElmInvisible);
  EXPECT_EQ(LiElmGetType(c), kGrElmInvisible);
  EXPECT_EQ(iGoLineGetPartCount(line.get()), 3);
  EXPECT_EQ(GoElmGetPartFirst(line.get(), c), c);
  EXPECT_EQ(GoElmGetPartLast(line.get(), c), c);
  EXPECT_EQ(iGoElmGetPartElmCount(line.get(), c), 1);
  EXPECT_EQ(GoElmGetNextPart(line.get(), c), d);
  EXPECT_EQ(GoElmGetNextPart(line.get(), a), c);
  for (int polygon : {0, 1}) {
    vLiLineSetAsPolygon(line.get(), polygon);
    EXPECT_EQ(GoElmGetNextInPart(line.get(), c), nullptr);
    EXPECT_EQ(GoElmGetPrevInPart(line.get(), c), polygon ? c : nullptr);
  }
}

TEST(LineWalk, StraightFlagsAndPositions) {
  LinePtr line(LiLineCreate(0, 0, 0));
  GrElm* a = LiLineAddP2d(line.get(), nullptr, {0, 0});
  GrElm* b = LiLineAddP2d(line.get(), nullptr, {10, 0});
  GrElm* c = LiLineAddP2d(line.get(), nullptr, {20, 0});
  int straight = -1;
  EXPECT_EQ(iGoLineGetPartCountStraight(line.get(), &straight), 1);
  EXPECT_EQ(straight, 1);
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), b, 50.0, 0));
  EXPECT_EQ(iGoLineGetPartCountStraight(line.get(), &straight), 1);
  EXPECT_EQ(straight, 0);
  EXPECT_EQ(iGoElmGetPartElmCountStraight(line.get(), a, &straight), 3);
  EXPECT_EQ(straight, 0);
  EXPECT_EQ(iGoElmGetPartElmCountStraight(line.get(), c, &straight), 1);
  EXPECT_EQ(straight, 1);
  EXPECT_EQ(iGoElmGetPartElmCountStraight(line.get(), nullptr, &straight), 0);
  EXPECT_EQ(straight, 1);

  EXPECT_EQ(iGoElmGetIndex(line.get(), c), 2);
  EXPECT_EQ(GoElmGetAt(line.get(), 1), b);
  EXPECT_EQ(GoElmGetAt(line.get(), 3), nullptr);
  EXPECT_EQ(GoElmGetAt(line.get(), -1), nullptr);
  LinePtr other(LiLineCreate(0, 0, 0));
  GrElm* x = LiLineAddP2d(other.get(), nullptr, {0, 0});
  EXPECT_EQ(iGoElmGetIndex(line.get(), x), -1);
  EXPECT_EQ(GoElmGetPartLast(line.get(), x), nullptr);

  GrLineSet* lines = LiLinesCreate(0, 0);
  GrLine* l0 = LiLinesCreate2dLine(lines, 1, "");
  GrLine* l1 = LiLinesCreate2dLine(lines, 2, "");
  EXPECT_EQ(iGoLineGetIndex(lines, l1), 1);
  EXPECT_EQ(iGoLineGetIndex(lines, line.get()), -1);
  EXPECT_EQ(GoLineGetAt(lines, 0), l0);
  EXPECT_EQ(GoLineGetAt(lines, 2), nullptr);
  vLiLinesDelete(lines);
  GrPointSet* points = PoPointsCreate(0);
  PoPointsCreatePoint(points, 1, 0, 0, 0, "", "");
  GrPoint* p1 = PoPointsCreatePoint(points, 2, 0, 0, 0, "", "");
  EXPECT_EQ(iGoPointGetIndex(points, p1), 1);
  EXPECT_EQ(GoPointGetAt(points, 1), p1);
  EXPECT_EQ(GoPointGetAt(points, -5), nullptr);
  vPoPointsDelete(points);
  GrTextSet* texts = TeTextsCreate(0);
  GrText* t0 = TeTextsCreateText(texts, 1, 0, 0, 0, "a");
  EXPECT_EQ(iGoTextGetIndex(texts, t0), 0);
  EXPECT_EQ(GoTextGetAt(texts, 1), nullptr);
  vTeTextsDelete(texts);
  GrPolygonSet* polygons = YgPolygonsCreate(0, 0);
  GrPolygon* y0 = YgPolygonsCreate2dLine(polygons, 1, "");
  EXPECT_EQ(iGoPolygonGetIndex(polygons, y0), 0);
  EXPECT_EQ(GoPolygonGetAt(polygons, 0), y0);
  vYgPolygonsDelete(polygons);
  GrNetSet* nets = TrNetsCreate(0);
  GrNet* net = TrNetCreate();
  GrNet* n0 = TrNetsAddNetID(nets, net, 1);
  vTrNetDelete(net);
  EXPECT_EQ(iGoNetGetIndex(nets, n0), 0);
  EXPECT_EQ(GoNetGetAt(nets, 0), n0);
  EXPECT_EQ(GoNetGetAt(nets, 1), nullptr);
  vTrNetsDelete(nets);
}

// ---------------------------------------------------------------------------------------------------
// Densifying

std::vector<GeoPoint3d> points(const GrLine* line) {
  std::vector<GeoPoint3d> out;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(line, e, &p);
    out.push_back(p);
  }
  return out;
}

TEST(Densify, ArcsBecomeChordsWithLinearHeights) {
  // Right-hand quarter circle of radius 10 about (0, 0) from (0, 10) to (10, 0), heights 2 to 12.
  LinePtr line(LiLineCreate(0, 0, 1));
  GrElm* a = LiLineAddP(line.get(), nullptr, {0, 10, 2});
  LiLineAddP(line.get(), nullptr, {10, 0, 12});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), a, 10.0, 0));
  const double tol = 0.01;
  int n = iGrArcSplitCount(tol, 10.0, -kGeoHalfPi);
  ASSERT_GT(n, 2);
  vGoElmDensify(line.get(), a, tol);
  std::vector<GeoPoint3d> pts = points(line.get());
  ASSERT_EQ(static_cast<int>(pts.size()), n + 1);
  for (int i = 0; i <= n; ++i) {
    SCOPED_TRACE(i);
    double ang = kGeoHalfPi - kGeoHalfPi * i / n;  // clockwise, in order
    EXPECT_NEAR(pts[i].x, 10 * std::cos(ang), 1e-9);
    EXPECT_NEAR(pts[i].y, 10 * std::sin(ang), 1e-9);
    EXPECT_NEAR(pts[i].z, 2 + 10.0 * i / n, 1e-12);
  }
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(line.get()));

  // A split count of 1 leaves the chord alone.
  LinePtr flat(LiLineCreate(0, 0, 1));
  GrElm* b = LiLineAddP(flat.get(), nullptr, {0, 0, 0});
  LiLineAddP(flat.get(), nullptr, {1, 0, 1});
  ASSERT_TRUE(boLiElmSet2pArc(flat.get(), b, -1000.0, 0));
  ASSERT_EQ(iGrArcSplitCount(0.5, 1000.0, 0.001), 1);
  vGoElmDensify(flat.get(), b, 0.5);
  EXPECT_EQ(iLiElmGetCount(flat.get()), 2);
  EXPECT_EQ(LiElmGetType(b), kGrElmStraight);
}

TEST(Densify, ThreePointArcBothHalves) {
  const double r = 5.0;
  LinePtr line(LiLineCreate(0, 0, 1));
  GrElm* a = LiLineAddP(line.get(), nullptr, {r, 0, 0});
  GrElm* m = LiLineAddP(line.get(), nullptr, {0, r, 1});
  LiLineAddP(line.get(), nullptr, {-r, 0, 3});
  ASSERT_TRUE(boLiElmSet3pArc(line.get(), a));
  vGoLineDensify(line.get(), 0.001);
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(line.get()));
  std::vector<GeoPoint3d> pts = points(line.get());
  ASSERT_GT(pts.size(), 10u);
  double prevAng = -1;
  bool sawMiddle = false;
  for (const GeoPoint3d& p : pts) {
    EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-9);
    double ang = std::atan2(p.y, p.x);
    EXPECT_GT(ang, prevAng);  // counter-clockwise, in order
    // Heights run linearly along each half, from the middle vertex's height.
    double expect = ang <= kGeoHalfPi ? ang / kGeoHalfPi : 1 + 2 * (ang - kGeoHalfPi) / kGeoHalfPi;
    EXPECT_NEAR(p.z, expect, 1e-9);
    prevAng = ang;
    if (std::fabs(p.x) < 1e-12) sawMiddle = true;
  }
  EXPECT_TRUE(sawMiddle);
  EXPECT_EQ(iGoElmGetIndex(line.get(), m), static_cast<int>(pts.size()) / 2);
}

TEST(Densify, ClothoidsAlongTheCurveOrStraightWhenSetUpFails) {
  // Entry spiral A = 60 to R = -90 (left-hand) from (100, 200) heading along x.
  const double a = 60.0, r = -90.0, len = a * a / std::fabs(r);
  double end = 0.0;
  GeoPoint2d e;
  {
    // The curve in its own frame: x = int cos(t^2 / (2 A^2)), y = int sin(...), by the midpoint rule.
    double x = 0, y = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
      double t = (i + 0.5) * len / n, th = t * t / (2 * a * a);
      x += std::cos(th) * len / n;
      y += std::sin(th) * len / n;
    }
    e = {100 + x, 200 + y};
  }
  LinePtr line(LiLineCreate(0, 0, 1));
  GrElm* s = LiLineAddP(line.get(), nullptr, {100, 200, 10});
  LiLineAddP(line.get(), nullptr, {e.x, e.y, 16});
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), s, 0.0, r, a));
  const double tol = 0.001;
  ASSERT_TRUE(boVgClotoideInit({100, 200, 0}, {e.x, e.y, 0}, 0.0, r, a, &end));
  int n = iGrClotoideSplitCount(tol, 0.0, r, end);
  ASSERT_GT(n, 3);
  vGoElmDensify(line.get(), s, tol);
  std::vector<GeoPoint3d> pts = points(line.get());
  ASSERT_EQ(static_cast<int>(pts.size()), n + 1);
  for (int i = 1; i < n; ++i) {
    double st = end * i / n;
    EXPECT_GT(pts[i].y, pts[i - 1].y);  // turning left from the x direction
    EXPECT_NEAR(pts[i].z, 10 + 6 * st / end, 1e-9);
  }
  // Within the tolerance of the curve: the host's nearest search on a fresh copy of the curve.
  LinePtr curve(LiLineCreate(0, 0, 0));
  GrElm* c = LiLineAddP2d(curve.get(), nullptr, {100, 200});
  LiLineAddP2d(curve.get(), nullptr, e);
  ASSERT_TRUE(boLiElmSetClotoide(curve.get(), c, 0.0, r, a));
  for (const GeoPoint3d& p : pts) {
    double dist = 1;
    ASSERT_NE(LiLineFindNearestSeg(curve.get(), {p.x, p.y}, 1.0, nullptr, &dist), nullptr);
    EXPECT_LT(dist, 1e-6);
  }
  EXPECT_EQ(pts.back().x, e.x);
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(line.get()));

  // Values that do not fit the two points: the stretch becomes a straight, nothing is inserted.
  LinePtr bad(LiLineCreate(0, 0, 1));
  GrElm* b = LiLineAddP(bad.get(), nullptr, {0, 0, 0});
  LiLineAddP(bad.get(), nullptr, {10, 0, 5});
  ASSERT_TRUE(boLiElmSetClotoide(bad.get(), b, 0.0, r, a));
  vGoLineDensify(bad.get(), tol);
  EXPECT_EQ(iLiElmGetCount(bad.get()), 2);
  EXPECT_EQ(LiElmGetType(b), kGrElmStraight);
}

}  // namespace
