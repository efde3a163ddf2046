// Composed-layer polygons: presence of must-exist members, joins, priority levels and restrictions.
#include "calc/composedpolygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "calc/owners.h"
#include "roaddb/masstypelayer.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;

struct Member {
  int number;      // theoretical line number
  int priority;    // 0 by default
  unsigned flags;  // reference flags
};

// A composed layer over lines 20 (height 0 over -10..10) and 21 (height 2 over 0..10).
class ComposedPolygon : public ::testing::Test {
 protected:
  ComposedPolygon() {
    cs.AddTheo(20, {{-10, 0}, {10, 0}});
    cs.AddTheo(21, {{0, 2}, {10, 2}});
  }
  ~ComposedPolygon() override { vSfMassTypeLayerListClear(&list); }

  // The area of the composed polygon of the members (-1 for none).
  double Area(int join, const std::vector<Member>& members) {
    // The list is reused from case to case, so the members of the previous call must go before the
    // new ones are added.
    vSfMassTypeLayerListClear(&list);
    vSfMassTypeLayerListInit(&list, 2, join);
    for (const Member& m : members) {
      SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(&list);
      ref->id = cs.TheoId(m.number);
      ref->priority = m.priority;
      ref->flags = m.flags;
    }
    SfCalcHostLinePtr polygon(SfPlanComposedLayerPolygon(cs.db, cs.section, &list));
    // No polygon is told apart from an area by a negative number, which none of the expected areas
    // can be.
    if (!polygon) return -1.0;
    return dYgPolygonRegionArea(polygon.get(), kGrFillEvenOdd);
  }

  CalcSection cs;
  // Zeroed at the start because Area clears the list before it is first initialised, and the
  // destructor clears it even if Area never ran.
  SfMassTypeLayerList list{};
};

// The box reaches 500 below the lowest and above the highest line: -500 .. 502.
TEST_F(ComposedPolygon, JoinsPrioritiesAndRestrictions) {
  struct Case {
    const char* what;
    int join;
    std::vector<Member> members;
    double area;  // -1: no polygon
  };
  const Case cases[] = {
      {"join 1 unites the bodies", 1, {{20, 0, 0}, {21, 0, 0}}, 20 * 500.0 + 10 * 2.0},
      {"another join intersects", 0, {{20, 0, 0}, {21, 0, 0}}, 20 * 500.0},
      {"priority 1 first: line 21 adds nothing beside it", 1, {{20, 1, 0}, {21, 0, 0}}, 20 * 500.0},
      {"priority 7 is merged last like 0", 1, {{20, 1, 0}, {21, 7, 0}}, 20 * 500.0},
      {"priority 0 merges last", 1, {{20, 0, 0}, {21, 1, 0}}, 20 * 500.0 + 10 * 2.0},
      {"flag 2 keeps the member's x range", 1, {{20, 0, 0}, {21, 0, 2}}, 10 * 502.0},
      {"flag 32 keeps what lies beside it", 1, {{20, 0, 0}, {21, 0, 32}}, 10 * 500.0},
      {"flags 2 and 32 together give nothing", 1, {{20, 0, 0}, {21, 0, 2 | 32}}, -1.0},
      {"a must-exist member without line gives nothing", 1, {{20, 0, 0}, {22, 0, 1}}, -1.0},
      {"a missing member without flag 1 is left out", 1, {{20, 0, 0}, {22, 0, 0}}, 20 * 500.0},
      {"no member line at all", 1, {{22, 0, 0}}, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(Area(c.join, c.members), c.area, 1e-6);
  }
}

TEST(ComposedPolygonIds, NeverCollideAcrossListsPositionsAndNumbers) {
  std::set<int> seen;
  for (int listKind = 0; listKind <= 2; ++listKind)
    for (int index : {0, 1, 99, 100, 101, 1000})
      for (int number : {0, 1, 999, 1000, 1001, 100000}) {
        const int id = iSfPlanMemberPolygonId(listKind, index, lSfLayerIdMake(1, number));
        ASSERT_GE(id, 0);
        // one member position gives one id whatever its layer's number
        seen.insert(id);
      }
  // The 108 calls must give exactly 18 ids, one for each list kind and position. Fewer would mean
  // a collision, more that the layer's number had crept into the id.
  EXPECT_EQ(seen.size(), 3u * 6u);
  // The layer's kind does count: the same list and position with kinds 1 and 2 give different ids.
  EXPECT_NE(iSfPlanMemberPolygonId(0, 1, lSfLayerIdMake(1, 5)), iSfPlanMemberPolygonId(0, 1, lSfLayerIdMake(2, 5)));
  // An index too large for the id range and a list kind above 2 are refused with -1, which no
  // valid id can be since those start at 0.
  EXPECT_EQ(iSfPlanMemberPolygonId(0, INT_MAX, lSfLayerIdMake(1, 5)), -1);
  EXPECT_EQ(iSfPlanMemberPolygonId(3, 0, lSfLayerIdMake(1, 5)), -1);
}

}  // namespace
