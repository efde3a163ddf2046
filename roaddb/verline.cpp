// Vertical alignments: points, life cycle, curves and heights.
#include "roaddb/verline.h"

#include <cstdlib>

#include "foundation/geo.h"
#include "roaddb/diffalt.h"

SfVerLine* SfVerLineCreate() {
  auto* v = static_cast<SfVerLine*>(std::calloc(1, sizeof(SfVerLine)));
  if (v) vDLinkInit(&v->points, sizeof(SfVerLinePoint), nullptr);
  return v;
}

void vSfVerLineFree(SfVerLine** verLine) {
  if (!verLine || !*verLine) return;
  SfVerLine* v = *verLine;
  vSfDiffAltFree(&v->diffAlt);
  vDLinkFreeAll(&v->points);
  std::free(v);
  *verLine = nullptr;
}

void vSfVerLineCopy(SfVerLine* target, const SfVerLine* source) {
  if (!target || !source || target == source) return;
  vDLinkFreeAll(&target->points);
  pDLinkCopy(&source->points, &target->points, nullptr);
  target->owner = source->owner;
  if (source->diffAlt) {
    if (!target->diffAlt) target->diffAlt = SfDiffAltCreate();
    vSfDiffAltCopy(target->diffAlt, source->diffAlt);
  }
}

SfVerLinePoint* pSfVerLineGetFirst(const SfVerLine* verLine) {
  return verLine ? static_cast<SfVerLinePoint*>(verLine->points.first) : nullptr;
}

SfVerLinePoint* pSfVerLineGetLast(const SfVerLine* verLine) {
  return verLine ? static_cast<SfVerLinePoint*>(verLine->points.last) : nullptr;
}

SfVerLinePoint* pSfVerLinePointNext(const SfVerLinePoint* point) {
  return static_cast<SfVerLinePoint*>(pDLinkGetNext(point));
}

SfVerLinePoint* pSfVerLinePointPrev(const SfVerLinePoint* point) {
  return static_cast<SfVerLinePoint*>(pDLinkGetPrev(point));
}

int iSfVerLineCount(const SfVerLine* verLine) { return verLine ? iDLinkCount(&verLine->points) : 0; }

SfVerLinePoint* pSfVerLineAddPoint(SfVerLine* verLine, double chain, double height, double radius,
                                   double curveLength) {
  return pSfVerLineInsertPointBefore(verLine, nullptr, chain, height, radius, curveLength);
}

SfVerLinePoint* pSfVerLineInsertPointBefore(SfVerLine* verLine, SfVerLinePoint* before, double chain,
                                            double height, double radius, double curveLength) {
  if (!verLine) return nullptr;
  auto* p = static_cast<SfVerLinePoint*>(pDLinkAddObj(&verLine->points, before, nullptr));
  return pSfVerLinePointSet(p, chain, height, radius, curveLength);
}

SfVerLinePoint* pSfVerLinePointSet(SfVerLinePoint* point, double chain, double height, double radius,
                                   double curveLength) {
  if (!point) return nullptr;
  point->chain = chain;
  point->height = height;
  point->flags = 0;
  point->curveType = kSfVerCurveNone;
  point->curveLength = curveLength;
  point->radius = radius;
  if (!boGeoEqual(curveLength, 0.0)) {
    point->curveType = kSfVerCurveParabola;
    point->radius = 0.0;
  } else if (!boGeoEqual(radius, 0.0)) {
    point->curveType = kSfVerCurveCircle;
    point->curveLength = 0.0;
  }
  return point;
}
