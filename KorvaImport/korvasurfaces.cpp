/*
 * Transfers the model's build switches and its surface descriptions to the design data. The
 * switches go through a table that pairs bits with getters. For surfaces, a new group replaces the
 * old table and gets its reference values, then each model section passes through AddSection,
 * which turns sentinels into undefined values and skips repeats. Trimming comes last, because an
 * undefined point can be known as trailing only when its surface is complete.
 */
#include "KorvaImport/korvasurfaces.h"

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/layernames.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"

using KvDesignModel::CInData;
using KvDesignModel::CIModelSettings;

namespace {

// The build-settings bit of each model switch, in the order they are set.
struct SettingBit {
  int bit;                                // BUILDSETTINGS bit
  bool (CIModelSettings::*is)() const;    // the model's switch
};
// The sixteen rows hold each single bit from 1 to 32768 once, so a run overwrites all of these
// settings, whatever they were before.
const SettingBit kSettingBits[] = {
    {1, &CIModelSettings::IsTopSoilAndVegetationRemoval},
    {2, &CIModelSettings::IsSoftSpotRemoval},
    {8, &CIModelSettings::IsMinDitchDepthControl},
    {16, &CIModelSettings::IsRockShelf},
    {32, &CIModelSettings::IsDeepBlasting},
    {128, &CIModelSettings::IsDetailedPavementDescription},
    {256, &CIModelSettings::IsClosedDrainage1},
    {512, &CIModelSettings::IsClosedDrainage2},
    {1024, &CIModelSettings::IsClosedDrainage3},
    {2048, &CIModelSettings::IsSodding},
    {4096, &CIModelSettings::IsLandscapingLeft},
    {8192, &CIModelSettings::IsLandscapingRight},
    {16384, &CIModelSettings::IsMinPavementThicknessControl},
    {32768, &CIModelSettings::IsRehabAdjustToExistingRoad},
    {64, &CIModelSettings::IsGradualChangingLayers},
    {4, &CIModelSettings::IsInnerSlope},
};

// The model's "no more" chainages and "no value" widths and slopes.
constexpr double kModelEnd = 999999.0, kModelEndAlt = 999998.0, kModelNoValue = 999999.0;

// A new SURFGEN table with the road-surface group, in place of the root's old one.
SfSurfGroup* NewSurfaceGroup(SfDesign* design) {
  vSfDesignDiscardSurfGen(design);
  // The old list must be fetched before the new one is set, since the root is the way to reach it;
  // it is deleted once the root no longer refers to it.
  SfSurfGenList* old = pSfDesignGetSurfGen(design);
  SfSurfGenList* list = SfSurfGenCreate();
  vSfDesignSetSurfGen(design, list);
  vSfSurfGenDelete(&old);
  return pSfSurfGenInsertGroup(list, lSfLayerIdMake(kKorvaSurfaceLayerKind, kKorvaSurfaceLayerNumber));
}

// One description section onto the end of the surface.
void AddSection(SfSurface* s, double c, double w, double sl) {
  if (c <= kSfDefinedAbove) c += 2.0;
  // An end mark loses its width and slope too: 999998 with width 3.5 becomes a point with three
  // undefined values. It still goes through the repeat test below.
  if (c == kModelEnd || c == kModelEndAlt) {
    if (!pSfSurfaceFirstPoint(s)) return;  // a surface does not begin with its end
    c = w = sl = kSfUndefinedD;
  }
  if (boGeoEqual(w, kModelNoValue)) w = kSfUndefinedD;
  if (boGeoEqual(sl, kModelNoValue)) sl = kSfUndefinedD;
  // Only the last point is compared, so equal values that return after a different point are kept.
  if (boKorvaPointEq(pSfSurfaceLastPoint(s), c, w, sl)) return;
  // Appended, not inserted by chainage: the undefined points keep their place in the model's order.
  vSfSurfPointSet(pSfSurfaceNewPoint(s, nullptr), c, w, sl);
}

}  // namespace

void vKorvaReadModelSettings(const CInData* in, FILE* log, SfDesign* design) {
  const CIModelSettings* settings = in ? in->GetModelSettings() : nullptr;
  vKorvaLog(log, "Leser: Bygg innstillinger\n");
  if (!settings) return;
  for (const SettingBit& b : kSettingBits) vSfDesignSetBuildSetting(design, b.bit, (settings->*b.is)() ? 1 : 0);
}

int vKorvaReadSurfaces(const CInData* in, FILE* log, SfDb* db, SfDesign* design) {
  if (!in || !db || !design) return 0;
  const SfCode refSurf = iKorvaSurfaceCode(in->GetElevationReferenceSurface().GetDecimal());
  const KvDesignModel::CIRailwayParameters* railway = in->GetRailwayParams();
  vKorvaLog(log, "Leser tabell: Overflate beskrivelser\n");

  const double offset = railway ? railway->GetVerticalOffset() : 0.0;
  // The zero case is separate because 0.0 * -0.001 would give -0.0.
  const double height = offset == 0.0 ? 0.0 : offset * -0.001;
  // An offset of 200 gives -0.2, which is stored as well but logs no line.
  if (height > 0.0)
    vKorvaLog(log, "  Vertikalkurvatur offset lagt til \"Referanse h\xF8yde\" feltet i flatebeskrivelsen\n");

  SfLayerNameList* names = pSfDbGetLayerNames(db);
  if (!names) {
    names = SfLayerNamesCreate();
    vSfDbSetLayerNames(db, names);
  }
  vSfLayerNamesAddDefault(names, lSfLayerIdMake(kKorvaSurfaceLayerKind, kKorvaSurfaceLayerNumber));

  SfSurfGroup* group = NewSurfaceGroup(design);
  // The old table has been replaced by now, so this 0 does not mean an untouched design.
  if (!group) return 0;
  vSfSurfGroupSetRefSurf(group, refSurf);
  vSfSurfGroupSetRefHeight(group, static_cast<float>(height));

  int count = 0;
  for (const KvDesignModel::CISurface* ms : in->GetSurfaces()) {
    SfSurface* s = pSfSurfGroupNewSurface(group, nullptr);
    if (!s) break;
    vSfSurfaceSetNumber(s, iKorvaSurfaceCode(ms->GetSurfaceNumber().GetDecimal()));
    vSfSurfaceSetDescr(s, KorvaToNarrow(ms->GetName()).c_str());
    for (const KvDesignModel::CISurfaceSection* sec : ms->GetDescriptions())
      AddSection(s, sec->GetChainage(), sec->GetWidth(), sec->GetSlope());
    ++count;
  }
  vKorvaTrimSurfaceGroup(group);
  return count;
}
