// Height-difference annotation: marks along one layer line of a cross section (the base line) that
// give the vertical distance between two other layer lines there.
//
// A mark stands at a station (distance along the base line); through the base point at that station
// a segment runs square to the base line, M to either side, and the mark records where it crosses the
// DIFFLAYER line (first point) and the DIFF2LAYER line (second point) and the signed difference of
// the two crossing distances. M is the annotation type's DIFFMAX, or 1000.0 when that is 0 or DIFFFLAGS
// has bit 32. Marks are kept in ascending station order (a new mark goes after those of equal station);
// a placeholder (valid 0) only holds a station while the gaps are filled and never reaches the result.
//
// Section lines become host lines whose element data hold the point code in the first word; the marks
// are computed on those lines in the plane of offset (x) and height (y). Everything made here is
// freed here; a host line that serves as both the base line and the DIFF2LAYER line is freed once.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geo.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfAnnotType;

// DIFFFLAGS bits.
inline constexpr int kSfDiffAtCodedVertices = 1;   // marks at the coded vertices of the base line
inline constexpr int kSfDiffAtLayerVertices = 2;   // marks at the vertices of the two layer lines
inline constexpr int kSfDiffThin = 4;              // thinning of the marks
inline constexpr int kSfDiffThinKeepSmaller = 8;   // the thinning keeps the smaller difference
inline constexpr int kSfDiffNoHalfTurn = 16;       // base direction at a vertex without its half turn
inline constexpr int kSfDiffHorizontalBase = 32;   // the base is the horizontal line under both layers

inline constexpr double kSfDiffDefaultMax = 1000.0;    // M when DIFFMAX is 0 or bit 32 is set
// Smallest spacing the gap filling works to: DIFFAPPROXDIST is raised to the larger of this and a
// ten-thousandth of the stations' span, so that no file value asks for more than about 10000 marks.
inline constexpr double kSfDiffMinApproxDist = 0.01;
inline constexpr double kSfDiffMaxGapMarks = 10000.0;

struct SfAnnotDiffMark {
  GeoPoint2d second;  // crossing on the DIFF2LAYER line (offset, height)
  GeoPoint2d first;   // crossing on the DIFFLAYER line
  double station;     // distance along the base line
  double difference;  // signed distance to the DIFFLAYER line minus that to the DIFF2LAYER line
  double direction;   // direction of the base line at the station (radians)
  uint8_t valid;      // 1 for a mark; 0 for a placeholder that only holds a station
};

using SfAnnotDiffMarks = std::vector<SfAnnotDiffMark>;

SfAnnotDiffMark SfAnnotDiffMakeMark(const GeoPoint2d& first, const GeoPoint2d& second, double station,
                                    double difference, double direction);
// Inserts before the first mark of a greater station.
void vSfAnnotDiffMarksInsert(SfAnnotDiffMarks& marks, const SfAnnotDiffMark& mark);
bool boSfAnnotDiffMarkBefore(const SfAnnotDiffMark& a, const SfAnnotDiffMark& b);  // a's station smaller
// M of an annotation type.
double dSfAnnotDiffLimit(const SfAnnotType* type);

// Appends the marks of the section, in station order, to marks. minDistance is the smallest thinning
// distance the caller accepts. Nothing is appended when a layer line is missing.
void vSfAnnotDiffMarksCompute(SfAnnotDiffMarks& marks, const SfDb* db, const SfSection* section,
                              const SfAnnotType* type, double minDistance);

// The point of the host line at the station and its direction (with the half turn at a vertex unless
// noHalfTurn); the element there, or null when the station is off the line.
GrElm* pSfAnnotDiffBasePoint(const GrLine* line, double station, int noHalfTurn, GeoPoint2d* point,
                             double* direction);
// Signed distance from p to the crossing of the segment a-b with the line nearest to p (negative when
// that crossing is nearer to a than to b), the crossing in crossing; 2 * maxAbs without one. A
// crossing the host flags as off its element counts only within 0.001 of the element's ends.
double dSfAnnotDiffNormalDist(const GrLine* line, const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& p,
                              double maxAbs, GeoPoint2d* crossing);
// Adds the mark at station s when both crossings lie within m, at least minHeight high, and (with
// removeNeg) the difference is not negative; true when added.
bool boSfAnnotDiffAddMark(SfAnnotDiffMarks& marks, const GrLine* first, const GrLine* second, const GrLine* base,
                          double s, double m, int noHalfTurn, int removeNeg, double minHeight);
// A mark at the base station of the start point of every element of layerLine (found within m).
void vSfAnnotDiffMarksAtVertices(SfAnnotDiffMarks& marks, const GrLine* layerLine, const GrLine* first,
                                 const GrLine* second, const GrLine* base, double m, int noHalfTurn,
                                 int removeNeg, double minHeight);
// Host line through the first point, the last point and the gap point of every run of the section
// line; the caller deletes it. Null when that leaves fewer than two points.
GrLine* SfAnnotDiffRunEndsLine(const SfSectionLine* line);
// A mark, or a placeholder where none can be made, at the base station of every run end of the
// section line whose code lies in codes (null or empty: every code).
void vSfAnnotDiffMarksAtRunEnds(SfAnnotDiffMarks& marks, const SfSectionLine* line, const char* codes,
                                const GrLine* first, const GrLine* second, const GrLine* base, double m,
                                int noHalfTurn, int removeNeg, double minHeight);
// Removes marks that add little: in-between marks closer than 2d to both neighbours, then of two marks
// less than d apart the one with the smaller difference (the larger with keepSmaller). The first and
// the last mark always stay.
void vSfAnnotDiffMarksThin(SfAnnotDiffMarks& marks, double d, int keepSmaller);
// Keeps, in order, the valid marks whose absolute difference is at most M.
void vSfAnnotDiffMarksFilter(SfAnnotDiffMarks& marks, const SfAnnotType* type);
