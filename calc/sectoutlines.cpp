/*
 * Turns section lines and polygons into host lines in the section plane. Clipping splits a host
 * line into visible chains, cuts each segment to the box's x range and collects the rest through
 * Parts. Top lines come from bodies filled down to the bottom of a box: the bodies are united,
 * each ring yields its vertices off the lowest height, and these chains go through the same
 * clipping. The box must be lowered before the bodies are built, or line points at the lowest
 * height would count as bottom. Run outlines go their own way: copy, step separation, one polygon
 * per run, combination, clean-up.
 */
#include "calc/sectoutlines.h"
#include "calc/owners.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "foundation/linereshape.h"
#include "foundation/linewalk.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"

namespace {

// Also decides in SfPlanLineRunsOutline which vertices lie on the top of the box.
constexpr double kLowTol = 1e-5;         // vertices on the lowest height
constexpr double kStepApart = 0.0011;    // steps at run ends moved apart on lines with sided codes
constexpr double kSmallArea = 0.0025;    // parts and spikes left out of a combined outline polygon

using LinePtr = SfCalcHostLinePtr;

// Builds a line of parts, a new part starting after every Break.
class Parts {
 public:
  Parts() : line_(LiLineCreate(0, kGrElmDataMin, 0)) {}
  void Add(const GeoPoint2d& p) {
    // A repeated point is dropped only within a part and only on exact equality; after a Break the
    // same point must be added again, since it starts the new part.
    if (any_ && !broken_ && last_.x == p.x && last_.y == p.y) return;
    const GeoPoint3d at{p.x, p.y, 0.0};
    if (any_ && broken_) LiLineAddPInvisible(line_.get(), nullptr, at);
    else LiLineAddP(line_.get(), nullptr, at);
    if (any_ && !broken_) length_ += std::hypot(p.x - last_.x, p.y - last_.y);
    last_ = p;
    any_ = true;
    broken_ = false;
  }
  // Only sets a flag, so repeated breaks, or one before the first point, leave no empty part
  // behind.
  void Break() { broken_ = true; }
  GrLine* Take() {
    // With no visible length the line stays owned here and is freed with the object; otherwise
    // ownership passes to the caller, so Take is the last call on a Parts.
    if (!(length_ > 0.0)) return nullptr;
    return line_.release();
  }

 private:
  LinePtr line_;
  GeoPoint2d last_{0.0, 0.0};
  bool any_ = false, broken_ = false;
  // Visible length only: the jump to the first point of a new part is not counted.
  double length_ = 0.0;
};

GeoPoint2d Lerp(const GeoPoint2d& a, const GeoPoint2d& b, double t) {
  return GeoPoint2d{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Adds the part of the segment a-b that lies in [minX, maxX]; breaks where it leaves the range.
void ClipSegment(Parts* out, const GeoPoint2d& a, const GeoPoint2d& b, const GeoBox2d& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x;
  // A vertical segment has no x parameter to divide by, so it is kept or dropped whole.
  if (dx == 0.0) {
    if (a.x < box.minX || a.x > box.maxX) {
      out->Break();
      return;
    }
  } else {
    // Parameters where the segment crosses the two limits. From (0, 0) to (10, 5) with limits 2
    // and 8 they are 0.2 and 0.8, which gives the points (2, 1) and (8, 4). Swapping them serves
    // segments running right to left.
    double ta = (box.minX - a.x) / dx, tb = (box.maxX - a.x) / dx;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) {
      out->Break();
      return;
    }
  }
  // A start cut off by the limit must not be joined to the point added before it, so the break
  // comes ahead of the first Add; the break for a cut end follows the second.
  if (t0 > 0.0) out->Break();
  out->Add(t0 > 0.0 ? Lerp(a, b, t0) : a);
  out->Add(t1 < 1.0 ? Lerp(a, b, t1) : b);
  if (t1 < 1.0) out->Break();
}

// The chains of points of a host line, split at its invisible stretches.
std::vector<std::vector<GeoPoint2d>> Chains(const GrLine* line) {
  std::vector<std::vector<GeoPoint2d>> out(1);
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    out.back().push_back(*pLiElmGetP2d(line, e));
    // The type on a point applies to the stretch after it, so the point still closes its own chain
    // and the next one opens a new chain. An invisible last point opens none.
    if (LiElmGetType(e) == kGrElmInvisible && LiElmGetNext(e)) out.emplace_back();
  }
  return out;
}

GrLine* ClipChains(const std::vector<std::vector<GeoPoint2d>>& chains, const GeoBox2d& box) {
  Parts out;
  for (const std::vector<GeoPoint2d>& chain : chains) {
    out.Break();
    for (size_t i = 1; i < chain.size(); ++i) ClipSegment(&out, chain[i - 1], chain[i], box);
  }
  return out.Take();
}

// The upper outline of one ring (see SfPlanPolygonTopLine), left to right.
std::vector<GeoPoint2d> RingTop(std::vector<GeoPoint2d> ring, double lowY) {
  const size_t n = ring.size();
  std::vector<GeoPoint2d> top;
  if (n < 3) return top;
  auto low = [&](size_t i) { return std::fabs(ring[i % n].y - lowY) <= kLowTol; };
  // start just after a run of low vertices, so the walk does not depend on where the ring starts
  size_t start = 0;
  // The ring (0, 0), (10, 0), (10, 3), (0, 2) with lowY 0 starts at (10, 3), the first vertex
  // after a low one, and stops on reaching (0, 0) again. The two vertices collected are then
  // reversed to (0, 2), (10, 3).
  bool found = false;
  for (size_t i = 0; i < n && !found; ++i)
    if (low(i) && !low(i + 1)) {
      start = i + 1;
      found = true;
    }
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (start + k) % n;
    if (found && low(i)) break;
    top.push_back(ring[i]);
  }
  if (top.size() >= 2 && top.front().x > top.back().x) std::reverse(top.begin(), top.end());
  // at either end keep only the highest of the vertices on the end's vertical
  auto trimFront = [](std::vector<GeoPoint2d>& pts) {
    size_t k = 0;
    while (k + 1 < pts.size() && pts[k + 1].x == pts[0].x) ++k;
    if (k == 0) return;
    size_t best = 0;
    for (size_t j = 1; j <= k; ++j)
      if (pts[j].y > pts[best].y) best = j;
    // For (0, 0.5), (0, 2), (5, 3) the first two share the end's vertical, and (0, 2) is kept as
    // the end point. An empty list never gets here, as k stays 0.
    const GeoPoint2d keep = pts[best];
    pts.erase(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(k));
    pts[0] = keep;
  };
  trimFront(top);
  std::reverse(top.begin(), top.end());
  trimFront(top);
  std::reverse(top.begin(), top.end());
  return top;
}

// Below polygon of a line, closed at the bottom of the box.
GrPolygon* BelowPolygon(const SfSectionLine* line, const GeoBox2d& box) {
  // The caller owns the polygon; null means the line gave none.
  GrPolygon* p = YgPolygonCreate(0, kGrElmDataMin, 0);
  if (p && !boSfPlanLinePolygon(p, line, box, 1, 1)) {
    vYgPolygonDelete(p);
    return nullptr;
  }
  return p;
}

void AddLineExtent(const SfSectionLine* line, GeoBox2d* box, bool* any) {
  GeoBox2d e;
  if (!line || !iSfSectLineGetExtent(line, &e, nullptr, nullptr)) return;
  // The first extent overwrites the box, so callers may pass it uninitialised as long as any
  // starts false.
  if (!*any) *box = e;
  else vGeoBox2dAddBox(box, &e);
  *any = true;
}

}  // namespace

GrLine* SfPlanClipHostLineToBox(const GrLine* hostLine, const GeoBox2d& box) {
  if (!hostLine || !LiElmGetFirst(hostLine)) return nullptr;
  return ClipChains(Chains(hostLine), box);
}

GrLine* SfPlanClipLineToBox(const SfSectionLine* line, const GeoBox2d& box) {
  LinePtr host(line ? SfSectLineMakeLiLineSplit(line, kSfPlanChordTol) : nullptr);
  return SfPlanClipHostLineToBox(host.get(), box);
}

GrLine* SfPlanPolygonTopLine(const GrPolygon* polygon, const GeoBox2d& box) {
  if (!polygon || !YgElmGetFirst(polygon)) return nullptr;
  LinePtr flat(GoLineCreateFromVertexArray(polygon, kSfPlanChordTol));
  const GrLine* source = flat ? flat.get() : polygon;
  // The lowest height is taken over the whole polygon, not per ring, so every ring is measured
  // against the same bottom.
  double lowY = 0.0;
  bool any = false;
  for (const GrElm* e = LiElmGetFirst(source); e; e = LiElmGetNext(e)) {
    const double y = pLiElmGetP2d(source, e)->y;
    if (!any || y < lowY) lowY = y;
    any = true;
  }
  std::vector<std::vector<GeoPoint2d>> tops;
  for (std::vector<GeoPoint2d>& ring : Chains(source)) {
    std::vector<GeoPoint2d> top = RingTop(std::move(ring), lowY);
    if (top.size() >= 2) tops.push_back(std::move(top));
  }
  // Orders the parts by their left ends, because the rings may come in any order.
  std::sort(tops.begin(), tops.end(), [](const auto& a, const auto& b) { return a.front().x < b.front().x; });
  return ClipChains(tops, box);
}

GrLine* SfPlanLinesUnionTopLine(const SfSection* section, const SfLayerId* ids, int count, double dHeight,
                                double dWidth) {
  if (!section || !ids || count < 1) return nullptr;
  GeoBox2d box;
  if (!iSfSectGetLinesExtent(section, ids, count, &box)) return nullptr;
  // Puts the closing edge below the lines, so that RingTop drops that edge and not the lowest line
  // points.
  box.minY -= dHeight;
  box.minX -= dWidth;
  box.maxX += dWidth;
  LinePtr body;
  for (int i = 0; i < count; ++i) {
    LinePtr p(BelowPolygon(pSfSectFindLine(section, ids[i]), box));
    if (!p) continue;
    if (!body) {
      // A union that gives null leaves the body collected so far unchanged.
      body = std::move(p);
    } else if (GrPolygon* u = pYgPolygonPolygonClip(body.get(), p.get(), kGrClipUnion)) {
      body.reset(u);
    }
  }
  if (!body) return nullptr;
  return SfPlanPolygonTopLine(body.get(), box);
}

GrLine* SfPlanJoinedTopLine(const SfSection* section, const SfLayerId* ids, int count, SfLayerId startId) {
  if (!section || !ids || count < 1) return nullptr;
  const SfSectionLine* l0 = pSfSectFindLine(section, ids[0]);
  const SfSectionLine* l1 = count >= 2 ? pSfSectFindLine(section, ids[1]) : nullptr;
  // Only the first two ids take part in the body union; the full list matters just for this
  // fallback.
  if (!l0 || !l1) return SfPlanJoinedLine(section, ids, count, startId);
  const SfSectionLine* start = pSfSectFindLine(section, startId);
  const SfSectionLine* other = boSfLayerIdEqual(startId, ids[0]) ? l1 : l0;
  if (!start) return nullptr;
  GeoBox2d box;
  bool any = false;
  AddLineExtent(start, &box, &any);
  AddLineExtent(other, &box, &any);
  if (!any) return SfSectLineMakeLiLine(start);
  box.minY -= kSfPlanBoxMargin;
  LinePtr a(BelowPolygon(start, box));
  LinePtr b(BelowPolygon(other, box));
  if (!a || !b) return SfSectLineMakeLiLine(start);
  // the other body counts only beside the start body: its parts' strips are taken out first
  LinePtr strips(YgPolygonCreate(0, kGrElmDataMin, 0));
  bool anyStrip = false;
  for (GrElm* part = GoElmGetNextPart(a.get(), nullptr); part; part = GoElmGetNextPart(a.get(), part)) {
    GeoBox2d e;
    vLiLinePartGetExtent(a.get(), part, &e);
    if (!(e.maxX > e.minX)) continue;
    // Each strip reaches 1.0 beyond the box below and above, so nothing of the other body remains
    // over the part's x range. A part from x 2 to 6 in a box of heights 0 to 5 gives the rectangle
    // (2, -1) to (6, 6).
    const GeoPoint3d first{e.minX, box.minY - 1.0, 0.0};
    if (anyStrip) LiLineAddPInvisible(strips.get(), nullptr, first);
    else YgPolygonAddP(strips.get(), nullptr, first);
    YgPolygonAddP2d(strips.get(), nullptr, GeoPoint2d{e.maxX, box.minY - 1.0});
    YgPolygonAddP2d(strips.get(), nullptr, GeoPoint2d{e.maxX, box.maxY + 1.0});
    YgPolygonAddP2d(strips.get(), nullptr, GeoPoint2d{e.minX, box.maxY + 1.0});
    anyStrip = true;
  }
  vLiLineSetAsPolygon(strips.get(), 1);
  LinePtr rest(
      anyStrip ? pYgPolygonPolygonClipAndSortPartsForIslands(b.get(), strips.get(), kGrClipDifference, kGrClipNonZero)
               : nullptr);
  // When nothing remains of the other body, or a clip gives null, the top line is taken from the
  // start body alone.
  LinePtr body(rest ? pYgPolygonPolygonClip(a.get(), rest.get(), kGrClipUnion) : nullptr);
  GrLine* top = SfPlanPolygonTopLine(body ? body.get() : a.get(), box);
  return top ? top : SfSectLineMakeLiLine(start);
}

GrLine* SfPlanLineRunsOutline(const SfSection* section, SfLayerId id, int sideA, int sideB, double dHeight,
                              double dWidth, int join) {
  const SfSectionLine* source = section ? pSfSectFindLine(section, id) : nullptr;
  if (!source) return nullptr;
  SfCalcSectLinePtr line(SfSectLineCreate());
  if (!line) return nullptr;
  vSfSectLineCopy(line.get(), source);
  // Must precede the extent below, so that the box also covers the points moved outward.
  if (boSfLayerIdHasSidedCodes(id)) vSfPlanSeparateSteps(line.get(), kStepApart);
  GeoBox2d box;
  if (!iSfSectLineGetExtent(line.get(), &box, nullptr, nullptr)) return nullptr;
  if (sideA || sideB) box.minY -= dHeight;
  if (!(sideA && sideB)) box.maxY += dHeight;
  box.minX -= dWidth;
  box.maxX += dWidth;

  // An empty combination (the host gives null) stays empty for an intersection; a union goes on.
  const int clipMode = join == 1 ? kGrClipUnion : kGrClipIntersection;
  LinePtr body;
  // Counts clips, not runs: a single run's polygon skips the clean-up further down.
  int combined = 0;
  bool empty = false;
  const int runs = iSfSectLineCountRuns(line.get());
  for (int n = 1; n <= runs && !empty; ++n) {
    SfCalcSectLinePtr run(pSfSectLineCopyRun(line.get(), n));
    LinePtr polygon(run ? YgPolygonCreate(0, kGrElmDataMin, 0) : nullptr);
    // A run without a polygon is passed over and does not empty an intersection.
    if (!polygon || !boSfPlanLinePolygon(polygon.get(), run.get(), box, sideA, sideB)) continue;
    if (!body) {
      body = std::move(polygon);
      continue;
    }
    body.reset(pYgPolygonPolygonClip(body.get(), polygon.get(), clipMode));
    ++combined;
    // Without this stop the next run would find no body and be taken as a fresh start, turning an
    // empty intersection into that run's area.
    if (!body && clipMode == kGrClipIntersection) empty = true;
  }
  if (!body) return nullptr;
  // With line heights 1 to 5, dHeight 2 and both side flags 0, the box spans 1 to 7, and vertices
  // at 7 move to 1 with their x unchanged.
  if (join == 0 && !(sideA && sideB)) {
    for (GrElm* e = YgElmGetFirst(body.get()); e; e = YgElmGetNext(e)) {
      const GeoPoint2d p = *pYgElmGetP2d(body.get(), e);
      if (std::fabs(p.y - box.maxY) <= kLowTol) vYgElmSetP2d(body.get(), e, GeoPoint2d{p.x, box.minY});
    }
  }
  if (combined > 0) {
    vSfPlanPolygonNormalise(body.get());
    vGoPolygonRemoveSmallParts(body.get(), kSmallArea);
    vGoLineRemoveSpikes(body.get(), kSmallArea);
    // The clean-up may remove every part, which counts as no polygon.
    if (!YgElmGetFirst(body.get())) return nullptr;
  }
  return SfXsBuildPolygonOutline(body.get(), sideB);
}

// Changes the given line in place, so callers that must keep the section intact pass a copy. Side
// 1 runs toward smaller offsets, side 2 toward larger ones. Each moved point is the inner point of
// the next pair, so its new offset is what the following point is compared with.
void vSfPlanSeparateSteps(SfSectionLine* line, double d) {
  if (!line) return;
  for (int side = 1; side <= 2; ++side) {
    const double out = side == 1 ? -d : d;
    for (SfSectionPoint* inner = pSfSectLineGetFirstPtOnSide(line, side); inner;) {
      SfSectionPoint* outer = pSfSectPtStepOut(inner, side);
      if (!outer) break;
      if (boSfSectPtIsDefined(inner) && boSfSectPtIsDefined(outer)) {
        const double beyond = side == 1 ? inner->offset - outer->offset : outer->offset - inner->offset;
        const SfSectionPoint* innerIn = pSfSectPtStepIn(inner, side);
        const SfSectionPoint* outerOut = pSfSectPtStepOut(outer, side);
        const bool bothDefined = innerIn && boSfSectPtIsDefined(innerIn) && outerOut && boSfSectPtIsDefined(outerOut);
        // The shift is a full d, not just the missing distance: on side 2 with d 0.0011, an outer
        // point 0.0005 beyond its neighbour ends about 0.0016 beyond it.
        if (beyond < d && !bothDefined) outer->offset = static_cast<float>(outer->offset + out);
      }
      inner = outer;
    }
  }
}
