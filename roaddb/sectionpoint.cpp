/*
 * Manages the points of a section line, a linked list running from left to right whose entries
 * carry offset, height, arc radius and one word packing a code with two flag bits. New list
 * entries are made in NewPoint, which the inserting functions wrap. A point with an undefined
 * height is a gap that separates runs of connected points. Sides are told apart by the sign of the
 * code or by offset. The crossing functions ask dSfSectPtSegArc for a segment's radius, since
 * either end point may hold it.
 */
#include "roaddb/sectionpoint.h"

#include <cmath>
#include <cstdlib>

#include "foundation/intersect.h"
#include "roaddb/sectionline.h"

namespace {

// Bits 0 to 23 hold the code and bits 24 and 25 the flags. Bits 26 to 31 belong to neither, and
// both setters carry them through unchanged.
constexpr uint32_t kCodeMask = 0x00ffffffu;
constexpr uint32_t kFlagShift = 24;
constexpr uint32_t kFlagMask = 3u << kFlagShift;

SfSectionPoint* Next(const SfSectionPoint* p) { return static_cast<SfSectionPoint*>(pDLinkGetNext(p)); }
SfSectionPoint* Prev(const SfSectionPoint* p) { return static_cast<SfSectionPoint*>(pDLinkGetPrev(p)); }

SfSectionPoint* NewPoint(SfSectionLine* line, SfSectionPoint* before, const SfSectionPoint* tmpl) {
  if (!line) return nullptr;
  // Only the four values of a template are taken; the links are the list's.
  auto* p = static_cast<SfSectionPoint*>(pDLinkAddObj(&line->points, before, nullptr));
  if (p && tmpl) vSfSectPtCopyValues(p, tmpl);
  return p;
}

SfSectionPoint* NewPointValues(SfSectionLine* line, SfSectionPoint* before, float offset, float height, SfCode code) {
  SfSectionPoint* p = NewPoint(line, before, nullptr);
  if (p) {
    p->offset = offset;
    p->height = height;
    vSfSectPtSetCode(p, code);
  }
  return p;
}

}  // namespace

// Shifting left first pushes the flags out; the signed shift back then spreads bit 23. Code -5 is
// stored as 0xFFFFFB, becomes 0xFFFFFB00 and comes back as -5.
SfCode iSfSectPtGetCode(const SfSectionPoint* point) {
  // Sign extension of the low 24 bits.
  return static_cast<int32_t>(point->word << 8) >> 8;
}

// The 24 bits hold codes from -8388608 to 8388607; a caller has to stay within that range.
void vSfSectPtSetCode(SfSectionPoint* point, SfCode code) {
  point->word = (point->word & ~kCodeMask) | (static_cast<uint32_t>(code) & kCodeMask);
}

int iSfSectPtGetFlags(const SfSectionPoint* point) { return static_cast<int>((point->word >> kFlagShift) & 3u); }

void vSfSectPtSetFlags(SfSectionPoint* point, int flags) {
  point->word = (point->word & ~kFlagMask) | ((static_cast<uint32_t>(flags) & 3u) << kFlagShift);
}

bool boSfSectPtIsDefined(const SfSectionPoint* point) { return point->height > kSfDefinedAbove; }

// ---- Walking ----

SfSectionPoint* pSfSectLineGetFirstPt(const SfSectionLine* line) {
  return line ? static_cast<SfSectionPoint*>(line->points.first) : nullptr;
}
SfSectionPoint* pSfSectLineGetLastPt(const SfSectionLine* line) {
  return line ? static_cast<SfSectionPoint*>(line->points.last) : nullptr;
}
SfSectionPoint* pSfSectPtGetNext(const SfSectionPoint* point) { return Next(point); }
SfSectionPoint* pSfSectPtGetPrev(const SfSectionPoint* point) { return Prev(point); }
int iSfSectLineCountPts(const SfSectionLine* line) { return line ? iDLinkCount(&line->points) : 0; }

int iSfSectPtIndexOf(const SfSectionLine* line, const SfSectionPoint* point) {
  int i = 0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p), ++i)
    if (p == point) return i;
  return -1;
}

// The list runs from left to right, so outward is backward on side 1 and forward on side 2. At the
// outermost point, and for any other side, the result is null, which ends the callers' loops.
SfSectionPoint* pSfSectPtStepOut(const SfSectionPoint* point, int side) {
  if (!point) return nullptr;
  return side == 1 ? Prev(point) : side == 2 ? Next(point) : nullptr;
}

SfSectionPoint* pSfSectPtStepIn(const SfSectionPoint* point, int side) {
  if (!point) return nullptr;
  return side == 1 ? Next(point) : side == 2 ? Prev(point) : nullptr;
}

// ---- Creating, inserting, removing ----

SfSectionPoint* pSfSectLineInsertPtCopy(SfSectionLine* line, SfSectionPoint* before, const SfSectionPoint* tmpl) {
  return NewPoint(line, before, tmpl);
}

SfSectionPoint* pSfSectLineInsertPt(SfSectionLine* line, SfSectionPoint* before) {
  return NewPoint(line, before, nullptr);
}

SfSectionPoint* pSfSectLineInsertPtValues(SfSectionLine* line, SfSectionPoint* before, float offset, float height,
                                          SfCode code) {
  return NewPointValues(line, before, offset, height, code);
}

// Expects the points in ascending offset order. The new point goes before the first one whose
// offset is not smaller, so among 0, 2, 2, 5 a new 2 lands at index 1, ahead of its equals. Beyond
// the last offset the position becomes null and the point is appended.
SfSectionPoint* pSfSectLineInsertPtSorted(SfSectionLine* line, float offset, float height, SfCode code) {
  SfSectionPoint* before = pSfSectLineGetFirstPt(line);
  while (before && before->offset < offset) before = Next(before);
  return NewPointValues(line, before, offset, height, code);
}

SfSectionPoint* pSfSectLineAddPtAtSide(SfSectionLine* line, int side) {
  return NewPoint(line, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, nullptr);
}

SfSectionPoint* pSfSectLineAddPtCopyAtSide(SfSectionLine* line, int side, const SfSectionPoint* tmpl) {
  return NewPoint(line, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, tmpl);
}

SfSectionPoint* pSfSectLineAddPtValuesAtSide(SfSectionLine* line, int side, float offset, float height,
                                             SfCode code) {
  return NewPointValues(line, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, offset, height, code);
}

SfSectionPoint* pSfSectLineExtendSideFrom(SfSectionLine* line, int side, SfSectionPoint* point, double dist,
                                          double slope, SfCode code) {
  // The new point lands in front of the given position, so on side 2 the neighbour it extends is
  // the one before that position, or the last point when appending. On side 1 it is the given
  // point itself, and null there gives null. From a last point at (5, 1), distance 2 and slope
  // -0.5 on side 2 give (7, 0); the slope counts outward on both sides.
  const SfSectionPoint* r = side == 2 ? (point ? Prev(point) : pSfSectLineGetLastPt(line)) : point;
  if (!r) return nullptr;
  double offset = side == 1 ? r->offset - dist : r->offset + dist;
  double height = r->height + dist * slope;
  return NewPointValues(line, point, static_cast<float>(offset), static_cast<float>(height), code);
}

SfSectionPoint* pSfSectLineExtendSide(SfSectionLine* line, int side, double dist, double slope, SfCode code) {
  return pSfSectLineExtendSideFrom(line, side, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, dist, slope,
                                   code);
}

void vSfSectLineDeletePt(SfSectionLine* line, SfSectionPoint* point) {
  if (line && point) vDLinkDeleteObj(&line->points, point);
}

void vSfSectLineClear(SfSectionLine* line) {
  if (line) vDLinkFreeAll(&line->points);
}

void vSfSectLineMovePt(SfSectionLine* line, SfSectionPoint* point, SfSectionPoint* before) {
  if (line && point && point != before) vDLinkMoveObj(&line->points, point, before);
}

// Only links change; offsets, codes and arc radii stay with their points. A, B, C becomes C, A, B
// after the first move and C, B, A after the second; then A is last and the loop stops.
void vSfSectLineReverse(SfSectionLine* line) {
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  if (!first) return;
  // The last point goes in front of the one that was first until that one is last.
  while (SfSectionPoint* last = pSfSectLineGetLastPt(line)) {
    if (last == first) break;
    vDLinkMoveObj(&line->points, last, first);
  }
}

// Makes a zeroed point that belongs to no line; its height of 0 counts as defined. It pairs with
// vSfSectPtFree, which must not be given a point that is still linked into a list.
SfSectionPoint* SfSectPtCreate() { return static_cast<SfSectionPoint*>(std::calloc(1, sizeof(SfSectionPoint))); }

void vSfSectPtFree(SfSectionPoint* point) { std::free(point); }

// ---- Values ----

void vSfSectPtCopyXY(SfSectionPoint* dst, const SfSectionPoint* src) {
  dst->offset = src->offset;
  dst->height = src->height;
}

void vSfSectPtCopyValues(SfSectionPoint* dst, const SfSectionPoint* src) {
  dst->offset = src->offset;
  dst->height = src->height;
  dst->arc = src->arc;
  dst->word = src->word;
}

void vSfSectPtAddHeight(SfSectionPoint* point, double dz) { point->height += static_cast<float>(dz); }

void vSfSectPtMove(SfSectionPoint* point, double dx, double dz) {
  point->offset += static_cast<float>(dx);
  point->height += static_cast<float>(dz);
}

void vSfSectPtGetXY(GeoPoint2d* p2d, const SfSectionPoint* point) {
  p2d->x = point->offset;
  p2d->y = point->height;
}

void vSfSectPtSetXY(SfSectionPoint* point, const GeoPoint2d* p2d) {
  point->offset = static_cast<float>(p2d->x);
  point->height = static_cast<float>(p2d->y);
}

// ---- Equality ----

bool boSfSectPtEqual(const SfSectionPoint* a, const SfSectionPoint* b, double tol) {
  float dOffset = a->offset - b->offset;
  float dHeight = a->height - b->height;
  return std::fabs(static_cast<double>(dOffset)) <= tol && std::fabs(static_cast<double>(dHeight)) <= tol;
}

bool boSfSectPtEqual3(const SfSectionPoint* a, const SfSectionPoint* b, double tol) {
  float dArc = a->arc - b->arc;
  return boSfSectPtEqual(a, b, tol) && std::fabs(static_cast<double>(dArc)) <= tol;
}

bool boSfSectPtEqualXY(const SfSectionPoint* point, const GeoPoint2d* p2d, double tol) {
  return std::fabs(static_cast<double>(point->offset) - p2d->x) <= tol &&
         std::fabs(static_cast<double>(point->height) - p2d->y) <= tol;
}

bool boSfSectPtEqualExact(const SfSectionPoint* a, const SfSectionPoint* b, double tol) {
  return boSfSectPtEqual3(a, b, tol) && iSfSectPtGetCode(a) == iSfSectPtGetCode(b) &&
         iSfSectPtGetFlags(a) == iSfSectPtGetFlags(b);
}

// ---- Sides and codes ----

namespace {

bool Defined(const SfSectionPoint* p) { return p->height > kSfDefinedAbove; }
SfCode Code(const SfSectionPoint* p) { return iSfSectPtGetCode(p); }
int Major(SfCode c) { return iSfCodeGetMajor(c); }

// The outer end of a side and the step inward, for the scans that run while points lie on the side by
// offset; null for any side but 1 and 2.
SfSectionPoint* OuterEnd(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : side == 2 ? pSfSectLineGetLastPt(line) : nullptr;
}
bool OnSideByOffset(const SfSectionPoint* p, int side) { return side == 1 ? p->offset <= 0.0f : p->offset >= 0.0f; }

}  // namespace

// Code 0 and offset 0 belong to both sides. When offsets decide, a side other than 1 is treated as
// the right.
bool boSfSectPtIsOnSide(SfLayerId id, const SfSectionPoint* point, int side) {
  if (boSfLayerIdHasSidedCodes(id)) return side == 1 ? Code(point) <= 0 : Code(point) >= 0;
  return OnSideByOffset(point, side == 1 ? 1 : 2);
}

SfSectionPoint* pSfSectLineGetFirstPtOnSide(const SfSectionLine* line, int side) {
  return pSfSectLineGetFirstPtOnSideEx(line, side, boSfSectLineUsesCodeSides(line));
}

// First means innermost: callers start here and go outward with pSfSectPtStepOut. The scan comes
// from the outer end and stops at the first point of the other side. By offset, -4, -1, 2, 5 gives
// 2 for the right and -1 for the left, while a point at offset 0 ends the scan and is itself
// returned. Null means that the line is empty or has no point on the side.
SfSectionPoint* pSfSectLineGetFirstPtOnSideEx(const SfSectionLine* line, int side, bool byCode) {
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  SfSectionPoint* last = pSfSectLineGetLastPt(line);
  if (!first) return nullptr;
  if (side != 1) {
    for (SfSectionPoint* p = last; p; p = Prev(p)) {
      if (byCode ? Code(p) < 0 : p->offset < 0.0f) return Next(p);
      if (!byCode && boGeoEqual(p->offset, 0.0)) return p;
    }
    return byCode || first->offset >= 0.0f ? first : nullptr;
  }
  for (SfSectionPoint* p = first; p; p = Next(p)) {
    if (byCode) {
      if (Code(p) <= 0) continue;
      SfSectionPoint* q = Prev(p);
      if (!q) return nullptr;
      SfSectionPoint* r = Prev(q);
      if (!r) return q;
      // Of two equal codes next to each other at the border the outer one is taken: codes -2, 0,
      // 0, 3 stop at 3 and give the first 0. No point further out is compared.
      return Code(r) == Code(q) ? r : q;
    }
    if (p->offset > 0.0f) return Prev(p);
    if (boGeoEqual(p->offset, 0.0)) return p;
  }
  return byCode || last->offset <= 0.0f ? last : nullptr;
}

SfSectionPoint* pSfSectLineGetOuterPt(const SfSectionLine* line, int side) {
  if (side == 1) {
    SfSectionPoint* p = pSfSectLineGetFirstPt(line);
    return p && Code(p) <= 0 ? p : nullptr;
  }
  SfSectionPoint* p = pSfSectLineGetLastPt(line);
  return p && Code(p) >= 0 ? p : nullptr;
}

bool boSfSectLineHasDefinedCode(const SfSectionLine* line) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (boSfIsSet(Code(p))) return true;
  return false;
}

bool boSfSectLineUsesCodeSides(const SfSectionLine* line) {
  return line && boSfLayerIdHasSidedCodes(line->id) && boSfSectLineHasDefinedCode(line);
}

int iSfSectLineCountCode6OnSide(const SfSectionLine* line, int side) {
  int n = 0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side))
    if (Major(Code(p)) == 6) ++n;
  return n;
}

bool boSfSectLineSideHasCode5(const SfSectionLine* line, int side) {
  for (SfSectionPoint* p = OuterEnd(line, side); p && OnSideByOffset(p, side); p = pSfSectPtStepIn(p, side))
    if (Major(Code(p)) == 5) return true;
  return false;
}

// Coming from outside, the first major between 4 and 7 decides and others are passed over: 3, 6, 7
// gives true, 7, 6 gives false.
bool boSfSectLineSideHasCode4to6(const SfSectionLine* line, int side) {
  for (SfSectionPoint* p = OuterEnd(line, side); p && OnSideByOffset(p, side); p = pSfSectPtStepIn(p, side)) {
    int m = Major(Code(p));
    if (m == 7) return false;
    if (m >= 4 && m <= 6) return true;
  }
  return false;
}

bool boSfSectLineSideHasCode7(const SfSectionLine* line, int side) {
  for (SfSectionPoint* p = OuterEnd(line, side); p && OnSideByOffset(p, side); p = pSfSectPtStepIn(p, side))
    if (Major(Code(p)) == 7) return true;
  return false;
}

bool boSfSectLineSideHasBaseCode(const SfSectionLine* line, int side) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side))
    if (boSfCodeIsValid(Code(p)) && Major(Code(p)) == 0) return true;
  return false;
}

bool boSfOffsetIsInside(double a, double b, int side) { return side == 1 ? a > b : b > a; }

bool boSfCodeIsMajor5or6(SfCode c) { return Major(c) == 5 || Major(c) == 6; }
bool boSfCodeIs599(SfCode c) { return Major(c) == 5 && iSfCodeGetMiddle(c) == 99 && iSfCodeGetMinor(c) > 0; }
bool boSfCodeIsMajor7(SfCode c) { return Major(c) == 7; }
bool boSfCodeIsMajor8(SfCode c) { return Major(c) == 8; }
bool boSfCodeIsMajorAtLeast4(SfCode c) { return Major(c) >= 4; }
bool boSfCodeIsMajorAtLeast5(SfCode c) { return Major(c) >= 5; }

// Major 7 ranks nearer the centre than the other majors from 4 up, whatever the absolute values
// say, so major 5 is outward of major 7. Two codes of major 7, or one paired with a major below 4,
// fall through to the comparison of absolute values.
bool boSfCodeIsOutward(SfCode c1, SfCode c2) {
  int m1 = Major(c1), m2 = Major(c2);
  if (m1 == 7 && m2 != 7 && m2 >= 4) return false;
  if (m2 == 7 && m1 != 7 && m1 >= 4) return true;
  return std::abs(c1) > std::abs(c2);
}

// Codes of opposite sign are not inward of each other, nor are equal codes. On the right 5 is
// inward of 8, on the left -3 of -7. Major 7 gets no special rank here.
bool boSfCodeIsInward(SfCode c1, SfCode c2) {
  if ((c1 < 0 && c2 > 0) || (c1 > 0 && c2 < 0)) return false;
  if (c1 > 0) return c2 >= 0 && c1 < c2;
  return c1 > c2;
}

// ---- Arcs ----

double dSfSectPtSegArc(const SfSectionPoint* p) {
  SfSectionPoint* q = Prev(p);
  if (!q || !Defined(q)) return 0.0;
  SfCode c = Code(p) != 0 ? Code(p) : Code(q);
  if (Code(p) == 0 && Code(q) == 0) return p->arc;
  return c < 0 ? q->arc : p->arc;
}

// Makes the same choice as dSfSectPtSegArc but hands out the point that holds the radius, so the
// two must stay in step. Without a segment it gives p itself.
SfSectionPoint* pSfSectPtSegOuter(const SfSectionPoint* p) {
  SfSectionPoint* q = Prev(p);
  if (!q || !Defined(q)) return const_cast<SfSectionPoint*>(p);
  SfCode c = Code(p) != 0 ? Code(p) : Code(q);
  return c < 0 ? q : const_cast<SfSectionPoint*>(p);
}

// ---- Gap points ----

void vSfSectLineNormalizeGaps(SfSectionLine* line) {
  if (!line) return;
  // Pass 1: rows of gaps shrink to one, single-point runs go with one of their gaps, and the ends are
  // freed of gaps.
  int gaps = 0;
  int run = 0;
  // A, B, gap, C, gap, D, E ends as A, B, gap, D, E. The second gap finds a run of one and removes
  // C together with the gap before it, then goes on separating the two remaining runs itself.
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* next = Next(p);
    if (Defined(p)) {
      for (; gaps > 1; --gaps) vSfSectLineDeletePt(line, Prev(p));
      if (gaps == 1 && Prev(p) && !Prev(Prev(p))) vSfSectLineDeletePt(line, Prev(p));
      ++run;
      gaps = 0;
    } else {
      if (run == 1) {
        SfSectionPoint* single = Prev(p);
        SfSectionPoint* gapBefore = Prev(single);
        vSfSectLineDeletePt(line, single);
        if (gapBefore) vSfSectLineDeletePt(line, gapBefore);
      }
      ++gaps;
      run = 0;
    }
    // A run of one at the end has no later gap to remove it, so it is dropped here. Trailing gaps
    // go after that, including the one that stood before the dropped point.
    if (!next) {
      if (run == 1) vSfSectLineDeletePt(line, p);
      while (SfSectionPoint* last = pSfSectLineGetLastPt(line)) {
        if (Defined(last)) break;
        vSfSectLineDeletePt(line, last);
      }
    }
    p = next;
  }
  // Pass 2: a gap between two points at its own offset joins the runs, dropping the duplicate point
  // behind it when the heights match too.
  for (SfSectionPoint* g = pSfSectLineGetFirstPt(line); g;) {
    SfSectionPoint* n = Next(g);
    SfSectionPoint* q = Prev(g);
    if (!Defined(g) && n && q && boGeoEqual(n->offset, g->offset) && boGeoEqual(q->offset, g->offset)) {
      // With equal heights q stays and n goes, along with n's code and radius. With different
      // heights only the gap goes, which leaves a vertical segment from q to n.
      if (boGeoEqual(n->height, q->height)) {
        SfSectionPoint* after = Next(n);
        vSfSectLineDeletePt(line, g);
        vSfSectLineDeletePt(line, n);
        g = after;
      } else {
        vSfSectLineDeletePt(line, g);
        g = n;
      }
      continue;
    }
    g = n;
  }
}

// Gaps inside the line stay. A line made of gaps alone is emptied by the first loop; true means
// that at least one point went.
bool boSfSectLineTrimUndefined(SfSectionLine* line) {
  if (!line) return false;
  bool removed = false;
  for (SfSectionPoint* p; (p = pSfSectLineGetFirstPt(line)) && !Defined(p); removed = true) vSfSectLineDeletePt(line, p);
  for (SfSectionPoint* p; (p = pSfSectLineGetLastPt(line)) && !Defined(p); removed = true) vSfSectLineDeletePt(line, p);
  return removed;
}

void vSfSectLineDeleteUndefined(SfSectionLine* line) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* n = Next(p);
    if (!Defined(p)) vSfSectLineDeletePt(line, p);
    p = n;
  }
}

// ---- Crossings ----

namespace {

constexpr double kCrossTol = 0.005;

GeoPoint2d XY(const SfSectionPoint* p) { return GeoPoint2d{p->offset, p->height}; }

// Orders two neighbouring defined points into list order; false when they are not such a pair.
bool OrderPair(const SfSectionPoint* a, const SfSectionPoint* b, const SfSectionPoint** l, const SfSectionPoint** r) {
  if (!a || !b) return false;
  if (Prev(a) == b) {
    *l = b;
    *r = a;
  } else if (Next(a) == b) {
    *l = a;
    *r = b;
  } else {
    return false;
  }
  return Defined(a) && Defined(b);
}

struct Arc {
  GeoPoint2d centre;
  double radius, start, sweep;
};

bool MakeArc(const SfSectionPoint* l, const SfSectionPoint* r, double signedRadius, Arc* arc) {
  GeoPoint2d a = XY(l), b = XY(r);
  return boGeoArcFrom2Points(&a, &b, signedRadius, false, &arc->centre, &arc->radius, &arc->start, &arc->sweep);
}

bool StraightCross(const GeoPoint2d& l, const GeoPoint2d& r, const GeoPoint2d* p0, const GeoPoint2d* p1,
                   GeoPoint2d* out, double tol) {
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(&l, &r, p0, p1, &x) == -1) return false;
  // A result other than -1 is not enough: the point must also lie within tol of both segments. The
  // output is written only on success.
  if (!boGeoPointNearSegment(&l, &r, &x, tol) || !boGeoPointNearSegment(p0, p1, &x, tol)) return false;
  if (out) *out = x;
  return true;
}

}  // namespace

bool boSfSectSegIntersect(const SfSectionPoint* a, const SfSectionPoint* b, const GeoPoint2d* p0,
                          const GeoPoint2d* p1, GeoPoint2d* out) {
  const SfSectionPoint *l, *r;
  if (!OrderPair(a, b, &l, &r)) return false;
  double radius = dSfSectPtSegArc(r);
  if (boGeoEqual(radius, 0.0)) return StraightCross(XY(l), XY(r), p0, p1, out, kCrossTol);
  Arc arc;
  if (!MakeArc(l, r, radius, &arc)) return false;
  GeoPoint2d x[2];
  // The line is cut with the full circle, so each hit must still pass the test against the arc's
  // sweep and the one against the segment from p0 to p1.
  int n = iGeoLineCircleIntersect(p0, p1, &arc.centre, arc.radius, &x[0], &x[1]);
  if (n < 1) return false;
  GeoPoint2d lp = XY(l);
  const GeoPoint2d* best = nullptr;
  for (int i = 0; i < n; ++i) {
    if (!boGeoAngleInArc(&arc.centre, arc.radius, arc.start, arc.sweep, &x[i], kCrossTol)) continue;
    if (!boGeoPointNearSegment(p0, p1, &x[i], kCrossTol)) continue;
    // Of two valid hits the one nearer the arc's first point in list order wins, whichever way
    // round a and b were passed. On an arch from offset 0 to 10 cut level at offsets 1 and 9, the
    // result is the hit at 1.
    if (!best || dGeoDistance(&x[i], &lp) < dGeoDistance(best, &lp)) best = &x[i];
  }
  if (!best) return false;
  if (out) *out = *best;
  return true;
}

bool boSfSectSegsIntersect(const SfSectionPoint* a1, const SfSectionPoint* b1, const SfSectionPoint* a2,
                           const SfSectionPoint* b2, GeoPoint2d* out, double tol) {
  const SfSectionPoint *l1, *r1, *l2, *r2;
  if (!OrderPair(a1, b1, &l1, &r1) || !OrderPair(a2, b2, &l2, &r2)) return false;
  double arc1 = dSfSectPtSegArc(r1);
  double arc2 = dSfSectPtSegArc(r2);
  bool straight1 = boGeoEqual(arc1, 0.0);
  bool straight2 = boGeoEqual(arc2, 0.0);
  if (straight1 && straight2) {
    GeoPoint2d p0 = XY(l2), p1 = XY(r2);
    return StraightCross(XY(l1), XY(r1), &p0, &p1, out, tol);
  }
  if (!straight1 && !straight2) {
    Arc c1, c2;
    if (!MakeArc(l1, r1, arc1, &c1) || !MakeArc(l2, r2, arc2, &c2)) return false;
    GeoPoint2d x[2];
    int n = iGeoCirclesIntersect(&c1.centre, c1.radius, &c2.centre, c2.radius, &x[0], &x[1]);
    for (int i = 0; i < n; ++i) {
      // The first point lying on both arcs is returned, in the order the circle routine delivers
      // them; no nearest one is looked for.
      if (boGeoAngleInArc(&c1.centre, c1.radius, c1.start, c1.sweep, &x[i], tol) &&
          boGeoAngleInArc(&c2.centre, c2.radius, c2.start, c2.sweep, &x[i], tol)) {
        if (out) *out = x[i];
        return true;
      }
    }
    return false;
  }
  // One arc: the straight segment as the other segment of the single-arc crossing.
  const SfSectionPoint* al = straight1 ? l2 : l1;
  const SfSectionPoint* ar = straight1 ? r2 : r1;
  GeoPoint2d p0 = XY(straight1 ? l1 : l2), p1 = XY(straight1 ? r1 : r2);
  return boSfSectSegIntersect(al, ar, &p0, &p1, out);
}
