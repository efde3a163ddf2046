/*
 * Drives the key store, in which a file, a section and a key name lead to a value and an optional
 * tag. Lookups and inserts work on a current store rather than on a handle, so state left by one
 * test would reach the next; the fixture therefore creates a default store before a test and
 * destroys it afterwards. Lookups report a miss as an empty string, and enumeration hands its
 * position from boKeysFindFirst to boKeysFindNext. The last test depends on running with no store
 * left.
 */
#include "foundation/keystore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The store is process-wide: each test starts from no store at all and leaves none behind.
class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    // KeysCreate returns null here although it succeeds: only a further, nested store comes back
    // as a handle.
    ASSERT_EQ(KeysCreate(), nullptr);  // the first store becomes the default
    vKeysClear();
  }
  void TearDown() override { vKeysDestroy(nullptr); }

  // boKeysFindNext takes rest as both input and output, so the loop keeps passing the same
  // variables. Entries come out as "key=value".
  static std::vector<std::string> Enumerate(const char* file, const char* section) {
    std::vector<std::string> out;
    const char *rest, *value, *tag;
    for (bool ok = boKeysFindFirst(file, section, &rest, &value, &tag); ok; ok = boKeysFindNext(&rest, &value, &tag))
      out.push_back(std::string(rest) + "=" + value);
    return out;
  }
};

TEST_F(Keys, DefaultAndNestedStores) {
  // pKeysSetSorted sets the insertion mode and returns the current store, which the tests also use
  // to learn which store is current or that there is none.
  KeyStore* def = pKeysSetSorted(1);
  ASSERT_NE(def, nullptr);
  vKeysAdd("Sfile", "RoadParam", "1", "default", nullptr);

  KeyStore* nested = KeysCreate();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(pKeysSetSorted(1), def);  // the default stays current
  vKeysSelect(nested);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "");
  vKeysAdd("Sfile", "RoadParam", "1", "nested", nullptr);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "nested");
  vKeysSelect(nullptr);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "default");

  vKeysSelect(nested);
  vKeysDestroy(nested);  // the default is current again
  EXPECT_EQ(pKeysSetSorted(1), def);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "default");

  // Destroying the default leaves no store; the next create makes a new default.
  vKeysDestroy(nullptr);
  EXPECT_EQ(pKeysSetSorted(1), nullptr);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "");
  EXPECT_EQ(KeysCreate(), nullptr);
  EXPECT_NE(pKeysSetSorted(1), nullptr);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "");
}

TEST_F(Keys, TheDefaultPassedByPointerIsDestroyedAsByNull) {
  KeyStore* def = pKeysSetSorted(1);
  vKeysDestroy(def);
  EXPECT_EQ(pKeysSetSorted(1), nullptr);
  // A null return shows that the slot for the default was free again, and the call gives TearDown
  // a store to destroy.
  EXPECT_EQ(KeysCreate(), nullptr);
}

TEST_F(Keys, SortedInsertionOrdersTrailingNumbersByValue) {
  for (const char* k : {"10", "9", "1"}) vKeysAdd("Sfile", "RoadParam", k, k, nullptr);
  vKeysAdd("Sfile", "Other", "5", "x", nullptr);
  EXPECT_EQ(Enumerate("Sfile", "RoadParam"), (std::vector<std::string>{"1=1", "9=9", "10=10"}));

  vKeysClear();
  // With sorting off, entries keep the order of insertion: 10, 9, 1.
  EXPECT_NE(pKeysSetSorted(0), nullptr);
  for (const char* k : {"10", "9", "1"}) vKeysAdd("Sfile", "RoadParam", k, k, nullptr);
  EXPECT_EQ(Enumerate("Sfile", "RoadParam"), (std::vector<std::string>{"10=10", "9=9", "1=1"}));
  EXPECT_TRUE(Enumerate("Sfile", "Other").empty());
}

TEST_F(Keys, DuplicatesStayAndLookupsGiveTheFirst) {
  vKeysAdd("Sfile", "RoadType", "3", "first", "T1");
  vKeysAdd("Sfile", "RoadType", "3", "second", "T2");
  vKeysAdd("Sfile", "RoadType", "2", "two", nullptr);
  const char* tag = nullptr;
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadType", "3", &tag), "first");
  EXPECT_STREQ(tag, "T1");
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadType", "2", &tag), "two");
  // An entry stored with a null tag reads back as an empty tag, and an ordinary miss also gives an
  // empty tag.
  EXPECT_STREQ(tag, "");
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadType", "4", &tag), "");
  EXPECT_STREQ(tag, "");
  EXPECT_EQ(Enumerate("Sfile", "RoadType"), (std::vector<std::string>{"2=two", "3=first", "3=second"}));
}

TEST_F(Keys, EmptyFileTriesTheStoredFileNames) {
  vKeysAdd("Afile", "RoadParam", "3", "", nullptr);  // an empty value does not end the search
  vKeysAdd("Sfile", "RoadParam", "1", "one", nullptr);
  vKeysAdd("Sfile", "RoadParam", "3", "three", "tg");
  const char* tag = nullptr;
  // "Afile" is tried too, but its value for key 3 is empty, so the answer and its tag come from
  // "Sfile".
  EXPECT_STREQ(sKeysGetValue("", "RoadParam", "3", &tag), "three");
  EXPECT_STREQ(tag, "tg");
  EXPECT_STREQ(sKeysGetValue(nullptr, "RoadParam", "1", nullptr), "one");
  EXPECT_STREQ(sKeysGetValue("", "RoadParam", "7", &tag), "");
  EXPECT_STREQ(sKeysGetValue("Bfile", "RoadParam", "3", nullptr), "");  // a named file is not searched
}

TEST_F(Keys, LongKeysNeitherCollideNorGoMissing) {
  // The two keys agree in 249 characters and differ in the last, so a cut-off compare would mix
  // them up; the shared prefix by itself is no key.
  const std::string common(249, 'k');
  const std::string a = common + "A", b = common + "B";
  vKeysAdd("Sfile", "RoadParam", a.c_str(), "value A", nullptr);
  vKeysAdd("Sfile", "RoadParam", b.c_str(), "value B", nullptr);
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", a.c_str(), nullptr), "value A");
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", b.c_str(), nullptr), "value B");
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", common.c_str(), nullptr), "");
  EXPECT_STREQ(sKeysGetValue("", "RoadParam", b.c_str(), nullptr), "value B");

  // A long file name with a short key: found in full, also through the empty-file search.
  const std::string file(150, 'f');
  vKeysAdd(file.c_str(), "S", "1", "long file", nullptr);
  EXPECT_STREQ(sKeysGetValue(file.c_str(), "S", "1", nullptr), "long file");
  EXPECT_STREQ(sKeysGetValue("", "S", "1", nullptr), "long file");

  // The key name limit: 255 characters are found, 256 never.
  const std::string k255(255, 'x'), k256(256, 'x');
  vKeysAdd("Sfile", "Lim", k255.c_str(), "255", nullptr);
  vKeysAdd("Sfile", "Lim", k256.c_str(), "256", nullptr);
  const char* tag = "untouched";
  EXPECT_STREQ(sKeysGetValue("Sfile", "Lim", k255.c_str(), nullptr), "255");
  // Beyond the limit the call leaves the tag unwritten, unlike an ordinary miss, which sets it to
  // an empty string.
  EXPECT_STREQ(sKeysGetValue("Sfile", "Lim", k256.c_str(), &tag), "");
  EXPECT_STREQ(tag, "untouched");
}

TEST_F(Keys, ClearEndsTheEnumeration) {
  vKeysAdd("Sfile", "RoadParam", "1", "one", nullptr);
  vKeysAdd("Sfile", "RoadParam", "2", "two", nullptr);
  const char *rest, *value, *tag;
  ASSERT_TRUE(boKeysFindFirst("Sfile", "RoadParam", &rest, &value, &tag));
  vKeysClear();
  // The clear removes the entries the walk was on, so the next step must end the walk and reset
  // the outputs instead of following the old position.
  EXPECT_FALSE(boKeysFindNext(&rest, &value, &tag));
  EXPECT_STREQ(rest, "");
  EXPECT_STREQ(value, "");
  EXPECT_FALSE(boKeysFindFirst("Sfile", "RoadParam", nullptr, nullptr, nullptr));
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "");
  vKeysAdd("Sfile", "RoadParam", "1", "again", nullptr);  // the store works after a clear
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", nullptr), "again");
  char* field = nullptr;
  EXPECT_STREQ(sKeysPoolCopy(&field, "pooled"), "pooled");
  EXPECT_STREQ(field, "pooled");
}

TEST(KeysCompare, OrdersTrailingNumbersByValue) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const std::string longText(254, 'a');
  // Equal leading text lets the trailing numbers decide, so 12 > 9 where strcmp would compare '1'
  // with '9'. Two empty texts give -1, and a 254-character text gives a positive result on either
  // side, so 0 and swapped signs cannot be relied on at these edges.
  const Case cases[] = {
      {"abc12", "abc9", 1},
      {"Sfile.RoadParam.9", "Sfile.RoadParam.10", -1},
      {"Sfile.RoadParam.10", "Sfile.RoadParam.10", 0},
      {"ab", "ab1", -1},  // plain strcmp: ab does not end in a digit
      {"a9", "b1", -1},
      {"x.2", "x.A", -1},
      {"", "a", -1},
      {"", "", -1},
      {"a", "", 1},
      {longText.c_str(), "a", 1},
      {"a", longText.c_str(), 1},
  };
  for (const Case& c : cases) {
    const int r = iKeysCompare(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
}

// Runs after the fixtures have destroyed their stores: no store exists.
TEST(KeysWithoutStore, CallsAreHarmless) {
  ASSERT_EQ(pKeysSetSorted(1), nullptr);
  vKeysClear();
  vKeysAdd("Sfile", "RoadParam", "1", "one", nullptr);
  vKeysSelect(nullptr);
  vKeysDestroy(nullptr);
  const char* tag = nullptr;
  EXPECT_STREQ(sKeysGetValue("Sfile", "RoadParam", "1", &tag), "");
  EXPECT_STREQ(tag, "");
  EXPECT_STREQ(sKeysGetValue("", "RoadParam", "1", nullptr), "");
  const char *rest = nullptr, *value = nullptr;
  EXPECT_FALSE(boKeysFindFirst("Sfile", "RoadParam", &rest, &value, &tag));
  EXPECT_STREQ(rest, "");
  EXPECT_FALSE(boKeysFindNext(&rest, &value, &tag));
  char* field = nullptr;
  // Without a store there is no pool, so the copy fails with null and the field keeps its null.
  EXPECT_EQ(sKeysPoolCopy(&field, "x"), nullptr);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(pKeysNewSortedEntry(nullptr, "a.b.c"), nullptr);
}

}  // namespace
