// The bottom widths of the trench at a station: how wide the trench bottom (surface 1.01 of the trench
// group 1.45) must be on each side of the reference offset o so that the pipes and manholes crossing the
// section keep their space to the walls.
//
// The widths are found by trial: the trench layer is built in a trial section through the stage table's
// surfaces-only pass, the walls are measured against the pipes and manholes, the two bottom-width
// points of surface 1.01 at the trial chainage are moved, and the layer is built again, up to eleven
// times. Moves that change sign are damped to half. The trial section is left built at the final
// widths for the measures that follow (deep flags, backfill). Temporary points put into the built line
// are removed before the operation returns.
#pragma once

#include "calc/trench.h"

struct SfSection;
struct SfSurfGroup;

inline constexpr double kSfNoMove = -10000.0;   // a side without a space requirement
inline constexpr int kSfBottomWidthTrials = 11;  // iterations 0 to 10

// The drop from a pipe's centre to the level its space is measured from, by SPACEREFLINE: 1 +inner/2,
// 3 -inner/2, 2 +outer/2, 4 -outer/2, other values 0.
double dSfCalcPipeRefOffset(const SfCalcPipe* pipe, int spaceRefLine);

// How far the built bottom must move outward on each side (negative: it may move inward) so that every
// pipe and manhole crossing the trial section keeps its space; both start at -10000.0. False when the
// trial section has no line 1.45 or nothing set a move.
bool boSfCalcSpaceNeeds(SfCalcContext* context, const SfCalcStation* station, SfSection* trial, double* leftMove,
                        double* rightMove, double offset, double leftInset, double rightInset, double skew);

// Designs the two bottom widths at the station: copies s into the trial section, adds the two width
// points to surface 1.01 of group (at the trial chainage), iterates and applies MINBOTTOMWIDH / skew.
// With vertical walls it stops after the first build, the widths left at 0.
void vSfCalcBottomWidths(SfCalcContext* context, const SfCalcStation* station, const SfSection* section,
                         SfSection* trial, SfSurfGroup* group, double offset, double skew, bool verticalWalls);

// One side's step of an iteration: with the move m, the previous move p and the damping k, applied
// when m + width is above 0. A sign change sets k to 0.5; in the last iteration an unconverged move is
// bounded (a negative one replaced by p x k; on the left k then becomes 1.0 in any case, on the right
// only for a replaced move). The width becomes max(width + m x k, 0). Returns whether the side was
// applied; *unconverged tells whether |m| was above 0.005.
bool boSfCalcBottomWidthStep(double* width, double* move, double previous, double* damping, int iteration, int side,
                             bool* unconverged);
