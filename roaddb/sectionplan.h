// Sections in plan and in 3D, the heights a section takes from its alignment, and the exchange of
// section lines with host lines.
//
// A section lies across its reference alignment: its centre point sits on the alignment at the
// section's chainage, and the plan point at offset o is centre + o (cos(direction + skew),
// sin(direction + skew)). The direction is the alignment's plan angle minus pi/2, so negative offsets
// lie left of the alignment; the end points are the plan points at -(left width) and +(right width).
// A tilted section (FLAGS bit 16) lies in the plane tilted along the alignment's grade: its tilt slope
// is that grade and its tilt height the alignment height at the chainage, and heights inside it are
// measured from the tilt height along the tilted plane. An undefined height (not above -99998) stays
// undefined through every conversion.
//
// A host line made from a section line is a 2D line with x the offset and y the height, one element
// per defined point and two 32-bit words of element data (the point's code, sign-extended, and its
// flag bits). A gap before a point becomes an invisible move; an arc segment becomes a two-point arc of
// the segment's signed radius. The caller owns and deletes every host line handed out here.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionSet;
struct SfSectParams;
struct SfVerLine;

// Plan and 3D points.
void vSfSectGetPlanPoint(const SfSection* section, double offset, GeoPoint2d* p2d);
void vSfSectUpdatePlanEnds(SfSection* section);  // both end points from the widths
// The true height of a height given in the section, and back.
double dSfSectTiltHeight(const SfSection* section, double h);
double dSfSectUntiltHeight(const SfSection* section, double h);
// x, y the plan point at the offset; on a tilted section a defined height also moves the point along
// the alignment by -height sin(t) and gives z = cos(t) height + tilt height (t = atan(tilt slope)).
void vSfSectOffsetToPlan3d(const SfSection* section, double offset, double height, GeoPoint3d* p3d);
void vSfSectPtToPlan3d(const SfSection* section, const SfSectionPoint* point, GeoPoint3d* p3d);

// Placement on an alignment line. A section off either end of the line goes to the nearest end. With
// section parameters the widths become DISTLEFT and DISTRIGHT and the clip distances the widths plus
// 1000 (the FLAGS bits of the clip distances stay). A tilted section also takes the alignment's height
// and grade. False, unchanged, when the line gives no point.
bool boSfSectPlaceOnLine(SfSection* section, const GrLine* alignLine, const SfSectParams* sectParams);
void vSfSectsPlaceOnLine(SfSectionSet* set, const GrLine* alignLine, const SfSectParams* sectParams);
// Tilts an untilted, unlocked section: places it, removes its physical and kind-9 lines and lowers the
// others by the tilt height. False for a null, tilted or locked section (unchanged) and for a section
// without lines (which is tilted all the same).
bool boSfSectMakeTilted(SfSection* section, const GrLine* alignLine, const SfSectParams* sectParams);

// Heights of a section.
// The alignment's height at the section (vertical alignment with its elevation differences, else the
// line's own); on a tilted section measured from the tilt height.
double dSfSectGetAlignmentHeight(const SfSection* section, const GrLine* alignLine, const SfVerLine* verLine);
// The design height: a defined alignment height lifted by the reference height at the chainage of the
// committed design data's surface-generation group of the theoretical layer (kind CALCTHEO, number 0),
// when there is one.
double dSfSectGetDesignHeight(const SfDb* db, const SfSection* section, const GrLine* alignLine,
                              const SfVerLine* verLine);
// The description of the surface of the number in the surface-generation group of the identifier (kind
// 3 looked up as kind 1); null for other kinds and when the design data, the group or the surface is
// missing or the surface has no description.
const char* sSfDbSurfaceDescr(const SfDb* db, SfLayerId id, int number);
// Height at the offset of the first physical line (kind CALCPHYS of the database, 2 without one; numbers
// 21-25, 16-20, 11-15, 1-10 in that order) that gives a defined height there; -99999.0 when none.
double dSfSectPhysHeightAt(const SfDb* db, const SfSection* section, double offset);

// Signed offset at which the section's plan line crosses a host line: of all crossings on the line's
// elements, the largest for side 1 and the smallest for any other side; 0.0 for a crossing at the
// centre; -99999.0 when none.
float fSfSectLineCrossOffset(const SfSection* section, int side, const GrLine* hostLine);

// Offset of the side boundary of a side (1 left, 2 right) at the section, from SIDEBOUNDARIES: without
// an alignment line, the distance (negated on the left) or, for a code, the offset of the code's point
// on the theoretical line (kind CALCTHEO, number 0) moved outward by the distance (0 when undefined);
// with an alignment line, where the section crosses that line (fSfSectLineCrossOffset). -99999.0 when
// the table, the value, the line or the point is missing.
float fSfSectSideBoundaryOffset(const SfDb* db, const SfSection* section, int side);

// Host lines.
GrLine* SfSectLineMakeLiLine(const SfSectionLine* line);  // null for fewer than two defined points
GrLine* SfSectLineMakeLiLineSplit(const SfSectionLine* line, double tol);  // arcs split into chords
void vSfLiLineSetElmFlags2(GrLine* hostLine);  // the flag word of every element's data := 2
// 3D host line through the plan positions of the points of the code on the lines of the identifier,
// one per section in set order; a section without the line or the point after the first one found
// makes the next point an invisible move. Null for a null set or when no point was found.
GrLine* pSfSectsCodeToLiLine(const SfSectionSet* set, SfLayerId id, SfCode code);
// Rotates a line about (0, 0) by atan(slope), counter-clockwise for a positive slope; an undefined
// slope changes nothing.
void vSfSectLineRotateSlope(SfSectionLine* line, double slope);
// Moves a line parallel by a distance: a positive distance to the left of its direction of travel
// (above a line that runs left to right), a negative one to the right. Gaps split the line into parts
// that move on their own; a closed line stays closed. A line the host cannot move (one with arc
// segments among them) is left as it was.
void vSfSectLineParallel(SfSectionLine* line, double dist);
// Puts a copy of the line, in a section of its own at chainage -99999.0, on the section clipboard.
void vSfSectLineCopyToClipboard(const SfSectionLine* line);
