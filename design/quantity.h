// Quantities: numbers kept in the unit in which they were given, together with the ratio that relates
// that unit to the base unit of their kind.
//
// A value v with ratio n:d stands for v * n / d base units, so 80 km/h may be held as {80, 1:1} and
// 22.2 m/s as {22.2, 18:5} and still compare and convert. Every quantity type is a template over a kind
// tag (speed, width, ...): a quantity is assigned from and compared with quantities of its own kind only.
//
// Conversion evaluates ((n_from * v) / n_to) * d_to / d_from in exactly this order; the integer form
// truncates at each division, so the order decides the result. Equality converts the right-hand operand
// into the left-hand operand's ratio: it is not symmetric where the conversion loses precision.
// Quantities compare within 1e-5; integer quantities and quantity vectors compare exactly.
//
// A ratio is expected to hold two numbers of at least 1. A ratio with a zero number cannot convert:
// a conversion from or into it gives the value unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/geo.h"

// Kind tags of the quantities.
namespace qty {
struct Plain {};           // no particular kind
struct Speed {};           // speeds and speed limits
struct Width {};           // widths across the road
struct Height {};          // heights above the road surface
struct Slope {};           // grades and cross slopes
struct Distance {};        // lengths along the road
struct Radius {};          // curve radii
struct Acceleration {};    // accelerations
struct Time {};            // times
struct JerkFactor {};      // change of lateral acceleration
struct Superelevation {};  // superelevation at a radius
struct Traffic {};         // annual average daily traffic
}  // namespace qty

struct UnitRatio {
  uint16_t numerator = 1;    // n of n:d
  uint16_t denominator = 1;  // d of n:d

  bool IsUsable() const { return numerator != 0 && denominator != 0; }
  bool operator==(const UnitRatio&) const = default;
};

// v held in ratio from, expressed in ratio to (double arithmetic).
double ConvertQuantityValue(UnitRatio from, double v, UnitRatio to);
// The same in integer arithmetic, truncating at each division; the steps run in 64 bits and a result
// beyond the 32-bit range gives the largest u32.
uint32_t ConvertIntQuantityValue(UnitRatio from, uint32_t v, UnitRatio to);

template <class Kind = qty::Plain>
struct Quantity {
  double value = 0.0;  // number in the unit of ratio
  UnitRatio ratio;     // unit of value

  double ValueIn(UnitRatio r) const { return ConvertQuantityValue(ratio, value, r); }
  bool operator==(const Quantity& o) const;
};

// Equal within the program-wide tolerance compare after converting o into this ratio.
template <class Kind>
bool Quantity<Kind>::operator==(const Quantity& o) const {
  return boGeoEqual(value, o.ValueIn(ratio));
}

template <class Kind = qty::Plain>
struct IntQuantity {
  uint32_t value = 0;  // number in the unit of ratio
  UnitRatio ratio;     // unit of value

  uint32_t ValueIn(UnitRatio r) const { return ConvertIntQuantityValue(ratio, value, r); }
  bool operator==(const IntQuantity& o) const { return value == o.ValueIn(ratio); }
};

// Optional forms: a default-constructed optional is not engaged. Two optionals are equal when both are
// engaged with equal values (by the rule of the value type; f64 and bool exactly, so a NaN is never
// equal) or when neither is engaged.
template <class Kind>
using OptQuantity = std::optional<Quantity<Kind>>;
template <class Kind>
using OptIntQuantity = std::optional<IntQuantity<Kind>>;
using OptDouble = std::optional<double>;
using OptBool = std::optional<bool>;

// Two quantities of possibly different kinds, e.g. a radius and the speed allowed at it.
template <class FirstKind, class SecondKind>
struct QuantityPair {
  Quantity<FirstKind> first;    // 0.0 1:1 by default
  Quantity<SecondKind> second;  // 0.0 1:1 by default

  bool operator==(const QuantityPair&) const = default;
};

// A list of values that share one ratio. A stored value counts as present only when it is greater
// than 0.0; absent positions read as {0.0, 1:1}.
template <class Kind = qty::Plain>
class QuantityVector {
 public:
  QuantityVector() = default;
  QuantityVector(UnitRatio r, const std::vector<double>& v) : ratio(r), values(v) {}
  QuantityVector(UnitRatio r, std::vector<double>&& v) : ratio(r), values(std::move(v)) {}

  bool HasValue(size_t i) const { return i < values.size() && values[i] > 0.0; }
  Quantity<Kind> Get(size_t i) const { return HasValue(i) ? Quantity<Kind>{values[i], ratio} : Quantity<Kind>{}; }
  double GetValueIn(size_t i, UnitRatio r) const { return Get(i).ValueIn(r); }
  // Stores q converted into the vector's ratio at position i (growing the vector as SetValue does).
  void Set(size_t i, const Quantity<Kind>& q) { SetValue(i, q.ValueIn(ratio)); }
  // Stores v at position i; a position beyond the end first grows the vector with 0.0 up to it.
  void SetValue(size_t i, double v) {
    if (i >= values.size()) values.resize(i + 1, 0.0);
    values[i] = v;
  }

  UnitRatio GetRatio() const { return ratio; }
  // Replaces the ratio; the stored values are taken to be in the new unit as they are.
  void SetRatio(UnitRatio r) { ratio = r; }
  const std::vector<double>& GetValues() const { return values; }
  std::vector<double>& GetValues() { return values; }
  size_t Size() const { return values.size(); }

  // Same length and each value equal, exactly, to the other's value converted into this ratio.
  bool operator==(const QuantityVector& o) const {
    if (values.size() != o.values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i)
      if (!(values[i] == ConvertQuantityValue(o.ratio, o.values[i], ratio))) return false;
    return true;
  }

 private:
  UnitRatio ratio;             // unit of every value
  std::vector<double> values;  // one value per position
};
