/*
 * Stores two kinds of road records in intrusive linked lists and answers lookups by chainage:
 * numbered parameters with values, and branch chains with items. The outer records hold the heads
 * of inner lists, so freeing and copying handle those lists separately from the record's bytes. A
 * parameter lookup returns a number, interpolated when the fixed number table says so; a
 * branch-chain lookup builds its answer in the object's scratch record, overwriting the last one.
 * Both rely on list order, so values and branch chains must be in ascending chainage before they
 * are read.
 */
#include "design/nrmparams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "foundation/geo.h"
#include "roaddb/sfdb.h"

namespace {

constexpr char kCodeLetters[] = " SEDMZwsedmzCc";  // indexes 0 to 13
constexpr int32_t kCodeLetterCount = 14;

// The interpolated parameter numbers in ascending order: h*100 + t*10 and h*100 + t*10 + 1 for t 1..9
// (hundreds 0 to 4) or 1..8 (hundreds 5 to 7), then 791, 9102 and 9201.
constexpr std::array<int32_t, 141> MakeInterpolated() {
  // The size is 5 hundreds x 9 tens x 2 = 90, plus 3 x 8 x 2 = 48, plus 3 single numbers. Changing
  // the loops means changing the size too.
  std::array<int32_t, 141> a{};
  size_t n = 0;
  for (int32_t h = 0; h <= 7; ++h)
    for (int32_t t = 1; t <= (h <= 4 ? 9 : 8); ++t) {
      a[n++] = h * 100 + t * 10;
      a[n++] = h * 100 + t * 10 + 1;
    }
  // Comes after 781, the last number of the loops, so the array stays ascending as the binary
  // search needs; 790 is not in the table.
  a[n++] = 791;
  a[n++] = 9102;
  a[n++] = 9201;
  return a;
}
constexpr std::array<int32_t, 141> kInterpolated = MakeInterpolated();
static_assert(kInterpolated[137] == 781 && kInterpolated[140] == 9201);

// Not in ascending order (9101 comes first), so it is searched linearly and must not be handed to
// a binary search.
constexpr std::array<int32_t, 20> kList20 = {9101, 1111, 1112, 1121, 1131, 1141, 1151, 1161, 1162, 1171,
                                             1181, 1311, 1312, 1321, 1341, 1361, 1362, 1381, 1910, 1920};

bool IsUndefined(double v) { return std::fabs(v - -99999.0) <= 0.1; }

// Fraction of the way from c0 to c1 at c; 0 when the two chainages are one.
double Fraction(double c0, double c1, double c) { return boGeoEqual(c0, c1) ? 0.0 : (c - c0) / (c1 - c0); }

template <class T>
T* Next(const T* obj) {
  return static_cast<T*>(obj->link.next);
}

// Compares addresses and does not read through obj. The walk needs the link to be the first field
// of the records.
bool InList(const SLinkList* list, const void* obj) {
  for (const void* o = list->first; o; o = static_cast<const SLinkNode*>(o)->next)
    if (o == obj) return true;
  return false;
}

// Inner lists go first: their heads lie inside the outer records, and once those are freed the
// values and items could not be reached any more.
void FreeEntries(SLinkList* params, SLinkList* brChains) {
  for (auto* p = static_cast<SfNrmParam*>(params->first); p; p = Next(p)) vDLinkFreeAll(&p->values);
  for (auto* b = static_cast<SfNrmBrChain*>(brChains->first); b; b = Next(b)) vSLinkFreeAll(&b->items);
  vSLinkFreeAll(params);
  vSLinkFreeAll(brChains);
}

void InitScratch(SfNrmBrChain* scratch) {
  *scratch = SfNrmBrChain{};
  vSLinkInit(&scratch->items, sizeof(SfNrmBrChainItem), nullptr);
}

template <class T>
int ChainageCmp(const void* a, const void* b) {
  const double ca = (*static_cast<const T* const*>(a))->chainage;
  const double cb = (*static_cast<const T* const*>(b))->chainage;
  return ca > cb ? 1 : ca == cb ? 0 : -1;
}

}  // namespace

// ---- The object ----

SfNrmParams* SfNrmParamsCreate() {
  auto* nrm = static_cast<SfNrmParams*>(std::calloc(1, sizeof(SfNrmParams)));
  if (!nrm) return nullptr;
  vSLinkInit(&nrm->params, sizeof(SfNrmParam), nullptr);
  vSLinkInit(&nrm->brChains, sizeof(SfNrmBrChain), nullptr);
  InitScratch(&nrm->scratch);
  return nrm;
}

void vSfNrmParamsClear(SfNrmParams* nrm) {
  if (!nrm) return;
  FreeEntries(&nrm->params, &nrm->brChains);
  vSLinkFreeAll(&nrm->scratch.items);
}

void vSfNrmParamsFree(SfNrmParams** pp) {
  if (!pp || !*pp) return;
  vSfNrmParamsClear(*pp);
  std::free(*pp);
  *pp = nullptr;
}

void vSfNrmParamsCopy(SfNrmParams* dst, const SfNrmParams* src) {
  // Copying an object onto itself has to stop here, because the clear that follows would destroy
  // the source.
  if (!dst || !src || dst == src) return;
  vSfNrmParamsClear(dst);
  for (auto* p = static_cast<const SfNrmParam*>(src->params.first); p; p = Next(p)) {
    auto* c = static_cast<SfNrmParam*>(pSLinkAddObj(&dst->params, nullptr, p));
    // When memory runs out the copy ends early: dst keeps the entries copied so far and no error
    // is reported.
    if (!c) return;
    vDLinkInit(&c->values, sizeof(SfNrmValue), nullptr);  // the template's list is src's
    pDLinkCopy(&p->values, &c->values, nullptr);
  }
  for (auto* b = static_cast<const SfNrmBrChain*>(src->brChains.first); b; b = Next(b)) {
    auto* c = static_cast<SfNrmBrChain*>(pSLinkAddObj(&dst->brChains, nullptr, b));
    if (!c) return;
    // As for the values above: without this the copy would share src's item records, and both
    // objects would free them.
    vSLinkInit(&c->items, sizeof(SfNrmBrChainItem), nullptr);
    pSLinkCopy(&b->items, &c->items, nullptr);
  }
}

int boSfNrmParamsIsEmpty(const SfNrmParams* nrm) { return !nrm->params.first && !nrm->brChains.first; }

// ---- Parameter entries and values ----

SfNrmParam* pSfNrmParamsFind(const SfNrmParams* nrm, int32_t number) {
  // Scans on past greater numbers instead of stopping there, since a list read from a road file
  // may not be in ascending order.
  for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = Next(p))
    if (p->number == number) return p;
  return nullptr;
}

SfNrmParam* pSfNrmParamsGetOrAdd(SfNrmParams* nrm, int32_t number) {
  if (SfNrmParam* p = pSfNrmParamsFind(nrm, number)) return p;
  void* before = nullptr;
  const auto* last = static_cast<const SfNrmParam*>(nrm->params.last);
  // A number not below the last one is appended without a scan. With entries 100 and 300, adding
  // 200 goes in front of 300, while adding 400 leaves before null.
  if (last && last->number > number) {
    for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = Next(p))
      if (p->number > number) {
        before = p;
        break;
      }
  }
  auto* p = static_cast<SfNrmParam*>(pSLinkAddObj(&nrm->params, before, nullptr));
  if (!p) return nullptr;
  p->number = number;
  vDLinkInit(&p->values, sizeof(SfNrmValue), nullptr);
  return p;
}

void vSfNrmParamsAddValue(SfNrmParams* nrm, int32_t number, double chainage, double value, int32_t code) {
  SfNrmParam* p = pSfNrmParamsGetOrAdd(nrm, number);
  if (!p) return;
  auto* v = static_cast<SfNrmValue*>(pDLinkAddObj(&p->values, nullptr, nullptr));
  // If the value record cannot be allocated, an entry made for it just above stays in the list,
  // empty.
  if (!v) return;
  v->chainage = chainage;
  v->code = code;
  v->value = value;
}

void vSfNrmParamsRemoveEntry(SfNrmParams* nrm, SfNrmParam* entry) {
  if (!entry || !InList(&nrm->params, entry)) return;
  vDLinkFreeAll(&entry->values);
  vSLinkDeleteObj(&nrm->params, entry);
}

int iSfNrmValueCmp(const void* a, const void* b) { return ChainageCmp<SfNrmValue>(a, b); }

int iSfNrmBrChainCmp(const void* a, const void* b) { return ChainageCmp<SfNrmBrChain>(a, b); }

void vSfNrmParamSortValues(SfNrmParam* entry) { vDLinkSort(&entry->values, iSfNrmValueCmp); }

void vSfNrmParamsSortValues(SfNrmParams* nrm) {
  for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = Next(p)) vSfNrmParamSortValues(p);
}

int boSfNrmParamsGetValueAt(const SfNrmParams* nrm, int32_t number, int32_t code, double chainage, double* out,
                            double dflt) {
  *out = dflt;
  const SfNrmParam* p = pSfNrmParamsFind(nrm, number);
  if (!p) return 0;
  // From the last value towards the first: the first value of the code at or before the chainage is
  // the base, the value of the code passed just before it the next.
  const SfNrmValue* base = nullptr;
  const SfNrmValue* next = nullptr;
  for (auto* v = static_cast<const SfNrmValue*>(p->values.last); v; v = static_cast<const SfNrmValue*>(v->link.prev)) {
    // Values of code 0 answer a request for any code; a request for code 0 itself takes in nothing
    // but those.
    if (v->code != 0 && v->code != code) continue;
    if (v->chainage <= chainage) {
      base = v;
      break;
    }
    next = v;
  }
  // An undefined base ends the lookup with the default still in *out; an earlier defined value is
  // not tried.
  if (!base || IsUndefined(base->value)) return 0;
  double result = base->value;
  if (next && !IsUndefined(next->value) && boSfNrmParamInterpolates(number))
    result += (next->value - base->value) * Fraction(base->chainage, next->chainage, chainage);
  *out = result;
  return 1;
}

int boSfNrmParamsGetValue411(const SfNrmParams* nrm, int /*ignored*/, int32_t code, double chainage, double* out,
                             double dflt) {
  return boSfNrmParamsGetValueAt(nrm, 411, code, chainage, out, dflt);
}

int boSfNrmParamInterpolates(int32_t number) {
  return std::binary_search(kInterpolated.begin(), kInterpolated.end(), number);
}

int boSfNrmParamInList20(int32_t number) { return std::find(kList20.begin(), kList20.end(), number) != kList20.end(); }

// ---- Branch-chain entries ----

SfNrmBrChain* pSfNrmParamsAddBrChain(SfNrmParams* nrm) {
  // Chainage and number are for the caller to fill in. Entries of one number belong in ascending
  // chainage, because the lookup stops at the first greater one.
  auto* b = static_cast<SfNrmBrChain*>(pSLinkAddObj(&nrm->brChains, nullptr, nullptr));
  if (b) vSLinkInit(&b->items, sizeof(SfNrmBrChainItem), nullptr);
  return b;
}

void vSfNrmParamsRemoveBrChain(SfNrmParams* nrm, SfNrmBrChain* entry) {
  if (!entry || !InList(&nrm->brChains, entry)) return;
  vSLinkFreeAll(&entry->items);
  vSLinkDeleteObj(&nrm->brChains, entry);
}

SfNrmBrChain* pSfNrmParamsGetBrChainAt(SfNrmParams* nrm, int32_t number, double chainage) {
  const SfNrmBrChain* base = nullptr;
  const SfNrmBrChain* next = nullptr;
  for (auto* b = static_cast<const SfNrmBrChain*>(nrm->brChains.first); b; b = Next(b)) {
    if (b->number != number) continue;
    if (b->chainage > chainage) {
      next = b;
      break;
    }
    base = b;
  }
  // Before the first entry of the number there is no base and the result is null.
  return pSfNrmParamsInterpolateBrChain(nrm, base, next, chainage);
}

// The scratch items are freed before base is read, so neither base nor next may be the scratch
// record itself.
SfNrmBrChain* pSfNrmParamsInterpolateBrChain(SfNrmParams* nrm, const SfNrmBrChain* base, const SfNrmBrChain* next,
                                             double chainage) {
  SfNrmBrChain* s = &nrm->scratch;
  vSLinkFreeAll(&s->items);
  if (!base) return nullptr;
  s->chainage = chainage;
  s->number = base->number;
  // The fraction is not clamped, so a direct caller with a chainage outside base to next gets
  // extrapolated values. The lookup above passes chainages from base up to, but not including,
  // next.
  const double t = next ? Fraction(base->chainage, next->chainage, chainage) : 0.0;
  const auto* n = next ? static_cast<const SfNrmBrChainItem*>(next->items.first) : nullptr;
  for (auto* i = static_cast<const SfNrmBrChainItem*>(base->items.first); i; i = Next(i)) {
    auto* c = static_cast<SfNrmBrChainItem*>(pSLinkAddObj(&s->items, nullptr, i));
    if (!c) return s;
    // Going from a = 2 to a = 4 at t = 0.5 gives 3; an upper-case code, or another code at that
    // position, keeps base's values.
    if (n && boSfNrmCodeIsLower(i->codeIndex) && n->codeIndex == i->codeIndex) {
      c->a = i->a + (n->a - i->a) * t;
      c->b = i->b + (n->b - i->b) * t;
    }
    if (n) n = Next(n);  // the position in next advances with every base item
  }
  return s;
}

int iSfNrmParamsMaxBrChainItems(const SfNrmParams* nrm, int32_t number) {
  int most = 0;
  for (auto* b = static_cast<const SfNrmBrChain*>(nrm->brChains.first); b; b = Next(b))
    if (b->number == number) most = std::max(most, iSLinkCount(&b->items));
  return most;
}

// ---- Code letters ----

int iSfNrmCodeIndex(char ch) {
  for (int32_t i = 0; i < kCodeLetterCount; ++i)
    if (kCodeLetters[i] == ch) return i;
  // 0 is also the index of the blank, so the caller cannot tell an unknown character from a blank.
  return 0;
}

char cSfNrmCodeLetter(int32_t index) {
  // The unsigned cast turns a negative index into a huge one, so a single comparison covers both
  // ends.
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(kCodeLetterCount) ? kCodeLetters[index] : ' ';
}

int boSfNrmCodeIsLower(int32_t index) { return (index >= 6 && index <= 11) || index == 13; }

int iSfNrmEvalBrChainItem(const SfNrmBrChainItem* item, double refHeight, double refSlope, double farOffset,
                          double scale, double x0, double y0, double* outX, double* outY) {
  const double a = item->a;
  const double b = item->b;
  // The default leg: a is a length that scale divides, b a slope. From (0, 10) with a = 2, b = 0.5
  // and scale = 2 the point is (1, 11), so y grows by b * scale per unit of x. Scale must not be
  // zero.
  double x = x0 + a / scale;
  double y = y0 + b * a;
  int result = 0;
  switch (cSfNrmCodeLetter(item->codeIndex)) {
    case 'S':
    case 's':
      result = 1;
      // A length of exactly 0 runs the leg out to farOffset at the same slope, b * scale.
      if (a == 0.0) {
        x = farOffset;
        y = y0 + (farOffset - x0) * b * scale;
      }
      break;
    case 'E':
    case 'e':
      result = 2;
      break;
    case 'D':
    case 'd':
      x = a;
      y = y0 + (a - x0) * b * scale;
      break;
    case 'M':
    case 'm':
      x = a;
      y = y0 + (a - x0) * refSlope * scale;
      break;
    case 'Z':
    case 'z':
      // Here a is a height difference and b the slope that reaches it; a zero slope would divide
      // by zero, so the leg is then vertical.
      x = b == 0.0 ? x0 : x0 + a / (b * scale);
      y = y0 + a;
      break;
    case 'C':
    case 'c':
      x = a;
      y = refHeight + b * scale;
      break;
    default:  // w, the blank and indexes outside the letters
      break;
  }
  *outX = x;
  *outY = y;
  return result;
}

// ---- Road database slot ----

namespace {

// Compares exactly and in list order, so the same values in another order count as different.
bool SameValues(const DLinkList* a, const DLinkList* b) {
  auto* x = static_cast<const SfNrmValue*>(a->first);
  auto* y = static_cast<const SfNrmValue*>(b->first);
  for (; x && y; x = Next(x), y = Next(y))
    if (x->chainage != y->chainage || x->code != y->code || x->value != y->value) return false;
  return !x && !y;
}

bool SameItems(const SLinkList* a, const SLinkList* b) {
  auto* x = static_cast<const SfNrmBrChainItem*>(a->first);
  auto* y = static_cast<const SfNrmBrChainItem*>(b->first);
  for (; x && y; x = Next(x), y = Next(y))
    if (x->a != y->a || x->b != y->b || x->codeIndex != y->codeIndex) return false;
  return !x && !y;
}

// Same entries in the same order with the same values and items; the scratch records do not count.
bool SameNrmParams(const SfNrmParams* a, const SfNrmParams* b) {
  auto* p = static_cast<const SfNrmParam*>(a->params.first);
  auto* q = static_cast<const SfNrmParam*>(b->params.first);
  for (; p && q; p = Next(p), q = Next(q))
    if (p->number != q->number || !SameValues(&p->values, &q->values)) return false;
  if (p || q) return false;
  auto* c = static_cast<const SfNrmBrChain*>(a->brChains.first);
  auto* d = static_cast<const SfNrmBrChain*>(b->brChains.first);
  for (; c && d; c = Next(c), d = Next(d))
    if (c->chainage != d->chainage || c->number != d->number || !SameItems(&c->items, &d->items)) return false;
  return !c && !d;
}

}  // namespace

// The road database creates, copies, compares and frees its NRMPARAMS objects through these.
SfPartHooks<SfNrmParams> SfNrmParamsPartHooks() {
  return {
      .create = [](int) { return SfNrmParamsCreate(); },
      .free = vSfNrmParamsFree,
      .copy = [](SfNrmParams* dst, const SfNrmParams* src, SfDb*) { vSfNrmParamsCopy(dst, src); },
      .equal = SameNrmParams,
  };
}
