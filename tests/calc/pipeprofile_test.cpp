// Pipes of one cross section: profiles, the width filter, duplicates at manholes and the pipe box.
#include "calc/pipeprofile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/trench.h"
#include "foundation/linewalk.h"
#include "support/piperoad.h"
#include "support/testlines.h"

namespace {

using vnt_test::PipeRoad;
using vnt_test::StandaloneSection;

// A segment between two nodes reads its start level from the leaving field (kOut) of the first
// node and its end level and dimension from the arriving fields (kIn, kDim) of the second, so a
// dimension describes the pipe that ends at its node.
constexpr int kIn = kSfPipeFieldLevelIn;
constexpr int kOut = kSfPipeFieldLevelOut;
constexpr int kHole = kSfPipeFieldManhole;
constexpr int kDim = kSfPipeFieldDimension;

// A pipe along the road from chainage 90 to 110 at plan y (offset -y), its node levels both level.
void StraightPipe(PipeRoad& road, int type, double y, double level, double dim) {
  // A section at 100 cuts the pipe midway between its nodes; as both levels are equal, the height
  // there is the same as at the nodes.
  SfChainDataLine* run = road.Run(type);
  road.Node(run, 90, y, {{kOut, level}});
  road.Node(run, 110, y, {{kIn, level}, {kDim, dim}});
}

// Keeps the order of the profiles, which the width filter test compares index by index.
std::vector<double> Offsets(const std::vector<SfCalcPipeProfile>& profiles) {
  std::vector<double> out;
  for (const SfCalcPipeProfile& p : profiles) out.push_back(p.crossing.x);
  return out;
}

// Signed shoelace area of each part: negative for a clockwise ring.
std::vector<double> RingAreas(const GrPolygon* polygon) {
  std::vector<double> out;
  for (GrElm* first = GoElmGetNextPart(polygon, nullptr); first; first = GoElmGetNextPart(polygon, first)) {
    std::vector<GeoPoint2d> pts;
    for (GrElm* e = first; e; e = LiElmGetNext(e)) {
      GeoPoint2d p;
      vLiElmGetP2d(polygon, e, &p);
      pts.push_back(p);
      // Stop at the part's own last element, so that no points of a following part get into this
      // ring.
      if (e == GoElmGetPartLast(polygon, first)) break;
    }
    double a = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const GeoPoint2d& p = pts[i];
      // The modulo pairs the last point with the first and so closes the ring. A counter-clockwise
      // unit square from (0, 0) sums to 0 + 1 + 1 + 0 = 2, which gives an area of 1.
      const GeoPoint2d& q = pts[(i + 1) % pts.size()];
      a += p.x * q.y - q.x * p.y;
    }
    out.push_back(a / 2.0);
  }
  return out;
}

TEST(PipeProfiles, WidthFilter) {
  struct Case {
    SfCalcWidthFilter filter;
    std::vector<double> offsets;
  };
  const Case cases[] = {
      {{0.5, 1}, {-3.0}},          // 0.4995 + 0.001 is not below 0.5; 0.498 + 0.001 is
      {{0.5, 0}, {-3.0, 3.0}},     // filter off
      {{0.0, 1}, {-3.0, 3.0}},
  };
  for (const Case& k : cases) {
    PipeRoad road;
    StraightPipe(road, 102, 3.0, 5.0, 0.4995);  // ReflineType 2: the outer width is the dimension
    StraightPipe(road, 102, -3.0, 5.0, 0.498);
    StandaloneSection section(road, 100.0);
    SfCalcContext c;
    SfCalcContextInit(&c, road.db, &road.registry);
    std::vector<SfCalcPipeProfile> profiles;
    vSfCalcPipeProfiles(&c, &profiles, section.s, k.filter);
    const std::vector<double> got = Offsets(profiles);
    // A fatal check, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), k.offsets.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], k.offsets[i], 1e-9);
  }
}

// The section at 100 goes through the shared node, so it meets the end of one segment and the
// start of the next.
TEST(PipeProfiles, TwoSegmentsMeetingInAManholeGiveOneProfile) {
  struct Case {
    double leavingDim;
    size_t profiles;
  };
  const Case cases[] = {{0.3, 1}, {0.4, 2}};  // another dimension: another label, another profile
  for (const Case& k : cases) {
    SCOPED_TRACE(k.leavingDim);
    PipeRoad road;
    SfChainDataLine* run = road.Run(101);
    road.Node(run, 90, 2, {{kOut, 5.0}});
    road.Node(run, 100, 2, {{kIn, 5.0}, {kOut, 5.0}, {kHole, 1.0}, {kDim, 0.3}});
    // This dimension belongs to the leaving segment. Type 101 levels are pipe bottoms, so with 0.4
    // the centre also moves, from 5.0 + 0.15 = 5.15 to 5.0 + 0.2 = 5.2.
    road.Node(run, 110, 2, {{kIn, 5.0}, {kDim, k.leavingDim}});
    StandaloneSection section(road, 100.0);
    SfCalcContext c;
    SfCalcContextInit(&c, road.db, &road.registry);
    std::vector<SfCalcPipeProfile> profiles;
    vSfCalcPipeProfiles(&c, &profiles, section.s, SfCalcWidthFilter{});
    EXPECT_EQ(profiles.size(), k.profiles);
  }
}

TEST(PipeProfiles, ReferencePointByReflineType) {
  struct Case {
    int type;
    double nodeLevel;  // level as the chain data give it, for a centre at 10.0
    uint8_t top;
    double referenceLevel;
  };
  // Half the dimension is 0.3: types 101 and 102 give the bottom (9.7 + 0.3 = 10.0), 103 and 104
  // the top (10.3 - 0.3 = 10.0), and 100 the centre itself.
  const Case cases[] = {
      {101, 9.7, 0, 9.7}, {102, 9.7, 0, 9.7}, {103, 10.3, 1, 10.3}, {104, 10.3, 1, 10.3}, {100, 10.0, 0, 10.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    PipeRoad road;
    StraightPipe(road, k.type, -2.0, k.nodeLevel, 0.6);
    StandaloneSection section(road, 100.0);
    SfCalcContext c;
    SfCalcContextInit(&c, road.db, &road.registry);
    std::vector<SfCalcPipeProfile> profiles;
    vSfCalcPipeProfiles(&c, &profiles, section.s, SfCalcWidthFilter{});
    ASSERT_EQ(profiles.size(), 1u);
    const SfCalcPipeProfile& p = profiles[0];
    // Compares pointers: the profile refers to the registry's own type record, not to a copy of
    // it.
    EXPECT_EQ(p.type, pSfChainTypeFind(&road.registry, k.type));
    EXPECT_NEAR(p.crossing.x, 2.0, 1e-9);
    // The crossing is at the pipe centre whatever the type, while the node and reference points
    // stay at the level as given.
    EXPECT_NEAR(p.crossing.y, 10.0, 1e-9);
    EXPECT_NEAR(p.nodePoint.y, k.nodeLevel, 1e-9);
    EXPECT_EQ(p.top, k.top);
    EXPECT_NEAR(p.referencePoint.x, 2.0, 1e-9);
    EXPECT_NEAR(p.referencePoint.y, k.referenceLevel, 1e-9);
    // The label is the dimension in thousandths, 0.6 giving 600.
    EXPECT_EQ(p.label, "600");
    // The circle of the outer width, clockwise, one part.
    const std::vector<double> areas = RingAreas(p.polygon);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_LT(areas[0], 0.0);
    // The circumference is about 1.885, so chords at most 0.001 off the circle change the area by
    // less than 0.0019, well within the tolerance.
    EXPECT_NEAR(-areas[0], kGeoPi * 0.09, 0.005);  // chords within 0.001 of the circle
  }
}

TEST(PipeProfiles, BoxOfThePipesOfASection) {
  PipeRoad road;
  StraightPipe(road, 100, -2.0, 10.0, 0.6);
  StandaloneSection section(road, 100.0);
  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  GeoBox2d box;
  vSfCalcPipeBox(&c, &box, section.s, SfCalcWidthFilter{0.0, 1});
  // Centre (2, 10) with radius 0.3. The 1e-9 tolerance is tighter than that of the chords, so the
  // box has to reach the full radius on all four sides.
  EXPECT_NEAR(box.minX, 1.7, 1e-9);
  EXPECT_NEAR(box.minY, 9.7, 1e-9);
  EXPECT_NEAR(box.maxX, 2.3, 1e-9);
  EXPECT_NEAR(box.maxY, 10.3, 1e-9);
  // 0.6 + 0.001 is below 0.7, so no pipe is left. The box still holds the previous result and must
  // come back unset.
  vSfCalcPipeBox(&c, &box, section.s, SfCalcWidthFilter{0.7, 1});
  EXPECT_TRUE(boGeoBox2dIsUnset(&box));

  // Without a registry the builder has no pipes to give.
  SfCalcContext none;
  SfCalcContextInit(&none, road.db, nullptr);
  vSfCalcPipeBox(&none, &box, section.s, SfCalcWidthFilter{});
  EXPECT_TRUE(boGeoBox2dIsUnset(&box));
  // Starts with two records to show that the call empties the list even when it has nothing to
  // add.
  std::vector<SfCalcPipeProfile> profiles(2);
  vSfCalcPipeProfiles(&none, &profiles, section.s, SfCalcWidthFilter{});
  EXPECT_TRUE(profiles.empty());
}

TEST(PipeProfiles, EachSectionRebuildsThePipesNearIt) {
  PipeRoad road;
  StraightPipe(road, 100, -2.0, 10.0, 0.6);
  SfChainDataLine* run = road.Run(100);
  road.Node(run, 290, 0, {{kOut, 8.0}});
  road.Node(run, 310, 0, {{kIn, 8.0}, {kDim, 0.5}});
  // A second segment, from 310 to 330, that a section at 300 must leave out of the pipe set.
  road.Node(run, 330, 0, {{kIn, 8.0}, {kDim, 0.5}});
  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  std::vector<SfCalcPipeProfile> profiles;
  // One context serves all three sections. Building a pipe set adds to what is there, so without a
  // clear in between the counts below would grow; the return to 100 shows that the first pipe is
  // read again.
  for (double chainage : {100.0, 300.0, 100.0}) {
    SCOPED_TRACE(chainage);
    StandaloneSection section(road, chainage);
    vSfCalcPipeProfiles(&c, &profiles, section.s, SfCalcWidthFilter{});
    EXPECT_EQ(profiles.size(), 1u);
    EXPECT_EQ(c.pipes.pipes.size(), 1u);
    // The line set has to stay in step with the pipe records, one line for each.
    EXPECT_EQ(iLiLinesGetCount(c.pipes.lines.get()), 1);
  }
}

TEST(PipeProfiles, CirclesAndRecordCopies) {
  SfCalcPipeProfile p;
  // Each call adds a part to the same polygon; the last argument selects clockwise.
  vSfCalcAddCircle(p.polygon, GeoPoint2d{2.0, 10.0}, 0.3, true);
  vSfCalcAddCircle(p.polygon, GeoPoint2d{5.0, 10.0}, 0.3, false);
  const std::vector<double> areas = RingAreas(p.polygon);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_LT(areas[0], 0.0);  // clockwise
  EXPECT_GT(areas[1], 0.0);
  GeoPoint2d first;
  vYgElmGetP2d(p.polygon, YgElmGetFirst(p.polygon), &first);
  // The ring starts at angle zero, at centre x plus radius: 2.0 + 0.3.
  EXPECT_NEAR(first.x, 2.3, 1e-12);
  EXPECT_NEAR(first.y, 10.0, 1e-12);

  p.label = "300";
  p.crossing = GeoPoint2d{2.0, 10.0};
  SfCalcPipeProfile copy(p);
  // A copy gets a polygon of its own with the same elements, so the two records do not share one.
  EXPECT_NE(copy.polygon, p.polygon);
  EXPECT_EQ(iYgElmGetCount(copy.polygon), iYgElmGetCount(p.polygon));
  SfCalcPipeProfile assigned;
  vSfCalcPipeProfileAssign(&assigned, p);
  EXPECT_EQ(assigned.label, "300");
  EXPECT_EQ(iYgElmGetCount(assigned.polygon), iYgElmGetCount(p.polygon));
  vSfCalcPipeProfileDestroy(&assigned);
  EXPECT_EQ(assigned.polygon, nullptr);

  SfCalcPipeHit hit{GeoPoint2d{2.0, 10.0}, SfCalcPipe{}};
  hit.pipe.label = "300";
  EXPECT_TRUE(boSfCalcSamePipeProfile(hit, p));
  // The point still matches, so this shows that the label alone can tell two profiles apart.
  hit.pipe.label = "";
  EXPECT_FALSE(boSfCalcSamePipeProfile(hit, p));
  const std::vector<SfCalcPipeProfile> list{copy, p};
  hit.pipe.label = "300";
  // Both records match the hit; the search returns the first. The second pointer is one past the
  // end.
  EXPECT_EQ(pSfCalcFindPipeProfile(list.data(), list.data() + list.size(), hit), &list[0]);
  // With the label matching again, moving the point by 0.5 is enough to find nothing.
  hit.point.x = 2.5;
  EXPECT_EQ(pSfCalcFindPipeProfile(list.data(), list.data() + list.size(), hit), nullptr);
}

}  // namespace
