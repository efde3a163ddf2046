// The tunnel stage: tunnel lines from the tunnel parameters and from the tunnel data.
#include "calc/tunnelstage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "calc/owners.h"
#include "calc/profilecross.h"
#include "calc/sectlinefromhost.h"
#include "calc/stages.h"
#include "calc/tunnelprofile.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "foundation/str.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"

namespace {

constexpr int kRefLayer = 30;        // the reference tunnel layer
constexpr double kClipTol = 0.005;   // cut of a tunnel surface at its clip layer

SfLayerId RefId() { return lSfLayerIdMake(1, kRefLayer); }

SfSectionLine* TheoLine(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number));
}

SfTunnelParamRange* RangeAt(const SfTunnelParamLayer* layer, double chainage) {
  return layer ? pSfTunnelParamRangeFind(layer, chainage) : nullptr;
}

bool Is30(const SfTunnelParamLayer* layer) { return iSfLayerIdGetNumber(lSfTunnelParamLayerGetId(layer)) == kRefLayer; }

}  // namespace

int boSfXsBuildTunnelLayerMatch(SfLayerId layerId, int tunnelFlag) {
  const int n = iSfLayerIdGetNumber(layerId);
  const bool tunnelLayer = n >= 30 && n <= 39;
  return (tunnelFlag == 1) == tunnelLayer ? 1 : 0;
}

SfTunnelParamRange* pSfXsBuildLayer30RangeAt(const SfTunnelParamData* params, double chainage) {
  return RangeAt(pSfTunnelParamLayerFind(params, RefId()), chainage);
}

int boSfXsBuildIsType8(const SfTunnelParamRange* range) {
  return range && iSfTunnelParamRangeGetType(range) == 8 ? 1 : 0;
}

int boSfXsBuildTunnelParamAt(const SfDb* db, SfLayerId layerId, double chainage, const SfTunnelBlock* block) {
  if (!db || iSfDbGetTunnelMode(db) != 2 || block) return 0;
  return RangeAt(pSfTunnelParamLayerFind(pSfDbGetTunnelParamData(db), layerId), chainage) ? 1 : 0;
}

int boSfXsBuildAnyParamRangeAt(const SfDb* db, int tunnelFlag, double chainage) {
  for (SfTunnelParamLayer* l = pSfTunnelParamLayerGetFirst(pSfDbGetTunnelParamData(db)); l;
       l = pSfTunnelParamLayerGetNext(l))
    if (boSfXsBuildTunnelLayerMatch(lSfTunnelParamLayerGetId(l), tunnelFlag) && RangeAt(l, chainage)) return 1;
  return 0;
}

int boSfXsBuildLayer30ParamAt(const SfDb* db, int tunnelFlag, double chainage) {
  const SfTunnelParamLayer* l = pSfTunnelParamLayerFind(pSfDbGetTunnelParamData(db), RefId());
  return l && boSfXsBuildTunnelLayerMatch(RefId(), tunnelFlag) && RangeAt(l, chainage) ? 1 : 0;
}

void vSfXsBuildTunnelBaseHeight(const SfTunnelParamData* params, const SfSection* section, const SfSectionLine* line0,
                                SfLayerId layerId, double* baseHeight) {
  if (!section || !line0 || !baseHeight) return;
  const SfTunnelParamRange* range = RangeAt(pSfTunnelParamLayerFind(params, layerId), section->chainage);
  const SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(range);
  if (!info || iSfTunnelParamInfoGetRotationMode(info) != 0) return;
  const int code = iSfTunnelParamInfoGetBaselinePoint(info);
  if (!boSfIsSet(code)) return;
  const int side = iSfCodeGetSide(code);
  const SfSectionPoint* p = pSfSectLineFindCodeInside(line0, code, side);
  if (!p || !boSfSectPtIsDefined(p)) return;
  // Line 0's height there read on the point's side: of a vertical step there its inner point.
  const double h = dSfSectLineHeightAtInnermost(line0, p->offset, side);
  *baseHeight = h > kSfDefinedAbove ? h : p->height;
}

float fSfXsBuildTunnelParamLayer(SfDb* db, SfSection* section, SfTunnelParamData* params, SfTunnelParamLayer* layer,
                                 float baseHeight, bool write) {
  if (!section || !layer) return 0.0f;
  SfTunnelParamRange* range = RangeAt(layer, section->chainage);
  if (!range) return 0.0f;
  const SfLayerId id = lSfTunnelParamLayerGetId(layer);
  const bool is30 = Is30(layer);
  const SfTunnelParamRange* ref = is30 ? range : pSfXsBuildLayer30RangeAt(params, section->chainage);
  switch (iSfTunnelParamRangeGetType(range)) {
    case 2:
      if (ref && write) vSfXsBuildTunnelParallel(db, section, id, ref, range, baseHeight);
      return 0.0f;
    case 10:
      if (ref && write) vSfXsBuildTunnelLining(db, section, id, ref, range, baseHeight);
      return 0.0f;
    case 3:
      if (write) vSfXsBuildTunnelFrame(db, section, id, range, baseHeight);
      return 0.0f;
    case 4:
    case 5:
    case 6:
    case 9:
      if (!boSfXsBuildTunnelClassInfo(db, section, range, baseHeight)) return 0.0f;
      [[fallthrough]];
    case 1:
      if (!is30 && boSfXsBuildIsType8(ref)) return 0.0f;
      return static_cast<float>(fSfXsBuildTunnelLine(db, section, id, range, range, baseHeight, write));
    case 8:
      if (!is30 && !boSfXsBuildIsType8(ref)) return 0.0f;
      [[fallthrough]];
    case 7:
      return static_cast<float>(fSfXsBuildTunnelLine(db, section, id, ref, range, baseHeight, write));
    default:
      return 0.0f;
  }
}

float fSfXsBuildTunnelFromParams(SfDb* db, SfSection* section, SfTunnelBlock* block, int tunnelFlag) {
  if (!db || !section) return 0.0f;
  SfTunnelParamData* params = pSfDbGetTunnelParamData(db);
  double base = dSfSectGetDesignHeight(db, section, pSfDbGetCentreLine(db), pSfDbGetCentreVerLine(db));
  if (!(base > kSfDefinedAbove) || !params) return 0.0f;
  const SfSectionLine* line0 = TheoLine(db, section, 0);
  if (line0) vSfXsBuildTunnelBaseHeight(params, section, line0, RefId(), &base);
  const float baseHeight = static_cast<float>(base);

  for (SfTunnelParamLayer* l = pSfTunnelParamLayerGetFirst(params); l; l = pSfTunnelParamLayerGetNext(l)) {
    const SfLayerId id = lSfTunnelParamLayerGetId(l);
    if (!boSfXsBuildTunnelLayerMatch(id, tunnelFlag)) continue;
    while (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  }

  if (!block) {
    float result = 0.0f;
    for (SfTunnelParamLayer* l = pSfTunnelParamLayerGetFirst(params); l; l = pSfTunnelParamLayerGetNext(l)) {
      const SfLayerId id = lSfTunnelParamLayerGetId(l);
      if (!boSfXsBuildTunnelLayerMatch(id, tunnelFlag)) continue;
      const float r = fSfXsBuildTunnelParamLayer(db, section, params, l, baseHeight, true);
      if (boSfLayerIdEqual(id, RefId())) result = r;
      SfSectionLine* built = pSfSectFindLine(section, id);
      if (built && line0) vSfXsBuildTrimEndsToLine(built, line0);
    }
    return result;
  }

  const float result =
      fSfXsBuildTunnelParamLayer(db, section, params, pSfTunnelParamLayerFind(params, RefId()), baseHeight, false);
  std::string none;
  vSfXsBuildTunnelFromData(db, section, block->TunnelData(), result, nullptr, tunnelFlag, &none);
  SfSectionLine* line30 = pSfSectFindLine(section, RefId());
  if (line30 && line0) vSfXsBuildTrimEndsToLine(line30, line0);
  return result;
}

int iSfXsBuildTunnelSurface(SfDb* db, SfSection* section, const SfTunnelData* tunnelData, double rotation,
                            SfLayerId layerId, SfLayerId clipLayerId, float startOffset, float startHeight,
                            const std::string* blockName) {
  if (!section) return 0;
  while (SfSectionLine* old = pSfSectFindLine(section, layerId)) vSfSectRemoveLine(section, old);
  const double chainage = section->chainage;
  const SfTunnelSection* station = pSfTunnelSectFindPrevWithSurf(tunnelData, chainage, layerId);
  const SfTunnelPackage* package = station ? pSfTunnelPkgFind(tunnelData, sSfTunnelSectGetName(station)) : nullptr;
  const SfTunnelSurface* surface = package ? pSfTunnelSurfFind(package, layerId) : nullptr;
  if (!surface) return 0;

  SfCalcHostLinePtr host(LiLineCreate(0, 8, 0));
  if (!host) return 0;
  const int method = iSfTunnelDataGetInterpolMethod(tunnelData);
  std::string tangents;
  for (const SfTunnelPoint* pt = pSfTunnelPtGetFirst(surface); pt; pt = pSfTunnelPtGetNext(pt)) {
    const SfCode code = iSfTunnelPtGetCode(pt);
    float x = 0.0f, y = 0.0f;
    double radius = 0.0;
    int tangent = 0;
    if (!boSfTunnelPtAtChain(tunnelData, layerId, chainage, code, method, &x, &y, &radius, &tangent)) continue;
    const GeoPoint3d p{static_cast<double>(x) + startOffset, static_cast<double>(y) + startHeight, 0.0};
    GrElm* e = LiElmGetFirst(host.get()) && radius != 0.0 ? LiLineAddArc2PTo(host.get(), nullptr, p, radius, 0)
                                                          : LiLineAddP(host.get(), nullptr, p);
    if (void* data = LiElmGetData(host.get(), e)) {
      const int32_t words[2] = {code, iSfTunnelPtGetFlags(pt)};
      std::memcpy(data, words, sizeof words);
    }
    if (tangent) {
      tangents += sSfCodeToText(code);
      tangents += ',';
    }
  }
  if (!tangents.empty()) vSfXsBuildTangentArcs(host.get(), tangents.c_str());
  if (rotation > kSfDefinedAbove && rotation != 0.0) {
    const GeoPoint2d start{startOffset, startHeight};
    vLiLineRotate(host.get(), start, GeoPoint2d{start.x + 10.0, start.y},
                  GeoPoint2d{start.x + 10.0, start.y + 10.0 * rotation});
  }

  SfSectionLine* line = pSfSectAddLineNamed(section, layerId, pSfDbGetLayerNames(db));
  if (!line) return 0;
  vSfXsBuildSectLineFromLine(line, host.get());
  vSfSectLineSetBuildMethod(line, 1);
  vSfSectLineSetInterMethod(line, method);
  vSfSectLineSetBlockName(line, blockName ? *blockName : std::string());
  if (iSfLayerIdGetKind(clipLayerId) != 0) {
    if (const SfSectionLine* clip = pSfSectFindLine(section, clipLayerId))
      boSfXsBuildClipAtLine(line, clip, 0, kClipTol, kSfUndefined);
  }
  if (iSfSectLineCountPts(line) < 2) {
    vSfSectRemoveLine(section, line);
    return 0;
  }
  return 1;
}

void vSfXsBuildTunnelFromData(SfDb* db, SfSection* section, const SfTunnelData* tunnelData, double rotation,
                              SfTunnelBlock* block, int tunnelFlag, std::string* blockName) {
  if (!section) return;
  if (block) {
    tunnelData = block->TunnelData();
    if (blockName) *blockName = block->Name();
  }
  if (!tunnelData) return;
  const double chainage = section->chainage;
  const SfSectionLine* line0 = TheoLine(db, section, 0);
  for (const SfLayerId id : GetTunnelSurfaceLayerIds(db, tunnelData)) {
    const SfLayerId layerId = lSfLayerIdMake(1, iSfLayerIdGetNumber(id));
    const SfTunnelSection* station = pSfTunnelSectFindNextWithSurf(tunnelData, chainage, layerId);
    const SfTunnelPackage* package = station ? pSfTunnelPkgFind(tunnelData, sSfTunnelSectGetName(station)) : nullptr;
    const SfTunnelSurface* surface = package ? pSfTunnelSurfFind(package, layerId) : nullptr;
    if (!surface) continue;
    SfSurfStart start{};
    pSfTunnelSurfGetStart(&start, surface);
    // Each surface starts from the stage's rotation; its rotation method may replace it.
    double surfaceRotation = rotation;
    double offset = 0.0, height = 0.0;
    if (!SfCalcStageTable().surfaceStart(db, &start, section, nullptr, chainage, pSfDbGetCentreLine(db), &offset,
                                         &height, iSfTunnelSurfGetRotMethod(surface), &surfaceRotation))
      continue;
    if (!boSfXsBuildTunnelLayerMatch(layerId, tunnelFlag) || boSfXsBuildTunnelParamAt(db, layerId, chainage, block))
      continue;
    const int built = iSfXsBuildTunnelSurface(db, section, tunnelData, surfaceRotation, layerId,
                                              lSfTunnelSurfGetClipLayer(surface), static_cast<float>(offset),
                                              static_cast<float>(height), blockName);
    if (built && iSfLayerIdGetNumber(layerId) == kRefLayer && line0)
      vSfXsBuildTrimEndsToLine(pSfSectFindLine(section, layerId), line0);
  }
}

double dSfXsBuildTunnel(SfDb* db, SfSection* section, double rotation, SfTunnelBlock* block, int tunnelFlag) {
  if (!db || !section) return rotation;
  std::string name;
  switch (iSfDbGetTunnelMode(db)) {
    case 1:
      return fSfXsBuildTunnelFromParams(db, section, block, tunnelFlag);
    case 0:
      vSfXsBuildTunnelFromData(db, section, pSfDbGetTunnelData(db), rotation, block, tunnelFlag, &name);
      return rotation;
    case 2:
      if (block || boSfXsBuildAnyParamRangeAt(db, tunnelFlag, section->chainage)) {
        const float r = fSfXsBuildTunnelFromParams(db, section, block, tunnelFlag);
        if (boSfXsBuildLayer30ParamAt(db, tunnelFlag, section->chainage)) rotation = r;
      }
      vSfXsBuildTunnelFromData(db, section, pSfDbGetTunnelData(db), rotation, block, tunnelFlag, &name);
      return rotation;
    default:
      return rotation;
  }
}
