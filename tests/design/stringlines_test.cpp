/*
 * Checks a list of records, one per layer id, each holding its own set of named lines. The first
 * test builds records through AddNamed and reads them back by list order, by id and by line name.
 * The second shows that a copied list shares no line set with its source and survives it. The last
 * one hangs such a list on a design and the design on a road database, then checks which centre
 * line the database gives as reference line for a calculation mode and a layer.
 */
#include "design/stringlines.h"

#include <gtest/gtest.h>

#include "roaddb/sfdb.h"

namespace {

struct Layers {
  SfStringLinesLayers* t = SfStringLinesLayersCreate();
  // Delete takes the address of the pointer and nulls it. A test may therefore delete t itself
  // beforehand, and this call then runs on a null pointer.
  ~Layers() { vSfStringLinesLayersDelete(&t); }
};

// Adds a record of the layer with one named line of the identifier; returns the line.
GrLine* AddNamed(SfStringLinesLayers* t, SfLayerId id, int lineId, const char* name) {
  vSfStringLinesLayerAdd(t, id);
  // The record is looked up again by its id, and its set is used as it stands after the add; the
  // name goes through set->lines, not through the set itself.
  SfAlignLineSet* set = pSfStringLinesLayerGetLines(pSfStringLinesLayerFind(t, id));
  GrLine* line = SfAlignCreateLineWithId(set, lineId, 1);
  vSfAlignLineSetName(set->lines, line, name);
  return line;
}

TEST(StringLines, RecordsByLayerAndSearchesByName) {
  Layers l;
  GrLine* kerb = AddNamed(l.t, lSfLayerIdMake(1, 7), 1, "kerb");
  AddNamed(l.t, lSfLayerIdMake(1, 3), 1, "edge");
  GrLine* kerb2 = AddNamed(l.t, lSfLayerIdMake(2, 7), 2, "kerb");
  ASSERT_EQ(iSfStringLinesLayersCount(l.t), 3);

  // The records stand by layer number, not in the order of adding: (1,3) comes before (1,7)
  // although it was added second.
  SfStringLinesLayer* r3 = pSfStringLinesLayerFirst(l.t);
  SfStringLinesLayer* r7 = pSfStringLinesLayerNext(r3);
  SfStringLinesLayer* r7b = pSfStringLinesLayerNext(r7);
  EXPECT_EQ(lSfStringLinesLayerGetLayerId(r3), lSfLayerIdMake(1, 3));
  EXPECT_EQ(lSfStringLinesLayerGetLayerId(r7), lSfLayerIdMake(1, 7));
  EXPECT_EQ(iSfStringLinesLayersIndexOf(l.t, r7b), 2);
  EXPECT_EQ(pSfStringLinesLayerFind(l.t, lSfLayerIdMake(3, 7)), nullptr);
  // The comparison takes addresses of record pointers, as a sort callback does. It looks at the
  // number only, so (1,7) and (2,7) give 0, while 7 against 3 gives 1.
  EXPECT_EQ(iSfStringLinesLayerCompare(&r7, &r7b), 0);
  EXPECT_EQ(iSfStringLinesLayerCompare(&r7, &r3), 1);

  EXPECT_EQ(pSfStringLinesLayerLineByName(r7b, "kerb"), kerb2);
  EXPECT_EQ(pSfStringLinesLayerFindLine(l.t, "kerb"), r7);  // the first record in list order
  EXPECT_EQ(pSfStringLinesLayersFindLine(l.t, "kerb"), kerb);
  EXPECT_EQ(pSfStringLinesLayersFindLineSet(l.t, "edge"), pSfStringLinesLayerGetLines(r3));
  EXPECT_EQ(pSfStringLinesLayersFindLineSet(l.t, "Kerb"), nullptr);  // exact text
  EXPECT_EQ(pSfStringLinesLayersFindLineSet(l.t, "nowhere"), nullptr);
  EXPECT_EQ(pSfStringLinesLayersFindLine(l.t, "nowhere"), nullptr);
  EXPECT_EQ(pSfStringLinesLayersFindLineSet(nullptr, "kerb"), nullptr);

  // Removing a record frees its line set (the leak sanitizer checks it); a foreign record is ignored.
  Layers other;
  // r7 belongs to l.t, so this call has to leave it alive: the next line still removes it from its
  // own list.
  vSfStringLinesLayersRemove(other.t, r7);
  vSfStringLinesLayersRemove(l.t, r7);
  EXPECT_EQ(iSfStringLinesLayersCount(l.t), 2);
  EXPECT_EQ(pSfStringLinesLayersFindLine(l.t, "kerb"), kerb2);
}

TEST(StringLines, CopiesHoldLineSetsOfTheirOwn) {
  Layers l;
  AddNamed(l.t, lSfLayerIdMake(1, 3), 4, "edge");
  Layers copy;
  // This record must be gone after the copy, because copying replaces the contents of the target.
  AddNamed(copy.t, lSfLayerIdMake(1, 9), 1, "stale");
  vSfStringLinesLayersCopy(copy.t, l.t);
  ASSERT_EQ(iSfStringLinesLayersCount(copy.t), 1);
  SfStringLinesLayer* r = pSfStringLinesLayerFirst(copy.t);
  SfAlignLineSet* set = pSfStringLinesLayerGetLines(r);
  EXPECT_NE(set, pSfStringLinesLayerGetLines(pSfStringLinesLayerFirst(l.t)));
  GrLine* line = pSfStringLinesLayerLineByName(r, "edge");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(lLiLineGetID(line), 4);

  // Renaming in the copy leaves the source alone; the copy outlives the source.
  vSfAlignLineSetName(set->lines, line, "renamed");
  EXPECT_NE(pSfStringLinesLayersFindLine(l.t, "edge"), nullptr);
  // The source goes first, so the lookup in the copy can succeed only if nothing in it points into
  // l.t.
  vSfStringLinesLayersDelete(&l.t);
  EXPECT_EQ(l.t, nullptr);
  EXPECT_EQ(pSfStringLinesLayersFindLine(copy.t, "renamed"), line);

  // A copy onto itself keeps the lines.
  vSfStringLinesLayersCopy(copy.t, copy.t);
  vSfStringLinesLayerCopy(r, r);
  EXPECT_EQ(pSfStringLinesLayersFindLine(copy.t, "renamed"), line);
  vSfStringLinesLayersClear(copy.t);
  EXPECT_EQ(pSfStringLinesLayerFirst(copy.t), nullptr);
}

TEST(StringLines, ReferenceLineOfALayerInStringLineMode) {
  SfDb* db = SfDbCreate();
  SfAlignLineSet* road = SfAlignCreateDefault();
  vSfDbSetAlignLines(db, road);
  GrLine* roadCentre = pSfDbGetCentreLine(db);
  ASSERT_NE(roadCentre, nullptr);

  SfDesign* d = SfDesignCreate();
  SfStringLinesLayers* t = SfStringLinesLayersCreate();
  vSfDesignSetStringLines(d, t);
  vSfStringLinesLayerAdd(t, lSfLayerIdMake(1, 4));
  SfAlignLineSet* set4 = pSfStringLinesLayerGetLines(pSfStringLinesLayerFind(t, lSfLayerIdMake(1, 4)));
  GrLine* layerCentre = SfAlignAddCentreLine(set4);
  vSfStringLinesLayerAdd(t, lSfLayerIdMake(1, 5));  // a layer whose set has no centre line
  vSfDbSetDesign(db, d);

  // Only mode 3 together with a layer that has a centre line gives layerCentre. Layer 5 has a
  // record without a centre line and layer 6 has no record, so both fall back to the road's line,
  // as modes 1 and 2 do even for layer 4.
  struct Case {
    int calcMode;
    SfLayerId layer;
    GrLine* line;
  } cases[] = {
      {3, lSfLayerIdMake(1, 4), layerCentre}, {3, lSfLayerIdMake(1, 5), roadCentre},
      {3, lSfLayerIdMake(1, 6), roadCentre},  {1, lSfLayerIdMake(1, 4), roadCentre},
      {2, lSfLayerIdMake(1, 4), roadCentre},
  };
  for (const Case& c : cases) {
    vSfDbSetCalcMode(db, c.calcMode);
    EXPECT_EQ(pSfDbGetRefLine(db, c.layer), c.line) << c.calcMode << " " << iSfLayerIdGetNumber(c.layer);
  }
  // Without a design, mode 3 falls back to the road's line as well. Detaching d also leaves the
  // test to delete it on its own.
  vSfDbSetDesign(db, nullptr);
  vSfDbSetCalcMode(db, 3);
  EXPECT_EQ(pSfDbGetRefLine(db, lSfLayerIdMake(1, 4)), roadCentre);
  vSfDesignDelete(&d);
  vSfDbDelete(db);
}

}  // namespace
