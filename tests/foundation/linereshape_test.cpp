// Line clean-up and reshaping: measures, spikes, small and short parts, closing, deleting, fillets,
// polygon offsets, appending, start points and the new-line builders.
#include "foundation/linereshape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/linewalk.h"
#include "support/testlines.h"

namespace {

using vnt_test::Elements;
using vnt_test::ExpectPoints;
using vnt_test::Kinds;
using vnt_test::LinePtr;
using vnt_test::MakeLine;
using vnt_test::MakeParts;
using vnt_test::Points;

constexpr int S = kGrElmStraight;
constexpr int A = kGrElmArc2p;
constexpr int I = kGrElmInvisible;
constexpr int E = kGrElmEnd;

// Moves p by dist in direction dir, in radians counter-clockwise from the x axis, and keeps its z.
GeoPoint3d Polar(const GeoPoint3d& p, double dist, double dir) {
  return {p.x + dist * std::cos(dir), p.y + dist * std::sin(dir), p.z};
}

// ---------------------------------------------------------------------------------------------------
// Measures

TEST(LineMeasures, TurnAngleFoldsAndItsUndefinedAnswers) {
  GeoPoint3d a{0, 0, 0};
  GeoPoint3d b = Polar(a, 10, 0.1);
  // The directions 0.1 and 6.2 differ by 6.1, more than half a turn, so the answer at b is the
  // smaller angle the other way round.
  GeoPoint3d c = Polar(b, 10, 6.2);
  GeoPoint3d d = Polar(c, 10, 6.2 + kGeoHalfPi);
  // a b c c' d: the stretch from c to its copy has no direction.
  LinePtr line = MakeLine({a, b, c, c, d});
  std::vector<GrElm*> v = Elements(line.get());
  EXPECT_NEAR(dGoLineTurnAngle(line.get(), v[1]), 2 * kGeoPi - 6.1, 1e-9);  // about 0.183, not 6.1
  EXPECT_NEAR(2 * kGeoPi - 6.1, 0.183, 0.001);
  // At v[2] the leaving stretch has no length and at v[3] the arriving one, so neither angle
  // exists and the undefined value comes back, unlike the 0.0 given where there is no neighbour.
  EXPECT_EQ(dGoLineTurnAngle(line.get(), v[2]), kGeoUndefined);  // a direction is missing inside
  EXPECT_EQ(dGoLineTurnAngle(line.get(), v[3]), kGeoUndefined);
  EXPECT_EQ(dGoLineTurnAngle(line.get(), v[4]), 0.0);  // the line's last element has none
  EXPECT_EQ(dGoLineTurnAngle(line.get(), v[0]), 0.0);  // nothing before the first
  EXPECT_EQ(dGoLineTurnAngle(line.get(), nullptr), 0.0);
  LinePtr corner = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, -10, 0}});
  // This corner turns right and still gives plus pi / 2: the angle has no sign.
  EXPECT_NEAR(dGoLineTurnAngle(corner.get(), Elements(corner.get())[1]), kGeoHalfPi, 1e-12);
}

TEST(LineMeasures, GradeNeedsOneFlatOrThreeDimensionalPartWithALength) {
  LinePtr flatNoHeight = MakeLine({{0, 0, 0}, {10, 0, 1}});
  LinePtr flatWithHeight = MakeLine({{0, 0, 0}, {10, 0, 1}});
  // A height set on a 2D line replaces the heights of its vertices, so z going from 0 to 1 does
  // not count and the grade is 0.
  vLiLineSetHeight(flatWithHeight.get(), 4.0);
  struct Case {
    const char* what;
    const GrLine* line;
    double grade;
  };
  // The plan length is 10 (6, 8, 10 triangle) and the rise 1, which makes 0.1.
  LinePtr rising = MakeLine({{0, 0, 1}, {6, 8, 2}}, false, true);
  LinePtr twoParts = MakeParts({{{0, 0, 0}, {10, 0, 1}}, {{20, 0, 1}, {30, 0, 2}}}, false, true);
  // Only the heights differ here, so the plan length is zero and there is nothing to divide the
  // rise by.
  LinePtr noLength = MakeLine({{5, 5, 0}, {5, 5, 3}}, false, true);
  const Case cases[] = {
      {"3D", rising.get(), 0.1},
      {"2D with one height", flatWithHeight.get(), 0.0},
      {"2D without height", flatNoHeight.get(), kGeoUndefined},
      {"two parts", twoParts.get(), kGeoUndefined},
      {"no length", noLength.get(), kGeoUndefined},
      {"null", nullptr, kGeoUndefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(dGoLineGrade(c.line), c.grade, 1e-12);
  }
}

TEST(LineMeasures, ClosedCurvedAndHeights) {
  // The ends lie 0.0005 apart in plan and 2 apart in height: closedness looks at the plan and
  // allows a small gap.
  LinePtr closed = MakeLine({{0, 0, 1}, {10, 0, 5}, {0, 0.0005, 3}}, false, true);
  EXPECT_TRUE(boGoLineIsClosed(closed.get()));
  EXPECT_FALSE(boGoLineHasCurves(closed.get()));
  double h = 0;
  EXPECT_TRUE(boGoLineMeanHeight(closed.get(), &h));
  // The mean is over vertices, (1 + 5 + 3) / 3 = 3, not weighted by length.
  EXPECT_EQ(h, 3.0);
  // The heights run from 1 to 5, a spread of 4, so 3.9 is too tight and 4.0 just enough.
  EXPECT_FALSE(boGoLineConstHeight(closed.get(), &h, 3.9));
  EXPECT_TRUE(boGoLineConstHeight(closed.get(), &h, 4.0));
  EXPECT_EQ(h, 1.0);
  ASSERT_TRUE(boLiElmSet2pArc(closed.get(), Elements(closed.get())[0], 6.0, 0));
  EXPECT_TRUE(boGoLineHasCurves(closed.get()));

  LinePtr open = MakeLine({{0, 0, 0}, {10, 0, 0}});
  EXPECT_FALSE(boGoLineIsClosed(open.get()));
  EXPECT_FALSE(boGoLineConstHeight(open.get(), &h, 1.0));  // 2D without a height
  vLiLineSetHeight(open.get(), 7.5);
  EXPECT_TRUE(boGoLineConstHeight(open.get(), &h, 0.0));
  EXPECT_EQ(h, 7.5);

  // An empty line: a defined height of a 2D line, else nothing.
  LinePtr empty = MakeLine({});
  EXPECT_FALSE(boGoLineIsClosed(empty.get()));
  EXPECT_FALSE(boGoLineMeanHeight(empty.get(), &h));
  vLiLineSetHeight(empty.get(), 2.0);
  EXPECT_TRUE(boGoLineMeanHeight(empty.get(), &h));
  EXPECT_EQ(h, 2.0);
  // -99999 counts as no height, so an empty line has nothing left to report.
  vLiLineSetHeight(empty.get(), -99999.0);
  EXPECT_FALSE(boGoLineMeanHeight(empty.get(), &h));
  LinePtr empty3d = MakeLine({}, false, true);
  EXPECT_FALSE(boGoLineConstHeight(empty3d.get(), &h, 1.0));
}

TEST(LineMeasures, LowestVertexOfAPartTakesTheLastOfEqualPoints) {
  LinePtr line = MakeParts({{{0, 5, 0}, {2, 0, 0}, {0, 3, 0}, {0, 3, 0}, {3, 3, 0}, {0.000001, 4, 0}},
                            {{9, 9, 0}, {8, 9, 0}}});
  std::vector<GrElm*> v = Elements(line.get());
  // Lowest means smallest x first and smallest y among equal x: (2, 0) loses to the points with x
  // = 0. The two points (0, 3) tie and the later one, v[3], is returned. The x of 0.000001 at v[5]
  // does not beat it.
  EXPECT_EQ(GoLinePartLowestVertex(line.get(), v[0]), v[3]);
  EXPECT_EQ(GoLinePartLowestVertex(line.get(), v[4]), v[5]);  // from the element given to the part's end
  EXPECT_EQ(GoLinePartLowestVertex(line.get(), v[6]), v[7]);
  EXPECT_EQ(GoLinePartLowestVertex(line.get(), nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Spikes

TEST(RemoveSpikes, RepeatedVerticesAndSpikesWithinTheAreaLimit) {
  // Spike triangles of area 0.4 (tip at (100, 0)) and 0.7 (tip at (100, 50)); the vertex (0, 0.008)
  // lies on the straight between its neighbours once the first spike is gone.
  const std::vector<GeoPoint3d> spikes = {{0, 0}, {100, 0}, {0, 0.008}, {0, 50}, {100, 50}, {0, 50.014}, {0, 100}};
  struct Case {
    const char* what;
    std::vector<GeoPoint3d> pts;
    double limit;
    std::vector<GeoPoint3d> after;
  };
  // The 0.7 spike stays at limit 1.0 although it is smaller; the two spikes together have 1.1,
  // above 1.0 and below 1.2, which fits a limit used up by the whole line. A vertex on the
  // straight also forms a triangle of no area, but the line does not turn back there, so it stays.
  const Case cases[] = {
      {"a repeated vertex goes even at limit 0", {{0, 0}, {5, 0}, {5, 0.0005}, {10, 0}}, 0.0,
       {{0, 0}, {5, 0}, {10, 0}}},
      {"only the first spike fits under the limit", spikes, 1.0,
       {{0, 0}, {0, 0.008}, {0, 50}, {100, 50}, {0, 50.014}, {0, 100}}},
      {"both fit under a larger one", spikes, 1.2, {{0, 0}, {0, 0.008}, {0, 50}, {0, 50.014}, {0, 100}}},
      {"a spike pointing west", {{100, 0}, {0, 0}, {100, 0.008}, {200, 0.008}}, 1.0,
       {{100, 0}, {100, 0.008}, {200, 0.008}}},
      {"a vertex on the straight stays", {{0, 0}, {5, 0}, {10, 0}}, 1.0, {{0, 0}, {5, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeLine(c.pts);
    vGoLineRemoveSpikes(line.get(), c.limit);
    ExpectPoints(line.get(), c.after);
  }
}

TEST(RemoveSpikes, ARingThatShrinksToOneVertexEnds) {
  // The first ring's vertices are all one point: it shrinks to its last vertex, which keeps the part
  // end (its first vertex, where the walk over the parts started, is gone). The square after it loses
  // its repeated vertex.
  LinePtr poly = MakeParts({{{0, 0, 0}, {0.0003, 0, 0}, {0, 0.0003, 0}, {0.0003, 0.0003, 0}},
                            {{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {20, 10, 0}, {10, 10, 0}}},
                           true);
  vGoLineRemoveSpikes(poly.get(), 0.0);
  ExpectPoints(poly.get(), {{0.0003, 0.0003}, {10, 0}, {20, 0}, {20, 10}, {10, 10}});
  EXPECT_EQ(Kinds(poly.get()), (std::vector<int>{I, S, S, S, E}));
  // A ring of two points goes out and back: a spike of no area.
  LinePtr two = MakeLine({{0, 0, 0}, {10, 0, 0}}, true);
  // Removing the tip leaves one vertex, and the walk must stop there rather than go on round the
  // ring.
  vGoLineRemoveSpikes(two.get(), 0.1);
  EXPECT_EQ(iLiElmGetCount(two.get()), 1);
  vGoLineRemoveSpikes(nullptr, 1.0);
}

// ---------------------------------------------------------------------------------------------------
// Small and short parts, closing, deleting

TEST(RemoveParts, SmallPolygonPartsAndShortLineParts) {
  // Rings of area 100, 4 and 1.
  auto rings = [] {
    return MakeParts({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                      {{20, 0, 0}, {22, 0, 0}, {22, 2, 0}, {20, 2, 0}},
                      {{30, 0, 0}, {31, 0, 0}, {31, 1, 0}, {30, 1, 0}}},
                     true);
  };
  LinePtr poly = rings();
  vGoPolygonRemoveSmallParts(poly.get(), 4.0);  // an area equal to the limit stays
  EXPECT_EQ(iLiElmGetCount(poly.get()), 8);
  // The ring of area 1 was the last part, so the end mark moves to the last vertex of the ring of
  // area 4.
  EXPECT_EQ(Kinds(poly.get()), (std::vector<int>{S, S, S, I, S, S, S, E}));
  LinePtr poly2 = rings();
  vGoPolygonRemoveSmallParts(poly2.get(), 4.5);
  EXPECT_EQ(Kinds(poly2.get()), (std::vector<int>{S, S, S, E}));
  // Fewer than three elements left: nothing is.
  LinePtr sliver = MakeLine({{0, 0, 0}, {5, 0, 0}}, true);
  // The area 0 is not below the limit 0, so it is the count of two elements that empties the line.
  vGoPolygonRemoveSmallParts(sliver.get(), 0.0);
  EXPECT_EQ(iLiElmGetCount(sliver.get()), 0);

  // Parts of length 10, 2 and 1: a length equal to the limit goes.
  LinePtr line = MakeParts({{{0, 0, 0}, {10, 0, 0}}, {{0, 5, 0}, {2, 5, 0}}, {{0, 9, 0}, {1, 9, 0}}});
  // Here a part equal to the limit is removed, while the polygon function above keeps one.
  vGoLineRemoveShortParts(line.get(), 2.0);
  ExpectPoints(line.get(), {{0, 0}, {10, 0}});
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, E}));
}

TEST(CloseParts, EachOpenPartEndsAtItsOwnFirstVertex) {
  LinePtr line = MakeParts({{{0, 0, 1}, {10, 0, 2}, {0, 0, 1}}, {{20, 0, 3}, {30, 0, 4}, {30, 10, 5}}}, false, true);
  // The first part already ends at its first vertex and gets no further one. The second gets a
  // copy of (20, 0, 3), height included, and its old last element becomes a straight leading
  // there.
  vGoLineCloseParts(line.get());
  ExpectPoints(line.get(), {{0, 0, 1}, {10, 0, 2}, {0, 0, 1}, {20, 0, 3}, {30, 0, 4}, {30, 10, 5}, {20, 0, 3}}, 0,
               true);
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, S, I, S, S, S, E}));
}

TEST(DeleteElms, RangesAndTheRestOfAPart) {
  struct Case {
    const char* what;
    // The end position is exclusive: from 1 to 3 removes elements 1 and 2, which leaves 5 of 7.
    // With null the deletion runs to the end of the part.
    int from, to;  // element positions, -1: null
    std::vector<int> kinds;
    int count;
  };
  // Parts: 0 1 2 3(I) | 4 5 6(E)
  const Case cases[] = {
      {"inside a part", 1, 3, {S, I, S, S, E}, 5},
      {"rest of a part from inside", 1, -1, {I, S, S, E}, 4},
      {"a whole part", 0, -1, {S, S, E}, 3},
      {"the last part", 4, -1, {S, S, S, E}, 4},
      {"the rest of the last part", 5, -1, {S, S, S, I, E}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeParts({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}}});
    std::vector<GrElm*> v = Elements(line.get());
    vGoLineDeleteElms(line.get(), v[c.from], c.to < 0 ? nullptr : v[c.to]);
    EXPECT_EQ(Kinds(line.get()), c.kinds);
    EXPECT_EQ(iLiElmGetCount(line.get()), c.count);
    vGoLineDeleteElms(line.get(), nullptr, nullptr);
    EXPECT_EQ(iLiElmGetCount(line.get()), c.count);
  }
}

// ---------------------------------------------------------------------------------------------------
// Fillets

TEST(RoundCorners, FilletsHalvedUntilTheyFit) {
  struct Case {
    const char* what;
    std::vector<GeoPoint3d> pts;
    double width;
    std::vector<int> kinds;
    double radius;  // stored radius of the fillet, 0 when none
  };
  const double r90 = std::sin(kGeoPi / 4) * 2;  // right angle, width 4
  // A left turn stores a negative radius, a right turn a positive one. At a right angle the fillet
  // takes up as much of each stretch as its radius: 1.414 does not fit beside a stretch of 1, half
  // of it, 0.707, does. Ten halvings give 0.00138, which fits into 0.0015; a stretch of 0.001
  // would need 0.00069, which is too small to be made.
  const Case cases[] = {
      {"a right-angle corner", {{0, 0}, {10, 0}, {10, 10}}, 4.0, {S, A, S, E}, -r90},
      {"halved once to fit beside a short stretch", {{0, 0}, {10, 0}, {10, 1}}, 4.0, {S, A, S, E}, -r90 / 2},
      {"straight-through vertex removed first", {{0, 0}, {5, 0}, {10, 0}, {10, -10}}, 4.0, {S, A, S, E}, r90},
      {"halved down to just above the lower bound", {{0, 0}, {10, 0}, {10, 0.0015}}, 4.0, {S, A, S, E},
       -r90 / 1024},
      {"a slight turn stays sharp", {{0, 0}, {10, 0}, {20, 0.01}}, 4.0, {S, S, E}, 0},
      {"halved to the lower bound: stays sharp", {{0, 0}, {10, 0}, {10, 0.001}}, 4.0, {S, S, E}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr line = MakeLine(c.pts);
    vGoLineRoundCorners(line.get(), c.width);
    EXPECT_EQ(Kinds(line.get()), c.kinds);
    double r = 0;
    int large;
    if (c.radius != 0) {
      ASSERT_TRUE(boLiElmGetRadius(line.get(), Elements(line.get())[1], &r, &large));
      EXPECT_NEAR(r, c.radius, 1e-12);
    }
  }
}

TEST(RoundCorners, NoFilletNextToACurve) {
  // Corners at the ends of an arc and of a clothoid stay sharp; the corner between two straights gets
  // its fillet.
  LinePtr line = MakeLine({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {30, 10}, {30, 20}, {40, 20}});
  // Element 1 becomes the arc from (10, 0) to (20, 0) and element 3 the clothoid from (20, 10) to
  // (30, 10), so only (30, 20), element 5, has a straight on both sides. It is replaced by two
  // vertices, which makes eight.
  std::vector<GrElm*> v = Elements(line.get());
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), v[1], 8.0, 0));
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), v[3], 0.0, 50.0, 10.0));
  vGoLineRoundCorners(line.get(), 4.0);
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, A, S, kGrElmClothoid, S, A, S, E}));
  ExpectPoints(line.get(), {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {30, 10}, {30, 20 - std::sqrt(2.0)},
                            {30 + std::sqrt(2.0), 20}, {40, 20}});
}

// ---------------------------------------------------------------------------------------------------
// Polygon offsets

TEST(PolygonOffset, AppliedInClockwiseOrientationAndOrientationKept) {
  struct Case {
    const char* what;
    std::vector<GeoPoint3d> pts;
    double d;
    std::vector<GeoPoint3d> after;
    double tol;
  };
  // A positive distance moves the sides inwards whichever way the ring runs, and a negative one
  // outwards.
  const Case cases[] = {
      {"counter-clockwise square shrinks", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0,
       {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-12},
      {"clockwise square shrinks", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1.0, {{1, 1}, {1, 9}, {9, 9}, {9, 1}},
       1e-12},
      {"negative distance grows", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1.0,
       {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 1e-12},
      // One of the two close vertices goes; the corner stays within the short stretch's length.
      {"a tiny stretch goes first", {{0, 0}, {10, 0}, {10, 0.0005}, {10, 10}, {0, 10}}, 1.0,
       {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0.0006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr poly = MakeLine(c.pts, true);
    // The area carries a sign for the orientation, so a positive product of the two areas means it
    // has not flipped.
    double before = dLiLineArea(poly.get(), nullptr);
    ASSERT_TRUE(boGoPolygonOffset(poly.get(), c.d));
    ExpectPoints(poly.get(), c.after, c.tol);
    EXPECT_GT(dLiLineArea(poly.get(), nullptr) * before, 0.0);  // same orientation
  }
}

TEST(PolygonOffset, OnlyFlatPolygons) {
  LinePtr open = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  EXPECT_FALSE(boGoPolygonOffset(open.get(), 1.0));
  LinePtr sloped = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0.002}}, true, true);
  // A height difference of 0.002 is too much for flat and leaves the polygon as it was, while
  // 0.0009 below still passes and the vertices keep their heights.
  EXPECT_FALSE(boGoPolygonOffset(sloped.get(), 1.0));
  ExpectPoints(sloped.get(), {{0, 0}, {10, 0}, {10, 10}});
  LinePtr level = MakeLine({{0, 0, 5}, {0, 10, 5}, {10, 10, 5.0009}, {10, 0, 5}}, true, true);
  EXPECT_TRUE(boGoPolygonOffset(level.get(), 1.0));
  ExpectPoints(level.get(), {{1, 1, 5}, {1, 9, 5}, {9, 9, 5.0009}, {9, 1, 5}}, 1e-9, true);
  // The host moves no clothoid, so neither does the offset.
  LinePtr curved = MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
  ASSERT_TRUE(boLiElmSetClotoide(curved.get(), Elements(curved.get())[0], 0.0, 50.0, 30.0));
  EXPECT_FALSE(boGoPolygonOffset(curved.get(), 1.0));
}

// ---------------------------------------------------------------------------------------------------
// Appending and start points

TEST(Append, GapDecidesWhetherSourceStartsAPart) {
  struct Case {
    const char* what;
    GeoPoint3d srcStart;
    double gap;
    bool planOnly;
    std::vector<int> kinds;
  };
  // The ends are 0.5 apart in the first two rows. In the last two they coincide in plan and differ
  // by 5 in height, so only the plan measure joins them. A joined line keeps both end vertices,
  // hence four elements either way.
  const Case cases[] = {
      {"gap above the end distance: one part", {10.5, 0, 0}, 1.0, true, {S, S, S, E}},
      {"gap below it: a new part", {10.5, 0, 0}, 0.1, true, {S, I, S, E}},
      {"plan distance only", {10, 0, 5}, 1.0, true, {S, S, S, E}},
      {"3D distance", {10, 0, 5}, 1.0, false, {S, I, S, E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinePtr dst = MakeLine({{0, 0, 0}, {10, 0, 0}}, false, true);
    LinePtr src = MakeLine({c.srcStart, {20, 0, 0}}, false, true);
    EXPECT_TRUE(boGoLineAppend(dst.get(), src.get(), c.gap, c.planOnly));
    EXPECT_EQ(Kinds(dst.get()), c.kinds);
  }
  LinePtr empty = MakeLine({});
  LinePtr src = MakeLine({{5, 5, 0}, {6, 6, 0}});
  // An empty target has no end to measure from, so even a gap of 0 simply takes over the source's
  // part.
  EXPECT_TRUE(boGoLineAppend(empty.get(), src.get(), 0.0, true));
  EXPECT_EQ(Kinds(empty.get()), (std::vector<int>{S, E}));
  EXPECT_FALSE(boGoLineAppend(nullptr, src.get(), 0.0, true));
}

TEST(SetStartPoint, ClosedLinesAndRings) {
  // A closed line restarted at a vertex starts and ends there.
  LinePtr line = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // The repeated closing vertex (0, 0) is dropped at its old place and the new start (10, 10) is
  // repeated at the end, so the count stays at five.
  ASSERT_TRUE(boGoLineSetStartPoint(line.get(), Elements(line.get())[2]));
  ExpectPoints(line.get(), {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(Kinds(line.get()), (std::vector<int>{S, S, S, S, E}));
  EXPECT_TRUE(boGoLineIsClosed(line.get()));
  // A ring just turns round.
  LinePtr ring = MakeLine({{0, 0}, {10, 0}, {10, 10}}, true);
  ASSERT_TRUE(boGoLineSetStartPoint(ring.get(), Elements(ring.get())[1]));
  ExpectPoints(ring.get(), {{10, 0}, {10, 10}, {0, 0}});

  // Refusals change nothing.
  LinePtr twoParts = MakeParts({{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, {{20, 0, 0}, {30, 0, 0}}});
  LinePtr openLine = MakeLine({{0, 0}, {10, 0}, {10, 10}});
  LinePtr afterArc = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  ASSERT_TRUE(boLiElmSet2pArc(afterArc.get(), Elements(afterArc.get())[0], 8.0, 0));
  struct Case {
    const char* what;
    GrLine* line;
    int at;
  };
  // The closed line was restarted above and still has five elements, so position 4 is its closing
  // vertex. In the last row the arc leaves element 0 and arrives at element 1.
  const Case cases[] = {
      {"two parts", twoParts.get(), 1},
      {"open line", openLine.get(), 1},
      {"at the line's last element", line.get(), 4},
      {"a curve arrives at the vertex", afterArc.get(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GeoPoint3d> before = Points(c.line);
    EXPECT_FALSE(boGoLineSetStartPoint(c.line, Elements(c.line)[c.at]));
    ExpectPoints(c.line, before, 0);
  }
}

// ---------------------------------------------------------------------------------------------------
// New lines

TEST(CopyPart, OnePartWithTheSourcesMarksAndData) {
  LinePtr line(LiLineCreate(0, 16, 0));
  for (GeoPoint3d p : std::vector<GeoPoint3d>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}) LiLineAddP(line.get(), nullptr, p);
  LiLineAddPInvisible(line.get(), nullptr, {20, 0, 0});
  LiLineAddP(line.get(), nullptr, {30, 0, 0});
  vLiLineSetAsPolygon(line.get(), 1);
  vLiLineSetHeight(line.get(), 12.5);
  std::vector<GrElm*> v = Elements(line.get());
  // The five bytes include the terminator, which the string comparison on the copy relies on.
  std::memcpy(static_cast<char*>(LiElmGetData(line.get(), v[1])) + 8, "data", 5);

  // The copy starts at the element given, not at the start of its part, so (0, 0) is left out; it
  // runs to the part's end and belongs to the caller.
  LinePtr first(GoLineCopyPart(line.get(), v[1]));
  ExpectPoints(first.get(), {{10, 0, 12.5}, {10, 10, 12.5}}, 0, true);
  EXPECT_EQ(Kinds(first.get()), (std::vector<int>{S, E}));
  EXPECT_STREQ(static_cast<char*>(LiElmGetData(first.get(), LiElmGetFirst(first.get()))) + 8, "data");
  EXPECT_TRUE(boLiLineIsPolygon(first.get()));
  EXPECT_FALSE(boLiLineIs3d(first.get()));
  double h = 0;
  EXPECT_TRUE(boLiLineGetHeight(first.get(), &h));
  EXPECT_EQ(h, 12.5);
  LinePtr second(GoLineCopyPart(line.get(), v[3]));
  ExpectPoints(second.get(), {{20, 0}, {30, 0}});
  EXPECT_EQ(GoLineCopyPart(line.get(), nullptr), nullptr);
}

TEST(CreateFromVertexArray, ClosedLinesStayClosedAndRingsDropTheirClosingPoint) {
  // A closed line that is no polygon keeps its closing vertex.
  LinePtr closed = MakeLine({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 0, 1}}, false, true);
  LinePtr fromClosed(GoLineCreateFromVertexArray(closed.get(), 0.01));
  ExpectPoints(fromClosed.get(), Points(closed.get()), 0, true);
  EXPECT_FALSE(boLiLineIsPolygon(fromClosed.get()));
  EXPECT_TRUE(boGoLineIsClosed(fromClosed.get()));
  EXPECT_TRUE(boLiLineIs3d(fromClosed.get()));

  // A ring with an arc: chords in place of the arc, no repeated closing point, still a polygon.
  LinePtr ring = MakeParts({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}}, true);
  vLiLineSetHeight(ring.get(), 4.0);
  // Radius 5 over a chord of 10 is a half circle, which is why the chord count below uses the
  // angle pi.
  ASSERT_TRUE(boLiElmSet2pArc(ring.get(), Elements(ring.get())[0], 5.0, 0));
  LinePtr fromRing(GoLineCreateFromVertexArray(ring.get(), 0.01));
  int n = iGrArcSplitCount(0.01, 5.0, kGeoPi);
  // n chords have n + 1 vertices; the corner (10, 10) adds one and the second ring three.
  EXPECT_EQ(iLiElmGetCount(fromRing.get()), n + 1 + 1 + 3);
  EXPECT_TRUE(boLiLineIsPolygon(fromRing.get()));
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(fromRing.get()));
  EXPECT_EQ(iGoLineGetPartCount(fromRing.get()), 2);
  // Chords within 0.01 of a half circle of length 5 pi cut off about 2/3 * 0.01 * 5 pi of its area.
  EXPECT_NEAR(dLiLineArea(fromRing.get(), nullptr), dLiLineArea(ring.get(), nullptr), 0.15);
  double h = 0;
  EXPECT_TRUE(boLiLineGetHeight(fromRing.get(), &h));
  EXPECT_EQ(h, 4.0);
  EXPECT_EQ(GoLineCreateFromVertexArray(nullptr, 0.01), nullptr);
}

TEST(CreateNormalised, PartsStartAtTheirLowestVertexInOrderOfIt) {
  // The lowest vertices are (10, 0) and (1, 0), so the second part comes first, and its ring is
  // turned to (1, 0), (2, 5), (3, 3). Heights are flattened to 0 and the result is 2D.
  LinePtr poly = MakeParts({{{10, 0, 3}, {20, 0, 3}, {15, 5, 3}}, {{3, 3, 3}, {1, 0, 3}, {2, 5, 3}}}, true, true);
  LinePtr norm(GoLineCreateNormalised(poly.get()));
  ExpectPoints(norm.get(), {{1, 0, 0}, {2, 5, 0}, {3, 3, 0}, {10, 0, 0}, {20, 0, 0}, {15, 5, 0}}, 0, true);
  EXPECT_EQ(Kinds(norm.get()), (std::vector<int>{S, S, I, S, S, E}));
  EXPECT_TRUE(boLiLineIsPolygon(norm.get()));
  EXPECT_FALSE(boLiLineIs3d(norm.get()));
  // In a line the part is copied from its lowest vertex to its end.
  LinePtr line = MakeLine({{5, 0}, {0, 0}, {3, 0}});
  LinePtr normLine(GoLineCreateNormalised(line.get()));
  // (5, 0) lies before the lowest vertex and is lost, since an open line cannot be turned round.
  ExpectPoints(normLine.get(), {{0, 0}, {3, 0}});
  EXPECT_FALSE(boLiLineIsPolygon(normLine.get()));
}

}  // namespace
