// The surface profile builder: the ditch test, ditches and slopes against the ground and the rock, the
// minimum ditch depth, the tunnel stop and the final fix of the outer point.
#include "calc/surfbuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/surfprofile.h"
#include "design/nrmparams.h"
#include "design/rangetables.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/surfroad.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::P;
using vnt_test::S;
using vnt_test::SurfRoad;

SfLayerId Id(int number) { return lSfLayerIdMake(1, number); }

int BuildLine0(SurfRoad& road, const GrPolygonSet* regions, int option = 0) {
  return iSfXsBuildSurfaces(road.cs.db, road.cs.section, regions, Id(0), option, option, 1);
}

// The road edge 3.0 wide, a ditch 1.0 wide falling 0.5 and rising out again.
const std::vector<S> kDitch = {{-40200, 1.0, 0.5}, {-40100, 1.0, -0.5}, {-10100, 3.0, 0.0},
                               {10100, 3.0, 0.0},  {40100, 1.0, -0.5},  {40200, 1.0, 0.5}};

// The ditch test: the lowest of the ditch points the following ditch surfaces lay out, moved 0.0001
// inward, must lie in soil or rock; the points it lays out are gone again afterwards.
TEST(SurfBuilder, DitchTestLooksAtTheLowestDitchPointAndLeavesTheLineAsItWas) {
  struct Case {
    float terrain;   // height of the flat terrain
    int option;
    int accepted;
  };
  for (const Case& c : {Case{101, 0, 1}, Case{99.4f, 0, 1} /* only the laid-out bottom lies below */,
                        Case{99.0f, 0, 0}, Case{101, 1, 0}, Case{99.0f, 2, 1}}) {
    SurfRoad road;
    road.cs.Add(lSfLayerIdMake(2, 1), {{-50, c.terrain}, {50, c.terrain}});
    vnt_test::SetPtr regions = road.Regions();
    // 4.01 falls 0.5 over 1.0, 4.02 falls further 0.2 before 4.03 rises: the bottom at 99.3.
    SfSurfGroup* g = road.Group(0, {{10100, 3.0, 0.0}, {40100, 1.0, -0.5}, {40200, 1.0, -0.2}, {40300, 1.0, 1.0}});
    const std::vector<P> rows = {{0, 100, 0}, {3, 100, 10100}, {4, 99.5f, 40100}};
    SfSectionLine* line = road.cs.AddTheo(0, rows);
    const SfSurface* s401 = pSfSurfGroupFindSurface(g, 40100);
    EXPECT_EQ(iSfXsBuildOuterCat4Stop(road.cs.db, g, s401, road.cs.section, line, 2, regions.get(),
                                      pSfSectLineGetLastPt(line), nullptr, nullptr, c.option),
              c.accepted)
        << c.terrain << " " << c.option;
    ExpectRows(line, rows);
  }
  // Only the laid-out points count once there are any: after a rise to 99.7 the ditch falls back to
  // 99.6, above ground at 99.55, although the ditch point itself (99.5) lies below it.
  SurfRoad road;
  road.cs.Add(lSfLayerIdMake(2, 1), {{-50, 99.55f}, {50, 99.55f}});
  vnt_test::SetPtr regions = road.Regions();
  SfSurfGroup* g = road.Group(0, {{10100, 3.0, 0.0}, {40100, 1.0, -0.5}, {40200, 1.0, 0.2}, {40300, 1.0, -0.1}});
  SfSectionLine* line = road.cs.AddTheo(0, {{0, 100, 0}, {3, 100, 10100}, {4, 99.5f, 40100}});
  EXPECT_EQ(iSfXsBuildOuterCat4Stop(road.cs.db, g, pSfSurfGroupFindSurface(g, 40100), road.cs.section, line, 2,
                                    regions.get(), pSfSectLineGetLastPt(line), nullptr, nullptr, 0),
            0);
}

// The side options: in cut the ditch is cut (option 0) unless option 1 rejects it, and then the outer
// surface runs as a slope from the road's edge; a slope below the ground ends on it.
TEST(SurfBuilder, SideOptionsAndSlopesEndingOnTheGround) {
  struct Case {
    float terrain;
    int left, right;
    std::vector<P> rows;
  };
  const std::vector<Case> cases = {
      {101, 0, 1, {{-5, 100, -40200}, {-4, 99.5f, -40100}, {-3, 100, -10100}, {0, 100, 0}, {3, 100, 10100},
                   {6, 101.5f, 70100}}},
      {99, 0, 0, {{-5, 99, -70100}, {-3, 100, -10100}, {0, 100, 0}, {3, 100, 10100}, {5, 99, 70100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terrain);
    SurfRoad road;
    road.cs.Add(lSfLayerIdMake(2, 1), {{-50, c.terrain}, {50, c.terrain}});
    vnt_test::SetPtr regions = road.Regions();
    const double outer = c.terrain > 100 ? 0.5 : -0.5;  // up to the ground in cut, down in fill
    road.Group(0, {{-70100, 3.0, outer}, {-40200, 1.0, 0.5}, {-40100, 1.0, -0.5}, {-10100, 3.0, 0.0},
                   {10100, 3.0, 0.0}, {40100, 1.0, -0.5}, {40200, 1.0, 0.5}, {70100, 3.0, outer}});
    EXPECT_EQ(iSfXsBuildSurfaces(road.cs.db, road.cs.section, regions.get(), Id(0), c.left, c.right, 1), 1);
    ExpectRows(road.cs.Theo(0), c.rows, 2e-4f);
  }
}

// A fill ditch on a side (FILLDITCHES at the chainage, line 0 only) keeps its ditch surfaces without the
// ditch test; elsewhere a ditch that finds no ground is taken away again.
TEST(SurfBuilder, FillDitchKeepsItsDitchSurfaces) {
  for (bool fill : {false, true}) {
    SurfRoad road;
    SfFillDitches* ditches = SfFillDitchesCreate();
    const double range[2] = {0.0, fill ? 200.0 : 50.0};
    vSfFillDitchSetRange(pSfFillDitchInsert(pSfFillDitchesGetLeft(ditches), 0.0), range);
    vSfDesignSetFillDitches(road.design, ditches);
    road.Group(0, kDitch);
    EXPECT_EQ(BuildLine0(road, nullptr), 1);
    std::vector<P> rows = {{-3, 100, -10100}, {0, 100, 0}, {3, 100, 10100}};
    if (fill) rows.insert(rows.begin(), {{-5, 100, -40200}, {-4, 99.5f, -40100}});
    ExpectRows(road.cs.Theo(0), rows);
  }
}

TEST(SurfBuilder, MinimumDitchDepthLowersTheBottomAlongItsSlope) {
  struct Case {
    double depth;
    int bit8;
    int enabled;
    double outerSlope;  // slope of the ditch surface after 4.01
    P bottom;
  };
  for (const Case& c : {Case{0.8, 1, 1, 0.5, {-4.6f, 99.2f, -40100}}, Case{0.4, 1, 1, 0.5, {-4, 99.5f, -40100}},
                        Case{0.8, 0, 1, 0.5, {-4, 99.5f, -40100}}, Case{0.8, 1, 0, 0.5, {-4, 99.5f, -40100}},
                        Case{0.8, 1, 1, -0.1, {-4, 99.5f, -40100}} /* the ditch falls on */}) {
    SurfRoad road;
    SfMinDitchDepths* depths = SfMinDitchDepthsCreate();
    SfMinDitchDepth* e = pSfMinDitchDepthInsert(depths, 0.0);
    const double range[2] = {0.0, 200.0};
    vSfMinDitchDepthSetRange(e, range);
    vSfMinDitchDepthSetLeft(e, c.depth);
    vSfMinDitchDepthSetRight(e, c.depth);
    vSfDesignSetMinDitchDepths(road.design, depths);
    vSfDesignSetBuildSetting(road.design, 8, c.bit8);
    SfSurfGroup* g = road.Group(0, {{-40200, 1.0, c.outerSlope}, {-40100, 1.0, -0.5}, {-10100, 3.0, 0.0}});
    vnt_test::Line line({{-4, 99.5f, -40100}, {-3, 100, -10100}, {0, 100, 0}}, lSfLayerIdMake(1, 0));
    iSfXsBuildMinDitchDepth(road.cs.db, nullptr, g, pSfSurfGroupFindSurface(g, -40100), road.cs.section, line.line,
                            line.At(0), 1, -0.5, c.enabled);
    ExpectRows(line.line, {c.bottom, {-3, 100, -10100}, {0, 100, 0}});
  }
}

// Through the stage with every ditch accepted: the ditch bottom is deepened to 0.8 below the road's
// edge, and the rising ditch surface starts from the deepened bottom.
TEST(SurfBuilder, AcceptedDitchIsDeepenedOnBothSides) {
  SurfRoad road;
  SfMinDitchDepths* depths = SfMinDitchDepthsCreate();
  SfMinDitchDepth* e = pSfMinDitchDepthInsert(depths, 0.0);
  const double range[2] = {0.0, 200.0};
  vSfMinDitchDepthSetRange(e, range);
  vSfMinDitchDepthSetLeft(e, 0.8);
  vSfMinDitchDepthSetRight(e, 0.8);
  vSfDesignSetMinDitchDepths(road.design, depths);
  road.Group(0, kDitch);
  EXPECT_EQ(BuildLine0(road, nullptr, 2), 1);
  ExpectRows(road.cs.Theo(0), {{-5.6f, 99.7f, -40200},
                               {-4.6f, 99.2f, -40100},
                               {-3, 100, -10100},
                               {0, 100, 0},
                               {3, 100, 10100},
                               {4.6f, 99.2f, 40100},
                               {5.6f, 99.7f, 40200}});
}

TEST(SurfBuilder, DeepenDitchMeasuresFromTheFirstPointInsideTheDitch) {
  // Two ditch points: the depth is measured from the road edge inside both.
  vnt_test::Line line({{0, 100, 0}, {3, 100, 10100}, {4, 99.8f, 40100}, {5, 99.5f, 40200}}, lSfLayerIdMake(1, 0));
  vSfXsBuildDeepenDitch(nullptr, line.At(3), 2, 0.8, -0.3);
  ExpectRows(line.line, {{0, 100, 0}, {3, 100, 10100}, {4, 99.8f, 40100}, {6, 99.2f, 40200}});
  vSfXsBuildDeepenDitch(nullptr, line.At(3), 2, 0.5, -0.3);  // deep enough already
  EXPECT_FLOAT_EQ(line.At(3)->offset, 6.0f);
}

TEST(SurfBuilder, TunnelStopsTheSideBeforeItsFirstDitchOrSlopeSurface) {
  for (bool tunnel : {false, true}) {
    SurfRoad road;
    road.Group(0, kDitch);
    vSfDesignSetBuildSetting(road.design, 8, 0);
    if (tunnel) {
      SfTunnelParamData* data = SfTunnelParamDataCreate();
      SfTunnelParamRange* r = pSfTunnelParamRangeAddAt(pSfTunnelParamLayerAdd(data, lSfLayerIdMake(1, 31)), 50.0);
      const DblRange chains{50.0, 150.0};
      vSfTunnelParamRangeSetChains(r, &chains);
      vSfDbSetTunnelParamData(road.cs.db, data);
      vSfDbSetTunnelMode(road.cs.db, 1);
    }
    EXPECT_EQ(BuildLine0(road, nullptr, 2), 1);
    if (tunnel)
      ExpectRows(road.cs.Theo(0), {{-3, 100, -10100}, {0, 100, 0}, {3, 100, 10100}});
    else
      EXPECT_EQ(iSfSectLineCountPts(road.cs.Theo(0)), 7);
  }
}

TEST(SurfBuilder, InTunnelByTunnelDataStationsAndParameterRanges) {
  SurfRoad road;
  SfDb* db = road.cs.db;
  SfTunnelData* td = SfTunnelDataCreate();
  pSfTunnelPkgNewNamed(td, "T");
  vSfTunnelSectSetName(pSfTunnelSectAddAt(td, 100.0), "T");
  vSfTunnelSectSetName(pSfTunnelSectAddAt(td, 200.0), "T");
  vSfTunnelSectSetName(pSfTunnelSectAddAt(td, 300.0), "-");
  vSfDbSetTunnelData(db, td);
  SfTunnelParamData* params = SfTunnelParamDataCreate();
  SfTunnelParamRange* r = pSfTunnelParamRangeAddAt(pSfTunnelParamLayerAdd(params, lSfLayerIdMake(1, 31)), 400.0);
  const DblRange chains{400.0, 500.0};
  vSfTunnelParamRangeSetChains(r, &chains);
  vSfDbSetTunnelParamData(db, params);
  struct Case {
    int mode;
    double chainage;
    int inTunnel;
  };
  for (const Case& c : {Case{0, 150, 1}, Case{0, 100, 1} /* the first station itself */,
                        Case{0, 50, 0} /* before the first: no station before it */, Case{0, 250, 0},
                        Case{0, 450, 0}, Case{1, 450, 1}, Case{1, 150, 0}, Case{2, 150, 1}, Case{2, 450, 1},
                        Case{3, 150, 0}}) {
    vSfDbSetTunnelMode(db, c.mode);
    EXPECT_EQ(boSfXsBuildInTunnel(db, c.chainage), c.inTunnel) << c.mode << " " << c.chainage;
  }
}

// An outer point that ends within 0.001 of its neighbour at the same height is put exactly 0.001 out.
TEST(SurfBuilder, OuterPointTooCloseToItsNeighbourEndsExactlyAMillimetreOut) {
  SurfRoad road;
  road.Group(0, {{-70100, 0.0005, 0.0}, {-10100, 3.5, -0.025}, {10100, 3.5, -0.025}, {70100, 0.0005, 0.0}});
  EXPECT_EQ(BuildLine0(road, nullptr), 1);
  ExpectRows(road.cs.Theo(0), {{-3.501f, 99.9125f, -70100},
                               {-3.5f, 99.9125f, -10100},
                               {0, 100, 0},
                               {3.5f, 99.9125f, 10100},
                               {3.501f, 99.9125f, 70100}},
             1e-6f);
}

// A ditch whose bottom would lie above the ground: the ditch goes, and the outer surface runs as a
// slope from the road's edge down to the ground.
TEST(SurfBuilder, DitchAboveTheGroundGivesWayToASlopeToTheGround) {
  SurfRoad road;
  road.cs.Add(lSfLayerIdMake(2, 1), {{-50, 95}, {50, 95}});
  vnt_test::SetPtr regions = road.Regions();
  road.Group(0, {{-70100, -99999.0, -0.5}, {-40100, 1.0, -0.5}, {-10100, 3.5, -0.025}, {10100, 3.5, -0.025},
                 {40100, 1.0, -0.5}, {70100, -99999.0, -0.5}});
  EXPECT_EQ(BuildLine0(road, regions.get()), 1);
  ExpectRows(road.cs.Theo(0), {{-13.325f, 95, -70100},
                               {-3.5f, 99.9125f, -10100},
                               {0, 100, 0},
                               {3.5f, 99.9125f, 10100},
                               {13.325f, 95, 70100}},
             2e-4f);
}

// A ditch in rock: the rock slope (5) ends where it leaves the rock, the next rock slope is skipped, and
// the soil slope (6) runs from there up to the ground.
TEST(SurfBuilder, RockSlopeEndsOnTheRockAndSkipsTheNextRockSlope) {
  SurfRoad road;
  road.cs.Add(lSfLayerIdMake(2, 1), {{-50, 101}, {50, 101}});
  road.cs.Add(lSfLayerIdMake(2, 6), {{-50, 99.6f}, {50, 99.6f}});
  vnt_test::SetPtr regions = road.Regions();
  // Rock benches are on (no bench table, so none is due) and rock following is off.
  vSfDesignSetBuildSetting(road.design, 0x80000, 0);
  road.Group(0, {{-60100, -99999.0, 0.5}, {-50200, 1.0, 0.1}, {-50100, 2.0, 1.0}, {-40100, 1.0, -0.5},
                 {-10100, 3.5, -0.025}, {10100, 3.5, -0.025}});
  EXPECT_EQ(BuildLine0(road, regions.get()), 1);
  ExpectRows(road.cs.Theo(0), {{-7.4875f, 101, -60100},
                               {-4.6875f, 99.6f, -50100},
                               {-4.5f, 99.4125f, -40100},
                               {-3.5f, 99.9125f, -10100},
                               {0, 100, 0},
                               {3.5f, 99.9125f, 10100}},
             2e-4f);
}

// The coded-parameter chain of a side goes in at the first ditch or slope surface; an end item ends the
// side there, an open chain lets the surfaces go on from its last point.
TEST(SurfBuilder, CodedChainAtTheFirstDitchSurface) {
  SurfRoad road;
  SfNrmParams* nrm = SfNrmParamsCreate();
  struct Item {
    double a, b;
    char letter;
  };
  auto chain = [nrm](int number, std::initializer_list<Item> items) {
    SfNrmBrChain* b = pSfNrmParamsAddBrChain(nrm);
    b->number = number;
    b->chainage = 0.0;
    for (const Item& i : items) {
      auto* it = static_cast<SfNrmBrChainItem*>(pSLinkAddObj(&b->items, nullptr, nullptr));
      *it = SfNrmBrChainItem{{nullptr}, i.a, i.b, iSfNrmCodeIndex(i.letter)};
    }
  };
  chain(1, {{1.0, 0.1, ' '}});
  chain(2, {{1.0, -0.5, ' '}, {2.0, 0.25, 'E'}});
  vSfDbSetNrmParams(road.cs.db, nrm);
  road.Group(0, {{-40100, 1.0, -0.5}, {-10100, 3.0, 0.0}, {10100, 3.0, 0.0}, {40100, 1.0, -0.5}});
  EXPECT_EQ(BuildLine0(road, nullptr), 1);
  // Left: the chain's point, then the ditch that finds no ground goes again. Right: the end item.
  ExpectRows(road.cs.Theo(0), {{-4, 100.1f, -39901},
                               {-3, 100, -10100},
                               {0, 100, 0},
                               {3, 100, 10100},
                               {4, 99.5f, 39901},
                               {6, 100, 39902}});
}

// A fill slope where topsoil is removed: the slope runs through the topsoil to the soil under it, the
// removal edge (category 8) closes the side on the ground, and the removal's pieces go to lines 3 and 4.
TEST(SurfBuilder, FillSlopeWithTopsoilRemovalEndsOnTheGround) {
  SurfRoad road;
  road.cs.Add(lSfLayerIdMake(2, 21), {{-50, 99}, {50, 99}});
  road.cs.Add(lSfLayerIdMake(2, 1), {{-50, 98.7f}, {50, 98.7f}});
  vnt_test::SetPtr regions = road.Regions();
  SfTopsoilRemovals* removals = SfTopsoilRemovalsCreate();
  const double range[2] = {0.0, 200.0};
  vSfTopsoilRemovalSet(pSfTopsoilRemovalInsert(removals, 0.0), range, 1, 1, -0.5, -0.5, 1, -99999.0, -99999.0);
  vSfDesignSetTopsoilRemovals(road.design, removals);
  road.Group(0, {{-70100, -99999.0, -0.5}, {-10100, 3.0, 0.0}, {10100, 3.0, 0.0}});
  EXPECT_EQ(BuildLine0(road, regions.get()), 1);
  // The slope meets the soil at (-5.6, 98.7); its ground crossing (-5, 99) goes into the line, and the
  // removal edge rises at the terrain slope 0.67 back to the ground.
  const float edge = -5.6f - 0.3f / 0.67f;
  ExpectRows(road.cs.Theo(0), {{edge, 99, -80900}, {-5, 99, -70100}, {-3, 100, -10100}, {0, 100, 0}, {3, 100, 10100}});
  // Line 3 from the ground crossing down to the soil, completed with the other side's edge; line 4 the
  // removal edge.
  ExpectRows(road.cs.Theo(3), {{-5.6f, 98.7f, -70100}, {-5, 99, -70100}, {-5, vnt_test::G, 0}, {3, 100, 0}});
  ExpectRows(road.cs.Theo(4), {{edge, 99, -80100}, {-5.6f, 98.7f, -70101}});
}

TEST(SurfBuilder, ExtentAndRegionBorder) {
  struct Case {
    double width, slope;
    int extent;
  };
  for (const Case& c : {Case{0.0006, 0, 1}, Case{0.0005, 0, 0}, Case{0.0001, 10, 1}, Case{0.0001, 1, 0},
                        Case{-99999, 0, 0}, Case{1, -99999, 0}})
    EXPECT_EQ(boSfXsBuildHasExtent(c.width, c.slope), c.extent) << c.width << " " << c.slope;

  SurfRoad road;
  road.cs.Add(lSfLayerIdMake(2, 1), {{-50, 95}, {50, 95}});
  vnt_test::SetPtr regions = road.Regions();
  const GrPolygon* ground = pSfXsBuildFindRegionPolygon(regions.get(), 99);
  ASSERT_TRUE(ground);
  vnt_test::Line pts({{-50, 90}, {-50, 96}, {-20, 90}, {50, 90}});
  EXPECT_EQ(boSfXsBuildAtRegionBorder(ground, 1, pts.At(0), 0), 1);
  EXPECT_EQ(boSfXsBuildAtRegionBorder(ground, 1, pts.At(0), 1), 0);  // only flag 0 asks
  EXPECT_EQ(boSfXsBuildAtRegionBorder(ground, 1, pts.At(1), 0), 0);  // above the ground
  EXPECT_EQ(boSfXsBuildAtRegionBorder(ground, 1, pts.At(2), 0), 0);  // inside, off the border
  EXPECT_EQ(boSfXsBuildAtRegionBorder(ground, 2, pts.At(3), 0), 1);
  EXPECT_EQ(boSfXsBuildAtRegionBorder(ground, 1, pts.At(3), 0), 0);
}

}  // namespace
