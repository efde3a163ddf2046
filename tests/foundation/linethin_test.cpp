// Line thinning and the 3D vector operations it stands on.
#include "foundation/linethin.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <vector>

#include "foundation/vec3d.h"
#include "support/testlines.h"

namespace {

using vnt_test::Elements;
using vnt_test::ExpectPoints;
using vnt_test::Kinds;
using vnt_test::LinePtr;
using vnt_test::MakeLine;
using vnt_test::MakeParts;

constexpr int S = kGrElmStraight;
constexpr int A = kGrElmArc2p;
constexpr int I = kGrElmInvisible;
constexpr int E = kGrElmEnd;

void ExpectPoint(const GeoPoint3d& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

// ---------------------------------------------------------------------------------------------------
// Vector operations

TEST(Vector3d, Arithmetic) {
  GeoPoint3d a = MakePoint3d(1, 2, 3), b = MakePoint3d(4, -6, 8);
  EXPECT_EQ(Point3dX(a) + Point3dY(a) + Point3dZ(a), 6.0);
  ExpectPoint(AddPoints3d(a, b), 5, -4, 11);
  ExpectPoint(SubtractPoints3d(a, b), -3, 8, -5);
  ExpectPoint(ScalePoint3d(a, -2), -2, -4, -6);
  EXPECT_EQ(DotProduct3d(a, b), 4 - 12 + 24);
  EXPECT_EQ(SquaredLength3d(a), 14.0);
  EXPECT_EQ(SquaredDistance3d(a, b), 9.0 + 64 + 25);
  ExpectPoint(PointOnSegmentAt(a, b, 0.5), 2.5, -2, 5.5);
}

TEST(Vector3d, CompareByXThenYThenZ) {
  struct Case {
    GeoPoint3d a, b;
    int result;
  };
  const Case cases[] = {
      {{1, 9, 9}, {2, 0, 0}, -1}, {{2, 0, 0}, {1, 9, 9}, 1}, {{1, 1, 9}, {1, 2, 0}, -1},
      {{1, 2, 0}, {1, 1, 9}, 1},  {{1, 1, 1}, {1, 1, 2}, -1}, {{1, 1, 2}, {1, 1, 1}, 1},
      {{1, 1, 1}, {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComparePoints3d(c.a, c.b), c.result);
    EXPECT_EQ(PointsEqual3d(c.a, c.b), c.result == 0);
  }
}

TEST(Vector3d, ProjectionsOnALine) {
  GeoPoint3d p0{0, 0, 0}, p1{10, 0, 0};
  // A point beyond p1 has its foot beyond p1.
  std::optional<double> t = ProjectPointOnSegment(p0, p1, {15, 3, 4});
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(*t, 1.5);
  std::optional<GeoPoint3d> foot = FootPointOnLine(p0, p1, {15, 3, 4});
  ASSERT_TRUE(foot);
  ExpectPoint(*foot, 15, 0, 0);
  std::optional<double> d2 = SquaredDistanceToLine(p0, p1, {15, 3, 4});
  ASSERT_TRUE(d2);
  EXPECT_DOUBLE_EQ(*d2, 25.0);
  // A line of two equal points has none.
  EXPECT_FALSE(ProjectPointOnSegment(p1, p1, {1, 2, 3}));
  EXPECT_FALSE(FootPointOnLine(p1, p1, {1, 2, 3}));
  EXPECT_FALSE(SquaredDistanceToLine(p1, p1, {1, 2, 3}));
}

// ---------------------------------------------------------------------------------------------------
// Thinning

TEST(SimplifyLine, OpenParts) {
  struct Case {
    const char* what;
    std::vector<GeoPoint3d> pts;
    double tol;
    std::vector<GeoPoint3d> after;
  };
  const Case cases[] = {
      {"a collinear run keeps its ends", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 0}, {10, 0}}, 0.01, {{0, 0}, {10, 0}}},
      {"a vertex at exactly the tolerance goes", {{0, 0}, {5, 0.5}, {10, 0}}, 0.5, {{0, 0}, {10, 0}}},
      {"just above it stays", {{0, 0}, {5, 0.5}, {10, 0}}, 0.4999, {{0, 0}, {5, 0.5}, {10, 0}}},
      {"a height deviation above the tolerance stays", {{0, 0, 0}, {5, 0, 1}, {10, 0, 0}}, 0.5,
       {{0, 0, 0}, {5, 0, 1}, {10, 0, 0}}},
      // The peaks are equally far from the first chord: the first of them splits it.
      {"a W keeps its corners", {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {6, 2}, {7, 1}, {8, 0}}, 0.1,
       {{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}}},
      {"a part of one element", {{3, 3}}, 0.5, {{3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeLine(c.pts, false, true);
    SimplifyLine(line.get(), c.tol);
    ExpectPoints(line.get(), c.after, 0, true);
  }
}

TEST(SimplifyLine, CurveEndsStay) {
  // The vertices that start and end the arc stay though they lie on the straight between the ends.
  LinePtr line = MakeLine({{0, 0}, {5, 0}, {10, 0}, {20, 0}, {25, 0}, {30, 0}});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), Elements(line.get())[2], 100.0, 0));
  SimplifyLine(line.get(), 1.0);
  ExpectPoints(line.get(), {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, A, S, E}));
}

TEST(SimplifyLine, RingsKeepTheVertexFarthestFromTheirStart) {
  // A line whose ends are one point: thinned as an open run it would lose every corner. The ring is
  // split at the vertex farthest from its start, (10, 10); the vertex after it starts the second half.
  LinePtr closed = MakeLine({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}, {0, 0}});
  SimplifyLine(closed.get(), 0.01);
  ExpectPoints(closed.get(), {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}, {0, 0}});
  // A polygon ring; the second ring runs out to a tip of two equal points and back: the last of them
  // splits it.
  LinePtr poly = MakeParts({{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                            {{20, 0, 0}, {30, 0, 0}, {40, 0.001, 0}, {40, 0.001, 0}, {30, 0.002, 0}}},
                           true);
  GrElm* tip = Elements(poly.get())[8];
  SimplifyLine(poly.get(), 0.01);
  ExpectPoints(poly.get(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {40, 0.001}, {30, 0.002}});
  EXPECT_EQ(Kinds(poly.get()), (std::vector<int>{S, S, S, I, S, S, E}));
  EXPECT_EQ(Elements(poly.get())[5], tip);
}

TEST(SimplifyLine, PartsAreThinnedOnTheirOwn) {
  LinePtr line = MakeParts({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{5, 5, 0}}, {{0, 9, 0}, {1, 9, 0}, {2, 9, 0}}});
  GeoBox2d before;
  vLiLineGetExtent(line.get(), &before);
  SimplifyLine(line.get(), 0.01);
  ExpectPoints(line.get(), {{0, 0}, {2, 0}, {5, 5}, {0, 9}, {2, 9}});
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, I, I, S, E}));
  // Bad tolerances and null lines change nothing.
  SimplifyLine(line.get(), std::nan(""));
  SimplifyLine(line.get(), -1.0);
  SimplifyLine(nullptr, 1.0);
  EXPECT_EQ(iLiElmGetCount(line.get()), 5);
}

// A zig-zag of growing amplitude: the farthest vertex of every range lies next to one of its ends, so
// a thinning that recursed on each split would go as deep as the line is long.
void* ThinZigZag(void* arg) {
  GrLine* line = static_cast<GrLine*>(arg);
  SimplifyLine(line, 0.01);
  return nullptr;
}

TEST(SimplifyLine, DeepSplitsOnASmallStack) {
  constexpr int kCount = 10000;
  LinePtr line(LiLineCreate(0, 0, 1));
  for (int i = 0; i < kCount; ++i) {
    LiLineAddP(line.get(), nullptr, {double(i), (i % 2 ? -1.0 : 1.0) * std::pow(1.0005, i), 0.0});
  }
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, ThinZigZag, line.get()), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(iLiElmGetCount(line.get()), kCount);
}

}  // namespace
