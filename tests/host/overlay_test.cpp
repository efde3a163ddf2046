// Graphics database: polygon overlay, clip to a box, point in polygon, net outlines and the split of a
// polygon into its parts.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vx2gr.h"

namespace {

using Pts = std::initializer_list<std::pair<double, double>>;

// A polygon of one ring per list (parts joined with invisible links), z 0.
GrPolygon* Poly(std::initializer_list<Pts> rings, bool is3d = false) {
  GrPolygon* p = YgPolygonCreate(0, 0, is3d);
  for (const Pts& ring : rings) {
    bool first = true;
    for (const auto& [x, y] : ring) {
      GeoPoint3d q{x, y, 0.0};
      if (first && LiElmGetLast(p)) {
        LiLineAddPInvisible(p, nullptr, q);
      } else {
        LiLineAddP(p, nullptr, q);
      }
      first = false;
    }
  }
  return p;
}

GrPolygon* Square(double x0, double y0, double x1, double y1) {
  return Poly({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

int Parts(const GrLine* line) {
  int n = 0;
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    int t = LiElmGetType(e);
    if (t == kGrElmInvisible || t == kGrElmEnd) ++n;
  }
  return n;
}

TEST(GraphicsOverlay, SquaresIntersectSubtractAndUnite) {
  GrPolygon* a = Square(0, 0, 2, 2);
  GrPolygon* b = Square(1, 0, 3, 2);
  GrPolygon* far = Square(5, 5, 6, 6);
  struct Case {
    const GrPolygon* b;
    int op;
    double area;  // -1: no result
  };
  const Case cases[] = {
      {b, kGrClipUnion, 6.0},       {b, kGrClipIntersection, 2.0}, {b, kGrClipDifference, 2.0},
      {far, kGrClipIntersection, -1}, {far, kGrClipUnion, 5.0},     {a, kGrClipDifference, -1},
      {b, 0, -1},                   {b, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << c.op << " area " << c.area);
    GrPolygon* r = pYgPolygonPolygonClip(a, c.b, c.op);
    if (c.area < 0) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(boLiLineIsPolygon(r));
    EXPECT_NEAR(dYgPolygonArea(r, nullptr), c.area, 1e-9);  // outer rings counter-clockwise
    vYgPolygonDelete(r);
  }
  EXPECT_EQ(pYgPolygonPolygonClip(nullptr, b, kGrClipUnion), nullptr);
  vYgPolygonDelete(a);
  vYgPolygonDelete(b);
  vYgPolygonDelete(far);
}

TEST(GraphicsOverlay, RingsReadByEvenOddCurvesAsChordsAndHeightsFromInputs) {
  // A ring inside another is a hole whatever its orientation.
  GrPolygon* holed = Poly({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
  GrPolygon* all = Square(-1, -1, 5, 5);
  GrPolygon* r = pYgPolygonPolygonClip(holed, all, kGrClipIntersection);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(dYgPolygonArea(r, nullptr), 12.0, 1e-9);
  EXPECT_EQ(Parts(r), 2);
  vYgPolygonDelete(r);

  // A rectangle topped by a half circle of radius 1: the chords keep the area within the tolerance.
  GrPolygon* dome = Poly({{{-1, -1}, {1, -1}, {1, 0}, {-1, 0}}});
  GrElm* arcStart = LiElmGetNext(LiElmGetNext(LiElmGetFirst(dome)));
  ASSERT_TRUE(boLiElmSet2pArc(dome, arcStart, -1.0, 0));
  const double exact = dYgPolygonArea(dome, nullptr);
  ASSERT_NEAR(std::fabs(exact), 2.0 + M_PI / 2, 1e-6);
  r = pYgPolygonPolygonClip(dome, all, kGrClipIntersection);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(dYgPolygonArea(r, nullptr), std::fabs(exact), 2e-3);
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(r));
  vYgPolygonDelete(r);

  // A ring that crosses itself is no region.
  GrPolygon* bow = Poly({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
  EXPECT_EQ(pYgPolygonPolygonClip(bow, all, kGrClipUnion), nullptr);

  // Result vertices at input vertices take their heights (a's first); others 0.
  GrPolygon* a3 = Poly({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, true);
  int i = 0;
  for (GrElm* e = LiElmGetFirst(a3); e; e = LiElmGetNext(e)) boLiElmSetZ(a3, e, 10.0 + i++);
  GrPolygon* b2 = Square(1, -1, 3, 1);
  r = pYgPolygonPolygonClip(a3, b2, kGrClipIntersection);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(boLiLineIs3d(r));
  for (GrElm* e = LiElmGetFirst(r); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(r, e, &p);
    EXPECT_DOUBLE_EQ(p.z, p.x == 2 && p.y == 0 ? 11.0 : 0.0) << p.x << " " << p.y;
  }
  vYgPolygonDelete(r);
  for (GrPolygon* p : {holed, all, dome, bow, a3, b2}) vYgPolygonDelete(p);
}

TEST(GraphicsOverlay, ClipToBoxGivesOnePartPerRing) {
  // A U open at the top: a box across both legs cuts two rings out of it.
  GrPolygon* u = Poly({{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}});
  GrLine* dst = LiLineCreate(0, 0, 0);
  GeoBox2d box{-1, 2, 4, 4};
  ASSERT_TRUE(boLiLineElmsCopyWithClip(dst, u, &box, 0.001));
  EXPECT_TRUE(boLiLineIsPolygon(dst));
  EXPECT_EQ(Parts(dst), 2);
  EXPECT_NEAR(dYgPolygonArea(dst, nullptr), 2.0, 1e-9);
  GrLine* none = LiLineCreate(0, 0, 0);
  GeoBox2d off{10, 10, 11, 11}, flat{0, 0, 3, 0};
  EXPECT_FALSE(boLiLineElmsCopyWithClip(none, u, &off, 0.001));
  EXPECT_FALSE(boLiLineElmsCopyWithClip(none, u, &flat, 0.001));
  EXPECT_EQ(iLiElmGetCount(none), 0);
  vLiLineDelete(dst);
  vLiLineDelete(none);
  vYgPolygonDelete(u);
}

TEST(GraphicsOverlay, PointInPolygonCountsTheBorderAndHoles) {
  GrPolygon* holed = Poly({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    GeoPoint2d p;
    bool inside;
  };
  const Case cases[] = {
      {{0.5, 0.5}, true}, {{2, 2}, false},  {{0, 2}, true},   {{4, 4}, true},  {{1, 2}, true},
      {{5, 2}, false},    {{-1e-6, 2}, false}, {{nan, 1}, false}, {{1e300, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boYgPolygonCheckPointInside(holed, c.p), c.inside) << c.p.x << " " << c.p.y;
  }
  EXPECT_FALSE(boYgPolygonCheckPointInside(nullptr, {1, 1}));
  vYgPolygonDelete(holed);
}

TEST(GraphicsOverlay, NetOutlineKeepsSidesApartWhereTheNetTouchesItself) {
  struct Case {
    const char* name;
    std::vector<GeoPoint3d> pts;
    std::vector<std::vector<int>> tris;
    int rings;
    double area;
  };
  const Case cases[] = {
      {"square", {{0, 0, 1}, {2, 0, 2}, {2, 2, 3}, {0, 2, 4}}, {{0, 1, 2}, {0, 3, 2}}, 1, 4.0},
      // Two triangles that meet at one vertex give one ring each.
      {"bow", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 2, 1}, {1, 3, 4}}, 2, 2.0},
      {"flat", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrNet* net = TrNetCreate();
    for (const GeoPoint3d& p : c.pts) iTrNetAddP(net, p);
    for (const auto& t : c.tris) iTrNetAddTriangle(net, t[0], t[1], t[2]);
    GrPolygon* outline = YgPolygonCreate(0, 0, 1);
    EXPECT_EQ(boTrNetGenerateLimitContours(0, net, outline), c.rings > 0);
    EXPECT_EQ(Parts(outline), c.rings);
    EXPECT_NEAR(dYgPolygonArea(outline, nullptr), c.area, 1e-12);
    GeoPoint3d first;
    vLiElmGetP(outline, LiElmGetFirst(outline), &first);
    if (c.rings > 0) {
      EXPECT_DOUBLE_EQ(first.z, c.pts[0].z);  // points of the net with their heights
    }
    vYgPolygonDelete(outline);
    vTrNetDelete(net);
  }
}

TEST(GraphicsOverlay, SplitPartsGivesOnePolygonEach) {
  GrPolygon* two = Poly({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {7, 5}, {7, 7}, {5, 7}}});
  vLiLineSetLabel(two, "pair");
  GrPolygonSet* set = YgPolygonsCreate(0, 0);
  vYgPolygonSequenceGeometrySplitPartsToPolygons(two, set);
  ASSERT_EQ(iYgPolygonsGetCount(set), 2);
  const double areas[] = {0.5, 4.0};
  int i = 0;
  for (const GrPolygon* p = YgPolygonsGetFirst(set); p; p = YgPolygonsGetNext(set, p), ++i) {
    EXPECT_TRUE(boLiLineIsPolygon(p));
    EXPECT_EQ(Parts(p), 1);
    EXPECT_EQ(LiElmGetType(LiElmGetLast(p)), kGrElmEnd);
    EXPECT_STREQ(sLiLineGetLabel(p), "pair");
    EXPECT_NEAR(dYgPolygonArea(p, nullptr), areas[i], 1e-12);
  }
  vYgPolygonsDelete(set);
  vYgPolygonDelete(two);
}

}  // namespace
