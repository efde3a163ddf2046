/*
 * Exercises doubly linked lists, singly linked lists and bare chains through their public calls,
 * then compares the resulting order and end pointers with expected values. A test sets up a list
 * with its object size and an optional pool, fills it from stack templates, performs an operation,
 * and reads the values back by following the links. Object pointers returned while filling serve
 * as anchors for later calls, so they are valid just as long as the object has not been freed.
 * Heap objects are released by the list, or by the test once it has unlinked them; pool objects go
 * with their pool.
 */
#include "foundation/linklist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/mempool.h"
#include "platform/msgbox.h"

namespace {

// The link comes first and v follows it, so a template cut off after v still holds a usable value.
// The pad gives the record a tail that such a short template does not cover.
struct DRec {
  DLinkNode link;
  int v;
  char pad[20];
};

struct SRec {
  SLinkNode link;
  int v;
};

// Captures the message boxes shown while it lives.
class BoxCapture {
 public:
  // The handler holds this object's address, so the capture must stay where it is until its
  // destructor runs. It answers kIdOk at once, so a warning is recorded without waiting for a
  // user.
  BoxCapture() {
    old_ = plat::SetMessageBoxHandler([this](plat::MsgKind kind, const std::string&, const std::string& text,
                                             unsigned flags) {
      texts.push_back(text);
      kinds.push_back(kind);
      // The parameter hides the member of the same name, hence the explicit this.
      this->flags.push_back(flags);
      return plat::kIdOk;
    });
  }
  // Putting the former handler back keeps later message boxes from reaching a destroyed object.
  ~BoxCapture() { plat::SetMessageBoxHandler(old_); }
  std::vector<std::string> texts;
  std::vector<plat::MsgKind> kinds;
  std::vector<unsigned> flags;

 private:
  plat::MessageBoxHandler old_;
};

// Values front to back; checks that the doubly linked prev links and last agree with next.
std::vector<int> Values(const DLinkList& l) {
  std::vector<int> out;
  const void* prev = nullptr;
  for (void* o = l.first; o; o = pDLinkGetNext(o)) {
    EXPECT_EQ(pDLinkGetPrev(o), prev);
    out.push_back(static_cast<DRec*>(o)->v);
    prev = o;
  }
  // With an empty list the loop never runs and prev stays null, so last has to be null too.
  EXPECT_EQ(l.last, prev);
  return out;
}

// The singly linked version checks only that last is the final object reached; a stale last would
// otherwise show up only at the next append.
std::vector<int> Values(const SLinkList& l) {
  std::vector<int> out;
  const void* prev = nullptr;
  for (void* o = l.first; o; o = pSLinkGetNext(o)) {
    out.push_back(static_cast<SRec*>(o)->v);
    prev = o;
  }
  EXPECT_EQ(l.last, prev);
  return out;
}

// Appends one object per value and returns the list's own objects in the same order, so index i of
// the result is the i-th value. The list owns them.
template <class List, class Rec>
std::vector<Rec*> Fill(List* l, std::initializer_list<int> values) {
  std::vector<Rec*> out;
  for (int v : values) {
    // The template lives for one pass of the loop only, which works because the list stores a copy
    // of it.
    Rec r{};
    r.v = v;
    if constexpr (std::is_same_v<List, DLinkList>)
      out.push_back(static_cast<Rec*>(pDLinkAddObj(l, nullptr, &r)));
    else
      out.push_back(static_cast<Rec*>(pSLinkAddObj(l, nullptr, &r)));
  }
  return out;
}

// Inserting a new object 9 into 1, 2, 3 (or into an empty list) at every kind of place.
TEST(Lists, InsertAtEveryPlace) {
  enum Op { DBefore, SBefore, SAfter };
  struct Case {
    const char* name;
    Op op;
    bool empty;  // start from an empty list
    // Null means opposite ends: a before-call with null appends, giving 1 2 3 9, while an
    // after-call with null puts the object in front, giving 9 1 2 3.
    int anchor;  // index of the before/after object, -1 for null
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"d before first", DBefore, false, 0, {9, 1, 2, 3}},
      {"d before middle", DBefore, false, 1, {1, 9, 2, 3}},
      {"d before last", DBefore, false, 2, {1, 2, 9, 3}},
      {"d append", DBefore, false, -1, {1, 2, 3, 9}},
      {"d append to empty", DBefore, true, -1, {9}},
      {"s before first", SBefore, false, 0, {9, 1, 2, 3}},
      {"s before last", SBefore, false, 2, {1, 2, 9, 3}},
      {"s append", SBefore, false, -1, {1, 2, 3, 9}},
      {"s append to empty", SBefore, true, -1, {9}},
      {"s after last", SAfter, false, 2, {1, 2, 3, 9}},
      {"s after first", SAfter, false, 0, {1, 9, 2, 3}},
      {"s after null", SAfter, false, -1, {9, 1, 2, 3}},
      {"s after null on empty", SAfter, true, -1, {9}},
  };
  // Each case runs once with heap objects and once with pool objects, since the order must not
  // depend on where the memory comes from.
  for (bool pooled : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (pooled ? " pooled" : " heap"));
      MemPool pool;
      vPoolInit(&pool, 256);
      MemPool* p = pooled ? &pool : nullptr;
      if (c.op == DBefore) {
        DLinkList l;
        vDLinkInit(&l, sizeof(DRec), p);
        auto objs = c.empty ? std::vector<DRec*>{} : Fill<DLinkList, DRec>(&l, {1, 2, 3});
        DRec t{};
        t.v = 9;
        void* n = pDLinkAddObj(&l, c.anchor < 0 ? nullptr : objs[c.anchor], &t);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(Values(l), c.expected);
        vDLinkFreeAll(&l);
        EXPECT_EQ(l.first, nullptr);
        EXPECT_EQ(l.last, nullptr);
        // Freeing all objects clears the ends but keeps the object size that was set at
        // initialisation.
        EXPECT_EQ(l.objSize, sizeof(DRec));
      } else {
        SLinkList l;
        vSLinkInit(&l, sizeof(SRec), p);
        auto objs = c.empty ? std::vector<SRec*>{} : Fill<SLinkList, SRec>(&l, {1, 2, 3});
        SRec t{};
        t.v = 9;
        void* anchor = c.anchor < 0 ? nullptr : objs[c.anchor];
        void* n = c.op == SBefore ? pSLinkAddObj(&l, anchor, &t) : pSLinkAddObjAfter(&l, anchor, &t);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(Values(l), c.expected);
        vSLinkFreeAll(&l);
        EXPECT_EQ(l.first, nullptr);
      }
      // The pool goes last, after the list that took its objects from it has been emptied.
      vPoolFree(&pool);
    }
  }
}

TEST(Lists, TemplateLinksAreNeverCopied) {
  DLinkList d;
  vDLinkInit(&d, sizeof(DRec), nullptr);
  SLinkList s;
  vSLinkInit(&s, sizeof(SRec), nullptr);
  DRec dt{};
  dt.link.next = dt.link.prev = &dt;  // links that must not leak into the copies
  dt.v = 5;
  std::strcpy(dt.pad, "payload");
  SRec st{};
  st.link.next = &st;
  st.v = 6;

  auto* a = static_cast<DRec*>(pDLinkAddObj(&d, nullptr, &dt));
  // The explicit size equals the list's object size, so this takes the path without a warning.
  // Inserting before a makes the order b, a.
  auto* b = static_cast<DRec*>(pDLinkNewObj(&d, a, &dt, sizeof(DRec)));
  EXPECT_EQ(a->link.next, nullptr);
  EXPECT_EQ(a->link.prev, b);
  EXPECT_EQ(b->link.prev, nullptr);
  EXPECT_EQ(b->link.next, a);
  EXPECT_EQ(a->v, 5);
  EXPECT_STREQ(b->pad, "payload");

  auto* c = static_cast<SRec*>(pSLinkAddObj(&s, nullptr, &st));
  auto* e = static_cast<SRec*>(pSLinkAddObjAfter(&s, c, &st));
  // Starting from c alone, e goes after it and f before it, so the chain must read f, c, e. All
  // three carry the value 6, which is why the links are checked one by one below.
  auto* f = static_cast<SRec*>(SLinkNewSizeObj(&s, sizeof(SRec), c, &st));
  EXPECT_EQ(Values(s), (std::vector<int>{6, 6, 6}));
  EXPECT_EQ(s.first, f);
  EXPECT_EQ(f->link.next, c);
  EXPECT_EQ(c->link.next, e);
  EXPECT_EQ(e->link.next, nullptr);
  vDLinkFreeAll(&d);
  vSLinkFreeAll(&s);
}

TEST(Lists, SizeMismatchWarnsAndReadsTheTemplateOnlyAsFarAsItsSize) {
  BoxCapture box;
  DLinkList d;
  vDLinkInit(&d, sizeof(DRec), nullptr);
  // A heap template exactly as large as the given size: the sanitizer catches any read beyond it.
  const uint32_t small = sizeof(DLinkNode) + sizeof(int);
  void* t = std::malloc(small);
  std::memset(t, 0, small);
  const int v = 42;  // stored by bytes: the block is too small to be accessed as a record
  std::memcpy(static_cast<char*>(t) + offsetof(DRec, v), &v, sizeof v);
  auto* o = static_cast<DRec*>(pDLinkNewObj(&d, nullptr, t, small));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->v, 42);
  // The new object has the list's full size although the template was shorter; the part that the
  // template did not reach is zero.
  EXPECT_EQ(o->pad[19], 0);
  ASSERT_EQ(box.texts.size(), 1u);
  EXPECT_EQ(box.texts[0], "pDLinkNewObj: Wrong size of object to copy");
  EXPECT_EQ(box.kinds[0], plat::MsgKind::Warning);
  // Only the low 16 bits are compared, so higher flag bits may differ without failing the test.
  EXPECT_EQ(box.flags[0] & 0xFFFF, 0x2030u);

  SLinkList s;
  vSLinkInit(&s, sizeof(SRec), nullptr);
  SRec st{};
  st.v = 7;
  // A size that differs from the list's own brings a warning, not a refusal: the object with value
  // 7 is still in the list at the final check.
  EXPECT_NE(pSLinkNewObj(&s, nullptr, &st, 99), nullptr);
  ASSERT_EQ(box.texts.size(), 2u);
  EXPECT_EQ(box.texts[1], "pSLinkNewObj: Wrong size of object in list");

  // A before-object of another list: warned and appended.
  SLinkList other;
  vSLinkInit(&other, sizeof(SRec), nullptr);
  // The anchor is a live object, but of another list. It must be neither followed nor changed.
  auto foreign = Fill<SLinkList, SRec>(&other, {100});
  st.v = 8;
  EXPECT_NE(pSLinkAddObj(&s, foreign[0], &st), nullptr);
  ASSERT_EQ(box.texts.size(), 3u);
  EXPECT_EQ(box.texts[2], "SLinkNewSizeObj InsertBefore not found");
  EXPECT_EQ(Values(s), (std::vector<int>{7, 8}));
  std::free(t);
  vDLinkFreeAll(&d);
  vSLinkFreeAll(&s);
  vSLinkFreeAll(&other);
}

// Objects of another list, and objects unlinked before, are refused without touching either list.
TEST(Lists, ForeignObjectsLeaveTheListAsItWas) {
  DLinkList a, b;
  vDLinkInit(&a, sizeof(DRec), nullptr);
  vDLinkInit(&b, sizeof(DRec), nullptr);
  auto as = Fill<DLinkList, DRec>(&a, {1, 2, 3});
  auto bs = Fill<DLinkList, DRec>(&b, {7, 8});
  for (DRec* f : bs) {
    vDLinkUnlinkObj(&a, f);
    vDLinkDeleteObj(&a, f);
    // A foreign object is refused both as the one to move and, in the next call, as the place to
    // move to.
    vDLinkMoveObj(&a, f, nullptr);
    vDLinkMoveObj(&a, as[0], f);
    // The second argument is the before-object and the third the one to link. Since f is not in a,
    // as[1], which already sits there, must keep its place.
    vDLinkLinkObj(&a, f, as[1]);
  }
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Values(b), (std::vector<int>{7, 8}));
  // Unlinking twice: the second call finds stale links and does nothing.
  for (int i : {0, 1, 2}) {
    DLinkList l;
    vDLinkInit(&l, sizeof(DRec), nullptr);
    auto ls = Fill<DLinkList, DRec>(&l, {1, 2, 3});
    // First, middle and last are tried in turn because each leaves different neighbours in the
    // stale links, and an end object also has to change first or last.
    vDLinkUnlinkObj(&l, ls[i]);
    vDLinkUnlinkObj(&l, ls[i]);
    vDLinkDeleteObj(&l, ls[i]);
    std::vector<int> expected{1, 2, 3};
    expected.erase(expected.begin() + i);
    EXPECT_EQ(Values(l), expected) << i;
    // Unlinking hands the object to the caller, and the refused delete did not free it, so it is
    // released here exactly once.
    std::free(ls[i]);
    vDLinkFreeAll(&l);
  }

  SLinkList s, t;
  vSLinkInit(&s, sizeof(SRec), nullptr);
  vSLinkInit(&t, sizeof(SRec), nullptr);
  auto ss = Fill<SLinkList, SRec>(&s, {1, 2, 3});
  auto ts = Fill<SLinkList, SRec>(&t, {7, 8});
  for (SRec* f : ts) {
    vSLinkUnlinkObj(&s, f);
    vSLinkDeleteObj(&s, f);
    vSLinkMoveObj(&s, f, nullptr);
    vSLinkMoveObj(&s, ss[0], f);
    vSLinkLinkObj(&s, f, ss[1]);
  }
  EXPECT_EQ(Values(s), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Values(t), (std::vector<int>{7, 8}));
  vSLinkUnlinkObj(&s, ss[2]);
  vSLinkUnlinkObj(&s, ss[2]);
  EXPECT_EQ(Values(s), (std::vector<int>{1, 2}));
  // The object was unlinked while last in the list, so freeing s below no longer reaches it.
  std::free(ss[2]);
  vDLinkFreeAll(&a);
  vDLinkFreeAll(&b);
  vSLinkFreeAll(&s);
  vSLinkFreeAll(&t);
}

TEST(Lists, MoveUnlinkLinkAndDeleteKeepEnds) {
  struct Case {
    int obj, before;  // indices into 1..4; -1 for null
    std::vector<int> expected;
  };
  // Includes moves that change nothing, such as 2 before its own successor 3 and the last object
  // to the end. For {0, 3}, taking out 1 leaves 2 3 4, and putting it before 4 gives 2 3 1 4.
  const Case moves[] = {
      {0, -1, {2, 3, 4, 1}}, {3, 0, {4, 1, 2, 3}}, {1, 2, {1, 2, 3, 4}},
      {2, 1, {1, 3, 2, 4}},  {3, -1, {1, 2, 3, 4}}, {0, 3, {2, 3, 1, 4}},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(::testing::Message() << c.obj << " before " << c.before);
    DLinkList d;
    vDLinkInit(&d, sizeof(DRec), nullptr);
    auto ds = Fill<DLinkList, DRec>(&d, {1, 2, 3, 4});
    vDLinkMoveObj(&d, ds[c.obj], c.before < 0 ? nullptr : ds[c.before]);
    EXPECT_EQ(Values(d), c.expected);
    SLinkList s;
    vSLinkInit(&s, sizeof(SRec), nullptr);
    auto ss = Fill<SLinkList, SRec>(&s, {1, 2, 3, 4});
    vSLinkMoveObj(&s, ss[c.obj], c.before < 0 ? nullptr : ss[c.before]);
    EXPECT_EQ(Values(s), c.expected);
    vDLinkFreeAll(&d);
    vSLinkFreeAll(&s);
  }
  // Unlink the last, link it back in front of the first; delete first and last.
  SLinkList s;
  vSLinkInit(&s, sizeof(SRec), nullptr);
  auto ss = Fill<SLinkList, SRec>(&s, {1, 2, 3});
  vSLinkUnlinkObj(&s, ss[2]);
  EXPECT_EQ(Values(s), (std::vector<int>{1, 2}));
  // The before-object precedes the object to link here, whereas the move calls take the object
  // first.
  vSLinkLinkObj(&s, ss[0], ss[2]);
  EXPECT_EQ(Values(s), (std::vector<int>{3, 1, 2}));
  // The order is 3 1 2 at this point, so this deletes the first object and the next call the last,
  // leaving 1 on its own.
  vSLinkDeleteObj(&s, ss[2]);
  vSLinkDeleteObj(&s, ss[1]);
  EXPECT_EQ(Values(s), (std::vector<int>{1}));
  // Deleting the only object must clear both ends, which also leaves nothing to free.
  vSLinkDeleteObj(&s, ss[0]);
  EXPECT_EQ(s.first, nullptr);
  EXPECT_EQ(s.last, nullptr);
}

TEST(Lists, RotateReversePrevAndNth) {
  // Rotating makes the target the first object and moves those before it to the end in their
  // order: index 2 turns 1 2 3 4 into 3 4 1 2. The result is false when nothing moves, because the
  // target is already first or not in the list.
  struct Case {
    int target;  // index, -1: an object of another list
    bool result;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {2, true, {3, 4, 1, 2}}, {3, true, {4, 1, 2, 3}}, {1, true, {2, 3, 4, 1}},
      {0, false, {1, 2, 3, 4}}, {-1, false, {1, 2, 3, 4}},
  };
  SLinkList other;
  vSLinkInit(&other, sizeof(SRec), nullptr);
  auto os = Fill<SLinkList, SRec>(&other, {5});
  for (const Case& c : cases) {
    SLinkList s;
    vSLinkInit(&s, sizeof(SRec), nullptr);
    auto ss = Fill<SLinkList, SRec>(&s, {1, 2, 3, 4});
    EXPECT_EQ(boSLinkRotateTo(&s, c.target < 0 ? os[0] : ss[c.target]), c.result) << c.target;
    EXPECT_EQ(Values(s), c.expected) << c.target;
    vSLinkFreeAll(&s);
  }
  vSLinkFreeAll(&other);

  SLinkList s;
  vSLinkInit(&s, sizeof(SRec), nullptr);
  auto ss = Fill<SLinkList, SRec>(&s, {1, 2, 3});
  EXPECT_EQ(pSLinkGetPrev(&s, ss[2]), ss[1]);
  EXPECT_EQ(pSLinkGetPrev(&s, ss[0]), nullptr);
  // Null stands for the position past the end, so its predecessor is the last object.
  EXPECT_EQ(pSLinkGetPrev(&s, nullptr), ss[2]);
  vSLinkReverse(&s);
  EXPECT_EQ(Values(s), (std::vector<int>{3, 2, 1}));
  vSLinkReverse(nullptr);
  EXPECT_EQ(iSLinkCount(&s), 3);
  vSLinkFreeAll(&s);
  vSLinkFreeAll(nullptr);

  DLinkList d;
  vDLinkInit(&d, sizeof(DRec), nullptr);
  EXPECT_EQ(pDLinkGetNth(&d, 0), nullptr);
  auto ds = Fill<DLinkList, DRec>(&d, {1, 2, 3});
  EXPECT_EQ(pDLinkGetNth(&d, 2), ds[2]);
  EXPECT_EQ(pDLinkGetNth(&d, 3), nullptr);
  // Positions count from 0; a negative one or one equal to the count gives null rather than an end
  // object.
  EXPECT_EQ(pDLinkGetNth(&d, -1), nullptr);
  EXPECT_EQ(pDLinkGetFirst(&d), ds[0]);
  EXPECT_EQ(iDLinkCount(&d), 3);
  vDLinkFreeAll(&d);
}

// The sort passes pointers to array slots that hold object pointers, as qsort would, hence the
// double indirection. The plain difference cannot overflow for the small values used here; large
// values of opposite sign would need a comparison instead.
int CompareDesc(const void* a, const void* b) {
  const int va = (*static_cast<SRec* const*>(a))->v, vb = (*static_cast<SRec* const*>(b))->v;
  return vb - va;
}
int CompareAscD(const void* a, const void* b) {
  const int va = (*static_cast<DRec* const*>(a))->v, vb = (*static_cast<DRec* const*>(b))->v;
  return va - vb;
}

TEST(Lists, SortAndCopyRebuildLinks) {
  SLinkList s;
  vSLinkInit(&s, sizeof(SRec), nullptr);
  // The value 1 occurs twice, so a sort that dropped or merged equal objects would show.
  Fill<SLinkList, SRec>(&s, {3, 1, 4, 1, 5});
  vSLinkSort(&s, CompareDesc);
  EXPECT_EQ(Values(s), (std::vector<int>{5, 4, 3, 1, 1}));

  DLinkList d;
  vDLinkInit(&d, sizeof(DRec), nullptr);
  Fill<DLinkList, DRec>(&d, {3, 1, 4, 1, 5});
  vDLinkSort(&d, CompareAscD);
  EXPECT_EQ(Values(d), (std::vector<int>{1, 1, 3, 4, 5}));

  MemPool pool;
  vPoolInit(&pool, 1024);
  DLinkList dc;
  // The target list is not initialised beforehand: the copy sets its size, pool and ends, and
  // returns the last new object.
  void* last = pDLinkCopy(&d, &dc, &pool);
  EXPECT_EQ(last, dc.last);
  EXPECT_EQ(Values(dc), (std::vector<int>{1, 1, 3, 4, 5}));
  EXPECT_EQ(pDLinkGetPool(&dc), &pool);
  EXPECT_NE(dc.first, d.first);
  // Deleting from a pool list only counts the bytes.
  vDLinkDeleteObj(&dc, dc.first);
  EXPECT_EQ(lPoolGetFreedBytes(&pool), static_cast<long>(sizeof(DRec)));
  vDLinkFreeAll(&dc);
  // The one object deleted above plus the four freed now make five record sizes.
  EXPECT_EQ(lPoolGetFreedBytes(&pool), static_cast<long>(5 * sizeof(DRec)));

  SLinkList empty, sc;
  vSLinkInit(&empty, sizeof(SRec), nullptr);
  // Copying an empty list returns the address of the target list itself, so the result is not null
  // although there is no last object. The object size is still carried over.
  EXPECT_EQ(pSLinkCopy(&empty, &sc, nullptr), &sc);
  EXPECT_EQ(sc.objSize, sizeof(SRec));
  EXPECT_EQ(pSLinkCopy(&s, &sc, &pool), sc.last);
  EXPECT_EQ(Values(sc), (std::vector<int>{5, 4, 3, 1, 1}));
  EXPECT_EQ(pSLinkGetPool(&sc), &pool);
  // This releases the objects of sc as well, so sc must not be walked or freed afterwards.
  vPoolFree(&pool);
  vSLinkFreeAll(&s);
  vDLinkFreeAll(&d);
}

TEST(Chains, NewLinkMoveCopySortAndFree) {
  // A chain has no list structure, only this head pointer. Calls that may change the first object
  // therefore take its address, and those that allocate need the object size.
  void* head = nullptr;
  auto add = [&](int v, void* before) {
    // No template is passed, so the caller fills in the value itself.
    auto* r = static_cast<SRec*>(pChainNewObj(&head, before, sizeof(SRec)));
    r->v = v;
    return r;
  };
  auto values = [](void* h) {
    std::vector<int> out;
    for (void* o = h; o; o = pSLinkGetNext(o)) out.push_back(static_cast<SRec*>(o)->v);
    return out;
  };
  SRec* r1 = add(1, nullptr);
  SRec* r3 = add(3, nullptr);
  add(2, r3);
  SRec stranger{};
  add(4, &stranger);  // not in the chain: appended
  EXPECT_EQ(values(head), (std::vector<int>{1, 2, 3, 4}));
  vChainMoveObj(&head, r1, nullptr);
  EXPECT_EQ(values(head), (std::vector<int>{2, 3, 4, 1}));
  vChainUnlinkObj(&head, r3);
  vChainLinkObj(&head, &stranger, r3);  // before not in the chain: nothing
  EXPECT_EQ(values(head), (std::vector<int>{2, 4, 1}));
  // The current first object is the anchor, so r3 becomes the new head and the variable must be
  // updated through its address.
  vChainLinkObj(&head, head, r3);
  EXPECT_EQ(values(head), (std::vector<int>{3, 2, 4, 1}));
  // The stranger lives on the stack, so an attempt to free it would be fatal.
  vChainDeleteObj(&head, &stranger);  // absent: nothing, and nothing freed

  void* copy = nullptr;
  // Copied before the sort: the copy still reads 3 2 4 1 afterwards, which shows that it has
  // objects of its own.
  EXPECT_EQ(iChainCopy(head, &copy, sizeof(SRec)), 4);
  // The sort returns the new first object; the old head may now sit anywhere in the chain, so the
  // result has to be stored.
  head = pChainSort(head, CompareDesc);
  EXPECT_EQ(values(head), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(values(copy), (std::vector<int>{3, 2, 4, 1}));
  vChainDeleteObj(&copy, copy);
  EXPECT_EQ(values(copy), (std::vector<int>{2, 4, 1}));
  // Starts out non-null to show that copying an empty chain writes null to the target.
  void* none = &stranger;
  EXPECT_EQ(iChainCopy(nullptr, &none, sizeof(SRec)), 0);
  EXPECT_EQ(none, nullptr);
  vChainFreeAll(&head);
  vChainFreeAll(&copy);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
