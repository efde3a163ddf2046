// Profile editing and repair.
#include "calc/profilerepair.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "calc/profilecross.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kProtectTol = 0.0005;  // reference points protect, points lie on a segment
constexpr double kFar = 1000000.0;      // half length of the verticals that cut a fold
constexpr double kSpliceAtEnd = 0.0005;  // a splice's end this near a vertical piece's end in height stands at it

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// The protected points of a reference line: its points sorted by offset, so that the point near a
// given one (pSfSectLineFindNearPt within 0.0005) is found without walking the reference line.
class Protector {
 public:
  explicit Protector(const SfSectionLine* reference) {
    for (const SfSectionPoint* r = pSfSectLineGetFirstPt(reference); r; r = pSfSectPtGetNext(r)) points_.push_back(r);
    std::sort(points_.begin(), points_.end(),
              [](const SfSectionPoint* a, const SfSectionPoint* b) { return a->offset < b->offset; });
  }
  bool Protects(const SfSectionPoint* p) const {
    // Offsets are compared after a single-precision difference: widen the search window a little.
    double lo = p->offset - kProtectTol * 2.0, hi = p->offset + kProtectTol * 2.0;
    auto it = std::lower_bound(points_.begin(), points_.end(), lo,
                               [](const SfSectionPoint* a, double v) { return a->offset < v; });
    for (; it != points_.end() && (*it)->offset <= hi; ++it)
      if (boSfSectPtEqual(*it, p, kProtectTol)) return true;
    return false;
  }

 private:
  std::vector<const SfSectionPoint*> points_;
};

// A sliding window over the last N defined points of a walk from left to right.
template <size_t N>
class Window {
 public:
  void Push(SfSectionPoint* p) {
    for (size_t i = 0; i + 1 < N; ++i) w_[i] = w_[i + 1];
    w_[N - 1] = p;
    if (count_ < N) ++count_;
  }
  bool Full() const { return count_ == N; }
  SfSectionPoint* operator[](size_t i) const { return w_[i]; }

 private:
  std::array<SfSectionPoint*, N> w_{};
  size_t count_ = 0;
};

// Calls f(p) for each defined point from left to right; f may delete gap points and points behind p.
template <typename F>
void ForEachDefined(SfSectionLine* line, F f) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* next = pSfSectPtGetNext(p);
    if (Defined(p)) {
      f(p);
      next = pSfSectPtGetNext(p);
    }
    p = next;
  }
}

void MoveTo(SfSectionPoint* p, const GeoPoint2d& x) { vSfSectPtSetXY(p, &x); }

void DeleteGap(SfSectionLine* line, SfSectionPoint* gap) {
  if (gap && !boSfSectPtIsDefined(gap)) vSfSectLineDeletePt(line, gap);
}

// p lies on the segment a-b: its foot is on the segment and nearer than tol (or not farther, with
// inclusive set).
bool OnSegment(const SfSectionPoint* p, const SfSectionPoint* a, const SfSectionPoint* b, bool inclusive) {
  GeoPoint2d pp = SfSectPtXY(p), pa = SfSectPtXY(a), pb = SfSectPtXY(b), foot;
  if (iGeoProjectOnSegment(&pp, &pa, &pb, &foot) != 1) return false;
  double d = dGeoDistance(&pp, &foot);
  return inclusive ? d <= kProtectTol : d < kProtectTol;
}

int Cross(const SfSectionPoint* a, const SfSectionPoint* b, const SfSectionPoint* c, const SfSectionPoint* d,
          GeoPoint2d* x) {
  GeoPoint2d pa = SfSectPtXY(a), pb = SfSectPtXY(b), pc = SfSectPtXY(c), pd = SfSectPtXY(d);
  return iGeoSegmentsIntersect(&pa, &pb, &pc, &pd, x);
}

// Moves p along the direction from a to b until its offset is `offset`. A vertical direction (no
// change of offset) would need an endless slide: p then stays where it is. True when p moved.
bool SlideToOffset(SfSectionPoint* p, const SfSectionPoint* a, const SfSectionPoint* b, double offset) {
  double dx = static_cast<double>(b->offset) - a->offset;
  if (boGeoEqual(dx, 0.0)) return false;
  double dy = static_cast<double>(b->height) - a->height;
  double h = p->height + (offset - p->offset) * dy / dx;
  p->offset = static_cast<float>(offset);
  p->height = static_cast<float>(h);
  return true;
}

bool OnSideStrictly(const SfSectionPoint* p, int side) { return side == 1 ? p->offset < 0.0f : p->offset > 0.0f; }

// The first source point at or outward of the offset on the side; of several points at that offset
// the outermost. Side 1 mirrors side 2 (pSfSectLineFindOffsetRight).
SfSectionPoint* AtOrOutward(const SfSectionLine* source, float offset, int side) {
  if (side != 1) return pSfSectLineFindOffsetRight(source, offset);
  SfSectionPoint* found = pSfSectLineGetLastPt(source);
  while (found && found->offset > offset) found = pSfSectPtGetPrev(found);
  if (!found) return nullptr;
  for (SfSectionPoint* p = pSfSectPtGetPrev(found); p && boGeoEqual(p->offset, offset); p = pSfSectPtGetPrev(p))
    found = p;
  return found;
}

}  // namespace

// ---- Small operations ----

int boSfXsBuildIsOutward(const SfSectionPoint* a, const SfSectionPoint* b, int side) {
  if (!a || !b) return 0;
  return SfXsOutward(side == 2 ? 2 : 1).Outward(b->offset, a->offset);
}

int boSfXsBuildIsOutwardTol(const SfSectionPoint* a, const SfSectionPoint* b, int side, double tol) {
  if (!a || !b) return 0;
  if (std::fabs(static_cast<double>(a->offset) - b->offset) <= tol) return 0;
  return side == 1 || side == 2 ? boSfXsBuildIsOutward(a, b, side) : 0;
}

SfSectionPoint* pSfXsBuildGapBetween(const SfSectionPoint* a, const SfSectionPoint* b) {
  if (!a) return nullptr;
  for (SfSectionPoint* p = pSfSectPtGetNext(a); p; p = pSfSectPtGetNext(p)) {
    if (p == b) return Defined(p) ? nullptr : p;
    if (!Defined(p)) return p;
  }
  return nullptr;
}

void vSfXsBuildDeleteBetween(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b) {
  if (!line || !a || a == b) return;
  for (SfSectionPoint* p = pSfSectPtGetNext(a); p && p != b;) {
    SfSectionPoint* next = pSfSectPtGetNext(p);
    vSfSectLineDeletePt(line, p);
    p = next;
  }
}

void vSfXsBuildDeleteWhile(SfSectionLine* line, SfSectionPoint* start, int side, SfXsWalk way,
                           const SfSectionPoint* stop, const std::function<bool(const SfSectionPoint*)>& take) {
  if (!line) return;
  for (SfSectionPoint* p = start; p && p != stop && take(p);) {
    SfSectionPoint* next = way == SfXsWalk::kOutward ? pSfSectPtStepOut(p, side) : pSfSectPtStepIn(p, side);
    vSfSectLineDeletePt(line, p);
    p = next;
  }
}

void vSfXsBuildRemoveDupPts(SfSectionLine* line, int sameCodeOnly) {
  if (!line) return;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* q = pSfSectPtGetNext(p);
    if (q && boGeoEqual(p->offset, q->offset) && boGeoEqual(p->height, q->height) &&
        (!sameCodeOnly || iSfSectPtGetCode(p) == iSfSectPtGetCode(q)))
      vSfSectLineDeletePt(line, p);
    p = q;
  }
}

void vSfXsBuildRemoveDupPtsKeepOuter(SfSectionLine* line) {
  if (!line) return;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* q = pSfSectPtGetNext(p);
    if (q && boGeoEqual(p->offset, q->offset) && boGeoEqual(p->height, q->height)) {
      if (p->offset < 0.0f && !boGeoEqual(p->offset, 0.0)) {
        vSfSectLineDeletePt(line, q);
        continue;  // p, the outer point on side 1, is tried against its new neighbour
      }
      vSfSectLineDeletePt(line, p);
    }
    p = q;
  }
}

void vSfXsBuildPullGapPts(SfSectionLine* line) {
  for (int side = 1; side <= 2; ++side) {
    for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side)) {
      SfSectionPoint* outer = pSfSectPtStepOut(p, side);
      if (!Defined(p) && outer && boSfXsBuildIsOutward(outer, p, side)) p->offset = outer->offset;
    }
  }
}

void vSfXsBuildRepairSideCodes(SfSectionLine* line) {
  if (!line) return;
  for (int side = 1; side <= 2; ++side) {
    bool remembered = false;
    SfCode good = 0;
    for (SfSectionPoint* p = pSfSectLineGetOuterPt(line, side); p; p = pSfSectPtStepIn(p, side)) {
      if (boGeoEqual(p->offset, 0.0)) {
        vSfSectPtSetCode(p, 0);
        continue;
      }
      if (!OnSideStrictly(p, side)) break;
      SfCode c = iSfSectPtGetCode(p);
      if (side == 1 ? c < 0 : c > 0) {
        good = c;
        remembered = true;
      } else if (remembered) {
        good = iSfCodeAddMinor(good, side, -1);
        vSfSectPtSetCode(p, good);
      }
    }
  }
  vSfSectLineOrderCodes(line);
}

void vSfXsBuildAddOppositeEdgePt(SfSectionLine* line, const SfSectionLine* reference) {
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  SfSectionPoint* last = pSfSectLineGetLastPt(line);
  if (!first || !reference) return;
  const SfCode edge = iSfCodeMake2(7, 99);
  if (first->offset < 0.0f && last->offset < 0.0f) {
    const SfSectionPoint* r = pSfSectLineFindCodeInside(reference, edge, 2);
    if (!r) return;
    if (Defined(last)) pSfSectLineInsertPtValues(line, nullptr, last->offset, kSfGapHeight, 0);
    pSfSectLineInsertPtValues(line, nullptr, r->offset, r->height, 0);
  } else if (first->offset > 0.0f && last->offset > 0.0f) {
    const SfSectionPoint* r = pSfSectLineFindCodeInside(reference, -edge, 1);
    if (!r) return;
    SfSectionPoint* before = first;
    if (Defined(first)) before = pSfSectLineInsertPtValues(line, first, first->offset, kSfGapHeight, 0);
    pSfSectLineInsertPtValues(line, before ? before : first, r->offset, r->height, 0);
  }
}

int iSfXsBuildSpliceOutward(SfSectionLine* target, const SfSectionLine* source, const SfSectionPoint* fromPt,
                            SfSectionPoint* toPt, int side, SfCode startCode, int includeFrom) {
  if (!target || !source || !fromPt || !toPt) return 0;
  // s is the last source point not copied: the one at fromPt's offset (stepped past without
  // includeFrom), or the one inward of the first source point outward of fromPt, unless that first
  // point lies where fromPt's outer neighbour already stands. Both sides alike.
  SfSectionPoint* s = AtOrOutward(source, fromPt->offset, side);
  if (!s) return 0;
  if (!includeFrom && boGeoEqual(s->offset, fromPt->offset) && !(s = pSfSectPtStepOut(s, side))) return 0;
  const SfSectionPoint* o = pSfSectPtStepOut(fromPt, side);
  if (o && s->offset != o->offset && !(s = pSfSectPtStepIn(s, side))) return 0;
  SfSectionPoint* c = pSfSectPtStepOut(s, side);
  if (!c) return 0;
  SfSectionPoint* anchor = side == 1 ? pSfSectPtGetNext(toPt) : toPt;
  SfCode code = startCode;
  auto sided = [side](SfCode v) { return side == 1 ? -v : v; };
  const SfSectionPoint* before = Defined(s) ? s : nullptr;  // the last defined source point walked
  bool beforeCopied = false;                                  // ... and put into the target
  for (; c; c = pSfSectPtStepOut(c, side)) {
    // A gap point only separates the source's runs (it stands at the offset of the point before it,
    // so it would fall inside the spliced stretch on one side of a mirrored section and not on the
    // other): the defined points on either side of it are spliced, the gap itself never.
    if (!Defined(c)) {
      before = nullptr;
      beforeCopied = false;
      continue;
    }
    // toPt standing on a vertical piece of the source, strictly between the piece's two ends or at
    // the end the walk reaches first, ends the walk at the piece's far end as well: the source reaches
    // toPt on its way down (or up) the piece, and the rest of the piece lies beyond toPt. Copied, it
    // would take the line on past toPt to the piece's far end and back to toPt at one offset, a notch
    // of the copy's own. toPt at that first end is a crossing found in double precision and stored in
    // single, so its height is matched to the end's within kSpliceAtEnd.
    const bool beyond = SfXsOutward(side).Outward(c->offset, toPt->offset);
    const bool onPiece = before && boGeoEqual(c->offset, toPt->offset) && boGeoEqual(before->offset, toPt->offset);
    const bool pastOnPiece = onPiece && ((std::min(before->height, c->height) < toPt->height &&
                                          toPt->height < std::max(before->height, c->height)) ||
                                         std::fabs(before->height - toPt->height) <= kSpliceAtEnd);
    // toPt standing at a vertical piece's offset but off the piece, beyond the end the walk reaches
    // first (above the top of a step down, where the piece's last source point stands for toPt's
    // offset and toPt is the surface over it): the rest of the piece runs away from toPt, and copied,
    // it would take the line down the piece to its foot and straight back up to toPt. The walk ends at
    // that end; where it was left out as the point toPt's offset stands for (and is not fromPt itself),
    // it goes in first, so that the line reaches the piece's top along the source and climbs from there
    // to toPt.
    const bool awayOnPiece = onPiece && !pastOnPiece &&
                             (static_cast<double>(c->height) - before->height) *
                                     (static_cast<double>(toPt->height) - before->height) < 0.0;
    if (awayOnPiece && !beforeCopied && toPt->height > before->height &&
        !boSfSectPtEqual(before, fromPt, kSpliceAtEnd)) {
      SfSectionPoint* n = pSfSectLineInsertPtValues(target, anchor, before->offset, before->height, 0);
      if (n && code != kSfUndefined) vSfSectPtSetCode(n, sided(code++));
    }
    if (beyond || pastOnPiece || awayOnPiece) {
      if (code != kSfUndefined) vSfSectPtSetCode(toPt, sided(code));
      return 1;
    }
    before = c;
    beforeCopied = true;
    SfSectionPoint* n = pSfSectLineInsertPtValues(target, anchor, c->offset, c->height, 0);
    if (!n) continue;
    if (code != kSfUndefined) vSfSectPtSetCode(n, sided(code++));
    if (side == 1) anchor = n;
  }
  return 1;
}

// ---- Lifting a stretch onto another line ----

namespace {

// A line read walking outward on a side: u is the offset counted outward (the offset on side 2, its
// negation on side 1, both exact), so that mirrored lines read the same numbers.
struct LiftStation {
  double u;
  double in, out;         // height reached walking outward, height left outward
  bool toNext = false;    // the line goes on to the next station
  SfSectionPoint* first = nullptr;  // the stretch's own points at the station (null for over)
  SfSectionPoint* last = nullptr;
};

constexpr double kLiftSameU = 1e-6;  // points this near in u form one station (a vertical piece)
constexpr double kLiftReach = 0.006;  // a crossing this near a column in u is the column's

double OutwardU(const SfSectionPoint* p, int side) { return SfXsOutward(side).Out(p->offset); }

// The stations of the stretch from `from` out to `to` on the side, its points at one u joined into a
// station; false where a point of it is a gap point or steps back inward.
bool StretchStations(SfSectionPoint* from, SfSectionPoint* to, int side, std::vector<LiftStation>* out) {
  std::vector<LiftStation>& a = *out;
  for (SfSectionPoint* p = from;; p = pSfSectPtStepOut(p, side)) {
    if (!Defined(p)) return false;
    const double u = OutwardU(p, side);
    if (!a.empty() && u < a.back().u - kLiftSameU) return false;
    if (!a.empty() && u <= a.back().u + kLiftSameU) {
      a.back().out = p->height;
      a.back().last = p;
    } else {
      if (!a.empty()) a.back().toNext = true;
      a.push_back({u, p->height, p->height, false, p, p});
    }
    if (p == to) return true;
  }
}

// The stations of `over` walked outward on the side: a gap point ends a run, a point stepping back
// joins the station before it.
std::vector<LiftStation> OverStations(const SfSectionLine* over, int side) {
  std::vector<LiftStation> b;
  bool gap = false;
  for (const SfSectionPoint* p = side == 1 ? pSfSectLineGetLastPt(over) : pSfSectLineGetFirstPt(over); p;
       p = side == 1 ? pSfSectPtGetPrev(p) : pSfSectPtGetNext(p)) {
    if (!Defined(p)) {
      gap = true;
      continue;
    }
    const double u = OutwardU(p, side);
    if (!b.empty() && !gap && u <= b.back().u + kLiftSameU) {
      b.back().out = p->height;
    } else {
      if (!b.empty()) b.back().toNext = !gap;
      b.push_back({u, p->height, p->height, false, nullptr, nullptr});
    }
    gap = false;
  }
  return b;
}

// A column the lift reads both lines at.
struct LiftColumn {
  double u;
  const LiftStation* own;  // the stretch's station there, or null
};

// The columns: the stretch's stations (a) and over's stations (b) strictly inside the stretch, by
// rising u.
std::vector<LiftColumn> LiftColumns(const std::vector<LiftStation>& a, const std::vector<LiftStation>& b) {
  const double u0 = a.front().u, uN = a.back().u;
  std::vector<LiftColumn> cols;
  size_t ib = 0;
  while (ib < b.size() && b[ib].u <= u0 + kLiftSameU) ++ib;
  for (size_t ia = 0; ia < a.size(); ++ia) {
    for (; ib < b.size() && b[ib].u < a[ia].u - kLiftSameU && b[ib].u < uN - kLiftSameU; ++ib)
      cols.push_back({b[ib].u, nullptr});
    if (ib < b.size() && std::fabs(b[ib].u - a[ia].u) <= kLiftSameU) ++ib;
    cols.push_back({a[ia].u, &a[ia]});
  }
  return cols;
}

// What a line has at a u: the heights reached and left, and whether it goes on inward and outward.
struct LiftReading {
  bool has = false;
  double in = 0.0, out = 0.0;
  bool inward = false, outward = false;
};

// Reads the stations at increasing u's, with a cursor, so that one walk reads the whole line.
class LiftReader {
 public:
  explicit LiftReader(const std::vector<LiftStation>& s) : s_(s) {}
  LiftReading At(double u) {
    while (k_ + 1 < s_.size() && s_[k_ + 1].u <= u + kLiftSameU) ++k_;
    if (s_.empty() || u < s_[0].u - kLiftSameU) return {};
    const LiftStation& a = s_[k_];
    if (std::fabs(a.u - u) <= kLiftSameU) return {true, a.in, a.out, k_ > 0 && s_[k_ - 1].toNext, a.toNext};
    if (k_ + 1 >= s_.size() || !a.toNext) return {};
    const LiftStation& b = s_[k_ + 1];
    // From the inner station outward, so that mirrored lines give the same height to the last bit.
    const double y = a.out + (b.in - a.out) * ((u - a.u) / (b.u - a.u));
    return {true, y, y, true, true};
  }

 private:
  const std::vector<LiftStation>& s_;
  size_t k_ = 0;
};

}  // namespace

int boSfXsBuildLiftOnto(SfSectionLine* line, SfSectionPoint* from, SfSectionPoint* to, int side,
                        const SfSectionLine* over, double tol) {
  if (!line || !Defined(from) || !Defined(to) || !over || (side != 1 && side != 2)) return 0;
  // The stretch from `from` out to `to`, over walked outward, and the columns both are read at.
  std::vector<LiftStation> a;
  if (!StretchStations(from, to, side, &a) || a.size() < 2) return 0;
  const double u0 = a.front().u;
  const std::vector<LiftStation> b = OverStations(over, side);
  if (b.empty()) return 0;
  const std::vector<LiftColumn> cols = LiftColumns(a, b);

  LiftReader ra(a), rb(b);
  int changed = 0;
  bool inserted = false;
  SfSectionPoint* lastOut = from;  // the last point of the stretch placed, walking outward
  auto place = [&](double u, double y) {
    SfSectionPoint* before = side == 2 ? pSfSectPtGetNext(lastOut) : lastOut;
    const float x = static_cast<float>(side == 1 ? -u : u);
    if (SfSectionPoint* n = pSfSectLineInsertPtValues(line, before, x, static_cast<float>(y), 0)) {
      lastOut = n;
      inserted = true;
      changed = 1;
    }
  };
  auto lift = [tol](double own, const LiftReading& o, double overY) { return o.has && overY > own + tol ? overY : own; };
  LiftReading prevA, prevB;
  double prevU = u0;
  bool prevOwn = true;  // the stretch has a point of its own at the column before
  for (size_t k = 0; k < cols.size(); ++k) {
    const LiftColumn& c = cols[k];
    const LiftReading ca = ra.At(c.u), cb = rb.At(c.u);
    if (k > 0 && prevB.has && prevB.outward && cb.has && cb.inward) {
      // Where the two cross between columns, beyond the tolerance on both sides of the crossing. A
      // crossing nearer than kLiftReach to a column where the stretch has a point (its own, or one
      // lifted onto over) stands at that column: the piece from there to the lifted one beyond runs a
      // little above both lines, and a point there would come and go with the rounding of the lines'
      // points. A column of over alone where over runs under the stretch holds no point: the piece
      // would start at the stretch's point before it instead and, where over climbs steeply from the
      // crossing (a step's face), rise through the air far above the stretch. The crossing is placed.
      const double d0 = prevB.out - prevA.out, d1 = cb.in - ca.in;
      if ((d0 < -tol && d1 > tol) || (d0 > tol && d1 < -tol)) {
        const double t = d0 / (d0 - d1);
        const double cu = prevU + t * (c.u - prevU);
        const bool pointBefore = prevOwn || d0 > tol, pointAfter = c.own || d1 > tol;
        if ((!pointBefore || cu - prevU > kLiftReach) && (!pointAfter || c.u - cu > kLiftReach))
          place(cu, prevA.out + t * (ca.in - prevA.out));
      }
    }
    const bool inner = k == 0, outer = k + 1 == cols.size();
    if (!inner && !outer) {
      const double yin = lift(ca.in, cb, cb.in), yout = lift(ca.out, cb, cb.out);
      if (c.own) {
        SfSectionPoint* f = c.own->first;
        SfSectionPoint* l = c.own->last;
        if (static_cast<float>(yin) != f->height) {
          f->height = static_cast<float>(yin);
          changed = 1;
        }
        lastOut = f;
        if (l != f) {
          if (static_cast<float>(yout) != l->height) {
            l->height = static_cast<float>(yout);
            changed = 1;
          }
          // The points between the station's ends (a vertical piece over several points, the tops of
          // a step's layers): each under over is lifted as any point, onto over's lower height at the
          // column, and goes where that puts it on the point inward of it.
          for (SfSectionPoint* m = pSfSectPtStepOut(f, side); m && m != l;) {
            SfSectionPoint* next = pSfSectPtStepOut(m, side);
            const float y = static_cast<float>(lift(m->height, cb, std::min(cb.in, cb.out)));
            if (y != m->height) {
              const SfSectionPoint* in = pSfSectPtStepIn(m, side);
              if (in && in->offset == m->offset && in->height == y)
                vSfSectLineDeletePt(line, m);
              else
                m->height = y;
              changed = 1;
            }
            m = next;
          }
          lastOut = l;
        } else if (std::fabs(yout - yin) > kLiftSameU) {
          place(c.u, yout);
        }
      } else if (yin != ca.in || yout != ca.out) {
        place(c.u, yin);
        if (std::fabs(yout - yin) > kLiftSameU) place(c.u, yout);
      }
    } else if (outer && c.own && c.own->first != to) {
      // The stretch ends on a vertical piece (a step's face) that it climbs to `to`: the piece's inner
      // end stands strictly inward of `to` along the stretch and is lifted like any point between. Lifted
      // onto `to` itself it goes, leaving no doubled point.
      SfSectionPoint* f = c.own->first;
      const float y = static_cast<float>(lift(ca.in, cb, cb.in));
      if (y != f->height) {
        if (y == to->height && f->offset == to->offset && pSfSectPtStepOut(f, side) == to)
          vSfSectLineDeletePt(line, f);
        else
          f->height = y;
        changed = 1;
      }
    } else if (c.own) {
      lastOut = c.own->last;
    }
    prevA = ca;
    prevB = cb;
    prevU = c.u;
    prevOwn = c.own != nullptr;
  }
  if (inserted) {
    SfCode code = std::abs(iSfSectPtGetCode(from));
    for (SfSectionPoint* p = pSfSectPtStepOut(from, side); p && p != to; p = pSfSectPtStepOut(p, side))
      vSfSectPtSetCode(p, side == 1 ? -(++code) : ++code);
  }
  return changed;
}

void vSfXsBuildLiftOntoToEnd(SfSectionLine* line, SfSectionPoint* from, SfSectionPoint* to, int side,
                             std::initializer_list<const SfSectionLine*> over, double tol, SfCode footCode) {
  if (!line || !from || !to) return;
  SfSectionPoint* foot =
      pSfSectLineInsertPtValues(line, side == 1 ? pSfSectPtGetNext(to) : to, to->offset, to->height, footCode);
  if (!foot) return;
  for (const SfSectionLine* o : over)
    if (o) boSfXsBuildLiftOnto(line, from, to, side, o, tol);
  // The lift deletes the foot where it raises it onto to's own height; otherwise it stands inward of to,
  // and goes where it was not raised.
  SfSectionPoint* in = pSfSectPtStepIn(to, side);
  if (in && in != from && in->offset == to->offset && in->height == to->height) vSfSectLineDeletePt(line, in);
}

// ---- Folds ----

void vSfXsBuildUnfoldLine(SfSectionLine* line) {
  Window<4> w;
  ForEachDefined(line, [&](SfSectionPoint* point) {
    w.Push(point);
    if (!w.Full()) return;
    SfSectionPoint *p1 = w[0], *p2 = w[1], *p3 = w[2], *p4 = w[3];
    if (!(p2->offset > p3->offset)) return;
    SfSectionPoint* gap = pSfXsBuildGapBetween(p2, p3);
    GeoPoint2d x;
    int r = Cross(p1, p2, p3, p4, &x);
    if (r == 1) {
      MoveTo(p2, x);
      MoveTo(p3, x);
    } else if (r == 0) {
      double mid = (static_cast<double>(p2->offset) + p3->offset) / 2.0;
      GeoPoint2d v0{mid, -kFar}, v1{mid, kFar}, a = SfSectPtXY(p1), b = SfSectPtXY(p2), c = SfSectPtXY(p3), d = SfSectPtXY(p4), y;
      if (iGeoSegmentsIntersect(&a, &b, &v0, &v1, &y) == 1) MoveTo(p2, y);
      if (iGeoSegmentsIntersect(&c, &d, &v0, &v1, &y) == 1) MoveTo(p3, y);
    }
    DeleteGap(line, gap);
  });
}

void vSfXsBuildUnfoldLineKeep(SfSectionLine* line, const SfSectionLine* reference) {
  if (!line) return;
  Protector guard(reference);
  auto movable = [&](const SfSectionPoint* p) { return !reference || !guard.Protects(p); };
  Window<6> six;
  ForEachDefined(line, [&](SfSectionPoint* point) {
    six.Push(point);
    if (!six.Full()) return;
    SfSectionPoint *p0 = six[0], *p1 = six[1], *p2 = six[2], *p3 = six[3], *p4 = six[4], *p5 = six[5];
    if (!(p2->offset > p3->offset) || !OnSegment(p1, p0, p2, false) || !OnSegment(p4, p3, p5, false)) return;
    GeoPoint2d x;
    if (Cross(p0, p2, p3, p5, &x) != 1) return;
    DeleteGap(line, pSfXsBuildGapBetween(p2, p3));
    if (movable(p1) && p1->offset > x.x) MoveTo(p1, x);
    if (movable(p2)) MoveTo(p2, x);
    if (movable(p3)) MoveTo(p3, x);
    if (movable(p4) && p4->offset < x.x) MoveTo(p4, x);
  });
  Window<4> four;
  ForEachDefined(line, [&](SfSectionPoint* point) {
    four.Push(point);
    if (!four.Full()) return;
    SfSectionPoint *q0 = four[0], *q1 = four[1], *q2 = four[2], *q3 = four[3];
    if (!(q1->offset > q2->offset) || OnSegment(q1, q0, q2, true)) return;
    GeoPoint2d x;
    if (Cross(q0, q1, q2, q3, &x) != 1) return;
    SfSectionPoint* gap = pSfXsBuildGapBetween(q1, q2);
    bool moved = false;
    if (movable(q1)) {
      MoveTo(q1, x);
      moved = true;
    }
    if (movable(q2)) {
      MoveTo(q2, x);
      moved = true;
    }
    if (moved) DeleteGap(line, gap);
  });
}

// ---- Overhangs ----

SfSectionPoint* SfXsBuildCutSpike(SfSectionLine* line, SfSectionPoint* m, SfSectionPoint* p, SfSectionPoint* q,
                                  SfSectionPoint* n, const GeoPoint2d* crossing, int side) {
  if (!line || !m || !p || !q || !n || !crossing) return nullptr;
  DeleteGap(line, side == 1 ? pSfXsBuildGapBetween(q, p) : pSfXsBuildGapBetween(p, q));
  SfSectionPoint* mm = pSfSectPtStepIn(m, side);
  SfSectionPoint* nn = pSfSectPtStepOut(n, side);
  if (!Defined(mm)) mm = nullptr;
  if (!Defined(nn)) nn = nullptr;
  const SfSectionPoint* innerTop = mm ? mm : m;
  const SfSectionPoint* outerTop = nn ? nn : n;
  if (crossing->y <= innerTop->height && crossing->y <= outerTop->height) {
    vSfSectLineDeletePt(line, p);
    MoveTo(q, *crossing);
    return q;
  }
  SfSectionPoint* after = pSfSectPtStepOut(nn ? nn : n, side);
  for (SfSectionPoint* d : {mm, m, p, q, n, nn})
    if (d) vSfSectLineDeletePt(line, d);
  return after;
}

void vSfXsBuildRepairOverhangs(SfSectionLine* line, const SfSectionLine* reference) {
  if (!line) return;
  Protector guard(reference);
  auto fixed = [&](const SfSectionPoint* x) { return reference && guard.Protects(x); };
  for (int side = 1; side <= 2; ++side) {
    const int toInner = side == 1 ? 1 : 0;  // direction argument of the slopes: next or previous point
    const int toOuter = 1 - toInner;
    SfSectionPoint* p = nullptr;
    for (SfSectionPoint* q = pSfSectLineGetFirstPtOnSide(line, side); q;) {
      if (!Defined(q)) {
        q = pSfSectPtStepOut(q, side);
        continue;
      }
      if (p && boSfXsBuildIsOutward(q, p, side) && dSfSectPtSlopeOutward(line, p, toInner) >= 0.0 &&
          dSfSectPtSlopeOutward(line, q, toOuter) >= 0.0) {
        SfSectionPoint* m = pSfSectPtStepIn(p, side);
        SfSectionPoint* n = pSfSectPtStepOut(q, side);
        bool slid = false;
        if (fixed(p) && n) {
          slid = SlideToOffset(q, q, n, p->offset);
        } else if (fixed(q) && m) {
          slid = SlideToOffset(p, m, p, q->offset);
        } else if (Defined(m) && Defined(n)) {
          GeoPoint2d x;
          if (Cross(m, p, q, n, &x) == 0) {
            SfSectionPoint* r = SfXsBuildCutSpike(line, m, p, q, n, &x, side);
            // The walk goes on from the returned point; a gap point there starts the pairs afresh.
            p = Defined(r) ? r : nullptr;
            q = r ? pSfSectPtStepOut(r, side) : nullptr;
            continue;
          }
        }
        if (slid) DeleteGap(line, side == 1 ? pSfXsBuildGapBetween(q, p) : pSfXsBuildGapBetween(p, q));
      }
      p = q;
      q = pSfSectPtStepOut(q, side);
    }
  }
}
