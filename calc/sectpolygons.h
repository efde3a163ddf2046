// Section area polygons: host polygons in the plane of one section (x the offset, negative left; y the
// height) made from its section lines.
//
// A line polygon is the area below (or above) a line inside a box; a corridor polygon the one around a
// single line; the area polygons of a physical kind hold one polygon per layer group, merged from the
// bodies under the kind's lines by group and priority. Arcs become chords of 0.001 before any polygon
// is built, the host overlay combines them, and a polygon is normalised only after it was combined.
//
// Sets made here hold one polygon per source line, its id the file layer code of the line (kind + 10 *
// number); after merging, group g (1 to 5) carries number 1, 6, 11, 16 or 21. Edges that lie on the
// fill height of a below polygon are invisible (element kind 97): an invisible element ends a part of
// a host polygon, so such edges are only marked where every part still closes along the fill height
// and the polygon's region stays the same. Every polygon or set returned is the caller's to delete.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfLayerNameList;
struct SfMassTypeLayer;
struct SfChainTypeRegistry;

inline constexpr double kSfPlanChordTol = 0.001;     // arcs become chords within this
inline constexpr double kSfPlanBoxMargin = 500.0;    // area boxes reach this far below and above

// Fills an empty polygon with the area below (below set) or above a section line inside the box,
// closed at the box's bottom (closeBottom set) or top. False when the line gives no host line.
bool boSfPlanLinePolygon(GrPolygon* polygon, const SfSectionLine* line, const GeoBox2d& box, int below,
                         int closeBottom);
// The same from a host line whose x is the offset and y the height.
bool boSfPlanHostLinePolygon(GrPolygon* polygon, const GrLine* hostLine, const GeoBox2d& box, int below,
                             int closeBottom);
// Marks the edges of a polygon that run along the fill height invisible (see above).
void vSfPlanHideFillEdges(GrPolygon* polygon, double fillY);

// The polygon around one line over its own extent: with both sides set the area below the line down
// dHeight under its lowest point; with neither the area above it up dHeight over its highest point;
// with one, the area below it in a box widened dHeight both ways. dWidth widens the box left and right.
// The database is not read. Null without a line or extent.
GrPolygon* SfPlanCorridorPolygon(const SfDb* db, const SfSectionLine* line, int sideA, int sideB, double dHeight,
                                 double dWidth);

// Union of the extents of the section's lines of the kind; false when none had one.
bool boSfPlanSectKindExtent(const SfSection* section, GeoBox2d* box, int kind);
// One polygon per line of the kind in line order, in the box given or the kind's extent widened 500.0
// down and up. Null when there is no extent or no polygon could be filled.
GrPolygonSet* SfPlanKindPolygons(const SfSection* section, int kind, const GeoBox2d* box, int below, int closeBottom);
// The bodies under the lines of a physical kind, merged by layer group. Null without lines of the kind.
GrPolygonSet* SfPlanAreaPolygons(const SfSection* section, int physKind, const SfLayerNameList* layerNames);
// Takes out the polygons of PRIORITY -1 layers and merges each layer group into one polygon (physical
// kinds only): inside a group level by level (PRIORITY 1 to 6, 6 standing for 0), each later level
// first losing the vertical strips of what the earlier levels cover.
void vSfPlanMergeGroups(GrPolygonSet* set, int kind, const GeoBox2d& box, int clipMode,
                        const SfLayerNameList* layerNames);
// All polygons of the kind (but PRIORITY -1 layers) combined in line order into one. Null when none.
GrPolygon* SfPlanKindUnion(const SfSection* section, int kind, const GeoBox2d* box, int below, int closeBottom,
                           int clipMode, const SfLayerNameList* layerNames);

// The polygons of the lines a group id covers (one per line, closed at the bottom), in the box given
// or the group's extent widened 500.0 down and up. For the pipe group (kind 1, number 97) the pipe
// circles of the section, narrower pipes than the reference's value left out. layerNames: the layer
// names that decide group membership, the road database's own when null. Null when empty.
GrPolygonSet* SfPlanGroupPolygons(const SfDb* db, const SfSection* section, SfLayerId groupId,
                                  const SfMassTypeLayer* layerRef, const GeoBox2d* box, int below,
                                  const SfLayerNameList* layerNames = nullptr,
                                  const SfChainTypeRegistry* registry = nullptr);
// Those polygons merged by groups and then combined in set order into one. Null when none.
GrPolygon* SfPlanGroupPolygon(const SfDb* db, const SfSection* section, SfLayerId groupId,
                              const SfMassTypeLayer* layerRef, const GeoBox2d* box, int below, int clipMode,
                              const SfLayerNameList* layerNames, const SfChainTypeRegistry* registry = nullptr);

// One host line from the lines of the first two ids: the start id's line with the other's appended in
// reverse when both lines exist; else the line of ids[0] or, without it, of ids[1]. Null for count 0
// or when nothing can be made.
GrLine* SfPlanJoinedLine(const SfSection* section, const SfLayerId* ids, int count, SfLayerId startId);

// Replaces the polygon's elements by a normalised copy (each part from its lowest vertex, parts by x).
void vSfPlanPolygonNormalise(GrPolygon* polygon);
