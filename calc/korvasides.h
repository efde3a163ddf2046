// KORVA special-grading sides: a KORVA special grading lays out the line of one layer number per side
// as a list of surfaces, each giving by its section at the chainage the width and slope of one straight
// piece; an end surface continues the side onto the bottom line, a rising reference segment, the
// terrain or the reference line. The side constructions serve the special grading of line 2, the
// pavement layers shaped by a KORVA grading and the landscaping line (layer 10); the continuation of a
// slope onto a rising reference segment also serves the stages whose slopes meet nothing.
//
// Sides are 1 left and 2 right; widths are horizontal distances outward from the current end, slopes
// rise per unit of horizontal distance outward. A construction line or trial point lies 200.0 outward; a
// ray runs 1000000.0 from its start; a ray and a segment's extension cross only within [0, 1) of both
// (iGeoSegmentsIntersect). New points are appended at the outer end of the side, so a side is built in
// one pass over its surfaces; the reference and bottom lines are only read. A build clears its line
// first, so trial builds reuse one line. Nothing is reported: what cannot be determined adds no point.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct DLinkList;
struct SfAlignLineSet;
struct SfDb;
struct SfKorvaGrading;
struct SfKorvaGradingSect;
struct SfKorvaGradingSurf;
struct SfPavement;
struct SfPavementPackage;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// Lays out the line of the record's layer from a centre point at startHeight (side 1 from
// *leftStartHeight when given): per side whose surface list covers the chainage, the side builder;
// otherwise, with pavementFallback and a layer other than 2 and 10, the side built from the pavement
// thicknesses (package, soil and rock packages, below referenceLine). The line is cleared first, so one
// line serves any number of builds; nothing happens without design data. A trial build lays out the
// surfaces only (no end surface, continuation or tie to the ground). requiredDepth (may be null)
// receives layer 2's first elevation. The two sides meet in one centre point. An end surface met while
// a side's end is still the centre continues the other side's first piece through the centre: a side
// that begins with one is built after the other, whichever side it is, and of two sides that both
// begin so neither continues the other (each takes its own section's slope).
void vSfXsBuildKorvaGradingLine(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section,
                                const GrPolygonSet* regions, const SfKorvaGrading* record, SfSectionLine* line,
                                double startHeight, double* leftStartHeight, const SfSectionLine* referenceLine,
                                bool trial, const SfSectionLine* bottomLine, double* requiredDepth,
                                const SfPavement* pavement, const SfPavementPackage* package,
                                const SfPavementPackage* soil, const SfPavementPackage* rock, bool pavementFallback);

// One side of it: from the centre point (added when the line is not started yet; a second centre point
// at the side's own start height when the other side started from a different one) one straight
// piece per surface of the side list from first outward, each from the section valid at the chainage;
// an end surface ends the side with its continuation: a slope carried to the bottom line, a rising
// reference segment, region 99 or the reference line itself. Points laid out get code 0; points taken
// over from the reference line carry the end's code raised in its minor part. Layer 2 lowers its start
// by the first elevation and ends a side where the slope of line 0 or a corridor takes its end; layer
// 10 (the landscaping line) ends on the terrain or a corridor through landscapingType and the three
// polygons, which other callers pass as 0 and nulls. started is shared by the two sides of one line.
// A surface whose width or slope stays undefined adds no point.
void vSfXsBuildKorvaGradingSide(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section,
                                const GrPolygonSet* regions, int side, const DLinkList* surfaces,
                                const SfKorvaGradingSurf* first, SfSectionLine* line, double startHeight,
                                double* leftStartHeight, const SfSectionLine* referenceLine, bool trial,
                                const SfSectionLine* bottomLine, double* requiredDepth, bool* started,
                                int landscapingType, const GrPolygon* region99, const GrPolygon* corridorBelow1,
                                const GrPolygon* corridorBelow0);

// The end test of the landscaping line (layer 10) at point on side: for type 1 the point moves onto
// region 99 where its inner segment crosses it (nearest the inner neighbour), when line 0 holds a code
// of major part 7 on the side or has no point beyond the crossing; for any type it then moves onto the
// corridor of line 1 and onto that of line 0 where its inner segment crosses them. 1 when the point was
// moved (the side ends there).
int iSfXsBuildLandscapingStop(const GrPolygon* region99, const GrPolygon* corridorLine0,
                              const GrPolygon* corridorLine1, const SfSectionLine* line0, SfSectionPoint* point,
                              int side, int type);

// Moves point along its inner segment onto the outline of the corridor above line 1, else above line 0
// (above the line with the given id): the area over the line's horizontal extent up to its highest
// point; nearest crossing, polygon edges kept. Nonzero when moved; 0 when the line is missing or has no
// extent.
int iSfXsMovePtToCorridor(SfDb* db, SfSection* section, SfSectionPoint* point, int side);
int iSfXsMovePtToLineCorridor(SfDb* db, SfSection* section, SfSectionPoint* point, int side, SfLayerId id);

// The width and slope that continue a side from its end point by an end surface's section, by its
// width method: 0 a slope only, the end segment's when its continuation meets the reference line, else
// (and always for layer 10) the section's slope at the end; 1 the width and slope to the reference point
// of the width code; 2 the width code's point P reached along the section slope at P from where the end
// segment's continuation meets it: a meeting inward of (or at) the end moves the end there, one outward
// of it is handed back through crossing (crossed set) to be added before the width; without a meeting as
// method 0, else as method 1; a reference line without the code that the end segment itself crosses
// gives nothing; 3 the end segment's slope. width and slope are -99999 when undefined; false when the
// method gives nothing.
bool boSfXsKorvaEndWidthSlope(const SfKorvaGradingSect* sect, double chainage, const SfSectionLine* bottomLine,
                              int layerNumber, SfSectionLine* line, SfSectionPoint* end, double* width,
                              double* slope, const SfSectionLine* referenceLine, int side, GeoPoint2d* crossing,
                              bool* crossed);

// slope := the outward slope of end's inner segment; true when that slope, continued 200.0 beyond end,
// crosses the reference line (0.0005). The width stays -99999; the line is only read.
bool boSfXsEndSlopeMeetsLine(const SfSectionLine* line, const SfSectionPoint* end, double* width, double* slope,
                             const SfSectionLine* referenceLine, int side);

// The width and slope from end to the reference point P of the section's width code (signed for the
// side): the first point at or beyond the code going outward, else the point just inside it. True when
// the code is defined, P exists and the width is not 0; width and slope stay -99999 otherwise.
bool boSfXsWidthToCodePt(const SfKorvaGradingSect* sect, const SfSectionPoint* end, double* width, double* slope,
                         const SfSectionLine* referenceLine, int side);

// Continues the side of line from its end along the reference line: every defined reference point from
// the first at or beyond end's offset outward (one lying at end's offset within 1e-5 left out) is
// appended with end's code raised by 1, 2, ... in its minor part. added (may be null) tells whether a
// point was appended.
void vSfXsFollowRefLine(SfSectionLine* line, const SfSectionPoint* end, int side, const SfSectionLine* referenceLine,
                        bool* added);

// The slope of a surface section at chainage by its slope method: 0 the interpolated slope; 1 and 2
// the section's slope value read as a point code a.bbcc (signed for the side): the outward slope of
// the reference line's segment that ends at the point of that code, or at the point just inside
// where it would lie; 3 the outward slope of the bottom line's segment at targetOffset (a point lying
// exactly at the offset uses the segment inside it). False, slope left -99999, for any other method or
// when the slope cannot be determined (no section, point, segment, or a vertical segment).
bool boSfXsKorvaSectSlope(const SfKorvaGradingSect* sect, double chainage, const SfSectionLine* bottomLine,
                          double* slope, double targetOffset, const SfSectionLine* referenceLine, int side);

// The width and slope of the next piece of a grading side from cur, by the section's width method: 0
// the interpolated width; 1 and 2 the distance outward from cur to the reference point of the width
// code (or the point just inside it); 3 the distance along the section to the crossing with the width
// alignment line; 4 as 3, and when that alignment's vertical profile gives a height at the crossing the
// slope runs from cur to it (fromAlignment 1). Otherwise the slope comes from boSfXsKorvaSectSlope at
// cur's offset plus the width outward. A defined nonzero beam slope turns the width into the distance
// to where the grading slope (from cur, lowered by the elevation unless startedBefore) meets the beam
// rising from the reference line at the width's end; a defined width offset is added last. elevation
// receives the section's elevation. width and slope are -99999 when undefined. True for layer 2 as
// soon as cur is given, for other layers only when both width and slope are defined.
bool boSfXsKorvaSectWidthSlope(const SfKorvaGradingSect* sect, const SfSection* section, const SfSectionLine* line,
                               const SfSectionPoint* cur, double* width, double* slope, double* elevation,
                               const SfSectionLine* referenceLine, int side, const SfSectionLine* bottomLine,
                               const SfAlignLineSet* alignLines, int* fromAlignment, bool layer2,
                               bool startedBefore);

// Continues the line from the point end along slope onto the first reference point P of the side
// (walking outward from the side's innermost point) whose code has a major part of 4 or more and is
// not a 5.99 bench code, whose inner neighbour Q exists and whose inner segment Q-P does not fall
// outward, where the ray from end crosses the extension of Q-P beyond Q. Appends the crossing with
// code and then Q with code's minor part raised by one; true then. False, with the line unchanged,
// when no reference point qualifies or any argument is missing.
bool boSfXsSlopeToRisingRef(SfSectionLine* line, const SfSectionPoint* end, int side, double slope, int code,
                            const SfSectionLine* reference);
