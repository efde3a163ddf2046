// Profile crossings with polygons.
#include "calc/polycross.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/owners.h"
#include "calc/regions.h"
#include "calc/sectpolygons.h"
#include "design/surfwidth.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kEdgeTol = 0.001;    // edge skip and the minimum distance of a stretch crossing
constexpr double kRefTol = 0.0005;    // a crossing this near the reference point is the point itself
constexpr double kVertexTol = 0.0005;  // a polygon vertex this near a stretch lies on it
constexpr double kIndexPad = 1e-6;    // x ranges of the index are widened by this

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// The crossings the host reports for the element that lie on the element (flag 0): its first one, and
// with second set its second one too (a curve may cross a stretch twice).
template <typename Take>
void HostCrossings(const GrPolygon* polygon, const GrElm* e, const GeoPoint2d& a, const GeoPoint2d& b, bool second,
                   const Take& take) {
  GeoPoint2d x[2];
  int f[2] = {1, 1};
  const int n = iYgElmIntersectLine(polygon, e, a, b, &x[0], &x[1], &f[0], &f[1]);
  for (int k = 0; k < n && k < (second ? 2 : 1); ++k)
    if (f[k] == 0) take(x[k]);
}

// The straight stretch of a polygon element, from its vertex to the next one (the part's first for
// the element that closes it); false when there is none.
bool Stretch(const GrPolygon* polygon, const GrElm* e, GeoPoint2d* a, GeoPoint2d* b) {
  const GeoPoint2d* p = pLiElmGetP2d(polygon, e);
  const GeoPoint2d* q = pLiElmGetEndP2d(polygon, e);
  if (!p || !q) return false;
  *a = *p;
  *b = *q;
  return true;
}

bool Within(const GeoPoint2d& p, const GeoPoint2d& q, double tol) { return dGeoDistance(&p, &q) <= tol; }

// The point lies within kVertexTol of the stretch a-b.
bool NearStretch(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& v) {
  return dGeoSegmentDistSq(a.x, a.y, b.x, b.y, v.x, v.y) <= kVertexTol * kVertexTol;
}

// The point lies within kVertexTol of the line through a and b (a and b apart).
bool NearLine(const GeoPoint2d& a, const GeoPoint2d& b, double len, const GeoPoint2d& v) {
  return std::fabs((b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x)) <= kVertexTol * len;
}

// Two straight stretches lie along each other: both ends of the shorter lie within kVertexTol of the
// longer's line, whose direction their rounding hardly moves. A shorter one of no more than kEdgeTol
// has no direction to tell.
bool AlongEachOther(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& p, const GeoPoint2d& q) {
  const double ab = dGeoDistance(&a, &b), pq = dGeoDistance(&p, &q);
  if (std::min(ab, pq) <= kEdgeTol) return false;
  return ab >= pq ? NearLine(a, b, ab, p) && NearLine(a, b, ab, q) : NearLine(p, q, pq, a) && NearLine(p, q, pq, b);
}

// The crossings of the polygon's elements (all of them, or the given ones) with the stretch a-b, the
// same whichever way the ring runs: where the stretch passes through a vertex or runs along an edge,
// the host's answer turns on the rounding of an element's parameter at its ends and on the direction
// of the element.
// - A vertex (an element's start or end) within 0.0005 of the stretch is a crossing at the vertex
//   itself, whichever of its two elements the host would have reported it on.
// - The host's first crossing on an element (flag 0), and with second set its second one too, counts
//   elsewhere: within 0.0005 of such a vertex the vertex stands for it, and on a straight element lying
//   along the stretch (the ends of the shorter of the two within 0.0005 of the longer's line) it is
//   left out, for it falls anywhere on the overlap; the ends of the overlap that are vertices count
//   instead. The stretch that closes a ring (the element that ends a part: invisible, or the last,
//   which reads as an end) is straight too, so an edge is judged alike wherever the ring starts.
template <typename Elements>
std::vector<GeoPoint2d> Crossings(const GrPolygon* polygon, const Elements& forEach, const GeoPoint2d& a,
                                  const GeoPoint2d& b, bool second = false) {
  std::vector<GeoPoint2d> out, host;
  forEach([&](const GrElm* e) {
    GeoPoint2d p, q;
    bool along = false;
    if (Stretch(polygon, e, &p, &q)) {
      if (NearStretch(a, b, p)) out.push_back(p);
      if (NearStretch(a, b, q)) out.push_back(q);
      const int type = YgElmGetType(e);
      along = (type == kGrElmStraight || type == kGrElmInvisible || type == kGrElmEnd) && AlongEachOther(a, b, p, q);
    }
    if (!along) HostCrossings(polygon, e, a, b, second, [&](const GeoPoint2d& x) { host.push_back(x); });
  });
  const size_t vertices = out.size();
  for (const GeoPoint2d& x : host) {
    const auto first = out.begin(), last = out.begin() + static_cast<std::ptrdiff_t>(vertices);
    if (std::none_of(first, last, [&](const GeoPoint2d& v) { return Within(x, v, kVertexTol); })) out.push_back(x);
  }
  return out;
}

// A crossing near the polygon's extent lines, which the edge skip leaves out.
bool OnExtentEdge(const GeoBox2d& box, const GeoPoint2d& x) {
  return std::fabs(x.x - box.minX) < kEdgeTol || std::fabs(x.x - box.maxX) < kEdgeTol ||
         std::fabs(x.y - box.minY) < kEdgeTol || std::fabs(x.y - box.maxY) < kEdgeTol;
}

// The running choice of the best crossing by distance from a start point.
struct Best {
  explicit Best(int farthest) : far(farthest != 0), dist(farthest ? -kSfXsFar : kSfXsFar) {}
  bool Better(double d) const { return far ? d > dist : d < dist; }
  void Take(const GeoPoint2d& x, double d) {
    at = x;
    dist = d;
    found = true;
  }
  bool far;
  double dist;
  GeoPoint2d at{};
  bool found = false;
};

// The rules a crossing of one stretch is counted by.
struct Rules {
  GeoPoint2d from;                       // distances are taken from here
  int farthest = 0;
  bool skipEdges = false;                // edge skip
  double minDist = -1.0;                 // a crossing must lie farther than this from `from`
  const SfSectionPoint* ref = nullptr;   // a crossing at this point does not count
  bool second = false;                   // an element's second crossing counts too
};

// Walks the given elements of the polygon (all of them for a null list) and keeps the best crossing.
bool CrossStretch(const GrPolygon* polygon, const std::vector<const GrElm*>* elms, const GeoPoint2d& a,
                  const GeoPoint2d& b, const Rules& rules, GeoPoint2d* out) {
  GeoBox2d box{};
  if (rules.skipEdges) vYgPolygonGetExtent(polygon, &box);
  Best best(rules.farthest);
  auto elements = [&](const auto& each) {
    if (elms) {
      for (const GrElm* e : *elms) each(e);
    } else {
      for (const GrElm* e = YgElmGetFirst(polygon); e; e = YgElmGetNext(e)) each(e);
    }
  };
  for (const GeoPoint2d& x : Crossings(polygon, elements, a, b, rules.second)) {
    if (rules.skipEdges && OnExtentEdge(box, x)) continue;
    if (rules.ref && std::fabs(x.x - rules.ref->offset) < kRefTol && std::fabs(x.y - rules.ref->height) < kRefTol)
      continue;
    double d = dGeoDistance(&rules.from, &x);
    if (best.Better(d) && d > rules.minDist) best.Take(x, d);
  }
  if (!best.found) return false;
  if (out) *out = best.at;
  return true;
}

// The neighbour a segment of the point is drawn from, when both ends are defined points.
const SfSectionPoint* SegmentFrom(const SfSectionPoint* point, int useNext) {
  if (!Defined(point)) return nullptr;
  const SfSectionPoint* n = useNext ? pSfSectPtGetNext(point) : pSfSectPtGetPrev(point);
  return Defined(n) ? n : nullptr;
}

bool SideAsked(int side, int wanted) { return side == 0 || side == wanted; }

// The stretch runs along a side or the bottom of the extent: both its ends lie within kEdgeTol of
// the extent's minimum x, its maximum x or its minimum y.
bool AlongExtent(const GeoBox2d& box, const GeoPoint2d& a, const GeoPoint2d& b) {
  auto near = [](double v, double edge) { return std::fabs(v - edge) < kEdgeTol; };
  return (near(a.x, box.minX) && near(b.x, box.minX)) || (near(a.x, box.maxX) && near(b.x, box.maxX)) ||
         (near(a.y, box.minY) && near(b.y, box.minY));
}

// The pieces of a line that lie along the extent's sides and bottom (both ends of a segment between
// two defined points within kEdgeTol of the extent's minimum x, maximum x or minimum y), merged where
// they meet, as spans along each of the three. The area below the line over its own extent does not
// always keep them as edges of their own: its builder runs a vertical piece at the line's end and the
// side it adds below it as one edge, and a stretch at the line's lowest height bounds no area and is
// left out. So they are crossed here, apart from the polygon.
class ExtentPieces {
 public:
  ExtentPieces(const SfSectionLine* line, const GeoBox2d& box) : box_(box) {
    const SfSectionPoint* prev = nullptr;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
      if (!Defined(p)) {
        prev = nullptr;
        continue;
      }
      if (prev) Add(SfSectPtXY(prev), SfSectPtXY(p));
      prev = p;
    }
    for (std::vector<Span>& spans : along_) Merge(&spans);
  }
  // The point lies on one of the pieces (within kEdgeTol).
  bool Holds(const GeoPoint2d& x) const {
    for (int k = 0; k < 3; ++k) {
      double v = Along(k, x);
      if (On(k, x) && Find(k, &v, kEdgeTol)) return true;
    }
    return false;
  }
  // Hands each crossing of the stretch a-b with the pieces to take: where the stretch crosses a side
  // or the bottom within kVertexTol of a piece there (at the piece's end when beyond it). A stretch
  // running along a side or the bottom crosses nothing here.
  template <typename Take>
  void Cross(const GeoPoint2d& a, const GeoPoint2d& b, const Take& take) const {
    for (int k = 0; k < 3; ++k) {
      const double ca = Across(k, a), cb = Across(k, b);
      if (along_[k].empty() || ca == cb) continue;
      const double t = (Edge(k) - ca) / (cb - ca);
      if (t < 0.0 || t > 1.0) continue;
      double v = Along(k, a) + t * (Along(k, b) - Along(k, a));
      if (!Find(k, &v, kVertexTol)) continue;
      take(k == 2 ? GeoPoint2d{v, Edge(k)} : GeoPoint2d{Edge(k), v});
    }
  }

 private:
  struct Span {
    double lo, hi;
  };
  // k 0: the extent's minimum x, 1: its maximum x (spans in y), 2: its minimum y (spans in x).
  double Edge(int k) const { return k == 0 ? box_.minX : k == 1 ? box_.maxX : box_.minY; }
  static double Across(int k, const GeoPoint2d& p) { return k == 2 ? p.y : p.x; }
  static double Along(int k, const GeoPoint2d& p) { return k == 2 ? p.x : p.y; }
  bool On(int k, const GeoPoint2d& p) const { return std::fabs(Across(k, p) - Edge(k)) < kEdgeTol; }
  // The span of side k that holds *v within tol; *v is put onto it.
  bool Find(int k, double* v, double tol) const {
    const std::vector<Span>& spans = along_[k];
    // The last span starting at or before v is the only one that can hold it (they lie apart).
    auto it = std::upper_bound(spans.begin(), spans.end(), *v + tol,
                               [](double u, const Span& sp) { return u < sp.lo; });
    if (it == spans.begin() || std::prev(it)->hi < *v - tol) return false;
    *v = std::clamp(*v, std::prev(it)->lo, std::prev(it)->hi);
    return true;
  }
  void Add(const GeoPoint2d& a, const GeoPoint2d& b) {
    for (int k = 0; k < 3; ++k)
      if (On(k, a) && On(k, b))
        along_[k].push_back({std::min(Along(k, a), Along(k, b)), std::max(Along(k, a), Along(k, b))});
  }
  static void Merge(std::vector<Span>* spans) {
    std::sort(spans->begin(), spans->end(), [](const Span& x, const Span& y) { return x.lo < y.lo; });
    std::vector<Span> merged;
    for (const Span& s : *spans) {
      if (!merged.empty() && s.lo <= merged.back().hi + kEdgeTol) merged.back().hi = std::max(merged.back().hi, s.hi);
      else merged.push_back(s);
    }
    spans->swap(merged);
  }

  GeoBox2d box_;
  std::vector<Span> along_[3];
};

}  // namespace

// ---- index ----

SfXsPolygonIndex::SfXsPolygonIndex(const GrPolygon* polygon) : polygon_(polygon) {
  int order = 0;
  for (const GrElm* e = YgElmGetFirst(polygon); e; e = YgElmGetNext(e), ++order) {
    const GeoPoint2d* p = pLiElmGetP2d(polygon, e);
    const GeoPoint2d* q = pLiElmGetEndP2d(polygon, e);
    if (!p || !q) continue;
    Entry en{e, std::min(p->x, q->x), std::max(p->x, q->x), order};
    const int type = YgElmGetType(e);
    if (type != kGrElmStraight && type != kGrElmInvisible && type != kGrElmEnd) {
      // A curve stays within its length of its start.
      const double len = dLiElmLength(polygon, e);
      en.lo = std::min(en.lo, p->x - len);
      en.hi = std::max(en.hi, p->x + len);
    }
    en.lo -= kIndexPad;
    en.hi += kIndexPad;
    entries_.push_back(en);
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.lo < b.lo; });
  maxHi_.resize(entries_.size());
  Build(0, entries_.size());
}

double SfXsPolygonIndex::Build(size_t l, size_t r) {
  if (l >= r) return -std::numeric_limits<double>::infinity();
  size_t m = l + (r - l) / 2;
  maxHi_[m] = std::max({entries_[m].hi, Build(l, m), Build(m + 1, r)});
  return maxHi_[m];
}

void SfXsPolygonIndex::Query(size_t l, size_t r, double lo, double hi, std::vector<const Entry*>* out) const {
  if (l >= r) return;
  size_t m = l + (r - l) / 2;
  if (maxHi_[m] < lo) return;
  Query(l, m, lo, hi, out);
  if (entries_[m].lo > hi) return;
  if (entries_[m].hi >= lo) out->push_back(&entries_[m]);
  Query(m + 1, r, lo, hi, out);
}

std::vector<const GrElm*> SfXsPolygonIndex::Meeting(double lo, double hi) const {
  std::vector<const Entry*> hits;
  Query(0, entries_.size(), lo, hi, &hits);
  std::sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<const GrElm*> out;
  out.reserve(hits.size());
  for (const Entry* h : hits) out.push_back(h->elm);
  return out;
}

// ---- crossings ----

int boSfXsBuildPolygonCrossLine(const GrPolygon* polygon, const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* out,
                                int farthest, int keepEdges) {
  if (!polygon || !a || !b) return 0;
  Rules rules{*a, farthest, keepEdges == 0, kEdgeTol, nullptr};
  return CrossStretch(polygon, nullptr, *a, *b, rules, out) ? 1 : 0;
}

int boSfXsBuildPolygonSlopeDist(const GrPolygon* polygon, const SfSectionPoint* point, double slope,
                                double* outDistance, int side) {
  if (!polygon || !Defined(point)) return 0;
  const GeoPoint2d a = SfSectPtXY(point);
  const float bx = static_cast<float>(side == 1 ? a.x - kSfXsFar : a.x + kSfXsFar);
  const GeoPoint2d b{bx, a.y + slope * kSfXsFar};
  // Nearest by distance from A, strictly within kSfXsFar; either crossing of a curve counts.
  Rules rules{a, 0, false, -1.0, nullptr, true};
  GeoPoint2d x;
  if (!CrossStretch(polygon, nullptr, a, b, rules, &x)) return 0;
  if (outDistance) *outDistance = std::fabs(a.x - x.x);
  return 1;
}

int boSfXsBuildBoxSlopeDist(const GeoBox2d* box, const SfSectionPoint* point, double slope, double* outDistance,
                            int side) {
  if (!box) return 0;
  SfCalcHostLinePtr polygon(YgPolygonCreate(0, kGrElmDataMin, 0));
  if (!polygon) return 0;
  for (GeoPoint2d c : {GeoPoint2d{box->minX, box->minY}, GeoPoint2d{box->minX, box->maxY},
                       GeoPoint2d{box->maxX, box->maxY}, GeoPoint2d{box->maxX, box->minY}})
    YgPolygonAddP2d(polygon.get(), nullptr, c);
  return boSfXsBuildPolygonSlopeDist(polygon.get(), point, slope, outDistance, side);
}

int boSfXsBuildRaisedBoxSlopeDist(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const GrPolygon* polygon, const SfSectionLine* /*line*/,
                                  const SfSectionPoint* point, int side, double slope, double* outDistance) {
  if (!polygon) return 0;
  if (!boSfSurfaceOuterCat7Undefined(db, group, surface, section, point, side)) return 0;
  GeoBox2d box;
  vYgPolygonGetExtent(polygon, &box);
  box.maxY += 500.0;
  return boSfXsBuildBoxSlopeDist(&box, point, slope, outDistance, side);
}

int boSfXsBuildPolygonCrossInner(const GrPolygon* polygon, const SfSectionPoint* point, int side,
                                 const SfSectionPoint* refPoint, int farthest, int keepEdges, GeoPoint2d* out) {
  if (!polygon || !Defined(point)) return 0;
  const SfSectionPoint* q = pSfSectPtStepIn(point, side);
  if (!Defined(q)) return 0;
  const GeoPoint2d from = SfSectPtXY(q);
  Rules rules{from, farthest, keepEdges == 0, -1.0, refPoint};
  return CrossStretch(polygon, nullptr, from, SfSectPtXY(point), rules, out) ? 1 : 0;
}

int boSfXsBuildPolygonCrossStretch(const GrPolygon* polygon, const GeoPoint2d* a, const GeoPoint2d* b, int farthest,
                                   int keepEdges, GeoPoint2d* out) {
  if (!polygon || !a || !b) return 0;
  Rules rules{*a, farthest, keepEdges == 0, -1.0, nullptr};
  return CrossStretch(polygon, nullptr, *a, *b, rules, out) ? 1 : 0;
}

int boSfXsBuildPtMoveToPolygon(const GrPolygon* polygon, SfSectionPoint* point, int side,
                               const SfSectionPoint* refPoint, int farthest, int keepEdges) {
  GeoPoint2d x;
  if (!boSfXsBuildPolygonCrossInner(polygon, point, side, refPoint, farthest, keepEdges, &x)) return 0;
  vSfSectPtSetXY(point, &x);
  return 1;
}

int boSfXsBuildPtMoveToOutline(const GrPolygon* polygon, SfSectionPoint* point, int side,
                               const SfSectionLine* line) {
  const SfSectionPoint* q = Defined(point) ? pSfSectPtStepIn(point, side) : nullptr;
  if (!polygon || !Defined(q)) return 0;
  const GeoPoint2d from = SfSectPtXY(q), to = SfSectPtXY(point);
  GeoBox2d box{};
  vYgPolygonGetExtent(polygon, &box);
  Best best(0);
  // With a line, its own pieces along the extent stand too (crossed apart from the polygon).
  std::optional<ExtentPieces> pieces;
  if (line) pieces.emplace(line, box);
  // The elements that stand on something; Q on one of them, or on a piece of the line, is its own
  // crossing.
  std::vector<const GrElm*> standing;
  bool startOn = pieces && pieces->Holds(from);
  for (const GrElm* e = YgElmGetFirst(polygon); e && !startOn; e = YgElmGetNext(e)) {
    GeoPoint2d a, b;
    if (!Stretch(polygon, e, &a, &b) || AlongExtent(box, a, b)) continue;
    startOn = boGeoEqual(a.x, b.x) && boGeoEqual(a.y, b.y)
                  ? dGeoDistance(&a, &from) <= kEdgeTol
                  : dGeoSegmentDistSq(a.x, a.y, b.x, b.y, from.x, from.y) <= kEdgeTol * kEdgeTol;
    standing.push_back(e);
  }
  if (startOn) {
    best.Take(from, 0.0);
  } else {
    auto consider = [&](const GeoPoint2d& x) {
      const double d = dGeoDistance(&from, &x);
      if (best.Better(d)) best.Take(x, d);
    };
    auto elements = [&](const auto& each) {
      for (const GrElm* e : standing) each(e);
    };
    for (const GeoPoint2d& x : Crossings(polygon, elements, from, to)) consider(x);
    if (pieces) pieces->Cross(from, to, consider);
  }
  if (!best.found) return 0;
  vSfSectPtSetXY(point, &best.at);
  return 1;
}

int boSfXsBuildPtMoveToRegion99(const GrPolygonSet* set, SfSectionPoint* point, int side, int keepEdges) {
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
  if (!p99) return 0;
  return boSfXsBuildPtMoveToPolygon(p99, point, side, nullptr, 0, keepEdges);
}

int boSfXsBuildPolygonCrossSeg(const GrPolygon* polygon, const SfSectionPoint* point, int useNext, GeoPoint2d* out,
                               int farthest) {
  const SfSectionPoint* n = SegmentFrom(point, useNext);
  if (!polygon || !n) return 0;
  const GeoPoint2d at = SfSectPtXY(point);
  Rules rules{at, farthest, false, -1.0, nullptr};
  return CrossStretch(polygon, nullptr, SfSectPtXY(n), at, rules, out) ? 1 : 0;
}

int boSfXsBuildPolygonCrossSegIndexed(const SfXsPolygonIndex& index, const SfSectionPoint* point, int useNext,
                                      GeoPoint2d* out, int farthest) {
  const SfSectionPoint* n = SegmentFrom(point, useNext);
  if (!index.polygon() || !n) return 0;
  const GeoPoint2d at = SfSectPtXY(point), from = SfSectPtXY(n);
  // Widened by the reach of a vertex that lies on the stretch.
  std::vector<const GrElm*> elms =
      index.Meeting(std::min(at.x, from.x) - kVertexTol, std::max(at.x, from.x) + kVertexTol);
  Rules rules{at, farthest, false, -1.0, nullptr};
  return CrossStretch(index.polygon(), &elms, from, at, rules, out) ? 1 : 0;
}

double dSfXsBuildDepthToPolygon(const SfSectionPoint* point, const GrPolygon* polygon) {
  if (!polygon || !Defined(point)) return kGeoUndefined;
  if (boSfXsBuildSectPtInPolygon(polygon, point)) return kGeoUndefined;
  const GeoPoint2d top = SfSectPtXY(point);
  const GeoPoint2d bottom{top.x, top.y - kSfXsFar};
  // Nearest crossing below: a vertex right under the point is reported by both its elements, but
  // only the distance is kept, so it counts as the one crossing it is.
  Rules rules{top, 0, false, -1.0, nullptr};
  GeoPoint2d x;
  if (!CrossStretch(polygon, nullptr, top, bottom, rules, &x)) return kGeoUndefined;
  return top.y - x.y;
}

int boSfXsBuildParallelCross(const GrPolygon* polygon, const SfSectionPoint* pointA, const SfSectionPoint* pointB,
                             int side, float* outOffset, float* outHeight) {
  const SfSectionPoint* q = pointB ? pSfSectPtStepIn(pointB, side) : nullptr;
  const SfSectionPoint* r = pointA ? pSfSectPtStepIn(pointA, side) : nullptr;
  if (!polygon || !Defined(q) || !Defined(r) || !Defined(pointA) || !Defined(pointB)) return 0;
  const double d = static_cast<double>(pointA->height) - r->height;
  const GeoPoint2d q0 = SfSectPtXY(q), b = SfSectPtXY(pointB);
  const GeoPoint2d first1{b.x, q0.y + d};
  GeoPoint2d x;
  if (boSfXsBuildPolygonCrossLine(polygon, &q0, &first1, &x, 0, 1)) {
    if (outOffset) *outOffset = static_cast<float>(x.x);
    if (outHeight) *outHeight = static_cast<float>(x.y);
    return 1;
  }
  // The first stretch's height at an offset needs B apart from Q.
  if (boGeoEqual(b.x, q0.x)) return 0;
  const GeoPoint2d second0{q0.x, b.y - d};
  if (!boSfXsBuildPolygonCrossLine(polygon, &second0, &b, &x, 0, 1)) return 0;
  if (outOffset) *outOffset = static_cast<float>(x.x);
  if (outHeight) *outHeight = static_cast<float>((x.x - q0.x) * d / (b.x - q0.x) + q0.y);
  return 1;
}

int boSfXsBuildClipAtPolygon(SfSectionLine* line, const GrPolygon* polygon, int side) {
  if (!line || !polygon) return 0;
  SfSectionPoint* centre = pSfSectLineAddCenterPt(line);
  const SfXsPolygonIndex index(polygon);
  int clipped = 0;
  for (int sd = 1; sd <= 2; ++sd) {
    if (!SideAsked(side, sd)) continue;
    SfSectionPoint* s = pSfSectLineGetFirstPtOnSide(line, sd);
    if (s && !boSfSectPtIsDefined(s)) s = pSfSectPtStepOut(s, sd);
    for (; s; s = pSfSectPtStepOut(s, sd)) {
      SfSectionPoint* t = pSfSectPtStepOut(s, sd);
      if (!t) break;
      GeoPoint2d x;
      if (!boSfXsBuildPolygonCrossSegIndexed(index, s, sd == 2, &x, 0)) continue;
      vSfSectPtSetXY(t, &x);
      for (SfSectionPoint* o = pSfSectPtStepOut(t, sd); o;) {
        SfSectionPoint* next = pSfSectPtStepOut(o, sd);
        vSfSectLineDeletePt(line, o);
        o = next;
      }
      clipped = 1;
      break;
    }
  }
  if (centre && pSfSectLineFindOffset(line, 0.0f) == centre) vSfSectLineDeletePt(line, centre);
  return clipped;
}

SfSectionPoint* SfXsBuildExtendToCorridor(const SfDb* db, const GrPolygonSet* set, const void* /*unused*/,
                                          const SfSectionLine* refLine, SfSectionLine* line, double slope, int side) {
  if (!line) return nullptr;
  SfCalcHostLinePtr corridor(SfPlanCorridorPolygon(db, refLine, 1, 1, 0.0, 0.0));
  SfSectionPoint* p = pSfSectLineExtendSide(line, side, 200.0, slope, kSfUndefined);
  if (!p) return nullptr;
  if (!boSfXsBuildPtMoveToOutline(corridor.get(), p, side, refLine)) {
    const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
    if (p99 && !boSfXsBuildPtMoveToOutline(p99, p, side, nullptr)) {
      vSfSectLineDeletePt(line, p);
      return nullptr;
    }
  }
  if (const SfSectionPoint* r = pSfSectLineFindOffsetInside(refLine, p->offset, side))
    vSfSectPtSetCode(p, iSfCodeAddMinor(iSfSectPtGetCode(r), side, 1));
  return p;
}
