// Parallel moves and cuts of tunnel surfaces.
#include "calc/tunnelsurf.h"
#include "calc/owners.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "calc/sectlinefromhost.h"
#include "calc/tunnel.h"
#include "design/tunneldata.h"
#include "foundation/linereshape.h"
#include "foundation/message.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "vx2gr.h"

namespace {

constexpr double kWallReach = 100.0;  // length of the unmoved wall continued past a roof end
constexpr int kElmData = 8;           // code word and flag word

using HostLine = SfCalcHostLinePtr;

using SectLine = SfCalcSectLinePtr;

struct ElmData {
  int32_t code;
  uint32_t flags;
};

ElmData GetData(const GrLine* line, const GrElm* e) {
  ElmData d{1, 0};
  if (const void* p = LiElmGetData(line, e)) std::memcpy(&d, p, sizeof d);
  return d;
}

void SetData(GrLine* line, GrElm* e, ElmData d) {
  if (void* p = LiElmGetData(line, e)) std::memcpy(p, &d, sizeof d);
}

bool IsRoofFlag(uint32_t flags) { return (flags & 3u) >= 2u; }

// The host line of the surface's points.
HostLine MakeHostLine(const SfTunnelSurface* surface) {
  HostLine line(LiLineCreate(0, kElmData, 0));
  if (!line) return line;
  for (const SfTunnelPoint* p = pSfTunnelPtGetFirst(surface); p; p = pSfTunnelPtGetNext(p)) {
    const GeoPoint3d at{p->x, p->y, 0.0};
    const bool arc = std::fabs(p->radius) >= kGeoTolerance && LiElmGetLast(line.get());
    GrElm* e = arc ? LiLineAddArc2PTo(line.get(), nullptr, at, p->radius, 0) : LiLineAddP(line.get(), nullptr, at);
    if (!e) return nullptr;
    const SfCode code = iSfCodeMake(iSfCodeGetMajor(p->code), iSfCodeGetMiddle(p->code), iSfCodeGetMinor(p->code));
    SetData(line.get(), e, ElmData{code, static_cast<uint32_t>(p->flags & 3)});
  }
  return line;
}

SectLine SectLineOf(const GrLine* host) {
  SectLine line(SfSectLineCreate());
  vSfLayerIdInitEmpty(&line->id);
  vSfXsBuildSectLineFromLine(line.get(), host);
  return line;
}

bool SamePoint(const GrLine* line, const GrElm* a, const GrElm* b) {
  return boViIsCommonPoint(*pLiElmGetP2d(line, a), *pLiElmGetP2d(line, b));
}

bool IsClosed(const GrLine* line) {
  const GrElm* first = LiElmGetFirst(line);
  const GrElm* last = LiElmGetLast(line);
  return first && last && first != last && SamePoint(line, first, last);
}

bool Defined(const SfSectionPoint* p) { return p && p->height > kSfDefinedAbove; }
int Flags(const SfSectionPoint* p) { return iSfSectPtGetFlags(p) & 3; }
bool IsWall(const SfSectionPoint* p) { return Flags(p) == 1; }
bool IsRoof(const SfSectionPoint* p) { return Flags(p) >= 2; }

// Moves roofEnd (a displaced point) onto the unmoved wall segment from wallFar through wallNear,
// continued past wallNear, where that continuation crosses the displaced segment roofEnd-roofNext.
void JoinAt(SfSectionPoint* roofEnd, const SfSectionPoint* roofNext, const SfSectionPoint* wallFar,
            const SfSectionPoint* wallNear) {
  if (!Defined(roofEnd) || !Defined(roofNext) || !Defined(wallFar) || !Defined(wallNear)) return;
  const double dx = wallNear->offset - wallFar->offset, dy = wallNear->height - wallFar->height;
  const double len = std::hypot(dx, dy);
  if (len < kGeoTolerance) return;
  const GeoPoint2d p0{wallNear->offset, wallNear->height};
  const GeoPoint2d p1{p0.x + kWallReach * dx / len, p0.y + kWallReach * dy / len};
  GeoPoint2d x;
  if (!boSfSectSegIntersect(roofEnd, roofNext, &p0, &p1, &x)) return;
  roofEnd->offset = static_cast<float>(x.x);
  roofEnd->height = static_cast<float>(x.y);
}

std::vector<SfSectionPoint*> PointsOf(const SfSectionLine* line) {
  std::vector<SfSectionPoint*> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) out.push_back(p);
  return out;
}

}  // namespace

void vSfXsBuildKeepNonRoofPoints(GrLine* displaced, const GrLine* unmoved) {
  if (!displaced || !unmoved) return;
  const GrElm* uFirst = LiElmGetFirst(unmoved);
  const bool keepLast = IsClosed(unmoved) && uFirst && IsRoofFlag(GetData(unmoved, uFirst).flags);
  GrElm* d = LiElmGetFirst(displaced);
  const GrElm* u = uFirst;
  for (; d && u; d = LiElmGetNext(d), u = LiElmGetNext(u)) {
    if (IsRoofFlag(GetData(displaced, d).flags)) continue;
    if (keepLast && !LiElmGetNext(d)) continue;
    GeoPoint3d p;
    vLiElmGetP(unmoved, u, &p);
    vLiElmSetP(displaced, d, p);
    if (!LiElmGetNext(d)) continue;  // a last element carries no stretch
    double radius = 0.0;
    int largeArc = 0;
    if (boLiElmGetRadius(unmoved, u, &radius, &largeArc)) {
      boLiElmSet2pArc(displaced, d, radius, largeArc);
    } else if (LiElmGetType(d) != 0 && LiElmGetType(d) != 97) {
      boLiElmSetType(displaced, d, 0);
    }
  }
}

void vSfXsBuildJoinRoofEnds(SfSectionLine* displaced, const SfSectionLine* unmoved) {
  if (!displaced || !unmoved) return;
  const std::vector<SfSectionPoint*> d = PointsOf(displaced);
  const std::vector<SfSectionPoint*> u = PointsOf(unmoved);
  if (d.size() != u.size() || d.size() < 2) return;
  // The changes are found on the unmoved line first, so that a moved end does not hide the next one.
  for (size_t i = 0; i + 1 < u.size(); ++i) {
    if (IsWall(u[i]) && IsRoof(u[i + 1])) {
      if (i + 2 < d.size()) JoinAt(d[i + 1], d[i + 2], u[i], u[i + 1]);
    } else if (IsRoof(u[i]) && IsWall(u[i + 1])) {
      if (i > 0) JoinAt(d[i], d[i - 1], u[i + 1], u[i]);
    }
  }
}

void vSfXsBuildTunnelSurfParallel(SfTunnelSurface* surface, double distance, bool roofOnly) {
  if (!surface || !pSfTunnelPtGetFirst(surface)) return;
  HostLine moved = MakeHostLine(surface);
  if (!moved) return;
  HostLine unmoved(LiLineCreate(0, kElmData, 0));
  if (!unmoved || !boLiLineCopy(unmoved.get(), moved.get())) return;
  // The closing point is dropped while the line is a polygon; it comes back with its own data.
  const bool closed = IsClosed(moved.get());
  const ElmData closing = closed ? GetData(moved.get(), LiElmGetLast(moved.get())) : ElmData{};
  if (closed) boLiLineCheckAndSetAsPolygon(moved.get(), 1);
  if (!boLiLineParallel(moved.get(), -distance)) return;
  if (closed) {
    vLiLineSetAsPolygon(moved.get(), 0);
    GrElm* first = LiElmGetFirst(moved.get());
    GrElm* last = LiElmGetLast(moved.get());
    if (first && last && !SamePoint(moved.get(), first, last)) {
      GeoPoint3d p;
      vLiElmGetP(moved.get(), first, &p);
      if (GrElm* e = LiLineAddP(moved.get(), nullptr, p)) SetData(moved.get(), e, closing);
    }
  }
  if (!roofOnly) {
    SectLine line = SectLineOf(moved.get());
    vSfXsBuildTunnelBlockFromSectLine(line.get(), surface);
    return;
  }
  if (iLiElmGetCount(moved.get()) != iLiElmGetCount(unmoved.get())) {
    iMsgWarning("Not possible to parallel displace only \"Roof\" surfaces. Number of elements is different");
    return;
  }
  vSfXsBuildKeepNonRoofPoints(moved.get(), unmoved.get());
  SectLine line = SectLineOf(moved.get());
  const SectLine before = SectLineOf(unmoved.get());
  vSfXsBuildJoinRoofEnds(line.get(), before.get());
  vSfXsBuildTunnelBlockFromSectLine(line.get(), surface);
}

void vSfXsBuildTunnelSurfCut(SfTunnelSurface* surface, double leftOffset, double rightOffset, float height,
                             bool cutLeft, bool cutRight, bool cutHeight, int heightMode) {
  if (!surface) return;
  HostLine host = MakeHostLine(surface);
  if (!host) return;
  SectLine line = SectLineOf(host.get());
  if (cutLeft) iSfSectLineClipAtOffset(line.get(), 1, leftOffset);
  if (cutRight) iSfSectLineClipAtOffset(line.get(), 2, rightOffset);
  if (cutHeight) iSfSectLineCutAtHeight(line.get(), height, heightMode, 0);
  vSfXsBuildTunnelBlockFromSectLine(line.get(), surface);
}
