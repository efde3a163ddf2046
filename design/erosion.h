// Erosion protection: where along the road, on the left and on the right, a protection package applies,
// and what each package is (its parameters and a table of entries chosen by a height difference).
//
// SfErosion holds the packages and the left and right chainage ranges; a range names its package by id.
// Nothing enforces that a named id exists or that ids are unique: every lookup is a linear scan in stored
// order with inclusive bounds compared exactly, and the first match wins (where two ranges or two height
// entries touch, the one stored first owns the shared value). A value that is not a number matches no
// range and no entry. The classes are plain values: copying copies everything.
//
// The design-data object owns one SfErosion through the C-style handle functions at the end.
#pragma once

#include <string>
#include <vector>

// One row of a package's height table: the closed interval [lower, upper] of a height difference and the
// two values that apply within it.
class SfErosionHeightEntry {
 public:
  SfErosionHeightEntry() = default;
  SfErosionHeightEntry(double lower, double upper, double value1, double value2)
      : lower_(lower), upper_(upper), value1_(value1), value2_(value2) {}

  double GetLower() const { return lower_; }
  void SetLower(double v) { lower_ = v; }
  double GetUpper() const { return upper_; }
  void SetUpper(double v) { upper_ = v; }
  double GetValue1() const { return value1_; }
  void SetValue1(double v) { value1_ = v; }
  double GetValue2() const { return value2_; }
  void SetValue2(double v) { value2_ = v; }

  bool Contains(double v) const { return lower_ <= v && v <= upper_; }

 private:
  double lower_ = 0.0;   // lowest height difference of the interval
  double upper_ = 0.0;   // highest height difference of the interval
  double value1_ = 0.0;  // first value within the interval
  double value2_ = 0.0;  // second value within the interval
};

// One protection package.
class SfErosionPackage {
 public:
  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool GetHeightRestrictionOn() const { return heightRestrictionOn_; }
  void SetHeightRestrictionOn(bool on) { heightRestrictionOn_ = on; }
  double GetHeightRestriction() const { return heightRestriction_; }
  void SetHeightRestriction(double v) { heightRestriction_ = v; }
  double GetA() const { return a_; }
  void SetA(double v) { a_ = v; }
  double GetB() const { return b_; }
  void SetB(double v) { b_ = v; }
  double GetLowSoilCut1() const { return lowSoilCut1_; }
  void SetLowSoilCut1(double v) { lowSoilCut1_ = v; }
  double GetLowSoilCut2() const { return lowSoilCut2_; }
  void SetLowSoilCut2(double v) { lowSoilCut2_ = v; }

  std::vector<SfErosionHeightEntry>& Heights() { return heights_; }
  const std::vector<SfErosionHeightEntry>& Heights() const { return heights_; }

  // The first entry whose interval holds value; null when none.
  SfErosionHeightEntry* FindHeightEntry(double value);
  const SfErosionHeightEntry* FindHeightEntry(double value) const;
  // Height table in ascending lower bound; equal bounds keep their order.
  void SortHeights();

 private:
  int id_ = 1;                       // package id the ranges refer to
  std::string name_;                 // package name
  bool heightRestrictionOn_ = false;  // HEIGHTTABLERESTRICTION switched on
  double heightRestriction_ = 0.0;   // HEIGHTTABLERESTRICTION value
  double a_ = 0.0;                   // A
  double b_ = 0.0;                   // B
  double lowSoilCut1_ = 0.0;         // LOWSOILCUT first value
  double lowSoilCut2_ = 0.0;         // LOWSOILCUT second value
  std::vector<SfErosionHeightEntry> heights_;  // entries chosen by height difference
};

// A closed chainage interval [from, to] on one side and the id of the package that applies there.
class SfErosionRange {
 public:
  SfErosionRange(double from, double to) : from_(from), to_(to) {}

  double GetFrom() const { return from_; }
  void SetFrom(double v) { from_ = v; }
  double GetTo() const { return to_; }
  void SetTo(double v) { to_ = v; }
  int GetPackageId() const { return packageId_; }
  void SetPackageId(int id) { packageId_ = id; }

  bool Contains(double chainage) const { return from_ <= chainage && chainage <= to_; }

 private:
  double from_;        // first chainage
  double to_;          // last chainage
  int packageId_ = 1;  // id of the package that applies
};

class SfErosion {
 public:
  std::vector<SfErosionPackage>& Packages() { return packages_; }
  const std::vector<SfErosionPackage>& Packages() const { return packages_; }
  std::vector<SfErosionRange>& LeftRanges() { return left_; }
  const std::vector<SfErosionRange>& LeftRanges() const { return left_; }
  std::vector<SfErosionRange>& RightRanges() { return right_; }
  const std::vector<SfErosionRange>& RightRanges() const { return right_; }

  // No package, no left range and no right range.
  bool IsEmpty() const { return packages_.empty() && left_.empty() && right_.empty(); }
  void Clear();

  // Side 1 searches the left ranges, any other side the right ranges; the first range holding the
  // chainage, or null.
  SfErosionRange* FindRangeAt(double chainage, int side);
  const SfErosionRange* FindRangeAt(double chainage, int side) const;
  SfErosionPackage* FindPackage(int id);
  const SfErosionPackage* FindPackage(int id) const;
  // The package named by the range at the chainage; null without a range or without that package.
  SfErosionPackage* FindPackageAt(double chainage, int side);
  const SfErosionPackage* FindPackageAt(double chainage, int side) const;
  // Exact, case-sensitive name match.
  SfErosionPackage* FindPackageByName(const std::string& name);
  const SfErosionPackage* FindPackageByName(const std::string& name) const;
  // One more than the highest id, at least 1 (stays at the largest int when that id is taken).
  int NextPackageId() const;
  // Every package's height table, then the left and the right ranges, in ascending lower bound and
  // from; equal keys keep their order. Overlaps are neither merged nor checked.
  void Sort();

 private:
  std::vector<SfErosionPackage> packages_;  // the packages
  std::vector<SfErosionRange> left_;        // ranges on the left side
  std::vector<SfErosionRange> right_;       // ranges on the right side
};

// Handle functions of the design-data object.
// A new empty object; null when memory is exhausted.
SfErosion* SfErosionInit();
// dst becomes a copy of src (nothing for a null argument or when both are one object).
void SfErosionAssign(SfErosion* dst, const SfErosion* src);
// Empties the object in place and returns the memory its vectors held.
void vSfErosionDestroy(SfErosion* e);
// Destroys and releases the object and clears the caller's pointer.
void vSfErosionFree(SfErosion** e);
