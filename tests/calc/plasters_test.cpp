// Soil-cut plasters (line 9) and erosion protection (line 14): the coverings of the cut slopes, their
// switches, their joins to line 0, their outer ends, and the way they give way to rock.
#include "calc/plasters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/driver.h"
#include "calc/layer1line.h"
#include "calc/owners.h"
#include "calc/regions.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/rangetables.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/roadchecks.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Mirrored;
using vnt_test::P;
using vnt_test::Raised;

// A maker of rows raised by shift: each offset and raised height rounded to single precision once.
auto RowAt(double shift) {
  return [shift](double offset, double height, SfCode code = 0) {
    return P{static_cast<float>(offset), static_cast<float>(height + shift), code};
  };
}

// A section at chainage 100 whose centre line lies at height 10, with design data (BUILDSETTINGS as
// made, the plaster bit among them), a ground body (union 99) whose top falls from 12 at offset 25 to
// 10 at 35, and optional plaster and erosion tables.
struct Road {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  explicit Road(bool centreHeight = true) {
    vSfDbSetDesign(cs.db, design);
    if (centreHeight) cs.SetCentreHeight(10.0);
    vnt_test::AddRegion(regions.get(), 99,
                        {{-60, -20}, {60, -20}, {60, 10}, {35, 10}, {25, 12}, {-25, 12}, {-35, 10}, {-60, 10}});
  }
  // A SOILCUTPLASTERS entry over chainages 0 to 200.
  void Plaster(double left, double right = kSfUndefinedD) {
    SfSoilCutPlasters* table = SfSoilCutPlastersCreate();
    SfSoilCutPlaster* e = pSfSoilCutPlasterInsert(table, 0.0);
    e->to = 200.0;
    e->left = left;
    e->right = right;
    vSfDesignSetSoilCutPlasters(design, table);
  }
  // The erosion package of the worked example on the chosen sides over chainages 0 to 200: A 0.5,
  // B 1.0, LOWSOILCUT (2.0, 0.2), and a height entry over 2.5 to 3.5 with thicknesses 0.3 and 0.5.
  SfErosionPackage* Erosion(bool left, bool right) {
    SfErosion* e = SfErosionInit();
    pSfDesignSetErosion(design, e);
    SfErosionPackage& p = e->Packages().emplace_back();
    p.SetA(0.5);
    p.SetB(1.0);
    p.SetLowSoilCut1(2.0);
    p.SetLowSoilCut2(0.2);
    p.Heights().emplace_back(2.5, 3.5, 0.3, 0.5);
    if (left) e->LeftRanges().emplace_back(0.0, 200.0);
    if (right) e->RightRanges().emplace_back(0.0, 200.0);
    return &p;
  }
  // Both stages as the driver calls them, through the stage table.
  void Build() {
    SfCalcStageTable().soilCutPlasters(cs.section, cs.db, regions.get());
    SfCalcStageTable().erosionProtection(cs.section, cs.db, regions.get());
  }
};

// The line's points against those of a road built at height 0, on a road raised by shift.
void ExpectRaisedRows(const SfSectionLine* line, const std::vector<P>& expected, double shift) {
  ASSERT_NE(line, nullptr);
  const std::vector<P> rows = vnt_test::RowsOf(line);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_NEAR(rows[k].offset, expected[k].offset, 0.001) << k;
    EXPECT_NEAR(rows[k].height - shift, expected[k].height, 0.001) << k;
    EXPECT_EQ(rows[k].code, expected[k].code) << k;
  }
}

// The left side of a line whose sides follow each other behind a gap point is the right one mirrored,
// to the bit.
void ExpectLeftMirrorsRight(const SfSectionLine* line) {
  std::vector<P> left, right;
  bool onRight = false;
  for (const P& r : vnt_test::RowsOf(line)) {
    if (r.height == G) onRight = true;
    else (onRight ? right : left).push_back(r);
  }
  const std::vector<P> mirrored = Mirrored(right);
  ASSERT_EQ(left.size(), mirrored.size());
  for (size_t k = 0; k < left.size(); ++k) {
    EXPECT_EQ(left[k].offset, mirrored[k].offset) << k;
    EXPECT_EQ(left[k].height, mirrored[k].height) << k;
    EXPECT_EQ(left[k].code, mirrored[k].code) << k;
  }
}

// A body reaching 20 under the heights from -60 to 60, topped by the right side's rows and their mirror.
std::vector<GeoPoint2d> BodyUnder(const std::vector<P>& right, double shift) {
  std::vector<GeoPoint2d> body = {{-60, shift - 20}, {60, shift - 20}};
  for (auto g = right.rbegin(); g != right.rend(); ++g) body.push_back({g->offset, g->height});
  for (const P& g : right)
    if (g.offset > 0) body.push_back({-g.offset, g.height});
  return body;
}

// The ground (region 99, section line (2, 1)) and the rock (region 6, line (2, 6)) of a road, each a
// body under its top's right side (from the centre outward) and its mirror, raised by shift.
void AddGroundAndRock(Road& road, const std::vector<GeoPoint2d>& ground, const std::vector<GeoPoint2d>& rock,
                      double shift) {
  road.regions = vnt_test::MakeRegionSet();
  for (const auto& [number, top] : {std::pair{99, ground}, std::pair{6, rock}}) {
    std::vector<P> right;
    for (const GeoPoint2d& g : top) right.push_back({static_cast<float>(g.x), static_cast<float>(g.y + shift)});
    vnt_test::AddRegion(road.regions.get(), number, BodyUnder(right, shift));
    road.cs.Add(lSfLayerIdMake(2, number == 99 ? 1 : 6), vnt_test::BothSides(right));
  }
}

// Line 0 (the centre's height, then its right side's rows, mirrored on the left) raised by shift, the
// road built, and the covering's rows (its right side's, raised alike) on both sides: no fault of the
// sweep's checks, and the left side the right one mirrored to the bit.
void BuildAndExpectCovering(Road& road, double centre, const std::vector<P>& line0Right, double shift, int number,
                            const std::vector<P>& rows) {
  std::vector<P> line0 = {{0, static_cast<float>(centre + shift)}};
  for (P r : line0Right) line0.push_back({r.offset, static_cast<float>(r.height + shift), r.code});
  road.cs.AddTheo(0, vnt_test::BothSides(line0));
  road.Build();
  const SfSectionLine* covering = road.cs.Theo(number);
  std::vector<P> expected = rows;
  for (P& r : expected) r.height = static_cast<float>(r.height + shift);
  ExpectRows(covering, vnt_test::AcrossAGap(expected), 5e-4f);
  EXPECT_EQ(vnt_test::GeometryFaults(road.cs.db), std::vector<std::string>{});
  ExpectLeftMirrorsRight(covering);
}

// The covering (its right side's rows, inner end first) joined on the side to line 0 (its right side's
// rows) at a, line 0's point `aRight` counted on the right side, from b, the point inward of a: the
// covering's rows are the expected ones (the right side's, mirrored on the left).
void ExpectJoined(int side, int number, const std::vector<P>& face, const std::vector<P>& surface, size_t aRight,
                  const std::vector<P>& rows, float tol) {
  vnt_test::Line covering(side == 2 ? face : Mirrored(face), lSfLayerIdMake(1, number));
  vnt_test::Line line0(side == 2 ? surface : Mirrored(surface), lSfLayerIdMake(1, 0));
  SfSectionPoint* outer = side == 2 ? covering.At(1) : covering.At(0);
  SfSectionPoint* inner = side == 2 ? covering.At(0) : covering.At(1);
  const SfSectionPoint* a = side == 2 ? line0.At(aRight) : line0.At(surface.size() - 1 - aRight);
  vSfXsBuildJoinInnerEnd(covering.line, side, outer, inner, a, pSfSectPtStepIn(a, side), true);
  ExpectRows(covering.line, side == 2 ? rows : Mirrored(rows), tol);
}

// A plaster 0.2 thick on a cut whose line 0 (its right side's rows, after the centre at `centre`)
// meets the ground (the right side's top of the ground body, mirrored on the left), in soil or with the
// rock up to the ground: line 9's rows on both sides at heights 0 and 1500, no fault of the sweep's
// checks, the left side the right one mirrored to the bit.
struct PlasterCase {
  const char* what;
  bool rock;             // the rock comes up to the ground
  std::vector<P> rows;   // line 9's right side
};
void ExpectPlasterOverGround(const std::vector<P>& line0Right, float centre, const std::vector<GeoPoint2d>& ground,
                             const std::vector<PlasterCase>& cases) {
  for (const PlasterCase& c : cases) {
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road;
      road.Plaster(0.2);
      road.regions = vnt_test::MakeRegionSet();
      std::vector<P> top;
      for (const GeoPoint2d& g : ground) top.push_back({static_cast<float>(g.x), static_cast<float>(g.y + shift)});
      const std::vector<GeoPoint2d> body = BodyUnder(top, shift);
      vnt_test::AddRegion(road.regions.get(), 99, body);
      road.cs.Add(lSfLayerIdMake(2, 1), vnt_test::BothSides(top));
      if (c.rock) {
        vnt_test::AddRegion(road.regions.get(), 6, body);
        road.cs.Add(lSfLayerIdMake(2, 6), vnt_test::BothSides(top));
      }
      BuildAndExpectCovering(road, centre, line0Right, shift, kSfSoilCutPlasterLine, c.rows);
    }
  }
}

// The worked example of a cut face: ditch bottom (5, 9), slope top (11, 12) 6.00, outer surface 7.01.
const std::vector<P> kCut = {{0, 10}, {3.5f, 10, 10100}, {5, 9, 40100}, {11, 12, 60000}, {20, 12, 70100}};

TEST(Plasters, TheStageTableRunsBothLines) {
  EXPECT_EQ(SfCalcDefaultStages().soilCutPlasters, &vSfXsBuildSoilCutPlasters);
  EXPECT_EQ(SfCalcDefaultStages().erosionProtection, &vSfXsBuildErosionProtection);
}

// The face lies 0.3 and 0.5 under line 0 between 11.5 (offset 10) and 9.0; its inner end is joined
// where line 0's segment from (3.5, 10) through (5, 9) continued meets it, its outer end is clipped at
// line 0's flat top at 12.
TEST(Erosion, TheFaceUnderTheCutIsJoinedAndClipped) {
  Road road;
  road.Erosion(false, true);
  road.cs.AddTheo(0, kCut);
  road.cs.AddTheo(kSfErosionLine, {{0, 0}, {1, 1}});  // an old line never survives
  road.Build();
  const SfCode inward = iSfCodeAddMinor(60000, 2, -1);
  ExpectRows(road.cs.Theo(kSfErosionLine),
             {{5, 9, 40100}, {5.46956f, 8.68696f, inward}, {10.13416f, 11.23167f, 60000}, {11.54256f, 12, 60001}},
             2e-4f);
  EXPECT_EQ(road.cs.Theo(kSfSoilCutPlasterLine), nullptr);  // no plaster table
}

// Without a point inside the ditch bottom the face stands as built, from B' to T' and on to line 0.
TEST(Erosion, FaceThicknessesAndTheSteepFaceRule) {
  const SfCode in = iSfCodeAddMinor(60000, 2, -1);  // B' takes the slope top's code stepped inward
  struct Case {
    const char* what;
    std::vector<P> line0;
    std::vector<P> rows;  // of line 14; empty: none
  };
  const Case cases[] = {
      {"the table's thicknesses",
       {{5, 9, 40100}, {11, 12, 60000}, {20, 12, 70100}},
       {{5.22361f, 8.55279f, in}, {10.13416f, 11.23167f, 60000}, {11.54256f, 12, 60001}}},
      // A face steeper than 1.5 (2.61 over 1.5 with the table's) takes LOWSOILCUT's 0.2 at both ends.
      {"a steep face",
       {{5, 9, 40100}, {7, 12, 60000}, {20, 12, 70100}},
       {{5.16641f, 8.88906f, in}, {6.83308f, 11.38906f, 60000}, {7.24037f, 12, 60001}}},
      // A vertical cut: the face is vertical too, and goes on straight up to line 0.
      {"a vertical face",
       {{5, 9, 40100}, {5, 12, 60000}, {20, 12, 70100}},
       {{5.2f, 9, in}, {5.2f, 11.5f, 60000}, {5.2f, 12, 60001}}},
      // Less than LOWSOILCUT's 2.0 up from the point inside the slope top, the thicknesses are 0.2; the
      // height entry is taken for 2.6 (slope top over the lowest point of major 4). The face, steeper
      // than line 0 inside the slope top, meets it before the top; its inner end is joined to that
      // point with no crossing of the segment inside it.
      {"a low cut",
       {{3, 9, 40100}, {5, 10.2f, 40200}, {11, 11.6f, 60000}, {20, 11.6f, 70100}},
       {{5, 10.2f, 40200}, {5.04545f, 8.80523f, in}, {8.90259f, 10.90523f, 60000}, {9.56271f, 11.26463f, 60001}}},
      {"two points of major 6", {{5, 9, 40100}, {11, 12, 60000}, {15, 13, 60100}, {20, 13, 70100}}, {}},
      {"no major 4 point", {{5, 9, 30100}, {11, 12, 60000}, {20, 12, 70100}}, {}},
      {"no height entry for 4.0", {{5, 8, 40100}, {11, 12, 60000}, {20, 12, 70100}}, {}},
      {"a fill side", {{5, 9, 40100}, {11, 6, 50100}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.Erosion(false, true);
    road.cs.AddTheo(0, c.line0);
    road.Build();
    const SfSectionLine* line14 = road.cs.Theo(kSfErosionLine);
    if (c.rows.empty())
      EXPECT_EQ(line14, nullptr);
    else
      ExpectRows(line14, c.rows, 2e-4f);
  }
}

// A cut 0.5 high, 1:2 from the ditch bottom (5, 9.1) to the slope top (6, 9.6): the protection's
// bottom height (1.0 under the centre, 9.0) lies under the ditch, so the face is laid from under the
// ditch, and its top height (0.493 under the slope top) lies 7 mm above the ditch. From there up to the
// top the face would stand all but vertical (a low cut: both ends LOWSOILCUT's 0.2 under), drawn on
// straight back up to line 0 within 3 cm, a wedge 0.24 deep. The layer is laid from the ditch instead,
// 0.2 under the cut face, and drawn on parallel to it to where line 0 levels out at the top; alike on
// both sides.
TEST(Erosion, ALowCutWhoseBottomHeightLiesUnderTheDitchIsCoveredAlongItsFace) {
  Road road;
  SfErosionPackage* package = road.Erosion(true, true);
  package->SetA(0.493);
  package->Heights().emplace_back(0.0, 1.0, 0.3, 0.5);
  const std::vector<P> right = {{3.5f, 10, 10100}, {5, 9.1f, 40100}, {6, 9.6f, 60000}, {8, 9.6f, 70100}};
  std::vector<P> line0 = Mirrored(right);
  line0.push_back({0, 10});
  line0.insert(line0.end(), right.begin(), right.end());
  road.cs.AddTheo(0, line0);
  road.Build();
  // Square under the face (1, 0.5): 0.2 * (1, -2) / sqrt(5).
  const double dx = 0.2 / std::sqrt(5.0), dy = -0.4 / std::sqrt(5.0);
  const double tx = 5.014 + dx, ty = 9.107 + dy;
  const std::vector<P> rows = {{5, 9.1f, 40100},
                               {static_cast<float>(5 + dx), static_cast<float>(9.1 + dy), iSfCodeAddMinor(60000, 2, -1)},
                               {static_cast<float>(tx), static_cast<float>(ty), 60000},
                               {static_cast<float>(tx + (9.6 - ty) / 0.5), 9.6f, 60001}};
  const std::vector<P> expected = vnt_test::AcrossAGap(rows);
  ExpectRows(road.cs.Theo(kSfErosionLine), expected, 2e-4f);
}

// A cut face 1:2 from the ditch bottom (6, 9.17249) to the ground at (7.06095, 9.70296), the centre at
// 10.2: the protection's top height (0.5 under the slope top) and bottom height (1.0 under the centre)
// nearly meet, so its face from B' to T' is 6 mm long. It lies 0.2 under the cut face, parallel to it,
// and is drawn on at that slope to the ground falling 1:5 outward, met 1.23 out at (7.37812, 9.63859).
// Raised by hundreds of metres, single precision rounds B' and T' by up to 0.0001, which would turn a
// face taken from the points by a few hundredths; the face goes on as it was laid out at any height.
TEST(Erosion, AFaceOfAFewMillimetresGoesOnAsLaidOutAtAnyHeight) {
  const std::vector<P> expected = {{6, 9.17249f, 40100},
                                   {6.14446f, 9.02111f, iSfCodeAddMinor(60000, 2, -1)},
                                   {6.15039f, 9.02408f, 60000},
                                   {7.37812f, 9.63859f, 60001}};
  for (double shift : {0.0, 700.0, 1400.0}) {
    SCOPED_TRACE(shift);
    const auto at = RowAt(shift);
    Road road(false);
    road.cs.SetCentreHeight(10.2 + shift);
    SfErosionPackage* package = road.Erosion(false, true);
    package->Heights().assign({SfErosionHeightEntry(0.5, 10.0, 0.3, 0.5)});
    road.regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(road.regions.get(), 99,
                        {{0, shift - 20}, {30, shift - 20}, {30, 10.20879 + shift}, {25, 10.68877 + shift},
                         {20, 9.47737 + shift}, {15, 9.9681 + shift}, {10, 9.1064 + shift}, {5, 10.1213 + shift},
                         {0, 9.71172 + shift}});
    road.cs.AddTheo(0, {at(0, 10.2), at(3.5, 10.1125, 10100), at(4.5, 10.07249, 10200), at(6, 9.17249, 40100),
                        at(7.06095, 9.70296, 60000)});
    road.Build();
    ExpectRaisedRows(road.cs.Theo(kSfErosionLine), expected, shift);
  }
}

// The protection's top T' outward of the slope top c under a wall of line 0 rising from c. A rock cut
// (its face from the ditch at 99.4 up to 105.464) ends in a piece 12 mm wide rising 6 mm to c, from
// which the wall of soil removed beside the cut rises 1 m; the rock lies 5 cm under c and falls behind
// the wall. The top height (0.5 under c) lies under that piece's foot, so the top goes under c and is
// moved outward, 9 cm behind the wall, and the face from the bottom height 6 m down stands all but
// vertical there: drawn on, the protection would climb behind the wall to line 0 on its top, and given
// way to the rock, it would be a slot 9 cm wide and 1 m deep behind the wall. That side gets none, on
// both sides alike. Where the top lies inside c under a wall (the worked cut, walled at its top), and
// where it lies outward of c without one (a cut 0.3 high, the top height under the ditch), the
// protection stays as the stage lays it.
TEST(Erosion, NoProtectionWhoseTopLiesBehindAWallAtTheSlopeTop) {
  struct Case {
    const char* what;
    double centreHeight;
    std::vector<P> line0;            // right side
    std::vector<GeoPoint2d> ground;  // the ground body's top on the right, from the centre outward
    std::vector<GeoPoint2d> rock;    // the rock's top on the right, from the centre outward; empty: none
    std::vector<P> rows;             // line 14's right side; empty: none
  };
  const SfCode in = iSfCodeAddMinor(60000, 2, -1);
  const Case cases[] = {
      {"a wall over a piece of 12 mm inside the slope top",
       100.4,
       {{5, 100.2f, 10100}, {6.5f, 99.4f, 40100}, {7, 99.4f, 40200}, {8.124f, 105.464f, 50100},
        {8.136f, 105.470f, 60000}, {8.136f, 106.470f, 80100}, {8.229f, 106.153f, 80900}, {10, 106, 70100}},
       {{0, 107}, {8.136, 106.47}, {8.229, 106.153}, {10, 106}, {60, 106}},
       {{0, 105.42}, {8.136, 105.42}, {8.227, 105.111}, {9, 104.5}, {60, 104.5}},
       {}},
      {"a wall at the top of the worked cut",
       10.0,
       {{5, 9, 40100}, {11, 12, 60000}, {11, 13, 80100}, {20, 13, 70100}},
       {{0, 14}, {11, 13}, {60, 13}},
       {},
       {{5, 9, 40100}, {5.76348f, 8.84731f, in}, {10.13416f, 11.23167f, 60000}, {13.37561f, 13, 60001}}},
      {"a cut 0.3 high without a wall",
       9.5,
       {{5, 9, 40100}, {6, 9.3f, 60000}, {20, 9.3f, 70100}},
       {{0, 12}, {6, 9.3}, {60, 9.3}},
       {},
       {{5, 9, 40100}, {5.05747f, 8.30843f, in}, {6.05747f, 8.60843f, 60000}, {8.36269f, 9.3f, 60001}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road(false);
    road.cs.SetCentreHeight(c.centreHeight);
    SfErosionPackage* package = road.Erosion(true, true);
    package->Heights().emplace_back(0.0, 2.5, 0.3, 0.5);
    package->Heights().emplace_back(3.5, 10.0, 0.3, 0.5);
    road.regions = vnt_test::MakeRegionSet();
    for (const auto& [number, top] : {std::pair{99, c.ground}, std::pair{6, c.rock}}) {
      if (top.empty()) continue;
      std::vector<GeoPoint2d> body = {{-60, -20}, {60, -20}};
      for (auto g = top.rbegin(); g != top.rend(); ++g) body.push_back(*g);
      for (const GeoPoint2d& g : top)
        if (g.x > 0) body.push_back({-g.x, g.y});
      vnt_test::AddRegion(road.regions.get(), number, body);
    }
    std::vector<P> line0 = Mirrored(c.line0);
    line0.push_back({0, static_cast<float>(c.centreHeight)});
    line0.insert(line0.end(), c.line0.begin(), c.line0.end());
    road.cs.AddTheo(0, line0);
    road.Build();
    if (c.rows.empty())
      EXPECT_EQ(road.cs.Theo(kSfErosionLine), nullptr);
    else
      ExpectRows(road.cs.Theo(kSfErosionLine), vnt_test::AcrossAGap(c.rows), 2e-4f);
  }
}

TEST(Erosion, TheLeftSideMirrorsTheRightOne) {
  Road road;
  road.Erosion(true, true);
  std::vector<P> line0 = Mirrored(kCut);
  line0.pop_back();  // one centre point
  line0.insert(line0.end(), kCut.begin(), kCut.end());
  road.cs.AddTheo(0, line0);
  road.Build();
  const std::vector<P> right = {{5, 9, 40100},
                                {5.46956f, 8.68696f, iSfCodeAddMinor(60000, 2, -1)},
                                {10.13416f, 11.23167f, 60000},
                                {11.54256f, 12, 60001}};
  const std::vector<P> rows = vnt_test::AcrossAGap(right);
  ExpectRows(road.cs.Theo(kSfErosionLine), rows, 2e-4f);
}

TEST(Erosion, PackageSwitchesAndMissingInput) {
  {
    SCOPED_TRACE("the height restriction");
    for (double restriction : {2.5, 1.5}) {
      Road road;
      SfErosionPackage* p = road.Erosion(false, true);
      p->SetHeightRestrictionOn(true);
      p->SetHeightRestriction(restriction);  // the slope top lies 2.0 above the centre
      road.cs.AddTheo(0, kCut);
      road.Build();
      EXPECT_EQ(road.cs.Theo(kSfErosionLine) != nullptr, restriction < 2.0) << restriction;
    }
  }
  {
    SCOPED_TRACE("a package only on the other side");
    Road road;
    road.Erosion(true, false);
    road.cs.AddTheo(0, kCut);
    road.Build();
    EXPECT_EQ(road.cs.Theo(kSfErosionLine), nullptr);
  }
  {
    SCOPED_TRACE("no centre height");
    Road road(false);
    road.Erosion(false, true);
    road.cs.AddTheo(0, kCut);
    road.cs.AddTheo(kSfErosionLine, {{0, 0}, {1, 1}});
    road.Build();
    EXPECT_EQ(road.cs.Theo(kSfErosionLine), nullptr);
  }
  {
    SCOPED_TRACE("no ground body");
    Road road;
    road.Erosion(false, true);
    road.cs.AddTheo(0, kCut);
    vSfXsBuildErosionProtection(road.cs.section, road.cs.db, nullptr);
    EXPECT_EQ(road.cs.Theo(kSfErosionLine), nullptr);
  }
}

// A cut whose slope outward of the slope top (6, 10) bends from 1:2 to flat at (10, 12), the plaster
// 0.5 under it: the two segments' moved copies are cut at their crossing, and the outer end drawn on
// along the flat copy until it leaves the ground body where its top falls (27.5, 11.5).
const std::vector<P> kPlasterCut = {{0, 10}, {5, 9, 40100}, {6, 10, 60000}, {10, 12, 60100}, {20, 12, 80100}};
const std::vector<P> kPlasterRows = {
    {6, 10, 60000}, {6.22361f, 9.55279f, 60001}, {10.11803f, 11.5f, 60100}, {27.5f, 11.5f, 80100}};

TEST(Plasters, ALayerParallelUnderTheSlopeOutwardOfItsTop) {
  struct Case {
    const char* what;
    double left, right;
    bool leftSide, rightSide;
  };
  const Case cases[] = {
      {"the right side takes the left thickness", 0.5, kSfUndefinedD, true, true},
      {"both sides", 0.5, 0.5, true, true},
      {"a right thickness of 0", 0.5, 0.0, true, false},
      {"a left thickness of 0", 0.0, 0.5, false, true},
      {"thicknesses of 0", 0.0, kSfUndefinedD, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.Plaster(c.left, c.right);
    std::vector<P> line0 = Mirrored(kPlasterCut);
    line0.pop_back();
    line0.insert(line0.end(), kPlasterCut.begin(), kPlasterCut.end());
    road.cs.AddTheo(0, line0);
    road.cs.AddTheo(kSfSoilCutPlasterLine, {{0, 0}, {1, 1}});  // an old line never survives
    road.Build();
    std::vector<P> rows;
    if (c.leftSide) rows = Mirrored(kPlasterRows);
    if (c.leftSide && c.rightSide) rows.push_back({0, G});
    if (c.rightSide) rows.insert(rows.end(), kPlasterRows.begin(), kPlasterRows.end());
    const SfSectionLine* line9 = road.cs.Theo(kSfSoilCutPlasterLine);
    if (rows.empty())
      EXPECT_EQ(line9, nullptr);
    else
      ExpectRows(line9, rows, 2e-4f);
    EXPECT_EQ(road.cs.Theo(kSfErosionLine), nullptr);  // no erosion object
  }
}

// The plaster's inner end: where erosion protection applies on the side, the plaster starts where the
// face inside the slope top, continued, meets it; elsewhere it runs up to the slope top.
TEST(Plasters, TheInnerEndMeetsTheProtectedFaceContinued) {
  // Line 0 rises 1:2 to the slope top (6, 10), then 1:1.
  const std::vector<P> line0 = {{0, 10}, {5, 9.5f, 40100}, {6, 10, 60000}, {10, 14, 60100}, {12, 14, 80100}};
  for (bool erosion : {false, true}) {
    SCOPED_TRACE(erosion);
    Road road;
    road.Plaster(0.5);
    if (erosion) road.Erosion(false, true);
    road.cs.AddTheo(0, line0);
    SfCalcStageTable().soilCutPlasters(road.cs.section, road.cs.db, road.regions.get());
    const SfSectionLine* line9 = road.cs.Theo(kSfSoilCutPlasterLine);
    ASSERT_NE(line9, nullptr);
    std::vector<P> rows = vnt_test::RowsOf(line9);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[0].offset, 6);
    EXPECT_FLOAT_EQ(rows[0].height, 10);
    EXPECT_EQ(rows[0].code, 60000);
    if (erosion) {
      // y = 7 + x / 2 meets y = x + 3.29289 (the slope 0.5 under itself) at x = 7.41421.
      EXPECT_NEAR(rows[1].offset, 7.41421, 2e-4);
      EXPECT_NEAR(rows[1].height, 10.70711, 2e-4);
    } else {
      EXPECT_NEAR(rows[1].offset, 6.35355, 2e-4);
      EXPECT_NEAR(rows[1].height, 9.64645, 2e-4);
    }
  }
}

// The plaster switch: BUILDSETTINGS bit 0x800 clear builds no line 9 while line 14 is still built.
TEST(Plasters, TheBuildSettingSwitchesOnlyThePlaster) {
  // The worked cut with an edge point of major 8 outward of the slope top, so both coverings apply.
  const std::vector<P> line0 = {{0, 10}, {3.5f, 10, 10100}, {5, 9, 40100}, {11, 12, 60000}, {20, 12, 80100}};
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Road road;
    road.Plaster(0.5);
    road.Erosion(false, true);
    vSfDesignSetBuildSetting(road.design, kSfBuildSoilCutPlasters, on ? 1 : 0);
    road.cs.AddTheo(0, line0);
    road.cs.AddTheo(kSfSoilCutPlasterLine, {{0, 0}, {1, 1}});
    road.Build();
    const SfSectionLine* line14 = road.cs.Theo(kSfErosionLine);
    ASSERT_NE(line14, nullptr);
    const P end = vnt_test::RowsOf(line14).back();
    if (!on) {
      EXPECT_EQ(road.cs.Theo(kSfSoilCutPlasterLine), nullptr);
      EXPECT_NEAR(end.offset, 11.54256, 2e-4);  // the face ends at line 0
      continue;
    }
    // The plaster 0.5 under the flat outward of the slope top, drawn inward, meets the protected face
    // (5, 9) to (11, 12) on the face itself, at (10, 11.5), a metre inside the slope top: through that
    // point it would run from the slope top back down the face and out again, a fold, and overlap the
    // protection. It is joined to the slope top, straight down to its first point, and ends where it
    // leaves the ground body.
    ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), {{11, 12, 60000}, {11, 11.5f, 60001}, {27.5f, 11.5f, 80100}},
               2e-4f);
    // With the plaster the protection ends at it, on that join: its face continued reaches x = 11 at
    // 11.70402.
    EXPECT_NEAR(end.offset, 11, 2e-4);
    EXPECT_NEAR(end.height, 11.70402, 2e-4);
  }
}

TEST(Plasters, NoPlasterWhereTheSlopeDoesNotGoOn) {
  struct Case {
    const char* what;
    std::vector<P> line0;
  };
  const Case cases[] = {
      {"an outer surface outward of the slope top", kCut},
      {"a vertical last step", {{0, 10}, {5, 9, 40100}, {6, 10, 60000}, {6.001f, 14, 60100}}},
      {"no slope top", {{0, 10}, {5, 9, 40100}, {6, 10, 50000}}},
      {"nothing inside the slope top", {{6, 10, 60000}, {10, 12, 60100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.Plaster(0.5);
    road.cs.AddTheo(0, c.line0);
    road.Build();
    EXPECT_EQ(road.cs.Theo(kSfSoilCutPlasterLine), nullptr);
  }
}

// A doubled point of line 0 is no segment: the plaster is the same as without it.
TEST(Plasters, ADoubledPointOfLine0ChangesNothing) {
  Road road;
  road.Plaster(0.5);
  std::vector<P> line0 = kPlasterCut;
  line0.insert(line0.begin() + 4, {10, 12, 60101});
  road.cs.AddTheo(0, line0);
  road.Build();
  ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), kPlasterRows, 2e-4f);
}

// An outer end drawn on that never leaves the ground body ends at line 0's outer end.
TEST(Plasters, AnOuterEndThatMeetsNoGroundTakesLine0sEnd) {
  Road road;
  road.Plaster(0.5);
  road.regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(road.regions.get(), 99, vnt_test::Box(-60, -20, 60, 50));  // the end never leaves it
  road.cs.AddTheo(0, kPlasterCut);
  road.Build();
  // The flat copy rises to line 0's end (20, 12) instead of leaving the ground, so the fold is cut a
  // little higher than in the worked rows.
  std::vector<P> rows = kPlasterRows;
  rows[2] = {10.13115f, 11.50656f, 60100};
  rows.back() = {20, 12, 80100};
  ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), rows, 2e-4f);
}

// Builds the plaster (0.2 unless given) of a cut over a ground body: line 0's right side (rows from the ditch
// bottom outward) mirrored onto the left with a centre point 1 over the ditch bottom, the ground
// body's top on the right running through `ground` (from the centre outward) and mirrored, all
// raised by `shift`. Returns line 0's right-side rows as raised.
std::vector<P> BuildCutOverGround(Road& road, const std::vector<P>& line0Right,
                                  const std::vector<GeoPoint2d>& ground, double shift, double thickness = 0.2) {
  road.Plaster(thickness);
  road.regions = vnt_test::MakeRegionSet();
  std::vector<GeoPoint2d> body = {{-60, shift - 20}, {60, shift - 20}};
  for (auto g = ground.rbegin(); g != ground.rend(); ++g) body.push_back({g->x, g->y + shift});
  for (const GeoPoint2d& g : ground) body.push_back({-g.x, g.y + shift});
  vnt_test::AddRegion(road.regions.get(), 99, body);
  std::vector<P> right = line0Right;
  for (P& r : right) r.height += static_cast<float>(shift);
  std::vector<P> line0 = vnt_test::Mirrored(right);
  line0.push_back({0, right[0].height + 1});
  line0.insert(line0.end(), right.begin(), right.end());
  road.cs.AddTheo(0, line0);
  road.Build();
  return right;
}

// A pair laid under a last piece of line 0 beyond the slope top c (a piece shorter than 0.1, so square
// to line 0's direction from the ditch bottom to the piece's end o) where the ground falls away steeply
// at once lies outside the ground body; drawn on it would rise away from the ground. The plaster ends
// where it leaves the ground body on its way from c to p1, through the steep ground beyond o, on both
// sides alike and at any height:
// - line 0 ending 2.5 cm beyond c (8, 10), the ground falling 1.7 within 7.5 cm: line 0's outer end
//   lies inward of the pair, and the plaster does not run back to it;
// - p1 8.8 cm above the ground, which falls 3.4:1 from a 1 cm piece beyond c (12, 105.132) into a dip
//   1.7 deep and rises again 2 m out: drawn on from p1, the plaster would cross the dip through the
//   air to where the ground rises again;
// - line 0 going on from c in two pieces of 7 mm and 2.4 cm to a face of the ground falling 2.65 over
//   4.5 cm: both pairs lie in the air beyond the face, 0.6 over its foot, meeting at a doubled point;
//   the plaster leaves the ground on its step from c, not on the last pair.
TEST(Plasters, AnOuterEndLaidOutsideTheGroundEndsWhereThePlasterLeavesIt) {
  struct Case {
    const char* what;
    std::vector<P> line0;            // right side: the ditch bottom, c, o (and on along the cut face)
    std::vector<GeoPoint2d> ground;  // the ground body's top on the right, from the centre outward
    GeoPoint2d fall0, fall1;         // the ground's fall beyond o the plaster leaves it through
  };
  const Case cases[] = {
      {"line 0 ending inward of the pair",
       {{5, 9, 40100}, {8, 10, 60000}, {8.025f, 10.013f, 60100}},
       {{8.025, 10.013}, {8.1, 8.3}, {60, 8.3}},
       {8.025, 10.013},
       {8.1, 8.3}},
      {"the ground dipping beyond the slope top and rising again",
       {{8, 103.132f, 40100}, {12, 105.132f, 60000}, {12.010f, 105.138f, 60100}},
       {{8, 107}, {12, 105.132}, {12.010, 105.138}, {12.5, 103.455}, {13, 103.17}, {13.5, 104.729},
        {13.948, 105.883}, {15, 108}, {60, 108}},
       {12.010, 105.138},
       {12.5, 103.455}},
      {"two short pieces before a face of the ground",
       {{6, 99.9725f, 40100}, {8, 100.9725f, 60000}, {8.0066f, 100.9758f, 60100}, {8.0302f, 100.9876f, 80100}},
       {{0, 105}, {8, 102.7645}, {8.045, 100.1152}, {8.5, 100.8549}, {9, 99.6844}, {60, 99.6844}},
       {8, 102.7645},
       {8.045, 100.1152}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road;
      const std::vector<P> right = BuildCutOverGround(road, c.line0, c.ground, shift);
      // p1: c moved 0.2 square to the direction from the ditch bottom to o; the plaster from c to p1
      // leaves the ground where it crosses the fall.
      const P& d = c.line0[0];
      const P& top = c.line0[1];
      const P& o = c.line0[2];
      const double dx = o.offset - d.offset, dy = o.height - d.height, len = std::hypot(dx, dy);
      const double p1x = top.offset + 0.2 * dy / len, p1y = top.height - 0.2 * dx / len;
      const double k = (c.fall0.y - c.fall1.y) / (c.fall1.x - c.fall0.x);  // the fall per unit outward
      const double t = (c.fall0.y - top.height - k * (top.offset - c.fall0.x)) /
                       ((p1y - top.height) + k * (p1x - top.offset));
      const P end{static_cast<float>(top.offset + t * (p1x - top.offset)),
                  static_cast<float>(top.height + t * (p1y - top.height) + shift), 60001};
      const std::vector<P> rightRows = {right[1], end};
      ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), vnt_test::AcrossAGap(rightRows), shift > 0 ? 5e-4f : 2e-4f);
    }
  }
}

// Line 0 ends just beyond the slope top c (8, 10.5), on a ground that falls 4:1 from there; the plaster
// laid under its last piece lies outward of line 0's end, where only the ground body tells what lies
// under it. It stays in the ground, on both sides alike and at any height:
// - line 0 ending in a wall 0.3 high (the topsoil removed beyond the cut) at 9: the pair beside the wall
//   stands wholly in the air; the plaster ends where it leaves the ground on its way from the pair
//   under the piece before (its end (9.0894, 10.8211)) to the wall's foot (9.2, 11);
// - line 0 ending 0.001 beyond its last point o (8.2, 10.6) on the ground, at o's height: that
//   millimetre is no piece of its own, and the plaster is drawn on from the pair under c to o, p1
//   (8.0894, 10.3211), at its slope 1:2 to the ground, instead of a millimetre's pair kept in the air.
TEST(Plasters, AnEndBeyondLine0sEndStaysInTheGround) {
  struct Case {
    const char* what;
    std::vector<P> line0;            // right side from the ditch bottom
    std::vector<GeoPoint2d> ground;  // the ground body's top on the right, from the centre outward
    P end;                           // the plaster's right end
  };
  const Case cases[] = {
      {"line 0 ending in a wall",
       {{5, 9, 40100}, {8, 10.5f, 60000}, {9, 11, 60100}, {9, 11.3f, 80100}},
       {{0, 12}, {8, 12}, {9, 11.3}, {9.3, 10.1}, {60, 10.1}},
       {9.11096f, 10.85597f, 60101}},
      {"line 0 ending a millimetre beyond the ground",
       {{5, 9, 40100}, {8, 10.5f, 60000}, {8.2f, 10.6f, 80100}, {8.201f, 10.6f, 81100}},
       {{0, 12}, {7, 12}, {8.2, 10.6}, {8.5, 9.4}, {60, 9.4}},
       {8.24969f, 10.40125f, 80100}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road;
      BuildCutOverGround(road, c.line0, c.ground, shift);
      const SfSectionLine* line9 = road.cs.Theo(kSfSoilCutPlasterLine);
      ASSERT_NE(line9, nullptr);
      const std::vector<P> rows = vnt_test::RowsOf(line9);
      // The ground's top at an offset on either side.
      auto groundAt = [&](double x) {
        const double a = std::fabs(x);
        for (size_t k = 0; k + 1 < c.ground.size(); ++k)
          if (a >= c.ground[k].x && a <= c.ground[k + 1].x)
            return shift + c.ground[k].y +
                   (c.ground[k + 1].y - c.ground[k].y) * (a - c.ground[k].x) / (c.ground[k + 1].x - c.ground[k].x);
        return shift - 20.0;
      };
      for (const P& r : rows) {
        if (r.height != G) {
          EXPECT_LE(r.height, groundAt(r.offset) + 0.001) << r.offset;
        }
      }
      // Both sides alike, the right one ending at the plaster's end.
      std::vector<P> rightRows;
      for (auto r = rows.rbegin(); r != rows.rend() && r->height != G; ++r) rightRows.insert(rightRows.begin(), *r);
      ASSERT_FALSE(rightRows.empty());
      P end = c.end;
      end.height += static_cast<float>(shift);
      const P& last = rightRows.back();
      EXPECT_NEAR(last.offset, end.offset, 5e-4);
      EXPECT_NEAR(last.height, end.height, 5e-4);
      EXPECT_EQ(last.code, end.code);
      ExpectRows(line9, vnt_test::AcrossAGap(rightRows), shift > 0 ? 5e-4f : 2e-4f);
    }
  }
}

// A cut face 1:2 from the ditch bottom (6, 9.17) to the slope top (8, 10.17), and beyond it 3 mm more
// at 1:2 to the ground, which rises 1:25 outward through (8.003, 10.1715). The plaster 0.2 under that
// piece is drawn on at 1:2 to the ground, met 0.4 out at (8.48910, 10.19094). Raised by hundreds of
// metres, single precision rounds the piece's ends by up to 0.00006, which turns a 3 mm piece by a few
// hundredths and would move the plaster's end by centimetres; the plaster takes line 0's direction over
// a tenth and more (from the ditch bottom), and is the same at any height.
TEST(Plasters, APieceOfAFewMillimetresTakesLine0sDirectionOverATenth) {
  const std::vector<P> expected = {{8, 10.17f, 60000}, {8.08944f, 9.99111f, 60001}, {8.48910f, 10.19094f, 60100}};
  for (double shift : {0.0, 700.0, 1400.0}) {
    SCOPED_TRACE(shift);
    const auto at = RowAt(shift);
    Road road;
    road.Plaster(0.2);
    road.regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(road.regions.get(), 99,
                        {{-30, shift - 20}, {30, shift - 20}, {30, 11.05138 + shift}, {0, 9.85138 + shift},
                         {-30, 11.05138 + shift}});
    road.cs.AddTheo(0, {at(0, 10.2), at(6, 9.17, 40100), at(8, 10.17, 60000), at(8.003, 10.1715, 60100)});
    road.Build();
    ExpectRaisedRows(road.cs.Theo(kSfSoilCutPlasterLine), expected, shift);
  }
}

// Line 0 comes down the steep face (2.5:1) of a V from (6.75, 11.125) to the slope top c (7, 10.5) and
// climbs from it 1:2 for 3.5 cm to o (7.03125, 10.515625), where the ground goes on rising 1:4. A piece
// that short takes line 0's direction over a tenth where it goes on the way line 0 comes to it; this
// one turns back at c, and square to the direction over the V (from (6.75, 11.125) to o) its pair
// would lie 0.18 inward of c, under the face before it. It is covered square to itself: from c to p1
// (7.08944, 10.32111) and on 1:2 to the ground at (7.92568, 10.73923), on both sides alike and at any
// height.
TEST(Plasters, APieceOfAFewCentimetresTurningBackAtItsStartIsCoveredSquareToItself) {
  const std::vector<P> expected = {{7, 10.5f, 60000}, {7.08944f, 10.32111f, 60001}, {7.92568f, 10.73923f, 60100}};
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(shift);
    Road road;
    BuildCutOverGround(road, {{5, 9, 40100}, {6.75f, 11.125f, 40101}, {7, 10.5f, 60000}, {7.03125f, 10.515625f, 60100}},
                       {{0, 12}, {6.5, 12}, {7.03125, 10.515625}, {60, 23.7578125}}, shift);
    std::vector<P> rows = expected;
    for (P& r : rows) r.height += static_cast<float>(shift);
    ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), vnt_test::AcrossAGap(rows), shift > 0 ? 5e-4f : 2e-4f);
  }
}

// Line 0 steps up 0.5 at 10.6 (the ground's step), falls 1.56:1 outward from the step's top i (10.6,
// 102.90625) to the slope top c (10.7, 102.75) and climbs from it 1:2 for 3.5 cm to o (10.73125,
// 102.765625), where the ground goes on rising 1:4. The two pieces turn by less than a right angle at
// c, but the direction over the corner (from i to o) falls outward: square to it the pair would lie
// 0.14 inward of c, its inner point beyond the step, 0.12 over line 0, and the plaster would fold back
// from it to c. The piece is covered square to itself: from c to p1 (10.78944, 102.57111) and on 1:2
// to the ground at (11.62568, 102.98923). Where the rock comes up to the ground the plaster gives way
// to line 0 from c outward and ends with it at o, line 0's end: drawn out into the rock beyond, it
// would run on along the rock, the ground's surface there, 0.9 beyond line 0's end. No point of it lies
// above line 0, folds back inward, or stays in the rock; both sides alike to the bit, where the road
// lies and raised by 1500.
TEST(Plasters, APieceOfAFewCentimetresBeyondAStepsFallingFaceIsCoveredSquareToItself) {
  const std::vector<P> line0Right = {{6, 100.5f, 40100},         {10.5f, 102.59375f, 40101},
                                     {10.6f, 102.40625f, 40102}, {10.6f, 102.90625f, 40103},
                                     {10.7f, 102.75f, 60000},    {10.73125f, 102.765625f, 60100}};
  const std::vector<GeoPoint2d> ground = {{0, 104},         {10.5, 102.59375}, {10.6, 102.40625},     {10.6, 102.90625},
                                          {10.7, 102.75},   {10.73125, 102.765625}, {60, 115.0828125}};
  const std::vector<PlasterCase> cases = {
      {"in soil", false, {{10.7f, 102.75f, 60000}, {10.78944f, 102.57111f, 60001}, {11.62568f, 102.98923f, 60100}}},
      {"in rock", true, {{10.7f, 102.75f, 60000}, {10.73125f, 102.765625f, 60100}}},
  };
  ExpectPlasterOverGround(line0Right, 101, ground, cases);
}

// Line 0 climbs from the slope top 1.2 straight up a removal's wall and ends in one short piece out and
// up from the wall's top, on the ground. The pair under the wall stands 0.2 beyond it, its top at the
// wall's top, over the ground; the pair under the last piece starts inward of it. The plaster never
// runs up the wall's pair past where the two meet, into the air and over line 0, and back inward and
// down; on both sides alike and at any height:
// - a last piece of 0.1064 (c at 8.6476), a little longer than the plaster is thick, the ground falling
//   steeply beyond it: its pair ends 0.3 mm short of the wall's pair, and the two do not cross. They
//   meet where the last pair is drawn on, in the air, 0.18 over the ground: the plaster ends on the
//   wall's pair where it leaves the ground;
// - a last piece of 0.069 (c at 7.8851), shorter than a tenth: its pair crosses the wall's pair 2 mm
//   under the ground, but its end, drawn on from its inner point in line 0's direction over a tenth (up
//   the wall, 21:1), leaves the ground at once, inward of the wall's pair. The plaster ends at the
//   crossing, not at the wall pair's top 9 mm over the ground.
TEST(Plasters, APlasterBesideAWallAtLine0sEndEndsWhereTheWallsPairLeavesTheGround) {
  struct Case {
    const char* what;
    std::vector<P> line0;            // right side from the ditch bottom
    std::vector<GeoPoint2d> ground;  // the ground body's top on the right, from the centre outward
    std::vector<P> plaster;          // the plaster's right side
  };
  const Case cases[] = {
      {"the last pair ending a hair short of the wall's pair",
       {{6, 101.3325f, 40100}, {8.6476f, 102.6563f, 60000}, {8.6476f, 103.8563f, 80100},
        {8.7360f, 103.9155f, 81100}},
       {{0, 104.5}, {8, 104.5}, {8.6476, 103.8563}, {8.7360, 103.9155}, {8.8, 103.7412}, {9.2, 103.2003},
        {9.6, 103.3724}, {10, 104.3741}, {60, 104.3741}},
       {{8.6476f, 102.6563f, 60000}, {8.8476f, 102.6563f, 60001}, {8.8476f, 103.67684f, 80100}}},
      {"the last pair crossing the wall's pair in the ground, its end drawn on at once out of it",
       {{6, 100.6925f, 40100}, {7.8851f, 101.6351f, 60000}, {7.8851f, 102.8350f, 80100}, {7.9428f, 102.8736f, 81100}},
       {{0, 104}, {7.5, 104}, {7.8851, 102.8350}, {7.9428, 102.8736}, {8.0, 102.6158}, {8.5, 103.8628}, {9, 104.85},
        {60, 104.85}},
       {{7.8851f, 101.6351f, 60000}, {8.0851f, 101.6351f, 60001}, {8.08513f, 102.82584f, 80100}}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road;
      BuildCutOverGround(road, c.line0, c.ground, shift);
      std::vector<P> rows = c.plaster;
      for (P& r : rows) r.height += static_cast<float>(shift);
      ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), vnt_test::AcrossAGap(rows), shift > 0 ? 5e-4f : 2e-4f);
    }
  }
}

// A cut whose slope top (20, 108.894) lies on the bottom of a removal of unsuitable soil: line 0 runs
// level to the removal's vertical wall (22.883), climbs it 0.6 and goes on up the topsoil removal's 1:2
// slope to the ground, which rises 1:1 outward of it. The plaster 0.2 under the slope crosses the
// wall's pair (laid 0.2 outward of the wall, up to its top) at (23.083, 109.37) in the ground; the
// plaster's end, drawn on along the slope's pair, never leaves the ground rising more steeply and takes
// line 0's end, outward of the wall's pair, and the slope's pair from its inner point to that end no
// longer crosses the wall's pair. The plaster comes down from the end to the crossing and down the
// wall's pair, with no tooth reaching inward under the slope to the slope pair's inner point and back
// out to the wall pair's top; on both sides alike and at any height:
// - "the slope 0.202 wide" (topsoil removal 0.1): the end 2 mm outward of the wall's pair;
// - "the slope 0.26 wide": the end 6 cm outward of it.
TEST(Plasters, ASlopeAboveAWallOfARemovalTurnsDownTheWallWithoutATooth) {
  struct Case {
    const char* what;
    float slopeEnd;  // line 0's end, up the 1:2 slope from the wall's top (22.883, 109.494)
  };
  const Case cases[] = {{"the slope 0.202 wide", 23.085f}, {"the slope 0.26 wide", 23.143f}};
  for (const Case& c : cases) {
    const float endHeight = 109.494f + (c.slopeEnd - 22.883f) / 2;
    const std::vector<P> line0 = {{14, 105.894f, 40100}, {20, 108.894f, 60000}, {22.883f, 108.894f, 60100},
                                  {22.883f, 109.494f, 80100}, {c.slopeEnd, endHeight, 81100}};
    const std::vector<GeoPoint2d> ground = {{0, endHeight}, {c.slopeEnd, endHeight},
                                            {60, endHeight + 60 - c.slopeEnd}};
    const std::vector<P> plaster = {{20, 108.894f, 60000},         {20, 108.694f, 60001},
                                    {22.883f, 108.694f, 60100},    {23.083f, 108.894f, 60101},
                                    {23.083f, 109.37039f, 80100},  {c.slopeEnd, endHeight, 81100}};
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road;
      BuildCutOverGround(road, line0, ground, shift);
      const SfSectionLine* line9 = road.cs.Theo(kSfSoilCutPlasterLine);
      ExpectRows(line9, vnt_test::AcrossAGap(Raised(plaster, shift)), shift > 0 ? 5e-4f : 2e-4f);
      ExpectLeftMirrorsRight(line9);
      EXPECT_EQ(vnt_test::GeometryFaults(road.cs.db), std::vector<std::string>{});
      // Walking outward from the slope top, the plaster never steps back inward.
      std::vector<P> right, left;
      bool onRight = false;
      for (const P& r : vnt_test::RowsOf(line9)) {
        if (r.height == G) onRight = true;
        else (onRight ? right : left).push_back(r);
      }
      for (size_t k = 1; k < right.size(); ++k) EXPECT_GE(right[k].offset, right[k - 1].offset) << "right " << k;
      for (size_t k = 1; k < left.size(); ++k) EXPECT_GE(left[k].offset, left[k - 1].offset) << "left " << k;
    }
  }
}

// A cut whose slope top c lies on the bottom of a removal of unsuitable soil: line 0 climbs the
// removal's vertical wall 0.4 from c and a topsoil removal's slope narrower than the plaster is thick
// (0.42) to its end on the ground. The wall's pair stands 0.42 outward of the wall, from where the join
// (the cut face continued, a protection being laid) meets it up to the wall's top height; the slope's
// pair, square under the slope, starts inward of it and passes under it and under the join's step,
// crossing neither. The plaster leaves the join's step where the square from the wall's top down to
// the slope pair's inner point crosses it, goes down that square and on along the slope's pair,
// without climbing the wall's pair and stepping back inward (a tooth), and outward all the way:
// - "the ground falling away beyond the slope": the wall's pair stands beyond line 0's end, its top
//   0.13 above the ground there; the slope pair's inner point lies inward of that end, and its end
//   drawn on meets the ground falling away;
// - "the slope's pair wholly beyond line 0's end": the same with the slope 0.2 wide, the plaster
//   drawn on beyond line 0's end under the ground falling away, as any end drawn out;
// - "the ground rising beyond the slope": the wall's pair stands under the ground, the tooth 0.35
//   deep under line 0 continued.
// Both sides alike, at any height; no point beyond line 0's end above the ground.
TEST(Plasters, APairUnderASlopeNarrowerThanThePlasterAboveAWallTurnsDownItsSquare) {
  struct Case {
    const char* what;
    std::vector<P> line0;            // right side: the ditch bottom, c, the wall's top, the slope's end
    std::vector<GeoPoint2d> ground;  // the ground body's top on the right, from the centre outward
    std::vector<P> plaster;          // the plaster's right side
  };
  const Case cases[] = {
      {"the ground falling away beyond the slope",
       {{6, 101.0125f, 40100}, {10.7814f, 103.4032f, 60000}, {10.7814f, 103.8032f, 80100}, {11.0225f, 103.9647f, 81100}},
       {{0, 103.9647}, {11.0225, 103.9647}, {11.3152, 103.48}, {60, 103.48}},
       {{10.7814f, 103.4032f, 60000}, {10.98212f, 103.50356f, 60001}, {11.01514f, 103.45425f, 80101},
        {11.23985f, 103.60477f, 81100}}},
      {"the slope's pair wholly beyond line 0's end",
       {{6, 102.4525f, 40100}, {10.8147f, 104.8598f, 60000}, {10.8147f, 105.2598f, 80100}, {11.0176f, 105.3958f, 81100}},
       {{0, 105.3958}, {11.0176, 105.3958}, {11.2759, 104.9004}, {60, 104.9004}},
       {{10.8147f, 104.8598f, 60000}, {11.01551f, 104.96021f, 60001}, {11.04854f, 104.91092f, 80101},
        {11.21296f, 105.02112f, 81100}}},
      {"the ground rising beyond the slope",
       {{6, 99.2525f, 40100}, {11.2888f, 101.8969f, 60000}, {11.2888f, 102.2969f, 80100}, {11.4791f, 102.4244f, 81100}},
       {{0, 102.4244}, {11.4791, 102.4244}, {12.0, 102.5292}, {12.5, 102.4703}, {60, 102.4703}},
       {{11.2888f, 101.8969f, 60000}, {11.48955f, 101.99727f, 60001}, {11.52258f, 101.94798f, 80101},
        {12.33174f, 102.49012f, 81100}}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road;
      road.Erosion(true, true);
      BuildCutOverGround(road, c.line0, c.ground, shift, 0.42);
      const SfSectionLine* line9 = road.cs.Theo(kSfSoilCutPlasterLine);
      ExpectRows(line9, vnt_test::AcrossAGap(Raised(c.plaster, shift)), shift > 0 ? 5e-4f : 2e-4f);
      ExpectLeftMirrorsRight(line9);
      EXPECT_EQ(vnt_test::GeometryFaults(road.cs.db), std::vector<std::string>{});
      const double end = c.line0.back().offset;
      std::vector<P> right;
      bool onRight = false;
      for (const P& r : vnt_test::RowsOf(line9)) {
        if (r.height == G) onRight = true;
        else if (onRight) right.push_back(r);
      }
      for (size_t k = 0; k < right.size(); ++k) {
        if (k > 0) {
          EXPECT_GE(right[k].offset, right[k - 1].offset) << "steps back inward at " << k;
        }
        if (right[k].offset <= end + 0.0005) continue;
        // Beyond line 0's end the plaster lies in the ground.
        for (size_t g = 1; g < c.ground.size(); ++g) {
          const GeoPoint2d& a = c.ground[g - 1];
          const GeoPoint2d& b = c.ground[g];
          if (right[k].offset < a.x || right[k].offset > b.x) continue;
          const double top = a.y + (b.y - a.y) * (right[k].offset - a.x) / (b.x - a.x) + shift;
          EXPECT_LE(right[k].height, top + 0.0005) << "above the ground at " << k;
        }
      }
    }
  }
}

// The plaster's step from the slope top c down to the first pair passes over a V of the ground beyond
// line 0's end in the air; it goes down to the ground there, and the rest of the plaster is as laid,
// up to line 0's end:
// - "a V 3 cm wide, the ground beyond it under line 0 continued": line 0 climbs 1:2 from the ditch
//   bottom (6, 102.8525) to c (13.1224, 106.4137) and 5 cm on to o (13.1686, 106.4368); beyond it the
//   ground falls 6:1 into a V 3 cm wide, its bottom (13.2, 106.2483), climbs to (13.5, 106.55), under
//   line 0 continued, and falls again. The pair under c-o lies 0.2 square to line 0's direction, from
//   p1 (13.2118, 106.2348), 3 cm under the V's outer flank, and the step would pass 7 mm over the V's
//   bottom. It leaves the inner flank at (13.1975, 106.2635), meets the V's bottom and comes back into
//   the ground on the outer flank at (13.2034, 106.2517); the plaster is drawn on from p1 to the ground
//   at (13.6248, 106.4413);
// - "a V 3 cm wide": the same, the ground beyond the V climbing to (13.5, 106.6626), over line 0
//   continued: line 0 only touched the ground at o, and the plaster drawn on from p1 would run 0.5
//   beyond line 0's end under ground the cut does not take. It ends at line 0's end, on its step from
//   c, short of the V;
// - "the foot of a step 0.2 mm beyond line 0's end": a soil cut face at 1:2 from the rock's top meets a
//   steep ground face (2.3 down over 1.5 cm) 4 mm beyond c, at (8.0148, 102.4243), 0.2 mm short of the
//   face's foot (8.015, 102.3918), where the ground turns to climb 1.6:1, over line 0 continued. The
//   step from c down to p1 (8.1003, 102.2435) passes 2 cm over that foot. A V bottom within the
//   tolerance of line 0's end is beyond it: line 0 goes on along the ground from there. The plaster
//   goes down to that foot and ends at its height on the vertical through line 0's end, instead of
//   running on under the climbing ground 0.8 beyond it.
// Both sides alike, at any height, and no point of the plaster above the V's bottom.
TEST(Plasters, AnInnerStepOverANarrowVOfTheGroundGoesDownToItsBottom) {
  struct Case {
    const char* name;
    std::vector<P> line0;              // line 0's right side from the ditch bottom
    std::vector<GeoPoint2d> ground;    // the ground body's top on the right
    GeoPoint2d bottom;                 // the V's bottom
    std::vector<P> plaster;            // the plaster's right side
  };
  const std::vector<Case> cases = {
      {"a V 3 cm wide",
       {{6, 102.8525f, 40100}, {13.1224f, 106.4137f, 60000}, {13.1686f, 106.4368f, 80100}},
       {{0, 110}, {12.6, 108.3268}, {12.9, 108.0469}, {13.2, 106.2483}, {13.5, 106.6626}, {13.8, 106.2887},
        {60, 106.2887}},
       {13.2, 106.2483},
       {{13.1224f, 106.4137f, 60000}, {13.1686f, 106.32129f, 80100}}},
      {"a V 3 cm wide, the ground beyond it under line 0 continued",
       {{6, 102.8525f, 40100}, {13.1224f, 106.4137f, 60000}, {13.1686f, 106.4368f, 80100}},
       {{0, 110}, {12.6, 108.3268}, {12.9, 108.0469}, {13.2, 106.2483}, {13.5, 106.55}, {13.8, 106.2887},
        {60, 106.2887}},
       {13.2, 106.2483},
       {{13.1224f, 106.4137f, 60000},
        {13.19750f, 106.26346f, 60000},
        {13.2f, 106.2483f, 60000},
        {13.20339f, 106.25171f, 60000},
        {13.21182f, 106.23479f, 60001},
        {13.62481f, 106.44129f, 80100}}},
      {"the foot of a step 0.2 mm beyond line 0's end",
       {{6, 100.6125f, 40100}, {7.5261f, 102.1799f, 59903}, {8.0109f, 102.4223f, 60000},
        {8.0148f, 102.4243f, 80100}},
       {{0, 105.5}, {8.0, 104.6926}, {8.015, 102.3918}, {8.5, 103.1644}, {9.0, 102.3341}, {60, 102.3341}},
       {8.015, 102.3918},
       {{8.0109f, 102.4223f, 60000}, {8.0149f, 102.4144f, 60000}, {8.0148f, 102.3918f, 80100}}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 900.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.name << " +" << shift);
      Road road;
      BuildCutOverGround(road, c.line0, c.ground, shift);
      const SfSectionLine* line9 = road.cs.Theo(kSfSoilCutPlasterLine);
      std::vector<P> rows = c.plaster;
      for (P& r : rows) r.height += static_cast<float>(shift);
      ExpectRows(line9, vnt_test::AcrossAGap(rows), shift > 0 ? 5e-4f : 2e-4f);
      // Over the V's bottom on either side the plaster lies at most on the ground.
      const std::vector<P> got = vnt_test::RowsOf(line9);
      for (double x : {-c.bottom.x, c.bottom.x}) {
        for (size_t k = 0; k + 1 < got.size(); ++k) {
          const P& a = got[k];
          const P& b = got[k + 1];
          if (a.height == G || b.height == G || std::min(a.offset, b.offset) > x ||
              std::max(a.offset, b.offset) < x || a.offset == b.offset)
            continue;
          const double y = a.height + (b.height - a.height) * (x - a.offset) / (b.offset - a.offset);
          EXPECT_LE(y, c.bottom.y + shift + 0.0005) << x;
        }
      }
    }
  }
}

// Line 0 rises 0.538 from the ditch bottom (6, 100) to the slope top c (12, 103.228), a ridge of the
// ground, and falls 2.05 outward from it to the valley floor (14, 99.128): the two pieces turn by more
// than a right angle at c. The plaster's first pair, laid 0.2 square under the steep outer piece,
// lies mostly inward of c, its inner point (11.82024, 103.14032) 0.009 above line 0's piece inward
// of c, in the air. Without a protection to meet, the plaster covers what lies outward of the slope
// top: its first face is cut at the vertical through c, at (12, 102.77182), and goes on as laid. No
// point of it lies above line 0, folds back inward, or stays in the rock where the rock comes up to
// the ground (the cut runs through it, and the plaster gives way to line 0 itself); both sides alike
// to the bit, where the road lies and raised by 1500.
TEST(Plasters, AFirstPairUnderARidgeSharperThanARightAngleIsCutUnderTheSlopeTop) {
  const std::vector<P> line0Right = {{6, 100, 40100}, {12, 103.228f, 60000}, {14, 99.128f, 80100},
                                     {16, 99.128f, 80200}};
  const std::vector<GeoPoint2d> ground = {{0, 106}, {8, 105}, {12, 103.228}, {14, 99.128}, {60, 99.128}};
  const std::vector<PlasterCase> cases = {
      {"in soil",
       false,
       {{12, 103.228f, 60000}, {12, 102.77182f, 60001}, {13.82025f, 99.04031f, 80100}, {14, 98.928f, 80101},
        {16, 99.128f, 80200}}},
      {"in rock", true, {{12, 103.228f, 60000}, {14, 99.128f, 60001}, {16, 99.128f, 80200}}},
  };
  ExpectPlasterOverGround(line0Right, 100.5f, ground, cases);
}

// Line 0 climbs from the slope top c (12, 103) 0.49 to a ridge of the ground (12.6, 103.294), falls
// 2.33 outward from it over 0.152 into a V (12.66, 103.154) and climbs 1:2 from there to the ground
// (13.3, 103.474): the pieces turn at the ridge by more than a right angle, and the one beyond it is
// shorter than the thickness. Laid 0.2 square under that piece, its pair swings back under the ridge,
// from (12.41621, 103.21515), 0.011 above line 0's piece inward of the ridge, to (12.47621,
// 103.07515), wholly inward of where the pair before it ends (12.68788, 103.11441) and crossing it
// nowhere. It lies within the thickness under the piece before the ridge and goes: the plaster runs
// from the pair before it straight on to the pair under the V's outer flank, never back inward (kept,
// it ran back to 12.416 over line 0 and out again). Where the rock comes up to the ground the plaster
// gives way to line 0 and ends with it at line 0's end (13.3, 103.474), not running on along the rock
// at the ground's surface to where its end drawn out meets the ground. No point of it lies above line
// 0, folds back inward, or stays in the rock; both sides alike to the bit, where the road lies and
// raised by 1500.
TEST(Plasters, APairSwungBackUnderARidgeBehindThePairBeforeItGoes) {
  const std::vector<P> line0Right = {{6, 100, 40100},          {12, 103, 60000},         {12.3f, 103.147f, 60001},
                                     {12.6f, 103.294f, 60002}, {12.66f, 103.154f, 60003}, {13.3f, 103.474f, 80100}};
  const std::vector<GeoPoint2d> ground = {{0, 106},          {8, 105},          {12, 103},         {12.3, 103.147},
                                          {12.6, 103.294},   {12.66, 103.154},  {13.3, 103.474},   {60, 103.474}};
  const std::vector<PlasterCase> cases = {
      {"in soil",
       false,
       {{12, 103, 60000}, {12.088f, 102.82040f, 60001}, {12.388f, 102.96741f, 60001}, {12.688f, 103.11440f, 60002},
        {12.74944f, 102.97511f, 60004}, {13.74722f, 103.474f, 80100}}},
      {"in rock",
       true,
       {{12, 103, 60000}, {12.3f, 103.147f, 60001}, {12.6f, 103.294f, 60002}, {12.66f, 103.154f, 60003},
        {13.3f, 103.474f, 80100}}},
  };
  ExpectPlasterOverGround(line0Right, 100.5f, ground, cases);
}

// Line 0 runs level from the slope top c (8, 101) to the foot of a wall (9, 101), climbs it straight up
// 2 to (9, 103), falls 0.07 outward over 0.18 into a V (9.18, 102.93) and climbs 1.875:1 from there to
// (9.58, 103.68) and on to the ground (10.5, 104). The pair under the wall stands 0.2 beyond it, from
// (9.2, 101) up to the wall's top height, 103, which lies 0.0325 above line 0's climb out of the V at
// 9.2: the wall's top, carried the thickness outward. The pair under the piece beyond the top swings
// back under the ridge and goes, and the pair under the climb starts 0.156 outward of the wall's pair,
// at (9.35647, 102.83588), below its top, crossing it nowhere. The two meet where that pair, drawn on
// inward, crosses the wall's pair, (9.2, 102.5425), 0.425 under line 0: the plaster turns there, the
// thickness under both the wall and the climb, and never rises to the wall's top height beyond the
// wall (it ran up the wall's pair to 103, above line 0, and down again to the climb's pair). Where the
// rock comes up to the ground, the plaster is line 0. Both sides alike to the bit, where the road lies
// and raised by 1500.
TEST(Plasters, ThePairUnderAWallMeetsThePairBeyondItsTopUnderLine0) {
  const std::vector<P> line0Right = {{6, 100, 40100},          {8, 101, 60000},          {9, 101, 60001},
                                     {9, 103, 60002},          {9.18f, 102.93f, 60003}, {9.58f, 103.68f, 60004},
                                     {10.5f, 104, 80100}};
  const std::vector<GeoPoint2d> ground = {{0, 106},     {7, 106},         {8, 101},         {9, 101},
                                          {9, 103},     {9.18, 102.93},   {9.58, 103.68},   {10.5, 104},
                                          {60, 104}};
  const std::vector<PlasterCase> cases = {
      {"in soil",
       false,
       {{8, 101, 60000}, {8, 100.8f, 60001}, {9, 100.8f, 60001}, {9.2f, 101, 60002}, {9.2f, 102.5425f, 60002},
        {9.71964f, 103.51682f, 60004}, {11.10878f, 104, 80100}}},
      {"in rock",
       true,
       {{8, 101, 60000}, {9, 101, 60001}, {9, 103, 60002}, {9.18f, 102.93f, 60003}, {9.58f, 103.68f, 60004},
        {10.5f, 104, 80100}}},
  };
  ExpectPlasterOverGround(line0Right, 100.5f, ground, cases);
}

// Line 0 climbs a steep face of the cut (2.9:1) to the slope top c (9.2, 104.4439), a crest: it falls
// outward 0.064 over 0.0415 to (9.2415, 104.38) and climbs 1:2 from there, 0.027 and then on to the
// ground (10, 104.7592). The pair laid square under the short piece falling from the crest swings back
// over the face: from (9.0323, 104.335) to (9.0738, 104.2711), wholly inward of c and up to 0.38 over
// line 0 there. It goes, and the plaster starts with the pair under the 2.7 cm piece climbing from the
// V, laid square to that piece (square to line 0's direction over a tenth, taken back across the
// crest, it lay 0.15 under line 0 across the V instead of the thickness under its piece). The plaster
// runs from c straight down to that pair and out along the climb: no point above line 0, both sides
// alike to the bit, where the road lies and raised by 1500.
TEST(Plasters, AFirstPairSwungBackOverTheCutFaceFromACrestAtTheSlopeTopGoes) {
  const std::vector<P> line0Right = {{6, 100, 40100},           {8.8f, 103.2846f, 59999},  {9.2f, 104.4439f, 60000},
                                     {9.2415f, 104.38f, 60001}, {9.266f, 104.3922f, 60002}, {10, 104.7592f, 80100}};
  const std::vector<GeoPoint2d> ground = {{0, 107},         {8.8, 105.5},   {9.2, 104.4439}, {9.2415, 104.38},
                                          {9.266, 104.3922}, {10, 104.7592}, {60, 104.7592}};
  const std::vector<PlasterCase> cases = {
      {"in soil",
       false,
       {{9.2f, 104.4439f, 60000}, {9.33065f, 104.20097f, 60002}, {9.35544f, 104.21331f, 60002},
        {10.44721f, 104.7592f, 80100}}},
      {"in rock",
       true,
       {{9.2f, 104.4439f, 60000}, {9.2415f, 104.38f, 60001}, {9.266f, 104.3922f, 60002}, {10, 104.7592f, 80100}}},
  };
  ExpectPlasterOverGround(line0Right, 100.5f, ground, cases);
}

TEST(PlasterParts, CodesEndsAndParallelSegments) {
  EXPECT_EQ(boSfXsBuildCodeIsMajor6or8(60100), 1);
  EXPECT_EQ(boSfXsBuildCodeIsMajor6or8(-80000), 1);
  EXPECT_EQ(boSfXsBuildCodeIsMajor6or8(70100), 0);

  vnt_test::Line line({{-6, 1, -60100}, {0, 0}, {4, 0, 60000}, {4.001f, 3, 60100}});
  EXPECT_EQ(boSfXsBuildIsVerticalEnd(line.At(3), 2), 1);
  EXPECT_EQ(boSfXsBuildIsVerticalEnd(line.At(2), 2), 0);  // it has an outward neighbour
  EXPECT_EQ(boSfXsBuildIsVerticalEnd(line.At(0), 1), 0);  // 6.0 wide
  EXPECT_EQ(boSfXsBuildIsVerticalEnd(nullptr, 2), 0);

  // A segment is moved under itself on either side.
  vnt_test::Line right({{0, 0}, {4, 0}});
  EXPECT_EQ(boSfXsBuildOffsetSegment(right.At(0), right.At(1), 1.0, 2), 1);
  EXPECT_EQ(right.Heights(), (std::vector<float>{-1, -1}));
  vnt_test::Line left({{0, 0}, {-4, 0}});
  EXPECT_EQ(boSfXsBuildOffsetSegment(left.At(0), left.At(1), 1.0, 1), 1);
  EXPECT_EQ(left.Heights(), (std::vector<float>{-1, -1}));
  vnt_test::Line gap({{0, 0}, {4, G}});
  EXPECT_EQ(boSfXsBuildOffsetSegment(gap.At(0), gap.At(1), 1.0, 2), 0);
}

// The inner end of a covering joined to line 0, whose segment from b (2, 11) through a (5, 9) is
// continued outward. It passes through the face's outer point T' (8, 7) when T' is not raised: that
// touch, and every rounding of it within 0.0005, cuts nothing and the face is joined to a as it stands.
// Raised 0.01, T' lies over the continued segment, which then crosses the face 0.009 inside T': the
// inner end moves to the crossing. Both sides alike.
TEST(PlasterParts, AJoinTouchingTheFacesOuterPointCutsNothing) {
  struct Case {
    float raise;     // of T'
    bool cut;        // the inner end moved to the crossing
  } cases[] = {{0.0f, false}, {1e-5f, false}, {-1e-5f, false}, {1e-4f, false},
               {4e-4f, false}, {-0.01f, false}, {0.01f, true}};
  for (const Case& c : cases) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "raise " << c.raise << ", side " << side);
      const std::vector<P> face = {{7.5f, 5, 60099}, {8, 7 + c.raise, 60000}};
      const std::vector<P> surface = {{2, 11, 10100}, {5, 9, 40100}};
      std::vector<P> rows = {{5, 9, 40100}, c.cut ? P{7.99787f, 7.00142f, 60099} : face[0], face[1]};
      ExpectJoined(side, kSfErosionLine, face, surface, 1, rows, 2e-5f);
    }
  }
}

// A protection face clipped on the ground right beside its start (the points of the sweep's seed 1023
// road 104 at 125): its inner and outer ends lie 0.05 mm apart, and the bearing between them is no
// direction of the face. The covering is joined to line 0's slope top a alone, on the left as on the
// right and at any height.
TEST(PlasterParts, ACoveringWithoutADirectionIsJoinedToTheSlopeTopAlone) {
  for (const float lift : {0.0f, 1500.0f}) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "raised by " << lift << ", side " << side);
      const std::vector<P> face = {{9.49196f, 105.991043f + lift, 60099}, {9.492008f, 105.991066f + lift, 60100}};
      const std::vector<P> surface = {{9.2f, 106.687691f + lift, 59902}, {9.402504f, 106.169922f + lift, 59903}};
      const std::vector<P> rows = {surface[1], face[0], face[1]};
      ExpectJoined(side, kSfErosionLine, face, surface, 1, rows, 1e-6f);
    }
  }
}

// Line 0's last piece before a, from b (4.9995, 9.0003) to a (5, 9), is half a millimetre long: raised
// by 1500, single precision rounds its ends by up to 0.00006 and turns it by a tenth. The join takes
// its direction from (2, 11), the nearest point inward at least 0.1 from a, and meets the face from
// (7.5, 5) to (8.5, 8) at (8.13636, 6.90909) at any height; both sides alike.
TEST(PlasterParts, AJoinTakesItsDirectionFromAPieceOfLine0AtLeastATenthLong) {
  for (double shift : {0.0, 1500.0}) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "heights " << shift << ", side " << side);
      const auto at = RowAt(shift);
      const std::vector<P> face = {at(7.5, 5, 60099), at(8.5, 8, 60000)};
      const std::vector<P> surface = {at(2, 11, 10100), at(4.9995, 9.0003, 40100), at(5, 9, 40200)};
      const std::vector<P> rows = {at(5, 9, 40200), at(8.13636, 6.90909, 60099), face[1]};
      ExpectJoined(side, kSfErosionLine, face, surface, 2, rows, 2e-4f);
    }
  }
}

// Line 0 coming down the rock into a dip to b (15.85, 108.5) and turning there up a cut face at 1:2
// through the slope top a (15.88, 108.515), 3.4 cm beyond b, and on to (15.98, 108.565) (the points of
// the sweep's seed 1032 road 115 at 765, rounded). The covering's face lies 0.2 under that face,
// parallel to it. Line 0's piece b-a is too short to give the join its direction, but b is a bend of
// line 0 that no rounding makes: the chord to a from the point inward at least 0.1 from it falls across
// the bend, steeply outward, and would cut the face 3 cm inside its inner point, a step down the chord
// where line 0 goes on straight. The join takes b-a's own direction, parallel to the face, and joins
// the covering to a alone, whether line 0 turns at b by more or by less than a right angle; both sides
// alike, where they lie and raised.
TEST(PlasterParts, AJoinTakesNoDirectionAcrossABendOfLine0) {
  for (double fall : {109.3, 109.165}) {  // (15.5, fall), falling 2.29:1 and 1.9:1 to b
    for (double shift : {0.0, 1500.0}) {
      for (int side : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "from " << fall << ", heights " << shift << ", side " << side);
        const auto at = RowAt(shift);
        const std::vector<P> face = {at(15.969443, 108.336115, 60001), at(16.069443, 108.386115, 80100)};
        const std::vector<P> surface = {at(15.5, fall, 59965), at(15.85, 108.5, 59966), at(15.88, 108.515, 60000),
                                        at(15.98, 108.565, 80100)};
        const std::vector<P> rows = {surface[2], face[0], face[1]};
        ExpectJoined(side, kSfSoilCutPlasterLine, face, surface, 2, rows, 1e-6f);
      }
    }
  }
}

// Line 0 coming back over itself at the slope top a (10, 5): from b (11, 5.502), outward of a, back
// to a and out along the slope to (12, 6). The covering's face lies 0.2 under that slope. Drawn on,
// the piece b-a and the face, 0.002 apart in slope, cross 112 inward of a, far from either: that is no
// join, and the covering is joined to a alone. Both sides alike, where they lie and raised.
TEST(PlasterParts, AJoinTakesNoCrossingFarFromThePiecesItJoins) {
  for (double shift : {0.0, 1500.0}) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "heights " << shift << ", side " << side);
      const auto at = RowAt(shift);
      const std::vector<P> face = {at(10.089443, 4.821115, 60001), at(12.089443, 5.821115, 80100)};
      const std::vector<P> surface = {at(9, 4.49, 59956), at(11, 5.502, 59957), at(10, 5, 60000),
                                      at(12, 6, 80100)};
      const std::vector<P> rows = {at(10, 5, 60000), face[0], face[1]};
      ExpectJoined(side, kSfSoilCutPlasterLine, face, surface, 2, rows, 2e-4f);
    }
  }
}

TEST(PlasterParts, FoldsAndDoubledPointsGo) {
  struct Case {
    const char* what;
    std::vector<P> in, out;
  };
  const Case cases[] = {
      // The segments (0, 0)-(4, 2) and (2, 2)-(6, 0) cross at (3, 1.5); a right-side survivor takes the
      // code of the point that goes.
      {"a fold on the right",
       {{0, 0, 10100}, {4, 2, 10200}, {2, 2, 10300}, {6, 0, 10400}},
       {{0, 0, 10100}, {3, 1.5f, 10200}, {6, 0, 10400}}},
      {"a fold on the left",
       {{-6, 0, -10400}, {-2, 2, -10300}, {-4, 2, -10200}, {0, 0}},
       {{-6, 0, -10400}, {-3, 1.5f, -10200}, {0, 0}}},
      {"a fold whose segments do not cross stays",
       {{0, 0, 10100}, {4, 2, 10200}, {3, 5, 10300}, {6, 6, 10400}},
       {{0, 0, 10100}, {4, 2, 10200}, {3, 5, 10300}, {6, 6, 10400}}},
      {"a doubled point",
       {{0, 0, 10100}, {1, 1, 10200}, {1.0005f, 1.0005f, 10300}, {2, 0, 10400}},
       {{0, 0, 10100}, {1.0005f, 1.0005f, 10200}, {2, 0, 10400}}},
      // A covering's end laid square under line 0's last piece, its two points 0.001 apart at one
      // height: the outer one stays, as line 0 ends there.
      {"a covering's end under line 0's last millimetre",
       {{0, G}, {9.0878f, 101.9326f, 60003}, {10.4404f, 102.6091f, 80100}, {10.4414f, 102.6091f, 80101}},
       {{0, G}, {9.0878f, 101.9326f, 60003}, {10.4414f, 102.6091f, 80100}}},
      // A plaster beside a wall at line 0's end: the pair under the wall (its top at the wall's top)
      // and the pair under line 0's last, shorter piece beyond the wall's top, which starts inward
      // of the wall's pair and was drawn to where it leaves the ground, 0.9 mm beyond their crossing
      // at (6.5103010, 103.7808710). Cut at the crossing, the fold leaves the crossing and that end
      // one point: the end stays with the wall pair's code.
      {"a fold cut a millimetre inward of the point beyond it",
       {{0, G}, {6.3102903f, 102.6876373f, 60000}, {6.5102911f, 102.7876358f, 60001},
        {6.5103021f, 103.8876114f, 80100}, {6.4216251f, 103.7214584f, 80101}, {6.5111814f, 103.7814636f, 81100}},
       {{0, G}, {6.3102903f, 102.6876373f, 60000}, {6.5102911f, 102.7876358f, 60001},
        {6.5111814f, 103.7814636f, 80100}}},
      {"a fold next to a gap point is no crossing",
       {{0, G}, {4, 2, 10200}, {2, 2, 10300}, {6, 0, 10400}},
       {{0, G}, {4, 2, 10200}, {2, 2, 10300}, {6, 0, 10400}}},
  };
  // Each case as given and mirrored onto the other side: the same points go and stay.
  for (const Case& c : cases) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (mirrored ? ", mirrored" : ""));
      vnt_test::Line line(mirrored ? Mirrored(c.in) : c.in, lSfLayerIdMake(1, kSfSoilCutPlasterLine));
      vSfXsBuildRemoveFolds(line.line);
      ExpectRows(line.line, mirrored ? Mirrored(c.out) : c.out);
    }
  }
}

// A line 0 high above everything from -60 to 60: it takes no rock away.
vnt_test::Line HighSurface(double height) {
  return vnt_test::Line({{-60, static_cast<float>(height)}, {0, static_cast<float>(height)},
                         {60, static_cast<float>(height)}});
}

// The erosion covering `right` (the right side, mirrored across a gap) followed over a rock whose top
// runs through `rockTop` on the right outward (mirrored on the left), every height raised by `shift`
// (`right` and `followed` come raised), under a line 0 that takes no rock away: it reads `followed`.
// Each ring of `boulders` (corners in order, raised by shift too) is a further part of the rock body.
using Ring = std::vector<std::pair<double, double>>;
void ExpectFollowedOverRock(const std::vector<std::pair<double, double>>& rockTop, const std::vector<P>& right,
                            const std::vector<P>& followed, double shift, const std::vector<Ring>& boulders = {}) {
  std::vector<GeoPoint2d> outline = {{60, shift - 20}};
  for (auto it = rockTop.rbegin(); it != rockTop.rend(); ++it) outline.push_back({it->first, it->second + shift});
  for (const auto& [x, y] : rockTop) outline.push_back({-x, y + shift});
  outline.push_back({-60, shift - 20});
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  GrPolygon* rock = vnt_test::AddRegion(regions.get(), 6, outline);
  for (const Ring& ring : boulders)
    for (size_t k = 0; k < ring.size(); ++k) {
      const GeoPoint3d at{ring[k].first, ring[k].second + shift, 0};
      if (k == 0) LiLineAddPInvisible(rock, nullptr, at);
      else LiLineAddP(rock, nullptr, at);
    }
  const vnt_test::Line line0 = HighSurface(50 + shift);
  vnt_test::Line line(vnt_test::AcrossAGap(right), lSfLayerIdMake(1, kSfErosionLine));
  vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
  ExpectRows(line.line, vnt_test::AcrossAGap(followed), 5e-4f);
}

// A covering's right side followed over a rock whose top runs through the corners given.
struct FollowedCase {
  const char* what;
  std::vector<std::pair<double, double>> rockTop;  // the right side's corners, outward
  std::vector<P> right, followed;                  // the right side, outward
};

// ExpectFollowedOverRock for each case, where the section lies and raised by 900 and 1500.
template <size_t N>
void ExpectEachFollowedOverRock(const FollowedCase (&cases)[N], const std::vector<Ring>& boulders = {}) {
  for (double shift : {0.0, 900.0, 1500.0})
    for (const FollowedCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      auto raised = [shift](const std::vector<P>& rows) { return Raised(rows, shift); };
      ExpectFollowedOverRock(c.rockTop, raised(c.right), raised(c.followed), shift, boulders);
    }
}

// A covering that dips into rock: its points in rock go, the last one moves up to where the covering
// leaves the rock, and the rock surface between is spliced in with codes rising from the point inside.
// So too where the covering runs over two points out of rock before it dips (a plaster starting on the
// ground beyond a slope top, over a wave of the rock): each side is followed to its outer end.
TEST(PlasterParts, ACoveringFollowsTheRockSurface) {
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6,
                      {{-60, -20}, {60, -20}, {60, 30}, {3.5, 4.2}, {2.5, 4}, {-2.5, 4}, {-3.5, 4.2}, {-60, 30}});
  const std::vector<P> right = {{1, 5, 10100}, {2, 3, 10200}, {3, 3, 10300}, {4, 3, 10400}, {5, 5, 10500},
                                {6, 6, 10600}};
  // (5, 5)-(4, 3) leaves the rock where the rock top from (3.5, 4.2) rises 25.8 over 56.5.
  const double k = 25.8 / 56.5;
  const float x = static_cast<float>((9.2 - 3.5 * k) / (2 - k));  // 2x - 5 = 4.2 + k (x - 3.5)
  const float y = 2 * x - 5;
  const std::vector<P> followed = {{1, 5, 10100},  {2.5f, 4, 10101}, {3.5f, 4.2f, 10102}, {x, y, 10103},
                                   {5, 5, 10500},  {6, 6, 10600}};
  const vnt_test::Line line0 = HighSurface(50);
  for (bool behindTwoOut : {false, true}) {
    SCOPED_TRACE(behindTwoOut ? "behind two points out of rock" : "from its inner end");
    std::vector<P> right2 = right, followed2 = followed;
    if (behindTwoOut) {
      right2.insert(right2.begin(), {0.5f, 5.5f, 10050});
      followed2.insert(followed2.begin(), {0.5f, 5.5f, 10050});
    }
    vnt_test::Line line(vnt_test::AcrossAGap(right2), lSfLayerIdMake(1, kSfSoilCutPlasterLine));
    vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
    ExpectRows(line.line, vnt_test::AcrossAGap(followed2), 2e-4f);
  }

  // Without rock or without line 0 nothing changes.
  const std::vector<P> in = vnt_test::AcrossAGap(right);
  for (bool rock : {false, true}) {
    vnt_test::Line plain(in, lSfLayerIdMake(1, kSfSoilCutPlasterLine));
    vSfXsBuildFollowRockRegion(plain.line, rock ? regions.get() : nullptr, rock ? nullptr : line0.line);
    ExpectRows(plain.line, in);
  }
}

// Rock the cut takes away is no rock to follow: a ditch cut 0.5 into rock whose top lies at 4, and a
// covering 0.5 under line 0 dipping into the rock there. The covering follows what the cut leaves:
// line 0 itself along the ditch, where the rock rose above it, and the rock top beyond, from where
// line 0 rises through it to where the covering leaves the rock. Following the rock top as the rock
// region holds it, it would run 0.5 above the ditch's bottom.
TEST(PlasterParts, ACoveringFollowsTheRockTheCutLeavesAndNeverRisesAboveLine0) {
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6, vnt_test::Box(-60, -20, 60, 4));
  const std::vector<P> ditch = {{2, 6, 10100}, {4, 3.5f, 10200}, {6, 3.5f, 10300}, {8, 6, 10400}, {10, 6, 10500}};
  std::vector<P> surface = Mirrored(ditch);
  surface.push_back({0, 6});
  surface.insert(surface.end(), ditch.begin(), ditch.end());
  const vnt_test::Line line0(surface);
  const std::vector<P> right = {{2, 5.5f, 10100}, {4, 3, 10200}, {6, 3, 10300}, {8, 5.5f, 10400}, {9, 5.5f, 10500}};
  // Line 0 meets the rock top at 3.6 and 6.4; the covering (6, 3)-(8, 5.5) leaves the rock at (6.8, 4).
  const std::vector<P> followed = {{2, 5.5f, 10100},   {3.6f, 4, 10101}, {4, 3.5f, 10102}, {6, 3.5f, 10103},
                                   {6.4f, 4, 10104},   {6.8f, 4, 10105}, {8, 5.5f, 10400}, {9, 5.5f, 10500}};
  const std::vector<P> in = vnt_test::AcrossAGap(right);
  const std::vector<P> out = vnt_test::AcrossAGap(followed);
  vnt_test::Line line(in, lSfLayerIdMake(1, kSfErosionLine));
  vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
  ExpectRows(line.line, out, 2e-4f);
}

// Where a covering leaves the rock at the rock's highest stretch (the top of a cut through rock under
// a thin soil), its point in rock moves up to that stretch; where its next point lies within rounding
// under the rock surface (out of rock as tested, yet the segment to it wholly in rock), the point in
// rock goes: no point of the covering stays inside the rock.
TEST(PlasterParts, ACoveringLeavesTheRockAtItsHighestStretch) {
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6, {{-60, -20}, {60, -20}, {60, 0}, {5, 4}, {-5, 4}, {-60, 0}});
  const vnt_test::Line line0 = HighSurface(50);
  const struct {
    const char* what;
    float qHeight;           // of the point outward of the one in rock
    std::vector<P> followed;  // the right side
  } cases[] = {
      {"5 cm above the rock", 4.05f,
       {{1, 4.5f, 10100}, {3.19512f, 4, 10101}, {3.2f, 4.05f, 10300}, {4, 4.05f, 10400}}},
      {"a rounding under the rock", 4.0f - 2.2e-6f, {{1, 4.5f, 10100}, {3.2f, 4.0f - 2.2e-6f, 10300}, {4, 4.05f, 10400}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<P> right = {{1, 4.5f, 10100}, {3, 2, 10200}, {3.2f, c.qHeight, 10300}, {4, 4.05f, 10400}};
    const std::vector<P> in = vnt_test::AcrossAGap(right);
    const std::vector<P> out = vnt_test::AcrossAGap(c.followed);
    vnt_test::Line line(in, lSfLayerIdMake(1, kSfErosionLine));
    vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
    ExpectRows(line.line, out, 2e-4f);
  }
}

// A covering climbing 1:2 from (8, 1) to the foot of its end step (10, 2) and up it to its outer end
// (10, 3.5) passes over a rock that steps up at 9.2 to 2.2, rises to a crest (9.7, 2.4) and falls 1.5:1
// beyond it: it enters the rock at the step and leaves it on its piece up to the foot, at (9.975,
// 1.9875), 0.41 under the crest. It leaves the rock at the crest and runs level from there to the end
// step, which it meets at (10, 2.4), the foot's code kept: followed down the rock to where it leaves
// it and on up to the foot and the step, it drew a notch 0.41 deep that line 0 above has not. Where
// the rock steps straight down from the crest, the covering goes down the step's face to its laid line
// at (9.7, 1.85) and on along it to the end step, as the rock draws it. Both sides alike, where they
// lie and raised.
TEST(PlasterParts, ACoveringLeavingTheRockJustBeforeItsEndStepRunsLevelFromTheCrest) {
  const FollowedCase cases[] = {
      {"the crest over the step's foot",
       {{0, 0}, {9.2, 0}, {9.2, 2.2}, {9.7, 2.4}, {10.3, 1.5}, {60, 1.5}},
       {{8, 1, 10100}, {9.5f, 1.75f, 10101}, {10, 2, 10200}, {10, 3.5f, 10300}},
       {{8, 1, 10100}, {9.2f, 1.6f, 10101}, {9.2f, 2.2f, 10102}, {9.7f, 2.4f, 10103}, {10, 2.4f, 10200},
        {10, 3.5f, 10300}}},
      {"the rock stepping down from the crest",
       {{0, 0}, {9.2, 0}, {9.2, 2.2}, {9.7, 2.4}, {9.7, 1.5}, {60, 1.5}},
       {{8, 1, 10100}, {9.5f, 1.75f, 10101}, {10, 2, 10200}, {10, 3.5f, 10300}},
       {{8, 1, 10100}, {9.2f, 1.6f, 10101}, {9.2f, 2.2f, 10102}, {9.7f, 2.4f, 10103}, {9.7f, 1.85f, 10104},
        {10, 2, 10200}, {10, 3.5f, 10300}}},
  };
  ExpectEachFollowedOverRock(cases);
}

// A covering that enters the rock beyond a valley of it: the rock's top lies at 4 with a valley down to
// (2.5, 2) between 2 and 3, and the covering's piece from (2.3, 4.5), above the valley's inner flank,
// to (2.9, 3.4), in the rock, crosses the outer flank at (2.86571, 3.46286). The covering keeps its
// piece down to that crossing and follows the rock from there up to where it leaves the rock on the
// rock's top, rather than dropping from (2.3, 4.5) onto the valley's bottom and climbing the flank
// back, a notch 2.3 deep that the covering never had. Both sides alike, where they lie and raised.
TEST(PlasterParts, ACoveringEnteringTheRockBeyondAValleyMeetsItWhereItEnters) {
  const std::vector<P> right = {{1, 5, 10100}, {2.3f, 4.5f, 10200}, {2.9f, 3.4f, 10300}, {4, 5, 10400}};
  const std::vector<P> followed = {{1, 5, 10100},       {2.3f, 4.5f, 10200},     {2.86571f, 3.46286f, 10201},
                                   {3, 4, 10202},       {3.3125f, 4, 10203},     {4, 5, 10400}};
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    auto raised = [shift](const std::vector<P>& rows) { return Raised(rows, shift); };
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), 6,
                        {{-60, shift - 20}, {60, shift - 20}, {60, shift + 4}, {3, shift + 4}, {2.5, shift + 2},
                         {2, shift + 4}, {-2, shift + 4}, {-2.5, shift + 2}, {-3, shift + 4}, {-60, shift + 4}});
    const vnt_test::Line line0 = HighSurface(50 + shift);
    vnt_test::Line line(vnt_test::AcrossAGap(raised(right)), lSfLayerIdMake(1, kSfSoilCutPlasterLine));
    vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
    ExpectRows(line.line, vnt_test::AcrossAGap(raised(followed)), 5e-4f);
  }
}

// A covering's piece from p, in rock, to q, which lies on the rock's top (at 4 at offset 6), both as
// drawn and one single-precision step under it: whether the crossing at q itself is found then turns on
// how the heights round, and another crossing of the piece lies far inward of q. Where the piece just
// inward of q lies in rock, the covering leaves the rock at q and follows the rock's top up to it;
// it must not, with q a step under the top, leave the rock on the far flank of a valley under the
// piece (2.78873, 3.15493) and run from there to q through the rock, up to 0.79 under its top. Over the
// valley itself its piece lies above the rock, from (2.24691, 3.01235) to (2.78873, 3.15493), and keeps
// to it there rather than dropping to the valley's bottom (2.5, 2) a metre under it. Where the
// piece just inward of q runs above the rock, q only touches it and the covering leaves the rock where
// its piece comes out of it (3.27273, 3) and keeps its piece from there, rather than following the
// rock under its piece up to q (doubling q where q lies on the top). Both sides alike, where they lie and
// raised.
TEST(PlasterParts, ACoveringWhoseNextPointTouchesTheRockLeavesItAsThePieceInwardOfItLies) {
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> rockTop;  // the right side's corners, outward
    std::vector<P> right, followed;                  // q, the third point, comes in at the rock's top
  } cases[] = {
      {"in rock inward of q, over a valley of the rock",
       {{2, 4}, {2.5, 2}, {3, 4}, {60, 4}},
       {{1, 4.5f, 10100}, {2.2f, 3, 10200}, {6, 4, 10300}, {7, 5, 10400}},
       {{1, 4.5f, 10100},
        {2, 4, 10101},
        {2.246914f, 3.012346f, 10102},
        {2.788732f, 3.154930f, 10103},
        {3, 4, 10104},
        {6, 4, 10300},
        {7, 5, 10400}}},
      {"above the rock inward of q, the rock rising to q",
       {{5, 3}, {6, 4}, {60, 4}},
       {{1, 3.5f, 10100}, {3, 2.9f, 10200}, {6, 4, 10300}, {7, 5, 10400}},
       {{1, 3.5f, 10100}, {3.27273f, 3, 10101}, {6, 4, 10300}, {7, 5, 10400}}},
  };
  for (double shift : {0.0, 900.0, 1500.0}) {
    for (const auto& c : cases) {
      for (bool stepUnder : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift << (stepUnder ? ", q a step under" : ""));
        auto raised = [&](std::vector<P> rows) {
          for (P& r : rows) r.height = static_cast<float>(r.height + shift);
          for (P& r : rows)
            if (r.code == 10300 && stepUnder) r.height = std::nextafter(r.height, 0.0f);
          return rows;
        };
        ExpectFollowedOverRock(c.rockTop, raised(c.right), raised(c.followed), shift);
      }
    }
  }
}

// A covering laid under the rock's top (at 4) across a narrow valley of the rock between 4 and 4.4,
// down to (4.2, 2.5) or, shallower, to (4.2, 3.8). Where the valley's bottom lies under the covering's
// piece, the covering lies above the rock over the valley: it keeps its piece there, from where the
// valley's inner flank goes under it to where the outer flank comes back over it, both where it leaves
// the rock further out (at (6.5, 4)) and where its end lies in the rock (on the rock's top at 6);
// the rock's surface spliced in there would take the valley's bottom, up to 1 under the piece, a notch
// the covering never had. Where the valley's bottom lies over the piece, the covering is in rock there
// and follows the valley. And a covering stepping down into the rock at (2, 3), 0.5 under it,
// whose piece before that passes through the rock's corner (1.5, 4) where the valley's flank starts:
// it keeps its next piece from where that flank goes under it (2.33333, 3.16667), not from the corner,
// which lies on the covering only as single precision has it at each height. Both sides alike, where
// they lie and raised by 900 and 1500.
TEST(PlasterParts, ACoveringOverANarrowValleyOfTheRockKeepsItsPieceWhereItLiesAboveTheRock) {
  const std::vector<std::pair<double, double>> deep = {{4, 4}, {4.2, 2.5}, {4.4, 4}, {60, 4}};
  const FollowedCase cases[] = {
      {"leaving the rock beyond a deep valley", deep,
       {{1, 4.5f, 10100}, {2, 3.5f, 10200}, {6, 3.5f, 10300}, {7, 4.5f, 10400}},
       {{1, 4.5f, 10100},
        {4, 4, 10101},
        {4.066667f, 3.5f, 10102},
        {4.333333f, 3.5f, 10103},
        {4.4f, 4, 10104},
        {6.5f, 4, 10105},
        {7, 4.5f, 10400}}},
      {"ending in the rock beyond a deep valley", deep,
       {{1, 4.5f, 10100}, {6, 3.5f, 10200}},
       {{1, 4.5f, 10100},
        {3.5f, 4, 10101},
        {4, 4, 10102},
        {4.013699f, 3.897260f, 10103},
        {4.376623f, 3.824675f, 10104},
        {4.4f, 4, 10105},
        {6, 4, 10200}}},
      {"leaving the rock beyond a shallow valley",
       {{4, 4}, {4.2, 3.8}, {4.4, 4}, {60, 4}},
       {{1, 4.5f, 10100}, {2, 3.5f, 10200}, {6, 3.5f, 10300}, {7, 4.5f, 10400}},
       {{1, 4.5f, 10100}, {4, 4, 10101}, {4.2f, 3.8f, 10102}, {4.4f, 4, 10103}, {6.5f, 4, 10104}, {7, 4.5f, 10400}}},
      {"stepping down into the rock through the corner where a valley starts",
       {{1.5, 4}, {3, 2.5}, {4, 5}, {60, 5}},
       {{1, 5, 10100}, {2, 3, 10200}, {8, 6, 10300}},
       {{1, 5, 10100},
        {1.5f, 4, 10101},
        {2.333333f, 3.166667f, 10102},
        {3.5f, 3.75f, 10103},
        {4, 5, 10104},
        {6, 5, 10105},
        {8, 6, 10300}}},
  };
  ExpectEachFollowedOverRock(cases);
}

// A covering laid along the rock's top (falling 1:10 to 5.6 at 5) past a step of the rock falling 2.1
// outward as a face 6.9 mm wide: its point at 5.0066, 0.66 mm under the step's top, lies within the
// face's offsets and under its top, on the face as the step reads it and so in the rock, though the
// face as drawn leans a hair inward of it; the covering's next piece rises out over the ground the
// step falls to and meets the rock surface nowhere. The covering leaves the rock at that point: it
// comes along the rock's top to the step's top and on to the point, not down the face to the step's
// foot (5.0069, 3.5) and back up to the next point, a notch 2.1 deep. Both sides alike, where they
// lie and raised by 900 and 1500.
TEST(PlasterParts, ACoveringPassingTheTopOfARockStepDrawnAsAFaceLeavesTheRockThere) {
  const FollowedCase cases[] = {
      {"a step 2.1 down as a face 6.9 mm wide",
       {{1, 6}, {5, 5.6}, {5.0069, 3.5}, {60, 3}},
       {{4, 5.7f, 10100}, {5.0066f, 5.59934f, 10200}, {5.2f, 5.7f, 10300}, {6.5f, 6.35f, 10400}},
       {{4, 5.7f, 10100}, {5, 5.6f, 10101}, {5.0066f, 5.59934f, 10102}, {5.2f, 5.7f, 10300}, {6.5f, 6.35f, 10400}}},
  };
  ExpectEachFollowedOverRock(cases);
}

// A cut face (line 0 rising 1:2) whose slope top stands over a V of the rock 1.9 mm wide and 6 cm deep
// under it, the rock's face falling through line 0 a millimetre inward of the slope top (at a slope of
// 51:1, a face 4 cm wide) and rising again 86:1 through it 0.9 mm outward: the foot of a step of the
// ground drawn as a face, the ground rising again right beyond it. A plaster laid from the slope top
// 0.2 under the slope beyond lies in the rock the cut leaves (line 0 itself, where the rock stands
// over it) and follows it: the V's mouth under line 0, a steep face down and one up within a face's
// width, is a step down and straight back up as faces are read, so the plaster runs across it along
// line 0, through the point 0.9 mm beyond the slope top where the rock rises through line 0 (no
// double of the top), and on along line 0 to where the rock falls under the plaster. Both sides
// alike, where they lie and raised by 900.
TEST(PlasterParts, ACoveringStartingOverANarrowVOfTheRockRunsAcrossItsMouth) {
  const std::vector<std::pair<double, double>> rockTop = {{0, 8},      {4.96, 4.5}, {5.0002, 2.44},
                                                          {5.0102, 3.3}, {7, 3.3},    {8, 2}, {60, 2}};
  const std::vector<P> line0Right = {{0, 0}, {5, 2.5f, 60000}, {12, 6, 80100}};
  const std::vector<P> right = {{5, 2.5f, 60000}, {5.0894f, 2.3211f, 60001}, {12.0894f, 5.8211f, 80100}};
  const std::vector<P> followed = {{5, 2.5f, 60000},      {5.000903f, 2.500452f, 60001}, {5.0102f, 2.5051f, 60002},
                                   {6.6f, 3.3f, 60003},   {7, 3.3f, 60004},              {7.013111f, 3.282956f, 60005},
                                   {12.0894f, 5.8211f, 80100}};
  for (double shift : {0.0, 900.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    std::vector<GeoPoint2d> outline = {{60, shift - 20}};
    for (auto it = rockTop.rbegin(); it != rockTop.rend(); ++it) outline.push_back({it->first, it->second + shift});
    for (const auto& [x, y] : rockTop) outline.push_back({-x, y + shift});
    outline.push_back({-60, shift - 20});
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), 6, outline);
    const vnt_test::Line line0(vnt_test::BothSides(Raised(line0Right, shift)));
    vnt_test::Line line(vnt_test::AcrossAGap(Raised(right, shift)), lSfLayerIdMake(1, kSfSoilCutPlasterLine));
    vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
    ExpectRows(line.line, vnt_test::AcrossAGap(Raised(followed, shift)), 5e-4f);
  }
}

// A covering whose outer end lies in the rock (drawn on under a face of rock and clipped inside the
// rock, at the plaster or at the section's edge): its points in rock go and its end stands on the
// rock's top at its offset, the covering running from where it enters the rock along the rock surface
// out to it, the points laid in with codes rising outward, the end with its own. The rock's top lies
// at 4 from -5 to 5 and falls to 0 at 60. Both sides alike, where they lie and raised; the end never
// stays inside the rock.
TEST(PlasterParts, ACoveringWhoseEndLiesInTheRockEndsOnItsTop) {
  const struct {
    const char* what;
    std::vector<P> right, followed;  // the right side, x and y of the rock's top where it falls
  } cases[] = {
      {"entering the rock from above it, its end beyond the rock's highest stretch",
       {{1, 4.5f, 10100}, {3, 2, 10200}, {6, 3, 10300}},
       {{1, 4.5f, 10100}, {8.0f / 3, 4, 10101}, {5, 4, 10102}, {6, 4 - 4.0f / 55, 10300}}},
      {"from a point on the rock's top, its end under the highest stretch",
       {{1, 4, 10100}, {3, 2, 10200}, {4.5f, 3, 10300}},
       {{1, 4, 10100}, {4.5f, 4, 10300}}},
      // The straight line from (1, 4.5) to the end, over the point in rock that goes, reaches the
      // rock only beyond the highest stretch's corner (5, 4): the covering comes down onto the rock
      // from (1, 4.5) by that corner, not past it to where that line meets the falling rock top.
      {"entering the rock from above it, its end just under the falling rock top",
       {{1, 4.5f, 10100}, {3, 2, 10200}, {6, 3.9f, 10300}},
       {{1, 4.5f, 10100}, {5, 4, 10101}, {6, 4 - 4.0f / 55, 10300}}},
  };
  for (double shift : {0.0, 1500.0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      auto raised = [shift](const std::vector<P>& rows) { return Raised(rows, shift); };
      vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
      vnt_test::AddRegion(regions.get(), 6, {{-60, shift - 20}, {60, shift - 20}, {60, shift}, {5, 4 + shift},
                                             {-5, 4 + shift}, {-60, shift}});
      const vnt_test::Line line0 = HighSurface(50 + shift);
      vnt_test::Line line(vnt_test::AcrossAGap(raised(c.right)), lSfLayerIdMake(1, kSfErosionLine));
      vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
      ExpectRows(line.line, vnt_test::AcrossAGap(raised(c.followed)), 5e-4f);
    }
  }
}

// The erosion covering `right` (the right side, mirrored across a gap) followed over a rock whose top
// runs through `rockTop` on the right outward (mirrored on the left) under the line 0 `surface` (both
// sides), every height raised by `shift`: it reads `followed`.
void ExpectFollowedUnderLine0(const std::vector<std::pair<double, double>>& rockTop, const std::vector<P>& surface,
                              const std::vector<P>& right, const std::vector<P>& followed, double shift) {
  auto raised = [shift](const std::vector<P>& rows) { return Raised(rows, shift); };
  std::vector<GeoPoint2d> outline = {{30, shift + 80}};
  for (auto it = rockTop.rbegin(); it != rockTop.rend(); ++it) outline.push_back({it->first, it->second + shift});
  for (const auto& [x, y] : rockTop)
    if (x != 0.0) outline.push_back({-x, y + shift});
  outline.push_back({-30, shift + 80});
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 6, outline);
  const vnt_test::Line line0(vnt_test::BothSides(raised(surface)), lSfLayerIdMake(1, 0));
  vnt_test::Line line(vnt_test::AcrossAGap(raised(right)), lSfLayerIdMake(1, kSfErosionLine));
  vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
  ExpectRows(line.line, vnt_test::AcrossAGap(raised(followed)), 5e-4f);
}

// A covering whose outer end lies in the rock at the offset where line 0 ends, the rock there cut by
// line 0, which rises 1:2 from the ditch's bottom (4, 99); the covering is laid 0.3 under it. Where
// line 0's cut face ends on the face of a step of the ground and the rock (2.9 m down at 10 m, line
// 0's end at (10, 102) on the rock step's face, the rock's top rising 1:1 to (10, 102.4) over it), the
// covering enters the rock at (8.6, 101), follows it to line 0 at (9.2, 101.6) and along line 0 to the
// rock's vertical piece, which it meets from inward at line 0's end, and ends there, not going down the
// step to its foot (10, 99.5) and back up. So does a covering that enters the rock (at (9.6, 101.5))
// where the rock's next point outward is the step's top (10, 101.9), 0.1 under line 0's end: its end
// stands on that top, and the rock's foot, the next point of the rock line at that offset, stays out.
// Where line 0 ends at the section's edge (30 m) 0.2 under the rock's end there (a cut face up a valley
// side so steep that it never reaches the ground, the rock's top rising 0.8), the rock surface the cut
// leaves is line 0 out to its end: the covering ends on line 0's end (30, 112), not on the rock's own
// height at the edge (30, 112.2) over line 0. Where line 0 ends at the foot of a wall of the ground
// whose rock rises at that offset from (10, 101) to (10, 103.85), over line 0's end, and the covering
// laid under the cut face ends on the wall's face at (10, 101.7), its last piece wholly above the rock
// (which dips into a pocket 1 deep at 9.6 under it): that end stands on the rock surface, however a
// point on the rock polygon's edge is read. The covering stays as laid, not taken down the face to its
// foot and through the rock's pocket, 1.5 under it. Where line 0 ends (10, 102) on a steep face of the
// rock 9.8 mm wide, falling 0.9 outward from its top (9.9906, 102.5) to its foot (10.0004, 101.6), the
// covering laid 0.5 under line 0 enters the rock at (7.985, 100.492), follows it up to line 0 at
// (8.983, 101.492) and along line 0 to where line 0 crosses the face (9.996067, 101.997925), and its
// end stands on the face at line 0's end's offset, at 101.636735: not at the height of the face's foot
// 0.4 mm outward, a point within the offsets' tolerance whose height lies 0.037 lower, inside the rock.
// Both sides alike, where they lie and raised.
TEST(PlasterParts, ACoveringEndingWhereTheRockStandsVerticallyEndsWhereItMeetsItFromInward) {
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> rockTop;  // the right side's corners, outward
    std::vector<P> surface, right, followed;          // line 0, the covering and the result, right side
  } cases[] = {
      {"line 0 ending on a step of the ground and the rock",
       {{0, 92.4}, {10, 102.4}, {10, 99.5}, {30, 99.5}},
       {{0, 99.5f}, {4, 99, 40100}, {10, 102, 60000}},
       {{4, 98.7f, 40101}, {10, 101.7f, 60001}},
       {{4, 98.7f, 40101}, {8.6f, 101, 40102}, {9.2f, 101.6f, 40103}, {10, 102, 60001}}},
      {"the rock's step right beyond where the covering enters the rock, under line 0's end",
       {{0, 91.9}, {10, 101.9}, {10, 99.5}, {30, 99.5}},
       {{0, 99.5f}, {4, 99, 40100}, {10, 102, 60000}},
       {{4, 98.7f, 40101}, {10, 101.7f, 60001}},
       {{4, 98.7f, 40101}, {9.6f, 101.5f, 40102}, {10, 101.9f, 60001}}},
      {"line 0 ending at the section's edge under the rock's end",
       {{0, 88.2}, {30, 112.2}},
       {{0, 99.5f}, {4, 99, 40100}, {30, 112, 50100}},
       {{4, 98.7f, 40101}, {30, 111.7f, 60001}},
       {{4, 98.7f, 40101}, {28.333333f, 110.866667f, 40102}, {29.333333f, 111.666667f, 40103}, {30, 112, 60001}}},
      {"the covering's end on the face of a wall's rock at line 0's end, the rock inward below it",
       {{0, 96}, {9.2, 101}, {9.6, 100}, {10, 101}, {10, 103.85}, {30, 104}},
       {{0, 99.5f}, {4, 99, 40100}, {10, 102, 60000}},
       {{4, 98.7f, 40101}, {10, 101.7f, 60001}},
       {{4, 98.7f, 40101}, {10, 101.7f, 60001}}},
      {"line 0 ending on a steep face of the rock 0.4 mm inward of its foot",
       {{0, 92.5}, {9.9906, 102.5}, {10.0004, 101.6}, {30, 101.6}},
       {{0, 99.5f}, {4, 99, 40100}, {10, 102, 60000}},
       {{4, 98.5f, 40101}, {10, 101.5f, 60001}},
       {{4, 98.5f, 40101}, {7.984976f, 100.492485f, 40102}, {8.983095f, 101.491547f, 40103},
        {9.9906f, 101.9953f, 40104}, {9.996067f, 101.997925f, 40105}, {10, 101.636735f, 60001}}},
  };
  for (double shift : {0.0, 1500.0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      ExpectFollowedUnderLine0(c.rockTop, c.surface, c.right, c.followed, shift);
    }
  }
}

// A covering whose outer end stands on the face of a wall of the rock rising from line 0's end, as a
// side cut on the vertical through that end leaves it: line 0 rises 1:2 from the ditch's bottom (4, 99)
// to its end (10, 102), the covering laid 0.3 under it ends on the wall's face at (10, 101.7), and the
// rock rises at 10 to 101.85 (0.15 over the end) or to 102.4 (over line 0's end). Under the covering's
// last piece the rock has a valley 1 deep at 7, the wall's foot at 97; or, 1.4 under the covering's
// inner point, it steps up at 4.4 to 3 mm under the covering and climbs beside it to the wall's foot
// 0.13 under the end (a step of the rock beside a wall at line 0's end, as the erosion protection meets
// them). The rock's outline holds the end, which the polygon test reads as inside; the end stands on
// the rock's surface, the rock beyond it alone, and the covering stays as laid. Read in rock, the end
// went down to the wall's foot and the covering followed the rock from its inner point (4, 98.7) down
// into the valley, or down 1.45 to the step's foot and up its face again (a notch 1.45 deep and 0.4
// wide), and along to the foot, 0.43 to 5 under line 0's end. Both sides alike, where they lie and
// raised.
TEST(PlasterParts, ACoveringEndingOnTheFaceOfARockWallRisingFromLine0sEndStaysOnIt) {
  const std::vector<P> surface = {{0, 99.5f}, {4, 99, 40100}, {10, 102, 60000}};
  const std::vector<P> covering = {{4, 98.7f, 40101}, {10, 101.7f, 60001}};
  struct Under {
    const char* what;
    std::vector<std::pair<double, double>> rock;  // the rock's top from 0 outward to the wall's foot
  };
  const Under unders[] = {
      {"a valley", {{0, 97}, {6, 97}, {7, 96}, {8, 97}, {10, 97}}},
      {"a step up to 3 mm under the covering", {{0, 97}, {4.1, 97.25}, {4.4, 97.3}, {4.4, 98.897}, {10, 101.57}}},
  };
  for (const Under& under : unders) {
    for (double top : {101.85, 102.4}) {
      std::vector<std::pair<double, double>> rockTop = under.rock;
      rockTop.insert(rockTop.end(), {{10, top}, {30, top}});
      for (double shift : {0.0, 1500.0}) {
        SCOPED_TRACE(testing::Message() << under.what << ", the wall's top " << top << ", heights " << shift);
        ExpectFollowedUnderLine0(rockTop, surface, covering, covering, shift);
      }
    }
  }
}

// The protection under a cut face that ends on the face of a step of the ground and the rock: line 0
// rises 1:2 from the ditch's bottom (5, 9) to its end (11, 12) on the step's face, the ground and the
// rock stepping down there to 9.6 and 9.0, the rock's top rising 1:1 to (11, 12.4) over line 0's end.
// The face laid under line 0 and drawn on to the ground's step enters the rock, follows its top up to
// line 0 at (10.2, 11.6) and ends on line 0's end, and line 1, which follows it, ends there too: neither
// goes down the rock step to its foot (11, 9) and back up at one offset. Both sides alike, where they lie
// and raised.
TEST(Erosion, AFaceEndingOnAStepOfTheGroundAndTheRockEndsOnLine0sEnd) {
  for (double s : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << s);
    const auto at = [s](float x, double y, SfCode code = 0) { return P{x, static_cast<float>(y + s), code}; };
    Road road(false);
    road.Erosion(true, true);
    road.cs.SetCentreHeight(10.0 + s);
    road.cs.AddTheo(0, vnt_test::BothSides({at(0, 10), at(3.5f, 10, 10100), at(5, 9, 40100), at(11, 12, 60000)}));
    road.cs.AddTheo(73, vnt_test::BothSides({at(0, 9.7), at(3, 9.5, 10100)}));  // the pavement's bottom
    road.regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(road.regions.get(), 99,
                        {{-30, s - 20}, {30, s - 20}, {30, s + 9.6}, {11, s + 9.6}, {11, s + 12.6}, {-11, s + 12.6},
                         {-11, s + 9.6}, {-30, s + 9.6}});
    vnt_test::AddRegion(road.regions.get(), 6,
                        {{-30, s - 20}, {30, s - 20}, {30, s + 9.0}, {11, s + 9.0}, {11, s + 12.4}, {0, s + 1.4},
                         {-11, s + 12.4}, {-11, s + 9.0}, {-30, s + 9.0}});
    road.Build();
    const SfCode inward = iSfCodeAddMinor(60000, 2, -1);
    const std::vector<P> face = {at(5, 9, 40100),       at(5.46956f, 8.68696, inward), at(9.4685f, 10.8685, 60100),
                                 at(10.2f, 11.6, 60101), at(11, 12, 60001)};
    ExpectRows(road.cs.Theo(kSfErosionLine), vnt_test::AcrossAGap(face), 5e-4f);
    vSfXsBuildSideSlopes(road.cs.section, nullptr, iSfDbGetCalcTheo(road.cs.db), road.cs.db, 0, 0, nullptr);
    const std::vector<P> line1 = {at(0, 9.7),  at(3, 9.5, 10100), at(3.5f, 10, 10101), at(5, 9, 40100),
                                  at(5.46956f, 8.68696, inward), at(9.4685f, 10.8685, 60100), at(10.2f, 11.6, 60101),
                                  at(11, 12, 60102)};
    ExpectRows(road.cs.Theo(1), vnt_test::BothSides(line1), 5e-4f);
  }
}

// A low steep cut: line 0 climbs 2:1 from the ditch's bottom (5, 10) 0.15 to its end c (5.075, 10.15),
// the slope top, on a ground falling 2.6:1 outward between its points at 4 and 6. Both the
// protection's heights miss the face (the top 0.5 under c, the bottom 1.0 under the centre at 10): it
// is laid LOWSOILCUT's 0.2 under the face, its top T' (5.25389, 10.06056) and its inner end joined to
// the ditch at (5.21639, 9.98557), both beyond line 0's end and 0.2 and 0.38 above the ground there;
// drawn on, it meets nothing. Neither point lies over a point of the ground, which falls away between
// them. The protection ends where it crosses the vertical through line 0's end, under c and in the
// ground: at (5.075, 9.995) in soil; with the rock 0.05 under the ground, on the rock's top there, up
// line 0 from the ditch to where the rock's top crosses it. Both sides alike, at any height, and no
// point of the protection above the ground.
TEST(Erosion, AProtectionsEndBeyondLine0sEndOverAFallingGroundEndsOnTheVertical) {
  const std::vector<GeoPoint2d> ground = {{0, 12.945}, {4, 12.945}, {6, 7.745}, {60, 7.745}};
  const auto groundAt = [&ground](double x) {
    const double u = std::fabs(x);
    for (size_t k = 0; k + 1 < ground.size(); ++k) {
      const GeoPoint2d& a = ground[k];
      const GeoPoint2d& b = ground[k + 1];
      if (u >= a.x && u <= b.x) return a.y + (b.y - a.y) * (u - a.x) / (b.x - a.x);
    }
    return ground.back().y;
  };
  struct Case {
    const char* what;
    double rockDepth;     // under the ground; below 0: no rock
    std::vector<P> rows;  // line 14's right side
  };
  const Case cases[] = {
      {"in soil", -1.0, {{5, 10, 40100}, {5.075f, 9.995f, 60000}}},
      {"the rock 0.05 under the ground", 0.05, {{5, 10, 40100}, {5.06413f, 10.12826f, 40101}, {5.075f, 10.1f, 60000}}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road(false);
      road.cs.SetCentreHeight(10.0 + shift);
      road.Erosion(true, true)->Heights().emplace_back(0.0, 2.5, 0.3, 0.5);
      std::vector<GeoPoint2d> rock;
      for (const GeoPoint2d& g : ground) rock.push_back({g.x, g.y - (c.rockDepth < 0 ? 20.0 : c.rockDepth)});
      AddGroundAndRock(road, ground, rock, shift);
      BuildAndExpectCovering(road, 10.0, {{3.5f, 10.1f, 10100}, {5, 10, 40100}, {5.075f, 10.15f, 60000}}, shift,
                             kSfErosionLine, c.rows);
      for (const P& r : vnt_test::RowsOf(road.cs.Theo(kSfErosionLine))) {
        if (r.height != G) {
          EXPECT_LE(r.height - shift, groundAt(r.offset) + 0.001) << r.offset;
        }
      }
    }
  }
}

// A covering point that lies on the rock surface as single precision holds it, up to 0.0005 under it
// (a crossing computed from points near height 1500 and rounded there), is on the surface and not in
// rock, at any height: the covering stays as it is. A point 0.002 under the surface is in rock, and
// the covering follows the rock up to where it leaves it (the point there takes a code rising from its
// inner neighbour).
TEST(PlasterParts, APointOnTheRockSurfaceWithinRoundingIsNotInRock) {
  const struct {
    double depth;  // of the middle point under the rock surface
    bool followed;
  } cases[] = {{0.0, false}, {0.0002, false}, {0.0004, false}, {0.002, true}};
  for (double shift : {0.0, 1500.0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "heights " << shift << ", depth " << c.depth);
      vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
      // The rock surface rises 1:10 from (0, 4) to (10, 5).
      vnt_test::AddRegion(regions.get(), 6, {{0, shift - 20}, {10, shift - 20}, {10, 5 + shift}, {0, 4 + shift}});
      const std::vector<P> in = {{1, static_cast<float>(5.5 + shift), 10100},
                                 {3, static_cast<float>(4.3 + shift - c.depth), 10200},
                                 {6, static_cast<float>(6 + shift), 10300}};
      vnt_test::Line line(in, lSfLayerIdMake(1, kSfErosionLine));
      const vnt_test::Line line0 = HighSurface(50 + shift);
      vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
      const std::vector<P> rows = vnt_test::RowsOf(line.line);
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(rows[1].code, c.followed ? 10101 : 10200);
      EXPECT_NEAR(rows[1].offset, 3, 0.005);
      EXPECT_NEAR(rows[1].height - shift, 4.3, 0.002);
    }
  }
}

// A cut through rock at the surface: line 0 rises 3:1 up the rock face from the ditch's bottom (6,
// 99.012) to the rock slope top (7.678, 104.046), then 1:2 up the soil to the slope top. The protection's
// face from B' (7.767, 103.867), 0.17 inside the rock, to T' (9.225, 104.595), drawn on inward, meets
// line 0's rock face 0.27 under its top, at (7.58857, 103.77671). The covering is joined to the rock
// slope top instead: through that crossing it would run down the rock face and back up (a notch), and
// its next point would stay inside the rock. It follows the rock from the rock slope top, along the
// rock's top to where the face leaves the rock, no point left inside it. Both sides alike, where they
// lie and raised.
TEST(PlasterParts, ACoveringOverARockCutIsJoinedToTheRockSlopeTop) {
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    const auto at = RowAt(shift);
    const std::vector<P> surface = {at(0, 99.3), at(6, 99.012, 40100), at(7.678, 104.046, 50100),
                                    at(10.135, 105.274, 60000), at(20, 105.274, 70100)};
    const vnt_test::Line line0(vnt_test::BothSides(surface), lSfLayerIdMake(1, 0));
    vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
    std::vector<GeoPoint2d> rock = {{-7.767, 104.04 + shift}, {-60, 103.6 + shift}, {-60, 80 + shift},
                                    {60, 80 + shift},        {60, 103.6 + shift},   {7.767, 104.04 + shift},
                                    {7.678, 104.046 + shift}, {0, 104.5 + shift},   {-7.678, 104.046 + shift}};
    vnt_test::AddRegion(regions.get(), 6, rock);
    const std::vector<P> face = {at(7.767, 103.867, 60099), at(9.225, 104.595, 60000)};
    vnt_test::Line covering(vnt_test::AcrossAGap(face), lSfLayerIdMake(1, kSfErosionLine));
    for (int side : {1, 2}) {
      // The side's points: the left one's run inward from its outer end.
      SfSectionPoint* outer = side == 2 ? pSfSectLineGetLastPt(covering.line) : pSfSectLineGetFirstPt(covering.line);
      SfSectionPoint* inner = pSfSectPtStepIn(outer, side);
      const SfSectionPoint* a = pSfSectLineFindCodeInside(line0.line, side == 2 ? 50100 : -50100, side);
      vSfXsBuildJoinInnerEnd(covering.line, side, outer, inner, a, pSfSectPtStepIn(a, side), true);
    }
    vSfXsBuildFollowRockRegion(covering.line, regions.get(), line0.line);
    // Along the rock's top to where the face leaves the rock at (8.10773, 104.03713), codes rising
    // from the rock slope top's.
    const std::vector<P> followed = {at(7.678, 104.046, 50100), at(7.767, 104.04, 50101),
                                     at(8.10773, 104.03713, 50102), at(9.225, 104.595, 60000)};
    ExpectRows(covering.line, vnt_test::AcrossAGap(followed), 5e-4f);
  }
}

// A covering leaving the rock on a vertical step of it (two points of the rock's top at one offset, 5):
// it goes along the step from the end it meets walking outward to where it leaves it, no farther. At
// the top of a step falling outward the covering's point there stays once, not doubled by the step's
// foot brought in as the top; at the foot of that step it comes down the face to the foot and holds it
// once. From the foot of a step rising outward into the rock above it, it climbs the face to the top
// and follows the top to where it leaves the rock (7.5, 4), not straight from the foot through the
// rock's corner. Coming down onto a step rising outward from a point above its top and 0.0006 inward
// of it (a slope top beside the step, no point of the rock between), it meets the step at its top and
// follows the rock from there, over the rock's points that lie under its laid piece (its point (5.2,
// 3.8) lies inside the rock between them), not down the face to the foot and up again; where its laid
// piece crosses the face below the top, it keeps its laid piece to the face and climbs the face from
// there. Both sides alike, where they lie and raised.
TEST(PlasterParts, ACoveringGoesAlongAVerticalStepOfTheRockFromTheEndItMeets) {
  const std::vector<std::pair<double, double>> fallingAt5 = {{2, 4}, {5, 4}, {5, 1}, {60, 1}};
  const std::vector<std::pair<double, double>> risingAt5 = {{2, 1}, {5, 1}, {5, 4}, {60, 4}};
  const std::vector<std::pair<double, double>> risingAt5Then = {{2, 1}, {5, 1}, {5, 4}, {6, 4}, {7, 5}, {60, 5}};
  const FollowedCase cases[] = {
      {"leaving at the top of a step falling outward", fallingAt5,
       {{1, 4.5f, 10100}, {3, 3, 10200}, {5, 4, 10300}, {7, 4.5f, 10400}},
       {{1, 4.5f, 10100}, {2, 4, 10101}, {5, 4, 10300}, {7, 4.5f, 10400}}},
      {"leaving at the foot of a step falling outward", fallingAt5,
       {{1, 4.5f, 10100}, {3, 3, 10200}, {5, 1, 10300}, {7, 4, 10400}},
       {{1, 4.5f, 10100}, {2, 4, 10101}, {5, 4, 10102}, {5, 1, 10103}, {7, 4, 10400}}},
      {"entering from the foot of a step rising outward", risingAt5,
       {{1, 2, 10100}, {5, 1, 10300}, {7, 3.5f, 10400}, {8, 4.5f, 10500}},
       {{1, 2, 10100}, {5, 1, 10300}, {5, 4, 10301}, {7.5f, 4, 10302}, {8, 4.5f, 10500}}},
      {"coming down onto the top of a step rising outward just beside it", risingAt5Then,
       {{4.9994f, 4.5f, 10100}, {5.2f, 3.8f, 10200}, {8, 5.5f, 10300}},
       {{4.9994f, 4.5f, 10100}, {5, 4, 10101}, {6, 4, 10102}, {7, 5, 10103}, {7.176471f, 5, 10104},
        {8, 5.5f, 10300}}},
      {"crossing the face of a step rising outward below its top", risingAt5,
       {{3, 2.5f, 10100}, {5.5f, 3, 10200}, {8, 5.5f, 10300}},
       {{3, 2.5f, 10100}, {5, 2.9f, 10101}, {5, 4, 10102}, {6.5f, 4, 10103}, {8, 5.5f, 10300}}},
  };
  ExpectEachFollowedOverRock(cases);
  // Two boulders of rock in the soil high over the centre line, between the coverings' inner ends, each
  // a part of the rock body of its own: the rock surface runs over the body from the left edge to the
  // right one and then turns back, over each boulder in turn, inward of the steps at 5 and -5, with a
  // vertical piece at each boulder's side. The coverings meet the steps at 5 and -5 as they do without
  // them, on both sides alike.
  ExpectEachFollowedOverRock(cases, {{{-0.5, 30}, {0.5, 30}, {0.5, 31}, {-0.5, 31}},
                                     {{-0.4, 35}, {0.4, 35}, {0.4, 36}, {-0.4, 36}}});
}

// The same steps of the rock drawn as faces 3 mm wide (from 5 to 5.003): the covering meets the face's
// ends in the order of their offsets and goes along the face from the end it meets walking outward to
// where it leaves it, as along a vertical step: leaving the rock at the top of a face falling outward,
// it keeps no point on the face; leaving it at the foot of that face, it comes down the face to the
// foot and holds it once, coded as the splice codes it (a point on the face reads as on the rock's
// outline, in rock, whatever the heights); entering from the foot of a face rising outward, it climbs
// the face to its top and follows the top to where it leaves the rock, not through the rock's corner.
// A point at the foot's offset of the face falling outward, 2.9 above the foot, reads on the face: the
// covering passing there from the face's top leaves the rock at that point, coded as the splice codes
// it, and is not taken down to the foot and back up.
// Both sides alike, where they lie and raised.
TEST(PlasterParts, ACoveringGoesAlongAStepOfTheRockDrawnAsAFaceFromTheEndItMeets) {
  const std::vector<std::pair<double, double>> fallingAt5 = {{2, 4}, {5, 4}, {5.003, 1}, {60, 1}};
  const std::vector<std::pair<double, double>> risingAt5 = {{2, 1}, {5, 1}, {5.003, 4}, {60, 4}};
  const FollowedCase cases[] = {
      {"leaving at the top of a face falling outward", fallingAt5,
       {{1, 4.5f, 10100}, {3, 3, 10200}, {5, 4, 10300}, {7, 4.5f, 10400}},
       {{1, 4.5f, 10100}, {2, 4, 10101}, {5, 4, 10300}, {7, 4.5f, 10400}}},
      {"leaving at the foot of a face falling outward", fallingAt5,
       {{1, 4.5f, 10100}, {3, 3, 10200}, {5.003f, 1, 10300}, {7, 4, 10400}},
       {{1, 4.5f, 10100}, {2, 4, 10101}, {5, 4, 10102}, {5.003f, 1, 10103}, {7, 4, 10400}}},
      {"entering from the foot of a face rising outward", risingAt5,
       {{1, 2, 10100}, {5, 1, 10300}, {7, 3.5f, 10400}, {8, 4.5f, 10500}},
       {{1, 2, 10100}, {5, 1, 10300}, {5.003f, 4, 10301}, {7.5f, 4, 10302}, {8, 4.5f, 10500}}},
      {"passing beside a face falling outward, over its foot", fallingAt5,
       {{1, 4.5f, 10100}, {3, 4.3f, 10200}, {5, 4, 10300}, {5.003f, 3.9f, 10400}, {7, 4.5f, 10500}},
       {{1, 4.5f, 10100}, {3, 4.3f, 10200}, {5, 4, 10300}, {5.003f, 3.9f, 10301}, {7, 4.5f, 10500}}},
  };
  ExpectEachFollowedOverRock(cases);
}

// The erosion protection of a cut face over a vertical step of the rock (and of the ground), built by
// the stage from the section's line 0, ground body and rock body, both sides alike. Where the rock
// stands over line 0 inward of the step (the cut runs through it there), the rock the cut leaves is
// line 0 itself up to the step: the protection lies on line 0 from the ditch's bottom to the step,
// goes down the step's face to its face as laid and on along it. Read by the step's foot, the rock
// surface brought in would run from the ditch's bottom through the rock to the foot, 2.37 under line
// 0, and back up the face (a step 3 m high); or, the foot lying under the face as laid, the face would
// be kept from where the chord to the foot crosses it, a point of it up to 0.62 inside the rock (a
// step 1 m high at 7.05; a step of the ground and the rock at 8 with line 0 going on beyond it). So too
// over steps drawn as steep faces a centimetre or two wide, where the rock the cut leaves meets line 0
// within 0.0005 of the face's top (the face's top, capped by line 0 a hair inward of where the face
// meets it, no second point beside that one), or has the face's foot within 0.0005 of line 0's last station
// (line 0's cut face ending on the face of a step of the ground and the rock): the protection goes
// down the face itself, from where it leaves line 0, to its face as laid (a point of it 0.037 inside
// the rock where the rock surface cut the corner from line 0 at the face's top to its foot) or to the
// foot (a foot given its height at line 0's offset would lie 0.065 inside the rock), where line 0 ends
// on the face: there the protection ends with line 0, at the rock's foot under line 0's end, instead of
// running on along the rock and out to the ground, 3.9 beyond line 0's end. No check of the sweep finds
// a fault, and the left side mirrors the right to the bit, where the road lies and raised by 1500.
TEST(Erosion, AProtectionOverAStepOfTheRockGoesDownItFromLine0) {
  const std::vector<P> ditchAt6 = {{3.5f, 103.769f, 10100}, {5.6f, 103.772f, 10200}, {6, 102.772f, 40100},
                                   {11.742f, 105.643f, 60000}, {20, 105.643f, 70100}};
  const std::vector<GeoPoint2d> groundOver = {{0, 106}, {11.742, 105.643}, {60, 105.643}};
  const struct Case {
    const char* what;
    double centreHeight;
    std::vector<P> line0;                  // right side
    std::vector<GeoPoint2d> ground, rock;  // their tops on the right, from the centre outward
    std::vector<P> rows;                   // line 14's right side
  } cases[] = {
      {"a step 3 m down at 6.5", 103.769, ditchAt6, groundOver,
       {{0, 103.3}, {6, 103.628}, {6.5, 103.654}, {6.5, 100.654}, {8, 100.728}, {60, 101.8}},
       {{6, 102.772f, 40100}, {6.5f, 103.022f, 40101}, {6.5f, 102.47344f, 40102}, {10.87616f, 104.87467f, 60000},
        {12.27641f, 105.643f, 60001}}},
      {"a step 1 m down at 7.05", 103.769, ditchAt6, groundOver,
       {{0, 103.3}, {7.05, 103.6}, {7.05, 102.6}, {60, 103.1}},
       {{6, 102.772f, 40100}, {7.05f, 103.297f, 40101}, {7.05f, 102.77523f, 40102}, {10.87616f, 104.87467f, 60000},
        {12.27641f, 105.643f, 60001}}},
      {"a step of the ground and the rock at 8", 101.6,
       {{3.5f, 101.69f, 10100}, {5.6f, 101.7f, 10200}, {6, 100.692f, 40100}, {10.5f, 102.942f, 60000},
        {20, 103.0491f, 70100}},
       {{0, 104.5}, {8, 104.3}, {8, 102.5}, {10.5, 102.942}, {60, 103.5}},
       {{0, 102.0}, {6, 102.3}, {8, 102.6}, {8, 99.644}, {60, 100}},
       {{6, 100.692f, 40100}, {8, 101.692f, 40101}, {8, 101.20537f, 40102}, {9.63416f, 102.17368f, 60000},
        {10.939188f, 102.94695f, 60001}}},
      {"a step 2 m down at 7.05 as a face 0.01 wide", 103.769, ditchAt6, groundOver,
       {{0, 103.3}, {7.05, 103.347}, {7.06, 101.3}, {60, 101.8}},
       {{6, 102.772f, 40100}, {7.050244f, 103.29713f, 40101}, {7.052786f, 102.77676f, 40102},
        {10.87616f, 104.87467f, 60000}, {12.27641f, 105.643f, 60001}}},
      {"a step of the ground and the rock at 10.85 as a face 0.02 wide, line 0 ending on it", 101.4,
       {{3.5f, 101.3125f, 10100}, {4.5f, 101.2725f, 10200}, {6, 100.3725f, 40100}, {10.8695f, 102.8073f, 60000},
        {10.87f, 104.249f, 80100}},
       {{0, 104.0}, {10.85, 106.839}, {10.87, 104.249}, {60, 110.0}},
       {{0, 102.0}, {10.85, 105.289}, {10.87, 102.699}, {12, 103.2684}, {60, 104.0}},
       {{6, 100.3725f, 40100}, {10.85f, 102.79755f, 40101}, {10.869166f, 102.80689f, 40102},
        {10.87f, 102.699f, 60001}}},
  };
  for (double shift : {0.0, 1500.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road(false);
      road.cs.SetCentreHeight(c.centreHeight + shift);
      SfErosionPackage* package = road.Erosion(true, true);
      package->Heights().emplace_back(0.0, 2.5, 0.3, 0.5);
      AddGroundAndRock(road, c.ground, c.rock, shift);
      BuildAndExpectCovering(road, c.centreHeight, c.line0, shift, kSfErosionLine, c.rows);
    }
  }
}

// A plaster 0.2 thick on line 0 (its right side's rows) over the ground and the rock of a case, built
// where it lies and raised by 1500 (the centre at 101.6): line 9's right side as the case's rows, the
// left its mirror, and no fault of the sweep's checks.
struct PlasterEndCase {
  const char* what;
  std::vector<GeoPoint2d> ground, rock;  // their tops on the right, from the centre outward
  std::vector<P> rows;                   // line 9's right side
};
void ExpectPlasterEnds(const std::vector<P>& line0Right, const std::vector<PlasterEndCase>& cases) {
  for (double shift : {0.0, 1500.0}) {
    for (const PlasterEndCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      Road road(false);
      road.cs.SetCentreHeight(101.6 + shift);
      road.Plaster(0.2, 0.2);
      AddGroundAndRock(road, c.ground, c.rock, shift);
      BuildAndExpectCovering(road, 101.6, line0Right, shift, kSfSoilCutPlasterLine, c.rows);
    }
  }
}

// A plaster 0.2 thick on a cut face 1:2 from the ditch bottom (6, 100.692) through the slope top c
// (9, 102.192) to line 0's end (10.5, 102.942), on the ground. Its pair under c and the end lies from
// (9.0894, 102.0131) to (10.5894, 102.7631) and is drawn on at 1:2 to the ground. Where the ground
// falls away from line 0's end (1:25), that closes it to the ground 0.41 beyond the end, at (10.9141,
// 102.9255), through the ground between line 0's last piece continued and the ground, as at any cut's
// top. Where it meets rock instead, or ground rising over that piece continued, the plaster ends at
// line 0's end:
// - the rock 0.05 under that ground: the plaster follows the rock the cut leaves, line 0 up to where
//   the rock leaves it (10.4229, 102.9034), then the rock to (10.5, 102.892) under line 0's end (drawn
//   on, it lay in the rock, followed it on to 10.82 and climbed to the ground at 10.91);
// - the ground rising 2 straight up 1 mm beyond line 0's end: it ends under the end, at (10.5,
//   102.7184) (drawn on, it ran under the wall to the ground's top 4.84 beyond line 0's end);
// - the rock 0.05 under the ground and that wall: it ends on the rock under line 0's end (drawn on into
//   the rock, it followed it up the wall and on along it under the ground to 15.23, then to the ground).
// Both sides alike, at any height, and no fault of the sweep's checks.
TEST(Plasters, APlasterEndsWhereLine0Ends) {
  const std::vector<P> line0Right = {{3.5f, 101.69f, 10100}, {5.6f, 101.7f, 10200}, {6, 100.692f, 40100},
                                     {9, 102.192f, 60000},    {10.5f, 102.942f, 80100}};
  const std::vector<GeoPoint2d> falling = {{0, 104.5}, {10.5, 102.942}, {60, 100.942}};
  const std::vector<GeoPoint2d> wall = {{0, 104.5}, {10.5, 102.942}, {10.501, 104.942}, {60, 106.942}};
  auto under = [](const std::vector<GeoPoint2d>& top) {
    std::vector<GeoPoint2d> rock = top;
    for (GeoPoint2d& g : rock) g.y -= 0.05;
    return rock;
  };
  ExpectPlasterEnds(line0Right, {
      {"the ground falling beyond line 0's end", falling, {{0, 80}, {60, 80}},
       {{9, 102.192f, 60000}, {9.08944f, 102.01311f, 60001}, {10.91411f, 102.92548f, 80100}}},
      {"the rock 0.05 under that ground", falling, under(falling),
       {{9, 102.192f, 60000}, {10.42288f, 102.90344f, 60001}, {10.5f, 102.892f, 80100}}},
      {"a wall of the ground 1 mm beyond line 0's end", wall, {{0, 80}, {60, 80}},
       {{9, 102.192f, 60000}, {9.08944f, 102.01311f, 60001}, {10.5f, 102.71839f, 80100}}},
      {"the rock 0.05 under the ground and that wall", wall, under(wall),
       {{9, 102.192f, 60000}, {10.42288f, 102.90344f, 60001}, {10.5f, 102.892f, 80100}}},
  });
}

// The cut face of APlasterEndsWhereLine0Ends, its top 1.5 beyond the slope top c (10.5, 102.942) at
// the foot of the wall of the soil removed beyond it, up which line 0 climbs 0.3 to end on the ground
// (10.5, 103.242). The plaster's pair under the cut face ends 0.09 beyond the wall, and the pair under
// the wall, its vertical end step, stands the thickness beyond it, from (10.7, 102.942) to (10.7,
// 103.242): the covering of the wall, in the ground beside it, as laid where the ground beyond falls
// away from line 0's end (the step's top then kept in the ground). Where the ground rises there in a
// wall 0.8 high, the step goes on up to the ground's surface over it (104.046 at 10.7): line 0, going
// on to line 1's end and so to the step's top, then climbs the ground to it and ends on the surface,
// not 0.8 inside the ground wall.
// With the rock 0.25 under a falling ground, cut by line 0 up to 0.05 over the wall's foot and under
// line 0's end beyond, it gives way to the rock as anywhere: along line 0 and up its wall to the rock's
// top; from that crest, on line 0's wall, it runs level out to the step (the rock falling 8 mm beneath
// it, no V down the rock and up the step again) and up the step. Where the rock 0.25 under a wall beyond rises
// over line 0's end (to 103.792 at 10.5), giving way to the rock took the plaster up the rock's wall
// 0.55 above line 0's end and out along the rock to 10.7: it ends on the vertical through line 0's end,
// where its pair under the cut face crosses it, on the rock reached there from inward (line 0 itself,
// the cut's rock, at the foot of its wall). Both sides alike, at any height, and no fault of the
// sweep's checks.
TEST(Plasters, AVerticalEndStepGoesWhereTheRockBeyondRisesOverLine0sEnd) {
  const std::vector<P> line0Right = {{3.5f, 101.69f, 10100},   {5.6f, 101.7f, 10200},  {6, 100.692f, 40100},
                                     {9, 102.192f, 60000},     {10.5f, 102.942f, 60100}, {10.5f, 103.242f, 80100}};
  const std::vector<GeoPoint2d> falling = {{0, 105.5}, {10.5, 103.242}, {60, 101.242}};
  const std::vector<GeoPoint2d> wall = {{0, 105.5}, {10.5, 103.242}, {10.5, 104.042}, {60, 105.042}};
  auto under = [](const std::vector<GeoPoint2d>& top) {
    std::vector<GeoPoint2d> rock = top;
    for (GeoPoint2d& g : rock) g.y -= 0.25;
    return rock;
  };
  ExpectPlasterEnds(line0Right, {
      {"the ground falling beyond line 0's end", falling, {{0, 80}, {60, 80}},
       {{9, 102.192f, 60000}, {9.08944f, 102.01311f, 60001}, {10.58944f, 102.76311f, 60100},
        {10.7f, 102.942f, 60101}, {10.7f, 103.23392f, 80100}}},
      {"a wall of the ground at line 0's end", wall, {{0, 80}, {60, 80}},
       {{9, 102.192f, 60000}, {9.08944f, 102.01311f, 60001}, {10.58944f, 102.76311f, 60100},
        {10.7f, 102.942f, 60101}, {10.7f, 104.04604f, 80100}}},
      {"the rock 0.25 under the falling ground", falling, under(falling),
       {{9, 102.192f, 60000}, {10.5f, 102.942f, 60001}, {10.5f, 102.992f, 60002}, {10.7f, 102.992f, 60003},
        {10.7f, 103.23392f, 80100}}},
      {"the rock 0.25 under the ground and that wall", wall, under(wall),
       {{9, 102.192f, 60000}, {10.5f, 102.942f, 80100}}},
  });
}

// The cut face of APlasterEndsWhereLine0Ends, line 0 climbing the wall of a removal 0.3 at its top c
// (10.5, 102.942) and running on 0.2 to end at (10.7, 103.242), at the foot of a wall of the ground 0.8
// high. The plaster's pair under the cut face ends at (10.5894, 102.7631) and its vertical end step
// stands the thickness beyond the climb, at line 0's end offset, from (10.7, 102.942) to (10.7,
// 103.242). The rock's wall stands there too, from its foot at 100.5 to its top at 103.1: the step's
// lower part lies on the rock's face, its top above the rock. Giving way to the rock, the plaster meets
// the face where its pair under the cut face ends on it, (10.7, 102.942), and goes up the face to the
// rock's top and on up the step: not down the face to the rock's foot and up again, a notch 2.4 deep,
// nor (where the rock line runs down the face rather than up it) in a chord from the pair's end
// straight to the rock's top. Both sides alike, at any height, and no fault of the sweep's checks.
TEST(Plasters, AnEndStepOnTheFaceOfTheRocksWallMeetsItWhereItsPieceDoes) {
  const std::vector<P> line0Right = {{3.5f, 101.69f, 10100}, {5.6f, 101.7f, 10200},  {6, 100.692f, 40100},
                                     {9, 102.192f, 60000},   {10.5f, 102.942f, 80100}, {10.5f, 103.242f, 81100},
                                     {10.7f, 103.242f, 80900}};
  const std::vector<GeoPoint2d> ground = {{0, 105.5}, {10.7, 103.242}, {10.7, 104.042}, {60, 105.042}};
  const std::vector<GeoPoint2d> rock = {{0, 99.0}, {10.7, 100.5}, {10.7, 103.1}, {60, 104.0}};
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    Road road(false);
    road.cs.SetCentreHeight(101.6 + shift);
    road.Plaster(0.2, 0.2);
    AddGroundAndRock(road, ground, rock, shift);
    BuildAndExpectCovering(road, 101.6, line0Right, shift, kSfSoilCutPlasterLine,
                           {{9, 102.192f, 60000}, {9.08944f, 102.01311f, 60001}, {10.58944f, 102.76311f, 80100},
                            {10.7f, 102.942f, 80101}, {10.7f, 103.1f, 80102}, {10.7f, 103.242f, 81100}});
  }
}

// A cut through rock whose line 0 ends 1.8 mm beyond the slope top c (7.0125, 103.2688), at (7.0143,
// 103.2697) on the face of a step down of the ground and the rock 1.5 cm wide, beyond which the
// ground climbs over the cut face continued (a relief). Both coverings end at line 0's end: the
// protection, laid under the face, cut there at (7.0143, 103.0461); the plaster, whose step from c
// down into the ground leaves the step's face 0.1 mm beyond that end, at that point's height on the
// vertical through line 0's end. Ending at one offset, line 1 takes the lower of them and does not
// climb to the other a hair beyond it. Both sides alike, at any height, no fault of the sweep's checks.
TEST(Erosion, BothCoveringsCutAtLine0sEndEndOnItsVertical) {
  const std::vector<P> line0Right = {{3.5f, 103.5525f, 10100},  {4.5f, 103.5125f, 10200},
                                     {4.5f, 103.6625f, 39901},  {6, 102.7625f, 40100},
                                     {7.0125f, 103.2688f, 60000}, {7.0143f, 103.2697f, 80100}};
  const std::vector<GeoPoint2d> ground = {{0, 108.5286},   {6.0, 106.0006},   {6.3, 105.7127},   {6.6, 105.4604},
                                          {6.9, 105.6706}, {7.0, 105.6489},   {7.015, 103.1617}, {7.2, 103.3275},
                                          {7.5, 103.6355}, {7.8, 103.5249},   {8.1, 103.3443},   {8.4, 102.7883},
                                          {8.7, 102.4458}, {9.0, 102.0983},   {60, 102.0983}};
  const std::vector<GeoPoint2d> rock = {{0, 107.6269},   {6.0, 105.476},    {6.3, 105.3566},   {6.6, 105.1104},
                                        {6.9, 105.1137}, {7.0, 105.0727},   {7.015, 102.5666}, {7.2, 102.4903},
                                        {7.5, 102.3654}, {7.8, 102.2392},   {60, 100.0}};
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    Road road(false);
    road.cs.SetCentreHeight(103.64 + shift);
    road.Plaster(0.2, 0.2);
    SfErosionPackage* package = road.Erosion(true, true);
    package->Heights().clear();
    package->Heights().emplace_back(0.5, 10.0, 0.3, 0.5);
    AddGroundAndRock(road, ground, rock, shift);
    BuildAndExpectCovering(road, 103.64, line0Right, shift, kSfErosionLine,
                           {{6, 102.7625f, 40100},
                            {6.3f, 102.9125f, 40101},
                            {6.6f, 103.0625f, 40102},
                            {6.9f, 103.2125f, 40103},
                            {7, 103.2625f, 40104},
                            {7.0108f, 103.26795f, 40105},
                            {7.01214f, 103.04501f, 40106},
                            {7.0143f, 103.04609f, 60001}});
    std::vector<P> plaster = {{7.0125f, 103.2688f, 60000}, {7.0143f, 103.2651f, 80100}};
    for (P& r : plaster) r.height += static_cast<float>(shift);
    ExpectRows(road.cs.Theo(kSfSoilCutPlasterLine), vnt_test::AcrossAGap(plaster), 5e-4f);
    // Each covering's outer end stands on line 0's end offset itself, on both sides.
    for (int number : {kSfSoilCutPlasterLine, kSfErosionLine}) {
      const std::vector<P> rows = vnt_test::RowsOf(road.cs.Theo(number));
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.front().offset, -7.0143f) << number;
      EXPECT_EQ(rows.back().offset, 7.0143f) << number;
    }
  }
}

// The driver's side-profile pass builds the protection from the section's own ground.
TEST(Erosion, TheDriverBuildsTheLineFromTheSectionsGround) {
  Road road;
  road.Erosion(false, true);
  road.cs.AddTheo(0, kCut);
  road.cs.Add(lSfLayerIdMake(2, 1), {{-40, 12}, {40, 12}});  // the terrain
  iSfCalcSectionStages(road.cs.db, road.cs.section, 0x4, 0, 0, nullptr);
  ExpectRows(road.cs.Theo(kSfErosionLine),
             {{5, 9, 40100},
              {5.46956f, 8.68696f, iSfCodeAddMinor(60000, 2, -1)},
              {10.13416f, 11.23167f, 60000},
              {11.54256f, 12, 60001}},
             2e-4f);
}

// A cut face (line 0 rising 1:2 from the slope top at 5) in rock standing over it but for a valley of
// the rock 4.5 under its rim whose bottom at 8 lies 0.28 under line 0 and 0.05 under the plaster laid
// 0.2 under the face. Where the valley's mouth under line 0 is a slit a steep face down and one up
// within a face's width (calc/steepface.h), the plaster follows the rock surface across it along line
// 0, no deeper than a hair; where its mouth is a slope's width, the plaster follows the rock down into
// it to its laid depth and back up. Both sides alike, where they lie and raised by 900.
TEST(PlasterParts, ACoveringRunsAcrossASlitOfTheRockButDownIntoAValley) {
  const struct {
    const char* what;
    double halfWidth;  // of the valley at the rock's rim, each side of its bottom
    double deepest;    // how far under line 0 the plaster reaches within 0.1 of the bottom
  } cases[] = {
      {"a slit 1.3 mm wide at line 0", 0.01, 0.0},
      {"a valley 6.5 cm wide at line 0", 0.5, 0.2236},
  };
  const std::vector<P> line0Right = {{0, 0}, {5, 2.5f, 60000}, {12, 6, 80100}};
  const std::vector<P> right = {{5, 2.5f, 60000}, {5.0894f, 2.3211f, 60001}, {12.0894f, 5.8211f, 80100}};
  for (const auto& c : cases) {
    const std::vector<std::pair<double, double>> rockTop = {
        {0, 8}, {8 - c.halfWidth, 8}, {8, 3.72}, {8 + c.halfWidth, 8}, {60, 8}};
    for (double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift);
      std::vector<GeoPoint2d> outline = {{60, shift - 20}};
      for (auto it = rockTop.rbegin(); it != rockTop.rend(); ++it) outline.push_back({it->first, it->second + shift});
      for (const auto& [x, y] : rockTop) outline.push_back({-x, y + shift});
      outline.push_back({-60, shift - 20});
      vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
      vnt_test::AddRegion(regions.get(), 6, outline);
      const vnt_test::Line line0(vnt_test::BothSides(Raised(line0Right, shift)));
      vnt_test::Line line(vnt_test::AcrossAGap(Raised(right, shift)), lSfLayerIdMake(1, kSfSoilCutPlasterLine));
      vSfXsBuildFollowRockRegion(line.line, regions.get(), line0.line);
      double deepest[2] = {0.0, 0.0};  // left, right
      for (const P& p : vnt_test::RowsOf(line.line)) {
        if (std::fabs(std::fabs(p.offset) - 8.0) > 0.1) continue;
        const double under = std::fabs(p.offset) * 0.5 + shift - p.height;
        double& d = deepest[p.offset < 0 ? 0 : 1];
        d = std::max(d, under);
      }
      for (const double d : deepest) EXPECT_NEAR(d, c.deepest, 2e-3);
    }
  }
}

}  // namespace

