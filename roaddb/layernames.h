// Layer names: the road database's LAYERNAMES part.
//
// An SfLayerNameList holds one SfLayerName record per named layer: the layer identifier, a display
// name, an identifier text (GUID), a draw style, a CATEGORY and PRIORITY for the group identifiers,
// and for composed layers the settings and the list of layers they join. Records come from the heap,
// zero-filled, and get the defaults of vSfLayerNameInit. Setting a name by identifier and merging keep
// the records in ascending (kind, number) order, both compared as signed numbers; the copies keep
// the order of their source.
//
// Default names come from the factory settings: "SectLayerTheoName" for kinds 1 and 3,
// "SectLayerPhysName" for 2 and 4 and "SectLayerAdvancedName" for 9, by layer number; a layer's
// label is the "SectLayerTypeShort" text of its kind, the number right-aligned in three places, ": "
// and the name, and parses back into the identifier.
//
// Lookups give null or -1 for a null list. Texts of labels come back in the calling thread's
// formatting buffer (sStrFormatTemp) or, for the short label, in the shared temporary area. The kind
// search cursor (FindFirstKind / FindNextKind) is per thread; the lists themselves are not guarded.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/linklist.h"
#include "roaddb/drawstyle.h"
#include "roaddb/layerid.h"
#include "roaddb/masstypelayer.h"

template <class T>
struct SfPartHooks;

inline constexpr int kSfLayerGuidSize = 37;  // GUID text buffer: at most 36 characters

struct SfLayerName {
  SLinkNode link;                // next record
  SfLayerId id;                  // the layer
  char* name;                    // owned display name, null = none
  char guid[kSfLayerGuidSize];   // GUID: identifier text
  int32_t composedType;          // COMPOSEDTYPE: 0 plain; non-zero composed of layers (1 tested as composed)
  int32_t keepOpenSpaces;        // KEEPOPENSPACES
  int32_t closeContour;          // CLOSECONTOUR
  int32_t deleteRedundantPoints; // DELETEREDUNANTPOINTS
  int32_t addCenterPoint;        // ADDCENTERPOINTIFMISSING, 1 by default
  SfMassTypeLayerList layers;    // LAYERS (list kind 2) with its join LAYERSJOIN (1 by default)
  SfDrawStyle style;             // draw style, unset by default
  int32_t category;              // CATEGORY 1 to 5 for the group identifiers
  int32_t priority;              // PRIORITY; -1 keeps the layer out of every group
};

struct SfLayerNameList {
  SLinkList list;  // SfLayerName records, heap objects
};

// List life cycle.
SfLayerNameList* SfLayerNamesCreate();             // null when memory runs out
SfPartHooks<SfLayerNameList> SfLayerNameListPartHooks();  // how the road database holds this part
void vSfLayerNamesFree(SfLayerNameList** list);    // deletes every record and the list; nulls *list
void vSfLayerNamesClear(SfLayerNameList* list);    // deletes every record
// dst becomes a copy of src (GUIDs included), in src's order.
void vSfLayerNamesCopy(SfLayerNameList* dst, const SfLayerNameList* src);
// Appends copies (GUIDs included) of src's records of one kind, after clearing dst when asked.
void vSfLayerNamesCopyKind(SfLayerNameList* dst, const SfLayerNameList* src, int kind, int clearFirst);
// Each record of src is copied, without its GUID, into dst's record of the same identifier, which is
// inserted at its ordered place when missing. dst keeps its other records and its GUIDs.
void vSfLayerNamesMerge(SfLayerNameList* dst, const SfLayerNameList* src);

// Records.
SfLayerName* pSfLayerNamesNew(SfLayerNameList* list, SfLayerName* before);  // null before: appended
void vSfLayerNameInit(SfLayerName* rec);
// Copies every field and, with withGuid, the GUID; dst keeps its place in its list.
void vSfLayerNameCopy(SfLayerName* dst, const SfLayerName* src, int withGuid);
void vSfLayerNameRelease(SfLayerName* rec);  // frees the name and the LAYERS references
void vSfLayerNamesDelete(SfLayerNameList* list, SfLayerName* rec);
void vSfLayerNamesDeleteKind(SfLayerNameList* list, int kind);

SfLayerId lSfLayerNameGetId(const SfLayerName* rec);
void vSfLayerNameSetId(SfLayerName* rec, SfLayerId id);
const char* sSfLayerNameGetName(const SfLayerName* rec);       // null when none
void vSfLayerNameSetName(SfLayerName* rec, const char* name);  // an empty text leaves none
std::string SfLayerNameGetGuid(const SfLayerName* rec);
void SfLayerNameSetGuid(SfLayerName* rec, const std::string& guid);  // at most 36 characters kept
int iSfLayerNameGetComposedType(const SfLayerName* rec);
void vSfLayerNameSetComposedType(SfLayerName* rec, int value);
int iSfLayerNameGetKeepOpenSpaces(const SfLayerName* rec);
void vSfLayerNameSetKeepOpenSpaces(SfLayerName* rec, int value);
int iSfLayerNameGetCloseContour(const SfLayerName* rec);
void vSfLayerNameSetCloseContour(SfLayerName* rec, int value);
int iSfLayerNameGetDeleteRedundantPoints(const SfLayerName* rec);
void vSfLayerNameSetDeleteRedundantPoints(SfLayerName* rec, int value);
int iSfLayerNameGetAddCenterPoint(const SfLayerName* rec);
void vSfLayerNameSetAddCenterPoint(SfLayerName* rec, int value);
int iSfLayerNameGetLayersJoin(const SfLayerName* rec);
void vSfLayerNameSetLayersJoin(SfLayerName* rec, int value);
int iSfLayerNameGetCategory(const SfLayerName* rec);
void vSfLayerNameSetCategory(SfLayerName* rec, int value);
int iSfLayerNameGetPriority(const SfLayerName* rec);
void vSfLayerNameSetPriority(SfLayerName* rec, int value);
SfMassTypeLayerList* pSfLayerNameGetLayers(SfLayerName* rec);
int iSfLayerNameCountLayers(const SfLayerName* rec);
SfDrawStyle* pSfLayerNameGetStyle(SfLayerName* rec);  // null for a null record
void vSfLayerNameSetStyle(SfLayerName* rec, const SfDrawStyle* style);  // null resets it to unset
// No layer carries BIM attribute data.
bool boSfLayerNamesHasBimData(const SfLayerNameList* list);
bool boSfLayerNameHasBimData(const SfLayerName* rec);

// Lookups.
SfLayerName* pSfLayerNamesGetFirst(const SfLayerNameList* list);
SfLayerName* pSfLayerNameGetNext(const SfLayerName* rec);
SfLayerName* pSfLayerNamesFind(const SfLayerNameList* list, SfLayerId id);
SfLayerName* pSfLayerNamesFindOther(const SfLayerNameList* list, SfLayerId id, const SfLayerName* except);
SfLayerName* pSfLayerNamesFindByName(const SfLayerNameList* list, const char* text);  // exact, named records
SfLayerName* pSfLayerNamesFindByGuid(const SfLayerNameList* list, const char* guid);  // null for ""
const char* sSfLayerNamesGetName(const SfLayerNameList* list, SfLayerId id);          // null when none
int iSfLayerNamesIndexOf(const SfLayerNameList* list, SfLayerId id);
int iSfLayerNamesCountKind(const SfLayerNameList* list, int kind);
int iSfLayerNamesMaxNumber(const SfLayerNameList* list, int kind);  // at least 0
// The n-th record (from 0) of a kind, or of any kind for kind -1.
SfLayerName* pSfLayerNamesGetNth(const SfLayerNameList* list, int kind, int n);
// Whether some identifier of a has no record in b; false when either is null or a is empty.
bool boSfLayerNamesHasMissing(const SfLayerNameList* a, const SfLayerNameList* b);
SfDrawStyle* pSfLayerNamesGetStyle(const SfLayerNameList* list, SfLayerId id);
bool boSfLayerNamesSetStyle(SfLayerNameList* list, SfLayerId id, const SfDrawStyle* style);
// A walk over the records of one kind with a per-thread cursor: the number and name of the first
// (then the next) record of the kind and true, false at the end or for a null list. The name is null
// for a record without one.
bool boSfLayerNamesFindFirstKind(const SfLayerNameList* list, int kind, int* number, const char** name);
bool boSfLayerNamesFindNextKind(const SfLayerNameList* list, int kind, int* number, const char** name);

// Names and defaults.
// Names the layer: renames its record, or inserts a new record at its ordered place with an unset
// style. Null for a null list.
SfLayerName* pSfLayerNamesSetName(SfLayerNameList* list, SfLayerId id, const char* name);
inline SfLayerName* pSfLayerNamesDefine(SfLayerNameList* list, SfLayerId id, const char* name) {
  return pSfLayerNamesSetName(list, id, name);
}
const char* sSfLayerIdDefaultName(SfLayerId id);  // "" for kinds without default names
// Gives a valid layer without a name its default name.
void vSfLayerNamesAddDefault(SfLayerNameList* list, SfLayerId id);
// The default layers of a kind: theoretical 0-11, 30-32, 40-43, 50-52, 60-62, 70-73; physical 1, 6,
// 11, 16, 21, 91; nothing for other kinds.
void vSfLayerNamesAddDefaults(SfLayerNameList* list, int kind);
// Makes dst name id as src does. Null when src has no record of id or the kind of id is 0; else the
// record that names it (src's when dst is null).
SfLayerName* pSfLayerNamesImportName(SfLayerNameList* dst, const SfLayerNameList* src, SfLayerId id);
void vSfLayerNamesClearGuids(SfLayerNameList* list);

// Labels.
const char* sSfLayerNamesGetLabel(const SfLayerNameList* list, SfLayerId id);
const char* sSfLayerNamesGetShortLabel(const SfLayerNameList* list, SfLayerId id);
// In place: drops the characters after the first '.' up to and including the next blank (or all of
// them when no blank follows).
void vSfLayerLabelStripDotWord(char* text);
SfLayerId lSfLayerIdParseLabel(const char* text);  // (0, 0) when the text is no label
SfLayerId lSfLayerIdParseLabelEx(const char* text, int kindA, int kindB);
