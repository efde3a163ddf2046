// The alignment sections of the road file: the alignment lines with their field values (a line section
// of empty name), "VERLINE" with the vertical alignments and "CHAINEQUATIONS" with the chain
// equations of the lines.
//
// Line section: column 0 "CHAIN" holds a line's start chainage ("%.4f", left empty when its magnitude
// is 0.0001 or less); column k >= 1 holds the set's application field k - 1 + fixed count. An element
// may carry its element-data word, written when not 0.
//
// "VERLINE": a key line ":VERLINE <line id>" per line whose vertical alignment has points, then one
// row per point: " chain height radius" ("%.4f %.4f %.3f"), then " P <length>" ("%.1f") for a
// parabola and " LS" when the point's flag bit 0 is set. "CHAINEQUATIONS": ":CHAINEQUATIONS <line id>"
// per line with equations, then rows " from to name" ("%.6f %.6f %s"); the name is the rest of the row,
// so a name with blanks comes back whole.
//
// Readers never fail: missing numbers read as 0, unknown key lines are skipped. Files of DATAVERSION 2
// or lower hold one centre line named "CL" and a VERLINE of bare rows; files of DATAVERSION 12 or lower
// hold the chain-equation rows of the centre line without key lines.
#pragma once

#include <cstdint>
#include <string>

#include "roaddb/alignlines.h"
#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"

inline constexpr uint32_t kSfVerPointLS = 1;  // vertical point flag written as "LS" (the fixed grade)

// Writing.
// The line section (kind 0) with "CHAIN" and one column per application field of the set.
AfSect* pSfFileAddLineSection(AfDoc* doc, const SfAlignLineSet* set, const char* name);
AfSect* pSfFileAddVerLineSection(AfDoc* doc, const char* suffix);  // "VERLINE" + suffix, kind 100
AfSect* pSfFileAddChainEqSection(AfDoc* doc);                      // "CHAINEQUATIONS", kind 100
// Every line of the set, in set order, with its field values and element data; false on a failed write.
bool vSfFileWriteLineFields(AfDoc* doc, AfSect* sect, const SfAlignLineSet* set);
void vSfFileWriteVerLine(AfDoc* doc, AfSect* sect, const SfAlignLineSet* set);        // null section: nothing
void vSfFileWriteChainEquations(AfDoc* doc, AfSect* sect, const SfAlignLineSet* set);  // null section: nothing

// Value callbacks of the line writer and reader.
// The user data of iSfFileFmtLineFieldValue.
struct SfLineFieldUser {
  double startChain = 0.0;          // the line's start chainage
  const GrFields* fields = nullptr;  // the set's field list
  char buf[256] = {};               // the chainage text
};
int iSfFileFmtLineFieldValue(void* user, const void* line, int column, const char** text);
int iSfFileFmtElmDataId(void* buffer, GrLine* line, GrElm* elm, const char** text);  // buffer of 32 chars
int iSfFileParseElmDataId(GrLine* line, GrElm* elm, const char* text, const char** end);

// Finding.
AfSect* pSfFileFindLineSection(AfDoc* doc, const char* name);
AfSect* pSfFileFindVerLineSection(AfDoc* doc, const char* suffix);
AfSect* pSfFileFindChainEqSection(AfDoc* doc);

// Reading.
// Reads the line section into the set (cleared first) or, for null, into a new set; returns the set.
SfAlignLineSet* vSfFileReadLineSection(AfDoc* doc, AfSect* sect, SfAlignLineSet* set);
// A new line at the end of the set from the current record (3D when the record is): its id and
// geometry; null when the host refuses the line.
GrLine* lSfFileReadLineObject(AfDoc* doc, AfSect* sect, SfAlignLineSet* set, long id, AfElmDataReadFn parse);
// The current record's non-empty field values: "CHAIN" the start chainage, any other the field of
// that name (added to the set's list when missing).
void vSfFileReadLineFieldRow(AfDoc* doc, AfSect* sect, SfAlignLineSet* set, GrLine* line);
void vSfFileReadVerLine(AfDoc* doc, AfSect* sect, SfAlignLineSet* set);
void vSfFileReadChainEquations(AfDoc* doc, AfSect* sect, SfAlignLineSet* set);
// Old files: the line section of DATAVERSION 2 or lower (a new set, every line the centre line "CL"),
// their VERLINE rows for the centre line, and the bare chain-equation rows of DATAVERSION 12 or lower.
SfAlignLineSet* vSfFileReadAlignmentLinesOld(AfDoc* doc, AfSect* sect);
void vSfFileReadClVerLineOld(AfDoc* doc, AfSect* sect, SfAlignLineSet* set);
void vSfFileReadChainEqRows(AfDoc* doc, AfSect* sect, SfChainEqs* eqs);

// Flag texts of vertical points.
std::string SfVerPointFlagsText(uint32_t flags);  // "LS" when bit 0 is set, else ""
bool boSfVerPointFlagsHasLS(const char* text);    // "LS" anywhere in the text
int iSfVerPointFlagsFindLS(const char* text);     // position of the first "LS"; -1 when absent
