// Runs of the pavement layer lines and the two clean-ups the pavement stage runs over them.
//
// A run is a maximal sequence of neighbouring defined points (height above -99998); a gap point
// separates runs. The higher end of a run is the end point with the greater height (the right end on a
// tie), the lower end the other (the left end on a tie). The facing higher end is the higher end unless
// no other run lies beyond it while the line has another run: then the run's other end, which faces
// that neighbour. A segment is steep when its outward slope (a vertical step counting +-999) is steeper
// than 0.1 either way or undefined. The layer lines are the theoretical lines 50, 51, 52, 60, 61, 62,
// 70, 71, 72 and 73, line 0 the road surface and line 5 the surface-edge line. Each clean-up walks every
// layer line once; lookups on line 0 and line 5 are made only for run ends and steps, never per point.
// Each run query walks only the run it starts in and the gap points next to it; the crossing of two runs
// goes through an index of one run's segments by offset range.
#pragma once

#include "foundation/geo.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// The leftmost and the rightmost point of the run that holds point; null for a null or gap point.
SfSectionPoint* pSfXsRunLeftEnd(const SfSectionPoint* point);
SfSectionPoint* pSfXsRunRightEnd(const SfSectionPoint* point);

// The first defined point after the gap that follows the point's run (after a gap point: the next
// defined point); null when none.
SfSectionPoint* pSfXsNextRunStart(const SfSectionPoint* point);
// The outermost point of the point's run on the side (1 its left end, 2 its right end).
SfSectionPoint* pSfXsRunOuterEnd(const SfSectionPoint* point, int side);
// The number of runs of the line.
int iSfXsCountRuns(const SfSectionLine* line);
// The higher end of the point's run; with facing, the facing higher end.
SfSectionPoint* pSfXsRunHighEnd(const SfSectionPoint* point, bool facing);
// The lower end of the point's run.
SfSectionPoint* pSfXsRunLowEnd(const SfSectionPoint* point);
// The lower end and the facing higher end of the run left of the point's run, and the facing higher
// end of the run right of it; null when there is no such run.
SfSectionPoint* pSfXsLeftRunLowEnd(const SfSectionPoint* point);
SfSectionPoint* pSfXsLeftRunHighEnd(const SfSectionPoint* point);
SfSectionPoint* pSfXsRightRunHighEnd(const SfSectionPoint* point);

// Deletes the point's run and one gap point next to it: the one beyond the run's far end seen from its
// facing higher end, or the other one when the run ends the line there.
void vSfXsDeleteRun(SfSectionLine* line, SfSectionPoint* point);
// Of two neighbouring points equal within 1e-5 in offset and height the first goes, or the second when
// the first is the facing higher end of its run.
void vSfXsRemoveRunDupPts(SfSectionLine* line);
// Deletes every point (gap points too) whose offset lies strictly between those of a and b, in either
// order, except keep.
void vSfXsDeleteBetweenOffsets(SfSectionLine* line, const SfSectionPoint* a, const SfSectionPoint* b,
                               const SfSectionPoint* keep);

// Whether the segment from point to its right neighbour is steep (no segment counts as steep), and
// whether the segments starting at a and at b are both steep or both flat.
bool boSfXsSegIsSteep(const SfSectionLine* line, const SfSectionPoint* point);
bool boSfXsSameSteepness(const SfSectionLine* line, const SfSectionPoint* a, const SfSectionPoint* b);

// Two neighbouring runs: a in the left run, b in the right one. The left run's segments are walked from
// a rightward (from its left end when a has no defined right neighbour), the right run's from b leftward
// (from its right end when b has no defined left neighbour); the first crossing (0.0005) of a left
// segment with a right one, by the left walk and then the right one, is reported. Both runs' segments
// are found through an index by offset range.
bool boSfXsRunsCross(const SfSectionPoint* a, const SfSectionPoint* b, GeoPoint2d* crossing);
// The same for the point's run (as b, from its facing higher end) and the run to its left (as a, from
// its facing higher end).
bool boSfXsRunCrossesLeftRun(const SfSectionPoint* point, GeoPoint2d* crossing);
// The midpoint of the lower ends of the point's run and the run to its left, when the left run's lower
// end lies at or left of the other.
bool boSfXsLowEndsMidpoint(const SfSectionPoint* point, GeoPoint2d* midpoint);

// a with its right neighbour a' and b with its left neighbour b', both segments flat and a' right of b'
// (the runs overlap): a' and b' take the midpoint of a and b and the left run after a' and the right
// run before b' are deleted. True when done.
bool boSfXsJoinRunsFlat(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b);
// At the first crossing X of a left segment p-p' and a right segment q'-q: both steep or both flat, p'
// and q' take X and the left run after p' and the right run before q' are deleted (true); otherwise the
// runs are joined flat next to X (boSfXsJoinRunsFlat on the flat segment and, for the steep one, the
// segment beyond it on the side of X's nearer end). False without a crossing or a flat join.
bool boSfXsJoinCrossingRuns(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b);
// Cuts both runs at the vertical through the midpoint of their lower ends (boSfXsLowEndsMidpoint of b):
// the first left segment from a rightward that reaches it ends the left run there, the first right
// segment from b leftward the right run.
void vSfXsCutRunsAtMidpoint(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b);
// From the first run on, each run and its right neighbour are joined where they cross, else cut at the
// midpoint of their lower ends.
void vSfXsJoinOverlappingRuns(SfSectionLine* line);

// Deletes the points after point (right) or before it (left) as long as their offsets lie on the
// wrong side of point's offset (left of it going right, right of it going left).
void vSfXsDeleteBehind(SfSectionLine* line, SfSectionPoint* point, bool right);

// With line 5 present: every run of every layer line whose end lies on line 5 (within 0.0005), where
// line 5 continues outward of that point by a segment flatter than 0.1 in magnitude, gains line 5's
// next point there, its code the end's moved one minor step toward it. Side codes are then repaired
// and doubled points of equal code removed. Nothing without line 5.
void vSfXsExtendRunsOnLine5(SfDb* db, SfSection* section);

// Without line 5: each vertical step of a layer line (neighbours of equal offset, 1e-5, that are not
// the same point, 0.0005) whose upper point lies on line 0 is sloped out. The lower segment's slope is
// carried beyond the step (a vertical lower segment carries a level line) until it meets line 0, and
// the upper point moves there; without a meeting the upper point goes when the point beyond it shares
// line 0's code there. Doubled points of equal code are removed afterwards.
void vSfXsSlopeOutSteps(SfDb* db, SfSection* section, const SfSectionLine* line0);
