// Cell index over a polygon, box overlap tests and crossing marks.
#include <initializer_list>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/polygongrid.h"
#include "vx2gr.h"

namespace {

using Pts = std::initializer_list<std::pair<double, double>>;

// Appends the points at height 0 and returns the line it was given, so creating and filling fit
// into one expression. Poly passes a polygon through it, which works because GrPolygon and GrLine
// convert to each other here.
GrLine* Make(GrLine* line, Pts pts) {
  for (const auto& [x, y] : pts) LiLineAddP(line, nullptr, GeoPoint3d{x, y, 0});
  return line;
}

GrPolygon* Poly(Pts pts) { return Make(YgPolygonCreate(0, 0, 0), pts); }

// An L of 10 by 10 without its upper right corner beyond (6, 6), indexed by 4 by 4 cells.
class LGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    poly = Poly({{0, 0}, {10, 0}, {10, 6}, {6, 6}, {6, 10}, {0, 10}});
    GeoBox2d box{0, 0, 10, 10};
    grid = GoPolygonGridCreate(poly, &box, 4, 4);
    ASSERT_NE(grid, nullptr);
  }
  // The grid goes first because it was built on the polygon, which the test still owns and deletes
  // itself.
  void TearDown() override {
    vGoPolygonGridFree(grid);
    vYgPolygonDelete(poly);
  }
  GrPolygon* poly = nullptr;
  GoPolygonGrid* grid = nullptr;
};

TEST_F(LGrid, CellsHoldTheirPartOfThePolygon) {
  EXPECT_EQ(grid->nx, 4);
  // The box is widened by 0.001 on both sides, so the four columns share 10.002 and each is 2.5005
  // wide. Points exactly on the polygon's outer edge thus fall within a cell.
  EXPECT_DOUBLE_EQ(grid->minX, -0.001);
  EXPECT_DOUBLE_EQ(grid->dx, 10.002 / 4);
  int full = -1;
  // This cell is full although its outer 0.001 lies beyond the polygon's edge.
  EXPECT_NE(GoPolygonGridCell(grid, 0, 0, &full), nullptr);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(GoPolygonGridCell(grid, 3, 3, &full), nullptr);  // the missing corner
  EXPECT_EQ(full, 0);
  // The cell runs from 5.0 to 7.5005 in both directions and so contains the inner corner (6, 6):
  // part of it is inside, hence a polygon but no full flag.
  EXPECT_NE(GoPolygonGridCell(grid, 2, 2, &full), nullptr);  // the inner corner cuts it
  EXPECT_EQ(full, 0);
  EXPECT_EQ(GoPolygonGridCell(grid, 4, 0, &full), nullptr);
  EXPECT_EQ(GoPolygonGridCell(grid, -1, 0, nullptr), nullptr);
  GeoBox2d box;
  vGoPolygonGridCellBox(grid, 1, 2, &box);
  EXPECT_DOUBLE_EQ(box.minX, -0.001 + 2.5005);
  // The upper side reaches 0.001 past the start of the next row, so neighbouring cell boxes
  // overlap slightly.
  EXPECT_DOUBLE_EQ(box.maxY, -0.001 + 2 * 2.5005 + 2.5005 + 0.001);
}

TEST_F(LGrid, PointsInsideOnCellBordersAndFarAway) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Works out as -0.001 + 2 * 2.5005 = 5.0, where rounding may pick either column; both must give
  // the same answer.
  const double border = grid->minX + 2 * grid->dx;  // between the second and third column
  struct Case {
    GeoPoint2d p;
    bool inside;
  };
  // The huge, infinite and NaN coordinates must be turned away before a cell index is made from
  // them, since converting such a value to an integer is undefined in C++.
  const Case cases[] = {
      {{1, 1}, true},           {{7, 7}, false},     {{8, 5.5}, true},    {{5.5, 8}, true},
      {{border, 2}, true},      {{border, 7}, true}, {{border, grid->minY + 2 * grid->dy}, true},
      {{10, 2}, true},          {{11, 2}, false},    {{-5, -5}, false},   {{1e300, 2}, false},
      {{-1e300, -1e300}, false}, {{nan, 2}, false},  {{2, inf}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boGoPolygonGridHasPoint(grid, c.p), c.inside) << c.p.x << " " << c.p.y;
  }
}

TEST_F(LGrid, AFullCellAnswersWithoutItsPolygon) {
  int full = 0;
  GrPolygon* cell = GoPolygonGridCell(grid, 1, 1, &full);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(full, 1);
  // Emptying the cell's polygon shows which way the answer comes about: a full cell says yes from
  // its flag, whereas the cut cell below turns to "outside" once its polygon is gone.
  vYgPolygonDeleteElms(cell);
  EXPECT_TRUE(boGoPolygonGridHasPoint(grid, {3.5, 3.5}));
  GrPolygon* part = GoPolygonGridCell(grid, 2, 2, &full);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(full, 0);
  EXPECT_TRUE(boGoPolygonGridHasPoint(grid, {5.5, 5.5}));
  vYgPolygonDeleteElms(part);
  EXPECT_FALSE(boGoPolygonGridHasPoint(grid, {5.5, 5.5}));  // a cut cell asks its polygon
}

TEST(PolygonGrid, CountsBelowOneOverflowAndSmallCells) {
  GrPolygon* tri = Poly({{0, 0}, {1, 0}, {0, 1}});
  GeoBox2d box{0, 0, 1, 1};
  // Counts below one are raised to one. A single cell needs no cell storage: the grid hands out
  // the original polygon, not marked full, so points are tested against it. Freeing the grid
  // leaves tri usable for the grids that follow.
  GoPolygonGrid* single = GoPolygonGridCreate(tri, &box, 0, -3);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->nx, 1);
  EXPECT_EQ(single->ny, 1);
  EXPECT_EQ(single->cells, nullptr);
  EXPECT_EQ(single->cellSet, nullptr);
  int full = 1;
  EXPECT_EQ(GoPolygonGridCell(single, 0, 0, &full), tri);
  EXPECT_EQ(full, 0);
  EXPECT_TRUE(boGoPolygonGridHasPoint(single, {0.2, 0.2}));
  EXPECT_FALSE(boGoPolygonGridHasPoint(single, {0.8, 0.8}));
  vGoPolygonGridFree(single);

  // 70000 * 70000 is 4.9 billion, more than a 32-bit int can hold, so creation is refused.
  EXPECT_EQ(GoPolygonGridCreate(tri, &box, 70000, 70000), nullptr);
  EXPECT_EQ(GoPolygonGridCreate(tri, nullptr, 2, 2), nullptr);

  // Cells of about 5 cm: one that the slope only clips is not full, so a point outside the triangle
  // in it is outside.
  GoPolygonGrid* fine = GoPolygonGridCreate(tri, &box, 20, 20);
  ASSERT_NE(fine, nullptr);
  // Cell (10, 9) covers about x 0.5 to 0.55 and y 0.45 to 0.5, and the slope x + y = 1 runs
  // through it. Of the two points tested in it, (0.53, 0.49) sums to 1.02 and is outside, while
  // (0.51, 0.46) sums to 0.97 and is inside.
  EXPECT_EQ(GoPolygonGridCell(fine, 10, 9, &full) != nullptr, true);
  EXPECT_EQ(full, 0);
  EXPECT_FALSE(boGoPolygonGridHasPoint(fine, {0.53, 0.49}));
  EXPECT_TRUE(boGoPolygonGridHasPoint(fine, {0.51, 0.46}));
  vGoPolygonGridFree(fine);
  vGoPolygonGridFree(nullptr);
  vYgPolygonDelete(tri);
}

TEST(PolygonGrid, BoxOverlaps) {
  GrLine* line = Make(LiLineCreate(0, 0, 0), {{0, 0}, {2, 2}});
  GrNet* net = TrNetCreate();
  iTrNetAddP(net, {0, 0, 0});
  iTrNetAddP(net, {2, 0, 0});
  iTrNetAddP(net, {0, 2, 0});
  iTrNetAddTriangle(net, 0, 1, 2);
  // The first box meets the line just at (2, 2), so touching counts as overlap. The triangle
  // itself ends at x + y = 2 and does not reach that corner; its bounding box does, so the net is
  // judged by its box.
  const GeoBox2d touching{2, 2, 3, 3}, apart{2.1, 0, 3, 3};
  EXPECT_TRUE(boGoLineOverlapsBox(line, &touching));
  EXPECT_FALSE(boGoLineOverlapsBox(line, &apart));
  EXPECT_TRUE(boGoNetOverlapsBox(net, &touching));
  EXPECT_FALSE(boGoNetOverlapsBox(net, &apart));
  EXPECT_FALSE(boGoNetOverlapsBox(nullptr, &touching));
  vLiLineDelete(line);
  vTrNetDelete(net);
}

TEST(LineCrossings, MarksCrossingsUpToTheCount) {
  GrLineSet* set = LiLinesCreate(0, 0);
  Make(LiLinesCreate2dLine(set, 1, ""), {{0, 0}, {10, 10}});
  Make(LiLinesCreate2dLine(set, 2, ""), {{0, 10}, {10, 0}});
  Make(LiLinesCreate2dLine(set, 3, ""), {{-10, 2}, {10, 2}});
  // A loop crossing itself once; its neighbouring stretches meet at shared vertices only.
  Make(LiLinesCreate2dLine(set, 4, ""), {{20, 0}, {30, 10}, {30, 0}, {20, 10}});
  // Two parts whose invisible link crosses line 3 but is no segment.
  GrLine* split = LiLinesCreate2dLine(set, 5, "");
  LiLineAddP(split, nullptr, {-5, 1, 0});
  LiLineAddP(split, nullptr, {-4, 1, 0});
  // The invisible point starts a new part. Were the link from (-4, 1) to (-4, 3) taken as a
  // segment, it would add a fifth crossing at (-4, 2).
  LiLineAddPInvisible(split, nullptr, {-4, 3, 0});
  LiLineAddP(split, nullptr, {-5, 3, 0});
  struct Case {
    int maxCount;
    int made;
  };
  // A limit of zero or below means no limit, so -2 finds the same four as 0.
  for (const Case& c : {Case{0, 4}, Case{1, 1}, Case{3, 3}, Case{-2, 4}}) {
    GrPointSet* points = PoPointsCreate(0);
    EXPECT_EQ(iGoLinesMarkCrossings(set, points, c.maxCount), c.made) << c.maxCount;
    EXPECT_EQ(iPoPointsGetCount(points), c.made);
    // With a limit of one, the crossing of the first two lines is the one kept, marked at height
    // 0.
    if (c.maxCount == 1) {
      const GeoPoint3d* p = pPoPointGetP(PoPointsGetFirst(points));
      EXPECT_NEAR(p->x, 5.0, 1e-9);
      EXPECT_NEAR(p->y, 5.0, 1e-9);
      EXPECT_EQ(p->z, 0.0);
    }
    vPoPointsDelete(points);
  }
  EXPECT_EQ(iGoLinesMarkCrossings(set, nullptr, 0), 0);
  vLiLinesDelete(set);
}

}  // namespace
