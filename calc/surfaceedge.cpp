#include "calc/surfaceedge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/graduallayers.h"
#include "calc/pavementpackage.h"
#include "calc/pavementruns.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/keypoints.h"
#include "calc/segrangeindex.h"
#include "calc/slopebench.h"
#include "calc/steepface.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "foundation/interpolate.h"
#include "foundation/intersect.h"
#include "roaddb/layerid.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kSurfaceEdgeLine = 5;
constexpr uint32_t kBuildTerrainEdges = 0x4;
constexpr uint32_t kBuildLayerGradings = 0x80;
constexpr uint32_t kBuildNoContinuation = 0x40000;
constexpr double kConstructionLength = 200.0;  // layer and edge construction lines
constexpr double kTerrainLength = 100.0;       // the terrain point's first place
constexpr double kCrossTol = 0.0005;           // crossings of construction lines, points on lines
constexpr double kOnLayerTol = 0.0001;         // a run's lower end lying on a layer
constexpr double kSameOffsetTol = 1e-5;
// A last line-5 point this near the terrain tie's polygon lies on its outline: where the lowest layer's
// edge ends on the ground, single precision puts that point on one side of the outline or the other,
// and by more the higher the road lies (the edges' crossings carry the rounding of every layer above).
constexpr double kOnOutlineTol = 0.0005;
constexpr int kLayerNumbers[kSfPavementSlots] = {50, 51, 52, 60, 61, 62, 70, 71, 72, 73};

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }

void SetXY(SfSectionPoint* p, const GeoPoint2d& x) {
  p->offset = static_cast<float>(x.x);
  p->height = static_cast<float>(x.y);
}

int SlotOf(int number) {
  for (int i = 0; i < kSfPavementSlots; ++i)
    if (kLayerNumbers[i] == number) return i;
  return -1;
}

// Steps one point toward positive offsets (dir +1) or negative ones (dir -1).
SfSectionPoint* Step(const SfSectionPoint* p, int dir) { return dir > 0 ? pSfSectPtGetNext(p) : pSfSectPtGetPrev(p); }

// The side whose inward step from a point goes against the direction dir (the side the direction
// runs outward on): the point-move helpers take their inner neighbour by it.
int DirSide(int dir) { return dir > 0 ? 2 : 1; }

// The run end of p on the side dir.
SfSectionPoint* RunEndToward(SfSectionPoint* p, int dir) { return dir > 0 ? pSfXsRunRightEnd(p) : pSfXsRunLeftEnd(p); }

// Inserts a point next to at on the side dir.
SfSectionPoint* InsertBeside(SfSectionLine* line, SfSectionPoint* at, int dir, const GeoPoint2d& xy, SfCode code) {
  return pSfSectLineInsertPtValues(line, dir > 0 ? pSfSectPtGetNext(at) : at, static_cast<float>(xy.x),
                                   static_cast<float>(xy.y), code);
}

// Line 0's outward slope at p on the side; undefined without an outer neighbour, and where line 0's
// piece outward of p is a step (a face read as one, calc/steepface.h): a removal's wall a few
// micrometres out of plumb, or a step of the ground a few millimetres wide that line 0 follows, reads as
// a slope of hundreds or tens of thousands, which drawn on over an edge's width would put a point
// hundreds of metres or kilometres down.
double OutwardSlope(const SfSectionLine* line0, const SfSectionPoint* p, int side) {
  const SfSectionPoint* out = Defined(p) ? pSfSectPtStepOut(p, side) : nullptr;
  if (!Defined(out) || boSfXsPtsAreSteepFace(p, out) ||
      std::fabs(static_cast<double>(out->offset) - p->offset) < kSameOffsetTol)
    return kSfUndefinedD;
  return dSfSectPtSlopeOutward(line0, p, side == 2 ? 1 : 0);
}

// The crossing of two straight lines a0-a1 and b0-b1 lying on both within tol.
bool CrossWithin(const GeoPoint2d& a0, const GeoPoint2d& a1, const GeoPoint2d& b0, const GeoPoint2d& b1, double tol,
                 GeoPoint2d* out) {
  GeoPoint2d x;
  if (!boGeoLinesIntersect(&a0, &a1, &b0, &b1, &x)) return false;
  if (!boGeoPointNearSegment(&a0, &a1, &x, tol) || !boGeoPointNearSegment(&b0, &b1, &x, tol)) return false;
  *out = x;
  return true;
}

// The construction line from other along slope in the direction, read at the offset v; false when v
// lies behind other or beyond the line's length.
bool ConstructionAt(const SfSectionPoint* other, double slope, int dir, double v, GeoPoint2d* out) {
  const double along = dir * (v - other->offset);
  if (along < -kSameOffsetTol || along > kConstructionLength) return false;
  *out = {v, other->height + slope * along};
  return true;
}

const SfPavementSurfEdge* EdgeOf(const SfPavementPackage* package, const SfSectionPoint* p) {
  return p ? pSfPavementPackageFindSurfEdge(package, iSfSectPtGetCode(p)) : nullptr;
}

// The edge record of the run of p: the record of its facing higher end's code, else of its other end's
// (the run of an edge whose higher end ends the line faces its neighbour with its lower end, which
// carries a stepped code).
const SfPavementSurfEdge* RunEdge(const SfPavementPackage* package, const SfSectionPoint* p) {
  const SfSectionPoint* facing = pSfXsRunHighEnd(p, true);
  if (!facing) return nullptr;
  if (const SfPavementSurfEdge* e = EdgeOf(package, facing)) return e;
  const SfSectionPoint* other = facing == pSfXsRunLeftEnd(p) ? pSfXsRunRightEnd(p) : pSfXsRunLeftEnd(p);
  return EdgeOf(package, other);
}

int CodeSide(const SfPavementSurfEdge* e) { return e ? iSfPavementSurfEdgeCodeSide(e->code) : -1; }

// Whether x lies strictly inside the range; a range with an undefined end holds nothing.
bool OpenInside(const double range[2], double x) {
  if (!DefinedValue(range[0]) || !DefinedValue(range[1])) return false;
  const double lo = std::min(range[0], range[1]);
  const double hi = std::max(range[0], range[1]);
  return x > lo && x < hi;
}

// The removal entries that apply at the section (as the topsoil slope of the slope constructions
// finds them).
void RemovalEntries(const SfDesign* design, const SfSection* section, const GrPolygonSet* regions,
                    const SfSectionLine* line0, const SfTopsoilRemoval** topsoil, const SfUnsuitableSoil** unsuitable) {
  *topsoil = nullptr;
  *unsuitable = nullptr;
  const SfTopsoilRemovals* topsoils = pSfDesignActiveTopsoilRemovals(design);
  const SfUnsuitableSoils* unsuitables = pSfDesignActiveUnsuitableSoils(design);
  if (topsoils && (boSfXsBuildHasRegionLine(regions, kSfRegionTopsoil) ||
                   boSfXsBuildHasRegionLine(regions, kSfRegionBlock16)))
    *topsoil = pSfTopsoilRemovalFindAt(topsoils, section->chainage);
  if (unsuitables && boSfXsBuildHasRegionLine(regions, kSfRegionUnsuitable))
    *unsuitable = pSfUnsuitableSoilFindAt(unsuitables, section->chainage);
  if (*topsoil && iSfTopsoilRemovalGetCriteria(*topsoil) == 0 && !*unsuitable &&
      !boSfXsBuildTopsoilCriteriaMet(line0, *topsoil, regions))
    *topsoil = nullptr;
}

// Where the point lies on line 0 within tol (within tol of one of its segments: a removal's wall stands
// a few micrometres out of plumb, where a height read at the offset would miss it): 0 off line 0, 1 on
// it, 2 on a wall (a piece read as a step, calc/steepface.h: a wall out of plumb, a curb's face, a step
// of the ground a few millimetres wide).
int OnLine0(const SfSectionLine* line0, const GeoPoint2d& xy, double tol) {
  int on = 0;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!Defined(p) || !Defined(q)) continue;
    if (dGeoSegmentDistSq(p->offset, p->height, q->offset, q->height, xy.x, xy.y) > tol * tol) continue;
    if (boSfXsPtsAreSteepFace(p, q)) return 2;
    on = 1;
  }
  return on;
}

}  // namespace

// An edge's point n, where its slope meets a layer's construction line, ends the slope where it leaves
// the road's body through line 0 on the way there from its point before. The slope starts on line 0 or
// under it; where the layer's construction line runs on under a step of the layer (at a curb, where
// the layer steps up under the curb and its piece inward of the step is drawn on) the crossing can lie
// beyond a removal's wall at a fill slope's foot, past line 0's end and down in the ground the works
// leave in place: the slope would run out of the body through the wall, and line 1, which follows
// line 5, with it, to an end that line 0 would then be carried to under the ground. Where the point
// before lies on line 0 already and the slope runs outside the body from there (the slope of an upper
// layer ended on the wall: above line 0, or beyond its end from a point on a wall), n goes and *n
// becomes that point: the edge ends on line 0. (From a point on line 0 that is not on a wall, a slope
// beyond line 0's end goes on: line 0 may end at the road's edge before any slope is laid.) True when
// the edge ended on line 0, so that nothing is drawn on beyond.
bool boSfXsEndWhereEdgeLeavesBody(SfSectionLine* line5, SfSectionPoint** n, int dir, const SfSectionLine* line0) {
  SfSectionPoint* from = Defined(*n) ? Step(*n, -dir) : nullptr;
  if (!Defined(from) || !line0) return false;
  const GeoPoint2d a = SfSectPtXY(from), b = SfSectPtXY(*n);
  GeoPoint2d leaves;
  const int on = OnLine0(line0, a, kCrossTol);
  // The edge ends on the point before: n goes.
  auto endOnFrom = [&] {
    vSfSectLineDeletePt(line5, *n);
    *n = from;
    return true;
  };
  if (boSfXsBuildStretchLeavesLine(&a, &b, line0, kCrossTol, &leaves)) {
    // A stretch leaving the body at once, where it starts (from a point on the wall at line 0's end, a
    // slope running out beyond that end, whichever side of the wall single precision puts the point;
    // from a point on a steep piece of line 0 wider than a face, the same slope through that piece):
    // the edge ends on that point, as below, n going. The point where it leaves would stand on it,
    // the side's end doubled, and which of the two the side then keeps, with its code, would differ
    // between the left and the right.
    if (std::hypot(leaves.x - a.x, leaves.y - a.y) > kCrossTol) {
      SetXY(*n, leaves);
      return true;
    }
    return endOnFrom();
  }
  if (!on || std::hypot(b.x - a.x, b.y - a.y) <= kCrossTol) return false;
  // Up to its first crossing with line 0 (farther than the tolerance from the point before) the stretch
  // runs on one side of line 0, and the middle of that part tells which: under line 0, or above it from
  // the point before (where it leaves the body at once and enters it again at the crossing, as a slope
  // over a dip meets a curb's face; the middle of the whole stretch can lie past that crossing, under
  // the curb). On a wall of line 0, and on a face of it a few millimetres wide (calc/steepface.h), the
  // middle is read by the wall's end joined to line 0's piece on the point before's side, on the left as
  // on the right. The middle lies on a wall between its ends only
  // where the stretch crosses the wall within the tolerance of the point before (no first crossing
  // then): at a notch of line 0 a fraction of a millimetre beside it.
  SfXsNearestCrossing first(a, b, a, [](const GeoPoint2d&, double distance) { return distance > kCrossTol; });
  first.OfferLine(line0);
  const GeoPoint2d c = first.Found() ? first.At() : b;
  const GeoPoint2d mid{(a.x + c.x) / 2.0, (a.y + c.y) / 2.0};
  const double h = dSfSectLineHeightReachedTol(line0, static_cast<float>(mid.x), kSameOffsetTol, -dir,
                                               boSfXsPtsAreSteepFace);
  if (DefinedValue(h) ? mid.y <= h + kCrossTol : on != 2) return false;
  return endOnFrom();
}

namespace {

// Ties line 5's outer end on the side to the terrain; true when it was tied (line 5 then does not go
// on along the layer).
bool TieToTerrain(SfSectionLine* line5, SfSectionPoint* last, int side, int dir, double slope,
                  const GrPolygonSet* regions, const SfDesign* design, const SfSection* section,
                  const SfSectionLine* line0) {
  const SfTopsoilRemoval* topsoil;
  const SfUnsuitableSoil* unsuitable;
  RemovalEntries(design, section, regions, line0, &topsoil, &unsuitable);
  const int number = unsuitable ? kSfRegionUnion97 : topsoil ? kSfRegionUnion96 : kSfRegionUnion99;
  const GrPolygon* polygon = pSfXsBuildFindRegionPolygon(regions, number);
  // A point on the outline is not outside: it lies on the terrain (or the removal's bottom) already,
  // and line 5 goes on as from a point inside; the tie would add a piece a fraction of a millimetre
  // long at one height and nothing at another.
  if (!polygon || !DefinedValue(slope) || boSfXsBuildPtInRegion(regions, last, number) ||
      boSfXsBuildOnOutline(polygon, SfSectPtXY(last), kOnOutlineTol))
    return false;
  const GeoPoint2d far{last->offset + dir * kTerrainLength, last->height + slope * kTerrainLength};
  SfSectionPoint* t = InsertBeside(line5, last, dir, far, iSfCodeMakeSide(7, 1, 0, side));
  if (!t) return false;
  const int moveSide = DirSide(dir);
  bool moved = (topsoil || unsuitable) && boSfXsBuildPtMoveToPolygon(polygon, t, moveSide, nullptr, 0, 0);
  if (!moved) moved = boSfXsBuildPtMoveToRegion99(regions, t, moveSide, 0);
  if (!moved) {
    vSfSectLineDeletePt(line5, t);
    return false;
  }
  // The tie runs down inside the road's body, under line 0. Where it leaves the body through line 0
  // before it meets the ground (line 0 drops in a step at a fill slope's foot, where the topsoil under
  // the fill is removed to the ground, and the tie reaches the ground only beyond the step), it ends
  // where it leaves: beyond, it would run in the air above the surface.
  const GeoPoint2d from = SfSectPtXY(last), to = SfSectPtXY(t);
  GeoPoint2d leaves;
  if (boSfXsBuildStretchLeavesLine(&from, &to, line0, kCrossTol, &leaves)) SetXY(t, leaves);
  // A tie that meets the ground where it starts (the last point on the face of a wall of the ground
  // outside the tie's polygon, where the move onto region 99 finds that face first) is no tie: the last
  // point lies on the terrain already, as on the polygon's outline above. Kept, it would stand on the
  // last point and the duplicate's removal, which keeps the right one of two equal points, would end
  // the side with the terrain code on one side and with the layer's on the other.
  if (std::hypot(static_cast<double>(t->offset) - last->offset, static_cast<double>(t->height) - last->height) <=
      kOnOutlineTol) {
    vSfSectLineDeletePt(line5, t);
    return false;
  }
  return true;
}

// Ends line 5 on the ground on each side whose outer end is one of the width points (widths: where
// they were put), lying outward of line 0's end, inside the ground body and reached from above it. Such
// a point stands on no layer: no layer below was met by the edge's slope (the slope from a width point
// already passes under the lowest layer's edge), so nothing ties the side to the terrain, and the side
// would end inside the ground, line 1 and line 0's end carried on to it. The point moves back along its
// piece to where the piece meets the ground first. Under line 0 (a ditch or a slope of line 0 beyond
// the edge) the end is inside the body built there and stays.
void EndWidthOnGround(SfSectionLine* line5, const std::vector<GeoPoint2d>& widths, const GrPolygonSet* regions,
                      const SfSectionLine* line0) {
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (!p99) return;
  for (int side = 1; side <= 2; ++side) {
    SfSectionPoint* end = pSfSectLineGetOuterPt(line5, side);
    const SfSectionPoint* in = Defined(end) ? pSfSectPtStepIn(end, side) : nullptr;
    const SfSectionPoint* end0 = pSfSectLineGetOuterPt(line0, side);
    if (!Defined(in) || !Defined(end0) || !boSfXsBuildIsOutwardTol(end0, end, side, kSameOffsetTol)) continue;
    const GeoPoint2d e = SfSectPtXY(end);
    const bool isWidth = std::any_of(widths.begin(), widths.end(), [&](const GeoPoint2d& w) {
      return static_cast<float>(w.x) == end->offset && static_cast<float>(w.y) == end->height;
    });
    if (!isWidth || !boSfXsBuildSectPtInPolygon(p99, end) || boSfXsBuildOnOutline(p99, e, kOnOutlineTol) ||
        boSfXsBuildSectPtInPolygon(p99, in) || boSfXsBuildOnOutline(p99, SfSectPtXY(in), kOnOutlineTol))
      continue;
    boSfXsBuildPtMoveToRegion99(regions, end, side, 0);
  }
}

// Appends to line 5 beyond last the layer's points lying beyond last's offset in the direction, up to
// the layer run's end, codes raised by one each.
void ContinueAlongLayer(SfSectionLine* line5, SfSectionPoint* last, const SfSectionLine* layer, int side, int dir) {
  const SfSectionPoint* y = dir > 0 ? pSfSectLineGetFirstPt(layer) : pSfSectLineGetLastPt(layer);
  while (y && !(Defined(y) && dir * (static_cast<double>(y->offset) - last->offset) > kSameOffsetTol)) y = Step(y, dir);
  SfCode code = iSfSectPtGetCode(last);
  for (; Defined(y); y = Step(y, dir)) {
    code = iSfCodeAddMinor(code, side, 1);
    SfSectionPoint* added = InsertBeside(line5, last, dir, SfSectPtXY(y), code);
    if (!added) return;
    last = added;
  }
}

// The line-5 runs with the edge records of their facing higher ends, the line's points sorted by
// offset with their runs, and its segments.
struct Line5Runs {
  struct Pt {
    float offset, height;
    int run;
  };
  std::vector<const SfPavementSurfEdge*> edge;  // per run, null when none
  std::vector<Pt> points;                        // sorted by offset
  std::vector<std::pair<SfSectionPoint*, int>> segStarts;  // segment start and its run
  mutable SfXsSegRangeIndex segments{kCrossTol};           // the segments by offset, in segStarts order

  Line5Runs(const SfSectionLine* line5, const SfPavementPackage* package) {
    int run = -1;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line5); p; p = pSfSectPtGetNext(p)) {
      if (!Defined(p)) continue;
      if (!Defined(pSfSectPtGetPrev(p))) {
        ++run;
        edge.push_back(RunEdge(package, p));
      }
      points.push_back({p->offset, p->height, run});
      if (SfSectionPoint* q = pSfSectPtGetNext(p); Defined(q)) {
        segStarts.emplace_back(p, run);
        segments.Add(p, q, p->offset, q->offset);
      }
    }
    std::sort(points.begin(), points.end(), [](const Pt& a, const Pt& b) { return a.offset < b.offset; });
  }
  // The run of line 5 that p lies on within tol: at one of its points, else on one of its segments
  // (where the layer crossings of the edge runs lie); -1 when none.
  int RunAt(const SfSectionPoint* p, double tol) const {
    auto it = std::lower_bound(points.begin(), points.end(), p->offset - tol,
                               [](const Pt& a, double v) { return a.offset < v; });
    for (; it != points.end() && it->offset <= p->offset + tol; ++it)
      if (std::fabs(static_cast<double>(it->height) - p->height) <= tol) return it->run;
    for (const SfXsSegRangeIndex::Seg* s : segments.Meeting(p->offset - tol, p->offset + tol))
      if (dGeoSegmentDistSq(s->p->offset, s->p->height, s->q->offset, s->q->height, p->offset, p->height) <=
          tol * tol)
        return segStarts[s->order].second;
    return -1;
  }
  int SideOf(int run) const { return run >= 0 && run < static_cast<int>(edge.size()) ? CodeSide(edge[run]) : -1; }
};

// One layer line cut at the edge runs of line 5.
void CutLayerAtEdges(SfSectionLine* layer, const Line5Runs& runs) {
  bool changed = false;
  // The crossings of the edge runs' segments with the layer, where the layer has no point.
  {
    SfXsSegRangeIndex index(kCrossTol);
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(layer); p; p = pSfSectPtGetNext(p))
      if (SfSectionPoint* q = pSfSectPtGetNext(p); Defined(p) && Defined(q)) index.Add(p, q, p->offset, q->offset);
    struct Hit {
      int order;
      SfSectionPoint* p;
      double along;
      GeoPoint2d x;
      SfCode code;
    };
    std::vector<Hit> hits;
    for (const auto& [a, run] : runs.segStarts) {
      const SfPavementSurfEdge* e = runs.edge[run];
      if (!e) continue;
      const SfSectionPoint* b = pSfSectPtGetNext(a);
      const double lo = std::min(a->offset, b->offset), hi = std::max(a->offset, b->offset);
      for (const SfXsSegRangeIndex::Seg* s : index.Meeting(lo - kCrossTol, hi + kCrossTol)) {
        GeoPoint2d x;
        if (!boSfSectSegsIntersect(a, b, s->p, s->q, &x, kCrossTol)) continue;
        if (boSfSectPtEqualXY(s->p, &x, kCrossTol) || boSfSectPtEqualXY(s->q, &x, kCrossTol)) continue;
        bool known = false;
        for (const Hit& h : hits)
          if (h.p == s->p && std::fabs(h.x.x - x.x) <= kCrossTol && std::fabs(h.x.y - x.y) <= kCrossTol) known = true;
        if (known) continue;
        const bool leftFirst = s->p->offset <= s->q->offset;
        const SfSectionPoint* left = leftFirst ? s->p : s->q;
        const SfSectionPoint* right = leftFirst ? s->q : s->p;
        const SfCode code = iSfSectPtGetCode(CodeSide(e) == 1 ? left : right);
        hits.push_back({s->order, s->p, std::hypot(x.x - s->p->offset, x.y - s->p->height), x, code});
      }
    }
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.order != b.order ? a.order < b.order : a.along < b.along; });
    SfSectionPoint* cursor = nullptr;
    const SfSectionPoint* segment = nullptr;
    for (const Hit& h : hits) {
      if (h.p != segment) cursor = h.p, segment = h.p;
      if (SfSectionPoint* added = InsertBeside(layer, cursor, 1, h.x, h.code)) cursor = added;
      changed = true;
    }
  }
  // The layer cut back to its points on line 5, by the edge records of their runs and their
  // neighbour runs.
  std::vector<SfSectionPoint*> pts;
  std::vector<int> side, run;  // per point: the CODE side of its line-5 run's edge (-1 none), the run
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(layer); p; p = pSfSectPtGetNext(p)) {
    pts.push_back(p);
    const int r = Defined(p) ? runs.RunAt(p, kCrossTol) : -1;
    run.push_back(r);
    side.push_back(runs.SideOf(r));
  }
  const int n = static_cast<int>(pts.size());
  // Whether a point on a run of a left-facing edge lies ahead to the right, or one of a right-facing
  // edge to the left (the edge pair ahead).
  std::vector<int> nextLeftFacing(n + 1, -1), prevRightFacing(n, -1);
  for (int i = n - 1; i >= 0; --i) nextLeftFacing[i] = side[i] == 1 ? i : nextLeftFacing[i + 1];
  for (int i = 0, last = -1; i < n; ++i) {
    prevRightFacing[i] = last;
    if (side[i] == 2) last = i;
  }
  std::vector<char> del(n, 0), gapAfter(n, 0);
  for (int i = 0; i < n; ++i) {
    if (run[i] < 0 || del[i]) continue;
    const int e1 = side[i];
    const int e0 = runs.SideOf(run[i] - 1);
    const int e2 = runs.SideOf(run[i] + 1);
    if (e1 == 1 && e0 < 0) {
      for (int j = 0; j < i; ++j) del[j] = 1;
    } else if (e1 == 2 && e2 < 0) {
      for (int j = i + 1; j < n; ++j) del[j] = 1;
    } else if (e1 == 1 && e0 == 2 && prevRightFacing[i] >= 0) {
      for (int j = i - 1; j > prevRightFacing[i] && !gapAfter[j] && Defined(pts[j]); --j) del[j] = 1;
    } else if (e1 == 2 && e2 == 1 && nextLeftFacing[i + 1] >= 0) {
      gapAfter[i] = 1;
      for (int j = i + 1; j < nextLeftFacing[i + 1]; ++j) del[j] = 1;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (gapAfter[i] && !del[i]) {
      pSfSectLineInsertPtValues(layer, pSfSectPtGetNext(pts[i]), pts[i]->offset, kSfGapHeight, 0);
      changed = true;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!del[i]) continue;
    vSfSectLineDeletePt(layer, pts[i]);
    changed = true;
  }
  // 3.
  if (!changed) return;
  boSfSectLineTrimUndefined(layer);
  vSfXsBuildRepairSideCodes(layer);
  vSfXsBuildRemoveDupPts(layer, 1);
}

}  // namespace

void vSfXsNormEdgeSlope(double* slope, double line0Slope) {
  if (!slope) return;
  double s = -std::fabs(*slope);
  if (s == 0.0 || !(s > kSfDefinedAbove)) s = kSfUndefinedD;
  if (line0Slope > kSfDefinedAbove && (s <= kSfDefinedAbove || line0Slope < s)) s = line0Slope;
  *slope = s;
}

void vSfXsEdgeOrientation(SfCode surface, int edgeCode, int* side, bool* outward, bool* towardPositive) {
  const int s = iSfCodeGetSide(surface);
  const bool out = iSfPavementSurfEdgeCodeSide(edgeCode) == s;
  if (side) *side = s;
  if (outward) *outward = out;
  if (towardPositive) *towardPositive = out == (s == 2);
}

void vSfXsEdgeLayerSegment(const SfSectionLine* layer, bool outward, int side, const SfSectionPoint* point,
                           SfSectionPoint** other, double* slope, int* direction) {
  (void)layer;
  const int dir = outward == (side == 2) ? 1 : -1;
  SfSectionPoint* o = nullptr;
  if (Defined(point)) o = outward ? pSfSectPtStepIn(point, side) : pSfSectPtStepOut(point, side);
  double s = kSfUndefinedD;
  if (Defined(o)) {
    const double run = dir * (static_cast<double>(point->offset) - o->offset);
    if (run > kSameOffsetTol) s = (static_cast<double>(point->height) - o->height) / run;
  }
  if (!DefinedValue(s)) o = nullptr;
  if (other) *other = o;
  if (slope) *slope = s;
  if (direction) *direction = dir;
}

const SfPavementSurfEdge* pSfXsFirstEdgeOnLine(const SfPavementPackage* package, const SfSectionLine* line) {
  if (!line) return nullptr;
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(package); e; e = pSfPavementSurfEdgeNext(e))
    if (pSfSectLineFindCode(line, e->surface)) return e;
  return nullptr;
}

const SfPavementSurfEdge* pSfXsLastEdgeOnLine(const SfPavementPackage* package, const SfSectionLine* line) {
  const SfPavementSurfEdge* last = nullptr;
  if (!line) return nullptr;
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(package); e; e = pSfPavementSurfEdgeNext(e))
    if (pSfSectLineFindCode(line, e->surface)) last = e;
  return last;
}

bool boSfXsEdgeIsOuter(const SfPavementPackage* package, const SfPavementSurfEdge* edge, const SfSectionLine* line) {
  if (!edge) return false;
  // Surface numbers ascend from the left side's outermost to the right side's outermost.
  return iSfCodeGetSide(edge->surface) == 1 ? pSfXsFirstEdgeOnLine(package, line) == edge
                                            : pSfXsLastEdgeOnLine(package, line) == edge;
}

void vSfXsEdgeOffsetRange(const SfPavementSurfEdge* previous, const SfPavementSurfEdge* edge,
                          const SfSectionLine* line0, double range[2]) {
  if (!range) return;
  const SfPavementSurfEdge* edges[2] = {previous, edge};
  for (int i = 0; i < 2; ++i) {
    if (!edges[i]) continue;
    const SfSectionPoint* p = pSfSectLineFindCode(line0, edges[i]->surface);
    if (!p) continue;
    int side;
    bool outward;
    vSfXsEdgeOrientation(edges[i]->surface, edges[i]->code, &side, &outward, nullptr);
    if (!outward) p = pSfSectPtStepIn(p, side);
    if (p) range[i] = p->offset;
  }
}

bool boSfXsEdgeCutAtLeftRun(SfSectionLine* layer, const SfSectionLine* line0, SfSectionPoint* q,
                            const SfSectionPoint* n, const SfPavementPackage* package,
                            const SfPavementSurfEdge* edge) {
  (void)line0;
  if (!layer || !Defined(q) || !Defined(n) || !edge) return false;
  double v = 0.0;
  GeoPoint2d c;
  if (boSfXsRunCrossesLeftRun(n, &c)) {
    v = c.x;
  } else {
    const SfSectionPoint* leftLow = pSfXsLeftRunLowEnd(n);
    const SfSectionPoint* low = pSfXsRunLowEnd(n);
    if (!leftLow || !low) return false;
    const double m = (static_cast<double>(leftLow->offset) + low->offset) / 2.0;
    if (!(leftLow->offset > m) || !pSfSectLineFindNearPt(layer, leftLow, kOnLayerTol)) return false;
    v = m;
  }
  const SfPavementSurfEdge* prev = pSfPavementPackagePrevSurfEdge(package, edge);
  SfSectionPoint* qp = prev ? pSfSectLineFindCode(layer, prev->surface) : nullptr;
  if (!Defined(qp) || qp == q) return false;
  GeoPoint2d x1, x2;
  SfSectionPoint *o1, *o2;
  double s1, s2;
  int d1, d2, side;
  bool outward;
  vSfXsEdgeOrientation(edge->surface, edge->code, &side, &outward, nullptr);
  vSfXsEdgeLayerSegment(layer, outward, side, q, &o1, &s1, &d1);
  vSfXsEdgeOrientation(prev->surface, prev->code, &side, &outward, nullptr);
  vSfXsEdgeLayerSegment(layer, outward, side, qp, &o2, &s2, &d2);
  if (!o1 || !o2 || !ConstructionAt(o1, s1, d1, v, &x1) || !ConstructionAt(o2, s2, d2, v, &x2)) return false;
  SetXY(q, x1);
  vSfXsDeleteBetweenOffsets(layer, o1, q, nullptr);
  SetXY(qp, x2);
  vSfXsDeleteBetweenOffsets(layer, o2, qp, nullptr);
  vSfSectLineDeletePt(layer, q->height > qp->height ? q : qp);
  return true;
}

void vSfXsDropRunsBetweenEdges(SfSectionLine* line5, const SfPavementPackage* package) {
  if (!line5) return;
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(package); e; e = pSfPavementSurfEdgeNext(e)) {
    SfSectionPoint* p = pSfSectLineFindCode(line5, e->surface);
    if (!Defined(p)) continue;
    const int side = CodeSide(e);
    SfSectionPoint* left = pSfXsLeftRunHighEnd(p);
    SfSectionPoint* right = pSfXsRightRunHighEnd(p);
    if (side == 1 && left && CodeSide(RunEdge(package, left)) == 1) vSfXsDeleteRun(line5, left);
    if (side == 2 && right && CodeSide(RunEdge(package, right)) == 2) vSfXsDeleteRun(line5, right);
  }
}

void vSfXsBuildSurfaceEdgeLine(SfDb* db, SfDesign* design, SfSection* section, const SfSectionLine* line0,
                               SfPavementPackage* working, const GrPolygonSet* regions, const SfKorvaGradings* korva,
                               bool minThickDone) {
  if (!db || !design || !section || !line0 || !working) return;
  const int kind = iSfDbGetCalcTheo(db);
  const SfLayerId id5 = lSfLayerIdMake(kind, kSurfaceEdgeLine);
  if (pSfSectFindLine(section, id5)) return;
  const uint32_t bits = static_cast<uint32_t>(iSfDesignGetBuildSettings(design));

  // The lowest layer, the KORVA table and the cut line.
  const SfSectionLine* bottom = pSfXsBuildPavementBottomLine(db, section);
  const int lowest = bottom ? iSfLayerIdGetNumber(bottom->id) : iSfXsLowestPresentLayer(db, section, regions, false);
  if (!(bits & kBuildLayerGradings)) korva = nullptr;
  const SfSectionLine* cutLine = minThickDone ? pSfSectFindLineKindNumber(section, kind, lowest) : nullptr;
  SfSectionLine* line5 = pSfSectAddLineNamed(section, id5, pSfDbGetLayerNamesCurrent(db));
  if (!line5) return;

  // Each edge record in package order, each layer line from the top down.
  double range[2] = {kSfUndefinedD, kSfUndefinedD};
  const SfPavementSurfEdge* previous = nullptr;
  std::vector<GeoPoint2d> widths;  // the width points where they were put
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(working); e;
       previous = e, e = pSfPavementSurfEdgeNext(e)) {
    const SfSectionPoint* p = pSfSectLineFindCode(line0, e->surface);
    if (!Defined(p)) continue;
    int side;
    bool outward, toward;
    vSfXsEdgeOrientation(e->surface, e->code, &side, &outward, &toward);
    const int dir = toward ? 1 : -1;
    vSfXsEdgeOffsetRange(previous, e, line0, range);
    const SfSectionPoint* at = outward ? p : pSfSectPtStepIn(p, side);  // where line 5 starts
    if (!Defined(at)) at = nullptr;
    const double g0 = OutwardSlope(line0, at, side);
    const SfCode code = iSfSectPtGetCode(p);
    const int step = outward ? 1 : -1;

    for (SfSectionLine* y = pSfXsFirstPavementLine(section, kind); y; y = pSfXsNextPavementLine(section, y)) {
      SfSectionPoint* q = pSfSectLineFindCode(y, e->surface);
      if (!Defined(q)) continue;
      const int number = iSfLayerIdGetNumber(y->id);
      const int slot = SlotOf(number);
      const double width = dSfPavementSurfEdgeGetWidth(e, slot);
      const double w = DefinedValue(width) ? std::fabs(width) : 0.0;
      double s = dSfPavementSurfEdgeGetSlope(e, slot);
      const bool isLowest = number == lowest;

      // The outermost edge of the lowest layer facing its own side ties to the terrain or goes on
      // along the layer.
      bool tie = false, goOn = false;
      if (isLowest && outward && boSfXsEdgeIsOuter(working, e, y)) {
        if (iSfPavementPackageGetUseSurfEdge(working, side) && iSfPavementPackageGetEdgeToTerrain(working, side))
          tie = (bits & kBuildTerrainEdges) != 0;
        else
          goOn = true;
      }

      // The layer's edge segment.
      SfSectionPoint* other;
      double layerSlope;
      int segDir;
      vSfXsEdgeLayerSegment(y, outward, side, q, &other, &layerSlope, &segDir);
      if (!other) continue;
      vSfXsNormEdgeSlope(&s, g0);
      if (!DefinedValue(s)) continue;

      // The anchor: the outer end of the edge's run on line 5, or the edge's start point.
      SfSectionPoint* r = pSfSectLineFindCode(line5, code);
      if (r && !Defined(r)) r = nullptr;
      if (!r && !at) continue;
      const GeoPoint2d anchor = r ? SfSectPtXY(RunEndToward(r, dir)) : SfSectPtXY(at);

      // The layer's construction line meets the edge line.
      const GeoPoint2d o = SfSectPtXY(other);
      const GeoPoint2d layerFar{o.x + dir * kConstructionLength, o.y + layerSlope * kConstructionLength};
      const GeoPoint2d edgeFar{anchor.x + dir * kConstructionLength, anchor.y + s * kConstructionLength};
      GeoPoint2d x;
      if (!CrossWithin(o, layerFar, anchor, edgeFar, kCrossTol, &x)) continue;
      if (r) {
        r = RunEndToward(r, dir);
      } else {
        if (pSfSectLineGetFirstPt(line5))
          pSfSectLineInsertPtValues(line5, nullptr, static_cast<float>(anchor.x), kSfGapHeight, 0);
        r = pSfSectLineInsertPtValues(line5, nullptr, static_cast<float>(anchor.x), static_cast<float>(anchor.y), code);
        if (!r) continue;
      }
      SfSectionPoint* nPt = InsertBeside(line5, r, dir, x, iSfCodeAddMinor(iSfSectPtGetCode(r), side, step));
      if (!nPt) continue;

      // The layer cut at the edge.
      if (cutLine) {
        boSfXsBuildPtMoveToLine(cutLine, nPt, DirSide(dir));
      } else {
        GeoPoint2d c;
        const bool inside = OpenInside(range, x.x) || (boSfXsRunCrossesLeftRun(nPt, &c) && OpenInside(range, c.x));
        if (inside && !(korva && boSfKorvaGradingsCoverAt(korva, section->chainage, number, 0))) {
          if (!boSfXsEdgeCutAtLeftRun(y, line0, q, nPt, working, e)) {
            SetXY(q, x);
            vSfXsDeleteBetweenOffsets(y, other, q, nullptr);
          }
        }
      }
      // q may be gone from here on.
      const bool onLine0 = boSfXsEndWhereEdgeLeavesBody(line5, &nPt, dir, line0);

      // The edge's width on the layers above the lowest.
      SfSectionPoint* last = nPt;
      if (!onLine0 && !isLowest && w > 0.0) {
        const GeoPoint2d wide{nPt->offset + dir * w, nPt->height + s * w};
        const SfCode wideCode = iSfCodeAddMinor(iSfSectPtGetCode(nPt), side, step);
        if (SfSectionPoint* wp = InsertBeside(line5, nPt, dir, wide, wideCode)) {
          boSfXsBuildPtMoveToLine(line0, wp, DirSide(dir));
          widths.push_back(SfSectPtXY(wp));
          last = wp;
        }
      }

      // The terrain tie; where the edge does not tie to the terrain, line 5 goes on along the layer.
      if (tie && !onLine0) {
        double terrainSlope = dSfPavementPackageGetEdgeTerrSlope(working, side);
        vSfXsNormEdgeSlope(&terrainSlope, g0);
        goOn = !TieToTerrain(line5, last, side, dir, terrainSlope, regions, design, section, line0);
      }
      if (goOn && !(bits & kBuildNoContinuation)) ContinueAlongLayer(line5, last, y, side, dir);
    }
  }

  // Tidying.
  for (SfSectionLine* y = pSfXsFirstPavementLine(section, kind); y; y = pSfXsNextPavementLine(section, y))
    pSfSectLineAddCenterPt(y);
  vSfXsDropRunsBetweenEdges(line5, working);
  vSfXsJoinOverlappingRuns(line5);
  vSfXsRemoveRunDupPts(line5);
  for (SfSectionPoint* g = pSfSectLineGetFirstPt(line5); g; g = pSfSectPtGetNext(g)) {
    if (Defined(g)) continue;
    const SfSectionPoint* by = Defined(pSfSectPtGetPrev(g)) ? pSfSectPtGetPrev(g) : pSfSectPtGetNext(g);
    if (by) g->offset = by->offset;
  }
  boSfSectLineTrimUndefined(line5);
  EndWidthOnGround(line5, widths, regions, line0);
  if (iSfSectLineCountPts(line5) < 2) vSfSectRemoveLine(section, line5);
}

void vSfXsCutLayersAtEdges(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfPavementPackage* working) {
  (void)regions;
  if (!db || !section) return;
  const int kind = iSfDbGetCalcTheo(db);
  const SfSectionLine* line5 = pSfSectFindLineKindNumber(section, kind, kSurfaceEdgeLine);
  if (!line5) return;
  const Line5Runs runs(line5, working);
  for (SfSectionLine* y = pSfXsFirstPavementLine(section, kind); y; y = pSfXsNextPavementLine(section, y))
    CutLayerAtEdges(y, runs);
}
