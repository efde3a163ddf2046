#include "KorvaImport/korvatheo.h"

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KorvaImport/korvajumps.h"
#include "KorvaImport/korvasections.h"
#include "KorvaImport/korvasurfaces.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "foundation/geo.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

using KvDesignModel::CInData;
using KvDesignModel::CRLayerPoint;
using KvDesignModel::CRModelSection;
using KvDesignModel::CRPoint;
using KvDesignModel::CRSplitSodding;
using KvDesignModel::CRSurfacePoint;
using KvDesignModel::CSurfaceNumber;

namespace {

// The model's mark of a missing distance or elevation.
constexpr double kModelNoValue = 999999.0;
// Codes of a layer line are taken from the surface line at offsets this close.
constexpr double kCodeOffsetTol = 1e-5;
// Split soddings are read from models of this version on; older models carry only plain soddings.
constexpr double kSplitSoddingVersion = 10.0;

SfLayerId TheoId(int number) { return lSfLayerIdMake(kKorvaTheoKind, number); }

SfSectionLine* TheoLine(SfDb* db, SfSection* section, int number, const char* name, const CInData* in) {
  return pKorvaMaterialSectLine(db, section, TheoId(number), name, in);
}

// The codes of the surface line on a layer line; nothing without a surface line.
void TakeSurfaceCodes(SfSectionLine* line, const SfSectionLine* surfaceLine) {
  if (line && surfaceLine) vSfSectLineAssignCodes(line, surfaceLine, kCodeOffsetTol);
}

// The railway reference heights: one entry per section, collected into the group's list (or a new
// one) and handed back to the group thinned.
class RailRefHeights {
 public:
  explicit RailRefHeights(SfSurfGroup* group) : group_(group) {
    if (!group_) return;
    // The list leaves the group while it is filled: thinning may delete it.
    list_ = pSfSurfGroupGetRefHeights(group_);
    vSfSurfGroupSetRefHeights(group_, nullptr);
    if (!list_) list_ = SfSurfRefHeightsCreate();
  }
  RailRefHeights(const RailRefHeights&) = delete;
  RailRefHeights& operator=(const RailRefHeights&) = delete;
  ~RailRefHeights() { vSfSurfRefHeightsDelete(&list_); }

  void Add(double chainage, double railwayRefElevation) {
    if (SfSurfRefHeight* e = list_ ? pSfSurfRefHeightsInsert(list_, chainage) : nullptr)
      vSfSurfRefHeightSetHeight(e, static_cast<float>(-railwayRefElevation));
  }
  // Thins the list and gives what remains to the group; true when a list remains.
  bool Finish() {
    if (!group_) return false;
    vSfSurfRefHeightsThin(&list_);
    if (!list_) return false;
    vKorvaGroupSetRefHeights(group_, list_);
    list_ = nullptr;
    return true;
  }

 private:
  SfSurfGroup* group_ = nullptr;     // the road-surface group; null: no heights are collected
  SfSurfRefHeights* list_ = nullptr;  // the list being filled, owned until Finish hands it over
};

// The section of a result section: the first road section at or after the chainage when it lies at
// the chainage, else a new one in front of it.
SfSection* SectionAt(SfSectionSet* set, double chainage, SfDb* db) {
  SfSection* next = pSfSectsFindFrom(set, chainage);
  if (next && boGeoEqual(next->chainage, chainage)) return next;
  return pKorvaAddSection(set, next, chainage, db);
}

void ReadModelSection(const CInData* in, const CRModelSection* model, SfDb* db, SfSection* section) {
  const double ref = model->GetRefElevation();
  const SfSectionLine* surface = vKorvaReadModelSurfaces(in, model, db, section, ref);
  for (const KvDesignModel::CRPavementLayer* layer : model->GetPavementLayers()) {
    const int number = iKorvaLayerTypeCode(layer->GetLayerType());
    if (number != -2) vKorvaReadLayerPoints(in, layer->GetLayerPoints(), number, db, section, ref, surface);
  }
  auto list = [&](const std::vector<const CRPoint*>& points, int number, SfSide side, const char* name = nullptr) {
    vKorvaReadPointList(in, points, number, db, section, ref, side, name, surface);
  };
  list(model->GetDeepBlastings(), kKorvaTheoDeepBlasting, 0);
  list(model->GetLandscapingsLeft(), kKorvaTheoLandscaping, kSfSideLeft);
  list(model->GetLandscapingsRight(), kKorvaTheoLandscaping, kSfSideRight);
  const bool split = dKorvaModelVersion > kSplitSoddingVersion - 1e-9 &&
                     vKorvaReadSoddings(in, model->GetSplitSoddings(), db, section, ref, surface);
  if (!split) {
    list(model->GetSoddingsLeft(), kKorvaTheoSodding, kSfSideLeft);
    list(model->GetSoddingsRight(), kKorvaTheoSodding, kSfSideRight);
  }
  list(model->GetRemovalBed(), kKorvaTheoRemovalBed, 0);
  list(model->GetEdgeReinforcesLeft(), kKorvaTheoEdgeReinforce, kSfSideLeft, "Kantforsterkning");
  list(model->GetEdgeReinforcesRight(), kKorvaTheoEdgeReinforce, kSfSideRight, "Kantforsterkning");
  int n = 0;
  for (const KvDesignModel::CRClosedDrainage* d : model->GetClosedDrainages())
    list(d->GetPoints(), kKorvaTheoDrainageBase + ++n, kSfSideRight);
  list(model->GetRoadBed(), kKorvaTheoRoadBed, 0, "Trau");
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int iKorvaSplitSoddingLine(int id) {
  if (id >= 1 && id <= 4) return kKorvaTheoSplitSoddingLow;
  if (id == 51) return kKorvaTheoSodding;
  if (id == 91 || id == 92) return kKorvaTheoSplitSoddingHigh;
  return -1;
}

SfCode iKorvaSurfacePointCode(const CSurfaceNumber& number, SfSide side) {
  const SfCode code = iKorvaSurfaceCode(number.GetDecimal());
  if (!number.HasSerialNumber()) return code;
  return iSfCodeMakeSide(iSfCodeGetMajor(code), iSfCodeGetMiddle(code), static_cast<int>(number.GetSerialNumber()),
                         side);
}

float fKorvaTheoHeight(double distance, double elevation, double refElevation) {
  if (boGeoEqual(distance, kModelNoValue) || boGeoEqual(elevation, kModelNoValue)) return kSfGapHeight;
  return static_cast<float>(elevation + refElevation);
}

void vKorvaGroupSetRefHeights(SfSurfGroup* group, SfSurfRefHeights* list) {
  if (!group) return;
  SfSurfRefHeights* old = pSfSurfGroupGetRefHeights(group);
  if (old != list) vSfSurfRefHeightsDelete(&old);
  vSfSurfGroupSetRefHeights(group, list);
}

SfSectionLine* vKorvaReadModelSurfaces(const CInData* in, const CRModelSection* model, SfDb* db, SfSection* section,
                                       double refElevation) {
  if (!model || !section) return nullptr;
  SfSectionLine* line = nullptr;
  auto lineAtFirst = [&]() {
    if (!line) line = TheoLine(db, section, kKorvaTheoSurface, nullptr, in);
    return line;
  };
  // Left points come from the centre outward: each goes in front of the one before it.
  SfSectionPoint* inner = nullptr;
  for (const CRSurfacePoint* sp : model->GetSurfacesLeft()) {
    const CRPoint* p = sp->GetPoint();
    if (!p || !lineAtFirst()) continue;
    inner = pSfSectLineInsertPtValues(line, inner, static_cast<float>(p->GetDistance()),
                                      fKorvaTheoHeight(p->GetDistance(), p->GetElevation(), refElevation),
                                      iKorvaSurfacePointCode(sp->GetSurfaceNumber(), kSfSideLeft));
  }
  // A right point names the surface starting at it: its point carries the surface ending there.
  SfCode ending = 0;
  for (const CRSurfacePoint* sp : model->GetSurfacesRight()) {
    const SfCode code = iKorvaSurfacePointCode(sp->GetSurfaceNumber(), kSfSideRight);
    if (const CRPoint* p = sp->GetPoint(); p && lineAtFirst())
      pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(p->GetDistance()),
                                fKorvaTheoHeight(p->GetDistance(), p->GetElevation(), refElevation), ending);
    ending = code;
  }
  // The section's surfaces where they differ from their descriptions become jump points.
  if (line)
    vKorvaAddSurfaceJumps(db,
                          pSfSurfGenFindGroup(pSfDesignGetSurfGen(pSfDbGetDesign(db)),
                                              lSfLayerIdMake(kKorvaSurfaceLayerKind, kKorvaSurfaceLayerNumber)),
                          section);
  return line;
}

void vKorvaReadLayerPoints(const CInData* in, const std::vector<const CRLayerPoint*>& points, int number, SfDb* db,
                           SfSection* section, double refElevation, const SfSectionLine* surfaceLine) {
  SfSectionLine* line = nullptr;
  for (const CRLayerPoint* lp : points) {
    const CRPoint* p = lp->GetPoint();
    if (!p) continue;
    if (!line && !(line = TheoLine(db, section, number, nullptr, in))) return;
    pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(p->GetDistance()),
                              fKorvaTheoHeight(p->GetDistance(), p->GetElevation(), refElevation),
                              iKorvaSurfaceCode(lp->GetSurfaceNumber().GetDecimal()));
  }
  TakeSurfaceCodes(line, surfaceLine);
}

void vKorvaReadPointList(const CInData* in, const std::vector<const CRPoint*>& points, int number, SfDb* db,
                         SfSection* section, double refElevation, SfSide side, const char* name,
                         const SfSectionLine* surfaceLine) {
  if (points.empty()) return;
  SfSectionLine* line = pSfSectFindLine(section, TheoId(number));
  if (side == kSfSideRight) {
    // A right-side list is set apart from what the line holds already.
    if (const SfSectionPoint* last = pSfSectLineGetLastPt(line))
      pSfSectLineInsertPtValues(line, nullptr, last->offset, kSfGapHeight, 0);
  }
  line = TheoLine(db, section, number, name, in);
  if (!line) return;
  for (const CRPoint* p : points)
    pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(p->GetDistance()),
                              fKorvaTheoHeight(p->GetDistance(), p->GetElevation(), refElevation), 0);
  TakeSurfaceCodes(line, surfaceLine);
}

bool vKorvaReadSoddings(const CInData* in, const std::vector<const CRSplitSodding*>& soddings, SfDb* db,
                        SfSection* section, double refElevation, const SfSectionLine* surfaceLine) {
  for (const CRSplitSodding* s : soddings) {
    const int number = iKorvaSplitSoddingLine(s->GetID());
    if (number >= 0)
      vKorvaReadPointList(in, s->GetPoints(), number, db, section, refElevation, kSfSideRight, nullptr, surfaceLine);
  }
  return !soddings.empty();
}

int vKorvaReadTheoreticalProfiles(const KvDesignModel::CResultData* result, const CInData* in, FILE* log, SfDb* db,
                                  SfDesign* design, int modelType) {
  if (!result || !db) return 0;
  if (!pSfDbGetLayerNames(db)) vSfDbSetLayerNames(db, SfLayerNamesCreate());
  vKorvaLog(log, "Leser teoretiske profiler\n");
  SfSectionSet* set = pSfDbGetCrossSections(db);
  if (!set) {
    set = SfSectsCreate();
    vSfDbSetCrossSections(db, set);
  }
  SfSurfGroup* group = modelType == 2 ? pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(1, 0))
                                      : nullptr;
  RailRefHeights heights(group);

  for (const KvDesignModel::CRResultSection* rs : result->GetSections()) {
    const double chainage = rs->GetChainage();
    SfSection* section = SectionAt(set, chainage, db);
    const CRModelSection* model = rs->GetModel();
    if (!section || !model) continue;
    heights.Add(chainage, model->GetRailwayRefElevation());
    ReadModelSection(in, model, db, section);
  }

  if (heights.Finish())
    vKorvaLog(log, "H\xF8yde differanser for jernbaneprosjekt importert som referanseh\xF8yde tabell\n");
  return 0;
}
