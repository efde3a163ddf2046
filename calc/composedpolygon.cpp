// Composed-layer polygons from the member lines of a layer-reference list.
#include "calc/composedpolygon.h"

#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "calc/boxpolygons.h"
#include "calc/owners.h"
#include "calc/planlayer.h"
#include "calc/sectpolygons.h"
#include "foundation/linereshape.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"

namespace {

using PolyPtr = SfCalcHostLinePtr;
using SetPtr = SfCalcLineSetPtr;
using SectLinePtr = SfCalcSectLinePtr;

constexpr double kTidy = 0.0025;  // smallest part area and spike size

// Join 1 unites the members; every other join value intersects them.
int ClipMode(int join) { return join == 1 ? kGrClipUnion : kGrClipIntersection; }

GrPolygon* Combine(const GrPolygon* a, const GrPolygon* b, int mode) {
  return pYgPolygonPolygonClipAndSortPartsForIslands(a, b, mode, kGrClipSortIslands);
}

// Null covers both a failed allocation and a failed copy; a half-filled copy is freed on the way
// out.
PolyPtr CopyOf(const GrPolygon* polygon) {
  PolyPtr copy(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!copy || !boYgPolygonCopy(copy.get(), polygon)) return nullptr;
  return copy;
}

const SfLayerNameList* Names(const SfDb* db) { return db ? pSfDbGetLayerNames(db) : nullptr; }

SfLayerId Resolved(const SfDb* db, SfLayerId id, int resolve) {
  return resolve ? lSfMassTypeResolveLayerId(db, id) : id;
}

// Priorities 1 to 5 are levels of their own; every other priority belongs to the last level (0).
bool InLevel(int priority, int level) { return level == 0 ? (priority < 1 || priority > 5) : priority == level; }

// The polygon a member gives for restricting: the body below its line, or its group's polygon.
PolyPtr MemberBody(const SfDb* db, const SfSection* section, const SfMassTypeLayer* ref, SfLayerId id,
                   const GeoBox2d& box) {
  // A line stored under the id takes precedence, so a group id is only expanded into a polygon
  // when the section holds no line for it.
  if (const SfSectionLine* line = pSfSectFindLine(section, id)) {
    PolyPtr body(YgPolygonCreate(0, kGrElmDataMin, 0));
    if (!body || !boSfPlanMemberLinePolygon(body.get(), line, ref, box, 1)) return nullptr;
    return body;
  }
  if (!boSfLayerIdIsGroup(id)) return nullptr;
  return PolyPtr(SfPlanGroupPolygon(db, section, id, ref, &box, 1, kGrClipUnion, Names(db)));
}

}  // namespace

// Packs three things into one number: the last digit of the layer kind, the list kind and the
// position in the list. List kind 2, index 4 and kind 3 give 3 + 10 * (12 + 2) = 143. The position
// keeps ids distinct when two members share a layer. Arguments out of range give -1.
int iSfPlanMemberPolygonId(int listKind, int index, SfLayerId id) {
  // The bound keeps the largest id inside int: index 71582784 with list kind 2 and digit 9 gives
  // 2147483549, just under INT_MAX.
  constexpr int kMaxIndex = (INT_MAX / 10 - 10) / 3;
  if (listKind < 0 || listKind > 2 || index < 0 || index > kMaxIndex) return -1;
  // The remainder of a negative kind is negative in C++, so it is lifted back to 0 to 9; -3
  // becomes 7.
  int kind = iSfLayerIdGetKind(id) % 10;
  if (kind < 0) kind += 10;
  return kind + 10 * (3 * index + listKind);
}

// The box is emptied first, so on false it holds no stale extent. Only members with a line of
// their own count; a group without one adds nothing.
bool boSfPlanMembersExtent(const SfSection* section, GeoBox2d* box, const SfMassTypeLayerList* list) {
  if (!box) return false;
  vGeoBox2dSetEmpty(box);
  bool any = false;
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m)) {
    const SfSectionLine* line = section ? pSfSectFindLine(section, m->id) : nullptr;
    if (!line) continue;
    GeoBox2d e;
    try {
      if (!iSfSectLineGetExtent(line, &e, m->name, m->text)) continue;
    } catch (const std::exception&) {
      continue;  // a flag selection that is no number selects nothing
    }
    vGeoBox2dAddBox(box, &e);
    any = true;
  }
  return any;
}

// The caller owns the copy. With select set, a selection that throws gives null, the same answer
// as a missing line, so callers treat both as a member that contributes nothing.
SfSectionLine* SfPlanMemberSelectedCopy(const SfSectionLine* line, const SfMassTypeLayer* ref, bool select) {
  if (!line || !ref) return nullptr;
  if (select) {
    try {
      return pSfSectLineSelectPts(line, ref->text && !ref->text->empty() ? ref->text : nullptr, ref->name);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  SfSectionLine* copy = SfSectLineCreate();
  if (copy) vSfSectLineCopy(copy, line);
  return copy;
}

// The point selection is honoured only for lines of kind 1, 3 or 8; other kinds are copied whole
// even when the reference carries a name or text. Only a method 2 offset is applied here, because
// method 1 moves the finished polygon in boSfPlanMemberPolygons.
SfSectionLine* SfPlanMemberLineCopy(const SfSectionLine* line, const SfMassTypeLayer* ref) {
  if (!line || !ref) return nullptr;
  SectLinePtr copy;
  const int kind = iSfLayerIdGetKind(line->id);
  const bool selects = (kind == 1 || kind == 3 || kind == 8) &&
                       ((ref->name && *ref->name) || (ref->text && !ref->text->empty()));
  copy.reset(SfPlanMemberSelectedCopy(line, ref, selects));
  if (!copy) return nullptr;
  if (ref->method == 2 && !boGeoEqual(ref->offset, 0.0)) vSfSectLineAdjust(copy.get(), 2, ref->offset);
  return copy.release();
}

bool boSfPlanMemberLinePolygon(GrPolygon* polygon, const SfSectionLine* line, const SfMassTypeLayer* ref,
                               const GeoBox2d& box, int below) {
  if (!polygon) return false;
  SectLinePtr copy(SfPlanMemberLineCopy(line, ref));
  if (!copy) return false;
  // Reversal comes last, so the selection and the offset both work on the member's own point
  // order.
  if (boSfMassTypeLayerHasFlag(ref, kSfPlanMemberReverse)) vSfSectLineReverse(copy.get());
  return boSfPlanLinePolygon(polygon, copy.get(), box, below, 1);
}

// Adds one polygon per usable member to the set and returns whether at least one was made. The
// index advances for skipped members too, since SfPlanComposedLayerPolygon counts the list the
// same way to find each polygon by id.
bool boSfPlanMemberPolygons(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list, int join,
                            int listKind, int noPhysicalRule, GrPolygonSet* set, const GeoBox2d& box, int resolve) {
  if (!section || !set) return false;
  bool any = false;
  int index = 0;
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m), ++index) {
    const SfLayerId id = Resolved(db, m->id, resolve);
    const SfSectionLine* line = pSfSectFindLine(section, id);
    const bool group = boSfLayerIdIsGroup(id);
    if (!line && !group) continue;
    const int polygonId = iSfPlanMemberPolygonId(listKind, index, id);
    if (polygonId < 0) continue;
    // The set owns the polygon from here on, so a member that turns out empty has to be deleted
    // from the set below rather than just skipped.
    GrPolygon* polygon = YgPolygonsCreate2dLine(set, polygonId, nullptr);
    if (!polygon) continue;
    vLiLineSetAsPolygon(polygon, 1);
    bool made = false;
    if (group) {
      const int type = iSfLayerIdGroupType(id);
      PolyPtr g(SfPlanGroupPolygon(db, section, id, m, &box, type == 1, type == 2 ? kGrClipIntersection : kGrClipUnion,
                                   Names(db)));
      made = g && boYgPolygonElmsCopy(polygon, g.get());
      vLiLineSetAsPolygon(polygon, 1);
    } else {
      const bool flag4 = boSfMassTypeLayerHasFlag(m, kSfPlanMemberPolygonSide);
      // For join 1 the body lies below the line unless the flag turns it over. For other joins it
      // lies above, unless the flag is set or the physical-layer rule applies, which needs a list
      // kind other than 0 and noPhysicalRule at 0.
      const bool below = join == 1 ? !flag4
                                   : flag4 || (listKind != 0 && boSfLayerIdIsPhys(id) && !noPhysicalRule);
      made = boSfPlanMemberLinePolygon(polygon, line, m, box, below);
    }
    if (!made || !YgElmGetFirst(polygon)) {
      vYgPolygonsDeleteLine(set, polygon);
      continue;
    }
    if (m->method == 1 && !boGeoEqual(m->offset, 0.0)) vSfPlanShiftPolygonHeights(polygon, box, 1, m->offset);
    any = true;
  }
  return any;
}

GrPolygonSet* SfPlanMemberPolygonSet(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list,
                                     const GeoBox2d& box, int join) {
  SetPtr set(YgPolygonsCreate(kGrElmDataMin, 0));
  // List kind 2 goes into the polygon ids, so a lookup in this set must build its ids with 2 as
  // well. Layer ids stay unresolved, which lets the caller use m->id directly.
  if (!set || !boSfPlanMemberPolygons(db, section, list, join, 2, 1, set.get(), box, 0)) return nullptr;
  return set.release();
}

// Takes ownership of polygon: it is freed on every null return, so the caller must release it
// first and use only the returned one. Members with neither a line nor a group id restrict
// nothing, while one that exists but yields no body fails the whole call.
GrPolygon* SfPlanRestrictByMembers(const SfMassTypeLayerList* list, GrPolygon* polygon, const GeoBox2d& box,
                                   const SfDb* db, const SfSection* section, int resolve) {
  PolyPtr result(polygon);
  if (!result) return nullptr;
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m)) {
    const bool inside = boSfMassTypeLayerHasFlag(m, kSfPlanMemberRestrict);
    const bool outside = boSfMassTypeLayerHasFlag(m, kSfPlanMemberExclude);
    if (!inside && !outside) continue;
    const SfLayerId id = Resolved(db, m->id, resolve);
    if (!pSfSectFindLine(section, id) && !boSfLayerIdIsGroup(id)) continue;
    if (inside && outside) return nullptr;
    PolyPtr body(MemberBody(db, section, m, id, box));
    PolyPtr strips(body ? SfPlanPartStrips(body.get(), box) : nullptr);
    if (!strips) return nullptr;
    PolyPtr restricting;
    if (inside) {
      restricting = std::move(strips);
    } else {
      PolyPtr whole(SfPlanBoxPolygon(box));
      // Excluding is done as an intersection too: the box minus the member's strips is the area
      // that may remain.
      if (whole) restricting.reset(pYgPolygonPolygonClip(whole.get(), strips.get(), kGrClipDifference));
    }
    if (!restricting) return nullptr;
    // Combine runs before reset frees the old polygon, so reading the result while replacing it is
    // sound.
    result.reset(Combine(result.get(), restricting.get(), kGrClipIntersection));
    if (!result) return nullptr;
  }
  return result.release();
}

GrPolygon* SfPlanStackStrips(const GrPolygon* result, const GeoBox2d& box, int join) {
  // The normalising and edge hiding below change the polygon, so they run on a copy and the
  // caller's result stays as it was.
  PolyPtr copy(CopyOf(result));
  if (!copy) return nullptr;
  vSfPlanPolygonNormalise(copy.get());
  vSfPlanHideFillEdges(copy.get(), join == 1 ? box.minY : box.maxY);
  vSfPlanDropTop(copy.get(), box);
  return SfPlanPartStrips(copy.get(), box);
}

// Takes ownership of both polygons and lets the earlier result win where its strips lie. For join
// 1 the strips are cut out of the level before the union. For other joins they are added to the
// level, so the final intersection cannot cut the result there. With one polygon missing, the
// other is returned unchanged.
GrPolygon* SfPlanStackOnto(GrPolygon* result, GrPolygon* level, const GeoBox2d& box, int join) {
  PolyPtr earlier(result);
  PolyPtr current(level);
  if (!current) return earlier.release();
  if (!earlier) return current.release();
  if (PolyPtr strips{SfPlanStackStrips(earlier.get(), box, join)}) {
    PolyPtr clipped(Combine(current.get(), strips.get(), join == 1 ? kGrClipDifference : kGrClipUnion));
    if (!clipped) return earlier.release();  // the level adds nothing beside the result
    current = std::move(clipped);
  }
  return Combine(earlier.get(), current.get(), ClipMode(join));
}

GrPolygon* SfPlanComposedLayerPolygon(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list) {
  if (!section || !list) return nullptr;
  const int join = iSfMassTypeLayerListGetJoin(list);
  const int mode = ClipMode(join);
  GeoBox2d box;
  // The extent is taken before the margin is added, and a list in which no member has a usable
  // line of its own ends here with null.
  if (!boSfPlanMembersExtent(section, &box, list)) return nullptr;
  if (!boSfPlanCollectLayerLines(db, section, list, 0)) return nullptr;
  box.minY -= kSfPlanBoxMargin;
  box.maxY += kSfPlanBoxMargin;
  if (boSfPlanHasLayerLine8(db, section, list, 0)) vSfPlanCollectComposedLines(db, section, list, &box, 0);

  SetPtr set(SfPlanMemberPolygonSet(db, section, list, box, join));
  if (!set) return nullptr;

  PolyPtr result;
  bool combined = false;
  bool anyLevel = false;
  // Lower priorities come first and therefore prevail, and level 0 comes last. Members of priority
  // 0, 2 and 7 give two levels: 2 alone, then 0 and 7 combined.
  for (int level : {1, 2, 3, 4, 5, 0}) {
    PolyPtr levelPolygon;
    bool failed = false;
    int index = 0;
    for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m), ++index) {
      if (!InLevel(m->priority, level)) continue;
      GrPolygon* p = YgPolygonsFindID(set.get(), iSfPlanMemberPolygonId(2, index, m->id));
      if (!p) continue;
      // After a failed combination the level stays empty; without this test the next member would
      // start it afresh. The remaining polygons of the level are still removed from the set.
      if (!failed) {
        if (!levelPolygon) {
          levelPolygon = CopyOf(p);
        } else {
          levelPolygon.reset(Combine(levelPolygon.get(), p, mode));
          combined = true;
          failed = !levelPolygon;
        }
      }
      vYgPolygonsDeleteLine(set.get(), p);
    }
    if (!levelPolygon) continue;
    if (anyLevel) combined = true;
    anyLevel = true;
    const bool hadResult = result != nullptr;
    result.reset(SfPlanStackOnto(result.release(), levelPolygon.release(), box, join));
    // Stopping here keeps a later level from taking the place of the lost result as if it were the
    // first.
    if (hadResult && !result) break;  // a failed combination drops the result
  }
  if (!result) return nullptr;

  result.reset(SfPlanRestrictByMembers(list, result.release(), box, db, section, 0));
  if (!result) return nullptr;
  vSfPlanDropTop(result.get(), box);
  // Tidying is only for shapes that came from combining members or levels; the polygon of a single
  // member keeps its small parts and spikes.
  if (combined) {
    vSfPlanPolygonNormalise(result.get());
    vGoPolygonRemoveSmallParts(result.get(), kTidy);
    vGoLineRemoveSpikes(result.get(), kTidy);
  }
  if (!YgElmGetFirst(result.get())) return nullptr;
  return result.release();
}
