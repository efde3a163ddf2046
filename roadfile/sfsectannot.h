// The annotation-type sections of the road file: "CSECTANOTATIONTYPES" and "LSECTANOTATIONTYPES"
// (cross and long sections), one ":ANNOTATIONTYPE <id> <name>" entry per record followed by its
// rows. A second entry of an id already read is dropped with its rows. PCODE 0 and a missing PCODE
// read as -99999 (no part code); a record read without LINESFLAGS keeps 1. Texts that hold a blank
// are written quoted, so they come back whole.
//
// Files older than data version 13 kept the second layer of a height difference in LAYER: after
// reading, a type of method 2 without DIFF2LAYER takes its LAYER as DIFF2LAYER.
#pragma once

#include "roaddb/annottype.h"
#include "roadfile/asciidoc.h"

void vSfFileWriteAnnotTypes(AfDoc* doc, AfSect* sect, const SfAnnotTypeList* list);
// Empties the list, then reads the section into it.
void vSfFileReadAnnotTypes(AfDoc* doc, AfSect* sect, SfAnnotTypeList* list);
// DIFF2LAYER filled from LAYER for types of method 2 that have none (files before data version 13).
void vSfConvAnnotTypes(SfAnnotTypeList* list);
