// Mass area and line geometry of mass types in one section.
#include "calc/massgeometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "calc/boxpolygons.h"
#include "calc/composedpolygon.h"
#include "calc/owners.h"
#include "calc/planlayer.h"
#include "calc/sectlinefromhost.h"
#include "calc/sectoutlines.h"
#include "calc/sectpolygons.h"
#include "foundation/linereshape.h"
#include "foundation/linewalk.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sfdb.h"

namespace {

using PolyPtr = SfCalcHostLinePtr;
using LinePtr = SfCalcHostLinePtr;
using SetPtr = SfCalcLineSetPtr;
using SectLinePtr = SfCalcSectLinePtr;

constexpr double kCleanMargin = 1.0;  // margin of the clean-up rectangle of combined areas

// The mass types being built, outermost first: a combined mass type that names one of them again
// gets no geometry for it.
using BuildPath = std::vector<int>;

// Holds one id on the build path for as long as its scope lasts. The destructor takes the id off
// again, so AreaPolygon and MeasureLine can return early at many points and still leave the path
// as they found it. A copy would pop a second time, which is why copying is deleted.
class PathEntry {
 public:
  PathEntry(BuildPath* path, int id) : path_(path) { path_->push_back(id); }
  ~PathEntry() { path_->pop_back(); }
  PathEntry(const PathEntry&) = delete;
  PathEntry& operator=(const PathEntry&) = delete;

 private:
  BuildPath* path_;
};

// The path holds only the mass types still under construction, not those already finished. If mass
// type 7 names 3 in both TOMASSES and FMASSES, 3 has left the path before the second list starts,
// so it gets geometry both times.
bool OnPath(const BuildPath& path, int id) { return std::find(path.begin(), path.end(), id) != path.end(); }

// The order of a and b matters for kGrClipDifference, which leaves a less b. Both inputs stay the
// caller's, and the result is a new polygon to be owned.
GrPolygon* Combine(const GrPolygon* a, const GrPolygon* b, int mode) {
  return pYgPolygonPolygonClipAndSortPartsForIslands(a, b, mode, kGrClipSortIslands);
}

// a combined with b by the mode, or whichever exists; both are taken over.
PolyPtr CombineOrEither(PolyPtr a, PolyPtr b, int mode) {
  // A missing side counts as no contribution, not as an empty area. Even with kGrClipIntersection
  // the other side then comes back unchanged. Callers that need both sides must test for that
  // first, as the calc type 10 case does.
  if (!a) return b;
  if (!b) return a;
  return PolyPtr(Combine(a.get(), b.get(), mode));
}

PolyPtr CopyOf(const GrPolygon* polygon) {
  PolyPtr copy(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!copy || !boYgPolygonCopy(copy.get(), polygon)) return nullptr;
  return copy;
}

void Tidy(GrPolygon* polygon) {
  vGoPolygonRemoveSmallParts(polygon, kSfPlanMassTidy);
  vGoLineRemoveSpikes(polygon, kSfPlanMassTidy);
}

const SfLayerNameList* Names(const SfDb* db) { return db ? pSfDbGetLayerNames(db) : nullptr; }

// Level 0 collects the priorities outside 1 to 5, so a member belongs to exactly one of the six
// levels. Priority 3 matches only level 3, while priorities 7 and -1 match only level 0.
bool InLevel(int priority, int level) { return level == 0 ? (priority < 1 || priority > 5) : priority == level; }

int ListKind(const SfMassTypeLayerList* list) { return list ? iSfMassTypeLayerListGetKind(list) : 0; }

// The working box of a mass type: restriction layer or result lines, then the flag-8 members. False
// when a restriction layer is named but gives no extent.
bool RestrictBox(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box) {
  const SfLayerId restriction = lSfMassTypeGetRestrictionLayer(massType);
  // A named restriction layer takes precedence: the result lines are consulted only when there is
  // none.
  if (iSfLayerIdGetKind(restriction) >= 1) {
    const SfLayerId id = lSfMassTypeResolveLayerId(db, restriction);
    const char* sur = massType->resLayerSur;
    GeoBox2d e;
    bool found = false;
    // A line of the section is tried first, and the id is treated as a group only when the section
    // has no such line.
    if (const SfSectionLine* line = pSfSectFindLine(section, id))
      found = iSfSectLineGetExtent(line, &e, sur, nullptr) != 0;
    else if (boSfLayerIdIsGroup(id))
      found = boSfPlanGroupExtent(db, section, &e, sur, id, Names(db), nullptr);
    if (!found) return false;
    // The layer's extent replaces the box's offsets instead of being intersected with them, and
    // the heights stay as they were. An extent of 2 to 8 with extensions 0.5 and 1 gives 1.5 to 9.
    box->minX = e.minX - dSfMassTypeResLayerExtOfSide(massType, 1);
    box->maxX = e.maxX + dSfMassTypeResLayerExtOfSide(massType, 2);
  } else if (massType->resLineLeft >= -99997 || massType->resLineRight >= -99997) {
    vSfPlanBoxFromResultLines(db, section, massType, box);
  }
  // This comes last so that it narrows the box whichever branch above has set it.
  if (boSfPlanMassTypeHasLine8(db, section, massType)) vSfPlanMassTypeNarrowToLine8(db, section, massType, box);
  return true;
}

// The long-section rule: only what lies over the mass type's chainage ranges counts.
PolyPtr KeepInRanges(PolyPtr polygon, const SfSection* section, const SfMassTypeList* list, const SfMassType* massType,
                     const GeoBox2d& box) {
  // The polygon passes through uncut unless the list is of kind 1 and the mass type has at least
  // one range.
  if (!polygon || iSfMassTypeListGetKind(list) != 1 || iSfMassTypeCountRanges(massType) < 1) return polygon;
  PolyPtr strips(SfPlanRangeStrips(section, massType, box));
  // Ranges that give no strips here mean that nothing counts, so the area is dropped and not
  // returned uncut.
  if (!strips) return nullptr;
  return PolyPtr(Combine(polygon.get(), strips.get(), kGrClipIntersection));
}

// Declared ahead because the calls form a cycle: AreaPolygon calls CombinedAreaPolygon, which
// calls MassesUnion, which calls AreaPolygon for each mass type named. The shared path is what
// ends the cycle.
GrPolygon* AreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                       const SfMassType* massType, int variant, BuildPath* path);
// Needed ahead for the same reason: CombinedMassLine measures its member mass types through
// MeasureLine, which may lead to another combined one.
GrLine* MeasureLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list, const SfMassType* massType,
                    BuildPath* path);

// The host line of one ring member (see SfPlanMemberRingPolygon); null when it gives none.
LinePtr RingMemberLine(const SfDb* db, const SfSection* section, const SfMassTypeLayer* m, bool wholeLines,
                       const GeoBox2d& box) {
  const SfLayerId id = lSfMassTypeResolveLayerId(db, m->id);
  LinePtr line;
  if (const SfSectionLine* sectLine = pSfSectFindLine(section, id)) {
    // The member works on its own copy, so the clipping and the height shift below do not touch
    // the section's line.
    SectLinePtr copy(SfPlanMemberLineCopy(sectLine, m));
    if (!copy) return nullptr;
    // Calc types 9 to 11 chain the lines at full length with their hidden pieces shown. The others
    // take only what lies in the working box.
    if (wholeLines) {
      line.reset(SfSectLineMakeLiLineSplit(copy.get(), kSfPlanChordTol));
      vSfPlanLineShowAll(line.get());
    } else {
      line.reset(SfPlanClipLineToBox(copy.get(), box));
    }
  } else if (boSfLayerIdIsGroup(id)) {
    GeoBox2d groupBox = box;
    // Without a usable working box the group's own extent serves, with room added below and above.
    if (boGeoBox2dIsEmpty(&groupBox)) {
      if (!boSfPlanGroupExtent(db, section, &groupBox, nullptr, id, Names(db), nullptr)) return nullptr;
      groupBox.minY -= kSfPlanBoxMargin;
      groupBox.maxY += kSfPlanBoxMargin;
    }
    PolyPtr g(SfPlanGroupPolygon(db, section, id, m, &groupBox, 1, kGrClipUnion, Names(db)));
    if (!g) return nullptr;
    // The pipe group enters the ring with its whole polygon, while other groups give only their
    // top line.
    if (boSfLayerIdEqual(id, lSfPlanPipeGroupId())) line = std::move(g);
    else line.reset(SfPlanPolygonTopLine(g.get(), groupBox));
  }
  if (!line || !LiElmGetFirst(line.get())) return nullptr;
  // Method 1 moves the finished line in height only, after any clipping, so it may leave the box.
  // With an offset of -0.2 a vertex at height 101.5 goes to 101.3, its x unchanged.
  if (m->method == 1 && !boGeoEqual(m->offset, 0.0))
    for (GrElm* e = LiElmGetFirst(line.get()); e; e = LiElmGetNext(e)) {
      GeoPoint2d p;
      vLiElmGetP2d(line.get(), e, &p);
      p.y += m->offset;
      vLiElmSetP2d(line.get(), e, p);
    }
  return line;
}

GrPolygon* CombinedAreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                               const SfMassType* massType, const GeoBox2d& box, int variant, BuildPath* path);

// Unions the areas of the named mass types one after the other. Ids the list does not know, areas
// below 3 elements and types already on the path are passed over, so the others still give a
// result.
GrPolygon* MassesUnion(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                       const std::vector<uint32_t>* ids, int variant, BuildPath* path) {
  if (!ids) return nullptr;
  PolyPtr result;
  for (uint32_t id : *ids) {
    const SfMassType* other = pSfMassTypeListFind(list, static_cast<int>(id));
    if (!other) continue;
    PolyPtr area(AreaPolygon(db, section, list, other, variant, path));
    if (!area || iYgElmGetCount(area.get()) < 3) continue;
    result = CombineOrEither(std::move(result), std::move(area), kGrClipUnion);
  }
  return result.release();
}

GrPolygon* CombinedAreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                               const SfMassType* massType, const GeoBox2d& box, int variant, BuildPath* path) {
  PolyPtr to, from;
  // A combined mass type takes its two sides from the areas of other mass types. Otherwise the
  // sides are rings chained from its own to and from layers.
  if (massType->composedType == 1) {
    to.reset(MassesUnion(db, section, list, massType->toMasses, variant, path));
    from.reset(MassesUnion(db, section, list, massType->fromMasses, variant, path));
  } else {
    to.reset(SfPlanMemberRingPolygon(db, section, list, massType, &massType->toLayers, box));
    from.reset(SfPlanMemberRingPolygon(db, section, list, massType, &massType->fromLayers, box));
  }
  const bool both = to && from;
  PolyPtr result;
  switch (iSfMassTypeEffCalcType(list, massType)) {
    // The types differ in what a missing side means. Type 9 is content with either side, type 10
    // needs both, and type 11 keeps to whole when from is missing but gives nothing when to is
    // missing.
    case 9:
      result = CombineOrEither(std::move(to), std::move(from), kGrClipUnion);
      break;
    case 10:
      if (both) result.reset(Combine(to.get(), from.get(), kGrClipIntersection));
      break;
    case 11:
      result = both ? PolyPtr(Combine(to.get(), from.get(), kGrClipDifference)) : std::move(to);
      break;
    default:
      break;
  }
  if (!result) return nullptr;
  // Only a real combination is tidied; a single side passed through keeps its small parts and
  // spikes.
  if (both) Tidy(result.get());
  GeoBox2d e;
  vYgPolygonGetExtent(result.get(), &e);
  // The rectangle lies outside the area on all four sides, so the intersection below cannot cut
  // into it. Extents of 0 to 10 and 2 to 5 give a rectangle of -1 to 11 by 1 to 6.
  e.minX -= kCleanMargin;
  e.minY -= kCleanMargin;
  e.maxX += kCleanMargin;
  e.maxY += kCleanMargin;
  PolyPtr clean(SfPlanBoxPolygon(e));
  if (!clean) return nullptr;
  return Combine(result.get(), clean.get(), kGrClipIntersection);
}

GrPolygon* AreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                       const SfMassType* massType, int variant, BuildPath* path) {
  if (!section || !massType) return nullptr;
  if (OnPath(*path, massType->id)) return nullptr;  // named again by a combined mass type
  // This must follow the OnPath test, which would otherwise find the type's own id and return null
  // for every mass type.
  PathEntry entry(path, massType->id);
  GeoBox2d box;
  if (!boSfPlanMassTypeBox(db, section, massType, &box) || !boSfPlanMassTypeHasLines(db, section, massType))
    return nullptr;
  const int calcType = iSfMassTypeEffCalcType(list, massType);
  // Types 8 to 11 leave here, before the restriction layer, the chainage ranges and the type's own
  // minimum thickness come into play. Those steps belong to the to-less-from calculation below.
  if (calcType == 8)
    return SfPlanMemberRingPolygon(db, section, list, massType, &massType->areaLayers, box);
  if (calcType >= 9 && calcType <= 11) return CombinedAreaPolygon(db, section, list, massType, box, variant, path);

  if (!RestrictBox(db, section, massType, &box)) return nullptr;
  SetPtr set(YgPolygonsCreate(kGrElmDataMin, 0));
  if (!set || !boSfPlanMassTypePolygons(db, section, massType, set.get(), box)) return nullptr;
  // Both list polygons are prepared for the difference. From is filled beside its strips, so that
  // to is taken off where the from layers have nothing. To is brought down to the box's bottom, so
  // that taking from off leaves the height between the two.
  PolyPtr from(SfPlanListPolygon(db, set.get(), box, &massType->fromLayers, iSfMassTypeGetFromLayersJoin(massType)));
  if (from) vSfPlanFillOutsideStrips(from.get(), box);
  PolyPtr to(SfPlanListPolygon(db, set.get(), box, &massType->toLayers, iSfMassTypeGetToLayersJoin(massType)));
  if (to) vSfPlanDropTop(to.get(), box);

  const double minThickness = massType->minThickness;
  PolyPtr result;
  if (to && from) {
    // The nudge is meant for the difference alone. The second call, with 0, has to follow it
    // because from is used again for the minimum thickness further down.
    if (minThickness > 0.0) vSfPlanNudgeInner(from.get(), box, 1);
    result.reset(Combine(to.get(), from.get(), kGrClipDifference));
    if (minThickness > 0.0) vSfPlanNudgeInner(from.get(), box, 0);
  } else if (to) {
    result = std::move(to);  // nothing to take off
  }
  result = KeepInRanges(std::move(result), section, list, massType, box);
  if (!result) return nullptr;
  // The polygon is released into the call, which takes it over, before reset stores what comes
  // back. Passing get() here would leave two owners.
  result.reset(SfPlanMassTypeRestrict(massType, result.release(), box, db, section));
  if (!result) return nullptr;
  iLiLineRemoveShortElements(result.get(), 1);
  Tidy(result.get());
  // Counted only after the clean-up steps, since they can take away elements or whole parts.
  if (iYgElmGetCount(result.get()) < 3) return nullptr;
  // The thickness is added last, on the restricted and tidied area. If it gives no polygon, the
  // plain result stands.
  if (variant == 1 && minThickness > 0.0 && from) {
    PolyPtr thick(SfPlanMinThicknessPolygon(result.get(), from.get(), box, massType));
    if (thick) result = std::move(thick);
  }
  return result.release();
}

// Cuts away from the line what lies in the polygon of a from or to layer. A stretch that runs along the
// polygon's outline within kSfPlanMassOnLayer lies on the layer: it stays when keepOnLayer is set, else
// it goes too. False when nothing is left.
bool CutAway(LinePtr* line, const GrPolygon* polygon, bool keepOnLayer) {
  // A missing polygon cuts nothing, which counts as success, so a mass type without from or to
  // layers keeps its line.
  if (!polygon) return true;
  line->reset(keepOnLayer
                  ? pLiLinePolygonClipAdvanced(line->get(), polygon, kGrLineClipOutside, kSfPlanMassOnLayer)
                  : pLiLinePolygonClipWithoutBoundary(line->get(), polygon, kGrLineClipOutside, kSfPlanMassOnLayer));
  return *line != nullptr;
}

// Takes the line of the area layers and shortens it in stages: away from the from and to regions,
// then to the offsets the layers cover, then to the chainage ranges, and last off the box's edges.
// A stage that leaves nothing ends the work with null.
GrLine* MassLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list, const SfMassType* massType) {
  GeoBox2d box;
  if (!boSfPlanMassTypeExtent(db, section, massType, &box) || !boSfPlanMassTypeHasLines(db, section, massType))
    return nullptr;
  if (!RestrictBox(db, section, massType, &box)) return nullptr;
  SetPtr set(YgPolygonsCreate(kGrElmDataMin, 0));
  if (!set) return nullptr;
  // The result is not tested, unlike in AreaPolygon: with an area join of 2 the measured line is
  // chained from the member lines and needs no polygon of the set. SfPlanAreaLayersLine decides
  // whether there is anything to measure.
  boSfPlanMassTypePolygons(db, section, massType, set.get(), box);
  PolyPtr from(SfPlanListPolygon(db, set.get(), box, &massType->fromLayers, iSfMassTypeGetFromLayersJoin(massType)));
  PolyPtr to(SfPlanListPolygon(db, set.get(), box, &massType->toLayers, iSfMassTypeGetToLayersJoin(massType)));
  const int areaJoin = iSfMassTypeGetAreaLayersJoin(massType);
  // A join of 2 has no list polygon, so the area layers then add no strip below.
  PolyPtr area(areaJoin != 2 ? SfPlanListPolygon(db, set.get(), box, &massType->areaLayers, areaJoin) : nullptr);

  LinePtr line(SfPlanAreaLayersLine(db, set.get(), section, list, massType, &massType->areaLayers, box));
  if (!line) return nullptr;
  const bool type3 = iSfMassTypeEffCalcType(list, massType) == 3;
  // from becomes the region below the from layers, to the region above the to layers. A stretch of the
  // measured line on one of them counts on the side a nudge of the layer by 0.0005 would leave it on:
  // with CALCTYPE 1 (from down, to not nudged) above from, so it is measured, and on neither side of
  // to, so it is not; with CALCTYPE 3 (both up) below both, so it is measured on to and not on from.
  // The layers themselves are not moved: a nudge as wide as the tolerance of "on" would leave such a
  // stretch at the tolerance's edge, and a from layer moved where a to layer is not would move where a
  // width above a line ends against the width below it (the two then overlap by the nudge over the
  // lines' difference in slope at every crossing).
  // A polygon's side at the box's edge is no layer either: slanted away outside the box, it leaves a
  // vertical piece of the measured line at that edge below or above the layer's end, not on the
  // boundary. The strips below then reach beyond the box, where the line has nothing.
  if (from) {
    vSfPlanDropTop(from.get(), box);
    vSfPlanSlantBoxSides(from.get(), box);
  }
  if (to) {
    vSfPlanLiftBottom(to.get(), box);
    vSfPlanSlantBoxSides(to.get(), box);
  }
  // The second cut works on what the first has left, and the keep flags are always opposite. A
  // stretch 0.0003 from a from layer stays for CALCTYPE 1 and goes for CALCTYPE 3; at a to layer
  // it is the reverse.
  if (!CutAway(&line, from.get(), !type3) || !CutAway(&line, to.get(), type3)) return nullptr;
  iLiLineRemoveShortElements(line.get(), 1);
  // The limit depends on the type: a leftover part 0.1 long stays for CALCTYPE 1 but is dropped
  // for CALCTYPE 3, whose limit is 0.15.
  vGoLineRemoveShortParts(line.get(), type3 ? kSfPlanMassShortPart3 : kSfPlanMassShortPart);
  if (!LiElmGetFirst(line.get())) return nullptr;

  // With none of the three polygons there is nothing to derive strips from, and the line goes on
  // without this limit and without the member restrictions.
  if (from || to || area) {
    PolyPtr strips;
    // The strips are united, so an offset covered by only one of the two lists still counts.
    for (const GrPolygon* p : {from.get(), to.get()})
      if (p) strips = CombineOrEither(std::move(strips), PolyPtr(SfPlanPartStrips(p, box)), kGrClipUnion);
    if (area) {
      // A copy is narrowed because the restriction and the ranges below still work with the full
      // box.
      GeoBox2d narrowed = box;
      vSfPlanNarrowToAreaLayers(db, section, massType, &narrowed);
      strips = CombineOrEither(std::move(strips), PolyPtr(SfPlanBoxPolygon(narrowed)), kGrClipUnion);
    }
    if (!strips) return nullptr;
    strips.reset(SfPlanMassTypeRestrict(massType, strips.release(), box, db, section));
    if (!strips) return nullptr;
    line.reset(pLiLinePolygonClip(line.get(), strips.get(), kGrLineClipInside));
    if (!line) return nullptr;
  }
  // The same condition as in KeepInRanges, applied to a line instead of an area.
  if (iSfMassTypeListGetKind(list) == 1 && iSfMassTypeCountRanges(massType) > 0) {
    PolyPtr ranges(SfPlanRangeStrips(section, massType, box));
    if (!ranges) return nullptr;
    line.reset(pLiLinePolygonClip(line.get(), ranges.get(), kGrLineClipInside));
    if (!line) return nullptr;
  }
  // Pieces along the box's edges come from the box and not from a layer, so they must not be
  // measured. The line can be empty afterwards, hence the second test.
  vSfPlanDropBoxEdges(line.get(), box);
  if (!LiElmGetFirst(line.get())) return nullptr;
  return line.release();
}

// The polygons of the lines of the ids in the line set combined by the mode.
PolyPtr LinesPolygon(const GrLineSet* lines, const std::vector<uint32_t>* ids, const GeoBox2d& box, int join,
                     int mode) {
  PolyPtr result;
  if (!ids) return result;
  for (uint32_t id : *ids) {
    const GrLine* line = LiLinesFindID(lines, static_cast<long>(id));
    // A mass type that gave no line has no entry in the set and is left out, instead of emptying
    // an intersection.
    if (!line) continue;
    PolyPtr p(YgPolygonCreate(0, kGrElmDataMin, 0));
    if (!p || !boSfPlanHostLinePolygon(p.get(), line, box, join == 1, 1)) continue;
    result = CombineOrEither(std::move(result), std::move(p), mode);
  }
  return result;
}

// Measures the named mass types first, turns their lines into polygons and combines those by the
// join. The operation type decides at which offsets the result counts, and its top line is the
// measured line.
GrLine* CombinedMassLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                         const SfMassType* massType, BuildPath* path) {
  const int join = massType->combinedAreaJoin;
  const int mode = join == 1 ? kGrClipUnion : kGrClipIntersection;
  SetPtr lines(LiLinesCreate(kGrElmDataMin, 0));
  if (!lines) return nullptr;
  for (const std::vector<uint32_t>* ids : {massType->fromMasses, massType->toMasses}) {
    if (!ids) continue;
    for (uint32_t id : *ids) {
      const SfMassType* other = pSfMassTypeListFind(list, static_cast<int>(id));
      // The id is the key in the set, so a line already stored is not measured again. With 4 and 5
      // in FMASSES and 5 and 6 in TOMASSES, the line of 5 is used for both sides.
      if (!other || LiLinesFindID(lines.get(), static_cast<long>(id))) continue;
      LinePtr line(MeasureLine(db, section, list, other, path));
      if (line) LiLinesAddLineID(lines.get(), line.get(), static_cast<long>(id));
    }
  }
  GeoBox2d box;
  if (!boSfPlanMassLinesExtent(massType, lines.get(), &box)) return nullptr;
  PolyPtr to = LinesPolygon(lines.get(), massType->toMasses, box, join, mode);
  PolyPtr from = LinesPolygon(lines.get(), massType->fromMasses, box, join, mode);
  // The strips must be made before to and from are moved into the result below.
  PolyPtr toStrips(to ? SfPlanStackStrips(to.get(), box, join) : nullptr);
  PolyPtr fromStrips(from ? SfPlanStackStrips(from.get(), box, join) : nullptr);
  PolyPtr strips;
  // This chooses offsets, not heights. If the to strips span 0 to 10 and the from strips 6 to 14,
  // operation 0 keeps 0 to 14, operation 1 keeps 6 to 10 and operation 2 keeps 0 to 6. Another
  // operation leaves no strips, and so no line.
  switch (massType->combinedAreaOpType) {
    case 0:
      strips = CombineOrEither(std::move(toStrips), std::move(fromStrips), kGrClipUnion);
      break;
    case 1:
      if (toStrips && fromStrips) strips.reset(Combine(toStrips.get(), fromStrips.get(), kGrClipIntersection));
      break;
    case 2:
      strips = toStrips && fromStrips ? PolyPtr(Combine(toStrips.get(), fromStrips.get(), kGrClipDifference))
                                      : std::move(toStrips);
      break;
    default:
      break;
  }
  // The heights use the join's mode whatever the operation type is, and one side alone is enough.
  PolyPtr result = CombineOrEither(std::move(to), std::move(from), mode);
  if (!result || !strips) return nullptr;
  result.reset(Combine(result.get(), strips.get(), kGrClipIntersection));
  if (!result) return nullptr;
  vSfPlanPolygonNormalise(result.get());
  // The edges that only close the polygon at the box are hidden, at the bottom for join 1 and at
  // the top otherwise, before the top line is taken.
  vSfPlanHideFillEdges(result.get(), join == 1 ? box.minY : box.maxY);
  vSfPlanDropTop(result.get(), box);
  iLiLineRemoveShortElements(result.get(), 1);
  LinePtr top(SfPlanPolygonTopLine(result.get(), box));
  if (!top) return nullptr;
  iLiLineRemoveShortElements(top.get(), 1);
  if (!LiElmGetFirst(top.get())) return nullptr;
  return top.release();
}

// Splits by composed type: 0 is measured from its own layers, 1 from the lines of other mass
// types. CombinedMassLine comes back through here, so its members may be combined types
// themselves.
GrLine* MeasureLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list, const SfMassType* massType,
                    BuildPath* path) {
  if (!section || !massType) return nullptr;
  if (OnPath(*path, massType->id)) return nullptr;  // named again by a combined mass type
  PathEntry entry(path, massType->id);
  switch (massType->composedType) {
    case 0:
      return MassLine(db, section, list, massType);
    case 1:
      return CombinedMassLine(db, section, list, massType, path);
    default:
      return nullptr;
  }
}

}  // namespace

GrPolygon* SfPlanMassAreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                                 const SfMassType* massType, int variant) {
  // A fresh path for each call, so a repeated mass type is recognised only within one call.
  BuildPath path;
  return AreaPolygon(db, section, list, massType, variant, &path);
}

GrLine* SfPlanMassMeasureLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                              const SfMassType* massType) {
  BuildPath path;
  return MeasureLine(db, section, list, massType, &path);
}

bool boSfPlanMassTypePolygons(const SfDb* db, const SfSection* section, const SfMassType* massType,
                              GrPolygonSet* set, const GeoBox2d& box) {
  if (!massType) return false;
  // Each list's polygons are added under its own kind, which is how SfPlanListPolygon finds them.
  const int noPhysical = massType->extentAllTheo;
  bool any = false;
  // The call stands to the left of || so that it runs for every list. With any in front, the first
  // list that made a polygon would keep the later ones from being added.
  for (const SfMassTypeLayerList* list : {&massType->fromLayers, &massType->toLayers, &massType->areaLayers})
    any = boSfPlanMemberPolygons(db, section, list, iSfMassTypeLayerListGetJoin(list), ListKind(list), noPhysical,
                                 set, box, 1) || any;
  return any;
}

GrPolygon* SfPlanListPriorityPolygon(const SfDb* db, const GrPolygonSet* set, const GeoBox2d& box,
                                     const SfMassTypeLayerList* list, int priority, int mode, int flag4Pass) {
  // The flag-4 pass swaps union and intersection: with mode union its members are intersected,
  // with mode intersection they are united.
  const int passMode = flag4Pass ? (mode == kGrClipUnion ? kGrClipIntersection : kGrClipUnion) : mode;
  const int listKind = ListKind(list);
  PolyPtr result;
  int index = 0;
  // The index counts every member, including those the tests below skip, because it is part of the
  // polygon's id. For members of priority 1, 2 and 1, level 1 must look up indexes 0 and 2.
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m), ++index) {
    if (!InLevel(m->priority, priority)) continue;
    if (boSfMassTypeLayerHasFlag(m, kSfPlanMemberPolygonSide) != (flag4Pass != 0)) continue;
    const SfLayerId id = lSfMassTypeResolveLayerId(db, m->id);
    const GrPolygon* p = YgPolygonsFindID(set, iSfPlanMemberPolygonId(listKind, index, id));
    if (!p) continue;
    if (!result) {
      // The first polygon is copied because the set keeps its own, and there is nothing yet to
      // combine it with.
      result = CopyOf(p);
      continue;
    }
    result.reset(Combine(result.get(), p, passMode));
    if (!result) return nullptr;
  }
  // This also applies when a single member matched and no combining took place.
  if (result && flag4Pass) {
    if (passMode == kGrClipIntersection) vSfPlanDropTop(result.get(), box);
    else vSfPlanFillOutsideStrips(result.get(), box);
  }
  return result.release();
}

GrPolygon* SfPlanListPolygon(const SfDb* db, const GrPolygonSet* set, const GeoBox2d& box,
                             const SfMassTypeLayerList* list, int join) {
  if (!set || !list) return nullptr;
  const int mode = join == 1 ? kGrClipUnion : kGrClipIntersection;
  PolyPtr result;
  // The order is the stacking order: level 1 is the base and each later level goes onto what has
  // been built so far.
  for (int level : {1, 2, 3, 4, 5, 0}) {
    PolyPtr a(SfPlanListPriorityPolygon(db, set, box, list, level, mode, 0));
    PolyPtr b(SfPlanListPriorityPolygon(db, set, box, list, level, mode, 1));
    // The two passes are joined by the list's own mode, not by the swapped one of the flag-4 pass.
    PolyPtr levelPolygon = CombineOrEither(std::move(a), std::move(b), mode);
    if (!levelPolygon) continue;
    const bool hadResult = result != nullptr;
    result.reset(SfPlanStackOnto(result.release(), levelPolygon.release(), box, join));
    // Losing a stack that already existed ends the work, while a first level that yields nothing
    // lets the next one start afresh.
    if (hadResult && !result) return nullptr;
  }
  return result.release();
}

GrPolygon* SfPlanMassTypeRestrict(const SfMassType* massType, GrPolygon* polygon, const GeoBox2d& box,
                                  const SfDb* db, const SfSection* section) {
  // Owned from the first line on, so the polygon is freed if a list leaves nothing. Each list then
  // works on what the one before it returned.
  PolyPtr result(polygon);
  if (!massType) return result.release();
  for (const SfMassTypeLayerList* list : {&massType->fromLayers, &massType->toLayers, &massType->areaLayers}) {
    result.reset(SfPlanRestrictByMembers(list, result.release(), box, db, section, 1));
    if (!result) return nullptr;
  }
  return result.release();
}

GrPolygon* SfPlanMinThicknessPolygon(const GrPolygon* result, const GrPolygon* from, const GeoBox2d& box,
                                     const SfMassType* massType) {
  if (!result || !from || !massType) return nullptr;
  const double t = massType->minThickness;
  // The strips must reach past the box by the thickness, or a lift near its edge would be cut off.
  // Heights of 95 to 110 with a thickness of 0.3 become 94.7 to 110.3.
  GeoBox2d wide = box;
  wide.minY -= t;
  wide.maxY += t;
  PolyPtr strips(SfPlanPartStrips(result, wide));
  PolyPtr shifted(CopyOf(from));
  if (!strips || !shifted) return nullptr;
  vSfPlanShiftPolygonHeights(shifted.get(), box, 1, t);
  // Leaves the band between from and its lifted copy. With from at 100 and a thickness of 0.3 the
  // band is 100 to 100.3, so a result reaching 100.1 grows to 100.3 and one reaching 101 stays.
  PolyPtr added(Combine(shifted.get(), from, kGrClipDifference));
  PolyPtr whole = added ? PolyPtr(Combine(added.get(), result, kGrClipUnion)) : CopyOf(result);
  if (!whole) return nullptr;
  // The band runs along the whole of from, so it is cut back to the offsets where the result
  // already had area.
  return Combine(whole.get(), strips.get(), kGrClipIntersection);
}

GrPolygon* SfPlanMemberRingPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                                   const SfMassType* massType, const SfMassTypeLayerList* members,
                                   const GeoBox2d& box) {
  if (!section || !members) return nullptr;
  const bool wholeLines = boSfMassTypeIsCalc9To11(list, massType);
  PolyPtr ring(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!ring) return nullptr;
  // The list's order is the order round the ring. A member without a line is skipped, and its
  // neighbours are then joined directly.
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(members); m; m = pSfMassTypeLayerNext(m)) {
    LinePtr line = RingMemberLine(db, section, m, wholeLines, box);
    if (!line) continue;
    // Fetched before the new elements are added, because afterwards the last element would belong
    // to the new line.
    GrElm* last = YgElmGetLast(ring.get());
    if (last && (boLiLineIsPolygon(line.get()) || boGoLineIsClosed(line.get())))
      boYgElmSetType(ring.get(), last, kGrElmInvisible);  // a closed line is a ring of its own
    // The reverse flag lets lines meet end to end. A top line running from 0 to 10 followed by a
    // bottom line added from 10 to 0 closes without crossing.
    if (boSfMassTypeLayerHasFlag(m, kSfPlanMemberReverse)) boYgPolygonAddElementsReverse(ring.get(), line.get());
    else boYgPolygonAddElements(ring.get(), line.get());
  }
  if (iYgElmGetCount(ring.get()) < 3) return nullptr;
  vLiLineSetAsPolygon(ring.get(), 1);
  return ring.release();
}

GrPolygon* SfPlanCombinedAreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                                     const SfMassType* massType, const GeoBox2d& box, int variant) {
  if (!section || !massType) return nullptr;
  // CombinedAreaPolygon does not enter its mass type on the path itself, as AreaPolygon does
  // before calling it. The path therefore starts with the id here, so that a member leading back
  // to it is recognised.
  BuildPath path{massType->id};
  return CombinedAreaPolygon(db, section, list, massType, box, variant, &path);
}

GrPolygon* SfPlanMassesUnion(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                             const GeoBox2d& /*box*/, const std::vector<uint32_t>* ids, int variant) {
  BuildPath path;
  return MassesUnion(db, section, list, ids, variant, &path);
}

GrLine* SfPlanAreaLayersLine(const SfDb* db, const GrPolygonSet* set, const SfSection* section,
                             const SfMassTypeList* list, const SfMassType* massType,
                             const SfMassTypeLayerList* areaLayers, const GeoBox2d& box) {
  if (!massType || !areaLayers) return nullptr;
  LinePtr line;
  const int join = iSfMassTypeLayerListGetJoin(areaLayers);
  if (join == 2) {
    line.reset(SfPlanMemberRingPolygon(db, section, list, massType, areaLayers, box));
  } else {
    PolyPtr area(SfPlanListPolygon(db, set, box, areaLayers, join));
    if (!area) return nullptr;
    vSfPlanPolygonNormalise(area.get());
    line.reset(SfXsBuildPolygonOutline(area.get(), 1));
  }
  if (!line || iLiElmGetCount(line.get()) < 2) return nullptr;
  // The polygon mark is taken off so that the later clips treat this as a line to measure and not
  // as an area.
  vLiLineSetAsPolygon(line.get(), 0);
  return line.release();
}

GrLine* SfPlanMassLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                       const SfMassType* massType) {
  if (!section || !massType) return nullptr;
  // No path is needed, since MassLine reads layers only and never leads to another mass type.
  return MassLine(db, section, list, massType);
}

GrLine* SfPlanCombinedMassLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                               const SfMassType* massType) {
  if (!section || !massType) return nullptr;
  // Starts with the type's own id, because MeasureLine, which normally enters it, is bypassed
  // here.
  BuildPath path{massType->id};
  return CombinedMassLine(db, section, list, massType, &path);
}
