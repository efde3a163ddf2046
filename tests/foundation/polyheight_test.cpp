// Heights of polygons from other polygons, interpolated runs and vertices carried between lines.
#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/polyheight.h"
#include "vx2gr.h"

namespace {

constexpr double kNone = -99999.0;

// A 3D line or polygon through the points; {x, y, z, part end} with part end 1 for the last vertex of
// a part that is not the line's last.
struct V {
  double x, y, z;
  int endsPart = 0;
};

GrLine* Make(std::initializer_list<V> pts, bool polygon) {
  GrLine* line = polygon ? YgPolygonCreate(0, 0, 1) : LiLineCreate(0, 0, 1);
  bool startPart = false;
  for (const V& v : pts) {
    GeoPoint3d p{v.x, v.y, v.z};
    if (startPart) {
      LiLineAddPInvisible(line, nullptr, p);
    } else {
      LiLineAddP(line, nullptr, p);
    }
    startPart = v.endsPart != 0;
  }
  return line;
}

std::vector<GeoPoint3d> Points(const GrLine* line) {
  std::vector<GeoPoint3d> out;
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(line, e, &p);
    out.push_back(p);
  }
  return out;
}

GrElm* Nth(const GrLine* line, int n) {
  GrElm* e = LiElmGetFirst(line);
  while (e && n-- > 0) e = LiElmGetNext(e);
  return e;
}

// Heights of the plane z = 10 + x + y at the corners of a square.
GrPolygon* PlaneSquare(double x0, double y0, double x1, double y1) {
  auto z = [](double x, double y) { return 10.0 + x + y; };
  return Make({{x0, y0, z(x0, y0)}, {x1, y0, z(x1, y0)}, {x1, y1, z(x1, y1)}, {x0, y1, z(x0, y1)}}, true);
}

GrPolygon* BareSquare(double x0, double y0, double x1, double y1) {
  return Make({{x0, y0, kNone}, {x1, y0, kNone}, {x1, y1, kNone}, {x0, y1, kNone}}, true);
}

TEST(PolygonHeights, ClipTakesHeightsFromBothInputs) {
  GrPolygon* a = PlaneSquare(0, 0, 2, 2);
  GrPolygon* b = PlaneSquare(1, 0, 3, 2);
  GrPolygon* r = GoPolygonClipWithHeights(a, b, kGrClipIntersection, 0.0);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(boLiLineIs3d(r));
  ASSERT_EQ(Points(r).size(), 4u);
  for (const GeoPoint3d& p : Points(r)) EXPECT_NEAR(p.z, 10.0 + p.x + p.y, 1e-9) << p.x << " " << p.y;
  vYgPolygonDelete(r);

  GrPolygon* far = PlaneSquare(5, 5, 6, 6);
  EXPECT_EQ(GoPolygonClipWithHeights(a, far, kGrClipIntersection, 0.001), nullptr);
  for (GrPolygon* p : {a, b, far}) vYgPolygonDelete(p);
}

TEST(PolygonHeights, VertexOnAnEdgeOfAOnlyTakesItsHeightFromTheResult) {
  // b has no heights: the crossings (1, 0) and (1, 2) lie on edges of a, where a gives 11 and 13, but
  // b gives nothing there, so they take the heights of their neighbours along the result.
  GrPolygon* a = PlaneSquare(0, 0, 2, 2);
  GrPolygon* b = BareSquare(1, -1, 3, 3);
  GrPolygon* r = GoPolygonClipWithHeights(a, b, kGrClipIntersection, 0.001);
  ASSERT_NE(r, nullptr);
  const std::vector<GeoPoint3d> pts = Points(r);
  ASSERT_EQ(pts.size(), 4u);
  for (const GeoPoint3d& p : pts) {
    SCOPED_TRACE(testing::Message() << p.x << " " << p.y);
    if (p.x == 2) {
      EXPECT_DOUBLE_EQ(p.z, 10.0 + p.x + p.y);  // vertices of a
    } else {
      // Not a's 11 or 13, but a height along the result between its vertices of 12 and 14.
      EXPECT_NE(p.z, 10.0 + p.x + p.y);
      EXPECT_GE(p.z, 12.0);
      EXPECT_LE(p.z, 14.0);
    }
  }
  vYgPolygonDelete(r);

  // Nothing gives a height: every vertex ends at 0.
  GrPolygon* c = BareSquare(0, 0, 2, 2);
  r = GoPolygonClipWithHeights(c, b, kGrClipUnion, 0.001);
  ASSERT_NE(r, nullptr);
  for (const GeoPoint3d& p : Points(r)) EXPECT_EQ(p.z, 0.0);
  vYgPolygonDelete(r);
  for (GrPolygon* p : {a, b, c}) vYgPolygonDelete(p);
}

TEST(PolygonHeights, HeightAtAPointOnTheOutline) {
  // Corners 0, 10, 20, 10; the vertex at (10, 10) has no height.
  GrPolygon* poly = Make({{0, 0, 0}, {10, 0, 10}, {10, 10, kNone}, {0, 10, 10}}, true);
  struct Case {
    double x, y;
    bool interpolate;
    bool found;
    double z;  // expected z; 77 (unchanged) when not found
  };
  const Case cases[] = {
      {0, 0, false, true, 0},           // a vertex
      {10.0005, 0.0004, false, true, 10},  // within the tolerance of an edge end
      {5, 0, true, true, 5},            // mid-edge with interpolation
      {5, 0, false, false, 77},         // mid-edge without: refused, z unchanged
      {5, 0.002, true, false, 77},      // the foot lies too far off
      {10, 5, true, false, 77},         // one end has no height
      {10, 9.9996, false, false, 77},   // at the vertex without height: the edge after it has none there
      {0, 5, true, true, 5},            // closing edge of the ring
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.interpolate);
    GeoPoint3d p{c.x, c.y, 77};
    EXPECT_EQ(boGoPolygonZAt(poly, &p, 0.001, c.interpolate), c.found);
    EXPECT_NEAR(p.z, c.z, 1e-9);
  }
  vYgPolygonDelete(poly);
}

TEST(PolygonHeights, RunsInterpolateWithinTheirPart) {
  struct Case {
    const char* name;
    std::initializer_list<V> pts;
    int from, to;
    std::vector<double> z;
  };
  const Case cases[] = {
      {"between", {{0, 0, 0}, {1, 0, kNone}, {2, 0, kNone}, {3, 0, 30}}, 1, 2, {0, 10, 20, 30}},
      {"at the end", {{0, 0, 0}, {1, 0, 5}, {2, 0, kNone}, {3, 0, kNone}}, 2, 3, {0, 5, 5, 5}},
      {"neighbour without height", {{0, 0, kNone}, {1, 0, kNone}, {3, 0, 7}}, 1, 1, {kNone, 7, 7}},
      {"no length", {{4, 4, 5}, {4, 4, kNone}, {4, 4, 9}}, 1, 1, {5, 5, 9}},
      // The run starts the second part: the first part's last vertex is no neighbour.
      {"new part", {{0, 0, 100}, {1, 0, 100, 1}, {5, 0, kNone}, {6, 0, 3}}, 2, 2, {100, 100, 3, 3}},
      {"nothing", {{0, 0, kNone}, {1, 0, kNone}}, 0, 1, {kNone, kNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrLine* line = Make(c.pts, false);
    vGoPolygonInterpolateZRun(line, Nth(line, c.from), Nth(line, c.to));
    const std::vector<GeoPoint3d> pts = Points(line);
    ASSERT_EQ(pts.size(), c.z.size());
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(pts[i].z, c.z[i], 1e-9) << i;
    vLiLineDelete(line);
  }
}

TEST(PolygonHeights, TakeVerticesFillsHeightsAndSplitsEdges) {
  GrPolygon* res = Make({{0, 0, kNone}, {4, 0, 1}, {4, 4, kNone}, {0, 4, kNone}}, true);
  // (0, 0) gives its height to the vertex there, (4, 0) keeps its own, (2, 0) goes into the edge,
  // (2, 2) lies inside and (9, 9) off the extent.
  GrPolygon* src = Make({{0, 0.0005, 7}, {4, 0, 8}, {2, 0, 6}, {2, 2, 5}, {9, 9, 4}}, false);
  vGoPolygonTakeVertices(res, src, 0.001);
  const std::vector<GeoPoint3d> pts = Points(res);
  ASSERT_EQ(pts.size(), 5u);
  const double want[][3] = {{0, 0, 7}, {2, 0, 6}, {4, 0, 1}, {4, 4, kNone}, {0, 4, kNone}};
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_DOUBLE_EQ(pts[i].x, want[i][0]);
    EXPECT_DOUBLE_EQ(pts[i].y, want[i][1]);
    EXPECT_DOUBLE_EQ(pts[i].z, want[i][2]);
  }
  vYgPolygonDelete(res);
  vLiLineDelete(src);
}

TEST(PolygonHeights, MergeCarriesSharedRunsInEitherDirection) {
  struct Case {
    const char* name;
    std::initializer_list<V> a;
    bool polygon;
    std::initializer_list<V> b;
    bool merged;
    std::vector<std::vector<double>> want;  // x, y of a afterwards
  };
  const Case cases[] = {
      {"forward", {{0, 0, 0}, {10, 0, 0}}, false, {{0, 0, 0}, {3, 1, 0}, {6, 1, 0}, {10, 0, 0}}, true,
       {{0, 0}, {3, 1}, {6, 1}, {10, 0}}},
      {"backward", {{10, 0, 0}, {0, 0, 0}}, false, {{0, 0, 0}, {3, 1, 0}, {6, 1, 0}, {10, 0, 0}}, true,
       {{10, 0}, {6, 1}, {3, 1}, {0, 0}}},
      {"no shared vertex", {{0, 0, 0}, {10, 0, 0}}, false, {{0, 0.002, 0}, {5, 5, 0}, {10, 0.002, 0}}, false,
       {{0, 0}, {10, 0}}},
      {"too high", {{0, 0, 0}, {10, 0, 0}}, false, {{0, 0, 0}, {5, 5, 0}, {10, 0, 0.002}}, false, {{0, 0}, {10, 0}}},
      // A part end of b and the vertex after it stay out.
      {"part end", {{0, 0, 0}, {10, 0, 0}}, false, {{0, 0, 0}, {3, 1, 0, 1}, {6, 1, 0}, {8, 1, 0}, {10, 0, 0}}, true,
       {{0, 0}, {8, 1}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrLine* a = Make(c.a, c.polygon);
    GrLine* b = Make(c.b, false);
    EXPECT_EQ(boGoLineMergeVertices(a, b), c.merged);
    const std::vector<GeoPoint3d> pts = Points(a);
    ASSERT_EQ(pts.size(), c.want.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_DOUBLE_EQ(pts[i].x, c.want[i][0]) << i;
      EXPECT_DOUBLE_EQ(pts[i].y, c.want[i][1]) << i;
    }
    vLiLineDelete(a);
    vLiLineDelete(b);
  }
}

TEST(PolygonHeights, InsertAfterAPartEndKeepsThePartClosed) {
  // Two rings; b runs from the first ring's last vertex round to its first.
  GrPolygon* a = Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0, 1}, {20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true);
  GrLine* b = Make({{0, 10, 0}, {0, 5, 0}, {0, 0, 0}}, false);
  EXPECT_TRUE(boGoLineMergeVertices(a, b));
  const std::vector<GeoPoint3d> pts = Points(a);
  ASSERT_EQ(pts.size(), 8u);
  EXPECT_DOUBLE_EQ(pts[4].y, 5.0);
  EXPECT_EQ(LiElmGetType(Nth(a, 3)), kGrElmStraight);
  EXPECT_EQ(LiElmGetType(Nth(a, 4)), kGrElmInvisible);
  EXPECT_NEAR(dYgPolygonPartArea(a, LiElmGetFirst(a), nullptr), 100.0, 1e-9);
  vYgPolygonDelete(a);
  vLiLineDelete(b);
}

}  // namespace
