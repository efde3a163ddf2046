// Key points of a surface profile and the heights measured at them.
#include "calc/keypoints.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "design/rangetables.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/regionpolys.h"

namespace {

constexpr double kUndef = -99999.0;
constexpr float G = -99999.0f;

struct Pt {
  float offset, height;
  SfCode code = 0;
};

struct Line {
  SfSectionLine* line = SfSectLineCreate();
  Line(std::initializer_list<Pt> pts) {
    for (const Pt& p : pts) pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
  }
  explicit Line(const std::vector<Pt>& pts) {
    for (const Pt& p : pts) pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
  }
  ~Line() { vSfSectLineFree(line); }
};

// A road surface: the edges at -3.00 / 3.00, shoulders beyond them, the centre at code 0.
Line Road() {
  return Line({{-9, 5, -40000}, {-6, 8, -30000}, {-4, 9, -10100}, {0, 10, 0}, {4, 9, 10100}, {6, 8, 30000},
               {9, 5, 40000}});
}

TEST(KeyPoints, LastPointInsideTheEdgeCode) {
  Line road = Road();
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(road.line, 30000, 1)->offset, -4.0f);
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(road.line, 30000, 2)->offset, 4.0f);
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(road.line, 50000, 2)->offset, 9.0f);  // never reached: outermost
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(road.line, 0, 2), nullptr);           // innermost already beyond
  Line gapped({{-9, 5, -40000}, {-6, 8, -30000}, {-5, G, -10200}, {-4, 9, -10100}, {0, 10, 0}});
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(gapped.line, 30000, 1)->offset, -4.0f);  // inward past the gap
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(nullptr, 30000, 1), nullptr);
}

TEST(KeyPoints, HeightAboveAnotherLine) {
  Line road = Road();
  Line ground({{-20, 7}, {20, 7}});
  EXPECT_NEAR(dSfXsBuildMinKeyPointHeightAboveLine(road.line, ground.line), 2.0, 1e-6);  // the edges
  Line high({{-20, 9.5f}, {20, 9.5f}});
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightAboveLine(road.line, high.line), kUndef);  // edges below it
  Line narrow({{-1, 0}, {1, 0}});
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightAboveLine(road.line, narrow.line), kUndef);  // no height at the edges
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightAboveLine(nullptr, ground.line), kUndef);
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightAboveLine(road.line, nullptr), kUndef);
}

TEST(KeyPoints, DepthDownToPolygon99) {
  Line road = Road();
  auto set = vnt_test::MakeRegionSet();
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightInPolygon(road.line, set.get()), kUndef);  // no polygon 99
  // A polygon whose id is 99 is not region 99: the region is found by its layer number.
  GrPolygon* byId = YgPolygonsCreate2dLine(set.get(), 99, nullptr);
  for (GeoPoint2d p : vnt_test::Box(-20, 0, 20, 6)) YgPolygonAddP2d(byId, nullptr, p);
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightInPolygon(road.line, set.get()), kUndef);
  vnt_test::AddRegion(set.get(), 99, vnt_test::Box(-20, 0, 20, 6));
  EXPECT_NEAR(dSfXsBuildMinKeyPointHeightInPolygon(road.line, set.get()), 3.0, 1e-6);  // edges at 9, top at 6
  // A key point inside the body gives no depth.
  Line sunk({{-4, 5, -10100}, {0, 10, 0}, {4, 9, 10100}});
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightInPolygon(sunk.line, set.get()), kUndef);
}

TEST(KeyPoints, AVertexOrApexRightBelowAKeyPointGivesItsDepth) {
  Line road = Road();  // L (-4, 9), C (0, 10), R (4, 9)
  struct Case {
    std::vector<GeoPoint2d> ground;
    double want;
  } cases[] = {
      // a ridge with its vertex under C: 10 - 7; the edges stand 2.2 above the flanks
      {{{-20, 0}, {20, 0}, {20, 6}, {0, 7}, {-20, 6}}, 2.2},
      // an apex under C and vertices under L and R
      {{{-20, 0}, {20, 0}, {20, 2}, {4, 6}, {0, 8}, {-4, 6}, {-20, 2}}, 2.0},
  };
  for (const Case& c : cases) {
    auto set = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(set.get(), 99, c.ground);
    EXPECT_NEAR(dSfXsBuildMinKeyPointHeightInPolygon(road.line, set.get()), c.want, 1e-5);
  }
}

TEST(KeyPoints, OnePointJustBelowTheOtherLineAndAShortSide) {
  Line road = Road();
  // L lies 0.01 below the other line, C and R far above it.
  Line blast({{-20, 9.01f}, {-4, 9.01f}, {0, 0}, {20, 0}});
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightAboveLine(road.line, blast.line), kUndef);
  // A side that ends before code 3.00: its outermost point is its edge.
  Line shortRoad({{-4, 9, -10100}, {0, 10, 0}, {4, 9, 10100}});
  Line ground({{-20, 8}, {20, 8}});
  EXPECT_EQ(pSfXsBuildLastPtInsideCode(shortRoad.line, 30000, 1)->offset, -4.0f);
  EXPECT_NEAR(dSfXsBuildMinKeyPointHeightAboveLine(shortRoad.line, ground.line), 1.0, 1e-6);
}

TEST(KeyPoints, LowestDitchPoint) {
  Line l({{-9, 3, -40200}, {-7, 2, -40100}, {-5, 4, -30000}, {0, 5}, {5, 4, 30000}, {7, 1, 40100}, {9, 1, 40200},
          {12, 3, 50100}});
  EXPECT_EQ(pSfXsBuildLowestCat4Pt(l.line, 1)->offset, -7.0f);
  EXPECT_EQ(pSfXsBuildLowestCat4Pt(l.line, 2)->offset, 7.0f);  // the first of two equal ones
  Line none({{0, 5}, {5, 4, 30000}});
  EXPECT_EQ(pSfXsBuildLowestCat4Pt(none.line, 2), nullptr);
}

SfTopsoilRemoval Entry(double minFill, double maxSlope) {
  SfTopsoilRemoval e{};
  e.minFillHeight = minFill;
  e.maxTerrainSlope = maxSlope;
  return e;
}

TEST(KeyPoints, TopsoilCriteriaByFillHeight) {
  // Ground rising to the right so that R (4, 9) lies exactly on it; C and L stand 2 above it.
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 99, {{-20, 0}, {20, 0}, {20, 13}, {-20, 3}});
  Line road({{-6, 8, -30000}, {-4, 9, -10100}, {0, 10, 0}, {4, 9, 10100}, {6, 8, 30000}});
  SfTopsoilRemoval e = Entry(0.5, kUndef);
  EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(road.line, &e, set.get()), 1);
  // Raised by 1 everywhere: every key point stands 1 or more above the ground.
  Line high({{-6, 9, -30000}, {-4, 10, -10100}, {0, 11, 0}, {4, 10, 10100}, {6, 9, 30000}});
  EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(high.line, &e, set.get()), 0);
  SfTopsoilRemoval deep = Entry(1.5, kUndef);
  EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(high.line, &deep, set.get()), 1);
  // A key point inside the ground body (the road in cut).
  Line cut({{-4, 1, -10100}, {0, 10, 0}, {4, 12, 10100}});
  EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(cut.line, &e, set.get()), 1);
  EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(nullptr, &e, set.get()), 0);
  EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(road.line, nullptr, set.get()), 0);
}

TEST(KeyPoints, TopsoilCriteriaByTerrainSlope) {
  struct Case {
    std::vector<Pt> rows;
    double maxSlope;
    int want;
  } cases[] = {
      // terrain from (-10, 5) to (10, 7): slope 0.1
      {{{-10, 5, -70100}, {0, 6}, {10, 7, 70100}}, 0.05, 1},
      {{{-10, 5, -70100}, {0, 6}, {10, 7, 70100}}, 0.2, 0},
      {{{-10, 5, -70100}, {0, 6}, {10, 7, 70100}}, kUndef, 0},
      // removal points (major 8) are stepped over inward
      {{{-12, 50, -80100}, {-10, 5, -70100}, {0, 6}, {10, 7, 70100}, {12, 50, 80100}}, 0.05, 1},
      // stepped in to the major-7 point, the walk runs back out down the slope: (-14, 3) to (10, 7)
      {{{-14, 3, -80100}, {-10, 5, -70100}, {0, 6}, {10, 7, 70100}}, 0.16, 1},
      {{{-14, 3, -80100}, {-10, 5, -70100}, {0, 6}, {10, 7, 70100}}, 0.17, 0},
      // both sides in cut: no slope measured
      {{{-10, 5, -40100}, {0, 6}, {10, 7, 40100}}, 5.0, 1},
      // both side points at one offset: no terrain slope, the criteria are not met
      {{{0, 5}, {0, 6}}, 0.1, 0},
      // a side without an outer point on it by code
      {{{-10, 5, 70100}, {0, 6}, {10, 7, 70100}}, 0.05, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front().offset);
    Line l(c.rows);
    SfTopsoilRemoval e = Entry(kUndef, c.maxSlope);
    EXPECT_EQ(boSfXsBuildTopsoilCriteriaMet(l.line, &e, nullptr), c.want);
  }
}

}  // namespace
