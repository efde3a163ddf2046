#include "calc/plasters.h"

#include <cmath>
#include <limits>

#include "calc/coveringends.h"
#include "calc/coveringtools.h"
#include "calc/erosionface.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/rangetables.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

using namespace sfcovering;

namespace {

// The line of the number in the section's calculation kind, an old one removed first, and a fresh one
// added when build is set; null when none is added.
SfSectionLine* FreshLine(SfSection* section, SfDb* db, int number, bool build) {
  const SfLayerId id = lSfLayerIdMake(iSfDbGetCalcTheo(db), number);
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  if (!build) return nullptr;
  return pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
}

// A covering that goes from a point to another at least kDirectionBase from it and straight back to
// the very point (within kSameSegmentTol) covers nothing on that way: the excursion and the outer of
// the two ends go. So returns a covering whose join to line 0 lies on line 0's face inward of the
// slope top, wholly in the rock, once the rock's surface (line 0 there) is spliced in from the join:
// up to the slope top again and on.
void DropReturnsAlongItself(SfSectionLine* line) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    SfSectionPoint* q = pSfSectPtGetNext(p);
    SfSectionPoint* r = q ? pSfSectPtGetNext(q) : nullptr;
    while (Defined(p) && Defined(q) && Defined(r) && boSfSectPtEqual(p, r, kSameSegmentTol) &&
           !boSfSectPtEqual(p, q, kDirectionBase)) {
      // The inner one of the two ends stays, on either side alike: on the left it comes last.
      if (iSfCodeGetSideOrBoth(iSfSectPtGetCode(q)) == kSfSideLeft) {
        vSfSectLineDeletePt(line, p);
        vSfSectLineDeletePt(line, q);
        p = r;
      } else {
        vSfSectLineDeletePt(line, q);
        vSfSectLineDeletePt(line, r);
      }
      q = pSfSectPtGetNext(p);
      r = q ? pSfSectPtGetNext(q) : nullptr;
    }
  }
}

// The end of both stages: the rock the cut leaves followed, gaps tidied, a line of fewer than 2 points
// gone.
void FinishCovering(SfSection* section, SfSectionLine* line, const SfSectionLine* line0, const GrPolygonSet* regions,
                    bool removeFolds) {
  if (removeFolds) vSfXsBuildRemoveFolds(line);
  vSfXsBuildFollowRockRegion(line, regions, line0);
  DropReturnsAlongItself(line);
  vSfSectLineNormalizeGaps(line);
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
}

}  // namespace

void vSfXsBuildRemoveFolds(SfSectionLine* line) {
  SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  SfSectionPoint* q = p ? pSfSectPtGetNext(p) : nullptr;
  for (; q; p = q, q = pSfSectPtGetNext(q)) {
    const bool takeCode = iSfCodeGetSideOrBoth(iSfSectPtGetCode(q)) == kSfSideRight;
    if (p->offset > q->offset && Defined(p) && Defined(q)) {
      SfSectionPoint* pl = pSfSectPtGetPrev(p);
      const SfSectionPoint* qr = pSfSectPtGetNext(q);
      if (Defined(pl) && Defined(qr)) {
        const GeoPoint2d a0 = SfSectPtXY(pl), a1 = SfSectPtXY(p), b0 = SfSectPtXY(q), b1 = SfSectPtXY(qr);
        GeoPoint2d x;
        if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) {
          if (takeCode) vSfSectPtSetCode(q, iSfSectPtGetCode(p));
          vSfSectLineDeletePt(line, p);
          vSfSectPtSetXY(q, &x);
          // The crossing is a new neighbour of both pl and qr, and may double either. The walk goes
          // on from pl, so that both are met: going on from the crossing alone would meet only the
          // one to the right of it, the outer one on the right side and the inner one on the left.
          q = pl;
          continue;
        }
      }
    }
    if (boSfSectPtEqual(p, q, kSamePointTol)) {
      // Of doubled points the outer one stays, with the inner one's code, on either side alike: on the
      // left the outer one comes first, so there the second one goes.
      if (!takeCode && iSfCodeGetSideOrBoth(iSfSectPtGetCode(p)) == kSfSideLeft) {
        vSfSectPtSetCode(p, iSfSectPtGetCode(q));
        vSfSectLineDeletePt(line, q);
        q = p;
        continue;
      }
      if (takeCode) vSfSectPtSetCode(q, iSfSectPtGetCode(p));
      SfSectionPoint* pl = pSfSectPtGetPrev(p);
      vSfSectLineDeletePt(line, p);
      // The outer one, kept, is tried against its new inner neighbour too, as on the left the kept
      // point is against the next one: a point a hair inward of a pair doubled on the right would
      // stay there and go on the left.
      if (pl) {
        q = pl;
        continue;
      }
    }
  }
}

void vSfXsBuildSoilCutPlasters(SfSection* section, SfDb* db, const GrPolygonSet* regions) {
  if (!section || !db) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
  const GrPolygon* polygon99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  const SfSoilCutPlaster* entry =
      design ? pSfSoilCutPlasterFindAt(pSfDesignGetSoilCutPlasters(design), section->chainage) : nullptr;
  const bool build = line0 && polygon99 && entry && boSfDesignTestBuildSetting(design, kSfBuildSoilCutPlasters);
  SfSectionLine* line9 = FreshLine(section, db, kSfSoilCutPlasterLine, build);
  if (!line9) return;
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    double thickness = 0.0;
    const bool drawnOut = BuildPlasterSide(section, db, line9, line0, entry, polygon99, side, &thickness);
    EndAtLine0sEnd(line9, side, line0, polygon99, rock, drawnOut, thickness, nullptr);
  }
  FinishCovering(section, line9, line0, regions, true);
}

void vSfXsBuildErosionProtection(SfSection* section, SfDb* db, const GrPolygonSet* regions) {
  if (!section || !db) return;
  const double centreHeight =
      dSfVerLineHeightOrLine(pSfDbGetCentreVerLine(db), pSfDbGetCentreLine(db), section->chainage);
  const int theo = iSfDbGetCalcTheo(db);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(theo, 0));
  const GrPolygon* polygon99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  const SfDesign* design = pSfDbGetDesign(db);
  const SfErosion* erosion = design ? pSfDesignGetErosion(design) : nullptr;
  const bool build = line0 && polygon99 && centreHeight > kSfDefinedAbove && erosion;
  SfSectionLine* line14 = FreshLine(section, db, kSfErosionLine, build);
  if (!line14) return;
  const SfSectionLine* line9 = pSfSectFindLine(section, lSfLayerIdMake(theo, kSfSoilCutPlasterLine));
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
  GeoPoint2d wallFeet[2];
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    if (side == kSfSideRight) AppendGap(line14);
    double thickness = 0.0;
    GeoPoint2d& wallFoot = wallFeet[side - kSfSideLeft];
    const bool drawnOut = BuildErosionSide(line14, line0, line9, polygon99,
                                           erosion->FindPackageAt(section->chainage, side), centreHeight, side,
                                           &thickness, &wallFoot);
    const SfSectionPoint* e = pSfSectLineGetOuterPt(line0, side);
    const SfXsOutward out(side);
    auto beyondLine0 = [&]() {
      const SfSectionPoint* end = pSfSectLineGetOuterPt(line14, side);
      return Defined(e) && Defined(end) && out.Outward(end->offset, e->offset, kCoincidentTol);
    };
    const bool wasBeyond = beyondLine0();
    EndAtLine0sEnd(line14, side, line0, polygon99, rock, drawnOut, thickness, line9);
    // The face drawn on along itself passed under a wall rising from the slope top (the edge of soil
    // removed above a rock cut, line 0 going on beyond its top) and ran on behind it, through ground
    // the cut does not face, out beyond line 0's end, which cut it back on its vertical there: line 1,
    // following it out, would drop from the face into a slot behind the wall, as deep as the layer
    // and a few centimetres wide, and climb straight back up to line 0's end. The face protected ends
    // at the wall's foot, and so does the covering. Where line 0 ends on the wall itself, the cut on
    // its vertical is already that end; where the end drawn out meets the ground inward of line 0's
    // end or is kept beyond it, it closes on the ground and stays as laid.
    const bool line0GoesOn = !std::isnan(wallFoot.x) && Defined(e) &&
                             out.Outward(e->offset, wallFoot.x, kSfVerticalEndWidth);
    if (line0GoesOn && wasBeyond && !beyondLine0()) EndAtWallFoot(line14, side, wallFoot.x);
    if (!line0GoesOn) wallFoot.x = std::numeric_limits<double>::quiet_NaN();
  }
  const SfLayerId id = line14->id;
  FinishCovering(section, line14, line0, regions, false);
  // Lifted onto the rock along the face, the protection leaves line 0 where the face leaves the rock a
  // few centimetres inside a wall's foot, and ends on the rock's top under that foot: line 1, following
  // it, would drop down the rock's top and climb straight back up to the foot, a notch line 0 has not.
  // It ends at the wall's foot on line 0 instead, where the face it protects ends. Where line 0 ends on
  // the wall itself, the protection ends with it at the rock's foot under line 0's end.
  line14 = pSfSectFindLine(section, id);
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    const GeoPoint2d& foot = wallFeet[side - kSfSideLeft];
    if (line14 && !std::isnan(foot.x)) RiseToWallFoot(line14, side, foot);
  }
}
