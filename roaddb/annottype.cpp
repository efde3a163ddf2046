/*
 * Creates, copies, merges, compares and frees lists of annotation-type records and gives access to
 * their fields. The list walking lives in the sf_idlist templates; the functions here hand them
 * what is specific to this record: InitInserted, vSfAnnotTypeFreeStrings, vSfAnnotTypeCopy and
 * RecordsEqual. Ownership of the four texts shapes the record code, since a plain struct
 * assignment would leave two records holding the same heap text. A new record starts nearly all
 * zero, and a caller wanting the drawing defaults calls vSfAnnotTypeInit on it afterwards.
 */
#include "roaddb/annottype.h"

#include <cstdlib>

#include "foundation/interpolate.h"
#include "foundation/str.h"
#include "roaddb/idlist.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sfdb.h"

namespace {

// What a record inserted into a list starts with; every other field is zero.
void InitInserted(SfAnnotType* rec) { rec->removeHeightRelCl = kGeoUndefined; }

// Compares every field but the link, which only says where a record sits in its list. A field
// added to SfAnnotType has to be added here too, or lists differing only in it count as equal.
// Numbers are compared without tolerance, so 0.1 + 0.2 and 0.3 differ.
bool RecordsEqual(const SfAnnotType* a, const SfAnnotType* b) {
  return a->id == b->id && boSfTextEqual(a->name, b->name) && a->method == b->method && a->layer == b->layer &&
         boSfTextEqual(a->appLayer, b->appLayer) && a->position == b->position &&
         boSfTextEqual(a->surfaceCodes, b->surfaceCodes) && a->flags == b->flags &&
         a->chainDepth == b->chainDepth && a->annotOffset == b->annotOffset && a->diffLayer == b->diffLayer &&
         a->diff2Layer == b->diff2Layer && a->removeNegValues == b->removeNegValues &&
         a->removeHeightRelCl == b->removeHeightRelCl && a->diffMarkMethod == b->diffMarkMethod &&
         a->diffFlags == b->diffFlags && a->diffApproxDist == b->diffApproxDist && a->diffMax == b->diffMax &&
         a->pcode == b->pcode && a->distance == b->distance && boSfTextEqual(a->lineName, b->lineName) &&
         a->linesFlags == b->linesFlags && a->annotPen == b->annotPen && a->textPen == b->textPen &&
         a->textHeight == b->textHeight;
}

}  // namespace

// The road database holds the two annotation-type lists through these hooks.
SfPartHooks<SfAnnotTypeList> SfAnnotTypeListPartHooks() {
  return {
      .create = [](int kind) { return SfAnnotTypeListCreate(kind); },
      .free = vSfAnnotTypeListFree,
      .copy = [](SfAnnotTypeList* dst, const SfAnnotTypeList* src, SfDb*) { vSfAnnotTypeListCopy(dst, src); },
      .equal = boSfAnnotTypeListEqual,
  };
}

// =============================================================================================
// Lists

SfAnnotTypeList* SfAnnotTypeListCreate(int kind) { return sf_idlist::Create<SfAnnotType, SfAnnotTypeList>(kind); }

void vSfAnnotTypeListFree(SfAnnotTypeList** list) { sf_idlist::Free(list, vSfAnnotTypeListClear); }

void vSfAnnotTypeListClear(SfAnnotTypeList* list) { sf_idlist::Clear(list, vSfAnnotTypeFreeStrings); }

void vSfAnnotTypeListCopy(SfAnnotTypeList* dst, const SfAnnotTypeList* src) {
  // Without the self check the clearing below would empty the source before it is read.
  if (!dst || !src || dst == src) return;
  vSfAnnotTypeListClear(dst);
  // Inserting at the end instead of using Add keeps the source order: ids 5, 2, 9 arrive as 5, 2,
  // 9, where Add would sort them to 2, 5, 9. The id comes over with vSfAnnotTypeCopy.
  for (const SfAnnotType* r = pSfAnnotTypeListFirst(src); r; r = pSfAnnotTypeNext(r))
    if (SfAnnotType* copy = pSfAnnotTypeListInsert(dst, nullptr)) vSfAnnotTypeCopy(copy, r);
  dst->kind = src->kind;
}

void vSfAnnotTypeListMerge(SfAnnotTypeList* dst, const SfAnnotTypeList* src) {
  // Add supplies the record for an id dst lacks and the copy fills it. With dst holding 1 and 4
  // and src holding 2 and 4, dst ends as 1, 2, 4, where 2 and 4 carry src's fields.
  sf_idlist::Merge(dst, src, pSfAnnotTypeListAdd, vSfAnnotTypeCopy);
}

bool boSfAnnotTypeListEqual(const SfAnnotTypeList* a, const SfAnnotTypeList* b) {
  return sf_idlist::ListsEqual<SfAnnotType>(a, b, RecordsEqual);
}

int iSfAnnotTypeListCount(const SfAnnotTypeList* list) { return list ? iSLinkCount(&list->list) : 0; }
int iSfAnnotTypeListGetKind(const SfAnnotTypeList* list) { return list ? list->kind : 0; }
void vSfAnnotTypeListSetKind(SfAnnotTypeList* list, int kind) {
  if (list) list->kind = kind;
}

SfAnnotType* pSfAnnotTypeListFirst(const SfAnnotTypeList* list) { return sf_idlist::First<SfAnnotType>(list); }

SfAnnotType* pSfAnnotTypeNext(const SfAnnotType* rec) { return sf_idlist::Next(rec); }

SfAnnotType* pSfAnnotTypeListFind(const SfAnnotTypeList* list, int id) {
  return sf_idlist::Find<SfAnnotType>(list, id);
}

// One more than the result is an id not in use: ids 3 and 7 give 7, so 8 is free.
int iSfAnnotTypeListMaxId(const SfAnnotTypeList* list) { return sf_idlist::MaxId<SfAnnotType>(list); }

// The test runs one way: a with ids 1, 2 against b with 1, 2, 3 gives false, swapped it gives
// true.
bool boSfAnnotTypeListAnyMissing(const SfAnnotTypeList* a, const SfAnnotTypeList* b) {
  return sf_idlist::AnyMissing<SfAnnotType>(a, b);
}

// =============================================================================================
// Records

SfAnnotType* pSfAnnotTypeListInsert(SfAnnotTypeList* list, SfAnnotType* before) {
  // The new record has id 0 until the caller sets one, and nothing here compares that id with
  // those already in the list.
  return list ? sf_idlist::NewRecord(list, before, InitInserted) : nullptr;
}

SfAnnotType* pSfAnnotTypeListAdd(SfAnnotTypeList* list, int id) { return sf_idlist::Add(list, id, InitInserted); }

void vSfAnnotTypeListRemove(SfAnnotTypeList* list, SfAnnotType* rec) {
  sf_idlist::Remove(list, rec, vSfAnnotTypeFreeStrings);
}

void vSfAnnotTypeFreeStrings(SfAnnotType* rec) {
  if (!rec) return;
  vStrFree(&rec->name);
  vStrFree(&rec->appLayer);
  vStrFree(&rec->surfaceCodes);
  vStrFree(&rec->lineName);
}

void vSfAnnotTypeCopy(SfAnnotType* dst, const SfAnnotType* src) {
  if (!dst || !src || dst == src) return;
  // Has to come before the struct assignment, which overwrites the pointers to dst's old texts.
  vSfAnnotTypeFreeStrings(dst);
  const SLinkNode link = dst->link;  // the target stays where it is in its own list
  *dst = *src;
  dst->link = link;
  // After the assignment these still point at src's texts. They are nulled before sStrSetAlloc
  // gets their address, so that it cannot take src's text for an old value of dst.
  dst->name = nullptr;
  dst->appLayer = nullptr;
  dst->surfaceCodes = nullptr;
  dst->lineName = nullptr;
  sStrSetAlloc(&dst->name, src->name);
  sStrSetAlloc(&dst->appLayer, src->appLayer);
  sStrSetAlloc(&dst->surfaceCodes, src->surfaceCodes);
  sStrSetAlloc(&dst->lineName, src->lineName);
}

// Needs a non-null record, unlike the copy above. It leaves id and texts alone, so it can run on a
// record already in a list. After Add with id 7 the flags, pens and text height are 0; this makes
// them 1, 10, 2 and 1.0, and the id stays 7.
void vSfAnnotTypeInit(SfAnnotType* rec) {
  rec->method = 0;
  rec->layer = lSfLayerIdMake(0, kSfLayerNumberEmpty);
  rec->position = 0;
  rec->flags = 1;
  rec->diffLayer = lSfLayerIdMake(0, kSfLayerNumberEmpty);
  rec->diff2Layer = lSfLayerIdMake(0, kSfLayerNumberEmpty);
  rec->removeNegValues = 0;
  rec->removeHeightRelCl = kGeoUndefined;
  rec->diffMarkMethod = 0;
  rec->diffFlags = 0;
  rec->diffApproxDist = 0.0;
  rec->diffMax = 0.0;
  rec->linesFlags = 1;
  rec->annotPen = 10;
  rec->textPen = 2;
  rec->textHeight = 1.0;
}

// =============================================================================================
// Fields

SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetId, vSfAnnotTypeSetId, id)
SF_TEXT_FIELD_DEF(SfAnnotType, sSfAnnotTypeGetName, vSfAnnotTypeSetName, name, "")
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetMethod, vSfAnnotTypeSetMethod, method)
SF_VALUE_FIELD_DEF(SfAnnotType, SfLayerId, lSfAnnotTypeGetLayer, vSfAnnotTypeSetLayer, layer)
SF_TEXT_FIELD_DEF(SfAnnotType, sSfAnnotTypeGetAppLayer, vSfAnnotTypeSetAppLayer, appLayer, "")
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetPosition, vSfAnnotTypeSetPosition, position)
SF_TEXT_FIELD_DEF(SfAnnotType, sSfAnnotTypeGetSurfaceCodes, vSfAnnotTypeSetSurfaceCodes, surfaceCodes, nullptr)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetFlags, vSfAnnotTypeSetFlags, flags)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetChainDepth, vSfAnnotTypeSetChainDepth, chainDepth)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetAnnotOffset, vSfAnnotTypeSetAnnotOffset, annotOffset)
SF_VALUE_FIELD_DEF(SfAnnotType, SfLayerId, lSfAnnotTypeGetDiffLayer, vSfAnnotTypeSetDiffLayer, diffLayer)
SF_VALUE_FIELD_DEF(SfAnnotType, SfLayerId, lSfAnnotTypeGetDiff2Layer, vSfAnnotTypeSetDiff2Layer, diff2Layer)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetRemoveNegValues, vSfAnnotTypeSetRemoveNegValues, removeNegValues)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetRemoveHeightRelCl, vSfAnnotTypeSetRemoveHeightRelCl,
                   removeHeightRelCl)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetDiffMarkMethod, vSfAnnotTypeSetDiffMarkMethod, diffMarkMethod)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetDiffFlags, vSfAnnotTypeSetDiffFlags, diffFlags)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetDiffApproxDist, vSfAnnotTypeSetDiffApproxDist, diffApproxDist)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetDiffMax, vSfAnnotTypeSetDiffMax, diffMax)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetPCode, vSfAnnotTypeSetPCode, pcode)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetDistance, vSfAnnotTypeSetDistance, distance)
SF_TEXT_FIELD_DEF(SfAnnotType, sSfAnnotTypeGetLineName, vSfAnnotTypeSetLineName, lineName, "")
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetLinesFlags, vSfAnnotTypeSetLinesFlags, linesFlags)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetAnnotPen, vSfAnnotTypeSetAnnotPen, annotPen)
SF_VALUE_FIELD_DEF(SfAnnotType, int, iSfAnnotTypeGetTextPen, vSfAnnotTypeSetTextPen, textPen)
SF_VALUE_FIELD_DEF(SfAnnotType, double, dSfAnnotTypeGetTextHeight, vSfAnnotTypeSetTextHeight, textHeight)
