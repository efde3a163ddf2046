// Linear interpolation between two stations and intervals of doubles and of integers.
#include "foundation/interpolate.h"

#include <cmath>

#include "foundation/geo.h"
#include "roaddb/partcode.h"

// NaN fails this compare too and so counts as undefined.
static bool IsDefined(double v) { return v > kGeoDefinedAbove; }

// With 10 at station 100 and 20 at station 200, x = 150 gives 50 * 10 / 100 + 10 = 15, and x = 250
// gives 25. The station test comes first, which keeps a near-zero divisor out of the last line.
double dGeoInterpolate(double x0, double x1, double y0, double y1, double x) {
  if (boGeoEqual(x0, x1)) return y0;  // one station: its value, whatever it holds
  if (!IsDefined(y0) || !IsDefined(y1)) return kGeoUndefined;
  return (x - x0) * (y1 - y0) / (x1 - x0) + y0;
}

double dGeoInterpolateDiff(double x0, double x1, double y0, double y1, double x, double v) {
  const double y = dGeoInterpolate(x0, x1, y0, y1, x);
  return IsDefined(y) ? v - y : 0.0;
}

bool boRangeInClosed(const DblRange* r, double x) { return r->lo <= x && x <= r->hi; }
bool boRangeInLoClosed(const DblRange* r, double x) { return r->lo <= x && x < r->hi; }
bool boRangeInHiClosed(const DblRange* r, double x) { return r->lo < x && x <= r->hi; }
bool boRangeInHiClosed2(const DblRange* r, double x) { return boRangeInHiClosed(r, x); }
bool boRangeInOpen(const DblRange* r, double x) { return r->lo < x && x < r->hi; }
bool boRangeIsNonEmpty(const DblRange* r) { return r->hi > r->lo; }

bool boRangeEqualTol(const DblRange* a, const DblRange* b, double tol) {
  return std::fabs(a->lo - b->lo) <= tol && std::fabs(a->hi - b->hi) <= tol;
}

void vRangeReset(DblRange* r) { r->lo = r->hi = 0.0; }

// Narrowing by more than half the width inverts the range: 0 to 10 with d = -6 becomes 6 to 4,
// which contains nothing.
void vRangeWiden(DblRange* r, double d) {
  r->lo -= d;
  r->hi += d;
}

// Going through uint32_t stops a negative lo from spreading its sign bits over hi: ends -1 and 5
// pack to 0x00000005FFFFFFFF.
IntRange lIntRangeMake(int32_t lo, int32_t hi) {
  return static_cast<IntRange>(static_cast<uint32_t>(lo)) | (static_cast<IntRange>(static_cast<uint32_t>(hi)) << 32);
}
int32_t iIntRangeLo(IntRange r) { return static_cast<int32_t>(static_cast<uint32_t>(r & 0xFFFFFFFFu)); }
int32_t iIntRangeHi(IntRange r) { return static_cast<int32_t>(static_cast<uint32_t>(r >> 32)); }

bool boIntRangeInClosed(IntRange r, int32_t n) { return iIntRangeLo(r) <= n && n <= iIntRangeHi(r); }
bool boIntRangeInLoClosed(IntRange r, int32_t n) { return iIntRangeLo(r) <= n && n < iIntRangeHi(r); }
bool boIntRangeInHiClosed(IntRange r, int32_t n) { return iIntRangeLo(r) < n && n <= iIntRangeHi(r); }
// Tests the two ends alone, neither their order nor the codes between them.
bool boIntRangeIsValidCodes(IntRange r) { return boSfCodeIsValid(iIntRangeLo(r)) && boSfCodeIsValid(iIntRangeHi(r)); }
