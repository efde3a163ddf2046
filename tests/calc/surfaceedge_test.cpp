// The surface-edge line of the pavement: the edge slope's normalisation, line 5 built from the
// working package's surface edges (edge slopes, widths, the terrain tie and the continuation along
// the lowest layer) and the layer lines cut at its edge runs, reached through the stage table as the
// pavement stage reaches them.
#include "calc/surfaceedge.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/stages.h"
#include "design/design.h"
#include "design/pavement.h"
#include "roaddb/partcode.h"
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

TEST(SurfaceEdgeSlope, MadeFallingAndSteeperLine0Wins) {
  struct Case {
    double slope, line0, expected;
  };
  const Case cases[] = {
      {0.5, -99999.0, -0.5},   // a positive slope is used falling
      {-0.5, -99999.0, -0.5},  // a falling one as it is
      {0.0, -99999.0, -99999.0},  // 0 means none
      {-99999.0, -99999.0, -99999.0},
      {0.0, -0.2, -0.2},       // none: line 0's slope is taken
      {-0.5, -1.0, -1.0},      // line 0 falls more steeply
      {-0.5, -0.2, -0.5},      // line 0 falls less steeply
      {-0.5, 0.3, -0.5},       // line 0 rises
  };
  for (const Case& c : cases) {
    double s = c.slope;
    vSfXsNormEdgeSlope(&s, c.line0);
    EXPECT_DOUBLE_EQ(s, c.expected) << c.slope << " " << c.line0;
  }
}

TEST(SurfaceEdgeOrientation, SideFacingAndDirection) {
  struct Case {
    SfCode surface;
    int code;
    int side;
    bool outward, positive;
  };
  const Case cases[] = {
      {10100, 2, 2, true, true},    {10100, 4, 2, true, true},    {10100, 1, 2, false, false},
      {-10100, 1, 1, true, false},  {-10100, 3, 1, true, false},  {-10100, 2, 1, false, true},
  };
  for (const Case& c : cases) {
    int side = 0;
    bool outward = false, positive = false;
    vSfXsEdgeOrientation(c.surface, c.code, &side, &outward, &positive);
    EXPECT_EQ(side, c.side) << c.surface << " " << c.code;
    EXPECT_EQ(outward, c.outward) << c.surface << " " << c.code;
    EXPECT_EQ(positive, c.positive) << c.surface << " " << c.code;
  }
}

// A section with line 0 and layers 50 and 51, design data and a standalone working package.
struct EdgeRoad {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  SfPavementPackage* package = SfPavementPackageCreate();
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();

  explicit EdgeRoad(float layerEnd = 3.5f) {
    vSfDbSetDesign(cs.db, design);
    vSfDesignSetBuildSettings(design, 0);
    cs.AddTheo(0, {{-3.5f, 10, -10100}, {0, 10}, {3.5f, 10, 10100}});
    std::vector<P> l50 = {{-3.5f, 9.9f, -10100}, {0, 9.9f}, {3.5f, 9.9f, 10100}};
    std::vector<P> l51 = {{-3.5f, 9.7f, -10100}, {0, 9.7f}, {3.5f, 9.7f, 10100}};
    if (layerEnd > 3.5f) {
      l50.push_back({layerEnd, 9.9f, 10101});
      l51.push_back({layerEnd, 9.7f, 10101});
    }
    cs.AddTheo(50, l50);
    cs.AddTheo(51, l51);
  }
  ~EdgeRoad() { vSfPavementPackageDelete(package); }
  EdgeRoad(const EdgeRoad&) = delete;
  EdgeRoad& operator=(const EdgeRoad&) = delete;

  SfPavementSurfEdge* Edge(SfCode surface, int code, double slope, double width = 0.0) {
    SfPavementSurfEdge* e = pSfPavementPackageAddSurfEdge(package, surface);
    e->code = code;
    for (int i = 0; i < kSfPavementSlots; ++i) {
      e->slope[i] = slope;
      e->width[i] = width;
    }
    return e;
  }
  void Build(bool minThickDone = false) {
    SfCalcStageTable().surfaceEdgeLine(cs.db, design, cs.section, cs.Theo(0), package, regions.get(), nullptr,
                                       minThickDone);
  }
  void Cut() { SfCalcStageTable().cutLayersAtEdges(cs.db, cs.section, regions.get(), package); }
  // The right edge (1.01, slope 1) whose lowest layer's edge ties to the ground body `ground` at
  // slope 0.5, built under the build settings.
  void BuildTiedToGround(const std::vector<GeoPoint2d>& ground, int bits) {
    Edge(10100, 2, 1.0);
    vSfPavementPackageSetUseSurfEdge(package, 2, 1);
    vSfPavementPackageSetEdgeToTerrain(package, 2, 1);
    vSfPavementPackageSetEdgeTerrSlope(package, 2, 0.5);
    vnt_test::AddRegion(regions.get(), 99, ground);
    vSfDesignSetBuildSettings(design, bits);
    Build();
  }
};

// Line 5 codes step the edge point's code by one minor unit per point (1.01, 1.0101, 1.0102).
TEST(SurfaceEdgeLine, EdgeSlopeMeetsEachLayer) {
  for (double slope : {1.0, -1.0}) {
    SCOPED_TRACE(slope);
    EdgeRoad road;
    road.Edge(10100, 2, slope);
    road.Build();
    ExpectRows(road.cs.Theo(5), {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.8f, 9.7f, 10102}});
    ExpectRows(road.cs.Theo(50), {{-3.5f, 9.9f, -10100}, {0, 9.9f}, {3.5f, 9.9f, 10100}});
    ExpectRows(road.cs.Theo(51), {{-3.5f, 9.7f, -10100}, {0, 9.7f}, {3.5f, 9.7f, 10100}});
  }
}

TEST(SurfaceEdgeLine, BothSidesAndWidth) {
  EdgeRoad road;
  road.Edge(-10100, 1, 0.5, 0.2);
  road.Edge(10100, 2, 1.0);
  road.Build();
  // Left: the layer 50 point (-3.7, 9.9) and 0.2 further at slope -0.5; the lowest layer takes no width.
  ExpectRows(road.cs.Theo(5), {{-4.1f, 9.7f, -10103},
                               {-3.9f, 9.8f, -10102},
                               {-3.7f, 9.9f, -10101},
                               {-3.5f, 10, -10100},
                               {-3.5f, G},
                               {3.5f, 10, 10100},
                               {3.6f, 9.9f, 10101},
                               {3.8f, 9.7f, 10102}});
}

TEST(SurfaceEdgeLine, NothingWithoutAnEdgeOnLine0) {
  {
    EdgeRoad road;
    road.Build();
    EXPECT_EQ(road.cs.Theo(5), nullptr);
  }
  EdgeRoad road;
  road.Edge(10200, 2, 1.0);  // not on line 0
  road.Build();
  EXPECT_EQ(road.cs.Theo(5), nullptr);
  // A line 5 already there (from SURFGEN) stays as it is.
  road.cs.AddTheo(5, {{1, 1}, {2, 2}});
  road.Edge(10100, 2, 1.0);
  road.Build();
  ExpectRows(road.cs.Theo(5), {{1, 1}, {2, 2}});
}

TEST(SurfaceEdgeLine, GoesOnAlongTheLowestLayerUnlessBit40000) {
  for (int bits : {0, 0x40000}) {
    SCOPED_TRACE(bits);
    EdgeRoad road(5.0f);
    road.Edge(10100, 2, 1.0);
    vSfDesignSetBuildSettings(road.design, bits);
    road.Build();
    if (bits)
      ExpectRows(road.cs.Theo(5), {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.8f, 9.7f, 10102}});
    else
      ExpectRows(road.cs.Theo(5),
                 {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.8f, 9.7f, 10102}, {5, 9.7f, 10103}});
  }
}

TEST(SurfaceEdgeLine, OuterEdgeOfTheLowestLayerTiesToTheTerrain) {
  for (int bits : {0, 4}) {
    SCOPED_TRACE(bits);
    EdgeRoad road(5.0f);
    // The ground falls 0.01 outward from (0, 9.5).
    road.BuildTiedToGround({{-50, -20}, {50, -20}, {50, 9}, {0, 9.5}, {-50, 9}}, bits);
    if (bits) {
      // From (3.8, 9.7) falling 0.5 onto region 99; line 5 does not go on along layer 51.
      ExpectRows(road.cs.Theo(5), {{3.5f, 10, 10100},
                                   {3.6f, 9.9f, 10101},
                                   {3.8f, 9.7f, 10102},
                                   {2.1f / 0.49f, 9.5f - 0.021f / 0.49f, iSfCodeMakeSide(7, 1, 0, 2)}});
    } else {
      ExpectRows(road.cs.Theo(5), {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.8f, 9.7f, 10102}});
    }
  }
}

// The lowest layer's edge (3.8, 9.7) lying inside the ground (which falls 0.01 outward), on its top
// to within the engine's 0.0005 (single precision puts such a point on either side of the outline, the
// more so the higher the road lies), or above it. Inside or on it, line 5 goes on along the layer; only
// above it does the edge tie to the ground, falling 0.5 to meet it.
TEST(SurfaceEdgeLine, TerrainTieOnlyFromAboveTheGround) {
  for (double above : {-0.1, -0.0003, 0.0003, 0.0004, 0.01}) {
    SCOPED_TRACE(above);
    EdgeRoad road(5.0f);
    const double top = 9.738 - above;  // the ground at 3.8 lies `above` under the edge
    road.BuildTiedToGround({{-50, -20}, {50, -20}, {50, top - 0.5}, {0, top}, {-50, top - 0.5}}, 4);
    std::vector<P> rows = {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.8f, 9.7f, 10102}};
    if (above > 0.0005) {
      const double x = 3.8 + above / 0.49;
      rows.push_back({static_cast<float>(x), static_cast<float>(top - 0.01 * x), iSfCodeMakeSide(7, 1, 0, 2)});
    } else {
      rows.push_back({5, 9.7f, 10103});
    }
    ExpectRows(road.cs.Theo(5), rows);
  }
}

// Line 0 falls 0.4 outward from the edge point (3.5, 10) to a fill slope's foot (4.5, 9.6) and drops
// there straight down through the removed topsoil to the ground (4.5, 9.3), which falls 0.05 outward.
// The tie falls from the lowest layer's edge (3.8, 9.7). Where it meets the ground under the fill, or
// at the step's foot, it ends there; where it would meet the ground only beyond the step, it leaves the
// road's body through the step and ends there: beyond, it would run in the air above line 0.
TEST(SurfaceEdgeLine, TerrainTieEndsWhereItLeavesTheSurface) {
  const struct {
    const char* what;
    double slope;    // of the tie
    GeoPoint2d end;  // line 5's outer point
  } cases[] = {
      {"under the fill", 1.0, {3.975 / 0.95, 9.7 - (3.975 / 0.95 - 3.8)}},
      {"at the step's foot", 4.0 / 7.0, {4.5, 9.3}},
      {"beyond the step", 0.5, {4.5, 9.35}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EdgeRoad road(5.0f);
    road.cs.AddTheo(0, {{-3.5f, 10, -10100}, {0, 10}, {3.5f, 10, 10100}, {4.5f, 9.6f, 70100}, {4.5f, 9.3f, 80100}});
    road.Edge(10100, 2, 1.0);
    vSfPavementPackageSetUseSurfEdge(road.package, 2, 1);
    vSfPavementPackageSetEdgeToTerrain(road.package, 2, 1);
    vSfPavementPackageSetEdgeTerrSlope(road.package, 2, c.slope);
    vnt_test::AddRegion(road.regions.get(), 99, {{-50, -20}, {50, -20}, {50, 7.025}, {0, 9.525}, {-50, 7.025}});
    vSfDesignSetBuildSettings(road.design, 4);
    road.Build();
    const P end{static_cast<float>(c.end.x), static_cast<float>(c.end.y), iSfCodeMakeSide(7, 1, 0, 2)};
    ExpectRows(road.cs.Theo(5), {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.8f, 9.7f, 10102}, end});
  }
}

// Line 0 falls from the edge point to a removal's wall and down it, on both sides: a plumb wall, a wall
// a few millimetres out of plumb (a face read as a step) or a steep piece 1 cm wide falling 95:1 (wider
// than a face: a slope). An edge's slope that would meet a layer's construction line only beyond the
// wall, in the ground the works leave in place, ends where it leaves the road's body through the wall;
// an edge whose slope already ended on the wall for an upper layer adds nothing beyond it for the
// layers below, on the left and on the right alike: the slope from that end leaves the body at once,
// and a point where it leaves would stand on the end.
TEST(SurfaceEdgeLine, EndsWhereItLeavesTheBodyThroughAWall) {
  const struct {
    const char* what;
    float wall;              // the wall's offset on the right (mirrored on the left)
    float width;             // the wall's width, from its top outward to its foot
    std::vector<P> right;    // line 5's points on the right (mirrored on the left)
  } cases[] = {
      {"the wall between the layers' edge points", 3.7f, 0.0f,
       {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.7f, 9.8f, 10102}}},
      {"the wall before the upper layer's edge point", 3.55f, 0.0f, {{3.5f, 10, 10100}, {3.55f, 9.95f, 10101}}},
      {"a wall 5 mm out of plumb between the layers' edge points", 3.7f, 0.005f,
       {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.7f, 9.7994f, 10102}}},
      {"a wall 5 mm out of plumb before the upper layer's edge point", 3.55f, 0.005f,
       {{3.5f, 10, 10100}, {3.55f, 9.9499f, 10101}}},
      {"a steep piece 1 cm wide between the layers' edge points", 3.7f, 0.01f,
       {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.7f, 9.7989f, 10102}}},
      {"a steep piece 1 cm wide before the upper layer's edge point", 3.55f, 0.01f,
       {{3.5f, 10, 10100}, {3.55f, 9.9497f, 10101}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EdgeRoad road;
    const float top = 10.0f - 0.5f * (c.wall - 3.5f);
    road.cs.AddTheo(0, {{-c.wall - c.width, 9.0f, -80100},
                        {-c.wall, top, -70100},
                        {-3.5f, 10, -10100},
                        {0, 10},
                        {3.5f, 10, 10100},
                        {c.wall, top, 70100},
                        {c.wall + c.width, 9.0f, 80100}});
    road.Edge(-10100, 1, 1.0);
    road.Edge(10100, 2, 1.0);
    road.Build();
    std::vector<P> rows;
    for (auto it = c.right.rbegin(); it != c.right.rend(); ++it) rows.push_back({-it->offset, it->height, -it->code});
    rows.push_back({-3.5f, G});
    rows.insert(rows.end(), c.right.begin(), c.right.end());
    ExpectRows(road.cs.Theo(5), rows, 1e-4f);
  }
}

// Line 0 drops a few centimetres at the edge point, dips to a curb and climbs the curb's face, on both
// sides. The edge's slope leaves the road's body at once at the edge point and meets the curb's face
// (at 3.55, 9.95) before it meets a layer's construction line: it runs above line 0 from the edge
// point, and ends there on the left and on the right alike, at any height. For layer 50 (at 3.6, 9.9)
// the stretch's middle lies on the curb's face; for layer 51 (at 3.8, 9.7) it lies under the curb,
// past the point where the stretch enters the body again.
TEST(SurfaceEdgeLine, EndsOnLine0WhereItMeetsACurbFaceFromAbove) {
  for (const bool keep51 : {false, true}) {
    for (const float lift : {0.0f, 1500.0f}) {
      SCOPED_TRACE(testing::Message() << (keep51 ? "layers 50 and 51" : "layer 50 alone") << ", raised " << lift);
      EdgeRoad road;
      const std::vector<P> right = {{0, 10},           {3.5f, 10, 10100},     {3.5f, 9.96f, 10101},
                                    {3.55f, 9.92f, 10102}, {3.55f, 10.1f, 10103}, {5, 10.1f, 10104}};
      std::vector<P> line0 = vnt_test::BothSides(right);
      for (P& r : line0) r.height += lift;
      road.cs.AddTheo(0, line0);
      road.cs.AddTheo(50, {{-3.5f, 9.9f + lift, -10100}, {0, 9.9f + lift}, {3.5f, 9.9f + lift, 10100}});
      if (keep51)
        road.cs.AddTheo(51, {{-3.5f, 9.7f + lift, -10100}, {0, 9.7f + lift}, {3.5f, 9.7f + lift, 10100}});
      else
        vSfSectRemoveLine(road.cs.section, road.cs.Theo(51));
      road.Edge(-10100, 1, 1.0);
      road.Edge(10100, 2, 1.0);
      road.Build();
      ExpectRows(road.cs.Theo(5), {{-3.5f, 10 + lift, -10100}, {-3.5f, G}, {3.5f, 10 + lift, 10100}});
    }
  }
}

// Line 0 runs level out from the edge point and has a notch 0.3 mm beyond it: a step down of 1 cm,
// straight down at 3.5003 or as a face 0.2 mm wide across that offset, and a face climbing back that
// meets the edge's slope 0.6 mm beyond the edge point; then it runs level above the slope. On both
// sides. The slope from the edge point runs under line 0, out through the step for a fraction of a
// millimetre and back in through the face; up to that first crossing (the step's lies within the
// tolerance of the edge point) its middle lies on the step itself, where the step is read by its end
// joined to line 0's piece inward of it, not by a height part way down the face: the slope runs under
// line 0 there and goes on to the layers' construction lines on the left as on the right.
TEST(SurfaceEdgeLine, ReadsAStepAtTheSlopesMiddleByItsInnerEnd) {
  const struct {
    const char* what;
    float top, foot;  // the step's offsets: its top's and its foot's
  } steps[] = {{"straight down", 3.5003f, 3.5003f}, {"as a face 0.2 mm wide", 3.5002f, 3.5004f}};
  for (const auto& step : steps) {
    for (const float lift : {0.0f, 900.0f}) {
      SCOPED_TRACE(testing::Message() << "a step " << step.what << ", raised " << lift);
      EdgeRoad road;
      const std::vector<P> right = {{0, 10},
                                    {3.5f, 10, 10100},
                                    {step.top, 10, 10101},
                                    {step.foot, 9.99f, 10102},
                                    {3.5009f, 10.0088f, 10103},
                                    {5, 10.0088f, 10104}};
      std::vector<P> line0 = vnt_test::BothSides(right);
      for (P& r : line0) r.height += lift;
      road.cs.AddTheo(0, line0);
      road.cs.AddTheo(50, {{-3.5f, 9.9f + lift, -10100}, {0, 9.9f + lift}, {3.5f, 9.9f + lift, 10100}});
      road.cs.AddTheo(51, {{-3.5f, 9.7f + lift, -10100}, {0, 9.7f + lift}, {3.5f, 9.7f + lift, 10100}});
      road.Edge(-10100, 1, 1.0);
      road.Edge(10100, 2, 1.0);
      road.Build();
      ExpectRows(road.cs.Theo(5), {{-3.8f, 9.7f + lift, -10102},
                                   {-3.6f, 9.9f + lift, -10101},
                                   {-3.5f, 10 + lift, -10100},
                                   {-3.5f, G},
                                   {3.5f, 10 + lift, 10100},
                                   {3.6f, 9.9f + lift, 10101},
                                   {3.8f, 9.7f + lift, 10102}});
    }
  }
}

// Line 0 steps 1.0 down right beyond the edge point (a removal's wall, or a step of the ground that
// line 0 follows), straight down or as a face a few millimetres wide, on both sides. Line 0's slope
// there is no slope the edge can take: the edge's own slope leaves the body through the step at once,
// and line 5 ends at the edge point, as at a wall, on the left and on the right alike and at any
// height. Taken as line 0's slope (-1000 to -167), the face would carry the edge down it, over the
// edge's width of 0.5 to the face's foot: the edge point of layer 51 would lie 0.7 under the layer.
TEST(SurfaceEdgeLine, EndsAtTheEdgePointWhereLine0StepsDownRightBesideIt) {
  for (const float width : {0.0f, 0.001f, 0.003f, 0.006f}) {
    for (const float lift : {0.0f, 1500.0f}) {
      SCOPED_TRACE(testing::Message() << "a step " << width << " wide, raised " << lift);
      EdgeRoad road;
      const std::vector<P> right = {{0, 10}, {3.5f, 10, 10100}, {3.5f + width, 9, 40100}, {6, 9, 40200}};
      std::vector<P> line0 = vnt_test::BothSides(right);
      for (P& r : line0) r.height += lift;
      road.cs.AddTheo(0, line0);
      road.cs.AddTheo(50, {{-3.5f, 9.9f + lift, -10100}, {0, 9.9f + lift}, {3.5f, 9.9f + lift, 10100}});
      road.cs.AddTheo(51, {{-3.5f, 9.7f + lift, -10100}, {0, 9.7f + lift}, {3.5f, 9.7f + lift, 10100}});
      road.Edge(-10100, 1, 1.0, 0.5);
      road.Edge(10100, 2, 1.0, 0.5);
      road.Build();
      ExpectRows(road.cs.Theo(5), {{-3.5f, 10 + lift, -10100}, {-3.5f, G}, {3.5f, 10 + lift, 10100}});
    }
  }
}

TEST(CutLayersAtEdges, LayersEndOnTheOuterEdgeRuns) {
  EdgeRoad road(5.0f);
  road.cs.AddTheo(50, {{-5, 9.9f, -10101}, {-3.5f, 9.9f, -10100}, {0, 9.9f}, {3.5f, 9.9f, 10100}, {5, 9.9f, 10101}});
  road.cs.AddTheo(5, {{-3.8f, 9.7f, -10102},
                      {-3.6f, 9.9f, -10101},
                      {-3.5f, 10, -10100},
                      {-3.5f, G},
                      {3.5f, 10, 10100},
                      {3.6f, 9.9f, 10101},
                      {3.8f, 9.7f, 10102}});
  road.Edge(-10100, 1, 1.0);
  road.Edge(10100, 2, 1.0);
  road.Cut();
  ExpectRows(road.cs.Theo(50),
             {{-3.6f, 9.9f, -10101}, {-3.5f, 9.9f, -10100}, {0, 9.9f}, {3.5f, 9.9f, 10100}, {3.6f, 9.9f, 10101}});
  // Layer 51 starts right of the left run; on the right it gains the run's end and loses what lies beyond.
  ExpectRows(road.cs.Theo(51), {{-3.5f, 9.7f, -10100}, {0, 9.7f}, {3.5f, 9.7f, 10100}, {3.8f, 9.7f, 10101}});
}

// A layer that crosses an edge run between two of the run's points ends at the crossing, as one that
// meets a point of the run does: on both sides the crossing is inserted and what lies beyond it goes.
// (The run falls 1.0 per unit from (3.5, 10) through (3.6, 9.9) and (3.8, 9.7).)
TEST(CutLayersAtEdges, LayerCrossingARunBetweenItsPoints) {
  const struct {
    float height;  // of the flat layer
    float end;     // where the cut layer ends on the right (mirrored on the left)
  } cases[] = {{9.9f, 3.6f}, {9.85f, 3.65f}, {9.75f, 3.75f}, {9.7f, 3.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    EdgeRoad road;
    road.cs.AddTheo(50, {{-5, c.height, -10101}, {-3.5f, c.height, -10100}, {0, c.height},
                         {3.5f, c.height, 10100}, {5, c.height, 10101}});
    road.cs.AddTheo(51, {});
    road.cs.AddTheo(5, {{-3.8f, 9.7f, -10102},
                        {-3.6f, 9.9f, -10101},
                        {-3.5f, 10, -10100},
                        {-3.5f, G},
                        {3.5f, 10, 10100},
                        {3.6f, 9.9f, 10101},
                        {3.8f, 9.7f, 10102}});
    road.Edge(-10100, 1, 1.0);
    road.Edge(10100, 2, 1.0);
    road.Cut();
    ExpectRows(road.cs.Theo(50), {{-c.end, c.height, -10101}, {-3.5f, c.height, -10100}, {0, c.height},
                                  {3.5f, c.height, 10100}, {c.end, c.height, 10101}});
  }
}

TEST(CutLayersAtEdges, GapBetweenARightAndALeftFacingEdge) {
  EdgeRoad road;
  road.cs.AddTheo(0, {{0, 10}, {3.5f, 10, 10100}, {3.5f, 10.15f, 10200}, {4, 10.15f, 10300}, {6, 10.1f, 10400}});
  road.cs.AddTheo(50, {{0, 9.9f}, {3.5f, 9.9f, 10100}, {4, 9.9f, 10300}, {6, 9.9f, 10400}});
  road.cs.AddTheo(51, {{0, 9.5f}, {6, 9.5f}});
  road.cs.AddTheo(5, {{3.5f, 10, 10100}, {3.6f, 9.9f, 10101}, {3.6f, G}, {3.9f, 9.9f, 10299}, {4, 10, 10300}});
  road.Edge(10100, 2, 1.0);
  road.Edge(10300, 1, 1.0);
  road.Cut();
  // The layer under the kerb goes; the codes are repaired to rise outward.
  ExpectRows(road.cs.Theo(50),
             {{0, 9.9f}, {3.5f, 9.9f, 10100}, {3.6f, 9.9f, 10300}, {3.6f, G, 10301}, {3.9f, 9.9f, 10302},
              {4, 9.9f, 10303}, {6, 9.9f, 10400}});
  ExpectRows(road.cs.Theo(51), {{0, 9.5f}, {6, 9.5f}});  // the edge runs do not reach it
}

TEST(CutLayersAtEdges, NothingWithoutLine5) {
  EdgeRoad road(5.0f);
  road.Edge(10100, 2, 1.0);
  road.Cut();
  ExpectRows(road.cs.Theo(50), {{-3.5f, 9.9f, -10100}, {0, 9.9f}, {3.5f, 9.9f, 10100}, {5, 9.9f, 10101}});
}

// The whole pavement stage: thickness layers of a package with an edge at the right pavement edge (3.01
// at (5, -0.1), line 0 falling 0.3 outward there, the edge slope 1.0 steeper). Line 5 runs from the edge
// point down across layer 50 (slope -0.02 from (3.5, -0.12)) to layer 70, and layer 50 is cut where
// line 5 crosses it; the left side has no edge and keeps its layers.
TEST(SurfaceEdgeLine, PavementStageCutsTheLayersAtTheEdge) {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  SfPavement* pavement = SfPavementCreate();
  vSfDesignSetPavement(design, pavement);
  vSfDbSetDesign(cs.db, design);
  vSfDesignSetBuildSettings(design, 0);
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 1, vnt_test::Box(-50, -20, 50, 10));
  auto code = [](int major, int side) { return iSfCodeMakeSide(major, 1, 0, side); };
  cs.AddTheo(0, {{-8, -1, code(5, 1)},
                 {-5, -0.1f, code(3, 1)},
                 {-3.5f, -0.07f, code(2, 1)},
                 {0, 0, 0},
                 {3.5f, -0.07f, code(2, 2)},
                 {5, -0.1f, code(3, 2)},
                 {8, -1, code(5, 2)}});
  SfPavementSection* section = pSfPavementInsertSection(pavement, 0.0, 0);
  section->to = 200.0;
  section->package = 1;
  SfPavementPackage* package = pSfPavementAddPackage(pavement, 1);
  for (SfCode n : {code(2, 1), code(3, 1), code(2, 2), code(3, 2)}) {
    SfPavementSurface* surface = pSfPavementPackageAddSurface(package, n);
    for (double& t : surface->thickness) t = kSfUndefinedD;
    surface->thickness[0] = 0.05;
    surface->thickness[6] = 0.5;
  }
  SfPavementSurfEdge* edge = pSfPavementPackageAddSurfEdge(package, code(3, 2));
  edge->code = 2;
  for (int i = 0; i < kSfPavementSlots; ++i) {
    edge->slope[i] = 1.0;
    edge->width[i] = 0.0;
  }
  SfCalcStageTable().pavement(cs.db, cs.section, regions.get(), 0, 0);

  const std::vector<P> line5 = vnt_test::RowsOf(cs.Theo(5));
  ASSERT_GE(line5.size(), 3u);
  EXPECT_FLOAT_EQ(line5[0].offset, 5.0f);
  EXPECT_EQ(line5[0].code, code(3, 2));
  EXPECT_NEAR(line5[1].offset, 4.95 / 0.98, 1e-4);
  EXPECT_NEAR(line5[1].height, -0.1 - (4.95 / 0.98 - 5.0), 1e-4);
  EXPECT_NEAR(line5[2].offset, 5.45 / 0.98, 1e-4);
  const std::vector<P> layer50 = vnt_test::RowsOf(cs.Theo(50));
  ASSERT_FALSE(layer50.empty());
  EXPECT_NEAR(layer50.back().offset, line5[1].offset, 1e-4);
  EXPECT_NEAR(layer50.back().height, line5[1].height, 1e-4);
  EXPECT_NEAR(layer50.front().offset, -5.178571f, 1e-4);
}

}  // namespace
