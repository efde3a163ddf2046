// Pavement layers shaped by a KORVA special grading: the layer line laid out from the layer's KORVA
// record under a reference line and lowered by trial builds until it keeps its thickness, the lowest
// layer's bottom replaced by layer 73's grading, and the clip of a line at two lines or a polygon.
//
// The reference line of a graded layer is the layer line above it (or line 0) between the codes of
// the pavement edges: the outermost surface edges of the working package found on line 0, or with
// BUILDSETTINGS bit 4 the pavement edge points; -3.9999 and 3.9999 stand in for a missing edge. In road
// type 2 mode (ROADTYPE 2 and the section holds the line (3, 13), or (3, 9) when the layer names have no
// (3, 13)) the reference is that line instead.
//
// Sides are 1 left and 2 right. Clips end a side of a line at its first crossing going outward from
// the side's innermost point. Trial loops stop after 49 builds; each trial and each gap measure is
// linear in the points of the lines (lines run left to right). Standalone lines made here are freed on
// every way out; a graded line left with fewer than two points is removed. Nothing is reported.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfKorvaGrading;
struct SfKorvaGradings;
struct SfPavement;
struct SfPavementPackage;
struct SfSection;
struct SfSectionLine;

// Whether layer 73's KORVA grading replaces the bottom of the lowest layer: BUILDSETTINGS bit 0x80, the
// lowest present layer (cut antifreeze excluded) is 73, a second lowest exists, layer 73's record covers
// the chainage, and the second layer's record does not (or ROADTYPE is 2 and the second is 70 or more).
bool boSfXsLayer73GradingApplies(SfDb* db, const SfDesign* design, SfSection* section, const GrPolygonSet* regions,
                                 const SfKorvaGradings* korva);

// Builds the line of layerNumber from its KORVA record when that covers the chainage, the section has
// line 0 and no line of the layer yet, and the working package gives the layer a real centre thickness.
// The line starts its centre thickness below the reference line; with BUILDSETTINGS bit 0x4000 (or in
// road type 2 mode without a layer above) trial builds move it until it keeps that thickness below the
// reference: a line rising above the reference is lowered onto it, a smaller gap is widened to the
// thickness, and with fit a larger gap is closed (the line raised until it touches the reference). The
// finished line carries line 0's codes and is clipped at line 0. True when the line was built.
bool boSfXsBuildGradedLayer(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber, bool fit,
                            const SfPavement* pavement, const SfPavementPackage* working,
                            const SfPavementPackage* soil, const SfPavementPackage* rock);

// Lays the second lowest layer's line over the lowest one: with both lines present and a real plain
// centre thickness of the lowest layer, the second line (keeping its id) becomes the lowest line raised
// by the larger of the two sides' thicknesses, clipped on both sides at line 0 and at the lowest line,
// with line 0's codes.
void vSfXsBuildLayerOverLowest(SfDb* db, SfSection* section, const SfPavementPackage* working,
                               const SfSectionLine* line0, int lowest, int second);

// The smallest height of upper above lower, measured at the defined points of both lines where the
// other line has a height (0.0005); 100.0 when nothing was measured, never above 100.0.
double dSfXsMinGapAbove(const SfSectionLine* upper, const SfSectionLine* lower);

// The nearest layer line above the layer: layerNumber - 1 down to 50; null when none.
SfSectionLine* pSfXsLayerLineAbove(const SfDb* db, const SfSection* section, int layerNumber);

// The pavement edge codes of line: the first surface edge of the package found on the line when its
// CODE lies on side 1 (left), the last one when its CODE lies on side 2 (right); with BUILDSETTINGS bit
// 4 the codes of the pavement edge points where there are such. -3.9999 and 3.9999 for a missing one.
void vSfXsEdgeCodeRange(const SfDesign* design, const SfPavementPackage* package, const SfSectionLine* line,
                        SfCode* left, SfCode* right);

// The code-range text of two codes, each with four decimals: "(left:right)".
const char* sSfXsEdgeRangeText(SfCode left, SfCode right, char* buffer, int size);

// Gap points at offset 0 take the offset of the point before them.
void vSfXsPullCentreGaps(SfSectionLine* line);

// Lowers a graded line until it lies nowhere above limit: at most 49 trial builds from the two start
// heights (with the pavement fallback), each followed by the gap of the line below limit; a positive
// gap ends it, else both starts go down by it, and it ends once the gap is within 0.0005.
void vSfXsLowerBelowLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, const SfKorvaGrading* record,
                         SfSectionLine* line, double* rightStart, double* leftStart, const SfSectionLine* line0,
                         const SfSectionLine* limit, const SfPavement* pavement, const SfPavementPackage* working,
                         const SfPavementPackage* soil, const SfPavementPackage* rock);

// A standalone line: line 0 between the pavement edge codes, or, with clipLine, clipLine clipped at the
// offsets where that copy of line 0 starts and ends. Null when line 0 has no point between the codes
// or nothing is left.
SfSectionLine* SfXsLineInEdgeRange(const SfDesign* design, const SfPavementPackage* package,
                                   const SfSectionLine* line0, const SfSectionLine* clipLine);

// Clips the side of line at its first outward crossing with lineA and then with lineB (tolerance
// 0.005, undefined code; either may be null); when neither clipped and polygon is given, at the
// polygon. True when anything was clipped.
bool boSfXsClipAtLinesOrPolygon(SfSectionLine* line, const SfSectionLine* lineA, const SfSectionLine* lineB,
                                const GrPolygon* polygon, int side);
// Both sides of line clipped at lineA and then lineB (0.005).
void vSfXsClipAtTwoLines(SfSectionLine* line, const SfSectionLine* lineA, const SfSectionLine* lineB);
