// Key points of a surface profile and the heights measured at them.
#include "calc/keypoints.h"

#include <algorithm>

#include "foundation/interpolate.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionpoint.h"

namespace {

bool Defined(double v) { return v > -99998.0; }

// L, C and R in that order; false when one is missing.
bool KeyPoints(const SfSectionLine* line, const SfSectionPoint* out[3]) {
  SfCode edge = iSfCodeMake2(3, 0);
  out[0] = pSfXsBuildLastPtInsideCode(line, edge, 1);
  out[1] = pSfSectLineGetFirstPtOnSide(line, 2);
  out[2] = pSfXsBuildLastPtInsideCode(line, edge, 2);
  return out[0] && out[1] && out[2];
}

bool Beyond(SfCode c, SfCode code, int side) { return side == 1 ? c <= -code : c >= code; }

}  // namespace

SfSectionPoint* pSfXsBuildLastPtInsideCode(const SfSectionLine* line, SfCode code, int side) {
  SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side);
  if (!p || Beyond(iSfSectPtGetCode(p), code, side)) return nullptr;
  for (SfSectionPoint* out = pSfSectPtStepOut(p, side); out; p = out, out = pSfSectPtStepOut(out, side)) {
    if (!Beyond(iSfSectPtGetCode(out), code, side)) continue;
    // p lies just inside the code: from there inward to the first defined point.
    SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line, side);
    while (p && !boSfSectPtIsDefined(p) && p != first) p = pSfSectPtStepIn(p, side);
    return p;
  }
  return p;
}

double dSfXsBuildMinKeyPointHeightAboveLine(const SfSectionLine* line, const SfSectionLine* other) {
  const SfSectionPoint* key[3];
  if (!line || !other || !KeyPoints(line, key)) return kGeoUndefined;
  double least = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (!boSfSectPtIsDefined(key[i])) return kGeoUndefined;
    double h = dSfSectLineHeightAt(other, key[i]->offset);
    if (!Defined(h)) return kGeoUndefined;
    double d = key[i]->height - h;
    if (d < 0.0) return kGeoUndefined;
    least = i == 0 ? d : std::min(least, d);
  }
  return least;
}

double dSfXsBuildMinKeyPointHeightInPolygon(const SfSectionLine* line, const GrPolygonSet* polygons) {
  const GrPolygon* p99 = YgPolygonsFindID(polygons, 99);
  const SfSectionPoint* key[3];
  if (!p99 || !line || !KeyPoints(line, key)) return kGeoUndefined;
  double least = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (!boSfSectPtIsDefined(key[i])) return kGeoUndefined;
    GeoPoint2d top{key[i]->offset, key[i]->height};
    GeoPoint2d bottom{top.x, top.y - 1e6};
    // Crossings of the boundary below the point: an odd count puts the point inside the polygon.
    int crossings = 0;
    double nearest = -1.0;
    for (const GrElm* e = YgElmGetFirst(p99); e; e = YgElmGetNext(e)) {
      GeoPoint2d x[2];
      int flag[2] = {1, 1};
      int n = iYgElmIntersectLine(p99, e, top, bottom, &x[0], &x[1], &flag[0], &flag[1]);
      for (int k = 0; k < n && k < 2; ++k) {
        if (flag[k] != 0) continue;
        ++crossings;
        double d = top.y - x[k].y;
        if (nearest < 0.0 || d < nearest) nearest = d;
      }
    }
    if (nearest < 0.0 || crossings % 2 == 1) return kGeoUndefined;
    least = i == 0 ? nearest : std::min(least, nearest);
  }
  return least;
}
