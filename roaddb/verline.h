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

#include "foundation/linklist.h"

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
// Stores chainage and height and clears flags; a curve length other than 0 makes a parabola (radius
// 0.0), else a radius other than 0 a circle (curve length 0.0), else no curve with both kept.
SfVerLinePoint* pSfVerLinePointSet(SfVerLinePoint* point, double chain, double height, double radius,
                                   double curveLength);
