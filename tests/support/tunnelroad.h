// Test support: a cross section on a road with a road surface group, for the tunnel profile, tunnel
// stage and tunnel clipping tests.
//
// TunnelRoad is a CalcSection (section at chainage 100 on a straight centre line at height 100) whose
// design data hold the SURFGEN group of layer (1, 0) with the surfaces given (number, width, slope, the
// same along the whole road), a layer-name list and an empty tunnel parameter table. Range adds a
// parameter range from chainage 0 to 1000 with a record of its own. HostPts reads a host line back as
// points with code and the signed radius of the stretch that ends at the point.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "design/design.h"
#include "design/surfgen.h"
#include "design/tunnelparam.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "vx2gr.h"

namespace vnt_test {

struct SurfaceRow {
  int number;    // part code, negative on the left
  double width;  // width
  double slope;  // outward slope
};

struct TunnelRoad {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  SfSurfGroup* group = nullptr;
  SfTunnelParamData* params = SfTunnelParamDataCreate();

  explicit TunnelRoad(const std::vector<SurfaceRow>& surfaces = {{-10100, 4.5, 0.0}, {10100, 4.5, 0.0}}) {
    cs.SetCentreHeight(100.0);
    SfSurfGenList* list = SfSurfGenCreate();
    vSfDesignSetSurfGen(design, list);
    group = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 0));
    vSfSurfGroupSetRefHeight(group, 0.0f);
    for (const SurfaceRow& r : surfaces) {
      SfSurface* s = pSfSurfGroupAddSurface(group, r.number);
      pSfSurfaceAddPoint(s, 0.0, r.width, r.slope);
      pSfSurfaceAddPoint(s, 1000.0, r.width, r.slope);
    }
    vSfDbSetDesign(cs.db, design);
    vSfDbSetLayerNames(cs.db, SfLayerNamesCreate());
    vSfDbSetTunnelParamData(cs.db, params);
  }

  SfDb* db() const { return cs.db; }
  SfSection* section() const { return cs.section; }

  // A layer's range over the whole road with its own record (defaults), the road codes given.
  SfTunnelParamRange* Range(int layerNumber, int type, int leftCode = -10100, int rightCode = 10100) {
    SfTunnelParamLayer* layer = pSfTunnelParamLayerFind(params, lSfLayerIdMake(1, layerNumber));
    if (!layer) layer = pSfTunnelParamLayerAdd(params, lSfLayerIdMake(1, layerNumber));
    SfTunnelParamRange* r = pSfTunnelParamRangeAddAt(layer, 0.0);
    r->to = 1000.0;
    vSfTunnelParamRangeSetType(r, type);
    vSfTunnelParamRangeSetRoadPCodes(r, lIntRangeMake(leftCode, rightCode));
    vSfTunnelParamRangeSetInfo(r, SfTunnelParamInfoCreate());
    return r;
  }
  SfTunnelParamLayer* Layer(int layerNumber) const {
    return pSfTunnelParamLayerFind(params, lSfLayerIdMake(1, layerNumber));
  }
};

// A host line's point with its code and the signed radius of the stretch that ends there.
struct HostPt {
  double x;
  double y;
  int32_t code;
  double arc;
};

inline std::vector<HostPt> HostPts(const GrLine* line) {
  std::vector<HostPt> out;
  const GrElm* prev = nullptr;
  for (const GrElm* e = LiElmGetFirst(line); e; prev = e, e = LiElmGetNext(e)) {
    const GeoPoint2d* p = pLiElmGetP2d(line, e);
    int32_t code = 0;
    if (const void* d = LiElmGetData(line, e)) std::memcpy(&code, d, sizeof code);
    double r = 0.0;
    int large = 0;
    if (!prev || !boLiElmGet2pArc(line, prev, &r, &large)) r = 0.0;
    out.push_back({p->x, p->y, code, r});
  }
  return out;
}

}  // namespace vnt_test
