// Section mass quantities.
#include "calc/sectmass.h"

#include <cmath>

#include "calc/massgeometry.h"
#include "calc/owners.h"
#include "calc/planlayer.h"
#include "calc/sectlinefromhost.h"
#include "foundation/interpolate.h"
#include "foundation/linereshape.h"
#include "foundation/linewalk.h"
#include "roaddb/chainrange.h"
#include "roaddb/layernames.h"
#include "roaddb/masstype.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

using LinePtr = SfCalcHostLinePtr;

constexpr double kKeepAreaTol = 0.001;  // a second area polygon is kept when it differs by more
constexpr int kGeneratedKind = 8;       // kind of the generated line of a mass type

// The compute functions leave a locked section as it is, and its geometry is read from what its
// entries hold instead of being made anew.
bool Locked(const SfSection* section) { return boSfSectHasFlag(section, kSfSectLocked); }

// The one place that forms this id, so the line that the compute step removes is the one the layer
// step adds.
SfLayerId GeneratedId(const SfMassType* massType) { return lSfLayerIdMake(kGeneratedKind, massType->id); }

// The region's area (outer parts minus holes) with its centroid. A ring that crosses itself makes no
// valid region; such a polygon is measured by its rings' summed signed areas, taken absolute.
double AreaWithCentroid(const GrPolygon* polygon, GeoPoint2d* centroid) {
  *centroid = GeoPoint2d{0.0, 0.0};
  // A negative result signals that the rings form no valid region; the fallback fills the centroid
  // itself.
  const double region = dYgPolygonRegionArea(polygon, kGrFillEvenOdd);
  if (region < 0.0) return std::fabs(dYgPolygonArea(polygon, centroid));
  double sum = 0.0, sx = 0.0, sy = 0.0;
  for (GrElm* part = GoElmGetNextPart(polygon, nullptr); part; part = GoElmGetNextPart(polygon, part)) {
    GeoPoint2d c;
    dYgPolygonPartArea(polygon, part, &c);
    // This call supplies the signed area, while the one above is used just for the part's
    // centroid. An outer part of 10 at x 5 with a hole of 2 at x 7 gives (50 - 14) / 8 = 4.5.
    const double a = dSfPlanPolygonPartArea(polygon, part);  // outer parts positive, holes negative
    sum += a;
    sx += a * c.x;
    sy += a * c.y;
  }
  // A total of zero would divide by zero; the centroid then stays at the origin.
  if (!boGeoEqual(sum, 0.0)) *centroid = GeoPoint2d{sx / sum, sy / sum};
  return region;
}

// Called once there is geometry or a base entry to store, so a type that yields nothing adds no
// empty entry. Null when the entry cannot be added.
SfSectionMass* EntryOf(SfSection* section, SfSectionMass* entry, int massId) {
  return entry ? entry : pSfSectAddMass(section, nullptr, static_cast<uint32_t>(massId));
}

void DeleteEntry(SfSection* section, SfSectionMass* entry) {
  if (entry) vSfSectDeleteMass(section, entry);
}

// The entry takes over both lines and frees the ones it held, so neither argument may be a line
// the entry already owns. A null argument leaves that slot empty.
void StoreGeometry(SfSectionMass* entry, GrLine* first, GrLine* second) {
  vLiLineDelete(entry->exactLine);
  vLiLineDelete(entry->secondLine);
  entry->exactLine = first;
  entry->secondLine = second;
}

// An area mass type; false when no polygon was made.
bool ComputeArea(SfDb* db, int massId, SfSection* section, const SfMassTypeList* list, const SfMassType* massType,
                 SfSectionMass** entry, int keep) {
  const int calcType = iSfMassTypeEffCalcType(list, massType);
  const bool generate = massType->generateLayer != 0;
  LinePtr polygon(SfPlanMassAreaPolygon(db, section, list, massType, 1));
  // The second polygon, made with the last argument 0, is built just when the layer line or the
  // kept geometry needs it.
  LinePtr plain(generate || keep ? SfPlanMassAreaPolygon(db, section, list, massType, 0) : nullptr);
  if (!polygon) return false;
  SfSectionMass* e = EntryOf(section, *entry, massId);
  if (!e) return false;
  *entry = e;
  GeoPoint2d centroid;
  double a = AreaWithCentroid(polygon.get(), &centroid);
  if (calcType == 8) a = std::fabs(a);
  // For calculation type 6 the value is the area divided by the point interval: 12 at an interval
  // of 0.5 gives 24. A zero interval gives 0 instead of a division by zero, and no centroid offset
  // is stored.
  if (calcType == 6) {
    const double interval = massType->pointInterval;
    e->value1 = boGeoEqual(interval, 0.0) ? 0.0 : a / interval;
    e->value2 = 0.0;
  } else {
    e->value1 = a;
    e->value2 = centroid.x;
  }
  // Runs before the polygon may be released to the entry below. The layer line shows the same
  // variant that SfPlanMassGeometry returns.
  if (generate && plain) vSfPlanSectMassLayerLine(db, section, massType, plain.get());
  if (keep) {
    GrLine* second = nullptr;
    if (plain) {
      GeoPoint2d c;
      double a0 = AreaWithCentroid(plain.get(), &c);
      double a1 = a;
      if (calcType == 8) {
        a0 = std::fabs(a0);
        a1 = std::fabs(a1);
      }
      // Areas of 12.5 and 12.5004 count as equal and the second polygon is dropped; 12.5 and 12.7
      // keep it. An empty second slot tells readers to use the first polygon.
      if (std::fabs(a0 - a1) > kKeepAreaTol) second = plain.release();
    }
    StoreGeometry(e, polygon.release(), second);
  }
  return true;
}

// A line mass type; false when no line was made.
bool ComputeLine(SfDb* db, int massId, SfSection* section, const SfMassTypeList* list, const SfMassType* massType,
                 SfSectionMass** entry, int keep) {
  LinePtr line(SfPlanMassMeasureLine(db, section, list, massType));
  if (!line) return false;
  // The measure and the mean offset must be taken with the same class, so it is read once.
  const int cls = iSfPlanLayerTypeClass(list, massType);
  SfSectionMass* e = EntryOf(section, *entry, massId);
  if (!e) return false;
  *entry = e;
  double value = dSfPlanLineMeasure(line.get(), cls);
  // Calculation type 12 scales the measure by the thickness, whose sign is ignored: a measure of 8
  // with -0.25 gives 2.
  if (iSfMassTypeEffCalcType(list, massType) == 12) value *= std::fabs(massType->minThickness);
  e->value1 = value;
  e->value2 = dSfPlanLineMeanOffset(line.get(), cls);
  if (massType->generateLayer) vSfPlanSectMassLayerLine(db, section, massType, line.get());
  // Comes last, because the release hands the line to the entry and leaves the local pointer
  // empty.
  if (keep) StoreGeometry(e, line.release(), nullptr);
  return true;
}

}  // namespace

// A type without ranges applies everywhere; otherwise the ranges are tried in list order and the
// first that decides ends the search.
bool boSfPlanMassTypeInRanges(const SfMassType* massType, double chainage) {
  if (!massType) return false;
  const SfMassTypeRange* r = pSfMassTypeRangesFirst(&massType->ranges);
  if (!r) return true;
  for (; r; r = pSfMassTypeRangeNext(r)) {
    // A set flag makes that end open, with the tolerance of boGeoEqual: in a range from 100 to 200
    // with toFlag set, 150 is in and 200 is out. An open end that is hit answers false at once,
    // without trying later ranges.
    if (r->fromFlag && boGeoEqual(chainage, r->from)) return false;
    if (r->toFlag && boGeoEqual(chainage, r->to)) return false;
    if (r->from <= chainage && chainage <= r->to) return true;
  }
  return false;
}

// Brings the section's entry for one mass type up to date: it is filled, or deleted when the type
// yields nothing here. The entry may be null and is then created when needed; after the call the
// caller's pointer may refer to a deleted entry.
void vSfPlanSectMassCompute(SfDb* db, int massId, SfSection* section, const SfMassTypeList* list,
                            const SfMassType* massType, SfSectionMass* entry, int keep) {
  if (!section || !massType || Locked(section)) return;
  // This kind measures nothing itself but copies the entry of its effective type, which therefore
  // has to be computed first.
  if (massType->composedType == 2) {
    const SfMassType* base = pSfMassTypeGetEffective(list, massType);
    const SfSectionMass* baseEntry = base ? pSfSectFindMass(section, static_cast<uint32_t>(base->id)) : nullptr;
    if (!baseEntry) {
      DeleteEntry(section, entry);
      return;
    }
    if (baseEntry == entry) return;  // a record that is its own base keeps its entry
    SfSectionMass* e = EntryOf(section, entry, massId);
    if (!e) return;
    // Looked up again because adding an entry changes the section's mass list, and the copy should
    // not rest on a pointer taken before that.
    baseEntry = pSfSectFindMass(section, static_cast<uint32_t>(base->id));
    vSfSectMassCopy(e, baseEntry);
    // Set after the copy, so that the entry carries its own type id and not that of its base.
    e->massType = static_cast<uint32_t>(massType->id);
    return;
  }
  // Done before the range test, so a section that has fallen out of the ranges, or a type that no
  // longer generates a layer, keeps no stale line.
  if (SfSectionLine* generated = pSfSectFindLine(section, GeneratedId(massType))) vSfSectRemoveLine(section, generated);
  // A list of kind 1 skips the ranges altogether.
  if (iSfMassTypeListGetKind(list) != 1 && !boSfPlanMassTypeInRanges(massType, section->chainage)) {
    DeleteEntry(section, entry);
    return;
  }
  bool made = false;
  if (iSfMassTypeIsCalcSetA(list, massType) > 0)
    made = ComputeArea(db, massId, section, list, massType, &entry, keep);
  else if (iSfMassTypeIsCalcSetB(list, massType) > 0)
    made = ComputeLine(db, massId, section, list, massType, &entry, keep);
  // Also reached when the type belongs to neither calculation set.
  if (!made) DeleteEntry(section, entry);
}

// Starts from an empty mass list and rebuilds it; with a null list the entries are just deleted.
void vSfPlanSectMassesRecompute(SfDb* db, void* /*unused*/, SfSection* section, const SfMassTypeList* list) {
  if (!section || Locked(section)) return;
  bool deleted = false;
  vSfPlanSectMassesDelete(section, &deleted);
  if (list)
    for (int composed : {0, 1, 2})
      for (const SfMassType* m = pSfMassTypeListFirst(list); m; m = pSfMassTypeNext(m)) {
        // Three passes over the list, composed types 0, 1 and then 2, so that the entries which
        // type 2 copies already exist wherever their base stands in the list.
        if (m->composedType != composed) continue;
        // The final 0 means that values are stored but no geometry is kept in the entries.
        vSfPlanSectMassCompute(db, m->id, section, list, m, pSfSectFindMass(section, static_cast<uint32_t>(m->id)), 0);
      }
  // The entries were added pass by pass, not in sorted order.
  vSfSectSortMasses(section);
  if (deleted && db) vSfDbSetChanged(db, 1);
}

void vSfPlanSectsMassesRecompute(SfDb* db, SfSectionSet* set, const DblRange* range, const SfMassTypeList* list) {
  if (!set) return;
  // Without a list the set's mode picks the database's own: mode 1 the Lsect types, any other mode
  // the Csect types.
  if (!list && db) list = set->mode == 1 ? pSfDbGetLsectMassTypes(db) : pSfDbGetCsectMassTypes(db);
  if (!list) return;
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s))
    if (!range || boRangeInClosed(range, s->chainage)) vSfPlanSectMassesRecompute(db, nullptr, s, list);
}

void vSfPlanSectMassLayerLine(SfDb* db, SfSection* section, const SfMassType* massType, const GrLine* geometry) {
  if (!section || !massType || !geometry) return;
  const SfLayerId id = GeneratedId(massType);
  SfSectionLine* line = pSfSectAddLineSorted(section, id);
  if (!line) return;
  // A layer that already has a name keeps it.
  if (SfLayerNameList* names = db ? pSfDbGetLayerNames(db) : nullptr)
    if (!pSfLayerNamesFind(names, id)) pSfLayerNamesSetName(names, id, sSfMassTypeGetName(massType));
  // The geometry belongs to the caller and is opened below, so the work is done on a copy.
  LinePtr copy(LiLineCreate(0, kGrElmDataMin, 0));
  if (!copy || !boLiLineCopy(copy.get(), geometry)) return;
  if (boLiLineIsPolygon(copy.get())) {
    // A polygon's closing edge is implied by its polygon state. Once that is cleared, each part
    // has to be closed explicitly, or the section line would lack its last edge.
    vLiLineSetAsPolygon(copy.get(), 0);
    vGoLineCloseParts(copy.get());
  }
  vSfXsBuildSectLineFromLine(line, copy.get());
  // Must follow the refill, which writes its own code to every point.
  vSfSectLineNumberCodesByRun(line);
}

// Works from the effective type, so a type that copies its base's entry gets the base's geometry.
// The caller owns the result; null when the type is in neither calculation set.
GrLine* SfPlanMassGeometry(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                           const SfMassType* massType) {
  const SfMassType* effective = pSfMassTypeGetEffective(list, massType);
  if (!section || !effective) return nullptr;
  if (iSfMassTypeIsCalcSetA(list, effective) > 0) return SfPlanMassAreaPolygon(db, section, list, effective, 0);
  if (iSfMassTypeIsCalcSetB(list, effective) > 0) return SfPlanMassMeasureLine(db, section, list, effective);
  return nullptr;
}

// A locked section answers from its entry and is not measured again, so without kept geometry the
// result is null. The caller owns the line in both cases.
GrLine* SfPlanMassGeometryLine(const SfDb* db, const SfSection* section, const SfSectionMass* entry,
                               const SfMassTypeList* list, const SfMassType* massType) {
  if (!section) return nullptr;
  if (Locked(section)) {
    // The second line is the variant an unlocked section would return; it is missing when its area
    // matched the first, which then stands in for it.
    const GrLine* kept = entry ? (entry->secondLine ? entry->secondLine : entry->exactLine) : nullptr;
    if (!kept) return nullptr;
    LinePtr copy(LiLineCreate(0, kGrElmDataMin, 0));
    if (!copy || !boLiLineCopy(copy.get(), kept)) return nullptr;
    return copy.release();
  }
  return SfPlanMassGeometry(db, section, list, massType);
}

// Adds one offset interval per part of the geometry: a part reaching from x -4 to x 2 gives -4 to
// 2, whatever its heights. Without geometry the ranges stay as they were.
void vSfPlanMassPartRanges(SfChainRange* ranges, const SfDb* db, const SfMassTypeList* list,
                           const SfMassType* massType, const SfSection* section, const SfSectionMass* entry) {
  if (!ranges) return;
  LinePtr geometry(SfPlanMassGeometryLine(db, section, entry, list, massType));
  if (!geometry) return;
  for (GrElm* part = GoElmGetNextPart(geometry.get(), nullptr); part; part = GoElmGetNextPart(geometry.get(), part)) {
    GeoBox2d e;
    vLiLinePartGetExtent(geometry.get(), part, &e);
    ranges->Add(SfChainInterval{e.minX, e.maxX});
  }
}

// The flag is reset first, so it is true just when there were entries to delete. The lock is not
// tested here; callers that must respect it check beforehand, as the recompute does.
void vSfPlanSectMassesDelete(SfSection* section, bool* changed) {
  if (changed) *changed = false;
  if (!section || !pSfSectGetFirstMass(section)) return;
  vSfSectClearMasses(section);
  if (changed) *changed = true;
}

// The computed values stay in the entries. For a locked section SfPlanMassGeometryLine has nothing
// to return afterwards.
void vSfPlanSectMassesDropGeometry(SfSection* section) {
  for (SfSectionMass* m = pSfSectGetFirstMass(section); m; m = pSfSectMassGetNext(m)) StoreGeometry(m, nullptr, nullptr);
}
