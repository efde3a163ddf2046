// Mass totals over sections.
#include "calc/planmass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "roaddb/masstype.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"

namespace {

// Checks how section quantities add up to one total per mass type, with a fresh section set and
// type list for each test. Add fills the set, Type supplies the list's record for an id, and Total
// passes both to dSfPlanMassTypeTotal. Expected values are worked by hand from chainages, so each
// quantity counts times the length its section stands for, except with a long-section list, where
// quantities are simply summed.
class PlanMass : public ::testing::Test {
 protected:
  void TearDown() override {
    vSfSectsFree(&set);
    vSfMassTypeListFree(&list);
  }
  SfSection* Add(double chain, double direction, uint32_t type, double q, double e = 0.0) {
    SfSection* s = pSfSectsAddSection(set, nullptr, chain);
    s->direction = direction;
    // Type 0 makes a section without a mass entry, which still bounds the lengths of the sections
    // beside it.
    if (type) {
      SfSectionMass* m = pSfSectAddMass(s, nullptr, type);
      m->value1 = q;
      m->value2 = e;
    }
    return s;
  }
  // The list's record of the id, added on first use.
  const SfMassType* Type(uint32_t id) {
    const int key = static_cast<int>(id);
    const SfMassType* found = pSfMassTypeListFind(list, key);
    return found ? found : pSfMassTypeListAdd(list, key);
  }
  // Asking for an id the list lacks adds it, so a total of 0 can also come from a record that no
  // section uses.
  double Total(uint32_t id) { return dSfPlanMassTypeTotal(set, list, Type(id)); }

  SfSectionSet* set = SfSectsCreate();
  SfMassTypeList* list = SfMassTypeListCreate(0);
};

// The section at 10 stands for 5 to 20, giving 15. If the empty section at 30 were passed over, it
// would reach to 25 and the total would be 85 instead of 60.
TEST_F(PlanMass, CrossSectionsStandForHalfTheWayToTheirNeighbours) {
  Add(0.0, 0.0, 7, 2.0);
  Add(10.0, 0.0, 7, 3.0);
  Add(30.0, 0.0, 0, 0.0);  // no entry: still a neighbour
  Add(40.0, 0.0, 7, 1.0);
  EXPECT_NEAR(Total(7), 2.0 * 5.0 + 3.0 * 15.0 + 1.0 * 5.0, 1e-9);
  EXPECT_EQ(Total(8), 0.0);
  const SfMassType* type = Type(7);
  EXPECT_EQ(dSfPlanMassTypeTotal(nullptr, list, type), 0.0);
  EXPECT_EQ(dSfPlanMassTypeTotal(set, nullptr, type), 0.0);
  EXPECT_EQ(dSfPlanMassTypeTotal(set, list, nullptr), 0.0);
}

TEST_F(PlanMass, SingleSectionTiltAndCurvature) {
  Add(0.0, 0.0, 7, 2.0);
  EXPECT_EQ(Total(7), 0.0);  // a single section stands for no length
  SfSection* s = Add(10.0, 0.0, 7, 2.0);
  vSfSectSetFlag(s, kSfSectTilted, 1);
  s->tiltSlope = 0.5;
  // Only the tilted section's half is stretched: 5 / 0.8944 is about 5.59, so the total is about
  // 21.18.
  EXPECT_NEAR(Total(7), 2.0 * 5.0 + 2.0 * 5.0 / std::cos(std::atan(0.5)), 1e-9);
  // On the inside of a bend a large reference offset never makes a half negative.
  vSfSectsClear(set);
  Add(0.0, 0.0, 7, 1.0, -1000.0);
  Add(10.0, 0.4, 7, 1.0, -1000.0);
  EXPECT_EQ(Total(7), 0.0);
}

TEST_F(PlanMass, ChainageRangesCutTheLengths) {
  struct Range {
    double from, to;
    // Nonzero excludes that end of the range, and the half section cut there then weighs 0.5.
    int fromFlag, toFlag;
  };
  struct Case {
    const char* what;
    std::vector<double> chainages;  // q = 2 at each
    std::vector<Range> ranges;
    double total;
  };
  // For the excluded start at 5, the section at 0 drops out, the one at 10 gives 2 * (2.5 + 5) =
  // 15 and the one at 20 gives 10, 25 in all.
  const Case cases[] = {
      {"no ranges", {0.0, 10.0, 20.0}, {}, 40.0},
      {"one section without ranges", {10.0}, {}, 0.0},
      {"one section inside a range stands for all of it", {10.0}, {{0.0, 20.0, 0, 0}}, 40.0},
      {"an excluded range start weighs the back half 0.5", {0.0, 10.0, 20.0}, {{5.0, 20.0, 1, 0}},
       2.0 * (5.0 * 0.5 + 5.0) + 2.0 * 5.0},
      {"an excluded range end weighs the front half 0.5", {0.0, 10.0, 20.0}, {{0.0, 15.0, 0, 1}},
       2.0 * 5.0 + 2.0 * (5.0 + 5.0 * 0.5)},
      {"sections outside every range count nothing", {0.0, 10.0, 20.0}, {{8.0, 12.0, 0, 0}}, 2.0 * 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vSfSectsClear(set);
    // Ranges belong to the type's record, so the list is emptied too, or one case's ranges would
    // cut the next case's lengths.
    vSfMassTypeListClear(list);
    for (double chainage : c.chainages) Add(chainage, 0.0, 7, 2.0);
    SfMassType* type = pSfMassTypeListAdd(list, 7);
    for (const Range& r : c.ranges) {
      SfMassTypeRange* item = pSfMassTypeRangesInsert(pSfMassTypeRanges(type), nullptr);
      item->from = r.from;
      item->to = r.to;
      item->fromFlag = r.fromFlag;
      item->toFlag = r.toFlag;
    }
    EXPECT_NEAR(Total(7), c.total, 1e-9);
  }
}

TEST_F(PlanMass, ShareOfASectionAtAnExcludedRangeStart) {
  Add(0.0, 0.0, 7, 2.0);
  SfSection* s = Add(10.0, 0.0, 7, 2.0);
  Add(20.0, 0.0, 7, 2.0);
  SfMassType* type = pSfMassTypeListAdd(list, 7);
  SfMassTypeRange* item = pSfMassTypeRangesInsert(pSfMassTypeRanges(type), nullptr);
  item->from = 5.0;
  item->to = 30.0;
  item->fromFlag = 1;
  SfPlanMassShare share;
  vSfPlanMassShare(s, pSfSectFindMass(s, 7), list, type, &share);
  // The bounds stay the plain cut stretch, 5 to 15; the 0.5 weight shows only in the flag and in
  // the quantity, 15 instead of 20.
  EXPECT_EQ(share.from, 5.0);
  EXPECT_EQ(share.to, 15.0);
  EXPECT_EQ(share.flags, kSfPlanShareStartExcluded);
  EXPECT_EQ(share.lengthFactor, 1.0);
  EXPECT_EQ(share.tiltFactor, 1.0);
  EXPECT_NEAR(share.quantity, 2.0 * (5.0 * 0.5 + 5.0), 1e-12);
}

TEST_F(PlanMass, LongSectionsSumTheirQuantities) {
  // A long-section list sums the quantities whatever the set's mode.
  Add(0.0, 0.0, 7, 2.0);
  Add(10.0, 0.0, 7, 3.5);
  SfMassTypeList* longList = SfMassTypeListCreate(1);
  const SfMassType* type = pSfMassTypeListAdd(longList, 7);
  // Weighted by length, these two sections would give 27.5.
  EXPECT_EQ(dSfPlanMassTypeTotal(set, longList, type), 5.5);
  set->mode = 1;  // a cross-section list over a set in long mode still weighs by length
  EXPECT_NEAR(Total(7), 2.0 * 5.0 + 3.5 * 5.0, 1e-9);
  // TearDown frees only the fixture's own list.
  vSfMassTypeListFree(&longList);
}

}  // namespace
