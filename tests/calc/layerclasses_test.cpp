// Side-boundary clipping of the theoretical lines of the classes a construction group produced.
#include "calc/layerclasses.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/stages.h"
#include "design/design.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"

namespace {

using vnt_test::P;

// The shared road with side boundaries at the given distances (left -6, right 7 unless told), each
// side's entry only when its distance is given.
struct Bounded : vnt_test::CalcSection {
  explicit Bounded(double left = 6.0, double right = 7.0) {
    SfSideBoundaries* t = SfSideBoundariesCreate();
    vSfDbSetSideBoundaries(db, t);
    for (double c : {0.0, 200.0}) {
      if (left > 0.0)
        vSfSideBoundarySet(pSfSideBoundaryNewBefore(pSfSideBoundariesGetLeft(t), nullptr), c, kSfUndefined, left,
                           kSfUndefined);
      if (right > 0.0)
        vSfSideBoundarySet(pSfSideBoundaryNewBefore(pSfSideBoundariesGetRight(t), nullptr), c, kSfUndefined, right,
                           kSfUndefined);
    }
  }
  // Theoretical lines of the numbers, each from -10 to 10.
  void Lines(const std::vector<int>& numbers) {
    for (int n : numbers) AddTheo(n, {{-10, 0}, {0, 1}, {10, 0}});
  }
  // First and last offset of a line; empty when the section has none.
  std::vector<float> Ends(int number) const {
    const SfSectionLine* l = Theo(number);
    if (!l) return {};
    const std::vector<P> rows = vnt_test::RowsOf(l);
    return {rows.front().offset, rows.back().offset};
  }
  // The clip distance of a side, or -1e9 when it is off.
  float ClipDist(int side) const {
    float d = 0.0f;
    return boSfSectGetClipDist(section, side, &d) ? d : -1e9f;
  }
};

const std::vector<float> kWhole = {-10, 10};
const std::vector<float> kCut = {-6, 7};

TEST(LayerClasses, CutsTheMaskedClassesAtTheBoundaries) {
  Bounded road;
  road.Lines({0, 1, 2, 5, 6, 7, 10, 11, 50});
  road.AddTheo(9, {{8, 0}, {12, 0}});  // wholly beyond the right boundary
  vSfXsBuildLayerClasses(road.db, road.section, 0x4);
  EXPECT_FLOAT_EQ(road.ClipDist(1), 6.0f);  // a distance
  EXPECT_FLOAT_EQ(road.section->lClipDist, -6.0f);  // kept as the left offset
  EXPECT_FLOAT_EQ(road.ClipDist(2), 7.0f);
  for (int n : {1, 6, 7, 10}) EXPECT_EQ(road.Ends(n), kCut) << n;
  for (int n : {0, 2, 5, 11, 50}) EXPECT_EQ(road.Ends(n), kWhole) << n;
  EXPECT_EQ(road.Theo(9), nullptr);

  // The other classes, one bit each.
  const struct {
    int mask;
    std::vector<int> cut;
  } cases[] = {{0x1, {0}}, {0x2, {5, 11, 50}}, {0x8, {2}}, {0x0, {}}};
  for (const auto& c : cases) {
    Bounded r;
    r.Lines({0, 1, 2, 5, 11, 50});
    vSfXsBuildLayerClasses(r.db, r.section, c.mask);
    EXPECT_FLOAT_EQ(r.ClipDist(2), 7.0f) << c.mask;  // stored whatever the mask
    for (int n : {0, 1, 2, 5, 11, 50}) {
      bool cut = false;
      for (int k : c.cut) cut = cut || k == n;
      EXPECT_EQ(r.Ends(n), cut ? kCut : kWhole) << c.mask << " line " << n;
    }
  }
}

TEST(LayerClasses, SidesWithoutBoundaryAndTheBuildSwitch) {
  {
    Bounded road(-1.0, 7.0);  // no left boundary
    road.Lines({1});
    vSfSectSetClipDist(road.section, 1, 1, 3.0f);
    vSfXsBuildLayerClasses(road.db, road.section, 0x4);
    EXPECT_EQ(road.ClipDist(1), -1e9f);  // cleared
    EXPECT_EQ(road.Ends(1), (std::vector<float>{-10, 7}));
  }
  for (bool on : {false, true}) {
    Bounded road;
    road.Lines({1});
    SfDesign* design = SfDesignCreate();
    vSfDesignSetBuildSettings(design, on ? kSfBuildSideBoundaries : 0);
    vSfDbSetDesign(road.db, design);
    vSfSectSetClipDist(road.section, 2, 1, 3.0f);
    vSfXsBuildLayerClasses(road.db, road.section, 0x4);
    EXPECT_FLOAT_EQ(road.ClipDist(2), on ? 7.0f : 3.0f) << on;
    EXPECT_EQ(road.Ends(1), on ? kCut : kWhole) << on;
  }
}

TEST(LayerClasses, ExtraSurfacesButThoseOfTheTunnelPackage) {
  Bounded road;
  road.Lines({100, 101, 102});
  SfDesign* design = SfDesignCreate();
  vSfDesignSetBuildSettings(design, kSfBuildSideBoundaries);
  SfSurfGenList* surfGen = SfSurfGenCreate();
  pSfSurfGenAddGroup(surfGen, road.TheoId(100));
  pSfSurfGenAddGroup(surfGen, road.TheoId(101));  // 102 has no group
  vSfDesignSetSurfGen(design, surfGen);
  vSfDbSetDesign(road.db, design);
  SfTunnelData* tunnel = SfTunnelDataCreate();
  vSfTunnelSectSetName(pSfTunnelSectAddAt(tunnel, 150.0), "T1");
  pSfTunnelSurfAdd(pSfTunnelPkgNewNamed(tunnel, "T1"), road.TheoId(100));
  vSfDbSetTunnelData(road.db, tunnel);

  vSfXsBuildLayerClasses(road.db, road.section, 0x10);
  EXPECT_EQ(road.Ends(100), kWhole);  // a surface of the package in force
  EXPECT_EQ(road.Ends(101), kCut);
  EXPECT_EQ(road.Ends(102), kWhole);
}

TEST(LayerClasses, TheStageTableRow) {
  Bounded road;
  road.Lines({1});
  SfCalcStageTable().layerClasses(road.db, road.section, 0x4);
  EXPECT_EQ(road.Ends(1), kCut);
}

}  // namespace
