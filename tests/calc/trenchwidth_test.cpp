// Trench bottom widths: the reference level of a pipe's space, the moves that the pipes ask for, the
// damped iteration and the minimum width.
#include "calc/trenchwidth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/owners.h"
#include "calc/trenchsurf.h"
#include "design/surfgen.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/piperoad.h"
#include "support/trenchroad.h"

namespace {

using vnt_test::PlainTrench;
using vnt_test::PlainTrenchStages;
using vnt_test::TrenchRoad;

TEST(TrenchWidths, ReferenceDropBySpaceRefLine) {
  SfCalcPipe pipe;
  pipe.outerWidth = 0.4;
  pipe.innerWidth = 0.3;
  const double expected[] = {0.0, 0.15, 0.2, -0.15, -0.2, 0.0};
  for (int k = 0; k <= 5; ++k) EXPECT_DOUBLE_EQ(dSfCalcPipeRefOffset(&pipe, k), expected[k]) << k;
}

// A trial section at 100 holding a trench line: bottom at 9.0 from -1 to 1, walls of slope 1.
struct TrialTrench {
  TrenchRoad road;
  SfCalcContext c;
  SfCalcSectionPtr trial{SfSectCreate()};
  TrialTrench() {
    SfSection* s = road.road.Section(100.0);
    vSfSectCopyFiltered(trial.get(), s, lSfSectAllLines(), 0);
    SfSectionLine* line = pSfSectAddLine(trial.get(), nullptr, lSfLayerIdMake(1, 45));
    struct P {
      float offset, height;
      SfCode code;
    };
    const P pts[] = {{-4, 12, iSfCodeMake2Side(6, 1, 1)}, {-1, 9, iSfCodeMake2Side(1, 1, 1)},
                     {0, 9, iSfCodeMake2Side(1, 0, 1)},   {0, 9, iSfCodeMake2Side(1, 0, 2)},
                     {1, 9, iSfCodeMake2Side(1, 1, 2)},   {4, 12, iSfCodeMake2Side(6, 1, 2)}};
    for (const P& p : pts) pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
  }
  void Init() { SfCalcContextInit(&c, road.road.db, &road.road.registry); }
  ~TrialTrench() { vSfCalcContextFree(&c); }
};

TEST(TrenchWidths, SpaceIsMeasuredFromTheReferenceLevel) {
  struct Case {
    int spaceRefLine;
    double left, right;  // wall at the reference level minus where it must stand
  };
  // Pipe at offset 0, centre level 10.0, outer width 0.4, space 0.5: the walls must stand at -0.7 and
  // 0.7. From level 9.8 (SPACEREFLINE 2) the walls lie at -1.8 and 1.8; from 10.0 at -2.0 and 2.0.
  const Case cases[] = {{2, -1.1, -1.1}, {0, -1.3, -1.3}, {4, -1.5, -1.5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.spaceRefLine);
    TrialTrench t;
    t.road.road.ditch->pipeSpace.spaceRefLine = k.spaceRefLine;
    t.road.road.ditch->pipeSpace.spaceForPipeDim = {{0.0, 0.5}};
    t.road.road.ditch->includeManholes = false;
    t.road.Pipe(90, 110, 0.0, 10.0, 0.4);
    t.Init();
    vSfCalcPrepare(&t.c, t.road.road.sections, nullptr);
    double l = 0, r = 0;
    ASSERT_TRUE(boSfCalcSpaceNeeds(&t.c, nullptr, t.trial.get(), &l, &r, 0.0, 0.0, 0.0, 1.0));
    EXPECT_NEAR(l, k.left, 1e-5);
    EXPECT_NEAR(r, k.right, 1e-5);
  }
}

TEST(TrenchWidths, NoPipeNoMove) {
  TrialTrench t;
  t.Init();
  double l = 0, r = 0;
  EXPECT_FALSE(boSfCalcSpaceNeeds(&t.c, nullptr, t.trial.get(), &l, &r, 0.0, 0.0, 0.0, 1.0));
  EXPECT_EQ(l, kSfNoMove);
  EXPECT_EQ(r, kSfNoMove);
  vSfSectRemoveLine(t.trial.get(), pSfSectFindLine(t.trial.get(), lSfLayerIdMake(1, 45)));
  EXPECT_FALSE(boSfCalcSpaceNeeds(&t.c, nullptr, t.trial.get(), &l, &r, 0.0, 0.0, 0.0, 1.0));
}

TEST(TrenchWidths, IterationStep) {
  struct Case {
    const char* name;
    int side, iteration;
    double width, move, previous, damping;
    bool applied;
    double newWidth, newDamping;
  };
  const Case cases[] = {
      {"plain move", 1, 0, 0.0, 0.4, 0.0, 1.0, true, 0.4, 1.0},
      {"sign change halves", 2, 3, 0.4, -0.2, 0.1, 1.0, true, 0.3, 0.5},
      {"inward past zero stops at 0", 1, 1, 0.1, -0.05, -0.3, 1.0, true, 0.05, 1.0},
      {"no width left", 1, 2, 0.1, -0.2, 0.0, 1.0, false, 0.1, 1.0},
      // Iteration 10, damping 0.5, positive moves: the whole move on the left, half on the right.
      {"last, left", 1, 10, 1.0, 0.2, 0.1, 0.5, true, 1.2, 1.0},
      {"last, right", 2, 10, 1.0, 0.2, 0.1, 0.5, true, 1.1, 0.5},
      // A negative last move is replaced by the previous one times the damping.
      {"last, right negative", 2, 10, 1.0, -0.2, -0.4, 0.5, true, 0.8, 1.0},
      {"last, converged", 2, 10, 1.0, 0.004, 0.004, 0.5, true, 1.002, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double w = k.width, m = k.move, d = k.damping;
    bool unconverged = false;
    EXPECT_EQ(boSfCalcBottomWidthStep(&w, &m, k.previous, &d, k.iteration, k.side, &unconverged), k.applied);
    EXPECT_NEAR(w, k.newWidth, 1e-12);
    EXPECT_NEAR(d, k.newDamping, 1e-12);
    if (k.applied) {
      EXPECT_EQ(unconverged, std::fabs(k.move) > 0.005);
    }
  }
}

// A group 1.45 of a calculated surface generation on the road's design data.
SfSurfGroup* TrenchGroup(TrenchRoad& road, double refHeight) {
  SfDesign* design = pSfDbGetDesign(road.road.db);
  SfSurfGenList* list = pSfDesignGetCalcSurfGen(design);
  if (!list) {
    list = SfSurfGenCreate();
    vSfDesignSetCalcSurfGen(design, list);
  }
  SfSurfGroup* g = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 45));
  vSfCalcAddRefHeight(g, 0.0, refHeight);
  vSfCalcAddRefHeight(g, 1000.0, refHeight);
  return g;
}

double BottomWidth(const SfSurfGroup* g, int side, double x) { return PlainTrench::Width(g, side, x); }

TEST(TrenchWidths, MinimumWidthSharesTheRest) {
  PlainTrenchStages stages;
  PlainTrench::inset = 0.3;  // dL + dR = 0.6, no pipe: gL = gR = 0
  TrenchRoad road;
  road.road.ditch->minBottomWidth = 2.0;
  SfSection* s = road.road.Section(100.0);
  SfSurfGroup* g = TrenchGroup(road, 9.0);
  SfCalcContext c;
  SfCalcContextInit(&c, road.road.db, &road.road.registry);
  SfCalcStation station;
  vSfCalcStationInit(&station, 100.0);
  SfCalcSectionPtr trial(SfSectCreate());
  trial->chainage = 100.0;
  vSfCalcBottomWidths(&c, &station, s, trial.get(), g, 0.0, 1.0, false);
  EXPECT_NEAR(BottomWidth(g, 1, 100.0), 0.7, 1e-6);
  EXPECT_NEAR(BottomWidth(g, 2, 100.0), 0.7, 1e-6);
  // The trial section is left built at the final widths.
  const SfSectionLine* line = pSfSectFindLine(trial.get(), lSfLayerIdMake(1, 45));
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(pSfSectLineFindCode(line, iSfCodeMake2Side(1, 1, 2))->offset, 1.0, 1e-6);
  // A skew factor widens what the minimum asks for.
  vSfCalcBottomWidths(&c, &station, s, trial.get(), g, 0.0, 0.5, false);
  EXPECT_NEAR(BottomWidth(g, 1, 100.0), 1.7, 1e-6);
  vSfCalcContextFree(&c);
}

TEST(TrenchWidths, TrialBuildsMoveTheWallsClearOfThePipe) {
  PlainTrenchStages stages;
  PlainTrench::wallHeight = 3.0;
  TrenchRoad road;
  road.road.ditch->slopeWall = 1.0;
  road.road.ditch->minBottomWidth = 0.0;
  road.road.ditch->includeManholes = false;
  road.road.ditch->pipeSpace.spaceForPipeDim = {{0.0, 0.5}};
  road.road.ditch->pipeSpace.spaceRefLine = 4;  // from the pipe's bottom, 9.8
  road.Pipe(90, 110, 0.6, 10.0, 0.4);           // centre at offset 0.6
  SfSection* s = road.road.Section(100.0);
  SfSurfGroup* g = TrenchGroup(road, 9.0);  // bottom at 9.0
  SfCalcContext c;
  SfCalcContextInit(&c, road.road.db, &road.road.registry);
  vSfCalcPrepare(&c, road.road.sections, nullptr);
  SfCalcStation station;
  vSfCalcStationInit(&station, 100.0);
  SfCalcSectionPtr trial(SfSectCreate());
  trial->chainage = 100.0;
  vSfCalcBottomWidths(&c, &station, s, trial.get(), g, 0.0, 1.0, false);
  // At level 10.2 (bottom drop -0.2) the walls must stand at 0.6 -/+ (0.2 + 0.5): at -0.1 and 1.3; the
  // walls of slope 1 reach there 1.2 above the bottom, so the bottom ends at -0.1 + 1.2 = 1.1 (no
  // width left: 0) on the left and 1.3 - 1.2 = 0.1 on the right.
  EXPECT_NEAR(BottomWidth(g, 1, 100.0), 0.0, 1e-4);
  EXPECT_NEAR(BottomWidth(g, 2, 100.0), 0.1, 1e-4);
  EXPECT_GE(PlainTrench::builds, 3);
  vSfCalcContextFree(&c);
}

}  // namespace
