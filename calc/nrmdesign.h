// Design tables from the coded road parameters (NRMPARAMS): the calculation's default design data for
// roads that are calculated from coded parameters rather than from their own design tables, the side
// boundaries from parameters 9001 and 9002, and surface-generation groups made from string-line layers.
//
// Invariants:
// - Every parameter lookup goes through the calling thread's working list of coded parameters
//   (calc/codeparam.h), its sweeps and merged views; a build initialises, fills and frees that list
//   itself, on every way out.
// - A design build replaces the whole content of the root it is given (the root is cleared first).
//   Tables it edits are committed at its end, except the deep rock blasts, whose edit copy only feeds
//   the special grading of layer 2 and is then discarded.
// - Side 1 is left, side 2 right; surface part codes carry the side as their sign. Values use -99999.0
//   for "undefined"; a value is defined when it is greater than -99998.0.
// - The surface line of a group on a cross section is built through the stage table (calc/stages.h),
//   so the build runs whether or not the surface stage is part of the system.
#pragma once

#include "foundation/interpolate.h"
#include "foundation/linklist.h"
#include "roaddb/layerid.h"

struct SfDb;
struct SfDesign;
struct SfNrmParams;
struct SfSectionLine;
struct SfSideBoundaries;
struct SfStringLinesLayer;
struct SfStringLinesLayers;
struct SfSurfGenList;
struct SfSurfGroup;
struct SfSurfPoint;
struct SfPavementPackage;
struct SfPavementSurface;
struct SfRockBench;
struct GrLine;

// Fills design from the coded road parameters over the centre line, from its start chainage to
// dSfXsCentreLineEndChain (1000000.0 for a road that gives no end), and gives the surface-generation
// group the layer id. -1 without a road database or centre line, with nothing changed. A null design
// makes a new root and attaches it to the road database (a root the database held before is not
// freed: it stays with whoever holds it). A null nrm leaves the root cleared with superstructure mode
// 0 and gives 0. Otherwise 0: pavement sections and packages, the special grading of layer 73, deep
// rock blasts, width rules, rock benches, the surface group, topsoil removal and unsuitable soils.
int iSfXsBuildDesignFromNrm(SfDb* db, SfDesign* design, const SfNrmParams* nrm, SfLayerId layerId);
// The same for the surface group of layer (kind 1, number 0).
int iSfXsBuildDesignFromNrmDefault(SfDb* db, SfDesign* design, const SfNrmParams* nrmParams);

// Builds the side-boundary entries of both sides from road parameters 9002 and 9001 from the start
// chainage of the alignment line (0.0 without one) to the end chainage of the centre line
// (dSfXsCentreLineEndChain, 1000000.0 when that is not known). The range is swept per side; each
// interval gives an entry at its start and one 0.001 before its end, with code -9999 and distance 0.0
// where 9002 is above 0, else code 1.99 (negative on the left) and distance 0.0 where 9001 is, else
// code -9999 and distance -99999.0. Stretches where neither parameter has started give no entry, so a
// table without either parameter gets none.
void vSfXsBuildSideBoundsFromParams(SfSideBoundaries* sideBoundaries, const SfNrmParams* nrm, const GrLine* alignLine,
                                    SfDb* db);

// Surface-generation groups from string-line layers: the list is cleared, and every layer gets a group
// of its id with reference surface 1.01, filled by vSfXsSurfGroupFromStringLines.
void vSfXsSurfGenFromStringLines(const SfStringLinesLayers* layers, SfSurfGenList* surfGen);
// Clears the group's surfaces, then adds one surface per distinct nonzero PCODE of the layer's lines:
// method 1 for codes within -3.9999 to 3.9999, the line's NAME as description when it has one.
void vSfXsSurfGroupFromStringLines(const SfStringLinesLayer* layer, SfSurfGroup* group);

// ---- building blocks ------------------------------------------------------------------------------

// A point (chainage, width, slope) on the group's surface of the number (added when missing), in front
// of the first point not below the chainage. With stepwise set and a previous point holding a width or
// slope, a step point 0.001 before it carries the previous point's values. The new point, or null.
SfSurfPoint* pSfXsSurfAddPoint(SfSurfGroup* group, int number, double chainage, double width, double slope,
                               int stepwise);
// Appends one value, a slope or a width (the other undefined), to the end of the group's surface of the
// number (added when missing) with as few points as possible: a run of equal values is lengthened by
// moving its last point instead of adding one, and a change of value steps 0.001 before the chainage.
// Nothing when both are undefined.
void vSfXsSurfAppendValue(SfSurfGroup* group, int number, double chainage, double slope, double width);
// Every surface of the group whose last point lies before range.hi gets a point there with the last
// point's width and slope.
void vSfXsSurfExtendToEnd(SfSurfGroup* group, const DblRange* range);
// The package's pavement surface of the code (added when missing) with THICKNESS slots 0, 1, 2, 3, 4,
// 6, 7 and 8 set to the eight values; nothing (null) when all eight are undefined.
SfPavementSurface* pSfXsPavementSurfaceFill(SfPavementPackage* package, int code, double t0, double t1, double t2,
                                            double t3, double t4, double t6, double t7, double t8);
// A rock bench over range (lo to hi) on the side list with the two widths.
SfRockBench* pSfXsRockBenchAdd(SLinkList* sideList, const DblRange* range, double minWidth, double addWidth);
// New committed REMOVALTOPSOILS (cut, fill and criteria on) and UNSUITABLESOILS (design mode 1) tables
// of one entry each over the range; tables the root held before are freed.
void vSfXsSetTopsoilAndSoils(SfDesign* design, const DblRange* range);
// Height of the point inward of the side's first point coded 7.00 or beyond, minus that point's
// height; -99999.0 when the point is missing, has another major code than 7, has no inward neighbour,
// or either height is undefined.
double dSfXsDitchHeightStep(const SfSectionLine* line, int side);
// Applies the root's width rules on the road's cross sections: the group's surfaces 7.01 and 2.03 of
// both sides are rebuilt from the ditch height step of the group's surface line on each section.
// Nothing without cross sections or width rules.
void vSfXsApplySurfWidthRules(SfDb* db, SfDesign* design, SfSurfGroup* group);
// Gives the deep rock blasts of the root's edit copy the side slope (left for side 1, right otherwise)
// over range (lo to hi), splitting the entries at its ends; depth counts the levels of splitting, which
// stop after ten. Nothing without an edit copy.
void vSfXsBlastApplySideSlope(SfDesign* design, const DblRange* range, double slope, int depth, int side);
