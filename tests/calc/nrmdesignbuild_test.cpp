// Design data built from the coded road parameters: the root's reset and range, pavement packages,
// the surface group and its point rules, special grading, deep rock blasts and their side slopes,
// width rules on the cross sections, rock benches, and the groups from string-line layers.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/nrmdesign.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/nrmparams.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/stringlines.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "design/tunnelbuild.h"
#include "design/tunneldata.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/nrmtable.h"
#include "support/sectlines.h"
#include "vx2gr.h"

namespace {

using vnt_test::NrmTable;
using vnt_test::P;

// The undefined value: in a table row it stands for a parameter without a value, in an expected
// point for a missing width or slope.
constexpr double U = -99999.0;
constexpr double kEnd = 1000000.0;  // end of the range of a road that gives no end chainage

// The side defaults to the right, so checks of a left surface have to pass the side themselves.
int Code(int major, int middle, int side = kSfSideRight) { return iSfCodeMake2Side(major, middle, side); }

// A road database whose centre line runs from (0, 0) to (1000, 0) and starts at chainage startChain.
struct Road {
  // The database is the one thing freed at the end; the alignment set, and whatever a test hands
  // to the database, goes with it.
  SfDb* db = SfDbCreate();
  GrLine* centre = nullptr;
  // The line is built inside its set, made the centre line, given its start chainage, and only
  // then is the set handed to the database. centre stays a borrowed pointer into that set, so it
  // is valid only as long as db. With a length of 1000, a start chainage of 100 gives an end of
  // 1100.
  explicit Road(double startChain = 0.0) {
    SfAlignLineSet* set = SfAlignCreate();
    centre = SfAlignCreateLineWithId(set, 1, 0);
    LiLineAddP2d(centre, nullptr, GeoPoint2d{0.0, 0.0});
    LiLineAddP2d(centre, nullptr, GeoPoint2d{1000.0, 0.0});
    vSfAlignLineSetCentre(set->lines, centre, 1);
    vSfAlignLineSetStartChain(centre, startChain);
    vSfDbSetAlignLines(db, set);
  }
  ~Road() { vSfDbDelete(db); }
  // A copy would hold the same db and delete it a second time.
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;
};

// A root built from the table on the road, owned by the test.
struct Built {
  // Made by its initializer before the constructor body runs the build, so the build always gets
  // an existing root here. The tests that need a null root call the build directly.
  SfDesign* d = SfDesignCreate();
  // Stays the test's own: the build reads it but does not take it over, which is why the
  // destructor frees it beside the root.
  SfNrmParams* nrm;
  int result;
  // Builds at once and keeps the return value in result, which a test should check before it reads
  // the root. A Built declared after its Road is destroyed first, so the database outlives the
  // root.
  Built(SfDb* db, const NrmTable& table, SfLayerId layer = lSfLayerIdMake(1, 0)) : nrm(vnt_test::MakeNrm(table)) {
    result = iSfXsBuildDesignFromNrm(db, d, nrm, layer);
  }
  ~Built() {
    vSfDesignDelete(&d);
    vSfNrmParamsFree(&nrm);
  }
  // A copy would free the root and the parameters twice.
  Built(const Built&) = delete;
  Built& operator=(const Built&) = delete;
  // Gives a pointer into the root, valid while this object lives, or null where the root has no
  // group for the layer. The default layer is the one the constructor builds by default.
  SfSurfGroup* Group(SfLayerId layer = lSfLayerIdMake(1, 0)) const {
    return pSfSurfGenFindGroup(pSfDesignGetSurfGen(d), layer);
  }
};

// One surface point in the form the expectations use; a width or slope of U says that the point
// leaves that value open.
struct Pt {
  double chainage;
  double width;
  double slope;
};
// The tolerance takes up the rounding in computed values, such as a step's end at 50 - 0.001 or an
// interpolated width. U is compared like any other number, so an undefined value matches only
// another undefined one.
bool operator==(const Pt& a, const Pt& b) {
  return std::fabs(a.chainage - b.chainage) < 1e-7 && std::fabs(a.width - b.width) < 1e-7 &&
         std::fabs(a.slope - b.slope) < 1e-7;
}
std::ostream& operator<<(std::ostream& os, const Pt& p) {
  return os << "(" << p.chainage << " " << p.width << " " << p.slope << ")";
}

// Lists the points in the order the surface holds them, so comparing the result also checks their
// order. A missing surface reads as an empty list, which the case "nothing without a value"
// further down depends on.
std::vector<Pt> Points(const SfSurface* s) {
  std::vector<Pt> out;
  for (const SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
    out.push_back({p->chainage, p->width, p->slope});
  return out;
}
std::vector<Pt> Points(const SfSurfGroup* g, int number) { return Points(pSfSurfGroupFindSurface(g, number)); }

// A missing surface gives an empty list, so a comparison with ten slot values fails there instead
// of reading through a null pointer.
std::vector<double> Thickness(const SfPavementPackage* p, int code) {
  const SfPavementSurface* s = pSfPavementPackageFindSurface(p, code);
  if (!s) return {};
  return std::vector<double>(s->thickness, s->thickness + kSfPavementSlots);
}

// ---- the root, the range and the stage row ------------------------------------------------------

TEST(DesignFromNrmTest, WithoutCentreLineNothingChangesWithoutParametersTheRootIsOnlyReset) {
  const NrmTable table = {{110, {{0.0, 0, 3.5}}}};
  {
    SCOPED_TRACE("no centre line: -1, the root untouched");
    SfDb* db = SfDbCreate();
    SfDesign* d = SfDesignCreate();
    // Mode 1 and package 7 are marks on the root. A reset would set the mode to 0 and drop the
    // pavement, as the next block shows, so finding both afterwards proves that the failed calls
    // stopped before the reset.
    vSfDesignSetSuperstructMode(d, 1);
    vSfDesignSetPavement(d, SfPavementCreate());
    pSfPavementAddPackage(pSfDesignGetPavement(d), 7);
    SfNrmParams* nrm = vnt_test::MakeNrm(table);
    EXPECT_EQ(iSfXsBuildDesignFromNrm(db, d, nrm, lSfLayerIdMake(1, 0)), -1);
    EXPECT_EQ(iSfXsBuildDesignFromNrm(nullptr, d, nrm, lSfLayerIdMake(1, 0)), -1);
    EXPECT_EQ(iSfXsBuildDesignFromNrmDefault(db, nullptr, nrm), -1);
    EXPECT_EQ(iSfDesignGetSuperstructMode(d), 1);
    EXPECT_NE(pSfPavementFindPackage(pSfDesignGetPavement(d), 7), nullptr);
    // The call with a null root failed as well, so it must not have attached a new root to the
    // database.
    EXPECT_EQ(pSfDbGetDesign(db), nullptr);
    vSfNrmParamsFree(&nrm);
    vSfDesignDelete(&d);
    vSfDbDelete(db);
  }
  {
    SCOPED_TRACE("no parameters: a cleared root with superstructure mode 0, result 0");
    Road road;
    SfDesign* d = SfDesignCreate();
    vSfDesignSetSuperstructMode(d, 1);
    vSfDesignSetPavement(d, SfPavementCreate());
    pSfPavementAddPackage(pSfDesignGetPavement(d), 7);
    // Goes through the stage table instead of calling the builder by name, so this also checks
    // that the table's entry leads to the same build.
    EXPECT_EQ(SfCalcStageTable().designFromNrm(road.db, d, nullptr, lSfLayerIdMake(1, 0)), 0);
    EXPECT_EQ(iSfDesignGetSuperstructMode(d), 0);
    EXPECT_EQ(pSfDesignGetPavement(d), nullptr);
    EXPECT_FALSE(boSfDesignHasData(d));
    // The reset leaves one of these two bits off and the other on, although the root counts as
    // having no data.
    EXPECT_FALSE(boSfDesignTestBuildSetting(d, 0x400000));
    EXPECT_TRUE(boSfDesignTestBuildSetting(d, 0x200000));
    vSfDesignDelete(&d);
  }
  {
    SCOPED_TRACE("no root: a new one is attached to the road");
    Road road;
    SfNrmParams* nrm = vnt_test::MakeNrm(table);
    EXPECT_EQ(iSfXsBuildDesignFromNrmDefault(road.db, nullptr, nrm), 0);
    // The road owns the new root and frees it with its database, so unlike the blocks above there
    // is no root to delete here.
    const SfDesign* d = pSfDbGetDesign(road.db);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(pSfSurfGroupFindSurface(pSfSurfGenFirst(pSfDesignGetSurfGen(d)), Code(1, 1)), nullptr);
    vSfNrmParamsFree(&nrm);
  }
}

// The build runs over the centre line from its start chainage to the end of a road of type 2 with
// chain equations, else to 1000000.0; topsoil removal and unsuitable soils cover that range.
TEST(DesignFromNrmTest, RangeRunsFromTheCentreLineStartToItsEndOrToOneMillion) {
  struct Case {
    const char* what;
    int roadType;
    bool chainEqs;
    double end;
  };
  // Only the first case has both the road type and the equations, and only it ends with the line,
  // at 100 + 1000 = 1100. The equation from 500 to 510 does not push that end on by 10. Each of
  // the other two lacks one condition and gets 1000000.0.
  for (const Case& c : {Case{"road type 2 with chain equations", 2, true, 1100.0},
                        Case{"no chain equations", 2, false, kEnd}, Case{"road type 0", 0, true, kEnd}}) {
    SCOPED_TRACE(c.what);
    Road road(100.0);
    vSfDbSetRoadType(road.db, c.roadType);
    if (c.chainEqs) vSfAlignLineSetChainEqs(road.centre, new SfChainEqs{{500.0, 510.0, "eq"}});
    Built b(road.db, {{110, {{0.0, 0, 3.5}}}});
    ASSERT_EQ(b.result, 0);
    const SfTopsoilRemoval* t = pSfTopsoilRemovalFirst(pSfDesignGetTopsoilRemovals(b.d));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->from, 100.0);
    EXPECT_NEAR(t->to, c.end, 1e-9);
    EXPECT_EQ(t->cutCode, 1);
    EXPECT_EQ(t->fillCode, 1);
    EXPECT_EQ(t->criteria, 1);
    // One entry covers the whole range.
    EXPECT_EQ(pSfTopsoilRemovalNext(t), nullptr);
    const SfUnsuitableSoil* u = pSfUnsuitableSoilFirst(pSfDesignGetUnsuitableSoils(b.d));
    ASSERT_NE(u, nullptr);
    EXPECT_NEAR(u->to, c.end, 1e-9);
    EXPECT_EQ(u->mode, 1);
    // Surfaces run on to the end of the range.
    EXPECT_EQ(Points(b.Group(), Code(1, 1)), (std::vector<Pt>{{0.0, 3.5, U}, {c.end, 3.5, U}}));
  }
}

// The tunnel-data builder of a road calculated from coded parameters works on the design data built
// here: a rotation is added where the road surface's slope changes between two rotations of its code.
TEST(DesignFromNrmTest, TunnelDataBuilderReadsTheSurfacesBuiltFromParameters) {
  vnt_test::CalcSection cs(10.0);
  cs.SetCentreHeight(0.0);
  vSfDbSetCalcMode(cs.db, 1);
  // The slope steps from -0.03 to -0.05 at 50, between the two rotations placed at 0 and 100
  // below. The database takes the parameters over, so they are not freed here.
  vSfDbSetNrmParams(cs.db, vnt_test::MakeNrm({{110, {{0.0, 0, 3.5}}}, {111, {{0.0, 0, -0.03}, {50.0, 0, -0.05}}}}));
  SfTunnelData* rot = SfTunnelDataCreate();
  for (double c : {0.0, 100.0}) {
    // Both rotations carry the code of surface 1.01, the one whose slope changes; the code ties
    // them to that surface.
    SfTunnelRotation* r = pSfTunnelRotAddAt(rot, c);
    r->code = Code(1, 1);
    r->value = 0.1;
  }
  const SfLayerId layer = lSfLayerIdMake(1, 30);
  // The rotation list is both input and output: the builder adds its rotation to rot itself, which
  // the loop below then reads, and returns separate tunnel data. Both have to be freed.
  SfTunnelData* td = pSfTunnelDataBuildFromSections(cs.db, &layer, 1, nullptr, 0.001, rot);
  ASSERT_NE(td, nullptr);
  std::vector<double> chainages;
  for (const SfTunnelRotation* r = pSfTunnelRotGetFirst(rot); r; r = pSfTunnelRotGetNext(r))
    chainages.push_back(r->chainage);
  // 0 and 100 were given; 50 is the chainage where parameter 111 changes.
  EXPECT_EQ(chainages, (std::vector<double>{0.0, 50.0, 100.0}));
  EXPECT_EQ(pSfDbGetDesign(cs.db), nullptr);  // the builder's root was its own
  vSfTunnelDataFree(&td);
  vSfTunnelDataFree(&rot);
}

// ---- pavement -------------------------------------------------------------------------------------

TEST(DesignFromNrmTest, PavementIntervalsGiveSoilAndRockPackagesPerInterval) {
  Road road;
  const NrmTable table = {
      {1111, {{0.0, 0, 0.05}, {500.0, 0, 0.08}}},  // two intervals
      {1121, {{0.0, 0, 0.2}}},
      {1161, {{0.0, 0, 0.6}}},
      {1162, {{0.0, 0, 0.9}}},
      {1910, {{0.0, 0, 1.5}}},
      {1920, {{0.0, 0, 0.25}}},
  };
  // Only 1111 changes along the road, at 500, so the sweep gives two intervals. Interval n makes
  // package 2n - 1 for soil and 2n for rock: 1 and 2 up to 500, then 3 and 4.
  Built b(road.db, table);
  const SfPavement* t = pSfDesignGetPavement(b.d);
  ASSERT_NE(t, nullptr);
  const char* names[] = {"Soil 1", "Rock 1", "Soil 2", "Rock 2"};
  for (int id = 1; id <= 4; ++id) {
    SCOPED_TRACE(id);
    const SfPavementPackage* p = pSfPavementFindPackage(t, id);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(sSfPavementPackageGetName(p), names[id - 1]);
    for (int i = 0; i < kSfPavementSlots; ++i) EXPECT_EQ(iSfPavementPackageGetUnderMedian(p, i), 1);
    for (int side : {kSfSideLeft, kSfSideRight}) {
      // 1910 gives the 1.5 and 1920 the 0.25 checked below. Their rows are set for side 0, which
      // reaches both sides of a package.
      EXPECT_EQ(dSfPavementPackageGetEdgeTerrSlope(p, side), 1.5);
      EXPECT_EQ(iSfPavementPackageGetUseSurfEdge(p, side), 1);
      EXPECT_EQ(iSfPavementPackageGetEdgeToTerrain(p, side), 1);
      EXPECT_EQ(dSfPavementPackageGetExcavSlope(p, side), 0.25);
    }
  }
  EXPECT_EQ(pSfPavementFindPackage(t, 5), nullptr);
  // List 0 holds the soil sections and list 1 the rock sections. Each list covers the range
  // without a gap, the second section starting at 500 where the first one ends.
  const SfPavementSection* s1 = pSfPavementFirstSection(t, 0);
  const SfPavementSection* s2 = pSfPavementSectionNext(s1);
  ASSERT_TRUE(s1 && s2);
  EXPECT_EQ((std::vector<double>{s1->from, s1->to, s2->from, s2->to}), (std::vector<double>{0, 500, 500, kEnd}));
  EXPECT_EQ(s1->package, 1);
  EXPECT_EQ(s2->package, 3);
  EXPECT_EQ(pSfPavementFirstSection(t, 1)->package, 2);
  EXPECT_EQ(pSfPavementSectionNext(pSfPavementFirstSection(t, 1))->package, 4);

  // Slot 6 of the rock package takes 1162; both sides get the same values.
  for (int side : {kSfSideLeft, kSfSideRight}) {
    const int c101 = Code(1, 1, side);
    // 1111 lands in slot 0, 1121 in slot 1, and slot 6 takes 1161 in a soil package. Parameters
    // missing from the table leave U. Slots 5 and 9 are not among those the fill writes, so they
    // show 0.0.
    EXPECT_EQ(Thickness(pSfPavementFindPackage(t, 1), c101),
              (std::vector<double>{0.05, 0.2, U, U, U, 0.0, 0.6, U, U, 0.0}));
    EXPECT_EQ(Thickness(pSfPavementFindPackage(t, 4), c101),
              (std::vector<double>{0.08, 0.2, U, U, U, 0.0, 0.9, U, U, 0.0}));
    // 3.05 takes 1112 (undefined) where 1312 is missing, 3.01 and 3.08 hold zeros.
    EXPECT_EQ(Thickness(pSfPavementFindPackage(t, 2), Code(3, 5, side)),
              (std::vector<double>{U, 0.2, 0.0, U, 0.0, 0.0, 0.9, 0.0, U, 0.0}));
    // All ten slots are zero here, not U, and zeros are enough for a surface to be made.
    EXPECT_EQ(Thickness(pSfPavementFindPackage(t, 1), Code(3, 1, side)), std::vector<double>(10, 0.0));
    EXPECT_EQ(Thickness(pSfPavementFindPackage(t, 1), Code(3, 8, side)), std::vector<double>(10, 0.0));
  }
}

// Surface 0.04 comes with parameter 40, whatever its values; a surface whose eight values are all
// undefined is not made; parameters set on side 2 alone are not read by the pavement sweep.
TEST(DesignFromNrmTest, PavementSurfacesExistOnlyWhereTheirParametersDo) {
  struct Case {
    const char* what;
    NrmTable table;
    bool has004;
    bool has201;
    // One interval makes a soil and a rock package, hence 2; no interval makes none.
    int packages;
  };
  // The first two cases separate the conditions for 0.04: with 1112 present it is made even though
  // 40 holds an undefined value, while with 40 but only 1111 it has no value to hold and is left
  // out. 2.01 follows 1112 alone in these cases.
  const std::vector<Case> cases = {
      {"1112 and 40 with an undefined value", {{40, {{0.0, 0, U}}}, {1112, {{0.0, 0, 0.1}}}}, true, true, 2},
      {"40, but every value of 0.04 undefined", {{40, {{0.0, 0, 2.0}}}, {1111, {{0.0, 0, 0.1}}}}, false, false, 2},
      {"no 40", {{1112, {{0.0, 0, 0.1}}}}, false, true, 2},
      {"1111 on side 2 only", {{1111, {{0.0, 2, 0.1}}}}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    Built b(road.db, c.table);
    const SfPavement* t = pSfDesignGetPavement(b.d);
    // The count is a check of its own: in the case with no package the loop body never runs, so
    // none of the expectations inside it would notice a package too few.
    int packages = 0;
    for (const SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p)) {
      ++packages;
      for (int side : {kSfSideLeft, kSfSideRight}) {
        EXPECT_EQ(pSfPavementPackageFindSurface(p, Code(0, 4, side)) != nullptr, c.has004);
        EXPECT_EQ(pSfPavementPackageFindSurface(p, Code(2, 1, side)) != nullptr, c.has201);
        EXPECT_NE(pSfPavementPackageFindSurface(p, Code(3, 6, side)), nullptr);  // zeros are values
      }
    }
    EXPECT_EQ(packages, c.packages);
  }
}

// The eight values go in order to slots 0 to 4 and then 6 to 8. In the refill below, 15 ends in
// slot 4 and 16 in slot 6, with slot 5 skipped.
TEST(PavementSurfaceFillTest, SetsEightSlotsOfTheCodesSurfaceAndLeavesSlotsFiveAndNine) {
  SfPavement* t = SfPavementCreate();
  SfPavementPackage* p = pSfPavementAddPackage(t, 1);
  // With eight undefined values the call returns null and adds no surface to the package.
  EXPECT_EQ(pSfXsPavementSurfaceFill(p, 10100, U, U, U, U, U, U, U, U), nullptr);
  EXPECT_EQ(pSfPavementPackageFirstSurface(p), nullptr);
  SfPavementSurface* s = pSfXsPavementSurfaceFill(p, 10100, 1, 2, 3, 4, 5, 6, 7, 8);
  ASSERT_NE(s, nullptr);
  // Marks in the two slots the fill must not touch; both have to survive the refill. The refill's
  // first value is U, and it overwrites the 1 in slot 0, so an undefined value is written and not
  // skipped.
  s->thickness[5] = 55.0;
  s->thickness[9] = 99.0;
  // The same code refills the surface; a code whose surface is missing gets its own, not the inward one.
  EXPECT_EQ(pSfXsPavementSurfaceFill(p, 10100, U, 12, 13, 14, 15, 16, 17, 18), s);
  EXPECT_EQ(Thickness(p, 10100), (std::vector<double>{U, 12, 13, 14, 15, 55, 16, 17, 18, 99}));
  // A single defined value is enough to make a surface.
  SfPavementSurface* outer = pSfXsPavementSurfaceFill(p, 20100, 1, U, U, U, U, U, U, U);
  ASSERT_NE(outer, nullptr);
  EXPECT_NE(outer, s);
  EXPECT_EQ(outer->number, 20100);
  // The package and its surfaces belong to the pavement and go with it.
  vSfPavementDelete(&t);
}

// ---- surfaces -------------------------------------------------------------------------------------

TEST(DesignFromNrmTest, SurfacePointsFromWidthAndSlopeParameters) {
  Road road;
  const NrmTable table = {
      {10, {{0.0, 0, 0.5}}},                      // 0.01: width only, the slope of 1.01
      {110, {{0.0, 0, 3.5}}},                     // 1.01
      {111, {{0.0, 0, -0.03}}},
      {120, {{0.0, 0, 1.0}, {200.0, 0, 2.0}}},    // 1.02: widths at two chainages
      {121, {{100.0, 0, -0.05}}},                 // and a slope between them
      {212, {{0.0, 0, -0.01}}},
      {220, {{0.0, 0, 0.75}}},                    // 2.02: slope from the base
      {230, {{0.0, 0, 9.0}}},                     // 2.03 is no surface of major 2
      {231, {{0.0, 0, 9.0}}},
      {310, {{0.0, 0, 2.0}}},                     // 3.01: each chainage emitted
      {311, {{100.0, 0, 0.1}}},
      {350, {{0.0, 0, 1.0}}},                     // 3.05: own slope 351
      {351, {{0.0, 0, 0.2}}},
      {360, {{0.0, 0, 1.5}}},                     // 3.06: base slope (361 missing)
      {370, {{0.0, 0, 1.25}}},                    // 3.07: 371 missing, base of 361
  };
  // Most surfaces below carry a single width and slope, so two points, at 0 and at the end of the
  // range, describe them. The rows that start at 100 or 200 add points of their own.
  Built b(road.db, table);
  ASSERT_EQ(b.result, 0);
  const SfSurfGroup* g = b.Group();
  ASSERT_NE(g, nullptr);
  // The reference surface is 1.01 with side 0, whichever side is checked afterwards.
  EXPECT_EQ(g->refSurf, iSfCodeMake(1, 1, 0));
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SCOPED_TRACE(side);
    // 0.01 has a width of its own but no slope parameter, so it shows 1.01's slope, -0.03.
    EXPECT_EQ(Points(g, Code(0, 1, side)), (std::vector<Pt>{{0, 0.5, -0.03}, {kEnd, 0.5, -0.03}}));
    EXPECT_EQ(Points(g, Code(1, 1, side)), (std::vector<Pt>{{0, 3.5, -0.03}, {kEnd, 3.5, -0.03}}));
    // At 100 the slope node takes the width interpolated there.
    EXPECT_EQ(Points(g, Code(1, 2, side)),
              (std::vector<Pt>{{0, 1.0, U}, {100, 1.5, -0.05}, {200, 2.0, -0.05}, {kEnd, 2.0, -0.05}}));
    // The base slope is 111 and 212 together: -0.03 - 0.01 = -0.04. The same value returns in 3.06
    // and 3.07, which have no slope parameter of their own here.
    EXPECT_EQ(Points(g, Code(2, 2, side)), (std::vector<Pt>{{0, 0.75, -0.04}, {kEnd, 0.75, -0.04}}));
    EXPECT_EQ(pSfSurfGroupFindSurface(g, Code(2, 3, side)), nullptr);
    // The slope parameter starts only at 100, so the point at 0 has a width but no slope.
    EXPECT_EQ(Points(g, Code(3, 1, side)), (std::vector<Pt>{{0, 2.0, U}, {100, 2.0, 0.1}, {kEnd, 2.0, 0.1}}));
    EXPECT_EQ(Points(g, Code(3, 5, side)), (std::vector<Pt>{{0, 1.0, 0.2}, {kEnd, 1.0, 0.2}}));
    EXPECT_EQ(Points(g, Code(3, 6, side)), (std::vector<Pt>{{0, 1.5, -0.04}, {kEnd, 1.5, -0.04}}));
    EXPECT_EQ(Points(g, Code(3, 7, side)), (std::vector<Pt>{{0, 1.25, -0.04}, {kEnd, 1.25, -0.04}}));
    EXPECT_EQ(pSfSurfGroupFindSurface(g, Code(4, 1, side)), nullptr);
  }
}

// The road surface group takes a copy of the road's surface border lines as its one surface-bound
// list; a group of another layer takes none. Copying and deleting the root free the list once.
TEST(DesignFromNrmTest, RoadSurfaceGroupOwnsOneCopyOfTheBorderLines) {
  Road road;
  SfSurfBorderLines* borders = SfSurfBorderLinesCreate();
  SfSurfBorderLine* e = pSfSurfBorderLineAdd(borders, Code(1, 1));
  e->to = 300.0;
  // The database takes the list over. The borders pointer is only borrowed from here on, for the
  // comparisons below, while road lives.
  vSfDbSetSurfBorderLines(road.db, borders);
  const NrmTable table = {{110, {{0.0, 0, 3.5}}}};
  {
    Built b(road.db, table);
    const SfSurfGroup* g = b.Group();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->surfBounds, nullptr);
    // Equal content at another address shows a real copy. A shared list would be freed with the
    // first root and again with the road.
    EXPECT_NE(g->surfBounds, borders);
    EXPECT_TRUE(boSfSurfBorderLinesEqual(g->surfBounds, borders));
    // Copying the root must copy the list once more. The copy is deleted first and b after it at
    // the end of the block, each freeing its own list.
    SfDesign* copy = SfDesignCreate();
    vSfDesignCopy(copy, b.d);
    EXPECT_TRUE(boSfSurfBorderLinesEqual(pSfSurfGenFirst(pSfDesignGetSurfGen(copy))->surfBounds, borders));
    vSfDesignDelete(&copy);
  }
  Built other(road.db, table, lSfLayerIdMake(1, 5));
  ASSERT_NE(other.Group(lSfLayerIdMake(1, 5)), nullptr);
  EXPECT_EQ(other.Group(lSfLayerIdMake(1, 5))->surfBounds, nullptr);
  // The build makes a group only for the layer it was asked for, so the default layer is not
  // found.
  EXPECT_EQ(other.Group(), nullptr);
}

TEST(SurfAddPointTest, StepwisePointsStepFromThePreviousValues) {
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 0));
  for (int stepwise : {0, 1}) {
    SCOPED_TRACE(stepwise);
    // Each pass uses its own code, so the stepwise pass starts on a surface without points.
    const int code = stepwise ? 10200 : 10100;
    pSfXsSurfAddPoint(g, code, 0.0, 1.0, 0.1, stepwise);
    SfSurfPoint* p = pSfXsSurfAddPoint(g, code, 50.0, 2.0, 0.2, stepwise);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->chainage, 50.0);
    std::vector<Pt> want = {{0, 1.0, 0.1}, {50, 2.0, 0.2}};
    // A stepwise point first repeats the previous width and slope 0.001 ahead of itself: at 49.999
    // the surface still has 1.0 and 0.1, and at 50 it jumps to 2.0 and 0.2. Without the extra
    // point the values would run evenly from 0 to 50.
    if (stepwise) want.insert(want.begin() + 1, Pt{49.999, 1.0, 0.1});
    EXPECT_EQ(Points(g, code), want);
  }
  // A point inserted before the others has no previous point to step from.
  pSfXsSurfAddPoint(g, 10200, -10.0, 3.0, 0.3, 1);
  EXPECT_EQ(Points(g, 10200).front(), (Pt{-10, 3.0, 0.3}));
  // Three points from the stepwise pass and the new one: no step was added beside it.
  EXPECT_EQ(Points(g, 10200).size(), 4u);
  vSfSurfGenDelete(&list);
}

// A run is kept as its first and last point. In the first case 10 starts the run, 20 adds its end
// and 30 moves that end on. At 40 the value changes, so the end goes to 39.999 and a new run
// starts at 40: four calls, three points. After a single point the step's end is added instead of
// moved.
TEST(SurfAppendValueTest, RunsOfEqualValuesAreLengthenedAndChangesStep) {
  struct Case {
    const char* what;
    std::vector<Pt> appended;  // (chainage, width, slope), one of the two defined
    std::vector<Pt> points;
  };
  const std::vector<Case> cases = {
      {"a run is lengthened, then steps",
       {{10, U, 0.1}, {20, U, 0.1}, {30, U, 0.1}, {40, U, 0.2}},
       {{10, U, 0.1}, {39.999, U, 0.1}, {40, U, 0.2}}},
      {"a change after one point steps",
       {{10, U, 0.1}, {20, U, 0.2}},
       {{10, U, 0.1}, {19.999, U, 0.1}, {20, U, 0.2}}},
      {"widths alike",
       {{10, 1.0, U}, {20, 1.0, U}, {30, 0.0, U}, {40, 0.0, U}},
       {{10, 1.0, U}, {29.999, 1.0, U}, {30, 0.0, U}, {40, 0.0, U}}},
      {"nothing without a value", {{10, U, U}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfSurfGenList* list = SfSurfGenCreate();
    SfSurfGroup* g = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 0));
    // Mind the order: the call takes the slope before the width, while Pt holds the width first.
    for (const Pt& a : c.appended) vSfXsSurfAppendValue(g, 70100, a.chainage, a.slope, a.width);
    EXPECT_EQ(Points(g, 70100), c.points);
    // Appending two undefined values must not leave an empty surface behind either.
    EXPECT_EQ(pSfSurfGroupFindSurface(g, 70100) != nullptr, !c.points.empty());
    vSfSurfGenDelete(&list);
  }
}

// ---- special grading, blasts, rock benches --------------------------------------------------------

TEST(DesignFromNrmTest, SpecialGradingRockBenchesAndBlasts) {
  Road road;
  const NrmTable table = {
      {9201, {{0.0, 0, 0.5}, {600.0, 0, U}}},
      {591, {{0.0, 0, 2.0}}},
      {592, {{0.0, 1, 1.0}}},
      {9101, {{100.0, 0, 3.0}, {400.0, 0, 4.0}}},
  };
  Built b(road.db, table);
  ASSERT_EQ(b.result, 0);

  // Layer 73 shows the values of 9201; the grading that the blasts feed is on layer 2 and is
  // checked at the end of the test.
  const SfKorvaGrading* g73 = pSfKorvaGradingFind(pSfDesignGetKorvaGradings(b.d), lSfLayerIdMake(1, 73));
  ASSERT_NE(g73, nullptr);
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SCOPED_TRACE(side);
    const SfKorvaGradingSurf* surf =
        pSfKorvaGradingSurfFirst(side == kSfSideLeft ? &g73->left : &g73->right);
    ASSERT_NE(surf, nullptr);
    EXPECT_EQ(pSfKorvaGradingSurfNext(surf), nullptr);
    std::vector<double> chainages;
    for (const SfKorvaGradingSect* c = pSfKorvaGradingSurfFirstSect(surf); c; c = pSfKorvaGradingSectNext(c)) {
      chainages.push_back(c->chainage);
      // The width is given by a code, 7.99 of the same side, and the slope as a plain value, the
      // 0.5 of 9201.
      EXPECT_EQ(c->widthMethod, 1);
      EXPECT_EQ(c->widthCode, Code(7, 99, side));
      EXPECT_EQ(c->slopeMethod, 0);
      EXPECT_EQ(c->slope, 0.5);
    }
    // The interval from 0 to 600 gives a section at each of its ends.
    EXPECT_EQ(chainages, (std::vector<double>{0.0, 600.0}));  // the undefined interval adds nothing
  }

  const SfRockBenches* benches = pSfDesignGetRockBenches(b.d);
  const SfRockBench* left = pSfRockBenchFirst(pSfRockBenchesGetLeft(benches));
  const SfRockBench* right = pSfRockBenchFirst(pSfRockBenchesGetRight(benches));
  ASSERT_TRUE(left && right);
  // 591 is set for side 0 and gives both sides the minimum width 2.0. 592 is set for side 1, the
  // left, so only the left bench has an added width and the right one shows 0.0.
  EXPECT_EQ((std::vector<double>{left->from, left->to, left->minWidth, left->addWidth}),
            (std::vector<double>{0, kEnd, 2.0, 1.0}));
  EXPECT_EQ((std::vector<double>{right->from, right->to, right->minWidth, right->addWidth}),
            (std::vector<double>{0, kEnd, 2.0, 0.0}));

  // The blasts only feed the special grading of layer 2; no blast table stays.
  EXPECT_EQ(pSfDesignGetDeepRockBlasts(b.d), nullptr);
  EXPECT_EQ(pSfDesignGetDeepRockBlastsEdit(b.d), nullptr);
  EXPECT_NE(pSfKorvaGradingFind(pSfDesignGetKorvaGradings(b.d), lSfLayerIdMake(1, 2)), nullptr);
}

// A blast entry reduced to its range and its two side slopes; the depth is checked apart from it.
struct Blast {
  double from;
  double to;
  double left;
  double right;
};
// Exact comparison is enough, since the expected ends and slopes are values passed in and not
// computed ones.
bool operator==(const Blast& a, const Blast& b) {
  return a.from == b.from && a.to == b.to && a.left == b.left && a.right == b.right;
}
std::ostream& operator<<(std::ostream& os, const Blast& b) {
  return os << "[" << b.from << " " << b.to << " " << b.left << " " << b.right << "]";
}

std::vector<Blast> Blasts(const SfDeepRockBlasts* t) {
  std::vector<Blast> out;
  for (const SfDeepRockBlast* e = pSfDeepRockBlastFirst(t); e; e = pSfDeepRockBlastNext(e))
    out.push_back({e->from, e->to, e->slopeLeft, e->slopeRight});
  return out;
}

// Traced for "inside one entry, right": 0..100 is cut at 20 and 50. The piece before the range
// keeps 0.1 and 0.2, the one inside takes 0.7 on the right and keeps 0.1 on the left, and the one
// after it has its right slope undefined. A range that only touches an entry's end, or meets none,
// changes nothing and adds no entry.
TEST(BlastSideSlopeTest, EntriesAreSplitAtTheRangeEnds) {
  constexpr double S = 0.7;
  struct Case {
    const char* what;
    std::vector<Blast> before;
    double a, b;
    int side;
    std::vector<Blast> after;
  };
  const std::vector<Case> cases = {
      {"inside one entry, left", {{0, 100, 0.1, 0.2}}, 20, 50, kSfSideLeft,
       {{0, 20, 0.1, 0.2}, {20, 50, S, 0.2}, {50, 100, U, U}}},
      {"inside one entry, right", {{0, 100, 0.1, 0.2}}, 20, 50, kSfSideRight,
       {{0, 20, 0.1, 0.2}, {20, 50, 0.1, S}, {50, 100, 0.1, U}}},
      {"exactly one entry", {{0, 100, 0.1, 0.2}}, 0, 100, kSfSideLeft, {{0, 100, S, 0.2}}},
      {"over two entries", {{0, 50, 0.1, 0.2}, {50, 100, 0.3, 0.4}}, 20, 100, kSfSideRight,
       {{0, 20, 0.1, 0.2}, {20, 50, 0.1, S}, {50, 100, 0.3, S}}},
      {"from the end of the last entry", {{0, 50, 0.1, 0.2}}, 50, 80, kSfSideLeft, {{0, 50, 0.1, 0.2}}},
      {"before every entry", {{10, 50, 0.1, 0.2}}, 0, 5, kSfSideLeft, {{10, 50, 0.1, 0.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfDesign* d = SfDesignCreate();
    // The slopes are written to the root's edit copy of the blast table, so the entries have to be
    // set up there.
    SfDeepRockBlasts* t = pSfDesignEditDeepRockBlasts(d);
    for (const Blast& e : c.before) {
      SfDeepRockBlast* r = pSfDeepRockBlastInsert(t, e.from);
      r->to = e.to;
      r->slopeLeft = e.left;
      r->slopeRight = e.right;
      // The same depth on every entry, so that a piece split off without it shows up below.
      r->depth = 2.5;
    }
    const DblRange r{c.a, c.b};
    vSfXsBlastApplySideSlope(d, &r, S, 0, c.side);
    EXPECT_EQ(Blasts(t), c.after);
    for (const SfDeepRockBlast* e = pSfDeepRockBlastFirst(t); e; e = pSfDeepRockBlastNext(e))
      EXPECT_EQ(e->depth, 2.5);
    vSfDesignDelete(&d);
  }
}

TEST(BlastSideSlopeTest, SplittingStopsAfterTenLevels) {
  SfDesign* d = SfDesignCreate();
  SfDeepRockBlasts* t = pSfDesignEditDeepRockBlasts(d);
  // Twelve entries of length 1, end to end, all within the range 0..12. Each takes one level, so
  // the first ten get the slope and the last two keep the 0.0 they were inserted with.
  for (int i = 0; i < 12; ++i) pSfDeepRockBlastInsert(t, i)->to = i + 1;
  const DblRange r{0, 12};
  vSfXsBlastApplySideSlope(d, &r, 0.5, 0, kSfSideLeft);
  std::vector<double> slopes;
  for (const SfDeepRockBlast* e = pSfDeepRockBlastFirst(t); e; e = pSfDeepRockBlastNext(e))
    slopes.push_back(e->slopeLeft);
  std::vector<double> want(10, 0.5);
  want.insert(want.end(), {0.0, 0.0});
  EXPECT_EQ(slopes, want);
  // No edit copy: nothing to do.
  vSfDesignDiscardDeepRockBlasts(d);
  vSfXsBlastApplySideSlope(d, &r, 0.5, 0, kSfSideLeft);
  // The call must not bring an edit copy into being just to find it empty.
  EXPECT_EQ(pSfDesignGetDeepRockBlastsEdit(d), nullptr);
  vSfDesignDelete(&d);
}

// ---- width rules -----------------------------------------------------------------------------------

// The surface line the group gives on a section in these tests: ditch bottoms coded 7.01 whose step
// from the point inward is 1.5 at chainage 100 and 0.5 elsewhere on the right, 0.25 on the left.
struct GroupCall {
  // The fake has no argument to report back through, so it counts here. The flags start true and
  // are combined with each call's result, so one wrong call leaves them false whatever follows.
  int calls = 0;
  bool sawOriginal701 = true;
  bool argumentsAsRoadSurface = true;
};
GroupCall gGroupCall;

void FakeSurfaceGroup(SfDb*, SfSection* section, const GrPolygonSet*, int first, int finalSwitch, int leftOption,
                      int rightOption, SfSectionLine* line, const SfSurfGroup* group, const SfVerLine*,
                      const GrLine* centreLine, const SfTopsoilRemoval*, const SfUnsuitableSoil*,
                      const SfLayerNameList*) {
  ++gGroupCall.calls;
  // On each call the group must still hold the 7.01 from the parameters. The rules replace that
  // surface afterwards, and doing so between two sections would change the group the next section
  // is calculated with.
  gGroupCall.sawOriginal701 = gGroupCall.sawOriginal701 && pSfSurfGroupFindSurface(group, Code(7, 1)) != nullptr;
  gGroupCall.argumentsAsRoadSurface = gGroupCall.argumentsAsRoadSurface && first == 1 && finalSwitch == 1 &&
                                      leftOption == 0 && rightOption == 0 && centreLine != nullptr;
  const float step = section->chainage == 100.0 ? 1.5f : 0.5f;
  // Points run from left to right. The point inward of each ditch bottom lies at height 0, so the
  // step equals the ditch's depth: 0.25 on the left, and 1.5 or 0.5 on the right.
  for (const P& p : std::vector<P>{{-6, -0.25f, Code(7, 1, 1)}, {-5, 0, Code(2, 1, 1)}, {0, 0, 0},
                                   {5, 0, Code(2, 1)}, {6, -step, Code(7, 1)}})
    pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
}

// Puts the fake into the stage table for as long as the object lives. The destructor brings the
// previous table back, so later tests do not run on the fake.
struct StagesInUse {
  SfCalcStages table = SfCalcDefaultStages();
  const SfCalcStages* previous;
  StagesInUse() {
    table.surfaceGroup = FakeSurfaceGroup;
    previous = pSfCalcStagesUse(&table);
  }
  ~StagesInUse() { pSfCalcStagesUse(previous); }
};

TEST(DesignFromNrmTest, WidthRulesWriteDitchSlopesAndWidthsFromTheSectionsSurfaceLines) {
  // Must stand before the build, which calls the surface group through the table in use.
  StagesInUse stages;
  // The record is global, so counts from an earlier run in the same process have to be cleared.
  gGroupCall = {};
  vnt_test::CalcSection cs(100.0);
  cs.Add(lSfLayerIdMake(2, 1), {{-50, -1}, {50, -1}});
  // A second section beside the one from CalcSection, so that the right side's step lies above the
  // limit at 100 and below it at 200.
  SfSection* second = pSfSectsAddSection(pSfDbGetCrossSections(cs.db), nullptr, 200.0);
  second->leftWidth = second->rightWidth = 50.0f;
  boSfSectPlaceOnLine(second, cs.centre, nullptr);
  SfSectionLine* ground = pSfSectAddLine(second, nullptr, lSfLayerIdMake(2, 1));
  pSfSectLineInsertPtValues(ground, nullptr, -50, -1, 0);
  pSfSectLineInsertPtValues(ground, nullptr, 50, -1, 0);
  SfSection* bare = pSfSectsAddSection(pSfDbGetCrossSections(cs.db), nullptr, 300.0);  // no ground: no regions
  bare->leftWidth = bare->rightWidth = 50.0f;

  const NrmTable table = {
      {790, {{0.0, 2, 1.0}}},    // a limit on the right only
      {710, {{0.0, 0, 0.5}}},    // 7.01 as the parameters give it
      {711, {{0.0, 0, -0.25}}},  // value below (also the slope of 7.01)
      {791, {{0.0, 0, -0.5}}},   // value above
      {230, {{0.0, 0, 0.8}}},    // fourth value: width of 2.03
  };
  Built b(cs.db, table);
  ASSERT_EQ(b.result, 0);
  // One call for each section, 300 included, although that section gives no point in the results
  // below.
  EXPECT_EQ(gGroupCall.calls, 3);
  EXPECT_TRUE(gGroupCall.sawOriginal701);
  EXPECT_TRUE(gGroupCall.argumentsAsRoadSurface);

  const SfSurfWidthRule* rules = pSfDesignGetSurfWidthRule(b.d);
  ASSERT_NE(rules, nullptr);
  const SfSurfWidthRuleEntry* l = pSfSurfWidthRuleFirst(pSfSurfWidthRuleGetLeft(rules));
  ASSERT_NE(l, nullptr);
  // Without a 790 on the left the limit is 1000000.0, which the left step of 0.25 never reaches.
  EXPECT_EQ(l->limit, kEnd);

  // The surfaces read here are the rewritten ones: 7.01 no longer has the width 0.5 of parameter
  // 710. On the right the limit is 1.0, so the step of 1.5 at 100 selects 791 and 230, and the
  // step of 0.5 at 200 selects 711.
  const SfSurfGroup* g = b.Group();
  // Left: no limit, so the value below; no 2.03 since the section is never above.
  EXPECT_EQ(Points(g, Code(7, 1, kSfSideLeft)), (std::vector<Pt>{{100, U, -0.25}, {200, U, -0.25}, {kEnd, U, -0.25}}));
  EXPECT_EQ(pSfSurfGroupFindSurface(g, Code(2, 3, kSfSideLeft)), nullptr);
  // Right: above the limit at 100 (the value above and the fourth value), below at 200, where 2.03
  // goes on with 0.0 once it has been written.
  EXPECT_EQ(Points(g, Code(7, 1)),
            (std::vector<Pt>{{100, U, -0.5}, {199.999, U, -0.5}, {200, U, -0.25}, {kEnd, U, -0.25}}));
  EXPECT_EQ(Points(g, Code(2, 3)), (std::vector<Pt>{{100, 0.8, U}, {199.999, 0.8, U}, {200, 0.0, U}, {kEnd, 0.0, U}}));
}

TEST(DitchHeightStepTest, StepFromThePointInwardOfTheFirstDitchPoint) {
  struct Case {
    const char* what;
    std::vector<P> rows;
    int side;
    double step;
  };
  const std::vector<Case> cases = {
      {"right", {{0, 0, 0}, {5, 0.5f, 20100}, {6, -1, 70100}, {8, 0, 70200}}, kSfSideRight, 1.5},
      {"left", {{-6, -2, -70100}, {-5, 0, -20100}, {0, 0, 0}}, kSfSideLeft, 2.0},
      {"no ditch point", {{0, 0, 0}, {5, 0, 20100}}, kSfSideRight, U},
      {"the first point beyond 7.00 is of major 8", {{0, 0, 0}, {5, 0, 20100}, {6, -1, 80100}}, kSfSideRight, U},
      {"no point inward", {{6, -1, 70100}, {8, 0, 80100}}, kSfSideRight, U},
      {"a gap inward", {{0, 0, 0}, {5, vnt_test::G, 20100}, {6, -1, 70100}}, kSfSideRight, U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows are given by rising offset, so inward is the row before on the right and the row
    // after on the left.
    vnt_test::Line line(c.rows, lSfLayerIdMake(1, 0));
    EXPECT_NEAR(dSfXsDitchHeightStep(line.line, c.side), c.step, 1e-6);
  }
}

// ---- string-line layers -----------------------------------------------------------------------------

TEST(SurfGenFromStringLinesTest, OneGroupPerLayerOneSurfacePerCode) {
  SfStringLinesLayers* layers = SfStringLinesLayersCreate();
  vSfStringLinesLayerAdd(layers, lSfLayerIdMake(1, 0));
  // This layer gets no lines, to show that an empty layer still makes a group.
  vSfStringLinesLayerAdd(layers, lSfLayerIdMake(1, 40));
  SfAlignLineSet* set = pSfStringLinesLayerGetLines(pSfStringLinesLayerFirst(layers));
  struct Line {
    SfCode code;
    const char* name;
  };
  // Five lines but three surfaces: the second 1.01 adds none and its name is not used, and a line
  // without a code is passed over. The last two compare an empty name with one that was never set.
  for (const Line& l : {Line{Code(1, 1), "edge"}, Line{Code(1, 1), "again"}, Line{0, "no code"},
                        Line{Code(5, 1, kSfSideLeft), ""}, Line{Code(3, 99), nullptr}}) {
    GrLine* line = SfAlignCreateLineBefore(set, nullptr, 0);
    vSfAlignLineSetPCode(set->lines, line, l.code);
    if (l.name) vSfAlignLineSetName(set->lines, line, l.name);
  }
  SfSurfGenList* surfGen = SfSurfGenCreate();
  pSfSurfGenInsertGroup(surfGen, lSfLayerIdMake(1, 7));  // cleared away
  vSfXsSurfGenFromStringLines(layers, surfGen);

  const SfSurfGroup* g = pSfSurfGenFirst(surfGen);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->layerId, lSfLayerIdMake(1, 0));
  EXPECT_EQ(g->refSurf, Code(1, 1));
  struct Want {
    int number;
    int method;
    std::string descr;
  };
  std::vector<Want> got;
  for (const SfSurface* s = pSfSurfGroupFirstSurface(g); s; s = pSfSurfaceNext(s))
    got.push_back({s->number, s->method, s->descr ? s->descr : ""});
  ASSERT_EQ(got.size(), 3u);
  // The left surface comes first although its line was added fourth, so the surfaces do not follow
  // the order of the lines.
  EXPECT_EQ(got[0].number, Code(5, 1, kSfSideLeft));
  EXPECT_EQ(got[0].method, 0);
  EXPECT_EQ(got[0].descr, "");
  EXPECT_EQ(got[1].number, Code(1, 1));
  EXPECT_EQ(got[1].method, 1);
  EXPECT_EQ(got[1].descr, "edge");
  EXPECT_EQ(got[2].number, Code(3, 99));
  // 3.99 has no name and still gets method 1, so the name does not decide the method.
  EXPECT_EQ(got[2].method, 1);
  const SfSurfGroup* g40 = pSfSurfGroupNext(g);
  ASSERT_NE(g40, nullptr);
  EXPECT_EQ(g40->layerId, lSfLayerIdMake(1, 40));
  EXPECT_EQ(pSfSurfGroupFirstSurface(g40), nullptr);
  EXPECT_EQ(pSfSurfGroupNext(g40), nullptr);
  // The groups hold nothing of the string-line layers, so the two are deleted separately.
  vSfSurfGenDelete(&surfGen);
  vSfStringLinesLayersDelete(&layers);
}

}  // namespace
