// Tunnel rotation at a chainage (interpolated rotations plus the road surface's cross slope) and the
// tunnel profile taken from a section line.
#include "calc/tunnel.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "design/design.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"

namespace {

// Rotations along a road: (chainage, value, part code).
SfTunnelData* Rotations(std::initializer_list<std::tuple<double, double, int>> rows) {
  SfTunnelData* td = SfTunnelDataCreate();
  for (const auto& [c, v, code] : rows) {
    SfTunnelRotation* r = pSfTunnelRotAddAt(td, c);
    vSfTunnelRotSetValue(r, v);
    vSfTunnelRotSetPCode(r, code);
  }
  return td;
}

// Design data whose road surface (group (1, 0)) falls 0.03 to the right and 0.02 to the left.
SfDesign* SurfaceDesign() {
  SfDesign* d = SfDesignCreate();
  SfSurfGenList* sg = SfSurfGenCreate();
  vSfDesignSetSurfGen(d, sg);
  SfSurfGroup* g = pSfSurfGenAddGroup(sg, lSfLayerIdMake(1, 0));
  for (const auto& [code, slope] : {std::pair{10100, 0.03}, std::pair{-10100, 0.02}}) {
    SfSurface* s = pSfSurfGroupAddSurface(g, code);
    pSfSurfaceAddPoint(s, 0.0, 3.0, slope);
    pSfSurfaceAddPoint(s, 1000.0, 3.0, slope);
  }
  return d;
}

TEST(TunnelRotation, InterpolatedBetweenTheRotations) {
  SfTunnelData* td = Rotations({{0.0, 0.02, 10100}, {100.0, 0.04, 10100}, {100.0, 0.08, 10100},
                                {150.0, -99999.0, 10100}, {200.0, 0.1, 10100}});
  SfDesign* d = SurfaceDesign();  // no road database, so no section: no slope part
  const struct {
    double at, want;
  } cases[] = {
      {-1.0, -99999.0},  // before the first rotation
      {0.0, 0.02},       // at a rotation: its own value
      {50.0, 0.03},      // linear
      {100.0, 0.04},     // two rotations at one chainage: the earlier
      {175.0, 0.0},      // an undefined value: the slope part alone
      {201.0, -99999.0}, // past the last rotation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    EXPECT_NEAR(dSfXsBuildTunnelRotationAtChain(nullptr, d, td, c.at), c.want, 1e-9);
    EXPECT_NEAR(dSfXsBuildTunnelRotationInSect(nullptr, d, nullptr, c.at, td), c.want, 1e-9);
  }
  EXPECT_EQ(dSfXsBuildTunnelRotationAtChain(nullptr, d, nullptr, 10.0), -99999.0);
  vSfDesignDelete(&d);
  vSfTunnelDataFree(&td);
}

TEST(TunnelRotation, SlopeOfTheRoadSurfaceAtTheSection) {
  vnt_test::CalcSection cs(100.0);
  SfSectionSet* set = pSfDbGetCrossSections(cs.db);
  SfSection* far = pSfSectsAddSection(set, nullptr, 200.0);
  for (SfSection* s : {cs.section, far}) {
    SfSectionLine* l = pSfSectAddLineSorted(s, lSfLayerIdMake(1, 0));
    for (const auto& [o, code] : {std::pair{-3.0f, -10100}, std::pair{0.0f, 0}, std::pair{3.0f, 10100}})
      pSfSectLineInsertPtValues(l, nullptr, o, 0.0f, code);
  }
  SfDesign* d = SurfaceDesign();
  vSfDbSetDesign(cs.db, d);
  const struct {
    int code;
    double at, want;
  } cases[] = {
      {10100, 100.0, 0.04 + 0.03},   // the section there
      {-10100, 100.0, 0.04 - 0.02},  // a left code negates the slope
      {10100, 150.0, 0.05 + 0.03},   // a section made between its neighbours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SfTunnelData* td = Rotations({{0.0, 0.02, c.code}, {100.0, 0.04, c.code}, {200.0, 0.06, c.code}});
    EXPECT_NEAR(dSfXsBuildTunnelRotationAtChain(cs.db, d, td, c.at), c.want, 1e-6);
    vSfTunnelDataFree(&td);
  }
  // A road without cross sections gets no slope part.
  vSfDbSetCrossSections(cs.db, nullptr);
  SfTunnelData* td = Rotations({{0.0, 0.02, 10100}, {100.0, 0.04, 10100}});
  EXPECT_NEAR(dSfXsBuildTunnelRotationAtChain(cs.db, d, td, 100.0), 0.04, 1e-9);
  vSfDbSetCrossSections(cs.db, set);
  vSfTunnelDataFree(&td);
}

TEST(TunnelProfile, PointsFromASectionLineByCode) {
  SfSectionLine* line = SfSectLineCreate();
  SfSectionPoint* a = pSfSectLineInsertPtValues(line, nullptr, -4.0f, 1.0f, 20100);
  vSfSectPtSetFlags(a, 2);
  a->arc = 6.5f;
  pSfSectLineInsertPtValues(line, nullptr, 4.0f, 2.0f, -10100);
  SfTunnelSurface* s = SfTunnelSurfCreate();
  vSfTunnelPtSetAll(pSfTunnelPtAdd(s, 1), 1, 9, 9, 0, 0);  // replaced
  vSfXsBuildTunnelBlockFromSectLine(line, s);
  ASSERT_EQ(iSfTunnelPtCount(s), 2);
  SfTunnelPoint* p = pSfTunnelPtGetFirst(s);  // inserted by code: -1.01 first
  EXPECT_EQ(p->code, -10100);
  EXPECT_EQ(p->x, 4.0f);
  EXPECT_EQ(p->y, 2.0f);
  p = pSfTunnelPtGetNext(p);
  EXPECT_EQ(p->code, 20100);
  EXPECT_EQ(p->x, -4.0f);
  EXPECT_EQ(p->radius, 6.5);
  EXPECT_EQ(p->flags, 2);
  EXPECT_EQ(p->attribute, 0);
  vSfTunnelSurfFree(s);
  vSfSectLineFree(line);
}

}  // namespace
