// Layer-reference lists of mass types and composed layers.
//
// An SfMassTypeLayerList names the road layers that a mass type is measured between (its from-, to-
// and area-layer lists) or that a composed layer joins. It is embedded in its owner: a list of
// SfMassTypeLayer references from the heap, the list kind (0 from-layers, 1 to-layers, 2 area layers
// and the layers of a layer name) and the list's join method. A reference owns its name and its free
// text; a missing text reads as the empty string. Copies of references are deep.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/linklist.h"
#include "roaddb/layerid.h"

struct SfMassTypeLayer {
  SLinkNode link;     // next reference
  SfLayerId id;       // the referenced layer
  int32_t method;     // 1 plain; 2 the referenced line is moved by the offset
  float offset;       // offset for method 2
  char* name;         // owned heap text, null = none
  std::string* text;  // owned free text, null = empty
  int32_t priority;   // priority (clip group 1 to 5 in the calculation)
  uint32_t flags;     // flag bits
  float value;        // second value
};

struct SfMassTypeLayerList {
  SLinkList list;  // SfMassTypeLayer references, heap objects
  int32_t kind;    // 0 from-layers, 1 to-layers, 2 area layers
  int32_t join;    // join method of the list
};

// List set-up for an owner that holds the list by value (a zeroed list is also usable; it gets the
// object size on its first add).
void vSfMassTypeLayerListInit(SfMassTypeLayerList* list, int kind, int join);
int iSfMassTypeLayerListGetKind(const SfMassTypeLayerList* list);
void vSfMassTypeLayerListSetKind(SfMassTypeLayerList* list, int kind);
int iSfMassTypeLayerListGetJoin(const SfMassTypeLayerList* list);
void vSfMassTypeLayerListSetJoin(SfMassTypeLayerList* list, int join);
int iSfMassTypeLayerListCount(const SfMassTypeLayerList* list);  // 0 for null

SfMassTypeLayer* pSfMassTypeLayerListFirst(const SfMassTypeLayerList* list);
SfMassTypeLayer* pSfMassTypeLayerNext(const SfMassTypeLayer* ref);
int iSfMassTypeLayerListIndex(const SfMassTypeLayerList* list, const SfMassTypeLayer* ref);  // -1 absent
// Appends a reference with method 1 and an empty text.
SfMassTypeLayer* pSfMassTypeLayerListAdd(SfMassTypeLayerList* list);
void vSfMassTypeLayerListRemove(SfMassTypeLayerList* list, SfMassTypeLayer* ref);
void vSfMassTypeLayerListClear(SfMassTypeLayerList* list);  // nothing for null
// Takes kind and join of src and appends a copy of each of its references (the caller empties dst
// first). A list copied onto itself is left as it is.
void vSfMassTypeLayerListCopy(SfMassTypeLayerList* dst, const SfMassTypeLayerList* src);

// A standalone reference (method 1, empty text), null when memory runs out.
SfMassTypeLayer* SfMassTypeLayerCreate();
void vSfMassTypeLayerFree(SfMassTypeLayer* ref);  // with its name and text; nothing for null
// Copies id, method, offset, name, text, priority, flags and value (dst keeps its place in its list).
void vSfMassTypeLayerCopy(SfMassTypeLayer* dst, const SfMassTypeLayer* src);

SfLayerId lSfMassTypeLayerGetId(const SfMassTypeLayer* ref);
void vSfMassTypeLayerSetId(SfMassTypeLayer* ref, SfLayerId id);
const char* sSfMassTypeLayerGetName(const SfMassTypeLayer* ref);  // null when none
void vSfMassTypeLayerSetName(SfMassTypeLayer* ref, const char* name);  // an empty text frees it
std::string SfMassTypeLayerGetText(const SfMassTypeLayer* ref);
void vSfMassTypeLayerSetText(SfMassTypeLayer* ref, const std::string& text);
