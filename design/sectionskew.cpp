#include "design/sectionskew.h"

#include <atomic>

#include "design/tableshape.h"
#include "roaddb/sectionset.h"

namespace {

// Relaxed atomic: one writer at a time by contract; atomic only so that a stray reader is no data race.
std::atomic<double> g_skewAngle{0.0};

}  // namespace

void vSfDesignSetSectionSkew(const GrLine* line, const SfSection* section) {
  vSfDesignSetSkewAngle(dSfSectGetSkewAngle(line, section));
}

void vSfDesignSetSkewAngle(double angle) { g_skewAngle.store(angle, std::memory_order_relaxed); }

double dSfDesignGetSkewAngle() { return g_skewAngle.load(std::memory_order_relaxed); }

void vSfDesignClearSectionSkew() { vSfDesignSetSkewAngle(0.0); }

double dSfDesignSkewFactor() { return dSfSectSkewFactor(dSfDesignGetSkewAngle()); }

double dSfDesignSkewSlope(double s) { return boSfTableIsDefined(s) ? s * dSfDesignSkewFactor() : s; }

double dSfDesignSkewWidth(double w) { return boSfTableIsDefined(w) ? w / dSfDesignSkewFactor() : w; }

int boSfSectHasFlag8(const SfSection* section) { return section && boSfSectHasFlag(section, kSfSectLocked) ? 1 : 0; }
