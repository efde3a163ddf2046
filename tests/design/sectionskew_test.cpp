/*
 * Checks how a section's skew angle follows from the alignment and how it widens a width. The
 * angle is state shared by the design functions: one call derives and stores it, and the getter,
 * the width function and the clear call work on that stored value, so the last call decides.
 */
#include "design/sectionskew.h"

#include <gtest/gtest.h>

#include <cmath>

#include "roaddb/alignlines.h"
#include "roaddb/sectionset.h"

namespace {

TEST(SectionSkew, HalfTurnOfTheAlignmentAtASkewedSection) {
  // Start chainage 1000: east 100 m, then a quarter turn to the left and north 100 m.
  SfAlignLineSet* set = SfAlignCreate();
  GrLine* line = SfAlignCreateLineWithId(set, iSfAlignNextLineId(set), 0);
  for (GeoPoint3d p : {GeoPoint3d{0, 0, 0}, GeoPoint3d{100, 0, 0}, GeoPoint3d{100, 100, 0}}) LiLineAddP(line, nullptr, p);
  vSfAlignLineSetStartChain(line, 1000.0);

  struct Case {
    double chainage;
    uint32_t flags;
    bool withLine;
    double angle;
  };
  // The vertex lies at 1000 + 100 = 1100. The direction turns by pi/2 there, and half of that is
  // the expected pi/4.
  const Case cases[] = {
      {1100, kSfSectSkewed, true, kGeoPi / 4},               // on the vertex
      {1100, kSfSectSkewed | kSfSectLocked, true, kGeoPi / 4},
      {1050, kSfSectSkewed, true, 0.0},                      // inside an element
      {1100, kSfSectLocked, true, 0.0},                      // not skewed
      {1100, kSfSectSkewed, false, 0.0},                     // no line
      {5000, kSfSectSkewed, true, 0.0},                      // off the line
  };
  for (const Case& c : cases) {
    SfSection s{};
    s.chainage = c.chainage;
    s.flags = c.flags;
    // A leftover 0.3 would show that the call failed to reset the angle.
    vSfDesignSetSkewAngle(0.3);
    vSfDesignSetSectionSkew(c.withLine ? line : nullptr, &s);
    EXPECT_NEAR(dSfDesignGetSkewAngle(), c.angle, 1e-9) << c.chainage << " flags " << c.flags;
    EXPECT_EQ(boSfSectHasFlag8(&s), (c.flags & kSfSectLocked) != 0);
  }
  vSfDesignSetSkewAngle(0.3);
  vSfDesignSetSectionSkew(line, nullptr);
  EXPECT_EQ(dSfDesignGetSkewAngle(), 0.0);
  EXPECT_EQ(boSfSectHasFlag8(nullptr), 0);

  SfSection s{};
  s.chainage = 1100;
  s.flags = kSfSectSkewed;
  vSfDesignSetSectionSkew(line, &s);
  // 2.0 / cos(pi/4) is about 2.83.
  EXPECT_NEAR(dSfDesignSkewWidth(2.0), 2.0 / std::cos(kGeoPi / 4), 1e-9);
  vSfDesignClearSectionSkew();
  EXPECT_EQ(dSfDesignSkewWidth(2.0), 2.0);
  vSfAlignFree(&set);
}

}  // namespace
