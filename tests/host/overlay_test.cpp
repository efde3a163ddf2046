// Graphics database: polygon overlay (fill rules, islands, large coordinates, joins keeping heights,
// spiky inputs, vertices on edges, the area identities on random pairs), region areas, clip to a box,
// point in polygon, net outlines and the split of a polygon into its parts.
#include <cmath>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/vx2gr_region.h"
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

// Per part of a polygon: its signed area and its plan extent.
struct PartInfo {
  double area;
  GeoBox2d box;
};

std::vector<PartInfo> PartsOf(const GrLine* line) {
  std::vector<PartInfo> parts;
  const GrElm* first = LiElmGetFirst(line);
  for (const GrElm* e = first; e; e = LiElmGetNext(e)) {
    int t = LiElmGetType(e);
    if (t != kGrElmInvisible && t != kGrElmEnd) continue;
    PartInfo info{dYgPolygonPartArea(line, first, nullptr), {}};
    vLiLinePartGetExtent(line, first, &info.box);
    parts.push_back(info);
    first = LiElmGetNext(e);
  }
  return parts;
}

// Whether some ring of the polygon repeats a vertex or turns right back at one (a spike).
bool HasSpikeOrRepeat(const GrLine* line) {
  std::vector<std::vector<GeoPoint2d>> rings(1);
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint2d p;
    vLiElmGetP2d(line, e, &p);
    rings.back().push_back(p);
    int t = LiElmGetType(e);
    if (t == kGrElmInvisible || t == kGrElmEnd) rings.emplace_back();
  }
  for (const auto& r : rings) {
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
      const GeoPoint2d &a = r[(i + n - 1) % n], &p = r[i], &b = r[(i + 1) % n];
      double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
      if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0)) return true;
      double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
      if (ux * vx + uy * vy > 0 && std::fabs(ux * vy - uy * vx) <= 1e-9 * lu * lv) return true;
    }
  }
  return false;
}

GrPolygon* Reversed(const GrPolygon* p) {
  GrPolygon* r = YgPolygonCreate(0, 0, boLiLineIs3d(p));
  boYgPolygonCopy(r, p);
  vYgPolygonReverse(r);
  return r;
}

TEST(GraphicsOverlay, IslandSortPutsEachHoleAfterItsPartFromLeftToRight) {
  GrPolygon* square = Square(0, 0, 4, 4);
  GrPolygon* inner = Square(1.5, 1.5, 2.5, 2.5);
  // The right-hand square first, so that the sort has something to do.
  GrPolygon* pair = Poly({{{10, 0}, {14, 0}, {14, 4}, {10, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
  GrPolygon* inners = Poly({{{1.5, 1.5}, {2.5, 1.5}, {2.5, 2.5}, {1.5, 2.5}}, {{11.5, 1.5}, {12.5, 1.5}, {12.5, 2.5}, {11.5, 2.5}}});
  GrPolygon* pairCw = Reversed(pair);
  struct Case {
    const char* name;
    const GrPolygon* a;
    const GrPolygon* b;
    std::vector<PartInfo> parts;  // expected parts in order
  };
  const Case cases[] = {
      {"square with a hole", square, inner, {{16, {0, 0, 4, 4}}, {-1, {1.5, 1.5, 2.5, 2.5}}}},
      {"two side by side",
       pair,
       inners,
       {{16, {0, 0, 4, 4}}, {-1, {1.5, 1.5, 2.5, 2.5}}, {16, {10, 0, 14, 4}}, {-1, {11.5, 1.5, 12.5, 2.5}}}},
      {"clockwise input",
       pairCw,
       inners,
       {{16, {0, 0, 4, 4}}, {-1, {1.5, 1.5, 2.5, 2.5}}, {16, {10, 0, 14, 4}}, {-1, {11.5, 1.5, 12.5, 2.5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrPolygon* r = pYgPolygonPolygonClipAndSortPartsForIslands(c.a, c.b, kGrClipDifference, kGrClipSortIslands);
    ASSERT_NE(r, nullptr);
    std::vector<PartInfo> got = PartsOf(r);
    ASSERT_EQ(got.size(), c.parts.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].area, c.parts[i].area, 1e-9) << "part " << i;
      EXPECT_NEAR(got[i].box.minX, c.parts[i].box.minX, 1e-9) << "part " << i;
      EXPECT_NEAR(got[i].box.maxX, c.parts[i].box.maxX, 1e-9) << "part " << i;
      EXPECT_NEAR(got[i].box.minY, c.parts[i].box.minY, 1e-9) << "part " << i;
    }
    EXPECT_NEAR(dYgPolygonRegionArea(r, kGrFillEvenOdd), 15.0 * static_cast<double>(got.size() / 2), 1e-9);
    vYgPolygonDelete(r);
  }
  for (GrPolygon* p : {square, inner, pair, inners, pairCw}) vYgPolygonDelete(p);
}

TEST(GraphicsOverlay, FillRulesReadOverlapsAndDirections) {
  // Areas of one polygon's region by each rule; the reverse of every polygon gives the same.
  struct Case {
    const char* name;
    std::initializer_list<Pts> rings;
    double evenOdd, nonZero;
  };
  const Case cases[] = {
      {"overlapping, one way", {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{1, 0}, {3, 0}, {3, 1}, {1, 1}}}, 2.0, 3.0},
      {"inner ring the other way", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}, 15.0, 15.0},
      {"inner ring the same way", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}, 15.0, 16.0},
      // An island in a hole, as the overlay writes it: outer, hole, island.
      {"island in a hole",
       {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{1, 1}, {1, 5}, {5, 5}, {5, 1}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}},
       21.0,
       21.0},
      {"crossing ring", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, -1.0, -1.0},
  };
  GrPolygon* big = Square(-10, -10, 10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrPolygon* p = Poly(c.rings);
    GrPolygon* rev = Reversed(p);
    for (const GrPolygon* q : {static_cast<const GrPolygon*>(p), static_cast<const GrPolygon*>(rev)}) {
      EXPECT_NEAR(dYgPolygonRegionArea(q, kGrFillEvenOdd), c.evenOdd, 1e-9);
      EXPECT_NEAR(dYgPolygonRegionArea(q, kGrFillNonZero), c.nonZero, 1e-9);
      // The overlay reads its inputs the same way: the plain clip even-odd, the flag non-zero.
      GrPolygon* eo = pYgPolygonPolygonClip(q, big, kGrClipIntersection);
      GrPolygon* nz = pYgPolygonPolygonClipAndSortPartsForIslands(q, big, kGrClipIntersection, kGrClipNonZero);
      if (c.evenOdd < 0) {
        EXPECT_EQ(eo, nullptr);
        EXPECT_EQ(nz, nullptr);
        continue;
      }
      ASSERT_NE(eo, nullptr);
      ASSERT_NE(nz, nullptr);
      EXPECT_NEAR(dYgPolygonArea(eo, nullptr), c.evenOdd, 1e-9);
      EXPECT_NEAR(dYgPolygonArea(nz, nullptr), c.nonZero, 1e-9);
      vYgPolygonDelete(eo);
      vYgPolygonDelete(nz);
    }
    vYgPolygonDelete(p);
    vYgPolygonDelete(rev);
  }
  // Overlapping strips read non-zero are one part.
  GrPolygon* strips = Poly({{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{1, 0}, {3, 0}, {3, 1}, {1, 1}}});
  GrPolygon* r = pYgPolygonPolygonClipAndSortPartsForIslands(strips, big, kGrClipIntersection, kGrClipNonZero);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Parts(r), 1);
  vYgPolygonDelete(r);
  EXPECT_DOUBLE_EQ(dYgPolygonRegionArea(nullptr, kGrFillEvenOdd), -1.0);
  GrPolygon* empty = YgPolygonCreate(0, 0, 0);
  EXPECT_DOUBLE_EQ(dYgPolygonRegionArea(empty, kGrFillNonZero), 0.0);
  for (GrPolygon* p : {big, strips, empty}) vYgPolygonDelete(p);
}

// The polygon below a section line inside a box, as the section stages build it: from the box bottom
// up the line and back down, the edges along the bottom hidden (invisible), so a gap in the line
// leaves a part on each side.
GrPolygon* BelowPolygon(std::initializer_list<std::initializer_list<std::pair<double, double>>> runs, double bottom,
                        double dx, double dy) {
  GrPolygon* p = YgPolygonCreate(0, 0, 0);
  for (const auto& run : runs) {
    const auto& f = *run.begin();
    const auto& l = *(run.end() - 1);
    GeoPoint3d start{f.first + dx, bottom + dy, 0};
    if (LiElmGetLast(p)) LiLineAddPInvisible(p, nullptr, start); else LiLineAddP(p, nullptr, start);
    for (const auto& [x, y] : run) LiLineAddP(p, nullptr, {x + dx, y + dy, 0});
    LiLineAddP(p, nullptr, {l.first + dx, bottom + dy, 0});
  }
  boLiElmSetType(p, LiElmGetLast(p), kGrElmInvisible);
  return p;
}

TEST(GraphicsOverlay, UnionsOfSectionPolygonsLeaveNoSliver) {
  const std::pair<double, double> offsets[] = {{0, 0}, {6600000, 500000}};
  for (const auto& [dx, dy] : offsets) {
    SCOPED_TRACE(testing::Message() << "moved by " << dx << ", " << dy);
    // Terrain and the rock under it, on the box's sides and bottom: the union is the terrain polygon.
    GrPolygon* terrain = BelowPolygon({{{0, 3.1}, {4.3, 4.7}, {10, 3.3}}}, -500, dx, dy);
    GrPolygon* rock = BelowPolygon({{{0, 1.3}, {3.7, 0.9}, {10, 1.1}}}, -500, dx, dy);
    GrPolygon* u = pYgPolygonPolygonClipAndSortPartsForIslands(terrain, rock, kGrClipUnion, kGrClipSortIslands);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(Parts(u), 1);
    EXPECT_NEAR(dYgPolygonArea(u, nullptr), dYgPolygonRegionArea(terrain, kGrFillEvenOdd), 1e-6);
    EXPECT_FALSE(HasSpikeOrRepeat(u));
    vYgPolygonDelete(u);

    // A line with a gap from x 3 to 5 gives two parts; a rectangle over the gap joins them.
    GrPolygon* split = BelowPolygon({{{0, 2}, {3, 2}}, {{5, 2}, {10, 2}}}, -5, dx, dy);
    EXPECT_EQ(Parts(split), 2);
    GrPolygon* bridge = Square(2 + dx, -5 + dy, 6 + dx, 1 + dy);
    u = pYgPolygonPolygonClipAndSortPartsForIslands(split, bridge, kGrClipUnion, kGrClipSortIslands);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(Parts(u), 1);
    EXPECT_NEAR(dYgPolygonArea(u, nullptr), 8 * 7 + 2 * 6, 1e-6);
    EXPECT_FALSE(HasSpikeOrRepeat(u));
    vYgPolygonDelete(u);

    // Polygons whose shared edge bends by a rounding error in one of them: the union has no hole
    // without width, the intersection no part without width.
    GrPolygon* lower = Square(dx, dy, 10 + dx, 1 + dy);
    GrPolygon* upper = Poly({{{dx, 1 + dy}, {5 + dx, 1 + dy + 1e-10}, {10 + dx, 1 + dy}, {10 + dx, 2 + dy}, {dx, 2 + dy}}});
    u = pYgPolygonPolygonClip(lower, upper, kGrClipUnion);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(Parts(u), 1);
    EXPECT_FALSE(HasSpikeOrRepeat(u));
    vYgPolygonDelete(u);
    EXPECT_EQ(pYgPolygonPolygonClip(lower, upper, kGrClipIntersection), nullptr);
    for (GrPolygon* p : {terrain, rock, split, bridge, lower, upper}) vYgPolygonDelete(p);
  }
}

TEST(GraphicsOverlay, FarCornersKeepResultsExact) {
  // The half plane below y = 0.5 as a rectangle with corners a million units away, cut to the unit
  // square, here and moved far from the origin.
  const std::pair<double, double> offsets[] = {{0, 0}, {6600000, 500000}};
  for (const auto& [dx, dy] : offsets) {
    SCOPED_TRACE(testing::Message() << "moved by " << dx << ", " << dy);
    GrPolygon* half = Square(-1e6 + dx, -1e6 + dy, 1e6 + dx, 0.5 + dy);
    GrPolygon* unit = Square(dx, dy, 1 + dx, 1 + dy);
    for (int flags : {-1, kGrClipSortIslands, kGrClipNonZero}) {
      GrPolygon* r = flags < 0 ? pYgPolygonPolygonClip(half, unit, kGrClipIntersection)
                               : pYgPolygonPolygonClipAndSortPartsForIslands(half, unit, kGrClipIntersection, flags);
      ASSERT_NE(r, nullptr);
      ASSERT_EQ(iLiElmGetCount(r), 4);
      for (const GrElm* e = LiElmGetFirst(r); e; e = LiElmGetNext(e)) {
        GeoPoint2d p;
        vLiElmGetP2d(r, e, &p);
        const double x = p.x - dx, y = p.y - dy;
        EXPECT_NEAR(std::min(std::fabs(x), std::fabs(x - 1)), 0.0, 1e-6) << x;
        EXPECT_NEAR(std::min(std::fabs(y), std::fabs(y - 0.5)), 0.0, 1e-6) << y;
      }
      EXPECT_NEAR(dYgPolygonArea(r, nullptr), 0.5, 1e-6);
      vYgPolygonDelete(r);
    }
    vYgPolygonDelete(half);
    vYgPolygonDelete(unit);
  }
}

TEST(GraphicsOverlay, JoinKeepsHeightsAndInterpolatesMadeVertices) {
  auto height = [](double x, double y) { return 100.0 + x * x + 3.0 * y; };  // not a plane
  auto strip = [&](Pts pts) {
    GrPolygon* p = YgPolygonCreate(0, 0, 1);
    for (const auto& [x, y] : pts) LiLineAddP(p, nullptr, {x, y, height(x, y)});
    return p;
  };
  // Two strips sharing an edge: one part, every vertex an input vertex with its height.
  GrPolygon* dst = strip({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  GrPolygon* next = strip({{2, 0}, {4, 0.5}, {4, 1.5}, {2, 1}});
  vLiLineSetLabel(dst, "strips");
  ASSERT_TRUE(boYgPolygonConnectPreserve3d(dst, next));
  EXPECT_EQ(Parts(dst), 1);
  EXPECT_EQ(iLiElmGetCount(dst), 6);
  EXPECT_STREQ(sLiLineGetLabel(dst), "strips");
  EXPECT_TRUE(boLiLineIsPolygon(dst));
  EXPECT_NEAR(dYgPolygonArea(dst, nullptr), 4.0, 1e-12);
  for (const GrElm* e = LiElmGetFirst(dst); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(dst, e, &p);
    EXPECT_DOUBLE_EQ(p.z, height(p.x, p.y)) << p.x << " " << p.y;
  }
  // Strips that cross: the crossings are made vertices, with the height along dst's edge.
  GrPolygon* cross = strip({{1, 0.5}, {3, 0.5}, {3, 2}, {1, 2}});
  GrPolygon* base = strip({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  ASSERT_TRUE(boYgPolygonConnectPreserve3d(base, cross));
  EXPECT_EQ(Parts(base), 1);
  EXPECT_NEAR(dYgPolygonArea(base, nullptr), 2.0 + 3.0 - 0.5, 1e-12);
  int made = 0;
  for (const GrElm* e = LiElmGetFirst(base); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(base, e, &p);
    if (p.x == 1 && p.y == 1) {  // on base's top edge from (2, 1) to (0, 1)
      EXPECT_DOUBLE_EQ(p.z, (height(2, 1) + height(0, 1)) / 2);
      ++made;
    } else if (p.x == 2 && p.y == 0.5) {  // on base's right edge from (2, 0) to (2, 1)
      EXPECT_DOUBLE_EQ(p.z, (height(2, 0) + height(2, 1)) / 2);
      ++made;
    } else {
      EXPECT_DOUBLE_EQ(p.z, height(p.x, p.y)) << p.x << " " << p.y;
    }
  }
  EXPECT_EQ(made, 2);
  // Nothing to join: false, dst unchanged.
  GrPolygon* bow = Poly({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
  EXPECT_FALSE(boYgPolygonConnectPreserve3d(base, bow));
  EXPECT_FALSE(boYgPolygonConnectPreserve3d(base, base));
  EXPECT_FALSE(boYgPolygonConnectPreserve3d(nullptr, base));
  EXPECT_NEAR(dYgPolygonArea(base, nullptr), 4.5, 1e-12);
  for (GrPolygon* p : {dst, next, cross, base, bow}) vYgPolygonDelete(p);
}

// One ring of plan points moved by (dx, dy).
GrPolygon* RingOf(const std::vector<GeoPoint2d>& pts, double dx = 0, double dy = 0) {
  GrPolygon* p = YgPolygonCreate(0, 0, 0);
  for (const GeoPoint2d& q : pts) YgPolygonAddP2d(p, nullptr, {q.x + dx, q.y + dy});
  return p;
}

// The area of an overlay's result, 0 when there is none; the result is deleted.
double AreaOf(GrPolygon* r) {
  double a = r ? dYgPolygonRegionArea(r, kGrFillEvenOdd) : 0.0;
  vYgPolygonDelete(r);
  return a;
}

// Rings that run out along a line and back (spikes), and vertices of one polygon on the edges of the
// other: the overlay answers as for the rings without the spikes, here and far from the origin.
TEST(GraphicsOverlay, SpikesAndVerticesOnEdgesGiveTheExactAreas) {
  struct Case {
    const char* name;
    std::vector<GeoPoint2d> a, b;
    int op;
    double area;
  };
  auto spikeCase = [](const char* name, double h) {
    return Case{name,
                {{0, 0}, {0, 10 + h}, {0, 10}, {10, 10}, {10, 0}},
                {{0, 0}, {0, 10}, {5, 8}, {10, 10}, {10, 0}},
                kGrClipDifference,
                10.0};
  };
  const Case cases[] = {
      spikeCase("spike of 1e-7 in the first", 1e-7),
      spikeCase("spike of 0.05 in the first", 0.05),
      spikeCase("spike of 1 in the first", 1.0),
      {"spike in the second",
       {{0, 0}, {0, 10}, {5, 12}, {10, 10}, {10, 0}},
       {{0, 0}, {0, 10.05}, {0, 10}, {10, 10}, {10, 0}},
       kGrClipIntersection,
       100.0},
      {"spike out of a vertex and back",
       {{0, 0}, {10, 0}, {10, 10}, {13, 13}, {10, 10}, {0, 10}},
       {{5, -5}, {15, -5}, {15, 5}, {5, 5}},
       kGrClipUnion,
       175.0},
      // The last vertex of the second lies on the first's edge from (6.537..., 100.80...) to (12, 103.53...).
      {"vertex on an edge",
       {{-4.0749998, 100.7224960}, {6.5370307, 100.8010101}, {12, 103.5324936}},
       {{-4.0749998, 100.7224960}, {4.4027705, 100.8863831}, {10.4204367, 102.7427123}},
       kGrClipDifference,
       6.9031757},
  };
  const std::pair<double, double> offsets[] = {{0, 0}, {-100, -100}, {6600000, 1200000}};
  for (const Case& c : cases) {
    for (const auto& [dx, dy] : offsets) {
      SCOPED_TRACE(testing::Message() << c.name << ", moved by " << dx << ", " << dy);
      GrPolygon* a = RingOf(c.a, dx, dy);
      GrPolygon* b = RingOf(c.b, dx, dy);
      GrPolygon* r = pYgPolygonPolygonClip(a, b, c.op);
      ASSERT_NE(r, nullptr);
      EXPECT_FALSE(HasSpikeOrRepeat(r));
      EXPECT_NEAR(AreaOf(r), c.area, 1e-6);
      vYgPolygonDelete(a);
      vYgPolygonDelete(b);
    }
  }
}

// A ring star-shaped about c: n (at least 4) points at random distances, one in each of n equal
// sectors round c, so that no two neighbours lie half a turn or more apart as seen from c.
std::vector<GeoPoint2d> StarRing(std::mt19937& rng, const GeoPoint2d& c, int n, double rMin, double rMax) {
  std::uniform_real_distribution<double> jitter(0.1, 0.9), radius(rMin, rMax);
  std::vector<GeoPoint2d> pts;
  for (int i = 0; i < n; ++i) {
    const double t = kGeoTwoPi * (i + jitter(rng)) / n - M_PI;
    const double r = radius(rng);
    pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return pts;
}

// Points ordered by their direction from c: a ring star-shaped about c when no two neighbours lie half
// a turn or more apart.
void SortAbout(const GeoPoint2d& c, std::vector<GeoPoint2d>* pts) {
  std::stable_sort(pts->begin(), pts->end(), [&](const GeoPoint2d& l, const GeoPoint2d& r) {
    return std::atan2(l.y - c.y, l.x - c.x) < std::atan2(r.y - c.y, r.x - c.x);
  });
}

// A spike out of vertex i of a ring star-shaped about c and back, pointing away from c: it meets the
// ring nowhere else.
void AddSpike(const GeoPoint2d& c, size_t i, double length, std::vector<GeoPoint2d>* pts) {
  const GeoPoint2d v = (*pts)[i];
  const double d = std::hypot(v.x - c.x, v.y - c.y);
  const GeoPoint2d tip{v.x + length * (v.x - c.x) / d, v.y + length * (v.y - c.y) / d};
  pts->insert(pts->begin() + static_cast<std::ptrdiff_t>(i) + 1, {tip, v});
}

// Pairs of star-shaped rings about one centre that share vertices, have vertices on each other's
// edges, run along each other's edges and carry spikes, at the origin, near 100 and at map
// coordinates: intersection and difference make up the first polygon, and the union the two less
// their intersection, to 1e-9 of the areas. Every overlay gives a result or reports an empty one (the
// intersection, about the common centre, always a result), and each kind of contact occurs in many
// pairs in every placement.
TEST(GraphicsOverlay, RandomPairsKeepTheAreaIdentities) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> count(4, 12);
  const GeoPoint2d placements[] = {{0.0, 0.0}, {103.7, 98.1}, {6600123.4, 1234567.8}};
  // The area of an overlay's result, 0 for an empty one; a result or an empty one must be reported.
  auto overlayArea = [](const GrPolygon* a, const GrPolygon* b, int op) {
    GrPolygon* r = pYgPolygonPolygonClip(a, b, op);
    const int status = iYgPolygonGetLastOverlayStatus();
    EXPECT_EQ(status, r ? kGrOverlayDone : kGrOverlayEmpty) << "op " << op << ": " << sYgPolygonGetLastOverlayMessage();
    return AreaOf(r);
  };
  const int kPairs = 150;
  for (const GeoPoint2d& c : placements) {
    // Pairs in which each kind of contact occurs.
    int sharedVertex = 0, vertexOnEdge = 0, alongEdge = 0, spikeInA = 0, spikeInB = 0;
    for (int k = 0; k < kPairs; ++k) {
      SCOPED_TRACE(testing::Message() << "pair " << k << " about " << c.x << ", " << c.y);
      std::vector<GeoPoint2d> a = StarRing(rng, c, count(rng), 2.0, 10.0);
      // b: its own points, a's vertices, points on a's edges (rounded as computed) and whole edges of a.
      std::vector<GeoPoint2d> b = StarRing(rng, {c.x, c.y}, count(rng), 2.0, 10.0);
      const size_t n = a.size();
      bool shared = false, onEdge = false, along = false;
      for (size_t i = 0; i < n; ++i) {
        const GeoPoint2d& p = a[i];
        const GeoPoint2d& q = a[(i + 1) % n];
        const double pick = unit(rng);
        const double t = unit(rng);
        const GeoPoint2d on{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        if (pick < 0.25) {
          b.push_back(p);  // shared vertex
          shared = true;
        } else if (pick < 0.45) {
          b.push_back(on);  // vertex on an edge
          onEdge = true;
        } else if (pick < 0.6) {
          // a stretch of a's edge: the edge's ends, or one end and a point on it
          b.push_back(p);
          b.push_back(unit(rng) < 0.5 ? q : on);
          along = true;
        }
      }
      SortAbout(c, &b);
      b.erase(std::unique(b.begin(), b.end(), [](const GeoPoint2d& l, const GeoPoint2d& r) { return l.x == r.x && l.y == r.y; }),
              b.end());
      if (unit(rng) < 0.3) {
        AddSpike(c, static_cast<size_t>(rng() % a.size()), 0.5 * unit(rng), &a);
        ++spikeInA;
      }
      if (unit(rng) < 0.3) {
        AddSpike(c, static_cast<size_t>(rng() % b.size()), 1e-6 + unit(rng), &b);
        ++spikeInB;
      }
      sharedVertex += shared;
      vertexOnEdge += onEdge;
      alongEdge += along;

      GrPolygon* pa = RingOf(a);
      GrPolygon* pb = RingOf(b);
      const double areaA = dYgPolygonRegionArea(pa, kGrFillEvenOdd);
      const double areaB = dYgPolygonRegionArea(pb, kGrFillEvenOdd);
      ASSERT_GT(areaA, 0.0);
      ASSERT_GT(areaB, 0.0);
      const double tol = 1e-9 * std::max(areaA, areaB);
      const double both = overlayArea(pa, pb, kGrClipIntersection);
      EXPECT_GT(both, 0.0);
      const double aLessB = overlayArea(pa, pb, kGrClipDifference);
      const double bLessA = overlayArea(pb, pa, kGrClipDifference);
      const double either = overlayArea(pa, pb, kGrClipUnion);
      EXPECT_NEAR(both + aLessB, areaA, tol);
      EXPECT_NEAR(both + bLessA, areaB, tol);
      EXPECT_NEAR(either, areaA + areaB - both, tol);
      vYgPolygonDelete(pa);
      vYgPolygonDelete(pb);
    }
    SCOPED_TRACE(testing::Message() << "pairs about " << c.x << ", " << c.y);
    for (int pairsWith : {sharedVertex, vertexOnEdge, alongEdge, spikeInA, spikeInB}) EXPECT_GE(pairsWith, kPairs / 5);
  }
}

// A ring may touch itself (at a vertex or along a stretch) and still bound a region; a ring that
// crosses itself bounds none.
TEST(GraphicsOverlay, RingsThatTouchThemselvesAreRegionsAndCrossingRingsAreNot) {
  struct Case {
    const char* name;
    std::vector<GeoPoint2d> ring;
    double area;  // -1: no valid region
  };
  const Case cases[] = {
      // Two triangles on the bottom edge, meeting at (5, 0).
      {"touching at a vertex", {{0, 0}, {0, 3}, {5, 0}, {10, 3}, {10, 0}}, 15.0},
      // Two triangles that meet at (2, 2), each passing by on its own side.
      {"touching itself at a vertex", {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}, {0, 0.5}}, 8.5},
      // A square with a square hole reached by a cut without width along y = 5.
      {"hole through a cut",
       {{0, 0}, {10, 0}, {10, 5}, {7, 5}, {7, 3}, {3, 3}, {3, 7}, {7, 7}, {7, 5}, {10, 5}, {10, 10}, {0, 10}},
       84.0},
      {"crossing in the middle of two edges", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, -1.0},
      // The two passes through (3, 3) cross there: one lobe runs each way.
      {"crossing at a vertex", {{0, 0}, {6, 0}, {3, 3}, {0, 5}, {6, 5}, {3, 3}}, -1.0},
      // The inner loop of a cut runs the way of the outer one: the ring winds twice round it.
      {"winding twice round a cut",
       {{0, 0}, {10, 0}, {10, 5}, {7, 5}, {7, 7}, {3, 7}, {3, 3}, {7, 3}, {7, 5}, {10, 5}, {10, 10}, {0, 10}},
       -1.0},
      {"winding twice", {{0, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 3}, {0, 3}}, -1.0},
  };
  GrPolygon* big = Square(-20, -20, 20, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrPolygon* p = RingOf(c.ring);
    for (int rule : {kGrFillEvenOdd, kGrFillNonZero}) {
      EXPECT_NEAR(dYgPolygonRegionArea(p, rule), c.area, 1e-9) << "fill rule " << rule;
    }
    GrPolygon* r = pYgPolygonPolygonClip(p, big, kGrClipIntersection);
    EXPECT_EQ(r != nullptr, c.area > 0);
    if (r) {
      EXPECT_NEAR(dYgPolygonArea(r, nullptr), c.area, 1e-9);
    }
    vYgPolygonDelete(r);
    vYgPolygonDelete(p);
  }
  vYgPolygonDelete(big);
}

// Joining strips of a 3D surface: every input vertex on the joined outline stays, with its height,
// also where the outline runs straight through it in plan.
TEST(GraphicsOverlay, JoinKeepsEveryInputVertexOnTheOutline) {
  struct Case {
    const char* name;
    std::vector<GeoPoint3d> first, second;
    std::vector<GeoPoint3d> kept;  // vertices of the joined outline with their heights
    double area;
  };
  const Case cases[] = {
      {"strips side by side",
       {{0, 0, 1}, {0, 5, 4}, {10, 5, 3}, {10, 0, 2}},
       {{10, 0, 2}, {10, 5, 3}, {20, 5, 6}, {20, 0, 5}},
       {{0, 0, 1}, {0, 5, 4}, {10, 5, 3}, {20, 5, 6}, {20, 0, 5}, {10, 0, 2}},
       100.0},
      // Crowns on the cross lines: those of the outer ends stay, the one on the shared line is inside.
      {"crowns on the cross lines",
       {{0, 0, 1}, {0, 2.5, 9}, {0, 5, 4}, {10, 5, 3}, {10, 2.5, 8}, {10, 0, 2}},
       {{10, 0, 2}, {10, 2.5, 8}, {10, 5, 3}, {20, 5, 6}, {20, 2.5, 7}, {20, 0, 5}},
       {{0, 0, 1}, {0, 2.5, 9}, {0, 5, 4}, {10, 5, 3}, {20, 5, 6}, {20, 2.5, 7}, {20, 0, 5}, {10, 0, 2}},
       100.0},
      {"a vertex in the middle of an edge",
       {{0, 0, 1}, {0, 5, 4}, {5, 5, 9}, {10, 5, 3}, {10, 0, 2}},
       {{10, 0, 2}, {10, 5, 3}, {20, 5, 6}, {20, 0, 5}},
       {{0, 0, 1}, {0, 5, 4}, {5, 5, 9}, {10, 5, 3}, {20, 5, 6}, {20, 0, 5}, {10, 0, 2}},
       100.0},
      {"strips in a line along x",
       {{0, 0, 1}, {5, 0, 2}, {5, 1, 3}, {0, 1, 4}},
       {{5, 0, 2}, {10, 0, 5}, {10, 1, 6}, {5, 1, 3}},
       {{0, 0, 1}, {5, 0, 2}, {10, 0, 5}, {10, 1, 6}, {5, 1, 3}, {0, 1, 4}},
       10.0},
  };
  const std::pair<double, double> offsets[] = {{0, 0}, {6600000, 1200000}};
  for (const Case& c : cases) {
    for (const auto& offset : offsets) {
      const double dx = offset.first, dy = offset.second;
      SCOPED_TRACE(testing::Message() << c.name << ", moved by " << dx << ", " << dy);
      auto make = [&](const std::vector<GeoPoint3d>& pts) {
        GrPolygon* p = YgPolygonCreate(0, 0, 1);
        for (const GeoPoint3d& q : pts) LiLineAddP(p, nullptr, {q.x + dx, q.y + dy, q.z});
        vLiLineSetAsPolygon(p, 1);
        return p;
      };
      GrPolygon* first = make(c.first);
      GrPolygon* second = make(c.second);
      ASSERT_TRUE(boYgPolygonConnectPreserve3d(first, second));
      EXPECT_EQ(Parts(first), 1);
      EXPECT_NEAR(dYgPolygonArea(first, nullptr), c.area, 1e-6);
      std::vector<GeoPoint3d> got;
      for (const GrElm* e = LiElmGetFirst(first); e; e = LiElmGetNext(e)) {
        GeoPoint3d p;
        vLiElmGetP(first, e, &p);
        got.push_back({p.x - dx, p.y - dy, p.z});
      }
      for (const GeoPoint3d& k : c.kept) {
        auto at = std::find_if(got.begin(), got.end(), [&](const GeoPoint3d& p) { return p.x == k.x && p.y == k.y; });
        ASSERT_NE(at, got.end()) << "no vertex at " << k.x << ", " << k.y;
        EXPECT_DOUBLE_EQ(at->z, k.z) << "at " << k.x << ", " << k.y;
      }
      vYgPolygonDelete(first);
      vYgPolygonDelete(second);
    }
  }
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

// Every overlay call tells a result, an empty result, a refused input and a failure apart
// (iYgPolygonGetLastOverlayStatus), with a reason for the last two; a refused call leaves what it was
// given unchanged, and the next call starts afresh.
TEST(GraphicsOverlay, OutcomeTellsEmptyResultsFromRefusalsAndFailures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  GrPolygon* a = Square(0, 0, 2, 2);
  GrPolygon* b = Square(1, 0, 3, 2);
  GrPolygon* far = Square(5, 5, 6, 6);
  GrPolygon* bow = Poly({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
  GrPolygon* withNan = Poly({{{0, 0}, {2, 0}, {nan, 2}, {0, 2}}});
  GrPolygon* huge = Square(0, 0, 1e60, 1e60);             // beyond kGrOverlayMaxCoordinate
  GrPolygon* large = Square(-1e40, -1e40, 1e40, 1e40);    // within it
  GrPolygon* largeB = Square(0, -2e40, 2e40, 2e40);
  GrPolygon* empty = YgPolygonCreate(0, 0, 0);
  GrPolygon* joined = Square(0, 0, 2, 2);
  GrLine* crossing = LiLineCreate(0, 0, 0);
  LiLineAddP(crossing, nullptr, {-1, 1, 0});
  LiLineAddP(crossing, nullptr, {3, 1, 0});
  GrLine* copied = LiLineCreate(0, 0, 0);
  const GeoBox2d inBox{1, 1, 3, 3}, offBox{10, 10, 11, 11}, nanBox{0, 0, nan, 1}, hugeBox{0, 0, 1e60, 1};
  // Calls answer whether they gave a result; results are deleted at once.
  auto clip = [](const GrPolygon* p, const GrPolygon* q, int op) {
    GrPolygon* r = pYgPolygonPolygonClip(p, q, op);
    vYgPolygonDelete(r);
    return r != nullptr;
  };
  auto lineClip = [](const GrLine* line, const GrPolygon* p, int mode) {
    GrLine* r = pLiLinePolygonClip(line, p, mode);
    vLiLineDelete(r);
    return r != nullptr;
  };
  auto area = [](const GrPolygon* p) { return dYgPolygonRegionArea(p, kGrFillEvenOdd) > 0.0; };
  struct Case {
    const char* name;
    std::function<bool()> call;
    int status;
  };
  const Case cases[] = {
      {"overlapping squares", [&] { return clip(a, b, kGrClipIntersection); }, kGrOverlayDone},
      {"squares apart", [&] { return clip(a, far, kGrClipIntersection); }, kGrOverlayEmpty},
      {"a square less itself", [&] { return clip(a, a, kGrClipDifference); }, kGrOverlayEmpty},
      {"squares of 1e40", [&] { return clip(large, largeB, kGrClipUnion); }, kGrOverlayDone},
      {"no second polygon", [&] { return clip(a, nullptr, kGrClipUnion); }, kGrOverlayRefused},
      {"unknown operation", [&] { return clip(a, b, 4); }, kGrOverlayRefused},
      {"a ring crossing itself", [&] { return clip(bow, b, kGrClipUnion); }, kGrOverlayRefused},
      {"a point not a number", [&] { return clip(a, withNan, kGrClipUnion); }, kGrOverlayRefused},
      {"a point of 1e60", [&] { return clip(huge, a, kGrClipIntersection); }, kGrOverlayRefused},
      {"islands of squares apart",
       [&] {
         GrPolygon* r = pYgPolygonPolygonClipAndSortPartsForIslands(a, far, kGrClipIntersection, kGrClipSortIslands);
         vYgPolygonDelete(r);
         return r != nullptr;
       },
       kGrOverlayEmpty},
      {"joining squares apart", [&] { return boYgPolygonConnectPreserve3d(joined, far); }, kGrOverlayDone},
      {"joining a ring crossing itself", [&] { return boYgPolygonConnectPreserve3d(joined, bow); }, kGrOverlayRefused},
      {"area of a square", [&] { return area(a); }, kGrOverlayDone},
      {"area of an empty polygon", [&] { return area(empty); }, kGrOverlayEmpty},
      {"area of a ring crossing itself", [&] { return area(bow); }, kGrOverlayRefused},
      {"copy clipped to a box", [&] { return boLiLineElmsCopyWithClip(copied, a, &inBox, 0.0); }, kGrOverlayDone},
      {"copy clipped to a box apart", [&] { return boLiLineElmsCopyWithClip(copied, a, &offBox, 0.0); },
       kGrOverlayEmpty},
      {"copy clipped to a box not a number", [&] { return boLiLineElmsCopyWithClip(copied, a, &nanBox, 0.0); },
       kGrOverlayRefused},
      {"copy clipped to a box of 1e60", [&] { return boLiLineElmsCopyWithClip(copied, a, &hugeBox, 0.0); },
       kGrOverlayRefused},
      {"line across a square", [&] { return lineClip(crossing, a, kGrLineClipInside); }, kGrOverlayDone},
      {"line past a square", [&] { return lineClip(crossing, far, kGrLineClipInside); }, kGrOverlayEmpty},
      {"line clipped by a point not a number", [&] { return lineClip(crossing, withNan, kGrLineClipInside); },
       kGrOverlayRefused},
      {"line clipped in no mode", [&] { return lineClip(crossing, a, 0); }, kGrOverlayRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = iLiElmGetCount(copied);
    const double joinedArea = dYgPolygonArea(joined, nullptr);
    EXPECT_EQ(c.call(), c.status == kGrOverlayDone);
    EXPECT_EQ(iYgPolygonGetLastOverlayStatus(), c.status);
    const std::string message = sYgPolygonGetLastOverlayMessage();
    EXPECT_EQ(message.empty(), c.status >= kGrOverlayDone) << message;
    if (c.status != kGrOverlayDone) {
      EXPECT_EQ(iLiElmGetCount(copied), before);
      EXPECT_EQ(dYgPolygonArea(joined, nullptr), joinedArea);
    }
  }
  EXPECT_EQ(dYgPolygonRegionArea(bow, kGrFillEvenOdd), -1.0);  // refused
  EXPECT_EQ(dYgPolygonRegionArea(empty, kGrFillEvenOdd), 0.0);  // empty
  for (GrPolygon* p : {a, b, far, bow, withNan, huge, large, largeB, empty, joined}) vYgPolygonDelete(p);
  vLiLineDelete(crossing);
  vLiLineDelete(copied);
}

// When the overlay engine itself fails (here on coordinates whose products overflow, which the public
// calls refuse before they reach it), the overlay answers false with an empty result, and the outcome
// is a failure with the engine's reason.
TEST(GraphicsOverlay, EngineFailureIsReportedWithItsReason) {
  const double s = 1e300;
  const GrRegion square{{{{-s, -s}, {s, -s}, {s, s}, {-s, s}}, {}}};
  const GrRegion diamond{{{{0, -1.5 * s}, {1.5 * s, 0}, {0, 1.5 * s}, {-1.5 * s, 0}}, {}}};
  for (int op : {kGrClipIntersection, kGrClipDifference, kGrClipUnion}) {
    SCOPED_TRACE(testing::Message() << "op " << op);
    GrRegion out{{{{0, 0}, {1, 0}, {0, 1}}, {}}};
    {
      GrOverlayCall call;
      EXPECT_FALSE(grRegionOverlay(square, diamond, op, 1e-9, &out));
    }
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(iYgPolygonGetLastOverlayStatus(), kGrOverlayFailed);
    EXPECT_STRNE(sYgPolygonGetLastOverlayMessage(), "");
  }
  // The next call starts afresh.
  GrPolygon* a = Square(0, 0, 2, 2);
  EXPECT_EQ(dYgPolygonRegionArea(a, kGrFillEvenOdd), 4.0);
  EXPECT_EQ(iYgPolygonGetLastOverlayStatus(), kGrOverlayDone);
  EXPECT_STREQ(sYgPolygonGetLastOverlayMessage(), "");
  vYgPolygonDelete(a);
}

// Only the overlay calls leave an outcome: other calls on polygons, also those that read curves as the
// overlay does (the point test) and meet points it refuses, leave the status and message of the last
// overlay call as they were, whether that gave a result, was refused or failed.
TEST(GraphicsOverlay, CallsOtherThanOverlaysLeaveTheOutcomeOfTheLastOverlay) {
  // Rectangles 2s wide topped by an arc from (s, 0) to (-s, 0): at coordinates of 4e50 (the overlay
  // refuses their points), with points within kGrOverlayMaxCoordinate but an arc that bulges beyond it
  // (it refuses the chord points), and at plan coordinates; and a square.
  auto arcTopped = [](double s, double radius, int largeArc) {
    GrPolygon* p = Poly({{{-s, -s}, {s, -s}, {s, 0}, {-s, 0}}});
    boLiElmSet2pArc(p, LiElmGetNext(LiElmGetNext(LiElmGetFirst(p))), radius, largeArc);
    return p;
  };
  struct Fixture {
    const char* name;
    GrPolygon* polygon;
    double top;  // the highest point of its outline
  };
  const Fixture fixtures[] = {
      {"arc at 4e50", arcTopped(4e50, -4e50, 0), 4e50},
      {"arc bulging beyond the largest coordinate", arcTopped(9e49, -1e50, 1), 1e50 + std::sqrt(1e100 - 81e98)},
      {"arc at plan coordinates", arcTopped(1, -1, 0), 1},
      {"square", Square(0, 0, 2, 2), 2},
  };
  for (const Fixture& f : fixtures) {
    int parts = 0;
    const int* sizes = nullptr;
    const GrVertexArray3d* array = pLiLineCreateVertexArray3d(f.polygon, kGrOverlayChordTol);
    const GeoPoint3d* pts = pGrGetVertexArray3d(array, &parts, &sizes);
    ASSERT_EQ(parts, 1) << f.name;
    double top = -HUGE_VAL;
    for (int i = 0; i < sizes[0]; ++i) top = std::max(top, pts[i].y);
    EXPECT_NEAR(top, f.top, 1e-6 * f.top) << f.name;
  }
  GrPolygon* a = Square(0, 0, 2, 2);
  GrPolygon* b = Square(1, 0, 3, 2);
  GrPolygon* bow = Poly({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
  // Overlay calls that leave each outcome before the call under test.
  auto clip = [](const GrPolygon* p, const GrPolygon* q, int op) { vYgPolygonDelete(pYgPolygonPolygonClip(p, q, op)); };
  struct Before {
    const char* name;
    std::function<void()> call;
    int status;
  };
  const Before befores[] = {
      {"after a clip with a result", [&] { clip(a, b, kGrClipIntersection); }, kGrOverlayDone},
      {"after a refused clip", [&] { clip(bow, b, kGrClipUnion); }, kGrOverlayRefused},
      {"after a failed overlay",
       [] {
         const double s = 1e300;  // products overflow: the engine fails (see above)
         const GrRegion square{{{{-s, -s}, {s, -s}, {s, s}, {-s, s}}, {}}};
         const GrRegion diamond{{{{0, -1.5 * s}, {1.5 * s, 0}, {0, 1.5 * s}, {-1.5 * s, 0}}, {}}};
         GrRegion out;
         GrOverlayCall call;
         grRegionOverlay(square, diamond, kGrClipIntersection, 1e-9, &out);
       },
       kGrOverlayFailed},
  };
  // Calls that are no overlay calls; those that change a polygon work on a copy of it.
  auto copyOf = [](const GrPolygon* p) {
    GrPolygon* c = YgPolygonCreate(0, 0, 0);
    boYgPolygonCopy(c, p);
    return c;
  };
  struct Call {
    const char* name;
    std::function<void(const GrPolygon*)> call;
  };
  const Call calls[] = {
      {"point test inside",
       [](const GrPolygon* p) {
         GeoBox2d box;
         vYgPolygonGetExtent(p, &box);
         boYgPolygonCheckPointInside(p, {0.5 * box.minX + 0.5 * box.maxX, 0.5 * box.minY + 0.5 * box.maxY});
       }},
      {"point test far outside", [](const GrPolygon* p) { boYgPolygonCheckPointInside(p, {-1e51, 1e51}); }},
      {"point test with a point not a number",
       [](const GrPolygon* p) { boYgPolygonCheckPointInside(p, {std::numeric_limits<double>::quiet_NaN(), 0}); }},
      {"area",
       [](const GrPolygon* p) {
         GeoPoint2d centroid;
         dYgPolygonArea(p, &centroid);
       }},
      {"part area", [](const GrPolygon* p) { dYgPolygonPartArea(p, LiElmGetFirst(p), nullptr); }},
      {"length", [](const GrPolygon* p) { dLiLineLength(p); }},
      {"vertex array", [](const GrPolygon* p) { pLiLineCreateVertexArray3d(p, kGrOverlayChordTol); }},
      {"removing short elements",
       [&](const GrPolygon* p) {
         GrPolygon* c = copyOf(p);
         iYgPolygonRemoveShorterElementsThan(c, 0, 1e-3);
         vYgPolygonDelete(c);
       }},
      {"parallel",
       [&](const GrPolygon* p) {
         GrPolygon* c = copyOf(p);
         boYgPolygonParallel(c, 0.5);
         vYgPolygonDelete(c);
       }},
      {"split into parts",
       [](const GrPolygon* p) {
         GrPolygonSet* set = YgPolygonsCreate(0, 0);
         vYgPolygonSequenceGeometrySplitPartsToPolygons(p, set);
         vYgPolygonsDelete(set);
       }},
      {"net outline appended",
       [&](const GrPolygon* p) {
         GrNet* net = TrNetCreate();
         for (const GrElm* e = LiElmGetFirst(p); e; e = LiElmGetNext(e)) {
           GeoPoint3d q;
           vLiElmGetP(p, e, &q);
           iTrNetAddP(net, q);
         }
         iTrNetAddTriangle(net, 0, 1, 2);
         iTrNetAddTriangle(net, 0, 2, 3);
         GrPolygon* c = copyOf(p);
         boTrNetGenerateLimitContours(0, net, c);
         vYgPolygonDelete(c);
         vTrNetDelete(net);
       }},
  };
  for (const Fixture& f : fixtures) {
    for (const Before& before : befores) {
      for (const Call& c : calls) {
        SCOPED_TRACE(testing::Message() << c.name << " on " << f.name << " " << before.name);
        before.call();
        ASSERT_EQ(iYgPolygonGetLastOverlayStatus(), before.status);
        const std::string message = sYgPolygonGetLastOverlayMessage();
        c.call(f.polygon);
        EXPECT_EQ(iYgPolygonGetLastOverlayStatus(), before.status);
        EXPECT_EQ(sYgPolygonGetLastOverlayMessage(), message);
      }
    }
  }
  for (const Fixture& f : fixtures) vYgPolygonDelete(f.polygon);
  for (GrPolygon* p : {a, b, bow}) vYgPolygonDelete(p);
}

// Heights of overlay result vertices: a vertex at an input point takes its height; one that the
// overlay's fallbacks moved (by snapping or snap-rounding) takes the height of the nearest input point
// within the cleaning width, and one farther off none. Also where many points share one x or lie
// within the width of each other, and at map coordinates.
TEST(GraphicsOverlay, MovedVerticesTakeTheHeightOfTheNearestInputPointWithinTheCleaningWidth) {
  for (const GeoPoint2d& o : {GeoPoint2d{0, 0}, GeoPoint2d{6600123.4, 1234567.8}}) {
    SCOPED_TRACE(testing::Message() << "about " << o.x << ", " << o.y);
    const double w = grRegionCleanWidth(std::max({1.0, std::fabs(o.x), std::fabs(o.y)}) + 100.0);
    // A square with heights, a ring of 2,000 points on one x (a vertical edge cut into pieces), and
    // two points 0.8 widths apart.
    std::vector<GrRing> rings{{{o.x, o.y, 1}, {o.x + 10, o.y, 2}, {o.x + 10, o.y + 10, 3}, {o.x, o.y + 10, 4}}, {}};
    for (int i = 0; i < 2000; ++i) rings[1].push_back({o.x + 50, o.y + 0.01 * i, 100.0 + i});
    rings[1].push_back({o.x + 60, o.y, 0});
    rings.push_back({{o.x + 80, o.y, 7}, {o.x + 80 + 0.8 * w, o.y, 8}, {o.x + 90, o.y + 5, 9}});
    GrPointHeights heights;
    heights.Add(rings);
    heights.Build();
    struct Case {
      const char* name;
      double x, y;  // relative to o
      double z;     // -1: none
    };
    const Case cases[] = {
        {"at a corner", 10, 10, 3},
        {"half a width off a corner in x", 10 + 0.5 * w, 10, 3},
        {"half a width off a corner in y", 0, 10 - 0.5 * w, 4},
        {"off a corner on the diagonal", 0.6 * w, 0.6 * w, 1},
        {"two widths off a corner", 10 + 2 * w, 10, -1},
        {"on an edge, away from its points", 5, 0, -1},
        {"on the line of points, off it by half a width", 50 + 0.5 * w, 0.01 * 1234, 1334},
        {"on the line of points, between two", 50, 0.01 * 1234 + 0.005, -1},
        {"between two points 0.8 widths apart, nearer the second", 80 + 0.5 * w, 0, 8},
        {"between two points 0.8 widths apart, nearer the first", 80 + 0.3 * w, 0, 7},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const double x = o.x + c.x, y = o.y + c.y;
      double z = -1;
      if (!heights.Find(x, y, &z)) heights.Near(x, y, w, &z);
      EXPECT_EQ(z, c.z);
    }
  }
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
  // A rectangle topped by a half circle of radius 1 about (0, 0): read along its chords.
  GrPolygon* dome = Poly({{{-1, -1}, {1, -1}, {1, 0}, {-1, 0}}});
  ASSERT_TRUE(boLiElmSet2pArc(dome, LiElmGetNext(LiElmGetNext(LiElmGetFirst(dome))), -1.0, 0));
  const Case domeCases[] = {{{0, 0.99}, true}, {{0.7, 0.7}, true}, {{0.72, 0.72}, false}, {{0, 0.998}, true}, {{0, -1}, true}};
  for (const Case& c : domeCases) {
    EXPECT_EQ(boYgPolygonCheckPointInside(dome, c.p), c.inside) << c.p.x << " " << c.p.y;
  }
  vYgPolygonDelete(dome);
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
