// KORVA special-grading sides: the side constructions a KORVA special grading lays out from the road's
// surfaces, and the continuation of a slope onto a rising reference segment that other stages use
// when a slope meets nothing.
#pragma once

struct SfSectionLine;
struct SfSectionPoint;

// Continues the line from its end point along slope onto the first reference segment that rises
// toward it. Seam: the continuation is not part of the system yet, so it always answers false and
// leaves the line unchanged; callers then go on as when no rising segment is met.
inline bool boSfXsSlopeToRisingRef(SfSectionLine* /*line*/, const SfSectionPoint* /*end*/, int /*side*/,
                                   double /*slope*/, int /*mode*/, const SfSectionLine* /*reference*/) {
  return false;
}
