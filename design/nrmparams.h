// Coded road parameters: numbered parameter entries with values along the road, and the branch-chain
// entries that describe how a cross-section leg is continued, item by item.
//
// A parameter entry holds its values in a doubly linked list; a value at chainage c with code k holds
// for that part code (k = 0: for every code). Values within 0.1 of -99999.0 are undefined. The
// operations here keep the parameter list in ascending number; the road-file reader appends in file
// order. Values are appended as given and sorted by chainage only on request. Between two values of a
// parameter whose number is in the fixed table of interpolated numbers, the lookups interpolate
// linearly; other parameters hold their value up to the next one.
//
// Branch-chain entries (number 1 for the left side, 2 for the right) keep the order in which they were
// added. Each item carries two values and a code letter out of " SEDMZwsedmzCc"; lower-case letters
// mark items that are interpolated between two entries of one number, and each upper-case letter is
// evaluated like its lower-case partner. A branch-chain lookup writes its result into the object's
// scratch record, so one object serves one caller at a time and a result lives until the next lookup
// on it. Interpolating between two entries at one chainage (within the tolerance compare) takes the
// first entry's values.
//
// Records are allocated zero-filled from the heap; every list here has no memory pool.
#pragma once

#include <cstdint>

#include "foundation/linklist.h"

template <class T>
struct SfPartHooks;

struct SfNrmValue {
  DLinkNode link;   // neighbours in the entry's value list
  double chainage;  // where the value starts to hold
  int32_t code;     // part code it holds for; 0: every code
  double value;     // the value; within 0.1 of -99999.0: undefined
};

struct SfNrmParam {
  SLinkNode link;     // next entry of the parameter list
  int32_t number;     // parameter number (the road file's CODE)
  DLinkList values;   // SfNrmValue records
};

struct SfNrmBrChainItem {
  SLinkNode link;     // next item of the entry
  double a;           // first value
  double b;           // second value
  int32_t codeIndex;  // index into the code letters " SEDMZwsedmzCc"
};

struct SfNrmBrChain {
  SLinkNode link;   // next entry of the branch-chain list (unused in the scratch record)
  double chainage;  // where the entry holds
  int32_t number;   // 1 left side, 2 right side
  SLinkList items;  // SfNrmBrChainItem records
};

struct SfNrmParams {
  SLinkList params;      // SfNrmParam records, ascending number
  SLinkList brChains;    // SfNrmBrChain records, in the order added
  SfNrmBrChain scratch;  // result of the last branch-chain lookup; never copied
};

// The object.
SfNrmParams* SfNrmParamsCreate();
SfPartHooks<SfNrmParams> SfNrmParamsPartHooks();  // how the road database holds this part
void vSfNrmParamsClear(SfNrmParams* nrm);
void vSfNrmParamsFree(SfNrmParams** pp);
// dst becomes a deep copy of src's entries (dst's scratch record left empty); dst == src does nothing.
void vSfNrmParamsCopy(SfNrmParams* dst, const SfNrmParams* src);
// 1 when there is neither a parameter entry nor a branch-chain entry (scratch items do not count).
int boSfNrmParamsIsEmpty(const SfNrmParams* nrm);

// Parameter entries and values.
SfNrmParam* pSfNrmParamsFind(const SfNrmParams* nrm, int32_t number);
// The entry of number, made with an empty value list in ascending number order when missing; null
// when memory runs out.
SfNrmParam* pSfNrmParamsGetOrAdd(SfNrmParams* nrm, int32_t number);
// Appends {chainage, code, value} to the values of number's entry (made when missing); no sorting.
void vSfNrmParamsAddValue(SfNrmParams* nrm, int32_t number, double chainage, double value, int32_t code);
// Frees the entry and its values; an entry that is not in the list is left alone.
void vSfNrmParamsRemoveEntry(SfNrmParams* nrm, SfNrmParam* entry);
void vSfNrmParamSortValues(SfNrmParam* entry);
void vSfNrmParamsSortValues(SfNrmParams* nrm);
// List comparators (arguments point at object pointers): 1 when a's chainage is greater, 0 when the
// chainages are equal, -1 otherwise.
int iSfNrmValueCmp(const void* a, const void* b);
int iSfNrmBrChainCmp(const void* a, const void* b);

// Value of parameter number at chainage for a part code: *out = dflt first; the values of the code
// and of code 0 take part; the base is the last of them (in list order) at or before the chainage and
// the next the one after it. No entry, no base or an undefined base: 0. Otherwise 1 with *out the
// base value, interpolated towards a defined next value when number interpolates.
int boSfNrmParamsGetValueAt(const SfNrmParams* nrm, int32_t number, int32_t code, double chainage, double* out,
                            double dflt);
// The same for parameter 411; the second argument is not used.
int boSfNrmParamsGetValue411(const SfNrmParams* nrm, int ignored, int32_t code, double chainage, double* out,
                             double dflt);
// Whether number is in the fixed table of 141 interpolated numbers.
int boSfNrmParamInterpolates(int32_t number);
// Whether number is in the fixed table of 20 numbers.
int boSfNrmParamInList20(int32_t number);

// Branch-chain entries.
SfNrmBrChain* pSfNrmParamsAddBrChain(SfNrmParams* nrm);
// Frees the entry and its items; an entry that is not in the list is left alone.
void vSfNrmParamsRemoveBrChain(SfNrmParams* nrm, SfNrmBrChain* entry);
// The entry of number that holds at chainage, in the scratch record: interpolated towards the next
// entry of the number when there is one, the last entry's items as they are beyond it. Null (scratch
// items emptied) before the number's first entry or when the number has none.
SfNrmBrChain* pSfNrmParamsGetBrChainAt(SfNrmParams* nrm, int32_t number, double chainage);
// Fills the scratch record from base (items copied, lower-case items interpolated towards the item at
// the same position of next when both have the same code index); next may be null. Null base: null.
SfNrmBrChain* pSfNrmParamsInterpolateBrChain(SfNrmParams* nrm, const SfNrmBrChain* base, const SfNrmBrChain* next,
                                             double chainage);
// Largest item count among the entries of number; 0 when none.
int iSfNrmParamsMaxBrChainItems(const SfNrmParams* nrm, int32_t number);

// Code letters.
int iSfNrmCodeIndex(char ch);          // index of ch among the letters; 0 when it is none of them
char cSfNrmCodeLetter(int32_t index);  // the letter; a blank outside 0..13
int boSfNrmCodeIsLower(int32_t index);  // 1 for 6..11 and 13
// Evaluates an item from the point (x0, y0) into (*outX, *outY). Result 1 for S/s (a leg to close
// against another line), 2 for E/e (the chain ends), else 0. An index outside 1..13 evaluates as the
// blank.
int iSfNrmEvalBrChainItem(const SfNrmBrChainItem* item, double refHeight, double refSlope, double farOffset,
                          double scale, double x0, double y0, double* outX, double* outY);
