// The pavement package at a cross section: found, copied or interpolated by chainage; the working
// package where a section lies partly on the other subgrade; the present pavement layers.
#include "calc/pavementpackage.h"

#include <gtest/gtest.h>

#include "calc/owners.h"
#include "calc/regions.h"
#include "design/design.h"
#include "design/pavement.h"
#include "roaddb/sectionline.h"
#include "roaddb/sfdb.h"
#include "roadfile/sectionclip.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"

namespace {

using vnt_test::CalcSection;

int Slot(int layer) { return iSfPavementLayerIndex(layer); }

// A package of the id with surfaces of the numbers, slot 0 of each the given thickness.
SfPavementPackage* AddPackage(SfPavement* t, int id, std::initializer_list<SfCode> numbers, double slot0) {
  SfPavementPackage* p = pSfPavementAddPackage(t, id);
  for (SfCode n : numbers) {
    SfPavementSurface* s = pSfPavementPackageAddSurface(p, n);
    for (int i = 0; i < kSfPavementSlots; ++i) s->thickness[i] = s->maxThick[i] = -99999.0;
    s->thickness[0] = slot0;
    s->minThick = slot0;
  }
  return p;
}

void AddSection(SfPavement* t, int kind, double from, double to, int package) {
  SfPavementSection* s = pSfPavementInsertSection(t, from, kind);
  s->to = to;
  vSfPavementSectionSetPackage(s, package);
}

struct Table {
  SfPavement* t = SfPavementCreate();
  ~Table() { vSfPavementDelete(&t); }
};

TEST(PavementPackage, CopiedInsideASectionInterpolatedBetweenNoneOutside) {
  Table tab;
  SfPavementPackage* a = AddPackage(tab.t, 1, {0, 10100}, 0.1);
  SfPavementPackage* b = AddPackage(tab.t, 2, {0, 10100}, 0.3);
  AddPackage(tab.t, 3, {0}, 0.7);
  AddSection(tab.t, 0, 0.0, 100.0, 1);
  AddSection(tab.t, 0, 200.0, 300.0, 2);
  AddSection(tab.t, 1, 0.0, 300.0, 3);
  // A marker in the first package stays as it is; a real value interpolates with the other's.
  pSfPavementPackageFirstSurface(a)->thickness[Slot(51)] = kSfPavementInherit;
  pSfPavementPackageFirstSurface(b)->thickness[Slot(51)] = 0.5;
  pSfPavementPackageFirstSurface(a)->thickness[Slot(52)] = 0.2;
  pSfPavementPackageFirstSurface(b)->thickness[Slot(52)] = 0.4;
  vSfPavementPackageSetUnderMedian(b, 3, 1);
  vSfPavementPackageSetExcavSlope(a, 2, 1.0);
  vSfPavementPackageSetExcavSlope(b, 2, 3.0);
  SfPavementGradLayer* ga = pSfPavementPackageAddGradLayer(a, 73);
  SfPavementGradLayer* gb = pSfPavementPackageAddGradLayer(b, 73);
  ga->extraWidth = 1.0;
  gb->extraWidth = 2.0;
  SfPavementSurfEdge* ea = pSfPavementPackageAddSurfEdge(a, 10100);
  SfPavementSurfEdge* eb = pSfPavementPackageAddSurfEdge(b, 10100);
  ea->code = eb->code = 2;
  ea->width[0] = 0.0;
  eb->width[0] = 1.0;
  vSfPavementPackageSetName(a, "A");

  SfPavement* before = SfPavementCreate();
  vSfPavementCopy(before, tab.t);

  SfCalcPackagePtr mid(SfXsPavementPackageAt(tab.t, 150.0, 0));
  ASSERT_TRUE(mid);
  const SfPavementSurface* s = pSfPavementPackageFirstSurface(mid.get());
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->thickness[0], 0.2, 1e-9);
  EXPECT_NEAR(s->minThick, 0.2, 1e-9);
  EXPECT_EQ(s->thickness[Slot(51)], kSfPavementInherit);
  EXPECT_NEAR(s->thickness[Slot(52)], 0.3, 1e-9);
  EXPECT_EQ(iSfPavementPackageSurfaceCount(mid.get()), 2);
  EXPECT_EQ(iSfPavementPackageGetUnderMedian(mid.get(), 3), 1);
  EXPECT_NEAR(dSfPavementPackageGetExcavSlope(mid.get(), 2), 2.0, 1e-9);
  EXPECT_NEAR(pSfPavementPackageFirstGradLayer(mid.get())->extraWidth, 1.5, 1e-9);
  EXPECT_NEAR(pSfPavementPackageFirstSurfEdge(mid.get())->width[0], 0.5, 1e-9);
  EXPECT_EQ(sSfPavementPackageGetName(mid.get()), nullptr);
  EXPECT_EQ(mid->id, 0);

  // Inside a section: a copy of its package, by the list asked for.
  SfCalcPackagePtr in(SfXsPavementPackageAt(tab.t, 50.0, 0));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->id, 1);
  EXPECT_STREQ(sSfPavementPackageGetName(in.get()), "A");
  EXPECT_NE(in.get(), a);
  SfCalcPackagePtr rock(SfXsPavementPackageAt(tab.t, 50.0, 1));
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->id, 3);
  pSfPavementPackageFirstSurface(in.get())->thickness[0] = 9.0;  // the table keeps its own

  // Before the first and after the last section: none.
  EXPECT_EQ(SfXsPavementPackageAt(tab.t, -10.0, 0), nullptr);
  EXPECT_EQ(SfXsPavementPackageAt(tab.t, 400.0, 0), nullptr);
  EXPECT_EQ(SfXsPavementPackageAt(nullptr, 50.0, 0), nullptr);

  // The queries never change the table.
  EXPECT_DOUBLE_EQ(pSfPavementPackageFirstSurface(a)->thickness[0], 0.1);
  EXPECT_EQ(iSfPavementPackageSurfaceCount(a), 2);
  EXPECT_EQ(boSfPavementSurfaceSameThickness(pSfPavementPackageFirstSurface(pSfPavementFirstPackage(before)),
                                             pSfPavementPackageFirstSurface(a)),
            1);
  vSfPavementDelete(&before);
}

TEST(PavementPackage, DifferentSurfacesTakeTheNextSectionsWhileEdgesStillInterpolate) {
  Table tab;
  SfPavementPackage* a = AddPackage(tab.t, 1, {0, 10100}, 0.1);
  SfPavementPackage* b = AddPackage(tab.t, 2, {0, 10200}, 0.3);
  AddSection(tab.t, 0, 0.0, 100.0, 1);
  AddSection(tab.t, 0, 200.0, 300.0, 2);
  SfPavementSurfEdge* ea = pSfPavementPackageAddSurfEdge(a, 0);
  SfPavementSurfEdge* eb = pSfPavementPackageAddSurfEdge(b, 0);
  ea->code = eb->code = 2;
  ea->slope[0] = 0.1;
  eb->slope[0] = 0.3;
  // Side modes differ: all five side settings come from the next section's package.
  vSfPavementPackageSetEdgeToTerrain(b, 1, 1);
  vSfPavementPackageSetExcavSlope(a, 1, 1.0);
  vSfPavementPackageSetExcavSlope(b, 1, 3.0);
  // Gradual layers that differ in THINNEREXTENSION are copied from the next section's package.
  pSfPavementPackageAddGradLayer(a, 72)->extraWidth = 1.0;
  SfPavementGradLayer* gb = pSfPavementPackageAddGradLayer(b, 72);
  gb->extraWidth = 2.0;
  vSfPavementGradLayerSetThinnerExt(gb, 1);

  SfCalcPackagePtr mid(SfXsPavementPackageAt(tab.t, 125.0, 0));
  ASSERT_TRUE(mid);
  const SfPavementSurface* s1 = pSfPavementPackageNthSurface(mid.get(), 1);
  ASSERT_TRUE(s1);
  EXPECT_EQ(s1->number, 10200);
  EXPECT_DOUBLE_EQ(s1->thickness[0], 0.3);
  EXPECT_NEAR(pSfPavementPackageFirstSurfEdge(mid.get())->slope[0], 0.15, 1e-9);
  EXPECT_EQ(iSfPavementPackageGetEdgeToTerrain(mid.get(), 1), 1);
  EXPECT_DOUBLE_EQ(dSfPavementPackageGetExcavSlope(mid.get(), 1), 3.0);
  EXPECT_DOUBLE_EQ(pSfPavementPackageFirstGradLayer(mid.get())->extraWidth, 2.0);
  EXPECT_EQ(boSfPavementGradLayerGetThinnerExt(pSfPavementPackageFirstGradLayer(mid.get())), 1);
}

TEST(PavementPackage, TakeSurface) {
  SfCalcPackagePtr p(SfPavementPackageCreate());
  SfPavementSurface* own = pSfPavementPackageAddSurface(p.get(), 10100);
  for (double& t : own->thickness) t = 0.1;
  own->source = 0;
  SfCalcPackagePtr q(SfPavementPackageCreate());
  SfPavementSurface* src = pSfPavementPackageAddSurface(q.get(), 0);
  for (double& t : src->thickness) t = -99999.0;

  // All undefined: nothing changes.
  vSfXsPackageTakeSurface(p.get(), 10200, src, 1);
  EXPECT_EQ(iSfPavementPackageSurfaceCount(p.get()), 1);
  // The package's surface for 10200 is 10100 (inward): a new surface 10200 takes the values.
  src->thickness[0] = 0.4;
  vSfXsPackageTakeSurface(p.get(), 10200, src, 1);
  const SfPavementSurface* added = pSfPavementPackageFindSurface(p.get(), 10200);
  ASSERT_TRUE(added);
  EXPECT_DOUBLE_EQ(added->thickness[0], 0.4);
  EXPECT_EQ(added->source, 1);
  // The same values again leave the tag.
  vSfXsPackageTakeSurface(p.get(), 10200, src, 7);
  EXPECT_EQ(pSfPavementPackageFindSurface(p.get(), 10200)->source, 1);
  // A surface of the code itself is overwritten.
  vSfXsPackageTakeSurface(p.get(), 10100, src, 1);
  EXPECT_DOUBLE_EQ(own->thickness[0], 0.4);
  EXPECT_EQ(own->source, 1);
}

// A section at chainage 100 with line 0 from -6 to 6 (codes 1.01 and 3.00 each side), a soil package
// 1 (surface 0: slot 0 0.3) over [0, 200] and a rock package 2 (surface 0: slot 0 0.6).
struct PackageRoad {
  CalcSection cs;
  SfPavement* t = nullptr;
  SfPavementPackage* soil = nullptr;
  SfPavementPackage* rock = nullptr;
  PackageRoad() {
    SfDesign* d = SfDesignCreate();
    vSfDbSetDesign(cs.db, d);
    t = SfPavementCreate();
    d->pavement = t;
    soil = AddPackage(t, 1, {0}, 0.3);
    rock = AddPackage(t, 2, {0}, 0.6);
    AddSection(t, 0, 0.0, 200.0, 1);
    AddSection(t, 1, 0.0, 200.0, 2);
    cs.AddTheo(0, {{-6, 9, -30000}, {-3, 10, -10100}, {0, 10, 0}, {3, 10, 10100}, {6, 9, 30000}});
  }
  SfDesign* Design() const { return pSfDbGetDesign(cs.db); }
};

TEST(PavementPackage, WorkingPackageTakesTheOtherSubgradeWhereTheSectionLiesOnIt) {
  PackageRoad road;
  auto regions = vnt_test::MakeRegionSet();
  // Rock under the right side only (below its points by more than the rock package's thickness).
  vnt_test::AddRegion(regions.get(), kSfRegionRock, vnt_test::Box(1.0, -50.0, 50.0, 9.5));
  const SfSectionLine* line0 = road.cs.Theo(0);

  // Without the build setting the plain soil package.
  vSfDesignSetBuildSettings(road.Design(), 0);
  SfCalcPackagePtr plain(SfXsWorkingPackage(road.Design(), road.t, road.cs.section, 0, line0, regions.get()));
  ASSERT_TRUE(plain);
  EXPECT_EQ(iSfPavementPackageSurfaceCount(plain.get()), 1);

  vSfDesignSetBuildSettings(road.Design(), 0x20000);
  SfCalcPackagePtr w(SfXsWorkingPackage(road.Design(), road.t, road.cs.section, 0, line0, regions.get()));
  ASSERT_TRUE(w);
  const SfPavementSurface* right = pSfPavementPackageFindSurface(w.get(), 10100);
  ASSERT_TRUE(right);
  EXPECT_DOUBLE_EQ(right->thickness[0], 0.6);
  EXPECT_EQ(right->source, 1);
  EXPECT_EQ(pSfPavementPackageFindSurface(w.get(), -10100), nullptr);
  EXPECT_DOUBLE_EQ(pSfPavementPackageFindSurface(w.get(), 0)->thickness[0], 0.3);
  EXPECT_EQ(pSfPavementPackageFindSurface(w.get(), 0)->source, 0);

  // With a PAVEMENTAPPEARINGS entry at the chainage the plain package of the subgrade.
  SfPavementAppearings* app = SfPavementAppearingsCreate();
  SfPavementAppearing* e = pSfPavementAppearingInsert(app, 50.0);
  e->to = 150.0;
  vSfPavementSetAppearings(road.t, app);
  SfCalcPackagePtr fixed(SfXsWorkingPackage(road.Design(), road.t, road.cs.section, 0, line0, regions.get()));
  ASSERT_TRUE(fixed);
  EXPECT_EQ(iSfPavementPackageSurfaceCount(fixed.get()), 1);
  EXPECT_DOUBLE_EQ(pSfPavementPackageFirstSurface(fixed.get())->thickness[0], 0.3);

  // Subgrade -1 or no package: none; no other subgrade's package: the plain one.
  EXPECT_EQ(SfXsWorkingPackage(road.Design(), road.t, road.cs.section, -1, line0, regions.get()), nullptr);
  vSfPavementRemoveSection(road.t, pSfPavementFirstSection(road.t, 1), 1);
  SfCalcPackagePtr soilOnly(SfXsWorkingPackage(road.Design(), road.t, road.cs.section, 0, line0, regions.get()));
  ASSERT_TRUE(soilOnly);
  EXPECT_EQ(SfXsWorkingPackage(road.Design(), road.t, road.cs.section, 1, line0, regions.get()), nullptr);
}

TEST(PavementPackage, PresentLayers) {
  {
    CalcSection bare;
    EXPECT_EQ(iSfXsLowestPresentLayer(bare.db, bare.section, nullptr, true), 0);
    EXPECT_EQ(iSfXsHighestPresentLayer(bare.db, bare.section, nullptr), 0);
  }
  PackageRoad road;
  SfPavementSurface* s = pSfPavementPackageFirstSurface(road.soil);
  s->thickness[0] = -99999.0;
  // No layer with a thickness: -2.
  EXPECT_EQ(iSfXsLowestPresentLayer(road.cs.db, road.cs.section, nullptr, true), -2);
  EXPECT_EQ(iSfXsSecondLowestLayer(road.cs.db, road.cs.section, nullptr), -2);

  s->thickness[Slot(51)] = 0.1;
  s->thickness[Slot(72)] = 0.2;
  s->thickness[Slot(73)] = 0.5;
  EXPECT_EQ(iSfXsLowestPresentLayer(road.cs.db, road.cs.section, nullptr, true), 73);
  EXPECT_EQ(iSfXsSecondLowestLayer(road.cs.db, road.cs.section, nullptr), 72);
  EXPECT_EQ(iSfXsHighestPresentLayer(road.cs.db, road.cs.section, nullptr), 51);

  // Layer 73 only on a surface reached by codes of major part 4 or more: not present.
  s->thickness[Slot(73)] = 0.0;
  SfPavementSurface* outer = pSfPavementPackageAddSurface(road.soil, 40000);
  for (double& t : outer->thickness) t = 0.0;
  outer->thickness[Slot(73)] = 0.5;
  road.cs.AddTheo(0, {{-6, 9, -40000}, {-3, 10, -10100}, {0, 10, 0}, {3, 10, 10100}, {6, 9, 40000}});
  EXPECT_EQ(iSfXsLowestPresentLayer(road.cs.db, road.cs.section, nullptr, true), 72);

  // Cut antifreeze in force replaces layer 73 when excludeCut is asked for.
  s->thickness[Slot(73)] = 0.5;
  road.cs.AddTheo(2, {{-20, 8}, {20, 8}});
  vSfPavementSetCutAfRockBlast(road.t, 1);
  auto regions = vnt_test::MakeRegionSet();
  EXPECT_EQ(iSfXsLowestPresentLayer(road.cs.db, road.cs.section, regions.get(), false), 73);
  EXPECT_EQ(iSfXsLowestPresentLayer(road.cs.db, road.cs.section, regions.get(), true), 72);
}

TEST(PavementPackage, OwnPolygonVariantsAndClipboardCopy) {
  PackageRoad road;
  // Without line 0 of kind 1 nothing; the section here has no physical lines, hence no polygons.
  {
    PackageRoad noLine;
    vSfSectRemoveLine(noLine.cs.section, noLine.cs.Theo(0));
    EXPECT_EQ(iSfXsLowestLayerOwnPolygons(noLine.cs.db, noLine.cs.section, noLine.t), 0);
    EXPECT_EQ(pSfXsStoredPackageOwnPolygons(noLine.cs.db, noLine.cs.section, noLine.t), nullptr);
    SfCalcPackagePtr none(SfXsPackageOwnPolygons(noLine.cs.db, noLine.cs.section));
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(iSfXsLowestLayerOwnPolygons(road.cs.db, road.cs.section, nullptr), 0);
  EXPECT_EQ(iSfXsLowestLayerOwnPolygons(road.cs.db, road.cs.section, road.t), -2);
  EXPECT_EQ(pSfXsStoredPackageOwnPolygons(road.cs.db, road.cs.section, road.t), road.soil);
  SfCalcPackagePtr own(SfXsPackageOwnPolygons(road.cs.db, road.cs.section));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->id, 1);
  EXPECT_NE(own.get(), road.soil);

  // The clipboard receives a PAVEMENT table holding the one package.
  vSfXsClipCopyPackage(road.rock);
  Table pasted;
  ASSERT_TRUE(boSfClipPastePavement(pasted.t));
  const SfPavementPackage* p = pSfPavementFirstPackage(pasted.t);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->id, 2);
  EXPECT_EQ(pSfPavementPackageNext(p), nullptr);
  EXPECT_DOUBLE_EQ(pSfPavementPackageFirstSurface(p)->thickness[0], 0.6);
}

}  // namespace
