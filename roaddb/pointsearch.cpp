#include "roaddb/pointsearch.h"

#include <cmath>

namespace {

SfSectionPoint* Next(const SfSectionPoint* p) { return pSfSectPtGetNext(p); }

}  // namespace

SfSectionPoint* pSfSectLineFindCode(const SfSectionLine* line, SfCode code) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (iSfSectPtGetCode(p) == code) return p;
  return nullptr;
}

SfSectionPoint* pSfSectLineFindOffset(const SfSectionLine* line, float offset) {
  return pSfSectLineFindOffsetTol(line, offset, 0.001);
}

SfSectionPoint* pSfSectLineFindOffsetTol(const SfSectionLine* line, float offset, double tol) {
  double t = std::fabs(tol);
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p))
    if (std::fabs(static_cast<double>(p->offset - offset)) < t) return p;
  return nullptr;
}
