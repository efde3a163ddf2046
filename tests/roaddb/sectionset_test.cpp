#include "roaddb/sectionset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "design/roadparams.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sfdb.h"
#include "support/sfdbptr.h"

namespace {

const SfLayerId kTheo5 = lSfLayerIdMake(1, 5);
const SfLayerId kPhys3 = lSfLayerIdMake(2, 3);

struct SetPtr {
  SfSectionSet* set = SfSectsCreate();
  ~SetPtr() { vSfSectsFree(&set); }
  SfSectionSet* operator->() const { return set; }
  operator SfSectionSet*() const { return set; }
};

// Appends sections at the given chainages, each with one theoretical line of two points and, when
// asked, a mass entry.
void Fill(SfSectionSet* set, const std::vector<double>& chainages, bool withMass = false) {
  for (double c : chainages) {
    SfSection* s = pSfSectsAddSection(set, nullptr, c);
    ASSERT_NE(s, nullptr);
    SfSectionLine* l = pSfSectAddLine(s, nullptr, kTheo5);
    pSfSectLineInsertPtValues(l, nullptr, -1.0f, static_cast<float>(c), -10100);
    pSfSectLineInsertPtValues(l, nullptr, 1.0f, static_cast<float>(c), 10100);
    if (withMass) pSfSectAddMass(s, nullptr, 7)->value1 = c;
  }
}

std::vector<double> Chainages(const SfSectionSet* set) {
  std::vector<double> out;
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) out.push_back(s->chainage);
  return out;
}

double ChainageOr(const SfSection* s, double none = -1.0) { return s ? s->chainage : none; }

TEST(SectionSet, NewSetIsEmpty) {
  SetPtr a, b;
  EXPECT_EQ(a->mode, 0u);
  EXPECT_EQ(iSfSectsGetCount(a), 0);
  EXPECT_EQ(pSfSectsGetFirst(a), nullptr);
  EXPECT_EQ(pSfSectsGetLast(a), nullptr);
  EXPECT_EQ(pSfSectsGetNth(a, 0), nullptr);
  EXPECT_EQ(pSfSectsFindAtChainage(a, 0.0), nullptr);
  EXPECT_EQ(pSfSectsFindFrom(a, 0.0), nullptr);
  EXPECT_EQ(pSfSectsFindUpTo(a, 0.0), nullptr);
  EXPECT_EQ(iSfSectsTiltedAt(a, 0.0), 0);
  EXPECT_TRUE(boSfSectsEqual(a, b, 0.001));
  b->mode = 1;
  EXPECT_FALSE(boSfSectsEqual(a, b, 0.001));
}

TEST(SectionSet, FindByChainage) {
  SetPtr set;
  Fill(set, {99.99999, 100.0, 200.0});
  struct Case {
    double at;
    double expect;  // -1: none
  } at[] = {{100.0004, 99.99999}, {100.0005, -1}, {99.9995, 99.99999}, {199.9996, 200.0}, {150.0, -1}};
  for (const auto& c : at) EXPECT_EQ(ChainageOr(pSfSectsFindAtChainage(set, c.at)), c.expect) << c.at;

  // The single-section case of the acceptance: a section at 100 alone.
  SetPtr one;
  Fill(one, {100.0});
  EXPECT_NE(pSfSectsFindAtChainage(one, 100.0004), nullptr);
  EXPECT_EQ(pSfSectsFindAtChainage(one, 100.0005), nullptr);

  EXPECT_EQ(ChainageOr(pSfSectsFindFrom(set, 100.0)), 100.0);  // 99.99999 is not at or after 100
  EXPECT_EQ(ChainageOr(pSfSectsFindFrom(set, 200.1)), -1);
  EXPECT_EQ(ChainageOr(pSfSectsFindUpTo(set, 199.0)), 100.0);
  EXPECT_EQ(ChainageOr(pSfSectsFindUpTo(set, 99.0)), -1);
  EXPECT_EQ(ChainageOr(pSfSectsFindUpTo(set, 500.0)), 200.0);

  // From a given section the search looks only forward.
  SfSection* last = pSfSectsGetLast(set);
  EXPECT_EQ(pSfSectFindAtChainage(last, 100.0), nullptr);
  EXPECT_EQ(pSfSectFindAtChainage(pSfSectsGetFirst(set), 200.0), last);
  EXPECT_EQ(pSfSectFindAtChainage(nullptr, 200.0), nullptr);
}

TEST(SectionSet, FindNearest) {
  SetPtr set;
  Fill(set, {0.0, 10.0, 20.0});
  SfSection* first = pSfSectsGetFirst(set);
  EXPECT_EQ(ChainageOr(pSfSectFindNearest(first, 12.0, 5.0)), 10.0);
  EXPECT_EQ(pSfSectFindNearest(first, 12.0, 1.0), nullptr);
  EXPECT_EQ(ChainageOr(pSfSectFindNearest(first, 15.0, 6.0)), 20.0);  // equally near: the later one
  EXPECT_EQ(ChainageOr(pSfSectFindNearest(pSfSectsGetLast(set), 0.0, 100.0)), 20.0);  // forward only
  EXPECT_EQ(pSfSectFindNearest(nullptr, 0.0, 1.0), nullptr);
}

// Reference walks over the list, as the lookups are defined.
SfSection* WalkNearest(SfSection* s, double c, double tol) {
  SfSection* best = s;
  double d = std::fabs(s->chainage - c);
  for (SfSection* n = pSfSectGetNext(s); n; n = pSfSectGetNext(n)) {
    double dn = std::fabs(n->chainage - c);
    if (dn > d) break;
    best = n;
    d = dn;
  }
  return d < tol ? best : nullptr;
}

SfSection* WalkAt(SfSection* s, double c) {
  for (; s; s = pSfSectGetNext(s))
    if (std::fabs(s->chainage - c) < 0.0005) return s;
  return nullptr;
}

// The index answers exactly as the walks over the list do, through insertions in the middle,
// deletions and appends, with repeated chainages among them.
TEST(SectionSet, IndexAgreesWithListWalks) {
  SetPtr set;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> station(0, 400);
  for (int round = 0; round < 600; ++round) {
    double c = station(rng) * 0.25;
    int op = round % 5;
    if (op == 4 && iSfSectsGetCount(set) > 0) {
      vSfSectDelete(set, pSfSectsGetNth(set, station(rng) % iSfSectsGetCount(set)));
    } else if (op == 3) {
      pSfSectsAddSection(set, nullptr, 1000.0 + round);  // append: waits in the unindexed tail
      // An insert right after the append, before the section just appended (reached by the list,
      // without a lookup, so it is still in the tail).
      if (round % 2) {
        ASSERT_NE(pSfSectsAddSection(set, pSfSectsGetLast(set), 999.5 + round), nullptr);
      }
    } else {
      // Insert in order, before the first section not below c.
      SfSection* s = pSfSectsAddSection(set, pSfSectsFindFrom(set, c), c);
      ASSERT_NE(s, nullptr);
    }
    if (round % 7) continue;
    std::vector<SfSection*> all;
    for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) all.push_back(s);
    ASSERT_EQ(iSfSectsGetCount(set), static_cast<int>(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
      ASSERT_EQ(pSfSectsGetNth(set, static_cast<int>(i)), all[i]);
      ASSERT_EQ(iSfSectsIndexOf(set, all[i]), static_cast<int>(i));
    }
    for (int k = 0; k < 20; ++k) {
      double q = station(rng) * 0.25 + (k % 3) * 0.0002;
      SfSection* from = all.empty() ? nullptr : all[station(rng) % all.size()];
      ASSERT_EQ(pSfSectsFindAtChainage(set, q), WalkAt(pSfSectsGetFirst(set), q));
      if (!from) continue;
      ASSERT_EQ(pSfSectFindAtChainage(from, q), WalkAt(from, q));
      ASSERT_EQ(pSfSectFindNearest(from, q, 3.0), WalkNearest(from, q, 3.0)) << q;
    }
  }
}

// Inserts before sections that were appended and not yet looked up: the head of the appended
// stretch, one inside it and its last; then every lookup answers from the list as it stands.
TEST(SectionSet, InsertBeforeAppendedSections) {
  struct Case {
    int before;     // index of the appended section the insert goes in front of
    double at;      // chainage of the inserted section
  } cases[] = {{3, 99.99999}, {0, -5.0}, {1, 5.0}, {2, 15.0}};
  for (const auto& c : cases) {
    SetPtr set;
    std::vector<SfSection*> appended;
    for (double a : {0.0, 10.0, 20.0, 100.0}) appended.push_back(pSfSectsAddSection(set, nullptr, a));
    SfSection* s = pSfSectsAddSection(set, appended[static_cast<size_t>(c.before)], c.at);
    ASSERT_NE(s, nullptr);

    std::vector<double> want = {0.0, 10.0, 20.0, 100.0};
    want.insert(want.begin() + c.before, c.at);
    EXPECT_EQ(Chainages(set), want) << c.at;
    ASSERT_EQ(iSfSectsGetCount(set), 5);
    if (c.before == 3) {
      EXPECT_EQ(ChainageOr(pSfSectsFindAtChainage(set, 100.0004)), 99.99999);
    }
    for (int i = 0; i < 5; ++i) {
      SfSection* nth = pSfSectsGetNth(set, i);
      ASSERT_NE(nth, nullptr) << c.at;
      EXPECT_EQ(nth->chainage, want[static_cast<size_t>(i)]) << c.at;
      EXPECT_EQ(iSfSectsIndexOf(set, nth), i) << c.at;
      EXPECT_EQ(pSfSectsFindAtChainage(set, want[static_cast<size_t>(i)]), WalkAt(pSfSectsGetFirst(set), want[static_cast<size_t>(i)])) << c.at;
      EXPECT_EQ(pSfSectsFindFrom(set, want[static_cast<size_t>(i)]), nth) << c.at;
      EXPECT_EQ(pSfSectsFindUpTo(set, want[static_cast<size_t>(i)]), nth) << c.at;
    }
    EXPECT_EQ(pSfSectsGetNth(set, 5), nullptr);
    EXPECT_EQ(ChainageOr(pSfSectFindNearest(pSfSectsGetFirst(set), 99.0, 2.0)), c.before == 3 ? c.at : 100.0);
    EXPECT_EQ(iSfSectsTiltedAt(set, 100.0), 0);

    // The set stays whole through a delete and further appends and inserts.
    vSfSectDelete(set, s);
    EXPECT_EQ(Chainages(set), (std::vector<double>{0.0, 10.0, 20.0, 100.0})) << c.at;
    SfSection* last = pSfSectsAddSection(set, nullptr, 200.0);
    pSfSectsAddSection(set, last, 150.0);
    EXPECT_EQ(ChainageOr(pSfSectsFindAtChainage(set, 150.0002)), 150.0);
    EXPECT_EQ(ChainageOr(pSfSectsGetNth(set, 5)), 200.0);
    EXPECT_EQ(iSfSectsIndexOf(set, last), 5);
  }
}

TEST(SectionSet, MergeOverwritesAndInsertsInOrder) {
  SetPtr dst, src;
  Fill(dst, {0.0, 50.0, 100.0});
  Fill(src, {25.0, 50.0002, 150.0}, true);
  pSfSectsGetNth(src, 1)->flags = kSfSectLocked;
  vSfSectsMerge(dst, src);
  EXPECT_EQ(Chainages(dst), (std::vector<double>{0.0, 25.0, 50.0002, 100.0, 150.0}));
  SfSection* merged = pSfSectsGetNth(dst, 2);
  EXPECT_EQ(merged->flags, kSfSectLocked);
  EXPECT_EQ(iSfSectCountMasses(merged), 1);

  SetPtr empty;
  vSfSectsMerge(empty, src);
  EXPECT_EQ(Chainages(empty), Chainages(src));

  SetPtr ranged;
  Fill(ranged, {20.0, 50.0});
  vSfSectsMergeRange(ranged, src);  // 25 lies in 20..50.0001, 50.0002 beyond its end
  EXPECT_EQ(Chainages(ranged), (std::vector<double>{20.0, 25.0, 50.0}));
  Fill(ranged, {50.0003});
  vSfSectsMergeRange(ranged, src);  // now 50.0002 lies in range and overwrites the section at 50
  EXPECT_EQ(Chainages(ranged), (std::vector<double>{20.0, 25.0, 50.0002, 50.0003}));
}

TEST(SectionSet, AddOutside) {
  SetPtr dst, src;
  Fill(dst, {5.0, 10.0});
  Fill(src, {0.0, 1.0, 5.0004, 7.0, 10.0004, 15.0});
  vSfSectsAddOutside(dst, src);
  EXPECT_EQ(Chainages(dst), (std::vector<double>{0.0, 1.0, 5.0, 10.0, 15.0}));
  SetPtr empty;
  vSfSectsAddOutside(empty, src);
  EXPECT_EQ(iSfSectsGetCount(empty), 0);
}

TEST(SectionSet, CopyAndCompare) {
  SetPtr src, dst;
  Fill(src, {1.0, 2.0}, true);
  src->mode = 1;
  SfSection* s = pSfSectsGetFirst(src);
  pSfSectAddLine(s, nullptr, kPhys3);
  vSfSectLineSetBlockName(pSfSectGetFirstLine(s), "KERB");
  s->skew = 0.25;
  vSfSectsCopy(dst, src);
  EXPECT_EQ(dst->mode, 1u);
  EXPECT_TRUE(boSfSectsEqual(dst, src, 1e-6));
  EXPECT_EQ(pSfSectGetFirstLine(pSfSectsGetFirst(dst))->info->blockName, "KERB");

  pSfSectsGetLast(dst)->chainage += 0.01;
  EXPECT_FALSE(boSfSectsEqual(dst, src, 0.001));
  EXPECT_TRUE(boSfSectsEqual(dst, src, 0.02));

  // A filtered copy keeps only the matching lines.
  vSfSectsCopyFiltered(dst, src, kPhys3);
  EXPECT_EQ(iSfSectCountLines(pSfSectsGetFirst(dst)), 1);
  EXPECT_EQ(iSfSectCountLines(pSfSectsGetLast(dst)), 0);
  EXPECT_FALSE(boSfSectsEqual(dst, src, 0.001));
}

TEST(SectionSet, CopyOntoItselfKeepsData) {
  SetPtr set;
  Fill(set, {1.0, 2.0}, true);
  pSfSectAddLine(pSfSectsGetFirst(set), nullptr, kPhys3);
  SetPtr before;
  vSfSectsCopy(before, set);

  vSfSectsCopy(set, set);
  EXPECT_TRUE(boSfSectsEqual(set, before, 0.0));
  SfSection* s = pSfSectsGetFirst(set);
  vSfSectCopy(s, s);
  EXPECT_TRUE(boSfSectsEqual(set, before, 0.0));
  vSfSectLineCopy(pSfSectGetFirstLine(s), pSfSectGetFirstLine(s));
  EXPECT_EQ(iSfSectLineCountPts(pSfSectGetFirstLine(s)), 2);
  vSfSectsMerge(set, set);
  EXPECT_TRUE(boSfSectsEqual(set, before, 0.0));

  // Filtered onto itself: the other lines go, the rest stays.
  vSfSectsCopyFiltered(set, set, kPhys3);
  EXPECT_EQ(iSfSectsGetCount(set), 2);
  EXPECT_EQ(iSfSectCountLines(s), 1);
  EXPECT_NE(pSfSectFindLine(s, kPhys3), nullptr);
  EXPECT_EQ(iSfSectCountMasses(s), 1);
}

TEST(SectionSet, RemovalsSkipLockedSections) {
  SetPtr set;
  Fill(set, {1.0, 2.0, 3.0}, true);
  SfSection* locked = pSfSectsGetNth(set, 1);
  vSfSectSetFlag(locked, kSfSectLocked, 1);
  EXPECT_TRUE(boSfSectsHasLocked(set));
  vSfSectsRemoveLine(set, kTheo5);
  vSfSectsRemoveMass(set, 7);
  EXPECT_EQ(iSfSectCountLines(pSfSectsGetFirst(set)), 0);
  EXPECT_EQ(iSfSectCountLines(locked), 1);
  EXPECT_EQ(iSfSectCountMasses(locked), 1);
  EXPECT_EQ(iSfSectCountMasses(pSfSectsGetLast(set)), 0);
  EXPECT_TRUE(boSfSectsHasLine(set, kTheo5));
  EXPECT_TRUE(boSfSectsHasLineKind(set, 1));
  EXPECT_FALSE(boSfSectsHasLineKind(set, 2));

  vSfSectsDeleteEmpty(set);
  EXPECT_EQ(Chainages(set), (std::vector<double>{2.0}));
}

TEST(SectionSet, PoolMemoryOnDeleteAndClear) {
  SetPtr set;
  Fill(set, std::vector<double>(200, 0.0), true);
  long used = lPoolGetUsedBytes(&set->sectionPool);
  ASSERT_GT(used, 16384);  // more than one chunk
  vSfSectDelete(set, pSfSectsGetNth(set, 10));
  EXPECT_EQ(lPoolGetUsedBytes(&set->sectionPool), used);
  EXPECT_GT(lPoolGetFreedBytes(&set->sectionPool), 0);
  EXPECT_GT(lPoolGetFreedBytes(&set->massPool), 0);
  EXPECT_EQ(iSfSectsGetCount(set), 199);

  vSfSectsClear(set);
  EXPECT_EQ(iSfSectsGetCount(set), 0);
  EXPECT_EQ(set->sectionPool.chunks->next, nullptr);  // only the first chunk is left
  EXPECT_EQ(set->massPool.chunks->next, nullptr);
  EXPECT_EQ(lPoolGetFreedBytes(&set->sectionPool), 0);
  char* chunkStart = reinterpret_cast<char*>(set->sectionPool.chunks + 1);
  SfSection* s = pSfSectsAddSection(set, nullptr, 5.0);
  EXPECT_EQ(reinterpret_cast<char*>(s), chunkStart);  // handed out again from the start
  EXPECT_EQ(pSfSectsFindAtChainage(set, 5.0), s);
}

TEST(SectionSet, FlagsAndClipDistances) {
  SfSection* s = SfSectCreate();
  vSfSectSetClipDist(s, 1, 1, 2.5f);
  EXPECT_EQ(s->lClipDist, -2.5f);
  float d = 0.0f;
  EXPECT_TRUE(boSfSectGetClipDist(s, 1, &d));
  EXPECT_EQ(d, 2.5f);
  vSfSectSetClipDist(s, 2, 0, 3.0f);  // stored but not set
  EXPECT_EQ(s->rClipDist, 3.0f);
  d = -1.0f;
  EXPECT_FALSE(boSfSectGetClipDist(s, 2, &d));
  EXPECT_FALSE(boSfSectGetClipDist(s, 0, &d));
  EXPECT_EQ(d, -1.0f);
  vSfSectSetFlag(s, kSfSectLocked | kSfSectTilted, 1);
  EXPECT_TRUE(boSfSectHasFlag(s, kSfSectTilted | kSfSectSkewed));
  vSfSectSetFlag(s, kSfSectTilted, 0);
  EXPECT_FALSE(boSfSectHasFlag(s, kSfSectTilted));
  vSfSectFree(s);
}

TEST(SectionSet, Tilted) {
  SetPtr set;
  Fill(set, {0.0, 10.0, 20.0, 30.0});
  vSfSectSetFlag(pSfSectsGetNth(set, 0), kSfSectTilted, 1);
  vSfSectSetFlag(pSfSectsGetNth(set, 2), kSfSectTilted, 1);
  EXPECT_TRUE(boSfSectsHasTilted(set));
  struct Case {
    double at;
    int expect;
  } cases[] = {{15.0, 1}, {10.0, 0}, {10.00005, 0}, {0.0, 16}, {-5.0, 16}, {25.0, 1}, {35.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(iSfSectsTiltedAt(set, c.at), c.expect) << c.at;
}

TEST(SectionSet, LineCenterChecks) {
  SetPtr set;
  Fill(set, {0.0, 10.0});
  SfSectionLine* l = pSfSectGetFirstLine(pSfSectsGetLast(set));
  DblRange early{-1.0, 5.0};
  EXPECT_TRUE(boSfSectsLineLacksCenterPt(set, nullptr, kTheo5));
  pSfSectLineInsertPtValues(l, pSfSectLineGetLastPt(l), 0.5f, 0.0f, 0);
  EXPECT_TRUE(boSfSectsLineCenterCodeOff(set, nullptr, kTheo5));
  EXPECT_FALSE(boSfSectsLineCenterCodeOff(set, &early, kTheo5));
  EXPECT_FALSE(boSfSectsLineLacksCenterPt(set, nullptr, kPhys3));
}

using vnt_test::DbPtr;

TEST(SectionSetInDatabase, SlotsGiveTheirMode) {
  DbPtr db;
  SfSectionSet* edit = pSfDbEditLongSections(db);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->mode, 0u);  // no committed set: mode 0 until committed
  Fill(edit, {1.0, 2.0});
  vSfDbCommitLongSections(db);
  SfSectionSet* committed = pSfDbGetLongSections(db);
  ASSERT_EQ(committed, edit);
  EXPECT_EQ(committed->mode, 1u);
  EXPECT_TRUE(boSfDbIsChanged(db));

  // A second edit starts as a copy of the committed set, mode included; discarding frees it.
  SfSectionSet* again = pSfDbEditLongSections(db);
  ASSERT_NE(again, committed);
  EXPECT_EQ(again->mode, 1u);
  EXPECT_TRUE(boSfSectsEqual(again, committed, 0.0));
  vSfDbDiscardLongSections(db);
  EXPECT_EQ(pSfDbGetLongSectionsEdit(db), nullptr);

  SfSectionSet* cross = SfSectsCreate();
  cross->mode = 1;
  vSfDbSetCrossSections(db, cross);
  EXPECT_EQ(cross->mode, 0u);

  // A database copy holds its own sets.
  DbPtr copy;
  vSfDbCopy(copy, db, 0);
  ASSERT_NE(pSfDbGetLongSections(copy), nullptr);
  EXPECT_NE(pSfDbGetLongSections(copy), committed);
  EXPECT_TRUE(boSfSectsEqual(pSfDbGetLongSections(copy), committed, 0.0));
}

TEST(SectionSetInDatabase, CompactingDropsFreedMemory) {
  DbPtr db;
  SfSectionSet* set = pSfDbEditCrossSections(db);
  Fill(set, {1.0, 2.0, 3.0}, true);
  vSfDbCommitCrossSections(db);
  set = pSfDbGetCrossSections(db);
  vSfSectDelete(set, pSfSectsGetNth(set, 1));
  EXPECT_GT(lSfDbGetMemPoolGarbage(db), 0);
  SetPtr before;
  vSfSectsCopy(before, set);
  vSfDbCompactSections(db);
  EXPECT_EQ(lSfDbGetMemPoolGarbage(db), 0);
  EXPECT_TRUE(boSfSectsEqual(pSfDbGetCrossSections(db), before, 0.0));
  EXPECT_EQ(pSfDbGetCrossSections(db)->mode, 0u);
}

TEST(SectionSetInDatabase, WorkArea) {
  DbPtr db;
  SetPtr set;
  Fill(set, {10.0, 20.0, 30.0, 40.0, 50.0});
  auto visit = [&](const SfSectionSet* s) {
    std::vector<double> out;
    for (SfSection* x = pSfSectsGetFirstInWorkArea(db, s); x; x = pSfSectGetNextInWorkArea(db, s, x))
      out.push_back(x->chainage);
    return out;
  };
  const std::vector<double> all{10.0, 20.0, 30.0, 40.0, 50.0};
  SfDbRange range{20.0, 40.0};
  vSfDbSetWorkAreaRange(db, &range);
  EXPECT_EQ(visit(set), all);  // WORKAREA off
  vSfDbSetWorkArea(db, 1);
  EXPECT_EQ(visit(set), (std::vector<double>{20.0, 30.0, 40.0}));
  EXPECT_EQ(iSfSectsGetCountInWorkArea(db, set), 3);
  EXPECT_EQ(ChainageOr(pSfSectsGetNthInWorkArea(db, set, 1)), 30.0);
  EXPECT_EQ(pSfSectsGetNthInWorkArea(db, set, 3), nullptr);
  EXPECT_EQ(iSfSectsIndexInWorkArea(db, set, pSfSectsGetNth(set, 3)), 2);
  EXPECT_EQ(iSfSectsIndexInWorkArea(db, set, pSfSectsGetLast(set)), -1);
  EXPECT_EQ(ChainageOr(pSfSectsGetLastInWorkArea(db, set)), 40.0);
  EXPECT_EQ(pSfSectGetPrevInWorkArea(db, set, pSfSectsGetNth(set, 1)), nullptr);
  EXPECT_TRUE(boSfDbWorkAreaCutsStart(db, set));
  EXPECT_TRUE(boSfDbWorkAreaCutsEnd(db, set));
  EXPECT_FALSE(boSfDbWorkAreaCutsStart(db, nullptr));  // no set: nothing cut, nothing read
  EXPECT_FALSE(boSfDbWorkAreaCutsEnd(db, nullptr));

  // Outside the sections: the first after the range still starts the walk.
  SfDbRange gap{41.0, 45.0};
  vSfDbSetWorkAreaRange(db, &gap);
  EXPECT_EQ(visit(set), (std::vector<double>{50.0}));

  set->mode = 1;  // long sections ignore the work area
  EXPECT_EQ(visit(set), all);
  EXPECT_EQ(iSfSectsGetCountInWorkArea(db, set), 5);
  EXPECT_FALSE(boSfDbWorkAreaCutsStart(db, set));
}

TEST(SectionSet, TiltedFromSectionParameters) {
  SetPtr set;
  SfSectParams* params = SfSectParamsCreate();
  SfSection* plain = pSfSectsAddSectionEx(set, nullptr, 1.0, params);
  params->flags |= 0x2000;
  SfSection* tilted = pSfSectsAddSectionEx(set, nullptr, 2.0, params);
  SfSection* none = pSfSectsAddSectionEx(set, nullptr, 3.0, nullptr);
  EXPECT_FALSE(boSfSectHasFlag(plain, kSfSectTilted));
  EXPECT_TRUE(boSfSectHasFlag(tilted, kSfSectTilted));
  EXPECT_FALSE(boSfSectHasFlag(none, kSfSectTilted));
  vSfSectParamsFree(&params);
}

// Shifting lines across a set: a skewed section at a bend of the alignment gets the width divided by
// the cosine of half the turn, the others the value itself.
TEST(SectionSet, AdjustLinesCorrectsSkewedSections) {
  GrLine* align = LiLineCreate(0, 0, 0);
  LiLineAddP2d(align, nullptr, GeoPoint2d{0.0, 0.0});
  LiLineAddP2d(align, nullptr, GeoPoint2d{100.0, 0.0});
  LiLineAddP2d(align, nullptr, GeoPoint2d{200.0, 100.0});  // a 45 degree turn at chainage 100
  SetPtr set;
  Fill(set, {50.0, 100.0, 100.0});
  vSfSectSetFlag(pSfSectsGetNth(set, 1), kSfSectSkewed, 1);
  vSfSectsAdjustLines(set, align, kTheo5, 3, 1.0);
  auto firstOffset = [&](int i) { return pSfSectLineGetFirstPt(pSfSectGetFirstLine(pSfSectsGetNth(set, i)))->offset; };
  EXPECT_FLOAT_EQ(firstOffset(0), 0.0f);                                      // -1 + 1
  EXPECT_NEAR(firstOffset(1), -1.0 + 1.0 / std::cos(kGeoPi / 8.0), 1e-5);     // skewed, at the bend
  EXPECT_FLOAT_EQ(firstOffset(2), 0.0f);                                      // at the bend, not skewed
  EXPECT_NEAR(dSfSectGetSkewAngle(align, pSfSectsGetNth(set, 1)), kGeoPi / 8.0, 1e-12);
  EXPECT_EQ(dSfSectGetSkewAngle(align, nullptr), 0.0);
  EXPECT_EQ(dSfSectGetSkewAngle(nullptr, pSfSectsGetNth(set, 1)), 0.0);
  vLiLineDelete(align);
}

}  // namespace
