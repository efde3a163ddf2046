// Coded road parameters as the calculation reads them: a working list of parameter nodes built from
// the road parameters (NRMPARAMS), the lookups and linear interpolation over it, the interval sweep
// that cuts a chainage range where parameters change, the merged view of several parameters in
// chainage order, and the end chainage of the centre line.
//
// Invariants:
// - The working list belongs to the calling thread. pSfXsCodeParamListInit empties it, freeing the
//   nodes an earlier use left on it, and returns it; vSfXsCodeParamListFree frees the nodes, and so
//   does the end of the thread. SfXsCodeParamListHold does both for one scope.
// - The nodes of one parameter number and side form a chain in the order they were inserted (the
//   order of the road parameters' value lists); the lookups take that to be chainage order.
// - A chain never starts with an undefined value; later nodes may be undefined. Inside a chain two
//   neighbours never both carry the value of the node after them (the middle one is dropped), except
//   for number 60.
// - Every value is -99999.0 when undefined and counts as defined when greater than -99998.0.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/interpolate.h"
#include "foundation/linklist.h"

struct SfDb;
struct SfNrmParams;

inline constexpr int kSfXsSweepMax = 19;  // parameters one sweep or merged view can carry

// One node of the working list.
struct SfXsCodeParam {
  DLinkNode link;            // neighbours in the working list (order of insertion)
  SfXsCodeParam* chainNext;  // next node of the same number and side (inserted after this one)
  SfXsCodeParam* chainPrev;  // previous node of the same number and side
  double chainage;           // chainage at which the value starts
  int32_t number;            // parameter number
  int32_t side;              // 1 left, 2 right
  double value;              // the value; -99999.0 undefined
};

// One interval of a sweep: every swept parameter keeps one value over [from, to].
struct SfXsParamInterval {
  DLinkNode link;                 // neighbours in the result list
  double from;                    // start chainage
  double to;                      // end chainage
  double values[kSfXsSweepMax];   // value i belongs to numbers[i] of the request; -99999.0 none
};

// The request of a sweep or of a merged view, with its result list. The record owns the result's
// objects and frees them when it goes out of scope.
struct SfXsParamSweep {
  int32_t count = 0;                    // parameters requested, 1 to kSfXsSweepMax
  int32_t numbers[kSfXsSweepMax] = {};  // parameter numbers
  int32_t sides[kSfXsSweepMax + 1] = {};  // side (1 or 2) of each requested parameter
  DLinkList result{};                   // SfXsParamInterval (sweep) or SfXsCodeParam copies (merged view)

  SfXsParamSweep() = default;
  // The numbers, all on one side (numbers past kSfXsSweepMax are left out).
  SfXsParamSweep(std::initializer_list<int32_t> nums, int32_t side);
  SfXsParamSweep(const SfXsParamSweep&) = delete;
  SfXsParamSweep& operator=(const SfXsParamSweep&) = delete;
  ~SfXsParamSweep() { vDLinkFreeAll(&result); }
};

// Value tests.
inline bool boSfXsValueDefined(double v) { return v > -99998.0; }
inline bool boSfXsValuesEqual(double a, double b) { return a - b < 1e-5 && b - a < 1e-5; }
inline bool boSfXsValueZeroOrUndef(double v) { return (v < 1e-5 && v > -1e-5) || !boSfXsValueDefined(v); }

// The working list of the calling thread, emptied (earlier nodes freed) and set up for nodes.
DLinkList* pSfXsCodeParamListInit();
// Frees all nodes of the list.
void vSfXsCodeParamListFree(DLinkList* list);

// The working list of the calling thread for one scope: initialised when made, freed when left.
class SfXsCodeParamListHold {
 public:
  SfXsCodeParamListHold() : list_(pSfXsCodeParamListInit()) {}
  ~SfXsCodeParamListHold() { vSfXsCodeParamListFree(list_); }
  SfXsCodeParamListHold(const SfXsCodeParamListHold&) = delete;
  SfXsCodeParamListHold& operator=(const SfXsCodeParamListHold&) = delete;
  DLinkList* get() const { return list_; }

 private:
  DLinkList* list_;
};

// Adds every value of every parameter of nrm, in list order; a value for both sides (code 0) goes
// into the left chain and then into the right one.
void vSfXsCodeParamFillFromNrm(const SfNrmParams* nrm, DLinkList* list);
// Appends a node and links it behind the last node of its number and side. A node that would start
// its chain with an undefined value is not added (null, list unchanged); so is one that cannot be
// allocated (reported).
SfXsCodeParam* pSfXsCodeParamInsert(DLinkList* list, int32_t number, int32_t side, double chainage, double value);
// The node in effect at the chainage: the last of the chain at or before it, or the chain's first node
// when the chainage lies before the chain; null when the number has no chain on the side.
SfXsCodeParam* pSfXsCodeParamFind(const DLinkList* list, int32_t number, int32_t side, double chainage);
// The value at the chainage, interpolated towards a defined next node; -99999.0 before the chain, on
// an undefined node or without a chain; the last value beyond the chain's end.
double dSfXsCodeParamValueAt(const DLinkList* list, int32_t number, int32_t side, double chainage);
// The value of the number when defined, else the base slope: the value of 111 (0.0 when undefined)
// plus that of 212 when defined. Always defined.
double dSfXsCodeParamValueOrBase(const DLinkList* list, int32_t number, int32_t side, double chainage);

// Whether the chain stays on the current node's value from the following node on: 1 for a following
// node of a number that is not interpolated; for an interpolated one, when more than one node after
// the current one keeps its value. 0 without a following node.
int boSfXsCodeParamPlateau(const SfXsCodeParam* current, const SfXsCodeParam* following);
// Cuts range (lo = from, hi = to) into intervals over which every requested parameter keeps one node:
// a parameter that is not interpolated breaks the range where its value changes, an interpolated one
// at each of its nodes. An interval's value of a parameter whose chain has not yet started is -99999.0;
// intervals in which no parameter is in effect are left out. The result list is replaced. 1 when it
// holds an interval. A range that ends before it starts gives none.
int boSfXsParamSweep(SfXsParamSweep* request, const DLinkList* list, const DblRange* range);
// Replaces the request's result list by copies of every node of the requested parameters, in chainage
// order; nodes at one chainage keep the order of the request. The copies carry no chain links.
void vSfXsCodeParamMergedNodes(SfXsParamSweep* request, const DLinkList* list);
// 1 when nothing is requested or no requested number is interpolated.
int boSfXsParamsStepwise(const SfXsParamSweep* request);

// End chainage of the centre line of a road of type 2 with chain equations: its start chainage plus
// the length of its host line. The fallback for any other road, or without a road database.
double dSfXsCentreLineEndChain(const SfDb* db, double fallback);
