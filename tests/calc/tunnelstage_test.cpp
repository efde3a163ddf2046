// The tunnel stage: the choice between tunnel parameters and tunnel data by TUNNELMODE, placed tunnel
// blocks, tunnel surfaces from tunnel data with their rotation and tangent arcs.
#include "calc/tunnelstage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/stages.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/tunnelroad.h"

namespace {

using vnt_test::TunnelRoad;

// The start point of every tunnel surface: its start offsets from (0, 100); mode 1 turns the surface
// back to the horizontal.
int StartAt100(SfDb*, const SfSurfStart* start, SfSection*, const SfSurfGroup*, double, const GrLine*,
               double* offset, double* height, int mode, double* slope) {
  *offset = start->xOffset;
  *height = 100.0 + start->yOffset;
  if (mode == 1) *slope = 0.0;
  return 1;
}

// Puts a table with the test's surface start in place for the life of the object.
struct StartRow {
  SfCalcStages table = SfCalcDefaultStages();
  const SfCalcStages* previous;
  StartRow() {
    table.surfaceStart = StartAt100;
    previous = pSfCalcStagesUse(&table);
  }
  ~StartRow() { pSfCalcStagesUse(previous); }
  StartRow(const StartRow&) = delete;
  StartRow& operator=(const StartRow&) = delete;
};

struct Pt {
  SfCode code;
  float x, y;
  double radius;
};

// A station with a package of its own holding one surface per layer, each with the points given.
void AddStation(SfTunnelData* td, double chainage, const char* name, const std::vector<int>& layers,
                const std::vector<Pt>& pts) {
  vSfTunnelSectSetName(pSfTunnelSectAddAt(td, chainage), name);
  SfTunnelPackage* pkg = pSfTunnelPkgNewNamed(td, name);
  for (int n : layers) {
    SfTunnelSurface* s = pSfTunnelSurfAdd(pkg, lSfLayerIdMake(1, n));
    for (const Pt& p : pts) vSfTunnelPtSetAll(pSfTunnelPtAdd(s, p.code), p.code, p.x, p.y, p.radius, 2);
  }
}

const SfSectionLine* Line(const TunnelRoad& road, int number) { return road.cs.Line(lSfLayerIdMake(1, number)); }

int BuildMethod(const SfSectionLine* line) { return line && line->info ? line->info->buildMethod : 1; }

TEST(TunnelStage, ModeChoosesTheSource) {
  vnt_test::CalcSection cs;
  cs.SetCentreHeight(100.0);
  const struct {
    int mode;
    double want;
  } cases[] = {{1, 0.0}, {0, 0.7}, {2, 0.7}, {5, 0.7}};
  for (const auto& c : cases) {
    vSfDbSetTunnelMode(cs.db, c.mode);
    // No tunnel parameters and no tunnel data: parameters give rotation 0, the others keep it.
    EXPECT_EQ(dSfXsBuildTunnel(cs.db, cs.section, 0.7, nullptr, 1), c.want) << c.mode;
  }
}

TEST(TunnelStage, ParametersWhereARangeAppliesTunnelDataForTheRest) {
  StartRow start;
  TunnelRoad road;
  road.Range(30, 4);
  SfTunnelData* td = SfTunnelDataCreate();
  const std::vector<Pt> pts = {{10100, -4.0f, 0.0f, 0.0}, {20100, 0.0f, 5.0f, 0.0}, {30100, 4.0f, 0.0f, 0.0}};
  AddStation(td, 0.0, "A", {30, 32}, pts);
  AddStation(td, 200.0, "B", {30, 32}, pts);
  vSfDbSetTunnelData(road.db(), td);
  for (int n : {30, 32}) pSfLayerNamesSetName(pSfDbGetLayerNames(road.db()), lSfLayerIdMake(1, n), "T");
  vSfDbSetTunnelMode(road.db(), 2);

  EXPECT_EQ(dSfXsBuildTunnel(road.db(), road.section(), 0.25, nullptr, 1), 0.0);
  // Layer 30 from the parameters (the half-circle profile), layer 32 from the tunnel data.
  ASSERT_NE(Line(road, 30), nullptr);
  EXPECT_EQ(BuildMethod(Line(road, 30)), 2);
  EXPECT_EQ(iSfSectLineCountPts(Line(road, 30)), 5);
  ASSERT_NE(Line(road, 32), nullptr);
  EXPECT_EQ(BuildMethod(Line(road, 32)), 1);
  vnt_test::ExpectRows(Line(road, 32), {{-4.0f, 100.0f, 10100}, {0.0f, 105.0f, 20100}, {4.0f, 100.0f, 30100}});
  EXPECT_TRUE(boSfXsBuildTunnelParamAt(road.db(), lSfLayerIdMake(1, 30), 100.0, nullptr));
  EXPECT_FALSE(boSfXsBuildTunnelParamAt(road.db(), lSfLayerIdMake(1, 32), 100.0, nullptr));

  // Tunnel data only: layer 30 from the tunnel data as well.
  vSfDbSetTunnelMode(road.db(), 0);
  dSfXsBuildTunnel(road.db(), road.section(), 0.0, nullptr, 1);
  EXPECT_EQ(BuildMethod(Line(road, 30)), 1);
  EXPECT_FALSE(boSfXsBuildTunnelParamAt(road.db(), lSfLayerIdMake(1, 30), 100.0, nullptr));
  // The other layers only with tunnel flag 0.
  EXPECT_TRUE(boSfXsBuildTunnelLayerMatch(lSfLayerIdMake(1, 39), 1));
  EXPECT_FALSE(boSfXsBuildTunnelLayerMatch(lSfLayerIdMake(1, 40), 1));
  EXPECT_TRUE(boSfXsBuildTunnelLayerMatch(lSfLayerIdMake(1, 100), 0));
}

TEST(TunnelStage, PlacedBlockBringsItsDataAndName) {
  StartRow start;
  TunnelRoad road;
  pSfLayerNamesSetName(pSfDbGetLayerNames(road.db()), lSfLayerIdMake(1, 31), "T");
  SfTunnelData* td = SfTunnelDataCreate();
  AddStation(td, 50.0, "A", {31}, {{10100, -3.0f, 0.0f, 0.0}, {20100, 3.0f, 0.0f, 0.0}});
  AddStation(td, 150.0, "B", {31}, {{10100, -3.0f, 0.0f, 0.0}, {20100, 3.0f, 0.0f, 0.0}});
  SfTunnelBlock block("Portal");
  block.SetTunnelData(td);
  vSfDbSetTunnelMode(road.db(), 0);
  dSfXsBuildTunnel(road.db(), road.section(), 0.0, &block, 1);
  const SfSectionLine* line = Line(road, 31);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->info, nullptr);
  EXPECT_EQ(line->info->blockName, "Portal");
  vnt_test::ExpectRows(line, {{-3.0f, 100.0f, 10100}, {3.0f, 100.0f, 20100}});
}

TEST(TunnelSurfaceFromData, RotationTurnsAboutTheStartPoint) {
  TunnelRoad road;
  SfTunnelData* td = SfTunnelDataCreate();
  AddStation(td, 0.0, "A", {32}, {{10100, 0.0f, 0.0f, 0.0}, {20100, 1.0f, 0.0f, 0.0}});
  AddStation(td, 200.0, "B", {32}, {{10100, 0.0f, 0.0f, 0.0}, {20100, 1.0f, 0.0f, 0.0}});
  vSfDbSetTunnelData(road.db(), td);
  const std::string name = "N";
  ASSERT_EQ(iSfXsBuildTunnelSurface(road.db(), road.section(), td, 0.1, lSfLayerIdMake(1, 32), 0, 2.0f, 100.0f, &name),
            1);
  const SfSectionLine* line = Line(road, 32);
  vnt_test::ExpectRows(line, {{2.0f, 100.0f, 10100}, {2.99504f, 100.09950f, 20100}}, 2e-5f);
  EXPECT_EQ(line->info->blockName, "N");
  EXPECT_EQ(iSfSectPtGetFlags(pSfSectLineGetFirstPt(line)), 2);

  // A surface of one point leaves no line.
  AddStation(td, 50.0, "C", {33}, {{10100, 0.0f, 0.0f, 0.0}});
  AddStation(td, 300.0, "D", {33}, {{10100, 0.0f, 0.0f, 0.0}});
  EXPECT_EQ(iSfXsBuildTunnelSurface(road.db(), road.section(), td, 0.0, lSfLayerIdMake(1, 33), 0, 0.0f, 0.0f, &name),
            0);
  EXPECT_EQ(Line(road, 33), nullptr);
}

TEST(TunnelSurfaceFromData, TangentRequestMakesATangentArc) {
  TunnelRoad road;
  SfTunnelData* td = SfTunnelDataCreate();
  vSfTunnelDataSetInterpolMethod(td, 3);  // a radius that changes between stations asks for a tangent arc
  AddStation(td, 0.0, "A", {32}, {{10100, -1, 0, 0}, {20100, 0, 0, 0}, {30100, 1, 1, 0.5}, {40100, 1, 2, 0}});
  AddStation(td, 200.0, "B", {32}, {{10100, -1, 0, 0}, {20100, 0, 0, 0}, {30100, 1, 1, -4.5}, {40100, 1, 2, 0}});
  vSfDbSetTunnelData(road.db(), td);
  ASSERT_EQ(iSfXsBuildTunnelSurface(road.db(), road.section(), td, 0.0, lSfLayerIdMake(1, 32), 0, 0.0f, 0.0f, nullptr),
            1);
  const SfSectionLine* line = Line(road, 32);
  ASSERT_EQ(iSfSectLineCountPts(line), 4);
  // (0, 0)-(1, 1) turns from east to north: radius 1.0 (counter-clockwise), not the interpolated -2.
  const SfSectionPoint* p = pSfSectPtGetNext(pSfSectPtGetNext(pSfSectLineGetFirstPt(line)));
  EXPECT_NEAR(p->arc, -1.0f, 1e-6f);
}

TEST(TunnelParamLayer, Type1BesideAType8Layer30IsNotBuilt) {
  TunnelRoad road;
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(road.Range(30, 8));
  vSfTunnelParamInfoSetWallRadiusLeft(info, 3.0);
  vSfTunnelParamInfoSetWallRadiusRight(info, 3.0);
  vSfTunnelParamInfoSetWallHeightLeft(info, 1.0);
  vSfTunnelParamInfoSetWallHeightRight(info, 1.0);
  vSfTunnelParamInfoSetWallHeight(pSfTunnelParamRangeGetInfo(road.Range(32, 1)), 2.0);
  vSfTunnelParamInfoSetWallHeight(pSfTunnelParamRangeGetInfo(road.Range(33, 1)), 2.0);
  EXPECT_EQ(fSfXsBuildTunnelParamLayer(road.db(), road.section(), road.params, road.Layer(32), 100.0f, true), 0.0f);
  EXPECT_EQ(Line(road, 32), nullptr);
  // With a layer-30 range of type 1 it is.
  vSfTunnelParamRangeSetType(pSfXsBuildLayer30RangeAt(road.params, 100.0), 1);
  fSfXsBuildTunnelParamLayer(road.db(), road.section(), road.params, road.Layer(33), 100.0f, true);
  EXPECT_NE(Line(road, 33), nullptr);
}

TEST(TunnelParamLayer, BaseHeightFromARoadPointOfLine0) {
  TunnelRoad road;
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(road.Range(30, 1));
  const SfSectionLine* line0 = road.cs.AddTheo(0, {{-4.5f, 99.5f, -10100}, {0, 100.2f, 0}, {4.5f, 99.5f, 10100}});
  const struct {
    int mode, code;
    double want;
  } cases[] = {
      {0, 10100, 99.5},   // the road point's height
      {0, 10200, 99.5},   // a code beyond the line: the point just inside
      {0, 0, 100.0},      // no base-line road point
      {1, 10100, 100.0},  // a rotation mode keeps the design height
  };
  for (const auto& c : cases) {
    vSfTunnelParamInfoSetRotationMode(info, c.mode);
    vSfTunnelParamInfoSetBaselinePoint(info, c.code);
    double h = 100.0;
    vSfXsBuildTunnelBaseHeight(road.params, road.section(), line0, lSfLayerIdMake(1, 30), &h);
    EXPECT_NEAR(h, c.want, 1e-6) << c.mode << " " << c.code;
  }
  // A curb at the road point (line 0 stepping up 0.15 there, the top coded 1.02): the height at the
  // road point's offset is the curb's foot, on either side.
  line0 = road.cs.AddTheo(0, vnt_test::BothSides({{0, 100.2f, 0}, {4.5f, 99.5f, 10100}, {4.5f, 99.65f, 10200}}));
  vSfTunnelParamInfoSetRotationMode(info, 0);
  for (int code : {10100, -10100, 10200, -10200}) {
    vSfTunnelParamInfoSetBaselinePoint(info, code);
    double h = 100.0;
    vSfXsBuildTunnelBaseHeight(road.params, road.section(), line0, lSfLayerIdMake(1, 30), &h);
    EXPECT_NEAR(h, 99.5, 1e-6) << code;
  }
}

}  // namespace
