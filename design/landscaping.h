// Landscapings (LANDSCAPINGS): per side of the road, how the terrain beside it is shaped.
//
// Each side (1 left, 2 right) is a run table (design/runtable.h) of entries at chainages, each with a
// type, a method (1, 2 or 3: how the value is applied), a value and a list of rows that give, per part
// code (held as a number), two values. An entry with an undefined chainage is a break. All entries of
// one run are meant to share type, method, value and row structure; the run-wide operations keep them
// so. A break belongs to no run: run-wide operations on a break touch that entry alone, and values are
// never interpolated across a break.
//
// Lookups: FindExact takes the first entry with a defined chainage within 0.0001; FindAt that, else
// the first entry at or after the chainage. Interpolation reads an undefined first row value as 100.
//
// Ownership: the table owns its entries and their rows; the lists have no pool. Copies are deep; a
// copy onto itself leaves the target as it is.
// Null handling: readers given a null table, list, entry or row give null, 0, -1 or -99999; mutators
// do nothing.
#pragma once

#include <cstdint>

#include "design/design.h"
#include "design/runtable.h"

struct SfLandscapingRow {
  DLinkNode link;  // neighbours in the entry
  double code;     // part code held as a number
  double value1;   // first value, -99999 undefined (read as 100 by the interpolation)
  double value2;   // second value
};

struct SfLandscaping {
  DLinkNode link;    // neighbours along the road
  double chainage;   // chainage; undefined marks a break
  int32_t type;      // type
  int32_t method;    // 1, 2 or 3: how the value is applied
  double value;      // value, -99999 undefined
  DLinkList rows;    // SfLandscapingRow, owned
};

struct SfLandscapings {
  DLinkList left;   // side 1
  DLinkList right;  // side 2
};

// A new entry starts with an empty row list.
template <>
struct sftable::RecordDefaults<SfLandscaping> {
  static void Apply(SfLandscaping* e) { vDLinkInit(&e->rows, sizeof(SfLandscapingRow), nullptr); }
};

SfLandscapings* SfLandscapingsCreate();
void vSfLandscapingsDelete(SfLandscapings** t);
void vSfLandscapingsClear(SfLandscapings* t);
// Clears dst and appends to each side a copy of every entry of src's side; the first argument is not used.
void vSfLandscapingsCopy(void* unused, SfLandscapings* dst, const SfLandscapings* src);
void vSfLandscapingsSort(SfLandscapings* t);  // both sides
void vSfLandscapingsSortList(DLinkList* list);
DLinkList* pSfLandscapingsGetLeft(const SfLandscapings* t);
DLinkList* pSfLandscapingsGetRight(const SfLandscapings* t);

// Entries.
using SfLandscapingRun = sfrun::RunList<SfLandscaping, &SfLandscaping::chainage>;
inline constexpr auto pSfLandscapingFirst = &SfLandscapingRun::First;
inline constexpr auto pSfLandscapingLast = &SfLandscapingRun::Last;
inline constexpr auto pSfLandscapingNext = &SfLandscapingRun::Next;
inline constexpr auto pSfLandscapingPrev = &SfLandscapingRun::Prev;
// A new entry with an empty row list at the end of list; the table argument is not used.
SfLandscaping* pSfLandscapingAppend(SfLandscapings* unused, DLinkList* list);
void vSfLandscapingsRemove(DLinkList* list, SfLandscaping* e);
// Chainage, type, method and value; dst's rows replaced by copies of src's.
void vSfLandscapingCopy(SfLandscaping* dst, const SfLandscaping* src);
inline constexpr auto iSfLandscapingsCount = &SfLandscapingRun::Count;
inline constexpr auto iSfLandscapingsIndexOf = &SfLandscapingRun::IndexOf;
int boSfLandscapingIsBreak(const SfLandscaping* e);

inline constexpr auto dSfLandscapingGetChainage = &sftable::Get<&SfLandscaping::chainage>;
inline constexpr auto vSfLandscapingSetChainage = &sftable::Set<&SfLandscaping::chainage>;
inline constexpr auto iSfLandscapingGetType = &sftable::Get<&SfLandscaping::type>;
inline constexpr auto vSfLandscapingSetType = &sftable::Set<&SfLandscaping::type>;
inline constexpr auto iSfLandscapingGetMethod = &sftable::Get<&SfLandscaping::method>;
inline constexpr auto vSfLandscapingSetMethod = &sftable::Set<&SfLandscaping::method>;
inline constexpr auto dSfLandscapingGetValue = &sftable::Get<&SfLandscaping::value>;
inline constexpr auto vSfLandscapingSetValue = &sftable::Set<&SfLandscaping::value>;
void vSfLandscapingGet(const SfLandscaping* e, double* chainage, int* type, int* method, double* value);
void vSfLandscapingSet(SfLandscaping* e, double chainage, int type, int method, double value);

// Run-wide setters: e, then the following entries until a break or the end, then the preceding ones
// until a break or the start.
void vSfLandscapingSetRunType(SfLandscaping* e, int type);
void vSfLandscapingSetRunMethod(SfLandscaping* e, int method);
void vSfLandscapingSetRunValue(SfLandscaping* e, double value);

SfLandscaping* pSfLandscapingFindExact(const DLinkList* list, double x);
SfLandscaping* pSfLandscapingFindAt(const DLinkList* list, double x);
// 1 when both entries have as many rows and the codes at equal positions are equal within 1e-5.
int boSfLandscapingSameRows(const SfLandscaping* a, const SfLandscaping* b);

// The value at x between the entry before e and e: 0.0 without a predecessor in e's run or when the two
// chainages are equal; -99999 when either value is undefined.
double dSfLandscapingValueAt(const SfLandscaping* e, double x);
// The two values of row (at position k in e) at x: row's own at e's chainage (within 0.0001), else
// interpolated from row k of the entry before e in its run; 0 when there is none or the chainages are
// equal. An undefined second value at either end gives -99999. Outputs may be null.
int boSfLandscapingRowAt(const SfLandscaping* e, const SfLandscapingRow* row, double x, double* value1,
                         double* value2);

// Rows.
SfLandscapingRow* pSfLandscapingFirstRow(const SfLandscaping* e);
SfLandscapingRow* pSfLandscapingLastRow(const SfLandscaping* e);
SfLandscapingRow* pSfLandscapingRowNext(const SfLandscapingRow* row);
SfLandscapingRow* pSfLandscapingRowPrev(const SfLandscapingRow* row);
// A zeroed row in front of before (appended for null or a row of another entry).
SfLandscapingRow* pSfLandscapingNewRow(SfLandscaping* e, SfLandscapingRow* before);
void vSfLandscapingRemoveRow(SfLandscaping* e, SfLandscapingRow* row);
SfLandscapingRow* pSfLandscapingNthRow(const SfLandscaping* e, int n);  // 0-based
int iSfLandscapingRowCount(const SfLandscaping* e);
int iSfLandscapingRowIndex(const SfLandscaping* e, const SfLandscapingRow* row);
SfLandscapingRow* pSfLandscapingFindRowFrom(const SfLandscaping* e, double code);  // first code >= code
inline constexpr auto dSfLandscapingRowGetCode = &sftable::Get<&SfLandscapingRow::code>;
inline constexpr auto vSfLandscapingRowSetCode = &sftable::Set<&SfLandscapingRow::code>;
inline constexpr auto dSfLandscapingRowGetValue1 = &sftable::Get<&SfLandscapingRow::value1>;
inline constexpr auto vSfLandscapingRowSetValue1 = &sftable::Set<&SfLandscapingRow::value1>;
inline constexpr auto dSfLandscapingRowGetValue2 = &sftable::Get<&SfLandscapingRow::value2>;
inline constexpr auto vSfLandscapingRowSetValue2 = &sftable::Set<&SfLandscapingRow::value2>;
void vSfLandscapingRowGet(const SfLandscapingRow* row, double* code, double* value1, double* value2);
void vSfLandscapingRowSet(SfLandscapingRow* row, double code, double value1, double value2);

// Run-wide row editing, with k the position of the given row in its entry e.
// A new zeroed row in front of row k of every other entry of e's run (appended where there is no row k,
// or when before is null or not in e), then one in e in front of before; returns e's new row.
SfLandscapingRow* pSfLandscapingInsertRowInRun(SfLandscaping* e, SfLandscapingRow* before);
// Removes row k of every entry of the run that holds e (e must be in list).
void vSfLandscapingRemoveRunRow(DLinkList* list, SfLandscaping* e, int k);
// Sets the code of row, then of row k of every other entry of the run that has one.
void vSfLandscapingSetRunRowCode(SfLandscaping* e, SfLandscapingRow* row, double code);

// ---- the root's family ----------------------------------------------------------------------------

namespace sfdesign {
template <>
struct TableOps<SfLandscapings> {
  static SfLandscapings* Create() { return SfLandscapingsCreate(); }
  static void Delete(SfLandscapings** t) { vSfLandscapingsDelete(t); }
  static void Copy(SfLandscapings* dst, const SfLandscapings* src) { vSfLandscapingsCopy(nullptr, dst, src); }
  static bool HasData(const SfLandscapings* t) { return t && (t->left.first || t->right.first); }
};
}  // namespace sfdesign

using SfDesignLandscapingsFamily =
    sfdesign::Family<SfLandscapings, &SfDesign::landscapings, &SfDesign::landscapingsEdit>;
inline constexpr auto pSfDesignEditLandscapings = &SfDesignLandscapingsFamily::Edit;
inline constexpr auto vSfDesignCommitLandscapings = &SfDesignLandscapingsFamily::Commit;
inline constexpr auto vSfDesignDiscardLandscapings = &SfDesignLandscapingsFamily::Discard;
