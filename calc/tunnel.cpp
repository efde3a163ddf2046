// Tunnel rotation at a chainage and tunnel profiles from section lines.
#include "calc/tunnel.h"

#include "calc/owners.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "design/tunneldata.h"
#include "roaddb/alignlines.h"
#include "roaddb/longsection.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// The road surface's cross slope at the section for the part code, its sign reversed on the left;
// 0.0 when the section, the design data, the group of layer (1, 0), its surface of the code or the
// width and slope there are missing. A slope the design tables leave undefined adds nothing.
double SurfaceSlope(const SfDb* db, const SfDesign* design, const SfSection* section, SfCode code) {
  if (!section || !design) return 0.0;
  const SfSurfGroup* group = pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(1, 0));
  const SfSurface* surface = group ? pSfSurfGroupFindSurface(group, code) : nullptr;
  if (!surface) return 0.0;
  const int side = code < 0 ? kSfSideLeft : kSfSideRight;
  const SfSectionLine* line = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
  const SfSectionPoint* point = pSfSectLineFindCode(line, code);
  const SfSectionPoint* inner = point ? pSfSectPtStepIn(point, side) : nullptr;
  double width = 0.0, slope = 0.0;
  if (!boSfSurfaceGetSectWidthSlope(db, group, surface, section, inner, &width, &slope, nullptr)) return 0.0;
  if (!(slope > kSfDefinedAbove)) return 0.0;
  return side == kSfSideLeft ? -slope : slope;
}

}  // namespace

double dSfXsBuildTunnelRotationInSect(const SfDb* db, const SfDesign* design, const SfSection* section,
                                      double chainage, const SfTunnelData* rotationData) {
  const SfTunnelRotation* next = pSfTunnelRotFindAtOrAfter(rotationData, chainage);
  if (!next) return kSfUndefinedD;
  const double cNext = dSfTunnelRotGetChain(next);
  const SfTunnelRotation* prev = boGeoEqual(chainage, cNext) ? next : pSfTunnelRotGetPrev(next);
  if (!prev) return kSfUndefinedD;
  const double cPrev = dSfTunnelRotGetChain(prev);
  const double w = SurfaceSlope(db, design, section, iSfTunnelRotGetPCode(prev));
  const double vPrev = dSfTunnelRotGetValue(prev), vNext = dSfTunnelRotGetValue(next);
  if (!(vPrev > kSfDefinedAbove && vNext > kSfDefinedAbove)) return w;
  const double t = boGeoEqual(cNext, cPrev) ? 0.0 : (chainage - cPrev) / (cNext - cPrev);
  return w + vPrev + t * (vNext - vPrev);
}

double dSfXsBuildTunnelRotationAtChain(const SfDb* db, const SfDesign* design, const SfTunnelData* rotationData,
                                       double chainage) {
  const SfSectionSet* set = pSfDbGetCrossSections(db);
  if (!set) return dSfXsBuildTunnelRotationInSect(db, design, nullptr, chainage, rotationData);
  if (const SfSection* at = pSfSectsFindAtChainage(set, chainage))  // within 0.0005
    return dSfXsBuildTunnelRotationInSect(db, design, at, chainage, rotationData);
  // No section here: one made for the chainage with the road surface between its neighbours.
  SfCalcSectionPtr temp(SfSectCreate());
  if (!temp) return dSfXsBuildTunnelRotationInSect(db, design, nullptr, chainage, rotationData);
  temp->chainage = chainage;
  SfSectionLine* line = pSfSectAddLineSorted(temp.get(), lSfLayerIdMake(1, 0));
  const SfSection* after = pSfSectsFindFrom(set, chainage);
  const SfSection* before = after ? pSfSectGetPrev(after) : nullptr;
  int tilted = 0;
  if (line && before &&
      boSfSectLineInterpolate(line, chainage, before, after, pSfDbGetCentreLine(db), pSfDbGetCentreVerLine(db), 0,
                              &tilted, nullptr) &&
      tilted)
    temp->flags = kSfSectTilted;
  return dSfXsBuildTunnelRotationInSect(db, design, temp.get(), chainage, rotationData);
}

void vSfXsBuildTunnelBlockFromSectLine(const SfSectionLine* line, SfTunnelSurface* surface) {
  if (!surface) return;
  vSfTunnelSurfClear(surface);
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfCode code = iSfSectPtGetCode(p);
    vSfTunnelPtSetAll(pSfTunnelPtAdd(surface, code), code, p->offset, p->height, p->arc, iSfSectPtGetFlags(p));
  }
}
