// Closed ditches: the lines numbered 41, 42 and 43 of a cross section. Each is built like any other
// surface when the surface-generation data hold a group of its layer; otherwise it is drawn from the
// closed-ditch table, its (distance, elevation) points interpolated at the section's chainage, and
// joined at both ends to the corridor line 1 or the surface line 0, or to the ground body (region
// union 99).
//
// Invariants:
// - The old line of an id is always removed first; a line that ends with fewer than two points is
//   removed again.
// - A finished table-drawn line runs from left to right, has a centre point where it reaches offset 0
//   and carries the codes 1.01, 1.02, ... in that order.
// - Ditch ends are handled once each: the first point is the left end, the last point the right end.
#pragma once

#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// Builds (kind, 41), (kind, 42) and (kind, 43) in that order; 0 without a section or design data,
// else 1.
int iSfXsBuildClosedDitches(SfDb* db, SfSection* section, const GrPolygonSet* regions, int kind, int leftOption,
                            int rightOption);
// Builds the closed ditch of the id; 1 when a line was built. An id of kind 3 without a table ditch of
// its own is drawn from the ditch of kind 1 with the same number (pSfClosedDitchFindForBuild).
int iSfXsBuildClosedDitch(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfLayerId id, int leftOption,
                          int rightOption);
// Joins both ends of the ditch line to line 1, else line 0, else the region union 99; an end that lies
// within both surfaces' extents, or finds none of them, is first extended 50.0 outward along its end
// segment.
void vSfXsBuildClosedDitchConnectEnds(SfSectionLine* ditch, const SfSectionLine* line0, const SfSectionLine* line1,
                                      const GrPolygonSet* regions);
// 1 when the point's offset lies strictly between the smallest and largest offset of the line's extent.
int boSfXsBuildPtInsideLineExtent(const SfSectionPoint* point, const SfSectionLine* line);
