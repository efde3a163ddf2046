/*
 * Checks interpolation between two stations and membership in floating-point and packed integer
 * ranges, by running tables of inputs against expected results. The undefined marker -99999
 * travels through the interpolation tests, and the range tests rest on one rule: a range whose low
 * end exceeds its high end contains nothing. Integer ranges pass by value as one packed number,
 * double ranges by pointer.
 */
#include "foundation/interpolate.h"

#include <gtest/gtest.h>

namespace {

TEST(GeoInterpolate, StationsUndefinedEndsAndExtrapolation) {
  struct Case {
    double x0, x1, y0, y1, x, want;
  };
  // Between two distinct stations the result is y0 + (x - x0) * (y1 - y0) / (x1 - x0), so 100 + 5
  // * 100 / 10 = 150. An undefined value at either of them makes the result -99999.
  const Case cases[] = {
      {0, 10, 100, 200, 5, 150},
      {0, 10, 100, 200, 20, 300},           // beyond the second station: extrapolated
      {0, 10, 100, 200, -10, 0},            // before the first
      {10, 0, 200, 100, 5, 150},            // stations in falling order
      {0, 10, -99999, 200, 5, -99999},      // undefined start value
      {0, 10, 100, -99998, 5, -99999},      // -99998 is not defined
      {0, 10, 100, -99997.5, 0, 100},       // just defined
      {3, 3.000001, -99999, 200, 5, -99999},  // one station: y0 unchanged, even undefined
      {3, 3.000001, 7, 9, 100, 7},
      {3, 3.00001, 7, 9, 3.00001, 9},       // 1e-5 apart: two stations
  };
  for (const Case& c : cases)
    EXPECT_NEAR(dGeoInterpolate(c.x0, c.x1, c.y0, c.y1, c.x), c.want, 1e-9) << c.x0 << " " << c.x1 << " " << c.x;

  struct Diff {
    double y0, y1, v, want;
  };
  // The interpolated value at 5 is 150 and is taken from v: 160 - 150 = 10, 140 - 150 = -10.
  const Diff diffs[] = {
      {100, 200, 160, 10},
      {100, 200, 140, -10},
      {-99999, 200, 160, 0},  // no difference with an undefined value
      {100, -99999, 160, 0},
  };
  for (const Diff& c : diffs) EXPECT_NEAR(dGeoInterpolateDiff(0, 10, c.y0, c.y1, 5, c.v), c.want, 1e-9) << c.y0;
  EXPECT_EQ(dGeoInterpolateDiff(3, 3, -99999, 5, 3, 1), 0.0);
}

TEST(GeoRanges, MembershipOfDoubleAndIntegerRanges) {
  // Membership at x: closed, lo-closed, hi-closed, open.
  struct Member {
    DblRange r;
    double x;
    bool closed, loClosed, hiClosed, open;
  };
  const Member members[] = {
      {{5, 5}, 5, true, false, false, false},
      {{0, 10}, 0, true, true, false, false},
      {{0, 10}, 10, true, false, true, false},
      {{0, 10}, 5, true, true, true, true},
      {{0, 10}, 10.000001, false, false, false, false},
      {{0, 10}, -0.000001, false, false, false, false},
      {{10, 0}, 5, false, false, false, false},  // reversed: contains nothing
      {{10, 0}, 0, false, false, false, false},
      {{10, 0}, 10, false, false, false, false},
  };
  for (const Member& c : members) {
    EXPECT_EQ(boRangeInClosed(&c.r, c.x), c.closed) << c.r.lo << " " << c.r.hi << " " << c.x;
    EXPECT_EQ(boRangeInLoClosed(&c.r, c.x), c.loClosed) << c.r.lo << " " << c.r.hi << " " << c.x;
    EXPECT_EQ(boRangeInHiClosed(&c.r, c.x), c.hiClosed) << c.r.lo << " " << c.r.hi << " " << c.x;
    EXPECT_EQ(boRangeInHiClosed2(&c.r, c.x), c.hiClosed) << c.r.lo << " " << c.r.hi << " " << c.x;
    EXPECT_EQ(boRangeInOpen(&c.r, c.x), c.open) << c.r.lo << " " << c.r.hi << " " << c.x;
  }

  const DblRange point{5, 5}, reversed{10, 0}, normal{0, 10};
  // A single point is not counted as non-empty, although the closed test above accepts 5 in {5,
  // 5}.
  EXPECT_FALSE(boRangeIsNonEmpty(&point));
  EXPECT_FALSE(boRangeIsNonEmpty(&reversed));
  EXPECT_TRUE(boRangeIsNonEmpty(&normal));

  // Both ends must lie within the tolerance: a and b differ by 0.5 and 0.25, a and c by 0.5 and
  // 0.75. These fractions are exact in binary, so the equality case is reliable.
  const DblRange a{1.0, 2.0}, b{1.5, 2.25}, c{1.5, 2.75};
  EXPECT_TRUE(boRangeEqualTol(&a, &b, 0.5));  // a difference equal to the tolerance counts
  EXPECT_FALSE(boRangeEqualTol(&a, &c, 0.5));
  EXPECT_TRUE(boRangeEqualTol(&a, &a, 0.0));

  DblRange w{0, 10};
  vRangeWiden(&w, 2);
  EXPECT_EQ(w.lo, -2.0);
  EXPECT_EQ(w.hi, 12.0);
  vRangeWiden(&w, -8);  // narrows past itself: holds nothing
  EXPECT_FALSE(boRangeIsNonEmpty(&w));
  // The ends are now 6 and 4, so 5 lies between them and is still rejected.
  EXPECT_FALSE(boRangeInClosed(&w, 5));
  vRangeReset(&w);
  EXPECT_EQ(w.lo, 0.0);
  EXPECT_EQ(w.hi, 0.0);

  // Integer ranges: lo in the low half, hi in the high half, both signed.
  const IntRange codes = lIntRangeMake(-30000, 20101);
  // The sign bits of -30000 must stay out of the high half, or the shift below would not give
  // 20101.
  EXPECT_EQ(codes & 0xFFFFFFFFu, static_cast<uint32_t>(-30000));
  EXPECT_EQ(codes >> 32, 20101u);
  EXPECT_EQ(iIntRangeLo(codes), -30000);
  EXPECT_EQ(iIntRangeHi(codes), 20101);
  struct IntMember {
    IntRange r;
    int32_t n;
    bool closed, loClosed, hiClosed;
  };
  // The last row spans the full int32_t range, where a comparison by subtraction would overflow.
  const IntMember ints[] = {
      {codes, -30000, true, true, false},
      {codes, 20101, true, false, true},
      {codes, 0, true, true, true},
      {codes, 20102, false, false, false},
      {lIntRangeMake(7, 7), 7, true, false, false},
      {lIntRangeMake(10, -10), 0, false, false, false},
      {lIntRangeMake(INT32_MIN, INT32_MAX), INT32_MIN, true, true, false},
  };
  for (const IntMember& c : ints) {
    EXPECT_EQ(boIntRangeInClosed(c.r, c.n), c.closed) << c.n;
    EXPECT_EQ(boIntRangeInLoClosed(c.r, c.n), c.loClosed) << c.n;
    EXPECT_EQ(boIntRangeInHiClosed(c.r, c.n), c.hiClosed) << c.n;
  }
}

}  // namespace
