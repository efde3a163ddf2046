// Special-grading profiles: line 2 from a SURFGEN group, the KORVA record of layer 2 or the deep-rock
// blast, reached through the stage table as the driver reaches it; the ties of its ends to line 0 and
// its trim to the rock region.
#include "calc/korvagradings.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/driver.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/rangetables.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"
#include "support/surfroad.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::P;

SfCode C(double x) { return iSfCodeFromDouble(x); }
constexpr double U = -99999.0;

// A section at chainage 100 with design data whose BUILDSETTINGS lack the trim to region polygon 6.
struct Road {
  vnt_test::SurfRoad road;
  vnt_test::CalcSection& cs = road.cs;
  SfDesign* design = road.design;
  Road() { vSfDesignSetBuildSetting(design, 0x200000, 0); }

  // A blast over the whole road with the values given; codes undefined, reference surface 0.
  SfDeepRockBlast* Blast(int type, double depth, double width, double left, double right = U) {
    SfDeepRockBlasts* blasts = pSfDesignGetDeepRockBlasts(design);
    if (!blasts) {
      blasts = SfDeepRockBlastsCreate();
      vSfDesignSetDeepRockBlasts(design, blasts);
    }
    SfDeepRockBlast* e = pSfDeepRockBlastInsert(blasts, 0.0);
    e->to = 1000.0;
    e->type = type;
    e->depth = depth;
    e->width = width;
    e->slopeLeft = left;
    e->slopeRight = right;
    return e;
  }
  // The KORVA record of layer 2 with one surface per side (width method 0, slope method 0).
  SfKorvaGrading* Korva(double width, double slope, double elevation) {
    SfKorvaGradings* k = pSfDesignGetKorvaGradings(design);
    if (!k) {
      k = SfKorvaGradingsCreate();
      vSfDesignSetKorvaGradings(design, k);
    }
    SfKorvaGrading* g = pSfKorvaGradingAdd(k, lSfLayerIdMake(1, 2));
    for (DLinkList* side : {&g->left, &g->right}) {
      SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(side);
      for (double x : {0.0, 200.0}) {
        SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(s, x);
        c->widthOffset = c->beamSlope = U;
        c->widthCode = c->widthAlignId = -99999;
        c->widthMethod = c->slopeMethod = 0;
        c->width = width;
        c->slope = slope;
        c->elevation = elevation;
      }
    }
    return g;
  }
  // Lines 0 and 1 alike.
  void Top(const std::vector<P>& rows) {
    cs.AddTheo(0, rows);
    cs.AddTheo(1, rows);
  }
  int Stage() { return SfCalcStageTable().korvaGradings(cs.db, cs.section, nullptr, 0, 0); }
};

// ---- deep rock blasts ----

// The reference blast: the bottom 10.0 wide rises 0.5 outward, lies 2.5 too close under the level
// reference surface at its ends and is lowered by that; its ends are tied up to line 0.
TEST(KorvaGradings, BlastBottomLoweredByTheShortfall) {
  Road r;
  r.Top({{-20, 10, C(-3.01)}, {0, 10, 0}, {20, 10, C(3.01)}});
  r.Blast(1, 3.0, 10.0, 0.5);
  EXPECT_EQ(r.Stage(), 1);
  ExpectRows(r.cs.Theo(2), {{-20, 10, C(-5.99)}, {-5, 7, C(-5.08)}, {0, 4.5f, 0}, {5, 7, C(5.08)}, {20, 10, C(5.99)}});
}

// Without a width the symmetric bottom is 400.0 wide, and the one-sided bottoms reach 200.0 to both
// sides of their anchor (type 2 rising toward side 2, type 3 toward side 1).
TEST(KorvaGradings, BlastWidthsWithoutAWidth) {
  const std::vector<P> top = {{-300, 10, C(-4.01)}, {-10, 10, C(-3.01)}, {0, 10, 0}, {10, 10, C(3.01)},
                              {300, 10, C(4.01)}};
  {
    Road r;
    r.Top(top);
    r.Blast(1, 1.0, U, 0.0);
    EXPECT_EQ(r.Stage(), 1);
    ExpectRows(r.cs.Theo(2),
               {{-300, 10, C(-5.99)}, {-200, 9, C(-5.08)}, {0, 9, 0}, {200, 9, C(5.08)}, {300, 10, C(5.99)}});
  }
  for (int type : {2, 3}) {
    Road r;
    r.Top(top);
    r.Blast(type, 1.0, U, -0.01);
    EXPECT_EQ(r.Stage(), 1) << type;
    const SfSectionLine* line = r.cs.Theo(2);
    ASSERT_NE(line, nullptr) << type;
    // The anchor is the last road point of the side before 3.9999: offset 10 or -10.
    const float a = type == 2 ? 10.0f : -10.0f, out = type == 2 ? 1.0f : -1.0f;
    const SfSectionPoint* rising = pSfSectLineFindCode(line, C(out * 5.08));
    const SfSectionPoint* falling = pSfSectLineFindCode(line, C(-out * 5.08));
    ASSERT_NE(rising, nullptr) << type;
    ASSERT_NE(falling, nullptr) << type;
    EXPECT_FLOAT_EQ(rising->offset, a + out * 200.0f) << type;
    EXPECT_FLOAT_EQ(rising->height, 11.0f) << type;
    EXPECT_FLOAT_EQ(falling->offset, a - out * 200.0f) << type;
    EXPECT_FLOAT_EQ(falling->height, 7.0f) << type;
  }
}

// Blasts that give no line 2.
TEST(KorvaGradings, BlastsWithoutALine) {
  const std::vector<P> top = {{-20, 10, C(-3.01)}, {0, 10, 0}, {20, 10, C(3.01)}};
  struct Case {
    const char* what;
    int type;
    double depth, left;
    int surface;
  };
  const std::vector<Case> cases = {
      {"one-sided without a left slope", 2, 1.0, U, 0},
      {"type 3 without a left slope", 3, 1.0, U, 0},
      {"type 1 without a left slope or a 1.01 or 1.02 segment", 1, 1.0, U, 0},
      {"type 0", 0, 1.0, 0.1, 0},
      {"unknown type", 5, 1.0, 0.1, 0},
      {"undefined depth", 1, U, 0.1, 0},
      {"missing reference surface", 1, 1.0, 0.1, 7},
      {"reference surface without a height at the anchor", 1, 1.0, 0.1, 5},
  };
  for (const Case& c : cases) {
    Road r;
    r.Top(top);
    r.cs.AddTheo(5, {{2, 10, 0}, {20, 10, 0}});
    r.Blast(c.type, c.depth, 10.0, c.left)->surface = c.surface;
    EXPECT_EQ(r.Stage(), 0) << c.what;
    EXPECT_EQ(r.cs.Theo(2), nullptr) << c.what;
  }
}

// The bottom slopes of types 1 and 4 from the record or from line 0's 1.01 and 1.02 segments.
TEST(BlastBottomSlopes, FromTheRecordOrLine0) {
  struct Case {
    const char* what;
    std::vector<P> top;
    int type;
    double left, right;
    int result;
    double wantLeft, wantRight;
  };
  const std::vector<P> both = {{-3.5f, 9.93f, C(-1.01)}, {0, 10, 0}, {3.5f, 9.93f, C(1.01)}};
  const std::vector<P> rightOnly = {{0, 10, 0}, {3.5f, 9.93f, C(1.01)}};
  const std::vector<P> vertical = {{0, 10, 0}, {3.5f, 9.93f, C(1.02)}, {3.5f, 9.5f, C(1.01)}, {7, 9.43f, C(1.02)}};
  const std::vector<Case> cases = {
      {"type 1 with a left slope", both, 1, 0.5, U, 1, 0.5, 0.5},
      {"type 1 from the 1.01 segments", both, 1, U, U, 1, -0.02, -0.02},
      {"type 4 with one slope", both, 4, 0.3, U, 1, 0.3, -0.02},
      {"type 4 with both", both, 4, 0.3, 0.4, 1, 0.3, 0.4},
      {"one side takes the other's", rightOnly, 4, U, U, 1, -0.02, -0.02},
      {"a vertical 1.01 segment: 1.02", vertical, 1, U, U, 1, -0.02, -0.02},
      {"no segment", {{0, 10, 0}, {5, 9, C(2.01)}}, 1, U, U, 0, U, U},
  };
  for (const Case& c : cases) {
    vnt_test::CalcSection cs;
    cs.AddTheo(0, c.top);
    double l = 0, r = 0;
    EXPECT_EQ(boSfXsBlastBottomSlopes(cs.db, cs.section, c.type, c.left, c.right, &r, &l), c.result) << c.what;
    EXPECT_NEAR(l, c.wantLeft, 1e-5) << c.what;
    EXPECT_NEAR(r, c.wantRight, 1e-5) << c.what;
  }
}

// ---- KORVA special grading of layer 2 ----

// The record lays line 2 out below the centre of line 0 by the first elevation; the minimum-depth
// iteration lowers it until line 0 lies that far above it everywhere on the road; the ends are tied
// to line 0.
TEST(KorvaGradings, KorvaLayer2KeepsItsDepthBelowLine0) {
  for (bool iterate : {false, true}) {
    Road r;
    if (!iterate) vSfDesignSetBuildSetting(r.design, 0x10000, 0);
    r.cs.AddTheo(0, {{-10, 10, C(-3.01)}, {0, 10.2f, 0}, {10, 10, C(3.01)}});
    r.Korva(8.0, 0.0, 0.5);
    r.Blast(1, 3.0, 10.0, 0.5);  // never used: the record gives the line
    EXPECT_EQ(r.Stage(), 1) << iterate;
    const float h = iterate ? 9.54f : 9.7f;
    const std::vector<P> rows = vnt_test::RowsOf(r.cs.Theo(2));
    ASSERT_EQ(rows.size(), 5u) << iterate;
    const std::vector<P> want = {{-10, 10}, {-8, h}, {0, h}, {8, h}, {10, 10}};
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_NEAR(rows[i].offset, want[i].offset, 1e-4) << iterate << " " << i;
      EXPECT_NEAR(rows[i].height, want[i].height, 1e-4) << iterate << " " << i;
    }
    EXPECT_EQ(rows.front().code, C(-5.99));
    EXPECT_EQ(rows.back().code, C(5.99));
  }
}

// With the trim to region polygon 6 (BUILDSETTINGS bit 0x200000) the line keeps to the rock: its ends
// outside move onto the rock outline. Without region polygons the KORVA line goes and the blast, whose
// line the trim removes as well, still answers 1.
TEST(KorvaGradings, TrimToTheRockRegion) {
  {
    Road r;
    vSfDesignSetBuildSetting(r.design, 0x200000 | 0x10000, 0);
    vSfDesignSetBuildSetting(r.design, 0x200000, 1);
    r.cs.AddTheo(0, {{-10, 10, C(-3.01)}, {0, 10.2f, 0}, {10, 10, C(3.01)}});
    r.Korva(8.0, 0.0, 0.5);
    const vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), 6, vnt_test::Box(-6, 0, 6, 9.8));
    EXPECT_EQ(SfCalcStageTable().korvaGradings(r.cs.db, r.cs.section, regions.get(), 0, 0), 1);
    const std::vector<P> rows = vnt_test::RowsOf(r.cs.Theo(2));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<P> want = {{-6, 9.7f}, {0, 9.7f}, {6, 9.7f}};
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_NEAR(rows[i].offset, want[i].offset, 1e-4) << i;
      EXPECT_NEAR(rows[i].height, want[i].height, 1e-4) << i;
    }
  }
  {
    Road r;
    vSfDesignSetBuildSetting(r.design, 0x200000, 1);
    r.Top({{-20, 10, C(-3.01)}, {0, 10, 0}, {20, 10, C(3.01)}});
    r.Korva(8.0, 0.0, 0.5);
    r.Blast(1, 3.0, 10.0, 0.5);
    EXPECT_EQ(r.Stage(), 1);
    EXPECT_EQ(r.cs.Theo(2), nullptr);
  }
}

// A SURFGEN group of line 2 wins over the KORVA record and the blast; without BUILDSETTINGS bit 0x20
// neither of these builds line 2, the stage answers 0 and the driver's flag-8 pass does not run the
// second pavement stage.
int gStage2Runs = 0;
void CountStage2(SfDb*, SfSection*, const GrPolygonSet*, bool) { ++gStage2Runs; }

TEST(KorvaGradings, SourcesOfLine2AndTheSecondPavementStage) {
  {
    Road r;
    r.Top({{-20, 100, C(-3.01)}, {0, 100, 0}, {20, 100, C(3.01)}});
    r.road.Group(2, {{C(-1.01), 3.5, -0.025}, {C(1.01), 3.5, -0.025}});
    r.Korva(8.0, 0.0, 0.5);
    r.Blast(1, 3.0, 10.0, 0.5);
    EXPECT_NE(r.Stage(), 0);
    ExpectRows(r.cs.Theo(2), {{-3.5f, 99.9125f, C(-1.01)}, {0, 100, 0}, {3.5f, 99.9125f, C(1.01)}});
  }
  SfCalcStages table = SfCalcDefaultStages();
  table.pavementStage2 = CountStage2;
  const SfCalcStages* before = pSfCalcStagesUse(&table);
  for (bool bit : {false, true}) {
    Road r;
    if (!bit) vSfDesignSetBuildSetting(r.design, 0x20, 0);
    r.Top({{-20, 10, C(-3.01)}, {0, 10, 0}, {20, 10, C(3.01)}});
    r.Korva(8.0, 0.0, 0.5);
    r.Blast(1, 3.0, 10.0, 0.5);
    gStage2Runs = 0;
    iSfCalcSectionStages(r.cs.db, r.cs.section, kSfCalcStageGradings, 0, 0, nullptr);
    EXPECT_EQ(gStage2Runs, bit ? 1 : 0);
    EXPECT_EQ(r.cs.Theo(2) != nullptr, bit);
  }
  pSfCalcStagesUse(before);
}

// ---- ties and clips ----

TEST(TieGradingEnd, DrawnInDroppedOrSloped) {
  vnt_test::CalcSection cs;
  cs.AddTheo(0, {{-10, 10, C(-3.01)}, {0, 10, 0}, {6, 10, C(3.01)}});
  {  // An end beyond the tie point is drawn in to it, and the line rises to line 0 there.
    SfSectionLine* line = cs.AddTheo(2, {{0, 8, 0}, {4, 8, 0}, {9, 8, 0}});
    SfCode limit = kSfUndefined;
    EXPECT_EQ(iSfXsTieGradingEnd(cs.db, nullptr, cs.section, line, pSfSectLineGetLastPt(line), 2, &limit, 10.0, false),
              1);
    EXPECT_EQ(limit, C(3.01));
    ExpectRows(line, {{0, 8, 0}, {4, 8, 0}, {6, 8, 0}, {6, 10, C(5.99)}});
  }
  {  // An end under a vertical step at the tie point drops onto it.
    SfSectionLine* line = cs.AddTheo(2, {{0, 8, 0}, {6, 8, 0}, {6, 9, 0}});
    SfCode limit = C(3.01);
    EXPECT_EQ(iSfXsTieGradingEnd(cs.db, nullptr, cs.section, line, pSfSectLineGetLastPt(line), 2, &limit, 10.0, false),
              1);
    ExpectRows(line, {{0, 8, 0}, {6, 8, 0}, {6, 10, 0}});
  }
  {  // Line 0's cut slope carried down inward places the end: answer 0.
    cs.AddTheo(0, {{0, 10, 0}, {4, 10, C(3.01)}, {6, 12, C(5.01)}});
    SfSectionLine* line = cs.AddTheo(2, {{0, 8, 0}, {5, 8, 0}});
    SfCode limit = kSfUndefined;
    EXPECT_EQ(iSfXsTieGradingEnd(cs.db, nullptr, cs.section, line, pSfSectLineGetLastPt(line), 2, &limit, 200.0, false),
              0);
    ExpectRows(line, {{0, 8, 0}, {2, 8, 0}, {4, 10, C(5.99)}});
  }
}

// Line 0 of a mirrored section falls from the tie point (7.01) straight down at each of its ends (8.01).
// An end of line 2 under it is tied by a new end point at the tie point moved along its inner segment
// onto the corridor above line 0: from below, the segment meets line 0 first at the foot of its drop,
// on the left as on the right.
TEST(TieGradingEnd, ToASurfaceDroppingAtItsEndsAlikeOnBothSides) {
  vnt_test::CalcSection cs;
  cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f, 0}, {4.5f, 10, C(1.02)}, {6, 9.7f, C(7.01)}, {6, 9.4f, C(8.01)}}));
  SfSectionLine* line = cs.AddTheo(2, vnt_test::BothSides({{0, 9.5f, 0}, {6, 9.3f, 0}}));
  for (int side : {1, 2}) {
    SfCode limit = kSfUndefined;
    SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
    EXPECT_EQ(iSfXsTieGradingEnd(cs.db, nullptr, cs.section, line, end, side, &limit, 200.0, false), 1);
  }
  ExpectRows(line, vnt_test::BothSides({{0, 9.5f, 0}, {6, 9.3f, 0}, {6, 9.4f, C(5.99)}}));
}

// An end beyond the tie point at 6 is drawn in onto the line at 6, where the line steps up within 0.001
// (at 6.0005): the step's foot, its inner point, gives the height on both sides of a mirrored section,
// and a new end at the tie point follows.
TEST(TieGradingEnd, DrawnInAtAStepOfTheLineAlikeOnBothSides) {
  vnt_test::CalcSection cs;
  cs.AddTheo(0, vnt_test::BothSides({{0, 10, 0}, {6, 10, C(3.01)}}));
  SfSectionLine* line =
      cs.AddTheo(2, vnt_test::BothSides({{0, 8, 0}, {4, 8, 0}, {6.0005f, 8, 0}, {6.0005f, 9, 0}, {9, 9, 0}}));
  for (int side : {1, 2}) {
    SfCode limit = side == 1 ? C(-3.01) : C(3.01);
    SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
    EXPECT_EQ(iSfXsTieGradingEnd(cs.db, nullptr, cs.section, line, end, side, &limit, 10.0, false), 1);
  }
  ExpectRows(line, vnt_test::BothSides({{0, 8, 0}, {4, 8, 0}, {6, 8, 0}, {6, 10, C(5.99)}}));
}

// The height on a side at an offset, else the side's outermost point: of a vertical step within 0.001
// the inner point on either side.
TEST(HeightAtOrOuter, AStepGivesItsInnerPointOnEitherSide) {
  const vnt_test::Line line(vnt_test::BothSides({{0, 5}, {2, 5}, {3.0005f, 4}, {3.0005f, 6}, {7, 7}}));
  struct Case {
    double at;  // on the right; the left asks at its mirror image
    double h;
  } cases[] = {{3.0, 4.0}, {3.0005, 4.0}, {5.0, 6.0 + 1.9995 / 3.9995}, {9.0, 7.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(dSfXsHeightAtOrOuter(line.line, c.at, 2), c.h, 1e-6) << c.at;
    EXPECT_NEAR(dSfXsHeightAtOrOuter(line.line, -c.at, 1), c.h, 1e-6) << -c.at;
  }
}

// The trim to the rock region: ends outside go until a segment crosses its outline, and the outermost
// kept point moves onto the crossing, keeping its code; without the polygon the line goes.
TEST(TrimLineToRegion, EndsOntoTheOutline) {
  vnt_test::CalcSection cs;
  const vnt_test::PolyPtr rock = vnt_test::MakePolygon(vnt_test::Box(-6, 0, 6, 8));
  const vnt_test::Line regionLine({{-6, 8, 0}, {6, 8, 0}});
  SfSectionLine* line = cs.AddTheo(2, {{-10, 5, C(-5.08)}, {-5, 5, C(-1.01)}, {0, 5, 0}, {5, 5, C(1.01)},
                                       {8, 5, C(5.99)}, {10, 5, C(5.08)}});
  EXPECT_EQ(pSfXsTrimLineToRegion(cs.section, line, nullptr, rock.get(), regionLine.line), line);
  ExpectRows(line, {{-6, 5, C(-5.08)}, {-5, 5, C(-1.01)}, {0, 5, 0}, {5, 5, C(1.01)}, {6, 5, C(5.99)}});
  EXPECT_EQ(pSfXsTrimLineToRegion(cs.section, line, nullptr, nullptr, regionLine.line), nullptr);
  EXPECT_EQ(cs.Theo(2), nullptr);
}

// An end inside the rock region lying on the region line goes when its inner neighbour lies outside.
// Where the region line steps vertically within 0.001 of the end, the step's inner point gives the
// height it is compared with on either side of a mirrored section: 8, not the end's 6 here, so both
// ends stay.
TEST(TrimLineToRegion, AnEndAtAStepOfTheRegionLineAlikeOnBothSides) {
  vnt_test::CalcSection cs;
  const vnt_test::PolyPtr rock = vnt_test::MakePolygon(vnt_test::Box(-6, 0, 6, 8));
  const vnt_test::Line regionLine(vnt_test::BothSides({{0, 8, 0}, {5.0005f, 8, 0}, {5.0005f, 6, 0}, {6, 6, 0}}));
  SfSectionLine* line = cs.AddTheo(2, vnt_test::BothSides({{0, 9, 0}, {5, 6, C(5.99)}}));
  EXPECT_EQ(pSfXsTrimLineToRegion(cs.section, line, nullptr, rock.get(), regionLine.line), line);
  // Clipped to the region, the ends kept and the line's middle above the region left out.
  ExpectRows(line, {{-5, 6, C(-5.99)}, {-5 / 3.0f, 8, 0}, {-5 / 3.0f, vnt_test::G, 0}, {5 / 3.0f, 8, 0},
                    {5, 6, C(5.99)}});
}

// The corridor below line 1 keeps a line with two points in it as it is and empties one without.
TEST(KeepLineInCorridor, TestsTheLineAgainstTheCorridorBelowLine1) {
  vnt_test::CalcSection cs;
  const vnt_test::Line line1({{-10, 10, 0}, {10, 10, 0}});
  SfSectionLine* below = cs.AddTheo(2, {{-20, 5, 0}, {-5, 5, 0}, {5, 5, 0}});
  vSfXsKeepLineInCorridor(cs.section, below, line1.line);
  ExpectRows(below, {{-20, 5, 0}, {-5, 5, 0}, {5, 5, 0}});
  SfSectionLine* above = cs.AddTheo(3, {{-5, 12, 0}, {5, 12, 0}});
  vSfXsKeepLineInCorridor(cs.section, above, line1.line);
  EXPECT_EQ(iSfSectLineCountPts(above), 0);
}

}  // namespace
