/*
 * Edits section lines in place: it clips them at an offset or a height, lifts them onto a
 * reference line, extends or strips their sides and renumbers their codes. The cuts work in two
 * passes, first adding a point at each crossing and then removing what lies beyond, so that the
 * line ends at the cut and not at the nearest old point. Lines with sided codes are put back in
 * code order after such changes, since inserted points bring copied or zero codes with them.
 * vSfSectLineCutBelowLine chains the lifting helpers on a working copy, and their order matters.
 * Deleting a point invalidates pointers to it, so the walks that delete take the next point
 * beforehand or fetch the end point anew.
 */
#include "roaddb/sectionedit.h"

#include <cmath>
#include <cstdlib>

#include "foundation/intersect.h"
#include "foundation/interpolate.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionset.h"
#include "vx2gr.h"

namespace {

constexpr double kClipTol = 0.0005;      // a crossing this near an end point is that point
constexpr double kLiftTol = 0.0001;      // tolerance of the lifting steps
constexpr double kClosedTol = 0.0002;    // first and last point of a closed line
constexpr SfCode kCodePhysicalEnd = 5;   // code 0.0005 of new points of physical lines

SfSectionPoint* Next(const SfSectionPoint* p) { return pSfSectPtGetNext(p); }
SfSectionPoint* Prev(const SfSectionPoint* p) { return pSfSectPtGetPrev(p); }
SfSectionPoint* First(const SfSectionLine* l) { return pSfSectLineGetFirstPt(l); }
SfSectionPoint* Last(const SfSectionLine* l) { return pSfSectLineGetLastPt(l); }
// Null counts as not defined here, so a missing neighbour can be passed straight in.
bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfCode Code(const SfSectionPoint* p) { return iSfSectPtGetCode(p); }
void SetCode(SfSectionPoint* p, SfCode c) { vSfSectPtSetCode(p, c); }
int Kind(const SfSectionLine* l) { return iSfLayerIdGetKind(l->id); }
bool Sided(const SfSectionLine* l) { return boSfLayerIdHasSidedCodes(l->id); }
bool Physical(const SfSectionLine* l) { return Kind(l) == 2 || Kind(l) == 4; }
GeoPoint2d XY(const SfSectionPoint* p) { return GeoPoint2d{p->offset, p->height}; }

// The code a point inserted into the line gets.
SfCode InsertedCode(const SfSectionLine* l) { return Sided(l) ? 0 : kSfCodeInserted; }

// Within tol of a position in both offset and height.
bool NearXY(const SfSectionPoint* p, const GeoPoint2d& x, double tol) {
  // This is a box test on each coordinate, limits included, and not a distance.
  return std::fabs(p->offset - x.x) <= tol && std::fabs(p->height - x.y) <= tol;
}

// A new point at (offset, height) in front of before (appended for null), with the line's insert code.
SfSectionPoint* InsertAt(SfSectionLine* line, SfSectionPoint* before, double offset, double height) {
  return pSfSectLineInsertPtValues(line, before, static_cast<float>(offset), static_cast<float>(height),
                                   InsertedCode(line));
}

// A point raised to a new height; on lines without sided codes it takes the insert code too.
void Raise(SfSectionLine* line, SfSectionPoint* p, double height) {
  p->height = static_cast<float>(height);
  if (!Sided(line)) SetCode(p, kSfCodeInserted);
}

// The point keeps its offset and its place in the list, so it parts the line into two runs instead
// of letting the neighbours join.
void MakeGap(SfSectionPoint* p) {
  p->height = kSfGapHeight;
  SetCode(p, 0);
}

// Whether a point lies between two defined neighbours.
bool Inner(const SfSectionPoint* p) { return Defined(Prev(p)) && Defined(Next(p)); }

}  // namespace

// ---- Clipping and cutting ----

bool boSfSectLineSidesByOffset(const SfSectionLine* line) {
  // Tells the clipping whether to pick the end to copy by offset instead of by the sign of the
  // codes. That is needed where codes do not tell left from right: tunnel numbers qualify at once,
  // the others only when no code is negative.
  if (!line || (Kind(line) != 0 && Kind(line) != 1)) return false;
  int number = iSfLayerIdGetNumber(line->id);
  if (boSfLayerNumberIsTunnel(number)) return true;
  return (number == kSfLayerNumberEmpty || number >= 100) && boSfSectLineAllCodesRight(line);
}

int iSfSectLineClipAtOffset(SfSectionLine* line, int side, double offset) {
  if (!line) return 0;
  const GeoPoint2d v0{offset, -10000.0}, v1{offset, 10000.0};
  const bool byOffset = boSfSectLineSidesByOffset(line);
  bool inserted = false;
  SfSectionPoint* q = nullptr;
  // Each segment takes at most a few crossings: an arc meets the vertical twice at most.
  int insertsOnSegment = 0;
  for (SfSectionPoint* p = First(line); p;) {
    GeoPoint2d x;
    // A crossing within kClipTol of either end adds no point, as that end already marks the cut.
    // Without this test the segment from q to a new point would be cut again at the same place.
    if (q && insertsOnSegment < 2 && boSfSectSegIntersect(q, p, &v0, &v1, &x) && !NearXY(q, x, kClipTol) &&
        !NearXY(p, x, kClipTol)) {
      const SfSectionPoint* t;
      if (byOffset)
        t = side == 1 ? (q->offset < p->offset ? q : p) : (q->offset > p->offset ? q : p);
      else
        t = Code(q) < 0 || Code(p) < 0 ? q : p;
      // A straight segment with both ends on one side of the offset cannot truly cross it. An arc
      // can, by bulging over the line and coming back.
      bool sameSide = (q->offset > offset && p->offset > offset) || (q->offset < offset && p->offset < offset);
      if (!(t->arc == 0.0f && sameSide)) {
        SfSectionPoint* n = pSfSectLineInsertPtCopy(line, p, t);
        if (n) {
          n->offset = static_cast<float>(offset);
          n->height = static_cast<float>(x.y);
          inserted = true;
          ++insertsOnSegment;
          p = n;  // the segment from q to the new point comes next
          continue;
        }
      }
    }
    q = p;
    p = Next(p);
    insertsOnSegment = 0;
  }
  bool removed = false;
  // Any other side adds the crossings but deletes nothing.
  if (side == 1 || side == 2) {
    for (SfSectionPoint* p = First(line); p;) {
      SfSectionPoint* n = Next(p);
      // The margin keeps the points just inserted, whose offsets were rounded to single precision.
      if (side == 1 ? p->offset < offset - kClipTol : p->offset > offset + kClipTol) {
        vSfSectLineDeletePt(line, p);
        removed = true;
      }
      p = n;
    }
  }
  if (inserted && Sided(line)) {
    if (!byOffset) {
      // When the cut lies across the centre, the kept end point is the one nearest to it: clipping
      // side 2 at -2 leaves a last point at -2, which gets code 0 before the codes are ordered.
      SfSectionPoint* end = side == 2 ? Last(line) : side == 1 ? First(line) : nullptr;
      if (end && (side == 2 ? end->offset < 0.0f : end->offset > 0.0f)) SetCode(end, 0);
    }
    vSfSectLineOrderCodes(line);
  }
  // Only deletions are reported; a clip that merely inserts points gives 0.
  return removed ? 1 : 0;
}

int iSfSectClipLinesOfKind(SfSection* section, int side, int kind, double offset) {
  int any = 0;
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = pSfSectLineGetNext(l))
    if (Kind(l) == kind && iSfSectLineClipAtOffset(l, side, offset)) any = 1;
  return any;
}

int iSfSectLineCutAtHeight(SfSectionLine* line, double height, int keepBelow, int toGaps) {
  if (!First(line)) return 0;
  const double tol = dViGetCommonPointHitRadius();
  const GeoPoint2d h0{-1000.0, height}, h1{1000.0, height};
  bool inserted = false;
  for (SfSectionPoint* q = First(line); q;) {
    // p is taken before anything is inserted, so a new point in front of it is not visited and
    // each segment is cut at most once.
    SfSectionPoint* p = Next(q);
    if (!p) break;
    GeoPoint2d x;
    if (Defined(q) && Defined(p) && boSfSectSegIntersect(q, p, &h0, &h1, &x) && !boViIsCommonPoint(x, XY(q)) &&
        !boViIsCommonPoint(x, XY(p))) {
      // The new point takes the code and arc of the end that goes.
      const SfSectionPoint* going = keepBelow ? (q->height > x.y ? q : p) : (x.y > q->height ? q : p);
      SfSectionPoint* n = pSfSectLineInsertPtValues(line, p, static_cast<float>(x.x), static_cast<float>(x.y),
                                                    Code(going));
      if (n) {
        n->arc = going->arc;
        inserted = true;
      }
    }
    q = p;
  }
  for (SfSectionPoint* p = First(line); p;) {
    SfSectionPoint* n = Next(p);
    // The margin tol spares points lying on the cut, the inserted ones among them.
    if (Defined(p) && (keepBelow ? p->height > height + tol : p->height < height - tol)) {
      // Gap points keep the remaining pieces apart. Plain deletion joins the neighbours by a
      // straight segment.
      if (toGaps)
        MakeGap(p);
      else
        vSfSectLineDeletePt(line, p);
    }
    p = n;
  }
  vSfSectLineNormalizeGaps(line);
  if (Sided(line)) vSfSectLineOrderCodes(line);
  // Reports inserted crossings, not removals: a line lying wholly on the side that goes loses its
  // points and still gives 0.
  return inserted ? 1 : 0;
}

// ---- Lifting onto a reference line ----

bool boSfSectPtNear4(const SfSectionPoint* point, const GeoPoint2d* p2d) { return NearXY(point, *p2d, kLiftTol); }

void vSfSectLineInsertCrossings(SfSectionLine* line, const SfSectionLine* ref) {
  if (!line || !ref) return;
  for (SfSectionPoint* a1 = First(line); a1;) {
    SfSectionPoint* a2 = Next(a1);
    if (!a2) break;
    if (Defined(a1) && Defined(a2)) {
      // The segment's ends are copied once, so each crossing is computed on the original segment
      // and not on the pieces left by earlier insertions.
      const GeoPoint2d pa1 = XY(a1), pa2 = XY(a2);
      for (SfSectionPoint* b1 = First(ref); b1; b1 = Next(b1)) {
        SfSectionPoint* b2 = Next(b1);
        if (!b2 || !Defined(b1) || !Defined(b2)) continue;
        const GeoPoint2d pb1 = XY(b1), pb2 = XY(b2);
        GeoPoint2d x;
        if (iGeoSegmentsIntersect(&pa1, &pa2, &pb1, &pb2, &x) == 1 && !boSfSectPtNear4(a1, &x) &&
            !boSfSectPtNear4(a2, &x))
          InsertAt(line, a2, x.x, x.y);
      }
    }
    a1 = a2;  // the points inserted in front of a2 are not visited again
  }
}

SfSectionPoint* pSfSectLineFindNearOffsetFrom(const SfSectionLine* line, double offset, double tol) {
  SfSectionPoint* best = nullptr;
  double bestD = 0.0;
  for (SfSectionPoint* p = First(line); p; p = Next(p)) {
    // Points further left than tol are passed over even when they are nearer: for offset 5 and
    // points at 4, 7 and 9 the answer is 7. The result can therefore serve as the point to insert
    // in front of.
    if (p->offset < offset - tol) continue;
    double d = std::fabs(p->offset - offset);
    if (!best || d < bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

// Works in two passes: the line first gets a point at each defined offset of ref that it covers,
// then the points lying lower than ref are raised. For a line flat at 10 and a ref vertex of
// height 12 at offset 5, the first pass adds (5, 10) and the second lifts it to 12.
bool boSfSectLineRaiseToVertices(SfSectionLine* line, const SfSectionLine* ref, int /*ignored*/, double tol) {
  if (!line || !ref) return false;
  for (SfSectionPoint* b = First(ref); b; b = Next(b)) {
    if (!Defined(b)) continue;
    SfSectionPoint* q = pSfSectLineFindNearOffsetFrom(line, b->offset, tol);
    if (!q || std::fabs(q->offset - b->offset) <= tol) continue;
    // The height comes from the line itself, so the insertion leaves its shape as it was; inside a
    // gap there is no height and nothing is added.
    double h = dSfSectLineHeightAtTol(line, b->offset, tol);
    if (DefinedValue(h)) InsertAt(line, q, b->offset, h);
  }
  bool raised = false;
  for (SfSectionPoint* b = First(ref); b; b = Next(b)) {
    if (!Defined(b)) continue;
    double h = dSfSectLineHeightAtTol(line, b->offset, tol);
    // Points are only moved up. Where the line lies higher, or level within tol, it stays.
    if (!DefinedValue(h) || std::fabs(h - b->height) < tol || !(b->height > h)) continue;
    SfSectionPoint* q = pSfSectLineFindOffsetRight(line, b->offset);
    if (q && boGeoEqual(q->offset, b->offset)) {
      Raise(line, q, b->height);
      raised = true;
    }
  }
  // Points merely inserted do not count; true means that a height changed.
  return raised;
}

bool boSfSectLineRaiseRunEnds(SfSectionLine* line, const SfSectionLine* ref, int /*ignored*/, double tol) {
  if (!line || !ref) return false;
  bool raised = false;
  for (SfSectionPoint* p = First(line); p; p = Next(p)) {
    // Only ends of runs go on: the first and last points and those beside a gap. They need their
    // own step because they may stand between two vertices of ref, where the vertex pass does not
    // raise them.
    if (!Defined(p) || Inner(p)) continue;
    double h = dSfSectLineHeightAtTol(ref, p->offset, tol);
    if (!DefinedValue(h) || std::fabs(h - p->height) < tol || !(h > p->height)) continue;
    Raise(line, p, h);
    raised = true;
  }
  return raised;
}

void vSfSectLineDeleteBelowLine(SfSectionLine* line, const SfSectionLine* ref, int above, double tol) {
  if (!line || !ref) return;
  for (SfSectionPoint* p = First(line); p;) {
    SfSectionPoint* n = Next(p);
    if (Defined(p)) {
      double h = dSfSectLineHeightAtTol(ref, p->offset, tol);
      // A point stays where ref gives no height at its offset, and also when it is level with ref
      // within tol.
      if (DefinedValue(h) && std::fabs(h - p->height) >= tol && (above ? h < p->height : h > p->height))
        vSfSectLineDeletePt(line, p);
    }
    p = n;
  }
}

void vSfSectLineAddRefSteps(SfSectionLine* line, const SfSectionLine* ref, double tol) {
  if (!line || !ref) return;
  for (SfSectionPoint* b = First(ref); b; b = Next(b)) {
    SfSectionPoint* c = Next(b);
    // A step is two neighbouring defined points of ref at the same offset.
    if (!c || !Defined(b) || !Defined(c) || !boGeoEqual(b->offset, c->offset)) continue;
    SfSectionPoint* sc = pSfSectLineFindSegmentAt(line, c->offset, c->height, tol);
    SfSectionPoint* sb = pSfSectLineFindSegmentAt(line, b->offset, b->height, tol);
    // With exactly one end of the step on the line, the other is added beside it in ref's order, c
    // after b. When both or neither are found, nothing is done.
    if (sb && !sc)
      InsertAt(line, Next(sb), c->offset, c->height);
    else if (sc && !sb)
      InsertAt(line, sc, b->offset, b->height);
  }
}

void vSfSectLineCutBelowLine(SfSectionLine* line, const SfSectionLine* ref, int /*ignored*/,
                             const SfSectionLine* codeRef) {
  if (!line || !ref) return;
  SfSectionLine* w = SfSectLineCreate();
  if (!w) return;
  // The steps run on a copy, because the crossings are inserted before it is known whether
  // anything rises; if nothing does, line keeps its points unchanged.
  vSfSectLineCopy(w, line);
  // Crossings must come first, since they pin the line where it meets ref. With a line flat at 10
  // from offset 0 to 10 and ref rising from 8 to 12, the point at offset 5 stays at 10 while the
  // end rises to 12. Without it the raised end would pull the line up to 11 at offset 5, above
  // both lines.
  vSfSectLineInsertCrossings(w, ref);
  bool a = boSfSectLineRaiseToVertices(w, ref, 0, kLiftTol);
  bool b = boSfSectLineRaiseRunEnds(w, ref, 0, kLiftTol);
  if (a || b) {
    vSfSectLineCopy(line, w);
    // Points still lower than ref, such as old vertices between two raised ones, would leave
    // dents, so they go after the raising.
    vSfSectLineDeleteBelowLine(line, ref, 0, kLiftTol);
    vSfSectLineAddRefSteps(line, ref, kLiftTol);
    // The codes are built anew, because raised and inserted points no longer carry meaningful
    // ones.
    if (Sided(line)) vSfSectLineAssignCodes(line, codeRef, 1e-5);
  }
  // The working copy belongs to this function and is freed whether or not it was used.
  vSfSectLineFree(w);
}

// ---- Extending and removing parts of a side ----

SfCode iSfSectLineNextSideCode(const SfSectionLine* line, int side) {
  if (!line) return 0;
  if (Physical(line)) return kCodePhysicalEnd;
  // The new code lies one minor step further out than the side's outermost point.
  if (SfSectionPoint* o = pSfSectLineGetOuterPt(line, side)) return iSfCodeAddMinor(Code(o), side, 1);
  // With no outer point on the side, the line's end towards it is taken and its code moved back by
  // one minor step of the opposite side.
  SfSectionPoint* e = side == 1 ? First(line) : Last(line);
  if (!e) return 0;
  return iSfCodeAddMinor(Code(e), iSfCodeSideOpposite(side), -1);
}

void vSfSectLineExtendBothSides(SfSectionLine* line, int /*ignored*/, double widthLeft, double widthRight,
                                double slopeLeft, double slopeRight) {
  // A line of one point or none is left alone.
  if (iSfSectLineCountPts(line) <= 1) return;
  // The sign of a width is ignored, and a width of 0 leaves its side as it is.
  if (!boGeoEqual(widthLeft, 0.0))
    pSfSectLineExtendSide(line, 1, std::fabs(widthLeft), slopeLeft, iSfSectLineNextSideCode(line, 1));
  if (!boGeoEqual(widthRight, 0.0))
    pSfSectLineExtendSide(line, 2, std::fabs(widthRight), slopeRight, iSfSectLineNextSideCode(line, 2));
}

void vSfSectLineDeleteOuterCoded(SfSectionLine* line, int side) {
  if (!line || (side != 1 && side != 2)) return;
  if (Sided(line)) {
    // The outer point is fetched anew after each deletion, and the loop ends at the first code 0,
    // so whatever lies inside that point stays.
    for (SfSectionPoint* o; (o = pSfSectLineGetOuterPt(line, side)) && Code(o) != 0;) vSfSectLineDeletePt(line, o);
  } else if (side == 2) {
    // Without sided codes the sign of the offset decides, and points at offset 0 stay on either
    // side.
    for (SfSectionPoint* p; (p = Last(line)) && p->offset > 0.0f;) vSfSectLineDeletePt(line, p);
  } else {
    for (SfSectionPoint* p; (p = First(line)) && p->offset < 0.0f;) vSfSectLineDeletePt(line, p);
  }
}

void vSfSectLineDeleteSide(SfSectionLine* line, int side) {
  if (!line || (side != 1 && side != 2)) return;
  // A gap point ends the loop as well, so points of the side lying inside a gap are kept.
  for (SfSectionPoint* o; (o = pSfSectLineGetOuterPt(line, side)) && iSfCodeSideOfFloat(o->offset) == side &&
                          Defined(o);)
    vSfSectLineDeletePt(line, o);
}

void vSfSectLineRemoveCodes(SfSectionLine* line, const char* ranges, int toGaps) {
  for (SfSectionPoint* p = First(line); p;) {
    SfSectionPoint* n = Next(p);
    if (boSfCodeInRangeList(ranges, Code(p))) {
      // Only a point between two defined neighbours becomes a gap, which avoids double gaps and
      // gaps at the ends. If B and C of A, B, C, D are in the ranges, B turns into a gap, C then
      // follows a gap and is deleted, and A, gap, D remain.
      if (toGaps && Inner(p))
        MakeGap(p);
      else
        vSfSectLineDeletePt(line, p);
    }
    p = n;
  }
}

// ---- Codes of a line ----

void vSfSectPtTakeCode(SfSectionPoint* point, const SfSectionLine* refLine, SfCode code, int flags, double tol) {
  if (!point) return;
  if (const SfSectionPoint* r = refLine ? pSfSectLineFindOffsetTol(refLine, point->offset, tol) : nullptr) {
    // Code and flags come together from the reference point; code and flags as passed in apply
    // only where refLine has no point at the offset.
    SetCode(point, Code(r));
    vSfSectPtSetFlags(point, iSfSectPtGetFlags(r));
    return;
  }
  SetCode(point, code);
  vSfSectPtSetFlags(point, flags & 3);
}

namespace {

// refLine's point at the offset (within tol) for a point of the side. Of several there (a vertical
// piece of refLine) the innermost one of the side: the first in line order on side 2, the last on
// side 1, so that a line and its mirror image take the same codes at a vertical piece.
const SfSectionPoint* RefPointOnSide(const SfSectionLine* refLine, float offset, double tol, int side) {
  const SfSectionPoint* found = refLine ? pSfSectLineFindOffsetTol(refLine, offset, tol) : nullptr;
  if (side == 1) {
    const double t = std::fabs(tol);
    // Only points directly following the first hit are tried, so the walk ends at the first one
    // outside the tolerance.
    for (const SfSectionPoint* n = found ? Next(found) : nullptr;
         n && std::fabs(static_cast<double>(n->offset - offset)) < t; n = Next(n))
      found = n;
  }
  return found;
}

// vSfSectPtTakeCode with the reference point chosen for the side.
void TakeCodeOnSide(SfSectionPoint* point, const SfSectionLine* refLine, SfCode code, int flags, double tol,
                    int side) {
  if (const SfSectionPoint* r = RefPointOnSide(refLine, point->offset, tol, side)) {
    SetCode(point, Code(r));
    vSfSectPtSetFlags(point, iSfSectPtGetFlags(r));
    return;
  }
  SetCode(point, code);
  vSfSectPtSetFlags(point, flags & 3);
}

}  // namespace

void vSfSectLineAssignCodes(SfSectionLine* line, const SfSectionLine* refLine, double tol) {
  if (!First(line)) return;
  int s = 2;
  // Numbering starts at the first point at or right of the centre. If the whole line lies left of
  // it, the last point starts and only side 1 is walked.
  SfSectionPoint* c = pSfSectLineFindOffsetRight(line, 0.0f);
  if (!c) {
    c = Last(line);
    s = 1;
  }
  TakeCodeOnSide(c, refLine, iSfCodeMakeSide(0, 0, 1, s), 0, tol, s);
  // From a start on side 2 both sides are walked outward from the same point c.
  for (int side = s; side >= 1; --side) {
    // i is the inner neighbour, already coded. A point without a match in refLine counts on from
    // it, so the walk must go from the inside outward.
    for (SfSectionPoint *i = c, *p = pSfSectPtStepOut(c, side); p; i = p, p = pSfSectPtStepOut(p, side))
      TakeCodeOnSide(p, refLine, iSfCodeAddMinor(Code(i), side, 1), iSfSectPtGetFlags(i), tol, side);
  }
  // Codes taken from refLine and codes counted on can collide or run backwards; this pass restores
  // their order.
  vSfSectLineOrderCodes(line);
}

void vSfSectLineNumberCodes(SfSectionLine* line) {
  int major = 1, middle = 1;
  for (SfSectionPoint* p = First(line); p; p = Next(p)) {
    SetCode(p, iSfCodeMake2(major, middle));
    vSfCodeStepMiddle(&major, &middle, 1);
  }
}

void vSfSectLineNumberCodesByRun(SfSectionLine* line) {
  int run = 1, major = 1, middle = 1, minor = 0;
  bool started = false, afterGap = false;
  for (SfSectionPoint* p = First(line); p; p = Next(p)) {
    if (!Defined(p)) {
      // Several gap points in a row only set the flag again, so they make one break and not
      // several.
      afterGap = started;  // gaps in front of the first run start nothing
      continue;
    }
    started = true;
    if (afterGap) {
      // A gap point starts the next run.
      major = ++run;
      middle = 1;
      minor = 0;
      afterGap = false;
    }
    SetCode(p, iSfCodeMake(major, middle, minor));
    vSfCodeStepMinor(&major, &middle, &minor);
  }
}

void vSfSectLineClearCodes(SfSectionLine* line) {
  for (SfSectionPoint* p = First(line); p; p = Next(p)) SetCode(p, 0);
}

void vSfSectLineSetPtFlags(SfSectionLine* line, int flags) {
  for (SfSectionPoint* p = First(line); p; p = Next(p)) vSfSectPtSetFlags(p, flags & 3);
}

void vSfSectLineOrderCodes(SfSectionLine* line) {
  if (!First(line)) return;
  if (boSfSectLineIsClosed(line)) {
    // A closed line has no sides, so its codes simply rise from the first point, which keeps its
    // own: 5, 3, 9 become 5, 6, 9.
    for (SfSectionPoint* p = Next(First(line)); p; p = Next(p))
      if (Code(p) <= Code(Prev(p))) SetCode(p, Code(Prev(p)) + 1);
    return;
  }
  for (int side = 1; side <= 2; ++side) {
    SfSectionPoint* i = pSfSectLineGetFirstPtOnSideEx(line, side, false);
    // Each side is corrected from the inside outward, so inner codes win and a changed code can
    // push the next one on: 100, 100, 90 on side 2 become 100, 101, 102.
    for (SfSectionPoint* p = pSfSectPtStepOut(i, side); p; i = p, p = pSfSectPtStepOut(p, side)) {
      if (side == 2 && Code(i) >= Code(p)) SetCode(p, Code(i) + 1);
      if (side == 1 && Code(i) <= Code(p)) SetCode(p, Code(i) - 1);
    }
  }
}

bool boSfSectLineCodesAscending(const SfSectionLine* line) {
  if (!First(line) || !Sided(line)) return true;
  bool haveSet = false;
  SfCode before = 0;
  for (SfSectionPoint* p = First(line); p; p = Next(p)) {
    SfCode c = Code(p);
    // Unset codes, 0 and -99999, are passed over and do not break the order.
    if (!boSfIsSet(c)) continue;
    // Equal codes pass; only a falling one fails.
    if (haveSet && c < before) return false;
    before = c;
    haveSet = true;
  }
  return true;
}

bool boSfSectLineAllCodesRight(const SfSectionLine* line) {
  for (SfSectionPoint* p = First(line); p; p = Next(p))
    if (Code(p) < 0) return false;
  return true;
}

SfSectionPoint* pSfSectLineFindCenterPt(const SfSectionLine* line) {
  for (SfSectionPoint* p = First(line); p; p = Next(p))
    if (boGeoEqual(p->offset, 0.0) && !(Code(p) >= 700 && Code(p) <= 799)) return p;
  return nullptr;
}

namespace {

// The major part an old code's hundreds give in the old numbering; -1 for the hundreds -1 (old codes
// -100 to -199), which have no place in the new scheme.
int OldMajor(int old) {
  // The division truncates towards zero, so -99 to 99 all give hundreds 0 and thus major 1. Codes
  // from 100 to 199 reach the default and give 0.
  int m = old / 100;
  switch (m) {
    case -1: return -1;
    case 0:
    case 2: return 1;
    // Within the three hundreds the last two digits decide: 320 gives 5 and 310 gives 6.
    case 3: return old % 100 == 20 ? 5 : 6;
    case 4: return 7;
    case 5: return 2;
    case 6: return 4;
    case 7:
    case 8:
    case 9: return 3;
    default: return 0;
  }
}

// Renumbers the points of one pass of a kind-1 line from old codes.
void ConvertPass(SfSectionPoint* from, bool left) {
  // Starting below every major part makes the first convertible point open a new one.
  int prevMajor = -1;  // below every major part
  int middle = 0;
  // Counts the points with old hundreds 7, which share major 3 and middle 9 and differ in the
  // minor part.
  int count7 = 0;
  for (SfSectionPoint* p = from; p; p = left ? Prev(p) : Next(p)) {
    int old = Code(p);
    int m = old / 100;
    int major = OldMajor(old);
    if (major < 0) {
      // Such a point gets code 0 and leaves the counting for the points after it untouched.
      SetCode(p, 0);
      continue;
    }
    // The major part never falls on the way outward; a lower or equal one stays in the current
    // part and raises the middle. Old codes 110, 120, 210 give major and middle 0/0, 0/1 and 1/1.
    if (major > prevMajor) {
      middle = m == 1 ? 0 : 1;
    } else {
      major = prevMajor;
      ++middle;
    }
    prevMajor = major;
    // A middle part past 99 packs to no valid code; such a point gets code 0.
    SfCode code = m == 7 ? iSfCodeMake(3, 9, ++count7) : middle > 99 ? 0 : iSfCodeMake2(major, middle);
    // Both passes count upward from the centre, and the sign puts the left one on its side.
    SetCode(p, left ? -code : code);
  }
}

}  // namespace

void vSfSectLineConvertOldCodes(SfSectionLine* line) {
  SfSectionPoint* c = pSfSectLineFindCenterPt(line);
  // Without a centre point there is nothing to count from, and the codes stay as they are.
  if (!c) return;
  int kind = Kind(line);
  if (kind == 2) {
    // Both loops together reach each point once, the centre included in the first, and raise its
    // code by 1.
    for (SfSectionPoint* p = c; p; p = Prev(p)) SetCode(p, Code(p) + 1);
    for (SfSectionPoint* p = Next(c); p; p = Next(p)) SetCode(p, Code(p) + 1);
    return;
  }
  if (kind != 1) return;
  SetCode(c, 0);
  int number = iSfLayerIdGetNumber(line->id);
  // These numbers ignore the old codes and count outward from the centre: -1, -2 and on to the
  // left, 1, 2 and on to the right.
  if (number == 50 || number == 60 || number == 70) {
    int n = 0;
    for (SfSectionPoint* p = Prev(c); p; p = Prev(p)) SetCode(p, -++n);
    n = 0;
    for (SfSectionPoint* p = Next(c); p; p = Next(p)) SetCode(p, ++n);
    return;
  }
  ConvertPass(Prev(c), true);
  ConvertPass(Next(c), false);
}

// ---- Closing, thinning and the centre ----

bool boSfSectLineIsClosed(const SfSectionLine* line) {
  SfSectionPoint* f = First(line);
  // A line without points counts as closed.
  return !f || boSfSectPtEqual(f, Last(line), kClosedTol);
}

SfSectionPoint* pSfSectLineClose(SfSectionLine* line) {
  SfSectionPoint* f = First(line);
  if (!f) return nullptr;
  SfSectionPoint* l = Last(line);
  // Null here means that the ends already meet by boGeoEqual and no point was added; kClosedTol
  // plays no part in this test.
  if (boGeoEqual(f->offset, l->offset) && boGeoEqual(f->height, l->height)) return nullptr;
  SfCode code;
  if (Physical(line)) {
    code = kCodePhysicalEnd;
  } else {
    int major = iSfCodeGetMajor(Code(l)), middle = iSfCodeGetMiddle(Code(l));
    // The closing point gets a code one middle step beyond that of the last point.
    vSfCodeStepMiddle(&major, &middle, 1);
    code = iSfCodeMake2Side(major, middle, 2);
  }
  return pSfSectLineInsertPtValues(line, nullptr, f->offset, f->height, code);
}

bool boSfSectPtIsCollinear(const SfSectionPoint* point, const SfSectionPoint* prev, const SfSectionPoint* next,
                           double tol) {
  // A point at the centre whose neighbours both lie off it is never taken as collinear, so
  // thinning does not remove the centre.
  if (boGeoEqual(point->offset, 0.0) && !boGeoEqual(prev->offset, 0.0) && !boGeoEqual(next->offset, 0.0))
    return false;
  // Arcs are looked at on the point and on next only; the arc of prev has no influence.
  if (point->arc != 0.0f || next->arc != 0.0f) return false;
  double h = dGeoInterpolate(prev->offset, next->offset, prev->height, next->height, point->offset);
  // The deviation is measured in height at the point's offset, not at right angles to the segment.
  return std::fabs(point->height - h) <= tol;
}

void vSfSectLineRemoveCollinear(SfSectionLine* line, double tol) {
  // An undefined tol, such as -99999, switches the thinning off.
  if (!line || !DefinedValue(tol)) return;
  SfSectionPoint* prev = First(line);
  if (!prev) return;
  for (SfSectionPoint* p = Next(prev); p;) {
    SfSectionPoint* next = Next(p);
    if (!next) break;
    int flags = iSfSectPtGetFlags(p);
    // A point whose flags differ from those of either neighbour marks a change along the line and
    // must stay, however straight the line is there.
    if (flags == iSfSectPtGetFlags(prev) && flags == iSfSectPtGetFlags(next) &&
        boSfSectPtIsCollinear(p, prev, next, tol)) {
      vSfSectLineDeletePt(line, p);  // prev stays the previous point
    } else {
      prev = p;
    }
    p = next;
  }
}

SfSectionPoint* pSfSectLineAddCenterPt(SfSectionLine* line) {
  // A point within 0.001 of the centre already serves as centre point, and null then tells that
  // none was added.
  if (!line || pSfSectLineFindOffset(line, 0.0f)) return nullptr;
  double h = dSfSectLineGetCenterHeight(line, 0);
  // In a gap or beyond the line's ends the centre has no height, and no point is made up for it.
  if (!DefinedValue(h)) return nullptr;
  return pSfSectLineInsertPtValues(line, pSfSectLineFindOffsetRight(line, 0.0f), 0.0f, static_cast<float>(h), 0);
}

SfSectionPoint* pSfSectLineAddCenterPtCoded(SfSectionLine* line) {
  SfSectionPoint* c = pSfSectLineAddCenterPt(line);
  if (!c) return nullptr;
  // A neighbour with code 0 would share the code of the new centre point, so it moves to minor
  // part 50 of its own side.
  if (SfSectionPoint* q = Prev(c); q && Code(q) == 0) SetCode(q, iSfCodeMakeSide(0, 0, 50, 1));
  if (SfSectionPoint* n = Next(c); n && Code(n) == 0) SetCode(n, iSfCodeMakeSide(0, 0, 50, 2));
  return c;
}

void vSfSectLineSpreadAtCenter(SfSectionLine* line, double dist) {
  if (!line) return;
  SfSectionPoint* c = nullptr;
  if (SfSectionPoint* r = pSfSectLineGetFirstPtOnSide(line, 2)) {
    if (Code(r) == 0) {
      c = r;
    } else {
      // The innermost right point has a code of its own, so a separate centre point is made in
      // front of it, starting as its copy.
      SfSectionPoint* n = pSfSectLineInsertPtCopy(line, r, r);
      if (!n) return;
      SetCode(n, 0);
      SfSectionPoint* q = Prev(n);
      if (q && Defined(q) && Defined(r)) {
        if (boGeoEqual(q->offset, r->offset)) {
          // At a vertical step the centre takes the middle height: 10 and 12 give 11. Its offset
          // stays that of r.
          n->height = (r->height + q->height) / 2.0f;
        } else {
          n->offset = 0.0f;
          n->height = static_cast<float>(dGeoInterpolate(q->offset, r->offset, q->height, r->height, 0.0));
        }
      } else {
        n->height = kSfGapHeight;
      }
      c = n;
    }
  } else {
    SfSectionPoint* l = pSfSectLineGetFirstPtOnSide(line, 1);
    if (!l) return;
    c = Code(l) == 0 ? l : pSfSectLineInsertPtValues(line, nullptr, 0.0f, kSfGapHeight, 0);
  }
  // Without a height at the centre nothing is spread, but a gap point inserted above stays in the
  // line.
  if (!Defined(c)) return;
  const float d = static_cast<float>(dist);
  for (SfSectionPoint *i = c, *p = Prev(c); p; i = p, p = Prev(p))
    if (p->offset + d > i->offset) p->offset -= d;
  for (SfSectionPoint *i = c, *p = Next(c); p; i = p, p = Next(p))
    if (i->offset > p->offset - d) p->offset += d;
}

void vSfSectsSpreadLineAtCenter(SfSectionSet* set, SfLayerId id, double dist) {
  // A null line from the lookup is ignored by vSfSectLineSpreadAtCenter, so the result needs no
  // test here.
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s))
    vSfSectLineSpreadAtCenter(pSfSectFindLine(s, id), dist);
}
