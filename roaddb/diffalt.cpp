// Elevation-difference tables of vertical alignments.
#include "roaddb/diffalt.h"

#include <cstdlib>

#include "roaddb/verline.h"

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
  vSLinkFreeAll(&target->items);
  pSLinkCopy(&source->items, &target->items, nullptr);
}

double dSfVerLineHeight(const SfVerLine* verLine, double chain) { return dSfVerLineCalcHeight(verLine, chain, nullptr); }
