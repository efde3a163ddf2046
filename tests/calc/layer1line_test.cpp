// The corridor line (layer 1): along the pavement bottom, across its gaps, and beyond its ends along
// line 5 and line 0; and the simpler line of theoretical kind 3.
#include "calc/layer1line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/plasters.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "roaddb/layernames.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

// A section with design data (build settings as initialised: all set, superstructure mode 0).
struct Road {
  CalcSection cs;
  Road() { vSfDbSetDesign(cs.db, SfDesignCreate()); }
  int Kind() const { return iSfDbGetCalcTheo(cs.db); }
  void Build() { vSfXsBuildSideSlopes(cs.section, nullptr, Kind(), cs.db, 0, 0, nullptr); }
  SfSectionLine* Line1() const { return cs.Theo(1); }
  // Superstructure mode 1, with one excavation slope row over chainage 0 to 200 whose right-side
  // slope is excavRight and left-side slope excavLeft.
  void ModeOne(double excavRight, double excavLeft = kSfUndefinedD) {
    SfDesign* d = pSfDbGetDesign(cs.db);
    vSfDesignSetSuperstructMode(d, 1);
    SfExcavSlopes* slopes = SfExcavSlopesCreate();
    SfExcavSlope* e = pSfExcavSlopeInsert(slopes, 0.0);
    e->to = 200.0;
    e->excavRight = excavRight;
    e->excavLeft = excavLeft;
    vSfDesignSetExcavSlopes(d, slopes);
  }
};

void ExpectAllFlags(const SfSectionLine* line) {
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    EXPECT_EQ(iSfSectPtGetFlags(p), 3) << p->offset;
}

bool Has(const SfSectionLine* line, double offset, double height) {
  const GeoPoint2d at{offset, height};
  return pSfSectLineFindNearXY(line, &at, 1e-4) != nullptr;
}

TEST(CorridorLine, WithoutPavementBottomACopyOfTheSurface) {
  Road road;
  const std::vector<P> rows{{-6, 9, -40100}, {-3, 10, -10100}, {0, 10.2f, 0}, {3, 10, 10100}, {6, 9, 40100}};
  road.cs.AddTheo(0, rows);
  road.cs.AddTheo(1, {{-1, 1}, {1, 1}});  // an old line goes
  road.Build();
  ASSERT_TRUE(road.Line1());
  ExpectRows(road.Line1(), rows);
  ExpectAllFlags(road.Line1());
  EXPECT_EQ(road.Line1()->id, road.cs.TheoId(1));

  // Without design data, or a line 0 of fewer than two points, only the old line goes.
  Road bare;
  SfDesign* design = pSfDbGetDesign(bare.cs.db);
  vSfDbSetDesign(bare.cs.db, nullptr);
  vSfDesignDelete(&design);
  bare.cs.AddTheo(0, rows);
  bare.cs.AddTheo(1, {{-1, 1}, {1, 1}});
  bare.Build();
  EXPECT_EQ(bare.Line1(), nullptr);
  Road shortLine;
  shortLine.cs.AddTheo(0, {{0, 10}});
  shortLine.Build();
  EXPECT_EQ(shortLine.Line1(), nullptr);
}

// Line 0 along a rock surface to the foot of a face rising 1 m over 1.5 cm, with two points 0.4 mm
// apart before the foot (where the cut face met the rock, and the foot itself). The walk takes a point
// that near line 1's end for that end; going on from the inner one straight up the face, line 1 would
// pass 2.6 cm over the foot. The end moves onto the foot, which keeps the inner point's code. Both sides
// alike, at any height.
TEST(CorridorLine, TwoPointsOfLine0ANearAtTheFootOfAFaceGiveLine1TheFoot) {
  const std::vector<P> right = {{0, 102.2f, 0},           {3.5f, 102.1125f, 10100},  {6, 101.1725f, 40100},
                                {6.3496f, 102.2214f, 50000}, {7, 101.9433f, 59901},    {7.3496f, 101.7892f, 59902},
                                {7.35f, 101.7891f, 59951},  {7.365f, 102.7824f, 59952}, {8, 102.4965f, 59953}};
  // Line 1 runs along the pavement's bottom to 4.5 and on along line 0 from the ditch's bottom.
  std::vector<P> rows = {{0, 101.3f, 0}, {4.5f, 101.3f, 10200}};
  rows.insert(rows.end(), right.begin() + 2, right.end());
  rows[5] = {7.35f, 101.7891f, 59902};
  rows.erase(rows.begin() + 6);
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(shift);
    Road road;
    road.cs.AddTheo(0, vnt_test::BothSides(vnt_test::Raised(right, shift)));
    road.cs.AddTheo(73, vnt_test::Raised({{-4.5f, 101.3f, -10200}, {4.5f, 101.3f, 10200}}, shift));
    road.Build();
    ExpectRows(road.Line1(), vnt_test::BothSides(vnt_test::Raised(rows, shift)));
  }
}

// Line 0 along a rock surface down a face falling 1.1 over 3 mm (a step drawn as a face, read as one)
// or over 1, 2 and 5 cm (too wide to read as one) to its foot, with a point 0.1 mm beyond the foot at
// its height (where the rock slope on to the ground starts). The walk takes a point that near line 1's
// end for that end; moved onto the outer point, the foot would leave the face's piece of line 1 passing
// over line 0's foot by the face's fall over that 0.1 mm (5.5 mm for the 2 cm face, 3.5 cm for the
// 3 mm one). Line 1 takes both points, as line 0 holds them, whichever way the face reads. Both sides
// alike, at any height.
TEST(CorridorLine, AFacesFootWithAPointBesideItKeepsBothPoints) {
  for (const float width : {0.003f, 0.01f, 0.02f, 0.05f}) {
    const float foot = 8.0f + width;
    const std::vector<P> right = {{0, 102.2f, 0},         {3.5f, 102.1125f, 10100}, {6, 101.1725f, 40100},
                                  {7, 102.3828f, 50000},  {7.5f, 102.1668f, 59901}, {8, 101.9389f, 59902},
                                  {foot, 100.8297f, 59903}, {foot + 0.0001f, 100.8297f, 59904},
                                  {8.7f, 101.1687f, 60000}};
    // Line 1 runs along the pavement's bottom to 4.5 and on along line 0 from the ditch's bottom.
    std::vector<P> rows = {{0, 101.3f, 0}, {4.5f, 101.3f, 10200}};
    rows.insert(rows.end(), right.begin() + 2, right.end());
    for (const double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << "a face " << width << " wide, heights +" << shift);
      Road road;
      road.cs.AddTheo(0, vnt_test::BothSides(vnt_test::Raised(right, shift)));
      road.cs.AddTheo(73, vnt_test::Raised({{-4.5f, 101.3f, -10200}, {4.5f, 101.3f, 10200}}, shift));
      road.Build();
      ExpectRows(road.Line1(), vnt_test::BothSides(vnt_test::Raised(rows, shift)), 1e-5f);
    }
  }
}

// Line 0 down a face of the rock 7.8 mm wide (2.5 down, read as a slope) to its foot, and on 0.1 mm to
// the slope top, where the plaster starts down the ground's face (the sweep's seed 1122 road 85 at 285
// with the ground's step drawn as a face 9 mm wide). The walk takes the slope top, that near line 1's
// end, for that end; moved onto it, the face line 1 came down would pass 3.3 cm over its own foot. The
// end stays at the foot, line 1 takes the slope top as a point of its own (as line 0 holds the two) and
// goes on along the plaster from there, as it does for a face a centimetre and two wide. Both sides
// alike, at any height.
TEST(CorridorLine, LineOneKeepsTheFootOfAFaceItCameDownBesideANearPoint) {
  for (const float width : {0.0078f, 0.0166f}) {
    const float foot = 7.3f + width;
    const std::vector<P> right = {{0, 102.2f, 0},       {3.5f, 102.1125f, 10100}, {6, 101.4025f, 40100},
                                  {7, 102.2237f, 59902}, {7.3f, 102.2047f, 59903}, {foot, 99.6962f, 59904},
                                  {foot + 0.0001f, 99.6963f, 60000}};
    const std::vector<P> plaster = {{foot + 0.0001f, 99.6963f, 60000}, {foot + 0.0007f, 99.4729f, 60000},
                                    {foot + 0.0896f, 99.5174f, 60001}};
    std::vector<P> rows = {{0, 101.3f, 0}, {4.5f, 101.3f, 10200}};
    rows.insert(rows.end(), right.begin() + 2, right.end());
    // The plaster's points follow the slope top, their codes counting on from its code.
    for (auto p = plaster.begin() + 1; p != plaster.end(); ++p) rows.push_back({p->offset, p->height, p->code + 1});
    for (double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", heights +" << shift);
      Road road;
      road.cs.AddTheo(0, vnt_test::BothSides(vnt_test::Raised(right, shift)));
      road.cs.AddTheo(kSfSoilCutPlasterLine, vnt_test::AcrossAGap(vnt_test::Raised(plaster, shift)));
      road.cs.AddTheo(73, vnt_test::Raised({{-4.5f, 101.3f, -10200}, {4.5f, 101.3f, 10200}}, shift));
      road.Build();
      ExpectRows(road.Line1(), vnt_test::BothSides(vnt_test::Raised(rows, shift)));
    }
  }
}

// A plaster ending in a vertical step 0.2 beyond line 0's end, its top rounded inward of its foot, by
// 7e-6 and by 4.4e-5 (within the width a covering's end step counts as vertical): line 1 switches onto
// the plaster at the slope top and takes the step whole, up to its top on the ground, on both sides.
TEST(CorridorLine, AStepAtTheEndOfAPlasterRoundedInwardIsTakenWhole) {
  const std::vector<P> line0 = {{0, 100.04f, 0},          {3.5f, 99.9525f, 10100},  {6, 99.1625f, 40100},
                                {6.4f, 99.3625f, 60000},  {6.4f, 100.5625f, 80100}};
  for (float top : {6.5999999f, 6.5999556f}) {
    SCOPED_TRACE(top);
    const std::vector<P> plaster = {{6.4f, 99.3625f, 60000}, {6.6000066f, 99.4625f, 60001}, {top, 100.1532f, 80100}};
    Road road;
    road.cs.AddTheo(0, vnt_test::BothSides(line0));
    road.cs.AddTheo(kSfSoilCutPlasterLine, vnt_test::AcrossAGap(plaster));
    road.cs.AddTheo(73, {{-4.5f, 99.3f, -10200}, {4.5f, 99.3f, 10200}});
    road.Build();
    std::vector<P> rows = {{0, 99.3f, 0}, {4.5f, 99.3f, 10200}, {6, 99.1625f, 40100}};
    rows.insert(rows.end(), plaster.begin(), plaster.end());
    ExpectRows(road.Line1(), vnt_test::BothSides(rows));
  }
}

TEST(CorridorLine, AlongThePavementBottomLine5AndTheSurfaceEndingAtCode701) {
  Road road;
  road.cs.AddTheo(0, {{-9, 11, -70100}, {-6, 9, -40100}, {-4, 10, -30100}, {-3, 10, -10100}, {0, 10.2f, 0},
                      {3, 10, 10100}, {4, 10, 30100}, {6, 9, 40100}, {7, 9.5f, 70100}, {9, 11, 70200}});
  // The bottom line has no centre point: one is put in for the walk and taken out again.
  SfSectionLine* bottom = road.cs.AddTheo(73, {{-3, 9.5f, -10100}, {3, 9.5f, 10100}});
  road.cs.AddTheo(5, {{-5, 8.5f, -30200}, {-3, 9.5f, -10100}, {0, G}, {3, 9.5f, 10100}, {5, 8.5f, 30200},
                      {7, 9.5f, 70100}});
  road.Build();
  // Left: line 5 to its end, then line 0 outward; right: line 5 ends at 7.01, line 0 is not followed.
  ExpectRows(road.Line1(), {{-9, 11, -70100}, {-6, 9, -40100}, {-5, 8.5f, -30200}, {-3, 9.5f, -10100},
                            {0, 9.5f, 0}, {3, 9.5f, 10100}, {5, 8.5f, 30200}, {7, 9.5f, 70100}});
  ExpectAllFlags(road.Line1());
  ExpectRows(bottom, {{-3, 9.5f, -10100}, {3, 9.5f, 10100}});
}

TEST(CorridorLine, PavementGapsWiderThanTheLimitTakeTheSurface) {
  struct Case {
    float next;   // offset of the gap's outer neighbour (the inner one is at 1)
    bool filled;  // line 0's low point at 1.5 is taken
  };
  for (const Case c : {Case{1.2f, false}, Case{2.0f, true}}) {
    Road road;
    road.cs.AddTheo(0, {{-3, 10, -10100}, {0, 10.2f, 0}, {1, 10, 10100}, {1.5f, 9, 10150}, {2.5f, 10, 10200},
                        {3, 10, 10300}});
    road.cs.AddTheo(73, {{-3, 9.5f, -10100}, {0, 9.7f, 0}, {1, 9.6f, 10100}, {1, G}, {c.next, 9.6f, 10200},
                         {3, 9.5f, 10300}});
    road.Build();
    ASSERT_TRUE(road.Line1());
    EXPECT_EQ(Has(road.Line1(), 1.5, 9.0), c.filled) << c.next;
    EXPECT_TRUE(Has(road.Line1(), 1.0, 9.6f));
    EXPECT_TRUE(Has(road.Line1(), c.next, 9.6f));
  }
}

// The offsets and heights of the right side of the line from offset `from` outward, codes aside.
void ExpectRightXY(const SfSectionLine* line, float from, const std::vector<GeoPoint2d>& xy) {
  std::vector<GeoPoint2d> got;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (p->offset >= from) got.push_back({p->offset, p->height});
  std::string dump;
  for (const P& r : vnt_test::RowsOf(line))
    dump += "(" + std::to_string(r.offset) + "," + std::to_string(r.height) + "," + std::to_string(r.code) + ")";
  ASSERT_EQ(got.size(), xy.size()) << dump;
  for (size_t i = 0; i < xy.size(); ++i) {
    EXPECT_NEAR(got[i].x, xy[i].x, 1e-4) << i;
    EXPECT_NEAR(got[i].y, xy[i].y, 1e-4) << i;
  }
}

TEST(CorridorLine, RunsAlongLine14AndReturnsToLine9OrLine0AtItsEnd) {
  struct Case {
    bool with9;
    std::vector<P> line9;
    std::vector<GeoPoint2d> right;  // from offset 3 outward
  };
  const Case cases[] = {
      {false, {}, {{3, 9.5}, {3, 10}, {5, 9}, {7, 8.2}, {9, 7.5}, {12, 10}}},
      {true, {{8, 8, 50100}, {11, 7, 60100}}, {{3, 9.5}, {3, 10}, {5, 9}, {7, 8.2}, {9, 7.5}, {11, 7}}},
      // Line 14 ends where it meets line 9, whose copy of that point lies 0.0001 off it (as single
      // precision rounds two lines' copies of one point above height 1000), outward or inward: the
      // walk goes on along line 9 from the point it left, and takes line 9's copy as no second point.
      {true,
       {{8, 8, 50100}, {9.0001f, 7.5001f, 50200}, {11, 7, 60100}},
       {{3, 9.5}, {3, 10}, {5, 9}, {7, 8.2}, {9, 7.5}, {11, 7}}},
      {true,
       {{8, 8, 50100}, {8.9999f, 7.4999f, 50200}, {11, 7, 60100}},
       {{3, 9.5}, {3, 10}, {5, 9}, {7, 8.2}, {9, 7.5}, {11, 7}}},
  };
  for (const Case& c : cases) {
    Road road;
    road.cs.AddTheo(0, {{-3, 10, -10100}, {0, 10.2f, 0}, {3, 10, 10100}, {5, 9, 40100}, {8, 8, 50100},
                        {12, 10, 70100}});
    road.cs.AddTheo(73, {{-3, 9.5f, -10100}, {0, 9.7f, 0}, {3, 9.5f, 10100}});
    road.cs.AddTheo(14, {{5, 9, 40100}, {7, 8.2f, 40200}, {9, 7.5f, 40300}});
    if (c.with9) road.cs.AddTheo(9, c.line9);
    road.Build();
    ExpectRightXY(road.Line1(), 3, c.right);
  }
}

TEST(CorridorLine, ExcavationSlopeInSuperstructureMode1) {
  struct Case {
    SfCode outerCode;               // code of line 0's outer right point
    std::vector<GeoPoint2d> right;  // from offset 3 outward
  };
  const Case cases[] = {
      // The slope meets line 0 at (6.5, 10): without a code 7 on line 0 the line goes on along line 0.
      {40100, {{3, 9.5}, {5, 8.5}, {6.5, 10}, {20, 10}}},
      // With one the new end on line 0 goes and the side ends with line 5.
      {70100, {{3, 9.5}, {5, 8.5}}},
  };
  for (const Case& c : cases) {
    Road road;
    road.ModeOne(1.0);
    road.cs.AddTheo(0, {{-6, 5, -40100}, {-3, 10, -10100}, {0, 10.2f, 0}, {3, 10, 10100}, {6, 10, 30100},
                        {20, 10, c.outerCode}});
    road.cs.AddTheo(73, {{-3, 9.5f, -10100}, {0, 9.7f, 0}, {3, 9.5f, 10100}});
    road.cs.AddTheo(5, {{3, 9.5f, 10100}, {5, 8.5f, 30200}});
    road.Build();
    ExpectRightXY(road.Line1(), 3, c.right);
  }
}

// Line 5 ends on the ground (union 99, its terrain through (5, 8.5)) and the excavation slope falls
// from there into the ground. An end lying on the ground within rounding is where the slope meets
// it, so line 1 goes on along line 0 however the end rounds; from an end deep in the ground the slope
// meets nothing (the sides and bottom of the ground's box are no ground) and the side ends there.
TEST(CorridorLine, ExcavationSlopeFromAnEndOnTheGround) {
  struct Case {
    float endHeight;                // of line 5's outer point at offset 5
    std::vector<GeoPoint2d> right;  // line 1 from offset 3 outward
  };
  const Case cases[] = {
      {8.4996f, {{3, 9.5}, {5, 8.4996}, {5, 8.4996}, {6, 10}, {20, 10}}},
      {8.5f, {{3, 9.5}, {5, 8.5}, {5, 8.5}, {6, 10}, {20, 10}}},
      {8.5004f, {{3, 9.5}, {5, 8.5004}, {5, 8.5004}, {6, 10}, {20, 10}}},
      {7.0f, {{3, 9.5}, {5, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endHeight);
    Road road;
    road.ModeOne(-0.5);
    road.cs.AddTheo(0, {{-6, 5, -40100}, {-3, 10, -10100}, {0, 10.2f, 0}, {3, 10, 10100}, {6, 10, 30100},
                        {20, 10, 40100}});
    road.cs.AddTheo(73, {{-3, 9.5f, -10100}, {0, 9.7f, 0}, {3, 9.5f, 10100}});
    road.cs.AddTheo(5, {{3, 9.5f, 10100}, {5, c.endHeight, 30200}});
    const vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), 99, {{-30, -500}, {-30, 9}, {5, 8.5}, {30, 8}, {30, -500}});
    vSfXsBuildSideSlopes(road.cs.section, nullptr, road.Kind(), road.cs.db, 0, 0, regions.get());
    ExpectRightXY(road.Line1(), 3, c.right);
  }
}

// Where the excavation slope from line 5's end meets neither line 0's corridor nor the ground, that
// side ends at line 5's end; the other side is built as on any section, whichever side fails, and the
// line is finished alike (centre point, flags). The section is mirror-symmetric but for the heights of
// line 5's ends: deep in the ground (the slope falls on through it) or on it.
TEST(CorridorLine, AFailedExcavationSlopeEndsItsSideOnly) {
  const float deep = 7.0f, onGround = 8.5f;
  auto build = [](float left, float right) {
    auto road = std::make_unique<Road>();
    road->ModeOne(-0.5, -0.5);
    road->cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {6, 10, 30100}, {20, 10, 40100}}));
    road->cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}}));
    road->cs.AddTheo(5, {{-5, left, -30200}, {-3, 9.5f, -10100}, {0, G}, {3, 9.5f, 10100}, {5, right, 30200}});
    const vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), 99, {{-30, -500}, {-30, 8}, {-5, 8.5}, {5, 8.5}, {30, 8}, {30, -500}});
    vSfXsBuildSideSlopes(road->cs.section, nullptr, road->Kind(), road->cs.db, 0, 0, regions.get());
    return road;
  };
  // Both sides fail: each ends at line 5's end.
  auto both = build(deep, deep);
  ExpectRows(both->Line1(), vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}, {5, 7, 30200}}));
  ExpectAllFlags(both->Line1());
  // One side fails: the other goes on from its end on the ground along line 0, on the left as on the
  // right.
  const std::vector<P> goesOn = {{0, 9.7f}, {3, 9.5f, 10100}, {5, 8.5f, 30200}, {5, 8.5f, 30201},
                                 {6, 10, 30202}, {20, 10, 40100}};
  const std::vector<P> ends = {{3, 9.5f, 10100}, {5, 7, 30200}};
  std::vector<P> leftFails = vnt_test::Mirrored(ends);
  leftFails.insert(leftFails.end(), goesOn.begin(), goesOn.end());
  auto left = build(deep, onGround);
  ExpectRows(left->Line1(), leftFails);
  ExpectAllFlags(left->Line1());
  std::vector<P> rightFails = vnt_test::Mirrored(goesOn);
  rightFails.insert(rightFails.end(), ends.begin(), ends.end());
  auto right = build(onGround, deep);
  ExpectRows(right->Line1(), rightFails);
  ExpectAllFlags(right->Line1());
}

// A fill over a valley side: line 5 ends at (4, 7) under the topsoil (the ground's top 0.3 higher), the
// excavation slope falling 1:1 from there leaves the ground where the valley side falls away at 1:2, at
// (4.3, 6.7), having met nothing of line 0's corridor, and line 1 goes on to the fill's toe (7, 7.6)
// under the ground's top. Where the valley lies deeper than the straight line between them (its bottom
// at 5.3, a step up at 6), line 1 follows the ground: where the straight line leaves it, along it, up
// the step to where the straight line meets it again, and on to the toe. A valley side that runs
// straight on from the slope's end to above the toe keeps the straight line. Both sides alike, and
// raised by 1500.
TEST(CorridorLine, AnExcavationSlopeEndingOnAValleySideIsFollowedByTheGroundToTheToe) {
  struct Case {
    const char* name;
    std::vector<GeoPoint2d> ground;  // the ground's top, right side from offset 4 outward
    std::vector<GeoPoint2d> right;   // line 1, right side from offset 3 outward
  };
  const Case cases[] = {
      {"a valley with a step",
       {{4, 7.3}, {5, 5.3}, {5.5, 5.3}, {6, 5.8}, {6, 7.5}, {8, 8.3}},
       {{3, 9.5}, {4, 7}, {4.3, 6.7}, {5, 5.3}, {5.5, 5.3}, {6, 5.8}, {6, 7.5 - 0.7 / 3.0}, {7, 7.6}, {7, 7.9}}},
      {"a valley with a step rising through line 0: up the step to line 0 and along it",
       {{4, 7.3}, {5, 5.3}, {5.5, 5.3}, {6, 5.8}, {6, 9}, {8, 9.5}},
       {{3, 9.5}, {4, 7}, {4.3, 6.7}, {5, 5.3}, {5.5, 5.3}, {6, 5.8}, {6, 8.2}, {7, 7.6}, {7, 7.9}}},
      {"a straight side",
       {{4, 7.3}, {4.3, 6.7}, {7, 7.9}, {8, 8.3}},
       {{3, 9.5}, {4, 7}, {4.3, 6.7}, {7, 7.6}, {7, 7.9}}},
  };
  for (const Case& c : cases) {
    for (const float raise : {0.0f, 1500.0f}) {
      SCOPED_TRACE(std::string(c.name) + " raised " + std::to_string(raise));
      auto up = [&](std::vector<P> rows) {
        for (P& r : rows)
          if (r.height > -99998.0f) r.height += raise;
        return rows;
      };
      Road road;
      road.ModeOne(-1.0, -1.0);
      road.cs.AddTheo(0, vnt_test::BothSides(up({{0, 10.2f}, {3, 10, 10100}, {7, 7.6f, 40100}, {7, 7.9f, 40101}})));
      road.cs.AddTheo(73, vnt_test::BothSides(up({{0, 9.7f}, {3, 9.5f, 10100}})));
      road.cs.AddTheo(5, vnt_test::BothSides(up({{0, G}, {3, 9.5f, 10100}, {4, 7, 30200}})));
      std::vector<GeoPoint2d> ring = {{-30, -500 + raise}, {-30, 8.3 + raise}};
      for (auto it = c.ground.rbegin(); it != c.ground.rend(); ++it) ring.push_back({-it->x, it->y + raise});
      for (const GeoPoint2d& g : c.ground) ring.push_back({g.x, g.y + raise});
      ring.insert(ring.end(), {{30, 8.3 + raise}, {30, -500 + raise}});
      const vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
      vnt_test::AddRegion(regions.get(), 99, ring);
      vSfXsBuildSideSlopes(road.cs.section, nullptr, road.Kind(), road.cs.db, 0, 0, regions.get());
      std::vector<GeoPoint2d> right = c.right;
      for (GeoPoint2d& r : right) r.y += raise;
      const std::vector<P> rows = vnt_test::RowsOf(road.Line1());
      std::vector<GeoPoint2d> got;
      std::string dump;
      for (const P& r : rows) {
        if (r.offset >= 3.0f) got.push_back({r.offset, r.height});
        dump += "(" + std::to_string(r.offset) + "," + std::to_string(r.height) + ")";
      }
      ASSERT_EQ(got.size(), right.size()) << dump;
      for (size_t i = 0; i < right.size(); ++i) {
        EXPECT_NEAR(got[i].x, right[i].x, 2e-4) << i;
        EXPECT_NEAR(got[i].y, right[i].y, 2e-4) << i;
      }
      // The left side is the right side's mirror to the bit.
      for (size_t i = 0, j = rows.size() - 1; i < j; ++i, --j) {
        EXPECT_EQ(rows[i].offset, -rows[j].offset) << dump;
        EXPECT_EQ(rows[i].height, rows[j].height) << dump;
      }
    }
  }
}

TEST(CorridorLine, AcrossAGapAtTheCentre) {
  struct Case {
    bool underMedian;
    float inner;                    // the bottom line's innermost offsets are -inner and inner
    std::vector<P> line5;           // right side, mirrored; empty: no line 5
    std::vector<GeoPoint2d> centre;  // the line between -1 and 1
  };
  const std::vector<P> line5 = {{0, 9.4f}, {0.09f, 9.6f, 10200}, {3, 9.5f, 20100}};
  // Line 5 standing vertically at the bottom's innermost offsets: neither side takes its piece there.
  const std::vector<P> steps = {{0, 9.4f}, {0.09f, 9.5f, 10200}, {0.09f, 9.6f, 10201}, {3, 9.5f, 20100}};
  const Case cases[] = {
      // Not under the median: line 0 from the centre out to the bottom's first points.
      {false, 1, {}, {{-1, 9.6}, {-1, 10.1}, {0, 10.2}, {1, 10.1}, {1, 9.6}}},
      // Under it the gap stays open but for the centre point.
      {true, 1, {}, {{-1, 9.6}, {0, 9.6}, {1, 9.6}}},
      // A narrow gap under the median takes line 5's points between the two sides.
      {true, 0.09f, line5, {{-0.09, 9.6}, {0, 9.4}, {0.09, 9.6}}},
      {true, 0.09f, steps, {{-0.09, 9.6}, {0, 9.4}, {0.09, 9.6}}},
  };
  for (const Case& c : cases) {
    Road road;
    SfPavement* t = SfPavementCreate();
    pSfDbGetDesign(road.cs.db)->pavement = t;
    SfPavementPackage* package = pSfPavementAddPackage(t, 1);
    vSfPavementPackageSetUnderMedian(package, iSfPavementLayerIndex(73), c.underMedian ? 1 : 0);
    for (int kind : {0, 1}) {
      SfPavementSection* s = pSfPavementInsertSection(t, 0.0, kind);
      s->to = 200.0;
      vSfPavementSectionSetPackage(s, 1);
    }
    road.cs.AddTheo(0, {{-3, 10, -20100}, {-1, 10.1f, -10100}, {0, 10.2f, 0}, {1, 10.1f, 10100}, {3, 10, 20100}});
    road.cs.AddTheo(73, {{-3, 9.5f, -20100}, {-c.inner, 9.6f, -10100}, {0, G}, {c.inner, 9.6f, 10100},
                         {3, 9.5f, 20100}});
    if (!c.line5.empty()) road.cs.AddTheo(5, vnt_test::BothSides(c.line5));
    road.Build();
    std::vector<GeoPoint2d> got;
    std::string dump;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(road.Line1()); p; p = pSfSectPtGetNext(p)) {
      dump += "(" + std::to_string(p->offset) + "," + std::to_string(p->height) + ")";
      if (p->offset > -1.01f && p->offset < 1.01f) got.push_back({p->offset, p->height});
    }
    ASSERT_EQ(got.size(), c.centre.size()) << dump;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.centre[i].x, 1e-4) << i << dump;
      EXPECT_NEAR(got[i].y, c.centre[i].y, 1e-4) << i << dump;
    }
    ExpectAllFlags(road.Line1());
  }
}

// Where line 5 stands vertically (a piece of 1 mm here) at the offset from which line 1 follows it, the
// walk outward starts at the piece's innermost point, so that both sides take its outer point. The
// section is mirror-symmetric: the line is too.
TEST(CorridorLine, AVerticalPieceOfLine5IsFollowedAlikeOnBothSides) {
  struct Case {
    const char* what;
    std::vector<P> bottom, line5, line1;  // right sides, mirrored
  };
  const Case cases[] = {
      {"at the end of the pavement bottom",
       {{0, 9.7f}, {3, 9.5f, 10100}},
       {{0, G}, {3, 9.5f, 10100}, {3, 9.499f, 10101}, {4.5f, 8.7f, 30100}, {6, 8, 70100}},
       {{0, 9.7f}, {3, 9.5f, 10100}, {3, 9.499f, 10101}, {4.5f, 8.7f, 30100}, {6, 8, 70100}}},
      {"at a gap of the pavement bottom",
       {{0, 9.7f}, {2, 9.65f, 10100}, {2, G}, {4, 9.4f, 10300}, {5, 9.3f, 10400}},
       {{0, G}, {2, 9.6f, 10101}, {2, 9.599f, 10102}, {3, 9.0f, 10200}, {5, 9.3f, 10400}},
       {{0, 9.7f}, {2, 9.65f, 10100}, {2, 9.6f, 10101}, {2, 9.599f, 10102}, {3, 9.0f, 10200}, {4, 9.4f, 10300},
        {5, 9.3f, 10400}, {6, 8, 70100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {6, 8, 70100}}));
    road.cs.AddTheo(73, vnt_test::BothSides(c.bottom));
    road.cs.AddTheo(5, vnt_test::BothSides(c.line5));
    road.Build();
    ExpectRows(road.Line1(), vnt_test::BothSides(c.line1));
  }
}

// The plaster (line 9) holds the slope top's code twice: at the slope top and at the foot of the step
// that rises at the plaster's end. The walk along line 0 switches onto line 9 at the point of that code
// it meets first going outward, on either side, so the left side takes the foot of the step as the
// right side does: the line built on the left of a mirrored section is the mirror of the one on the
// right.
TEST(CorridorLine, ACodeTheSurfaceHoldsTwiceIsSwitchedToAtItsInnerPointOnBothSides) {
  Road road;
  road.cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {5, 9, 40100}, {6, 9.5f, 60000},
                                          {6, 10.7f, 80100}, {7, 11, 81100}}));
  road.cs.AddTheo(9, vnt_test::BothSides({{6, 9.5f, 60000}, {6.2f, 9.44f, 60000}, {6.2f, 9.5f, 60001},
                                          {6.2f, 10.6f, 80100}, {7, 11, 81100}}));
  road.cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}}));
  road.Build();
  ExpectRows(road.Line1(), vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}, {3, 10, 10101}, {5, 9, 40100},
                                               {6, 9.5f, 60000}, {6.2f, 9.44f, 60001}, {6.2f, 9.5f, 60002},
                                               {6.2f, 10.6f, 80100}, {7, 11, 81100}}));
}

// Line 1 along the erosion protection (line 14) over the rock to a step of the rock drawn as a face
// 7 mm wide (9.82 down to 6.92 by 7.307): the protection comes down the face to its laid depth and ends
// on the vertical through line 0's end, which stands on the ground's own face 2.6 mm beyond the rock's
// top. The plaster (line 9), drawn out onto that face, ends 0.2 mm farther out and 0.16 higher. Read as
// a step, the plaster's end stands at the protection's end: going on along it, line 1 would climb
// straight back up the face it came down. Where the protection ends at the face's foot, or leaves the
// foot on a short piece to its end within the face's width, line 1 ends at the protection's end; where
// that piece reaches a centimetre beyond the face, the face lies behind line 1's end and it goes on
// along the plaster. Mirrored sides alike.
TEST(CorridorLine, LineOneEndsWhereTheProtectionCameDownAFaceBesideThePlastersEnd) {
  struct Case {
    const char* what;
    std::vector<P> foot;  // the protection's points from the face's foot outward, its end last
    bool goesOn;          // line 1 goes on up to the plaster's end
  };
  const Case cases[] = {
      {"ending at the face's foot", {{7.3026f, 9.6585f, 59906}}, false},
      {"leaving the foot on a piece 2.2 mm long", {{7.3004f, 9.6574f, 59906}, {7.3026f, 9.6585f, 59907}}, false},
      {"leaving the foot on a piece a centimetre long", {{7.3004f, 9.6574f, 59906}, {7.3126f, 9.6635f, 59907}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float end = c.foot.back().offset;
    Road road;
    road.cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {5, 9, 40100}, {6.5f, 9.8f, 59903},
                                            {7.2772f, 9.8694f, 60000}, {end, 9.8821f, 80100}}));
    std::vector<P> protection{{6.5f, 9.8f, 59903}, {7.2772f, 9.8194f, 59904}, {7.3f, 9.8192f, 59905}};
    protection.insert(protection.end(), c.foot.begin(), c.foot.end());
    road.cs.AddTheo(kSfErosionLine, vnt_test::AcrossAGap(protection));
    road.cs.AddTheo(kSfSoilCutPlasterLine,
                    vnt_test::AcrossAGap({{7.2772f, 9.8694f, 60000}, {end + 0.0002f, 9.8182f, 60001}}));
    road.cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}}));
    road.Build();
    std::vector<P> line1{{0, 9.7f}, {3, 9.5f, 10100}, {3, 10, 10101}, {5, 9, 40100}};
    line1.insert(line1.end(), protection.begin(), protection.end());
    if (c.goesOn) line1.push_back({end + 0.0002f, 9.8182f, 60001});
    ExpectRows(road.Line1(), vnt_test::BothSides(line1));
  }
}

// Where line 0 stands vertically at the offset the walk from the surface starts at, it starts at the
// piece's innermost point on either side, so that both sides take the whole piece: the line built on
// the left of a mirrored section is the mirror of the one on the right.
TEST(CorridorLine, CentreFromSurfaceTakesAVerticalPieceAtItsStartOnBothSides) {
  Line line0(vnt_test::BothSides(
      {{0, 10.2f}, {1, 10, 10100}, {1, 10.1f, 10101}, {2, 10.05f, 10200}, {3, 10, 10300}, {4, 9, 20100}}));
  Line bottom(vnt_test::BothSides({{0, G}, {3, 9.5f, 10300}, {5, 9, 10400}}));
  Line line1(std::vector<P>{});
  vSfXsBuildCentreFromSurface(line1.line, line0.line, bottom.line, -1.0f, 1);
  vSfXsBuildCentreFromSurface(line1.line, line0.line, bottom.line, 1.0f, 2);
  // The point at the bottom's first offset takes its code one minor step inward.
  ExpectRows(line1.line, vnt_test::BothSides({{1, 10, 10100},
                                              {1, 10.1f, 10101},
                                              {2, 10.05f, 10200},
                                              {3, 10, iSfCodeAddMinor(10300, 2, -1)}}));
}

// Superstructure mode 1 on a fill with a curb: line 0 steps straight up at the shoulder's end and falls
// along a fill slope (7.01) from the curb's top, where the layers' stone slopes and line 5 end too. The
// excavation slope from there meets line 0 at once, at the curb's top, which lies on line 0 on either
// side (on the right line 0 reaches that offset first at the curb's foot): the end goes, and each side
// of line 1 ends at the curb's top without following the fill slope. The section is mirror-symmetric:
// the line is too.
TEST(CorridorLine, AnExcavationEndOnACurbOfLine0GoesOnBothSides) {
  Road road;
  road.ModeOne(1.5, 1.5);
  road.cs.AddTheo(0, vnt_test::BothSides(
                         {{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}, {4.5f, 10.1f, 39901}, {8, 7.7f, 70100}}));
  road.cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}, {4.5f, 10.1f, 10201}}));
  road.cs.AddTheo(5, {{-4.5f, 10.1f, -70100}, {0, G}, {4.5f, 10.1f, 70100}});
  road.Build();
  ExpectRows(road.Line1(),
             vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}, {4.5f, 10.1f, 10201}}));
}

// The line's offsets and heights are those of the rows, codes aside.
void ExpectXY(const SfSectionLine* line, const std::vector<P>& rows) {
  const std::vector<P> got = vnt_test::RowsOf(line);
  std::string dump;
  for (const P& r : got) dump += "(" + std::to_string(r.offset) + "," + std::to_string(r.height) + ")";
  ASSERT_EQ(got.size(), rows.size()) << dump;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(got[i].offset, rows[i].offset, 1e-4) << i << dump;
    EXPECT_NEAR(got[i].height, rows[i].height, 1e-4) << i << dump;
  }
}

// Line 0 steps straight up at the shoulder's outer end (a curb, foot 9.95, top 10.1) and falls to a
// ditch beyond it. The walk along line 0 from the end of the pavement bottom takes the curb from where
// that end lies on it: from the top, the walk goes on outward without the foot (which would drop line 1
// 0.15 and climb back at one offset); from the curb's face, up to the top; from under the foot, up the
// whole curb. So too in superstructure mode 1, where the excavation slope from line 5's end at the
// curb's top meets line 0 at once. The section is mirror-symmetric: the line is too.
TEST(CorridorLine, ACurbAtTheEndOfThePavementBottomIsTakenFromWhereTheEndLies) {
  struct Case {
    const char* what;
    bool modeOne;
    float end;               // height of the pavement bottom's outer point at the curb
    std::vector<P> line1;    // right side, mirrored
  };
  const std::vector<P> inner = {{0, 9.7f}, {3, 9.5f}, {4.5f, 9.45f}};
  auto with = [&](std::vector<P> rest) {
    std::vector<P> rows = inner;
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
  };
  const Case cases[] = {
      {"at the curb's top", false, 10.1f, with({{4.5f, 10.1f}, {6, 9.2f}, {9, 11}})},
      {"a rounding above the curb's top", false, 10.1004f, with({{4.5f, 10.1004f}, {6, 9.2f}, {9, 11}})},
      {"on the curb's face", false, 10.0f, with({{4.5f, 10.0f}, {4.5f, 10.1f}, {6, 9.2f}, {9, 11}})},
      {"under the curb's foot", false, 9.45f, with({{4.5f, 9.95f}, {4.5f, 10.1f}, {6, 9.2f}, {9, 11}})},
      {"at the curb's top in mode 1", true, 10.1f, with({{4.5f, 10.1f}, {4.5f, 10.1f}, {6, 9.2f}, {9, 11}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    if (c.modeOne) {
      road.ModeOne(1.5, 1.5);
      road.cs.AddTheo(5, {{-4.5f, c.end, -40100}, {0, G}, {4.5f, c.end, 40100}});
    }
    road.cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}, {4.5f, 10.1f, 39901},
                                            {6, 9.2f, 40100}, {9, 11, 60000}}));
    std::vector<P> bottom = {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}};
    if (c.end != 9.45f) bottom.push_back({4.5f, c.end, 10201});
    road.cs.AddTheo(73, vnt_test::BothSides(bottom));
    road.Build();
    ExpectXY(road.Line1(), vnt_test::BothSides(c.line1));
  }
}

// Line 1 goes on along line 5 from the end of the pavement bottom. Where line 0 ends at the shoulder's
// outer end, the lowest layer ends under it and line 5 (the surface edges, tied to the ground) starts
// there: line 1 takes line 5 from that offset, as the side of the fill. Where line 0 drops straight
// down from a curb's top to the bottom of a removal beside the road instead, and the lowest layer,
// graded up the curb, ends there too, the layer's end lies on line 0 and not on line 5 (which runs 1:1
// down from the curb's foot into the removed ground): line 1 does not take line 5 from there (it would
// climb from the removal's bottom into the air and fall back) but goes on along line 0, as far as line
// 0 goes. Where the end lies on line 5 too, on a vertical piece of it, line 5 goes on from there. The
// section is mirror-symmetric: the line is too.
TEST(CorridorLine, AnEndOnLine0TakesLine5OnlyWhereLine5PassesThroughIt) {
  struct Case {
    const char* what;
    std::vector<P> line0;   // right side, mirrored
    std::vector<P> bottom;  // right side, mirrored
    std::vector<P> line5;   // right side, mirrored
    std::vector<P> line1;   // right side, mirrored
  };
  const std::vector<P> curbAndWall = {{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}, {4.5f, 10.1f, 39901},
                                      {4.5f, 9.0f, 80100}};
  const std::vector<P> upTheCurb = {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}, {4.5f, 9.6f, 39901},
                                    {4.5f, 9.0f, 80100}};
  const std::vector<P> toTheWall = {{0, 9.7f}, {3, 9.5f}, {4.5f, 9.45f}, {4.5f, 9.6f}, {4.5f, 9.0f}};
  const std::vector<P> edge = {{4.5f, 9.95f, 10200}, {4.6f, 9.85f, 10201}, {5.6f, 8.85f, 70100}};
  auto plus = [](std::vector<P> rows, const std::vector<P>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const Case cases[] = {
      {"line 0 ending at the shoulder",
       {{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}},
       {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}},
       edge,
       {{0, 9.7f}, {3, 9.5f}, {4.5f, 9.45f}, {4.6f, 9.85f}, {5.6f, 8.85f}}},
      {"a wall ending line 0", curbAndWall, upTheCurb, edge, toTheWall},
      {"a removal's bottom beyond the wall", plus(curbAndWall, {{6, 8.8f, 80900}}), upTheCurb, edge,
       plus(toTheWall, {{6, 8.8f}})},
      {"the end on a vertical piece of line 5", curbAndWall, upTheCurb,
       {{4.5f, 9.95f, 10200}, {4.5f, 8.9f, 10201}, {5.5f, 8.5f, 10202}}, plus(toTheWall, {{4.5f, 8.9f}, {5.5f, 8.5f}})},
      // Without a curb the wall drops from the shoulder's end, and the layer ends on it; so too where
      // the wall stands 0.02 mm out of plumb.
      {"a wall at the shoulder", {{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}, {4.5f, 9.0f, 80100}},
       {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}}, edge,
       {{0, 9.7f}, {3, 9.5f}, {4.5f, 9.45f}, {4.5f, 9.0f}}},
      {"a wall out of plumb", {{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}, {4.50002f, 9.0f, 80100}},
       {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}}, edge,
       {{0, 9.7f}, {3, 9.5f}, {4.5f, 9.45f}, {4.50002f, 9.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.cs.AddTheo(0, vnt_test::BothSides(c.line0));
    road.cs.AddTheo(73, vnt_test::BothSides(c.bottom));
    road.cs.AddTheo(5, vnt_test::BothSides(plus({{0, G}}, c.line5)));
    road.Build();
    ExpectXY(road.Line1(), vnt_test::BothSides(c.line1));
  }
}

// A fill slope (7.01) ends at the foot of a wall dropping 1.0 to the bottom of a removal; line 5 ends
// inside the fill and the excavation slope falling 0.5 from there meets the wall at (6, 7.5). With a
// code 7 on line 0 the new end on line 0 goes and the side ends with line 5, as where the wall stands
// plumb so where it stands 0.02 mm out of plumb (a height at the end's offset would miss the wall).
TEST(CorridorLine, AnExcavationEndOnAWallOfLine0GoesWhetherTheWallStandsPlumbOrNot) {
  for (float foot : {6.0f, 6.00002f}) {
    SCOPED_TRACE(foot);
    Road road;
    road.ModeOne(-0.5, -0.5);
    road.cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {6, 8, 70100}, {foot, 7, 80100}}));
    road.cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}}));
    road.cs.AddTheo(5, vnt_test::BothSides({{0, G}, {3, 9.5f, 10100}, {4, 8.5f, 70100}}));
    road.Build();
    ExpectXY(road.Line1(), vnt_test::BothSides({{0, 9.7f}, {3, 9.5f}, {4, 8.5f}}));
  }
}

// A surfaces row that makes line 1 a one-point marker and reports it built.
int MarkerSurface(SfDb* db, SfSection* section, const GrPolygonSet*, SfLayerId id, int, int, int) {
  SfSectionLine* line = pSfSectAddLineSorted(section, id);
  pSfSectLineInsertPtValues(line, nullptr, 42.0f, 1.0f, 0);
  return iSfLayerIdGetNumber(id) == 1 && iSfDbGetCalcTheo(db) == iSfLayerIdGetKind(id) ? 1 : 0;
}

TEST(CorridorLine, ASurfaceGroupBuildsTheLineInstead) {
  Road road;
  road.cs.AddTheo(0, {{-3, 10, -10100}, {0, 10.2f, 0}, {3, 10, 10100}});
  SfSurfGenList* groups = SfSurfGenCreate();
  pSfSurfGenAddGroup(groups, road.cs.TheoId(1));
  vSfDesignSetSurfGen(pSfDbGetDesign(road.cs.db), groups);
  SfCalcStages table = SfCalcDefaultStages();
  table.surfaces = MarkerSurface;
  const SfCalcStages* before = pSfCalcStagesUse(&table);
  road.Build();
  pSfCalcStagesUse(before);
  ExpectRows(road.Line1(), {{42, 1}});
}

// Kind 3: line 0, the pavement bottom and the side lines 5 and 9 of kind 3.
struct Kind3Road {
  CalcSection cs;
  SfLayerNameList* names = SfLayerNamesCreate();
  Kind3Road() {
    vSfDbSetDesign(cs.db, SfDesignCreate());
    vSfDbSetCalcTheo(cs.db, 3);
  }
  ~Kind3Road() { vSfLayerNamesFree(&names); }
  void Build() { vSfXsBuildMode3Lines(cs.section, names, cs.db); }
};

TEST(Kind3CorridorLine, CopiesWithoutBottomExtendsByLine5OrLine9) {
  const std::vector<P> surface{{-8, 10, -40100}, {-6, 9.6f, -30100}, {-3, 10, -10100}, {0, 10.2f, 0},
                               {3, 10, 10100},   {5.0005f, 9.3f, 20500}, {6, 9.6f, 30100}, {8, 10, 40100}};
  {
    Kind3Road road;
    road.cs.AddTheo(0, surface);
    road.Build();
    ExpectRows(road.cs.Theo(1), surface);
  }
  struct Case {
    bool with5;
    std::vector<P> expected;
  };
  const Case cases[] = {
      {true,
       {{-8, 10, -40100}, {-6, 9.6f, -30100}, {-5, 9, -20100}, {-3, 9.4f, -10100}, {0, 9.6f, 0}, {3, 9.4f, 10100},
        {5, 9, 20100}, {6, 9.6f, 30100}, {8, 10, 40100}}},
      {false,
       {{-8, 10, -40100}, {-6, 9.6f, -30100}, {-4.5f, 9.1f, -20200}, {-3, 9.4f, -10100}, {0, 9.6f, 0},
        {3, 9.4f, 10100}, {4.5f, 9.1f, 20200}, {5.0005f, 9.3f, 20500}, {6, 9.6f, 30100}, {8, 10, 40100}}},
  };
  for (const Case& c : cases) {
    Kind3Road road;
    road.cs.AddTheo(0, surface);
    road.cs.AddTheo(73, {{-3, 9.4f, -10100}, {0, 9.6f, 0}, {3, 9.4f, 10100}});
    road.cs.AddTheo(5, {{-5, 9, -20100}, {-3, 9.4f, -10100}, {0, G}, {3, 9.4f, 10100}, {5, 9, 20100}});
    road.cs.AddTheo(9, {{-4.5f, 9.1f, -20200}, {-3, 9.4f, -10100}, {0, G}, {3, 9.4f, 10100}, {4.5f, 9.1f, 20200}});
    if (c.with5) pSfLayerNamesNew(road.names, nullptr)->id = lSfLayerIdMake(3, 5);
    road.Build();
    ExpectRows(road.cs.Theo(1), c.expected);
  }
}

// A vertical piece of the side line at the pavement bottom's end is taken whole on both sides.
TEST(Kind3CorridorLine, AVerticalPieceOfTheSideLineIsTakenOnBothSides) {
  Kind3Road road;
  pSfLayerNamesNew(road.names, nullptr)->id = lSfLayerIdMake(3, 5);
  road.cs.AddTheo(0, vnt_test::BothSides({{0, 10.2f}, {3, 10, 10100}, {6, 8, 70100}}));
  road.cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}}));
  road.cs.AddTheo(5, vnt_test::BothSides({{0, G}, {3, 9.5f, 10100}, {3, 9.499f, 10101}, {4.5f, 8.7f, 30100}}));
  road.Build();
  ExpectRows(road.cs.Theo(1), vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}, {3, 9.499f, 10101},
                                                   {4.5f, 8.7f, 30100}, {6, 8, 70100}}));
}

// Line 0 drops straight down at the shoulder's outer end to the bottom of a removal; the pavement
// bottom ends on that drop, below the side line's point there (the surface edge running 1:1 down from
// the shoulder's end into the removed ground). A bottom end on line 0 takes the side line only where
// the side line passes through it: here the line ends with the bottom, unless line 0 goes on outward
// from the drop's foot: then line 1 goes down the drop with it to the foot and on along it (straight on
// to line 0's next point it would pass over the foot). Where the bottom ends on the side line, or under
// it where line 0 ends at the shoulder, the side line goes on.
TEST(Kind3CorridorLine, ABottomEndOnLine0TakesTheSideLineOnlyWhereItPassesThroughIt) {
  const struct {
    const char* what;
    float wall;            // line 0's height at the foot of its drop at 4.5 (none: line 0 ends above)
    float end;             // the bottom's outer height at 4.5
    std::vector<P> line1;  // right side, mirrored
    bool goesOn = false;   // line 0 goes on from the drop's foot out to 6
  } cases[] = {
      {"on the wall below the side line", 9.0f, 9.45f, {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}}},
      {"on the wall, line 0 going on from its foot", 9.0f, 9.45f,
       {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}, {4.5f, 9.0f, 80100}, {6.0f, 9.0f, 80200}}, true},
      {"on the side line", 9.0f, 9.95f,
       {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.95f, 10200}, {4.6f, 9.85f, 10201}, {5.6f, 8.85f, 70100}}},
      {"under the side line's start, line 0 ending there", 0.0f, 9.45f,
       {{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, 9.45f, 10200}, {4.6f, 9.85f, 10201}, {5.6f, 8.85f, 70100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Kind3Road road;
    pSfLayerNamesNew(road.names, nullptr)->id = lSfLayerIdMake(3, 5);
    std::vector<P> line0 = {{0, 10.2f}, {3, 10, 10100}, {4.5f, 9.95f, 10200}};
    if (c.wall > 0.0f) line0.push_back({4.5f, c.wall, 80100});
    if (c.goesOn) line0.push_back({6.0f, c.wall, 80200});
    road.cs.AddTheo(0, vnt_test::BothSides(line0));
    road.cs.AddTheo(73, vnt_test::BothSides({{0, 9.7f}, {3, 9.5f, 10100}, {4.5f, c.end, 10200}}));
    road.cs.AddTheo(5, vnt_test::BothSides({{0, G}, {4.5f, 9.95f, 10200}, {4.6f, 9.85f, 10201}, {5.6f, 8.85f, 70100}}));
    road.Build();
    ExpectRows(road.cs.Theo(1), vnt_test::BothSides(c.line1));
  }
}

// Line 0 ends a few centimetres beyond the foot of the steep stone slope (line 5) with the wall of the
// soil removed, straight down to the removal's bottom: line 1 goes on from the foot to the wall where
// the foot's height lies on it, or to its point nearest that height, not up to the wall's top and back
// down. A wall rising outward from its foot is taken whole, also where the foot stands above its top:
// line 0 reaches the wall at its foot, and line 1 straight to its top would pass above line 0.
TEST(Kind3CorridorLine, AWallOfLine0JustBeyondTheSideLineIsJoinedAtTheEndsHeight) {
  const struct {
    const char* what;
    std::vector<P> wall;   // line 0's points at 4.6757, outward
    float foot;            // the height of line 5's outer end at 4.6023
    std::vector<P> outer;  // line 1 beyond the foot
  } cases[] = {
      {"falling, the foot under its foot", {{4.6757f, 103.5548f, 70100}, {4.6757f, 102.6548f, 80100}}, 102.6499f,
       {{4.6757f, 102.6548f, 80100}}},
      {"falling, the foot's height on it", {{4.6757f, 103.5548f, 70100}, {4.6757f, 102.6548f, 80100}}, 103.1f,
       {{4.6757f, 102.6548f, 80100}}},
      {"rising from its foot", {{4.6757f, 102.6548f, 80100}, {4.6757f, 103.5548f, 80200}}, 102.6499f,
       {{4.6757f, 102.6548f, 80100}, {4.6757f, 103.5548f, 80200}}},
      {"rising from its foot, the foot above its top", {{4.6757f, 102.6548f, 80100}, {4.6757f, 102.8f, 80200}}, 102.9f,
       {{4.6757f, 102.6548f, 80100}, {4.6757f, 102.8f, 80200}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Kind3Road road;
    pSfLayerNamesNew(road.names, nullptr)->id = lSfLayerIdMake(3, 5);
    std::vector<P> line0 = {{0, 103.8f}, {3.5f, 103.7125f, 10100}, {4.5f, 103.6725f, 10200}};
    line0.insert(line0.end(), c.wall.begin(), c.wall.end());
    road.cs.AddTheo(0, vnt_test::BothSides(line0));
    road.cs.AddTheo(73, vnt_test::BothSides({{0, 103.05f}, {4.5f, 103.1225f, 10200}, {4.5552f, 103.1203f, 10201}}));
    road.cs.AddTheo(5, vnt_test::BothSides({{0, G}, {4.5f, 103.6725f, 10200}, {4.5552f, 103.1203f, 10201},
                                            {4.6023f, c.foot, 70100}}));
    road.Build();
    std::vector<P> line1 = {
        {0, 103.05f}, {4.5f, 103.1225f, 10200}, {4.5552f, 103.1203f, 10201}, {4.6023f, c.foot, 70100}};
    line1.insert(line1.end(), c.outer.begin(), c.outer.end());
    ExpectRows(road.cs.Theo(1), vnt_test::BothSides(line1));
  }
}

TEST(Kind3CorridorLine, InnerPointsOfTheSurfaceCloseAPavementGapAtTheCentre) {
  Kind3Road road;
  road.cs.AddTheo(0, {{-6, 9, -30100}, {-3, 10, -20100}, {-0.5f, 10.2f, -10100}, {0, 10.2f, 0},
                      {0.5f, 10.2f, 10100}, {3, 10, 20100}, {6, 9, 30100}});
  road.cs.AddTheo(73, {{-3, 9.4f, -20100}, {-1, 9.6f, -10200}, {1, 9.6f, 10200}, {3, 9.4f, 20100}});
  road.Build();
  // Right of the centre the surface's inner points go in before the bottom line's inner point; left of
  // it the line 0 point at -0.5 lies inside -1 and goes in after it.
  SfSectionLine* line1 = road.cs.Theo(1);
  EXPECT_TRUE(Has(line1, -0.5, 10.2));
  EXPECT_TRUE(Has(line1, 0.5, 10.2));
  EXPECT_TRUE(Has(line1, 6, 9));
  float last = -1e9f;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line1); p; p = pSfSectPtGetNext(p)) {
    EXPECT_GE(p->offset, last);
    last = p->offset;
  }
}

// A pavement bottom that reaches the centre (its centre point defined) leaves no gap there: line 0's
// lane edges between the centre and the bottom's next point stay out of line 1, which would otherwise
// rise to the surface in mid-pavement and drop back. A gap point at the centre still lets them in.
TEST(Kind3CorridorLine, ABottomReachingTheCentreTakesNoSurfacePointsBesideIt) {
  const std::vector<P> surface = vnt_test::BothSides({{0, 10.2f}, {3.5f, 10.1f, 10100}, {4.5f, 10.05f, 10200}});
  const struct {
    const char* what;
    bool centreGap;         // the bottom's centre point is a gap point
    std::vector<P> line1;   // right side, mirrored
  } cases[] = {
      {"a defined centre point", false, {{0, 9.4f}, {4.1f, 9.2f, 10100}, {4.5f, 9.25f, 10200}}},
      {"a gap at the centre", true, {{0, G}, {3.5f, 10.1f, 10100}, {4.1f, 9.2f, 10101}, {4.5f, 9.25f, 10200}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Kind3Road road;
    road.cs.AddTheo(0, surface);
    road.cs.AddTheo(73, vnt_test::BothSides({{0, c.centreGap ? G : 9.4f}, {4.1f, 9.2f, 10100}, {4.5f, 9.25f, 10200}}));
    road.Build();
    ExpectRows(road.cs.Theo(1), vnt_test::BothSides(c.line1));
  }
}

}  // namespace
