// Special gradings (SPECIALGRADINGS) and KORVA special gradings (KORVASPECIALGRADINGS): gradings below
// coded points of the cross-section along the road.
//
// SPECIALGRADINGS is a run table (design/runtable.h) of chainage records; each record holds, per point
// code, a depth below the coded point, a type and a slope, in ascending code order (left codes, which
// are negative, first). A record with an undefined chainage is a break. Values at a chainage are
// interpolated between the two records of a run that bound it.
//
// KORVASPECIALGRADINGS holds one record per road layer in ascending layer number; each record holds, per
// side, a list of surfaces, and each surface a run table of sections (elevation, width, slope, their
// methods and references, beam slope). A break section has every value -99999 and both methods -1.
//
// Ownership: a table owns its records, a record its points or surfaces, a surface its sections; the
// lists have no pool. Copies are deep; a copy onto itself leaves the target as it is.
// Null handling: readers given a null table, record or entry give null, 0, -1 or -99999; mutators do
// nothing.
#pragma once

#include <cstdint>

#include "design/design.h"
#include "design/layerlist.h"
#include "design/runlookup.h"
#include "design/runtable.h"
#include "roaddb/layerid.h"

struct SfSectionLine;
struct SfSectionPoint;

// ---- special gradings -----------------------------------------------------------------------------

struct SfSpecialGradingPt {
  DLinkNode link;  // neighbours in code order
  int32_t code;    // point code (packed part code, negative on the left)
  double depth;    // depth below the coded point
  int32_t type;    // grading type; type 2 adds the section's crossfall to the slope
  double slope;    // slope
};

struct SfSpecialGradingChain {
  DLinkNode link;     // neighbours along the road
  DLinkList points;   // SfSpecialGradingPt in ascending code order, owned
  double chainage;    // chainage; undefined marks a break
};

struct SfSpecialGradings : DLinkList {};  // SfSpecialGradingChain records, a run table

// A new record starts with an empty point list.
template <>
struct sftable::RecordDefaults<SfSpecialGradingChain> {
  static void Apply(SfSpecialGradingChain* r) { vDLinkInit(&r->points, sizeof(SfSpecialGradingPt), nullptr); }
};

SfSpecialGradings* SfSpecialGradingsCreate();
void vSfSpecialGradingsDelete(SfSpecialGradings** l);
void vSfSpecialGradingsClear(SfSpecialGradings* l);
// Clears dst and appends a copy of every record of src; the first argument is not used.
void vSfSpecialGradingsCopy(void* unused, SfSpecialGradings* dst, const SfSpecialGradings* src);
void vSfSpecialGradingsSort(SfSpecialGradings* l);

using SfSpecialGradingRun = sfrun::RunList<SfSpecialGradingChain, &SfSpecialGradingChain::chainage>;
using SfSpecialGradingFind = sfrun::RunLookup<SfSpecialGradingChain, &SfSpecialGradingChain::chainage>;
inline constexpr auto pSfSpecialGradingFirst = &SfSpecialGradingRun::First;
inline constexpr auto pSfSpecialGradingLast = &SfSpecialGradingRun::Last;
inline constexpr auto pSfSpecialGradingChainNext = &SfSpecialGradingRun::Next;
inline constexpr auto pSfSpecialGradingChainPrev = &SfSpecialGradingRun::Prev;
// A record with an empty point list in front of before (appended for null); the first argument is not used.
SfSpecialGradingChain* pSfSpecialGradingNewBefore(void* unused, SfSpecialGradings* l, SfSpecialGradingChain* before);
// A record at chainage x behind every record whose chainage is not greater.
SfSpecialGradingChain* pSfSpecialGradingInsert(void* unused, SfSpecialGradings* l, double x);
void vSfSpecialGradingsRemove(SfSpecialGradings* l, SfSpecialGradingChain* r);
// dst's points replaced by copies of src's, then the chainage.
void vSfSpecialGradingChainCopy(SfSpecialGradingChain* dst, const SfSpecialGradingChain* src);
inline constexpr auto pSfSpecialGradingFindChain = &SfSpecialGradingFind::FindEqual;
inline constexpr auto pSfSpecialGradingFindAt = &SfSpecialGradingFind::FindAt;
inline constexpr auto iSfSpecialGradingsCount = &SfSpecialGradingRun::Count;
inline constexpr auto iSfSpecialGradingsIndexOf = &SfSpecialGradingRun::IndexOf;
inline constexpr auto dSfSpecialGradingChainGetChainage = &sftable::Get<&SfSpecialGradingChain::chainage>;
inline constexpr auto vSfSpecialGradingChainSetChainage = &sftable::Set<&SfSpecialGradingChain::chainage>;
int boSfSpecialGradingChainIsBreak(const SfSpecialGradingChain* r);

// Points of a record.
SfSpecialGradingPt* pSfSpecialGradingChainFirstPt(const SfSpecialGradingChain* r);
SfSpecialGradingPt* pSfSpecialGradingChainLastPt(const SfSpecialGradingChain* r);
SfSpecialGradingPt* pSfSpecialGradingPtNext(const SfSpecialGradingPt* p);
SfSpecialGradingPt* pSfSpecialGradingPtPrev(const SfSpecialGradingPt* p);
// A zeroed entry in front of before (appended for null).
SfSpecialGradingPt* pSfSpecialGradingChainNewPt(SfSpecialGradingChain* r, SfSpecialGradingPt* before);
// An entry of the code in front of the first entry with a strictly greater code.
SfSpecialGradingPt* pSfSpecialGradingChainAddPt(SfSpecialGradingChain* r, int code);
void vSfSpecialGradingChainRemovePt(SfSpecialGradingChain* r, SfSpecialGradingPt* p);
SfSpecialGradingPt* pSfSpecialGradingChainFindPt(const SfSpecialGradingChain* r, int code);
// Comparator over entry pointers by code: 1 greater, 0 equal, -1 smaller.
int iSfSpecialGradingPtCompare(const void* a, const void* b);
int iSfSpecialGradingPtIndexOf(const SfSpecialGradingChain* r, const SfSpecialGradingPt* p);
// With F the first entry of code >= 0: side 2 gives F; side 1 the entry before F, or without F the
// last entry when its code is negative; other sides null.
SfSpecialGradingPt* pSfSpecialGradingChainInnerPt(const SfSpecialGradingChain* r, int side);
SfSpecialGradingPt* pSfSpecialGradingPtOuter(const SfSpecialGradingPt* p, int side);  // 1 previous, 2 next
SfSpecialGradingPt* pSfSpecialGradingPtInner(const SfSpecialGradingPt* p, int side);  // 1 next, 2 previous

inline constexpr auto iSfSpecialGradingPtGetCode = &sftable::Get<&SfSpecialGradingPt::code>;
inline constexpr auto vSfSpecialGradingPtSetCode = &sftable::Set<&SfSpecialGradingPt::code>;
inline constexpr auto dSfSpecialGradingPtGetDepth = &sftable::Get<&SfSpecialGradingPt::depth>;
inline constexpr auto vSfSpecialGradingPtSetDepth = &sftable::Set<&SfSpecialGradingPt::depth>;
inline constexpr auto iSfSpecialGradingPtGetType = &sftable::Get<&SfSpecialGradingPt::type>;
inline constexpr auto vSfSpecialGradingPtSetType = &sftable::Set<&SfSpecialGradingPt::type>;
inline constexpr auto dSfSpecialGradingPtGetSlope = &sftable::Get<&SfSpecialGradingPt::slope>;
inline constexpr auto vSfSpecialGradingPtSetSlope = &sftable::Set<&SfSpecialGradingPt::slope>;
void vSfSpecialGradingPtGet(const SfSpecialGradingPt* p, int* code, double* depth, int* type, double* slope);
void vSfSpecialGradingPtSet(SfSpecialGradingPt* p, int code, double depth, int type, double slope);

// The grading of a point code at chainage x, interpolated between the two records of a run that bound
// x; 0 when x lies in no interval, a record lacks the code, the two entries differ in type or in
// whether their depth is defined, or the two chainages are equal. The slopes are skew-corrected; a slope
// undefined in either record gives -99999. Type 2 adds the crossfall of the section line at the point
// (towards the previous point on side 1, the next one otherwise) when both are given and the crossfall
// and slope are defined. Outputs may be null; on 0 they are not written.
int boSfSpecialGradingValueAt(const SfSpecialGradings* l, double x, int code, double* depth, int* type, double* slope,
                              const SfSectionLine* line, const SfSectionPoint* point, int side);

// ---- KORVA special gradings -----------------------------------------------------------------------

struct SfKorvaGradingSect {
  DLinkNode link;        // neighbours along the road
  double chainage;       // chainage; undefined marks a break
  double elevation;      // elevation
  double width;          // width
  int32_t widthCode;     // point code of the width reference surface
  int32_t widthAlignId;  // width alignment id, -99999 none
  int32_t widthMethod;   // width method, -1 none
  double widthOffset;    // width offset
  double slope;          // a slope, or a reference surface number, by the slope method
  int32_t slopeMethod;   // slope method, -1 none
  double value10;        // tenth value
  double value11;        // eleventh value
  double beamSlope;      // beam slope
};

struct SfKorvaGradingSurf {
  DLinkNode link;   // neighbours in the side list
  DLinkList sects;  // SfKorvaGradingSect, a run table, owned
  int32_t end;      // end-surface flag
};

struct SfKorvaGrading {
  SLinkNode link;        // next record
  DLinkList left;        // left surfaces (SfKorvaGradingSurf), owned
  DLinkList right;       // right surfaces, owned
  SfLayerId layerId;     // road layer
  int32_t minThickLeft;  // MINTHICKLEFTPCODE, -99999 when unset
  int32_t minThickRight; // MINTHICKRIGHTPCODE, -99999 when unset
};

struct SfKorvaGradings : SLinkList {};  // SfKorvaGrading records in ascending layer number

SfKorvaGradings* SfKorvaGradingsCreate();
void vSfKorvaGradingsDelete(SfKorvaGradings** k);
void vSfKorvaGradingsClear(SfKorvaGradings* k);
void vSfKorvaGradingsCopy(SfKorvaGradings* dst, const SfKorvaGradings* src);
// Sorts the sections of every surface of both sides of every record.
void vSfKorvaGradingsSort(SfKorvaGradings* k);

using SfKorvaGradingLayers = sflayer::LayerList<SfKorvaGrading, &SfKorvaGrading::layerId>;
inline constexpr auto pSfKorvaGradingFirst = &SfKorvaGradingLayers::First;
inline constexpr auto pSfKorvaGradingNext = &SfKorvaGradingLayers::Next;
// A record with empty surface lists and both codes -99999 in front of before (appended for null).
SfKorvaGrading* pSfKorvaGradingNewBefore(SfKorvaGradings* k, SfKorvaGrading* before);
// A record of the layer in front of the first with a strictly greater layer number; layer number 2
// gets the min-thickness codes of 3.9999.
SfKorvaGrading* pSfKorvaGradingAdd(SfKorvaGradings* k, SfLayerId id);
inline constexpr auto pSfKorvaGradingFind = &SfKorvaGradingLayers::Find;
void vSfKorvaGradingsRemove(SfKorvaGradings* k, SfKorvaGrading* g);
// Surfaces of both sides, layer id and codes.
void vSfKorvaGradingCopy(SfKorvaGrading* dst, const SfKorvaGrading* src);
void vSfKorvaGradingClearSurfs(SfKorvaGrading* g);
void vSfKorvaGradingInitCodes(SfKorvaGrading* g);

inline constexpr auto lSfKorvaGradingGetLayerId = &sftable::Get<&SfKorvaGrading::layerId>;
inline constexpr auto vSfKorvaGradingSetLayerId = &sftable::Set<&SfKorvaGrading::layerId>;
inline constexpr auto iSfKorvaGradingGetMinThickLeft = &sftable::Get<&SfKorvaGrading::minThickLeft>;
inline constexpr auto vSfKorvaGradingSetMinThickLeft = &sftable::Set<&SfKorvaGrading::minThickLeft>;
inline constexpr auto iSfKorvaGradingGetMinThickRight = &sftable::Get<&SfKorvaGrading::minThickRight>;
inline constexpr auto vSfKorvaGradingSetMinThickRight = &sftable::Set<&SfKorvaGrading::minThickRight>;
// The stored code, or the code of 3.9999 for the side when none is stored.
int iSfKorvaGradingGetMinThickLeftDef(const SfKorvaGrading* g);
int iSfKorvaGradingGetMinThickRightDef(const SfKorvaGrading* g);
// Left := the left code of value, right := its right code.
void vSfKorvaGradingSetMinThickCodes(SfKorvaGrading* g, double value);
DLinkList* pSfKorvaGradingGetLeftSurfs(const SfKorvaGrading* g);
DLinkList* pSfKorvaGradingGetRightSurfs(const SfKorvaGrading* g);

// Surfaces of a side list.
SfKorvaGradingSurf* pSfKorvaGradingSurfFirst(const DLinkList* side);
SfKorvaGradingSurf* pSfKorvaGradingSurfLast(const DLinkList* side);
SfKorvaGradingSurf* pSfKorvaGradingSurfNext(const SfKorvaGradingSurf* s);
SfKorvaGradingSurf* pSfKorvaGradingSurfPrev(const SfKorvaGradingSurf* s);
SfKorvaGradingSurf* pSfKorvaGradingSurfAppend(DLinkList* side);  // empty section list, at the end
void vSfKorvaGradingSurfRemove(DLinkList* side, SfKorvaGradingSurf* s);
void vSfKorvaGradingSurfCopy(SfKorvaGradingSurf* dst, const SfKorvaGradingSurf* src);  // sections, end flag
int iSfKorvaGradingSurfIndexOf(const DLinkList* side, const SfKorvaGradingSurf* s);
inline constexpr auto iSfKorvaGradingSurfIsEnd = &sftable::Get<&SfKorvaGradingSurf::end>;
inline constexpr auto vSfKorvaGradingSurfSetEnd = &sftable::Set<&SfKorvaGradingSurf::end>;
// 1 when no later surface of s's side list has a section interval at x.
int boSfKorvaGradingSurfIsLastAt(const SfKorvaGradingSurf* s, double x);

// Sections of a surface.
using SfKorvaGradingSectRun = sfrun::RunList<SfKorvaGradingSect, &SfKorvaGradingSect::chainage>;
using SfKorvaGradingSectFind = sfrun::RunLookup<SfKorvaGradingSect, &SfKorvaGradingSect::chainage>;
SfKorvaGradingSect* pSfKorvaGradingSurfFirstSect(const SfKorvaGradingSurf* s);
SfKorvaGradingSect* pSfKorvaGradingSurfLastSect(const SfKorvaGradingSurf* s);
inline constexpr auto pSfKorvaGradingSectNext = &SfKorvaGradingSectRun::Next;
inline constexpr auto pSfKorvaGradingSectPrev = &SfKorvaGradingSectRun::Prev;
SfKorvaGradingSect* pSfKorvaGradingSurfNewSect(SfKorvaGradingSurf* s, SfKorvaGradingSect* before);  // zeroed
// A section at x behind every section whose chainage is not greater; an undefined x makes it a break.
SfKorvaGradingSect* pSfKorvaGradingSurfInsertSect(SfKorvaGradingSurf* s, double x);
void vSfKorvaGradingSurfRemoveSect(SfKorvaGradingSurf* s, SfKorvaGradingSect* c);
void vSfKorvaGradingSectCopy(SfKorvaGradingSect* dst, const SfKorvaGradingSect* src);  // every value
void vSfKorvaGradingSurfSortSects(SfKorvaGradingSurf* s);
int iSfKorvaGradingSurfSectCount(const SfKorvaGradingSurf* s);
int iSfKorvaGradingSectIndexOf(const SfKorvaGradingSurf* s, const SfKorvaGradingSect* c);
int boSfKorvaGradingSectIsBreak(const SfKorvaGradingSect* c);
void vSfKorvaGradingSectReset(SfKorvaGradingSect* c);  // makes c a break
SfKorvaGradingSect* pSfKorvaGradingSurfFindSect(const SfKorvaGradingSurf* s, double x);      // equal chainage
SfKorvaGradingSect* pSfKorvaGradingSurfFindSectAt(const SfKorvaGradingSurf* s, double x);    // interval
SfKorvaGradingSect* pSfKorvaGradingSurfFindSectIncl(const SfKorvaGradingSurf* s, double x);  // interval, incl.

inline constexpr auto dSfKorvaGradingSectGetChainage = &sftable::Get<&SfKorvaGradingSect::chainage>;
inline constexpr auto vSfKorvaGradingSectSetChainage = &sftable::Set<&SfKorvaGradingSect::chainage>;
inline constexpr auto dSfKorvaGradingSectGetElevation = &sftable::Get<&SfKorvaGradingSect::elevation>;
inline constexpr auto vSfKorvaGradingSectSetElevation = &sftable::Set<&SfKorvaGradingSect::elevation>;
inline constexpr auto dSfKorvaGradingSectGetWidth = &sftable::Get<&SfKorvaGradingSect::width>;
inline constexpr auto vSfKorvaGradingSectSetWidth = &sftable::Set<&SfKorvaGradingSect::width>;
inline constexpr auto iSfKorvaGradingSectGetWidthCode = &sftable::Get<&SfKorvaGradingSect::widthCode>;
inline constexpr auto vSfKorvaGradingSectSetWidthCode = &sftable::Set<&SfKorvaGradingSect::widthCode>;
inline constexpr auto iSfKorvaGradingSectGetWidthAlignId = &sftable::Get<&SfKorvaGradingSect::widthAlignId>;
inline constexpr auto vSfKorvaGradingSectSetWidthAlignId = &sftable::Set<&SfKorvaGradingSect::widthAlignId>;
inline constexpr auto iSfKorvaGradingSectGetWidthMethod = &sftable::Get<&SfKorvaGradingSect::widthMethod>;
inline constexpr auto vSfKorvaGradingSectSetWidthMethod = &sftable::Set<&SfKorvaGradingSect::widthMethod>;
inline constexpr auto dSfKorvaGradingSectGetWidthOffset = &sftable::Get<&SfKorvaGradingSect::widthOffset>;
inline constexpr auto vSfKorvaGradingSectSetWidthOffset = &sftable::Set<&SfKorvaGradingSect::widthOffset>;
inline constexpr auto dSfKorvaGradingSectGetSlope = &sftable::Get<&SfKorvaGradingSect::slope>;
inline constexpr auto vSfKorvaGradingSectSetSlope = &sftable::Set<&SfKorvaGradingSect::slope>;
inline constexpr auto iSfKorvaGradingSectGetSlopeMethod = &sftable::Get<&SfKorvaGradingSect::slopeMethod>;
inline constexpr auto vSfKorvaGradingSectSetSlopeMethod = &sftable::Set<&SfKorvaGradingSect::slopeMethod>;
inline constexpr auto dSfKorvaGradingSectGetValue10 = &sftable::Get<&SfKorvaGradingSect::value10>;
inline constexpr auto vSfKorvaGradingSectSetValue10 = &sftable::Set<&SfKorvaGradingSect::value10>;
inline constexpr auto dSfKorvaGradingSectGetValue11 = &sftable::Get<&SfKorvaGradingSect::value11>;
inline constexpr auto vSfKorvaGradingSectSetValue11 = &sftable::Set<&SfKorvaGradingSect::value11>;
inline constexpr auto dSfKorvaGradingSectGetBeamSlope = &sftable::Get<&SfKorvaGradingSect::beamSlope>;
inline constexpr auto vSfKorvaGradingSectSetBeamSlope = &sftable::Set<&SfKorvaGradingSect::beamSlope>;

// A value at x between section c and the section before it: -99999 without a predecessor or when a
// value or a chainage is undefined; the predecessor's value when the two chainages are equal.
double dSfKorvaGradingSectWidthAt(const SfKorvaGradingSect* c, double x);
double dSfKorvaGradingSectSlopeAt(const SfKorvaGradingSect* c, double x);
double dSfKorvaGradingSectWidthOffsetAt(const SfKorvaGradingSect* c, double x);
double dSfKorvaGradingSectBeamSlopeAt(const SfKorvaGradingSect* c, double x);

// 1 when a surface of the looked-at sides (side 1 or 2 alone, both for 0) has a section interval at x.
int boSfKorvaGradingCoversAt(const SfKorvaGrading* g, double x, int side);
// The same for the record of layer (kind 1, number); 0 when there is none.
int boSfKorvaGradingsCoverAt(const SfKorvaGradings* k, double x, int number, int side);
// 1 when the record of layer (kind 1, number) has a surface on either side.
int boSfKorvaGradingsHasSurfaces(const SfKorvaGradings* k, int number);
// Over every surface (records in order, left side first) whose section interval at x has the width
// alignment id: the mark is set to 1 for width method 4 and 0 otherwise, and the result is 1 at the
// first such section whose width method is 3 or 4; else 0.
int boSfKorvaGradingsUseAlignAt(const SfKorvaGradings* k, int alignId, double x, int* method4);

// Rebuilds the KORVA special grading of layer (kind 1, number 2) in d's committed table from the deep
// rock blasts: one surface per side, a section at each blast end, breaks for blasts without width and
// slopes.
void vSfDesignBlastsToKorvaGrading(SfDesign* d, const SfDeepRockBlasts* blasts);

// ---- the root's families --------------------------------------------------------------------------

namespace sfdesign {
template <>
struct TableOps<SfSpecialGradings> {
  static SfSpecialGradings* Create() { return SfSpecialGradingsCreate(); }
  static void Delete(SfSpecialGradings** t) { vSfSpecialGradingsDelete(t); }
  static void Copy(SfSpecialGradings* dst, const SfSpecialGradings* src) { vSfSpecialGradingsCopy(nullptr, dst, src); }
  static bool HasData(const SfSpecialGradings* t) { return t && t->first; }
};
template <>
struct TableOps<SfKorvaGradings> {
  static SfKorvaGradings* Create() { return SfKorvaGradingsCreate(); }
  static void Delete(SfKorvaGradings** t) { vSfKorvaGradingsDelete(t); }
  static void Copy(SfKorvaGradings* dst, const SfKorvaGradings* src) { vSfKorvaGradingsCopy(dst, src); }
  static bool HasData(const SfKorvaGradings* t) { return t && t->first; }
};
}  // namespace sfdesign

using SfDesignSpecialGradingsFamily =
    sfdesign::Family<SfSpecialGradings, &SfDesign::specialGradings, &SfDesign::specialGradingsEdit>;
inline constexpr auto pSfDesignEditSpecialGradings = &SfDesignSpecialGradingsFamily::Edit;
inline constexpr auto vSfDesignCommitSpecialGradings = &SfDesignSpecialGradingsFamily::Commit;
inline constexpr auto vSfDesignDiscardSpecialGradings = &SfDesignSpecialGradingsFamily::Discard;

using SfDesignKorvaGradingsFamily =
    sfdesign::Family<SfKorvaGradings, &SfDesign::korvaGradings, &SfDesign::korvaGradingsEdit>;
inline constexpr auto pSfDesignEditKorvaGradings = &SfDesignKorvaGradingsFamily::Edit;
inline constexpr auto vSfDesignCommitKorvaGradings = &SfDesignKorvaGradingsFamily::Commit;
inline constexpr auto vSfDesignDiscardKorvaGradings = &SfDesignKorvaGradingsFamily::Discard;
