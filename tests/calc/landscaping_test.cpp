// The landscaping line: start points by method, the rows walked outward to the terrain, the ends at
// line 0's corridor, the side switches and the KORVA grading of layer 10 that replaces the table.
#include "calc/landscaping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/regions.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/landscaping.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::P;

SfCode C(double x) { return iSfCodeFromDouble(x); }

// An embankment 10 high over the road edges (code 2.99.99 at 5) falling 1:2 to the terrain at 8 from
// offset 9 on (code 5.01).
const std::vector<P> kLine0 = {{-9, 8, C(-5.01)}, {-5, 10, C(-2.9999)}, {0, 10}, {5, 10, C(2.9999)}, {9, 8, C(5.01)}};

// The terrain: flat at height 8 from offset -30 to 30, rising to 12 at -40 and 40 (crossings at the
// extent of a polygon do not count, so the flat part must lie inside it).
const std::vector<GeoPoint2d> kTerrain = {{-40, -20}, {40, -20}, {40, 12}, {30, 8}, {-30, 8}, {-40, 12}};

struct Row {
  double code;    // part code as a number, 0 for a width and slope row
  double w;       // width
  double h;       // height, or slope for code 0
};

struct PlainXY {
  float offset;
  float height;
};

// A section at the chainage with line 0 above the terrain (region 99), and design data with an empty
// LANDSCAPINGS table.
struct LandRoad {
  explicit LandRoad(double chainage = 50.0, const std::vector<P>& line0 = kLine0) : cs(chainage) {
    design = SfDesignCreate();
    table = SfLandscapingsCreate();
    vSfDesignSetLandscapings(design, table);
    vSfDbSetDesign(cs.db, design);
    vnt_test::AddRegion(regions.get(), kSfRegionUnion99, kTerrain);
    cs.AddTheo(0, line0);
  }
  // An entry of the side at the chainage with the rows.
  SfLandscaping* Entry(int side, double chainage, int type, int method, double value, const std::vector<Row>& rows) {
    SfLandscaping* e = pSfLandscapingAppend(table, side == kSfSideLeft ? &table->left : &table->right);
    vSfLandscapingSet(e, chainage, type, method, value);
    for (const Row& r : rows) vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), r.code, r.w, r.h);
    return e;
  }
  // The same entry at chainages 0 and 100: the values hold everywhere between.
  SfLandscaping* Run(int side, int type, int method, double value, const std::vector<Row>& rows) {
    Entry(side, 0.0, type, method, value, rows);
    return Entry(side, 100.0, type, method, value, rows);
  }

  const SfSectionLine* Build() {
    vSfXsBuildLandscaping(cs.section, cs.db, regions.get());
    return cs.Theo(kSfLandscapingLine);
  }

  CalcSection cs;
  SfDesign* design = nullptr;    // owned by the database
  SfLandscapings* table = nullptr;  // owned by the design data
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
};

// The line's defined points as (offset, height), in line order.
void ExpectXY(const SfSectionLine* line, const std::vector<PlainXY>& want) {
  ASSERT_NE(line, nullptr);
  std::vector<PlainXY> got;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) got.push_back({p->offset, p->height});
  std::string text;
  for (const PlainXY& g : got) text += " (" + std::to_string(g.offset) + ", " + std::to_string(g.height) + ")";
  ASSERT_EQ(got.size(), want.size()) << text;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].offset, want[i].offset, 1e-4) << i;
    EXPECT_NEAR(got[i].height, want[i].height, 1e-4) << i;
  }
}

TEST(Landscaping, TheStageTableRunsTheLine) {
  EXPECT_EQ(SfCalcDefaultStages().landscaping, &vSfXsBuildLandscaping);
  // Reached the way the driver reaches it.
  LandRoad road;
  road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
  SfCalcStageTable().landscaping(road.cs.section, road.cs.db, road.regions.get());
  ExpectXY(road.cs.Theo(kSfLandscapingLine), {{12, 8}, {15, 11}, {16.5f, 8}});
}

// Start points of the right side (left where said) by the entry's method; entries at 0 and 100 with
// the same value unless said, the section at 50.
TEST(Landscaping, StartPointByMethod) {
  struct Case {
    const char* what;
    int side;
    int method;
    double value;
    bool found;
    float offset, height;
  };
  const Case cases[] = {
      {"height 9 met going out from the road edge", 2, 1, 9.0, true, 7, 9},
      {"left side mirrors", 1, 1, 9.0, true, -7, 9},
      {"a height line 0 never reaches outward", 2, 1, 11.0, false, 0, 0},
      {"an offset on line 0", 2, 3, 8.0, true, 8, 8.5f},
      {"an offset on the left, taken by amount", 1, 3, 8.0, true, -8, 8.5f},
      {"an offset at the road edge", 2, 3, 5.0, true, 5, 10},
      {"an offset beyond line 0 takes the terrain", 2, 3, 12.0, true, 12, 8},
      {"an offset inside the road edge", 2, 3, 4.0, false, 0, 0},
      {"an offset beyond line 0 and the terrain", 2, 3, 45.0, false, 0, 0},
      {"a code on line 0", 2, 4, 5.01, true, 9, 8},
      {"a code line 0 lacks: the point just inside", 2, 4, 4.01, true, 5, 10},
      {"an undefined value", 2, 1, kSfUndefinedD, false, 0, 0},
      {"an unknown method", 2, 5, 9.0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandRoad road;
    const SfLandscaping* e = road.Run(c.side, 0, c.method, c.value, {});
    float offset = -1, height = -1;
    const int found = iSfXsBuildLandscapingStart(road.regions.get(), e, road.cs.section, road.cs.db,
                                                 road.cs.Theo(0), c.side, &offset, &height);
    ASSERT_EQ(found, c.found ? 1 : 0);
    if (!c.found) continue;
    EXPECT_NEAR(offset, c.offset, 1e-4);
    EXPECT_NEAR(height, c.height, 1e-4);
  }
}

// Method 2 measures the height from the alignment; the value is interpolated along the chainage and
// read as the entry's own at the entry's chainage.
TEST(Landscaping, StartValueAlongTheChainage) {
  {
    LandRoad road;
    road.cs.SetCentreHeight(1.0);
    const SfLandscaping* e = road.Run(kSfSideRight, 0, 2, 8.0, {});
    float offset = 0, height = 0;
    ASSERT_EQ(iSfXsBuildLandscapingStart(road.regions.get(), e, road.cs.section, road.cs.db, road.cs.Theo(0), 2,
                                         &offset, &height),
              1);
    EXPECT_NEAR(offset, 7, 1e-4);
    EXPECT_NEAR(height, 9, 1e-4);
  }
  struct Case {
    const char* what;
    double section;
    double value0, value100;  // of the entries at 0 and 100
    bool found;
    float offset;
  };
  const Case cases[] = {
      {"between the entries", 50.0, 8.0, 10.0, true, 7},
      {"at the first entry its own value", 0.0, 9.0, 11.0, true, 7},
      {"at the last entry its own value", 100.0, 8.0, 9.0, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandRoad road(c.section);
    road.Entry(kSfSideRight, 0.0, 0, 1, c.value0, {});
    road.Entry(kSfSideRight, 100.0, 0, 1, c.value100, {});
    const SfLandscaping* e = pSfLandscapingFindAt(&road.table->right, c.section);
    float offset = 0, height = 0;
    ASSERT_EQ(iSfXsBuildLandscapingStart(road.regions.get(), e, road.cs.section, road.cs.db, road.cs.Theo(0), 2,
                                         &offset, &height),
              c.found ? 1 : 0);
    EXPECT_NEAR(offset, c.offset, 1e-4);
    EXPECT_NEAR(height, 9, 1e-4);
  }
  // A section before the first entry of a run has no value to take.
  LandRoad road(10.0);
  road.Entry(kSfSideRight, 20.0, 0, 1, 9.0, {});
  road.Entry(kSfSideRight, 100.0, 0, 1, 9.0, {});
  float offset = 0, height = 0;
  EXPECT_EQ(iSfXsBuildLandscapingStart(road.regions.get(), pSfLandscapingFindAt(&road.table->right, 10.0),
                                       road.cs.section, road.cs.db, road.cs.Theo(0), 2, &offset, &height),
            0);
}

// A road falling from the centre to its edge: a height the road itself passes inside the edge is no
// start; the slope outside the edge gives the start.
TEST(Landscaping, AHeightIsSoughtOutsideTheRoadEdgeOnly) {
  const std::vector<P> line0 = {{0, 10}, {5, 9.8f, C(2.9999)}, {9, 7.8f, C(5.01)}};
  struct Case {
    double value;
    bool found;
    float offset;
  };
  for (const Case& c : {Case{9.9, false, 0}, Case{9.0, true, 6.6f}}) {
    SCOPED_TRACE(c.value);
    LandRoad road(50.0, line0);
    const SfLandscaping* e = road.Run(kSfSideRight, 0, 1, c.value, {});
    float offset = 0, height = 0;
    ASSERT_EQ(iSfXsBuildLandscapingStart(road.regions.get(), e, road.cs.section, road.cs.db, road.cs.Theo(0), 2,
                                         &offset, &height),
              c.found ? 1 : 0);
    if (c.found) {
      EXPECT_NEAR(offset, c.offset, 1e-4);
    }
  }
}

// Without region 99 or a point of line 0 to start from there is no start point.
TEST(Landscaping, NoStartWithoutTerrainOrRoadEdge) {
  LandRoad road;
  const SfLandscaping* e = road.Run(kSfSideRight, 0, 1, 9.0, {});
  float offset = 0, height = 0;
  vnt_test::SetPtr empty = vnt_test::MakeRegionSet();
  EXPECT_EQ(iSfXsBuildLandscapingStart(empty.get(), e, road.cs.section, road.cs.db, road.cs.Theo(0), 2, &offset,
                                       &height),
            0);
  EXPECT_EQ(iSfXsBuildLandscapingStart(nullptr, e, road.cs.section, road.cs.db, road.cs.Theo(0), 2, &offset,
                                       &height),
            0);
  LandRoad bare(50.0, {});
  const SfLandscaping* f = bare.Run(kSfSideRight, 0, 3, 8.0, {});
  EXPECT_EQ(iSfXsBuildLandscapingStart(bare.regions.get(), f, bare.cs.section, bare.cs.db,
                                       bare.cs.Theo(0), 2, &offset, &height),
            0);
}

// The right side from (7, 9): a row 8 wide falling 1:4 runs into the terrain and its end is moved back
// onto it at (11, 8).
TEST(Landscaping, TheRightSideStartsOnLine0AndEndsOnTheTerrain) {
  LandRoad road;
  road.Run(kSfSideRight, 0, 1, 9.0, {{0, 8, -0.25}});
  ExpectXY(road.Build(), {{7, 9}, {11, 8}});
}

// The entry's type goes to the end test: type 1 ends the side where a row crosses the terrain beyond
// line 0; another type lets the rows go on through it.
TEST(Landscaping, Type1EndsTheSideOnTheTerrain) {
  struct Case {
    int type;
    std::vector<PlainXY> points;
  };
  const Case cases[] = {
      {1, {{7, 9}, {11, 8}}},
      {0, {{7, 9}, {15, 7}, {16, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LandRoad road;
    road.Run(kSfSideRight, c.type, 1, 9.0, {{0, 8, -0.25}, {0, 3, 1}});
    ExpectXY(road.Build(), c.points);
  }
}

// The BUILDSETTINGS bits switch the sides.
TEST(Landscaping, BuildSettingsSwitchTheSides) {
  struct Case {
    const char* what;
    int cleared;
    std::vector<PlainXY> points;
  };
  const Case cases[] = {
      {"both sides", 0, {{-16.5f, 8}, {-15, 11}, {-12, 8}, {12, 8}, {15, 11}, {16.5f, 8}}},
      {"0x1000 clear: only the right side", 0x1000, {{12, 8}, {15, 11}, {16.5f, 8}}},
      {"0x2000 clear: only the left side", 0x2000, {{-16.5f, 8}, {-15, 11}, {-12, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandRoad road;
    road.Run(kSfSideLeft, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    if (c.cleared) vSfDesignSetBuildSetting(road.design, c.cleared, 0);
    ExpectXY(road.Build(), c.points);
  }
  LandRoad road;
  road.Run(kSfSideLeft, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
  road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
  vSfDesignSetBuildSetting(road.design, 0x3000, 0);
  EXPECT_EQ(road.Build(), nullptr);
}

// Rows walked from a start on the terrain at (12, 8), type 0 (no terrain end test on the way).
TEST(Landscaping, RowsRunOutwardUntilOneEndsTheSide) {
  // Line 0 with a point of code 3.01 at (7, 9) between the road edge and the slope foot.
  const std::vector<P> line0 = {{0, 10}, {5, 10, C(2.9999)}, {7, 9, C(3.01)}, {9, 8, C(5.01)}};
  struct Case {
    const char* what;
    int method;
    double value;
    std::vector<Row> rows;
    std::vector<PlainXY> points;  // empty: no line
  };
  const Case cases[] = {
      {"code 3.01 with width and height 0 adds line 0's point and ends the side", 3, 6.0,
       {{3.01, 0, 0}, {0, 5, 0}},
       {{6, 9.5f}, {7, 9}}},
      {"a coded row places its point from line 0's point", 3, 12.0, {{5.01, 6, 3}, {5.01, 0, 0}}, {{12, 8}, {15, 11}, {9, 8}}},
      {"a code line 0 lacks adds nothing and the rows go on", 3, 12.0, {{7.01, 1, 1}, {0, 3, 1}, {0, 3, -2}},
       {{12, 8}, {15, 11}, {16.5f, 8}}},
      {"a last point that cannot reach the terrain is removed", 3, 12.0, {{0, 3, 1}, {0, 3, 0}}, {{12, 8}, {15, 11}}},
      {"a start alone cannot reach the terrain", 3, 12.0, {}, {}},
      // From (6, 9.5) on line 0 down into the area below it to (7, 7.5): the segment meets line 0's
      // corridor only where it starts, so the end test leaves the point where it is.
      {"a point inside line 0's corridor is dropped and ends the side", 3, 6.0, {{0, 1, -2}, {5.01, 0, 0}}, {}},
      {"without that row the side goes on", 3, 6.0, {{5.01, 0, 0}}, {{6, 9.5f}, {9, 8}}},
      // From (12, 8) the point (4, 7) lies in the corridor; the end test takes it back onto the corridor's
      // outer wall where the segment enters, and the side ends there.
      {"a segment into line 0's corridor ends on its wall", 3, 12.0, {{5.01, -5, -1}, {5.01, 0, 0}},
       {{12, 8}, {9, 7.625f}}},
      {"a row without a height ends the rows", 3, 12.0, {{0, 3, 1}, {0, 3, -2}, {0, 5, kSfUndefinedD}},
       {{12, 8}, {15, 11}, {16.5f, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandRoad road(50.0, line0);
    road.Run(kSfSideRight, 0, c.method, c.value, c.rows);
    const SfSectionLine* line10 = road.Build();
    if (c.points.empty())
      EXPECT_EQ(line10, nullptr);
    else
      ExpectXY(line10, c.points);
  }
}

// A cut face rising 1:2 from the ditch to the terrain and a bank that rises as the face does, then
// falls back into it: the bank's first row runs along line 0, on the outline of the area below it and
// not in it, so it stays (its end and its midpoint lie on line 0), and the falling row ends on the
// area's side. So at any height, however single precision rounds the points of line 0 and of the rows.
TEST(Landscaping, ARowAlongLine0StaysAtAnyHeight) {
  for (double h : {0.0, -40.0, 639.0, 1486.0}) {
    SCOPED_TRACE(h);
    auto at = [h](double y) { return static_cast<float>(h + y); };
    const std::vector<P> line0 = {{0, at(1.16)},
                                  {4.5f, at(1.0325), C(2.9999)},
                                  {6, at(0.1325), C(4.01)},
                                  {22.70429f, at(8.48465), C(6.00)},
                                  {23.491838f, at(8.56678), C(8.09)}};
    LandRoad road(50.0, line0);
    road.regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(road.regions.get(), kSfRegionUnion99,
                        {{-40, h - 20}, {40, h - 20}, {40, h + 12}, {30, h + 9.3}, {23.491838, h + 8.56678},
                         {22.70429, h + 8.48465}, {-22.70429, h + 8.48465}, {-30, h + 9.3}, {-40, h + 12}});
    road.Run(kSfSideRight, 0, 3, 20.0, {{0, 2, 0.5}, {0, 2, -0.5}});
    // From (22, start + 1) the falling row meets the area below line 0 only where it starts: the end
    // test takes it onto the area's side under line 0's end.
    const float start = at(0.1325 + 14 * 0.5);
    ExpectXY(road.Build(), {{20, start}, {22, start + 1}, {23.491838f, start + 1 - 0.5f * 1.491838f}});
  }
}

// The same bank, falling back to end right under line 0's end, where the cut face met the ground: the
// corridor's wall stands there. Whether single precision puts line 0's end a hair inside or outside
// the bank's end (as it does at other heights of the road), the bank ends on the wall.
TEST(Landscaping, ARowEndingUnderLine0sEndMeetsTheCorridorsWall) {
  for (float hair : {-3e-5f, 3e-5f}) {
    SCOPED_TRACE(hair);
    const float end = 24.0f + hair;
    const std::vector<P> line0 = {
        {0, 9.16f}, {4.5f, 9.0325f, C(2.9999)}, {6, 8.1325f, C(4.01)}, {end, 8.1325f + 0.5f * (end - 6), C(6.00)}};
    LandRoad road(50.0, line0);
    road.regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(road.regions.get(), kSfRegionUnion99,
                        {{-40, -20}, {40, -20}, {40, 20}, {30, 17.8}, {end, 17.1325}, {-end, 17.1325}, {-30, 17.8}, {-40, 20}});
    road.Run(kSfSideRight, 0, 3, 20.0, {{0, 2, 0.5}, {0, 2, -0.5}});
    ExpectXY(road.Build(), {{20, 15.1325f}, {22, 16.1325f}, {24, 15.1325f}});
  }
}

// The finished line takes line 0's codes where the offsets match and numbers the others outward.
TEST(Landscaping, PointsTakeLine0sCodes) {
  const std::vector<P> line0 = {{0, 10}, {5, 10, C(2.9999)}, {7, 9, C(3.01)}, {9, 8, C(5.01)}};
  LandRoad road(50.0, line0);
  road.Run(kSfSideRight, 0, 3, 6.0, {{3.01, 0, 0}});
  const SfSectionLine* line10 = road.Build();
  ASSERT_NE(line10, nullptr);
  const SfSectionPoint* p = pSfSectLineFindOffset(line10, 7.0f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(iSfSectPtGetCode(p), C(3.01));
}

// The line is rebuilt from nothing: an old line 10 never survives, and nothing is built without
// design data, line 0, region 99 or a LANDSCAPINGS table.
TEST(Landscaping, MissingInputLeavesNoLine) {
  struct Case {
    const char* what;
    int missing;  // 1 design data, 2 line 0, 3 region 99, 4 table, 5 an entry at the chainage
  };
  const Case cases[] = {{"no design data", 1}, {"no line 0", 2}, {"no region 99", 3}, {"no table", 4},
                        {"no entry at the chainage", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandRoad road;
    if (c.missing == 5) {
      road.Entry(kSfSideRight, 0.0, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
      road.Entry(kSfSideRight, 20.0, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    } else {
      road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    }
    road.cs.AddTheo(kSfLandscapingLine, {{0, 0}, {1, 1}});
    const GrPolygonSet* regions = road.regions.get();
    vnt_test::SetPtr empty = vnt_test::MakeRegionSet();
    if (c.missing == 1) {
      vSfDbSetDesign(road.cs.db, nullptr);
      vSfDesignDelete(&road.design);
    }
    if (c.missing == 2) vSfSectRemoveLine(road.cs.section, road.cs.Theo(0));
    if (c.missing == 3) regions = empty.get();
    if (c.missing == 4) {
      vSfDesignSetLandscapings(road.design, nullptr);
      vSfLandscapingsDelete(&road.table);
    }
    vSfXsBuildLandscaping(road.cs.section, road.cs.db, regions);
    EXPECT_EQ(road.cs.Theo(kSfLandscapingLine), nullptr);
  }
}

// A KORVA special grading of layer (1, 10): a first surface on the right whose sections at the chainages
// `from` and `to` have the width method and width given; further surfaces of either side as added.
struct KorvaLayer10 {
  explicit KorvaLayer10(SfDesign* design, int widthMethod, double width, double from = 0.0, double to = 100.0) {
    k = SfKorvaGradingsCreate();
    g = pSfKorvaGradingAdd(k, lSfLayerIdMake(1, kSfLandscapingLine));
    first = Surface(kSfSideRight, widthMethod, width, 0.0, 0, from, to);
    vSfDesignSetKorvaGradings(design, k);
  }
  SfKorvaGradingSurf* Surface(int side, int widthMethod, double width, double slope, int slopeMethod,
                              double from = 0.0, double to = 100.0) {
    SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(side == kSfSideLeft ? &g->left : &g->right);
    for (double x : {from, to}) {
      SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(s, x);
      vSfKorvaGradingSectReset(c);
      vSfKorvaGradingSectSetChainage(c, x);
      vSfKorvaGradingSectSetWidthMethod(c, widthMethod);
      vSfKorvaGradingSectSetWidth(c, width);
      vSfKorvaGradingSectSetSlope(c, slope);
      vSfKorvaGradingSectSetSlopeMethod(c, slopeMethod);
    }
    return s;
  }
  SfKorvaGradings* k = nullptr;  // owned by the design data
  SfKorvaGrading* g = nullptr;
  SfKorvaGradingSurf* first = nullptr;
};

// The KORVA start point by width method (0 to 3 for the landscaping methods 1 to 4).
TEST(Landscaping, KorvaStartByWidthMethod) {
  struct Case {
    const char* what;
    int method;
    double width;
    double section;
    bool found;
    float offset, height;
  };
  const Case cases[] = {
      {"method 0: a height", 0, 9.0, 50.0, true, 7, 9},
      {"method 2: an offset", 2, 12.0, 50.0, true, 12, 8},
      {"method 3: a code", 3, 5.01, 50.0, true, 9, 8},
      {"at the first section its own width", 0, 9.0, 0.0, true, 7, 9},
      {"method 4 is no start method", 4, 9.0, 50.0, false, 0, 0},
      {"no width method", -1, 9.0, 50.0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandRoad road(c.section);
    KorvaLayer10 korva(road.design, c.method, c.width);
    const SfKorvaGradingSect* sect = pSfKorvaGradingSurfFindSectIncl(korva.first, c.section);
    ASSERT_NE(sect, nullptr);
    float offset = 0, height = 0;
    ASSERT_EQ(iSfXsBuildKorvaGradingStart(road.regions.get(), sect, road.cs.section, road.cs.db, road.cs.Theo(0), 2,
                                          &offset, &height),
              c.found ? 1 : 0);
    if (!c.found) continue;
    EXPECT_NEAR(offset, c.offset, 1e-4);
    EXPECT_NEAR(height, c.height, 1e-4);
  }
}

// Method 3 at an offset where line 0, or the terrain beyond it, steps vertically within 0.001 of it (as
// line 0 does where a removed topsoil ends at a cut face's end): a mirrored section starts both sides
// at the step's inner point, the one on the road's side, from the LANDSCAPINGS table and from a KORVA
// grading (width method 2) alike. Walking line 0 from its left end met the step's outer point first on
// the left.
TEST(Landscaping, AStartAtAVerticalStepIsTheStepsInnerPointOnBothSides) {
  // A cut face rising to 11 at 12.0005, where line 0 steps up 1 onto the terrain; a fill slope falling
  // to 6.5 there and dropping 0.5; the embankment of kLine0 with a terrain stepping up 4 at 30.0005.
  const std::vector<P> cut = vnt_test::BothSides(
      {{0, 10}, {5, 10, C(2.9999)}, {6, 9, C(4.01)}, {12.0005f, 11, C(6.00)}, {12.0005f, 12, C(8.01)}});
  const std::vector<P> fill =
      vnt_test::BothSides({{0, 10}, {5, 10, C(2.9999)}, {12.0005f, 6.5f, C(7.01)}, {12.0005f, 6, C(8.01)}});
  const std::vector<GeoPoint2d> steppedTerrain = {{-40, -20},   {40, -20},     {40, 12},       {30.0005, 12},
                                                  {30.0005, 8}, {-30.0005, 8}, {-30.0005, 12}, {-40, 12}};
  struct Case {
    const char* what;
    const std::vector<P>* line0;
    bool steppedTerrain;
    double value;
    float height;
  };
  const Case cases[] = {
      {"line 0 steps up: the foot", &cut, false, 12.0, 11},
      {"line 0 steps down: the top", &fill, false, 12.0, 6.5f},
      {"the terrain beyond line 0 steps up: the foot", &kLine0, true, 30.0, 8},
  };
  for (const Case& c : cases) {
    for (bool korva : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (korva ? ", KORVA grading" : ", LANDSCAPINGS"));
      LandRoad road(50.0, *c.line0);
      if (c.steppedTerrain) {
        road.regions = vnt_test::MakeRegionSet();
        vnt_test::AddRegion(road.regions.get(), kSfRegionUnion99, steppedTerrain);
      }
      road.Run(kSfSideLeft, 0, 3, c.value, {});
      road.Run(kSfSideRight, 0, 3, c.value, {});
      KorvaLayer10 grading(road.design, 2, c.value);
      const SfKorvaGradingSurf* firsts[] = {grading.Surface(kSfSideLeft, 2, c.value, 0.0, 0), grading.first};
      float offset[2] = {0, 0}, height[2] = {0, 0};
      for (int side : {kSfSideLeft, kSfSideRight}) {
        const int i = side - kSfSideLeft;
        int found = 0;
        if (korva) {
          found = iSfXsBuildKorvaGradingStart(road.regions.get(), pSfKorvaGradingSurfFindSectIncl(firsts[i], 50.0),
                                              road.cs.section, road.cs.db, road.cs.Theo(0), side, &offset[i],
                                              &height[i]);
        } else {
          const DLinkList* list = side == kSfSideLeft ? &road.table->left : &road.table->right;
          found = iSfXsBuildLandscapingStart(road.regions.get(), pSfLandscapingFindAt(list, 50.0), road.cs.section,
                                             road.cs.db, road.cs.Theo(0), side, &offset[i], &height[i]);
        }
        ASSERT_EQ(found, 1) << "side " << side;
      }
      EXPECT_NEAR(offset[1], c.value, 1e-4);
      EXPECT_EQ(offset[0], -offset[1]);
      EXPECT_NEAR(height[1], c.height, 1e-4);
      EXPECT_EQ(height[0], height[1]);
    }
  }
}

// A KORVA grading of layer 10 that covers the chainage replaces the LANDSCAPINGS table at the section,
// even when it adds no point; one that does not cover it leaves the table in charge.
TEST(Landscaping, AKorvaGradingOfLayer10ReplacesTheTable) {
  {
    LandRoad road;
    road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    KorvaLayer10 korva(road.design, -1, 9.0);  // covers 50 but gives no start point
    EXPECT_EQ(iSfXsBuildKorvaGradingSides(road.cs.db, road.cs.section, road.regions.get(), kSfLandscapingLine), 1);
    EXPECT_EQ(road.Build(), nullptr);
  }
  {
    LandRoad road;
    road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    KorvaLayer10 korva(road.design, 0, 9.0, 100.0, 200.0);  // does not cover 50
    EXPECT_EQ(iSfXsBuildKorvaGradingSides(road.cs.db, road.cs.section, road.regions.get(), kSfLandscapingLine), 0);
    ExpectXY(road.Build(), {{12, 8}, {15, 11}, {16.5f, 8}});
  }
}

// The KORVA variant needs line (1, 0) and region 99 besides the record.
TEST(Landscaping, KorvaSidesNeedLine0AndTerrain) {
  LandRoad road;
  KorvaLayer10 korva(road.design, 0, 9.0);
  vnt_test::SetPtr empty = vnt_test::MakeRegionSet();
  EXPECT_EQ(iSfXsBuildKorvaGradingSides(road.cs.db, road.cs.section, empty.get(), kSfLandscapingLine), 0);
  EXPECT_EQ(iSfXsBuildKorvaGradingSides(road.cs.db, road.cs.section, road.regions.get(), 2), 0);
  vSfSectRemoveLine(road.cs.section, road.cs.Theo(0));
  EXPECT_EQ(iSfXsBuildKorvaGradingSides(road.cs.db, road.cs.section, road.regions.get(), kSfLandscapingLine), 0);
}

// The KORVA grading lays the line out from its start on line 0: the first surface gives the start
// (7, 9) by height, the next one a piece 8 wide falling 1:4 that the end test (type 1 when the start
// section has slope method 0) or the final move (type 2 otherwise) takes back to the terrain at (11, 8).
TEST(Landscaping, AKorvaGradingLaysTheLineOutToTheTerrain) {
  for (int slopeMethod : {0, 1}) {
    SCOPED_TRACE(slopeMethod);
    LandRoad road;
    road.Run(kSfSideRight, 0, 3, 12.0, {{0, 3, 1}, {0, 3, -2}});
    KorvaLayer10 korva(road.design, 0, 9.0);
    for (SfKorvaGradingSect* c = pSfKorvaGradingSurfFirstSect(korva.first); c; c = pSfKorvaGradingSectNext(c))
      vSfKorvaGradingSectSetSlopeMethod(c, slopeMethod);
    korva.Surface(kSfSideRight, 0, 8.0, -0.25, 0);
    ExpectXY(road.Build(), {{7, 9}, {11, 8}});
  }
}

// A side whose first surface does not reach the chainage is not built although the other side's
// grading covers the section: the right side's first surface runs from 100 to 200, the left one
// covers 50.
TEST(Landscaping, AKorvaSideIsBuiltOnlyWhereItsSurfaceCoversTheSection) {
  LandRoad road;
  KorvaLayer10 korva(road.design, 0, 9.0, 100.0, 200.0);
  korva.Surface(kSfSideRight, 0, 8.0, -0.25, 0, 0.0, 200.0);
  korva.Surface(kSfSideLeft, 0, 9.0, 0.0, 0);
  korva.Surface(kSfSideLeft, 0, 8.0, -0.25, 0);
  ExpectXY(road.Build(), {{-11, 8}, {-7, 9}});
}

}  // namespace
