/*
 * Keeps a list of entries by chainage for each side of the road, and edits, searches and
 * interpolates them. A run is not stored anywhere: it is worked out on each call by walking from
 * an entry to its neighbours until a break or an end of the list. Rows correspond across a run by
 * position, not by code, so the run-wide row edits turn a row into its index and apply that index
 * to the other entries. To read a value at a chainage, FindAt yields the entry that ends the
 * stretch, and the interpolation looks back to its predecessor.
 */
#include "design/landscaping.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kFindTolerance = 0.0001;  // chainage tolerance of the exact find and the row values
constexpr double kUnsetValue1 = 100.0;     // how interpolation reads an undefined first row value

bool Defined(double v) { return boSfTableIsDefined(v); }

// A null out means the caller does not want that result.
template <class T>
void Put(T* out, T v) {
  if (out) *out = v;
}

bool NearChainage(double c, double x) { return std::fabs(c - x) < kFindTolerance; }

// The other entries of e's run: the following ones until a break, then the preceding ones until a
// break. A break has none.
template <class Fn>
void ForOthersInRun(SfLandscaping* e, Fn fn) {
  // fn is not called for e itself, so callers change e on their own. The step to the neighbour is
  // read from o after fn returns, so fn must not free or unlink o.
  if (!e || !Defined(e->chainage)) return;
  for (SfLandscaping* o = pSfLandscapingNext(e); o && Defined(o->chainage); o = pSfLandscapingNext(o)) fn(o);
  for (SfLandscaping* o = pSfLandscapingPrev(e); o && Defined(o->chainage); o = pSfLandscapingPrev(o)) fn(o);
}

// The entry before e in its run, or null when e is a break or starts its run.
const SfLandscaping* RunPredecessor(const SfLandscaping* e) {
  if (!e || !Defined(e->chainage)) return nullptr;
  const SfLandscaping* p = pSfLandscapingPrev(e);
  return p && Defined(p->chainage) ? p : nullptr;
}

double Value1(const SfLandscapingRow* row) { return Defined(row->value1) ? row->value1 : kUnsetValue1; }

void FreeRows(SfLandscaping* e) { vDLinkFreeAll(&e->rows); }

void ClearList(DLinkList* list) {
  // Rows go first, while the entries can still be walked; once the entries are freed nothing leads
  // to their rows.
  for (SfLandscaping* e = pSfLandscapingFirst(list); e; e = pSfLandscapingNext(e)) FreeRows(e);
  vDLinkFreeAll(list);
}

void CopyList(DLinkList* dst, const DLinkList* src) {
  ClearList(dst);
  for (SfLandscaping* e = pSfLandscapingFirst(src); e; e = pSfLandscapingNext(e))
    vSfLandscapingCopy(pSfLandscapingAppend(nullptr, dst), e);
}

bool InRows(const SfLandscaping* e, const SfLandscapingRow* row) { return iSfLandscapingRowIndex(e, row) >= 0; }

}  // namespace

// ---- table ----------------------------------------------------------------------------------------

SfLandscapings* SfLandscapingsCreate() {
  auto* t = static_cast<SfLandscapings*>(std::calloc(1, sizeof(SfLandscapings)));
  if (!t) return nullptr;
  vDLinkInit(&t->left, sizeof(SfLandscaping), nullptr);
  vDLinkInit(&t->right, sizeof(SfLandscaping), nullptr);
  return t;
}

void vSfLandscapingsDelete(SfLandscapings** t) {
  if (!t || !*t) return;
  vSfLandscapingsClear(*t);
  std::free(*t);
  *t = nullptr;
}

void vSfLandscapingsClear(SfLandscapings* t) {
  if (!t) return;
  ClearList(&t->left);
  ClearList(&t->right);
}

void vSfLandscapingsCopy(void*, SfLandscapings* dst, const SfLandscapings* src) {
  // Copying a table onto itself has to stop here, because CopyList clears the target before it
  // reads the source.
  if (!dst || !src || dst == src) return;
  CopyList(&dst->left, &src->left);
  CopyList(&dst->right, &src->right);
}

void vSfLandscapingsSort(SfLandscapings* t) {
  if (!t) return;
  SfLandscapingRun::Sort(&t->left);
  SfLandscapingRun::Sort(&t->right);
}

void vSfLandscapingsSortList(DLinkList* list) { SfLandscapingRun::Sort(list); }

DLinkList* pSfLandscapingsGetLeft(const SfLandscapings* t) { return t ? const_cast<DLinkList*>(&t->left) : nullptr; }

DLinkList* pSfLandscapingsGetRight(const SfLandscapings* t) { return t ? const_cast<DLinkList*>(&t->right) : nullptr; }

// ---- entries --------------------------------------------------------------------------------------

SfLandscaping* pSfLandscapingAppend(SfLandscapings*, DLinkList* list) { return SfLandscapingRun::NewBefore(list, nullptr); }

void vSfLandscapingsRemove(DLinkList* list, SfLandscaping* e) {
  // Membership is checked before anything is freed, so an entry that is not in list keeps its
  // rows.
  if (SfLandscapingRun::IndexOf(list, e) < 0) return;
  FreeRows(e);
  vDLinkDeleteObj(list, e);
}

void vSfLandscapingCopy(SfLandscaping* dst, const SfLandscaping* src) {
  if (!dst || !src || dst == src) return;
  // Fields are assigned one by one rather than as a whole struct, so dst keeps its own link and
  // its place in its list.
  dst->chainage = src->chainage;
  dst->type = src->type;
  dst->method = src->method;
  dst->value = src->value;
  FreeRows(dst);
  pDLinkCopy(&src->rows, &dst->rows, nullptr);
}

int boSfLandscapingIsBreak(const SfLandscaping* e) { return e && !Defined(e->chainage) ? 1 : 0; }

void vSfLandscapingGet(const SfLandscaping* e, double* chainage, int* type, int* method, double* value) {
  // The getters accept a null e, so the requested outputs are written in that case too, with the
  // fallback values.
  Put(chainage, dSfLandscapingGetChainage(e));
  Put(type, iSfLandscapingGetType(e));
  Put(method, iSfLandscapingGetMethod(e));
  Put(value, dSfLandscapingGetValue(e));
}

void vSfLandscapingSet(SfLandscaping* e, double chainage, int type, int method, double value) {
  if (!e) return;
  // Changes this entry alone. An undefined chainage turns it into a break and so splits its run.
  e->chainage = chainage;
  e->type = type;
  e->method = method;
  e->value = value;
}

void vSfLandscapingSetRunType(SfLandscaping* e, int type) {
  if (!e) return;
  e->type = type;
  ForOthersInRun(e, [type](SfLandscaping* o) { o->type = type; });
}

void vSfLandscapingSetRunMethod(SfLandscaping* e, int method) {
  if (!e) return;
  e->method = method;
  ForOthersInRun(e, [method](SfLandscaping* o) { o->method = method; });
}

void vSfLandscapingSetRunValue(SfLandscaping* e, double value) {
  if (!e) return;
  e->value = value;
  ForOthersInRun(e, [value](SfLandscaping* o) { o->value = value; });
}

SfLandscaping* pSfLandscapingFindExact(const DLinkList* list, double x) {
  // Without the Defined test, a search for an undefined x would return a break.
  for (SfLandscaping* e = pSfLandscapingFirst(list); e; e = pSfLandscapingNext(e))
    if (Defined(e->chainage) && NearChainage(e->chainage, x)) return e;
  return nullptr;
}

SfLandscaping* pSfLandscapingFindAt(const DLinkList* list, double x) {
  // The tolerant match goes first: with entries at 0, 50 and 100, x = 50.00005 gives the entry at
  // 50, where the loop below would go on to 100. For x = 60 the result is 100, for x = 120 null.
  // The loop takes the first hit in list order, so it relies on ascending chainages within the
  // list.
  if (SfLandscaping* e = pSfLandscapingFindExact(list, x)) return e;
  for (SfLandscaping* e = pSfLandscapingFirst(list); e; e = pSfLandscapingNext(e))
    if (e->chainage >= x) return e;
  return nullptr;
}

int boSfLandscapingSameRows(const SfLandscaping* a, const SfLandscaping* b) {
  // Two entries without rows count as the same; a null entry matches nothing, not even another
  // null.
  if (!a || !b || iSfLandscapingRowCount(a) != iSfLandscapingRowCount(b)) return 0;
  for (auto *r = pSfLandscapingFirstRow(a), *s = pSfLandscapingFirstRow(b); r && s;
       r = pSfLandscapingRowNext(r), s = pSfLandscapingRowNext(s))
    if (!boGeoEqual(r->code, s->code)) return 0;
  return 1;
}

double dSfLandscapingValueAt(const SfLandscaping* e, double x) {
  const SfLandscaping* p = RunPredecessor(e);
  // Equal chainages must leave here, since their difference is the divisor below.
  if (!p || boGeoEqual(e->chainage, p->chainage)) return 0.0;
  if (!Defined(p->value) || !Defined(e->value)) return kSfUndefinedD;
  // With value 2 at 100 and 4 at 200, x = 150 gives 2 + 2 * 50 / 100 = 3. x is not clamped, so 250
  // extrapolates to 5.
  return p->value + (e->value - p->value) * (x - p->chainage) / (e->chainage - p->chainage);
}

int boSfLandscapingRowAt(const SfLandscaping* e, const SfLandscapingRow* row, double x, double* value1,
                         double* value2) {
  const int k = iSfLandscapingRowIndex(e, row);
  // A null e or row also ends up here, so both can be dereferenced below.
  if (k < 0) return 0;
  // Tested before the predecessor is needed, so the first entry of a run can still give its own
  // values.
  if (NearChainage(e->chainage, x)) {
    Put(value1, Value1(row));
    Put(value2, row->value2);
    return 1;
  }
  const SfLandscaping* p = RunPredecessor(e);
  const SfLandscapingRow* q = pSfLandscapingNthRow(p, k);
  // Without a predecessor q is null as well, so testing q first keeps p from being dereferenced.
  if (!q || boGeoEqual(e->chainage, p->chainage)) return 0;
  const double t = (x - p->chainage) / (e->chainage - p->chainage);
  // An undefined value1 in q and 40 in row give 100 + (40 - 100) * 0.5 = 70 halfway.
  Put(value1, Value1(q) + (Value1(row) - Value1(q)) * t);
  // An undefined second value stays undefined rather than being blended with -99999.
  Put(value2, Defined(q->value2) && Defined(row->value2) ? q->value2 + (row->value2 - q->value2) * t : kSfUndefinedD);
  return 1;
}

// ---- rows -----------------------------------------------------------------------------------------

SfLandscapingRow* pSfLandscapingFirstRow(const SfLandscaping* e) {
  return e ? static_cast<SfLandscapingRow*>(e->rows.first) : nullptr;
}

SfLandscapingRow* pSfLandscapingLastRow(const SfLandscaping* e) {
  return e ? static_cast<SfLandscapingRow*>(e->rows.last) : nullptr;
}

SfLandscapingRow* pSfLandscapingRowNext(const SfLandscapingRow* row) {
  return static_cast<SfLandscapingRow*>(pDLinkGetNext(row));
}

SfLandscapingRow* pSfLandscapingRowPrev(const SfLandscapingRow* row) {
  return static_cast<SfLandscapingRow*>(pDLinkGetPrev(row));
}

SfLandscapingRow* pSfLandscapingNewRow(SfLandscaping* e, SfLandscapingRow* before) {
  if (!e) return nullptr;
  // A row of another entry must not serve as the insertion point in this list, so it is treated as
  // null and the new row is appended.
  if (before && !InRows(e, before)) before = nullptr;
  return static_cast<SfLandscapingRow*>(pDLinkAddObj(&e->rows, before, nullptr));
}

void vSfLandscapingRemoveRow(SfLandscaping* e, SfLandscapingRow* row) {
  // The caller must pass a row that belongs to e.
  if (e && row) vDLinkDeleteObj(&e->rows, row);
}

SfLandscapingRow* pSfLandscapingNthRow(const SfLandscaping* e, int n) {
  return e ? static_cast<SfLandscapingRow*>(pDLinkGetNth(&e->rows, n)) : nullptr;
}

int iSfLandscapingRowCount(const SfLandscaping* e) { return e ? iDLinkCount(&e->rows) : 0; }

int iSfLandscapingRowIndex(const SfLandscaping* e, const SfLandscapingRow* row) {
  int i = 0;
  for (auto* r = pSfLandscapingFirstRow(e); r; r = pSfLandscapingRowNext(r), ++i)
    if (r == row) return i;
  return -1;
}

SfLandscapingRow* pSfLandscapingFindRowFrom(const SfLandscaping* e, double code) {
  // The first hit in list order, which is the lowest matching code only if the rows ascend: with
  // codes 10, 30, 20, a search from 15 gives 30.
  for (auto* r = pSfLandscapingFirstRow(e); r; r = pSfLandscapingRowNext(r))
    if (r->code >= code) return r;
  return nullptr;
}

void vSfLandscapingRowGet(const SfLandscapingRow* row, double* code, double* value1, double* value2) {
  Put(code, dSfLandscapingRowGetCode(row));
  Put(value1, dSfLandscapingRowGetValue1(row));
  Put(value2, dSfLandscapingRowGetValue2(row));
}

void vSfLandscapingRowSet(SfLandscapingRow* row, double code, double value1, double value2) {
  if (!row) return;
  row->code = code;
  row->value1 = value1;
  row->value2 = value2;
}

SfLandscapingRow* pSfLandscapingInsertRowInRun(SfLandscaping* e, SfLandscapingRow* before) {
  if (!e) return nullptr;
  // With before at position 1, each other entry that has a row 1 gets the new row there and its
  // old row 1 moves to 2, so positions keep matching across the run.
  const int k = iSfLandscapingRowIndex(e, before);
  // NthRow of -1 is null, so every other entry then appends.
  ForOthersInRun(e, [k](SfLandscaping* o) { pSfLandscapingNewRow(o, pSfLandscapingNthRow(o, k)); });
  return pSfLandscapingNewRow(e, before);
}

void vSfLandscapingRemoveRunRow(DLinkList* list, SfLandscaping* e, int k) {
  if (SfLandscapingRun::IndexOf(list, e) < 0 || !Defined(e->chainage)) return;
  // Going back to the start of the run lets a single forward pass cover e and its neighbours on
  // both sides. Entries without a row k are left unchanged.
  SfLandscaping* first = e;
  while (RunPredecessor(first)) first = pSfLandscapingPrev(first);
  for (SfLandscaping* o = first; o && Defined(o->chainage); o = pSfLandscapingNext(o))
    vSfLandscapingRemoveRow(o, pSfLandscapingNthRow(o, k));
}

void vSfLandscapingSetRunRowCode(SfLandscaping* e, SfLandscapingRow* row, double code) {
  if (!row) return;
  row->code = code;
  const int k = iSfLandscapingRowIndex(e, row);
  // The row has its new code by now even if it is not in e; without a position there is nothing to
  // match in the other entries.
  if (k < 0) return;
  ForOthersInRun(e, [k, code](SfLandscaping* o) { vSfLandscapingRowSetCode(pSfLandscapingNthRow(o, k), code); });
}
