// Alignment 3D lines and densification: heights from a vertical alignment put on host lines, a
// vertical alignment carried over onto another line's stationing, and the refinement of lines and
// vertical alignments so that they follow a reference alignment within tolerances.
//
// The height of an alignment line L at chainage x is dSfVerLineHeightOrLine(L's vertical alignment, L,
// x). The deviation of a value at x from a chord is dGeoInterpolateDiff (0.0 when an end of the chord
// is undefined). Lines change only through the host's element operations; new vertices come from
// LiElmSplitAt, so curves stay curves of their kind.
//
// Tolerances: 0.0 or a value below 0 switches a check off; where an operation says so, 0.0 and 1e6
// by the tolerance compare (so a tolerance below 1e-5 there is 0.0). A positive tolerance below kSfDensifyMinTolerance is raised to it, so that every refinement
// ends after a bounded number of splits whatever the geometry; the plan refinement of a vertical
// alignment also leaves intervals shorter than that value alone, and the refinement of a line along a
// reference makes at most kSfDensifyMaxSplits new vertices in one call.
#pragma once

#include "vx2gr.h"

struct SfVerLine;

inline constexpr double kSfDensifyMinTolerance = 0.0001;  // smallest tolerance a refinement works to
inline constexpr int kSfDensifyMaxSplits = 1000000;       // splits of one line refinement at most

// A new standalone 3D line (the caller's) with A's elements: the rings of a polygon closed and the
// polygon mark set again at the end, curves densified with the plan tolerance, and, when A has a
// vertical alignment, heights from it refined with the height tolerance. Null for a null line.
GrLine* SfAlignLineMake3dLine(const GrLine* a, double heightTol, double planTol);
// A copy of A's vertical alignment whose chainages are distances along B from its first vertex: by
// A's start chainage when B is not shorter than A, else point by point through the plan (the ends of
// A map to the ends of B, the rest by the foot on B within searchDist). Null when A has no vertical
// alignment or memory runs out; the caller frees the result.
SfVerLine* SfVerLineCopyOntoLine(const GrLine* a, const GrLine* b, double searchDist);
// Gives every vertex of B the height of W at its chainage (startChain plus the lengths before it,
// B being the fall-back line), then, with a height tolerance on, halves every stretch longer than
// the tolerance whose middle lies farther than the tolerance from its chord, until none does.
void vSfLineApplyVerLine(GrLine* b, double startChain, const SfVerLine* w, double heightTol);
// Refines line L1 along the reference alignment L2: a stretch whose middle deviates from the straight
// course between its ends in offset from L2 (more than offsetTol) or in height relative to L2's
// height (more than heightTol) is split at its middle, and the new vertex moved onto that course.
// Each check is off for 0.0, 1e6 or below 0. Stretches shorter than 0.25 are left alone.
void vSfAlignDensifyLineAlong(GrLine* l1, const GrLine* l2, double heightTol, double offsetTol);
// Inserts points into V where the profile of R between two of V's points departs from the chord by
// more than the tolerance (intervals from 0.25 up); off for 0.0, 1e6, below 0 or when R has no
// vertical alignment.
void vSfVerLineDensifyAlongProfile(SfVerLine* v, const GrLine* r, double tolerance);
// Inserts points into V where the plan of L between two of V's points departs from the chord by more
// than the tolerance (the new height halfway); off for 0.0 or below 0.
void vSfVerLineDensifyAlongPlan(SfVerLine* v, const GrLine* l, double tolerance);
// Deviation of L's height at c from the chord between its heights at a and b.
double dSfAlignLineProfileDeviation(const GrLine* l, double a, double b, double c);
