// An index of section-line segments by offset range, for crossing searches that must not compare every
// segment of one line with every segment of another.
//
// Each segment is a pair of defined points, p left of q in line order, with the offset range of its
// ends widened by a tolerance and its place in the order it was added. Meeting(lo, hi) gives the
// segments whose range meets [lo, hi] in that order, in log n plus their number (an implicit search
// tree over the ranges sorted by their start, each node knowing the largest range end below it).
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

struct SfSectionPoint;

class SfXsSegRangeIndex {
 public:
  struct Seg {
    SfSectionPoint* p;  // left point in line order
    SfSectionPoint* q;  // its right neighbour
    double lo, hi;      // offset range, widened
    int order;          // place in the order of adding
  };

  explicit SfXsSegRangeIndex(double tol) : tol_(tol) {}
  // Adds the segment p-q (both defined; the caller's order is the order of Meeting's answers).
  void Add(SfSectionPoint* p, SfSectionPoint* q, float pOffset, float qOffset) {
    const int order = static_cast<int>(segs_.size());
    segs_.push_back({p, q, std::min(pOffset, qOffset) - tol_, std::max(pOffset, qOffset) + tol_, order});
    built_ = false;
  }
  std::vector<const Seg*> Meeting(double lo, double hi) {
    if (!built_) Build();
    std::vector<const Seg*> out;
    Query(0, segs_.size(), lo, hi, &out);
    std::sort(out.begin(), out.end(), [](const Seg* a, const Seg* b) { return a->order < b->order; });
    return out;
  }

 private:
  void Build() {
    std::sort(segs_.begin(), segs_.end(), [](const Seg& a, const Seg& b) { return a.lo < b.lo; });
    maxHi_.assign(segs_.size(), 0.0);
    BuildRange(0, segs_.size());
    built_ = true;
  }
  double BuildRange(size_t l, size_t r) {
    if (l >= r) return -std::numeric_limits<double>::infinity();
    const size_t m = l + (r - l) / 2;
    maxHi_[m] = std::max({segs_[m].hi, BuildRange(l, m), BuildRange(m + 1, r)});
    return maxHi_[m];
  }
  void Query(size_t l, size_t r, double lo, double hi, std::vector<const Seg*>* out) const {
    if (l >= r) return;
    const size_t m = l + (r - l) / 2;
    if (maxHi_[m] < lo) return;
    Query(l, m, lo, hi, out);
    if (segs_[m].lo > hi) return;
    if (segs_[m].hi >= lo) out->push_back(&segs_[m]);
    Query(m + 1, r, lo, hi, out);
  }

  double tol_;
  bool built_ = false;
  std::vector<Seg> segs_;
  std::vector<double> maxHi_;
};
