// Removing the loops of a line: where a line comes back across a stretch it has already run, the way
// round between the two visits of the crossing is cut out.
//
// Each part is walked from its start. For the current stretch, the later stretches that cross or touch
// it are found through an R-tree over the part's stretches; the one furthest on wins, so that loops
// inside loops go in one step. The element after the current stretch's start moves to the crossing, the
// elements of the loop go, and the walk goes on along the rest of the crossing stretch. Each stretch is
// looked at once after the cuts before it: n log n in the part's vertices.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "host/vx2gr_internal.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;
using Indexed = std::pair<BgBox, size_t>;

constexpr double kRelEps = 1e-12;  // relative slack of crossings at the ends of stretches

bool endsPart(const GrElm* e) {
  int t = LiElmGetType(e);
  return t == kGrElmInvisible || t == kGrElmEnd;
}

BgBox boxOf(const GeoPoint2d& a, const GeoPoint2d& b) {
  return BgBox(BgPoint(std::min(a.x, b.x), std::min(a.y, b.y)), BgPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
}

// Crossing of the segments a-b and c-d: true with the fractions t along a-b and w along c-d. Parallel
// segments give none.
bool crossSegments(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& c, const GeoPoint2d& d, double* t,
                   double* w) {
  double dx = b.x - a.x, dy = b.y - a.y, ex = d.x - c.x, ey = d.y - c.y;
  double l1 = std::hypot(dx, dy), l2 = std::hypot(ex, ey);
  if (!(l1 > 0.0) || !(l2 > 0.0)) return false;
  double den = dx * ey - dy * ex;
  if (std::fabs(den) <= 1e-14 * l1 * l2) return false;
  double wx = c.x - a.x, wy = c.y - a.y;
  *t = (wx * ey - wy * ex) / den;
  *w = (wx * dy - wy * dx) / den;
  double scale = std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  double st = kRelEps * scale / l1, sw = kRelEps * scale / l2;
  if (*t < -st || *t > 1.0 + st || *w < -sw || *w > 1.0 + sw) return false;
  *t = std::clamp(*t, 0.0, 1.0);
  *w = std::clamp(*w, 0.0, 1.0);
  return true;
}

// Removes the loops of one part (elements elms); ring: the part closes from its last vertex to its
// first. True when something changed.
bool removePartLoops(GrLine* line, const std::vector<GrElm*>& elms, bool ring) {
  size_t m = elms.size();
  size_t segs = ring ? m : m - 1;
  if (segs < 3) return false;
  std::vector<GeoPoint2d> p(m);
  for (size_t i = 0; i < m; ++i) p[i] = elms[i]->xy;
  auto endOf = [&](size_t k) -> const GeoPoint2d& { return p[(k + 1) % m]; };
  std::vector<Indexed> boxes;
  boxes.reserve(segs);
  for (size_t k = 0; k < segs; ++k) boxes.emplace_back(boxOf(p[k], endOf(k)), k);
  bgi::rtree<Indexed, bgi::rstar<16>> tree(boxes.begin(), boxes.end());

  std::vector<bool> gone(m, false);
  bool changed = false;
  std::vector<Indexed> hits;
  size_t cur = 0;          // the current stretch runs from `from` to the end of stretch cur
  GeoPoint2d from = p[0];  // the place of the last element kept
  double fromZ = elms[0]->z;
  while (cur < segs) {
    const GeoPoint2d& to = endOf(cur);
    hits.clear();
    tree.query(bgi::intersects(boxOf(from, to)), std::back_inserter(hits));
    size_t best = 0;
    double bestT = 0.0;
    bool found = false;
    for (const Indexed& h : hits) {
      size_t k = h.second;
      if (k <= cur + 1 || (found && k <= best)) continue;
      if (ring && cur == 0 && k == segs - 1) continue;  // shares the ring's first vertex
      double t, w;
      if (!crossSegments(from, to, p[k], endOf(k), &t, &w)) continue;
      if (!ring && k == segs - 1 && w >= 1.0) continue;  // the part ends there: no loop
      best = k;
      bestT = t;
      found = true;
    }
    if (!found) {
      ++cur;
      if (cur < m) {
        from = p[cur];
        fromZ = elms[cur]->z;
      }
      continue;
    }
    // Cut out the way from the end of the current stretch round to the crossing x.
    changed = true;
    GeoPoint2d x{from.x + (to.x - from.x) * bestT, from.y + (to.y - from.y) * bestT};
    double tiny = kRelEps * std::max({1.0, std::fabs(x.x), std::fabs(x.y)});
    bool atFrom = std::hypot(x.x - from.x, x.y - from.y) <= tiny;
    const GeoPoint2d& after = endOf(best);
    bool atAfter = std::hypot(x.x - after.x, x.y - after.y) <= tiny;
    for (size_t i = cur + 1; i <= best; ++i) gone[i] = true;
    if (atAfter) {
      // The crossing stretch ends at x: its end vertex follows, or stands for x when the current
      // stretch begins there as well.
      size_t next = (best + 1) % m;
      if (atFrom && next != 0) gone[next] = true;
      cur = best + 1;
      if (!atFrom && cur < m) {
        from = p[cur];
        fromZ = elms[cur]->z;
      }
      continue;
    }
    if (!atFrom) {
      // The element that ended the current stretch moves to the crossing.
      GrElm* moved = elms[cur + 1];
      double z = fromZ + (moved->z - fromZ) * bestT;
      vLiElmSetP(line, moved, {x.x, x.y, z});
      gone[cur + 1] = false;
      from = x;
      fromZ = z;
    }
    cur = best;  // the walk goes on along the rest of the crossing stretch
  }
  // Delete from the end, so that a deleted part end hands its kind to the element before it.
  for (size_t i = m; i-- > 0;) {
    if (!gone[i]) continue;
    GrElm* e = elms[i];
    if (endsPart(e) && e->prev) {
      int kind = LiElmGetType(e);
      GrElm* before = e->prev;
      vLiLineDeleteElm(line, e);
      boLiElmSetType(line, before, kind);
    } else {
      vLiLineDeleteElm(line, e);
    }
  }
  return changed;
}

}  // namespace

bool boLiLineRemoveSelfIntersectionsAdvanced(GrLine* line, int mode) {
  if (!line || mode != 1 || !boLiLineHasOnlyStraightElements(line)) return false;
  bool changed = false;
  std::vector<GrElm*> elms;
  for (GrElm* f = line->first; f;) {
    elms.clear();
    GrElm* e = f;
    for (;; e = e->next) {
      elms.push_back(e);
      if (endsPart(e)) break;
    }
    f = e->next;
    if (removePartLoops(line, elms, line->polygon)) changed = true;
  }
  return changed;
}
