/*
 * Exercises the hash table through its own calls: objects are inserted by address, the table reads
 * a key at a fixed offset inside them, and lookups hand back the same address. HashCreate takes
 * the requested bucket count, the key's offset and the key kind, so offset and kind must match the
 * object's layout. The objects stay with the test.
 */
#include "foundation/hashtable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/msgbox.h"

namespace {

TEST(HashTable, BucketCountIsAlwaysOdd) {
  struct Case {
    int request, buckets;
  };
  // A request of zero or less gives 8191 buckets, an odd one is taken as it is, and an even one
  // drops by one: 100 becomes 99 and 2 becomes 1.
  const Case cases[] = {{0, 8191}, {-7, 8191}, {100, 99}, {101, 101}, {8192, 8191}, {1, 1}, {2, 1}};
  for (const Case& c : cases) {
    HashTable* t = HashCreate(c.request, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->bucketCount, c.buckets) << c.request;
    vHashDestroy(&t);
    EXPECT_EQ(t, nullptr);
  }
}

TEST(HashTable, StringHashIsTheElfHashOverSignedBytes) {
  // 'a' is 97 and 'b' is 98, and a step multiplies by 16 before adding, so 97 * 16 + 98 = 1650.
  EXPECT_EQ(iHashString("ab"), 1650u);
  EXPECT_EQ(iHashString(""), 0u);
  // 0x80 adds -128: 0xFFFFFF80, whose top four bits are folded back and cleared.
  EXPECT_EQ(iHashString("\x80"), 0x0FFFFF70u);
  EXPECT_EQ(iHashBytes("ab", 2), 1650u);
  // Long texts keep to 28 bits.
  EXPECT_LT(iHashString("a fairly long text that runs past eight characters"), 0x10000000u);
}

struct Item {
  char name[12];     // kind 0
  const char* text;  // kind -1
  uint16_t code16;   // kind 2
  uint32_t code32;   // kind 4
  unsigned char raw[3];  // kind 3
  int id;
};

// Each key kind finds its objects, and among equal keys the first inserted.
TEST(HashTable, EveryKeyKindFindsTheFirstInserted) {
  Item items[6] = {};
  const char* names[] = {"alpha", "beta", "alpha", "gamma", "beta", "delta"};
  for (int i = 0; i < 6; ++i) {
    std::snprintf(items[i].name, sizeof items[i].name, "%s", names[i]);
    items[i].text = names[i];
    items[i].code16 = static_cast<uint16_t>(i % 3 == 2 ? 7 : 1000 + i);
    items[i].code32 = static_cast<uint32_t>(i % 3 == 2 ? 70000 : 90000 + i);
    items[i].raw[0] = static_cast<unsigned char>(i % 3 == 2 ? 0xEE : i);
    items[i].raw[1] = 0x80;
    items[i].id = i;
  }
  struct Kind {
    int offset, kind;
  };
  const Kind kinds[] = {{offsetof(Item, name), 0},
                        {offsetof(Item, text), -1},
                        {offsetof(Item, code16), 2},
                        {offsetof(Item, code32), 4},
                        {offsetof(Item, raw), 3}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    HashTable* t = HashCreate(5, k.offset, k.kind);  // few buckets: chains are shared
    for (Item& it : items) vHashInsert(t, &it);
    auto key = [&](int i) -> const void* {
      if (k.kind == -1) return items[i].text;  // the text itself, not the pointer
      return reinterpret_cast<const char*>(&items[i]) + k.offset;
    };
    for (int i = 0; i < 6; ++i) {
      auto* found = static_cast<Item*>(pHashFind(t, key(i)));
      ASSERT_NE(found, nullptr) << i;
      // Among the texts, item 2 repeats item 0 and item 4 repeats item 1; among the numbers and
      // raw bytes, item 5 repeats item 2.
      const int first = (k.kind == 0 || k.kind == -1) ? (i == 2 ? 0 : i == 4 ? 1 : i) : (i == 5 ? 2 : i);
      EXPECT_EQ(found->id, first) << i;
    }
    // Removing the first of equal keys uncovers the next.
    vHashRemove(t, &items[2]);
    auto* next = static_cast<Item*>(pHashFind(t, key(2)));
    ASSERT_NE(next, nullptr);
    // Removal goes by key, not by address: for the text kinds, passing item 2 takes out item 0,
    // the first "alpha", and item 2 itself is then found.
    EXPECT_EQ(next->id, (k.kind == 0 || k.kind == -1) ? 2 : 5);
    int bucket = -1;
    HashNode* node = pHashFindNode(t, key(3), &bucket);
    ASSERT_NE(node, nullptr);
    // Both text kinds hash the characters, so a kind below 1 is passed on as 0.
    EXPECT_EQ(bucket, iHashKeyBucket(t, k.kind < 1 ? 0 : k.kind, key(3)));
    EXPECT_GE(iHashChainLength(t, bucket), 1);
    vHashClear(t);
    EXPECT_EQ(pHashFind(t, key(3)), nullptr);
    vHashInsert(t, &items[3]);  // usable after a clear
    EXPECT_EQ(pHashFind(t, key(3)), &items[3]);
    vHashDestroy(&t);
  }
  EXPECT_EQ(pHashFind(nullptr, "alpha"), nullptr);
  EXPECT_EQ(pHashFindNode(nullptr, "alpha", nullptr), nullptr);
}

TEST(HashTable, ManyKeysSpreadOverTheDefaultTable) {
  struct Obj {
    char key[16];
  };
  static Obj objs[5000];
  HashTable* t = HashCreate(0, 0, 0);
  for (int i = 0; i < 5000; ++i) {
    std::snprintf(objs[i].key, sizeof objs[i].key, "Sfile.K.%d", i);
    vHashInsert(t, &objs[i]);
  }
  for (int i = 0; i < 5000; i += 97) EXPECT_EQ(pHashFind(t, objs[i].key), &objs[i]);
  EXPECT_EQ(pHashFind(t, "Sfile.K.5000"), nullptr);
  int total = 0;
  for (int b = 0; b < t->bucketCount; ++b) total += iHashChainLength(t, b);
  EXPECT_EQ(total, 5000);
  vHashDestroy(&t);
}

TEST(HashTable, StatisticsBoxDescribesTheChains) {
  struct Obj {
    int32_t key;
  };
  Obj objs[] = {{0}, {5}, {10}, {1}};  // buckets of 5: three in bucket 0, one in bucket 1
  HashTable* t = HashCreate(5, 0, 4);
  for (Obj& o : objs) vHashInsert(t, &o);
  std::string text;
  unsigned flags = 0;
  // The handler takes the box's place and captures locals by reference, so the old one must be put
  // back before the test returns.
  auto old = plat::SetMessageBoxHandler([&](plat::MsgKind kind, const std::string&, const std::string& s, unsigned f) {
    EXPECT_EQ(kind, plat::MsgKind::Information);
    text = s;
    flags = f;
    return plat::kIdOk;
  });
  EXPECT_EQ(iHashShowStatistics(t), 0);
  plat::SetMessageBoxHandler(old);
  EXPECT_EQ(flags & 0xFFFF, 0x2040u);
  // The lines pair a chain length with the number of buckets that have it: three are empty, one
  // holds one object, one holds three.
  EXPECT_EQ(text.rfind("Hash statistics:\nTable size:5\nTotal:4\n    0- 3\n    1- 1\n    2- 0\n    3- 1\n", 0), 0u)
      << text;
  // The average counts occupied buckets only: 4 objects / 2 buckets = 2.00, and 2 of 5 buckets in
  // use make 40%.
  EXPECT_NE(text.find("Average chain 2.00\nSlots used 40.00%"), std::string::npos) << text;
  vHashDestroy(&t);
}

}  // namespace
