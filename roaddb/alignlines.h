// The alignment line set: the alignments of a road on a host line set.
//
// Every alignment is a line of the set's host line set; its plan geometry is the host line's
// elements. Each host line carries a user record SfAlignLineData (start chainage, owned vertical
// alignment, owned chain-equation vector), zero-filled by the host when the line is made, and a few
// named text fields in the host set's field list ("NAME", "GUID", "CL", ...). The centre line, the
// reference of all cross sections, is the first line whose "CL" reads as a non-zero integer.
//
// Lines are identified by their host identifier, compared on its low 32 bits as a signed number.
// SfAlignCreateLineWithId keeps identifiers ascending and refuses one that is taken; nothing else
// enforces order or uniqueness.
//
// Ownership: the set owns its host line set and, through the user records, the vertical alignments
// and chain-equation vectors; deleting a line or clearing the set frees them first. The database
// pointer is a back reference only. Plain setters of a line's vertical alignment or equations never
// free what they replace.
//
// Every operation accepts a null set, line or record: lookups then give null, readings 0, 0.0 or a
// null text, and writes do nothing.
//
// The road database holds a committed set and an edit copy in its alignment-line slot (pSfDbGet-,
// vSfDbSet-, pSfDbEdit-, vSfDbCommit-, vSfDbDiscardAlignLines, declared with the database). An edit
// copy made while nothing is committed holds one 2D line of identifier 1 with "CL" "1" and no NAME,
// and records no database until it is committed; a set stored or committed into the slot records it.
#pragma once

#include "roaddb/chaineq.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "vx2gr.h"

template <class T>
struct SfPartHooks;

struct SfDb;
struct SfVerLine;

struct SfAlignLineSet {
  GrLineSet* lines;  // host line set, owned; its lines carry SfAlignLineData
  SfDb* database;    // road database that holds the set, not owned; null until recorded
};

// User record of every host line of an alignment line set.
struct SfAlignLineData {
  double startChain;     // chainage of the line's first vertex
  SfVerLine* verLine;    // vertical alignment, owned, may be null; its owner is the line's set
  SfChainEqs* chainEqs;  // chain equations, owned, may be null
};

// Set life cycle.
SfAlignLineSet* SfAlignCreate();         // empty set with a new host line set; null without memory
SfPartHooks<SfAlignLineSet> SfAlignLineSetPartHooks();  // how the road database holds this part
SfAlignLineSet* SfAlignCreateDefault();  // the same with a centre line (SfAlignAddCentreLine)
void vSfAlignClear(SfAlignLineSet* set);  // frees every line's owned data, deletes every line
void vSfAlignFree(SfAlignLineSet** set);  // clears, deletes the host set and the record; nulls *set
// Target cleared, then a copy of every source line appended in source order (same kind and
// identifier, filled by vSfAlignCopyLine); the target records the given database.
void vSfAlignCopy(SfAlignLineSet* target, const SfAlignLineSet* source, SfDb* database);
// Replaces target line t by a copy of source line s: geometry, start chainage, vertical alignment
// (owner: the target set), chain equations and the application field values.
void vSfAlignCopyLine(SfAlignLineSet* target, GrLine* t, const SfAlignLineSet* source, const GrLine* s);

// Lines.
int iSfAlignNextLineId(const SfAlignLineSet* set);  // highest identifier + 1; 1 when none is 1 or more
GrLine* SfAlignCreateLineBefore(SfAlignLineSet* set, GrLine* before, int is3d);  // at the end for null
// New line with the identifier before the first line with a greater one; null when it is taken.
GrLine* SfAlignCreateLineWithId(SfAlignLineSet* set, int id, int is3d);
// A new 2D line with the next identifier, "CL" "1" and "NAME" "Arm, CL"; null when creation fails.
GrLine* SfAlignAddCentreLine(SfAlignLineSet* set);
GrLine* pSfAlignFindLineById(const SfAlignLineSet* set, int id);
GrLine* pSfAlignFindLineByName(const SfAlignLineSet* set, const char* name);  // exact, case-sensitive
GrLine* pSfAlignFindLineByGuid(const SfAlignLineSet* set, const char* guid);  // exact
GrLine* pSfAlignFindLineByPCode(const SfAlignLineSet* set, SfCode code);
GrLine* pSfAlignFindCentreLine(const SfAlignLineSet* set);
void vSfAlignDeleteLine(SfAlignLineSet* set, GrLine* line);
void vSfAlignDeleteLineById(SfAlignLineSet* set, int id);
void vSfAlignDeleteOtherLines(SfAlignLineSet* set);  // every line that is not a centre line
void vSfAlignSortByPCode(SfAlignLineSet* set);       // stable: equal codes keep their order
void vSfAlignMarkLimitationLines(SfAlignLineSet* set);  // "LIMITATION_LINE" "1" on non-centre lines

// Per-line user data.
double dSfAlignLineGetStartChain(const GrLine* line);
void vSfAlignLineSetStartChain(GrLine* line, double chain);
SfVerLine* pSfAlignLineGetVerLine(const GrLine* line);
// Stores the pointer (the previous one is not freed); a vertical alignment given gets owner := set.
void vSfAlignLineSetVerLine(SfAlignLineSet* owner, GrLine* line, SfVerLine* verLine);
void vSfAlignLineFreeVerLine(GrLine* line);
SfChainEqs* pSfAlignLineGetChainEqs(const GrLine* line);
// Ownership of the vector passes to the line (the previous one is not freed); a line without a user
// record takes nothing and the caller keeps the vector.
void vSfAlignLineSetChainEqs(GrLine* line, SfChainEqs* eqs);
void vSfAlignLineFreeChainEqs(GrLine* line);

// Per-line fields: getters give the host's field text, null when the field is missing; setters set
// the field, adding it to the list when missing.
const char* sSfAlignLineGetName(const GrLineSet* lines, const GrLine* line);
void vSfAlignLineSetName(GrLineSet* lines, GrLine* line, const char* name);
const char* sSfAlignLineGetGuid(const GrLineSet* lines, const GrLine* line);
void vSfAlignLineSetGuid(GrLineSet* lines, GrLine* line, const char* guid);
int iSfAlignLineIsCentre(const GrLineSet* lines, const GrLine* line);  // integer reading of "CL", 0 for none
void vSfAlignLineSetCentre(GrLineSet* lines, GrLine* line, int flag);  // "1" or ""
bool boSfAlignLineIsInvisible(const GrLineSet* lines, const GrLine* line);  // "INVISIBLE" begins with '1'
void vSfAlignLineSetInvisible(GrLineSet* lines, GrLine* line, bool flag);  // "1" or "0"
const char* sSfAlignLineGetPCodeText(const GrLineSet* lines, const GrLine* line);
SfCode iSfAlignLineGetPCode(const GrLineSet* lines, const GrLine* line);  // 0 when "PCODE" is missing
void vSfAlignLineSetPCode(GrLineSet* lines, GrLine* line, SfCode code);
const char* sSfAlignLineGetExtModel(const GrLineSet* lines, const GrLine* line);
void vSfAlignLineSetExtModel(GrLineSet* lines, GrLine* line, const char* model);
const char* sSfAlignLineGetExtPCodeText(const GrLineSet* lines, const GrLine* line);
SfCode iSfAlignLineGetExtPCode(const GrLineSet* lines, const GrLine* line);  // 0 when missing
void vSfAlignLineSetExtPCode(GrLineSet* lines, GrLine* line, SfCode code);
int iSfAlignLineGetLimitation(const GrLineSet* lines, const GrLine* line);  // integer reading, 0 for none
void vSfAlignLineSetLimitation(GrLineSet* lines, GrLine* line);      // always "1"
// Every application field of the line that holds a non-empty value is set to the empty text.
void vSfAlignLineClearFields(GrFields* fields, GrLine* line);

// Labels in the thread's formatting buffer (sStrFormatTemp), valid until its next use on the
// thread: "%d-%s" of the identifier and the NAME, and "%s %s" of the PCODE text and the NAME. A
// line without NAME shows an empty name.
const char* sSfAlignLineGetIdLabel(const GrLineSet* lines, const GrLine* line);
const char* sSfAlignLineGetCodeLabel(const GrLineSet* lines, const GrLine* line);

// Set-level queries.
bool boSfAlignHasOtherLines(const SfAlignLineSet* set);  // some line is not a centre line
bool boSfAlignHasVerLine(const SfAlignLineSet* set);     // some vertical alignment holds a point
SfVerLine* pSfAlignGetCentreVerLine(const SfAlignLineSet* set);

// Road-database conveniences, all on the committed set.
GrLine* pSfDbGetCentreLine(const SfDb* db);        // null without a set or a centre line
SfVerLine* pSfDbGetCentreVerLine(const SfDb* db);  // the centre line's vertical alignment, or null
// Attaches the vertical alignment to the centre line (owner: the committed set; one already attached
// is not freed). Without a set or a centre line nothing happens and the caller keeps it.
void vSfDbSetCentreVerLine(SfDb* db, SfVerLine* verLine);
SfChainEqs* pSfDbGetCentreChainEqs(const SfDb* db);  // the centre line's chain equations, or null
// The reference line of a string-lines layer: in string-line mode (CALCMODE 3) the centre line of the
// layer's line set in the committed design data's string-line layers; otherwise, or when any of these
// is missing, the database's own centre line.
GrLine* pSfDbGetRefLine(const SfDb* db, SfLayerId layer);
SfVerLine* pSfDbGetRefVerLine(const SfDb* db, SfLayerId layer);  // its vertical alignment, or null
