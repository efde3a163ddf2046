// Intrusive singly and doubly linked lists, and header-less chains.
//
// An object of an SLinkList begins with an SLinkNode, an object of a DLinkList with a DLinkNode; the
// caller's record follows in the same allocation and the list's object size counts the whole record.
// The list allocates its objects zero-filled, from its memory pool when it has one (deleting them then
// only counts the bytes as freed; the memory returns with the pool) or from the heap otherwise.
// Invariants: first and last are both null or both set; last's next is null; in a DLinkList first's
// prev is null and every other object's prev is the object before it. Operations handed an object or
// a before-object that is not in the list leave the list as it was (SLinkNewSizeObj appends instead).
// A header-less chain is a single head pointer to a run of records whose first field is the next
// pointer; its nodes always come from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemPool;

struct SLinkNode {
  void* next;  // next object, null at the end
};

struct DLinkNode {
  void* next;  // next object, null at the end
  void* prev;  // previous object, null at the start
};

struct SLinkList {
  void* first;       // first object, null when empty
  void* last;        // last object, null when empty
  uint32_t objSize;  // bytes of one object, links included
  MemPool* pool;     // pool the objects come from; null for heap objects
};

struct DLinkList {
  void* first;       // first object, null when empty
  void* last;        // last object, null when empty
  uint32_t objSize;  // bytes of one object, links included
  MemPool* pool;     // pool the objects come from; null for heap objects
};

// qsort comparator: receives pointers to the object pointers.
using LinkCompare = int (*)(const void* a, const void* b);

// Singly linked lists.
SLinkList* vSLinkInit(SLinkList* list, uint32_t objSize, MemPool* pool);
void* pSLinkAddObj(SLinkList* list, void* before, const void* tmpl);
void* SLinkNewSizeObj(SLinkList* list, uint32_t size, void* before, const void* tmpl);
void* pSLinkNewObj(SLinkList* list, void* before, const void* tmpl, uint32_t size);
void* pSLinkAddObjAfter(SLinkList* list, void* after, const void* tmpl);
void vSLinkLinkObj(SLinkList* list, void* before, void* obj);
void vSLinkUnlinkObj(SLinkList* list, void* obj);
void vSLinkMoveObj(SLinkList* list, void* obj, void* before);
void vSLinkDeleteObj(SLinkList* list, void* obj);
void vSLinkFreeAll(SLinkList* list);
void* pSLinkCopy(const SLinkList* src, SLinkList* dst, MemPool* pool);
int iSLinkCount(const SLinkList* list);
MemPool* pSLinkGetPool(const SLinkList* list);
void* pSLinkGetPrev(const SLinkList* list, const void* obj);
bool boSLinkRotateTo(SLinkList* list, void* obj);
void vSLinkReverse(SLinkList* list);
void vSLinkSort(SLinkList* list, LinkCompare compare);

// Doubly linked lists.
DLinkList* vDLinkInit(DLinkList* list, uint32_t objSize, MemPool* pool);
void* pDLinkAddObj(DLinkList* list, void* before, const void* tmpl);
void* pDLinkNewObj(DLinkList* list, void* before, const void* tmpl, uint32_t size);
void vDLinkLinkObj(DLinkList* list, void* before, void* obj);
void vDLinkUnlinkObj(DLinkList* list, void* obj);
void vDLinkMoveObj(DLinkList* list, void* obj, void* before);
void vDLinkDeleteObj(DLinkList* list, void* obj);
void vDLinkFreeAll(DLinkList* list);
void* pDLinkCopy(const DLinkList* src, DLinkList* dst, MemPool* pool);
int iDLinkCount(const DLinkList* list);
void* pDLinkGetNth(const DLinkList* list, int n);
void* pDLinkGetFirst(const DLinkList* list);
MemPool* pDLinkGetPool(const DLinkList* list);
void vDLinkSort(DLinkList* list, LinkCompare compare);

// Walking: the neighbours of an object (null at the ends or for a null object).
inline void* pSLinkGetNext(const void* obj) { return obj ? static_cast<const SLinkNode*>(obj)->next : nullptr; }
inline void* pDLinkGetNext(const void* obj) { return obj ? static_cast<const DLinkNode*>(obj)->next : nullptr; }
inline void* pDLinkGetPrev(const void* obj) { return obj ? static_cast<const DLinkNode*>(obj)->prev : nullptr; }

// Header-less chains; head is the address of the pointer variable that holds the first node.
void* pChainNewObj(void** head, void* before, size_t size);
void vChainLinkObj(void** head, void* before, void* node);
void vChainUnlinkObj(void** head, void* node);
void vChainDeleteObj(void** head, void* node);
void vChainMoveObj(void** head, void* node, void* before);
void vChainFreeAll(void** head);
int iChainCopy(const void* src, void** dstHead, size_t nodeSize);
void* pChainSort(void* first, LinkCompare compare);
