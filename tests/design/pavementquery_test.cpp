#include "design/pavementquery.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kU = -99999.0;
constexpr double kIn = 999999.0;
constexpr double kLow = -999999.0;
constexpr double kHigh = 1000001.0;

struct Table {
  SfPavement* t = SfPavementCreate();
  ~Table() { vSfPavementDelete(&t); }
};

struct Pt {
  float offset, height;
  SfCode code = 0;
};

struct Line {
  SfSectionLine* line = SfSectLineCreate();
  Line(std::initializer_list<Pt> pts) {
    for (const Pt& p : pts) pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
  }
  ~Line() { vSfSectLineFree(line); }
};

SfPavementSurface* Surface(SfPavementPackage* p, int number, std::initializer_list<double> slots) {
  SfPavementSurface* s = pSfPavementPackageAddSurface(p, number);
  int i = 0;
  for (double v : slots) vSfPavementSurfaceSetThickness(s, i++, v);
  return s;
}

void Section(SfPavement* t, int kind, double from, double to, int package) {
  SfPavementSection* s = pSfPavementInsertSection(t, from, kind);
  const double range[2] = {from, to};
  vSfPavementSectionSetRange(s, range);
  vSfPavementSectionSetPackage(s, package);
}

int Number(const SfPavementSurface* s) { return s ? s->number : 0; }

// Surfaces -0.02, -0.01, 0.01, 0.02, 0.04 (no 0.03), leftmost first.
struct Package {
  SfPavementPackage* p = SfPavementPackageCreate();
  Package() {
    for (int n : {-200, -100, 100, 200, 400}) pSfPavementPackageAddSurface(p, n);
  }
  ~Package() { vSfPavementPackageDelete(p); }
};

TEST(PavementQuery, SurfaceInwardWithoutALine) {
  Package k;
  struct Case {
    int number, want;
  };
  for (Case c : {Case{400, 200}, Case{300, 200}, Case{200, 100}, Case{100, 0}, Case{-200, -100}, Case{-300, -200},
                 Case{-100, 0}, Case{0, 0}})
    EXPECT_EQ(Number(pSfPavementPackageSurfaceInward(k.p, c.number, nullptr)), c.want) << c.number;
  // For picks the surface itself when present.
  EXPECT_EQ(Number(pSfPavementPackageSurfaceFor(k.p, 300, nullptr)), 200);
  EXPECT_EQ(Number(pSfPavementPackageSurfaceFor(k.p, 400, nullptr)), 400);
  EXPECT_EQ(pSfPavementPackageSurfaceFor(nullptr, 400, nullptr), nullptr);
}

TEST(PavementQuery, SurfaceInwardAlongASectionLine) {
  Package k;
  // The line names -0.02, -0.03, 0.01, 0.04 and 0.03: -0.01 and 0.02 are not on it.
  Line line({{-6, 0, -200}, {-5, 0, -300}, {0, 0, 100}, {4, 0, 400}, {6, 0, 300}});
  struct Case {
    int number, want;
  };
  for (Case c : {Case{400, 100}, Case{200, 100}, Case{100, 0}, Case{-300, -200}, Case{-200, 0}})
    EXPECT_EQ(Number(pSfPavementPackageSurfaceInward(k.p, c.number, line.line)), c.want) << c.number;
  // Walking the line from the left stops at the first code above the number that has a surface.
  Line leftOnly({{-6, 0, -200}, {0, 0, 100}});
  EXPECT_EQ(Number(pSfPavementPackageSurfaceInward(k.p, -300, leftOnly.line)), -200);
  EXPECT_EQ(pSfPavementPackageSurfaceInward(k.p, -200, leftOnly.line), nullptr);  // 0.01 is on the right
}

TEST(PavementQuery, TotalThicknessTakesInwardSlots) {
  Package k;
  SfPavementSurface* s100 = pSfPavementPackageFindSurface(k.p, 100);
  SfPavementSurface* s200 = pSfPavementPackageFindSurface(k.p, 200);
  SfPavementSurface* s400 = pSfPavementPackageFindSurface(k.p, 400);
  const double slots100[] = {0.1, kIn, 0.3};
  const double slots200[] = {kIn, kIn, 0.05, kLow, kU};
  const double slots400[] = {kIn, kIn, kIn, 0.5, 0, 0, 0, 0, 0, kIn};
  for (int i = 0; i < 3; ++i) vSfPavementSurfaceSetThickness(s100, i, slots100[i]);
  for (int i = 0; i < 5; ++i) vSfPavementSurfaceSetThickness(s200, i, slots200[i]);
  for (int i = 0; i < 10; ++i) vSfPavementSurfaceSetThickness(s400, i, slots400[i]);
  // Slot 0 of 0.04 comes through 0.02 from 0.01; slot 1 stays 999999 down to 0.01 and adds nothing;
  // slot 9 has no surface inward holding a value. Markers and undefined values add nothing.
  EXPECT_NEAR(dSfPavementSurfaceGetTotalThickness(k.p, s400, nullptr), 0.1 + 0.05 + 0.5, 1e-12);
  EXPECT_NEAR(dSfPavementSurfaceGetTotalThickness(k.p, s200, nullptr), 0.1 + 0.05, 1e-12);
  // The innermost right surface has nothing inward.
  EXPECT_NEAR(dSfPavementSurfaceGetTotalThickness(k.p, s100, nullptr), 0.4, 1e-12);
  EXPECT_EQ(dSfPavementSurfaceGetTotalThickness(k.p, nullptr, nullptr), 0.0);
}

TEST(PavementQuery, ThicknessDownToASlot) {
  Package k;
  SfPavementSurface* s100 = pSfPavementPackageFindSurface(k.p, 100);
  SfPavementSurface* s200 = pSfPavementPackageFindSurface(k.p, 200);
  for (int i = 0; i < 10; ++i) vSfPavementSurfaceSetThickness(s100, i, 0.1);
  vSfPavementSurfaceSetThickness(s100, 4, kLow);
  const double slots200[] = {0.2, kHigh, 0.2, 0.2, kIn, kIn, kHigh, kU, 0.2, 0.2};
  for (int i = 0; i < 10; ++i) vSfPavementSurfaceSetThickness(s200, i, slots200[i]);
  struct Case {
    const SfPavementSurface* s;
    int index;
    double want;
  };
  const Case cases[] = {
      {s200, 0, 0.2},     {s200, 1, kHigh},   {s200, 3, kHigh},  // the marker in slot 1 ends the sum
      {s200, -1, 0.0},    {s200, 10, 0.0},    {s200, 11, 0.0},   // no slot
      {s100, 3, 0.4},     {s100, 4, kLow},    {s100, 9, kLow},   // a marker of its own slot
      {nullptr, 3, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(dSfPavementSurfaceGetThicknessTo(k.p, c.s, c.index, nullptr), c.want, 1e-12)
        << Number(c.s) << " to " << c.index;
  // Without the marker in slot 1: slot 4 inherits the marker of 0.01, which adds nothing; slot 5
  // inherits 0.1.
  vSfPavementSurfaceSetThickness(s200, 1, 0.2);
  EXPECT_NEAR(dSfPavementSurfaceGetThicknessTo(k.p, s200, 3, nullptr), 0.8, 1e-12);
  EXPECT_NEAR(dSfPavementSurfaceGetThicknessTo(k.p, s200, 4, nullptr), 0.8, 1e-12);
  EXPECT_NEAR(dSfPavementSurfaceGetThicknessTo(k.p, s200, 5, nullptr), 0.9, 1e-12);
}

TEST(PavementQuery, LayerValue) {
  Package k;
  SfPavementSurface* s100 = pSfPavementPackageFindSurface(k.p, 100);
  for (int i = 0; i < 10; ++i) vSfPavementSurfaceSetThickness(s100, i, 0.1);
  vSfPavementSurfaceSetThickness(s100, 9, kHigh);
  SfPavementSurface* big = pSfPavementPackageAddSurface(k.p, 40100);
  for (int i = 0; i < 10; ++i) vSfPavementSurfaceSetThickness(big, i, 1.0);
  struct Case {
    int layerCode, number;
    double want;
  };
  const Case cases[] = {
      {50, 100, 0.1},  {62, 100, 0.6},
      {62, 300, 0.6},                                    // 0.03 is missing: 0.02 stands in, taking 0.01's
      {73, 100, 0.0},                                    // the marker counts 0
      {2, 100, 0.0},   {10, 100, 0.0},  {53, 100, 0.0},  // layer codes without a slot
      {50, 40100, 0.0},                                  // major code 4
      {50, -300, 0.25},                                  // -0.03 is missing: -0.02 stands in
      {50, -50, 0.0},                                    // nothing inward of -0.005 on the left
  };
  vSfPavementSurfaceSetThickness(pSfPavementPackageFindSurface(k.p, -200), 0, 0.25);
  for (int i = 0; i < 10; ++i) vSfPavementSurfaceSetThickness(pSfPavementPackageFindSurface(k.p, 200), i, kIn);
  for (const Case& c : cases)
    EXPECT_NEAR(dSfPavementPackageLayerValue(k.p, c.layerCode, c.number, nullptr), c.want, 1e-12)
        << c.layerCode << " of " << c.number;
  EXPECT_EQ(dSfPavementPackageLayerValue(nullptr, 50, 100, nullptr), 0.0);
}

// Soil: 0-100 with package 1 (total 0.8), 200-300 with package 2 (total 1.0), 400-500 naming a missing
// package. Rock: 0-100 with package 3.
struct Road {
  Table tb;
  Road() {
    Section(tb.t, 0, 0, 100, 1);
    Section(tb.t, 0, 200, 300, 2);
    Section(tb.t, 0, 400, 500, 9);
    Section(tb.t, 1, 0, 100, 3);
    Surface(pSfPavementAddPackage(tb.t, 1), 100, {0.5, 0.3});
    SfPavementPackage* p2 = pSfPavementAddPackage(tb.t, 2);
    Surface(p2, 100, {0.6, kIn, 0.4});
    Surface(p2, 200, {kIn, 0.1});
    SfPavementPackage* p3 = pSfPavementAddPackage(tb.t, 3);
    Surface(p3, 100, {2.0, kLow, 0, 0, 0, 0, 0, 0, 0, 0.7});
    Surface(p3, 200, {1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0.9});
    vSfPavementPackageSetUnderMedian(p2, 9, 1);
  }
};

TEST(PavementQuery, SurfaceThicknessAtAChainage) {
  Road r;
  struct Case {
    double x;
    int number, kind;
    double want;
  };
  const Case cases[] = {
      {50, 100, 0, 0.8},  {150, 100, 0, 0.9},  {100, 100, 0, 0.8}, {200, 100, 0, 1.0},
      {-10, 100, 0, 0.0},                      // before the first section
      {350, 100, 0, 0.0},                      // the section after names a missing package
      {600, 100, 0, 0.0},                      // after the last section
      {450, 100, 0, 0.0},                      // inside a section without its package
      {250, 200, 0, 0.7},                      // 0.02 takes slot 0 from 0.01
      {150, 200, 0, 0.75},                     // 0.02 is missing before: 0.01's total stands in
      {150, -100, 0, 0.0},                     // no surface on the left in either
      {50, 100, 1, 2.7},                       // rock
  };
  for (const Case& c : cases)
    EXPECT_NEAR(dSfPavementSurfThicknessAt(r.tb.t, c.x, c.number, c.kind, nullptr), c.want, 1e-12)
        << c.x << " " << c.number << " " << c.kind;
  EXPECT_EQ(dSfPavementSurfThicknessAt(nullptr, 50, 100, 0, nullptr), 0.0);
}

TEST(PavementQuery, LayerThicknessAtAChainage) {
  Road r;
  struct Case {
    double x;
    int layerCode, number;
    double want;
    int outside;
  };
  const Case cases[] = {
      {50, 50, 100, 0.5, 0},   {150, 50, 100, 0.55, 0},  // interpolated
      {150, 51, 100, 0.0, 0},  // 0.3 and the marker 999999 differ: 0
      {250, 51, 100, kIn, 0},  // the raw slot value inside a section
      {150, 52, 100, 0.2, 0},  // slot 2 is 0 before and 0.4 after
      {-5, 50, 100, 0.0, 1},   {350, 50, 100, 0.0, 1},   {450, 50, 100, 0.0, 1},
      {50, 2, 100, 0.0, 0},    {150, 10, 100, 0.0, 0},   // codes without a slot
  };
  for (const Case& c : cases) {
    int outside = -7;
    EXPECT_NEAR(dSfPavementLayerThicknessAt(r.tb.t, c.x, c.layerCode, c.number, 0, 0, &outside, nullptr), c.want,
                1e-12)
        << c.x << " " << c.layerCode;
    EXPECT_EQ(outside, c.outside) << c.x << " " << c.layerCode;
  }
  // Two equal markers pass through.
  vSfPavementSurfaceSetThickness(pSfPavementPackageFindSurface(pSfPavementFindPackage(r.tb.t, 1), 100), 1, kIn);
  EXPECT_EQ(dSfPavementLayerThicknessAt(r.tb.t, 150, 51, 100, 0, 0, nullptr, nullptr), kIn);
}

TEST(PavementQuery, LargestLayerThicknessAndUnderMedian) {
  Road r;
  struct Case {
    double x;
    int layerCode, kinds;
    double want;
  };
  const Case cases[] = {
      {50, 50, -1, 2.0}, {50, 50, 0, 0.5},  {50, 50, 1, 2.0}, {50, 73, 1, 0.9},
      {50, 51, -1, 0.3}, {50, 51, 1, 0.0},   // rock holds only a marker and 0
      {50, 51, 5, 0.0},                      // any other kinds value looks at rock
      {150, 50, -1, kU},                     // no section contains 150
      {50, 2, -1, kU},  {50, 53, -1, kU},    // codes without a slot
  };
  for (const Case& c : cases)
    EXPECT_EQ(dSfPavementMaxLayerThicknessAt(r.tb.t, c.x, c.layerCode, c.kinds), c.want)
        << c.x << " " << c.layerCode << " " << c.kinds;

  EXPECT_EQ(boSfPavementUnderMedianAt(r.tb.t, 250, 73, 0), 1);
  EXPECT_EQ(boSfPavementUnderMedianAt(r.tb.t, 150, 73, 0), 1);  // the section starting after
  EXPECT_EQ(boSfPavementUnderMedianAt(r.tb.t, 50, 73, 0), 0);
  EXPECT_EQ(boSfPavementUnderMedianAt(r.tb.t, 350, 73, 0), 0);  // its package is missing
  EXPECT_EQ(boSfPavementUnderMedianAt(r.tb.t, 600, 73, 0), 0);
  EXPECT_EQ(boSfPavementUnderMedianAt(r.tb.t, 250, 2, 0), 0);   // no slot
}

// A road surface with its edges at -3.00 and 3.00 and the centre at 10.
Line Road3() {
  return Line({{-9, 5, -40000}, {-6, 8, -30000}, {-4, 9, -10100}, {0, 10, 0}, {4, 9, 10100}, {6, 8, 30000},
               {9, 5, 40000}});
}

TEST(PavementQuery, CutAntifreeze) {
  Line road = Road3();
  Line blast({{-20, 7}, {20, 7}});       // the key points lie 2 above it
  Line highBlast({{-20, 9.5f}, {20, 9.5f}});  // the edges lie below it: no height
  GrPolygonSet* set = YgPolygonsCreate(8, 0);
  // the ground body: region 99, found by its layer number (kind 2, number 99)
  GrPolygon* body = YgPolygonsCreate2dLine(set, iSfLayerIdToCode(lSfLayerIdMake(2, 99)), nullptr);
  for (GeoPoint2d p : {GeoPoint2d{-20, 0}, GeoPoint2d{20, 0}, GeoPoint2d{20, 6}, GeoPoint2d{-20, 6}})
    YgPolygonAddP2d(body, nullptr, p);  // the key points lie 3 above its top
  Table tb;
  SfPavement* t = tb.t;

  EXPECT_FALSE(boSfPavementUseCutAntifreeze(nullptr, road.line, blast.line, set));
  vSfPavementSetCutAfRockBlast(t, 1);
  EXPECT_TRUE(boSfPavementUseCutAntifreeze(t, road.line, blast.line, set));
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, nullptr, blast.line, set));
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, blast.line, nullptr));
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, highBlast.line, set));
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, nullptr, set));
  vSfPavementSetCutAfRockBlast(t, 0);
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, blast.line, set));

  // The fill path: the depth 3 must be strictly greater than the minimum fill height.
  vSfPavementSetCutAfFilling(t, 1);
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, nullptr, set));  // height undefined
  struct Case {
    double minFill;
    bool want;
  };
  for (Case c : {Case{2.9, true}, Case{3.0, false}, Case{3.1, false}, Case{-5.0, true}}) {
    vSfPavementSetCutAfMinFill(t, c.minFill);
    EXPECT_EQ(boSfPavementUseCutAntifreeze(t, road.line, highBlast.line, set), c.want) << c.minFill;
  }
  vSfPavementSetCutAfFilling(t, 0);
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, nullptr, set));
  // Without polygon 99 there is no depth.
  vSfPavementSetCutAfFilling(t, 1);
  vSfPavementSetCutAfMinFill(t, -5.0);
  GrPolygonSet* empty = YgPolygonsCreate(8, 0);
  EXPECT_FALSE(boSfPavementUseCutAntifreeze(t, road.line, nullptr, empty));
  vYgPolygonsDelete(empty);
  vYgPolygonsDelete(set);
}

}  // namespace
