#include "calc/gradedlayers.h"

#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "roaddb/partcode.h"

namespace {
constexpr double kClipTol = 0.005;
}  // namespace

bool boSfXsClipAtLinesOrPolygon(SfSectionLine* line, const SfSectionLine* lineA, const SfSectionLine* lineB,
                                const GrPolygon* polygon, int side) {
  if (!line) return false;
  bool clipped = false;
  if (lineA && boSfXsBuildClipAtLine(line, lineA, side, kClipTol, kSfUndefined)) clipped = true;
  if (lineB && boSfXsBuildClipAtLine(line, lineB, side, kClipTol, kSfUndefined)) clipped = true;
  if (!clipped && polygon) clipped = boSfXsBuildClipAtPolygon(line, polygon, side) != 0;
  return clipped;
}
