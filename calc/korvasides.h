// KORVA special-grading sides: the side constructions a KORVA special grading lays out from the road's
// surfaces, and the continuation of a slope onto a rising reference segment that other stages use
// when a slope meets nothing.
//
// Sides are 1 left and 2 right; slopes are rise per unit of horizontal distance outward. A ray runs
// 1000000.0 from its start; a ray and a segment's extension cross only within [0, 1) of both
// (iGeoSegmentsIntersect). New points are appended at the outer end of the side; the reference line
// is only read.
#pragma once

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
// thicknesses. The line is cleared first; nothing happens without design data. A trial build lays
// out the surfaces only. requiredDepth (may be null) receives layer 2's first elevation.
// Seam: the full side construction is completed with the KORVA grading stage.
void vSfXsBuildKorvaGradingLine(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section,
                                const GrPolygonSet* regions, const SfKorvaGrading* record, SfSectionLine* line,
                                double startHeight, double* leftStartHeight, const SfSectionLine* referenceLine,
                                bool trial, const SfSectionLine* bottomLine, double* requiredDepth,
                                const SfPavement* pavement, const SfPavementPackage* package,
                                const SfPavementPackage* soil, const SfPavementPackage* rock, bool pavementFallback);

// One side of it: the surfaces of the side list from first outward, then the end surface and the
// continuation. started is shared by the two sides of one line. landscapingType and the three
// polygons are given by the landscaping stage (layer 10) only; other callers pass 0 and nulls.
// Seam: completed with the KORVA grading stage.
void vSfXsBuildKorvaGradingSide(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section,
                                const GrPolygonSet* regions, int side, const DLinkList* surfaces,
                                const SfKorvaGradingSurf* first, SfSectionLine* line, double startHeight,
                                double* leftStartHeight, const SfSectionLine* referenceLine, bool trial,
                                const SfSectionLine* bottomLine, double* requiredDepth, bool* started,
                                int landscapingType, const GrPolygon* region99, const GrPolygon* corridorBelow1,
                                const GrPolygon* corridorBelow0);

// The end test of the landscaping line (layer 10) at point on side: for type 1 the point may move onto
// region 99 where its inner segment crosses it; for any type it may then move onto the corridor of
// line 1 and of line 0. 1 when the point was moved (the side ends there).
// Seam: completed with the KORVA grading stage.
int iSfXsBuildLandscapingStop(const GrPolygon* region99, const GrPolygon* corridorLine0,
                              const GrPolygon* corridorLine1, const SfSectionLine* line0, SfSectionPoint* point,
                              int side, int type);

// Moves point along its inner segment onto the outline of the corridor above line 1 (above the line
// with the given id): the area over the line's horizontal extent up to its highest point. Nonzero when
// moved; 0 when the line is missing or has no extent.
// Seam: completed with the KORVA grading stage.
int iSfXsMovePtToCorridor(SfDb* db, SfSection* section, SfSectionPoint* point, int side);
int iSfXsMovePtToLineCorridor(SfDb* db, SfSection* section, SfSectionPoint* point, int side, SfLayerId id);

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
