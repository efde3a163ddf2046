// The shape shared by the design tables whose records each sit at one chainage (run tables), written
// once as a template over the record type and its chainage field.
//
// Run record: a plain struct that begins with a DLinkNode and holds a double chainage field; records are
// allocated zeroed from the heap (the lists have no pool). A record whose chainage is undefined
// (-99999) is a break: it separates runs, and within a run chainages ascend.
//
// Order: Insert puts a new record behind every record whose chainage is not greater (equal chainages
// keep the order they came in); InsertBeforeEqual puts it in front of records at the same chainage.
// Sort is a bubble sort over adjacent pairs that swaps only when both chainages are defined and the
// first is strictly greater: breaks never move, no record crosses a break, and equal chainages keep
// their order. Finding from or after a chainage compares exactly.
//
// Null handling: readers given a null list or record give null or -1; mutators do nothing.
#pragma once

#include "design/tableshape.h"

namespace sfrun {

template <class E, double E::*Chainage>
struct RunList {
  static E* First(const DLinkList* l) { return l ? static_cast<E*>(l->first) : nullptr; }
  static E* Last(const DLinkList* l) { return l ? static_cast<E*>(l->last) : nullptr; }
  static E* Next(const E* e) { return static_cast<E*>(pDLinkGetNext(e)); }
  static E* Prev(const E* e) { return static_cast<E*>(pDLinkGetPrev(e)); }

  static bool IsBreak(const E* e) { return !boSfTableIsDefined(e->*Chainage); }

  // A record with the type's defaults in front of before, appended when before is null.
  static E* NewBefore(DLinkList* l, E* before) {
    if (!l) return nullptr;
    E tmpl{};
    sftable::RecordDefaults<E>::Apply(&tmpl);
    return static_cast<E*>(pDLinkAddObj(l, before, &tmpl));
  }

  // A new record at chainage x behind every record whose chainage is not greater than x.
  static E* Insert(DLinkList* l, double x) {
    E* before = First(l);
    while (before && !(before->*Chainage > x)) before = Next(before);
    return NewAt(l, before, x);
  }
  // A new record at chainage x in front of the first record whose chainage is x or greater.
  static E* InsertBeforeEqual(DLinkList* l, double x) {
    E* before = First(l);
    while (before && before->*Chainage < x) before = Next(before);
    return NewAt(l, before, x);
  }

  // The first record whose chainage is x or greater / strictly greater than x.
  static E* FindFrom(const DLinkList* l, double x) {
    E* e = First(l);
    while (e && e->*Chainage < x) e = Next(e);
    return e;
  }
  static E* FindAfter(const DLinkList* l, double x) {
    E* e = First(l);
    while (e && !(e->*Chainage > x)) e = Next(e);
    return e;
  }
  // The first record whose chainage is x or greater, or equal to x within the tolerance.
  static E* FindFromTol(const DLinkList* l, double x) {
    E* e = First(l);
    while (e && e->*Chainage < x && !boGeoEqual(e->*Chainage, x)) e = Next(e);
    return e;
  }

  // Comparator over record pointers: 1 when a's chainage is strictly greater, 0 when the two are equal
  // within the tolerance, else -1.
  static int Compare(const void* a, const void* b) {
    const E* x = *static_cast<const E* const*>(a);
    const E* y = *static_cast<const E* const*>(b);
    if (x->*Chainage > y->*Chainage) return 1;
    return boGeoEqual(x->*Chainage, y->*Chainage) ? 0 : -1;
  }

  static void Sort(DLinkList* l) {
    const int n = Count(l);
    for (int pass = 0; pass < n - 1; ++pass) {
      bool swapped = false;
      E* a = First(l);
      for (int k = 0; a && k < n - 1 - pass; ++k) {
        E* b = Next(a);
        if (!b) break;
        if (!IsBreak(a) && !IsBreak(b) && a->*Chainage > b->*Chainage) {
          vDLinkMoveObj(l, a, Next(b));  // a goes behind b and meets the next pair
          swapped = true;
        } else {
          a = b;
        }
      }
      if (!swapped) break;
    }
  }

  static void Remove(DLinkList* l, E* e) {
    if (l && e) vDLinkDeleteObj(l, e);
  }
  static int Count(const DLinkList* l) { return iDLinkCount(l); }
  static int IndexOf(const DLinkList* l, const E* e) {
    int i = 0;
    for (E* o = First(l); o; o = Next(o), ++i)
      if (o == e) return i;
    return -1;
  }
  // Replaces dst's records by byte copies of src's (records owning no further memory only).
  static void CopyBytes(DLinkList* dst, const DLinkList* src) {
    if (!dst || !src || dst == src) return;
    vDLinkFreeAll(dst);
    pDLinkCopy(src, dst, nullptr);
  }

 private:
  static E* NewAt(DLinkList* l, E* before, double x) {
    E* e = NewBefore(l, before);
    if (e) e->*Chainage = x;
    return e;
  }
};

}  // namespace sfrun
