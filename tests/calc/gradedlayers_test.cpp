// Pavement layers shaped by a KORVA special grading: the gap measure, the reference between the
// pavement edge codes, when layer 73's grading applies, the layer laid over the lowest one, the graded
// layer itself (directly and through the pavement stage), and the clip at two lines or a polygon.
#include "calc/gradedlayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/owners.h"
#include "calc/pavementpackage.h"
#include "calc/pavementstage.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "roaddb/pointsearch.h"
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
using vnt_test::Line;
using vnt_test::P;

SfCode C(double x) { return iSfCodeFromDouble(x); }

// The height of the line's first point at offset 0; -99999 when it has none.
double CentreHeight(const SfSectionLine* line) {
  for (const P& p : vnt_test::RowsOf(line))
    if (p.offset == 0.0f) return p.height;
  return kSfUndefinedD;
}

constexpr int kLayerNumbers[kSfPavementSlots] = {50, 51, 52, 60, 61, 62, 70, 71, 72, 73};
int Slot(int layer) {
  for (int i = 0; i < kSfPavementSlots; ++i)
    if (kLayerNumbers[i] == layer) return i;
  return -1;
}

// A road of one section at chainage 100 on soil, with the line 0 of the graded-layer examples (level at
// 10.0, coded -4.01, -1.01, 0, 1.01, 4.01), a PAVEMENT table of one soil package covering the chainage
// and a KORVA table; BUILDSETTINGS 0x80.
struct Road {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  SfPavement* pavement = SfPavementCreate();
  SfKorvaGradings* korva = SfKorvaGradingsCreate();
  SfPavementPackage* package = nullptr;
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  Road() {
    vSfDesignSetPavement(design, pavement);
    vSfDesignSetKorvaGradings(design, korva);
    vSfDbSetDesign(cs.db, design);
    vSfDesignSetBuildSettings(design, 0x80);
    vnt_test::AddRegion(regions.get(), 1, vnt_test::Box(-50, -20, 50, 30));
    cs.AddTheo(0, {{-10, 10, C(-4.01)}, {-3.5f, 10, C(-1.01)}, {0, 10, 0}, {3.5f, 10, C(1.01)}, {10, 10, C(4.01)}});
    SfPavementSection* s = pSfPavementInsertSection(pavement, 0.0, 0);
    s->to = 200.0;
    s->package = 1;
    package = pSfPavementAddPackage(pavement, 1);
    for (SfCode n : {C(-1.01), C(1.01)}) {
      SfPavementSurface* surface = pSfPavementPackageAddSurface(package, n);
      for (double& t : surface->thickness) t = kSfUndefinedD;
    }
  }
  // The layer's thickness on both coded surfaces.
  void Thickness(int layer, double t) {
    for (SfPavementSurface* s = pSfPavementPackageFirstSurface(package); s; s = pSfPavementSurfaceNext(s))
      s->thickness[Slot(layer)] = t;
  }
  // A KORVA record of the layer: one surface per side (both when side is 0) laid out by width and slope,
  // with two equal sections around the chainage, or one section interval that ends before it.
  SfKorvaGrading* Korva(int layer, double width, double slope, int side = 0, bool covers = true) {
    SfKorvaGrading* g = pSfKorvaGradingFind(korva, lSfLayerIdMake(1, layer));
    if (!g) g = pSfKorvaGradingAdd(korva, lSfLayerIdMake(1, layer));
    for (int sd : {1, 2}) {
      if (side != 0 && side != sd) continue;
      SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(sd == 1 ? &g->left : &g->right);
      for (double x : covers ? std::vector<double>{0.0, 200.0} : std::vector<double>{0.0, 50.0}) {
        SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(surf, x);
        c->elevation = c->widthOffset = c->beamSlope = -99999.0;
        c->widthCode = c->widthAlignId = -99999;
        c->widthMethod = 0;
        c->width = width;
        c->slopeMethod = 0;
        c->slope = slope;
      }
    }
    return g;
  }
  SfSectionLine* Theo(int n) const { return cs.Theo(n); }
  // The stage's working package on soil.
  SfCalcPackagePtr Working() const {
    return SfCalcPackagePtr(SfXsWorkingPackage(design, pavement, cs.section, 0, Theo(0), regions.get()));
  }
  bool Graded(int layer, bool fit) {
    auto working = Working();
    return boSfXsBuildGradedLayer(cs.db, cs.section, regions.get(), layer, fit, pavement, working.get(), nullptr,
                                  nullptr);
  }
};

// ---- the gap measure ----

TEST(GradedLayerGap, SmallestHeightAboveAtThePointsOfBothLines) {
  struct Case {
    const char* what;
    std::vector<P> upper, lower;
    double gap;
  };
  const Case cases[] = {
      {"parallel", {{-5, 10}, {5, 10}}, {{-5, 9.5f}, {5, 9.5f}}, 0.5},
      {"the lower line's peak between upper points", {{-5, 10}, {5, 10}}, {{-5, 9}, {0, 9.8f}, {5, 9}}, 0.2},
      {"the lower line rises above", {{-5, 10}, {0, 10}, {5, 10}}, {{-5, 9.9f}, {5, 10.1f}}, -0.1},
      {"measured only where both have heights", {{-5, 10}, {0, 10}}, {{0, 9}, {20, -100}}, 1.0},
      {"gap points skipped", {{-5, 10}, {0, G}, {5, 10}}, {{-5, 9}, {-1, 9.9f}, {1, 9.9f}, {5, 9}}, 1.0},
      {"both points of a vertical step", {{-5, 10}, {0, 10}, {0, 9}, {5, 9}}, {{0, 8}}, 1.0},
      {"nothing measured", {{-5, 10}, {-1, 10}}, {{1, 0}, {5, 0}}, 100.0},
      {"never above 100", {{-5, 500}, {5, 500}}, {{-5, 0}, {5, 0}}, 100.0},
      {"a line whose offsets fall back", {{-5, 10}, {5, 10}}, {{-5, 9}, {5, 9}, {0, 9.5f}}, 0.5},
      {"points of a line that runs back", {{-6, 10}, {0, 10}, {6, 10}}, {{5, 9}, {-5, 9.9f}}, 0.1},
  };
  for (const Case& c : cases) {
    const Line upper(c.upper);
    const Line lower(c.lower);
    EXPECT_NEAR(dSfXsMinGapAbove(upper.line, lower.line), c.gap, 1e-5) << c.what;
  }
  const Line any({{0, 0}, {1, 1}});
  EXPECT_DOUBLE_EQ(dSfXsMinGapAbove(nullptr, any.line), 100.0);
}

// ---- the reference between the pavement edge codes ----

TEST(GradedLayerReference, RangeTextKeepsFourDecimals) {
  char text[500];
  EXPECT_EQ(std::string(sSfXsEdgeRangeText(C(-3.9999), C(3.9999), text, 500)), "(-3.9999:3.9999)");
  EXPECT_EQ(std::string(sSfXsEdgeRangeText(C(-4.01), C(1.0105), text, 500)), "(-4.0100:1.0105)");
  EXPECT_EQ(std::string(sSfXsEdgeRangeText(C(-1.01), C(2.0), text, 8)), "(-1.010");  // bounded
}

// Without surface edges the reference runs between -3.9999 and 3.9999: a line-0 point of code 4.00 lies
// outside it, as do the points of codes 4.01.
TEST(GradedLayerReference, WithoutEdgesBetweenMinusAndPlus39999) {
  Road road;
  road.cs.AddTheo(0, {{-10, 10, C(-4.01)}, {-3.5f, 10, C(-1.01)}, {0, 10, 0}, {3.5f, 10, C(1.01)},
                      {5, 9.8f, iSfCodeMake(4, 0, 0)}, {10, 10, C(4.01)}});
  SfCode left = 0, right = 0;
  vSfXsEdgeCodeRange(road.design, road.package, road.Theo(0), &left, &right);
  EXPECT_EQ(left, C(-3.9999));
  EXPECT_EQ(right, C(3.9999));
  SfCalcSectLinePtr ref(SfXsLineInEdgeRange(road.design, road.package, road.Theo(0), nullptr));
  ExpectRows(ref.get(), {{-3.5f, 10, C(-1.01)}, {0, 10, 0}, {3.5f, 10, C(1.01)}});
}

// The outermost edges present on line 0 give the codes when their CODE lies on their own side; an edge
// of code 1.0105 keeps out the point of 1.0106.
TEST(GradedLayerReference, EdgeCodesAndTheLineAboveClippedToThem) {
  Road road;
  road.cs.AddTheo(0, {{-10, 10, C(-4.01)}, {-3.5f, 10, C(-1.01)}, {0, 10, 0}, {2, 10, C(1.0105)},
                      {3.5f, 10, C(1.0106)}, {10, 10, C(4.01)}});
  for (auto [surface, code] : {std::pair{C(-5.01), 1}, {C(-4.01), 1}, {C(1.0105), 2}, {C(2.01), 2}})
    pSfPavementPackageAddSurfEdge(road.package, surface)->code = code;
  SfCode left = 0, right = 0;
  vSfXsEdgeCodeRange(road.design, road.package, road.Theo(0), &left, &right);
  EXPECT_EQ(left, C(-4.01));  // -5.01 is not on line 0
  EXPECT_EQ(right, C(1.0105));  // 2.01 is not on line 0
  SfCalcSectLinePtr ref(SfXsLineInEdgeRange(road.design, road.package, road.Theo(0), nullptr));
  ExpectRows(ref.get(), {{-10, 10, C(-4.01)}, {-3.5f, 10, C(-1.01)}, {0, 10, 0}, {2, 10, C(1.0105)}});

  // The line above is clipped at the offsets where that copy starts and ends.
  const Line above({{-20, 9, 0}, {0, 9, 0}, {20, 9, 0}});
  ref.reset(SfXsLineInEdgeRange(road.design, road.package, road.Theo(0), above.line));
  ExpectRows(ref.get(), {{-10, 9, 0}, {0, 9, 0}, {2, 9, 0}});

  // An outermost edge whose CODE lies on the other side gives no code for its side.
  pSfPavementPackageFindSurfEdge(road.package, C(-4.01))->code = 2;
  pSfPavementPackageFindSurfEdge(road.package, C(1.0105))->code = 1;
  vSfXsEdgeCodeRange(road.design, road.package, road.Theo(0), &left, &right);
  EXPECT_EQ(left, C(-3.9999));
  EXPECT_EQ(right, C(3.9999));
}

// With BUILDSETTINGS bit 4 the pavement edge points give the codes.
TEST(GradedLayerReference, PavementEdgePointsWithBit4) {
  Road road;
  road.Thickness(50, 0.05);
  vSfDesignSetBuildSettings(road.design, 0x80 | 0x4);
  SfCode left = 0, right = 0;
  vSfXsEdgeCodeRange(road.design, road.package, road.Theo(0), &left, &right);
  EXPECT_EQ(left, C(-1.01));
  EXPECT_EQ(right, C(1.01));
}

TEST(GradedLayerReference, CentreGapsTakeTheOffsetBeforeThem) {
  Line line({{-3, 1}, {0, G}, {2, 1}, {0, G}, {4, 1}});
  vSfXsPullCentreGaps(line.line);
  EXPECT_EQ(line.Offsets(), (std::vector<float>{-3, -3, 2, 2, 4}));
}

// ---- when layer 73's grading applies ----

TEST(GradedLayer73, AppliesWhenOnlyTheLowestLayerIsGraded) {
  struct Case {
    const char* what;
    int bits;
    std::vector<int> layers;  // with a thickness
    std::vector<int> graded;  // with a KORVA record covering the chainage
    int roadType;
    bool table;
    bool applies;
  };
  const Case cases[] = {
      {"the lowest alone", 0x80, {70, 73}, {73}, 0, true, true},
      {"the second graded too", 0x80, {70, 73}, {70, 73}, 0, true, false},
      {"road type 2, second at 70", 0x80, {70, 73}, {70, 73}, 2, true, true},
      {"road type 2, second above 70", 0x80, {62, 73}, {62, 73}, 2, true, false},
      {"lowest not 73", 0x80, {50, 72}, {72}, 0, true, false},
      {"no second layer", 0x80, {73}, {73}, 0, true, false},
      {"73 not graded", 0x80, {70, 73}, {70}, 0, true, false},
      {"bit 0x80 clear", 0, {70, 73}, {73}, 0, true, false},
      {"no KORVA table", 0x80, {70, 73}, {73}, 0, false, false},
  };
  for (const Case& c : cases) {
    Road road;
    vSfDesignSetBuildSettings(road.design, c.bits);
    vSfDbSetRoadType(road.cs.db, c.roadType);
    for (int layer : c.layers) road.Thickness(layer, 0.1);
    road.Korva(70, 10.0, 0.0, 0, false);  // a record of 70 that ends before the chainage does not count
    for (int layer : c.graded) road.Korva(layer, 10.0, 0.0);
    EXPECT_EQ(boSfXsLayer73GradingApplies(road.cs.db, road.design, road.cs.section, road.regions.get(),
                                          c.table ? road.korva : nullptr),
              c.applies)
        << c.what;
  }
}

// ---- the layer over the lowest ----

TEST(GradedLayerOverLowest, CopyOfTheLowestRaisedByItsThickness) {
  Road road;
  road.Thickness(72, 0.2);
  road.Thickness(73, 0.3);
  road.cs.AddTheo(72, {{-3, 9.9f, 0}, {3, 9.9f, 0}});
  road.cs.AddTheo(73, {{-9, 9.8f, 0}, {0, 9.5f, 0}, {9, 9.8f, 0}});
  auto working = road.Working();
  vSfXsBuildLayerOverLowest(road.cs.db, road.cs.section, working.get(), road.Theo(0), 73, 72);
  // Raised by 0.3 and clipped on both sides where it reaches line 0, with line 0's codes.
  ExpectRows(road.Theo(72), {{-6, 10, C(-1.0101)},
                             {-3.5f, 9.8f + 0.3f * 3.5f / 9, C(-1.01)},
                             {0, 9.8f, 0},
                             {3.5f, 9.8f + 0.3f * 3.5f / 9, C(1.01)},
                             {6, 10, C(1.0101)}},
             2e-4f);
  EXPECT_EQ(road.Theo(72)->id, road.cs.TheoId(72));
  ExpectRows(road.Theo(73), {{-9, 9.8f, 0}, {0, 9.5f, 0}, {9, 9.8f, 0}});

  // Without a real centre thickness of the lowest layer the second line stays.
  Road bare;
  bare.Thickness(72, 0.2);
  bare.cs.AddTheo(72, {{-3, 9.9f, 0}, {3, 9.9f, 0}});
  bare.cs.AddTheo(73, {{-9, 9.2f, 0}, {9, 9.2f, 0}});
  auto bareWorking = bare.Working();
  vSfXsBuildLayerOverLowest(bare.cs.db, bare.cs.section, bareWorking.get(), bare.Theo(0), 73, 72);
  ExpectRows(bare.Theo(72), {{-3, 9.9f, 0}, {3, 9.9f, 0}});
}

// ---- the graded layer ----

// What the grading needs: a KORVA record covering the chainage, line 0, a working package with a real
// centre thickness, and no line of the layer yet.
TEST(GradedLayerBuild, NotGradedWithoutWhatItNeeds) {
  {
    Road road;
    road.Thickness(50, 0.05);
    road.Korva(50, 10.0, 0.02, 0, false);
    EXPECT_FALSE(road.Graded(50, false)) << "record ends before the chainage";
  }
  {
    Road road;
    road.Thickness(50, 0.05);
    road.Korva(50, 10.0, 0.02);
    road.cs.AddTheo(50, {{-1, 9}, {1, 9}});
    EXPECT_FALSE(road.Graded(50, false)) << "line exists";
    ExpectRows(road.Theo(50), {{-1, 9}, {1, 9}});
  }
  {
    Road road;
    road.Korva(50, 10.0, 0.02);
    for (SfCode n : {C(-3.01), C(3.01)}) {  // the layer has a thickness only away from the centre
      SfPavementSurface* s = pSfPavementPackageAddSurface(road.package, n);
      for (double& t : s->thickness) t = kSfUndefinedD;
      s->thickness[0] = 0.05;
    }
    EXPECT_FALSE(road.Graded(50, false)) << "no centre thickness";
    EXPECT_EQ(road.Theo(50), nullptr);
  }
  {
    Road road;
    road.Thickness(50, 0.05);
    road.Korva(50, 10.0, 0.02);
    EXPECT_FALSE(boSfXsBuildGradedLayer(road.cs.db, road.cs.section, road.regions.get(), 50, false, road.pavement,
                                        nullptr, nullptr, nullptr))
        << "no working package";
  }
}

// Graded layer 50 under line 0 without surface edges: the trial builds lower the rising grading onto
// the reference (centre 9.93) and widen a gap smaller than the thickness to it (centre 9.915); the
// finished line carries line 0's codes and is clipped where it meets line 0.
TEST(GradedLayerBuild, Layer50KeepsItsThicknessBelowLine0) {
  struct Case {
    double slope;
    float centre;
    std::vector<P> rows;
  };
  const Case cases[] = {
      {0.02, 9.93f, {{-3.5f, 10, C(-1.01)}, {0, 9.93f, 0}, {3.5f, 10, C(1.01)}}},
      // Rising 0.01 from 9.915 the line meets line 0 again at 8.5 and is clipped there.
      {0.01, 9.915f, {{-8.5f, 10, C(-1.0101)}, {-3.5f, 9.95f, C(-1.01)}, {0, 9.915f, 0}, {3.5f, 9.95f, C(1.01)},
                      {8.5f, 10, C(1.0101)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slope);
    Road road;
    vSfDesignSetBuildSettings(road.design, 0x80 | 0x4000);
    road.Thickness(50, 0.05);
    road.Korva(50, 10.0, c.slope);
    EXPECT_TRUE(road.Graded(50, false));
    ExpectRows(road.Theo(50), c.rows, 2e-4f);
  }
}

// Without bit 0x4000 there are no trial builds: the line starts its thickness below the reference.
TEST(GradedLayerBuild, NoTrialsWithoutBit4000) {
  Road road;
  road.Thickness(50, 0.05);
  road.Korva(50, 10.0, -0.02);
  EXPECT_TRUE(road.Graded(50, false));
  ExpectRows(road.Theo(50), {{-10, 9.75f, C(-1.0101)}, {-3.5f, 9.88f, C(-1.01)}, {0, 9.95f, 0},
                             {3.5f, 9.88f, C(1.01)}, {10, 9.75f, C(1.0101)}},
             2e-4f);
}

// With fit the graded line is raised until it touches the layer above from below; without fit a gap of
// the thickness or more stays.
TEST(GradedLayerBuild, FitClosesTheGapToTheLayerAbove) {
  for (bool fit : {false, true}) {
    SCOPED_TRACE(fit);
    Road road;
    vSfDesignSetBuildSettings(road.design, 0x80 | 0x4000);
    road.Thickness(72, 0.5);
    road.Thickness(73, 0.3);
    road.cs.AddTheo(72, {{-10, 9.5f, 0}, {10, 9.5f, 0}});
    road.Korva(73, 10.0, -0.02);
    EXPECT_TRUE(road.Graded(73, fit));
    // The reference is line 72 between the codes -3.9999 and 3.9999 of line 0: from -3.5 to 3.5.
    EXPECT_NEAR(CentreHeight(road.Theo(73)), fit ? 9.5 : 9.2, 2e-4);
  }
}

// A record on the right only: the left side of the graded line comes from the pavement thicknesses.
TEST(GradedLayerBuild, SideWithoutRecordBuiltByThickness) {
  Road road;
  road.Thickness(50, 0.05);
  road.Korva(50, 10.0, -0.02, 2);
  EXPECT_TRUE(road.Graded(50, false));
  // The left lies the layer's thickness below line 0 where the package gives one, the right falls
  // with the grading.
  const std::vector<P> rows = vnt_test::RowsOf(road.Theo(50));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NEAR(rows[1].offset, -3.5, 2e-4);
  EXPECT_NEAR(rows[1].height, 9.95, 2e-4);
  EXPECT_NEAR(rows[3].height, 9.88, 2e-4);
  EXPECT_NEAR(rows[4].offset, 10.0, 2e-4);
  EXPECT_NEAR(rows[4].height, 9.75, 2e-4);
}

// Road type 2 mode: the reference is the line (3, 9) (no layer name (3, 13)), the start lies the
// cumulative thickness below its lowest point, and without a layer above the trial builds run without
// bit 0x4000; with a layer above, the line is then lowered below that layer's part between the edges.
TEST(GradedLayerBuild, RoadType2ReferenceAndTheLayerAbove) {
  {
    Road road;
    road.Thickness(50, 0.05);
    road.Korva(50, 10.0, 0.02);
    road.cs.Add(lSfLayerIdMake(3, 9), {{-10, 9, 0}, {10, 9, 0}});
    EXPECT_TRUE(road.Graded(50, false));
    EXPECT_NEAR(CentreHeight(road.Theo(50)), 9.95, 2e-4) << "ROADTYPE 0: line 0, no trials";
    vSfDbSetRoadType(road.cs.db, 2);
    vSfSectRemoveLine(road.cs.section, road.Theo(50));
    EXPECT_TRUE(road.Graded(50, false));
    // From 8.95 rising 0.02 the line reaches 9.15 at 10, above the reference: lowered by 0.15.
    EXPECT_NEAR(CentreHeight(road.Theo(50)), 8.8, 2e-4) << "ROADTYPE 2";
  }
  {
    Road road;
    vSfDbSetRoadType(road.cs.db, 2);
    road.Thickness(51, 0.1);
    road.Korva(51, 10.0, 0.02);
    road.cs.Add(lSfLayerIdMake(3, 9), {{-10, 9.95f, 0}, {10, 9.95f, 0}});
    road.cs.AddTheo(50, {{-10, 9.9f, 0}, {10, 9.9f, 0}});
    EXPECT_TRUE(road.Graded(51, false));
    // From 9.85 the line reaches 9.92 at 3.5, the end of layer 50's part between the edges: lowered by
    // 0.02.
    EXPECT_NEAR(CentreHeight(road.Theo(51)), 9.83, 2e-4);
  }
}

// ---- through the pavement stage ----

// The stage reaches the graded layer through its row: layer 50 is graded, layer 70 is built by
// thickness.
TEST(GradedLayerStage, PavementStageGradesTheLayer) {
  Road road;
  vSfDesignSetBuildSettings(road.design, 0x80 | 0x4000);
  road.Thickness(50, 0.05);
  road.Thickness(70, 0.5);
  road.Korva(50, 10.0, 0.02);
  vSfXsBuildPavement(road.cs.db, road.cs.section, road.regions.get(), 0, 0);
  ExpectRows(road.Theo(50), {{-3.5f, 10, C(-1.01)}, {0, 9.93f, 0}, {3.5f, 10, C(1.01)}}, 2e-4f);
  ASSERT_NE(road.Theo(70), nullptr);
  EXPECT_NEAR(vnt_test::RowsOf(road.Theo(70))[1].height, 9.45, 1e-4);
}

// Layer 73's grading replaces the bottom of the lowest layer, and the layer above is laid over it.
TEST(GradedLayerStage, Layer73LaysTheSecondLayerOverIt) {
  Road road;
  vSfDesignSetBuildSettings(road.design, 0x80);
  road.Thickness(70, 0.2);
  road.Thickness(73, 0.3);
  road.Korva(73, 10.0, -0.02);
  vSfXsBuildPavement(road.cs.db, road.cs.section, road.regions.get(), 0, 0);
  ASSERT_NE(road.Theo(73), nullptr);
  ASSERT_NE(road.Theo(70), nullptr);
  // Layer 73 starts 0.3 below layer 70's thickness line (9.8 at the centre); layer 70 is then that line
  // raised by 0.3.
  const std::vector<P> low = vnt_test::RowsOf(road.Theo(73));
  const std::vector<P> second = vnt_test::RowsOf(road.Theo(70));
  EXPECT_NEAR(CentreHeight(road.Theo(73)), 9.5, 2e-4);
  EXPECT_NEAR(CentreHeight(road.Theo(70)), 9.8, 2e-4);
  // Both reach out to 10 with the grading's slope, layer 70 by the thickness of 73 above it.
  EXPECT_NEAR(low.back().offset, 10.0, 2e-4);
  EXPECT_NEAR(low.back().height, 9.3, 2e-4);
  EXPECT_NEAR(second.back().offset, 10.0, 2e-4);
  EXPECT_NEAR(second.back().height, 9.6, 2e-4);
}

// Layer 73's grading with a thickness of 0 replaces the bottom of the lowest layer: it is fitted to
// touch the lowest layer's thickness line from below and takes its number.
TEST(GradedLayerStage, Layer73FittedUnderTheLowestLayer) {
  for (bool korva : {false, true}) {
    SCOPED_TRACE(korva);
    Road road;
    vSfDesignSetBuildSettings(road.design, 0x80 | 0x4000);
    road.Thickness(70, 0.5);
    road.Thickness(73, 0.0);
    if (korva) road.Korva(73, 10.0, -0.02);
    vSfXsBuildPavement(road.cs.db, road.cs.section, road.regions.get(), 0, 0);
    EXPECT_EQ(road.Theo(73), nullptr);
    ASSERT_NE(road.Theo(70), nullptr);
    EXPECT_NEAR(dSfSectLineHeightAt(road.Theo(70), 0.0f), 9.5, 2e-4);
    const std::vector<P> rows = vnt_test::RowsOf(road.Theo(70));
    if (korva) {  // the grading falls outward from the centre
      EXPECT_NEAR(rows.back().offset, 10.0, 2e-4);
      EXPECT_NEAR(rows.back().height, 9.3, 2e-4);
    } else {  // the thickness line follows line 0
      EXPECT_GE(rows.back().height, 9.5 - 2e-4);
    }
  }
}

// A layer without a real centre thickness is not graded; the stage builds it by thickness.
TEST(GradedLayerStage, NoCentreThicknessBuiltByThickness) {
  Road road;
  road.cs.AddTheo(0, {{-10, 10, C(-4.01)}, {-6, 10, C(-3.01)}, {-3.5f, 10, C(-1.01)}, {0, 10, 0},
                      {3.5f, 10, C(1.01)}, {6, 10, C(3.01)}, {10, 10, C(4.01)}});
  road.Korva(50, 10.0, 0.02);
  for (SfCode n : {C(-3.01), C(3.01)}) {
    SfPavementSurface* s = pSfPavementPackageAddSurface(road.package, n);
    for (double& t : s->thickness) t = kSfUndefinedD;
    s->thickness[0] = 0.05;
  }
  vSfXsBuildPavement(road.cs.db, road.cs.section, road.regions.get(), 0, 0);
  ASSERT_NE(road.Theo(50), nullptr);
  const std::vector<P> rows = vnt_test::RowsOf(road.Theo(50));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].code, C(-3.01));
  EXPECT_NEAR(rows[1].height, 9.95, 2e-4);
  EXPECT_EQ(rows[5].code, C(3.01));
  EXPECT_NEAR(rows[5].height, 9.95, 2e-4);
}

// ---- the clip at two lines or a polygon ----

TEST(GradedLayerClip, LinesFirstThenPolygon) {
  const std::vector<P> flat = {{-10, 0}, {0, 0}, {10, 0}};
  const auto box = vnt_test::MakePolygon(vnt_test::Box(-20, -1, 4, 1));
  struct Case {
    const char* name;
    std::vector<P> a, b;
    bool withPolygon;
    bool result;
    std::vector<P> out;
  };
  const Case cases[] = {
      {"the first line", {{6, -1}, {6, 1}}, {}, true, true, {{-10, 0}, {0, 0}, {6, 0}}},
      {"then the second", {{6, -1}, {6, 1}}, {{3, -1}, {3, 1}}, true, true, {{-10, 0}, {0, 0}, {3, 0}}},
      {"the polygon when no line cuts", {{20, -1}, {20, 1}}, {}, true, true, {{-10, 0}, {0, 0}, {4, 0}}},
      {"nothing", {{20, -1}, {20, 1}}, {}, false, false, flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(flat);
    Line a(c.a);
    Line b(c.b);
    EXPECT_EQ(boSfXsClipAtLinesOrPolygon(line.line, a.line, c.b.empty() ? nullptr : b.line,
                                         c.withPolygon ? box.get() : nullptr, 2),
              c.result);
    ExpectRows(line.line, c.out);
  }
}

TEST(GradedLayerClip, TwoLinesOnBothSides) {
  Line line({{-10, 0}, {0, 0}, {10, 0}});
  const Line a({{-6, -1}, {-6, 1}});
  const Line b({{3, -1}, {3, 1}});
  vSfXsClipAtTwoLines(line.line, a.line, b.line);
  ExpectRows(line.line, {{-6, 0}, {0, 0}, {3, 0}});
}

}  // namespace
