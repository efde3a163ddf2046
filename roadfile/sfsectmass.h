// The mass-type sections of the road file: "CSECTMASSTYPES" and "LSECTMASSTYPES" (cross and long
// sections). Each record is a ":MASSTYPE <id> <name>" entry followed by its rows; values at their
// defaults are left out (SCALEFACTOR and CONVERSIONFACTOR 1, the undefined -99999 of RESLAYEREXT_RIGHT
// and the result lines, the join methods 2, 1 and 0 of the area, from- and to-layers). An entry ends at
// the next ":MASSTYPE", ":MEASUREMENTDELIVERY" or ":MEASUREMENTDEPENDENCIES" line; the lines of the
// last two are skipped. A second entry of an id already read is dropped.
//
// After reading, the layer references of old thickness mass types are rebuilt (cross sections only)
// and records without a category get one from their id.
#pragma once

#include "roaddb/masstype.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"

void vSfFileWriteMassTypeList(AfDoc* doc, AfSect* sect, const SfMassTypeList* list);
void vSfFileWriteMassTypes(AfDoc* doc, AfSect* sect, const SfMassType* rec);
// The range rows " from to fromFlag toFlag", without the key line.
void vSfFileWriteChainRanges(AfDoc* doc, AfSect* sect, const SfMassTypeRangeList* ranges);

// Empties the list, then reads every entry of the section into it.
void vSfFileReadMassTypeList(AfDoc* doc, AfSect* sect, SfMassTypeList* list);
// Reads one entry into rec, starting at the next line of lines: 0 when that line is no ":MASSTYPE"
// (it stays unread), else 1; the line that ended the entry stays unread for the caller.
int boSfFileReadMassType(SfFileLines& lines, SfMassType* rec);
// Appends one range per row line; the first other line stays unread.
void vSfFileReadChainRanges(SfFileLines& lines, SfMassTypeRangeList* ranges);

// Thickness mass types of the old form (CALCTYPE 3, a minimum thickness, one to-layer, no area layer):
// the to-layer becomes the area layer and every from-layer is copied to the to-layers, moved by the
// old minimum thickness, which becomes 0.
void vSfConvMassTypeLayerRefs(SfMassTypeList* list);
// Records of CATEGORY 0 get 2 for ids 40 to 49, 4 for 50 to 59, 1 for other ids from 1 to 99.
void vSfConvMassTypeCategories(SfMassTypeList* list);
