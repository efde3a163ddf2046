// Surface border lines: per surface code and chainage range, how a surface's width is bounded (the
// method), against which alignment line, and which surface takes the remaining width (the free
// surface). The road database holds one such list (SURFACEBORDERLINES, committed and edit copy); each
// surface-generation group may own one more as its surface bounds.
//
// Invariants:
// - Entries are ordered by surface code and, within a code, by from-chainage, as long as they come in
//   through Add or Insert. Consecutive entries with the same code form a run.
// - Entries own no further memory: a byte copy is a full copy.
// - Range lookups: FindAt allows 0.0005 beyond both ends of a range; FindFreeAt and FindAlignAt use the
//   closed range without tolerance.
//
// Readers given a null list or entry give null, 0, -1 or -99999; mutators given null do nothing.
#pragma once

#include <cstdint>

#include "design/tableshape.h"

template <class T>
struct SfPartHooks;

struct SfSurfBorderLine {
  SLinkNode link;    // next entry
  int32_t code;      // surface code (packed part code)
  double from;       // first chainage
  double to;         // last chainage
  int32_t method;    // how the width is bounded (0 to 5)
  int32_t alignId;   // alignment line, -99999 for none
  int32_t freeCode;  // surface that takes the remaining width, -99999 for none
};

struct SfSurfBorderLines {
  SLinkList list;  // the entries
};

namespace sftable {
template <>
struct RecordDefaults<SfSurfBorderLine> {
  static void Apply(SfSurfBorderLine* e) {
    e->alignId = kSfUndefined;
    e->freeCode = kSfUndefined;
  }
};
}  // namespace sftable

using SfSurfBorderLineList = sftable::RangeList<SfSurfBorderLine, SfSurfBorderLines>;

// ---- the list -------------------------------------------------------------------------------------

// An empty list; null when memory is exhausted.
SfSurfBorderLines* SfSurfBorderLinesCreate();
SfPartHooks<SfSurfBorderLines> SfSurfBorderLinesPartHooks();  // how the road database holds this part
void vSfSurfBorderLinesClear(SfSurfBorderLines* list);
// Clears and releases the list and sets the caller's pointer to null.
void vSfSurfBorderLinesDelete(SfSurfBorderLines** list);
// Replaces dst's entries by copies of src's.
void vSfSurfBorderLinesCopy(SfSurfBorderLines* dst, const SfSurfBorderLines* src);
int boSfSurfBorderLinesHasEntries(const SfSurfBorderLines* list);
// Same entries with the same values, in the same order (chainages within the tolerance).
bool boSfSurfBorderLinesEqual(const SfSurfBorderLines* a, const SfSurfBorderLines* b);

inline constexpr auto pSfSurfBorderLineFirst = &SfSurfBorderLineList::First;
inline constexpr auto pSfSurfBorderLineNext = &SfSurfBorderLineList::Next;
// A new entry (alignment and free-surface code -99999) in front of before, appended when before is null.
inline constexpr auto pSfSurfBorderLineNewBefore = &SfSurfBorderLineList::NewBefore;
inline constexpr auto vSfSurfBorderLinesRemove = &SfSurfBorderLineList::Remove;

// A new entry of the code behind every entry whose code is not greater, with range (0, 0) and the code
// as its own free surface.
SfSurfBorderLine* pSfSurfBorderLineAdd(SfSurfBorderLines* list, int code);
// A new entry (code, range (from, 0.0)) in front of the first entry with a greater code, or with the
// same code and a greater from; appended when none. Alignment and free-surface code stay -99999.
SfSurfBorderLine* pSfSurfBorderLineInsert(SfSurfBorderLines* list, int code, double from);
// Comparator over entry pointers: by code, then by from (equal within the tolerance gives 0).
int iSfSurfBorderLineCompare(const void* a, const void* b);
// Removes every entry of the code.
void vSfSurfBorderLinesRemoveCode(SfSurfBorderLines* list, int code);
// Every entry of code oldCode gets newCode, and so does its free-surface code when that was oldCode.
void vSfSurfBorderLinesReplaceCode(SfSurfBorderLines* list, int oldCode, int newCode);

// ---- entries --------------------------------------------------------------------------------------

inline constexpr auto iSfSurfBorderLineGetCode = &sftable::Get<&SfSurfBorderLine::code>;
inline constexpr auto vSfSurfBorderLineSetCode = &sftable::Set<&SfSurfBorderLine::code>;
inline constexpr auto pSfSurfBorderLineGetRange = &SfSurfBorderLineList::GetRange;
inline constexpr auto vSfSurfBorderLineSetRange = &SfSurfBorderLineList::SetRange;
inline constexpr auto iSfSurfBorderLineGetMethod = &sftable::Get<&SfSurfBorderLine::method>;
inline constexpr auto vSfSurfBorderLineSetMethod = &sftable::Set<&SfSurfBorderLine::method>;
inline constexpr auto iSfSurfBorderLineGetAlignId = &sftable::Get<&SfSurfBorderLine::alignId>;
inline constexpr auto vSfSurfBorderLineSetAlignId = &sftable::Set<&SfSurfBorderLine::alignId>;
inline constexpr auto iSfSurfBorderLineGetFreeCode = &sftable::Get<&SfSurfBorderLine::freeCode>;
inline constexpr auto vSfSurfBorderLineSetFreeCode = &sftable::Set<&SfSurfBorderLine::freeCode>;
// Copies every data field; dst keeps its place in its list.
void vSfSurfBorderLineCopy(SfSurfBorderLine* dst, const SfSurfBorderLine* src);

// ---- searches -------------------------------------------------------------------------------------

SfSurfBorderLine* pSfSurfBorderLineFirstOfCode(const SfSurfBorderLines* list, int code);
// The entry after e when it has e's code, else null.
SfSurfBorderLine* pSfSurfBorderLineNextSameCode(const SfSurfBorderLine* e);
// The first entry whose code is greater than e's.
SfSurfBorderLine* pSfSurfBorderLineNextCode(const SfSurfBorderLines* list, const SfSurfBorderLine* e);
// The first entry of the code with from - 0.0005 <= x <= to + 0.0005.
SfSurfBorderLine* pSfSurfBorderLineFindAt(const SfSurfBorderLines* list, int code, double x);
// The first entry whose free-surface code is code and whose closed range holds x.
SfSurfBorderLine* pSfSurfBorderLineFindFreeAt(const SfSurfBorderLines* list, int code, double x);
// 1 when an entry of the alignment line holds x in its closed range; its code goes to *code when given.
int boSfSurfBorderLinesFindAlignAt(const SfSurfBorderLines* list, int alignId, double x, int* code);

// ---- runs of equal codes --------------------------------------------------------------------------

int iSfSurfBorderLinesCodeCount(const SfSurfBorderLines* list);  // number of runs
// The first entry of the 0-based run n.
SfSurfBorderLine* pSfSurfBorderLineRunFirst(const SfSurfBorderLines* list, int n);
// The 0-based n-th entry of the code, counting every entry of the code in list order.
SfSurfBorderLine* pSfSurfBorderLineNthOfCode(const SfSurfBorderLines* list, int code, int n);
// The number of consecutive entries of the code from its first entry (0 when none).
int iSfSurfBorderLineCodeRunCount(const SfSurfBorderLines* list, int code);
// The 0-based run that holds e (-1 when absent).
int iSfSurfBorderLineRunIndex(const SfSurfBorderLines* list, const SfSurfBorderLine* e);
// The position of e among the consecutive entries of code from its first entry (-1 when absent).
int iSfSurfBorderLineIndexInCode(const SfSurfBorderLines* list, const SfSurfBorderLine* e, int code);
