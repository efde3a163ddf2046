// Tunnel rotation at a chainage and tunnel profiles from section lines.
#include "calc/tunnel.h"

#include "design/design.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

// The road surface's cross slope at the part code and chainage, its sign reversed on the left.
double SurfaceSlope(const SfDesign* design, SfCode code, double chainage) {
  const SfSurfGroup* group = pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(1, 0));
  const SfSurface* surface = group ? pSfSurfGroupFindSurface(group, code) : nullptr;
  double width = 0.0, slope = 0.0;
  if (!surface || !iSfSurfaceWidthSlopeAt(surface, chainage, &width, &slope, 0)) return 0.0;
  return code < 0 ? -slope : slope;
}

}  // namespace

double dSfXsBuildTunnelRotationAtChain(const SfDb*, const SfDesign* design, const SfTunnelData* rotationData,
                                       double chainage) {
  const SfTunnelRotation* next = pSfTunnelRotFindAtOrAfter(rotationData, chainage);
  if (!next) return kSfUndefinedD;
  const double cNext = dSfTunnelRotGetChain(next);
  const SfTunnelRotation* prev = boGeoEqual(chainage, cNext) ? next : pSfTunnelRotGetPrev(next);
  if (!prev) return kSfUndefinedD;
  const double cPrev = dSfTunnelRotGetChain(prev);
  const double w = SurfaceSlope(design, iSfTunnelRotGetPCode(prev), chainage);
  const double vPrev = dSfTunnelRotGetValue(prev), vNext = dSfTunnelRotGetValue(next);
  if (!(vPrev > kSfDefinedAbove && vNext > kSfDefinedAbove)) return w;
  const double t = boGeoEqual(cNext, cPrev) ? 0.0 : (chainage - cPrev) / (cNext - cPrev);
  return w + vPrev + t * (vNext - vPrev);
}

void vSfXsBuildTunnelBlockFromSectLine(const SfSectionLine* line, SfTunnelSurface* surface) {
  if (!surface) return;
  vSfTunnelSurfClear(surface);
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfCode code = iSfSectPtGetCode(p);
    vSfTunnelPtSetAll(pSfTunnelPtAdd(surface, code), code, p->offset, p->height, p->arc, iSfSectPtGetFlags(p));
  }
}
