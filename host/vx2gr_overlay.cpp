// Polygon overlay (intersection, difference, union, clip to a box) through Boost.Geometry, point in
// polygon, the outline of a triangle net and the split of a polygon into one polygon per part.
//
// A polygon's rings are read element by element: a straight stretch gives its start vertex, a curved
// one its start vertex and the inner points of its chords. The region of the rings is built by the
// even-odd rule (the symmetric difference of the rings' areas), so holes need no particular
// orientation in the input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

// Boost.Geometry's overlay code trips GCC's uninitialised-use analysis with false reports when it is
// inlined here; the analysis stays on for the rest of the system.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Some Boost releases reach headers of their own that they have since deprecated; that is no concern
// of this file, so the deprecation notes are kept out of the build output.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>

#include "host/stretch.h"
#include "host/vx2gr_internal.h"

namespace bg = boost::geometry;

namespace {

using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, true>;  // counter-clockwise outer rings, closed
using BgMulti = bg::model::multi_polygon<BgPolygon>;
using BgRing = BgPolygon::ring_type;
using Ring = std::vector<GeoPoint2d>;

bool endsPart(int type) { return type == kGrElmInvisible || type == kGrElmEnd; }

// Appends the start vertex of the stretch at e and, for a curve, the inner points of its chords.
void addStretchPoints(const GrLine* line, const GrElm* e, Ring* ring) {
  ring->push_back(e->xy);
  GrStretch st;
  if (!grStretchOf(line, e, &st) || st.kind == GrStretchKind::kStraight) return;
  int n = 1;
  if (st.kind == GrStretchKind::kArc) {
    n = iGrArcSplitCount(kGrOverlayChordTol, st.radius, st.sweep);
  } else if (st.kind == GrStretchKind::kClothoid) {
    double k = st.clothoid.MaxCurvature();
    n = iGrClotoideSplitCount(kGrOverlayChordTol, k > 0.0 ? 1.0 / k : 0.0, 0.0, st.length);
  }
  for (int i = 1; i < n; ++i) {
    GeoPoint2d p;
    grStretchPointAt(st, st.length * i / n, &p, nullptr);
    ring->push_back(p);
  }
}

// Keeps a ring of at least three points without repeated neighbours (the closing point dropped).
void closeRing(Ring* ring, std::vector<Ring>* rings) {
  Ring r;
  for (const GeoPoint2d& p : *ring) {
    if (r.empty() || p.x != r.back().x || p.y != r.back().y) r.push_back(p);
  }
  while (r.size() > 1 && r.back().x == r.front().x && r.back().y == r.front().y) r.pop_back();
  if (r.size() >= 3) rings->push_back(std::move(r));
  ring->clear();
}

// The rings of every part; false when a vertex is not finite.
bool ringsOf(const GrLine* line, std::vector<Ring>* rings) {
  Ring ring;
  for (const GrElm* e = line->first; e; e = e->next) {
    if (!std::isfinite(e->xy.x) || !std::isfinite(e->xy.y)) return false;
    addStretchPoints(line, e, &ring);
    if (endsPart(LiElmGetType(e))) closeRing(&ring, rings);
  }
  if (!ring.empty()) closeRing(&ring, rings);
  for (const Ring& r : *rings) {
    for (const GeoPoint2d& p : r) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  }
  return true;
}

// Whether every point of the ring lies on the line through its first two points.
bool collinear(const Ring& r) {
  const GeoPoint2d& o = r.front();
  double ex = r[1].x - o.x, ey = r[1].y - o.y;
  for (const GeoPoint2d& p : r) {
    double px = p.x - o.x, py = p.y - o.y;
    double scale = (ex * ex + ey * ey) + (px * px + py * py);
    if (std::fabs(ex * py - ey * px) > 1e-12 * scale) return false;
  }
  return true;
}

// The even-odd region of the line's rings; false when a ring crosses itself or the overlay fails.
// Rings without area (all points in one line) add nothing.
bool regionOf(const GrLine* line, BgMulti* out) {
  out->clear();
  std::vector<Ring> rings;
  if (!line || !ringsOf(line, &rings)) return false;
  try {
    for (const Ring& r : rings) {
      BgPolygon poly;
      for (const GeoPoint2d& p : r) poly.outer().push_back(BgPoint(p.x, p.y));
      poly.outer().push_back(BgPoint(r.front().x, r.front().y));
      bg::correct(poly);
      if (!(std::fabs(bg::area(poly)) > 0.0)) {
        // No area: a ring in one line adds nothing; any other has lobes that cancel, so it crosses
        // itself.
        if (!collinear(r)) return false;
        continue;
      }
      bg::validity_failure_type failure = bg::no_failure;
      if (!bg::is_valid(poly, failure) && failure == bg::failure_self_intersections) return false;
      if (out->empty()) {
        out->push_back(std::move(poly));
        continue;
      }
      BgMulti next;
      bg::sym_difference(*out, poly, next);
      *out = std::move(next);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Heights of input vertices by their exact plan point; the first one given for a point is kept.
class HeightLookup {
 public:
  void Add(const GrLine* line) {
    for (const GrElm* e = line->first; e; e = e->next) {
      GeoPoint3d p;
      vLiElmGetP(line, e, &p);
      map_.emplace(Key(p.x, p.y), p.z);
    }
  }
  double At(double x, double y) const {
    auto it = map_.find(Key(x, y));
    return it == map_.end() ? 0.0 : it->second;
  }

 private:
  struct KeyHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
      return std::hash<uint64_t>()(k.first) ^ (std::hash<uint64_t>()(k.second) * 0x9e3779b97f4a7c15ULL);
    }
  };
  static std::pair<uint64_t, uint64_t> Key(double x, double y) {
    x += 0.0;  // -0 and 0 are one point
    y += 0.0;
    uint64_t a, b;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    return {a, b};
  }
  std::unordered_map<std::pair<uint64_t, uint64_t>, double, KeyHash> map_;  // plan point -> height
};

// Appends a closed ring as a new part of dst, leaving out points within tol of the point kept before
// them (and a last point within tol of the first).
void appendRing(GrLine* dst, const BgRing& ring, const HeightLookup& heights, double tol) {
  std::vector<GeoPoint2d> pts;
  size_t n = ring.size();
  if (n > 1 && bg::equals(ring.front(), ring.back())) --n;
  for (size_t i = 0; i < n; ++i) {
    GeoPoint2d p{ring[i].x(), ring[i].y()};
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

void appendRegion(GrLine* dst, const BgMulti& region, const HeightLookup& heights, double tol) {
  for (const BgPolygon& poly : region) {
    appendRing(dst, poly.outer(), heights, tol);
    for (const BgRing& hole : poly.inners()) appendRing(dst, hole, heights, tol);
  }
}

}  // namespace

bool grRegionRings(const GrLine* polygon, std::vector<std::vector<GeoPoint2d>>* rings) {
  rings->clear();
  BgMulti region;
  if (!regionOf(polygon, &region)) return false;
  auto add = [rings](const BgRing& r) {
    std::vector<GeoPoint2d> pts;
    for (const BgPoint& p : r) pts.push_back({p.x(), p.y()});
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
    if (pts.size() >= 3) rings->push_back(std::move(pts));
  };
  for (const BgPolygon& poly : region) {
    add(poly.outer());
    for (const BgRing& hole : poly.inners()) add(hole);
  }
  return true;
}

GrPolygon* pYgPolygonPolygonClip(const GrPolygon* a, const GrPolygon* b, int op) {
  if (!a || !b || op < kGrClipIntersection || op > kGrClipUnion) return nullptr;
  BgMulti ra, rb, res;
  if (!regionOf(a, &ra) || !regionOf(b, &rb)) return nullptr;
  try {
    if (op == kGrClipIntersection) {
      bg::intersection(ra, rb, res);
    } else if (op == kGrClipDifference) {
      bg::difference(ra, rb, res);
    } else {
      bg::union_(ra, rb, res);
    }
  } catch (const std::exception&) {
    return nullptr;
  }
  if (res.empty() || !(bg::area(res) > 0.0)) return nullptr;
  HeightLookup heights;
  heights.Add(a);
  heights.Add(b);
  GrPolygon* out = YgPolygonCreate(0, 0, boLiLineIs3d(a) || boLiLineIs3d(b));
  appendRegion(out, res, heights, 0.0);
  if (!out->first) {
    vYgPolygonDelete(out);
    return nullptr;
  }
  return out;
}

bool boLiLineElmsCopyWithClip(GrLine* dst, const GrPolygon* polygon, const GeoBox2d* box, double tol) {
  if (!dst || !polygon || !box || dst == polygon) return false;
  if (!(box->minX < box->maxX) || !(box->minY < box->maxY)) return false;  // also NaN corners
  BgMulti region, res;
  if (!regionOf(polygon, &region) || region.empty()) return false;
  BgPolygon boxPoly;
  boxPoly.outer() = {BgPoint(box->minX, box->minY), BgPoint(box->maxX, box->minY), BgPoint(box->maxX, box->maxY),
                     BgPoint(box->minX, box->maxY), BgPoint(box->minX, box->minY)};
  try {
    bg::intersection(region, boxPoly, res);
  } catch (const std::exception&) {
    return false;
  }
  if (res.empty()) return false;
  HeightLookup heights;
  heights.Add(polygon);
  int before = iLiElmGetCount(dst);
  appendRegion(dst, res, heights, tol > 0.0 ? tol : 0.0);
  if (iLiElmGetCount(dst) == before) return false;
  vLiLineSetAsPolygon(dst, 1);
  return true;
}

bool boYgPolygonCheckPointInside(const GrPolygon* polygon, const GeoPoint2d& p) {
  if (!polygon || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  std::vector<Ring> rings;
  if (!ringsOf(polygon, &rings)) return false;
  double eps = 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)});
  bool inside = false;
  for (const Ring& r : rings) {
    for (size_t i = 0; i < r.size(); ++i) {
      const GeoPoint2d& a = r[i];
      const GeoPoint2d& b = r[(i + 1) % r.size()];
      // On the border?
      double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
      double t = l2 > 0.0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / l2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      if (std::hypot(a.x + t * ex - p.x, a.y + t * ey - p.y) <= eps) return true;
      // Crossing of the ray from p towards growing x.
      if ((a.y > p.y) != (b.y > p.y)) {
        double x = a.x + (p.y - a.y) * ex / ey;
        if (p.x < x) inside = !inside;
      }
    }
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
    while (last->next && !endsPart(LiElmGetType(last))) last = last->next;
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
