// Backfill and terraced-bottom outlines of the trench: shapes that are not a plain width and slope.
//
// In the plane of a cross section (x the offset, negative to the left; y the level) one trapezoid per
// pipe is combined with the host polygon union into an outline, the valleys between neighbouring
// pieces are bridged, a start vertex is picked where the vertical at the reference offset meets the
// outline, and the outline is walked outward to both sides, each edge becoming a surface point of the
// group at the section's chainage.
//
// The walks do not rest on the direction the union hands its ring back in: a backfill outline (a hump,
// flat tops) is turned to run clockwise before it is walked, so its top runs to the right going
// forward; a terraced bottom (a valley, flat bottoms) is walked mirrored as a hump and then runs
// counter-clockwise, so its bottom runs to the right going forward. Only the first part of the union is
// kept (the pieces of one section overlap through their long sides). Every outline polygon is owned by
// the step that makes it and freed on every way out.
#pragma once

#include <vector>

#include "calc/owners.h"
#include "calc/trench.h"
#include "foundation/geo.h"
#include "vx2gr.h"

struct SfSection;
struct SfSurfGroup;

inline constexpr double kSfOutlineLeg = 50.0;  // length of a trapezoid's sides

// One piece of an outline.
struct SfCalcOutlineRec {
  double offset = 0.0;      // offset of the piece's flat edge centre
  double level = 0.0;       // level of the flat edge
  double leftWidth = 0.0;   // flat edge to the left of the offset
  double rightWidth = 0.0;  // flat edge to the right of the offset
};

// One surface point in the making; -99999 is undefined.
struct SfCalcSurfEntry {
  int major = 0;             // major number
  int middle = 0;            // middle number
  double width = -99999.0;   // width
  double slope = -99999.0;   // slope
};
void SfCalcSurfEntryInit(SfCalcSurfEntry* entry, int major, int middle, double width, double slope);

// ---- outline operations ----

// Adds the trapezoid B' B A A' (B = (x - left, y), A = (x + right, y), B' and A' 50.0 down and outward
// along the angle; with a negative angle up and outward) to the holder's outline by the host union.
void vSfCalcOutlineAddTrapezoid(SfCalcHostLinePtr* holder, double x, double y, double leftWidth, double rightWidth,
                                double angle);
// Every vertex gets level -y.
void vSfCalcOutlineMirror(GrPolygon* polygon);
// Turns the ring to run clockwise (negative signed area) or counter-clockwise.
void vSfCalcOutlineOrient(GrPolygon* polygon, bool clockwise);
// Bridges the valleys between falling (direction -a) and rising (direction a) edges of a clockwise hump;
// with walk a rise may lie further on. True when something was bridged.
bool boSfCalcOutlineBridgeValleys(GrPolygon* polygon, double angle, bool walk);
// From the vertex after e the first vertex whose leaving edge rises at the angle, or null.
GrElm* pSfCalcOutlineFindRise(GrPolygon* polygon, GrElm* elm, double angle, bool walk);
// Vertical ends at the leftmost and the rightmost vertex.
void vSfCalcOutlineVerticalEnds(GrPolygon* polygon);
// The vertex where the vertical at x meets the outline lowest (highest when asked), inserted when it
// falls inside an edge; null when it misses.
GrElm* pSfCalcOutlinePointAt(GrPolygon* polygon, double x, bool highest);
// A vertex more than 25.0 from its neighbour before takes the level of the one after, and the other way.
void vSfCalcOutlineLevelFromNeighbour(GrPolygon* polygon, GrElm* elm);
// The box of thickness t on the surface of line 1.45 at offset x between its crossings with the level
// there + t; the level (in the section's tilt), or -99999 without the line or its height.
double dSfCalcFoundationBox(GrPolygon* polygon, const SfSection* section, double thickness, double x);
// The entries of one side walked from the start vertex (side 1 backward, side 2 forward).
std::vector<SfCalcSurfEntry> SfCalcOutlineSideEntries(const GrPolygon* polygon, GrElm* start, int major, int side,
                                                      double endLevel, double slope, bool tail, bool flat);
// The outline becomes surface points of major m at the chainage on both sides; without a start vertex
// every surface of major m is ended there.
void vSfCalcOutlineToSurfaces(SfSurfGroup* group, int major, GrPolygon* polygon, GrElm* start, double chainage,
                              double endLevel, double slope, bool tail, bool flat);
// Records by level, highest first; equal levels keep their order.
void vSfCalcSortOutlineRecs(std::vector<SfCalcOutlineRec>::iterator first, std::vector<SfCalcOutlineRec>::iterator last);
bool boSfCalcOutlineRecHigher(const SfCalcOutlineRec& a, const SfCalcOutlineRec& b);

// ---- the two shapes ----

// The terraced bottom of group 45 or 46 at the section from the pipes crossing it; false with fewer
// than two pipes, a section that cannot be placed, or no start vertex at o.
bool boSfCalcTerracedBottom(SfCalcContext* context, SfSurfGroup* group, double slope, bool rock,
                            const SfSection* section, double offset, double skew, double* level);
// The backfill outline of group 47 over the pipes crossing the trial section; true when it had a start
// vertex (then the reference height and the major-1 surfaces are written).
bool boSfCalcBackfill(SfCalcContext* context, SfSurfGroup* group, const SfCalcStation* station,
                      const SfSection* trial, double bottomLevel, double offset, double skew, double foundation,
                      bool rock);
