/*
 * Carries two lists of removal records from the road model into the design data. Both readers work
 * alike: they check the pointers, obtain a new table from KorvaNewDesignTable, log a heading, then
 * append and fill one entry per record. They share no state, so neither relies on the other having
 * run.
 */
#include "KorvaImport/korvaremovals.h"

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/korvatable.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "foundation/geo.h"

using KvDesignModel::CInData;

namespace {

// Zero stands for the usual value.
double OrUsual(double value, double usual) { return boGeoEqual(value, 0.0) ? usual : value; }

}  // namespace

int vKorvaReadTopsoilRemovals(const CInData* in, FILE* log, SfDesign* design) {
  if (!in || !design) return 0;
  SfTopsoilRemovals* table =
      KorvaNewDesignTable<SfTopsoilRemovals, &SfDesign::topsoilRemovals, &SfDesign::topsoilRemovalsEdit>(design);
  vKorvaLog(log, "Leser tabell: Fjerning av matjord og vegetasjon\n");
  if (!table) return 0;
  int count = 0;
  for (const KvDesignModel::CITopSoilRemoval* r : in->GetTopSoilRemovals()) {
    SfTopsoilRemoval* e = pSfTopsoilRemovalNewBefore(table, nullptr);
    // The entries made before the stop stay in the table, and the count covers just those.
    if (!e) break;
    const double range[2] = {r->GetFromChainage(), r->GetToChainage()};
    // Only the last two values pass through OrUsual: a fill height of 0 with a terrain slope of
    // 0.25 is stored as 3.0 and 0.25, while a zero cut or fill slope stays zero.
    vSfTopsoilRemovalSet(e, range, r->GetCutCode(), r->GetFillCode(), r->GetCutSlope(), r->GetFillSlope(),
                         r->GetCriteria(), OrUsual(r->GetMinFillHeight(), kKorvaTopsoilMinFillHeight),
                         OrUsual(r->GetMaxTerrainSlope(), kKorvaTopsoilMaxTerrainSlope));
    ++count;
  }
  return count;
}

int vKorvaReadSoftSpotRemovals(const CInData* in, FILE* log, SfDesign* design) {
  if (!in || !design) return 0;
  SfUnsuitableSoils* table =
      KorvaNewDesignTable<SfUnsuitableSoils, &SfDesign::unsuitableSoils, &SfDesign::unsuitableSoilsEdit>(design);
  vKorvaLog(log, "Leser tabell: Masseutskiftning\n");
  if (!table) return 0;
  int count = 0;
  for (const KvDesignModel::CISoftSpotRemoval* r : in->GetSoftSpotRemovals()) {
    SfUnsuitableSoil* e = pSfUnsuitableSoilNewBefore(table, nullptr);
    if (!e) break;
    const double range[2] = {r->GetFromChainage(), r->GetToChainage()};
    vSfUnsuitableSoilSet(e, range, r->GetDesignMode());
    ++count;
  }
  return count;
}
