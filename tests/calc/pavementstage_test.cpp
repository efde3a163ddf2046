// The pavement stage: removal of the old pavement lines, the SURFGEN layers, the thickness layers of
// the working package, the temporary terrain edges and superstructure mode 1, reached through the
// stage table as the construction driver reaches it.
#include "calc/pavementstage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/surfgen.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::P;

SfCode C(int major, int minor, int side) { return iSfCodeMakeSide(major, minor, 0, side); }

// Puts a stage table in place for the life of the object.
struct TableInUse {
  SfCalcStages table = SfCalcDefaultStages();
  const SfCalcStages* previous = nullptr;
  void Use() { previous = pSfCalcStagesUse(&table); }
  ~TableInUse() {
    if (previous) pSfCalcStagesUse(previous);
  }
};

struct Road {
  CalcSection cs;
  SfDesign* design = nullptr;
  SfPavement* pavement = nullptr;
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  Road() {
    design = SfDesignCreate();
    pavement = SfPavementCreate();
    vSfDesignSetPavement(design, pavement);
    vSfDbSetDesign(cs.db, design);
    vSfDesignSetBuildSettings(design, 0);
    vnt_test::AddRegion(regions.get(), 1, vnt_test::Box(-50, -20, 50, 10));  // soil everywhere
    cs.AddTheo(0, {{-8, -1, C(5, 1, 1)},
                   {-5, -0.1f, C(3, 1, 1)},
                   {-3.5f, -0.07f, C(2, 1, 1)},
                   {0, 0, 0},
                   {3.5f, -0.07f, C(2, 1, 2)},
                   {5, -0.1f, C(3, 1, 2)},
                   {8, -1, C(5, 1, 2)}});
  }
  SfPavementPackage* Package(int kind, int id) {
    SfPavementSection* s = pSfPavementInsertSection(pavement, 0.0, kind);
    s->to = 200.0;
    s->package = id;
    return pSfPavementAddPackage(pavement, id);
  }
  // The usual package: slot 0 = 0.05 and slot 6 = 0.5 on the four coded surfaces.
  SfPavementPackage* Usual() {
    SfPavementPackage* p = Package(0, 1);
    for (SfCode n : {C(2, 1, 1), C(3, 1, 1), C(2, 1, 2), C(3, 1, 2)}) {
      SfPavementSurface* s = pSfPavementPackageAddSurface(p, n);
      for (double& t : s->thickness) t = kSfUndefinedD;
      s->thickness[0] = 0.05;
      s->thickness[6] = 0.5;
    }
    return p;
  }
  void Build() { vSfXsBuildPavement(cs.db, cs.section, regions.get(), 0, 0); }
};

TEST(PavementStage, OldLinesGoOnlyWithDesignData) {
  Road road;
  for (int n : {5, 50, 62, 73, 2}) road.cs.AddTheo(n, {{-1, 0}, {1, 0}});
  SfDesign* design = pSfDbGetDesign(road.cs.db);
  vSfDbSetDesign(road.cs.db, nullptr);
  road.Build();
  for (int n : {5, 50, 62, 73, 2}) EXPECT_NE(road.cs.Theo(n), nullptr) << n;
  vSfDbSetDesign(road.cs.db, design);
  road.Build();  // an empty PAVEMENT table builds nothing
  for (int n : {5, 50, 62, 73}) EXPECT_EQ(road.cs.Theo(n), nullptr) << n;
  EXPECT_NE(road.cs.Theo(2), nullptr);
  EXPECT_NE(road.cs.Theo(0), nullptr);
}

TEST(PavementStage, ThicknessLayersOfTheWorkingPackage) {
  Road road;
  road.Usual();
  road.Build();
  ExpectRows(road.cs.Theo(50), {{-5.178571f, -0.153571f, -30101},
                                {-5, -0.15f, -30100},
                                {-3.5f, -0.12f, -20100},
                                {0, -0.05f},  // under the crown as deep as at the lane edges
                                {3.5f, -0.12f, 20100},
                                {5, -0.15f, 30100},
                                {5.178571f, -0.153571f, 30101}});
  ASSERT_NE(road.cs.Theo(70), nullptr);
  EXPECT_FLOAT_EQ(vnt_test::RowsOf(road.cs.Theo(70))[1].height, -0.65f);
  for (int none : {51, 52, 60, 61, 62, 71, 72, 73}) EXPECT_EQ(road.cs.Theo(none), nullptr) << none;
}

// The surfaces row stands for the surface-profile build: it lays the line of the id asked for.
std::vector<int> gSurfaceCalls;
int LayLine(SfDb* db, SfSection* section, const GrPolygonSet*, SfLayerId id, int, int, int) {
  gSurfaceCalls.push_back(iSfLayerIdGetNumber(id));
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  SfSectionLine* line = pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
  pSfSectLineInsertPtValues(line, nullptr, -2.0f, -3.0f, 0);
  pSfSectLineInsertPtValues(line, nullptr, 2.0f, -3.0f, 0);
  return 1;
}

TEST(PavementStage, SurfgenLayersAndTheCutAntifreeze) {
  Road road;
  SfPavementPackage* p = road.Usual();
  for (SfPavementSurface* s = pSfPavementPackageFirstSurface(p); s; s = pSfPavementSurfaceNext(s))
    s->thickness[9] = 0.3;  // layer 73
  SfSurfGenList* surfgen = SfSurfGenCreate();
  for (int n : {50, 73, 5}) pSfSurfGenAddGroup(surfgen, road.cs.TheoId(n));
  vSfDesignSetSurfGen(road.design, surfgen);
  TableInUse t;
  t.table.surfaces = LayLine;
  t.Use();
  gSurfaceCalls.clear();
  road.Build();
  // Layer 50 and line 5 are the surface build's lines; layer 70 is built by thickness, 73 from SURFGEN.
  ExpectRows(road.cs.Theo(50), {{-2, -3}, {2, -3}});
  ExpectRows(road.cs.Theo(5), {{-2, -3}, {2, -3}});
  ExpectRows(road.cs.Theo(73), {{-2, -3}, {2, -3}});
  EXPECT_FLOAT_EQ(vnt_test::RowsOf(road.cs.Theo(70))[1].height, -0.65f);
  EXPECT_EQ(gSurfaceCalls, (std::vector<int>{50, 73, 5, 50, 73, 5}));

  // With the cut antifreeze in force (deep-rock-blast line 2 under the road) layer 73 is built
  // neither from SURFGEN nor by thickness.
  road.cs.AddTheo(2, {{-20, -2}, {20, -2}});
  vSfPavementSetCutAfRockBlast(road.pavement, 1);
  gSurfaceCalls.clear();
  road.Build();
  EXPECT_EQ(road.cs.Theo(73), nullptr);
  EXPECT_EQ(gSurfaceCalls, (std::vector<int>{50, 5, 50, 5}));
}

// The surface-edge row records the edges of the working package it is handed.
std::vector<std::pair<SfCode, int>> gEdges;
void RecordEdges(SfDb*, SfDesign*, SfSection*, const SfSectionLine*, SfPavementPackage* working, const GrPolygonSet*,
                 const SfKorvaGradings*, bool) {
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(working); e; e = pSfPavementSurfEdgeNext(e))
    gEdges.emplace_back(e->surface, e->code);
}

TEST(PavementStage, TemporaryTerrainEdges) {
  for (int bits : {0, 4}) {
    Road road;
    SfPavementPackage* p = road.Usual();
    vSfPavementPackageSetUseSurfEdge(p, 2, 1);
    vSfPavementPackageSetEdgeTerrSlope(p, 2, 0.5);
    vSfDesignSetBuildSettings(road.design, bits);
    TableInUse t;
    t.table.surfaceEdgeLine = RecordEdges;
    t.Use();
    gEdges.clear();
    road.Build();
    SCOPED_TRACE(bits);
    if (bits == 4) {
      // The right side's pavement edge point (3.01 at 5) gets an edge of CODE 2 for the time of the
      // surface-edge build; the left side does not use surface edges.
      EXPECT_EQ(gEdges, (std::vector<std::pair<SfCode, int>>{{C(3, 1, 2), 2}}));
    } else {
      EXPECT_TRUE(gEdges.empty());
    }
    EXPECT_EQ(pSfPavementPackageFirstSurfEdge(p), nullptr);  // the table is unchanged
  }
}

TEST(PavementStage, TerrainEdgeSlopeAndRemoval) {
  Road road;
  SfPavementPackage* p = SfPavementPackageCreate();
  SfPavementSurface* s = pSfPavementPackageAddSurface(p, C(2, 1, 1));
  for (double& v : s->thickness) v = kSfUndefinedD;
  s->thickness[0] = 0.05;
  vSfPavementPackageSetUseSurfEdge(p, 1, 1);
  vSfPavementPackageSetEdgeTerrSlope(p, 1, 0.01);
  int left = 0, right = 0;
  vSfXsAddTerrainEdges(p, road.cs.Theo(0), &left, &right);
  EXPECT_EQ(right, kSfUndefined);
  ASSERT_NE(left, kSfUndefined);
  const SfPavementSurfEdge* e = pSfPavementPackageFindSurfEdge(p, left);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->code, 1);
  // The slope is made negative; line 0 falling more steeply outward at the edge point wins.
  // The edge point is 3.01 at -5; line 0 falls 0.3 outward from it to -8 (and rises toward the centre).
  EXPECT_NEAR(e->slope[0], -0.3, 1e-6);
  EXPECT_DOUBLE_EQ(e->slope[0], e->slope[9]);
  vSfXsRemoveAddedEdges(p, left, right);
  EXPECT_EQ(pSfPavementPackageFirstSurfEdge(p), nullptr);
  vSfPavementPackageDelete(p);
}

std::vector<int> gSpecial;
void RecordSpecial(SfDb*, SfSection*, const GrPolygonSet*, int layer) { gSpecial.push_back(layer); }

TEST(PavementStage, Mode1BuildsBottomUpAndOnlyTheLowestFollowsASpecialGrading) {
  Road road;
  road.design->superstructMode = 1;
  road.Usual();
  SfSpecialGradings* special = SfSpecialGradingsCreate();
  pSfSpecialGradingInsert(nullptr, special, 0.0);
  pSfSpecialGradingInsert(nullptr, special, 200.0);
  vSfDesignSetSpecialGradings(road.design, special);
  TableInUse t;
  t.table.specialGradingLayer = RecordSpecial;
  t.Use();
  for (int bits : {0, 0x80}) {
    vSfDesignSetBuildSettings(road.design, bits);
    gSpecial.clear();
    road.Build();
    SCOPED_TRACE(bits);
    EXPECT_NE(road.cs.Theo(50), nullptr);
    if (bits) {
      EXPECT_EQ(gSpecial, std::vector<int>{70});
      EXPECT_EQ(road.cs.Theo(70), nullptr);  // left to the special grading
    } else {
      EXPECT_TRUE(gSpecial.empty());
      EXPECT_NE(road.cs.Theo(70), nullptr);
    }
  }
}

}  // namespace

// A layer line rising above the bottom of the layer over it gives way: it is capped by that line,
// on both sides, and keeps its codes; a line nowhere above it stays as it is.
// - a graded sub-base (70) starting under the base (60) at the centre and falling 3% where the base
//   falls 6% (the sample e6-hov at 760): it lies on the base's bottom, its end on the base beyond;
// - a sub-base passing from under the base to above it between two points: it follows the base from
//   the crossing, which takes the code of the sub-base's point inward of it;
// - a sub-base 0.3 under the base: untouched;
// - a sub-base closed at its end up line 0's wall across the base: left so (line 1 goes on from that
//   end along line 0);
// - a sub-base running on at its cross fall to meet line 0's slope beyond the wall, where the base is
//   closed down along that slope under it (a ditch's slope): it ends on line 0, but above the base, and
//   gives way like any other: it follows the base from the crossing to its end.
TEST(PavementStage, ALayerRisingAboveTheLayerOverItGivesWay) {
  const struct {
    const char* what;
    std::vector<P> base, subBase, rows;
    std::vector<P> baseRows = {};  // the base as it comes out; empty: as it went in
  } cases[] = {
      {"graded shallower than the base",
       {{0, 113.1778f, 0}, {3.75f, 112.9528f, C(1, 1, 2)}, {4.5f, 112.9078f, C(2, 1, 2)}, {4.85f, 112.8799f, C(3, 1, 2)}},
       {{0, 113.1778f, 0}, {3.75f, 113.0653f, C(1, 1, 2)}, {4.5f, 113.0428f, C(2, 1, 2)}, {4.61f, 113.0395f, C(2, 2, 2)}},
       {{0, 113.1778f, 0}, {3.75f, 112.9528f, C(1, 1, 2)}, {4.5f, 112.9078f, C(2, 1, 2)}, {4.61f, 112.899031f, C(2, 2, 2)}}},
      {"crossing between two points",
       {{0, 10, 0}, {4, 9.8f, C(1, 1, 2)}},
       {{0, 9.5f, 0}, {2, 9.5f, C(1, 1, 2)}, {4, 9.9f, C(2, 1, 2)}},
       {{0, 9.5f, 0}, {2, 9.5f, C(1, 1, 2)}, {3.6f, 9.82f, C(1, 1, 2)}, {4, 9.8f, C(2, 1, 2)}}},
      {"under the base",
       {{0, 10, 0}, {4, 9.8f, C(1, 1, 2)}},
       {{0, 9.7f, 0}, {2, 9.6f, C(1, 1, 2)}, {4, 9.5f, C(2, 1, 2)}},
       {{0, 9.7f, 0}, {2, 9.6f, C(1, 1, 2)}, {4, 9.5f, C(2, 1, 2)}}},
      {"closed at its end up line 0's wall",
       {{0, 10.35f, 0}, {4.5f, 10.215f, C(2, 1, 2)}, {4.7655f, 10.207f, C(2, 2, 2)}},
       {{0, 9.85f, 0}, {4.5f, 9.9225f, C(2, 1, 2)}, {4.5f, 10.3749f, C(8, 1, 2)}},
       {{0, 9.85f, 0}, {4.5f, 9.9225f, C(2, 1, 2)}, {4.5f, 10.3749f, C(8, 1, 2)}},
       // The base, passing the wall under the closure's top, ends at the wall and closes up it too.
       {{0, 10.35f, 0}, {4.5f, 10.215f, C(2, 1, 2)}, {4.5f, 10.3749f, C(8, 1, 2)}}},
      {"meeting line 0's slope over the base closed down along it",
       {{0, 10.35f, 0}, {4.5f, 10.32f, C(2, 1, 2)}, {6.4f, 9.22f, C(8, 9, 2)}},
       {{0, 10.3f, 0}, {4.5f, 10.25f, C(2, 1, 2)}, {4.7093f, 10.2477f, C(8, 1, 2)}},
       {{0, 10.3f, 0}, {4.5f, 10.25f, C(2, 1, 2)}, {4.6232f, 10.24865f, C(2, 1, 2)}, {4.7093f, 10.1988f, C(8, 1, 2)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, vnt_test::BothSides({{0, 10.6f, 0},
                                       {4.5f, 10.4725f, C(2, 1, 2)},
                                       {4.5f, 10.3749f, C(8, 1, 2)},
                                       {6.4f, 9.22f, C(8, 9, 2)}}));
    cs.AddTheo(60, vnt_test::BothSides(c.base));
    cs.AddTheo(70, vnt_test::BothSides(c.subBase));
    vSfXsKeepLayersUnderUpper(cs.section, iSfLayerIdGetKind(cs.TheoId(0)), cs.Theo(0));
    ExpectRows(cs.Theo(70), vnt_test::BothSides(c.rows));
    ExpectRows(cs.Theo(60), vnt_test::BothSides(c.baseRows.empty() ? c.base : c.baseRows));
  }
}

// A fill slope falling 1:1.67 from a curb's top at 4.5 on the right, the wearing course (50) 5 cm under
// it down to the ditch, the base (60) and the sub-base (70) running on beyond the curb at their own
// falls to meet line 0's slope (a road on a hillside: the left side ends at a wall down to the ground).
// The base rises above the wearing course's bottom before line 0 and wedges out along it to its end at
// 5.4375; the sub-base, under the base as far as that end, runs on across the wearing course's bottom
// to line 0 at 5.4821. It gives way to every layer over it: it meets the base's wedge at 5.4248 and
// follows the wearing course's bottom from there to its own end, wedging out under both. Where a layer
// is not capped (the left side, its wall's middle point coded as the curb's), it keeps its own points
// and codes. The mirrored section gives the mirrored lines.
TEST(PavementStage, ALayerGivesWayToEveryLayerOverItWhereTheOneNextOverItEnds) {
  const std::vector<P> line0 = {{-4.5f, 102.6881f, -80100}, {-4.5f, 103.0225f, -39901}, {-4.5f, 102.8725f, -10200},
                                {-3.5f, 102.9125f, -10100}, {0, 103, 0},                 {3.5f, 102.9125f, 10100},
                                {4.5f, 102.8725f, 10200},   {4.5f, 103.0225f, 39901},   {7.0833f, 101.4725f, 40100},
                                {30, 112.9308f, 60000}};
  const std::vector<P> wearing = {{-4.5f, 102.6881f, -80100}, {-4.5f, 102.9725f, -39901}, {-4.5f, 102.8225f, -10200},
                                  {-3.5f, 102.8625f, -10100}, {0, 102.95f, 0},             {3.5f, 102.8625f, 10100},
                                  {4.5f, 102.8225f, 10200},   {4.5f, 102.9725f, 39901},   {7.0833f, 101.4725f, 40100}};
  const std::vector<P> baseInner = {{-4.5f, 102.6881f, -80100}, {-4.5f, 102.4881f, -10200}, {-3.5f, 102.5181f, -10100},
                                    {0, 102.6231f, 0},          {3.5f, 102.5181f, 10100},   {4.5f, 102.4881f, 10200}};
  const std::vector<P> subBaseInner = {{-4.5f, 102.6881f, -80100},   {-4.5f, 102.4725f, -39901},
                                       {-4.5f, 102.3225f, -10200},   {-4.4365f, 102.325f, -10101},
                                       {-4.0823f, 102.1479f, -10100}, {0, 102.25f, 0},
                                       {4.0823f, 102.1479f, 10100},  {4.4365f, 102.325f, 10101},
                                       {4.5f, 102.3225f, 10200},     {4.5f, 102.4725f, 39901}};
  const auto with = [](std::vector<P> rows, const std::vector<P>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const std::vector<P> base = with(baseInner, {{5.4375f, 102.46f, 10201}});
  const std::vector<P> baseRows = with(baseInner, {{5.37955f, 102.46169f, 10200}, {5.4375f, 102.42813f, 10201}});
  const std::vector<P> subBase = with(subBaseInner, {{5.4821f, 102.4332f, 39902}});
  const std::vector<P> subBaseRows =
      with(subBaseInner, {{5.42475f, 102.43551f, 39901}, {5.4821f, 102.40217f, 39902}});
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    const auto side = [&](const std::vector<P>& rows) { return mirrored ? vnt_test::Mirrored(rows) : rows; };
    CalcSection cs;
    cs.AddTheo(0, side(line0));
    cs.AddTheo(50, side(wearing));
    cs.AddTheo(60, side(base));
    cs.AddTheo(70, side(subBase));
    vSfXsKeepLayersUnderUpper(cs.section, iSfLayerIdGetKind(cs.TheoId(0)), cs.Theo(0));
    ExpectRows(cs.Theo(50), side(wearing));
    ExpectRows(cs.Theo(60), side(baseRows));
    ExpectRows(cs.Theo(70), side(subBaseRows));
  }
  // Line 0 ending at the foot of a wall down from the curb's top, the base ending at that foot and the
  // sub-base closed up the wall past it to the curb's bottom and back down to line 0's end: the middle
  // point of its closure stands 0.096 over the base's end and goes; the rest is kept as it is.
  CalcSection cs;
  cs.AddTheo(0, vnt_test::BothSides({{0, 103.4f, 0},
                                     {3.5f, 103.3125f, 10100},
                                     {4.5f, 103.2725f, 10200},
                                     {4.5f, 103.4225f, 39901},
                                     {4.5f, 102.7761f, 80100}}));
  cs.AddTheo(50, vnt_test::BothSides({{0, 103.35f, 0},
                                      {3.5f, 103.2625f, 10100},
                                      {4.5f, 103.2225f, 10200},
                                      {4.5f, 103.3725f, 39901},
                                      {4.5f, 102.7761f, 80100}}));
  cs.AddTheo(60, vnt_test::BothSides({{0, 102.9111f, 0}, {3.5f, 102.8061f, 10100}, {4.5f, 102.7761f, 10200}}));
  const std::vector<P> closed = {{0, 102.65f, 0},
                                 {4.0823f, 102.5479f, 10100},
                                 {4.4365f, 102.725f, 10101},
                                 {4.5f, 102.7225f, 10200},
                                 {4.5f, 102.8725f, 39901},
                                 {4.5f, 102.7761f, 80100}};
  cs.AddTheo(70, vnt_test::BothSides(closed));
  vSfXsKeepLayersUnderUpper(cs.section, iSfLayerIdGetKind(cs.TheoId(0)), cs.Theo(0));
  std::vector<P> closedRows = closed;
  closedRows.erase(closedRows.begin() + 4);
  ExpectRows(cs.Theo(70), vnt_test::BothSides(closedRows));
}

// The lowest layer closed at its end straight up line 0's wall to line 0 keeps that closure (line 1 goes
// on from its end along line 0); a layer over it passing the wall under the closure's top ends at the
// wall and closes up it to the same point, so that the lowest layer nowhere rises above it, and a layer
// so closed closes the one over it in turn. A layer passing the wall above the closure's top, or ending
// short of the wall, is left as it is. Each case on both sides.
TEST(PavementStage, ALayerOverAClosureUpLine0sWallClosesUpTheWallToo) {
  const struct {
    const char* what;
    std::vector<P> line0, wearing, base, subBase;
    std::vector<P> wearingRows, baseRows;
  } cases[] = {
      {"line 0 ending at the foot of a wall down from the pavement's edge, the base running on beyond it",
       {{0, 101.32f, 0}, {3.5f, 101.2325f, C(1, 1, 2)}, {4.5f, 101.1925f, C(2, 1, 2)}, {4.5f, 100.9669f, C(8, 1, 2)}},
       {{0, 101.27f, 0}, {3.5f, 101.1825f, C(1, 1, 2)}, {4.5f, 101.1425f, C(2, 1, 2)}},
       {{0, 101.07f, 0}, {3.5f, 100.965f, C(1, 1, 2)}, {4.5f, 100.935f, C(2, 1, 2)}, {4.7655f, 100.927f, C(2, 2, 2)}},
       {{0, 100.57f, 0}, {4.0823f, 100.4679f, C(1, 1, 2)}, {4.4365f, 100.645f, C(1, 2, 2)},
        {4.5f, 100.6425f, C(2, 1, 2)}, {4.5f, 100.9669f, C(8, 1, 2)}},
       {{0, 101.27f, 0}, {3.5f, 101.1825f, C(1, 1, 2)}, {4.5f, 101.1425f, C(2, 1, 2)}},
       {{0, 101.07f, 0}, {3.5f, 100.965f, C(1, 1, 2)}, {4.5f, 100.935f, C(2, 1, 2)}, {4.5f, 100.9669f, C(8, 1, 2)}}},
      {"a ditch beyond the pavement's edge ending at a wall up, the base running on beyond it at its fall",
       {{0, 100.28f, 0}, {3.5f, 100.1925f, C(1, 1, 2)}, {4.5f, 100.1525f, C(2, 1, 2)}, {4.8474f, 99.9197f, C(7, 1, 2)},
        {4.8474f, 100.1197f, C(8, 1, 2)}},
       {{0, 100.23f, 0}, {3.5f, 100.1425f, C(1, 1, 2)}, {4.5f, 100.1025f, C(2, 1, 2)}, {4.5794f, 100.0993f, C(2, 2, 2)}},
       {{0, 100.03f, 0}, {3.5f, 99.925f, C(1, 1, 2)}, {4.5f, 99.895f, C(2, 1, 2)}, {6, 99.85f, C(2, 2, 2)}},
       {{0, 99.53f, 0}, {4.0823f, 99.4279f, C(1, 1, 2)}, {4.5f, 99.6025f, C(2, 1, 2)}, {4.8474f, 99.5886f, 0},
        {4.8474f, 99.9197f, C(0, 1, 2)}},
       {{0, 100.23f, 0}, {3.5f, 100.1425f, C(1, 1, 2)}, {4.5f, 100.1025f, C(2, 1, 2)}, {4.5794f, 100.0993f, C(2, 2, 2)}},
       {{0, 100.03f, 0}, {3.5f, 99.925f, C(1, 1, 2)}, {4.5f, 99.895f, C(2, 1, 2)}, {4.8474f, 99.8846f, C(2, 2, 2)},
        {4.8474f, 99.9197f, C(0, 1, 2)}}},
      {"a curb, the base ending at its foot on the wearing course's closure under the lowest layer's",
       {{0, 101.72f, 0}, {3.5f, 101.6325f, C(1, 1, 2)}, {4.5f, 101.5925f, C(2, 1, 2)}, {4.5f, 101.7425f, C(3, 1, 2)},
        {4.5f, 101.7087f, C(8, 1, 2)}, {6.5236f, 100.2942f, C(8, 9, 2)}},
       {{0, 101.67f, 0}, {3.5f, 101.5825f, C(1, 1, 2)}, {4.5f, 101.5425f, C(2, 1, 2)}, {4.5f, 101.5925f, C(3, 1, 2)}},
       {{0, 101.47f, 0}, {3.5f, 101.3825f, C(1, 1, 2)}, {4.1903f, 101.5549f, C(1, 1, 2)}, {4.5f, 101.5425f, C(8, 1, 2)}},
       {{0, 100.97f, 0}, {4.0823f, 100.8679f, C(1, 1, 2)}, {4.5f, 101.0425f, C(2, 1, 2)}, {4.5f, 101.1925f, C(3, 1, 2)},
        {4.5f, 101.5925f, C(8, 1, 2)}},
       {{0, 101.67f, 0}, {3.5f, 101.5825f, C(1, 1, 2)}, {4.5f, 101.5425f, C(2, 1, 2)}, {4.5f, 101.5925f, C(3, 1, 2)}},
       {{0, 101.47f, 0}, {3.5f, 101.3825f, C(1, 1, 2)}, {4.1903f, 101.5549f, C(1, 1, 2)}, {4.5f, 101.5425f, C(8, 1, 2)},
        {4.5f, 101.5925f, C(8, 1, 2)}}},
      {"the wearing course and the base both passing the wall under the closure's top: both close up it",
       {{0, 10.7f, 0}, {4.5f, 10.6f, C(2, 1, 2)}, {4.5f, 10.5f, C(8, 1, 2)}},
       {{0, 10.5f, 0}, {4.5f, 10.4f, C(2, 1, 2)}, {5, 10.39f, C(2, 2, 2)}},
       {{0, 10.3f, 0}, {4.5f, 10.2f, C(2, 1, 2)}, {5, 10.19f, C(2, 2, 2)}},
       {{0, 10.0f, 0}, {4.5f, 10.0f, C(2, 1, 2)}, {4.5f, 10.5f, C(8, 1, 2)}},
       {{0, 10.5f, 0}, {4.5f, 10.4f, C(2, 1, 2)}, {4.5f, 10.5f, C(8, 1, 2)}},
       {{0, 10.3f, 0}, {4.5f, 10.2f, C(2, 1, 2)}, {4.5f, 10.5f, C(8, 1, 2)}}},
      {"the base passing the wall above the closure's top: left as it is",
       {{0, 10.7f, 0}, {4.5f, 10.6f, C(2, 1, 2)}, {4.5f, 10.3f, C(8, 1, 2)}},
       {{0, 10.6f, 0}, {4.5f, 10.5f, C(2, 1, 2)}},
       {{0, 10.5f, 0}, {4.5f, 10.4f, C(2, 1, 2)}, {5, 10.38f, C(2, 2, 2)}},
       {{0, 10.0f, 0}, {4.5f, 10.0f, C(2, 1, 2)}, {4.5f, 10.3f, C(8, 1, 2)}},
       {{0, 10.6f, 0}, {4.5f, 10.5f, C(2, 1, 2)}},
       {{0, 10.5f, 0}, {4.5f, 10.4f, C(2, 1, 2)}, {5, 10.38f, C(2, 2, 2)}}},
      {"the base ending short of the wall: left as it is",
       {{0, 10.7f, 0}, {4.5f, 10.6f, C(2, 1, 2)}, {4.5f, 10.5f, C(8, 1, 2)}},
       {{0, 10.6f, 0}, {4.5f, 10.55f, C(2, 1, 2)}},
       {{0, 10.3f, 0}, {4.2f, 10.2f, C(2, 1, 2)}},
       {{0, 10.0f, 0}, {4.5f, 10.0f, C(2, 1, 2)}, {4.5f, 10.5f, C(8, 1, 2)}},
       {{0, 10.6f, 0}, {4.5f, 10.55f, C(2, 1, 2)}},
       {{0, 10.3f, 0}, {4.2f, 10.2f, C(2, 1, 2)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, vnt_test::BothSides(c.line0));
    cs.AddTheo(50, vnt_test::BothSides(c.wearing));
    cs.AddTheo(60, vnt_test::BothSides(c.base));
    cs.AddTheo(70, vnt_test::BothSides(c.subBase));
    vSfXsKeepLayersUnderUpper(cs.section, iSfLayerIdGetKind(cs.TheoId(0)), cs.Theo(0));
    ExpectRows(cs.Theo(70), vnt_test::BothSides(c.subBase));
    ExpectRows(cs.Theo(60), vnt_test::BothSides(c.baseRows));
    ExpectRows(cs.Theo(50), vnt_test::BothSides(c.wearingRows));
  }
}

// A layer whose points all lie on one side by their codes has no outer point on the other side: capping
// it trims the side it has and leaves the other alone. The layer rises above the one over it from 3.115
// out and is capped along it from the crossing. An empty layer is left empty. Both sides.
TEST(PavementStage, ALayerOnOneSideOnlyIsCappedOnThatSide) {
  const std::vector<P> line0 = {{0, 10.6f, 0}, {4.5f, 10.5f, C(2, 1, 2)}};
  const std::vector<P> wearing = {{0, 10.5f, 0}, {4.5f, 10.4f, C(2, 1, 2)}};
  const std::vector<P> base = {{0.5f, 10.3f, C(1, 1, 2)}, {4.5f, 10.5f, C(2, 1, 2)}};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    const auto side = [&](const std::vector<P>& rows) { return mirrored ? vnt_test::Mirrored(rows) : rows; };
    CalcSection cs;
    cs.AddTheo(0, side(line0));
    cs.AddTheo(50, side(wearing));
    cs.AddTheo(60, side(base));
    cs.AddTheo(70, {});
    vSfXsKeepLayersUnderUpper(cs.section, iSfLayerIdGetKind(cs.TheoId(0)), cs.Theo(0));
    ExpectRows(cs.Theo(50), side(wearing));
    ExpectRows(cs.Theo(60), side({{0.5f, 10.3f, C(1, 1, 2)}, {3.11538f, 10.43077f, C(1, 1, 2)}, {4.5f, 10.4f, C(2, 1, 2)}}));
    EXPECT_EQ(iSfSectLineCountPts(cs.Theo(70)), 0);
  }
}
