#include "design/tableshape.h"

namespace {

void* NextOf(const void* o) { return static_cast<const SLinkNode*>(o)->next; }
void SetNext(void* o, void* next) { static_cast<SLinkNode*>(o)->next = next; }

// Merges two sorted chains; a record of b goes first only when the head of a is greater than it, so
// records that do not compare greater keep their order.
void* Merge(void* a, void* b, LinkCompare greater) {
  void* head = nullptr;
  void** tail = &head;
  while (a && b) {
    if (greater(&a, &b) > 0) {
      *tail = b;
      b = NextOf(b);
    } else {
      *tail = a;
      a = NextOf(a);
    }
    tail = &static_cast<SLinkNode*>(*tail)->next;
  }
  *tail = a ? a : b;
  return head;
}

// Sorts a chain of n records starting at *head; returns the record behind the sorted run and leaves
// *head at the run's new first record. Recursion depth is log2(n).
void* SortRun(void** head, int n, LinkCompare greater) {
  if (n == 1) {
    void* rest = NextOf(*head);
    SetNext(*head, nullptr);
    return rest;
  }
  void* left = *head;
  void* rest = SortRun(&left, n / 2, greater);
  void* right = rest;
  rest = SortRun(&right, n - n / 2, greater);
  *head = Merge(left, right, greater);
  return rest;
}

}  // namespace

void vSfTableSortStable(SLinkList* list, LinkCompare greater) {
  if (!list || !greater || !list->first) return;
  const int n = iSLinkCount(list);
  void* first = list->first;
  SortRun(&first, n, greater);
  list->first = first;
  void* last = first;
  while (NextOf(last)) last = NextOf(last);
  list->last = last;
}
