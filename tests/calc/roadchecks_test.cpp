// The whole-road checks of the tests (support/roadchecks.h) on hand-made sections: a covering inside
// the rock the cut leaves, a pavement layer's bottom above the bottom of the layer over it, and a
// notch of line 1 at the foot of a stone slope, a notch that traces the ground or lies in a pocket of
// the rock, a V on the notch's limit, each with the places that look alike but are sound (rock the cut
// took away, a vertical piece, a point within the tolerance), and a notch of line 0 that is a pocket of
// the ground filled up to line 1 beside the places where line 0 draws one of its own, and a soil-cut
// plaster deepening a shallow dip of line 0 by its thickness beside a notch deeper than it, one where
// line 0 does not dip and one of line 1 off the plaster, and line 1 running along line 0's side closing
// on the ground from a rock bench beside line 1 leaving line 0 and a side ending above the ground, and a
// topsoil removal's edge rising from a dip of the ground to the surface at line 0's end beside the
// edges that end off the surface, inward of line 0's end or across the ground, and the excavation slope
// running into a pocket of the ground that lines 1 and 6 follow beside lines that leave the pocket, and
// line 1 keeping to a removal's bottom a few millimetres under line 0's notch beside lines that leave it.
#include "support/roadchecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/tunnelparam.h"
#include "roaddb/layerid.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::AcrossAGap;
using vnt_test::BothSides;
using vnt_test::Mirrored;
using vnt_test::P;
using vnt_test::Raised;

// Lines 0 and 1 on both sides of the section, raised by shift.
void AddLines0And1(CalcSection& cs, const std::vector<P>& line0, const std::vector<P>& line1, double shift) {
  cs.AddTheo(0, BothSides(Raised(line0, shift)));
  cs.AddTheo(1, BothSides(Raised(line1, shift)));
}

// A cut on the right: line 0 runs level at 100, drops to a ditch at 6 and climbs a rock face to 103
// at 8; the rock line lies at 101 under the road and rises to 104 beyond the face, with a vertical
// step at 10,
std::vector<P> Line0() { return {{-6, 100}, {0, 100}, {6, 99}, {8, 103}, {12, 105}}; }
// at 10 and beyond it a steep face 1 cm wide from 104 up to 104.9 at 11.
std::vector<P> Rock() { return {{-6, 99}, {4, 99}, {10, 101}, {10, 104}, {10.99f, 104}, {11, 104.9f}, {12, 105}}; }

TEST(RoadChecks, ACoveringPointCountsInRockOnlyUnderBothTheRockAndLine0) {
  struct Case {
    const char* what;
    P point;
    bool inRock;
  };
  const Case cases[] = {
      {"under the rock left beside the face", {9.0f, 100.0f}, true},
      {"under the rock line but above line 0 (rock the cut took away)", {5.0f, 99.25f}, false},
      {"under line 0 but above the rock line", {1.0f, 99.5f}, false},
      {"within 0.01 under the rock", {9.0f, 100.662f}, false},
      {"on the rock's vertical step, between its ends", {10.0f, 102.0f}, false},
      {"just below the step's foot", {10.0f, 100.9f}, true},
      // Half-way up the steep face the rock stands at 104.45 at 10.995; 0.13 mm outward it reads 1.2 cm
      // higher. 2 mm outward, under both the face and line 0 by 5 cm, it is inside.
      {"on the steep face, 0.13 mm into it", {10.99513f, 104.45f}, false},
      {"2 mm into the steep face", {10.997f, 104.45f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int number : {9, 14}) {
      CalcSection cs;
      cs.AddTheo(0, Line0());
      cs.Add(lSfLayerIdMake(2, 6), Rock());
      cs.AddTheo(number, {{8.0f, 103.0f}, c.point});
      const std::vector<std::string> faults = vnt_test::InRockFaults(cs.db);
      EXPECT_EQ(faults.size(), c.inRock ? 1u : 0u) << "line " << number;
    }
  }
}

TEST(RoadChecks, ALayerCrossesTheLayerOverItAtAPointOfEither) {
  struct Case {
    const char* what;
    std::vector<P> line50, line60;
    bool crossed;
  };
  const Case cases[] = {
      {"parallel layers", {{-4, 99.9f}, {4, 99.9f}}, {{-4, 99.7f}, {4, 99.7f}}, false},
      {"a point of line 60 above line 50", {{-4, 99.9f}, {4, 99.9f}}, {{-4, 99.7f}, {0, 99.95f}, {4, 99.7f}}, true},
      {"line 60 passing above a point of line 50", {{-4, 99.9f}, {0, 99.6f}, {4, 99.9f}}, {{-4, 99.7f}, {4, 99.7f}},
       true},
      {"within 0.002", {{-4, 99.9f}, {4, 99.9f}}, {{-4, 99.7f}, {0, 99.901f}, {4, 99.7f}}, false},
      {"line 60 reaching beyond line 50's ends", {{-2, 99.9f}, {2, 99.9f}}, {{-4, 99.95f}, {-2, 99.7f}, {2, 99.7f}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, {{-5, 100}, {5, 100}});
    cs.AddTheo(50, c.line50);
    cs.AddTheo(60, c.line60);
    EXPECT_EQ(vnt_test::LayerCrossFaults(cs.db).size(), c.crossed ? 1u : 0u);
  }
}

// A layer lies under every layer over it, not only the next one: where line 60 ends, line 70 rising
// above line 50 beyond that end is a crossing, and so is one rising above line 0 beyond line 50's end;
// lying under them, it is none.
TEST(RoadChecks, ALayerIsCheckedAgainstEveryLayerOverIt) {
  const struct {
    const char* what;
    std::vector<P> line70;
    bool crossed;
  } cases[] = {
      {"under line 50 beyond line 60's ends", {{-4, 99.8f}, {0, 99.5f}, {4, 99.8f}}, false},
      {"above line 50 beyond line 60's ends", {{-4, 99.95f}, {-2.5f, 99.6f}, {0, 99.5f}, {4, 99.8f}}, true},
      {"above line 0 beyond line 50's ends", {{-4, 99.8f}, {0, 99.5f}, {4, 99.6f}, {4.8f, 100.05f}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, {{-5, 100}, {5, 100}});
    cs.AddTheo(50, {{-4.5f, 99.9f}, {4.5f, 99.9f}});
    cs.AddTheo(60, {{-2, 99.7f}, {2, 99.7f}});
    cs.AddTheo(70, c.line70);
    EXPECT_EQ(vnt_test::LayerCrossFaults(cs.db).size(), c.crossed ? 1u : 0u);
  }
}

// A layer ending on a steep face of line 0 (141:1, 0.6 mm wide) within half a millimetre of it is read
// alike on both sides: the run's end is no vertical piece reaching beyond it, so line 0's foot of the
// face 0.3 mm beyond the end is not compared with the end's height (4.2 cm higher) on either side.
TEST(RoadChecks, ALayerEndOnASteepFaceOfLine0IsReadAlikeOnBothSides) {
  CalcSection cs;
  cs.AddTheo(0, vnt_test::BothSides({{0, 103.8f, 0},
                                     {3.5f, 103.7125f, 10100},
                                     {4.5f, 103.6725f, 10200},
                                     {4.5144f, 103.6638f, 40100},
                                     {4.515f, 103.579f, 40101},
                                     {4.8f, 104.2121f, 40102}}));
  cs.AddTheo(50, vnt_test::BothSides({{0, 103.75f, 0}, {3.5f, 103.6625f, 10100}, {4.5f, 103.6225f, 10200},
                                      {4.5147f, 103.6219f, 10201}}));
  EXPECT_TRUE(vnt_test::LayerCrossFaults(cs.db).empty());
}

// Line 0 over line 50 too, and at a vertical piece (a curb) each line is taken at the end that favours
// it: a layer point at the curb's foot under its top is sound, one above the top is not.
TEST(RoadChecks, Line0IsTheTopOfTheChainAndAVerticalPieceIsTakenAtItsFavourableEnd) {
  const std::vector<P> curb = {{-5, 100.15f}, {-4.5f, 100.15f}, {-4.5f, 100.0f}, {4.5f, 100.0f}, {4.5f, 100.15f},
                               {5, 100.15f}};
  struct Case {
    const char* what;
    std::vector<P> line50;
    bool crossed;
  };
  const Case cases[] = {
      {"a layer under the curb's top", {{-4.5f, 100.1f}, {-4.5f, 99.95f}, {4.5f, 99.95f}, {4.5f, 100.1f}}, false},
      {"a layer above the curb's top", {{-4.5f, 100.2f}, {-4.5f, 99.95f}, {4.5f, 99.95f}, {4.5f, 100.2f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, curb);
    cs.AddTheo(50, c.line50);
    EXPECT_EQ(vnt_test::LayerCrossFaults(cs.db).size(), c.crossed ? 1u : 0u);
  }
}

// A fill over a valley (the points of the sweep's seed 61 road 42 at 585, left side): line 1 runs under
// the pavement, down the steep stone slope (line 5) to the ground in the valley and back up to the
// fill's toe. That V is the ground's where the stone slope's foot stands on a ground line, on the face
// of a vertical step of it as well (the ground rising straight up beyond the foot); the same V is a
// notch where the foot stands in the air above the ground, inside the ground under such a face, or is
// not the stone slope's end.
TEST(RoadChecks, ALine1VAtTheStoneSlopesFootOnTheGroundIsNoNotch) {
  const std::vector<P> line0 = {{-5.3802f, 102.6028f}, {-4.5f, 103.1925f}, {0, 103.32f}};
  const std::vector<P> line1 = {{-5.3802f, 102.6028f}, {-4.7422f, 100.7706f}, {-4.5552f, 102.6403f},
                                {-4.5f, 102.6425f}, {0, 102.57f}};
  const std::vector<P> ground = {{-6, 101.6399f}, {-5.4f, 102.6387f}, {-5.1f, 102.0956f}, {-4.8f, 100.926f},
                                 {-4.5f, 100.1192f}, {0, 100}};
  struct Case {
    const char* what;
    std::vector<P> line5, ground;
    bool notch;
  };
  const Case cases[] = {
      {"the foot on the ground", {{-4.7422f, 100.7706f}, {-4.5552f, 102.6403f}, {-4.5f, 103.1925f}}, ground, false},
      {"the foot 0.3 above the ground", {{-4.7422f, 100.7706f}, {-4.5552f, 102.6403f}, {-4.5f, 103.1925f}},
       {{-6, 101.34f}, {-4.8f, 100.626f}, {-4.5f, 99.8192f}, {0, 99.7f}}, true},
      {"the foot on the face of a vertical step of the ground",
       {{-4.7422f, 100.7706f}, {-4.5552f, 102.6403f}, {-4.5f, 103.1925f}},
       {{-6, 101.6399f}, {-5.4f, 102.6387f}, {-5.1f, 102.0956f}, {-4.8f, 101.5f}, {-4.7422f, 101.4f},
        {-4.7422f, 100.2f}, {-4.5f, 100.1192f}, {0, 100}},
       false},
      {"the foot under the face of a vertical step of the ground",
       {{-4.7422f, 100.7706f}, {-4.5552f, 102.6403f}, {-4.5f, 103.1925f}},
       {{-6, 101.6399f}, {-5.4f, 102.6387f}, {-5.1f, 102.0956f}, {-4.8f, 101.5f}, {-4.7422f, 101.4f},
        {-4.7422f, 101.0f}, {-4.5f, 100.1192f}, {0, 100}},
       true},
      {"no stone slope", {}, ground, true},
      {"the bottom a point of the stone slope, not its foot",
       {{-4.8f, 100.4f}, {-4.7422f, 100.7706f}, {-4.5552f, 102.6403f}}, ground, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows are the left side's; each line is built on both sides, so a notch counts twice.
    CalcSection cs;
    cs.AddTheo(0, BothSides(Mirrored(line0)));
    cs.AddTheo(1, BothSides(Mirrored(line1)));
    if (!c.line5.empty()) cs.AddTheo(5, AcrossAGap(Mirrored(c.line5)));
    cs.Add(lSfLayerIdMake(2, 1), BothSides(Mirrored(c.ground)));
    EXPECT_EQ(vnt_test::NotchFaults(cs.db).size(), c.notch ? 2u : 0u);
  }
}

// A fill over a valley with a step (the points of the sweep's seed 702 road 67 at 665, left side): line 1
// runs down the stone slope (line 5) to its foot on the soil under the topsoil, along the excavation
// slope to the ground's surface, and on to the fill's toe. Following the ground down the valley and up
// its step, the V is the stone slope's face and the ground's valley; the chord from the excavation
// slope's end straight to the toe, up to 2 m above the valley, is a notch of its own, and so is the
// V that follows the ground without the stone slope.
TEST(RoadChecks, ALine1VOfTheStoneSlopeAndTheGroundDownAValleyIsNoNotch) {
  const std::vector<P> line0 = {{-6.1849f, 101.7236f}, {-6.1849f, 101.4236f}, {-6.1157f, 101.47f},
                                {-4.5f, 102.5525f}, {0, 102.68f}};
  const std::vector<P> line5 = {{-4.9009f, 98.543f}, {-4.5552f, 102.0003f}, {-4.5f, 102.5525f}};
  const std::vector<P> soil = {{-6.8f, 102.4926f}, {-6.4f, 102.2113f}, {-6, 100.7465f}, {-6, 99.1465f},
                               {-5.6f, 97.8393f}, {-5.2f, 97.7002f}, {-4.8f, 98.8275f}, {-4.4f, 100.144f},
                               {-4, 100.3974f}};
  const std::vector<P> top = Raised(soil, 0.3f);
  const std::vector<P> inner = {{-5.0659f, 98.378f}, {-4.9009f, 98.543f}, {-4.5552f, 102.0003f},
                                {-4.5f, 102.0025f}, {0, 101.93f}};
  std::vector<P> alongGround = {{-6.1849f, 101.7236f}, {-6.1849f, 101.4236f}, {-6, 100.9203f}, {-6, 99.4465f},
                                {-5.6f, 98.1393f}, {-5.2f, 98.0002f}};
  alongGround.insert(alongGround.end(), inner.begin(), inner.end());
  std::vector<P> chord = {{-6.1849f, 101.7236f}, {-6.1849f, 101.4236f}};
  chord.insert(chord.end(), inner.begin(), inner.end());
  struct Case {
    const char* what;
    std::vector<P> line1;
    bool withLine5, notch;
  };
  const Case cases[] = {
      {"along the ground", alongGround, true, false},
      {"a chord above the valley", chord, true, true},
      {"along the ground, no stone slope", alongGround, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, BothSides(Mirrored(line0)));
    cs.AddTheo(1, BothSides(Mirrored(c.line1)));
    if (c.withLine5) cs.AddTheo(5, AcrossAGap(Mirrored(line5)));
    cs.Add(lSfLayerIdMake(2, 1), BothSides(Mirrored(soil)));
    cs.Add(lSfLayerIdMake(2, 21), BothSides(Mirrored(top)));
    EXPECT_EQ(vnt_test::NotchFaults(cs.db).size(), c.notch ? 2u : 0u);
  }
}

// The notch faults of a section of line 0, a computed line whose sides follow each other behind a gap
// point and a ground line, each given by its right side's rows (mirrored on the left) and raised by
// lift. Each line is built on both sides, so a notch counts twice.
size_t NotchCount(const std::vector<P>& line0, int number, const std::vector<P>& line, SfLayerId groundId,
                  const std::vector<P>& ground, float lift) {
  CalcSection cs;
  cs.AddTheo(0, BothSides(Raised(line0, lift)));
  cs.AddTheo(number, AcrossAGap(Raised(line, lift)));
  cs.Add(groundId, BothSides(Raised(ground, lift)));
  return vnt_test::NotchFaults(cs.db).size();
}

// A case of an erosion protection (line 14) over a rock line: whether it holds a notch of its own.
struct RockCase {
  const char* what;
  std::vector<P> line14, rock;
  float lift;  // every height raised by this
  bool notch;  // a notch is counted on each side
};

// A topsoil removal line following the ground beside a cut (the points of the sweep's seed 504 road 103
// at 1545, left side): the ground steps down 0.5 going outward at 5.65 and rises again until line 0's
// ditch cuts it at 5.8796. The drop and climb are the ground's, and line 6 traces them; going down the
// step and back up it, or cutting across the ground, is a notch of the line's own.
TEST(RoadChecks, ANotchThatTracesTheGroundIsTheGrounds) {
  const std::vector<P> line0 = {{-6, 102.7625f}, {-4.5f, 103.6625f}, {0, 103.64f}};
  const std::vector<P> ground = {{-6.4f, 103.5924f}, {-6, 103.1268f}, {-5.65f, 102.278f}, {-5.65f, 102.778f},
                                 {-5.6f, 102.6603f}, {-5.2f, 102.0854f}};
  const std::vector<P> along = {{-5.8796f, 102.8347f}, {-5.65f, 102.278f}, {-5.65f, 102.7252f},
                                {-5.65f, 102.778f},    {-5.6f, 102.6603f}, {-5.5599f, 102.6026f}};
  // A ground with a narrow valley at 5.7 beside the step, which a line from 5.8 to the step's foot
  // crosses.
  const std::vector<P> valley = {{-6, 103.3f}, {-5.8f, 102.9f}, {-5.7f, 102}, {-5.65f, 102.278f},
                                 {-5.65f, 102.778f}, {-5.6f, 102.6603f}};
  struct Case {
    const char* what;
    std::vector<P> line6;   // the left side's rows
    std::vector<P> ground;  // the left side's rows
    float lift;
    bool notch;
  };
  const Case cases[] = {
      {"along the ground", along, ground, 0, false},
      {"along the ground, raised", along, ground, 1500, false},
      {"down the step and back up it",
       {{-5.8796f, 102.8347f}, {-5.65f, 102.278f}, {-5.65f, 102.778f}, {-5.65f, 102.278f}, {-5.6f, 102.6603f}},
       ground, 0, true},
      {"across a valley of the ground", {{-5.8f, 102.9f}, {-5.65f, 102.278f}, {-5.65f, 102.778f}, {-5.6f, 102.6603f}},
       valley, 0, true},
      {"the same shape 0.1 under the ground",
       {{-5.8796f, 102.7347f}, {-5.65f, 102.178f}, {-5.65f, 102.678f}, {-5.6f, 102.5603f}}, ground, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NotchCount(Mirrored(line0), 6, Mirrored(c.line6), lSfLayerIdMake(2, 1), Mirrored(c.ground), c.lift),
              c.notch ? 2u : 0u);
  }
}

// A covering of a cut beside a step of the ground (the points of the sweep's seed 500 road 3 at 1605,
// right side): line 0's cut face ends at 8.4 where the ground steps down 1.6, and the rock beneath steps
// down with it to 103.0468 and rises to 103.3481 at 8.5 before it falls again: a pocket 0.1 wide. Line
// 14 follows the rock, down to its laid line inside the pocket. That is the rock's own notch; going
// lower than the rock's foot, or over a rock without the pocket, it is the line's.
TEST(RoadChecks, ALineInAPocketOfTheRockTakesItsNotch) {
  const std::vector<P> line0 = {{0, 103.16f}, {6, 102.1325f}, {8.4f, 103.3325f}, {8.4f, 104.4968f},
                                {8.5f, 104.9292f}, {8.8687f, 103.3432f}};
  const std::vector<P> covering = {{6, 102.1325f},       {8, 103.1325f},       {8.4f, 103.3325f},
                                   {8.4f, 103.1089f},    {8.4247f, 103.1212f}, {8.5f, 103.3481f},
                                   {8.5417f, 103.1797f}, {8.8687f, 103.3432f}};
  const std::vector<P> rock = {{0, 104.5941f}, {8, 104.949f}, {8.4f, 104.6468f}, {8.4f, 103.0468f},
                               {8.5f, 103.3481f}, {9, 101.3286f}};
  std::vector<P> deeper = covering;
  deeper[3].height = 103.0f;
  deeper[4] = {8.42f, 103.01f};
  // Down the step's face to its foot and straight back up it.
  std::vector<P> plunge = covering;
  plunge.insert(plunge.begin() + 3, {{8.4f, 103.0468f}, {8.4f, 103.3325f}});
  const std::vector<P> noPocket = {{0, 104.5941f}, {8, 104.949f}, {8.4f, 104.6468f}, {8.4f, 103.0468f},
                                   {9, 101.3286f}};
  const RockCase cases[] = {
      {"down to its laid line in the pocket", covering, rock, 0, false},
      {"the same, raised", covering, rock, 1500, false},
      {"below the pocket's foot", deeper, rock, 0, true},
      {"the rock without the pocket", covering, noPocket, 0, true},
      {"down the step to the pocket's foot and back up", plunge, rock, 0, true},
  };
  for (const RockCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NotchCount(line0, 14, c.line14, lSfLayerIdMake(2, 6), c.rock, c.lift), c.notch ? 2u : 0u);
  }
}

// An erosion protection on a cut face of 1:2 where the rock steps 0.6 up outward at 7.9 (as a face 9
// mm wide) and rises back inward from the step's foot through line 0 to a point 0.4 farther in, far
// above the face's top (the points of the sweep's seed 1122 road 75 at 535, right side). The rock
// climbs back to the face's top 0.25 inward of the step, between its points: a pocket 0.6 deep and
// 0.25 wide. The protection follows the rock into it down to its laid line, 5 cm over the pocket's
// foot, a notch 0.44 deep and 0.21 wide of the rock's own; a protection going lower than the foot holds
// a notch of its own.
TEST(RoadChecks, ALineInAPocketOfTheRockClimbingBackBetweenItsPointsTakesItsNotch) {
  const std::vector<P> line0 = {{0, 103.72f}, {3.5f, 103.6325f}, {4.5f, 103.5925f}, {4.5f, 103.7425f},
                                {6, 102.8425f}, {10.9859f, 105.3355f}};
  const std::vector<P> covering = {{6, 102.8425f},         {6.5f, 103.0925f},      {7, 103.3425f},
                                   {7.5f, 103.5925f},      {7.701f, 103.693f},     {7.8818f, 103.2492f},
                                   {7.9008f, 103.2604f},   {7.909f, 103.797f},     {7.9168f, 103.8009f},
                                   {8, 103.786f},          {8.0556f, 103.8703f},   {8.5f, 104.0925f},
                                   {8.6797f, 104.1823f},   {8.8577f, 103.8238f},   {10.1201f, 104.5671f}};
  const std::vector<P> rock = {{6, 104.5225f}, {6.5f, 105.1182f}, {7, 103.8511f}, {7.5f, 104.1869f},
                               {7.9f, 103.2043f},      {7.909f, 103.8023f}, {8, 103.786f}, {8.5f, 104.5443f},
                               {9, 103.537f},          {9.5f, 103.8681f},   {10, 102.603f}, {10.5f, 103.2023f},
                               {11, 103.4457f}};
  std::vector<P> deeper = covering;
  deeper[5] = {7.8818f, 103.15f};
  deeper[6] = {7.9f, 103.15f};
  const RockCase cases[] = {
      {"down to its laid line in the pocket", covering, rock, 0, false},
      {"the same, raised", covering, rock, 900, false},
      {"below the pocket's foot", deeper, rock, 0, true},
  };
  for (const RockCase& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, BothSides(Raised(line0, c.lift)));
    cs.AddTheo(14, AcrossAGap(Raised(c.line14, c.lift)));
    cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(c.rock, c.lift)));
    // The ground's surface 3 above the rock.
    cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.rock, c.lift + 3.0f)));
    EXPECT_EQ(vnt_test::NotchFaults(cs.db).size(), c.notch ? 2u : 0u);
  }
}

// A plaster's bottom where a cut face of 1:2 passes from soil into rock 8 cm beyond the slope top (the
// points of the sweep's seed 501 road 19 at 1935, right side): the plaster's end, dropped square to the
// face, meets the rock's vertical step before its full depth, a V exactly half as wide as it is deep,
// the limit of a notch. Rounding puts it on neither side; a V clearly narrower is a notch.
TEST(RoadChecks, AVOnTheNotchLimitIsNoNotchWhateverTheRounding) {
  const std::vector<P> line0 = {{0, 100.5f}, {7.7161f, 101.4914f}, {9.7161f, 102.4914f}, {13.2782f, 104.2725f}};
  struct Case {
    const char* what;
    float x, y;  // the bottom of the V, at the rock's step
    float lift;
    bool notch;
  };
  const Case cases[] = {
      {"on the limit", 9.8f, 102.3237f, 0, false},
      {"on the limit, raised", 9.8f, 102.3237f, 1500, false},
      {"0.5 mm deeper than on the limit", 9.8f, 102.3232f, 0, false},
      {"5 mm narrower", 9.795f, 102.3237f, 0, true},
  };
  // The rock under the soil of the face, stepping up at 9.8 above it.
  const std::vector<P> rock = {{0, 100}, {9.8f, 101.1586f}, {9.8f, 103.2586f}, {13.5f, 102.97f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<P> line9 = {{7.7161f, 101.4914f}, {9.7161f, 102.4914f}, {c.x, c.y},
                                  {c.x, 102.4914f + (c.x - 9.7161f) * 0.5f}, {10, 102.6333f}, {13.2782f, 104.2725f}};
    EXPECT_EQ(NotchCount(line0, 9, line9, lSfLayerIdMake(2, 6), rock, c.lift), c.notch ? 2u : 0u);
  }
}

// A plaster behind a removal's wall (the points of the sweep's seed 2074 road 129 at 1205, right side):
// line 0's cut face meets the soil at 10.4439, climbs the wall of the unsuitable soil removed in a step
// straight up 1.3 to the ground's surface and ends 0.2 out at that height, where line 1, following the
// plaster, ends. The plaster, laid 0.2 behind the wall, gives way to the rock, which rises from a
// narrow valley at 10.45 to a crest at 10.5 and falls beyond it: it follows the rock over the crest
// and down to the foot of its end step at 10.6439, and climbs the step to line 0's end, a V 0.46 deep
// and 0.14 wide whose drop is the rock's and whose climb closes the plaster to line 0's end. The same V
// is a notch where line 0 ends elsewhere, the step leans, the drop leaves the rock, the step stands
// above the ground's surface, or the line goes on beyond it.
TEST(RoadChecks, AnEndStepFromTheGroundToLine0sEndIsNoNotch) {
  const std::vector<P> line0 = {{0, 101.64f},          {6, 100.6125f},       {8, 101.6125f},
                                {10.4439f, 102.8344f}, {10.4439f, 104.1344f}, {10.6439f, 104.1344f}};
  const std::vector<P> line9 = {{8, 101.6125f},        {10, 102.6125f},      {10.4244f, 102.8247f},
                                {10.4439f, 102.7837f}, {10.45f, 102.7708f},  {10.5f, 103.4436f},
                                {10.6439f, 102.9844f}, {10.6439f, 104.1344f}};
  const std::vector<P> rock = {{9.5f, 103.7519f}, {10, 103.7178f},   {10.45f, 102.7708f},
                               {10.5f, 103.4436f}, {11, 101.8477f}, {11.5f, 103.2287f}};
  const std::vector<P> surface = {{9.5f, 105.8657f}, {10, 105.1177f},   {10.45f, 104.1208f},
                                  {10.5f, 104.7936f}, {11, 103.1977f}, {11.5f, 104.5787f}};
  std::vector<P> wallTop = line0;
  wallTop.pop_back();
  std::vector<P> leaning = line9;
  leaning[6] = {10.62f, 103.0606f};
  std::vector<P> offTheRock = line9;
  offTheRock[6].height = 102.8844f;
  std::vector<P> goingOn = line9, goingOn0 = line0;
  goingOn.push_back({10.8f, 104.1344f});
  goingOn0.push_back({10.8f, 104.1344f});
  struct Case {
    const char* what;
    std::vector<P> line0, line9, surface;
    float lift;
    bool notch;
  };
  const Case cases[] = {
      {"the step at line 0's end", line0, line9, surface, 0, false},
      {"the same, raised", line0, line9, surface, 1500, false},
      {"line 0 ending on the wall's top", wallTop, line9, surface, 0, true},
      {"the step leaning", line0, leaning, surface, 0, true},
      {"the drop 0.1 under the rock", line0, offTheRock, surface, 0, true},
      {"the step above the ground's surface", line0, line9, Raised(rock, 0.6), 0, true},
      {"the line going on beyond the step", goingOn0, goingOn, surface, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each line is built on both sides, so a notch counts twice, in line 9 and in line 1 along it.
    CalcSection cs;
    cs.AddTheo(0, BothSides(Raised(c.line0, c.lift)));
    cs.AddTheo(9, AcrossAGap(Raised(c.line9, c.lift)));
    std::vector<P> line1 = Raised(c.line0, c.lift);
    line1.resize(3);
    for (const P& p : Raised(c.line9, c.lift))
      if (p.offset > 8.0f) line1.push_back(p);
    cs.AddTheo(1, BothSides(line1));
    cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(rock, c.lift)));
    cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(c.surface, c.lift)));
    EXPECT_EQ(vnt_test::NotchFaults(cs.db).size(), c.notch ? 4u : 0u);
  }
}

// A topsoil removal closing on the surface at line 0's end (the points of a generated road with a
// finely drawn bumpy ground, its soil 0.6 under the surface, at 1959.65, right side): line 6 follows
// the soil's top down a dip of it just inside the fill slope's toe at 19.2036 and rises from the dip's
// bottom, its last point inward of the toe, to the toe on the surface: a V 0.35 deep and 0.11 wide
// whose drop is the ground's and whose climb is the removal's edge. Likewise where the fill slope runs
// out in the air at the section's edge (another such road at 451.45): the edge rises to the surface
// under line 0's end. The same V is the line's own where its end stands off the surface, inward of
// line 0's end, where the edge rises across a point of the ground or above its surface, where the
// drop leaves the ground, or in a covering.
TEST(RoadChecks, ARemovalsEdgeRisingToTheSurfaceAtLine0sEndIsNoNotch) {
  const std::vector<P> toe = {{0, 1096.3228f}, {4.5f, 1096.3452f}, {19.2036f, 1086.4938f}};
  const std::vector<P> line6 = {{17.2727f, 1086.3595f}, {18.1818f, 1084.6448f}, {19.0909f, 1085.4102f},
                                {19.128f, 1085.0565f},  {19.2036f, 1086.4938f}};
  const std::vector<P> soil = {{16.3636f, 1086.9462f}, {17.2727f, 1086.3595f}, {18.1818f, 1084.6448f},
                               {19.0909f, 1085.4102f}, {19.128f, 1085.0565f},  {19.2167f, 1086.0387f},
                               {20, 1081.6343f},       {20.9091f, 1078.3295f}};
  const std::vector<P> surface = {{16.3636f, 1087.5461f}, {17.2727f, 1086.9595f}, {18.1818f, 1085.2448f},
                                  {19.0909f, 1086.0101f}, {19.128f, 1085.6565f},  {19.2167f, 1086.6388f},
                                  {20, 1082.2344f},       {20.9091f, 1078.9294f}};
  // The fill slope running out 45 m above the ground at the section's edge.
  const std::vector<P> inTheAir = {{0, 1018.6116f}, {4.5f, 1018.6341f}, {30, 1001.5491f}};
  const std::vector<P> edge6 = {{28.6813f, 958.0618f}, {29.011f, 956.3593f}, {29.3407f, 956.2972f},
                                {29.6703f, 954.9155f}, {30, 956.4637f}};
  const std::vector<P> edgeSoil = {{28.6813f, 958.0618f}, {29.011f, 956.3593f}, {29.3407f, 956.2972f},
                                   {29.6703f, 954.9155f}, {30, 955.0037f}};
  const std::vector<P> edgeSurface = Raised(edgeSoil, 1.46);
  std::vector<P> raisedToe = toe, aboveSurface = line6;
  raisedToe.back().height += 0.3f;
  aboveSurface.back().height += 0.3f;
  std::vector<P> underSurface = line6;
  underSurface.back().height -= 0.3f;
  std::vector<P> goingOn = toe;
  goingOn.push_back({20, 1082.2344f});
  std::vector<P> pointUnder = soil;
  pointUnder.insert(pointUnder.begin() + 5, {19.17f, 1085.95f});
  std::vector<P> surfaceDip = surface;
  surfaceDip.insert(surfaceDip.begin() + 5, {{19.15f, 1085.4f}, {19.19f, 1086.343f}});
  std::vector<P> offTheSoil = line6;
  offTheSoil[3].height -= 0.1f;
  struct Case {
    const char* what;
    int number;  // the line holding the V
    std::vector<P> line0, line, soil, surface;
    float lift;
    bool notch;
  };
  const Case cases[] = {
      {"the edge at line 0's end", 6, toe, line6, soil, surface, 0, false},
      {"the same, raised", 6, toe, line6, soil, surface, 900, false},
      {"the edge under line 0's end in the air", 6, inTheAir, edge6, edgeSoil, edgeSurface, 0, false},
      {"the same, raised", 6, inTheAir, edge6, edgeSoil, edgeSurface, 900, false},
      {"the edge ending above the surface", 6, raisedToe, aboveSurface, soil, surface, 0, true},
      {"the edge stopping under the surface", 6, toe, underSurface, soil, surface, 0, true},
      {"the edge ending inward of line 0's end", 6, goingOn, line6, soil, surface, 0, true},
      {"the edge rising across a point of the soil", 6, toe, line6, pointUnder, surface, 0, true},
      {"the edge passing above a dip of the surface", 6, toe, line6, soil, surfaceDip, 0, true},
      {"the drop 0.1 under the soil", 6, toe, offTheSoil, soil, surface, 0, true},
      {"the same V in a plaster", 9, toe, line6, soil, surface, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, BothSides(Raised(c.line0, c.lift)));
    cs.AddTheo(c.number, AcrossAGap(Raised(c.line, c.lift)));
    cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.soil, c.lift)));
    cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(c.surface, c.lift)));
    // Each line is built on both sides, so a notch counts twice.
    EXPECT_EQ(vnt_test::NotchFaults(cs.db).size(), c.notch ? 2u : 0u);
  }
}

// Line 0 completed out to line 1's end along the ground beyond a removal's wall (the points of the
// sweep's seed 2096 road 137 at 5 and 135 and seed 2102 road 134 at 545, right side): the ground steps
// down a face a few millimetres wide into a narrow pocket and rises again; line 1, the coverings'
// bottom, crosses the pocket a little above its bottom, and line 0 follows the ground but over the
// pocket's bottom, where it takes line 1's height. The drop and climb are the ground's: no notch. The
// same notch with its bottom under line 1 in the air, above line 1, below the ground's pocket, or
// where line 1 has a notch of its own there is line 0's.
TEST(RoadChecks, AGroundPocketFilledUpToLine1IsNoNotchOfLine0) {
  // Seed 2096: a face 0.025 wide at 9.25, the pocket's bottom lifted 0.0665 onto line 1.
  const std::vector<P> line0 = {{0, 100.04f},       {3.5f, 99.9525f},     {4.5f, 99.9125f},  {6, 99.0125f},
                                {8, 100.0125f},     {9.216f, 100.6205f},  {9.216f, 101.9205f}, {9.25f, 101.8737f},
                                {9.275f, 100.4264f}, {9.3f, 101.1501f},   {9.416f, 100.9078f}};
  const std::vector<P> line1 = {{0, 99.29f},          {4.0823f, 99.1879f},  {4.4365f, 99.365f},  {4.5f, 99.3625f},
                                {5.0729f, 99.3396f},  {6, 99.0125f},        {8, 100.0125f},      {8.1f, 99.8479f},
                                {8.1189f, 99.8483f},  {9.3054f, 100.4416f}, {9.416f, 100.6205f}, {9.416f, 100.9078f}};
  const std::vector<P> ground = {{8.4f, 103.7698f},  {8.7f, 103.7892f}, {9, 102.2173f},   {9.25f, 101.8737f},
                                 {9.275f, 100.3599f}, {9.3f, 101.1501f}, {9.6f, 100.5236f}, {9.9f, 101.8803f}};
  const auto bottomAt = [&line0](float height) {
    std::vector<P> out = line0;
    out[8].height = height;
    return out;
  };
  // Line 1 with a notch of its own just beyond the pocket, reaching into the notch's span.
  std::vector<P> notched1 = line1;
  notched1.erase(notched1.begin() + 9);
  notched1.insert(notched1.begin() + 9, {{9.299f, 100.44f}, {9.31f, 100.1f}, {9.33f, 100.45f}});
  // Seed 2102: a face 0.0084 wide at 11.4, line 0's end on it; the lift takes the face's foot onto line
  // 1 and comes back to the ground where line 1 crosses its rise.
  const std::vector<P> line0b = {{0, 103.64f},         {3.5f, 103.5525f},     {4.5f, 103.5125f},
                                 {4.5f, 103.6625f},    {6, 102.7625f},        {8, 103.7625f},
                                 {11.4035f, 105.4642f}, {11.4035f, 106.0132f}, {11.4084f, 105.2431f},
                                 {11.4267f, 105.2523f}, {11.5f, 105.9246f},    {11.6035f, 105.8049f}};
  const std::vector<P> line1b = {{0, 103.09f},          {3.5f, 103.0025f},     {4.5f, 102.9625f},
                                 {4.5f, 103.6625f},     {6, 102.7625f},        {8, 103.7625f},
                                 {11.4f, 105.4625f},    {11.4022f, 105.4636f}, {11.4034f, 105.2406f},
                                 {11.4929f, 105.2854f}, {11.6035f, 105.4642f}, {11.6035f, 105.8049f}};
  const std::vector<P> groundb = {{11, 106.5043f}, {11.4f, 106.6804f}, {11.4084f, 105.0841f}, {11.5f, 105.9246f},
                                  {12, 105.3466f}};
  // Seed 2096 at 135: line 1 crosses the face 4.5 mm from its foot, a crossing the lift leaves out, so
  // line 0 runs from the face's top straight to the foot lifted onto line 1, over the face, and on
  // along line 1 to where line 1 crosses the ground's rise.
  const std::vector<P> line0c = {{0, 101.08f},          {3.5f, 100.9925f},     {4.5f, 100.9525f},
                                 {6, 100.0525f},        {8, 101.0525f},        {9.1726f, 101.6388f},
                                 {9.1726f, 102.9388f},  {9.25f, 102.744f},     {9.275f, 101.4809f},
                                 {9.2851f, 101.4971f},  {9.3f, 101.9475f},     {9.3726f, 101.6867f}};
  const std::vector<P> line1c = {{0, 100.33f},          {4.0823f, 100.2279f},  {4.4365f, 100.405f},
                                 {4.5f, 100.4025f},     {5.0729f, 100.3796f},  {6, 100.0525f},
                                 {8, 101.0525f},        {8.0894f, 100.8736f},  {9.262f, 101.4599f},
                                 {9.3726f, 101.6388f},  {9.3726f, 101.6867f}};
  const std::vector<P> groundc = {{8.7f, 105.0153f}, {9, 103.3732f},     {9.25f, 102.744f},
                                  {9.275f, 101.1942f}, {9.3f, 101.9475f}, {9.6f, 100.8696f}};
  std::vector<P> offLine1b = line0b;
  offLine1b[8].height = 105.16f;
  struct Case {
    const char* what;
    std::vector<P> line0, line1, ground;
    float lift;
    bool notch;  // a notch is counted on each side
  };
  const Case cases[] = {
      {"the pocket's bottom on line 1", line0, line1, ground, 0, false},
      {"the same, raised", line0, line1, ground, 900, false},
      {"the foot of a face line 0 ends on, on line 1", line0b, line1b, groundb, 0, false},
      {"the same, raised", line0b, line1b, groundb, 900, false},
      {"over the face to its foot on line 1", line0c, line1c, groundc, 0, false},
      {"the same, raised", line0c, line1c, groundc, 900, false},
      {"the bottom under line 1 in the air", bottomAt(100.39f), line1, ground, 0, true},
      {"the bottom above line 1", bottomAt(100.5f), line1, ground, 0, true},
      {"the bottom below the ground's pocket", bottomAt(100.3f), line1, ground, 0, true},
      {"line 1 with a notch of its own there", line0, notched1, ground, 0, true},
      {"the face's foot under line 1 in the air", offLine1b, line1b, groundb, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection cs;
    cs.AddTheo(0, BothSides(Raised(c.line0, c.lift)));
    cs.AddTheo(1, BothSides(Raised(c.line1, c.lift)));
    cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(c.ground, c.lift)));
    const std::vector<std::string> faults = vnt_test::Line0NotchFaults(cs.db);
    EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
  }
}

// A cut on the right (the points of the sweep's seed 2119 road 89 at 1305): line 0 comes along the
// rock's top to a rock wall, down 0.0843 to its foot and up a 1:2 face 0.147 wide to its end, a dip too
// shallow for a notch. The plaster, 0.2 thick, lies square under the face; its inner end carried along
// its face to the wall's line 0.2236 under the foot, its outer end on line 0's end. Line 1 follows line
// 0 to the wall's foot and the plaster on: 0.2971 deep over 0.1469, line 0's dip and the plaster's
// thickness. Deeper than that, under a line 0 without the dip, under a thinner plaster, without the
// plaster under it, or along a plaster of no thickness (on line 0's face) with a V between, it is a
// notch. So is a dip walled outward by a removal's wall whose plaster runs on behind the wall's foot
// to the wall's pair the thickness beyond it: deeper there than the plaster, the pair reaching under
// the wall's foot, or the table's plaster thinner than the wall's pair stands out, it is a notch. And a
// plaster behind a soil face rising from bare rock, carried down under the face's foot to the rock
// piece continued: reaching under that line, or behind a face farther than the table's thickness, it
// is a notch.
TEST(RoadChecks, APlasterDeepeningAShallowDipOfLine0IsNoNotch) {
  const std::vector<P> dip = {{0, 104.2664f}, {11.45f, 104.2664f}, {11.45f, 104.1821f}, {11.5969f, 104.2556f}};
  const std::vector<P> straight = {{0, 104.2664f}, {11.45f, 104.2664f}, {11.5969f, 104.2556f}};
  const std::vector<P> plaster = {{11.45f, 104.1821f}, {11.45f, 103.9585f}, {11.5394f, 104.0032f},
                                  {11.5969f, 104.2556f}};
  const std::vector<P> line1 = {{0, 104.2664f},       {11.45f, 104.2664f},   {11.45f, 104.1821f},
                                {11.45f, 103.9585f},  {11.5394f, 104.0032f}, {11.5969f, 104.2556f}};
  const std::vector<P> deeperPlaster = {{11.45f, 104.1821f}, {11.45f, 103.8585f}, {11.5394f, 103.9032f},
                                        {11.5969f, 104.2556f}};
  const std::vector<P> deeperLine1 = {{0, 104.2664f},       {11.45f, 104.2664f},   {11.45f, 104.1821f},
                                      {11.45f, 103.8585f},  {11.5394f, 103.9032f}, {11.5969f, 104.2556f}};
  // A plaster of no thickness, on line 0's face, with a V 0.2 deep between.
  const std::vector<P> thinPlaster = {{11.45f, 104.1821f}, {11.5f, 104.2071f}, {11.52f, 104.0f},
                                      {11.54f, 104.2171f}, {11.5969f, 104.2556f}};
  const std::vector<P> thinLine1 = {{0, 104.2664f},      {11.45f, 104.2664f}, {11.45f, 104.1821f}, {11.5f, 104.2071f},
                                    {11.52f, 104.0f},    {11.54f, 104.2171f}, {11.5969f, 104.2556f}};
  // A cut on the right (the points of a generated road at 725.25): line 0 comes down a rock face
  // 5.1:1 to its bottom (14.2995, 100.0997), climbs 1:2 for 1.9 cm to the foot of a removal's wall,
  // up the wall 0.79 to the ground and on along the ground, down and up to (14.5166, 100.9486). The
  // plaster joins the rock face continued 0.2 square under the 1:2 piece, 0.2038 under line 0's bottom,
  // runs on along that layer behind the wall's foot, climbs to the wall's pair standing the thickness
  // beyond the wall and up it.
  const std::vector<P> walled = {{0, 101.6f},           {14.0217f, 101.5266f}, {14.2995f, 100.0997f},
                                 {14.3166f, 100.1083f}, {14.3166f, 100.8983f}, {14.3478f, 100.6912f},
                                 {14.5166f, 100.9486f}};
  const auto behindWall = [](float deeper, float pairFoot) {
    return std::vector<P>{{14.2995f, 100.0997f},          {14.3391f, 99.8959f - deeper}, {14.3890f, 99.9208f - deeper},
                          {14.4062f, 99.9294f - deeper},  {14.5166f, pairFoot},          {14.5166f, 100.9486f}};
  };
  const auto line1Along = [](const std::vector<P>& covering) {
    std::vector<P> line = {{0, 101.6f}, {14.0217f, 101.5266f}};
    line.insert(line.end(), covering.begin(), covering.end());
    return line;
  };
  // A cut on the right (a generated road at 27.15): line 0 comes up the bare rock 2.73:1 to the foot
  // of a soil face standing straight up 1.91 to its end. The plaster, 0.05 thick, lies behind the face
  // and is carried down it under the foot to the rock piece continued, 0.1365 under the foot, where it
  // joins line 0.
  const std::vector<P> rockToFace = {{0, 101.2f},           {9.6774f, 100.4893f}, {10.1613f, 100.7828f},
                                     {10.3479f, 100.2732f}, {10.348f, 102.1832f}, {10.4099f, 102.2141f}};
  const auto faceBacked = [](float behind, float foot) {
    return std::vector<P>{{10.3479f, 100.2732f},          {10.3479f + behind, foot},
                          {10.3479f + behind, 100.2732f}, {10.348f + behind, 102.1816f},
                          {10.4099f, 102.2141f}};
  };
  const auto line1AlongRock = [](const std::vector<P>& covering) {
    std::vector<P> line = {{0, 101.2f}, {9.6774f, 100.4893f}, {10.1613f, 100.7828f}};
    line.insert(line.end(), covering.begin(), covering.end());
    return line;
  };
  const std::vector<P> facePlaster = faceBacked(0.05f, 100.1367f);
  const std::vector<P> faceFootDeeper = faceBacked(0.05f, 100.0367f);
  const std::vector<P> wallPlaster = behindWall(0.0f, 100.1083f);
  const std::vector<P> deeperBehindWall = behindWall(0.1f, 100.1083f);
  const std::vector<P> pairUnderTheFoot = behindWall(0.0f, 100.0083f);
  struct Case {
    const char* what;
    std::vector<P> line0, line9, line1;
    double thickness;  // the plaster table's thickness
    bool notch;
  };
  const Case cases[] = {
      {"line 0's dip and the plaster's thickness", dip, plaster, line1, 0.2, false},
      {"a dip walled outward, the plaster behind the wall", walled, wallPlaster, line1Along(wallPlaster), 0.2, false},
      {"the layer behind the wall 0.1 deeper", walled, deeperBehindWall, line1Along(deeperBehindWall), 0.2, true},
      {"the wall's pair from 0.1 under the wall's foot", walled, pairUnderTheFoot, line1Along(pairUnderTheFoot), 0.2,
       true},
      {"the plaster behind the wall 0.1 thick in the table", walled, wallPlaster, line1Along(wallPlaster), 0.1, true},
      {"a plaster behind a face from the rock, down to the rock piece continued", rockToFace, facePlaster,
       line1AlongRock(facePlaster), 0.05, false},
      {"the same, its foot 0.1 under the rock piece continued", rockToFace, faceFootDeeper,
       line1AlongRock(faceFootDeeper), 0.05, true},
      {"the same, the plaster 0.025 thick in the table", rockToFace, facePlaster, line1AlongRock(facePlaster), 0.025,
       true},
      {"0.1 deeper than the plaster", dip, deeperPlaster, deeperLine1, 0.2, true},
      {"line 0 without the dip", straight, plaster, line1, 0.2, true},
      {"a plaster 0.1 thick in the table", dip, plaster, line1, 0.1, true},
      {"no plaster under line 1", dip, {}, line1, 0.2, true},
      {"a plaster of no thickness with a V between", dip, thinPlaster, thinLine1, 0.2, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      SfDesign* design = SfDesignCreate();
      SfSoilCutPlasters* plasters = SfSoilCutPlastersCreate();
      SfSoilCutPlaster* entry = pSfSoilCutPlasterInsert(plasters, 0.0);
      entry->to = 1000.0;
      entry->left = entry->right = c.thickness;
      vSfDesignSetSoilCutPlasters(design, plasters);
      vSfDbSetDesign(cs.db, design);
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      if (!c.line9.empty()) cs.AddTheo(9, AcrossAGap(Raised(c.line9, shift)));
      cs.AddTheo(1, BothSides(Raised(c.line1, shift)));
      // Line 1's notch counts on each side.
      size_t line1Notches = 0;
      for (const std::string& f : vnt_test::NotchFaults(cs.db))
        if (f.find(" line 1: ") != std::string::npos) ++line1Notches;
      EXPECT_EQ(line1Notches, c.notch ? 2u : 0u);
      if (!c.notch) {
        EXPECT_TRUE(vnt_test::NotchFaults(cs.db).empty());
      }
    }
}

// A rock cut under topsoil and unsuitable soil both removed (the points of the sweep's seed 2136 road
// 135 at 1525, right side): line 0 climbs the rock face to the rock's top at 6.9641, its bench follows
// the rock 1.0 out and down a fall of it to 7.9641, the slope rises 1:2 to the soil under the removed
// layers and the removal's face climbs 1.5 to the ground's surface, where line 0 ends. Line 1 leaves
// the excavation slope where it meets line 0 at 7.3218, on the bench's piece down the fall, and runs
// on along line 0: the same drop and climb as line 0's, read at that point as narrower than at line
// 0's own points, 1.5114 deep over 0.6651. Line 1 there is line 0's side closing on the ground. Line 1
// leaving line 0 under the bench, or line 0 and line 1 ending above the ground's surface, draw a notch
// of line 1's own.
TEST(RoadChecks, Line1AlongLine0sSideClosingOnTheGroundIsNoNotch) {
  const std::vector<P> line0 = {{0, 103.8f},           {3.5f, 103.7125f},     {4.5f, 103.6725f},
                                {4.5f, 103.8225f},     {6, 102.9225f},        {6.9641f, 105.8148f},
                                {7.2f, 105.298f},      {7.6f, 103.852f},      {7.9641f, 103.2345f},
                                {7.9869f, 103.2459f},  {7.9869f, 104.7459f}};
  const std::vector<P> line1 = {{0, 103.05f},          {3.5f, 102.9625f},     {3.5f, 103.1625f},
                                {4.5f, 103.1225f},     {4.5f, 103.8225f},     {5.5657f, 102.2239f},
                                {7.3218f, 104.8579f},  {7.6f, 103.852f},      {7.9641f, 103.2345f},
                                {7.9869f, 103.2459f},  {7.9869f, 104.7459f}};
  // The rock (6), the soil (1), the unsuitable soil's top (11) and the topsoil's top, the ground's
  // surface (21), the rock stepping 3 down outward at 8 as a face 0.045 wide.
  const std::vector<float> offsets = {6.4f, 6.8f, 7.2f, 7.6f, 8, 8.045f, 8.4f, 8.8f};
  const std::vector<float> soil = {105.7237f, 106.2242f, 105.348f, 103.902f, 103.2236f, 103.2357f, 103.9394f,
                                   105.3834f};
  const std::vector<float> rockUnder = {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 3.05f, 3.05f, 3.05f};
  std::vector<P> rock, top11, top21;
  std::vector<P> soil1;
  for (size_t i = 0; i < offsets.size(); ++i) {
    soil1.push_back({offsets[i], soil[i]});
    rock.push_back({offsets[i], soil[i] - rockUnder[i]});
    top11.push_back({offsets[i], soil[i] + 1.2f});
    top21.push_back({offsets[i], soil[i] + 1.5f});
  }
  std::vector<P> offLine0 = line1;
  offLine0[6].height = 104.7f;  // 0.16 under the bench's piece down the fall
  const auto endingAt = [](std::vector<P> rows, float height) {
    rows.back().height = height;
    return rows;
  };
  struct Case {
    const char* what;
    std::vector<P> line0, line1;
    bool notch;  // line 1's notch counts on each side
  };
  const Case cases[] = {
      {"line 1 along line 0 from the slope's meeting", line0, line1, false},
      {"line 1 leaving line 0 under the bench", line0, offLine0, true},
      {"both ending 0.05 above the ground's surface", endingAt(line0, 104.7959f), endingAt(line1, 104.7959f), true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      AddLines0And1(cs, c.line0, c.line1, shift);
      cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(rock, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(soil1, shift)));
      cs.Add(lSfLayerIdMake(2, 11), BothSides(Raised(top11, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(top21, shift)));
      size_t line1Notches = 0;
      for (const std::string& f : vnt_test::NotchFaults(cs.db))
        if (f.find(" line 1: ") != std::string::npos) ++line1Notches;
      EXPECT_EQ(line1Notches, c.notch ? 2u : 0u);
    }
}

// The design's soil-cut plaster table laying line 9 `thickness` thick on both sides over the whole road.
void LayPlaster(CalcSection* cs, double thickness) {
  SfDesign* design = SfDesignCreate();
  SfSoilCutPlasters* plasters = SfSoilCutPlastersCreate();
  SfSoilCutPlaster* entry = pSfSoilCutPlasterInsert(plasters, 0.0);
  entry->to = 1000.0;
  entry->left = entry->right = thickness;
  vSfDesignSetSoilCutPlasters(design, plasters);
  vSfDbSetDesign(cs->db, design);
}

// A level cut 2 m under a flat ground (the surface, line 21, at 102), the rock (line 6) 2 m under the
// cut with a crack 0.1 wide and 1.5 deep at 3. A line that follows the rock into the crack takes the
// crack's notch over (a cut on the rock, a covering on it); a V of its own over the crack, 1.3 deep in
// the level cut, or one following the crack's sides but reaching 0.3 below its bottom, does not.
TEST(RoadChecks, ANotchOverAPocketOfTheGroundIsTheGroundsOnlyWhereItFollowsIt) {
  const std::vector<P> surface = {{0, 102}, {12, 102}};
  const std::vector<P> rock = {{0, 98}, {2.95f, 98}, {3, 96.5f}, {3.05f, 98}, {12, 98}};
  const std::vector<P> levelCut = {{0, 100}, {8, 100}, {10, 102}};
  const std::vector<P> onTheRock = {{0, 98}, {2.95f, 98}, {3, 96.5f}, {3.05f, 98}, {8, 98}, {10, 102}};
  const std::vector<P> vInTheCut = {{0, 100}, {2.8f, 100}, {3, 98.7f}, {3.2f, 100}, {8, 100}, {10, 102}};
  const std::vector<P> belowTheCrack = {{0, 98}, {2.95f, 98}, {3, 96.2f}, {3.05f, 98}, {8, 98}, {10, 102}};
  const std::vector<P> coveringOnTheRock = {{2, 98}, {2.95f, 98}, {3, 96.5f}, {3.05f, 98}, {8, 98}};
  const std::vector<P> coveringV = {{2, 99.8f}, {2.8f, 99.8f}, {3, 98.5f}, {3.2f, 99.8f}, {5, 99.8f}, {8, 100}};
  struct Case {
    const char* what;
    int number;  // 0, or the covering under line 0
    std::vector<P> line0, line;
    bool notch;  // counted on each side
  };
  const Case cases[] = {
      {"line 0 following the rock into the crack", 0, onTheRock, {}, false},
      {"a V of line 0 in the level cut over the crack", 0, vInTheCut, {}, true},
      {"line 0 following the crack's sides 0.3 below its bottom", 0, belowTheCrack, {}, true},
      {"a covering following the rock into the crack", 9, onTheRock, coveringOnTheRock, false},
      {"a V of a covering under the level cut over the crack", 9, levelCut, coveringV, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      if (c.number != 0) cs.AddTheo(c.number, AcrossAGap(Raised(c.line, shift)));
      cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(rock, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults =
          c.number == 0 ? vnt_test::Line0NotchFaults(cs.db) : vnt_test::GeometryFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A notch of line 0 (a V 0.5 deep and 0.2 wide) and a plaster 0.2 thick under it: the plaster laid
// under the V takes it over, 0.2 deeper; a V reaching 1 m deeper, or one beside line 0's over the same
// span, is the plaster's own, and so is the V of a line with no thickness of its own (line 6) 0.2
// under line 0's.
TEST(RoadChecks, ANotchOfLine0ExcusesOnlyANotchFollowingIt) {
  const std::vector<P> line0 = {{0, 100}, {2.9f, 100}, {3, 99.5f}, {3.1f, 100}, {8, 100}, {10, 102}};
  const std::vector<P> under = {{2, 99.8f}, {2.9f, 99.8f}, {3, 99.3f}, {3.1f, 99.8f}, {5, 99.8f}};
  const std::vector<P> deeper = {{2, 99.8f}, {2.9f, 99.8f}, {3, 98.3f}, {3.1f, 99.8f}, {5, 99.8f}};
  const std::vector<P> beside = {{2, 99.8f}, {3.05f, 99.8f}, {3.12f, 99.3f}, {3.19f, 99.8f}, {5, 99.8f}};
  struct Case {
    const char* what;
    int number;
    std::vector<P> line;
    bool notch;  // counted on each side
  };
  const Case cases[] = {
      {"the plaster laid under line 0's V", 9, under, false},
      {"the plaster 1 m deeper", 9, deeper, true},
      {"the plaster's V beside line 0's", 9, beside, true},
      {"line 6 under line 0's V", 6, under, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      LayPlaster(&cs, 0.2);
      cs.AddTheo(0, BothSides(Raised(line0, shift)));
      cs.AddTheo(c.number, AcrossAGap(Raised(c.line, shift)));
      const std::vector<std::string> faults = vnt_test::NotchFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A rise and fall narrower than half its height is a spike unless a ground line draws it: line 0 rising
// 1 m over 2 cm in a cut 2 m under a flat ground, line 1 rising 0.49 over 2 cm under a level line 0, and
// the same in a covering, count; each line on a spike of the soil (line 1 of the ground) 1 m high (line
// 0 and line 1 on it, a plaster 0.2 thick following it under line 0 on it) does not, but one following
// the spike 0.5 under it, deeper than the plaster's thickness, does.
TEST(RoadChecks, ASpikeCountsUnlessAGroundLineDrawsIt) {
  const std::vector<P> surface = {{0, 102}, {12, 102}};
  const std::vector<P> rock = {{0, 97}, {12, 97}};
  const std::vector<P> flatSoil = {{0, 98}, {12, 98}};
  const std::vector<P> spikySoil = {{0, 99.5f}, {2.99f, 99.5f}, {3, 100.5f}, {3.01f, 99.5f}, {12, 99.5f}};
  const std::vector<P> level0 = {{0, 100}, {8, 100}, {10, 102}};
  const std::vector<P> spike0 = {{0, 100}, {2.99f, 100}, {3, 101}, {3.01f, 100}, {8, 100}, {10, 102}};
  const std::vector<P> level1 = {{0, 99.5f}, {8, 99.5f}, {10, 102}};
  const std::vector<P> spike1 = {{0, 99.5f}, {2.99f, 99.5f}, {3, 99.99f}, {3.01f, 99.5f}, {8, 99.5f}, {10, 102}};
  const std::vector<P> onSoil0 = {{0, 99.5f}, {2.99f, 99.5f}, {3, 100.5f}, {3.01f, 99.5f}, {8, 99.5f}, {10, 102}};
  // The coverings end on line 0's end.
  const std::vector<P> covering = {{2, 99.5f}, {2.99f, 99.5f}, {3, 99.99f}, {3.01f, 99.5f}, {8, 99.5f}, {10, 102}};
  const std::vector<P> onTheSpike = {{2, 99.3f}, {2.99f, 99.3f}, {3, 100.3f}, {3.01f, 99.3f}, {8, 99.3f}, {10, 102}};
  const std::vector<P> tooDeep = {{2, 99.0f}, {2.99f, 99.0f}, {3, 100.0f}, {3.01f, 99.0f}, {8, 99.0f}, {10, 102}};
  struct Case {
    const char* what;
    std::vector<P> soil, line0;
    int number;  // a further line, or 0
    std::vector<P> line;
    bool spike;  // counted on each side
  };
  const Case cases[] = {
      {"line 0 rising 1 m over 2 cm in the cut", flatSoil, spike0, 0, {}, true},
      {"line 0 on the soil's spike", spikySoil, onSoil0, 0, {}, false},
      {"line 1 rising 0.49 over 2 cm under level line 0", flatSoil, level0, 1, spike1, true},
      {"line 1 on the soil's spike under line 0 on it", spikySoil, onSoil0, 1, onSoil0, false},
      {"a covering rising 0.49 over 2 cm under level line 0", flatSoil, level0, 9, covering, true},
      {"a covering 0.2 under the soil's spike", spikySoil, onSoil0, 9, onTheSpike, false},
      {"a covering 0.5 under the soil's spike", spikySoil, onSoil0, 9, tooDeep, true},
      {"an erosion protection rising 0.49 over 2 cm under level line 0", flatSoil, level0, 14, covering, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      LayPlaster(&cs, 0.2);
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      if (c.number == 1) cs.AddTheo(1, BothSides(Raised(c.line, shift)));
      if (c.number > 1) cs.AddTheo(c.number, AcrossAGap(Raised(c.line, shift)));
      cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(rock, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.soil, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::GeometryFaults(cs.db);
      EXPECT_EQ(faults.size(), c.spike ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// The design's surfaces of line 0: on each side, beyond the road, a fill slope (7.01) of no width
// falling 1:1.5 to the ground.
void LayFillSlopes(CalcSection* cs) {
  SfDesign* design = SfDesignCreate();
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* group = pSfSurfGenInsertGroup(list, cs->TheoId(0));
  for (const int number : {-70100, 70100}) {
    SfSurface* surface = pSfSurfGroupAddSurface(group, number);
    for (const double chainage : {0.0, 1000.0}) pSfSurfaceAddPoint(surface, chainage, kSfUndefinedD, -0.67);
  }
  vSfDesignSetSurfGen(design, list);
  vSfDbSetDesign(cs->db, design);
}

// The design's topsoil removal over the whole road (the design laid first).
void RemoveTopsoil(CalcSection* cs) {
  SfTopsoilRemovals* removals = SfTopsoilRemovalsCreate();
  const double range[2] = {0.0, 1000.0};
  vSfTopsoilRemovalSet(pSfTopsoilRemovalInsert(removals, 0.0), range, 1, 1, -0.5, -0.5, 1, kSfUndefinedD,
                       kSfUndefinedD);
  vSfDesignSetTopsoilRemovals(pSfDbGetDesign(cs->db), removals);
}

// A tunnel (lines 30 and 31) over the whole road.
void LayTunnel(CalcSection* cs) {
  SfTunnelParamData* params = SfTunnelParamDataCreate();
  for (const int number : {30, 31}) {
    SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(params, cs->TheoId(number));
    SfTunnelParamRange* range = pSfTunnelParamRangeAddAt(layer, 0.0);
    range->to = 1000.0;
    vSfTunnelParamRangeSetType(range, 4);
    vSfTunnelParamRangeSetRoadPCodes(range, lIntRangeMake(-10100, 10100));
    vSfTunnelParamRangeSetInfo(range, SfTunnelParamInfoCreate());
  }
  vSfDbSetTunnelParamData(cs->db, params);
  vSfDbSetTunnelMode(cs->db, 2);
}

// A cut's side ending on a ground falling away outward (line 0 ends on it at 8): a covering ends on line
// 0's end, under line 0's last piece within its thickness beyond that end, or drawn out along its last
// face to the ground, under the ground's surface beyond line 0's end; a plaster's end 12 m beyond and 10
// m above the ground, a protection's end 0.09 beyond line 0's end and 0.05 above the ground, line 1
// running on 0.3 above it, a covering's end drawn out 0.5 beyond line 0's end short of the ground (but
// where the section ends there, or where a protection ends on the plaster drawn out to the ground), and
// line 0 ending in the ground off every ground line count, but where the section ends first; line 0
// ending in the air at the lanes' edge, where the design lays no slope beyond the road (at the edge
// itself, or at a removal's end next to it or on the end of the road's surface edge), or at the top
// of a cut face rising in the air where the design lays no fill slope down to the ground, does not;
// ending in the air where the design lays a fill slope, at a fill slope's point or at the cut face's
// top, or at the road's edge inside the ground where the design lays a fill slope (a rejected ditch
// goes on down it to the ground) but in a tunnel or where it removes topsoil, it does; at a removal's end next to the road's
// edge or on the surface edge's end it does not, in the air or inside the ground.
TEST(RoadChecks, NothingStandsInTheAirBeyondLine0sEndAndSidesEndOnTheGround) {
  const std::vector<P> surface = {{0, 100}, {8, 100}, {12, 98}, {30, 98}};
  const std::vector<P> rock = {{0, 98}, {8, 98}, {12, 96}, {30, 96}};
  // Line 0's end a point of the cut face (code 6.00).
  const std::vector<P> line0 = {{0, 99}, {6, 99, 40100}, {8, 100, 60000}};
  const std::vector<P> inTheGround = {{0, 98.5f}, {6, 98.5f, 40100}, {8, 99, 60000}};
  const std::vector<P> atTheWidth = {{0, 99}, {6, 99, 40100}, {8, 100, 60000}, {20, 106, 60001}};
  // Line 0 ending at the lanes' edge (code 1.02) in the air, the design laying no slope beyond it (the
  // end the edge itself or a removal's end next to it), or at a fill slope's point beyond the edge.
  const std::vector<P> atTheLanesEdge = {{0, 101.1f}, {3.5f, 101.05f, 10100}, {4.5f, 101, 10200}};
  const std::vector<P> removalAtTheLanesEdge = {
      {0, 101.1f}, {3.5f, 101.05f, 10100}, {4.5f, 101, 10200}, {5, 100.5f, 80900}};
  // A ditch of no width at the lanes' edge, then a removal's end (8.09) in the ground on the end of the
  // surface edge (line 5, code 1.02.04) falling from the lanes' edge, or off it.
  const std::vector<P> removalBeyondADitch = {
      {0, 101.1f}, {3.5f, 101.05f, 10100}, {4.5f, 101, 10200}, {4.5f, 101, 40100}, {5.2f, 99.5f, 80900}};
  const std::vector<P> surfaceEdge = {{4.5f, 101, 10200}, {5.2f, 99.5f, 10204}};
  const std::vector<P> shortEdge = {{4.5f, 101, 10200}, {5.0f, 99.9f, 10204}};
  // The same ends inside the ground (under the surface at 100), and the removal's end on the surface
  // edge's end, or off it, in the air.
  const std::vector<P> lanesEdgeInTheGround = Raised(atTheLanesEdge, -1.5);
  const std::vector<P> removalInTheGround = Raised(removalAtTheLanesEdge, -1.5);
  const std::vector<P> removalBeyondADitchInTheAir = {
      {0, 101.1f}, {3.5f, 101.05f, 10100}, {4.5f, 101, 10200}, {4.5f, 101, 40100}, {5.2f, 100.3f, 80900}};
  const std::vector<P> surfaceEdgeInTheAir = {{4.5f, 101, 10200}, {5.2f, 100.3f, 10204}};
  const std::vector<P> shortEdgeInTheAir = {{4.5f, 101, 10200}, {5.0f, 100.6f, 10204}};
  const std::vector<P> slopeInTheAir = {{0, 101.1f}, {3.5f, 101.05f, 10100}, {4.5f, 101, 10200}, {6, 100.5f, 70100}};
  // The ditch at 6 and a cut face rising 1:2 from it to its slope top 1.0 up, over a ground below.
  const std::vector<P> cutFaceInTheAir = {{0, 101.1f}, {4.5f, 101, 10200}, {6, 100.2f, 40100}, {8, 101.2f, 60000}};
  struct Case {
    const char* what;
    std::vector<P> line0;
    int number;  // 1, 9 or 14
    std::vector<P> line;
    float width;  // the section's half width
    size_t faults;  // on each side
    bool fillSlope = false;  // the design lays line 0 a fill slope (7.01) falling to the ground
    std::vector<P> plaster = {};  // line 9 beside a protection (line 14)
    bool tunnel = false;          // the section lies in a tunnel's range
    bool topsoil = false;         // the design removes topsoil (with a fill slope)
  };
  const Case cases[] = {
      {"a plaster ending on line 0's end", line0, 9, {{6, 98.8f}, {7.9f, 99.75f}, {8, 100}}, 50, 0},
      {"a plaster drawn out to the falling ground", line0, 9, {{6, 98.8f}, {7.9f, 99.75f}, {8.4f, 99.8f}}, 50, 0},
      {"a plaster's end 12 m beyond and 10 m above", line0, 9, {{6, 98.8f}, {7.9f, 99.75f}, {20, 108}}, 50, 3},
      {"a protection's end 0.09 beyond and 0.05 above", line0, 14, {{6, 98.8f}, {7.9f, 99.75f}, {8.09f, 100.005f}},
       50, 1},
      {"line 1 running on 0.3 above the ground", line0, 1, {{0, 98.5f}, {6, 98.5f}, {7.9f, 99.75f}, {9, 99.8f}}, 50, 1},
      {"a plaster's end laid under line 0's last piece 0.1 beyond its end", line0, 9,
       {{6, 98.8f}, {7.9f, 99.75f}, {8.1f, 99.85f}}, 50, 0},
      {"a plaster's end drawn out 0.5 beyond line 0's end, 0.1 under the ground", line0, 9,
       {{6, 98.8f}, {7.9f, 99.75f}, {8.5f, 99.65f}}, 50, 1},
      {"the same at the section's width", line0, 9, {{6, 98.8f}, {7.9f, 99.75f}, {8.5f, 99.65f}}, 8.5f, 0},
      {"a protection's end drawn out on the plaster drawn out to the ground", line0, 14,
       {{6, 98.6f}, {7.9f, 99.75f}, {8.5f, 99.70714f}}, 50, 0, false, {{7.9f, 99.75f}, {8.6f, 99.7f}}},
      {"a protection's end drawn out off the plaster", line0, 14, {{6, 98.6f}, {7.9f, 99.75f}, {8.5f, 99.65f}}, 50,
       1, false, {{7.9f, 99.75f}, {8.6f, 99.7f}}},
      {"line 0 ending in the ground, off every ground line", inTheGround, 9, {}, 50, 1},
      {"line 0 ending at the section's width", atTheWidth, 9, {}, 20, 0},
      {"line 0 ending at the lanes' edge above the ground", atTheLanesEdge, 9, {}, 50, 0},
      {"line 0 ending at a removal's end next to the lanes' edge", removalAtTheLanesEdge, 9, {}, 50, 0},
      {"line 0 ending at the lanes' edge above the ground, the design laying a fill slope", atTheLanesEdge, 9, {},
       50, 0, true},
      {"line 0 ending at the lanes' edge inside the ground", lanesEdgeInTheGround, 9, {}, 50, 1, true},
      {"line 0 ending at the lanes' edge inside the ground, the design laying no fill slope", lanesEdgeInTheGround, 9,
       {}, 50, 0},
      {"line 0 ending at the lanes' edge inside the ground in a tunnel", lanesEdgeInTheGround, 9, {}, 50, 0, true, {},
       true},
      {"line 0 ending at the lanes' edge inside the ground, the design removing topsoil", lanesEdgeInTheGround, 9, {},
       50, 0, true, {}, false, true},
      {"line 0 ending at a removal's end next to the lanes' edge inside the ground", removalInTheGround, 9, {}, 50,
       0, true},
      {"line 0 ending at a removal's end on the surface edge's end inside the ground", removalBeyondADitch, 5,
       surfaceEdge, 50, 0},
      {"line 0 ending at a removal's end off the surface edge's end", removalBeyondADitch, 5, shortEdge, 50, 1},
      {"line 0 ending at a removal's end on the surface edge's end in the air", removalBeyondADitchInTheAir, 5,
       surfaceEdgeInTheAir, 50, 0, true},
      {"line 0 ending at a removal's end off the surface edge's end in the air", removalBeyondADitchInTheAir, 5,
       shortEdgeInTheAir, 50, 1, true},
      {"line 0 ending at a fill slope's point above the ground", slopeInTheAir, 9, {}, 50, 1, true},
      {"line 0's cut face rising in the air, the design laying no fill slope", cutFaceInTheAir, 9, {}, 50, 0},
      {"line 0's cut face rising in the air, the design laying a fill slope", cutFaceInTheAir, 9, {}, 50, 1, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs(100.0, c.width);
      if (c.fillSlope) LayFillSlopes(&cs);
      if (c.topsoil) RemoveTopsoil(&cs);
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      if (c.number == 1) cs.AddTheo(1, BothSides(Raised(c.line, shift)));
      if (c.number > 1 && !c.line.empty()) cs.AddTheo(c.number, AcrossAGap(Raised(c.line, shift)));
      if (!c.plaster.empty()) cs.AddTheo(9, AcrossAGap(Raised(c.plaster, shift)));
      if (c.tunnel) LayTunnel(&cs);
      cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(rock, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::GeometryFaults(cs.db);
      EXPECT_EQ(faults.size(), 2 * c.faults) << (faults.empty() ? std::string() : faults.front());
    }
}

// A cut's side closing on the ground beyond a rock bench (right side): line 0 comes along the rock's
// top at 106 to 6.2, follows the rock down a fall of 3 to 6.4, rises 1:2 to the soil at 6.5 and climbs
// the removal's wall 1.5 to the ground's surface, where it ends. The drop is the rock's and the climb
// the side's close on the ground. Ending on the unsuitable soil's top 2 m under the surface, climbing
// from the rock 5:1 to the soil, or climbing a wall that rises from no ground line, line 0 draws a
// notch of its own. Beyond the wall line 0 may climb on along the surface, however steep, to its rim;
// climbing so in the air it draws one. Where the ground falls 10:1 to the foot of a step up of 0.3 at
// the wall (the unsuitable soil's top 0.2 under the surface), the wall ends at the bottom of that V, on
// the surface; ending on the unsuitable soil's top there, 0.2 under the step's foot, it does not.
// Where line 0 follows a V of the rock 1.5 deep from 6.0 to the tip of its next tooth at 6.4, a hair
// lower than the V's inner rim, and rises 1:2 to the soil 5 mm higher, the notch reads out to that
// point of the climb: the wall from there to the surface closes the side; ending there, or going on
// level to a wall rising from no ground line, it does not. Where a wall of the ground stands at the
// removal's wall, the ground beside its foot climbing steeply inward, the removal's wall ends on the
// foot; short of the foot it ends under the surface. Where topsoil lies over the unsuitable soil, the
// removal's wall ends on the unsuitable soil's top, where the notch is narrow enough to count, and the
// topsoil removal's slope climbs on 1:2 to the surface; stopping short of the surface, or falling before
// it climbs, it draws a notch of its own. Where the surface dips 0.3 beyond the wall's top and then
// climbs 5.5:1, line 0 following it down the dip and up to its rim closes the side; falling from the
// wall's top in a chord under a crest of the surface before the dip, it draws a notch of its own.
TEST(RoadChecks, ASideClosesOnTheGroundOnlyOnTheSurfaceAndByItsSlopeOrAWall) {
  const std::vector<P> rock = {{5, 106}, {6.2f, 106}, {6.4f, 103}, {7, 103}, {9, 103}};
  const std::vector<P> soil = {{5, 106.05f}, {6.2f, 106.05f}, {6.4f, 103.05f}, {7, 103.05f}, {9, 103.05f}};
  const std::vector<P> unsuitableTop = Raised(soil, 1.5f);
  const std::vector<P> surface = {{5, 107.6f}, {6.2f, 107.6f}, {6.4f, 104.55f}, {9, 104.55f}};
  const std::vector<P> highSurface = {{5, 109.6f}, {6.2f, 109.6f}, {6.4f, 106.55f}, {9, 106.55f}};
  const std::vector<P> steepSoil = {{5, 106.05f}, {6.2f, 106.05f}, {6.4f, 103.05f}, {6.5f, 103.5f}, {9, 103.5f}};
  const std::vector<P> closes = {{0, 106}, {6.2f, 106}, {6.4f, 103}, {6.5f, 103.05f}, {6.5f, 104.55f}};
  const std::vector<P> steep = {{0, 106}, {6.2f, 106}, {6.4f, 103}, {6.5f, 103.5f}, {6.5f, 104.55f}};
  const std::vector<P> wallInTheAir = {{0, 106}, {6.2f, 106}, {6.4f, 103}, {6.44f, 103.02f}, {6.44f, 104.55f}};
  // The surface rising 4:1 beyond the wall's top, line 0 climbing along it.
  const std::vector<P> risingSurface = {{5, 107.6f}, {6.2f, 107.6f}, {6.4f, 104.55f}, {6.5f, 104.55f},
                                        {6.7f, 105.35f}, {9, 105.35f}};
  std::vector<P> alongTheSurface = closes;
  alongTheSurface.push_back({6.7f, 105.35f});
  // The ground falling 10:1 to the foot of a step up at the wall.
  const std::vector<P> stepSurface = {{5, 107.6f}, {6.2f, 107.6f}, {6.4f, 105.55f},
                                      {6.5f, 104.55f}, {6.5f, 104.85f}, {9, 104.85f}};
  const std::vector<P> stepTop = Raised(stepSurface, -0.2f);
  std::vector<P> underTheFoot = closes;
  underTheFoot.back().height = 104.35f;
  // A tooth of the rock beyond a V; the soil 0.05 over it, the unsuitable soil's top 1.55, the surface 1.6.
  const std::vector<P> toothRock = {{5, 106.003f}, {6, 106.003f}, {6.2f, 104.5f},
                                    {6.4f, 106},     {6.6f, 105.1f},  {9, 105.1f}};
  const std::vector<P> toothSoil = Raised(toothRock, 0.05f);
  const std::vector<P> toothTop = Raised(toothRock, 1.55f);
  const std::vector<P> toothSurface = Raised(toothRock, 1.6f);
  const std::vector<P> toothToSoil = {{0, 106.003f}, {6, 106.003f}, {6.2f, 104.5f}, {6.4f, 106}, {6.41f, 106.005f}};
  std::vector<P> toothWall = toothToSoil;
  toothWall.push_back({6.41f, 107.555f});
  std::vector<P> toothWallInTheAir = toothToSoil;
  toothWallInTheAir.insert(toothWallInTheAir.end(), {{6.8f, 106.005f}, {6.8f, 106.7f}});
  // A wall of the ground 2 high at 6.5, the ground climbing 4:1 inward from its foot, then steeply.
  const std::vector<P> wallsFoot = {{5, 109.6f}, {6.2f, 109.6f}, {6.4f, 104.95f}, {6.5f, 104.55f}, {6.5f, 106.55f},
                                    {9, 106.55f}};
  const std::vector<P> wallsFootHigher = Raised(wallsFoot, 0.25f);
  // Topsoil 0.6 thick over the unsuitable soil; line 0 climbing on from the removal's wall 1:2.
  const std::vector<P> topsoilSurface = Raised(surface, 0.6f);
  std::vector<P> throughTheTopsoil = closes, shortOfTheSurface = closes, fallingFirst = closes;
  throughTheTopsoil.push_back({7.7f, 105.15f});
  shortOfTheSurface.push_back({7.1f, 104.85f});
  fallingFirst.insert(fallingFirst.end(), {{6.8f, 104.4f}, {8.3f, 105.15f}});
  // The surface dipping 0.3 beyond the wall's top and climbing 5.5:1; the same with a crest before the dip.
  const std::vector<P> dippingSurface = {{5, 107.6f},      {6.2f, 107.6f}, {6.4f, 104.55f}, {6.5f, 104.55f},
                                         {6.8f, 104.25f}, {7, 105.35f},   {9, 105.35f}};
  std::vector<P> crestedSurface = dippingSurface;
  crestedSurface.insert(crestedSurface.begin() + 4, {6.6f, 104.7f});
  const std::vector<P> underTheDip = Raised(soil, 1.2f);  // the unsuitable soil's top under the dip
  std::vector<P> downTheDip = closes;
  downTheDip.insert(downTheDip.end(), {{6.8f, 104.25f}, {7, 105.35f}});
  struct Case {
    const char* what;
    std::vector<P> line0, soil, surface;
    bool notch;                // counted on each side
    std::vector<P> top = {};   // the unsuitable soil's top; empty: 1.5 over the soil
    std::vector<P> under = {};  // the rock; empty: rock
  };
  const Case cases[] = {
      {"the removal's wall up to the ground's surface", closes, soil, surface, false},
      {"ending 2 m under the ground's surface", closes, soil, highSurface, true},
      {"climbing 5:1 from the rock to the soil", steep, steepSoil, surface, true},
      {"a wall rising from no ground line", wallInTheAir, soil, surface, true},
      {"the wall, then along the surface rising 4:1", alongTheSurface, soil, risingSurface, false},
      {"the wall, then 4:1 above the surface", alongTheSurface, soil, surface, true},
      {"the wall up to the foot of a step of the surface", closes, soil, stepSurface, false, stepTop},
      {"the wall up to a step's face 0.2 under its foot", underTheFoot, soil, stepSurface, true, stepTop},
      {"a V of the rock, 1:2 to the soil and the wall", toothWall, toothSoil, toothSurface, false, toothTop, toothRock},
      {"a V of the rock and 1:2 to the soil", toothToSoil, toothSoil, toothSurface, true, toothTop, toothRock},
      {"a V of the rock, 1:2 to the soil, level on to a wall in the air", toothWallInTheAir, toothSoil,
       toothSurface, true, toothTop, toothRock},
      {"the wall up to the foot of a wall of the ground, the ground climbing 4:1 inward", closes, soil, wallsFoot,
       false},
      {"the wall ending 0.25 under that foot", closes, soil, wallsFootHigher, true},
      {"the wall up to the unsuitable soil's top, then 1:2 to the surface", throughTheTopsoil, soil, topsoilSurface,
       false},
      {"the wall, then 1:2 stopping 0.3 under the surface", shortOfTheSurface, soil, topsoilSurface, true},
      {"the wall, then falling before 1:2 to the surface", fallingFirst, soil, topsoilSurface, true},
      {"the wall, then along the surface down a dip and up 5.5:1", downTheDip, soil, dippingSurface, false,
       underTheDip},
      {"the wall, then down in a chord under a crest of the surface", downTheDip, soil, crestedSurface, true,
       underTheDip},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(c.under.empty() ? rock : c.under, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.soil, shift)));
      cs.Add(lSfLayerIdMake(2, 11), BothSides(Raised(c.top.empty() ? unsuitableTop : c.top, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(c.surface, shift)));
      const std::vector<std::string> faults = vnt_test::Line0NotchFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A step of the rock drawn as a face a few millimetres wide is read as the engine reads it, a step: a
// covering point on it, between its ends, lies on the rock, not inside it, on either side; on a slope
// 2 cm wide, read along the slope, the same point lies 0.75 inside the rock.
TEST(RoadChecks, ARockStepDrawnAsANarrowFaceIsReadAsAStep) {
  struct Case {
    const char* what;
    float width;  // the face's width
    bool inRock;
  };
  const Case cases[] = {
      {"a vertical step", 0, false},
      {"a face 5 mm wide", 0.005f, false},
      {"a face 7.5 mm wide", 0.0075f, false},
      {"a slope 2 cm wide", 0.02f, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      cs.AddTheo(0, BothSides(Raised({{0, 100}, {6, 100}, {10, 102}}, shift)));
      cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised({{0, 99}, {9, 99}, {9 + c.width, 104}, {12, 104}}, shift)));
      // A point a quarter of the way across the face, 0.5 over its foot.
      cs.AddTheo(14, AcrossAGap(Raised({{8, 101}, {9 + 0.25f * c.width, 99.5f}}, shift)));
      EXPECT_EQ(vnt_test::InRockFaults(cs.db).size(), c.inRock ? 2u : 0u);
    }
}

// Line 0's side closing on the ground rises and falls within a few decimetres where it climbs a removal's
// wall 1.0 up to the ground's surface and follows the surface falling away beyond (right side, the wall at
// 10), where a curb at the road's edge is followed by a fill removal's step down to its bottom (at line 0's
// end, or with line 0 going on beyond it), where a rock cut's face (3:1) meets the face of a step of the
// rock and follows the rock down it, and where line 0 climbs a wall of the ground 0.5 at 11.8 and goes down
// the section's edge (a section 12 wide) from the surface to line 1's end there, above the lowest ground
// line: no spike. The same climb 2 cm wide instead of a face, the step ending in the air (at line 0's end
// or with line 0 going on), the rock cut's face at 12:1, and line 0 falling from a point above the surface
// by a face to its end 0.5 off the ground at 12, whether the section is 12 wide (a side ends where it first
// reaches that edge: a face down it to no line 1's end is no close) or 20, are spikes of line 0's own; so
// are line 0 down the section's edge from the surface with no line 1 ending there, and down to line 1's end
// under the lowest ground line. Nor is line 0 going up a wall of the ground 2.5 high at 10 along the soil,
// down the soil on the ridge's steep far flank, up a slope of 1:0.8 through the 0.5 over the soil to the
// surface and down the surface to its end (the ridge's own rise and fall), whether that end lies on the
// flank or on past its foot; the same slope ending 0.2 over the surface, rising 45:1, followed by a chord
// over the surface's foot, or followed by line 0 leaving the surface past the foot are spikes of line 0's
// own. Nor is the ridge in rock left beyond a slope to the soil and the stripped topsoil's edge up to the
// surface, or beyond a slope to the soil and the removal's slope on through the topsoil, or where the soil
// is so thin that the slope to it is a few millimetres long and rises less than the tolerance; the slope
// breaking in the topsoil off the soil, or stopping on the rock short of the thin soil so that the edge
// rises from the rock, is a spike of line 0's own.
TEST(RoadChecks, ASideClosingOnTheGroundIsNoSpike) {
  const std::vector<P> soil = {{0, 100}, {10, 100}, {10.2f, 99.2f}, {30, 99.2f}};
  const std::vector<P> surface = {{0, 101}, {10, 101}, {10.2f, 100.2f}, {30, 100.2f}};
  const std::vector<P> fill = {{0, 99.5f}, {30, 99.5f}};
  const std::vector<P> fillSurface = {{0, 99.8f}, {30, 99.8f}};
  const std::vector<P> wall = {{0, 100.3f},         {9, 100, 40100},      {10, 100, 60000},
                               {10, 101, 80100},    {10.2f, 100.2f, 80101}, {11, 100.2f, 80900}};
  std::vector<P> steepClimb = wall;
  steepClimb[3].offset = 10.02f;
  const std::vector<P> curbAndStep = {{0, 100.3f}, {4.5f, 100.2f, 10200}, {4.5f, 100.35f, 39901}, {4.5f, 99.5f, 80100}};
  std::vector<P> goingOn = curbAndStep;
  goingOn.push_back({6, 99.5f, 80101});
  std::vector<P> inTheAir = curbAndStep;
  inTheAir.back().height = 99.65f;
  std::vector<P> inTheMiddle = inTheAir;
  inTheMiddle.push_back({6, 99.65f, 80101});
  // The curb's step down to the brim of the pocket beside it: the soil climbs from under the foot (0.03
  // under it) to 4.55, where line 0, gone on level, meets it and follows it down; the soil dipping
  // under the level piece first, or rising over it in a knob before line 0 meets it at 4.7; the foot
  // over the brim, falling to the soil; the brim in the air over a ground of the soil alone.
  const std::vector<P> pocketSoil = {{0, 99.45f}, {4.4f, 99.45f}, {4.55f, 99.55f}, {6, 99.4f}, {30, 99.4f}};
  const std::vector<P> toTheBrim = {{0, 100.3f},        {4.5f, 100.2f, 10200}, {4.5f, 100.35f, 39901},
                                    {4.5f, 99.55f, 80100}, {4.55f, 99.55f, 80101}, {6, 99.4f, 80102}};
  std::vector<P> dippingSoil = pocketSoil;
  dippingSoil.insert(dippingSoil.begin() + 2, {4.52f, 99.3f});
  const std::vector<P> knobbySoil = {{0, 99.45f}, {4.4f, 99.45f}, {4.6f, 99.7f}, {4.7f, 99.6f}, {6, 99.4f},
                                     {30, 99.4f}};
  const std::vector<P> underTheKnob = {{0, 100.3f},         {4.5f, 100.2f, 10200}, {4.5f, 100.35f, 39901},
                                       {4.5f, 99.6f, 80100}, {4.7f, 99.6f, 80101},  {6, 99.4f, 80102}};
  std::vector<P> overTheBrim = toTheBrim;
  overTheBrim[3].height = 99.6f;
  const std::vector<P> sectionsEdge = {{0, 100.5f}, {11.8f, 100.5f, 60000}, {11.8f, 101, 80100}, {12, 101, 80101},
                                       {12, 100.5f, 80900}};
  // A rock cut's face (3:1) from the ditch at 6 meeting the face of a step of the rock 2.5 high at 6.2
  // (3 mm wide) and following the rock down it and outward.
  const std::vector<P> rockStep = {{0, 99.96f}, {6.2f, 99.965f}, {6.203f, 97.465f}, {30, 97.5f}};
  const std::vector<P> rockSurface = {{0, 100.6f}, {30, 100.6f}};
  const std::vector<P> rockCut = {{0, 99.9f}, {6, 99.1625f, 40100}, {6.2002f, 99.7632f, 50000},
                                  {6.203f, 97.4651f, 59901}, {7, 97.4662f, 59902}};
  std::vector<P> tooSteepCut = rockCut;
  tooSteepCut[1].offset = 6.15f;
  // A wall of the ground 0.5 high at 11.8, and line 1 ending at the section's edge (12) 0.5 under the
  // surface there, or 2.2 under it, below the soil.
  const std::vector<P> edgeSoil = {{0, 99}, {30, 99}};
  const std::vector<P> edgeSurface = {{0, 100.5f}, {11.8f, 100.5f}, {11.8f, 101}, {30, 101}};
  const std::vector<P> line1AtTheEdge = {{0, 99.5f}, {12, 100.5f}};
  std::vector<P> edgeToTheDeep = sectionsEdge;
  edgeToTheDeep.back().height = 98.8f;
  const std::vector<P> line1InTheDeep = {{0, 99.5f}, {12, 98.8f}};
  // A ridge: the soil steps 2.5 up at 10 and falls 2 over 0.4 beyond, the surface 0.5 over it.
  const std::vector<P> ridgeSoil = {{0, 100}, {10, 100}, {10, 102.5f}, {10.4f, 100.5f}, {30, 100.5f}};
  const std::vector<P> ridgeSurface = {{0, 100.5f}, {10, 100.5f}, {10, 103}, {10.4f, 101}, {30, 101}};
  const std::vector<P> downTheRidge = {{0, 100.3f},          {9, 100, 40100},         {10, 100, 60000},
                                       {10, 102.5f, 59901},  {10.2f, 101.5f, 59902},  {10.28f, 101.6f, 60100},
                                       {10.35f, 101.25f, 80900}};
  std::vector<P> overTheSurface = downTheRidge;
  overTheSurface[5].height = 101.8f;
  std::vector<P> tooSteep = downTheRidge;
  tooSteep[5] = {10.21f, 101.95f, 60100};
  std::vector<P> aChord = downTheRidge;
  aChord[6] = {10.45f, 101, 80900};
  // The same line 0 going on down the surface past the flank's foot to its end at 12, or leaving the
  // surface there, 0.3 over it at 11.
  std::vector<P> onDownTheSurface = downTheRidge;
  onDownTheSurface[6].code = 80101;
  onDownTheSurface.push_back({10.4f, 101, 80102});
  std::vector<P> offTheSurfaceBeyond = onDownTheSurface;
  onDownTheSurface.push_back({12, 101, 80900});
  offTheSurfaceBeyond.push_back({11, 101.3f, 80103});
  offTheSurfaceBeyond.push_back({12, 101, 80900});
  // The same ridge in rock with 0.1 of soil and 0.4 of topsoil over it: line 0 up the rock's wall, down
  // the rock on the far flank, up a slope to the soil and straight up the stripped topsoil's edge to the
  // surface, then down the surface to its end.
  const std::vector<P> ridgeRock = ridgeSoil;
  const std::vector<P> soilOverRock = {{0, 100.1f}, {10, 100.1f}, {10, 102.6f}, {10.4f, 100.6f}, {30, 100.6f}};
  const std::vector<P> upTheTopsoilsEdge = {{0, 100.3f},         {9, 100, 40100},         {10, 100, 60000},
                                            {10, 102.5f, 59901}, {10.2f, 101.5f, 59902},  {10.215f, 101.525f, 60100},
                                            {10.215f, 101.925f, 80100}, {10.35f, 101.25f, 80900}};
  std::vector<P> edgeShortOfTheSurface = upTheTopsoilsEdge;
  edgeShortOfTheSurface[6].height = 101.8f;
  std::vector<P> edgeOverTheSurface = upTheTopsoilsEdge;
  edgeOverTheSurface[6].height = 102.1f;
  std::vector<P> edgeFromTheAir = upTheTopsoilsEdge;
  edgeFromTheAir[5] = {10.23f, 101.53f, 60100};
  edgeFromTheAir[6] = {10.23f, 101.85f, 80100};
  // The slope up to the soil going on through the topsoil by the removal's slope (2.27:1) to the surface;
  // the same breaking 0.1 over the soil.
  std::vector<P> upTheRemovalsSlope = upTheTopsoilsEdge;
  upTheRemovalsSlope[6] = {10.27f, 101.65f, 80100};
  std::vector<P> breakingOffTheSoil = upTheRemovalsSlope;
  breakingOffTheSoil[5].height = 101.625f;
  // The ridge's rock with only 0.04 of soil over it (less than a centimetre across the flank) and 0.4 of
  // topsoil over that: the slope (1:2) from the rock to the soil is 7 mm wide and rises less than 4 mm
  // before the topsoil's edge; the same slope 0.8 mm wide, ending on the rock short of the soil, makes the
  // edge rise from the rock through the soil.
  const std::vector<P> thinSoil = {{0, 100.04f}, {10, 100.04f}, {10, 102.54f}, {10.4f, 100.54f}, {30, 100.54f}};
  const std::vector<P> thinSoilSurface = {{0, 100.44f}, {10, 100.44f}, {10, 102.94f}, {10.4f, 100.94f}, {30, 100.94f}};
  std::vector<P> overTheThinSoil = upTheTopsoilsEdge;
  overTheThinSoil[5] = {10.207273f, 101.503636f, 60100};
  overTheThinSoil[6] = {10.207273f, 101.903636f, 80100};
  overTheThinSoil[7] = {10.35f, 101.19f, 80900};
  std::vector<P> shortOfTheThinSoil = overTheThinSoil;
  shortOfTheThinSoil[5] = {10.2008f, 101.5004f, 60100};
  shortOfTheThinSoil[6] = {10.2008f, 101.936f, 80100};
  struct Case {
    const char* what;
    std::vector<P> line0, soil, surface;
    float width;              // the section's half width
    bool spike;               // counted on each side
    std::vector<P> line1 = {};  // line 1, when drawn
    std::vector<P> rock = {};   // the rock under the soil, when given
  };
  const Case cases[] = {
      {"up the removal's wall and down the surface", wall, soil, surface, 50, false},
      {"up 2 cm wide and down the surface", steepClimb, soil, surface, 50, true},
      {"a curb and a fill removal's step down at line 0's end", curbAndStep, fill, fillSurface, 50, false},
      {"the step down, line 0 going on beyond it", goingOn, fill, fillSurface, 50, false},
      {"a face down in the middle to a point off the ground", inTheMiddle, fill, fillSurface, 50, true},
      {"the step down ending in the air", inTheAir, fill, fillSurface, 50, true},
      {"the curb's step down to the brim of the pocket beside it", toTheBrim, pocketSoil, Raised(pocketSoil, 1.0), 50,
       false},
      {"the same, the soil dipping under the brim", toTheBrim, dippingSoil, Raised(dippingSoil, 1.0), 50, true},
      {"the same, line 0 level under a knob of the soil", underTheKnob, knobbySoil, Raised(knobbySoil, 1.0), 50,
       true},
      {"the foot over the brim, falling to the soil", overTheBrim, pocketSoil, Raised(pocketSoil, 1.0), 50, true},
      {"the brim in the air over the ground's surface", toTheBrim, pocketSoil, pocketSoil, 50, true},
      {"a face down to an end off the ground on the section's edge", sectionsEdge, soil, surface, 12, true},
      {"a rock cut's face 3:1 to a rock step it follows down", rockCut, rockStep, rockSurface, 50, false},
      {"the same face 12:1", tooSteepCut, rockStep, rockSurface, 50, true},
      {"down a face at 12 in a section 20 wide", sectionsEdge, soil, surface, 20, true},
      {"down the section's edge from the surface to line 1's end", sectionsEdge, edgeSoil, edgeSurface, 12, false,
       line1AtTheEdge},
      {"down the section's edge from the surface, no line 1", sectionsEdge, edgeSoil, edgeSurface, 12,
       true},
      {"down the section's edge to line 1's end under the soil", edgeToTheDeep, edgeSoil, edgeSurface, 12, true,
       line1InTheDeep},
      {"down a ridge's flank along the soil, up to the surface and down it", downTheRidge, ridgeSoil, ridgeSurface,
       50, false},
      {"the slope up ending over the surface", overTheSurface, ridgeSoil, ridgeSurface, 50, true},
      {"up 45:1 to the surface", tooSteep, ridgeSoil, ridgeSurface, 50, true},
      {"from the surface by a chord over its foot", aChord, ridgeSoil, ridgeSurface, 50, true},
      {"the same, down the surface on past the flank's foot", onDownTheSurface, ridgeSoil, ridgeSurface, 50, false},
      {"the same, leaving the surface past the flank's foot", offTheSurfaceBeyond, ridgeSoil, ridgeSurface, 50,
       true},
      {"down the rock's flank, up to the soil and the topsoil's edge, down the surface", upTheTopsoilsEdge,
       soilOverRock, ridgeSurface, 50, false, {}, ridgeRock},
      {"the topsoil's edge stopping under the surface", edgeShortOfTheSurface, soilOverRock, ridgeSurface, 50, true,
       {}, ridgeRock},
      {"the topsoil's edge rising over the surface", edgeOverTheSurface, soilOverRock, ridgeSurface, 50, true, {},
       ridgeRock},
      {"the slope ending in the topsoil, its edge up from there", edgeFromTheAir, soilOverRock, ridgeSurface,
       50, true, {}, ridgeRock},
      {"up to the soil and on by the removal's slope to the surface", upTheRemovalsSlope, soilOverRock, ridgeSurface,
       50, false, {}, ridgeRock},
      {"the slope breaking in the topsoil off the soil", breakingOffTheSoil, soilOverRock, ridgeSurface, 50, true, {},
       ridgeRock},
      {"a slope of millimetres up to the thin soil, the topsoil's edge", overTheThinSoil, thinSoil, thinSoilSurface,
       50, false, {}, ridgeRock},
      {"a slope short of the thin soil, the edge up through it", shortOfTheThinSoil, thinSoil, thinSoilSurface, 50,
       true, {}, ridgeRock},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs(100.0, c.width);
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.soil, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(c.surface, shift)));
      if (!c.line1.empty()) cs.AddTheo(1, BothSides(Raised(c.line1, shift)));
      if (!c.rock.empty()) cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(c.rock, shift)));
      const std::vector<std::string> faults = vnt_test::SpikeFaults(cs.db);
      EXPECT_EQ(faults.size(), c.spike ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// Line 1, the coverings' bottom, runs up the side of the lowest pavement layer (line 70) to line 0's
// curb top and down the stone slope (line 5, 10:1) from there: the rise and fall are the two bodies'
// faces meeting under line 0, no spike of line 1's. Without the stone slope, or falling 5 cm above it,
// off every other line, it is one.
TEST(RoadChecks, Line1AlongTheFacesOfBodiesMeetingUnderLine0IsNoSpike) {
  const std::vector<P> line0 = {{0, 100.3f}, {4.5f, 100.2f, 10200}, {4.5f, 100.35f, 39901}, {6, 99.6f, 40100},
                                {8, 100.6f, 60000}};
  // Line 1 up the layer's side at 4.5 to line 0's curb top and down the stone slope, the stone slope
  // drawn `drop` lower.
  const auto shape = [](float drop) {
    return std::vector<std::vector<P>>{
        {{0, 99.6f}, {4.5f, 99.55f, 10200}, {4.5f, 100.35f, 10201}, {4.54f, 99.95f, 40100}, {6, 99.6f, 40101},
         {8, 100.6f, 60000}},
        {{0, 99.6f}, {4.5f, 99.55f, 10200}, {4.5f, 100.35f, 10201}},
        {{4.5f, 100.35f - drop, 1}, {4.54f, 99.95f - drop, 40100}}};
  };
  struct Case {
    const char* what;
    float drop;       // how much lower the stone slope lies than line 1's fall
    bool stoneSlope;  // line 5 drawn
    bool spike;       // counted on each side
  };
  const Case cases[] = {
      {"up the layer's side to the curb's top and down the stone slope", 0, true, false},
      {"the same without the stone slope", 0, false, true},
      {"falling 5 cm above the stone slope", 0.05f, true, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      const std::vector<std::vector<P>> lines = shape(c.drop);
      CalcSection cs;
      AddLines0And1(cs, line0, lines[0], shift);
      cs.AddTheo(70, BothSides(Raised(lines[1], shift)));
      if (c.stoneSlope) cs.AddTheo(5, AcrossAGap(Raised(lines[2], shift)));
      const std::vector<std::string> faults = vnt_test::SpikeFaults(cs.db);
      EXPECT_EQ(faults.size(), c.spike ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// Line 0 climbing a removal's wall 1.0 to the ground's surface at 10 and carried on level 0.2 to line
// 1's end, under the surface rising beyond: line 0 completed out to the coverings' bottom, its end on
// no ground line and sound. Carried on 0.5, or to a point that is not line 1's end, its end is off the
// ground.
TEST(RoadChecks, Line0CarriedOnToLine1sEndUnderTheSurfaceEndsSoundly) {
  const std::vector<P> soil = {{0, 100}, {30, 100}};
  const std::vector<P> surface = {{0, 101}, {10, 101}, {12, 102}, {30, 102}};
  const auto road = [](float end, float line1End) {
    return std::vector<std::vector<P>>{
        {{0, 100.3f}, {9, 100, 40100}, {10, 100, 60000}, {10, 101, 80100}, {end, 101, 80900}},
        {{0, 99.6f}, {9, 99.8f, 40100}, {10, 99.8f, 60000}, {line1End, 99.8f, 60001}, {line1End, 101, 80100}}};
  };
  struct Case {
    const char* what;
    float end, line1End;
    bool off;  // counted on each side
  };
  const Case cases[] = {
      {"carried on 0.2 to line 1's end", 10.2f, 10.2f, false},
      {"carried on 0.5 to line 1's end", 10.5f, 10.5f, true},
      {"carried on 0.2 past line 1's end", 10.2f, 10.1f, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      const std::vector<std::vector<P>> lines = road(c.end, c.line1End);
      CalcSection cs;
      AddLines0And1(cs, lines[0], lines[1], shift);
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(soil, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::BeyondEndFaults(cs.db);
      EXPECT_EQ(faults.size(), c.off ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A cut's side whose line 0 climbs a removal's wall 0.5 to end on the surface at 7, the surface rising
// beyond it: a plaster laid 0.49 thick under the wall stands the thickness beyond line 0's end, its end
// step straight up to the surface there, and is no covering past line 0's end; nor is its end drawn out
// from that corner, climbing outward to the surface (a side's outer end is the ground's to judge). The
// same step where the tables lay the plaster 0.2 thick, and one 0.6 beyond line 0's end, are.
TEST(RoadChecks, APlastersEndStepTheThicknessBeyondAWallAtLine0sEndIsNotPastIt) {
  const std::vector<P> line0 = {{0, 99}, {6, 99, 40100}, {7, 99.5f, 80100}, {7, 100, 80100}};
  const std::vector<P> surface = {{0, 100}, {7, 100}, {12, 101}};
  const std::vector<P> stepAtThickness = {{6, 98.8f}, {6.9f, 99.3f}, {7.49f, 99.3f}, {7.49f, 100.098f}};
  const std::vector<P> stepBeyond = {{6, 98.8f}, {6.9f, 99.3f}, {7.6f, 99.3f}, {7.6f, 100.12f}};
  const std::vector<P> climbingOut = {{6, 98.8f}, {6.9f, 99.3f}, {7.49f, 99.3f}, {7.6f, 100.12f}};
  struct Case {
    const char* what;
    double thickness;  // the plaster's, as the tables lay it
    std::vector<P> plaster;
    bool past;  // counted on each side
  };
  const Case cases[] = {
      {"the end step 0.49 beyond, the plaster 0.49 thick", 0.49, stepAtThickness, false},
      {"the end step 0.49 beyond, the plaster 0.2 thick", 0.2, stepAtThickness, true},
      {"the end step 0.6 beyond, the plaster 0.49 thick", 0.49, stepBeyond, true},
      {"the last piece climbing out from 0.49 beyond, the plaster 0.49 thick", 0.49, climbingOut, false},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      LayPlaster(&cs, c.thickness);
      cs.AddTheo(0, BothSides(Raised(line0, shift)));
      cs.AddTheo(9, AcrossAGap(Raised(c.plaster, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::PastLine0Faults(cs.db);
      EXPECT_EQ(faults.size(), c.past ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A fill closed over a topsoil removal (right side): the soil (line 1, the removal's bottom) rises to a
// crest 1 high at 13.9175 and steps 1.2 down outward by a face 5 mm wide; line 0 follows the soil up to
// the crest, where the fill's slope leaves the ground, and goes straight down 0.99 over 3 cm to the
// removal's end on the surface (0.21 over the soil) beyond the face, over the removal's bottom. That
// last piece is the fill's close and no spike; the same piece from a top 0.3 over the crest, off the
// ground, or down to an end 0.31 under the surface, is one.
TEST(RoadChecks, AFillClosedStraightFromTheGroundToARemovalsEndIsNoSpike) {
  const std::vector<P> soil = {{0, 100}, {13.6f, 100}, {13.9175f, 101}, {13.9225f, 99.8f}, {20, 99.8f}};
  const std::vector<P> surface = {{0, 100.21f}, {13.6f, 100.21f}, {13.9175f, 101.21f}, {13.9225f, 100.01f},
                                  {20, 100.01f}};
  struct Case {
    const char* what;
    std::vector<P> line0;
    bool spike;  // counted on each side
  };
  const Case cases[] = {
      {"from the crest to the removal's end on the surface",
       {{0, 100}, {13.6f, 100}, {13.9175f, 101, 70105}, {13.9492f, 100.01f, 80900}}, false},
      {"from 0.3 over the crest", {{0, 100}, {13.6f, 100}, {13.9175f, 101.3f, 70105}, {13.9492f, 100.01f, 80900}},
       true},
      {"down to an end 0.31 under the surface",
       {{0, 100}, {13.6f, 100}, {13.9175f, 101, 70105}, {13.9492f, 99.7f, 80900}}, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      cs.AddTheo(0, BothSides(Raised(c.line0, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(soil, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::SpikeFaults(cs.db);
      EXPECT_EQ(faults.size(), c.spike ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A cut whose ditch lies over a pocket of the ground (the points of the sweep's seed 2159 road 70 at 475,
// right side): the surface steps up 2.1 at 5.75 and climbs back from a pocket 1.7 deep before it. Line 1
// runs under the pavement to the stone slope's foot (line 5's outer end), falls from there by the
// excavation slope (1:2) to the near side of the pocket, follows the ground down into it and up the
// step's face, and goes on to the ditch's bottom; the topsoil removal line (6) takes that stretch of
// line 1. The excavation slope and the ground's pocket are no notch of either line. The same line
// reaching 0.3 under the pocket's bottom, a slope other than the table's, a line without the stone
// slope, a ground without the pocket, or a line 1 with no covering there (only the tables laying a
// plaster) draw one of their own. Out of a deeper pocket the line may go on straight from the slope's
// end across a rise of the ground beyond it, down to the ground again (the lower of the ground and that
// straight line); climbing from the pocket's side straight across the rise, out of line with the
// slope's end, it draws a notch of its own.
TEST(RoadChecks, TheExcavationSlopeIntoAPocketOfTheGroundIsNoNotch) {
  const std::vector<P> line0 = {{0, 103.8f},         {4.5f, 103.6725f}, {6, 102.7725f}, {6.0229f, 102.8413f},
                                {6.5f, 104.0077f},   {7, 104.4507f},    {8, 104.3448f}, {8, 104.8948f}};
  const std::vector<P> line5 = {{4.5f, 103.6725f}, {5.3333f, 102.8392f}};
  const std::vector<P> surface = {{0, 104.2f},          {4.5f, 104.1305f}, {5, 104.0364f},  {5.5f, 103.5223f},
                                  {5.75f, 101.8303f},   {5.75f, 103.9303f}, {6, 103.3352f}, {6.5f, 104.5577f},
                                  {7, 105.5296f},       {8, 104.8948f},     {9, 104.5f}};
  std::vector<P> noPocket = surface;
  noPocket[4] = {5.75f, 103.45f};
  noPocket.erase(noPocket.begin() + 5);
  const std::vector<P> intoPocket = {{5.3333f, 102.8392f}, {5.6223f, 102.6947f}, {5.75f, 101.8303f},
                                     {5.75f, 102.721f}, {6, 102.7725f}};
  std::vector<P> underPocket = intoPocket;
  underPocket[2].height = 101.5303f;
  // The surface falling by a face into a pocket 1.9 deep at 5.52, rising 2.1 to 5.7 beyond it and down
  // to the ditch's bottom: the line from the slope's end keeps to the ground down into the pocket and up
  // its far side, goes straight on towards the ditch's bottom across the rise, and down to the ground
  // again beyond it; its wrong twin climbs from the pocket's side straight to the rise's far side.
  const std::vector<P> rising = {{0, 104.2f},         {4.5f, 104.1305f},    {5, 104.0364f}, {5.5f, 103.5223f},
                                 {5.52f, 100.9f},     {5.62f, 101.2f},      {5.7f, 103.3f}, {5.8f, 102.6f},
                                 {6, 102.7725f},      {6.0229f, 102.8413f}, {6.5f, 104.5577f}, {7, 105.5296f},
                                 {8, 104.8948f},      {9, 104.5f}};
  const std::vector<P> acrossRise = {{5.3333f, 102.8392f}, {5.5059f, 102.7529f}, {5.52f, 100.9f},
                                     {5.62f, 101.2f},      {5.6794f, 102.7598f}, {5.7766f, 102.7636f},
                                     {5.8f, 102.6f},       {6, 102.7725f}};
  std::vector<P> chordUp = acrossRise;
  chordUp.erase(chordUp.begin() + 4);
  constexpr double kNoSlope = -99999.0;
  struct Case {
    const char* what;
    std::vector<P> stretch;  // line 1 from the stone slope's foot to the ditch's bottom
    double excavSlope;       // the table's, kNoSlope for none
    bool withLine5;
    std::vector<P> surface;
    double plaster;  // the soil-cut plaster's thickness the tables lay, 0 for none
    bool notch;      // counted on each side
  };
  const Case cases[] = {
      {"the slope into the pocket, then along the ground", intoPocket, -0.5, true, surface, 0.0, false},
      {"0.3 under the pocket's bottom", underPocket, -0.5, true, surface, 0.0, true},
      {"a slope of 1:1 in the table", intoPocket, -1.0, true, surface, 0.0, true},
      {"no stone slope", intoPocket, -0.5, false, surface, 0.0, true},
      {"a ground without the pocket", intoPocket, -0.5, true, noPocket, 0.0, true},
      {"no excavation slope, a plaster in the tables but none laid", intoPocket, kNoSlope, true, surface, 0.3, true},
      {"into a deeper pocket, then straight on across a rise of the ground", acrossRise, -0.5, true, rising, 0.0, false},
      {"a chord from the pocket's side across the rise", chordUp, -0.5, true, rising, 0.0, true},
  };
  for (const Case& c : cases)
    for (const int number : {1, 6})
      for (const double shift : {0.0, 900.0}) {
        SCOPED_TRACE(testing::Message() << c.what << ", line " << number << " at +" << shift);
        CalcSection cs;
        SfDesign* design = SfDesignCreate();
        if (c.excavSlope != kNoSlope) {
          vSfDesignSetSuperstructMode(design, 1);
          SfExcavSlopes* slopes = SfExcavSlopesCreate();
          SfExcavSlope* e = pSfExcavSlopeInsert(slopes, 0.0);
          e->to = 1000.0;
          e->excavLeft = e->excavRight = c.excavSlope;
          vSfDesignSetExcavSlopes(design, slopes);
        }
        if (c.plaster > 0.0) {
          SfSoilCutPlasters* plasters = SfSoilCutPlastersCreate();
          SfSoilCutPlaster* entry = pSfSoilCutPlasterInsert(plasters, 0.0);
          entry->to = 1000.0;
          entry->left = entry->right = c.plaster;
          vSfDesignSetSoilCutPlasters(design, plasters);
        }
        vSfDbSetDesign(cs.db, design);
        cs.AddTheo(0, BothSides(Raised(line0, shift)));
        if (c.withLine5) cs.AddTheo(5, AcrossAGap(Raised(line5, shift)));
        if (number == 1) {
          std::vector<P> line1 = {{0, 102.9f}, {4.5f, 102.8725f}};
          line1.insert(line1.end(), c.stretch.begin(), c.stretch.end());
          line1.insert(line1.end(), line0.begin() + 3, line0.end());
          cs.AddTheo(1, BothSides(Raised(line1, shift)));
        } else {
          cs.AddTheo(6, AcrossAGap(Raised(c.stretch, shift)));
        }
        cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(c.surface, shift)));
        const std::vector<std::string> faults = vnt_test::NotchFaults(cs.db);
        EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
      }
}

// A ditch over a narrow pocket of the ground (the points of the sweep's seed 2151 road 106 at 395, right
// side): the surface steps down 2.6 at 5.6 and climbs back within 0.4. Line 1 follows the ground down
// the step into the pocket and up its far side to just under line 0, and goes on along line 0 to the
// ditch's bottom and line 0's end step. The pocket is the ground's and the rest line 0's: no notch,
// though the climb back to the pocket's inner rim is reached only at line 0's end step. The same line
// reaching 0.4 under the pocket's bottom, running 0.3 under line 0 beyond the pocket, or leaving the
// pocket's far side 0.8 under line 0 for a chord up to it draws one of its own.
TEST(RoadChecks, Line1InAGroundsPocketThenAlongLine0IsNoNotch) {
  const std::vector<P> line0 = {{0, 103.16f},       {4.5f, 103.0325f},     {6, 102.1325f},
                                {6.0734f, 102.1692f}, {6.0734f, 102.4692f}};
  const std::vector<P> surface = {{0, 103.5f},         {4.4f, 104.0474f},   {4.5f, 102.8752f},  {4.5088f, 102.843f},
                                  {4.8f, 101.9634f},   {5.2f, 102.6247f},   {5.6f, 102.9714f},  {5.6057f, 100.3928f},
                                  {6, 102.5522f},      {6.4f, 102.0999f},   {6.8f, 101.9079f},  {7.2f, 99.7148f}};
  const std::vector<P> line1 = {{0, 102.46f},          {4.5663f, 102.3693f}, {4.6727f, 102.348f},  {4.8f, 101.9634f},
                                {5.0005f, 102.2948f},  {5.6017f, 102.1972f}, {5.6057f, 100.3928f}, {5.9256f, 102.1446f},
                                {6, 102.1325f},        {6.0734f, 102.1692f}, {6.0734f, 102.4692f}};
  std::vector<P> underPocket = line1;
  underPocket[6].height = 99.9928f;
  std::vector<P> underLine0 = line1;
  for (size_t i = 8; i < underLine0.size(); ++i) underLine0[i].height -= 0.3f;
  std::vector<P> leftDeep = line1;  // leaves the pocket's far side 0.8 under line 0
  leftDeep[7] = {5.8f, 101.457f};
  struct Case {
    const char* what;
    std::vector<P> line1;
    bool notch;  // counted on each side
  };
  const Case cases[] = {
      {"into the pocket, then along line 0", line1, false},
      {"0.4 under the pocket's bottom", underPocket, true},
      {"0.3 under line 0 beyond the pocket", underLine0, true},
      {"out of the pocket 0.8 under line 0, a chord up to it", leftDeep, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      AddLines0And1(cs, line0, c.line1, shift);
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::NotchFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A fill over soil removed beside a step of the ground falling outward at 5.44: line 0 runs from the
// step's top straight to the removal's end 1 cm out, 0.14 lower, and climbs the removal's wall to the
// surface there, a notch of its own. Line 1 keeps to the removal's bottom (line 4): down the step's face
// to where the removal's slope leaves it, 5 mm under line 0's bottom, and up that slope to the end,
// then up the wall with line 0: no notch. The same line with no removal line in the section, 3 mm under
// the removal's bottom, or along a removal's bottom reaching 2 cm under line 0's draws one of its own.
TEST(RoadChecks, Line1AlongARemovalsBottomUnderLine0sNotchIsNoNotch) {
  const std::vector<P> line0 = {{0, 99.6f}, {5.3f, 99.8f}, {5.44f, 100}, {5.45f, 99.86f}, {5.45f, 100.35f}};
  const std::vector<P> line1 = {{0, 99.5f},  {5.3f, 99.7f}, {5.44f, 100}, {5.447f, 99.855f}, {5.45f, 99.86f},
                                {5.45f, 100.35f}};
  const std::vector<P> bottom = {{5.3f, 99.7f}, {5.44f, 100}, {5.447f, 99.855f}, {5.45f, 99.86f}};
  std::vector<P> higherBottom = bottom, deep = line1, deepBottom = bottom;
  higherBottom[2].height = 99.858f;
  deep[3].height = deepBottom[2].height = 99.84f;
  struct Case {
    const char* what;
    std::vector<P> line1;
    std::vector<P> removal;  // line 4, none when empty
    bool notch;              // counted on each side
  };
  const Case cases[] = {
      {"along the removal's bottom", line1, bottom, false},
      {"no removal line", line1, {}, true},
      {"3 mm under the removal's bottom", line1, higherBottom, true},
      {"along a removal's bottom 2 cm under line 0's", deep, deepBottom, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      AddLines0And1(cs, line0, c.line1, shift);
      if (!c.removal.empty()) cs.AddTheo(4, AcrossAGap(Raised(c.removal, shift)));
      const std::vector<std::string> faults = vnt_test::NotchFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A fill over a valley of the ground with the topsoil stripped at its toe (the points of the fuzzed
// generator's road at 2320.75, right side): the ground zigzags 2 m up and down every 0.3, the topsoil
// 0.21 thick over the soil. Line 1 comes out of the valley just under the fill's slope and goes on along
// the removal's bottom (line 4), which line 0 followed when line 1 was built; the top surface's last
// build then put the toe where the slope meets the surface, so line 0 now runs up to 3 cm over that
// bottom. The valley is the ground's and the rest the removal's: no notch. The same line without the
// removal, or 5 cm under the removal's bottom beyond the valley, draws one of its own.
TEST(RoadChecks, Line1OutOfAGroundsPocketAlongTheRemovalAtAFillsToeIsNoNotch) {
  const std::vector<P> line0 = {{0, 102.566f},        {4.5f, 102.4385f},     {12.9446f, 96.7806f}, {12.9812f, 96.7926f},
                                {13.0303f, 97.0906f}, {13.1031f, 96.8326f}, {13.1573f, 96.8504f}};
  const std::vector<P> removal = {{12.9758f, 96.7597f}, {13.0303f, 97.0906f}, {13.1053f, 96.8245f},
                                  {13.1573f, 96.8504f}};
  const std::vector<P> line1 = {{0, 101.35f},          {4.5f, 101.4785f},     {5.0891f, 100.5888f}, {6.0516f, 98.8658f},
                                {10.5078f, 97.5104f},  {10.6183f, 97.4768f}, {10.648f, 96.5921f},  {10.7304f, 94.0497f},
                                {10.9091f, 93.586f},   {11.2121f, 93.8106f}, {11.5152f, 91.8607f}, {11.8182f, 93.4067f},
                                {12.1212f, 93.1352f},  {12.4242f, 95.5288f}, {12.7273f, 95.461f},  {12.9429f, 96.7697f},
                                {12.9758f, 96.7597f},  {13.0303f, 97.0906f}, {13.1053f, 96.8245f}, {13.1573f, 96.8504f}};
  // The topsoil's top (21) and the soil under it (11) from inside the valley out beyond the wall at
  // line 0's end.
  const std::vector<P> surface = {{10.303f, 96.8237f},  {10.6061f, 97.8399f}, {10.648f, 96.5921f},  {10.7304f, 94.0497f},
                                  {10.9091f, 93.586f},  {11.2121f, 93.8106f}, {11.5152f, 91.8607f}, {11.8182f, 93.4067f},
                                  {12.1212f, 93.1352f}, {12.4242f, 95.5288f}, {12.7273f, 95.461f},  {13.0303f, 97.3006f},
                                  {13.1573f, 96.8504f}, {13.1573f, 93.8504f}, {13.3333f, 93.2261f}};
  const std::vector<P> soil = {{10.303f, 96.6137f},  {10.6061f, 97.6299f}, {10.648f, 96.3821f},  {10.7304f, 93.8397f},
                               {10.9091f, 93.376f},  {11.2121f, 93.6006f}, {11.5152f, 91.6507f}, {11.8182f, 93.1967f},
                               {12.1212f, 92.9252f}, {12.4242f, 95.3188f}, {12.7273f, 95.251f},  {13.0303f, 97.0906f},
                               {13.1573f, 96.6404f}, {13.1573f, 93.6404f}, {13.3333f, 93.0161f}};
  std::vector<P> underRemoval = line1;  // 5 cm under the removal's bottom beyond the valley
  for (size_t i = 16; i + 1 < underRemoval.size(); ++i) underRemoval[i].height -= 0.05f;
  struct Case {
    const char* what;
    std::vector<P> line1;
    bool withRemoval;
    bool notch;  // counted on each side
  };
  const Case cases[] = {
      {"out of the valley, on along the removal's bottom", line1, true, false},
      {"the same without the removal", line1, false, true},
      {"5 cm under the removal's bottom beyond the valley", underRemoval, true, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      AddLines0And1(cs, line0, c.line1, shift);
      if (c.withRemoval) cs.AddTheo(4, AcrossAGap(Raised(removal, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      cs.Add(lSfLayerIdMake(2, 11), BothSides(Raised(soil, shift)));
      const std::vector<std::string> faults = vnt_test::NotchFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// Line 1 of theoretical kind 3 (the pavement's bottom, then line 5 and line 0's outer points) where the
// layers close up a curb to its top and the stone slope (line 5, 8.25:1) falls from there: up the
// lowest layer's (line 70) closing piece to line 0's curb top, down line 5 to its foot and on to line
// 0's point at the foot of its face down at 4.9. A rise and fall 1.9 high and 0.4 wide that the two
// bodies draw, no spike of line 1's. Each part of it off what draws it is one: the apex off line 0, the
// fall off line 5, the rise off the layer, beyond line 5's foot to a point off line 0; and so is the
// same shape in theoretical kind 1, whose line 1 is no such join.
TEST(RoadChecks, Line1OfKind3UpALayerClosedToACurbsTopAndDownTheStoneSlopeIsNoSpike) {
  const std::vector<P> soil = {{0, 98.6f}, {30, 98.6f}};
  const std::vector<P> surface = {{0, 98.9f}, {30, 98.9f}};
  struct Case {
    const char* what;
    int kind;          // the theoretical kind
    float curbTop;     // line 0's curb top
    float layerTop;    // the lowest layer's closing piece's top
    float slopeDrop;   // how much lower line 5 lies than line 1's fall
    float line1Foot;   // line 1's last point's height, at line 0's foot of its face
    bool spike;        // counted on each side
  };
  const Case cases[] = {
      {"up the layer to the curb's top, down line 5 and on to line 0", 3, 100.35f, 100.35f, 0, 98.6f, false},
      {"the apex 5 cm above line 0's curb top", 3, 100.3f, 100.35f, 0, 98.6f, true},
      {"falling 5 cm above line 5", 3, 100.35f, 100.35f, 0.05f, 98.6f, true},
      {"rising beyond the layer's top at 100.0", 3, 100.35f, 100.0f, 0, 98.6f, true},
      {"beyond line 5's foot to a point 0.2 under line 0", 3, 100.35f, 100.35f, 0, 98.4f, true},
      {"the same shape in theoretical kind 1", 1, 100.35f, 100.35f, 0, 98.6f, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      vSfDbSetCalcTheo(cs.db, c.kind);
      cs.AddTheo(0, BothSides(Raised({{0, 100.3f}, {4.5f, 100.2f, 10200}, {4.5f, c.curbTop, 39901},
                                      {4.9f, 100.1f, 70100}, {4.9f, 98.6f, 80100}},
                                     shift)));
      cs.AddTheo(1, BothSides(Raised({{0, 98.5f}, {4.5f, 98.45f, 10200}, {4.5f, 100.35f, 10201},
                                      {4.7f, 98.7f, 70100}, {4.9f, c.line1Foot, 80100}},
                                     shift)));
      cs.AddTheo(70, BothSides(Raised({{0, 98.5f}, {4.5f, 98.45f, 10200}, {4.5f, c.layerTop, 10201}}, shift)));
      cs.AddTheo(5, AcrossAGap(Raised({{4.5f, 100.35f - c.slopeDrop, 1}, {4.7f, 98.7f - c.slopeDrop, 70100}}, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(soil, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      std::vector<std::string> line1;
      for (const std::string& f : vnt_test::SpikeFaults(cs.db))
        if (f.find(" line 1: ") != std::string::npos) line1.push_back(f);
      EXPECT_EQ(line1.size(), c.spike ? 2u : 0u) << (line1.empty() ? std::string() : line1.front());
    }
}

// Line 1 of theoretical kind 3 out of the pavement's bottom (ending at 5.79) onto line 0's points
// outward of it, where line 0's cut slope climbs from the ditch at 6.0 to the face of a step of the rock
// at 6.55 and goes down that face: the ridge of rock left standing is line 0's, 1.7 high and 0.55 wide,
// and line 1 taking it from under line 0 has no spike of its own. Its apex 5 cm under line 0's, a fall
// outward 10 cm under line 0's foot of the face, a climb straight from its end to the ridge's top over
// line 0's slope, or the same shape in theoretical kind 1 is one.
TEST(RoadChecks, Line1OfKind3TakingLine0sRidgeFromUnderItIsNoSpike) {
  const std::vector<P> line0 = {{0, 103.4f},         {4.5f, 103.2725f, 10200},   {6, 102.3725f, 40100},
                                {6.5509f, 104.0253f, 50000}, {6.5527f, 102.1814f, 59901}, {7.5509f, 102.1243f, 59904},
                                {9.5509f, 103.1243f, 60000}, {13.7031f, 105.2004f, 60100}};
  struct Case {
    const char* what;
    int kind;            // the theoretical kind
    float apexDrop;      // how much lower line 1's apex lies than line 0's
    float footDrop;      // how much lower line 1's foot of the face lies than line 0's
    bool straightToTop;  // line 1 from its end straight to the apex
    bool spike;          // counted on each side
  };
  const Case cases[] = {
      {"from its end onto line 0's ridge", 3, 0, 0, false, false},
      {"the apex 5 cm under line 0's", 3, 0.05f, 0, false, true},
      {"falling outward 10 cm under line 0's foot", 3, 0, 0.1f, false, true},
      {"straight from its end to the ridge's top", 3, 0, 0, true, true},
      {"the same shape in theoretical kind 1", 1, 0, 0, false, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      std::vector<P> line1 = {{0, 102.65f}, {4.5f, 102.7225f, 10200}, {5.0729f, 102.6996f, 10201},
                              {5.7917f, 102.3402f, 70200}};
      if (!c.straightToTop) line1.push_back({6, 102.3725f, 40100});
      line1.push_back({6.5509f, 104.0253f - c.apexDrop, 50000});
      line1.push_back({6.5527f, 102.1814f - c.footDrop, 59901});
      for (size_t i = 5; i < line0.size(); ++i) line1.push_back(line0[i]);
      CalcSection cs;
      vSfDbSetCalcTheo(cs.db, c.kind);
      AddLines0And1(cs, line0, line1, shift);
      std::vector<std::string> faults;
      for (const std::string& f : vnt_test::SpikeFaults(cs.db))
        if (f.find(" line 1: ") != std::string::npos) faults.push_back(f);
      EXPECT_EQ(faults.size(), c.spike ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// A cut's side ending up a removal's wall (line 0 vertical from 100 to the ground's surface at 101, at
// 8): the plaster laid under it steps up behind the wall its own thickness outward. Its points lie
// beyond line 0's end by the thickness the plaster table gives, however thick (0.45 here), and no more:
// an end step 0.1 farther out than the table's thickness, or one 0.28 out behind a plaster 0.2 thick,
// is counted.
TEST(RoadChecks, ACoveringReachesBeyondLine0sEndByItsOwnThickness) {
  const std::vector<P> surface = {{0, 101}, {30, 101}};
  const std::vector<P> line0 = {{0, 100}, {8, 100, 40100}, {8, 101, 80100}};
  struct Case {
    const char* what;
    double thickness;  // the plaster table's thickness
    float step;        // the end step's offset beyond line 0's end
    bool past;         // counted on each side
  };
  const Case cases[] = {
      {"a plaster 0.45 thick, its end step 0.45 out", 0.45, 0.45f, false},
      {"a plaster 0.45 thick, its end step 0.55 out", 0.45, 0.55f, true},
      {"a plaster 0.2 thick, its end step 0.2 out", 0.2, 0.2f, false},
      {"a plaster 0.2 thick, its end step 0.28 out", 0.2, 0.28f, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      const float bottom = static_cast<float>(100 - c.thickness);
      const std::vector<P> plaster = {{6, bottom}, {8 + c.step, bottom}, {8 + c.step, 101}};
      CalcSection cs;
      LayPlaster(&cs, c.thickness);
      cs.AddTheo(0, BothSides(Raised(line0, shift)));
      cs.AddTheo(9, AcrossAGap(Raised(plaster, shift)));
      cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
      const std::vector<std::string> faults = vnt_test::PastLine0Faults(cs.db);
      EXPECT_EQ(faults.size(), c.past ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
      if (!c.past) {
        const std::vector<std::string> all = vnt_test::GeometryFaults(cs.db);
        EXPECT_TRUE(all.empty()) << all.front();
      }
    }
}


// A fill over a valley with a step down (the points of the sweep's seed 2186 road 101 at 725, right side):
// the layers close up the curb to its top, the stone slope (line 5, 10:1) falls from there to the ground
// in the valley, and line 1 goes on from its foot (the excavation slope meeting the ground at once) along
// the ground, over the corner of the step's top, down its face and up to the fill's toe. The V's bottom
// is the foot of the ground's step: the stone slope's face and the ground's valley, no notch, whether
// line 1 crosses the step's top a few centimetres under its corner or over it. Line 1 reaching 0.2 under
// the step's foot, the same line over a ground without the step, or without the stone slope, is one.
TEST(RoadChecks, AStoneSlopeIntoAValleyDownAStepOfTheGroundIsNoNotch) {
  const std::vector<P> line0 = {{0, 102.2f}, {3.5f, 102.1125f}, {4.5f, 102.0725f}, {4.5f, 102.2225f},
                                {5.4645f, 101.5763f}};
  const std::vector<P> line5 = {{4.5f, 102.2225f}, {4.7622f, 99.601f}};
  const std::vector<P> ground = {{0, 97.1708f},     {1, 98.4585f},   {2, 97.0288f},      {3, 100.5444f},
                                 {3.5f, 100.1607f}, {4, 98.7396f},   {4.5f, 98.7045f},   {4.85f, 99.9014f},
                                 {4.85f, 99.4014f}, {5, 100.0593f},  {5.5f, 101.6922f},  {6, 101.2941f}};
  std::vector<P> noStep = ground;
  noStep.erase(noStep.begin() + 8);
  const std::vector<P> inner = {{0, 101.45f},         {3.5f, 101.3625f}, {3.5f, 101.5625f}, {4.5f, 101.5225f},
                                {4.5f, 102.2225f},    {4.7622f, 99.601f}, {4.7622f, 99.601f}};
  // Line 1 from the stone slope's foot outward: the points past the step, then to the fill's toe.
  const auto line1 = [&](std::vector<P> step) {
    std::vector<P> out = inner;
    out.insert(out.end(), step.begin(), step.end());
    out.push_back({5, 100.0593f});
    out.push_back({5.4645f, 101.5763f});
    return out;
  };
  struct Case {
    const char* what;
    std::vector<P> line1, ground;
    bool withLine5, notch;
  };
  const Case cases[] = {
      {"across the step's top 5 cm under its corner", line1({{4.85f, 99.848f}, {4.85f, 99.4014f}}), ground, true,
       false},
      {"over the step's top", line1({{4.85f, 99.9014f}, {4.85f, 99.4014f}}), ground, true, false},
      {"0.2 under the step's foot", line1({{4.85f, 99.848f}, {4.85f, 99.2014f}}), ground, true, true},
      {"a ground without the step", line1({{4.85f, 99.848f}, {4.85f, 99.4014f}}), noStep, true, true},
      {"no stone slope", line1({{4.85f, 99.848f}, {4.85f, 99.4014f}}), ground, false, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      AddLines0And1(cs, line0, c.line1, shift);
      if (c.withLine5) cs.AddTheo(5, AcrossAGap(Raised(line5, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.ground, shift)));
      const std::vector<std::string> faults = vnt_test::NotchFaults(cs.db);
      EXPECT_EQ(faults.size(), c.notch ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// The notch rows of a section laid with a plaster of the given thickness in the tables: lines 0, 9 and 1,
// the rock and the surface raised by shift, each built on both sides (line 9 across a gap at the centre).
std::vector<std::string> PlasterSectionNotches(double thickness, double shift, const std::vector<P>& line0,
                                               const std::vector<P>& line9, const std::vector<P>& line1,
                                               const std::vector<P>& rock, const std::vector<P>& surface) {
  CalcSection cs;
  LayPlaster(&cs, thickness);
  cs.AddTheo(0, BothSides(Raised(line0, shift)));
  cs.AddTheo(9, AcrossAGap(Raised(line9, shift)));
  cs.AddTheo(1, BothSides(Raised(line1, shift)));
  cs.Add(lSfLayerIdMake(2, 6), BothSides(Raised(rock, shift)));
  cs.Add(lSfLayerIdMake(2, 21), BothSides(Raised(surface, shift)));
  return vnt_test::NotchFaults(cs.db);
}

// A plaster laid 0.2 under a cut face and square under line 0's step straight up 0.7 at the slope's
// top (the points of the sweep's seed 2184 road 80 at 1285, right side), whose end step climbs to line
// 0's end 0.2 beyond the step. The rock, under the cut face's top, rises to a step's top at 10.1 and
// falls 1 there straight down outward; the plaster's laid line passes through that face 0.29 under the
// top. Giving way to the rock, the plaster follows it up to the step's top, down the face to its laid
// line, and along that out to its end step's foot: a notch 0.29 deep and 4 cm wide that is the rock's
// step and the plaster as laid. The same shape is a notch where the tables lay the plaster thinner
// than the face's point lies under line 0, or where the piece from the face sinks 5 cm on to the end
// step's foot.
TEST(RoadChecks, APlasterLeavingTheRockThroughAStepsFaceToItsEndStepIsNoNotch) {
  const std::vector<P> line0 = {{0, 102.28f},          {6, 101.2525f},       {8, 102.2525f},
                                {9.9404f, 103.2227f},  {9.9404f, 103.9227f}, {10, 103.8819f},
                                {10.1f, 104.2018f},    {10.1404f, 104.4283f}};
  const std::vector<P> line9 = {{8, 102.2525f},         {8.5f, 102.5025f},    {9, 102.7525f},
                                {9.5f, 103.0025f},      {9.8982f, 103.2016f}, {9.9404f, 103.1727f},
                                {10, 103.1319f},        {10.1f, 103.4518f},   {10.1f, 103.1573f},
                                {10.1404f, 103.2227f},  {10.1404f, 104.4283f}};
  const std::vector<P> rock = {{8, 104.6972f},       {8.5f, 104.687f},    {9, 104.1559f},  {9.5f, 103.4742f},
                               {10, 103.1319f},      {10.1f, 103.4518f},  {10.1f, 102.4518f},
                               {10.5f, 103.6756f},   {11, 103.68f}};
  const std::vector<P> surface = {{8, 105.6661f},     {8.5f, 107.0853f},   {9, 104.9059f},  {9.5f, 104.2242f},
                                  {10, 103.8819f},    {10.1f, 104.2018f},  {10.5f, 106.4445f}, {11, 106.2783f}};
  std::vector<P> sinking = line9;
  sinking[9].height = 103.1f;
  struct Case {
    const char* what;
    double thickness;  // the plaster's, as the tables lay it
    std::vector<P> line9;
    bool notch;
  };
  const Case cases[] = {
      {"the plaster 0.2 thick", 0.2, line9, false},
      {"the plaster 0.15 thick", 0.15, line9, true},
      {"the piece from the face sinking 5 cm to the end step's foot, the plaster 0.3 thick", 0.3, sinking, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      // Each line is built on both sides, so a notch counts twice, in line 9 and in line 1 along it.
      std::vector<P> line1(line0.begin(), line0.begin() + 3);
      for (const P& p : c.line9)
        if (p.offset > 8.0f) line1.push_back(p);
      const std::vector<std::string> faults =
          PlasterSectionNotches(c.thickness, shift, line0, c.line9, line1, rock, surface);
      EXPECT_EQ(faults.size(), c.notch ? 4u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

// Two more ends of a plaster 0.2 thick leaving the rock through a step's face, as the rock draws them.
// Behind a wall (the points of the sweep's seed 2087 road 92 at 685, right side): line 0's cut face
// meets the wall's foot at 9.9973 and climbs it 1.3 to end on the ground's surface; the plaster follows
// the rock up to a step's top at 10.15 and down its face, falling 0.87 outward over 2.5 cm, to its laid
// line, along that to the foot of its end step 0.2 behind the wall, and up the step to the surface
// rising beyond line 0's end. Under a cut face ending in a short wall (seed 2094 road 70 at 165): the
// laid line from the face runs on in two pieces, the pair's outer end and 2.5 mm on to where the side
// ends, under line 0's end, before its end step climbs to that end. The same shapes are notches where
// the step's top lies buried under the surface, or where
// the laid line from the face sinks on its way to the step or bends deeper than the thickness.
TEST(RoadChecks, APlasterLeavingTheRockThroughAStepsFaceEndsBehindAWallOrAlongItsLaidLine) {
  const std::vector<P> wallLine0 = {{0, 102.52f},         {3.5f, 102.4325f},    {4.5f, 102.3925f},
                                    {6, 101.4925f},       {8, 102.4925f},       {9.9973f, 103.4911f},
                                    {9.9973f, 104.7911f}};
  const std::vector<P> wallLine9 = {{8, 102.4925f},        {8.5f, 102.7425f},    {9, 102.9925f},
                                    {9.5f, 103.2425f},     {9.9694f, 103.4772f}, {9.9973f, 103.4411f},
                                    {10, 103.4376f},       {10.15f, 103.5447f},  {10.1536f, 103.4204f},
                                    {10.1973f, 103.4911f}, {10.1973f, 104.9803f}};
  const std::vector<P> wallRock = {{8, 103.2469f},     {8.5f, 104.6734f},  {9, 104.8741f},   {9.5f, 104.085f},
                                   {10, 103.4376f},    {10.15f, 103.5447f}, {10.175f, 102.676f},
                                   {10.5f, 103.4669f}, {11, 104.7019f}};
  const std::vector<P> wallSurface = {{8, 104.5969f},     {8.5f, 106.0442f},   {9, 106.2241f},  {9.5f, 105.435f},
                                      {10, 104.7876f},    {10.15f, 104.8947f}, {10.175f, 104.926f},
                                      {10.5f, 105.7169f}, {11, 106.9519f}};
  std::vector<P> topBuried = wallLine9;
  topBuried[10].height = 104.93f;
  const std::vector<P> cutLine0 = {{0, 101.32f},         {3.5f, 101.2325f},    {4.5f, 101.1925f},
                                   {7.1488f, 99.6032f},  {9.1488f, 100.6032f}, {11.4f, 101.7288f},
                                   {11.4f, 101.7682f},   {11.4919f, 101.7757f}};
  const std::vector<P> cutLine9 = {{9.1488f, 100.6032f},  {9.5f, 100.7788f},     {10, 101.0288f},
                                   {10.5f, 101.2788f},    {11, 101.5288f},       {11.3746f, 101.7161f},
                                   {11.4f, 101.7182f},    {11.4f, 101.5052f},    {11.4894f, 101.5499f},
                                   {11.4919f, 101.5512f}, {11.4919f, 101.7757f}};
  const std::vector<P> cutRock = {{9, 101.533f},      {9.5f, 101.5693f},  {10, 101.6069f},  {10.5f, 101.6458f},
                                  {11, 101.6857f},    {11.4f, 101.7182f}, {11.4f, 101.4182f}, {11.5f, 101.4264f},
                                  {12, 101.4677f},    {12.5f, 101.5094f}};
  const std::vector<P> cutSurface = {{9, 101.883f},      {9.5f, 101.9193f},  {10, 101.9569f},  {10.5f, 101.9958f},
                                     {11, 102.0357f},    {11.4f, 102.0682f}, {11.4f, 101.7682f}, {11.5f, 101.7764f},
                                     {12, 101.8177f},    {12.5f, 101.8595f}};
  std::vector<P> sinking = cutLine9;
  sinking[8].height = 101.49f;
  std::vector<P> bentDeeper = cutLine9;
  bentDeeper[8].height = 101.5299f;
  struct Case {
    const char* what;
    const std::vector<P>& line0;
    std::vector<P> line9;
    const std::vector<P>& rock;
    const std::vector<P>& surface;
    bool notch;
  };
  const Case cases[] = {
      {"behind a wall, the end step on the surface", wallLine0, wallLine9, wallRock, wallSurface, false},
      {"behind a wall, the end step's top under the surface", wallLine0, topBuried, wallRock, wallSurface, true},
      {"the laid line in two pieces", cutLine0, cutLine9, cutRock, cutSurface, false},
      {"the laid line sinking on", cutLine0, sinking, cutRock, cutSurface, true},
      {"the laid line bent deeper than the thickness", cutLine0, bentDeeper, cutRock, cutSurface, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      // Each line is built on both sides, so a notch counts twice, in line 9 and in line 1 along it
      // from the cut face's foot, line 0's fifth point and the plaster's first.
      std::vector<P> line1(c.line0.begin(), c.line0.begin() + 5);
      line1.insert(line1.end(), c.line9.begin() + 1, c.line9.end());
      const std::vector<std::string> faults =
          PlasterSectionNotches(0.2, shift, c.line0, c.line9, line1, c.rock, c.surface);
      EXPECT_EQ(faults.size(), c.notch ? 4u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}


// A curb in a cut on a ground falling steeply away beside the road (the points of the sweep's seed 2083
// road 75 at 1375, right side): line 0 climbs the curb 0.15, its ditch surface meets the ground 4.5 cm
// out, and the stone slope behind the curb (line 5, 1:1 from the curb's foot) reaches 1.75 cm farther,
// to the pavement's bottom, where line 1 ends too; line 0 is closed from where it met the ground down to
// that foot (10.6:1), under the ground's surface. The same close is a spike of line 0's own where line 1
// or line 5 ends elsewhere, where line 0's ditch ends 5 cm under the ground instead of on it, or where
// the ground falls sheer past the ditch's end, leaving the end above the ground's surface.
TEST(RoadChecks, Line0ClosedFromTheGroundToTheStoneSlopesFootBehindACurbIsNoSpike) {
  const std::vector<P> line0 = {{0, 103},           {3.5f, 102.9125f, 10100}, {4.5f, 102.8725f, 10200},
                                {4.5f, 103.0225f, 39901}, {4.545f, 102.9955f, 40100}, {4.5625f, 102.81f, 80900}};
  const std::vector<P> line1 = {{0, 102.94f},        {3.5f, 102.8525f, 10100}, {4.5f, 102.8125f, 10200},
                                {4.5f, 102.8725f, 39901}, {4.5625f, 102.81f, 39902}};
  const std::vector<P> line5 = {{4.5f, 102.8725f, 10200}, {4.5625f, 102.81f, 10201}};
  const std::vector<P> ground = {{0, 99.2284f},    {3.6f, 101.2926f}, {4, 102.0773f}, {4.4f, 103.543f},
                                 {4.8f, 102.0327f}, {5.2f, 101.5668f}, {5.6f, 100.281f}, {30, 100.281f}};
  std::vector<P> line1Beyond = line1;
  line1Beyond.push_back({4.6f, 102.8f, 39903});
  std::vector<P> line5Short = line5;
  line5Short.back() = {4.53f, 102.8425f, 10201};
  std::vector<P> groundOver = Raised(ground, 0.05);
  std::vector<P> sheer = ground;
  sheer.insert(sheer.begin() + 4, {{4.545f, 102.9955f}, {4.55f, 102.5f}});
  struct Case {
    const char* what;
    std::vector<P> line1, line5, ground;
    bool spike;  // counted on each side
  };
  const Case cases[] = {
      {"the close to the stone slope's foot, under the ground", line1, line5, ground, false},
      {"line 1 ending beyond the close", line1Beyond, line5, ground, true},
      {"line 5 ending short of the close", line1, line5Short, ground, true},
      {"the ditch ending 5 cm under the ground", line1, line5, groundOver, true},
      {"the ground falling sheer past the ditch's end", line1, line5, sheer, true},
  };
  for (const Case& c : cases)
    for (const double shift : {0.0, 900.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at +" << shift);
      CalcSection cs;
      AddLines0And1(cs, line0, c.line1, shift);
      cs.AddTheo(5, AcrossAGap(Raised(c.line5, shift)));
      cs.Add(lSfLayerIdMake(2, 1), BothSides(Raised(c.ground, shift)));
      const std::vector<std::string> faults = vnt_test::SpikeFaults(cs.db);
      EXPECT_EQ(faults.size(), c.spike ? 2u : 0u) << (faults.empty() ? std::string() : faults.front());
    }
}

}  // namespace
