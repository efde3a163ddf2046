// Clipping lines by polygons: the parts of a line that lie inside a polygon's region, or outside it.
//
// The region is read as the overlay reads it (vx2gr_region.h, even-odd): its rings neither cross nor
// overlap, so a point is inside when a ray from it crosses them an odd number of times. The line is walked part by
// part, its curves as chords of kGrOverlayChordTol. Each segment is cut where it crosses a ring and
// where it starts or stops running along one within the tolerance; every piece between two cuts then
// lies inside, outside or on the boundary as a whole, and is judged by its middle. Pieces on the
// boundary are kept by both modes (or, where the caller asks for the sides alone, by neither), the
// others by the mode that asks for their side. Kept pieces that follow each other form one part of the
// result, in the line's order and direction; a cut between two kept pieces is no vertex of the result,
// while every vertex of the line (and of its chords) that is kept comes back at its own coordinates.
//
// The ring edges sit in an R-tree, so the cuts of a segment and the judgement of a piece look only at
// the edges near them: n log n in the vertices of line and polygon for lines that cross the boundary a
// bounded number of times.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "host/vx2gr_internal.h"
#include "host/vx2gr_region.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

constexpr double kPlainTolerance = 1e-6;  // boundary tolerance of pLiLinePolygonClip
constexpr double kRelEps = 1e-12;         // cuts closer than this (relative to the coordinates) are one

using BgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;
using Indexed = std::pair<BgBox, size_t>;

struct Edge {
  GeoPoint2d a, b;  // one edge of a ring
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The ring edges of a region with a spatial index over them.
class Boundary {
 public:
  explicit Boundary(const std::vector<std::vector<GeoPoint2d>>& rings) {
    std::vector<Indexed> boxes;
    for (const auto& r : rings) {
      for (size_t i = 0; i < r.size(); ++i) {
        const GeoPoint2d& a = r[i];
        const GeoPoint2d& b = r[(i + 1) % r.size()];
        if (a.x == b.x && a.y == b.y) continue;
        boxes.emplace_back(BgBox(BgPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                                 BgPoint(std::max(a.x, b.x), std::max(a.y, b.y))),
                           edges_.size());
        edges_.push_back({a, b});
        maxX_ = std::max(maxX_, std::max(a.x, b.x));
      }
    }
    tree_ = Tree(boxes.begin(), boxes.end());  // bulk loading
  }

  const Edge& edge(size_t i) const { return edges_[i]; }

  // Calls f(edge index) for every edge whose box meets the box.
  template <class F>
  void near(double minX, double minY, double maxX, double maxY, F f) const {
    std::vector<Indexed> hits;
    tree_.query(bgi::intersects(BgBox(BgPoint(minX, minY), BgPoint(maxX, maxY))), std::back_inserter(hits));
    for (const Indexed& h : hits) f(h.second);
  }

  // Whether p lies inside the region: the rings crossed by the ray from p towards growing x.
  bool inside(const GeoPoint2d& p) const {
    if (!(p.x <= maxX_)) return false;
    bool in = false;
    near(p.x, p.y, maxX_, p.y, [&](size_t i) {
      const Edge& e = edges_[i];
      if ((e.a.y > p.y) == (e.b.y > p.y)) return;
      double x = e.a.x + (p.y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
      if (p.x < x) in = !in;
    });
    return in;
  }

 private:
  using Tree = bgi::rtree<Indexed, bgi::rstar<16>>;
  std::vector<Edge> edges_;
  Tree tree_;
  double maxX_ = -HUGE_VAL;
};

// The result as it grows: parts of points; a part stays open while kept pieces follow each other.
class Parts {
 public:
  // A kept piece from p0 to p1 (endIsVertex: p1 is a vertex of the line). A piece that follows the open
  // part starts where the part ends: that point stays when it is a vertex, a cut is left out.
  void keep(const GeoPoint3d& p0, const GeoPoint3d& p1, bool endIsVertex) {
    if (!open_) {
      parts_.emplace_back();
      parts_.back().push_back(p0);
      open_ = true;
    } else if (pendingIsVertex_) {
      parts_.back().push_back(pending_);
    }
    pending_ = p1;
    pendingIsVertex_ = endIsVertex;
  }
  void close() {
    if (open_) parts_.back().push_back(pending_);
    open_ = false;
  }
  const std::vector<std::vector<GeoPoint3d>>& parts() const { return parts_; }

 private:
  std::vector<std::vector<GeoPoint3d>> parts_;
  bool open_ = false;
  GeoPoint3d pending_{};          // end of the last kept piece
  bool pendingIsVertex_ = false;  // that end is a vertex of the line
};

// Cuts the segment a-b (heights za, zb) against the boundary and hands its kept pieces to out; pieces
// on the boundary go to out when keepBoundary is set.
void clipSegment(const GeoPoint3d& a, const GeoPoint3d& b, const Boundary& boundary, int mode, double tol,
                 bool keepBoundary, Parts* out) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  double eps = kRelEps * std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  if (!(len > eps)) return;  // no length: the part goes on through it
  double ux = dx / len, uy = dy / len;
  double band = std::max(tol, eps);
  std::vector<double> cuts{0.0, len};
  std::vector<std::pair<double, double>> along;  // stretches (distances from a) on the boundary
  boundary.near(std::min(a.x, b.x) - band, std::min(a.y, b.y) - band, std::max(a.x, b.x) + band,
                std::max(a.y, b.y) + band, [&](size_t i) {
    const Edge& e = boundary.edge(i);
    // The edge in the segment's frame: distance along it and signed distance off it.
    double lc = (e.a.x - a.x) * ux + (e.a.y - a.y) * uy, hc = cross(ux, uy, e.a.x - a.x, e.a.y - a.y);
    double ld = (e.b.x - a.x) * ux + (e.b.y - a.y) * uy, hd = cross(ux, uy, e.b.x - a.x, e.b.y - a.y);
    double lo = std::max(0.0, std::min(lc, ld)), hi = std::min(len, std::max(lc, ld));
    if (hi - lo > eps) {
      auto h = [&](double l) { return hc + (hd - hc) * (l - lc) / (ld - lc); };
      if (std::fabs(h(lo)) <= band && std::fabs(h(hi)) <= band) {
        // The edge runs along the segment within the tolerance over [lo, hi].
        along.emplace_back(lo, hi);
        cuts.push_back(lo);
        cuts.push_back(hi);
        return;
      }
    }
    double ex = e.b.x - e.a.x, ey = e.b.y - e.a.y, elen = std::hypot(ex, ey);
    double den = cross(dx, dy, ex, ey);
    if (std::fabs(den) <= 1e-14 * len * elen) {
      // Parallel: only an end of the edge on the segment cuts it.
      if (std::fabs(hc) <= eps && lc >= 0.0 && lc <= len) cuts.push_back(lc);
      if (std::fabs(hd) <= eps && ld >= 0.0 && ld <= len) cuts.push_back(ld);
      return;
    }
    double wx = e.a.x - a.x, wy = e.a.y - a.y;
    double t = cross(wx, wy, ex, ey) / den;  // along the segment, 0 to 1
    double w = cross(wx, wy, dx, dy) / den;  // along the edge
    double slackT = eps / len, slackW = eps / elen;
    if (t < -slackT || t > 1.0 + slackT || w < -slackW || w > 1.0 + slackW) return;
    cuts.push_back(std::clamp(t, 0.0, 1.0) * len);
  });
  std::sort(cuts.begin(), cuts.end());
  // Cuts closer than eps are one; the ends stay where they are.
  std::vector<double> marks{0.0};
  for (double c : cuts) {
    if (c - marks.back() > eps && len - c > eps) marks.push_back(c);
  }
  marks.push_back(len);
  auto at = [&](double s) {
    return GeoPoint3d{a.x + ux * s, a.y + uy * s, a.z + (b.z - a.z) * (s / len)};
  };
  for (size_t k = 1; k < marks.size(); ++k) {
    double from = marks[k - 1], to = marks[k], mid = (from + to) / 2;
    bool keep;
    if (std::any_of(along.begin(), along.end(),
                    [mid](const std::pair<double, double>& r) { return r.first <= mid && mid <= r.second; })) {
      keep = keepBoundary;
    } else {
      GeoPoint3d m = at(mid);
      keep = boundary.inside({m.x, m.y}) == (mode == kGrLineClipInside);
    }
    if (keep) {
      out->keep(k == 1 ? a : at(from), k + 1 == marks.size() ? b : at(to), k + 1 == marks.size());
    } else {
      out->close();
    }
  }
}

GrLine* clipLine(const GrLine* line, const GrPolygon* polygon, int mode, double tol, bool keepBoundary) {
  GrOverlayCall outcome;
  if (!line || !polygon || (mode != kGrLineClipInside && mode != kGrLineClipOutside)) {
    grOverlayRefuse("the line or the polygon is null or the mode unknown");
    return nullptr;
  }
  if (!(tol >= 0.0) || !std::isfinite(tol)) tol = 0.0;
  std::vector<GrRing> read;
  if (!grPolygonRings(polygon, &read)) return nullptr;
  GeoBox2d box;
  grBoxEmpty(&box);
  grRingsToBox(read, &box);
  const GeoPoint2d origin = grOverlayOrigin(box);
  double scale = std::max({1.0, std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY)});
  const double width = grRegionCleanWidth(scale);
  grRingsClean(&read, width);
  GrRegion region;
  if (!grRegionOfRings(read, kGrFillEvenOdd, origin, width, &region)) return nullptr;
  // The region's rings back in the polygon's coordinates (the origin moves them there exactly).
  std::vector<std::vector<GeoPoint2d>> rings;
  auto add = [&](const GrPlanRing& r) {
    std::vector<GeoPoint2d> pts;
    pts.reserve(r.size());
    for (const GeoPoint2d& q : r) pts.push_back({q.x + origin.x, q.y + origin.y});
    rings.push_back(std::move(pts));
  };
  for (const GrRegionPart& part : region) {
    add(part.outer);
    for (const GrPlanRing& hole : part.holes) add(hole);
  }
  Boundary boundary(rings);
  // The vertex array holds the line's parts with curves as chords and every ring closed again.
  int partCount = 0;
  const int* sizes = nullptr;
  const GeoPoint3d* pts = pGrGetVertexArray3d(pLiLineCreateVertexArray3d(line, kGrOverlayChordTol), &partCount, &sizes);
  Parts parts;
  for (int i = 0, k = 0; i < partCount; k += sizes[i], ++i) {
    for (int j = 1; j < sizes[i]; ++j) clipSegment(pts[k + j - 1], pts[k + j], boundary, mode, tol, keepBoundary, &parts);
    parts.close();
  }
  if (parts.parts().empty()) return nullptr;
  outcome.Made();
  GrLine* out = LiLineCreate(0, 0, boLiLineIs3d(line) ? 1 : 0);
  double height;
  if (boLiLineGetHeight(line, &height)) vLiLineSetHeight(out, height);
  for (const auto& part : parts.parts()) {
    for (size_t j = 0; j < part.size(); ++j) {
      if (j == 0 && LiElmGetFirst(out)) LiLineAddPInvisible(out, nullptr, part[j]);
      else LiLineAddP(out, nullptr, part[j]);
    }
  }
  return out;
}

}  // namespace

GrLine* pLiLinePolygonClip(const GrLine* line, const GrPolygon* polygon, int mode) {
  return clipLine(line, polygon, mode, kPlainTolerance, true);
}

GrLine* pLiLinePolygonClipAdvanced(const GrLine* line, const GrPolygon* polygon, int mode, double tolerance) {
  return clipLine(line, polygon, mode, tolerance, true);
}

GrLine* pLiLinePolygonClipWithoutBoundary(const GrLine* line, const GrPolygon* polygon, int mode, double tolerance) {
  return clipLine(line, polygon, mode, tolerance, false);
}
