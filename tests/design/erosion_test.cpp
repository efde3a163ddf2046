/*
 * Checks the erosion data: packages with height entries, and ranges along the left and right side
 * that refer to a package by its id. Finding the package at a chainage takes two steps, first the
 * range on that side, then the package with the range's id, and either step may find nothing.
 * Lookups take the first match in stored order, so the order of the lists decides wherever entries
 * overlap or repeat. The last test covers the handle functions that create, assign, empty and free
 * the whole object.
 */
#include "design/erosion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

SfErosionRange Range(double from, double to, int id) {
  SfErosionRange r(from, to);
  r.SetPackageId(id);
  return r;
}

SfErosionPackage Package(int id, const char* name) {
  SfErosionPackage p;
  p.SetId(id);
  p.SetName(name);
  return p;
}

TEST(Erosion, DefaultsEmptinessAndClear) {
  SfErosionPackage p;
  EXPECT_EQ(p.GetId(), 1);
  EXPECT_EQ(p.GetName(), "");
  EXPECT_FALSE(p.GetHeightRestrictionOn());
  EXPECT_EQ(p.GetA() + p.GetB() + p.GetHeightRestriction() + p.GetLowSoilCut1() + p.GetLowSoilCut2(), 0.0);
  EXPECT_EQ(SfErosionRange(3, 4).GetPackageId(), 1);

  SfErosion e;
  EXPECT_TRUE(e.IsEmpty());
  // Each of the three lists is filled alone with the others empty, since any one of them makes the
  // object count as not empty.
  e.LeftRanges().push_back(Range(0, 10, 1));
  EXPECT_FALSE(e.IsEmpty());
  e.Clear();
  EXPECT_TRUE(e.IsEmpty());
  e.Packages().push_back(p);
  EXPECT_FALSE(e.IsEmpty());
  e.Clear();
  e.RightRanges().push_back(Range(0, 10, 1));
  EXPECT_FALSE(e.IsEmpty());
}

TEST(Erosion, PackageByChainageAndSide) {
  SfErosion e;
  e.Packages() = {Package(1, "one"), Package(2, "two")};
  // Ranges include both ends, so 100 lies in the first two and 200 still belongs to the second.
  // The third names package 7, which is not in the list.
  e.LeftRanges() = {Range(0, 100, 1), Range(100, 200, 2), Range(300, 400, 7)};
  struct Case {
    double chainage;
    int side;
    int rangeId;    // 0: no range
    int packageId;  // 0: no package
  };
  const Case cases[] = {
      {100, 1, 1, 1},  // shared end: the range stored first wins
      {150, 1, 2, 2},  {0, 1, 1, 1},   {200, 1, 2, 2},
      {250, 1, 0, 0},                  // between ranges
      {350, 1, 7, 0},                  // range names a package that does not exist
      {50, 2, 0, 0},                   // no right ranges
      {50, 0, 0, 0},   {50, 3, 0, 0},  // other sides search the right ranges
      {NAN, 1, 0, 0},
  };
  // 0 can stand for nothing found because no range or package here uses it as an id. A chainage
  // that is not a number fails every comparison and so finds no range.
  for (const Case& c : cases) {
    const SfErosionRange* r = e.FindRangeAt(c.chainage, c.side);
    EXPECT_EQ(r ? r->GetPackageId() : 0, c.rangeId) << c.chainage << " side " << c.side;
    const SfErosionPackage* p = e.FindPackageAt(c.chainage, c.side);
    EXPECT_EQ(p ? p->GetId() : 0, c.packageId) << c.chainage << " side " << c.side;
  }

  e.RightRanges() = {Range(0, 50, 2)};
  // Only side 1 reads the left ranges. The others share the right ones, where 20 now finds package
  // 2.
  for (int side : {0, 2, 3}) {
    ASSERT_NE(e.FindPackageAt(20, side), nullptr) << side;
    EXPECT_EQ(e.FindPackageAt(20, side)->GetName(), "two");
  }
  EXPECT_EQ(e.FindPackageAt(20, 1)->GetName(), "one");
}

TEST(Erosion, PackageByIdAndNameTakesTheFirstMatch) {
  SfErosion e;
  // Both the id 4 and the name Slope occur twice, so the results show which of the equal entries
  // is taken.
  e.Packages() = {Package(4, "Slope"), Package(4, "second four"), Package(2, "Slope")};
  EXPECT_EQ(e.FindPackage(4)->GetName(), "Slope");
  EXPECT_EQ(e.FindPackage(3), nullptr);
  EXPECT_EQ(e.FindPackageByName("Slope")->GetId(), 4);
  EXPECT_EQ(e.FindPackageByName("slope"), nullptr);  // case counts
  EXPECT_EQ(e.FindPackageByName("Slope "), nullptr);
  EXPECT_EQ(e.FindPackageByName(""), nullptr);
}

// The next id is one above the highest, but at least 1: the highest of -5 and -1 would give 0, and
// 1 is returned. INT_MAX stays as it is, because adding one would overflow.
TEST(Erosion, NextPackageId) {
  struct Case {
    std::vector<int> ids;
    int want;
  };
  const Case cases[] = {
      {{}, 1}, {{3, 1}, 4}, {{0}, 1}, {{1, 3, 2}, 4}, {{-5, -1}, 1}, {{INT_MAX}, INT_MAX},
  };
  for (const Case& c : cases) {
    SfErosion e;
    for (int id : c.ids) e.Packages().push_back(Package(id, ""));
    EXPECT_EQ(e.NextPackageId(), c.want) << c.ids.size();
  }
}

TEST(Erosion, HeightEntries) {
  SfErosionPackage p;
  // Both bounds belong to an entry, so 1.0 fits the two entries and the first one, with 10, is
  // returned.
  p.Heights() = {{0.0, 1.0, 10, 11}, {1.0, 2.0, 20, 21}};
  struct Case {
    double value;
    double want;  // value1 of the entry, 0: none
  };
  const Case cases[] = {{1.0, 10}, {1.5, 20}, {0.0, 10}, {2.0, 20}, {2.5, 0}, {-0.1, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    const SfErosionHeightEntry* h = p.FindHeightEntry(c.value);
    EXPECT_EQ(h ? h->GetValue1() : 0.0, c.want) << c.value;
  }
  SfErosionHeightEntry fresh;
  EXPECT_EQ(fresh.GetLower() + fresh.GetUpper() + fresh.GetValue1() + fresh.GetValue2(), 0.0);
}

TEST(Erosion, SortOrdersHeightsAndBothRangeListsStably) {
  SfErosion e;
  SfErosionPackage p;
  // The third number of each entry records its place before the sort. The lower bounds 2, 0, 2,
  // not-a-number and 1 therefore come out as 2, 5, 1, 3, 4, with the two equal bounds in their old
  // order.
  p.Heights() = {{2, 3, 1, 0}, {0, 1, 2, 0}, {2, 2.5, 3, 0}, {NAN, 0, 4, 0}, {1, 2, 5, 0}};
  e.Packages().push_back(p);
  // The package ids serve as place numbers here. Ids 1 and 3 both start at 200 and keep their
  // order although 3 ends earlier, so only the start of a range is compared.
  e.LeftRanges() = {Range(200, 300, 1), Range(0, 100, 2), Range(200, 250, 3), Range(100, 200, 4)};
  e.RightRanges() = {Range(5, 6, 1), Range(1, 2, 2)};
  e.Sort();
  std::vector<double> heights;
  for (const auto& h : e.Packages()[0].Heights()) heights.push_back(h.GetValue1());
  EXPECT_EQ(heights, (std::vector<double>{2, 5, 1, 3, 4}));  // not-a-number bound goes last
  std::vector<int> left, right;
  for (const auto& r : e.LeftRanges()) left.push_back(r.GetPackageId());
  for (const auto& r : e.RightRanges()) right.push_back(r.GetPackageId());
  EXPECT_EQ(left, (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(right, (std::vector<int>{2, 1}));
}

TEST(Erosion, HandleFunctions) {
  SfErosion* a = SfErosionInit();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsEmpty());
  a->Packages().push_back(Package(3, "p"));
  a->Packages()[0].Heights().push_back({0, 1, 2, 3});
  a->LeftRanges().push_back(Range(0, 1, 3));

  SfErosion* b = SfErosionInit();
  b->RightRanges().push_back(Range(9, 10, 9));
  SfErosionAssign(b, a);
  // Changing the source after the assignment shows whether the nested heights were copied too.
  a->Packages()[0].Heights()[0].SetValue1(99);
  ASSERT_EQ(b->Packages().size(), 1u);
  EXPECT_EQ(b->Packages()[0].Heights()[0].GetValue1(), 2);  // deep copy
  EXPECT_TRUE(b->RightRanges().empty());
  // Assigning to itself, or with null on either side, must leave b as it was; the single left
  // range is checked after all three calls.
  SfErosionAssign(b, b);
  SfErosionAssign(nullptr, a);
  SfErosionAssign(b, nullptr);
  EXPECT_EQ(b->LeftRanges().size(), 1u);

  // Destroy only empties the object, which stays usable and must still be freed. Free releases it
  // and sets the caller's pointer to null, so a second call on the same pointer does nothing.
  vSfErosionDestroy(a);
  EXPECT_TRUE(a->IsEmpty());
  vSfErosionDestroy(nullptr);
  vSfErosionFree(&a);
  vSfErosionFree(&b);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  vSfErosionFree(&a);
  vSfErosionFree(nullptr);
}

}  // namespace
