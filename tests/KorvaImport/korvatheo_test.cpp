// The theoretical profiles of the result sections: the road surface line and its codes, pavement layer
// lines, the point lists, split soddings by model version, the railway reference heights and the
// sections they land in; run through the import on small models and on the samples.
#include "KorvaImport/korvatheo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "roaddb/layerid.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/sfifile.h"
#include "support/tempdir.h"
#include "support/sfdbptr.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

using vnt_test::DbPtr;

using Pt = std::tuple<float, float, int>;  // offset, height, code
constexpr float G = kSfGapHeight;

std::string P(double d, double e) {
  return "{\"distance\": " + std::to_string(d) + ", \"elevation\": " + std::to_string(e) + "}";
}
// A surface or layer point: number is a plain number or a {"decimal": ..., "serial_number": ...} object.
std::string SP(double d, double e, const std::string& number) {
  return "{\"point\": " + P(d, e) + ", \"surface_number\": " + number + "}";
}
std::string List(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + "]";
}
// A result section; model is the body of its model object (without braces), empty for none.
std::string Section(double chainage, const std::string& model) {
  std::string s = "{\"chainage\": " + std::to_string(chainage);
  if (!model.empty()) s += ", \"model\": {" + model + "}";
  return s + "}";
}

// Writes p.gen into the folder and its design model of the given version and type with the result
// sections. Returns the ".gen" path.
std::string WriteModel(const vnt_test::TempDir& dir, const std::vector<std::string>& sections, double version,
                       int type) {
  const std::string gen = (dir.path() / "p.gen").string();
  WriteFile(gen, "KORVA project\n");
  WriteFile((dir.path() / "p.kvdm.json").string(),
            "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": " +
                std::to_string(version) + ", \"model_type\": " + std::to_string(type) +
                "}, \"result_data\": {\"sections\": " + List(sections) + "}}");
  return gen;
}

class Theo : public ::testing::Test {
 protected:
  void SetUp() override { vKorvaSetReaders({}); }

  // Imports the design tables and result sections of a model.
  int Import(const std::vector<std::string>& sections, double version = 10.0, int type = 1) {
    return ImportProject(WriteModel(tmp_, sections, version, type));
  }
  int ImportProject(const std::string& gen) {
    char* path = nullptr;
    const int result = iKorvaImportDatabaseGuarded(gen.c_str(), db, kKorvaFlagTables, &path, 0, 0);
    log_ = path ? ReadFile(path) : "";
    return result;
  }
  SfSection* At(double chainage) const { return pSfSectsFindAtChainage(pSfDbGetCrossSections(db), chainage); }
  static SfSectionLine* Line(const SfSection* s, int number) {
    return pSfSectFindLine(s, lSfLayerIdMake(kKorvaTheoKind, number));
  }
  static std::vector<Pt> Points(const SfSectionLine* line) {
    std::vector<Pt> out;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
      out.emplace_back(p->offset, p->height, iSfSectPtGetCode(p));
    return out;
  }
  std::vector<int> TheoNumbers(const SfSection* s) const {
    std::vector<int> out;
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
      if (iSfLayerIdGetKind(l->id) == kKorvaTheoKind) out.push_back(iSfLayerIdGetNumber(l->id));
    return out;
  }
  const char* Name(int number) const {
    return sSfLayerNamesGetName(pSfDbGetLayerNames(db), lSfLayerIdMake(kKorvaTheoKind, number));
  }
  SfSurfGroup* Group() const {
    return pSfSurfGenFindGroup(pSfDesignGetSurfGen(pSfDbGetDesign(db)), lSfLayerIdMake(1, 0));
  }
  bool Logged(const std::string& line) const { return log_.find(line) != std::string::npos; }

  vnt_test::TempDir tmp_{"korva-theo-"};
  DbPtr db;
  std::string log_;
};

// The six surface points of a plain section (reference elevation 100, the centre at 0.5 above it).
const std::string kSurfaces =
    "\"ref_elevation\": 100, \"surfaces_left\": " +
    List({SP(0, 0.5, "-1.01"), SP(-3.5, 0.4, "-1.02"), SP(-7, 0.3, "-2.01")}) +
    ", \"surfaces_right\": " + List({SP(0, 0.5, "1.01"), SP(3.5, 0.4, "1.02"), SP(7, 0.3, "2.01")});

TEST_F(Theo, SurfaceLineRunsLeftToRightWithTheEndingSurfaces) {
  ASSERT_EQ(Import({Section(20, kSurfaces),
                    // a serial number replaces the minor part, signed by the side; a point without its
                    // point is skipped; 999999 as elevation or distance gives a gap point
                    Section(40, "\"ref_elevation\": 10, \"surfaces_left\": [" + SP(0, 0, "-1.01") +
                                    ", {\"surface_number\": -2.01}, " +
                                    SP(-4.75, 999999, "{\"decimal\": -3.01, \"serial_number\": 7}") +
                                    "], \"surfaces_right\": [" + SP(0, 0, "1.01") + ", " +
                                    SP(999999, 1, "3.01") + ", " + SP(5, 1, "{\"decimal\": 4.01, \"serial_number\": 2}") +
                                    ", " + SP(6, 1, "5.01") + "]"),
                    // no surface points: no surface line
                    Section(60, "\"ref_elevation\": 10")}),
            0);
  EXPECT_EQ(Points(Line(At(20), 0)), (std::vector<Pt>{{-7, 100.3f, -20100},
                                                      {-3.5, 100.4f, -10200},
                                                      {0, 100.5f, -10100},
                                                      {0, 100.5f, 0},
                                                      {3.5, 100.4f, 10100},
                                                      {7, 100.3f, 10200}}));
  EXPECT_EQ(Points(Line(At(40), 0)), (std::vector<Pt>{{-4.75f, G, -30107},
                                                      {0, 10, -10100},
                                                      {0, 10, 0},
                                                      {999999, G, 10100},
                                                      {5, 11, 30100},
                                                      {6, 11, 40102}}));
  ASSERT_NE(At(60), nullptr);
  EXPECT_EQ(Line(At(60), 0), nullptr);
}

TEST_F(Theo, PavementLayersCodedFromTheSurfaceLine) {
  std::string layers;
  for (int type : {1, 2, 11, 12, 21, 23, 4}) {
    layers += std::string(layers.empty() ? "" : ", ") + "{\"layer_type\": " + std::to_string(type) +
              ", \"layer_points\": [" + SP(-3.5, 0, "-1.01") + ", {\"surface_number\": 1.01}, " + SP(0, 0, "-1.01") +
              ", " + SP(2, 0, "1.01") + ", " + SP(7, 0, "2.01") + "]}";
  }
  ASSERT_EQ(Import({Section(20, kSurfaces + ", \"pavement_layers\": [" + layers + "]")}), 0);
  EXPECT_EQ(TheoNumbers(At(20)), (std::vector<int>{0, 50, 51, 60, 61, 70, 72}));
  // Points at the surface line's offsets take its codes; the one between them one minor step outward.
  const std::vector<Pt> want = {{-3.5, 100, -10200}, {0, 100, -10100}, {2, 100, 10101}, {7, 100, 10200}};
  for (int n : {50, 72}) EXPECT_EQ(Points(Line(At(20), n)), want) << n;
}

TEST_F(Theo, PointListsAndTheirNames) {
  const std::string model =
      "\"ref_elevation\": 10, \"deep_blastings\": [" + P(-2, -1) + ", " + P(2, -1) + "], \"landscapings_left\": [" +
      P(-15, 2) + ", " + P(-8, 1) + "], \"landscapings_right\": [" + P(8, 1) + ", " + P(15, 2) +
      "], \"removal_bed\": [" + P(-15, -0.3) + ", " + P(15, -0.3) + "], \"edge_reinforces_left\": [" + P(-5.25, -0.46) +
      ", " + P(-4.75, 0) + "], \"edge_reinforces_right\": [" + P(4.75, 0) + ", " + P(5.25, -0.46) +
      "], \"closed_drainages\": [{\"points\": [" + P(8, -1) + "]}, {\"points\": [" + P(-8, -1) + ", " + P(-7, -1) +
      "]}], \"road_bed\": [" + P(-8, -0.8) + ", " + P(8, -0.8) + "]";
  ASSERT_EQ(Import({Section(0, model)}), 0);
  const SfSection* s = At(0);
  EXPECT_EQ(TheoNumbers(s), (std::vector<int>{1, 2, 10, 12, 41, 42, 900}));
  // Left, then right of one gap point at the last left offset.
  EXPECT_EQ(Points(Line(s, 900)), (std::vector<Pt>{{-5.25f, 9.54f, 0}, {-4.75f, 10, 0}, {-4.75f, G, 0},
                                                   {4.75f, 10, 0}, {5.25f, 9.54f, 0}}));
  EXPECT_EQ(Points(Line(s, 10)), (std::vector<Pt>{{-15, 12, 0}, {-8, 11, 0}, {-8, G, 0}, {8, 11, 0}, {15, 12, 0}}));
  EXPECT_EQ(Points(Line(s, 42)), (std::vector<Pt>{{-8, 9, 0}, {-7, 9, 0}}));
  EXPECT_STREQ(Name(900), "Kantforsterkning");
  EXPECT_STREQ(Name(1), "Trau");
  EXPECT_TRUE(Logged("Leser \"Korva diverse\" lag, ikke brukt under bygging.\r\nLeser teoretiske profiler\r\n"));
}

TEST_F(Theo, SplitSoddingsFromVersion10) {
  const std::string plain = "\"soddings_left\": [" + P(-9, 0) + ", " + P(-8, 0) + "], \"soddings_right\": [" +
                            P(8, 0) + ", " + P(9, 0) + "]";
  auto split = [](int id) {
    return "\"split_soddings\": [{\"id\": " + std::to_string(id) + ", \"points\": [" + P(8, 0) + ", " + P(9, 0) + "]}]";
  };
  const struct {
    double version;
    std::string model;
    std::vector<int> lines;
  } cases[] = {
      {10.0, plain + ", " + split(2), {5}},       // the split sodding, not the plain ones
      {10.0, plain + ", " + split(51), {9}},
      {10.0, plain + ", " + split(92), {13}},
      {10.0, plain + ", " + split(7), {}},        // an unknown id adds nothing, the plain ones neither
      {10.0, plain, {9}},
      {8.2, plain + ", " + split(2), {9}},        // older models carry no split soddings
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Import({Section(0, c.model)}, c.version), 0);
    EXPECT_EQ(TheoNumbers(At(0)), c.lines) << c.version << " " << c.model;
  }
  // Two split soddings on one line are set apart; the plain soddings' line joins left and right.
  ASSERT_EQ(Import({Section(0, "\"split_soddings\": [{\"id\": 1, \"points\": [" + P(8, 0) + "]}, {\"id\": 3, "
                               "\"points\": [" + P(10, 0) + "]}]")}),
            0);
  EXPECT_EQ(Points(Line(At(0), 5)), (std::vector<Pt>{{8, 0, 0}, {8, G, 0}, {10, 0, 0}}));
}

TEST_F(Theo, RailwayReferenceHeights) {
  // Rail reference elevations -0.35, then -0.40 from 40 to 80: the thinned list keeps the corners.
  std::vector<std::string> sections;
  for (int c = 0; c <= 120; c += 20)
    sections.push_back(Section(c, "\"railway_ref_elevation\": " + std::string(c >= 40 && c <= 80 ? "-0.4" : "-0.35")));
  sections.push_back(Section(130, ""));  // no model part: no entry
  ASSERT_EQ(Import(sections, 8.2, 2), 0);
  std::vector<std::pair<double, float>> rows;
  for (SfSurfRefHeight* e = pSfSurfRefHeightsFirst(pSfSurfGroupGetRefHeights(Group())); e; e = pSfSurfRefHeightNext(e))
    rows.emplace_back(e->chainage, e->height);
  EXPECT_EQ(rows, (std::vector<std::pair<double, float>>{
                      {0, 0.35f}, {20, 0.35f}, {40, 0.4f}, {80, 0.4f}, {100, 0.35f}, {120, 0.35f}}));
  EXPECT_TRUE(Logged("Leser teoretiske profiler\r\nH\xF8yde differanser for jernbaneprosjekt importert som "
                     "referanseh\xF8yde tabell\r\n"));

  // All zero: the list thins away and the group keeps none; a road model collects nothing.
  for (int type : {2, 1}) {
    ASSERT_EQ(Import({Section(0, "\"railway_ref_elevation\": " + std::string(type == 2 ? "0" : "-0.3")),
                      Section(20, "\"railway_ref_elevation\": " + std::string(type == 2 ? "0" : "-0.3")),
                      Section(40, "\"railway_ref_elevation\": " + std::string(type == 2 ? "0" : "-0.3"))},
                     8.2, type),
              0);
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(pSfSurfGroupGetRefHeights(Group()), nullptr) << type;
    EXPECT_FALSE(Logged("jernbaneprosjekt")) << type;
  }
}

// A list handed to the group replaces its former list; the list it holds stays as it is.
TEST(TheoRefHeights, GroupTakesItsList) {
  SfSurfGenList* gen = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenAddGroup(gen, lSfLayerIdMake(1, 0));
  SfSurfRefHeights* held = pSfSurfGroupGetRefHeights(g);
  ASSERT_NE(held, nullptr);
  pSfSurfRefHeightsInsert(held, 5.0);
  vKorvaGroupSetRefHeights(g, held);
  EXPECT_EQ(pSfSurfGroupGetRefHeights(g), held);
  EXPECT_EQ(iSfSurfRefHeightsCount(held), 1);
  vKorvaGroupSetRefHeights(g, SfSurfRefHeightsCreate());  // the former list is freed
  EXPECT_EQ(iSfSurfRefHeightsCount(pSfSurfGroupGetRefHeights(g)), 0);
  vKorvaGroupSetRefHeights(g, nullptr);
  EXPECT_EQ(pSfSurfGroupGetRefHeights(g), nullptr);
  vSfSurfGenDelete(&gen);
}

// A result section takes the first road section at or after its chainage when that lies at it within
// the tolerance; else a new section goes in front of it.
TEST(TheoSections, FoundFromTheChainageOn) {
  vnt_test::TempDir tmp("korva-theo-");
  const std::string model = (tmp.path() / "m.json").string();
  WriteFile(model, "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"result_data\": {\"sections\": [" +
                       Section(100, "\"road_bed\": [" + P(0, 0) + "]") + ", " +
                       Section(120.000004, "\"road_bed\": [" + P(0, 0) + "]") + "]}}");
  int error = 0;
  std::unique_ptr<KvDesignModel::CDesignModel> m(KvDesignModel::CDesignModel::Open(model, error));
  ASSERT_EQ(error, 0);
  struct Case {
    std::vector<double> road;     // road sections before the reader runs
    std::vector<double> after;    // and after
    std::vector<int> withBed;     // positions of the sections that got the road bed
  };
  const Case cases[] = {
      {{99.999996, 120.0, 140.0}, {99.999996, 100.0, 120.0, 120.000004, 140.0}, {1, 3}},
      {{100.000004, 120.00001, 140.0}, {100.000004, 120.00001, 140.0}, {0, 1}},
  };
  for (const Case& c : cases) {
    DbPtr db;
    SfSectionSet* set = SfSectsCreate();
    vSfDbSetCrossSections(db, set);
    for (double ch : c.road) pSfSectsAddSection(set, nullptr, ch);
    EXPECT_EQ(vKorvaReadTheoreticalProfiles(m->GetR(), nullptr, nullptr, db, nullptr, 1), 0);
    std::vector<double> chainages;
    std::vector<int> withBed;
    for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
      if (pSfSectFindLine(s, lSfLayerIdMake(3, 1))) withBed.push_back(static_cast<int>(chainages.size()));
      chainages.push_back(s->chainage);
    }
    EXPECT_EQ(chainages, c.after);
    EXPECT_EQ(withBed, c.withBed);
  }
}

// The samples: the lines of a road with split soddings, edge reinforcement and a serial surface point,
// and the reference heights of the railway.
TEST_F(Theo, RoadSample) {
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", tmp_.path(), fs::copy_options::recursive);
  ASSERT_EQ(ImportProject((tmp_.path() / "e6-hov.gen").string()), 0);
  ASSERT_NE(At(100), nullptr);
  const std::vector<int> at100 = TheoNumbers(At(100)), at120 = TheoNumbers(At(120));
  EXPECT_NE(std::find(at100.begin(), at100.end(), 5), at100.end());
  EXPECT_EQ(std::find(at100.begin(), at100.end(), 9), at100.end());
  EXPECT_NE(std::find(at120.begin(), at120.end(), 9), at120.end());
  bool serial = false;
  for (auto [x, h, code] : Points(Line(At(500), 0))) serial |= code == -30107;
  EXPECT_TRUE(serial);
  // Every line keeps its points in offset order (a gap point sits at the offset before it).
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      if (iSfLayerIdGetKind(l->id) != kKorvaTheoKind) continue;
      float last = -1e9f;
      for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) {
        EXPECT_GE(p->offset, last) << s->chainage << " line " << iSfLayerIdGetNumber(l->id);
        last = p->offset;
      }
    }
  const std::vector<int> at1400 = TheoNumbers(At(1400)), at1380 = TheoNumbers(At(1380));
  EXPECT_NE(std::find(at1400.begin(), at1400.end(), 900), at1400.end());
  EXPECT_EQ(std::find(at1380.begin(), at1380.end(), 900), at1380.end());
}

TEST_F(Theo, RailwaySample) {
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/bane-nordlandsbanen", tmp_.path(), fs::copy_options::recursive);
  ASSERT_EQ(ImportProject((tmp_.path() / "bane-nordlandsbanen.gen").string()), 0);
  std::vector<std::pair<double, float>> rows;
  for (SfSurfRefHeight* e = pSfSurfRefHeightsFirst(pSfSurfGroupGetRefHeights(Group())); e; e = pSfSurfRefHeightNext(e))
    rows.emplace_back(e->chainage, e->height);
  EXPECT_EQ(rows, (std::vector<std::pair<double, float>>{
                      {0, 0.35f}, {220, 0.35f}, {240, 0.4f}, {440, 0.4f}, {460, 0.35f}, {600, 0.35f}}));
}

// The road file the export writes: the rows of one line of one cross section, the rows of a key.
class RoadFile : public ::testing::Test {
 protected:
  // Exports the project with the design tables; the road file loads and saves again to the same bytes.
  void Export(const std::string& gen) {
    const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
    const std::string road = (tmp_.path() / "road.sfi").string(), again = (tmp_.path() / "again.sfi").string();
    char* log = nullptr;
    ASSERT_EQ(iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), kKorvaFlagTables, &log, settings.c_str(), 0, 0), 0);
    lines_ = vnt_test::Lines(ReadFile(road));
    DbPtr loaded;
    ASSERT_EQ(boSfFileLoad(loaded, road.c_str()), 1);
    ASSERT_EQ(boSfFileSave(loaded, again.c_str()), 1);
    EXPECT_EQ(ReadFile(again), ReadFile(road));
  }
  void ExportModel(const std::vector<std::string>& sections, double version = 10.0, int type = 1) {
    Export(WriteModel(tmp_, sections, version, type));
  }
  void ExportSample(const char* sample) {
    fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/" + sample, tmp_.path(), fs::copy_options::recursive);
    Export((tmp_.path() / (std::string(sample) + ".gen")).string());
  }
  // The index of the first line equal to text at or after from; npos when none.
  size_t Find(const std::string& text, size_t from = 0) const {
    for (size_t i = from; i < lines_.size(); ++i)
      if (lines_[i] == text) return i;
    return std::string::npos;
  }
  // The point rows of "LAYER code" in the cross section at the chainage ("{:.4f}"); empty when the section
  // has no such line.
  std::vector<std::string> Rows(const std::string& chain, int code) const {
    std::vector<std::string> rows;
    size_t i = Find(":CHAIN " + chain, Find("CROSSECTIONS") == std::string::npos ? 0 : Find("CROSSECTIONS"));
    for (++i; i < lines_.size() && lines_[i].rfind(":CHAIN", 0) != 0 && lines_[i].rfind(":GROUPEND", 0) != 0; ++i) {
      if (lines_[i] != "LAYER " + std::to_string(code)) continue;
      for (++i; i < lines_.size() && !lines_[i].empty() && lines_[i][0] == ' '; ++i) rows.push_back(lines_[i]);
      break;
    }
    return rows;
  }
  bool Has(const std::string& line) const { return Find(line) != std::string::npos; }

  vnt_test::TempDir tmp_{"korva-theo-file-"};
  std::vector<std::string> lines_;
};

TEST_F(RoadFile, SurfaceLineRows) {
  ExportModel({Section(20, kSurfaces + ", \"deep_blastings\": [" + P(-1, 999999) + ", " + P(1, -1) + "]")});
  EXPECT_EQ(Rows("20.0000", 3), (std::vector<std::string>{" -7 100.3 -20100", " -3.5 100.4 -10200",
                                                          " 0 100.5 -10100", " 0 100.5 0", " 3.5 100.4 10100",
                                                          " 7 100.3 10200"}));
  // A gap where the elevation is missing; codes numbered from the centre where the surface line has none.
  EXPECT_EQ(Rows("20.0000", 23), (std::vector<std::string>{" -1 -99999 -2", " 1 99 1"}));
}

TEST_F(RoadFile, RoadSample) {
  ExportSample("e6-hov");
  for (int code : {503, 513, 603, 613, 703}) EXPECT_FALSE(Rows("20.0000", code).empty()) << code;
  EXPECT_TRUE(Has("LAYER 723"));  // the rock template's lowest layer in rock cuts
  bool serial = false;
  for (const std::string& row : Rows("500.0000", 3)) serial |= row.ends_with(" -30107");
  EXPECT_TRUE(serial);
  // Edge reinforcement from 1400: left points, a gap at the last left offset, right points.
  const std::vector<std::string> edge = Rows("1400.0000", 9003);
  ASSERT_EQ(edge.size(), 5u);
  EXPECT_EQ(edge[2].substr(0, edge[2].find(' ', 1)), edge[1].substr(0, edge[1].find(' ', 1)));
  EXPECT_NE(edge[2].find(" -99999 "), std::string::npos);
  EXPECT_TRUE(Rows("1380.0000", 9003).empty());
  EXPECT_TRUE(Has(" 9003 Kantforsterkning "));
  EXPECT_TRUE(Has(" 13 Trau "));
  // Split sodding at 100, plain soddings at 120.
  EXPECT_FALSE(Rows("100.0000", 53).empty());
  EXPECT_TRUE(Rows("100.0000", 93).empty());
  EXPECT_FALSE(Rows("120.0000", 93).empty());
}

TEST_F(RoadFile, RailwaySample) {
  ExportSample("bane-nordlandsbanen");
  const size_t at = Find(":SURFACEREFHEIGHTS");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::vector<std::string>(lines_.begin() + at + 1, lines_.begin() + at + 7),
            (std::vector<std::string>{" 0.0000 0.3500", " 220.0000 0.3500", " 240.0000 0.4000", " 440.0000 0.4000",
                                      " 460.0000 0.3500", " 600.0000 0.3500"}));
  // Plain soddings on a model of version 8.2, split ones or not.
  EXPECT_FALSE(Rows("100.0000", 93).empty());
}

TEST_F(RoadFile, RailwayWithoutReferenceElevations) {
  ExportModel({Section(0, "\"railway_ref_elevation\": 0"), Section(20, "\"railway_ref_elevation\": 0")}, 8.2, 2);
  EXPECT_FALSE(Has(":SURFACEREFHEIGHTS"));
}

}  // namespace
