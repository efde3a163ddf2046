#include "calc/layer1line.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/plasters.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/polycross.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/slopebench.h"
#include "calc/stages.h"
#include "calc/steepface.h"
#include "design/design.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "foundation/intersect.h"
#include "roaddb/layerid.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kSame = 1e-5;        // equal offsets and heights within float noise (not a face)
constexpr double kOnLine1 = 0.0001;   // a pavement point already on line 1
constexpr double kGapSurface = 0.01;  // a line-0 height already on line 1 at a gap
constexpr double kNear = 0.001;       // a point at an offset; a point already on line 1
constexpr double kAtEnd = 0.0005;     // a point of the outward walk this near line 1's end is that end
constexpr double kMinGap = 0.2;       // a narrower pavement-bottom gap is not filled
constexpr int kBothFlags = 3;         // the two flag bits of a point

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool SameOffset(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

// Side 1: the line's first point; side 2: its last.
SfSectionPoint* EndOnSide(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// The point's offset and height equal those of the side's end of line 1 (within tol), and with
// withCode its code too.
bool EndIs(const SfSectionLine* line1, const SfSectionPoint* p, int side, double tol, bool withCode) {
  const SfSectionPoint* e = EndOnSide(line1, side);
  if (!e || !p) return false;
  if (withCode && iSfSectPtGetCode(e) != iSfSectPtGetCode(p)) return false;
  return boSfSectPtEqual(e, p, tol);
}

SfSectionPoint* AddCopy(SfSectionLine* line1, int side, const SfSectionPoint* p) {
  return pSfSectLineAddPtCopyAtSide(line1, side, p);
}

SfSectionPoint* AddValues(SfSectionLine* line1, int side, const SfSectionPoint* p, SfCode code) {
  return pSfSectLineAddPtValuesAtSide(line1, side, p->offset, p->height, code);
}

bool HasGapAtCentre(const SfSectionLine* line) {
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p) && SameOffset(p->offset, 0.0, kSame)) return true;
  }
  return false;
}

// Puts a point at offset 0 into the pavement bottom line for the walk (the line's height there, a gap
// point where it has none) and takes it out again when it goes out of scope.
class TemporaryCentre {
 public:
  explicit TemporaryCentre(SfSectionLine* line) : line_(line) {
    if (!line_ || pSfSectLineFindOffsetTol(line_, 0.0f, kSame)) return;
    const double h = dSfSectLineHeightAt(line_, 0.0f);
    point_ = pSfSectLineInsertPtSorted(line_, 0.0f, h > -99998.0 ? static_cast<float>(h) : kSfGapHeight, 0);
  }
  ~TemporaryCentre() { Remove(); }
  TemporaryCentre(const TemporaryCentre&) = delete;
  TemporaryCentre& operator=(const TemporaryCentre&) = delete;
  void Remove() {
    if (point_) vSfSectLineDeletePt(line_, point_);
    point_ = nullptr;
  }

 private:
  SfSectionLine* line_ = nullptr;
  SfSectionPoint* point_ = nullptr;
};

// The lines the corridor line is built from.
struct Lines {
  SfSectionLine* line1 = nullptr;
  const SfSectionLine* line0 = nullptr;
  SfSectionLine* bottom = nullptr;
  const SfSectionLine* line5 = nullptr;
  const SfSectionLine* line9 = nullptr;
  const SfSectionLine* line14 = nullptr;
};

// Line 5's defined points from the one at p's offset outward that lie inside next and differ from it
// (0.001); a line-5 point at next's offset with another height is copied and ends the copy. True when
// a point was copied. Of several line-5 points at p's offset the walk starts at the innermost.
bool GapFromLine5(const Lines& l, const SfSectionPoint* p, const SfSectionPoint* next, int side) {
  const SfSectionPoint* q = pSfSectLineFindOffsetInnermost(l.line5, p->offset, side);
  bool copied = false;
  for (; q; q = pSfSectPtStepOut(q, side)) {
    if (!Defined(q)) continue;
    if (SameOffset(q->offset, next->offset, kNear)) {
      if (std::fabs(static_cast<double>(q->height) - next->height) > kNear && !EndIs(l.line1, q, side, kOnLine1, false)) {
        AddCopy(l.line1, side, q);
        copied = true;
      }
      break;
    }
    if (!SfXsOutward(side).Outward(next->offset, q->offset)) break;
    if (EndIs(l.line1, q, side, kOnLine1, false)) continue;
    AddCopy(l.line1, side, q);
    copied = true;
  }
  return copied;
}

// A gap point of the pavement bottom line met on the walk outward; p is the point before it.
void BridgeGap(const Lines& l, const SfSectionPoint* p, const SfSectionPoint* g, int side, bool underMedian) {
  const SfSectionPoint* next = pSfSectPtStepOut(g, side);
  if (l.line5 && p && next && GapFromLine5(l, p, next, side)) return;
  const SfSectionPoint* q0 = pSfSectLineFindOffsetFrom(l.line0, (p ? p : g)->offset, side);
  if (q0) {
    const GeoPoint2d at{g->offset, q0->height};
    const bool onLine1 = pSfSectLineFindNearXY(l.line1, &at, kGapSurface) != nullptr;
    if (!onLine1 && fSfXsBuildGapWidth(g, side, q0) > kMinGap) {
      if (!p) {
        if (l.line5) pSfXsBuildCopyAcrossGap(l.line1, g, side, q0);
      } else if (next && Defined(p) && Defined(next) && SfXsOutward(side).Outward(next->offset, q0->offset)) {
        const GeoPoint2d a = SfSectPtXY(p), b = SfSectPtXY(next);
        GeoPoint2d x;
        if (boSfXsBuildXYSegCrossLineArc(&a, &b, l.line0, &x, side == 1 ? 1 : 0, 1))
          pSfXsBuildCopyAcrossGap(l.line1, g, side, q0);
      }
    }
  }
  if (!underMedian && SameOffset(g->offset, 0.0, kSame))
    vSfXsBuildCentreFromSurface(l.line1, l.line0, l.bottom, g->offset, side);
}

// Line 1 along the pavement bottom line of the side, walked outward.
void WalkBottom(const Lines& l, int side, bool underMedian) {
  const SfSectionPoint* p = nullptr;
  for (const SfSectionPoint* q = pSfXsBuildInnerPtOnSide(l.bottom, side); q; p = q, q = pSfSectPtStepOut(q, side)) {
    if (Defined(q)) {
      if (!EndIs(l.line1, q, side, kOnLine1, true)) AddCopy(l.line1, side, q);
    } else {
      BridgeGap(l, p, q, side, underMedian);
    }
  }
}

// Where a point lies on a line at its offset. The line's defined points within kNear of the offset (one
// point, or a vertical piece) are taken from the side's innermost outward: the point lies on them at
// the first that equals it in height within kNear, or on the first piece between two of them that
// holds its height (at is then the piece's inner end); a walk outward from the point goes on after at.
// Lying on none of them (above or below the piece), at is the one nearest it in height. any is false
// when the line has no point at the offset.
struct Place {
  bool any = false;    // line 0 has points at the end's offset
  bool on = false;     // the end lies on them: at one of them, or between two
  bool exact = false;  // ... at `at` itself
  const SfSectionPoint* at = nullptr;  // the point it lies at, the one before the place, or the nearest
};
Place PlaceAt(const SfSectionLine* line, float offset, double h, int side) {
  Place place;
  if (!line) return place;
  double nearest = 0.0;
  const SfSectionPoint* before = nullptr;  // the previous defined point of the piece
  for (const SfSectionPoint* q = pSfSectLineFindOffsetInnermostTol(line, offset, kNear, side);
       q && SameOffset(q->offset, offset, kNear); q = pSfSectPtStepOut(q, side)) {
    if (!Defined(q)) continue;
    place.any = true;
    const double dist = std::fabs(static_cast<double>(q->height) - h);
    const bool within = before && std::min(before->height, q->height) < h && h < std::max(before->height, q->height);
    if (dist <= kNear || within) {
      place.on = true;
      place.exact = dist <= kNear;
      place.at = place.exact ? q : before;
      return place;
    }
    if (!place.at || dist < nearest) {
      place.at = q;
      nearest = dist;
    }
    before = q;
  }
  return place;
}
// The same for a section point (nothing for a gap point).
Place PlaceAt(const SfSectionLine* line, const SfSectionPoint* p, int side) {
  if (!Defined(p)) return Place{};
  return PlaceAt(line, p->offset, p->height, side);
}

// The walk of line 0 outward beyond line 1's end e switches onto lines 14 and 9 by shared codes.
// The innermost point of each code of a line, so that a walk finds shared codes in constant time. A
// line may hold a code twice (a plaster holds the slope top's code at the slope top and at the foot of
// the step at its end): the walk switches at the point it meets first going outward, on either side.
// Codes carry their side's sign: a left code's innermost point is its last in line order, a right
// code's its first.
using CodeIndex = std::unordered_map<SfCode, const SfSectionPoint*>;
CodeIndex IndexCodes(const SfSectionLine* line) {
  CodeIndex index;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfCode code = iSfSectPtGetCode(p);
    if (code < 0) index[code] = p;
    else index.emplace(code, p);
  }
  return index;
}
const SfSectionPoint* Find(const CodeIndex& index, SfCode code) {
  const auto it = index.find(code);
  return it == index.end() ? nullptr : it->second;
}

// A covering's point of a code answers to a point of line 0 only where that is the point of line 0
// nearest it: line 0 may hold a code more than once (each rock bench numbers its points from 5.99.01
// again), and the points a covering takes from the rock surface carry codes counted on from its
// point before, which line 0 may hold elsewhere. Line 0's points by offset, for that test.
class NearestPoints {
 public:
  explicit NearestPoints(const SfSectionLine* line) {
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
      if (Defined(p)) pts_.push_back(p);
    std::sort(pts_.begin(), pts_.end(), [](const SfSectionPoint* a, const SfSectionPoint* b) { return a->offset < b->offset; });
  }
  // Whether no point lies nearer the other line's point than q.
  bool Nearest(const SfSectionPoint* q, const SfSectionPoint* other) const {
    const GeoPoint2d o = SfSectPtXY(other), at = SfSectPtXY(q);
    const double d = dGeoDistance(&at, &o);
    auto it = std::lower_bound(pts_.begin(), pts_.end(), o.x - d,
                               [](const SfSectionPoint* p, double x) { return p->offset < x; });
    for (; it != pts_.end() && (*it)->offset <= o.x + d; ++it) {
      const GeoPoint2d p = SfSectPtXY(*it);
      if (*it != q && dGeoDistance(&p, &o) < d) return false;
    }
    return true;
  }

 private:
  std::vector<const SfSectionPoint*> pts_;  // by rising offset
};

// Whether line 1 came down a steep face (calc/steepface.h) to its end e: a point of it inward of e,
// reached over points all within a face's width (kSfSteepFaceRun) of e's offset, stands above e on a
// steep face with it. That point is e's inward neighbour where the protection ends at the face's foot;
// where it ends a millimetre or two beyond the foot (the vertical through line 0's end lies that far
// beyond a step of the rock drawn as a face), it leaves the face's foot on a short piece to e, and read
// as a step the face still ends at e. The walk inward stops at the face's width: a few points.
bool CameDownFace(const SfSectionPoint* e, int side) {
  if (!Defined(e)) return false;
  for (const SfSectionPoint* t = pSfSectPtStepIn(e, side);
       Defined(t) && std::fabs(static_cast<double>(t->offset) - e->offset) <= kSfSteepFaceRun;
       t = pSfSectPtStepIn(t, side)) {
    if (t->height > e->height && boSfXsPtsAreSteepFace(t, e)) return true;
  }
  return false;
}

// Whether the points of `line` (the plaster, or line 0) outward of line 1's end e all stand above e on
// a steep face of it (calc/steepface.h) while line 1 came down a steep face to e (CameDownFace). Line 1
// reaches e along the protection, which ends on the vertical through line 0's end down a step of the
// rock drawn a few millimetres wide; the plaster's end drawn out onto the step's face, or line 0's end
// on that face, lies a fraction of a millimetre farther out and higher up. Read as a step, that end
// stands at e's offset, not outward of it: going on along that line, line 1 would climb straight back
// up the face it came down, a notch as deep as the two ends part in height. Line 1 ends at e, as it
// does where that end lies inward of the protection's.
bool BackUpOwnFace(const SfSectionLine* line, const SfSectionPoint* e, int side) {
  if (!CameDownFace(e, side)) return false;
  bool any = false;
  for (const SfSectionPoint* q = pSfSectLineGetOuterPt(line, side);
       q && SfXsOutward(side).Outward(q->offset, e->offset); q = pSfSectPtStepIn(q, side)) {
    if (!Defined(q)) return false;
    if (q->height <= e->height || !boSfXsPtsAreSteepFace(e, q)) return false;
    any = true;
  }
  return any;
}

// How far the piece from `in` to q, in place of the piece from `in` to the end e, passes above e at
// e's offset (below it: less than 0). `in` lies inward of e by more than the points' own nearness, and
// q at or outward of e, so the piece has width.
double LiftOverEnd(const SfSectionPoint* in, const SfSectionPoint* e, const SfSectionPoint* q) {
  const double run = static_cast<double>(q->offset) - in->offset;
  if (std::fabs(run) <= kSame) return 0.0;
  const double t = (static_cast<double>(e->offset) - in->offset) / run;
  return in->height + t * (static_cast<double>(q->height) - in->height) - e->height;
}

void FollowSurface(const Lines& l, int side) {
  const CodeIndex codes14 = IndexCodes(l.line14);
  const CodeIndex codes9 = IndexCodes(l.line9);
  const NearestPoints points0(l.line0);
  const SfSectionLine* on = l.line0;
  bool switchedBack = false;
  const SfSectionPoint* q = pSfSectLineGetFirstPtOnSide(l.line0, side);
  // Where line 0 stands vertically at the end's offset (a curb, the wall of a removal), the walk takes
  // the piece from where the end lies on it, or from its point nearest the end: a point of the piece
  // before that place would take line 1 down past the end and back up (or up and back down) at one
  // offset.
  const SfSectionPoint* e = EndOnSide(l.line1, side);
  const Place start = PlaceAt(l.line0, e, side);
  bool placed = !start.any;
  const SfSectionPoint* endFrom = nullptr;  // the point of the walk line 1's end stands for
  while (q) {
    if (!placed && on == l.line0 && Defined(q) && SameOffset(q->offset, e->offset, kNear)) {
      placed = true;
      // The point the end lies at is still met (it is the end, and may be where a covering shares
      // its code); after a place between two points the walk goes on from the second.
      q = start.on && !start.exact ? pSfSectPtStepOut(start.at, side) : start.at;
      continue;
    }
    SfSectionPoint* end = EndOnSide(l.line1, side);
    // The top of a covering's vertical end step is not inward of its foot: laid at the foot's offset,
    // moved onto the ground and rounded on its own, it may stand a few hundredths of a millimetre
    // inward of it, within the width the covering still counts as vertical. Line 1 takes the step
    // whole, up to the ground.
    const bool verticalEnd = on != l.line0 && boSfXsBuildIsVerticalEnd(q, side);
    const bool inward = end && SfXsOutward(side).Outward(end->offset, q->offset) && !verticalEnd;
    // Where the walk switches lines it goes on from the point it left, as the other line holds it:
    // each line's copy is rounded to single precision on its own, so the two part by 0.0001 and more
    // at heights above 1000, and a point that near line 1's end is no new point. It is still the
    // point the walk passes: line 1's end standing on it (the lowest layer closed down to the ditch's
    // bottom beside a curb) switches onto a covering that shares its code as a copy of it would.
    const bool same = end && boSfSectPtEqual(end, q, kAtEnd);
    if (!inward && Defined(q)) {
      // Two points of one line that near each other are two points all the same: at the foot of a
      // steep face of it, line 1 going on from the inner one straight up the face would pass over the
      // outer one, the face's corner, by as much as the face rises over the gap. The end moves onto
      // the outer one. Not the foot of a piece line 1 came down so steeply that, its foot moved, it
      // would pass over the end by more than the nearness that makes the two points one (a step drawn
      // as a face a few millimetres wide, read as a step, or a few centimetres wide, which the engine
      // follows as a slope; a step at one offset moved a few tenths of a millimetre stays a step):
      // there the outer point goes in as a point of its own, as line 0 holds the two, so that line 1
      // passes through both corners.
      const SfSectionPoint* endIn = end ? pSfSectPtStepIn(end, side) : nullptr;
      const bool twoOfOne = same && endFrom && pSfSectPtStepIn(q, side) == endFrom;
      const bool footLifted = twoOfOne && Defined(endIn) && !SameOffset(endIn->offset, end->offset, kAtEnd) &&
                              LiftOverEnd(endIn, end, q) > kAtEnd;
      if (twoOfOne && !footLifted) vSfSectPtCopyXY(end, q);
      if (!same || footLifted) AddCopy(l.line1, side, q);
      endFrom = q;
      const SfCode code = iSfSectPtGetCode(q);
      auto answers = [&](const SfSectionPoint* at) { return at && (on != l.line0 || points0.Nearest(q, at)); };
      const SfSectionPoint* at14 = !switchedBack && on != l.line14 ? Find(codes14, code) : nullptr;
      if (!answers(at14)) at14 = nullptr;
      const SfSectionPoint* at9 = !at14 && on != l.line14 && on != l.line9 ? Find(codes9, code) : nullptr;
      if (!answers(at9)) at9 = nullptr;
      if (at14) {
        on = l.line14;
        q = at14;
      } else if (at9) {
        on = l.line9;
        q = at9;
      }
    }
    const SfSectionPoint* next = pSfSectPtStepOut(q, side);
    if (!next && on == l.line14) {
      const SfSectionPoint* last = EndOnSide(l.line1, side);
      const SfSectionPoint* outer9 = pSfSectLineGetOuterPt(l.line9, side);
      const SfSectionPoint* outer0 = pSfSectLineGetOuterPt(l.line0, side);
      if (last && outer9 && SfXsOutward(side).Outward(outer9->offset, last->offset) &&
          !BackUpOwnFace(l.line9, last, side)) {
        on = l.line9;
        next = pSfSectLineFindOffsetInside(l.line9, last->offset, side);
        switchedBack = true;
      } else if (last && !switchedBack && outer0 && SfXsOutward(side).Outward(outer0->offset, last->offset) &&
                 !BackUpOwnFace(l.line0, last, side)) {
        on = l.line0;
        next = pSfSectLineFindOffsetInside(l.line0, last->offset, side);
        switchedBack = true;
      }
    }
    q = next;
  }
}

// The point lies on the line within tol: within tol of one of its segments, or of a lone point of it.
// Line 0 has a single height at an offset only where it does not stand vertically there (at a curb a
// search by offset meets the foot or the top of the curb depending on the side it comes from), and a
// step's wall may stand a few micrometres out of plumb, so that a height at the offset would miss it:
// the distance to the segment counts.
bool LiesOnLine(const SfSectionLine* line, const SfSectionPoint* p, double tol) {
  for (const SfSectionPoint* a = pSfSectLineGetFirstPt(line); a; a = pSfSectPtGetNext(a)) {
    if (!Defined(a)) continue;
    const SfSectionPoint* b = pSfSectPtGetNext(a);
    if (!Defined(b)) b = a;
    if (dGeoSegmentDistSq(a->offset, a->height, b->offset, b->height, p->offset, p->height) <= tol * tol) return true;
  }
  return false;
}

// Where line 1 joins the side line (line 5) at its end e: the point of the side line after which its
// points are copied, null where line 1 does not take it. Where e lies on the side line at its offset,
// at the place e lies (so that neither a vertical piece of it before e nor e again is copied). Where the
// side line passes e's offset elsewhere, at its innermost point there, as the lowest layer ends under
// the start of the surface edges at the shoulder's outer end; but not where e lies on line 0: there the
// layer has reached the surface (line 0 drops at the layer's edge, down a curb or the wall of a removal,
// to where e lies), and the side line from a point above e runs outside line 0 from there.
const SfSectionPoint* FromSideLine(const SfSectionLine* sideLine, const SfSectionLine* line0, const SfSectionPoint* e,
                                   int side) {
  if (!sideLine || !Defined(e)) return nullptr;
  const Place place = PlaceAt(sideLine, e, side);
  if (place.on) return place.at;
  if (line0 && LiesOnLine(line0, e, kNear)) return nullptr;
  return pSfSectLineFindOffsetInnermost(sideLine, e->offset, side);
}

// Where line 1, ending at e, goes on along line 0 from first, line 0's first point outward of e: the
// point of line 0 it takes first. Where line 0 falls straight down at first's offset (the wall of a
// removal just beyond the foot of line 1's slope) and e lies below the wall's top, line 1 joins the
// wall where e's height lies on it, or at its point nearest that height: the wall's points above that
// place would take line 1 up the wall and back down at one offset. Line 0 runs straight from inside e
// to the wall's top, so that the line from e to a point under that top stays under it. Elsewhere first
// itself; null without first.
const SfSectionPoint* JoinOuterPiece(const SfSectionLine* line0, const SfSectionPoint* first, const SfSectionPoint* e,
                                     int side) {
  if (!first || !Defined(first) || !Defined(e)) return first;
  const Place place = PlaceAt(line0, first->offset, e->height, side);
  if (!place.at) return first;
  const SfSectionPoint* at = place.on && !place.exact ? pSfSectPtStepOut(place.at, side) : place.at;
  // Only a point of the piece from first outward (a point within kNear of first's offset may lie inward
  // of e's limit), and only where the piece falls outward to it: the points left out all stand higher.
  // A piece that rises outward is taken whole, from its foot, as line 0 reaches it from inside.
  if (!at || !Defined(at)) return first;
  for (const SfSectionPoint* q = first; q && SameOffset(q->offset, first->offset, kNear);
       q = pSfSectPtStepOut(q, side)) {
    if (q == at) return at;
    if (!Defined(q) || q->height <= at->height + kNear) return first;
  }
  return first;
}

// Where the straight line from a to b (b outward of a on the side) passes above the ground's top (the
// upper outline of the ground body, top) by more than kNear: the points that take it along the ground
// instead, in outward order: where it leaves the ground, the ground's points it passes above, where it
// meets the ground again. Empty where it passes above no point of the ground. a lies on the ground's top
// and b on or under it, so that the line and the ground part and meet again between them; the ground's
// points at a's or b's offset are left to the line itself. Where the last point given is where the line
// meets the ground again, *meets (when asked for) is the inner end of the ground's piece it meets it on;
// null otherwise.
std::vector<GeoPoint2d> GroundUnderChord(const SfSectionLine* top, const SfSectionPoint* a, const SfSectionPoint* b,
                                         int side, const SfSectionPoint** meets = nullptr) {
  // Offsets counted outward, so that both sides take the same steps.
  const SfXsOutwardSpan span(side, a->offset, b->offset, kNear);  // strictly between a and b
  const double ua = span.Out(a->offset), ub = span.Out(b->offset);
  const double ya = a->height, yb = b->height;
  auto chord = [&](double u) { return ya + (yb - ya) * (u - ua) / (ub - ua); };
  auto inside = [&](double u) { return u > span.lo && u < span.hi; };
  std::vector<GeoPoint2d> out;
  bool under = false;  // a point of the ground lies under the line
  const SfSectionPoint* met = nullptr;  // the piece's inner end where the last point given is a meeting
  auto crossing = [&](double u, const SfSectionPoint* from, bool meeting) {
    if (!inside(u)) return;
    out.push_back({span.Out(u), chord(u)});
    met = meeting ? from : nullptr;
  };
  const SfSectionPoint* p = nullptr;
  for (const SfSectionPoint* q = side == 1 ? pSfSectLineGetLastPt(top) : pSfSectLineGetFirstPt(top); q;
       q = pSfSectPtStepOut(q, side)) {
    if (!Defined(q)) {
      p = nullptr;
      continue;
    }
    const double uq = span.Out(q->offset);
    if (p) {
      const double up = span.Out(p->offset);
      if (std::fabs(uq - up) <= kSame) {
        // A vertical piece: the line crosses it at its own height where one end lies under the line
        // and the other does not.
        const double c = chord(up);
        if ((c - p->height > kNear) != (c - q->height > kNear)) crossing(up, p, c - p->height > kNear);
      } else if (uq > up) {
        const double lo = std::max(up, ua), hi = std::min(uq, ub);
        if (lo < hi) {
          const double yp = p->height, yq = q->height;
          auto ground = [&](double u) { return yp + (yq - yp) * (u - up) / (uq - up); };
          const double d0 = chord(lo) - ground(lo), d1 = chord(hi) - ground(hi);
          if ((d0 > kNear) != (d1 > kNear))
            crossing(lo + std::clamp(d0 / (d0 - d1), 0.0, 1.0) * (hi - lo), p, d0 > kNear);
        }
      }
    }
    // A point inside a vertical piece of the ground (where the layers' steps meet) adds nothing to it.
    const SfSectionPoint* next = pSfSectPtStepOut(q, side);
    const bool withinPiece = p && Defined(next) && SameOffset(p->offset, q->offset, kSame) &&
                             SameOffset(next->offset, q->offset, kSame);
    if (inside(uq) && chord(uq) - q->height > kNear) {
      if (!withinPiece) {
        out.push_back(SfSectPtXY(q));
        met = nullptr;
      }
      under = true;
    }
    p = q;
  }
  if (!under) out.clear();
  if (meets) *meets = out.empty() ? nullptr : met;
  return out;
}

// Where a, on the ground's top (the upper outline of the ground body, top), stands on a step of it
// that rises outward (a vertical piece or a steep face, calc/steepface.h) below the step's top: the
// step's top, the upper end of the run of such pieces from a outward while it stays within a face's
// width; null where a stands on no such step or within kNear of its top.
const SfSectionPoint* StepTopAbove(const SfSectionLine* top, const SfSectionPoint* a, int side) {
  const SfXsOutward out(side);
  for (const SfSectionPoint* p = side == 1 ? pSfSectLineGetLastPt(top) : pSfSectLineGetFirstPt(top); p;
       p = pSfSectPtStepOut(p, side)) {
    const SfSectionPoint* q = pSfSectPtStepOut(p, side);
    if (!Defined(p) || !Defined(q)) continue;
    if (out.Outward(p->offset, a->offset, kNear)) return nullptr;  // past a
    // The piece holds a: a's offset within it (a piece ending inward of a, however near, would take
    // line 1 back inward to its top) and its height between its ends, below its top.
    if (out.Inward(q->offset, a->offset, kSame) || q->height <= p->height || !boSfXsPtsAreSteepFace(p, q) ||
        a->height < p->height - kNear || a->height >= q->height - kNear)
      continue;
    const SfSectionPoint* last = q;
    for (const SfSectionPoint* r = pSfSectPtStepOut(q, side); Defined(r) && r->height > last->height &&
                                                               boSfXsPtsAreSteepFace(last, r) &&
                                                               std::fabs(r->offset - p->offset) <= kSfSteepFaceRun;
         r = pSfSectPtStepOut(r, side))
      last = r;
    return last;
  }
  return nullptr;
}

// Where the straight line from a to b (line 0's first point outward of a, so that line 0 runs straight
// between their offsets) meets the ground's top again on the piece from meets outward, and that piece
// is the foot of a face of the ground rising outward (calc/steepface.h) whose run climbs through line 0
// inward of b: the points that take line 1 up the face to line 0 instead, in outward order (the face's
// points under line 0 past meets, then where it crosses line 0). Empty where the face stays under line
// 0 (its top is where the straight line may go on from) or is no face. Offsets are counted outward and
// line 0's straight piece is read from its inner end, so that both sides take the same steps.
std::vector<GeoPoint2d> FaceUpToLine0(const SfSectionLine* line0, const SfSectionPoint* meets,
                                      const SfSectionPoint* b, int side) {
  const SfXsOutward out(side);
  const SfSectionPoint* s = pSfSectPtStepOut(meets, side);
  if (!Defined(meets) || !Defined(s) || s->height <= meets->height || !boSfXsPtsAreSteepFace(meets, s)) return {};
  // Line 0's straight piece over the face: the first that holds the face's foot walking outward.
  const double uf = out.Out(meets->offset);
  const SfSectionPoint* c = nullptr;
  const SfSectionPoint* d = nullptr;
  for (const SfSectionPoint* p = side == 1 ? pSfSectLineGetLastPt(line0) : pSfSectLineGetFirstPt(line0); p;
       p = pSfSectPtStepOut(p, side)) {
    const SfSectionPoint* q = pSfSectPtStepOut(p, side);
    if (!Defined(p) || !Defined(q)) continue;
    const double up = out.Out(p->offset), uq = out.Out(q->offset);
    if (uq - up > kSame && up <= uf && uf <= uq) {
      c = p;
      d = q;
      break;
    }
  }
  if (!c || out.Outward(d->offset, b->offset, kNear)) return {};
  const double uc = out.Out(c->offset), ud = out.Out(d->offset);
  auto surface = [&](double u) {
    return static_cast<double>(c->height) + (static_cast<double>(d->height) - c->height) * (u - uc) / (ud - uc);
  };
  if (!(meets->height < surface(uf) - kNear)) return {};
  std::vector<GeoPoint2d> up;
  for (const SfSectionPoint* r = meets; Defined(s) && s->height > r->height && boSfXsPtsAreSteepFace(r, s) &&
                                        std::fabs(s->offset - meets->offset) <= kSfSteepFaceRun &&
                                        out.Inward(s->offset, b->offset, kNear);
       r = s, s = pSfSectPtStepOut(s, side)) {
    const double ur = out.Out(r->offset), us = out.Out(s->offset);
    const double f0 = r->height - surface(ur), f1 = s->height - surface(us);
    if (f1 > kNear) {
      const double t = std::clamp(f0 / (f0 - f1), 0.0, 1.0);
      up.push_back({out.Out(ur + t * (us - ur)), r->height + t * (static_cast<double>(s->height) - r->height)});
      return up;
    }
    up.push_back(SfSectPtXY(s));
    if (f1 >= -kNear) return up;  // the face's point on line 0
  }
  return {};
}

// Where the points line 1 took from line 0 after the excavation slope's end a begin with the wall of a
// removal (b, line 0 met on the ground's top, and straight below it the removal's edge, a point of code
// major 8 on the bottom of the ground the removal leaves: the topsoil stripped under a fill, line 0
// stepping down at the fill's toe), the ground line 1 keeps on from a to the wall is that bottom: under
// the fill no topsoil is left. Along the ground's top instead, line 1 would climb with the ground to the
// topsoil's top, run through the topsoil line 0 strips and fall down the wall again, a spike as high as
// the topsoil is thick. The polygon of the ground left (the unsuitable soil's removal bottom where the
// wall's foot lies on it, else the topsoil's), where a lies on it too, with *foot the wall's foot; null
// elsewhere. Only the wall's few points at b's offset are read.
const GrPolygon* StrippedUnderWall(const SfSectionPoint* a, const SfSectionPoint* b, int side,
                                   const GrPolygonSet* regions, SfSectionPoint** foot) {
  const GrPolygon* ground = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (!ground || !boSfXsBuildOnOutline(ground, SfSectPtXY(b), kNear)) return nullptr;
  SfSectionPoint* f = nullptr;
  for (SfSectionPoint* q = pSfSectPtStepOut(b, side);
       Defined(q) && SameOffset(q->offset, b->offset, kNear) && q->height < (f ? f : b)->height - kNear;
       q = pSfSectPtStepOut(q, side))
    f = q;
  if (!f || iSfCodeGetMajor(iSfSectPtGetCode(f)) != 8) return nullptr;
  for (const int number : {kSfRegionUnion97, kSfRegionUnion96}) {
    const GrPolygon* left = pSfXsBuildFindRegionPolygon(regions, number);
    if (!left || !boSfXsBuildOnOutline(left, SfSectPtXY(f), kNear)) continue;
    if (!boSfXsBuildOnOutline(left, SfSectPtXY(a), kNear)) return nullptr;
    *foot = f;
    return left;
  }
  return nullptr;
}

// Line 1 from the end a of the excavation slope, where that slope, meeting nothing of line 0's
// corridor, ended on the ground body's top, goes on straight to its next point b, taken from line 0 (the
// toe of a fill). Where the ground between falls away under that straight line (a valley side steeper
// than the slope, a step down of the ground), the line would leave a void under the construction: it
// follows the ground there. Where a stands on the face of a step of the ground rising outward, below
// the step's top (the stone slope's foot on that face, from which the excavation slope, starting on the
// ground, has no length), the straight line would cut through the step's corner, its rock and all,
// where line 0 has no such shape: a V under line 0 as deep as the foot lies under the toe. Line 1
// climbs the face to the step's top, as the ground there goes, and goes on from there, following the
// ground where it falls away under the straight line to b. The step's top is taken only where it lies
// inward of b and under line 0. Where the straight line, out of such a fall, meets the ground again on
// the foot of a face rising through line 0, line 1 climbs that face only up to line 0 and goes on along
// it (FaceUpToLine0). a on the ground's top and b on or under it; nothing else changes.
void KeepOnGround(SfSectionLine* line1, const SfSectionLine* line0, SfSectionPoint* a, int side,
                  const GrPolygonSet* regions) {
  const GrPolygon* ground = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  SfSectionPoint* b = Defined(a) ? pSfSectPtStepOut(a, side) : nullptr;
  if (!ground || !Defined(b) || !SfXsOutward(side).Outward(b->offset, a->offset) ||
      SameOffset(b->offset, a->offset, kNear))
    return;
  // Line 1 joins a removal's wall at its foot and keeps on the ground the removal leaves.
  SfSectionPoint* foot = nullptr;
  if (const GrPolygon* stripped = StrippedUnderWall(a, b, side, regions, &foot)) {
    ground = stripped;
    while (b != foot) {
      SfSectionPoint* next = pSfSectPtStepOut(b, side);
      vSfSectLineDeletePt(line1, b);
      b = next;
    }
  }
  if (!boSfXsBuildOnOutline(ground, SfSectPtXY(a), kNear)) return;
  if (!boSfXsBuildOnOutline(ground, SfSectPtXY(b), kNear) && !boSfXsBuildSectPtInPolygon(ground, b)) return;
  const SfCalcSectLinePtr top(SfXsBuildSectLineFromPolygon(ground));
  if (!top) return;
  const SfCode code = iSfSectPtGetCode(a);
  SfSectionPoint* before = side == 1 ? a : b;
  if (const SfSectionPoint* stepTop = StepTopAbove(top.get(), a, side)) {
    const double surface = dSfSectLineHeightAt(line0, stepTop->offset);
    if (SfXsOutward(side).Inward(stepTop->offset, b->offset, kNear) && surface > -99998.0 &&
        stepTop->height <= surface + kNear) {
      SfSectionPoint* climbed = pSfSectLineInsertPtValues(line1, before, stepTop->offset, stepTop->height, code);
      if (!climbed) return;
      a = climbed;
      if (side == 1) before = climbed;
    }
  }
  const SfSectionPoint* meets = nullptr;
  std::vector<GeoPoint2d> under = GroundUnderChord(top.get(), a, b, side, &meets);
  // The straight line may meet the ground again on the foot of a face rising through line 0 (a step of
  // the ground whose top line 0 cuts off): on from there to b it would run under line 0 through the
  // ground, rock and all, that the cut leaves, a wedge line 0 does not draw. Line 1 climbs the face to
  // line 0 instead and goes on along it to b.
  if (meets) {
    const std::vector<GeoPoint2d> face = FaceUpToLine0(line0, meets, b, side);
    if (!face.empty()) {
      under.pop_back();
      under.insert(under.end(), face.begin(), face.end());
    }
  }
  for (const GeoPoint2d& g : under) {
    SfSectionPoint* added =
        pSfSectLineInsertPtValues(line1, before, static_cast<float>(g.x), static_cast<float>(g.y), code);
    if (side == 1 && added) before = added;
  }
}

// Whether the excavation slope's end e, on the ground's top (the outline of the ground body, ground),
// has nothing of line 0 left to go on to but line 0's end standing straight above it: every point of
// line 0 not inward of e lies at e's offset, above e. The slope has met the face of a step of the
// ground falling away outward there, below the step's top, on which line 0 ends. Going on along line
// 0, line 1 would climb that face straight back up to line 0's end: a V under line 0, its drop the
// slope cut through the ground, which neither line 0 nor the ground draws. Line 1 ends where the slope
// meets the ground. A few points of line 0 at its end are read.
bool OnlyLine0sEndAbove(const SfSectionLine* line0, const SfSectionPoint* e, int side, const GrPolygon* ground) {
  if (!ground || !Defined(e) || !boSfXsBuildOnOutline(ground, SfSectPtXY(e), kNear)) return false;
  const SfXsOutward out(side);
  bool any = false;
  for (const SfSectionPoint* q = pSfSectLineGetOuterPt(line0, side); Defined(q) && !out.Inward(q->offset, e->offset, kNear);
       q = pSfSectPtStepIn(q, side)) {
    if (!SameOffset(q->offset, e->offset, kNear) || q->height <= e->height + kNear) return false;
    any = true;
  }
  return any;
}

// Whether line 0 outward of the excavation slope's end e, on the ground's top (the outline of the
// ground body, ground), runs out of the section without coming back down to the ground: line 0 ends at
// the ground body's outer edge on the side (the section's reach) and every point of it not inward of e
// stands above the ground body (a fill slope ending in the air at the section's edge over ground falling
// away more steeply than it). Going on along line 0, line 1 would climb from the ground straight up to
// line 0's end in the air: a V under line 0 as deep as the fill is high there, which neither line 0 nor
// the ground draws. The slope found nothing of line 0 to meet; line 1 ends where it meets the ground.
bool Line0StaysAboveGround(const SfSectionLine* line0, const SfSectionPoint* e, int side, const GrPolygon* ground) {
  if (!ground || !Defined(e) || !boSfXsBuildOnOutline(ground, SfSectPtXY(e), kNear)) return false;
  const SfXsOutward out(side);
  const SfSectionPoint* outer = pSfSectLineGetOuterPt(line0, side);
  GeoBox2d box;
  vYgPolygonGetExtent(ground, &box);
  if (!Defined(outer) || out.Inward(outer->offset, side == 1 ? box.minX : box.maxX, kNear)) return false;
  bool any = false;
  for (const SfSectionPoint* q = pSfSectLineGetOuterPt(line0, side); q && !out.Inward(q->offset, e->offset, kNear);
       q = pSfSectPtStepIn(q, side)) {
    if (!Defined(q) || boSfXsBuildOnOutline(ground, SfSectPtXY(q), kNear) || boSfXsBuildSectPtInPolygon(ground, q))
      return false;
    any = true;
  }
  return any;
}

// Whether the point stands on the ground body or in it (within kNear of its outline).
bool OnOrInGround(const GrPolygon* ground, const SfSectionPoint* p) {
  return boSfXsBuildOnOutline(ground, SfSectPtXY(p), kNear) || boSfXsBuildSectPtInPolygon(ground, p);
}

// Where the excavation slope's end e lies on the ground's top (the outline of the ground body,
// ground) and line 0's first point outward of it stands in the air over the ground (a ditch or a cut
// face that a fill holds up off the ground), line 1, going on along line 0, would climb from the ground
// straight up through the fill to that point: a V under line 0 as deep as the fill is high there,
// which neither line 0 nor the ground draws. Line 1 follows the ground's top instead, under line 0
// wherever line 0 comes lower, out to line 0's first point on or in the ground, from which it goes on
// along line 0 as anywhere. Where line 0 never comes down to the ground (or a gap of it comes first)
// nothing is added. True when points were added. Linear in the points of line 0 and the ground's top.
bool UnderTheFillToLine0(SfSectionLine* line1, const SfSectionLine* line0, const SfSectionPoint* e, int side,
                         const GrPolygon* ground) {
  if (!ground || !Defined(e) || !boSfXsBuildOnOutline(ground, SfSectPtXY(e), kNear)) return false;
  const SfXsOutward out(side);
  const SfSectionPoint* first = nullptr;  // line 0's first point outward of e
  const SfSectionPoint* meets = nullptr;  // ... and its first on or in the ground
  for (const SfSectionPoint* q = pSfSectLineGetFirstPtOnSide(line0, side); q; q = pSfSectPtStepOut(q, side)) {
    if (!Defined(q)) {
      if (first) return false;
      continue;
    }
    if (!out.Outward(q->offset, e->offset, kNear)) continue;
    const bool grounded = OnOrInGround(ground, q);
    if (!first) {
      if (grounded) return false;
      first = q;
    }
    if (grounded) {
      meets = q;
      break;
    }
  }
  if (!meets) return false;
  const SfCalcSectLinePtr top(SfXsBuildSectLineFromPolygon(ground));
  const SfCalcSectLinePtr under(top ? SfXsBuildLowerEnvelope(top.get(), line0, kNear) : nullptr);
  if (!under) return false;
  const SfCode code = iSfSectPtGetCode(e);
  bool added = false;
  for (const SfSectionPoint* q = side == 1 ? pSfSectLineGetLastPt(under.get()) : pSfSectLineGetFirstPt(under.get()); q;
       q = pSfSectPtStepOut(q, side)) {
    if (!Defined(q) || !out.Outward(q->offset, e->offset, kNear)) continue;
    if (!out.Inward(q->offset, meets->offset, kNear)) break;
    if (pSfSectLineAddPtValuesAtSide(line1, side, q->offset, q->height, code)) added = true;
  }
  return added;
}

// Where line 1 leaves its own end e (the pavement bottom's, line 5's or the excavation slope's) for
// the points it takes from line 0, those points may rise from e to a top and fall again within a span
// narrower than kSpikeNarrowness times the lesser of the rise and the fall: line 0 climbing at e's offset
// to the shoulder and going straight down the wall of a removal just beyond it, or a sharp crest of the
// ground line 0 follows just outward of e. Line 1 taking them would climb through the layers that run
// out to that wall, or up the crest and down again: a spike of its own, where line 0 only comes down.
// Line 1 goes straight from e to the foot of the fall instead, where that straight line passes under
// every point it leaves out (so it stays under line 0). A rise or fall of kSpikeLeast or less is no
// spike. Only the first rise and fall from e is read: a few points. Both sides alike.
constexpr double kSpikeNarrowness = 0.5;  // a rise and fall narrower than this times its height
constexpr double kSpikeLeast = 0.1;       // ... higher than this
void CutSpikeAtJoin(SfSectionLine* line1, const SfSectionPoint* e, int side) {
  if (!Defined(e)) return;
  const SfXsOutward out(side);
  SfSectionPoint* top = nullptr;
  SfSectionPoint* q = pSfSectPtStepOut(e, side);
  for (const SfSectionPoint* prev = e; Defined(q) && q->height >= prev->height && !out.Inward(q->offset, prev->offset);
       prev = q, q = pSfSectPtStepOut(q, side))
    top = q;
  if (!top) return;
  SfSectionPoint* foot = nullptr;
  for (const SfSectionPoint* prev = top; Defined(q) && q->height < prev->height && !out.Inward(q->offset, prev->offset);
       prev = q, q = pSfSectPtStepOut(q, side))
    foot = q;
  if (!foot) return;
  const double rise = static_cast<double>(top->height) - e->height, fall = static_cast<double>(top->height) - foot->height;
  const double span = std::fabs(static_cast<double>(foot->offset) - e->offset);
  if (std::min(rise, fall) <= kSpikeLeast || span >= kSpikeNarrowness * std::min(rise, fall) || span <= kSame) return;
  const auto chord = [&](double x) {
    return e->height + (static_cast<double>(foot->height) - e->height) * (x - e->offset) / (static_cast<double>(foot->offset) - e->offset);
  };
  for (const SfSectionPoint* p = pSfSectPtStepOut(e, side); p != foot; p = pSfSectPtStepOut(p, side))
    if (p->height <= chord(p->offset) + kNear) return;
  for (SfSectionPoint* p = pSfSectPtStepOut(e, side); p != foot;) {
    SfSectionPoint* next = pSfSectPtStepOut(p, side);
    vSfSectLineDeletePt(line1, p);
    p = next;
  }
}

// Line 1 beyond the pavement bottom line's end e: line 5 is copied from where e lies on it at e's
// offset, its points there taken from the innermost, so that a vertical piece of it there is copied on
// either side. Without an end point (line 1 has none on the side, or the excavation slope met neither
// line 0's corridor nor the ground and its point went) the side ends where it is: line 1 keeps what the
// side has so far (the pavement bottom and line 5 out to its end) and line 0 is not followed. Where the
// excavation slope met the ground's face under line 0's end with nothing else of line 0 left beyond it
// (OnlyLine0sEndAbove), or met the ground under a line 0 that never comes down to it again
// (Line0StaysAboveGround), line 0 is not followed either. Where the slope met the ground under a line 0
// standing in the air beyond it and coming down to the ground further out, line 1 follows the ground to
// there first (UnderTheFillToLine0). The other side is built all the same, and the line is finished as
// on any section.
void ExtendSide(const Lines& l, int side, const SfDb* db, const GrPolygonSet* regions, const SfExcavSlope* excav) {
  const SfDesign* design = pSfDbGetDesign(db);
  SfSectionPoint* e = EndOnSide(l.line1, side);
  const SfSectionPoint* from5 = FromSideLine(l.line5, l.line0, e, side);
  const bool fromLine5 = from5 != nullptr;
  if (fromLine5) {
    for (const SfSectionPoint* q = pSfSectPtStepOut(from5, side); q; q = pSfSectPtStepOut(q, side)) {
      if (Defined(q)) e = AddCopy(l.line1, side, q);
    }
  }
  const int mode = iSfDesignGetSuperstructMode(design);
  if (!boSfDesignTestBuildSetting(design, 0x40000) && mode != 1 && fromLine5) return;
  SfSectionPoint* slopeEnd = nullptr;
  if (mode == 1 && excav && e && fromLine5) {
    const double slope = dSfExcavSlopeGetExcav(excav, side);
    if (slope > -99998.0 && slope != 0.0) {
      e = SfXsBuildExtendToCorridor(db, regions, nullptr, l.line0, l.line1, slope, side);
      if (e && boSfSectLineSideHasCode7(l.line0, side) && LiesOnLine(l.line0, e, kNear)) {
        vSfSectLineDeletePt(l.line1, e);
        return;
      }
      slopeEnd = e;
    }
  }
  const GrPolygon* ground = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (slopeEnd && (OnlyLine0sEndAbove(l.line0, slopeEnd, side, ground) || Line0StaysAboveGround(l.line0, slopeEnd, side, ground)))
    return;
  if (e && std::abs(iSfSectPtGetCode(e)) != iSfCodeMake(7, 1, 0)) {
    const bool underFill = slopeEnd && UnderTheFillToLine0(l.line1, l.line0, slopeEnd, side, ground);
    FollowSurface(l, side);
    if (underFill) return;
    if (slopeEnd) KeepOnGround(l.line1, l.line0, slopeEnd, side, regions);
    else CutSpikeAtJoin(l.line1, e, side);
  }
}

// Line 1 across a gap at the centre of the pavement bottom line: line 5's points there.
void CentreFromLine5(const Lines& l) {
  SfSectionPoint* a = pSfSectLineGetFirstPtOnSide(l.line1, 1);
  SfSectionPoint* b = pSfSectLineGetFirstPtOnSide(l.line1, 2);
  if (!a || !b) return;
  // The last line-5 point at or left of a and the first at or right of b: of several points at a's or
  // b's offset the innermost, so that neither side copies a piece standing at its own end.
  const SfSectionPoint* from = pSfSectLineFindOffsetLeft(l.line5, a->offset);
  const SfSectionPoint* to = pSfSectLineGetFirstPt(l.line5);
  while (to && to->offset < b->offset) to = pSfSectPtGetNext(to);
  if (!from) return;
  for (const SfSectionPoint* q = pSfSectPtGetNext(from); q && q != to; q = pSfSectPtGetNext(q)) {
    if (Defined(q)) pSfSectLineInsertPtCopy(l.line1, b, q);
  }
}

// The finished corridor line: a centre point, repaired side codes, no doubled points, codes rising
// outward and both flag bits of every point set.
void Finish(SfSectionLine* line1) {
  if (!pSfSectLineFindOffset(line1, 0.0f)) pSfSectLineAddCenterPt(line1);
  vSfXsBuildRepairSideCodes(line1);
  vSfXsBuildRemoveDupPts(line1, 1);
  vSfSectLineOrderCodes(line1);
  vSfSectLineSetPtFlags(line1, kBothFlags);
}

}  // namespace

SfSectionPoint* pSfXsBuildInnerPtOnSide(const SfSectionLine* line, int side) {
  SfSectionPoint* i = pSfSectLineGetFirstPtOnSide(line, side);
  if (!i || !boSfSectPtIsDefined(i)) return i;
  SfSectionPoint* in = pSfSectPtStepIn(i, side);
  if (in && !boSfSectPtIsDefined(in) && SameOffset(in->offset, i->offset, kSame)) return in;
  return i;
}

float fSfXsBuildGapWidth(const SfSectionPoint* gap, int side, const SfSectionPoint* line0Point) {
  if (!gap) return 0.0f;
  const SfSectionPoint* in = pSfSectPtStepIn(gap, side);
  const SfSectionPoint* out = pSfSectPtStepOut(gap, side);
  if (in) return out ? std::fabs(out->offset - in->offset) : 0.0f;
  if (!line0Point || !out) return 0.0f;
  const SfSectionPoint* last = nullptr;
  for (const SfSectionPoint* q = pSfSectPtStepOut(line0Point, side); q; q = pSfSectPtStepOut(q, side)) {
    if (SfXsOutward(side).Outward(q->offset, out->offset)) break;
    last = q;
  }
  return last ? std::fabs(last->offset - line0Point->offset) : 0.0f;
}

SfSectionPoint* pSfXsBuildCopyAcrossGap(SfSectionLine* line1, const SfSectionPoint* gap, int side,
                                        const SfSectionPoint* line0Point) {
  if (!line1 || !gap) return nullptr;
  const SfSectionPoint* out = pSfSectPtStepOut(gap, side);
  SfSectionPoint* last = nullptr;
  for (const SfSectionPoint* q = line0Point; q; q = pSfSectPtStepOut(q, side)) {
    if (out && SfXsOutward(side).Outward(q->offset, out->offset) && !SameOffset(q->offset, out->offset, kSame)) break;
    SfCode code = iSfSectPtGetCode(q);
    if (out && SameOffset(q->offset, out->offset, kSame)) code = iSfCodeAddMinor(code, side, -1);
    last = AddValues(line1, side, q, code);
  }
  return last;
}

void vSfXsBuildCentreFromSurface(SfSectionLine* line1, const SfSectionLine* line0, const SfSectionLine* bottom,
                                 float offset, int side) {
  if (!line1 || !line0 || !bottom) return;
  const SfSectionPoint* limit = pSfSectLineGetFirstPtOnSide(bottom, side);
  while (limit && !boSfSectPtIsDefined(limit)) limit = pSfSectPtStepOut(limit, side);
  if (!limit) return;
  // Of several line-0 points at the offset (a vertical piece) the walk starts at the side's innermost,
  // so that it meets the whole piece on either side.
  for (const SfSectionPoint* q = pSfSectLineFindOffsetInnermostTol(line0, offset, kNear, side); q;
       q = pSfSectPtStepOut(q, side)) {
    const bool atLimit = SameOffset(q->offset, limit->offset, kSame);
    if (!atLimit && !SfXsOutward(side).Outward(limit->offset, q->offset)) break;
    if (!Defined(q) || pSfSectLineFindNearPt(line1, q, kNear)) continue;
    const SfCode code = iSfSectPtGetCode(q);
    AddValues(line1, side, q, atLimit ? iSfCodeAddMinor(code, side, -1) : code);
  }
}

void vSfXsBuildCentreJoin(SfSectionLine* line1, const SfSectionLine* line0, SfSectionPoint* inner, int side) {
  if (!line1 || !line0 || !inner) return;
  const SfSectionPoint* q = pSfSectLineFindOffsetTol(line0, 0.0f, kSame);
  if (q && side == 2 && SameOffset(inner->offset, 0.0, kSame)) q = pSfSectPtStepOut(q, side);
  SfSectionPoint* before = side == 1 ? pSfSectPtGetNext(inner) : inner;
  for (; q; q = pSfSectPtStepOut(q, side)) {
    if (!SfXsOutward(side).Outward(inner->offset, q->offset)) break;
    if (!Defined(q)) continue;
    SfSectionPoint* added = pSfSectLineInsertPtValues(line1, before, q->offset, q->height, iSfSectPtGetCode(q));
    if (side == 1 && added) before = added;
  }
}

void vSfXsBuildSideSlopes(SfSection* section, const SfLayerNameList* layerNames, int theoKind, SfDb* db,
                          int leftOption, int rightOption, const GrPolygonSet* regions) {
  (void)layerNames;
  if (!section) return;
  const SfLayerId id1 = lSfLayerIdMake(theoKind, 1);
  if (SfSectionLine* old = pSfSectFindLine(section, id1)) vSfSectRemoveLine(section, old);
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design) return;
  if (pSfSurfGenFindGroup(design->surfGen, id1) &&
      SfCalcStageTable().surfaces(db, section, regions, id1, leftOption, rightOption, 1))
    return;
  Lines l;
  l.line0 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 0));
  if (!l.line0 || iSfSectLineCountPts(l.line0) < 2) return;
  l.line5 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 5));
  l.line9 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 9));
  l.line14 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 14));
  l.bottom = pSfXsBuildPavementBottomLine(db, section);

  const SfPavement* pavement = design->pavement;
  bool underMedian = false;
  if (l.bottom) {
    const int layerCode = static_cast<int>(iSfLayerIdGetNumber(l.bottom->id));
    const int cls = iSfXsBuildClassifySectPoint(section->chainage, pSfSectLineGetFirstPtOnSide(l.line0, 2), pavement,
                                                regions, l.line0);
    underMedian = boSfPavementUnderMedianAt(pavement, section->chainage, layerCode, cls) != 0;
  }
  const SfExcavSlope* excav = iSfDesignGetSuperstructMode(design) == 1
                                  ? pSfExcavSlopeFindAt(pSfDesignGetExcavSlopes(design), section->chainage)
                                  : nullptr;
  l.line1 = pSfSectAddLineNamed(section, id1, pSfDbGetLayerNamesCurrent(db));
  if (!l.line1) return;
  if (!l.bottom) {
    vSfSectLineCopyKeepId(l.line1, l.line0);
    Finish(l.line1);
    return;
  }
  TemporaryCentre centre(l.bottom);
  for (int side = 1; side <= 2; ++side) {
    WalkBottom(l, side, underMedian);
    ExtendSide(l, side, db, regions, excav);
  }
  const bool gapAtCentre = HasGapAtCentre(l.bottom);
  if (l.line5 && gapAtCentre) CentreFromLine5(l);
  for (int side = 1; side <= 2; ++side) {
    if (!boSfSectLineSideHasBaseCode(l.line0, side) || (underMedian && !gapAtCentre)) continue;
    SfSectionPoint* i = pSfSectLineGetFirstPtOnSide(l.line1, side);
    if (side == 2 && i && iSfSectPtGetCode(i) == 0) i = pSfSectPtGetNext(i);
    SfSectionPoint* in = i ? pSfSectPtStepIn(i, side) : nullptr;
    if (!Defined(i) || !Defined(in)) continue;
    const GeoPoint2d a = SfSectPtXY(i), b = SfSectPtXY(in);
    GeoPoint2d x;
    if (boSfXsBuildXYSegCrossLineArc(&a, &b, l.line0, &x, 1, 0)) vSfXsBuildCentreJoin(l.line1, l.line0, i, side);
  }
  centre.Remove();
  Finish(l.line1);
}

void vSfXsBuildMode3Lines(SfSection* section, const SfLayerNameList* layerNames, SfDb* db) {
  if (!section) return;
  const SfLayerId id1 = lSfLayerIdMake(3, 1);
  if (SfSectionLine* old = pSfSectFindLine(section, id1)) vSfSectRemoveLine(section, old);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(3, 0));
  const SfSectionLine* sideLine = pSfSectFindLine(section, lSfLayerIdMake(3, iSfXsBuildLayerNo5Or9(0, layerNames)));
  const SfSectionLine* bottom = pSfXsBuildPavementBottomLine(db, section);
  if (!line0 || iSfSectLineCountPts(line0) < 2) return;
  SfSectionLine* line1 = pSfSectAddLineNamed(section, id1, pSfDbGetLayerNamesCurrent(db));
  if (!line1) return;
  if (!bottom) {
    vSfSectLineCopyKeepId(line1, line0);
    return;
  }
  vSfSectLineCopyKeepId(line1, bottom);
  for (int side = 1; side <= 2; ++side) {
    const SfSectionPoint* q = FromSideLine(sideLine, line0, EndOnSide(line1, side), side);
    if (!q) continue;
    for (q = pSfSectPtStepOut(q, side); q; q = pSfSectPtStepOut(q, side)) {
      if (Defined(q)) AddCopy(line1, side, q);
    }
  }
  for (int side = 1; side <= 2; ++side) {
    const SfSectionPoint* e = EndOnSide(line1, side);
    if (!e) continue;
    const double limit = side == 1 ? e->offset - kNear : e->offset + kNear;
    auto beyond = [&](const SfSectionPoint* q) { return !SfXsOutward(side).Inward(q->offset, limit); };
    const SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line0, side);
    while (first && !beyond(first)) first = pSfSectPtStepOut(first, side);
    // Where e lies on a wall of line 0 at its own offset (the pavement bottom ending on the face of a
    // step of the ground that line 0 goes down) and line 0 goes on outward from the wall, line 1 goes
    // on along the wall from where e lies on it, as line 0 does: straight on from e to line 0's next
    // point outward it would cut the wall's corner off, above line 0. Where line 0 ends on the wall,
    // line 1 ends with the bottom.
    const Place on0 = first ? PlaceAt(line0, e, side) : Place{};
    if (on0.on)
      for (const SfSectionPoint* q = pSfSectPtStepOut(on0.at, side); q && SameOffset(q->offset, e->offset, kNear) && !beyond(q);
           q = pSfSectPtStepOut(q, side))
        if (Defined(q)) AddValues(line1, side, q, iSfSectPtGetCode(q));
    // A wall of line 0 at first's offset is taken from where line 1 joins it.
    const SfSectionPoint* from = JoinOuterPiece(line0, first, e, side);
    for (const SfSectionPoint* q = first; q; q = pSfSectPtStepOut(q, side)) {
      if (!beyond(q)) continue;
      if (from && q != from && SameOffset(q->offset, first->offset, kNear)) continue;
      from = nullptr;
      AddValues(line1, side, q, iSfSectPtGetCode(q));
    }
    CutSpikeAtJoin(line1, e, side);
  }
  for (int side = 1; side <= 2; ++side) {
    // Line 0 fills in from line 1's innermost point of the side to the centre. Where that point is a
    // defined centre point, the pavement bottom already reaches the centre on that side: line 0's points
    // between it and its outward neighbour would take line 1 up to the surface in mid-pavement and back.
    // Only a gap point at the centre gives way to its outward neighbour.
    SfSectionPoint* i = pSfSectLineGetFirstPtOnSide(line1, side);
    if (i && SameOffset(i->offset, 0.0, kSame)) {
      if (Defined(i)) continue;
      i = pSfSectPtStepOut(i, side);
    }
    if (!i) continue;
    const double limit = side == 1 ? i->offset + kNear : i->offset - kNear;
    SfSectionPoint* prev = i;
    for (const SfSectionPoint* q = pSfSectLineGetOuterPt(line0, side); q; q = pSfSectPtStepIn(q, side)) {
      if (side == 1 ? q->offset >= -kSame : q->offset <= kSame) break;  // the centre reached
      if (boSfSectPtEqual(q, i, kSame)) continue;
      if (!SfXsOutward(side).Outward(q->offset, limit)) {
        SfSectionPoint* before = side == 1 ? pSfSectPtGetNext(prev) : prev;
        SfSectionPoint* added = pSfSectLineInsertPtValues(line1, before, q->offset, q->height, iSfSectPtGetCode(q));
        if (added) prev = added;
      }
    }
  }
  if (!pSfSectLineFindOffset(line1, 0.0f)) pSfSectLineAddCenterPt(line1);
  vSfSectLineOrderCodes(line1);
}
