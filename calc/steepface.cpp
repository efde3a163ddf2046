/*
 * Classifies line pieces as steep faces by comparing width and rise against two fixed limits.
 */
#include "calc/steepface.h"

#include <cmath>

#include "roaddb/sectionpoint.h"

bool boSfXsIsSteepFace(double ax, double ay, double bx, double by) {
  return std::fabs(bx - ax) <= kSfSteepFaceRun && boSfXsIsFaceSteep(ax, ay, bx, by);
}

bool boSfXsIsFaceSteep(double ax, double ay, double bx, double by) {
  // Multiplying avoids dividing by a zero width: a 0.005 wide piece must rise over 0.1, and
  // coincident points give false.
  return std::fabs(by - ay) > kSfSteepFaceSlope * std::fabs(bx - ax);
}

bool boSfXsPtsAreSteepFace(const SfSectionPoint* a, const SfSectionPoint* b) {
  if (!a || !b || !boSfSectPtIsDefined(a) || !boSfSectPtIsDefined(b)) return false;
  return boSfXsIsSteepFace(a->offset, a->height, b->offset, b->height);
}
