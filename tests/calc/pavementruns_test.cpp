// The clean-ups of the pavement layer lines reached through the stage table as the pavement stage
// reaches them: sloping out vertical steps under line 0 and carrying runs on along flat parts of
// line 5; and the run ends and the deletion behind a point they use.
#include "calc/pavementruns.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/stages.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::P;

void SlopeOut(CalcSection& cs) {
  SfCalcStageTable().slopeOutSteps(cs.db, cs.section, cs.Theo(0));
}
void Extend(CalcSection& cs) { SfCalcStageTable().extendRunsOnLine5(cs.db, cs.section); }

struct StepCase {
  const char* name;
  std::vector<P> line0;
  std::vector<P> layer;
  std::vector<P> expected;
};

TEST(PavementSteps, SlopedOutToLine0) {
  const std::vector<StepCase> cases = {
      {"level lower segment, right side",
       {{0, 10}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {4, 9.8f, 10100}, {6, 9.4f, 10200}}},
      {"left side, upper point first",
       {{-6, 9.4f, -10200}, {-3, 10, -10100}, {0, 10}},
       {{-6, 9.4f, -10200}, {-3, 10, -10100}, {-3, 9.8f, -10100}, {0, 9.8f}},
       {{-6, 9.4f, -10200}, {-4, 9.8f, -10100}, {-3, 9.8f, -10100}, {0, 9.8f}}},
      {"the lower slope carried on",
       {{0, 10}, {3, 10, 10100}, {6, 8.8f, 10200}},
       {{0, 9.8f}, {2, 9.7f}, {3, 9.65f, 10100}, {3, 10, 10100}, {6, 8.8f, 10200}},
       {{0, 9.8f}, {2, 9.7f}, {3, 9.65f, 10100}, {4, 9.6f, 10100}, {6, 8.8f, 10200}}},
      {"vertical lower segment takes the level line",
       {{0, 10}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{3, 9.5f, 10100}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{3, 9.5f, 10100}, {3, 9.8f, 10100}, {4, 9.8f, 10100}, {6, 9.4f, 10200}}},
      {"a layer point at the crossing goes and line 0's code is taken",
       {{0, 10}, {3, 10, 10100}, {4, 9.8f, 10150}, {6, 9.0f, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {3.5f, 9.9f, 10120}, {4, 9.8f, 10130}, {6, 9.0f, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {4, 9.8f, 10150}, {6, 9.0f, 10200}}},
      {"no crossing: the upper point goes when line 0 shares the code beyond it",
       {{0, 10}, {3, 10, 10100}, {6, 10, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 10, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {6, 10, 10200}}},
      {"no crossing and another code beyond: unchanged",
       {{0, 10}, {3, 10, 10100}, {6, 10, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 10, 10300}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 10, 10300}}},
      {"upper point not on line 0: unchanged",
       {{0, 10.5f}, {3, 10.5f, 10100}, {6, 9.9f, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}}},
      {"lower point at a gap: unchanged",
       {{0, 10}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{0, G}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}},
       {{0, G}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}}},
  };
  // A new section for each case keeps the lines of one from reaching the next.
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    CalcSection cs;
    cs.AddTheo(0, c.line0);
    cs.AddTheo(51, c.layer);
    SlopeOut(cs);
    ExpectRows(cs.Theo(51), c.expected);
  }
}

TEST(PavementSteps, StayWithLine5AndTreatEveryLayer) {
  const std::vector<P> line0 = {{0, 10}, {3, 10, 10100}, {6, 9.4f, 10200}};
  const std::vector<P> layer = {{0, 9.8f}, {3, 9.8f, 10100}, {3, 10, 10100}, {6, 9.4f, 10200}};
  {
    CalcSection cs;
    cs.AddTheo(0, line0);
    cs.AddTheo(5, {{3, 10, 10100}, {4, 9, 10101}});
    cs.AddTheo(50, layer);
    SlopeOut(cs);
    ExpectRows(cs.Theo(50), layer);
  }
  CalcSection cs;
  cs.AddTheo(0, line0);
  // Three layer lines with the same step lie in one section, and a single call has to treat them
  // all, not just the first it finds.
  for (int number : {50, 62, 73}) cs.AddTheo(number, layer);
  SlopeOut(cs);
  for (int number : {50, 62, 73}) {
    SCOPED_TRACE(number);
    ExpectRows(cs.Theo(number), {{0, 9.8f}, {3, 9.8f, 10100}, {4, 9.8f, 10100}, {6, 9.4f, 10200}});
  }
}

struct ExtendCase {
  const char* name;
  std::vector<P> line5;
  std::vector<P> layer;
  std::vector<P> expected;
};

TEST(PavementRunsOnLine5, RunEndsOnFlatLine5GainItsNextPoint) {
  const std::vector<ExtendCase> cases = {
      {"right end, flat line 5",
       {{3.5f, 10, 10100}, {3.6f, 9.9f, 10200}, {4.6f, 9.85f, 10300}},
       {{0, 9.9f}, {3.6f, 9.9f, 10201}},
       {{0, 9.9f}, {3.6f, 9.9f, 10201}, {4.6f, 9.85f, 10202}}},
      {"right end, steep line 5",
       {{3.5f, 10, 10100}, {3.6f, 9.9f, 10200}, {4.6f, 9.6f, 10300}},
       {{0, 9.9f}, {3.6f, 9.9f, 10201}},
       {{0, 9.9f}, {3.6f, 9.9f, 10201}}},
      {"left end of the left side",
       {{-4.6f, 9.85f, -10300}, {-3.6f, 9.9f, -10200}, {-3.5f, 10, -10100}},
       {{-3.6f, 9.9f, -10201}, {0, 9.9f}},
       {{-4.6f, 9.85f, -10202}, {-3.6f, 9.9f, -10201}, {0, 9.9f}}},
      {"two runs, each carried on at its outer end",
       {{-4.6f, 9.85f, -10300}, {-3.6f, 9.9f, -10200}, {-3.5f, 10, -10100}, {3.5f, 10, 10100},
        {3.6f, 9.9f, 10200}, {4.6f, 9.85f, 10300}},
       {{-3.6f, 9.9f, -10201}, {-1, 9.9f, -10100}, {-1, G, -10050}, {1, 9.9f, 10100}, {3.6f, 9.9f, 10201}},
       {{-4.6f, 9.85f, -10202}, {-3.6f, 9.9f, -10201}, {-1, 9.9f, -10100}, {-1, G, -10050}, {1, 9.9f, 10100},
        {3.6f, 9.9f, 10201}, {4.6f, 9.85f, 10202}}},
      {"end off line 5",
       {{3.5f, 10, 10100}, {3.6f, 9.9f, 10200}, {4.6f, 9.85f, 10300}},
       {{0, 9.7f}, {3.6f, 9.7f, 10201}},
       {{0, 9.7f}, {3.6f, 9.7f, 10201}}},
  };
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(c.name);
    CalcSection cs;
    cs.AddTheo(0, {{-3.5f, 10, -10100}, {0, 10}, {3.5f, 10, 10100}});
    cs.AddTheo(5, c.line5);
    cs.AddTheo(60, c.layer);
    Extend(cs);
    ExpectRows(cs.Theo(60), c.expected);
  }
}

TEST(PavementRunsOnLine5, NothingWithoutLine5) {
  CalcSection cs;
  const std::vector<P> layer = {{0, 9.9f}, {3.6f, 9.9f, 10201}};
  cs.AddTheo(50, layer);
  Extend(cs);
  ExpectRows(cs.Theo(50), layer);
}

// A run is the stretch of points between gap points or the ends of the line. The gap point belongs
// to neither neighbour, so asking from it gives null.
TEST(PavementRuns, RunEndsAndDeleteBehind) {
  vnt_test::Line line({{-2, 1}, {-1, 1}, {-1, G}, {1, 1}, {2, 1}, {3, 1}});
  EXPECT_EQ(pSfXsRunLeftEnd(line.At(4)), line.At(3));
  EXPECT_EQ(pSfXsRunRightEnd(line.At(3)), line.At(5));
  EXPECT_EQ(pSfXsRunRightEnd(line.At(0)), line.At(1));
  EXPECT_EQ(pSfXsRunLeftEnd(line.At(2)), nullptr);

  vnt_test::Line right({{0, 1}, {2, 1}, {1, 1}, {1.5f, 1}, {3, 1}, {2.5f, 1}});
  // Going right from offset 2, the points at 1 and 1.5 run back inward and go. The one at 2.5
  // stays although it turns back from 3, since it still lies beyond 2.
  vSfXsDeleteBehind(right.line, right.At(1), true);
  EXPECT_EQ(right.Offsets(), (std::vector<float>{0, 2, 3, 2.5f}));
  vnt_test::Line left({{-3, 1}, {-1, 1}, {-1.5f, 1}, {-2, 1}, {0, 1}});
  // With false the walk goes left from offset -2: -1.5 and -1 go, -3 lies farther out and stays,
  // and the point at 0 on the other side is not touched.
  vSfXsDeleteBehind(left.line, left.At(3), false);
  EXPECT_EQ(left.Offsets(), (std::vector<float>{-3, -2, 0}));
}

// Three runs: (-4, 1)-(-3, 2); (-1, 1)-(0, 3)-(1, 1) with equal end heights; (2, 0.5)-(3, 0.5) at the
// line's end.
std::vector<P> ThreeRuns() {
  // By index the runs are points 0 to 1, 3 to 5 and 7 to 8, with gap points at 2 and 6 that repeat
  // the offset of the point before them. The tests below address points by these indices.
  return {{-4, 1}, {-3, 2}, {-3, G}, {-1, 1}, {0, 3}, {1, 1}, {1, G}, {2, 0.5f}, {3, 0.5f}};
}

TEST(PavementRuns, Queries) {
  vnt_test::Line line(ThreeRuns());
  EXPECT_EQ(iSfXsCountRuns(line.line), 3);
  EXPECT_EQ(pSfXsNextRunStart(line.At(0)), line.At(3));
  EXPECT_EQ(pSfXsNextRunStart(line.At(4)), line.At(7));
  EXPECT_EQ(pSfXsNextRunStart(line.At(2)), line.At(3));  // from a gap point
  EXPECT_EQ(pSfXsNextRunStart(line.At(8)), nullptr);
  EXPECT_EQ(pSfXsRunOuterEnd(line.At(4), 1), line.At(3));
  EXPECT_EQ(pSfXsRunOuterEnd(line.At(4), 2), line.At(5));
  EXPECT_EQ(pSfXsRunHighEnd(line.At(0), true), line.At(1));
  // Only the ends are compared: the peak (0, 3) in the middle of the run is never the answer.
  EXPECT_EQ(pSfXsRunHighEnd(line.At(4), false), line.At(5));  // a tie: the right end
  // The last run's higher end (a tie, the right end) ends the line: facing, its left end is taken.
  EXPECT_EQ(pSfXsRunHighEnd(line.At(8), false), line.At(8));
  EXPECT_EQ(pSfXsRunHighEnd(line.At(8), true), line.At(7));
  EXPECT_EQ(pSfXsRunLowEnd(line.At(7)), line.At(7));  // a tie: the left end
  EXPECT_EQ(pSfXsRunLowEnd(line.At(1)), line.At(0));
  EXPECT_EQ(pSfXsLeftRunLowEnd(line.At(4)), line.At(0));
  EXPECT_EQ(pSfXsLeftRunHighEnd(line.At(4)), line.At(1));
  // The right neighbour's ends tie at 0.5, and the answer is its left end, as in the facing query,
  // because its right end closes the line.
  EXPECT_EQ(pSfXsRightRunHighEnd(line.At(4)), line.At(7));
  EXPECT_EQ(pSfXsLeftRunHighEnd(line.At(0)), nullptr);
  EXPECT_EQ(pSfXsRightRunHighEnd(line.At(8)), nullptr);
  EXPECT_EQ(pSfXsRunHighEnd(line.At(2), true), nullptr);

  // A single run: the facing higher end is the higher end, even at the line's end.
  vnt_test::Line single({{0, 1}, {1, 2}});
  EXPECT_EQ(pSfXsRunHighEnd(single.At(0), true), single.At(1));
  EXPECT_EQ(iSfXsCountRuns(single.line), 1);
}

// One gap goes with the run, so that the remaining runs stay apart by a single gap point and none
// is left at the end of the line.
TEST(PavementRuns, DeleteRunWithItsGap) {
  {
    vnt_test::Line line(ThreeRuns());
    vSfXsDeleteRun(line.line, line.At(4));  // facing end on the right: the gap on its left goes
    EXPECT_EQ(line.Offsets(), (std::vector<float>{-4, -3, 1, 2, 3}));
  }
  vnt_test::Line line(ThreeRuns());
  vSfXsDeleteRun(line.line, line.At(8));  // the last run: the gap before it goes
  EXPECT_EQ(line.Offsets(), (std::vector<float>{-4, -3, -3, -1, 0, 1}));
}

TEST(PavementRuns, DupPointsKeepTheFacingHigherEnd) {
  vnt_test::Line line({{0, 1}, {0, 1}, {1, 2}, {1, G}, {2, 3}, {2, 3}, {3, 1}});
  // Held as a pointer before the call, because the indices shift once duplicates go.
  SfSectionPoint* facing = line.At(4);
  vSfXsRemoveRunDupPts(line.line);
  EXPECT_EQ(line.Offsets(), (std::vector<float>{0, 1, 1, 2, 3}));
  // Compares identity, not values: of the two equal points at (2, 3) the first must survive, so a
  // pointer to the run's facing end stays valid.
  EXPECT_EQ(line.At(3), facing);
}

TEST(PavementRuns, DeleteBetweenOffsetsAndSteepness) {
  vnt_test::Line line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  // The bounds at offsets 0 and 2 are exclusive: only the point at 1 goes.
  vSfXsDeleteBetweenOffsets(line.line, line.At(3), line.At(0), line.At(2));
  EXPECT_EQ(line.Offsets(), (std::vector<float>{0, 2, 3, 4}));

  vnt_test::Line steps({{0, 0}, {1, 0.05f}, {1, 1}, {2, 1.5f}, {3, 1.5f}, {3, G}});
  // Each entry judges the segment from that point to the next: slope 0.05 is flat, the vertical
  // and the slope 0.5 are steep, the level one is flat. A segment into a gap point and the last
  // point, which has no segment, count as steep.
  const bool steep[] = {false, true, true, false, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(boSfXsSegIsSteep(steps.line, steps.At(i)), steep[i]) << i;
  EXPECT_TRUE(boSfXsSameSteepness(steps.line, steps.At(0), steps.At(3)));
  EXPECT_FALSE(boSfXsSameSteepness(steps.line, steps.At(0), steps.At(1)));
}

struct JoinCase {
  const char* name;
  std::vector<P> line;
  std::vector<P> expected;
};

TEST(PavementRuns, JoinOverlappingRuns) {
  const std::vector<JoinCase> cases = {
      {"two steep segments cross: both take the crossing",
       {{0, 1}, {1, 1}, {2, 0}, {2, G}, {1, 0}, {2, 1}, {3, 1}},
       {{0, 1}, {1, 1}, {1.5f, 0.5f}, {2, G}, {1.5f, 0.5f}, {2, 1}, {3, 1}}},
      {"two flat segments cross, the tails beyond go",
       {{0, 1}, {2, 1.04f}, {2.5f, 1.05f}, {2.5f, G}, {0.5f, 1.05f}, {1, 1.04f}, {3, 1}},
       {{0, 1}, {1.5f, 1.03f}, {2.5f, G}, {1.5f, 1.03f}, {3, 1}}},
      {"no crossing: cut at the midpoint of the lower ends",
       {{0, 1}, {2, 1}, {2, G}, {1, 1.02f}, {3, 1.02f}},
       {{0, 1}, {0.5f, 1}, {2, G}, {1, 1.02f}, {3, 1.02f}}},
      {"apart: unchanged",
       {{0, 1}, {1, 0.5f}, {1, G}, {3, 0.5f}, {4, 1}},
       {{0, 1}, {1, 0.5f}, {1, G}, {3, 0.5f}, {4, 1}}},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    vnt_test::Line line(c.line);
    vSfXsJoinOverlappingRuns(line.line);
    ExpectRows(line.line, c.expected);
  }
}

TEST(PavementRuns, CrossingAndMidpointQueries) {
  vnt_test::Line line({{0, 1}, {1, 1}, {2, 0}, {2, G}, {1, 0}, {2, 1}, {3, 1}});
  GeoPoint2d x{};
  // Any point of the right run will do to name it; here it is the middle one.
  ASSERT_TRUE(boSfXsRunCrossesLeftRun(line.At(5), &x));
  EXPECT_NEAR(x.x, 1.5, 1e-6);
  EXPECT_NEAR(x.y, 0.5, 1e-6);
  EXPECT_TRUE(boSfXsRunsCross(line.At(0), line.At(6), &x));
  EXPECT_FALSE(boSfXsRunCrossesLeftRun(line.At(0), &x));  // no run to the left

  vnt_test::Line apart({{0, 1}, {2, 1}, {2, G}, {1, 1.02f}, {3, 1.02f}});
  // The lower ends are (0, 1) and (1, 1.02), both the left ends of level runs.
  ASSERT_TRUE(boSfXsLowEndsMidpoint(apart.At(4), &x));
  EXPECT_NEAR(x.x, 0.5, 1e-6);
  EXPECT_NEAR(x.y, 1.01, 1e-6);
  // Overlapping flat runs joined at the midpoint of a and b.
  EXPECT_TRUE(boSfXsJoinRunsFlat(apart.line, apart.At(0), apart.At(4)));
  // The points passed in are (0, 1) and (3, 1.02), so both runs now end at (1.5, 1.01), and the
  // overlapping ends (2, 1) and (1, 1.02) are gone.
  ExpectRows(apart.line, {{0, 1}, {1.5f, 1.01f}, {2, G}, {1.5f, 1.01f}, {3, 1.02f}});
  // The right run's lower end left of the left run's: no midpoint.
  vnt_test::Line crossed({{0, 1}, {3, 0.5f}, {3, G}, {1, 0.4f}, {4, 1}});
  // The lower ends are (3, 0.5) on the left run and (1, 0.4) on the right one.
  EXPECT_FALSE(boSfXsLowEndsMidpoint(crossed.At(4), &x));
}

}  // namespace
