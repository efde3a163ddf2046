// Section lines of string-line layers: every string line of a layer (STRINGLINESLAYERS of the design
// data) that a cross section crosses gives one point of the layer's line in that section.
//
// The layer's line has the layer's own id. Points follow the string lines in their stored order (not
// by offset): (signed offset of the crossing nearest the centre, the line's level there, the line's
// PCODE when it is a valid code, else 0). A string line marked INVISIBLE that gives no level leaves a
// gap point at its signed crossing offset, or at the offset of the point before it when it does not
// cross the section within its widths (0.0 for the first point). Other string lines that give no
// point add nothing. A layer line left with fewer than 2 points is removed; the layer's old line is
// always removed first. These operations are not part of the construction stages.
#pragma once

#include "roaddb/layerid.h"

struct GrLine;
struct SfDb;
struct SfSection;
struct SfStringLinesLayer;

// Whether the class mask lets the layer number through: bit 1 surfaces, 2 number 5 and pavement
// layers, 4 numbers 1, 6, 7, 9, 10, 8 number 2, 0x10 numbers 100 and above, 0x20 tunnel numbers;
// numbers in no class always pass.
bool boSfXsBuildStringLinesMaskTakes(int classMask, int layerNumber);

// Rebuilds the layer's line in the section from its string lines, crossed with centreLine as the
// reference. 1 when processed (the line may still have been removed); 0 when the layer has no line set
// or fewer than 2 string lines (its old line is removed all the same), or without a section.
int iSfXsBuildStringLinesLayerLine(SfDb* db, SfSection* section, const GrLine* centreLine,
                                   const SfStringLinesLayer* layer);

// Every string-line layer that the class mask lets through, for one unlocked section, with the
// section skew set for the work and cleared on every way out; marks the database changed. 1 when done;
// 0 (nothing changed) without a database, design data, string-line table, section or centre line, or
// for a locked section.
int iSfXsBuildStringLinesLines(SfDb* db, SfSection* section, int classMask);

// One layer for every cross section in chainage order, locked sections included; no skew is set and
// the database is not marked changed. 1 when done; 0 without a centre line or cross sections.
int iSfXsBuildStringLinesLayerAllSections(SfDb* db, const SfStringLinesLayer* layer);
