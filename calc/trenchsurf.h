// The trench surfaces in the design data: the last step of a pipe-trench run writes the trench into the
// design data's calculated surface-generation list as three groups of kind 1,
//   45 the trench (bottom 1.01, soil walls 6.01 and 6.02, rock wall 5.01, terraced bottom 0.xx),
//   46 the foundation under the pipes (flat 1.01, clipped to 45),
//   47 the backfill over the pipes (1.01, 1.90 or an outline, clipped to 45),
// and rewrites the ROCKBENCHS table. Every pass replaces the three groups; the rest of the list stays.
//
// A surface a.bb means the left and the right surface of that number unless a side is named; a span of
// a surface from c is two points, at c and at 1000000.0, with the same width and slope. Widths and
// slopes of -99999 are undefined; a point with both undefined ends its surface there.
//
// A station finds its cross section by a chainage search over the set's index, so a run costs n log n
// in sections. Trial sections are standalone sections owned by the step and freed on every way out.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/trench.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

struct SfSurfGenList;
struct SfSurfGroup;
struct SfSection;
struct SfSectionSet;

inline constexpr int kSfTrenchLayer = 45;       // the trench
inline constexpr int kSfFoundationLayer = 46;   // the foundation under the pipes
inline constexpr int kSfBackfillLayer = 47;     // the backfill over the pipes
inline constexpr double kSfSpanEnd = 1000000.0;  // far end of a span
inline constexpr double kSfTrenchGroupWidth = 50.0;  // width of the flat surfaces of groups 46 and 47
inline constexpr double kSfEndStep = 0.001;     // an ended surface keeps its values up to this before the end

// A layer the trench builder writes: kind 1 or 3, number 45, 46 or 47.
bool boSfCalcIsTrenchLayer(SfLayerId layerId);

// Deep flag of a wall side at a chainage.
struct SfCalcDeepFlag {
  double chainage = 0.0;  // trial section chainage
  uint8_t deep = 0;       // the soil wall rises more than DEEPDITCHLIMIT
};

// ---- surface points of a group ----

// Adds a reference height when the group has a reference-height list.
void vSfCalcAddRefHeight(SfSurfGroup* group, double chainage, double height);
// The surface of the code, added in number order when missing, gets a point; the point, or null.
struct SfSurfPoint* pSfCalcAddSurfacePoint(SfSurfGroup* group, SfCode code, double chainage, double width,
                                           double slope);
// Surface a.bb of side 0 (both), 1 (left) or 2 (right) gets a point.
void vSfCalcAddSurfacePointSide(SfSurfGroup* group, int major, int middle, int side, double chainage, double width,
                                double slope);
// Points at chainage and at 1000000.0 on both sides.
void vSfCalcAddSurfaceSpan(SfSurfGroup* group, int major, int middle, double chainage, double width, double slope);
// Ends the surfaces a.01, a.02 ... of one side (1, 2) from number `from` upward while they exist: the last
// point at or before the chainage, when it has a value, is repeated 0.001 before it (when that lies after
// the point) and an undefined point follows at the chainage.
void vSfCalcEndSideSurfaces(SfSurfGroup* group, double chainage, int major, int side, int from);
// The same on both sides from number 1.
void vSfCalcEndSurfaces(SfSurfGroup* group, double chainage, int major);
// Thins every surface (width 0.001, slope 0.0001) and the reference heights; a list the thinning
// deletes leaves the group without one.
void vSfCalcTidyGroup(SfSurfGroup* group);

// ---- values of a station ----

// SLOPEWALL, or SLOPEWALLDEEP for a deep side.
double dSfCalcWallSlope(const SfCalcContext* context, bool deep);
// The foundation under the station's lowest pipe: FOUNDATIONFORPIPEDIMENSION for its dimension, the
// second column when the lowest point lies in rock in the section.
double dSfCalcFoundation(const SfCalcContext* context, const SfCalcStation* station, const SfSection* section);
// Of the nearest stations before and after the index that met a pipe or manhole, the nearer by
// chainage (the later on a tie); null when none met anything.
SfCalcStation* pSfCalcNearestMetStation(SfCalcContext* context, int index);
// The section of the set nearest the chainage when nearer than the tolerance (the later of two equally
// near), found through the set's chainage index.
SfSection* pSfCalcSectionNear(const SfSectionSet* set, double chainage, double tolerance);
// The factor by which the walls of a station are adjusted to the angle at which the section crosses
// the offset centre line at offset o: cos of the angle between the line and the square to the
// section, folded into a half turn and capped at OFFSETCL_ADJUST_MAXANGLE degrees either way; 1.0
// below 0.01 radian, when a lookup fails or when the factor would not be above 1e-6.
double dSfCalcSkewFactor(const SfCalcContext* context, const SfSection* section, double offset);
// The capping and folding alone, for an angle in radians and a cap in degrees.
double dSfCalcSkewFactorOfAngle(double angle, double maxAngleDegrees);

// ---- deep flags ----

// The flag of the entry within 0.0001 of the chainage, else of the last entry at or before it; not
// deep before the first entry and for an empty list.
bool boSfCalcDeepFlagAt(const std::vector<SfCalcDeepFlag>& flags, double chainage);
// Appends the flags of both sides measured in the built trial section (line 1.45): the rise of the soil
// wall from the point of surface 6.01 outward over the points of major 6, deep above DEEPDITCHLIMIT.
// When the last three entries of a side then agree, the middle one goes.
void vSfCalcDeepFlags(const SfCalcContext* context, const SfSection* trial, std::vector<SfCalcDeepFlag>* left,
                      std::vector<SfCalcDeepFlag>* right);
// Flips the shortest run of equal flags shorter than the minimum length (its span plus half the gaps to
// its neighbours; the first of equals) until none is; nothing for a length not above 0 or fewer than
// two entries.
void vSfCalcSmoothDeepFlags(std::vector<SfCalcDeepFlag>* flags, double minLength);

// ---- the step ----

// ROCKBENCHS replaced by a table with one entry per side from c0 to 1000000.0 of the width (none for
// width 0), unless the committed surface generation has a group of layer (1, 0).
void vSfCalcSetRockBenches(SfCalcContext* context, double c0, double width);
// One pass (0 plain, 1 collecting deep flags, 2 using them) writing groups 45, 47 and 46.
void vSfCalcSurfGenPass(SfCalcContext* context, SfSurfGenList* list, std::vector<SfCalcDeepFlag>* left,
                        std::vector<SfCalcDeepFlag>* right, int pass);
