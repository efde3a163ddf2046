#include "calc/surfaceedge.h"

#include <cmath>

#include "roaddb/partcode.h"

void vSfXsNormEdgeSlope(double* slope, double line0Slope) {
  if (!slope) return;
  double s = -std::fabs(*slope);
  if (s == 0.0 || !(s > kSfDefinedAbove)) s = kSfUndefinedD;
  if (line0Slope > kSfDefinedAbove && (s <= kSfDefinedAbove || line0Slope < s)) s = line0Slope;
  *slope = s;
}
