#include "calc/coveringrock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/coveringends.h"
#include "calc/coveringtools.h"
#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/steepface.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionpoint.h"

using namespace sfcovering;

namespace {

constexpr double kOnPieceTol = 1e-6;  // a point this near a segment lies on it (offsets rounded alike)

// A covering's side as it was laid, before it gives way to the rock: its defined points inward to
// outward, read at offsets counted outward on the side (u), so that both sides read alike. The reads
// keep a cursor that moves on as the walk moves outward: one pass over the points in all.
class LaidSide {
 public:
  LaidSide(const SfSectionLine* line, int side) : side_(side), out_(side) {
    for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side))
      if (Defined(p)) pts_.push_back(SfSectPtXY(p));
  }

  // The laid height at offset x, interpolated from the inner point of its piece outward (so that
  // mirrored sides read the same), the lower end of a vertical piece; NaN where nothing lies over x.
  double HeightAt(double x) {
    const double u = out_.Out(x);
    if (!Seek(u)) return std::numeric_limits<double>::quiet_NaN();
    const GeoPoint2d& a = pts_[k_];
    const GeoPoint2d& b = pts_[k_ + 1];
    const double ua = U(k_), ub = U(k_ + 1);
    if (!(u >= ua && u <= ub)) return std::numeric_limits<double>::quiet_NaN();
    if (ub - ua < kVerticalRun) return std::min(a.y, b.y);
    return a.y + (b.y - a.y) * ((u - ua) / (ub - ua));
  }

  // The crossing of the segment from a to b with the laid covering nearest the point near (a or b);
  // false where none.
  bool Crossing(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& near, GeoPoint2d* at) {
    const double lo = std::min(out_.Out(a.x), out_.Out(b.x)), hi = std::max(out_.Out(a.x), out_.Out(b.x));
    if (!Seek(lo)) return false;
    SfXsNearestCrossing nearest(a, b, near);
    for (size_t k = k_; k + 1 < pts_.size() && std::min(U(k), U(k + 1)) <= hi; ++k) nearest.Offer(pts_[k], pts_[k + 1]);
    if (nearest.Found()) *at = nearest.At();
    return nearest.Found();
  }

  // The laid point lying within tol of the segment from a to b nearest the point near; false where
  // none does. Where a laid piece ends on the segment and the next one runs on along it (a vertical end
  // step standing on the face of a step of the rock), the two meet at that point, and no piece
  // crosses the segment there: the first ends on it, the next is parallel to it.
  bool PointOnSegment(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& near, double tol, GeoPoint2d* at) {
    const double lo = std::min(out_.Out(a.x), out_.Out(b.x)) - tol, hi = std::max(out_.Out(a.x), out_.Out(b.x)) + tol;
    if (!Seek(lo)) return false;
    double best = -1.0;
    for (size_t k = k_; k < pts_.size() && U(k) <= hi; ++k) {
      const GeoPoint2d& q = pts_[k];
      if (U(k) < lo || dGeoSegmentDistSq(a.x, a.y, b.x, b.y, q.x, q.y) > tol * tol) continue;
      const double d = dGeoDistance(&q, &near);
      if (best < 0.0 || d < best) {
        best = d;
        *at = q;
      }
    }
    return best >= 0.0;
  }

  // Whether the point lies on the laid covering within tol in height.
  bool On(const GeoPoint2d& p, double tol) {
    const double h = HeightAt(p.x);
    return !std::isnan(h) && std::fabs(p.y - h) <= tol;
  }

  // Whether a laid point lies outward of offset from and inward of offset to, both by more than tol.
  bool PointBetween(double from, double to, double tol) {
    const SfXsOutwardSpan span(side_, from, to, tol);
    if (!Seek(span.lo)) return false;
    for (size_t k = k_; k < pts_.size() && U(k) < span.hi; ++k)
      if (span.Holds(pts_[k].x)) return true;
    return false;
  }

 private:
  double U(size_t k) const { return out_.Out(pts_[k].x); }
  // Puts the cursor on the piece that reaches u (the last piece starting at or inward of it); false
  // without a piece.
  bool Seek(double u) {
    if (pts_.size() < 2) return false;
    if (k_ + 1 >= pts_.size()) k_ = pts_.size() - 2;
    while (k_ > 0 && U(k_) > u) --k_;
    while (k_ + 2 < pts_.size() && U(k_ + 1) <= u) ++k_;
    return true;
  }

  std::vector<GeoPoint2d> pts_;
  int side_;
  SfXsOutward out_;  // offsets counted outward on the side
  size_t k_ = 0;
};

// The vertical pieces of the rock surface (two or more points within kCoincidentTol in offset, as at a
// step of the rock or of the ground): a covering walking outward on a side meets such a piece at one
// end, its first point in line order on the right side and its last on the left, and leaves it at the
// other. The rock there is read by the end it meets: neither the foot nor the top alone is the height
// of the rock at the piece's offset for a covering coming from its side. A steep face a few
// millimetres wide (calc/steepface.h) is no such piece: its ends lie apart in offset, so the splice
// meets and leaves them in the order of their offsets, along the face, as along any piece of the rock.
// Built in one walk over each side of the line, from the centre outward, so that the points of a
// piece are grouped alike on both sides whichever way the rock line runs; a piece is found by offset
// in a list sorted by the pieces' offsets. The rock surface read here (the rock the cut leaves, a lower
// envelope, calc/lineenvelope.h) takes a point stepping back in offset into the station before it, so
// an overhang of one part of the rock comes as a vertical piece; but the rock body's parts come one
// after another, each from its own left end behind a gap, and over a part lying above another (a
// boulder in the soil over the rock) the surface turns back in offset. The pieces, in line order sorted
// only where it does not, are sorted then, and a piece is looked up among those within kCoincidentTol
// of the offset.
class RockSteps {
 public:
  struct Piece {
    double x;                       // offset of its point nearest the centre
    std::vector<GeoPoint2d> pts;    // in line order
    double lo, hi;                  // lowest and highest height
    // The points in the order a covering walking outward on the side meets them.
    GeoPoint2d Walked(int side, size_t k) const { return side == kSfSideLeft ? pts[pts.size() - 1 - k] : pts[k]; }
    // Whether the offset lies on the piece, within kCoincidentTol.
    bool Holds(double offset) const { return std::fabs(offset - x) <= kCoincidentTol; }
  };

  explicit RockSteps(const SfSectionLine* line) {
    // Each stretch between gaps is walked from the centre outward on either side (its points left of
    // offset 0 from right to left), so that where points each within kCoincidentTol of the one before
    // are together wider than that, the ones grouped first are those nearest the centre on both sides
    // alike.
    std::vector<GeoPoint2d> stretch;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line);; p = pSfSectPtGetNext(p)) {
      if (p && Defined(p)) {
        stretch.push_back(SfSectPtXY(p));
        continue;
      }
      const auto centre = std::find_if(stretch.begin(), stretch.end(), [](const GeoPoint2d& at) { return at.x >= 0.0; });
      Group(std::vector<GeoPoint2d>(std::make_reverse_iterator(centre), stretch.rend()), true);
      Group(std::vector<GeoPoint2d>(centre, stretch.end()), false);
      stretch.clear();
      if (!p) break;
    }
    auto byOffset = [](const Piece& a, const Piece& b) { return a.x < b.x; };
    if (!std::is_sorted(pieces_.begin(), pieces_.end(), byOffset))
      std::stable_sort(pieces_.begin(), pieces_.end(), byOffset);
  }

  // The piece the point stands on: within kCoincidentTol of its offset and kSamePointTol of its
  // heights, the first such in line order among pieces at one offset; null where there is none.
  const Piece* On(const GeoPoint2d& at) const {
    auto it = std::lower_bound(pieces_.begin(), pieces_.end(), at.x - kCoincidentTol,
                               [](const Piece& s, double v) { return s.x < v; });
    for (; it != pieces_.end() && it->x <= at.x + kCoincidentTol; ++it)
      if (it->Holds(at.x) && at.y >= it->lo - kSamePointTol && at.y <= it->hi + kSamePointTol) return &*it;
    return nullptr;
  }

  // How far along the piece, walked outward on the side, the point on it lies: k + t on its k-th
  // stretch (t from 0 to 1); -1 where it lies on none.
  static double Along(const Piece& v, int side, double y) {
    for (size_t k = 0; k + 1 < v.pts.size(); ++k) {
      const double a = v.Walked(side, k).y, b = v.Walked(side, k + 1).y;
      if (y < std::min(a, b) - kSamePointTol || y > std::max(a, b) + kSamePointTol) continue;
      const double t = std::fabs(b - a) < kSamePointTol ? 0.0 : std::clamp((y - a) / (b - a), 0.0, 1.0);
      return static_cast<double>(k) + t;
    }
    return -1.0;
  }

 private:
  // Groups the points, walked outward on a side, into pieces; reversed (the left side), the pieces and
  // each piece's points are put back in line order.
  void Group(const std::vector<GeoPoint2d>& walk, bool reversed) {
    const size_t before = pieces_.size();
    Piece run{};
    auto close = [&]() {
      if (run.pts.size() >= 2) {
        if (reversed) std::reverse(run.pts.begin(), run.pts.end());
        pieces_.push_back(run);
      }
      run.pts.clear();
    };
    for (const GeoPoint2d& at : walk) {
      if (!run.pts.empty() && std::fabs(at.x - run.pts.back().x) <= kCoincidentTol) {
        if (std::fabs(at.x) < std::fabs(run.x)) run.x = at.x;
        run.lo = std::min(run.lo, at.y);
        run.hi = std::max(run.hi, at.y);
      } else {
        close();
        run.x = at.x;
        run.lo = run.hi = at.y;
      }
      run.pts.push_back(at);
    }
    close();
    if (reversed) std::reverse(pieces_.begin() + static_cast<std::ptrdiff_t>(before), pieces_.end());
  }

  std::vector<Piece> pieces_;  // by rising offset, pieces at one offset in line order
};

// The rock surface spliced into the covering from `from` out to `to` where either stands on a vertical
// piece of the rock, or where the first point spliced outward of `from` lies on one: the covering goes
// along the piece from the end it meets walking outward (or from `from`, standing on it) to the end it
// leaves by (or to `to`, standing on it), no farther. The splice takes, at to's offset, the points that
// follow in the rock line, past `to` (down to the foot of a step `to` stands on half way), without the
// end the covering meets (taken for `to` itself); and none of a piece at from's offset (taken for
// `from`). A piece the covering reaches straight from `from`, with no point of the rock surface
// between, it meets where its laid piece comes to the piece's offset: where that lies at or above the
// piece's top, the covering comes down onto the top and meets the piece there, not at its first point
// in line order (the foot of a step rising outward, which the splice takes first: the covering would
// drop to the foot from above and climb the face again). Where the laid piece comes to the offset
// lower, it meets the piece at its first point, as the rock line runs. The spliced points at a piece's
// offset are replaced by the piece's own between those bounds, and the stretch is coded again from
// startCode (without the side's sign) outward, as the splice codes it, and so is `to` where the splice
// gave it the code after the stretch's.
void FollowSteps(SfSectionLine* line, const RockSteps& steps, LaidSide& laid, SfSectionPoint* from,
                 SfSectionPoint* to, int side, SfCode startCode) {
  const RockSteps::Piece* vTo = steps.On(SfSectPtXY(to));
  const RockSteps::Piece* vFrom = steps.On(SfSectPtXY(from));
  // The piece the first spliced point stands on, reached straight from `from`, and how far along it
  // (walked outward, as RockSteps::Along) the covering meets it: at its top where the laid piece comes
  // to its offset at or above the top; -1 (its first point) elsewhere.
  const RockSteps::Piece* vFirst = nullptr;
  double firstAlong = -1.0;
  if (SfSectionPoint* first = vFrom ? nullptr : pSfSectPtStepOut(from, side); first && first != to && Defined(first)) {
    vFirst = steps.On(SfSectPtXY(first));
    const double h = vFirst ? laid.HeightAt(vFirst->x) : std::numeric_limits<double>::quiet_NaN();
    if (!std::isnan(h) && h >= vFirst->hi - kSamePointTol) firstAlong = RockSteps::Along(*vFirst, side, vFirst->hi);
    if (firstAlong <= 0.0) vFirst = nullptr;
  }
  if (!vTo && !vFrom && !vFirst) return;
  auto sided = [side](SfCode c) { return side == kSfSideLeft ? -c : c; };
  int spliced = 0;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to; s = pSfSectPtStepOut(s, side)) ++spliced;
  const bool toCoded = iSfSectPtGetCode(to) == sided(startCode + spliced);
  // The spliced points at a piece's offset lie next to the point standing on it.
  auto dropAt = [&](const RockSteps::Piece* v, SfSectionPoint* s, SfXsWalk way) {
    vSfXsBuildDeleteWhile(line, s, side, way, from,
                          [&](const SfSectionPoint* q) { return q != to && Defined(q) && v->Holds(q->offset); });
  };
  if (vTo) dropAt(vTo, pSfSectPtStepIn(to, side), SfXsWalk::kInward);
  if (vFrom) dropAt(vFrom, pSfSectPtStepOut(from, side), SfXsWalk::kOutward);
  if (vFirst && vFirst != vTo) dropAt(vFirst, pSfSectPtStepOut(from, side), SfXsWalk::kOutward);
  const GeoPoint2d pf = SfSectPtXY(from), pt = SfSectPtXY(to);
  // The piece's points after `after` and before `before` along it (positions as RockSteps::Along),
  // each put outward of the last one laid, the first outward of `at`. A point within kSamePointTol of
  // `from` is from's own only before the walk along the piece has left it: a point the piece comes
  // back to after going down (a V of the rock a millimetre or two wide under line 0, `from` over it)
  // is where the rock rises out of the V again, and without it the piece from the V's foot to the
  // next point would run under the rock surface.
  auto lay = [&](const RockSteps::Piece& v, double after, double before, SfSectionPoint* at) {
    bool laidOne = false;  // a point of the piece has been laid
    for (size_t k = 0; k < v.pts.size(); ++k) {
      const double pos = static_cast<double>(k);
      const GeoPoint2d e = v.Walked(side, k);
      if (pos <= after || pos >= before || dGeoDistance(&e, &pt) < kSamePointTol ||
          (!laidOne && dGeoDistance(&e, &pf) < kSamePointTol))
        continue;
      SfSectionPoint* next = pSfSectPtStepOut(at, side);
      at = next ? InsertInward(line, next, side, e, 0) : nullptr;
      if (!at) return;
      laidOne = true;
    }
  };
  const double big = static_cast<double>(std::numeric_limits<int>::max());
  const double fromAlong = vFrom ? RockSteps::Along(*vFrom, side, from->height) : -1.0;
  const double toAlong = vTo ? RockSteps::Along(*vTo, side, to->height) : big;
  // The met point is laid too: `after` is the position before it.
  const double firstAfter = firstAlong - 1.0;
  if (vFrom && vFrom == vTo) {
    lay(*vTo, fromAlong, toAlong, from);
  } else if (vFirst && vFirst == vTo) {
    lay(*vTo, firstAfter, toAlong, from);
  } else {
    if (vFrom) lay(*vFrom, fromAlong, big, from);
    if (vFirst) lay(*vFirst, firstAfter, big, from);
    if (vTo) lay(*vTo, -1.0, toAlong, pSfSectPtStepIn(to, side));
  }
  SfCode code = startCode;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to; s = pSfSectPtStepOut(s, side))
    vSfSectPtSetCode(s, sided(code++));
  if (toCoded) vSfSectPtSetCode(to, sided(code));
}

// The rock surface just spliced into the covering between from and to (both kept) gives way again
// to the covering as laid wherever it dips below it by more than kSamePointTol: there the covering
// was never in rock (the bottom of a valley of the rock under its piece), and following the rock only
// ever lifts a covering onto the rock, never lowers it below its own line. Each such run of spliced
// points is replaced by the covering's laid piece over it, from where the rock surface goes under it
// to where it comes back over it (the two crossings). The stretch is then coded again from startCode
// (without the side's sign) outward, as the splice codes it, and so is `to` where the splice gave it
// the code after the stretch's. Nothing changes where no spliced point lies below. Nor where the
// valley is one of line 0 itself (`surface`, line 0's profile): where the laid piece stands over
// line 0 at a point of the run by more than kSamePointTol (a covering laid under a peak of bare rock
// narrower than its thickness, reaching across the valley beyond it), it runs through the air there,
// and the covering follows the rock, line 0, down into the valley and up again.
void KeepLaidOverValleys(SfSectionLine* line, LaidSide& laid, const SfXsLineProfile& surface, SfSectionPoint* from,
                         SfSectionPoint* to, int side, SfCode startCode) {
  auto sided = [side](SfCode v) { return side == kSfSideLeft ? -v : v; };
  auto below = [&](const SfSectionPoint* s) {
    const double h = laid.HeightAt(s->offset);
    return !std::isnan(h) && s->height < h - kSamePointTol;
  };
  auto overLine0 = [&](const SfSectionPoint* s) {
    const double h = laid.HeightAt(s->offset), top = surface.TopAt(s->offset);
    return !std::isnan(h) && top > kSfDefinedAbove && h > top + kSamePointTol;
  };
  int spliced = 0;
  bool changed = false;
  SfSectionPoint* prev = from;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to;) {
    ++spliced;
    if (!Defined(s) || !below(s)) {
      prev = s;
      s = pSfSectPtStepOut(s, side);
      continue;
    }
    SfSectionPoint* last = s;
    bool inAir = overLine0(s);
    for (SfSectionPoint* t = pSfSectPtStepOut(s, side); t && t != to && Defined(t) && below(t);
         t = pSfSectPtStepOut(t, side)) {
      last = t;
      inAir = inAir || overLine0(t);
      ++spliced;
    }
    SfSectionPoint* next = pSfSectPtStepOut(last, side);
    if (!Defined(prev) || !Defined(next) || inAir) {
      prev = last;
      s = next;
      continue;
    }
    // Where the rock surface goes under the laid covering: the crossing of its piece into the run
    // nearest the run (the piece may touch or cross the covering nearer prev, where the covering steps
    // down into the rock and out again), else prev itself where it lies on the covering (a crossing at
    // a piece's end is found or missed as single precision rounds). Where it comes back over it: the
    // crossing of its piece out of the run nearest the run, else next where it lies on the covering.
    // Failing both, a laid point on the piece, nearest the run, is where the two meet: the covering's
    // vertical end step standing on the face of a step of the rock at its offset meets the face at the
    // step's foot, where the laid piece before it ends and no piece crosses the face.
    // The covering as laid is kept over the run only where it is one straight piece between the two:
    // the run's points all lie under it, so the whole piece lies above the rock. A laid point between
    // them may lie inside the rock, and where a crossing is not found the run's ends are unclear: the
    // rock surface stays.
    const GeoPoint2d pp = SfSectPtXY(prev), pn = SfSectPtXY(next), ps = SfSectPtXY(s), pl = SfSectPtXY(last);
    GeoPoint2d under = pp, over = pn;
    const bool hasUnder = laid.Crossing(pp, ps, ps, &under) || laid.On(pp, kSamePointTol) ||
                          laid.PointOnSegment(pp, ps, ps, kSamePointTol, &under);
    const bool hasOver = laid.Crossing(pl, pn, pl, &over) || laid.On(pn, kSamePointTol) ||
                         laid.PointOnSegment(pl, pn, pl, kSamePointTol, &over);
    if (!hasUnder || !hasOver || laid.PointBetween(under.x, over.x, kSamePointTol)) {
      prev = last;
      s = next;
      continue;
    }
    const GeoPoint2d keep[] = {under, over};
    for (SfSectionPoint* d = s; d != next;) {
      SfSectionPoint* n = pSfSectPtStepOut(d, side);
      vSfSectLineDeletePt(line, d);
      d = n;
    }
    GeoPoint2d at = pp;
    for (const GeoPoint2d& k : keep) {
      if (dGeoDistance(&at, &k) < kSamePointTol || dGeoDistance(&pn, &k) < kSamePointTol) continue;
      InsertInward(line, next, side, k, 0);
      at = k;
    }
    changed = true;
    prev = pSfSectPtStepIn(next, side);
    s = next;
  }
  if (!changed) return;
  SfCode code = startCode;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to; s = pSfSectPtStepOut(s, side))
    vSfSectPtSetCode(s, sided(code++));
  if (iSfSectPtGetCode(to) == sided(startCode + spliced)) vSfSectPtSetCode(to, sided(code));
}

// The outer end p of a side that lies in the rock (the end drawn on under a face of rock and clipped
// there, at the plaster or at the section's edge): the covering gives way to the rock up to its end as
// it does anywhere else. From where it enters the rock (`entry` on the piece from its inward neighbour
// r, when that lies apart from both) it follows the rock surface out to p's offset, and p stands on the
// rock surface there; no point of it stays inside the rock. Where the rock surface stands vertically at
// p's offset (a step of the rock, or line 0 ending on a step's face or at the section's edge under the
// rock's own height, which the surface takes up where line 0 stops), the covering comes to it from
// inward and ends at the end of that vertical piece it meets first: the rest of the piece, down to a
// step's foot or up over line 0's end, lies beyond the covering's end. The points laid in take codes
// rising outward from r's, as a splice gives them; the end keeps its own. Where points of the covering
// in the rock between r and p are gone, the piece from r to p is a chord over them, no piece of the
// covering as laid; where the rock surface has a point between r and that chord's entry, the chord
// passes over it (over a cut face through rock it runs over line 0 itself), so it enters the rock
// nowhere the covering did: the rock surface comes in from r, as where a covering leaves the rock.
// (A piece as laid with such a point under it already holds its entry as a point, kept by the walk.)
// A steep face of the rock a few millimetres wide is read as such a vertical piece over the offsets it
// covers, so p anywhere within it would stand at the end met first, the face's top. Where line 0 has
// come down that face and left it before p's offset (the cut's bottom at the foot of a ground step
// laid as a face), that top stands above line 0 at p's offset, and the covering would end there over
// the surface it lies under. The end then stands on the rock surface as its pieces give it at p's
// offset (its lowest height there, on the face under line 0), as the rock lies under the covering's
// end; the points and pieces of line 0 at the offset tell how high line 0 stands there (ExtremeOver);
// `surface` is line 0's profile.
template <typename Entry>
void FollowRockToEnd(SfSectionLine* line, const SfSectionLine* rockLine, const SfXsLineProfile& rockTop,
                     const SfSectionLine* line0, const SfXsLineProfile& surface, LaidSide& laid, SfSectionPoint* p,
                     int side, const Entry& entry) {
  SfSectionPoint* r = pSfSectPtStepIn(p, side);
  double reached = rockTop.ReachedAt(p->offset, side == kSfSideRight);
  if (!Defined(r) || !(reached > kSfDefinedAbove)) return;
  // The inward neighbour standing on the rock surface at p's offset under the end met from inward (the
  // covering's start at the foot of line 0's wall, p laid straight under it) has met the vertical piece
  // there already: the covering ends at it, with p's code. Taken up the piece to the end met from
  // inward, it would climb back from r up line 0's wall, a notch of no width.
  if (reached > r->height + kSamePointTol && std::fabs(static_cast<double>(r->offset) - p->offset) <= kCoincidentTol &&
      pSfSectLineFindSegmentAt(rockLine, r->offset, r->height, kSamePointTol)) {
    const SfCode endCode = iSfSectPtGetCode(p);
    vSfSectLineDeletePt(line, p);
    vSfSectPtSetCode(r, endCode);
    return;
  }
  const double surfaceTop = ExtremeOver(line0, p->offset, true);
  const double onFace = ExtremeOver(rockLine, p->offset, false);
  if (!std::isnan(surfaceTop) && reached > surfaceTop + kSamePointTol) {
    if (!std::isnan(onFace) && onFace < reached) reached = onFace;
  }
  // Where no station of the rock surface reaches p's offset, the reading is its stretch's there, and
  // it never lies under every height the rock surface's pieces have at that offset. Beside a station
  // of two points within the tolerance of each other on a steep slope (the rock's face a millimetre
  // or two wide that line 0 crosses, its point on the face under line 0's end half a millimetre from
  // the crossing), the station stands at the crossing's offset, and the stretch from there to the
  // face's foot, shallower than the face, read a hair beyond that tolerance gives a height
  // centimetres under the face. The end then stands on the rock surface at its lowest there.
  const std::vector<SfXsLineProfile::Station>& stations = rockTop.Stations();
  const auto near = std::lower_bound(stations.begin(), stations.end(), p->offset - kCoincidentTol,
                                     [](const SfXsLineProfile::Station& s, double v) { return s.hi < v; });
  const bool onStation = near != stations.end() && near->lo <= p->offset + kCoincidentTol;
  if (!onStation && !std::isnan(onFace) && reached < onFace - kSamePointTol) reached = onFace;
  auto outwardCode = [side](const SfSectionPoint* from) {
    const SfCode code = iSfSectPtGetCode(from);
    return side == kSfSideLeft ? 1 - code : code + 1;  // without the side's sign, as the splice takes it
  };
  SfSectionPoint* from = r;
  GeoPoint2d x;
  // Where r lies on the rock surface itself (within kSamePointTol), the rock surface spliced in from r
  // starts on the rock already: the chord from r to an entry with no point of the rock surface between
  // runs along that surface, and an entry found on it is a crossing of two all but parallel lines, which
  // single precision puts anywhere along them or nowhere, differently on mirrored sides.
  if (!pSfSectLineFindSegmentAt(rockLine, r->offset, r->height, kSamePointTol) && entry(r, p, &x)) {
    const GeoPoint2d pr = SfSectPtXY(r), pp = SfSectPtXY(p);
    if (dGeoDistance(&pr, &x) >= kSamePointTol && dGeoDistance(&pp, &x) >= kSamePointTol &&
        !boSfXsBuildLineHasPointIn(rockLine, SfXsOutwardSpan(side, r->offset, x.x, kSamePointTol))) {
      const SfCode code = outwardCode(r);
      if (SfSectionPoint* added = InsertInward(line, p, side, x, side == kSfSideLeft ? -code : code)) from = added;
    }
  }
  const SfCode endCode = iSfSectPtGetCode(p);
  const GeoPoint2d onRock{p->offset, reached};
  vSfSectPtSetXY(p, &onRock);
  const SfCode startCode = outwardCode(from);
  iSfXsBuildSpliceOutward(line, rockLine, from, p, side, startCode, 0);
  // p stands where the rock surface is reached from inward at its offset, the end of a vertical piece
  // there that the covering meets first. The rock surface's points spliced in at p's offset lie beyond
  // it along the piece: the splice leaves out the source point at the offset of the point outward of
  // `from`, which is p, and on a piece that is the end met first, taking the piece's far end (a step's
  // foot) instead. None of them stays.
  vSfXsBuildDeleteWhile(line, pSfSectPtStepIn(p, side), side, SfXsWalk::kInward, from, [p](const SfSectionPoint* q) {
    return Defined(q) && std::fabs(static_cast<double>(q->offset) - p->offset) <= kCoincidentTol;
  });
  KeepLaidOverValleys(line, laid, surface, from, p, side, startCode);
  // The end keeps its code (lines that take a covering's end find it by that); a rock point spliced in
  // where it stands becomes the end.
  SfSectionPoint* last = pSfSectPtStepIn(p, side);
  if (last != from && Defined(last) && boSfSectPtEqual(last, p, kSamePointTol)) {
    vSfSectLineDeletePt(line, p);
    p = last;
  }
  vSfSectPtSetCode(p, endCode);
}

// The rock a covering gives way to, and what the walk along a side asks of it: the rock polygon, its
// surface the cut leaves (rockLine: the region's outline capped by line 0) and line 0's profile.
class RockRegion {
 public:
  RockRegion(const GrPolygon* rock, const SfSectionLine* rockLine, const SfXsLineProfile& rockTop,
             const SfSectionLine* line0)
      : rock_(rock), rockLine_(rockLine), rockTop_(rockTop), surface_(line0, kCoincidentTol) {}

  // Whether the point stands on a steep face of the rock's top (calc/steepface.h): its offset within
  // the face's (kOnPieceTol) and its height from the face's lower end up to its top. Such a point is
  // read as on a vertical step, on the rock's outline and so in the rock polygon: raised by kRockRaise,
  // a point of a face a few millimetres wide moves off it by less than single precision rounds its
  // offset, and the polygon's own test holds a point that near its outline as on it by a margin that
  // grows with the coordinates, so the point would read in rock at one height and out of it at another.
  bool OnRockFace(const GeoPoint2d& at) const {
    const std::vector<SfXsLineProfile::Station>& stations = rockTop_.Stations();
    for (auto st = std::lower_bound(stations.begin(), stations.end(), at.x - kOnPieceTol,
                                    [](const SfXsLineProfile::Station& s, double v) { return s.hi < v; });
         st != stations.end() && st->lo <= at.x + kOnPieceTol; ++st)
      if (st->face && at.y >= std::min(st->in, st->out) && at.y <= st->top) return true;
    return false;
  }

  // In rock: in the rock region (or on a steep face of its top) and under line 0, both tested with the
  // point raised by kRockRaise.
  bool InRockAt(const GeoPoint2d& at) const {
    const GeoPoint2d raised{at.x, at.y + kRockRaise};
    if (!OnRockFace(raised) && !boSfXsBuildInPolygon(rock_, raised)) return false;
    const double top = surface_.TopAt(at.x);
    return !(top > kSfDefinedAbove) || at.y + kRockRaise < top;
  }
  bool InRock(const SfSectionPoint* p) const { return InRockAt(SfSectPtXY(p)); }

  // Whether the point, in rock as InRockAt reads it, stands on a face of the rock rising outward at
  // its offset (a wall or a step up of the rock, the rock beyond the face alone): moved kRockRaise
  // inward as well as up, it lies out of the rock polygon. The polygon test holds a point on the
  // outline as inside, and raising a point does not take it off a vertical face: a side cut on the
  // vertical through line 0's end where a wall of the rock rises from that offset ends on the wall's
  // face, in rock where line 0's end falls on the wall's offset and out of it where rounding puts the
  // end a fraction of a millimetre inward (at another height, or the section built again). Moved
  // inward, it reads alike either way.
  bool OnRisingFace(const SfSectionPoint* p, int side) const {
    const double inward = side == kSfSideLeft ? kRockRaise : -kRockRaise;
    return !boSfXsBuildInPolygon(rock_, GeoPoint2d{p->offset + inward, p->height + kRockRaise});
  }

  // The crossing of the segment from a to b with the rock surface nearest a, of those at least `from`
  // away from a; false where there is none. A point of the rock surface lying on the segment is such a
  // crossing too, whichever way the rock line runs through it: a piece crosses at its start and not at
  // its end, and a piece parallel to the segment nowhere, so where a vertical piece of the rock stands
  // on a vertical segment of the covering (an end step laid on the face of a step of the rock), its end
  // at the rock's top would be found as the start of the piece after it on one side and missed on the
  // other, where the rock line runs the other way.
  bool NearestCrossing(const GeoPoint2d& a, const GeoPoint2d& b, double from, GeoPoint2d* at) const {
    SfXsNearestCrossing nearest(a, b, a, [from](const GeoPoint2d&, double distance) { return distance >= from; });
    nearest.OfferLine(rockLine_);
    for (const SfSectionPoint* v = pSfSectLineGetFirstPt(rockLine_); v; v = pSfSectPtGetNext(v))
      if (Defined(v)) nearest.OfferPoint(SfSectPtXY(v), kOnPieceTol);
    if (nearest.Found()) *at = nearest.At();
    return nearest.Found();
  }

  // Where the segment from q to p, q out of rock and p in it, last enters the rock: its crossing with
  // the rock surface nearest q. The rock's highest stretch is as real a boundary as any (at a cut's
  // top the covering leaves the rock there).
  bool Entry(const SfSectionPoint* q, const SfSectionPoint* p, GeoPoint2d* at) const {
    return NearestCrossing(SfSectPtXY(q), SfSectPtXY(p), 0.0, at);
  }

  // Whether the rock surface has a point outward of a and inward of the point at, both by more than
  // kSamePointTol (offsets counted outward on the side, so that both sides read alike).
  bool RockPointBetween(const SfSectionPoint* a, const GeoPoint2d& at, int side) const {
    return boSfXsBuildLineHasPointIn(rockLine_, SfXsOutwardSpan(side, a->offset, at.x, kSamePointTol));
  }

  // Whether line 0 stands nowhere under the height h over the offsets from a to b (within
  // kSamePointTol): a level piece there lies under line 0 where line 0 reaches, or beyond its end. A
  // station of line 0 at a that reaches h (a wall of line 0 at its end, whose face the rock rises
  // along to a crest at a) is the wall the level piece leaves: only line 0 going on from it toward b
  // counts there, at the height it goes on with.
  bool SurfaceNotUnder(double a, double b, double h) const {
    const double lo = std::min(a, b), hi = std::max(a, b);
    const std::vector<SfXsLineProfile::Station>& stations = surface_.Stations();
    const auto from = std::lower_bound(stations.begin(), stations.end(), lo,
                                       [](const SfXsLineProfile::Station& s, double v) { return s.hi < v; });
    for (auto st = from; st != stations.end() && st->lo <= hi; ++st) {
      if (st->lo <= a + kSamePointTol && st->hi >= a - kSamePointTol && st->top >= h - kSamePointTol) {
        const bool right = b > a;
        const bool goesOn = right ? st->toNext : st != stations.begin() && (st - 1)->toNext;
        if (goesOn && (right ? st->out : st->in) < h - kSamePointTol) return false;
        continue;
      }
      if (std::min(st->in, st->out) < h - kSamePointTol) return false;
    }
    for (const double x : {a, b}) {
      const double top = surface_.TopAt(x);
      if (top > kSfDefinedAbove && top < h - kSamePointTol) return false;
    }
    return true;
  }

  // Whether the point lies on the rock surface (within kSamePointTol).
  bool OnSurface(const SfSectionPoint* p) const {
    return pSfSectLineFindSegmentAt(rockLine_, p->offset, p->height, kSamePointTol) != nullptr;
  }

  // Where the segment from p, in rock, to q, out of it, leaves the rock; false where it leaves it at q
  // itself. That is its crossing with the rock surface nearest q, unless q lies on the rock surface
  // (within kSamePointTol): the crossing at q is then a touch that single precision puts a hair inside
  // or outside the segment as the heights round, so it is found at one height and missed at another,
  // and a crossing far inward of q (the flank of a valley of the rock under the piece) taken in its
  // place would leave the piece between them inside the rock. There the stretch of the piece from q to
  // its next crossing (or to p) decides, tested at its middle: in rock, the covering leaves the rock at
  // q; out of rock, at that next crossing, the touch at q being no exit. Where the piece meets the
  // rock surface nowhere, the covering leaves the rock at p when p stands on a face of the rock
  // (OnFaceWithoutCrossing), else at q.
  bool Leaving(const SfSectionPoint* q, const SfSectionPoint* p, GeoPoint2d* at) const {
    if (!OnSurface(q)) return Entry(q, p, at) || OnFaceWithoutCrossing(p, at);
    const GeoPoint2d a = SfSectPtXY(q), b = SfSectPtXY(p);
    GeoPoint2d next = b;
    const bool found = NearestCrossing(a, b, kSamePointTol, &next);
    if (InRockAt(GeoPoint2d{(a.x + next.x) / 2.0, (a.y + next.y) / 2.0})) return false;
    if (found) {
      *at = next;
      return true;
    }
    return Entry(q, p, at) || OnFaceWithoutCrossing(p, at);
  }

  // Where the piece from p, in rock, to q meets the rock surface nowhere, and p stands on a steep face
  // of the rock's top (OnRockFace), the covering leaves the rock at p itself (true, at set to p). Read
  // as a step, the face holds p on the rock's outline, while the face as drawn, a few millimetres wide
  // and leaning, lies a hair inward of p: the piece from p outward never reaches it. Taken to leave the
  // rock at q instead, the covering would follow the rock surface from p's inner neighbour out to q,
  // over the step's top and down its face to the foot, and back up to q, a notch as deep as the step
  // that the covering as laid never had.
  bool OnFaceWithoutCrossing(const SfSectionPoint* p, GeoPoint2d* at) const {
    const GeoPoint2d pp = SfSectPtXY(p);
    if (!OnRockFace(GeoPoint2d{pp.x, pp.y + kRockRaise})) return false;
    *at = pp;
    return true;
  }

  // A point of the side in rock; the side's outer end not where it stands on a face of the rock rising
  // outward (OnRisingFace): it ends on the rock's surface there, against the rock beyond it. Read in
  // rock, it would be taken down to the rock reached from inward at its offset, the face's foot, and
  // the covering would follow the rock there from where its piece meets the face, down under ground
  // the covering lies over (a valley of the rock under its last piece) or metres down the face.
  bool InRockOnSide(SfSectionPoint* p, int side) const {
    if (OverSurfaceOnRock(SfSectPtXY(p))) return true;
    if (!InRock(p)) return false;
    return NextDefined(pSfSectPtStepOut(p, side), side) || !OnRisingFace(p, side);
  }

  // Whether the point stands in the air over line 0 (by more than kSamePointTol) where the rock reaches
  // line 0 at its offset (within kSamePointTol): a cut through rock left bare. A covering laid under a
  // piece of line 0 climbing to a peak of the rock narrower than its thickness reaches beyond the peak,
  // across the valley after it and out of the next face into the air. Under line 0 there is nothing
  // but rock for it to lie in, so the point is read as in the rock: it goes, and the covering follows
  // the rock surface there. Read as out of the rock, the covering would leave the rock on the next face
  // and run up through the air to it, over line 0.
  bool OverSurfaceOnRock(const GeoPoint2d& at) const {
    const double top = surface_.TopAt(at.x);
    if (!(top > kSfDefinedAbove) || !(at.y > top + kSamePointTol)) return false;
    const double rockAt = rockTop_.TopAt(at.x);
    return rockAt > kSfDefinedAbove && rockAt >= top - kSamePointTol;
  }

  const SfXsLineProfile& Surface() const { return surface_; }

  // The point itself or the first defined point outward of it on the side; null when none.
  static SfSectionPoint* NextDefined(SfSectionPoint* p, int side) {
    while (p && !boSfSectPtIsDefined(p)) p = pSfSectPtStepOut(p, side);
    return p;
  }

 private:
  const GrPolygon* rock_;
  const SfSectionLine* rockLine_;
  const SfXsLineProfile& rockTop_;  // the rock's top read with its faces, owned by the caller
  SfXsLineProfile surface_;
};

// Where the covering enters the rock on its piece from p (out of rock) to q (in rock) and the rock
// surface has a point between p and that crossing, that point lies under the piece, in ground the
// covering does not reach: the rock surface, spliced in later from p, would drop from p straight onto
// it (onto the bottom of a valley of the rock) and come back up the rock's flank, a notch the
// covering's own piece never had. The crossing is kept as a point of the covering, on the rock surface,
// and the rock surface comes in from there. It is taken on the piece as it was laid, before the points
// in rock beyond q go as the covering leaves the rock. Without such a point the piece from p to the
// first rock point spliced in stays above the rock, and nothing is added. Nor where p lies on the rock
// surface itself (within kSamePointTol): whether it reads as in the rock or just out of it is then a
// matter of rounding, and the rock surface spliced in from p starts on the rock already, with nothing
// under the piece to drop onto.
void KeepEntryOverRockPoint(SfSectionLine* line, const RockRegion& rock, SfSectionPoint* p, SfSectionPoint* q,
                            int side) {
  if (rock.OnSurface(p)) return;
  GeoPoint2d enters;
  const GeoPoint2d pp = SfSectPtXY(p), pq = SfSectPtXY(q);
  if (rock.Entry(p, q, &enters) && rock.RockPointBetween(p, enters, side) &&
      dGeoDistance(&pp, &enters) >= kSamePointTol && dGeoDistance(&pq, &enters) >= kSamePointTol) {
    // The next code outward of p's, as the splice numbers the points it brings in.
    const SfCode pCode = iSfSectPtGetCode(p);
    InsertInward(line, q, side, enters, side == kSfSideLeft ? pCode - 1 : pCode + 1);
  }
}

// The covering, the rock surface spliced in from r out to p, leaves the rock at p up a step of its own
// rising outward of p. Where the rock surface between them rises above p (a crest of the rock, a step
// of the rock or of the ground under the covering's body, the rock falling outward from it to the
// step), following it out to p would come down from the crest to the step's foot and climb the step
// again: a notch as deep as the crest stands over p, which line 0 above has not. The covering leaves
// the rock at the crest instead, its outermost highest point, and runs level from there out to the
// step, which it meets at the crest's height: every point of the rock surface outward of the crest
// lies lower, so the level piece lies over the rock, and it is taken only where line 0 stands nowhere
// under it (beyond line 0's end, or under line 0). The spliced points beyond the crest go; p keeps its
// code. Nothing changes where no spliced point stands above p.
// So too where the covering leaves the rock at p on its laid piece up to the foot of its end step
// (`foot`, from which the side's last piece, a face, rises to `top`, its outer end): following the rock
// out to p and the laid piece on to the foot, it would come down from the crest to p and climb again,
// a notch as deep as the crest stands over p. It runs level from the crest to the step instead, where
// the crest stands over the foot and under the top (the level piece then meets the step's face, and the
// laid piece from p to the foot, climbing to the foot below the crest, lies under it); p and the foot
// both move to where it meets the face, and the foot keeps its code. Not where the rock comes down from
// the crest by a face (calc/steepface.h), a step of the rock: the covering goes down the step's face to
// its laid line there, as the rock draws it. Nothing changes elsewhere.
// Where the covering's own step up from p is lower than the crest (its top, p's outer neighbour, at
// or under the crest's height: the step drawn up to the ground beyond line 0's end, the ground falling
// there with the rock), a level piece would run over the step's top, above the ground beyond line 0's
// end. The covering runs from the crest straight down to the step's top instead, where the rock
// surface spliced in beyond the crest lies nowhere over that chord: p moves onto the step's top, as a
// point the caller then takes as one with it. Where the rock rises over the chord, nothing changes.
void LeaveAtCrest(SfSectionLine* line, const RockRegion& rock, SfSectionPoint* r, SfSectionPoint* p, int side,
                  SfSectionPoint* foot = nullptr, const SfSectionPoint* top = nullptr) {
  SfSectionPoint* crest = nullptr;
  for (SfSectionPoint* s = pSfSectPtStepOut(r, side); s && s != p; s = pSfSectPtStepOut(s, side))
    if (Defined(s) && s->height > p->height + kSamePointTol && (!crest || s->height >= crest->height)) crest = s;
  if (!crest) return;
  if (foot && (!(crest->height > foot->height + kSamePointTol && crest->height < top->height - kSamePointTol) ||
               boSfXsPtsAreSteepFace(crest, pSfSectPtStepOut(crest, side))))
    return;
  const SfSectionPoint* meets = foot ? foot : p;
  if (!rock.SurfaceNotUnder(crest->offset, meets->offset, crest->height)) return;
  const SfSectionPoint* stepTop = foot ? nullptr : RockRegion::NextDefined(pSfSectPtStepOut(p, side), side);
  if (stepTop && !(stepTop->height > crest->height + kSamePointTol)) {
    const double run = static_cast<double>(stepTop->offset) - crest->offset;
    if (std::fabs(run) < kCoincidentTol) return;
    for (const SfSectionPoint* s = pSfSectPtStepOut(crest, side); s && s != stepTop; s = pSfSectPtStepOut(s, side)) {
      const double chord = crest->height + (static_cast<double>(stepTop->height) - crest->height) *
                                               ((static_cast<double>(s->offset) - crest->offset) / run);
      if (Defined(s) && s->height > chord + kSamePointTol) return;
    }
    vSfXsBuildDeleteWhile(line, pSfSectPtStepOut(crest, side), side, SfXsWalk::kOutward, crest,
                          [p](const SfSectionPoint* s) { return s != p; });
    vSfSectPtCopyXY(p, stepTop);
    return;
  }
  vSfXsBuildDeleteWhile(line, pSfSectPtStepOut(crest, side), side, SfXsWalk::kOutward, crest,
                        [p](const SfSectionPoint* s) { return s != p; });
  const GeoPoint2d level{meets->offset, crest->height};
  vSfSectPtSetXY(p, &level);
  if (foot) vSfSectPtSetXY(foot, &level);
}

// Closes the slits of the rock surface capped by line 0: a pocket whose mouth is at most
// kSfSteepFaceRun wide, entered down a steep face and left up one (calc/steepface.h), is a step down and
// straight back up at one offset as the engine reads faces, no width a covering could lie in. A
// covering following the rock down into it would draw a notch line 0 has not (a crack of the rock a
// few millimetres wide where line 0 crosses a narrow valley of it), so the surface runs across its
// mouth instead, over the pocket and so out of the rock. Each point is read against the points at most
// that width beyond it: one pass over the line, whichever way the sides run.
void CloseRockSlits(SfSectionLine* rockLine) {
  for (SfSectionPoint* a = pSfSectLineGetFirstPt(rockLine); a; a = pSfSectPtGetNext(a)) {
    if (!Defined(a)) continue;
    SfSectionPoint* mouth = nullptr;     // the farthest point closing a slit with a
    const SfSectionPoint* low = a;       // the lowest point between a and the point read
    bool steepDown = false;              // the piece from a down to low is a steep face
    for (SfSectionPoint* b = pSfSectPtGetNext(a); Defined(b) && std::fabs(b->offset - a->offset) <= kSfSteepFaceRun;
         b = pSfSectPtGetNext(b)) {
      if (low != a && steepDown && b->height > low->height && boSfXsPtsAreSteepFace(low, b)) {
        // A slit only where every point between lies under the chord from a to b.
        const double run = b->offset - a->offset;
        bool under = true;
        for (const SfSectionPoint* k = pSfSectPtGetNext(a); under && k != b; k = pSfSectPtGetNext(k)) {
          const double chord = run != 0.0 ? a->height + (b->height - a->height) * ((k->offset - a->offset) / run)
                                          : std::min(a->height, b->height);
          under = k->height < chord - kCoincidentTol;
        }
        if (under) mouth = b;
      }
      if (b->height < low->height) {
        low = b;
        steepDown = boSfXsPtsAreSteepFace(a, b);
      }
    }
    if (!mouth) continue;
    while (pSfSectPtGetNext(a) != mouth) vSfSectLineDeletePt(rockLine, pSfSectPtGetNext(a));
  }
}

// Drops the points of the rock surface that coincide with a neighbour (within kCoincidentTol in offset
// and in height), where line 0 caps the rock a hair beside a corner of the rock's outline (a step's face
// reaching line 0 0.3 mm from the step's top): two points of the surface a fraction of a millimetre
// apart, which a covering following the rock takes over as a doubled point, a sliver read as a step
// down and back up. Of the two, the one nearer the centre goes, so that both sides lose the same one
// whichever way the line runs; two on either side of the centre both stay. One pass over the line.
void DropCoincidentRockPoints(SfSectionLine* rockLine) {
  for (SfSectionPoint* a = pSfSectLineGetFirstPt(rockLine); a;) {
    SfSectionPoint* b = pSfSectPtGetNext(a);
    if (!b) break;
    if (Defined(a) && Defined(b) && std::fabs(b->offset - a->offset) <= kCoincidentTol &&
        std::fabs(b->height - a->height) <= kCoincidentTol && (a->offset > 0.0) == (b->offset > 0.0) &&
        a->offset != 0.0 && b->offset != 0.0) {
      // On the left side the one to the right lies nearer the centre; on the right side the one to the left.
      if (a->offset < 0.0) {
        vSfSectLineDeletePt(rockLine, b);
      } else {
        vSfSectLineDeletePt(rockLine, a);
        a = b;
      }
      continue;
    }
    a = b;
  }
}

// The rock surface spliced in from r, which stands on it, may run straight back to r's inner
// neighbour: a covering joined to line 0 on a piece of it inward of the slope top, where its face laid
// under the piece outward of a peak crosses that inner piece, goes from the top down line 0 to r
// before it turns out under the outer piece, and on rock that line 0 runs on, the surface from r
// climbs back up the same piece to the top. The covering stood on the surface at that neighbour
// already and follows it on from there: r and the points spliced in up to the one back at that
// neighbour go, the neighbour keeping its code. Else nothing changes; linear in the points spliced.
void DropReturnToInner(SfSectionLine* line, SfSectionPoint* r, const SfSectionPoint* p, int side) {
  const SfSectionPoint* inner = pSfSectPtStepIn(r, side);
  if (!Defined(inner)) return;
  SfSectionPoint* back = nullptr;
  for (SfSectionPoint* k = pSfSectPtStepOut(r, side); Defined(k) && k != p; k = pSfSectPtStepOut(k, side))
    if (boSfSectPtEqual(k, inner, kSamePointTol)) {
      back = k;
      break;
    }
  if (!back) return;
  while (pSfSectPtStepOut(inner, side) != back) vSfSectLineDeletePt(line, pSfSectPtStepOut(inner, side));
  vSfSectLineDeletePt(line, back);
}

// The covering leaves the rock on its piece from p (in rock) to q (out of it): p moves up to where the
// covering leaves the rock, and the rock surface is spliced in from p's inner neighbour up to it. Where
// it leaves it at q itself (q lies on the rock surface and the piece inward of it in rock), p takes q's
// place, and goes once the rock surface is spliced in up to it: no point of the covering stays inside
// the rock. So does p where its crossing lies at q, or at a point of the rock surface, which the splice
// brings in: a crossing a hair beside either would keep a doubled point or not as rounding places the
// crossing.
void LeaveRock(SfSectionLine* line, const RockRegion& rock, const SfSectionLine* rockLine, const RockSteps& steps,
               LaidSide& laidSide, SfSectionPoint* p, SfSectionPoint* q, int side) {
  SfSectionPoint* r = pSfSectPtStepIn(p, side);
  if (!Defined(r)) return;
  // The covering leaves the rock up a step of its own (its end step, standing on line 0's wall moved
  // outward by its thickness): the piece as laid is a face (calc/steepface.h) rising from p to q.
  const bool steppingUp = q->height > p->height && boSfXsIsFaceSteep(p->offset, p->height, q->offset, q->height);
  // Or it leaves the rock on its laid piece up to the foot q of that end step, the side's last piece.
  SfSectionPoint* top = steppingUp ? nullptr : RockRegion::NextDefined(pSfSectPtStepOut(q, side), side);
  if (top && (RockRegion::NextDefined(pSfSectPtStepOut(top, side), side) || !(top->height > q->height) ||
              !(q->height > p->height) || !boSfXsIsFaceSteep(q->offset, q->height, top->offset, top->height)))
    top = nullptr;
  GeoPoint2d x;
  if (rock.Leaving(q, p, &x)) vSfSectPtSetXY(p, &x);
  else vSfSectPtCopyXY(p, q);
  const SfCode rCode = iSfSectPtGetCode(r);
  const SfCode startCode = side == kSfSideLeft ? 1 - rCode : rCode + 1;
  iSfXsBuildSpliceOutward(line, rockLine, r, p, side, startCode, 0);
  FollowSteps(line, steps, laidSide, r, p, side, startCode);
  KeepLaidOverValleys(line, laidSide, rock.Surface(), r, p, side, startCode);
  if (steppingUp) LeaveAtCrest(line, rock, r, p, side);
  else if (top) LeaveAtCrest(line, rock, r, p, side, q, top);
  SfSectionPoint* last = pSfSectPtStepIn(p, side);
  if (boSfSectPtEqual(p, q, kSamePointTol)) {
    // p stood at q: so may the rock surface's last point spliced in (q on the rock line's own
    // point), which goes with it. q stays, with its code.
    if (last != r && Defined(last) && boSfSectPtEqual(last, q, kSamePointTol)) vSfSectLineDeletePt(line, last);
    vSfSectLineDeletePt(line, p);
  } else if (last != r && Defined(last) && boSfSectPtEqual(last, p, kSamePointTol)) {
    vSfSectLineDeletePt(line, p);
  }
  DropReturnToInner(line, r, q, side);
}

}  // namespace

void vSfXsBuildFollowRockRegion(SfSectionLine* line, const GrPolygonSet* regions, const SfSectionLine* line0) {
  const GrPolygon* rockPolygon = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
  const SfCalcSectLinePtr outline(rockPolygon && line0 ? SfXsBuildRegionLine(regions, kSfRegionRock) : nullptr);
  const SfCalcSectLinePtr rockLine(outline ? SfXsBuildLowerEnvelope(outline.get(), line0, kCoincidentTol) : nullptr);
  if (!line || !rockLine) return;
  CloseRockSlits(rockLine.get());
  DropCoincidentRockPoints(rockLine.get());
  // Read with the faces of the rock's outline and of line 0: a narrow end of the rock's slope cut off
  // by line 0 is no step.
  const SfXsLineProfile rockTop(rockLine.get(), outline.get(), line0, kCoincidentTol);
  const RockRegion rock(rockPolygon, rockLine.get(), rockTop, line0);
  auto entry = [&rock](const SfSectionPoint* q, const SfSectionPoint* p, GeoPoint2d* at) {
    return rock.Entry(q, p, at);
  };
  // The vertical pieces of the rock surface, which the splice does not read as a covering meets them.
  const RockSteps steps(rockLine.get());
  // Each side is walked to its outer end: a covering may leave the rock and dip into it again further
  // out (a wave of the rock under a long cut, a bump of the ground), or start on line 0 over a piece
  // out of rock before it enters the rock.
  // The covering as laid, each side taken before either gives way to the rock.
  LaidSide laid[2] = {LaidSide(line, kSfSideLeft), LaidSide(line, kSfSideRight)};
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    LaidSide& laidSide = laid[side == kSfSideLeft ? 0 : 1];
    SfSectionPoint* p = RockRegion::NextDefined(pSfSectLineGetFirstPtOnSide(line, side), side);
    bool pIn = p && rock.InRockOnSide(p, side);
    while (p) {
      SfSectionPoint* q = RockRegion::NextDefined(pSfSectPtStepOut(p, side), side);
      if (!q) break;
      const bool qIn = rock.InRockOnSide(q, side);
      if (!pIn && qIn) KeepEntryOverRockPoint(line, rock, p, q, side);
      if (pIn && !qIn) {
        LeaveRock(line, rock, rockLine.get(), steps, laidSide, p, q, side);
      } else if (pIn && qIn && !rock.OnSurface(p) && Defined(pSfSectPtStepIn(p, side))) {
        // A point inside the rock between two others in it goes. The side's innermost point stays: it
        // is where the covering meets line 0 (on the rock's face where line 0 runs down one), and the
        // piece that leaves the rock further out splices the rock surface in from it; without it that
        // piece would have no inner point to splice from and its inner end would stay inside the rock.
        vSfSectLineDeletePt(line, p);
      }
      p = q;
      pIn = qIn;
    }
    if (p && pIn) FollowRockToEnd(line, rockLine.get(), rockTop, line0, rock.Surface(), laidSide, p, side, entry);
  }
}
