#include "roaddb/sectionline.h"

#include <cstdlib>
#include <new>

#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"

namespace {

SfSectionLine* NextLine(const SfSectionLine* l) { return static_cast<SfSectionLine*>(pDLinkGetNext(l)); }

int Kind(SfLayerId id) { return iSfLayerIdGetKind(id); }
int Number(SfLayerId id) { return iSfLayerIdGetNumber(id); }

// Releases a line's points and its build information; the line itself stays.
void ReleaseLineContents(SfSectionLine* line) {
  vDLinkFreeAll(&line->points);
  vSfSectLineInfoFree(line->info);
  line->info = nullptr;
}

SfSectionLineInfo* EnsureInfo(SfSectionLine* line) {
  if (!line->info) line->info = new (std::nothrow) SfSectionLineInfo();
  return line->info;
}

// A copy between a theoretical-or-kind-8 line and a physical one carries no codes across.
bool CopyClearsCodes(SfLayerId dst, SfLayerId src) {
  return (boSfLayerIdIsTheoOr8(dst) && boSfLayerIdIsPhys(src)) || (boSfLayerIdIsPhys(dst) && boSfLayerIdIsTheoOr8(src));
}

}  // namespace

SfSectionLine* pSfSectGetFirstLine(const SfSection* section) {
  return section ? static_cast<SfSectionLine*>(section->lines.first) : nullptr;
}
SfSectionLine* pSfSectGetLastLine(const SfSection* section) {
  return section ? static_cast<SfSectionLine*>(section->lines.last) : nullptr;
}
SfSectionLine* pSfSectLineGetNext(const SfSectionLine* line) { return NextLine(line); }
SfSectionLine* pSfSectLineGetPrev(const SfSectionLine* line) {
  return static_cast<SfSectionLine*>(pDLinkGetPrev(line));
}

int iSfSectLineIndexOf(const SfSection* section, const SfSectionLine* line) {
  int i = 0;
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l), ++i)
    if (l == line) return i;
  return -1;
}

SfSectionLine* pSfSectAddLine(SfSection* section, SfSectionLine* before, SfLayerId id) {
  auto* l = static_cast<SfSectionLine*>(pDLinkAddObj(&section->lines, before, nullptr));
  if (!l) return nullptr;
  vDLinkInit(&l->points, sizeof(SfSectionPoint), section->lines.pool);
  l->id = id;
  return l;
}

SfSectionLine* pSfSectFindLine(const SfSection* section, SfLayerId id) {
  return pSfSectFindLineKindNumber(section, Kind(id), Number(id));
}

SfSectionLine* pSfSectFindLineKindNumber(const SfSection* section, int kind, int number) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l))
    if (Kind(l->id) == kind && Number(l->id) == number) return l;
  return nullptr;
}

bool boSfSectHasLineKind(const SfSection* section, int kind) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l))
    if (Kind(l->id) == kind) return true;
  return false;
}

void vSfSectRemoveLine(SfSection* section, SfSectionLine* line) {
  if (!section || !line) return;
  ReleaseLineContents(line);
  vDLinkDeleteObj(&section->lines, line);
}

void vSfSectClearLines(SfSection* section) {
  if (!section) return;
  while (SfSectionLine* l = pSfSectGetFirstLine(section)) vSfSectRemoveLine(section, l);
}

SfSectionLine* SfSectLineCreate() {
  auto* l = static_cast<SfSectionLine*>(std::calloc(1, sizeof(SfSectionLine)));
  if (!l) return nullptr;
  vDLinkInit(&l->points, sizeof(SfSectionPoint), nullptr);
  l->id = lSfLayerIdMake(0, 0);
  return l;
}

void vSfSectLineFree(SfSectionLine* line) {
  if (!line) return;
  ReleaseLineContents(line);
  std::free(line);
}

void vSfSectLineCopy(SfSectionLine* dst, const SfSectionLine* src) {
  if (!dst || !src || dst == src) return;
  ReleaseLineContents(dst);
  bool clearCodes = CopyClearsCodes(dst->id, src->id);
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(src); p; p = pSfSectPtGetNext(p)) {
    SfSectionPoint* q = pSfSectLineInsertPtCopy(dst, nullptr, p);
    if (!q) break;
    if (clearCodes) vSfSectPtSetCode(q, 0);
  }
  dst->id = src->id;
  if (src->info && EnsureInfo(dst)) vSfSectLineInfoCopy(dst->info, src->info);
}

void vSfSectLineCopyKeepId(SfSectionLine* dst, const SfSectionLine* src) {
  if (!dst || !src || dst == src) return;
  SfLayerId own = dst->id;
  vSfSectLineCopy(dst, src);
  dst->id = own;
}

bool boSfSectLineEqualPts(const SfSectionLine* a, const SfSectionLine* b, double tol) {
  if (Kind(a->id) != Kind(b->id) || Number(a->id) != Number(b->id)) return false;
  SfSectionPoint* pa = pSfSectLineGetFirstPt(a);
  SfSectionPoint* pb = pSfSectLineGetFirstPt(b);
  for (; pa && pb; pa = pSfSectPtGetNext(pa), pb = pSfSectPtGetNext(pb))
    if (!boSfSectPtEqualExact(pa, pb, tol)) return false;
  return true;
}

// ---- Build information ----

void vSfSectLineSetBuildMethod(SfSectionLine* line, int32_t value) {
  if (EnsureInfo(line)) line->info->buildMethod = value;
}
void vSfSectLineSetInterMethod(SfSectionLine* line, int32_t value) {
  if (EnsureInfo(line)) line->info->interMethod = value;
}
void vSfSectLineSetBlockName(SfSectionLine* line, const std::string& text) {
  if (EnsureInfo(line)) line->info->blockName = text;
}
void vSfSectLineSetOppositeDiagonal(SfSectionLine* line, bool flag) {
  if (EnsureInfo(line)) line->info->oppositeDiagonal = flag;
}
void vSfSectLineInfoInit(SfSectionLineInfo* info) {
  if (info) *info = SfSectionLineInfo();
}
void vSfSectLineInfoCopy(SfSectionLineInfo* dst, const SfSectionLineInfo* src) {
  if (dst && src && dst != src) *dst = *src;
}
void vSfSectLineInfoFree(SfSectionLineInfo* info) { delete info; }

// ---- Value changes ----

void vSfSectLineAddHeight(SfSectionLine* line, double dz) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) vSfSectPtAddHeight(p, dz);
}

void vSfSectLineShift(SfSectionLine* line, double dx) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    p->offset = static_cast<float>(p->offset + static_cast<float>(dx));
}

void vSfSectLineAdjust(SfSectionLine* line, int mode, double value) {
  if (!line || !line->points.first) return;
  switch (mode) {
    case 1: vSfSectLineAddHeight(line, value); break;
    case 2: vSfSectLineParallel(line, value); break;
    case 3: vSfSectLineShift(line, value); break;
    default: break;
  }
}
