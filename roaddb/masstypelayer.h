// Layer-reference lists of mass types and composed layers, and the chainage ranges of mass types.
//
// An SfMassTypeLayerList names the road layers that a mass type is measured between (its from-, to-
// and area-layer lists) or that a composed layer joins. It is embedded in its owner: a list of
// SfMassTypeLayer references from the heap, the list kind (0 from-layers, 1 to-layers, 2 area layers
// and the layers of a layer name) and the list's join method. A reference owns its name and its free
// text; a missing text reads as the empty string. Copies of references are deep; copying a reference
// or a list onto itself changes nothing.
//
// A reference's text form is one line of '|'-separated fields: layer code (kind + 10 * number,
// unsigned), offset, name, flags, method, priority, value, text. Parsing leaves the values of empty
// or missing fields as they were.
//
// An SfMassTypeRangeList holds the chainage ranges where a mass type applies: heap items {from, to,
// from flag, to flag}; a set flag puts a chainage equal to that end outside the range (the lookup
// here does not consider the flags; the calculation does).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/recordfield.h"

struct SfDb;
struct SfSection;

struct SfMassTypeLayer {
  SLinkNode link;     // next reference
  SfLayerId id;       // the referenced layer
  int32_t method;     // 1 plain; 2 the referenced line is moved by the offset
  float offset;       // offset for method 2
  char* name;         // owned heap text, null = none
  std::string* text;  // owned free text, null = empty
  int32_t priority;   // priority (clip group 1 to 5 in the calculation)
  uint32_t flags;     // flag bits; the calculation tests 1, 2, 4, 8, 32 and 64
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
// False when kind or join differ; else the references compared pairwise over the shorter list (the
// owners compare the counts).
bool boSfMassTypeLayerListEqual(const SfMassTypeLayerList* a, const SfMassTypeLayerList* b, double tol);
bool boSfMassTypeLayerListAllTheo(const SfMassTypeLayerList* list);  // every reference theoretical; true when empty

// A standalone reference (method 1, empty text), null when memory runs out.
SfMassTypeLayer* SfMassTypeLayerCreate();
void vSfMassTypeLayerFree(SfMassTypeLayer* ref);  // with its name and text; nothing for null
// Copies id, method, offset, name, text, priority, flags and value (dst keeps its place in its list).
void vSfMassTypeLayerCopy(SfMassTypeLayer* dst, const SfMassTypeLayer* src);

// Equal id, method and flags, offsets within tol, equal names and texts; priority and value are not
// compared.
bool boSfMassTypeLayerEqual(const SfMassTypeLayer* a, const SfMassTypeLayer* b, double tol);
bool boSfMassTypeLayerIsTheo(const SfMassTypeLayer* ref);  // kind 1 or 3
// Sort order over pointers to reference pointers: references without flag 4 first, then by kind,
// then by number (signed); 1, 0 or -1.
int iSfMassTypeLayerCompare(const void* a, const void* b);

SfLayerId lSfMassTypeLayerGetId(const SfMassTypeLayer* ref);
void vSfMassTypeLayerSetId(SfMassTypeLayer* ref, SfLayerId id);
const char* sSfMassTypeLayerGetName(const SfMassTypeLayer* ref);  // null when none
void vSfMassTypeLayerSetName(SfMassTypeLayer* ref, const char* name);  // an empty text frees it
std::string SfMassTypeLayerGetText(const SfMassTypeLayer* ref);
void vSfMassTypeLayerSetText(SfMassTypeLayer* ref, const std::string& text);
SF_VALUE_FIELD_DECL(SfMassTypeLayer, int, iSfMassTypeLayerGetMethod, vSfMassTypeLayerSetMethod)
SF_VALUE_FIELD_DECL(SfMassTypeLayer, double, dSfMassTypeLayerGetOffset, vSfMassTypeLayerSetOffset)  // single precision
SF_VALUE_FIELD_DECL(SfMassTypeLayer, int, iSfMassTypeLayerGetPriority, vSfMassTypeLayerSetPriority)
SF_VALUE_FIELD_DECL(SfMassTypeLayer, double, dSfMassTypeLayerGetValue, vSfMassTypeLayerSetValue)  // single precision
SF_VALUE_FIELD_DECL(SfMassTypeLayer, int, iSfMassTypeLayerGetFlags, vSfMassTypeLayerSetFlags)
bool boSfMassTypeLayerHasFlag(const SfMassTypeLayer* ref, unsigned bits);  // any of the bits set
void vSfMassTypeLayerSetFlag(SfMassTypeLayer* ref, unsigned bits, int on);  // sets or clears the bits

// Fills ref from its text form; reserved is not read. Each field is read up to the next '|' (at most
// 1999 characters); an empty or missing field leaves its value unchanged.
void vSfMassTypeLayerParse(const char* line, int reserved, SfMassTypeLayer* ref);

// The identifier with a theoretical kind (1, 3) replaced by the database's CALCTHEO and a physical
// one (2, 4) by its CALCPHYS; other kinds and the number stay.
SfLayerId lSfMassTypeResolveLayerId(const SfDb* db, SfLayerId id);
// The extent (offset, height) of the section line that the reference names, its identifier resolved
// first when resolve is non-zero. box is set empty, then filled from a copy of the line, moved in
// parallel by the offset for method 2 with a non-zero offset, with the code-range list ranges and the
// optional point flag filter (as iSfSectLineGetExtent). 0 when the section has no such line (or the
// copy cannot be made), else the result of the extent.
int iSfMassTypeLayerLineExtent(const SfDb* db, const SfSection* section, const SfMassTypeLayer* ref, GeoBox2d* box,
                               const char* ranges, int resolve, const std::string* filter);
// The same operation under the name the calculation uses.
int iSfMassTypeLayerMakeLine(const SfDb* db, const SfSection* section, const SfMassTypeLayer* ref, GeoBox2d* box,
                             const char* ranges, int resolve, const std::string* filter);

// Two texts of which either may be missing (null): equal when both are missing or both hold the same
// characters.
bool boSfTextEqual(const char* a, const char* b);

// ---------------------------------------------------------------------------------------------
// Chainage ranges

struct SfMassTypeRange {
  SLinkNode link;    // next range
  double from;       // start chainage
  double to;         // end chainage
  int32_t fromFlag;  // non-zero: a chainage equal to from lies outside the range
  int32_t toFlag;    // non-zero: a chainage equal to to lies outside the range
};

struct SfMassTypeRangeList {
  SLinkList list;  // SfMassTypeRange items, heap objects
};

void vSfMassTypeRangesInit(SfMassTypeRangeList* list);  // for a list held by value
SfMassTypeRangeList* SfMassTypeRangesCreate();          // standalone and empty; null when memory runs out
void vSfMassTypeRangesFree(SfMassTypeRangeList* list);  // empties and frees it; nothing for null
int iSfMassTypeRangesCount(const SfMassTypeRangeList* list);  // 0 for null

SfMassTypeRange* pSfMassTypeRangesFirst(const SfMassTypeRangeList* list);
SfMassTypeRange* pSfMassTypeRangeNext(const SfMassTypeRange* item);
int iSfMassTypeRangesIndex(const SfMassTypeRangeList* list, const SfMassTypeRange* item);  // -1 absent
// A zeroed item in front of before (appended when before is null); null when memory runs out or before
// is not in the list.
SfMassTypeRange* pSfMassTypeRangesInsert(SfMassTypeRangeList* list, SfMassTypeRange* before);
// A new item {from, 0.0} in front of the first item whose from is greater.
void vSfMassTypeRangesAddSorted(SfMassTypeRangeList* list, double from);
void vSfMassTypeRangesDeleteItem(SfMassTypeRangeList* list, SfMassTypeRange* item);
void vSfMassTypeRangesClear(SfMassTypeRangeList* list);  // nothing for null
// Appends a copy of every item of src (the caller empties dst first); a list copied onto itself is
// left as it is.
void vSfMassTypeRangesCopy(SfMassTypeRangeList* dst, const SfMassTypeRangeList* src);
// The first item with from <= x <= to, flags not considered; null when none.
SfMassTypeRange* pSfMassTypeRangesFind(const SfMassTypeRangeList* list, double x);
// Sort order over pointers to item pointers: 1 when a's from is greater, 0 when equal within the
// tolerance compare, else -1.
int iSfMassTypeRangeCompare(const void* a, const void* b);

void vSfMassTypeRangeCopy(SfMassTypeRange* dst, const SfMassTypeRange* src);  // from, to and both flags
DblRange* pSfMassTypeRangeGet(DblRange* out, const SfMassTypeRange* item);     // {from, to} into out
void vSfMassTypeRangeSet(SfMassTypeRange* item, const DblRange* range);
SF_VALUE_FIELD_DECL(SfMassTypeRange, int, iSfMassTypeRangeGetFromFlag, vSfMassTypeRangeSetFromFlag)
SF_VALUE_FIELD_DECL(SfMassTypeRange, int, iSfMassTypeRangeGetToFlag, vSfMassTypeRangeSetToFlag)
// Equal flags and both ends within tol.
bool boSfMassTypeRangeEqual(const SfMassTypeRange* a, const SfMassTypeRange* b, double tol);
// Pairwise over the shorter list; true when either is empty.
bool boSfMassTypeRangesEqual(const SfMassTypeRangeList* a, const SfMassTypeRangeList* b, double tol);
