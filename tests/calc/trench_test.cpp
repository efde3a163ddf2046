// The pipe-trench builder: readiness, stations, preparation, the offset centre line and the crossing of
// the stations with pipes and manholes.
#include "calc/trench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/piperoad.h"
#include "support/testlines.h"

namespace {

using vnt_test::PipeRoad;

// Builds small roads with pipe runs in memory and checks the trench calculation on them, step by
// step and as a whole. A typical test fills the road and its ditch parameters first, then lets
// SfCalcContextInit pick up its pointers from the road's database, and then calls either the full
// run or a single step. Stations, pipes and manhole groups collect in the context, so crossing a
// hand-made station needs a run on that context first. Expected values follow from the node
// positions: x serves as the chainage and positive y lies left of the centre line.
constexpr int kIn = kSfPipeFieldLevelIn;
constexpr int kOut = kSfPipeFieldLevelOut;
constexpr int kHole = kSfPipeFieldManhole;
constexpr int kDim = kSfPipeFieldDimension;

// Keeps the order of the list, so comparing the result also checks that the stations are sorted.
std::vector<double> Chainages(const SfCalcContext& c) {
  std::vector<double> out;
  for (const SfCalcStation& s : c.stations.stations) out.push_back(s.chainage);
  return out;
}

// The size check returns from this helper only: it keeps the loop from reading past the shorter
// vector, while the calling test goes on.
void ExpectChainages(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
}

// Points into the context's own list, so the result must not outlive it. The match is far tighter
// than the list's tolerance of 0.001: a chainage merged into a neighbour is not found and gives
// nullptr.
const SfCalcStation* StationAt(const SfCalcContext& c, double chainage) {
  for (const SfCalcStation& s : c.stations.stations)
    if (std::fabs(s.chainage - chainage) < 1e-9) return &s;
  return nullptr;
}

TEST(TrenchBuilder, InitAndReadiness) {
  PipeRoad road;
  SfCalcContext c;
  // Without a database the registry passed in is not kept either, yet the pipe lines are already
  // there.
  SfCalcContextInit(&c, nullptr, &road.registry);
  EXPECT_FALSE(boSfCalcContextReady(&c));
  EXPECT_EQ(c.registry, nullptr);
  EXPECT_NE(c.pipes.lines, nullptr);
  EXPECT_EQ(c.offsetLineId, 99999);
  EXPECT_EQ(c.stations.tolerance, 0.001);

  // The centre line is filled in from the database, but without a registry both the run and the
  // preparation refuse and leave nothing behind.
  SfCalcContextInit(&c, road.db, nullptr);  // the default registry is none
  EXPECT_EQ(c.centreLine, road.centre);
  EXPECT_FALSE(boSfCalcContextReady(&c));
  EXPECT_FALSE(boSfCalcRun(&c, road.sections, nullptr));
  EXPECT_TRUE(SfCalcStationChainages(&c, road.sections).empty());

  SfCalcContextInit(&c, road.db, &road.registry);
  EXPECT_TRUE(boSfCalcContextReady(&c));
  EXPECT_EQ(c.chainData, road.cd);
  EXPECT_EQ(c.ditchParams, road.ditch);
  EXPECT_EQ(c.crossSections, road.sections);
  vSfCalcContextFree(&c);
  EXPECT_EQ(c.pipes.lines, nullptr);

  // The section parameters and the cross sections are not needed; the design data are.
  vSfDbSetCrossSections(road.db, nullptr);
  SfCalcContextInit(&c, road.db, &road.registry);
  EXPECT_TRUE(boSfCalcContextReady(&c));
  vSfDbSetCrossSections(road.db, road.sections);
  // Kept so that the design can be put back after the check and the road ends with the database it
  // began with.
  SfDesign* design = pSfDbGetDesign(road.db);
  vSfDbSetDesign(road.db, nullptr);
  SfCalcContextInit(&c, road.db, &road.registry);
  EXPECT_FALSE(boSfCalcContextReady(&c));
  vSfDbSetDesign(road.db, design);
}

TEST(TrenchBuilder, BuildMethodZeroWritesNothing) {
  PipeRoad road;
  // The road below has a pipe and a manhole, so the empty results come from the build method and
  // not from a lack of input.
  road.ditch->buildMethod = 0;
  road.ditch->offsetClType = 1;
  SfChainDataLine* run = road.Run(101);
  road.Node(run, 10, 0, {{kOut, 5.0}, {kHole, 1.0}});
  road.Node(run, 20, 0, {{kIn, 5.0}, {kDim, 0.3}});
  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  EXPECT_FALSE(boSfCalcRun(&c, road.sections, nullptr));
  EXPECT_TRUE(c.stations.stations.empty());
  EXPECT_TRUE(c.pipes.pipes.empty());
  EXPECT_TRUE(c.manholeGroups.empty());
  EXPECT_EQ(pSfAlignFindLineById(pSfDbGetAlignLines(road.db), 99999), nullptr);
}

TEST(TrenchStations, ToleranceAndOrder) {
  struct Case {
    std::vector<double> added;
    std::vector<double> expected;
  };
  // A gap of 0.001 still counts as the same station, 0.0015 does not. On a merge the first
  // chainage stays: 99.9995 is absorbed by 100.0 and does not replace it.
  const Case cases[] = {
      {{100.0, 100.001}, {100.0}},
      {{100.0, 100.0015}, {100.0, 100.0015}},
      {{300.0, 100.0, 200.0, 99.9995, 400.0}, {100.0, 200.0, 300.0, 400.0}},
  };
  for (const Case& k : cases) {
    SfCalcStationList list;
    for (double c : k.added) pSfCalcStationAdd(&list, c);
    std::vector<double> got;
    for (const SfCalcStation& s : list.stations) got.push_back(s.chainage);
    ExpectChainages(got, k.expected);
  }
  SfCalcStationList list;
  SfCalcStation* s = pSfCalcStationAdd(&list, 50.0);
  // The two limits start inverted, so any ordinary level lies below the one and above the other.
  EXPECT_EQ(s->lowest, 99999999.9);
  EXPECT_EQ(s->highest, -99999999.9);
  EXPECT_EQ(s->met, 0);
  EXPECT_EQ(pSfCalcStationFind(&list, 50.0009), s);
  int index = -1;
  // Nothing follows the last station, which gives nullptr. Once 60.0 is added it is returned, and
  // index receives its place in the list.
  EXPECT_EQ(pSfCalcStationFindAfter(&list, 50.0, &index), nullptr);
  pSfCalcStationAdd(&list, 60.0);
  EXPECT_EQ(pSfCalcStationFindAfter(&list, 50.0, &index)->chainage, 60.0);
  EXPECT_EQ(index, 1);
}

TEST(TrenchStations, AtPipeNodes) {
  struct Node {
    double x, z, manhole, dim;
  };
  struct Case {
    const char* name;
    bool includeManholes;
    std::vector<Node> nodes;
    std::vector<double> expected;
  };
  // A manhole of 1.0 gives its edges at 100 -/+ 0.5, and leaving manholes out removes only the
  // centre. A drop of dimension 0.4 gives 99.8 and 100.2; without a dimension a width of 0.1 is
  // used, giving 99.95 and 100.05. A height difference of 0.004 is too small for a drop, so the
  // two nodes merge into one plain station.
  const Case cases[] = {
      {"plain node", true, {{100, 0, 0, 0}}, {100}},
      {"manhole, manholes included", true, {{100, 0, 1.0, 0}}, {99.5, 100, 100.5}},
      {"manhole, manholes left out", false, {{100, 0, 1.0, 0}}, {99.5, 100.5}},
      // A drop onto a manhole node at the same plan point: the drop gives only c - d/2 and c + d/2.
      {"drop", false, {{100, 10.0, 0, 0}, {100, 9.5, 1.0, 0.4}}, {99.5, 99.8, 100.2, 100.5}},
      {"drop without dimension", false, {{100, 10.0, 0, 0}, {100, 9.5, 1.0, 0}}, {99.5, 99.95, 100.05, 100.5}},
      {"same point, same height: no drop", false, {{100, 10.0, 0, 0}, {100, 10.004, 0, 0.4}}, {100}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PipeRoad road;
    road.ditch->includeManholes = k.includeManholes;
    SfChainDataLine* run = road.Run(101);
    // Manhole and dimension are written even when 0, so a zero value has to count as none.
    for (const Node& n : k.nodes) road.Node(run, n.x, 0, {{kHole, n.manhole}, {kDim, n.dim}}, true, n.z);
    SfCalcContext c;
    SfCalcContextInit(&c, road.db, &road.registry);
    // Only the node step runs here, so no manhole ranges, pipe crossings or sections add to the
    // list.
    vSfCalcStationsAddPipeNodes(&c);
    ExpectChainages(Chainages(c), k.expected);
  }
}

TEST(TrenchStations, WholeRoadPreparation) {
  PipeRoad road;
  // Widens the range beyond the manhole's radius: 1.0 / 2 + 0.5 = 1.0 to each side, hence 49 and
  // 51 about the manhole at 50.
  road.ditch->spaceManhole = 0.5;
  // Two runs that cross in plan at (60, 0); the second ends in a manhole at 70.
  SfChainDataLine* a = road.Run(101);
  road.Node(a, 50, 10, {{kOut, 5.0}, {kHole, 1.0}});  // the crossing lies beyond the manhole piece
  road.Node(a, 70, -10, {{kIn, 5.0}, {kDim, 0.3}});
  SfChainDataLine* b = road.Run(101);
  road.Node(b, 50, -10, {{kOut, 6.0}});
  road.Node(b, 70, 10, {{kIn, 6.0}, {kDim, 0.3}, {kHole, 1.0}});
  // A section gives a station even where no pipe lies: 30.0 comes before the first node.
  road.Section(30.0);
  road.Section(65.0);

  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  // Nodes 49.5, 50, 50.5, 69.5, 70, 70.5; manhole ranges 49 to 51 and 69 to 71; crossing 60; sections.
  ExpectChainages(SfCalcStationChainages(&c, road.sections),
                  {30, 49, 49.5, 50, 50.5, 51, 60, 65, 69, 69.5, 70, 70.5, 71});
  EXPECT_EQ(c.pipes.pipes.size(), 2u);
  EXPECT_EQ(c.manholeGroups.size(), 2u);

  SfCalcContext noSections;
  SfCalcContextInit(&noSections, road.db, &road.registry);
  // Without sections just 30 and 65 drop out; the stations that come from pipes and manholes stay.
  ExpectChainages(SfCalcStationChainages(&noSections, nullptr), {49, 49.5, 50, 50.5, 51, 60, 69, 69.5, 70, 70.5, 71});
}

TEST(TrenchStations, SectionLimitedRun) {
  struct Case {
    int wallDesignType;
    std::vector<double> expected;
  };
  // Type 1 keeps the chosen section alone. Types 2 and 3 add the sections up to 10.0 away, limit
  // included: 90 stays, while 85 and 115 are 15 away. The pipe nodes at 97 and 103 give no
  // stations in a limited run.
  const Case cases[] = {
      {1, {100}},
      {2, {90, 95, 100, 105}},
      {3, {90, 95, 100, 105}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.wallDesignType);
    PipeRoad road;
    road.ditch->wallDesignType = k.wallDesignType;
    road.ditch->shallowDeepDitchMinLength = 10.0;
    SfChainDataLine* run = road.Run(101);
    // Runs from (97, 5) to (103, -5) and so passes the centre line at exactly 100, the chosen
    // section.
    road.Node(run, 97, 5, {{kOut, 5.0}, {kHole, 1.0}});
    road.Node(run, 103, -5, {{kIn, 5.0}, {kDim, 0.3}});
    SfChainDataLine* far = road.Run(101);  // far from the sections: not in the pipe set
    road.Node(far, 400, -5, {{kOut, 5.0}});
    road.Node(far, 500, -5, {{kIn, 5.0}, {kDim, 0.3}});
    road.Section(85.0);
    road.Section(90.0);
    road.Section(95.0);
    SfSection* section = road.Section(100.0);
    road.Section(105.0);
    road.Section(115.0);
    SfCalcContext c;
    SfCalcContextInit(&c, road.db, &road.registry);
    EXPECT_TRUE(boSfCalcRun(&c, road.sections, section));
    ExpectChainages(Chainages(c), k.expected);
    EXPECT_EQ(c.pipes.pipes.size(), 1u);
    EXPECT_TRUE(StationAt(c, 100.0)->met);
  }
}

TEST(TrenchCrossing, PipesAndManholesMetAtAStation) {
  PipeRoad road;
  // With no extra space the manhole's range is its radius alone, so 200.5 is the last chainage
  // that meets the one at 200.
  road.ditch->spaceManhole = 0.0;
  // A pipe 2.0 left of the centre, level with its bottom at 5.0, and manholes to the right.
  SfChainDataLine* pipe = road.Run(101);
  road.Node(pipe, 90, 2, {{kOut, 5.0}});
  road.Node(pipe, 110, 2, {{kIn, 5.0}, {kDim, 0.4}});
  SfChainDataLine* holes = road.Run(101);
  road.Node(holes, 200, -3, {{kIn, 8.2}, {kOut, 8.0}, {kHole, 1.0}});
  road.Node(holes, 300, -4.5, {{kIn, 8.0}, {kOut, 8.0}, {kHole, 1.0}});
  road.Node(holes, 400, -3, {{kIn, 1.0}, {kOut, 1.0}, {kHole, 1.0}});
  road.Section(100.0);

  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  ASSERT_TRUE(boSfCalcRun(&c, road.sections, nullptr));

  const SfCalcStation* s = StationAt(c, 100.0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->met);
  EXPECT_FALSE(s->manholeMet);
  EXPECT_NEAR(s->lowest, 5.0, 1e-9);
  // The top is the bottom level plus the dimension, 5.0 + 0.4. Offsets count negative to the left,
  // so y = 2 becomes -2.0.
  EXPECT_NEAR(s->highest, 5.4, 1e-9);
  EXPECT_NEAR(s->lowestOffset, -2.0, 1e-9);
  EXPECT_NEAR(s->highestOffset, -2.0, 1e-9);
  EXPECT_DOUBLE_EQ(s->dimension, 0.4);

  // A manhole met at its centre: the crossings 2.5 and 3.5 to the right summed over n + 1 = 3; at its
  // edge the one tangent point over 2. The highest level is the manhole's top, its offset stays 0.
  struct Case {
    double chainage, lowestOffset, lowest, highest;
  };
  // Lowest and highest are the lower and the higher of the node's two levels: 8.0 and 8.2 at 200,
  // both 8.0 at 300.
  const Case cases[] = {
      {200.0, 2.0, 8.0, 8.2},
      {200.5, 1.5, 8.0, 8.2},
      {300.0, 3.0, 8.0, 8.0},   // 4.5 to the right: (4.0 + 5.0) / 3
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.chainage);
    s = StationAt(c, k.chainage);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->met);
    EXPECT_TRUE(s->manholeMet);
    EXPECT_NEAR(s->lowestOffset, k.lowestOffset, 1e-9);
    EXPECT_DOUBLE_EQ(s->lowest, k.lowest);
    EXPECT_DOUBLE_EQ(s->highest, k.highest);
    EXPECT_EQ(s->highestOffset, 0.0);
    EXPECT_EQ(s->dimension, 0.0);
  }
  // Just past the manhole's range nothing is met.
  SfCalcStation beyond;
  // Made by hand and not part of the context's list; it is crossed with the pipes and manholes
  // that the run above prepared.
  vSfCalcStationInit(&beyond, 200.6);
  EXPECT_FALSE(boSfCalcCrossStation(&c, &beyond));

  // Without the manholes only the pipe counts.
  road.ditch->includeManholes = false;
  // The context points at the road's own ditch parameters, so the changed switch works at once,
  // without a new init or run.
  SfCalcStation again;
  vSfCalcStationInit(&again, 200.0);
  EXPECT_FALSE(boSfCalcCrossStation(&c, &again));
  EXPECT_FALSE(again.manholeMet);
}

TEST(TrenchCrossing, SectionOfNoWidthAndSectionThatCannotBePlaced) {
  PipeRoad road;
  vSfDbSetSectParams(road.db, nullptr);  // sections of no width
  SfChainDataLine* pipe = road.Run(101);
  road.Node(pipe, 90, 2, {{kOut, 5.0}});
  // Passes through (100, 0), so a section shrunk to a point on the centre line still touches it.
  road.Node(pipe, 110, -2, {{kIn, 5.0}, {kDim, 0.4}});
  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  ASSERT_TRUE(boSfCalcRun(&c, nullptr, nullptr));
  SfCalcStation off;
  vSfCalcStationInit(&off, 100.0);
  EXPECT_TRUE(boSfCalcCrossStation(&c, &off));  // the section's point lies on the pipe's extent
  vLiLineDeleteElms(road.centre);
  // Reset first, so that nothing from the successful crossing carries over into this one.
  vSfCalcStationInit(&off, 100.0);
  EXPECT_FALSE(boSfCalcCrossStation(&c, &off));  // cannot be placed
}

TEST(TrenchOffsetLine, BuiltFromTheChainDataAndReplacedOnTheNextRun) {
  PipeRoad road;
  road.ditch->offsetClType = 1;
  road.ditch->offsetClPipeType = 102;
  // Lengthens the line by 1.0 past both end nodes, from 10 to 9 and from 20 to 21.
  road.ditch->offsetClExpandLength = 1.0;
  SfChainDataLine* run = road.Run(102);
  road.Node(run, 10, 3, {{kOut, 5.0}, {kIn, 5.5}});
  road.Node(run, 20, 3, {{kIn, 4.0}, {kDim, 0.3}, {kOut, 4.2}});
  SfAlignLineSet* lines = pSfDbGetAlignLines(road.db);

  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  ASSERT_TRUE(boSfCalcRun(&c, nullptr, nullptr));
  GrLine* line = pSfAlignFindLineById(lines, 99999);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(c.offsetCentreLine, line);
  EXPECT_STREQ(sSfAlignLineGetName(lines->lines, line), "Ditch_Offset_CL");
  // The level is the lower of the node's two: 5.0 against 5.5, then 4.0 against 4.2. The added
  // ends keep the level of their node; following the slope would give 5.1 and 3.9.
  vnt_test::ExpectPoints(line, {{9, 3, 5}, {10, 3, 5}, {20, 3, 4}, {21, 3, 4}}, 1e-9, true);

  // The next run rebuilds the same line in its place.
  road.Node(run, 30, 3, {{kIn, 3.0}, {kDim, 0.3}});
  SfCalcContext again;
  SfCalcContextInit(&again, road.db, &road.registry);
  ASSERT_TRUE(boSfCalcRun(&again, nullptr, nullptr));
  EXPECT_EQ(pSfAlignFindLineById(lines, 99999), line);
  // Three nodes and two added ends. The old points are cleared first, otherwise the 4 from the
  // first run would make it 9.
  EXPECT_EQ(iLiElmGetCount(line), 5);

  // Without a chain-data line of the type the line stays as it was and the run goes on.
  road.ditch->offsetClPipeType = 104;
  SfCalcContext other;
  SfCalcContextInit(&other, road.db, &road.registry);
  EXPECT_TRUE(boSfCalcRun(&other, nullptr, nullptr));
  EXPECT_EQ(iLiElmGetCount(line), 5);
  // The line left by the earlier run is still in the set, but the context does not fall back on
  // it.
  EXPECT_EQ(other.offsetCentreLine, nullptr);
}

TEST(TrenchOffsetLine, ExtraAlignmentLine) {
  PipeRoad road;
  road.ditch->offsetClType = 2;
  road.ditch->offsetClExtraLineId = 7;
  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  EXPECT_FALSE(boSfCalcRun(&c, nullptr, nullptr));  // no such line
  // An empty line is enough: the run needs the id to exist, and it succeeds although the road has
  // no pipes.
  GrLine* extra = SfAlignCreateLineWithId(pSfDbGetAlignLines(road.db), 7, 0);
  SfCalcContext d;
  SfCalcContextInit(&d, road.db, &road.registry);
  EXPECT_TRUE(boSfCalcRun(&d, nullptr, nullptr));
  EXPECT_EQ(d.offsetCentreLine, extra);
}

}  // namespace
