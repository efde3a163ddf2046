// Elevation-difference tables (DIFFALTITUDES) of vertical alignments.
//
// A table is a list of chainage intervals, each with a height difference; inside an interval the
// height of the alignment is taken from the road's cross sections, lifted by the interval's value.
// Intervals are closed. Items stay in the order in which they were inserted. A table is owned by its
// vertical alignment (SfVerLine), which frees and copies it with itself.
#pragma once

#include "foundation/linklist.h"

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

struct SfVerLine;

// Height of a vertical alignment at a chainage, the one height entry that honours its table. This
// body gives the plain height of the points and curves (dSfVerLineCalcHeight); the lift inside the
// table's intervals, which reads the road's cross sections, is not applied yet.
double dSfVerLineHeight(const SfVerLine* verLine, double chain);
