// The lowest pavement layer shaped by a special grading (SPECIALGRADINGS) in superstructure mode 1.
//
// The grading record at the section's chainage gives, per point code of each side, a depth below line 0
// and a slope. Walking a side's entries from the innermost outward, each entry G with the line-0 point P
// at or beyond its code and P's inner neighbour Q puts a layer point at Q's offset, the depth below Q,
// and lets the layer run on from there along G's slope to a far point, which the next entry pulls back
// to its own Q (with a vertical step where the depths differ by more than 0.01). Where the package
// surface of a point runs empty the layer is closed by the intermediate stone slope and pauses with a
// gap point, or ends for good when no entry further out has a depth. The last far point of a side is
// brought onto the side stone slope from the road's edge, else onto the area below line 0. A grading
// given on one side only carries its innermost crossfall across to the other.
//
// Invariants: far points lie 1000000.0 out (closer for slopes so steep that the height would otherwise
// drop 50000.0 or more, which would read as a gap point) and never outlive the build; the layer line
// is (CALCTHEO, layer number) and is left only with two points or more; the slope constructions write
// line 5, which the build tidies. Every walk stops at the end of its line or list: the side walk over
// the entries looks each entry up on line 0 once and walks line 0 outward from it no further than the
// next entry's code. The corridor polygon is the build's own and is freed on every way out.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSpecialGradings;
struct SfSpecialGradingPt;

// Builds the layer line of the layer number from the SPECIALGRADINGS record at the section's chainage;
// nothing without the table, a record, line 0, or when the section has the layer line already.
void vSfXsBuildSpecialGradingLayer(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber);

// One entry's points on the side's end of the layer line: with O the side's outermost layer point (by
// its code's sign), P the line-0 point at or beyond the code and Q P's inner neighbour:
// - without P or Q, O is removed and the result is null;
// - a defined O moves to Q's offset at the height of its inner segment there, and a depth that puts
//   the layer more than 0.01 away from that height adds a point at Q's offset, the depth below Q, with
//   Q's code raised by 1 in the minor part (restarted cleared);
// - a gap point O sets restarted; with a gap O or none, a point at Q's offset, the depth below Q, with
//   Q's code is added (nothing and null with an undefined depth, for there is nothing to go on from);
// then the far point, along the slope from the last point with the entry's code, is added and
// returned. restarted may be null.
SfSectionPoint* pSfXsAddGradingPoint(SfSectionLine* layer, int side, SfCode code, double depth, double slope,
                                     const SfSectionLine* line0, bool* restarted);

// From the entry outward on the side, whether an entry has a defined depth at the section's chainage
// and a line-0 point inside its code.
bool boSfXsOuterGradingDefined(const SfSection* section, const SfSpecialGradings* table,
                               const SfSpecialGradingPt* entry, const SfSectionLine* line0, int side);
