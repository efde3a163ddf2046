// KORVA special-grading sides: the side constructions a KORVA special grading lays out from the road's
// surfaces, and the continuation of a slope onto a rising reference segment that other stages use
// when a slope meets nothing.
//
// Sides are 1 left and 2 right; slopes are rise per unit of horizontal distance outward. A ray runs
// 1000000.0 from its start; a ray and a segment's extension cross only within [0, 1) of both
// (iGeoSegmentsIntersect). New points are appended at the outer end of the side; the reference line
// is only read.
#pragma once

struct SfAlignLineSet;
struct SfKorvaGradingSect;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// The slope of a surface section at chainage by its slope method: 0 the interpolated slope; 1 and 2
// the section's slope value read as a point code a.bbcc (signed for the side): the outward slope of
// the reference line's segment that ends at the point of that code, or at the point just inside
// where it would lie; 3 the outward slope of the bottom line's segment at targetOffset (a point lying
// exactly at the offset uses the segment inside it). False, slope left -99999, for any other method or
// when the slope cannot be determined (no section, point, segment, or a vertical segment).
bool boSfXsKorvaSectSlope(const SfKorvaGradingSect* sect, double chainage, const SfSectionLine* bottomLine,
                          double* slope, double targetOffset, const SfSectionLine* referenceLine, int side);

// The width and slope of the next piece of a grading side from cur, by the section's width method: 0
// the interpolated width; 1 and 2 the distance outward from cur to the reference point of the width
// code (or the point just inside it); 3 the distance along the section to the crossing with the width
// alignment line; 4 as 3, and when that alignment's vertical profile gives a height at the crossing the
// slope runs from cur to it (fromAlignment 1). Otherwise the slope comes from boSfXsKorvaSectSlope at
// cur's offset plus the width outward. A defined nonzero beam slope turns the width into the distance
// to where the grading slope (from cur, lowered by the elevation unless startedBefore) meets the beam
// rising from the reference line at the width's end; a defined width offset is added last. elevation
// receives the section's elevation. width and slope are -99999 when undefined. True for layer 2 as
// soon as cur is given, for other layers only when both width and slope are defined.
bool boSfXsKorvaSectWidthSlope(const SfKorvaGradingSect* sect, const SfSection* section, const SfSectionLine* line,
                               const SfSectionPoint* cur, double* width, double* slope, double* elevation,
                               const SfSectionLine* referenceLine, int side, const SfSectionLine* bottomLine,
                               const SfAlignLineSet* alignLines, int* fromAlignment, bool layer2,
                               bool startedBefore);

// Continues the line from the point end along slope onto the first reference point P of the side
// (walking outward from the side's innermost point) whose code has a major part of 4 or more and is
// not a 5.99 bench code, whose inner neighbour Q exists and whose inner segment Q-P does not fall
// outward, where the ray from end crosses the extension of Q-P beyond Q. Appends the crossing with
// code and then Q with code's minor part raised by one; true then. False, with the line unchanged,
// when no reference point qualifies or any argument is missing.
bool boSfXsSlopeToRisingRef(SfSectionLine* line, const SfSectionPoint* end, int side, double slope, int code,
                            const SfSectionLine* reference);
