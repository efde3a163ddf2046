#include "design/sectionskew.h"

#include <atomic>
#include <cmath>

#include "design/tableshape.h"
#include "foundation/geo.h"
#include "roaddb/alignstation.h"
#include "roaddb/sectionset.h"

namespace {

// Relaxed atomic: one writer at a time by contract; atomic only so that a stray reader is no data race.
std::atomic<double> g_skewAngle{0.0};

}  // namespace

void vSfDesignSetSectionSkew(const GrLine* line, const SfSection* section) {
  double halfTurn = 0.0;
  GeoPoint2d point;
  double dir = 0.0;
  if (!line || !section || !boSfSectHasFlag(section, kSfSectSkewed) ||
      !boSfAlignLineGetPointAtChain(line, section->chainage, &point, &dir, &halfTurn))
    halfTurn = 0.0;
  vSfDesignSetSkewAngle(halfTurn);
}

void vSfDesignSetSkewAngle(double angle) { g_skewAngle.store(angle, std::memory_order_relaxed); }

double dSfDesignGetSkewAngle() { return g_skewAngle.load(std::memory_order_relaxed); }

void vSfDesignClearSectionSkew() { vSfDesignSetSkewAngle(0.0); }

double dSfDesignSkewFactor() {
  const double a = dSfDesignGetSkewAngle();
  if (a >= 0.01) return std::sin(kGeoHalfPi - a);
  if (a <= -0.01) return std::sin(a + kGeoHalfPi);
  return 1.0;
}

double dSfDesignSkewSlope(double s) { return boSfTableIsDefined(s) ? s * dSfDesignSkewFactor() : s; }

double dSfDesignSkewWidth(double w) { return boSfTableIsDefined(w) ? w / dSfDesignSkewFactor() : w; }

int boSfSectHasFlag8(const SfSection* section) { return section && boSfSectHasFlag(section, kSfSectLocked) ? 1 : 0; }
