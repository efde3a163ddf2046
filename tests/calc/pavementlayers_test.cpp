// Pavement layer lines below line 0: by cumulative thickness of the working package (its markers and
// the subgrade steps) and, in superstructure mode 1, by package depths from line 0.
#include "calc/pavementlayers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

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

// A section at chainage 100 with design data and a PAVEMENT table; packages are laid over [0, 200].
struct Paved {
  CalcSection cs;
  SfDesign* design = nullptr;
  SfPavement* pavement = nullptr;
  Paved() {
    design = SfDesignCreate();
    pavement = SfPavementCreate();
    vSfDesignSetPavement(design, pavement);
    vSfDbSetDesign(cs.db, design);
    vSfDesignSetBuildSettings(design, 0);
  }
  // The package of id laid on soil (kind 0) or rock (kind 1).
  SfPavementPackage* Package(int kind, int id) {
    SfPavementSection* s = pSfPavementInsertSection(pavement, 0.0, kind);
    s->to = 200.0;
    s->package = id;
    SfPavementPackage* p = pSfPavementFindPackage(pavement, id);
    return p ? p : pSfPavementAddPackage(pavement, id);
  }
  // Line 0 of the road: carriageway 2.01 to 3.5, shoulder 3.01 to 5, slope 5.01 down to 8.
  SfSectionLine* Road() {
    return cs.AddTheo(0, {{-8, -1, C(5, 1, 1)},
                          {-5, -0.1f, C(3, 1, 1)},
                          {-3.5f, -0.07f, C(2, 1, 1)},
                          {0, 0, 0},
                          {3.5f, -0.07f, C(2, 1, 2)},
                          {5, -0.1f, C(3, 1, 2)},
                          {8, -1, C(5, 1, 2)}});
  }
  void BuildAll(const SfPavementPackage* working, const GrPolygonSet* regions = nullptr,
                const SfPavementPackage* soil = nullptr, const SfPavementPackage* rock = nullptr) {
    for (int layer : {50, 51, 52, 60, 61, 62, 70, 71, 72, 73})
      vSfXsBuildLayerByThickness(cs.db, cs.section, regions, layer, pavement, working, soil, rock);
  }
};

// Gives the package surfaces of the numbers with the slot values (slot, value); other slots undefined.
void Surfaces(SfPavementPackage* p, std::initializer_list<SfCode> numbers,
              std::initializer_list<std::pair<int, double>> slots) {
  for (SfCode n : numbers) {
    SfPavementSurface* s = pSfPavementPackageFindSurface(p, n);
    if (!s) s = pSfPavementPackageAddSurface(p, n);
    for (int i = 0; i < kSfPavementSlots; ++i) s->thickness[i] = kSfUndefinedD;
    for (const auto& [slot, value] : slots) s->thickness[slot] = value;
  }
}

TEST(LayerByThickness, CumulativeDepthsAndLayersWithoutThickness) {
  Paved road;
  SfSectionLine* line0 = road.Road();
  SfPavementPackage* p = road.Package(0, 1);
  Surfaces(p, {C(2, 1, 1), C(3, 1, 1), C(2, 1, 2), C(3, 1, 2)}, {{0, 0.05}, {6, 0.5}});
  road.BuildAll(p);
  // 0.05 and 0.55 below every coded line-0 point, and as deep below the crown, which has no package
  // surface: the lane edge's depth is carried in to it. The layer runs out along its own slope to the
  // slope of line 0 (a point of major part 5 ends each side). Layers without a thickness get no line.
  ExpectRows(road.cs.Theo(50), {{-5.178571f, -0.153571f, -30101},
                                {-5, -0.15f, -30100},
                                {-3.5f, -0.12f, -20100},
                                {0, -0.05f, 0},
                                {3.5f, -0.12f, 20100},
                                {5, -0.15f, 30100},
                                {5.178571f, -0.153571f, 30101}});
  ExpectRows(road.cs.Theo(70), {{-6.964286f, -0.689286f, -30101},
                                {-5, -0.65f, -30100},
                                {-3.5f, -0.62f, -20100},
                                {0, -0.55f, 0},
                                {3.5f, -0.62f, 20100},
                                {5, -0.65f, 30100},
                                {6.964286f, -0.689286f, 30101}});
  for (int none : {51, 52, 60, 61, 62, 71, 72, 73}) EXPECT_EQ(road.cs.Theo(none), nullptr) << none;
  EXPECT_EQ(vnt_test::RowsOf(line0).size(), 7u);  // line 0 untouched
}

// A crowned carriageway whose centre has no package surface: each side's layer is as thick under the
// crown as at its lane edge, carried in from the lane edge to a point at the centre; where the two
// sides' thicknesses differ the layer steps there. Either side may be built first.
TEST(LayerByThickness, AsThickUnderTheCrownAsAtTheLaneEdges) {
  const std::vector<P> line0 = {{-4.5f, 99.912f, C(1, 2, 1)}, {-3.5f, 99.952f, C(1, 1, 1)}, {0, 100.04f, 0},
                                {3.5f, 99.952f, C(1, 1, 2)},  {4.5f, 99.912f, C(1, 2, 2)}};
  struct Case {
    double left, right;  // layer 50 at 1.01 and 1.02 of each side
    std::vector<P> rows;
  } cases[] = {
      {0.05, 0.05,
       {{-4.5f, 99.862f, C(1, 2, 1)}, {-3.5f, 99.902f, C(1, 1, 1)}, {0, 99.99f, 0}, {3.5f, 99.902f, C(1, 1, 2)},
        {4.5f, 99.862f, C(1, 2, 2)}}},
      {0.05, 0.08,
       {{-4.5f, 99.862f, C(1, 2, 1)}, {-3.5f, 99.902f, C(1, 1, 1)}, {0, 99.99f, 0}, {0, 99.96f, 0},
        {3.5f, 99.872f, C(1, 1, 2)}, {4.5f, 99.832f, C(1, 2, 2)}}},
      {0.08, 0.05,
       {{-4.5f, 99.832f, C(1, 2, 1)}, {-3.5f, 99.872f, C(1, 1, 1)}, {0, 99.96f, 0}, {0, 99.99f, 0},
        {3.5f, 99.902f, C(1, 1, 2)}, {4.5f, 99.862f, C(1, 2, 2)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " left, " << c.right << " right");
    Paved road;
    road.cs.AddTheo(0, line0);
    SfPavementPackage* p = road.Package(0, 1);
    Surfaces(p, {C(1, 1, 1), C(1, 2, 1)}, {{0, c.left}});
    Surfaces(p, {C(1, 1, 2), C(1, 2, 2)}, {{0, c.right}});
    vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 50, road.pavement, p, nullptr, nullptr);
    ExpectRows(road.cs.Theo(50), c.rows);
    // The side walks alone, right before left.
    SfSectionLine* line = road.cs.AddTheo(51, {});
    for (int side : {2, 1})
      vSfXsBuildLayerSideByThickness(road.design, road.cs.section, line, nullptr, road.cs.TheoId(50), side,
                                     road.pavement, p, nullptr, nullptr, road.cs.Theo(0));
    ExpectRows(line, c.rows);
  }
}

// Line 0 coding its centre twice, the left lane's code at the centre then 0 (as imported roads do):
// the left lane's layer point at the centre is the one point there.
TEST(LayerByThickness, ACentreCodedTwiceGetsOnePoint) {
  Paved road;
  road.cs.AddTheo(0, {{-3.5f, -0.0875f, C(1, 1, 1)}, {0, 0, C(1, 1, 1)}, {0, 0, 0}, {3.5f, -0.0875f, C(1, 1, 2)}});
  SfPavementPackage* p = road.Package(0, 1);
  Surfaces(p, {C(1, 1, 1), C(1, 1, 2)}, {{0, 0.05}});
  vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 50, road.pavement, p, nullptr, nullptr);
  ExpectRows(road.cs.Theo(50), {{-3.5f, -0.1375f, C(1, 1, 1)}, {0, -0.05f, C(1, 1, 1)}, {3.5f, -0.1375f, C(1, 1, 2)}});
}

// A median without package surfaces between the carriageways: the layer is carried in to the median's
// edges; without the layer's UNDERMEDIAN flag it is split at the centre, with it the ends are tied to a
// steep median's slopes (and split), while under a flat median the layer runs across.
TEST(LayerByThickness, UnderAMedian) {
  const std::vector<P> lanes = {{1, 0, C(0, 1, 2)}, {4.5f, -0.1f, C(1, 1, 2)}};
  struct Case {
    const char* what;
    float centre;  // line 0's height at the centre
    bool underMedian;
    std::vector<P> rows;  // the right side, mirrored
  } cases[] = {
      {"split", -0.2f, false, {{0, G, 0}, {1, -0.05f, C(0, 1, 2)}, {4.5f, -0.15f, C(1, 1, 2)}}},
      {"tied to a steep median", -0.2f, true, {{0, G, 0}, {0.75f, -0.05f, C(0, 1, 2)}, {4.5f, -0.15f, C(1, 1, 2)}}},
      {"across a flat median", -0.02f, true, {{1, -0.05f, C(0, 1, 2)}, {4.5f, -0.15f, C(1, 1, 2)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paved road;
    std::vector<P> right = lanes;
    right.insert(right.begin(), P{0, c.centre, 0});
    road.cs.AddTheo(0, vnt_test::BothSides(right));
    SfPavementPackage* p = road.Package(0, 1);
    Surfaces(p, {C(1, 1, 1), C(1, 1, 2)}, {{0, 0.05}});
    vSfPavementPackageSetUnderMedian(p, 0, c.underMedian ? 1 : 0);
    vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 50, road.pavement, p, nullptr, nullptr);
    ExpectRows(road.cs.Theo(50), vnt_test::BothSides(c.rows));
  }
}

// Line 0 of the right side only: a sag at 1.01, the carriageway, the shoulder falling at 3.02.
SfSectionLine* MarkerRoad(Paved& road) {
  return road.cs.AddTheo(0, {{0, 0, 0},
                             {2, -0.2f, C(1, 1, 2)},
                             {3.5f, -0.07f, C(2, 1, 2)},
                             {5, -0.1f, C(3, 1, 2)},
                             {6, -0.3f, C(3, 2, 2)},
                             {8, -1, C(5, 1, 2)}});
}

TEST(LayerByThickness, Markers) {
  const double in = kSfPavementInherit, lo = kSfPavementMarkLow, hi = kSfPavementMarkHigh;
  struct Case {
    double v[4];  // layer 50 at 1.01, 2.01, 3.01, 3.02
    std::vector<P> rows;
  } cases[] = {
      // 999999 at 2.01: no layer point at 3.5. The centre, without a surface, is as deep as 1.01.
      {{0.05, in, 0.05, 0.05},
       {{0, -0.05f, 0}, {2, -0.25f, 10100}, {5, -0.15f, 30100}, {6, -0.35f, 30200}, {6.333333f, -0.416667f, 30201}}},
      // -999999 inside: the layer lies on line 0 (from 1.01, the centre taking no point) up to where
      // the piece 2.0 inward of the step point at 3.5 meets line 0, then steps down to the ordinary
      // depth.
      {{lo, lo, 0.05, 0.05},
       {{2, -0.2f, 10100},
        {3.03125f, -0.110625f, 20100},
        {3.5f, -0.12f, 20101},
        {5, -0.15f, 30100},
        {6, -0.35f, 30200},
        {6.333333f, -0.416667f, 30201}}},
      // -999999 outside: the layer's own slope (rising out of the sag) meets line 0, then the layer
      // follows line 0.
      {{0.05, 0.05, lo, lo},
       {{0, -0.05f, 0},
        {2, -0.25f, 10100},
        {3.5f, -0.12f, 20100},
        {3.96875f, -0.079375f, 30100},
        {6, -0.3f, 30200},
        {8, -1, 50100}}},
      // 1000001 outside: the layer ends where its own slope meets line 0.
      {{0.05, 0.05, hi, hi},
       {{0, -0.05f, 0}, {2, -0.25f, 10100}, {3.5f, -0.12f, 20100}, {3.96875f, -0.079375f, 30100}}},
  };
  for (const Case& c : cases) {
    Paved road;
    MarkerRoad(road);
    SfPavementPackage* p = road.Package(0, 1);
    const SfCode codes[4] = {C(1, 1, 2), C(2, 1, 2), C(3, 1, 2), C(3, 2, 2)};
    for (int i = 0; i < 4; ++i) Surfaces(p, {codes[i]}, {{0, c.v[i]}});
    vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 50, road.pavement, p, nullptr, nullptr);
    ExpectRows(road.cs.Theo(50), c.rows);
  }
}

TEST(LayerByThickness, SubgradeStepAtTheRockBoundary) {
  Paved road;
  road.cs.AddTheo(0, {{0, 0, 0},
                      {2, -0.04f, C(1, 1, 2)},
                      {3.5f, -0.07f, C(2, 1, 2)},
                      {5, -0.1f, C(3, 1, 2)},
                      {6.5f, -0.13f, C(3, 2, 2)},
                      {8, -1, C(5, 1, 2)}});
  SfPavementPackage* soil = road.Package(0, 1);
  SfPavementPackage* rock = road.Package(1, 2);
  Surfaces(soil, {C(1, 1, 2), C(2, 1, 2), C(3, 1, 2)}, {{0, 0.05}, {6, 0.5}});
  Surfaces(soil, {C(3, 2, 2)}, {{0, 0.05}, {6, 0.6}});
  Surfaces(rock, {C(1, 1, 2), C(2, 1, 2), C(3, 1, 2), C(3, 2, 2)}, {{0, 0.05}, {6, 0.2}, {9, 0.3}});
  SfPavementPackage* working = SfPavementPackageCreate();
  vSfPavementPackageCopy(working, soil);
  auto regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6, {{4, -10}, {30, -10}, {30, 2}, {8, -0.2}, {4, -0.6}});
  // The centre, without a surface, as deep as 1.01.
  const std::vector<P> head{{0, -0.55f, 0}, {2, -0.59f, 10100}, {3.5f, -0.62f, 20100}, {5, -0.65f, 30100}};
  const std::vector<P> tail{{6.5f, -0.78f, 30200}, {7.660714f, -0.803214f, 30201}};
  struct Case {
    int bits;
    std::vector<P> middle;
  } cases[] = {
      // Without the bit: a vertical step at the line-0 point 5.
      {0, {{5, -0.75f, 30101}}},
      // With it: the step at 5 takes the rock depth (0.25), the layer runs parallel to line 0 to the
      // rock boundary at 6.25 and steps down there by the difference to the working depth.
      {0x20000, {{5, -0.35f, 30101}, {6.25f, -0.375f, 30195}, {6.25f, -0.775f, 30196}}},
  };
  for (const Case& c : cases) {
    vSfDesignSetBuildSettings(road.design, c.bits);
    if (SfSectionLine* old = road.cs.Theo(70)) vSfSectRemoveLine(road.cs.section, old);
    vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, regions.get(), 70, road.pavement, working, soil, rock);
    std::vector<P> rows = head;
    rows.insert(rows.end(), c.middle.begin(), c.middle.end());
    rows.insert(rows.end(), tail.begin(), tail.end());
    ExpectRows(road.cs.Theo(70), rows);
  }
  vSfPavementPackageDelete(working);
}

// Line 0 stepping straight up at a curb (3.99.01) beyond the shoulder and falling to a ditch, both sides.
std::vector<P> CurbOverDitch() {
  return vnt_test::BothSides({{0, 10, 0},
                              {3.5f, 9.9f, C(1, 1, 2)},
                              {4.5f, 9.86f, C(1, 2, 2)},
                              {4.5f, 10.01f, iSfCodeMakeSide(3, 99, 1, 2)},
                              {6, 9.11f, C(4, 1, 2)},
                              {7, 9.5f, C(5, 0, 2)}});
}

// A rock region whose surface runs through `right` (outward from the centre, right side) and its
// mirror image on the left, through (0, centre), over a floor at 0 from -20 to 20.
auto MirroredRock(const std::vector<GeoPoint2d>& right, double centre) {
  std::vector<GeoPoint2d> corners = {{-20, 0}, {20, 0}};
  for (auto it = right.rbegin(); it != right.rend(); ++it) corners.push_back(*it);
  corners.push_back({0, centre});
  for (const GeoPoint2d& r : right) corners.push_back({-r.x, r.y});
  auto regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6, corners);
  return regions;
}

// Line 0 steps straight up at a curb (3.99.01) beyond the shoulder and falls to a ditch; the layer
// follows it 0.05 below, up the curb too, where its point on the curb's step lies on the rock surface.
// The rock fit would lay the layer along the rock from where the layer meets the rock out to that
// point: but the rock rises above line 0 on the way (line 0 is cut into the rock there), at one of its
// points or between them beside the curb, and a layer laid along it would come out of the surface. So
// the layer keeps its step under the curb and stays 0.05 below line 0, on either side.
TEST(LayerByThickness, NoRockFitAlongRockAboveTheSurface) {
  const std::vector<P> line0 = CurbOverDitch();
  const std::vector<P> layer = vnt_test::BothSides({{0, 9.95f, 0},
                                                    {3.5f, 9.85f, C(1, 1, 2)},
                                                    {4.5f, 9.81f, C(1, 2, 2)},
                                                    {4.5f, 9.96f, iSfCodeMakeSide(3, 99, 1, 2)},
                                                    {6, 9.11f, C(4, 1, 2)}});
  // The rock surface's points on the right, mirrored to the left; each passes through the layer's
  // point on the curb's step (4.5, 9.96).
  const struct {
    const char* what;
    std::vector<GeoPoint2d> rock;
  } cases[] = {
      // 0.02 above line 0 at its point (4, 9.9); the layer meets it at 3.11.
      {"rock above the shoulder", {{2, 9.75}, {4, 9.9}, {5, 10.02}, {6, 9}, {20, 9}}},
      // Under line 0 at the rock's point (4, 9.87), above it between there and the curb; the layer
      // meets it at 3.6.
      {"rock above the shoulder beside the curb", {{2, 9.75}, {4, 9.87}, {5, 10.05}, {6, 9}, {20, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Paved road;
    road.cs.AddTheo(0, line0);
    SfPavementPackage* p = road.Package(0, 1);
    Surfaces(p, {C(1, 1, 1), C(1, 2, 1), C(1, 1, 2), C(1, 2, 2)}, {{0, 0.05}});
    auto regions = MirroredRock(c.rock, 9.6);
    vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, regions.get(), 50, road.pavement, p, nullptr, nullptr);
    ExpectRows(road.cs.Theo(50), layer);
  }
}

// The same curb over two layers, 0.05 and 0.10 thick: the lower one follows line 0 0.15 below, so its
// point on the curb's step lies on line 0's foot of the curb, and there on the rock surface, which keeps
// under line 0 all the way in. The rock fit would lay the lower layer along the rock from where it
// meets the rock out to that point: but the rock rises above the upper layer's bottom on the way, under
// the shoulder or only on its last piece up to the step's point, which stands 0.05 higher on the curb's
// face than the upper layer's foot; laid along it, the lower layer would cross the upper one. So the
// lower layer keeps its step under the curb too, on either side, and the upper one is as built.
TEST(LayerByThickness, NoRockFitAlongRockAboveTheLayerOver) {
  const std::vector<P> line0 = CurbOverDitch();
  const std::vector<P> upper = vnt_test::BothSides({{0, 9.95f, 0},
                                                    {3.5f, 9.85f, C(1, 1, 2)},
                                                    {4.5f, 9.81f, C(1, 2, 2)},
                                                    {4.5f, 9.96f, iSfCodeMakeSide(3, 99, 1, 2)},
                                                    {6, 9.11f, C(4, 1, 2)}});
  const std::vector<P> lower = vnt_test::BothSides({{0, 9.85f, 0},
                                                    {3.5f, 9.75f, C(1, 1, 2)},
                                                    {4.5f, 9.71f, C(1, 2, 2)},
                                                    {4.5f, 9.86f, iSfCodeMakeSide(3, 99, 1, 2)},
                                                    {6, 9.11f, C(4, 1, 2)}});
  // The rock surface's points on the right, mirrored to the left; each passes through the lower layer's
  // point on the curb's step (4.5, 9.86) and keeps under line 0 up to it.
  const struct {
    const char* what;
    std::vector<GeoPoint2d> rock;
  } cases[] = {
      // 0.01 above the upper layer's bottom at its point (4, 9.84); the lower layer meets it at 2.94.
      {"rock above the upper layer under the shoulder", {{2, 9.7}, {4, 9.84}, {5, 9.88}, {6, 9}, {20, 9}}},
      // Under the upper layer's bottom up to its point (4.4, 9.79), then up to the step's point over the
      // upper layer's foot; the lower layer meets it at 3.76.
      {"rock above the upper layer beside the curb", {{2, 9.6}, {4.4, 9.79}, {4.5, 9.86}, {6, 9}, {20, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Paved road;
    road.cs.AddTheo(0, line0);
    SfPavementPackage* p = road.Package(0, 1);
    Surfaces(p, {C(1, 1, 1), C(1, 2, 1), C(1, 1, 2), C(1, 2, 2)}, {{0, 0.05}, {3, 0.10}});
    auto regions = MirroredRock(c.rock, 9.5);
    road.BuildAll(p, regions.get());
    ExpectRows(road.cs.Theo(50), upper);
    ExpectRows(road.cs.Theo(60), lower);
  }
}

// A layer stepping up under a curb whose outer side falls 0.11 to a fill slope's foot and there drops
// down a removal's wall: the layer, 0.55 under the surface, runs out from its step along its slope
// before the step (1:25 down) to the wall, not up to the fill slope's foot 0.44 above it, on both sides.
TEST(LayerByThickness, AStepUnderACurbRunsOutAlongTheSlopeBeforeIt) {
  Paved road;
  road.cs.AddTheo(0, vnt_test::BothSides({{0, 10, 0},
                                          {3.5f, 9.9f, C(1, 1, 2)},
                                          {4.5f, 9.86f, C(1, 2, 2)},
                                          {4.5f, 10.01f, iSfCodeMakeSide(3, 99, 1, 2)},
                                          {4.6f, 9.9f, C(7, 1, 2)},
                                          {4.6f, 8.4f, C(8, 1, 2)}}));
  SfPavementPackage* p = road.Package(0, 1);
  Surfaces(p, {C(1, 1, 1), C(1, 2, 1), C(1, 1, 2), C(1, 2, 2)}, {{0, 0.55}});
  vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 50, road.pavement, p, nullptr, nullptr);
  ExpectRows(road.cs.Theo(50), vnt_test::BothSides({{0, 9.45f, 0},
                                                    {3.5f, 9.35f, C(1, 1, 2)},
                                                    {4.5f, 9.31f, C(1, 2, 2)},
                                                    {4.5f, 9.46f, iSfCodeMakeSide(3, 99, 1, 2)},
                                                    {4.6f, 9.456f, iSfCodeMakeSide(3, 99, 2, 2)}}));
}

// A layer stepping up under a curb whose slope before the step passes under line 0's end (a removal's
// wall below the fill slope's foot) closes to line 0's next point, the foot; where the bottom of the
// layer over it (line 60) lies across that closing piece, the layer wedges out on it instead of rising
// through it, on both sides. Without a layer over it the piece still closes to the foot. Where the
// wall's foot, line 0's end, lies under that bottom, the layer closes to the wall's foot instead: wedged
// out on the layer over it 7 cm above the foot, the line under the pavement (its bottom, then line 0's
// end) would rise and fall straight down there.
TEST(LayerByThickness, AClosingPieceWedgesOutUnderTheLayerOverIt) {
  const auto line0 = [](float foot) {
    return vnt_test::BothSides({{0, 10, 0},
                                {3.5f, 9.9125f, C(1, 1, 2)},
                                {4.5f, 9.8725f, C(1, 2, 2)},
                                {4.5f, 10.0225f, iSfCodeMakeSide(3, 99, 1, 2)},
                                {4.6f, 9.95f, C(7, 1, 2)},
                                {4.6f, foot, C(8, 1, 2)}});
  };
  const std::vector<P> base = vnt_test::BothSides({{0, 9.75f, 0}, {3.5f, 9.65f, C(1, 1, 2)}, {4.5f, 9.62f, C(1, 2, 2)},
                                                   {4.8f, 9.61f, C(1, 2, 2)}});
  const std::vector<P> underCurb = {{0, 9.45f, 0},
                                    {3.5f, 9.3625f, C(1, 1, 2)},
                                    {4.5f, 9.3225f, C(1, 2, 2)},
                                    {4.5f, 9.4725f, iSfCodeMakeSide(3, 99, 1, 2)}};
  auto with = [&](P end) {
    std::vector<P> right = underCurb;
    right.push_back(end);
    return vnt_test::BothSides(right);
  };
  const struct {
    const char* what;
    bool base;
    float foot;  // the wall's foot, line 0's end
    std::vector<P> rows;
  } cases[] = {
      {"under the base", true, 9.65f, with({4.530676f, 9.618977f, C(7, 1, 2)})},
      {"under line 0 alone", false, 9.65f, with({4.6f, 9.95f, C(7, 1, 2)})},
      {"the wall's foot under the base", true, 9.55f, with({4.6f, 9.55f, C(8, 1, 2)})},
      {"the same wall under line 0 alone", false, 9.55f, with({4.6f, 9.95f, C(7, 1, 2)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Paved road;
    road.cs.AddTheo(0, line0(c.foot));
    if (c.base) road.cs.AddTheo(60, base);
    SfPavementPackage* p = road.Package(0, 1);
    Surfaces(p, {C(1, 1, 1), C(1, 2, 1), C(1, 1, 2), C(1, 2, 2)}, {{6, 0.55}});
    vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 70, road.pavement, p, nullptr, nullptr);
    ExpectRows(road.cs.Theo(70), c.rows);
  }
}

// A layer running out at a ditch (major part 4) goes on along its own slope to line 0 and ends where
// that slope first meets line 0 beyond the layer's end, inside the ditch, on either side; not across
// the ditch on its far slope.
TEST(LayerByThickness, TheOuterEndStopsAtTheNearerSideOfADitch) {
  Paved road;
  road.cs.AddTheo(0, vnt_test::BothSides({{0, 0, 0},
                                          {3.5f, -0.12f + 0.05f, C(2, 1, 2)},
                                          {5, -0.1f, C(3, 1, 2)},
                                          {6, -1, C(4, 1, 2)},
                                          {7, -1, C(4, 2, 2)},
                                          {9, 0.5f, C(6, 1, 2)}}));
  SfPavementPackage* p = road.Package(0, 1);
  Surfaces(p, {C(2, 1, 1), C(3, 1, 1), C(2, 1, 2), C(3, 1, 2)}, {{0, 0.05}});
  vSfXsBuildLayerByThickness(road.cs.db, road.cs.section, nullptr, 50, road.pavement, p, nullptr, nullptr);
  // The slope -0.02 from (5, -0.15) meets the ditch's inner slope at 5.056818; the cut slope beyond
  // the ditch it would meet at 8.13. Under the crown the layer is as deep as at 2.01.
  ExpectRows(road.cs.Theo(50), vnt_test::BothSides({{0, -0.05f, 0},
                                                    {3.5f, -0.12f, C(2, 1, 2)},
                                                    {5, -0.15f, C(3, 1, 2)},
                                                    {5.056818f, -0.151136f, iSfCodeAddMinor(C(3, 1, 2), 2, 1)}}));
}

// The road codes of a layer in mode 1: where the layer has several points at the offset of a line-0
// point (a vertical step, or the ends of two runs), the innermost takes the code and each one outward
// of it the code one minor step further out, on either side; without a point there one is put in.
// Where line 0 itself steps (a curb, its outer point coded one minor step out), only the step's inner
// point codes the layer there, on either side.
TEST(PavementLayerLine, RoadCodesOfAStepAlikeOnBothSides) {
  const std::vector<P> line0 = {{0, 0, 0}, {2, -0.04f, C(1, 1, 2)}, {3.5f, -0.07f, C(2, 1, 2)}, {5, -0.1f, C(3, 1, 2)}};
  const SfCode outer = iSfCodeAddMinor(C(2, 1, 2), 2, 1);
  std::vector<P> curb = line0;
  curb.insert(curb.begin() + 3, P{3.5f, 0.08f, outer});
  curb.back().height = 0.05f;
  struct Case {
    const char* what;
    const std::vector<P>& line0;
    std::vector<P> layer, coded;  // right sides, mirrored
  };
  const Case cases[] = {
      {"a vertical step",
       line0,
       {{0, -0.5f}, {3.5f, -0.55f}, {3.5f, -0.75f}, {5, -0.8f}},
       {{0, -0.5f}, {2, -0.5285714f, C(1, 1, 2)}, {3.5f, -0.55f, C(2, 1, 2)}, {3.5f, -0.75f, outer},
        {5, -0.8f, C(3, 1, 2)}}},
      {"the ends of two runs",
       line0,
       {{0, -0.5f}, {3.5f, -0.55f}, {3.5f, G}, {3.5f, -0.75f}, {5, -0.8f}},
       {{0, -0.5f}, {2, -0.5285714f, C(1, 1, 2)}, {3.5f, -0.55f, C(2, 1, 2)}, {3.5f, G}, {3.5f, -0.75f, outer},
        {5, -0.8f, C(3, 1, 2)}}},
      {"a curb of line 0 over a layer that runs on",
       curb,
       {{0, -0.5f}, {3.5f, -0.55f}, {5, -0.6f}},
       {{0, -0.5f}, {2, -0.5285714f, C(1, 1, 2)}, {3.5f, -0.55f, C(2, 1, 2)}, {5, -0.6f, C(3, 1, 2)}}},
      {"a curb of line 0 over a layer that steps with it",
       curb,
       {{0, -0.5f}, {3.5f, -0.55f}, {3.5f, -0.4f}, {5, -0.45f}},
       {{0, -0.5f}, {2, -0.5285714f, C(1, 1, 2)}, {3.5f, -0.55f, C(2, 1, 2)}, {3.5f, -0.4f, outer},
        {5, -0.45f, C(3, 1, 2)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vnt_test::Line surface(vnt_test::BothSides(c.line0));
    vnt_test::Line layer(vnt_test::BothSides(c.layer));
    vSfXsTakeRoadCodes(layer.line, surface.line);
    ExpectRows(layer.line, vnt_test::BothSides(c.coded));
  }
}

TEST(PavementLayerLine, Mode1) {
  Paved road;
  road.design->superstructMode = 1;
  road.Road();
  SfPavementPackage* soil = road.Package(0, 1);
  Surfaces(soil, {C(2, 1, 1), C(2, 1, 2)}, {{0, 0.05}});
  Surfaces(soil, {C(3, 1, 1), C(3, 1, 2)}, {{0, 0.0}});
  EXPECT_TRUE(boSfXsLayerBuildable(road.cs.db, road.cs.section, nullptr, 50));
  EXPECT_FALSE(boSfXsLayerBuildable(road.cs.db, road.cs.section, nullptr, 51));
  vSfXsBuildPavementLayerLine(road.cs.db, road.cs.section, nullptr, 50);
  // The layer ends at the first point without thickness (3.01, no slope to build without an
  // excavation-slope entry), the gap after it is trimmed; the points carry line 0's codes.
  ExpectRows(road.cs.Theo(50),
             {{-5, -0.1f, -30100}, {-3.5f, -0.12f, -20100}, {0, -0.05f, 0}, {3.5f, -0.12f, 20100}, {5, -0.1f, 30100}});
  EXPECT_EQ(road.cs.Theo(5), nullptr);
  // Built once only.
  vSfXsBuildPavementLayerLine(road.cs.db, road.cs.section, nullptr, 50);
  EXPECT_EQ(vnt_test::RowsOf(road.cs.Theo(50)).size(), 5u);
}

}  // namespace

namespace {

std::vector<std::pair<float, float>> XYOf(const SfSectionLine* line) {
  std::vector<std::pair<float, float>> out;
  for (const P& r : vnt_test::RowsOf(line)) out.emplace_back(r.offset, r.height);
  return out;
}

TEST(PavementLayerLine, Mode1SoilToRockStepsAtTheRockBoundaryAndMajor4EndsTheSide) {
  Paved road;
  road.design->superstructMode = 1;
  road.cs.AddTheo(0, {{0, 0, 0},
                      {2, -0.04f, C(1, 1, 2)},
                      {3.5f, -0.07f, C(2, 1, 2)},
                      {5, -0.1f, C(3, 1, 2)},
                      {6.5f, -0.13f, C(3, 2, 2)},
                      {8, -0.16f, C(3, 3, 2)},
                      {9, -0.6f, C(4, 1, 2)},
                      {10, -0.16f, C(3, 4, 2)}});
  SfPavementPackage* soil = road.Package(0, 1);
  SfPavementPackage* rock = road.Package(1, 2);
  const std::initializer_list<SfCode> codes{C(1, 1, 2), C(2, 1, 2), C(3, 1, 2), C(3, 2, 2), C(3, 3, 2), C(3, 4, 2)};
  Surfaces(soil, codes, {{0, 0.05}, {6, 0.5}});
  Surfaces(rock, codes, {{0, 0.05}, {6, 0.2}});
  auto regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6, vnt_test::Box(5.75, -10, 30, -0.2));
  vSfXsBuildPavementLayerLine(road.cs.db, road.cs.section, regions.get(), 70);
  const SfSectionLine* line = road.cs.Theo(70);
  ASSERT_NE(line, nullptr);
  // 0.55 below line 0 on soil; the change to rock (0.25) steps at the rock boundary 5.75, not at a
  // line-0 point; the layer ends on the ditch slope of the point of major part 4, and nothing is built
  // beyond it on that side.
  const std::vector<std::pair<float, float>> want{{0, -0.55f},     {2, -0.59f},          {3.5f, -0.62f},
                                                  {5, -0.65f},     {5.75f, -0.665f},     {5.75f, -0.365f},
                                                  {6.5f, -0.38f},  {8, -0.41f},          {8.595238f, -0.421905f}};
  const auto got = XYOf(line);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-4) << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-4) << i;
  }
  // Line 0's codes at its points; the construction points in between have ordered codes.
  EXPECT_EQ(vnt_test::RowsOf(line)[3].code, C(3, 1, 2));
  EXPECT_EQ(vnt_test::RowsOf(line)[7].code, C(3, 3, 2));
}

// The layer's ends set on line 0 in mode 1, line 0 and the layer given by their right side's rows
// (mirrored on the left) and raised by lift: the layer's rows are the expected ones, and the left side
// mirrors the right to the bit.
void ExpectLayerEndedOnLine0(int layer, const std::vector<P>& line0, const std::vector<P>& rows,
                             const std::vector<P>& expected, float lift, float raisedTol = 1e-3f) {
  Paved road;
  road.design->superstructMode = 1;
  road.cs.AddTheo(0, vnt_test::Raised(vnt_test::BothSides(line0), lift));
  road.cs.AddTheo(layer, vnt_test::Raised(vnt_test::BothSides(rows), lift));
  vSfXsEndLayersOnLine0(road.cs.db, road.cs.section);
  // A moved end lies where the layer crosses line 0 at a shallow angle: single-precision heights at
  // 1500 move that crossing by a few tenths of a millimetre.
  ExpectRows(road.cs.Theo(layer), vnt_test::Raised(vnt_test::BothSides(expected), lift),
             lift > 0.0f ? raisedTol : 1e-4f);
  const std::vector<P> got = vnt_test::RowsOf(road.cs.Theo(layer));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].offset, -got[got.size() - 1 - i].offset) << i;
    EXPECT_EQ(got[i].height, got[got.size() - 1 - i].height) << i;
  }
}

// A layer's end on a wall of line 0 (a curb face, or a step down outward) lies on line 0, whichever of
// the wall's ends lies inward on its side: the layer keeps its end, on the left and on the right alike
// and at any height. Only an end above the wall's top stands in the air and is moved back along the
// layer onto line 0. So too on a step of the ground that line 0 climbs, drawn as a face 3 mm wide: an
// end at any height of the face, a millimetre and a half into its width, lies on it. Read by the height
// the face has at the end's offset, an end above that height (half a millimetre off the face at most)
// would stand in the air and be moved back along the layer onto line 0 (1.7 m on a step up), and an end
// under it would be taken for an end beyond a dip of line 0, its last piece passing over the face's
// inner end, and be cut back 1.3 m to where the layer first rises above line 0. On a face line 0 comes
// down, the layer's last piece that passes out through the face stands in the air beyond it (0.05
// above the face at the end's offset): the layer ends on the face, half a millimetre back.
TEST(PavementLayerLine, Mode1AnEndOnAWallOfLine0IsOnLine0) {
  const std::vector<P> curb = {{0, 0, 0}, {3, -0.06f, C(2, 1, 2)}, {5, -0.1f, C(3, 1, 2)}, {5, 0.2f, C(3, 2, 2)},
                               {8, 0.2f, C(3, 3, 2)}};
  const std::vector<P> stepDown = {{0, 0, 0}, {3, -0.06f, C(2, 1, 2)}, {5, -0.1f, C(3, 1, 2)},
                                   {5, -0.4f, C(3, 2, 2)}, {8, -0.4f, C(3, 3, 2)}};
  const std::vector<P> faceUp = {{0, 0, 0}, {3, -0.06f, C(2, 1, 2)}, {5, -0.1f, C(3, 1, 2)},
                                 {5.003f, 0.2f, C(3, 2, 2)}, {8, 0.2f, C(3, 3, 2)}};
  const std::vector<P> faceDown = {{0, 0, 0}, {3, -0.06f, C(2, 1, 2)}, {5, -0.1f, C(3, 1, 2)},
                                   {5.003f, -0.4f, C(3, 2, 2)}, {8, -0.4f, C(3, 3, 2)}};
  struct Case {
    const char* what;
    const std::vector<P>& line0;
    std::pair<float, float> end;     // the layer's right end (mirrored on the left)
    std::pair<float, float> endsAt;  // where it is then
  };
  const Case cases[] = {
      {"in a curb face", curb, {5, 0.0f}, {5, 0.0f}},
      {"at a curb's top", curb, {5, 0.2f}, {5, 0.2f}},
      {"at a curb's foot", curb, {5, -0.1f}, {5, -0.1f}},
      {"above a curb", curb, {5, 0.3f}, {3.2222222f, -0.0644444f}},
      {"in a face stepping down", stepDown, {5, -0.2f}, {5, -0.2f}},
      {"at the foot of a step down", stepDown, {5, -0.4f}, {5, -0.4f}},
      {"in a face 3 mm wide stepping up", faceUp, {5.0015f, 0.0f}, {5.0015f, 0.0f}},
      {"near the top of a face 3 mm wide stepping up", faceUp, {5.0015f, 0.15f}, {5.0015f, 0.15f}},
      {"run past a face 3 mm wide stepping down", faceDown, {5.0015f, -0.2f}, {5.0009997f, -0.1999775f}},
      {"above a face 3 mm wide stepping up", faceUp, {5.0015f, 0.3f}, {3.2223740f, -0.0644475f}},
  };
  for (const float lift : {0.0f, 1500.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", raised by " << lift);
      ExpectLayerEndedOnLine0(50, c.line0, {{0, -0.05f}, {3, -0.11f}, {c.end.first, c.end.second}},
                              {{0, -0.05f}, {3, -0.11f}, {c.endsAt.first, c.endsAt.second}}, lift);
    }
  }
}

// Line 0 coming down a step of the ground 1.2 mm beyond the shoulder's end as a face 5.2 mm wide: a
// layer closed by its stone slope from the shoulder's end reaches 1.4 mm beyond the face's top, under
// that top but 0.14 above the face at its offset, in the air. It ends where its last piece leaves the
// body through the face, on the left and on the right alike and at any height. A layer ending on the
// face itself keeps its end.
TEST(PavementLayerLine, Mode1AnEndRunPastTheTopOfAFaceEndsOnTheFace) {
  const std::vector<P> faceDown = {{0, 0, 0},
                                   {3.5f, -0.0875f, C(1, 1, 2)},
                                   {4.5f, -0.1275f, C(1, 2, 2)},
                                   {4.5505f, -0.1578f, C(4, 1, 2)},
                                   {4.5557f, -0.6697f, C(4, 2, 2)},
                                   {5.0f, -0.6875f, C(4, 3, 2)}};
  struct Case {
    const char* what;
    std::vector<P> rows;             // the layer's right side (mirrored on the left)
    std::pair<float, float> endsAt;  // where its end is then
  };
  const Case cases[] = {
      {"run 1.4 mm past the face's top",
       {{0, -0.05f}, {3.5f, -0.1375f}, {4.5f, -0.1775f}, {4.5521f, -0.1796f}},
       {4.5507208f, -0.1795444f}},
      {"on the face 4.3 mm beyond its top",
       {{0, -0.45f}, {3.5f, -0.5375f}, {4.5f, -0.5775f}, {4.5548f, -0.5811176f}},
       {4.5548f, -0.5811176f}},
  };
  for (const float lift : {0.0f, 1500.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", raised by " << lift);
      std::vector<P> expected(c.rows.begin(), c.rows.end() - 1);
      expected.push_back({c.endsAt.first, c.endsAt.second});
      ExpectLayerEndedOnLine0(50, faceDown, c.rows, expected, lift);
    }
  }
}

// Line 0 climbing a curb's face at the shoulder's end (4.5), coming down from its top to its foot and
// on down a step of the ground drawn as a face 2.1 mm wide from there: a layer closed up the curb's face
// to 0.019 under the face's top and on by its stone slope 1.5 mm outward reaches 0.2 over the face
// there, in the air, under the face's top. Its last piece leaves the body through the face 0.13 mm
// beyond the curb: the layer ends there, on the face, on the left and on the right alike and at any
// height. A layer ending on the face, just inside the body, keeps its end.
TEST(PavementLayerLine, Mode1AnEndRunFromACurbsFootPastAFaceEndsOnTheFace) {
  const std::vector<P> curbOverFace = {{0, 0, 0},
                                       {3.5f, -0.0875f, C(1, 1, 2)},
                                       {4.5f, -0.1275f, C(1, 2, 2)},
                                       {4.5f, 0.0225f, C(3, 1, 2)},
                                       {4.5f, -0.2082f, C(4, 1, 2)},
                                       {4.5021f, -0.5244f, C(4, 2, 2)}};
  const std::vector<P> upTheCurb = {{0, -0.25f}, {3.5f, -0.3375f}, {4.5f, -0.3775f}, {4.5f, -0.2275f}};
  struct Case {
    const char* what;
    std::pair<float, float> end;     // the layer's right end (mirrored on the left)
    std::pair<float, float> endsAt;  // where it is then
  };
  const Case cases[] = {
      {"run 1.5 mm out over the face", {4.5015f, -0.2253f}, {4.5001269f, -0.2273138f}},
      {"on the face 1.5 mm out, half a millimetre inside it", {4.5015f, -0.4345f}, {4.5015f, -0.4345f}},
  };
  for (const float lift : {0.0f, 1500.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", raised by " << lift);
      std::vector<P> rows = upTheCurb, expected = upTheCurb;
      rows.push_back({c.end.first, c.end.second});
      expected.push_back({c.endsAt.first, c.endsAt.second});
      ExpectLayerEndedOnLine0(60, curbOverFace, rows, expected, lift);
    }
  }
}

// A layer's end 2 mm above line 0 (the layer's bottom run on past a cut face's top, or out over a
// gentle fall of line 0) stands in the air at any height: it is moved back along the layer onto line 0,
// on the left and on the right alike, raised by a thousand metres and more as unraised. The margin
// for single-precision heights stays under 2 mm at a height of 1500.
TEST(PavementLayerLine, Mode1AnEndTwoMillimetresAboveLine0IsMovedOntoItAtAnyHeight) {
  const std::vector<P> cutFace = {{0, 0, 0},
                                  {3.5f, -0.0875f, C(1, 1, 2)},
                                  {4.5f, -0.1275f, C(1, 2, 2)},
                                  {4.538f, -0.1503f, C(4, 1, 2)},
                                  {4.7802f, -0.6887f, C(4, 2, 2)},
                                  {5.0f, -0.6975f, C(4, 3, 2)}};
  const std::vector<P> gentleFall = {{0, 0, 0}, {3.5f, -0.0875f, C(1, 1, 2)}, {4.5f, -0.1275f, C(1, 2, 2)},
                                     {6.5f, -0.6275f, C(5, 1, 2)}};
  struct Case {
    const char* what;
    const std::vector<P>& line0;
    std::pair<float, float> end;     // the layer's right end (mirrored on the left), 2 mm above line 0
    std::pair<float, float> endsAt;  // where it is then
    float raisedTol;                 // how near the raised end must come: a steep crossing holds well
  };
  const Case cases[] = {
      {"beyond a cut face's top falling 2.2:1", cutFace, {4.5521f, -0.1795840f}, {4.551151f, -0.1795460f}, 3e-4f},
      {"over line 0 falling 1:4", gentleFall, {4.747619f, -0.1874048f}, {4.738095f, -0.1870238f}, 1e-3f},
  };
  for (const float lift : {0.0f, 1056.0f, 1500.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", raised by " << lift);
      const std::vector<P> start = {{0, -0.05f}, {3.5f, -0.1375f}, {4.5f, -0.1775f}};
      std::vector<P> rows = start, expected = start;
      rows.push_back({c.end.first, c.end.second});
      expected.push_back({c.endsAt.first, c.endsAt.second});
      ExpectLayerEndedOnLine0(50, c.line0, rows, expected, lift, c.raisedTol);
    }
  }
}

// Line 0 carried beside the shoulder down a step of the ground and up the ground again dips under a
// layer's last piece that runs out to a stone slope beyond: the piece leaves the body through the step's
// face and enters it again through the ground, in the air over the dip, though its end lies under line 0
// or on it. The layer ends where the piece first rises above line 0, on the face, on the left and on the
// right alike and at any height. A dip that stays under the layer, and a piece lying along line 0
// where line 0 follows the layer's bottom, leave the end where it is.
TEST(PavementLayerLine, Mode1AnEndBeyondADipOfLine0EndsWhereItLeavesLine0) {
  auto stepped = [](float foot) {
    return std::vector<P>{{0, 0, 0},
                          {3.5f, -0.0875f, C(1, 1, 2)},
                          {4.5f, -0.1275f, C(1, 2, 2)},
                          {4.5284f, -0.1446f, C(4, 1, 2)},
                          {4.535f, foot, C(4, 2, 2)},
                          {4.8f, -0.2413f, C(4, 3, 2)},
                          {5.2f, -0.1738f, C(4, 4, 2)}};
  };
  const std::vector<P> alongBottom = {{0, 0, 0},
                                      {3.5f, -0.0875f, C(1, 1, 2)},
                                      {4.5f, -0.1275f, C(1, 2, 2)},
                                      {4.5052f, -0.1306f, C(4, 1, 2)},
                                      {4.5151f, -0.3781053f, C(4, 2, 2)},
                                      {4.8767f, -0.3926f, C(4, 3, 2)},
                                      {5.2f, -0.1738f, C(4, 4, 2)}};
  struct Case {
    const char* what;
    std::vector<P> line0;
    std::pair<float, float> end;     // the layer's right end (mirrored on the left)
    std::pair<float, float> endsAt;  // where it is then
  };
  const Case cases[] = {
      {"under the ground beyond the step's foot", stepped(-0.5036f), {4.6712f, -0.3844f}, {4.532706f, -0.378818f}},
      {"on the ground beyond the step's foot", stepped(-0.5036f), {4.7f, -0.3402811f}, {4.532570f, -0.371439f}},
      {"beyond a step whose foot stays over the layer", stepped(-0.35f), {4.6712f, -0.3844f}, {4.6712f, -0.3844f}},
      {"on line 0 lying along the layer's bottom", alongBottom, {4.8767f, -0.3926f}, {4.8767f, -0.3926f}},
  };
  for (const float lift : {0.0f, 1500.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", raised by " << lift);
      const std::vector<P> start = {{0, -0.25f}, {3.5f, -0.3375f}, {4.5f, -0.3775f}};
      std::vector<P> rows = start, expected = start;
      rows.push_back({c.end.first, c.end.second});
      expected.push_back({c.endsAt.first, c.endsAt.second});
      ExpectLayerEndedOnLine0(60, c.line0, rows, expected, lift);
    }
  }
}

TEST(PavementLayerLine, SplitAtTheCentre) {
  struct Case {
    std::vector<P> in, out;
  } cases[] = {
      // The codes change side next to a code of major part 0: a gap at 0 when the pair straddles
      // the centre, else just inside the second point.
      {{{-1, -1, -91}, {1, -1, 10100}}, {{-1, -1, -91}, {0, vnt_test::G, 0}, {1, -1, 10100}}},
      {{{0.5f, -1, -91}, {2, -1, 10100}}, {{0.5f, -1, -91}, {1.999f, vnt_test::G, 0}, {2, -1, 10100}}},
      // No code of major part 0, or no change of side: no gap.
      {{{-1, -1, -10100}, {1, -1, 10100}}, {{-1, -1, -10100}, {1, -1, 10100}}},
      {{{-1, -1, 91}, {1, -1, 10100}}, {{-1, -1, 91}, {1, -1, 10100}}},
  };
  for (const Case& c : cases) {
    vnt_test::Line line(c.in);
    vSfXsSplitAtCentre(line.line);
    ExpectRows(line.line, c.out);
  }
}

}  // namespace
