// Section lines from host lines: the way back from the host geometry in which the construction does
// its offsets, clips and parallel moves, and the upper or lower outline of a host polygon.
//
// In a host line that stands for a section line, x is the offset (negative left of the centre line)
// and y the height. Each element's data block holds the point's code in its first 32-bit word (the
// packed part code, negative on the left) and the point's flag bits in the low two bits of its second;
// an element of a line without element data stands for code 1 and flag bits 0. A two-point arc stretch
// gives its radius to the outer point of its segment: the point it starts at when that point lies on
// the left (negative code), else the point it ends at. An invisible stretch (kind 97) ends a part of
// the line, and the section line gets a gap point (same offset, height -99999, code 0) after the point
// it starts at. Host lines handed in are only read and stay the caller's; lines and section lines
// handed out are the caller's.
#pragma once

#include "roaddb/partcode.h"

struct SfSectionLine;
struct GrLine;
struct GrElm;
using GrPolygon = GrLine;

// The code and flag bits an element of a section-line host line stands for (code 1, flags 0 when the
// line carries no element data).
void vSfXsBuildElmGetCodeFlags(const GrLine* hostLine, const GrElm* elm, SfCode* code, int* flags);

// Clears the section line and appends one point per host element as above.
void vSfXsBuildSectLineFromLine(SfSectionLine* line, const GrLine* hostLine);
// The same, read from a temporary copy of the host line.
void vSfXsBuildSectLineFromLineCopy(SfSectionLine* line, const GrLine* hostLine);

// The boundary of a polygon as an open host line without the points that lie strictly within 1.0 of
// the polygon's top (bottom 0: the lower outline) or of its bottom (bottom non-zero: the upper
// outline). Each run of left-out points becomes one invisible stretch between the parts it separates.
// The walk of a ring starts just after a left-out run, so the result does not depend on where the ring
// starts, and each ring's outline runs from left to right whichever way the ring runs; the outlines of
// a polygon of several parts follow each other from left to right (by their first points), separated
// by invisible stretches. Null for a null polygon.
GrLine* SfXsBuildPolygonOutline(const GrPolygon* polygon, int bottom);
// A new standalone section line (no layer id yet) from the polygon's upper outline; null for a null
// polygon or when nothing of the outline is left.
SfSectionLine* SfXsBuildSectLineFromPolygon(const GrPolygon* polygon);
