// Surface profiles: reference heights, the surface stage over the surface-generation groups, start
// points, the reference-surface rise, clip layers with their trims and the coded centre point.
#include "calc/surfprofile.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/owners.h"
#include "calc/stages.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/surfroad.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::P;
using vnt_test::S;
using vnt_test::SurfRoad;

SfLayerId Id(int number) { return lSfLayerIdMake(1, number); }

// The group of the acceptance road: 1.01 3.5 wide falling 2.5 %, 2.01 0.5 wide falling 4 %.
const std::vector<S> kRoad = {{-20100, 0.5, -0.04}, {-10100, 3.5, -0.025}, {10100, 3.5, -0.025}, {20100, 0.5, -0.04}};

TEST(SurfProfile, ReferenceHeightFromTheListElseRefHeight) {
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 0));
  vSfSurfGroupSetRefHeight(g, 4.5f);
  EXPECT_EQ(fSfSurfGroupRefHeightAt(g, 50.0), 4.5f);  // no list: REFHEIGHT
  SfSurfRefHeights* heights = SfSurfRefHeightsCreate();
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(heights, 0.0), 1.0f);
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(heights, 100.0), 3.0f);
  vSfSurfGroupSetRefHeights(g, heights);
  struct Case {
    double chain;
    float height;
  };
  for (const Case& c : {Case{50.0, 2.0f}, Case{100.0, 3.0f}, Case{200.0, 0.0f} /* the list gives none */})
    EXPECT_FLOAT_EQ(fSfSurfGroupRefHeightAt(g, c.chain), c.height) << c.chain;
  EXPECT_EQ(fSfSurfGroupRefHeightAt(nullptr, 50.0), 0.0f);
  vSfSurfGenDelete(&list);
}

// Line 0 is laid out from the alignment height, surface by surface on each side; the reference surface
// lifts the start so that REFSURF's inner end lies at the reference height.
TEST(SurfProfile, SurfaceLineFromTheGroupAndTheReferenceSurfaceRise) {
  struct Case {
    SfCode refSurf;
    float rise;
  };
  for (const Case& c : {Case{0, 0.0f} /* never reached */, Case{30100, 0.0f} /* outside the surfaces */,
                        Case{10100, 0.0f}, Case{20100, 0.0875f}, Case{-20100, 0.0875f}}) {
    SCOPED_TRACE(c.refSurf);
    SurfRoad road;
    vSfSurfGroupSetRefSurf(road.Group(0, kRoad), c.refSurf);
    // The table's row is the stage itself.
    EXPECT_EQ(SfCalcDefaultStages().surfaces(road.cs.db, road.cs.section, nullptr, Id(0), 0, 0, 1), 1);
    const float h = 100.0f + c.rise;
    ExpectRows(road.cs.Theo(0), {{-4, h - 0.1075f, -20100},
                                 {-3.5, h - 0.0875f, -10100},
                                 {0, h, 0},
                                 {3.5, h - 0.0875f, 10100},
                                 {4, h - 0.1075f, 20100}});
  }
}

TEST(SurfProfile, RiseIsUndefinedWhenASurfaceOnTheWayHasNoWidth) {
  SurfRoad road;
  SfSurfGroup* g = road.Group(0, {{10100, -99999.0, -0.025}, {20100, 0.5, -0.04}});
  vSfSurfGroupSetRefSurf(g, 20100);
  vnt_test::Line start({{0, 100}});
  EXPECT_EQ(fSfXsBuildRefSurfRise(road.cs.db, g, road.cs.section, start.At(0)), -99999.0f);
}

TEST(SurfProfile, RequestedTypeBuildsItsGroupsOnly) {
  struct Case {
    int requested;
    std::vector<int> built;
  };
  for (const Case& c : {Case{150, {100, 150, 200}}, Case{40, {40}}, Case{100, {100, 150, 200}}}) {
    SurfRoad road;
    for (int n : {40, 41, 100, 150, 200}) road.Group(n, {{10100, 1.0, 0.0}});
    road.cs.Add(Id(c.requested), {{0, 50}, {9, 50}});  // the old line of a requested group goes first
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(c.requested), 0, 0, 1), 1);
    std::vector<int> built;
    for (int n : {40, 41, 100, 150, 200})
      if (const SfSectionLine* l = road.cs.Line(Id(n))) {
        built.push_back(n);
        ExpectRows(l, {{0, 100, 0}, {1, 100, 10100}});
      }
    EXPECT_EQ(built, c.built) << c.requested;
  }
}

// The ditch layers come from the calculated list, merged under the committed one: a group the
// committed list lacks is the calculated one (build method 2), one it has wins (build method 1).
TEST(SurfProfile, DitchLayersComeFromTheCalculatedListMergedUnderTheCommittedOne) {
  for (bool committedHasIt : {false, true}) {
    SurfRoad road;
    road.Group(0, kRoad);
    road.Group(46, {{10100, 2.0, 0.0}}, true);
    if (committedHasIt) road.Group(46, {{10100, 1.0, 0.0}});
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(46), 0, 0, 1), 1);
    const SfSectionLine* l = road.cs.Line(Id(46));
    ASSERT_TRUE(l);
    ASSERT_TRUE(l->info);
    EXPECT_EQ(l->info->buildMethod, committedHasIt ? 1 : 2);
    // A ditch line gets no coded centre point: the start point keeps code 0 at its place.
    ExpectRows(l, {{0, 100, 0}, {committedHasIt ? 1.0f : 2.0f, 100, 10100}});
    EXPECT_FALSE(road.cs.Line(Id(0))) << "only the requested type is built";
  }
  // Without a committed list the calculated one serves alone.
  SurfRoad road;
  road.Group(45, {{-10100, 1.5, 0.0}}, true);
  EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(45), 0, 0, 1), 1);
  ASSERT_TRUE(road.cs.Line(Id(45))->info);
  EXPECT_EQ(road.cs.Line(Id(45))->info->buildMethod, 2);
}

TEST(SurfProfile, MergedListCopiesTheCommittedGroupsAndTheCalculatedOnesItLacks) {
  SurfRoad road;
  EXPECT_EQ(SfXsBuildMergedSurfGen(road.design), nullptr);
  road.Group(0, kRoad);
  road.Group(47, {{10100, 2.0, 0.0}});
  road.Group(46, {{10100, 3.0, 0.0}}, true);
  road.Group(47, {{10100, 4.0, 0.0}}, true);
  SfCalcSurfGenPtr merged(SfXsBuildMergedSurfGen(road.design));
  ASSERT_TRUE(merged);
  std::vector<int> numbers;
  for (const SfSurfGroup* g = pSfSurfGenFirst(merged.get()); g; g = pSfSurfGroupNext(g))
    numbers.push_back(iSfLayerIdGetNumber(g->layerId));
  EXPECT_EQ(numbers, (std::vector<int>{0, 46, 47}));
  const SfSurfGroup* g47 = pSfSurfGenFindGroup(merged.get(), Id(47));
  ASSERT_TRUE(g47);
  EXPECT_EQ(dSfSurfPointGetWidth(pSfSurfaceFirstPoint(pSfSurfGroupFirstSurface(g47))), 2.0);
  EXPECT_NE(g47, pSfSurfGenFindGroup(pSfDesignGetSurfGen(road.design), Id(47))) << "a copy, not the group";
}

TEST(SurfProfile, NoLineWithoutDesignDataHeightListOrStart) {
  {
    SurfRoad road(false);  // the centre line has no height at the section
    road.Group(0, kRoad);
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(0), 0, 0, 1), 0);
    EXPECT_FALSE(road.cs.Line(Id(0)));
  }
  {
    SurfRoad road;
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(0), 0, 0, 1), 0);  // no list
    vSfDbSetDesign(road.cs.db, nullptr);  // the database lets go of the design data, which stay ours
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(0), 0, 0, 1), 0);
    vSfDesignDelete(&road.design);
  }
  {
    SurfRoad road;  // a start on a line the section does not hold
    SfSurfGroup* g = road.Group(0, kRoad);
    vSfSurfGroupSetStartType(g, 1);
    vSfSurfGroupSetStartLayerOrLine(g, 5.0f);
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(0), 0, 0, 1), 0);
    EXPECT_FALSE(road.cs.Line(Id(0)));
  }
}

TEST(SurfProfile, StartOnATheoreticalLineByCode) {
  SurfRoad road;
  road.cs.AddTheo(5, {{-6, 101, -99900}, {-2, 102, -10100}, {0, 103, 0}, {3, 104, 10200}, {7, 105, 99900}});
  struct Case {
    float line;
    float pcode;
    int found;
    double offset, height;
  };
  for (const Case& c : {Case{5, 99900, 1, 7, 105}, Case{5, -99900, 1, -6, 101}, Case{5, 10200, 1, 3, 104},
                        Case{5, -99999, 1, 0, 103} /* undefined: code 0 */, Case{5, 10300, 0, 0, 0},
                        Case{6, 99900, 0, 0, 0} /* no such line */}) {
    SfSurfStart start{1, c.line, c.pcode, 0.0f, 0.0f};
    double x = -1, y = -1, slope = -1;
    EXPECT_EQ(iSfXsBuildSurfaceStart(road.cs.db, &start, road.cs.section, nullptr, 100.0, road.cs.centre, &x, &y, 2,
                                     &slope),
              c.found)
        << c.pcode;
    if (!c.found) continue;
    EXPECT_NEAR(x, c.offset, 1e-5) << c.pcode;
    EXPECT_NEAR(y, c.height, 1e-5) << c.pcode;
  }
  // Offsets are added; the slope of mode 2 is the start point's inner segment, left to right.
  SfSurfStart start{1, 5, 10200, 0.5f, -1.0f};
  double x = 0, y = 0, slope = 0;
  ASSERT_EQ(iSfXsBuildSurfaceStart(road.cs.db, &start, road.cs.section, nullptr, 100.0, road.cs.centre, &x, &y, 2,
                                   &slope),
            1);
  EXPECT_NEAR(x, 3.5, 1e-5);
  EXPECT_NEAR(y, 103.0, 1e-5);
  EXPECT_NEAR(slope, 1.0 / 3.0, 1e-5);
  // Type 0 without a reference line of its own: the alignment point; mode 1 zeroes the slope.
  SfSurfStart plain{0, -99999.0f, -99999.0f, 0.0f, 0.0f};
  ASSERT_EQ(iSfXsBuildSurfaceStart(road.cs.db, &plain, road.cs.section, nullptr, 100.0, road.cs.centre, &x, &y, 1,
                                   &slope),
            1);
  EXPECT_EQ(x, 0.0);
  EXPECT_NEAR(y, 100.0, 1e-9);
  EXPECT_EQ(slope, 0.0);
}

// A clip layer the line does not cross: a ditch line (46) is cut at the clip line's outermost offset;
// with TRIM the outer point is first extended 50.0 toward the clip line and kept only where it meets it.
TEST(SurfProfile, ClipLayerNotCrossedTrimAndExtentClip) {
  struct Case {
    int number;
    int trim;
    std::vector<P> clip;
    std::vector<P> rows;
  };
  const std::vector<P> below = {{-2, 90}, {2, 90}};       // under the surface: never crossed
  const std::vector<P> wall = {{-30, 90}, {-30, 110}};    // reached by the trim's extension
  const std::vector<P> farWall = {{-80, 90}, {-80, 110}};  // beyond the extension
  const std::vector<Case> cases = {
      {46, 0, below, {{-2, 100, -10100}, {0, 100, 0}, {5, 100, 10100}}},
      {40, 0, below, {{-5, 100, -10100}, {0, 100, 0}, {5, 100, 10100}}},
      {40, 1, wall, {{-30, 100, -10101}, {-5, 100, -10100}, {0, 100, 0}, {5, 100, 10100}}},
      {40, 1, farWall, {{-5, 100, -10100}, {0, 100, 0}, {5, 100, 10100}}},
      {46, 1, wall, {{-30, 100, -10101}, {-5, 100, -10100}, {0, 100, 0}, {5, 100, 10100}}},
  };
  for (const Case& c : cases) {
    SurfRoad road;
    SfSurfGroup* g = road.Group(c.number, {{-10100, 5.0, 0.0}, {10100, 5.0, 0.0}});
    vSfSurfGroupSetClipLayer(g, Id(9), 1);
    vSfSurfGroupSetTrim(g, 1, c.trim);
    road.cs.Add(Id(9), c.clip);
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, Id(c.number), 0, 0, 1), 1);
    ExpectRows(road.cs.Line(Id(c.number)), c.rows);
  }
}

// A topsoil removal whose criteria do not hold for the profile: the removal edges (category 8) go from
// the ends again, and the end point inside them stays where no ground lies under its segment.
TEST(SurfProfile, RemovalEdgesGoWhenTheTopsoilCriteriaDoNotHold) {
  SurfRoad road;
  road.cs.Add(lSfLayerIdMake(2, 21), {{-50, 99}, {50, 99}});
  vnt_test::SetPtr regions = road.Regions();
  SfTopsoilRemovals* removals = SfTopsoilRemovalsCreate();
  const double range[2] = {0.0, 200.0};
  vSfTopsoilRemovalSet(pSfTopsoilRemovalInsert(removals, 0.0), range, 1, 1, -0.5, -0.5, 0, -99999.0, -99999.0);
  vSfDesignSetTopsoilRemovals(road.design, removals);
  road.Group(0, {{-80100, 1.0, -1.0}, {-10100, 3.5, -0.025}, {10100, 3.5, -0.025}, {80100, 1.0, -1.0}});
  EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, regions.get(), Id(0), 0, 0, 1), 1);
  ExpectRows(road.cs.Theo(0), {{-3.5, 99.9125f, -10100}, {0, 100, 0}, {3.5, 99.9125f, 10100}});
}

TEST(SurfProfile, CodedCentrePointFromItsNeighbour) {
  struct Case {
    std::vector<P> rows;
    SfCode centre;
  };
  for (const Case& c : {Case{{{-2, 1, -10200}, {2, 1, 10100}}, -10199}, Case{{{-2, 1, 10100}, {2, 1, 10300}}, 10101}}) {
    vnt_test::Line line(c.rows, lSfLayerIdMake(1, 0));
    SfSectionPoint* centre = pSfXsBuildCodeCentrePt(line.line);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->offset, 0.0f);
    EXPECT_EQ(iSfSectPtGetCode(centre), c.centre);
  }
  vnt_test::Line has({{-2, 1, -10100}, {0, 1, 5}, {2, 1, 10100}}, lSfLayerIdMake(1, 0));
  EXPECT_EQ(pSfXsBuildCodeCentrePt(has.line), nullptr);
  EXPECT_EQ(iSfSectPtGetCode(has.At(1)), 5);
}

}  // namespace
