// Profile crossings with lines and clipping.
#include "calc/profilecross.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/calcsection.h"
#include "support/sectlines.h"
#include "support/testlines.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

void ExpectXY(const GeoPoint2d& got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-4);
  EXPECT_NEAR(got.y, y, 1e-4);
}

// Offsets and heights only: the codes of points cut at a height come from the road database's rules.
void ExpectShape(const SfSectionLine* line, const std::vector<P>& rows) {
  std::vector<P> got = vnt_test::RowsOf(line);
  ASSERT_EQ(got.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(got[i].offset, rows[i].offset, 1e-3) << i;
    EXPECT_NEAR(got[i].height, rows[i].height, 1e-3) << i;
  }
}

// The crossing of a segment with pieces offered one by one nearest a point: a crossing inside both, at
// a piece's start (it counts) and at its end (it does not), none, a piece parallel to the segment or
// along it, a vertical segment, two crossings read from either end, and a crossing the filter refuses.
TEST(ProfileCross, NearestCrossingOfASegment) {
  struct Piece {
    GeoPoint2d c, d;
  };
  const GeoPoint2d a{0, 0}, b{4, 0};
  const struct {
    const char* what;
    GeoPoint2d a, b, near;
    std::vector<Piece> pieces;
    double minDistance;  // the filter takes crossings at least this far from near
    bool found;
    GeoPoint2d at;
  } cases[] = {
      {"inside both", a, b, a, {{{1, -1}, {1, 1}}}, 0.0, true, {1, 0}},
      {"at the piece's start", a, b, a, {{{2, 0}, {2, 1}}}, 0.0, true, {2, 0}},
      {"at the piece's end", a, b, a, {{{2, -1}, {2, 0}}}, 0.0, false, {}},
      {"beyond the segment's end", a, b, a, {{{5, -1}, {5, 1}}}, 0.0, false, {}},
      {"parallel", a, b, a, {{{0, 1}, {4, 1}}}, 0.0, false, {}},
      {"along the segment", a, b, a, {{{1, 0}, {3, 0}}}, 0.0, false, {}},
      {"a vertical segment", {2, -1}, {2, 3}, {2, -1}, {{{0, 2}, {4, 0}}}, 0.0, true, {2, 1}},
      {"two crossings, nearest a", a, b, a, {{{3, -1}, {3, 1}}, {{1, -1}, {1, 1}}}, 0.0, true, {1, 0}},
      {"two crossings, nearest b", a, b, b, {{{1, -1}, {1, 1}}, {{3, -1}, {3, 1}}}, 0.0, true, {3, 0}},
      {"the nearer one refused", a, b, a, {{{1, -1}, {1, 1}}, {{3, -1}, {3, 1}}}, 1.5, true, {3, 0}},
      {"every one refused", a, b, a, {{{1, -1}, {1, 1}}}, 1.5, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double minDistance = c.minDistance;
    SfXsNearestCrossing nearest(c.a, c.b, c.near,
                                [minDistance](const GeoPoint2d&, double distance) { return distance >= minDistance; });
    for (const Piece& piece : c.pieces) nearest.Offer(piece.c, piece.d);
    ASSERT_EQ(nearest.Found(), c.found);
    if (c.found) ExpectXY(nearest.At(), c.at.x, c.at.y);
  }
  // A line's pieces join neighbouring defined points only: the piece across the gap, which would cross
  // nearer a, is none.
  Line gapped({{0.5f, 1}, {1.5f, 1}, {2, G}, {2.5f, -1}, {3.5f, 1}});
  SfXsNearestCrossing nearest(a, b, a);
  nearest.OfferLine(gapped.line);
  ASSERT_TRUE(nearest.Found());
  ExpectXY(nearest.At(), 3, 0);
}

// Offsets between two offsets of a side, counted outward so that both sides read alike, both ends
// excluded with their tolerance; a gap point is no point of the line.
TEST(ProfileCross, PointsBetweenTwoOffsetsOfASide) {
  const struct {
    float offset;  // on the right; mirrored on the left
    bool inside;
  } cases[] = {
      {2.0f, true}, {1.0005f, false}, {1.0015f, true}, {2.9985f, true}, {2.9995f, false}, {0.5f, false}, {3.5f, false},
  };
  for (const auto& c : cases) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.offset << " on side " << side);
      const double sign = side == 1 ? -1.0 : 1.0;
      const SfXsOutwardSpan span(side, sign * 1.0, sign * 3.0, 0.001);
      EXPECT_EQ(span.Holds(sign * c.offset), c.inside);
      EXPECT_FALSE(span.Holds(-sign * c.offset));  // the other side's offset
      const std::vector<P> right = {{0.5f, 0}, {c.offset, 1}, {4, 0}};
      const Line line(side == 1 ? vnt_test::Mirrored(right) : right);
      EXPECT_EQ(boSfXsBuildLineHasPointIn(line.line, span), c.inside);
    }
  }
  Line gap({{0, 0}, {2, G}, {4, 0}});
  EXPECT_FALSE(boSfXsBuildLineHasPointIn(gap.line, SfXsOutwardSpan(2, 1.0, 3.0, 0.001)));
}

// One offset outward or inward of another by more than a margin, counted outward so that both sides
// read alike; on the left the tests are a < b - tol and a > b + tol to the last bit, the margin's edge
// included.
TEST(ProfileCross, OffsetOutwardOfAnother) {
  const struct {
    double a, b, tol;  // on the right; mirrored on the left
    bool outward, inward;
  } cases[] = {
      {2.0, 1.0, 0.0, true, false},     {1.0, 2.0, 0.0, false, true},     {1.0, 1.0, 0.0, false, false},
      {1.0015, 1.0, 0.001, true, false}, {1.0005, 1.0, 0.001, false, false}, {0.9995, 1.0, 0.001, false, false},
      {0.9985, 1.0, 0.001, false, true}, {1.0 + 0.001, 1.0, 0.001, false, false},
      {1.0 - 0.001, 1.0, 0.001, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " against " << c.b << " by " << c.tol);
    const SfXsOutward right(2), left(1);
    EXPECT_EQ(right.Outward(c.a, c.b, c.tol), c.outward);
    EXPECT_EQ(right.Inward(c.a, c.b, c.tol), c.inward);
    EXPECT_EQ(left.Outward(-c.a, -c.b, c.tol), c.outward);
    EXPECT_EQ(left.Inward(-c.a, -c.b, c.tol), c.inward);
    for (double a : {c.a, -c.a}) {
      for (double b : {c.b, -c.b, a - c.tol, a + c.tol}) {
        EXPECT_EQ(left.Outward(a, b, c.tol), a < b - c.tol) << a << " " << b;
        EXPECT_EQ(left.Inward(a, b, c.tol), a > b + c.tol) << a << " " << b;
        EXPECT_EQ(right.Outward(a, b, c.tol), a > b + c.tol) << a << " " << b;
        EXPECT_EQ(right.Inward(a, b, c.tol), a < b - c.tol) << a << " " << b;
      }
    }
  }
  // A span holds what lies outward of its start and inward of its end.
  const SfXsOutwardSpan span(1, -1.0, -3.0, 0.001);
  EXPECT_EQ(span.Holds(-2.0), span.Outward(-2.0, -1.0, 0.001) && span.Inward(-2.0, -3.0, 0.001));
  EXPECT_TRUE(span.Holds(-2.0));
}

// Crossings of a segment with a line: first or last along the crossed line, the segment given by
// points of another line (neighbours or not) or by plan points.
TEST(ProfileCross, SegmentCrossings) {
  Line zigzag({{-8, -1}, {-6, 1}, {-4, -1}});
  Line seg({{-10, 0}, {0, 0}, {5, -5}});
  GeoPoint2d x;
  ASSERT_TRUE(boSfXsBuildSegCrossLine(seg.At(0), seg.At(1), zigzag.line, &x, 1, 0.005));
  ExpectXY(x, -7, 0);
  ASSERT_TRUE(boSfXsBuildSegCrossLine(seg.At(1), seg.At(0), zigzag.line, &x, 0, 0.005));
  ExpectXY(x, -5, 0);
  ASSERT_TRUE(boSfXsBuildSegCrossLine(seg.At(0), seg.At(2), zigzag.line, &x, 1, 0.005));  // not neighbours
  ExpectXY(x, -7.75, -0.75);
  const GeoPoint2d a{-10, 0}, b{0, 0};
  ASSERT_TRUE(boSfXsBuildXYSegCrossLine(&a, &b, zigzag.line, &x, 0, 0.005));
  ExpectXY(x, -5, 0);
  Line gapped({{-8, -1}, {-6, G}, {-4, -1}});
  EXPECT_FALSE(boSfXsBuildXYSegCrossLine(&a, &b, gapped.line, &x, 1, 0.005));
  EXPECT_FALSE(boSfXsBuildSegCrossLine(seg.At(0), seg.At(1), nullptr, &x, 1, 0.005));

  // Arcs count in the crossings of a plan segment; with avoidEnds a crossing at an end does not.
  Line arc({{-5, 0}, {5, 0}});
  arc.At(1)->arc = -5.0f;  // half circle about (0, 0) below the chord
  const GeoPoint2d up0{0, -10}, up1{0, 10}, at0{0, -5}, below{0, -8};
  ASSERT_TRUE(boSfXsBuildXYSegCrossLineArc(&up0, &up1, arc.line, &x, 1, 0));
  ExpectXY(x, 0, -5);
  EXPECT_TRUE(boSfXsBuildXYSegCrossLineArc(&below, &at0, arc.line, &x, 1, 0));
  EXPECT_FALSE(boSfXsBuildXYSegCrossLineArc(&below, &at0, arc.line, &x, 1, 1));
  const GeoPoint2d undefined{0, -99999.0};
  EXPECT_FALSE(boSfXsBuildXYSegCrossLineArc(&undefined, &up1, arc.line, &x, 1, 0));

  EXPECT_EQ(iSfXsBuildCountCrossings(seg.line, zigzag.line), 2);
  EXPECT_EQ(iSfXsBuildCountCrossings(seg.line, gapped.line), 0);
}

TEST(ProfileCross, PointMovesOntoLine) {
  Line line({{0, 0}, {5, 5}});
  Line level({{-10, 2}, {10, 2}});
  EXPECT_TRUE(boSfXsBuildPtMoveToLine(level.line, line.At(1), 2));
  ExpectRows(line.line, {{0, 0}, {2, 2}});
  EXPECT_FALSE(boSfXsBuildPtMoveToLine(level.line, line.At(0), 2));  // no inner neighbour on side 2
}

TEST(ProfileCross, ClipAtFirstOutwardCrossing) {
  const std::vector<P> flat = {{-10, 0}, {0, 0}, {10, 0}};
  struct Case {
    const char* name;
    std::vector<P> line, other;
    int side;
    SfCode code;
    int result;
    std::vector<P> out;
  };
  const Case cases[] = {
      {"side 2 at a vertical", flat, {{5, -10}, {5, 10}}, 2, kSfUndefined, 1, {{-10, 0}, {0, 0}, {5, 0}}},
      {"an end on the point before it goes", flat, {{0.0003f, -10}, {0.0003f, 10}}, 2, kSfUndefined, 1,
       {{-10, 0}, {0, 0}}},
      {"both sides", flat, {{-6, -1}, {-6, 1}, {7, 1}, {7, -1}}, 0, kSfUndefined, 1, {{-6, 0}, {0, 0}, {7, 0}}},
      // Side 1 takes the last crossing along the other line, side 2 the first: the ones nearest the
      // centre for a line drawn left to right.
      {"side 1 nearest the centre", flat, {{-8, -1}, {-6, 1}, {-4, -1}}, 1, kSfUndefined, 1,
       {{-5, 0}, {0, 0}, {10, 0}}},
      {"side 2 nearest the centre", flat, {{4, -1}, {6, 1}, {8, -1}}, 2, kSfUndefined, 1,
       {{-10, 0}, {0, 0}, {5, 0}}},
      {"no crossing", flat, {{20, -1}, {20, 1}}, 2, kSfUndefined, 0, flat},
      // With a code the walk starts inside the first point at or beyond it: a crossing inside that
      // point is not seen.
      {"from a code",
       {{-10, 0, -10300}, {-2, 0, -10200}, {0, 0}, {2, 0, 10200}, {10, 0, 10300}},
       {{1, -1}, {1, 1}, {6, 1}, {6, -1}},
       2,
       10300,
       1,
       {{-10, 0, -10300}, {-2, 0, -10200}, {0, 0}, {2, 0, 10200}, {6, 0, 10300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.line);
    Line other(c.other);
    EXPECT_EQ(boSfXsBuildClipAtLine(line.line, other.line, c.side, 0.005, c.code), c.result);
    ExpectRows(line.line, c.out);
  }
}

// A clip that would leave a single point retries from 0.01 outside the side's start and puts the start
// back; when the retry finds nothing the line is emptied.
TEST(ProfileCross, SafeClip) {
  struct Case {
    const char* name;
    std::vector<P> other;
    int result;
    std::vector<P> out;
  };
  const Case cases[] = {
      {"retry finds the next crossing", {{0, -1}, {0, 1}, {5, 1}, {5, -1}}, 1, {{0, 0}, {5, 0}}},
      {"retry finds nothing", {{0, -1}, {0, 1}}, 1, {}},
      {"a plain clip", {{5, -1}, {5, 1}}, 1, {{0, 0}, {5, 0}}},
      {"no crossing", {{20, -1}, {20, 1}}, 0, {{0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line({{0, 0}, {10, 0}});
    Line other(c.other);
    EXPECT_EQ(boSfXsBuildClipAtLineSafe(line.line, other.line, 2), c.result);
    ExpectRows(line.line, c.out);
  }
}

TEST(ProfileCross, ClipAtOutermostCrossing) {
  const std::vector<P> flat = {{-10, 0}, {0, 0}, {10, 0}};
  struct Case {
    const char* name;
    std::vector<P> other;
    int side, force, result;
    std::vector<P> out;
  };
  const Case cases[] = {
      {"side 2 walks inward", {{2, -1}, {2, 1}, {6, 1}, {6, -1}}, 2, 0, 1, {{-10, 0}, {0, 0}, {6, 0}}},
      {"side 1 ignores a crossing right of the centre", {{5, -1}, {5, 1}}, 1, 0, 0, flat},
      {"unless forced", {{5, -1}, {5, 1}}, 1, 1, 1, {{5, 0}, {10, 0}}},
      {"forced on both sides needs two crossings", {{5, -1}, {5, 1}}, 0, 1, 0, flat},
      {"forced on both sides", {{-4, -1}, {-4, 1}, {5, 1}, {5, -1}}, 0, 1, 1, {{-4, 0}, {0, 0}, {5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(flat);
    Line other(c.other);
    EXPECT_EQ(boSfXsBuildClipAtLineOuter(line.line, other.line, c.side, c.force, 0.005, kSfUndefined), c.result);
    ExpectRows(line.line, c.out);
  }
}

// The section of the fixture stands at plan (100, 0) across an eastward centre line: offset o lies
// at plan (100, -o).
TEST(ProfileCross, PlanOffsets) {
  vnt_test::CalcSection cs;
  struct Case {
    GeoPoint2d plan;
    double offset;
  };
  const double off = 5.0 * std::tan(0.02);
  const Case cases[] = {
      {{100, -5}, 5.0}, {{100, 7}, -7.0}, {{100, 0}, 0.0}, {{100 + off, -5}, -99999.0}, {{100.0004, -5}, 5.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(dSfXsBuildPlanPtOffset(cs.section, &c.plan), c.offset, 1e-6) << c.plan.x;

  // A plan line crossing the section at offsets 3 and -4.
  vnt_test::LinePtr plan = vnt_test::MakeLine({{90, -3, 0}, {110, -3, 0}, {110, 4, 0}, {90, 4, 0}});
  Line line({{-10, 0}, {0, 1}, {10, 0}});
  struct Pick {
    int side, anySign;
    double offset;
  };
  for (const Pick& p : {Pick{1, 0, -4.0}, Pick{2, 0, 3.0}, Pick{1, 1, 3.0}, Pick{2, 1, -4.0}})
    EXPECT_NEAR(dSfXsBuildLineCrossOffset(cs.section, line.line, plan.get(), p.side, p.anySign), p.offset, 1e-5)
        << p.side << p.anySign;
  Line gapped({{-10, 0}, {-5, 0}, {0, G}, {5, 0}, {10, 0}});
  EXPECT_EQ(dSfXsBuildLineCrossOffset(cs.section, gapped.line, plan.get(), 2, 0), -99999.0);
  EXPECT_NEAR(dSfXsBuildLineCrossOffset(cs.section, gapped.line, plan.get(), 1, 0), -99999.0, 0);

  vSfXsBuildClipAtPlanLine(cs.section, line.line, plan.get(), 2, 0);
  ExpectRows(line.line, {{-10, 0}, {0, 1}, {3, 0.7f}});
}

TEST(ProfileCross, ClipByRules) {
  vnt_test::CalcSection cs;
  cs.SetCentreHeight(10.0);
  cs.AddTheo(0, {{-20, 0}, {-20, 20}, {20, 20}, {20, 0}});
  cs.AddAlignLine(7, {{90, -6}, {110, -6}});  // offset 6
  SfSectionLine* line = cs.AddTheo(5, {{-30, 5, -30100}, {-15, 15, -20100}, {0, 15}, {15, 15, 20100}, {30, 5, 30100}});
  SfXsClipRules rules;
  rules.clipLeft = true;
  rules.leftOffset = -25.0;
  rules.cutAtHeight = true;
  rules.heightDiff = 2.0;  // cut at 12, keeping what lies below
  rules.keepBelow = 1;
  vSfXsBuildClipLineByRules(cs.db, cs.section, line, &rules);
  ExpectShape(line, {{-25, 8.333333f}, {-19.5f, 12}, {19.5f, 12}, {30, 5}});
  SfXsClipRules more;
  more.clipAtPlanLine = true;
  more.alignId = 7;
  more.planSide = 2;
  vSfXsBuildClipLineByRules(cs.db, cs.section, line, &more);
  ExpectShape(line, {{-25, 8.333333f}, {-19.5f, 12}, {6, 12}});
  SfXsClipRules byLine;
  byLine.clipAtLine = true;
  byLine.lineId = cs.TheoId(0);
  byLine.lineSide = 1;
  vSfXsBuildClipLineByRules(cs.db, cs.section, line, &byLine);
  ExpectShape(line, {{-20, 11.666667f}, {-19.5f, 12}, {6, 12}});
}

TEST(ProfileCross, EndsOfAnOpenLine) {
  Line line({{-3, 5}, {3, 5}});
  GeoPoint2d a, b, centre;
  ASSERT_TRUE(boSfXsBuildEndSegment(line.line, 1, &a, &b));
  ExpectXY(a, -13, 5);
  ExpectXY(b, 3, 5);
  double radius = 1.0;
  EXPECT_FALSE(boSfXsBuildEndArc(line.line, 2, &radius, &centre));
  EXPECT_EQ(radius, 0.0);
  Line one({{0, 0}});
  EXPECT_FALSE(boSfXsBuildEndSegment(one.line, 1, &a, &b));

  // The right half of the circle of radius 5 about the origin: one crossing counts, two count as none.
  const GeoPoint2d o{0, 0}, l{-10, 0}, r{10, 0}, lo{3, -10}, hi{3, 10};
  GeoPoint2d x;
  ASSERT_TRUE(boSfXsBuildSegCrossHalfCircle(&l, &r, 2, &o, 5.0, &x));
  ExpectXY(x, 5, 0);
  ASSERT_TRUE(boSfXsBuildSegCrossHalfCircle(&l, &r, 1, &o, 5.0, &x));
  ExpectXY(x, -5, 0);
  EXPECT_FALSE(boSfXsBuildSegCrossHalfCircle(&lo, &hi, 2, &o, 5.0, &x));

  Line arcEnd({{-5, 0}, {0, -5}, {5, 0}});
  arcEnd.At(2)->arc = -5.0f;  // quarter circle about the origin, counter-clockwise from (0, -5)
  ASSERT_TRUE(boSfXsBuildEndArc(arcEnd.line, 2, &radius, &centre));
  EXPECT_EQ(radius, -5.0);
  ExpectXY(centre, 0, 0);
}

TEST(ProfileCross, TrimEndsToLine) {
  struct Case {
    const char* name;
    std::vector<P> line, other, out;
  };
  const Case cases[] = {
      {"ends that cross", {{-3, 1}, {3, 1}}, {{-10, 10}, {0, 0}, {10, 10}}, {{-1, 1}, {1, 1}}},
      // Once side 1 is trimmed, the other line passes through the inner point of side 2's end
      // segment: that is no crossing of the end segment, and side 2 is extended too.
      {"ends extended", {{-3, 5}, {3, 5}}, {{-10, 0}, {-8, 10}, {8, 10}, {10, 0}}, {{-9, 5}, {9, 5}}},
      {"nothing within reach", {{-3, 5}, {3, 5}}, {{-30, 0}, {-28, 10}, {28, 10}, {30, 0}}, {{-3, 5}, {3, 5}}},
      {"closed lines stay", {{-3, 5}, {0, 8}, {3, 5}, {-3, 5}}, {{-10, 0}, {-8, 10}, {8, 10}, {10, 0}},
       {{-3, 5}, {0, 8}, {3, 5}, {-3, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.line);
    Line other(c.other);
    vSfXsBuildTrimEndsToLine(line.line, other.line);
    ExpectRows(line.line, c.out);
  }
  // An arc end runs on round its circle: the right half of the circle of radius 5 about the origin
  // meets the wall at x = 4 below the axis.
  Line arcEnd({{-5, 0}, {0, -5}, {3, -4}});
  arcEnd.At(2)->arc = -5.0f;
  Line wall({{0, -10}, {4, -10}, {4, 0}});
  vSfXsBuildTrimEndsToLine(arcEnd.line, wall.line);
  ExpectRows(arcEnd.line, {{-5, 0}, {0, -5}, {4, -3}}, 1e-3f);
}

// Line 0 of a low fill whose slope ends at its foot (5.0731, 103.2885) on a wall 1.0 high down to the
// bottom of the soil removed under the fill, where the line ends; both sides mirrored and raised by
// 1000. A stretch falling 1:1.5 from the lowest layer's edge, 0.2 mm inside the wall (or as far
// outside it, as single precision puts the two when raised), to the soil beyond leaves the body
// through the wall at once, there at its start's height; one from farther inside crosses the wall
// where it meets it; one that runs inward stays in the body.
TEST(ProfileCross, StretchLeavesThroughTheWallAtTheLinesEnd) {
  const struct {
    const char* what;
    GeoPoint2d a, b;  // side 2, heights at 0
    bool leaves;
    GeoPoint2d at;
  } cases[] = {
      {"from 0.2 mm inside the wall", {5.0729, 103.0996}, {6.6367, 102.0518}, true, {5.0731, 103.0996}},
      {"from 0.2 mm outside the wall", {5.0733, 103.0996}, {6.6367, 102.0519}, true, {5.0731, 103.0996}},
      {"from farther inside", {4.9, 103.0}, {6.4, 102.0}, true, {5.0731, 103.0 - (5.0731 - 4.9) / 1.5}},
      {"inward from beside the wall", {5.0729, 103.0996}, {4.0, 102.5}, false, {}},
  };
  for (double lift : {0.0, 1000.0}) {
    const float h = static_cast<float>(lift);
    Line line0({{-5.0731f, 102.2885f + h},
                {-5.0731f, 103.2885f + h},
                {-4.5f, 103.6725f + h},
                {0, 103.8f + h},
                {4.5f, 103.6725f + h},
                {5.0731f, 103.2885f + h},
                {5.0731f, 102.2885f + h}});
    for (const auto& c : cases) {
      for (double s : {-1.0, 1.0}) {
        SCOPED_TRACE(::testing::Message() << c.what << ", side " << (s < 0 ? 1 : 2) << ", heights +" << lift);
        const GeoPoint2d a{s * c.a.x, c.a.y + lift}, b{s * c.b.x, c.b.y + lift};
        GeoPoint2d at{};
        const bool leaves = boSfXsBuildStretchLeavesLine(&a, &b, line0.line, 0.0005, &at) != 0;
        EXPECT_EQ(leaves, c.leaves);
        if (!leaves || !c.leaves) continue;
        EXPECT_NEAR(at.x, s * c.at.x, 1e-4);
        EXPECT_NEAR(at.y, c.at.y + lift, 2e-4);
      }
    }
  }
}

}  // namespace
