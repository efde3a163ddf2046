// Runs of the pavement layer lines and the two clean-ups the pavement stage runs over them.
//
// A run is a maximal sequence of neighbouring defined points (height above -99998); a gap point
// separates runs. The layer lines are the theoretical lines 50, 51, 52, 60, 61, 62, 70, 71, 72 and 73,
// line 0 the road surface and line 5 the surface-edge line. Each clean-up walks every layer line once;
// lookups on line 0 and line 5 are made only for run ends and steps, never per point.
#pragma once

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// The leftmost and the rightmost point of the run that holds point; null for a null or gap point.
SfSectionPoint* pSfXsRunLeftEnd(const SfSectionPoint* point);
SfSectionPoint* pSfXsRunRightEnd(const SfSectionPoint* point);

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
