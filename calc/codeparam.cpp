// Coded road parameters as the calculation reads them.
#include "calc/codeparam.h"

#include <algorithm>

#include "design/nrmparams.h"
#include "foundation/message.h"
#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"
#include "vx2gr_measure.h"

namespace {

constexpr double kUndefined = -99999.0;

// The working list of a thread; what is left on it goes with the thread.
struct ThreadList {
  DLinkList list{};
  ~ThreadList() { vDLinkFreeAll(&list); }
};
thread_local ThreadList tWorking;

// Steps through the whole list in insertion order, across parameters; chainNext and chainPrev
// instead connect the nodes of one number and side.
SfXsCodeParam* NextInList(const SfXsCodeParam* node) { return static_cast<SfXsCodeParam*>(node->link.next); }
SfXsCodeParam* PrevInList(const SfXsCodeParam* node) { return static_cast<SfXsCodeParam*>(node->link.prev); }

// Keeps loops over a request inside its arrays of kSfXsSweepMax entries, whatever count a caller
// has set.
int RequestCount(const SfXsParamSweep* request) { return std::clamp(request->count, 0, kSfXsSweepMax); }

// Empties the result list of a request and sets it up for objects of the size.
void ResetResult(SfXsParamSweep* request, uint32_t objSize) {
  // The sweep stores intervals here and the merge stores parameter nodes, so the object size is
  // set anew each time. A request therefore holds only its latest result.
  vDLinkFreeAll(&request->result);
  vDLinkInit(&request->result, objSize, nullptr);
}

}  // namespace

// Gives each number the same side; numbers beyond kSfXsSweepMax are dropped.
SfXsParamSweep::SfXsParamSweep(std::initializer_list<int32_t> nums, int32_t side) {
  for (int32_t number : nums) {
    if (count == kSfXsSweepMax) break;
    numbers[count] = number;
    sides[count] = side;
    ++count;
  }
}

// Hands out the thread's one working list. A second call on the same thread frees the nodes of the
// first, so two such lists cannot be in use side by side.
DLinkList* pSfXsCodeParamListInit() {
  vDLinkFreeAll(&tWorking.list);  // an earlier use that did not free its nodes
  return vDLinkInit(&tWorking.list, sizeof(SfXsCodeParam), nullptr);
}

void vSfXsCodeParamListFree(DLinkList* list) { vDLinkFreeAll(list); }

void vSfXsCodeParamFillFromNrm(const SfNrmParams* nrm, DLinkList* list) {
  if (!nrm || !list) return;
  for (auto* p = static_cast<const SfNrmParam*>(nrm->params.first); p;
       p = static_cast<const SfNrmParam*>(pSLinkGetNext(p)))
    for (auto* v = static_cast<const SfNrmValue*>(p->values.first); v;
         v = static_cast<const SfNrmValue*>(v->link.next)) {
      // Code 0 applies to both sides and is stored once for each, so lookups need only compare the
      // side.
      if (v->code == 0) {
        pSfXsCodeParamInsert(list, p->number, 1, v->chainage, v->value);
        pSfXsCodeParamInsert(list, p->number, 2, v->chainage, v->value);
      } else {
        pSfXsCodeParamInsert(list, p->number, v->code, v->chainage, v->value);
      }
    }
}

// Appends a node and links it to the latest one of the same number and side. Nothing is sorted
// here, so values of a chain must be inserted in rising chainage for the lookups to work. An
// undefined value is kept once a chain exists and makes the parameter undefined from that chainage
// on.
SfXsCodeParam* pSfXsCodeParamInsert(DLinkList* list, int32_t number, int32_t side, double chainage, double value) {
  if (!list || list->objSize < sizeof(SfXsCodeParam)) return nullptr;
  // The chain's last node is the one inserted most recently.
  auto* last = static_cast<SfXsCodeParam*>(list->last);
  while (last && (last->number != number || last->side != side)) last = PrevInList(last);
  if (!last && !boSfXsValueDefined(value)) return nullptr;  // a chain starts with a value

  SfXsCodeParam tmpl{};
  tmpl.chainage = chainage;
  tmpl.number = number;
  tmpl.side = side;
  tmpl.value = value;
  auto* node = static_cast<SfXsCodeParam*>(pDLinkAddObj(list, nullptr, &tmpl));
  if (!node) {
    iMsgWarning("pSfXsCodeParamInsert: Not enough memory");
    return nullptr;
  }
  if (!last) return node;
  last->chainNext = node;
  node->chainPrev = last;
  // Three equal values in a row: the middle one adds nothing (60 keeps every node).
  SfXsCodeParam* before = last->chainPrev;
  // With 5 at chainages 0, 100 and 200, the node at 100 goes. The one at 200 must stay: if 7
  // follows at 300, the rise has to begin at 200 and not at 0.
  if (number != 60 && before && boSfXsValuesEqual(last->value, value) && boSfXsValuesEqual(before->value, value)) {
    // The neighbours are joined before the deletion, because the list knows nothing of the chain
    // pointers. A pointer that a caller kept to the deleted node is invalid afterwards.
    before->chainNext = node;
    node->chainPrev = before;
    vDLinkDeleteObj(list, last);
  }
  return node;
}

// Finds the last node at or before the chainage: in a chain at 0, 100 and 200, both 100 and 150
// give the node at 100. Before the chain's start it returns the first node, so callers must
// compare the node's chainage themselves. Among nodes at one chainage the last is taken, so a jump
// has its new value right there.
SfXsCodeParam* pSfXsCodeParamFind(const DLinkList* list, int32_t number, int32_t side, double chainage) {
  if (!list) return nullptr;
  auto* node = static_cast<SfXsCodeParam*>(list->first);
  while (node && (node->number != number || node->side != side)) node = NextInList(node);
  if (!node) return nullptr;
  while (node->chainPrev && node->chainPrev->chainage > chainage) node = node->chainPrev;
  while (node->chainNext && chainage >= node->chainNext->chainage) node = node->chainNext;
  return node;
}

double dSfXsCodeParamValueAt(const DLinkList* list, int32_t number, int32_t side, double chainage) {
  const SfXsCodeParam* node = pSfXsCodeParamFind(list, number, side, chainage);
  // The first condition after the null test catches the first node being returned for a chainage
  // ahead of it.
  if (!node || node->chainage > chainage || !boSfXsValueDefined(node->value)) return kUndefined;
  const SfXsCodeParam* next = node->chainNext;
  // The lookup stops before a next node at the same chainage, so the chainages differ; a guard all the
  // same against dividing by nothing.
  if (!next || !boSfXsValueDefined(next->value) || !(next->chainage > node->chainage)) return node->value;
  // With 2.0 at 100 and 4.0 at 200, chainage 150 gives 3.0. Past the last node, or before an
  // undefined one, the value is held constant.
  return node->value + (next->value - node->value) * (chainage - node->chainage) / (next->chainage - node->chainage);
}

// Falls back to parameter 111 plus the addition 212: 3.0 and 0.5 give 3.5. A missing 111 counts as
// 0, so the result is a defined number even when none of the parameters is found.
double dSfXsCodeParamValueOrBase(const DLinkList* list, int32_t number, int32_t side, double chainage) {
  const double v = dSfXsCodeParamValueAt(list, number, side, chainage);
  if (boSfXsValueDefined(v)) return v;
  double base = dSfXsCodeParamValueAt(list, 111, side, chainage);  // slope of surface 1.01
  if (!boSfXsValueDefined(base)) base = 0.0;
  const double addition = dSfXsCodeParamValueAt(list, 212, side, chainage);
  return boSfXsValueDefined(addition) ? base + addition : base;
}

// Tells whether the sweep may skip equal values after the current node. A parameter that does not
// interpolate may at once; an interpolating one needs current and at least two following nodes of
// the same value, as 5, 5, 5 gives a count of 3 and 5, 5 only 2.
int boSfXsCodeParamPlateau(const SfXsCodeParam* current, const SfXsCodeParam* following) {
  if (!following) return 0;
  if (!boSfNrmParamInterpolates(following->number)) return 1;
  if (!current) return 0;
  int count = 1;
  for (const SfXsCodeParam* n = following; n && n != current && boSfXsValuesEqual(n->value, current->value);
       n = n->chainNext)
    ++count;
  return count > 2;
}

// Cuts the range at the nodes where a requested parameter changes. With one changing at 30 and
// another at 60, the range 0 to 100 gives 0-30, 30-60 and 60-100. Each interval carries the values
// of the nodes in force at its start, not interpolated ones, in the order of the request.
int boSfXsParamSweep(SfXsParamSweep* request, const DLinkList* list, const DblRange* range) {
  if (!request) return 0;
  ResetResult(request, sizeof(SfXsParamInterval));
  if (!list || !range || range->hi < range->lo) return 0;
  const int count = RequestCount(request);
  SfXsCodeParam* current[kSfXsSweepMax] = {};
  SfXsCodeParam* change[kSfXsSweepMax] = {};
  for (int i = 0; i < count; ++i)
    current[i] = pSfXsCodeParamFind(list, request->numbers[i], request->sides[i], range->lo);

  double start = range->lo;
  double hi = range->hi;
  // The body runs before the test, so a range of zero length still gets one interval. A remainder
  // of 0.001 or less at the end starts no further interval.
  do {
    hi = range->hi;
    // Where each parameter next changes its value; the nearest of them ends the interval.
    for (int i = 0; i < count; ++i) {
      SfXsCodeParam* node = current[i];
      while (node && start >= node->chainage) node = node->chainNext;
      // A node can only come from a chain that was found, so current[i] is not null when it is
      // read here.
      if (node && boSfXsCodeParamPlateau(current[i], node))
        while (node && node != current[i] && boSfXsValuesEqual(node->value, current[i]->value)) node = node->chainNext;
      change[i] = node;
      if (node && start < node->chainage && node->chainage < hi) hi = node->chainage;
    }

    SfXsParamInterval tmpl{};
    tmpl.from = start;
    tmpl.to = hi;
    bool any = false;
    for (int i = 0; i < kSfXsSweepMax; ++i) tmpl.values[i] = kUndefined;
    // A parameter whose first node lies ahead of start stays undefined. The 0.0001 lets a node
    // that begins a hair later count as reached. If no parameter has begun, the interval is not
    // stored and the result has a gap there.
    for (int i = 0; i < count; ++i)
      if (current[i] && start + 0.0001 >= current[i]->chainage) {
        tmpl.values[i] = current[i]->value;
        any = true;
      }
    if (any && !pDLinkAddObj(&request->result, nullptr, &tmpl)) {
      iMsgWarning("boSfXsParamSweep: Not enough memory");
      break;
    }

    // Only parameters whose change has been reached move on; the others keep their node and look
    // for the same change again in the next round.
    for (int i = 0; i < count; ++i)
      if (change[i] && change[i]->chainage <= hi) current[i] = change[i];
    start = hi;
  } while (range->hi - 0.001 > hi);
  return request->result.first != nullptr;
}

// Copies the nodes of the requested chains into one list sorted by chainage. Nodes at the same
// chainage keep the order of the request: chains A at 0, 100 and B at 50, 100 give A0, B50, A100,
// B100.
void vSfXsCodeParamMergedNodes(SfXsParamSweep* request, const DLinkList* list) {
  if (!request) return;
  ResetResult(request, sizeof(SfXsCodeParam));
  if (!list) return;
  DLinkList* result = &request->result;
  const int count = RequestCount(request);
  for (int i = 0; i < count; ++i)
    for (const SfXsCodeParam* node = pSfXsCodeParamFind(list, request->numbers[i], request->sides[i], -1e20); node;
         node = node->chainNext) {
      // The list stays sorted, so the first greater node follows the last one that is not greater;
      // looking from the end finds it at once for chains in chainage order.
      auto* after = static_cast<SfXsCodeParam*>(result->last);
      while (after && after->chainage > node->chainage) after = PrevInList(after);
      // Null when the new node belongs at the end, which makes the add call append it.
      void* before = after ? after->link.next : result->first;
      // The chain pointers stay null, so the result can be walked only through its list links.
      SfXsCodeParam copy{};
      copy.chainage = node->chainage;
      copy.number = node->number;
      copy.side = node->side;
      copy.value = node->value;
      if (!pDLinkAddObj(result, before, &copy)) {
        iMsgWarning("vSfXsCodeParamMergedNodes: Not enough memory");
        return;
      }
    }
}

// A single interpolating parameter makes the answer 0; a null request or one without numbers
// counts as stepwise.
int boSfXsParamsStepwise(const SfXsParamSweep* request) {
  if (!request) return 1;
  const int count = RequestCount(request);
  for (int i = 0; i < count; ++i)
    if (boSfNrmParamInterpolates(request->numbers[i])) return 0;
  return 1;
}

// Only road type 2 with chainage equations and a centre line gets its own end: a start chainage of
// 1000 and a length of 2500 give 3500. The equations only have to be present; they do not enter
// the sum.
double dSfXsCentreLineEndChain(const SfDb* db, double fallback) {
  if (!db || iSfDbGetRoadType(db) != 2 || !pSfDbGetCentreChainEqs(db)) return fallback;
  const GrLine* centre = pSfDbGetCentreLine(db);
  if (!centre) return fallback;
  return dSfAlignLineGetStartChain(centre) + dLiLineLength(centre);
}
