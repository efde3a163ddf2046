// Tunnel rotation at a chainage (interpolated rotations plus the road surface's cross slope) and the
// tunnel profile taken from a section line.
#include "calc/tunnel.h"

#include <gtest/gtest.h>

#include "design/design.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

TEST(TunnelRotation, InterpolatedValuesPlusSurfaceSlope) {
  SfTunnelData* td = SfTunnelDataCreate();
  const struct {
    double c, v;
    int code;
  } rots[] = {{10.0, 1.0, 10100}, {20.0, 2.0, -10100}, {30.0, -99999.0, 10100}, {40.0, 5.0, 10100}};
  for (const auto& r : rots) {
    SfTunnelRotation* x = pSfTunnelRotAddAt(td, r.c);
    vSfTunnelRotSetValue(x, r.v);
    vSfTunnelRotSetPCode(x, r.code);
  }
  SfDesign* d = SfDesignCreate();
  SfSurfGenList* sg = SfSurfGenCreate();
  vSfDesignSetSurfGen(d, sg);
  SfSurfGroup* g = pSfSurfGenAddGroup(sg, lSfLayerIdMake(1, 0));
  pSfSurfaceAddPoint(pSfSurfGroupAddSurface(g, 10100), 0.0, 3.0, 0.03);
  pSfSurfaceAddPoint(pSfSurfGroupFindSurface(g, 10100), 100.0, 3.0, 0.03);
  pSfSurfaceAddPoint(pSfSurfGroupAddSurface(g, -10100), 0.0, 3.0, 0.02);
  pSfSurfaceAddPoint(pSfSurfGroupFindSurface(g, -10100), 100.0, 3.0, 0.02);
  const struct {
    double at;
    const SfDesign* design;
    double want;
  } cases[] = {
      {5.0, nullptr, -99999.0},     // before the first rotation
      {10.0, nullptr, 1.0},         // at a rotation: its own value
      {15.0, nullptr, 1.5},         // linear
      {15.0, d, 1.53},              // plus the slope at the earlier rotation's code
      {25.0, d, -0.02},             // the later value is undefined: the slope alone, reversed on the left
      {35.0, d, 0.03},              // undefined value: the slope alone
      {40.0, d, 5.03},
      {41.0, d, -99999.0},          // past the last rotation
  };
  for (const auto& c : cases) {
    const double got = dSfXsBuildTunnelRotationAtChain(nullptr, c.design, td, c.at);
    if (c.want < -99998.0) {
      EXPECT_EQ(got, -99999.0) << c.at;
    } else {
      EXPECT_NEAR(got, c.want, 1e-9) << c.at;
    }
  }
  EXPECT_EQ(dSfXsBuildTunnelRotationAtChain(nullptr, d, nullptr, 10.0), -99999.0);
  vSfDesignDelete(&d);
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
