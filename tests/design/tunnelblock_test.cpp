// Tunnel blocks: placing a block at a road chainage, the missing and overlapping inserts, the station
// chainages of inserted blocks, unique names, find-or-add, index operations out of range, deep copies
// and the database slot.
#include "design/tunnelblock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/tunneldata.h"
#include "roaddb/sfdb.h"

namespace {

// A block whose tunnel data has stations at the given local chainages.
SfTunnelBlock* AddBlock(SfTunnelBlockData& data, const std::string& name, std::vector<double> stations) {
  SfTunnelBlock* b = data.Blocks().FindOrAdd(name);
  for (double c : stations) pSfTunnelSectAddAt(b->TunnelData(), c);
  return b;
}

std::vector<double> Stations(const SfTunnelBlock* b) {
  std::vector<double> out;
  for (SfTunnelSection* s = pSfTunnelSectGetFirst(b->TunnelData()); s; s = pSfTunnelSectGetNext(s))
    out.push_back(dSfTunnelSectGetChain(s));
  return out;
}

TEST(TunnelBlocks, PlaceBlockAtCoversTheInsertWithItsMargins) {
  SfTunnelBlockData data;
  AddBlock(data, "B", {0.0, 50.0});
  data.Inserts().Add(100.0, "B");
  const struct {
    double at;
    bool placed;
  } cases[] = {{100.0, true}, {150.000005, true}, {99.99, false}, {150.0001, false}, {99.9999995, true}};
  for (const auto& c : cases) {
    SfTunnelBlock* b = data.PlaceBlockAt(c.at);
    EXPECT_EQ(b != nullptr, c.placed) << c.at;
    if (b) {
      EXPECT_EQ(b, &data.PlacedBlock());
      EXPECT_EQ(b->Name(), "B");
      EXPECT_EQ(Stations(b), (std::vector<double>{100.0, 150.0})) << c.at;
    }
  }
  // The block in the list keeps its local chainages.
  EXPECT_EQ(Stations(data.FindBlock("B")), (std::vector<double>{0.0, 50.0}));
}

TEST(TunnelBlocks, EarlierInsertWinsAndMissingBlocksAreSkipped) {
  SfTunnelBlockData data;
  AddBlock(data, "A", {0.0, 100.0});
  AddBlock(data, "B", {0.0, 10.0});
  data.Inserts().Add(0.0, "missing");
  data.Inserts().Add(40.0, "B");
  data.Inserts().Add(0.0, "A");
  SfTunnelBlock* b = data.PlaceBlockAt(45.0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "B");
  EXPECT_EQ(data.PlaceBlockAt(70.0)->Name(), "A");
  // No cover: null, and the placed block keeps what it held.
  EXPECT_EQ(data.PlaceBlockAt(500.0), nullptr);
  EXPECT_EQ(data.PlacedBlock().Name(), "A");
}

TEST(TunnelBlocks, BlockWithoutTunnelDataCoversOnlyItsInsertChainage) {
  SfTunnelBlockData data;
  data.Blocks().InsertAt(SfTunnelBlock("E"), 0);
  ASSERT_EQ(data.FindBlock("E")->TunnelData(), nullptr);
  AddBlock(data, "F", {0.0, 5.0});
  data.PlaceBlockAt(0.0 + 3.0);  // none covers: the placed block stays empty
  data.Inserts().Add(500.0, "E");
  EXPECT_EQ(data.PlaceBlockAt(499.99999), nullptr);
  EXPECT_EQ(data.PlaceBlockAt(500.00002), nullptr);
  data.Inserts().Add(0.0, "F");
  ASSERT_NE(data.PlaceBlockAt(3.0), nullptr);  // the placed block now has tunnel data
  ASSERT_NE(data.PlaceBlockAt(499.9999991), nullptr);
  SfTunnelBlock* b = data.PlaceBlockAt(500.0000099);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "E");
  EXPECT_EQ(b->TunnelData(), nullptr);  // the copy freed the tunnel data of the earlier placement
}

TEST(TunnelBlocks, MissingBlockNamesListsEachNameOnceByExactName) {
  const struct {
    std::vector<std::string> inserts;
    std::string want;
  } cases[] = {
      {{"A", "B", "A"}, "A, B"},
      {{"AB", "A"}, "AB, A"},  // "A" is not a part of "AB"
      {{"", "K", "X"}, "X"},   // empty names and existing blocks are skipped
      {{"K"}, ""},
  };
  for (const auto& c : cases) {
    SfTunnelBlockData data;
    AddBlock(data, "K", {0.0});
    for (const std::string& n : c.inserts) data.Inserts().Add(0.0, n);
    EXPECT_EQ(data.MissingBlockNames(), c.want) << c.want;
  }
}

TEST(TunnelBlocks, OverlappingInsertsAndSectionChains) {
  SfTunnelBlockData data;
  AddBlock(data, "A", {0.0, 20.0});
  AddBlock(data, "S", {5.0});
  data.Blocks().InsertAt(SfTunnelBlock("E"), 2);
  data.Inserts().Add(100.0, "A");
  data.Inserts().Add(110.0, "A");   // starts before 120: overlaps
  data.Inserts().Add(300.0, "X");   // missing: changes nothing
  data.Inserts().Add(129.5, "S");   // starts at 134.5 after 130: no overlap
  data.Inserts().Add(200.0, "E");   // no tunnel data: no chainages
  EXPECT_EQ(data.OverlappingInserts(), "A (110.000000 )");
  const std::vector<double> want = {100.0 - 0.0011, 100.0, 120.0 + 0.0011, 120.0, 110.0 - 0.0011, 110.0,
                                    130.0 + 0.0011, 130.0, 134.5 - 0.0011, 134.5};
  const std::vector<double> got = data.BlockSectionChains();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
}

TEST(TunnelBlocks, UniqueNameFindOrAddAndRename) {
  SfTunnelBlockData data;
  SfTunnelBlockList& blocks = data.Blocks();
  EXPECT_EQ(blocks.UniqueName("T"), "T");
  SfTunnelBlock* t = blocks.FindOrAdd("T");
  ASSERT_NE(t->TunnelData(), nullptr);
  EXPECT_EQ(iSfTunnelSectCount(t->TunnelData()), 0);
  blocks.FindOrAdd("T_0.500000");
  EXPECT_EQ(blocks.UniqueName("T"), "T_1.000000");
  EXPECT_EQ(blocks.FindOrAdd("T"), blocks.At(0));
  EXPECT_EQ(blocks.Count(), 2);
  EXPECT_EQ(blocks.IndexOf(blocks.At(1)), 1);
  SfTunnelBlock outside("T");
  EXPECT_EQ(blocks.IndexOf(&outside), -1);

  SfTunnelBlockInsertList& inserts = data.Inserts();
  inserts.Add(1.0, "T");
  inserts.Add(2.0, "U");
  inserts.Add(3.0, "T");
  EXPECT_TRUE(inserts.RenameBlock("T", "V"));
  EXPECT_FALSE(inserts.RenameBlock("T", "W"));
  EXPECT_EQ(inserts.At(0)->Name() + inserts.At(1)->Name() + inserts.At(2)->Name(), "VUV");
}

TEST(TunnelBlocks, IndexOperationsOutOfRangeChangeNothing) {
  SfTunnelBlockInsertList list;
  list.Add(1.0, "a");
  list.Add(2.0, "b");
  for (int i : {-1, 2, 7}) {
    list.EraseAt(i);
    EXPECT_FALSE(list.Remove(i));
    EXPECT_EQ(list.At(i), nullptr);
  }
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.InsertAt(SfTunnelBlockInsert(9.0, "x"), 3), nullptr);
  EXPECT_EQ(list.InsertAt(SfTunnelBlockInsert(9.0, "x"), -1), nullptr);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.InsertAt(SfTunnelBlockInsert(0.5, "z"), 2)->Name(), "z");  // at the end
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.At(0)->Name(), "b");
  list.InsertAt(SfTunnelBlockInsert(0.1, "first"), 0);
  list.Sort();
  EXPECT_EQ(list.At(0)->Name() + list.At(1)->Name() + list.At(2)->Name(), "firstzb");
  EXPECT_EQ(list.Find("z"), list.At(1));
  EXPECT_EQ(list.Find("Z"), nullptr);
}

TEST(TunnelBlocks, SortBlocksByName) {
  SfTunnelBlockList blocks;
  for (const char* n : {"b", "ab", "a", "B"}) blocks.FindOrAdd(n);
  blocks.Sort();
  std::string order;
  for (const SfTunnelBlock& b : blocks.Items()) order += b.Name() + ",";
  EXPECT_EQ(order, "B,a,ab,b,");
}

TEST(TunnelBlocks, CopiesAreDeepAndLeaveThePlacedBlock) {
  SfTunnelBlockData a;
  AddBlock(a, "A", {0.0, 10.0})->SetTemplateChain(12.5);
  a.Inserts().Add(5.0, "A");
  SfTunnelBlockData b;
  AddBlock(b, "old", {0.0});
  b.Inserts().Add(0.0, "old");
  ASSERT_NE(b.PlaceBlockAt(0.0), nullptr);
  b = a;
  EXPECT_EQ(b.PlacedBlock().Name(), "old");
  ASSERT_EQ(b.Blocks().Count(), 1);
  const SfTunnelBlock* copy = b.FindBlock("A");
  EXPECT_EQ(copy->TemplateChain(), 12.5);
  EXPECT_NE(copy->TunnelData(), a.FindBlock("A")->TunnelData());
  a.FindBlock("A")->ShiftChains(1.0);
  EXPECT_EQ(Stations(copy), (std::vector<double>{0.0, 10.0}));
  EXPECT_EQ(b.Inserts().At(0)->Chain(), 5.0);

  // A block without tunnel data assigned over one with: the target's data is freed.
  SfTunnelBlock empty("E");
  *b.FindBlock("A") = empty;
  EXPECT_EQ(b.FindBlock("E")->TunnelData(), nullptr);
  // New tunnel data replaces (and frees) the old one.
  SfTunnelBlock* k = a.FindBlock("A");
  k->SetTunnelData(SfTunnelDataCreate());
  EXPECT_EQ(k->FirstChain(), 0.0);
  EXPECT_EQ(k->LastChain(), 0.0);
}

TEST(TunnelBlocks, DatabaseHoldsAndCopiesTheObject) {
  SfDb* db = SfDbCreate();
  SfTunnelBlockData* data = pSfDbGetTunnelBlocks(db);
  ASSERT_NE(data, nullptr);
  AddBlock(*data, "A", {0.0});
  data->Inserts().Add(10.0, "A");
  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  SfTunnelBlockData* c = pSfDbGetTunnelBlocks(copy);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c, data);
  EXPECT_EQ(c->Blocks().Count(), 1);
  EXPECT_EQ(c->Inserts().Count(), 1);
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

}  // namespace
