// The shapes shared by the chainage-sorted design tables, written once as templates; each table's
// C-style operations are instances of them (see design/rangetables.h).
//
// Range record: a plain struct that begins with {SLinkNode link; double from; double to;} and carries
// its payload after that. Records are allocated zeroed from the heap (the lists have no pool) and own no
// further memory, so a byte copy is a full copy.
// Range table: a header allocated zeroed that holds one SLinkList (one-list tables, member `list`) or
// two (two-sided tables: `left` is side 1, `right` side 2), plus optional scalar fields. Its
// TableTraits specialisation names the record type, the lists and what create and copy add.
// List handle L: the operations on one list take the table itself for one-list tables and an SLinkList
// (from GetLeft/GetRight) for two-sided ones.
//
// Order: a list is in ascending from as long as records come in through Insert (which puts a record
// behind every record with an equal or smaller from) or the list has been sorted. The sort is a stable
// merge that moves a record in front of another only when that other's from is strictly greater, so it
// never relies on the tolerance compare being transitive (it is not) and equal froms keep their order.
// Finding by chainage uses closed intervals compared exactly, without tolerance.
//
// Null handling: readers given a null table, list or record give null, -1 (positions) or the undefined
// value -99999 (fields); mutators given a null table, list or record do nothing.
#pragma once

#include <cstdlib>
#include <type_traits>

#include "foundation/geo.h"
#include "foundation/linklist.h"
#include "roaddb/partcode.h"

inline bool boSfTableIsDefined(double v) { return v > kSfDefinedAbove; }

// Stable merge sort of a singly linked list: a is put behind b only when greater(a, b) returns a value
// greater than 0. greater receives pointers to the two object pointers, as a qsort comparator does.
void vSfTableSortStable(SLinkList* list, LinkCompare greater);

namespace sftable {

template <class M>
struct Member;
template <class C, class F>
struct Member<F C::*> {
  using Record = C;
  using Field = F;
};
template <auto F>
using RecordOf = typename Member<decltype(F)>::Record;
template <auto F>
using FieldOf = typename Member<decltype(F)>::Field;

template <class F>
constexpr F Undefined() {
  return static_cast<F>(kSfUndefinedD);
}

// Plain accessors of one field.
template <auto F>
FieldOf<F> Get(const RecordOf<F>* e) {
  return e ? e->*F : Undefined<FieldOf<F>>();
}
template <auto F>
void Set(RecordOf<F>* e, FieldOf<F> v) {
  if (e) e->*F = v;
}
// Stores a fixed value, for the switch-on setters.
template <auto F, FieldOf<F> V>
void SetTo(RecordOf<F>* e) {
  if (e) e->*F = V;
}

// Values a new record gets beside the zero fill; specialised by records with other defaults.
template <class E>
struct RecordDefaults {
  static void Apply(E*) {}
};

// Operations on one list of range records E, reached through the handle L.
template <class E, class L>
struct RangeList {
  static SLinkList* List(const L* l) {
    if constexpr (std::is_same_v<L, SLinkList>)
      return const_cast<SLinkList*>(l);
    else
      return l ? const_cast<SLinkList*>(&l->list) : nullptr;
  }

  static E* First(const L* l) {
    const SLinkList* s = List(l);
    return s ? static_cast<E*>(s->first) : nullptr;
  }
  static E* Next(const E* e) { return static_cast<E*>(pSLinkGetNext(e)); }
  static E* Last(const L* l) {
    const SLinkList* s = List(l);
    return s ? static_cast<E*>(s->last) : nullptr;
  }

  // A record with the type's defaults in front of before, appended when before is null.
  static E* NewBefore(L* l, E* before) {
    SLinkList* s = List(l);
    if (!s) return nullptr;
    E tmpl{};
    RecordDefaults<E>::Apply(&tmpl);
    return static_cast<E*>(pSLinkAddObj(s, before, &tmpl));
  }

  // A new record behind every record whose from is not greater than from; its range is (from, 0.0).
  static E* Insert(L* l, double from) {
    E* before = First(l);
    while (before && !(before->from > from)) before = Next(before);
    E* e = NewBefore(l, before);
    if (e) {
      e->from = from;
      e->to = 0.0;
    }
    return e;
  }

  static double* GetRange(double* range, const E* e) {
    if (!range) return nullptr;
    range[0] = e ? e->from : kSfUndefinedD;
    range[1] = e ? e->to : kSfUndefinedD;
    return range;
  }
  static void SetRange(E* e, const double* range) {
    if (!e || !range) return;
    e->from = range[0];
    e->to = range[1];
  }

  static bool Holds(const E* e, double x) { return e->from <= x && x <= e->to; }

  // The first record whose closed range holds x.
  static E* FindAt(const L* l, double x) {
    for (E* e = First(l); e; e = Next(e))
      if (Holds(e, x)) return e;
    return nullptr;
  }
  // The last record whose closed range holds x, looking no further than the first record starting
  // beyond x.
  static E* FindLastAt(const L* l, double x) {
    E* found = nullptr;
    for (E* e = First(l); e && !(e->from > x); e = Next(e))
      if (Holds(e, x)) found = e;
    return found;
  }

  // Comparator over record pointers: 1 when a's from is strictly greater than b's, else 0 when the two
  // are equal within the tolerance, else -1. Not transitive: only its "greater" answer may order a list.
  static int Compare(const void* a, const void* b) {
    const E* x = *static_cast<const E* const*>(a);
    const E* y = *static_cast<const E* const*>(b);
    if (x->from > y->from) return 1;
    return boGeoEqual(x->from, y->from) ? 0 : -1;
  }
  static void Sort(L* l) {
    if (SLinkList* s = List(l)) vSfTableSortStable(s, &Compare);
  }

  static void Remove(L* l, E* e) {
    SLinkList* s = List(l);
    if (s && e) vSLinkDeleteObj(s, e);
  }
  static int IndexOf(const L* l, const E* e) {
    int i = 0;
    for (E* o = First(l); o; o = Next(o), ++i)
      if (o == e) return i;
    return -1;
  }
};

// What a table type adds to the shape; every range table specialises it with
//   using Record = ...;  static constexpr SLinkList T::* kLists[] = {...};
// and may define OnCreate(T*) and OnCopy(T* dst, const T* src) for its scalar fields.
template <class T>
struct TableTraits;

template <class T>
struct RangeTable {
  using Traits = TableTraits<T>;
  using Record = typename Traits::Record;

  static T* Create() {
    T* t = static_cast<T*>(std::calloc(1, sizeof(T)));
    if (!t) return nullptr;
    for (auto m : Traits::kLists) vSLinkInit(&(t->*m), sizeof(Record), nullptr);
    if constexpr (requires { Traits::OnCreate(t); }) Traits::OnCreate(t);
    return t;
  }
  static void Delete(T** t) {
    if (!t || !*t) return;
    for (auto m : Traits::kLists) vSLinkFreeAll(&((*t)->*m));
    std::free(*t);
    *t = nullptr;
  }
  static void Copy(T* dst, const T* src) {
    if (!dst || !src || dst == src) return;
    for (auto m : Traits::kLists) {
      vSLinkFreeAll(&(dst->*m));
      pSLinkCopy(&(src->*m), &(dst->*m), nullptr);
    }
    if constexpr (requires { Traits::OnCopy(dst, src); }) Traits::OnCopy(dst, src);
  }
  // Any list holds a record.
  static bool HasData(const T* t) {
    if (!t) return false;
    for (auto m : Traits::kLists)
      if ((t->*m).first) return true;
    return false;
  }

  // Two-sided tables: the side lists.
  static SLinkList* GetLeft(const T* t) { return t ? const_cast<SLinkList*>(&t->left) : nullptr; }
  static SLinkList* GetRight(const T* t) { return t ? const_cast<SLinkList*>(&t->right) : nullptr; }
  static void SortBoth(T* t) {
    if (!t) return;
    for (auto m : Traits::kLists) RangeList<Record, SLinkList>::Sort(&(t->*m));
  }
};

// Side value of a record that holds a left and a right value, where zero means no value: side 2 gives
// the right value unless it is undefined, in which case it falls back to side 1; side 1 gives the left
// value; zero (within the tolerance) and undefined values give -99999, as does any other side.
template <auto Left, auto Right>
double SideValue(const RecordOf<Left>* e, int side) {
  if (!e) return kSfUndefinedD;
  auto orNone = [](double v) { return boSfTableIsDefined(v) && !boGeoEqual(v, 0.0) ? v : kSfUndefinedD; };
  if (side == kSfSideRight && boSfTableIsDefined(e->*Right)) return orNone(e->*Right);
  if (side == kSfSideLeft || side == kSfSideRight) return orNone(e->*Left);
  return kSfUndefinedD;
}

}  // namespace sftable
