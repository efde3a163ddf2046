#include "calc/pavementpackage.h"

#include <memory>

#include "calc/owners.h"
#include "calc/regions.h"
#include "calc/sectpolygons.h"
#include "calc/slopebench.h"
#include "design/design.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "roadfile/sectionclip.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Lets a unique_ptr own a polygon set, so that each early return of the callers frees it.
// unique_ptr does not call the deleter for a null pointer.
struct PolygonSetFree {
  void operator()(GrPolygonSet* set) const { vYgPolygonsDelete(set); }
};
using PolygonSetPtr = std::unique_ptr<GrPolygonSet, PolygonSetFree>;

// The delete function takes a pointer to the pointer, so the address of the local parameter is
// handed over.
struct PavementFree {
  void operator()(SfPavement* t) const { vSfPavementDelete(&t); }
};
using PavementPtr = std::unique_ptr<SfPavement, PavementFree>;

// Null stands both for no section and for a section whose package number is not in the table, so
// callers need a single test.
const SfPavementPackage* PackageOf(const SfPavement* pavement, const SfPavementSection* s) {
  return s ? pSfPavementFindPackage(pavement, iSfPavementSectionGetPackage(s)) : nullptr;
}

// Both values real: interpolated; otherwise a's value stands.
double InterpReal(double x0, double x1, double a, double b, double x) {
  // With 40 at x0 = 100 and 60 at x1 = 120, x = 105 gives 45. If b is no real value the result
  // stays 40, and if a is none the result is none either, even where b has one. Markers are thus
  // never mixed into an average.
  if (boSfPavementThicknessIsValue(a) && boSfPavementThicknessIsValue(b)) return dGeoInterpolate(x0, x1, a, b, x);
  return a;
}

// An edge is identified by surface and code together; widths and slopes may differ, since those
// are what gets interpolated.
bool HasEdge(const SfPavementPackage* p, const SfPavementSurfEdge* e) {
  for (const SfPavementSurfEdge* f = pSfPavementPackageFirstSurfEdge(p); f; f = pSfPavementSurfEdgeNext(f)) {
    if (f->surface == e->surface && f->code == e->code) return true;
  }
  return false;
}

// One direction of a set comparison: extra edges in b go unnoticed, so the caller runs it both
// ways. An empty a passes.
bool EdgesIn(const SfPavementPackage* a, const SfPavementPackage* b) {
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(a); e; e = pSfPavementSurfEdgeNext(e)) {
    if (!HasEdge(b, e)) return false;
  }
  return true;
}

// One direction again. The thinner-extension setting must agree as well as the layer number,
// because it is a mode that cannot be interpolated.
bool GradLayersIn(const SfPavementPackage* a, const SfPavementPackage* b) {
  for (const SfPavementGradLayer* g = pSfPavementPackageFirstGradLayer(a); g; g = pSfPavementGradLayerNext(g)) {
    const SfPavementGradLayer* h = pSfPavementPackageFindGradLayer(b, g->layer);
    if (!h || boSfPavementGradLayerGetThinnerExt(h) != boSfPavementGradLayerGetThinnerExt(g)) return false;
  }
  return true;
}

const SfPavementSurfEdge* MatchingEdge(const SfPavementPackage* p, const SfPavementSurfEdge* e) {
  for (const SfPavementSurfEdge* f = pSfPavementPackageFirstSurfEdge(p); f; f = pSfPavementSurfEdgeNext(f)) {
    if (f->surface == e->surface && f->code == e->code) return f;
  }
  return nullptr;
}

// Compares slot by slot within the tolerance of boGeoEqual, so rounding noise does not count as a
// different surface.
bool SameThicknesses(const SfPavementSurface* a, const SfPavementSurface* b) {
  for (int i = 0; i < kSfPavementSlots; ++i) {
    if (!boGeoEqual(a->thickness[i], b->thickness[i])) return false;
  }
  return true;
}

const SfPavement* PavementOf(const SfDb* db) {
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  return design ? design->pavement : nullptr;
}

const SfSectionLine* Line0(const SfDb* db, const SfSection* section) {
  return pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
}

// The index test drops the numbers between the groups, such as 53 to 59, so a walk can simply step
// through 50 to 73.
bool IsPavementLayer(int n) { return iSfPavementLayerIndex(n) >= 0 && iSfPavementLayerIndex(n) < kSfPavementSlots; }

// Walks the layer numbers from `from` to `to` (step +1 or -1) and gives back the nth present one
// (1-based); 0 without the data, -2 when there are fewer.
int PresentLayerIn(const SfDb* db, const SfSection* section, const SfPavement* pavement, const GrPolygonSet* regions,
                   bool excludeCut, int from, int to, int nth) {
  if (!db || !section || !pSfDbGetDesign(db)) return 0;
  const SfSectionLine* line0 = Line0(db, section);
  if (!pavement || !line0) return 0;
  // The subgrade is found once for the whole section and used for each layer number of the walk.
  const int rock = boSfXsBuildSubgradeIsRock(section->chainage, line0, pavement, regions);
  const int step = from <= to ? 1 : -1;
  int found = 0;
  // The loop has no condition because both ends belong to the range: the end test comes after n
  // was examined. With layers 50, 60 and 72 present, a walk from 73 to 50 asking for the second
  // counts 72 first and returns 60.
  for (int n = from;; n += step) {
    // The order of the conditions matters: found is raised only for a layer that is present, and
    // the slot test keeps the numbers in the gaps out of the presence test.
    if (IsPavementLayer(n) &&
        boSfXsBuildLayerPresent(db, section, pavement, regions, rock, n, excludeCut ? 1 : 0) && ++found == nth) {
      return n;
    }
    if (n == to) break;
  }
  return -2;
}

int PresentLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions, bool excludeCut, int from,
                 int to, int nth) {
  return PresentLayerIn(db, section, PavementOf(db), regions, excludeCut, from, to, nth);
}

}  // namespace

// Order counts here, unlike for edges and gradual layers, because vSfXsInterpSurfaces pairs the
// surfaces by position. Both lists must also end together; two empty lists are the same.
bool boSfXsPackagesSameSurfaces(const SfPavementPackage* a, const SfPavementPackage* b) {
  const SfPavementSurface* s = pSfPavementPackageFirstSurface(a);
  const SfPavementSurface* t = pSfPavementPackageFirstSurface(b);
  for (; s && t; s = pSfPavementSurfaceNext(s), t = pSfPavementSurfaceNext(t)) {
    if (s->number != t->number) return false;
  }
  return !s && !t;
}

bool boSfXsPackagesSameSurfEdges(const SfPavementPackage* a, const SfPavementPackage* b) {
  return EdgesIn(a, b) && EdgesIn(b, a);
}

// Sides are numbered 1 and 2 in the getters, while the settings arrays are indexed 0 and 1.
bool boSfXsPackagesSameSideModes(const SfPavementPackage* a, const SfPavementPackage* b) {
  for (int side = 1; side <= 2; ++side) {
    if (iSfPavementPackageGetEdgeToTerrain(a, side) != iSfPavementPackageGetEdgeToTerrain(b, side) ||
        iSfPavementPackageGetUseSurfEdge(a, side) != iSfPavementPackageGetUseSurfEdge(b, side)) {
      return false;
    }
  }
  return true;
}

bool boSfXsPackagesSameGradLayers(const SfPavementPackage* a, const SfPavementPackage* b) {
  return GradLayersIn(a, b) && GradLayersIn(b, a);
}

// Appends to dst and expects lists that passed boSfXsPackagesSameSurfaces; otherwise surfaces with
// different numbers would be blended. When a record cannot be created it stops, leaving those
// already added.
void vSfXsInterpSurfaces(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b, double x0,
                         double x1, double x) {
  const SfPavementSurface* t = pSfPavementPackageFirstSurface(b);
  for (const SfPavementSurface* s = pSfPavementPackageFirstSurface(a); s && t;
       s = pSfPavementSurfaceNext(s), t = pSfPavementSurfaceNext(t)) {
    SfPavementSurface* d = pSfPavementPackageNewSurface(dst, nullptr);
    if (!d) return;
    // Copied whole first, so that what is not interpolated below comes from a.
    vSfPavementSurfaceCopy(d, s);
    d->minThick = dGeoInterpolate(x0, x1, s->minThick, t->minThick, x);
    for (int i = 0; i < kSfPavementSlots; ++i) {
      d->thickness[i] = InterpReal(x0, x1, s->thickness[i], t->thickness[i], x);
      d->maxThick[i] = InterpReal(x0, x1, s->maxThick[i], t->maxThick[i], x);
    }
  }
}

void vSfXsInterpSurfEdges(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b, double x0,
                          double x1, double x) {
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(a); e; e = pSfPavementSurfEdgeNext(e)) {
    // Matched by key and not by position, since the two packages may list the same edges in
    // different orders.
    const SfPavementSurfEdge* f = MatchingEdge(b, e);
    if (!f) continue;
    SfPavementSurfEdge* d = pSfPavementPackageNewSurfEdge(dst, nullptr);
    if (!d) return;
    vSfPavementSurfEdgeCopy(d, e);
    for (int i = 0; i < kSfPavementSlots; ++i) {
      d->width[i] = dGeoInterpolate(x0, x1, e->width[i], f->width[i], x);
      d->slope[i] = dGeoInterpolate(x0, x1, e->slope[i], f->slope[i], x);
    }
  }
}

// The flags are modes and cannot be blended, so a's are taken; the slopes are interpolated. Called
// when the compared modes agree on both sides.
void vSfXsInterpSideSettings(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b,
                             double x0, double x1, double x) {
  for (int k = 0; k < 2; ++k) {
    dst->useSurfEdge[k] = a->useSurfEdge[k];
    dst->edgeToTerrain[k] = a->edgeToTerrain[k];
    dst->edgeToBlast[k] = a->edgeToBlast[k];
    dst->edgeTerrSlope[k] = dGeoInterpolate(x0, x1, a->edgeTerrSlope[k], b->edgeTerrSlope[k], x);
    dst->excavSlope[k] = dGeoInterpolate(x0, x1, a->excavSlope[k], b->excavSlope[k], x);
  }
}

void vSfXsCopySideSettings(SfPavementPackage* dst, const SfPavementPackage* src) {
  for (int k = 0; k < 2; ++k) {
    dst->useSurfEdge[k] = src->useSurfEdge[k];
    dst->edgeToTerrain[k] = src->edgeToTerrain[k];
    dst->edgeToBlast[k] = src->edgeToBlast[k];
    dst->edgeTerrSlope[k] = src->edgeTerrSlope[k];
    dst->excavSlope[k] = src->excavSlope[k];
  }
}

void vSfXsInterpGradLayers(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b, double x0,
                           double x1, double x) {
  for (const SfPavementGradLayer* g = pSfPavementPackageFirstGradLayer(a); g; g = pSfPavementGradLayerNext(g)) {
    // The partner is looked up by layer number, so the order of the lists does not matter.
    const SfPavementGradLayer* h = pSfPavementPackageFindGradLayer(b, g->layer);
    if (!h) continue;
    SfPavementGradLayer* d = pSfPavementPackageNewGradLayer(dst, nullptr);
    if (!d) return;
    vSfPavementGradLayerCopy(d, g);
    d->extraWidth = dGeoInterpolate(x0, x1, g->extraWidth, h->extraWidth, x);
    d->gradient = dGeoInterpolate(x0, x1, g->gradient, h->gradient, x);
    d->transGradient = dGeoInterpolate(x0, x1, g->transGradient, h->transGradient, x);
  }
}

SfPavementPackage* SfXsPavementPackageAt(const SfPavement* pavement, double chainage, int rock) {
  if (!pavement) return nullptr;
  const int kind = rock ? 1 : 0;
  // A section containing the chainage wins, and no interpolation takes place inside it. The smart
  // pointer holds the copy until release hands it to the caller.
  if (const SfPavementPackage* p = pSfPavementPackageAt(pavement, chainage, kind)) {
    SfCalcPackagePtr copy(SfPavementPackageCreate());
    if (!copy) return nullptr;
    vSfPavementPackageCopy(copy.get(), p);
    return copy.release();
  }
  const SfPavementSection* sa = pSfPavementSectionEndingBefore(pavement, chainage, kind);
  const SfPavementSection* sb = pSfPavementSectionStartingAfter(pavement, chainage, kind);
  const SfPavementPackage* a = PackageOf(pavement, sa);
  const SfPavementPackage* b = PackageOf(pavement, sb);
  // Both neighbours are needed: before the first section and after the last one there is no
  // extrapolation, and the result is null.
  if (!a || !b) return nullptr;
  SfCalcPackagePtr out(SfPavementPackageCreate());
  if (!out) return nullptr;
  // The gap runs from the end of the earlier section to the start of the later one. With sections
  // ending at 100 and starting at 120, chainage 105 takes a quarter of the way from a to b.
  const double x0 = sa->to;
  const double x1 = sb->from;
  // Each part is decided on its own, so surfaces may be interpolated while edges come unchanged
  // from b. Where structures differ, b's values apply from the very start of the gap.
  if (boSfXsPackagesSameSurfaces(a, b)) {
    vSfXsInterpSurfaces(out.get(), a, b, x0, x1, chainage);
  } else {
    vSfPavementPackageCopySurfaces(out.get(), b);
  }
  // The under-median data has no interpolating counterpart here and comes from b in either case.
  vSfPavementPackageCopyUnderMedian(out.get(), b);
  if (boSfXsPackagesSameSurfEdges(a, b)) {
    vSfXsInterpSurfEdges(out.get(), a, b, x0, x1, chainage);
  } else {
    vSfPavementPackageCopySurfEdges(out.get(), b);
  }
  if (boSfXsPackagesSameSideModes(a, b)) {
    vSfXsInterpSideSettings(out.get(), a, b, x0, x1, chainage);
  } else {
    vSfXsCopySideSettings(out.get(), b);
  }
  if (boSfXsPackagesSameGradLayers(a, b)) {
    vSfXsInterpGradLayers(out.get(), a, b, x0, x1, chainage);
  } else {
    vSfPavementPackageCopyGradLayers(out.get(), b);
  }
  return out.release();
}

void vSfXsPackageTakeSurface(SfPavementPackage* package, SfCode code, const SfPavementSurface* source, int tag) {
  if (!package || !source) return;
  // A source without a single defined thickness must not overwrite existing values or add an empty
  // surface. One defined slot is enough, and then all ten are copied, undefined ones included.
  bool anyDefined = false;
  for (int i = 0; i < kSfPavementSlots; ++i) anyDefined = anyDefined || source->thickness[i] > kGeoDefinedAbove;
  if (!anyDefined) return;
  SfPavementSurface* s = pSfPavementPackageSurfaceFor(package, code, nullptr);
  // The lookup can give back a surface with another number. Writing to that one would change the
  // thickness for other codes too, so a surface with exactly this code is added.
  if (!s || s->number != code) s = pSfPavementPackageAddSurface(package, code);
  if (!s || SameThicknesses(s, source)) return;
  vSfPavementSurfaceSetSource(s, tag);
  for (int i = 0; i < kSfPavementSlots; ++i) s->thickness[i] = source->thickness[i];
}

SfPavementPackage* SfXsWorkingPackage(const SfDesign* design, const SfPavement* pavement, const SfSection* section,
                                      int rock, const SfSectionLine* line0, const GrPolygonSet* regions) {
  // Subgrade -1 means none was found, and there is no list to take a package from.
  if (rock < 0 || !section) return nullptr;
  SfCalcPackagePtr w(SfXsPavementPackageAt(pavement, section->chainage, rock));
  if (!w) return nullptr;
  // An appearing entry at the chainage keeps the package as it is, before the other subgrade is
  // looked at.
  if (pSfPavementAppearingFindAt(pSfPavementGetAppearings(pavement), section->chainage)) return w.release();
  const int other = rock ? 0 : 1;
  SfCalcPackagePtr o(SfXsPavementPackageAt(pavement, section->chainage, other));
  if (!o) return w.release();
  if (!boSfDesignTestBuildSetting(design, 0x20000) || !line0) return w.release();
  // The packages the points are classified with stay as found at the chainage; w alone is changed.
  SfCalcPackagePtr plain(SfXsPavementPackageAt(pavement, section->chainage, rock));
  const SfPavementPackage* rockPackage = rock ? plain.get() : o.get();
  const SfPavementPackage* soilPackage = rock ? o.get() : plain.get();
  for (int side = 1; side <= 2; ++side) {
    for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line0, side); p; p = pSfSectPtStepOut(p, side)) {
      // Undefined points, such as gap points, have no place on a subgrade and are skipped.
      if (!boSfSectPtIsDefined(p)) continue;
      const SfCode code = iSfSectPtGetCode(p);
      const int cls = iSfXsBuildPackageAtPt(section, line0, p, pavement, rockPackage, soilPackage, regions, side, 0);
      // Null when the point lies on the section's own subgrade, and also when the other package
      // has no surface for the code; in both cases w keeps its thicknesses and its surface is
      // tagged with the section's subgrade.
      const SfPavementSurface* taken = cls == other ? pSfPavementPackageSurfaceFor(o.get(), code, line0) : nullptr;
      if (taken) {
        vSfXsPackageTakeSurface(w.get(), code, taken, cls);
      } else if (SfPavementSurface* own = pSfPavementPackageSurfaceFor(w.get(), code, line0)) {
        vSfPavementSurfaceSetSource(own, rock);
      }
    }
  }
  return w.release();
}

int iSfXsLowestPresentLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions, bool excludeCut) {
  // Searching downward from 73 makes the first hit the lowest layer, as the numbers grow from the
  // top down.
  return PresentLayer(db, section, regions, excludeCut, 73, 50, 1);
}

int iSfXsHighestPresentLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions) {
  return PresentLayer(db, section, regions, true, 50, 73, 1);
}

int iSfXsSecondLowestLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions) {
  return PresentLayer(db, section, regions, true, 73, 50, 2);
}

void vSfXsClipCopyPackage(const SfPavementPackage* package) {
  if (!package) return;
  // The clipboard takes a whole table, so a temporary one is built around the single package and
  // freed on return.
  PavementPtr table(SfPavementCreate());
  if (!table) return;
  SfPavementPackage* copy = pSfPavementAddPackage(table.get(), package->id);
  if (!copy) return;
  vSfPavementPackageCopy(copy, package);
  // The id is set again after the content copy, so that the entry carries the package's own number
  // whatever the copy did to it.
  copy->id = package->id;
  boSfClipCopyPavement(table.get());
}

namespace {

// Line 0 of the physical kind 1 and the subgrade found with the section's own area polygons; false
// without line 0 or the table. polygons receives the set (may be null).
bool OwnSubgrade(const SfDb* db, const SfSection* section, const SfPavement* pavement, int* rock,
                 PolygonSetPtr* polygons) {
  if (!db || !section || !pavement) return false;
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(1, 0));
  if (!line0) return false;
  // The set goes to the caller's smart pointer, because it must outlive this call for the layer
  // search. It can be null while the function still succeeds.
  polygons->reset(SfPlanAreaPolygons(section, iSfDbGetCalcPhys(db), pSfDbGetLayerNames(db)));
  *rock = boSfXsBuildSubgradeIsRock(section->chainage, line0, pavement, polygons->get());
  return true;
}

}  // namespace

int iSfXsLowestLayerOwnPolygons(const SfDb* db, const SfSection* section, const SfPavement* pavement) {
  PolygonSetPtr polygons;
  int rock = -1;
  if (!OwnSubgrade(db, section, pavement, &rock, &polygons)) return 0;
  if (!polygons) return -2;
  return PresentLayerIn(db, section, pavement, polygons.get(), true, 73, 50, 1);
}

const SfPavementPackage* pSfXsStoredPackageOwnPolygons(const SfDb* db, const SfSection* section,
                                                       const SfPavement* pavement) {
  PolygonSetPtr polygons;
  int rock = -1;
  if (!OwnSubgrade(db, section, pavement, &rock, &polygons) || rock < 0) return nullptr;
  // Looks only for a section containing the chainage: in a gap between sections the result is
  // null, while SfXsPackageOwnPolygons interpolates there. The pointer belongs to the table and
  // must not be freed.
  return pSfPavementPackageAt(pavement, section->chainage, rock);
}

SfPavementPackage* SfXsPackageOwnPolygons(const SfDb* db, const SfSection* section) {
  const SfPavement* pavement = PavementOf(db);
  PolygonSetPtr polygons;
  int rock = -1;
  // A subgrade of -1 must stop here, since SfXsPavementPackageAt treats any nonzero value as rock.
  if (!OwnSubgrade(db, section, pavement, &rock, &polygons) || rock < 0) return nullptr;
  return SfXsPavementPackageAt(pavement, section->chainage, rock);
}
