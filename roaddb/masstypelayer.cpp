#include "roaddb/masstypelayer.h"

#include <cstdlib>

#include "foundation/str.h"

namespace {

// Frees what a reference owns and leaves its fields empty.
void ReleaseRef(SfMassTypeLayer* ref) {
  vStrFree(&ref->name);
  delete ref->text;
  ref->text = nullptr;
}

void EnsureObjectSize(SfMassTypeLayerList* list) {
  if (list->list.objSize == 0) vSLinkInit(&list->list, sizeof(SfMassTypeLayer), nullptr);
}

}  // namespace

void vSfMassTypeLayerListInit(SfMassTypeLayerList* list, int kind, int join) {
  vSLinkInit(&list->list, sizeof(SfMassTypeLayer), nullptr);
  list->kind = kind;
  list->join = join;
}

int iSfMassTypeLayerListGetKind(const SfMassTypeLayerList* list) { return list->kind; }
void vSfMassTypeLayerListSetKind(SfMassTypeLayerList* list, int kind) { list->kind = kind; }
int iSfMassTypeLayerListGetJoin(const SfMassTypeLayerList* list) { return list->join; }
void vSfMassTypeLayerListSetJoin(SfMassTypeLayerList* list, int join) { list->join = join; }
int iSfMassTypeLayerListCount(const SfMassTypeLayerList* list) { return list ? iSLinkCount(&list->list) : 0; }

SfMassTypeLayer* pSfMassTypeLayerListFirst(const SfMassTypeLayerList* list) {
  return list ? static_cast<SfMassTypeLayer*>(list->list.first) : nullptr;
}

SfMassTypeLayer* pSfMassTypeLayerNext(const SfMassTypeLayer* ref) {
  return static_cast<SfMassTypeLayer*>(pSLinkGetNext(ref));
}

int iSfMassTypeLayerListIndex(const SfMassTypeLayerList* list, const SfMassTypeLayer* ref) {
  int i = 0;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r), ++i)
    if (r == ref) return i;
  return -1;
}

SfMassTypeLayer* pSfMassTypeLayerListAdd(SfMassTypeLayerList* list) {
  EnsureObjectSize(list);
  auto* ref = static_cast<SfMassTypeLayer*>(pSLinkAddObj(&list->list, nullptr, nullptr));
  if (ref) ref->method = 1;
  return ref;
}

void vSfMassTypeLayerListRemove(SfMassTypeLayerList* list, SfMassTypeLayer* ref) {
  if (!list || !ref || iSfMassTypeLayerListIndex(list, ref) < 0) return;
  ReleaseRef(ref);
  vSLinkDeleteObj(&list->list, ref);
}

void vSfMassTypeLayerListClear(SfMassTypeLayerList* list) {
  if (!list) return;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r)) ReleaseRef(r);
  vSLinkFreeAll(&list->list);
}

void vSfMassTypeLayerListCopy(SfMassTypeLayerList* dst, const SfMassTypeLayerList* src) {
  if (dst == src) return;
  dst->kind = src->kind;
  dst->join = src->join;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(src); r; r = pSfMassTypeLayerNext(r))
    if (SfMassTypeLayer* copy = pSfMassTypeLayerListAdd(dst)) vSfMassTypeLayerCopy(copy, r);
}

SfMassTypeLayer* SfMassTypeLayerCreate() {
  auto* ref = static_cast<SfMassTypeLayer*>(std::calloc(1, sizeof(SfMassTypeLayer)));
  if (ref) ref->method = 1;
  return ref;
}

void vSfMassTypeLayerFree(SfMassTypeLayer* ref) {
  if (!ref) return;
  ReleaseRef(ref);
  std::free(ref);
}

void vSfMassTypeLayerCopy(SfMassTypeLayer* dst, const SfMassTypeLayer* src) {
  if (dst == src) return;
  dst->id = src->id;
  dst->method = src->method;
  dst->offset = src->offset;
  sStrSetAlloc(&dst->name, src->name);
  vSfMassTypeLayerSetText(dst, SfMassTypeLayerGetText(src));
  dst->priority = src->priority;
  dst->flags = src->flags;
  dst->value = src->value;
}

SfLayerId lSfMassTypeLayerGetId(const SfMassTypeLayer* ref) { return ref->id; }
void vSfMassTypeLayerSetId(SfMassTypeLayer* ref, SfLayerId id) { ref->id = id; }
const char* sSfMassTypeLayerGetName(const SfMassTypeLayer* ref) { return ref->name; }
void vSfMassTypeLayerSetName(SfMassTypeLayer* ref, const char* name) { sStrSetAlloc(&ref->name, name); }
std::string SfMassTypeLayerGetText(const SfMassTypeLayer* ref) { return ref->text ? *ref->text : std::string(); }

void vSfMassTypeLayerSetText(SfMassTypeLayer* ref, const std::string& text) {
  if (text.empty()) {
    delete ref->text;
    ref->text = nullptr;
  } else if (ref->text) {
    *ref->text = text;
  } else {
    ref->text = new std::string(text);
  }
}
