// Profile editing and repair: the repairs the construction stages apply to a section line after
// building it (folds, overhangs, doubled points, gap points and codes on the wrong side), the splice
// of another line's points between two points, and the completion of a one-sided line.
//
// Points run left to right by offset; a gap point (height not above -99998) ends a run and never takes
// part in a segment. Side 1 is left, 2 right; a point b lies outward of a on side 2 when its offset is
// greater, on side 1 when it is smaller. Where an operation takes a reference line, a point that has a
// reference point within 0.0005 in offset and in height is protected: it is never moved. Codes are
// written with vSfSectPtSetCode, so the top byte of a point's word stays as it was. The folds and
// overhangs are repaired in one walk each over a fixed window of points, and a protected point is
// found through an index of the reference line, so each repair is linear in the points of its lines
// (up to a logarithm). No slide divides by the cosine of a vertical segment: a point that would slide
// along one stays where it is.
#pragma once

#include <functional>
#include <initializer_list>

#include "foundation/geo.h"
#include "roaddb/partcode.h"

struct SfSectionLine;
struct SfSectionPoint;

// Small operations.
// Whether b lies outward of a on the side (SfXsOutward's test between the two points' offsets; any side
// but 2 reads as side 1).
int boSfXsBuildIsOutward(const SfSectionPoint* a, const SfSectionPoint* b, int side);
// 0 when the offsets differ by no more than tol; else boSfXsBuildIsOutward for sides 1 and 2, 0 otherwise.
int boSfXsBuildIsOutwardTol(const SfSectionPoint* a, const SfSectionPoint* b, int side, double tol);
// Walking on from a, the first gap point met before b; b itself when it is a gap point; null when b
// is reached while defined or the line ends first.
SfSectionPoint* pSfXsBuildGapBetween(const SfSectionPoint* a, const SfSectionPoint* b);
// Deletes the points strictly between a and b (b following a).
void vSfXsBuildDeleteBetween(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b);
// Which way a walk along a side of a line goes.
enum class SfXsWalk { kInward, kOutward };
// Walking from `start` (start itself first) the way given on the side, deletes each point while the
// walk has one, it is not `stop` and `take` accepts it (as the points standing at one offset beside a
// point a splice ended on); the first point refused stays, and so does `stop`. `take` reads each point
// before it goes, and the walk finds the next point first.
void vSfXsBuildDeleteWhile(SfSectionLine* line, SfSectionPoint* start, int side, SfXsWalk way,
                           const SfSectionPoint* stop, const std::function<bool(const SfSectionPoint*)>& take);
// Of neighbouring points equal within 1e-5 in offset and height (with sameCodeOnly also in code), the
// first is deleted.
void vSfXsBuildRemoveDupPts(SfSectionLine* line, int sameCodeOnly);
// Of neighbouring points equal within 1e-5 in offset and height, the inner one is deleted and the outer
// one (with its code) kept, on either side alike: on side 1 the line runs inward, so there the later
// point of a pair goes. A pair at the centre (offset within 1e-5 of 0) loses its first point.
void vSfXsBuildRemoveDupPtsKeepOuter(SfSectionLine* line);
// Per side, walking outward, a gap point that lies outward of its outer neighbour takes its offset.
void vSfXsBuildPullGapPts(SfSectionLine* line);
// Per side, walking inward from the side's outer point (when its code sign gives that side): a point
// of the side whose code belongs to the other side takes the last good code moved one minor step
// inward; a point at offset 0 gets code 0. The codes are then made to rise strictly outward.
void vSfXsBuildRepairSideCodes(SfSectionLine* line);
// Completes a line that lies wholly on one side with the reference line's point at code 7.99 of the
// other side (or just inside it), after a gap point; new points carry code 0.
void vSfXsBuildAddOppositeEdgePt(SfSectionLine* line, const SfSectionLine* reference);
// Copies the source's points that lie outward of fromPt up to toPt into the target next to toPt,
// coded from startCode upward (negated on side 1; code 0 for an undefined startCode), and gives toPt
// the next code when the copy reaches it. A source point at fromPt's offset is left out (taken with
// includeFrom), and so is a first source point at the offset of fromPt's outer neighbour. Where toPt
// stands on a vertical piece of the source strictly between its ends, or at the end the copy reaches
// first (within 0.0005 in height), the copy ends at that end: the rest of the piece lies beyond toPt.
// Side 1 is the mirror image of side 2. 1 when it ran, 0 when it found nothing to start from.
int iSfXsBuildSpliceOutward(SfSectionLine* target, const SfSectionLine* source, const SfSectionPoint* fromPt,
                            SfSectionPoint* toPt, int side, SfCode startCode, int includeFrom);

// Lifts the stretch of the line from `from` out to `to` (to outward of from on the side, both
// staying where they are) onto `over` wherever over stands more than tol above it: a point of the
// stretch under over takes over's height at its offset (every point of a vertical piece of the stretch
// too, one lifted onto the point inward of it going where it is neither end of the piece; so does the
// point at to's offset inward of to where the stretch climbs a vertical piece to to; lifted onto to's
// height it is deleted), and over's points above the stretch and the points where the two cross come
// in between (not a crossing within 0.006 in offset of a point of either line: the piece from that
// point runs a little above both), so that over nowhere stands more than tol above the stretch and the
// stretch only rises. Where over has no height (beyond its ends, in its gaps) the stretch stays. When
// points came in, the points strictly between from and to are coded on from from's code (its
// magnitude plus one, negated on side 1).
// Everything is read walking outward, so side 1 is the mirror image of side 2 to the last bit. Nothing
// happens when the stretch holds a gap point or steps back. One walk over both lines: linear in their
// points. 1 when a point moved, came in or went.
int boSfXsBuildLiftOnto(SfSectionLine* line, SfSectionPoint* from, SfSectionPoint* to, int side,
                        const SfSectionLine* over, double tol);
// The same onto each of the lines `over`, the column of to's offset taken in as well: where the
// stretch ends on a vertical piece under a line standing above to at to's offset (to on a step's face
// under the edge the line reaches there from inward), a foot at to, inward of it and coded `footCode`,
// is the inner point of that piece, which the lift raises, so the stretch climbs over the edge and
// comes down the piece to to; a foot not raised goes again.
void vSfXsBuildLiftOntoToEnd(SfSectionLine* line, SfSectionPoint* from, SfSectionPoint* to, int side,
                             std::initializer_list<const SfSectionLine*> over, double tol, SfCode footCode);

// Folds and overhangs.
// Where two defined points step back (the second left of the first), the two neighbouring segments
// are cut at their crossing, or, when they do not cross, at the vertical halfway between the points.
void vSfXsBuildUnfoldLine(SfSectionLine* line);
// The same with protected reference points, in two passes over the defined points.
void vSfXsBuildUnfoldLineKeep(SfSectionLine* line, const SfSectionLine* reference);
// Per side, points that step back inward between two rising flanks: a protected point makes the other
// slide to its offset, else the flanks are cut at their crossing (SfXsBuildCutSpike).
void vSfXsBuildRepairOverhangs(SfSectionLine* line, const SfSectionLine* reference);
// One cut of the overhang repair at the crossing X of the flanks m-p and q-n: when X lies no higher
// than the defined points outside m and n (or m and n), p goes and q moves to X, and q is returned;
// otherwise the whole spike from m's inner neighbour to n's outer neighbour goes, and the point outward
// of it is returned.
SfSectionPoint* SfXsBuildCutSpike(SfSectionLine* line, SfSectionPoint* m, SfSectionPoint* p, SfSectionPoint* q,
                                  SfSectionPoint* n, const GeoPoint2d* crossing, int side);
