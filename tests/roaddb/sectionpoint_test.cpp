#include "roaddb/sectionpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "roaddb/sectionline.h"
#include "support/sectlines.h"

namespace {

using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

TEST(SectionPoint, CodeAndFlagsShareOneWord) {
  SfSectionPoint* p = SfSectPtCreate();
  vSfSectPtSetCode(p, -10203);
  EXPECT_EQ(p->word & 0xffffffu, (1u << 24) - 10203u);
  EXPECT_EQ(iSfSectPtGetCode(p), -10203);
  vSfSectPtSetFlags(p, 2);
  EXPECT_EQ(iSfSectPtGetCode(p), -10203);
  EXPECT_EQ(iSfSectPtGetFlags(p), 2);
  vSfSectPtSetCode(p, 50);
  EXPECT_EQ(iSfSectPtGetFlags(p), 2);
  EXPECT_EQ(iSfSectPtGetCode(p), 50);
  vSfSectPtSetCode(p, -99999);  // the undefined code fits too
  EXPECT_EQ(iSfSectPtGetCode(p), -99999);
  EXPECT_EQ(iSfSectPtGetFlags(p), 2);
  vSfSectPtSetFlags(p, 7);  // only two bits
  EXPECT_EQ(iSfSectPtGetFlags(p), 3);
  EXPECT_EQ(p->word >> 26, 0u);
  vSfSectPtFree(p);
}

TEST(SectionPoint, InsertingAndExtending) {
  Line l({{0, 0}, {1, 0}, {2, 0}});
  SfSectionPoint* old1 = l.At(1);
  SfSectionPoint* added = pSfSectLineInsertPtSorted(l.line, 1.0f, 5.0f, 7);
  EXPECT_EQ(pSfSectPtGetNext(added), old1);  // in front of the existing 1.0

  Line r({{0, 12}, {4, 10}});
  SfSectionPoint* p = pSfSectLineExtendSide(r.line, 2, 3.0, -0.5, 10100);
  EXPECT_EQ(p, pSfSectLineGetLastPt(r.line));
  EXPECT_FLOAT_EQ(p->offset, 7.0f);
  EXPECT_FLOAT_EQ(p->height, 8.5f);
  Line left({{-4, 10}, {0, 12}});
  p = pSfSectLineExtendSide(left.line, 1, 3.0, -0.5, -10100);
  EXPECT_EQ(p, pSfSectLineGetFirstPt(left.line));
  EXPECT_FLOAT_EQ(p->offset, -7.0f);
  EXPECT_FLOAT_EQ(p->height, 8.5f);
  Line empty({});
  EXPECT_EQ(pSfSectLineExtendSide(empty.line, 2, 1.0, 0.0, 0), nullptr);

  vSfSectLineReverse(r.line);
  EXPECT_EQ(r.Offsets(), (std::vector<float>{7, 4, 0}));
}

TEST(SectionPoint, InnermostAndOuterPoints) {
  Line l({{-3, 0}, {-1, 0}, {1, 0}, {3, 0}});
  EXPECT_EQ(pSfSectLineGetFirstPtOnSideEx(l.line, 2, false), l.At(2));
  EXPECT_EQ(pSfSectLineGetFirstPtOnSideEx(l.line, 1, false), l.At(1));
  Line c({{-3, 0}, {0, 0}, {3, 0}});
  EXPECT_EQ(pSfSectLineGetFirstPtOnSideEx(c.line, 2, false), c.At(1));
  EXPECT_EQ(pSfSectLineGetFirstPtOnSideEx(c.line, 1, false), c.At(1));

  // By code: on the left the earlier of two equal codes next to each other.
  Line coded({{-4, 0, -10200}, {-3, 0, -10100}, {-2, 0, -10100}, {2, 0, 10100}}, lSfLayerIdMake(1, 5));
  EXPECT_TRUE(boSfSectLineUsesCodeSides(coded.line));
  EXPECT_EQ(pSfSectLineGetFirstPtOnSide(coded.line, 1), coded.At(1));
  EXPECT_EQ(pSfSectLineGetFirstPtOnSide(coded.line, 2), coded.At(3));

  Line right({{1, 0, 10100}, {2, 0, 10200}});
  EXPECT_EQ(pSfSectLineGetOuterPt(right.line, 1), nullptr);
  EXPECT_EQ(pSfSectLineGetOuterPt(right.line, 2), right.At(1));
}

TEST(SectionPoint, SegmentArcIsHeldByTheOuterPoint) {
  Line r({{0, 0, 10100}, {5, 0, 10200}});
  r.At(1)->arc = 12.5f;
  EXPECT_EQ(dSfSectPtSegArc(r.At(1)), 12.5);
  EXPECT_EQ(pSfSectPtSegOuter(r.At(1)), r.At(1));
  EXPECT_EQ(dSfSectPtSegArc(r.At(0)), 0.0);
  Line l({{-5, 0, -10200}, {0, 0, -10100}});
  l.At(0)->arc = 7.0f;
  EXPECT_EQ(dSfSectPtSegArc(l.At(1)), 7.0);
  EXPECT_EQ(pSfSectPtSegOuter(l.At(1)), l.At(0));
  Line gap({{0, G}, {5, 0}});
  gap.At(1)->arc = 3.0f;
  EXPECT_EQ(dSfSectPtSegArc(gap.At(1)), 0.0);
}

TEST(SectionPoint, CodeTests) {
  EXPECT_FALSE(boSfCodeIsOutward(70100, 50100));
  EXPECT_TRUE(boSfCodeIsOutward(50100, 70100));
  EXPECT_TRUE(boSfCodeIsOutward(-20100, 10100));
  EXPECT_TRUE(boSfCodeIsInward(10100, 10200));
  EXPECT_TRUE(boSfCodeIsInward(-10100, -10200));
  EXPECT_FALSE(boSfCodeIsInward(-10100, 10200));
  EXPECT_TRUE(boSfCodeIs599(-59901));
  EXPECT_FALSE(boSfCodeIs599(59900));
  EXPECT_TRUE(boSfCodeIsMajor5or6(-60100));
  EXPECT_TRUE(boSfCodeIsMajorAtLeast4(40001));
  EXPECT_FALSE(boSfCodeIsMajorAtLeast5(40001));

  Line l({{-6, 0, -70100}, {-5, 0, -50100}, {-1, 0, -10100}, {1, 0, 10100}, {5, 0, 60100}, {6, 0, 60200}});
  EXPECT_FALSE(boSfSectLineSideHasCode4to6(l.line, 1));  // the major 7 comes first from outside
  EXPECT_TRUE(boSfSectLineSideHasCode5(l.line, 1));
  EXPECT_TRUE(boSfSectLineSideHasCode7(l.line, 1));
  EXPECT_TRUE(boSfSectLineSideHasCode4to6(l.line, 2));
  EXPECT_EQ(iSfSectLineCountCode6OnSide(l.line, 2), 2);
  EXPECT_FALSE(boSfSectLineSideHasCode5(l.line, 3));
}

TEST(SectionPoint, NormalizeGaps) {
  struct Case {
    std::vector<P> in;
    std::vector<float> offsets;
    std::vector<float> heights;
  } cases[] = {
      // gap, a, b, gap, gap, c, gap, d, e -> a, b, gap, d, e
      {{{0, G}, {1, 1}, {2, 1}, {2, G}, {3, G}, {4, 1}, {4, G}, {5, 1}, {6, 1}},
       {1, 2, 4, 5, 6},  // the gap that stays is the one after c
       {1, 1, G, 1, 1}},
      // a, b (5, 1), gap (5), c (5, 1), d -> a, b, d
      {{{0, 0}, {5, 1}, {5, G}, {5, 1}, {9, 0}}, {0, 5, 9}, {0, 1, 0}},
      // with c at height 2 the runs join in a step: a, b, c, d
      {{{0, 0}, {5, 1}, {5, G}, {5, 2}, {9, 0}}, {0, 5, 5, 9}, {0, 1, 2, 0}},
      // a single point at the end goes, and so do trailing gaps
      {{{0, 0}, {1, 0}, {1, G}, {2, 0}}, {0, 1}, {0, 0}},
      {{{0, G}, {1, G}}, {}, {}},
  };
  for (const auto& c : cases) {
    Line l(c.in);
    vSfSectLineNormalizeGaps(l.line);
    EXPECT_EQ(l.Offsets(), c.offsets);
    EXPECT_EQ(l.Heights(), c.heights);
  }
  Line t({{0, G}, {1, 1}, {2, G}, {3, G}});
  EXPECT_TRUE(boSfSectLineTrimUndefined(t.line));
  EXPECT_EQ(t.Offsets(), (std::vector<float>{1}));
  EXPECT_FALSE(boSfSectLineTrimUndefined(t.line));
  EXPECT_FALSE(boSfSectLineTrimUndefined(nullptr));
}

TEST(SectionPoint, SegmentCrossings) {
  Line l({{0, 0}, {10, 0}});
  struct Case {
    double y0;
    bool hit;
  } cases[] = {{-1.0, true}, {0.001, true}, {0.01, false}};
  for (const auto& c : cases) {
    GeoPoint2d p0{5, c.y0}, p1{5, 1}, out{-1, -1};
    EXPECT_EQ(boSfSectSegIntersect(l.At(0), l.At(1), &p0, &p1, &out), c.hit) << c.y0;
    if (c.hit) {
      EXPECT_NEAR(out.x, 5.0, 1e-9);
      EXPECT_NEAR(out.y, 0.0, 1e-9);
    }
  }
  GeoPoint2d p0{5, -1}, p1{5, 1}, out;
  EXPECT_TRUE(boSfSectSegIntersect(l.At(1), l.At(0), &p0, &p1, &out));  // either order
  Line far({{0, 0}, {5, 0}, {10, 0}});
  EXPECT_FALSE(boSfSectSegIntersect(far.At(0), far.At(2), &p0, &p1, &out));  // not neighbours

  // An arc segment of radius 5 from (-5, 0) to (5, 0) bulging up through (0, 5) (a right-hand turn).
  Line arc({{-5, 0}, {5, 0}});
  arc.At(1)->arc = 5.0f;
  GeoPoint2d v0{0, -10}, v1{0, 10};
  ASSERT_TRUE(boSfSectSegIntersect(arc.At(0), arc.At(1), &v0, &v1, &out));
  EXPECT_NEAR(out.x, 0.0, 1e-6);
  EXPECT_NEAR(std::fabs(out.y), 5.0, 1e-6);

  Line cross({{5, -1}, {5, 1}});
  EXPECT_TRUE(boSfSectSegsIntersect(l.At(0), l.At(1), cross.At(0), cross.At(1), &out, 0.005));
  EXPECT_TRUE(boSfSectSegsIntersect(arc.At(0), arc.At(1), cross.At(0), cross.At(1), &out, 0.005) ==
              boSfSectSegIntersect(arc.At(0), arc.At(1), &p0, &p1, &out));
}

}  // namespace
