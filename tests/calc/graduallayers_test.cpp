// The walk over a section's pavement layer lines (ascending numbers 50 to 73 of one kind only) and the
// gradually changing layers, reached through the stage table as the pavement stage reaches them.
#include "calc/graduallayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

TEST(PavementLineWalk, AscendingNumbersOfOneKind) {
  vnt_test::Sect sect;
  // Added out of order, with lines of other numbers and another kind in between.
  for (int number : {73, 5, 60, 50, 74, 52, 49})
    sect.Add(lSfLayerIdMake(3, number), {{0, 10}});
  sect.Add(lSfLayerIdMake(4, 51), {{0, 10}});
  std::vector<int> seen;
  for (SfSectionLine* l = pSfXsFirstPavementLine(sect.s, 3); l; l = pSfXsNextPavementLine(sect.s, l))
    seen.push_back(iSfLayerIdGetNumber(l->id));
  EXPECT_EQ(seen, (std::vector<int>{50, 52, 60, 73}));
  EXPECT_EQ(pSfXsFirstPavementLine(sect.s, 5), nullptr);
  // A line outside the range has no next pavement line.
  EXPECT_EQ(pSfXsNextPavementLine(sect.s, pSfSectFindLine(sect.s, lSfLayerIdMake(3, 5))), nullptr);
}

}  // namespace

// ---- flat neighbours ----

namespace {

TEST(FlatNeighbour, StepsOverSteepSegmentsAndStopsAtGaps) {
  // Right side: a vertical step at 3, a steep piece to 4, then a segment falling 0.1 outward.
  const vnt_test::Line line(
      {{0, 9}, {3, 9}, {3, 9.5f}, {4, 9.8f}, {6, 9.6f}, {7, vnt_test::G}, {8, 9.6f}, {9, 9.6f}});
  double slope = 0;
  EXPECT_EQ(pSfXsNextFlatPt(line.line, line.At(1), 2, false, &slope), line.At(4));
  EXPECT_NEAR(slope, -0.1, 1e-6);
  EXPECT_EQ(pSfXsNextFlatPt(line.line, line.At(3), 2, true, &slope), line.At(0));
  EXPECT_NEAR(slope, 0.0, 1e-6);
  // A gap ends the walk; so does the line's end.
  EXPECT_EQ(pSfXsNextFlatPt(line.line, line.At(4), 2, false, &slope), nullptr);
  EXPECT_EQ(slope, kSfUndefinedD);
  EXPECT_EQ(pSfXsNextFlatPt(line.line, line.At(7), 2, false, &slope), nullptr);
  // On the left side outward runs toward smaller offsets; the slope is still taken outward.
  EXPECT_EQ(pSfXsNextFlatPt(line.line, line.At(4), 1, false, &slope), line.At(3));
  EXPECT_NEAR(slope, 0.1, 1e-6);
  EXPECT_EQ(pSfXsNextFlatPt(line.line, line.At(6), 1, true, &slope), line.At(7));
}

}  // namespace

// ---- gradually changing layers ----

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::P;

SfCode C(int major, int minor, int side) { return iSfCodeMakeSide(major, minor, 0, side); }

// Line 0 level at 10 (raised by `shift`) with points 1.01 at 3.5, 1.02 at 7 and 1.03 at 10 on each
// side; the package lays layer 70 0.5 thick under 1.01 and `outer` thick under 1.02 and 1.03.
struct GradualRoad {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  SfPavement* pavement = SfPavementCreate();
  SfPavementPackage* package = nullptr;
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  float shift = 0.0f;  // added to every height of line 0 and of the layer lines
  explicit GradualRoad(double outer = 0.3, float raise = 0.0f) : shift(raise) {
    vSfDesignSetPavement(design, pavement);
    vSfDbSetDesign(cs.db, design);
    vSfDesignSetBuildSettings(design, 0x40);
    vnt_test::AddRegion(regions.get(), 1, vnt_test::Box(-50, -20, 50, 20));
    SfPavementSection* s = pSfPavementInsertSection(pavement, 0.0, 0);
    s->to = 200.0;
    s->package = 1;
    package = pSfPavementAddPackage(pavement, 1);
    for (int side : {1, 2})
      for (int minor : {1, 2, 3}) {
        SfPavementSurface* surface = pSfPavementPackageAddSurface(package, C(1, minor, side));
        for (double& t : surface->thickness) t = kSfUndefinedD;
        surface->thickness[6] = minor == 1 ? 0.5 : outer;
      }
    const float top = 10.0f + shift;
    cs.AddTheo(0, {{-10, top, C(1, 3, 1)},
                   {-7, top, C(1, 2, 1)},
                   {-3.5f, top, C(1, 1, 1)},
                   {0, top, 0},
                   {3.5f, top, C(1, 1, 2)},
                   {7, top, C(1, 2, 2)},
                   {10, top, C(1, 3, 2)}});
  }
  // The layer line as the thickness build leaves it: a vertical step at 3.5 on each side.
  SfSectionLine* Layer(int number, double outer = 0.3) {
    const float low = 9.5f + shift, high = static_cast<float>(10.0 - outer) + shift;
    return cs.AddTheo(number, {{-10, high, C(1, 3, 1)},
                               {-7, high, C(1, 2, 1)},
                               {-3.5f, high, iSfCodeMake(1, 1, 1) * -1},
                               {-3.5f, low, C(1, 1, 1)},
                               {0, low, 0},
                               {3.5f, low, C(1, 1, 2)},
                               {3.5f, high, iSfCodeMake(1, 1, 1)},
                               {7, high, C(1, 2, 2)},
                               {10, high, C(1, 3, 2)}});
  }
  SfPavementGradLayer* Record(SfCode code, double extra, double gradient, double transition, bool thinner = false) {
    SfPavementGradLayer* g = pSfPavementPackageAddGradLayer(package, code);
    g->extraWidth = extra;
    g->gradient = gradient;
    g->transGradient = transition;
    vSfPavementGradLayerSetThinnerExt(g, thinner ? 1 : 0);
    return g;
  }
  // The pavement stage's call of the row.
  void Run() { SfCalcStageTable().gradualLayers(cs.db, cs.section, regions.get(), package, cs.Theo(0)); }
};

// The right side after the wedge of a 1.01 record (EXTRAWIDTH 0.5, GRADIENT -0.5, TRANSITIONGRADIENT
// 0.08): line b from (4, 10) falls to the 0.5 bottom at 5, line c rises from there to the 0.3 bottom
// at 7.5; the step point goes and the 1.02 point moves onto E.
const std::vector<P> kRightWedge = {
    {0, 9.5f, 0}, {5, 9.5f, C(1, 1, 2)}, {7.5f, 9.7f, C(1, 2, 2)}, {10, 9.7f, C(1, 3, 2)}};
const std::vector<P> kLeftStep = {{-10, 9.7f, C(1, 3, 1)},
                                  {-7, 9.7f, C(1, 2, 1)},
                                  {-3.5f, 9.7f, -10101},
                                  {-3.5f, 9.5f, C(1, 1, 1)}};

std::vector<P> Joined(std::vector<P> a, const std::vector<P>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(GradualLayers, WedgeRunsTheThickerBottomOutAndBack) {
  // The gradients are used as falling and rising whatever their sign.
  for (auto [g, t] : {std::pair{-0.5, 0.08}, std::pair{0.5, -0.08}}) {
    GradualRoad road;
    SfSectionLine* layer = road.Layer(70);
    road.Record(C(1, 1, 2), 0.5, g, t);
    road.Run();
    SCOPED_TRACE(g);
    ExpectRows(layer, Joined(kLeftStep, kRightWedge));
  }
  // Line c meeting the layer at its 1.02 point: that point stays and only the step point goes.
  GradualRoad road;
  SfSectionLine* layer = road.Layer(70);
  road.Record(C(1, 1, 2), 0.5, -0.5, 0.1);
  road.Run();
  ExpectRows(layer, Joined(kLeftStep, {{0, 9.5f, 0}, {5, 9.5f, C(1, 1, 2)}, {7, 9.7f, C(1, 2, 2)},
                                       {10, 9.7f, C(1, 3, 2)}}));
}

TEST(GradualLayers, WedgeFromTheOutsideWhenTheInnerPartIsThinner) {
  // Under 1.01 0.3, outward 0.5: the first attempt finds no way back up, the second runs the outer
  // bottom inward: line b from (3.7, 10) falls inward to 0.5 at 2.7, line c rises 0.1 inward to the
  // 0.3 bottom at 0.7.
  GradualRoad road;
  for (SfPavementSurface* s = pSfPavementPackageFirstSurface(road.package); s; s = pSfPavementSurfaceNext(s))
    s->thickness[6] = std::abs(s->number) == 10100 ? 0.3 : 0.5;
  SfSectionLine* layer = road.cs.AddTheo(70, {{0, 9.7f, 0},
                                              {3.5f, 9.7f, C(1, 1, 2)},
                                              {3.5f, 9.5f, 10101},
                                              {7, 9.5f, C(1, 2, 2)},
                                              {10, 9.5f, C(1, 3, 2)}});
  road.Record(C(1, 1, 2), 0.2, -0.5, 0.1);
  road.Run();
  ExpectRows(layer, {{0, 9.7f, 0}, {0.7f, 9.7f, C(1, 1, 2)}, {2.7f, 9.5f, 10101}, {7, 9.5f, C(1, 2, 2)},
                     {10, 9.5f, C(1, 3, 2)}});
}

TEST(GradualLayers, RecordsThatDoNothing) {
  struct Case {
    const char* what;
    double outer;       // thickness under 1.02 and 1.03
    double extra, gradient, transition;
    SfCode code;
  };
  const std::vector<Case> cases = {
      {"thickness change below 0.005", 0.504, 0.5, -0.5, 0.08, C(1, 1, 2)},
      {"all three values 0", 0.3, 0, 0, 0, C(1, 1, 2)},
      {"no line-0 point of the code", 0.3, 0.5, -0.5, 0.08, C(1, 5, 2)},
      {"line b never meets the layer's bottom", 0.3, 0.5, 0.0, 0.08, C(1, 1, 2)},
  };
  for (const Case& c : cases) {
    GradualRoad road(c.outer);
    SfSectionLine* layer = road.Layer(70, c.outer);
    const std::vector<P> before = vnt_test::RowsOf(layer);
    road.Record(c.code, c.extra, c.gradient, c.transition);
    road.Run();
    SCOPED_TRACE(c.what);
    ExpectRows(layer, before);
  }
}

TEST(GradualLayers, TopLayersOnlyWithThinnerExtension) {
  for (bool thinner : {false, true}) {
    GradualRoad road;
    SfSectionLine* l50 = road.Layer(50);
    SfSectionLine* l51 = road.Layer(51);
    const std::vector<P> before = vnt_test::RowsOf(l50);
    road.Record(C(1, 1, 2), 0.5, -0.5, 0.08, thinner);
    road.Run();
    SCOPED_TRACE(thinner);
    if (!thinner) {
      ExpectRows(l50, before);
      ExpectRows(l51, before);
      continue;
    }
    // The thinner outer part is carried inward: line a along the 0.3 bottom from 7, line b from (4, 10)
    // falling inward meets it at 3.4 (the step point moves there) and the 0.5 bottom at 3.0, where a
    // point with the code of the crossed segment's outer end (1.01) comes in; the old 1.01 point goes.
    const std::vector<P> right = {{0, 9.5f, 0}, {3, 9.5f, C(1, 1, 2)}, {3.4f, 9.7f, 10101},
                                  {7, 9.7f, C(1, 2, 2)}, {10, 9.7f, C(1, 3, 2)}};
    ExpectRows(l50, Joined(kLeftStep, right));
    ExpectRows(l51, Joined(kLeftStep, right));
  }
}

TEST(GradualLayers, ThinnerExtensionOutwardWhenTheInnerPartIsThinner) {
  // Under 1.01 0.3, outward 0.5: the thin inner bottom runs outward from the 1.01 point to line b
  // (from (3.7, 10) falling 0.5 outward: 0.3 deep at 4.3), then down line b to the 0.5 bottom at 4.7.
  GradualRoad road;
  for (SfPavementSurface* s = pSfPavementPackageFirstSurface(road.package); s; s = pSfPavementSurfaceNext(s))
    s->thickness[6] = std::abs(s->number) == 10100 ? 0.3 : 0.5;
  SfSectionLine* layer = road.cs.AddTheo(60, {{0, 9.7f, 0},
                                              {3.5f, 9.7f, C(1, 1, 2)},
                                              {3.5f, 9.5f, 10101},
                                              {7, 9.5f, C(1, 2, 2)},
                                              {10, 9.5f, C(1, 3, 2)}});
  road.Record(C(1, 1, 2), 0.2, -0.5, 0.1, true);
  road.Run();
  ExpectRows(layer, {{0, 9.7f, 0}, {4.3f, 9.7f, C(1, 1, 2)}, {4.7f, 9.5f, 10101}, {7, 9.5f, C(1, 2, 2)},
                     {10, 9.5f, C(1, 3, 2)}});
}

// Either side of the road, where it lies and with every height raised by 900.
struct SideCase {
  const char* what;
  int side;
  float shift;  // added to every height
};
constexpr SideCase kEitherSideRaised[] = {
    {"left", 1, 0.0f}, {"right", 2, 0.0f}, {"left raised", 1, 900.0f}, {"right raised", 2, 900.0f}};

// The same thinner extension where the 0.5 bottom steps down 0.2 at 4.699: line b meets the line of
// the bottom's piece before the step a millimetre beyond its end, at 4.7, within the reach of a
// crossing with it. The extension ends at the step's top, which stays where it is; a point put in at
// the crossing would stand outward of it, a fold. Either side, and with every height raised by 900.
TEST(GradualLayers, AThinnerExtensionMeetingTheLayerJustBeyondAPieceEndsAtItsEnd) {
  for (const SideCase& c : kEitherSideRaised) {
    SCOPED_TRACE(c.what);
    GradualRoad road(0.3, c.shift);
    for (SfPavementSurface* s = pSfPavementPackageFirstSurface(road.package); s; s = pSfPavementSurfaceNext(s))
      s->thickness[6] = std::abs(s->number) == 10100 ? 0.3 : 0.5;
    const float h = c.shift;
    const std::vector<P> right = {{3.5f, 9.7f + h, C(1, 1, 2)}, {3.5f, 9.5f + h, 10101},
                                  {4.699f, 9.5f + h, C(1, 2, 2)}, {4.699f, 9.3f + h, 10201},
                                  {10, 9.3f + h, C(1, 3, 2)}};
    const auto both = [](const std::vector<P>& side) {
      std::vector<P> rows;
      for (auto it = side.rbegin(); it != side.rend(); ++it) rows.push_back({-it->offset, it->height, -it->code});
      rows.push_back({0, side.front().height, 0});  // the centre, level with the thin bottom
      rows.insert(rows.end(), side.begin(), side.end());
      return rows;
    };
    SfSectionLine* layer = road.cs.AddTheo(60, both(right));
    const std::vector<P> before = vnt_test::RowsOf(layer);
    road.Record(C(1, 1, c.side), 0.2, -0.5, 0.1, true);
    road.Run();
    // The thin bottom runs out to line b at 4.3, then down it to the step's top.
    const std::vector<P> extended = both({{4.3f, 9.7f + h, C(1, 1, 2)}, {4.699f, 9.5f + h, C(1, 2, 2)},
                                          {4.699f, 9.3f + h, 10201}, {10, 9.3f + h, C(1, 3, 2)}});
    std::vector<P> expected;
    if (c.side == 1) {
      expected.assign(extended.begin(), extended.begin() + 5);
      expected.insert(expected.end(), before.begin() + 6, before.end());
    } else {
      expected.assign(before.begin(), before.begin() + 6);
      expected.insert(expected.end(), extended.begin() + 5, extended.end());
    }
    ExpectRows(layer, expected, 1e-3f);
  }
}

TEST(GradualLayers, LeftRecordsMirrorTheRight) {
  GradualRoad road;
  SfSectionLine* layer = road.Layer(70);
  road.Record(C(1, 1, 1), 0.5, -0.5, 0.08);
  road.Run();
  ExpectRows(layer, {{-10, 9.7f, C(1, 3, 1)},
                     {-7.5f, 9.7f, C(1, 2, 1)},
                     {-5, 9.5f, C(1, 1, 1)},
                     {0, 9.5f, 0},
                     {3.5f, 9.5f, C(1, 1, 2)},
                     {3.5f, 9.7f, 10101},
                     {7, 9.7f, C(1, 2, 2)},
                     {10, 9.7f, C(1, 3, 2)}});
}

// Line c of a 1.01 record (EXTRAWIDTH 0.5, GRADIENT -0.5, TRANSITIONGRADIENT 0.2 / 5.001) rises from
// the 0.5 bottom at 5 and meets the line of the layer's last, level piece a millimetre beyond its last
// point, at 10.001: within the reach of a crossing with that piece, outside the piece itself. The
// wedge ends at the layer's last point, which stays where it is; the points between go. Moving the
// 1.02 point out to the crossing would fold the layer back at its very end. Either side, and with every
// height raised by 900.
TEST(GradualLayers, AWedgeMeetingTheLayerJustBeyondItsEndEndsAtItsLastPoint) {
  for (const SideCase& c : kEitherSideRaised) {
    SCOPED_TRACE(c.what);
    GradualRoad road(0.3, c.shift);
    SfSectionLine* layer = road.Layer(70);
    const std::vector<P> before = vnt_test::RowsOf(layer);
    road.Record(C(1, 1, c.side), 0.5, -0.5, 0.2 / 5.001);
    road.Run();
    const float h = c.shift;
    const std::vector<P> wedged = {{5, 9.5f + h, C(1, 1, 2)}, {10, 9.7f + h, C(1, 3, 2)}};
    // The rows outward of the centre point on the treated side, the other side as it was.
    std::vector<P> expected;
    if (c.side == 1) {
      for (auto it = wedged.rbegin(); it != wedged.rend(); ++it) expected.push_back({-it->offset, it->height, -it->code});
      expected.insert(expected.end(), before.begin() + 4, before.end());
    } else {
      expected.assign(before.begin(), before.begin() + 5);
      expected.insert(expected.end(), wedged.begin(), wedged.end());
    }
    ExpectRows(layer, expected, 1e-3f);
  }
}

// A shoulder ending at a curb: line 0 falls from the centre (0, 103.8) to 1.01 at 3.5 (103.7125) and
// 1.02 at 4.5 (103.6725), steps straight up 0.15 there (3.9901) and ends just beyond (7.01); the
// package lays a wearing course 0.05, a base 0.2 and a sub-base 0.5 under 1.01 and 0.3 under 1.02, a
// gradual-layer record at 1.01 of the side runs the sub-base's thicker bottom out. The base (60) and
// the sub-base (70) stand as the thickness build leaves them: each copies the curb's step under it and
// closes from the step's top to line 0's last point. The base's depth does not change at 1.01: line c
// rises from a point on its bottom, above it, and meets it only on its closing piece up the curb's
// face, where taking it would make the base's bottom climb 0.12 over the wearing course's bottom and
// line 0's foot of the curb. The base keeps its bottom; the sub-base's wedge stands as the thickness
// build leaves it.
TEST(GradualLayers, ALayerWhoseDepthDoesNotChangeKeepsItsBottomAtACurb) {
  struct Case {
    const char* what;
    int side;
    float shift;  // added to every height
  };
  for (const Case& c : {Case{"left", 1, 0.0f}, Case{"right", 2, 0.0f}, Case{"left raised", 1, 1500.0f},
                        Case{"right raised", 2, 1500.0f}}) {
    SCOPED_TRACE(c.what);
    GradualRoad road;
    for (int side : {1, 2})
      for (int minor : {1, 2}) {
        SfPavementSurface* surface = pSfPavementPackageFindSurface(road.package, C(1, minor, side));
        ASSERT_NE(surface, nullptr);
        surface->thickness[0] = 0.05;
        surface->thickness[3] = 0.2;
      }
    const float h = c.shift;
    // One side's rows outward from the centre, mirrored for the left side.
    auto both = [](const std::vector<P>& right) {
      std::vector<P> rows;
      for (auto it = right.rbegin(); it != right.rend(); ++it)
        if (it->offset != 0.0f) rows.push_back({-it->offset, it->height, -it->code});
      rows.insert(rows.end(), right.begin(), right.end());
      return rows;
    };
    vSfSectRemoveLine(road.cs.section, road.cs.Theo(0));
    road.cs.AddTheo(0, both({{0, 103.8f + h, 0}, {3.5f, 103.7125f + h, 10100}, {4.5f, 103.6725f + h, 10200},
                            {4.5f, 103.8225f + h, 39901}, {4.5027f, 103.8207f + h, 70100}}));
    SfSectionLine* base = road.cs.AddTheo(
        60, both({{0, 103.55f + h, 0}, {3.5f, 103.4625f + h, 10100}, {4.5f, 103.4225f + h, 10200},
                  {4.5f, 103.5725f + h, 39901}, {4.5027f, 103.8207f + h, 70100}}));
    const std::vector<P> subBaseRight = {{0, 103.05f + h, 0},           {3.5f, 102.9625f + h, 10100},
                                         {3.5f, 103.1625f + h, 10101}, {4.5f, 103.1225f + h, 10200},
                                         {4.5f, 103.2725f + h, 39901}, {4.5027f, 103.8207f + h, 70100}};
    SfSectionLine* subBase = road.cs.AddTheo(70, both(subBaseRight));
    const std::vector<P> baseBefore = vnt_test::RowsOf(base);
    road.Record(C(1, 1, c.side), 0.2, -2.0, 0.5);
    road.Run();
    ExpectRows(base, baseBefore, 1e-3f);
    // The sub-base: line b from 0.2 outward of 1.01 falls 2:1 to its thicker bottom at 4.0823, line c
    // rises 1:2 from there to its thinner bottom at 4.4365, which takes the step point's place.
    const std::vector<P> wedged = {{0, 103.05f + h, 0},           {4.0823f, 102.9479f + h, 10100},
                                   {4.4365f, 103.1250f + h, 10101}, {4.5f, 103.1225f + h, 10200},
                                   {4.5f, 103.2725f + h, 39901},   {4.5027f, 103.8207f + h, 70100}};
    std::vector<P> expected = both(c.side == 2 ? subBaseRight : wedged);
    const std::vector<P> right = both(c.side == 2 ? wedged : subBaseRight);
    std::copy(right.begin() + 6, right.end(), expected.begin() + 6);
    ExpectRows(subBase, expected, 1e-3f);
  }
}

// A KORVA record of layer (kind 1) with one right surface over chainages 0 to 200.
void AddKorvaRight(SfKorvaGradings* k, int layer) {
  SfKorvaGrading* g = pSfKorvaGradingAdd(k, lSfLayerIdMake(1, layer));
  SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(&g->right);
  pSfKorvaGradingSurfInsertSect(surf, 0.0);
  pSfKorvaGradingSurfInsertSect(surf, 200.0);
}

TEST(GradualLayers, SidesCoveredByKorvaGradingsKeepTheirLine) {
  struct Case {
    int korvaLayer;  // the layer whose KORVA record covers the right side
    int bits;
    bool rightKept;
  };
  // Layer 70 is the lowest present layer, so layer 73's record keeps it too.
  for (const Case& c : {Case{70, 0xC0, true}, Case{73, 0xC0, true}, Case{70, 0x40, false}, Case{60, 0xC0, false}}) {
    GradualRoad road;
    SfKorvaGradings* k = SfKorvaGradingsCreate();
    AddKorvaRight(k, c.korvaLayer);
    vSfDesignSetKorvaGradings(road.design, k);
    vSfDesignSetBuildSettings(road.design, c.bits);
    SfSectionLine* layer = road.Layer(70);
    const std::vector<P> before = vnt_test::RowsOf(layer);
    road.Record(C(1, 1, 2), 0.5, -0.5, 0.08);
    road.Record(C(1, 1, 1), 0.5, -0.5, 0.08);
    road.Run();
    SCOPED_TRACE(c.korvaLayer);
    SCOPED_TRACE(c.bits);
    const std::vector<P> rows = vnt_test::RowsOf(layer);
    // The left side is always treated: its 1.01 point moved out to -5.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[2].offset, -5.0f);
    if (c.rightKept)
      ExpectRows(layer, Joined({{-10, 9.7f, C(1, 3, 1)}, {-7.5f, 9.7f, C(1, 2, 1)}, {-5, 9.5f, C(1, 1, 1)}},
                               std::vector<P>(before.begin() + 4, before.end())));
    else
      ExpectRows(layer, Joined({{-10, 9.7f, C(1, 3, 1)}, {-7.5f, 9.7f, C(1, 2, 1)}, {-5, 9.5f, C(1, 1, 1)}},
                               kRightWedge));
  }
}

}  // namespace

namespace {

// The pavement stage runs the gradually changing layers over the layer lines it built by thickness
// when BUILDSETTINGS bit 0x40 is set.
TEST(GradualLayers, PavementStageRunsThemWithBit0x40) {
  for (int bits : {0, 0x40}) {
    GradualRoad road;
    vSfDesignSetBuildSettings(road.design, bits);
    road.Record(C(1, 1, 2), 0.5, -0.5, 0.08);
    SfCalcStageTable().pavement(road.cs.db, road.cs.section, road.regions.get(), 0, 0);
    SCOPED_TRACE(bits);
    // The thickness build steps at 3.5 on each side and the surface-edge build adds the centre
    // point; only the right side has a record, whose wedge stands as in the direct run.
    const std::vector<P> right =
        bits ? kRightWedge
             : std::vector<P>{{0, 9.5f, 0}, {3.5f, 9.5f, C(1, 1, 2)}, {3.5f, 9.7f, 10101}, {7, 9.7f, C(1, 2, 2)},
                              {10, 9.7f, C(1, 3, 2)}};
    const std::vector<P> expected = Joined(kLeftStep, right);
    ExpectRows(road.cs.Theo(70), expected);
  }
}

}  // namespace
