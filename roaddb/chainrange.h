// Chainage ranges: a set of closed chainage intervals with a touching tolerance.
//
// SfChainRange is a value type over one vector of intervals. Adding an interval merges it into the
// first interval that it overlaps (within the tolerance) and lets that interval absorb the ones after
// it that it now reaches; an interval that overlaps none is appended and the vector sorted by from.
// Built by Add alone from an empty set, the intervals stay ascending and disjoint beyond the tolerance.
// Intervals are expected with from <= to; nothing enforces it (such an interval holds nothing).
//
// A chainage x lies in an interval when x, x + tolerance or x - tolerance lies in it, ends included.
// Pointers that Find hands out stay valid until the set changes.
#pragma once

#include <string>
#include <vector>

struct SfChainInterval {
  double from;  // lower chainage
  double to;    // upper chainage
};

class SfChainRange {
 public:
  SfChainRange() = default;
  explicit SfChainRange(double tolerance) : tolerance_(tolerance) {}
  SfChainRange(SfChainRange&& other) noexcept = default;
  SfChainRange& operator=(SfChainRange&& other) noexcept = default;
  SfChainRange(const SfChainRange&) = default;
  SfChainRange& operator=(const SfChainRange&) = default;

  // x, x + tolerance or x - tolerance lies in the closed interval.
  static bool IsNear(const SfChainInterval& interval, double x, double tolerance);
  // Either interval holds an end of the other (IsNear with the tolerance).
  static bool Overlaps(const SfChainInterval& a, const SfChainInterval& b, double tolerance);
  // a := the smallest interval holding a and b.
  static void Unite(SfChainInterval& a, const SfChainInterval& b);

  // Adds with merging.
  void Add(const SfChainInterval& interval);
  // target (the interval at position) takes in the following intervals that start within the
  // tolerance of its end; those are removed.
  void AbsorbFollowing(SfChainInterval& target, size_t position);
  // Removes every interval; returns how many there were.
  size_t Clear();

  // The first interval that holds x (IsNear with this set's tolerance), or null.
  const SfChainInterval* Find(double x) const;
  bool Contains(double x) const { return Find(x) != nullptr; }
  // A new set of tolerance 0.0001 holding (merged by Add, in order) every interval of this set that
  // overlaps j within this set's tolerance.
  SfChainRange Overlapping(const SfChainInterval& j) const;
  // The free gap around x between the chainages a (left) and b (right): {x, x} when the set holds x;
  // otherwise from the middle of a and x to the middle of x and b, pulled back to the end of an
  // interval that holds a and to the start of one that holds b, and clipped to the limits when given.
  SfChainInterval GapAround(double x, double a, double b, const SfChainInterval* limits = nullptr) const;
  // "from - to" of every interval with three decimals, trailing zeros cut, joined by ", "; "" when empty.
  std::string ToString() const;

  const std::vector<SfChainInterval>& Intervals() const { return intervals_; }
  double Tolerance() const { return tolerance_; }

 private:
  std::vector<SfChainInterval> intervals_;  // ascending by from after an Add that appends
  double tolerance_ = 0.0;                  // distance within which a chainage touches an interval
};
