#include "calc/graduallayers.h"

#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"

namespace {

constexpr int kFirstPavementNumber = 50;
constexpr int kLastPavementNumber = 73;

SfSectionLine* FindFrom(const SfSection* section, int kind, int number) {
  for (; number <= kLastPavementNumber; ++number)
    if (SfSectionLine* line = pSfSectFindLine(section, lSfLayerIdMake(kind, number))) return line;
  return nullptr;
}

}  // namespace

SfSectionLine* pSfXsFirstPavementLine(const SfSection* section, int kind) {
  return section ? FindFrom(section, kind, kFirstPavementNumber) : nullptr;
}

SfSectionLine* pSfXsNextPavementLine(const SfSection* section, const SfSectionLine* line) {
  if (!section || !line) return nullptr;
  const int number = iSfLayerIdGetNumber(line->id);
  if (number < kFirstPavementNumber || number >= kLastPavementNumber) return nullptr;
  return FindFrom(section, iSfLayerIdGetKind(line->id), number + 1);
}
