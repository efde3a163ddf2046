#include "calc/steepface.h"

#include <cmath>

#include "roaddb/sectionpoint.h"

bool boSfXsIsSteepFace(double ax, double ay, double bx, double by) {
  const double run = std::fabs(bx - ax), rise = std::fabs(by - ay);
  return run <= kSfSteepFaceRun && rise > kSfSteepFaceSlope * run;
}

bool boSfXsPtsAreSteepFace(const SfSectionPoint* a, const SfSectionPoint* b) {
  if (!a || !b || !boSfSectPtIsDefined(a) || !boSfSectPtIsDefined(b)) return false;
  return boSfXsIsSteepFace(a->offset, a->height, b->offset, b->height);
}
