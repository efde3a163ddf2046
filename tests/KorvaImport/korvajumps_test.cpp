// Jump points from imported sections, on road databases built in memory: a surface generation group
// of layer (1, 0), sections whose surface line (3, 0) is laid out surface by surface, and what the pass
// leaves in the surfaces' points.
#include "KorvaImport/korvajumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "roaddb/layerid.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

using Row = std::tuple<double, double, double, int>;  // chainage, width, slope, jump
constexpr double U = -99999.0;

// One surface of a section: its code (negative on the left), width and slope outward.
struct Seg {
  SfCode code;
  double width;
  double slope;
};

class Jumps : public ::testing::Test {
 protected:
  Jumps() {
    vSfDbSetDesign(db_, SfDesignCreate());
    SfSurfGenList* list = SfSurfGenCreate();
    vSfDesignSetSurfGen(pSfDbGetDesign(db_), list);
    group_ = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 0));
    vSfDbSetCrossSections(db_, SfSectsCreate());
  }
  ~Jumps() override { vSfDbDelete(db_); }

  // A surface with its description points (chainage, width, slope).
  SfSurface* Describe(SfCode code, const std::vector<std::tuple<double, double, double>>& points) {
    SfSurface* s = pSfSurfGroupAddSurface(group_, code);
    for (const auto& [c, w, sl] : points) pSfSurfaceAddPoint(s, c, w, sl);
    return s;
  }

  // A section at the chainage (after the last one) whose surface line runs from the centre outward
  // over the given surfaces, inner first. As the import builds it: a left point carries the code of the
  // surface whose outer end it is, as does a right point; both sides start at (0, 0) with code 0.
  SfSection* Section(double chainage, const std::vector<Seg>& left, const std::vector<Seg>& right) {
    SfSection* sect = pSfSectsAddSection(pSfDbGetCrossSections(db_), nullptr, chainage);
    SfSectionLine* line = pSfSectAddLine(sect, nullptr, lSfLayerIdMake(3, 0));
    double x = 0.0, h = 0.0;
    for (const Seg& s : left) {
      x -= s.width;
      h += s.width * s.slope;
      pSfSectLineInsertPtValues(line, pSfSectLineGetFirstPt(line), static_cast<float>(x), static_cast<float>(h),
                                s.code);
    }
    pSfSectLineInsertPtValues(line, nullptr, 0.0f, 0.0f, 0);
    pSfSectLineInsertPtValues(line, nullptr, 0.0f, 0.0f, 0);
    x = h = 0.0;
    for (const Seg& s : right) {
      x += s.width;
      h += s.width * s.slope;
      pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(x), static_cast<float>(h), s.code);
    }
    return sect;
  }

  void Run(SfSection* s) { vKorvaAddSurfaceJumps(db_, group_, s); }

  // Values rounded to 0.1 mm and 1e-6 of slope, so that single-precision offsets compare.
  static std::vector<Row> Rows(const SfSurface* s) {
    std::vector<Row> rows;
    for (SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
      rows.emplace_back(p->chainage, std::round(p->width * 1e4) / 1e4, std::round(p->slope * 1e6) / 1e6, p->jump);
    return rows;
  }

  SfDb* db_ = SfDbCreate();
  SfSurfGroup* group_ = nullptr;
};

// A lane described (0, 3.5, -0.03) and (100, 3.5, -0.03), against a section at 50, on either side.
TEST_F(Jumps, LaneComparedWithItsDescription) {
  const struct {
    double width, slope;
    bool jump;
  } cases[] = {
      {3.5, -0.03, false},   // as described
      {3.6, -0.03, true},    // wider
      {3.501, -0.03, false}, // 1 mm wider, end height 0.03 mm off
      {3.503, -0.03, true},  // 3 mm wider
      {3.5, -0.0303, true},  // end height 1.05 mm off
      {3.5, -0.0302, false}, // end height 0.7 mm off
      {0.0005, 0.2, false},  // too narrow to compare
  };
  for (SfCode code : {10100, -10100}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << code << " " << c.width << " " << c.slope);
      vSfSurfGroupClearSurfaces(group_);
      vSfSectsClear(pSfDbGetCrossSections(db_));
      SfSurface* lane = Describe(code, {{0, 3.5, -0.03}, {100, 3.5, -0.03}});
      const std::vector<Seg> segs = {{code, c.width, c.slope}};
      Run(code < 0 ? Section(50, segs, {}) : Section(50, {}, segs));
      std::vector<Row> expected = {{0, 3.5, -0.03, 0}, {100, 3.5, -0.03, 0}};
      if (c.jump) expected.insert(expected.begin() + 1, Row(50, c.width, c.slope, 1));
      EXPECT_EQ(Rows(lane), expected);
    }
  }
}

// A surface that the group does not describe at the section takes the section's values from there on;
// one the group lacks adds nothing.
TEST_F(Jumps, SurfaceWithoutValueAtTheSection) {
  SfSurface* shoulder = Describe(30100, {{0, 0.5, -0.04}});
  Run(Section(0, {}, {{10100, 3.5, -0.03}, {30100, 0.6, -0.04}}));
  EXPECT_EQ(Rows(shoulder), (std::vector<Row>{{0, 0.5, -0.04, 0}, {0, 0.6, -0.04, 1}}))
      << "the jump follows the described point at its chainage";
  Run(Section(20, {}, {{10100, 3.5, -0.03}, {30100, 0.5, -0.04}}));
  Run(Section(40, {}, {{10100, 3.5, -0.03}, {30100, 0.7, -0.05}}));
  EXPECT_EQ(Rows(shoulder), (std::vector<Row>{{0, 0.5, -0.04, 0},
                                              {0, 0.6, -0.04, 1},
                                              {20, 0.5, -0.04, 1},
                                              {40, 0.7, -0.05, 1}}))
      << "no value beyond the last point: every later section adds its own";
}

// Surfaces running to the terrain or bounded by a ditch are compared only where the description gives a
// width, and slopes only where the section is not narrower than described.
TEST_F(Jumps, DitchAndSlopeSurfaces) {
  const struct {
    SfCode code;
    double described;  // width described at the section
    double width;      // width on the section
    bool jump;
  } cases[] = {
      {50100, 2.0, 1.5, false},  // cut short by the terrain
      {50100, U, 1.5, false},    // runs to the terrain
      {50100, 1.0, 1.5, true},
      {70100, 2.0, 1.5, false},
      {40100, U, 1.5, false},
      {40100, 2.0, 1.5, true},  // without a ditch end point the ditch is compared
      {80100, U, 1.5, false},
      {20100, U, 1.5, true},    // a road surface is always compared
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " " << c.described);
    vSfSurfGroupClearSurfaces(group_);
    vSfSectsClear(pSfDbGetCrossSections(db_));
    SfSurface* s = Describe(c.code, {{0, c.described, -0.5}, {100, c.described, -0.5}});
    Run(Section(50, {}, {{10100, 3.5, -0.03}, {c.code, c.width, -0.5}}));
    EXPECT_EQ(Rows(s).size(), c.jump ? 3u : 2u);
  }
}

// A ditch slope wider in the description than on a section that has the ditch end point 4.9999 is the
// ditch closing early: not a jump.
TEST_F(Jumps, DitchEndedByItsEndPoint) {
  SfSurface* ditch = Describe(40100, {{0, 2.0, -0.25}, {100, 2.0, -0.25}});
  Run(Section(50, {}, {{10100, 3.5, -0.03}, {40100, 1.5, -0.25}, {49999, 0.5, 0.0}}));
  EXPECT_EQ(Rows(ditch).size(), 2u);
}

// Under a minimum ditch depth a ditch slope whose slope is as described is left to the depth rule
// while the surfaces outward of it do not fall.
TEST_F(Jumps, MinimumDitchDepth) {
  SfMinDitchDepths* depths = SfMinDitchDepthsCreate();
  vSfDesignSetMinDitchDepths(pSfDbGetDesign(db_), depths);
  const double range[2] = {40, 60};
  vSfMinDitchDepthSetRange(pSfMinDitchDepthNewBefore(depths, nullptr), range);
  SfSurface* ditch = Describe(40100, {{0, 2.0, -0.25}, {100, 2.0, -0.25}});
  SfSurface* bottom = Describe(40200, {{0, 1.0, 0.0}, {100, 1.0, 0.0}});
  const std::vector<Seg> right = {{10100, 3.5, -0.03}, {40100, 2.6, -0.25}, {40200, 1.0, 0.0}};
  Run(Section(50, {}, right));
  EXPECT_EQ(Rows(ditch).size(), 2u) << "deeper ditch from the depth rule";

  vSfSurfaceClearPoints(bottom);
  pSfSurfaceAddPoint(bottom, 0, 1.0, -0.1);
  pSfSurfaceAddPoint(bottom, 100, 1.0, -0.1);
  Run(Section(55, {}, right));
  EXPECT_EQ(Rows(ditch).size(), 3u) << "a falling bottom outward: the section decides";

  Run(Section(70, {}, right));
  EXPECT_EQ(Rows(ditch).size(), 4u) << "outside the depth range";
}

// The running slope carries a surface's slope outward to the next surface described without one.
TEST_F(Jumps, RunningSlopeOutward) {
  Describe(10100, {{0, 3.5, -0.03}, {100, 3.5, -0.03}});
  SfSurface* shoulder = Describe(20100, {{0, 0.5, U}, {100, 0.5, U}});
  Run(Section(50, {}, {{10100, 3.5, -0.03}, {20100, 0.5, -0.03}}));
  EXPECT_EQ(Rows(shoulder).size(), 2u);
  Run(Section(60, {}, {{10100, 3.5, -0.03}, {20100, 0.5, -0.06}}));
  EXPECT_EQ(Rows(shoulder).size(), 3u);
}

// Points outward of the side boundary are not compared.
TEST_F(Jumps, SideBoundaryStopsTheComparison) {
  SfSurface* lane = Describe(10100, {{0, 3.5, -0.03}, {100, 3.5, -0.03}});
  SfSurface* shoulder = Describe(20100, {{0, 1.0, -0.03}, {100, 1.0, -0.03}});
  SfSurface* outer = Describe(30100, {{0, 1.0, -0.03}, {100, 1.0, -0.03}});
  SfSideBoundaries* t = SfSideBoundariesCreate();
  vSfDbSetSideBoundaries(db_, t);
  for (double c : {0.0, 100.0})
    vSfSideBoundarySet(pSfSideBoundaryNewBefore(pSfSideBoundariesGetRight(t), nullptr), c, kSfUndefined, 5.0,
                       kSfUndefined);
  Run(Section(50, {}, {{10100, 3.6, -0.03}, {20100, 1.4, -0.03}, {30100, 2.0, -0.03}}));
  EXPECT_EQ(Rows(lane).size(), 3u) << "inside the boundary";
  EXPECT_EQ(Rows(shoulder).size(), 2u) << "ends at the boundary";
  EXPECT_EQ(Rows(outer).size(), 2u) << "beyond it";
}

// A road surface the previous section showed and this one lacks is closed where it is still
// described.
TEST_F(Jumps, SurfaceEndingBetweenSections) {
  SfSurface* lane = Describe(10100, {{0, 3.5, -0.03}, {100, 3.5, -0.03}});
  SfSurface* shoulder = Describe(20100, {{0, 3.0, -0.03}, {100, 3.0, -0.03}});
  SfSurface* ditch = Describe(40100, {{0, 2.0, -0.25}, {100, 2.0, -0.25}});
  SfSurface* left = Describe(-20100, {{0, 3.0, -0.03}, {30, 3.0, -0.03}});
  SfSurface* described0 = Describe(-30100, {{0, 1.0, -0.03}, {40, 0.0, 0.0}});
  Run(Section(20, {{-10100, 3.5, -0.03}, {-20100, 3.0, -0.03}, {-30100, 0.5, -0.015}},
              {{10100, 3.5, -0.03}, {20100, 3.0, -0.03}, {40100, 2.0, -0.25}}));
  Run(Section(40, {{-10100, 3.5, -0.03}}, {{10100, 3.5, -0.03}}));
  EXPECT_EQ(Rows(shoulder), (std::vector<Row>{{0, 3.0, -0.03, 0}, {40, 0, 0, 1}, {100, 3.0, -0.03, 0}}));
  EXPECT_EQ(Rows(lane).size(), 2u);
  EXPECT_EQ(Rows(ditch).size(), 2u) << "ditches and slopes are not closed";
  EXPECT_EQ(Rows(left).size(), 2u) << "no description at or beyond the section";
  EXPECT_EQ(Rows(described0).size(), 2u) << "described as ending at the section";

  Run(Section(60, {{-10100, 3.5, -0.03}}, {{10100, 3.5, -0.03}}));
  EXPECT_EQ(Rows(shoulder).size(), 3u) << "the previous section lacks it too";
}

TEST_F(Jumps, CalcTheoKeptAndMissingPartsAddNothing) {
  SfSurface* lane = Describe(10100, {{0, 3.5, -0.03}, {100, 3.5, -0.03}});
  SfSection* s = Section(50, {}, {{10100, 3.6, -0.03}});
  vSfDbSetCalcTheo(db_, 1);
  vKorvaAddSurfaceJumps(db_, nullptr, s);
  vKorvaAddSurfaceJumps(nullptr, group_, s);
  vKorvaAddSurfaceJumps(db_, group_, nullptr);
  EXPECT_EQ(Rows(lane).size(), 2u);
  Run(s);
  EXPECT_EQ(Rows(lane).size(), 3u);
  EXPECT_EQ(iSfDbGetCalcTheo(db_), 1);

  SfSection* bare = pSfSectsAddSection(pSfDbGetCrossSections(db_), nullptr, 60);
  pSfSectLineInsertPtValues(pSfSectAddLine(bare, nullptr, lSfLayerIdMake(1, 0)), nullptr, 3.6f, 0.0f, 10100);
  Run(bare);
  EXPECT_EQ(Rows(lane).size(), 3u) << "no surface line (3, 0)";
}

// ---- through the export: the road file written, loaded back and saved again ------------------------

std::string Num(double x) { return std::to_string(x); }
// A model surface point; a right point names the surface starting at it, a left one the surface ending
// at it.
std::string SP(double d, double e, const char* number) {
  return "{\"point\": {\"distance\": " + Num(d) + ", \"elevation\": " + Num(e) + "}, \"surface_number\": " +
         number + "}";
}
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}
// A described surface of the model: (chainage, width, slope) rows.
std::string Surface(const char* number, const std::vector<std::tuple<double, double, double>>& rows) {
  std::vector<std::string> d;
  for (const auto& [c, w, sl] : rows)
    d.push_back("{\"chainage\": " + Num(c) + ", \"width\": " + Num(w) + ", \"slope\": " + Num(sl) + "}");
  return "{\"surface_number\": " + std::string(number) + ", \"descriptions\": [" + Join(d) + "]}";
}
// A result section whose right side runs over the given surfaces (number, width, slope), inner first.
std::string RightSection(double chainage, const std::vector<std::tuple<const char*, double, double>>& segs) {
  std::vector<std::string> pts;
  double x = 0.0, h = 0.0;
  for (const auto& [n, w, sl] : segs) {
    pts.push_back(SP(x, h, n));
    x += w;
    h += w * sl;
  }
  pts.push_back(SP(x, h, segs.empty() ? "0" : std::get<0>(segs.back())));
  return "{\"chainage\": " + Num(chainage) + ", \"model\": {\"ref_elevation\": 0, \"surfaces_right\": [" +
         Join(pts) + "]}}";
}

// The point rows of a surface in a road file's text ("" when the surface is missing).
std::string SurfaceRows(const std::string& text, int number) {
  const std::string head = ":SURFACE " + std::to_string(number) + "\r\n";
  size_t at = text.find(head);
  if (at == std::string::npos) return "";
  at += head.size();
  size_t end = at;
  while (end < text.size() && text[end] == ' ') {
    const size_t nl = text.find("\r\n", end);
    if (nl == std::string::npos) return text.substr(at);
    end = nl + 2;
  }
  return text.substr(at, end - at);
}

class JumpsExport : public ::testing::Test {
 protected:
  void SetUp() override { vKorvaSetReaders({}); }
  ~JumpsExport() override { vSfDbDelete(db_); }

  // Exports a model (the body of its input data, or none, and its result sections) into a new road
  // file; checks that the file loads and saves again to the same bytes, keeps it loaded in db_ and
  // returns its text.
  std::string Export(const std::string& inData, const std::vector<std::string>& sections) {
    const fs::path dir = tmp_.path() / std::to_string(++runs_);
    fs::create_directories(dir);
    const std::string gen = (dir / "p.gen").string(), road = (dir / "road.sfi").string();
    WriteFile(gen, "KORVA project\n");
    std::string model = "{\"format\": \"kvdesignmodel\", \"format_version\": 1";
    if (!inData.empty())
      model += ", \"in_data\": {\"model_version_number\": 10.0, \"model_type\": 1, " + inData + "}";
    model += ", \"result_data\": {\"sections\": [" + Join(sections) + "]}}";
    WriteFile((dir / "p.kvdm.json").string(), model);
    return ExportProject(gen, road);
  }
  std::string ExportProject(const std::string& gen, const std::string& road) {
    const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
    char* log = nullptr;
    EXPECT_EQ(iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), kKorvaFlagTables, &log, settings.c_str(), 0, 0),
              0);
    const std::string text = ReadFile(road), again = road + ".again.sfi";
    vSfDbDelete(db_);
    db_ = SfDbCreate();
    EXPECT_EQ(boSfFileLoad(db_, road.c_str()), 1);
    EXPECT_EQ(boSfFileSave(db_, again.c_str()), 1);
    EXPECT_EQ(ReadFile(again), text) << "loads and saves again byte-identically";
    return text;
  }
  SfSurface* Surf(int number) const {
    return pSfSurfGroupFindSurface(
        pSfSurfGenFindGroup(pSfDesignGetSurfGen(pSfDbGetDesign(db_)), lSfLayerIdMake(1, 0)), number);
  }
  static std::vector<double> JumpChainages(const SfSurface* s) {
    std::vector<double> out;
    for (SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
      if (p->jump == 1) out.push_back(p->chainage);
    return out;
  }

  vnt_test::TempDir tmp_{"korva-jumps-"};
  SfDb* db_ = SfDbCreate();
  int runs_ = 0;
};

const std::string kLane = Surface("1.01", {{0, 3.5, -0.03}, {100, 3.5, -0.03}});

TEST_F(JumpsExport, LaneRows) {
  const struct {
    double width;
    const char* rows;
  } cases[] = {
      {3.5, " 0 3.5 -0.03 0\r\n 100 3.5 -0.03 0\r\n"},
      {3.6, " 0 3.5 -0.03 0\r\n 50 3.6 -0.03 1\r\n 100 3.5 -0.03 0\r\n"},
      {3.501, " 0 3.5 -0.03 0\r\n 100 3.5 -0.03 0\r\n"},
      {0.0005, " 0 3.5 -0.03 0\r\n 100 3.5 -0.03 0\r\n"},  // flat, so no height rounds to "-0"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string text = Export("\"surfaces\": [" + kLane + "]", {RightSection(50, {{"1.01", c.width, c.width < 0.001 ? 0.0 : -0.03}})});
    EXPECT_EQ(SurfaceRows(text, 10100), c.rows);
    EXPECT_NE(text.find("CALCTHEO 1\r\n"), std::string::npos) << "CALCTHEO as it was";
  }
}

// A slope surface cut short by the terrain, or described without a width, is no jump.
TEST_F(JumpsExport, SlopeSurfaceNarrowerOrUndefined) {
  for (double described : {2.0, 999999.0}) {
    SCOPED_TRACE(described);
    Export("\"surfaces\": [" + kLane + ", " +
               Surface("5.01", {{0, described, -0.5}, {100, described, -0.5}}) + "]",
           {RightSection(50, {{"1.01", 3.5, -0.03}, {"5.01", 1.5, -0.5}})});
    ASSERT_NE(Surf(50100), nullptr);
    EXPECT_TRUE(JumpChainages(Surf(50100)).empty());
    EXPECT_TRUE(JumpChainages(Surf(10100)).empty());
  }
}

TEST_F(JumpsExport, SurfaceClosedWhereTheSectionLacksIt) {
  const std::string text =
      Export("\"surfaces\": [" + kLane + ", " + Surface("2.01", {{0, 3.0, -0.03}, {100, 3.0, -0.03}}) + "]",
             {RightSection(20, {{"1.01", 3.5, -0.03}, {"2.01", 3.0, -0.03}}),
              RightSection(40, {{"1.01", 3.5, -0.03}})});
  EXPECT_EQ(SurfaceRows(text, 20100), " 0 3 -0.03 0\r\n 40 0 0 1\r\n 100 3 -0.03 0\r\n");
}

TEST_F(JumpsExport, NothingComparedBeyondTheSideBoundary) {
  Export("\"surfaces\": [" + kLane + ", " + Surface("2.01", {{0, 1.0, -0.03}, {100, 1.0, -0.03}}) +
             "], \"surface_boundaries_right\": ["
             "{\"chainage\": 0, \"surface_number\": 0, \"distance\": 5, \"alignment_id\": 0},"
             "{\"chainage\": 100, \"surface_number\": 0, \"distance\": 5, \"alignment_id\": 0}]",
         {RightSection(50, {{"1.01", 3.6, -0.03}, {"2.01", 2.0, -0.03}})});
  EXPECT_EQ(JumpChainages(Surf(10100)), std::vector<double>{50});
  EXPECT_TRUE(JumpChainages(Surf(20100)).empty());
}

// Result data without input data: the theoretical lines come in, no surface generation, no point.
TEST_F(JumpsExport, ResultDataWithoutInputData) {
  const std::string text = Export("", {RightSection(50, {{"1.01", 3.6, -0.03}})});
  EXPECT_EQ(text.find(":SURFACES"), std::string::npos);
  EXPECT_NE(pSfSectFindLine(pSfSectsFindAtChainage(pSfDbGetCrossSections(db_), 50), lSfLayerIdMake(3, 0)), nullptr);
}

// The road sample: lanes and asphalt shoulders follow their descriptions; gravel shoulders, ditches and
// slopes are described at chainage 0 only, so every later section showing them adds a jump point.
TEST_F(JumpsExport, RoadSample) {
  fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", tmp_.path() / "e6", fs::copy_options::recursive);
  ExportProject((tmp_.path() / "e6" / "e6-hov.gen").string(), (tmp_.path() / "e6" / "road.sfi").string());
  for (int n : {-20100, -10100, 10100, 20100}) {
    ASSERT_NE(Surf(n), nullptr) << n;
    EXPECT_TRUE(JumpChainages(Surf(n)).empty()) << n;
  }
  // The chainages after 0 of the sections whose surface line shows the code.
  auto shown = [&](int code) {
    std::vector<double> out;
    for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_)); s; s = pSfSectGetNext(s))
      if (s->chainage > 0 && pSfSectLineFindCode(pSfSectFindLine(s, lSfLayerIdMake(3, 0)), code))
        out.push_back(s->chainage);
    return out;
  };
  for (int n : {-40200, -40100, -30100, 30100, 40100, 40200}) {
    SCOPED_TRACE(n);
    ASSERT_NE(Surf(n), nullptr);
    EXPECT_FALSE(shown(n).empty());
    EXPECT_EQ(JumpChainages(Surf(n)), shown(n));
  }
  for (int n : {-60100, -50100, 50100, 60100}) {
    SCOPED_TRACE(n);
    const std::vector<double> jumps = JumpChainages(Surf(n)), at = shown(n);
    EXPECT_FALSE(jumps.empty());
    for (double c : jumps) EXPECT_NE(std::find(at.begin(), at.end(), c), at.end()) << c;
  }
}

}  // namespace
