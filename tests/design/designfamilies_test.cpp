// The special-grading, KORVA special-grading, closed-ditch, string-line and landscaping families on the
// design-data root: edit copies, commit, discard, deep copy, clear and the has-data query.
#include <gtest/gtest.h>

#include "design/closedditch.h"
#include "design/design.h"
#include "design/landscaping.h"
#include "design/gradings.h"
#include "design/stringlines.h"

namespace {

// What the tests need of one family, as plain functions over the root.
struct FamilyCase {
  const char* name;
  void* (*edit)(SfDesign*);
  void* (*committed)(const SfDesign*);
  void (*commit)(SfDesign*);
  void (*discard)(SfDesign*);
  void (*addEntry)(void* table);  // puts one entry into the table
  int (*count)(const void* table);
};

template <class T, auto Edit, auto Get, auto Commit, auto Discard, auto Add, auto Count>
FamilyCase Make(const char* name) {
  return {name,
          [](SfDesign* d) -> void* { return Edit(d); },
          [](const SfDesign* d) -> void* { return Get(d); },
          Commit,
          Discard,
          [](void* t) { Add(static_cast<T*>(t)); },
          [](const void* t) { return t ? Count(static_cast<const T*>(t)) : -1; }};
}

void AddSpecialGrading(SfSpecialGradings* t) {
  pSfSpecialGradingChainAddPt(pSfSpecialGradingInsert(nullptr, t, 10), 30100);
}
int CountSpecialGradings(const SfSpecialGradings* t) { return iSfSpecialGradingsCount(t); }
void AddKorva(SfKorvaGradings* t) {
  SfKorvaGrading* g = pSfKorvaGradingAdd(t, lSfLayerIdMake(1, 2));
  pSfKorvaGradingSurfInsertSect(pSfKorvaGradingSurfAppend(pSfKorvaGradingGetLeftSurfs(g)), 5);
}
int CountKorva(const SfKorvaGradings* t) { return iSLinkCount(t); }
void AddDitch(SfClosedDitches* t) {
  pSfClosedDitchSectAppendPt(pSfClosedDitchInsertSect(pSfClosedDitchAdd(t, lSfLayerIdMake(1, 3)), 5));
}
int CountDitches(const SfClosedDitches* t) { return iSLinkCount(t); }
void AddStringLayer(SfStringLinesLayers* t) {
  vSfStringLinesLayerAdd(t, lSfLayerIdMake(1, 4));
  SfAlignAddCentreLine(pSfStringLinesLayerGetLines(pSfStringLinesLayerFirst(t)));
}
int CountStringLayers(const SfStringLinesLayers* t) { return iSfStringLinesLayersCount(t); }
void AddLandscaping(SfLandscapings* t) {
  // An entry on the right side only: either side counts as data.
  pSfLandscapingNewRow(pSfLandscapingAppend(t, pSfLandscapingsGetRight(t)), nullptr);
}
int CountLandscapings(const SfLandscapings* t) {
  return iSfLandscapingsCount(pSfLandscapingsGetLeft(t)) + iSfLandscapingsCount(pSfLandscapingsGetRight(t));
}

const FamilyCase kFamilies[] = {
    Make<SfSpecialGradings, pSfDesignEditSpecialGradings, pSfDesignGetSpecialGradings, vSfDesignCommitSpecialGradings,
         vSfDesignDiscardSpecialGradings, AddSpecialGrading, CountSpecialGradings>("SPECIALGRADINGS"),
    Make<SfKorvaGradings, pSfDesignEditKorvaGradings, pSfDesignGetKorvaGradings, vSfDesignCommitKorvaGradings,
         vSfDesignDiscardKorvaGradings, AddKorva, CountKorva>("KORVASPECIALGRADINGS"),
    Make<SfClosedDitches, pSfDesignEditClosedDitches, pSfDesignGetClosedDitches, vSfDesignCommitClosedDitches,
         vSfDesignDiscardClosedDitches, AddDitch, CountDitches>("CLOSEDDITCHES"),
    Make<SfStringLinesLayers, pSfDesignEditStringLines, pSfDesignGetStringLines, vSfDesignCommitStringLines,
         vSfDesignDiscardStringLines, AddStringLayer, CountStringLayers>("STRINGLINESLAYERS"),
    Make<SfLandscapings, pSfDesignEditLandscapings, pSfDesignGetLandscapings, vSfDesignCommitLandscapings,
         vSfDesignDiscardLandscapings, AddLandscaping, CountLandscapings>("LANDSCAPINGS"),
};

struct Root {
  SfDesign* d = SfDesignCreate();
  ~Root() { vSfDesignDelete(&d); }
};

TEST(DesignFamilies, EditCommitAndDiscard) {
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    Root r;
    // An edit of an absent table is empty; the root has no data until the entry is committed.
    void* edit = f.edit(r.d);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(f.count(edit), 0);
    EXPECT_EQ(f.edit(r.d), edit);
    f.addEntry(edit);
    EXPECT_EQ(boSfDesignHasData(r.d), 0);
    f.commit(r.d);
    EXPECT_EQ(f.committed(r.d), edit);
    EXPECT_EQ(boSfDesignIsModified(r.d), 1);
    EXPECT_EQ(boSfDesignHasData(r.d), 1);

    // A new edit copy is a deep copy; discarding it keeps the committed table.
    vSfDesignSetModified(r.d, 0);
    void* again = f.edit(r.d);
    EXPECT_NE(again, edit);
    EXPECT_EQ(f.count(again), 1);
    f.addEntry(again);
    f.discard(r.d);
    EXPECT_EQ(f.count(f.committed(r.d)), 1);
    EXPECT_EQ(boSfDesignIsModified(r.d), 0);
    f.commit(r.d);  // nothing to commit
    EXPECT_EQ(boSfDesignIsModified(r.d), 0);
  }
}

TEST(DesignFamilies, RootCopyCommitAllDiscardAllAndClear) {
  Root r;
  for (const FamilyCase& f : kFamilies) {
    f.addEntry(f.edit(r.d));
    f.commit(r.d);
    f.addEntry(f.edit(r.d));  // a pending edit with two entries
  }
  Root copy;
  vSfDesignCopy(copy.d, r.d);
  vSfDesignCommitEdits(copy.d);
  vSfDesignDiscardEdits(r.d);
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.count(f.committed(copy.d)), 2);
    EXPECT_EQ(f.count(f.committed(r.d)), 1);
    EXPECT_NE(f.committed(copy.d), f.committed(r.d));
  }
  EXPECT_EQ(boSfDesignIsModified(copy.d), 1);

  // The copy's tables are its own: clearing the source leaves them whole (the sanitizers watch it).
  vSfDesignClear(r.d);
  EXPECT_EQ(boSfDesignHasData(r.d), 0);
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.committed(r.d), nullptr);
    EXPECT_EQ(f.count(f.committed(copy.d)), 2);
  }

  // Each family alone makes the root hold data.
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    Root one;
    f.edit(one.d);
    f.commit(one.d);
    EXPECT_EQ(boSfDesignHasData(one.d), 0);  // an empty table is no data
    f.addEntry(f.edit(one.d));
    vSfDesignCommitEdits(one.d);
    EXPECT_EQ(boSfDesignHasData(one.d), 1);
  }
}

}  // namespace
