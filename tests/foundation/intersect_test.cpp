#include "foundation/intersect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kSqrt3 = std::sqrt(3.0);

TEST(GeoCrossings, LineParameterAndSegments) {
  // Crossing parameter of p0-p1 against the x axis: nearly parallel lines still cross when p0 lies
  // within 1.0 of the other line.
  struct Param {
    double p0y, p1y;
    bool ok;
    double t;
  };
  const Param params[] = {
      {-1.0, 1.0, true, 0.5},
      {0.5, 0.5 + 1e-7, true, -5e6},  // |x2| = 1e-7, |x1| = 0.5
      {2.0, 2.0 + 1e-7, false, 0},    // |x1| above 1.0
      {0.5, 0.5 + 1e-10, false, 0},   // |x2| below 1e-9
      {0.5, 0.5, false, 0},           // exactly parallel
      {0.0, 0.0, false, 0},           // on the line itself
  };
  for (const Param& c : params) {
    double t = 12345;
    EXPECT_EQ(boGeoLineCrossParam(0, c.p0y, 1, c.p1y, 0, 0, 1, 0, &t), c.ok) << c.p0y << " " << c.p1y;
    if (c.ok) {
      EXPECT_NEAR(t, c.t, std::fabs(c.t) * 1e-6) << c.p0y;
    }
  }

  struct Seg {
    GeoPoint2d p0, p1, q0, q1;
    int result;
    GeoPoint2d at;
  };
  const Seg segs[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}},              // plain crossing
      {{0, 0}, {2, 2}, {0, 0}, {2, -1}, 1, {0, 0}},             // both start at the crossing: counts
      {{0, 0}, {1, 1}, {1, 1}, {2, 0}, 0, {1, 1}},              // end of the first segment: does not
      {{0, 0}, {2, 0}, {3, -1}, {2, 0}, 0, {2, 0}},             // ends of both
      {{0, 0}, {2, 0}, {1, 1}, {1, 0}, 0, {1, 0}},              // end of the second segment
      {{0, 0}, {2, 0}, {1, 0}, {1, 2}, 1, {1, 0}},              // start of the second inside the first
      {{0, 0}, {2, 0}, {5, 1}, {5, 3}, 0, {5, 0}},              // the lines cross outside the segments
      {{0, 0}, {0.0005, 0}, {0, -1}, {0, 1}, -1, {0, 0}},       // too short
      {{0, 0}, {2, 0}, {1, -1}, {1, -0.9995}, -1, {0, 0}},      // too short
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, -1, {0, 0}},             // parallel
  };
  for (const Seg& c : segs) {
    GeoPoint2d at{-7, -7};
    EXPECT_EQ(iGeoSegmentsIntersect(&c.p0, &c.p1, &c.q0, &c.q1, &at), c.result) << c.p1.x << " " << c.q0.x;
    if (c.result >= 0) {
      EXPECT_NEAR(at.x, c.at.x, 1e-12);
      EXPECT_NEAR(at.y, c.at.y, 1e-12);
    }
    EXPECT_EQ(iGeoSegmentsIntersect(&c.p0, &c.p1, &c.q0, &c.q1, nullptr), c.result);
  }

  GeoPoint2d at{};
  const GeoPoint2d a{0, 0}, b{1, 0}, c{5, 1}, d{5, 2}, e{0.0004, 0.0004};
  ASSERT_TRUE(boGeoLinesIntersect(&a, &b, &c, &d, &at));
  EXPECT_NEAR(at.x, 5.0, 1e-12);
  EXPECT_NEAR(at.y, 0.0, 1e-12);
  EXPECT_FALSE(boGeoLinesIntersect(&a, &e, &c, &d, &at));
  EXPECT_FALSE(boGeoLinesIntersect(&a, &b, &c, &c, nullptr));
}

TEST(GeoCrossings, ProjectionDistanceNearnessAndTriangle) {
  struct Proj {
    GeoPoint2d p;
    int result;
    GeoPoint2d foot;
  };
  const GeoPoint2d a{0, 0}, b{10, 0};
  const Proj projs[] = {
      {{4, 3}, 1, {4, 0}}, {{0, -2}, 1, {0, 0}}, {{10, 5}, 1, {10, 0}}, {{-1, 1}, 0, {-1, 0}}, {{12, 1}, 0, {12, 0}},
  };
  for (const Proj& c : projs) {
    GeoPoint2d foot{};
    EXPECT_EQ(iGeoProjectOnSegment(&c.p, &a, &b, &foot), c.result) << c.p.x;
    EXPECT_NEAR(foot.x, c.foot.x, 1e-12);
    EXPECT_NEAR(foot.y, c.foot.y, 1e-12);
  }
  const GeoPoint2d nearA{0.000001, 0.000001};
  EXPECT_EQ(iGeoProjectOnSegment(&b, &a, &nearA, nullptr), -1);

  struct Dist {
    double px, py, want;
  };
  const Dist dists[] = {{5, 2, 4}, {-3, 4, 25}, {13, -4, 25}, {7, 0, 0}};
  for (const Dist& c : dists) EXPECT_DOUBLE_EQ(dGeoSegmentDistSq(0, 0, 10, 0, c.px, c.py), c.want) << c.px;
  EXPECT_EQ(dGeoSegmentDistSq(1, 1, 1.000001, 1, 5, 5), 99999999.9);

  const GeoPoint2d s0{0, 0}, s1{10, 1};
  const GeoPoint2d inBox{9, 0.1}, offLine{0.5, 0.95}, outside{10.2, 1};
  EXPECT_TRUE(boGeoPointNearSegment(&s0, &s1, &inBox, 0.0));
  EXPECT_TRUE(boGeoPointNearSegment(&s0, &s1, &offLine, 0.0));  // a box test, not a distance
  EXPECT_FALSE(boGeoPointNearSegment(&s0, &s1, &outside, 0.1));
  EXPECT_TRUE(boGeoPointNearSegment(&s0, &s1, &outside, 0.2));

  const GeoPoint2d t0{0, 0}, t1{4, 0}, t2{0, 4};
  struct Tri {
    double x, y;
    bool in;
  };
  const Tri tris[] = {
      {1, 1, true},  {0, 0, true},     {2, 2, true},      // inside, a vertex, on the long edge
      {3, 3, false}, {-0.5, 1, false}, {2, -0.00005, true},  // within 1e-8 squared of an edge
      {2, -0.001, false}, {10, 10, false},
  };
  for (const Tri& c : tris) {
    EXPECT_EQ(boGeoPointInTriangle(c.x, c.y, &t0, &t1, &t2), c.in) << c.x << " " << c.y;
    EXPECT_EQ(boGeoPointInTriangle(c.x, c.y, &t0, &t2, &t1), c.in) << c.x << " " << c.y;  // either winding
  }
  // A sliver triangle: only its edges hold points.
  const GeoPoint2d f0{0, 0}, f1{2, 0}, f2{4, 0};
  EXPECT_TRUE(boGeoPointInTriangle(3, 0, &f0, &f1, &f2));
  EXPECT_FALSE(boGeoPointInTriangle(3, 0.01, &f0, &f1, &f2));
}

TEST(GeoCrossings, LinesAndCircles) {
  struct LineCircle {
    GeoPoint2d p0, p1, centre;
    double r;
    int result;
    GeoPoint2d out1, out2;
  };
  const LineCircle cases[] = {
      {{0, 0}, {10, 0}, {5, 1}, 2, 2, {5 - kSqrt3, 0}, {5 + kSqrt3, 0}},
      {{10, 0}, {0, 0}, {5, 1}, 2, 2, {5 + kSqrt3, 0}, {5 - kSqrt3, 0}},  // reversed direction
      {{0, 0}, {10, 0}, {5, 2}, 2, 1, {5, 0}, {5, 0}},                    // tangent
      {{0, 0}, {10, 0}, {5, 2.1}, 2, -1, {}, {}},
      {{3, -1}, {3, 1}, {3, 5}, 2, 2, {3, 3}, {3, 7}},                    // through the centre, vertical
      {{0, 0}, {1, 1}, {5, 5}, std::sqrt(2.0), 2, {4, 4}, {6, 6}},        // through the centre, slanted
      {{0, 0}, {0, 0}, {5, 5}, 2, -1, {}, {}},                            // no line
  };
  for (const LineCircle& c : cases) {
    GeoPoint2d o1{}, o2{};
    EXPECT_EQ(iGeoLineCircleIntersect(&c.p0, &c.p1, &c.centre, c.r, &o1, &o2), c.result) << c.centre.x;
    if (c.result > 0) {
      EXPECT_NEAR(o1.x, c.out1.x, 1e-12);
      EXPECT_NEAR(o1.y, c.out1.y, 1e-12);
      EXPECT_NEAR(o2.x, c.out2.x, 1e-12);
      EXPECT_NEAR(o2.y, c.out2.y, 1e-12);
    }
  }

  struct Circles {
    GeoPoint2d c1;
    double r1;
    GeoPoint2d c2;
    double r2;
    int result;
    GeoPoint2d p, q;
  };
  const Circles circles[] = {
      {{0, 0}, 2, {0, 0}, 2, -1, {}, {}},            // concentric
      {{0, 0}, 1, {3, 0}, 2, 1, {1, 0}, {1, 0}},     // touching from outside
      {{0, 0}, 1, {3.1, 0}, 2, -1, {}, {}},          // apart
      {{0, 0}, 5, {1, 0}, 1, -1, {}, {}},            // one inside the other
      {{0, 0}, 2, {2, 0}, 2, 2, {1, kSqrt3}, {1, -kSqrt3}},
      {{0, 0}, 3, {1, 0}, 2, 2, {3, 0}, {3, 0}},     // touching from inside
  };
  for (const Circles& c : circles) {
    GeoPoint2d p{}, q{};
    EXPECT_EQ(iGeoCirclesIntersect(&c.c1, c.r1, &c.c2, c.r2, &p, &q), c.result) << c.c2.x << " " << c.r1;
    if (c.result > 0) {
      EXPECT_NEAR(p.x, c.p.x, 1e-9);
      EXPECT_NEAR(p.y, c.p.y, 1e-9);
      EXPECT_NEAR(q.x, c.q.x, 1e-9);
      EXPECT_NEAR(q.y, c.q.y, 1e-9);
    }
  }

  // A segment against arcs of the unit circle about the origin.
  struct SegArc {
    GeoPoint2d p0, p1;
    double start, sweep;
    int result;
    GeoPoint2d out1, out2;
  };
  const SegArc segArcs[] = {
      {{-2, 0}, {2, 0}, -kGeoHalfPi, kGeoPi, 1, {1, 0}, {1, 0}},     // right half, counter-clockwise
      {{-2, 0}, {2, 0}, -kGeoHalfPi, -kGeoPi, 1, {-1, 0}, {-1, 0}},  // left half, clockwise
      {{-2, 0}, {2, 0}, 0.0, kGeoTwoPi, 2, {-1, 0}, {1, 0}},         // full turn
      {{-2, 0}, {0, 0}, -kGeoHalfPi, kGeoPi, -1, {}, {}},            // segment ends before the arc
      {{0, 0}, {2, 0}, 0.0, kGeoTwoPi, 1, {1, 0}, {1, 0}},           // only the forward crossing lies on it
      {{-2, 0.5}, {2, 0.5}, 0.1, 0.2, -1, {}, {}},                   // misses the short arc
      {{-2, 5}, {2, 5}, 0.0, kGeoTwoPi, -1, {}, {}},
  };
  for (const SegArc& c : segArcs) {
    const GeoPoint2d centre{0, 0};
    GeoPoint2d o1{}, o2{};
    EXPECT_EQ(iGeoSegmentArcIntersect(&c.p0, &c.p1, &centre, 1.0, c.start, c.sweep, &o1, &o2), c.result)
        << c.start << " " << c.sweep;
    if (c.result > 0) {
      EXPECT_NEAR(o1.x, c.out1.x, 1e-12);
      EXPECT_NEAR(o1.y, c.out1.y, 1e-12);
      EXPECT_NEAR(o2.x, c.out2.x, 1e-12);
      EXPECT_NEAR(o2.y, c.out2.y, 1e-12);
    }
  }
}

TEST(GeoArcs, EndPointAndCentreForms) {
  // Through (0,0) and (2,0): a positive radius turns clockwise, its short arc has the centre on the
  // right of the direction of travel; the large flag takes the long way round the same turn.
  struct Arc {
    double r;
    bool large;
    GeoPoint2d centre;
    double start, sweep;
  };
  const Arc arcs[] = {
      {2, false, {1, -kSqrt3}, 2 * kGeoPi / 3, -kGeoPi / 3},
      {-2, false, {1, kSqrt3}, -2 * kGeoPi / 3, kGeoPi / 3},
      {2, true, {1, kSqrt3}, -2 * kGeoPi / 3, -5 * kGeoPi / 3},
      {-2, true, {1, -kSqrt3}, 2 * kGeoPi / 3, 5 * kGeoPi / 3},
      {1, false, {1, 0}, kGeoPi, -kGeoPi},   // half circle: clockwise for a positive radius
      {-1, false, {1, 0}, kGeoPi, kGeoPi},   // counter-clockwise for a negative one
      {0.98, false, {1, 0}, kGeoPi, -kGeoPi},  // chord a little longer than the diameter: the midpoint
  };
  const GeoPoint2d p0{0, 0}, p1{2, 0};
  for (const Arc& c : arcs) {
    GeoPoint2d centre{};
    double radius = 0, start = 0, sweep = 0;
    ASSERT_TRUE(boGeoArcFrom2Points(&p0, &p1, c.r, c.large, &centre, &radius, &start, &sweep)) << c.r;
    EXPECT_NEAR(centre.x, c.centre.x, 1e-12) << c.r << " " << c.large;
    EXPECT_NEAR(centre.y, c.centre.y, 1e-12) << c.r << " " << c.large;
    EXPECT_EQ(radius, std::fabs(c.r));
    EXPECT_NEAR(start, c.start, 1e-12) << c.r << " " << c.large;
    EXPECT_NEAR(sweep, c.sweep, 1e-12) << c.r << " " << c.large;

    // Back to the end-point form (exact circles only).
    if (std::fabs(c.r) != 0.98) {
      GeoPoint2d q0{}, q1{};
      double signedRadius = 0;
      bool large = false;
      ASSERT_TRUE(boGeoArcEndPoints(&centre, radius, start, sweep, &q0, &q1, &signedRadius, &large));
      EXPECT_NEAR(q0.x, 0.0, 1e-12);
      EXPECT_NEAR(q0.y, 0.0, 1e-12);
      EXPECT_NEAR(q1.x, 2.0, 1e-12);
      EXPECT_NEAR(q1.y, 0.0, 1e-12);
      EXPECT_EQ(signedRadius, c.r);
      EXPECT_EQ(large, c.large);
    }
  }

  // A chord too long for the radius: false, the centre |r| from p0 along the chord.
  const GeoPoint2d far{10, 0};
  GeoPoint2d centre{};
  EXPECT_FALSE(boGeoArcCentre(&p0, &far, -2, false, &centre));
  EXPECT_NEAR(centre.x, 2.0, 1e-12);
  EXPECT_NEAR(centre.y, 0.0, 1e-12);
  EXPECT_FALSE(boGeoArcFrom2Points(&p0, &far, 2, false, &centre, nullptr, nullptr, nullptr));
  // Travelling north, a positive radius puts the centre to the east (right).
  const GeoPoint2d north{0, 2};
  ASSERT_TRUE(boGeoArcCentre(&p0, &north, 5, false, &centre));
  EXPECT_GT(centre.x, 0.0);
  ASSERT_TRUE(boGeoArcCentre(&p0, &north, -5, false, &centre));
  EXPECT_LT(centre.x, 0.0);
}

// Box of an arc found by walking it in small steps.
GeoBox2d SampledExtent(const GeoPoint2d& centre, double radius, double start, double sweep) {
  GeoBox2d box{};
  pGeoBox2dInit(&box);
  const int steps = 200000;
  for (int i = 0; i <= steps; ++i) {
    GeoPoint2d p = centre;
    vGeoPoint2dMovePolar(&p, radius, start + sweep * i / steps);
    vGeoBox2dAddPoint(&box, &p);
  }
  return box;
}

TEST(GeoArcs, ExtentAndDirectionTest) {
  const GeoPoint2d centre{10, 20};
  // The counter-clockwise quarter from 0 to pi/2 has its ends on the axes: the box of the ends.
  GeoBox2d box{};
  vGeoArcExtent(&centre, 2.0, 0.0, kGeoHalfPi, &box);
  EXPECT_NEAR(box.minX, 10.0, 1e-12);
  EXPECT_NEAR(box.minY, 20.0, 1e-12);
  EXPECT_NEAR(box.maxX, 12.0, 1e-12);
  EXPECT_NEAR(box.maxY, 22.0, 1e-12);

  struct Ext {
    double start, sweep;
  };
  const Ext exts[] = {
      {0.1, kGeoPi},       {-kGeoHalfPi, kGeoPi}, {kGeoHalfPi, -kGeoPi}, {kGeoPi, kGeoTwoPi},
      {-3.0, -1.0},        {3.0, 3.5},            {-0.2, 0.4},           {0.2, -0.4},
      {2.0, 4.0},          {-2.0, -4.0},          {-3.1, 6.2},           {3.1, -6.2},
      {kGeoPi, -0.5},      {1.0, 0.0},            {2.5, 2.0},            {-2.5, -2.0},
  };
  for (const Ext& c : exts) {
    const GeoBox2d want = SampledExtent(centre, 2.0, c.start, c.sweep);
    vGeoArcExtent(&centre, 2.0, c.start, c.sweep, &box);
    EXPECT_NEAR(box.minX, want.minX, 1e-8) << c.start << " " << c.sweep;
    EXPECT_NEAR(box.minY, want.minY, 1e-8) << c.start << " " << c.sweep;
    EXPECT_NEAR(box.maxX, want.maxX, 1e-8) << c.start << " " << c.sweep;
    EXPECT_NEAR(box.maxY, want.maxY, 1e-8) << c.start << " " << c.sweep;
  }

  struct InArc {
    double start, sweep;
    GeoPoint2d p;
    double tolerance;
    bool in;
  };
  const InArc ins[] = {
      {0.0, kGeoHalfPi, {1, 1}, 0.0, true},
      {0.0, kGeoHalfPi, {1, -0.01}, 0.0, false},
      {0.0, kGeoHalfPi, {1, -0.01}, 0.02, true},     // widened by a length along the arc
      {kGeoHalfPi, -kGeoHalfPi, {1, 1}, 0.0, true},  // clockwise
      {kGeoHalfPi, -kGeoHalfPi, {-1, 1}, 0.0, false},
      {kGeoHalfPi, -kGeoHalfPi, {-0.01, 1}, 0.02, true},
      {3.0, 0.5, {-1, -0.1}, 0.0, true},             // across the negative x axis
      {0.0, 6.0, {1, -0.01}, 0.5, true},             // widened to a whole turn
  };
  for (const InArc& c : ins) {
    const GeoPoint2d o{0, 0};
    EXPECT_EQ(boGeoAngleInArc(&o, 1.0, c.start, c.sweep, &c.p, c.tolerance), c.in) << c.start << " " << c.p.x;
  }
}

}  // namespace
