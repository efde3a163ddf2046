// Special-grading profiles: line 2 of a cross section, the special grading below the road that the
// pavement stages refer to, and the KORVA special-grading line of a layer number.
//
// Line 2 comes from the first of three sources that gives one: a SURFGEN group of line 2 (the surface
// profile build), the KORVA special-grading record of layer 2 (laid out by the grading sides of
// calc/korvasides.h, lowered until it keeps the required depth below line 0), or the deep-rock blast at
// the section's chainage (a blast bottom a depth below a reference surface). Each end of the line is
// tied to line 0, and the line is trimmed to the rock region (region polygon 6) or kept to the corridor
// below line 1.
//
// Lines n are the section lines of the database's theoretical kind (CALCTHEO) and number n. New points
// carry 5.08 (blast-bottom ends) and 5.99 (tie points) with the side's sign; the anchor of a blast
// takes the code of the line-0 point it was built from; undefined codes become 0 and the codes are then
// ordered outward. A construction that lacks its input adds no line (or removes the one it began) and
// answers 0; a line left with fewer than two points is removed. Temporary lines and polygons are owned
// locally and freed on every way out. The minimum-depth iteration rebuilds one line at most 49 times.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// The stage: line 2 from a SURFGEN group, the KORVA record of layer 2 or the deep-rock blast (the
// latter two only with BUILDSETTINGS bit 0x20). 1, or the surface build's nonzero result, when line 2
// was built; 0 otherwise. The blast gives 1 once its line was laid out, even when the trim removed it.
int iSfXsBuildKorvaGradings(SfDb* db, SfSection* section, const GrPolygonSet* regions, int leftOption,
                            int rightOption);

// The KORVA special-grading line of the layer number from its record (kind 1) when the record covers
// the chainage on either side: laid out from the innermost right point of line 0, with BUILDSETTINGS
// bit 0x10000 first lowered by trial builds until the depth below line 0 (within the record's
// minimum-thickness codes) reaches the first elevation; the ends tied to line 0, the line trimmed. 1 when
// built.
int iSfXsBuildKorvaGradingLayer(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber);

// Ties the end point of a special-grading line on side to line 0. With an undefined *codeLimit first
// line 0's slope carried down to the end (answer 0 when that placed it). Otherwise the tie point T of
// line 0 is the point of the limit code on the side, or just inside it: the limit is the code of the
// line-0 point at or beyond the end (width below 200.0), at least 4.99 (7.99 where the side of line 0
// holds a code of major part 7); a defined limit is used as given, and *codeLimit receives T's code. An
// end outward of T is drawn in to T's offset; an end at T's offset right under a vertical step drops to
// T; any other end gets a new end at T (5.99), moved to region polygon 6 with toRegion and onto the
// corridor above line 1 or line 0. 1 otherwise, also when there is no T.
int iSfXsTieGradingEnd(SfDb* db, const GrPolygonSet* regions, SfSection* section, SfSectionLine* line,
                       SfSectionPoint* end, int side, SfCode* codeLimit, double width, bool toRegion);

// Clipping. With toRegion the trim to polygon 6, else the corridor test against line 1; the line, or
// null when it was removed from the section.
SfSectionLine* pSfXsClipGradingLine(SfSection* section, SfSectionLine* line, bool toRegion, const SfSectionLine* line1,
                                    const GrPolygon* polygon6, const SfSectionLine* regionLine);
// Without polygon the line is removed (null). Each end: an end inside the polygon on the region line
// (its height read from the side's inner end) whose inner neighbour lies outside goes; ends outside go
// until the segment toward the next inner point crosses the outline, and the outermost kept point moves
// to the crossing nearest it. Then the clip to the polygon keeping gaps and the corridor test against
// line 1.
SfSectionLine* pSfXsTrimLineToRegion(SfSection* section, SfSectionLine* line, const SfSectionLine* line1,
                                     const GrPolygon* polygon, const SfSectionLine* regionLine);
// The line clipped to the polygon (host clip mode 1), its points keeping their codes and, with
// keepGaps, the gaps between the parts; all points deleted when nothing lies inside.
void vSfXsClipLineToPolygon(SfSectionLine* line, const GrPolygon* polygon, bool keepGaps);
// All points of the line deleted when fewer than two of them remain in the corridor below the
// reference line (down to 20.0 below its lowest point, over its own extent); the line is otherwise left
// as it is. Nothing happens without the line, the reference line or its corridor.
void vSfXsKeepLineInCorridor(SfSection* section, SfSectionLine* line, const SfSectionLine* reference);

// The bottom slopes of a blast of type 1 or 4 (outputs -99999 first): type 1 with a defined left slope
// gives it to both sides; otherwise each side takes its given slope (type 4) or the outward slope of
// line 0's first measurable segment ending at 1.01, else 1.02 (wider than 0.0005), and a side without
// one takes the other's. 0 when neither side has a slope.
int boSfXsBlastBottomSlopes(SfDb* db, SfSection* section, int type, double leftSlope, double rightSlope,
                            double* outRight, double* outLeft);

// The height of the line at the offset (0.001) read on the side (dSfSectLineHeightAtInnermost: of a
// vertical piece there the inner point), else of the outermost point of the side, else -99999.
double dSfXsHeightAtOrOuter(const SfSectionLine* line, double offset, int side);
// Every point whose code is undefined (-99999 or below -99998) gets code 0.
void vSfXsClearUndefCodes(SfSectionLine* line);
