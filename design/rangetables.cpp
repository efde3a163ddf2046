/*
 * Reads and writes whole range records in one call. The readers take the interval through RangeOf
 * and PutRange and every other value through a field getter and Put, so a null record comes out as
 * -99999 and a null output is skipped. The writers do nothing for a null record; otherwise they
 * store all values and keep the old interval when range is null.
 */
#include "design/rangetables.h"

namespace {

template <typename T, typename V>
void Put(T* out, V v) {
  if (out) *out = static_cast<T>(v);
}

void PutRange(double* range, const double* from) {
  if (!range) return;
  range[0] = from ? from[0] : kSfUndefinedD;
  range[1] = from ? from[1] : kSfUndefinedD;
}

// The record's range as two doubles, or null for a null record (read as undefined by PutRange).
template <typename E>
const double* RangeOf(const E* e, double* buf) {
  if (!e) return nullptr;
  // The result points into buf, so the caller's array must live until PutRange has copied the two
  // numbers out.
  buf[0] = e->from;
  buf[1] = e->to;
  return buf;
}

template <typename E>
void SetRangeOf(E* e, const double* range) {
  if (!range) return;
  e->from = range[0];
  e->to = range[1];
}

}  // namespace

// A null record reads as undefined everywhere, so every value below comes through the field getters.

double dSfMinDitchDepthGetSide(const SfMinDitchDepth* e, int side) {
  // No fallback between the sides: an undefined right depth is returned as it is.
  return side == kSfSideLeft ? dSfMinDitchDepthGetLeft(e) : dSfMinDitchDepthGetRight(e);
}

void vSfDeepRockBlastGet(const SfDeepRockBlast* e, double* range, double* depth, double* width, double* slopeLeft,
                         double* slopeRight, int* type, int* code1, int* code2, int* code3, int* surface) {
  double buf[2];
  PutRange(range, RangeOf(e, buf));
  Put(depth, dSfDeepRockBlastGetDepth(e));
  Put(width, dSfDeepRockBlastGetWidth(e));
  Put(slopeLeft, dSfDeepRockBlastGetSlopeLeft(e));
  Put(slopeRight, dSfDeepRockBlastGetSlopeRight(e));
  Put(type, iSfDeepRockBlastGetType(e));
  Put(code1, iSfDeepRockBlastGetCode1(e));
  Put(code2, iSfDeepRockBlastGetCode2(e));
  Put(code3, iSfDeepRockBlastGetCode3(e));
  Put(surface, iSfDeepRockBlastGetSurface(e));
}

void vSfDeepRockBlastSet(SfDeepRockBlast* e, const double* range, double depth, double width, double slopeLeft,
                         double slopeRight, int type, int code1, int code2, int code3, int surface) {
  if (!e) return;
  SetRangeOf(e, range);
  e->depth = depth;
  e->width = width;
  e->slopeLeft = slopeLeft;
  e->slopeRight = slopeRight;
  e->type = type;
  e->code1 = code1;
  e->code2 = code2;
  e->code3 = code3;
  e->surface = surface;
}

void vSfDeepRockBlastGetSkewed(const SfDeepRockBlast* e, double* range, double* depth, double* width,
                               double* slopeLeft, double* slopeRight, int* type, int* code1, int* code2, int* code3,
                               int* surface) {
  // Fills all outputs with the stored values first, then overwrites three of them. The corrected
  // values are computed from the record again and not from the outputs, so a null width or slope
  // pointer is simply skipped and nothing is corrected twice.
  vSfDeepRockBlastGet(e, range, depth, width, slopeLeft, slopeRight, type, code1, code2, code3, surface);
  Put(width, dSfDesignSkewWidth(dSfDeepRockBlastGetWidth(e)));
  Put(slopeLeft, dSfDesignSkewSlope(dSfDeepRockBlastGetSlopeLeft(e)));
  Put(slopeRight, dSfDesignSkewSlope(dSfDeepRockBlastGetSlopeRight(e)));
}

void vSfDeepRockBlastCopy(SfDeepRockBlast* dst, const SfDeepRockBlast* src) {
  if (!dst || !src || dst == src) return;
  // The struct assignment below also copies link, which would make dst continue into the list of
  // src and lose the rest of its own. Saving and restoring it keeps both lists whole, and a field
  // added to the record is copied without a change here.
  const SLinkNode link = dst->link;
  *dst = *src;
  dst->link = link;
}

void vSfTopsoilRemovalGet(const SfTopsoilRemoval* e, double* range, int* cutCode, int* fillCode, double* cutSlope,
                          double* fillSlope, int* criteria, double* minFillHeight, double* maxTerrainSlope) {
  double buf[2];
  PutRange(range, RangeOf(e, buf));
  Put(cutCode, iSfTopsoilRemovalGetCutCode(e));
  Put(fillCode, iSfTopsoilRemovalGetFillCode(e));
  Put(cutSlope, dSfTopsoilRemovalGetCutSlope(e));
  Put(fillSlope, dSfTopsoilRemovalGetFillSlope(e));
  Put(criteria, iSfTopsoilRemovalGetCriteria(e));
  Put(minFillHeight, dSfTopsoilRemovalGetMinFillHeight(e));
  Put(maxTerrainSlope, dSfTopsoilRemovalGetMaxTerrainSlope(e));
}

void vSfTopsoilRemovalSet(SfTopsoilRemoval* e, const double* range, int cutCode, int fillCode, double cutSlope,
                          double fillSlope, int criteria, double minFillHeight, double maxTerrainSlope) {
  if (!e) return;
  SetRangeOf(e, range);
  e->cutCode = cutCode;
  e->fillCode = fillCode;
  e->cutSlope = cutSlope;
  e->fillSlope = fillSlope;
  e->criteria = criteria;
  e->minFillHeight = minFillHeight;
  e->maxTerrainSlope = maxTerrainSlope;
}

void vSfUnsuitableSoilGet(const SfUnsuitableSoil* e, double* range, int* mode) {
  double buf[2];
  PutRange(range, RangeOf(e, buf));
  Put(mode, iSfUnsuitableSoilGetMode(e));
}

void vSfUnsuitableSoilSet(SfUnsuitableSoil* e, const double* range, int mode) {
  if (!e) return;
  SetRangeOf(e, range);
  e->mode = mode;
}

// The 0 of a new record and the -99999 read from a null record both give 0.
int boSfUnsuitableSoilModeIsValid(int mode) { return mode >= 1 && mode <= 3 ? 1 : 0; }

void vSfSoilCutPlasterGet(const SfSoilCutPlaster* e, double* range, double* left, double* right) {
  double buf[2];
  PutRange(range, RangeOf(e, buf));
  Put(left, dSfSoilCutPlasterGetLeft(e));
  Put(right, dSfSoilCutPlasterGetRight(e));
}

void vSfSoilCutPlasterSet(SfSoilCutPlaster* e, const double* range, double left, double right) {
  if (!e) return;
  SetRangeOf(e, range);
  e->left = left;
  e->right = right;
}
