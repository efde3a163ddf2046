// The bottom widths of the trench at a station, designed by trial builds of the trench layer.
#include "calc/trenchwidth.h"

#include <algorithm>
#include <cmath>

#include "calc/profilecross.h"
#include "calc/stages.h"
#include "calc/trenchsurf.h"
#include "design/ditchparam.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"

namespace {

constexpr double kConverged = 0.005;       // a move at or below this needs no further trial
constexpr double kFar = 10000.0;           // far end of the horizontal test segments
constexpr double kExtendWidth = 50.0;      // the built line is extended this far with the wall slope
constexpr double kManholeReach = 100.0;    // half length of the plan line that looks for manholes
constexpr double kSignChangeDamping = 0.5;
constexpr int kLastTrial = kSfBottomWidthTrials - 1;

SfLayerId TrenchLine() { return lSfLayerIdMake(1, kSfTrenchLayer); }

// Undefined values are -99999, so the limit one above that still catches one that has been rounded
// slightly.
bool Defined(double v) { return v > -99998.0; }

int BuildTrench(SfCalcContext* c, SfSection* trial) {
  return SfCalcStageTable().sectionSurfaces(c->db, trial, TrenchLine());
}

// Distance from o of the point coded 1.00 on the side (the inner end of the bottom); 0 when missing.
double Inset(const SfSectionLine* line, int side, double o) {
  // The code is checked again after the search, so a point carrying another code counts as missing
  // and gives an inset of 0.
  const SfSectionPoint* p = line ? pSfSectLineFindCodeInside(line, iSfCodeMake2Side(1, 0, side), side) : nullptr;
  if (!p || iSfSectPtGetCode(p) != iSfCodeMake2Side(1, 0, side)) return 0.0;
  return std::fabs(p->offset - o);
}

// Keeps the largest candidate, so the pipe or manhole needing most room on a side decides its
// move.
void Raise(double* move, double candidate, bool* set) {
  if (candidate > *move) {
    *move = candidate;
    *set = true;
  }
}

// The wall of a side crossed at level b from the bottom's inner end outward. A rock wall whose point
// 5.01 lies below b and whose outer neighbour is a 5.99cc point is first given a temporary point that
// carries the wall up by `lift`, so the pipe's space is measured against the blasted wall.
bool WallAt(SfSectionLine* line, int side, double b, double from, double lift, GeoPoint2d* out) {
  SfSectionPoint* temp = nullptr;
  SfSectionPoint* p = pSfSectLineFindCode(line, iSfCodeMake2Side(5, 1, side));
  if (p) {
    SfSectionPoint* outer = side == 1 ? pSfSectPtGetPrev(p) : pSfSectPtGetNext(p);
    const double slope = dSfSectPtSlopeOutward(line, p, side == 1 ? 0 : 1);
    // The slope must be defined and not zero because the lift is divided by it to get the sideways
    // shift.
    if (outer && boSfCodeIs599(iSfSectPtGetCode(outer)) && p->height < b && Defined(slope) &&
        !boGeoEqual(slope, 0.0)) {
      temp = pSfSectLineInsertPtCopy(line, side == 1 ? pSfSectPtGetNext(p) : p, p);
      if (temp) {
        // The copy moves up by the lift and outward along the wall slope: a lift of 0.3 on a slope
        // of 5 shifts it 0.06, to smaller offsets on the left and larger ones on the right.
        temp->height = static_cast<float>(temp->height + lift);
        temp->offset = static_cast<float>(side == 1 ? temp->offset - lift / slope : temp->offset + lift / slope);
      }
    }
  }
  // The segment starts at the bottom's inner end and runs outward only, so the opposite wall
  // cannot be taken for this one.
  const GeoPoint2d a{side == 1 ? -kFar : from, b};
  const GeoPoint2d z{side == 1 ? from : kFar, b};
  const bool found = boSfXsBuildXYSegCrossLineArc(&a, &z, line, out, side == 1 ? 0 : 1, 0) != 0;
  // The temporary point goes again whether or not a wall was found, so the next pipe is measured
  // against the line as built.
  if (temp) vSfSectLineDeletePt(line, temp);
  return found;
}

}  // namespace

// Gives the distance that is subtracted from the pipe line's height to reach the level where space
// is measured. Positive results lie below the line: an inner width of 0.4 gives 0.2 for case 1 and
// -0.2 for case 3. Other cases measure at the line itself.
double dSfCalcPipeRefOffset(const SfCalcPipe* pipe, int spaceRefLine) {
  if (!pipe) return 0.0;
  switch (spaceRefLine) {
    case 1: return pipe->innerWidth / 2.0;
    case 3: return -pipe->innerWidth / 2.0;
    case 2: return pipe->outerWidth / 2.0;
    case 4: return -pipe->outerWidth / 2.0;
    default: return 0.0;
  }
}

// A positive move means the wall must go outward, a negative one that there is room to spare. True
// means at least one side got a move; the other may still hold kSfNoMove.
bool boSfCalcSpaceNeeds(SfCalcContext* context, const SfCalcStation* station, SfSection* trial, double* leftMove,
                        double* rightMove, double offset, double leftInset, double rightInset, double skew) {
  if (leftMove) *leftMove = kSfNoMove;
  if (rightMove) *rightMove = kSfNoMove;
  if (!context || !context->ditchParams || !trial || !leftMove || !rightMove) return false;
  const SfDitchParam* dp = context->ditchParams;
  SfSectionLine* line = pSfSectFindLine(trial, TrenchLine());
  if (!line) return false;
  // Without the extension a pipe lying above the ends of the built line would meet no wall. This
  // changes the trial's own line.
  vSfSectLineExtendBothSides(line, 0, kExtendWidth, kExtendWidth, dp->slopeWall, dp->slopeWall);
  const double f = skew > 0.0 ? skew : 1.0;
  bool set = false;
  for (const SfCalcPipe& pipe : context->pipes.pipes) {
    if (!boSfCalcPipeNearSection(&pipe, trial)) continue;
    double q = kSfUndefinedD, z = kSfUndefinedD;
    if (!boSfSectCrossLine3d(context->centreLine, pipe.line, trial, &q, &z, 0, nullptr)) continue;
    // Widths square to the trench look longer in an oblique section, so space and half width are
    // divided by the factor: 0.3 becomes 0.375 at 0.8.
    const double v = SfDitchParamSpaceForPipe(dp->pipeSpace, pipe.dimension) / f;
    const double e = dSfCalcPipeRefOffset(&pipe, dp->pipeSpace.spaceRefLine);
    const double b = z - e;
    const double w = pipe.outerWidth / 2.0 / f;
    // Height of the measuring level above the pipe's underside, taking the line as the pipe's
    // middle; zero when the level is the underside.
    const double lift = pipe.outerWidth / 2.0 - e;
    GeoPoint2d x;
    // With the pipe at 0, half width 0.25 and space 0.3, the left wall must reach -0.55; a wall at
    // -0.40 gives a move of 0.15.
    if (WallAt(line, 1, b, offset - leftInset, lift, &x)) Raise(leftMove, x.x - (q - w - v), &set);
    if (WallAt(line, 2, b, offset + rightInset, lift, &x)) Raise(rightMove, (q + w + v) - x.x, &set);
  }
  if (dp->includeManholes && station) {
    const SfCalcManholeGroup* group = pSfCalcManholeGroupFindAt(&context->manholeGroups, station->chainage);
    if (group) {
      GeoPoint2d p0;
      vSfSectGetPlanPoint(trial, offset, &p0);
      const double along = trial->direction + trial->skew;
      const double ux = std::cos(along), uy = std::sin(along);
      const GeoPoint2d from{p0.x - kManholeReach * ux, p0.y - kManholeReach * uy};
      const GeoPoint2d to{p0.x + kManholeReach * ux, p0.y + kManholeReach * uy};
      for (const SfCalcManhole& m : group->manholes) {
        if (!Defined(m.bottom) || !Defined(m.top)) continue;
        const GeoPoint2d centre{m.point.x, m.point.y};
        GeoPoint2d hit[2];
        // The circle is the manhole plus its free space, cut by the section's own plan line, so
        // the skew factor is not applied here.
        const int n = iGeoLineCircleIntersect(&from, &to, &centre, m.size / 2.0 + m.space, &hit[0], &hit[1]);
        if (n < 1) continue;
        const double level = dSfSectTiltHeight(trial, m.bottom);
        const GeoPoint2d a{-kFar, level}, z{kFar, level};
        for (int i = 0; i < (n == 1 ? 1 : 2); ++i) {
          const double g = (hit[i].x - p0.x) * ux + (hit[i].y - p0.y) * uy;
          GeoPoint2d x;
          // g is counted from the offset, so both are taken off: offset 2, g -1.2 and a left wall
          // at 1.0 give 0.2. Both hits are tried on both sides; the nearer one gives the smaller
          // move and drops out.
          if (boSfXsBuildXYSegCrossLineArc(&a, &z, line, &x, 1, 0)) Raise(leftMove, x.x - g - offset, &set);
          if (boSfXsBuildXYSegCrossLineArc(&a, &z, line, &x, 0, 0)) Raise(rightMove, g - x.x + offset, &set);
        }
      }
    }
  }
  return set;
}

// Applies one damped move to a side's width. A move that would bring the width to zero or below is
// refused, with width and move left as they were. A move of 0.005 or less is still applied but
// asks for no further trial.
bool boSfCalcBottomWidthStep(double* width, double* move, double previous, double* damping, int iteration, int side,
                             bool* unconverged) {
  if (unconverged) *unconverged = false;
  if (!width || !move || !damping) return false;
  double m = *move;
  if (!(m + *width > 0.0)) return false;
  // A change of sign means the last move overshot, so this and later moves are halved.
  if (m * previous < 0.0) *damping = kSignChangeDamping;
  if (std::fabs(m) > kConverged) {
    if (unconverged) *unconverged = true;
    // No trial remains to check a narrowing, so part of the previous move is used instead: after
    // 0.2, a move of -0.06 with damping 0.5 becomes 0.1, added in full.
    if (iteration >= kLastTrial) {
      if (side == 1) {
        if (m < 0.0) m = previous * *damping;
        *damping = 1.0;
      } else if (m < 0.0) {
        m = previous * *damping;
        *damping = 1.0;
      }
    }
  }
  *move = m;
  *width = std::max(*width + m * *damping, 0.0);
  return true;
}

// Starts both bottom widths at 0, then builds, measures and corrects until neither side needs
// another trial. The widths end up in the group's two 1.01 points and the trial holds the trench
// built from them.
void vSfCalcBottomWidths(SfCalcContext* context, const SfCalcStation* station, const SfSection* section,
                         SfSection* trial, SfSurfGroup* group, double offset, double skew, bool verticalWalls) {
  if (!context || !context->ditchParams || !section || !trial || !group) return;
  vSfSectCopyFiltered(trial, section, lSfSectAllLines(), 0);
  const double x = trial->chainage;
  SfSurfPoint* points[2] = {pSfCalcAddSurfacePoint(group, iSfCodeMake2Side(1, 1, 1), x, 0.0, 0.0),
                            pSfCalcAddSurfacePoint(group, iSfCodeMake2Side(1, 1, 2), x, 0.0, 0.0)};
  if (!points[0] || !points[1]) return;
  const double f = skew > 0.0 ? skew : 1.0;
  double g[2] = {0.0, 0.0}, prev[2] = {0.0, 0.0}, k[2] = {1.0, 1.0}, d[2] = {0.0, 0.0};
  for (int it = 0; it < kSfBottomWidthTrials; ++it) {
    if (!BuildTrench(context, trial)) break;
    const SfSectionLine* line = pSfSectFindLine(trial, TrenchLine());
    d[0] = Inset(line, 1, offset);
    d[1] = Inset(line, 2, offset);
    // Vertical walls stop after the first build, with both widths still 0 and no minimum applied
    // here.
    if (verticalWalls) return;
    double m[2] = {kSfNoMove, kSfNoMove};
    if (!boSfCalcSpaceNeeds(context, station, trial, &m[0], &m[1], offset, d[0], d[1], f)) break;
    bool moving = false;
    for (int side = 0; side < 2; ++side) {
      bool unconverged = false;
      if (boSfCalcBottomWidthStep(&g[side], &m[side], prev[side], &k[side], it, side + 1, &unconverged)) {
        vSfSurfPointSetWidth(points[side], g[side]);
        moving = moving || unconverged;
      }
    }
    // Both sides must settle together, since each build uses both widths.
    if (!moving) break;
    prev[0] = m[0];
    prev[1] = m[1];
  }
  // The bottom is the insets plus the widths. A minimum of 1.0 at factor 0.8 asks for 1.25; insets
  // of 0.1 and widths of 0.3 make 0.8, so each side gains 0.225.
  const double rest = context->ditchParams->minBottomWidth / f - (d[0] + g[0] + d[1] + g[1]);
  if (rest > 0.0) {
    g[0] += rest / 2.0;
    g[1] += rest / 2.0;
  }
  vSfSurfPointSetWidth(points[0], std::max(g[0], 0.0));
  vSfSurfPointSetWidth(points[1], std::max(g[1], 0.0));
  // The last correction and the minimum came after the latest build, so the trial is built once
  // more to match the final widths.
  BuildTrench(context, trial);
}
