// Side of a point against the stretch of a line element.
#include <gtest/gtest.h>

#include "vx2gr.h"

namespace {

TEST(ElmSide, StraightArcAndClothoid) {
  GrLine* line = LiLineCreate(0, 0, 0);
  GrElm* straight = LiLineAddP2d(line, nullptr, {0, 0});
  GrElm* arc = LiLineAddP2d(line, nullptr, {10, 0});
  LiLineAddArc2PTo(line, nullptr, {10, -10, 0}, 5.0, 0);  // right-hand half circle, centre (10, -5)
  GrElm* last = LiElmGetLast(line);
  struct Case {
    const GrElm* elm;
    GeoPoint2d p;
    double side;
  };
  const Case cases[] = {
      {straight, {5, -3}, 3.0},   // right of an eastward straight
      {straight, {5, 2}, -2.0},   // left
      {straight, {25, 0}, 0.0},   // on its extension
      {arc, {10, -5}, 5.0},       // the centre of a right-hand arc lies on the right
      {arc, {0, -5}, -5.0},       // outside the circle: left
      {arc, {5, -5}, 0.0},        // on the full circle, beyond the arc itself
      {last, {3, 3}, 0.0},        // the last vertex carries no stretch
  };
  for (const Case& c : cases) EXPECT_NEAR(dLiElmSideOfPoint(line, c.elm, c.p), c.side, 1e-9) << c.p.x << "," << c.p.y;

  // A left-hand arc has its centre on the left.
  GrLine* left = LiLineCreate(0, 0, 0);
  GrElm* a = LiLineAddP2d(left, nullptr, {0, 0});
  LiLineAddArc2PTo(left, nullptr, {10, 0, 0}, -5.0, 0);
  EXPECT_LT(dLiElmSideOfPoint(left, a, {5, 0}), 0.0);
  EXPECT_GT(dLiElmSideOfPoint(left, a, {5, -7}), 0.0);

  // A clothoid bending right: points inside the bend are on the right.
  GrLine* clo = LiLineCreate(0, 0, 0);
  GrElm* c = LiLineAddP2d(clo, nullptr, {0, 0});
  LiLineAddP2d(clo, nullptr, {20, -1});
  ASSERT_TRUE(boLiElmSetClotoide(clo, c, 0.0, 100.0, 40.0));
  EXPECT_GT(dLiElmSideOfPoint(clo, c, {10, -5}), 0.0);
  EXPECT_LT(dLiElmSideOfPoint(clo, c, {10, 5}), 0.0);

  EXPECT_EQ(dLiElmSideOfPoint(nullptr, nullptr, {0, 0}), 0.0);
  vLiLineDelete(line);
  vLiLineDelete(left);
  vLiLineDelete(clo);
}

}  // namespace
