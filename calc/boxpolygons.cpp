// Polygon and line operations on a working box.
#include "calc/boxpolygons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/owners.h"
#include "foundation/linewalk.h"
#include "roaddb/masstype.h"
#include "roaddb/sectionset.h"

namespace {

constexpr double kHeightTol = 1e-5;  // a vertex at a box height
// Fifty times kHeightTol, so the step is well above what the height tests treat as equal.
constexpr double kNudge = 0.0005;

bool AtTop(double y, const GeoBox2d& box) { return std::fabs(y - box.maxY) <= kHeightTol; }
bool AtBottom(double y, const GeoBox2d& box) { return std::fabs(y - box.minY) <= kHeightTol; }
bool AtBoxHeight(double y, const GeoBox2d& box) { return AtTop(y, box) || AtBottom(y, box); }

// Calls f(element, point) for every element; f may move the point it is handed.
template <class F>
void EachVertex(GrLine* line, F f) {
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint2d p;
    vLiElmGetP2d(line, e, &p);
    // The copy lets a vertex that f left alone go without a write. The exact comparison is enough,
    // since f either leaves a coordinate untouched or assigns it.
    const GeoPoint2d before = p;
    f(p);
    if (p.x != before.x || p.y != before.y) vLiElmSetP2d(line, e, p);
  }
}

// Adds the corners in the order lower left, lower right, upper right, upper left, without
// repeating the first one. The first rectangle opens the polygon; a later one begins with an
// invisible element, so that no edge joins it to the rectangle before.
void AddRectangle(GrPolygon* polygon, double x0, double x1, const GeoBox2d& box, bool first) {
  const GeoPoint3d start{x0, box.minY, 0.0};
  if (first) YgPolygonAddP(polygon, nullptr, start);
  else LiLineAddPInvisible(polygon, nullptr, start);  // ends the rectangle before
  YgPolygonAddP2d(polygon, nullptr, GeoPoint2d{x1, box.minY});
  YgPolygonAddP2d(polygon, nullptr, GeoPoint2d{x1, box.maxY});
  YgPolygonAddP2d(polygon, nullptr, GeoPoint2d{x0, box.maxY});
}

// Rectangles over the x ranges, overlapping and touching ones merged; null without a range of width.
GrPolygon* StripsOver(std::vector<std::pair<double, double>> ranges, const GeoBox2d& box) {
  // Once sorted by start, a range can only meet the last merged one. For example {0,4}, {3,6},
  // {6,8}, {10,11} become {0,8} and {10,11}.
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& r : ranges) {
    // Drops ranges of no width and reversed ones. SfPlanRangeStrips relies on this for ranges that
    // its clipping turned inside out.
    if (!(r.second > r.first)) continue;
    if (!merged.empty() && r.first <= merged.back().second) merged.back().second = std::max(merged.back().second, r.second);
    else merged.push_back(r);
  }
  if (merged.empty() || !(box.maxY > box.minY)) return nullptr;
  // The smart pointer owns the polygon while it is filled; release() at the end hands it to the
  // caller.
  SfCalcHostLinePtr strips(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!strips) return nullptr;
  bool first = true;
  for (const auto& r : merged) {
    AddRectangle(strips.get(), r.first, r.second, box, first);
    first = false;
  }
  vLiLineSetAsPolygon(strips.get(), 1);
  return strips.release();
}

}  // namespace

GrPolygon* SfPlanBoxPolygon(const GeoBox2d& box) { return StripsOver({{box.minX, box.maxX}}, box); }

GrPolygon* SfPlanPartStrips(const GrPolygon* polygon, const GeoBox2d& box) {
  std::vector<std::pair<double, double>> ranges;
  for (GrElm* part = GoElmGetNextPart(polygon, nullptr); part; part = GoElmGetNextPart(polygon, part)) {
    GeoBox2d e;
    // Only the x range of the extent is used; the part's own heights do not matter, because a
    // strip takes the box's full height.
    vLiLinePartGetExtent(polygon, part, &e);
    ranges.emplace_back(e.minX, e.maxX);
  }
  return StripsOver(std::move(ranges), box);
}

GrPolygon* SfPlanRangeStrips(const SfSection* section, const SfMassType* massType, const GeoBox2d& box) {
  if (!section || !massType) return nullptr;
  if (iSfMassTypeCountRanges(massType) < 1) return SfPlanBoxPolygon(box);
  std::vector<std::pair<double, double>> ranges;
  for (const SfMassTypeRange* r = pSfMassTypeRangesFirst(&massType->ranges); r; r = pSfMassTypeRangeNext(r)) {
    // Turns chainages into offsets from the section and clips them to the box. With the section at
    // 1000, a range 1020 to 1050 and a box reaching from -10 to 40, the strip runs from 20 to 40.
    // A range beside the box gives from greater than to.
    const double from = std::max(r->from - section->chainage, box.minX);
    const double to = std::min(r->to - section->chainage, box.maxX);
    ranges.emplace_back(from, to);
  }
  return StripsOver(std::move(ranges), box);
}

void vSfPlanDropTop(GrLine* polygon, const GeoBox2d& box) {
  EachVertex(polygon, [&](GeoPoint2d& p) {
    if (AtTop(p.y, box)) p.y = box.minY;
  });
}

void vSfPlanLiftBottom(GrLine* polygon, const GeoBox2d& box) {
  EachVertex(polygon, [&](GeoPoint2d& p) {
    if (AtBottom(p.y, box)) p.y = box.maxY;
  });
}

void vSfPlanNudgeInner(GrLine* polygon, const GeoBox2d& box, int up) {
  // The vertex test and the move are those of method 1; a negative offset moves downward.
  vSfPlanShiftPolygonHeights(polygon, box, 1, up ? kNudge : -kNudge);
}

void vSfPlanSlantBoxSides(GrPolygon* polygon, const GeoBox2d& box) {
  if (!polygon) return;
  const double by = box.maxY - box.minY;
  EachVertex(polygon, [&](GeoPoint2d& p) {
    if (!AtBoxHeight(p.y, box)) return;
    // With a box from -20 to 20 in x and -5 to 5 in y, the corner (-20, 5) moves to (-30, 5). A
    // vertex on the same edge at height 0 stays where it is.
    if (std::fabs(p.x - box.minX) <= kHeightTol) p.x = box.minX - by;
    else if (std::fabs(p.x - box.maxX) <= kHeightTol) p.x = box.maxX + by;
  });
}

void vSfPlanShiftPolygonHeights(GrLine* polygon, const GeoBox2d& box, int method, double offset) {
  if (method != 1) return;
  EachVertex(polygon, [&](GeoPoint2d& p) {
    if (!AtBoxHeight(p.y, box)) p.y += offset;
  });
}

void vSfPlanFillOutsideStrips(GrPolygon* polygon, const GeoBox2d& box) {
  if (!polygon) return;
  SfCalcHostLinePtr boxPolygon(SfPlanBoxPolygon(box));
  SfCalcHostLinePtr strips(SfPlanPartStrips(polygon, box));
  if (!boxPolygon) return;
  // With a box from -20 to 20 and strips from -5 to 8, this leaves -20 to -5 and 8 to 20. Without
  // strips the whole box is the outside, and release() passes its ownership on so that it is freed
  // once.
  SfCalcHostLinePtr outside(strips ? pYgPolygonPolygonClip(boxPolygon.get(), strips.get(), kGrClipDifference)
                                   : boxPolygon.release());
  if (!outside) return;  // the polygon's strips cover the whole box
  SfCalcHostLinePtr filled(pYgPolygonPolygonClipAndSortPartsForIslands(polygon, outside.get(), kGrClipUnion,
                                                                       kGrClipSortIslands));
  if (!filled) return;
  // The result goes into the caller's polygon, whose pointer stays the same; the clipped polygon
  // is freed on return.
  boYgPolygonElmsCopy(polygon, filled.get());
  vLiLineSetAsPolygon(polygon, 1);
}

void vSfPlanDropBoxEdges(GrLine* line, const GeoBox2d& box) {
  if (!line) return;
  for (GrElm* e = LiElmGetFirst(line); e;) {
    // Taken before e may be deleted. It also means that each point is judged against a neighbour
    // that is still in the line.
    GrElm* next = LiElmGetNext(e);
    const double y = pLiElmGetP2d(line, e)->y;
    // In a run of points at box heights only the last one goes: for A and B at the bottom and C
    // above it, A stays because B is at a box height, and B is deleted because C is not.
    if (AtBoxHeight(y, box) && (!next || !AtBoxHeight(pLiElmGetP2d(line, next)->y, box))) vLiLineDeleteElm(line, e);
    e = next;
  }
}

void vSfPlanLineShowAll(GrLine* line) {
  // The last element keeps its type, since no stretch follows it.
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e))
    if (LiElmGetType(e) == kGrElmInvisible && LiElmGetNext(e)) boLiElmSetType(line, e, kGrElmStraight);
}
