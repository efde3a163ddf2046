// Profile crossings with lines and clipping: where a segment meets a section line (the first or last
// crossing along the line, or the one nearest a point), the points of a line between two offsets of a
// side, the clipping of a line at another line walking outward from the centre or inward from its
// ends, the crossing of a section line's plan trace with a plan line, and the trimming of the two ends
// of an open line onto another line.
//
// Section lines run left to right; a gap point (height not above -99998) never takes part in a
// segment, and a segment is a pair of neighbouring defined points (straight, or an arc by the arc
// value of its outer point). "First" picks the crossing on the earliest segment of the crossed line
// walking from its first point, "last" the one on the latest. Sides are 1 left, 2 right and 0 both;
// outward and inward steps are those of the section points. Missing lines, points or neighbours give
// 0 or -99999.0 and change nothing; a side without a crossing is left as it was.
//
// A clip walks its line once, outward or inward, and finds the crossings of each segment through an
// index of the other line's segments by offset range, so a clip costs (n + m) log m for lines of n
// and m points rather than n x m.
#pragma once

#include <functional>
#include <utility>

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct GrLine;

// Crossings.
// Both coordinates equal within 1e-5.
int boSfXsBuildPointsEqual(const GeoPoint2d* p, const GeoPoint2d* q);
// The crossing of the segment a-b (two defined points; neighbours make an arc segment count as one)
// with the segments of line, by boSfSectSegsIntersect with tol; first or last as chosen. 1 when found.
int boSfXsBuildSegCrossLine(const SfSectionPoint* a, const SfSectionPoint* b, const SfSectionLine* line,
                            GeoPoint2d* out, int first, double tol);
// The same for a straight segment between two plan points of the section.
int boSfXsBuildXYSegCrossLine(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line, GeoPoint2d* out,
                              int first, double tol);
// The crossing of a straight segment (both heights defined) with the line's segments, arcs included
// (boSfSectSegIntersect, 0.005); with avoidEnds a crossing at a or at b does not count.
int boSfXsBuildXYSegCrossLineArc(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line,
                                 GeoPoint2d* out, int first, int avoidEnds);
// Moves the point onto line where the segment from its inner neighbour to it crosses line (0.0005;
// first unless side is 1). 1 when moved; 0 without an inner neighbour or a crossing.
int boSfXsBuildPtMoveToLine(const SfSectionLine* line, SfSectionPoint* point, int side);
// Where the straight stretch from a to b, which starts inside the body under the line (or on the line),
// first leaves that body through the line: the crossing nearest a, more than tol from either end,
// beyond which the stretch runs above the line, or where the line has no height (outward of its end),
// up to its next crossing or to b. Where a lies within tol of the line's first or last piece and that
// piece is steeper than it is wide (a step's wall at the line's end), on the body's side of it or just
// outside it, and the stretch runs outward of the line's end from a on (up to its first crossing
// farther than tol from a, or to b), it leaves the body through that piece at once. On a piece of the
// line steeper than it is wide (a step's wall, a few micrometres wide or none) the point takes the
// offset of the piece's higher end, at the crossing's height (at a's height where it leaves at once):
// at an offset between the piece's ends single precision would put it centimetres above or below the
// piece (the offset's rounding times the piece's slope). 1 and *out when found; 0 when the stretch
// stays under the line, or only touches it.
int boSfXsBuildStretchLeavesLine(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line, double tol,
                                 GeoPoint2d* out);
// The crossing of the straight segment a-b with pieces offered one by one (a line's straight pieces
// between neighbouring defined points, or any pair of points) nearest the point `near`, by plan
// distance. A piece crosses where iGeoSegmentsIntersect gives 1: a crossing at the piece's start counts,
// one at its end does not, and a piece or segment shorter than 0.001 in |dx| + |dy|, or parallel to
// the other, crosses nothing. A crossing replaces the one kept only when it is strictly nearer, so of
// equally near crossings the first offered stays; with accept, only crossings it takes (given the
// crossing and its distance from near) are kept.
class SfXsNearestCrossing {
 public:
  using Accept = std::function<bool(const GeoPoint2d& at, double distance)>;
  SfXsNearestCrossing(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& near, Accept accept = {})
      : a_(a), b_(b), near_(near), accept_(std::move(accept)) {}
  // Offers the piece c-d.
  void Offer(const GeoPoint2d& c, const GeoPoint2d& d);
  // Offers every straight piece between neighbouring defined points of the line, in line order.
  void OfferLine(const SfSectionLine* line);
  // Offers the point c itself, a crossing where it lies within tol of the segment a-b: a point of a
  // line on the segment where the piece it ends is followed by one parallel to the segment (a vertical
  // piece of the line standing on a vertical segment), which the pieces alone leave out.
  void OfferPoint(const GeoPoint2d& c, double tol);
  bool Found() const { return best_ >= 0.0; }
  const GeoPoint2d& At() const { return at_; }

 private:
  // Keeps the crossing x where accept_ takes it and it lies strictly nearer near_ than the one kept.
  void Keep(const GeoPoint2d& x);

  GeoPoint2d a_, b_, near_;
  Accept accept_;
  double best_ = -1.0;
  GeoPoint2d at_{};
};

// Offsets counted outward on a side (the offset itself on side 2 and any side but 1, its negative on
// side 1), so that both sides read alike, and whether one offset lies outward or inward of another by
// more than a margin. The margin moves the offset compared with toward the one tested (outward of b:
// beyond b counted outward plus tol), and a negated offset is exact, so that on side 1 the tests read
// a < b - tol and a > b + tol to the last bit.
struct SfXsOutward {
  explicit SfXsOutward(int side) : sign(side == 1 ? -1.0 : 1.0) {}
  // The offset counted outward.
  double Out(double offset) const { return sign * offset; }
  // Whether offset a lies outward of offset b by more than tol.
  bool Outward(double a, double b, double tol = 0.0) const { return Out(a) > Out(b) + tol; }
  // Whether offset a lies inward of offset b by more than tol.
  bool Inward(double a, double b, double tol = 0.0) const { return Out(a) < Out(b) - tol; }
  double sign;
};

// The span of offsets outward of the offset `from` and inward of the offset `to` on a side, both by
// more than tol (SfXsOutward's tests), its ends counted outward.
struct SfXsOutwardSpan : SfXsOutward {
  SfXsOutwardSpan(int side, double from, double to, double tol)
      : SfXsOutward(side), lo(Out(from) + tol), hi(Out(to) - tol) {}
  // Whether the offset lies within the span.
  bool Holds(double offset) const {
    const double u = Out(offset);
    return u > lo && u < hi;
  }
  double lo, hi;
};
// Whether a defined point of the line lies within the span.
bool boSfXsBuildLineHasPointIn(const SfSectionLine* line, const SfXsOutwardSpan& span);

// The number of pairs of straight segments, one of each line, that cross (iGeoSegmentsIntersect 1).
int iSfXsBuildCountCrossings(const SfSectionLine* lineA, const SfSectionLine* lineB);
// Signed distance of a plan point from the section's centre point along the section (direction plus
// skew, within 0.01 radian either way); 0.0 for the centre point itself; -99999.0 off the section.
double dSfXsBuildPlanPtOffset(const SfSection* section, const GeoPoint2d* planPoint);
// The offset at which a plan host line crosses the plan trace of the section line's segments: side 1
// keeps the largest, any other side the smallest; without anySign side 1 takes only negative offsets
// and side 2 only the others. Single precision; -99999.0 when none.
double dSfXsBuildLineCrossOffset(const SfSection* section, const SfSectionLine* line, const GrLine* planLine, int side,
                                 int anySign);

// Clipping.
// Per side asked for, walks outward from the side's innermost point (with a code: from the point
// inside the first point at or beyond the code signed for the side) and, at the first segment that
// crosses other (first on side 2, last on side 1), ends the line at the crossing; an end that falls
// on the point before it (0.0005) goes. 1 when any side was clipped.
int boSfXsBuildClipAtLine(SfSectionLine* line, const SfSectionLine* other, int side, double tol, SfCode code);
// boSfXsBuildClipAtLine with 0.005 and no code, on a copy: a clip that would leave fewer than two
// points is tried again with the side's innermost point moved 0.01 toward its outer neighbour (and
// put back afterwards); when that finds no crossing either the line is emptied and 1 returned.
int boSfXsBuildClipAtLineSafe(SfSectionLine* line, const SfSectionLine* other, int side);
// Per side asked for, walks inward from the side's outermost point (with a code: the point of the code
// or just inside it) and clips the line at the offset of the first crossing (iSfSectLineClipAtOffset).
// A crossing on the wrong side of the centre ends the side unclipped unless force is set; with side
// 0 and force nothing happens unless the lines cross at least twice.
int boSfXsBuildClipAtLineOuter(SfSectionLine* line, const SfSectionLine* other, int side, int force, double tol,
                               SfCode code);
// Clips the line on the side at dSfXsBuildLineCrossOffset when that is defined.
void vSfXsBuildClipAtPlanLine(const SfSection* section, SfSectionLine* line, const GrLine* planLine, int side,
                              int anySign);

// The optional rules of vSfXsBuildClipLineByRules, each applied when its switch is set.
struct SfXsClipRules {
  bool clipLeft = false;       // (1) clip side 1 at leftOffset
  double leftOffset = 0.0;     //
  bool clipRight = false;      // (2) clip side 2 at rightOffset
  double rightOffset = 0.0;    //
  bool cutAtHeight = false;    // (3) cut at the centre alignment's height plus heightDiff
  double heightDiff = 0.0;     //
  int keepBelow = 0;           //     handed on to iSfSectLineCutAtHeight
  int toGaps = 0;              //     handed on to iSfSectLineCutAtHeight
  bool clipAtLine = false;     // (4) clip at the section's line lineId on lineSide (0.005, no code)
  SfLayerId lineId = 0;        //
  int lineSide = 0;            //
  bool force = false;          //     outermost crossing, forced, instead of the first outward one
  bool clipAtPlanLine = false; // (5) clip at the alignment line alignId on planSide
  int alignId = 0;             //
  int planSide = 0;            //
  int anySign = 0;             //
};
// Applies the rules in the order (1) to (5).
void vSfXsBuildClipLineByRules(const SfDb* db, const SfSection* section, SfSectionLine* line,
                               const SfXsClipRules* rules);

// Ends of an open line.
// A = the side's end point (the first for side 1, else the last) moved 10.0 further out along the
// direction from its neighbour B; 0 when the line has fewer than two points or the end segment is not
// two distinct defined points.
int boSfXsBuildEndSegment(const SfSectionLine* line, int side, GeoPoint2d* outA, GeoPoint2d* outB);
// The arc radius of the side's end segment and its centre; 0 for a straight end segment.
int boSfXsBuildEndArc(const SfSectionLine* line, int side, double* outRadius, GeoPoint2d* outCentre);
// The single crossing of the segment a-b with the half circle of the side around centre (side 1 the
// left half, else the right); two crossings count as none.
int boSfXsBuildSegCrossHalfCircle(const GeoPoint2d* a, const GeoPoint2d* b, int side, const GeoPoint2d* centre,
                                  double radius, GeoPoint2d* out);
// Trims or extends both ends of an open line onto other: an end segment that crosses other ends
// there; otherwise the end segment extended 10.0 (or, for an arc, the half circle of its side) is
// crossed with other's side, walking outward, and the end moves to the first crossing.
void vSfXsBuildTrimEndsToLine(SfSectionLine* line, const SfSectionLine* other);
