// Graphics database reshaping: fillets, parallel lines, short stretches, vertex arrays and the
// closed-ring check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/testlines.h"
#include "vx2gr.h"

namespace {

using vnt_test::Elements;
using vnt_test::ExpectPoints;
using vnt_test::Kinds;
using vnt_test::LinePtr;
using vnt_test::MakeLine;
using vnt_test::MakeParts;
using vnt_test::Points;

constexpr int S = kGrElmStraight;
constexpr int A = kGrElmArc2p;
constexpr int I = kGrElmInvisible;
constexpr int E = kGrElmEnd;

double EndDir(const GrLine* line, const GrElm* e) {
  double s, d;
  EXPECT_TRUE(boLiElmEndDirs(line, e, &s, &d));
  return d;
}

double StartDir(const GrLine* line, const GrElm* e) {
  double s, d;
  EXPECT_TRUE(boLiElmEndDirs(line, e, &s, &d));
  return s;
}

// ---------------------------------------------------------------------------------------------------
// Fillets

TEST(Fillet, TangentArcTurningEitherWay) {
  struct Case {
    double cornerY;        // the line runs (0,0) -> (10,0) -> (10,cornerY)
    double storedRadius;   // sign: centre to the right of travel is positive
    GeoPoint2d centre;
  };
  const Case cases[] = {{10, -2, {8, 2}}, {-10, 2, {8, -2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cornerY);
    LinePtr line = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, c.cornerY, 0}});
    std::vector<GrElm*> v = Elements(line.get());
    ASSERT_EQ(iLiLineFillet(line.get(), v[0], v[1], 2.0), 0);
    ExpectPoints(line.get(), {{0, 0, 0}, {8, 0, 0}, {10, c.cornerY > 0 ? 2.0 : -2.0, 0}, {10, c.cornerY, 0}});
    EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, A, S, E}));
    double r;
    int large;
    ASSERT_TRUE(boLiElmGet2pArc(line.get(), v[1], &r, &large));
    EXPECT_DOUBLE_EQ(r, c.storedRadius);
    EXPECT_EQ(large, 0);
    GeoPoint2d centre;
    double radius, start, sweep;
    ASSERT_TRUE(boLiElmGetStartDelta(line.get(), v[1], &centre, &radius, &start, &sweep));
    EXPECT_NEAR(centre.x, c.centre.x, 1e-9);
    EXPECT_NEAR(centre.y, c.centre.y, 1e-9);
    // The arc meets both straights tangentially.
    GrElm* t2 = LiElmGetNext(v[1]);
    EXPECT_NEAR(EndDir(line.get(), v[0]), StartDir(line.get(), v[1]), 1e-9);
    EXPECT_NEAR(EndDir(line.get(), v[1]), StartDir(line.get(), t2), 1e-9);
    EXPECT_NEAR(dLiElmLength(line.get(), v[1]), kGeoPi, 1e-9);
  }
}

TEST(Fillet, HeightsOfTangentPointsFollowTheirStretches) {
  LinePtr line = MakeLine({{0, 0, 0}, {10, 0, 10}, {10, 10, 30}}, false, true);
  std::vector<GrElm*> v = Elements(line.get());
  ASSERT_EQ(iLiLineFillet(line.get(), v[0], v[1], 2.0), 0);
  ExpectPoints(line.get(), {{0, 0, 0}, {8, 0, 8}, {10, 2, 14}, {10, 10, 30}}, 1e-9, true);
}

TEST(Fillet, TooLargeOrWrongRequestsChangeNothing) {
  LinePtr line = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {20, 4, 0}, {30, 4, 0}});
  std::vector<GrElm*> v = Elements(line.get());
  std::vector<GeoPoint3d> before = Points(line.get());
  struct Case {
    const char* what;
    GrElm* prev;
    GrElm* elm;
    double radius;
    int result;
  };
  const Case cases[] = {
      {"tangent point beyond the short stretch", v[0], v[1], 5.0, -2},
      {"tangent point exactly at the far vertex", v[0], v[1], 4.0, -2},
      {"no turn", v[2], v[3], 1.0, -1},
      {"prev does not end at elm", v[0], v[2], 1.0, -1},
      {"zero radius", v[0], v[1], 0.0, -1},
      {"NaN radius", v[0], v[1], std::nan(""), -1},
      {"no stretch leaves the line's end", v[3], v[4], 1.0, -1},
      {"null", nullptr, v[1], 1.0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(iLiLineFillet(line.get(), c.prev, c.elm, c.radius), c.result);
    ExpectPoints(line.get(), before);
  }
  // A curved stretch on either side is refused.
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), v[0], 20.0, 0));
  EXPECT_EQ(iLiLineFillet(line.get(), v[0], v[1], 1.0), -1);
}

TEST(Fillet, AroundTheCornersOfARing) {
  // A counter-clockwise square ring: the corner at its first vertex lies between the closing stretch
  // and the first one, the corner at its last vertex between the last stretch and the closing one.
  LinePtr ring = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  std::vector<GrElm*> v = Elements(ring.get());
  ASSERT_EQ(iLiLineFillet(ring.get(), v[3], v[0], 1.0), 0);
  ASSERT_EQ(iLiLineFillet(ring.get(), v[2], v[3], 1.0), 0);
  ExpectPoints(ring.get(), {{0, 1, 0}, {1, 0, 0}, {10, 0, 0}, {10, 10, 0}, {1, 10, 0}, {0, 9, 0}});
  EXPECT_EQ(Kinds(ring.get()), (std::vector<int>{A, S, S, S, A, E}));
  EXPECT_NEAR(dLiLineArea(ring.get(), nullptr), 100.0 - 2 * (1.0 - kGeoPi / 4), 1e-9);
}

TEST(Fillet, PartEndMovesToTheSecondTangentPoint) {
  // The stretch of a part's last vertex closes a ring; the new vertex takes over the part's end.
  LinePtr ring = MakeParts({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{50, 0, 0}, {60, 0, 0}, {60, 10, 0}}}, true);
  std::vector<GrElm*> v = Elements(ring.get());
  ASSERT_EQ(iLiLineFillet(ring.get(), v[1], v[2], 1.0), 0);
  EXPECT_EQ(Kinds(ring.get()), (std::vector<int>{S, S, A, I, S, S, E}));
  EXPECT_NEAR(Points(ring.get())[3].x, 10 - std::sqrt(0.5) * std::tan(kGeoPi * 3 / 8), 1e-9);
}

// ---------------------------------------------------------------------------------------------------
// Parallel lines

TEST(Parallel, MovesToTheRightOfTravelWithMitredCorners) {
  LinePtr line = MakeLine({{0, 0, 5}, {10, 0, 6}, {10, 10, 7}}, false, true);
  ASSERT_TRUE(boLiLineParallel(line.get(), 1.0));
  ExpectPoints(line.get(), {{0, -1, 5}, {11, -1, 6}, {11, 10, 7}}, 1e-12, true);
  ASSERT_TRUE(boLiLineParallel(line.get(), -1.0));  // back to the left
  ExpectPoints(line.get(), {{0, 0}, {10, 0}, {10, 10}}, 1e-12);
}

TEST(Parallel, EveryRingOfAPolygon) {
  // A clockwise ring moves inwards to its right, a counter-clockwise one outwards.
  LinePtr poly = MakeParts({{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}},
                            {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}},
                           true);
  ASSERT_TRUE(boLiLineParallel(poly.get(), 1.0));
  ExpectPoints(poly.get(), {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {19, -1}, {31, -1}, {31, 11}, {19, 11}}, 1e-12);
  EXPECT_EQ(Kinds(poly.get()), (std::vector<int>{S, S, S, I, S, S, S, E}));
}

TEST(Parallel, DegenerateStretchesAndClosedLines) {
  // A repeated vertex takes the direction of its neighbours; a vertex where the line turns back moves
  // square to the stretch arriving there.
  LinePtr line = MakeLine({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {10, 0, 0}, {1, 0, 0}});
  ASSERT_TRUE(boLiLineParallel(line.get(), 2.0));
  ExpectPoints(line.get(), {{0, -2}, {5, -2}, {5, -2}, {10, -2}, {1, 2}}, 1e-12);
  // A line whose ends are one point is mitred there and stays closed.
  LinePtr closed = MakeLine({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}});
  ASSERT_TRUE(boLiLineParallel(closed.get(), 1.0));
  ExpectPoints(closed.get(), {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}}, 1e-12);
}

TEST(Parallel, RefusesThreePointArcsClothoidsAndBadDistances) {
  LinePtr line = MakeLine({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  std::vector<GeoPoint3d> before = Points(line.get());
  EXPECT_FALSE(boLiLineParallel(line.get(), std::nan("")));
  EXPECT_FALSE(boLiLineParallel(line.get(), INFINITY));
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), Elements(line.get())[0], 0.0, 50.0, 30.0));
  EXPECT_FALSE(boLiLineParallel(line.get(), 1.0));
  ExpectPoints(line.get(), before);
  LinePtr arc3 = MakeLine({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
  ASSERT_TRUE(boLiElmSet3pArc(arc3.get(), Elements(arc3.get())[0]));
  EXPECT_FALSE(boLiLineParallel(arc3.get(), 1.0));
  LinePtr empty = MakeLine({});
  EXPECT_FALSE(boLiLineParallel(empty.get(), 1.0));
  EXPECT_FALSE(boLiLineParallel(nullptr, 1.0));
}

// ---------------------------------------------------------------------------------------------------
// Parallel lines with two-point arcs

// Writes a point code and flag word into every element's data block.
void SetCodes(GrLine* line, int code, int flags) {
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    const int words[2] = {code, flags};
    std::memcpy(LiElmGetData(line, e), words, sizeof words);
  }
}

std::vector<std::pair<int, int>> Codes(const GrLine* line) {
  std::vector<std::pair<int, int>> out;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    int words[2];
    std::memcpy(words, LiElmGetData(line, e), sizeof words);
    out.emplace_back(words[0], words[1]);
  }
  return out;
}

double RadiusAt(const GrLine* line, size_t index) {
  double r = 0;
  int large = 0;
  EXPECT_TRUE(boLiElmGet2pArc(line, Elements(line)[index], &r, &large));
  return r;
}

TEST(ParallelArcs, QuarterArcKeepsItsCentreAndCodes) {
  struct Case {
    double distance;
    bool ok;
    double reach;  // distance of the moved ends from the centre (0,0)
  };
  // The quarter from (5,0) to (0,5) turns left round (0,0): positive distances move away from it.
  const Case cases[] = {{1.0, true, 6.0}, {-1.0, true, 4.0}, {-5.0, false, 5.0}, {-7.0, false, 5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    LinePtr line(LiLineCreate(0, 8, 0));
    LiLineAddP(line.get(), nullptr, {5, 0, 1});
    LiLineAddArc2PTo(line.get(), nullptr, {0, 5, 2}, -5.0, 0);
    SetCodes(line.get(), -30125, 2);
    EXPECT_EQ(boLiLineParallel(line.get(), c.distance), c.ok);
    ExpectPoints(line.get(), {{c.reach, 0, 1}, {0, c.reach, 2}}, 1e-12, true);
    EXPECT_DOUBLE_EQ(RadiusAt(line.get(), 0), -c.reach);
    EXPECT_EQ(Kinds(line.get()), (std::vector<int>{A, E}));
    EXPECT_EQ(Codes(line.get()), (std::vector<std::pair<int, int>>(2, {-30125, 2})));
  }
  // The codes ride through copies and reversal as well.
  LinePtr line(LiLineCreate(0, 8, 0));
  LiLineAddP(line.get(), nullptr, {5, 0, 0});
  LiLineAddArc2PTo(line.get(), nullptr, {0, 5, 0}, -5.0, 0);
  SetCodes(line.get(), -30125, 2);
  LinePtr copy(LiLineCreate(0, 0, 0));
  ASSERT_TRUE(boLiLineCopy(copy.get(), line.get()));
  vLiLineReverse(copy.get());
  ASSERT_TRUE(boLiLineParallel(copy.get(), 1.0));  // reversed, the centre lies to the right
  ExpectPoints(copy.get(), {{0, 4}, {4, 0}}, 1e-12);
  EXPECT_DOUBLE_EQ(RadiusAt(copy.get(), 0), 4.0);
  EXPECT_EQ(Codes(copy.get()), (std::vector<std::pair<int, int>>(2, {-30125, 2})));
}

TEST(ParallelArcs, CircleOfFourQuartersGrowsAsOneRing) {
  // Four quarters round (0,0), the first vertex repeated so that the last quarter closes the ring.
  LinePtr circle(LiLineCreate(0, 8, 0));
  LiLineAddP(circle.get(), nullptr, {5, 0, 0});
  const GeoPoint3d ends[] = {{0, 5, 0}, {-5, 0, 0}, {0, -5, 0}, {5, 0, 0}};
  for (const GeoPoint3d& p : ends) LiLineAddArc2PTo(circle.get(), nullptr, p, -5.0, 0);
  vLiLineSetAsPolygon(circle.get(), 1);
  ASSERT_TRUE(boYgPolygonParallel(circle.get(), 1.0));
  ExpectPoints(circle.get(), {{6, 0}, {0, 6}, {-6, 0}, {0, -6}, {6, 0}}, 1e-12);
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(RadiusAt(circle.get(), i), -6.0);
  EXPECT_NEAR(dYgPolygonArea(circle.get(), nullptr), kGeoPi * 36.0, 1e-9);
  LinePtr open = MakeLine({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(boYgPolygonParallel(open.get(), 1.0));  // no polygon mark
}

TEST(ParallelArcs, NeighboursMeetAtTheirCrossingOrAJoiningStraight) {
  const double r35 = std::sqrt(35.0), r15 = std::sqrt(15.0);
  struct Case {
    const char* what;
    GeoPoint3d arcEnd;   // the line runs (0,0) -> (10,0), then an arc to arcEnd
    double radius;       // of that arc
    double distance;
    std::vector<GeoPoint3d> want;
    std::vector<int> kinds;
    double movedRadius;  // of the arc afterwards
    GeoPoint2d centre;   // of the arc, before and after
  };
  const Case cases[] = {
      // A tangent arc round (10,5): the moved stretches still touch.
      {"tangent", {15, 5, 0}, -5.0, -1.0, {{0, 1}, {10, 1}, {14, 5}}, {S, A, E}, -4.0, {10, 5}},
      // An arc round (15,0) that sets off square to the straight: the two cross.
      {"outer corner", {15, -5, 0}, -5.0, 1.0, {{0, -1}, {15 - r35, -1}, {15, -6}}, {S, A, E}, -6.0, {15, 0}},
      {"inner corner", {15, -5, 0}, -5.0, -1.0, {{0, 1}, {15 - r15, 1}, {15, -4}}, {S, A, E}, -4.0, {15, 0}},
      // An arc round (10,-5) that turns back: the moved circle misses the moved straight.
      {"turning back", {5, -5, 0}, -5.0, -1.0, {{0, 1}, {10, 1}, {10, -1}, {6, -5}}, {S, S, A, E}, -4.0, {10, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line(LiLineCreate(0, 8, 1));
    LiLineAddP(line.get(), nullptr, {0, 0, 1});
    GrElm* corner = LiLineAddP(line.get(), nullptr, {10, 0, 2});
    LiLineAddArc2PTo(line.get(), nullptr, c.arcEnd, c.radius, 0);
    SetCodes(line.get(), 10100, 1);
    static_cast<int*>(LiElmGetData(line.get(), corner))[0] = 20100;
    ASSERT_TRUE(boLiLineParallel(line.get(), c.distance));
    ExpectPoints(line.get(), c.want, 1e-9);
    EXPECT_EQ(Kinds(line.get()), c.kinds);
    const size_t arc = c.kinds.size() - 2;
    EXPECT_DOUBLE_EQ(RadiusAt(line.get(), arc), c.movedRadius);
    // The vertex a joining straight adds carries the corner's height and codes.
    std::vector<GeoPoint3d> got = Points(line.get());
    EXPECT_EQ(got[1].z, 2.0);
    if (c.kinds.size() == 4) {
      EXPECT_EQ(got[2].z, 2.0);
      EXPECT_EQ(Codes(line.get())[2].first, 20100);
    }
    // The moved arc keeps its centre.
    GeoPoint2d centre;
    double radius, start, sweep;
    ASSERT_TRUE(boLiElmGetStartDelta(line.get(), Elements(line.get())[arc], &centre, &radius, &start, &sweep));
    EXPECT_NEAR(centre.x, c.centre.x, 1e-9);
    EXPECT_NEAR(centre.y, c.centre.y, 1e-9);
  }
}

// ---------------------------------------------------------------------------------------------------
// Short stretches

TEST(ShortStretches, MergedIntoTheirNeighbours) {
  struct Case {
    const char* what;
    std::vector<GeoPoint3d> pts;
    bool polygon;
    int removed;
    std::vector<GeoPoint3d> after;
  };
  const Case cases[] = {
      {"inner short stretch loses its end", {{0, 0}, {5, 0}, {5.0005, 0}, {10, 0}}, false, 1,
       {{0, 0}, {5, 0}, {10, 0}}},
      {"at an open end the start goes", {{0, 0}, {10, 0}, {10.0005, 0}}, false, 1, {{0, 0}, {10.0005, 0}}},
      {"a run of short stretches", {{0, 0}, {5, 0}, {5.0004, 0}, {5.0008, 0}, {10, 0}}, false, 2,
       {{0, 0}, {5, 0}, {10, 0}}},
      {"an open part keeps two vertices", {{0, 0}, {0.0005, 0}}, false, 0, {{0, 0}, {0.0005, 0}}},
      {"a ring's closing stretch", {{0, 0}, {10, 0}, {10, 10}, {0, 0.0005}}, true, 1,
       {{10, 0}, {10, 10}, {0, 0.0005}}},
      {"a ring keeps three vertices", {{0, 0}, {0.0005, 0}, {0, 0.0005}}, true, 0,
       {{0, 0}, {0.0005, 0}, {0, 0.0005}}},
      {"long stretches stay", {{0, 0}, {0.002, 0}, {0.004, 0}}, false, 0, {{0, 0}, {0.002, 0}, {0.004, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeLine(c.pts, c.polygon);
    EXPECT_EQ(iLiLineRemoveShorterElementsThan(line.get(), 0, 0.001), c.removed);
    ExpectPoints(line.get(), c.after);
  }
}

TEST(ShortStretches, CurvesAndPartEndsStay) {
  // A short straight before an arc: the arc keeps both its vertices, the straight's start goes.
  LinePtr line = MakeParts({{{0, 0, 0}, {10, 0, 0}, {10.0005, 0, 0}, {20, 0, 0}}, {{30, 0, 0}, {40, 0, 0}}});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), Elements(line.get())[2], 10.0, 0));
  EXPECT_EQ(iLiLineRemoveShorterElementsThan(line.get(), 0, 0.001), 1);
  ExpectPoints(line.get(), {{0, 0}, {10.0005, 0}, {20, 0}, {30, 0}, {40, 0}});
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, A, I, S, E}));
  // A short last stretch of a part in a polygon: the part's end kind moves to the vertex before.
  LinePtr poly = MakeParts({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10.0005, 0}}, {{30, 0, 0}, {40, 0, 0}, {40, 5, 0}}},
                           true);
  EXPECT_EQ(iLiLineRemoveShorterElementsThan(poly.get(), 0, 0.001), 1);
  ExpectPoints(poly.get(), {{0, 0}, {10, 0}, {10, 10}, {30, 0}, {40, 0}, {40, 5}});
  EXPECT_EQ(Kinds(poly.get()), (std::vector<int>{S, S, I, S, S, E}));
}

// ---------------------------------------------------------------------------------------------------
// Vertex arrays

TEST(VertexArray, CurvesAsChordsPartByPart) {
  // Two parts: the first a half circle of radius 5 from (0,0) to (10,0), heights 0 to 10, then a
  // straight to (20,0); the second a straight from (30,0) to (40,0).
  LinePtr line = MakeParts({{{0, 0, 0}, {10, 0, 10}, {20, 0, 10}}, {{30, 0, 1}, {40, 0, 2}}}, false, true);
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), Elements(line.get())[0], 5.0, 0));
  int parts = 0;
  const int* sizes = nullptr;
  const GeoPoint3d* pts = pGrGetVertexArray3d(pLiLineCreateVertexArray3d(line.get(), 0.01), &parts, &sizes);
  ASSERT_NE(pts, nullptr);
  ASSERT_EQ(parts, 2);
  int n = iGrArcSplitCount(0.01, 5.0, kGeoPi);
  ASSERT_GT(n, 2);
  ASSERT_EQ(sizes[0], n + 2);
  ASSERT_EQ(sizes[1], 2);
  for (int i = 0; i <= n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::hypot(pts[i].x - 5, pts[i].y), 5.0, 1e-9);  // on the circle
    EXPECT_NEAR(pts[i].z, 10.0 * i / n, 1e-9);                   // heights linear along the arc
  }
  EXPECT_EQ(pts[n].x, 10.0);
  EXPECT_EQ(pts[n + 1].x, 20.0);
  EXPECT_EQ(pts[n + 2].x, 30.0);
  EXPECT_EQ(pts[n + 3].z, 2.0);
}

TEST(VertexArray, RingsCloseAndTheArrayIsTheDatabases) {
  LinePtr ring = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
  GrVertexArray3d* first = pLiLineCreateVertexArray3d(ring.get(), 0.01);
  int parts = 0;
  const int* sizes = nullptr;
  const GeoPoint3d* pts = pGrGetVertexArray3d(first, &parts, &sizes);
  ASSERT_EQ(parts, 1);
  ASSERT_EQ(sizes[0], 4);
  EXPECT_EQ(pts[3].x, 0.0);
  EXPECT_EQ(pts[3].y, 0.0);
  // The next array on the thread takes the place of the first; nothing is handed to the caller to free.
  LinePtr empty = MakeLine({});
  EXPECT_EQ(pLiLineCreateVertexArray3d(empty.get(), 0.01), first);
  EXPECT_EQ(pGrGetVertexArray3d(first, &parts, &sizes), nullptr);
  EXPECT_EQ(parts, 0);
  EXPECT_EQ(pLiLineCreateVertexArray3d(nullptr, 0.01), nullptr);
  EXPECT_EQ(pGrGetVertexArray3d(nullptr, &parts, nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Closed parts to polygon

TEST(CheckAndSetAsPolygon, ClosedPartsBecomeRings) {
  LinePtr line = MakeParts({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0.0005, 0}},
                            {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 0, 0}}});
  ASSERT_TRUE(boLiLineCheckAndSetAsPolygon2(line.get(), 1, 0));
  EXPECT_TRUE(boLiLineIsPolygon(line.get()));
  ExpectPoints(line.get(), {{0, 0}, {10, 0}, {10, 10}, {20, 0}, {30, 0}, {30, 10}});
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, S, I, S, S, E}));
  // Without removal the closing vertices stay.
  LinePtr kept = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
  ASSERT_TRUE(boLiLineCheckAndSetAsPolygon2(kept.get(), 0, 0));
  EXPECT_TRUE(boLiLineIsPolygon(kept.get()));
  EXPECT_EQ(iLiElmGetCount(kept.get()), 4);
  // A curve arriving at the closing vertex keeps it, so the ring keeps its curve.
  LinePtr curved = MakeLine({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
  ASSERT_TRUE(boLiElmSet2pArc(curved.get(), Elements(curved.get())[1], 5.0, 0));
  ASSERT_TRUE(boLiLineCheckAndSetAsPolygon2(curved.get(), 1, 0));
  EXPECT_EQ(iLiElmGetCount(curved.get()), 3);
}

TEST(CheckAndSetAsPolygon, AnOpenPartRefusesTheWholeLine) {
  LinePtr line = MakeParts({{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, {{20, 0, 0}, {30, 0, 0}}});
  EXPECT_FALSE(boLiLineCheckAndSetAsPolygon2(line.get(), 1, 0));
  EXPECT_FALSE(boLiLineIsPolygon(line.get()));
  EXPECT_EQ(iLiElmGetCount(line.get()), 5);
  LinePtr empty = MakeLine({});
  EXPECT_FALSE(boLiLineCheckAndSetAsPolygon2(empty.get(), 1, 0));
  EXPECT_FALSE(boLiLineCheckAndSetAsPolygon2(nullptr, 1, 0));
}

}  // namespace
