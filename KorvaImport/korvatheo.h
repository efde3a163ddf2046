// The theoretical profiles of the design model's result sections: for each result section the road
// cross section at its chainage (found, or added in chainage order) receives the model's computed
// profile as theoretical lines (layer kind 3):
//
//   0        road surface line, coded by the surfaces that end at its points
//   50-73    pavement layers, one line per layer type (coded from the surface line)
//   2        deep blasting            10   landscaping (left, then right)
//   9        sodding (left, right)    5, 9, 13  split soddings by id
//   12       removal bed              900  edge reinforcement (left, right), "Kantforsterkning"
//   40 + n   closed drainage n        1    road bed, "Trau"
//
// Heights are the model elevations plus the section's reference elevation; a point whose distance or
// elevation is the model's "no value" 999999 becomes a gap point. A list read onto the right of what a
// line already holds is set apart from it by one gap point at the line's last offset.
//
// The road surface line: left points are listed from the centre outward and each carries the surface
// that ends at it; they are put in front of each other, so the line runs left to right. Right points
// (also centre outward) name the surface that starts at them: the first right point gets code 0 and
// every later one the code of the right point before it. A surface number with a serial number has
// its minor part replaced by the serial number, signed by its side.
//
// For a railway model the sections' rail reference elevations (sign turned) become the reference
// heights of the road-surface group, thinned; a list that thins away leaves the group without one.
//
// A result section without a model part gets its road section and nothing else; surface and layer
// points without their point are skipped.
#pragma once

#include <cstdio>
#include <vector>

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

struct SfDb;
struct SfDesign;
struct SfSection;
struct SfSectionLine;
struct SfSurfGroup;
struct SfSurfRefHeights;
namespace KvDesignModel {
class CInData;
class CResultData;
class CRModelSection;
class CRLayerPoint;
class CRPoint;
class CRSplitSodding;
class CSurfaceNumber;
}  // namespace KvDesignModel

// Theoretical line numbers of the lists that are not pavement layers.
inline constexpr int kKorvaTheoKind = 3;
inline constexpr int kKorvaTheoSurface = 0, kKorvaTheoRoadBed = 1, kKorvaTheoDeepBlasting = 2,
                     kKorvaTheoSplitSoddingLow = 5, kKorvaTheoSodding = 9, kKorvaTheoLandscaping = 10,
                     kKorvaTheoRemovalBed = 12, kKorvaTheoSplitSoddingHigh = 13, kKorvaTheoDrainageBase = 40,
                     kKorvaTheoEdgeReinforce = 900;

// Reads every result section into the road cross sections; for a railway model (type 2) also the
// reference heights of the road-surface group of design. Returns 0.
int vKorvaReadTheoreticalProfiles(const KvDesignModel::CResultData* result, const KvDesignModel::CInData* in,
                                  FILE* log, SfDb* db, SfDesign* design, int modelType);

// Builds the road surface line (3, 0) of the section from the model section's surface points and
// returns it; null when no surface point has a point.
SfSectionLine* vKorvaReadModelSurfaces(const KvDesignModel::CInData* in, const KvDesignModel::CRModelSection* model,
                                       SfDb* db, SfSection* section, double refElevation);

// Appends the layer points to the line (3, number), each coded by its surface number, then takes the
// codes of surfaceLine (when given) at matching offsets.
void vKorvaReadLayerPoints(const KvDesignModel::CInData* in,
                           const std::vector<const KvDesignModel::CRLayerPoint*>& points, int number, SfDb* db,
                           SfSection* section, double refElevation, const SfSectionLine* surfaceLine);

// Appends the points (code 0) to the line (3, number), made with name (null: the layer's own or
// default name). Side 2 sets the points apart from a line that already has points by a gap point.
void vKorvaReadPointList(const KvDesignModel::CInData* in, const std::vector<const KvDesignModel::CRPoint*>& points,
                         int number, SfDb* db, SfSection* section, double refElevation, SfSide side,
                         const char* name, const SfSectionLine* surfaceLine);

// Reads the split soddings by id (1-4 to line 5, 51 to line 9, 91 and 92 to line 13; others add
// nothing) as right-side lists; true when the model section has any split sodding.
bool vKorvaReadSoddings(const KvDesignModel::CInData* in,
                        const std::vector<const KvDesignModel::CRSplitSodding*>& soddings, SfDb* db,
                        SfSection* section, double refElevation, const SfSectionLine* surfaceLine);

// The theoretical line a split sodding of this id goes to; -1 for an id that adds nothing.
int iKorvaSplitSoddingLine(int id);
// The code of a surface point on a side (1 left, 2 right): the part code of its number, with the
// serial number as minor part and the side's sign when it has one.
SfCode iKorvaSurfacePointCode(const KvDesignModel::CSurfaceNumber& number, SfSide side);
// The section height of a model point: elevation plus refElevation, or the gap height when the
// distance or the elevation is the model's "no value".
float fKorvaTheoHeight(double distance, double elevation, double refElevation);

// Hands list to the group as its reference heights. The group's former list is freed unless it is
// list itself; a null list leaves the group without one.
void vKorvaGroupSetRefHeights(SfSurfGroup* group, SfSurfRefHeights* list);
