/*
 * Walks the linked points of one section line and answers with a point, a height, an offset or a
 * slope, leaving the line unchanged. Two walks carry the work: one along the list from end to end,
 * the other from a side's innermost point outward, mostly through FromInnermost. The outward
 * searches rely on codes and offsets rising outward on side 2 and falling on side 1, which is why
 * their comparisons flip with the side. A miss comes back as null from the point searches and as
 * kSfUndefinedD from the height and offset functions, so callers test the result before using it.
 * The points returned are the line's own and not copies.
 */
#include "roaddb/pointsearch.h"

#include <cmath>

#include "foundation/intersect.h"
#include "foundation/interpolate.h"

namespace {

constexpr double kOffsetTol = 0.001;
constexpr double kSegmentTol = 0.001;

SfSectionPoint* Next(const SfSectionPoint* p) { return pSfSectPtGetNext(p); }
SfSectionPoint* Prev(const SfSectionPoint* p) { return pSfSectPtGetPrev(p); }
bool Defined(const SfSectionPoint* p) { return boSfSectPtIsDefined(p); }
// A NaN fails this comparison and so counts as undefined.
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfCode Code(const SfSectionPoint* p) { return iSfSectPtGetCode(p); }
GeoPoint2d XY(const SfSectionPoint* p) { return GeoPoint2d{p->offset, p->height}; }

// The first point from the innermost point of the side outward that pred accepts; sides 1 and 2 only.
template <typename Pred>
SfSectionPoint* FromInnermost(const SfSectionLine* line, int side, Pred pred) {
  if (side != 1 && side != 2) return nullptr;
  for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side))
    if (pred(p)) return p;
  return nullptr;
}

// The point from the innermost point outward where key reaches value: that point when equal, else the
// one just inside it. equal decides equality; null when the side never reaches the value.
template <typename Key, typename Equal>
SfSectionPoint* InsideOf(const SfSectionLine* line, int side, double value, Key key, Equal equal) {
  // p becomes the first point at or past the value, seen from the inside.
  SfSectionPoint* p = FromInnermost(line, side, [&](const SfSectionPoint* q) {
    return side == 2 ? key(q) >= value : key(q) <= value;
  });
  if (!p) return nullptr;
  // With codes 100, 200 and 300 on side 2 and value 250, the walk stops at 300; that is not equal,
  // so the step inward gives 200.
  if (equal(key(p), value)) return p;
  return pSfSectPtStepIn(p, side);
}

}  // namespace

// ---- By code ----

SfSectionPoint* pSfSectLineFindCode(const SfSectionLine* line, SfCode code) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (Code(p) == code) return p;
  return nullptr;
}

// The first point that passes ends the walk, so a code out of order can end it too early.
SfSectionPoint* pSfSectLineFindCodeFrom(const SfSectionLine* line, SfCode code, int side) {
  return FromInnermost(line, side, [&](const SfSectionPoint* p) { return side == 2 ? Code(p) >= code : Code(p) <= code; });
}

SfSectionPoint* pSfSectLineFindCodeInside(const SfSectionLine* line, SfCode code, int side) {
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  SfSectionPoint* last = pSfSectLineGetLastPt(line);
  if (!first) return nullptr;
  // Beyond the outermost code the walk in InsideOf would end in null, so the line's end point is
  // given instead, being the last point inside such a code.
  if (side == 2 && Code(last) < code) return last;
  if (side == 1 && Code(first) > code) return first;
  // A 32-bit code converts to double without loss, so the exact compare below is sound.
  return InsideOf(line, side, code, [](const SfSectionPoint* p) { return static_cast<double>(Code(p)); },
                  [](double a, double b) { return a == b; });
}

// ---- By offset ----

SfSectionPoint* pSfSectLineFindOffset(const SfSectionLine* line, float offset) {
  return pSfSectLineFindOffsetTol(line, offset, kOffsetTol);
}

SfSectionPoint* pSfSectLineFindOffsetTol(const SfSectionLine* line, float offset, double tol) {
  // The sign of tol is ignored, and the strict compare below means that a tol of 0 finds nothing.
  double t = std::fabs(tol);
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (std::fabs(static_cast<double>(p->offset - offset)) < t) return p;
  return nullptr;
}

SfSectionPoint* pSfSectLineFindOffsetInnermost(const SfSectionLine* line, float offset, int side) {
  return pSfSectLineFindOffsetInnermostTol(line, offset, kOffsetTol, side);
}

SfSectionPoint* pSfSectLineFindOffsetInnermostTol(const SfSectionLine* line, float offset, double tol, int side) {
  if (side != 1 && side != 2) return nullptr;
  const double t = std::fabs(tol);
  SfSectionPoint* innermost = nullptr;
  SfSectionPoint* defined = nullptr;
  // The walk covers one unbroken run of points within t and stops at the first one outside it, so
  // points sharing an offset must be neighbours in the list.
  for (SfSectionPoint* p = pSfSectLineFindOffsetTol(line, offset, t);
       p && std::fabs(static_cast<double>(p->offset - offset)) < t; p = Next(p)) {
    if (side == 2 && !innermost) innermost = p;
    if (side == 1) innermost = p;
    // Side 1 overwrites and ends on the last defined point, side 2 keeps the first. For defined A
    // and B followed by gap point G at one offset, side 1 gives B and side 2 gives A.
    if (Defined(p) && (side == 1 || !defined)) defined = p;
  }
  return defined ? defined : innermost;
}

SfSectionPoint* pSfSectLineFindOffsetRight(const SfSectionLine* line, float offset) {
  SfSectionPoint* found = pSfSectLineGetFirstPt(line);
  while (found && found->offset < offset) found = Next(found);
  if (!found) return nullptr;
  // The scan runs on to the end of the line, replacing the hit by later points at the same offset:
  // offsets 0, 5, 5, 8 give the second 5 for 5, and 8 for 6.
  for (SfSectionPoint* p = Next(found); p; p = Next(p))
    if (boGeoEqual(p->offset, offset)) found = p;
  return found;
}

SfSectionPoint* pSfSectLineFindOffsetLeft(const SfSectionLine* line, float offset) {
  // Coming from the last point, the first hit is the rightmost one, and of several at the same
  // offset the last in the list.
  for (SfSectionPoint* p = pSfSectLineGetLastPt(line); p; p = Prev(p))
    if (p->offset <= offset) return p;
  return nullptr;
}

SfSectionPoint* pSfSectLineFindNearestOffset(const SfSectionLine* line, double offset) {
  SfSectionPoint* best = nullptr;
  double bestD = 0.0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p)) {
    double d = std::fabs(p->offset - offset);
    // Stopping here is right only while offsets ascend. For offset 1 and points at -3, 0 and 4 the
    // distances are 4, 1 and 3; the growth at the third point ends the walk with 0 as the answer.
    // An equal distance neither stops the walk nor replaces best.
    if (best && d > bestD) break;
    if (!best || d < bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

SfSectionPoint* pSfSectLineFindOffsetFrom(const SfSectionLine* line, float offset, int side) {
  return FromInnermost(line, side,
                       [&](const SfSectionPoint* p) { return side == 2 ? p->offset >= offset : p->offset <= offset; });
}

SfSectionPoint* pSfSectLineFindOffsetBeyond(const SfSectionLine* line, float offset, int side) {
  return FromInnermost(line, side,
                       [&](const SfSectionPoint* p) { return side == 2 ? p->offset > offset : p->offset < offset; });
}

SfSectionPoint* pSfSectLineFindOffsetInside(const SfSectionLine* line, float offset, int side) {
  if (side != 1 && side != 2) return nullptr;
  // A point slightly beyond the offset counts as a hit through boGeoEqual. One slightly short of
  // it is passed by the walk but is reached again by the step inward from the next point.
  SfSectionPoint* p = InsideOf(line, side, offset, [](const SfSectionPoint* q) { return static_cast<double>(q->offset); },
                               [](double a, double b) { return boGeoEqual(a, b); });
  if (p) return p;
  // The side ends before the offset.
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  SfSectionPoint* last = pSfSectLineGetLastPt(line);
  // Only an offset past the line's end gets the end point. If InsideOf failed for another reason,
  // such as a point with no inner neighbour, the result stays null.
  if (side == 2 && last && offset > last->offset) return last;
  if (side == 1 && first && first->offset > offset) return first;
  return nullptr;
}

// ---- By height ----

SfSectionPoint* pSfSectLineFindHeightAbove(const SfSectionLine* line, float h) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (p->height >= h) return p;
  return nullptr;
}

SfSectionPoint* pSfSectLineFindHeightBelow(const SfSectionLine* line, float h) {
  // Gap points are not skipped: their height of -99999 lies at or below any ordinary h, so the
  // first one met can be the answer.
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (p->height <= h) return p;
  return nullptr;
}

// ---- By position ----

namespace {

// The nearest point within tol that accept takes; of equal distances the later.
template <typename Accept>
SfSectionPoint* Nearest(const SfSectionLine* line, const GeoPoint2d& to, double tol, Accept accept) {
  SfSectionPoint* best = nullptr;
  double bestD = 0.0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p)) {
    if (!accept(p)) continue;
    GeoPoint2d xy = XY(p);
    double d = dGeoDistance(&xy, &to);
    // A point exactly tol away still counts, unlike in the offset searches, where the compare is
    // strict.
    if (d > tol) continue;
    if (!best || d <= bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

}  // namespace

SfSectionPoint* pSfSectLineFindNearPt(const SfSectionLine* line, const SfSectionPoint* point, double tol) {
  // A candidate must pass two tests, boSfSectPtEqual with tol and the plane distance measured in
  // Nearest.
  return Nearest(line, XY(point), tol, [&](const SfSectionPoint* p) { return boSfSectPtEqual(p, point, tol); });
}

SfSectionPoint* pSfSectLineFindNearXY(const SfSectionLine* line, const GeoPoint2d* p2d, double tol) {
  return Nearest(line, *p2d, tol, [&](const SfSectionPoint* p) { return boSfSectPtEqualXY(p, p2d, tol); });
}

SfSectionPoint* pSfSectLineFindSegmentAt(const SfSectionLine* line, float offset, float height, double tol) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p)) {
    // A direct hit on p is taken before any interpolation, so a vertex answers for itself.
    if (boGeoEqual(p->offset, offset) && boGeoEqual(p->height, height)) return p;
    SfSectionPoint* q = Prev(p);
    // Both ends of the offset range count, but q must not lie right of p: a segment running
    // leftward is never matched.
    if (!q || !(q->offset <= offset && offset <= p->offset)) continue;
    double h = dGeoInterpolate(q->offset, p->offset, q->height, p->height, offset);
    // The segment's end point is given, not its start, so a new point on the segment belongs in
    // front of the result.
    if (DefinedValue(h) && std::fabs(h - height) < tol) return p;
  }
  return nullptr;
}

SfSectionPoint* pSfSectLineFindSegment(const SfSectionLine* line, const SfSectionPoint* point) {
  SfSectionPoint* n = Next(point);
  // The last point starts no segment, so there is nothing to look for.
  if (!n) return nullptr;
  for (SfSectionPoint* q = pSfSectLineGetFirstPt(line); q; q = Next(q)) {
    SfSectionPoint* r = Next(q);
    if (r && boSfSectPtEqual(point, q, kSegmentTol) && boSfSectPtEqual3(n, r, kSegmentTol)) return q;
  }
  return nullptr;
}

SfSectionPoint* pSfSectLineFindOverlap(const SfSectionLine* line, const SfSectionPoint* point) {
  SfSectionPoint* next = Next(point);
  if (!next || !Defined(next)) return nullptr;
  GeoPoint2d s0 = XY(point), s1 = XY(next);
  // The window assumes that the segment runs from left to right; one running leftward by 0.002 or
  // more leaves it empty and finds nothing.
  double lo = s0.x - kSegmentTol, hi = s1.x + kSegmentTol;
  // The far end lies on the carrier of q-r within the tolerance, where line has a height.
  auto onCarrier = [&](const GeoPoint2d& far, const GeoPoint2d& q, const GeoPoint2d& r) {
    GeoPoint2d foot;
    if (iGeoProjectOnSegment(&far, &q, &r, &foot) == -1) return false;
    return dGeoDistance(&far, &foot) < kSegmentTol &&
           DefinedValue(dSfSectLineHeightAt(line, static_cast<float>(far.x)));
  };
  for (SfSectionPoint* qp = pSfSectLineGetFirstPt(line); qp; qp = Next(qp)) {
    SfSectionPoint* rp = Next(qp);
    if (!Defined(qp) || !rp || !Defined(rp)) continue;
    GeoPoint2d q = XY(qp), r = XY(rp);
    if (!((q.x > lo && q.x < hi) || (r.x > lo && r.x < hi))) continue;
    // One end must coincide with an end of q-r, and then the other end is tested against the
    // carrier. For a segment from (0,0) to (4,0) and q-r from (0,0) to (10,0), s0 meets q and s1
    // lies on q-r, so qp is the answer. When s0 coincides but s1 is off the carrier, s1 is not
    // tried as the shared end.
    if (dGeoDistance(&s0, &q) < kSegmentTol || dGeoDistance(&s0, &r) < kSegmentTol) {
      if (onCarrier(s1, q, r)) return qp;
    } else if (dGeoDistance(&s1, &q) < kSegmentTol || dGeoDistance(&s1, &r) < kSegmentTol) {
      if (onCarrier(s0, q, r)) return qp;
    }
  }
  return nullptr;
}

// ---- Heights and offsets ----

double dSfSectLineHeightReachedTol(const SfSectionLine* line, float offset, double tol, int from) {
  const bool fromLeft = from < 0;
  for (SfSectionPoint* p = fromLeft ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line); p;
       p = fromLeft ? Next(p) : Prev(p)) {
    // tol is used as given, so it must be above 0 for a point exactly at the offset to answer: the
    // segment test below is strict and leaves that point out as well.
    if (std::fabs(static_cast<double>(p->offset - offset)) < tol) return Defined(p) ? p->height : kSfUndefinedD;
    SfSectionPoint* q = fromLeft ? Prev(p) : Next(p);  // the neighbour on the side the walk comes from
    if (q && (fromLeft ? q->offset < offset && offset < p->offset : p->offset < offset && offset < q->offset)) {
      // A gap at the offset ends the search here; the walk does not go on to look for a later
      // segment over the same offset.
      if (!Defined(q) || !Defined(p)) return kSfUndefinedD;
      return dGeoInterpolate(q->offset, p->offset, q->height, p->height, offset);
    }
  }
  return kSfUndefinedD;
}

double dSfSectLineHeightAtTol(const SfSectionLine* line, float offset, double tol) {
  return dSfSectLineHeightReachedTol(line, offset, tol, -1);
}

double dSfSectLineHeightAt(const SfSectionLine* line, float offset) {
  return dSfSectLineHeightAtTol(line, offset, kOffsetTol);
}

double dSfSectLineHeightAtInnermostTol(const SfSectionLine* line, float offset, double tol, int side) {
  if (side != 1 && side != 2) return kSfUndefinedD;
  const double t = std::fabs(tol);
  for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side)) {
    // Only a defined point answers: a gap point beside a defined one at the offset (a run's end and the
    // gap point after it, which the list holds in one order on both sides) is walked past, so that the
    // point answers whether the side's walk meets the gap point first or second.
    if (std::fabs(static_cast<double>(p->offset - offset)) < t) {
      if (Defined(p)) return p->height;
      // Skipping the segment test is harmless to the search, since the next point outward is
      // tested with its own segment leading inward.
      continue;
    }
    SfSectionPoint* q = pSfSectPtStepIn(p, side);
    if (q && (side == 2 ? q->offset < offset && offset < p->offset : p->offset < offset && offset < q->offset)) {
      if (!Defined(q) || !Defined(p)) return kSfUndefinedD;
      // From the inner point: the mirror image of a segment gives the same height to the last bit.
      return dGeoInterpolate(q->offset, p->offset, q->height, p->height, offset);
    }
  }
  return kSfUndefinedD;
}

double dSfSectLineHeightAtInnermost(const SfSectionLine* line, float offset, int side) {
  return dSfSectLineHeightAtInnermostTol(line, offset, kOffsetTol, side);
}

double dSfSectLineHeightAtBridged(const SfSectionLine* line, float offset) {
  double h = dSfSectLineHeightAt(line, offset);
  // The bridging below starts only when the line itself gives no height at the offset.
  if (DefinedValue(h)) return h;
  const SfSectionPoint* l = nullptr;
  const SfSectionPoint* r = nullptr;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p)) {
    if (!Defined(p)) continue;
    if (p->offset <= offset) {
      // l ends as the defined point nearest at or left of the offset and r as the nearest right of
      // it; the strict compares keep the earlier of two points at one offset.
      if (!l || p->offset > l->offset) l = p;
    } else if (!r || p->offset < r->offset) {
      r = p;
    }
  }
  // Defined points at offset 2, height 10, and offset 6, height 14, with a gap between them give
  // 11 at offset 3.
  if (l && r) return dGeoInterpolate(l->offset, r->offset, l->height, r->height, offset);
  if (l) return l->height;
  if (r) return r->height;
  return kSfUndefinedD;
}

// Points at offset 0 with codes -100, 0, 100 and heights 1, 2, 3 give 2 in mode 0, 2 in mode 1 and
// 3 in mode 2.
double dSfSectLineGetCenterHeight(const SfSectionLine* line, int mode) {
  double h = kSfUndefinedD;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p)) {
    bool atCentre = boGeoEqual(p->offset, 0.0);
    SfCode c = Code(p);
    // A positive code right of the centre ends the walk; a point there with code 0 or less is
    // passed over, as centre points may still follow it.
    if (p->offset > 0.0f && !atCentre && c > 0) break;
    if (!atCentre) continue;
    if (c < 0) {
      // A later point overwrites h even when it is a gap point, so an undefined height can replace
      // a defined one here.
      if (mode != 2) h = p->height;
    } else if (c == 0) {
      h = p->height;
      if (mode == 1 && DefinedValue(h)) return h;
    } else {
      // Modes 0 and 1 prefer what was gathered from codes of 0 or less. Mode 1 never takes the
      // height of a positive code, while mode 0 does when nothing else is defined.
      if ((mode == 0 || mode == 1) && DefinedValue(h)) return h;
      if (mode == 1) continue;
      h = p->height;
      if (DefinedValue(h)) return h;
    }
  }
  // With no usable centre point the height is interpolated from the points around the centre.
  return DefinedValue(h) ? h : dSfSectLineHeightAt(line, 0.0f);
}

double dSfSectPtOffsetAtHeight(const SfSectionLine* /*line*/, double h, const SfSectionPoint* point, int side) {
  if (!point) return kSfUndefinedD;
  SfSectionPoint* in = pSfSectPtStepIn(point, side);
  // The point's own height is tested before the inner neighbour is needed, so an innermost point
  // can still answer with its offset.
  if (std::fabs(static_cast<double>(point->height) - h) < 0.001) return point->offset;
  if (!in) return kSfUndefinedD;
  double lo = std::fmin(in->height, point->height), hi = std::fmax(in->height, point->height);
  // Strictly between the two heights also means that they differ, so the division below cannot be
  // by zero.
  if (!(h > lo && h < hi)) return kSfUndefinedD;
  if (!DefinedValue(in->offset) || !DefinedValue(point->offset)) return kSfUndefinedD;
  // With the inner point at offset 2, height 10, the outer at offset 6, height 12, and h 11, d is
  // 4 * 1 / 2 = 2 and side 2 gives 4. Taking the absolute value lets side 1 use the same d,
  // subtracted.
  double d = std::fabs((static_cast<double>(point->offset) - in->offset) * (h - in->height) /
                       (static_cast<double>(in->height) - point->height));
  return side == 2 ? in->offset + d : in->offset - d;
}

double dSfSectLineOffsetAtHeight(const SfSectionLine* line, double h, SfCode code, int side) {
  // Each point is tested with the segment leading inward from it, so the piece just inside the
  // starting code is included, and the crossing nearest the centre wins.
  for (SfSectionPoint* p = pSfSectLineFindCodeFrom(line, code, side); p; p = pSfSectPtStepOut(p, side)) {
    double off = dSfSectPtOffsetAtHeight(line, h, p, side);
    if (DefinedValue(off)) return off;
  }
  return kSfUndefinedD;
}

// ---- Slopes and widths ----

namespace {

// The point a slope is taken at (the last point for null) and its neighbour; false with the value the
// slope has when one of them is missing or a gap point.
bool SlopePair(const SfSectionLine* line, const SfSectionPoint*& point, bool previous, const SfSectionPoint*& n,
               double* failed) {
  // point is a reference, so the callers go on with the last point when they were given null.
  if (!point) point = pSfSectLineGetLastPt(line);
  if (!point) {
    *failed = 0.0;
    return false;
  }
  n = previous ? Prev(point) : Next(point);
  if (!n) {
    *failed = 0.0;
    return false;
  }
  if (!Defined(point) || !Defined(n)) {
    *failed = kSfUndefinedD;
    return false;
  }
  return true;
}

// rise / run with both taken in single precision; -99999.0 for a run of 0 by the tolerance compare.
double Slope(float rise, float run) { return boGeoEqual(run, 0.0) ? kSfUndefinedD : static_cast<double>(rise) / run; }

}  // namespace

double dSfSectPtSlopeOutward(const SfSectionLine* line, const SfSectionPoint* point, int dir) {
  const SfSectionPoint* n;
  double failed;
  if (!SlopePair(line, point, dir == 0, n, &failed)) return failed;
  // The rise is taken from the point to its neighbour: a point at offset 4, height 11, with its
  // previous one at offset 2, height 10, gives (10 - 11) / 2 = -0.5 for dir 0.
  return Slope(n->height - point->height, dir == 0 ? point->offset - n->offset : n->offset - point->offset);
}

double dSfSectPtSlopeInward(const SfSectionLine* line, const SfSectionPoint* point, int dir) {
  const SfSectionPoint* n;
  double failed;
  // The neighbour is chosen the other way round from dSfSectPtSlopeOutward: dir 0 takes the next
  // point here. The rise runs from neighbour to point, so the two points of the example above give
  // 0.5 with dir 1.
  if (!SlopePair(line, point, dir != 0, n, &failed)) return failed;
  return Slope(point->height - n->height, dir == 0 ? n->offset - point->offset : point->offset - n->offset);
}

double dSfSectPtSlopeAbs(const SfSectionLine* line, const SfSectionPoint* point, int dir) {
  const SfSectionPoint* n;
  double failed;
  if (!SlopePair(line, point, dir == 0, n, &failed)) return failed;
  // The absolute run keeps the sign of the result tied to the rise alone, whatever the order of
  // the two offsets.
  return Slope(n->height - point->height, std::fabs(point->offset - n->offset));
}

double dSfSectPtSlopeOr999(const SfSectionLine* line, const SfSectionPoint* point, int dir) {
  double s = dSfSectPtSlopeOutward(line, point, dir);
  if (DefinedValue(s)) return s;
  const SfSectionPoint* n;
  double failed;
  // An undefined slope has two causes. SlopePair fails again for a gap point and its value is
  // passed on; what remains is a run of 0, where equal heights count as up.
  if (!SlopePair(line, point, dir == 0, n, &failed)) return failed;
  return n->height < point->height ? -999.0 : 999.0;
}

double dSfSectPtInnerWidth(const SfSectionPoint* point, int side) {
  SfSectionPoint* in = pSfSectPtStepIn(point, side);
  if (!point || !in) return 0.0;
  // The width is positive while the neighbour lies inward of the point; any side other than 1 is
  // measured as side 2.
  return side == 1 ? static_cast<double>(in->offset) - point->offset : static_cast<double>(point->offset) - in->offset;
}
