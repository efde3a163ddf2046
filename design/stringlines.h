// String-line layers (STRINGLINESLAYERS): per road layer, a set of named string lines (alignment
// lines in plan, with heights) from which the widths and slopes of surfaces are taken when the road is
// calculated in string-line mode.
//
// The table holds one record per layer in ascending layer number (design/layerlist.h). Each record
// owns an alignment line set (roaddb/alignlines.h); a line's "PCODE" names the surface code whose width
// it bounds and its "NAME" identifies it. Line searches by name are exact and take the first record,
// in list order, that holds the name.
//
// Ownership: the table owns its records and their line sets; removing a record or clearing the table
// frees the sets. A copy gives every record a line set of its own; a copy onto itself leaves the target
// as it is. The plain setter of a record's line set stores the pointer and frees nothing.
// Null handling: readers given a null table or record give null, 0 or -1; mutators do nothing.
#pragma once

#include "design/design.h"
#include "design/layerlist.h"
#include "roaddb/alignlines.h"

struct SfStringLinesLayer {
  SLinkNode link;          // next record
  SfLayerId layerId;       // road layer
  SfAlignLineSet* lines;   // the layer's string lines, owned
};

struct SfStringLinesLayers : SLinkList {};  // SfStringLinesLayer records in ascending layer number

SfStringLinesLayers* SfStringLinesLayersCreate();
void vSfStringLinesLayersDelete(SfStringLinesLayers** t);
void vSfStringLinesLayersClear(SfStringLinesLayers* t);
// Clears dst and appends, for every record of src, a new record with a line set of its own filled by
// vSfStringLinesLayerCopy.
void vSfStringLinesLayersCopy(SfStringLinesLayers* dst, const SfStringLinesLayers* src);

using SfStringLinesLayerList = sflayer::LayerList<SfStringLinesLayer, &SfStringLinesLayer::layerId>;
inline constexpr auto pSfStringLinesLayerFirst = &SfStringLinesLayerList::First;
inline constexpr auto pSfStringLinesLayerNext = &SfStringLinesLayerList::Next;
// A record holding a new empty line set in front of before (appended for null); null when either
// cannot be made.
SfStringLinesLayer* pSfStringLinesLayerNewBefore(SfStringLinesLayers* t, SfStringLinesLayer* before);
// A record of the layer in front of the first record with a strictly greater layer number.
void vSfStringLinesLayerAdd(SfStringLinesLayers* t, SfLayerId id);
inline constexpr auto pSfStringLinesLayerFind = &SfStringLinesLayerList::Find;
// Frees the record's line set, then removes the record.
void vSfStringLinesLayersRemove(SfStringLinesLayers* t, SfStringLinesLayer* r);
inline constexpr auto iSfStringLinesLayersCount = &SfStringLinesLayerList::Count;
inline constexpr auto iSfStringLinesLayersIndexOf = &SfStringLinesLayerList::IndexOf;
inline constexpr auto iSfStringLinesLayerCompare = &SfStringLinesLayerList::Compare;
// The layer id, then src's lines copied into dst's set (made when dst has none), which records the
// database of src's set.
void vSfStringLinesLayerCopy(SfStringLinesLayer* dst, const SfStringLinesLayer* src);

inline constexpr auto lSfStringLinesLayerGetLayerId = &sftable::Get<&SfStringLinesLayer::layerId>;
inline constexpr auto vSfStringLinesLayerSetLayerId = &sftable::Set<&SfStringLinesLayer::layerId>;
SfAlignLineSet* pSfStringLinesLayerGetLines(const SfStringLinesLayer* r);
void vSfStringLinesLayerSetLines(SfStringLinesLayer* r, SfAlignLineSet* lines);  // stores the pointer

// Searches by the lines' "NAME".
GrLine* pSfStringLinesLayerLineByName(const SfStringLinesLayer* r, const char* name);
SfStringLinesLayer* pSfStringLinesLayerFindLine(const SfStringLinesLayers* t, const char* name);
GrLine* pSfStringLinesLayersFindLine(const SfStringLinesLayers* t, const char* name);
SfAlignLineSet* pSfStringLinesLayersFindLineSet(const SfStringLinesLayers* t, const char* name);

// ---- the root's family ----------------------------------------------------------------------------

namespace sfdesign {
template <>
struct TableOps<SfStringLinesLayers> {
  static SfStringLinesLayers* Create() { return SfStringLinesLayersCreate(); }
  static void Delete(SfStringLinesLayers** t) { vSfStringLinesLayersDelete(t); }
  static void Copy(SfStringLinesLayers* dst, const SfStringLinesLayers* src) { vSfStringLinesLayersCopy(dst, src); }
  static bool HasData(const SfStringLinesLayers* t) { return t && t->first; }
};
}  // namespace sfdesign

using SfDesignStringLinesFamily =
    sfdesign::Family<SfStringLinesLayers, &SfDesign::stringLines, &SfDesign::stringLinesEdit>;
inline constexpr auto pSfDesignEditStringLines = &SfDesignStringLinesFamily::Edit;
inline constexpr auto vSfDesignCommitStringLines = &SfDesignStringLinesFamily::Commit;
inline constexpr auto vSfDesignDiscardStringLines = &SfDesignStringLinesFamily::Discard;
