// The pavement and detailed-pavement readers and the rehabilitation warning, run through the export on
// small models and on the road sample: the road file it writes, and what that file loads back as.
#include "KorvaImport/korvapavement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "roaddb/layerid.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/tempdir.h"
#include "support/sfdbptr.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

using vnt_test::DbPtr;

const char kWarning[] =
    "\r\n*****Advarsel*****\r\nData for rehabilitering av vei er brukt i korva\r\n"
    "prosjektet. Tabeller for dette blir ikke importert!\r\n\r\n";

// A template in the model's keys: the given surfaces, inner slopes and rehabilitation details.
std::string Template(int id, const std::string& name, const std::string& surfaces, const std::string& rest = "") {
  return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\", \"pvmt_surfaces\": [" + surfaces + "]" +
         (rest.empty() ? "" : ", " + rest) + "}";
}

// A detailed-pavement section: chainage and the given values; every other value unset.
std::string Section(double chainage, const std::vector<std::pair<std::string, std::string>>& given = {}) {
  std::vector<std::pair<std::string, std::string>> keys = {
      {"elevation", "999999"},    {"width", "999999"},        {"width_method", "0"},
      {"width_offset", "999999"}, {"width_align_id", "999999"}, {"width_surf_no", "999999"},
      {"slope", "999999"},        {"slope_method", "100"},      {"slope_surf_no", "999999"},
      {"beam_slope", "999999"},   {"end_surface_after_this", "false"}};
  for (const auto& [key, value] : given)
    for (auto& k : keys)
      if (k.first == key) k.second = value;
  std::string text = "{\"chainage\": " + std::to_string(chainage);
  for (const auto& [key, value] : keys) text += ", \"" + key + "\": " + value;
  return text + "}";
}

class Pavement : public ::testing::Test {
 protected:
  void SetUp() override { vKorvaSetReaders({}); }

  // Runs the export with the design tables on a model whose input data holds the given keys (model
  // version 10.0, a road); keeps the road file's text and loads it back.
  int Export(const std::string& inData) {
    const std::string gen = (tmp_.path() / "p.gen").string();
    WriteFile(gen, "KORVA project\n");
    WriteFile((tmp_.path() / "p.kvdm.json").string(),
              std::string("{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": "
                          "{\"model_version_number\": 10.0, \"model_type\": 1") + (inData.empty() ? "" : ", ") + inData + "}}");
    return ExportProject(gen);
  }
  int ExportProject(const std::string& gen) {
    const std::string road = (tmp_.path() / "road.sfi").string();
    fs::remove(road);
    const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
    char* log = nullptr;
    const int result = iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), kKorvaFlagTables, &log, settings.c_str(), 0, 0);
    log_ = log ? ReadFile(log) : "";
    text_ = ReadFile(road);
    vSfDbDelete(loaded_.db);
    loaded_.db = SfDbCreate();
    EXPECT_EQ(boSfFileLoad(loaded_, road.c_str()), 1);
    return result;
  }
  bool Has(const std::string& line) const { return text_.find(line) != std::string::npos; }
  SfPavement* Table() const { return pSfDesignGetPavement(pSfDbGetDesign(loaded_)); }
  SfKorvaGradings* Gradings() const { return pSfDesignGetKorvaGradings(pSfDbGetDesign(loaded_)); }
  // The road file's text of a section, from its heading to the next one.
  std::string Block(const std::string& name) const {
    const size_t at = text_.find("[+O_" + name + "]\r\n");
    if (at == std::string::npos) return "";
    const size_t end = text_.find("\r\n[", at);
    return text_.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
  }

  vnt_test::TempDir tmp_{"korva-pavement-"};
  DbPtr loaded_;
  std::string log_, text_;
};

// The rows of every surface of one side of a record, as (chainage, width, code, align id, method,
// slope, slope method); a break reads (-99999, ..., -1).
using Row = std::tuple<double, double, int, int, int, double, int>;
std::vector<std::vector<Row>> Rows(const DLinkList* side) {
  std::vector<std::vector<Row>> out;
  for (SfKorvaGradingSurf* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s)) {
    out.emplace_back();
    for (SfKorvaGradingSect* c = pSfKorvaGradingSurfFirstSect(s); c; c = pSfKorvaGradingSectNext(c))
      out.back().emplace_back(c->chainage, c->width, c->widthCode, c->widthAlignId, c->widthMethod, c->slope,
                              c->slopeMethod);
  }
  return out;
}

TEST_F(Pavement, RoadSample) {
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", tmp_.path(), fs::copy_options::recursive);
  ASSERT_EQ(ExportProject((tmp_.path() / "e6-hov.gen").string()), 0);

  // Soil sections first, then rock, in model order.
  EXPECT_EQ(Block("PAVEMENT").find(
                "[+O_PAVEMENT]\r\n:PAVEMENTSECTIONSOIL 0.000 150.000 1\r\n:PAVEMENTSECTIONSOIL 290.000 690.000 1\r\n"
                ":PAVEMENTSECTIONSOIL 850.000 1520.000 1\r\n:PAVEMENTSECTIONROCK 150.000 290.000 2\r\n"
                ":PAVEMENTSECTIONROCK 690.000 850.000 2\r\n:PAVEMENTPACKAGE 1 \"Asfalt \xC5" "DT 8000 \x96 jord\"\r\n"
                "UNDERMEDIAN 0 0 0 0 0 0 1 0 0 0\r\nOUTEREDGETOTERRAIN 0 1\r\nOUTEREDGETOTERRAINSLOPE 0.667 0.667\r\n"
                "USESURFACEEDGE 1 1\r\n"),
            0u)
      << Block("PAVEMENT");
  for (const char* line :
       {":PAVEMENTSURFACE -20100\r\nMINTHICKNESS 0.000\r\n"
        "THICKNESS 0.045 0.060 0.000 0.100 0.150 0.000 0.550 0.000 0.000 0.000\r\n",
        ":PAVEMENTGRADUALLYCHANGINGLAYER 20100\r\nEXTRAWIDTH 0.250\r\nGRADIENT 0.500\r\nTRANSITIONGRADIENT 0.100\r\n",
        ":PAVEMENT_SURFACEEDGE -20100\r\nCODE 1\r\n"
        "WIDTH 0.250 0.250 0.000 0.250 0.250 0.000 0.250 0.000 0.000 0.000\r\n",
        ":PAVEMENT_SURFACEEDGE 20100\r\nCODE 2\r\n",
        ":PAVEMENTPACKAGE 2 \"Asfalt \xC5" "DT 8000 \x96 fjellskj\xE6ring\"\r\nUNDERMEDIAN 0 0 0 0 0 0 0 0 1 0\r\n",
        ":PAVEMENTAPPEARINGS\r\n 0.0000 150.0000 0\r\n 150.0000 290.0000 1\r\n 290.0000 690.0000 0\r\n"
        " 690.0000 850.0000 1\r\n 850.0000 1520.0000 0\r\n"})
    EXPECT_TRUE(Has(line)) << line;

  // Surface edges only for the edge surfaces; the package keeps its surfaces in number order.
  const SfPavementPackage* p = pSfPavementFindPackage(Table(), 1);
  ASSERT_NE(p, nullptr);
  std::vector<int> surfaces, edges;
  for (SfPavementSurface* s = pSfPavementPackageFirstSurface(p); s; s = pSfPavementSurfaceNext(s))
    surfaces.push_back(s->number);
  for (SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(p); e; e = pSfPavementSurfEdgeNext(e))
    edges.push_back(e->surface);
  EXPECT_EQ(surfaces, (std::vector<int>{-20100, -10100, 10100, 20100}));
  EXPECT_EQ(edges, (std::vector<int>{-20100, 20100}));
  EXPECT_EQ(log_.find("Advarsel"), std::string::npos);

  // Detailed pavement: layer 10 (type 50) sorts before layer 70 (type 21).
  SfKorvaGrading* misc = pSfKorvaGradingFirst(Gradings());
  ASSERT_NE(misc, nullptr);
  EXPECT_EQ(iSfLayerIdToCode(misc->layerId), 101);
  ASSERT_NE(pSfKorvaGradingNext(misc), nullptr);
  EXPECT_EQ(iSfLayerIdToCode(pSfKorvaGradingNext(misc)->layerId), 701);
  EXPECT_LT(text_.find(":KORVASPECIALGRADINGS 101"), text_.find(":KORVASPECIALGRADINGS 701"));
  // The first surface of each side takes its width from the ditch bottom (method 4 stored as 3, a
  // code); the second right surface from alignment 2 (method 4 kept), closed by a break. The width
  // fields a method leaves out stay 0, as in a new section.
  EXPECT_EQ(Rows(pSfKorvaGradingGetLeftSurfs(misc)),
            (std::vector<std::vector<Row>>{{{0.0, 0.0, -40200, 0, 3, -0.03, 1}}}));
  EXPECT_EQ(Rows(pSfKorvaGradingGetRightSurfs(misc)),
            (std::vector<std::vector<Row>>{{{0.0, 0.0, 40200, 0, 3, -0.03, 1}},
                                           {{200.0, 0.0, 0, 2, 4, -0.03, 0},
                                            {-99999.0, -99999.0, -99999, -99999, -1, -99999.0, -1}}}));
  size_t first = log_.find("Leser tabell: Avansert overbygning\r\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(log_.find("Leser tabell: Avansert overbygning", first + 1), std::string::npos) << "once";
  EXPECT_NE(pSfLayerNamesFind(pSfDbGetLayerNames(loaded_), lSfLayerIdMake(1, 10)), nullptr);
  EXPECT_NE(pSfLayerNamesFind(pSfDbGetLayerNames(loaded_), lSfLayerIdMake(1, 70)), nullptr);
}

TEST_F(Pavement, TemplateVariants) {
  const std::string thick = "{\"layer_type\": 1, \"thickness\": 0.04, \"width\": 0.5, \"slope\": -1},"
                            "{\"layer_type\": 40, \"thickness\": 0.9, \"width\": 0.9, \"slope\": 0.9},"
                            "{\"layer_type\": 29, \"thickness\": 0.2, \"width\": 0.1, \"slope\": -2}";
  ASSERT_EQ(Export("\"pvmt_sections_rock\": [{\"from_chainage\": 10, \"to_chainage\": 20, \"pavement_template_id\": 7}],"
                   "\"pvmt_tmpls\": [" +
                   Template(7, "Lag\\tA\\nB",
                            // an edge surface, one without an edge, and one whose number gives no part code
                            "{\"surface_number\": 1.01, \"edge_code\": 0, \"layers\": [" + thick + "]},"
                            "{\"surface_number\": -3.01, \"edge_code\": 2, \"layers\": [" + thick + "]},"
                            "{\"surface_number\": 12.01, \"edge_code\": 2, \"layers\": [" + thick + "]}",
                            "\"are_under_median\": [{\"layer_type\": 40, \"value\": true},"
                            " {\"layer_type\": 29, \"value\": true}]") +
                   "," + Template(3, "", "") +
                   "], \"sub_grades\": [{\"chainage\": 100, \"given_type\": 1}, {\"chainage\": 250, \"given_type\": 1},"
                   " {\"chainage\": 400, \"given_type\": 2}]"),
            0);
  EXPECT_TRUE(Has(":PAVEMENTSECTIONROCK 10.000 20.000 7\r\n:PAVEMENTPACKAGE 3 \"\"\r\n")) << "packages by id";
  EXPECT_TRUE(Has(":PAVEMENTPACKAGE 7 \"Lag A B\"\r\nUNDERMEDIAN 0 0 0 0 0 0 0 0 0 1\r\n")) << "type 40 has no slot";
  EXPECT_TRUE(Has(":PAVEMENTSURFACE -30100\r\nMINTHICKNESS 0.000\r\n"
                  "THICKNESS 0.040 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.200\r\n"));
  EXPECT_TRUE(Has(":PAVEMENT_SURFACEEDGE -30100\r\nCODE 2\r\n"
                  "WIDTH 0.500 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.100\r\n"
                  "SLOPE -1.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 -2.000\r\n"));
  EXPECT_TRUE(Has(":PAVEMENTAPPEARINGS\r\n 0.0000 250.0000 1\r\n 250.0000 400.0000 0\r\n"));
  const SfPavementPackage* p = pSfPavementFindPackage(Table(), 7);
  ASSERT_NE(p, nullptr);
  std::vector<int> edges;
  for (SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(p); e; e = pSfPavementSurfEdgeNext(e))
    edges.push_back(e->surface);
  EXPECT_EQ(edges, std::vector<int>{-30100}) << "no edge for edge code 0 nor for an invalid surface number";
  const SfPavementSurface* bad = pSfPavementPackageFindSurface(p, 0);
  ASSERT_NE(bad, nullptr) << "the surface is there, without thicknesses";
  for (int i = 0; i < kSfPavementSlots; ++i) EXPECT_EQ(dSfPavementSurfaceGetThickness(bad, i), 0.0);
  EXPECT_NE(log_.find("Leser tabell: Overbygning\r\n"), std::string::npos);
  EXPECT_EQ(iSfDesignGetSuperstructMode(pSfDbGetDesign(loaded_)), 0);
}

TEST_F(Pavement, RehabilitationWarning) {
  const struct {
    const char* rest;  // inner slopes and rehabilitation details of the template
    bool warned;
  } cases[] = {
      {"\"rehab\": {\"exist_road_edge_left\": {\"ref_id\": 0, \"slope\": 0.02}}", true},
      {"\"rehab\": {\"exist_road_edge_right\": {\"ref_id\": 4, \"slope\": 0}}", true},
      {"\"rehab\": {\"exist_road_edge_left\": {\"ref_id\": 0, \"slope\": 0.000005},"
       " \"exist_road_edge_right\": {\"ref_id\": 0, \"slope\": -0.000005}}",
       false},
      // details without road edges, no details, no inner slopes: defaults, no warning
      {"\"rehab\": {}", false},
      {"\"inner_slopes_left\": {\"status\": true, \"gradient\": 0.5, \"extend_to_terrain\": true}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    ASSERT_EQ(Export(std::string("\"pvmt_tmpls\": [") + Template(1, "T", "", c.rest) + "]"), 0);
    const bool warned = log_.size() >= sizeof kWarning - 1 &&
                        log_.compare(log_.size() - (sizeof kWarning - 1), std::string::npos, kWarning) == 0;
    EXPECT_EQ(warned, c.warned) << log_;
    EXPECT_EQ(log_.find("Advarsel") != std::string::npos, c.warned);
  }
  // The last case: the left side as given, the right one at the package's defaults.
  EXPECT_TRUE(Has("OUTEREDGETOTERRAIN 1 0\r\nOUTEREDGETOTERRAINSLOPE 0.500 0.000\r\nUSESURFACEEDGE 1 0\r\n"));
}

TEST_F(Pavement, DetailedPavementVariants) {
  const std::string sides =
      ", \"surfaces_left\": [{\"end_surface\": true, \"sections\": [" +
      Section(-99999, {{"elevation", "12.5"}, {"width", "3"}, {"slope_method", "-200"}}) + "," +
      Section(999998, {{"width", "3"}}) + "," + Section(-100000) + "," +
      Section(999999, {{"end_surface_after_this", "true"}}) + "," +
      Section(40, {{"width_method", "1"}, {"width_surf_no", "-3.01"}, {"slope_method", "2"},
                   {"slope_surf_no", "-2.01"}, {"slope", "0.1"}}) +
      "," + Section(50, {{"width_method", "5"}, {"width_align_id", "3"}, {"slope_method", "3"}}) + "]}]";
  ASSERT_EQ(Export("\"detailed_pvmt_layers\": [{\"layer_type\": 29" + sides + "}, {\"layer_type\": 4" + sides +
                   "}, {\"layer_type\": 30" + sides + "}]"),
            0);
  // Types 29 and 4 add nothing; type 30 is layer 2 with the min-thickness codes of 2.9999.
  EXPECT_EQ(Block("KORVASPECIALGRADINGS").find("[+O_KORVASPECIALGRADINGS]\r\n:KORVASPECIALGRADINGS 21\r\nMINTHICKLEFTPCODE -29999\r\n"
                       "MINTHICKRIGHTPCODE 29999\r\n:LEFTSIDE\r\n:KORVASPECIALGRADINGSURFACE 1\r\n"),
            0u)
      << Block("KORVASPECIALGRADINGS");
  SfKorvaGrading* g = pSfKorvaGradingFirst(Gradings());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(pSfKorvaGradingNext(g), nullptr);
  const Row brk{-99999.0, -99999.0, -99999, -99999, -1, -99999.0, -1};
  EXPECT_EQ(Rows(pSfKorvaGradingGetLeftSurfs(g)),
            (std::vector<std::vector<Row>>{{
                {-99997.0, 3.0, 0, 0, 0, -99999.0, 1},  // moved up by 2, kept
                brk,                                     // 999998
                brk,                                     // -100000
                brk,                                     // 999999 left out, its end break kept
                {40.0, 0.0, -30100, 0, 1, -2.01, 2},     // width and slope from surfaces
                {50.0, 0.0, 0, 3, 5, -99999.0, 3},
            }}));
  EXPECT_DOUBLE_EQ(pSfKorvaGradingSurfFirstSect(pSfKorvaGradingSurfFirst(pSfKorvaGradingGetLeftSurfs(g)))->elevation,
                   12.5);
  // As written: a width-method-0 row has 0 in its width code, alignment id and the two values
  // behind the slope method; a break row is undefined throughout.
  EXPECT_TRUE(Has("\r\n -99997.000 12.500 3.000 0 0 0 -99999.000 -99999.000 1 0.000 0.000 -99999.000\r\n"))
      << Block("KORVASPECIALGRADINGS");
  EXPECT_TRUE(Has("\r\n -99999.000 -99999.000 -99999.000 -99999 -99999 -1 -99999.000 -99999.000 -1 -99999.000 "
                  "-99999.000 -99999.000\r\n"));
  EXPECT_TRUE(Rows(pSfKorvaGradingGetRightSurfs(g)).empty());
  EXPECT_NE(pSfLayerNamesFind(pSfDbGetLayerNames(loaded_), lSfLayerIdMake(1, 2)), nullptr);

  // A type 29 layer alone: no record and no heading.
  ASSERT_EQ(Export("\"detailed_pvmt_layers\": [{\"layer_type\": 29" + sides + "}]"), 0);
  EXPECT_EQ(pSfKorvaGradingFirst(Gradings()), nullptr);
  EXPECT_EQ(text_.find("KORVASPECIALGRADINGS"), std::string::npos);
  EXPECT_EQ(log_.find("Avansert overbygning"), std::string::npos);
}

}  // namespace
