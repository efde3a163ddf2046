/*
 * Gathers a section's ground layers into one polygon set with three united outlines, and answers
 * from it whether points lie in rock, in soil or in neither. The set has to be built first, its
 * unions being made from the blocks already in it; then a lookup by number picks a polygon, a
 * point test shifts a point and tries it in that polygon, and the classifiers turn the answers
 * into class numbers, combining several points through Seen. Lookups return pointers into the set,
 * which must not outlive it, while the functions that make a copy or a section line hand the
 * caller a new object.
 */
#include "calc/regions.h"
#include "calc/owners.h"

#include <cstdlib>
#include <memory>

#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "foundation/interpolate.h"
#include "foundation/intersect.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"

namespace {

using PolyPtr = SfCalcHostLinePtr;
using SetPtr = SfCalcLineSetPtr;

int NumberOf(const GrPolygon* polygon) {
  return iSfLayerIdGetNumber(lSfLayerIdFromCode(static_cast<int>(lYgPolygonGetID(polygon))));
}

// Null in gives null out, so a missing block can be passed straight through. When the copying
// fails, the half-made polygon is freed by its owner on return.
PolyPtr CopyOf(const GrPolygon* polygon) {
  if (!polygon) return nullptr;
  PolyPtr copy(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!copy || !boYgPolygonCopy(copy.get(), polygon)) return nullptr;
  return copy;
}

// a united with b into a new normalised polygon; null when the union fails.
PolyPtr United(const GrPolygon* a, const GrPolygon* b) {
  PolyPtr u(pYgPolygonPolygonClip(a, b, kGrClipUnion));
  if (u) vSfPlanPolygonNormalise(u.get());
  return u;
}

// Keeps acc when the union with next fails; starts from a copy of next without acc.
PolyPtr UniteKeeping(PolyPtr acc, const GrPolygon* next) {
  if (!next) return acc;
  if (!acc) return CopyOf(next);
  if (PolyPtr u = United(acc.get(), next)) return u;
  return acc;
}

void AddAs(GrPolygonSet* set, const GrPolygon* polygon, int kind, int number) {
  if (polygon) YgPolygonsAddPolygonID(set, polygon, iSfLayerIdToCode(lSfLayerIdMake(kind, number)));
}

// The coordinates are widened to double before the shift is added, so a small shift is not lost to
// single-precision rounding.
GeoPoint2d At(const SfSectionPoint* p, double dx = 0.0, double dy = 0.0) {
  return GeoPoint2d{static_cast<double>(p->offset) + dx, static_cast<double>(p->height) + dy};
}

// Classes seen among several points, combined by the table of the header.
struct Seen {
  bool soil = false, rock = false, outside = false;
  // A class of -1 sets no flag, so points tested against an empty set leave the result at "none
  // tested".
  void Add(int cls) {
    if (cls == kSfClassRock) rock = true;
    else if (cls == kSfClassSoil) soil = true;
    else if (cls == kSfClassOutside) outside = true;
  }
  // The mixed case comes first, since the tests below it each assume that the other ground was not
  // seen. Soil and outside without rock, for example, passes the first test and gives 3.
  int Combined() const {
    if (soil && rock) return outside ? 5 : 2;
    if (soil) return outside ? 3 : 0;
    if (rock) return outside ? 4 : 1;
    return outside ? 6 : -1;
  }
};

// *flag is written only when true is returned; on false the caller goes on to decide from the
// ground itself.
bool AppearingAt(const SfPavement* pavement, double chainage, int* flag) {
  if (!pavement) return false;
  const SfPavementAppearing* e = pSfPavementAppearingFindAt(pSfPavementGetAppearings(pavement), chainage);
  if (!e) return false;
  *flag = e->flag;
  return true;
}

}  // namespace

// ---- the set ----

GrPolygonSet* SfXsBuildRegionPolygons(const SfSection* section, int physKind, const SfLayerNameList* layerNames) {
  GrPolygonSet* set = SfPlanAreaPolygons(section, physKind, layerNames);
  if (set) vSfPlanAddRegionUnions(set, physKind);
  return set;
}

void vSfPlanAddRegionUnions(GrPolygonSet* set, int kind) {
  if (!set) return;
  const GrPolygon* p1 = pSfXsBuildFindRegionPolygon(set, kSfRegionSoil);
  const GrPolygon* p6 = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
  const GrPolygon* p11 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnsuitable);
  const GrPolygon* p16 = pSfXsBuildFindRegionPolygon(set, kSfRegionBlock16);
  const GrPolygon* p21 = pSfXsBuildFindRegionPolygon(set, kSfRegionTopsoil);

  // Without a soil block the copy is null and the union starts from a copy of the rock, so one
  // block alone is enough for a 97.
  PolyPtr u97 = UniteKeeping(CopyOf(p1), p6);
  PolyPtr u96;
  // United is called directly here, so a failure leaves u96 null rather than falling back on u97.
  // With no block 11 the 96 is simply a copy of the 97.
  if (u97 && p11) u96 = United(u97.get(), p11);
  else if (p11) u96 = CopyOf(p11);
  else if (u97) u96 = CopyOf(u97.get());
  // It grows from a copy because UniteKeeping takes over what it is given, and u96 itself is still
  // to be added to the set.
  PolyPtr u99 = UniteKeeping(UniteKeeping(CopyOf(u96.get()), p16), p21);

  // the block polygons are read above; adding to the set may move nothing they point at, but the
  // unions are added only after all of them are made
  AddAs(set, u97.get(), kind, kSfRegionUnion97);
  AddAs(set, u96.get(), kind, kSfRegionUnion96);
  AddAs(set, u99.get(), kind, kSfRegionUnion99);
}

// ---- lookups ----

GrPolygon* pSfXsBuildFindRegionPolygon(const GrPolygonSet* set, int number) {
  if (!set) return nullptr;
  // Kind 2 only completes an id for the group test; the polygons are compared by number alone.
  // Without the exact match a search for 96 would accept 96 to 100 and could return the 97.
  const bool exact = boSfLayerIdIsGroup(lSfLayerIdMake(2, number));
  for (GrPolygon* p = YgPolygonsGetFirst(set); p; p = YgPolygonsGetNext(set, p)) {
    const int n = NumberOf(p);
    // The first match in set order wins. The range counts from the number given, so 6 accepts 6 to
    // 10, but 8 would accept 8 to 12 and reach into the next block: pass a block's first number.
    if (exact ? n == number : (n >= number && n <= number + 4)) return p;
  }
  return nullptr;
}

GrPolygon* pSfXsBuildFirstRegionPolygon(const GrPolygonSet* set) {
  for (int number : {kSfRegionTopsoil, kSfRegionBlock16, kSfRegionUnsuitable, kSfRegionSoil, kSfRegionRock})
    if (GrPolygon* p = pSfXsBuildFindRegionPolygon(set, number)) return p;
  return nullptr;
}

GrPolygon* pSfXsBuildUnionPolygon(const GrPolygonSet* set, int flagA, int flagB) {
  if (!set || !YgPolygonsGetFirst(set)) return nullptr;
  if (flagB) return pSfXsBuildFindRegionPolygon(set, kSfRegionUnion97);
  return pSfXsBuildFindRegionPolygon(set, flagA ? kSfRegionUnion96 : kSfRegionUnion99);
}

GrPolygon* SfXsBuildUnionPolygonCopy(const GrPolygonSet* set, int flag) {
  if (!set || !YgPolygonsGetFirst(set)) return nullptr;
  // The flag is tested for being above 0, unlike flagA of pSfXsBuildUnionPolygon, where a negative
  // value also selects 96.
  return CopyOf(pSfXsBuildFindRegionPolygon(set, flag > 0 ? kSfRegionUnion96 : kSfRegionUnion97)).release();
}

SfSectionLine* SfXsBuildRegionLine(const GrPolygonSet* set, int number) {
  const GrPolygon* polygon = pSfXsBuildFindRegionPolygon(set, number);
  return polygon ? SfXsBuildSectLineFromPolygon(polygon) : nullptr;
}

bool boSfXsBuildHasRegionLine(const GrPolygonSet* set, int number) {
  // The temporary owner frees the line at the end of the statement. The whole line is built for
  // this answer, so a caller that needs it next does better to ask for the line and test for null.
  return SfCalcSectLinePtr(SfXsBuildRegionLine(set, number)) != nullptr;
}

// Unlike pSfXsBuildFirstRegionPolygon, this goes on to the next number when a polygon exists but
// yields no line.
SfSectionLine* SfXsBuildFirstRegionLine(const GrPolygonSet* set) {
  for (int number : {kSfRegionTopsoil, kSfRegionBlock16, kSfRegionUnsuitable, kSfRegionSoil, kSfRegionRock})
    if (SfSectionLine* line = SfXsBuildRegionLine(set, number)) return line;
  return nullptr;
}

// ---- point tests ----

bool boSfXsBuildInPolygon(const GrPolygon* polygon, const GeoPoint2d& point) {
  return polygon && boYgPolygonCheckPointInside(polygon, point);
}

bool boSfXsBuildSectPtInPolygon(const GrPolygon* polygon, const SfSectionPoint* point) {
  return point && boSfXsBuildInPolygon(polygon, At(point));
}

bool boSfXsBuildSectPtInPolygonShift(const GrPolygon* polygon, const SfSectionPoint* point, double dx, double dy) {
  return point && boSfXsBuildInPolygon(polygon, At(point, dx, dy));
}

bool boSfXsBuildSectPtInPolygonSide(const GrPolygon* polygon, const SfSectionPoint* point, int side, double dx,
                                    double dy) {
  // A positive dx thus moves the point towards the centre on both sides: with 0.1, offset -5 on
  // side 1 is tested at -4.9 and offset 5 on side 2 at 4.9.
  return boSfXsBuildSectPtInPolygonShift(polygon, point, side == 2 ? -dx : dx, dy);
}

bool boSfXsBuildPointInPolygonSide(const GrPolygon* polygon, GeoPoint2d* point, int side, double dx, double dy) {
  if (!point) return false;
  // The shift is written to the caller's point, so repeated calls with the same point add up.
  point->x += side == 2 ? -dx : dx;
  point->y += dy;
  return boSfXsBuildInPolygon(polygon, *point);
}

bool boSfXsBuildOnOutline(const GrPolygon* polygon, const GeoPoint2d& point, double tol) {
  if (!polygon) return false;
  for (const GrElm* e = YgElmGetFirst(polygon); e; e = YgElmGetNext(e)) {
    const GeoPoint2d* a = pLiElmGetP2d(polygon, e);
    const GeoPoint2d* b = pLiElmGetEndP2d(polygon, e);
    // Squared distances are compared, which saves the root; a point exactly tol away counts as on
    // the outline.
    if (a && b && dGeoSegmentDistSq(a->x, a->y, b->x, b->y, point.x, point.y) <= tol * tol) return true;
  }
  return false;
}

bool boSfXsBuildMidPtInPolygon(const GrPolygon* polygon, const SfSectionPoint* a, const SfSectionPoint* b, double dy) {
  if (!a || !b) return false;
  // Gap points are not filtered out here, and one would drag the averaged height far down, so both
  // points should be defined.
  const float x = (a->offset + b->offset) / 2.0f;
  const float y = (a->height + b->height) / 2.0f;
  return boSfXsBuildInPolygon(polygon, GeoPoint2d{x, y + dy});
}

bool boSfXsBuildPtInRegionDy(const GrPolygonSet* set, const SfSectionPoint* point, int number, double dy) {
  // The polygon is searched for anew on each call; for many points against one region, look it up
  // once and use the shift test directly.
  return boSfXsBuildSectPtInPolygonShift(pSfXsBuildFindRegionPolygon(set, number), point, 0.0, dy);
}

bool boSfXsBuildPtInRegion(const GrPolygonSet* set, const SfSectionPoint* point, int number) {
  return boSfXsBuildPtInRegionDy(set, point, number, 0.0);
}

// ---- classification ----

int iSfXsBuildClassifyPoint(const GrPolygonSet* set, const GeoPoint2d& point) {
  if (!set || iYgPolygonsGetCount(set) < 1) return kSfClassEmpty;
  bool soil = false;
  for (const GrPolygon* p = YgPolygonsGetFirst(set); p; p = YgPolygonsGetNext(set, p)) {
    const int n = NumberOf(p);
    // Rock ends the search at once, while soil is only remembered, because a rock polygon later in
    // the set may also hold the point. The unions 96, 97 and 99 fall in neither range; counted as
    // soil, they would hide nothing but repeat their blocks.
    if (n >= 6 && n <= 10) {
      if (boSfXsBuildInPolygon(p, point)) return kSfClassRock;
    } else if ((n >= 1 && n <= 5) || (n >= 11 && n <= 25)) {
      if (!soil && boSfXsBuildInPolygon(p, point)) soil = true;
    }
  }
  return soil ? kSfClassSoil : kSfClassOutside;
}

int iSfXsBuildClassifyPointAt(const SfSection* section, int physKind, const SfLayerNameList* layerNames,
                              const GeoPoint2d& point) {
  // The set lives for this one call, so classifying several points of a section is cheaper with
  // one shared set. A null set comes out as kSfClassEmpty.
  SetPtr set(SfXsBuildRegionPolygons(section, physKind, layerNames));
  return iSfXsBuildClassifyPoint(set.get(), point);
}

int iSfXsBuildClassifySectPoint(double chainage, const SfSectionPoint* point, const SfPavement* pavement,
                                const GrPolygonSet* set, const SfSectionLine* line) {
  if (!point) return kSfClassEmpty;
  const double t = dSfPavementSurfThicknessAt(pavement, chainage, iSfSectPtGetCode(point), 1, line);
  // The thickness is taken off the height: a point at 12.0 under 0.6 of pavement is classified at
  // 11.4.
  return iSfXsBuildClassifyPoint(set, At(point, 0.0, -t));
}

int iSfXsBuildClassifyLine(double chainage, const SfSectionLine* line, const SfPavement* pavement,
                           const GrPolygonSet* set, const SfSectionLine* contextLine) {
  const SfCode limit = iSfCodeMake(3, 99, 99);
  const IntRange inner = lIntRangeMake(-limit, limit);
  Seen seen;
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p)) {
    // Gap points and codes beyond the limit on either side are passed over; when none remain, or
    // the line is null, the result is -1.
    if (!boSfSectPtIsDefined(p) || !boIntRangeInClosed(inner, iSfSectPtGetCode(p))) continue;
    seen.Add(iSfXsBuildClassifySectPoint(chainage, p, pavement, set, contextLine));
  }
  return seen.Combined();
}

int boSfXsBuildSubgradeIsRock(double chainage, const SfSectionLine* line, const SfPavement* pavement,
                              const GrPolygonSet* set) {
  if (!pavement) return -1;
  int flag = 0;
  if (AppearingAt(pavement, chainage, &flag)) return flag;
  // Only pure rock gives 1; mixed classes such as 2 or 4, and -1 for nothing tested, all give 0.
  return iSfXsBuildClassifyLine(chainage, line, pavement, set, line) == kSfClassRock ? 1 : 0;
}

int iSfXsBuildClassifySideByCode(const SfSectionLine* line, int side, const GrPolygonSet* set, SfCode code) {
  const SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line, side);
  if (!first) return -1;
  // The sign of the given code is ignored, so callers may pass it either way; the side decides.
  const SfCode sided = side == 1 ? -std::abs(code) : std::abs(code);
  Seen seen;
  for (const SfSectionPoint* p = first; p; p = pSfSectPtStepOut(p, side)) {
    if (!boSfSectPtIsDefined(p)) continue;
    const SfCode c = iSfSectPtGetCode(p);
    if (c != sided && !boSfCodeIsInward(c, sided)) continue;
    // The order of the points matters, as a class counts only while no stronger one has been seen.
    // Walking outward, outside then soil gives 3 but soil then outside gives 0; soil then rock
    // gives 2 but rock then soil gives 1. Blocks 11 and 21 count as outside here, though
    // iSfXsBuildClassifyPoint reads them as soil.
    if (boSfXsBuildPtInRegion(set, p, kSfRegionRock)) {
      seen.rock = true;
    } else if (!seen.rock) {
      if (boSfXsBuildPtInRegion(set, p, kSfRegionSoil) || boSfXsBuildPtInRegion(set, p, kSfRegionBlock16))
        seen.soil = true;
      else if (!seen.soil)
        seen.outside = true;
    }
  }
  return seen.Combined();
}

int iSfXsBuildPackageAtPt(const SfSection* section, const SfSectionLine* line, const SfSectionPoint* point,
                          const SfPavement* pavement, const SfPavementPackage* rockPackage,
                          const SfPavementPackage* soilPackage, const GrPolygonSet* set, int side, int useInner) {
  int flag = 0;
  if (section && AppearingAt(pavement, section->chainage, &flag)) return flag;
  // The answer whenever rock is ruled out: the soil package if there is one, else none.
  const int noRock = soilPackage ? 0 : -1;
  if (!rockPackage) return noRock;
  if (!point) return -1;
  // The thickness follows the code of the point itself, even when useInner moves the test to its
  // inner neighbour.
  const SfPavementSurface* surface = pSfPavementPackageSurfaceFor(rockPackage, iSfSectPtGetCode(point), line);
  const double t = surface ? dSfPavementSurfaceGetTotalThickness(rockPackage, surface, line) : 0.0;
  const SfSectionPoint* at = useInner ? pSfSectPtStepIn(point, side) : point;
  // With useInner the innermost point has no neighbour to test, which gives -1 even when a soil
  // package exists.
  if (!at) return -1;
  if (boSfXsBuildSectPtInPolygonShift(pSfXsBuildFindRegionPolygon(set, kSfRegionRock), at, 0.0, -t)) return 1;
  return noRock;
}
