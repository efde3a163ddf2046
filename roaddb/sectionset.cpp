/*
 * Holds road sections in a linked list, kept in ascending chainage by the callers, plus an index
 * over the same sections for finding them by chainage or rank. Sections and their lines use one
 * pool of the set and mass entries a second one; a standalone section has neither pools nor index.
 * Adding and deleting change list and index together, so neither may be edited alone. Set copies,
 * merges and comparisons rest on the per-section ones. Finders that start from a section walk the
 * list when it has no index or the order fails, and the work area variants limit walks to the
 * database's chainage range.
 */
#include "roaddb/sectionset.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "design/roadparams.h"
#include "roaddb/alignstation.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionindex.h"
#include "roaddb/sfdb.h"

namespace {

constexpr uint64_t kSectionChunk = 16384;
constexpr uint64_t kMassChunk = 4096;
constexpr double kAtChainageTol = 0.0005;  // same section when nearer than this
constexpr double kOutsideTol = 0.0005;     // vSfSectsAddOutside
constexpr double kRangeEndTol = 0.0001;    // vSfSectsMergeRange
constexpr double kTiltTol = 0.0001;        // iSfSectsTiltedAt

// Next and Prev read through the pointer at once, so s must not be null; the exported
// pSfSectGetNext and pSfSectGetPrev add the null check.
SfSection* Next(const SfSection* s) { return static_cast<SfSection*>(s->links.next); }
SfSection* Prev(const SfSection* s) { return static_cast<SfSection*>(s->links.prev); }

// Null pools are passed for a standalone section, whose lines and masses then do not depend on any
// set.
void InitLists(SfSection* s, MemPool* sectionPool, MemPool* massPool) {
  vDLinkInit(&s->lines, sizeof(SfSectionLine), sectionPool);
  vDLinkInit(&s->masses, sizeof(SfSectionMass), massPool);
}

// Releases what a section owns outside its pools: build information of lines, host lines of masses.
// Pool memory of its lines, points and entries is only counted as freed.
void ReleaseContents(SfSection* s) {
  vSfSectClearLines(s);
  vSfSectClearMasses(s);
}

// The first section from s on whose chainage lies within kAtChainageTol, walking the list.
SfSection* WalkAtChainage(const SfSection* s, double chainage) {
  // The first match wins even if a later section is nearer, and the limit itself is excluded: for
  // 100, a section at 100.0004 matches and one at 100.0006 does not.
  for (; s; s = Next(s))
    if (std::fabs(s->chainage - chainage) < kAtChainageTol) return const_cast<SfSection*>(s);
  return nullptr;
}

// The walk of pSfSectFindNearest along the list: forward while the distance does not grow.
SfSection* WalkNearest(const SfSection* s, double chainage, double tol) {
  const SfSection* best = s;
  double d = std::fabs(s->chainage - chainage);
  for (const SfSection* n = Next(s); n; n = Next(n)) {
    double dn = std::fabs(n->chainage - chainage);
    // An equal distance does not stop the walk, so a tie goes to the later section: from 90 with
    // 110 next and the value 100, both are 10 away and 110 is the result. The indexed search must
    // give the same answer.
    if (dn > d) break;
    best = n;
    d = dn;
  }
  return d < tol ? const_cast<SfSection*>(best) : nullptr;
}

// The owner is null for a standalone section, which has no rank and must be searched by walking.
bool Indexed(const SfSection* s) { return s && s->index.owner; }

// True when found lies at or after from in the set's list (both indexed, tail built).
bool AtOrAfter(const SfSection* found, const SfSection* from) {
  return iSfSectIndexRank(found) >= iSfSectIndexRank(from);
}

// The last section whose chainage is at most the value, through the index.
SfSection* LastUpTo(const SfSectionSet* set, double chainage) {
  // With sections at 0, 20 and 40 and the value 35, the first one beyond is 40 and its predecessor
  // 20 is returned. Null results when the first section is already beyond the value, or when the
  // set is empty.
  SfSection* beyond = pSfSectIndexFirst(set, [chainage](double c) { return c > chainage; });
  return beyond ? Prev(beyond) : static_cast<SfSection*>(set->sections.last);
}

// The last section of the run that starts at s and whose distance above the value does not exceed s's:
// the end of a walk that has passed the value.
SfSection* EndOfAscent(const SfSectionSet* set, const SfSection* s, double chainage) {
  // Sections sharing the chainage of s are passed over to the last of them: with 105, 105, 110 and
  // the value 100, d is 5, the first section beyond is 110 and the second 105 is returned.
  double d = std::fabs(s->chainage - chainage);
  SfSection* beyond = pSfSectIndexFirst(set, [chainage, d](double c) { return c > chainage && c - chainage > d; });
  return beyond ? Prev(beyond) : static_cast<SfSection*>(set->sections.last);
}

// Appends a copy of src to dst (dst's order kept by the caller).
SfSection* AddCopy(SfSectionSet* dst, SfSection* before, const SfSection* src) {
  // The chainage 0.0 is a placeholder that vSfSectCopy overwrites. The caller must pick before
  // from the chainage of src, because nothing here looks for the right place; null appends.
  SfSection* t = pSfSectsAddSection(dst, before, 0.0);
  if (t) vSfSectCopy(t, src);
  return t;
}

// Copies s into dst at its chainage: over the section there, or a new one in order.
void MergeOne(SfSectionSet* dst, const SfSection* s) {
  // A source section at 100.0003 replaces the contents of one at 100, whose chainage becomes
  // 100.0003. Without a match the new section goes in front of the first one at or after its
  // chainage, which keeps the order.
  SfSection* t = pSfSectsFindAtChainage(dst, s->chainage);
  if (!t) t = pSfSectsAddSection(dst, pSfSectsFindFrom(dst, s->chainage), 0.0);
  if (t) vSfSectCopy(t, s);
}

// The limit is inclusive, so a tolerance of 0 still accepts identical values.
bool WithinTol(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

// A null range stands for the whole set.
bool InRange(const DblRange* range, double chainage) { return !range || boRangeInClosed(range, chainage); }

// The road database holds the cross and long sections through these. A new set has mode 0, also as
// the edit copy of an empty slot; storing it in a slot gives it the slot's mode.
const SfPartRegistrar<SfSectionSet> kSectionSetHooks({
    .create = [](int) { return SfSectsCreate(); },
    .free = vSfSectsFree,
    .copy = [](SfSectionSet* dst, const SfSectionSet* src, SfDb*) { vSfSectsCopy(dst, src); },
    .equal = [](const SfSectionSet* a, const SfSectionSet* b) { return boSfSectsEqual(a, b, kGeoTolerance); },
    .createForEdit = nullptr,
    .adopt = [](SfSectionSet* set, SfDb*, int mode) { set->mode = static_cast<uint32_t>(mode); },
    .committed = nullptr,
    .isModified = nullptr,
    .commitInner = nullptr,
    .poolGarbage = [](const SfSectionSet* set) -> std::int64_t {
      // Deleted lines, points and mass entries stay in the pools and are merely counted, so this
      // sum tells how much of the set's memory is dead.
      return lPoolGetFreedBytes(&set->sectionPool) + lPoolGetFreedBytes(&set->massPool);
    },
});

// The work area applies to cross sections while WORKAREA is on.
bool WorkAreaApplies(const SfDb* db, const SfSectionSet* set) {
  // When this is false the work area functions behave exactly like their plain counterparts.
  return db && set && iSfDbGetWorkArea(db) != 0 && set->mode != 1;
}

SfDbRange WorkArea(const SfDb* db) {
  SfDbRange r{};
  pSfDbGetWorkAreaRange(&r, db);
  return r;
}

// Both ends belong to the area, so a section exactly at its start or end is inside.
bool InWorkArea(const SfDb* db, const SfSection* s) {
  SfDbRange r = WorkArea(db);
  return s->chainage >= r.start && s->chainage <= r.end;
}

}  // namespace

SfLayerId lSfSectAllLines() { return lSfLayerIdMake(kSfLayerKindAny, kSfLayerNumberAny); }

// ---- Sets ----

SfSectionSet* SfSectsCreate() {
  auto* set = static_cast<SfSectionSet*>(std::calloc(1, sizeof(SfSectionSet)));
  if (!set) return nullptr;
  // The pools must be set up before the section list is tied to one of them. The list refers to
  // the pool inside this very set, so a set cannot be duplicated by assigning the struct; use
  // vSfSectsCopy.
  vPoolInit(&set->sectionPool, kSectionChunk);
  vPoolInit(&set->massPool, kMassChunk);
  vDLinkInit(&set->sections, sizeof(SfSection), &set->sectionPool);
  set->mode = 0;
  vSfSectIndexReset(set);
  return set;
}

void vSfSectsFree(SfSectionSet** set) {
  if (!set) return;
  if (*set) {
    // Clearing comes first because it reads the sections out of the pools to release what they own
    // elsewhere; freeing the pools alone would leak that.
    vSfSectsClear(*set);
    vPoolFree(&(*set)->sectionPool);
    vPoolFree(&(*set)->massPool);
    std::free(*set);
  }
  *set = nullptr;
}

// The mode survives, so an emptied set can be refilled as the same kind of set.
void vSfSectsClear(SfSectionSet* set) {
  if (!set) return;
  // The whole index goes at once; the sections are released one by one for what they own outside
  // the pools, and the pools then start over.
  vSfSectIndexReset(set);
  while (auto* s = static_cast<SfSection*>(set->sections.first)) {
    ReleaseContents(s);
    s->index.owner = nullptr;
    vDLinkDeleteObj(&set->sections, s);
  }
  // This has to follow the loop, which still reads sections and lines stored in the pools.
  // Pointers to anything the set held are invalid from here on.
  vPoolFreeTail(&set->sectionPool, nullptr);
  vPoolFreeTail(&set->massPool, nullptr);
}

void vSfSectsCopyFiltered(SfSectionSet* dst, const SfSectionSet* src, SfLayerId pattern) {
  if (!dst || !src) return;
  if (dst == src) {
    // Onto itself: the sections stay; only the lines the pattern leaves out go.
    for (SfSection* s = pSfSectsGetFirst(dst); s; s = Next(s)) vSfSectCopyFiltered(s, s, pattern, 1);
    return;
  }
  // The old contents of dst go before the copy, so pointers into it do not survive the call.
  // Sections are appended in source order and kept even when the pattern leaves them without
  // lines.
  vSfSectsClear(dst);
  for (SfSection* s = pSfSectsGetFirst(src); s; s = Next(s)) {
    SfSection* t = pSfSectsAddSection(dst, nullptr, 0.0);
    if (!t) break;
    vSfSectCopyFiltered(t, s, pattern, 1);
  }
  dst->mode = src->mode;
}

void vSfSectsCopy(SfSectionSet* dst, const SfSectionSet* src) { vSfSectsCopyFiltered(dst, src, lSfSectAllLines()); }

bool boSfSectsEqual(const SfSectionSet* a, const SfSectionSet* b, double tol) {
  // The filtered comparison stops at the end of the shorter list, so without this check a set of
  // three sections could equal the first three of a set of five.
  if (iSfSectsGetCount(a) != iSfSectsGetCount(b)) return false;
  return boSfSectsEqualFiltered(a, b, lSfSectAllLines(), tol);
}

// Sections are paired by position in the list, not looked up by chainage. A null set on either
// side gives false, even when both are null.
bool boSfSectsEqualFiltered(const SfSectionSet* a, const SfSectionSet* b, SfLayerId pattern, double tol) {
  SfSection* sa = pSfSectsGetFirst(a);
  SfSection* sb = pSfSectsGetFirst(b);
  for (; sa && sb; sa = Next(sa), sb = Next(sb)) {
    if (iSfSectCountLines(sa) != iSfSectCountLines(sb) || iSfSectCountMasses(sa) != iSfSectCountMasses(sb) ||
        !boSfSectEqualFiltered(sa, sb, pattern, tol))
      return false;
  }
  return a && b && a->mode == b->mode;
}

// Where both sets have a section at a chainage the one from src wins; the other sections of dst
// stay as they are.
void vSfSectsMerge(SfSectionSet* dst, const SfSectionSet* src) {
  if (!dst || !src || dst == src) return;  // a set merged into itself is itself
  for (SfSection* s = pSfSectsGetFirst(src); s; s = Next(s)) MergeOne(dst, s);
}

void vSfSectsMergeRange(SfSectionSet* dst, const SfSectionSet* src) {
  if (!dst || !src || dst == src) return;
  SfSection* first = pSfSectsGetFirst(dst);
  SfSection* last = pSfSectsGetLast(dst);
  if (!first || !last) return;
  // The limits are taken once from dst as it was on entry, so sections merged in cannot widen the
  // range. For a dst ending at 200, a source section at 200.00005 is still merged and one at
  // 200.0002 is not.
  double hi = last->chainage + kRangeEndTol;
  for (SfSection* s = pSfSectsFindFrom(src, first->chainage); s && s->chainage <= hi; s = Next(s)) MergeOne(dst, s);
}

void vSfSectsAddOutside(SfSectionSet* dst, const SfSectionSet* src) {
  if (!dst || !src || dst == src) return;
  SfSection* first = pSfSectsGetFirst(dst);
  SfSection* last = pSfSectsGetLast(dst);
  if (!first) return;
  double lo = first->chainage - kOutsideTol;
  double hi = last->chainage + kOutsideTol;
  // The section first stays the insertion point throughout, so sections from below line up in
  // front of it in source order. With dst from 100 to 200 and src at 80, 90, 150 and 210, the
  // result starts 80, 90, 100, then 210 follows 200, and 150 is left out. This needs src to be
  // ascending.
  for (SfSection* s = pSfSectsGetFirst(src); s; s = Next(s)) {
    if (s->chainage < lo)
      AddCopy(dst, first, s);
    else if (s->chainage > hi)
      AddCopy(dst, nullptr, s);
  }
}

void vSfSectsDeleteEmpty(SfSectionSet* set) {
  if (!set) return;
  for (SfSection* s = pSfSectsGetFirst(set); s;) {
    // The successor is read before the section may be deleted. A section counts as empty when it
    // has no lines, even if it still has mass entries.
    SfSection* n = Next(s);
    if (!s->lines.first) vSfSectDelete(set, s);
    s = n;
  }
}

// ---- Walking ----

SfSection* pSfSectsGetFirst(const SfSectionSet* set) {
  return set ? static_cast<SfSection*>(set->sections.first) : nullptr;
}
SfSection* pSfSectsGetLast(const SfSectionSet* set) {
  return set ? static_cast<SfSection*>(set->sections.last) : nullptr;
}
SfSection* pSfSectGetNext(const SfSection* section) { return section ? Next(section) : nullptr; }
SfSection* pSfSectGetPrev(const SfSection* section) { return section ? Prev(section) : nullptr; }
// The count is read from the index without a walk, so it is right only while sections are added
// and deleted through the functions here.
int iSfSectsGetCount(const SfSectionSet* set) { return set ? set->index.count : 0; }

SfSection* pSfSectsGetNth(const SfSectionSet* set, int n) { return set ? pSfSectIndexNth(set, n) : nullptr; }

int iSfSectsIndexOf(const SfSectionSet* set, const SfSection* section) {
  if (!set || !section || section->index.owner != set) return -1;
  // Ranks are valid only once pending index work is done. The const_cast touches the index alone;
  // the sections do not change.
  vSfSectIndexFlush(const_cast<SfSectionSet*>(set));
  return iSfSectIndexRank(section);
}

// ---- Work area ----

SfSection* pSfSectsGetFirstInWorkArea(const SfDb* db, const SfSectionSet* set) {
  if (!WorkAreaApplies(db, set)) return pSfSectsGetFirst(set);
  return pSfSectsFindFrom(set, WorkArea(db).start);
}

SfSection* pSfSectsGetLastInWorkArea(const SfDb* db, const SfSectionSet* set) {
  if (!WorkAreaApplies(db, set)) return pSfSectsGetLast(set);
  return pSfSectsFindUpTo(set, WorkArea(db).end);
}

SfSection* pSfSectGetNextInWorkArea(const SfDb* db, const SfSectionSet* set, const SfSection* section) {
  SfSection* n = pSfSectGetNext(section);
  if (!n || !WorkAreaApplies(db, set)) return n;
  // A neighbour outside the area ends the walk instead of being skipped. Stepping from a section
  // well before the area therefore gives null, so a walk has to begin with
  // pSfSectsGetFirstInWorkArea.
  return InWorkArea(db, n) ? n : nullptr;
}

SfSection* pSfSectGetPrevInWorkArea(const SfDb* db, const SfSectionSet* set, const SfSection* section) {
  SfSection* p = pSfSectGetPrev(section);
  if (!p || !WorkAreaApplies(db, set)) return p;
  return InWorkArea(db, p) ? p : nullptr;
}

// With an active work area this walks the sections, unlike the stored count of the whole set, so a
// loop should not call it on each pass.
int iSfSectsGetCountInWorkArea(const SfDb* db, const SfSectionSet* set) {
  if (!WorkAreaApplies(db, set)) return iSfSectsGetCount(set);
  int n = 0;
  for (SfSection* s = pSfSectsGetFirstInWorkArea(db, set); s; s = pSfSectGetNextInWorkArea(db, set, s)) ++n;
  return n;
}

SfSection* pSfSectsGetNthInWorkArea(const SfDb* db, const SfSectionSet* set, int n) {
  if (!WorkAreaApplies(db, set)) return pSfSectsGetNth(set, n);
  if (n < 0) return nullptr;
  SfSection* s = pSfSectsGetFirstInWorkArea(db, set);
  // The number is counted from the first section in the area, not of the set: 0 gives that
  // section, and a number past the end runs into null. iSfSectsIndexInWorkArea is the inverse.
  for (; s && n > 0; --n) s = pSfSectGetNextInWorkArea(db, set, s);
  return s;
}

int iSfSectsIndexInWorkArea(const SfDb* db, const SfSectionSet* set, const SfSection* section) {
  if (!WorkAreaApplies(db, set)) return iSfSectsIndexOf(set, section);
  int i = 0;
  for (SfSection* s = pSfSectsGetFirstInWorkArea(db, set); s; s = pSfSectGetNextInWorkArea(db, set, s), ++i)
    if (s == section) return i;
  return -1;
}

int boSfDbWorkAreaCutsStart(const SfDb* db, const SfSectionSet* sections) {
  SfSection* first = pSfSectsGetFirst(sections);  // null for a null set
  // A non-null first also proves that the set is not null, so it must be tested before the mode is
  // read. An area starting exactly at the first section cuts nothing.
  return db && iSfDbGetWorkArea(db) != 0 && first && sections->mode == 0 && WorkArea(db).start > first->chainage;
}

int boSfDbWorkAreaCutsEnd(const SfDb* db, const SfSectionSet* sections) {
  SfSection* last = pSfSectsGetLast(sections);  // null for a null set
  return db && iSfDbGetWorkArea(db) != 0 && last && sections->mode == 0 && last->chainage > WorkArea(db).end;
}

// ---- Finding by chainage ----

SfSection* pSfSectsFindAtChainage(const SfSectionSet* set, double chainage) {
  if (!set) return nullptr;
  // Over ascending chainages c - chainage grows, so the first section not below the window is the only
  // one that can lie in it.
  SfSection* s = pSfSectIndexFirst(set, [chainage](double c) { return c - chainage > -kAtChainageTol; });
  // The search only rules out sections below the window, so the upper side is tested here: for 100
  // with sections at 90 and 110 it finds 110, which is rejected.
  return s && s->chainage - chainage < kAtChainageTol ? s : nullptr;
}

SfSection* pSfSectFindAtChainage(const SfSection* section, double chainage) {
  if (!section) return nullptr;
  if (!Indexed(section)) return WalkAtChainage(section, chainage);
  double d = section->chainage - chainage;
  // The section already lies at or past the lower edge of the window, so in ascending order it is
  // the first candidate, and if it is too far above, all later ones are too.
  if (d > -kAtChainageTol) return d < kAtChainageTol ? const_cast<SfSection*>(section) : nullptr;
  SfSection* s = pSfSectsFindAtChainage(section->index.owner, chainage);
  if (s && !AtOrAfter(s, section)) return WalkAtChainage(section, chainage);  // order broken by a caller
  return s;
}

SfSection* pSfSectsFindFrom(const SfSectionSet* set, double chainage) {
  if (!set) return nullptr;
  // A section exactly at the chainage counts. Past the last section the result is null, which as
  // an insertion point means append.
  return pSfSectIndexFirst(set, [chainage](double c) { return c >= chainage; });
}

SfSection* pSfSectsFindUpTo(const SfSectionSet* set, double chainage) {
  if (!set || !set->sections.first) return nullptr;
  SfSection* s = LastUpTo(set, chainage);
  // The repeated comparison catches a chainage that is not a number: no section then lies beyond
  // it, LastUpTo gives the last section, and this test turns that into null.
  return s && s->chainage <= chainage ? s : nullptr;
}

SfSection* pSfSectFindNearest(const SfSection* section, double chainage, double tol) {
  if (!section) return nullptr;
  if (!Indexed(section)) return WalkNearest(section, chainage, tol);
  const SfSectionSet* set = section->index.owner;
  // Over ascending chainages the distances fall to the value and rise after it; the walk ends on the
  // last section of the lowest distance from section on.
  const SfSection* end;
  // The start already lies above the value, so later sections can only be as near or farther away;
  // the answer is the start or the last one sharing its chainage.
  if (section->chainage > chainage) {
    end = EndOfAscent(set, section, chainage);
  } else {
    // Here a and b are the neighbours on either side of the value. With 90, 110, 110 and the value
    // 100 both distances are 10, so the tie goes to b and on to the second 110, just as in
    // WalkNearest.
    SfSection* a = LastUpTo(set, chainage);  // at or after section when the order holds
    if (!a || !AtOrAfter(a, section)) return WalkNearest(section, chainage, tol);
    SfSection* b = Next(a);
    if (b && std::fabs(b->chainage - chainage) <= std::fabs(a->chainage - chainage))
      end = EndOfAscent(set, b, chainage);
    else
      end = a;
  }
  if (!end || !AtOrAfter(end, section)) return WalkNearest(section, chainage, tol);
  return std::fabs(end->chainage - chainage) < tol ? const_cast<SfSection*>(end) : nullptr;
}

bool boSfSectsHasTilted(const SfSectionSet* set) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s))
    if (s->flags & kSfSectTilted) return true;
  return false;
}

int iSfSectsTiltedAt(const SfSectionSet* set, double chainage) {
  if (!set || !set->sections.first) return 0;
  double lo = chainage - kTiltTol;
  // Between two sections either one being tilted is enough: with 100 tilted and 120 not, 110 gives
  // nonzero and 120 gives 0. Before the first section that section decides, and after the last the
  // result is 0. Test the result for nonzero, since some paths return the flag bit itself.
  SfSection* s = pSfSectIndexFirst(set, [lo](double c) { return c >= lo; });
  if (!s) return 0;
  int bit = static_cast<int>(s->flags & kSfSectTilted);
  if (std::fabs(s->chainage - chainage) < kTiltTol) return bit;
  SfSection* p = Prev(s);
  if (!p) return bit;
  return (bit || (p->flags & kSfSectTilted)) ? 1 : 0;
}

// ---- Sections ----

SfSection* pSfSectsAddSection(SfSectionSet* set, SfSection* before, double chainage) {
  if (!set) return nullptr;
  // A section of another set would link the new one into a foreign list while the index of this
  // set changed. The chainage is not used to find a place, so the caller must choose before so
  // that the order stays ascending.
  if (before && before->index.owner != set) return nullptr;
  auto* s = static_cast<SfSection*>(pDLinkAddObj(&set->sections, before, nullptr));
  if (!s) return nullptr;
  InitLists(s, &set->sectionPool, &set->massPool);
  s->chainage = chainage;
  // The index has to receive the section at the same place as the list, or ranks and searches
  // would disagree with a walk.
  if (before)
    vSfSectIndexInsertBefore(set, s, before);
  else
    vSfSectIndexAppend(set, s);
  return s;
}

SfSection* pSfSectsAddSectionEx(SfSectionSet* set, SfSection* before, double chainage,
                                const SfSectParams* sectParams) {
  SfSection* s = pSfSectsAddSection(set, before, chainage);
  if (s && sectParams && (sectParams->flags & 0x2000)) s->flags |= kSfSectTilted;
  return s;
}

SfSection* SfSectCreate() {
  // Zeroed memory leaves index.owner null, which makes the finders walk and makes vSfSectDelete
  // refuse the section. Release it with vSfSectFree.
  auto* s = static_cast<SfSection*>(std::calloc(1, sizeof(SfSection)));
  if (!s) return nullptr;
  InitLists(s, nullptr, nullptr);
  return s;
}

// Only for sections from SfSectCreate: one that belongs to a set lives in the set's pool and must
// go through vSfSectDelete.
void vSfSectFree(SfSection* section) {
  if (!section) return;
  ReleaseContents(section);
  std::free(section);
}

void vSfSectDelete(SfSectionSet* set, SfSection* section) {
  if (!set || !section || section->index.owner != set) return;
  // Contents and index entry go while the section is still readable; deleting the list object has
  // to come last.
  ReleaseContents(section);
  vSfSectIndexRemove(set, section);
  vDLinkDeleteObj(&set->sections, section);
}

// With several bits given, one of them being set is enough.
bool boSfSectHasFlag(const SfSection* section, uint32_t bits) { return (section->flags & bits) != 0; }

void vSfSectSetFlag(SfSection* section, uint32_t bits, int on) {
  if (on)
    section->flags |= bits;
  else
    section->flags &= ~bits;
}

bool boSfSectGetClipDist(const SfSection* section, int side, float* dist) {
  // The left distance is stored negated, like offsets left of the centre line, and is turned back
  // here: 3.5 is held as -3.5 and returned as 3.5. When the result is false, dist is left
  // untouched.
  if (side == 1 && (section->flags & kSfSectLClipSet)) {
    *dist = -section->lClipDist;
    return true;
  }
  if (side == 2 && (section->flags & kSfSectRClipSet)) {
    *dist = section->rClipDist;
    return true;
  }
  return false;
}

// The distance is stored even when on is 0, but boSfSectGetClipDist then reports none.
void vSfSectSetClipDist(SfSection* section, int side, int on, float dist) {
  if (side == 1) {
    section->lClipDist = -dist;
    vSfSectSetFlag(section, kSfSectLClipSet, on);
  } else {
    section->rClipDist = dist;
    vSfSectSetFlag(section, kSfSectRClipSet, on);
  }
}

int iSfSectCountLines(const SfSection* section) { return section ? iDLinkCount(&section->lines) : 0; }
int iSfSectCountMasses(const SfSection* section) { return section ? iDLinkCount(&section->masses) : 0; }

void vSfSectCopyFiltered(SfSection* dst, const SfSection* src, SfLayerId pattern, int withMasses) {
  if (!dst || !src) return;
  if (dst == src) {
    // Onto itself: what the copy would give is what the section already holds, less the lines the
    // pattern leaves out and, without withMasses, the mass entries.
    for (SfSectionLine* l = pSfSectGetFirstLine(dst); l;) {
      // The next line is fetched first because removing l destroys its link.
      SfSectionLine* n = pSfSectLineGetNext(l);
      if (!boSfLayerIdMatch(l->id, pattern)) vSfSectRemoveLine(dst, l);
      l = n;
    }
    if (!withMasses) vSfSectClearMasses(dst);
    return;
  }
  ReleaseContents(dst);
  for (SfSectionLine* l = pSfSectGetFirstLine(src); l; l = pSfSectLineGetNext(l)) {
    if (!boSfLayerIdMatch(l->id, pattern)) continue;
    SfSectionLine* t = pSfSectAddLine(dst, nullptr, l->id);
    if (!t) break;
    vSfSectLineCopy(t, l);
  }
  if (withMasses) {
    for (SfSectionMass* m = pSfSectGetFirstMass(src); m; m = pSfSectMassGetNext(m)) {
      SfSectionMass* t = pSfSectAddMass(dst, nullptr, m->massType);
      if (!t) break;
      vSfSectMassCopy(t, m);
    }
  }
  // The values are copied one by one because list links and index data must stay those of dst. The
  // chainage changes too, so for a section in a set the caller answers for its position still
  // being in order.
  dst->centre = src->centre;
  dst->leftEnd = src->leftEnd;
  dst->rightEnd = src->rightEnd;
  dst->flags = src->flags;
  dst->clipInCorner = src->clipInCorner;
  dst->direction = src->direction;
  dst->skew = src->skew;
  dst->chainage = src->chainage;
  dst->leftWidth = src->leftWidth;
  dst->rightWidth = src->rightWidth;
  dst->lClipDist = src->lClipDist;
  dst->rClipDist = src->rClipDist;
  dst->tiltSlope = src->tiltSlope;
  dst->tiltHeight = src->tiltHeight;
  dst->tunnelRotation = src->tunnelRotation;
}

void vSfSectCopy(SfSection* dst, const SfSection* src) { vSfSectCopyFiltered(dst, src, lSfSectAllLines(), 1); }

bool boSfSectEqualFiltered(const SfSection* a, const SfSection* b, SfLayerId pattern, double tol) {
  if (iSfSectCountLines(a) != iSfSectCountLines(b)) return false;
  // Lines are paired by id and masses by type, so their order within the sections does not matter.
  // The pattern limits the lines compared but not the line count, the masses or the values below.
  for (SfSectionLine* la = pSfSectGetFirstLine(a); la; la = pSfSectLineGetNext(la)) {
    if (!boSfLayerIdMatch(la->id, pattern)) continue;
    SfSectionLine* lb = pSfSectFindLine(b, la->id);
    if (!lb || iSfSectLineCountPts(la) != iSfSectLineCountPts(lb) || !boSfSectLineEqualPts(la, lb, tol))
      return false;
  }
  if (iSfSectCountMasses(a) != iSfSectCountMasses(b)) return false;
  for (SfSectionMass* ma = pSfSectGetFirstMass(a); ma; ma = pSfSectMassGetNext(ma)) {
    SfSectionMass* mb = pSfSectFindMass(b, ma->massType);
    if (!mb || !boSfSectMassEqual(ma, mb, tol)) return false;
  }
  // One tolerance serves lengths, directions and slopes alike, whereas the flags and clipInCorner
  // must match exactly.
  const double av[] = {a->centre.x, a->centre.y, a->leftEnd.x, a->leftEnd.y, a->rightEnd.x, a->rightEnd.y,
                       a->direction, a->skew, a->chainage, a->leftWidth, a->rightWidth, a->lClipDist,
                       a->rClipDist, a->tiltSlope, a->tiltHeight};
  const double bv[] = {b->centre.x, b->centre.y, b->leftEnd.x, b->leftEnd.y, b->rightEnd.x, b->rightEnd.y,
                       b->direction, b->skew, b->chainage, b->leftWidth, b->rightWidth, b->lClipDist,
                       b->rClipDist, b->tiltSlope, b->tiltHeight};
  for (size_t i = 0; i < sizeof(av) / sizeof(av[0]); ++i)
    if (!WithinTol(av[i], bv[i], tol)) return false;
  return a->flags == b->flags && a->clipInCorner == b->clipInCorner;
}

void vSfSectAddHeight(SfSection* section, double dz) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = pSfSectLineGetNext(l)) vSfSectLineAddHeight(l, dz);
}

void vSfSectAdjustLines(SfSection* section, SfLayerId pattern, int mode, double value) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = pSfSectLineGetNext(l))
    if (boSfLayerIdMatch(l->id, pattern)) vSfSectLineAdjust(l, mode, value);
}

double dSfSectGetSkewAngle(const GrLine* alignLine, const SfSection* section) {
  double halfTurn = 0.0;
  GeoPoint2d point;
  double dir = 0.0;
  // The angle comes from the alignment at the section's chainage, not from the section's own skew
  // value. No alignment, an unskewed section or a failed lookup give 0, which leads to a factor of
  // 1.
  if (!alignLine || !section || !(section->flags & kSfSectSkewed) ||
      !boSfAlignLineGetPointAtChain(alignLine, section->chainage, &point, &dir, &halfTurn))
    return 0.0;
  return halfTurn;
}

double dSfSectSkewFactor(double angle) {
  // Both branches give the cosine of the angle: 0.5236 (30 degrees) and -0.5236 give about 0.866.
  // Below 0.01 either way the cosine is above 0.9999 and 1 is used.
  if (angle >= 0.01) return std::sin(kGeoHalfPi - angle);
  if (angle <= -0.01) return std::sin(angle + kGeoHalfPi);
  return 1.0;
}

void vSfSectsAdjustLines(SfSectionSet* set, const GrLine* alignLine, SfLayerId pattern, int mode, double value) {
  // The width is corrected here from the section's own angle; the process-wide skew that the design
  // tables read is neither needed nor touched.
  const bool defined = value > kSfDefinedAbove;
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s)) {
    // A width of 4 at 30 degrees of skew becomes 4 / 0.866, about 4.62. A value that is not
    // defined is passed on unchanged, since dividing it would alter the marker.
    const double width = defined ? value / dSfSectSkewFactor(dSfSectGetSkewAngle(alignLine, s)) : value;
    vSfSectAdjustLines(s, pattern, mode, width);
  }
}

// ---- Set-wide queries and removals ----

bool boSfSectsHasLineKind(const SfSectionSet* set, int kind) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s))
    if (boSfSectHasLineKind(s, kind)) return true;
  return false;
}

bool boSfSectsHasLine(const SfSectionSet* set, SfLayerId id) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s))
    if (pSfSectFindLine(s, id)) return true;
  return false;
}

// Locked sections keep the line, so boSfSectsHasLine can still be true afterwards. In each other
// section the one line found for the id is removed.
void vSfSectsRemoveLine(SfSectionSet* set, SfLayerId id) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s)) {
    if (s->flags & kSfSectLocked) continue;
    if (SfSectionLine* l = pSfSectFindLine(s, id)) vSfSectRemoveLine(s, l);
  }
}

void vSfSectsRemoveMass(SfSectionSet* set, uint32_t massTypeId) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s)) {
    if (s->flags & kSfSectLocked) continue;
    if (SfSectionMass* m = pSfSectFindMass(s, massTypeId)) vSfSectDeleteMass(s, m);
  }
}

bool boSfSectsHasLocked(const SfSectionSet* set) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s))
    if (s->flags & kSfSectLocked) return true;
  return false;
}

bool boSfSectsLineLacksCenterPt(const SfSectionSet* set, const DblRange* range, SfLayerId id) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s)) {
    if (!InRange(range, s->chainage)) continue;
    SfSectionLine* l = pSfSectFindLine(s, id);
    // A section without the line does not count as lacking the point; only an existing line with
    // no point at offset 0 gives true.
    if (l && !pSfSectLineFindOffset(l, 0.0f)) return true;
  }
  return false;
}

bool boSfSectsLineCenterCodeOff(const SfSectionSet* set, const DblRange* range, SfLayerId id) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = Next(s)) {
    if (!InRange(range, s->chainage)) continue;
    SfSectionLine* l = pSfSectFindLine(s, id);
    if (!l) continue;
    SfSectionPoint* p = pSfSectLineFindCode(l, 0);
    // A line with no point of code 0 passes; true means that a point with code 0 was found away
    // from the centre line.
    if (p && !boGeoEqual(p->offset, 0.0)) return true;
  }
  return false;
}
