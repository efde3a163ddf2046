// The tolerances and small point helpers that the files of the covering stages share (calc/plasters.cpp,
// calc/plasterpairs.cpp, calc/erosionface.cpp, calc/coveringends.cpp, calc/coveringrock.cpp), for those
// files alone, in namespace sfcovering. A side is kSfSideLeft or kSfSideRight; inward and outward are
// counted from offset 0 on the side, so that mirrored sides read alike; a point is defined when it is
// no gap. The helpers hold no state and change only the line they are given.
#pragma once

#include <cmath>

#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/sectionpoint.h"

namespace sfcovering {

// The shortest piece of line 0 a join or a plaster takes its direction from.
inline constexpr double kDirectionBase = 0.1;
inline constexpr double kSamePointTol = 0.001;  // equal points; a point on the rock line
// A point is tested against the rock polygon raised by this: a point on the rock surface is out of
// rock, whichever way single precision rounds either of them at any height.
inline constexpr double kRockRaise = 0.0005;
// A plaster's last inner point is tested against the ground body lowered by this: a point on the
// ground's surface lies in the body, whichever way single precision rounds either at any height.
inline constexpr double kGroundLower = 0.0005;
inline constexpr double kNoSlope = 99998.0;     // the slope of a segment that has none
// Two offsets nearer than this give no run to divide by (the same offset within float noise): a piece
// so narrow is read by its ends' heights, not interpolated. Whether a piece is a face read as a step is
// calc/steepface.h's question.
inline constexpr double kVerticalRun = 1e-5;
inline constexpr double kSameSegmentTol = 1e-5;  // a segment whose ends are this near has no length
inline constexpr double kCoincidentTol = 0.0005;  // section points this near in offset and height coincide
inline constexpr SfCode kSlopeTopCode = 60000;  // 6.00, the slope top

inline bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

inline SfCode SideCode(SfCode code, int side) { return side == kSfSideLeft ? -code : code; }

// The point's code moved one minor unit outward (steps 1) or inward (-1) on the side.
inline SfCode StepCode(const SfSectionPoint* p, int side, int steps) {
  return iSfCodeAddMinor(iSfSectPtGetCode(p), side, steps);
}

// Rise per unit of outward run from `from` to `to`; kNoSlope when the run is 0.
inline double OutwardSlope(const GeoPoint2d& from, const GeoPoint2d& to, int side) {
  const double run = side == kSfSideLeft ? from.x - to.x : to.x - from.x;
  if (std::fabs(run) < kVerticalRun) return kNoSlope;
  return (to.y - from.y) / run;
}

// A new point inward of inner: after it on side 1, in front of it on side 2.
inline SfSectionPoint* InsertInward(SfSectionLine* line, SfSectionPoint* inner, int side, const GeoPoint2d& at,
                                   SfCode code) {
  SfSectionPoint* before = side == kSfSideLeft ? pSfSectPtGetNext(inner) : inner;
  return pSfSectLineInsertPtValues(line, before, static_cast<float>(at.x), static_cast<float>(at.y), code);
}

// How far off the chord from a direction base to a a point of line 0 that the chord passes over may
// lie: single precision moves each point by well under 0.0005 at any height, and a piece of a
// millimetre or two beyond a vertex (a rock bench's last millimetre) bends the chord by no more than
// its length. A point farther off marks a bend that line 0 really takes.
inline constexpr double kBendTol = 0.005;

// Where the direction of line 0 toward its point a is taken from: b, a's inward neighbour, or when b
// lies nearer a than kDirectionBase the first defined point inward of it that does not (the farthest
// one reached when none does). With `straight`, never across a bend of line 0: the walk stops before a
// point whose chord to a passes farther than kBendTol from the point reached so far. Beyond such a bend
// the chord is neither piece's direction (coming down into a dip to b and turning there up a short cut
// face to a, it falls across the dip), and the piece from the point reached to a, longer than kBendTol,
// has a direction of its own that rounding turns by a few hundredths at most.
inline GeoPoint2d DirectionBase(const SfSectionPoint* a, const SfSectionPoint* b, int side, bool straight = false) {
  const GeoPoint2d pa = SfSectPtXY(a);
  GeoPoint2d pd = SfSectPtXY(b);
  for (const SfSectionPoint* q = pSfSectPtStepIn(b, side); Defined(q) && dGeoDistance(&pa, &pd) < kDirectionBase;
       q = pSfSectPtStepIn(q, side)) {
    const GeoPoint2d pq = SfSectPtXY(q);
    if (straight && dGeoSegmentDistSq(pq.x, pq.y, pa.x, pa.y, pd.x, pd.y) > kBendTol * kBendTol) break;
    pd = pq;
  }
  return pd;
}

// A copy of the line-0 point a inward of inner.
inline void InsertCopyInward(SfSectionLine* line, SfSectionPoint* inner, int side, const SfSectionPoint* a) {
  SfSectionPoint* before = side == kSfSideLeft ? pSfSectPtGetNext(inner) : inner;
  pSfSectLineInsertPtCopy(line, before, a);
}

inline void AppendGap(SfSectionLine* line) { pSfSectLineInsertPtValues(line, nullptr, 0.0f, kSfGapHeight, 0); }

}  // namespace sfcovering
