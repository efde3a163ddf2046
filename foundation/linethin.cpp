// Thinning host lines part by part.
#include "foundation/linethin.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/vec3d.h"

namespace {

bool endsPart(int kind) { return kind == kGrElmInvisible || kind == kGrElmEnd; }

// One part being thinned: its elements and their points by position, the split ranges still to do and
// the positions kept, in line order.
struct PartThinner {
  std::vector<GrElm*> elms;                       // the part's elements
  std::vector<GeoPoint3d> pts;                    // their vertex points
  std::vector<std::pair<size_t, size_t>> ranges;  // ranges [first .. last] waiting to be thinned
  std::vector<size_t> kept;                       // positions of the kept vertices
  double tol2 = 0.0;                              // tolerance squared

  // Position of the vertex of (first, last) farthest from the line through first and last, when it
  // lies strictly farther than the tolerance; last (no split) otherwise.
  size_t Farthest(size_t first, size_t last) const {
    if (first == last || PointsEqual3d(pts[first], pts[last])) return last;
    double best = tol2;
    size_t split = last;
    for (size_t k = first + 1; k < last; ++k) {
      std::optional<double> d = SquaredDistanceToLine(pts[first], pts[last], pts[k]);
      if (d && *d > best) {
        best = *d;
        split = k;
      }
    }
    return split;
  }

  // Keeps first and every split vertex of [first .. last], never last itself. The ranges wait on a
  // stack of their own, the left half on top, so the kept positions come out in order.
  void ThinRange(size_t first, size_t last) {
    ranges.clear();
    ranges.push_back({first, last});
    while (!ranges.empty()) {
      auto [f, l] = ranges.back();
      ranges.pop_back();
      size_t v = Farthest(f, l);
      if (v == l) {
        kept.push_back(f);
        continue;
      }
      ranges.push_back({v, l});
      ranges.push_back({f, v});
    }
  }

  void ThinOpen() {
    size_t last = pts.size() - 1;
    ThinRange(0, last);
    if (last != 0) kept.push_back(last);
  }

  void ThinRing() {
    size_t m = pts.size();
    if (m < 2) return;
    size_t v = 1;
    double far = SquaredDistance3d(pts[0], pts[1]);
    for (size_t k = 2; k < m; ++k) {
      double d = SquaredDistance3d(pts[0], pts[k]);
      if (d > far) {
        far = d;
        v = k;
      }
    }
    size_t a = v + 1;
    while (a < m && PointsEqual3d(pts[a], pts[v])) v = a++;
    ThinRange(0, v);
    kept.push_back(v);
    if (a < m) {
      ThinRange(a, m - 1);
      if (m - 1 != a) kept.push_back(m - 1);
    }
  }

  // Deletes the vertices between consecutive kept ones whose arriving and leaving stretches are both
  // straight; true when any went.
  bool DeleteBetweenKept(GrLine* line) {
    bool deleted = false;
    for (size_t i = 1; i < kept.size(); ++i) {
      GrElm* p = elms[kept[i - 1]];
      for (size_t k = kept[i - 1] + 1; k < kept[i]; ++k) {
        GrElm* c = elms[k];
        if (LiElmGetType(c) == kGrElmStraight && LiElmGetType(p) == kGrElmStraight) {
          vLiLineDeleteNextElm(line, p, 0);
          deleted = true;
        } else {
          p = c;
        }
      }
    }
    return deleted;
  }
};

}  // namespace

void SimplifyLine(GrLine* line, double tolerance) {
  if (!line || !(tolerance >= 0.0)) return;
  bool polygon = boLiLineIsPolygon(line);
  PartThinner part;
  part.tol2 = tolerance * tolerance;
  bool deleted = false;
  for (GrElm* f = LiElmGetFirst(line); f;) {
    part.elms.clear();
    part.pts.clear();
    part.kept.clear();
    GrElm* e = f;
    for (;; e = LiElmGetNext(e)) {
      GeoPoint3d p;
      vLiElmGetP(line, e, &p);
      part.elms.push_back(e);
      part.pts.push_back(p);
      if (endsPart(LiElmGetType(e)) || !LiElmGetNext(e)) break;
    }
    GrElm* next = LiElmGetNext(e);
    bool ring = polygon ||
                (part.elms.size() > 1 && SquaredDistance3d(part.pts.front(), part.pts.back()) < part.tol2);
    if (ring) part.ThinRing();
    else part.ThinOpen();
    if (part.DeleteBetweenKept(line)) deleted = true;
    f = next;
  }
  if (deleted) vLiLineSetCalcExtent(line);
}
