// Mass types: how one quantity of the earthworks or pavement is computed from the sections.
//
// An SfMassTypeList holds the SfMassType records of the road database's CSECTMASSTYPES (list kind 0)
// or LSECTMASSTYPES (kind 1); the calculation-type predicates also know a kind 2. A record names the
// layers the mass is measured between (three layer-reference lists), its calculation type, factors,
// extents, restrictions, chainage ranges, the mass types it combines and its draw style. Records come
// from the heap, zero-filled, and get the defaults of vSfMassTypeInit; a record owns its texts, its
// references, its ranges and its two id vectors (present from Init on). The add operations keep
// ascending ids and refuse a duplicate with null; the copies keep the order of their source.
//
// The effective record of a mass type in a list is, for COMPOSEDTYPE 2, the list's record of id
// BASEMASSID (none when the list lacks it), otherwise the record itself; without a list, the record
// itself. The calculation-type predicates test the effective CALCTYPE against the list's kind, or
// against the record's own kind when no list is given.
//
// Copying a record or a list onto itself, and merging a list into itself, change nothing. Text
// getters give "" for a missing text unless noted; setters store a heap copy, an empty text frees
// the field. Getters give zero values for a null record, setters ignore it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/linklist.h"
#include "roaddb/drawstyle.h"
#include "roaddb/layerid.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/recordfield.h"

template <class T>
struct SfPartHooks;

struct SfSectionSet;

struct SfMassType {
  SLinkNode link;                    // next record
  int32_t kind;                      // section kind of the record (its list's kind once stamped); -1
  int32_t id;                        // mass-type id
  int32_t category;                  // CATEGORY ("MassTypeCategory")
  char* stdCodeGroup;                // STANDARDCODEGROUP, owned, null = none
  char* name;                        // name, owned, null = none
  char* stdCode;                     // STDCODE, owned, null = none
  char* cpCode;                      // CPCODE, owned, null = none
  int32_t balAccount;                // BALACCOUNT ("MassTypeBalAccount")
  double balFactor;                  // BALFACTOR
  double minThickness;               // MINTHICKNESS: minimum layer thickness
  double scaleFactor;                // SCALEFACTOR; 1.0
  double conversionFactor;           // CONVERSIONFACTOR; 1.0
  char* conversionUnit;              // CONVERSIONUNIT ("MassTypeConversionUnit"), owned, null = none
  double pointInterval;              // POINTINTERVAL
  double resLayerExt;                // RESLAYEREXT: result-layer extension, left (or both) sides
  double resLayerExtRight;           // RESLAYEREXT_RIGHT; -99999.0 = same as RESLAYEREXT
  int32_t resLineLeft;               // RESLINELEFT; -99999
  int32_t resLineRight;              // RESLINERIGHT; -99999
  char* resLayerSur;                 // RESLAYERSUR, owned, null = none
  int32_t extentAllTheo;             // EXTENTALLTHEO
  int32_t generateLayer;             // GENERATELAYER
  int32_t calcType;                  // CALCTYPE ("MassCalcType")
  int32_t composedType;              // COMPOSEDTYPE: 2 takes type and factors from BASEMASSID's record
  int32_t combinedAreaOpType;        // COMBINED_AREA_OPTYPE
  int32_t combinedAreaJoin;          // COMBINED_AREA_JOINMETHOD
  SfMassTypeLayerList fromLayers;    // FLAYERS (list kind 0), join FROMLAYERSJOIN; 1
  SfMassTypeLayerList toLayers;      // TOLAYERS (list kind 1), join TOLAYERSJOIN; 0
  SfMassTypeLayerList areaLayers;    // AREALAYERS (list kind 2), join AREALAYERSJOIN; 2
  SfMassTypeRangeList ranges;        // CHAINRANGES
  SfLayerId restrictionLayer;        // RESTRICTIONLAYER; (0, 0)
  SfDrawStyle style;                 // draw style (PRES), unset by default
  std::vector<uint32_t>* fromMasses; // FMASSES: ids of mass types, owned
  std::vector<uint32_t>* toMasses;   // TOMASSES: ids of mass types, owned
  int32_t baseMassId;                // BASEMASSID: base record for COMPOSEDTYPE 2
  char* info;                        // INFO, owned, null = none
};

struct SfMassTypeList {
  SLinkList list;  // SfMassType records, heap objects
  int32_t kind;    // 0 cross sections, 1 long sections
};

// ---------------------------------------------------------------------------------------------
// Lists

SfMassTypeList* SfMassTypeListCreate(int kind);  // null when memory runs out
SfPartHooks<SfMassTypeList> SfMassTypeListPartHooks();  // how the road database holds this part
void vSfMassTypeListFree(SfMassTypeList** list);  // every record and the header; nulls *list
void vSfMassTypeListClear(SfMassTypeList* list);  // removes every record; nothing for null
void vSfMassTypeListClearRanges(SfMassTypeList* list);  // empties the CHAINRANGES of every record
// dst becomes a copy of src, src's kind included.
void vSfMassTypeListCopy(SfMassTypeList* dst, const SfMassTypeList* src);
// dst becomes a copy of src's records of the category (all records for category -1) and takes src's
// kind, which is returned. Onto itself, the records of other categories are removed.
int iSfMassTypeListCopyCategory(SfMassTypeList* dst, const SfMassTypeList* src, int category);
// Each record of src overwrites dst's record of the same id (added in id order when missing); dst
// keeps its other records. MergeKind matches by (id, kind).
void vSfMassTypeListMerge(SfMassTypeList* dst, const SfMassTypeList* src);
void vSfMassTypeListMergeKind(SfMassTypeList* dst, const SfMassTypeList* src);
// Same number of records, same kind, records equal pairwise (boSfMassTypeEqual).
bool boSfMassTypeListEqual(const SfMassTypeList* a, const SfMassTypeList* b, double tol);

int iSfMassTypeListCount(const SfMassTypeList* list);  // 0 for null
int iSfMassTypeListGetKind(const SfMassTypeList* list);
void vSfMassTypeListStampKind(SfMassTypeList* list);  // writes the list kind into every record
bool boSfMassTypeListHasKind(const SfMassTypeList* list, int kind);  // some record has it; false for null
bool boSfMassTypeListAnyMissing(const SfMassTypeList* a, const SfMassTypeList* b);  // an id of a not in b
bool boSfMassTypeListAnyPresent(const SfMassTypeList* a, const SfMassTypeList* b);  // an id of a in b

SfMassType* pSfMassTypeListFind(const SfMassTypeList* list, int id);
SfMassType* pSfMassTypeListFindKind(const SfMassTypeList* list, int id, int kind);
int iSfMassTypeListMaxId(const SfMassTypeList* list);  // at least 0
int iSfMassTypeListIndex(const SfMassTypeList* list, int id);  // position from 0; -1 absent or null list
// Removes every record whose total over the sections of container (dSfPlanMassTypeTotal) is 0.0 by
// the tolerance compare. Nothing happens without a container or a list.
void vSfMassTypeListRemoveUnused(const SfSectionSet* container, SfMassTypeList* list);

SfMassType* pSfMassTypeListFirst(const SfMassTypeList* list);
SfMassType* pSfMassTypeNext(const SfMassType* rec);

// ---------------------------------------------------------------------------------------------
// Records

// A new record with the defaults in front of before (appended for null); null when memory runs out or
// before is not in the list.
SfMassType* pSfMassTypeListInsert(SfMassTypeList* list, SfMassType* before);
// A new record of the id (and kind) in front of the first record of a greater id; null for a null list
// or when a record of that id (and kind) exists.
SfMassType* pSfMassTypeListAdd(SfMassTypeList* list, int id);
SfMassType* pSfMassTypeListAddKind(SfMassTypeList* list, int id, int kind);
void vSfMassTypeListRemove(SfMassTypeList* list, SfMassType* rec);  // clears, unlinks and frees it

SfMassType* SfMassTypeCreate();          // standalone record with the defaults (id 0); null when out of memory
void vSfMassTypeFree(SfMassType* rec);   // clears and frees a standalone record; nothing for null
void vSfMassTypeInit(SfMassType* rec);   // the defaults, on a zero-filled record
// Frees the texts, removes every reference and range and empties FMASSES and TOMASSES; the other
// values stay.
void vSfMassTypeClear(SfMassType* rec);
// Clears dst, then copies every field of src except the list link.
void vSfMassTypeCopy(SfMassType* dst, const SfMassType* src);
// Every field but the style: counts and contents of the layer lists and ranges, numbers within tol,
// integers, texts (two missing ones equal), RESTRICTIONLAYER and the id vectors exactly.
bool boSfMassTypeEqual(const SfMassType* a, const SfMassType* b, double tol);
int iSfMassTypeCompareId(const void* a, const void* b);  // over pointers to record pointers
// COMPOSEDTYPE 0, RESTRICTIONLAYER of kind 0, 1 or 3, and every layer reference theoretical.
bool boSfMassTypeUsesTheoOnly(const SfMassType* rec);

// Fields.
int iSfMassTypeGetKind(const SfMassType* rec);
void vSfMassTypeResetKind(SfMassType* rec);  // -1
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetId, vSfMassTypeSetId)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetCategory, vSfMassTypeSetCategory)
SF_TEXT_FIELD_DECL(SfMassType, sSfMassTypeGetStdCodeGroup, vSfMassTypeSetStdCodeGroup)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetBalAccount, vSfMassTypeSetBalAccount)
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetBalFactor, vSfMassTypeSetBalFactor)
SF_TEXT_FIELD_DECL(SfMassType, sSfMassTypeGetName, vSfMassTypeSetName)
SF_TEXT_FIELD_DECL(SfMassType, sSfMassTypeGetStdCode, vSfMassTypeSetStdCode)
std::string SfMassTypeGetCpCode(const SfMassType* rec);
void vSfMassTypeSetCpCode(SfMassType* rec, const char* text);
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetMinThickness, vSfMassTypeSetMinThickness)
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetScaleFactor, vSfMassTypeSetScaleFactor)
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetConvFactor, vSfMassTypeSetConvFactor)
SF_TEXT_FIELD_DECL(SfMassType, sSfMassTypeGetConvUnit, vSfMassTypeSetConvUnit)
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetPointInterval, vSfMassTypeSetPointInterval)
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetResLayerExt, vSfMassTypeSetResLayerExt)
SF_VALUE_FIELD_DECL(SfMassType, double, dSfMassTypeGetResLayerExtRight, vSfMassTypeSetResLayerExtRight)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetResLineLeft, vSfMassTypeSetResLineLeft)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetResLineRight, vSfMassTypeSetResLineRight)
SF_TEXT_FIELD_DECL(SfMassType, sSfMassTypeGetResLayerSur, vSfMassTypeSetResLayerSur)  // null when missing
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetExtentAllTheo, vSfMassTypeSetExtentAllTheo)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetGenerateLayer, vSfMassTypeSetGenerateLayer)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetCalcType, vSfMassTypeSetCalcType)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetCombAreaOpType, vSfMassTypeSetCombAreaOpType)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetCombAreaJoin, vSfMassTypeSetCombAreaJoin)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetComposedType, vSfMassTypeSetComposedType)
SF_VALUE_FIELD_DECL(SfMassType, SfLayerId, lSfMassTypeGetRestrictionLayer, vSfMassTypeSetRestrictionLayer)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetFromLayersJoin, vSfMassTypeSetFromLayersJoin)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetToLayersJoin, vSfMassTypeSetToLayersJoin)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetAreaLayersJoin, vSfMassTypeSetAreaLayersJoin)
SF_VALUE_FIELD_DECL(SfMassType, int, iSfMassTypeGetBaseMassId, vSfMassTypeSetBaseMassId)
SF_TEXT_FIELD_DECL(SfMassType, sSfMassTypeGetInfo, vSfMassTypeSetInfo)
SfDrawStyle* pSfMassTypeDrawStyle(SfMassType* rec);  // null for null
// Copies the style, or resets the record's style to unset when style is null.
void vSfMassTypeSetDrawStyle(SfMassType* rec, const SfDrawStyle* style);

// Inner lists (null for a null record) and their counts.
SfMassTypeLayerList* pSfMassTypeFromLayers(SfMassType* rec);
SfMassTypeLayerList* pSfMassTypeToLayers(SfMassType* rec);
SfMassTypeLayerList* pSfMassTypeAreaLayers(SfMassType* rec);
SfMassTypeRangeList* pSfMassTypeRanges(SfMassType* rec);
std::vector<uint32_t>* pSfMassTypeFromMasses(SfMassType* rec);
std::vector<uint32_t>* pSfMassTypeToMasses(SfMassType* rec);
int iSfMassTypeCountFromLayers(const SfMassType* rec);
int iSfMassTypeCountToLayers(const SfMassType* rec);
int iSfMassTypeCountAreaLayers(const SfMassType* rec);
int iSfMassTypeCountRanges(const SfMassType* rec);

const char* sSfEmptyText();  // ""

// Labels: "<id>: <name>" (an empty name for a record without one) as a short-lived text in the shared
// temporary area; the id read back from the start of a label (0 for a null or empty text or when no
// integer is there).
char* sSfMassTypeMakeLabel(const SfMassType* rec);
int iSfMassTypeParseLabel(const char* text);

// ---------------------------------------------------------------------------------------------
// Effective values (list may be null)

SfMassType* pSfMassTypeGetEffective(const SfMassTypeList* list, const SfMassType* rec);
double dSfMassTypeEffScaleFactor(const SfMassTypeList* list, const SfMassType* rec);  // 1.0 when missing
double dSfMassTypeEffConvFactor(const SfMassTypeList* list, const SfMassType* rec);   // 1.0 when missing
const char* sSfMassTypeEffConvUnit(const SfMassTypeList* list, const SfMassType* rec);  // "" when missing
// The record's own CALCTYPE without a list; -1 when the effective record is missing.
int iSfMassTypeEffCalcType(const SfMassTypeList* list, const SfMassType* rec);
// Side 2: RESLAYEREXT_RIGHT when defined, else RESLAYEREXT; side 1: RESLAYEREXT; other sides 0.0.
double dSfMassTypeResLayerExtOfSide(const SfMassType* rec, int side);

// Calculation-type predicates on the effective CALCTYPE:
//                      kind 0            kind 1    kind 2            other kinds  missing base
//   set A              0, 8, 9, 10, 11   6, 7      8                 never        -1
//   set B              1, 2, 3, 7, 12    4, 5      4, 5              4, 5         -1
//   set C              never             never     0, 1, 2, 3, 8     never        -1
//   9 to 11            9, 10, 11 for every kind                                    0
//   set D              1, 2, 7, 9, 10, 11 for every kind                           0
int iSfMassTypeIsCalcSetA(const SfMassTypeList* list, const SfMassType* rec);
int iSfMassTypeIsCalcSetB(const SfMassTypeList* list, const SfMassType* rec);
int iSfMassTypeIsCalcSetC(const SfMassTypeList* list, const SfMassType* rec);
bool boSfMassTypeIsCalc9To11(const SfMassTypeList* list, const SfMassType* rec);
bool boSfMassTypeIsCalcSetD(const SfMassTypeList* list, const SfMassType* rec);

// Resets the style to Color 9, line type 1; set A (1, or -1 for a missing base record) adds hatch fill
// colour 10 and is returned; else a non-zero set B makes Color 109; the set-B value is returned.
int iSfMassTypeSetDefaultStyle(const SfMassTypeList* list, SfMassType* rec);
// Empties the layer lists and resets the extents and restrictions that the record's calculation type
// does not use.
void vSfMassTypeFitToCalcType(const SfMassTypeList* list, SfMassType* rec);
