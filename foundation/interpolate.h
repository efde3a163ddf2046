// Linear interpolation between two stations and intervals of doubles and of integers.
//
// A double value counts as defined when it is greater than -99998; -99999.0 stands for "no value".
// dGeoInterpolate extrapolates outside its two stations and answers -99999.0 when an end value is
// undefined. DblRange is a plain interval of doubles (usually chainages) without a constructor;
// IntRange packs two signed 32-bit ends into one 64-bit value, lo in the low half, passed by value.
// Nothing orders the ends: a range with hi below lo contains nothing under every membership test.
// All compares are exact except boRangeEqualTol and the station test of dGeoInterpolate.
#pragma once

#include <cstdint>

inline constexpr double kGeoUndefined = -99999.0;        // "no value"
inline constexpr double kGeoDefinedAbove = -99998.0;     // a value above this is defined

// Value at x on the straight line through (x0, y0) and (x1, y1): y0 (even undefined) when x1 equals
// x0 by boGeoEqual; -99999.0 when y0 or y1 is undefined; no clamping.
double dGeoInterpolate(double x0, double x1, double y0, double y1, double x);
// v minus the interpolated value, or 0.0 when that is undefined.
double dGeoInterpolateDiff(double x0, double x1, double y0, double y1, double x, double v);

struct DblRange {
  double lo;  // low end
  double hi;  // high end
};

bool boRangeInClosed(const DblRange* r, double x);     // lo <= x <= hi
bool boRangeInLoClosed(const DblRange* r, double x);   // lo <= x < hi
bool boRangeInHiClosed(const DblRange* r, double x);   // lo < x <= hi
bool boRangeInHiClosed2(const DblRange* r, double x);  // lo < x <= hi
bool boRangeInOpen(const DblRange* r, double x);       // lo < x < hi
bool boRangeIsNonEmpty(const DblRange* r);             // hi > lo
bool boRangeEqualTol(const DblRange* a, const DblRange* b, double tol);  // both ends within tol, inclusive
void vRangeReset(DblRange* r);                         // both ends 0
void vRangeWiden(DblRange* r, double d);               // lo - d, hi + d (a negative d narrows)

using IntRange = uint64_t;

IntRange lIntRangeMake(int32_t lo, int32_t hi);
int32_t iIntRangeLo(IntRange r);
int32_t iIntRangeHi(IntRange r);
bool boIntRangeInClosed(IntRange r, int32_t n);    // lo <= n <= hi
bool boIntRangeInLoClosed(IntRange r, int32_t n);  // lo <= n < hi
bool boIntRangeInHiClosed(IntRange r, int32_t n);  // lo < n <= hi
bool boIntRangeIsValidCodes(IntRange r);           // both ends are valid part codes
