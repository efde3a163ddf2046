// The first readers of the design tables: the model's switches for the optional design steps into the
// build settings of the new design-data root, and the model's surface descriptions into the surface
// generation (one group for the road surface, layer kind 1 number 0).
//
// The road-surface group gets REFSURF from the model's elevation reference surface and REFHEIGHT from
// the railway vertical offset (millimetres, sign turned: -350 gives 0.35). Its surfaces come in model
// order, one point per description section; sentinel chainages and values of the model become
// undefined points or values, repeats within 0.0005 are dropped, and the undefined points at both ends
// of every surface are trimmed away.
//
// A model without model settings leaves the build settings as a new root has them (all set); one
// without railway parameters gives REFHEIGHT 0.
#pragma once

#include <cstdio>

struct SfDb;
struct SfDesign;
namespace KvDesignModel {
class CInData;
}  // namespace KvDesignModel

// The layer of the road-surface group that the surface readers fill.
inline constexpr int kKorvaSurfaceLayerKind = 1, kKorvaSurfaceLayerNumber = 0;

// Sets or clears the build-settings bits by the model settings.
void vKorvaReadModelSettings(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
// Replaces the SURFGEN table of the root by the model's surface descriptions; also gives the road
// surface layer its default name in the road database's layer names. Returns the number of surfaces.
int vKorvaReadSurfaces(const KvDesignModel::CInData* in, FILE* log, SfDb* db, SfDesign* design);
