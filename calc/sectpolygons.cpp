/*
 * Turns section lines into closed area polygons and combines them by layer group and priority. A
 * line is first converted to a host line and then walked from left to right inside a box, which
 * gives the outline of one polygon. Sets of such polygons are merged group by group or folded into
 * a single polygon. The box ties the steps together: the area and group functions pass the same
 * one to filling and to merging. Smart pointers hold intermediate polygons, and a returned result
 * is released from them to the caller.
 */
#include "calc/sectpolygons.h"
#include "calc/owners.h"

#include <cmath>
#include <memory>
#include <vector>

#include "calc/pipeprofile.h"
#include "calc/planlayer.h"
#include "calc/trench.h"
#include "foundation/linereshape.h"
#include "roaddb/layernames.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kTol = 0.001;       // box edges and gap points
constexpr double kFillTol = 1e-5;    // vertices on the fill height
constexpr double kUndefined = -99998.0;

using LinePtr = SfCalcHostLinePtr;
using PolyPtr = SfCalcHostLinePtr;
using SetPtr = SfCalcLineSetPtr;

// Heights at or below -99998 mark a gap in a line; the walk replaces them by the fill height.
bool Defined(double y) { return y > kUndefined; }

// A point of the walk: a vertex of the host line or the gap point after an invisible stretch.
struct WalkPt {
  double x, y;
  // When false, y carries no height (a gap point has 0.0 there) and must not be used.
  bool defined;
};

// Appends a vertex unless it repeats the one before.
class Outline {
 public:
  explicit Outline(GrPolygon* polygon) : polygon_(polygon) {}
  void Add(double x, double y) {
    // The comparison is exact, so points that differ by rounding both stay; the walk snaps offsets
    // to the box edges before adding them.
    if (any_ && last_.x == x && last_.y == y) return;
    last_ = GeoPoint2d{x, y};
    any_ = true;
    YgPolygonAddP2d(polygon_, nullptr, last_);
  }

 private:
  // Borrowed: the caller owns the polygon and must keep it alive while the outline is built.
  GrPolygon* polygon_;
  GeoPoint2d last_{0.0, 0.0};
  bool any_ = false;
};

// Height at offset x on the straight piece p-q: from (0, 10) to (4, 12), x = 1 gives 10.5. A piece
// with an undefined end, or a vertical one that would divide by zero, gives the fill height.
double Cross(const WalkPt& p, const WalkPt& q, double x, double fillY) {
  if (!p.defined || !q.defined || q.x == p.x) return fillY;
  return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

// The polygon's id is the only link back to its source layer, so group and priority lookups depend
// on it staying unchanged until the group is merged.
SfLayerId IdOf(const GrPolygon* polygon) { return lSfLayerIdFromCode(static_cast<int>(lYgPolygonGetID(polygon))); }

// A layer without a name record gets 0, the priority that MergeGroup handles last.
int PriorityOf(const GrPolygon* polygon, const SfLayerNameList* names) {
  const SfLayerName* rec = pSfLayerNamesFind(names, IdOf(polygon));
  return rec ? iSfLayerNameGetPriority(rec) : 0;
}

// Replaces dst's elements by a combination result and keeps its id and place.
void TakeElements(GrPolygon* dst, const GrPolygon* result) {
  boYgPolygonElmsCopy(dst, result);
  vLiLineSetAsPolygon(dst, 1);
}

// One rectangle over the x range of each part of the polygon and the box's full height, read by the
// non-zero rule so that overlapping strips count once.
PolyPtr Strips(const GrPolygon* polygon, const GeoBox2d& box) {
  PolyPtr strips(YgPolygonCreate(0, kGrElmDataMin, 0));
  bool any = false;
  for (const GrElm* part = YgElmGetFirst(polygon); part;) {
    GeoBox2d e;
    vLiLinePartGetExtent(polygon, part, &e);
    const GrElm* e2 = part;
    while (e2 && YgElmGetType(e2) != kGrElmInvisible) e2 = YgElmGetNext(e2);
    // An invisible element closes its part, so the next part begins at the element after it;
    // without one this was the last part.
    part = e2 ? YgElmGetNext(e2) : nullptr;
    // A part without width would give an empty rectangle that covers nothing.
    if (!(e.maxX > e.minX)) continue;
    const GeoPoint3d start{e.minX, box.minY, 0.0};
    if (any) LiLineAddPInvisible(strips.get(), nullptr, start);  // ends the rectangle before
    else YgPolygonAddP(strips.get(), nullptr, start);
    YgPolygonAddP2d(strips.get(), nullptr, GeoPoint2d{e.maxX, box.minY});
    YgPolygonAddP2d(strips.get(), nullptr, GeoPoint2d{e.maxX, box.maxY});
    YgPolygonAddP2d(strips.get(), nullptr, GeoPoint2d{e.minX, box.maxY});
    any = true;
  }
  if (!any) return nullptr;
  vLiLineSetAsPolygon(strips.get(), 1);
  return strips;
}

// Merges the polygons of group g of the set into one (see vSfPlanMergeGroups).
void MergeGroup(GrPolygonSet* set, int kind, int g, const GeoBox2d& box, int clipMode, const SfLayerNameList* names) {
  // Holds the union of the levels handled so far. It stays in the set under its source id and gets
  // the group's id only at the end.
  GrPolygon* earlier = nullptr;
  bool combined = false;
  for (int level = 1; level <= 6; ++level) {
    // Levels 1 to 5 are the priorities themselves; the sixth pass takes priority 0, so those
    // layers fill only what the others left.
    const int priority = level == 6 ? 0 : level;
    GrPolygon* current = nullptr;
    for (GrPolygon* p = YgPolygonsGetFirst(set); p;) {
      // Fetched before p can be deleted. Deleting current is harmless to it, since current comes
      // before p in the set.
      GrPolygon* next = YgPolygonsGetNext(set, p);
      if (p != earlier && boSfLayerIdInPhysGroup(IdOf(p), g, names) && PriorityOf(p, names) == priority) {
        if (!current) {
          current = p;
        } else {
          PolyPtr u(pYgPolygonPolygonClip(current, p, clipMode));
          if (u) {
            TakeElements(current, u.get());
            combined = true;
          } else {
            // Without a combined result both polygons go, and the next match of this level starts
            // afresh.
            vYgPolygonsDeleteLine(set, current);
            current = nullptr;
          }
          vYgPolygonsDeleteLine(set, p);
        }
      }
      p = next;
    }
    if (!current) continue;
    if (!earlier) {
      earlier = current;
      continue;
    }
    // the level loses what the earlier levels already cover, strip by strip
    if (PolyPtr strips = Strips(earlier, box)) {
      // If the earlier levels cover offsets -5 to 5 and this level -8 to 8, what stays is -8 to -5
      // and 5 to 8, at whatever height the bodies lie. So a later level cannot add area above or
      // below an earlier one.
      PolyPtr rest(pYgPolygonPolygonClipAndSortPartsForIslands(current, strips.get(), kGrClipDifference,
                                                               kGrClipNonZero));
      // Nothing is left beside the earlier levels, so this level goes and the earlier polygon
      // stands as it is.
      if (!rest) {
        vYgPolygonsDeleteLine(set, current);
        combined = true;
        continue;
      }
      TakeElements(current, rest.get());
    }
    PolyPtr u(pYgPolygonPolygonClip(earlier, current, clipMode));
    vYgPolygonsDeleteLine(set, current);
    combined = true;
    // With no result the group starts over: the next level that has a polygon becomes the new
    // base.
    if (!u) {
      vYgPolygonsDeleteLine(set, earlier);
      earlier = nullptr;
      continue;
    }
    TakeElements(earlier, u.get());
  }
  if (!earlier) return;
  // Group 3 gets number 5 * 3 - 4 = 11. From here on the id names the group, no longer the layer
  // the polygon came from.
  vYgPolygonSetID(set, earlier, iSfLayerIdToCode(lSfLayerIdMake(kind, 5 * g - 4)));
  if (combined) vSfPlanPolygonNormalise(earlier);
}

// Combines every polygon of the set in set order into a new polygon; null when none.
GrPolygon* CombineAll(const GrPolygonSet* set, int clipMode, const SfLayerNameList* names, bool skipPriorityOff) {
  PolyPtr result;
  int count = 0;
  for (GrPolygon* p = YgPolygonsGetFirst(set); p; p = YgPolygonsGetNext(set, p)) {
    if (skipPriorityOff && PriorityOf(p, names) == -1) continue;
    if (!result) {
      result.reset(YgPolygonCreate(0, kGrElmDataMin, 0));
      // Works on a copy, because the set keeps its own polygons and callers delete it right after.
      if (!result || !boYgPolygonCopy(result.get(), p)) return nullptr;
      count = 1;
      continue;
    }
    PolyPtr u(pYgPolygonPolygonClip(result.get(), p, clipMode));
    // One failed combination voids the whole result; a partial union is not returned.
    if (!u) return nullptr;
    result = std::move(u);
    ++count;
  }
  if (result && count > 1) vSfPlanPolygonNormalise(result.get());
  return result.release();
}

// A polygon of the set filled from the line, removed again when it cannot be filled.
void AddLinePolygon(GrPolygonSet* set, const SfSectionLine* line, const GeoBox2d& box, int below, int closeBottom) {
  GrPolygon* p = YgPolygonsCreate2dLine(set, iSfLayerIdToCode(line->id), nullptr);
  if (!p) return;
  vLiLineSetAsPolygon(p, 1);
  // An unfilled polygon must not stay behind, or NonEmpty would count it as a result.
  if (!boSfPlanLinePolygon(p, line, box, below, closeBottom)) vYgPolygonsDeleteLine(set, p);
}

// Takes the set over: an empty one is deleted here and reported as null, so callers need to test
// only the pointer.
GrPolygonSet* NonEmpty(SetPtr set) {
  if (!set || iYgPolygonsGetCount(set.get()) < 1) return nullptr;
  return set.release();
}

void Widen(GeoBox2d* box, double down, double up) {
  box->minY -= down;
  box->maxY += up;
}

}  // namespace

// ---- line polygons ----

bool boSfPlanLinePolygon(GrPolygon* polygon, const SfSectionLine* line, const GeoBox2d& box, int below,
                         int closeBottom) {
  if (!polygon || !line) return false;
  LinePtr host(SfSectLineMakeLiLineSplit(line, kSfPlanChordTol));
  if (!host) return false;
  return boSfPlanHostLinePolygon(polygon, host.get(), box, below, closeBottom);
}

bool boSfPlanHostLinePolygon(GrPolygon* polygon, const GrLine* hostLine, const GeoBox2d& box, int below,
                             int closeBottom) {
  if (!polygon || !hostLine || !LiElmGetFirst(hostLine)) return false;
  // The outline runs along fillY where the line has no height, and starts and ends at closeY. For
  // a line (0, 10) to (10, 12) in a box from -5 to 20 with bottom 0, filled below and closed at
  // the bottom, it is (0, 0), (0, 10), (10, 12), (10, 0).
  const double fillY = below ? box.minY : box.maxY;
  const double closeY = closeBottom ? box.minY : box.maxY;

  // the walk: every vertex, and after each invisible stretch a gap point just right of its start
  std::vector<WalkPt> pts;
  pts.reserve(static_cast<size_t>(iLiElmGetCount(hostLine)) + 4);
  for (const GrElm* e = LiElmGetFirst(hostLine); e; e = LiElmGetNext(e)) {
    GeoPoint2d q;
    vLiElmGetP2d(hostLine, e, &q);
    pts.push_back({q.x, q.y, Defined(q.y)});
    // Makes the outline drop at the gap's start instead of sloping across it. With (2, 5)
    // invisible and (6, 7) next, a gap point at 2.001 follows, and the outline goes (2, 5), (2,
    // fill), (2.001, fill), (6, fill), (6, 7).
    if (LiElmGetType(e) == kGrElmInvisible && LiElmGetNext(e)) pts.push_back({q.x + kTol, 0.0, false});
  }
  GeoPoint2d s, end;
  vLiElmGetP2d(hostLine, LiElmGetFirst(hostLine), &s);
  vLiElmGetP2d(hostLine, LiElmGetLast(hostLine), &end);

  Outline out(polygon);
  // A line starting inside the box bounds a below area at its own start, while an above outline
  // first goes round by the box's left and top edges.
  if (box.minX >= s.x - kTol) {
    out.Add(box.minX, closeY);
  } else if (below) {
    out.Add(s.x, closeY);
  } else {
    out.Add(box.minX, closeY);
    out.Add(box.minX, box.maxY);
    out.Add(s.x, box.maxY);
  }
  const WalkPt* p = nullptr;
  for (size_t i = 0; i < pts.size(); ++i) {
    const WalkPt& q = pts[i];
    // The piece enters the box from the left, so the outline gets its height on the edge before q
    // is handled.
    if (p && p->x < box.minX && box.minX < q.x) out.Add(box.minX, Cross(*p, q, box.minX, fillY));
    if (box.minX <= q.x && q.x <= box.maxX) {
      double x = q.x;
      // Offsets within 0.001 of an edge are put exactly on it, so that the outline closes without
      // a sliver there.
      if (std::fabs(x - box.minX) <= kTol) x = box.minX;
      else if (std::fabs(x - box.maxX) <= kTol) x = box.maxX;
      if (!p) {
        out.Add(x, q.defined ? q.y : fillY);
      } else if (p->defined && q.defined) {
        out.Add(x, q.y);
      } else if (p->defined) {
        // The line stops at p: go straight down or up to the fill height there, then along it to
        // q.
        out.Add(p->x, fillY);
        out.Add(x, fillY);
      } else if (q.defined) {
        out.Add(x, fillY);
        out.Add(x, q.y);
      } else {
        out.Add(x, fillY);
      }
    }
    if (p && p->x < box.maxX && box.maxX < q.x) {
      out.Add(box.maxX, Cross(*p, q, box.maxX, fillY));
      break;
    }
    // The walk ends at the box's right edge, after every point the line has there: a vertical piece
    // at the line's end stays whole, as one at its start does.
    const bool moreAtEdge = i + 1 < pts.size() && pts[i + 1].defined && std::fabs(pts[i + 1].x - box.maxX) <= kTol;
    if (box.maxX <= q.x + kTol && !moreAtEdge) break;
    // Points into pts, which must therefore not grow during the walk.
    p = &q;
  }
  // Mirrors the start: beyond the line's end a below area stops, while an above outline goes on to
  // the box's right edge.
  if (end.x + kTol < box.maxX) {
    if (!below) {
      out.Add(end.x, box.maxY);
      out.Add(box.maxX, box.maxY);
      out.Add(box.maxX, closeY);
      vLiLineSetAsPolygon(polygon, 1);
      return true;
    }
    out.Add(end.x, closeY);
  } else {
    out.Add(box.maxX, closeY);
  }
  vLiLineSetAsPolygon(polygon, 1);
  // an invisible element ends a ring, so fill edges are marked only where each piece still closes
  // along the fill height
  if (below && std::fabs(closeY - fillY) <= kFillTol) vSfPlanHideFillEdges(polygon, fillY);
  return true;
}

void vSfPlanHideFillEdges(GrPolygon* polygon, double fillY) {
  GrElm* first = YgElmGetFirst(polygon);
  if (!first) return;
  auto onFill = [&](const GrElm* e) { return std::fabs(pYgElmGetP2d(polygon, e)->y - fillY) <= kFillTol; };
  GrElm* prev = nullptr;
  for (GrElm* v = first; v;) {
    GrElm* next = YgElmGetNext(v);
    // The last vertex pairs with the first, so the closing edge is tested too.
    GrElm* after = next ? next : YgElmGetFirst(polygon);
    if (after != v && onFill(v) && onFill(after)) {
      // Consecutive fill edges shrink to one: for A, B, C on the fill height, A turns invisible
      // and B is deleted. prev stays at A, so a longer run collapses the same way and leaves no
      // empty parts.
      if (prev && YgElmGetType(prev) == kGrElmInvisible) {
        vYgPolygonDeleteElm(polygon, v);
        v = next;
        continue;
      }
      boYgElmSetType(polygon, v, kGrElmInvisible);
    }
    prev = v;
    v = next;
  }
}

GrPolygon* SfPlanCorridorPolygon(const SfDb* /*db*/, const SfSectionLine* line, int sideA, int sideB, double dHeight,
                                 double dWidth) {
  if (!line) return nullptr;
  GeoBox2d box;
  if (!iSfSectLineGetExtent(line, &box, nullptr, nullptr)) return nullptr;
  if (sideA || sideB) box.minY -= dHeight;
  if (!(sideA && sideB)) box.maxY += dHeight;
  // With sideA set the outline still begins and ends at the line's own ends, so a widening beyond
  // the tolerance enlarges the area only when sideA is 0.
  box.minX -= dWidth;
  box.maxX += dWidth;
  PolyPtr polygon(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!polygon || !boSfPlanLinePolygon(polygon.get(), line, box, sideA, sideB)) return nullptr;
  return polygon.release();
}

// ---- kinds and groups ----

bool boSfPlanSectKindExtent(const SfSection* section, GeoBox2d* box, int kind) {
  if (!box) return false;
  vGeoBox2dSetEmpty(box);
  bool any = false;
  for (const SfSectionLine* l = section ? pSfSectGetFirstLine(section) : nullptr; l; l = pSfSectLineGetNext(l)) {
    if (iSfLayerIdGetKind(l->id) != kind) continue;
    GeoBox2d e;
    if (!iSfSectLineGetExtent(l, &e, nullptr, nullptr)) continue;
    // The first extent is copied, so the union does not depend on how an empty box behaves when
    // added to.
    if (!any) *box = e;
    else vGeoBox2dAddBox(box, &e);
    any = true;
  }
  return any;
}

GrPolygonSet* SfPlanKindPolygons(const SfSection* section, int kind, const GeoBox2d* box, int below, int closeBottom) {
  if (!section) return nullptr;
  GeoBox2d b;
  if (box) {
    b = *box;
  } else {
    if (!boSfPlanSectKindExtent(section, &b, kind)) return nullptr;
    Widen(&b, kSfPlanBoxMargin, kSfPlanBoxMargin);
  }
  SetPtr set(YgPolygonsCreate(kGrElmDataMin, 0));
  if (!set) return nullptr;
  for (const SfSectionLine* l = pSfSectGetFirstLine(section); l; l = pSfSectLineGetNext(l))
    if (iSfLayerIdGetKind(l->id) == kind) AddLinePolygon(set.get(), l, b, below, closeBottom);
  return NonEmpty(std::move(set));
}

GrPolygonSet* SfPlanAreaPolygons(const SfSection* section, int physKind, const SfLayerNameList* layerNames) {
  GeoBox2d box;
  if (!boSfPlanSectKindExtent(section, &box, physKind)) return nullptr;
  // Lines between 100 and 110 give a box from -400 to 610. The bodies reach down to its bottom,
  // and the strips used in merging span its full height, so both need this same box.
  Widen(&box, kSfPlanBoxMargin, kSfPlanBoxMargin);
  SetPtr set(SfPlanKindPolygons(section, physKind, &box, 1, 1));
  if (!set) return nullptr;
  vSfPlanMergeGroups(set.get(), physKind, box, kGrClipUnion, layerNames);
  return NonEmpty(std::move(set));
}

void vSfPlanMergeGroups(GrPolygonSet* set, int kind, const GeoBox2d& box, int clipMode,
                        const SfLayerNameList* layerNames) {
  if (!set || !boSfLayerKindIsPhys(kind)) return;
  for (GrPolygon* p = YgPolygonsGetFirst(set); p;) {
    GrPolygon* next = YgPolygonsGetNext(set, p);
    // Has to come before the merging, which gives polygons new ids and so loses their layers'
    // priority. For a kind that is not physical the set is left untouched, these polygons
    // included.
    if (PriorityOf(p, layerNames) == -1) vYgPolygonsDeleteLine(set, p);
    p = next;
  }
  for (int g = 1; g <= 5; ++g) MergeGroup(set, kind, g, box, clipMode, layerNames);
}

GrPolygon* SfPlanKindUnion(const SfSection* section, int kind, const GeoBox2d* box, int below, int closeBottom,
                           int clipMode, const SfLayerNameList* layerNames) {
  SetPtr set(SfPlanKindPolygons(section, kind, box, below, closeBottom));
  if (!set) return nullptr;
  // No group merging happens on this path, so PRIORITY -1 layers are left out while combining.
  return CombineAll(set.get(), clipMode, layerNames, true);
}

GrPolygonSet* SfPlanGroupPolygons(const SfDb* db, const SfSection* section, SfLayerId groupId,
                                  const SfMassTypeLayer* layerRef, const GeoBox2d* box, int below,
                                  const SfLayerNameList* layerNames, const SfChainTypeRegistry* registry) {
  if (!section) return nullptr;
  if (!layerNames && db) layerNames = pSfDbGetLayerNames(db);
  GeoBox2d b;
  if (box) {
    b = *box;
  } else {
    if (!boSfPlanGroupExtent(db, section, &b, nullptr, groupId, layerNames, nullptr, registry)) return nullptr;
    Widen(&b, kSfPlanBoxMargin, kSfPlanBoxMargin);
  }
  SetPtr set(YgPolygonsCreate(kGrElmDataMin, 0));
  if (!set) return nullptr;
  // Pipe circles come from the pipe profiles and are not clipped to the box, yet without a given
  // box a group that has no extent still ends in null above.
  if (boSfLayerIdEqual(groupId, lSfPlanPipeGroupId())) {
    SfCalcContext builder;
    SfCalcContextInit(&builder, const_cast<SfDb*>(db), registry);
    std::vector<SfCalcPipeProfile> profiles;
    // Without a reference layer the width limit is 0.0.
    const SfCalcWidthFilter filter{layerRef ? static_cast<double>(layerRef->value) : 0.0, 1};
    vSfCalcPipeProfiles(&builder, &profiles, section, filter);
    vSfCalcContextFree(&builder);
    const long id = iSfLayerIdToCode(groupId);
    for (const SfCalcPipeProfile& profile : profiles)
      if (YgElmGetFirst(profile.polygon)) YgPolygonsAddPolygonID(set.get(), profile.polygon, id);
  } else {
    for (const SfSectionLine* l = pSfSectGetFirstLine(section); l; l = pSfSectLineGetNext(l))
      if (boSfLayerGroupContains(groupId, l->id, layerNames)) AddLinePolygon(set.get(), l, b, below, 1);
  }
  return NonEmpty(std::move(set));
}

GrPolygon* SfPlanGroupPolygon(const SfDb* db, const SfSection* section, SfLayerId groupId,
                              const SfMassTypeLayer* layerRef, const GeoBox2d* box, int below, int clipMode,
                              const SfLayerNameList* layerNames, const SfChainTypeRegistry* registry) {
  if (!section) return nullptr;
  GeoBox2d b;
  if (box) {
    b = *box;
  } else {
    const SfLayerNameList* names = layerNames ? layerNames : (db ? pSfDbGetLayerNames(db) : nullptr);
    if (!boSfPlanGroupExtent(db, section, &b, nullptr, groupId, names, nullptr, registry)) return nullptr;
    Widen(&b, kSfPlanBoxMargin, kSfPlanBoxMargin);
  }
  SetPtr set(SfPlanGroupPolygons(db, section, groupId, layerRef, &b, below, layerNames, registry));
  if (!set) return nullptr;
  vSfPlanMergeGroups(set.get(), iSfLayerIdGetKind(groupId), b, clipMode, layerNames);
  // Priorities are not tested again: a merged polygon's id carries its group's number, and a
  // lookup would read the priority of whichever layer has that number.
  return CombineAll(set.get(), clipMode, layerNames, false);
}

// ---- joined line ----

GrLine* SfPlanJoinedLine(const SfSection* section, const SfLayerId* ids, int count, SfLayerId startId) {
  if (!section || !ids || count < 1) return nullptr;
  const SfSectionLine* l0 = pSfSectFindLine(section, ids[0]);
  const SfSectionLine* l1 = count >= 2 ? pSfSectFindLine(section, ids[1]) : nullptr;
  if (l0 && l1) {
    const bool startIs0 = boSfLayerIdEqual(startId, ids[0]);
    const SfSectionLine* firstLine = pSfSectFindLine(section, startId);
    const SfSectionLine* secondLine = startIs0 ? l1 : l0;
    LinePtr first(SfSectLineMakeLiLine(firstLine));
    LinePtr second(SfSectLineMakeLiLine(secondLine));
    if (!first) return nullptr;
    // Out along the first line and back along the second: a-b joined with c-d gives a, b, d, c, so
    // two lines running the same way enclose the area between them.
    if (second) boLiLineAddElementsReverse(first.get(), second.get());
    iLiLineRemoveShortElements(first.get(), 1);
    return first.release();
  }
  if (l0) return SfSectLineMakeLiLine(l0);
  if (l1) return SfSectLineMakeLiLine(l1);
  return nullptr;
}

// ---- normalising ----

void vSfPlanPolygonNormalise(GrPolygon* polygon) {
  if (!polygon) return;
  LinePtr normal(GoLineCreateNormalised(polygon));
  // When no normalised copy can be made the polygon keeps its elements, so callers need no check.
  if (!normal) return;
  boYgPolygonElmsCopy(polygon, normal.get());
  vLiLineSetAsPolygon(polygon, 1);
}
