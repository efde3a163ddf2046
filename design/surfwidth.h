// Width and slope of the surface-generation surfaces at a cross section, and the plan crossings of a
// section with host lines that they rest on.
//
// Most surfaces take width and slope from their own points. A surface bounded by a line in plan (an
// alignment line of a surface-border entry, a string line) takes as width the distance along the
// section from its start point (the inner end of the surface, a section point) to where the section
// crosses that line, and as slope the rise to the line's height there over that width. Offsets are
// signed distances along the section, negative on the left; side 1 is left, 2 right, and a surface's
// side is that of its number. A line's height at a chainage is that of its vertical alignment, else its
// own; on a tilted section such heights are reduced by the section's tilt height before they are
// compared with section heights.
//
// The last slope carries the slope of the inner neighbour outward: a surface whose slope is undefined
// or whose width is 0 takes it, any other surface hands its own slope on. Widths and slopes returned
// by the entry point are corrected for the skew of the section being calculated
// (design/sectionskew.h).
//
// Outputs are written only as each function says; a function that gives 0 because an argument is
// missing (null line, section, surface or start point) writes nothing.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionPoint;
struct SfSurfGroup;
struct SfSurface;
struct SfSurfBorderLine;
struct SfSurfBorderLines;
struct SfAlignLineSet;

// ---- crossings ------------------------------------------------------------------------------------

// Crossings of one element of a host line with the segment a-b: the host's element-segment crossings
// (each flagged 0 when it lies on the element itself); when there is none and the element is an arc,
// its start point, then its end point, counts as a crossing (flag 0) when its foot on the segment lies
// within the segment and closer than tolerance. The number of crossings (0 to 2).
int iSfLineElmCrossSegment(const GrLine* line, const GrElm* elm, const GeoPoint2d& a, const GeoPoint2d& b,
                           GeoPoint2d* p1, GeoPoint2d* p2, int* flag1, int* flag2, double tolerance);

// Nearest crossing of the half-line that runs from the start point outward on the side (1 outward to
// the left, other sides to the right, beginning 0.001 inward of the start point, 1000 long). A crossing
// counts when it lies on an element or within 0.0005 of an element's end (a joint). 1 when one was
// found; dist gets its distance from the start point (1e6 when none) and point the crossing (when given
// and found). Null line or start point, or a search box that misses the line: 0, nothing written.
int iSfSectCrossLineNearest(const GrLine* line, const SfSection* section, const SfSectionPoint* start,
                            double* dist, GeoPoint2d* point, int side);

// Nearest crossing of the whole section (offsets -1000 to 1000) with the line, measured from the
// centre and limited to the larger section width when useWidths is non-zero. dist gets its distance
// (the limit when none); point3d the crossing with the line's height there (a 3D line's height along
// the element, else -99999) and side 1 or 2 by where it lies (0 within 0.0005 of the centre), both
// when found and given. Null line or section, or a section that misses the line's extent: 0, nothing
// written.
bool boSfSectCrossLineNearest3d(const GrLine* line, const SfSection* section, int useWidths, double* dist,
                                GeoPoint3d* point3d, int* side);

// Signed offset and (untilted) elevation where the section crosses a line: the crossing's own height,
// else the line's height at the crossing's chainage on it (within 200.0), else, when fromRef is given,
// the reference line's height at the section's chainage (fromRef := 1). Both outputs become -99999 and
// fromRef 0 first. 0 without a crossing or an elevation; null line or section: 0, nothing written.
bool boSfSectCrossLine3d(const GrLine* refLine, const GrLine* line, const SfSection* section, double* offset,
                         double* elevation, int useWidths, int* fromRef);

// ---- widths and slopes ----------------------------------------------------------------------------

// Width and slope by the method (0 to 5) of a surface-border entry, bounded by the entry's alignment
// line in the committed alignment line set. Method 0 keeps the surface's own values and replaces the
// width by the crossing distance (1 when a crossing was found); methods 1 to 5 need a start point and a
// crossing or a height of the line, and give 0 without them. defaultSlope stands in where a width of 0
// leaves no slope.
bool boSfSurfaceBorderWidthSlope(const SfDb* db, const SfSurface* surface, const SfSurfBorderLine* entry,
                                 const SfSection* section, const SfSectionPoint* start, double* width,
                                 double* slope, double defaultSlope);

// Width (the section's width on the code's side, or the distance to the nearest string line of the
// code) and slope (to that line's height); 1 when a string line gave a slope.
bool boSfSurfaceStringLineWidthSlope(const SfAlignLineSet* lines, SfCode code, const SfSection* section,
                                     const SfSectionPoint* start, double* width, double* slope);

// Width and slope of a surface that is the free surface of a border entry of bounds at the section's
// chainage: the entry's method applied from the start point moved outward over the surfaces between
// this surface and the entry's surface. 0 when the surface is no free surface there.
bool boSfSurfaceFreeWidthSlope(const SfDb* db, const SfSurfBorderLines* bounds, const SfSurface* surface,
                               const SfSection* section, const SfSectionPoint* start, double* width,
                               double* slope, double lastSlope, int jump);

// Computed width and slope of a surface (string lines in calculation mode 3, surface bounds of the
// group, else the surface's own points with the jump flag), with the last slope rule applied.
bool boSfSurfaceCalcSectWidthSlope(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                   const SfSection* section, const SfSectionPoint* start, double* width,
                                   double* slope, double* lastSlope, int jump);

// Width and slope of a surface at a section, corrected for skew: a jump point at the section's
// chainage gives its values directly; otherwise the computed values (after a jump when the section has
// no theoretical line (3, 0) and the surface is inside a jump run). 0 when there are none.
bool boSfSurfaceGetSectWidthSlope(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const SfSectionPoint* start, double* width,
                                  double* slope, double* lastSlope);

// ---- outward checks -------------------------------------------------------------------------------

// Walk outward from the surface on the side over the run of surfaces of major code 4 (7 for the last
// one). False as soon as one of them has a negative slope (NonNeg), a slope of 0 or below (Pos), or
// any width and slope at all (Cat7Undefined); true when the run or the surfaces end.
bool boSfSurfaceOuterSlopesNonNeg(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const SfSectionPoint* start, int side);
bool boSfSurfaceOuterSlopesPos(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                               const SfSection* section, const SfSectionPoint* start, int side);
bool boSfSurfaceOuterCat7Undefined(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                   const SfSection* section, const SfSectionPoint* start, int side);
