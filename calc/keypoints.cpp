// Key points of a surface profile and the heights measured at them.
#include "calc/keypoints.h"

#include <algorithm>
#include <cmath>

#include "calc/polycross.h"
#include "calc/regions.h"
#include "design/rangetables.h"
#include "foundation/interpolate.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionpoint.h"

namespace {

// The undefined marker is -99999.0, so the limit sits just above it; -99998.0 itself still counts
// as undefined, and so does a NaN, since the comparison is then false.
bool Defined(double v) { return v > -99998.0; }

// L, C and R in that order; false when one is missing.
bool KeyPoints(const SfSectionLine* line, const SfSectionPoint* out[3]) {
  // One unsigned code serves both edges, because Beyond applies the sign for the side.
  SfCode edge = iSfCodeMake2(3, 0);
  out[0] = pSfXsBuildLastPtInsideCode(line, edge, 1);
  out[1] = pSfSectLineGetFirstPtOnSide(line, 2);
  out[2] = pSfXsBuildLastPtInsideCode(line, edge, 2);
  return out[0] && out[1] && out[2];
}

// Codes on side 1 are negative and fall outward, so the test is mirrored. Equality counts as
// beyond: with 3.00, a point coded exactly 3.00 on side 2 or -3.00 on side 1 is already outside.
bool Beyond(SfCode c, SfCode code, int side) { return side == 1 ? c <= -code : c >= code; }

}  // namespace

SfSectionPoint* pSfXsBuildLastPtInsideCode(const SfSectionLine* line, SfCode code, int side) {
  SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side);
  if (!p || Beyond(iSfSectPtGetCode(p), code, side)) return nullptr;
  // The step assigns p before advancing out, so p trails by one point and is the last one inside
  // when out first reaches the code.
  for (SfSectionPoint* out = pSfSectPtStepOut(p, side); out; p = out, out = pSfSectPtStepOut(out, side)) {
    if (!Beyond(iSfSectPtGetCode(out), code, side)) continue;
    // p lies just inside the code: from there inward to the first defined point.
    SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line, side);
    while (p && !boSfSectPtIsDefined(p) && p != first) p = pSfSectPtStepIn(p, side);
    // The inward walk stops at the innermost point even if that is a gap, so callers must still
    // test the result.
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
    // One key point below the other line voids the whole result instead of giving a negative
    // minimum; touching it gives a valid 0.
    if (d < 0.0) return kGeoUndefined;
    // The first key point seeds the minimum, so the initial 0.0 never competes with real heights.
    least = i == 0 ? d : std::min(least, d);
  }
  return least;
}

double dSfXsBuildMinKeyPointHeightInPolygon(const SfSectionLine* line, const GrPolygonSet* polygons) {
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(polygons, kSfRegionUnion99);
  const SfSectionPoint* key[3];
  if (!p99 || !line || !KeyPoints(line, key)) return kGeoUndefined;
  double least = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (boSfXsBuildSectPtInPolygon(p99, key[i])) return kGeoUndefined;
    const double d = dSfXsBuildDepthToPolygon(key[i], p99);
    if (!Defined(d)) return kGeoUndefined;
    least = i == 0 ? d : std::min(least, d);
  }
  return least;
}

SfSectionPoint* pSfXsBuildLowestCat4Pt(const SfSectionLine* line, int side) {
  SfSectionPoint* lowest = nullptr;
  for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side)) {
    if (iSfCodeGetMajor(iSfSectPtGetCode(p)) != 4) continue;
    if (!lowest || p->height < lowest->height) lowest = p;
  }
  return lowest;
}

int boSfXsBuildTopsoilCriteriaMet(const SfSectionLine* line, const SfTopsoilRemoval* entry, const GrPolygonSet* set) {
  if (!line || !entry) return 0;
  const double minFill = dSfTopsoilRemovalGetMinFillHeight(entry);
  const double maxSlope = dSfTopsoilRemovalGetMaxTerrainSlope(entry);
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
  if (Defined(minFill)) {
    const SfCode edge = iSfCodeMake2(3, 0);
    const SfSectionPoint* order[3] = {pSfSectLineGetFirstPtOnSide(line, 2), pSfXsBuildLastPtInsideCode(line, edge, 2),
                                      pSfXsBuildLastPtInsideCode(line, edge, 1)};
    for (const SfSectionPoint* k : order) {
      // A missing key point is only skipped here, whereas in the two minimum functions it makes
      // the result undefined.
      if (!k) continue;
      if (p99 && boSfXsBuildSectPtInPolygon(p99, k)) return 1;
      const double d = dSfXsBuildDepthToPolygon(k, p99);
      // One low point is enough: with a minimum of 1.5, depths of 2.0 at C and 1.2 at R return 1
      // before L is looked at.
      if (Defined(d) && d < minFill) return 1;
    }
  }
  // Also reached when a fill height was given but no key point fell short of it, so either
  // criterion alone can be met.
  if (!Defined(maxSlope)) return 0;
  if (boSfSectLineSideHasCode4to6(line, 1) && boSfSectLineSideHasCode4to6(line, 2)) return 1;
  const SfSectionPoint* ends[2] = {nullptr, nullptr};
  for (int side = 1; side <= 2; ++side) {
    const SfSectionPoint* o = pSfSectLineGetOuterPt(line, side);
    // If the whole side has major part 8, the walk ends on its innermost point.
    while (o && boSfCodeIsMajor8(iSfSectPtGetCode(o))) {
      const SfSectionPoint* in = pSfSectPtStepIn(o, side);
      if (!in) break;
      o = in;
    }
    // Only the major-8 points passed over above can lie outward of o, so this goes back out across
    // them while the height does not rise. From 10.0 through 9.0, 8.5 and 8.8 it stops at 8.5.
    if (o && boSfSectLineSideHasCode7(line, side)) {
      // Down the outer slope to its foot; a gap ends the walk.
      for (const SfSectionPoint* n = pSfSectPtStepOut(o, side); n && boSfSectPtIsDefined(n) && n->height <= o->height;
           n = pSfSectPtStepOut(n, side))
        o = n;
    }
    if (!o || !boSfSectPtIsDefined(o)) return 0;
    ends[side - 1] = o;
  }
  const float run = std::fabs(ends[0]->offset - ends[1]->offset);
  if (run == 0.0f) return 0;  // both side points at one offset: no terrain slope to compare
  const float slope = std::fabs(ends[0]->height - ends[1]->height) / run;
  // The slope is an unsigned ratio, whichever side is higher: ends at offsets -10 and 15 with
  // heights 4 and 9 give 5 / 25 = 0.2, which meets a maximum of 0.15.
  return slope > maxSlope ? 1 : 0;
}
