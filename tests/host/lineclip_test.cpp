// Lines clipped by polygons, and the loops of a line removed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/testlines.h"
#include "vx2gr.h"

namespace {

using vnt_test::ExpectPoints;
using vnt_test::Kinds;
using vnt_test::LinePtr;
using vnt_test::MakeLine;
using vnt_test::MakeParts;
using vnt_test::Points;

// Short names for the element kinds, so that an expected sequence reads as one row: S, S, I, S, E
// is a part of three points followed by a part of two.
constexpr int S = kGrElmStraight;
constexpr int I = kGrElmInvisible;
constexpr int E = kGrElmEnd;
constexpr int kIn = kGrLineClipInside;
constexpr int kOut = kGrLineClipOutside;

using Parts = std::vector<std::vector<GeoPoint3d>>;

// Only the four corners are given: the flag makes the line a polygon, whose closing stretch from
// (0, 1) back to (0, 0) is implied.
LinePtr UnitSquare() { return MakeLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true); }

// The result's parts: the points of each run ended by an invisible element or the line's end.
Parts PartsOf(const GrLine* line) {
  // Starts with one open part, so a line without elements gives one empty part rather than none.
  Parts out(1);
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(line, e, &p);
    out.back().push_back(p);
    // An invisible element's own vertex is the last point of its part, since it is the stretch
    // after it that is not drawn; hence the point is stored first and the next part opened
    // afterwards. A line ending in an invisible element would show up as an extra, empty part.
    if (LiElmGetType(e) == kGrElmInvisible) out.emplace_back();
  }
  return out;
}

// Compares the parts in plan only; heights are left to the tests that look at them. The ASSERT
// macros return from this helper alone, so a failure here is recorded but the calling test runs
// on. The null check comes first because PartsOf walks the line.
void ExpectParts(const GrLine* line, const Parts& want, double tol = 1e-12) {
  ASSERT_NE(line, nullptr);
  Parts got = PartsOf(line);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(got[i].size(), want[i].size());
    for (size_t j = 0; j < got[i].size(); ++j) {
      EXPECT_NEAR(got[i][j].x, want[i][j].x, tol) << j;
      EXPECT_NEAR(got[i][j].y, want[i][j].y, tol) << j;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Clipping

TEST(LineClip, PartsInsideOrOutsideInTheLinesOrder) {
  LinePtr square = UnitSquare();
  // A square ring with a square hole: inside is between the two.
  LinePtr frame = MakeParts({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}},
                            true);
  struct Case {
    const char* what;
    const GrPolygon* polygon;
    Parts line;
    int mode;
    // The points here leave out z, which is then zero and is not compared. An empty list stands
    // for a null result, not for a line without elements.
    Parts want;  // empty: no result
  };
  // The zigzag row traced: the line enters at x = 0, turns up at (0.5, 0.5) and leaves through the
  // top at (0.5, 1), which ends the first part. It comes back down at (0.8, 1), turns at (0.8,
  // 0.2) and leaves at x = 1. The vertices at y = 2 lie outside and vanish.
  const Case cases[] = {
      {"across, inside", square.get(), {{{-5, 0.5, 0}, {5, 0.5, 0}}}, kIn, {{{0, 0.5}, {1, 0.5}}}},
      {"across, outside", square.get(), {{{-5, 0.5, 0}, {5, 0.5, 0}}}, kOut, {{{-5, 0.5}, {0, 0.5}}, {{1, 0.5}, {5, 0.5}}}},
      {"backwards", square.get(), {{{5, 0.5, 0}, {-5, 0.5, 0}}}, kOut, {{{5, 0.5}, {1, 0.5}}, {{0, 0.5}, {-5, 0.5}}}},
      {"wholly outside, inside", square.get(), {{{-5, 3, 0}, {5, 3, 0}}}, kIn, {}},
      {"wholly outside, outside", square.get(), {{{-5, 3, 0}, {5, 3, 0}}}, kOut, {{{-5, 3}, {5, 3}}}},
      {"wholly inside", square.get(), {{{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}}}, kIn,
       {{{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}}}},
      // Vertices inside stay; crossings of the rings come in between.
      {"zigzag", square.get(), {{{-1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 2, 0}, {0.8, 2, 0}, {0.8, 0.2, 0}, {2, 0.2, 0}}}, kIn,
       {{{0, 0.5}, {0.5, 0.5}, {0.5, 1}}, {{0.8, 1}, {0.8, 0.2}, {1, 0.2}}}},
      {"through a corner", square.get(), {{{-1, -1, 0}, {2, 2, 0}}}, kIn, {{{0, 0}, {1, 1}}}},
      {"touching a corner", square.get(), {{{-1, 1, 0}, {1, -1, 0}}}, kIn, {}},
      {"around a hole", frame.get(), {{{-1, 5, 0}, {11, 5, 0}}}, kIn, {{{0, 5}, {4, 5}}, {{6, 5}, {10, 5}}}},
      {"two parts", square.get(), {{{-1, 0.5, 0}, {0.5, 0.5, 0}}, {{0.5, -1, 0}, {0.5, 0.5, 0}}}, kIn,
       {{{0, 0.5}, {0.5, 0.5}}, {{0.5, 0}, {0.5, 0.5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeParts(c.line);
    // The clip hands back a new line, which the LinePtr deletes; the source line and the polygon
    // stay with their own owners.
    LinePtr got(pLiLinePolygonClip(line.get(), c.polygon, c.mode));
    if (c.want.empty()) {
      EXPECT_EQ(got, nullptr);
      // There is no line to look at in this case, so the checks below, which read the result's
      // elements, must be skipped.
      continue;
    }
    ExpectParts(got.get(), c.want);
    std::vector<int> kinds;
    for (size_t i = 0; i < c.want.size(); ++i) {
      // A part of n points has n - 1 straights, and its last vertex is invisible when another part
      // follows, or the end element when none does. Two parts of two points each thus give S, I,
      // S, E.
      kinds.insert(kinds.end(), c.want[i].size() - 1, S);
      kinds.push_back(i + 1 < c.want.size() ? I : E);
    }
    EXPECT_EQ(Kinds(got.get()), kinds);
    EXPECT_EQ(iLiLineGetElmDataSize(got.get()), 0);
  }
}

TEST(LineClip, KeptVerticesExactAndHeightsAlongTheStretches) {
  LinePtr square = UnitSquare();
  const double x = 0.1 + 0.2;  // a coordinate that no computation gives back exactly
  LinePtr line = MakeLine({{-1, 0.5, 0}, {x, 0.5, 3}, {x, 1.5, 5}}, false, true);
  LinePtr got(pLiLinePolygonClip(line.get(), square.get(), kIn));
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(boLiLineIs3d(got.get()));
  std::vector<GeoPoint3d> pts = Points(got.get());
  ASSERT_EQ(pts.size(), 3u);
  // Compared with EXPECT_EQ on purpose: a vertex inside the polygon has to be carried over bit for
  // bit, not recomputed from a crossing.
  EXPECT_EQ(pts[1].x, x);
  EXPECT_EQ(pts[1].y, 0.5);
  EXPECT_EQ(pts[1].z, 3.0);
  // The first stretch climbs from 0 to 3 between -1 and x, and meets the edge x = 0 after 1 of its
  // 1 + x units, at a height of about 2.31. The second climbs from 3 to 5 while y goes from 0.5 to
  // 1.5, so the top edge is met halfway, at 4.
  EXPECT_NEAR(pts[0].z, 3.0 * 1.0 / (1.0 + x), 1e-12);
  EXPECT_NEAR(pts[2].z, 4.0, 1e-12);
}

TEST(LineClip, StretchOnTheBoundaryKeptByBothModes) {
  LinePtr square = UnitSquare();
  struct Case {
    double y;         // the line runs (-2,y) -> (2,y) along the square's bottom
    double tolerance;  // < 0: the plain form
    Parts inside, outside;
  };
  // With a stretch on the edge, the outside result is the whole line in one piece, not cut at x =
  // 0 and x = 1. In the plain form, 0.0005 above the edge already counts as inside, so the outside
  // result falls into two parts there.
  const Case cases[] = {
      {0.0, 0.001, {{{0, 0}, {1, 0}}}, {{{-2, 0}, {2, 0}}}},
      {0.0005, 0.001, {{{0, 0.0005}, {1, 0.0005}}}, {{{-2, 0.0005}, {2, 0.0005}}}},
      {-0.0005, 0.001, {{{0, -0.0005}, {1, -0.0005}}}, {{{-2, -0.0005}, {2, -0.0005}}}},
      {0.0, -1, {{{0, 0}, {1, 0}}}, {{{-2, 0}, {2, 0}}}},
      // Beyond the tolerance the line lies inside or outside.
      {0.0005, -1, {{{0, 0.0005}, {1, 0.0005}}}, {{{-2, 0.0005}, {0, 0.0005}}, {{1, 0.0005}, {2, 0.0005}}}},
      {-0.0005, -1, {}, {{{-2, -0.0005}, {2, -0.0005}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.tolerance);
    LinePtr line = MakeLine({{-2, c.y, 0}, {2, c.y, 0}});
    // Both modes clip the same line object, so the second pass also relies on the first having
    // left the line and the square as they were.
    for (int mode : {kIn, kOut}) {
      SCOPED_TRACE(mode);
      LinePtr got(c.tolerance < 0 ? pLiLinePolygonClip(line.get(), square.get(), mode)
                                  : pLiLinePolygonClipAdvanced(line.get(), square.get(), mode, c.tolerance));
      const Parts& want = mode == kIn ? c.inside : c.outside;
      if (want.empty()) {
        EXPECT_EQ(got, nullptr);
      } else {
        ExpectParts(got.get(), want);
      }
    }
  }
}

// The clip without the boundary keeps in either mode only what lies off the rings by more than the
// tolerance: a stretch along a ring goes, while a stretch that leaves the ring is kept from there.
TEST(LineClip, WithoutBoundaryNeitherModeKeepsAStretchOnARing) {
  LinePtr square = UnitSquare();
  struct Case {
    const char* what;
    double tolerance;
    Parts line;
    Parts inside, outside;
  };
  auto along = [](double y) { return Parts{{{-2, y, 0}, {2, y, 0}}}; };
  // What remains on either side of the square when the stretch between x = 0 and x = 1 is taken
  // out.
  auto ends = [](double y) { return Parts{{{-2, y}, {0, y}}, {{1, y}, {2, y}}}; };
  // The sides of the tolerance: 7e-7 is within 1e-6 and the stretch goes in both modes, while at
  // 5e-4 it is kept by the one mode it belongs to. In the last row the inside part starts at the
  // corner (0.5, 0) itself, not a tolerance further up.
  const Case cases[] = {
      {"on the bottom", 1e-6, along(0.0), {}, ends(0.0)},
      {"7e-7 above the bottom", 1e-6, along(7e-7), {}, ends(7e-7)},
      {"7e-7 below the bottom", 1e-6, along(-7e-7), {}, ends(-7e-7)},
      {"5e-4 above the bottom", 1e-6, along(5e-4), {{{0, 5e-4}, {1, 5e-4}}}, ends(5e-4)},
      {"5e-4 below the bottom", 1e-6, along(-5e-4), {}, {{{-2, -5e-4}, {2, -5e-4}}}},
      {"4e-4 above the bottom, tolerance 5e-4", 5e-4, along(4e-4), {}, ends(4e-4)},
      {"4e-4 below the bottom, tolerance 5e-4", 5e-4, along(-4e-4), {}, ends(-4e-4)},
      {"6e-4 below the bottom, tolerance 5e-4", 5e-4, along(-6e-4), {}, {{{-2, -6e-4}, {2, -6e-4}}}},
      {"along the bottom, then up", 1e-6, {{{-1, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}}}, {{{0.5, 0}, {0.5, 0.5}}},
       {{{-1, 0}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeParts(c.line);
    for (int mode : {kIn, kOut}) {
      SCOPED_TRACE(mode);
      LinePtr got(pLiLinePolygonClipWithoutBoundary(line.get(), square.get(), mode, c.tolerance));
      const Parts& want = mode == kIn ? c.inside : c.outside;
      if (want.empty()) {
        EXPECT_EQ(got, nullptr);
      } else {
        ExpectParts(got.get(), want);
      }
    }
  }
}

TEST(LineClip, HalfPlaneAboveARayWithFarCorners) {
  const GeoPoint2d p{3, 5};
  const double angle = 0.1, far = 1e6, c = std::cos(angle), s = std::sin(angle);
  // The point p sits in the middle of the long lower edge, with a corner a million units away
  // along the ray in each direction, so the polygon acts as everything above the slanted line
  // through p.
  LinePtr half = MakeLine({{p.x, p.y, 0},
                           {p.x + far * c, p.y + far * s, 0},
                           {p.x + far * c, p.y + far * s + far, 0},
                           {p.x - far * c, p.y - far * s + far, 0},
                           {p.x - far * c, p.y - far * s, 0}},
                          true);
  LinePtr line = MakeLine({{-10, 0, 0}, {10, 10, 0}});
  // The line climbs at 0.5, steeper than the ray's tan(0.1), so it is below the ray, and therefore
  // outside the polygon, only up to the crossing.
  LinePtr got(pLiLinePolygonClipAdvanced(line.get(), half.get(), kOut, 0.001));
  ExpectParts(got.get(), {{{-10, 0}, {-0.753140, 4.623430}}}, 1e-6);
  // The crossing itself, from y = 0.5 x + 5 and y = 5 + tan(0.1) (x - 3).
  const double k = std::tan(angle), x = -3 * k / (0.5 - k);
  // Tighter than the check against rounded figures above: the far corners must not cost the
  // crossing its accuracy.
  ExpectParts(got.get(), {{{-10, 0}, {x, 0.5 * x + 5}}}, 1e-9);
  // A stretch that lies on the ray stays with mode 2.
  LinePtr onRay = MakeLine({{p.x - 10 * c, p.y - 10 * s, 0}, {p.x + 10 * c, p.y + 10 * s, 0}});
  // The line passes through p, where two edges in the same direction meet; the expected result has
  // two points, so that corner must not split it.
  LinePtr kept(pLiLinePolygonClipAdvanced(onRay.get(), half.get(), kOut, 0.001));
  ExpectParts(kept.get(), {{{p.x - 10 * c, p.y - 10 * s}, {p.x + 10 * c, p.y + 10 * s}}});
}

TEST(LineClip, CurvesAsChords) {
  LinePtr square = UnitSquare();
  // Clockwise over the top of (0.5, 0) with radius 0.8: inside the square from x = 0 to x = 1.
  LinePtr arc(LiLineCreate(0, 0, 0));
  LiLineAddP(arc.get(), nullptr, {-0.3, 0, 0});
  // The end points are 1.6 apart, twice the radius, so this is a half circle about (0.5, 0). Its
  // top at y = 0.8 stays below the square's upper edge, which leaves the sides x = 0 and x = 1 as
  // the places where it is cut.
  LiLineAddArc2PTo(arc.get(), nullptr, {1.3, 0, 0}, 0.8, 0);
  LinePtr got(pLiLinePolygonClip(arc.get(), square.get(), kIn));
  ASSERT_NE(got, nullptr);
  std::vector<GeoPoint3d> pts = Points(got.get());
  ASSERT_GT(pts.size(), 10u);
  const double y = std::sqrt(0.8 * 0.8 - 0.25);
  // The cut lies on the edge, so x is exact; y is taken from a chord and may differ from the arc's
  // 0.6245 by the chord's offset.
  EXPECT_NEAR(pts.front().x, 0.0, 1e-12);
  EXPECT_NEAR(pts.front().y, y, 0.001);
  EXPECT_NEAR(pts.back().x, 1.0, 1e-12);
  EXPECT_NEAR(pts.back().y, y, 0.001);
  for (const GeoPoint3d& q : pts) EXPECT_NEAR(std::hypot(q.x - 0.5, q.y), 0.8, 0.001);
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(got.get()));
}

TEST(LineClip, RefusedInputs) {
  LinePtr square = UnitSquare();
  LinePtr line = MakeLine({{-1, 0.5, 0}, {2, 0.5, 0}});
  LinePtr bowTie = MakeLine({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, true);
  EXPECT_EQ(pLiLinePolygonClip(nullptr, square.get(), kIn), nullptr);
  EXPECT_EQ(pLiLinePolygonClip(line.get(), nullptr, kIn), nullptr);
  EXPECT_EQ(pLiLinePolygonClip(line.get(), square.get(), 3), nullptr);
  // The ring crosses itself at (0.5, 0.5). The outside mode is used because the line has stretches
  // well clear of the ring, so null here means a refusal and not that nothing was left.
  EXPECT_EQ(pLiLinePolygonClip(line.get(), bowTie.get(), kOut), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Loops

TEST(LineLoops, CutOutAtTheirCrossing) {
  struct Case {
    const char* what;
    std::vector<GeoPoint3d> line;
    bool polygon;
    bool removed;
    std::vector<GeoPoint3d> want;
  };
  // In the first row the stretch down x = 2 crosses the first one at (2, 0); the three vertices
  // between are replaced by that point. In the ring, the closing stretch from (2, 2) to (0, 0)
  // takes part too and crosses at (1, 1).
  const Case cases[] = {
      {"one loop", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, -2, 0}, {6, -2, 0}}, false, true,
       {{0, 0}, {2, 0}, {2, -2}, {6, -2}}},
      // A loop inside a loop goes with it.
      {"nested", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {7, 5, 0}, {7, 1, 0}, {9, 1, 0}, {9, 3, 0}, {5, 3, 0}, {5, -2, 0}},
       false, true, {{0, 0}, {5, 0}, {5, -2}}},
      // A line that comes back through a vertex of its own.
      {"through a vertex", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {2, 0, 0}, {4, 0, 0}}, false, true,
       {{0, 0}, {2, 0}, {4, 0}}},
      {"no loop", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, false, false, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
      // A closed line is no loop of itself.
      {"closed", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 0, 0}}, false, false, {{0, 0}, {4, 0}, {4, 2}, {0, 0}}},
      // A figure-of-eight ring loses the lobe without its first vertex.
      {"ring", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, true, true, {{0, 0}, {2, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeLine(c.line, c.polygon);
    // The line is changed in place and the return value tells whether a loop was cut out; when it
    // is false, the points must come out as they went in.
    EXPECT_EQ(boLiLineRemoveSelfIntersectionsAdvanced(line.get(), 1), c.removed);
    ExpectPoints(line.get(), c.want, 1e-12);
  }
}

TEST(LineLoops, HeightAtTheCrossingPartEndsAndRefusals) {
  // 3D, with the loop in the first of two parts: the crossing takes the height along the first stretch.
  LinePtr line = MakeParts({{{0, 0, 0}, {4, 0, 8}, {4, 2, 0}, {2, 2, 0}, {2, -2, 0}}, {{10, 0, 1}, {11, 0, 1}}}, false, true);
  ASSERT_TRUE(boLiLineRemoveSelfIntersectionsAdvanced(line.get(), 1));
  // At x = 2 the first stretch is halfway from 0 to 8, which gives 4, while the later stretch
  // through the same point has height 0. The second part passes through unchanged.
  ExpectPoints(line.get(), {{0, 0, 0}, {2, 0, 4}, {2, -2, 0}, {10, 0, 1}, {11, 0, 1}}, 1e-12, true);
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, S, I, S, E}));
  // A ring whose lobe holds its last element hands that element's kind on.
  LinePtr rings = MakeParts({{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}}, true);
  ASSERT_TRUE(boLiLineRemoveSelfIntersectionsAdvanced(rings.get(), 1));
  // The removed vertex (2, 2) was the invisible one that ended the first ring. The crossing (1, 1)
  // has to become invisible in its place, or the two rings would run together.
  EXPECT_EQ(Kinds(rings.get()), (std::vector<int>{S, S, I, S, S, E}));

  LinePtr loop = MakeLine({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, -2, 0}});
  // This line has a loop that could be cut at (2, 0), so false comes from the argument 2 and not
  // from a lack of loops.
  EXPECT_FALSE(boLiLineRemoveSelfIntersectionsAdvanced(loop.get(), 2));
  EXPECT_FALSE(boLiLineRemoveSelfIntersectionsAdvanced(nullptr, 1));
  // Bends the first stretch into an arc: a line with a curved element is refused as a whole.
  ASSERT_TRUE(boLiElmSet2pArc(loop.get(), LiElmGetFirst(loop.get()), 5.0, 0));
  EXPECT_FALSE(boLiLineRemoveSelfIntersectionsAdvanced(loop.get(), 1));
  // All five vertices are still there, so the refused calls removed nothing.
  EXPECT_EQ(iLiElmGetCount(loop.get()), 5);
}

}  // namespace
