// The road cross sections made from the design model's result sections: the section helpers, the
// physical profiles and the misc layer, on small models and on the road sample.
#include "KorvaImport/korvasections.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/roadparams.h"
#include "designmodel/modelload.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/korvaproject.h"
#include "support/sfdbptr.h"
#include "support/tempdir.h"
#include "vx2gr.h"

namespace fs = std::filesystem;
using KvDesignModel::CDesignModel;
using vnt_test::ReadFile;

namespace {

using vnt_test::DbPtr;

using Pt = std::pair<float, float>;  // offset, height
constexpr float kGap = -99999.0f;

// A design model from the keys of its input data and its result sections.
std::unique_ptr<CDesignModel> Model(const std::string& inData, const std::string& sections) {
  int error = 0;
  std::unique_ptr<CDesignModel> m(KvDesignModel::detail::ParseModelText(
      "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": 10.0, "
      "\"model_type\": 1" + (inData.empty() ? "" : ", " + inData) + "}, \"result_data\": {\"sections\": [" +
          sections + "]}}",
      error));
  EXPECT_EQ(error, 0);
  return m;
}

std::vector<Pt> Points(const SfSectionLine* line) {
  std::vector<Pt> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    out.emplace_back(p->offset, p->height);
  return out;
}
// The points of the section's line of (kind, number); empty when there is no such line.
std::vector<Pt> LinePts(const SfSection* s, int kind, int number) {
  return Points(pSfSectFindLine(s, lSfLayerIdMake(kind, number)));
}
std::vector<std::pair<int, int>> LineIds(const SfSection* s) {
  std::vector<std::pair<int, int>> out;
  for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
    out.emplace_back(iSfLayerIdGetKind(l->id), iSfLayerIdGetNumber(l->id));
  return out;
}
std::string NameOf(const SfDb* db, int kind, int number) {
  const char* n = sSfLayerNamesGetName(pSfDbGetLayerNames(db), lSfLayerIdMake(kind, number));
  return n ? n : "";
}
std::string DefaultName(int kind, int number) { return sSfLayerIdDefaultName(lSfLayerIdMake(kind, number)); }

class Sections : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vnt_test::LoadSampleSettings()); }
  SfSectionSet* Cross() const { return pSfDbGetCrossSections(db); }
  DbPtr db;
};

// A straight centre line from (0, 0) eastward, 100 long.
void AddCentreLine(SfDb* db) {
  SfAlignLineSet* set = SfAlignCreateDefault();
  GrLine* line = pSfAlignFindCentreLine(set);
  LiLineAddP2d(line, nullptr, GeoPoint2d{0.0, 0.0});
  LiLineAddP2d(line, nullptr, GeoPoint2d{100.0, 0.0});
  vSfDbSetAlignLines(db, set);
}

TEST_F(Sections, AddSectionInsertsAndPlacesOnTheCentreLine) {
  SfSectionSet* set = SfSectsCreate();
  vSfDbSetCrossSections(db, set);
  vSfDbSetSectParams(db, SfSectParamsCreate());
  // Without a centre line, or without SECTPARAMS, a section is made but not placed.
  SfSection* plain = pKorvaAddSection(set, nullptr, 50.0, db);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->leftWidth, 0.0f);
  AddCentreLine(db);
  SfSectParams* params = pSfDbGetSectParams(db);
  db.db->sectParams = nullptr;
  EXPECT_EQ(pKorvaAddSection(set, nullptr, 60.0, db)->leftWidth, 0.0f);
  db.db->sectParams = params;
  vSfSectDelete(set, pSfSectsGetLast(set));

  SfSection* last = pKorvaAddSection(set, nullptr, 70.0, db);
  SfSection* first = pKorvaAddSection(set, pSfSectsGetFirst(set), 30.0, db);
  ASSERT_TRUE(first && last);
  EXPECT_EQ(pSfSectsGetFirst(set), first);
  EXPECT_EQ(pSfSectGetNext(first), plain);
  EXPECT_EQ(pSfSectsGetLast(set), last);
  EXPECT_NEAR(first->centre.x, 30.0, 1e-6);
  EXPECT_NEAR(first->centre.y, 0.0, 1e-6);
  EXPECT_NEAR(last->centre.x, 70.0, 1e-6);
  EXPECT_EQ(first->leftWidth, static_cast<float>(params->distLeft));
  EXPECT_EQ(first->rightWidth, static_cast<float>(params->distRight));
}

// Where a layer's name comes from: the given name, the list, the model's sub-surface material names
// (physical layers, counted from 1), the factory-settings default.
TEST_F(Sections, MaterialLineNames) {
  const auto four = Model("\"sub_surface_materials\": [\"A\", \"B\", \"C\", \"D\"]", "");
  const auto two = Model("\"sub_surface_materials\": [\"A\", \"B\"]", "");
  const KvDesignModel::CInData* in4 = four->GetI();
  const KvDesignModel::CInData* in2 = two->GetI();
  struct Case {
    int kind, number;
    const char* name;
    const KvDesignModel::CInData* in;
    std::string expected;
  } cases[] = {
      {4, 3, nullptr, in4, "C"},
      {2, 3, nullptr, in4, "C"},
      {4, 3, nullptr, in2, DefaultName(4, 3)},  // beyond the list
      {4, 9, "", in4, DefaultName(4, 9)},
      {4, 0, nullptr, in4, DefaultName(4, 0)},  // no name before the first
      {4, 3, nullptr, nullptr, DefaultName(4, 3)},
      {4, 3, "Given", in4, "Given"},
      {4, 2, nullptr, in4, "Listed"},           // the list's own name comes first
      {4, 2, "Given", in4, "Given"},
      {3, 3, nullptr, in4, DefaultName(3, 3)},  // not physical
      {5, 3, nullptr, in4, DefaultName(5, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "," + std::to_string(c.number) + " " + (c.name ? c.name : "null"));
    DbPtr fresh;
    SfSectionSet* set = SfSectsCreate();
    vSfDbSetCrossSections(fresh, set);
    SfSection* s = pKorvaAddSection(set, nullptr, 0.0, fresh);
    SfLayerNameList* names = SfLayerNamesCreate();
    vSfDbSetLayerNames(fresh, names);
    pSfLayerNamesDefine(names, lSfLayerIdMake(4, 2), "Listed");
    const SfLayerId id = lSfLayerIdMake(c.kind, c.number);
    SfSectionLine* line = pKorvaMaterialSectLine(fresh, s, id, c.name, c.in);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->id, id);
    EXPECT_EQ(NameOf(fresh, c.kind, c.number), c.expected);
    // A second call finds the same line, also for a layer without any name.
    EXPECT_EQ(pKorvaMaterialSectLine(fresh, s, id, nullptr, c.in), line);
    EXPECT_EQ(iSfSectCountLines(s), 1);
  }
}

TEST_F(Sections, MaterialLineMakesTheLayerNamesAndKeepsLineOrder) {
  SfSectionSet* set = SfSectsCreate();
  vSfDbSetCrossSections(db, set);
  SfSection* s = pKorvaAddSection(set, nullptr, 0.0, db);
  ASSERT_EQ(pSfDbGetLayerNames(db), nullptr);
  for (auto [kind, number] : {std::pair{4, 7}, {3, 0}, {4, 1}, {5, 1}})
    pKorvaMaterialSectLine(db, s, lSfLayerIdMake(kind, number), nullptr, nullptr);
  ASSERT_NE(pSfDbGetLayerNames(db), nullptr);
  EXPECT_EQ(LineIds(s), (std::vector<std::pair<int, int>>{{3, 0}, {4, 1}, {4, 7}, {5, 1}}));
  EXPECT_EQ(NameOf(db, 4, 7), "Sand og grus");
}

// Three result sections: materials 1 and 7 with one sub-surface value per entry (none at the centre),
// one without terrain, and one with material 0; terrain objects of several levels and codes.
const char* const kResult = R"(
  {"chainage": 0.0, "terrain": {"elevation": 100.0, "materials": [1, 7],
    "layer_elevations": [{"distance": -5, "surface": 0.5, "sub_surfaces": [-1.0]},
                         {"distance": 0, "surface": 0.0, "sub_surfaces": []},
                         {"distance": 5, "surface": -0.5, "sub_surfaces": [-2.0, -3.0]}],
    "objects": [{"level": 999, "code": "T", "points": [{"distance": -4, "elevation": 101}, {"distance": 4, "elevation": 99}]},
                {"level": 999, "code": "t", "points": [{"distance": 0, "elevation": 50}]},
                {"level": 10, "code": "T", "points": [{"distance": 1, "elevation": 1}]}]}},
  {"chainage": 20.0},
  {"chainage": 40.0, "terrain": {"elevation": 90.0, "materials": [0, 1],
    "layer_elevations": [{"distance": 0, "surface": 0.25, "sub_surfaces": [-0.5]}],
    "objects": [{"level": 999, "code": "T", "points": [{"distance": -1, "elevation": 91}]},
                {"level": 999, "code": "T", "points": [{"distance": 1, "elevation": 89}]}]}})";
const char* const kMaterials = "\"sub_surface_materials\": [\"Matjord\", \"Morene\", \"Fjell\"]";

TEST_F(Sections, PhysicalProfilesAndMiscLayer) {
  const auto model = Model(kMaterials, kResult);
  // What was there before goes.
  SfSectionSet* old = SfSectsCreate();
  vSfDbSetCrossSections(db, old);
  pKorvaAddSection(old, nullptr, 10.0, db);

  vnt_test::TempDir tmp("korva-sections-");
  const std::string logPath = (tmp.path() / "log.txt").string();
  FILE* log = std::fopen(logPath.c_str(), "wb");
  EXPECT_EQ(vKorvaReadPhysicalProfiles(model->GetR(), model->GetI(), log, db), 3);
  EXPECT_EQ(vKorvaReadMiscLayer(model->GetR(), model->GetI(), log, db), 3);
  std::fclose(log);
  EXPECT_EQ(ReadFile(logPath),
            "Leser fysiske profiler\r\nLeser \"Korva diverse\" lag, ikke brukt under bygging.\r\n");

  ASSERT_EQ(Cross(), old);
  ASSERT_EQ(iSfSectsGetCount(Cross()), 3);
  SfSection* s0 = pSfSectsGetFirst(Cross());
  SfSection* s20 = pSfSectGetNext(s0);
  SfSection* s40 = pSfSectGetNext(s20);
  EXPECT_EQ(std::vector<double>({s0->chainage, s20->chainage, s40->chainage}), (std::vector<double>{0, 20, 40}));

  EXPECT_EQ(LinePts(s0, 4, 1), (std::vector<Pt>{{-5, 100.5f}, {0, 100}, {5, 99.5f}}));
  EXPECT_EQ(LinePts(s0, 4, 7), (std::vector<Pt>{{-5, 99}, {0, kGap}, {5, 98}}));
  const std::vector<Pt> object{{-4, 101}, {4, 99}};  // level 999 "T" only
  EXPECT_EQ(LinePts(s0, 5, 1), object);
  EXPECT_EQ(LinePts(s0, 5, 7), object);
  EXPECT_EQ(LineIds(s20).size(), 0u);  // no terrain: a section without lines
  EXPECT_EQ(LineIds(s40), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {5, 0}, {5, 1}}));
  EXPECT_EQ(LinePts(s40, 4, 0), (std::vector<Pt>{{0, 90.25f}}));
  EXPECT_EQ(LinePts(s40, 4, 1), (std::vector<Pt>{{0, 89.5f}}));
  EXPECT_EQ(LinePts(s40, 5, 1), (std::vector<Pt>{{-1, 91}, {1, 89}}));

  EXPECT_EQ(NameOf(db, 4, 1), "Matjord");
  EXPECT_EQ(NameOf(db, 4, 7), DefaultName(4, 7));
  EXPECT_EQ(NameOf(db, 4, 0), DefaultName(4, 0));
  EXPECT_EQ(NameOf(db, 5, 1), DefaultName(4, 1));
  EXPECT_EQ(NameOf(db, 5, 7), DefaultName(4, 7));

  // The long section: the centre heights of the kind-4 lines along the chainage.
  SfSectionSet* longSet = pSfDbGetLongSections(db);
  ASSERT_EQ(iSfSectsGetCount(longSet), 1);
  SfSection* ls = pSfSectsGetFirst(longSet);
  EXPECT_EQ(ls->chainage, 0.0);
  EXPECT_EQ(LinePts(ls, 4, 1), (std::vector<Pt>{{0, 100}, {20, kGap}, {40, 89.5f}}));
  EXPECT_EQ(LinePts(ls, 4, 7), (std::vector<Pt>{{0, kGap}, {20, kGap}, {40, kGap}}));
  EXPECT_EQ(LinePts(ls, 5, 1).size(), 0u);

  // Reading the misc layer again replaces its lines.
  vKorvaReadMiscLayer(model->GetR(), model->GetI(), nullptr, db);
  EXPECT_EQ(LinePts(s0, 5, 1), object);
}

TEST_F(Sections, MiscLayerOnlyWhereASectionMeetsTheChainage) {
  const auto model = Model("", kResult);
  SfSectionSet* set = SfSectsCreate();
  vSfDbSetCrossSections(db, set);
  SfSection* a = pKorvaAddSection(set, nullptr, 0.0, db);
  SfSection* b = pKorvaAddSection(set, nullptr, 20.0006, db);  // no result section within 0.0005
  SfSection* c = pKorvaAddSection(set, nullptr, 40.0004, db);
  EXPECT_EQ(vKorvaReadMiscLayer(model->GetR(), nullptr, nullptr, db), 2);
  EXPECT_EQ(LineIds(a).size(), 2u);
  EXPECT_EQ(LineIds(b).size(), 0u);
  EXPECT_EQ(LinePts(c, 5, 0), (std::vector<Pt>{{-1, 91}, {1, 89}}));
  // Without a cross-section set the reader makes an empty one.
  DbPtr bare;
  EXPECT_EQ(vKorvaReadMiscLayer(model->GetR(), nullptr, nullptr, bare), 0);
  EXPECT_NE(pSfDbGetCrossSections(bare), nullptr);
}

// Projects through the export: the road file written, loaded back into db and saved again to the same
// bytes.
class Export : public Sections {
 protected:
  // Imports the project with the flags; the road file's text and the log's.
  std::pair<std::string, std::string> Run(const fs::path& gen, unsigned flags) {
    const std::string road = (tmp_.path() / "road.sfi").string(), again = (tmp_.path() / "again.sfi").string();
    char* log = nullptr;
    EXPECT_EQ(iVntKorvaConvertDatabase(gen.string().c_str(), road.c_str(), flags, &log, kSettings.c_str(), 0, 0), 0);
    const std::string logText = log ? ReadFile(log) : "";
    const std::string text = ReadFile(road);
    EXPECT_EQ(boSfFileLoad(db, road.c_str()), 1);
    EXPECT_EQ(boSfFileSave(db, again.c_str()), 1);
    EXPECT_EQ(ReadFile(again), text);
    return {text, logText};
  }
  fs::path Sample() {
    fs::copy(VNT_SOURCE_DIR "/samples/e6-hov", tmp_.path(), fs::copy_options::recursive);
    return tmp_.path() / "e6-hov.gen";
  }
  static bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
  // The rows of the first "LAYER code" group after the text at, up to the next key.
  static std::vector<std::string> Rows(const std::string& text, size_t at, int code) {
    std::vector<std::string> out;
    at = text.find("\r\nLAYER " + std::to_string(code) + "\r\n", at);
    if (at == std::string::npos) return out;
    at = text.find('\n', at + 2) + 1;
    while (at < text.size() && text[at] == ' ') {
      const size_t end = text.find("\r\n", at);
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  const std::string kSettings = VNT_SOURCE_DIR "/samples/factory-settings.ini";
  vnt_test::TempDir tmp_{"korva-sections-export-"};
};

TEST_F(Export, SampleWithTablesGivesSectionsFromTheModel) {
  const fs::path gen = Sample();
  const auto [text, log] = Run(gen, kKorvaFlagTables);
  int error = 0;
  std::unique_ptr<CDesignModel> model(CDesignModel::Open(gen.string(), error));
  ASSERT_EQ(error, 0);
  const auto results = model->GetR()->GetSections();

  // One ":CHAIN" per result section, in model order.
  std::vector<std::string> chains, expected;
  const size_t cross = text.find("[+O_CROSSECTIONS]"), longAt = text.find("[+O_LONGSECTIONS]");
  ASSERT_NE(cross, std::string::npos);
  ASSERT_NE(longAt, std::string::npos);
  for (size_t at = text.find(":CHAIN ", cross); at < longAt; at = text.find(":CHAIN ", at + 1))
    chains.push_back(text.substr(at, text.find('\r', at) - at));
  for (const auto* r : results) expected.push_back(fmt::format(":CHAIN {:.4f}", r->GetChainage()));
  EXPECT_EQ(chains, expected);
  EXPECT_TRUE(Has(text, "DISTLEFT 31.000\r\n"));
  EXPECT_TRUE(Has(text, "DISTRIGHT 31.000\r\n"));

  ASSERT_EQ(iSfSectsGetCount(Cross()), static_cast<int>(results.size()));
  SfSection* s = pSfSectsGetFirst(Cross());
  int withoutRock = 0;
  for (const auto* r : results) {
    ASSERT_NE(s, nullptr);
    const auto* t = r->GetTerrain();
    const double e0 = t->GetElevation();
    const auto entries = t->GetLayerElevations();
    const bool rock = t->GetMaterials().size() == 3;
    withoutRock += !rock;
    std::vector<Pt> surface, moraine, rockTop;
    for (const auto* e : entries) {
      const float x = static_cast<float>(e->GetDistance());
      surface.emplace_back(x, static_cast<float>(e0 + e->GetSurface()));
      moraine.emplace_back(x, static_cast<float>(e0 + e->GetSubSurfaces()[0]));
      if (rock) rockTop.emplace_back(x, static_cast<float>(e0 + e->GetSubSurfaces()[1]));
    }
    // The file keeps heights to a few decimals.
    auto near = [](const std::vector<Pt>& got, const std::vector<Pt>& want) {
      if (got.size() != want.size()) return false;
      for (size_t i = 0; i < got.size(); ++i)
        if (std::fabs(got[i].first - want[i].first) > 1e-3 || std::fabs(got[i].second - want[i].second) > 1e-3)
          return false;
      return true;
    };
    EXPECT_TRUE(near(LinePts(s, 4, 1), surface)) << s->chainage;
    EXPECT_TRUE(near(LinePts(s, 4, 2), moraine)) << s->chainage;
    EXPECT_TRUE(near(LinePts(s, 4, 3), rockTop)) << s->chainage;  // none without rock
    // The misc lines hold the level-999 "T" object at its own elevations; the level-10 object adds nothing.
    std::vector<Pt> object;
    for (const auto* o : t->GetObjects())
      if (o->GetLevel() == 999)
        for (const auto* p : o->GetPoints())
          object.emplace_back(static_cast<float>(p->GetDistance()), static_cast<float>(p->GetElevation()));
    EXPECT_TRUE(near(LinePts(s, 5, 1), object)) << s->chainage;
    EXPECT_TRUE(near(LinePts(s, 5, 2), object)) << s->chainage;
    EXPECT_TRUE(near(LinePts(s, 5, 3), rock ? object : std::vector<Pt>{})) << s->chainage;
    EXPECT_EQ(s->leftWidth, 0.0f);  // flags 4 alone: no alignment, nothing placed
    s = pSfSectGetNext(s);
  }
  EXPECT_GT(withoutRock, 0);
  EXPECT_EQ(NameOf(db, 4, 1), "Matjord");
  EXPECT_EQ(NameOf(db, 4, 2), "Morene");
  EXPECT_EQ(NameOf(db, 4, 3), "Fjell");

  // The long section: one section at chainage 0, the centre heights along the road.
  ASSERT_EQ(iSfSectsGetCount(pSfDbGetLongSections(db)), 1);
  SfSection* ls = pSfSectsGetFirst(pSfDbGetLongSections(db));
  EXPECT_EQ(ls->chainage, 0.0);
  const std::vector<Pt> centre = LinePts(ls, 4, 1);
  ASSERT_EQ(centre.size(), results.size());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_NEAR(centre[i].first, results[i]->GetChainage(), 1e-3);
    EXPECT_NEAR(centre[i].second, results[i]->GetTerrain()->GetElevation(), 1e-3);
  }
  int gaps = 0;
  for (const Pt& p : LinePts(ls, 4, 3)) gaps += p.second == kGap;
  EXPECT_EQ(gaps, withoutRock);

  const size_t physical = log.find("\r\nLeser fysiske profiler\r\n");
  ASSERT_NE(physical, std::string::npos);
  EXPECT_EQ(log.compare(physical - 2, 4, "\r\n\r\n"), 0);  // an empty line after the table readers
  EXPECT_LT(log.find("Leser tabell: Flateavgrensningslinjer"), physical);
  EXPECT_TRUE(Has(log, "Leser fysiske profiler\r\nLeser \"Korva diverse\" lag, ikke brukt under bygging.\r\n"));
}

TEST_F(Export, SampleWithReferenceAlignmentPlacesSections) {
  Run(Sample(), kKorvaFlagTables | kKorvaFlagRefPlan);
  GrLine* line = pSfAlignFindLineById(pSfDbGetAlignLines(db), 1);
  ASSERT_NE(line, nullptr);
  ASSERT_GT(iSfSectsGetCount(Cross()), 0);
  for (SfSection* s = pSfSectsGetFirst(Cross()); s; s = pSfSectGetNext(s)) {
    GeoPoint2d p{};
    double dir = 0.0;
    ASSERT_NE(boSfAlignLineGetPointAtChain(line, s->chainage, &p, &dir, nullptr), nullptr);
    EXPECT_NEAR(s->centre.x, p.x, 0.001);
    EXPECT_NEAR(s->centre.y, p.y, 0.001);
    EXPECT_EQ(s->leftWidth, 31.0f);
    EXPECT_EQ(s->rightWidth, 31.0f);
  }
}

// Materials 1 and 7 (one sub-surface value per entry, none at the centre) and material 0.
TEST_F(Export, MaterialsWithoutNamesAndEntriesWithoutValues) {
  const fs::path gen = tmp_.path() / "v.gen";
  vnt_test::WriteFile(gen.string(), "KORVA project\n");
  vnt_test::WriteFile((tmp_.path() / "v.kvdm.json").string(),
                      "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": "
                      "10.0, \"model_type\": 1, " + std::string(kMaterials) + "}, \"result_data\": {\"sections\": [" +
                          kResult + "]}}");
  const std::string text = Run(gen, kKorvaFlagTables).first;
  const size_t first = text.find(":CHAIN 0.0000");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(Rows(text, first, 74), (std::vector<std::string>{" -5 99 0", " 0 -99999 0", " 5 98 0"}));
  EXPECT_EQ(Rows(text, first, 15), (std::vector<std::string>{" -4 101 0", " 4 99 0"}));
  EXPECT_EQ(NameOf(db, 4, 1), "Matjord");
  EXPECT_EQ(NameOf(db, 4, 7), "Sand og grus");  // the factory-settings default
  EXPECT_EQ(NameOf(db, 4, 0), "");              // no default name either
  ASSERT_EQ(iSfSectsGetCount(Cross()), 3);
  EXPECT_EQ(iSfSectCountLines(pSfSectsGetNth(Cross(), 1)), 0);  // the result section without terrain
}

}  // namespace
