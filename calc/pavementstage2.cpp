#include "calc/pavementstage2.h"

#include <memory>

#include "calc/owners.h"
#include "calc/pavementpackage.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/sectpolygons.h"
#include "calc/surfaceedge.h"
#include "foundation/intersect.h"
#include "design/design.h"
#include "design/pavement.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr uint32_t kBuildTerrainEdges = 0x4;
constexpr double kReach = 100.0;          // horizontal length of the piece drawn from line 5's end
constexpr double kAreaDepth = 20.0;       // the area below line 2 reaches this far under its lowest point
constexpr int kBlastPointFlags = 1;       // first flag bit set, second clear
constexpr double kOnLine = 0.001;         // a copy this near line 1 lies on it

struct PolygonFree {
  void operator()(GrPolygon* polygon) const { vYgPolygonDelete(polygon); }
};
using PolygonPtr = std::unique_ptr<GrPolygon, PolygonFree>;

SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number));
}

// Whether p lies on the piece of line 1 from a to b, within kOnLine.
bool LiesOn(const SfSectionPoint* a, const SfSectionPoint* b, const SfSectionPoint* p) {
  if (boSfSectPtEqual(a, p, kOnLine) || boSfSectPtEqual(b, p, kOnLine)) return true;
  return dGeoSegmentDistSq(a->offset, a->height, b->offset, b->height, p->offset, p->height) <= kOnLine * kOnLine;
}

// Whether the piece from a to b crosses line 1 anywhere but within kOnLine of its two ends.
bool CrossesLine(const SfSectionLine* line1, const SfSectionPoint* a, const SfSectionPoint* b) {
  const GeoPoint2d p0 = SfSectPtXY(a), p1 = SfSectPtXY(b);
  SfXsNearestCrossing crossing(p0, p1, p0, [a, b](const GeoPoint2d& x, double) {
    return !boSfSectPtEqualXY(a, &x, kOnLine) && !boSfSectPtEqualXY(b, &x, kOnLine);
  });
  crossing.OfferLine(line1);
  return crossing.Found();
}

// Puts a copy of p, the point drawn from line 5's end `from` down to the blast, into the side of line 1
// at its offset. Line 1 already runs out to the ground when this stage runs, so a copy added at its end
// would make it run back inward; where the side ends inside p's offset the copy goes at its end. Where
// line 1 runs on past p's offset, the copy goes in between the two points around that offset (inside
// the first point that lies farther out) only where line 1 reaches it: where it passes through p there,
// where the inner of the two is `from` (line 1 then runs down the drawn piece), or where p lies below
// line 1, the inner of the two lies at or inside `from` and the drawn piece reaches p without crossing
// line 1 (line 1 then dips to the blast on the side of line 5's end). Elsewhere the piece has passed
// through line 1 (under a ditch's outer rock face), line 1 stands over it beyond line 5's end (over a
// bump of the ground) or p lies above it, and the copy would pull line 1 into a spike down to the blast
// or up into the structure: line 1 takes no copy. Null when line 1 takes none.
SfSectionPoint* InsertCopyByOffset(SfSectionLine* line1, int side, const SfSectionPoint* from,
                                   const SfSectionPoint* p) {
  for (SfSectionPoint* q = pSfSectLineGetFirstPtOnSide(line1, side); q; q = pSfSectPtStepOut(q, side)) {
    if (!SfXsOutward(side).Outward(q->offset, p->offset)) continue;
    const SfSectionPoint* inner = pSfSectPtStepIn(q, side);
    if (!inner || !boSfSectPtIsDefined(inner)) return nullptr;
    bool reached = boSfSectPtEqual(inner, from, kOnLine);
    if (!reached && boSfSectPtIsDefined(q)) {
      // Line 1's height at p's offset: q lies strictly farther out than p, inner at or inside it.
      const double t = (static_cast<double>(p->offset) - inner->offset) / (static_cast<double>(q->offset) - inner->offset);
      const double y = inner->height + t * (static_cast<double>(q->height) - inner->height);
      // Below line 1 the copy is reached only from a point of line 1 at or inside line 5's end: a point
      // of line 1 farther out than that end stands over the drawn piece (line 1 rises over the ground
      // there), and a dip from it down to the blast and back up would be a notch line 0 does not have.
      const bool innerAtOrInsideEnd =
          side == 1 ? inner->offset >= from->offset - kOnLine : inner->offset <= from->offset + kOnLine;
      reached = LiesOn(inner, q, p) ||
                (p->height < y - kOnLine && innerAtOrInsideEnd && !CrossesLine(line1, from, p));
    }
    if (!reached) return nullptr;
    return pSfSectLineInsertPtCopy(line1, side == 1 ? pSfSectPtGetNext(q) : q, p);
  }
  return pSfSectLineAddPtCopyAtSide(line1, side, p);
}

}  // namespace

void vSfXsBuildPavementStage2(SfDb* db, SfSection* section, const GrPolygonSet* regions, bool withSideProfiles) {
  if (!db || !section) return;
  const SfDesign* design = pSfDbGetDesign(db);
  SfSectionLine* line5 = Theo(db, section, 5);
  const SfSectionLine* line2 = Theo(db, section, 2);
  if (!design || !line5 || !line2) return;
  if (design->superstructMode != 0) return;
  if ((static_cast<uint32_t>(iSfDesignGetBuildSettings(design)) & kBuildTerrainEdges) == 0) return;
  const SfSectionLine* line0 = Theo(db, section, 0);
  if (!line0) return;
  const SfPavement* pavement = pSfDesignGetPavement(design);
  const int rock = boSfXsBuildSubgradeIsRock(section->chainage, line0, pavement, regions);
  if (rock < 0) return;
  SfCalcPackagePtr package(SfXsPavementPackageAt(pavement, section->chainage, rock));
  if (!package) return;

  PolygonPtr area;  // the corridor below line 2, made when a side first needs it
  for (int side : {1, 2}) {
    if (!iSfPavementPackageGetUseSurfEdge(package.get(), side) ||
        !iSfPavementPackageGetEdgeToBlast(package.get(), side))
      continue;
    // Line 5 must end on this side: a line of one side only has no end to carry down on the other.
    const SfSectionPoint* end = pSfSectLineGetOuterPt(line5, side);
    if (!end || !boSfSectPtIsDefined(end)) continue;
    double slope = dSfPavementPackageGetEdgeTerrSlope(package.get(), side);
    vSfXsNormEdgeSlope(&slope, kSfUndefinedD);
    if (!(slope > kSfDefinedAbove)) continue;  // no terrain slope: nothing to draw
    if (!area) {
      area.reset(SfPlanCorridorPolygon(db, line2, 1, 1, kAreaDepth, 0.0));
      if (!area) return;
    }
    SfSectionPoint* p = pSfSectLineExtendSide(line5, side, kReach, slope, iSfCodeMakeSide(7, 2, 0, side));
    if (!p) continue;
    if (!boSfXsBuildPtMoveToPolygon(area.get(), p, side, nullptr, 0, 0)) {
      vSfSectLineDeletePt(line5, p);
      continue;
    }
    // The piece runs down inside the road's body, under line 0. Where it leaves the body through line 0
    // before it reaches the blast, it ends there: beyond, it would cross a ditch's air (from an end a
    // few centimetres under line 0, as a thin pavement's edge tied to the ground leaves it, a piece
    // flatter than the ditch's inner slope comes out through that slope, passes over the ditch bottom
    // and enters the ground again under the cut face), and line 1, which takes its copy, with it. Where
    // it runs above line 0 from an end on line 0, nothing is drawn.
    const SfSectionPoint* drawnFrom = side == 2 ? pSfSectPtGetPrev(p) : pSfSectPtGetNext(p);
    boSfXsEndWhereEdgeLeavesBody(line5, &p, side == 2 ? 1 : -1, line0);
    if (p == drawnFrom) continue;
    if (!withSideProfiles) continue;
    if (SfSectionLine* line1 = Theo(db, section, 1))
      if (SfSectionPoint* copy = InsertCopyByOffset(line1, side, end, p)) vSfSectPtSetFlags(copy, kBlastPointFlags);
  }
}
