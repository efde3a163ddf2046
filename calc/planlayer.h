// Layer classes, measures and extents shared by the polygon and mass functions of road layers.
//
// The class of a mass type says what its quantity is: 0 an area, 1 a width, 2 a length, 3 a height,
// -1 none. Lines and polygons are measured part by part (a part is a run of elements between part
// starts): a width is a part's x extent, a length its length along the line, a height its y extent.
// An area counts outer parts positive and holes negative, whatever direction a ring happens to run.
// Boxes are in the section plane (x the offset, y the height) and start empty. Layer references of
// the mass-type lists are resolved to the road database's theoretical and physical kinds; flag 1 of a
// reference says its line must exist, flag 8 that it limits the box.
#pragma once

#include <string>

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfMassType;
struct SfMassTypeList;
struct SfMassTypeLayerList;
struct SfLayerNameList;
struct SfChainTypeRegistry;

inline constexpr int kSfPlanClassArea = 0;
inline constexpr int kSfPlanClassWidth = 1;
inline constexpr int kSfPlanClassLength = 2;
inline constexpr int kSfPlanClassHeight = 3;
inline constexpr int kSfPlanClassNone = -1;

inline constexpr unsigned kSfPlanLayerMustExist = 1;  // the member's line must exist
inline constexpr unsigned kSfPlanLayerLimits = 8;     // the member limits the box

// The pipes of a section stand as the theoretical group 97.
SfLayerId lSfPlanPipeGroupId();

// Class of a mass type in its list (the list may be null).
int iSfPlanLayerTypeClass(const SfMassTypeList* list, const SfMassType* massType);

// Measures of one part (mode 1 width, 2 length, 3 height, others 0.0) and of the whole line.
bool boSfPlanPartExtent(const GrLine* line, const GrElm* partStart, GeoBox2d* box);
double dSfPlanPartMeasure(const GrLine* line, const GrElm* partStart, int mode);
double dSfPlanLineMeasure(const GrLine* line, int mode);
// The parts' x centres averaged with their measures as weights; 0.0 when the measures add up to 0.
double dSfPlanLineMeanOffset(const GrLine* line, int mode);

// Area of one part of a polygon, positive for an outer part and negative for a hole, by how many of
// the polygon's other parts hold it (an odd count makes a hole).
double dSfPlanPolygonPartArea(const GrPolygon* polygon, const GrElm* partStart);
// Parts of a polygon that carry a value of the mass type's class: every part, or for an area only the
// outer parts.
int iSfPlanPolygonPartCount(const SfMassTypeList* list, const SfMassType* massType, const GrPolygon* polygon);
// The value of the index-th part with a positive value (for an area, with the holes that directly
// follow it taken off), with that part's box, its first element and the first element after it (and
// its holes); 0.0 when there is no such part.
double dSfPlanPolygonPartValue(const SfMassTypeList* list, const SfMassType* massType, const GrPolygon* polygon,
                               int index, GeoBox2d* box, GrElm** part, GrElm** nextPart);

// Box of a group of layers in a section: for the pipe group the box of the section's pipes (from a
// pipe-trench builder made for the road database with the given chain-type registry, none by default),
// otherwise the union of the extents (with the code ranges and the optional flag selection) of the
// section lines the group covers. True when the box is not empty.
bool boSfPlanGroupExtent(const SfDb* db, const SfSection* section, GeoBox2d* box, const char* selection,
                         SfLayerId groupId, const SfLayerNameList* layerNames, const std::string* flagSelection,
                         const SfChainTypeRegistry* registry = nullptr);
// RESLINELEFT and RESLINERIGHT: where the section crosses those alignment lines becomes the box's
// minimum and maximum x.
void vSfPlanBoxFromResultLines(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box);
// Box of the members of one list: the theoretical members give it, the physical ones widen its height
// (and give its x range when no theoretical member had one); then 500.0 down and up. False without
// any extent.
bool boSfPlanListExtent(const SfDb* db, const SfSection* section, const SfMassType* massType,
                        const SfMassTypeLayerList* list, GeoBox2d* box);
// The x range of the box narrowed to the extent of the AREALAYERS when they have one.
void vSfPlanNarrowToAreaLayers(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box);
// The list-extent rule over FLAYERS, TOLAYERS and AREALAYERS together.
bool boSfPlanMassTypeExtent(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box);
// True without a box for a composed mass type, else boSfPlanMassTypeExtent.
bool boSfPlanMassTypeBox(const SfDb* db, const SfSection* section, const SfMassType* massType, GeoBox2d* box);
// Box of the lines of FMASSES and TOMASSES in the line set, then 500.0 down and up; true when a line
// was found.
bool boSfPlanMassLinesExtent(const SfMassType* massType, const GrLineSet* lines, GeoBox2d* box);

// Presence: every flag-1 member has its line (or, for a group, some line of the group) in the
// section; an empty list passes.
bool boSfPlanCollectLayerLines(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list,
                               int resolve);
bool boSfPlanMassTypeHasLines(const SfDb* db, const SfSection* section, const SfMassType* massType);
// Some flag-8 member has its line in the section; false for a list without one.
bool boSfPlanHasLayerLine8(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list, int resolve);
bool boSfPlanMassTypeHasLine8(const SfDb* db, const SfSection* section, const SfMassType* massType);
// Narrows the box's x range to the extent of every flag-8 member that has one.
void vSfPlanCollectComposedLines(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list,
                                 GeoBox2d* box, int resolve);
void vSfPlanMassTypeNarrowToLine8(const SfDb* db, const SfSection* section, const SfMassType* massType,
                                  GeoBox2d* box);
