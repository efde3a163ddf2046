#include "calc/pavementruns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/graduallayers.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/segrangeindex.h"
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
constexpr double kSameOffsetTol = 1e-5;  // one offset within float noise (a vertical step's two points)
constexpr double kFlatSlope = 0.1;       // a line-5 segment flatter than this carries a layer on
constexpr double kRayLength = 100.0;     // how far a step's lower slope is carried
constexpr double kDupTol = 1e-5;         // doubled points of a run
constexpr double kSteepSlope = 0.1;      // a segment steeper than this carries no layer (not a face)
constexpr double kRunCrossTol = 0.0005;  // crossings of two runs

SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number));
}

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// Steps one point toward the right (dir +1) or the left (dir -1).
SfSectionPoint* Step(const SfSectionPoint* p, int dir) { return dir > 0 ? pSfSectPtGetNext(p) : pSfSectPtGetPrev(p); }

// Whether a defined point lies beyond p (dir +1 right, -1 left) across gap points.
bool DefinedBeyond(const SfSectionPoint* p, int dir) {
  for (const SfSectionPoint* q = Step(p, dir); q; q = Step(q, dir))
    if (Defined(q)) return true;
  return false;
}

// The end of the run of the defined point p on the side dir (+1 right, -1 left).
SfSectionPoint* RunEnd(const SfSectionPoint* p, int dir) {
  while (Defined(Step(p, dir))) p = Step(p, dir);
  return const_cast<SfSectionPoint*>(p);
}

// The last defined point before the gap that precedes (dir -1) or follows (dir +1) the run of p: the
// facing end of the neighbouring run; null when none.
SfSectionPoint* NeighbourRunEnd(const SfSectionPoint* p, int dir) {
  if (!Defined(p)) return nullptr;
  for (const SfSectionPoint* q = Step(RunEnd(p, dir), dir); q; q = Step(q, dir))
    if (Defined(q)) return const_cast<SfSectionPoint*>(q);
  return nullptr;
}

// The facing higher end of the run between left and right (its two ends).
SfSectionPoint* FacingHigh(SfSectionPoint* left, SfSectionPoint* right, bool facing) {
  SfSectionPoint* high = left->height > right->height ? left : right;
  if (!facing || left == right) return high;
  const int dir = high == right ? 1 : -1;
  if (DefinedBeyond(high, dir)) return high;
  return DefinedBeyond(high == right ? left : right, -dir) ? (high == right ? left : right) : high;
}

// The first crossing of two neighbouring runs: the left segment p-p1 and the right segment q1-q.
struct RunCrossing {
  SfSectionPoint* p = nullptr;
  SfSectionPoint* p1 = nullptr;
  SfSectionPoint* q1 = nullptr;
  SfSectionPoint* q = nullptr;
  GeoPoint2d x{};
};

bool FindRunCrossing(const SfSectionPoint* a, const SfSectionPoint* b, RunCrossing* out) {
  if (!Defined(a) || !Defined(b)) return false;
  const SfSectionPoint* sa = Defined(pSfSectPtGetNext(a)) ? a : RunEnd(a, -1);
  const SfSectionPoint* sb = Defined(pSfSectPtGetPrev(b)) ? b : RunEnd(b, 1);
  // The right run's segments in the order of its walk from sb leftward.
  SfXsSegRangeIndex right(kRunCrossTol);
  for (SfSectionPoint* x = const_cast<SfSectionPoint*>(sb); Defined(x) && Defined(pSfSectPtGetPrev(x));
       x = pSfSectPtGetPrev(x))
    right.Add(pSfSectPtGetPrev(x), x, pSfSectPtGetPrev(x)->offset, x->offset);
  for (const SfSectionPoint* x = sa; Defined(x) && Defined(pSfSectPtGetNext(x)); x = pSfSectPtGetNext(x)) {
    const SfSectionPoint* x1 = pSfSectPtGetNext(x);
    const double lo = std::min(x->offset, x1->offset) - kRunCrossTol;
    const double hi = std::max(x->offset, x1->offset) + kRunCrossTol;
    for (const SfXsSegRangeIndex::Seg* s : right.Meeting(lo, hi)) {
      GeoPoint2d c;
      if (!boSfSectSegsIntersect(x, x1, s->p, s->q, &c, kRunCrossTol)) continue;
      out->p = const_cast<SfSectionPoint*>(x);
      out->p1 = const_cast<SfSectionPoint*>(x1);
      out->q1 = s->p;
      out->q = s->q;
      out->x = c;
      return true;
    }
  }
  return false;
}

// Deletes the points of from's run beyond from on the side dir.
void DeleteRunBeyond(SfSectionLine* line, SfSectionPoint* from, int dir) {
  for (SfSectionPoint* q = Step(from, dir); Defined(q);) {
    SfSectionPoint* next = Step(q, dir);
    vSfSectLineDeletePt(line, q);
    q = next;
  }
}

void SetXY(SfSectionPoint* p, const GeoPoint2d& x) {
  p->offset = static_cast<float>(x.x);
  p->height = static_cast<float>(x.y);
}

double Dist(const SfSectionPoint* p, const GeoPoint2d& x) { return std::hypot(p->offset - x.x, p->height - x.y); }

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

SfSectionPoint* pSfXsNextRunStart(const SfSectionPoint* point) {
  if (!point) return nullptr;
  const SfSectionPoint* q = Defined(point) ? pSfSectPtGetNext(RunEnd(point, 1)) : point;
  while (q && !Defined(q)) q = pSfSectPtGetNext(q);
  return const_cast<SfSectionPoint*>(q);
}

SfSectionPoint* pSfXsRunOuterEnd(const SfSectionPoint* point, int side) {
  return side == 1 ? pSfXsRunLeftEnd(point) : pSfXsRunRightEnd(point);
}

int iSfXsCountRuns(const SfSectionLine* line) {
  int n = 0;
  bool inRun = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (Defined(p) && !inRun) ++n;
    inRun = Defined(p);
  }
  return n;
}

SfSectionPoint* pSfXsRunHighEnd(const SfSectionPoint* point, bool facing) {
  if (!Defined(point)) return nullptr;
  return FacingHigh(RunEnd(point, -1), RunEnd(point, 1), facing);
}

SfSectionPoint* pSfXsRunLowEnd(const SfSectionPoint* point) {
  if (!Defined(point)) return nullptr;
  SfSectionPoint* left = RunEnd(point, -1);
  SfSectionPoint* right = RunEnd(point, 1);
  return right->height < left->height ? right : left;
}

SfSectionPoint* pSfXsLeftRunLowEnd(const SfSectionPoint* point) {
  return pSfXsRunLowEnd(NeighbourRunEnd(point, -1));
}

SfSectionPoint* pSfXsLeftRunHighEnd(const SfSectionPoint* point) {
  return pSfXsRunHighEnd(NeighbourRunEnd(point, -1), true);
}

SfSectionPoint* pSfXsRightRunHighEnd(const SfSectionPoint* point) {
  return pSfXsRunHighEnd(NeighbourRunEnd(point, 1), true);
}

void vSfXsDeleteRun(SfSectionLine* line, SfSectionPoint* point) {
  if (!line || !Defined(point)) return;
  SfSectionPoint* left = RunEnd(point, -1);
  SfSectionPoint* right = RunEnd(point, 1);
  // Going from the facing higher end through the run; the gap beyond its far end goes with it, or the
  // one before it when the run ends the line on that side.
  const int dir = FacingHigh(left, right, true) == right ? -1 : 1;
  SfSectionPoint* gap = Step(dir > 0 ? right : left, dir);
  if (!gap) gap = Step(dir > 0 ? left : right, -dir);
  SfSectionPoint* stop = Step(dir > 0 ? right : left, dir);
  for (SfSectionPoint* q = dir > 0 ? left : right; q != stop;) {
    SfSectionPoint* next = Step(q, dir);
    vSfSectLineDeletePt(line, q);
    q = next;
  }
  if (gap) vSfSectLineDeletePt(line, gap);
}

void vSfXsRemoveRunDupPts(SfSectionLine* line) {
  if (!line) return;
  SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* facing = nullptr;  // facing higher end of p's run
  bool newRun = true;                      // p starts a run whose facing end is still to be found
  while (p) {
    if (!Defined(p)) {
      newRun = true;
    } else if (newRun) {
      facing = FacingHigh(p, RunEnd(p, 1), true);
      newRun = false;
    }
    SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!q) break;
    if (boSfSectPtEqual(p, q, kDupTol) && Defined(p) == Defined(q)) {
      if (p == facing) {
        vSfSectLineDeletePt(line, q);
      } else {
        vSfSectLineDeletePt(line, p);
        p = q;
      }
      continue;
    }
    p = q;
  }
}

void vSfXsDeleteBetweenOffsets(SfSectionLine* line, const SfSectionPoint* a, const SfSectionPoint* b,
                               const SfSectionPoint* keep) {
  if (!line || !a || !b) return;
  const float lo = std::min(a->offset, b->offset);
  const float hi = std::max(a->offset, b->offset);
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* next = pSfSectPtGetNext(p);
    if (p != keep && p != a && p != b && p->offset > lo && p->offset < hi) vSfSectLineDeletePt(line, p);
    p = next;
  }
}

bool boSfXsSegIsSteep(const SfSectionLine* line, const SfSectionPoint* point) {
  if (!Defined(point) || !Defined(pSfSectPtGetNext(point))) return true;
  const double s = dSfSectPtSlopeOr999(line, point, 1);
  return !(s > kSfDefinedAbove) || std::fabs(s) > kSteepSlope;
}

bool boSfXsSameSteepness(const SfSectionLine* line, const SfSectionPoint* a, const SfSectionPoint* b) {
  return boSfXsSegIsSteep(line, a) == boSfXsSegIsSteep(line, b);
}

bool boSfXsRunsCross(const SfSectionPoint* a, const SfSectionPoint* b, GeoPoint2d* crossing) {
  RunCrossing c;
  if (!FindRunCrossing(a, b, &c)) return false;
  if (crossing) *crossing = c.x;
  return true;
}

bool boSfXsRunCrossesLeftRun(const SfSectionPoint* point, GeoPoint2d* crossing) {
  const SfSectionPoint* a = pSfXsLeftRunHighEnd(point);
  return a && boSfXsRunsCross(a, pSfXsRunHighEnd(point, true), crossing);
}

bool boSfXsLowEndsMidpoint(const SfSectionPoint* point, GeoPoint2d* midpoint) {
  const SfSectionPoint* right = pSfXsRunLowEnd(point);
  const SfSectionPoint* left = pSfXsLeftRunLowEnd(point);
  if (!right || !left || left->offset > right->offset) return false;
  if (midpoint) *midpoint = {(static_cast<double>(left->offset) + right->offset) / 2.0,
                             (static_cast<double>(left->height) + right->height) / 2.0};
  return true;
}

bool boSfXsJoinRunsFlat(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b) {
  if (!line || !Defined(a) || !Defined(b)) return false;
  SfSectionPoint* a1 = pSfSectPtGetNext(a);
  SfSectionPoint* b1 = pSfSectPtGetPrev(b);
  if (!Defined(a1) || !Defined(b1) || boSfXsSegIsSteep(line, a) || boSfXsSegIsSteep(line, b1)) return false;
  if (!(a1->offset > b1->offset)) return false;
  const GeoPoint2d m{(static_cast<double>(a->offset) + b->offset) / 2.0,
                     (static_cast<double>(a->height) + b->height) / 2.0};
  SetXY(a1, m);
  SetXY(b1, m);
  DeleteRunBeyond(line, a1, 1);
  DeleteRunBeyond(line, b1, -1);
  return true;
}

bool boSfXsJoinCrossingRuns(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b) {
  RunCrossing c;
  if (!line || !FindRunCrossing(a, b, &c)) return false;
  const bool steepLeft = boSfXsSegIsSteep(line, c.p);
  const bool steepRight = boSfXsSegIsSteep(line, c.q1);
  if (steepLeft == steepRight) {
    SetXY(c.p1, c.x);
    SetXY(c.q1, c.x);
    DeleteRunBeyond(line, c.p1, 1);
    DeleteRunBeyond(line, c.q1, -1);
    return true;
  }
  // One steep, one flat: the runs are joined along flat segments, the steep one replaced by its
  // neighbouring segment on the side of its end nearer to the crossing.
  SfSectionPoint* fa = c.p;
  SfSectionPoint* fb = c.q;
  if (steepLeft) fa = Dist(c.p, c.x) < Dist(c.p1, c.x) ? pSfSectPtGetPrev(c.p) : c.p1;
  if (steepRight) fb = Dist(c.q, c.x) < Dist(c.q1, c.x) ? pSfSectPtGetNext(c.q) : c.q1;
  return boSfXsJoinRunsFlat(line, fa, fb);
}

void vSfXsCutRunsAtMidpoint(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b) {
  GeoPoint2d m;
  if (!line || !Defined(a) || !Defined(b) || !boSfXsLowEndsMidpoint(b, &m)) return;
  // The first segment of the run walked from start on the side dir that reaches the vertical at m.x
  // has its far point moved there and the run beyond it deleted.
  auto cut = [&](SfSectionPoint* start, int dir) {
    for (SfSectionPoint* x = start; Defined(x) && Defined(Step(x, dir)); x = Step(x, dir)) {
      SfSectionPoint* y = Step(x, dir);
      const double dx = static_cast<double>(y->offset) - x->offset;
      if (std::fabs(dx) <= kSameOffsetTol) continue;
      const double t = (m.x - x->offset) / dx;
      if (t < 0.0 || t > 1.0) continue;
      SetXY(y, {m.x, x->height + t * (static_cast<double>(y->height) - x->height)});
      DeleteRunBeyond(line, y, dir);
      return;
    }
  };
  cut(Defined(pSfSectPtGetNext(a)) ? a : RunEnd(a, -1), 1);
  cut(Defined(pSfSectPtGetPrev(b)) ? b : RunEnd(b, 1), -1);
}

void vSfXsJoinOverlappingRuns(SfSectionLine* line) {
  if (!line) return;
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  while (first && !Defined(first)) first = pSfSectPtGetNext(first);
  SfSectionPoint* a = pSfXsRunHighEnd(first, true);
  while (a) {
    SfSectionPoint* b = pSfXsRightRunHighEnd(a);
    if (!b) break;
    // The right run's right end survives both edits and stands for the run afterwards.
    SfSectionPoint* rightEnd = RunEnd(b, 1);
    if (!boSfXsJoinCrossingRuns(line, a, b)) vSfXsCutRunsAtMidpoint(line, a, b);
    a = pSfXsRunHighEnd(rightEnd, true);
  }
}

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
