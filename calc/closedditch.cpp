#include "calc/closedditch.h"

#include <cmath>

#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/stages.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kCrossTol = 0.0005;  // crossings of a ditch end with the surfaces
constexpr double kReach = 50.0;       // horizontal reach of an end extension
// DeleteOutwardOf removes a single point, which is enough only because at most one point lies
// outward of the second segment; a larger limit would need more deletions.
constexpr int kMaxSegments = 2;       // segments searched inward from an end

// The left end is the first point, the right end the last; inward runs toward the other end.
SfSectionPoint* EndOf(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}
// Gives null at the far end of the line, which the callers use to detect that no segment is left.
SfSectionPoint* Inward(const SfSectionPoint* p, int side) {
  return side == 1 ? pSfSectPtGetNext(p) : pSfSectPtGetPrev(p);
}
SfSectionPoint* Outward(const SfSectionPoint* p, int side) {
  return side == 1 ? pSfSectPtGetPrev(p) : pSfSectPtGetNext(p);
}

void DeleteOutwardOf(SfSectionLine* line, const SfSectionPoint* p, int side) {
  if (SfSectionPoint* o = Outward(p, side)) vSfSectLineDeletePt(line, o);
}

// The first crossing along the surface on side 1, the last on side 2, of the segment (inner, outer).
bool Cross(const SfSectionPoint* inner, const SfSectionPoint* outer, const SfSectionLine* surface, int side,
           GeoPoint2d* x) {
  return surface && boSfXsBuildSegCrossLine(inner, outer, surface, x, side == 1 ? 1 : 0, kCrossTol) != 0;
}

// At most two segments inward from the end: the outer point of the first segment that crosses the
// surface moves to the crossing and the point outward of it goes.
bool MoveToSurface(SfSectionLine* ditch, const SfSectionLine* surface, int side) {
  // For points P0, P1, P2 on side 1, the segment P0-P1 is tried first. If only P1-P2 crosses the
  // surface, P1 moves to the crossing and P0 is deleted. Without a crossing the ditch is
  // unchanged.
  SfSectionPoint* outer = EndOf(ditch, side);
  for (int k = 0; k < kMaxSegments && outer; ++k) {
    SfSectionPoint* inner = Inward(outer, side);
    if (!inner) return false;
    GeoPoint2d x;
    if (Cross(inner, outer, surface, side, &x)) {
      vSfSectPtSetXY(outer, &x);
      DeleteOutwardOf(ditch, outer, side);
      return true;
    }
    outer = inner;
  }
  return false;
}

bool MoveToGround(SfSectionLine* ditch, const GrPolygonSet* regions, int side) {
  SfSectionPoint* outer = EndOf(ditch, side);
  for (int k = 0; k < kMaxSegments && outer && Inward(outer, side); ++k) {
    // Here the region call itself moves the point when it succeeds, so only the point left outside
    // has to be removed.
    if (boSfXsBuildPtMoveToRegion99(regions, outer, side, 0)) {
      DeleteOutwardOf(ditch, outer, side);
      return true;
    }
    outer = Inward(outer, side);
  }
  return false;
}

// The end extended 50.0 outward along its end segment, then cut at line 1, line 0 or the ground.
void ExtendEnd(SfSectionLine* ditch, const SfSectionLine* line0, const SfSectionLine* line1,
               const GrPolygonSet* regions, int side) {
  SfSectionPoint* p = EndOf(ditch, side);
  const SfSectionPoint* q = p ? Inward(p, side) : nullptr;
  // A single point gives no direction to extend in.
  if (!q) return;
  const double run = std::fabs(static_cast<double>(p->offset) - q->offset);
  const double rise = static_cast<double>(p->height) - q->height;
  // Height gained per unit outward. For an end at (-8, 2) with its neighbour at (-6, 1) the slope
  // is 0.5, so the new point on side 1 is at (-58, 27). A vertical end segment gets a steep slope
  // of 999 with the sign of the rise, and two coinciding points give 0, which avoids a division by
  // zero.
  const double slope = run > 0.0 ? rise / run : (rise > 0.0 ? 999.0 : (rise < 0.0 ? -999.0 : 0.0));
  const float offset = static_cast<float>(side == 1 ? p->offset - kReach : p->offset + kReach);
  const float height = static_cast<float>(p->height + kReach * slope);
  // The old end stays in the line as the point where the extension starts.
  SfSectionPoint* n = pSfSectLineAddPtValuesAtSide(ditch, side, offset, height, 0);
  if (!n) return;
  GeoPoint2d x;
  const SfSectionPoint* inner = side == 1 ? n : p;  // the segment in line order
  const SfSectionPoint* outer = side == 1 ? p : n;
  if (Cross(inner, outer, line1, side, &x) || Cross(inner, outer, line0, side, &x)) {
    vSfSectPtSetXY(n, &x);
    return;
  }
  // When the extension reaches nothing it is taken away again, and the ditch keeps its former end.
  if (!boSfXsBuildPtMoveToRegion99(regions, n, side, 0)) vSfSectLineDeletePt(ditch, n);
}

}  // namespace

int boSfXsBuildPtInsideLineExtent(const SfSectionPoint* point, const SfSectionLine* line) {
  if (!point || !line) return 0;
  GeoBox2d box{};
  // A line without a usable extent contains no point, so the caller treats it like a missing line.
  if (iSfSectLineGetExtent(line, &box, nullptr, nullptr) <= 0 || box.minX > box.maxX) return 0;
  return point->offset > box.minX && point->offset < box.maxX ? 1 : 0;
}

void vSfXsBuildClosedDitchConnectEnds(SfSectionLine* ditch, const SfSectionLine* line0, const SfSectionLine* line1,
                                      const GrPolygonSet* regions) {
  if (!ditch) return;
  for (int side = 1; side <= 2; ++side) {
    const SfSectionPoint* p = EndOf(ditch, side);
    if (!p || !Inward(p, side)) continue;
    if (MoveToSurface(ditch, line1, side) || MoveToSurface(ditch, line0, side)) continue;
    p = EndOf(ditch, side);
    // An end within both extents skips the ground and goes straight to the extension, which tries
    // the surfaces first. If either line is missing, the end does not count as inside and the
    // ground is tried before extending.
    const bool inside = boSfXsBuildPtInsideLineExtent(p, line0) && boSfXsBuildPtInsideLineExtent(p, line1);
    if (!inside && MoveToGround(ditch, regions, side)) continue;
    ExtendEnd(ditch, line0, line1, regions, side);
  }
}

int iSfXsBuildClosedDitch(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfLayerId id, int leftOption,
                          int rightOption) {
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design || !section) return 0;
  // Done before the checks below, so a ditch that cannot be built leaves no outdated line in the
  // section.
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  if (pSfSurfGenFindGroup(design->surfGen, id) &&
      SfCalcStageTable().surfaces(db, section, regions, id, leftOption, rightOption, 1))
    return 1;
  const SfClosedDitch* ditch = pSfClosedDitchFindForBuild(design->closedDitches, id);
  if (!ditch) return 0;
  const int number = iSfLayerIdGetNumber(id);
  // Each ditch number has its own build setting, for example 0x200 for 42; another number has no
  // bit and is not held back. The setting applies to the table path only, since a line from the
  // surface builder has already returned.
  const int bit = number == 41 ? 0x100 : number == 42 ? 0x200 : number == 43 ? 0x400 : 0;
  if (bit && !boSfDesignTestBuildSetting(design, bit)) return 0;
  const int theo = iSfDbGetCalcTheo(db);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(theo, 0));
  const SfSectionLine* line1 = pSfSectFindLine(section, lSfLayerIdMake(theo, 1));
  const SfClosedDitchSect* sect = pSfClosedDitchFindSectAt(ditch, section->chainage);
  if (!line0 || !line1 || !sect) return 0;
  double base = 0.0;
  // In mode 2 the table's elevations count from the design height: a height of 102.5 and an
  // elevation of -1.2 give 101.3. In other modes base stays 0 and the elevations are used as they
  // are.
  if (iSfClosedDitchSectGetElevMode(sect) == 2) {
    base = dSfSectGetDesignHeight(db, section, pSfDbGetCentreLine(db), pSfDbGetCentreVerLine(db));
    // A height of -99998 or lower means that there is none; the negated test also rejects a value
    // that is not a number.
    if (!(base > -99998.0)) return 0;
  }
  SfSectionLine* line = pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
  if (!line) return 0;
  int n = 0;
  // The points of this section only set how many there are; the position comes from looking up
  // index n at the section's chainage. A point that cannot be looked up is left out, and n still
  // advances.
  for (const SfClosedDitchPt* p = pSfClosedDitchSectFirstPt(sect); p; p = pSfClosedDitchPtNext(p), ++n) {
    double distance = 0.0, elevation = 0.0;
    if (boSfClosedDitchGetPtAt(ditch, section->chainage, n, &distance, &elevation))
      pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(distance), static_cast<float>(elevation + base), 0);
  }
  // The ends are told by their offsets, so a ditch given right to left is turned first.
  const SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* second = first ? pSfSectPtGetNext(first) : nullptr;
  if (second && first->offset > second->offset) vSfSectLineReverse(line);
  vSfXsBuildClosedDitchConnectEnds(line, line0, line1, regions);
  pSfSectLineAddCenterPt(line);
  // Covers a table that gave too few points as well as ends whose joining deleted some. The order
  // check below follows the first point's next pointer and needs two points.
  if (iSfSectLineCountPts(line) < 2) {
    vSfSectRemoveLine(section, line);
    return 0;
  }
  first = pSfSectLineGetFirstPt(line);
  if (first->offset > pSfSectPtGetNext(first)->offset) vSfSectLineReverse(line);
  vSfSectLineNumberCodes(line);
  return 1;
}

int iSfXsBuildClosedDitches(SfDb* db, SfSection* section, const GrPolygonSet* regions, int kind, int leftOption,
                            int rightOption) {
  if (!section || !db || !pSfDbGetDesign(db)) return 0;
  // The single results are ignored, so a ditch that cannot be built does not stop the next one.
  for (int number : {41, 42, 43})
    iSfXsBuildClosedDitch(db, section, regions, lSfLayerIdMake(kind, number), leftOption, rightOption);
  return 1;
}
