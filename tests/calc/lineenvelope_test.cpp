// The lower envelope of two section lines: a line capped by another, as the rock surface a cut leaves
// is the rock's outline capped by line 0.
#include "calc/lineenvelope.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "calc/owners.h"
#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::Mirrored;
using vnt_test::P;

constexpr double kTol = 0.0005;  // the tolerance the rock surface is built with

// A rock outline capped by line 0, each case on the right side and mirrored on the left: the envelope
// holds the case's rows (mirrored on the left).
struct EnvelopeCase {
  const char* what;
  std::vector<P> rock, cap, right;  // right sides: the rock outline, line 0, the envelope
};
void ExpectEnvelopes(const std::vector<EnvelopeCase>& cases) {
  for (const EnvelopeCase& c : cases) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << ", side " << side);
      const vnt_test::Line rockLine(side == 2 ? c.rock : Mirrored(c.rock));
      const vnt_test::Line capLine(side == 2 ? c.cap : Mirrored(c.cap));
      const SfCalcSectLinePtr envelope(SfXsBuildLowerEnvelope(rockLine.line, capLine.line, kTol));
      ExpectRows(envelope.get(), side == 2 ? c.right : Mirrored(c.right), 1e-4f);
    }
  }
}

// A rock outline rising up a face from (10, 0) to (11, rise) and on level, capped by line 0. Line 0
// level at 9.96 crosses a 10:1 face 4 mm short of its top: the straight piece from (10, 0) to line 0
// over the face's top would pass 0.04 under both lines at the crossing, so the crossing is kept. Line 0
// falling 1:5 past a 1:10 face's top crosses the rock's level top 4 mm outward of it, between stations
// 8 mm apart where the lines part by 0.0008 either way: the straight piece passes under both by less
// than the tolerance, and the crossing stands at the stations. A face 0.01 wide falling 1.1 outward from
// 0.05 over line 0 crosses it 0.00045 outward of its top, within the tolerance of that station: the
// straight piece from line 0 at the station to the face's foot would pass 0.045 under the face there,
// so the crossing is kept there too. And where the rock's foot of a face 0.02 wide lies 0.0005 outward
// of line 0's last station (its cut face ending on the face, then standing up it), the two stations
// are one, and the envelope takes the rock's height there: it stands at the rock's own station, not at
// line 0's offset, where the rock's foot height would lie 0.065 under the face. Both sides alike.
TEST(LineEnvelope, ACrossingNearAStationStaysWhereTheStraightPieceWouldPassUnderBothLines) {
  ExpectEnvelopes({
      {"a 10:1 face",
       {{0, 0}, {10, 0}, {11, 10}, {20, 10}},
       {{0, 9.96f}, {30, 9.96f}},
       {{0, 0}, {10, 0}, {10.996f, 9.96f}, {11, 9.96f}, {20, 9.96f}}},
      {"lines parting by about the tolerance",
       {{0, 0}, {10, 0}, {11, 0.1f}, {20, 0.1f}},
       {{0, 0.3008f}, {10, 0.3008f}, {11.008f, 0.0992f}, {30, 0.0992f}},
       {{0, 0}, {10, 0}, {11, 0.1f}, {11.008f, 0.0992f}, {20, 0.0992f}}},
      {"a crossing within the tolerance of a station on a face 0.01 wide",
       {{0, -4.5f}, {11, 1.05f}, {11.01f, -0.05f}, {20, -0.05f}},
       {{0, -4.5f}, {30, 10.5f}},
       {{0, -4.5f}, {11, 1}, {11.000452f, 1.000226f}, {11.01f, -0.05f}, {20, -0.05f}}},
      {"the line's station beside the cap's at the foot of a face 0.02 wide",
       {{0, 1.4f}, {10.85f, 5.289f}, {10.87f, 2.699f}, {12, 3.2684f}},
       {{0, 1.4f}, {6, 0.3725f}, {10.8695f, 2.8073f}, {10.87f, 4.249f}},
       {{0, 1.4f}, {6, 0.3725f}, {10.85f, 2.79758f}, {10.869165f, 2.807132f}, {10.87f, 2.699f}, {12, 3.2684f}}},
  });
}

// Line 0 ending 0.5 mm outward of the top of a step of the rock drawn as a slope 8.9 mm wide (falling
// 2.7, 303 per run), 0.094 under the top's height: the two stations are one, at line 0's end, and
// beyond it the envelope goes on with the rock alone, from the rock's height at that offset on its
// slope, 0.058 under line 0's end. Taking the rock's top height there, it climbed straight up from line
// 0's end to 0.094 over it. Where the rock's top stands under line 0's end, the envelope takes the rock
// at its own station; where the rock steps down there in a vertical piece, it goes down from line 0's
// end to the step's foot. Both sides alike.
TEST(LineEnvelope, BeyondLine0sEndBesideTheTopOfASlopeTheRockIsReadOnTheSlope) {
  ExpectEnvelopes({
      {"line 0 ending 0.5 mm outward of the top of a slope 8.9 mm wide",
       {{0, 1}, {8.35f, 1}, {8.3589f, -1.7f}, {12, -1.7f}},
       {{0, 1.5f}, {6, 0.5f}, {8.3505f, 0.906f}},
       {{0, 1}, {3, 1}, {6, 0.5f}, {8.3505f, 0.906f}, {8.3505f, 0.848315f}, {8.3589f, -1.7f}, {12, -1.7f}}},
      {"the rock's top under line 0's end",
       {{0, 0.8f}, {8.35f, 0.8f}, {8.3589f, -1.7f}, {12, -1.7f}},
       {{0, 1.5f}, {6, 0.5f}, {8.3505f, 0.906f}},
       {{0, 0.8f}, {4.2f, 0.8f}, {6, 0.5f}, {7.736823f, 0.8f}, {8.35f, 0.8f}, {8.3589f, -1.7f}, {12, -1.7f}}},
      {"the rock stepping down in a vertical piece 0.5 mm inward of line 0's end",
       {{0, 1}, {8.35f, 1}, {8.35f, -1.7f}, {12, -1.7f}},
       {{0, 1.5f}, {6, 0.5f}, {8.3505f, 0.906f}},
       {{0, 1}, {3, 1}, {6, 0.5f}, {8.3505f, 0.906f}, {8.3505f, -1.7f}, {12, -1.7f}}},
  });
}

// A step of the rock drawn as a face a millimetre wide (from (9, 3.4166) down to (9.001, 1.4164)) is
// read as a vertical step is: anywhere across it, and within the tolerance of either end, a walk from
// the centre outward reaches it at its top and leaves it at its foot, and its top is the height at
// every offset across it. Read as a slope, a point a few tenths of a millimetre from its top would
// read a height half way down, or the foot (the station beyond), for the rock a covering meets. A face
// a centimetre wide is a slope, read along its length. Both sides alike.
TEST(LineEnvelope, ASteepFaceIsReadAsAStep) {
  const std::vector<P> face = {{0, 5}, {9, 3.4166f}, {9.001f, 1.4164f}, {12, 1.2f}};
  const std::vector<P> slope = {{0, 5}, {9, 3.4166f}, {9.01f, 1.4164f}, {12, 1.2f}};
  for (int side : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "side " << side);
    const double sign = side == 2 ? 1.0 : -1.0;
    const bool outward = side == 2;  // reading from the left is walking outward on the right side
    const vnt_test::Line faceLine(side == 2 ? face : Mirrored(face));
    const SfXsLineProfile onFace(faceLine.line, kTol);
    for (double x : {8.9996, 9.0, 9.0002, 9.0005, 9.0008, 9.001, 9.0014}) {
      SCOPED_TRACE(testing::Message() << "at " << x);
      EXPECT_NEAR(onFace.ReachedAt(sign * x, outward), 3.4166, 1e-4);
      EXPECT_NEAR(onFace.ReachedAt(sign * x, !outward), 1.4164, 1e-4);
      EXPECT_NEAR(onFace.TopAt(sign * x), 3.4166, 1e-4);
    }
    // Beyond the tolerance of either end, the stretches to either side.
    EXPECT_NEAR(onFace.ReachedAt(sign * 8.9, outward), 3.4166 + 0.1 * (5 - 3.4166) / 9, 1e-4);
    EXPECT_NEAR(onFace.ReachedAt(sign * 9.002, outward), 1.4164 - 0.001 * (1.4164 - 1.2) / 2.999, 1e-4);
    const vnt_test::Line slopeLine(side == 2 ? slope : Mirrored(slope));
    const SfXsLineProfile onSlope(slopeLine.line, kTol);
    EXPECT_NEAR(onSlope.ReachedAt(sign * 9.005, outward), 2.4165, 1e-3);
    EXPECT_NEAR(onSlope.TopAt(sign * 9.005), 2.4165, 1e-3);
  }
}

// The rock surface a cut leaves at such a face: the rock's face capped by line 0.
// - Line 0 ends on the face 0.4 mm from its top, under the top (its cut face meeting the ground's
//   step there): its end and the face's top are one station, where the envelope takes line 0's end,
//   and the face's foot stands at its own offset. Read as a slope, the face would give its top for
//   the height the rock leaves outward at line 0's end, 0.42 over that end, and a covering following
//   the rock would go up to it and down the face again.
// - Line 0 passes over the face, crossing it 0.65 mm from its top: the envelope goes from line 0 over
//   the top through the crossing down to the foot; a straight piece from line 0 over the top to the
//   foot would pass 0.23 under both lines at the crossing.
// - Line 0 has points of its own at both ends of a face 2 mm wide (a ditch's bottom at the face's top
//   and the rock cut starting at its foot): the lines meet on the face where they cross, each point
//   once and in order. Taken as one station with one of line 0's points, the face would leave the
//   other point to a station of its own, behind the face's foot on one side only.
TEST(LineEnvelope, ASteepFaceCappedByLine0KeepsItsEndsWhereTheyStand) {
  ExpectEnvelopes({
      {"line 0 ending on the face under its top",
       {{0, 5}, {9, 3.4166f}, {9.001f, 1.4164f}, {12, 1.2f}},
       {{0, 1}, {9.0004f, 2.9927f}},
       {{0, 5}, {0, 1}, {9.0004f, 2.9927f}, {9.001f, 1.4164f}, {12, 1.2f}}},
      {"line 0 passing over the face",
       {{0, 5}, {9, 1.6542f}, {9.001f, 0.6541f}, {12, 0.5f}},
       {{0, 1}, {12, 1}},
       {{0, 5}, {0, 1}, {9, 1}, {9.000654f, 1}, {9.001f, 0.6541f}, {12, 0.5f}}},
      {"line 0 with points at both ends of the face",
       {{0, 4.66f}, {6, 4.6472f}, {6.002f, 1.9471f}, {12, 1.9f}},
       {{0, 3}, {6, 1.9725f}, {6.00198f, 1.9784f}, {12, 5}},
       {{0, 4.66f}, {0, 3}, {6, 1.9725f}, {6.001976f, 1.978332f}, {6.002f, 1.9471f}, {12, 1.9f}}},
  });
}

// The rock surface a cut leaves read as heights where line 0 ends on a step of the rock: its profile
// built from the rock's outline and line 0 takes a steep face of it for a step only where the face is
// one of the rock's or of line 0's.
// - A step of the rock drawn as a slope 0.02 wide (from (10.85, 5.289) down to (10.87, 2.699)), line 0
//   ending on it behind a face 0.5 mm wide, or straight up at the slope's foot: line 0 crosses the slope
//   0.83 mm short of its foot, and the stretch of the slope from the crossing to the foot is as narrow
//   and as steep as a face. It is a piece of the slope: at the foot's offset the rock is the foot, met
//   there walking outward. Read as a step, the rock would be the crossing there, 0.108 over the foot,
//   and a covering following the rock out to line 0's end would stop on line 0 above the rock's face.
// - A step drawn as a face a millimetre or two wide, line 0 passing over it (crossing a face 2 mm wide
//   1.3 mm from its top, 0.7 mm from its foot) or ending on it under its top: the stretch of the face
//   the envelope keeps is the rock's face, read as a step across its width, at the height where line 0
//   leaves it.
// Both sides alike, where they lie and raised by 900.
TEST(LineEnvelope, TheRockACutLeavesIsReadByTheFacesOfTheRockAndOfLine0) {
  struct Case {
    const char* what;
    std::vector<P> rock, cap;  // right sides: the rock outline, line 0
    std::vector<std::pair<double, double>> reached;  // offsets and the rock reached there walking outward
  };
  const std::vector<P> slope = {{0, 1.4f}, {10.85f, 5.289f}, {10.87f, 2.699f}, {12, 3.2684f}};
  const Case cases[] = {
      {"line 0 ending on a slope 0.02 wide behind a face 0.5 mm wide", slope,
       {{0, 1.4f}, {6, 0.3725f}, {10.8695f, 2.8073f}, {10.87f, 4.249f}},
       {{10.87, 2.699}, {10.8702, 2.699}}},
      {"line 0 ending on a slope 0.02 wide straight up at its foot", slope,
       {{0, 1.4f}, {6, 0.3725f}, {10.87f, 2.8073f}, {10.87f, 4.249f}},
       {{10.87, 2.699}, {10.8702, 2.699}}},
      {"line 0 passing over a face 2 mm wide",
       {{0, 5}, {9, 1.6542f}, {9.002f, 0.6541f}, {12, 0.5f}},
       {{0, 1}, {12, 1}},
       {{9.0015, 1}, {9.002, 1}}},
      {"line 0 ending on a face 1 mm wide under its top",
       {{0, 5}, {9, 3.4166f}, {9.001f, 1.4164f}, {12, 1.2f}},
       {{0, 1}, {9.0004f, 2.9927f}},
       {{9.0004, 2.9927}, {9.001, 2.9927}}},
  };
  for (const Case& c : cases) {
    for (double shift : {0.0, 900.0}) {
      for (int side : {1, 2}) {
        SCOPED_TRACE(testing::Message() << c.what << ", heights " << shift << ", side " << side);
        const std::vector<P> rock = vnt_test::Raised(c.rock, shift), cap = vnt_test::Raised(c.cap, shift);
        const vnt_test::Line rockLine(side == 2 ? rock : Mirrored(rock));
        const vnt_test::Line capLine(side == 2 ? cap : Mirrored(cap));
        const SfCalcSectLinePtr envelope(SfXsBuildLowerEnvelope(rockLine.line, capLine.line, kTol));
        const SfXsLineProfile surface(envelope.get(), rockLine.line, capLine.line, kTol);
        for (const auto& [x, height] : c.reached) {
          SCOPED_TRACE(testing::Message() << "at " << x);
          EXPECT_NEAR(surface.ReachedAt(side == 2 ? x : -x, side == 2) - shift, height, 2e-4);
        }
      }
    }
  }
}

// The rock surface a cut leaves where line 0 ends a fraction of a millimetre beside the rock's face:
// line 0's last point at (9.9, 102.8825), its crossing with the rock 0.42 mm outward, the rock's top at
// line 0's end 0.6 mm outward and the face's foot at 9.909, on both sides of the centre. A station is
// the run of points within the tolerance of its point nearest the centre, on either side: the crossing
// joins line 0's end, the rock's top 0.6 mm out stays a station of its own, and a walk outward reaches
// the rock's top there on both sides. Grouped in line order alone, the left side's station would follow
// its points inward one by one and take in all three, reading the stretch from the face's foot at the
// rock's top. Where they lie and raised by 900.
TEST(LineEnvelope, StationsAreGroupedFromTheCentreOutwardOnBothSides) {
  const std::vector<P> right = {
      {0, 103}, {9.9f, 102.8825f}, {9.900422f, 102.8827f}, {9.9006f, 102.8333f}, {9.909f, 100.4993f}, {12, 100.3f}};
  for (double shift : {0.0, 900.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    const vnt_test::Line line(vnt_test::BothSides(vnt_test::Raised(right, shift)));
    // Without faces the rock's top is a station of its own; with them the steep piece from the
    // crossing down to it joins line 0's end, a face 0.6 mm wide read as a step by its top.
    for (const auto& [faces, reached] : {std::pair{false, 102.8333}, std::pair{true, 102.8825}}) {
      SCOPED_TRACE(testing::Message() << "faces " << faces);
      const SfXsLineProfile profile(line.line, kTol, faces);
      for (double x : {9.9, 9.900422, 9.9006, 9.909}) {
        SCOPED_TRACE(testing::Message() << "at " << x);
        EXPECT_DOUBLE_EQ(profile.ReachedAt(-x, false), profile.ReachedAt(x, true));
        EXPECT_DOUBLE_EQ(profile.ReachedAt(-x, true), profile.ReachedAt(x, false));
        EXPECT_DOUBLE_EQ(profile.TopAt(-x), profile.TopAt(x));
      }
      EXPECT_NEAR(profile.ReachedAt(-9.9006, false) - shift, reached, 2e-4);
      EXPECT_NEAR(profile.ReachedAt(9.9006, true) - shift, reached, 2e-4);
    }
  }
}

// A step of the rock drawn as a face 1.5 cm wide (from (11.6, 107.6082) down to (11.615, 105.5056)) is
// a slope, read along its length: an offset a few tenths of a millimetre from either end, within the
// tolerance of that end's station, reads the face there, walking either way, not the end's height,
// which lies 5 cm off the face 0.4 mm from its foot. So does the rock surface a cut leaves where line 0
// ends on that face 0.4 mm short of its foot (its cut face meeting the ground's step there): the
// envelope runs from line 0's crossing with the face, 1.1 mm short of the foot, down the face to the
// foot, a piece as narrow and steep as a face that is none of either line's, and the rock a covering
// following it meets at line 0's end lies on the face, not at the foot's height inside the rock. Both
// sides alike, where they lie and raised by 900.
TEST(LineEnvelope, AnOffsetBesideAStationOnASlopeSteepAsAFaceIsReadOnTheSlope) {
  const std::vector<P> rock = {{0, 108}, {11.6f, 107.6082f}, {11.615f, 105.5056f}, {15, 104.8974f}};
  const std::vector<P> cap = {{0, 100}, {11.6146f, 105.6598f}};
  const auto onFace = [](double x) { return 107.6082 + (105.5056 - 107.6082) * (x - 11.6) / 0.015; };
  for (double shift : {0.0, 900.0}) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "heights " << shift << ", side " << side);
      const double sign = side == 2 ? 1.0 : -1.0;
      const bool outward = side == 2;  // reading from the left is walking outward on the right side
      const std::vector<P> r = vnt_test::Raised(rock, shift), c = vnt_test::Raised(cap, shift);
      const vnt_test::Line rockLine(side == 2 ? r : Mirrored(r));
      const vnt_test::Line capLine(side == 2 ? c : Mirrored(c));
      const SfXsLineProfile alone(rockLine.line, kTol);
      for (double x : {11.6004, 11.6146}) {
        SCOPED_TRACE(testing::Message() << "the rock alone at " << x);
        EXPECT_NEAR(alone.ReachedAt(sign * x, outward) - shift, onFace(x), 1e-3);
        EXPECT_NEAR(alone.ReachedAt(sign * x, !outward) - shift, onFace(x), 1e-3);
      }
      // At the face's ends, and beyond the tolerance of them, the ends and the stretches beside them.
      EXPECT_NEAR(alone.ReachedAt(sign * 11.6, outward) - shift, 107.6082, 2e-4);
      EXPECT_NEAR(alone.ReachedAt(sign * 11.615, outward) - shift, 105.5056, 2e-4);
      EXPECT_NEAR(alone.ReachedAt(sign * 11.62, outward) - shift, 105.5056 - 0.005 * 0.6082 / 3.385, 2e-4);
      const SfCalcSectLinePtr envelope(SfXsBuildLowerEnvelope(rockLine.line, capLine.line, kTol));
      const SfXsLineProfile surface(envelope.get(), rockLine.line, capLine.line, kTol);
      EXPECT_NEAR(surface.ReachedAt(sign * 11.6146, outward) - shift, onFace(11.6146), 1e-3);
    }
  }
}

// A layer running on 0.44 mm beyond the end of the layer over it and 0.43 mm under it there (a layer of
// no thickness under the shoulder, cut at the edge a hair outward of the one over it): the two ends are
// one station, at the cap's end, and the envelope ends there at the lower of the two heights, the layer's,
// on the left as on the right. Both sides alike, at heights near 100 and 900 higher.
TEST(LineEnvelope, EndsWithinTheToleranceOfEachOtherStandAsOnePointAtTheLowerHeightOnBothSides) {
  const std::vector<P> layer = {{0, 100.8f}, {4.5f, 100.713f}, {5.29168f, 100.68883f}};
  const std::vector<P> cap = {{0, 100.8f}, {4.5f, 100.713f}, {5.29124f, 100.68926f}};
  const std::vector<P> envelope = {{0, 100.8f}, {4.5f, 100.713f}, {5.29124f, 100.68883f}};
  std::vector<EnvelopeCase> cases;
  for (double shift : {0.0, 900.0})
    cases.push_back({shift == 0.0 ? "near 100" : "near 1000", vnt_test::Raised(layer, shift),
                     vnt_test::Raised(cap, shift), vnt_test::Raised(envelope, shift)});
  ExpectEnvelopes(cases);
}

}  // namespace
