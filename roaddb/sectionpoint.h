// Section points: the vertices of a section line, and the operations on the points of one line.
//
// A point holds its offset from the centre line (negative on the left), its height and the signed arc
// radius of the segment whose outer end it is, all in single precision, and one 32-bit word with the
// part code in bits 0 to 23 (two's complement, sign in bit 23) and two flag bits in bits 24 and 25.
// Writing the code keeps bits 24 to 31; writing the flags keeps every other bit. A point whose height
// is not above -99998 is a gap point: it splits its line into runs of defined points.
// Points of a line in a section set come from the set's section pool (deleting one only counts its
// bytes as freed); points of a standalone line are heap objects freed at once.
#pragma once

#include <cstdint>

#include "foundation/geo.h"
#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

struct SfSectionLine;

struct SfSectionPoint {
  DLinkNode links;  // next point (to the right on an open line) and previous point
  float height;     // height; not above -99998 marks a gap point
  float offset;     // horizontal distance from the centre line, negative on the left
  float arc;        // signed radius of the segment this point is the outer end of; 0 straight
  uint32_t word;    // part code in bits 0-23, flag bits in 24-25
};

inline constexpr float kSfGapHeight = -99999.0f;      // height of a gap point

// Code word.
SfCode iSfSectPtGetCode(const SfSectionPoint* point);
void vSfSectPtSetCode(SfSectionPoint* point, SfCode code);
int iSfSectPtGetFlags(const SfSectionPoint* point);
void vSfSectPtSetFlags(SfSectionPoint* point, int flags);
// True for a point with a defined height (not a gap point).
bool boSfSectPtIsDefined(const SfSectionPoint* point);

// Walking and counting.
SfSectionPoint* pSfSectLineGetFirstPt(const SfSectionLine* line);
SfSectionPoint* pSfSectLineGetLastPt(const SfSectionLine* line);
SfSectionPoint* pSfSectPtGetNext(const SfSectionPoint* point);
SfSectionPoint* pSfSectPtGetPrev(const SfSectionPoint* point);
int iSfSectLineCountPts(const SfSectionLine* line);
int iSfSectPtIndexOf(const SfSectionLine* line, const SfSectionPoint* point);  // -1: null line or absent
// Outward on side 1 is the previous point, on side 2 the next one; inward the other way. Null for a
// null point or any other side.
SfSectionPoint* pSfSectPtStepOut(const SfSectionPoint* point, int side);
SfSectionPoint* pSfSectPtStepIn(const SfSectionPoint* point, int side);

// Creating, inserting and removing. New points are linked in front of before (appended for null); null
// when memory runs out, the line then unchanged.
SfSectionPoint* pSfSectLineInsertPtCopy(SfSectionLine* line, SfSectionPoint* before, const SfSectionPoint* tmpl);
SfSectionPoint* pSfSectLineInsertPt(SfSectionLine* line, SfSectionPoint* before);
SfSectionPoint* pSfSectLineInsertPtValues(SfSectionLine* line, SfSectionPoint* before, float offset, float height,
                                          SfCode code);
// In front of the first point whose offset is not smaller than the new one; appended when none.
SfSectionPoint* pSfSectLineInsertPtSorted(SfSectionLine* line, float offset, float height, SfCode code);
// Side 1: in front of the first point; any other side: appended.
SfSectionPoint* pSfSectLineAddPtAtSide(SfSectionLine* line, int side);
SfSectionPoint* pSfSectLineAddPtCopyAtSide(SfSectionLine* line, int side, const SfSectionPoint* tmpl);
SfSectionPoint* pSfSectLineAddPtValuesAtSide(SfSectionLine* line, int side, float offset, float height,
                                             SfCode code);
// A point dist outward of a reference point r, its height r's plus dist x slope, linked in front of
// point (appended for null). Side 2: r is point's previous point (the last point for a null point);
// other sides: r is point itself. Null when there is no r.
SfSectionPoint* pSfSectLineExtendSideFrom(SfSectionLine* line, int side, SfSectionPoint* point, double dist,
                                          double slope, SfCode code);
// The same outward of the current end of the side.
SfSectionPoint* pSfSectLineExtendSide(SfSectionLine* line, int side, double dist, double slope, SfCode code);
void vSfSectLineDeletePt(SfSectionLine* line, SfSectionPoint* point);
void vSfSectLineClear(SfSectionLine* line);
void vSfSectLineMovePt(SfSectionLine* line, SfSectionPoint* point, SfSectionPoint* before);
void vSfSectLineReverse(SfSectionLine* line);
SfSectionPoint* SfSectPtCreate();
void vSfSectPtFree(SfSectionPoint* point);

// Values.
void vSfSectPtCopyXY(SfSectionPoint* dst, const SfSectionPoint* src);      // offset and height
void vSfSectPtCopyValues(SfSectionPoint* dst, const SfSectionPoint* src);  // offset, height, arc, code, flags
void vSfSectPtAddHeight(SfSectionPoint* point, double dz);
void vSfSectPtMove(SfSectionPoint* point, double dx, double dz);
void vSfSectPtGetXY(GeoPoint2d* p2d, const SfSectionPoint* point);  // x offset, y height
// The same as a value.
inline GeoPoint2d SfSectPtXY(const SfSectionPoint* point) { return GeoPoint2d{point->offset, point->height}; }
void vSfSectPtSetXY(SfSectionPoint* point, const GeoPoint2d* p2d);

// Equality: differences taken in single precision, compared with tol (inclusive).
bool boSfSectPtEqual(const SfSectionPoint* a, const SfSectionPoint* b, double tol);   // offset, height
bool boSfSectPtEqual3(const SfSectionPoint* a, const SfSectionPoint* b, double tol);  // and arc
bool boSfSectPtEqualXY(const SfSectionPoint* point, const GeoPoint2d* p2d, double tol);
bool boSfSectPtEqualExact(const SfSectionPoint* a, const SfSectionPoint* b, double tol);  // and code, flags

// Sides of points. A line with sided codes (boSfLayerIdHasSidedCodes) tells a point's side by its
// code, code 0 belonging to both; other lines by the offset, 0 belonging to both.
bool boSfSectPtIsOnSide(SfLayerId id, const SfSectionPoint* point, int side);
// The innermost point of a side (any side other than 1 counts as 2), by code when the line uses code
// sides, else by offset; null when the side has none.
SfSectionPoint* pSfSectLineGetFirstPtOnSide(const SfSectionLine* line, int side);
SfSectionPoint* pSfSectLineGetFirstPtOnSideEx(const SfSectionLine* line, int side, bool byCode);
// Side 1: the first point when its code is 0 or negative; other sides: the last point when its code
// is 0 or positive; else null.
SfSectionPoint* pSfSectLineGetOuterPt(const SfSectionLine* line, int side);
bool boSfSectLineHasDefinedCode(const SfSectionLine* line);
bool boSfSectLineUsesCodeSides(const SfSectionLine* line);
int iSfSectLineCountCode6OnSide(const SfSectionLine* line, int side);
// Scans from the outer end of the side inward while the points lie on the side by offset.
bool boSfSectLineSideHasCode5(const SfSectionLine* line, int side);
bool boSfSectLineSideHasCode4to6(const SfSectionLine* line, int side);  // met before any major 7
bool boSfSectLineSideHasCode7(const SfSectionLine* line, int side);
bool boSfSectLineSideHasBaseCode(const SfSectionLine* line, int side);  // a valid code of major 0
bool boSfOffsetIsInside(double a, double b, int side);                 // a lies toward the centre from b

// Code tests on the major, middle and minor parts of |code|.
bool boSfCodeIsMajor5or6(SfCode c);
bool boSfCodeIs599(SfCode c);  // 5.99xx with xx above 0
bool boSfCodeIsMajor7(SfCode c);
bool boSfCodeIsMajor8(SfCode c);
bool boSfCodeIsMajorAtLeast4(SfCode c);
bool boSfCodeIsMajorAtLeast5(SfCode c);
// c1 lies outward of c2: major 7 lies inside every other major from 4 on; otherwise the larger |code|.
bool boSfCodeIsOutward(SfCode c1, SfCode c2);
// c1 lies inward of c2 on the same side; codes on opposite sides give false.
bool boSfCodeIsInward(SfCode c1, SfCode c2);

// Arcs. The arc value of the segment from p's previous point q to p, held by its outer point (q for a
// left-side segment); 0 when q is missing or a gap point.
double dSfSectPtSegArc(const SfSectionPoint* p);
SfSectionPoint* pSfSectPtSegOuter(const SfSectionPoint* p);

// Gap points. After tidying a line has no gap point at either end, never two in a row, no run of a
// single point and no gap between two points at the same offset.
void vSfSectLineNormalizeGaps(SfSectionLine* line);
bool boSfSectLineTrimUndefined(SfSectionLine* line);  // gap points off both ends; true when any went
void vSfSectLineDeleteUndefined(SfSectionLine* line);

// Crossings in the section plane (x offset, y height). a and b must be neighbouring defined points;
// the segment may be an arc. The crossing counts when it lies on both segments within 0.005.
bool boSfSectSegIntersect(const SfSectionPoint* a, const SfSectionPoint* b, const GeoPoint2d* p0,
                          const GeoPoint2d* p1, GeoPoint2d* out);
// Two point segments; tol widens the test of two straight segments and of two arcs.
bool boSfSectSegsIntersect(const SfSectionPoint* a1, const SfSectionPoint* b1, const SfSectionPoint* a2,
                           const SfSectionPoint* b2, GeoPoint2d* out, double tol);
