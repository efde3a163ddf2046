#include "KorvaImport/korvapavement.h"

#include <string>
#include <vector>

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "foundation/geo.h"
#include "roaddb/alignlines.h"
#include "roaddb/layerid.h"
#include "roaddb/layernames.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"

using KvDesignModel::CIDetailedPavementSurfaceSection;
using KvDesignModel::CInData;
using KvDesignModel::CIPavementTemplate;
using KvDesignModel::CIPavementTemplateExistingRoadEdge;
using KvDesignModel::CIPavementTemplateInnerSlope;
using KvDesignModel::CIPavementTemplateRehabDetails;

namespace {

constexpr double kModelNoValue = 999999.0;  // the model's "unset" for numbers and chainages
constexpr double kModelEndAlt = 999998.0;   // a second end mark among chainages
constexpr int kModelNoId = 999999;          // the model's "unset" for ids
constexpr int kLayerKind = 1;               // layer kind of the records the detailed pavement fills
constexpr int kMiscLayer = 10;              // layer whose first surfaces count width methods from 1
constexpr int kMinThickLayer = 2;           // layer that carries min-thickness codes
constexpr double kMinThickCode = 2.9999;    // their surface number
constexpr int kNoRoadLayer = -2;            // iKorvaLayerTypeCode of a type without a road layer
constexpr int kUnreadLayerType = 29;        // the model's type that the detailed pavement skips

// A model number, -99999 when the model leaves it unset.
double Value(double v) { return boGeoEqual(v, kModelNoValue) ? kSfUndefinedD : v; }

// The part code of a surface number, -99999 when the model leaves it unset.
SfCode SurfaceCode(const KvDesignModel::CSurfaceNumber& n) {
  return boGeoEqual(n.GetDecimal(), kModelNoValue) ? kSfUndefined : iKorvaSurfaceCode(n.GetDecimal());
}

// The road database's layer names, created when it has none.
SfLayerNameList* LayerNames(SfDb* db) {
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  if (!names) {
    names = SfLayerNamesCreate();
    vSfDbSetLayerNames(db, names);
  }
  return names;
}

// A package name: the model's name as narrow text with every control character (an embedded zero
// included) a blank, so that the name stays one token on one line of the road file.
std::string PackageName(const std::u16string& name) {
  std::string text = KorvaToNarrow(name);
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
  return text;
}

void ReadInnerSlope(SfPavementPackage* p, int side, const CIPavementTemplateInnerSlope* slope) {
  if (!slope) return;
  vSfPavementPackageSetEdgeToTerrain(p, side, slope->IsExtendToTerrain() ? 1 : 0);
  vSfPavementPackageSetEdgeTerrSlope(p, side, slope->GetGradient());
  vSfPavementPackageSetUseSurfEdge(p, side, slope->IsStatus() ? 1 : 0);
}

// One template surface: the thickness of each layer with a slot and, for an edge surface, the width
// and slope of the same layers in the surface-edge record of its number.
void ReadSurface(SfPavementPackage* p, const KvDesignModel::CIPavementTemplateSurface* ms) {
  const SfCode code = iKorvaSurfaceCode(ms->GetSurfaceNumber().GetDecimal());
  SfPavementSurface* s = pSfPavementPackageAddSurface(p, code);
  if (!s || !boSfCodeIsValid(code)) return;
  SfPavementSurfEdge* edge = nullptr;
  for (const KvDesignModel::CIPavementTemplateSurfaceLayer* layer : ms->GetLayers()) {
    const int slot = iKorvaPavementLayerIndex(layer->GetLayerType());
    if (!boSfPavementSlotIsValid(slot)) continue;
    vSfPavementSurfaceSetThickness(s, slot, layer->GetThickness());
    if (ms->GetEdgeCode() == 0) continue;
    if (!edge) {
      edge = pSfPavementPackageAddSurfEdge(p, code);
      if (!edge) continue;
      vSfPavementSurfEdgeSetCode(edge, ms->GetEdgeCode());
    }
    vSfPavementSurfEdgeSetWidth(edge, slot, layer->GetWidth());
    vSfPavementSurfEdgeSetSlope(edge, slot, layer->GetSlope());
  }
}

void ReadTemplate(const CIPavementTemplate* tp, SfPavement* t, int* rehab) {
  SfPavementPackage* p = pSfPavementAddPackage(t, tp->GetId());
  if (!p) return;
  vSfPavementPackageSetName(p, PackageName(tp->GetName()).c_str());
  for (const KvDesignModel::CIPavementTemplateIsUnderMedian* u : tp->GetAreUnderMedian()) {
    const int slot = iKorvaPavementLayerIndex(u->GetLayerType());
    if (boSfPavementSlotIsValid(slot)) vSfPavementPackageSetUnderMedian(p, slot, u->IsValue() ? 1 : 0);
  }
  ReadInnerSlope(p, kSfSideLeft, tp->GetInnerSlopesLeft());
  ReadInnerSlope(p, kSfSideRight, tp->GetInnerSlopesRight());
  for (const KvDesignModel::CIPavementTemplateSurface* ms : tp->GetPvmtSurfaces()) ReadSurface(p, ms);
  for (const KvDesignModel::CIPavementTemplateGradualLayerSurface* mg : tp->GetGradualLayerSurfaces()) {
    SfPavementGradLayer* g = pSfPavementPackageNewGradLayer(p, nullptr);
    if (!g) break;
    vSfPavementGradLayerSetLayer(g, iKorvaSurfaceCode(mg->GetSurfaceNumber().GetDecimal()));
    vSfPavementGradLayerSetExtraWidth(g, mg->GetExtraWidth());
    vSfPavementGradLayerSetGradient(g, mg->GetLoadGradient());
    vSfPavementGradLayerSetTransGradient(g, mg->GetTransitionGradient());
  }
  vKorvaReadRehabDetails(tp->GetRehab(), rehab);
}

bool RoadEdgeInUse(const CIPavementTemplateExistingRoadEdge* edge) {
  return edge && (edge->GetRefId() != 0 || !boGeoEqual(edge->GetSlope(), 0.0));
}

// A new PAVEMENT table in place of the root's old one.
SfPavement* NewPavement(SfDesign* design) {
  vSfDesignDiscardPavement(design);
  SfPavement* old = pSfDesignGetPavement(design);
  SfPavement* t = SfPavementCreate();
  vSfDesignSetPavement(design, t);
  vSfPavementDelete(&old);
  return t;
}

// A new KORVASPECIALGRADINGS table in place of the root's old one.
SfKorvaGradings* NewKorvaGradings(SfDesign* design) {
  vSfDesignDiscardKorvaGradings(design);
  SfKorvaGradings* old = pSfDesignGetKorvaGradings(design);
  SfKorvaGradings* k = SfKorvaGradingsCreate();
  vSfDesignSetKorvaGradings(design, k);
  vSfKorvaGradingsDelete(&old);
  return k;
}

void AppendBreak(SfKorvaGradingSurf* s) { vSfKorvaGradingSectReset(pSfKorvaGradingSurfNewSect(s, nullptr)); }

// The width of a section by the model's width method. The first surface of a side of the misc layer
// counts its methods from 1: its method 4 (width from a surface) is stored as 3.
void ReadWidth(SfKorvaGradingSect* c, const CIDetailedPavementSurfaceSection* m, bool countsFromOne) {
  const int method = m->GetWidthMethod();
  const double width = Value(m->GetWidth());
  const SfCode code = SurfaceCode(m->GetWidthSurfNo());
  if (countsFromOne) {
    c->widthMethod = method - 1;
    if (c->widthMethod == 3)
      c->widthCode = code;
    else
      c->width = width;
    return;
  }
  c->widthMethod = method;
  if (method == 0)
    c->width = width;
  else if (method == 1 || method == 2)
    c->widthCode = code;
  else
    c->widthAlignId = m->GetWidthAlignId() == kModelNoId ? kSfUndefined : m->GetWidthAlignId();
}

// One model section onto the end of a surface. The section comes zero-filled; the fields the model's
// section does not set (the width fields its width method leaves out, the tenth and eleventh values)
// stay 0. A chainage that ends below the defined range makes the section a break, every value undefined.
void ReadSection(SfKorvaGradingSurf* s, const CIDetailedPavementSurfaceSection* m, bool countsFromOne) {
  double chainage = m->GetChainage();
  SfKorvaGradingSect* c = boGeoEqual(chainage, kModelNoValue) ? nullptr : pSfKorvaGradingSurfNewSect(s, nullptr);
  if (c) {
    if (chainage <= kSfDefinedAbove) chainage += 2.0;
    if (boGeoEqual(chainage, kModelEndAlt)) chainage = kSfUndefinedD;
    if (chainage <= kSfDefinedAbove) {
      vSfKorvaGradingSectReset(c);
    } else {
      c->chainage = chainage;
      c->elevation = Value(m->GetElevation());
      ReadWidth(c, m, countsFromOne);
      c->widthOffset = Value(m->GetWidthOffset());
      const int slopeMethod = m->GetSlopeMethod();
      const double slopeSurf = m->GetSlopeSurfNo().GetDecimal();
      if ((slopeMethod == 1 || slopeMethod == 2) && !boGeoEqual(slopeSurf, kModelNoValue))
        c->slope = dSfCodeToDouble(iKorvaSurfaceCode(slopeSurf));
      else
        c->slope = Value(m->GetSlope());
      c->slopeMethod = slopeMethod == 100 || slopeMethod == -100 ? 0
                       : slopeMethod == 200 || slopeMethod == -200 ? 1
                                                                   : slopeMethod;
      c->beamSlope = Value(m->GetBeamSlope());
    }
  }
  if (m->IsEndSurfaceAfterThis()) AppendBreak(s);
}

}  // namespace

int vKorvaReadPavementSections(const CInData* in, FILE* log, SfDb* db, SfDesign* design, int* rehab) {
  if (!design) return 0;
  vKorvaLog(log, "Leser tabell: Overbygning\n");
  vSfDesignSetSuperstructMode(design, 0);
  SfPavement* t = NewPavement(design);
  if (!in || !t) return 0;
  const struct {
    std::vector<const KvDesignModel::CIPavementSection*> sections;
    int kind;
  } kinds[] = {{in->GetPvmtSectionsSoil(), 0}, {in->GetPvmtSectionsRock(), 1}};
  for (const auto& k : kinds)
    for (const KvDesignModel::CIPavementSection* ms : k.sections) {
      SfPavementSection* s = pSfPavementNewSection(t, nullptr, k.kind);
      if (!s) break;
      const double range[2] = {ms->GetFromChainage(), ms->GetToChainage()};
      vSfPavementSectionSetRange(s, range);
      vSfPavementSectionSetPackage(s, ms->GetPavementTemplateId());
    }
  vKorvaReadPavementTemplate(in, t, rehab);
  vKorvaReadSubGrades(in, db, t);
  vSfPavementDropEmptyInner(t);
  return 0;
}

void vKorvaReadPavementTemplate(const CInData* in, SfPavement* t, int* rehab) {
  if (!in || !t) return;
  for (const CIPavementTemplate* tp : in->GetPvmtTmpls()) ReadTemplate(tp, t, rehab);
}

void vKorvaReadRehabDetails(const CIPavementTemplateRehabDetails* details, int* rehab) {
  if (!details || !rehab) return;
  if (RoadEdgeInUse(details->GetExistRoadEdgeLeft()) || RoadEdgeInUse(details->GetExistRoadEdgeRight())) *rehab = 1;
}

void vKorvaReadSubGrades(const CInData* in, SfDb* db, SfPavement* t) {
  if (!in || !t) return;
  const GrLine* centre = db ? pSfDbGetCentreLine(db) : nullptr;
  const double start = centre ? dSfAlignLineGetStartChain(centre) : 0.0;
  SfPavementAppearings* old = pSfPavementGetAppearings(t);
  vSfPavementAppearingsDelete(&old);
  SfPavementAppearings* list = SfPavementAppearingsCreate();
  vSfPavementSetAppearings(t, list);
  if (!list) return;
  SfPavementAppearing* last = nullptr;
  for (const KvDesignModel::CISubGrade* sg : in->GetSubGrades()) {
    const double chainage = sg->GetChainage();
    const int flag = sg->GetGivenType() == 1 ? 1 : 0;
    if (last && last->flag == flag) {
      last->to = chainage;
      continue;
    }
    SfPavementAppearing* e = pSfPavementAppearingNewBefore(list, nullptr);
    if (!e) break;
    e->from = last ? last->to : start;
    e->to = chainage;
    e->flag = flag;
    last = e;
  }
}

void vKorvaReadDetailedPavement(const CInData* in, FILE* log, SfDb* db) {
  SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design) return;
  SfKorvaGradings* table = NewKorvaGradings(design);
  SfLayerNameList* names = LayerNames(db);
  if (!in || !table) return;
  bool headed = false;
  for (const KvDesignModel::CIDetailedPavementLayer* ml : in->GetDetailedPvmtLayers()) {
    const int number = iKorvaLayerTypeCode(ml->GetLayerType());
    // A layer the road has no layer for would read back as another one: it is left out.
    if (ml->GetLayerType() == kUnreadLayerType || number == kNoRoadLayer) continue;
    const SfLayerId id = lSfLayerIdMake(kLayerKind, number);
    SfKorvaGrading* g = pSfKorvaGradingAdd(table, id);
    if (!g) continue;
    if (number == kMinThickLayer) vSfKorvaGradingSetMinThickCodes(g, kMinThickCode);
    const struct {
      std::vector<const KvDesignModel::CIDetailedPavementSurface*> surfaces;
      DLinkList* list;
    } sides[] = {{ml->GetSurfacesLeft(), pSfKorvaGradingGetLeftSurfs(g)},
                 {ml->GetSurfacesRight(), pSfKorvaGradingGetRightSurfs(g)}};
    for (const auto& side : sides) {
      vSfLayerNamesAddDefault(names, id);
      if (!headed) vKorvaLog(log, "Leser tabell: Avansert overbygning\n");
      headed = true;
      bool first = true;
      for (const KvDesignModel::CIDetailedPavementSurface* ms : side.surfaces) {
        SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(side.list);
        if (!s) break;
        vSfKorvaGradingSurfSetEnd(s, ms->IsEndSurface() ? 1 : 0);
        for (const CIDetailedPavementSurfaceSection* m : ms->GetSections())
          ReadSection(s, m, first && number == kMiscLayer);
        first = false;
      }
    }
  }
}
