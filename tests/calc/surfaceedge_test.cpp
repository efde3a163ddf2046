// The surface-edge line of the pavement: the edge slope's normalisation.
#include "calc/surfaceedge.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceEdgeSlope, MadeFallingAndSteeperLine0Wins) {
  struct Case {
    double slope, line0, expected;
  };
  const Case cases[] = {
      {0.5, -99999.0, -0.5},   // a positive slope is used falling
      {-0.5, -99999.0, -0.5},  // a falling one as it is
      {0.0, -99999.0, -99999.0},  // 0 means none
      {-99999.0, -99999.0, -99999.0},
      {0.0, -0.2, -0.2},       // none: line 0's slope is taken
      {-0.5, -1.0, -1.0},      // line 0 falls more steeply
      {-0.5, -0.2, -0.5},      // line 0 falls less steeply
      {-0.5, 0.3, -0.5},       // line 0 rises
  };
  for (const Case& c : cases) {
    double s = c.slope;
    vSfXsNormEdgeSlope(&s, c.line0);
    EXPECT_DOUBLE_EQ(s, c.expected) << c.slope << " " << c.line0;
  }
}

}  // namespace
