// Mass area and line geometry: the area polygon of an area mass type and the measured line of a line
// mass type in the plane of one section (x the offset, y the height).
//
// A mass type names its member layers in three lists: FLAYERS (from, list kind 0), TOLAYERS (to, 1)
// and AREALAYERS (area, 2). Their member polygons live in one working set (ids of composedpolygon.h)
// inside a working box: the box of the members' lines widened 500.0 down and up, cut by a restriction
// layer or the result lines and narrowed by the flag-8 members. The area lies below the to layers and
// above the from layers; a line mass measures the area layers' line between them, where a stretch
// within 0.0005 of a from or to layer lies on that layer and counts on one side of it at most, so the
// widths of one line above and below another never overlap. CALCTYPE 8 chains its members into one
// ring; CALCTYPE 9 to 11 combine a to and a from ring, or for a combined mass type (COMPOSEDTYPE 1) the
// areas of the mass types its TOMASSES and FMASSES name, by union (9), intersection (10) or
// difference (11).
//
// A combined mass type whose TOMASSES or FMASSES lead back to a mass type already being built gives no
// geometry for that repeated type, so mass types that name each other end instead of recursing.
// Every polygon and line returned is the caller's to delete; every temporary polygon, line and set has
// one owner that frees it on every way out.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geo.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfMassType;
struct SfMassTypeList;
struct SfMassTypeLayerList;

inline constexpr double kSfPlanMassTidy = 0.0025;      // smallest part area and spike size
inline constexpr double kSfPlanMassShortPart = 0.001;  // shortest part of a measured line
inline constexpr double kSfPlanMassShortPart3 = 0.15;  // the same for CALCTYPE 3
inline constexpr double kSfPlanMassOnLayer = 0.0005;   // a measured stretch this near a layer lies on it

// The area polygon: variant 1 with the minimum thickness, variant 0 without. Null when the mass type
// has no box or a must-exist member no line in the section, or when nothing is left.
GrPolygon* SfPlanMassAreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                                 const SfMassType* massType, int variant);
// The measured line of COMPOSEDTYPE 0 or 1; null otherwise or when nothing is left.
GrLine* SfPlanMassMeasureLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                              const SfMassType* massType);

// Building blocks.
// The member polygons of FLAYERS, TOLAYERS and AREALAYERS, ids resolved; true when any was made.
bool boSfPlanMassTypePolygons(const SfDb* db, const SfSection* section, const SfMassType* massType,
                              GrPolygonSet* set, const GeoBox2d& box);
// The polygon of one list's members: priority levels 1 to 5, then the rest, each level its members
// without flag 4 combined with those with it, stacked as a composed layer. Null when none.
GrPolygon* SfPlanListPolygon(const SfDb* db, const GrPolygonSet* set, const GeoBox2d& box,
                             const SfMassTypeLayerList* list, int join);
// The members of one priority level (0: every priority but 1 to 5) and of one flag-4 pass combined by
// the mode, the flag-4 pass by the opposite mode and then, when it intersected, dropped to the box's
// bottom, else filled beside its strips. Null when none.
GrPolygon* SfPlanListPriorityPolygon(const SfDb* db, const GrPolygonSet* set, const GeoBox2d& box,
                                     const SfMassTypeLayerList* list, int priority, int mode, int flag4Pass);
// The flag-2 and flag-32 members of FLAYERS, TOLAYERS and AREALAYERS in turn applied to the polygon,
// which it takes over (see SfPlanRestrictByMembers).
GrPolygon* SfPlanMassTypeRestrict(const SfMassType* massType, GrPolygon* polygon, const GeoBox2d& box,
                                  const SfDb* db, const SfSection* section);
// What the minimum thickness adds below the result: from's inner vertices lifted by MINTHICKNESS, less
// from itself, united with the result and kept within the result's strips. A new polygon, or null.
GrPolygon* SfPlanMinThicknessPolygon(const GrPolygon* result, const GrPolygon* from, const GeoBox2d& box,
                                     const SfMassType* massType);
// The members chained into one polygon (see the source); null below 3 elements.
GrPolygon* SfPlanMemberRingPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                                   const SfMassType* massType, const SfMassTypeLayerList* members,
                                   const GeoBox2d& box);
// CALCTYPE 9 to 11.
GrPolygon* SfPlanCombinedAreaPolygon(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                                     const SfMassType* massType, const GeoBox2d& box, int variant);
// The union of the area polygons (of at least 3 vertices) of the mass types of the ids.
GrPolygon* SfPlanMassesUnion(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                             const GeoBox2d& box, const std::vector<uint32_t>* ids, int variant);
// The area layers' line: the ring of AREALAYERS for AREALAYERSJOIN 2, else the outline of the area
// list polygon without its bottom; an open line, null below 2 elements.
GrLine* SfPlanAreaLayersLine(const SfDb* db, const GrPolygonSet* set, const SfSection* section,
                             const SfMassTypeList* list, const SfMassType* massType,
                             const SfMassTypeLayerList* areaLayers, const GeoBox2d& box);
GrLine* SfPlanMassLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                       const SfMassType* massType);
GrLine* SfPlanCombinedMassLine(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                               const SfMassType* massType);
