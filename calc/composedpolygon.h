// Composed-layer polygons: the member lines named by a list of layer references turned into one host
// polygon in the plane of a section (x the offset, y the height).
//
// Each member gives one polygon in a working polygon set: the body below its line (or, for a group
// id, the group's polygon) inside the working box, closed at the box's bottom; a polygon made without
// the below rule also fills the full box height beside the line. The member polygons are merged by
// the members' priority: priorities 1 to 5 level by level, then every other priority (0 among them)
// as the last level; within a level by the list's join (1 union, else intersection); each later level
// is stacked onto the result through the vertical strips the result covers. Members with flag 2 or 32
// then restrict the result to (or outside of) the x ranges of their own bodies, and the result is
// tidied: parts and spikes below 0.0025 go.
//
// Member polygon ids are unique inside one working set: they are built from the list kind (0 from-,
// 1 to-, 2 area layers; a composed layer uses 2), the member's position in its list and the kind of its
// (resolved) layer id, and never leave the set. Every polygon or set returned is the caller's to
// delete; a polygon handed in to be restricted is taken over and freed on every way out.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfMassTypeLayer;
struct SfMassTypeLayerList;

inline constexpr unsigned kSfPlanMemberRestrict = 2;      // keep only the member's x ranges
inline constexpr unsigned kSfPlanMemberPolygonSide = 4;   // the member's polygon lies on the other side
inline constexpr unsigned kSfPlanMemberReverse = 16;      // the member's line runs the other way
inline constexpr unsigned kSfPlanMemberExclude = 32;      // keep only what lies beside the member's x ranges

// Id of a member's polygon in a working set: unique for every list kind (0 to 2) and position, -1 for
// a position beyond what an id can hold.
int iSfPlanMemberPolygonId(int listKind, int index, SfLayerId id);

// The union of the extents of the members' section lines, each restricted by the member's code ranges
// (name) and flag selection (text); false when no line had an extent.
bool boSfPlanMembersExtent(const SfSection* section, GeoBox2d* box, const SfMassTypeLayerList* list);
// A standalone copy of the member's line: for kinds 1, 3 and 8 with a name or text only the points
// they select, moved in parallel by the offset for method 2. Null when nothing could be copied (a flag
// selection that is no number selects nothing).
SfSectionLine* SfPlanMemberLineCopy(const SfSectionLine* line, const SfMassTypeLayer* ref);
// A standalone copy of the line: with select, only the points the member's name and text select
// (null when the selection text is no number); otherwise the whole line.
SfSectionLine* SfPlanMemberSelectedCopy(const SfSectionLine* line, const SfMassTypeLayer* ref, bool select);
// Fills an empty polygon from a copy of the member's line: for kinds 1, 3 and 8 with a name or text
// only the points they select, moved in parallel by the offset for method 2, reversed for flag 16;
// below or not as asked, closed at the box's bottom. False when no polygon could be filled.
bool boSfPlanMemberLinePolygon(GrPolygon* polygon, const SfSectionLine* line, const SfMassTypeLayer* ref,
                               const GeoBox2d& box, int below);
// Adds one polygon per member with a line (or a group id) to the set, under its member polygon id;
// method 1 with an offset lifts the polygon's inner vertices by it. True when any polygon was made.
bool boSfPlanMemberPolygons(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list, int join,
                            int listKind, int noPhysicalRule, GrPolygonSet* set, const GeoBox2d& box, int resolve);
// The member polygons of a composed layer (list kind 2, no physical rule, ids as they are); null when
// no member gave one.
GrPolygonSet* SfPlanMemberPolygonSet(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list,
                                     const GeoBox2d& box, int join);
// Applies the members with flag 2 or 32 to the polygon, which it takes over: the result (a polygon
// that is the caller's) or null when a member holds both flags, a restricting polygon cannot be made
// or nothing is left.
GrPolygon* SfPlanRestrictByMembers(const SfMassTypeLayerList* list, GrPolygon* polygon, const GeoBox2d& box,
                                   const SfDb* db, const SfSection* section, int resolve);
// The vertical strips over the parts of an earlier result, through which later levels are stacked onto
// it; null when the result has no part of width.
GrPolygon* SfPlanStackStrips(const GrPolygon* result, const GeoBox2d& box, int join);
// Stacks a level polygon onto the result so far, taking both over: without a result the level becomes
// it; else the level is first clipped with the result's strips (minus for join 1, else union) and then
// combined with the result (union for join 1, else intersection). Null when the combination fails.
GrPolygon* SfPlanStackOnto(GrPolygon* result, GrPolygon* level, const GeoBox2d& box, int join);

// The composed polygon of the list in the section; null when no member line has an extent, a member
// that must exist has no line, or nothing is left.
GrPolygon* SfPlanComposedLayerPolygon(const SfDb* db, const SfSection* section, const SfMassTypeLayerList* list);
