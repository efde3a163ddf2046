// Tunnel surfaces and the clipping of section lines at the tunnel outline.
#include "calc/tunnelclip.h"

#include <cmath>

#include "calc/lineruns.h"
#include "calc/profilecross.h"
#include "calc/sectlineclip.h"
#include "calc/stages.h"
#include "calc/tunnel.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kOutline = 31;          // the tunnel outline's layer number
constexpr double kSamePoint = 0.001;  // equal points
constexpr double kCodeTol = 1e-5;     // offsets that take line 0's codes, equal arc values

bool IsPavementLayer(int n) {
  return (n >= 50 && n <= 52) || (n >= 60 && n <= 62) || (n >= 70 && n <= 73);
}

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// Whether the stage mask selects the line of the number for the cut at the outline.
bool Selected(const SfDb* db, int number, int mask) {
  if ((mask & 1) && (number == 0 || number == 3 || number == 4)) return true;
  if ((mask & 2) && (number == 5 || IsPavementLayer(number))) return true;
  if ((mask & 4) && (number == 6 || number == 7 || number == 9 || number == 10)) return true;
  if ((mask & 4) && number == 1) {
    const SfTunnelData* td = pSfDbGetTunnelData(db);
    if (!td || iSfTunnelDataGetRoadBedLayerNo(td) == -2) return true;
  }
  if ((mask & 8) && number == 2) return true;
  if ((mask & 0x10) && number >= 100) {
    const SfSurfGenList* list = pSfDesignGetSurfGen(pSfDbGetDesign(db));
    return pSfSurfGenFindGroup(list, lSfLayerIdMake(iSfDbGetCalcTheo(db), number)) != nullptr;
  }
  return false;
}

}  // namespace

void vSfXsBuildTunnelSurfaces(SfSection* section, const SfLayerNameList* /*layerNames*/, int theoKind, SfDb* db,
                              int leftOption, int rightOption, const GrPolygonSet* regions) {
  const SfDesign* design = pSfDbGetDesign(db);
  if (!section || !design) return;
  const SfLayerId id1 = lSfLayerIdMake(theoKind, 1);
  // The design surfaces have precedence. The road-bed way below is taken when the group is missing
  // and also when its build reports failure.
  if (pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), id1) &&
      SfCalcStageTable().surfaces(db, section, regions, id1, leftOption, rightOption, 1))
    return;

  const SfTunnelData* td = pSfDbGetTunnelData(db);
  const int bedNo = iSfTunnelDataGetRoadBedLayerNo(td);
  if (!td || bedNo == -2) return;
  const SfSectionLine* bed = pSfSectFindLine(section, lSfLayerIdMake(theoKind, bedNo));
  const GrLine* centre = pSfDbGetCentreLine(db);
  if (!bed || !centre) return;

  const GeoPoint2d P{0.0, dSfSectGetAlignmentHeight(section, centre, pSfDbGetCentreVerLine(db))};
  // The section may hold several lines of this id, so the search repeats until none is left and
  // the new line is the sole one.
  while (SfSectionLine* old = pSfSectFindLine(section, id1)) {
    if (old == bed) return;  // the road bed is line 1 itself: nothing to rebuild it from
    vSfSectRemoveLine(section, old);
  }
  SfSectionLine* line = pSfSectAddLineNamed(section, id1, pSfDbGetLayerNames(db));
  if (!line) return;
  // The road bed is looked up again because lines were removed and added since the first search.
  bed = pSfSectFindLine(section, lSfLayerIdMake(theoKind, bedNo));
  // The base line stays level when the tunnel data has no tunnel section at or after this
  // chainage.
  const double angle = pSfTunnelSectFindAtOrAfter(td, section->chainage)
                           ? dSfXsBuildTunnelRotationAtChain(db, design, td, section->chainage)
                           : 0.0;

  // The copy takes the road bed's points but keeps the new line's own id.
  vSfSectLineCopyKeepId(line, bed);
  if (!boSfXsBuildClipAboveRay(line, &P, angle)) {
    vSfSectLineClear(line);
  } else {
    vSfXsBuildGapsOnRay(line, &P, angle);
    vSfCalcJoinLineRuns(line);
    // Codes are given after the cut and the joining of runs, so that they go to the points that
    // remain.
    vSfSectLineAssignCodes(line, pSfSectFindLine(section, lSfLayerIdMake(theoKind, 0)), kCodeTol);
    pSfSectLineAddCenterPt(line);
    vSfSectLineSetPtFlags(line, 1);
  }
  // This also removes the line emptied above when the cut at the ray failed, so no line with fewer
  // than two points stays in the section.
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
}

void vSfXsBuildClipAtOpenOutline(SfSectionLine* line, const SfSectionLine* outline) {
  if (!line || !outline || line == outline) return;
  const int number = iSfLayerIdGetNumber(line->id);
  for (int side = 1; side <= 2; ++side) {
    double radius = 0.0;
    GeoPoint2d centre{}, a{}, b{};
    const bool arc = boSfXsBuildEndArc(outline, side, &radius, &centre) != 0;
    if (!arc) {
      // The radius goes into the added end point further down, so a straight end must reset
      // whatever the failed arc query left in it.
      radius = 0.0;
      if (!boSfXsBuildEndSegment(outline, side, &a, &b)) continue;
    }
    bool found = false;
    for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side)) {
      SfSectionPoint* q = pSfSectPtStepOut(p, side);
      // A stretch with an undefined point at either end is a gap and cannot be cut; the walk goes
      // on beyond it.
      if (!Defined(p) || !Defined(q)) continue;
      GeoPoint2d x{};
      const GeoPoint2d pp = SfSectPtXY(p), pq = SfSectPtXY(q);
      const bool hit = arc ? boSfXsBuildSegCrossHalfCircle(&pp, &pq, side, &centre, radius, &x) != 0
                           : boSfSectSegIntersect(p, q, &b, &a, &x);
      if (!hit) continue;
      // The outer point of the crossed stretch becomes the new end. With points at 4, 5, 6 and 7
      // and a crossing at 5.4, the point at 6 moves to 5.4 and the one at 7 is deleted.
      vSfSectPtSetXY(q, &x);
      while (SfSectionPoint* beyond = pSfSectPtStepOut(q, side)) vSfSectLineDeletePt(line, beyond);
      found = true;
      break;
    }
    if (!found || !(number == 1 || IsPavementLayer(number))) continue;
    SfSectionPoint* o = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
    const SfSectionPoint* t = side == 1 ? pSfSectLineGetFirstPt(outline) : pSfSectLineGetLastPt(outline);
    // Nothing is added where the line already ends at the outline's end or is not below it.
    if (!Defined(o) || !Defined(t) || boSfSectPtEqual(o, t, kSamePoint) || !(o->height < t->height)) continue;
    const int flags = iSfSectPtGetFlags(o);
    SfSectionPoint* added = pSfSectLineAddPtCopyAtSide(line, side, t);
    if (!added) continue;
    vSfSectPtSetCode(added, iSfCodeMakeSide(8, 99, 50, side));
    added->arc = static_cast<float>(-radius);
    vSfSectPtSetFlags(added, flags);
  }
}

void vSfXsBuildClipToTunnel(SfDb* db, SfSection* section, int mask) {
  if (!section) return;
  const int theo = iSfDbGetCalcTheo(db);
  const SfSectionLine* outline = pSfSectFindLine(section, lSfLayerIdMake(theo, kOutline));
  if (!outline) return;
  const bool closed = boSfSectLineIsClosed(outline);
  for (SfSectionLine* line = pSfSectGetLastLine(section); line;) {
    // The neighbour is fetched before the cut, so the walk does not depend on what the cut does to
    // the line.
    SfSectionLine* prev = pSfSectLineGetPrev(line);
    if (line != outline && iSfLayerIdGetKind(line->id) == theo && Selected(db, iSfLayerIdGetNumber(line->id), mask)) {
      if (closed)
        boSfXsBuildClipToOutline(line, outline);
      else
        vSfXsBuildClipAtOpenOutline(line, outline);
    }
    line = prev;
  }
}

void vSfXsBuildJoinOutlineEnds(SfDb* /*db*/, SfSection* section, int theoKind) {
  SfSectionLine* t = pSfSectFindLine(section, lSfLayerIdMake(theoKind, kOutline));
  SfSectionLine* l1 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 1));
  if (!t || !l1 || iSfSectLineCountPts(t) < 2 || iSfSectLineCountPts(l1) < 2) return;
  SfSectionPoint* tFirst = pSfSectLineGetFirstPt(t);
  SfSectionPoint* tLast = pSfSectLineGetLastPt(t);
  SfSectionPoint* lFirst = pSfSectLineGetFirstPt(l1);
  SfSectionPoint* lLast = pSfSectLineGetLastPt(l1);
  if (!boSfSectPtEqual(tFirst, lFirst, kSamePoint) || !boSfSectPtEqual(tLast, lLast, kSamePoint)) return;
  const SfSectionPoint* tSecond = pSfSectPtGetNext(tFirst);
  if (std::fabs(std::fabs(lFirst->arc) - std::fabs(tSecond->arc)) > kCodeTol ||
      std::fabs(std::fabs(lLast->arc) - std::fabs(tLast->arc)) > kCodeTol)
    return;
  // Positions are copied before the deletions, since the neighbours are reached through the end
  // points that are about to go.
  vSfSectPtCopyXY(tFirst, pSfSectPtGetNext(lFirst));
  vSfSectPtCopyXY(tLast, pSfSectPtGetPrev(lLast));
  vSfSectLineDeletePt(l1, lFirst);
  vSfSectLineDeletePt(l1, lLast);
  // Two points have just gone: a line of four keeps two, a line of three is left with one and is
  // removed.
  if (iSfSectLineCountPts(l1) < 2) vSfSectRemoveLine(section, l1);
}
