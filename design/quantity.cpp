/*
 * Rescales quantity values between unit ratios, once in double arithmetic and once in truncating
 * integer steps.
 */
#include "design/quantity.h"

#include <limits>

double ConvertQuantityValue(UnitRatio from, double v, UnitRatio to) {
  if (!from.IsUsable() || !to.IsUsable()) return v;
  return ((from.numerator * v) / to.numerator) * to.denominator / from.denominator;
}

// 80 held at 1:1 and asked for in 18:5 gives 80 / 18 = 4, then 4 * 5 = 20, where the double form
// gives 22.2.
uint32_t ConvertIntQuantityValue(UnitRatio from, uint32_t v, UnitRatio to) {
  if (!from.IsUsable() || !to.IsUsable()) return v;
  // With 16-bit ratio numbers every step fits in 64 bits: 65535 * 65535 * (2^32 - 1) < 2^64.
  const uint64_t r = (uint64_t{from.numerator} * v) / to.numerator * to.denominator / from.denominator;
  return r > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(r);
}
