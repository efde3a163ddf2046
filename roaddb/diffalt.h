// Elevation-difference tables (DIFFALTITUDES) of vertical alignments, and the height entries of an
// alignment at a chainage.
//
// A table is a list of chainage intervals, each with a height difference; inside an interval the
// height of the alignment is taken from the road's committed cross sections (the physical height at
// offset 0.0), lifted by the interval's value. Intervals are closed. Items stay in the order in which
// they were inserted; pSfDiffAltAdd inserts by from-chainage, so a table built through it alone is
// ordered by from. A table is owned by its vertical alignment (SfVerLine), which frees and copies it
// with itself.
//
// Heights: the vertical alignment with its table first, the line's own 3D geometry as a fall-back;
// -99999.0 when nothing gives a height. Every missing piece (no owner set, no database, no table, no
// interval, no section, no physical height at a section) falls back to the plain vertical-alignment
// height. The entries read the committed cross sections at call time and keep no cache.
#pragma once

#include "foundation/interpolate.h"
#include "foundation/linklist.h"

struct GrLine;
struct SfDb;
struct SfSection;
struct SfVerLine;

struct SfDiffAltItem {
  SLinkNode link;  // next item
  double from;     // first chainage of the interval
  double to;       // last chainage of the interval
  double value;    // height difference added to the section height inside the interval
};

struct SfDiffAlt {
  SLinkList items;  // SfDiffAltItem objects, heap-allocated, no pool
};

// New empty table; null when memory runs out.
SfDiffAlt* SfDiffAltCreate();
// Frees every item and the table and nulls the caller's pointer; null: nothing.
void vSfDiffAltFree(SfDiffAlt** table);
// The target's items are freed, then copies of the source's items appended in order.
void vSfDiffAltCopy(SfDiffAlt* target, const SfDiffAlt* source);

// The vertical alignment's table; the setter neither frees the old table nor checks the new one.
SfDiffAlt* pSfVerLineGetDiffAlt(const SfVerLine* verLine);
void vSfVerLineSetDiffAlt(SfVerLine* verLine, SfDiffAlt* table);

// Items.
SfDiffAltItem* pSfDiffAltGetFirst(const SfDiffAlt* table);
SfDiffAltItem* pSfDiffAltGetNext(const SfDiffAltItem* item);
// A new zeroed item before the given one (appended for null); null when memory runs out.
SfDiffAltItem* pSfDiffAltInsertBefore(SfDiffAlt* table, SfDiffAltItem* before);
// A new item in front of the first whose from is greater than the chainage (appended when none), with
// the interval (chainage, 0.0) and value 0.0.
SfDiffAltItem* pSfDiffAltAdd(SfDiffAlt* table, double chain);
void vSfDiffAltRemove(SfDiffAlt* table, SfDiffAltItem* item);  // unlinks and frees
DblRange* pSfDiffAltGetInterval(DblRange* out, const SfDiffAltItem* item);  // {from, to}
void vSfDiffAltSetInterval(SfDiffAltItem* item, const DblRange* interval);
double dSfDiffAltGetValue(const SfDiffAltItem* item);
void vSfDiffAltSetValue(SfDiffAltItem* item, double value);
// Comparator over pointers to item pointers: 1 when the first from is greater (even by less than
// 1e-5), else 0 when both are equal by the tolerance compare, else -1.
int iSfDiffAltCompare(const void* a, const void* b);
// The first item with from <= chain <= to (exact compares); null when none.
SfDiffAltItem* pSfDiffAltFindAt(const SfDiffAlt* table, double chain);
int iSfDiffAltIndexOf(const SfDiffAlt* table, const SfDiffAltItem* item);  // 0-based; -1 null table or absent

// Heights.
// The height of a vertical alignment at a chainage with its elevation differences, and its grade
// (optional). Inside an interval: the physical height at offset 0.0 of the first committed cross
// section at or after the chainage, plus the interval's value; within 0.0005 of that section its
// height, else the straight interpolation from the section before it. The grade there is 0.0, and a
// warning ("Not able calc verline slope on diffaltitudes (chain %.3f)") is shown at most once per
// warn-once key on a thread. Outside every interval the plain height of points and curves.
double dSfVerLineHeightWithDiffAlt(const SfVerLine* verLine, double chain, double* grade);
double dSfVerLineHeight(const SfVerLine* verLine, double chain);
// The vertical alignment's height (with its elevation differences); when that is undefined, the line's
// own height (dSfAlignLineHeightAt). Either may be null.
double dSfVerLineHeightOrLine(const SfVerLine* verLine, const GrLine* line, double chain);
// The same with the grade (optional), the line's through dSfAlignLineHeightGradeAt.
double dSfVerLineHeightGradeOrLine(const SfVerLine* verLine, const GrLine* line, double chain, double* grade);
// True when the section's chainage needs no physical height (no centre-line vertical alignment, no
// table, no interval holding it) or when the section has a physical height at offset 0.0.
bool boSfDiffAltCheckSection(const SfDb* db, const SfSection* section);
