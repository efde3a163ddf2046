// The layer and tunnel queries over the design data and the road database: layer use by surface
// generation, closed ditches, tunnel parameters, tunnel data and tunnel blocks; the tunnel design
// present; layers outside the tunnel range; the use of layer numbers and of tunnel surfaces by
// calculation mode.
#include <gtest/gtest.h>

#include "design/closedditch.h"
#include "design/design.h"
#include "design/stringlines.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "roaddb/sfdb.h"

namespace {

// Checks the layer queries on small hand-built models, comparing each answer with a table row or a
// single expected value. The first tests pass their lists straight to the design functions and
// free them at the end. The tests on the TunnelDb fixture ask a database instead, and what they
// set into it goes with it. Several of these change one model step by step, so each expectation
// rests on the state that the earlier statements left behind.
SfLayerId L(int kind, int number) { return lSfLayerIdMake(kind, number); }

// Tunnel data with one package holding surfaces of the given layer numbers (kind 1).
SfTunnelData* TunnelWith(std::initializer_list<int> numbers) {
  // The caller owns the result and either frees it or hands it to a database.
  SfTunnelData* td = SfTunnelDataCreate();
  SfTunnelPackage* p = pSfTunnelPkgNewNamed(td, "P");
  for (int n : numbers) pSfTunnelSurfAdd(p, L(1, n));
  return td;
}

TEST(TunnelLayers, LayerInSurfGenOrDitch) {
  SfSurfGenList* sg = SfSurfGenCreate();
  pSfSurfGenAddGroup(sg, L(1, 3));
  SfClosedDitches* cd = SfClosedDitchesCreate();
  pSfClosedDitchAdd(cd, L(1, 7));
  // An id matches as a whole, kind and number together: 3 and 7 are found under kind 1, but 3
  // under kind 3 and 7 under kind 2 are not.
  const struct {
    SfLayerId id;
    int want;
  } cases[] = {{L(1, 3), 1}, {L(1, 7), 1}, {L(1, 4), 0}, {L(3, 3), 0}, {L(2, 7), 0}};
  for (const auto& c : cases)
    EXPECT_EQ(boSfDesignLayerInSurfGenOrDitch(sg, cd, c.id), c.want) << iSfLayerIdGetNumber(c.id);
  EXPECT_EQ(boSfDesignLayerInSurfGenOrDitch(nullptr, nullptr, L(1, 3)), 0);
  vSfSurfGenDelete(&sg);
  vSfClosedDitchesDelete(&cd);
}

TEST(TunnelLayers, LayerInUseByEachSource) {
  SfSurfGenList* sg = SfSurfGenCreate();
  pSfSurfGenAddGroup(sg, L(1, 3));
  SfTunnelParamData* tp = SfTunnelParamDataCreate();
  pSfTunnelParamLayerAdd(tp, L(1, 32));
  SfTunnelData* td = TunnelWith({31});
  SfTunnelPackage* other = pSfTunnelPkgNewNamed(td, "Q");
  pSfTunnelSurfAdd(other, L(1, 33));
  SfTunnelBlockData blocks;
  pSfTunnelSurfAdd(pSfTunnelPkgNewNamed(blocks.Blocks().FindOrAdd("B")->TunnelData(), "X"), L(1, 34));

  // Each source holds numbers of its own (3 surface generation, 31 and 33 tunnel packages, 32
  // parameters, 34 block), so a hit tells which source was searched. Layer 34 is found even with a
  // package given, since the package narrows the tunnel data but not the blocks.
  const struct {
    SfLayerId id;
    const SfTunnelPackage* pkg;
    int want;
  } cases[] = {
      {L(1, 3), nullptr, 1},  {L(1, 32), nullptr, 1}, {L(1, 31), nullptr, 1}, {L(1, 33), nullptr, 1},
      {L(1, 31), other, 0},   // the given package only
      {L(1, 33), other, 1},   {L(1, 34), other, 1},   {L(1, 35), nullptr, 0}, {L(3, 3), nullptr, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(boSfDesignLayerInUse(sg, td, c.pkg, tp, &blocks, c.id), c.want) << iSfLayerIdGetNumber(c.id);
  // Without tunnel data the package is not looked at; null arguments skip their tests.
  EXPECT_EQ(boSfDesignLayerInUse(nullptr, nullptr, other, nullptr, nullptr, L(1, 33)), 0);
  // Without a package argument all packages are searched, so 33 is found in the second one, "Q".
  EXPECT_EQ(boSfTunnelDataUsesLayer(td, L(1, 33)), 1);
  EXPECT_EQ(boSfTunnelDataUsesLayer(td, L(2, 33)), 0);
  vSfSurfGenDelete(&sg);
  vSfTunnelParamDataFree(&tp);
  vSfTunnelDataFree(&td);
}

class TunnelDb : public ::testing::Test {
 protected:
  // Runs after each test, even one that stopped at a failed assertion. Test bodies therefore do
  // not free what they have set into the database.
  void TearDown() override { vSfDbDelete(db); }
  // The returned pointer stays usable after the design is set, so a test can go on filling it; the
  // database keeps ownership.
  SfDesign* CommitDesign() {
    SfDesign* d = SfDesignCreate();
    vSfDbSetDesign(db, d);
    return d;
  }
  SfDb* db = SfDbCreate();
};

TEST_F(TunnelDb, HasTunnelDesignByKind) {
  const int none[] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(boSfDbHasTunnelDesign(db, k), none[k]);
  pSfDbEditTunnelParamData(db);  // an edit copy counts as current
  // Parameter data alone answers kinds 1 and 2, while 0 and 3 stay at 0. The array index is the
  // kind.
  const int params[] = {0, 1, 1, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(boSfDbHasTunnelDesign(db, k), params[k]) << k;
  // Tunnel data without a package or section is enough for kind 0: its presence counts, not its
  // content.
  vSfDbSetTunnelData(db, SfTunnelDataCreate());
  EXPECT_EQ(boSfDbHasTunnelDesign(db, 0), 1);
  EXPECT_EQ(boSfDbHasTunnelDesign(db, -1), 0);
}

TEST_F(TunnelDb, OtherLayerThanTunnelLayers) {
  // The two differ in 39 against 40, which places the upper end of the tunnel range at 39.
  SfTunnelData* tunnel = TunnelWith({30, 39});
  SfTunnelData* other = TunnelWith({30, 40});
  EXPECT_EQ(boSfTunnelDataHasOtherLayer(db, tunnel), 0);
  EXPECT_EQ(boSfTunnelDataHasOtherLayer(db, other), 1);
  // Parameter layer 12 lies outside the range and turns the answer for the same tunnel data to 1,
  // even for null, so the database's parameters are tested along with the argument.
  SfTunnelParamData* tp = SfTunnelParamDataCreate();
  pSfTunnelParamLayerAdd(tp, L(1, 12));
  vSfDbSetTunnelParamData(db, tp);
  EXPECT_EQ(boSfTunnelDataHasOtherLayer(db, tunnel), 1);
  EXPECT_EQ(boSfTunnelDataHasOtherLayer(db, nullptr), 1);
  vSfTunnelDataFree(&tunnel);
  vSfTunnelDataFree(&other);
}

TEST_F(TunnelDb, UsesLayerNumbers) {
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 0);  // no committed root
  SfDesign* d = CommitDesign();
  // Mode 3 gives 1 although nothing has been added to the design yet.
  vSfDbSetCalcMode(db, 3);
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 1);

  vSfDbSetCalcMode(db, 0);
  // Neither a group with number 0 nor a tunnel surface on 35, inside the tunnel range, counts as a
  // used number.
  SfSurfGenList* sg = SfSurfGenCreate();
  pSfSurfGenAddGroup(sg, L(1, 0));
  vSfDesignSetSurfGen(d, sg);
  vSfDbSetTunnelData(db, TunnelWith({35}));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 0);
  pSfTunnelSurfAdd(pSfTunnelPkgGetFirst(pSfDbGetTunnelData(db)), L(1, 12));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 1);
  // Taking 12 away again brings back 0, which shows that it alone caused the 1.
  vSfTunnelDataDeleteSurfLayer(pSfDbGetTunnelData(db), L(1, 12));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 0);

  // A tunnel block's tunnel data counts as the road's.
  SfTunnelBlock* b = pSfDbGetTunnelBlocks(db)->Blocks().FindOrAdd("B");
  pSfTunnelSurfAdd(pSfTunnelPkgNewNamed(b->TunnelData(), "X"), L(1, 5));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 1);
  // Cleared so that the block's layer 5 cannot hide the effect of the steps that follow.
  pSfDbGetTunnelBlocks(db)->Blocks().Clear();

  // SURFGEN groups count outside CALCMODE 2, string-line layers in it.
  pSfSurfGenAddGroup(sg, L(1, 4));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 1);
  vSfDbSetCalcMode(db, 2);
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 0);
  SfStringLinesLayers* sl = SfStringLinesLayersCreate();
  vSfDesignSetStringLines(d, sl);
  vSfStringLinesLayerAdd(sl, L(1, 0));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 0);
  vSfStringLinesLayerAdd(sl, L(1, 6));
  EXPECT_EQ(boSfDbUsesLayerNumbers(db), 1);
}

TEST_F(TunnelDb, HasTunnelSurfacesByCalcMode) {
  SfDesign* d = CommitDesign();
  const struct {
    int mode;
    int want;
  } empty[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
  for (const auto& c : empty) {
    vSfDbSetCalcMode(db, c.mode);
    EXPECT_EQ(boSfDbHasTunnelSurfaces(db), c.want) << c.mode;
  }
  SfStringLinesLayers* sl = SfStringLinesLayersCreate();
  vSfDesignSetStringLines(d, sl);
  // Layer 12 is outside the tunnel range and leaves the answer at 0; 33 is inside it.
  vSfStringLinesLayerAdd(sl, L(1, 12));
  vSfDbSetCalcMode(db, 2);
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 0);
  vSfStringLinesLayerAdd(sl, L(1, 33));
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 1);

  // String-line layer 33 is still in the design, but does not count in mode 0. Empty tunnel data
  // does not count either, until it gets a section.
  vSfDbSetCalcMode(db, 0);
  SfTunnelData* td = SfTunnelDataCreate();
  vSfDbSetTunnelData(db, td);
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 0);
  pSfTunnelSectAddAt(td, 10.0);
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 1);
  vSfDbSetCalcMode(db, 1);
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 0);
  vSfDbSetCalcMode(db, 0);
  // The section has to go first, or it would hold the answer at 1 and parameter layer 32 would
  // prove nothing.
  vSfTunnelDataClear(td);
  SfTunnelParamData* tp = SfTunnelParamDataCreate();
  vSfDbSetTunnelParamData(db, tp);
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 0);
  pSfTunnelParamLayerAdd(tp, L(1, 32));
  EXPECT_EQ(boSfDbHasTunnelSurfaces(db), 1);
}

}  // namespace
