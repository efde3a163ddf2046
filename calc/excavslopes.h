// The excavation slope line: line 7 of the theoretical kind, on each side the excavation boundary
// between the designed surface (line 0) and line 1.
//
// Where line 0 ends in a fill slope the boundary is the straight segment between the two line ends;
// where it ends in a cut with a point of code major 7 it is a slope drawn from that point outward,
// mirroring line 0's segment inside the point, until it meets the area below line 1. The sides follow
// each other in the line (left first), separated by gap points; the line is only built for a
// superstructure in mode 1 with an excavation slope defined at the section's chainage, and removed
// when fewer than 2 points are left. The corridor polygon of line 1 is built once per side that needs
// it and freed on every way out. The topic also holds how the side-profile stages add their lines
// (with a layer-name record in the database's list).
#pragma once

#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfLayerNameList;

inline constexpr int kSfExcavSlopeLine = 7;          // number of the excavation slope line
inline constexpr double kSfExcavSlopeReach = 150.0;  // how far the cut slope is drawn outward

// Rebuilds line (theoKind, 7) of the section; the region polygons are not read.
void vSfXsBuildExcavSlopes(SfSection* section, const SfLayerNameList* layerNames, int theoKind,
                           const GrPolygonSet* regions, SfDb* db);

// Adds a line of a side-profile stage, sorted into the section. It gets a layer-name record when it
// has none in the database's list, which is the list the driver hands in (or the one taken when none
// is handed in); a list handed in read-only that lacks the record is left as it is. Null when the line
// cannot be added.
SfSectionLine* pSfXsBuildAddSideProfileLine(SfSection* section, SfLayerId id, const SfLayerNameList* layerNames,
                                            SfDb* db);
