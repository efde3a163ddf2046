/*
 * Exercises the design-data root, which holds committed tables by family and, while one is being
 * changed, an edit copy beside the committed table. The tests drive the cycle of edit, commit and
 * discard and watch how the modified flag, the build settings mask and the has-data query respond.
 * The first group works on a bare root; the second puts the root into the road database, where the
 * same cycle repeats one level up. Small fixtures release the root or database in their
 * destructors, so a failed ASSERT that leaves a test early still frees it.
 */
#include "design/design.h"

#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"

#include <gtest/gtest.h>

namespace {

// Keep this a plain local. An implicit copy would hold the same pointer, and both destructors
// would delete it.
struct Root {
  SfDesign* d = SfDesignCreate();
  ~Root() { vSfDesignDelete(&d); }
};

// Returns -1 for an absent table, so that a count of 0 means a table that exists and is empty.
int Count(const SfMinDitchDepths* t) { return t ? iSLinkCount(&t->list) : -1; }

TEST(Design, FreshRootAndBuildSettings) {
  Root r;
  ASSERT_NE(r.d, nullptr);
  // -1 has every bit set, so a fresh root starts with all build settings on.
  EXPECT_EQ(iSfDesignGetBuildSettings(r.d), -1);
  EXPECT_EQ(iSfDesignGetSuperstructMode(r.d), 0);
  EXPECT_EQ(boSfDesignIsModified(r.d), 0);
  EXPECT_EQ(boSfDesignHasData(r.d), 0);
  EXPECT_EQ(pSfDesignGetErosion(r.d), nullptr);
  EXPECT_EQ(pSfDesignGetSurfGen(r.d), nullptr);
  EXPECT_EQ(pSfDesignGetRockBenches(r.d), nullptr);
  EXPECT_EQ(pSfDesignGetSurfWidthRule(r.d), nullptr);
  EXPECT_EQ(pSfDesignGetStringLines(r.d), nullptr);

  // Both tables must exist before the mask is tried out. Without them the active getters would
  // have nothing but null to return, whatever the bits say.
  vSfDesignSetTopsoilRemovals(r.d, SfTopsoilRemovalsCreate());
  vSfDesignSetUnsuitableSoils(r.d, SfUnsuitableSoilsCreate());
  EXPECT_EQ(boSfDesignTestBuildSetting(r.d, 1), 1);
  EXPECT_EQ(pSfDesignActiveTopsoilRemovals(r.d), pSfDesignGetTopsoilRemovals(r.d));
  // Taking bit 1 out of -1 leaves bit 2 set. That is why the mask 3 still tests as on and the
  // unsuitable soils, which depend on bit 2, stay active.
  vSfDesignSetBuildSetting(r.d, 1, 0);
  EXPECT_EQ(boSfDesignTestBuildSetting(r.d, 1), 0);
  EXPECT_EQ(boSfDesignTestBuildSetting(r.d, 3), 1);  // any bit of the mask
  EXPECT_EQ(pSfDesignActiveTopsoilRemovals(r.d), nullptr);
  EXPECT_EQ(pSfDesignActiveUnsuitableSoils(r.d), pSfDesignGetUnsuitableSoils(r.d));
  vSfDesignSetBuildSetting(r.d, 2, 0);
  EXPECT_EQ(pSfDesignActiveUnsuitableSoils(r.d), nullptr);
  // The last argument is only a switch, so 5 turns bit 1 on and is not itself stored. With bits 1
  // and 2 off the mask is ~3; adding bit 1 gives ~2.
  vSfDesignSetBuildSetting(r.d, 1, 5);
  EXPECT_EQ(iSfDesignGetBuildSettings(r.d), ~2);
  // Unlike the single-bit setter, this one replaces the whole mask. The value has bit 16 set,
  // which would be lost if the mask were kept in 16 bits.
  vSfDesignSetBuildSettings(r.d, 0x10003);
  EXPECT_EQ(boSfDesignTestBuildSetting(r.d, 0x10000), 1);
  vSfDesignSetSuperstructMode(r.d, 2);
  EXPECT_EQ(iSfDesignGetSuperstructMode(r.d), 2);

  // A clear brings the settings back but keeps the modified flag.
  vSfDesignSetModified(r.d, 1);
  vSfDesignClear(r.d);
  EXPECT_EQ(iSfDesignGetBuildSettings(r.d), -1);
  EXPECT_EQ(iSfDesignGetSuperstructMode(r.d), 0);
  EXPECT_EQ(pSfDesignGetTopsoilRemovals(r.d), nullptr);
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
}

TEST(Design, EditCommitAndDiscard) {
  Root r;
  // Commit without an edit copy changes nothing.
  vSfDesignCommitMinDitchDepths(r.d);
  EXPECT_EQ(boSfDesignIsModified(r.d), 0);
  // The field stores 7 as given while the query folds any nonzero value to 1. Finding 7 afterwards
  // shows that a commit without an edit copy did not write the flag at all.
  vSfDesignSetModified(r.d, 7);
  vSfDesignCommitRockBenches(r.d);
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
  EXPECT_EQ(r.d->modified, 7);
  vSfDesignSetModified(r.d, 0);

  // Editing a null table gives an empty copy; committing installs it.
  SfMinDitchDepths* edit = pSfDesignEditMinDitchDepths(r.d);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(pSfDesignEditMinDitchDepths(r.d), edit);  // get-or-make
  EXPECT_EQ(Count(edit), 0);
  vSfDesignCommitMinDitchDepths(r.d);
  // Commit hands over the pointer instead of copying the table, so edit now names the committed
  // table and is used as such further down.
  EXPECT_EQ(pSfDesignGetMinDitchDepths(r.d), edit);
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
  EXPECT_EQ(boSfDesignHasData(r.d), 0);  // an empty table holds no data

  // An edit copy of a committed table is independent; committing sets the flag even for an equal copy.
  pSfMinDitchDepthInsert(edit, 10)->left = 1.5;
  // The flag is cleared first, so the 1 read after the commit can only come from that commit.
  vSfDesignSetModified(r.d, 0);
  SfMinDitchDepths* edit2 = pSfDesignEditMinDitchDepths(r.d);
  EXPECT_EQ(Count(edit2), 1);
  vSfDesignCommitMinDitchDepths(r.d);
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
  // The slot has changed tables again: edit no longer names the committed one from here on.
  EXPECT_EQ(pSfDesignGetMinDitchDepths(r.d), edit2);

  // The row for 20 goes into the pending copy alone, so the committed table counts 1 both before
  // and after the discard.
  pSfMinDitchDepthInsert(pSfDesignEditMinDitchDepths(r.d), 20);
  EXPECT_EQ(Count(pSfDesignGetMinDitchDepths(r.d)), 1);
  vSfDesignSetModified(r.d, 0);
  vSfDesignDiscardMinDitchDepths(r.d);
  EXPECT_EQ(r.d->minDitchDepthsEdit, nullptr);
  EXPECT_EQ(Count(pSfDesignGetMinDitchDepths(r.d)), 1);
  EXPECT_EQ(boSfDesignIsModified(r.d), 0);

  // This getter only looks, whereas the edit function makes the copy when there is none. Use the
  // getter to ask whether an edit is pending.
  EXPECT_EQ(pSfDesignGetDeepRockBlastsEdit(r.d), nullptr);
  SfDeepRockBlasts* db = pSfDesignEditDeepRockBlasts(r.d);
  EXPECT_EQ(pSfDesignGetDeepRockBlastsEdit(r.d), db);
  vSfDesignDiscardEdits(r.d);
  EXPECT_EQ(pSfDesignGetDeepRockBlastsEdit(r.d), nullptr);
  EXPECT_EQ(boSfDesignIsModified(r.d), 0);
}

TEST(Design, CommitAllCommitsEveryFamilyWithAnEdit) {
  Root r;
  pSfRockBenchInsert(pSfRockBenchesGetLeft(pSfDesignEditRockBenches(r.d)), 1);
  pSfExcavSlopeInsert(pSfDesignEditExcavSlopes(r.d), 2);
  // An edit copy without rows still counts as pending, so the commit has to install an empty table
  // here and not leave the slot null.
  pSfDesignEditSoilCutPlasters(r.d);
  vSfDesignCommitEdits(r.d);
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
  EXPECT_NE(pSfRockBenchFirst(pSfRockBenchesGetLeft(pSfDesignGetRockBenches(r.d))), nullptr);
  EXPECT_NE(pSfExcavSlopeFirst(pSfDesignGetExcavSlopes(r.d)), nullptr);
  EXPECT_NE(pSfDesignGetSoilCutPlasters(r.d), nullptr);
  EXPECT_EQ(pSfDesignGetFillDitches(r.d), nullptr);  // families without an edit stay absent
  const SfDesign& d = *r.d;
  // The edit slots are read as plain fields because the edit functions would create the missing
  // copies. The casts give pointers of different types the single type that the braced list needs.
  for (const void* e : {(const void*)d.rockBenchesEdit, (const void*)d.minDitchDepthsEdit,
                        (const void*)d.excavSlopesEdit, (const void*)d.deepRockBlastsEdit,
                        (const void*)d.fillDitchesEdit, (const void*)d.topsoilRemovalsEdit,
                        (const void*)d.unsuitableSoilsEdit, (const void*)d.soilCutPlastersEdit})
    EXPECT_EQ(e, nullptr);

  // With no edit pending in any family, the commit of all families must leave the flag down.
  Root quiet;
  vSfDesignCommitEdits(quiet.d);
  EXPECT_EQ(boSfDesignIsModified(quiet.d), 0);
}

TEST(Design, DeepCopyKeepsPendingEdits) {
  Root src;
  pSfDeepRockBlastInsert(pSfDesignEditDeepRockBlasts(src.d), 5);
  vSfDesignCommitDeepRockBlasts(src.d);
  // A new edit starts from the committed table, so the pending one now holds 5 and 6 while the
  // committed one holds 5. The counts of 2 and 1 below rest on this.
  pSfDeepRockBlastInsert(pSfDesignEditDeepRockBlasts(src.d), 6);  // pending
  // The root holds this very object, so it can still be filled through e after the hand-over.
  // Later e also shows that the copy got an object of its own.
  SfErosion* e = pSfDesignSetErosion(src.d, SfErosionInit());
  e->LeftRanges().emplace_back(0, 10);
  vSfDesignSetSurfWidthRule(src.d, SfSurfWidthRuleCreate());
  pSfSurfWidthRuleInsert(pSfSurfWidthRuleGetRight(pSfDesignGetSurfWidthRule(src.d)), 3);
  vSfDesignSetBuildSettings(src.d, 6);
  vSfDesignSetSuperstructMode(src.d, 3);
  // The commit above raised the flag. It is lowered here so that source and target differ in it
  // before the copy.
  vSfDesignSetModified(src.d, 0);

  Root dst;
  pSfDesignEditFillDitches(dst.d);  // replaced by the copy
  vSfDesignSetModified(dst.d, 1);
  vSfDesignCopy(dst.d, src.d);
  EXPECT_EQ(boSfDesignIsModified(dst.d), 0);  // the source's flag
  EXPECT_EQ(iSfDesignGetBuildSettings(dst.d), 6);
  EXPECT_EQ(iSfDesignGetSuperstructMode(dst.d), 3);
  EXPECT_EQ(pSfDesignGetFillDitches(dst.d), nullptr);
  EXPECT_EQ(dst.d->fillDitchesEdit, nullptr);
  ASSERT_NE(pSfDesignGetErosion(dst.d), nullptr);
  EXPECT_NE(pSfDesignGetErosion(dst.d), e);
  EXPECT_EQ(pSfDesignGetErosion(dst.d)->LeftRanges().size(), 1u);
  ASSERT_NE(pSfDesignGetSurfWidthRule(dst.d), nullptr);
  EXPECT_NE(pSfSurfWidthRuleFirst(pSfSurfWidthRuleGetRight(pSfDesignGetSurfWidthRule(dst.d))), nullptr);

  SfDeepRockBlasts* pending = pSfDesignGetDeepRockBlastsEdit(dst.d);
  ASSERT_NE(pending, nullptr);
  // If both roots shared the pending table, the commit below would make the source's edit the
  // target's committed table.
  EXPECT_NE(pending, pSfDesignGetDeepRockBlastsEdit(src.d));
  EXPECT_EQ(iSLinkCount(&pending->list), 2);
  vSfDesignCommitEdits(dst.d);
  EXPECT_EQ(boSfDesignIsModified(dst.d), 1);
  EXPECT_EQ(iSLinkCount(&pSfDesignGetDeepRockBlasts(dst.d)->list), 2);
  // The source is untouched.
  EXPECT_EQ(boSfDesignIsModified(src.d), 0);
  EXPECT_EQ(iSLinkCount(&pSfDesignGetDeepRockBlasts(src.d)->list), 1);
  EXPECT_EQ(iSLinkCount(&pSfDesignGetDeepRockBlastsEdit(src.d)->list), 2);

  // A copy that cleared its target before reading the source would lose both tables here.
  vSfDesignCopy(dst.d, dst.d);  // copying onto itself keeps everything
  EXPECT_EQ(iSLinkCount(&pSfDesignGetDeepRockBlasts(dst.d)->list), 2);
}

TEST(Design, HasDataLooksAtCommittedTablesOnly) {
  // Each lambda captures nothing, so it converts to the plain function pointer in fill.
  struct Case {
    const char* what;
    void (*fill)(SfDesign*);
    int want;
  };
  const Case cases[] = {
      {"rock bench on the right",
       [](SfDesign* d) {
         // The row is on the right side only, which catches a query that looks at the left side
         // alone.
         vSfDesignSetRockBenches(d, SfRockBenchesCreate());
         pSfRockBenchInsert(pSfRockBenchesGetRight(d->rockBenches), 1);
       },
       1},
      {"fill ditch on the left",
       [](SfDesign* d) {
         vSfDesignSetFillDitches(d, SfFillDitchesCreate());
         pSfFillDitchInsert(pSfFillDitchesGetLeft(d->fillDitches), 1);
       },
       1},
      {"unsuitable soil",
       [](SfDesign* d) {
         vSfDesignSetUnsuitableSoils(d, SfUnsuitableSoilsCreate());
         pSfUnsuitableSoilInsert(d->unsuitableSoils, 1);
       },
       1},
      {"erosion package",
       [](SfDesign* d) { pSfDesignSetErosion(d, SfErosionInit())->Packages().emplace_back(); }, 1},
      {"empty erosion object", [](SfDesign* d) { pSfDesignSetErosion(d, SfErosionInit()); }, 0},
      {"empty tables",
       [](SfDesign* d) {
         // The tables exist but have no rows: a pointer that is not null is not enough to count as
         // data.
         vSfDesignSetRockBenches(d, SfRockBenchesCreate());
         vSfDesignSetSoilCutPlasters(d, SfSoilCutPlastersCreate());
       },
       0},
      {"width rules only",
       [](SfDesign* d) {
         // Width rules are left out of the query, so even a table with a row gives 0.
         vSfDesignSetSurfWidthRule(d, SfSurfWidthRuleCreate());
         pSfSurfWidthRuleInsert(pSfSurfWidthRuleGetLeft(d->surfWidthRule), 1);
       },
       0},
      {"edit copy only", [](SfDesign* d) { pSfTopsoilRemovalInsert(pSfDesignEditTopsoilRemovals(d), 1); }, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a new root, since rows left by an earlier case would make a later one report
    // data.
    Root r;
    c.fill(r.d);
    EXPECT_EQ(boSfDesignHasData(r.d), c.want) << c.what;
  }
}

// Without a root, queries answer 0 or null and changes do nothing. Note that the build settings
// read 0 here, not the -1 of a fresh root, so every setting is off.
TEST(Design, NullRoot) {
  EXPECT_EQ(boSfDesignIsModified(nullptr), 0);
  EXPECT_EQ(boSfDesignHasData(nullptr), 0);
  EXPECT_EQ(boSfDesignTestBuildSetting(nullptr, 1), 0);
  EXPECT_EQ(iSfDesignGetBuildSettings(nullptr), 0);
  EXPECT_EQ(iSfDesignGetSuperstructMode(nullptr), 0);
  EXPECT_EQ(pSfDesignGetRockBenches(nullptr), nullptr);
  EXPECT_EQ(pSfDesignGetErosion(nullptr), nullptr);
  EXPECT_EQ(pSfDesignActiveTopsoilRemovals(nullptr), nullptr);
  EXPECT_EQ(pSfDesignEditRockBenches(nullptr), nullptr);
  EXPECT_EQ(pSfDesignGetDeepRockBlastsEdit(nullptr), nullptr);
  // With no root to take the object, the setter returns null and the caller still owns it, hence
  // the free right after.
  SfErosion* e = SfErosionInit();
  EXPECT_EQ(pSfDesignSetErosion(nullptr, e), nullptr);
  vSfErosionFree(&e);
  // These calls give no result to compare; the check is that they return at all.
  vSfDesignSetRockBenches(nullptr, nullptr);
  vSfDesignCommitRockBenches(nullptr);
  vSfDesignDiscardRockBenches(nullptr);
  vSfDesignSetModified(nullptr, 1);
  vSfDesignSetBuildSetting(nullptr, 1, 1);
  vSfDesignSetBuildSettings(nullptr, 1);
  vSfDesignSetSuperstructMode(nullptr, 1);
  vSfDesignInit(nullptr);
  vSfDesignClear(nullptr);
  vSfDesignCommitEdits(nullptr);
  vSfDesignDiscardEdits(nullptr);
  Root r;
  vSfDesignCopy(r.d, nullptr);
  vSfDesignCopy(nullptr, r.d);
  // Deleting accepts both a pointer to a null root and a null address.
  SfDesign* none = nullptr;
  vSfDesignDelete(&none);
  vSfDesignDelete(nullptr);
  EXPECT_EQ(boSfDesignHasData(r.d), 0);
}

}  // namespace

namespace {

// Works like Root, except that the delete function takes the pointer and not its address.
struct Db {
  SfDb* db = SfDbCreate();
  ~Db() { vSfDbDelete(db); }
};

TEST(DesignInDb, SlotLifeCycleThroughTheDatabase) {
  Db a;
  EXPECT_EQ(pSfDbGetDesign(a.db), nullptr);
  SfDesign* edit = pSfDbEditDesign(a.db);  // nothing committed: a fresh root
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(iSfDesignGetBuildSettings(edit), -1);
  pSfRockBenchInsert(pSfRockBenchesGetLeft(pSfDesignEditRockBenches(edit)), 5);
  vSfDesignCommitRockBenches(edit);
  EXPECT_EQ(boSfDesignIsModified(edit), 1);
  // The commit also resets the root's own flag, which would count as a change by itself. With both
  // flags down, the changed state read at the end comes from the commit alone.
  vSfDbSetChanged(a.db, 0);
  vSfDbCommitDesign(a.db);
  SfDesign* d = pSfDbGetDesign(a.db);
  EXPECT_EQ(d, edit);
  EXPECT_EQ(boSfDesignIsModified(d), 0);  // a newly committed root starts unmodified
  EXPECT_EQ(boSfDbIsChanged(a.db), 1);

  // The root's own flag counts as a change of the database.
  vSfDbSetChanged(a.db, 0);
  EXPECT_EQ(boSfDbIsChanged(a.db), 0);
  vSfDesignSetModified(d, 1);
  EXPECT_EQ(boSfDbIsChanged(a.db), 1);
  vSfDesignSetModified(d, 0);

  // An edit root is a deep copy; commit-all commits the root and then its table edits.
  SfDesign* e = pSfDbEditDesign(a.db);
  ASSERT_NE(e, d);
  EXPECT_NE(pSfDesignGetRockBenches(e), pSfDesignGetRockBenches(d));
  pSfExcavSlopeInsert(pSfDesignEditExcavSlopes(e), 1);
  vSfDbSetChanged(a.db, 0);
  vSfDbCommitAll(a.db);
  // The edit root has taken the slot, so d no longer names the committed root and is not used
  // below.
  EXPECT_EQ(pSfDbGetDesign(a.db), e);
  EXPECT_EQ(pSfDbGetDesignEdit(a.db), nullptr);
  EXPECT_EQ(pSfDesignGetSurfGen(e), nullptr);
  EXPECT_NE(pSfExcavSlopeFirst(pSfDesignGetExcavSlopes(e)), nullptr);
  EXPECT_EQ(e->excavSlopesEdit, nullptr);
  // This 1 depends on the order: committing the root resets its flag, then committing the
  // excavation slopes raises it again. The other way round it would end as 0.
  EXPECT_EQ(boSfDesignIsModified(e), 1);

  // A database copy with edits copies both roots deeply, pending table edits included.
  pSfMinDitchDepthInsert(pSfDesignEditMinDitchDepths(e), 3);
  // Called for its effect only: it gives the database an edit root, so the copy has two roots to
  // carry over.
  pSfDbEditDesign(a.db);
  Db b;
  vSfDbCopy(b.db, a.db, 1);
  SfDesign* bc = pSfDbGetDesign(b.db);
  ASSERT_NE(bc, nullptr);
  ASSERT_NE(pSfDbGetDesignEdit(b.db), nullptr);
  EXPECT_NE(bc, e);
  ASSERT_NE(bc->minDitchDepthsEdit, nullptr);
  EXPECT_NE(bc->minDitchDepthsEdit, e->minDitchDepthsEdit);
  EXPECT_EQ(iSLinkCount(&bc->minDitchDepthsEdit->list), 1);
  vSfDbDiscardDesign(b.db);
  EXPECT_EQ(pSfDbGetDesignEdit(b.db), nullptr);
}

TEST(DesignInDb, ComposedLayer) {
  Db a;
  EXPECT_EQ(boSfDbHasComposedLayer(a.db), 0);
  EXPECT_EQ(boSfDbHasComposedLayer(nullptr), 0);
  SfLayerNameList* names = SfLayerNamesCreate();
  // The list is filled after it is handed over, so the checks below work only because the database
  // holds this list and not a copy.
  vSfDbSetLayerNames(a.db, names);
  SfLayerName* n = pSfLayerNamesNew(names, nullptr);
  vSfLayerNameSetComposedType(n, 2);
  EXPECT_EQ(boSfDbHasComposedLayer(a.db), 0);
  // Type 2 did not count, but one name of type 1 is enough, even with the other name still in the
  // list.
  vSfLayerNameSetComposedType(pSfLayerNamesNew(names, nullptr), 1);
  EXPECT_EQ(boSfDbHasComposedLayer(a.db), 1);
  // Only the committed list counts.
  vSfLayerNameSetComposedType(pSfLayerNamesGetFirst(pSfDbEditLayerNames(a.db)), 0);
  EXPECT_EQ(boSfDbHasComposedLayer(a.db), 1);
}

}  // namespace
