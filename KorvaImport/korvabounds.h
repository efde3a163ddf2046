// Where surfaces end across the road: the model's side boundaries into the road database's
// SIDEBOUNDARIES table, its surface edge alignments into the surface bounds (":GROUPSURFBOUND") of the
// road-surface group, and, once every reader has run, an empty surface in that group for each free
// surface that the bounds name and the surface descriptions lack.
//
// Side boundaries keep the model's order per side. A chainage at the model's end marks (999999,
// 999998) closes a side: its chainage and distance become undefined. Surface number 0 and alignment id
// 0 mean "none" and become -99999. Surface bounds are kept sorted by surface code, then from-chainage;
// a free surface number 0 means the surface itself.
#pragma once

#include <cstdio>

struct SfDb;
struct SfDesign;
namespace KvDesignModel {
class CInData;
}  // namespace KvDesignModel

// Replaces the road database's side boundaries by the model's, left then right. Returns the number of
// entries.
int vKorvaReadSideBoundaries(const KvDesignModel::CInData* in, FILE* log, SfDb* db);
// Replaces the surface bounds of the road-surface group by the model's edge alignments; nothing when
// the root has no such group. Returns the number of entries.
int vKorvaReadSurfaceEdges(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
// Adds the missing free surfaces of the road-surface group's bounds as empty surfaces in number order.
void vKorvaAddBorderLineSurfaces(SfDesign* design);
