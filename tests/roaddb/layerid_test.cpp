/*
 * Pins down the arithmetic of the 64-bit layer id, which carries a kind in its low 32 bits and a
 * signed number in its high 32. It goes from packing and decimal codes through matching and kind
 * classes to group numbers and number ranges. Most checks run from tables whose rows pair an input
 * with its expected result, so a new case is a new row.
 */
#include "roaddb/layerid.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(SfLayerId, PackingAndLayerCodes) {
  const SfLayerId id = lSfLayerIdMake(2, 5);
  EXPECT_EQ(id, (uint64_t{5} << 32) | 2u);
  EXPECT_EQ(iSfLayerIdGetKind(id), 2);
  EXPECT_EQ(iSfLayerIdGetNumber(id), 5);
  EXPECT_EQ(iSfLayerIdGetNumber(lSfLayerIdMake(1, -2)), -2);

  struct Code {
    int kind, number, code;
  };
  // A code is the number times ten plus the kind: 2,5 gives 52 and 1,40 gives 401. Number 0 leaves
  // the bare kind.
  const Code codes[] = {{2, 5, 52}, {7, 0, 7}, {1, 40, 401}, {9, 123, 1239}, {0, 0, 0}};
  for (const Code& c : codes) {
    EXPECT_EQ(iSfLayerIdToCode(lSfLayerIdMake(c.kind, c.number)), c.code);
    EXPECT_EQ(lSfLayerIdFromCode(c.code), lSfLayerIdMake(c.kind, c.number)) << c.code;
  }
  // A negative code is taken unsigned, as the files hold it.
  EXPECT_EQ(lSfLayerIdFromCode(-1), lSfLayerIdMake(5, 429496729));
  // 4294967295 splits into number 429496729 and kind 5; joined again they exceed the signed range
  // and wrap to -1.
  EXPECT_EQ(iSfLayerIdToCode(lSfLayerIdFromCode(-1)), -1);
  // A number too large for a code wraps instead of overflowing.
  (void)iSfLayerIdToCode(lSfLayerIdMake(2, 0x7FFFFFFF));

  // The list is searched for the code of id, 52; blanks around a field don't matter.
  EXPECT_TRUE(boSfLayerIdInCodeList(id, "11;52;3"));
  EXPECT_TRUE(boSfLayerIdInCodeList(id, " 52 "));
  EXPECT_FALSE(boSfLayerIdInCodeList(id, "11;;52"));  // the search ends at an empty field
  EXPECT_FALSE(boSfLayerIdInCodeList(id, "51;53"));
  EXPECT_FALSE(boSfLayerIdInCodeList(id, ""));
  EXPECT_FALSE(boSfLayerIdInCodeList(id, nullptr));

  // id stands twice, so the result 1 shows that the first hit wins. A count of 1 stops before it.
  const SfLayerId ids[] = {lSfLayerIdMake(1, 5), id, id};
  EXPECT_EQ(iSfLayerIdIndexOf(ids, 3, id), 1);
  EXPECT_EQ(iSfLayerIdIndexOf(ids, 1, id), -1);
  EXPECT_EQ(iSfLayerIdIndexOf(ids, 0, ids[0]), -1);
  EXPECT_EQ(iSfLayerIdIndexOf(ids, -4, ids[0]), -1);
}

TEST(SfLayerId, WildcardsEmptyAndKindClasses) {
  const SfLayerId id = lSfLayerIdMake(2, 5);
  struct Match {
    int kind, number;
    bool match;
  };
  // -1 stands for any kind or any number, independently of the other half; a half that is not -1
  // must be equal.
  const Match patterns[] = {{2, -1, true}, {-1, 5, true}, {-1, -1, true}, {1, 5, false}, {2, 6, false}, {2, 5, true}};
  for (const Match& m : patterns)
    EXPECT_EQ(boSfLayerIdMatch(id, lSfLayerIdMake(m.kind, m.number)), m.match) << m.kind << "," << m.number;
  // The wildcard is in the pattern only.
  EXPECT_FALSE(boSfLayerIdMatch(lSfLayerIdMake(-1, -1), id));
  EXPECT_TRUE(boSfLayerIdEqual(id, lSfLayerIdMake(2, 5)));
  EXPECT_FALSE(boSfLayerIdEqual(id, lSfLayerIdMake(4, 5)));

  SfLayerId empty = id;
  // Starting from a filled id shows that both halves are overwritten. The empty number -2 differs
  // from the wildcard -1.
  vSfLayerIdInitEmpty(&empty);
  EXPECT_EQ(iSfLayerIdGetKind(empty), 0);
  EXPECT_EQ(iSfLayerIdGetNumber(empty), -2);
  EXPECT_FALSE(boSfLayerIdIsValid(&empty));
  const SfLayerId valid = lSfLayerIdMake(1, 0), noKind = lSfLayerIdMake(0, 3), negative = lSfLayerIdMake(1, -1);
  EXPECT_TRUE(boSfLayerIdIsValid(&valid));
  EXPECT_FALSE(boSfLayerIdIsValid(&noKind));
  EXPECT_FALSE(boSfLayerIdIsValid(&negative));

  struct Kind {
    int kind;
    bool phys, theo, theoOr8;
  };
  // Kind 8 is neither physical nor theoretical and passes just the wider test.
  const Kind kinds[] = {{0, false, false, false}, {1, false, true, true},  {2, true, false, false},
                        {3, false, true, true},   {4, true, false, false}, {8, false, false, true},
                        {9, false, false, false}};
  for (const Kind& k : kinds) {
    const SfLayerId x = lSfLayerIdMake(k.kind, 1);
    EXPECT_EQ(boSfLayerIdIsPhys(x), k.phys) << k.kind;
    EXPECT_EQ(boSfLayerIdIsTheo(x), k.theo) << k.kind;
    EXPECT_EQ(boSfLayerIdIsTheoOr8(x), k.theoOr8) << k.kind;
  }
  EXPECT_TRUE(boSfLayerIdHasSidedCodes(lSfLayerIdMake(1, 5)));
  EXPECT_TRUE(boSfLayerIdHasSidedCodes(lSfLayerIdMake(8, 5)));
  EXPECT_FALSE(boSfLayerIdHasSidedCodes(lSfLayerIdMake(1, 6)));
  EXPECT_FALSE(boSfLayerIdHasSidedCodes(lSfLayerIdMake(3, 3)));
  EXPECT_FALSE(boSfLayerIdHasSidedCodes(lSfLayerIdMake(2, 5)));
}

TEST(SfLayerId, GroupsAndTheirTypes) {
  struct Group {
    int kind, number;
    bool group;
    int type;
  };
  // In these rows 80 to 84 and 96 are groups for physical kinds, while 97 to 99 also work for
  // theoretical ones. A non-group still gets type 1, so the type alone doesn't tell whether an id
  // is a group.
  const Group groups[] = {
      {2, 80, true, 1}, {2, 84, true, 1}, {4, 82, true, 1},  {2, 85, false, 1}, {2, 95, false, 1},
      {2, 96, true, 1}, {2, 97, true, 1}, {2, 98, true, 2},  {2, 99, true, 1},  {1, 80, false, 1},
      {1, 96, false, 1}, {1, 97, true, 3}, {3, 98, true, 2}, {1, 99, true, 1},  {8, 99, false, 1},
      {0, 99, false, 1},
  };
  for (const Group& g : groups) {
    const SfLayerId id = lSfLayerIdMake(g.kind, g.number);
    EXPECT_EQ(boSfLayerIdIsGroup(id), g.group) << g.kind << "," << g.number;
    EXPECT_EQ(iSfLayerIdGroupType(id), g.type) << g.kind << "," << g.number;
  }

  struct Category {
    int kind, number, category;
    bool accepted;
  };
  // Group 80 takes category 1 and group 84 category 5, the number less 79. Group 97 depends on its
  // kind: 2,97 refuses 3 while 1,97 takes 4.
  const Category categories[] = {
      {2, 80, 1, true},  {2, 80, 2, false}, {2, 84, 5, true},  {2, 96, 3, true}, {2, 96, 4, false},
      {2, 97, 2, true},  {2, 97, 3, false}, {2, 98, 7, true},  {1, 97, 4, true}, {1, 99, 0, true},
      {2, 50, 1, false},  // no group
  };
  for (const Category& c : categories)
    EXPECT_EQ(boSfLayerGroupHasCategory(lSfLayerIdMake(c.kind, c.number), c.category), c.accepted)
        << c.kind << "," << c.number << " category " << c.category;
}

TEST(SfLayerId, NumberSets) {
  using Test = bool (*)(int);
  struct Set {
    Test test;
    std::vector<int> in, out;
  };
  // The values sit at the borders of the ranges, and gaps count as outside, such as 44 in the
  // surface set.
  const Set sets[] = {
      {boSfLayerNumberIsTunnel, {30, 35, 39}, {29, 40}},
      {boSfLayerNumberIs40s, {40, 49}, {39, 50}},
      {boSfLayerNumberIsPavement, {50, 51, 52, 60, 61, 62, 70, 71, 72, 73}, {49, 53, 59, 63, 69, 74}},
      {boSfLayerNumberIsSet1, {1, 6, 7, 9, 10}, {0, 2, 8, 11}},
      {boSfLayerNumberIsSurface, {0, 3, 4, 40, 41, 42, 43, 45, 46, 47}, {1, 2, 5, 44, 48}},
      {boSfLayerNumberIsExtra, {100, 1000}, {99, -1}},
  };
  for (const Set& s : sets) {
    for (int n : s.in) EXPECT_TRUE(s.test(n)) << n;
    for (int n : s.out) EXPECT_FALSE(s.test(n)) << n;
  }
}

}  // namespace
