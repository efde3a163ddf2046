/*
 * Keeps the width rules of surfaces as a singly linked list ordered by surface code and
 * from-chainage, and answers searches by code, alignment line, free surface or run. Add and Insert
 * pick the place that keeps the order. The run functions depend on that order, because they
 * compare an entry only with its direct successor. Searches walk from the first entry and return
 * pointers into the list, which goes on owning them. The part hooks hand creation, release, copy
 * and comparison to the road database.
 */
#include "design/surfborderline.h"

#include <cstdlib>

#include "roaddb/sfdb.h"

namespace {

using L = SfSurfBorderLineList;

constexpr double kRangeTol = 0.0005;  // slack of FindAt beyond both ends of a range

SLinkList* Entries(SfSurfBorderLines* list) { return list ? &list->list : nullptr; }

// A new entry of the code in front of before (appended when before is null).
SfSurfBorderLine* NewOfCode(SfSurfBorderLines* list, SfSurfBorderLine* before, int code) {
  SfSurfBorderLine* e = L::NewBefore(list, before);
  if (e) e->code = code;
  return e;
}

}  // namespace

// The road database holds SURFACEBORDERLINES through these hooks.
SfPartHooks<SfSurfBorderLines> SfSurfBorderLinesPartHooks() {
  return {
      .create = [](int) { return SfSurfBorderLinesCreate(); },
      .free = vSfSurfBorderLinesDelete,
      .copy = [](SfSurfBorderLines* dst, const SfSurfBorderLines* src, SfDb*) { vSfSurfBorderLinesCopy(dst, src); },
      .equal = boSfSurfBorderLinesEqual,
  };
}

SfSurfBorderLines* SfSurfBorderLinesCreate() {
  auto* t = static_cast<SfSurfBorderLines*>(std::calloc(1, sizeof(SfSurfBorderLines)));
  if (t) vSLinkInit(&t->list, sizeof(SfSurfBorderLine), nullptr);
  return t;
}

void vSfSurfBorderLinesClear(SfSurfBorderLines* list) { vSLinkFreeAll(Entries(list)); }

void vSfSurfBorderLinesDelete(SfSurfBorderLines** list) {
  if (!list || !*list) return;
  // The entries go first, since they are reached through the list header that is freed next.
  vSfSurfBorderLinesClear(*list);
  std::free(*list);
  *list = nullptr;
}

void vSfSurfBorderLinesCopy(SfSurfBorderLines* dst, const SfSurfBorderLines* src) {
  // A list copied onto itself must stop here: the next step frees dst's entries, which would be
  // src's as well.
  if (!dst || !src || dst == src) return;
  vSLinkFreeAll(&dst->list);
  pSLinkCopy(&src->list, &dst->list, nullptr);
}

int boSfSurfBorderLinesHasEntries(const SfSurfBorderLines* list) { return L::First(list) ? 1 : 0; }

bool boSfSurfBorderLinesEqual(const SfSurfBorderLines* a, const SfSurfBorderLines* b) {
  const SfSurfBorderLine* x = L::First(a);
  const SfSurfBorderLine* y = L::First(b);
  for (; x && y; x = L::Next(x), y = L::Next(y)) {
    if (x->code != y->code || !boGeoEqual(x->from, y->from) || !boGeoEqual(x->to, y->to) ||
        x->method != y->method || x->alignId != y->alignId || x->freeCode != y->freeCode)
      return false;
  }
  // The loop ends when either list runs out. Both must have run out together, so a list that is
  // only the beginning of the other is unequal.
  return !x && !y;
}

SfSurfBorderLine* pSfSurfBorderLineAdd(SfSurfBorderLines* list, int code) {
  if (!list) return nullptr;
  // Only a greater code stops the walk, so a new entry lands behind its equals: with codes 1, 2,
  // 2, 3 a new 2 goes in front of the 3.
  SfSurfBorderLine* before = L::First(list);
  while (before && !(before->code > code)) before = L::Next(before);
  SfSurfBorderLine* e = NewOfCode(list, before, code);
  if (e) {
    e->from = 0.0;
    e->to = 0.0;
    e->freeCode = code;
  }
  return e;
}

SfSurfBorderLine* pSfSurfBorderLineInsert(SfSurfBorderLines* list, int code, double from) {
  if (!list) return nullptr;
  SfSurfBorderLine* before = L::First(list);
  // An equal from does not stop the walk either. With from 0, 50, 100 under one code, a second 50
  // lands between the old 50 and the 100.
  while (before && !(before->code > code || (before->code == code && before->from > from)))
    before = L::Next(before);
  SfSurfBorderLine* e = NewOfCode(list, before, code);
  if (e) {
    e->from = from;
    // Until the caller sets the end, an entry with from 50 has the range (50, 0), which matches no
    // chainage in FindAt.
    e->to = 0.0;
  }
  return e;
}

int iSfSurfBorderLineCompare(const void* a, const void* b) {
  // The arguments point at entry pointers, the form qsort passes for an array of pointers.
  const auto* x = *static_cast<const SfSurfBorderLine* const*>(a);
  const auto* y = *static_cast<const SfSurfBorderLine* const*>(b);
  if (x->code != y->code) return x->code > y->code ? 1 : -1;
  if (x->from > y->from) return 1;
  return boGeoEqual(x->from, y->from) ? 0 : -1;
}

void vSfSurfBorderLinesRemoveCode(SfSurfBorderLines* list, int code) {
  for (SfSurfBorderLine* e = L::First(list); e;) {
    // The successor is fetched before the removal, because the entry cannot be asked for it
    // afterwards.
    SfSurfBorderLine* next = L::Next(e);
    if (e->code == code) L::Remove(list, e);
    e = next;
  }
}

void vSfSurfBorderLinesReplaceCode(SfSurfBorderLines* list, int oldCode, int newCode) {
  for (SfSurfBorderLine* e = L::First(list); e; e = L::Next(e)) {
    // Entries of other codes are passed over, even when their free-surface code is oldCode. A
    // changed entry keeps its place in the list.
    if (e->code != oldCode) continue;
    e->code = newCode;
    if (e->freeCode == oldCode) e->freeCode = newCode;
  }
}

void vSfSurfBorderLineCopy(SfSurfBorderLine* dst, const SfSurfBorderLine* src) {
  if (!dst || !src || dst == src) return;
  // The struct copy overwrites the link too. Without saving and restoring it, dst would continue
  // into src's list and lose its own successors.
  const SLinkNode link = dst->link;
  *dst = *src;
  dst->link = link;
}

SfSurfBorderLine* pSfSurfBorderLineFirstOfCode(const SfSurfBorderLines* list, int code) {
  SfSurfBorderLine* e = L::First(list);
  while (e && e->code != code) e = L::Next(e);
  return e;
}

SfSurfBorderLine* pSfSurfBorderLineNextSameCode(const SfSurfBorderLine* e) {
  SfSurfBorderLine* next = L::Next(e);
  return next && next->code == e->code ? next : nullptr;
}

SfSurfBorderLine* pSfSurfBorderLineNextCode(const SfSurfBorderLines* list, const SfSurfBorderLine* e) {
  if (!e) return nullptr;
  // The search starts at the head, not at e, so only e's code matters and e may belong to another
  // list.
  SfSurfBorderLine* o = L::First(list);
  while (o && !(o->code > e->code)) o = L::Next(o);
  return o;
}

SfSurfBorderLine* pSfSurfBorderLineFindAt(const SfSurfBorderLines* list, int code, double x) {
  // With a range of 10 to 20, x = 20.0004 is found and 20.001 is not. Where two ranges touch, the
  // earlier entry wins.
  for (SfSurfBorderLine* e = L::First(list); e; e = L::Next(e))
    if (e->code == code && e->from - kRangeTol <= x && x <= e->to + kRangeTol) return e;
  return nullptr;
}

SfSurfBorderLine* pSfSurfBorderLineFindFreeAt(const SfSurfBorderLines* list, int code, double x) {
  for (SfSurfBorderLine* e = L::First(list); e; e = L::Next(e))
    if (e->freeCode == code && L::Holds(e, x)) return e;
  return nullptr;
}

int boSfSurfBorderLinesFindAlignAt(const SfSurfBorderLines* list, int alignId, double x, int* code) {
  for (SfSurfBorderLine* e = L::First(list); e; e = L::Next(e)) {
    if (e->alignId == alignId && L::Holds(e, x)) {
      // Written only on a hit; with result 0 the caller's value stays as it was.
      if (code) *code = e->code;
      return 1;
    }
  }
  return 0;
}

int iSfSurfBorderLinesCodeCount(const SfSurfBorderLines* list) {
  int runs = 0;
  // Counts the last entry of each run: codes 1, 1, 2, 1 give 3, as the separated 1 is a run of its
  // own.
  for (SfSurfBorderLine* e = L::First(list); e; e = L::Next(e))
    if (!pSfSurfBorderLineNextSameCode(e)) ++runs;
  return runs;
}

SfSurfBorderLine* pSfSurfBorderLineRunFirst(const SfSurfBorderLines* list, int n) {
  if (n < 0) return nullptr;
  SfSurfBorderLine* e = L::First(list);
  // Each turn goes to the last entry of the current run and steps past it. For codes 1, 1, 2 and n
  // = 1 it ends at the 2; n = 2 runs off the end and gives null.
  for (int run = 0; e && run < n; ++run) {
    while (pSfSurfBorderLineNextSameCode(e)) e = L::Next(e);
    e = L::Next(e);
  }
  return e;
}

SfSurfBorderLine* pSfSurfBorderLineNthOfCode(const SfSurfBorderLines* list, int code, int n) {
  if (n < 0) return nullptr;
  // The code is tested first, so n counts down only on matching entries.
  for (SfSurfBorderLine* e = L::First(list); e; e = L::Next(e))
    if (e->code == code && n-- == 0) return e;
  return nullptr;
}

int iSfSurfBorderLineCodeRunCount(const SfSurfBorderLines* list, int code) {
  int n = 0;
  for (SfSurfBorderLine* e = pSfSurfBorderLineFirstOfCode(list, code); e; e = pSfSurfBorderLineNextSameCode(e)) ++n;
  return n;
}

int iSfSurfBorderLineRunIndex(const SfSurfBorderLines* list, const SfSurfBorderLine* e) {
  if (!e) return -1;
  int run = 0;
  for (SfSurfBorderLine* o = L::First(list); o; o = L::Next(o)) {
    if (o == e) return run;
    // The count rises after the last entry of a run has been compared, so that entry still gets
    // its own run's index.
    if (!pSfSurfBorderLineNextSameCode(o)) ++run;
  }
  return -1;
}

int iSfSurfBorderLineIndexInCode(const SfSurfBorderLines* list, const SfSurfBorderLine* e, int code) {
  if (!e) return -1;
  int i = 0;
  // The walk ends at the first entry of another code, so an e that stands in a later run of the
  // same code gives -1.
  for (SfSurfBorderLine* o = pSfSurfBorderLineFirstOfCode(list, code); o; o = pSfSurfBorderLineNextSameCode(o), ++i)
    if (o == e) return i;
  return -1;
}
