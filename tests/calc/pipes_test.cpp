// Pipes, manhole groups and lines along pipe runs, read from chain data.
#include "calc/pipes.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/piperoad.h"
#include "support/testlines.h"

namespace {

using vnt_test::PipeRoad;

constexpr int kIn = kSfPipeFieldLevelIn;
constexpr int kOut = kSfPipeFieldLevelOut;
constexpr int kHole = kSfPipeFieldManhole;
constexpr int kDim = kSfPipeFieldDimension;

struct PipeSet {
  SfCalcPipeSet set;
  PipeSet() { SfCalcPipeSetInit(&set); }
};

TEST(PipeSet, SegmentsRunAtTheCentreBetweenActiveNodes) {
  PipeRoad road;
  SfChainDataLine* run = road.Run(101);  // ReflineType 1: the node levels are pipe bottoms
  road.Node(run, 0, 5, {{kOut, 10.0}});
  road.Node(run, 10, 5, {{kIn, 9.9}, {kOut, 9.8}, {kDim, 0.3}, {kSfPipeFieldWall, 0.02}});
  road.Node(run, 20, 5, {{kIn, 9.7}, {kDim, 0.3}});
  road.Node(road.Run(200), 0, 0, {{kDim, 0.3}});  // not a pipe run
  road.Node(road.Run(200), 5, 0, {{kDim, 0.3}});
  PipeSet pipes;
  vSfCalcPipeSetBuild(&pipes.set, road.cd, &road.registry, nullptr);

  ASSERT_EQ(pipes.set.pipes.size(), 2u);
  const SfCalcPipe& ab = pipes.set.pipes[0];
  vnt_test::ExpectPoints(ab.line, {{0, 5, 10.15}, {10, 5, 10.05}}, 1e-9, true);
  vnt_test::ExpectPoints(pipes.set.pipes[1].line, {{10, 5, 9.95}, {20, 5, 9.85}}, 1e-9, true);
  EXPECT_EQ(ab.typeId, 101);
  EXPECT_DOUBLE_EQ(ab.dimension, 0.3);
  EXPECT_NEAR(ab.outerWidth, 0.34, 1e-12);  // the wall field widens the outside
  EXPECT_NEAR(ab.innerWidth, 0.3, 1e-12);
  EXPECT_EQ(ab.label, "300");
  EXPECT_DOUBLE_EQ(ab.extent.minX, 0.0);
  EXPECT_DOUBLE_EQ(ab.extent.maxX, 10.0);
  EXPECT_EQ(iLiLinesGetCount(pipes.set.lines.get()), 2);
}

TEST(PipeSet, WidthsByReflineTypeAndLevelsOfTheTopTypes) {
  struct Case {
    int type;
    double outer, inner, startZ;
  };
  const Case cases[] = {
      {101, 0.44, 0.4, 10.2},   // bottom level, wall outside
      {102, 0.4, 0.36, 10.2},   // bottom level, wall inside
      {103, 0.44, 0.4, 9.8},    // top level
      {104, 0.4, 0.36, 9.8},
      {100, 0.44, 0.4, 10.0},   // centre level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PipeRoad road;
    SfChainDataLine* run = road.Run(c.type);
    road.Node(run, 0, 0, {{kOut, 10.0}});
    road.Node(run, 10, 0, {{kIn, 10.0}, {kDim, 0.4}, {kSfPipeFieldWall, 0.02}});
    PipeSet pipes;
    vSfCalcPipeSetBuild(&pipes.set, road.cd, &road.registry, nullptr);
    ASSERT_EQ(pipes.set.pipes.size(), 1u);
    EXPECT_NEAR(pipes.set.pipes[0].outerWidth, c.outer, 1e-12);
    EXPECT_NEAR(pipes.set.pipes[0].innerWidth, c.inner, 1e-12);
    EXPECT_NEAR(vnt_test::Points(pipes.set.pipes[0].line)[0].z, c.startZ, 1e-12);
  }
}

TEST(PipeSet, InactiveNodesEndSegmentsAndManholePiecesKeepTheCourse) {
  PipeRoad road;
  SfChainDataLine* run = road.Run(101);
  road.Node(run, 0, 0, {{kOut, 10.0}, {kHole, 1.0}});
  road.Node(run, 4, 3, {{kIn, 9.0}, {kDim, 0.2}}, false);  // inactive: still ends a segment from A
  road.Node(run, 10, 0, {{kIn, 9.5}, {kHole, 1.0}, {kDim, 0.3}});
  road.Node(run, 20, 0, {});  // no dimension: no pipe
  PipeSet pipes;
  vSfCalcPipeSetBuild(&pipes.set, road.cd, &road.registry, nullptr);

  ASSERT_EQ(pipes.set.pipes.size(), 2u);
  vnt_test::ExpectPoints(pipes.set.pipes[0].line, {{0, 0}, {0.4, 0.3}, {4, 3}});  // A-X, X has no manhole
  // A-B between two manholes of 1.0: the inner points 0.5 in from the ends, on the straight course.
  vnt_test::ExpectPoints(pipes.set.pipes[1].line, {{0, 0}, {0.5, 0}, {9.5, 0}, {10, 0}});

  // With a box only the segments near it are added; the records already there stay.
  const GeoBox2d box{3.5, 2.5, 5.0, 3.5};
  vSfCalcPipeSetBuild(&pipes.set, road.cd, &road.registry, &box);
  EXPECT_EQ(pipes.set.pipes.size(), 3u);
  vSfCalcPipeSetClear(&pipes.set);
  EXPECT_TRUE(pipes.set.pipes.empty());
  EXPECT_EQ(iLiLinesGetCount(pipes.set.lines.get()), 0);
}

TEST(PipeSet, SegmentLevelsNeedAPreviousActiveNodeAndADimension) {
  PipeRoad road;
  SfChainDataLine* run = road.Run(103);
  SfChainDataRecord* a = road.Node(run, 0, 0, {{kOut, 5.0}, {kDim, 0.5}});
  SfChainDataRecord* b = road.Node(run, 10, 0, {{kIn, 4.0}});
  SfChainDataRecord* c = road.Node(run, 20, 0, {{kIn, 3.0}, {kDim, 0.6}});
  const SfChainType* type = pSfChainTypeFind(&road.registry, 103);
  double start = 0, end = 0, d = 0;
  EXPECT_FALSE(boSfCalcPipeSegmentLevels(run, a, type, &start, &end, &d));  // first node
  EXPECT_EQ(start, -99999.0);
  EXPECT_EQ(d, 0.5);
  EXPECT_FALSE(boSfCalcPipeSegmentLevels(run, b, type, &start, &end, &d));  // dimension 0
  EXPECT_EQ(end, -99999.0);
  ASSERT_TRUE(boSfCalcPipeSegmentLevels(run, c, type, &start, &end, &d));
  EXPECT_DOUBLE_EQ(start, -0.3);  // field 1 of b (empty) minus half the dimension
  EXPECT_DOUBLE_EQ(end, 2.7);
}

TEST(PipeSet, NodeChainageOnTheCentreLine) {
  PipeRoad road;
  SfChainDataLine* run = road.Run(101);
  SfChainDataRecord* near = road.Node(run, 40, -5, {});
  near->chain = 12.0;  // stored chainage, not where the node lies
  SfChainDataRecord* far = road.Node(run, 60, 25, {});
  far->chain = 61.0;
  EXPECT_NEAR(dSfCalcChainDataChainage(road.cd, near, road.centre), 40.0, 1e-9);
  EXPECT_EQ(dSfCalcChainDataChainage(road.cd, far, road.centre), 61.0);  // beyond 20.0: stored
  vSfChainDataSetExact3d(road.cd, 1);
  EXPECT_EQ(dSfCalcChainDataChainage(road.cd, near, road.centre), 12.0);
}

// ---- manholes ----

SfCalcManhole Manhole(double chainage, double size, double space = 0.0) {
  SfCalcManhole m;
  m.chainage = chainage;
  m.size = size;
  m.space = space;
  return m;
}

TEST(ManholeGroups, RangeIsTheUnionOfTheManholes) {
  SfCalcManholeGroup group;
  DblRange r{5.0, 5.0};
  vSfCalcManholeGroupRange(&group, &r);
  EXPECT_EQ(r.lo, 0.0);  // an empty group
  EXPECT_EQ(r.hi, 0.0);
  group.manholes.push_back(Manhole(100.0, 1.0, 0.5));
  vSfCalcManholeGroupRange(&group, &r);
  EXPECT_EQ(r.lo, 99.0);  // not pulled down to 0
  EXPECT_EQ(r.hi, 101.0);
  group.manholes.push_back(Manhole(102.0, 2.0));
  group.manholes.push_back(Manhole(-10.0, 2.0));
  vSfCalcManholeGroupRange(&group, &r);
  EXPECT_EQ(r.lo, -11.0);
  EXPECT_EQ(r.hi, 103.0);
}

TEST(ManholeGroups, AddAndMerge) {
  std::vector<SfCalcManholeGroup> groups;
  vSfCalcManholeGroupsAdd(&groups, Manhole(10.0, 1.0));    // 9.5 to 10.5
  vSfCalcManholeGroupsAdd(&groups, Manhole(13.0, 1.0));    // 12.5 to 13.5
  vSfCalcManholeGroupsAdd(&groups, Manhole(200.0, 1.0));
  vSfCalcManholeGroupsAdd(&groups, Manhole(10.8, 1.0));    // 10.3 to 11.3: joins the first
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].manholes.size(), 2u);
  // One that bridges the first two is added to the first; the merge then takes the second in.
  vSfCalcManholeGroupsAdd(&groups, Manhole(11.5, 2.4));    // 10.3 to 12.7
  vSfCalcManholeGroupsMerge(&groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].manholes.size(), 4u);
  EXPECT_EQ(groups[1].manholes.size(), 1u);
  EXPECT_EQ(pSfCalcManholeGroupFindAt(&groups, 13.5), &groups[0]);  // ends included
  EXPECT_EQ(pSfCalcManholeGroupFindAt(&groups, 199.5), &groups[1]);
  EXPECT_EQ(pSfCalcManholeGroupFindAt(&groups, 100.0), nullptr);
  EXPECT_EQ(pSfCalcManholeGroupFindOverlap(&groups, Manhole(14.0, 1.0)), &groups[0]);
}

TEST(ManholeGroups, BuiltFromTheRunsWithLevelsAndSectionFilter) {
  PipeRoad road;
  vSfChainDataSetExact3d(road.cd, 1);  // chainages as stored
  SfChainDataLine* run = road.Run(101);
  road.Node(run, 95, 0, {{kOut, 6.0}});
  road.Node(run, 99.5, 0, {{kIn, 5.0}, {kOut, 4.8}, {kHole, 0.8}, {kDim, 0.3}, {13, 0.2}, {10, 0.1}}, false);
  road.Node(run, 100.5, 0, {{kIn, 4.5}, {kOut, 4.4}, {kHole, 1.0}, {kDim, 0.4}, {13, -1.0}});
  road.Node(run, 300, 0, {{kIn, 2.0}, {kDim, 0.4}});

  std::vector<SfCalcManholeGroup> groups;
  vSfCalcManholeGroupsBuild(&groups, road.cd, &road.registry, road.centre, 0.0, nullptr);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].manholes.size(), 2u);
  const SfCalcManhole& m = groups[0].manholes[0];  // inactive nodes count too
  EXPECT_DOUBLE_EQ(m.size, 1.0);                    // 0.8 + field 13
  EXPECT_DOUBLE_EQ(m.top, 5.3);                     // band edge of the arriving 0.3 pipe
  EXPECT_DOUBLE_EQ(m.bottom, 4.7);                  // 4.8 less field 10
  EXPECT_DOUBLE_EQ(groups[0].manholes[1].size, 1.0);  // a negative field 13 adds nothing

  // A section at 100: the manhole whose range ends there counts, the one that starts there does not.
  vnt_test::StandaloneSection section(road, 100.0);
  groups.clear();
  vSfCalcManholeGroupsBuild(&groups, road.cd, &road.registry, road.centre, 0.0, section.s);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].manholes.size(), 1u);
  EXPECT_EQ(groups[0].manholes[0].chainage, 99.5);
}

// ---- lines along a run ----

TEST(LineFromChainData, NodesWithExtensionsAtBothEnds) {
  PipeRoad road;
  SfChainDataLine* run = road.Run(101);
  road.Node(run, 10, 0, {{kIn, 7.0}, {kOut, 6.0}}, false);  // the first record counts even inactive
  road.Node(run, 20, 0, {{kIn, 5.0}, {kOut, 5.5}});
  road.Node(run, 25, 9, {}, false);                           // inactive after the first: skipped
  road.Node(run, 20, 10, {{kIn, 4.0}, {kOut, 4.0}});
  vnt_test::LinePtr line(LiLineCreate(0, 0, 0));
  vSfCalcLineFromChainData(line.get(), &road.registry, road.cd, run, 0.0, 0.0, 2.0, 3.0);
  EXPECT_TRUE(boLiLineIs3d(line.get()));
  vnt_test::ExpectPoints(line.get(), {{8, 0, 6}, {10, 0, 6}, {20, 0, 5}, {20, 10, 4}, {20, 13, 4}}, 1e-9, true);

  // A single node gives one point and no extension; a run that is no pipe run keeps the node heights.
  SfChainDataLine* single = road.Run(101);
  road.Node(single, 1, 1, {{kIn, 3.0}});
  vSfCalcLineFromChainData(line.get(), &road.registry, road.cd, single, 0.0, 0.0, 2.0, 3.0);
  vnt_test::ExpectPoints(line.get(), {{1, 1, 0}}, 1e-9, true);
  SfChainDataLine* other = road.Run(200);
  road.Node(other, 0, 0, {{kIn, 3.0}}, true, 7.5);
  road.Node(other, 5, 0, {}, true, 8.5);
  vSfCalcLineFromChainData(line.get(), &road.registry, road.cd, other, 0.0, 0.0, 0.0, 0.0);
  vnt_test::ExpectPoints(line.get(), {{0, 0, 7.5}, {5, 0, 8.5}}, 1e-9, true);
}

}  // namespace
