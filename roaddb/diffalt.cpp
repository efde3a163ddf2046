// Elevation-difference tables of vertical alignments and the height entries of alignments.
#include "roaddb/diffalt.h"

#include <cstdlib>

#include <fmt/format.h>

#include "foundation/geo.h"
#include "foundation/wrappers.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"

namespace {

// A threshold test instead of equality with the undefined value; a NaN also counts as undefined,
// because the comparison is then false.
bool Defined(double v) { return v > -99998.0; }
SfDiffAltItem* Next(const void* item) { return static_cast<SfDiffAltItem*>(pSLinkGetNext(item)); }

// The key under which this thread last showed the grade warning.
thread_local int t_lastWarnKey = 0;

// Shows the warning once per key and thread. Only the last key is remembered, so going back to an
// earlier key warns again; key 0 equals the starting value and stays silent until another key has
// been shown.
void WarnNoGrade(double chain) {
  int key = iGetWarnOnceKey();
  if (key == t_lastWarnKey) return;
  ShowWarning(fmt::format("Not able calc verline slope on diffaltitudes (chain {:.3f})", chain));
  t_lastWarnKey = key;
}

}  // namespace

// The zeroed block gives a null table on allocation failure; otherwise the caller releases it with
// vSfDiffAltFree, which also clears the caller's pointer.
SfDiffAlt* SfDiffAltCreate() {
  auto* table = static_cast<SfDiffAlt*>(std::calloc(1, sizeof(SfDiffAlt)));
  if (table) vSLinkInit(&table->items, sizeof(SfDiffAltItem), nullptr);
  return table;
}

void vSfDiffAltFree(SfDiffAlt** table) {
  if (!table || !*table) return;
  vSLinkFreeAll(&(*table)->items);
  std::free(*table);
  *table = nullptr;
}

void vSfDiffAltCopy(SfDiffAlt* target, const SfDiffAlt* source) {
  if (!target || !source || target == source) return;
  // The target's old items go first, so copying a table onto itself would empty it; the test above
  // prevents that.
  vSLinkFreeAll(&target->items);
  pSLinkCopy(&source->items, &target->items, nullptr);
}

SfDiffAlt* pSfVerLineGetDiffAlt(const SfVerLine* verLine) { return verLine ? verLine->diffAlt : nullptr; }

void vSfVerLineSetDiffAlt(SfVerLine* verLine, SfDiffAlt* table) {
  // Only the pointer is stored; a table set earlier is not released here.
  if (verLine) verLine->diffAlt = table;
}

SfDiffAltItem* pSfDiffAltGetFirst(const SfDiffAlt* table) {
  return table ? static_cast<SfDiffAltItem*>(table->items.first) : nullptr;
}

SfDiffAltItem* pSfDiffAltGetNext(const SfDiffAltItem* item) { return Next(item); }

// Neither sets the item's fields nor checks the order by start; pSfDiffAltAdd does both.
SfDiffAltItem* pSfDiffAltInsertBefore(SfDiffAlt* table, SfDiffAltItem* before) {
  if (!table) return nullptr;
  return static_cast<SfDiffAltItem*>(pSLinkAddObj(&table->items, before, nullptr));
}

SfDiffAltItem* pSfDiffAltAdd(SfDiffAlt* table, double chain) {
  if (!table) return nullptr;
  // Stops at the first item starting beyond chain, so an equal start goes after the existing ones:
  // adding 50 to starts 0, 50, 80 places it before 80. With no later start, before ends as null.
  SfDiffAltItem* before = pSfDiffAltGetFirst(table);
  while (before && !(before->from > chain)) before = Next(before);
  SfDiffAltItem* item = pSfDiffAltInsertBefore(table, before);
  if (item) {
    item->from = chain;
    // Until vSfDiffAltSetInterval gives a real end, an item with a positive start covers no
    // chainage.
    item->to = 0.0;
    item->value = 0.0;
  }
  return item;
}

void vSfDiffAltRemove(SfDiffAlt* table, SfDiffAltItem* item) {
  if (table && item) vSLinkDeleteObj(&table->items, item);
}

DblRange* pSfDiffAltGetInterval(DblRange* out, const SfDiffAltItem* item) {
  if (out && item) *out = DblRange{item->from, item->to};
  return out;
}

// The item keeps its place in the list even when its start changes.
void vSfDiffAltSetInterval(SfDiffAltItem* item, const DblRange* interval) {
  if (!item || !interval) return;
  item->from = interval->lo;
  item->to = interval->hi;
}

double dSfDiffAltGetValue(const SfDiffAltItem* item) { return item ? item->value : 0.0; }

void vSfDiffAltSetValue(SfDiffAltItem* item, double value) {
  if (item) item->value = value;
}

int iSfDiffAltCompare(const void* a, const void* b) {
  const auto* x = *static_cast<const SfDiffAltItem* const*>(a);
  const auto* y = *static_cast<const SfDiffAltItem* const*>(b);
  if (x->from > y->from) return 1;
  return boGeoEqual(x->from, y->from) ? 0 : -1;
}

// Both ends belong to the interval and the first match in list order wins: with 0 to 100 followed
// by 100 to 200, chainage 100 gives the first.
SfDiffAltItem* pSfDiffAltFindAt(const SfDiffAlt* table, double chain) {
  for (SfDiffAltItem* i = pSfDiffAltGetFirst(table); i; i = Next(i))
    if (i->from <= chain && chain <= i->to) return i;
  return nullptr;
}

int iSfDiffAltIndexOf(const SfDiffAlt* table, const SfDiffAltItem* item) {
  int n = 0;
  for (SfDiffAltItem* i = pSfDiffAltGetFirst(table); i; i = Next(i), ++n)
    if (i == item) return n;
  return -1;
}

// ---- Heights ----

double dSfVerLineHeightWithDiffAlt(const SfVerLine* verLine, double chain, double* grade) {
  if (!verLine) return kGeoUndefined;
  // Each lookup depends on the one before: without a database or a covering interval there are no
  // sections to search, and the plain vertical line height is used.
  const SfDb* db = verLine->owner ? verLine->owner->database : nullptr;
  const SfDiffAltItem* item = db ? pSfDiffAltFindAt(verLine->diffAlt, chain) : nullptr;
  const SfSectionSet* sections = item ? pSfDbGetCrossSections(db) : nullptr;
  const SfSection* s = pSfSectsFindFrom(sections, chain);
  if (!s) return dSfVerLineCalcHeight(verLine, chain, grade);
  // Each section's height is tested before the lift is added: a section without a physical line
  // gives no height, whatever the interval's value.
  double h1 = dSfSectPhysHeightAt(db, s, 0.0);
  if (!Defined(h1)) return dSfVerLineCalcHeight(verLine, chain, grade);
  h1 += item->value;
  double h;
  // Within 0.0005 of the section its own height is taken, so no previous section is needed here.
  if (std::abs(s->chainage - chain) < 0.0005) {
    h = h1;
  } else {
    const SfSection* s0 = pSfSectGetPrev(s);
    double h0 = s0 ? dSfSectPhysHeightAt(db, s0, 0.0) : kGeoUndefined;
    if (!Defined(h0)) return dSfVerLineCalcHeight(verLine, chain, grade);
    h0 += item->value;
    // Linear between the two lifted heights. With sections at 100 and 120, heights 10 and 14 and a
    // value of 0.5, chainage 105 gives 10.5 + 5/20 * 4 = 11.5. Both ends get the value of the
    // interval found at chain, even if a section lies outside it.
    h = h0 + (chain - s0->chainage) / (s->chainage - s0->chainage) * (h1 - h0);
  }
  // No slope is worked out on this path, so the caller gets 0 and a warning; the fallbacks above
  // pass grade on to dSfVerLineCalcHeight instead.
  if (grade) {
    *grade = 0.0;
    WarnNoGrade(chain);
  }
  return h;
}

double dSfVerLineHeight(const SfVerLine* verLine, double chain) {
  return dSfVerLineHeightWithDiffAlt(verLine, chain, nullptr);
}

double dSfVerLineHeightOrLine(const SfVerLine* verLine, const GrLine* line, double chain) {
  double h = verLine ? dSfVerLineHeight(verLine, chain) : kGeoUndefined;
  if (!Defined(h) && line) h = dSfAlignLineHeightAt(line, chain);
  return h;
}

double dSfVerLineHeightGradeOrLine(const SfVerLine* verLine, const GrLine* line, double chain, double* grade) {
  double h = verLine ? dSfVerLineHeightWithDiffAlt(verLine, chain, grade) : kGeoUndefined;
  // The same grade pointer goes to the second source, so a value left by the first attempt may be
  // replaced.
  if (!Defined(h) && line) h = dSfAlignLineHeightGradeAt(line, chain, grade);
  return h;
}

// False only where an interval covers the section but its physical height is undefined, a case in
// which dSfVerLineHeightWithDiffAlt drops the lift and falls back. The section must not be null
// once a table exists.
bool boSfDiffAltCheckSection(const SfDb* db, const SfSection* section) {
  const SfVerLine* v = pSfDbGetCentreVerLine(db);
  if (!v || !v->diffAlt || !pSfDiffAltFindAt(v->diffAlt, section->chainage)) return true;
  return Defined(dSfSectPhysHeightAt(db, section, 0.0));
}
