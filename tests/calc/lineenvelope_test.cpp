// The lower envelope of two section lines: a line capped by another, as the rock surface a cut leaves
// is the rock's outline capped by line 0.
#include "calc/lineenvelope.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/owners.h"
#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::Mirrored;
using vnt_test::P;

constexpr double kTol = 0.0005;  // the tolerance the rock surface is built with

// A rock outline rising up a face from (10, 0) to (11, rise) and on level, capped by line 0. Line 0
// level at 9.96 crosses a 10:1 face 4 mm short of its top: the straight piece from (10, 0) to line 0
// over the face's top would pass 0.04 under both lines at the crossing, so the crossing is kept. Line 0
// falling 1:5 past a 1:10 face's top crosses the rock's level top 4 mm outward of it, between stations
// 8 mm apart where the lines part by 0.0008 either way: the straight piece passes under both by less
// than the tolerance, and the crossing stands at the stations. Both sides alike.
TEST(LineEnvelope, ACrossingNearAStationStaysWhereTheStraightPieceWouldPassUnderBothLines) {
  struct Case {
    const char* what;
    std::vector<P> rock, cap, right;  // right sides: the rock outline, line 0, the envelope
  };
  const Case cases[] = {
      {"a 10:1 face",
       {{0, 0}, {10, 0}, {11, 10}, {20, 10}},
       {{0, 9.96f}, {30, 9.96f}},
       {{0, 0}, {10, 0}, {10.996f, 9.96f}, {11, 9.96f}, {20, 9.96f}}},
      {"lines parting by about the tolerance",
       {{0, 0}, {10, 0}, {11, 0.1f}, {20, 0.1f}},
       {{0, 0.3008f}, {10, 0.3008f}, {11.008f, 0.0992f}, {30, 0.0992f}},
       {{0, 0}, {10, 0}, {11, 0.1f}, {11.008f, 0.0992f}, {20, 0.0992f}}},
  };
  for (const Case& c : cases) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << ", side " << side);
      const vnt_test::Line rockLine(side == 2 ? c.rock : Mirrored(c.rock));
      const vnt_test::Line capLine(side == 2 ? c.cap : Mirrored(c.cap));
      const SfCalcSectLinePtr envelope(SfXsBuildLowerEnvelope(rockLine.line, capLine.line, kTol));
      ExpectRows(envelope.get(), side == 2 ? c.right : Mirrored(c.right), 1e-4f);
    }
  }
}

}  // namespace
