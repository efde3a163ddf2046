// Polygon overlay (intersection, difference, union, clip to a box, joining with heights), region
// areas, point in polygon, the outline of a triangle net and the split of a polygon into one polygon
// per part.
//
// Polygons are read into plan regions as host/vx2gr_region.h describes (rings cleaned, fill rule, local
// origin) and overlaid there (GEOS). Before that, points of the two inputs that lie within the
// cleaning width of each other are brought together, so that edges shared up to rounding run through
// the same points. An overlay result is cleaned of what shared edges leave behind (repeated points,
// spikes, parts without width) and written one part per ring: each outer ring counter-clockwise,
// followed by its holes, clockwise. Result vertices take the heights of the input points they stand at,
// or, where GEOS moved them on a fallback, of the nearest input point within the cleaning width.
//
// Every overlay call leaves its outcome (done, empty, refused, failed) for
// iYgPolygonGetLastOverlayStatus; the point test, the net outline and the split leave it as it was
// (the point test reads curved polygons as the overlay does, outside any overlay call).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>  // the distances of the nearest-edge queries

#include "host/vx2gr_internal.h"
#include "host/vx2gr_region.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BgPoint = bg::model::point<double, 2, bg::cs::cartesian>;

// Heights along the edges of input rings: a point takes the height run linearly along the nearest
// edge; of edges that pass equally near (within the overlay's rounding), the one given first.
class EdgeHeights {
 public:
  void Add(const std::vector<GrRing>& rings) {
    for (const GrRing& r : rings) {
      for (size_t i = 0; i < r.size(); ++i) edges_.push_back({r[i], r[(i + 1) % r.size()]});
    }
  }
  void Build() {
    std::vector<Value> values;
    values.reserve(edges_.size());
    for (size_t i = 0; i < edges_.size(); ++i) {
      const Edge& e = edges_[i];
      Box box(BgPoint(std::min(e.a.x, e.b.x), std::min(e.a.y, e.b.y)),
              BgPoint(std::max(e.a.x, e.b.x), std::max(e.a.y, e.b.y)));
      values.emplace_back(box, i);
    }
    tree_ = Tree(values.begin(), values.end());  // bulk loading
  }
  double At(double x, double y, double near) const {
    std::vector<Value> hits;
    Box probe(BgPoint(x - near, y - near), BgPoint(x + near, y + near));
    tree_.query(bgi::intersects(probe), std::back_inserter(hits));
    if (hits.empty()) tree_.query(bgi::nearest(BgPoint(x, y), 8), std::back_inserter(hits));
    size_t best = edges_.size();
    double bestDist = 0.0, bestT = 0.0;
    for (const Value& v : hits) {
      double t = 0.0;
      double d = Distance(edges_[v.second], x, y, &t);
      bool better = best == edges_.size() || (d <= near && bestDist <= near ? v.second < best : d < bestDist);
      if (better) {
        best = v.second;
        bestDist = d;
        bestT = t;
      }
    }
    if (best == edges_.size()) return 0.0;
    const Edge& e = edges_[best];
    return e.a.z + bestT * (e.b.z - e.a.z);
  }

 private:
  struct Edge {
    GeoPoint3d a, b;  // ends in ring order
  };
  using Box = bg::model::box<BgPoint>;
  using Value = std::pair<Box, size_t>;
  using Tree = bgi::rtree<Value, bgi::rstar<16>>;
  static double Distance(const Edge& e, double x, double y, double* t) {
    double ex = e.b.x - e.a.x, ey = e.b.y - e.a.y, l2 = ex * ex + ey * ey;
    *t = l2 > 0.0 ? std::clamp(((x - e.a.x) * ex + (y - e.a.y) * ey) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(e.a.x + *t * ex - x, e.a.y + *t * ey - y);
  }
  std::vector<Edge> edges_;
  Tree tree_;
};

// Brings points of different rings that lie within tol of each other together, so that edges shared
// up to rounding run through the same points and the overlay leaves no sliver between them: a point
// near points of earlier rings moves onto the nearest of them; a point near an edge of another ring
// (away from the edge's ends) is added to that edge, with the height run along it. Every test uses the
// rings as given; the changes are made afterwards. The points are met in the order of x, each against
// the edges whose x-range reaches it (a line across a ring meets few of its edges).
void snapRings(const std::vector<GrRing*>& rings, double tol) {
  if (rings.size() < 2) return;
  struct Edge {
    double minX, maxX, minY, maxY;  // extent
    size_t ring, index;             // from point index of the ring to the next
  };
  struct Vertex {
    double x;
    size_t ring, index;
  };
  std::vector<Edge> edges;
  std::vector<Vertex> vertices;
  for (size_t r = 0; r < rings.size(); ++r) {
    const GrRing& ring = *rings[r];
    for (size_t i = 0; i < ring.size(); ++i) {
      const GeoPoint3d &a = ring[i], &b = ring[(i + 1) % ring.size()];
      edges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), r, i});
      vertices.push_back({a.x, r, i});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.minX < r.minX; });
  std::sort(vertices.begin(), vertices.end(), [](const Vertex& l, const Vertex& r) { return l.x < r.x; });
  struct Move {
    size_t ring, index;
    GeoPoint3d to;
  };
  struct Insert {
    size_t ring, edge;
    double t;
    GeoPoint3d p;
  };
  std::vector<Move> moves;
  std::vector<Insert> inserts;
  std::vector<const Edge*> active;  // edges whose x-range, widened by tol, may reach the points to come
  size_t next = 0;
  for (const Vertex& vx : vertices) {
    while (next < edges.size() && edges[next].minX - tol <= vx.x) active.push_back(&edges[next++]);
    const GeoPoint3d& v = (*rings[vx.ring])[vx.index];
    const GeoPoint3d* onto = nullptr;  // the nearest point of an earlier ring within tol
    double ontoDist = 0.0;
    for (size_t k = 0; k < active.size();) {
      const Edge& e = *active[k];
      if (e.maxX + tol < vx.x) {  // behind every point to come
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      ++k;
      if (e.ring == vx.ring || v.y < e.minY - tol || v.y > e.maxY + tol) continue;
      const GrRing& other = *rings[e.ring];
      const GeoPoint3d &a = other[e.index], &b = other[(e.index + 1) % other.size()];
      double da = std::hypot(v.x - a.x, v.y - a.y), db = std::hypot(v.x - b.x, v.y - b.y);
      if (da <= tol || db <= tol) {
        // Near a point of the other ring: the later ring's point moves onto the nearest such point.
        const GeoPoint3d& w = da <= db ? a : b;
        const double dw = std::min(da, db);
        const bool nearer = !onto || dw < ontoDist ||
                            (dw == ontoDist && (w.x < onto->x || (w.x == onto->x && w.y < onto->y)));
        if (e.ring < vx.ring && nearer) {
          onto = &w;
          ontoDist = dw;
        }
        continue;
      }
      double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
      double t = ((v.x - a.x) * ex + (v.y - a.y) * ey) / l2;
      if (!(t > 0.0 && t < 1.0)) continue;
      double d = std::fabs((v.x - a.x) * ey - (v.y - a.y) * ex) / std::sqrt(l2);
      if (d > 0.0 && d <= tol) inserts.push_back({e.ring, e.index, t, {v.x, v.y, a.z + t * (b.z - a.z)}});
    }
    if (onto && !grSamePlan(v, *onto)) moves.push_back({vx.ring, vx.index, {onto->x, onto->y, v.z}});
  }
  for (const Move& m : moves) (*rings[m.ring])[m.index] = m.to;
  if (inserts.empty()) return;
  std::sort(inserts.begin(), inserts.end(), [](const Insert& l, const Insert& r) {
    return std::tie(l.ring, l.edge, l.t) < std::tie(r.ring, r.edge, r.t);
  });
  for (size_t k = 0; k < inserts.size();) {
    const size_t r = inserts[k].ring;
    GrRing& ring = *rings[r];
    GrRing out;
    out.reserve(ring.size() + 4);
    for (size_t i = 0; i < ring.size(); ++i) {
      out.push_back(ring[i]);
      for (; k < inserts.size() && inserts[k].ring == r && inserts[k].edge == i; ++k) {
        if (!grSamePlan(inserts[k].p, out.back())) out.push_back(inserts[k].p);
      }
    }
    while (out.size() > 1 && grSamePlan(out.back(), out.front())) out.pop_back();
    ring = std::move(out);
  }
}

// The reading of the inputs of one overlay: their rings, the common origin and their regions.
struct OverlayInputs {
  std::vector<GrRing> rings[2];  // rings of each input, brought together and cleaned
  GeoPoint2d origin{0.0, 0.0};   // local origin of the regions
  GrRegion region[2];            // region of each input
  double extent = 0.0;           // largest distance of an input point from the origin, per axis
  double scale = 1.0;            // size of the coordinates: at least 1, the origin's and the extent
  double width = 0.0;            // narrowest width the cleaning keeps

  // Reads a and b (b may be null); false when either is no valid region.
  bool Read(const GrLine* a, const GrLine* b, int fillRule) {
    if (!grPolygonRings(a, &rings[0]) || (b && !grPolygonRings(b, &rings[1]))) return false;
    GeoBox2d box;
    grBoxEmpty(&box);
    grRingsToBox(rings[0], &box);
    grRingsToBox(rings[1], &box);
    if (box.minX <= box.maxX) {
      origin = grOverlayOrigin(box);
      extent = std::max({std::fabs(box.minX - origin.x), std::fabs(box.maxX - origin.x),
                         std::fabs(box.minY - origin.y), std::fabs(box.maxY - origin.y)});
      scale = std::max({1.0, std::fabs(origin.x), std::fabs(origin.y)}) + extent;
    }
    width = grRegionCleanWidth(scale);
    std::vector<GrRing*> all;
    for (auto& set : rings) {
      for (GrRing& r : set) all.push_back(&r);
    }
    snapRings(all, width);
    for (auto& set : rings) grRingsClean(&set, width);
    return grRegionOfRings(rings[0], fillRule, origin, width, &region[0]) &&
           grRegionOfRings(rings[1], fillRule, origin, width, &region[1]);
  }
};

// Outer parts from left to right: by the smallest x of the outer ring, then by its smallest y.
void sortLeftToRight(GrRegion* region) {
  std::vector<std::pair<std::pair<double, double>, size_t>> keys;
  for (size_t i = 0; i < region->size(); ++i) {
    double mx = HUGE_VAL, my = HUGE_VAL;
    for (const GeoPoint2d& p : (*region)[i].outer) {
      mx = std::min(mx, p.x);
      my = std::min(my, p.y);
    }
    keys.push_back({{mx, my}, i});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  GrRegion sorted;
  sorted.reserve(region->size());
  for (const auto& k : keys) sorted.push_back(std::move((*region)[k.second]));
  *region = std::move(sorted);
}

// How result vertices get their heights: the input point at the same plan point, else the nearest
// input point within the cleaning width (a vertex GEOS moved on a fallback), else (with edges) the
// height along the input edge they lie on, else 0.
struct HeightSource {
  const GrPointHeights* points = nullptr;  // input points
  const EdgeHeights* edges = nullptr;    // input edges, null: 0 off the input points
  double width = 0.0;                    // the cleaning width: how far a moved vertex may stand off its point
  double near = 0.0;                     // distance within which a point lies on an edge
  double At(double x, double y) const {
    double z = 0.0;
    if (points->Find(x, y, &z) || points->Near(x, y, width, &z)) return z;
    return edges ? edges->At(x, y, near) : 0.0;
  }
};

// Appends a ring, moved back from the origin, as a new part of dst, leaving out points within tol of
// the point kept before them (and a last point within tol of the first).
void appendRing(GrLine* dst, const GrPlanRing& ring, const GeoPoint2d& origin, const HeightSource& heights,
                double tol) {
  std::vector<GeoPoint2d> pts;
  pts.reserve(ring.size());
  for (const GeoPoint2d& q : ring) {
    GeoPoint2d p{q.x + origin.x, q.y + origin.y};
    if (!pts.empty() && std::hypot(p.x - pts.back().x, p.y - pts.back().y) <= tol) continue;
    pts.push_back(p);
  }
  while (pts.size() > 1 && std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) <= tol) {
    pts.pop_back();
  }
  if (pts.size() < 3) return;
  bool first = true;
  for (const GeoPoint2d& p : pts) {
    GeoPoint3d q{p.x, p.y, heights.At(p.x, p.y)};
    if (first && dst->last) {
      LiLineAddPInvisible(dst, nullptr, q);
    } else {
      LiLineAddP(dst, nullptr, q);
    }
    first = false;
  }
}

void appendRegion(GrLine* dst, const GrRegion& region, const GeoPoint2d& origin, const HeightSource& heights,
                  double tol) {
  for (const GrRegionPart& part : region) {
    appendRing(dst, part.outer, origin, heights, tol);
    for (const GrPlanRing& hole : part.holes) appendRing(dst, hole, origin, heights, tol);
  }
}

GrPolygon* clipPolygons(const GrPolygon* a, const GrPolygon* b, int op, int fillRule, bool sort) {
  if (!a || !b || op < kGrClipIntersection || op > kGrClipUnion) {
    grOverlayRefuse("a polygon is null or the operation unknown");
    return nullptr;
  }
  OverlayInputs in;
  GrRegion res;
  if (!in.Read(a, b, fillRule) || !grRegionOverlay(in.region[0], in.region[1], op, in.width, &res) || res.empty())
    return nullptr;
  if (sort) sortLeftToRight(&res);
  GrPointHeights points;
  points.Add(in.rings[0]);
  points.Add(in.rings[1]);
  points.Build();
  GrPolygon* out = YgPolygonCreate(0, 0, boLiLineIs3d(a) || boLiLineIs3d(b));
  appendRegion(out, res, in.origin, HeightSource{&points, nullptr, in.width, 0.0}, 0.0);
  if (!out->first) {
    vYgPolygonDelete(out);
    return nullptr;
  }
  vLiLineSetAsPolygon(out, 1);
  return out;
}

bool connectPreserve3d(GrPolygon* dst, const GrPolygon* src) {
  if (!dst || !src || dst == src) {
    grOverlayRefuse("a polygon is null or both are one");
    return false;
  }
  OverlayInputs in;
  GrRegion res;
  if (!in.Read(dst, src, kGrFillEvenOdd) || !grRegionOverlay(in.region[0], in.region[1], kGrClipUnion, in.width, &res) ||
      res.empty())
    return false;
  GrPointHeights points;
  points.Add(in.rings[0]);
  points.Add(in.rings[1]);
  points.Build();
  EdgeHeights edges;
  edges.Add(in.rings[0]);
  edges.Add(in.rings[1]);
  edges.Build();
  // Made vertices lie on their edges to the overlay's rounding, which grows with the coordinates.
  HeightSource heights{&points, &edges, in.width, 1e-9 + 1e-13 * in.scale};
  // The result is written to a new line first, so that dst keeps its elements until it is complete.
  GrLine* joined = LiLineCreate(0, 0, 1);
  appendRegion(joined, res, in.origin, heights, 0.0);
  bool any = joined->first != nullptr;
  if (any) {
    if (boLiLineIs3d(src)) vLiLineSetAs3d(dst);
    vLiLineDeleteElms(dst);
    boLiLineAddElements(dst, joined);
    vLiLineSetAsPolygon(dst, 1);
  }
  vLiLineDelete(joined);
  return any;
}

bool copyWithClip(GrLine* dst, const GrPolygon* polygon, const GeoBox2d* box, double tol) {
  if (!dst || !polygon || !box || dst == polygon) {
    grOverlayRefuse("an argument is null or the line is the polygon");
    return false;
  }
  if (!(box->minX < box->maxX) || !(box->minY < box->maxY) || !grCoordinateTaken(box->minX) ||
      !grCoordinateTaken(box->maxX) || !grCoordinateTaken(box->minY) || !grCoordinateTaken(box->maxY)) {
    grOverlayRefuse("the box is empty, not finite or too large");
    return false;
  }
  std::vector<GrRing> rings;
  if (!grPolygonRings(polygon, &rings)) return false;
  GeoBox2d all = *box;
  grRingsToBox(rings, &all);
  const GeoPoint2d o = grOverlayOrigin(all);
  double scale = std::max({1.0, std::fabs(all.minX), std::fabs(all.maxX), std::fabs(all.minY), std::fabs(all.maxY)});
  const double width = grRegionCleanWidth(scale);
  grRingsClean(&rings, width);
  GrRegion region, res;
  if (!grRegionOfRings(rings, kGrFillEvenOdd, o, width, &region) || region.empty()) return false;
  GrRegion boxRegion{{{{box->minX - o.x, box->minY - o.y},
                       {box->maxX - o.x, box->minY - o.y},
                       {box->maxX - o.x, box->maxY - o.y},
                       {box->minX - o.x, box->maxY - o.y}},
                      {}}};
  if (!grRegionOverlay(region, boxRegion, kGrClipIntersection, width, &res) || res.empty()) return false;
  GrPointHeights points;
  points.Add(rings);
  points.Build();
  int before = iLiElmGetCount(dst);
  appendRegion(dst, res, o, HeightSource{&points, nullptr, width, 0.0}, tol > 0.0 ? tol : 0.0);
  if (iLiElmGetCount(dst) == before) return false;
  vLiLineSetAsPolygon(dst, 1);
  return true;
}

// Runs an overlay call with its outcome: empty when it answers null or false.
template <class F>
auto withOutcome(F call) {
  GrOverlayCall outcome;
  auto result = call();
  if (result) outcome.Made();
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Overlay operations

GrPolygon* pYgPolygonPolygonClip(const GrPolygon* a, const GrPolygon* b, int op) {
  return withOutcome([&] { return clipPolygons(a, b, op, kGrFillEvenOdd, false); });
}

GrPolygon* pYgPolygonPolygonClipAndSortPartsForIslands(const GrPolygon* a, const GrPolygon* b, int op, int flags) {
  return withOutcome([&] {
    return clipPolygons(a, b, op, (flags & kGrClipNonZero) ? kGrFillNonZero : kGrFillEvenOdd,
                        (flags & kGrClipSortIslands) != 0);
  });
}

bool boYgPolygonConnectPreserve3d(GrPolygon* dst, const GrPolygon* src) {
  return withOutcome([&] { return connectPreserve3d(dst, src); });
}

double dYgPolygonRegionArea(const GrPolygon* polygon, int fillRule) {
  GrOverlayCall outcome;
  OverlayInputs in;
  if (!polygon) {
    grOverlayRefuse("the polygon is null");
    return -1.0;
  }
  if (!in.Read(polygon, nullptr, fillRule)) return -1.0;
  if (!in.region[0].empty()) outcome.Made();
  return grRegionArea(in.region[0]);
}

bool boLiLineElmsCopyWithClip(GrLine* dst, const GrPolygon* polygon, const GeoBox2d* box, double tol) {
  return withOutcome([&] { return copyWithClip(dst, polygon, box, tol); });
}

int iYgPolygonRemoveShorterElementsThan(GrPolygon* polygon, int reserved, double minLength) {
  return iLiLineRemoveShorterElementsThan(polygon, reserved, minLength);
}

bool boYgPolygonCheckPointInside(const GrPolygon* polygon, const GeoPoint2d& p) {
  if (!polygon || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const double eps = 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)});
  // The rings as the overlay reads them; straight-edged polygons (the usual case) straight from their
  // elements into buffers kept by the thread, others through the ring reading.
  thread_local std::vector<GeoPoint2d> pts;  // the rings' points, one ring after the other
  thread_local std::vector<size_t> ends;     // where each ring ends in pts
  pts.clear();
  ends.clear();
  bool curved = false;
  size_t start = 0;
  auto closePart = [&] {
    while (pts.size() > start + 1 && pts.back().x == pts[start].x && pts.back().y == pts[start].y) pts.pop_back();
    if (pts.size() - start < 3) {
      pts.resize(start);
    } else {
      ends.push_back(pts.size());
      start = pts.size();
    }
  };
  for (const GrElm* e = polygon->first; e && !curved; e = e->next) {
    if (!std::isfinite(e->xy.x) || !std::isfinite(e->xy.y)) return false;
    const int type = LiElmGetType(e);
    curved = grElmIsCurve(type);
    if (pts.size() == start || pts.back().x != e->xy.x || pts.back().y != e->xy.y) pts.push_back(e->xy);
    if (grElmEndsPart(type)) closePart();
  }
  if (pts.size() > start) closePart();
  if (curved) {
    std::vector<GrRing> rings;
    if (!grPolygonRings(polygon, &rings)) return false;
    pts.clear();
    ends.clear();
    for (const GrRing& r : rings) {
      for (const GeoPoint3d& q : r) pts.push_back({q.x, q.y});
      ends.push_back(pts.size());
    }
  }
  bool inside = false;
  start = 0;
  for (size_t end : ends) {
    const size_t n = end - start;
    for (size_t i = 0; i < n; ++i) {
      const GeoPoint2d& a = pts[start + i];
      const GeoPoint2d& b = pts[start + (i + 1) % n];
      // On the border?
      if (p.x >= std::min(a.x, b.x) - eps && p.x <= std::max(a.x, b.x) + eps && p.y >= std::min(a.y, b.y) - eps &&
          p.y <= std::max(a.y, b.y) + eps) {
        double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
        double t = l2 > 0.0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / l2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        if (std::hypot(a.x + t * ex - p.x, a.y + t * ey - p.y) <= eps) return true;
      }
      // Crossing of the ray from p towards growing x.
      if ((a.y > p.y) != (b.y > p.y)) {
        double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
      }
    }
    start = end;
  }
  return inside;
}

bool boTrNetGenerateLimitContours(int /*mode*/, const GrNet* net, GrPolygon* polygon) {
  if (!net || !polygon) return false;
  const auto& pts = net->pts;
  const int np = static_cast<int>(pts.size());
  // Directed edges of the triangles, each triangle taken counter-clockwise; an edge whose reverse
  // is as often present is inside the net.
  std::map<std::pair<int, int>, int> edges;
  for (const GrTriangle& t : net->tris) {
    int v[3] = {t.v[0], t.v[1], t.v[2]};
    bool ok = true;
    for (int k = 0; k < 3; ++k) ok = ok && v[k] >= 0 && v[k] < np;
    if (!ok) continue;
    const GeoPoint3d &a = pts[static_cast<size_t>(v[0])], &b = pts[static_cast<size_t>(v[1])],
                     &c = pts[static_cast<size_t>(v[2])];
    double area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area2) > 0.0) || !std::isfinite(area2)) continue;
    if (area2 < 0.0) std::swap(v[1], v[2]);
    for (int k = 0; k < 3; ++k) edges[{v[k], v[(k + 1) % 3]}]++;
  }
  std::map<int, std::vector<int>> outs;  // boundary edges by their start point
  size_t total = 0;
  for (const auto& [e, count] : edges) {
    auto rev = edges.find({e.second, e.first});
    int left = count - (rev == edges.end() ? 0 : rev->second);
    for (int i = 0; i < left; ++i) {
      outs[e.first].push_back(e.second);
      ++total;
    }
  }
  auto dirTo = [&](int from, int to) {
    const GeoPoint3d &p = pts[static_cast<size_t>(from)], &q = pts[static_cast<size_t>(to)];
    return std::atan2(q.y - p.y, q.x - p.x);
  };
  // Takes the boundary edge leaving cur that turns least clockwise from the way back to prev, so
  // that a ring keeps to its own side where the net touches itself at a vertex.
  auto takeNext = [&](int prev, int cur) {
    auto it = outs.find(cur);
    if (it == outs.end() || it->second.empty()) return -1;
    std::vector<int>& cand = it->second;
    double back = dirTo(cur, prev);
    size_t best = 0;
    double bestTurn = 10.0;
    for (size_t i = 0; i < cand.size(); ++i) {
      double turn = std::fmod(back - dirTo(cur, cand[i]), kGeoTwoPi);
      if (turn <= 0.0) turn += kGeoTwoPi;
      if (turn < bestTurn) {
        bestTurn = turn;
        best = i;
      }
    }
    int next = cand[best];
    cand.erase(cand.begin() + static_cast<std::ptrdiff_t>(best));
    return next;
  };
  bool any = false;
  while (total > 0) {
    auto it = std::find_if(outs.begin(), outs.end(), [](const auto& kv) { return !kv.second.empty(); });
    if (it == outs.end()) break;
    int start = it->first;
    int cur = it->second.front();
    it->second.erase(it->second.begin());
    --total;
    std::vector<int> ring{start};
    int prev = start;
    while (cur != start && cur >= 0) {
      ring.push_back(cur);
      int next = takeNext(prev, cur);
      if (next >= 0) --total;
      prev = cur;
      cur = next;
    }
    if (cur != start || ring.size() < 3) continue;
    for (size_t i = 0; i < ring.size(); ++i) {
      const GeoPoint3d& p = pts[static_cast<size_t>(ring[i])];
      if (i == 0 && polygon->last) {
        LiLineAddPInvisible(polygon, nullptr, p);
      } else {
        LiLineAddP(polygon, nullptr, p);
      }
    }
    any = true;
  }
  if (any) vLiLineSetAsPolygon(polygon, 1);
  return any;
}

void vYgPolygonSequenceGeometrySplitPartsToPolygons(const GrPolygon* polygon, GrPolygonSet* set) {
  if (!polygon || !set) return;
  double height = 0.0;
  bool hasHeight = boLiLineGetHeight(polygon, &height);
  const char* label = sLiLineGetLabel(polygon);
  for (const GrElm* f = polygon->first; f;) {
    const GrElm* last = f;
    while (last->next && !grElmEndsPart(LiElmGetType(last))) last = last->next;
    GrPolygon* part = boLiLineIs3d(polygon) ? YgPolygonsCreate3dLine(set, 0, label)
                                            : YgPolygonsCreate2dLine(set, 0, label);
    if (!part) return;
    boLiLineElmsCopyFromTo(part, polygon, f, last);
    GrElm* end = LiElmGetLast(part);
    if (end && LiElmGetType(end) == kGrElmInvisible) boLiElmSetType(part, end, kGrElmStraight);
    vLiLineSetAsPolygon(part, 1);
    if (hasHeight) vLiLineSetHeight(part, height);
    f = last->next;
  }
}
