// The topsoil removal line: the stretches of line 1 that nothing covers, the sides closed along the
// removed area's outline or by the slope from the pavement bottom, and the switches that keep the line
// away; the overlap index behind the middle part answers as the point search it stands in for.
#include "calc/topsoilremoval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "calc/regions.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"

namespace {

using vnt_test::BothSides;
using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::P;

// A road whose design data hold the build settings given; the section lies at chainage 100.
struct TopsoilRoad {
  explicit TopsoilRoad(int settings = kSfBuildTopsoilLine) {
    design = SfDesignCreate();
    vSfDesignSetBuildSettings(design, settings);
    vSfDbSetDesign(cs.db, design);
  }
  // The stage as the construction driver reaches it.
  const SfSectionLine* Build(const GrPolygonSet* regions = nullptr) {
    SfCalcStageTable().topsoilRemoval(cs.section, pSfDbGetLayerNamesCurrent(cs.db), Theo(), regions, cs.db);
    return cs.Theo(kSfTopsoilLine);
  }
  int Theo() const { return iSfLayerIdGetKind(cs.TheoId(0)); }
  // A topsoil removal entry over chainages 0 to 200 (criteria value and minimum fill height given) and
  // the REMOVALTOPSOILS table switched on.
  void AddTopsoilEntry(int criteria, double minFillHeight) {
    SfTopsoilRemovals* table = SfTopsoilRemovalsCreate();
    SfTopsoilRemoval* e = pSfTopsoilRemovalInsert(table, 0.0);
    e->to = 200.0;
    e->criteria = criteria;
    e->minFillHeight = minFillHeight;
    e->maxTerrainSlope = kSfUndefinedD;
    vSfDesignSetTopsoilRemovals(design, table);
    vSfDesignSetBuildSetting(design, static_cast<int>(kSfBuildTopsoilRemoval), 1);
  }
  void AddUnsuitableEntry() {
    SfUnsuitableSoils* table = SfUnsuitableSoilsCreate();
    SfUnsuitableSoil* e = pSfUnsuitableSoilInsert(table, 0.0);
    e->to = 200.0;
    e->mode = 1;
    vSfDesignSetUnsuitableSoils(design, table);
    vSfDesignSetBuildSetting(design, static_cast<int>(kSfBuildUnsuitableSoil), 1);
  }
  CalcSection cs;
  SfDesign* design = nullptr;  // owned by the database
};

TEST(TopsoilRemoval, TheStageTableRunsTheLine) {
  EXPECT_EQ(SfCalcDefaultStages().topsoilRemoval, &vSfXsBuildTopsoilRemoval);
}

// ---- switches ----

// Lines that give a middle part: line 1 bends below the flat pavement bottom.
void AddMiddleLines(TopsoilRoad& road) {
  road.cs.AddTheo(0, {{-6, 10, -10100}, {0, 10}, {6, 10, 10100}});
  road.cs.AddTheo(1, {{-6, 9}, {0, 8.5f}, {6, 9}});
  road.cs.AddTheo(5, {{-50, 0}, {-49, 0}});
  road.cs.AddTheo(73, {{-6, 9}, {6, 9}});
}

TEST(TopsoilRemoval, SwitchesAndMissingLinesLeaveNoLine) {
  struct Case {
    const char* what;
    int settings;
    int missing;    // a line number left out, -1 none
    bool built;
  };
  const Case cases[] = {
      {"switched on", kSfBuildTopsoilLine, -1, true},
      {"bit 0x1000000 clear", kSfBuildSlopeToRisingRef, -1, false},
      {"no line 5", kSfBuildTopsoilLine, 5, false},
      {"no pavement bottom", kSfBuildTopsoilLine, 73, false},
      {"no line 0", kSfBuildTopsoilLine, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopsoilRoad road(c.settings);
    AddMiddleLines(road);
    road.cs.AddTheo(kSfTopsoilLine, {{0, 0}, {1, 1}});  // an old line never survives
    if (c.missing >= 0) vSfSectRemoveLine(road.cs.section, road.cs.Theo(c.missing));
    const SfSectionLine* line6 = road.Build();
    if (c.built)
      ExpectRows(line6, {{-6, 9}, {0, 8.5f}, {6, 9}});
    else
      EXPECT_EQ(line6, nullptr);
  }
  // Without design data nothing is built either.
  CalcSection cs;
  cs.AddTheo(0, {{-6, 10}, {6, 10}});
  cs.AddTheo(1, {{-6, 9}, {6, 9}});
  cs.AddTheo(5, {{-50, 0}, {-49, 0}});
  cs.AddTheo(73, {{-6, 9}, {6, 9}});
  cs.AddTheo(kSfTopsoilLine, {{0, 0}, {1, 1}});
  vSfXsBuildTopsoilRemoval(cs.section, nullptr, iSfLayerIdGetKind(cs.TheoId(0)), nullptr, cs.db);
  EXPECT_EQ(cs.Theo(kSfTopsoilLine), nullptr);
}

// ---- middle part ----

// Line 1 has three stretches: A (-6, 9)-(-2, 9.2), B (-2, 9.2)-(2, 9.2) under the pavement bottom and
// C (2, 9.2)-(6, 9). A covering line that holds A (or only shares A's end and runs on along it) takes
// A out; A then leaves only C. A segment of no listed line, or one that only touches A, keeps it.
TEST(TopsoilRemoval, TheMiddlePartHoldsWhatNoListedLineCovers) {
  const std::vector<P> withA = {{-6, 9}, {-2, 9.2f}, {-2, G}, {2, 9.2f}, {6, 9}};
  const std::vector<P> withoutA = {{2, 9.2f}, {6, 9}};
  struct Case {
    const char* what;
    int number;             // the line that holds the covering rows; -1 none
    std::vector<P> rows;    // its rows
    std::vector<P> line6;
  };
  const Case cases[] = {
      {"nothing covers A", -1, {}, withA},
      {"line 0 holds A", 0, {{-8, 8.9f}, {-6, 9}, {-2, 9.2f}, {0, 10}}, withoutA},
      {"line 5 holds A", 5, {{-6, 9}, {-2, 9.2f}}, withoutA},
      {"line 9 holds A", 9, {{-6, 9}, {-2, 9.2f}}, withoutA},
      {"line 14 holds A", 14, {{-6, 9}, {-2, 9.2f}}, withoutA},
      {"a longer collinear segment from A's end", 14, {{-10, 8.8f}, {-2, 9.2f}}, withoutA},
      {"A within 0.001", 9, {{-6, 9.0005f}, {-2, 9.2f}}, withoutA},
      {"line 12 is not listed", 12, {{-6, 9}, {-2, 9.2f}}, withA},
      {"A only touched at one end", 9, {{-6, 9}, {-4, 12}}, withA},
      {"A off by 0.01", 9, {{-6, 9.01f}, {-2, 9.2f}}, withA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopsoilRoad road;
    road.cs.AddTheo(0, {{-50, 20}, {50, 20}});
    road.cs.AddTheo(1, {{-6, 9}, {-2, 9.2f}, {2, 9.2f}, {6, 9}});
    road.cs.AddTheo(5, {{-50, 0}, {-49, 0}});
    road.cs.AddTheo(73, {{-2, 9.2f}, {2, 9.2f}});
    if (c.number >= 0) road.cs.AddTheo(c.number, c.rows);
    ExpectRows(road.Build(), c.line6);
  }
}

// A vertical step of line 1 is never a stretch, gaps of line 1 end stretches, and the codes and arcs
// of the copied points come along.
TEST(TopsoilRemoval, StepsAndGapsOfLine1AreLeftOut) {
  TopsoilRoad road;
  road.cs.AddTheo(0, {{-50, 20}, {50, 20}});
  SfSectionLine* line1 =
      road.cs.AddTheo(1, {{-6, 9, -50100}, {-6, 8, -40100}, {-3, 8, -10100}, {-3, G}, {3, 8, 10100}, {6, 8.5f, 50100}});
  pSfSectLineGetLastPt(line1)->arc = 12.5f;  // the arc of (3, 8)-(6, 8.5)
  road.cs.AddTheo(5, {{-50, 0}, {-49, 0}});
  road.cs.AddTheo(73, {{-40, 1}, {-39, 1}});
  const SfSectionLine* line6 = road.Build();
  ExpectRows(line6, {{-6, 8, -40100}, {-3, 8, -10100}, {-3, G}, {3, 8, 10100}, {6, 8.5f, 50100}});
  EXPECT_FLOAT_EQ(pSfSectLineGetLastPt(line6)->arc, 12.5f);
}

// A point doubled in line 1 (two codes at one place) between two uncovered stretches: line 6 runs on
// through one point there, the inner one on either side, which holds the arc of the stretch inward of
// it; the sides mirror to the bit, also raised.
TEST(TopsoilRemoval, ADoubledPointOfLine1KeepsItsInnerCodeOnBothSides) {
  for (const float lift : {0.0f, 1500.0f}) {
    SCOPED_TRACE(lift);
    TopsoilRoad road;
    road.cs.AddTheo(0, {{-50, 20 + lift}, {50, 20 + lift}});
    const std::vector<P> right = {{0, 8.5f + lift},         {3, 8.5f + lift, 10100}, {5, 9.0543f + lift, 10200},
                                  {5, 9.0543f + lift, 10300}, {6, 8.8f + lift, 10400}};
    SfSectionLine* line1 = road.cs.AddTheo(1, BothSides(right));
    // The arcs of the stretches between 3 and 5, held by their outer ends (the inner points at +-5).
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line1); p; p = pSfSectPtGetNext(p)) {
      if (std::abs(iSfSectPtGetCode(p)) == 10200) p->arc = p->offset < 0 ? -12.5f : 12.5f;
    }
    road.cs.AddTheo(5, {{-50, 0}, {-49, 0}});
    road.cs.AddTheo(73, {{-40, 1}, {-39, 1}});
    const SfSectionLine* line6 = road.Build();
    ExpectRows(line6, BothSides({{0, 8.5f + lift}, {3, 8.5f + lift, 10100}, {5, 9.0543f + lift, 10200},
                                 {6, 8.8f + lift, 10400}}));
    const std::vector<P> rows = vnt_test::RowsOf(line6);
    for (size_t k = 0, n = rows.size(); k < n; ++k) {
      EXPECT_EQ(rows[k].offset, -rows[n - 1 - k].offset) << k;
      EXPECT_EQ(rows[k].height, rows[n - 1 - k].height) << k;
      EXPECT_EQ(rows[k].code, -rows[n - 1 - k].code) << k;
    }
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line6); p; p = pSfSectPtGetNext(p)) {
      if (std::abs(p->offset) == 5.0f) {
        EXPECT_EQ(p->arc, p->offset < 0 ? -12.5f : 12.5f) << p->offset;
      }
    }
  }
}

// ---- the slope from the pavement bottom ----

// A cut on both sides: line 0 (and line 1 along it) runs down into a ditch and up the cut slope; the
// pavement bottom ends at (6, 9.2) falling 0.1 outward, and line 5 holds its ends. Line 1's ends have
// no point of line 5 at their offsets, so each side is closed by the slope.
struct CutCase {
  const char* what;
  int settings;
  std::vector<P> line0;  // right side, mirrored
  std::vector<P> line6;  // right side, mirrored; empty: no line
};

const std::vector<P> kShallowCut = {{0, 10}, {5, 10, 10100}, {6, 9.6f, 40100}, {8, 9.6f, 40200}, {10, 10.4f, 60100}};
const std::vector<P> kDeepCut = {{0, 10}, {5, 10, 10100}, {6, 8.6f, 40100}, {8, 8.6f, 40200}, {10, 10.4f, 60100}};

void RunCut(const CutCase& c) {
  SCOPED_TRACE(c.what);
  TopsoilRoad road(c.settings);
  road.cs.AddTheo(0, BothSides(c.line0));
  road.cs.AddTheo(1, BothSides(c.line0));
  const std::vector<P> bottom = BothSides({{0, 9.3f}, {5, 9.3f, 10100}, {6, 9.2f, 10200}});
  road.cs.AddTheo(5, bottom);
  road.cs.AddTheo(73, bottom);
  const SfSectionLine* line6 = road.Build();
  if (c.line6.empty()) {
    EXPECT_EQ(line6, nullptr);
    return;
  }
  std::vector<P> rows = BothSides(c.line6);
  rows.insert(rows.begin() + static_cast<long>(c.line6.size()), P{-6, G});
  ExpectRows(line6, rows);
}

TEST(TopsoilRemoval, TheSlopeFromThePavementBottomEndsOnLine0) {
  // y = 9.2 - 0.1 (x - 6) meets the ditch's outer slope y = 8.6 + 0.9 (x - 8) at x = 8.4.
  RunCut({"the slope meets line 0", kSfBuildTopsoilLine, kDeepCut, {{6, 9.2f}, {8.4f, 8.96f}}});
  // Line 0 stays above the slope for 20.0: the end goes, and the single point with it.
  RunCut({"the slope meets nothing", kSfBuildTopsoilLine, kShallowCut, {}});
  // With 0x40000 the slope goes on to where it meets the cut slope (8, 9.6)-(10, 10.4) extended
  // inward beyond (8, 9.6): at x = 6.8; that point follows with the code 0 raised by one minor step.
  const SfCode next = iSfCodeAddMinor(0, kSfSideRight, 1);
  RunCut({"with 0x40000 it goes on to the rising cut slope", kSfBuildTopsoilLine | kSfBuildSlopeToRisingRef,
          kShallowCut, {{6, 9.2f}, {6.8f, 9.12f}, {8, 9.6f, next}}});
}

// The slope is left out where line 6 already has the bottom's end, where line 5 goes on outward from
// it in a cut (a point of major 7 on line 0), or where the bottom's end segment is vertical.
TEST(TopsoilRemoval, TheSlopeNeedsAFreeEndOfThePavementBottom) {
  struct Case {
    const char* what;
    std::vector<P> line0;   // right side, mirrored
    std::vector<P> line5;   // right side, mirrored
    std::vector<P> bottom;  // right side, mirrored
    bool slope;
  };
  const std::vector<P> bottom = {{0, 9.3f}, {5, 9.3f, 10100}, {6, 9.2f, 10200}};
  const std::vector<P> cut7 = {{0, 10}, {5, 10, 10100}, {6, 8.6f, 40100}, {8, 8.6f, 40200}, {10, 10.4f, 70100}};
  const Case cases[] = {
      {"line 5 ends at the bottom's end", cut7, bottom, bottom, true},
      {"line 5 goes on outward in a cut", cut7, {{0, 9.3f}, {6, 9.2f, 10200}, {7, 9, 50100}}, bottom, false},
      {"line 5 goes on outward without a cut", kDeepCut, {{0, 9.3f}, {6, 9.2f, 10200}, {7, 9, 50100}}, bottom, true},
      {"line 5 has no point there", kDeepCut, {{0, 9.3f}, {5.5f, 9.2f, 10200}}, bottom, false},
      {"a vertical end segment", kDeepCut, bottom, {{0, 9.3f}, {6, 9.3f, 10100}, {6, 9.2f, 10200}}, false},
      // Line 5 standing vertically at the bottom's end goes on outward from its innermost point there,
      // on either side.
      {"line 5 goes on down from the bottom's end in a cut", cut7,
       {{0, 9.3f}, {5, 9.3f, 10100}, {6, 9.2f, 10200}, {6, 9.1f, 10300}}, bottom, false},
      {"line 5 goes on down from the bottom's end without a cut", kDeepCut,
       {{0, 9.3f}, {5, 9.3f, 10100}, {6, 9.2f, 10200}, {6, 9.1f, 10300}}, bottom, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopsoilRoad road;
    road.cs.AddTheo(0, BothSides(c.line0));
    road.cs.AddTheo(1, BothSides(c.line0));
    road.cs.AddTheo(5, BothSides(c.line5));
    road.cs.AddTheo(73, BothSides(c.bottom));
    const SfSectionLine* line6 = road.Build();
    if (!c.slope) {
      EXPECT_EQ(line6, nullptr);
      continue;
    }
    ExpectRows(line6, {{-8.4f, 8.96f}, {-6, 9.2f}, {-6, G}, {6, 9.2f}, {8.4f, 8.96f}});
  }
}

// ---- the sides along the removed area ----

// The ground body (region 99) has its top at 6.0 from -16 to 16, notches down to the bottom at +-18
// (which split its outline) and rises from +-20 to 7.0 at +-30.
GrPolygon* AddGround(GrPolygonSet* set, int number, double top) {
  return vnt_test::AddRegion(set, number,
                             {{-30, 0}, {30, 0}, {30, top + 1}, {20, top}, {18, 0.5}, {16, top}, {-16, top},
                              {-18, 0.5}, {-20, top}, {-30, top + 1}});
}

// A fill whose slopes end above the ground at +-11; line 1 reaches the ground there, line 0 ends at
// (+-25, 6.8) with code 8.01, 0.3 above the rising ground (6.5 there), so that each side closes on the
// ground below it. Line 5 holds line 1, so the sides start from line 1's ends; the pavement bottom ends
// at (+-6, 9.3), falling 1:30 outward, below line 0's fill slope.
void AddFill(TopsoilRoad& road, float line1End = 6.0f) {
  road.cs.AddTheo(0, BothSides({{0, 10}, {5, 10, 10100}, {11, 6.5f, 50100}, {25, 6.8f, 80100}}));
  const std::vector<P> line1 = BothSides({{0, 9.5f}, {6, 9.3f, 10200}, {11, line1End, 50100}});
  road.cs.AddTheo(1, line1);
  road.cs.AddTheo(5, line1);
  road.cs.AddTheo(73, BothSides({{0, 9.5f}, {6, 9.3f, 10200}}));
}

TEST(TopsoilRemoval, ASideFollowsTheGroundOutlineToTheEndOfLine0) {
  TopsoilRoad road;
  AddFill(road);
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  AddGround(regions.get(), kSfRegionUnion99, 6.0);
  // Each side: line 1's end, the outline's points up to line 0's end with a gap where the outline is
  // split, and the ground below line 0's end with its code.
  ExpectRows(road.Build(regions.get()), {{-25, 6.5f, -80100},
                                         {-20, 6},
                                         {-20, G},
                                         {-16, 6},
                                         {-11, 6, -50100},
                                         {-11, G},
                                         {11, 6, 50100},
                                         {16, 6},
                                         {16, G},
                                         {20, 6},
                                         {25, 6.5f, 80100}});
}

// The ground body stepping vertically at +-11, where line 1 ends on the step: from 5.5 inside up to 6.0
// outside, or from 6.0 down to 5.5. Each side goes on from line 1's end along the ground: from the step's
// outer end straight on outward, from its inner end along the step first; never down or up the step and
// back, and the left as the right, also with every height raised by 1500.
TEST(TopsoilRemoval, ASideLeavesAStepOfTheGroundFromLine1sEnd) {
  struct Case {
    const char* what;
    float inner, outer;  // the ground's height inside and outside the step
    float start;         // line 1's end on the step
    float lift;
  };
  const Case cases[] = {
      {"up, from its outer end", 5.5f, 6.0f, 6.0f, 0},
      {"up, from its inner end", 5.5f, 6.0f, 5.5f, 0},
      {"down, from its outer end", 6.0f, 5.5f, 5.5f, 0},
      {"down, from its inner end", 6.0f, 5.5f, 6.0f, 0},
      {"up, from its outer end, raised", 5.5f, 6.0f, 6.0f, 1500},
      {"down, from its inner end, raised", 6.0f, 5.5f, 6.0f, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float l = c.lift;
    TopsoilRoad road;
    road.cs.AddTheo(0, BothSides({{0, 10 + l}, {5, 10 + l, 10100}, {11, 6.5f + l, 50100}, {25, 6.8f + l, 80100}}));
    const std::vector<P> line1 = BothSides({{0, 9.5f + l}, {6, 9.3f + l, 10200}, {11, c.start + l, 50100}});
    road.cs.AddTheo(1, line1);
    road.cs.AddTheo(5, line1);
    road.cs.AddTheo(73, BothSides({{0, 9.5f + l}, {6, 9.3f + l, 10200}}));
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), kSfRegionUnion99,
                        {{-30, l}, {30, l}, {30, c.outer + 1 + l}, {20, c.outer + l}, {11, c.outer + l},
                         {11, c.inner + l}, {-11, c.inner + l}, {-11, c.outer + l}, {-20, c.outer + l},
                         {-30, c.outer + 1 + l}});
    std::vector<P> right = {{11, c.start + l, 50100}};
    if (c.start != c.outer) right.push_back({11, c.outer + l});
    right.push_back({20, c.outer + l});
    right.push_back({25, c.outer + 0.5f + l, 80100});  // the ground below line 0's end
    std::vector<P> rows = BothSides(right);
    rows.insert(rows.begin() + static_cast<long>(right.size()), P{-11, G});
    ExpectRows(road.Build(regions.get()), rows);
  }
}

// A fill on falling ground whose slope never meets the ground: line 0 falls from (5, 10) to its end at
// the section's edge (30, 5.5), 1.5 above the ground. Each side follows the ground from line 1's end at
// (11, 6) and ends on the ground at line 0's end offset, never climbing through the fill to line 0's end
// and never above line 0: at the ground's corner there, on the ground running on beyond it, at the end
// of a ground step there that the side comes to first, straight down or as a face a few millimetres
// wide across the end's offset (not part way down the face). An end within 0.01 of the ground is on it and
// stays. The left as the right, also raised by 1500.
TEST(TopsoilRemoval, ASideEndsOnTheGroundBelowAnEndOfLine0InTheAir) {
  struct Case {
    const char* what;
    std::vector<P> ground;  // the ground's top beyond line 1's end, right side, mirrored
    float end;              // line 0's end height at 30
    float last;             // the side's height at 30
    float lift;
  };
  const std::vector<P> corner = {{20, 5}, {25, 4.5f}, {30, 4}};
  const std::vector<P> beyond = {{20, 5}, {28, 4.2f}, {32, 3.8f}};
  const std::vector<P> step = {{20, 5}, {28, 4.2f}, {30, 4}, {30, 3}, {32, 2.8f}};
  const std::vector<P> face = {{20, 5}, {28, 4.2f}, {29.998f, 4}, {30.002f, 3}, {32, 2.8f}};  // 4 mm wide
  const Case cases[] = {
      {"the ground's corner at the end", corner, 5.5f, 4, 0},
      {"the ground running on beyond the end", beyond, 5.5f, 4, 0},
      {"a step of the ground at the end", step, 5.5f, 4, 0},
      {"a step of the ground as a face 4 mm wide across the end", face, 5.5f, 4, 0},
      {"the end within 0.01 above the ground", corner, 4.008f, 4.008f, 0},
      {"the ground's corner at the end, raised", corner, 5.5f, 4, 1500},
      {"the ground running on beyond the end, raised", beyond, 5.5f, 4, 1500},
      {"a step of the ground at the end, raised", step, 5.5f, 4, 1500},
      {"a step of the ground as a face 4 mm wide across the end, raised", face, 5.5f, 4, 1500},
      {"the end within 0.01 above the ground, raised", corner, 4.008f, 4.008f, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float l = c.lift;
    TopsoilRoad road;
    road.cs.AddTheo(0, BothSides({{0, 10 + l}, {5, 10 + l, 10100}, {30, c.end + l, 80100}}));
    const std::vector<P> line1 = BothSides({{0, 9.5f + l}, {6, 9.3f + l, 10200}, {11, 6 + l, 50100}});
    road.cs.AddTheo(1, line1);
    road.cs.AddTheo(5, line1);
    road.cs.AddTheo(73, BothSides({{0, 9.5f + l}, {6, 9.3f + l, 10200}}));
    // The ground body: flat at 6 out to +-11, then falling as the case draws it.
    std::vector<P> top = {{0, 6}, {11, 6}};
    top.insert(top.end(), c.ground.begin(), c.ground.end());
    const std::vector<P> tops = BothSides(top);
    const float edge = tops.back().offset;
    std::vector<GeoPoint2d> ring = {{-edge, l - 10.0}, {edge, l - 10.0}};
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) ring.push_back({it->offset, it->height + l});
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), kSfRegionUnion99, ring);
    std::vector<P> right = {{11, 6 + l, 50100}};
    for (const P& g : c.ground)
      if (g.offset < 30) right.push_back({g.offset, g.height + l});
    right.push_back({30, c.last + l, 80100});
    std::vector<P> rows = BothSides(right);
    rows.insert(rows.begin() + static_cast<long>(right.size()), P{-11, G});
    ExpectRows(road.Build(regions.get()), rows);
  }
}

// The slope from the pavement bottom (6, 9.3), y = 9.3 - (x - 6) / 30, meets line 0's fill slope
// y = 10 - 3.5 (x - 5) / 6 at x = 6.21212.
const std::vector<P> kFillSlopeLeft = {{-6.212121f, 9.292929f}, {-6, 9.3f}, {-6, G}};
const std::vector<P> kFillSlopeRight = {{6, 9.3f}, {6.212121f, 9.292929f}};

// Line 1 ending 0.5 above the ground is not on the outline: the side falls back to the slope from the
// pavement bottom.
TEST(TopsoilRemoval, AStartOffTheOutlineFallsBackToTheSlope) {
  TopsoilRoad road;
  AddFill(road, 6.5f);
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  AddGround(regions.get(), kSfRegionUnion99, 6.0);
  std::vector<P> rows = kFillSlopeLeft;
  rows.insert(rows.end(), kFillSlopeRight.begin(), kFillSlopeRight.end());
  ExpectRows(road.Build(regions.get()), rows);
}

// The area followed: 99 when forced or without a removal that applies; 96 for a topsoil removal
// that is switched on by its criteria value or meets its criteria; 97 for an unsuitable soil. Each
// region's top lies at its own height, so only a start on the chosen one finds its outline.
TEST(TopsoilRemoval, TheSideChoosesTheRemovedArea) {
  struct Case {
    const char* what;
    int force;
    int topsoil;        // -1 no entry, else its criteria value
    double minFill;     // of the topsoil entry
    bool unsuitable;
    int region;         // the area followed
  };
  const Case cases[] = {
      {"no entries", 0, -1, 0.0, false, 99},
      {"forced", 1, 1, 0.0, true, 99},
      {"topsoil switched on", 0, 1, kSfUndefinedD, false, 96},
      {"topsoil criteria not met", 0, 0, kSfUndefinedD, false, 99},
      {"topsoil criteria met", 0, 0, 100.0, false, 96},
      {"unsuitable soil", 0, -1, 0.0, true, 97},
      {"both, criteria not met", 0, 0, kSfUndefinedD, true, 97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopsoilRoad road;
    if (c.topsoil >= 0) road.AddTopsoilEntry(c.topsoil, c.minFill);
    if (c.unsuitable) road.AddUnsuitableEntry();
    const SfSectionLine* line0 =
        road.cs.AddTheo(0, BothSides({{0, 10}, {5, 10, 10100}, {11, 6.5f, 50100}, {25, 6.8f, 79900}}));
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    AddGround(regions.get(), kSfRegionUnion99, 6.0);
    AddGround(regions.get(), kSfRegionUnion96, 5.0);
    AddGround(regions.get(), kSfRegionUnion97, 4.0);
    vnt_test::AddRegion(regions.get(), kSfRegionTopsoil, vnt_test::Box(-30, 5, 30, 6));
    vnt_test::AddRegion(regions.get(), kSfRegionUnsuitable, vnt_test::Box(-30, 4, 30, 5));
    for (int region : {99, 96, 97}) {
      SCOPED_TRACE(region);
      vnt_test::Line start({{11, region == 99 ? 6.0f : region == 96 ? 5.0f : 4.0f, 50100}});
      SfSectionLine* line6 = road.cs.AddTheo(kSfTopsoilLine, {});
      const int found = iSfXsBuildTopsoilSide(road.cs.db, road.cs.section, line6, start.At(0), line0, nullptr,
                                              kSfSideRight, regions.get(), c.force);
      EXPECT_EQ(found, region == c.region ? 1 : 0);
      if (!found) {
        EXPECT_EQ(iSfSectLineCountPts(line6), 0);
      }
    }
  }
}

// A removal (regions 96 and 97) stops at the outer point of line 3, or at line 0's point 7.99 (or the
// point just inside where it would lie), when that lies lower than line 0's end. Line 0's end and line
// 3's point lie above the ground body's surface (6.5 at 25, 6.2 at 22): the side closes there on the
// surface, up from the removal's bottom; at 7.99 the surface has a gap (the notch at 18), and the point
// stays.
TEST(TopsoilRemoval, ARemovalStopsAtALowerStopPoint) {
  struct Case {
    const char* what;
    std::vector<P> line0;  // right side
    std::vector<P> line3;  // empty: none
    std::vector<P> line6;
  };
  const std::vector<P> line0 = {{0, 10}, {5, 10, 10100}, {11, 6.5f, 50100}, {25, 6.8f, 79900}};
  const Case cases[] = {
      {"line 0's end", line0, {}, {{11, 5, 50100}, {16, 5}, {16, G}, {20, 5}, {25, 6.5f, 79900}}},
      {"line 3's outer point", line0, {{-22, 6.4f, -70100}, {0, G}, {22, 6.4f, 70100}},
       {{11, 5, 50100}, {16, 5}, {16, G}, {20, 5}, {22, 6.2f, 70100}}},
      {"line 3 higher than the end", line0, {{-22, 7, -70100}, {0, G}, {22, 7, 70100}},
       {{11, 5, 50100}, {16, 5}, {16, G}, {20, 5}, {25, 6.5f, 79900}}},
      {"line 0's point 7.99",
       {{0, 10}, {5, 10, 10100}, {11, 6.5f, 50100}, {17, 6.6f, 79900}, {25, 6.8f, 80100}},
       {},
       {{11, 5, 50100}, {16, 5}, {16, G}, {17, 6.6f, 79900}}},
      {"the point just inside 7.99",
       {{0, 10}, {5, 10, 10100}, {11, 6.5f, 50100}, {25, 6.8f, 80100}},
       {},
       {{11, 5, 50100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopsoilRoad road;
    road.AddTopsoilEntry(1, kSfUndefinedD);
    const SfSectionLine* line0 = road.cs.AddTheo(0, c.line0);
    const SfSectionLine* line3 = c.line3.empty() ? nullptr : road.cs.AddTheo(3, c.line3);
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    AddGround(regions.get(), kSfRegionUnion99, 6.0);
    AddGround(regions.get(), kSfRegionUnion96, 5.0);
    vnt_test::AddRegion(regions.get(), kSfRegionTopsoil, vnt_test::Box(-30, 5, 30, 6));
    vnt_test::Line start({{11, 5, 50100}});
    SfSectionLine* line6 = road.cs.AddTheo(kSfTopsoilLine, {});
    EXPECT_EQ(iSfXsBuildTopsoilSide(road.cs.db, road.cs.section, line6, start.At(0), line0, line3, kSfSideRight,
                                    regions.get(), 0),
              1);
    ExpectRows(line6, c.line6);
  }
}

// The side is clipped where it crosses line 0: line 0 dips below the ground outline, and everything
// beyond the crossing goes; what line 6 held before stays.
TEST(TopsoilRemoval, TheSideIsClippedAtLine0) {
  TopsoilRoad road;
  const SfSectionLine* line0 =
      road.cs.AddTheo(0, {{0, 10}, {5, 10, 10100}, {11, 6.5f, 50100}, {14, 5.5f, 60100}, {25, 5.6f, 70100}});
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  AddGround(regions.get(), kSfRegionUnion99, 6.0);
  vnt_test::Line start({{11, 6, 50100}});
  SfSectionLine* line6 = road.cs.AddTheo(kSfTopsoilLine, {{-3, 8}, {3, 8}, {3, G}});
  ASSERT_EQ(iSfXsBuildTopsoilSide(road.cs.db, road.cs.section, line6, start.At(0), line0, nullptr, kSfSideRight,
                                  regions.get(), 1),
            1);
  // Line 0 falls from (11, 6.5) to (14, 5.5): it crosses the ground top at x = 12.5.
  ExpectRows(line6, {{-3, 8}, {3, 8}, {3, G}, {11, 6, 50100}, {12.5f, 6}});
}

// The ditch in fill: with line 11 ending on its side, the side follows the ground body from the ditch's
// end, and the runs of the sides are kept apart by a gap at the centre. The slope from the pavement
// bottom follows only where the special grading (line 2) passes through the ditch's end at line 1's
// end; it is then drawn outside what the side already holds. Line 2 stepping up right there passes
// through it with the step's foot, its inner point, on either side.
TEST(TopsoilRemoval, TheDitchInFillStartsTheSide) {
  const std::vector<P> sides = {{-25, 6.5f, -80100}, {-20, 6},         {-20, G}, {-16, 6},
                                {-14, 6, -10200},    {0, G},           {14, 6, 10200},
                                {16, 6},             {16, G},          {20, 6},
                                {25, 6.5f, 80100}};
  struct Case {
    const char* what;
    std::vector<P> line2;  // the right side's rows, mirrored onto the left; none: no line 2
  };
  const Case cases[] = {{"without line 2", {}},
                        {"line 2 through the ditch's end", {{0, 9}, {11, 6}}},
                        {"line 2 stepping up at the ditch's end", {{0, 9}, {11, 6}, {11.0005f, 7}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool line2 = !c.line2.empty();
    TopsoilRoad road;
    AddFill(road);
    road.cs.AddTheo(11, BothSides({{13, 6, 10100}, {14, 6, 10200}}));
    if (line2) road.cs.AddTheo(2, BothSides(c.line2));
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    AddGround(regions.get(), kSfRegionUnion99, 6.0);
    std::vector<P> rows = sides;
    if (line2) {
      rows.insert(rows.begin(), kFillSlopeLeft.begin(), kFillSlopeLeft.end());
      rows.push_back({0, G});
      rows.insert(rows.end(), kFillSlopeRight.begin(), kFillSlopeRight.end());
    }
    ExpectRows(road.Build(regions.get()), rows);
  }
}

// ---- helpers ----

TEST(TopsoilRemoval, SideOuterPointOnSide) {
  struct Case {
    std::vector<P> rows;
    int left, right;
  };
  const Case cases[] = {
      {{{-5, 1, -10100}, {5, 1, 10100}}, 1, 1},
      {{{-5, 1, 10100}, {5, 1, -10100}}, 0, 0},
      {{{0, 1}, {5, 1, 10100}}, 1, 1},  // code 0 lies on both sides
      {{{5, 1, 10100}}, 0, 1},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    vnt_test::Line line(c.rows);
    EXPECT_EQ(boSfXsBuildSideOuterPtOnSide(line.line, kSfSideLeft), c.left);
    EXPECT_EQ(boSfXsBuildSideOuterPtOnSide(line.line, kSfSideRight), c.right);
  }
  EXPECT_EQ(boSfXsBuildSideOuterPtOnSide(nullptr, kSfSideRight), 0);
}

// The overlap index answers as the point search on random lines over a coarse grid, the probe made
// from the reference's points (copied, moved within 0.001 or beyond, split at midpoints, left out), so
// that shared ends, collinear runs, steps, gaps and points near each other are common.
TEST(TopsoilRemoval, TheOverlapIndexAnswersAsThePointSearch) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> coord(0, 6);
  std::uniform_int_distribution<int> pick(0, 9);
  auto randomLine = [&](int n) {
    std::vector<P> rows;
    float x = -3;
    for (int i = 0; i < n; ++i) {
      const int r = pick(rng);
      if (r == 0) {
        rows.push_back({x, G});
        continue;
      }
      if (r > 2) x += static_cast<float>(coord(rng)) * 0.5f;  // else a step at the same offset
      rows.push_back({r == 8 ? x + 0.0006f : x, static_cast<float>(coord(rng)) * 0.5f});
    }
    return rows;
  };
  auto probeOf = [&](const std::vector<P>& reference) {
    std::vector<P> rows;
    for (size_t i = 0; i < reference.size(); ++i) {
      const P& p = reference[i];
      switch (pick(rng)) {
        case 0: break;  // left out
        case 1: rows.push_back({p.offset, static_cast<float>(coord(rng)) * 0.5f}); break;
        case 2: rows.push_back({p.offset + 0.0004f, p.height - 0.0004f}); break;
        case 3: rows.push_back({p.offset, p.height + 0.002f}); break;
        case 4:
          rows.push_back(p);
          if (i + 1 < reference.size())
            rows.push_back({(p.offset + reference[i + 1].offset) / 2, (p.height + reference[i + 1].height) / 2});
          break;
        default: rows.push_back(p);
      }
    }
    return rows;
  };
  int overlaps = 0;
  int points = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const std::vector<P> rows = randomLine(12);
    vnt_test::Line reference(rows);
    vnt_test::Line probe(probeOf(rows));
    const SfXsOverlapIndex index(reference.line, probe.line);
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(probe.line); p; p = pSfSectPtGetNext(p)) {
      const bool expected = pSfSectLineFindOverlap(reference.line, p) != nullptr;
      ASSERT_EQ(index.Overlaps(p), expected) << "trial " << trial << " offset " << p->offset;
      overlaps += expected ? 1 : 0;
      ++points;
    }
  }
  // Both answers are common enough to test something.
  EXPECT_GT(overlaps, points / 5);
  EXPECT_LT(overlaps, points * 4 / 5);
}

}  // namespace
