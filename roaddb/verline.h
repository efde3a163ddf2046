// Vertical alignments: the height of an alignment line along its chainage.
//
// A vertical alignment is a list of vertical angle points (chainage, height) joined by straight grade
// lines, with an optional vertical curve at every interior point: a circular fillet of a given radius
// (curve type 1) or a parabola of a given length (curve type 2). Points are kept in the order in which
// they are added; their creators add them in chainage order and nothing sorts them. The derived
// fields (grade, tangent points, centre, derived length or radius) hold after iSfVerLineCalcCurves
// and go stale when a point is added or changed.
//
// Geometry lies in the plane of chainage (x) and height (y). An alignment line owns at most one
// vertical alignment; owner points back to that line's set (a back reference, not owned). The
// DIFFALTITUDES table, when present, is owned and copied and freed with the vertical alignment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/interpolate.h"
#include "foundation/linklist.h"

struct GrLine;
struct SfAlignLineSet;
struct SfDiffAlt;

inline constexpr uint32_t kSfVerFixedGrade = 1;  // point flag: the incoming grade is fixed
inline constexpr uint32_t kSfVerCurveNone = 0;
inline constexpr uint32_t kSfVerCurveCircle = 1;
inline constexpr uint32_t kSfVerCurveParabola = 2;

struct SfVerLinePoint {
  DLinkNode link;        // list links
  double chain;          // chainage of the angle point
  double height;         // height of the angle point
  double grade;          // incoming grade from the previous point (derived; the first keeps its value)
  uint32_t flags;        // kSfVerFixedGrade; other bits belong to the road file
  uint32_t curveType;    // kSfVerCurve*
  double curveLength;    // parabola: its length (given); circle: the arc length (derived)
  double radius;         // circle: the radius (given); parabola: length / grade change (derived)
  double t1Chain;        // first tangent point: start of the curve
  double t1Height;
  double t2Chain;        // second tangent point: end of the curve
  double t2Height;
  double centreChain;    // centre of the circular curve
  double centreHeight;
};
static_assert(sizeof(SfVerLinePoint) == 112);

struct SfVerLine {
  SfAlignLineSet* owner;  // set of the alignment line that holds this vertical alignment, not owned
  DLinkList points;       // SfVerLinePoint objects, heap-allocated, no pool
  SfDiffAlt* diffAlt;     // DIFFALTITUDES table, owned, may be null
};

// New empty vertical alignment; null when memory runs out.
SfVerLine* SfVerLineCreate();
// Frees the DIFFALTITUDES table, the points and the record; nulls the caller's pointer. Null: nothing.
void vSfVerLineFree(SfVerLine** verLine);
// Target points := copies of the source's (the old ones freed); target owner := source owner. A
// source table is copied into the target's (made when missing); without one the target's stays.
void vSfVerLineCopy(SfVerLine* target, const SfVerLine* source);

// Points.
SfVerLinePoint* pSfVerLineGetFirst(const SfVerLine* verLine);
SfVerLinePoint* pSfVerLineGetLast(const SfVerLine* verLine);
SfVerLinePoint* pSfVerLinePointNext(const SfVerLinePoint* point);
SfVerLinePoint* pSfVerLinePointPrev(const SfVerLinePoint* point);
int iSfVerLineCount(const SfVerLine* verLine);
// Appends a point set up by pSfVerLinePointSet; null when there is no vertical alignment.
SfVerLinePoint* pSfVerLineAddPoint(SfVerLine* verLine, double chain, double height, double radius,
                                   double curveLength);
// Inserts a point before the given one (appends for null).
SfVerLinePoint* pSfVerLineInsertPointBefore(SfVerLine* verLine, SfVerLinePoint* before, double chain,
                                            double height, double radius, double curveLength);
// The same operation under the second name its callers know it by.
inline SfVerLinePoint* pSfVerLineInsertPointAfter(SfVerLine* verLine, SfVerLinePoint* before, double chain,
                                                  double height, double radius, double curveLength) {
  return pSfVerLineInsertPointBefore(verLine, before, chain, height, radius, curveLength);
}
// Stores chainage and height and clears flags; a curve length other than 0 makes a parabola (radius
// 0.0), else a radius other than 0 a circle (curve length 0.0), else no curve with both kept.
SfVerLinePoint* pSfVerLinePointSet(SfVerLinePoint* point, double chain, double height, double radius,
                                   double curveLength);

// Grades and curves. A grade is dz/dx of the step that ends at a point, 1e6 when dx <= 1e-12.
void vSfVerLineCalcGrades(SfVerLine* verLine);      // every point after the first
void vSfVerLineCalcFreeGrades(SfVerLine* verLine);  // the same, leaving points with a fixed grade
// Grades, tangent points and curve elements of every point: 2 for fewer than two points (nothing
// changed), 1 when some curve had to be fitted to its neighbours or could not be built, else 0. A
// curve that cannot be built keeps its tangent points on its angle point.
int iSfVerLineCalcCurves(SfVerLine* verLine);
// The same, appending the chainage of every point that needed adjustment.
int iSfVerLineCalcCurvesListing(SfVerLine* verLine, std::vector<double>& adjusted);
struct SfVerLineCurvesReport {
  int result;                   // as iSfVerLineCalcCurves
  std::vector<double> chains;   // chainages of the adjusted points
};
SfVerLineCurvesReport SfVerLineCalcCurvesReport(SfVerLine* verLine);
// Every value as "%.3f", joined by ", ".
std::string FormatChainList(const std::vector<double>& chains);
// Circular fillet of an interior point from its radius (made positive): tangent points, centre and
// arc length; false without both neighbours or when the offset grade lines do not cross.
bool boSfVerLinePointCalcCircle(SfVerLinePoint* point);
// Parabola of an interior point from its length; false without a next point or a grade change.
bool boSfVerLinePointCalcParabola(SfVerLinePoint* point);

// Height at the chainage from the points and curves, with the grade there (optional; -99999.0 when
// there is none). -99999.0 before the first point (by more than 0.001) and after the last (by more
// than 0.001 on the grade line, or 0.01 as the last height).
double dSfVerLineCalcHeight(const SfVerLine* verLine, double chain, double* grade);
// Grade greater than the next point's grade; without a next point, grade greater than 0.0.
bool boSfVerLinePointIsCrest(const SfVerLinePoint* point);
// Comparator over pointers to point pointers: 1 when the first chainage is greater, 0 when equal.
int iSfVerLinePointCompare(const void* a, const void* b);
// Adds dh to every height and recomputes the curves; when that reports an adjustment a warning is
// shown and the vertical alignment is left as it was.
void vSfVerLineShiftHeights(SfVerLine* verLine, double dh);

// Lowest and highest height of a vertical alignment (its angle and tangent points, and with a range
// the heights at its ends), else of a 3D line's vertices; only chainages inside the range count.
// True when both were found (min and max are -99999.0 otherwise).
bool boSfVerLineGetHeightRange(const SfVerLine* verLine, const GrLine* line, const DblRange* range, double* min,
                               double* max);
// Widens min/max by a defined height h at chainage x (inside the range, when one is given).
void vSfHeightRangeAdd(const DblRange* range, double x, double h, double* min, double* max);
