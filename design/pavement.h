// The PAVEMENT table of the design data: chainage sections along the road, one list for soil and one
// for rock, each naming a pavement package by id; the packages with their per-surface layer
// thicknesses, surface edges, gradually changing layers and per-side edge settings; the sub-grade
// appearings; and three cut-antifreeze settings.
//
// Invariants:
// - Sections are range records (from, to, package id) kept in ascending from by the insert operation
//   or the sort; finding by chainage uses closed intervals compared exactly.
// - Packages own their name, surfaces, surface edges and gradual layers; the table owns its packages
//   and its appearings list. Copies are deep; a copy onto itself changes nothing.
// - Surfaces are ordered by number (leftmost first), surface edges by surface number and gradual
//   layers by layer number as long as they come in through the add operations; equal keys keep the
//   order they came in.
// - Layer slots: ten per-layer values (THICKNESS, MAXTHICKNESS, WIDTH, SLOPE, UNDERMEDIAN) indexed 0 to
//   9 by pavement layer code (iSfPavementLayerIndex). Codes 2 and 10 have indexes 10 and 11 but no
//   slot, as has every unknown code (-1): a per-slot read of such an index gives -99999 (0 for the
//   UNDERMEDIAN flags) and a write is ignored.
// - Thickness markers: 999999 takes the value of the next surface inward; -999999 and 1000001 are
//   handed back unchanged by the thickness sums. A real value is defined and none of the three.
// - Sides: side 1 is left, any other side right. Section kinds: 0 soil, any other value rock.
//
// Readers given a null table, package or record give null, 0, -1 or -99999; mutators do nothing.
#pragma once

#include <cstdint>

#include "design/design.h"
#include "design/tableshape.h"

inline constexpr int kSfPavementSlots = 10;                // per-layer values of a surface or edge
inline constexpr double kSfPavementInherit = 999999.0;     // value of the next surface inward
inline constexpr double kSfPavementMarkLow = -999999.0;    // marker handed back by the sums
inline constexpr double kSfPavementMarkHigh = 1000001.0;   // marker handed back by the sums

struct SfPavementSection {
  SLinkNode link;   // next section
  double from;      // start chainage
  double to;        // end chainage
  int32_t package;  // id of the package laid here
};

struct SfPavementSurface {
  DLinkNode link;                            // neighbours, leftmost first
  SfCode number;                             // surface number (part code), negative on the left
  double minThick;                           // MINTHICKNESS
  double thickness[kSfPavementSlots];        // THICKNESS per layer slot
  double maxThick[kSfPavementSlots];         // MAXTHICKNESS per layer slot
  int32_t source;                            // set by the calculation: 0 soil, 1 rock; not in the file
};

struct SfPavementSurfEdge {
  SLinkNode link;                      // next edge
  SfCode surface;                      // surface number
  int32_t code;                        // CODE: 1 and 3 left edges, 2 and 4 right edges
  double width[kSfPavementSlots];      // WIDTH per layer slot
  double slope[kSfPavementSlots];      // SLOPE per layer slot
};

struct SfPavementGradLayer {
  SLinkNode link;        // next layer
  int32_t layer;         // layer number
  double extraWidth;     // EXTRAWIDTH
  double gradient;       // GRADIENT
  double transGradient;  // TRANSITIONGRADIENT
  uint8_t thinnerExt;    // THINNEREXTENSION
};

struct SfPavementPackage {
  SLinkNode link;                           // next package
  int32_t id;                               // package id, named by the sections
  char* name;                               // owned; null when none
  int32_t underMedian[kSfPavementSlots];    // UNDERMEDIAN per layer slot
  int32_t edgeToTerrain[2];                 // OUTEREDGETOTERRAIN, left and right
  double edgeTerrSlope[2];                  // OUTEREDGETOTERRAINSLOPE, left and right
  int32_t useSurfEdge[2];                   // USESURFACEEDGE, left and right
  int32_t edgeToBlast[2];                   // OUTEREDGETODEEPROCKBLAST, left and right
  double excavSlope[2];                     // EXCAVATIONSLOPE, left and right
  DLinkList surfaces;                       // SfPavementSurface in ascending number
  SLinkList surfEdges;                      // SfPavementSurfEdge in ascending surface number
  SLinkList gradLayers;                     // SfPavementGradLayer in ascending layer number
};

struct SfPavementAppearing {
  DLinkNode link;  // neighbours
  double from;     // start chainage
  double to;       // end chainage
  int32_t flag;    // 1 where the sub-grade is of the given type, else 0
};

struct SfPavementAppearings {
  DLinkList list;  // SfPavementAppearing in ascending from
};

struct SfPavement {
  SLinkList soil;                    // SfPavementSection on soil
  SLinkList rock;                    // SfPavementSection on rock
  SLinkList packages;                // SfPavementPackage in ascending id
  SfPavementAppearings* appearings;  // owned; null when none
  uint8_t cutAfFilling;              // CUTANTIFREEZEFILLING, 0 after reset
  double cutAfMinFill;               // CUTANTIFREEZEMINFILLHEIGHT, -99999 after reset
  uint8_t cutAfRockBlast;            // CUTANTIFREEZEDEEPROCKBLAST, 0 after reset
};

// ---- layer slots and thickness values -------------------------------------------------------------

// 50, 51, 52, 60, 61, 62, 70, 71, 72, 73 give 0 to 9; 2 gives 10 and 10 gives 11 (no slot); others -1.
int iSfPavementLayerIndex(int layerCode);
// The inverse of iSfPavementLayerIndex for 0 to 11; -2 for any other index.
int iSfPavementLayerCode(int index);
// Whether a layer index names one of the ten slots.
inline bool boSfPavementSlotIsValid(int index) { return index >= 0 && index < kSfPavementSlots; }
// 1 when t is defined and none of the markers 999999, -999999 and 1000001 (within 1e-5).
int boSfPavementThicknessIsValue(double t);
// 1 gives 2, 2 gives 6, 3 gives 1, 4 gives 4, 5 gives 0, 6 gives 3, 7 gives 5; any other value -1.
int iSfPavementRemapCode(int n);

// ---- the table ------------------------------------------------------------------------------------

SfPavement* SfPavementCreate();  // empty lists, reset settings; null when memory is exhausted
void vSfPavementDelete(SfPavement** t);
// Removes all sections and packages, frees the appearings list and resets the settings.
void vSfPavementClear(SfPavement* t);
void vSfPavementReset(SfPavement* t);  // the three cut-antifreeze settings only
// dst becomes a deep copy of src (settings, sections, packages, appearings).
void vSfPavementCopy(SfPavement* dst, const SfPavement* src);
// Sorts the soil and rock sections by from, then the contents of every package.
void vSfPavementSort(SfPavement* t);
// 1 when the table holds a soil section, a rock section or a package.
int boSfPavementHasData(const SfPavement* t);

// The settings; the flags read 0 and the height -99999 for a null table.
int boSfPavementGetCutAfFilling(const SfPavement* t);
void vSfPavementSetCutAfFilling(SfPavement* t, int on);
inline constexpr auto dSfPavementGetCutAfMinFill = &sftable::Get<&SfPavement::cutAfMinFill>;
inline constexpr auto vSfPavementSetCutAfMinFill = &sftable::Set<&SfPavement::cutAfMinFill>;
int boSfPavementGetCutAfRockBlast(const SfPavement* t);
void vSfPavementSetCutAfRockBlast(SfPavement* t, int on);
SfPavementAppearings* pSfPavementGetAppearings(const SfPavement* t);
// Stores the pointer; the previous list is not freed (the caller that set it takes it back).
void vSfPavementSetAppearings(SfPavement* t, SfPavementAppearings* list);

// ---- sections (kind 0 soil, any other rock) -------------------------------------------------------

using SfPavementSectionList = sftable::RangeList<SfPavementSection, SLinkList>;

SfPavementSection* pSfPavementFirstSection(const SfPavement* t, int kind);
SfPavementSection* pSfPavementLastSection(const SfPavement* t, int kind);
inline constexpr auto pSfPavementSectionNext = &SfPavementSectionList::Next;
// The section before s, searched from the head; null for the first section or one not in the list.
SfPavementSection* pSfPavementSectionPrev(const SfPavement* t, int kind, const SfPavementSection* s);
// A zeroed section in front of before, appended when before is null.
SfPavementSection* pSfPavementNewSection(SfPavement* t, SfPavementSection* before, int kind);
// A new section (from, 0.0) behind every section whose from is not greater.
SfPavementSection* pSfPavementInsertSection(SfPavement* t, double from, int kind);
void vSfPavementRemoveSection(SfPavement* t, SfPavementSection* s, int kind);
void vSfPavementSectionCopy(SfPavementSection* dst, const SfPavementSection* src);  // range and package id
inline constexpr auto iSfPavementSectionCompare = &SfPavementSectionList::Compare;
void vSfPavementSortSections(SfPavement* t, int kind);
int iSfPavementSectionIndexOf(const SfPavement* t, const SfPavementSection* s, int kind);
inline constexpr auto pSfPavementSectionGetRange = &SfPavementSectionList::GetRange;
inline constexpr auto vSfPavementSectionSetRange = &SfPavementSectionList::SetRange;
inline constexpr auto iSfPavementSectionGetPackage = &sftable::Get<&SfPavementSection::package>;
inline constexpr auto vSfPavementSectionSetPackage = &sftable::Set<&SfPavementSection::package>;
// The first section with from <= x <= to.
SfPavementSection* pSfPavementFindSection(const SfPavement* t, double x, int kind);
// Walking back from the last section, the first whose to <= x.
SfPavementSection* pSfPavementSectionEndingBefore(const SfPavement* t, double x, int kind);
// The first section whose from >= x.
SfPavementSection* pSfPavementSectionStartingAfter(const SfPavement* t, double x, int kind);
// The package named by the section containing x; null when no section contains x or no package has
// the id.
SfPavementPackage* pSfPavementPackageAt(const SfPavement* t, double x, int kind);

// ---- packages -------------------------------------------------------------------------------------

SfPavementPackage* pSfPavementFirstPackage(const SfPavement* t);
SfPavementPackage* pSfPavementPackageNext(const SfPavementPackage* p);
// A zeroed package with empty lists in front of before, appended when before is null.
SfPavementPackage* pSfPavementNewPackage(SfPavement* t, SfPavementPackage* before);
// A new package of the id in front of the first package whose id is strictly greater.
SfPavementPackage* pSfPavementAddPackage(SfPavement* t, int id);
// Clears the package and unlinks and frees it; nothing when it is not in the table.
void vSfPavementRemovePackage(SfPavement* t, SfPavementPackage* p);
int iSfPavementPackageIndexOf(const SfPavement* t, const SfPavementPackage* p);
// One more than the largest id, at least 1.
int iSfPavementNextPackageId(const SfPavement* t);
SfPavementPackage* pSfPavementFindPackage(const SfPavement* t, int id);
// The first package whose name equals name exactly; null for a null or empty name.
SfPavementPackage* pSfPavementFindPackageByName(const SfPavement* t, const char* name);

// A standalone package with empty lists; null when memory is exhausted.
SfPavementPackage* SfPavementPackageCreate();
// Removes all surfaces, gradual layers and surface edges and frees the name.
void vSfPavementPackageClear(SfPavementPackage* p);
// Clears and releases a standalone package.
void vSfPavementPackageDelete(SfPavementPackage* p);
// dst's contents become a deep copy of src's; dst keeps its place in its list.
void vSfPavementPackageCopy(SfPavementPackage* dst, const SfPavementPackage* src);
// Sorts every package's surfaces, gradual layers and surface edges.
void vSfPavementSortPackages(SfPavement* t);

inline constexpr auto iSfPavementPackageGetId = &sftable::Get<&SfPavementPackage::id>;
inline constexpr auto vSfPavementPackageSetId = &sftable::Set<&SfPavementPackage::id>;
const char* sSfPavementPackageGetName(const SfPavementPackage* p);  // null when none
// Stores a copy; a null or empty name frees it.
void vSfPavementPackageSetName(SfPavementPackage* p, const char* name);
int iSfPavementPackageGetUnderMedian(const SfPavementPackage* p, int index);  // 0 outside 0 to 9
void vSfPavementPackageSetUnderMedian(SfPavementPackage* p, int index, int flag);
int iSfPavementPackageUnderMedianOf(const SfPavementPackage* p, int layerCode);  // 0 without a slot
void vSfPavementPackageUnderMedianOn(SfPavementPackage* p);  // all ten 1
void vSfPavementPackageCopyUnderMedian(SfPavementPackage* dst, const SfPavementPackage* src);
int boSfPavementPackageUnderMedianUniform(const SfPavementPackage* p);  // 1 when all ten are equal

// Per side: side 1 left, any other side right.
int iSfPavementPackageGetEdgeToTerrain(const SfPavementPackage* p, int side);
void vSfPavementPackageSetEdgeToTerrain(SfPavementPackage* p, int side, int v);
double dSfPavementPackageGetEdgeTerrSlope(const SfPavementPackage* p, int side);
void vSfPavementPackageSetEdgeTerrSlope(SfPavementPackage* p, int side, double v);
int iSfPavementPackageGetUseSurfEdge(const SfPavementPackage* p, int side);
void vSfPavementPackageSetUseSurfEdge(SfPavementPackage* p, int side, int v);
int iSfPavementPackageGetEdgeToBlast(const SfPavementPackage* p, int side);
void vSfPavementPackageSetEdgeToBlast(SfPavementPackage* p, int side, int v);
double dSfPavementPackageGetExcavSlope(const SfPavementPackage* p, int side);
void vSfPavementPackageSetExcavSlope(SfPavementPackage* p, int side, double v);

// ---- surfaces of a package ------------------------------------------------------------------------

SfPavementSurface* pSfPavementPackageFirstSurface(const SfPavementPackage* p);
SfPavementSurface* pSfPavementPackageLastSurface(const SfPavementPackage* p);
SfPavementSurface* pSfPavementSurfaceNext(const SfPavementSurface* s);
SfPavementSurface* pSfPavementSurfacePrev(const SfPavementSurface* s);
SfPavementSurface* pSfPavementPackageNthSurface(const SfPavementPackage* p, int n);  // 0-based
int iSfPavementPackageSurfaceCount(const SfPavementPackage* p);
int iSfPavementSurfaceIndexOf(const SfPavementPackage* p, const SfPavementSurface* s);
// A zeroed surface in front of before, appended when before is null.
SfPavementSurface* pSfPavementPackageNewSurface(SfPavementPackage* p, SfPavementSurface* before);
// A new surface of the number in front of the first surface whose number is strictly greater.
SfPavementSurface* pSfPavementPackageAddSurface(SfPavementPackage* p, SfCode number);
void vSfPavementPackageRemoveSurface(SfPavementPackage* p, SfPavementSurface* s);
SfPavementSurface* pSfPavementPackageFindSurface(const SfPavementPackage* p, SfCode number);
// Replaces dst's surfaces by copies of src's.
void vSfPavementPackageCopySurfaces(SfPavementPackage* dst, const SfPavementPackage* src);
// Number, MINTHICKNESS, source tag, THICKNESS and MAXTHICKNESS; the links stay.
void vSfPavementSurfaceCopy(SfPavementSurface* dst, const SfPavementSurface* src);
// Comparator over record pointers by number: 1 greater, 0 equal, -1 smaller.
int iSfPavementSurfaceCompare(const void* a, const void* b);
void vSfPavementPackageSortSurfaces(SfPavementPackage* p);
int boSfPavementSurfaceSameNumber(const SfPavementSurface* a, const SfPavementSurface* b);
// Same number and all ten THICKNESS values equal within 1e-5.
int boSfPavementSurfaceSameThickness(const SfPavementSurface* a, const SfPavementSurface* b);
// 1 when all ten THICKNESS values are 0 or undefined (within 1e-5).
int boSfPavementSurfaceIsEmpty(const SfPavementSurface* s);

inline constexpr auto iSfPavementSurfaceGetNumber = &sftable::Get<&SfPavementSurface::number>;
inline constexpr auto vSfPavementSurfaceSetNumber = &sftable::Set<&SfPavementSurface::number>;
inline constexpr auto dSfPavementSurfaceGetMinThick = &sftable::Get<&SfPavementSurface::minThick>;
inline constexpr auto vSfPavementSurfaceSetMinThick = &sftable::Set<&SfPavementSurface::minThick>;
inline constexpr auto iSfPavementSurfaceGetSource = &sftable::Get<&SfPavementSurface::source>;
inline constexpr auto vSfPavementSurfaceSetSource = &sftable::Set<&SfPavementSurface::source>;
// Slot values (index 0 to 9; other indexes read -99999 and ignore writes).
double dSfPavementSurfaceGetThickness(const SfPavementSurface* s, int index);
void vSfPavementSurfaceSetThickness(SfPavementSurface* s, int index, double v);
double dSfPavementSurfaceGetMaxThick(const SfPavementSurface* s, int index);
void vSfPavementSurfaceSetMaxThick(SfPavementSurface* s, int index, double v);

// ---- gradually changing layers of a package (keyed by layer number) -------------------------------

SfPavementGradLayer* pSfPavementPackageFirstGradLayer(const SfPavementPackage* p);
SfPavementGradLayer* pSfPavementGradLayerNext(const SfPavementGradLayer* g);
SfPavementGradLayer* pSfPavementPackageNewGradLayer(SfPavementPackage* p, SfPavementGradLayer* before);
// In front of the first layer whose number is strictly greater.
SfPavementGradLayer* pSfPavementPackageAddGradLayer(SfPavementPackage* p, int layer);
SfPavementGradLayer* pSfPavementPackageFindGradLayer(const SfPavementPackage* p, int layer);
void vSfPavementPackageCopyGradLayers(SfPavementPackage* dst, const SfPavementPackage* src);
// Layer number, EXTRAWIDTH, GRADIENT, TRANSITIONGRADIENT and THINNEREXTENSION; the link stays.
void vSfPavementGradLayerCopy(SfPavementGradLayer* dst, const SfPavementGradLayer* src);
int iSfPavementGradLayerCompare(const void* a, const void* b);
void vSfPavementPackageSortGradLayers(SfPavementPackage* p);
void vSfPavementPackageRemoveGradLayer(SfPavementPackage* p, SfPavementGradLayer* g);
int iSfPavementGradLayerIndexOf(const SfPavementPackage* p, const SfPavementGradLayer* g);

inline constexpr auto iSfPavementGradLayerGetLayer = &sftable::Get<&SfPavementGradLayer::layer>;
inline constexpr auto vSfPavementGradLayerSetLayer = &sftable::Set<&SfPavementGradLayer::layer>;
inline constexpr auto dSfPavementGradLayerGetExtraWidth = &sftable::Get<&SfPavementGradLayer::extraWidth>;
inline constexpr auto vSfPavementGradLayerSetExtraWidth = &sftable::Set<&SfPavementGradLayer::extraWidth>;
inline constexpr auto dSfPavementGradLayerGetGradient = &sftable::Get<&SfPavementGradLayer::gradient>;
inline constexpr auto vSfPavementGradLayerSetGradient = &sftable::Set<&SfPavementGradLayer::gradient>;
inline constexpr auto dSfPavementGradLayerGetTransGradient = &sftable::Get<&SfPavementGradLayer::transGradient>;
inline constexpr auto vSfPavementGradLayerSetTransGradient = &sftable::Set<&SfPavementGradLayer::transGradient>;
int boSfPavementGradLayerGetThinnerExt(const SfPavementGradLayer* g);  // 0 for a null layer
void vSfPavementGradLayerSetThinnerExt(SfPavementGradLayer* g, int on);

// ---- surface edges of a package (keyed by surface number) -----------------------------------------

SfPavementSurfEdge* pSfPavementPackageFirstSurfEdge(const SfPavementPackage* p);
SfPavementSurfEdge* pSfPavementSurfEdgeNext(const SfPavementSurfEdge* e);
SfPavementSurfEdge* pSfPavementPackageLastSurfEdge(const SfPavementPackage* p);
// The edge before e, searched from the head; null for the first edge or one not in the package.
SfPavementSurfEdge* pSfPavementPackagePrevSurfEdge(const SfPavementPackage* p, const SfPavementSurfEdge* e);
SfPavementSurfEdge* pSfPavementPackageNewSurfEdge(SfPavementPackage* p, SfPavementSurfEdge* before);
// In front of the first edge whose surface number is strictly greater.
SfPavementSurfEdge* pSfPavementPackageAddSurfEdge(SfPavementPackage* p, SfCode number);
SfPavementSurfEdge* pSfPavementPackageFindSurfEdge(const SfPavementPackage* p, SfCode number);
void vSfPavementPackageCopySurfEdges(SfPavementPackage* dst, const SfPavementPackage* src);
// Surface number, CODE, WIDTH and SLOPE; the link stays.
void vSfPavementSurfEdgeCopy(SfPavementSurfEdge* dst, const SfPavementSurfEdge* src);
int iSfPavementSurfEdgeCompare(const void* a, const void* b);
void vSfPavementPackageSortSurfEdges(SfPavementPackage* p);
void vSfPavementPackageRemoveSurfEdge(SfPavementPackage* p, SfPavementSurfEdge* e);
int iSfPavementSurfEdgeIndexOf(const SfPavementPackage* p, const SfPavementSurfEdge* e);

inline constexpr auto iSfPavementSurfEdgeGetSurface = &sftable::Get<&SfPavementSurfEdge::surface>;
inline constexpr auto vSfPavementSurfEdgeSetSurface = &sftable::Set<&SfPavementSurfEdge::surface>;
inline constexpr auto iSfPavementSurfEdgeGetCode = &sftable::Get<&SfPavementSurfEdge::code>;
inline constexpr auto vSfPavementSurfEdgeSetCode = &sftable::Set<&SfPavementSurfEdge::code>;
// Slot values (index 0 to 9; other indexes read -99999 and ignore writes).
double dSfPavementSurfEdgeGetWidth(const SfPavementSurfEdge* e, int index);
void vSfPavementSurfEdgeSetWidth(SfPavementSurfEdge* e, int index, double v);
double dSfPavementSurfEdgeGetSlope(const SfPavementSurfEdge* e, int index);
void vSfPavementSurfEdgeSetSlope(SfPavementSurfEdge* e, int index, double v);
// 1 for edge codes 1 and 3, 2 for 2 and 4, -1 otherwise.
int iSfPavementSurfEdgeCodeSide(int code);

// ---- appearings (a range table on a doubly linked list) -------------------------------------------

SfPavementAppearings* SfPavementAppearingsCreate();  // null when memory is exhausted
void vSfPavementAppearingsClear(SfPavementAppearings* list);
void vSfPavementAppearingsDelete(SfPavementAppearings** list);
// Replaces dst's entries by copies of src's.
void vSfPavementAppearingsCopy(SfPavementAppearings* dst, const SfPavementAppearings* src);
SfPavementAppearing* pSfPavementAppearingFirst(const SfPavementAppearings* list);
SfPavementAppearing* pSfPavementAppearingsLast(const SfPavementAppearings* list);
SfPavementAppearing* pSfPavementAppearingNext(const SfPavementAppearing* e);
SfPavementAppearing* pSfPavementAppearingPrev(const SfPavementAppearing* e);
// A zeroed entry in front of before, appended when before is null.
SfPavementAppearing* pSfPavementAppearingNewBefore(SfPavementAppearings* list, SfPavementAppearing* before);
// A new entry (from, 0.0) behind every entry whose from is not greater.
SfPavementAppearing* pSfPavementAppearingInsert(SfPavementAppearings* list, double from);
// Comparator over record pointers by from: 1 greater, 0 equal within 1e-5, else -1.
int iSfPavementAppearingCompare(const void* a, const void* b);
void vSfPavementAppearingsRemove(SfPavementAppearings* list, SfPavementAppearing* e);
// The first entry with from <= x <= to.
SfPavementAppearing* pSfPavementAppearingFindAt(const SfPavementAppearings* list, double x);
double* pSfPavementAppearingGetRange(double* range, const SfPavementAppearing* e);
void vSfPavementAppearingSetRange(SfPavementAppearing* e, const double* range);
inline constexpr auto iSfPavementAppearingGetFlag = &sftable::Get<&SfPavementAppearing::flag>;
inline constexpr auto vSfPavementAppearingSetFlag = &sftable::Set<&SfPavementAppearing::flag>;
// The flag of the entry containing x; -1 when none does.
int iSfPavementAppearingFlagAt(const SfPavementAppearings* list, double x);
int iSfPavementAppearingsIndexOf(const SfPavementAppearings* list, const SfPavementAppearing* e);

// ---- other operations -----------------------------------------------------------------------------

// Removes the surface of the number, and the surface edge of that number, from every package that
// has the surface.
void vSfPavementRemoveSurfaceNumber(SfPavement* t, SfCode number);
// In every package, for the left side and then the right: while the innermost surface of major code 0
// on the side holds 999999 (exactly) in all ten THICKNESS slots, where slots 5 and 8 may also hold 0,
// removes it.
void vSfPavementDropEmptyInnerSurfaces(SfPavement* t);
inline constexpr auto vSfPavementDropEmptyInner = &vSfPavementDropEmptyInnerSurfaces;

// ---- the family on the design-data root -----------------------------------------------------------

namespace sfdesign {
template <>
struct TableOps<SfPavement> {
  static SfPavement* Create() { return SfPavementCreate(); }
  static void Delete(SfPavement** t) { vSfPavementDelete(t); }
  static void Copy(SfPavement* dst, const SfPavement* src) { vSfPavementCopy(dst, src); }
  static bool HasData(const SfPavement* t) { return boSfPavementHasData(t) != 0; }
};
}  // namespace sfdesign

using SfDesignPavementFamily = sfdesign::Family<SfPavement, &SfDesign::pavement, &SfDesign::pavementEdit>;
inline constexpr auto pSfDesignEditPavement = &SfDesignPavementFamily::Edit;
inline constexpr auto pSfDesignGetPavementEdit = &SfDesignPavementFamily::GetEdit;
inline constexpr auto vSfDesignCommitPavement = &SfDesignPavementFamily::Commit;
inline constexpr auto vSfDesignDiscardPavement = &SfDesignPavementFamily::Discard;
// 1 when the committed PAVEMENT table exists and holds a soil section, a rock section or a package.
int boSfDesignHasPavement(const SfDesign* d);
