// Key points of a surface profile and the heights measured at them.
#include "calc/keypoints.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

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
  GrPolygonSet* set = YgPolygonsCreate(8, 0);
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightInPolygon(road.line, set), kUndef);  // no polygon 99
  GrPolygon* body = YgPolygonsCreate2dLine(set, 99, nullptr);
  for (GeoPoint2d p : {GeoPoint2d{-20, 0}, GeoPoint2d{20, 0}, GeoPoint2d{20, 6}, GeoPoint2d{-20, 6}})
    YgPolygonAddP2d(body, nullptr, p);
  EXPECT_NEAR(dSfXsBuildMinKeyPointHeightInPolygon(road.line, set), 3.0, 1e-6);  // edges at 9, top at 6
  // A key point inside the body gives no depth.
  Line sunk({{-4, 5, -10100}, {0, 10, 0}, {4, 9, 10100}});
  EXPECT_EQ(dSfXsBuildMinKeyPointHeightInPolygon(sunk.line, set), kUndef);
  vYgPolygonsDelete(set);
}

}  // namespace
