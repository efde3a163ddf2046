// The second pavement stage: line 5's outer ends carried down along the terrain slope of the edge onto
// the area below the special-grading line 2, reached through the stage table as the driver reaches it.
#include "calc/pavementstage2.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/driver.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/pavement.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::P;

SfCode C(int major, int minor, int side) { return iSfCodeMakeSide(major, minor, 0, side); }

const std::vector<P> kLine5 = {{1.5f, 8.5f, C(1, 1, 2)}, {2, 8, C(1, 2, 2)}};
const std::vector<P> kLine5Right = {{1.5f, 8.5f, C(1, 1, 2)}, {2, 8, C(1, 2, 2)}, {4, 6, C(7, 2, 2)}};

// A road in superstructure mode 0 with BUILDSETTINGS bit 4 whose package (on soil and on rock) carries
// the right edge to the deep rock blast with terrain slope 1.0.
struct BlastRoad {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  SfPavement* pavement = SfPavementCreate();
  SfPavementPackage* package = nullptr;
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  BlastRoad() {
    vSfDesignSetPavement(design, pavement);
    vSfDbSetDesign(cs.db, design);
    vSfDesignSetBuildSettings(design, 0x4);
    vnt_test::AddRegion(regions.get(), 1, vnt_test::Box(-50, -30, 50, 20));
    for (int kind : {0, 1}) {
      SfPavementSection* s = pSfPavementInsertSection(pavement, 0.0, kind);
      s->to = 200.0;
      s->package = 1;
    }
    package = pSfPavementAddPackage(pavement, 1);
    vSfPavementPackageSetUseSurfEdge(package, 2, 1);
    vSfPavementPackageSetEdgeToBlast(package, 2, 1);
    vSfPavementPackageSetEdgeTerrSlope(package, 2, 1.0);
    cs.AddTheo(0, {{-3.5f, 10, C(1, 1, 1)}, {0, 10, 0}, {3.5f, 10, C(1, 1, 2)}});
    cs.AddTheo(2, {{-10, 9}, {0, 4}, {10, 9}});
    cs.AddTheo(5, kLine5);
  }
  void Run(bool withSideProfiles) {
    SfCalcStageTable().pavementStage2(cs.db, cs.section, regions.get(), withSideProfiles);
  }
};

TEST(PavementStage2, LineFiveReachesTheBlastAlongTheTerrainSlope) {
  BlastRoad road;
  SfSectionLine* line1 = road.cs.AddTheo(1, {{-20, 0, C(7, 1, 1)}, {-5, 8}});
  road.Run(false);
  // From (2, 8) falling 1.0 outward the piece meets line 2 (rising 0.5 from (0, 4)) at (4, 6).
  ExpectRows(road.cs.Theo(5), kLine5Right);
  ExpectRows(line1, {{-20, 0, C(7, 1, 1)}, {-5, 8}});

  // With side profiles line 1 gets a copy at its right end, point flag value 1.
  road.cs.AddTheo(5, kLine5);
  road.Run(true);
  ExpectRows(road.cs.Theo(5), kLine5Right);
  ExpectRows(line1, {{-20, 0, C(7, 1, 1)}, {-5, 8}, {4, 6, C(7, 2, 2)}});
  EXPECT_EQ(iSfSectPtGetFlags(pSfSectLineGetLastPt(line1)), 1);
  EXPECT_EQ(iSfSectPtGetFlags(pSfSectLineGetLastPt(road.cs.Theo(5))), 0);
  // A slope given as falling is the same slope.
  vSfPavementPackageSetEdgeTerrSlope(road.package, 2, -1.0);
  road.cs.AddTheo(5, kLine5);
  road.Run(false);
  ExpectRows(road.cs.Theo(5), kLine5Right);
}

// Line 1 already runs out to the ground when the stage runs: the copy goes in at its offset, so that
// line 1 never runs back inward, and only where line 1 reaches it: passes through it there, runs down
// from the end of line 5 it was drawn from, or lies over it from a point at or inside that end where
// the piece drawn from that end reaches it without passing through line 1. Elsewhere line 1 takes no
// copy (it would dip to the blast in a spike, or rise into the structure) while line 5 keeps its point.
// On either side.
TEST(PavementStage2, LineOneTakesTheCopyAtItsOffset) {
  const SfCode c72 = C(7, 2, 2);
  struct Case {
    const char* what;
    std::vector<P> line1;     // the right side; the left side mirrors it
    std::vector<P> expected;  // the right side afterwards
  };
  const std::vector<Case> cases = {
      {"on line 1 between the points around its offset",
       {{0, 8}, {3, 7, C(1, 1, 2)}, {5, 5, C(6, 0, 2)}, {20, 10, C(6, 1, 2)}},
       {{0, 8}, {3, 7, C(1, 1, 2)}, {4, 6, c72}, {5, 5, C(6, 0, 2)}, {20, 10, C(6, 1, 2)}}},
      {"within a millimetre of line 1",
       {{0, 8}, {3, 7.0008f, C(1, 1, 2)}, {5, 5.0008f, C(6, 0, 2)}},
       {{0, 8}, {3, 7.0008f, C(1, 1, 2)}, {4, 6, c72}, {5, 5.0008f, C(6, 0, 2)}}},
      {"reached straight from line 5's end",
       {{0, 8}, {2, 8, C(1, 2, 2)}, {6, 9, C(6, 0, 2)}, {20, 10, C(6, 1, 2)}},
       {{0, 8}, {2, 8, C(1, 2, 2)}, {4, 6, c72}, {6, 9, C(6, 0, 2)}, {20, 10, C(6, 1, 2)}}},
      {"at the end of a side that ends inside it", {{0, 8}, {3, 7.5f, C(1, 1, 2)}},
       {{0, 8}, {3, 7.5f, C(1, 1, 2)}, {4, 6, c72}}},
      // Line 5's end lies under line 1 (line 1 runs over the structure of a curb) and the piece drawn
      // from it stays under line 1: line 1 dips to the copy.
      {"below line 1, reached under it from inside every point of the side", {{0, 8}, {5, 9, C(6, 0, 2)}},
       {{0, 8}, {4, 6, c72}, {5, 9, C(6, 0, 2)}}},
      {"below line 1, reached under it from a point over line 5's end",
       {{0, 8}, {2, 8.01f, C(1, 2, 2)}, {6, 9, C(6, 0, 2)}},
       {{0, 8}, {2, 8.01f, C(1, 2, 2)}, {4, 6, c72}, {6, 9, C(6, 0, 2)}}},
      // The piece from line 5's end passes through line 1 before it reaches the copy below it: over it
      // between the points around its offset, down a face to a point at its offset, or through a dip.
      {"below line 1 between the points around its offset",
       {{0, 8}, {3, 7.5f, C(1, 1, 2)}, {6, 9, C(6, 0, 2)}, {20, 10, C(6, 1, 2)}},
       {{0, 8}, {3, 7.5f, C(1, 1, 2)}, {6, 9, C(6, 0, 2)}, {20, 10, C(6, 1, 2)}}},
      {"below a point of line 1 at its offset",
       {{0, 8}, {4, 7, C(4, 1, 2)}, {20, 10, C(6, 0, 2)}},
       {{0, 8}, {4, 7, C(4, 1, 2)}, {20, 10, C(6, 0, 2)}}},
      // Below line 1 and reached under it, but from a point of line 1 farther out than line 5's end,
      // where line 1 rises over the ground standing over the piece: a dip from there would be a notch.
      {"below line 1, reached under it past a point of line 1 beyond line 5's end",
       {{0, 8}, {3, 9, C(1, 1, 2)}, {5, 9.5f, C(6, 0, 2)}},
       {{0, 8}, {3, 9, C(1, 1, 2)}, {5, 9.5f, C(6, 0, 2)}}},
      {"below line 1 past a dip of line 1",
       {{0, 9}, {2.5f, 9, C(1, 1, 2)}, {3, 6.5f, C(4, 0, 2)}, {3.2f, 9, C(4, 1, 2)}, {6, 9, C(6, 0, 2)}},
       {{0, 9}, {2.5f, 9, C(1, 1, 2)}, {3, 6.5f, C(4, 0, 2)}, {3.2f, 9, C(4, 1, 2)}, {6, 9, C(6, 0, 2)}}},
      // Line 1 runs below the copy.
      {"above line 1", {{0, 8}, {3, 4, C(1, 1, 2)}, {6, 9, C(6, 0, 2)}}, {{0, 8}, {3, 4, C(1, 1, 2)}, {6, 9, C(6, 0, 2)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlastRoad road;
    vSfPavementPackageSetUseSurfEdge(road.package, 1, 1);
    vSfPavementPackageSetEdgeToBlast(road.package, 1, 1);
    vSfPavementPackageSetEdgeTerrSlope(road.package, 1, 1.0);
    road.cs.AddTheo(5, {{-2, 8, C(1, 2, 1)}, {-1.5f, 8.5f, C(1, 1, 1)}, {1.5f, 8.5f, C(1, 1, 2)}, {2, 8, C(1, 2, 2)}});
    SfSectionLine* line1 = road.cs.AddTheo(1, vnt_test::BothSides(c.line1));
    road.Run(true);
    ExpectRows(line1, vnt_test::BothSides(c.expected));
    // Line 5 takes its point whether line 1 takes the copy or not.
    ExpectRows(road.cs.Theo(5), {{-4, 6, C(7, 2, 1)},
                                 {-2, 8, C(1, 2, 1)},
                                 {-1.5f, 8.5f, C(1, 1, 1)},
                                 {1.5f, 8.5f, C(1, 1, 2)},
                                 {2, 8, C(1, 2, 2)},
                                 {4, 6, c72}});
    float before = -1e9f;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line1); p; p = pSfSectPtGetNext(p)) {
      EXPECT_GE(p->offset, before);
      before = p->offset;
    }
  }
}

// A rock cut whose blast bottom lies 0.33 under the ditch bottom: line 5 carried down at 1:2 from the
// pavement's edge meets the blast 0.75 beyond the ditch bottom, where line 1 climbs the ditch's outer
// rock face 0.7 to 0.86 above it. Line 1 keeps its face on both sides, line 5 takes the points.
TEST(PavementStage2, LineOneOverADitchFaceTakesNoSpike) {
  BlastRoad road;
  for (int side : {1, 2}) {
    vSfPavementPackageSetUseSurfEdge(road.package, side, 1);
    vSfPavementPackageSetEdgeToBlast(road.package, side, 1);
    vSfPavementPackageSetEdgeTerrSlope(road.package, side, 0.5);
  }
  road.cs.AddTheo(0, vnt_test::BothSides({{0, 102.7f}, {5.073f, 102.6f, C(1, 2, 2)}, {12, 104, C(6, 1, 2)}}));
  // The blast: 0.33 under the ditch bottom (5.997, 101.713), rising outward through (6.747, 101.383).
  road.cs.AddTheo(2, vnt_test::BothSides({{0, 100.9f}, {6, 101.0f}, {9, 102.5381f}}));
  road.cs.AddTheo(5, vnt_test::BothSides({{4.8f, 102.3f, C(1, 1, 2)}, {5.073f, 102.22f, C(1, 2, 2)}}));
  const std::vector<P> line1 = vnt_test::BothSides({{0, 102.1f},
                                                    {4.9f, 101.9f, C(1, 1, 2)},
                                                    {5.997f, 101.713f, C(4, 0, 2)},
                                                    {6.704f, 102.245f, C(4, 1, 2)},
                                                    {7.0f, 102.068f, C(4, 2, 2)},
                                                    {12, 104, C(6, 1, 2)}});
  road.cs.AddTheo(1, line1);
  road.Run(true);
  ExpectRows(road.cs.Theo(1), line1);
  const SfSectionLine* line5 = road.cs.Theo(5);
  const SfSectionPoint* left = pSfSectLineGetFirstPt(line5);
  const SfSectionPoint* right = pSfSectLineGetLastPt(line5);
  EXPECT_EQ(iSfSectPtGetCode(left), C(7, 2, 1));
  EXPECT_EQ(iSfSectPtGetCode(right), C(7, 2, 2));
  EXPECT_NEAR(right->offset, 6.747, 0.001);
  EXPECT_NEAR(right->height, 101.383, 0.001);
  EXPECT_EQ(left->offset, -right->offset);
  EXPECT_EQ(left->height, right->height);
}

// A cut with a ditch beside the pavement: line 0 falls 0.6 outward from the shoulder's edge (4.5,
// 103.5925) to the ditch bottom (6, 102.6925) and climbs the cut face at 0.5; the blast line rises 0.1
// outward from 101.5 and lies under the cut face where the pieces reach it. Line 5 ends (and line 1 with it) where the
// lowest layer's edge met the ground, and is carried down at 1:2 from there, on both sides alike, at
// two heights. From an end a few centimetres under line 0 (a thin layer's edge) the piece runs out
// through the ditch's inner slope into the ditch's air, over the ditch bottom, and into the ground again
// under the cut face: it ends where it leaves the body, on line 0, and line 1 with it. From an end
// deep enough it passes under the ditch bottom and meets the blast. From an end on line 0 (an edge
// whose slope ended at the shoulder's edge) it runs above line 0 at once: nothing is drawn, and line 1
// takes nothing.
TEST(PavementStage2, PieceEndsWhereItLeavesTheBody) {
  const SfCode c72 = C(7, 2, 2);
  struct Case {
    const char* what;
    std::vector<P> end;    // line 5's outer points on the right (mirrored on the left), line 1's too
    std::vector<P> added;  // the points added to both on the right
  };
  const std::vector<Case> cases = {
      {"out through the ditch's inner slope",
       {{4.5521f, 103.5404f, C(1, 2, 2) + 1}, {4.5543f, 103.5391f, C(7, 1, 2)}},
       {{4.7625f, 103.435f, c72}}},
      {"under the ditch bottom", {{4.8125f, 103.28f, C(1, 2, 2) + 1}}, {{6.97708f, 102.19771f, c72}}},
      {"from line 0 at the shoulder's edge", {}, {}},
  };
  for (const Case& c : cases) {
    for (const float lift : {0.0f, 900.0f}) {
      SCOPED_TRACE(testing::Message() << c.what << ", raised " << lift);
      BlastRoad road;
      for (int side : {1, 2}) {
        vSfPavementPackageSetUseSurfEdge(road.package, side, 1);
        vSfPavementPackageSetEdgeToBlast(road.package, side, 1);
        vSfPavementPackageSetEdgeTerrSlope(road.package, side, 0.5);
      }
      auto raised = [lift](std::vector<P> rows) {
        for (P& r : rows) r.height += lift;
        return vnt_test::BothSides(rows);
      };
      road.cs.AddTheo(0, raised({{0, 103.72f},
                                 {3.5f, 103.6325f, C(1, 1, 2)},
                                 {4.5f, 103.5925f, C(1, 2, 2)},
                                 {6, 102.6925f, C(4, 1, 2)},
                                 {8.0079f, 103.6964f, C(6, 0, 2)}}));
      road.cs.AddTheo(2, raised({{0, 101.5f}, {10, 102.5f}}));
      std::vector<P> line5 = {{4.5f, 103.5925f, C(1, 2, 2)}};
      std::vector<P> line1 = {{0, 103.67f}, {3.5f, 103.5825f, C(1, 1, 2)}, {4.5f, 103.5425f, C(1, 2, 2)}};
      line5.insert(line5.end(), c.end.begin(), c.end.end());
      line1.insert(line1.end(), c.end.begin(), c.end.end());
      std::vector<P> rows5 = raised(line5);
      rows5.insert(rows5.begin() + static_cast<long>(line5.size()), {-4.5f, G});
      road.cs.AddTheo(5, rows5);
      road.cs.AddTheo(1, raised(line1));
      road.Run(true);
      line5.insert(line5.end(), c.added.begin(), c.added.end());
      line1.insert(line1.end(), c.added.begin(), c.added.end());
      rows5 = raised(line5);
      rows5.insert(rows5.begin() + static_cast<long>(line5.size()), {-4.5f, G});
      ExpectRows(road.cs.Theo(5), rows5, 2e-4f);
      ExpectRows(road.cs.Theo(1), raised(line1), 2e-4f);
    }
  }
}

TEST(PavementStage2, LeftSideMirrorsTheRight) {
  BlastRoad road;
  vSfPavementPackageSetUseSurfEdge(road.package, 1, 1);
  vSfPavementPackageSetEdgeToBlast(road.package, 1, 1);
  vSfPavementPackageSetEdgeTerrSlope(road.package, 1, 1.0);
  road.cs.AddTheo(5, {{-2, 8, C(1, 2, 1)}, {-1.5f, 8.5f, C(1, 1, 1)}, {1.5f, 8.5f, C(1, 1, 2)}, {2, 8, C(1, 2, 2)}});
  road.Run(false);
  ExpectRows(road.cs.Theo(5), {{-4, 6, C(7, 2, 1)},
                               {-2, 8, C(1, 2, 1)},
                               {-1.5f, 8.5f, C(1, 1, 1)},
                               {1.5f, 8.5f, C(1, 1, 2)},
                               {2, 8, C(1, 2, 2)},
                               {4, 6, C(7, 2, 2)}});
}

TEST(PavementStage2, NothingChanges) {
  struct Case {
    const char* what;
    void (*change)(BlastRoad&);
  };
  const std::vector<Case> cases = {
      {"superstructure mode 1", [](BlastRoad& r) { r.design->superstructMode = 1; }},
      {"superstructure mode 2", [](BlastRoad& r) { r.design->superstructMode = 2; }},
      {"bit 4 clear", [](BlastRoad& r) { vSfDesignSetBuildSettings(r.design, 0); }},
      {"OUTEREDGETODEEPROCKBLAST clear", [](BlastRoad& r) { vSfPavementPackageSetEdgeToBlast(r.package, 2, 0); }},
      {"USESURFACEEDGE clear", [](BlastRoad& r) { vSfPavementPackageSetUseSurfEdge(r.package, 2, 0); }},
      {"terrain slope 0", [](BlastRoad& r) { vSfPavementPackageSetEdgeTerrSlope(r.package, 2, 0.0); }},
      {"no package at the chainage",
       [](BlastRoad& r) {
         for (int kind : {0, 1}) pSfPavementFirstSection(r.pavement, kind)->package = 7;
       }},
      {"no line 0", [](BlastRoad& r) { vSfSectRemoveLine(r.cs.section, r.cs.Theo(0)); }},
      {"no line 2", [](BlastRoad& r) { vSfSectRemoveLine(r.cs.section, r.cs.Theo(2)); }},
      // The piece meets only the extents of the area below a level line 2 (its top at 6, its right
      // side at 10): those crossings do not count.
      {"level line 2", [](BlastRoad& r) { r.cs.AddTheo(2, {{-10, 6}, {10, 6}}); }},
      // Line 5 lying on the left side only has no right end to carry down.
      {"line 5 on the other side",
       [](BlastRoad& r) { r.cs.AddTheo(5, {{-2, 8, C(1, 2, 1)}, {-1.5f, 8.5f, C(1, 1, 1)}}); }},
  };
  for (const Case& c : cases) {
    BlastRoad road;
    SfSectionLine* line1 = road.cs.AddTheo(1, {{-20, 0}, {20, 0}});
    c.change(road);
    const std::vector<P> before = vnt_test::RowsOf(road.cs.Theo(5));
    road.Run(true);
    SCOPED_TRACE(c.what);
    ExpectRows(road.cs.Theo(5), before);
    ExpectRows(line1, {{-20, 0}, {20, 0}});
  }
}

// The special-grading row stands for the KORVA gradings: it reports layer 2 as built.
int Graded(SfDb*, SfSection*, const GrPolygonSet*, int, int) { return 1; }

TEST(PavementStage2, DriverRunsItAfterABuiltSpecialGrading) {
  for (bool graded : {false, true}) {
    BlastRoad road;
    SfCalcStages table = SfCalcDefaultStages();
    if (graded) table.korvaGradings = Graded;
    const SfCalcStages* previous = pSfCalcStagesUse(&table);
    iSfCalcSectionStages(road.cs.db, road.cs.section, kSfCalcStageGradings, 0, 0, nullptr);
    pSfCalcStagesUse(previous);
    SCOPED_TRACE(graded);
    ExpectRows(road.cs.Theo(5), graded ? kLine5Right : kLine5);
  }
}

}  // namespace
