/*
 * Exercises the list of mass entries a section holds: adding, finding, sorting, copying, comparing
 * and deleting them. The fixture builds the section either inside a set or on its own, and every
 * test body runs on both, so the two kinds of storage must behave alike. Host lines are assigned
 * straight to the fields of an entry; from then on they go with the entry, its section or the set,
 * and the tests never delete one themselves.
 */
#include "roaddb/sectionmass.h"

#include <gtest/gtest.h>

#include <vector>

#include "roaddb/sectionset.h"

namespace {

GrLine* HostLine(double x) {
  GrLine* l = LiLineCreate(0, 0, 0);
  LiLineAddP2d(l, nullptr, GeoPoint2d{x, 0.0});
  LiLineAddP2d(l, nullptr, GeoPoint2d{x, 1.0});
  return l;
}

std::vector<uint32_t> Types(const SfSection* s) {
  std::vector<uint32_t> out;
  for (SfSectionMass* m = pSfSectGetFirstMass(s); m; m = pSfSectMassGetNext(m)) out.push_back(m->massType);
  return out;
}

// Runs each case on a standalone section (heap entries) and on one in a set (pool entries).
class SectionMass : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      set_ = SfSectsCreate();
      section_ = pSfSectsAddSection(set_, nullptr, 0.0);
    } else {
      section_ = SfSectCreate();
    }
  }
  // Frees one owner only. With a set, section_ belongs to it and goes with it, so freeing both
  // would release the section twice; set_ staying null is what selects the standalone branch.
  void TearDown() override {
    if (set_)
      vSfSectsFree(&set_);
    else
      vSfSectFree(section_);
  }
  SfSectionSet* set_ = nullptr;
  SfSection* section_ = nullptr;
};

TEST_P(SectionMass, AddFindSortAndIndex) {
  for (uint32_t t : {5u, 2u, 9u}) pSfSectAddMass(section_, nullptr, t);
  EXPECT_EQ(Types(section_), (std::vector<uint32_t>{5, 2, 9}));  // order of adding
  SfSectionMass* two = pSfSectFindMass(section_, 2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(iSfSectMassIndexOf(section_, two), 1);
  EXPECT_EQ(pSfSectFindMass(section_, 4), nullptr);
  vSfSectSortMasses(section_);
  EXPECT_EQ(Types(section_), (std::vector<uint32_t>{2, 5, 9}));
  // The pointer taken before the sort is still valid and now comes first, so sorting moves entries
  // within the list and keeps their addresses.
  EXPECT_EQ(pSfSectGetFirstMass(section_), two);
  EXPECT_EQ(iSfSectMassIndexOf(nullptr, two), -1);
  vSfSectSortMasses(nullptr);
}

TEST_P(SectionMass, CopyReplacesHostLinesAndDeleteFreesThem) {
  SfSectionMass* src = pSfSectAddMass(section_, nullptr, 3);
  src->value1 = 1.5;
  src->value2 = -2.0;
  src->exactLine = HostLine(1.0);
  SfSectionMass* dst = pSfSectAddMass(section_, nullptr, 4);
  dst->exactLine = HostLine(7.0);
  dst->secondLine = HostLine(8.0);

  vSfSectMassCopy(dst, src);
  EXPECT_EQ(dst->massType, 3u);
  EXPECT_EQ(dst->value2, -2.0);
  ASSERT_NE(dst->exactLine, nullptr);
  EXPECT_NE(dst->exactLine, src->exactLine);
  EXPECT_EQ(iLiElmGetCount(dst->exactLine), 2);
  EXPECT_EQ(dst->secondLine, nullptr);  // the source has none

  vSfSectMassCopy(dst, dst);  // onto itself: lines stay
  EXPECT_NE(dst->exactLine, nullptr);

  // The difference of 0.0005 lies between the two tolerances below: 0.001 accepts it, 0.0001 does
  // not.
  dst->value1 = 1.5005;
  dst->secondLine = HostLine(9.0);  // host lines are not compared
  EXPECT_TRUE(boSfSectMassEqual(dst, src, 0.001));
  EXPECT_FALSE(boSfSectMassEqual(dst, src, 0.0001));

  vSfSectDeleteMass(section_, src);  // its host line goes with it (the leak check sees it)
  EXPECT_EQ(iSfSectCountMasses(section_), 1);
  vSfSectClearMasses(section_);
  EXPECT_EQ(pSfSectGetFirstMass(section_), nullptr);
}

TEST_P(SectionMass, SectionCopyTakesEntriesWithLines) {
  SfSectionMass* m = pSfSectAddMass(section_, nullptr, 3);
  m->exactLine = HostLine(1.0);
  SfSection* copy = SfSectCreate();
  vSfSectCopy(copy, section_);
  ASSERT_EQ(iSfSectCountMasses(copy), 1);
  EXPECT_NE(pSfSectGetFirstMass(copy)->exactLine, m->exactLine);
  // The copy still holds an entry from the full copy above, so a count of 0 shows that this call
  // also empties the destination's list.
  vSfSectCopyFiltered(copy, section_, lSfSectAllLines(), 0);
  EXPECT_EQ(iSfSectCountMasses(copy), 0);
  vSfSectFree(copy);
}

INSTANTIATE_TEST_SUITE_P(HeapAndPool, SectionMass, ::testing::Bool());

}  // namespace
