/*
 * Searches, sorts, copies and frees the erosion data. A lookup by chainage takes two steps, first
 * a range on the asked side and then the package with that range's id, so either step can end in
 * null. The lookups share one first-match helper, and the const overloads forward to the non-const
 * ones. Since the first match in stored order wins, sorting can change which element a lookup
 * returns.
 */
#include "design/erosion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

// Ascending order on a key that is a strict weak order even with NaN keys (they go last), so the
// standard stable sort is safe on any data read from a file.
bool KeyBefore(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

// The result points into the vector itself, so it must not be kept across an insertion, removal or
// sort of that vector.
template <typename Vec, typename Pred>
auto* FindFirst(Vec& v, Pred pred) {
  auto it = std::find_if(v.begin(), v.end(), pred);
  return it == v.end() ? nullptr : &*it;
}

}  // namespace

SfErosionHeightEntry* SfErosionPackage::FindHeightEntry(double value) {
  return FindFirst(heights_, [value](const SfErosionHeightEntry& h) { return h.Contains(value); });
}

const SfErosionHeightEntry* SfErosionPackage::FindHeightEntry(double value) const {
  // Casting const away is fine here because the non-const search changes nothing; the result
  // becomes const again on return.
  return const_cast<SfErosionPackage*>(this)->FindHeightEntry(value);
}

// With [2, 4] stored before [0, 2], the value 2 finds [2, 4]; after this sort it finds [0, 2].
void SfErosionPackage::SortHeights() {
  std::stable_sort(heights_.begin(), heights_.end(), [](const SfErosionHeightEntry& a, const SfErosionHeightEntry& b) {
    return KeyBefore(a.GetLower(), b.GetLower());
  });
}

void SfErosion::Clear() {
  packages_.clear();
  left_.clear();
  right_.clear();
}

SfErosionRange* SfErosion::FindRangeAt(double chainage, int side) {
  return FindFirst(side == 1 ? left_ : right_, [chainage](const SfErosionRange& r) { return r.Contains(chainage); });
}

const SfErosionRange* SfErosion::FindRangeAt(double chainage, int side) const {
  return const_cast<SfErosion*>(this)->FindRangeAt(chainage, side);
}

SfErosionPackage* SfErosion::FindPackage(int id) {
  return FindFirst(packages_, [id](const SfErosionPackage& p) { return p.GetId() == id; });
}

const SfErosionPackage* SfErosion::FindPackage(int id) const { return const_cast<SfErosion*>(this)->FindPackage(id); }

SfErosionPackage* SfErosion::FindPackageAt(double chainage, int side) {
  const SfErosionRange* r = FindRangeAt(chainage, side);
  return r ? FindPackage(r->GetPackageId()) : nullptr;
}

const SfErosionPackage* SfErosion::FindPackageAt(double chainage, int side) const {
  return const_cast<SfErosion*>(this)->FindPackageAt(chainage, side);
}

SfErosionPackage* SfErosion::FindPackageByName(const std::string& name) {
  return FindFirst(packages_, [&name](const SfErosionPackage& p) { return p.GetName() == name; });
}

const SfErosionPackage* SfErosion::FindPackageByName(const std::string& name) const {
  return const_cast<SfErosion*>(this)->FindPackageByName(name);
}

// Ids 3 and 7 give 8. With no packages, or only ids below 1, the result is 1.
int SfErosion::NextPackageId() const {
  // Counted wide so that a package with the largest int as id does not overflow the running value.
  long long next = 1;
  for (const SfErosionPackage& p : packages_)
    if (p.GetId() >= next) next = static_cast<long long>(p.GetId()) + 1;
  return static_cast<int>(std::min<long long>(next, INT_MAX));
}

void SfErosion::Sort() {
  // The packages themselves stay in place, so a search by id or name gives the same package as
  // before.
  for (SfErosionPackage& p : packages_) p.SortHeights();
  auto byFrom = [](const SfErosionRange& a, const SfErosionRange& b) { return KeyBefore(a.GetFrom(), b.GetFrom()); };
  std::stable_sort(left_.begin(), left_.end(), byFrom);
  std::stable_sort(right_.begin(), right_.end(), byFrom);
}

SfErosion* SfErosionInit() { return new (std::nothrow) SfErosion(); }

void SfErosionAssign(SfErosion* dst, const SfErosion* src) {
  if (dst && src && dst != src) *dst = *src;
}

void vSfErosionDestroy(SfErosion* e) {
  if (!e) return;
  // Swapping with empty vectors gives the storage back (clear alone keeps the capacity).
  std::vector<SfErosionRange>().swap(e->LeftRanges());
  std::vector<SfErosionRange>().swap(e->RightRanges());
  std::vector<SfErosionPackage>().swap(e->Packages());
}

// The destructor releases the vectors, so vSfErosionDestroy need not run first. Nulling the
// caller's pointer makes a second call do nothing.
void vSfErosionFree(SfErosion** e) {
  if (!e || !*e) return;
  delete *e;
  *e = nullptr;
}
