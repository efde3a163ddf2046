// Mass totals over sections.
#include "calc/planmass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "roaddb/masstype.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"

namespace {

class PlanMass : public ::testing::Test {
 protected:
  void TearDown() override {
    vSfSectsFree(&set);
    vSfMassTypeListFree(&list);
  }
  SfSection* Add(double chain, double direction, uint32_t type, double q, double e = 0.0) {
    SfSection* s = pSfSectsAddSection(set, nullptr, chain);
    s->direction = direction;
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
  double Total(uint32_t id) { return dSfPlanMassTypeTotal(set, list, Type(id)); }

  SfSectionSet* set = SfSectsCreate();
  SfMassTypeList* list = SfMassTypeListCreate(0);
};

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
  EXPECT_NEAR(Total(7), 2.0 * 5.0 + 2.0 * 5.0 / std::cos(std::atan(0.5)), 1e-9);
  // On the inside of a bend a large reference offset never makes a half negative.
  vSfSectsClear(set);
  Add(0.0, 0.0, 7, 1.0, -1000.0);
  Add(10.0, 0.4, 7, 1.0, -1000.0);
  EXPECT_EQ(Total(7), 0.0);
}

TEST_F(PlanMass, LongSectionsSumTheirQuantities) {
  set->mode = 1;
  Add(0.0, 0.0, 7, 2.0);
  Add(10.0, 0.0, 7, 3.5);
  EXPECT_EQ(Total(7), 5.5);
}

}  // namespace
