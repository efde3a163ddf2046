/*
 * Keeps a left and a right list of boundary entries along the chainage and answers which code,
 * distance and alignment line hold at a given chainage. List handling goes to the run-list
 * template, so the table functions mostly apply one operation to both sides. The lookups walk a
 * side from its front and stop at the first entry at or beyond the chainage, which finds the right
 * one only while chainages ascend within their runs. After chainages are changed in place, a sort
 * therefore has to come before the next lookup.
 */
#include "design/sideboundary.h"

#include <cstdlib>
#include <utility>

#include "roaddb/sfdb.h"

namespace {

using R = SfSideBoundaryRun;

template <typename T, typename V>
void Put(T* out, V v) {
  if (out) *out = static_cast<T>(v);
}

// An entry that carries neither a code, a distance nor an alignment line.
bool IsEmpty(const SfSideBoundary* e) {
  return !boSfTableIsDefined(e->distance) && e->code == kSfUndefined && e->alignId < -99997;
}

bool IsAligned(const SfSideBoundary* e) { return e->alignId > kSfDefinedAbove; }

// Breaks between two runs stay, because each loop stops at the first entry with a chainage; a list
// holding nothing but breaks ends up empty.
void TrimList(SfSideBoundaryList* l) {
  while (R::First(l) && R::IsBreak(R::First(l))) R::Remove(l, R::First(l));
  while (R::Last(l) && R::IsBreak(R::Last(l))) R::Remove(l, R::Last(l));
}

// Compares pairwise in list order, so the same entries in another order count as different; breaks
// take part like other entries.
bool ListsEqual(const SfSideBoundaryList* a, const SfSideBoundaryList* b) {
  const SfSideBoundary* x = R::First(a);
  const SfSideBoundary* y = R::First(b);
  for (; x && y; x = R::Next(x), y = R::Next(y))
    if (!boGeoEqual(x->chainage, y->chainage) || x->code != y->code || !boGeoEqual(x->distance, y->distance) ||
        x->alignId != y->alignId)
      return false;
  // A longer list leaves one pointer set here and counts as different.
  return !x && !y;
}

}  // namespace

// The road database holds SIDEBOUNDARIES through these hooks.
SfPartHooks<SfSideBoundaries> SfSideBoundariesPartHooks() {
  return {
      .create = [](int) { return SfSideBoundariesCreate(); },
      .free = vSfSideBoundariesDelete,
      .copy = [](SfSideBoundaries* dst, const SfSideBoundaries* src, SfDb*) { vSfSideBoundariesCopy(dst, src); },
      .equal = boSfSideBoundariesEqual,
  };
}

SfSideBoundaries* SfSideBoundariesCreate() {
  auto* t = static_cast<SfSideBoundaries*>(std::calloc(1, sizeof(SfSideBoundaries)));
  if (!t) return nullptr;
  vDLinkInit(&t->left, sizeof(SfSideBoundary), nullptr);
  vDLinkInit(&t->right, sizeof(SfSideBoundary), nullptr);
  return t;
}

void vSfSideBoundariesClear(SfSideBoundaries* t) {
  if (!t) return;
  vDLinkFreeAll(&t->left);
  vDLinkFreeAll(&t->right);
}

void vSfSideBoundariesDelete(SfSideBoundaries** t) {
  if (!t || !*t) return;
  // The entries are heap blocks of their own, so they go before the header that leads to them.
  vSfSideBoundariesClear(*t);
  std::free(*t);
  *t = nullptr;
}

void vSfSideBoundariesCopy(SfSideBoundaries* dst, const SfSideBoundaries* src) {
  if (!dst || !src || dst == src) return;
  R::CopyBytes(&dst->left, &src->left);
  R::CopyBytes(&dst->right, &src->right);
}

int boSfSideBoundariesHasEntries(const SfSideBoundaries* t) { return t && (t->left.first || t->right.first) ? 1 : 0; }

bool boSfSideBoundariesEqual(const SfSideBoundaries* a, const SfSideBoundaries* b) {
  if (!a || !b) return a == b;
  return ListsEqual(&a->left, &b->left) && ListsEqual(&a->right, &b->right);
}

void vSfSideBoundariesSwapSides(SfSideBoundaries* t) {
  if (t) std::swap(t->left, t->right);  // the entries do not point back at their header
}

void vSfSideBoundariesSort(SfSideBoundaries* t) {
  if (!t) return;
  R::Sort(&t->left);
  R::Sort(&t->right);
}

void vSfSideBoundariesTrimUndefined(SfSideBoundaries* t) {
  if (!t) return;
  TrimList(&t->left);
  TrimList(&t->right);
}

void vSfSideBoundariesDropAligned(SfSideBoundaries* t) {
  if (!t) return;
  for (SfSideBoundaryList* l : {&t->left, &t->right})
    for (SfSideBoundary* e = R::First(l); e;) {
      // Fetched first, because Remove deletes e together with its link.
      SfSideBoundary* next = R::Next(e);
      if (IsAligned(e)) R::Remove(l, e);
      e = next;
    }
  // Removal can bring a break to an end: from an aligned entry at 10, a break and a plain entry at
  // 50, only the entry at 50 is left after trimming.
  vSfSideBoundariesTrimUndefined(t);
}

SfSideBoundaryList* pSfSideBoundariesGetLeft(const SfSideBoundaries* t) {
  return t ? const_cast<SfSideBoundaryList*>(&t->left) : nullptr;
}

SfSideBoundaryList* pSfSideBoundariesGetRight(const SfSideBoundaries* t) {
  return t ? const_cast<SfSideBoundaryList*>(&t->right) : nullptr;
}

void vSfSideBoundaryGet(const SfSideBoundary* e, double* chainage, int* code, double* distance, int* alignId) {
  Put(chainage, dSfSideBoundaryGetChainage(e));
  Put(code, iSfSideBoundaryGetCode(e));
  Put(distance, dSfSideBoundaryGetDistance(e));
  Put(alignId, iSfSideBoundaryGetAlignId(e));
}

// The entry keeps its place in the list, so a new chainage can break the ascending order.
void vSfSideBoundarySet(SfSideBoundary* e, double chainage, int code, double distance, int alignId) {
  if (!e) return;
  e->chainage = chainage;
  e->code = code;
  e->distance = distance;
  e->alignId = alignId;
}

void vSfSideBoundaryCopy(SfSideBoundary* dst, const SfSideBoundary* src) {
  // Goes value by value because a struct assignment would overwrite dst's links as well.
  if (dst && src) vSfSideBoundarySet(dst, src->chainage, src->code, src->distance, src->alignId);
}

// The entry at or beyond x is looked for with the tolerance, so that a chainage just past the last
// entry still takes that entry's values, as one just before it does.
int boSfSideBoundaryValueAt(const SfSideBoundaryList* list, double x, int* code, double* distance, int* alignId) {
  const SfSideBoundary* e = R::FindFromTol(list, x);
  if (!e) return 0;
  if (boGeoEqual(e->chainage, x)) {
    Put(code, e->code);
    Put(distance, e->distance);
  } else {
    // With entries at 100 and 200, x = 150 stops at e = 200 and p is the entry at 100. Ahead of
    // the first entry there is no p, and p may be an empty break; both give 0 with the outputs
    // untouched.
    const SfSideBoundary* p = R::Prev(e);
    if (!p || IsEmpty(e) || IsEmpty(p)) return 0;
    if (p->code != e->code || p->alignId != e->alignId) return 0;
    // An interval no longer than the tolerance offers no usable length to interpolate over.
    if (boGeoEqual(p->chainage, e->chainage)) return 0;
    Put(code, e->code);
    Put(distance, dGeoInterpolate(p->chainage, e->chainage, p->distance, e->distance, x));
  }
  Put(alignId, e->alignId);
  return 1;
}

int boSfSideBoundaryDefinedAt(const SfSideBoundaryList* list, double x) {
  const SfSideBoundary* e = R::FindFromTol(list, x);
  return e && (boGeoEqual(e->chainage, x) || R::Prev(e)) ? 1 : 0;
}

int boSfSideBoundariesUseAlignAt(const SfSideBoundaries* t, int alignId, double x) {
  if (!t) return 0;
  for (const SfSideBoundaryList* l : {&t->left, &t->right}) {
    if (!boSfSideBoundaryDefinedAt(l, x)) continue;
    for (const SfSideBoundary* e = R::First(l); e; e = R::Next(e))
      if (e->alignId == alignId) return 1;
  }
  return 0;
}
