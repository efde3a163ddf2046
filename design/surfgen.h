// Surface generation tables: per road layer a group of surfaces, each surface named by a signed part
// code (negative on the left), and per surface the points that give its width and slope along the
// road. A group also holds its reference surface and height, clip layers, trims, a start definition,
// an optional list of reference heights and an optional list of surface bounds (border lines).
//
// Invariants:
// - Groups are ordered by layer number, surfaces by number (leftmost first), points and reference
//   heights by chainage, as long as they come in through the insert and add operations.
// - Groups own their surfaces, reference heights and surface bounds; surfaces own their points and
//   their description text. Copies are deep.
// - Two points at one chainage describe a jump: the first (jump flag 0) holds the values up to the
//   chainage, the second (jump flag 1) the values from it on. A point inserted at a chainage goes in
//   front of the points already there.
// - Sides: 1 is left (negative numbers), 2 right. Inner means towards the centre line: on the left the
//   next inner surface is the next one in list order, on the right the previous one.
// - Width, slope and height use -99999 for "no value".
// - A point's chainage and jump flag are set right after the point is made (before the next lookup on
//   its surface) and stay; its width and slope may change at any time.
//
// Lookups: each surface keeps a finger where its last lookup ended, and the next lookup walks from
// there, so that lookups moving along the road in order cost little however many points the surface
// holds. The finger is used while the surface's chainages are known to ascend (checked once after a
// change that may have broken the order, and kept by insertions that keep it); otherwise the lookups
// walk from the first point. Either way a lookup finds what a walk from the first point finds. The
// lookups are readers that move the finger: one surface is not looked up from two threads at once.
//
// Readers given a null list, group, surface or point give null, 0, -1 or -99999; mutators do nothing.
#pragma once

#include <cstdint>

#include "design/design.h"
#include "design/runtable.h"
#include "design/surfborderline.h"
#include "roaddb/layerid.h"

// Start definition of a group (also used by tunnel surfaces).
struct SfSurfStart {
  int32_t type;       // STARTTYPE
  float layerOrLine;  // STARTLAYERNOOREXTRALINE
  float pcode;        // STARTPCODE2
  float xOffset;      // STARTXOFFSET
  float yOffset;      // STARTYOFFSET
};

struct SfSurfPoint {
  DLinkNode link;    // neighbours along the surface
  int32_t jump;      // 1 for the second point of a jump (the values from the chainage on)
  double chainage;   // chainage
  double width;      // width, -99999 for none
  double slope;      // slope, -99999 for none
};

// Where a surface's lookups last ended. Not part of the surface's data: copies start without it.
struct SfSurfFinger {
  SfSurfPoint* at;       // a point of the surface; null when none
  SfSurfPoint* prev[2];  // per jump flag (0, 1): the last point of the flag in front of next[flag]; null when none
  SfSurfPoint* next[2];  // per jump flag: the point of the flag the last search found; null when none kept
  int32_t order;         // 0 not known, 1 the chainages ascend (non-decreasing), 2 they do not
};

struct SfSurface {
  DLinkNode link;               // neighbours in the group, leftmost first
  DLinkList points;             // SfSurfPoint in chainage order
  SfCode number;                // surface number (part code), negative on the left
  char* descr;                  // DESCR, owned; null when none
  int32_t method;               // 1: width from the string-line layers in calculation mode 3
  mutable SfSurfFinger finger;  // lookup state, kept by the operations here
};

struct SfSurfRefHeight {
  DLinkNode link;   // neighbours
  double chainage;  // chainage
  float height;     // reference height, -99999 for none
};

struct SfSurfRefHeights {
  DLinkList list;  // SfSurfRefHeight in chainage order
};

struct SfSurfGroup {
  SLinkNode link;                 // next group
  DLinkList surfaces;             // SfSurface in ascending number
  SfLayerId layerId;              // the group's layer
  SfCode refSurf;                 // REFSURF, part code of the reference surface
  float refHeight;                // REFHEIGHT
  SfLayerId clipLeft;             // CLIPLAYERLEFT, 0 in a new group
  SfLayerId clipRight;            // CLIPLAYERRIGHT, 0 in a new group
  int32_t trimLeft;               // TRIMLEFT
  int32_t trimRight;              // TRIMRIGHT
  SfSurfRefHeights* refHeights;   // reference heights, owned; null when none
  SfSurfBorderLines* surfBounds;  // surface bounds, owned; null when none
  SfSurfStart start;              // start definition
};

struct SfSurfGenList {
  SLinkList list;  // SfSurfGroup in ascending layer number
};

using SfSurfPointList = sfrun::RunList<SfSurfPoint, &SfSurfPoint::chainage>;
using SfSurfRefHeightList = sfrun::RunList<SfSurfRefHeight, &SfSurfRefHeight::chainage>;

// ---- the list -------------------------------------------------------------------------------------

SfSurfGenList* SfSurfGenCreate();  // null when memory is exhausted
void vSfSurfGenDelete(SfSurfGenList** list);
void vSfSurfGenClear(SfSurfGenList* list);
// dst becomes a deep copy of src.
void vSfSurfGenCopy(SfSurfGenList* dst, const SfSurfGenList* src);
int boSfSurfGenHasGroups(const SfSurfGenList* list);

SfSurfGroup* pSfSurfGenFirst(const SfSurfGenList* list);
SfSurfGroup* pSfSurfGroupNext(const SfSurfGroup* group);
// A new empty group in front of before (appended when null); no reference heights, no surface bounds.
SfSurfGroup* pSfSurfGenNewGroup(SfSurfGenList* list, SfSurfGroup* before);
// A new group of the layer behind every group whose layer number is not greater.
SfSurfGroup* pSfSurfGenInsertGroup(SfSurfGenList* list, SfLayerId layerId);
// Replaces the layer's group by a new one with REFSURF 1.01, REFHEIGHT 0 and an empty reference-height
// list.
SfSurfGroup* pSfSurfGenAddGroup(SfSurfGenList* list, SfLayerId layerId);
SfSurfGroup* pSfSurfGenFindGroup(const SfSurfGenList* list, SfLayerId layerId);
void vSfSurfGenRemoveGroup(SfSurfGenList* list, SfSurfGroup* group);

// ---- groups ---------------------------------------------------------------------------------------

// dst's contents become a deep copy of src's; dst keeps its place in its list.
void vSfSurfGroupCopy(SfSurfGroup* dst, const SfSurfGroup* src);
void vSfSurfGroupClearSurfaces(SfSurfGroup* group);
// Removes all points of the surfaces with the given numbers (numbers not present are skipped).
void vSfSurfGroupClearSurfacePoints(SfSurfGroup* group, const int* numbers, int count);

SfLayerId lSfSurfGroupGetLayerId(const SfSurfGroup* group);  // 0 for a null group, as the clip layers
inline constexpr auto vSfSurfGroupSetLayerId = &sftable::Set<&SfSurfGroup::layerId>;
inline constexpr auto iSfSurfGroupGetRefSurf = &sftable::Get<&SfSurfGroup::refSurf>;
inline constexpr auto vSfSurfGroupSetRefSurf = &sftable::Set<&SfSurfGroup::refSurf>;
inline constexpr auto fSfSurfGroupGetRefHeight = &sftable::Get<&SfSurfGroup::refHeight>;
inline constexpr auto vSfSurfGroupSetRefHeight = &sftable::Set<&SfSurfGroup::refHeight>;
// The setters of the owned lists store the pointer and free nothing.
SfSurfRefHeights* pSfSurfGroupGetRefHeights(const SfSurfGroup* group);
inline constexpr auto vSfSurfGroupSetRefHeights = &sftable::Set<&SfSurfGroup::refHeights>;
SfSurfBorderLines* pSfSurfGroupGetSurfBounds(const SfSurfGroup* group);
inline constexpr auto vSfSurfGroupSetSurfBounds = &sftable::Set<&SfSurfGroup::surfBounds>;
SfLayerId lSfSurfGroupGetClipLeft(const SfSurfGroup* group);
inline constexpr auto vSfSurfGroupSetClipLeft = &sftable::Set<&SfSurfGroup::clipLeft>;
SfLayerId lSfSurfGroupGetClipRight(const SfSurfGroup* group);
inline constexpr auto vSfSurfGroupSetClipRight = &sftable::Set<&SfSurfGroup::clipRight>;
// Side 0 sets both clip layers (trims), 1 the left, 2 the right; other sides change nothing.
void vSfSurfGroupSetClipLayer(SfSurfGroup* group, SfLayerId layerId, int side);
int iSfSurfGroupGetTrim(const SfSurfGroup* group, int side);  // TRIMLEFT for side 1, else TRIMRIGHT
void vSfSurfGroupSetTrim(SfSurfGroup* group, int side, int value);

// Start definition.
SfSurfStart* pSfSurfGroupGetStart(SfSurfGroup* group);
SfSurfStart* pSfSurfGroupGetStartCopy(SfSurfStart* out, const SfSurfGroup* group);
void vSfSurfGroupSetStart(SfSurfGroup* group, const SfSurfStart* start);
void vSfSurfStartCopy(SfSurfStart* dst, const SfSurfStart* src);
// Same type and the four values equal within the tolerance.
int boSfSurfStartEqual(const SfSurfStart* a, const SfSurfStart* b);
inline constexpr auto iSfSurfStartGetType = &sftable::Get<&SfSurfStart::type>;
inline constexpr auto vSfSurfStartSetType = &sftable::Set<&SfSurfStart::type>;
inline constexpr auto fSfSurfStartGetLayerOrLine = &sftable::Get<&SfSurfStart::layerOrLine>;
inline constexpr auto vSfSurfStartSetLayerOrLine = &sftable::Set<&SfSurfStart::layerOrLine>;
inline constexpr auto fSfSurfStartGetPcode = &sftable::Get<&SfSurfStart::pcode>;
inline constexpr auto vSfSurfStartSetPcode = &sftable::Set<&SfSurfStart::pcode>;
inline constexpr auto fSfSurfStartGetXOffset = &sftable::Get<&SfSurfStart::xOffset>;
inline constexpr auto vSfSurfStartSetXOffset = &sftable::Set<&SfSurfStart::xOffset>;
inline constexpr auto fSfSurfStartGetYOffset = &sftable::Get<&SfSurfStart::yOffset>;
inline constexpr auto vSfSurfStartSetYOffset = &sftable::Set<&SfSurfStart::yOffset>;
int iSfSurfGroupGetStartType(const SfSurfGroup* group);
void vSfSurfGroupSetStartType(SfSurfGroup* group, int type);
float fSfSurfGroupGetStartLayerOrLine(const SfSurfGroup* group);
void vSfSurfGroupSetStartLayerOrLine(SfSurfGroup* group, float value);
float fSfSurfGroupGetStartPcode(const SfSurfGroup* group);
void vSfSurfGroupSetStartPcode(SfSurfGroup* group, float value);
float fSfSurfGroupGetStartXOffset(const SfSurfGroup* group);
void vSfSurfGroupSetStartXOffset(SfSurfGroup* group, float value);
float fSfSurfGroupGetStartYOffset(const SfSurfGroup* group);
void vSfSurfGroupSetStartYOffset(SfSurfGroup* group, float value);

// Thinning every surface of the group, or only the listed surface numbers.
void vSfSurfGroupThinPoints(SfSurfGroup* group, double widthTol, double slopeTol);
void vSfSurfGroupThinSurfaces(SfSurfGroup* group, const int* numbers, int count, double widthTol, double slopeTol);

// ---- surfaces of a group --------------------------------------------------------------------------

SfSurface* pSfSurfGroupFirstSurface(const SfSurfGroup* group);
SfSurface* pSfSurfGroupLastSurface(const SfSurfGroup* group);
SfSurface* pSfSurfaceNext(const SfSurface* s);  // towards the right
SfSurface* pSfSurfacePrev(const SfSurface* s);
// A new empty surface in front of before (appended when null).
SfSurface* pSfSurfGroupNewSurface(SfSurfGroup* group, SfSurface* before);
// A new surface of the number behind every surface whose number is not greater.
SfSurface* pSfSurfGroupAddSurface(SfSurfGroup* group, int number);
SfSurface* pSfSurfGroupFindSurface(const SfSurfGroup* group, int number);
int iSfSurfGroupSurfaceIndex(const SfSurfGroup* group, const SfSurface* s);
// Comparator over surface pointers, by number.
int iSfSurfaceCompare(const void* a, const void* b);
// The innermost surface of a side: side 1 the last surface numbered 0 or below, any other side the
// first surface numbered 0 or above (searched from the ends as the two walks stop); null when none.
SfSurface* pSfSurfGroupInnerSurface(const SfSurfGroup* group, int side);
SfSurface* pSfSurfaceOuter(const SfSurface* s, int side);  // side 1 previous, side 2 next
SfSurface* pSfSurfaceInner(const SfSurface* s, int side);  // side 1 next, side 2 previous
// Walking outward from the side's inner surface: side 2 the first numbered at least number, side 1
// the first numbered at most number; null for other sides.
SfSurface* pSfSurfGroupSurfaceFrom(const SfSurfGroup* group, int number, int side);
// dst's points, number, method and description become copies of src's; dst keeps its place.
void vSfSurfaceCopy(SfSurface* dst, const SfSurface* src);
void vSfSurfGroupRemoveSurface(SfSurfGroup* group, SfSurface* s);
void vSfSurfaceClearPoints(SfSurface* s);

inline constexpr auto iSfSurfaceGetNumber = &sftable::Get<&SfSurface::number>;
inline constexpr auto vSfSurfaceSetNumber = &sftable::Set<&SfSurface::number>;
inline constexpr auto iSfSurfaceGetMethod = &sftable::Get<&SfSurface::method>;
inline constexpr auto vSfSurfaceSetMethod = &sftable::Set<&SfSurface::method>;
const char* sSfSurfaceGetDescr(const SfSurface* s);  // null when none
// Stores an own copy; a null or empty text frees the description.
void vSfSurfaceSetDescr(SfSurface* s, const char* text);

// ---- points of a surface --------------------------------------------------------------------------

SfSurfPoint* pSfSurfaceFirstPoint(const SfSurface* s);
SfSurfPoint* pSfSurfaceLastPoint(const SfSurface* s);
inline constexpr auto pSfSurfPointNext = &SfSurfPointList::Next;
inline constexpr auto pSfSurfPointPrev = &SfSurfPointList::Prev;
// The nearest previous point whose jump flag is 0.
SfSurfPoint* pSfSurfPointPrevNoJump(const SfSurfPoint* p);
// The nearest following point whose jump flag is flag.
SfSurfPoint* pSfSurfPointNextWithJump(const SfSurfPoint* p, int flag);
SfSurfPoint* pSfSurfaceNewPoint(SfSurface* s, SfSurfPoint* before);
// A new point in front of before (appended when null) with its chainage, width, slope and jump flag.
SfSurfPoint* pSfSurfaceNewPointValues(SfSurface* s, SfSurfPoint* before, double chainage, double width, double slope,
                                      int jump);
// A new point at the chainage in front of every point at that chainage or beyond.
SfSurfPoint* pSfSurfaceInsertPoint(SfSurface* s, double chainage);
// Insert, then set chainage, width and slope (jump flag 0).
SfSurfPoint* pSfSurfaceAddPoint(SfSurface* s, double chainage, double width, double slope);
// The first point at the chainage or beyond (no tolerance).
SfSurfPoint* pSfSurfaceFindPoint(const SfSurface* s, double chainage);
// The first point at the chainage or beyond, or equal to it within the tolerance.
SfSurfPoint* pSfSurfaceFindPointTol(const SfSurface* s, double chainage);
void vSfSurfaceRemovePoint(SfSurface* s, SfSurfPoint* p);
void vSfSurfPointCopy(SfSurfPoint* dst, const SfSurfPoint* src);  // jump flag, chainage, width, slope
int iSfSurfacePointCount(const SfSurface* s);
int iSfSurfacePointIndex(const SfSurface* s, const SfSurfPoint* p);
void vSfSurfaceSortPoints(SfSurface* s);

inline constexpr auto dSfSurfPointGetChainage = &sftable::Get<&SfSurfPoint::chainage>;
inline constexpr auto vSfSurfPointSetChainage = &sftable::Set<&SfSurfPoint::chainage>;
inline constexpr auto dSfSurfPointGetWidth = &sftable::Get<&SfSurfPoint::width>;
inline constexpr auto vSfSurfPointSetWidth = &sftable::Set<&SfSurfPoint::width>;
inline constexpr auto dSfSurfPointGetSlope = &sftable::Get<&SfSurfPoint::slope>;
inline constexpr auto vSfSurfPointSetSlope = &sftable::Set<&SfSurfPoint::slope>;
inline constexpr auto iSfSurfPointGetJump = &sftable::Get<&SfSurfPoint::jump>;
inline constexpr auto vSfSurfPointSetJump = &sftable::Set<&SfSurfPoint::jump>;
// Sets chainage, width and slope and clears the jump flag.
void vSfSurfPointSet(SfSurfPoint* p, double chainage, double width, double slope);
int boSfSurfPointHasValue(const SfSurfPoint* p);  // width or slope defined

// p's slope when defined; else the first defined slope at or after p's chainage on the surfaces
// inside s, walking inward; -99999 when none.
double dSfSurfPointSlopeOrInner(const SfSurface* s, const SfSurfPoint* p);
// Width and slope at the chainage from the points whose jump flag is jump (0: values before a jump,
// 1: after it). 1 with the values, or 0 (both -99999) when the surface has no value there.
int iSfSurfaceWidthSlopeAt(const SfSurface* s, double chainage, double* width, double* slope, int jump);
// 1 with the values of the first jump point (flag 1) among the points at the chainage.
int boSfSurfaceJumpPointAt(const SfSurface* s, double chainage, double* width, double* slope);
// 1 when the first point at or after the chainage and the point before it both have jump flag 1.
int boSfSurfaceJumpRunAt(const SfSurface* s, double chainage);
// Removes the points that the straight line between their neighbours reproduces within the
// tolerances. The first and last points and the points of a jump stay.
void vSfSurfaceThinPoints(SfSurface* s, double widthTol, double slopeTol);

// ---- reference heights ----------------------------------------------------------------------------

SfSurfRefHeights* SfSurfRefHeightsCreate();
void vSfSurfRefHeightsDelete(SfSurfRefHeights** list);
void vSfSurfRefHeightsCopy(SfSurfRefHeights* dst, const SfSurfRefHeights* src);
SfSurfRefHeight* pSfSurfRefHeightsFirst(const SfSurfRefHeights* list);
SfSurfRefHeight* pSfSurfRefHeightsLast(const SfSurfRefHeights* list);
inline constexpr auto pSfSurfRefHeightNext = &SfSurfRefHeightList::Next;
inline constexpr auto pSfSurfRefHeightPrev = &SfSurfRefHeightList::Prev;
SfSurfRefHeight* pSfSurfRefHeightsNewBefore(SfSurfRefHeights* list, SfSurfRefHeight* before);
// A new entry at the chainage behind every entry whose chainage is not greater.
SfSurfRefHeight* pSfSurfRefHeightsInsert(SfSurfRefHeights* list, double chainage);
void vSfSurfRefHeightsRemove(SfSurfRefHeights* list, SfSurfRefHeight* e);
void vSfSurfRefHeightCopy(SfSurfRefHeight* dst, const SfSurfRefHeight* src);  // chainage and height
inline constexpr auto iSfSurfRefHeightCompare = &SfSurfRefHeightList::Compare;
SfSurfRefHeight* pSfSurfRefHeightsFindFrom(const SfSurfRefHeights* list, double chainage);
int iSfSurfRefHeightsCount(const SfSurfRefHeights* list);
int iSfSurfRefHeightsIndexOf(const SfSurfRefHeights* list, const SfSurfRefHeight* e);
inline constexpr auto dSfSurfRefHeightGetChainage = &sftable::Get<&SfSurfRefHeight::chainage>;
inline constexpr auto vSfSurfRefHeightSetChainage = &sftable::Set<&SfSurfRefHeight::chainage>;
inline constexpr auto fSfSurfRefHeightGetHeight = &sftable::Get<&SfSurfRefHeight::height>;
inline constexpr auto vSfSurfRefHeightSetHeight = &sftable::Set<&SfSurfRefHeight::height>;
// 1 with the reference height at the chainage (exact or interpolated), else 0.
int boSfSurfRefHeightsGetAt(const SfSurfRefHeights* list, double chainage, float* height);
// Removes entries that their neighbours reproduce; a list left with two zero heights is deleted.
void vSfSurfRefHeightsThin(SfSurfRefHeights** list);

// ---- the families on the design-data root ---------------------------------------------------------

namespace sfdesign {
template <>
struct TableOps<SfSurfGenList> {
  static SfSurfGenList* Create() { return SfSurfGenCreate(); }
  static void Delete(SfSurfGenList** t) { vSfSurfGenDelete(t); }
  static void Copy(SfSurfGenList* dst, const SfSurfGenList* src) { vSfSurfGenCopy(dst, src); }
  static bool HasData(const SfSurfGenList* t) { return boSfSurfGenHasGroups(t) != 0; }
};
}  // namespace sfdesign

using SfDesignSurfGenFamily = sfdesign::Family<SfSurfGenList, &SfDesign::surfGen, &SfDesign::surfGenEdit>;
inline constexpr auto pSfDesignEditSurfGen = &SfDesignSurfGenFamily::Edit;
inline constexpr auto pSfDesignGetSurfGenEdit = &SfDesignSurfGenFamily::GetEdit;
inline constexpr auto pSfDesignCurrentSurfGen = &SfDesignSurfGenFamily::Current;
inline constexpr auto vSfDesignCommitSurfGen = &SfDesignSurfGenFamily::Commit;
inline constexpr auto vSfDesignDiscardSurfGen = &SfDesignSurfGenFamily::Discard;
// Frees the calculated surface list and clears the slot; nothing for a null root.
void vSfDesignFreeCalcSurfGen(SfDesign* d);
