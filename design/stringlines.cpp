/*
 * Manages a list of layer records that each own a set of string lines, and finds lines by name
 * across the layers. The list code knows nothing of the line sets, so creating, copying, removing
 * and clearing here pair each record with the making or freeing of its set. Records should
 * therefore be added and removed through these functions, not through the bare list calls.
 */
#include "design/stringlines.h"

#include <cstdlib>

SfStringLinesLayers* SfStringLinesLayersCreate() {
  auto* t = static_cast<SfStringLinesLayers*>(std::calloc(1, sizeof(SfStringLinesLayers)));
  if (t) vSLinkInit(t, sizeof(SfStringLinesLayer), nullptr);
  return t;
}

void vSfStringLinesLayersDelete(SfStringLinesLayers** t) {
  if (!t || !*t) return;
  vSfStringLinesLayersClear(*t);
  std::free(*t);
  *t = nullptr;
}

void vSfStringLinesLayersClear(SfStringLinesLayers* t) {
  if (!t) return;
  // Freeing the list does not free the sets its records point to, so these go first.
  for (auto* r = pSfStringLinesLayerFirst(t); r; r = pSfStringLinesLayerNext(r)) vSfAlignFree(&r->lines);
  vSLinkFreeAll(t);
}

void vSfStringLinesLayersCopy(SfStringLinesLayers* dst, const SfStringLinesLayers* src) {
  if (!dst || !src || dst == src) return;
  vSfStringLinesLayersClear(dst);
  // Appending keeps src's order; a record that cannot be made is skipped, since the layer copy
  // ignores a null dst.
  for (auto* r = pSfStringLinesLayerFirst(src); r; r = pSfStringLinesLayerNext(r))
    vSfStringLinesLayerCopy(pSfStringLinesLayerNewBefore(dst, nullptr), r);
}

SfStringLinesLayer* pSfStringLinesLayerNewBefore(SfStringLinesLayers* t, SfStringLinesLayer* before) {
  if (!t) return nullptr;
  // Made before the record, so that a failure here leaves the list untouched.
  SfAlignLineSet* lines = SfAlignCreate();
  if (!lines) return nullptr;
  auto* r = static_cast<SfStringLinesLayer*>(pSLinkAddObj(t, before, nullptr));
  if (!r) {
    vSfAlignFree(&lines);
    return nullptr;
  }
  r->lines = lines;
  return r;
}

void vSfStringLinesLayerAdd(SfStringLinesLayers* t, SfLayerId id) {
  // With layers 1, 3 and 5, adding 3 puts the new record behind the existing 3 and in front of 5;
  // duplicates are not refused.
  SfStringLinesLayer* r =
      pSfStringLinesLayerNewBefore(t, SfStringLinesLayerList::InsertPoint(t, iSfLayerIdGetNumber(id)));
  if (r) r->layerId = id;
}

void vSfStringLinesLayersRemove(SfStringLinesLayers* t, SfStringLinesLayer* r) {
  if (!SfStringLinesLayerList::Holds(t, r)) return;
  vSfAlignFree(&r->lines);
  vSLinkDeleteObj(t, r);
}

void vSfStringLinesLayerCopy(SfStringLinesLayer* dst, const SfStringLinesLayer* src) {
  if (!dst || !src || dst == src) return;
  dst->layerId = src->layerId;
  // A source without a set empties dst's set, which stays allocated for reuse.
  if (!src->lines) {
    vSfAlignClear(dst->lines);
    return;
  }
  if (!dst->lines && !(dst->lines = SfAlignCreate())) return;
  vSfAlignCopy(dst->lines, src->lines, src->lines->database);
}

SfAlignLineSet* pSfStringLinesLayerGetLines(const SfStringLinesLayer* r) { return r ? r->lines : nullptr; }

void vSfStringLinesLayerSetLines(SfStringLinesLayer* r, SfAlignLineSet* lines) {
  if (r) r->lines = lines;
}

GrLine* pSfStringLinesLayerLineByName(const SfStringLinesLayer* r, const char* name) {
  return r && name ? pSfAlignFindLineByName(r->lines, name) : nullptr;
}

SfStringLinesLayer* pSfStringLinesLayerFindLine(const SfStringLinesLayers* t, const char* name) {
  for (auto* r = pSfStringLinesLayerFirst(t); r; r = pSfStringLinesLayerNext(r))
    if (pSfStringLinesLayerLineByName(r, name)) return r;
  return nullptr;
}

GrLine* pSfStringLinesLayersFindLine(const SfStringLinesLayers* t, const char* name) {
  // Finds the layer first and then searches it again for the line; a miss travels through as a
  // null record and gives null.
  return pSfStringLinesLayerLineByName(pSfStringLinesLayerFindLine(t, name), name);
}

SfAlignLineSet* pSfStringLinesLayersFindLineSet(const SfStringLinesLayers* t, const char* name) {
  return pSfStringLinesLayerGetLines(pSfStringLinesLayerFindLine(t, name));
}
