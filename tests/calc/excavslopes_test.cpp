// The excavation slope line: fill sides joining the line ends, cut sides drawn from the ditch bottom up
// to line 1's area, and the switches that keep the line away.
#include "calc/excavslopes.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/stages.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::P;

// A road whose design data have the given superstructure mode and one excavation slope entry over
// chainages 0 to 200 (the section lies at 100).
struct ExcavRoad {
  explicit ExcavRoad(int mode = 1, double left = 1.5, double right = kSfUndefinedD) {
    SfDesign* d = SfDesignCreate();
    vSfDesignSetSuperstructMode(d, mode);
    SfExcavSlopes* table = SfExcavSlopesCreate();
    SfExcavSlope* e = pSfExcavSlopeInsert(table, 0.0);
    e->to = 200.0;
    e->excavLeft = left;
    e->excavRight = right;
    vSfDesignSetExcavSlopes(d, table);
    vSfDbSetDesign(cs.db, d);
  }
  const SfSectionLine* Build() {
    const int theo = iSfLayerIdGetKind(cs.TheoId(0));
    vSfXsBuildExcavSlopes(cs.section, pSfDbGetLayerNamesCurrent(cs.db), theo, nullptr, cs.db);
    return cs.Theo(kSfExcavSlopeLine);
  }
  CalcSection cs;
};

// Line 0 ends on the right in a fill slope at (12, 7).
const std::vector<P> kFill = {{-5, 10, -10100}, {0, 10}, {5, 10, 10100}, {12, 7, 50100}};

TEST(ExcavSlopes, TheStageTableRunsTheLine) {
  EXPECT_EQ(SfCalcDefaultStages().excavSlopes, &vSfXsBuildExcavSlopes);
}

TEST(ExcavSlopes, AFillSideJoinsTheLineEnds) {
  struct Case {
    const char* what;
    int mode;
    double left, right;
    std::vector<P> line1;
    std::vector<P> rows;  // of line 7; empty: none
  };
  const Case cases[] = {
      {"line 1 ends farther out", 1, 1.5, kSfUndefinedD, {{-6, 9}, {14, 6.5f}}, {{12, 7}, {14, 6.5f}}},
      {"a right slope alone", 1, 0.0, 2.0, {{-6, 9}, {14, 6.5f}}, {{12, 7}, {14, 6.5f}}},
      {"line 1 ends inside", 1, 1.5, kSfUndefinedD, {{-6, 9}, {11, 6.5f}}, {}},
      {"superstructure mode 2", 2, 1.5, kSfUndefinedD, {{-6, 9}, {14, 6.5f}}, {}},
      {"slopes of 0", 1, 0.0, 0.0, {{-6, 9}, {14, 6.5f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavRoad road(c.mode, c.left, c.right);
    road.cs.AddTheo(0, kFill);
    road.cs.AddTheo(1, c.line1);
    road.cs.AddTheo(kSfExcavSlopeLine, {{0, 0}, {1, 1}});  // an old line never survives
    const SfSectionLine* line7 = road.Build();
    if (c.rows.empty())
      EXPECT_EQ(line7, nullptr);
    else
      ExpectRows(line7, c.rows);
  }
}

TEST(ExcavSlopes, NoDesignDataOrNoLine1GivesNoLine) {
  CalcSection cs;
  cs.AddTheo(0, kFill);
  cs.AddTheo(1, {{-6, 9}, {14, 6.5f}});
  vSfXsBuildExcavSlopes(cs.section, nullptr, iSfLayerIdGetKind(cs.TheoId(0)), nullptr, cs.db);
  EXPECT_EQ(cs.Theo(kSfExcavSlopeLine), nullptr);
  ExcavRoad road;
  road.cs.AddTheo(0, kFill);
  EXPECT_EQ(road.Build(), nullptr);
}

// A cut side: the ditch bottom (6, 9), code 7.01, lies 1 below its inner neighbour (5, 10); the slope
// rises 1:1 outward from it until it enters the area below line 1.
TEST(ExcavSlopes, ACutSideRisesFromTheDitchBottomToLine1) {
  struct Case {
    const char* what;
    std::vector<P> line1;
    std::vector<P> rows;  // of line 7; empty: none
  };
  const Case cases[] = {
      // Line 1 rises 0.15 per unit from (-20, 8): it meets y = x + 3 at x = 8 / 0.85.
      {"the slope meets line 1", {{-20, 8}, {20, 14}}, {{6, 9}, {9.41176f, 12.41176f}}},
      // Line 1 far above: the slope never reaches it and the single point is not kept.
      {"the slope never reaches it", {{-20, 300}, {20, 300.5f}}, {}},
      // Line 1 ends inside the ditch bottom.
      {"line 1 ends inside", {{-20, 8}, {5.5f, 14}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavRoad road;
    road.cs.AddTheo(0, {{0, 10}, {5, 10, 10100}, {6, 9, 70100}, {9, 12, 80100}});
    road.cs.AddTheo(1, c.line1);
    const SfSectionLine* line7 = road.Build();
    if (c.rows.empty())
      EXPECT_EQ(line7, nullptr);
    else
      ExpectRows(line7, c.rows);
  }
}

// Both sides: the left fill segment, a gap, then the right cut slope.
TEST(ExcavSlopes, BothSidesInOneLine) {
  ExcavRoad road;
  road.cs.AddTheo(0, {{-12, 7, -50100}, {-5, 10, -10100}, {0, 10}, {5, 10, 10100}, {6, 9, 70100}, {9, 12, 80100}});
  road.cs.AddTheo(1, {{-20, 8}, {20, 14}});
  ExpectRows(road.Build(), {{-20, 8}, {-12, 7}, {-12, vnt_test::G}, {6, 9}, {9.41176f, 12.41176f}});
}

// The left side mirrors the right one: the slope runs outward to smaller offsets, left end first.
TEST(ExcavSlopes, ALeftCutMirrorsTheRightOne) {
  ExcavRoad road;
  road.cs.AddTheo(0, {{-9, 12, -80100}, {-6, 9, -70100}, {-5, 10, -10100}, {0, 10}});
  road.cs.AddTheo(1, {{-20, 14}, {20, 8}});
  ExpectRows(road.Build(), {{-9.41176f, 12.41176f}, {-6, 9}});
}

}  // namespace
