// The older "[HEAD]" layout of the ASCII exchange document, read (never written) through the same
// document operations, which hand over to these functions when the document's old flag is set.
//
// Layout: "[HEAD]", head lines "KEY value" (EXTENT, VERSION, FILETYPE, other keys; a "[LAYER_ATTRIBUTES]"
// line is passed over and the head goes on), then layers: a line "[name]" and the layer's records up
// to the next "[" line. A record is ":<L|P|T|Y> <id>", attribute lines ("poly", "rot <angle>",
// "align <n>", "lbl <text>", or "<field> <value>"), then a line beginning with "/" ("/XYZ" for 3D)
// and the point lines.
//
// Invariants:
// - Opening scans every layer once: each layer gives a section of kind 0 and one of kinds 1, 2 and 3
//   for the first point, text and polygon record; a layer without line records keeps no kind-0
//   section when it holds other records, and turns it into a free-text section (kind 100) when it
//   holds none. All sections of a layer share its body start (the line after the layer line).
// - The scan gives each section its columns (the first words of its attribute lines, keywords aside,
//   in order of first appearance) and widens its extent by the x and y of its number lines.
// - Head and scan lines are taken at most 255 characters long; a field keeps at most 29 characters
//   of its value, and every field of a record is kept however many there are.
#pragma once

#include "roadfile/asciidoc_internal.h"

// Reads the head and scans the layers after the "[HEAD]" line; false when no section results.
bool afOldReadHead(AfDoc* doc);
// The next record of the section's kind up to its point lines, as lAfObjReadNext.
long afOldReadNext(AfDoc* doc, AfSect* sect, long* id);
bool afOldLineRead(AfDoc* doc, AfSect* sect, GrLine* line);
bool afOldPolygonRead(AfDoc* doc, AfSect* sect, GrPolygon* polygon);
bool afOldPointRead(AfDoc* doc, AfSect* sect, GrPoint* point);
bool afOldTextRead(AfDoc* doc, AfSect* sect, GrText* text);
// The next non-empty line of a free-text section; false at the next "[" line or the end.
bool afOldSectReadLine(AfDoc* doc, AfSect* sect, const char** text, int* length);
// The field values of the record with that id, as boAfObjReadFields.
bool afOldReadFields(AfDoc* doc, AfSect* sect, long id);
