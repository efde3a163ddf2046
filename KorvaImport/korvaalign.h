// The alignment readers of the KORVA import: the design model's alignments into the road database's
// alignment line set, and its elevation-difference table onto the centre line's vertical alignment.
//
// Every alignment is one 2D line of the set keyed by the alignment's id (x east, y north, z 0), with
// NAME and GUID set when the line is made; the reference alignment's line carries CL "1". Its plan
// geometry is a chain of straights, two-point arcs and clothoids through the element end points; its
// vertical angle points become the line's vertical alignment (circular curves of the given radius).
//
// Ownership: whatever a reader makes either hangs on a line of the set (and so belongs to the road
// database) or is freed before the reader returns; an elevation-difference table read while there is
// no centre line is logged and dropped.
#pragma once

#include <cstdio>

struct SfDb;
struct KorvaReadContext;
namespace KvDesignModel {
class CInData;
}  // namespace KvDesignModel

// Reads the alignments: with reference non-zero only the reference alignment, else every other one;
// horizontal and vertical select the plan and the vertical geometry. The number of alignments
// processed; 0 when the database has no alignment line set.
int vKorvaReadAlignments(const KvDesignModel::CInData* in, FILE* log, SfDb* db, int reference, int horizontal,
                         int vertical);
// Replaces the centre line's elevation-difference table by the model's entries; 1 when an entry was read.
int vKorvaReadElevationDiffs(const KvDesignModel::CInData* in, FILE* log, SfDb* db);

// The three alignment passes of the import driver, each run only under its import flag: the reference
// alignment's plan (1), its vertical geometry with the elevation differences (2), the other alignments (8).
void vKorvaReadRefAlignPlan(KorvaReadContext& c);
void vKorvaReadRefAlignVertical(KorvaReadContext& c);
void vKorvaReadOtherAlignments(KorvaReadContext& c);
