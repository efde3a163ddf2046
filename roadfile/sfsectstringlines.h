// The string-line sections of the road file: "STRINGLINESLAYERS" lists the layers of the string-line
// table ("LAYER <file layer code>" per layer, in table order); each layer whose line set holds a line
// has a line section of its own, laid out as the alignment line section, and, when a line has a
// vertical alignment with points, a VERLINE section of the same form as the alignment's.
//
// Section names are formed from the layer's file layer code: "STRINGLINESSURFACES_<code>" and
// "VERLINESTRINGLINESSURFACES_<code>". A VERLINE name that would pass the document's limit on section
// names (codes of nine digits or more) is "VERLINESTRINGLINES_<code>" instead, so that no name is cut
// and no two layers share a section.
//
// Reading replaces the design data's table; a layer whose sections are missing keeps an empty set.
#pragma once

#include <string>
#include <vector>

#include "design/stringlines.h"
#include "roadfile/asciidoc.h"

// The names of a layer's line section and VERLINE section.
std::string SfFileStringLinesName(SfLayerId id);
std::string SfFileStringLinesVerName(SfLayerId id);

// Adds, per layer in table order, its line section and its VERLINE section; two slots per layer (line
// section, VERLINE section), null where a section was not added.
std::vector<AfSect*> pSfFileAddStringLinesSections(AfDoc* doc, const SfStringLinesLayers* table);
void vSfFileWriteStringLinesLayerIds(AfDoc* doc, AfSect* sect, const SfStringLinesLayers* table);
// The lines and vertical alignments of each layer into its two slots; false on a failed write.
bool vSfFileWriteStringLinesSurfaces(AfDoc* doc, const std::vector<AfSect*>& sects,
                                     const SfStringLinesLayers* table);

// Adds a layer record with an empty line set for every "LAYER" line.
void vSfFileReadStringLinesLayers(AfDoc* doc, AfSect* sect, SfStringLinesLayers* table);
// Reads each layer's line section and VERLINE section into its line set; missing sections are skipped.
void vSfFileReadStringLinesSurfaces(AfDoc* doc, SfStringLinesLayers* table);
