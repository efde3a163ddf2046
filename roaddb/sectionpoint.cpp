#include "roaddb/sectionpoint.h"

#include <cmath>
#include <cstdlib>

#include "roaddb/sectionline.h"

namespace {

constexpr uint32_t kCodeMask = 0x00ffffffu;
constexpr uint32_t kFlagShift = 24;
constexpr uint32_t kFlagMask = 3u << kFlagShift;

SfSectionPoint* Next(const SfSectionPoint* p) { return static_cast<SfSectionPoint*>(pDLinkGetNext(p)); }
SfSectionPoint* Prev(const SfSectionPoint* p) { return static_cast<SfSectionPoint*>(pDLinkGetPrev(p)); }

SfSectionPoint* NewPoint(SfSectionLine* line, SfSectionPoint* before, const SfSectionPoint* tmpl) {
  if (!line) return nullptr;
  // Only the four values of a template are taken; the links are the list's.
  auto* p = static_cast<SfSectionPoint*>(pDLinkAddObj(&line->points, before, nullptr));
  if (p && tmpl) vSfSectPtCopyValues(p, tmpl);
  return p;
}

SfSectionPoint* NewPointValues(SfSectionLine* line, SfSectionPoint* before, float offset, float height, SfCode code) {
  SfSectionPoint* p = NewPoint(line, before, nullptr);
  if (p) {
    p->offset = offset;
    p->height = height;
    vSfSectPtSetCode(p, code);
  }
  return p;
}

}  // namespace

SfCode iSfSectPtGetCode(const SfSectionPoint* point) {
  // Sign extension of the low 24 bits.
  return static_cast<int32_t>(point->word << 8) >> 8;
}

void vSfSectPtSetCode(SfSectionPoint* point, SfCode code) {
  point->word = (point->word & ~kCodeMask) | (static_cast<uint32_t>(code) & kCodeMask);
}

int iSfSectPtGetFlags(const SfSectionPoint* point) { return static_cast<int>((point->word >> kFlagShift) & 3u); }

void vSfSectPtSetFlags(SfSectionPoint* point, int flags) {
  point->word = (point->word & ~kFlagMask) | ((static_cast<uint32_t>(flags) & 3u) << kFlagShift);
}

bool boSfSectPtIsDefined(const SfSectionPoint* point) { return point->height > kSfDefinedAbove; }

// ---- Walking ----

SfSectionPoint* pSfSectLineGetFirstPt(const SfSectionLine* line) {
  return line ? static_cast<SfSectionPoint*>(line->points.first) : nullptr;
}
SfSectionPoint* pSfSectLineGetLastPt(const SfSectionLine* line) {
  return line ? static_cast<SfSectionPoint*>(line->points.last) : nullptr;
}
SfSectionPoint* pSfSectPtGetNext(const SfSectionPoint* point) { return Next(point); }
SfSectionPoint* pSfSectPtGetPrev(const SfSectionPoint* point) { return Prev(point); }
int iSfSectLineCountPts(const SfSectionLine* line) { return line ? iDLinkCount(&line->points) : 0; }

int iSfSectPtIndexOf(const SfSectionLine* line, const SfSectionPoint* point) {
  int i = 0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = Next(p), ++i)
    if (p == point) return i;
  return -1;
}

SfSectionPoint* pSfSectPtStepOut(const SfSectionPoint* point, int side) {
  if (!point) return nullptr;
  return side == 1 ? Prev(point) : side == 2 ? Next(point) : nullptr;
}

SfSectionPoint* pSfSectPtStepIn(const SfSectionPoint* point, int side) {
  if (!point) return nullptr;
  return side == 1 ? Next(point) : side == 2 ? Prev(point) : nullptr;
}

// ---- Creating, inserting, removing ----

SfSectionPoint* pSfSectLineInsertPtCopy(SfSectionLine* line, SfSectionPoint* before, const SfSectionPoint* tmpl) {
  return NewPoint(line, before, tmpl);
}

SfSectionPoint* pSfSectLineInsertPt(SfSectionLine* line, SfSectionPoint* before) {
  return NewPoint(line, before, nullptr);
}

SfSectionPoint* pSfSectLineInsertPtValues(SfSectionLine* line, SfSectionPoint* before, float offset, float height,
                                          SfCode code) {
  return NewPointValues(line, before, offset, height, code);
}

SfSectionPoint* pSfSectLineInsertPtSorted(SfSectionLine* line, float offset, float height, SfCode code) {
  SfSectionPoint* before = pSfSectLineGetFirstPt(line);
  while (before && before->offset < offset) before = Next(before);
  return NewPointValues(line, before, offset, height, code);
}

SfSectionPoint* pSfSectLineAddPtAtSide(SfSectionLine* line, int side) {
  return NewPoint(line, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, nullptr);
}

SfSectionPoint* pSfSectLineAddPtCopyAtSide(SfSectionLine* line, int side, const SfSectionPoint* tmpl) {
  return NewPoint(line, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, tmpl);
}

SfSectionPoint* pSfSectLineAddPtValuesAtSide(SfSectionLine* line, int side, float offset, float height,
                                             SfCode code) {
  return NewPointValues(line, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, offset, height, code);
}

SfSectionPoint* pSfSectLineExtendSideFrom(SfSectionLine* line, int side, SfSectionPoint* point, double dist,
                                          double slope, SfCode code) {
  const SfSectionPoint* r = side == 2 ? (point ? Prev(point) : pSfSectLineGetLastPt(line)) : point;
  if (!r) return nullptr;
  double offset = side == 1 ? r->offset - dist : r->offset + dist;
  double height = r->height + dist * slope;
  return NewPointValues(line, point, static_cast<float>(offset), static_cast<float>(height), code);
}

SfSectionPoint* pSfSectLineExtendSide(SfSectionLine* line, int side, double dist, double slope, SfCode code) {
  return pSfSectLineExtendSideFrom(line, side, side == 1 ? pSfSectLineGetFirstPt(line) : nullptr, dist, slope,
                                   code);
}

void vSfSectLineDeletePt(SfSectionLine* line, SfSectionPoint* point) {
  if (line && point) vDLinkDeleteObj(&line->points, point);
}

void vSfSectLineClear(SfSectionLine* line) {
  if (line) vDLinkFreeAll(&line->points);
}

void vSfSectLineMovePt(SfSectionLine* line, SfSectionPoint* point, SfSectionPoint* before) {
  if (line && point && point != before) vDLinkMoveObj(&line->points, point, before);
}

void vSfSectLineReverse(SfSectionLine* line) {
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  if (!first) return;
  SfSectionPoint* front = first;  // the point the moved ones go in front of
  while (pSfSectLineGetLastPt(line) != first) {
    SfSectionPoint* last = pSfSectLineGetLastPt(line);
    vDLinkMoveObj(&line->points, last, front);
    front = first;
  }
}

SfSectionPoint* SfSectPtCreate() { return static_cast<SfSectionPoint*>(std::calloc(1, sizeof(SfSectionPoint))); }

void vSfSectPtFree(SfSectionPoint* point) { std::free(point); }

// ---- Values ----

void vSfSectPtCopyXY(SfSectionPoint* dst, const SfSectionPoint* src) {
  dst->offset = src->offset;
  dst->height = src->height;
}

void vSfSectPtCopyValues(SfSectionPoint* dst, const SfSectionPoint* src) {
  dst->offset = src->offset;
  dst->height = src->height;
  dst->arc = src->arc;
  dst->word = src->word;
}

void vSfSectPtAddHeight(SfSectionPoint* point, double dz) { point->height += static_cast<float>(dz); }

void vSfSectPtMove(SfSectionPoint* point, double dx, double dz) {
  point->offset += static_cast<float>(dx);
  point->height += static_cast<float>(dz);
}

void vSfSectPtGetXY(GeoPoint2d* p2d, const SfSectionPoint* point) {
  p2d->x = point->offset;
  p2d->y = point->height;
}

void vSfSectPtSetXY(SfSectionPoint* point, const GeoPoint2d* p2d) {
  point->offset = static_cast<float>(p2d->x);
  point->height = static_cast<float>(p2d->y);
}

// ---- Equality ----

bool boSfSectPtEqual(const SfSectionPoint* a, const SfSectionPoint* b, double tol) {
  float dOffset = a->offset - b->offset;
  float dHeight = a->height - b->height;
  return std::fabs(static_cast<double>(dOffset)) <= tol && std::fabs(static_cast<double>(dHeight)) <= tol;
}

bool boSfSectPtEqual3(const SfSectionPoint* a, const SfSectionPoint* b, double tol) {
  float dArc = a->arc - b->arc;
  return boSfSectPtEqual(a, b, tol) && std::fabs(static_cast<double>(dArc)) <= tol;
}

bool boSfSectPtEqualXY(const SfSectionPoint* point, const GeoPoint2d* p2d, double tol) {
  return std::fabs(static_cast<double>(point->offset) - p2d->x) <= tol &&
         std::fabs(static_cast<double>(point->height) - p2d->y) <= tol;
}

bool boSfSectPtEqualExact(const SfSectionPoint* a, const SfSectionPoint* b, double tol) {
  return boSfSectPtEqual3(a, b, tol) && iSfSectPtGetCode(a) == iSfSectPtGetCode(b) &&
         iSfSectPtGetFlags(a) == iSfSectPtGetFlags(b);
}
