// Section lines from host lines: the way back from the host geometry in which the construction does
// its offsets, clips and parallel moves.
//
// In a host line that stands for a section line, x is the offset (negative left of the centre line)
// and y the height. Each element's data block holds the point's code in its first 32-bit word (the
// packed part code, negative on the left) and the point's flag bits in the low two bits of its second;
// an element without a data block stands for code 1 and flag bits 0. A two-point arc stretch gives its
// radius to the outer point of its segment: the point it starts at when that point lies on the left
// (negative code), else the point it ends at. An invisible stretch (kind 97) ends a part of the line,
// and the section line gets a gap point (same offset, height -99999, code 0) after the point it starts
// at. The host line is only read and stays the caller's.
#pragma once

struct SfSectionLine;
struct GrLine;

// Clears the section line and appends one point per host element as above.
void vSfXsBuildSectLineFromLine(SfSectionLine* line, const GrLine* hostLine);
