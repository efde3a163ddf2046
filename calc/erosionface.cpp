#include "calc/erosionface.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "calc/coveringends.h"
#include "calc/coveringtools.h"
#include "calc/plasterpairs.h"
#include "calc/profilecross.h"
#include "design/design.h"
#include "design/erosion.h"
#include "foundation/geo.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

using namespace sfcovering;

namespace {

constexpr double kNoBearing = 0.0001;  // two points nearer than this across and up have no bearing

// What the erosion protection needs of one side of line 0, read in one walk outward from the side's
// innermost point.
struct CutSide {
  const SfSectionPoint* top = nullptr;     // the first point whose code is at or beyond 6.00
  const SfSectionPoint* lowest4 = nullptr;  // the lowest defined point of major 4 (the first of equals)
  int major6 = 0;                           // points of major 6
  bool cut = false;                         // a major 4 to 6 met before any major 7
};

CutSide ScanCutSide(const SfSectionLine* line0, int side) {
  CutSide s;
  const SfCode topCode = SideCode(kSlopeTopCode, side);
  bool seen7 = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line0, side); p; p = pSfSectPtStepOut(p, side)) {
    const SfCode code = iSfSectPtGetCode(p);
    const int major = iSfCodeGetMajor(code);
    if (!s.top && (side == kSfSideLeft ? code <= topCode : code >= topCode)) s.top = p;
    if (major == 6) ++s.major6;
    if (major == 7) seen7 = true;
    if (major >= 4 && major <= 6 && !seen7) s.cut = true;
    if (major == 4 && Defined(p) && (!s.lowest4 || p->height < s.lowest4->height)) s.lowest4 = p;
  }
  return s;
}

// Whether line 0 rises from c as a wall: its next point outward stands more than kSamePointTol higher,
// steeper than the steepest erosion face (a vertical piece, a hair out of plumb either way, included).
// This compares the piece with the protection's own steepest face, a slope of the design, whatever its
// width: not whether the piece is a face read as a step (calc/steepface.h).
bool WallRisesFrom(const SfSectionPoint* c, int side) {
  const SfSectionPoint* o = pSfSectPtStepOut(c, side);
  if (!Defined(o)) return false;
  const double rise = static_cast<double>(o->height) - c->height;
  return rise > kSamePointTol && rise > kSfErosionSteepest * std::fabs(static_cast<double>(o->offset) - c->offset);
}

}  // namespace

namespace sfcovering {

// One side of the protection: the face from B' to T' under line 0's cut face inside the slope top. True
// when its outer end drawn out along the face stays (ExtendErosionEnd); `thickness` takes how far T'
// lies under line 0 (0 where the side builds nothing).
bool BuildErosionSide(SfSectionLine* line14, const SfSectionLine* line0, const SfSectionLine* line9,
                      const GrPolygon* polygon99, const SfErosionPackage* package, double centreHeight, int side,
                      double* thickness, GeoPoint2d* wallFoot) {
  *thickness = 0.0;
  *wallFoot = {std::numeric_limits<double>::quiet_NaN(), 0.0};
  if (!package) return false;
  const CutSide scan = ScanCutSide(line0, side);
  if (!scan.cut || scan.major6 != 1) return false;
  const SfSectionPoint* c = scan.top;
  const SfSectionPoint* i = Defined(c) ? pSfSectPtStepIn(c, side) : nullptr;
  const SfSectionPoint* low = scan.lowest4;
  if (!Defined(c) || !Defined(i) || !Defined(low)) return false;
  if (package->GetHeightRestrictionOn() && c->height - centreHeight < package->GetHeightRestriction()) return false;
  const SfErosionHeightEntry* e = package->FindHeightEntry(static_cast<double>(c->height) - low->height);
  if (!e) return false;

  const double hT = c->height - package->GetA();
  const double hB = centreHeight - package->GetB();
  double top = e->GetValue1(), bottom = e->GetValue2();
  if (static_cast<double>(c->height) - i->height < package->GetLowSoilCut1()) top = bottom = package->GetLowSoilCut2();
  double xT = dSfSectPtOffsetAtHeight(line0, hT, c, side);
  double xB = dSfSectPtOffsetAtHeight(line0, hB, c, side);
  const bool underFoot = xB <= kSfDefinedAbove;  // line 0 never reaches the bottom height inside c
  // Line 0 never reaches the top height inside c either, the whole face standing above it.
  const bool topUnderFoot = xT <= kSfDefinedAbove && hT < std::fmin(c->height, i->height);
  if (xT <= kSfDefinedAbove) xT = c->offset;
  if (underFoot) xB = i->offset;

  const GeoPoint2d ci = SfSectPtXY(i), cc = SfSectPtXY(c);
  // Square under the piece from i to c, turned down on either side. A piece whose ends lie within
  // kNoBearing of each other both across and up (c a hair outward of i on a corner of line 0) has no
  // bearing (dGeoBearing gives 0 for it, level toward the right): it is read as level outward on
  // either side, so that both sides turn down and lay mirrored layers under line 0, never one of them
  // turned up over it.
  const bool noBearing = std::fabs(cc.x - ci.x) < kNoBearing && std::fabs(cc.y - ci.y) < kNoBearing;
  const double outward = noBearing ? (side == kSfSideLeft ? std::numbers::pi : 0.0) : dGeoBearing(&ci, &cc);
  const double down = outward + (side == kSfSideLeft ? 1 : -1) * std::numbers::pi / 2;
  auto moved = [down](double x, double y, double thickness) {
    GeoPoint2d p{x, y};
    vGeoPoint2dMovePolar(&p, thickness, down);
    return p;
  };
  GeoPoint2d T = moved(xT, hT, top), B = moved(xB, hB, bottom);
  double tThickness = top;  // how far T' lies under line 0
  // Steeper than the limit, a vertical face included: compared as rise against limit times run.
  auto steep = [](const GeoPoint2d& t, const GeoPoint2d& b) {
    return std::fabs(t.y - b.y) > kSfErosionSteepest * std::fabs(t.x - b.x);
  };
  if (steep(T, B)) {
    T = moved(xT, hT, package->GetLowSoilCut2());
    B = moved(xB, hB, package->GetLowSoilCut2());
    tThickness = package->GetLowSoilCut2();
    // Where the bottom height lies under the face's foot and the top height just above it (a low cut),
    // the face from under the foot up to the top stands steep and all but vertical: drawn on along
    // itself it would rise straight back to line 0, a notch as deep as the layer and a few
    // centimetres wide. The layer is laid from the face's foot instead, LOWSOILCUT's thickness under
    // the face all along, where that gives a face (its foot under its top, not outward of it).
    if (underFoot && steep(T, B)) {
      const GeoPoint2d foot = moved(i->offset, i->height, package->GetLowSoilCut2());
      if (foot.y < T.y && !boSfOffsetIsInside(T.x, foot.x, side)) {
        B = foot;
      } else if (topUnderFoot) {
        // The top height lies under the face's foot as well: both heights miss the face, and the
        // bottom drawn far under it stood as a slab that climbed back to line 0 a few centimetres
        // outward. The layer lies LOWSOILCUT's thickness under the face from its foot to its top.
        B = foot;
        T = moved(c->offset, c->height, package->GetLowSoilCut2());
      }
    }
  }
  if (!(B.y < T.y) || boSfOffsetIsInside(T.x, B.x, side)) return false;
  // The covering lies along the face it protects, never behind a wall of line 0. Where a wall (the
  // edge of soil removed beside a rock cut) rises from the slope top and T' lies outward of it (the
  // top height under the foot of a piece of a few millimetres inside the slope top, T' moved outward
  // under c), the protection could reach line 0 from T' only by climbing behind the wall, through
  // ground the cut does not face: a slot a few centimetres wide, dropping to the rock and as high as
  // the wall. Clipped at the wall it would still drop there inside it. A covering whose top lies
  // outward of the slope top cannot lie along the face inside it, so the side gets none.
  if (boSfOffsetIsInside(c->offset, T.x, side) && WallRisesFrom(c, side)) return false;
  SfSectionPoint* pB = pSfSectLineAddPtValuesAtSide(line14, side, static_cast<float>(B.x), static_cast<float>(B.y),
                                                    StepCode(c, side, -1));
  SfSectionPoint* pT =
      pB ? pSfSectLineAddPtValuesAtSide(line14, side, static_cast<float>(T.x), static_cast<float>(T.y),
                                        iSfSectPtGetCode(c))
         : nullptr;
  if (!pT) return false;
  *thickness = tThickness;
  const bool drawnOut = ExtendErosionEnd(line14, side, pT, B, T, line0, line9, polygon99);
  if (drawnOut && WallRisesFrom(c, side)) *wallFoot = SfSectPtXY(c);
  // The clip removes T' where the face meets the plaster or line 0 at B' itself (the face laid along
  // the plaster, under a piece that both cover alike): B' is then the side's outer end. The join still
  // takes the face's direction from B' to T', as laid, through a point at T' held for it alone.
  const SfSectionPoint* j = pSfSectPtStepIn(i, side);
  if (!Defined(j)) return drawnOut;
  SfSectionPoint* outer = pSfSectPtStepOut(pB, side);
  const bool held = !outer;
  if (held) outer = pSfSectLineAddPtValuesAtSide(line14, side, static_cast<float>(T.x), static_cast<float>(T.y),
                                                 iSfSectPtGetCode(c));
  if (!outer) return drawnOut;
  vSfXsBuildJoinInnerEnd(line14, side, outer, pB, i, j, true);
  if (held) vSfSectLineDeletePt(line14, outer);
  return drawnOut;
}

void EndAtWallFoot(SfSectionLine* line14, int side, double at) {
  SfSectionPoint* end = pSfSectLineGetOuterPt(line14, side);
  const SfSectionPoint* in = Defined(end) ? pSfSectPtStepIn(end, side) : nullptr;
  if (!Defined(in)) return;
  const SfXsOutward out(side);
  if (!out.Outward(end->offset, at, kCoincidentTol) || out.Outward(in->offset, at, kCoincidentTol)) return;
  const double f = (at - in->offset) / (static_cast<double>(end->offset) - in->offset);
  const GeoPoint2d foot{at, in->height + f * (static_cast<double>(end->height) - in->height)};
  vSfSectPtSetXY(end, &foot);
}

void RiseToWallFoot(SfSectionLine* line14, int side, const GeoPoint2d& foot) {
  SfSectionPoint* end = line14 ? pSfSectLineGetOuterPt(line14, side) : nullptr;
  const SfSectionPoint* in = Defined(end) ? pSfSectPtStepIn(end, side) : nullptr;
  if (!Defined(in) || std::fabs(static_cast<double>(end->offset) - foot.x) > kCoincidentTol) return;
  if (end->height < foot.y - kSamePointTol && in->height > end->height) vSfSectPtSetXY(end, &foot);
}

}  // namespace sfcovering

bool boSfXsBuildErosionAt(const SfSection* section, const SfDb* db, int side) {
  const SfDesign* design = section && db ? pSfDbGetDesign(db) : nullptr;
  const SfErosion* erosion = design ? pSfDesignGetErosion(design) : nullptr;
  return erosion && erosion->FindPackageAt(section->chainage, side);
}
