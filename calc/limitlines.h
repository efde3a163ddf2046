// Limitation lines: plan lines beyond which the lines of the road's cross sections are cut off.
//
// An alignment line whose LIMITATION_LINE field is set bounds the road in plan. Where it crosses a
// section's plan line (from the left end point to the right end point, offsets negative on the left),
// the section's lines of a given kind are clipped at the crossing and the cut is recorded in the
// section: FLAGS bit 1 with the left clip distance, bit 2 with the right one (both positive distances
// from the centre, boSfSectGetClipDist) and CLIPINCORNER. A side already clipped nearer the centre
// keeps its clip.
//
// At a vertex where the reference line bends, the sections on the inner side of the bend would cross
// each other; the corner step gives every section at such a vertex a temporary limitation line from its
// centre outward along the inner side, shortened where the plan lines of other such sections cross it,
// and clips all sections by these lines ("in corner": CLIPINCORNER names the side cut by them).
//
// Every crossing is tried only after the plan boxes of the two meet. The temporary alignment lines and
// sections belong to the step that makes them and are freed on every way out.
#pragma once

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfAlignLineSet;
struct SfSection;
struct SfSectionSet;

// The corner step: temporary corner lines from the sections that have a line of layerId, at the
// vertices of the reference line, and every section in the range clipped by them (kind 1, in corner).
void vSfCalcCornerLimits(SfSectionSet* sections, const DblRange* range, const GrLine* refLine, SfLayerId layerId);
// The string-line step: every section in the range (every section for null) clipped by every line of
// the alignment set whose LIMITATION_LINE is set, line by line; 1 when any section's line changed.
int iSfCalcClipByLimitationLines(SfSectionSet* sections, const DblRange* range, const SfAlignLineSet* alignLines,
                                 int kind, int corner);
// One host line against every section in the range; 1 when any section's line changed.
int iSfCalcClipSectionsByLine(SfSectionSet* sections, const DblRange* range, const GrLine* line, int kind,
                              int corner);
// One host line against one section; 1 when a line of the kind changed.
//
// With corner set, a line starting at the section's centre (within 0.001) is the section's own corner
// line: the lines are clipped at its length less 0.001 on the side it points to (left when it runs
// along the section direction turned by pi, right when along it; within 0.0001), and nothing else is
// done. Otherwise every crossing with the section's plan line clips the side it lies on at its
// distance from the centre (both sides at 0 for a crossing at the centre). A crossing off the host's
// element counts only within 0.0001 of the element's ends. A skewed section (FLAGS bit 4) ignores,
// outside the corner step, crossings at its centre and straight elements running against its direction.
int iSfCalcClipSectionByLine(SfSection* section, const GrLine* line, int kind, int corner);

// The corner lines, 2D limitation lines appended to tempLines, one per section at a vertex where the
// reference line turns by more than 0.02 radians (left side for a counterclockwise turn, else right),
// as long as the section's line of layerId reaches out on that side, shortened by the other such
// sections; each runs from the centre outward.
void vSfCalcBuildCornerLines(const SfSectionSet* sections, const GrLine* refLine, SfAlignLineSet* tempLines,
                             SfLayerId layerId);
// Limits a by b: when b's plan line crosses a's on the same side of both (chainages more than 0.0001
// apart), a's clip of that side becomes the crossing's distance unless it is already nearer; both
// sides 0 for a crossing at a's centre. True when a's clip changed.
bool boSfCalcLimitBySection(SfSection* a, const SfSection* b);
// Where the segment p-q crosses the section's plan line: the signed offset along the section and the
// height interpolated between p and q. False unless the plan boxes meet and the segments cross
// properly (a start point counts, an end point does not); outputs written only on true.
bool boSfCalcSectCrossSegment(const SfSection* section, const GeoPoint3d& p, const GeoPoint3d& q, double* offset,
                              double* z);
