// The lowest pavement layer of superstructure mode 1 shaped by a special grading: steps between
// entries, the far points brought onto the road's edge or the area below line 0, a grading of one side
// carried across, pauses and ends at empty package surfaces, reached through the stage table as the
// pavement stage reaches it.
#include "calc/lowestgrading.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "calc/pavementstage.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::P;

SfCode C(int major, int minor, int side) { return iSfCodeMakeSide(major, minor, 0, side); }
constexpr double U = kSfUndefinedD;

struct Entry {
  SfCode code;
  double depth;
  double slope;
};

// A section at chainage 100 in superstructure mode 1 whose SPECIALGRADINGS records at 0 and 200
// carry the same entries.
struct Graded {
  CalcSection cs;
  SfDesign* design = nullptr;
  SfSpecialGradings* table = nullptr;
  Graded() {
    design = SfDesignCreate();
    vSfDesignSetSuperstructMode(design, 1);
    vSfDesignSetBuildSettings(design, 0);
    table = SfSpecialGradingsCreate();
    vSfDesignSetSpecialGradings(design, table);
    vSfDbSetDesign(cs.db, design);
  }
  void Entries(std::initializer_list<Entry> entries) {
    for (double chainage : {0.0, 200.0}) {
      SfSpecialGradingChain* r = pSfSpecialGradingInsert(nullptr, table, chainage);
      for (const Entry& e : entries)
        vSfSpecialGradingPtSet(pSfSpecialGradingChainAddPt(r, e.code), e.code, e.depth, 1, e.slope);
    }
  }
  // STONEEXCAVATIONSLOPES over the section: the intermediate and side stone slopes of both sides.
  void StoneSlopes(double intermediate, double side) {
    SfExcavSlopes* t = SfExcavSlopesCreate();
    SfExcavSlope* e = pSfExcavSlopeInsert(t, 0.0);
    e->to = 200.0;
    e->stoneIntermedLeft = e->stoneIntermedRight = intermediate;
    e->stoneSideLeft = e->stoneSideRight = side;
    vSfDesignSetExcavSlopes(design, t);
  }
  // A soil package over the section whose surfaces of the codes hold layer 73's thickness (0 empty).
  void SoilSurfaces(std::initializer_list<std::pair<SfCode, double>> surfaces) {
    SfPavement* pavement = SfPavementCreate();
    vSfDesignSetPavement(design, pavement);
    SfPavementSection* s = pSfPavementInsertSection(pavement, 0.0, 0);
    s->to = 200.0;
    s->package = 1;
    SfPavementPackage* p = pSfPavementAddPackage(pavement, 1);
    for (const auto& [code, thickness] : surfaces) {
      SfPavementSurface* f = pSfPavementPackageAddSurface(p, code);
      for (double& t : f->thickness) t = U;
      if (thickness != 0.0) f->thickness[9] = thickness;
    }
  }
  // The layer as the pavement stage asks for it.
  const SfSectionLine* Build(int layer = 73) {
    SfCalcStageTable().specialGradingLayer(cs.db, cs.section, nullptr, layer);
    return cs.Theo(layer);
  }
};

// Line 0 level at 10.0 on the right: the centre, 1.01 at 3.5, 1.02 at 7.0.
void RightRoad(Graded& g) { g.cs.AddTheo(0, {{0, 10, 0}, {3.5f, 10, C(1, 1, 2)}, {7, 10, C(1, 2, 2)}}); }

TEST(SpecialGrading, StepsBetweenEntriesAndTheEndOnTheAreaBelowLine0) {
  struct Case {
    const char* what;
    double depth2, slope;
    std::vector<P> rows;
  } cases[] = {
      // The second entry's depth lies 0.06 below where the first slope arrives: a vertical step at
      // its inner neighbour; the last far point ends on the edge of the area below line 0.
      {"step", 0.7, -0.04, {{0, 9.5f, 0}, {3.5f, 9.36f, 10100}, {3.5f, 9.3f, 10101}, {7, 9.16f, 10200}}},
      // 0.005 apart: no step.
      {"no step", 0.645, -0.04, {{0, 9.5f, 0}, {3.5f, 9.36f, 10100}, {7, 9.22f, 10200}}},
      // A slope steep enough to carry a far point a million out below -99998 still reaches the edge.
      {"steep", 0.5, -0.2, {{0, 9.5f, 0}, {3.5f, 8.8f, 10100}, {3.5f, 9.5f, 10101}, {7, 8.8f, 10200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graded g;
    RightRoad(g);
    g.Entries({{C(1, 1, 2), 0.5, c.slope}, {C(1, 2, 2), c.depth2, c.slope}});
    ExpectRows(g.Build(), c.rows);
    EXPECT_EQ(g.cs.Theo(5), nullptr);  // no slope written without stone slopes
  }
}

TEST(SpecialGrading, NothingWithoutRecordOrLine0OrWhenTheLayerExists) {
  {
    Graded g;  // no record
    RightRoad(g);
    EXPECT_EQ(g.Build(), nullptr);
  }
  {
    Graded g;  // no line 0
    g.Entries({{C(1, 1, 2), 0.5, -0.04}});
    EXPECT_EQ(g.Build(), nullptr);
  }
  {
    Graded g;
    RightRoad(g);
    g.Entries({{C(1, 1, 2), 0.5, -0.04}});
    g.cs.AddTheo(73, {{0, 1}, {1, 1}});
    ExpectRows(g.Build(), {{0, 1}, {1, 1}});
  }
}

TEST(SpecialGrading, OneSidedGradingCarriesItsCrossfallAcross) {
  Graded g;
  // Line 0 with ditch slopes falling from 1.02 to the ditch points 4.01 on both sides.
  g.cs.AddTheo(0, {{-9, 8, C(4, 1, 1)},
                   {-7, 10, C(1, 2, 1)},
                   {-3.5f, 10, C(1, 1, 1)},
                   {0, 10, 0},
                   {3.5f, 10, C(1, 1, 2)},
                   {7, 10, C(1, 2, 2)},
                   {9, 8, C(4, 1, 2)}});
  g.Entries({{C(1, 1, 2), 0.5, -0.04}, {C(1, 2, 2), 0.7, -0.04}});
  // The right end meets the ditch slope outward of the last point inside 4.01; the right crossfall
  // carried on across the centre rises to the left until it meets the left ditch slope.
  ExpectRows(g.Build(), {{-7.211538f, 9.788462f, -10200},
                         {0, 9.5f, 0},
                         {3.5f, 9.36f, 10100},
                         {3.5f, 9.3f, 10101},
                         {7.875f, 9.125f, 10200}});
}

TEST(SpecialGrading, GradingsOfBothSidesMeetAtTheCentre) {
  Graded g;
  g.cs.AddTheo(0, {{-7, 10, C(1, 2, 1)}, {-3.5f, 10, C(1, 1, 1)}, {0, 10, 0}, {3.5f, 10, C(1, 1, 2)}});
  g.Entries({{C(1, 1, 1), 0.5, -0.02}, {C(1, 1, 2), 0.6, -0.04}});
  // One centre point serves both sides; the right's depth steps down from it. The left reaches the
  // area below line 0 at its last point, the right likewise.
  ExpectRows(g.Build(), {{-7, 9.36f, -10100}, {0, 9.5f, 0}, {0, 9.4f, 1}, {3.5f, 9.26f, 10100}});
}

TEST(SpecialGrading, MedianSplitsTheLayerAtTheCentre) {
  Graded g;
  // A median of codes 0.01 between the centre and the carriageways.
  g.cs.AddTheo(0, {{-5, 10, C(1, 1, 1)},
                   {-1, 10, C(0, 1, 1)},
                   {0, 10, 0},
                   {1, 10, C(0, 1, 2)},
                   {5, 10, C(1, 1, 2)}});
  g.StoneSlopes(2.0, U);
  g.Entries({{C(1, 1, 1), 0.5, -0.04}, {C(1, 1, 2), 0.5, -0.04}});
  // A gap point at the centre parts the sides; each side starts again at the median's edge, pulled
  // inward onto the intermediate stone slope from line 0 there.
  ExpectRows(g.Build(), {{-5, 9.34f, -10100},
                         {-0.754902f, 9.509804f, -100},
                         {0, G, 0},
                         {0.754902f, 9.509804f, 100},
                         {5, 9.34f, 10100}});
}

// Line 0 level at 10.0 on the right with codes 1.01 to 1.04 at 3.5, 5, 7 and 9.
void LongRoad(Graded& g) {
  g.cs.AddTheo(0, {{0, 10, 0},
                   {3.5f, 10, C(1, 1, 2)},
                   {5, 10, C(1, 2, 2)},
                   {7, 10, C(1, 3, 2)},
                   {9, 10, C(1, 4, 2)}});
}

TEST(SpecialGrading, EmptyPackageSurfacePausesOrEndsTheLayer) {
  // Where the package surface runs empty (1.02) the layer ends with the intermediate stone slope 2.0
  // from the last point with a surface, down to (3.827, 9.347).
  const std::vector<P> head{{0, 9.5f, 0}, {3.826531f, 9.346939f, 10100}};
  struct Case {
    const char* what;
    double depth3;  // of entry 1.03; 1.04 has no depth
    std::vector<P> tail;
  } cases[] = {
      // No entry outward has a depth: the layer ends for good there (and nothing loops on).
      {"end", U, {}},
      // 1.03 has one: the layer pauses with a gap point and starts again at 1.03's inner neighbour,
      // pulled inward onto the stone slope from line 0 there; 1.04 without a depth carries 1.03's
      // slope on without a step to the edge of the area below line 0.
      {"pause", 0.5, {{3.826531f, G, 0}, {4.754902f, 9.509804f, 10200}, {7, 9.42f, 10300}, {9, 9.34f, 10400}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graded g;
    LongRoad(g);
    g.StoneSlopes(2.0, U);
    g.SoilSurfaces({{C(1, 1, 2), 0.5}, {C(1, 2, 2), 0.0}, {C(1, 3, 2), 0.5}, {C(1, 4, 2), 0.5}});
    g.Entries({{C(1, 1, 2), 0.5, -0.04}, {C(1, 3, 2), c.depth3, -0.04}, {C(1, 4, 2), U, -0.04}});
    std::vector<P> rows = head;
    rows.insert(rows.end(), c.tail.begin(), c.tail.end());
    ExpectRows(g.Build(), rows);
    // The stone slopes were written into line 5: from the surface point down to the layer's end.
    const SfSectionLine* line5 = g.cs.Theo(5);
    ASSERT_NE(line5, nullptr);
    EXPECT_FLOAT_EQ(pSfSectLineGetFirstPt(line5)->offset, 3.5f);
  }
}

TEST(SpecialGrading, EntriesBeyondLine0DropOnlyTheFarPoint) {
  Graded g;
  RightRoad(g);
  g.Entries({{C(1, 1, 2), 0.5, -0.04}, {C(1, 2, 2), 0.7, -0.04}, {C(1, 5, 2), 0.7, -0.04}, {C(1, 6, 2), 0.7, -0.04}});
  // 1.05 lies beyond line 0: the layer stops at 1.02's inner neighbour; 1.06 takes nothing more.
  ExpectRows(g.Build(), {{0, 9.5f, 0}, {3.5f, 9.36f, 10100}, {3.5f, 9.3f, 10101}});
}

TEST(SpecialGrading, AddGradingPoint) {
  Graded g;
  RightRoad(g);
  SfSectionLine* line0 = g.cs.Theo(0);
  vnt_test::Line layer({}, g.cs.TheoId(73));
  bool restarted = false;
  // Nothing to go on from without a depth.
  EXPECT_EQ(pSfXsAddGradingPoint(layer.line, 2, C(1, 1, 2), U, -0.04, line0, &restarted), nullptr);
  SfSectionPoint* far = pSfXsAddGradingPoint(layer.line, 2, C(1, 1, 2), 0.5, -0.04, line0, &restarted);
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(restarted);
  EXPECT_FLOAT_EQ(far->offset, 1000000.0f);
  EXPECT_FLOAT_EQ(far->height, 9.5f - 40000.0f);
  // After a gap point the next entry starts again.
  pSfSectLineAddPtValuesAtSide(layer.line, 2, 5, G, 0);
  far = pSfXsAddGradingPoint(layer.line, 2, C(1, 2, 2), 0.5, 0.0, line0, &restarted);
  ASSERT_NE(far, nullptr);
  EXPECT_TRUE(restarted);
  ExpectRows(layer.line, {{0, 9.5f, 0}, {1000000, -39990.5f, 10100}, {5, G, 0}, {3.5f, 9.5f, 10100}, {1000000, 9.5f, 10200}});
  // A code beyond line 0: the side's outermost point goes.
  EXPECT_EQ(pSfXsAddGradingPoint(layer.line, 2, C(1, 5, 2), 0.5, 0.0, line0, &restarted), nullptr);
  EXPECT_EQ(vnt_test::RowsOf(layer.line).size(), 4u);

}

TEST(SpecialGrading, OuterGradingDefined) {
  // From 1.02 (no depth) outward: 1.05 has a depth and line 0 has points inside its code; without
  // 1.05 nothing further out counts.
  for (bool withOuter : {true, false}) {
    Graded g;
    RightRoad(g);
    if (withOuter)
      g.Entries({{C(1, 1, 2), 0.5, -0.04}, {C(1, 2, 2), U, -0.04}, {C(1, 5, 2), 0.5, -0.04}});
    else
      g.Entries({{C(1, 1, 2), 0.5, -0.04}, {C(1, 2, 2), U, -0.04}});
    const SfSpecialGradingChain* r = pSfSpecialGradingFindAt(g.table, 100.0);
    const SfSpecialGradingPt* second = pSfSpecialGradingPtOuter(pSfSpecialGradingChainInnerPt(r, 2), 2);
    EXPECT_EQ(boSfXsOuterGradingDefined(g.cs.section, g.table, second, g.cs.Theo(0), 2), withOuter);
    EXPECT_FALSE(boSfXsOuterGradingDefined(g.cs.section, g.table, nullptr, g.cs.Theo(0), 2));
  }
}

TEST(SpecialGrading, PavementStageBuildsTheLowestLayerByTheGrading) {
  Graded g;
  RightRoad(g);
  g.SoilSurfaces({{C(1, 1, 2), 0.6}, {C(1, 2, 2), 0.6}});
  g.Entries({{C(1, 1, 2), 0.5, -0.04}, {C(1, 2, 2), 0.7, -0.04}});
  for (int bits : {0, 0x80}) {
    SCOPED_TRACE(bits);
    vSfDesignSetBuildSettings(g.design, bits);
    SfCalcStageTable().pavement(g.cs.db, g.cs.section, nullptr, 0, 0);
    if (bits) {
      ExpectRows(g.cs.Theo(73), {{0, 9.5f, 0}, {3.5f, 9.36f, 10100}, {3.5f, 9.3f, 10101}, {7, 9.16f, 10200}});
    } else {
      // By the package depths instead: 0.6 below line 0.
      ASSERT_NE(g.cs.Theo(73), nullptr);
      EXPECT_FLOAT_EQ(pSfSectLineGetLastPt(g.cs.Theo(73))->height, 9.4f);
    }
  }
}

}  // namespace
