// Tunnel clipping: lines cut at an open or closed tunnel outline by stage class, the road bed line 1
// rebuilt in a tunnel, and the joining of the outline's ends with line 1.
#include "calc/tunnelclip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/stages.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/tunnelroad.h"

namespace {

using vnt_test::G;
using vnt_test::TunnelRoad;

TEST(TunnelClip, OpenOutlineCutsAndEndsPavementLayersAtItsEnds) {
  vnt_test::CalcSection cs;
  cs.AddTheo(31, {{-5, 0, -10100}, {-5, 3, -10200}, {5, 3, 10200}, {5, 0, 10100}});
  const std::vector<vnt_test::P> below = {{-10, -0.5f, -10100}, {0, -0.5f, 0}, {10, -0.5f, 10100}};
  cs.AddTheo(50, below);
  cs.AddTheo(0, below);
  cs.AddTheo(2, below);
  vSfXsBuildClipToTunnel(cs.db, cs.section, 1 | 2);
  vnt_test::ExpectRows(cs.Theo(50), {{-5, 0, -89950}, {-5, -0.5f, -10100}, {0, -0.5f, 0}, {5, -0.5f, 10100},
                                     {5, 0, 89950}});
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(cs.Theo(50)); p; p = pSfSectPtGetNext(p)) EXPECT_EQ(p->arc, 0.0f);
  // Line 0 is cut as well but gets no end points; line 2 is not in the mask.
  vnt_test::ExpectRows(cs.Theo(0), {{-5, -0.5f, -10100}, {0, -0.5f, 0}, {5, -0.5f, 10100}});
  vnt_test::ExpectRows(cs.Theo(2), below);
}

TEST(TunnelClip, OpenOutlineEndingInArcsCutsAtTheHalfCircle) {
  vnt_test::CalcSection cs;
  // Quarter arcs of radius 2 about (-3, 2) and (3, 2) end the outline at the road.
  SfSectionLine* outline = cs.AddTheo(31, {{-5, 2, -10100}, {-3, 4, -10200}, {3, 4, 10200}, {5, 2, 10100}});
  SfSectionPoint* first = pSfSectLineGetFirstPt(outline);
  first->arc = 2.0f;  // left: the outer point holds the arc
  pSfSectLineGetLastPt(outline)->arc = 2.0f;
  cs.AddTheo(60, {{-10, 0.5f, -10100}, {0, 0.5f, 0}, {10, 0.5f, 10100}});
  vSfXsBuildClipToTunnel(cs.db, cs.section, 2);
  const double x = 3.0 + std::sqrt(4.0 - 1.5 * 1.5);
  vnt_test::ExpectRows(cs.Theo(60), {{-5, 2, -89950},
                                     {static_cast<float>(-x), 0.5f, -10100},
                                     {0, 0.5f, 0},
                                     {static_cast<float>(x), 0.5f, 10100},
                                     {5, 2, 89950}});
  EXPECT_EQ(pSfSectLineGetFirstPt(cs.Theo(60))->arc, -2.0f);
}

TEST(TunnelClip, OutlineEndsWithinTwoTenThousandthsClipAsAPolygon) {
  vnt_test::CalcSection cs;
  cs.AddTheo(31, {{-5, 0, -10100}, {-5, 3, -10200}, {5, 3, 10200}, {5, 0, 10100}, {-5, 0.0002f, -10100}});
  cs.AddTheo(0, {{-10, 2, -10100}, {0, -1, 0}, {10, 2, 10100}});
  vSfXsBuildClipToTunnel(cs.db, cs.section, 1);
  // The parts inside the outline only, parted by a gap where the line dips below it.
  bool gap = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(cs.Theo(0)); p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) {
      gap = true;
      continue;
    }
    EXPECT_GE(p->height, -1e-3f);
    EXPECT_GE(p->offset, -5.001f);
    EXPECT_LE(p->offset, 5.001f);
  }
  EXPECT_TRUE(gap);
}

// A tunnel with a closed outline from -5 to 5, a road bed line 20 and a line 1 reaching past the walls.
struct RoadBed {
  TunnelRoad road;
  SfTunnelData* td = SfTunnelDataCreate();
  explicit RoadBed(int bedLayer) {
    vSfTunnelDataSetRoadBedLayerNo(td, bedLayer);
    vSfDbSetTunnelData(road.db(), td);
    road.cs.AddTheo(31, {{-5, 99, -10100}, {-5, 104, -10200}, {5, 104, 10200}, {5, 99, 10100}, {-5, 99, -10100}});
    road.cs.AddTheo(0, {{-8, 100, -10200}, {-5, 99.6f, -10100}, {0, 100, 0}, {5, 99.6f, 10100}, {8, 100, 10200}});
    // The road bed: a floor at 99 between walls rising 5 in 1.
    road.cs.AddTheo(20, {{-6, 104, -90100}, {-5, 99, -90200}, {0, 99, 0}, {5, 99, 90200}, {6, 104, 90100}});
    road.cs.AddTheo(1, {{-8, 100, -10300}, {0, 100, 0}, {8, 100, 10300}});
  }
};

TEST(TunnelRoadBed, WithoutARoadBedLayerLine1IsCut) {
  RoadBed t(-2);
  vSfXsBuildTunnelSurfaces(t.road.section(), nullptr, 1, t.road.db(), 0, 0, nullptr);
  vnt_test::ExpectRows(t.road.cs.Theo(1), {{-8, 100, -10300}, {0, 100, 0}, {8, 100, 10300}});
  vSfXsBuildClipToTunnel(t.road.db(), t.road.section(), 4);
  vnt_test::ExpectRows(t.road.cs.Theo(1), {{-5, 100, -10300}, {0, 100, 0}, {5, 100, 10300}});
}

TEST(TunnelRoadBed, ARoadBedLayerRebuildsLine1BelowTheTurnedBaseLine) {
  RoadBed t(20);
  // Rotation 0.1 from a tunnel station onward: the base line through (0, 100) rises 0.1 radian.
  vSfTunnelSectSetName(pSfTunnelSectAddAt(t.td, 200.0), "-");
  for (double c : {0.0, 200.0}) {
    SfTunnelRotation* r = pSfTunnelRotAddAt(t.td, c);
    vSfTunnelRotSetValue(r, 0.1);
    vSfTunnelRotSetPCode(r, 10100);
  }
  vSfXsBuildTunnelSurfaces(t.road.section(), nullptr, 1, t.road.db(), 0, 0, nullptr);
  // What the half-plane above the base line leaves of the road bed: the floor and the walls up to
  // the base line y = 100 + tan(0.1) x, coded from line 0 where the offsets match, flagged 1.
  const double k = std::tan(0.1);
  const double sl = (1.0 - 5.0 * k) / (5.0 + k), sr = (1.0 + 5.0 * k) / (5.0 - k);
  const SfSectionLine* l1 = t.road.cs.Theo(1);
  ASSERT_NE(l1, nullptr);
  const std::vector<vnt_test::P> rows = vnt_test::RowsOf(l1);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NEAR(rows[0].offset, -5.0 - sl, 1e-4);
  EXPECT_NEAR(rows[0].height, 99.0 + 5.0 * sl, 1e-4);
  EXPECT_NEAR(rows[4].offset, 5.0 + sr, 1e-4);
  EXPECT_NEAR(rows[4].height, 99.0 + 5.0 * sr, 1e-4);
  EXPECT_EQ(rows[1].code, -10100);
  EXPECT_EQ(rows[2].code, 0);
  EXPECT_EQ(rows[3].code, 10100);
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(l1); p; p = pSfSectPtGetNext(p)) EXPECT_EQ(iSfSectPtGetFlags(p), 1);
  // Mask bit 4 leaves it uncut although its ends lie outside the outline.
  vSfXsBuildClipToTunnel(t.road.db(), t.road.section(), 4);
  EXPECT_EQ(vnt_test::RowsOf(t.road.cs.Theo(1)).size(), 5u);
  EXPECT_NEAR(pSfSectLineGetFirstPt(t.road.cs.Theo(1))->offset, -5.0 - sl, 1e-4);
}

int SurfacesBuilt(SfDb*, SfSection*, const GrPolygonSet*, SfLayerId, int, int, int) { return 1; }

TEST(TunnelRoadBed, ASurfaceGroupOfLine1BuildsItInstead) {
  RoadBed t(20);
  pSfSurfGenAddGroup(pSfDesignGetSurfGen(t.road.design), lSfLayerIdMake(1, 1));
  SfCalcStages table = SfCalcDefaultStages();
  table.surfaces = SurfacesBuilt;
  const SfCalcStages* previous = pSfCalcStagesUse(&table);
  vSfXsBuildTunnelSurfaces(t.road.section(), nullptr, 1, t.road.db(), 0, 0, nullptr);
  pSfCalcStagesUse(previous);
  vnt_test::ExpectRows(t.road.cs.Theo(1), {{-8, 100, -10300}, {0, 100, 0}, {8, 100, 10300}});
  // Without the surface build (the table's own row adds nothing) the road bed takes over.
  vSfXsBuildTunnelSurfaces(t.road.section(), nullptr, 1, t.road.db(), 0, 0, nullptr);
  EXPECT_EQ(iSfSectPtGetFlags(pSfSectLineGetFirstPt(t.road.cs.Theo(1))), 1);
}

TEST(TunnelJoin, OutlineEndsTakeLine1sInnerPoints) {
  vnt_test::CalcSection cs;
  cs.AddTheo(31, {{-6, 0, -10100}, {-5, 3, -10200}, {5, 3, 10200}, {6, 0, 10100}});
  cs.AddTheo(1, {{-6, 0, -10100}, {-5, 0.5f, -10200}, {5, 0.5f, 10200}, {6, 0, 10100}});
  vSfXsBuildJoinOutlineEnds(cs.db, cs.section, 1);
  vnt_test::ExpectRows(cs.Theo(31), {{-5, 0.5f, -10100}, {-5, 3, -10200}, {5, 3, 10200}, {5, 0.5f, 10100}});
  vnt_test::ExpectRows(cs.Theo(1), {{-5, 0.5f, -10200}, {5, 0.5f, 10200}});
  // Ends that do not meet leave both lines alone.
  cs.AddTheo(1, {{-7, 0, -10100}, {7, 0, 10100}});
  vSfXsBuildJoinOutlineEnds(cs.db, cs.section, 1);
  EXPECT_EQ(iSfSectLineCountPts(cs.Theo(1)), 2);
}

}  // namespace
