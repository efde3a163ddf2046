// Fuzz entry point: the design-model open. The input is the model's JSON text, read by each parser
// the build offers; both must come to the same verdict, and a model read is walked through its
// getters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "KvDesignModel.h"
#include "designmodel/modelload.h"

using namespace KvDesignModel;

namespace {

// Touches every object the model hands out below the top level, the way the import walks it.
size_t Walk(const CDesignModel& model) {
  size_t n = 0;
  if (const CInData* in = model.GetI()) {
    n += in->GetModelSettings() != nullptr;
    n += in->GetRailwayParams() != nullptr;
    for (const CIAlignment* a : in->GetAlignments())
      n += a->GetHorizontalLineElements().size() + a->GetVerticalLineAnglePoints().size() + a->GetName().size();
    for (const CISurface* s : in->GetSurfaces()) n += s->GetDescriptions().size();
    for (const CIClosedDrainage* d : in->GetClosedDrainages())
      for (const CIClosedDrainageSection* s = d->FirstSection(); s; s = d->NextSectionOf(s)) n += s->GetPoints().size();
    for (const CIPavementTemplate* t : in->GetPvmtTmpls()) {
      n += t->GetInnerSlopesLeft() != nullptr;
      for (const CIPavementTemplateSurface* s : t->GetPvmtSurfaces()) n += s->GetLayers().size();
      if (const CIPavementTemplateRehabDetails* r = t->GetRehab()) n += r->GetExistRoadEdgeLeft() != nullptr;
    }
    for (const CIDetailedPavementLayer* l : in->GetDetailedPvmtLayers())
      for (const CIDetailedPavementSurface* s : l->GetSurfacesLeft()) n += s->GetSections().size();
    n += in->GetSubSurfaceMaterials().size();
  }
  if (const CResultData* result = model.GetR()) {
    for (const CRResultSection* s : result->GetSections()) {
      if (const CRTerrainSection* t = s->GetTerrain()) {
        n += t->GetMaterials().size();
        for (const CRLayerElevations* e : t->GetLayerElevations()) n += e->GetSubSurfaces().size();
        for (const CRObject* o : t->GetObjects()) n += o->GetPoints().size();
      }
      if (const CRModelSection* m = s->GetModel()) {
        for (const CRSurfacePoint* p : m->GetSurfacesLeft()) n += p->GetPoint() != nullptr;
        for (const CRPavementLayer* l : m->GetPavementLayers())
          for (const CRLayerPoint* p : l->GetLayerPoints()) n += p->GetPoint() != nullptr;
        n += m->GetRoadBed().size();
      }
    }
  }
  return n;
}

// The deepest nesting of arrays and objects outside strings.
int Depth(std::string_view json) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  int plainError = 0;
  std::unique_ptr<CDesignModel> plain(detail::ParseModelText(json, plainError, detail::JsonParser::Plain));
  if ((plain == nullptr) != (plainError != 0)) __builtin_trap();
  if (plain) Walk(*plain);
  if (detail::HasFastParser()) {
    int fastError = 0;
    std::unique_ptr<CDesignModel> fast(detail::ParseModelText(json, fastError, detail::JsonParser::Fast));
    if ((fast == nullptr) != (fastError != 0)) __builtin_trap();
    if (fast) Walk(*fast);
    // Both parsers read the same model or refuse it the same way; only the fast one has a nesting
    // limit.
    if (fastError != plainError && Depth(json) <= 1024) __builtin_trap();
  }
  return 0;
}
