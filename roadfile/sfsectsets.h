// The section sets of the road file: the cross sections ("CROSSECTIONS") and the long sections
// ("LONGSECTIONS"), each a keyword section holding every section of its set, and the host lines of
// the mass entries of locked sections ("CSECTSMASSESLINES", "LSECTSMASSESLINES": line sections with
// the columns CHAIN, MASSID and EXACTLINE).
//
// Text of a set, per section in list order: ":CHAIN <chainage>"; for cross sections the clip
// distances, FLAGS, CLIPINCORNER, the placement "CLRANG x y leftWidth rightWidth direction skew", the
// tilt and the tunnel rotation; for a locked long section "LOCKED 1" (long sections have no FLAGS line,
// and the lock decides whether their mass lines are kept); "MASS" with one row " <type> <v1> <v2>" per
// entry; then per section line "LAYER <file layer code>", its build information and one row per point:
// " offset height code", " offset height code arc" when the arc is not 0, " offset height code arc
// flags" when a flag bit is set. Row numbers are written with four decimals and no trailing zeros.
//
// Readers never fail: sections are appended in file order (the set's order), missing numbers read as
// 0, unknown keys are skipped, and ":GROUPEND" ends the set. The masses lines are matched to sections
// by a walk that only moves forward, so a file written in section order is read in linear time; a
// record that names no section, no entry or lacks its CHAIN or MASSID is dropped with its line.
#pragma once

#include "roaddb/sectionset.h"
#include "roadfile/asciidoc.h"
#include "vx2gr.h"

// Writing.
// The text section of the set; the set's mode (0 cross sections) decides whether the placement keys
// are written.
void vSfFileWriteSections(AfDoc* doc, AfSect* sect, const SfSectionSet* set);
// The host lines of the mass entries of the locked sections, exact line first; false on a failed write.
bool vSfFileWriteMassesLines(AfDoc* doc, AfSect* sect, const SfSectionSet* set);

// The user data of iSfFileFmtMassLineValue.
struct SfMassLineUser {
  double chainage = 0.0;  // the section's chainage
  int massId = 0;         // the entry's mass type
  int exact = 0;          // 1 for the exact line, 0 for the other line
  char buf[256] = {};     // the value text
};
// Field values of a masses-line record: column 0 the chainage ("%.4f"), 1 the mass id, 2 the exact flag.
int iSfFileFmtMassLineValue(void* user, const void* line, int column, const char** text);

// Reading.
// Appends the sections of the text section to the set; 0 for a null set, else 1.
int boSfFileReadSections(AfDoc* doc, AfSect* sect, SfSectionSet* set);
// Attaches the line records to the mass entries of the set's sections; always 1.
int boSfFileReadMassesLines(AfDoc* doc, AfSect* sect, SfSectionSet* set);

// Bits of the found mask of vSfFileReadMassLineFields.
inline constexpr unsigned kSfMassLineHasChain = 1;
inline constexpr unsigned kSfMassLineHasMassId = 2;
inline constexpr unsigned kSfMassLineHasExact = 4;
// The current record's CHAIN (number), MASSID and EXACTLINE (integers); found (may be null) gets the
// bits of the fields the record holds. A missing field leaves its value at 0.
void vSfFileReadMassLineFields(AfDoc* doc, AfSect* sect, double* chainage, int* massId, int* exact,
                               unsigned* found);
