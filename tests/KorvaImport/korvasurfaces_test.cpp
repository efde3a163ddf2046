// The readers of the model settings, surface descriptions, side boundaries and surface edge lines, run
// through the import on small models and on the samples; what they leave in the road database.
#include "KorvaImport/korvasurfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "KorvaImport/korvabounds.h"
#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "design/design.h"
#include "design/sideboundary.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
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

using Row = std::tuple<double, double, double>;  // chainage, width, slope

// Each test writes or copies a project into its own temporary directory, imports it into db and
// checks the road database and the log text. Repeated imports within one test reuse both the
// directory and db, so a later case also shows that nothing from the case before it stays behind.
class Readers : public ::testing::Test {
 protected:
  // The tests still expect the table readers' log lines after this call, so the empty argument
  // does not switch reading off.
  void SetUp() override { vKorvaSetReaders({}); }

  // Imports the design tables of a model whose input data holds the given keys (model version 10.0).
  int Import(const std::string& inData, int type = 1) {
    // The project and the model share the stem "p": the import is given only the .gen path and
    // finds p.kvdm.json next to it.
    const std::string gen = (tmp_.path() / "p.gen").string();
    WriteFile(gen, "KORVA project\n");
    // The comma before inData is left out when inData is empty, since JSON allows no trailing
    // comma. The text has no result_data, so these models have no result sections and their
    // surfaces should hold described points only.
    WriteFile((tmp_.path() / "p.kvdm.json").string(),
              "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": 10.0, "
              "\"model_type\": " + std::to_string(type) + (inData.empty() ? "" : ", ") + inData + "}}");
    return ImportProject(gen);
  }
  // Returns the import's own code, which the tests expect to be 0. log_ is overwritten on each
  // run, and is empty when no log path comes back, so Logged answers for the latest import only.
  int ImportProject(const std::string& gen) {
    char* path = nullptr;
    const int result = iKorvaImportDatabaseGuarded(gen.c_str(), db, kKorvaFlagTables, &path, 0, 0);
    log_ = path ? ReadFile(path) : "";
    return result;
  }
  SfDesign* Design() const { return pSfDbGetDesign(db); }
  // Searched afresh on each call, because an import can replace the design; do not keep the
  // pointer across a second Import.
  SfSurfGroup* Group() const { return pSfSurfGenFindGroup(pSfDesignGetSurfGen(Design()), lSfLayerIdMake(1, 0)); }
  // The described points; a model with result sections may add jump points, which are left out.
  static std::vector<Row> Rows(const SfSurface* s, bool skipJumps = false) {
    std::vector<Row> rows;
    for (SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p)) {
      // With skipJumps the points marked 1 are dropped before the check below. Without it a jump
      // point fails the test but is still added to the rows, so the comparison that follows shows
      // it too.
      if (skipJumps && p->jump == 1) continue;
      EXPECT_EQ(p->jump, 0);
      // The rows are compared exactly as doubles. An expected -0.03 matches only if the slope was
      // never narrowed to float on its way from the model.
      rows.emplace_back(p->chainage, p->width, p->slope);
    }
    return rows;
  }
  // Lists the surfaces in the group's own order, so comparing with a vector checks the order as
  // well as the contents.
  static std::vector<int> Numbers(const SfSurfGroup* g) {
    std::vector<int> out;
    for (SfSurface* s = pSfSurfGroupFirstSurface(g); s; s = pSfSurfaceNext(s)) out.push_back(s->number);
    return out;
  }
  // A plain substring search on the log's bytes: accented letters must be given in Windows-1252,
  // and "\r\n" at the end of the argument pins the end of the line.
  bool Logged(const std::string& line) const { return log_.find(line) != std::string::npos; }

  vnt_test::TempDir tmp_{"korva-surfaces-"};
  DbPtr db;
  std::string log_;
};

TEST_F(Readers, ModelSettingsSetTheBuildSettings) {
  const struct {
    const char* settings;  // the model_settings object, or null for none
    // Bits 16 and up are set in all four cases; the low sixteen carry the switches. -50177 is
    // -65536 + 15359, and 15359 is 0x3BFF: thirteen bits for the thirteen switches given, with
    // bits 10, 14 and 15 clear for the three left out. Likewise -65407 is -65536 + 129, two bits
    // for two switches.
    int bits;
  } cases[] = {
      // every switch but closed drainage 3, minimum pavement thickness and rehabilitation (the e6 sample)
      {"{\"top_soil_and_vegetation_removal\": true, \"soft_spot_removal\": true, \"min_ditch_depth_control\": true, "
       "\"rock_shelf\": true, \"deep_blasting\": true, \"detailed_pavement_description\": true, "
       "\"closed_drainage1\": true, \"closed_drainage2\": true, \"sodding\": true, \"landscaping_left\": true, "
       "\"landscaping_right\": true, \"gradual_changing_layers\": true, \"inner_slope\": true}",
       -50177},
      {"{\"top_soil_and_vegetation_removal\": true, \"detailed_pavement_description\": true}", -65407},
      {"{\"inner_slope\": true, \"gradual_changing_layers\": true}", -65536 + 4 + 64},
      {nullptr, -1},  // no model settings: as a new root has them
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Import(c.settings ? std::string("\"model_settings\": ") + c.settings : ""), 0);
    EXPECT_EQ(iSfDesignGetBuildSettings(Design()), c.bits) << (c.settings ? c.settings : "none");
    // The line is expected in the case without model settings too: it tells that the reader ran,
    // not that it found something.
    EXPECT_TRUE(Logged("Leser: Bygg innstillinger\r\n"));
  }
}

TEST_F(Readers, SurfaceDescriptions) {
  // Surface numbers are stored as integers, ten thousand times the model's value: -1.01 becomes
  // -10100 and 5.01 becomes 50100. The reference surface 1.01 becomes 10100 in the same way.
  ASSERT_EQ(Import("\"elevation_reference_surface\": 1.01, \"surfaces\": ["
                   // the first section at the model's end is skipped; a repeat 0.0004 off adds nothing;
                   // a width of 999999 is undefined; an end mark inside stays as an undefined point;
                   // a chainage of -99999 is moved up by 2; the trailing end mark is trimmed
                   "{\"surface_number\": -1.01, \"name\": \"Kj\\u00f8refelt\", \"descriptions\": ["
                   "{\"chainage\": 999999, \"width\": 5, \"slope\": 5},"
                   "{\"chainage\": 0, \"width\": 3.5, \"slope\": -0.03},"
                   "{\"chainage\": 0, \"width\": 3.5004, \"slope\": -0.03},"
                   "{\"chainage\": 100, \"width\": 999999, \"slope\": 0.05},"
                   "{\"chainage\": 999998, \"width\": 1, \"slope\": 1},"
                   "{\"chainage\": -99999, \"width\": 2, \"slope\": 0.01},"
                   "{\"chainage\": 999999, \"width\": 1, \"slope\": 1}]},"
                   // a slope surface: its width to the terrain, its tail at the end mark trimmed
                   "{\"surface_number\": 5.01, \"name\": \"Skj\\u00e6ringsskr\\u00e5ning\", \"descriptions\": ["
                   "{\"chainage\": 0, \"width\": 999999, \"slope\": 0.6667},"
                   "{\"chainage\": 999999, \"width\": 999999, \"slope\": 999999}]},"
                   // surfaces keep the model's order; one of end marks only ends empty
                   "{\"surface_number\": 2.01, \"name\": \"\", \"descriptions\": ["
                   "{\"chainage\": 999998, \"width\": 1, \"slope\": 1}]}]"),
            0);
  SfSurfGroup* g = Group();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(pSfSurfGroupNext(g), nullptr) << "one group";
  EXPECT_EQ(iSfSurfGroupGetRefSurf(g), 10100);
  EXPECT_EQ(fSfSurfGroupGetRefHeight(g), 0.0f);
  EXPECT_EQ(Numbers(g), (std::vector<int>{-10100, 50100, 20100}));

  SfSurface* lane = pSfSurfGroupFirstSurface(g);
  // The JSON gives the letter as a Unicode escape and the database holds it as one byte. In such
  // literals the hex escape runs on through any following hex digit, so it works here because the
  // next letter is r.
  EXPECT_STREQ(sSfSurfaceGetDescr(lane), "Kj\xF8refelt") << "Windows-1252";
  // Points stay in model order, not sorted by chainage. The inner end mark 999998 loses its width
  // 1 and slope 1 and becomes undefined throughout. The real chainage -99999 equals the undefined
  // mark, and moving it to -99997 keeps the two apart.
  EXPECT_EQ(Rows(lane), (std::vector<Row>{{0, 3.5, -0.03}, {100, -99999, 0.05}, {-99999, -99999, -99999},
                                          {-99997, 2, 0.01}}));
  SfSurface* slope = pSfSurfaceNext(lane);
  EXPECT_STREQ(sSfSurfaceGetDescr(slope), "Skj\xE6ringsskr\xE5ning");
  EXPECT_EQ(Rows(slope), (std::vector<Row>{{0, -99999, 0.6667}}));
  SfSurface* empty = pSfSurfaceNext(slope);
  // An empty name in the model gives a null description, not an empty string.
  EXPECT_EQ(sSfSurfaceGetDescr(empty), nullptr);
  EXPECT_TRUE(Rows(empty).empty());

  EXPECT_NE(pSfLayerNamesFind(pSfDbGetLayerNames(db), lSfLayerIdMake(1, 0)), nullptr)
      << "the road surface layer is named";
  EXPECT_TRUE(Logged("Leser tabell: Overflate beskrivelser\r\n"));
}

TEST_F(Readers, ReferenceHeightFromTheRailwayOffset) {
  const struct {
    const char* railway;
    // The offset with its sign turned and divided by 1000: -350 gives 0.35 and 120 gives -0.12.
    float height;
    // Whether the log line about the offset is expected: among these cases only for the height
    // above zero.
    bool line;
  } cases[] = {
      {"\"railway_params\": {\"vertical_offset\": -350}", 0.35f, true},
      {"\"railway_params\": {\"vertical_offset\": 0}", 0.0f, false},
      {"\"railway_params\": {\"vertical_offset\": 120}", -0.12f, false},
      {"", 0.0f, false},  // no railway parameters
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Import(c.railway, 2), 0);
    // The models here describe no surfaces, yet the group must exist, because the reference height
    // is stored on it.
    ASSERT_NE(Group(), nullptr);
    EXPECT_FLOAT_EQ(fSfSurfGroupGetRefHeight(Group()), c.height) << c.railway;
    // EXPECT_FLOAT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check. Turning the
    // sign of a zero offset would otherwise leave a negative zero unnoticed.
    EXPECT_FALSE(std::signbit(fSfSurfGroupGetRefHeight(Group())) && c.height == 0.0f) << "no negative zero";
    EXPECT_EQ(Logged("  Vertikalkurvatur offset lagt til \"Referanse h\xF8yde\" feltet i flatebeskrivelsen\r\n"),
              c.line)
        << c.railway;
  }
}

TEST_F(Readers, SideBoundaries) {
  // A road file's side boundaries are replaced.
  SfSideBoundaries* old = SfSideBoundariesCreate();
  // An entry unlike those in the model: if the import added to the old list instead of replacing
  // it, the left side would show three entries below.
  vSfSideBoundarySet(pSfSideBoundaryNewBefore(pSfSideBoundariesGetLeft(old), nullptr), 5.0, 1, 1.0, 1);
  vSfDbSetSideBoundaries(db, old);

  ASSERT_EQ(Import("\"surface_boundaries_left\": ["
                   "{\"chainage\": 0, \"surface_number\": 0, \"distance\": 25, \"alignment_id\": 0},"
                   "{\"chainage\": -99999, \"surface_number\": -3.01, \"distance\": 4, \"alignment_id\": 3}],"
                   "\"surface_boundaries_right\": ["
                   "{\"chainage\": 200, \"surface_number\": 7.01, \"distance\": 0, \"alignment_id\": 2},"
                   "{\"chainage\": 999998.000001, \"surface_number\": 7.01, \"distance\": 3, \"alignment_id\": 2},"
                   "{\"chainage\": 999999, \"surface_number\": 0, \"distance\": 0, \"alignment_id\": 0}]"),
            0);
  const SfSideBoundaries* t = pSfDbGetSideBoundaries(db);
  ASSERT_NE(t, nullptr);
  auto entries = [](const SfSideBoundaryList* list) {
    std::vector<std::tuple<double, int, double, int>> out;
    for (SfSideBoundary* e = pSfSideBoundaryFirst(list); e; e = pSfSideBoundaryNext(e))
      out.emplace_back(e->chainage, e->code, e->distance, e->alignId);
    return out;
  };
  using E = std::tuple<double, int, double, int>;
  // Surface 0 and alignment 0 mean none and become -99999, while the distance 25 is kept. The
  // chainage -99999 moves up by 2, as in the surface descriptions.
  EXPECT_EQ(entries(pSfSideBoundariesGetLeft(t)),
            (std::vector<E>{{0, -99999, 25, -99999}, {-99997, -30100, 4, 3}}));
  // A distance of 0 at an ordinary chainage stays 0. From the end mark on, chainage and distance
  // become undefined, but surface 70100 and alignment 2 survive in the second entry. Unlike in the
  // surface descriptions, entries at the end mark are not trimmed.
  EXPECT_EQ(entries(pSfSideBoundariesGetRight(t)),
            (std::vector<E>{{200, 70100, 0, 2}, {-99999, 70100, -99999, 2}, {-99999, -99999, -99999, -99999}}));
  EXPECT_TRUE(Logged("Leser tabell: Sideavgrensning\r\n"));
}

TEST_F(Readers, SurfaceEdgeLinesAndTheirFreeSurfaces) {
  ASSERT_EQ(Import("\"surfaces\": ["
                   "{\"surface_number\": -3.01, \"descriptions\": [{\"chainage\": 0, \"width\": 1, \"slope\": 0}]},"
                   "{\"surface_number\": 3.01, \"descriptions\": [{\"chainage\": 0, \"width\": 1, \"slope\": 0}]},"
                   "{\"surface_number\": 6.01, \"descriptions\": [{\"chainage\": 0, \"width\": 1, \"slope\": 0}]}],"
                   "\"surface_edge_alignments\": ["
                   "{\"surface_number\": 3.01, \"free_surface_number\": 3.02, \"method\": 1, \"alignment_id\": 2,"
                   " \"from_chainage\": 200, \"to_chainage\": 600},"
                   "{\"surface_number\": 3.01, \"free_surface_number\": 0, \"method\": 5, \"alignment_id\": 0,"
                   " \"from_chainage\": 100, \"to_chainage\": 150},"
                   "{\"surface_number\": -7.01, \"free_surface_number\": 0, \"method\": 2, \"alignment_id\": 0,"
                   " \"from_chainage\": 1100, \"to_chainage\": 1300}]"),
            0);
  SfSurfGroup* g = Group();
  ASSERT_NE(g, nullptr);
  using E = std::tuple<int, double, double, int, int, int>;
  std::vector<E> entries;
  for (SfSurfBorderLine* e = pSfSurfBorderLineFirst(pSfSurfGroupGetSurfBounds(g)); e; e = pSfSurfBorderLineNext(e))
    entries.emplace_back(e->code, e->from, e->to, e->method, e->alignId, e->freeCode);
  // A free surface number of 0 is stored as the line's own code, so -70100 and 30100 appear twice
  // in their rows. Alignment 0 becomes -99999. The line given last in the model comes first here
  // because of the sort.
  EXPECT_EQ(entries, (std::vector<E>{{-70100, 1100, 1300, 2, -99999, -70100},
                                     {30100, 100, 150, 5, -99999, 30100},
                                     {30100, 200, 600, 1, 2, 30200}}))
      << "sorted by code, then from-chainage";
  // Free surfaces the descriptions lack join as empty surfaces in number order; the surface itself
  // (free number 0) is not added twice.
  EXPECT_EQ(Numbers(g), (std::vector<int>{-70100, -30100, 30100, 30200, 60100}));
  EXPECT_TRUE(Rows(pSfSurfGroupFindSurface(g, 30200)).empty());
  EXPECT_TRUE(Logged("Leser tabell: Flateavgrensningslinjer\r\n"));
}

// Builds the design by hand, one part at a time, and calls the function after each step, so a
// missing design, list or bounds is met on its own. Nothing is imported and db is not used.
TEST_F(Readers, BorderLineSurfacesNeedTheGroupAndItsBounds) {
  vKorvaAddBorderLineSurfaces(nullptr);
  SfDesign* d = SfDesignCreate();
  vKorvaAddBorderLineSurfaces(d);  // no surface generation
  SfSurfGenList* list = SfSurfGenCreate();
  vSfDesignSetSurfGen(d, list);
  // This group carries a border line with the same free code as the road group gets later. It
  // stands first in the making, so taking any group with bounds would show up as a surface here.
  SfSurfGroup* other = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 3));
  SfSurfBorderLines* otherBounds = SfSurfBorderLinesCreate();
  vSfSurfBorderLineSetFreeCode(pSfSurfBorderLineInsert(otherBounds, 10100, 0.0), 10200);
  vSfSurfGroupSetSurfBounds(other, otherBounds);
  SfSurfGroup* road = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 0));
  vKorvaAddBorderLineSurfaces(d);  // the road group has no bounds
  EXPECT_EQ(Numbers(road), std::vector<int>{});

  SfSurfBorderLines* bounds = SfSurfBorderLinesCreate();
  vSfSurfBorderLineSetFreeCode(pSfSurfBorderLineInsert(bounds, 10100, 0.0), 10200);
  pSfSurfBorderLineInsert(bounds, 20100, 0.0);  // free-surface code -99999: nothing to add
  vSfSurfGroupSetSurfBounds(road, bounds);
  vKorvaAddBorderLineSurfaces(d);
  vKorvaAddBorderLineSurfaces(d);  // a second run finds the surface
  // Only the free code 10200 becomes a surface; the line's own code 10100 is not added, though the
  // group lacks it.
  EXPECT_EQ(Numbers(road), std::vector<int>{10200});
  EXPECT_EQ(Numbers(other), std::vector<int>{}) << "only the road surface group";
  vSfDesignDelete(&d);
}

// A model without in_data is no error: the import returns 0 and leaves a design root with its
// initial build settings. The surface list and side boundaries are not created at all, so they are
// null and not empty.
TEST_F(Readers, WithoutInputDataNothingIsRead) {
  const std::string gen = (tmp_.path() / "p.gen").string();
  WriteFile(gen, "KORVA project\n");
  WriteFile((tmp_.path() / "p.kvdm.json").string(), "{\"format\": \"kvdesignmodel\", \"format_version\": 1}");
  ASSERT_EQ(ImportProject(gen), 0);
  EXPECT_EQ(pSfDesignGetSurfGen(Design()), nullptr);
  EXPECT_EQ(pSfDbGetSideBoundaries(db), nullptr);
  EXPECT_EQ(iSfDesignGetBuildSettings(Design()), -1);
}

// The samples: what the design tables of a road and of a railway give.
TEST_F(Readers, RoadSample) {
  // The contents of the sample directory land directly in the temporary one, so the .gen file is
  // at its top and the test works on a copy, not on the source tree.
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", tmp_.path(), fs::copy_options::recursive);
  ASSERT_EQ(ImportProject((tmp_.path() / "e6-hov.gen").string()), 0);
  EXPECT_EQ(iSfDesignGetBuildSettings(Design()), -50177);
  SfSurfGroup* g = Group();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(iSfSurfGroupGetRefSurf(g), 10100);
  EXPECT_EQ(fSfSurfGroupGetRefHeight(g), 0.0f);
  // -70100 and 70200 are the free codes of the two border lines expected in RoadFileOfTheSamples.
  // 70100 is missing because a line's own code is not added when it names another free surface.
  EXPECT_EQ(Numbers(g), (std::vector<int>{-70100, -60100, -50100, -40200, -40100, -30100, -20100, -10100, 10100,
                                          20100, 30100, 40100, 40200, 50100, 60100, 70200}));
  SfSurface* lane = pSfSurfGroupFindSurface(g, 10100);
  EXPECT_STREQ(sSfSurfaceGetDescr(lane), "Kj\xF8refelt");
  // The sample has result sections, so jump points may stand among the described ones and are
  // skipped.
  EXPECT_EQ(Rows(lane, true).front(), Row(0, 3.5, -0.03));
  EXPECT_EQ(Rows(pSfSurfGroupFindSurface(g, 50100), true), (std::vector<Row>{{0, -99999, 0.6667}}));

  const SfSideBoundaries* t = pSfDbGetSideBoundaries(db);
  ASSERT_NE(t, nullptr);
  const SfSideBoundary* left = pSfSideBoundaryFirst(pSfSideBoundariesGetLeft(t));
  EXPECT_EQ(std::make_tuple(left->chainage, left->code, left->distance, left->alignId),
            std::make_tuple(0.0, -99999, 25.0, -99999));
  // The closing entry at the model's end mark is kept, with all four fields undefined.
  const SfSideBoundary* last = pSfSideBoundaryLast(pSfSideBoundariesGetRight(t));
  EXPECT_EQ(std::make_tuple(last->chainage, last->code, last->distance, last->alignId),
            std::make_tuple(-99999.0, -99999, -99999.0, -99999));

  for (const char* line : {"Leser: Bygg innstillinger\r\n", "Leser tabell: Overflate beskrivelser\r\n",
                           "Leser tabell: Sideavgrensning\r\n", "Leser tabell: Flateavgrensningslinjer\r\n"})
    EXPECT_TRUE(Logged(line)) << line;
  EXPECT_FALSE(Logged("Vertikalkurvatur offset"));
}

TEST_F(Readers, RailwaySample) {
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/bane-nordlandsbanen", tmp_.path(), fs::copy_options::recursive);
  ASSERT_EQ(ImportProject((tmp_.path() / "bane-nordlandsbanen.gen").string()), 0);
  ASSERT_NE(Group(), nullptr);
  EXPECT_FLOAT_EQ(fSfSurfGroupGetRefHeight(Group()), 0.35f);
  EXPECT_TRUE(Logged("  Vertikalkurvatur offset lagt til \"Referanse h\xF8yde\" feltet i flatebeskrivelsen\r\n"));
}

// The road file the export writes with the design tables (flags 4): its lines for both samples, and that it
// loads and saves again to the same bytes.
TEST_F(Readers, RoadFileOfTheSamples) {
  const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
  struct Case {
    const char* sample;
    // Raw pieces of the file, line ends included. The border line piece spans the whole group from
    // its key to ":GROUPEND", so an extra or reordered row fails too.
    std::vector<std::string> present;
    // A reference height of 0 is not written, so the road sample must lack the key altogether.
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"e6-hov",
       {"BUILDSETTINGS -50177\r\n", ":SURFACES 1\r\n", "REFSURF 10100\r\n", "DESCR Kj\xF8refelt\r\n",
        " 0 3.5 -0.03 0\r\n", " 0 -99999 0.6667 0\r\n", " 0.000 -99999 25.000 -99999\r\n",
        " 200.000 70100 0.000 2\r\n", " -99999.000 -99999 -99999.000 -99999\r\n",
        ":GROUPSURFBOUND\r\n -70100 1100.0000 1300.0000 2 -99999 -70100\r\n"
        " 70100 200.0000 600.0000 1 2 70200\r\n:GROUPEND\r\n"},
       {"REFHEIGHT"}},
      {"bane-nordlandsbanen", {"REFHEIGHT 0.3500\r\n"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    // Both samples share one temporary directory and use the same output names, so each gets a
    // subdirectory.
    const fs::path dir = tmp_.path() / c.sample;
    fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/" + c.sample, dir, fs::copy_options::recursive);
    const std::string gen = (dir / (std::string(c.sample) + ".gen")).string();
    const std::string road = (dir / "road.sfi").string(), again = (dir / "again.sfi").string();
    char* log = nullptr;
    ASSERT_EQ(iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), kKorvaFlagTables, &log, settings.c_str(), 0, 0), 0);
    const std::string text = ReadFile(road);
    for (const std::string& line : c.present) EXPECT_NE(text.find(line), std::string::npos) << line;
    for (const std::string& line : c.absent) EXPECT_EQ(text.find(line), std::string::npos) << line;
    // A new database for each sample, so what is saved again can come only from the file just
    // loaded. Equal bytes then show that loading and saving keep what the export wrote.
    DbPtr loaded;
    ASSERT_EQ(boSfFileLoad(loaded, road.c_str()), 1);
    ASSERT_EQ(boSfFileSave(loaded, again.c_str()), 1);
    EXPECT_EQ(ReadFile(again), text);
  }
}

}  // namespace
