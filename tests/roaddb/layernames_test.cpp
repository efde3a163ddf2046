/*
 * Exercises the list of named layer records and the code that reads it: label building and
 * parsing, group membership, cross-section lines and the list slots of the road database. The
 * fixture fills a settings store with type texts and default names, then creates an empty list
 * that a test populates. Records are found by id, name or GUID, and a record's category and
 * priority decide whether its layer joins a group. Lists a test creates itself are freed by that
 * test, while the fixture frees its own list and then the store.
 */
#include "roaddb/layernames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/keystore.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Each test runs on its own settings store holding a few factory-settings entries.
class LayerNames : public ::testing::Test {
 protected:
  void SetUp() override {
    KeysCreate();
    vKeysClear();
    // Type texts are keyed by kind, the names by layer number. Numbers without an entry matter
    // too: the tests rely on theoretical layer 5 having no name.
    const char* entries[][3] = {
        {"SectLayerTypeShort", "1", "Teo"},       {"SectLayerTypeShort", "2", "Fys"},
        {"SectLayerTypeShort", "3", "Teo2"},      {"SectLayerTypeShort", "4", "Fys2"},
        {"SectLayerTypeShort", "8", "Hj.lag"},    {"SectLayerTypeShort", "9", "Avansert"},
        {"SectLayerTheoName", "7", "Subgrade"},   {"SectLayerTheoName", "0", "Terrain"},
        {"SectLayerPhysName", "1", "Asphalt"},    {"SectLayerAdvancedName", "4", "Kerb"},
    };
    for (const auto& e : entries) vKeysAdd("Sfile", e[0], e[1], e[2], nullptr);
    list = SfLayerNamesCreate();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use list without
    // checking it.
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    // Freeing takes the address of the pointer and sets it to null, which the next line checks.
    vSfLayerNamesFree(&list);
    EXPECT_EQ(list, nullptr);
    vKeysDestroy(nullptr);
  }

  // Follows the record links from the first record and gives "kind,number" texts in list order, so
  // one comparison covers order, count and duplicates. Names are not part of it.
  static std::vector<std::string> Ids(const SfLayerNameList* l) {
    std::vector<std::string> out;
    for (SfLayerName* r = pSfLayerNamesGetFirst(l); r; r = pSfLayerNameGetNext(r))
      out.push_back(std::to_string(iSfLayerIdGetKind(r->id)) + "," + std::to_string(iSfLayerIdGetNumber(r->id)));
    return out;
  }

  // Owned by the fixture; a test may change its records but must leave the list itself to
  // TearDown.
  SfLayerNameList* list = nullptr;
};

using Order = std::vector<std::string>;

TEST_F(LayerNames, SettingNamesKeepsOrderAndRenames) {
  // The ids arrive out of order, and the list sorts them by kind and then by number. The pointer
  // is kept to show that a later rename reuses this record.
  SfLayerName* a = pSfLayerNamesSetName(list, lSfLayerIdMake(2, 5), "Base");
  pSfLayerNamesSetName(list, lSfLayerIdMake(1, 7), "Top");
  pSfLayerNamesSetName(list, lSfLayerIdMake(1, 3), "Mid");
  EXPECT_EQ(Ids(list), (Order{"1,3", "1,7", "2,5"}));
  EXPECT_EQ(pSfLayerNamesSetName(list, lSfLayerIdMake(2, 5), "Renamed"), a);  // only renamed
  EXPECT_EQ(Ids(list), (Order{"1,3", "1,7", "2,5"}));
  EXPECT_STREQ(sSfLayerNamesGetName(list, lSfLayerIdMake(2, 5)), "Renamed");
  pSfLayerNamesDefine(list, lSfLayerIdMake(1, -2), "Signed");  // numbers compare as signed
  // 10 must land after 7, which a comparison as text would get wrong.
  pSfLayerNamesSetName(list, lSfLayerIdMake(1, 10), "Ten");
  EXPECT_EQ(Ids(list), (Order{"1,-2", "1,3", "1,7", "1,10", "2,5"}));

  // A fresh record has the defaults; an empty name leaves none.
  EXPECT_FALSE(boSfDrawStyleIsSet(&a->style));
  EXPECT_EQ(iSfLayerNameGetAddCenterPoint(a), 1);
  EXPECT_EQ(iSfLayerNameGetLayersJoin(a), 1);
  EXPECT_EQ(a->layers.kind, 2);
  EXPECT_EQ(SfLayerNameGetGuid(a), "");
  // An empty name reads back as null, not as an empty string, and the old name no longer finds the
  // record.
  vSfLayerNameSetName(a, "");
  EXPECT_EQ(sSfLayerNamesGetName(list, lSfLayerIdMake(2, 5)), nullptr);
  EXPECT_EQ(pSfLayerNamesFindByName(list, "Renamed"), nullptr);
  // Renaming to a record's own name keeps it.
  SfLayerName* top = pSfLayerNamesFind(list, lSfLayerIdMake(1, 7));
  // The new name is the record's own text, so a rename that released the old text before copying
  // would read freed memory.
  pSfLayerNamesSetName(list, top->id, top->name);
  EXPECT_STREQ(top->name, "Top");

  EXPECT_EQ(pSfLayerNamesSetName(nullptr, lSfLayerIdMake(1, 1), "x"), nullptr);
}

TEST_F(LayerNames, DefaultSetsFromTheFactorySettings) {
  pSfLayerNamesSetName(list, lSfLayerIdMake(1, 0), "Own terrain");  // named: left alone
  pSfLayerNamesSetName(list, lSfLayerIdMake(1, 7), "");              // unnamed: gets the default
  vSfLayerNamesAddDefaults(list, 1);
  // Layers 0 and 7 were already there and belong to the 29 defaults, so the count shows that they
  // were completed, not doubled.
  EXPECT_EQ(iSfLayerNamesCountKind(list, 1), 29);
  EXPECT_STREQ(sSfLayerNamesGetName(list, lSfLayerIdMake(1, 0)), "Own terrain");
  EXPECT_STREQ(sSfLayerNamesGetName(list, lSfLayerIdMake(1, 7)), "Subgrade");
  EXPECT_EQ(sSfLayerNamesGetName(list, lSfLayerIdMake(1, 5)), nullptr);  // no settings entry: no name
  EXPECT_EQ(iSfLayerNamesMaxNumber(list, 1), 73);

  vSfLayerNamesAddDefaults(list, 2);
  EXPECT_EQ(iSfLayerNamesCountKind(list, 2), 6);
  // Kind 2 sorts after kind 1, so the last record of the whole list is also the highest default of
  // kind 2.
  EXPECT_EQ(Ids(list).back(), "2,91");
  EXPECT_STREQ(sSfLayerNamesGetName(list, lSfLayerIdMake(2, 1)), "Asphalt");
  vSfLayerNamesAddDefaults(list, 8);  // no default layers for other kinds
  EXPECT_EQ(iSfLayerNamesCountKind(list, 8), 0);
  EXPECT_EQ(iSfLayerNamesCountKind(list, 1) + iSfLayerNamesCountKind(list, 2), 35);

  // Default names need no list. Kind 3 shares the theoretical names with kind 1, kind 9 has its
  // own, and a kind without names gives an empty string where the list lookup gives null.
  EXPECT_STREQ(sSfLayerIdDefaultName(lSfLayerIdMake(3, 7)), "Subgrade");
  EXPECT_STREQ(sSfLayerIdDefaultName(lSfLayerIdMake(9, 4)), "Kerb");
  EXPECT_STREQ(sSfLayerIdDefaultName(lSfLayerIdMake(5, 4)), "");
  SfLayerId empty;
  vSfLayerIdInitEmpty(&empty);
  vSfLayerNamesAddDefault(list, empty);  // invalid: nothing added
  EXPECT_EQ(pSfLayerNamesFind(list, empty), nullptr);
}

TEST_F(LayerNames, CopyMergeAndImport) {
  SfLayerName* src = pSfLayerNamesSetName(list, lSfLayerIdMake(1, 7), "Source");
  SfLayerNameSetGuid(src, "0123456789012345678901234567890123456789");  // cut to 36
  EXPECT_EQ(SfLayerNameGetGuid(src).size(), 36u);
  vSfLayerNameSetCategory(src, 3);
  vSfLayerNameSetPriority(src, 4);
  vSfLayerNameSetComposedType(src, 1);
  // This entry belongs to the source record's own layer list; the merge below must duplicate it,
  // not share it.
  SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(pSfLayerNameGetLayers(src));
  vSfMassTypeLayerSetId(ref, lSfLayerIdMake(1, 3));
  vSfMassTypeLayerSetName(ref, "part");
  vSfMassTypeLayerSetText(ref, "free text");
  SfDrawStyle style;
  vSfDrawStyleInit(&style);
  style.color = 4;
  vSfLayerNameSetStyle(src, &style);
  pSfLayerNamesSetName(list, lSfLayerIdMake(2, 1), "Other");

  SfLayerNameList* dst = SfLayerNamesCreate();
  // Same id as the source record but another name and GUID, so the merge has to update it in
  // place. 1,9 has no counterpart in the source and must survive.
  SfLayerName* kept = pSfLayerNamesSetName(dst, lSfLayerIdMake(1, 7), "Old");
  SfLayerNameSetGuid(kept, "target-guid");
  pSfLayerNamesSetName(dst, lSfLayerIdMake(1, 9), "Only in target");
  vSfLayerNamesMerge(dst, list);
  EXPECT_EQ(Ids(dst), (Order{"1,7", "1,9", "2,1"}));
  EXPECT_EQ(SfLayerNameGetGuid(kept), "target-guid");  // the target keeps its GUID
  EXPECT_STREQ(kept->name, "Source");                  // and takes everything else
  EXPECT_EQ(kept->category, 3);
  EXPECT_EQ(kept->priority, 4);
  EXPECT_EQ(kept->composedType, 1);
  EXPECT_EQ(kept->style.color, 4);
  // A fatal check, because the lines below use the first entry of this list.
  ASSERT_EQ(iSfLayerNameCountLayers(kept), 1);
  SfMassTypeLayer* copied = pSfMassTypeLayerListFirst(pSfLayerNameGetLayers(kept));
  EXPECT_NE(copied, ref);
  EXPECT_STREQ(sSfMassTypeLayerGetName(copied), "part");
  EXPECT_EQ(SfMassTypeLayerGetText(copied), "free text");

  // A whole copy takes the GUIDs and is independent of its source.
  SfLayerNameList* copy = SfLayerNamesCreate();
  vSfLayerNamesCopy(copy, list);
  EXPECT_EQ(Ids(copy), (Order{"1,7", "2,1"}));
  EXPECT_EQ(SfLayerNameGetGuid(pSfLayerNamesGetFirst(copy)), SfLayerNameGetGuid(src));
  // With 1 as the last argument the target is emptied first, so 1,7 disappears; with 0 the records
  // are added to what is there.
  vSfLayerNamesCopyKind(copy, list, 2, 1);
  EXPECT_EQ(Ids(copy), (Order{"2,1"}));
  vSfLayerNamesCopyKind(copy, list, 1, 0);
  // The kind copy doesn't sort: 1,7 ends up behind 2,1, unlike a record added by setting its name.
  EXPECT_EQ(Ids(copy), (Order{"2,1", "1,7"}));  // appended in the source's order
  // Source and target are the same list, so the walk must not go on into the records it appends:
  // one 1,7 becomes two, not an endless row.
  vSfLayerNamesCopyKind(copy, copy, 1, 0);      // onto itself: the kind's records once more
  EXPECT_EQ(Ids(copy), (Order{"2,1", "1,7", "1,7"}));
  // Emptying the list first would destroy the source here. The two records of kind 1 have to
  // survive while 2,1 goes.
  vSfLayerNamesCopyKind(copy, copy, 1, 1);
  EXPECT_EQ(Ids(copy), (Order{"1,7", "1,7"}));
  vSfLayerNamesCopy(copy, copy);  // onto itself: unchanged
  EXPECT_EQ(Ids(copy), (Order{"1,7", "1,7"}));
  // Releasing the target's name and layers before copying would lose them, as source and target
  // are one record.
  vSfLayerNameCopy(src, src, 1);  // a record onto itself keeps its data
  EXPECT_STREQ(src->name, "Source");
  EXPECT_EQ(iSfLayerNameCountLayers(src), 1);

  // Import: the target gets the source's name unless it has one.
  SfLayerNameList* target = SfLayerNamesCreate();
  EXPECT_EQ(pSfLayerNamesImportName(target, list, lSfLayerIdMake(1, 8)), nullptr);  // source lacks it
  // Without a target list the source's own record comes back, so the result still belongs to the
  // source list.
  EXPECT_EQ(pSfLayerNamesImportName(nullptr, list, lSfLayerIdMake(1, 7)), src);
  SfLayerName* imported = pSfLayerNamesImportName(target, list, lSfLayerIdMake(1, 7));
  ASSERT_NE(imported, nullptr);
  EXPECT_STREQ(imported->name, "Source");
  // A second import returns the same record and leaves the changed name alone.
  vSfLayerNameSetName(imported, "Mine");
  EXPECT_EQ(pSfLayerNamesImportName(target, list, lSfLayerIdMake(1, 7)), imported);
  EXPECT_STREQ(imported->name, "Mine");
  // The source does hold this record, but an id of kind 0 is not valid and is not imported.
  pSfLayerNamesSetName(list, lSfLayerIdMake(0, 4), "No kind");
  EXPECT_EQ(pSfLayerNamesImportName(target, list, lSfLayerIdMake(0, 4)), nullptr);
  EXPECT_EQ(pSfLayerNamesImportName(target, nullptr, lSfLayerIdMake(1, 7)), nullptr);

  vSfLayerNamesClearGuids(list);
  EXPECT_EQ(SfLayerNameGetGuid(src), "");
  vSfLayerNamesFree(&dst);
  vSfLayerNamesFree(&copy);
  vSfLayerNamesFree(&target);
  vSfLayerNamesFree(&dst);  // a null list is left alone
}

TEST_F(LayerNames, LookupsDeletionAndStyles) {
  // Sorted, the records are 1,3 1,7 1,9 2,2 2,4. The positions expected below count from 0 in this
  // order, which puts 2,2 at index 3.
  for (int n : {3, 7, 9}) pSfLayerNamesSetName(list, lSfLayerIdMake(1, n), ("T" + std::to_string(n)).c_str());
  for (int n : {2, 4}) pSfLayerNamesSetName(list, lSfLayerIdMake(2, n), ("P" + std::to_string(n)).c_str());
  SfLayerName* t7 = pSfLayerNamesFind(list, lSfLayerIdMake(1, 7));
  SfLayerNameSetGuid(t7, "guid-7");
  EXPECT_EQ(pSfLayerNamesFindByGuid(list, "guid-7"), t7);
  EXPECT_EQ(pSfLayerNamesFindByGuid(list, ""), nullptr);  // not the first record with an empty GUID
  EXPECT_EQ(pSfLayerNamesFindByName(list, "T7"), t7);
  EXPECT_EQ(pSfLayerNamesFindByName(list, "t7"), nullptr);
  EXPECT_EQ(iSfLayerNamesIndexOf(list, lSfLayerIdMake(2, 2)), 3);
  EXPECT_EQ(iSfLayerNamesIndexOf(list, lSfLayerIdMake(2, 3)), -1);
  // The last argument counts from 0 within the kind, or over the whole list when the kind is -1:
  // index 1 is 2,4 for kind 2 and 1,7 for any kind.
  EXPECT_EQ(pSfLayerNamesGetNth(list, 2, 1), pSfLayerNamesFind(list, lSfLayerIdMake(2, 4)));
  EXPECT_EQ(pSfLayerNamesGetNth(list, -1, 1), t7);
  EXPECT_EQ(pSfLayerNamesGetNth(list, 2, 2), nullptr);
  // A kind without records gives 0, which is also a possible layer number, so the result doesn't
  // show whether the kind exists.
  EXPECT_EQ(iSfLayerNamesMaxNumber(list, 5), 0);
  EXPECT_EQ(pSfLayerNamesFindOther(list, t7->id, t7), nullptr);
  // A new record can be given an id that is already taken; nothing here enforces unique ids. The
  // search for another holder skips the record passed in, so it finds the twin and not t7.
  SfLayerName* twin = pSfLayerNamesNew(list, nullptr);
  vSfLayerNameSetId(twin, t7->id);
  EXPECT_EQ(pSfLayerNamesFindOther(list, t7->id, t7), twin);
  // Removed again so that the id lookups below have a single match.
  vSfLayerNamesDelete(list, twin);

  SfDrawStyle style;
  vSfDrawStyleInit(&style);
  style.color = 0;  // colour 0 counts as set
  EXPECT_TRUE(boSfLayerNamesSetStyle(list, t7->id, &style));
  EXPECT_TRUE(boSfDrawStyleIsSet(pSfLayerNamesGetStyle(list, t7->id)));
  EXPECT_TRUE(boSfLayerNamesSetStyle(list, t7->id, nullptr));  // reset to unset
  EXPECT_FALSE(boSfDrawStyleIsSet(pSfLayerNamesGetStyle(list, t7->id)));
  // No record has this id, so there is nothing to take the style.
  EXPECT_FALSE(boSfLayerNamesSetStyle(list, lSfLayerIdMake(5, 5), &style));
  EXPECT_FALSE(boSfDrawStyleIsSet(nullptr));

  SfLayerNameList* other = SfLayerNamesCreate();
  // The question is whether the first list holds a layer that the second lacks. After the copy of
  // kind 1, other is a subset of list, but list still has 2,2 and 2,4, which other lacks.
  EXPECT_FALSE(boSfLayerNamesHasMissing(other, list));  // an empty list misses nothing
  vSfLayerNamesCopyKind(other, list, 1, 1);
  EXPECT_FALSE(boSfLayerNamesHasMissing(other, list));
  EXPECT_TRUE(boSfLayerNamesHasMissing(list, other));
  EXPECT_FALSE(boSfLayerNamesHasMissing(list, nullptr));

  // The kind walk gives number and name record by record and ends when its record is deleted.
  int number = 0;
  const char* name = nullptr;
  std::string walked;
  for (bool ok = boSfLayerNamesFindFirstKind(list, 1, &number, &name); ok;
       ok = boSfLayerNamesFindNextKind(list, 1, &number, &name))
    walked += std::to_string(number) + name + " ";
  EXPECT_EQ(walked, "3T3 7T7 9T9 ");
  // The walk keeps its position between calls. Deleting the record it stands on ends it, although
  // 7 and 9 remain, so a loop that deletes as it goes must start again from the first record.
  ASSERT_TRUE(boSfLayerNamesFindFirstKind(list, 1, &number, &name));
  vSfLayerNamesDelete(list, pSfLayerNamesFind(list, lSfLayerIdMake(1, 3)));
  EXPECT_FALSE(boSfLayerNamesFindNextKind(list, 1, &number, &name));
  EXPECT_FALSE(boSfLayerNamesFindFirstKind(nullptr, 1, &number, &name));

  vSfLayerNamesDeleteKind(list, 1);
  EXPECT_EQ(Ids(list), (Order{"2,2", "2,4"}));
  // The record belongs to other, and deleting it through list must leave both lists as they are.
  vSfLayerNamesDelete(list, pSfLayerNamesFind(other, lSfLayerIdMake(1, 7)));  // not in this list
  EXPECT_EQ(Ids(list), (Order{"2,2", "2,4"}));
  EXPECT_EQ(Ids(other), (Order{"1,3", "1,7", "1,9"}));
  vSfLayerNamesFree(&other);

  EXPECT_EQ(pSfLayerNamesFind(nullptr, lSfLayerIdMake(1, 1)), nullptr);
  EXPECT_EQ(iSfLayerNamesIndexOf(nullptr, lSfLayerIdMake(1, 1)), -1);
  EXPECT_FALSE(boSfLayerNamesHasBimData(list));
}

TEST_F(LayerNames, LabelsParseBack) {
  pSfLayerNamesSetName(list, lSfLayerIdMake(1, 7), "Top layer");
  // A label is the type text, a blank, the number padded to three places, a colon with a blank,
  // and the name. Longer numbers such as 1234 just widen it.
  EXPECT_STREQ(sSfLayerNamesGetLabel(list, lSfLayerIdMake(1, 7)), "Teo   7: Top layer");
  EXPECT_STREQ(sSfLayerNamesGetLabel(list, lSfLayerIdMake(2, 1)), "Fys   1: Asphalt");  // default name
  EXPECT_STREQ(sSfLayerNamesGetLabel(list, lSfLayerIdMake(2, 1234)), "Fys 1234: ");

  struct Case {
    int kind, number;
  };
  // Teo is the start of Teo2 and Fys of Fys2, so parsing must compare the whole type text, or
  // kinds 3 and 4 would come back as 1 and 2.
  const Case ids[] = {{1, 7}, {2, 1}, {3, 12}, {4, 0}, {8, 5}, {9, 4}, {2, 1234}};
  for (const Case& c : ids) {
    const SfLayerId id = lSfLayerIdMake(c.kind, c.number);
    const std::string label = sSfLayerNamesGetLabel(list, id);
    EXPECT_EQ(lSfLayerIdParseLabel(label.c_str()), id) << label;
  }
  // Text without a colon, or with nothing before it, gives 0,0. An unknown type text loses just
  // the kind: Xyz 7 still yields number 7.
  EXPECT_EQ(lSfLayerIdParseLabel(nullptr), lSfLayerIdMake(0, 0));
  EXPECT_EQ(lSfLayerIdParseLabel("no label"), lSfLayerIdMake(0, 0));
  EXPECT_EQ(lSfLayerIdParseLabel(": 5"), lSfLayerIdMake(0, 0));
  EXPECT_EQ(lSfLayerIdParseLabel("  7: x"), lSfLayerIdMake(1, 7));  // an empty kind text matches kind 1
  EXPECT_EQ(lSfLayerIdParseLabel("Xyz 7: x"), lSfLayerIdMake(0, 7));

  // The short label drops the word after the first '.' for kinds 1, 2 and 8.
  char text[] = "Hj.lag   5: Name";
  // Works in place, so it needs a writable array and not a string literal. The characters after
  // the dot go up to and including the first blank, which leaves two of the three blanks before
  // the 5.
  vSfLayerLabelStripDotWord(text);
  EXPECT_STREQ(text, "Hj.  5: Name");
  // With no blank to stop at, everything after the dot is dropped.
  char noBlank[] = "Hj.lag";
  vSfLayerLabelStripDotWord(noBlank);
  EXPECT_STREQ(noBlank, "Hj.");
  vSfLayerLabelStripDotWord(nullptr);
  const std::string shortLabel = sSfLayerNamesGetShortLabel(list, lSfLayerIdMake(8, 5));
  EXPECT_EQ(shortLabel, "Hj.  5: ");
  // The two extra arguments are the kinds in use. Kind 8 is recognised without being one of them,
  // and a full label is accepted as well.
  EXPECT_EQ(lSfLayerIdParseLabelEx(shortLabel.c_str(), 1, 2), lSfLayerIdMake(8, 5));
  EXPECT_EQ(lSfLayerIdParseLabelEx("Fys   1: Asphalt", 1, 2), lSfLayerIdMake(2, 1));
  EXPECT_EQ(lSfLayerIdParseLabelEx("Teo2  3: x", 4, 2), lSfLayerIdMake(3, 3));  // falls back to the full parse
  // Kind 9 isn't shortened and keeps its full label.
  EXPECT_STREQ(sSfLayerNamesGetShortLabel(list, lSfLayerIdMake(9, 4)), "Avansert   4: Kerb");
}

TEST_F(LayerNames, GroupsUseCategoryAndPriority) {
  const SfLayerId g81 = lSfLayerIdMake(2, 81), l40 = lSfLayerIdMake(2, 40);
  // Layer 8 belongs to group 81 by its number, so no list is needed. Layer 40 can get in only
  // through the category of its record.
  EXPECT_TRUE(boSfLayerGroupContains(g81, lSfLayerIdMake(2, 8), nullptr));
  EXPECT_FALSE(boSfLayerGroupContains(g81, l40, nullptr));
  SfLayerName* rec = pSfLayerNamesSetName(list, l40, "Extra");
  EXPECT_FALSE(boSfLayerGroupContains(g81, l40, list));  // category 0
  // Group 81 takes category 2, its number less 79.
  vSfLayerNameSetCategory(rec, 2);
  EXPECT_TRUE(boSfLayerGroupContains(g81, l40, list));
  // A priority of -1 overrides the category and even keeps the layer out of group 99.
  vSfLayerNameSetPriority(rec, -1);
  EXPECT_FALSE(boSfLayerGroupContains(g81, l40, list));
  EXPECT_FALSE(boSfLayerGroupContains(lSfLayerIdMake(2, 99), l40, list));  // out of every group

  struct Case {
    int gk, gn, k, n;
    bool in;
  };
  // The kinds of group and layer must be equal, so 4,3 is not in 2,80. The ranges also depend on
  // the kind: number 5 is outside 1,97 but inside 1,98.
  const Case cases[] = {
      {2, 80, 2, 5, true},   {2, 80, 2, 6, false}, {2, 80, 4, 3, false},  // the other physical kind
      {2, 96, 2, 15, true},  {2, 97, 2, 11, false}, {2, 98, 2, 500, true}, {2, 99, 2, 0, true},
      {2, 99, 2, 80, false},  // a group never holds a group
      {1, 97, 1, 5, false},  {1, 98, 1, 5, true},   {3, 99, 3, 70, true},  {1, 99, 2, 5, false},
      {2, 50, 2, 5, false},   // no group
  };
  for (const Case& c : cases)
    EXPECT_EQ(boSfLayerGroupContains(lSfLayerIdMake(c.gk, c.gn), lSfLayerIdMake(c.k, c.n), list), c.in)
        << c.gk << "," << c.gn << " holds " << c.k << "," << c.n;

  // Undoes the exclusion set above; otherwise the category could not bring layer 40 into a group.
  vSfLayerNameSetPriority(rec, 0);
  vSfLayerNameSetCategory(rec, 3);
  EXPECT_TRUE(boSfLayerIdInPhysGroup(l40, 3, list));  // by category
  EXPECT_FALSE(boSfLayerIdInPhysGroup(l40, 3, nullptr));
  // This test takes a bare group index without a kind, so kind 4 qualifies like kind 2.
  EXPECT_TRUE(boSfLayerIdInPhysGroup(lSfLayerIdMake(4, 12), 3, nullptr));
  EXPECT_TRUE(boSfLayerIdInPhysGroup(lSfLayerIdMake(2, 99), 0, nullptr));
  EXPECT_FALSE(boSfLayerIdInPhysGroup(lSfLayerIdMake(2, 100), 0, nullptr));
  EXPECT_FALSE(boSfLayerIdInPhysGroup(lSfLayerIdMake(2, 3), 6, nullptr));
  EXPECT_FALSE(boSfLayerIdInPhysGroup(lSfLayerIdMake(1, 3), 1, nullptr));  // not physical
}

TEST_F(LayerNames, SampleFactorySettingsGiveDefaultsAndLabels) {
  // Drops the fixture's entries so that the names below come from the sample file alone.
  vKeysClear();
  ASSERT_EQ(boSfSettingsLoad(VNT_SOURCE_DIR "/samples/factory-settings.ini"), 1);
  vSfLayerNamesAddDefaults(list, 1);
  vSfLayerNamesAddDefaults(list, 2);
  EXPECT_EQ(iSfLayerNamesCountKind(list, 1), 29);
  EXPECT_EQ(iSfLayerNamesCountKind(list, 2), 6);
  EXPECT_STREQ(sSfLayerNamesGetName(list, lSfLayerIdMake(2, 1)), "Terreng");
  EXPECT_STREQ(sSfLayerNamesGetName(list, lSfLayerIdMake(1, 12)), nullptr);  // 12 is no default layer
  // The settings can name a layer that is not in the default set: 12 gets no record, yet its
  // default name is found.
  EXPECT_STREQ(sSfLayerIdDefaultName(lSfLayerIdMake(3, 12)), "Planum");
  EXPECT_STREQ(sSfLayerNamesGetLabel(list, lSfLayerIdMake(2, 1)), "Fys. lag   1: Terreng");

  // Every kind's label parses back; the short labels of kinds 1, 2 and 8 parse back with the kinds in use.
  const int kinds[] = {1, 2, 3, 4, 5, 8, 9};
  for (int kind : kinds) {
    const SfLayerId id = lSfLayerIdMake(kind, 7);
    const std::string label = sSfLayerNamesGetLabel(list, id);
    EXPECT_EQ(lSfLayerIdParseLabel(label.c_str()), id) << label;
    if (kind == 1 || kind == 2 || kind == 8) {
      const std::string shortLabel = sSfLayerNamesGetShortLabel(list, id);
      // The type text of kind 2, "Fys. lag", has a blank right after the dot. Stripping ends at
      // that blank, so no dot followed by a blank may remain.
      EXPECT_EQ(shortLabel.find(". "), std::string::npos) << shortLabel;
      EXPECT_EQ(lSfLayerIdParseLabelEx(shortLabel.c_str(), 1, 2), id) << shortLabel;
    }
  }
}

TEST_F(LayerNames, SectionLinesInAGroup) {
  SfSection* section = SfSectCreate();
  ASSERT_NE(section, nullptr);
  const SfLayerId g80 = lSfLayerIdMake(2, 80);
  // A section without lines has nothing in any group.
  EXPECT_FALSE(boSfSectHasLineInGroup(section, g80, nullptr));
  pSfSectAddLine(section, nullptr, lSfLayerIdMake(1, 3));   // theoretical: another kind
  // Number 40 is not in group 80 by itself, and list has no record for it yet, so the next check
  // fails to find a line.
  pSfSectAddLine(section, nullptr, lSfLayerIdMake(2, 40));
  EXPECT_FALSE(boSfSectHasLineInGroup(section, g80, list));
  // Category 1 is the one group 80 takes. The section is unchanged; the new record alone turns the
  // answer.
  vSfLayerNameSetCategory(pSfLayerNamesSetName(list, lSfLayerIdMake(2, 40), "Cat 1"), 1);
  EXPECT_TRUE(boSfSectHasLineInGroup(section, g80, list));
  EXPECT_FALSE(boSfSectHasLineInGroup(section, lSfLayerIdMake(2, 50), list));  // no group
  EXPECT_TRUE(boSfSectHasLineInGroup(section, lSfLayerIdMake(1, 99), nullptr));
  EXPECT_FALSE(boSfSectHasLineInGroup(section, lSfLayerIdMake(1, 97), nullptr));
  vSfSectFree(section);
}

TEST_F(LayerNames, RoadDatabaseSlotHoldsLayerNames) {
  SfDb* db = SfDbCreate();
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(boSfDbLayerIsComposed(db, lSfLayerIdMake(1, 7)));  // no list yet
  // Changes go to a separate edit list and reach readers of the database when they are committed.
  SfLayerNameList* edit = pSfDbEditLayerNames(db);
  ASSERT_NE(edit, nullptr);
  // Composed type 1 makes a layer composed, type 2 does not, and a layer without a record such as
  // 1,9 is not composed either.
  vSfLayerNameSetComposedType(pSfLayerNamesSetName(edit, lSfLayerIdMake(1, 7), "Joined"), 1);
  vSfLayerNameSetComposedType(pSfLayerNamesSetName(edit, lSfLayerIdMake(1, 8), "Other type"), 2);
  EXPECT_FALSE(boSfDbLayerIsComposed(db, lSfLayerIdMake(1, 7)));  // only the committed list counts
  vSfDbCommitLayerNames(db);
  EXPECT_TRUE(boSfDbLayerIsComposed(db, lSfLayerIdMake(1, 7)));
  EXPECT_FALSE(boSfDbLayerIsComposed(db, lSfLayerIdMake(1, 8)));
  EXPECT_FALSE(boSfDbLayerIsComposed(db, lSfLayerIdMake(1, 9)));

  // An edit starts from a copy of the committed list, and a database copy holds its own list.
  SfLayerNameList* second = pSfDbEditLayerNames(db);
  ASSERT_NE(second, pSfDbGetLayerNames(db));
  EXPECT_EQ(Ids(second), (Order{"1,7", "1,8"}));
  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 1);
  // The original goes first, so the checks below would read freed memory if the copy shared its
  // lists. The edit list opened above has been copied along with the committed one.
  vSfDbDelete(db);
  ASSERT_NE(pSfDbGetLayerNames(copy), nullptr);
  EXPECT_STREQ(sSfLayerNamesGetName(pSfDbGetLayerNames(copy), lSfLayerIdMake(1, 7)), "Joined");
  EXPECT_EQ(Ids(pSfDbGetLayerNamesEdit(copy)), (Order{"1,7", "1,8"}));
  vSfDbDelete(copy);
}

}  // namespace
