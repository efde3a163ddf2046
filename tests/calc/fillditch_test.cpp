// The ditch in fill (line 11) and the junction of line 0 with the outer ends of lines 1 and 11.
#include "calc/fillditch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "design/design.h"
#include "design/pavement.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::P;

// A fill section at chainage 100: the ground body (union 99) with a flat top at 8 between -8 and 8
// falling at 1:1 to 5; line 5 ends right at (6, 5) inside it; a soil package over [0, 200] whose
// right excavation slope is 1.0 with surface edges in use.
struct FillRoad {
  CalcSection cs;
  SfPavementPackage* package = nullptr;
  vnt_test::SetPtr regions = vnt_test::MakeRegionSet();
  std::vector<P> surface{{-12, 5, -70100}, {-3, 8.2f, -10100}, {0, 8.3f, 0}, {3, 8.2f, 10100}, {10, 7, 30100},
                         {12, 5, 70100}};
  FillRoad() {
    SfDesign* d = SfDesignCreate();
    vSfDbSetDesign(cs.db, d);
    SfPavement* t = SfPavementCreate();
    d->pavement = t;
    package = pSfPavementAddPackage(t, 1);
    vSfPavementPackageSetExcavSlope(package, 2, 1.0);
    vSfPavementPackageSetUseSurfEdge(package, 2, 1);
    SfPavementSection* s = pSfPavementInsertSection(t, 0.0, 0);
    s->to = 200.0;
    vSfPavementSectionSetPackage(s, 1);
    vnt_test::AddRegion(regions.get(), 99,
                        {{-50, -20}, {50, -20}, {50, 5}, {11, 5}, {8, 8}, {-8, 8}, {-11, 5}, {-50, 5}});
    cs.AddTheo(0, surface);
    cs.AddTheo(5, {{3, 8, 10100}, {6, 5, 50100}});
    cs.AddTheo(3, {{-3, 7.5f}, {3, 7.5f}});
  }
  void Build(int flags) { vSfXsBuildFillDitches(cs.db, cs.section, regions.get(), flags); }
};

TEST(FillDitch, EndsOnTheSurfaceInsideTheRoadLeavingTheOtherLines) {
  FillRoad road;
  road.Build(kSfFillDitchAdapt | kSfFillDitchFromLine5);
  // Up at 1:1 from (6, 5) towards the ground line; the segment meets line 0 on its segment ending at
  // code 3.01, so the ditch ends there: 1 + x = 8.2 - 1.2 / 7 (x - 3).
  const float x = static_cast<float>((9.2 + 3 * 1.2 / 7) / (1 + 1.2 / 7));
  ExpectRows(road.cs.Theo(11), {{6, 5, 10100}, {x, x - 1, 10200}}, 1e-3f);
  ExpectRows(road.cs.Theo(0), road.surface);
  ExpectRows(road.cs.Theo(3), {{-3, 7.5f}, {3, 7.5f}});
}

TEST(FillDitch, NoDitchWithoutASlopeInAnotherSuperstructureModeOrWithoutAStartLine) {
  struct Case {
    double slope;
    int mode;
    int flags;
  };
  for (const Case c : {Case{0.0, 0, kSfFillDitchFromLine5}, Case{-99999.0, 0, kSfFillDitchFromLine5},
                       Case{1.0, 1, kSfFillDitchFromLine5}, Case{1.0, 0, kSfFillDitchFromLine2}}) {
    FillRoad road;
    road.cs.AddTheo(11, {{-1, 1}, {1, 1}});
    vSfPavementPackageSetExcavSlope(road.package, 2, c.slope);
    vSfDesignSetSuperstructMode(pSfDbGetDesign(road.cs.db), c.mode);
    road.Build(c.flags);
    EXPECT_EQ(road.cs.Theo(11), nullptr) << c.slope << " " << c.mode;
  }
}

TEST(FillDitch, OuterOfTwoStartPoints) {
  vnt_test::Line line0({{0, 0}, {5, 1}});
  vnt_test::Line pts({{4, 1}, {6, 1}, {5, 1}, {-6, 1}});
  EXPECT_EQ(pSfXsBuildOuterOfTwo(pts.At(0), pts.At(1), 2, line0.line), pts.At(1));
  EXPECT_EQ(pSfXsBuildOuterOfTwo(pts.At(1), pts.At(0), 2, line0.line), pts.At(1));
  EXPECT_EQ(pSfXsBuildOuterOfTwo(pts.At(0), pts.At(2), 2, line0.line), nullptr);  // b on line 0
  EXPECT_EQ(pSfXsBuildOuterOfTwo(pts.At(0), pts.At(3), 1, line0.line), pts.At(3));
}

TEST(FillDitch, SurfaceAndLayerLinesEndAtTheDitch) {
  FillRoad road;
  road.cs.AddTheo(0, {{-12, 5, -70100}, {-3, 8.2f, -10100}, {0, 8.3f, 0}, {3, 8.2f, 10100}, {8, 8, 30100},
                      {11, 5, 70100}});
  road.cs.AddTheo(3, {{-3, 7.5f}, {3, 7.5f}, {8, 7.2f}, {12, 4}});
  road.cs.AddTheo(4, {{-3, 7}, {3, 7}, {8, 6.8f}, {12, 3}});
  road.Build(kSfFillDitchAdapt | kSfFillDitchFromLine5);
  // Up at 1:1 from (6, 5) to the ground line at (8.5, 7.5), where line 0 falls 1:1 too.
  ExpectRows(road.cs.Theo(11), {{6, 5, 10100}, {8.5f, 7.5f, 10200}});
  // Line 0 is clipped at the ditch and ends at the ditch end, its end code stepped past the clip's.
  ExpectRows(road.cs.Theo(0), {{-12, 5, -70100}, {-3, 8.2f, -10100}, {0, 8.3f, 0}, {3, 8.2f, 10100},
                               {8, 8, 30100}, {8.5f, 7.5f, 70100}, {8.5f, 7.5f, 70101}});
  // Line 3 ends where the ditch crosses it (x - 1 = 7.2 - 0.8 (x - 8)); line 4 loses its right side and
  // runs from there to the ditch end; both lose their codes.
  const float x = 14.6f / 1.8f;
  ExpectRows(road.cs.Theo(3), {{-3, 7.5f}, {3, 7.5f}, {8, 7.2f}, {x, x - 1}});
  ExpectRows(road.cs.Theo(4), {{-3, 7}, {x, x - 1}, {8.5f, 7.5f}});
  // Without the adapting flag only line 11 is built.
  FillRoad plain;
  plain.cs.AddTheo(0, {{-12, 5, -70100}, {0, 8.3f, 0}, {8, 8, 30100}, {11, 5, 70100}});
  plain.Build(kSfFillDitchFromLine5);
  ExpectRows(plain.cs.Theo(11), {{6, 5, 10100}, {8.5f, 7.5f, 10200}});
  ExpectRows(plain.cs.Theo(0), {{-12, 5, -70100}, {0, 8.3f, 0}, {8, 8, 30100}, {11, 5, 70100}});
}

// The ditch from (+-6, 5) up at 1:1 crosses line 0 exactly at its vertex (+-7.5, 6.5), the inner part's
// last point (3.01), whose outer neighbour is coded 7.01. On either side the vertex's own code decides:
// the ditch ends on line 0 there and line 0 stays as it was.
TEST(FillDitch, ACrossingOnAVertexOfLine0TakesTheVertexsCodeOnBothSides) {
  FillRoad road;
  vSfPavementPackageSetExcavSlope(road.package, 1, 1.0);
  vSfPavementPackageSetUseSurfEdge(road.package, 1, 1);
  const std::vector<P> right{{3, 8.2f, 10100}, {7.5f, 6.5f, 30100}, {10, 7, 70100}, {12, 5, 70200}};
  std::vector<P> surface = vnt_test::Mirrored(right);
  surface.push_back({0, 8.3f, 0});
  surface.insert(surface.end(), right.begin(), right.end());
  road.cs.AddTheo(0, surface);
  road.cs.AddTheo(5, {{-6, 5, -50100}, {-3, 8, -10100}, {3, 8, 10100}, {6, 5, 50100}});
  road.Build(kSfFillDitchAdapt | kSfFillDitchFromLine5);
  ExpectRows(road.cs.Theo(0), surface);
  const SfSectionLine* line11 = road.cs.Theo(11);
  ASSERT_TRUE(line11);
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    const SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line11) : pSfSectLineGetLastPt(line11);
    EXPECT_NEAR(end->offset, side == 1 ? -7.5f : 7.5f, 1e-4f);
    EXPECT_NEAR(end->height, 6.5f, 1e-4f);
  }
}

TEST(LineJunction, OuterEndOfLine1Or11JoinsLine0) {
  struct Case {
    float end1;   // right end of line 1
    float end11;  // right end of line 11 (0: no line 11)
    float added;  // offset of the point appended to line 0 (0: none)
  };
  for (const Case c : {Case{5.0004f, 0, 0}, Case{5.001f, 0, 5.001f}, Case{6, 6.0004f, 6}, Case{6, 7, 7}}) {
    CalcSection cs;
    cs.AddTheo(0, {{-5, 9, -30100}, {0, 10, 0}, {5, 9, 30100}});
    cs.AddTheo(1, {{-5, 9, -30100}, {0, 9.5f, 0}, {c.end1, 8, 40100}});
    if (c.end11 != 0) cs.AddTheo(11, {{4, 8, 10100}, {c.end11, 7, 10200}});
    vSfXsBuildMarkLineJunction(cs.db, cs.section, nullptr);
    const SfSectionPoint* last = pSfSectLineGetLastPt(cs.Theo(0));
    EXPECT_EQ(pSfSectLineGetFirstPt(cs.Theo(0))->offset, -5);  // nothing farther out on the left
    if (c.added == 0) {
      EXPECT_EQ(last->offset, 5) << c.end1;
      continue;
    }
    EXPECT_FLOAT_EQ(last->offset, c.added);
    EXPECT_EQ(iSfSectPtGetCode(last), iSfCodeMake2Side(8, 9, 2));
    EXPECT_EQ(iSfSectPtGetFlags(last), 0);
  }
}

// Line 0 ends at a slope top on an uneven ground and line 1 (a covering's end) 2.0 farther out on the
// ground: line 0 goes on along the ground to it, the ground's points coded on from the slope top's, on
// both sides alike. A straight piece would pass 0.4 under the ground's ridge, where the coverings and
// line 1 end. Where line 1 ends under the ground, the junction is the straight piece.
TEST(LineJunction, Line0FollowsTheGroundToLine1sEndOnIt) {
  auto regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 99,
                      {{-20, -10}, {20, -10}, {20, 9}, {8, 9}, {7, 9.2}, {6, 9.5}, {5, 9}, {0, 10}, {-5, 9},
                       {-6, 9.5}, {-7, 9.2}, {-8, 9}, {-20, 9}});
  const struct {
    const char* what;
    float endHeight;  // of line 1's end at offset +-7
    std::vector<P> right;  // line 0 outward of its slope top then
  } cases[] = {
      {"on the ground", 9.2f, {{6, 9.5f, 60001}, {7, 9.2f, 80900}}},
      {"under the ground", 8.5f, {{7, 8.5f, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, {{-5, 9, -60000}, {0, 10, 0}, {5, 9, 60000}});
    cs.AddTheo(1, {{-7, c.endHeight, -60001}, {-5, 8.5f, -40100}, {0, 9.5f, 0}, {5, 8.5f, 40100}, {7, c.endHeight, 60001}});
    vSfXsBuildMarkLineJunction(cs.db, cs.section, regions.get());
    std::vector<P> right = {{5, 9, 60000}};
    right.insert(right.end(), c.right.begin(), c.right.end());
    std::vector<P> rows = vnt_test::Mirrored(right);
    rows.push_back({0, 10});
    rows.insert(rows.end(), right.begin(), right.end());
    ExpectRows(cs.Theo(0), rows);
  }
}

using Outline = std::vector<std::pair<double, double>>;

// The junction on a section mirrored side to side, where it lies and raised by 1500: the ground body
// (union 99) closed under a bottom at -10 from -20 to 20, its right side given from the outer corner
// inward up to its point `top` at the centre, the left side its mirror; lines 0 and 1 from their rows at
// offset 0 and outward, both sides from them, and each further line (a covering, the surface-edge line
// 5) from its rows right of the centre line, both sides from them behind a gap point at the centre. Line 0 must then hold `expected` (its rows from offset 0
// outward) on both sides alike, within tol.
using Covering = std::pair<int, std::vector<P>>;  // a line's number and its rows right of the centre line
void ExpectJunctionBothSides(const Outline& groundRight, double top, const std::vector<P>& line0,
                             const std::vector<P>& line1, const std::vector<P>& expected, float tol = 1e-4f,
                             const std::vector<Covering>& coverings = {}) {
  for (const double lift : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "raised by " << lift);
    Outline ring = {{-20, -10}, {20, -10}};
    ring.insert(ring.end(), groundRight.begin(), groundRight.end());
    ring.push_back({0, top});
    for (auto it = groundRight.rbegin(); it != groundRight.rend(); ++it) ring.push_back({-it->first, it->second});
    std::vector<GeoPoint2d> lifted;
    for (const auto& [x, y] : ring) lifted.push_back({x, y + lift});
    auto regions = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(regions.get(), 99, lifted);
    auto raised = [lift](std::vector<P> rows) {
      for (P& r : rows) r.height = static_cast<float>(r.height + lift);
      return vnt_test::BothSides(rows);
    };
    CalcSection cs;
    cs.AddTheo(0, raised(line0));
    cs.AddTheo(1, raised(line1));
    for (const auto& [number, rows] : coverings) {
      std::vector<P> right = rows;
      for (P& r : right) r.height = static_cast<float>(r.height + lift);
      cs.AddTheo(number, vnt_test::AcrossAGap(right));
    }
    vSfXsBuildMarkLineJunction(cs.db, cs.section, regions.get());
    ExpectRows(cs.Theo(0), raised(expected), tol);
  }
}

// The ground steps down 1.0 at 7 beyond a slope top at 5, and line 1 ends on the step's face, between
// its top and its foot: that end is on the ground, and line 0 goes on along the ground to the step's top
// and down its face to line 1's end, never to the step's foot, on both sides alike and at any height. A
// straight piece would run up to 0.5 under the ground. Line 1 ending at the step's top, line 0 ends
// there too, not down the face and back up.
TEST(LineJunction, Line0FollowsTheGroundDownAStepFaceToLine1sEndOnIt) {
  const Outline ground = {{20, 8.2}, {8, 8.2}, {7, 8.2}, {7, 9.2}, {6, 9.2}, {5, 9}};
  const struct {
    const char* what;
    float end;              // the height of line 1's end at offset +-7
    std::vector<P> right;   // line 0 outward of its slope top then
  } cases[] = {
      {"on the step's face", 8.7f, {{6, 9.2f, 60001}, {7, 9.2f, 60002}, {7, 8.7f, 80900}}},
      {"at the step's top", 9.2f, {{6, 9.2f, 60001}, {7, 9.2f, 80900}}},
      {"at the step's foot", 8.2f, {{6, 9.2f, 60001}, {7, 9.2f, 60002}, {7, 8.2f, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<P> expected = {{0, 10, 0}, {5, 9, 60000}};
    expected.insert(expected.end(), c.right.begin(), c.right.end());
    ExpectJunctionBothSides(ground, 10, {{0, 10, 0}, {5, 9, 60000}},
                            {{0, 9.5f, 0}, {5, 8, 40100}, {7, c.end, 60001}}, expected);
  }
}

// Line 0's cut face meets the ground (rising 1:5 outward) 0.05 short of a vertical piece of it, with no
// ground point between: the ground body's side at the section's edge (+-20), standing from the ground's
// top down past the soil and the rock, or a step 1.0 down at +-15. Line 1 (a covering drawn on under the
// ground) ends on that piece. Line 0 goes on along the ground to the piece's top and down it to line 1's
// end, never to the piece's lower points and back up, on both sides alike and at any height; line 1
// ending at the piece's top, line 0 ends there.
TEST(LineJunction, Line0FollowsTheGroundDownAPieceJustBeyondItsEndToLine1sEnd) {
  const Outline edge = {{20, 8}, {20, 9}, {20, 10.2}};  // the right side's corners, from the outer one inward
  const Outline step = {{20, 9.2}, {15, 8.2}, {15, 9.2}};
  const struct {
    const char* what;
    const Outline* right;  // the ground's right side beyond (0, 6.2), from the outer corner inward
    float at;              // the piece's offset
    float end;             // the height of line 1's end there
    std::vector<P> beyond;  // line 0 outward of its end on the ground then
  } cases[] = {
      {"on the section's edge", &edge, 20, 9.9f, {{20, 10.2f, 60001}, {20, 9.9f, 80900}}},
      {"at the section's edge's top", &edge, 20, 10.2f, {{20, 10.2f, 80900}}},
      {"on a step's face", &step, 15, 8.7f, {{15, 9.2f, 60001}, {15, 8.7f, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float top = 6.2f + 0.2f * (c.at - 0.05f);  // where line 0 meets the ground
    std::vector<P> expected = {{0, 6, 0}, {5, 6, 40100}, {c.at - 0.05f, top, 60000}};
    expected.insert(expected.end(), c.beyond.begin(), c.beyond.end());
    ExpectJunctionBothSides(*c.right, 6.2, {{0, 6, 0}, {5, 6, 40100}, {c.at - 0.05f, top, 60000}},
                            {{0, 5.5f, 0}, {5, 5.7f, 40100}, {c.at, c.end, 60001}}, expected);
  }
}

// The ground's next point beyond the slope top at 5 is the end of a step's face at 7 (no ground point
// between): line 1 ends on it, and line 0 goes along the ground to the face's end the ground reaches
// coming from the slope top (the top of a step down, the foot of a step up) and along the face to line 1's
// end. It does not take the face's far end first and come back along the face to line 1's end (a plunge
// of up to 1.0 to the foot of a step down, a climb of 1.0 to the top of a step up). Both sides alike, at
// any height.
TEST(LineJunction, Line0TakesAStepFaceRightBeyondItsEndFromTheEndTheGroundReaches) {
  const struct {
    const char* what;
    float top, foot;        // the step's face at +-7: its inner and outer end going outward
    float end;              // the height of line 1's end at offset +-7
    std::vector<P> right;   // line 0 outward of its slope top then
  } cases[] = {
      {"down, on the face", 9.2f, 8.2f, 8.7f, {{7, 9.2f, 60001}, {7, 8.7f, 80900}}},
      {"down, at the foot", 9.2f, 8.2f, 8.2f, {{7, 9.2f, 60001}, {7, 8.2f, 80900}}},
      {"down, at the top", 9.2f, 8.2f, 9.2f, {{7, 9.2f, 80900}}},
      {"up, at the foot", 8.8f, 9.8f, 8.8f, {{7, 8.8f, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "a step " << c.what);
    std::vector<P> expected = {{0, 10, 0}, {5, 9, 60000}};
    expected.insert(expected.end(), c.right.begin(), c.right.end());
    ExpectJunctionBothSides({{20, c.foot}, {7, c.foot}, {7, c.top}, {5, 9}}, 10, {{0, 10, 0}, {5, 9, 60000}},
                            {{0, 9.5f, 0}, {5, 7, 40100}, {7, c.end, 60001}}, expected);
  }
}

// Line 0's cut face meets the ground at a vertical step of it at 7 (at its foot, on its face, at its top)
// and line 1 ends on the ground farther out, at 9: line 0 goes on along the ground from its end, up the
// face of a step up first, then to line 1's end. A chord from line 0's end to line 1's would pass up to
// 1.5 under the step's top, and under line 1 where it climbs the rock's face there; with line 1 ending
// under the ground, line 0 climbs line 1's face before it goes straight to line 1's end. From the top of
// a step down line 0 goes down the face to the step's foot and on, as the ground does: straight on it
// would cross the air over the foot, where nothing was built. Where line 1 stands on the face above the
// foot, line 0 goes straight on over it, as it goes over line 1 wherever that stands above the ground.
// Both sides alike, at any height.
TEST(LineJunction, Line0EndingOnAStepFollowsItsFaceOutToLine1sEnd) {
  const struct {
    const char* what;
    Outline ground;         // right of the centre line, from the outer corner inward
    float end0;             // the height of line 0's end at +-7
    std::vector<P> line1;   // right of the centre line, from the ditch's bottom at 5 on
    std::vector<P> right;   // line 0 outward of its cut face's end then
  } cases[] = {
      // Line 1 climbs the rock's face at 7 above a chord from the step's foot to its own end.
      {"up, from its foot", {{20, 10}, {9, 10}, {7, 10.5}, {7, 9}, {5, 9.5}}, 9.0f,
       {{5, 7.5f, 40100}, {7, 8.8f, 40101}, {7, 10.2f, 40102}, {9, 10, 60001}},
       {{7, 10.5f, 60001}, {9, 10, 80900}}},
      {"up, from its face", {{20, 10}, {9, 10}, {7, 10.5}, {7, 9}, {5, 9.5}}, 9.5f,
       {{5, 8, 40100}, {7, 9.3f, 40101}, {7, 10.2f, 40102}, {9, 10, 60001}},
       {{7, 10.5f, 60001}, {9, 10, 80900}}},
      {"up, from its top", {{20, 10}, {9, 10}, {7, 10.5}, {7, 9.5}, {5, 10.6}}, 10.5f,
       {{5, 9, 40100}, {7, 9.3f, 40101}, {7, 10.2f, 40102}, {9, 10, 60001}},
       {{9, 10, 80900}}},
      // Line 1 ends under the ground, and climbs the rock's face at 7 short of the step's top: line 0
      // goes straight to line 1's end, up line 1's face first.
      {"up, from its foot, line 1 ending under the ground", {{20, 11}, {9, 11}, {7, 10.5}, {7, 9}, {5, 9.5}}, 9.0f,
       {{5, 7.5f, 40100}, {7, 8.8f, 40101}, {7, 9.8f, 40102}, {9, 10.2f, 60001}},
       {{7, 9.8f, 60001}, {9, 10.2f, 80900}}},
      {"down, from its top", {{20, 8}, {9, 8}, {7, 8.2}, {7, 9}, {5, 9.5}}, 9.0f,
       {{5, 7.5f, 40100}, {7, 7.9f, 40101}, {9, 8, 60001}},
       {{7, 8.2f, 60001}, {9, 8, 80900}}},
      // Line 1 stands on the step's face above its foot: line 0 goes straight on over it.
      {"down, from its top, line 1 above its foot", {{20, 8}, {9, 8}, {7, 8.2}, {7, 9}, {5, 9.5}}, 9.0f,
       {{5, 7.5f, 40100}, {7, 8.6f, 40101}, {9, 8, 60001}},
       {{9, 8, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "a step " << c.what);
    // Line 0 rises 1:2 from the ditch's bottom at 5 to its end on the step.
    const std::vector<P> line0 = {{0, 9, 0}, {5, c.end0 - 1.0f, 40100}, {7, c.end0, 60000}};
    std::vector<P> line1 = {{0, 8.5f, 0}};
    line1.insert(line1.end(), c.line1.begin(), c.line1.end());
    std::vector<P> expected = line0;
    expected.insert(expected.end(), c.right.begin(), c.right.end());
    ExpectJunctionBothSides(c.ground, 9.5, line0, line1, expected);
  }
}

// Line 0's cut face (rising 1:2 from the ditch's bottom at 5) meets the ground on a step of it rising
// 1.5 outward at 7 drawn as a face a few millimetres wide, in one steep piece or in two, between the
// face's ends; line 1 ends on the ground at 9, 0.5 under the step's top. Line 0 goes on along the
// ground, up the face's points, which lie outward of its end, to the step's top and on to line 1's end,
// as from a vertical step's face: a chord from its end on the face to line 1's end would pass up to 0.5
// under the step's top. Both sides alike, at any height.
TEST(LineJunction, Line0EndingOnAFaceAFewMillimetresWideClimbsItToTheStepsTop) {
  const struct {
    const char* what;
    Outline ground;        // right of the centre line, from the outer corner inward
    float end0[2];         // line 0's end on the face: offset and height
    std::vector<P> right;  // line 0 outward of its end then
  } cases[] = {
      {"a face 4 mm wide, from its middle", {{20, 10}, {9, 10}, {7.004, 10.5}, {7, 9}, {5, 9.5}}, {7.002f, 9.75f},
       {{7.004f, 10.5f, 60001}, {9, 10, 80900}}},
      {"a face 7 mm wide, from near its foot", {{20, 10}, {9, 10}, {7.007, 10.5}, {7, 9}, {5, 9.5}},
       {7.0005f, 9.1071f}, {{7.007f, 10.5f, 60001}, {9, 10, 80900}}},
      {"a face in two steep pieces 3 mm wide each, from the lower",
       {{20, 10}, {9, 10}, {7.006, 10.5}, {7.003, 9.6}, {7, 9}, {5, 9.5}}, {7.0015f, 9.3f},
       {{7.003f, 9.6f, 60001}, {7.006f, 10.5f, 60002}, {9, 10, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<P> line0 = {{0, 9, 0}, {5, c.end0[1] - 1.0f, 40100}, {c.end0[0], c.end0[1], 60000}};
    const std::vector<P> line1 = {{0, 8.5f, 0}, {5, 8, 40100}, {9, 10, 60001}};
    std::vector<P> expected = line0;
    expected.insert(expected.end(), c.right.begin(), c.right.end());
    ExpectJunctionBothSides(c.ground, 9.5, line0, line1, expected, 1e-3f);
  }
}

// The ground steps up 1.0 at 7 (from 8.8 to 9.8 outward) beyond a slope top at 5, and line 1 ends on the
// step's face above its foot: line 0, following the ground to the foot and up the face to line 1's end,
// would pass under line 1, which at 7 stands up to 1.0 above the foot. Line 0 goes over line 1 there: the
// foot is lifted onto line 1's end and so leaves, and where line 1 comes up through the ground inward,
// line 0 follows the ground to the crossing and line 1 from there. Both sides alike, at any height.
TEST(LineJunction, Line0GoesOverLine1EndingOnAStepUpsFace) {
  const struct {
    const char* what;
    std::vector<P> line1;  // right of the centre line
    std::vector<P> right;  // line 0 outward of its slope top then
  } cases[] = {
      {"from the slope top", {{5, 9, 40100}, {7, 9.3f, 60001}}, {{7, 9.3f, 80900}}},
      // Line 1 crosses the ground (falling 0.1 per metre) at 6.6, 8.84.
      {"from under the ground", {{5, 7, 40100}, {7, 9.3f, 60001}}, {{6.6f, 8.84f, 60001}, {7, 9.3f, 80900}}},
      // At the face's top: line 1 crosses the ground at 6 1/3.
      {"at the face's top",
       {{5, 7, 40100}, {7, 9.8f, 60001}},
       {{6 + 1.0f / 3, 9 - 0.4f / 3, 60001}, {7, 9.8f, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<P> line1 = {{0, 9.5f, 0}};
    line1.insert(line1.end(), c.line1.begin(), c.line1.end());
    std::vector<P> expected = {{0, 10, 0}, {5, 9, 60000}};
    expected.insert(expected.end(), c.right.begin(), c.right.end());
    ExpectJunctionBothSides({{20, 9.8}, {7, 9.8}, {7, 8.8}, {5, 9}}, 10, {{0, 10, 0}, {5, 9, 60000}}, line1,
                            expected, 1e-3f);
  }
}

// The ground steps 1.0 at 7 as a face 3 mm wide (a steep face, not a plumb wall), and line 1 ends on it
// 0.3 mm inward of its far end, standing above the ground inward of it: over a dip at 6 of the ground
// falling to the step's top, over the foot of a step up. The ground reaches line 1's end along the face
// from its near end; its far end, within half a millimetre of the end's offset, lies beyond it along the
// ground. Line 0 follows the ground and goes over line 1 where that stands above it, to the crossings
// and along line 1 from there, and down (or up) the face to line 1's end, never to the face's far end
// and back, which would leave line 1 up to 0.9 above line 0. Both sides alike, at any height.
TEST(LineJunction, Line0GoesOverLine1EndingOnAFaceAFewMillimetresWideNearItsFarEnd) {
  const struct {
    const char* what;
    Outline ground;        // right of the centre line, from the outer corner inward
    std::vector<P> line1;  // right of the centre line, from the slope top's offset on
    std::vector<P> right;  // line 0 outward of its slope top then
  } cases[] = {
      // Line 1 falls 0.6 from (5, 8.9) to its end; it crosses the ground at 5.3329 and 6.1055.
      {"a step down beyond a dip",
       {{20, 8.2}, {7.003, 8.2}, {7, 9.2}, {6.5, 9.2}, {6, 8.4}, {5, 9}},
       {{5, 8.9f, 40100}, {7.0027f, 8.3f, 60001}},
       {{5.332884f, 8.800270f, 60001},
        {6, 8.600405f, 60002},
        {6.105498f, 8.568797f, 60003},
        {6.5f, 9.2f, 60004},
        {7, 9.2f, 60005},
        {7.0027f, 8.3f, 80900}}},
      // Line 1 rises 0.6 from (5, 8.5) to its end; it crosses the ground at 5.7147.
      {"a step up",
       {{20, 9.2}, {7.003, 9.2}, {7, 8.2}, {5, 9}},
       {{5, 8.5f, 40100}, {7.0027f, 9.1f, 60001}},
       {{5.714701f, 8.714120f, 60001}, {7, 9.099191f, 60002}, {7.0027f, 9.1f, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<P> line1 = {{0, 9.5f, 0}};
    line1.insert(line1.end(), c.line1.begin(), c.line1.end());
    std::vector<P> expected = {{0, 10, 0}, {5, 9, 60000}};
    expected.insert(expected.end(), c.right.begin(), c.right.end());
    ExpectJunctionBothSides(c.ground, 10, {{0, 10, 0}, {5, 9, 60000}}, line1, expected, 1e-3f);
  }
}

// Line 0's cut face ends at its top (5, 9) on a flat ground, and line 1 ends 0.1 farther out under the
// ground, on the soil under a removed layer: the junction's piece is a chord down through the ground
// body. A covering parallel to the cut face 0.3 under it, drawn on beyond line 0's end to the ground
// body, stands up to 1.25 above that chord, crossing it at 5 + 0.3 / 15.5. Line 0, the top of what was
// built, goes over the covering there, the soil-cut plaster (line 9) and the erosion protection (line
// 14) alike: to the crossing, along the covering to the chord's outer offset and down to line 1's end.
// Both sides alike, at any height.
TEST(LineJunction, Line0GoesOverACoveringDrawnOnBeyondItsEndToTheGround) {
  const std::vector<P> covering = {{3.2f, 7.8f, 60099}, {5, 8.7f, 60000}, {5.6f, 9, 60001}};
  const float u = 0.3f / 15.5f;  // where the covering crosses the chord, beyond 5
  const std::vector<P> expected = {{0, 8, 0},
                                   {3, 8, 40100},
                                   {5, 9, 60000},
                                   {5 + u, 8.7f + 0.5f * u, 60001},
                                   {5.1f, 8.75f, 60002},
                                   {5.1f, 7.5f, 80900}};
  for (const int number : {9, 14}) {
    SCOPED_TRACE(testing::Message() << "covering line " << number);
    ExpectJunctionBothSides({{20, 9}, {5, 9}}, 10, {{0, 8, 0}, {3, 8, 40100}, {5, 9, 60000}},
                            {{0, 7.5f, 0}, {3, 7.5f, 40100}, {5.1f, 7.5f, 70100}}, expected, 1e-3f,
                            {{number, covering}});
  }
}

// Line 0's fill slope ends on an uneven ground falling 2:1 into a hollow at 9 and rising 1.15:1 out of
// it, and line 1 (a covering's end) stands 1.5 mm under the rising piece, 0.2 farther out: just under a
// millimetre off the piece across it, off the ground by the height read at its offset. Line 1's end is
// off the ground, and line 0 goes straight to it over the hollow, where the road lies and raised by
// 1500 alike. Taken as on the ground because the piece it lies by is steeper than wide, the end would
// send line 0 down into the hollow and back up, by a distance that single precision at the height of
// the road puts on one side of the millimetre or the other.
TEST(LineJunction, Line1sEndAMillimetreOffAGroundSteeperThanWideIsOffItAtAnyHeight) {
  const std::vector<P> line0 = {{0, 101.16f, 0}, {8, 101.1325f, 50100}, {8.9283f, 101.8966f, 60000}};
  ExpectJunctionBothSides({{20, 101.5}, {9.5, 102.3268}, {9, 101.7502}, {8.5, 102.771}, {5, 101}}, 101.5, line0,
                          {{0, 100.41f, 0}, {8, 101.1325f, 50100}, {9.1283f, 101.89666f, 60001}},
                          {{0, 101.16f, 0}, {8, 101.1325f, 50100}, {8.9283f, 101.8966f, 60000},
                           {9.1283f, 101.89666f, 80900}});
}

// Line 0 ends at the surface builder's point 0.001 beyond its last point on the ground (the slope top
// (5, 9)), at that point's height, where the ground rises 5:1: that end stands 5 mm off the ground. Line
// 0 still goes on along the ground to line 1's end on it, over the ground's ridge at (5.2, 10), on both
// sides alike, instead of a straight piece 0.9 under that ridge.
TEST(LineJunction, Line0FollowsTheGroundFromTheBuildersEndAMillimetreBeyondIt) {
  auto regions = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(regions.get(), 99,
                      {{-20, -10}, {20, -10}, {20, 9}, {8, 9}, {7, 9.2}, {6, 9.5}, {5.2, 10}, {5, 9}, {0, 10},
                       {-5, 9}, {-5.2, 10}, {-6, 9.5}, {-7, 9.2}, {-8, 9}, {-20, 9}});
  CalcSection cs;
  const std::vector<P> right0 = {{5, 9, 60000}, {5.001f, 9, 81100}};
  std::vector<P> line0 = vnt_test::Mirrored(right0);
  line0.push_back({0, 10});
  line0.insert(line0.end(), right0.begin(), right0.end());
  cs.AddTheo(0, line0);
  cs.AddTheo(1, {{-7, 9.2f, -60001}, {-5, 8.5f, -40100}, {0, 9.5f, 0}, {5, 8.5f, 40100}, {7, 9.2f, 60001}});
  vSfXsBuildMarkLineJunction(cs.db, cs.section, regions.get());
  const std::vector<P> right = {{5, 9, 60000}, {5.001f, 9, 81100}, {5.2f, 10, 81101}, {6, 9.5f, 81102}, {7, 9.2f, 80900}};
  std::vector<P> rows = vnt_test::Mirrored(right);
  rows.push_back({0, 10});
  rows.insert(rows.end(), right.begin(), right.end());
  ExpectRows(cs.Theo(0), rows);
}

// Line 1 stands above the junction's piece of line 0 inward of its end: over a dip of the ground that
// line 0 follows (line 5's edge and the terrain tie standing over a concave ground), or over a knob
// under the chord to an end that is not on the ground. Line 0 goes over line 1 there: line 1's points
// above it come in, and so do the points where the two cross, coded on from the slope top's; where line
// 1 stands below, the piece stays. Both sides alike.
TEST(LineJunction, Line0GoesOverLine1AlongThePiece) {
  auto dip = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(dip.get(), 99,
                      {{-20, -10}, {20, -10}, {20, 9}, {8, 9}, {7, 9.2}, {6, 8.6}, {5, 9}, {0, 10}, {-5, 9},
                       {-6, 8.6}, {-7, 9.2}, {-8, 9}, {-20, 9}});
  const struct {
    const char* what;
    const GrPolygonSet* regions;
    std::vector<P> line1;  // right of the centre
    std::vector<P> right;  // line 0 outward of its slope top then
  } cases[] = {
      // Line 0 follows the ground to (6, 8.6); line 1 crosses it at 5.3125 and stands at 9.1 at 5.5
      // and 9.1333 at 6.
      {"over a dip of the ground",
       dip.get(),
       {{5, 8.5f, 40100}, {5.5f, 9.1f, 50100}, {7, 9.2f, 60001}},
       {{5.3125f, 8.875f, 60001}, {5.5f, 9.1f, 60002}, {6, 9.1f + 0.1f / 3, 60003}, {7, 9.2f, 80900}}},
      // The chord from (5, 9) to (8, 8) passes under line 1's knob at (6.5, 9), crossing it at 5.75.
      {"over a knob under a chord",
       nullptr,
       {{5, 8.5f, 40100}, {6.5f, 9, 50100}, {8, 8, 60001}},
       {{5.75f, 8.75f, 60001}, {6.5f, 9, 60002}, {8, 8, 80900}}},
      // Line 1 under the chord everywhere: nothing comes in.
      {"under a chord", nullptr, {{5, 8.5f, 40100}, {6.5f, 8.4f, 50100}, {8, 8, 60001}}, {{8, 8, 80900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, {{-5, 9, -60000}, {0, 10, 0}, {5, 9, 60000}});
    std::vector<P> line1 = vnt_test::Mirrored(c.line1);
    line1.push_back({0, 9.5f, 0});
    line1.insert(line1.end(), c.line1.begin(), c.line1.end());
    cs.AddTheo(1, line1);
    vSfXsBuildMarkLineJunction(cs.db, cs.section, c.regions);
    std::vector<P> right = {{5, 9, 60000}};
    right.insert(right.end(), c.right.begin(), c.right.end());
    std::vector<P> rows = vnt_test::Mirrored(right);
    rows.push_back({0, 10});
    rows.insert(rows.end(), right.begin(), right.end());
    ExpectRows(cs.Theo(0), rows, 1e-5f);
  }
}

// Line 0 ends at the shoulder's outer end (4.5, 9.9), where the ground steps 2.1 down outward, straight
// down or as a face a few millimetres wide, line 0's end on it; beyond, the ground dips to 7.8 at 5 and
// rises to 7.9 at 6.5. The surface edge (line 5) falls 1:1 from line 0's end to the ground at 6.5, where
// line 1 ends; line 1 comes up from the pavement's bottom (9.35 at 4.5) to line 5's next point at 4.55
// and runs on along it. Line 0 follows the ground down the step and on to line 1's end, and is lifted
// over what stands above it. Lifted over line 1 alone it would come back up from line 1's rising
// piece to line 5's point at 4.55: from the face's foot lying on that piece, or, from a step straight
// down, from where the piece to the ground's dip crosses it at 4.5387, a V up to 0.5 deep that neither
// the ground nor anything built draws. Line 5 stands above line 1 there, and line 0 goes over line 5
// too: it follows line 5 from its end. Both sides alike, at any height.
TEST(LineJunction, Line0GoesOverTheSurfaceEdgeWhereLine1RisesFromThePavementsBottom) {
  const std::vector<P> line5 = {{4.5f, 9.9f, 10200}, {4.55f, 9.85f, 10201}, {6.5f, 7.9f, 70100}};
  const std::vector<P> line1 = {{0, 9.4f, 0}, {4.5f, 9.35f, 10200}, {4.55f, 9.85f, 10201}, {6.5f, 7.9f, 70100}};
  // From a step straight down, the point where line 1's piece (rising 10:1 from (4.5, 9.35)) crosses
  // the piece from line 0's end to the dip (falling 4.2:1); lifted, it lies on line 5.
  const float crossing = 4.5f + 0.55f / 14.2f;
  for (const double width : {0.0, 0.001, 0.003, 0.007}) {
    SCOPED_TRACE(testing::Message() << "a step " << width << " wide");
    const float inner = width > 0 ? static_cast<float>(4.5 + width) : crossing;  // the point line 5 lifts
    const std::vector<P> expected = {{0, 10, 0},          {4.5f, 9.9f, 10200},   {inner, 14.4f - inner, 10201},
                                     {4.55f, 9.85f, 10202}, {5, 9.4f, 10203}, {6.5f, 7.9f, 80900}};
    ExpectJunctionBothSides({{20, 7.9}, {6.5, 7.9}, {5, 7.8}, {4.5 + width, 7.9}, {4.5, 10.0}}, 10.1,
                            {{0, 10, 0}, {4.5f, 9.9f, 10200}}, line1, expected, 1e-3f, {{5, line5}});
  }
}

}  // namespace
