// The shape shared by the design tables that hold one record per road layer (KORVA special gradings,
// closed ditches, string-line layers): a singly linked list of records in ascending layer number.
//
// Record: a plain struct that begins with an SLinkNode and holds an SfLayerId field. Records may own
// further memory; the tables free it themselves before they unlink a record.
//
// Order: a record added for a layer goes in front of the first record with a strictly greater layer
// number, so records of equal number keep the order they came in. Finding a layer compares the whole
// identifier (kind and number).
//
// Null handling: readers given a null list or record give null or -1; Holds gives false.
#pragma once

#include "design/tableshape.h"
#include "roaddb/layerid.h"

namespace sflayer {

template <class E, SfLayerId E::*Id>
struct LayerList {
  static E* First(const SLinkList* l) { return l ? static_cast<E*>(l->first) : nullptr; }
  static E* Next(const E* e) { return static_cast<E*>(pSLinkGetNext(e)); }
  static int Number(const E* e) { return iSfLayerIdGetNumber(e->*Id); }

  // The record a new record of the layer number goes in front of; null: it is appended.
  static E* InsertPoint(const SLinkList* l, int number) {
    E* e = First(l);
    while (e && !(Number(e) > number)) e = Next(e);
    return e;
  }
  static E* Find(const SLinkList* l, SfLayerId id) {
    for (E* e = First(l); e; e = Next(e))
      if (boSfLayerIdEqual(e->*Id, id)) return e;
    return nullptr;
  }
  // Comparator over record pointers by layer number: 1 greater, 0 equal, -1 smaller.
  static int Compare(const void* a, const void* b) {
    const int x = Number(*static_cast<const E* const*>(a));
    const int y = Number(*static_cast<const E* const*>(b));
    return x > y ? 1 : x == y ? 0 : -1;
  }
  static int Count(const SLinkList* l) { return iSLinkCount(l); }
  static int IndexOf(const SLinkList* l, const E* e) {
    int i = 0;
    for (E* o = First(l); o; o = Next(o), ++i)
      if (o == e) return i;
    return -1;
  }
  static bool Holds(const SLinkList* l, const E* e) { return e && IndexOf(l, e) >= 0; }
};

}  // namespace sflayer
