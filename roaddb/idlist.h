// Lists of records kept in ascending id order, as the mass-type and annotation-type lists hold them.
//
// A list type holds `SLinkList list` of heap records and an `int32_t kind`; a record begins with its
// SLinkNode and carries an `int id`. Ids are unique within a list; adding keeps the order. The record
// type decides what its fields own: callers pass its release, init and copy functions, so these
// templates only walk, link and unlink.
#pragma once

#include <cstdlib>

#include "foundation/linklist.h"

namespace sf_idlist {

template <class Rec, class List>
Rec* First(const List* list) {
  return list ? static_cast<Rec*>(list->list.first) : nullptr;
}

template <class Rec>
Rec* Next(const Rec* rec) {
  return static_cast<Rec*>(pSLinkGetNext(rec));
}

// A new empty list of kind (null: out of memory).
template <class Rec, class List>
List* Create(int kind) {
  auto* list = static_cast<List*>(std::calloc(1, sizeof(List)));
  if (!list) return nullptr;
  vSLinkInit(&list->list, sizeof(Rec), nullptr);
  list->kind = kind;
  return list;
}

// Releases what every record owns, then unlinks and frees the records.
template <class Rec, class List>
void Clear(List* list, void (*release)(Rec*)) {
  if (!list) return;
  for (Rec* r = First<Rec>(list); r; r = Next(r)) release(r);
  vSLinkFreeAll(&list->list);
}

// Clears and frees *list and nulls the handle.
template <class List>
void Free(List** list, void (*clear)(List*)) {
  if (!list || !*list) return;
  clear(*list);
  std::free(*list);
  *list = nullptr;
}

// A new record made by init in front of before (null appends).
template <class Rec, class List>
Rec* NewRecord(List* list, Rec* before, void (*init)(Rec*)) {
  if (list->list.objSize == 0) vSLinkInit(&list->list, sizeof(Rec), nullptr);
  auto* rec = static_cast<Rec*>(pSLinkAddObj(&list->list, before, nullptr));
  if (rec) init(rec);
  return rec;
}

template <class Rec, class List>
Rec* Find(const List* list, int id) {
  for (Rec* r = First<Rec>(list); r; r = Next(r))
    if (r->id == id) return r;
  return nullptr;
}

// The first record of an id greater than id (null: none, append).
template <class Rec, class List>
Rec* FirstAbove(const List* list, int id) {
  Rec* r = First<Rec>(list);
  while (r && r->id <= id) r = Next(r);
  return r;
}

// A new record of id at its place in the order; null when the id is taken.
template <class Rec, class List>
Rec* Add(List* list, int id, void (*init)(Rec*)) {
  if (!list || Find<Rec>(list, id)) return nullptr;
  Rec* rec = NewRecord(list, FirstAbove<Rec>(list, id), init);
  if (rec) rec->id = id;
  return rec;
}

template <class Rec, class List>
int MaxId(const List* list) {
  int max = 0;
  for (const Rec* r = First<Rec>(list); r; r = Next(r))
    if (r->id > max) max = r->id;
  return max;
}

// Whether a holds an id that b lacks.
template <class Rec, class List>
bool AnyMissing(const List* a, const List* b) {
  for (const Rec* r = First<Rec>(a); r; r = Next(r))
    if (!Find<Rec>(b, r->id)) return true;
  return false;
}

// Copies every record of src over the record of its id in dst, adding the ones dst lacks.
template <class Rec, class List>
void Merge(List* dst, const List* src, Rec* (*add)(List*, int), void (*copy)(Rec*, const Rec*)) {
  if (!dst || dst == src) return;
  for (const Rec* r = First<Rec>(src); r; r = Next(r)) {
    Rec* target = Find<Rec>(dst, r->id);
    if (!target) target = add(dst, r->id);
    if (target) copy(target, r);
  }
}

// Whether a and b hold the same kind and records equal pair by pair (two nulls are equal).
template <class Rec, class List, class Equal>
bool ListsEqual(const List* a, const List* b, Equal equal) {
  if (!a || !b) return a == b;
  if (a->kind != b->kind || iSLinkCount(&a->list) != iSLinkCount(&b->list)) return false;
  const Rec* ra = First<Rec>(a);
  const Rec* rb = First<Rec>(b);
  for (; ra && rb; ra = Next(ra), rb = Next(rb))
    if (!equal(ra, rb)) return false;
  return true;
}

// Unlinks and frees rec after release when it belongs to list; does nothing otherwise.
template <class Rec, class List>
void Remove(List* list, Rec* rec, void (*release)(Rec*)) {
  if (!list || !rec) return;
  bool found = false;
  for (Rec* r = First<Rec>(list); r && !found; r = Next(r)) found = r == rec;
  if (!found) return;
  release(rec);
  vSLinkDeleteObj(&list->list, rec);
}

}  // namespace sf_idlist
