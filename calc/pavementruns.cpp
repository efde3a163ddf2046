#include "calc/pavementruns.h"

#include <cmath>

#include "calc/graduallayers.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kSurfaceEdgeLine = 5;
constexpr double kOnLineTol = 0.0005;    // a point lies on another line within this
constexpr double kSameOffsetTol = 1e-5;  // the two points of a vertical step
constexpr double kFlatSlope = 0.1;       // a line-5 segment flatter than this carries a layer on
constexpr double kRayLength = 100.0;     // how far a step's lower slope is carried

SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number));
}

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// Steps one point toward the right (dir +1) or the left (dir -1).
SfSectionPoint* Step(const SfSectionPoint* p, int dir) { return dir > 0 ? pSfSectPtGetNext(p) : pSfSectPtGetPrev(p); }

// The line-5 neighbour n of on (dir +1 right, -1 left) when it is defined and the segment between
// them is flatter than 0.1; null otherwise.
const SfSectionPoint* FlatNeighbour(const SfSectionPoint* on, int dir) {
  const SfSectionPoint* n = Step(on, dir);
  if (!Defined(n)) return nullptr;
  double run = std::fabs(static_cast<double>(n->offset) - on->offset);
  if (run <= kSameOffsetTol) return nullptr;
  double slope = (static_cast<double>(n->height) - on->height) / run;
  return std::fabs(slope) < kFlatSlope ? n : nullptr;
}

// The code of a point added next to end at offset: end's code moved one minor step outward when the
// new point lies outward of end (away from the centre on end's side), else one step inward.
SfCode StepCode(const SfSectionPoint* end, float offset) {
  SfCode code = iSfSectPtGetCode(end);
  SfSide side = iSfCodeGetSide(code);
  if (code == 0) side = offset < end->offset ? 1 : 2;
  bool outward = side == 1 ? offset < end->offset : offset > end->offset;
  return iSfCodeAddMinor(code, side, outward ? 1 : -1);
}

// One walk of a layer line: each run whose end lies on line 5 gains line 5's flat outer neighbour.
void ExtendRuns(SfSectionLine* line, const SfSectionLine* line5) {
  bool changed = false;
  SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  while (p) {
    if (!Defined(p)) {
      p = pSfSectPtGetNext(p);
      continue;
    }
    SfSectionPoint* left = p;
    SfSectionPoint* right = p;
    while (Defined(pSfSectPtGetNext(right))) right = pSfSectPtGetNext(right);
    SfSectionPoint* after = pSfSectPtGetNext(right);
    for (int dir : {-1, 1}) {
      SfSectionPoint* end = dir < 0 ? left : right;
      const SfSectionPoint* on = pSfSectLineFindNearPt(line5, end, kOnLineTol);
      const SfSectionPoint* n = on ? FlatNeighbour(on, dir) : nullptr;
      if (!n) continue;
      SfCode code = StepCode(end, n->offset);
      if (pSfSectLineInsertPtValues(line, dir < 0 ? left : after, n->offset, n->height, code)) changed = true;
    }
    p = after;
  }
  if (!changed) return;
  vSfXsBuildRepairSideCodes(line);
  vSfXsBuildRemoveDupPts(line, 1);
}

// A line-0 point on p (0.0005) whose code is p's; used for the point beyond a step.
bool SharesLine0Code(const SfSectionLine* line0, const SfSectionPoint* p) {
  const SfSectionPoint* on = pSfSectLineFindNearPt(line0, p, kOnLineTol);
  return on && iSfSectPtGetCode(on) == iSfSectPtGetCode(p);
}

// Slopes out the step whose upper point is u and lower point d, u lying dir of d in the list. Returns
// u, or d (which always stays) when u was deleted.
SfSectionPoint* SlopeOutStep(SfSectionLine* line, const SfSectionLine* line0, SfSectionPoint* u, SfSectionPoint* d, int dir) {
  SfSectionPoint* n = Step(d, -dir);
  if (!Defined(d) || !Defined(n) || !pSfSectLineFindNearPt(line0, u, kOnLineTol)) return u;
  // The rise per unit going from n over d onward; a vertical lower segment has none and the level
  // line is taken at once.
  double run = dir * (static_cast<double>(d->offset) - n->offset);
  bool sloped = std::fabs(run) > kSameOffsetTol;
  double s = sloped ? (static_cast<double>(d->height) - n->height) / run : 0.0;
  GeoPoint2d a{d->offset, d->height};
  GeoPoint2d x{};
  GeoPoint2d b{a.x + dir * kRayLength, a.y + s * kRayLength};
  bool found = boSfXsBuildXYSegCrossLine(&a, &b, line0, &x, dir > 0, kOnLineTol) != 0;
  if (!found && sloped) {
    b.y = a.y;
    found = boSfXsBuildXYSegCrossLine(&a, &b, line0, &x, dir > 0, kOnLineTol) != 0;
  }
  if (!found) {
    SfSectionPoint* beyond = Step(u, dir);
    if (!Defined(beyond) || !SharesLine0Code(line0, beyond)) return u;
    vSfSectLineDeletePt(line, u);
    return d;
  }
  // The points beyond u up to the layer's point at the crossing's offset (that one too when it lies
  // exactly there) go; the walk stops at the run's end.
  for (SfSectionPoint* q = Step(u, dir); Defined(q) && dir * (q->offset - x.x) <= kSameOffsetTol;) {
    SfSectionPoint* next = Step(q, dir);
    vSfSectLineDeletePt(line, q);
    q = next;
  }
  u->offset = static_cast<float>(x.x);
  u->height = static_cast<float>(x.y);
  if (const SfSectionPoint* at = pSfSectLineFindNearXY(line0, &x, kOnLineTol))
    vSfSectPtSetCode(u, iSfSectPtGetCode(at));
  vSfXsDeleteBehind(line, u, dir > 0);
  return u;
}

// One walk of a layer line over its steps.
void SlopeOutLine(SfSectionLine* line, const SfSectionLine* line0) {
  bool changed = false;
  SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  while (p) {
    SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!q) break;
    bool step = Defined(p) && Defined(q) && std::fabs(static_cast<double>(p->offset) - q->offset) <= kSameOffsetTol &&
                !boSfSectPtEqual(p, q, kOnLineTol);
    if (!step) {
      p = q;
      continue;
    }
    changed = true;
    if (p->height > q->height) {
      // Upper point first: every edit lies left of the lower point q, which the walk goes on from.
      SlopeOutStep(line, line0, p, q, -1);
      p = q;
    } else {
      // Lower point first: every edit lies right of p; the walk goes on from the upper point, or from
      // p again (now with a new neighbour) when the upper point was deleted.
      p = SlopeOutStep(line, line0, q, p, 1);
    }
  }
  if (changed) vSfXsBuildRemoveDupPts(line, 1);
}

}  // namespace

SfSectionPoint* pSfXsRunLeftEnd(const SfSectionPoint* point) {
  if (!Defined(point)) return nullptr;
  const SfSectionPoint* p = point;
  while (Defined(pSfSectPtGetPrev(p))) p = pSfSectPtGetPrev(p);
  return const_cast<SfSectionPoint*>(p);
}

SfSectionPoint* pSfXsRunRightEnd(const SfSectionPoint* point) {
  if (!Defined(point)) return nullptr;
  const SfSectionPoint* p = point;
  while (Defined(pSfSectPtGetNext(p))) p = pSfSectPtGetNext(p);
  return const_cast<SfSectionPoint*>(p);
}

void vSfXsDeleteBehind(SfSectionLine* line, SfSectionPoint* point, bool right) {
  if (!line || !point) return;
  const int dir = right ? 1 : -1;
  for (SfSectionPoint* q = Step(point, dir); q && dir * (q->offset - point->offset) < 0.0;) {
    SfSectionPoint* next = Step(q, dir);
    vSfSectLineDeletePt(line, q);
    q = next;
  }
}

void vSfXsExtendRunsOnLine5(SfDb* db, SfSection* section) {
  if (!db || !section) return;
  const SfSectionLine* line5 = Theo(db, section, kSurfaceEdgeLine);
  if (!line5) return;
  for (SfSectionLine* line = pSfXsFirstPavementLine(section, iSfDbGetCalcTheo(db)); line;
       line = pSfXsNextPavementLine(section, line))
    ExtendRuns(line, line5);
}

void vSfXsSlopeOutSteps(SfDb* db, SfSection* section, const SfSectionLine* line0) {
  if (!db || !section || !line0 || Theo(db, section, kSurfaceEdgeLine)) return;
  for (SfSectionLine* line = pSfXsFirstPavementLine(section, iSfDbGetCalcTheo(db)); line;
       line = pSfXsNextPavementLine(section, line))
    SlopeOutLine(line, line0);
}
