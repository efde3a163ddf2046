// The landscaping line: line 10 beside the road, on each side starting at a point of the designed
// surface (line 0) outside the road edge of code 2.99.99 and running outward through rows of widths and
// heights until it meets the terrain (region polygon 99) or the area below line 0 or line 1.
//
// At a section where the KORVA special grading of layer 10 covers the chainage that grading lays the
// line out (kind 1) and the LANDSCAPINGS table is not read there, even when the grading adds no point;
// elsewhere the LANDSCAPINGS entry of each side lays it out (kind CALCTHEO). BUILDSETTINGS bit 0x1000
// switches side 1 on, 0x2000 side 2, in both cases.
//
// The line starts as a single gap point at offset 0.0 with the left side laid out in front of it and
// the right side behind it; it ends with its gaps tidied, the codes of line 0 taken over where offsets
// match (1e-5) and is removed when fewer than 2 points are left. The corridor polygons (the area below
// line 1 and the area below line 0 reaching 20.0 under it) are built once per section and shared by the
// two sides; every temporary object is freed on every way out.
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfKorvaGradingSect;
struct SfLandscaping;
struct SfSection;
struct SfSectionLine;

inline constexpr int kSfLandscapingLine = 10;                 // number of the landscaping line
inline constexpr double kSfLandscapingCorridorDepth = 20.0;   // reach of line 0's corridor below it
inline constexpr double kSfLandscapingCorridorRaise = 0.0005;  // lift of an end point or a midpoint tested against it
inline constexpr int kSfLandscapingLeftBit = 0x1000;          // BUILDSETTINGS: build side 1
inline constexpr int kSfLandscapingRightBit = 0x2000;         // BUILDSETTINGS: build side 2

// Rebuilds line (CALCTHEO, 10) of the section: removes it, lets a KORVA grading of layer 10 build line
// (1, 10) when one covers the chainage, else lays the line out from the LANDSCAPINGS table. Nothing is
// built without line 0, design data or region polygon 99.
void vSfXsBuildLandscaping(SfSection* section, SfDb* db, const GrPolygonSet* regions);

// Builds line (1, number) from the KORVA special grading of layer (1, number): per side switched on, a
// start point from the side's first surface and the side continued from the next surface by the KORVA
// side builder. 1 when the grading applies at the chainage (whether or not points resulted); 0, with
// the line left as it was, without design data, a KORVASPECIALGRADINGS record covering the chainage,
// line (1, 0) or region polygon 99.
int iSfXsBuildKorvaGradingSides(SfDb* db, SfSection* section, const GrPolygonSet* regions, int number);

// The start point of a side by the entry's method, the entry's value taken at the section's chainage:
// 1 the offset where line 0 first reaches the value as a height, going outward from the road edge
// (code 2.99.99); 2 the same for the alignment height at the section plus the value; 3 the value's
// amount as an offset on the side, at or outside the road edge, at line 0's height there or else the
// terrain's (the upper outline of region polygon 99), each read walking the side outward, so that of a
// vertical step within 0.001 of the offset the inner point gives the height on either side; 4 the point
// of line 0 with the value as its code, or the point just inside where it would lie. 1 with offset and
// height written; 0 without a road edge point (or the point just inside it), region polygon 99, or any
// defined value, height or offset.
int iSfXsBuildLandscapingStart(const GrPolygonSet* regions, const SfLandscaping* entry, const SfSection* section,
                               const SfDb* db, const SfSectionLine* line0, int side, float* offset, float* height);

// The same for a KORVA grading section: width methods 0, 1, 2, 3 stand for the methods 1, 2, 3, 4 above
// and the width at the chainage for the value.
int iSfXsBuildKorvaGradingStart(const GrPolygonSet* regions, const SfKorvaGradingSect* sect,
                                const SfSection* section, const SfDb* db, const SfSectionLine* line0, int side,
                                float* offset, float* height);
