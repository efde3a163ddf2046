// Layer classes, measures and extents of road layers in a section.
#include "calc/planlayer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "calc/pipeprofile.h"
#include "calc/trench.h"
#include "foundation/linewalk.h"
#include "roaddb/alignlines.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Measures layer lines and polygons part by part, and works out the box and the presence of a mass
// type's layers in one section. Polygon functions first turn the polygon into rings, whose nesting
// gives each area its sign. Box functions walk the layer lists, resolve a member to a section line
// or else to a group of lines, and join the extents found. The narrowing functions change a box
// that is already filled, so they run after an extent function. Nothing is kept between calls.
constexpr double kHeightReach = 500.0;  // a layer box reaches this far below and above its lines

void AddBox(GeoBox2d* box, const GeoBox2d& other) { vGeoBox2dAddBox(box, &other); }

void WidenHeight(GeoBox2d* box) {
  box->minY -= kHeightReach;
  box->maxY += kHeightReach;
}

// The ring of one part: its elements, its vertices and its unsigned area.
struct Ring {
  GrElm* first = nullptr;
  GrElm* last = nullptr;
  std::vector<GeoPoint2d> points;
  double area = 0.0;  // unsigned
};

std::vector<Ring> Rings(const GrPolygon* polygon) {
  std::vector<Ring> rings;
  for (GrElm* first = GoElmGetNextPart(polygon, nullptr); first; first = GoElmGetNextPart(polygon, first)) {
    Ring r;
    r.first = first;
    r.last = GoElmGetPartLast(polygon, first);
    for (GrElm* e = first; e; e = LiElmGetNext(e)) {
      GeoPoint2d p;
      vLiElmGetP2d(polygon, e, &p);
      r.points.push_back(p);
      if (e == r.last) break;
    }
    r.area = std::fabs(dYgPolygonPartArea(polygon, first, nullptr));
    // A part without a last element has been walked to the end of the element chain, so the search
    // for further parts stops after it.
    const bool closed = r.last != nullptr;
    rings.push_back(std::move(r));
    if (!closed) break;
  }
  return rings;
}

// Even-odd test of p against the ring's straight outline.
bool InRing(const Ring& ring, const GeoPoint2d& p) {
  bool in = false;
  const size_t n = ring.points.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const GeoPoint2d& a = ring.points[i];
    const GeoPoint2d& b = ring.points[j];
    // The two strict comparisons differ only when a.y and b.y differ, so the division is never by
    // zero and level edges are skipped. For the square 0..4 and p at (1, 1), the edge at x 4
    // toggles and the edge at x 0 does not, which gives inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return n >= 3 && in;
}

// A point of the ring away from its vertices: the middle of its first stretch.
GeoPoint2d ProbePoint(const Ring& ring) {
  // Rings may share a vertex, where the even-odd test could fall either way; the middle of a
  // stretch avoids that. A ring with a single point can offer just that point.
  if (ring.points.size() < 2) return ring.points.empty() ? GeoPoint2d{0.0, 0.0} : ring.points.front();
  return GeoPoint2d{(ring.points[0].x + ring.points[1].x) / 2.0, (ring.points[0].y + ring.points[1].y) / 2.0};
}

// Outer parts positive, holes negative: a ring held by an odd number of the other rings is a hole.
double SignedArea(const std::vector<Ring>& rings, size_t i) {
  // Nesting decides the sign, so the ring's direction does not matter. With an outer ring of 100,
  // a ring of 30 inside it and one of 5 inside that, the holder counts are 0, 1 and 2, and the
  // results 100, -30 and 5.
  const GeoPoint2d probe = ProbePoint(rings[i]);
  int holders = 0;
  for (size_t j = 0; j < rings.size(); ++j)
    if (j != i && InRing(rings[j], probe)) ++holders;
  return holders % 2 ? -rings[i].area : rings[i].area;
}

SfLayerNameList* LayerNames(const SfDb* db) { return db ? pSfDbGetLayerNames(db) : nullptr; }

SfLayerId Resolved(const SfDb* db, SfLayerId id, int resolve) {
  return resolve ? lSfMassTypeResolveLayerId(db, id) : id;
}

// The extent of a member's line in the section, else of its group; false when neither gives one.
bool MemberExtent(const SfDb* db, const SfSection* section, const SfMassTypeLayer* member, int resolve,
                  GeoBox2d* box) {
  // Emptied first, so that a member with neither a line nor a group leaves an empty box. A line
  // with the member's own id takes precedence, and the group is tried only when there is none.
  vGeoBox2dSetEmpty(box);
  const SfLayerId id = Resolved(db, member->id, resolve);
  if (pSfSectFindLine(section, id)) return iSfMassTypeLayerMakeLine(db, section, member, box, nullptr, resolve, nullptr) != 0;
  if (boSfLayerIdIsGroup(id)) return boSfPlanGroupExtent(db, section, box, nullptr, id, LayerNames(db), nullptr);
  return false;
}

// Follows the same lookup order as MemberExtent but asks for presence alone, so a line can count
// here without yielding an extent there.
bool HasMemberLine(const SfDb* db, const SfSection* section, const SfMassTypeLayer* member, int resolve) {
  const SfLayerId id = Resolved(db, member->id, resolve);
  if (pSfSectFindLine(section, id)) return true;
  return boSfLayerIdIsGroup(id) && boSfSectHasLineInGroup(section, id, LayerNames(db));
}

// The list-extent rule over the members of the lists.
bool ListsExtent(const SfDb* db, const SfSection* section, const SfMassType* massType,
                 std::initializer_list<const SfMassTypeLayerList*> lists, GeoBox2d* box) {
  vGeoBox2dSetEmpty(box);
  if (!section || !massType) return false;
  // The two kinds are gathered apart because their roles are known only at the end: a theoretical
  // member found late still takes the x range away from the physical ones.
  GeoBox2d theo, phys;
  vGeoBox2dSetEmpty(&theo);
  vGeoBox2dSetEmpty(&phys);
  bool anyTheo = false, anyPhys = false;
  const bool allTheo = massType->extentAllTheo != 0;
  for (const SfMassTypeLayerList* list : lists) {
    for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m)) {
      const SfLayerId id = lSfMassTypeResolveLayerId(db, m->id);
      // With extentAllTheo set, even a physical member counts as theoretical and so helps to set
      // the x range. Without it, a member that is neither theoretical by this test nor physical is
      // passed over.
      const bool isTheo = allTheo || boSfLayerIdIsTheoOr8(id) || iSfLayerIdGetKind(id) == 9;
      if (!isTheo && !boSfLayerIdIsPhys(id)) continue;
      GeoBox2d e;
      if (!MemberExtent(db, section, m, 1, &e)) continue;
      if (isTheo) {
        AddBox(&theo, e);
        anyTheo = true;
      } else {
        AddBox(&phys, e);
        anyPhys = true;
      }
    }
  }
  if (!anyTheo && !anyPhys) return false;
  if (anyTheo) *box = theo;
  if (anyPhys) {
    // Theoretical members at x 0..10, y 2..3 and physical ones at x -5..20, y 1..4 give x 0..10, y
    // 1..4. The widening below then makes the height -499..504.
    if (anyTheo) {
      box->minY = std::min(box->minY, phys.minY);
      box->maxY = std::max(box->maxY, phys.maxY);
    } else {
      *box = phys;
    }
  }
  WidenHeight(box);
  return true;
}

// Raises the box's minimum x and lowers its maximum x to the extent's.
void NarrowX(GeoBox2d* box, const GeoBox2d& e) {
  // Ranges that do not overlap are not reordered: a box of 0..4 narrowed to 6..9 ends with minX 6
  // and maxX 4.
  box->minX = std::max(box->minX, e.minX);
  box->maxX = std::min(box->maxX, e.maxX);
}

}  // namespace

// boSfPlanGroupExtent compares its group id with this one to choose the pipes' box instead of the
// section's lines.
SfLayerId lSfPlanPipeGroupId() { return lSfLayerIdMake(1, 97); }

// ---- classes and measures ----

int iSfPlanLayerTypeClass(const SfMassTypeList* list, const SfMassType* massType) {
  // Set A is asked first, so a type in both sets is an area. The effective calculation type
  // matters only for set B, and a type outside both sets, or with a calculation type not listed
  // here, has no class.
  if (!massType) return kSfPlanClassNone;
  if (iSfMassTypeIsCalcSetA(list, massType) > 0) return kSfPlanClassArea;
  if (iSfMassTypeIsCalcSetB(list, massType) <= 0) return kSfPlanClassNone;
  switch (iSfMassTypeEffCalcType(list, massType)) {
    case 1:
    case 3:
    case 4:
      return kSfPlanClassWidth;
    case 2:
    case 5:
    case 12:
      return kSfPlanClassLength;
    case 7:
      return kSfPlanClassHeight;
    default:
      return kSfPlanClassNone;
  }
}

bool boSfPlanPartExtent(const GrLine* line, const GrElm* partStart, GeoBox2d* box) {
  if (!box) return false;
  // Emptied before the arguments are checked, so a false return leaves an empty box. Only the
  // elements' points are added; a part with a single point returns true with no width or height.
  vGeoBox2dSetEmpty(box);
  if (!line || !partStart) return false;
  const GrElm* last = GoElmGetPartLast(line, partStart);
  bool any = false;
  for (const GrElm* e = partStart; e; e = LiElmGetNext(e)) {
    GeoPoint2d p;
    vLiElmGetP2d(line, e, &p);
    vGeoBox2dAddPoint(box, &p);
    any = true;
    if (e == last) break;
  }
  return any;
}

double dSfPlanPartMeasure(const GrLine* line, const GrElm* partStart, int mode) {
  GeoBox2d box;
  // For a straight part from (0, 0) to (3, 4) the width is 3, the length 5 and the height 4. The
  // area class has no measure here and yields 0.0; areas come from the polygon functions.
  switch (mode) {
    case kSfPlanClassWidth:
      return boSfPlanPartExtent(line, partStart, &box) ? box.maxX - box.minX : 0.0;
    case kSfPlanClassLength:
      return line && partStart ? dLiLinePartLength(line, partStart) : 0.0;
    case kSfPlanClassHeight:
      return boSfPlanPartExtent(line, partStart, &box) ? box.maxY - box.minY : 0.0;
    default:
      return 0.0;
  }
}

double dSfPlanLineMeasure(const GrLine* line, int mode) {
  double sum = 0.0;
  for (GrElm* p = GoElmGetNextPart(line, nullptr); p; p = GoElmGetNextPart(line, p))
    sum += dSfPlanPartMeasure(line, p, mode);
  return sum;
}

double dSfPlanLineMeanOffset(const GrLine* line, int mode) {
  // In width mode, parts at x 0..2 and 10..16 weigh 2 and 6 with centres 1 and 13, so the mean is
  // (2 + 78) / 8 = 10.
  double weights = 0.0, sum = 0.0;
  for (GrElm* p = GoElmGetNextPart(line, nullptr); p; p = GoElmGetNextPart(line, p)) {
    GeoBox2d box;
    if (!boSfPlanPartExtent(line, p, &box)) continue;
    const double m = dSfPlanPartMeasure(line, p, mode);
    weights += m;
    sum += m * (box.minX + box.maxX) / 2.0;
  }
  return boGeoEqual(weights, 0.0) ? 0.0 : sum / weights;
}

// ---- polygon parts ----

double dSfPlanPolygonPartArea(const GrPolygon* polygon, const GrElm* partStart) {
  // The sign depends on the polygon's other rings, so they are all built even for one part. An
  // element that does not start a part matches none and gives 0.0.
  const std::vector<Ring> rings = Rings(polygon);
  for (size_t i = 0; i < rings.size(); ++i)
    if (rings[i].first == partStart) return SignedArea(rings, i);
  return 0.0;
}

int iSfPlanPolygonPartCount(const SfMassTypeList* list, const SfMassType* massType, const GrPolygon* polygon) {
  const std::vector<Ring> rings = Rings(polygon);
  // Outside the area class the rings are counted without being measured, while
  // dSfPlanPolygonPartValue passes over parts whose value is not positive. A loop up to this count
  // must therefore expect 0.0 for its last indexes.
  if (iSfPlanLayerTypeClass(list, massType) != kSfPlanClassArea) return static_cast<int>(rings.size());
  int count = 0;
  for (size_t i = 0; i < rings.size(); ++i)
    if (SignedArea(rings, i) > 0.0) ++count;
  return count;
}

double dSfPlanPolygonPartValue(const SfMassTypeList* list, const SfMassType* massType, const GrPolygon* polygon,
                               int index, GeoBox2d* box, GrElm** part, GrElm** nextPart) {
  // The outputs are reset first, so an index beyond the last positive part leaves an empty box and
  // null elements.
  if (box) vGeoBox2dSetEmpty(box);
  if (part) *part = nullptr;
  if (nextPart) *nextPart = nullptr;
  const int cls = iSfPlanLayerTypeClass(list, massType);
  const std::vector<Ring> rings = Rings(polygon);
  int n = 0;
  for (size_t i = 0; i < rings.size(); ++i) {
    const double value = cls == kSfPlanClassArea ? SignedArea(rings, i) : dSfPlanPartMeasure(polygon, rings[i].first, cls);
    if (!(value > 0.0)) continue;
    // The index counts positive parts from 0; holes and parts without a value do not use up a
    // number.
    if (n++ != index) continue;
    double total = value;
    size_t next = i + 1;
    // Ring order matters: holes are taken off until the next positive ring. Signed areas 100, -20,
    // -10, 50 give 70 for index 0, with nextPart at the ring of 50, and 50 for index 1, with
    // nextPart null. The box stays that of the outer ring.
    if (cls == kSfPlanClassArea)
      for (; next < rings.size(); ++next) {
        const double hole = SignedArea(rings, next);
        if (hole > 0.0) break;
        total += hole;
      }
    if (box) boSfPlanPartExtent(polygon, rings[i].first, box);
    if (part) *part = rings[i].first;
    if (nextPart) *nextPart = next < rings.size() ? rings[next].first : nullptr;
    return total;
  }
  return 0.0;
}

// ---- extents ----

bool boSfPlanGroupExtent(const SfDb* db, const SfSection* section, GeoBox2d* box, const char* selection,
                         SfLayerId groupId, const SfLayerNameList* layerNames, const std::string* flagSelection,
                         const SfChainTypeRegistry* registry) {
  if (!box) return false;
  vGeoBox2dSetEmpty(box);
  if (!section) return false;
  // The pipes are no lines of the section, so this branch ignores the selections and layer names.
  // The context is freed before returning; the result is in the caller's box.
  if (boSfLayerIdEqual(groupId, lSfPlanPipeGroupId())) {
    SfCalcContext builder;
    SfCalcContextInit(&builder, const_cast<SfDb*>(db), registry);
    vSfCalcPipeBox(&builder, box, section, SfCalcWidthFilter{0.0, 1});
    vSfCalcContextFree(&builder);
    return !boGeoBox2dIsEmpty(box);
  }
  bool any = false;
  for (const SfSectionLine* l = pSfSectGetFirstLine(section); l; l = pSfSectLineGetNext(l)) {
    if (!boSfLayerGroupContains(groupId, l->id, layerNames)) continue;
    GeoBox2d e;
    // A covered line that yields no extent under the selections is skipped and does not make the
    // result true.
    if (!iSfSectLineGetExtent(l, &e, selection, flagSelection)) continue;
    AddBox(box, e);
    any = true;
  }
  return any;
}

void vSfPlanBoxFromResultLines(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box) {
  if (!db || !section || !massType || !box) return;
  const SfAlignLineSet* lines = pSfDbGetAlignLines(db);
  // Values below -99997 mean that no line is set, and an offset must lie above -99998 to count.
  // Each side is set on its own and otherwise keeps its value, so the box should be filled
  // beforehand.
  if (massType->resLineLeft >= -99997)
    if (const GrLine* line = pSfAlignFindLineById(lines, massType->resLineLeft)) {
      const float offset = fSfSectLineCrossOffset(section, 1, line);
      if (offset > -99998.0f) box->minX = offset;
    }
  if (massType->resLineRight >= -99997)
    if (const GrLine* line = pSfAlignFindLineById(lines, massType->resLineRight)) {
      const float offset = fSfSectLineCrossOffset(section, 2, line);
      if (offset > -99998.0f) box->maxX = offset;
    }
}

bool boSfPlanListExtent(const SfDb* db, const SfSection* section, const SfMassType* massType,
                        const SfMassTypeLayerList* list, GeoBox2d* box) {
  if (!box) return false;
  return ListsExtent(db, section, massType, {list}, box);
}

void vSfPlanNarrowToAreaLayers(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box) {
  if (!box || !massType) return;
  GeoBox2d e;
  // Only x is taken over, because the list extent has already been widened in height. Without an
  // extent the box stays as it was.
  if (boSfPlanListExtent(db, section, massType, &massType->areaLayers, &e)) NarrowX(box, e);
}

bool boSfPlanMassTypeExtent(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box) {
  if (!box) return false;
  if (!massType) {
    vGeoBox2dSetEmpty(box);
    return false;
  }
  // The lists are pooled, not boxed one by one: a theoretical member in one list confines the
  // physical members of the other two to the height.
  return ListsExtent(db, section, massType, {&massType->fromLayers, &massType->toLayers, &massType->areaLayers}, box);
}

bool boSfPlanMassTypeBox(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box) {
  // True here does not mean that there is a box, so callers must test for an empty one before
  // using it.
  if (massType && massType->composedType != 0) {
    if (box) vGeoBox2dSetEmpty(box);
    return true;
  }
  return boSfPlanMassTypeExtent(db, section, massType, box);
}

bool boSfPlanMassLinesExtent(const SfMassType* massType, const GrLineSet* lines, GeoBox2d* box) {
  if (!box) return false;
  vGeoBox2dSetEmpty(box);
  if (!massType || !lines) return false;
  bool found = false;
  // The ids name mass lines in the given line set, not layers of the section. Ids without a line
  // are skipped, and one line found is enough for a box.
  for (const std::vector<uint32_t>* ids : {massType->fromMasses, massType->toMasses}) {
    if (!ids) continue;
    for (uint32_t id : *ids) {
      const GrLine* line = LiLinesFindID(lines, static_cast<long>(id));
      if (!line) continue;
      GeoBox2d e;
      vLiLineGetExtent(line, &e);
      AddBox(box, e);
      found = true;
    }
  }
  if (found) WidenHeight(box);
  return found;
}

// ---- presence ----

bool boSfPlanCollectLayerLines(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list,
                               int resolve) {
  // Members without the flag cannot fail the test, so a list with none of them passes.
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m))
    if (boSfMassTypeLayerHasFlag(m, kSfPlanLayerMustExist) && !HasMemberLine(db, section, m, resolve)) return false;
  return true;
}

bool boSfPlanMassTypeHasLines(const SfDb* db, const SfSection* section, const SfMassType* massType) {
  if (!massType) return false;
  return boSfPlanCollectLayerLines(db, section, &massType->fromLayers, 1) &&
         boSfPlanCollectLayerLines(db, section, &massType->toLayers, 1) &&
         boSfPlanCollectLayerLines(db, section, &massType->areaLayers, 1);
}

bool boSfPlanHasLayerLine8(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list, int resolve) {
  // The counterpart of boSfPlanCollectLayerLines: one flagged member with a line is enough, and an
  // empty list gives false.
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m))
    if (boSfMassTypeLayerHasFlag(m, kSfPlanLayerLimits) && HasMemberLine(db, section, m, resolve)) return true;
  return false;
}

bool boSfPlanMassTypeHasLine8(const SfDb* db, const SfSection* section, const SfMassType* massType) {
  if (!massType) return false;
  return boSfPlanHasLayerLine8(db, section, &massType->fromLayers, 1) ||
         boSfPlanHasLayerLine8(db, section, &massType->toLayers, 1) ||
         boSfPlanHasLayerLine8(db, section, &massType->areaLayers, 1);
}

void vSfPlanCollectComposedLines(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list,
                                 GeoBox2d* box, int resolve) {
  if (!box) return;
  // The narrowings add up to the common range: a box of 0..20 with members at 2..15 and 5..30
  // becomes 5..15. A flagged member without an extent leaves the box alone.
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m)) {
    if (!boSfMassTypeLayerHasFlag(m, kSfPlanLayerLimits)) continue;
    GeoBox2d e;
    if (MemberExtent(db, section, m, resolve, &e)) NarrowX(box, e);
  }
}

void vSfPlanMassTypeNarrowToLine8(const SfDb* db, const SfSection* section, const SfMassType* massType,
                                  GeoBox2d* box) {
  if (!massType) return;
  // The order of the lists does not matter, since each step only raises the minimum or lowers the
  // maximum.
  vSfPlanCollectComposedLines(db, section, &massType->fromLayers, box, 1);
  vSfPlanCollectComposedLines(db, section, &massType->toLayers, box, 1);
  vSfPlanCollectComposedLines(db, section, &massType->areaLayers, box, 1);
}
