// Chainage ranges: merging intervals, lookups and free gaps.
#include "roaddb/chainrange.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/interpolate.h"
#include "foundation/str.h"

bool SfChainRange::IsNear(const SfChainInterval& interval, double x, double tolerance) {
  const DblRange r{interval.from, interval.to};
  return boRangeInClosed(&r, x) || boRangeInClosed(&r, x + tolerance) || boRangeInClosed(&r, x - tolerance);
}

// Both directions are tested because an interval that encloses the other has neither of its own
// ends inside it. With [0, 100] and [40, 60] only the second interval's ends lie in the first.
bool SfChainRange::Overlaps(const SfChainInterval& a, const SfChainInterval& b, double tolerance) {
  return IsNear(a, b.from, tolerance) || IsNear(a, b.to, tolerance) || IsNear(b, a.from, tolerance) ||
         IsNear(b, a.to, tolerance);
}

void SfChainRange::Unite(SfChainInterval& a, const SfChainInterval& b) {
  a = {std::min(a.from, b.from), std::max(a.to, b.to)};
}

// With tolerance 0 and the set [0, 10], [20, 30], adding [9, 20] turns the first interval into [0,
// 20], which then absorbs the second and leaves [0, 30]. The sort after an append matters because
// AbsorbFollowing looks only at the elements directly behind.
void SfChainRange::Add(const SfChainInterval& interval) {
  for (size_t i = 0; i < intervals_.size(); ++i) {
    if (Overlaps(intervals_[i], interval, tolerance_)) {
      Unite(intervals_[i], interval);
      AbsorbFollowing(intervals_[i], i);
      return;
    }
  }
  intervals_.push_back(interval);
  std::sort(intervals_.begin(), intervals_.end(),
            [](const SfChainInterval& l, const SfChainInterval& r) { return l.from < r.from; });
}

// target refers into intervals_ and stays valid because only elements behind it are erased. A
// following interval that ends inside target is simply dropped.
void SfChainRange::AbsorbFollowing(SfChainInterval& target, size_t position) {
  while (position + 1 < intervals_.size() && intervals_[position + 1].from - tolerance_ <= target.to) {
    const SfChainInterval next = intervals_[position + 1];
    if (next.to >= target.to) Unite(target, next);
    intervals_.erase(intervals_.begin() + static_cast<std::ptrdiff_t>(position + 1));
  }
}

size_t SfChainRange::Clear() {
  const size_t n = intervals_.size();
  intervals_.clear();
  return n;
}

const SfChainInterval* SfChainRange::Find(double x) const {
  for (const SfChainInterval& i : intervals_) {
    if (IsNear(i, x, tolerance_)) return &i;
  }
  return nullptr;
}

SfChainRange SfChainRange::Overlapping(const SfChainInterval& j) const {
  SfChainRange out(0.0001);
  for (const SfChainInterval& i : intervals_) {
    if (Overlaps(i, j, tolerance_)) out.Add(i);
  }
  return out;
}

// For x = 50, a = 0, b = 100 and the single interval [0, 20] at tolerance 0, the midpoints give
// {25, 75}. The interval holding a then moves the lower end to 20, so the result is {20, 75}.
SfChainInterval SfChainRange::GapAround(double x, double a, double b, const SfChainInterval* limits) const {
  if (Contains(x)) return {x, x};
  SfChainInterval gap{(x + a) / 2, (x + b) / 2};
  if (const SfChainInterval* i = Find(a)) gap.from = i->to;
  if (const SfChainInterval* i = Find(b)) gap.to = i->from;
  if (limits) {
    if (limits->from > gap.from) gap.from = limits->from;
    if (limits->to < gap.to) gap.to = limits->to;
  }
  return gap;
}

std::string SfChainRange::ToString() const {
  auto number = [](double v) {
    std::string s = fmt::format("{:.3f}", v);
    sStrStripZeros(s.data());
    // The zeros are cut in the character buffer, which leaves the string's own length unchanged,
    // so it is shortened to the new terminator.
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
  };
  std::string out;
  for (const SfChainInterval& i : intervals_) {
    if (!out.empty()) out += ", ";
    out += number(i.from) + " - " + number(i.to);
  }
  return out;
}
