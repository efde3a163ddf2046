// Annotation types: how the sections are annotated.
//
// An SfAnnotTypeList holds the SfAnnotType records of the road database's CSECTANOTATIONTYPES (list
// kind 0) or LSECTANOTATIONTYPES (kind 1). A record says which layer is labelled, by which method and
// where, and for height-difference annotation between which layers the differences are measured, how
// they are thinned and limited, and with which pens and text height they are drawn.
//
// Records come from the heap. A record the list makes is zero-filled with only
// REMOVEVALUESHEIGHTRELCL set to -99999.0 (no limit); vSfAnnotTypeInit gives the full defaults to
// whoever wants them. A record owns its four texts. The add operation keeps ascending ids and refuses a
// duplicate with null; copies keep the order of their source. Copying a record copies its fields and
// leaves the target in its place in its own list; copying a record or a list onto itself, and merging
// a list into itself, change nothing.
//
// Text getters give "" for a missing name, APPLAYER and LINENAME, and null for a missing SURFACECODES;
// setters store a heap copy and an empty text frees the field. Getters give zero values for a null
// record, setters ignore it.
#pragma once

#include <cstdint>

#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/recordfield.h"

template <class T>
struct SfPartHooks;

struct SfAnnotType {
  SLinkNode link;                // next record
  int32_t id;                    // annotation-type id
  char* name;                    // owned, null = none
  int32_t method;                // ANNOTATIONMETHOD ("SectAnnotationMethod")
  SfLayerId layer;               // LAYER: the annotated layer (base line of height differences)
  char* appLayer;                // APPLAYER, owned, null = none
  int32_t position;              // ANNOTATIONPOSITION
  char* surfaceCodes;            // SURFACECODES: code-range list selecting the points of LAYER; owned
  int32_t flags;                 // FLAGS
  double chainDepth;             // CHAINDEPTH
  double annotOffset;            // ANNOTOFFSET
  SfLayerId diffLayer;           // DIFFLAYER: first layer of a height difference
  SfLayerId diff2Layer;          // DIFF2LAYER: second layer of a height difference
  int32_t removeNegValues;       // REMOVENEGVALUES: non-zero drops negative differences
  double removeHeightRelCl;      // REMOVEVALUESHEIGHTRELCL: heights below it (relative to the centre line) dropped; -99999.0 none
  int32_t diffMarkMethod;        // DIFFMARKMETHOD ("SectDiffAnnotationMarkMethod")
  int32_t diffFlags;             // DIFFFLAGS: passes of the height-difference annotation
  double diffApproxDist;         // DIFFAPPROXDIST: spacing of height-difference marks
  double diffMax;                // DIFFMAX: largest difference kept; 0 = 1000.0
  SfCode pcode;                  // PCODE
  double distance;               // DISTANCE
  char* lineName;                // LINENAME, owned, null = none
  int32_t linesFlags;            // LINESFLAGS
  int32_t annotPen;              // ANNOTATIONPEN: pen of the marks
  int32_t textPen;               // TEXTPEN: pen of the texts
  double textHeight;             // TEXTHEIGHT
};

struct SfAnnotTypeList {
  SLinkList list;  // SfAnnotType records, heap objects
  int32_t kind;    // 0 cross sections, 1 long sections
};

// Lists.
SfAnnotTypeList* SfAnnotTypeListCreate(int kind);   // null when memory runs out
SfPartHooks<SfAnnotTypeList> SfAnnotTypeListPartHooks();  // how the road database holds this part
void vSfAnnotTypeListFree(SfAnnotTypeList** list);  // every record and the header; nulls *list
void vSfAnnotTypeListClear(SfAnnotTypeList* list);  // nothing for null
void vSfAnnotTypeListCopy(SfAnnotTypeList* dst, const SfAnnotTypeList* src);  // with src's kind
// Each record of src overwrites dst's record of the same id (added in id order when missing); dst
// keeps its other records.
void vSfAnnotTypeListMerge(SfAnnotTypeList* dst, const SfAnnotTypeList* src);
// Same kind, same number of records, records pairwise equal in every field (texts and numbers exact).
bool boSfAnnotTypeListEqual(const SfAnnotTypeList* a, const SfAnnotTypeList* b);
int iSfAnnotTypeListCount(const SfAnnotTypeList* list);  // 0 for null
int iSfAnnotTypeListGetKind(const SfAnnotTypeList* list);
void vSfAnnotTypeListSetKind(SfAnnotTypeList* list, int kind);
SfAnnotType* pSfAnnotTypeListFirst(const SfAnnotTypeList* list);
SfAnnotType* pSfAnnotTypeNext(const SfAnnotType* rec);
SfAnnotType* pSfAnnotTypeListFind(const SfAnnotTypeList* list, int id);
int iSfAnnotTypeListMaxId(const SfAnnotTypeList* list);  // at least 0
bool boSfAnnotTypeListAnyMissing(const SfAnnotTypeList* a, const SfAnnotTypeList* b);  // an id of a not in b

// Records.
// A new record (zero-filled, REMOVEVALUESHEIGHTRELCL -99999.0) in front of before (appended for null);
// null when memory runs out or before is not in the list.
SfAnnotType* pSfAnnotTypeListInsert(SfAnnotTypeList* list, SfAnnotType* before);
// A new record of the id in front of the first record of a greater id; null for a null list or when
// the id exists.
SfAnnotType* pSfAnnotTypeListAdd(SfAnnotTypeList* list, int id);
void vSfAnnotTypeListRemove(SfAnnotTypeList* list, SfAnnotType* rec);  // frees its texts, unlinks and frees it
void vSfAnnotTypeFreeStrings(SfAnnotType* rec);  // name, APPLAYER, SURFACECODES, LINENAME; nothing for null
// Every field of src except the list link; texts as heap copies.
void vSfAnnotTypeCopy(SfAnnotType* dst, const SfAnnotType* src);
// ANNOTATIONMETHOD 0, LAYER, DIFFLAYER and DIFF2LAYER (0, -2), ANNOTATIONPOSITION 0, FLAGS 1,
// REMOVENEGVALUES 0, REMOVEVALUESHEIGHTRELCL -99999.0, DIFFMARKMETHOD 0, DIFFFLAGS 0, DIFFAPPROXDIST
// 0.0, DIFFMAX 0.0, LINESFLAGS 1, ANNOTATIONPEN 10, TEXTPEN 2, TEXTHEIGHT 1.0; the rest stays.
void vSfAnnotTypeInit(SfAnnotType* rec);

// Fields.
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetId, vSfAnnotTypeSetId)
SF_TEXT_FIELD_DECL(SfAnnotType, sSfAnnotTypeGetName, vSfAnnotTypeSetName)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetMethod, vSfAnnotTypeSetMethod)
SF_VALUE_FIELD_DECL(SfAnnotType, SfLayerId, lSfAnnotTypeGetLayer, vSfAnnotTypeSetLayer)
SF_TEXT_FIELD_DECL(SfAnnotType, sSfAnnotTypeGetAppLayer, vSfAnnotTypeSetAppLayer)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetPosition, vSfAnnotTypeSetPosition)
SF_TEXT_FIELD_DECL(SfAnnotType, sSfAnnotTypeGetSurfaceCodes, vSfAnnotTypeSetSurfaceCodes)  // null when missing
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetFlags, vSfAnnotTypeSetFlags)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetChainDepth, vSfAnnotTypeSetChainDepth)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetAnnotOffset, vSfAnnotTypeSetAnnotOffset)
SF_VALUE_FIELD_DECL(SfAnnotType, SfLayerId, lSfAnnotTypeGetDiffLayer, vSfAnnotTypeSetDiffLayer)
SF_VALUE_FIELD_DECL(SfAnnotType, SfLayerId, lSfAnnotTypeGetDiff2Layer, vSfAnnotTypeSetDiff2Layer)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetRemoveNegValues, vSfAnnotTypeSetRemoveNegValues)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetRemoveHeightRelCl, vSfAnnotTypeSetRemoveHeightRelCl)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetDiffMarkMethod, vSfAnnotTypeSetDiffMarkMethod)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetDiffFlags, vSfAnnotTypeSetDiffFlags)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetDiffApproxDist, vSfAnnotTypeSetDiffApproxDist)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetDiffMax, vSfAnnotTypeSetDiffMax)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetPCode, vSfAnnotTypeSetPCode)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetDistance, vSfAnnotTypeSetDistance)
SF_TEXT_FIELD_DECL(SfAnnotType, sSfAnnotTypeGetLineName, vSfAnnotTypeSetLineName)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetLinesFlags, vSfAnnotTypeSetLinesFlags)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetAnnotPen, vSfAnnotTypeSetAnnotPen)
SF_VALUE_FIELD_DECL(SfAnnotType, int, iSfAnnotTypeGetTextPen, vSfAnnotTypeSetTextPen)
SF_VALUE_FIELD_DECL(SfAnnotType, double, dSfAnnotTypeGetTextHeight, vSfAnnotTypeSetTextHeight)
