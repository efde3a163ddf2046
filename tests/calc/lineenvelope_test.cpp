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
// than the tolerance, and the crossing stands at the stations. A face 0.01 wide falling 1.1 outward from
// 0.05 over line 0 crosses it 0.00045 outward of its top, within the tolerance of that station: the
// straight piece from line 0 at the station to the face's foot would pass 0.045 under the face there,
// so the crossing is kept there too. And where the rock's foot of a face 0.02 wide lies 0.0005 outward
// of line 0's last station (its cut face ending on the face, then standing up it), the two stations
// are one, and the envelope takes the rock's height there: it stands at the rock's own station, not at
// line 0's offset, where the rock's foot height would lie 0.065 under the face. Both sides alike.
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
      {"a crossing within the tolerance of a station on a face 0.01 wide",
       {{0, -4.5f}, {11, 1.05f}, {11.01f, -0.05f}, {20, -0.05f}},
       {{0, -4.5f}, {30, 10.5f}},
       {{0, -4.5f}, {11, 1}, {11.000452f, 1.000226f}, {11.01f, -0.05f}, {20, -0.05f}}},
      {"the line's station beside the cap's at the foot of a face 0.02 wide",
       {{0, 1.4f}, {10.85f, 5.289f}, {10.87f, 2.699f}, {12, 3.2684f}},
       {{0, 1.4f}, {6, 0.3725f}, {10.8695f, 2.8073f}, {10.87f, 4.249f}},
       {{0, 1.4f}, {6, 0.3725f}, {10.85f, 2.79758f}, {10.869167f, 2.806894f}, {10.87f, 2.699f}, {12, 3.2684f}}},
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
