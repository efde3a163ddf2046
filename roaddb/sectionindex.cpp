#include "roaddb/sectionindex.h"

#include <utility>

namespace {

uint32_t Size(const SfSection* s) { return s ? s->index.size : 0; }

// Recomputes a node's size from its children and points the children back at it.
void Pull(SfSection* s) {
  s->index.size = 1 + Size(s->index.left) + Size(s->index.right);
  if (s->index.left) s->index.left->index.parent = s;
  if (s->index.right) s->index.right->index.parent = s;
}

uint32_t NextPriority(SfSectionSet* set) {
  // xorshift32: cheap, never 0 from a non-zero state.
  uint32_t x = set->index.seed ? set->index.seed : 0x9e3779b9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  set->index.seed = x;
  return x;
}

// Joins two trees whose sections follow each other in list order (all of a before all of b).
SfSection* Merge(SfSection* a, SfSection* b) {
  if (!a) return b;
  if (!b) return a;
  if (a->index.priority > b->index.priority) {
    a->index.right = Merge(a->index.right, b);
    Pull(a);
    return a;
  }
  b->index.left = Merge(a, b->index.left);
  Pull(b);
  return b;
}

// Splits a tree into its first k sections and the rest.
std::pair<SfSection*, SfSection*> Split(SfSection* t, uint32_t k) {
  if (!t) return {nullptr, nullptr};
  if (Size(t->index.left) >= k) {
    auto [l, r] = Split(t->index.left, k);
    t->index.left = r;
    Pull(t);
    if (l) l->index.parent = nullptr;
    return {l, t};
  }
  auto [l, r] = Split(t->index.right, k - Size(t->index.left) - 1);
  t->index.right = l;
  Pull(t);
  if (r) r->index.parent = nullptr;
  return {t, r};
}

void SetRoot(SfSectionSet* set, SfSection* root) {
  set->index.root = root;
  if (root) root->index.parent = nullptr;
}

void Unhook(SfSection* s) {
  s->index.left = s->index.right = s->index.parent = nullptr;
  s->index.size = 0;
}

}  // namespace

void vSfSectIndexReset(SfSectionSet* set) {
  uint32_t seed = set->index.seed;
  set->index = SfSectIndex{};
  set->index.seed = seed;
}

void vSfSectIndexAppend(SfSectionSet* set, SfSection* section) {
  Unhook(section);
  section->index.owner = set;
  section->index.priority = NextPriority(set);
  if (!set->index.tail) set->index.tail = section;
  ++set->index.count;
}

void vSfSectIndexInsertBefore(SfSectionSet* set, SfSection* section, SfSection* before) {
  Unhook(section);
  section->index.owner = set;
  section->index.priority = NextPriority(set);
  if (before->index.size == 0) {
    // before waits in the unindexed tail, and the section, already linked in front of it, lies in
    // the tail's stretch of the list: it joins the tail, as its first section when before was. A
    // flush here would walk the tail from its head, take the section into the tree, and the tree
    // would then get it a second time.
    if (set->index.tail == before) set->index.tail = section;
    ++set->index.count;
    return;
  }
  section->index.size = 1;
  auto [l, r] = Split(set->index.root, static_cast<uint32_t>(iSfSectIndexRank(before)));
  SetRoot(set, Merge(Merge(l, section), r));
  ++set->index.count;
}

void vSfSectIndexRemove(SfSectionSet* set, SfSection* section) {
  if (section->index.size == 0) {
    // Removing from the tail keeps the rest of the tail as it is.
    if (set->index.tail == section) set->index.tail = static_cast<SfSection*>(section->links.next);
  } else {
    auto [l, rest] = Split(set->index.root, static_cast<uint32_t>(iSfSectIndexRank(section)));
    auto [mid, r] = Split(rest, 1);
    (void)mid;
    SetRoot(set, Merge(l, r));
  }
  Unhook(section);
  section->index.owner = nullptr;
  --set->index.count;
}

void vSfSectIndexFlush(SfSectionSet* set) {
  SfSection* s = set->index.tail;
  if (!s) return;
  // Builds the tail into a treap in one pass (the Cartesian-tree construction): the right spine of the
  // tree built so far is walked back through the parent links, and a node is final, its size known,
  // when it leaves the spine.
  SfSection* spine = nullptr;  // last node built, the bottom of the right spine
  SfSection* root = nullptr;
  for (; s; s = static_cast<SfSection*>(s->links.next)) {
    SfSection* popped = nullptr;
    SfSection* y = spine;
    while (y && y->index.priority < s->index.priority) {
      Pull(y);
      popped = y;
      y = y->index.parent;
    }
    s->index.left = popped;
    s->index.right = nullptr;
    s->index.parent = y;
    if (popped) popped->index.parent = s;
    if (y)
      y->index.right = s;
    else
      root = s;
    spine = s;
  }
  for (SfSection* y = spine; y; y = y->index.parent) Pull(y);
  set->index.tail = nullptr;
  SetRoot(set, Merge(set->index.root, root));
}

int iSfSectIndexRank(const SfSection* section) {
  uint32_t r = Size(section->index.left);
  for (const SfSection* x = section; x->index.parent; x = x->index.parent) {
    const SfSection* p = x->index.parent;
    if (p->index.right == x) r += Size(p->index.left) + 1;
  }
  return static_cast<int>(r);
}

SfSection* pSfSectIndexNth(const SfSectionSet* set, int n) {
  vSfSectIndexFlush(const_cast<SfSectionSet*>(set));
  if (n < 0 || n >= set->index.count) return nullptr;
  uint32_t k = static_cast<uint32_t>(n);
  SfSection* t = set->index.root;
  while (t) {
    uint32_t ls = Size(t->index.left);
    if (k < ls) {
      t = t->index.left;
    } else if (k == ls) {
      return t;
    } else {
      k -= ls + 1;
      t = t->index.right;
    }
  }
  return nullptr;
}
