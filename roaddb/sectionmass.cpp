/*
 * Keeps the list of mass entries that hangs off a section: adding, finding, comparing, copying,
 * sorting and deleting them. Entries are linked through the section's own list, so a walk starts
 * at its first entry and follows the links until null. Because an entry owns up to two host lines,
 * both deleting and overwriting an entry first pass through DeleteHostLines.
 */
#include "roaddb/sectionmass.h"

#include <cmath>

#include "roaddb/sectionset.h"

namespace {

void DeleteHostLines(SfSectionMass* m) {
  if (m->exactLine) vLiLineDelete(m->exactLine);
  if (m->secondLine) vLiLineDelete(m->secondLine);
  // Nulling both pointers keeps a later copy onto the same entry from deleting the lines a second
  // time.
  m->exactLine = m->secondLine = nullptr;
}

GrLine* CopyHostLine(const GrLine* src) {
  if (!src) return nullptr;
  GrLine* line = LiLineCreate(0, 0, 0);
  // A line that could not be filled is dropped again; the caller then sees null, just as for a
  // missing source line.
  if (line && !boLiLineCopy(line, src)) {
    vLiLineDelete(line);
    return nullptr;
  }
  return line;
}

}  // namespace

SfSectionMass* pSfSectGetFirstMass(const SfSection* section) {
  return section ? static_cast<SfSectionMass*>(section->masses.first) : nullptr;
}
SfSectionMass* pSfSectGetLastMass(const SfSection* section) {
  return section ? static_cast<SfSectionMass*>(section->masses.last) : nullptr;
}
SfSectionMass* pSfSectMassGetNext(const SfSectionMass* entry) {
  return static_cast<SfSectionMass*>(pDLinkGetNext(entry));
}
SfSectionMass* pSfSectMassGetPrev(const SfSectionMass* entry) {
  return static_cast<SfSectionMass*>(pDLinkGetPrev(entry));
}

int iSfSectMassIndexOf(const SfSection* section, const SfSectionMass* entry) {
  int i = 0;
  for (SfSectionMass* m = pSfSectGetFirstMass(section); m; m = pSfSectMassGetNext(m), ++i)
    if (m == entry) return i;
  return -1;
}

SfSectionMass* pSfSectAddMass(SfSection* section, SfSectionMass* /*before*/, uint32_t massType) {
  auto* m = static_cast<SfSectionMass*>(pDLinkAddObj(&section->masses, nullptr, nullptr));
  if (m) m->massType = massType;
  return m;
}

SfSectionMass* pSfSectFindMass(const SfSection* section, uint32_t massType) {
  for (SfSectionMass* m = pSfSectGetFirstMass(section); m; m = pSfSectMassGetNext(m))
    if (m->massType == massType) return m;
  return nullptr;
}

void vSfSectMassCopy(SfSectionMass* dst, const SfSectionMass* src) {
  // Copying onto itself has to stop here: the next step would delete the very lines that are to be
  // copied.
  if (!dst || !src || dst == src) return;
  DeleteHostLines(dst);
  dst->massType = src->massType;
  dst->value1 = src->value1;
  dst->value2 = src->value2;
  dst->exactLine = CopyHostLine(src->exactLine);
  dst->secondLine = CopyHostLine(src->secondLine);
}

bool boSfSectMassEqual(const SfSectionMass* a, const SfSectionMass* b, double tol) {
  return a->massType == b->massType && std::fabs(a->value1 - b->value1) <= tol &&
         std::fabs(a->value2 - b->value2) <= tol;
}

void vSfSectDeleteMass(SfSection* section, SfSectionMass* entry) {
  if (!section || !entry) return;
  DeleteHostLines(entry);
  vDLinkDeleteObj(&section->masses, entry);
}

void vSfSectClearMasses(SfSection* section) {
  if (!section) return;
  while (auto* m = pSfSectGetFirstMass(section)) vSfSectDeleteMass(section, m);
}

int iSfSectMassCompareId(const void* a, const void* b) {
  // Mass types are ordered as signed numbers, so 0xFFFFFFFF counts as -1 and sorts before 0.
  auto ia = static_cast<int32_t>((*static_cast<SfSectionMass* const*>(a))->massType);
  auto ib = static_cast<int32_t>((*static_cast<SfSectionMass* const*>(b))->massType);
  return ia > ib ? 1 : ia == ib ? 0 : -1;
}

void vSfSectSortMasses(SfSection* section) {
  if (section) vDLinkSort(&section->masses, iSfSectMassCompareId);
}
