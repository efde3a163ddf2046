// Side boundaries: per side and along the chainage, the road's outer boundary as a point code and a
// distance, optionally bound to an alignment line. The road database holds one table (SIDEBOUNDARIES,
// committed and edit copy).
//
// Invariants:
// - A table is two lists in one allocation: left (side 1), then right (side 2). Each list holds entries
//   at one chainage each in chainage order, as long as they come in through Insert or are sorted; an
//   entry with an undefined chainage is a break that sorting never moves past.
// - Entries own no further memory: a byte copy is a full copy.
// - A value between two entries is interpolated only when both carry the same code and alignment line;
//   a chainage equal to an entry's within 1e-5 takes that entry's values.
//
// Readers given a null table, list or entry give null, 0, -1 or -99999; mutators given null do nothing.
#pragma once

#include <cstdint>

#include "design/runtable.h"

template <class T>
struct SfPartHooks;

struct SfSideBoundary {
  DLinkNode link;    // neighbours
  double chainage;   // chainage, -99999 for a break
  int32_t code;      // point code (packed part code), -99999 for none
  double distance;   // distance, -99999 for none
  int32_t alignId;   // alignment line, -99999 for none
};

using SfSideBoundaryList = DLinkList;  // one side's entries

struct SfSideBoundaries {
  SfSideBoundaryList left;   // side 1
  SfSideBoundaryList right;  // side 2
};

namespace sftable {
template <>
struct RecordDefaults<SfSideBoundary> {
  static void Apply(SfSideBoundary* e) {
    e->code = kSfUndefined;
    e->distance = kSfUndefinedD;
    e->alignId = kSfUndefined;
  }
};
}  // namespace sftable

using SfSideBoundaryRun = sfrun::RunList<SfSideBoundary, &SfSideBoundary::chainage>;

// ---- the table ------------------------------------------------------------------------------------

SfSideBoundaries* SfSideBoundariesCreate();  // null when memory is exhausted
SfPartHooks<SfSideBoundaries> SfSideBoundariesPartHooks();  // how the road database holds this part
void vSfSideBoundariesClear(SfSideBoundaries* t);
void vSfSideBoundariesDelete(SfSideBoundaries** t);
// Replaces both lists of dst by copies of src's.
void vSfSideBoundariesCopy(SfSideBoundaries* dst, const SfSideBoundaries* src);
int boSfSideBoundariesHasEntries(const SfSideBoundaries* t);
// Same entries with the same values on both sides (chainages and distances within the tolerance).
bool boSfSideBoundariesEqual(const SfSideBoundaries* a, const SfSideBoundaries* b);
void vSfSideBoundariesSwapSides(SfSideBoundaries* t);
void vSfSideBoundariesSort(SfSideBoundaries* t);  // both lists
// Removes breaks from the front and the back of both lists, up to the first entry with a chainage.
void vSfSideBoundariesTrimUndefined(SfSideBoundaries* t);
// Removes every entry bound to an alignment line, then trims as above.
void vSfSideBoundariesDropAligned(SfSideBoundaries* t);

SfSideBoundaryList* pSfSideBoundariesGetLeft(const SfSideBoundaries* t);
SfSideBoundaryList* pSfSideBoundariesGetRight(const SfSideBoundaries* t);

// ---- one side's list ------------------------------------------------------------------------------

inline constexpr auto pSfSideBoundaryFirst = &SfSideBoundaryRun::First;
inline constexpr auto pSfSideBoundaryLast = &SfSideBoundaryRun::Last;
inline constexpr auto pSfSideBoundaryNext = &SfSideBoundaryRun::Next;
inline constexpr auto pSfSideBoundaryPrev = &SfSideBoundaryRun::Prev;
// A new entry (code, distance and alignment -99999) in front of before, appended when before is null.
inline constexpr auto pSfSideBoundaryNewBefore = &SfSideBoundaryRun::NewBefore;
// A new entry at the chainage behind every entry whose chainage is not greater.
inline constexpr auto pSfSideBoundaryInsert = &SfSideBoundaryRun::Insert;
inline constexpr auto vSfSideBoundariesRemove = &SfSideBoundaryRun::Remove;
inline constexpr auto vSfSideBoundariesSortList = &SfSideBoundaryRun::Sort;
inline constexpr auto pSfSideBoundaryFindFrom = &SfSideBoundaryRun::FindFrom;    // first at x or beyond
inline constexpr auto pSfSideBoundaryFindAfter = &SfSideBoundaryRun::FindAfter;  // first beyond x
inline constexpr auto iSfSideBoundaryCount = &SfSideBoundaryRun::Count;
inline constexpr auto iSfSideBoundaryIndexOf = &SfSideBoundaryRun::IndexOf;

// ---- entries --------------------------------------------------------------------------------------

void vSfSideBoundaryGet(const SfSideBoundary* e, double* chainage, int* code, double* distance, int* alignId);
void vSfSideBoundarySet(SfSideBoundary* e, double chainage, int code, double distance, int alignId);
void vSfSideBoundaryCopy(SfSideBoundary* dst, const SfSideBoundary* src);  // the values; the links stay
inline constexpr auto dSfSideBoundaryGetChainage = &sftable::Get<&SfSideBoundary::chainage>;
inline constexpr auto vSfSideBoundarySetChainage = &sftable::Set<&SfSideBoundary::chainage>;
inline constexpr auto iSfSideBoundaryGetCode = &sftable::Get<&SfSideBoundary::code>;
inline constexpr auto vSfSideBoundarySetCode = &sftable::Set<&SfSideBoundary::code>;
inline constexpr auto dSfSideBoundaryGetDistance = &sftable::Get<&SfSideBoundary::distance>;
inline constexpr auto vSfSideBoundarySetDistance = &sftable::Set<&SfSideBoundary::distance>;
inline constexpr auto iSfSideBoundaryGetAlignId = &sftable::Get<&SfSideBoundary::alignId>;
inline constexpr auto vSfSideBoundaryClearAlignId = &sftable::SetTo<&SfSideBoundary::alignId, kSfUndefined>;

// ---- lookups --------------------------------------------------------------------------------------

// 1 with the code, distance and alignment line of the boundary at x: an entry's own values within
// 1e-5 of its chainage, else the distance interpolated between the entries around x when both have
// the same code and alignment line; 0 when the side has no boundary there. Outputs may be null.
int boSfSideBoundaryValueAt(const SfSideBoundaryList* list, double x, int* code, double* distance, int* alignId);
// 1 when x lies at an entry (within 1e-5) or between two entries.
int boSfSideBoundaryDefinedAt(const SfSideBoundaryList* list, double x);
// 1 when a side that is defined at x has an entry bound to the alignment line.
int boSfSideBoundariesUseAlignAt(const SfSideBoundaries* t, int alignId, double x);
