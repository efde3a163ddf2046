// Closed ditches 41 to 43: from a surface group, else from the closed-ditch table joined to the
// surfaces at both ends.
#include "calc/closedditch.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/stages.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::P;

struct Pt {
  double distance;
  double elevation;
};

// A section at chainage 100 with a surface line 0 at 10 and a corridor line 1 at 9, from -10 to 10.
struct DitchRoad {
  CalcSection cs;
  SfClosedDitches* table = SfClosedDitchesCreate();
  DitchRoad() {
    SfDesign* d = SfDesignCreate();
    d->closedDitches = table;
    vSfDbSetDesign(cs.db, d);
    cs.AddTheo(0, {{-10, 10, -30100}, {0, 10, 0}, {10, 10, 30100}});
    cs.AddTheo(1, {{-10, 9, -30100}, {0, 9, 0}, {10, 9, 30100}});
  }
  // A ditch of the number whose sections at 0 and 200 both hold the points.
  void AddDitch(int number, const std::vector<Pt>& pts, int mode = 0) {
    SfClosedDitch* ditch = pSfClosedDitchAdd(table, cs.TheoId(number));
    for (double x : {0.0, 200.0}) {
      SfClosedDitchSect* s = pSfClosedDitchInsertSect(ditch, x);
      vSfClosedDitchSectSetElevMode(s, mode);
      for (const Pt& p : pts) {
        SfClosedDitchPt* q = pSfClosedDitchSectAppendPt(s);
        q->distance = p.distance;
        q->elevation = p.elevation;
      }
    }
  }
  int Build() {
    return iSfXsBuildClosedDitches(cs.db, cs.section, nullptr, iSfDbGetCalcTheo(cs.db), 0, 0);
  }
};

// Below the surfaces, within their extent, crossing neither: both ends go 50.0 on along their end
// segments (rising 1:1) and are cut at line 1; a centre point goes in at offset 0.
const std::vector<P> kCut{{-3, 9, 10100}, {-2, 8, 10200}, {-1, 7, 10300}, {0, 7, 10400},
                          {1, 7, 10500},  {2, 8, 10600},  {3, 9, 10700}};

TEST(ClosedDitch, DrawnFromTheTableExtendedToTheSurfacesLeftToRight) {
  const std::vector<Pt> leftToRight{{-2, 8}, {-1, 7}, {1, 7}, {2, 8}};
  const std::vector<Pt> rightToLeft{{2, 8}, {1, 7}, {-1, 7}, {-2, 8}};
  for (const auto* pts : {&leftToRight, &rightToLeft}) {
    DitchRoad road;
    road.AddDitch(41, *pts);
    EXPECT_EQ(road.Build(), 1);
    ExpectRows(road.cs.Theo(41), kCut);
  }
}

TEST(ClosedDitch, BuildSettingsSwitchEachNumber) {
  DitchRoad road;
  for (int n : {41, 42, 43}) road.AddDitch(n, {{-2, 8}, {-1, 7}, {1, 7}, {2, 8}});
  vSfDesignSetBuildSetting(pSfDbGetDesign(road.cs.db), 0x200, 0);
  road.cs.AddTheo(42, {{-1, 1}, {1, 1}});  // an old line goes
  EXPECT_EQ(road.Build(), 1);
  EXPECT_NE(road.cs.Theo(41), nullptr);
  EXPECT_EQ(road.cs.Theo(42), nullptr);
  EXPECT_NE(road.cs.Theo(43), nullptr);
  // Without design data nothing is built.
  CalcSection bare;
  EXPECT_EQ(iSfXsBuildClosedDitches(bare.db, bare.section, nullptr, 1, 0, 0), 0);
}

TEST(ClosedDitch, RelativeElevationsNeedTheDesignHeight) {
  DitchRoad road;
  road.AddDitch(41, {{-2, -2}, {-1, -3}, {1, -3}, {2, -2}}, 2);
  road.Build();
  EXPECT_EQ(road.cs.Theo(41), nullptr);
  road.cs.SetCentreHeight(10.0);
  road.Build();
  ExpectRows(road.cs.Theo(41), kCut);
}

int MarkerSurface(SfDb*, SfSection* section, const GrPolygonSet*, SfLayerId id, int, int, int) {
  pSfSectLineInsertPtValues(pSfSectAddLineSorted(section, id), nullptr, 42.0f, 1.0f, 0);
  return 1;
}

TEST(ClosedDitch, ASurfaceGroupThatBuildsWins) {
  DitchRoad road;
  road.AddDitch(41, {{-2, 8}, {-1, 7}, {1, 7}, {2, 8}});
  SfSurfGenList* groups = SfSurfGenCreate();
  pSfSurfGenAddGroup(groups, road.cs.TheoId(41));
  vSfDesignSetSurfGen(pSfDbGetDesign(road.cs.db), groups);
  SfCalcStages table = SfCalcDefaultStages();
  table.surfaces = MarkerSurface;
  const SfCalcStages* before = pSfCalcStagesUse(&table);
  EXPECT_EQ(iSfXsBuildClosedDitch(road.cs.db, road.cs.section, nullptr, road.cs.TheoId(41), 0, 0), 1);
  pSfCalcStagesUse(before);
  ExpectRows(road.cs.Theo(41), {{42, 1}});
  // Without the group's line the table draws it.
  EXPECT_EQ(iSfXsBuildClosedDitch(road.cs.db, road.cs.section, nullptr, road.cs.TheoId(41), 0, 0), 1);
  ExpectRows(road.cs.Theo(41), kCut);
}

TEST(ClosedDitch, PointInsideLineExtent) {
  vnt_test::Line line({{-2, 0}, {3, 1}});
  vnt_test::Line pts({{-2, 5}, {0, 5}, {3, 5}});
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(0), line.line), 0);
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(1), line.line), 1);
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(2), line.line), 0);
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(1), nullptr), 0);
}

}  // namespace
