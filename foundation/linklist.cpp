#include "foundation/linklist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/mempool.h"
#include "foundation/message.h"

namespace {

SLinkNode* S(void* obj) { return static_cast<SLinkNode*>(obj); }
const SLinkNode* S(const void* obj) { return static_cast<const SLinkNode*>(obj); }
DLinkNode* D(void* obj) { return static_cast<DLinkNode*>(obj); }

// A zeroed object of size bytes (at least a link head) with the first copyBytes of tmpl copied in.
void* NewObject(MemPool* pool, uint32_t size, size_t minSize, const void* tmpl, size_t copyBytes) {
  const size_t bytes = std::max<size_t>(size, minSize);
  void* obj = pool ? pPoolAlloc(pool, bytes) : std::calloc(1, bytes);
  if (obj && tmpl && copyBytes) std::memcpy(obj, tmpl, std::min(copyBytes, bytes));
  return obj;
}

void ReleaseObject(MemPool* pool, uint32_t size, void* obj) {
  if (pool)
    pool->freedBytes += size;
  else
    std::free(obj);
}

// Releases every object of a list (both kinds begin with the next link) and empties it; object size
// and pool stay.
template <typename List>
void ReleaseAll(List* list) {
  if (!list) return;
  for (void* o = list->first; o;) {
    void* next = S(o)->next;
    ReleaseObject(list->pool, list->objSize, o);
    o = next;
  }
  list->first = list->last = nullptr;
}

// Initialises dst with the source's object size and the given pool and appends a copy of every
// source object through add (which sets the links). The last copy, the header of dst for an empty
// source, or null when memory runs out.
template <typename List, typename Init, typename Add>
void* CopyList(const List* src, List* dst, MemPool* pool, Init init, Add add) {
  if (!src || !dst) return nullptr;
  const void* first = src->first;  // src and dst may be one header
  init(dst, src->objSize, pool);
  void* last = dst;
  for (const void* o = first; o; o = S(o)->next) {
    last = add(dst, nullptr, o);
    if (!last) return nullptr;
  }
  return last;
}

// Singly linked: the object in front of obj, and whether obj is in the list at all.
bool FindSPrev(const SLinkList* list, const void* obj, void** prev) {
  void* p = nullptr;
  for (void* o = list->first; o; o = S(o)->next) {
    if (o == obj) {
      *prev = p;
      return true;
    }
    p = o;
  }
  return false;
}

// Links obj after prev (at the front for a null prev).
void SLinkAfter(SLinkList* list, void* prev, void* obj) {
  if (prev) {
    S(obj)->next = S(prev)->next;
    S(prev)->next = obj;
  } else {
    S(obj)->next = list->first;
    list->first = obj;
  }
  if (!S(obj)->next) list->last = obj;
}

// A new object of size bytes (copyBytes of tmpl copied in) linked in front of before, or appended
// when before is null; a before-object that is not in the list is warned about and the object
// appended.
void* SNew(SLinkList* list, uint32_t size, void* before, const void* tmpl, size_t copyBytes) {
  void* obj = NewObject(list->pool, size, sizeof(SLinkNode), tmpl, copyBytes);
  if (!obj) return nullptr;
  void* prev = list->last;
  if (before && !FindSPrev(list, before, &prev)) {
    iMsgWarning("SLinkNewSizeObj InsertBefore not found");
    prev = list->last;
  }
  SLinkAfter(list, prev, obj);
  return obj;
}

void SUnlink(SLinkList* list, void* prev, void* obj) {
  if (prev)
    S(prev)->next = S(obj)->next;
  else
    list->first = S(obj)->next;
  if (list->last == obj) list->last = prev;
}

// Cheap membership test of a doubly linked list: obj's neighbours point back at it, and an end object
// is the list's own end.
bool InDList(const DLinkList* list, const void* obj) {
  const auto* n = static_cast<const DLinkNode*>(obj);
  if (n->prev ? static_cast<const DLinkNode*>(n->prev)->next != obj : list->first != obj) return false;
  if (n->next ? static_cast<const DLinkNode*>(n->next)->prev != obj : list->last != obj) return false;
  return true;
}

// Links obj in front of before (appends for null); before must be in the list.
void DLinkBefore(DLinkList* list, void* before, void* obj) {
  if (before) {
    DLinkNode* b = D(before);
    D(obj)->next = before;
    D(obj)->prev = b->prev;
    if (b->prev)
      D(b->prev)->next = obj;
    else
      list->first = obj;
    b->prev = obj;
  } else {
    D(obj)->next = nullptr;
    D(obj)->prev = list->last;
    if (list->last)
      D(list->last)->next = obj;
    else
      list->first = obj;
    list->last = obj;
  }
}

void DUnlink(DLinkList* list, void* obj) {
  DLinkNode* n = D(obj);
  if (n->prev)
    D(n->prev)->next = n->next;
  else
    list->first = n->next;
  if (n->next)
    D(n->next)->prev = n->prev;
  else
    list->last = n->prev;
}

void* DNew(DLinkList* list, void* before, const void* tmpl, size_t copyBytes) {
  void* obj = NewObject(list->pool, list->objSize, sizeof(DLinkNode), tmpl, copyBytes);
  if (!obj) return nullptr;
  // A before-object of another list would tear this one apart: append instead.
  if (before && !InDList(list, before)) before = nullptr;
  DLinkBefore(list, before, obj);
  return obj;
}

// Collects the objects of a chain into an array; null when it cannot be allocated.
void** ChainArray(void* first, int count) {
  auto** arr = static_cast<void**>(std::malloc(sizeof(void*) * static_cast<size_t>(count)));
  if (!arr) return nullptr;
  int i = 0;
  for (void* o = first; o; o = S(o)->next) arr[i++] = o;
  return arr;
}

int ChainCount(const void* first) {
  int n = 0;
  for (const void* o = first; o; o = S(o)->next) ++n;
  return n;
}

// Finds node in a header-less chain; prev receives the node in front of it.
bool FindChainPrev(void* const* head, const void* node, void** prev) {
  void* p = nullptr;
  for (void* o = *head; o; o = S(o)->next) {
    if (o == node) {
      *prev = p;
      return true;
    }
    p = o;
  }
  return false;
}

void ChainLinkAfter(void** head, void* prev, void* node) {
  if (prev) {
    S(node)->next = S(prev)->next;
    S(prev)->next = node;
  } else {
    S(node)->next = *head;
    *head = node;
  }
}

void* ChainLast(void* head) {
  void* last = nullptr;
  for (void* o = head; o; o = S(o)->next) last = o;
  return last;
}

}  // namespace

// ---- Singly linked lists ----

SLinkList* vSLinkInit(SLinkList* list, uint32_t objSize, MemPool* pool) {
  if (!list) return nullptr;
  *list = SLinkList{};
  list->objSize = objSize;
  list->pool = pool;
  return list;
}

void* SLinkNewSizeObj(SLinkList* list, uint32_t size, void* before, const void* tmpl) {
  return list ? SNew(list, size, before, tmpl, size) : nullptr;
}

void* pSLinkAddObj(SLinkList* list, void* before, const void* tmpl) {
  return list ? SLinkNewSizeObj(list, list->objSize, before, tmpl) : nullptr;
}

void* pSLinkNewObj(SLinkList* list, void* before, const void* tmpl, uint32_t size) {
  if (!list) return nullptr;
  if (size != list->objSize) iMsgWarning("pSLinkNewObj: Wrong size of object in list");
  // The object keeps the list's size; the template is read only as far as its own size.
  return SNew(list, list->objSize, before, tmpl, std::min(size, list->objSize));
}

void* pSLinkAddObjAfter(SLinkList* list, void* after, const void* tmpl) {
  if (!list) return nullptr;
  void* obj = NewObject(list->pool, list->objSize, sizeof(SLinkNode), tmpl, list->objSize);
  if (!obj) return nullptr;
  SLinkAfter(list, after, obj);
  return obj;
}

void vSLinkLinkObj(SLinkList* list, void* before, void* obj) {
  if (!list || !obj) return;
  void* prev = list->last;
  if (before && !FindSPrev(list, before, &prev)) return;
  SLinkAfter(list, prev, obj);
}

void vSLinkUnlinkObj(SLinkList* list, void* obj) {
  void* prev = nullptr;
  if (!list || !obj || !FindSPrev(list, obj, &prev)) return;
  SUnlink(list, prev, obj);
}

void vSLinkMoveObj(SLinkList* list, void* obj, void* before) {
  if (!list || !obj || obj == before) return;
  void* prev = nullptr;
  void* beforePrev = nullptr;
  if (!FindSPrev(list, obj, &prev)) return;
  if (before && !FindSPrev(list, before, &beforePrev)) return;
  SUnlink(list, prev, obj);
  if (!before)
    SLinkAfter(list, list->last, obj);
  else
    SLinkAfter(list, beforePrev == obj ? prev : beforePrev, obj);
}

void vSLinkDeleteObj(SLinkList* list, void* obj) {
  void* prev = nullptr;
  if (!list || !obj || !FindSPrev(list, obj, &prev)) return;
  SUnlink(list, prev, obj);
  ReleaseObject(list->pool, list->objSize, obj);
}

void vSLinkFreeAll(SLinkList* list) { ReleaseAll(list); }

void* pSLinkCopy(const SLinkList* src, SLinkList* dst, MemPool* pool) {
  return CopyList(src, dst, pool, vSLinkInit, pSLinkAddObj);
}

int iSLinkCount(const SLinkList* list) { return list ? ChainCount(list->first) : 0; }

MemPool* pSLinkGetPool(const SLinkList* list) { return list ? list->pool : nullptr; }

void* pSLinkGetPrev(const SLinkList* list, const void* obj) {
  if (!list) return nullptr;
  if (!obj) return list->last;
  void* prev = nullptr;
  return FindSPrev(list, obj, &prev) ? prev : nullptr;
}

bool boSLinkRotateTo(SLinkList* list, void* obj) {
  void* prev = nullptr;
  if (!list || !obj || !FindSPrev(list, obj, &prev) || !prev) return false;
  // first..prev moves behind the old last.
  S(list->last)->next = list->first;
  S(prev)->next = nullptr;
  list->first = obj;
  list->last = prev;
  return true;
}

void vSLinkReverse(SLinkList* list) {
  if (!list) return;
  void* prev = nullptr;
  void* o = list->first;
  list->last = o;
  while (o) {
    void* next = S(o)->next;
    S(o)->next = prev;
    prev = o;
    o = next;
  }
  list->first = prev;
}

void vSLinkSort(SLinkList* list, LinkCompare compare) {
  if (!list) return;
  list->first = pChainSort(list->first, compare);
  list->last = ChainLast(list->first);
}

// ---- Doubly linked lists ----

DLinkList* vDLinkInit(DLinkList* list, uint32_t objSize, MemPool* pool) {
  if (!list) return nullptr;
  *list = DLinkList{};
  list->objSize = objSize;
  list->pool = pool;
  return list;
}

void* pDLinkAddObj(DLinkList* list, void* before, const void* tmpl) {
  return list ? DNew(list, before, tmpl, list->objSize) : nullptr;
}

void* pDLinkNewObj(DLinkList* list, void* before, const void* tmpl, uint32_t size) {
  if (!list) return nullptr;
  if (size != list->objSize) iMsgWarning("pDLinkNewObj: Wrong size of object to copy");
  // The object keeps the list's size; the template is read only as far as its own size.
  return DNew(list, before, tmpl, std::min(size, list->objSize));
}

void vDLinkLinkObj(DLinkList* list, void* before, void* obj) {
  if (!list || !obj) return;
  if (before && !InDList(list, before)) return;
  DLinkBefore(list, before, obj);
}

void vDLinkUnlinkObj(DLinkList* list, void* obj) {
  if (!list || !obj || !InDList(list, obj)) return;
  DUnlink(list, obj);
}

void vDLinkMoveObj(DLinkList* list, void* obj, void* before) {
  if (!list || !obj || obj == before) return;
  if (!InDList(list, obj) || (before && !InDList(list, before))) return;
  DUnlink(list, obj);
  DLinkBefore(list, before, obj);
}

void vDLinkDeleteObj(DLinkList* list, void* obj) {
  if (!list || !obj || !InDList(list, obj)) return;
  DUnlink(list, obj);
  ReleaseObject(list->pool, list->objSize, obj);
}

void vDLinkFreeAll(DLinkList* list) { ReleaseAll(list); }

void* pDLinkCopy(const DLinkList* src, DLinkList* dst, MemPool* pool) {
  return CopyList(src, dst, pool, vDLinkInit, pDLinkAddObj);
}

int iDLinkCount(const DLinkList* list) { return list ? ChainCount(list->first) : 0; }

void* pDLinkGetNth(const DLinkList* list, int n) {
  if (!list || n < 0) return nullptr;
  void* o = list->first;
  while (o && n-- > 0) o = D(o)->next;
  return o;
}

void* pDLinkGetFirst(const DLinkList* list) { return list ? list->first : nullptr; }

MemPool* pDLinkGetPool(const DLinkList* list) { return list ? list->pool : nullptr; }

void vDLinkSort(DLinkList* list, LinkCompare compare) {
  if (!list) return;
  list->first = pChainSort(list->first, compare);
  void* prev = nullptr;
  for (void* o = list->first; o; o = D(o)->next) {
    D(o)->prev = prev;
    prev = o;
  }
  list->last = prev;
}

// ---- Header-less chains ----

void* pChainNewObj(void** head, void* before, size_t size) {
  if (!head) return nullptr;
  void* node = std::calloc(1, std::max(size, sizeof(SLinkNode)));
  if (!node) return nullptr;
  void* prev = nullptr;
  if (!before || !FindChainPrev(head, before, &prev)) prev = ChainLast(*head);
  ChainLinkAfter(head, prev, node);
  return node;
}

void vChainLinkObj(void** head, void* before, void* node) {
  if (!head || !node) return;
  void* prev = nullptr;
  if (!before)
    prev = ChainLast(*head);
  else if (!FindChainPrev(head, before, &prev))
    return;
  ChainLinkAfter(head, prev, node);
}

void vChainUnlinkObj(void** head, void* node) {
  void* prev = nullptr;
  if (!head || !node || !FindChainPrev(head, node, &prev)) return;
  if (prev)
    S(prev)->next = S(node)->next;
  else
    *head = S(node)->next;
}

void vChainDeleteObj(void** head, void* node) {
  void* prev = nullptr;
  if (!head || !node || !FindChainPrev(head, node, &prev)) return;
  vChainUnlinkObj(head, node);
  std::free(node);
}

void vChainMoveObj(void** head, void* node, void* before) {
  if (!head || !node || node == before) return;
  void* prev = nullptr;
  if (!FindChainPrev(head, node, &prev)) return;
  if (before && !FindChainPrev(head, before, &prev)) return;
  vChainUnlinkObj(head, node);
  vChainLinkObj(head, before, node);
}

void vChainFreeAll(void** head) {
  if (!head) return;
  for (void* o = *head; o;) {
    void* next = S(o)->next;
    std::free(o);
    o = next;
  }
  *head = nullptr;
}

int iChainCopy(const void* src, void** dstHead, size_t nodeSize) {
  if (!dstHead) return -1;
  *dstHead = nullptr;
  nodeSize = std::max(nodeSize, sizeof(SLinkNode));
  void* last = nullptr;
  int count = 0;
  for (const void* o = src; o; o = S(o)->next) {
    void* copy = std::malloc(nodeSize);
    if (!copy) {
      vChainFreeAll(dstHead);
      return -1;
    }
    std::memcpy(copy, o, nodeSize);
    S(copy)->next = nullptr;
    if (last)
      S(last)->next = copy;
    else
      *dstHead = copy;
    last = copy;
    ++count;
  }
  return count;
}

void* pChainSort(void* first, LinkCompare compare) {
  const int count = ChainCount(first);
  if (count < 2 || !compare) return first;
  void** arr = ChainArray(first, count);
  if (!arr) return first;
  std::qsort(arr, static_cast<size_t>(count), sizeof(void*), compare);
  for (int i = 0; i + 1 < count; ++i) S(arr[i])->next = arr[i + 1];
  S(arr[count - 1])->next = nullptr;
  first = arr[0];
  std::free(arr);
  return first;
}
