// Profile crossings with polygons: stretch and slope crossings, depths, moves onto a polygon, clips at
// a polygon and the extension of a line to a corridor.
#include "calc/polycross.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/sectpolygons.h"

#include "roaddb/sectionpoint.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::Box;
using vnt_test::Line;
using vnt_test::MakePolygon;
using vnt_test::P;

constexpr double kUndef = -99999.0;

// The polygon of the checks: x -20..-10, y 0..10.
vnt_test::PolyPtr Body() { return MakePolygon(Box(-20, 0, -10, 10)); }

TEST(PolygonCross, StretchCrossingsSkipTheStartAndTheExtentEdges) {
  auto body = Body();
  GeoPoint2d out{};
  struct Case {
    GeoPoint2d a, b;
    int farthest, keepEdges;
    bool found;
    GeoPoint2d want;
  } cases[] = {
      // a lies 0.0005 off the right edge: that crossing is the start itself, the far edge is the one
      {{-9.9995, 5}, {-30, 5}, 0, 1, true, {-20, 5}},
      {{-5, 5}, {-30, 5}, 0, 1, true, {-10, 5}},
      {{-5, 5}, {-30, 5}, 1, 1, true, {-20, 5}},
      // both crossings lie on the extent's edges, which the edge skip leaves out
      {{-5, 5}, {-30, 5}, 0, 0, false, {}},
      {{-15, 20}, {-15, -20}, 0, 0, false, {}},
      // a stretch that ends before the polygon
      {{-5, 5}, {-9, 5}, 0, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.x);
    out = {1e9, 1e9};
    EXPECT_EQ(boSfXsBuildPolygonCrossLine(body.get(), &c.a, &c.b, &out, c.farthest, c.keepEdges), c.found ? 1 : 0);
    if (c.found) {
      EXPECT_NEAR(out.x, c.want.x, 1e-9);
      EXPECT_NEAR(out.y, c.want.y, 1e-9);
    } else {
      EXPECT_EQ(out.x, 1e9);  // untouched
    }
  }
  // A slanted polygon crossed inside its extent is found with the edge skip on.
  auto tilted = MakePolygon({{0, 0}, {10, 0}, {10, 10}});
  GeoPoint2d a{8, 2}, b{2, 2};
  ASSERT_EQ(boSfXsBuildPolygonCrossLine(tilted.get(), &a, &b, &out, 0, 0), 1);
  EXPECT_NEAR(out.x, 2.0, 1e-9);
  EXPECT_EQ(boSfXsBuildPolygonCrossLine(nullptr, &a, &b, &out, 0, 0), 0);
}

TEST(PolygonCross, SlopeDistanceToAPolygonAndToABox) {
  auto body = Body();
  Line l({{-8, 11}, {0, 11}, {8, 11}});
  double d = -1.0;
  ASSERT_EQ(boSfXsBuildPolygonSlopeDist(body.get(), l.At(0), -1.0, &d, 1), 1);
  EXPECT_NEAR(d, 2.0, 1e-6);
  // A slope that passes over the polygon, or leaves on the other side, finds nothing.
  d = -1.0;
  EXPECT_EQ(boSfXsBuildPolygonSlopeDist(body.get(), l.At(0), 1.0, &d, 1), 0);
  EXPECT_EQ(boSfXsBuildPolygonSlopeDist(body.get(), l.At(0), -1.0, &d, 2), 0);
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(boSfXsBuildPolygonSlopeDist(nullptr, l.At(0), -1.0, &d, 1), 0);
  EXPECT_EQ(boSfXsBuildPolygonSlopeDist(body.get(), nullptr, -1.0, &d, 1), 0);
  // The box of the same corners gives the same distance; on the right, slope -0.5 meets a corner.
  GeoBox2d box{-20, 0, -10, 10};
  ASSERT_EQ(boSfXsBuildBoxSlopeDist(&box, l.At(0), -1.0, &d, 1), 1);
  EXPECT_NEAR(d, 2.0, 1e-6);
  GeoBox2d right{10, 0, 20, 10};
  ASSERT_EQ(boSfXsBuildBoxSlopeDist(&right, l.At(2), -0.5, &d, 2), 1);
  EXPECT_NEAR(d, 2.0, 1e-6);
}

// A slope through a vertex of a ring, or along one of its edges, meets the ring at that vertex,
// whichever way the ring runs and on either side, at single-precision points where the vertex lies a
// rounding off the slope. The slope falls 0.5 from (4.611, 99.358); the vertices lie on it at the
// given distances out, rounded to single precision, the first lowered by drop.
TEST(PolygonCross, SlopeDistanceThroughAVertexWhicheverWayTheRingRuns) {
  const GeoPoint2d start{4.611f, 99.358f};
  auto on = [&](double t, double dy = 0.0) {
    return GeoPoint2d{static_cast<float>(start.x + t), static_cast<float>(start.y - 0.5 * t + dy)};
  };
  struct Case {
    const char* what;
    std::vector<GeoPoint2d> ring;  // right side; its first vertex is the one met
  } cases[] = {
      {"an apex just under the slope", {on(3, -0.0003), on(4, -5), on(2, -5)}},
      {"a corner where the slope enters", {on(3), on(6, 1), on(6, -5), on(3, -5)}},
      {"an edge along the slope", {on(3), on(6), on(6, -5)}},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      for (int side : {1, 2}) {
        SCOPED_TRACE(std::string(c.what) + (reversed ? ", reversed" : "") + (side == 1 ? ", left" : ", right"));
        std::vector<GeoPoint2d> ring = c.ring;
        if (side == 1)
          for (GeoPoint2d& v : ring) v.x = -v.x;
        const double want = std::fabs(ring[0].x - (side == 1 ? -start.x : start.x));
        if (reversed) std::reverse(ring.begin(), ring.end());
        auto polygon = MakePolygon(ring);
        Line from({{static_cast<float>(side == 1 ? -start.x : start.x), static_cast<float>(start.y)}});
        double d = -1.0;
        EXPECT_EQ(boSfXsBuildPolygonSlopeDist(polygon.get(), from.At(0), -0.5, &d, side), 1);
        EXPECT_NEAR(d, want, 1e-9);
      }
    }
  }
}

TEST(PolygonCross, DepthDownToAPolygon) {
  auto body = Body();
  Line pts({{-15, 12}, {-15, 5}, {-20, 12}, {-5, 12}});
  EXPECT_NEAR(dSfXsBuildDepthToPolygon(pts.At(0), body.get()), 2.0, 1e-6);
  EXPECT_EQ(dSfXsBuildDepthToPolygon(pts.At(1), body.get()), kUndef);  // inside
  EXPECT_NEAR(dSfXsBuildDepthToPolygon(pts.At(2), body.get()), 2.0, 1e-6);  // right above a corner
  EXPECT_EQ(dSfXsBuildDepthToPolygon(pts.At(3), body.get()), kUndef);  // nothing below
  EXPECT_EQ(dSfXsBuildDepthToPolygon(pts.At(0), nullptr), kUndef);
  // An apex right below the point: the two elements meeting there give one depth.
  auto peak = MakePolygon({{-5, 0}, {5, 0}, {0, 5}});
  Line above({{0, 8}});
  EXPECT_NEAR(dSfXsBuildDepthToPolygon(above.At(0), peak.get()), 3.0, 1e-6);
}

TEST(PolygonCross, InnerSegmentCrossingAndMoves) {
  auto body = Body();
  Line l({{-30, 5}, {-15, 5}, {0, 5}});
  GeoPoint2d x{};
  // The inner segment of (-15, 5) runs from (0, 5): it meets the right edge at -10.
  ASSERT_EQ(boSfXsBuildPolygonCrossInner(body.get(), l.At(1), 1, nullptr, 0, 1, &x), 1);
  EXPECT_NEAR(x.x, -10.0, 1e-9);
  // Edge skip on: the right edge is the extent's maximum x.
  EXPECT_EQ(boSfXsBuildPolygonCrossInner(body.get(), l.At(1), 1, nullptr, 0, 0, &x), 0);
  // A reference point at the crossing leaves it out; the crossing at the inner point itself counts.
  Line ref({{-10, 5}});
  EXPECT_EQ(boSfXsBuildPolygonCrossInner(body.get(), l.At(1), 1, ref.At(0), 0, 1, &x), 0);
  Line start({{-30, 5}, {-10, 5}});
  ASSERT_EQ(boSfXsBuildPolygonCrossInner(body.get(), start.At(0), 1, nullptr, 0, 1, &x), 1);
  EXPECT_NEAR(x.x, -10.0, 1e-9);
  // The move puts the point there; without an inner neighbour nothing moves.
  ASSERT_EQ(boSfXsBuildPtMoveToPolygon(body.get(), l.At(0), 1, nullptr, 1, 1), 1);  // farthest from (-15, 5)
  EXPECT_FLOAT_EQ(l.At(0)->offset, -20.0f);
  EXPECT_EQ(boSfXsBuildPtMoveToPolygon(body.get(), l.At(0), 2, nullptr, 0, 1), 0);

  // Against union 99 of a region set, found by its layer number.
  auto set = vnt_test::MakeRegionSet();
  Line m({{-30, 5}, {0, 5}});
  EXPECT_EQ(boSfXsBuildPtMoveToRegion99(set.get(), m.At(0), 1, 1), 0);
  vnt_test::AddRegion(set.get(), 99, Box(-20, 0, -10, 10));
  ASSERT_EQ(boSfXsBuildPtMoveToRegion99(set.get(), m.At(0), 1, 1), 1);
  EXPECT_FLOAT_EQ(m.At(0)->offset, -10.0f);
}

TEST(PolygonCross, SegmentCrossingFromANeighbour) {
  auto body = Body();
  Line l({{-30, 5}, {-5, 5}, {0, 5}});
  GeoPoint2d x{};
  ASSERT_EQ(boSfXsBuildPolygonCrossSeg(body.get(), l.At(1), 0, &x, 0), 1);  // from (-30, 5) to (-5, 5)
  EXPECT_NEAR(x.x, -10.0, 1e-9);
  ASSERT_EQ(boSfXsBuildPolygonCrossSeg(body.get(), l.At(1), 0, &x, 1), 1);
  EXPECT_NEAR(x.x, -20.0, 1e-9);
  EXPECT_EQ(boSfXsBuildPolygonCrossSeg(body.get(), l.At(1), 1, &x, 0), 0);  // toward (0, 5)
  EXPECT_EQ(boSfXsBuildPolygonCrossSeg(body.get(), l.At(0), 0, &x, 0), 0);  // no previous point
  // The indexed form agrees.
  const SfXsPolygonIndex index(body.get());
  ASSERT_EQ(boSfXsBuildPolygonCrossSegIndexed(index, l.At(1), 0, &x, 1), 1);
  EXPECT_NEAR(x.x, -20.0, 1e-9);
}

TEST(PolygonCross, ParallelCrossing) {
  auto body = Body();
  // A's inner segment rises 1 over its width; B's inner neighbour Q is (-5, 3).
  Line a({{-6, 6}, {-5, 5}});
  Line b({{-25, 4}, {-5, 3}});
  float off = 0, h = 0;
  ASSERT_EQ(boSfXsBuildParallelCross(body.get(), a.At(0), b.At(0), 1, &off, &h), 1);
  // First stretch from (-5, 3) to (-25, 4): meets the right edge at x -10, height 3.25.
  EXPECT_FLOAT_EQ(off, -10.0f);
  EXPECT_FLOAT_EQ(h, 3.25f);
  // Without A's inner neighbour nothing is found.
  EXPECT_EQ(boSfXsBuildParallelCross(body.get(), a.At(1), b.At(0), 1, &off, &h), 0);
}

TEST(PolygonCross, ClipAtPolygon) {
  auto body = Body();
  // A line that misses is left alone and loses the centre point put in for the walk.
  Line miss({{-30, 20}, {-5, 20}, {5, 20}});
  EXPECT_EQ(boSfXsBuildClipAtPolygon(miss.line, body.get(), 0), 0);
  EXPECT_EQ(miss.Offsets(), (std::vector<float>{-30, -5, 5}));
  // A line through the polygon ends at the crossing nearest the centre; the far points go.
  Line cross({{-40, 5}, {-30, 5}, {-5, 5}, {5, 5}});
  EXPECT_EQ(boSfXsBuildClipAtPolygon(cross.line, body.get(), 1), 1);
  EXPECT_EQ(cross.Offsets(), (std::vector<float>{-10, -5, 5}));
  // Only the side asked for is walked.
  Line right({{-30, 5}, {-5, 5}, {5, 5}});
  EXPECT_EQ(boSfXsBuildClipAtPolygon(right.line, body.get(), 2), 0);
  EXPECT_EQ(right.Offsets(), (std::vector<float>{-30, -5, 5}));
}

// A stretch that passes through a vertex, or runs along an edge and leaves it at a vertex, meets the
// polygon at that vertex, within 0.0005 of it, whichever way the ring runs and on either side. The
// polygon is the area below a face rising 1:2 from (0, 0) to (10, 5), closed down to -5; the stretch
// runs from (4, 2) to (12, 6) raised by dy, along the face at dy 0. Each case is also run on the ring
// reversed, on its mirror image and on the mirror reversed.
TEST(PolygonCross, AVertexOnTheStretchIsMetWhicheverWayTheRingRuns) {
  const std::vector<GeoPoint2d> face = {{0, -5}, {0, 0}, {10, 5}, {10, -5}};
  struct Case {
    const char* what;
    double dy;
    bool found;  // at (10, 5)
  } cases[] = {
      {"along the face", 0.0, true},
      // Rounding of single-precision points puts a stretch along the face a few millionths off it.
      {"a rounding above the face", 5e-6, true},
      {"a rounding below the face", -5e-6, true},
      // Still coincident with the vertex: over it, or inside and leaving through the side next to it.
      {"0.0004 above the face", 4e-4, true},
      {"0.0004 below the face", -4e-4, true},
      {"clear above the vertex", 0.01, false},
  };
  for (const Case& c : cases) {
    for (int variant = 0; variant < 4; ++variant) {
      const bool mirror = variant >= 2, reversed = variant % 2 == 1;
      SCOPED_TRACE(testing::Message() << c.what << (mirror ? ", mirrored" : "") << (reversed ? ", reversed" : ""));
      const double sx = mirror ? -1.0 : 1.0;
      std::vector<GeoPoint2d> corners;
      for (const GeoPoint2d& v : face) corners.push_back({sx * v.x, v.y});
      if (reversed) std::reverse(corners.begin(), corners.end());
      auto polygon = MakePolygon(corners);
      const GeoPoint2d a{sx * 4.0, 2.0 + c.dy}, b{sx * 12.0, 6.0 + c.dy};
      GeoPoint2d out{1e9, 1e9};
      ASSERT_EQ(boSfXsBuildPolygonCrossLine(polygon.get(), &a, &b, &out, 0, 1), c.found ? 1 : 0);
      if (c.found) {
        EXPECT_EQ(out.x, sx * 10.0);
        EXPECT_EQ(out.y, 5.0);
      }
      // The stretch from its far end: the vertex is met too.
      ASSERT_EQ(boSfXsBuildPolygonCrossStretch(polygon.get(), &b, &a, 0, 1, &out), c.found ? 1 : 0);
      if (c.found) {
        EXPECT_EQ(out.x, sx * 10.0);
        EXPECT_EQ(out.y, 5.0);
      }
    }
  }
}

// A stretch 3.0 long that runs along a face 15.7 long, 0.0002 above it at one end and 0.0002 below at
// the other, lies on the face: the host would place the crossing of the two nearly parallel lines
// anywhere on the overlap (here halfway, at (12, 6)), so there is none between the face's vertices.
// Drawn on to the face's top vertex (14, 7), the stretch meets it there. Ring reversed and mirrored
// alike.
TEST(PolygonCross, AnEdgeAlongTheStretchIsMetOnlyAtItsVertices) {
  const std::vector<GeoPoint2d> face = {{0, -5}, {0, 0}, {14, 7}, {14, -5}};
  for (int variant = 0; variant < 4; ++variant) {
    const bool mirror = variant >= 2, reversed = variant % 2 == 1;
    SCOPED_TRACE(testing::Message() << (mirror ? "mirrored" : "") << (reversed ? " reversed" : ""));
    const double sx = mirror ? -1.0 : 1.0;
    std::vector<GeoPoint2d> corners;
    for (const GeoPoint2d& v : face) corners.push_back({sx * v.x, v.y});
    if (reversed) std::reverse(corners.begin(), corners.end());
    auto polygon = MakePolygon(corners);
    const GeoPoint2d a{sx * 10.5, 5.2502}, b{sx * 13.5, 6.7498};
    GeoPoint2d out{1e9, 1e9};
    EXPECT_EQ(boSfXsBuildPolygonCrossLine(polygon.get(), &a, &b, &out, 0, 1), 0);
    EXPECT_EQ(boSfXsBuildPolygonCrossLine(polygon.get(), &b, &a, &out, 0, 1), 0);
    const GeoPoint2d on{sx * 14.2, 7.0998};
    ASSERT_EQ(boSfXsBuildPolygonCrossLine(polygon.get(), &a, &on, &out, 0, 1), 1);
    EXPECT_EQ(out.x, sx * 14.0);
    EXPECT_EQ(out.y, 7.0);
  }
}

// A stretch 20 down from a point on a vertical side of a body, 0.0002 out of it at its lower end (a
// near-vertical step down from where a slope ran out through the body's side), lies along that side
// and meets nothing: not at its start, whichever element of the ring the side is. The host reports
// the crossing of the two nearly parallel lines at the stretch's start; the element that closes the
// ring (which reads as a part's end) is judged as a straight edge lying along it like any other, since
// otherwise the side that happens to close the ring would meet the stretch and its mirror image not.
// Every start of the ring, run either way, on both sides.
TEST(PolygonCross, AnEdgeClosingTheRingIsJudgedAsAnyOtherEdgeAlongTheStretch) {
  const std::vector<GeoPoint2d> body = {{-30, -401.9}, {30, -401.9}, {30, 98.1},
                                        {30, 101.8},   {-30, 101.8}, {-30, 98.1}};
  for (size_t start = 0; start < body.size(); ++start) {
    for (bool reversed : {false, true}) {
      std::vector<GeoPoint2d> corners(body.begin() + static_cast<std::ptrdiff_t>(start), body.end());
      corners.insert(corners.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(start));
      if (reversed) std::reverse(corners.begin(), corners.end());
      auto polygon = MakePolygon(corners);
      for (double sx : {-1.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "ring from " << start << (reversed ? " reversed" : "") << ", side "
                                        << (sx < 0 ? "left" : "right"));
        const GeoPoint2d a{sx * 30.0, 84.1875}, b{sx * 30.0002, 64.1879};
        GeoPoint2d out{1e9, 1e9};
        EXPECT_EQ(boSfXsBuildPolygonCrossStretch(polygon.get(), &a, &b, 0, 1, &out), 0) << out.x << " " << out.y;
        // Drawn on past the side's lower vertex, the stretch meets it there.
        const GeoPoint2d below{sx * 30.0002, -410.0};
        ASSERT_EQ(boSfXsBuildPolygonCrossStretch(polygon.get(), &a, &below, 0, 1, &out), 1);
        EXPECT_EQ(out.x, sx * 30.0);
        EXPECT_EQ(out.y, -401.9);
      }
    }
  }
}

// The corridor below a line that ends in a vertical step on either side (as line 0 does where it
// rises through the topsoil at the end of a cut face): a landscaping row drawn along the cut face is
// caught where the face ends, on both sides, whether the stretch rounds a little above or below the
// face. The polygon builder keeps the left step as a spike of the outline and drops the right one.
TEST(PolygonCross, ARowAlongTheFaceEndsAtTheFacesEndOnBothSides) {
  Line ground({{-10, 5.3f}, {-10, 5}, {0, 0}, {10, 5}, {10, 5.3f}});
  vnt_test::PolyPtr corridor(SfPlanCorridorPolygon(nullptr, ground.line, 1, 1, 20.0, 0.0));
  ASSERT_TRUE(corridor);
  for (float dy : {0.0f, 5e-6f, -5e-6f, 1e-4f}) {
    SCOPED_TRACE(dy);
    Line right({{4, 2 + dy}, {12, 6 + dy}});
    Line left({{-12, 6 + dy}, {-4, 2 + dy}});
    // The row's start, its inner neighbour, lies on the face: a crossing there is the start itself.
    ASSERT_EQ(boSfXsBuildPtMoveToPolygon(corridor.get(), right.At(1), 2, right.At(0), 0, 1), 1);
    ASSERT_EQ(boSfXsBuildPtMoveToPolygon(corridor.get(), left.At(0), 1, left.At(1), 0, 1), 1);
    EXPECT_EQ(right.At(1)->offset, 10.0f);
    EXPECT_EQ(right.At(1)->height, 5.0f);
    EXPECT_EQ(left.At(0)->offset, -10.0f);
    EXPECT_EQ(left.At(0)->height, 5.0f);
  }
}

// A segment that passes a vertex 0.0003 aside meets it: the indexed search finds the elements of that
// vertex although they lie wholly beside the segment's offset, as the plain search does.
TEST(PolygonCross, TheIndexedSearchMeetsAVertexBesideTheSegment) {
  auto peak = MakePolygon({{-5, 0}, {0, 5}, {-5, 5}});
  Line l({{0.0003f, 8}, {0.0003f, 3}});
  const SfXsPolygonIndex index(peak.get());
  GeoPoint2d plain{}, indexed{};
  ASSERT_EQ(boSfXsBuildPolygonCrossSeg(peak.get(), l.At(1), 0, &plain, 0), 1);
  ASSERT_EQ(boSfXsBuildPolygonCrossSegIndexed(index, l.At(1), 0, &indexed, 0), 1);
  EXPECT_EQ(plain.x, 0.0);
  EXPECT_EQ(plain.y, 5.0);
  EXPECT_EQ(indexed.x, plain.x);
  EXPECT_EQ(indexed.y, plain.y);
}

// A ground body as a region polygon stands: its top the terrain, its sides and bottom the box around
// it (x -30..30, down to -500). The terrain is flat at its highest, 10, from -30 to -10.
const std::vector<GeoPoint2d> kGround = {{-30, -500}, {-30, 10}, {-10, 10}, {0, 9}, {10, 8}, {30, 8}, {30, -500}};

// A slope from Q outward along the slope to the point 200.0 out, as the extension draws it: the
// point is moved back onto the outline.
TEST(PolygonCross, MoveToOutlineTakesAStartOnItAndNoBoxEdge) {
  auto ground = MakePolygon(kGround);
  struct Case {
    const char* what;
    GeoPoint2d q;   // the inner neighbour, where the slope starts
    double slope;   // rise per unit outward
    int side;
    bool moved;
    GeoPoint2d at;  // where the point ends
  } cases[] = {
      // 0.0004 under the terrain the slope falls into the ground and would leave it only through the
      // box's side at 30; the start lies on the outline, so it is the crossing.
      {"start under the outline", {5, 8.4996}, -0.5, 2, true, {5, 8.4996}},
      {"start over the outline", {5, 8.5004}, -0.5, 2, true, {5, 8.5004}},
      // 1.5 under the terrain the falling slope meets nothing but the box's side and bottom.
      {"leaves through the side", {5, 7}, -0.5, 2, false, {}},
      {"leaves through the bottom", {5, -499}, -0.5, 2, false, {}},
      // A rising slope meets the terrain; so does one that reaches the flat top at its highest, 10.
      {"rises to the terrain", {5, 7}, 0.5, 2, true, {7.5, 8.25}},
      {"rises to the highest terrain", {-5, 8}, 0.25, 1, true, {-13, 10}},
      // A start on the box's side is no crossing of its own: the slope goes on to the terrain.
      {"start on the side", {30, 0}, 0.5, 1, true, {14, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float farOffset = static_cast<float>(c.side == 2 ? c.q.x + 200.0 : c.q.x - 200.0);
    const P q{static_cast<float>(c.q.x), static_cast<float>(c.q.y)};
    const P far{farOffset, static_cast<float>(c.q.y + 200.0 * c.slope)};
    Line l(c.side == 2 ? std::vector<P>{q, far} : std::vector<P>{far, q});
    SfSectionPoint* p = c.side == 2 ? l.At(1) : l.At(0);
    ASSERT_EQ(boSfXsBuildPtMoveToOutline(ground.get(), p, c.side, nullptr), c.moved ? 1 : 0);
    if (c.moved) {
      EXPECT_NEAR(p->offset, c.at.x, 1e-4);
      EXPECT_NEAR(p->height, c.at.y, 1e-4);
    } else {
      EXPECT_EQ(p->offset, far.offset);  // untouched
    }
  }
  Line alone({{5, 8}});
  EXPECT_EQ(boSfXsBuildPtMoveToOutline(ground.get(), alone.At(0), 2, nullptr), 0);  // no inner neighbour
  EXPECT_EQ(boSfXsBuildPtMoveToOutline(nullptr, alone.At(0), 2, nullptr), 0);
}

// The extension from a line ending on the ground: the end is its own crossing whatever its rounding,
// and a slope that runs off into the ground ends nowhere.
TEST(PolygonCross, ExtendToCorridorFromAnEndOnTheGround) {
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 99, kGround);
  // The reference line lies above the end, so its corridor (the area below it down to its lowest
  // point, 10) is missed and union 99 decides.
  Line ref({{0, 11}, {4, 11, 10100}, {4.5f, 10, 10200}});
  for (float dy : {-0.0004f, 0.0f, 0.0004f}) {
    SCOPED_TRACE(dy);
    Line line({{0, 11}, {5, 8.5f + dy, 10200}});
    SfSectionPoint* p = SfXsBuildExtendToCorridor(nullptr, set.get(), nullptr, ref.line, line.line, -0.5, 2);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->offset, 5.0f);
    EXPECT_FLOAT_EQ(p->height, 8.5f + dy);
    EXPECT_EQ(iSfSectPtGetCode(p), 10201);
  }
  // From 1.5 under the terrain the slope falls on through the ground: the point goes.
  Line deep({{0, 11}, {5, 7, 10200}});
  EXPECT_EQ(SfXsBuildExtendToCorridor(nullptr, set.get(), nullptr, ref.line, deep.line, -0.5, 2), nullptr);
  EXPECT_EQ(deep.Offsets(), (std::vector<float>{0, 5}));
}

// The corridor of a reference line is the area below it over its own extent, closed by the sides and
// bottom its builder adds. A piece of the line itself along that extent (a drop at its end, a stretch
// at its lowest height) is met like the rest of the line; the sides and bottom below it are not. The
// same on the left with everything mirrored.
TEST(PolygonCross, ExtendToCorridorMeetsTheReferenceLineAlongItsExtent) {
  struct Case {
    const char* what;
    std::vector<P> ref;  // right side
    P end;               // the line's end
    double slope;
    bool met;
    GeoPoint2d at;       // right side
  } cases[] = {
      {"the drop at the line's end", {{0, 10}, {2, 6}, {4, 10}, {10, 9}, {10, 8}}, {5, 9}, -0.1, true, {10, 8.5}},
      {"the side below the drop", {{0, 10}, {2, 6}, {4, 10}, {10, 9}, {10, 8}}, {5, 9}, -0.3, false, {}},
      // The line's stretch at its lowest height bounds no area: a slope from above meets it.
      {"a stretch at the lowest height", {{0, 10}, {3, 6}, {6, 6}, {8, 10}}, {4, 7}, -1.0, true, {5, 6}},
      {"the bottom beside it", {{0, 10}, {3, 6}, {6, 6}, {8, 10}}, {1, 8}, -2.0, false, {}},
  };
  for (const Case& c : cases) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + (side == 1 ? " left" : " right"));
      const float sign = side == 1 ? -1.0f : 1.0f;
      Line ref(side == 2 ? c.ref : vnt_test::Mirrored(c.ref));
      Line line(side == 2 ? std::vector<P>{{0, 10}, c.end} : std::vector<P>{{-c.end.offset, c.end.height}, {0, 10}});
      SfSectionPoint* p = SfXsBuildExtendToCorridor(nullptr, nullptr, nullptr, ref.line, line.line, c.slope, side);
      ASSERT_TRUE(p);
      if (c.met) {
        EXPECT_NEAR(p->offset, sign * c.at.x, 1e-4);
        EXPECT_NEAR(p->height, c.at.y, 1e-4);
      } else {  // nothing met and no ground: the point stays 200.0 out
        EXPECT_NEAR(p->offset, sign * (c.end.offset + 200.0), 1e-3);
      }
    }
  }
}

TEST(PolygonCross, ExtendToCorridor) {
  // Neither a corridor crossing nor polygon 99: the point stays 200.0 out on the slope.
  Line line({{0, 10}, {5, 10, 10100}});
  SfSectionPoint* p = SfXsBuildExtendToCorridor(nullptr, nullptr, nullptr, nullptr, line.line, -0.5, 2);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->offset, 205.0f);
  EXPECT_FLOAT_EQ(p->height, -90.0f);
  EXPECT_EQ(iSfSectPtGetCode(p), kSfUndefined);

  // The corridor of a reference line (the area below it) stops the slope; the point takes the code of
  // the reference point inside it, one minor step outward.
  Line ref({{0, 10}, {10, 6, 10100}, {40, 2, 10200}});
  Line line2({{0, 10}, {5, 10, 10100}});
  p = SfXsBuildExtendToCorridor(nullptr, nullptr, nullptr, ref.line, line2.line, -0.5, 2);
  ASSERT_TRUE(p);
  EXPECT_GT(p->offset, 10.0f);
  EXPECT_LT(p->offset, 40.0f);
  EXPECT_EQ(iSfSectPtGetCode(p), 10101);

  // Polygon 99 present but missed too: the point goes.
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 99, Box(-20, 0, -10, 10));
  Line line3({{0, 10}, {5, 10, 10100}});
  EXPECT_EQ(SfXsBuildExtendToCorridor(nullptr, set.get(), nullptr, nullptr, line3.line, -0.5, 2), nullptr);
  EXPECT_EQ(line3.Offsets(), (std::vector<float>{0, 5}));
}

}  // namespace
