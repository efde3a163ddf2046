// Design-model reader: the sample project read back table by table, open errors, value types,
// surface numbers, the closed-drainage walk and texts.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "KvDesignModel.h"
#include "designmodel/modelload.h"
#include "platform/codepage.h"
#include "support/tempdir.h"

using namespace KvDesignModel;
using detail::JsonParser;
namespace fs = std::filesystem;

namespace {

// The .gen path is never parsed itself: opening it leads to the .kvdm.json beside it, so both
// constants reach the same model. The JSON path also serves as the reference text that the tests
// read on their own.
const std::string kSampleGen = std::string(VNT_SOURCE_DIR) + "/samples/e6-hov/e6-hov.gen";
const std::string kSampleJson = std::string(VNT_SOURCE_DIR) + "/samples/e6-hov/e6-hov.kvdm.json";

using vnt_test::ReadFile;
using vnt_test::TempDir;
using vnt_test::WriteFile;

using Model = std::unique_ptr<CDesignModel>;

// The parsers this build offers.
std::vector<JsonParser> Parsers() {
  // Plain goes in unconditionally, so a loop over this list runs at least once in any build. Some
  // tests below ask for Fast by name without consulting HasFastParser, so a request for it has to
  // yield a result in either kind of build.
  std::vector<JsonParser> out{JsonParser::Plain};
  if (detail::HasFastParser()) out.push_back(JsonParser::Fast);
  return out;
}

const char* ParserName(JsonParser p) { return p == JsonParser::Fast ? "fast" : "plain"; }

// The raw pointer from ParseModelText goes straight into a unique_ptr, so the caller owns the
// model and everything its getters point to ends with it. On failure the result is null and error
// holds a negative code.
Model Parse(const std::string& json, int& error, JsonParser parser) {
  return Model(detail::ParseModelText(json, error, parser));
}

// The text is spliced in unchecked, so broken or mistyped JSON passes through as given. The fixed
// prefix is 60 characters long: Doc("{}") has 63, and an x after one more space stands at column
// 65, which FailureReasons expects literally. Changing the prefix moves that column.
std::string Doc(const std::string& inData) {
  return R"({"format": "kvdesignmodel", "format_version": 1, "in_data": )" + inData + "}";
}

// ---------------------------------------------------------------------------------------------
// The sample, table by table

using Value = std::variant<double, std::u16string>;
// What both sides of the comparison are reduced to. For an empty list the size stays 0 and last
// holds the number 0.0, since double is the first alternative of the variant.
struct Probe {
  size_t size = 0;
  Value last;  // one value of the last entry
};

// Turns a list from a getter into its size and one value of its last entry. A missing entry
// changes the size, and entries read out of order tend to show in the last value. The callable has
// to return a Value.
template <class List, class F>
Probe Last(const List& list, F value) {
  Probe p;
  p.size = list.size();
  // Calling back() on an empty list is undefined, so the value is left at its default there.
  if (!list.empty()) p.last = value(list.back());
  return p;
}

// Brings a JSON value to the two kinds a Probe can hold. Whole numbers and booleans become
// doubles, true being 1.0, and an object is taken for a surface number and represented by its
// decimal. An object without that key makes at() throw, which fails the test.
Value FromJson(const nlohmann::json& v) {
  if (v.is_string()) return plat::Utf8ToUtf16(v.get<std::string>());
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (v.is_object()) return v.at("decimal").get<double>();
  return v.get<double>();
}

// Ties a list in the file to the getter that should deliver it. The indexes in the pointer and
// those in the getter are written separately, so they have to be changed together: /alignments/1/
// belongs with GetAlignments()[1].
struct Row {
  std::string array;  // JSON pointer of the list in the file
  std::string field;  // key of the value compared in its last entry ("" for a list of values)
  std::function<Probe(const CDesignModel&)> get;
};

// Neither the index nor the pointers are checked, so the sample must have a section at i with a
// model part. The reference points into the design model and is good as long as that lives.
const CRModelSection& ModelAt(const CDesignModel& m, size_t i) {
  return *m.GetR()->GetSections()[i]->GetModel();
}
const CRTerrainSection& TerrainAt(const CDesignModel& m, size_t i) {
  return *m.GetR()->GetSections()[i]->GetTerrain();
}

// The serial number is left out here, just as FromJson takes the decimal alone from the file, so
// the two sides stay comparable.
double Dec(const CSurfaceNumber& n) { return n.GetDecimal(); }

// The rows outlive this function, so their lambdas copy the local helpers with [=]. Capturing
// those by reference would leave the stored functions pointing at locals that are gone.
std::vector<Row> SampleRows() {
  auto in = [](const CDesignModel& m) { return m.GetI(); };
  // Lists of points are compared by the elevation of their last point, the matching field in the
  // row being "elevation".
  auto pts = [](const std::vector<const CRPoint*>& l) { return Last(l, [](auto p) { return Value(p->GetElevation()); }); };
  // A row has to point at a section where its list is filled, because the test refuses an empty
  // one. Most result rows use section 70, while deep blastings are read from section 10 and
  // soddings from section 71.
  const std::string s70 = "/result_data/sections/70/model/";
  return {
      {"/in_data/alignments", "id", [=](auto& m) { return Last(in(m)->GetAlignments(), [](auto a) { return Value(double(a->GetId())); }); }},
      {"/in_data/alignments/1/horizontal_line_elements", "end_east", [=](auto& m) { return Last(in(m)->GetAlignments()[1]->GetHorizontalLineElements(), [](auto e) { return Value(e->GetEndEast()); }); }},
      {"/in_data/alignments/0/horizontal_line_elements", "start_north", [=](auto& m) { return Last(in(m)->GetAlignments()[0]->GetHorizontalLineElements(), [](auto e) { return Value(e->GetStartNorth()); }); }},
      {"/in_data/alignments/0/vertical_line_angle_points", "elevation", [=](auto& m) { return Last(in(m)->GetAlignments()[0]->GetVerticalLineAnglePoints(), [](auto p) { return Value(p->GetElevation()); }); }},
      {"/in_data/elevation_differences", "difference", [=](auto& m) { return Last(in(m)->GetElevationDifferences(), [](auto e) { return Value(e->GetDifference()); }); }},
      {"/in_data/surfaces", "name", [=](auto& m) { return Last(in(m)->GetSurfaces(), [](auto s) { return Value(s->GetName()); }); }},
      {"/in_data/surfaces/0/descriptions", "slope", [=](auto& m) { return Last(in(m)->GetSurfaces()[0]->GetDescriptions(), [](auto d) { return Value(d->GetSlope()); }); }},
      {"/in_data/surface_boundaries_left", "distance", [=](auto& m) { return Last(in(m)->GetSurfaceBoundariesLeft(), [](auto b) { return Value(b->GetDistance()); }); }},
      {"/in_data/surface_boundaries_right", "chainage", [=](auto& m) { return Last(in(m)->GetSurfaceBoundariesRight(), [](auto b) { return Value(b->GetChainage()); }); }},
      {"/in_data/surface_edge_alignments", "surface_number", [=](auto& m) { return Last(in(m)->GetSurfaceEdgeAlignments(), [](auto e) { return Value(Dec(e->GetSurfaceNumber())); }); }},
      {"/in_data/embankment_ditchs", "from_chainage", [=](auto& m) { return Last(in(m)->GetEmbankmentDitchs(), [](auto d) { return Value(d->GetFromChainage()); }); }},
      {"/in_data/rock_shelfs_left", "min_heigth", [=](auto& m) { return Last(in(m)->GetRockShelfsLeft(), [](auto r) { return Value(r->GetMinHeigth()); }); }},
      {"/in_data/rock_shelfs_right", "to_chainage", [=](auto& m) { return Last(in(m)->GetRockShelfsRight(), [](auto r) { return Value(r->GetToChainage()); }); }},
      {"/in_data/ditch_depths", "min_depth_right", [=](auto& m) { return Last(in(m)->GetDitchDepths(), [](auto d) { return Value(d->GetMinDepthRight()); }); }},
      {"/in_data/closed_drainages/1/sections", "elevation_mode", [=](auto& m) {
         // the walk, collected into a list
         std::vector<const CIClosedDrainageSection*> walk;
         // The sections are gathered through FirstSection and NextSectionOf instead of
         // GetSections, so a walk that stops early shows as a size that differs from the array in
         // the file.
         auto d = in(m)->GetClosedDrainages()[1];
         for (auto s = d->FirstSection(); s; s = d->NextSectionOf(s)) walk.push_back(s);
         return Last(walk, [](auto s) { return Value(double(s->GetElevationMode())); });
       }},
      {"/in_data/closed_drainages/0/sections/2/points", "distance", [=](auto& m) { return Last(in(m)->GetClosedDrainages()[0]->GetSections()[2]->GetPoints(), [](auto p) { return Value(p->GetDistance()); }); }},
      {"/in_data/connected_ws_models", "ws_model", [=](auto& m) { return Last(in(m)->GetConnectedWSModels(), [](auto w) { return Value(w->GetWSModel()); }); }},
      {"/in_data/pvmt_sections_soil", "to_chainage", [=](auto& m) { return Last(in(m)->GetPvmtSectionsSoil(), [](auto s) { return Value(s->GetToChainage()); }); }},
      {"/in_data/pvmt_sections_rock", "pavement_template_id", [=](auto& m) { return Last(in(m)->GetPvmtSectionsRock(), [](auto s) { return Value(double(s->GetPavementTemplateId())); }); }},
      {"/in_data/pvmt_tmpls", "name", [=](auto& m) { return Last(in(m)->GetPvmtTmpls(), [](auto t) { return Value(t->GetName()); }); }},
      {"/in_data/pvmt_tmpls/0/are_under_median", "value", [=](auto& m) { return Last(in(m)->GetPvmtTmpls()[0]->GetAreUnderMedian(), [](auto u) { return Value(u->IsValue() ? 1.0 : 0.0); }); }},
      {"/in_data/pvmt_tmpls/0/pvmt_surfaces", "edge_code", [=](auto& m) { return Last(in(m)->GetPvmtTmpls()[0]->GetPvmtSurfaces(), [](auto s) { return Value(double(s->GetEdgeCode())); }); }},
      {"/in_data/pvmt_tmpls/0/pvmt_surfaces/3/layers", "width", [=](auto& m) { return Last(in(m)->GetPvmtTmpls()[0]->GetPvmtSurfaces()[3]->GetLayers(), [](auto l) { return Value(l->GetWidth()); }); }},
      {"/in_data/pvmt_tmpls/1/gradual_layer_surfaces", "transition_gradient", [=](auto& m) { return Last(in(m)->GetPvmtTmpls()[1]->GetGradualLayerSurfaces(), [](auto g) { return Value(g->GetTransitionGradient()); }); }},
      {"/in_data/sub_grades", "given_type", [=](auto& m) { return Last(in(m)->GetSubGrades(), [](auto s) { return Value(double(s->GetGivenType())); }); }},
      {"/in_data/detailed_pvmt_layers", "layer_type", [=](auto& m) { return Last(in(m)->GetDetailedPvmtLayers(), [](auto l) { return Value(double(l->GetLayerType())); }); }},
      {"/in_data/detailed_pvmt_layers/1/surfaces_left", "end_surface", [=](auto& m) { return Last(in(m)->GetDetailedPvmtLayers()[1]->GetSurfacesLeft(), [](auto s) { return Value(s->IsEndSurface() ? 1.0 : 0.0); }); }},
      {"/in_data/detailed_pvmt_layers/1/surfaces_right", "end_surface", [=](auto& m) { return Last(in(m)->GetDetailedPvmtLayers()[1]->GetSurfacesRight(), [](auto s) { return Value(s->IsEndSurface() ? 1.0 : 0.0); }); }},
      {"/in_data/detailed_pvmt_layers/1/surfaces_right/1/sections", "width_method", [=](auto& m) { return Last(in(m)->GetDetailedPvmtLayers()[1]->GetSurfacesRight()[1]->GetSections(), [](auto s) { return Value(double(s->GetWidthMethod())); }); }},
      {"/in_data/top_soil_removals", "max_terrain_slope", [=](auto& m) { return Last(in(m)->GetTopSoilRemovals(), [](auto t) { return Value(t->GetMaxTerrainSlope()); }); }},
      {"/in_data/soft_spot_removals", "design_mode", [=](auto& m) { return Last(in(m)->GetSoftSpotRemovals(), [](auto s) { return Value(double(s->GetDesignMode())); }); }},
      {"/in_data/sub_surface_materials", "", [=](auto& m) { return Last(in(m)->GetSubSurfaceMaterials(), [](auto& s) { return Value(s); }); }},
      {"/result_data/sections", "chainage", [](auto& m) { return Last(m.GetR()->GetSections(), [](auto s) { return Value(s->GetChainage()); }); }},
      {"/result_data/sections/70/terrain/materials", "", [](auto& m) { return Last(TerrainAt(m, 70).GetMaterials(), [](int v) { return Value(double(v)); }); }},
      {"/result_data/sections/70/terrain/layer_elevations", "surface", [](auto& m) { return Last(TerrainAt(m, 70).GetLayerElevations(), [](auto e) { return Value(e->GetSurface()); }); }},
      {"/result_data/sections/70/terrain/layer_elevations/3/sub_surfaces", "", [](auto& m) { return Last(TerrainAt(m, 70).GetLayerElevations()[3]->GetSubSurfaces(), [](double v) { return Value(v); }); }},
      {"/result_data/sections/0/terrain/objects", "code", [](auto& m) { return Last(TerrainAt(m, 0).GetObjects(), [](auto o) { return Value(o->GetCode()); }); }},
      {"/result_data/sections/0/terrain/objects/0/points", "elevation", [=](auto& m) { return pts(TerrainAt(m, 0).GetObjects()[0]->GetPoints()); }},
      {s70 + "surfaces_left", "surface_number", [](auto& m) { return Last(ModelAt(m, 70).GetSurfacesLeft(), [](auto s) { return Value(Dec(s->GetSurfaceNumber())); }); }},
      {s70 + "surfaces_right", "point", [](auto& m) { return Last(ModelAt(m, 70).GetSurfacesRight(), [](auto s) { return Value(s->GetPoint()->GetDistance()); }); }},
      {s70 + "pavement_layers", "layer_type", [](auto& m) { return Last(ModelAt(m, 70).GetPavementLayers(), [](auto l) { return Value(double(l->GetLayerType())); }); }},
      {s70 + "pavement_layers/4/layer_points", "surface_number", [](auto& m) { return Last(ModelAt(m, 70).GetPavementLayers()[4]->GetLayerPoints(), [](auto p) { return Value(Dec(p->GetSurfaceNumber())); }); }},
      {"/result_data/sections/10/model/deep_blastings", "elevation", [=](auto& m) { return pts(ModelAt(m, 10).GetDeepBlastings()); }},
      {s70 + "landscapings_left", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetLandscapingsLeft()); }},
      {s70 + "landscapings_right", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetLandscapingsRight()); }},
      {"/result_data/sections/71/model/soddings_left", "elevation", [=](auto& m) { return pts(ModelAt(m, 71).GetSoddingsLeft()); }},
      {"/result_data/sections/71/model/soddings_right", "elevation", [=](auto& m) { return pts(ModelAt(m, 71).GetSoddingsRight()); }},
      {s70 + "removal_bed", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetRemovalBed()); }},
      {s70 + "edge_reinforces_left", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetEdgeReinforcesLeft()); }},
      {s70 + "edge_reinforces_right", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetEdgeReinforcesRight()); }},
      {s70 + "road_bed", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetRoadBed()); }},
      {s70 + "split_soddings", "id", [](auto& m) { return Last(ModelAt(m, 70).GetSplitSoddings(), [](auto s) { return Value(double(s->GetID())); }); }},
      {s70 + "split_soddings/0/points", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetSplitSoddings()[0]->GetPoints()); }},
      {s70 + "closed_drainages", "points", [](auto& m) { return Last(ModelAt(m, 70).GetClosedDrainages(), [](auto d) { return Value(double(d->GetPoints().size())); }); }},
      {s70 + "closed_drainages/0/points", "elevation", [=](auto& m) { return pts(ModelAt(m, 70).GetClosedDrainages()[0]->GetPoints()); }},
  };
}

// The file is parsed a second time with nlohmann's own document type, independent of the reader
// under test, and the rows are checked against that for each parser the build offers.
TEST(DesignModelSample, EveryListMatchesTheFile) {
  const nlohmann::json file = nlohmann::json::parse(ReadFile(kSampleJson));
  for (JsonParser parser : Parsers()) {
    SCOPED_TRACE(ParserName(parser));
    // Starting at 1 makes the check for 0 mean something: a call that left error untouched would
    // fail it.
    int error = 1;
    Model model = Parse(ReadFile(kSampleJson), error, parser);
    ASSERT_EQ(error, 0);
    ASSERT_NE(model, nullptr);
    for (const Row& row : SampleRows()) {
      SCOPED_TRACE(row.array);
      // A pointer that leads nowhere in the sample makes at() throw, so a mistyped row fails
      // instead of passing unnoticed.
      const nlohmann::json& list = file.at(nlohmann::json::json_pointer(row.array));
      ASSERT_TRUE(list.is_array());
      ASSERT_FALSE(list.empty()) << "the sample should fill this list";
      Probe got = row.get(*model);
      EXPECT_EQ(got.size, list.size());
      // With an empty field name the entry is itself the value, as in the lists of materials;
      // otherwise the field must be present in the last entry.
      const nlohmann::json& last = row.field.empty() ? list.back() : list.back().at(row.field);
      // Two fields need their own treatment before FromJson, which would ask an object for
      // "decimal" and cannot turn an array into a number. A "point" is represented by its
      // distance, and "points" by how many there are, matching what the getters in those rows
      // return.
      Value want = row.field == "point"  ? Value(last.at("distance").get<double>())
                   : row.field == "points" ? Value(double(last.size()))
                                           : FromJson(last);
      // The file decides which kind is expected. If the getter delivered the other kind, std::get
      // throws and the test fails, so a number read as a text does not slip through.
      if (std::holds_alternative<double>(want))
        EXPECT_DOUBLE_EQ(std::get<double>(got.last), std::get<double>(want));
      else
        EXPECT_EQ(std::get<std::u16string>(got.last), std::get<std::u16string>(want));
    }
  }
}

// Both spellings of the path must give the same model. The expected values are those of the sample
// itself, so editing the sample means editing them here too.
TEST(DesignModelSample, OpensThroughTheGenPathAndDirectly) {
  for (const std::string& path : {kSampleGen, kSampleJson}) {
    int error = 1;
    Model model(CDesignModel::Open(path, error));
    ASSERT_EQ(error, 0) << path;
    ASSERT_NE(model, nullptr);
    const CInData* in = model->GetI();
    ASSERT_NE(in, nullptr);
    EXPECT_DOUBLE_EQ(in->GetModelVersionNumber(), 10.0);
    EXPECT_EQ(in->GetModelType(), 1);
    EXPECT_EQ(in->GetReferenceAlignmentID(), 1);
    EXPECT_DOUBLE_EQ(in->GetElevationReferenceSurface().GetDecimal(), 1.01);
    ASSERT_NE(in->GetModelSettings(), nullptr);
    EXPECT_TRUE(in->GetModelSettings()->IsTopSoilAndVegetationRemoval());
    EXPECT_FALSE(in->GetModelSettings()->IsClosedDrainage3());
    ASSERT_NE(in->GetRailwayParams(), nullptr);
    EXPECT_EQ(in->GetSurfaces()[6]->GetName(), u"Kj\u00F8refelt");  // -1.01, after the six outer left surfaces
    // The rehab part is an optional sub-object that can be null, so it is asserted before the
    // chained calls go through it.
    ASSERT_NE(in->GetPvmtTmpls()[0]->GetRehab(), nullptr);
    EXPECT_EQ(in->GetPvmtTmpls()[0]->GetRehab()->GetExistRoadEdgeLeft()->GetRefId(), 0);
    EXPECT_TRUE(in->GetPvmtTmpls()[0]->GetInnerSlopesRight()->IsExtendToTerrain());
  }
}

// What the import builds from the design tables must agree with the computed sections of the
// same model: surface widths and slopes, pavement layers, closed drainages, elevation differences.
// Linear interpolation in a list of (chainage, value).
double Interpolate(const std::vector<std::pair<double, double>>& t, double c) {
  // The list must not be empty and must be sorted by chainage. Before the first entry and after
  // the last one the end values hold; nothing is extrapolated.
  if (c <= t.front().first) return t.front().second;
  for (size_t i = 1; i < t.size(); ++i)
    if (c <= t[i].first) {
      // Reaching entry i means c lies beyond entry i - 1, so two entries at the same chainage
      // never divide by zero. At such a doubled chainage the first of the two gives the value, and
      // beyond it the second.
      const auto& [c0, v0] = t[i - 1];
      const auto& [c1, v1] = t[i];
      // With entries (0, 3.0) and (10, 4.0), c = 5 gives 3.0 + 1.0 * 5 / 10 = 3.5.
      return v0 + (v1 - v0) * (c - c0) / (c1 - c0);
    }
  return t.back().second;
}

// Recomputes parts of each result section from the input tables and compares them with what the
// section holds. The assertions that stop do so for this function alone, so the caller still goes
// on to its next sample. All pointers used here belong to the model declared at the top.
void ExpectSampleHangsTogether(const std::string& gen) {
  SCOPED_TRACE(gen);
  int error = 1;
  Model model(CDesignModel::Open(gen, error));
  ASSERT_EQ(error, 0);
  const CInData* in = model->GetI();
  // the reference alignment chains up
  for (const CIAlignment* a : in->GetAlignments()) {
    auto e = a->GetHorizontalLineElements();
    // Starting at 1 compares neighbours, so an alignment with no element or a single one passes.
    // The comparison is exact, without a tolerance: an element must begin at the very numbers its
    // predecessor ends with. It runs over every alignment in the file.
    for (size_t i = 1; i < e.size(); ++i) {
      EXPECT_EQ(e[i]->GetStartNorth(), e[i - 1]->GetEndNorth());
      EXPECT_EQ(e[i]->GetStartEast(), e[i - 1]->GetEndEast());
      EXPECT_EQ(e[i]->GetStartChainage(), e[i - 1]->GetEndChainage());
    }
  }
  // Looks up the pavement template for a chainage. The rock list is searched before the soil list,
  // so rock wins where both cover c. Both ends count as inside, so at a shared end the section
  // standing first in the list is taken. If no template has the section's id, the search simply
  // goes on.
  auto templateAt = [&](double c) -> const CIPavementTemplate* {
    // a rock cut holds both of its ends
    for (const auto& list : {in->GetPvmtSectionsRock(), in->GetPvmtSectionsSoil()})
      for (const CIPavementSection* s : list)
        if (s->GetFromChainage() <= c && c <= s->GetToChainage())
          for (const CIPavementTemplate* t : in->GetPvmtTmpls())
            if (t->GetId() == s->GetPavementTemplateId()) return t;
    // No section covers the chainage with a known template; the caller asserts against this null.
    return nullptr;
  };
  for (const CRResultSection* section : model->GetR()->GetSections()) {
    const double c = section->GetChainage();
    SCOPED_TRACE(c);
    const CRModelSection* m = section->GetModel();
    // Surfaces inside the ditch: width and slope as described at the chainage. On the left each
    // point names the surface ending at it, on the right the surface starting at it.
    for (int side : {-1, 1}) {
      // Negative stands for the left side and positive for the right. The same steps serve both,
      // with the differences confined to which list is read and which point names the surface.
      auto pts = side < 0 ? m->GetSurfacesLeft() : m->GetSurfacesRight();
      for (size_t i = 1; i < pts.size(); ++i) {
        // For the strip between points 1 and 2, the left side reads the number from point 2 and
        // the right side from point 1. Using one index for both would compare a strip with its
        // neighbour's description.
        double number = pts[side < 0 ? i : i - 1]->GetSurfaceNumber().GetDecimal();
        if (std::abs(number) >= 5) continue;  // slopes run out to the terrain
        const CRPoint* p0 = pts[i - 1]->GetPoint();
        const CRPoint* p1 = pts[i]->GetPoint();
        // Distances may run to either side of the centre, so the width is taken as an absolute
        // value. Dividing by it makes the slope positive when the surface rises from point i - 1
        // to point i, on the left as well as on the right.
        double width = std::abs(p1->GetDistance() - p0->GetDistance());
        double slope = (p1->GetElevation() - p0->GetElevation()) / width;
        const CISurface* described = nullptr;
        // Surface numbers are doubles, hence the small tolerance instead of ==. The search has no
        // early exit, so with two descriptions of one number the later one would count.
        for (const CISurface* s : in->GetSurfaces())
          if (std::abs(s->GetSurfaceNumber().GetDecimal() - number) < 1e-9) described = s;
        ASSERT_NE(described, nullptr) << number;
        // Widths and slopes are interpolated separately over the same chainages. The descriptions
        // must be present and in rising chainage order, because Interpolate reads the first entry
        // at once and does not sort.
        std::vector<std::pair<double, double>> widths, slopes;
        for (const CISurfaceSection* d : described->GetDescriptions()) {
          widths.emplace_back(d->GetChainage(), d->GetWidth());
          slopes.emplace_back(d->GetChainage(), d->GetSlope());
        }
        // The slope gets the wider tolerance of the two. Being a quotient, it magnifies small
        // differences: 0.0001 in elevation over a width of 0.25 already moves it by 0.0004.
        EXPECT_NEAR(width, Interpolate(widths, c), 2e-4) << number;
        EXPECT_NEAR(slope, Interpolate(slopes, c), 1e-3) << number;
      }
    }
    // A side boundary holds at every section, outside its surfaces: an entry at the chainage, or
    // the next entry and the one before it of the same kind (the distance between them linear).
    for (int side : {-1, 1}) {
      auto list = side < 0 ? in->GetSurfaceBoundariesLeft() : in->GetSurfaceBoundariesRight();
      auto pts = side < 0 ? m->GetSurfacesLeft() : m->GetSurfacesRight();
      // Finds the first entry at or beyond the section, which presumes a list sorted by chainage.
      // Running off the end means the boundaries stop short of this section, and the assertion
      // reports it.
      size_t i = 0;
      while (i < list.size() && list[i]->GetChainage() < c) ++i;
      ASSERT_LT(i, list.size()) << "side " << side;
      const CISurfaceBoundary* e = list[i];
      // With entries at 0 and 100, c = 100 gives e and p the same entry, and c = 40 gives e at 100
      // and p at 0. A section before the first entry has no predecessor, so p is null and the next
      // assertion fails.
      const CISurfaceBoundary* p = e->GetChainage() == c ? e : i > 0 ? list[i - 1] : nullptr;
      ASSERT_NE(p, nullptr);
      // A distance can be interpolated between two entries only if both are measured from the same
      // thing, so the alignment and the surface number must agree first.
      ASSERT_EQ(p->GetAlignmentId(), e->GetAlignmentId()) << "side " << side;
      ASSERT_EQ(p->GetSurfaceNumber().GetDecimal(), e->GetSurfaceNumber().GetDecimal());
      // Where a boundary refers to another alignment or to a surface, its distance is not measured
      // from this centre line and cannot be compared with the section's points, so just the plain
      // kind is checked.
      if (e->GetAlignmentId() == 0 && e->GetSurfaceNumber().GetDecimal() == 0) {
        // The case p == e has to be split off, as the formula would divide by a chainage
        // difference of zero. Otherwise, distances 20 at chainage 0 and 30 at chainage 100 give 20
        // + 10 * 40 / 100 = 24 at chainage 40.
        double d = p == e ? e->GetDistance()
                          : p->GetDistance() + (e->GetDistance() - p->GetDistance()) *
                                                   (c - p->GetChainage()) / (e->GetChainage() - p->GetChainage());
        // The last point in the list is taken as the outermost. The boundary distance is compared
        // as a positive number on either side, hence the absolute value, and it must lie strictly
        // outside that point.
        EXPECT_GT(d, std::abs(pts.back()->GetPoint()->GetDistance())) << "side " << side;
      }
    }
    // the pavement of the template that the pavement sections give at the chainage
    const CIPavementTemplate* t = templateAt(c);
    ASSERT_NE(t, nullptr);
    // The layer types of the template's first surface are compared with those of the section as
    // whole vectors, so number and order must agree too. The template needs at least one surface
    // for this.
    std::vector<int> want, got;
    for (const CIPavementTemplateSurfaceLayer* l : t->GetPvmtSurfaces()[0]->GetLayers()) want.push_back(l->GetLayerType());
    for (const CRPavementLayer* l : m->GetPavementLayers()) got.push_back(l->GetLayerType());
    EXPECT_EQ(got, want);
    // closed drainages at a chainage of their own: the same points, relative to the section
    // (elevation mode 2) or as heights (any other mode)
    size_t n = 0;
    // Drainages are matched by position: n counts the input sections found at exactly this
    // chainage, in file order, and picks the result drainage with the same index. A result that
    // lists them in another order would be compared with the wrong input. Results beyond the
    // matched ones are not looked at.
    for (const CIClosedDrainage* d : in->GetClosedDrainages())
      for (auto s = d->FirstSection(); s != nullptr; s = d->NextSectionOf(s)) {
        // The comparison is exact, so an input section lying between two result sections is
        // skipped without a check.
        if (s->GetChainage() != c) continue;
        // Guards the index used just below, where the result list would otherwise be read past its
        // end.
        ASSERT_LT(n, m->GetClosedDrainages().size());
        auto want = s->GetPoints();
        auto got = m->GetClosedDrainages()[n++]->GetPoints();
        ASSERT_EQ(got.size(), want.size());
        // The sign plays no part in how heights are compared, so it is dropped before the mode is
        // decoded.
        int mode = std::abs(s->GetElevationMode());
        // Values from 100 up carry the mode in their hundreds: 203 gives 2 and 105 gives 1, while
        // 2 stays 2. Mode 2 compares heights directly. For other modes the section's reference
        // elevation is added back, so a result of -1.2 with a reference of 50.0 is compared with
        // an input of 48.8.
        double lift = (mode < 100 ? mode : mode / 100) == 2 ? 0.0 : m->GetRefElevation();
        for (size_t i = 0; i < got.size(); ++i) {
          // Distances must come through practically unchanged, while elevations may differ
          // slightly because they have been through an addition or a subtraction.
          EXPECT_NEAR(got[i]->GetDistance(), want[i]->GetDistance(), 1e-9);
          EXPECT_NEAR(got[i]->GetElevation() + lift, want[i]->GetElevation(), 2e-4);
        }
      }
    // where an elevation difference holds, the road lies that much above the terrain at the centre
    for (const CIElevationDifference* d : in->GetElevationDifferences()) {
      // Both ends count as inside, and where ranges meet or overlap every matching difference must
      // hold. With terrain at 100.0 and a difference of 1.5 the reference elevation has to be
      // 101.5.
      if (d->GetFromChainage() <= c && c <= d->GetToChainage()) {
        EXPECT_NEAR(m->GetRefElevation(), section->GetTerrain()->GetElevation() + d->GetDifference(), 2e-4);
      }
    }
  }
}

// The same checks run over a road model and a railway model, so the sample files must both keep
// their input tables and result sections in step.
TEST(DesignModelSample, TablesAgreeWithTheSections) {
  ExpectSampleHangsTogether(kSampleGen);
  ExpectSampleHangsTogether(std::string(VNT_SOURCE_DIR) + "/samples/bane-nordlandsbanen/bane-nordlandsbanen.gen");
}

// Pins the parts that set the railway sample apart: model type 2 instead of 1, a fractional model
// version, and a negative vertical offset that goes with a railway reference elevation below zero.
TEST(DesignModelSample, RailwayVariant) {
  int error = 1;
  Model model(CDesignModel::Open(
      std::string(VNT_SOURCE_DIR) + "/samples/bane-nordlandsbanen/bane-nordlandsbanen.gen", error));
  ASSERT_EQ(error, 0);
  EXPECT_EQ(model->GetI()->GetModelType(), 2);
  EXPECT_DOUBLE_EQ(model->GetI()->GetModelVersionNumber(), 8.2);
  EXPECT_DOUBLE_EQ(model->GetI()->GetRailwayParams()->GetVerticalOffset(), -350.0);
  EXPECT_LT(model->GetR()->GetSections()[0]->GetModel()->GetRailwayRefElevation(), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Open errors

TEST(DesignModelOpen, Errors) {
  // The codes expected here are -2 when no regular file can be read, -3 when the text is broken or
  // a value has the wrong type, and -4 when the header names no format, a foreign one or a newer
  // version. Broken text wins over a foreign header: "another format, broken" gives -3, not -4.
  TempDir dir("kvdm-test-");
  const fs::path p = dir.path();
  struct Case {
    const char* what;
    std::string text;  // file content; "" with noFile: no file at all
    int error;
  };
  // An empty text stands for a file that is not written at all, so the empty file is represented
  // by a single blank. Texts with a NUL inside pass an explicit length, as a plain literal would
  // be cut at that byte.
  const std::vector<Case> cases = {
      {"missing file", "", -2},
      {"broken JSON", R"({"format": "kvdesignmodel", "in_data": {)", -3},
      {"empty file", " ", -3},
      {"top level not an object", "[1, 2]", -3},
      {"text after the document", Doc("{}") + " {}", -3},
      {"text after a NUL byte", Doc("{}") + std::string("\0 {\"x\": ", 8), -3},
      {"key given twice", Doc(R"({"model_type": 1, "model_type": 2})"), -3},
      {"key given twice, the first of the wrong type", Doc(R"({"alignments": 1, "alignments": []})"), -3},
      {"header key given twice", R"({"format": "geojson", "format": "kvdesignmodel", "format_version": 1})", -3},
      {"unknown key given twice", Doc(R"({"x": {"a": 1, "a": 2}})"), -3},
      {"broken JSON in an unknown key", Doc(R"({"future_table": [1,, 2], "model_type": 1})"), -3},
      {"misspelled null", Doc(R"({"model_settings": nul})"), -3},
      {"broken escape in an unknown key", Doc(R"({"x": {"a\qb": 1}})"), -3},
      {"invalid UTF-8", std::string(R"({"format": "kvdesignmodel", "x": ")") + "\xC3\x28" + "\"}", -3},
      {"text for a number", Doc(R"({"model_type": "Road"})"), -3},
      {"fraction for an int", Doc(R"({"model_type": 1.5})"), -3},
      {"number for a boolean", Doc(R"({"model_settings": {"sodding": 1}})"), -3},
      {"number for a text", Doc(R"({"alignments": [{"name": 5}]})"), -3},
      {"object for a list", Doc(R"({"surfaces": {}})"), -3},
      {"number in a list of objects", Doc(R"({"surfaces": [1]})"), -3},
      {"null in a list of objects", Doc(R"({"surfaces": [null]})"), -3},
      {"null in a list of numbers", R"({"format": "kvdesignmodel", "result_data": {"sections": [{"terrain": {"materials": [1, null]}}]}})", -3},
      {"array for a sub-object", Doc(R"({"model_settings": []})"), -3},
      {"wrong type deep inside", R"({"format": "kvdesignmodel", "result_data": {"sections": [{"model": {"road_bed": [{"distance": "x"}]}}]}})", -3},
      {"negative serial number", Doc(R"({"elevation_reference_surface": {"decimal": 1.01, "serial_number": -1}})"), -3},
      {"text for the version", R"({"format": "kvdesignmodel", "format_version": "1"})", -3},
      {"newer format version", R"({"in_data": {}, "format": "kvdesignmodel", "format_version": 99})", -4},
      {"another format", R"({"format": "geojson", "format_version": 1})", -4},
      {"another format, broken", R"({"format": "geojson", "format_version": 1, "x": tru})", -3},
      {"no format", R"({"format_version": 1, "in_data": {}})", -4},
      {"format not a text", R"({"format": 1})", -4},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // Just the .kvdm.json is written while the .gen path is opened, so each case also goes through
    // the change of name. The running number keeps the cases from reading one another's files.
    fs::path file = p / ("m" + std::to_string(i) + ".gen");
    if (!c.text.empty()) WriteFile(p / ("m" + std::to_string(i) + ".kvdm.json"), c.text);
    // The expected codes here are all negative, so starting at 0 exposes a failure that was
    // returned without setting the code.
    int error = 0;
    Model model(CDesignModel::Open(file.string(), error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(model, nullptr);
    if (c.text.empty()) continue;
    // The text alone must give the same code as the opened file, whichever parser reads it.
    // Callers can then rely on the code without knowing which parser the build has.
    for (JsonParser parser : Parsers()) {
      SCOPED_TRACE(ParserName(parser));
      int textError = 0;
      EXPECT_EQ(Parse(c.text, textError, parser), nullptr);
      EXPECT_EQ(textError, c.error);
    }
  }
  int error = 0;
  // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
  // The reader therefore has to recognise the pipe without blocking, or the test would hang.
  ASSERT_EQ(mkfifo((p / "pipe.kvdm.json").c_str(), 0600), 0);
  EXPECT_EQ(CDesignModel::Open((p / "pipe.gen").string(), error), nullptr) << "a pipe is no model";
  EXPECT_EQ(error, -2);
  EXPECT_EQ(CDesignModel::Open(p.string() + "/", error), nullptr) << "a folder is no model";
  EXPECT_EQ(error, -2);
  // An empty path resolves to the bare sidecar name in the working directory, so the result
  // depends on no such file lying there.
  EXPECT_EQ(CDesignModel::Open(std::string(), error), nullptr);
  EXPECT_EQ(error, -2);
}

TEST(DesignModelOpen, AccessDenied) {
  TempDir dir("kvdm-test-");
  fs::path file = dir.path() / "locked.kvdm.json";
  // The content is a valid model, so a refusal can come from the permissions alone.
  WriteFile(file, Doc("{}"));
  fs::permissions(file, fs::perms::none);
  // For an ordinary user the cleared permission bits are enough, and the expected code is -9,
  // distinct from the -2 of a missing file.
  if (geteuid() != 0) {
    int error = 0;
    EXPECT_EQ(CDesignModel::Open(file.string(), error), nullptr);
    EXPECT_EQ(error, -9);
    return;
  }
  // Root reads any file: open it from a child that has given up root, when it can.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first, since a process that has given up its root user id may no longer
    // change its group. Exit code 100 tells the parent that dropping root did not work.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    int error = 0;
    CDesignModel* model = CDesignModel::Open(file.string(), error);
    // _exit ends the child at once, without running destructors or exit handlers that belong to
    // the parent's test run. An exit status cannot be negative, so -9 travels as 9, and 101 means
    // that the locked file did open.
    _exit(model == nullptr ? -error : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // This has to come before the final comparison; otherwise an environment that cannot drop root
  // would count as a failure instead of a skip.
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "running as root and cannot drop root: access is never refused";
  EXPECT_EQ(WEXITSTATUS(status), 9);
}

// Why a file is no design model, in words: where the text stops being JSON and what was expected,
// the key path of a value of the wrong type, what the header says. Opening with the reason gives
// the same error as opening without it, and the same reason as the text alone.
TEST(DesignModelOpen, FailureReasons) {
  TempDir dir("kvdm-test-");
  const std::string model = ReadFile(kSampleJson);
  // A piece of the real sample, cut at a fixed byte count. The line and column expected for it are
  // computed from the piece, so they follow when the sample changes, provided it stays longer than
  // this.
  const std::string cut = model.substr(0, 2000);
  const size_t cutLines = static_cast<size_t>(std::count(cut.begin(), cut.end(), '\n'));
  // One past the last character, counted from 1: with 10 bytes and the last newline at index 6,
  // three characters follow it and the column is 10 - 7 + 1 = 4. Without any newline, npos + 1
  // wraps to 0 and the formula still holds.
  const std::string cutColumn = std::to_string(cut.size() - (cut.rfind('\n') + 1) + 1);
  struct Case {
    const char* what;
    std::string text;
    int error;
    std::string reason;  // the whole reason, or its start when it ends in "..."
  };
  // Columns count bytes from 1. For text that ends too early they point one past the end: the 8
  // characters of the second line in "cut off in a key" give column 9. For a wrong token they
  // point at its last byte read: in "a missing comma" the key fills columns 2 to 10, hence 10.
  const std::vector<Case> cases = {
      {"cut off", cut, -3,
       "the text ends too early (cut off?) at line " + std::to_string(cutLines + 1) + ", column " + cutColumn +
           ": syntax error while parsing ..."},
      {"cut off in a key", "{\"format\": \"kvdesignmodel\",\n  \"in_da", -3,
       "the text ends too early (cut off?) at line 2, column 9: syntax error while parsing object key - invalid "
       "string: missing closing quote; last read: '\"in_da'; expected string literal"},
      {"empty", " \n", -3, "the file is empty"},
      {"no JSON", "KORVA\n", -3,
       "not valid JSON at line 1, column 1: syntax error while parsing value - invalid literal; last read: 'K'"},
      {"a missing comma", "{\"format\": \"kvdesignmodel\"\n \"in_data\": {}}", -3,
       "not valid JSON at line 2, column 10: syntax error while parsing object - unexpected string literal; "
       "expected '}'"},
      {"text after the document", Doc("{}") + " x", -3, "not valid JSON at line 1, column 65: ..."},
      {"a control byte in a text", "{\"format\": \"kv\x01\"}", -3, "not valid JSON at line 1, column 15: ..."},
      {"invalid UTF-8 is shown escaped", std::string("{\"format\": \"\xC3\x28\"}"), -3,
       "not valid JSON at line 1, column 14: syntax error while parsing value - invalid string: ill-formed UTF-8 "
       "byte; last read: '\"\\xC3('"},
      {"a NUL byte", std::string("{\n \"a\": 1\0}", 12), -3, "a NUL byte at line 2, column 8; JSON text holds none"},
      {"a list", "[1]", -3, "the text is a list, not an object: a design model is one JSON object"},
      {"a key twice at the top", R"({"format": "kvdesignmodel", "format": "kvdesignmodel"})", -3,
       "the key \"format\" stands twice in one object, at the top level"},
      {"a key twice deep inside", Doc(R"({"alignments": [{"id": 1}, {"id": 2, "name": "a", "id": 3}]})"), -3,
       "the key \"id\" stands twice in one object, at in_data.alignments[1]"},
      {"a key twice after a list", Doc(R"({"x": [[1, {}], 2], "surfaces": [{}, {"name": "a", "name": "b"}]})"), -3,
       "the key \"name\" stands twice in one object, at in_data.surfaces[1]"},
      {"text for a number", Doc(R"({"model_type": "Road"})"), -3, "at in_data.model_type: expected a number, found a text"},
      {"fraction for an int", Doc(R"({"model_type": 1.5})"), -3,
       "at in_data.model_type: expected a whole number from -2147483648 to 2147483647, found 1.5"},
      {"negative serial number", Doc(R"({"elevation_reference_surface": {"decimal": 1.01, "serial_number": -1}})"), -3,
       "at in_data.elevation_reference_surface.serial_number: expected a whole number from 0 to 4294967295, found -1"},
      {"a number beyond a double", Doc(R"({"alignments": [{"horizontal_line_elements": [{"end_chainage": 1e999}]}]})"),
       -3,
       "at in_data.alignments[0].horizontal_line_elements[0].end_chainage: expected a number from "
       "-1.7976931348623157e+308 to 1.7976931348623157e+308, found 1e999"},
      {"a number beyond a double in a list",
       R"({"format": "kvdesignmodel", "result_data": {"sections": [{"terrain": {"materials": [1, -2E400]}}]}})", -3,
       "at result_data.sections[0].terrain.materials[1]: expected a number from -1.7976931348623157e+308 to "
       "1.7976931348623157e+308, found -2E400"},
      {"text for a surface number", Doc(R"({"elevation_reference_surface": "1.01"})"), -3,
       "at in_data.elevation_reference_surface: expected a number or an object with \"decimal\", found a text"},
      {"object for a list", Doc(R"({"surfaces": {}})"), -3, "at in_data.surfaces: expected a list, found an object"},
      {"null in a list of objects", Doc(R"({"surfaces": [{}, null]})"), -3,
       "at in_data.surfaces[1]: expected an object, found null"},
      {"null in a list of numbers",
       R"({"format": "kvdesignmodel", "result_data": {"sections": [{"terrain": {"materials": [1, null]}}]}})", -3,
       "at result_data.sections[0].terrain.materials[1]: expected a value (a list holds no null), found null"},
      {"wrong type deep inside",
       R"({"format": "kvdesignmodel", "result_data": {"sections": [{}, {"model": {"road_bed": [{"distance": "x"}]}}]}})",
       -3, "at result_data.sections[1].model.road_bed[0].distance: expected a number, found a text"},
      {"no format", R"({"in_data": {}})", -4,
       "it has no \"format\" key; a design model has \"format\": \"kvdesignmodel\""},
      {"another format", R"({"format": "geojson"})", -4, "its \"format\" is \"geojson\", not \"kvdesignmodel\": it is no design model"},
      {"format not a text", R"({"format": 1})", -4, "its \"format\" is a number, not the text \"kvdesignmodel\""},
      {"text for the version", R"({"format": "kvdesignmodel", "format_version": "1"})", -3,
       "its \"format_version\" is a text, expected a number"},
      {"newer version", R"({"format": "kvdesignmodel", "format_version": 2.5})", -4,
       "its \"format_version\" is 2.5, newer than 1, the newest this reader knows"},
      {"a design model", Doc("{}"), 0, ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // An expected reason ending in "..." is compared as a beginning, through rfind at position 0;
    // any other must match in full. That keeps the cases from depending on the long tail of the
    // parser's own message.
    const auto matches = [&](const std::string& reason) {
      if (c.reason.size() > 3 && c.reason.compare(c.reason.size() - 3, 3, "...") == 0)
        return reason.rfind(c.reason.substr(0, c.reason.size() - 3), 0) == 0;
      return reason == c.reason;
    };
    int textError = 1;
    // For a text that is a valid model this gives an empty reason and sets the code to 0, which
    // the last case covers.
    const std::string fromText = detail::TextFailureReason(c.text, textError);
    EXPECT_EQ(textError, c.error);
    EXPECT_TRUE(matches(fromText)) << fromText;

    // A path ending in .json is opened as it stands, so this name needs no .gen counterpart.
    const fs::path file = dir.path() / ("m" + std::to_string(i) + ".json");
    WriteFile(file, c.text);
    int plain = 1, error = 1;
    // Filled in beforehand to show that Open overwrites it: a successful open has to leave the
    // reason empty, not keep what an earlier call put there.
    std::string reason = "stale";
    Model without(CDesignModel::Open(file.string(), plain));
    Model with(CDesignModel::Open(file.string(), error, reason));
    EXPECT_EQ(error, plain);
    EXPECT_EQ(error, c.error);
    // The null pointer and the nonzero code must go together in both directions, so a caller may
    // test either one.
    EXPECT_EQ(with == nullptr, error != 0);
    EXPECT_EQ(reason, fromText);
  }
}

// A file that cannot be opened or read: the system's reason.
TEST(DesignModelOpen, FailureReasonsOfFiles) {
  TempDir dir("kvdm-test-");
  const fs::path p = dir.path();
  ASSERT_EQ(mkfifo((p / "pipe.kvdm.json").c_str(), 0600), 0);
  fs::create_directory(p / "folder.kvdm.json");
  // A link to /dev/null stands in for a character device, because creating a device node itself
  // takes root. The reader follows the link and judges what it leads to.
  fs::create_symlink("/dev/null", p / "device.kvdm.json");
  // A socket cannot be opened at all.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (p / "socket.kvdm.json").string();
  // Strictly less leaves room for the terminating zero, which is already there because the address
  // is zero-initialised. The socket path field is short, so a long temporary folder name would
  // stop the test here.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding is what creates the socket's entry in the file system; no one needs to listen on it.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // The paths end in .gen while the entries on disk end in .kvdm.json, so the reasons describe the
  // sidecar and not the path passed in. The name with a NUL byte is given its length of 7, or the
  // string would end after the first letter.
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {(p / "none.gen").string(), "No such file or directory"},
      {(p / "none" / "m.gen").string(), "No such file or directory"},
      {(p / "pipe.gen").string(), "it is a named pipe, not a regular file"},
      {(p / "device.gen").string(), "it is a character device, not a regular file"},
      {(p / "folder.gen").string(), "it is a folder"},
      {(p / "socket.gen").string(), "it is a socket, not a regular file"},
      {"", "No such file or directory"},  // the sidecar ".kvdm.json"
      {std::string("a\0b.gen", 7), "its name holds a NUL byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int error = 0;
    std::string reason;
    // Every case here shares the code -2, so the reason text is what tells them apart.
    EXPECT_EQ(CDesignModel::Open(c.path, error, reason), nullptr);
    EXPECT_EQ(error, -2);
    EXPECT_EQ(reason, c.reason);
  }
  ::close(sock);
}

// A text nested deeper than the fast parser takes is named by its depth, found in one pass, also
// for a million levels and when the text is cut off as well; a text up to that depth opens. A UTF-8
// byte-order mark before the text is read past by either parser.
TEST(DesignModelOpen, DeepNestingAndByteOrderMark) {
  TempDir dir("kvdm-test-");
  // levels counts the object as well, so nested(3, true) holds two opening brackets and their
  // closing ones inside it. When whole is false, half of the closing brackets and the final brace
  // are left off: nested(5, false) opens four lists and closes two.
  const auto nested = [](size_t levels, bool whole) {
    // The top-level object is the first level.
    const std::string head = "{\"format\": \"kvdesignmodel\", \"x\": ";
    return head + std::string(levels - 1, '[') + std::string(whole ? levels - 1 : (levels - 1) / 2, ']') +
           (whole ? "}" : "");
  };
  const std::string mark = "\xEF\xBB\xBF";
  const bool fast = detail::HasFastParser();
  // Without the fast parser there is no depth limit to report and such a text opens, so the
  // expected reason is empty, going with the expected error 0.
  const auto tooDeep = [&](size_t levels) {
    return fast ? "its text is nested " + std::to_string(levels) + " levels deep, more than the reader takes"
                : std::string();
  };
  // The depth is reported ahead of other troubles in the same text: with the fast parser, a
  // doubled key or a missing end behind too many levels still gives the depth. Wrapping 3000
  // levels in one more object makes 3001. Brackets inside a text, also after an escaped quote, do
  // not count as levels.
  const struct {
    const char* what;
    std::string text;
    int error;           // with the fast parser where the build has it
    std::string reason;  // the whole reason, or its start when it ends in "..."
  } cases[] = {
      {"1024 levels", nested(1024, true), 0, ""},
      {"2000 levels", nested(2000, true), fast ? -3 : 0, tooDeep(2000)},
      {"3000 levels", nested(3000, true), fast ? -3 : 0, tooDeep(3000)},
      {"3000 levels and a key twice", R"({"a": 1, "a": 2, "x": )" + nested(3000, true) + "}", -3, fast ? tooDeep(3001) : "the key..."},
      {"100000 levels", nested(100000, true), fast ? -3 : 0, tooDeep(100000)},
      {"a million levels", nested(1000000, true), fast ? -3 : 0, tooDeep(1000000)},
      {"a million levels cut off", nested(1000000, false), -3,
       fast ? tooDeep(1000000) : "the text ends too early (cut off?) at ..."},
      {"brackets in a text", Doc(R"({"name": "[[[[{{{{\"["})"), 0, ""},
      {"a byte-order mark", mark + Doc("{}"), 0, ""},
      {"a byte-order mark before broken text", mark + "{\"format\": \"kvdesignmodel\",", -3,
       "the text ends too early (cut off?) at ..."},
      {"a byte-order mark before a foreign text", mark + R"({"format": "geojson"})", -4,
       "its \"format\" is \"geojson\", not \"kvdesignmodel\": it is no design model"},
  };
  // Each text is opened with and without asking for the reason, and both calls must give the same
  // code. The million-level cases also exercise the reader on input where one recursive call per
  // level could exhaust the stack.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    const fs::path file = dir.path() / ("m" + std::to_string(i) + ".json");
    WriteFile(file, c.text);
    int plain = 1, error = 1;
    std::string reason = "stale";
    Model without(CDesignModel::Open(file.string(), plain));
    Model with(CDesignModel::Open(file.string(), error, reason));
    EXPECT_EQ(plain, c.error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(with == nullptr, error != 0);
    if (c.reason.size() > 3 && c.reason.compare(c.reason.size() - 3, 3, "...") == 0)
      EXPECT_EQ(reason.rfind(c.reason.substr(0, c.reason.size() - 3), 0), 0u) << reason;
    else
      EXPECT_EQ(reason, c.reason);
  }
  // The mark is read past by both parsers alike.
  for (const JsonParser parser : {JsonParser::Fast, JsonParser::Plain}) {
    // Here both parsers are named outright, without asking whether the build has the fast one, so
    // the mark must be skipped either way.
    int error = 1;
    Model model(Parse(mark + Doc(R"({"model_type": 2})"), error, parser));
    EXPECT_EQ(error, 0) << ParserName(parser);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetI()->GetModelType(), 2) << ParserName(parser);
  }
}

TEST(DesignModelOpen, SidecarOfAPath) {
  // A .gen ending is replaced whatever its case, while the rest of the path stays as written,
  // backslashes included. A dot in a folder name is no extension, so "roads.v2/e6" gets the suffix
  // appended. Of several dots in the file name just the last ending goes, and a path already
  // ending in .json, in either case, is left alone.
  EXPECT_EQ(CDesignModel::ModelFilePath("roads/e6.gen"), "roads/e6.kvdm.json");
  EXPECT_EQ(CDesignModel::ModelFilePath("C:\\prosjekt\\e6.GEN"), "C:\\prosjekt\\e6.kvdm.json");
  EXPECT_EQ(CDesignModel::ModelFilePath("roads.v2/e6"), "roads.v2/e6.kvdm.json");
  EXPECT_EQ(CDesignModel::ModelFilePath("a/b.c.gen"), "a/b.c.kvdm.json");
  EXPECT_EQ(CDesignModel::ModelFilePath("roads/e6.kvdm.json"), "roads/e6.kvdm.json");
  EXPECT_EQ(CDesignModel::ModelFilePath("roads/model.JSON"), "roads/model.JSON");
}

// The import widens its narrow path through the ANSI code page; the bytes must reach the file
// system unchanged, whatever they are.
TEST(DesignModelOpen, WidePathKeepsTheBytes) {
  // The second folder name holds a byte that is not valid UTF-8 in that position, so any
  // conversion that insists on UTF-8 would lose it. The file system under the temporary folder has
  // to accept such names, as Linux ones commonly do.
  TempDir dir("kvdm-test-");
  for (const std::string& folder : {std::string("H\xC3\xB8vik"), std::string("Sk\xE5ra")}) {  // UTF-8, 1252
    SCOPED_TRACE(folder);
    fs::create_directory(dir.path() / folder);
    WriteFile(dir.path() / folder / "veg.kvdm.json", Doc(R"({"model_type": 2})"));
    std::string narrow = (dir.path() / folder / "veg.gen").string();
    int error = 1;
    // The narrow path is widened here and has to be turned back by the reader into exactly the
    // bytes it came from; a single altered byte would name a folder that does not exist and give
    // an error.
    Model model(CDesignModel::Open(plat::AnsiToUtf16(narrow), error));
    ASSERT_EQ(error, 0);
    EXPECT_EQ(model->GetI()->GetModelType(), 2);
  }
}

// ---------------------------------------------------------------------------------------------
// Values

TEST(DesignModelValues, AbsentKeysReadAsEmpty) {
  for (JsonParser parser : Parsers()) {
    SCOPED_TRACE(ParserName(parser));
    int error = 1;
    // A null for a sub-object counts the same as a missing key, and unknown keys are skipped with
    // everything nested in them. This lets a file from a program with extra tables still open.
    Model model = Parse(R"({"format": "kvdesignmodel", "in_data": {"model_settings": null,
        "alignments": [{"unknown": {"deep": [1, {"x": "y"}]}}], "future_table": [1, 2]}})",
                        error, parser);
    ASSERT_EQ(error, 0);
    const CInData* in = model->GetI();
    ASSERT_NE(in, nullptr);
    // Missing parts and sub-objects come back as null pointers, whereas missing lists are empty,
    // numbers 0 and texts empty. Code using the model therefore has to check the pointers but can
    // loop over lists directly.
    EXPECT_EQ(model->GetR(), nullptr);
    EXPECT_EQ(in->GetModelSettings(), nullptr);
    EXPECT_EQ(in->GetRailwayParams(), nullptr);
    EXPECT_EQ(in->GetModelVersionNumber(), 0.0);
    EXPECT_TRUE(in->GetSurfaces().empty());
    EXPECT_TRUE(in->GetSubSurfaceMaterials().empty());
    ASSERT_EQ(in->GetAlignments().size(), 1u);
    const CIAlignment* a = in->GetAlignments()[0];
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(a->GetName(), u"");
    EXPECT_TRUE(a->GetHorizontalLineElements().empty());
    EXPECT_FALSE(in->GetElevationReferenceSurface().HasSerialNumber());
  }
  int error = 1;
  // The format key alone makes a valid model, even without a version. The model exists while both
  // of its parts are null, so a successful open does not promise input or result data.
  Model bare = Parse(R"({"format": "kvdesignmodel"})", error, JsonParser::Fast);
  ASSERT_EQ(error, 0);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetI(), nullptr);
  EXPECT_EQ(bare->GetR(), nullptr);
}

TEST(DesignModelValues, SurfaceNumbers) {
  for (JsonParser parser : Parsers()) {
    SCOPED_TRACE(ParserName(parser));
    int error = 1;
    // A surface number may be an object or a bare number, the latter being its decimal. A serial
    // number that is null or left out counts as absent.
    Model model = Parse(Doc(R"({"surfaces": [
        {"surface_number": {"decimal": 3.01, "serial_number": 7}},
        {"surface_number": 2.01},
        {"surface_number": {"decimal": -1.0205, "serial_number": null}},
        {"surface_number": {"serial_number": 0}}]})"),
                        error, parser);
    ASSERT_EQ(error, 0);
    auto s = model->GetI()->GetSurfaces();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_DOUBLE_EQ(s[0]->GetSurfaceNumber().GetDecimal(), 3.01);
    EXPECT_TRUE(s[0]->GetSurfaceNumber().HasSerialNumber());
    EXPECT_EQ(s[0]->GetSurfaceNumber().GetSerialNumber(), 7u);
    EXPECT_DOUBLE_EQ(s[1]->GetSurfaceNumber().GetDecimal(), 2.01);
    EXPECT_FALSE(s[1]->GetSurfaceNumber().HasSerialNumber());
    EXPECT_DOUBLE_EQ(s[2]->GetSurfaceNumber().GetDecimal(), -1.0205);
    EXPECT_FALSE(s[2]->GetSurfaceNumber().HasSerialNumber());
    // A serial number of 0 is a real value and differs from having none, so HasSerialNumber has to
    // be asked; the number alone cannot tell the two apart.
    EXPECT_TRUE(s[3]->GetSurfaceNumber().HasSerialNumber());
    EXPECT_EQ(s[3]->GetSurfaceNumber().GetSerialNumber(), 0u);
  }
}

TEST(DesignModelValues, NumbersKeepTheirValues) {
  for (JsonParser parser : Parsers()) {
    SCOPED_TRACE(ParserName(parser));
    int error = 1;
    // A whole-number member takes 3.0, since it has no fraction, and the smallest 32-bit value.
    // Double members take whole numbers and exponents alike.
    Model model = Parse(Doc(R"({"model_type": 3.0, "reference_alignment_id": -2147483648,
        "model_version_number": 8.2, "ditch_depths": [{"from_chainage": 999999, "min_depth_left": -99999,
        "min_depth_right": 1e-3}]})"),
                        error, parser);
    ASSERT_EQ(error, 0);
    const CInData* in = model->GetI();
    EXPECT_EQ(in->GetModelType(), 3);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it directly
    // would give a wider type.
    EXPECT_EQ(in->GetReferenceAlignmentID(), -2147483647 - 1);
    EXPECT_DOUBLE_EQ(in->GetModelVersionNumber(), 8.2);
    const CIDitchDepth* d = in->GetDitchDepths()[0];
    EXPECT_EQ(d->GetFromChainage(), 999999.0);
    EXPECT_EQ(d->GetMinDepthLeft(), -99999.0);
    EXPECT_EQ(d->GetMinDepthRight(), 0.001);
    int bad = 0;
    // One more than the largest 32-bit int: the reader refuses the whole text instead of wrapping
    // or clipping the value.
    EXPECT_EQ(Parse(Doc(R"({"model_type": 2147483648})"), bad, parser), nullptr);
    EXPECT_EQ(bad, -3);
  }
}

// A number is taken or refused alike by both parsers, whether a member reads it or the reader skips
// it (an unknown key, a list under one): integers beyond 64 bits are numbers, values beyond the
// range of a double are not.
TEST(DesignModelValues, NumbersReadOrSkippedAlike) {
  // The same number is placed in three spots, and error is what either parser must return in any
  // of them. Skipping a value therefore checks it as strictly as reading it, and a file does not
  // change between valid and invalid when a key becomes known.
  struct Case {
    const char* number;
    int error;     // both parsers, skipped or read
    double value;  // as read into a double member
  } cases[] = {
      {"33333333333333333333", 0, 3.3333333333333333e19},
      {"-33333333333333333333", 0, -3.3333333333333333e19},
      {"18446744073709551616", 0, 18446744073709551616.0},
      {"123456789012345678901234567890e-10", 0, 12345678901234567890.1234567890},
      {"1e-400", 0, 0.0},
      {"1e400", -3, 0.0},
      {"-1e400", -3, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string n = c.number;
    const std::string texts[] = {
        R"({"format": "kvdesignmodel", "x": )" + n + R"(, "in_data": {}})",
        Doc(R"({"future": {"a": [1, )" + n + R"(]}, "model_type": 1})"),
        Doc(R"({"model_version_number": )" + n + "}"),
    };
    for (const std::string& text : texts)
      for (JsonParser parser : Parsers()) {
        SCOPED_TRACE(ParserName(parser));
        int error = 1;
        Model model = Parse(text, error, parser);
        EXPECT_EQ(error, c.error) << text;
        EXPECT_EQ(model != nullptr, c.error == 0);
        // Only the third text puts the number into a member that can be read back. The loop
        // variable is a reference, so comparing addresses tells which text is at hand.
        if (model && &text == &texts[2]) {
          EXPECT_DOUBLE_EQ(model->GetI()->GetModelVersionNumber(), c.value);
        }
      }
    // And as a model file is opened.
    TempDir dir("kvdm-test-");
    // The first text, where the number stands under an unknown key, is also opened from disk
    // through the .gen name, so the file route must agree with the text route.
    WriteFile(dir.path() / "m.kvdm.json", texts[0]);
    int error = 1;
    Model model(CDesignModel::Open((dir.path() / "m.gen").string(), error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(model != nullptr, c.error == 0);
  }
}

TEST(DesignModelValues, NorwegianTextsArriveAsUtf16) {
  for (JsonParser parser : Parsers()) {
    SCOPED_TRACE(ParserName(parser));
    int error = 1;
    Model model = Parse(Doc(R"({"alignments": [{"name": "Gr\u00f8ft \u00c6\u00d8\u00c5 \u00e6\u00f8\u00e5", "guid": "Sk)"
                            "\xC3\xA5" "ra \xE2\x82\xAC"  // å and € as UTF-8 bytes
                            R"("}], "sub_surface_materials": ["M\u00f8rk leire", "Fjell"]})"),
                        error, parser);
    ASSERT_EQ(error, 0);
    const CIAlignment* a = model->GetI()->GetAlignments()[0];
    EXPECT_EQ(a->GetName(), u"Gr\u00F8ft \u00C6\u00D8\u00C5 \u00E6\u00F8\u00E5");
    EXPECT_EQ(a->GetGuid(), u"Sk\u00E5ra \u20AC");
    EXPECT_EQ(model->GetI()->GetSubSurfaceMaterials(), (std::vector<std::u16string>{u"M\u00F8rk leire", u"Fjell"}));
  }
}

TEST(DesignModelValues, ClosedDrainageWalk) {
  for (JsonParser parser : Parsers()) {
    SCOPED_TRACE(ParserName(parser));
    int error = 1;
    Model model = Parse(Doc(R"({"closed_drainages": [
        {"sections": [{"chainage": 10, "elevation_mode": -2, "points": [{"distance": -5, "elevation": -1.2}]},
                      {"chainage": 20, "elevation_mode": 1}, {"chainage": 30, "elevation_mode": -3}]},
        {"sections": []}, {}]})"),
                        error, parser);
    ASSERT_EQ(error, 0);
    auto drainages = model->GetI()->GetClosedDrainages();
    ASSERT_EQ(drainages.size(), 3u);
    std::vector<double> walked;
    // The walk hands back the previous section to get the next one and ends at null, visiting the
    // sections in file order.
    for (auto s = drainages[0]->FirstSection(); s != nullptr; s = drainages[0]->NextSectionOf(s))
      walked.push_back(s->GetChainage());
    EXPECT_EQ(walked, (std::vector<double>{10, 20, 30}));
    const CIClosedDrainageSection* first = drainages[0]->FirstSection();
    EXPECT_EQ(first->GetElevationMode(), -2);
    ASSERT_EQ(first->GetPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(first->GetPoints()[0]->GetElevation(), -1.2);
    // An empty list and a missing one look alike here: the walk has no first section in either
    // case, so a loop over them does nothing.
    EXPECT_EQ(drainages[1]->FirstSection(), nullptr);
    EXPECT_EQ(drainages[2]->FirstSection(), nullptr);
    // a section of another drainage, or none, ends the walk
    EXPECT_EQ(drainages[1]->NextSectionOf(first), nullptr);
    EXPECT_EQ(drainages[0]->NextSectionOf(nullptr), nullptr);
  }
}

TEST(DesignModelValues, ListsAreFreshArraysInFileOrder) {
  int error = 1;
  // The chainages are deliberately out of order: they have to come back as 3, 1, 2. The reader
  // does not sort, so code that searches or interpolates along the road relies on the order in the
  // file.
  Model model = Parse(Doc(R"({"sub_grades": [{"chainage": 3}, {"chainage": 1}, {"chainage": 2}]})"), error,
                      JsonParser::Fast);
  ASSERT_EQ(error, 0);
  auto first = model->GetI()->GetSubGrades();
  first.clear();  // the caller owns the array, not the objects
  auto again = model->GetI()->GetSubGrades();
  // Emptying the first vector must not show in the second call, which still finds three entries.
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0]->GetChainage(), 3);
  EXPECT_EQ(again[1]->GetChainage(), 1);
  EXPECT_EQ(again[2]->GetChainage(), 2);
}

}  // namespace
