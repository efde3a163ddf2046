// Alignment lines in the roles the design tables give them: boundaries and width references at a
// chainage or section, and start lines of surface-generation groups.
//
// The design tables name an alignment line by its host identifier (its low 32 bits, signed): side
// boundaries, surface border lines, the border lines of surface-generation groups and the KORVA
// special gradings. These predicates read the committed tables of the road database and its design
// data through the tables' own queries, and the database's CALCMODE; a missing table plays no role.
// Every predicate accepts null arguments and then answers false.
#pragma once

#include <cstdint>

#include "vx2gr.h"

struct SfDb;
struct SfAlignLineSet;
struct SfSection;

// The line bounds the road at the chainage: it is marked LIMITATION_LINE, a side boundary ends at it,
// or (CALCMODE other than 0) a SURFACEBORDERLINES entry, (CALCMODE 0) a group's border-line entry,
// covers the chainage with it.
bool boSfAlignLineIsBoundaryAt(const SfDb* db, const SfAlignLineSet* set, const GrLine* line, double chain);
// The line gives a width at the section (CALCMODE 0 only): a surface bounded by it whose width and
// slope can be found there, a side boundary, or a KORVA special grading. flag is set to 0 first, and
// to 1 for a border-line entry of method 1 or 3 or a grading of width method 4. flag may be null.
bool boSfAlignLineIsWidthRefAt(const SfDb* db, const GrLine* line, const SfSection* section, int32_t* flag);
// Some surface-generation group starts at the line (start type 2, the integer part of its start value
// being the line's identifier).
bool boSfAlignLineStartsSurfGroup(const SfDb* db, const GrLine* line);
