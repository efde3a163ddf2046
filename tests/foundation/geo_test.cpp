/*
 * Checks the plane and space geometry helpers with values small enough to follow by hand: tolerant
 * compares, angles, points, boxes and planes. The tests build on each other in subject only and
 * share no state beyond the NaN and infinity constants. Within a test, though, objects are often
 * passed on from one call to the next, so the order of lines matters there. Output values are
 * often filled beforehand, so that a result which was not written shows up.
 */
#include "foundation/geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(GeoNumbers, ToleranceCompareZeroTestAndRounding) {
  struct Eq {
    double a, b;
    bool equal;
  };
  // Infinity does not equal itself here, because the difference of two infinities is NaN and no
  // compare with NaN holds.
  const Eq eq[] = {
      {1.0, 1.0, true},       {1.0, 1.000009, true},  {1.0, 1.00001, false},  // strict at the tolerance
      {1.00001, 1.0, false},  {-5.0, -5.000001, true}, {0.0, 1e-4, false},
      {kNaN, kNaN, false},    {kInf, kInf, false},
  };
  for (const Eq& c : eq) EXPECT_EQ(boGeoEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
  // Exactly 1e-5 apart by construction: 0 and the tolerance itself.
  EXPECT_FALSE(boGeoEqual(0.0, kGeoTolerance));
  EXPECT_FALSE(boGeoEqual(kGeoTolerance, 0.0));

  EXPECT_TRUE(boGeoIsZero(0.0));
  EXPECT_TRUE(boGeoIsZero(-1.7e-300));
  EXPECT_TRUE(boGeoIsZero(1e-301));
  // This zero test is far narrower than the tolerance compare: 1e-299 already counts as a value.
  EXPECT_FALSE(boGeoIsZero(1e-299));

  struct Round {
    double v, step, want;
  };
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. With a step of 0.5, 7.3 is 14.6
  // steps, rounded to 15, which is 7.5.
  const Round rounds[] = {
      {2.5, 1.0, 3.0},   {-2.5, 1.0, -3.0}, {2.49, 1.0, 2.0}, {-2.49, 1.0, -2.0},
      {7.3, 0.5, 7.5},   {-7.2, 0.5, -7.0}, {0.0, 5.0, 0.0},  {12.34, 0.0, 12.34},  // no step: unchanged
  };
  for (const Round& c : rounds) EXPECT_DOUBLE_EQ(dGeoRoundToStep(c.v, c.step), c.want) << c.v << " " << c.step;
}

TEST(GeoAngles, NormalizeSweepDiffAndBearing) {
  struct Norm {
    double a, want;
  };
  // The range is open at -pi and closed at pi, so -pi itself comes out as pi. 1.5 pi loses one
  // full turn and becomes -0.5 pi.
  const Norm norms[] = {
      {0.0, 0.0},           {kGeoPi, kGeoPi},           {-kGeoPi, kGeoPi},   {3 * kGeoPi, kGeoPi},
      {-3 * kGeoPi, kGeoPi}, {kGeoTwoPi + 0.5, 0.5},    {-kGeoTwoPi - 0.5, -0.5},
      {1.5 * kGeoPi, -0.5 * kGeoPi},                    {-1.5 * kGeoPi, 0.5 * kGeoPi},
  };
  for (const Norm& c : norms) EXPECT_NEAR(dGeoAngleNormalize(c.a), c.want, 1e-12) << c.a;
  // Any input ends: huge angles stay in range; NaN and infinities give NaN.
  const double big = dGeoAngleNormalize(1e300);
  EXPECT_TRUE(big > -kGeoPi && big <= kGeoPi);
  EXPECT_TRUE(std::isnan(dGeoAngleNormalize(kNaN)));
  EXPECT_TRUE(std::isnan(dGeoAngleNormalize(kInf)));
  EXPECT_TRUE(std::isnan(dGeoAngleNormalize(-kInf)));

  struct Pair {
    double a, b, want;
  };
  // An end above the start gives the plain difference, even beyond a full turn, as with 10. An end
  // below it gains full turns until the sweep is no longer negative: from 3 to -3 is -6 + 2 pi,
  // about 0.283.
  const Pair sweeps[] = {
      {0.0, 1.0, 1.0},                 {1.0, 0.0, kGeoTwoPi - 1.0},  {0.0, 10.0, 10.0},  // above a: unchanged
      {3.0, -3.0, kGeoTwoPi - 6.0},    {1.0, 1.0, 0.0},               {0.0, -5 * kGeoTwoPi - 0.25, kGeoTwoPi - 0.25},
  };
  for (const Pair& c : sweeps) EXPECT_NEAR(dGeoAngleSweepCcw(c.a, c.b), c.want, 1e-9) << c.a << " " << c.b;
  EXPECT_TRUE(std::isnan(dGeoAngleSweepCcw(kInf, 0.0)));
  EXPECT_TRUE(std::isnan(dGeoAngleSweepCcw(0.0, -kInf)));
  EXPECT_TRUE(std::isnan(dGeoAngleSweepCcw(kNaN, 0.0)));
  const double hugeSweep = dGeoAngleSweepCcw(1e300, 0.0);
  // At this size single turns are lost in rounding, so just the range is checked, with the full
  // turn itself allowed.
  EXPECT_TRUE(hugeSweep >= 0.0 && hugeSweep <= kGeoTwoPi);

  // Both angles are taken into one turn, subtracted, and the result folded to the short way round.
  // For -0.1 and 0.1 that is 6.183 - 0.1 = 6.083, less a full turn: -0.2.
  const Pair diffs[] = {
      {0.1, 6.2, 0.1 + kGeoTwoPi - 6.2},  // folded over the zero direction, about 0.183
      {6.2, 0.1, 6.1 - kGeoTwoPi},
      {1.0, 0.5, 0.5},
      {-0.1, 0.1, -0.2},                  // negative angles first taken into [0, 2pi)
      {-3.0, 3.0, kGeoTwoPi - 6.0},
  };
  for (const Pair& c : diffs) EXPECT_NEAR(dGeoAngleDiff(c.a, c.b), c.want, 1e-12) << c.a << " " << c.b;
  EXPECT_NEAR(dGeoAngleDiff(0.1, 6.2), 0.1832, 1e-4);
  EXPECT_TRUE(std::isnan(dGeoAngleDiff(-kInf, 0.0)));

  const GeoPoint2d o{0, 0};
  const GeoPoint2d near{0.00005, 0.00005};
  const GeoPoint2d ne{1, 1};
  const GeoPoint2d w{-2, 0};
  // Points this close together have no usable direction, so the answer is 0 and not the pi/4 their
  // offsets would give.
  EXPECT_EQ(dGeoBearing(&o, &near), 0.0);
  EXPECT_NEAR(dGeoBearing(&o, &ne), kGeoPi / 4, 1e-15);
  EXPECT_NEAR(dGeoPoint2dBearingTo(&o, &w), kGeoPi, 1e-15);
  EXPECT_NEAR(dGeoBearingXY(0, 0, 0, -3), -kGeoHalfPi, 1e-15);
  const GeoPoint3d a3{1, 1, 5};
  const GeoPoint3d b3{1, 3, -5};
  // Height plays no part in a bearing: the points differ by 2 in y and by 10 in z, and the
  // direction is still straight along y.
  EXPECT_NEAR(dGeoBearing(&a3, &b3), kGeoHalfPi, 1e-15);
}

TEST(GeoPoints, MovesDistancesAndInitialisers) {
  GeoPoint2d p{};
  EXPECT_EQ(pGeoPoint2dInitXY(&p, 1, 2), &p);
  // Takes the distance and then the angle from the x axis: 2 at a quarter turn lifts (1, 2) to (1,
  // 4).
  vGeoPoint2dMovePolar(&p, 2.0, kGeoHalfPi);
  EXPECT_NEAR(p.x, 1.0, 1e-15);
  EXPECT_NEAR(p.y, 4.0, 1e-15);
  vGeoPoint2dMovePolar2(&p, 1.0, kGeoPi);
  EXPECT_NEAR(p.x, 0.0, 1e-15);

  const GeoPoint2d c{1, 1};
  GeoPoint2d r{2, 1};
  vGeoPoint2dRotate(&r, &c, kGeoHalfPi);  // counter-clockwise
  EXPECT_NEAR(r.x, 1.0, 1e-15);
  EXPECT_NEAR(r.y, 2.0, 1e-15);
  // Scales the offset from the centre: r is 1 above c, so a factor of 3 puts it at y = 1 + 3 = 4.
  vGeoPoint2dScale(&r, &c, 3.0);
  EXPECT_NEAR(r.y, 4.0, 1e-15);

  const GeoPoint2d a{0, 0};
  const GeoPoint2d b{3, 4};
  EXPECT_DOUBLE_EQ(dGeoDistance(&a, &b), 5.0);
  EXPECT_DOUBLE_EQ(dGeoPoint2dDistanceTo2(&a, &b), 5.0);
  EXPECT_DOUBLE_EQ(dGeoPoint2dDistanceTo3(&b, &a), 5.0);
  EXPECT_DOUBLE_EQ(dGeoDistanceXY(1, 1, 4, 5), 5.0);
  const GeoPoint3d p3{0, 0, 0};
  const GeoPoint3d q3{3, 4, 12};
  EXPECT_DOUBLE_EQ(dGeoDistance(&p3, &q3), 5.0);  // plan distance only
  EXPECT_DOUBLE_EQ(dGeoDistance3d(&p3, &q3), 13.0);
  EXPECT_DOUBLE_EQ(dGeoPoint3dDistanceTo(&q3, &p3), 13.0);

  // A 3D point made without values is the origin, whatever the memory held before.
  alignas(GeoPoint3d) unsigned char raw[sizeof(GeoPoint3d)];
  std::memset(raw, 0x7f, sizeof raw);
  // Written without parentheses or braces on purpose, since those could zero the memory by
  // themselves and hide a missing initialiser.
  const GeoPoint3d* made = new (raw) GeoPoint3d;
  EXPECT_EQ(made->x, 0.0);
  EXPECT_EQ(made->y, 0.0);
  EXPECT_EQ(made->z, 0.0);

  GeoPoint3d z{7, 7, 7};
  EXPECT_EQ(pGeoPoint3dInit2d(&z, &b), &z);
  EXPECT_EQ(z.z, 0.0);
  // Both values are exact in binary, so widening them from float allows an exact compare.
  EXPECT_EQ(pGeoPoint2dInitFloats(&p, 1.5f, -2.25f)->y, -2.25);
  GeoPoint3d lerp{};
  vGeoPoint3dLerp(&p3, &q3, &lerp, 0.5);
  EXPECT_DOUBLE_EQ(lerp.z, 6.0);
  // The factor is not limited to 0..1: -1 continues the line backwards, from 0 to -3 in x.
  vGeoPoint3dLerp(&p3, &q3, &lerp, -1.0);
  EXPECT_DOUBLE_EQ(lerp.x, -3.0);
}

TEST(GeoBoxes, EmptyValueExtendUnionAndTests) {
  GeoBox2d e{};
  // The empty box is inside out, with its minimum far above its maximum, so the first point added
  // replaces all four limits.
  pGeoBox2dInit(&e);
  EXPECT_EQ(e.minX, 99999999.9);
  EXPECT_EQ(e.maxY, -99999999.9);
  EXPECT_TRUE(boGeoBox2dIsUnset(&e));
  EXPECT_TRUE(boGeoBox2dIsEmpty(&e));
  EXPECT_EQ(dGeoBox2dArea(&e), 0.0);

  // One point: the point's box, empty by size.
  GeoBox2d one = e;
  const GeoPoint2d p{3, -4};
  vGeoBox2dAddPoint(&one, &p);
  EXPECT_EQ(one.minX, 3.0);
  EXPECT_EQ(one.maxX, 3.0);
  EXPECT_EQ(one.minY, -4.0);
  EXPECT_EQ(one.maxY, -4.0);
  EXPECT_TRUE(boGeoBox2dIsEmpty(&one));

  GeoBox2d b{};
  pGeoBox2dInitValues(&b, 0, 0, 10, 5);
  GeoBox2d u{};
  // An unset box adds nothing to a union, whichever side it is on, and two unset boxes give an
  // unset one.
  vGeoBox2dUnion(&e, &b, &u);
  EXPECT_EQ(u.minX, 0.0);
  EXPECT_EQ(u.maxX, 10.0);
  EXPECT_EQ(u.maxY, 5.0);
  vGeoBox2dUnion(&b, &e, &u);
  EXPECT_EQ(u.minY, 0.0);
  vGeoBox2dUnion(&e, &e, &u);
  EXPECT_TRUE(boGeoBox2dIsUnset(&u));
  GeoBox2d acc = e;
  vGeoBox2dAddBox(&acc, &b);
  vGeoBox2dAddBox(&acc, &one);
  EXPECT_EQ(acc.minY, -4.0);
  EXPECT_EQ(acc.maxX, 10.0);

  struct Empty {
    double minX, minY, maxX, maxY;
    bool empty;
  };
  // Empty means unset, inverted by more than a tiny slack, or without extent in both directions. A
  // box that is flat in one direction still counts.
  const Empty empties[] = {
      {0, 0, 1, 0, false},               // a flat box still has an extent
      {0, 0, 0.000005, 0.000005, true},  // both sizes 0 by the tolerance compare
      {0, 0, -0.0000005, 1, false},      // inverted by less than 1e-6
      {0, 0, -0.00001, 1, true},         // inverted
      {99999999.9, 0, 99999999.9, 1, true},
      {99999999.899999, 0, 100000000.0, 1, true},  // unset threshold
      {99999999.8, 0, 100000000.0, 1, false},
  };
  for (const Empty& c : empties) {
    GeoBox2d box{};
    pGeoBox2dInitValues(&box, c.minX, c.minY, c.maxX, c.maxY);
    EXPECT_EQ(boGeoBox2dIsEmpty(&box), c.empty) << c.minX << " " << c.maxX;
  }

  struct Over {
    GeoBox2d other;
    bool overlap;
  };
  // Edges belong to the box, so touching corners overlap. The loop asks in both directions because
  // the answer must not depend on the order.
  const Over overs[] = {
      {{10, 5, 12, 7}, true},   // corners touch
      {{10.001, 0, 12, 5}, false},
      {{2, -3, 3, -0.5}, false},
      {{-1, -1, 11, 6}, true},  // holds b
      {{3, 1, 4, 2}, true},     // inside b
  };
  for (const Over& c : overs) {
    EXPECT_EQ(boGeoBox2dOverlap(&b, &c.other), c.overlap);
    EXPECT_EQ(boGeoBox2dOverlapsBox(&c.other, &b), c.overlap);
  }
  GeoBox2d other{};
  pGeoBox2dInitValues(&other, 5, 2, 20, 20);
  GeoBox2d common{};
  // The common part takes the larger minimum and the smaller maximum of each axis. The target may
  // be null when just the yes or no is wanted.
  ASSERT_TRUE(boGeoBox2dIntersect(&b, &other, &common));
  EXPECT_EQ(common.minX, 5.0);
  EXPECT_EQ(common.minY, 2.0);
  EXPECT_EQ(common.maxX, 10.0);
  EXPECT_EQ(common.maxY, 5.0);
  EXPECT_TRUE(boGeoBox2dIntersect(&b, &other, nullptr));

  EXPECT_TRUE(boGeoXYInBox2d(10, 5, &b));
  EXPECT_TRUE(boGeoBox2dHasXY(&b, 0, 0));
  EXPECT_FALSE(boGeoBox2dHasXY(&b, 10.0001, 1));

  GeoBox2d g = b;
  vGeoBox2dGrow(&g, 1);
  EXPECT_EQ(g.minX, -1.0);
  EXPECT_EQ(g.maxY, 6.0);
  // Growing gave -1..11 by -1..6, a size of 12 by 7. Halving it about its centre gives 6 by 3.5,
  // and with the centre at x = 5 the left edge lands on 2.
  vGeoBox2dScale(&g, 0.5);
  EXPECT_DOUBLE_EQ(dGeoBox2dSizeX(&g), 6.0);
  EXPECT_DOUBLE_EQ(dGeoBox2dSizeY(&g), 3.5);
  EXPECT_DOUBLE_EQ(g.minX, 2.0);
  EXPECT_DOUBLE_EQ(dGeoBox2dArea(&b), 50.0);

  GeoBox2d two{};
  const GeoPoint3d a3{5, 1, 9};
  const GeoPoint3d b3{-1, 4, 0};
  // The corners may come in any order, and the heights of the 3D points are ignored.
  pGeoBox2dInitPoints(&two, &a3, &b3);
  EXPECT_EQ(two.minX, -1.0);
  EXPECT_EQ(two.maxY, 4.0);

  GeoBox3d box3{};
  pGeoBox3dInit(&box3);
  EXPECT_TRUE(boGeoBox3dIsEmpty(&box3));
  vGeoBox3dAddPoint(&box3, &a3);
  EXPECT_TRUE(boGeoBox3dIsEmpty(&box3));
  pGeoBox3dInitPoints(&box3, &a3, &b3);
  EXPECT_FALSE(boGeoBox3dIsEmpty(&box3));
  EXPECT_EQ(dGeoBox3dSizeZ(&box3), 9.0);
  const GeoPoint3d in{0, 2, 9};
  const GeoPoint3d out{0, 2, 9.5};
  EXPECT_TRUE(boGeoBox3dHasPoint(&box3, &in));
  EXPECT_FALSE(boGeoBox3dHasPoint(&box3, &out));
  // Two real extents are enough even when the third is within the tolerance; with that tiny one
  // alone, the box below is empty.
  pGeoBox3dInitValues(&box3, 0, 0, 0, 1, 1, 0.000001);
  EXPECT_FALSE(boGeoBox3dIsEmpty(&box3));
  pGeoBox3dInitValues(&box3, 0, 0, 0, 0, 0, 0.000001);
  EXPECT_TRUE(boGeoBox3dIsEmpty(&box3));
}

TEST(GeoPlanes, ThroughThreePointsHeightsAndLineParameter) {
  const GeoPoint3d p0{0, 0, 1};
  const GeoPoint3d p1{1, 0, 2};
  const GeoPoint3d p2{0, 1, 1};
  GeoPlane pl{};
  // The three points lie on z = 1 + x, which the height, distance and line checks below rely on.
  ASSERT_EQ(pGeoPlaneFrom3Points(&p0, &p1, &p2, &pl), &pl);
  // The normal has length 1, so distances need no further division.
  EXPECT_NEAR(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c, 1.0, 1e-15);
  double z = 0;
  ASSERT_TRUE(boGeoPlaneZAt(&pl, 3, 7, &z));
  EXPECT_NEAR(z, 4.0, 1e-12);  // z = 1 + x
  const GeoPoint3d above{0, 0, 3};
  // Without the sign, since that depends on which way the normal points. The point is 2 above the
  // plane vertically, and the slope of 45 degrees shortens this to 2 / sqrt(2).
  EXPECT_NEAR(std::fabs(dGeoPlaneDistance(&pl, &above)), 2.0 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(dGeoPlaneDistanceXYZ(&pl, 5, 5, 6), 0.0, 1e-12);

  double t = 0;
  const GeoPoint3d l0{2, 2, 0};
  const GeoPoint3d l1{2, 2, 10};
  // The parameter is the fraction of the way from the first point to the second: at x = 2 the
  // plane is at z = 3, and the line climbs from 0 to 10, so 0.3.
  ASSERT_TRUE(boGeoPlaneLineParam(&pl, &l0, &l1, &t));
  EXPECT_NEAR(t, 0.3, 1e-12);  // meets at z = 3
  const GeoPoint3d m1{3, 2, 1};
  const GeoPoint3d m2{4, 5, 2};
  // Along this line z rises by 1 while x rises by 1, just as on the plane, so the two never meet
  // at a single point.
  EXPECT_FALSE(boGeoPlaneLineParam(&pl, &m1, &m2, &t));  // parallel to the plane

  // Points in one line span no plane: zeroed and null, and no height is read from it.
  const GeoPoint3d c0{0, 0, 0};
  const GeoPoint3d c1{1, 1, 1};
  const GeoPoint3d c2{3, 3, 3};
  // Filled with sevens so that the zeroing is visible; z is set to 5 below for the same reason, as
  // a failed height query writes 0.
  GeoPlane bad{7, 7, 7, 7};
  EXPECT_EQ(pGeoPlaneFrom3Points(&c0, &c1, &c2, &bad), nullptr);
  EXPECT_EQ(bad.a, 0.0);
  EXPECT_EQ(bad.b, 0.0);
  EXPECT_EQ(bad.c, 0.0);
  EXPECT_EQ(bad.d, 0.0);
  z = 5;
  EXPECT_FALSE(boGeoPlaneZAt(&bad, 1, 1, &z));
  EXPECT_EQ(z, 0.0);

  // A vertical plane answers no height.
  const GeoPoint3d v2{0, 0, 5};
  const GeoPoint3d v1{1, 0, 0};
  // These points all have y = 0, so the plane stands upright and a given x and y fix no single
  // height.
  ASSERT_NE(pGeoPlaneFrom3Points(&c0, &v1, &v2, &pl), nullptr);
  EXPECT_FALSE(boGeoPlaneZAt(&pl, 1, 1, &z));
}

}  // namespace
