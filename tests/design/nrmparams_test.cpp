/*
 * Tests numbered parameters with values along the chainage, plus records of lettered items that
 * are looked up by number and chainage. A lookup finds the last matching record at or before the
 * chainage as its base and, where the number or the letter allows it, interpolates towards the
 * next. Item lookups write their result into one scratch record inside the object, so the next
 * lookup overwrites it and callers must read it first. The remaining tests cover the fixed tables,
 * the letter codes, the evaluation of an item and the slot in the database.
 */
#include "design/nrmparams.h"

#include "roaddb/sfdb.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The free function takes the address of a pointer and sets it to null. Here that is the deleter's
// own parameter, which is fine because unique_ptr has already given the pointer up.
struct NrmDeleter {
  void operator()(SfNrmParams* p) const { vSfNrmParamsFree(&p); }
};
using NrmPtr = std::unique_ptr<SfNrmParams, NrmDeleter>;

NrmPtr MakeNrm() { return NrmPtr(SfNrmParamsCreate()); }

std::vector<int32_t> Numbers(const SfNrmParams* nrm) {
  std::vector<int32_t> out;
  for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = static_cast<SfNrmParam*>(p->link.next))
    out.push_back(p->number);
  return out;
}

struct Item {
  double a, b;
  char letter;
};

// Records are appended in call order, and this helper does not sort them. Within one number the
// tests therefore add them by ascending chainage, while different numbers may be mixed.
SfNrmBrChain* AddBrChain(SfNrmParams* nrm, int32_t number, double chainage, std::initializer_list<Item> items) {
  SfNrmBrChain* b = pSfNrmParamsAddBrChain(nrm);
  b->number = number;
  b->chainage = chainage;
  for (const Item& i : items) {
    // The assignment that follows overwrites the whole item, its link included. This works because
    // the item was just appended and is the last one, whose next pointer is null anyway.
    auto* it = static_cast<SfNrmBrChainItem*>(pSLinkAddObj(&b->items, nullptr, nullptr));
    *it = SfNrmBrChainItem{{nullptr}, i.a, i.b, iSfNrmCodeIndex(i.letter)};
  }
  return b;
}

// Turns the stored index back into a letter, so expectations can be written with letters as in
// AddBrChain.
std::vector<Item> Items(const SfNrmBrChain* b) {
  std::vector<Item> out;
  for (auto* i = static_cast<SfNrmBrChainItem*>(b->items.first); i; i = static_cast<SfNrmBrChainItem*>(i->link.next))
    out.push_back({i->a, i->b, cSfNrmCodeLetter(i->codeIndex)});
  return out;
}

TEST(SfNrmParams, GetOrAddKeepsAscendingNumbers) {
  NrmPtr nrm = MakeNrm();
  ASSERT_TRUE(nrm);
  EXPECT_TRUE(boSfNrmParamsIsEmpty(nrm.get()));
  pSfNrmParamsGetOrAdd(nrm.get(), 10);
  SfNrmParam* thirty = pSfNrmParamsGetOrAdd(nrm.get(), 30);
  pSfNrmParamsGetOrAdd(nrm.get(), 20);
  EXPECT_EQ(Numbers(nrm.get()), (std::vector<int32_t>{10, 20, 30}));
  pSfNrmParamsGetOrAdd(nrm.get(), 40);
  pSfNrmParamsGetOrAdd(nrm.get(), 5);
  EXPECT_EQ(Numbers(nrm.get()), (std::vector<int32_t>{5, 10, 20, 30, 40}));
  // Asking again for a number returns the same entry and does not add a second one.
  EXPECT_EQ(pSfNrmParamsGetOrAdd(nrm.get(), 30), thirty);
  EXPECT_EQ(pSfNrmParamsFind(nrm.get(), 30), thirty);
  EXPECT_EQ(pSfNrmParamsFind(nrm.get(), 31), nullptr);
  EXPECT_EQ(iDLinkCount(&thirty->values), 0);

  // A list appended out of order by a reader: the new entry goes before the first greater number.
  NrmPtr raw = MakeNrm();
  // Bypasses GetOrAdd to get an unsorted list. The value list of each entry has to be initialised
  // by hand here, since the raw append knows nothing about it.
  for (int32_t n : {50, 10, 30}) {
    auto* p = static_cast<SfNrmParam*>(pSLinkAddObj(&raw->params, nullptr, nullptr));
    p->number = n;
    vDLinkInit(&p->values, sizeof(SfNrmValue), nullptr);
  }
  pSfNrmParamsGetOrAdd(raw.get(), 40);
  EXPECT_EQ(Numbers(raw.get()), (std::vector<int32_t>{50, 10, 30, 40}));  // the last (30) is not greater
  // The last number is now 40 and greater than 20, so the list is searched from the front and 50
  // is the first greater one. That places 20 at the very beginning.
  pSfNrmParamsGetOrAdd(raw.get(), 20);
  EXPECT_EQ(Numbers(raw.get()), (std::vector<int32_t>{20, 50, 10, 30, 40}));

  // There is no entry 77 yet; adding a value creates it.
  vSfNrmParamsAddValue(nrm.get(), 77, 0.0, 1.0, 0);
  // The pointer thirty is dead after this call and is not used again.
  vSfNrmParamsRemoveEntry(nrm.get(), thirty);
  vSfNrmParamsRemoveEntry(nrm.get(), pSfNrmParamsFind(raw.get(), 30));  // another object's entry: ignored
  EXPECT_EQ(Numbers(nrm.get()), (std::vector<int32_t>{5, 10, 20, 40, 77}));
  EXPECT_EQ(Numbers(raw.get()).size(), 5u);
}

// The last argument is the fallback, written to the output whenever nothing is found. The output
// is thus set in either case, and each check uses another fallback to show that it was written
// anew.
TEST(SfNrmParams, ValueOf411ByChainageAndCode) {
  NrmPtr nrm = MakeNrm();
  double out = 0;
  EXPECT_EQ(boSfNrmParamsGetValue411(nrm.get(), 0, 0, 50, &out, -1.0), 0);  // no entry
  EXPECT_EQ(out, -1.0);
  pSfNrmParamsGetOrAdd(nrm.get(), 411);
  EXPECT_EQ(boSfNrmParamsGetValue411(nrm.get(), 0, 0, 50, &out, -2.0), 0);  // no values
  EXPECT_EQ(out, -2.0);

  vSfNrmParamsAddValue(nrm.get(), 411, 100, 20.0, 0);
  vSfNrmParamsAddValue(nrm.get(), 411, 0, 10.0, 0);
  // The values were added as 100, then 0. They have to be sorted before a lookup, which goes by
  // their order along the chainage.
  vSfNrmParamsSortValues(nrm.get());
  struct Case {
    double chainage;
    int found;
    double want;
  };
  // Between 10 at 0 and 20 at 100 the middle gives 15. After the last value it is held, so 150
  // gives 20, but nothing holds before the first one, so -10 gives the fallback.
  const Case cases[] = {{50, 1, 15.0}, {100, 1, 20.0}, {150, 1, 20.0}, {0, 1, 10.0}, {-10, 0, -7.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(boSfNrmParamsGetValue411(nrm.get(), 0, 3, c.chainage, &out, -7.0), c.found) << c.chainage;
    EXPECT_DOUBLE_EQ(out, c.want) << c.chainage;
  }

  // An undefined next value is not interpolated towards; an undefined base gives nothing.
  NrmPtr und = MakeNrm();
  vSfNrmParamsAddValue(und.get(), 411, 0, 10.0, 0);
  vSfNrmParamsAddValue(und.get(), 411, 100, -99999.0, 0);
  EXPECT_EQ(boSfNrmParamsGetValue411(und.get(), 0, 0, 50, &out, 0), 1);
  EXPECT_EQ(out, 10.0);
  // At 120 the undefined value itself has become the base, so the lookup fails and does not go
  // back to the 10 before it.
  EXPECT_EQ(boSfNrmParamsGetValue411(und.get(), 0, 0, 120, &out, 5.0), 0);
  EXPECT_EQ(out, 5.0);

  // Codes: a value of code 5 takes part only when 5 is asked for; code 0 holds for every code.
  NrmPtr coded = MakeNrm();
  vSfNrmParamsAddValue(coded.get(), 411, 0, 10.0, 0);
  vSfNrmParamsAddValue(coded.get(), 411, 50, 30.0, 5);
  vSfNrmParamsAddValue(coded.get(), 411, 100, 20.0, 0);
  // For code 3 the value at 50 is skipped, leaving 10 + 0.75 * 10 = 17.5 at 75. For code 5 it
  // takes part: 75 lies halfway from 30 to 20, which gives 25, and 25 lies halfway from 10 to 30,
  // which gives 20.
  EXPECT_EQ(boSfNrmParamsGetValue411(coded.get(), 0, 3, 75, &out, 0), 1);
  EXPECT_DOUBLE_EQ(out, 17.5);
  EXPECT_EQ(boSfNrmParamsGetValue411(coded.get(), 0, 5, 75, &out, 0), 1);
  EXPECT_DOUBLE_EQ(out, 25.0);
  EXPECT_EQ(boSfNrmParamsGetValue411(coded.get(), 0, 5, 25, &out, 0), 1);
  EXPECT_DOUBLE_EQ(out, 20.0);

  // A number outside the interpolated table holds its value up to the next one.
  vSfNrmParamsAddValue(coded.get(), 92, 0, 10.0, 0);
  vSfNrmParamsAddValue(coded.get(), 92, 100, 20.0, 0);
  EXPECT_EQ(boSfNrmParamsGetValueAt(coded.get(), 92, 0, 50, &out, 0), 1);
  EXPECT_EQ(out, 10.0);
}

TEST(SfNrmParams, SortAndComparators) {
  NrmPtr nrm = MakeNrm();
  for (double c : {30.0, 10.0, 20.0, 10.0}) vSfNrmParamsAddValue(nrm.get(), 7, c, c, 0);
  vSfNrmParamsSortValues(nrm.get());
  std::vector<double> order;
  const SfNrmParam* p = pSfNrmParamsFind(nrm.get(), 7);
  for (auto* v = static_cast<SfNrmValue*>(p->values.first); v; v = static_cast<SfNrmValue*>(v->link.next)) {
    order.push_back(v->chainage);
    // Sorting has to restore the backward links too, so each one is checked against the forward
    // link of its neighbour.
    if (v->link.prev) {
      EXPECT_EQ(static_cast<SfNrmValue*>(v->link.prev)->link.next, v);
    }
  }
  EXPECT_EQ(order, (std::vector<double>{10, 10, 20, 30}));
  EXPECT_EQ(static_cast<SfNrmValue*>(p->values.last)->chainage, 30.0);

  SfNrmValue a{}, b{};
  a.chainage = 2;
  b.chainage = 1;
  // The comparators receive pointers to pointers, as they would when an array of record pointers
  // is sorted.
  const SfNrmValue* pa = &a;
  const SfNrmValue* pb = &b;
  EXPECT_EQ(iSfNrmValueCmp(&pa, &pb), 1);
  EXPECT_EQ(iSfNrmValueCmp(&pb, &pa), -1);
  EXPECT_EQ(iSfNrmValueCmp(&pa, &pa), 0);
  SfNrmBrChain c{}, d{};
  c.chainage = 5;
  d.chainage = 5;
  const SfNrmBrChain* pc = &c;
  const SfNrmBrChain* pd = &d;
  EXPECT_EQ(iSfNrmBrChainCmp(&pc, &pd), 0);
}

TEST(SfNrmParams, BrChainLookupInterpolatesLowerCaseItems) {
  NrmPtr nrm = MakeNrm();
  AddBrChain(nrm.get(), 2, 50, {{9, 9, 'd'}});  // the other side: ignored
  AddBrChain(nrm.get(), 1, 100, {{1.0, 10.0, 'd'}, {2.0, 20.0, 'D'}, {3.0, 30.0, 's'}, {4.0, 40.0, 'e'}});
  AddBrChain(nrm.get(), 1, 200, {{3.0, 30.0, 'd'}, {4.0, 40.0, 'D'}, {5.0, 50.0, 'm'}});
  AddBrChain(nrm.get(), 2, 150, {{7, 7, 'd'}});

  // The first record of number 1 is at 100, so 50 has no base. A failed lookup also empties the
  // scratch record, so no earlier result can be mistaken for this one.
  EXPECT_EQ(pSfNrmParamsGetBrChainAt(nrm.get(), 1, 50), nullptr);
  EXPECT_EQ(nrm->scratch.items.first, nullptr);

  const SfNrmBrChain* s = pSfNrmParamsGetBrChainAt(nrm.get(), 1, 150);
  // The result is the scratch record itself. It belongs to the object, must not be freed, and
  // changes with the next lookup.
  ASSERT_EQ(s, &nrm->scratch);
  EXPECT_EQ(s->chainage, 150.0);
  EXPECT_EQ(s->number, 1);
  const std::vector<Item> items = Items(s);
  ASSERT_EQ(items.size(), 4u);
  // Items are paired by position. At 150 the first pair gives (1 + 3) / 2 = 2 and (10 + 30) / 2 =
  // 20. Interpolation needs the same lower case letter on both sides; otherwise the base item is
  // taken over unchanged.
  EXPECT_DOUBLE_EQ(items[0].a, 2.0);  // d with d: halfway
  EXPECT_DOUBLE_EQ(items[0].b, 20.0);
  EXPECT_EQ(items[1].a, 2.0);  // upper case: as it is
  EXPECT_EQ(items[2].a, 3.0);  // s against m: other letters, as it is
  EXPECT_EQ(items[3].a, 4.0);  // next has no fourth item
  EXPECT_EQ(items[3].letter, 'e');

  // Beyond the last entry of the number: its items unchanged.
  s = pSfNrmParamsGetBrChainAt(nrm.get(), 1, 500);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Items(s).size(), 3u);
  EXPECT_EQ(Items(s)[2].a, 5.0);
  EXPECT_EQ(s->chainage, 500.0);
  EXPECT_EQ(pSfNrmParamsGetBrChainAt(nrm.get(), 3, 100), nullptr);

  // At an entry's own chainage it is the base.
  s = pSfNrmParamsGetBrChainAt(nrm.get(), 1, 100);
  EXPECT_EQ(Items(s)[0].a, 1.0);
  // Side 2 between 50 and 150.
  s = pSfNrmParamsGetBrChainAt(nrm.get(), 2, 100);
  EXPECT_DOUBLE_EQ(Items(s)[0].a, 8.0);

  // The largest item count among the records of a number, or 0 if it has none. The scratch record
  // does not enter into it.
  EXPECT_EQ(iSfNrmParamsMaxBrChainItems(nrm.get(), 1), 4);
  EXPECT_EQ(iSfNrmParamsMaxBrChainItems(nrm.get(), 2), 1);
  EXPECT_EQ(iSfNrmParamsMaxBrChainItems(nrm.get(), 9), 0);

  // Two entries at one chainage: t is 0, so the base's values come through.
  SfNrmBrChain* x = AddBrChain(nrm.get(), 5, 10, {{1.0, 1.0, 'z'}});
  SfNrmBrChain* y = AddBrChain(nrm.get(), 5, 10, {{3.0, 3.0, 'z'}});
  s = pSfNrmParamsInterpolateBrChain(nrm.get(), x, y, 10);
  EXPECT_EQ(Items(s)[0].a, 1.0);
  // Without a base there is no result, and the scratch record is emptied as in a failed lookup.
  EXPECT_EQ(pSfNrmParamsInterpolateBrChain(nrm.get(), nullptr, y, 10), nullptr);
  EXPECT_EQ(nrm->scratch.items.first, nullptr);

  // Only scratch items left: the object counts as empty. Copies leave the scratch record behind.
  pSfNrmParamsGetBrChainAt(nrm.get(), 1, 150);
  NrmPtr copy = MakeNrm();
  vSfNrmParamsCopy(copy.get(), nrm.get());
  EXPECT_EQ(iSLinkCount(&copy->brChains), 6);
  EXPECT_EQ(copy->scratch.items.first, nullptr);
  vSfNrmParamsCopy(copy.get(), copy.get());  // onto itself: unchanged
  EXPECT_EQ(iSLinkCount(&copy->brChains), 6);
  for (auto* b = static_cast<SfNrmBrChain*>(nrm->brChains.first); b;) {
    // The successor is read first, because removing the record makes its link unusable.
    auto* next = static_cast<SfNrmBrChain*>(b->link.next);
    vSfNrmParamsRemoveBrChain(nrm.get(), b);
    b = next;
  }
  // The lookup result survives the removal of the records it came from, as its items are its own.
  EXPECT_NE(nrm->scratch.items.first, nullptr);
  EXPECT_TRUE(boSfNrmParamsIsEmpty(nrm.get()));
  // The copy is deep: its entries still hold their items.
  EXPECT_EQ(Items(static_cast<SfNrmBrChain*>(copy->brChains.first)).size(), 1u);
}

TEST(SfNrmParams, CopyIsDeepAndClearEmptiesEverything) {
  NrmPtr src = MakeNrm();
  vSfNrmParamsAddValue(src.get(), 10, 0, 1.0, 0);
  vSfNrmParamsAddValue(src.get(), 10, 50, 2.0, 3);
  vSfNrmParamsAddValue(src.get(), 411, 0, 4.0, 0);
  NrmPtr dst = MakeNrm();
  vSfNrmParamsAddValue(dst.get(), 99, 0, 9.0, 0);
  vSfNrmParamsCopy(dst.get(), src.get());
  EXPECT_EQ(Numbers(dst.get()), (std::vector<int32_t>{10, 411}));
  SfNrmParam* d10 = pSfNrmParamsFind(dst.get(), 10);
  ASSERT_EQ(iDLinkCount(&d10->values), 2);
  // Different addresses show that the values were duplicated. The checks below go on to the
  // backward link inside the copy and to its survival when the source entry is removed.
  EXPECT_NE(d10->values.first, pSfNrmParamsFind(src.get(), 10)->values.first);
  EXPECT_EQ(static_cast<SfNrmValue*>(d10->values.last)->code, 3);
  EXPECT_EQ(static_cast<SfNrmValue*>(static_cast<SfNrmValue*>(d10->values.last)->link.prev)->value, 1.0);
  vSfNrmParamsRemoveEntry(src.get(), pSfNrmParamsFind(src.get(), 10));
  EXPECT_EQ(iDLinkCount(&d10->values), 2);

  vSfNrmParamsClear(dst.get());
  EXPECT_TRUE(boSfNrmParamsIsEmpty(dst.get()));
  vSfNrmParamsClear(nullptr);
  SfNrmParams* raw = SfNrmParamsCreate();
  vSfNrmParamsFree(&raw);
  EXPECT_EQ(raw, nullptr);
  // The pointer is null by now, and freeing it again has no effect.
  vSfNrmParamsFree(&raw);
}

TEST(SfNrmParams, FixedNumberTables) {
  for (int32_t n : {10, 11, 91, 110, 491, 510, 581, 781, 791, 9102, 9201})
    EXPECT_TRUE(boSfNrmParamInterpolates(n)) << n;
  for (int32_t n : {0, 12, 92, 100, 500, 591, 790, 9101, -10})
    EXPECT_FALSE(boSfNrmParamInterpolates(n)) << n;
  // The samples above cannot show a number that was added or lost elsewhere, so the total over the
  // whole range is pinned as well. Summing the results relies on the function returning exactly 0
  // or 1.
  int count = 0;
  for (int32_t n = -1; n < 10000; ++n) count += boSfNrmParamInterpolates(n);
  EXPECT_EQ(count, 141);
  for (int32_t n : {9101, 1111, 1162, 1381, 1920}) EXPECT_TRUE(boSfNrmParamInList20(n)) << n;
  for (int32_t n : {9102, 1110, 0}) EXPECT_FALSE(boSfNrmParamInList20(n)) << n;
}

TEST(SfNrmParams, CodeLetters) {
  // Upper and lower case have separate indices, C being 12 and c being 13. Unknown letters and the
  // null character map to 0, and an index outside 0 to 13 gives a blank.
  EXPECT_EQ(iSfNrmCodeIndex('c'), 13);
  EXPECT_EQ(iSfNrmCodeIndex('S'), 1);
  EXPECT_EQ(iSfNrmCodeIndex('w'), 6);
  EXPECT_EQ(iSfNrmCodeIndex('x'), 0);
  EXPECT_EQ(iSfNrmCodeIndex('\0'), 0);
  EXPECT_EQ(cSfNrmCodeLetter(14), ' ');
  EXPECT_EQ(cSfNrmCodeLetter(-1), ' ');
  EXPECT_EQ(cSfNrmCodeLetter(12), 'C');
  // Runs past both ends of the table on purpose. Blanks and upper case letters come before 'a' in
  // ASCII, so comparing with 'a' is enough to recognise lower case.
  for (int32_t i = -2; i <= 15; ++i)
    EXPECT_EQ(boSfNrmCodeIsLower(i) != 0, i >= 0 && i <= 13 && cSfNrmCodeLetter(i) >= 'a') << i;
}

TEST(SfNrmParams, ItemEvaluation) {
  struct Case {
    char letter;
    double a, b;
    int result;
    double x, y;
  };
  // x0 2, y0 10, refHeight 100, refSlope 0.5, farOffset 1e6, scale 2.
  const Case cases[] = {
      {'S', 4, 0.1, 1, 4, 10.4},              // x0 + a/scale, y0 + b*a
      {'s', 0, 0.1, 1, 1e6, 10 + (1e6 - 2) * 0.2},
      {'E', 4, 0.1, 2, 4, 10.4},
      {'d', 6, 0.1, 0, 6, 10 + 4 * 0.1 * 2},
      {'M', 6, 0.1, 0, 6, 10 + 4 * 0.5 * 2},
      {'Z', 3, 0, 0, 2, 13},
      {'z', 3, 0.5, 0, 5, 13},
      {'C', 3, 0.5, 0, 3, 101},
      {'w', 4, 0.1, 0, 4, 10.4},
      {' ', 4, 0.1, 0, 4, 10.4},
  };
  for (const Case& c : cases) {
    const SfNrmBrChainItem item{{nullptr}, c.a, c.b, iSfNrmCodeIndex(c.letter)};
    double x = 0, y = 0;
    EXPECT_EQ(iSfNrmEvalBrChainItem(&item, 100, 0.5, 1e6, 2, 2, 10, &x, &y), c.result) << c.letter;
    EXPECT_DOUBLE_EQ(x, c.x) << c.letter;
    EXPECT_DOUBLE_EQ(y, c.y) << c.letter;
  }
  // An index outside the letter table is evaluated like a blank and is not rejected.
  const SfNrmBrChainItem outside{{nullptr}, 4, 0.1, 42};
  double x = 0, y = 0;
  EXPECT_EQ(iSfNrmEvalBrChainItem(&outside, 100, 0.5, 1e6, 2, 2, 10, &x, &y), 0);
  EXPECT_DOUBLE_EQ(x, 4);
}

// The database keeps a committed object and one being edited. Editing creates an empty object, the
// current one is the edited object while it exists, and the commit moves the same object over,
// which leaves the edit slot empty.
TEST(SfNrmParams, DatabaseSlot) {
  SfDb* db = SfDbCreate();
  EXPECT_EQ(pSfDbGetNrmParams(db), nullptr);
  SfNrmParams* edit = pSfDbEditNrmParams(db);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(boSfNrmParamsIsEmpty(edit));
  vSfNrmParamsAddValue(edit, 411, 0, 1.0, 0);
  AddBrChain(edit, 1, 0, {{1, 2, 'd'}});
  EXPECT_EQ(pSfDbCurrentNrmParams(db), edit);
  vSfDbCommitNrmParams(db);
  EXPECT_EQ(pSfDbGetNrmParams(db), edit);
  EXPECT_EQ(pSfDbGetNrmParamsEdit(db), nullptr);

  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  EXPECT_TRUE(boSfDbEqual(copy, db, 0));
  // Changes one value deep inside the copy. This shows that the copy has items of its own and that
  // the comparison of databases goes down to single items.
  static_cast<SfNrmBrChainItem*>(static_cast<SfNrmBrChain*>(pSfDbGetNrmParams(copy)->brChains.first)->items.first)->b = 3;
  EXPECT_FALSE(boSfDbEqual(copy, db, 0));
  vSfDbDiscardNrmParams(copy);
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

}  // namespace
