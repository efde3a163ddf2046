// Slope, bench and pavement-edge constructions.
#include "calc/slopebench.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "calc/keypoints.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "calc/segrangeindex.h"
#include "design/design.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/layernames.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kVertical = 1e30;      // the slope a vertical segment reads as
constexpr double kDrop = 0.0005;        // two points of one offset nearer in height than this are no step
constexpr double kOnSurface = 0.0005;   // a point this near line 0 lies on it (single precision at any height)
constexpr double kLeaveTol = 0.0005;    // a slope leaving the surface this near its ends does not leave it
constexpr double kRockMatchTol = 0.01;  // a rock point this near a point in height, at its offset, is where it stands

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }

SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return section ? pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number)) : nullptr;
}

// The slope of the segment from inner to outer, counted outward; a run of no width (within boGeoEqual's
// float noise) gives no quotient and reads as kVertical. A value, not a face question (calc/steepface.h).
double OutSlope(const SfSectionPoint* inner, const SfSectionPoint* outer) {
  const double run = std::fabs(static_cast<double>(outer->offset) - inner->offset);
  const double rise = static_cast<double>(outer->height) - inner->height;
  if (boGeoEqual(run, 0.0)) return rise > 0.0 ? kVertical : rise < 0.0 ? -kVertical : 0.0;
  return rise / run;
}

// The point len from `from` along the direction from a to b; false when a and b coincide.
bool Along(const GeoPoint2d& from, const GeoPoint2d& a, const GeoPoint2d& b, double len, GeoPoint2d* out) {
  const double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
  if (!(n > 0.0)) return false;
  *out = GeoPoint2d{from.x + dx / n * len, from.y + dy / n * len};
  return true;
}

bool Cross(const GeoPoint2d& p0, const GeoPoint2d& p1, const GeoPoint2d& q0, const GeoPoint2d& q1, GeoPoint2d* x) {
  return iGeoSegmentsIntersect(&p0, &p1, &q0, &q1, x) == 1;
}

int OtherSide(int side) { return side == 1 ? 2 : 1; }

// The point of the side's end: the first point on side 1, the last otherwise.
SfSectionPoint* SideEnd(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

const SfRockBench* BenchAt(const SfDesign* design, int side, double chainage) {
  const SfRockBenches* table = design ? pSfDesignGetRockBenches(design) : nullptr;
  if (!table) return nullptr;
  return pSfRockBenchFindAt(side == 1 ? pSfRockBenchesGetLeft(table) : pSfRockBenchesGetRight(table), chainage);
}

// The candidate slope points of line 0 on the side: c of major part 5 with a defined inner neighbour
// c' and the segment c'-c not falling outward. Walks on from `from` (exclusive) or from the side's
// innermost point.
SfSectionPoint* NextSlopePoint(const SfSectionLine* line0, int side, const SfSectionPoint* from) {
  SfSectionPoint* c = from ? pSfSectPtStepOut(from, side) : pSfSectLineGetFirstPtOnSide(line0, side);
  for (; c; c = pSfSectPtStepOut(c, side)) {
    if (!Defined(c) || iSfCodeGetMajor(iSfSectPtGetCode(c)) != 5) continue;
    const SfSectionPoint* in = pSfSectPtStepIn(c, side);
    if (Defined(in) && OutSlope(in, c) >= 0.0) return c;
  }
  return nullptr;
}

// The ray from c' continuing the direction from c to c', 1000000.0 from c.
bool SlopeRay(const SfSectionPoint* c, const SfSectionPoint* cin, GeoPoint2d* r0, GeoPoint2d* r1) {
  *r0 = SfSectPtXY(cin);
  return Along(SfSectPtXY(c), SfSectPtXY(c), SfSectPtXY(cin), kSfXsFar, r1);
}

// Whether the points two lines' searches found at a point (pSfSectLineFindSegmentAt: the vertex the
// point stands on, else the right end of the segment it lies on) are one place of both lines: the same
// vertex where the point stands on it, else the same segment, both ends alike within 1e-5. Two lines
// parting at a vertex share that vertex as the right end of their segments just left of it, but not
// just right of it: alike ends alone would take a point a hair left of such a vertex for one place of
// both lines, a hair right of it not, and so a side and its mirror image would answer differently.
bool FoundAtOnePlace(const SfSectionPoint* f, const SfSectionPoint* r, const SfSectionPoint* point) {
  if (!f || !r || !boSfSectPtEqual(f, r, 1e-5)) return false;
  if (boGeoEqual(r->offset, point->offset) && boGeoEqual(r->height, point->height)) return true;
  const SfSectionPoint* fp = pSfSectPtGetPrev(f);
  const SfSectionPoint* rp = pSfSectPtGetPrev(r);
  return Defined(fp) && Defined(rp) && boSfSectPtEqual(fp, rp, 1e-5);
}

// Whether a point lies on a section line within tol (as pSfSectLineFindSegmentAt), found by a binary
// search over the line's offsets when they do not decrease, else by the line's own walk.
class OnLine {
 public:
  explicit OnLine(const SfSectionLine* line) : line_(line) {
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) pts_.push_back(p);
    for (size_t i = 1; i < pts_.size(); ++i)
      if (pts_[i]->offset < pts_[i - 1]->offset) sorted_ = false;
  }
  // The line's defined points whose offsets lie strictly between lo and hi, in offset order.
  std::vector<GeoPoint2d> Between(double lo, double hi) const {
    std::vector<GeoPoint2d> out;
    auto it = sorted_ ? std::upper_bound(pts_.begin(), pts_.end(), lo,
                                         [](double v, const SfSectionPoint* p) { return v < p->offset; })
                      : pts_.begin();
    for (; it != pts_.end(); ++it) {
      const SfSectionPoint* p = *it;
      if (sorted_ && !(p->offset < hi)) break;
      if (Defined(p) && p->offset > lo && p->offset < hi) out.push_back(SfSectPtXY(p));
    }
    if (!sorted_)
      std::sort(out.begin(), out.end(), [](const GeoPoint2d& a, const GeoPoint2d& b) { return a.x < b.x; });
    return out;
  }
  bool Holds(float offset, float height, double tol) const {
    if (!sorted_) return pSfSectLineFindSegmentAt(line_, offset, height, tol) != nullptr;
    const double lo = static_cast<double>(offset) - 1e-5;
    auto it = std::lower_bound(pts_.begin(), pts_.end(), lo,
                               [](const SfSectionPoint* p, double v) { return p->offset < v; });
    for (size_t i = static_cast<size_t>(it - pts_.begin()); i < pts_.size(); ++i) {
      const SfSectionPoint* p = pts_[i];
      if (boGeoEqual(p->offset, offset) && boGeoEqual(p->height, height)) return true;
      if (i == 0) continue;
      const SfSectionPoint* q = pts_[i - 1];
      if (q->offset > offset + 1e-5) break;
      if (!(q->offset <= offset && offset <= p->offset)) continue;
      const double h = dGeoInterpolate(q->offset, p->offset, q->height, p->height, offset);
      if (DefinedValue(h) && std::fabs(h - height) < tol) return true;
    }
    return false;
  }

 private:
  const SfSectionLine* line_;
  std::vector<const SfSectionPoint*> pts_;
  bool sorted_ = true;
};

// Raises a line's heights for a while and lowers them again on every way out.
class RaisedHeights {
 public:
  RaisedHeights(SfSectionLine* line, double dz) : line_(line), dz_(dz) { vSfSectLineAddHeight(line_, dz_); }
  ~RaisedHeights() { vSfSectLineAddHeight(line_, -dz_); }
  RaisedHeights(const RaisedHeights&) = delete;
  RaisedHeights& operator=(const RaisedHeights&) = delete;

 private:
  SfSectionLine* line_;
  double dz_;
};

int SideOfOffset(const SfSectionPoint* p) { return p->offset < 0.0f ? 1 : 2; }

// Line 0's segments by offset, for its height over a stretch of offsets.
class SurfaceTop {
 public:
  explicit SurfaceTop(const SfSectionLine* line0) {
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p))
      if (SfSectionPoint* q = pSfSectPtGetNext(p); Defined(p) && Defined(q)) index_.Add(p, q, p->offset, q->offset);
  }
  // Line 0 over the open stretch between the offsets a and b (a < b), which holds none of its points:
  // the highest of its segments over the stretch's middle, read at a and b (so a vertical piece at a
  // or b counts with its end on the stretch's side); false where no segment lies over it.
  bool Over(double a, double b, double* ya, double* yb) const {
    const double m = (a + b) / 2.0;
    bool found = false;
    double best = 0.0;
    for (const SfXsSegRangeIndex::Seg* s : index_.Meeting(m, m)) {
      const double x0 = s->p->offset, x1 = s->q->offset;
      if (!(std::min(x0, x1) <= m && m <= std::max(x0, x1)) || x0 == x1) continue;
      const double y0 = s->p->height, y1 = s->q->height;
      auto at = [&](double x) { return y0 + (y1 - y0) * (x - x0) / (x1 - x0); };
      if (found && !(at(m) > best)) continue;
      found = true;
      best = at(m);
      *ya = at(a);
      *yb = at(b);
    }
    return found;
  }
  // The offsets of line 0's points strictly between lo and hi.
  void OffsetsBetween(double lo, double hi, std::vector<double>* out) const {
    for (const SfXsSegRangeIndex::Seg* s : index_.Meeting(lo, hi))
      for (const SfSectionPoint* p : {s->p, s->q})
        if (p->offset > lo && p->offset < hi) out->push_back(p->offset);
  }

 private:
  mutable SfXsSegRangeIndex index_{0.0};
};

// Whether the rock surface from x (where the layer meets the rock) to the step's outer point o, the
// stretch the rock fit would lay the layer along, keeps under the line over it (line 0, or the bottom
// of the layer over the fitted one), or on it, all along: between any two neighbouring points of either
// line both are straight, so the stretch is compared with that line at the ends of each such piece, a
// vertical piece of it counting with its end on the piece's side (the layer may not come up to the top
// of a curb from the lower surface beside it).
bool RockStretchUnderSurface(const OnLine& rock, const SurfaceTop& surface, const GeoPoint2d& x,
                             const SfSectionPoint* o) {
  const GeoPoint2d ox = SfSectPtXY(o);
  std::vector<GeoPoint2d> stretch = rock.Between(std::min(x.x, ox.x), std::max(x.x, ox.x));
  stretch.insert(stretch.begin(), x.x < ox.x ? x : ox);
  stretch.push_back(x.x < ox.x ? ox : x);
  std::vector<double> cuts;
  for (const GeoPoint2d& r : stretch) cuts.push_back(r.x);
  surface.OffsetsBetween(stretch.front().x, stretch.back().x, &cuts);
  std::sort(cuts.begin(), cuts.end());
  size_t k = 0;  // the stretch's segment stretch[k] - stretch[k + 1] over the piece
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    if (!(b > a)) continue;
    while (k + 2 < stretch.size() && !(stretch[k + 1].x > a)) ++k;
    const GeoPoint2d& p = stretch[k];
    const GeoPoint2d& q = stretch[k + 1];
    if (!(q.x > p.x)) continue;
    double ya = 0.0, yb = 0.0;
    if (!surface.Over(a, b, &ya, &yb)) continue;
    const double ra = p.y + (q.y - p.y) * (a - p.x) / (q.x - p.x);
    const double rb = p.y + (q.y - p.y) * (b - p.x) / (q.x - p.x);
    if (ra > ya + kOnSurface || rb > yb + kOnSurface) return false;
  }
  return true;
}

// The bottom of the nearest pavement layer over the line when the line is a pavement layer line (51 to
// 73): the section's line of the same kind with the highest number below the line's, down to 50; null
// when there is none.
const SfSectionLine* LayerLineOver(const SfSection* section, const SfSectionLine* line) {
  const int number = iSfLayerIdGetNumber(line->id);
  if (number < 51 || number > 73) return nullptr;
  const int kind = iSfLayerIdGetKind(line->id);
  for (int n = number - 1; n >= 50; --n) {
    const SfSectionLine* over = pSfSectFindLine(section, lSfLayerIdMake(kind, n));
    if (over && over != line) return over;
  }
  return nullptr;
}

}  // namespace

// ---- thickness and layer numbers ----

double dSfXsSurfaceLayerThickness(const SfPavementPackage* package, int layerNumber, SfCode code, bool cumulative,
                                  int* missing, const SfSectionLine* line, int* source) {
  const SfPavementSurface* s = package ? pSfPavementPackageSurfaceFor(package, code, line) : nullptr;
  if (missing) *missing = s ? 0 : 1;
  if (source) *source = s ? s->source : -1;
  if (!s) return 0.0;
  const int index = iSfPavementLayerIndex(layerNumber);
  if (cumulative) return dSfPavementSurfaceGetThicknessTo(package, s, index, line);
  return boSfPavementSlotIsValid(index) ? dSfPavementSurfaceGetThickness(s, index) : 0.0;
}

int iSfXsBuildLayerNo5Or9(int /*ignored*/, const SfLayerNameList* layerNames) {
  return layerNames && pSfLayerNamesFind(layerNames, lSfLayerIdMake(3, 5)) ? 5 : 9;
}

int iSfXsBuildLayerNo13Or9(int /*ignored*/, const SfLayerNameList* layerNames) {
  return layerNames && pSfLayerNamesFind(layerNames, lSfLayerIdMake(3, 13)) ? 13 : 9;
}

SfSectionLine* pSfXsBuildPavementBottomLine(const SfDb* db, const SfSection* section) {
  for (int number : {73, 72, 71, 70, 62, 61, 60, 52, 51, 50})
    if (SfSectionLine* l = Theo(db, section, number)) return l;
  return nullptr;
}

// ---- rock benches ----

SfSectionPoint* SfXsBuildRockBench(const SfDb* db, const SfSection* section, SfSectionLine* line,
                                   const SfSectionPoint* point, double height, const SfSectionLine* rockLine,
                                   const SfSectionPoint* rockPoint, double slopeLimit, int side) {
  if (!line || !Defined(point) || !rockLine || !rockPoint || !section) return nullptr;
  // q: the first rock point outward of the point. The rock point is the right end of the rock segment
  // the point lies on, or the rock vertex it matches: on side 1 the rock line's previous point lies
  // outward of it, on side 2 the rock point itself. A rock point where the point stands (its offset,
  // and its height within the search's 0.01: the point on a rock vertex, or a hair inward of it and so
  // on the segment inward of it) is no step outward on either side: the bench starts from the next
  // rock point beyond it. A rock point at the point's offset but further away in height is the other
  // end of a vertical piece of rock starting there, and the bench starts on it. Every such point is
  // passed (a piece shorter than the search's tolerance matches on one side from its near end, on the
  // other from its far end), so either side starts from the same rock point.
  const SfSectionPoint* q = side == 1 ? pSfSectPtGetPrev(rockPoint) : rockPoint;
  while (Defined(q) && boGeoEqual(q->offset, point->offset) &&
         std::fabs(static_cast<double>(q->height) - point->height) < kRockMatchTol)
    q = pSfSectPtStepOut(q, side);
  if (!Defined(q)) return nullptr;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfRockBench* bench = BenchAt(design, side, section->chainage);
  if (!bench || dSfRockBenchGetMinHeight(bench) > height) return nullptr;
  const double minSlope = dSfRockBenchesGetMinSlopeBuild(pSfDesignGetRockBenches(design));
  const SfSectionPoint* in = pSfSectPtStepIn(point, side);
  if (DefinedValue(minSlope) && Defined(in) && !(minSlope < OutSlope(in, point))) return nullptr;

  const double width = dSfDesignSkewWidth(dSfRockBenchGetMinWidth(bench) + dSfRockBenchGetAddWidth(bench) * height);
  double d = std::fabs(static_cast<double>(point->offset) - q->offset);
  double before = 0.0;  // the distance covered before the last step
  int i = 1;
  SfSectionPoint* last = nullptr;
  while (width > d) {
    last = pSfSectLineAddPtValuesAtSide(line, side, q->offset, q->height, iSfCodeMakeSide(5, 99, i, side));
    const SfSectionPoint* next = pSfSectPtStepOut(q, side);
    if (!Defined(next)) return last;
    before = d;
    d += std::fabs(static_cast<double>(next->offset) - q->offset);
    q = next;
    ++i;
  }
  // The bench ends on the rock segment that leads out to q.
  const SfSectionPoint* qin = pSfSectPtStepIn(q, side);
  const double s = Defined(qin) ? OutSlope(qin, q) : 0.0;
  if (s <= slopeLimit) {
    return pSfSectLineExtendSide(line, side, width - before, s, iSfCodeMakeSide(5, 99, i, side));
  }
  // A rock slope steeper than the limit: the rock points follow while it stays so.
  for (;;) {
    last = pSfSectLineAddPtValuesAtSide(line, side, q->offset, q->height, iSfCodeMakeSide(5, 99, i++, side));
    const SfSectionPoint* next = pSfSectPtStepOut(q, side);
    if (!Defined(next) || !(OutSlope(q, next) > slopeLimit)) return last;
    q = next;
  }
}

SfSectionPoint* SfXsBuildRockBenchFromRegion(const SfDb* db, const SfSection* section, SfSectionLine* line,
                                             SfSectionPoint* point, int side, double height, double slopeLimit,
                                             const GrPolygonSet* set) {
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
  if (!point || !rock || pSfXsBuildFirstRegionPolygon(set) == rock) return point;
  SfCalcSectLinePtr rockLine(SfXsBuildRegionLine(set, kSfRegionRock));
  if (!rockLine) return point;
  SfCalcSectLinePtr first(SfXsBuildFirstRegionLine(set));
  const SfSectionPoint* f =
      first ? pSfSectLineFindSegmentAt(first.get(), point->offset, point->height, kRockMatchTol) : nullptr;
  const SfSectionPoint* r = pSfSectLineFindSegmentAt(rockLine.get(), point->offset, point->height, kRockMatchTol);
  if (FoundAtOnePlace(f, r, point)) return nullptr;
  if (!r) return point;
  return SfXsBuildRockBench(db, section, line, point, height, rockLine.get(), r, slopeLimit, side);
}

int boSfXsBuildRockIsGroundAt(const GrPolygonSet* set, const SfSectionPoint* point) {
  if (!Defined(point)) return 0;
  SfCalcSectLinePtr rockLine(SfXsBuildRegionLine(set, kSfRegionRock));
  SfCalcSectLinePtr first(SfXsBuildFirstRegionLine(set));
  if (!rockLine || !first) return 0;
  const SfSectionPoint* r = pSfSectLineFindSegmentAt(rockLine.get(), point->offset, point->height, kRockMatchTol);
  const SfSectionPoint* f = pSfSectLineFindSegmentAt(first.get(), point->offset, point->height, kRockMatchTol);
  return FoundAtOnePlace(f, r, point) ? 1 : 0;
}

// ---- slopes to the ground ----

int boSfXsBuildSlopeToRegion(const SfDb* db, const GrPolygonSet* set, SfSection* section, SfSectionLine* line,
                             SfSectionPoint* point, int side, int testRock) {
  const SfSectionLine* line0 = Theo(db, section, 0);
  SfSectionPoint* pin = Defined(point) ? pSfSectPtStepIn(point, side) : nullptr;
  if (!line || !line0 || !Defined(pin)) return 0;
  const SfSectionPoint* c = NextSlopePoint(line0, side, nullptr);
  if (!c) return 0;
  const SfSectionPoint* cin = pSfSectPtStepIn(c, side);
  GeoPoint2d r0, r1, x;
  const bool crossed = SlopeRay(c, cin, &r0, &r1) && Cross(r0, r1, SfSectPtXY(pin), SfSectPtXY(point), &x);
  if (crossed) {
    vSfSectPtSetXY(point, &x);
  } else {
    const SfSectionLine* corridorLine = Theo(db, section, 1);
    SfCalcHostLinePtr corridor(SfPlanCorridorPolygon(db, corridorLine ? corridorLine : line0, 1, 1, 0.0, 0.0));
    if (corridor) {
      bool moved = false;
      if (testRock) {
        const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
        if (rock && (boSfXsBuildSectPtInPolygon(rock, point) || boSfXsBuildSectPtInPolygon(rock, pin)))
          moved = boSfXsBuildPtMoveToPolygon(rock, point, side, nullptr, 0, 1) != 0;
      }
      if (boSfXsBuildPtMoveToPolygon(corridor.get(), point, side, nullptr, 0, 1)) moved = true;
      return moved ? 1 : 0;
    }
  }
  pSfSectLineAddPtValuesAtSide(line, side, cin->offset, cin->height, iSfCodeMake2Side(5, 99, side));
  return 1;
}

int boSfXsBuildSlopeToRock(const SfDb* db, const GrPolygonSet* set, SfSection* section, SfSectionLine* line,
                           SfSectionPoint* point, int side) {
  const SfSectionLine* line0 = Theo(db, section, 0);
  SfSectionPoint* pin = Defined(point) ? pSfSectPtStepIn(point, side) : nullptr;
  if (!line || !line0 || !Defined(pin) || !boSfXsBuildHasRegionLine(set, kSfRegionRock)) return 0;
  GeoPoint2d p0 = SfSectPtXY(pin), p1;
  if (!Along(p0, p0, SfSectPtXY(point), kSfXsFar, &p1)) return 0;
  for (const SfSectionPoint* c = NextSlopePoint(line0, side, nullptr); c;
       c = NextSlopePoint(line0, side, c)) {
    const SfSectionPoint* cin = pSfSectPtStepIn(c, side);
    GeoPoint2d r0, r1, x;
    if (SlopeRay(c, cin, &r0, &r1) && Cross(r0, r1, p0, p1, &x)) {
      pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(x.x), static_cast<float>(x.y),
                                   iSfSectPtGetCode(cin));
      pSfSectLineAddPtValuesAtSide(line, side, cin->offset, cin->height, iSfSectPtGetCode(c));
      return 1;
    }
    if (OutSlope(cin, c) > 0.399 && boSfXsBuildExtendInward(nullptr, c, nullptr, point, side)) {
      const SfCode code = iSfSectPtGetCode(point);
      pSfSectLineAddPtValuesAtSide(line, side, cin->offset, cin->height, code);
      vSfSectPtSetCode(point, iSfCodeAddMinor(code, side, -1));
      return 1;
    }
  }
  return 0;
}

int boSfXsBuildExtendInward(const void* /*ignored1*/, const SfSectionPoint* a, const void* /*ignored2*/,
                            SfSectionPoint* b, int side) {
  const SfSectionPoint* ain = Defined(a) ? pSfSectPtStepIn(a, side) : nullptr;
  const SfSectionPoint* bin = Defined(b) ? pSfSectPtStepIn(b, side) : nullptr;
  if (!Defined(ain) || !Defined(bin)) return 0;
  GeoPoint2d r0, r1, x;
  if (!SlopeRay(a, ain, &r0, &r1) || !Cross(r0, r1, SfSectPtXY(bin), SfSectPtXY(b), &x)) return 0;
  vSfSectPtSetXY(b, &x);
  return 1;
}

// ---- removal slope ----

int iSfXsBuildTopsoilSlope(SfDb* db, SfSection* section, const GrPolygonSet* set, int write, const SfSectionPoint* a,
                           const SfSectionPoint* b, int side, int reverse, GeoPoint2d* outCrossing, double slope,
                           const SfSectionLine* surfaceLine, int retry) {
  const SfDesign* design = pSfDbGetDesign(db);
  if (!section || !Defined(a) || !Defined(b) || !design) return 0;
  const SfSectionPoint* an = reverse ? pSfSectPtStepOut(a, side) : pSfSectPtStepIn(a, side);
  const SfSectionPoint* bn = reverse ? pSfSectPtStepIn(b, side) : pSfSectPtStepOut(b, side);
  if (!Defined(an) || !Defined(bn)) return 0;

  // The removal entries that apply here.
  const double chainage = section->chainage;
  const SfTopsoilRemovals* topsoils = pSfDesignActiveTopsoilRemovals(design);
  const SfUnsuitableSoils* unsuitables = pSfDesignActiveUnsuitableSoils(design);
  const SfTopsoilRemoval* topsoil = nullptr;
  const SfUnsuitableSoil* unsuitable = nullptr;
  if (topsoils && (boSfXsBuildHasRegionLine(set, kSfRegionTopsoil) || boSfXsBuildHasRegionLine(set, kSfRegionBlock16)))
    topsoil = pSfTopsoilRemovalFindAt(topsoils, chainage);
  if (unsuitables && boSfXsBuildHasRegionLine(set, kSfRegionUnsuitable))
    unsuitable = pSfUnsuitableSoilFindAt(unsuitables, chainage);
  if (topsoil && iSfTopsoilRemovalGetCriteria(topsoil) == 0 && !unsuitable &&
      !boSfXsBuildTopsoilCriteriaMet(surfaceLine, topsoil, set))
    topsoil = nullptr;

  // The slope of a's segment toward a', rise per unit of horizontal distance from a.
  const double run = std::fabs(static_cast<double>(an->offset) - a->offset);
  const double towardAn = boGeoEqual(run, 0.0) ? kSfUndefinedD : (static_cast<double>(an->height) - a->height) / run;
  const bool used = DefinedValue(slope) && std::fabs(slope) + towardAn >= 0.0;
  const bool writing = write && used;

  SfSectionLine* line5 = nullptr;
  SfSectionPoint* aCopy = nullptr;
  if (writing) {
    const SfLayerId id5 = lSfLayerIdMake(iSfDbGetCalcTheo(db), 5);
    line5 = pSfSectFindLine(section, id5);
    if (!line5) {
      line5 = pSfSectAddLineNamed(section, id5, pSfDbGetLayerNamesCurrent(db));
      if (!line5) return 0;
      pSfSectLineInsertPtValues(line5, nullptr, 0.0f, kSfGapHeight, 0);
    }
    aCopy = pSfSectLineAddPtValuesAtSide(line5, side, a->offset, a->height, iSfSectPtGetCode(a));
  }

  // The first stretch: the slope from a, or a's segment toward a'.
  const GeoPoint2d pa = SfSectPtXY(a);
  GeoPoint2d far;
  if (used) {
    const double outward = SfXsOutward(side).sign;
    far = GeoPoint2d{pa.x + (reverse ? outward : -outward) * kSfXsFar, pa.y - kSfXsFar * std::fabs(slope)};
  } else {
    if (boGeoEqual(run, 0.0) || std::fabs(towardAn) < 0.15) return 0;
    far = SfSectPtXY(an);
  }
  // The second stretch: the ray from b' through b on past b.
  GeoPoint2d s0 = SfSectPtXY(bn), s1;
  if (!Along(SfSectPtXY(b), s0, SfSectPtXY(b), kSfXsFar, &s1)) return 0;
  GeoPoint2d x;
  if (!Cross(pa, far, s0, s1, &x)) {
    const SfSectionPoint* low = retry ? pSfXsBuildLowestCat4Pt(surfaceLine, side) : nullptr;
    if (!Defined(low)) return 0;
    const GeoPoint2d v0 = SfSectPtXY(low), v1{v0.x, v0.y - 100.0};
    if (!Cross(v0, v1, s0, s1, &x)) return 0;
    if (outCrossing) *outCrossing = x;
    return 2;
  }
  // The slope runs inside the road's body, under the surface line. Where it leaves the body through
  // the surface line before it meets the layer's ray (a removal's wall stands just beyond the shoulder,
  // and the slope from the shoulder's end reaches the layer only over the removed ground), the layer
  // ends where its ray meets the surface line, and the slope where it leaves the body: beyond, both
  // would hang in the air above the surface.
  GeoPoint2d leaves;
  const bool leavesFirst = boSfXsBuildStretchLeavesLine(&pa, &x, surfaceLine, kLeaveTol, &leaves);
  if (leavesFirst) {
    const GeoPoint2d pb = SfSectPtXY(b);
    GeoPoint2d y;
    if (boSfXsBuildXYSegCrossLine(&pb, &s1, surfaceLine, &y, side != 1, kLeaveTol)) x = y;
  }
  if (outCrossing) *outCrossing = x;
  if (!writing || !aCopy) return 1;

  // X beside a's copy: outward of it with reverse, else inward; where the slope leaves the body first,
  // the point where it leaves.
  SfSectionPoint* before;
  if (reverse) before = side == 1 ? aCopy : nullptr;
  else before = side == 1 ? pSfSectPtGetNext(aCopy) : aCopy;
  const GeoPoint2d slopeEnd = leavesFirst ? leaves : x;
  SfSectionPoint* px =
      pSfSectLineInsertPtValues(line5, before, static_cast<float>(slopeEnd.x), static_cast<float>(slopeEnd.y), 0);
  if (!px) return 1;

  // Where the slope ends: on the removal polygon, or on the ground body.
  const GrPolygon* target = unsuitable ? pSfXsBuildFindRegionPolygon(set, kSfRegionUnion97)
                            : topsoil  ? pSfXsBuildFindRegionPolygon(set, kSfRegionUnion96)
                                       : nullptr;
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
  const bool entry = unsuitable || topsoil;
  SfSectionPoint* placed = px;
  bool onX;
  if (leavesFirst) onX = true;  // the slope ends where it leaves the body
  else if (entry) onX = !target || boSfXsBuildInPolygon(target, x);
  else onX = !p99 || boSfXsBuildInPolygon(p99, x);
  if (!onX) {
    // F at the stretch's far end, beyond X, moved back along X-F onto the polygon: put in where that
    // move ends (a point a million down would read as a gap point), or not at all when it finds nothing.
    // From X, outside the polygon, the slope meets the polygon's top (the ground, or the bottom of the
    // soil removed) before any side or the bottom of the box the polygon is built in: so every crossing
    // counts, also one within 0.001 of the polygon's highest point, which is ground like any other
    // (left out, a slope meeting the ground about a millimetre below its highest point would end there
    // or not as single precision rounds the heights).
    GeoPoint2d fx;
    bool found = entry && boSfXsBuildPolygonCrossStretch(target, &x, &far, 0, 1, &fx);
    if (!found) found = boSfXsBuildPolygonCrossStretch(p99, &x, &far, 0, 1, &fx);
    // The slope runs inside the road's body, under the surface line. Where it leaves the body through
    // the surface line before it meets the polygon (the surface drops in a step at a fill slope's foot,
    // where the soil under the fill is removed, and the slope reaches the removal's bottom only beyond
    // the step), F is where it leaves: beyond, the slope would run in the air above the surface.
    GeoPoint2d leaves;
    if (found && boSfXsBuildStretchLeavesLine(&x, &fx, surfaceLine, kLeaveTol, &leaves)) fx = leaves;
    if (found) {
      SfSectionPoint* fBefore;
      if (reverse) fBefore = side == 1 ? px : pSfSectPtGetNext(px);  // F lies on the far side of X
      else fBefore = side == 1 ? pSfSectPtGetNext(px) : px;
      if (SfSectionPoint* f =
              pSfSectLineInsertPtValues(line5, fBefore, static_cast<float>(fx.x), static_cast<float>(fx.y), 0))
        placed = f;
    }
  }
  if (reverse) {
    vSfSectPtSetCode(placed, iSfSectPtGetCode(an));
    pSfSectLineAddPtValuesAtSide(line5, side, placed->offset, kSfGapHeight, 0);
  } else {
    vSfSectPtSetCode(placed, iSfSectPtGetCode(a));
    const float gapAt = std::fabs(aCopy->offset) > std::fabs(static_cast<float>(x.x)) ? aCopy->offset
                                                                                       : static_cast<float>(x.x);
    pSfSectLineAddPtValuesAtSide(line5, side, gapAt, kSfGapHeight, 0);
  }
  return 1;
}

void vSfXsBuildUnsuitableEndsLine(SfDb* db, SfSection* section, const SfSectionLine* surfaceLine,
                                  const SfSectionLine* line, const GrPolygonSet* set) {
  if (!section || !line || Theo(db, section, 3)) return;
  const SfUnsuitableSoils* unsuitables = pSfDesignActiveUnsuitableSoils(pSfDbGetDesign(db));
  if (!unsuitables || !pSfUnsuitableSoilFindAt(unsuitables, section->chainage)) return;
  if (!boSfXsBuildHasRegionLine(set, kSfRegionUnsuitable)) return;
  const SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* last = pSfSectLineGetLastPt(line);
  if (!first || !last) return;
  if (!boSfSectLineSideHasCode4to6(surfaceLine, 1) && !boSfSectLineSideHasCode4to6(surfaceLine, 2)) return;
  SfCalcSectLinePtr outline(SfXsBuildSectLineFromPolygon(pSfXsBuildFindRegionPolygon(set, kSfRegionUnion97)));
  if (!outline) return;
  if (!pSfSectLineFindSegmentAt(outline.get(), first->offset, first->height, 0.001) &&
      !pSfSectLineFindSegmentAt(outline.get(), last->offset, last->height, 0.001))
    return;
  SfSectionLine* line3 =
      pSfSectAddLineNamed(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 3), pSfDbGetLayerNamesCurrent(db));
  if (!line3) return;
  pSfSectLineInsertPtValues(line3, nullptr, first->offset, first->height, iSfSectPtGetCode(first));
  pSfSectLineInsertPtValues(line3, nullptr, 0.0f, kSfGapHeight, 0);
  pSfSectLineInsertPtValues(line3, nullptr, last->offset, last->height, iSfSectPtGetCode(last));
}

// ---- rock surface fit ----

void vSfXsBuildRockSurfaceFit(SfSectionLine* line, const SfDb* db, const SfSection* section, const GrPolygonSet* set,
                              const SfPavementPackage* context) {
  const SfSectionLine* line0 = Theo(db, section, 0);
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
  if (!line || !line0 || !set || !rock || !context) return;
  SfCalcSectLinePtr rockLine(SfXsBuildRegionLine(set, kSfRegionRock));
  if (!rockLine) return;
  const OnLine onRock(rockLine.get());
  const SurfaceTop surface(line0);
  // The layers are built from the top down: the bottom of the layer over this one, where there is one
  // already, bounds the stretch as line 0 does.
  const SfSectionLine* overLine = LayerLineOver(section, line);
  const std::unique_ptr<const SurfaceTop> over(overLine ? new SurfaceTop(overLine) : nullptr);
  const SfXsPolygonIndex index(rock);
  const RaisedHeights raised(line, 0.0001);

  for (int side = 1; side <= 2; ++side) {
    const int opposite = OtherSide(side);
    const SfSectionPoint* edge = pSfXsBuildPavementEdgePt(context, line0, opposite);
    SfSectionPoint* o = nullptr;      // the point visited before, outward of the current one
    SfSectionPoint* stepS = nullptr;  // the upper point of a noted step, and its outer point
    SfSectionPoint* stepO = nullptr;
    for (SfSectionPoint* c = SideEnd(line, side); c;) {
      if (side == 1 ? c->offset > 0.0f : c->offset < 0.0f) break;  // the walk keeps to its side
      // A step drops: two points alike (the halves of a layer that both start at the centre, which the
      // walks of both sides reach) are one point, and either walk taking them for a step would fit the
      // other side's half, so the side walked first would decide.
      if (!stepS && o && boGeoEqual(o->offset, c->offset) && Defined(o) &&
          std::fabs(static_cast<double>(o->height) - c->height) > kDrop && onRock.Holds(o->offset, o->height, 0.001)) {
        stepS = c;
        stepO = o;
      }
      if (stepS) {
        SfSectionPoint* cin = pSfSectPtStepIn(c, side);
        if (cin && !boSfSectPtIsDefined(cin)) {
          stepS = stepO = nullptr;
        } else {
          GeoPoint2d x;
          const bool hit = boSfXsBuildPolygonCrossSegIndexed(index, c, side == 1 ? 1 : 0, &x, 0) != 0 &&
                           !(edge && boSfOffsetIsInside(edge->offset, x.x, opposite));
          if (hit && (!RockStretchUnderSurface(onRock, surface, x, stepO) ||
                      (over && !RockStretchUnderSurface(onRock, *over, x, stepO)))) {
            // The rock rises above line 0 between the layer and the step (line 0 cut into the rock, a
            // step of the layer under a curb lying on the rock surface): a layer laid along the rock
            // would come out of the surface, so the step is left as it is. So too where it rises above
            // the bottom of the layer over this one (the rock under the shoulder within the layers'
            // depth, or the step's point standing higher on the curb's face than that layer's foot): a
            // layer laid along it would cross that layer.
            stepS = stepO = nullptr;
          } else if (hit) {
            vSfSectPtSetXY(c, &x);
            if (c != stepS) {
              // Every point outward of C up to and including S goes.
              for (SfSectionPoint* d = pSfSectPtStepOut(c, side); d && d != stepO;) {
                SfSectionPoint* next = pSfSectPtStepOut(d, side);
                vSfSectLineDeletePt(line, d);
                d = next;
              }
            }
            int k = iSfCodeGetSideOrBoth(iSfSectPtGetCode(stepO));
            if (k == 0) k = iSfCodeGetSideOrBoth(iSfSectPtGetCode(c));
            // The splice signs its codes for the side it walks: a start code for side 1 goes in as its
            // magnitude.
            const SfCode cc = iSfSectPtGetCode(c), oc = iSfSectPtGetCode(stepO);
            if (side == 1) {
              if (k == 1) iSfXsBuildSpliceOutward(line, rockLine.get(), c, stepO, k, -(cc - 1), 0);
              else iSfXsBuildSpliceOutward(line, rockLine.get(), stepO, c, k, oc + 1, 0);
            } else {
              if (k == 1) iSfXsBuildSpliceOutward(line, rockLine.get(), stepO, c, k, -(oc - 1), 0);
              else iSfXsBuildSpliceOutward(line, rockLine.get(), c, stepO, k, cc + 1, 0);
            }
            stepS = stepO = nullptr;
          }
        }
      }
      o = c;
      c = pSfSectPtStepIn(c, side);
    }
  }
}

// ---- pavement layers across the section ----

int boSfXsBuildLayerEndsAt(const SfSection* section, const SfSectionLine* line, const GrPolygonSet* set,
                           const SfPavement* pavement, const SfPavementPackage* soilPackage,
                           const SfPavementPackage* rockPackage, SfLayerId layerId, const SfSectionPoint* point,
                           int side) {
  if (!point || boSfCodeIsMajorAtLeast4(iSfSectPtGetCode(point))) return 1;
  const int layer = iSfLayerIdGetNumber(layerId);
  for (const SfSectionPoint* q = pSfSectPtStepOut(point, side); q; q = pSfSectPtStepOut(q, side)) {
    const SfCode code = iSfSectPtGetCode(q);
    if (boSfCodeIsMajorAtLeast4(code)) return 1;
    const int choice = iSfXsBuildPackageAtPt(section, line, q, pavement, rockPackage, soilPackage, set, side, 0);
    const SfPavementPackage* package = choice == 0 ? soilPackage : rockPackage;
    if (dSfPavementPackageLayerValue(package, layer, code, line) > 0.0) return 0;
  }
  return 1;
}

int boSfXsBuildNoLayerOutward(const SfPavementPackage* context, int layerCode, const SfSectionPoint* point, int side,
                              const SfSectionLine* line) {
  if (!point || boSfCodeIsMajorAtLeast4(iSfSectPtGetCode(point))) return 1;
  for (const SfSectionPoint* q = pSfSectPtStepOut(point, side); q; q = pSfSectPtStepOut(q, side)) {
    const SfCode code = iSfSectPtGetCode(q);
    if (boSfCodeIsMajorAtLeast4(code)) return 1;
    if (dSfXsSurfaceLayerThickness(context, layerCode, code, true, nullptr, line, nullptr) > 0.0) return 0;
  }
  return 1;
}

int boSfXsBuildNoLayersOutward(const SfPavementPackage* context, const SfSectionPoint* point, int side,
                               const SfSectionLine* line) {
  for (int slot = 0; slot < kSfPavementSlots; ++slot)
    if (!boSfXsBuildNoLayerOutward(context, iSfPavementLayerCode(slot), point, side, line)) return 0;
  return 1;
}

SfSectionPoint* pSfXsBuildPavementEdgePt(const SfPavementPackage* context, const SfSectionLine* line, int side) {
  // One walk in from the side's end notes for every point whether a layer continues at it or outward
  // of it before a point of major part 4 or more; a second walk out finds the edge.
  std::vector<SfSectionPoint*> pts;
  for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side)) pts.push_back(p);
  std::vector<char> layerFrom(pts.size() + 1, 0);  // layerFrom[i]: a layer at pts[i] or beyond it
  for (size_t i = pts.size(); i-- > 0;) {
    const SfCode code = iSfSectPtGetCode(pts[i]);
    if (boSfCodeIsMajorAtLeast4(code)) continue;  // the walks stop here
    bool any = layerFrom[i + 1] != 0;
    for (int slot = 0; slot < kSfPavementSlots && !any; ++slot)
      any = dSfXsSurfaceLayerThickness(context, iSfPavementLayerCode(slot), code, true, nullptr, line, nullptr) > 0.0;
    layerFrom[i] = any ? 1 : 0;
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    const bool outerAtLeast4 = i + 1 < pts.size() && boSfCodeIsMajorAtLeast4(iSfSectPtGetCode(pts[i + 1]));
    const bool noLayers = boSfCodeIsMajorAtLeast4(iSfSectPtGetCode(pts[i])) || !layerFrom[i + 1];
    if (outerAtLeast4 || noLayers) return pts[i];
  }
  const SfCode inner = iSfCodeMakeSide(3, 99, 99, side);
  return pSfSectLineFindCodeInside(line, inner, side);
}

int boSfXsBuildLineHasNoLayer(const SfSection* section, const SfSectionLine* line, const SfPavement* pavement,
                              const SfPavementPackage* soilPackage, const SfPavementPackage* rockPackage,
                              SfLayerId layerId, const GrPolygonSet* set) {
  const int index = iSfPavementLayerIndex(iSfLayerIdGetNumber(layerId));
  if (!boSfPavementSlotIsValid(index)) return 1;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfCode code = iSfSectPtGetCode(p);
    if (boSfCodeIsMajorAtLeast4(code)) continue;
    const int choice =
        iSfXsBuildPackageAtPt(section, line, p, pavement, rockPackage, soilPackage, set, SideOfOffset(p), 0);
    const SfPavementPackage* package = nullptr;
    if (choice == 0 && soilPackage) package = soilPackage;
    else if (choice == 1 && rockPackage) package = rockPackage;
    const SfPavementSurface* s = pSfPavementPackageFindSurface(package, code);
    if (s && dSfPavementSurfaceGetThickness(s, index) > 0.0) return 0;
  }
  return 1;
}

int boSfXsBuildLayer73CutAntifreeze(const SfDb* db, const SfSection* section, const SfPavement* pavement,
                                    const GrPolygonSet* set, int layerNumber) {
  if (layerNumber != 73) return 0;
  return boSfPavementUseCutAntifreeze(pavement, Theo(db, section, 0), Theo(db, section, 2), set) ? 1 : 0;
}

int boSfXsBuildLayerPresent(const SfDb* db, const SfSection* section, const SfPavement* pavement,
                            const GrPolygonSet* set, int soilOrRock, int layerCode, int testAntifreeze) {
  if (testAntifreeze && boSfXsBuildLayer73CutAntifreeze(db, section, pavement, set, layerCode)) return 0;
  const SfSectionLine* line0 = Theo(db, section, 0);
  if (!line0) return 0;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p)) {
    const SfCode code = iSfSectPtGetCode(p);
    if (boSfCodeIsMajorAtLeast4(code)) continue;
    int outside = 1;
    const double t =
        dSfPavementLayerThicknessAt(pavement, section->chainage, layerCode, code, soilOrRock, 0, &outside, line0);
    if (!outside && boSfPavementThicknessIsValue(t) && !boGeoEqual(t, 0.0)) return 1;
  }
  return 0;
}

int boSfXsBuildSameLayerValue(const SfPavementPackage* packageA, const SfPavementPackage* packageB,
                              SfCode surfaceNumber, int layerCode, const SfSectionLine* line) {
  return boGeoEqual(dSfPavementPackageLayerValue(packageA, layerCode, surfaceNumber, line),
                    dSfPavementPackageLayerValue(packageB, layerCode, surfaceNumber, line))
             ? 1
             : 0;
}
