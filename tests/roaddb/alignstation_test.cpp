// Stationing on alignment lines: points, chainages, elements, sides, ranges and heights.
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/verline.h"

namespace {

// Returned in place of a height where the line has none.
constexpr double kUndef = -99999.0;

class Station : public ::testing::Test {
 protected:
  // Frees the set together with the lines created in it, so tests must not free a line themselves.
  void TearDown() override { vSfAlignFree(&set); }

  // A line of the set through the points (x, y, z), 3D when asked, starting at the chainage.
  GrLine* Line(double start, std::initializer_list<GeoPoint3d> pts, int is3d = 0) {
    // Taking the next id from the set keeps lines distinct when a test creates several.
    GrLine* line = SfAlignCreateLineWithId(set, iSfAlignNextLineId(set), is3d);
    for (const GeoPoint3d& p : pts) LiLineAddP(line, nullptr, p);
    vSfAlignLineSetStartChain(line, start);
    return line;
  }
  // Counts from 0 and returns null past the end. The element at a line's last point is counted
  // too: on EastLine, Nth(line, 2) starts at 350, the end chainage.
  static GrElm* Nth(const GrLine* line, int n) {
    GrElm* e = LiElmGetFirst(line);
    while (e && n-- > 0) e = LiElmGetNext(e);
    return e;
  }

  SfAlignLineSet* set = SfAlignCreate();
};

// Start chainage 100, 250 m eastwards in two elements: [100, 200] and [200, 350].
class EastLine : public Station {
 protected:
  GrLine* line = Line(100.0, {{0, 0, 0}, {100, 0, 0}, {250, 0, 0}});
};

TEST_F(EastLine, PointAtChainage) {
  struct Case {
    double chain;
    bool found;
    double x;
  };
  // A chainage 4 mm past the end is pulled back to the end point at x = 250, while 10 m past the
  // end or 1 m before the start finds nothing.
  const Case cases[] = {{100.0, true, 0.0},   {140.0, true, 40.0},    {350.0, true, 250.0},
                        {350.004, true, 250.0}, {360.0, false, 0.0}, {99.0, false, 0.0}};
  for (const Case& c : cases) {
    // These start values cannot come from the line, so they show that a miss leaves the point
    // alone and that a hit writes the direction.
    GeoPoint2d p{-1, -1};
    double dir = 7.0;
    GrElm* e = boSfAlignLineGetPointAtChain(line, c.chain, &p, &dir);
    EXPECT_EQ(e != nullptr, c.found) << c.chain;
    if (!c.found) {
      EXPECT_EQ(p.x, -1) << c.chain;
      continue;
    }
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.chain;
    EXPECT_NEAR(p.y, 0.0, 1e-9) << c.chain;
    EXPECT_NEAR(dir, 0.0, 1e-9) << c.chain;
  }
  EXPECT_EQ(boSfAlignLineGetPointAtChain(nullptr, 100.0, nullptr, nullptr), nullptr);
}

TEST_F(EastLine, ChainageOfAPoint) {
  GeoPoint2d foot{};
  double chain = 0.0;
  // The point is 5 m off the line, within the 10 m search distance. Its foot is 40 m along, so the
  // chainage is 100 + 40 = 140.
  EXPECT_EQ(pSfAlignLineFindStation(line, {40, 5}, 10.0, &foot, &chain), Nth(line, 0));
  EXPECT_NEAR(chain, 140.0, 1e-9);
  EXPECT_NEAR(foot.x, 40.0, 1e-9);
  EXPECT_NEAR(foot.y, 0.0, 1e-9);
  chain = 0.0;
  // The foot at x = 240 lies on the second element, so the chainage must add the first element's
  // 100 m. The foot output may be null.
  EXPECT_TRUE(boSfAlignLineGetChainAtPoint(line, {240, -2}, 10.0, nullptr, &chain));
  EXPECT_NEAR(chain, 340.0, 1e-9);
  // Too far from the line: nothing, and the chainage stays.
  chain = -1.0;
  EXPECT_EQ(pSfAlignLineFindStation(line, {40, 5}, 1.0, nullptr, &chain), nullptr);
  EXPECT_FALSE(boSfAlignLineGetChainAtPoint(line, {40, 5}, 1.0, nullptr, &chain));
  EXPECT_EQ(chain, -1.0);
  EXPECT_FALSE(boSfAlignLineGetChainAtPoint(nullptr, {40, 5}, 10.0, nullptr, &chain));
}

TEST_F(EastLine, OffsetAndSide) {
  struct Case {
    GeoPoint2d p;
    bool signedOk;
    double offset;
    int side;
  };
  // Offsets are positive on the right (side 2) and negative on the left (side 1). Off the ends the
  // function returns false but still writes the distance: (260, 0) is 10 m past the end, so 10.0.
  // Only a point beyond the 20 m search distance leaves the preset 99.0.
  const Case cases[] = {
      {{40, -3}, true, 3.0, 2},    // right of an eastward line
      {{40, 3}, true, -3.0, 1},    // left
      {{260, 0}, false, 10.0, 2},  // on the straight extension: unsigned distance, side by the step points
      {{-4, 0}, false, 4.0, 2},
      {{40, 30}, false, 99.0, -1},  // beyond the search distance
  };
  for (const Case& c : cases) {
    double offset = 99.0;
    EXPECT_EQ(boSfAlignLineGetOffset(line, c.p, 20.0, &offset), c.signedOk) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(offset, c.offset, 1e-9) << c.p.x << "," << c.p.y;
    EXPECT_EQ(iSfAlignLineSideOfPoint(line, c.p, 20.0), c.side) << c.p.x << "," << c.p.y;
  }
  double offset = 5.0;
  EXPECT_FALSE(boSfAlignLineGetOffset(nullptr, {0, 0}, 1.0, &offset));
  EXPECT_EQ(offset, 5.0);
  EXPECT_EQ(iSfAlignLineSideOfPoint(nullptr, {0, 0}, 1.0), -1);
}

TEST_F(EastLine, ElementsByChainageAndIndex) {
  struct Case {
    double chain;
    int elm;  // -1: none
  };
  // A chainage 0.00005 outside the line is still accepted, but 0.0002 is not. At the joint, 200.0
  // belongs to the earlier element, and the next one takes over by 200.0002.
  const Case cases[] = {{99.99995, 0}, {99.9, -1}, {150.0, 0}, {200.0, 0}, {200.0002, 1},
                        {350.00005, 1}, {350.0002, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(pSfAlignLineElmAtChain(line, c.chain), c.elm < 0 ? nullptr : Nth(line, c.elm)) << c.chain;

  double start = 0.0;
  EXPECT_EQ(pSfAlignLineElmByIndex(line, 1, &start), Nth(line, 1));
  EXPECT_EQ(start, 200.0);
  EXPECT_EQ(pSfAlignLineElmByIndex(line, 3, &start), nullptr);  // index equal to the element count
  // A failed lookup still writes the output: it becomes the line's start chainage, so test the
  // returned pointer and not the value.
  EXPECT_EQ(start, 100.0);
  EXPECT_EQ(pSfAlignLineElmByIndex(line, -1, &start), nullptr);

  // This index is one higher than the position from 0 that pSfAlignLineElmByIndex takes; the two
  // cannot be exchanged directly.
  EXPECT_EQ(iSfAlignLineElmIndex(line, Nth(line, 2), &start), 3);
  EXPECT_EQ(start, 350.0);
  GrLine* other = Line(0.0, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(iSfAlignLineElmIndex(line, Nth(other, 0), &start), -1);
  EXPECT_EQ(dSfAlignLineElmStartChain(line, Nth(line, 1)), 200.0);
  // An element of another line gives this line's end chainage, not an error value. Use
  // iSfAlignLineElmIndex, which returns -1, to test membership.
  EXPECT_EQ(dSfAlignLineElmStartChain(line, Nth(other, 0)), 350.0);

  DblRange range{};
  vSfAlignLineGetChainRange(line, &range);
  EXPECT_EQ(range.lo, 100.0);
  EXPECT_EQ(range.hi, 350.0);
}

TEST_F(EastLine, CoverageByAVerticalAlignment) {
  struct Case {
    double first, last;
    bool covers;
  };
  // The vertical alignment must reach both ends, with a tolerance below 1 mm: missing an end by
  // 0.0004 passes, by 0.001 fails. In the last case the start is well covered but the end falls
  // 0.01 short.
  const Case cases[] = {{100.0, 350.0, true}, {100.0004, 349.9996, true}, {100.001, 350.0, false},
                        {90.0, 349.99, false}};
  for (const Case& c : cases) {
    SfVerLine* v = SfVerLineCreate();
    pSfVerLineAddPoint(v, c.first, 0.0, 0.0, 0.0);
    pSfVerLineAddPoint(v, c.last, 0.0, 0.0, 0.0);
    EXPECT_EQ(boSfAlignLineVerLineCovers(line, v), c.covers) << c.first << " " << c.last;
    vSfVerLineFree(&v);
  }
  // A null argument means the line's own vertical alignment.
  EXPECT_FALSE(boSfAlignLineVerLineCovers(line, nullptr));  // the line has none of its own
  SfVerLine* own = SfVerLineCreate();
  vSfAlignLineSetVerLine(set, line, own);
  EXPECT_FALSE(boSfAlignLineVerLineCovers(line, nullptr));  // one without points
  // The points go in after the vertical alignment was attached and still count, so the line refers
  // to this object and keeps no copy.
  pSfVerLineAddPoint(own, 0.0, 0.0, 0.0, 0.0);
  pSfVerLineAddPoint(own, 400.0, 0.0, 0.0, 0.0);
  EXPECT_TRUE(boSfAlignLineVerLineCovers(line, nullptr));
}

TEST_F(Station, LengthInsideARangeCountsWholeElements) {
  GrLine* line = Line(0.0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
  struct Case {
    double lo, hi;
    double start, length;
  };
  // Any element the range touches counts in full. [15, 25] touches [10, 20] and [20, 30], giving
  // start 10 and length 20. A range from 20.0005 still takes in the element ending at 20, but one
  // from 20.002 does not. A range past the end gives the end chainage and length 0.
  const Case cases[] = {{15, 25, 10, 20}, {20.0005, 25, 10, 20}, {20.002, 25, 20, 10},
                        {0, 40, 0, 40},   {50, 60, 40, 0}};
  for (const Case& c : cases) {
    const DblRange range{c.lo, c.hi};
    double start = -1, length = -1;
    vSfAlignLineLengthInRange(line, &range, &start, &length);
    EXPECT_DOUBLE_EQ(start, c.start) << c.lo;
    EXPECT_DOUBLE_EQ(length, c.length) << c.lo;
  }
  double start = -1, length = -1;
  // A null range means the whole line.
  vSfAlignLineLengthInRange(line, nullptr, &start, &length);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(length, 40.0);
}

TEST_F(Station, ArcRadiusAtAChainage) {
  GrLine* line = Line(0.0, {{0, 0, 0}, {10, 0, 0}});
  // A right-hand half circle of radius 5 from (10, 0) to (10, -10), then 10 m west.
  LiLineAddArc2PTo(line, nullptr, {10, -10, 0}, 5.0, 0);
  LiLineAddP(line, nullptr, {0, -10, 0});
  // The half circle is 5 * pi, about 15.708 m long, so the arc covers chainages 10 to about 25.708
  // and the line ends near 35.708.
  const double arcEnd = 10.0 + 5.0 * 3.141592653589793;
  struct Case {
    double chain;
    double radius;
  };
  // Radius 0 stands both for a straight element and for a chainage off the line, so the result
  // alone cannot tell them apart.
  const Case cases[] = {{5.0, 0.0}, {12.0, 5.0}, {arcEnd - 0.001, 5.0}, {arcEnd + 1.0, 0.0}, {-1.0, 0.0},
                        {arcEnd + 20.0, 0.0}};
  for (const Case& c : cases) EXPECT_NEAR(dSfAlignLineArcRadiusAt(line, c.chain), c.radius, 1e-9) << c.chain;
  EXPECT_EQ(dSfAlignLineArcRadiusAt(nullptr, 1.0), 0.0);
}

TEST_F(Station, HeightAndGradeOfTheLine) {
  // Heights 10, 12, 12 over two 10 m elements, starting at chainage 100.
  GrLine* line = Line(100.0, {{0, 0, 10}, {10, 0, 12}, {20, 0, 12}}, 1);
  struct Case {
    double chain;
    double height, grade;
  };
  // At 105 the height is 10 + 5 * 0.2 = 11. At the vertex 110 the grade is the mean of both sides,
  // (0.2 + 0) / 2 = 0.1, while at the ends the single neighbour's grade is used. Off the line the
  // height is undefined and the grade is set to 0.
  const Case cases[] = {
      {105.0, 11.0, 0.2},  {110.0, 12.0, 0.1},      {100.0, 10.0, 0.2},       {120.0, 12.0, 0.0},
      {115.0, 12.0, 0.0},  {99.99995, 10.0, 0.2},   {120.001, kUndef, 0.0},   {99.0, kUndef, 0.0},
  };
  for (const Case& c : cases) {
    double grade = 9.0;
    EXPECT_NEAR(dSfAlignLineHeightGradeAt(line, c.chain, &grade), c.height, 1e-4) << c.chain;
    EXPECT_NEAR(grade, c.grade, 1e-9) << c.chain;
    EXPECT_NEAR(dSfAlignLineHeightAt(line, c.chain), c.height, 1e-4) << c.chain;
  }

  // A 2D line has one height, or none.
  GrLine* flat = Line(0.0, {{0, 0, 0}, {10, 0, 0}});
  double grade = 9.0;
  EXPECT_EQ(dSfAlignLineHeightGradeAt(flat, 5.0, &grade), kUndef);
  EXPECT_EQ(grade, 0.0);
  vLiLineSetHeight(flat, 55.0);
  // The single height of a 2D line applies at any chainage, even far outside its 10 m.
  for (double chain : {-100.0, 5.0, 1000.0}) EXPECT_EQ(dSfAlignLineHeightGradeAt(flat, chain, &grade), 55.0);
  EXPECT_EQ(grade, 0.0);
  EXPECT_EQ(dSfAlignLineHeightAt(nullptr, 0.0), kUndef);
}

TEST_F(Station, HeightSkipsAGap) {
  // Two parts joined by an invisible element, which has no length: [0, 10] rising 1 m, then the
  // second part [10, 20] at 5.
  GrLine* line = Line(0.0, {{0, 0, 0}, {10, 0, 1}}, 1);
  LiLineAddPInvisible(line, nullptr, {20, 0, 5});
  LiLineAddP(line, nullptr, {30, 0, 5});
  double grade = 0.0;
  // Chainage 10 is both the end of the first part, at height 1, and the start of the second, at
  // height 5. The earlier part wins.
  EXPECT_NEAR(dSfAlignLineHeightGradeAt(line, 10.0, &grade), 1.0, 1e-9);
  EXPECT_NEAR(grade, 0.1, 1e-9);  // the invisible element lends no grade
  // The gap is 10 m wide in plan but adds no chainage, so 12 is 2 m into the second part.
  EXPECT_NEAR(dSfAlignLineHeightAt(line, 12.0), 5.0, 1e-9);
}

}  // namespace
