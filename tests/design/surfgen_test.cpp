/*
 * Checks surface data for road layers: a list of groups, each with surfaces sorted by number, and
 * each surface with a chain of points carrying chainage, width, slope and a jump flag. The first
 * tests cover inserting, searching, interpolating, thinning, sorting and copying, followed by the
 * reference heights of a group and the pending, current and calculated lists of a design. The last
 * part compares the lookups along a surface with plain walks from the first point. These walks are
 * the yardstick: the lookups must agree with them in whatever order the chainages are asked for,
 * on lists that are out of order, and after the points have changed between two lookups.
 */
#include "design/surfgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/interpolate.h"

namespace {

// Marks a width, slope or height as undefined. It lies below the -99998.0 that ExpectedWidthSlope
// uses as its limit for a defined value.
constexpr double kU = -99999.0;

// The first half of the id is fixed at 1, so layers made here differ in their number only.
SfLayerId Layer(int number) { return lSfLayerIdMake(1, number); }

// Owns one list and frees it with everything the tests hang into it, so pointers to groups,
// surfaces and points are valid only while this object lives.
struct SurfGen {
  SfSurfGenList* list = SfSurfGenCreate();
  ~SurfGen() { vSfSurfGenDelete(&list); }
  // Layer numbers of the groups with their REFSURF values as tags.
  std::vector<std::pair<int, int>> Groups() const {
    std::vector<std::pair<int, int>> v;
    for (SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g))
      v.emplace_back(iSfLayerIdGetNumber(lSfSurfGroupGetLayerId(g)), iSfSurfGroupGetRefSurf(g));
    return v;
  }
};

// Gives the chainages in list order without sorting them, so the tests can see where a point
// really stands and whether one was removed.
std::vector<double> Chainages(const SfSurface* s) {
  std::vector<double> v;
  for (SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p)) v.push_back(p->chainage);
  return v;
}

std::vector<double> Widths(const SfSurface* s) {
  std::vector<double> v;
  for (SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p)) v.push_back(p->width);
  return v;
}

// A group with one surface per number.
SfSurfGroup* GroupWith(SurfGen& g, std::vector<int> numbers) {
  // InsertGroup keeps groups that already exist for the layer. Several calls on one list thus give
  // separate groups of layer 1, and earlier group pointers stay valid, which AddGroup would not
  // allow.
  SfSurfGroup* group = pSfSurfGenInsertGroup(g.list, Layer(1));
  for (int n : numbers) pSfSurfGroupAddSurface(group, n);
  return group;
}

TEST(SurfGen, GroupsInsertBehindEqualLayerNumbers) {
  SurfGen g;
  int tag = 0;
  // The tags record the order of inserting: 2, 5, 9, 5 get 1, 2, 3, 4. The second 5 goes behind
  // the first and ahead of 9, and the later one tagged 99 goes behind both.
  for (int n : {2, 5, 9, 5}) vSfSurfGroupSetRefSurf(pSfSurfGenInsertGroup(g.list, Layer(n)), ++tag);
  vSfSurfGroupSetRefSurf(pSfSurfGenInsertGroup(g.list, Layer(5)), 99);
  EXPECT_EQ(g.Groups(), (std::vector<std::pair<int, int>>{{2, 1}, {5, 2}, {5, 4}, {5, 99}, {9, 3}}));
  // Negative layer numbers order as signed values.
  pSfSurfGenInsertGroup(g.list, Layer(-1));
  EXPECT_EQ(g.Groups().front().first, -1);
}

TEST(SurfGen, AddGroupReplacesTheLayersGroupWithAFreshOne) {
  SurfGen g;
  SfSurfGroup* old = pSfSurfGenInsertGroup(g.list, Layer(3));
  pSfSurfGroupAddSurface(old, -10100);
  // The surface and the border lines give the old group contents that must not turn up in its
  // replacement.
  vSfSurfGroupSetSurfBounds(old, SfSurfBorderLinesCreate());
  pSfSurfGenInsertGroup(g.list, Layer(7));

  // The old group is gone after this call, so old must not be used any more; the list still holds
  // one group for layer 3.
  SfSurfGroup* fresh = pSfSurfGenAddGroup(g.list, Layer(3));
  ASSERT_NE(fresh, nullptr);
  // A group made by AddGroup starts with the reference surface 10100, which is what
  // iSfCodeMake2(1, 1) gives. The group of layer 7 came from InsertGroup and has 0.
  EXPECT_EQ(g.Groups(), (std::vector<std::pair<int, int>>{{3, 10100}, {7, 0}}));
  EXPECT_EQ(iSfSurfGroupGetRefSurf(fresh), iSfCodeMake2(1, 1));
  EXPECT_EQ(fSfSurfGroupGetRefHeight(fresh), 0.0f);
  ASSERT_NE(pSfSurfGroupGetRefHeights(fresh), nullptr);
  EXPECT_EQ(iSfSurfRefHeightsCount(pSfSurfGroupGetRefHeights(fresh)), 0);
  EXPECT_EQ(pSfSurfGroupGetSurfBounds(fresh), nullptr);
  EXPECT_EQ(pSfSurfGroupFirstSurface(fresh), nullptr);
  EXPECT_EQ(pSfSurfGenFindGroup(g.list, Layer(3)), fresh);
  // The layer id must match in both halves.
  EXPECT_EQ(pSfSurfGenFindGroup(g.list, lSfLayerIdMake(2, 3)), nullptr);
}

TEST(SurfGen, SurfacesBySideAndDirection) {
  SurfGen g;
  SfSurfGroup* both = GroupWith(g, {20100, -10100, 10100, -20100});  // added out of order
  std::vector<int> numbers;
  for (SfSurface* s = pSfSurfGroupFirstSurface(both); s; s = pSfSurfaceNext(s)) numbers.push_back(s->number);
  EXPECT_EQ(numbers, (std::vector<int>{-20100, -10100, 10100, 20100}));

  SfSurfGroup* left = GroupWith(g, {-20100, -10100});
  SfSurfGroup* right = GroupWith(g, {10100, 20100});
  SfSurfGroup* withCentre = GroupWith(g, {-10100, 0, 10100});
  // Side 1 takes the surface nearest the centre among the negative numbers, side 2 among the
  // positive ones. A surface numbered 0 belongs to both sides and wins on each. The value 1 can
  // stand for no surface because no group here uses that number.
  struct Case {
    SfSurfGroup* group;
    int side;
    int inner;  // 1 for none
  };
  for (const Case& c : std::vector<Case>{{both, 1, -10100},
                                         {both, 2, 10100},
                                         {left, 1, -10100},
                                         {left, 2, 1},
                                         {right, 1, 1},
                                         {right, 2, 10100},
                                         {withCentre, 1, 0},
                                         {withCentre, 2, 0}}) {
    SfSurface* s = pSfSurfGroupInnerSurface(c.group, c.side);
    EXPECT_EQ(s ? s->number : 1, c.inner) << "side " << c.side;
  }

  SfSurface* inner = pSfSurfGroupInnerSurface(both, 1);
  // On side 1, outward means towards smaller numbers. Inward does not stop at the centre: from
  // -10100 it goes on to 10100 on the other side. Side 0 has no direction and gives null.
  EXPECT_EQ(pSfSurfaceOuter(inner, 1)->number, -20100);
  EXPECT_EQ(pSfSurfaceInner(inner, 1)->number, 10100);
  EXPECT_EQ(pSfSurfaceOuter(inner, 0), nullptr);
  // The search gives the first surface at the number or further out. From -15000 on side 1 that is
  // -20100; on side 2 the number 10100 itself counts; beyond 20100 there is nothing.
  EXPECT_EQ(pSfSurfGroupSurfaceFrom(both, -15000, 1)->number, -20100);
  EXPECT_EQ(pSfSurfGroupSurfaceFrom(both, 10100, 2)->number, 10100);
  EXPECT_EQ(pSfSurfGroupSurfaceFrom(both, 30000, 2), nullptr);
  EXPECT_EQ(pSfSurfGroupSurfaceFrom(both, 10100, 0), nullptr);
}

TEST(SurfGen, PointInsertedAtAnExistingChainageGoesInFront) {
  SurfGen g;
  SfSurface* s = pSfSurfGroupAddSurface(GroupWith(g, {}), 10100);
  for (double c : {50.0, 100.0, 150.0}) pSfSurfaceAddPoint(s, c, 1.0, 0.0);
  // The new point takes index 1 and pushes the old point at 100 to index 2. A search from 99
  // therefore meets the new one first.
  SfSurfPoint* p = pSfSurfaceInsertPoint(s, 100.0);
  EXPECT_EQ(iSfSurfacePointIndex(s, p), 1);
  EXPECT_EQ(pSfSurfaceFindPoint(s, 99.0), p);
  EXPECT_EQ(pSfSurfaceFindPoint(s, 150.5), nullptr);
}

// Points at 0 (width 3, slope 0.02) and 100 (width 5, slope 0.04), then a jump to width 7 at 100.
struct SurfaceWidth : ::testing::Test {
  // Must stay declared ahead of s, whose initialiser adds a group to this list; members are
  // initialised in the order of their declaration.
  SurfGen g;
  SfSurface* s = pSfSurfGroupAddSurface(GroupWith(g, {}), 10100);
  void SetUp() override {
    pSfSurfaceAddPoint(s, 0.0, 3.0, 0.02);
    pSfSurfaceAddPoint(s, 100.0, 5.0, 0.04);
  }
  // Appends a second point at chainage 100 and flags it as a jump. The unflagged point holds the
  // values up to 100, the flagged one those from there on.
  void AddJump() {
    SfSurfPoint* j = pSfSurfaceNewPoint(s, nullptr);
    vSfSurfPointSet(j, 100.0, 7.0, 0.04);
    vSfSurfPointSetJump(j, 1);
  }
};

TEST_F(SurfaceWidth, WidthAndSlopeAlongTheSurface) {
  struct Case {
    double at;
    int found;
    double width;
  };
  // Between the points the width is interpolated: at 50 it is 3 + (5 - 3) * 0.5 = 4. Within 0.0005
  // of a point its own value is taken, so 99.9997 gives exactly 5 and not 4.999994, and -0.0004
  // still gives 3. That margin does not reach past the last point: at 100.0003 no point lies at or
  // beyond the chainage, and the lookup fails.
  for (const Case& c : std::vector<Case>{{50.0, 1, 4.0},
                                         {99.9997, 1, 5.0},
                                         {0.0003, 1, 3.0},
                                         {-0.0004, 1, 3.0},
                                         {0.0, 1, 3.0},
                                         {100.0, 1, 5.0},
                                         {-0.0006, 0, kU},
                                         {100.0003, 0, kU},
                                         {150.0, 0, kU}}) {
    double w = 0, sl = 0;
    EXPECT_EQ(iSfSurfaceWidthSlopeAt(s, c.at, &w, &sl, 0), c.found) << c.at;
    EXPECT_NEAR(w, c.width, 1e-9) << c.at;
  }
  double w = 0, sl = 0;
  // A quarter of the way from 0.02 to 0.04 gives 0.02 + 0.02 * 0.25 = 0.025.
  iSfSurfaceWidthSlopeAt(s, 25.0, &w, &sl, 0);
  EXPECT_NEAR(sl, 0.025, 1e-12);
}

TEST_F(SurfaceWidth, JumpIndexChoosesTheSideOfTheJump) {
  AddJump();
  double w = 0, sl = 0;
  // The last argument selects the flag of the points that take part. At 100, flag 0 sees only the
  // point of width 5 and flag 1 only the one of width 7.
  EXPECT_EQ(iSfSurfaceWidthSlopeAt(s, 100.0, &w, &sl, 0), 1);
  EXPECT_EQ(w, 5.0);
  EXPECT_EQ(iSfSurfaceWidthSlopeAt(s, 100.0, &w, &sl, 1), 1);
  EXPECT_EQ(w, 7.0);
  EXPECT_EQ(boSfSurfaceJumpPointAt(s, 100.0, &w, &sl), 1);
  EXPECT_EQ(w, 7.0);
  // The jump is found within a small tolerance around its chainage, and the slope pointer may be
  // null when only the width is wanted.
  EXPECT_EQ(boSfSurfaceJumpPointAt(s, 100.000001, &w, nullptr), 1);
  EXPECT_EQ(boSfSurfaceJumpPointAt(s, 50.0, &w, &sl), 0);
  EXPECT_EQ(pSfSurfPointPrevNoJump(pSfSurfaceLastPoint(s))->chainage, 100.0);
  EXPECT_EQ(pSfSurfPointNextWithJump(pSfSurfaceFirstPoint(s), 1), pSfSurfaceLastPoint(s));
  // A run needs two flagged points in a row; here the flagged point follows an unflagged one.
  EXPECT_EQ(boSfSurfaceJumpRunAt(s, 100.0), 0);
}

TEST_F(SurfaceWidth, UndefinedValuesAreNotInterpolated) {
  // With one end undefined the width comes out undefined instead of a mix with kU. The slope is
  // treated separately and is still interpolated to 0.03, so the lookup counts as found.
  vSfSurfPointSetWidth(pSfSurfaceLastPoint(s), kU);
  double w = 0, sl = 0;
  EXPECT_EQ(iSfSurfaceWidthSlopeAt(s, 50.0, &w, &sl, 0), 1);
  EXPECT_EQ(w, kU);
  EXPECT_NEAR(sl, 0.03, 1e-12);
  vSfSurfPointSetSlope(pSfSurfaceLastPoint(s), kU);  // a point without any value gives nothing
  EXPECT_EQ(iSfSurfaceWidthSlopeAt(s, 100.0, &w, &sl, 0), 0);
  EXPECT_EQ(iSfSurfaceWidthSlopeAt(nullptr, 100.0, &w, &sl, 0), 0);
  // A failed lookup does not leave the old result standing: sl held 0.03 after the lookup at 50
  // and is now undefined.
  EXPECT_EQ(sl, kU);
}

TEST_F(SurfaceWidth, ThinningKeepsWhatTheLineDoesNotReproduce) {
  struct Case {
    double middleWidth;
    std::vector<double> left;
  };
  // The line from width 3 at 0 to 5 at 100 gives 4 at the middle, so a point of 4.0 is dropped.
  // One of 4.01 is off by 0.01, more than the tolerance of 0.001, and stays.
  for (const Case& c : std::vector<Case>{{4.0, {0, 100}}, {4.01, {0, 50, 100}}}) {
    SurfGen local;
    SfSurface* t = pSfSurfGroupAddSurface(GroupWith(local, {}), 10100);
    // The slope is 0.02 at all three points, so the width alone decides whether the middle one
    // stays.
    pSfSurfaceAddPoint(t, 0.0, 3.0, 0.02);
    pSfSurfaceAddPoint(t, 50.0, c.middleWidth, 0.02);
    pSfSurfaceAddPoint(t, 100.0, 5.0, 0.02);
    vSfSurfaceThinPoints(t, 0.001, 0.001);
    EXPECT_EQ(Chainages(t), c.left) << c.middleWidth;
  }
}

TEST_F(SurfaceWidth, ThinningLeavesBothPointsOfAJump) {
  // 0/3, 100/5 (before the jump), 100/5 (after it), 200/7: the line from 0 to the jump's second point
  // reproduces the first, but dropping it would lose the values before the jump.
  SfSurfPoint* j = pSfSurfaceNewPoint(s, nullptr);
  // The jump point repeats width 5 and slope 0.04 of the point in front of it, so only the flag
  // tells the two apart.
  vSfSurfPointSet(j, 100.0, 5.0, 0.04);
  vSfSurfPointSetJump(j, 1);
  pSfSurfaceAddPoint(s, 200.0, 5.0, 0.04);
  vSfSurfaceThinPoints(s, 0.001, 0.001);
  EXPECT_EQ(Chainages(s), (std::vector<double>{0, 100, 100, 200}));
}

TEST(SurfGen, GroupThinningOnlyTouchesTheListedSurfaces) {
  SurfGen g;
  SfSurfGroup* group = GroupWith(g, {-10100, 10100});
  for (SfSurface* s = pSfSurfGroupFirstSurface(group); s; s = pSfSurfaceNext(s))
    for (double c : {0.0, 50.0, 100.0}) pSfSurfaceAddPoint(s, c, 3.0, 0.0);
  const int only[] = {10100};
  // All widths are 3, so the point at 50 is redundant on both surfaces, but only the listed one
  // goes from 3 points to 2. The other waits for the call that thins the whole group.
  vSfSurfGroupThinSurfaces(group, only, 1, 0.001, 0.001);
  EXPECT_EQ(iSfSurfacePointCount(pSfSurfGroupFindSurface(group, -10100)), 3);
  EXPECT_EQ(iSfSurfacePointCount(pSfSurfGroupFindSurface(group, 10100)), 2);
  vSfSurfGroupThinPoints(group, 0.001, 0.001);
  EXPECT_EQ(iSfSurfacePointCount(pSfSurfGroupFindSurface(group, -10100)), 2);
  // 30100 does not exist in the group; the call passes over it and still clears -10100.
  const int clear[] = {-10100, 30100};
  vSfSurfGroupClearSurfacePoints(group, clear, 2);
  EXPECT_EQ(iSfSurfacePointCount(pSfSurfGroupFindSurface(group, -10100)), 0);
  EXPECT_EQ(iSfSurfacePointCount(pSfSurfGroupFindSurface(group, 10100)), 2);
}

TEST(SurfGen, SlopeFallsBackToTheInnerSurfacesOfTheSameSide) {
  SurfGen g;
  SfSurfGroup* group = GroupWith(g, {-30100, -20100, -10100, 10100});
  SfSurface* outer = pSfSurfGroupFindSurface(group, -30100);
  SfSurfPoint* p = pSfSurfaceAddPoint(outer, 50.0, 2.0, kU);
  pSfSurfaceAddPoint(pSfSurfGroupFindSurface(group, -20100), 60.0, 2.0, kU);
  pSfSurfaceAddPoint(pSfSurfGroupFindSurface(group, -10100), 40.0, 2.0, 0.5);   // before p: not looked at
  pSfSurfaceAddPoint(pSfSurfGroupFindSurface(group, -10100), 70.0, 2.0, 0.03);
  pSfSurfaceAddPoint(pSfSurfGroupFindSurface(group, 10100), 50.0, 2.0, 0.9);    // other side
  // The point at 50 has no slope of its own. The next surface inwards, -20100, has only an
  // undefined one at 60, so the search goes on to -10100, where the first point not before 50 is
  // the one at 70 with 0.03.
  EXPECT_EQ(dSfSurfPointSlopeOrInner(outer, p), 0.03);
  // Now no surface on this side has a slope at or beyond 50, and the result stays undefined rather
  // than taking 0.9 from the other side.
  vSfSurfPointSetSlope(pSfSurfaceLastPoint(pSfSurfGroupFindSurface(group, -10100)), kU);
  EXPECT_EQ(dSfSurfPointSlopeOrInner(outer, p), kU);
  vSfSurfPointSetSlope(p, 0.1);
  EXPECT_EQ(dSfSurfPointSlopeOrInner(outer, p), 0.1);
}

TEST(SurfGen, SortingPointsOrdersByChainage) {
  SurfGen g;
  SfSurface* s = pSfSurfGroupAddSurface(GroupWith(g, {}), 10100);
  for (double c : {30.0, 10.0, 20.0, 10.0}) {
    SfSurfPoint* p = pSfSurfaceNewPoint(s, nullptr);
    vSfSurfPointSet(p, c, c + iSfSurfacePointCount(s), 0.0);  // width tags the insertion order
  }
  vSfSurfaceSortPoints(s);
  EXPECT_EQ(Chainages(s), (std::vector<double>{10, 10, 20, 30}));
  // The new point is already counted when its width is set, so the widths are 30 + 1, 10 + 2, 20 +
  // 3 and 10 + 4. Of the two points at 10, 12 comes before 14: equal chainages keep the order in
  // which they were made.
  EXPECT_EQ(Widths(s), (std::vector<double>{12, 14, 23, 31}));
}

TEST(SurfGen, GroupCopyIsDeepAndIndependent) {
  SurfGen g;
  // AddGroup creates the empty reference-height list along with the group; the insert into that
  // list below relies on it.
  SfSurfGroup* src = pSfSurfGenAddGroup(g.list, Layer(4));
  SfSurface* s = pSfSurfGroupAddSurface(src, -10100);
  vSfSurfaceSetDescr(s, "asphalt");
  vSfSurfaceSetMethod(s, 1);
  pSfSurfaceAddPoint(s, 0.0, 3.5, 0.03);
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(pSfSurfGroupGetRefHeights(src), 10.0), 1.5f);
  vSfSurfGroupSetSurfBounds(src, SfSurfBorderLinesCreate());
  pSfSurfBorderLineAdd(pSfSurfGroupGetSurfBounds(src), -10100);
  // Side 0 sets the clip layer for left and right together, as the two checks on the copy show.
  // The trim that follows is set for side 2 only, so side 1 stays at 0.
  vSfSurfGroupSetClipLayer(src, Layer(8), 0);
  vSfSurfGroupSetTrim(src, 2, 5);
  vSfSurfGroupSetStartPcode(src, 1.02f);

  SurfGen copy;
  vSfSurfGenCopy(copy.list, g.list);
  SfSurfGroup* dst = pSfSurfGenFirst(copy.list);
  ASSERT_NE(dst, nullptr);
  SfSurface* d = pSfSurfGroupFirstSurface(dst);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(sSfSurfaceGetDescr(d), "asphalt");
  // The texts are equal but the pointers differ: the copy holds a string of its own.
  EXPECT_NE(sSfSurfaceGetDescr(d), sSfSurfaceGetDescr(s));
  EXPECT_EQ(iSfSurfaceGetMethod(d), 1);
  EXPECT_EQ(Widths(d), (std::vector<double>{3.5}));
  EXPECT_EQ(iSfSurfRefHeightsCount(pSfSurfGroupGetRefHeights(dst)), 1);
  EXPECT_NE(pSfSurfGroupGetRefHeights(dst), pSfSurfGroupGetRefHeights(src));
  EXPECT_EQ(iSfSurfBorderLineGetCode(pSfSurfBorderLineFirst(pSfSurfGroupGetSurfBounds(dst))), -10100);
  EXPECT_EQ(lSfSurfGroupGetClipLeft(dst), Layer(8));
  EXPECT_EQ(lSfSurfGroupGetClipRight(dst), Layer(8));
  EXPECT_EQ(iSfSurfGroupGetTrim(dst, 1), 0);
  EXPECT_EQ(iSfSurfGroupGetTrim(dst, 2), 5);
  SfSurfStart start{};
  // GetStartCopy fills start and returns it, so the result can go straight into the comparison.
  EXPECT_EQ(boSfSurfStartEqual(pSfSurfGroupGetStartCopy(&start, dst), pSfSurfGroupGetStart(src)), 1);
  EXPECT_FLOAT_EQ(start.pcode, 1.02f);

  // Changing the copy leaves the source alone; copying over a filled group replaces its contents.
  vSfSurfPointSetWidth(pSfSurfaceFirstPoint(d), 9.0);
  vSfSurfaceSetDescr(d, "");
  EXPECT_EQ(sSfSurfaceGetDescr(d), nullptr);
  EXPECT_EQ(Widths(s), (std::vector<double>{3.5}));
  vSfSurfGroupCopy(dst, src);
  // Index 0 for the last surface means that the group has exactly one: the copy replaced the old
  // surface and did not add a second.
  EXPECT_EQ(iSfSurfGroupSurfaceIndex(dst, pSfSurfGroupLastSurface(dst)), 0);
  EXPECT_EQ(Widths(pSfSurfGroupFirstSurface(dst)), (std::vector<double>{3.5}));
}

TEST(SurfRefHeights, HeightAtAChainage) {
  SfSurfRefHeights* h = SfSurfRefHeightsCreate();
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(h, 0.0), 10.0f);
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(h, 100.0), 20.0f);
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(h, 200.0), static_cast<float>(kU));
  struct Case {
    double at;
    int found;
    float height;
  };
  // At 25 the height is 10 + (20 - 10) * 0.25 = 12.5. Between 100 and 200 nothing is found because
  // the entry at 200 is undefined, and nothing is extended past either end of the list.
  for (const Case& c : std::vector<Case>{{0.0, 1, 10.0f},
                                         {25.0, 1, 12.5f},
                                         {99.999995, 1, 20.0f},
                                         {-1.0, 0, 0.0f},   // before the first entry
                                         {150.0, 0, 0.0f},  // towards an undefined height
                                         {250.0, 0, 0.0f}}) {
    float got = 0.0f;
    EXPECT_EQ(boSfSurfRefHeightsGetAt(h, c.at, &got), c.found) << c.at;
    if (c.found) {
      EXPECT_FLOAT_EQ(got, c.height) << c.at;
    }
  }
  // With the undefined entry gone, the one at 100 is the last, and the tolerance past the end can
  // be tested against it.
  vSfSurfRefHeightsRemove(h, pSfSurfRefHeightsLast(h));
  float got = 0.0f;
  EXPECT_EQ(boSfSurfRefHeightsGetAt(h, 100.000005, &got), 1);  // within the tolerance past the last entry
  EXPECT_FLOAT_EQ(got, 20.0f);
  EXPECT_EQ(boSfSurfRefHeightsGetAt(h, 100.0001, &got), 0);
  vSfSurfRefHeightsDelete(&h);
}

TEST(SurfRefHeights, ThinningRemovesReproducedEntriesAndDropsAZeroList) {
  SfSurfRefHeights* h = SfSurfRefHeightsCreate();
  for (double c : {0.0, 50.0, 100.0}) pSfSurfRefHeightsInsert(h, c);  // heights all 0
  // Thinning takes the address of the pointer because it may free the whole list: heights that are
  // all 0 say nothing, so the list goes and h becomes null.
  vSfSurfRefHeightsThin(&h);
  EXPECT_EQ(h, nullptr);

  h = SfSurfRefHeightsCreate();
  // The entries stand at 0, 10, 20, 30 and 40. Those at 10 and 20 lie on the line from 0 to 30 and
  // go. The one at 30 stays, since a line from 0 to 40 would give 2.25 there instead of 3.
  const float heights[] = {0.0f, 1.0f, 2.0f, 3.0f, 3.0f};
  for (int i = 0; i < 5; ++i) vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(h, 10.0 * i), heights[i]);
  vSfSurfRefHeightsThin(&h);
  ASSERT_NE(h, nullptr);
  std::vector<double> left;
  for (SfSurfRefHeight* e = pSfSurfRefHeightsFirst(h); e; e = pSfSurfRefHeightNext(e)) left.push_back(e->chainage);
  EXPECT_EQ(left, (std::vector<double>{0, 30, 40}));
  vSfSurfRefHeightsDelete(&h);
}

TEST(SurfGenOnDesign, EditCommitCopyAndClear) {
  SfDesign* d = SfDesignCreate();
  EXPECT_EQ(boSfDesignHasData(d), 0);
  // The design has no list yet, so this call makes one in the pending slot. While it is pending,
  // it is also what the current list resolves to.
  SfSurfGenList* edit = pSfDesignEditSurfGen(d);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(pSfDesignGetSurfGenEdit(d), edit);
  EXPECT_EQ(pSfDesignCurrentSurfGen(d), edit);
  pSfSurfGenAddGroup(edit, Layer(1));
  EXPECT_EQ(boSfDesignHasData(d), 0);  // edit copies do not count

  SfDesign* copy = SfDesignCreate();
  // The copy is taken before the commit on purpose: it has to receive the pending list, and the
  // commit on d must not touch that one.
  vSfDesignCopy(copy, d);
  // The commit hands over the same list object, so edit is now the design's own list; from here on
  // it counts as data.
  vSfDesignCommitEdits(d);
  EXPECT_EQ(boSfDesignIsModified(d), 1);
  EXPECT_EQ(pSfDesignGetSurfGen(d), edit);
  EXPECT_EQ(pSfDesignGetSurfGenEdit(d), nullptr);
  EXPECT_EQ(boSfDesignHasData(d), 1);

  // The copy kept its own pending edit.
  ASSERT_NE(pSfDesignGetSurfGenEdit(copy), nullptr);
  EXPECT_NE(pSfDesignGetSurfGenEdit(copy), edit);
  EXPECT_EQ(pSfDesignGetSurfGen(copy), nullptr);
  vSfDesignDiscardSurfGen(copy);
  EXPECT_EQ(pSfDesignGetSurfGenEdit(copy), nullptr);

  // The calculated list counts as data and goes with clear or its own free.
  vSfDesignSetCalcSurfGen(copy, SfSurfGenCreate());
  pSfSurfGenAddGroup(pSfDesignGetCalcSurfGen(copy), Layer(2));
  EXPECT_EQ(boSfDesignHasData(copy), 1);
  vSfDesignFreeCalcSurfGen(copy);
  EXPECT_EQ(pSfDesignGetCalcSurfGen(copy), nullptr);
  vSfDesignFreeCalcSurfGen(nullptr);

  // d now holds a committed and a calculated list, so the clear has to empty both slots.
  vSfDesignSetCalcSurfGen(d, SfSurfGenCreate());
  vSfDesignClear(d);
  EXPECT_EQ(pSfDesignGetSurfGen(d), nullptr);
  EXPECT_EQ(pSfDesignGetCalcSurfGen(d), nullptr);
  vSfDesignDelete(&copy);
  vSfDesignDelete(&d);
}


// ---- lookups along a surface, against walks from the first point ----

// The walks from the first point that every lookup must agree with, whatever the order of the points.
SfSurfPoint* WalkFrom(const SfSurface* s, double x) {
  // The walk stops at the first point in list order that is not before x, even if nearer ones
  // follow. With points at 30, 10, 20 and x = 15 it gives the point at 30. A search that relies on
  // sorted points would differ here.
  SfSurfPoint* p = pSfSurfaceFirstPoint(s);
  while (p && p->chainage < x) p = pSfSurfPointNext(p);
  return p;
}
// Like WalkFrom, but a point less than 1e-5 before x stops the walk too. With points at 50 and
// 50.000004 and x = 50.000004 it gives the point at 50, where WalkFrom goes on to the second.
SfSurfPoint* WalkFromTol(const SfSurface* s, double x) {
  SfSurfPoint* p = pSfSurfaceFirstPoint(s);
  while (p && p->chainage < x && std::fabs(x - p->chainage) >= 1e-5) p = pSfSurfPointNext(p);
  return p;
}
// The first point of the flag at the chainage or beyond (within the tolerance) and the one of the flag
// in front of it.
std::pair<SfSurfPoint*, SfSurfPoint*> WalkFlagPair(const SfSurface* s, double x, int jump) {
  // Points of the other flag are skipped in both directions, so the two results need not be
  // neighbours in the list. If no point of the flag lies at or beyond x, both are null, even when
  // some lie before it.
  SfSurfPoint* n = pSfSurfaceFirstPoint(s);
  while (n && (n->jump != jump || (n->chainage < x && std::fabs(x - n->chainage) >= 1e-5))) n = pSfSurfPointNext(n);
  if (!n) return {nullptr, nullptr};
  SfSurfPoint* p = pSfSurfPointPrev(n);
  while (p && p->jump != jump) p = pSfSurfPointPrev(p);
  return {p, n};
}

// What the width-and-slope lookup gives from a pair of points, as the walk finds them.
struct Values {
  int found;
  double width, slope;
  bool operator==(const Values&) const = default;
};
// The order of the checks matters. The point ahead is tried first, and if it is near enough it
// decides alone, even when it has no values and the one behind does. Then the point behind is
// tried, and only what is left is interpolated. Each failure gives kU for both values.
Values ExpectedWidthSlope(const SfSurface* s, double x, int jump) {
  auto [p, n] = WalkFlagPair(s, x, jump);
  // One defined value is enough, so a point with a slope but no width still counts.
  auto has = [](const SfSurfPoint* q) { return q->width > -99998.0 || q->slope > -99998.0; };
  if (!n) return {0, kU, kU};
  // The difference is negative when the walk's tolerance accepted a point just before x; such a
  // point passes this check as well.
  if (n->chainage - x < 0.0005) return has(n) ? Values{1, n->width, n->slope} : Values{0, kU, kU};
  if (!p || !has(p)) return {0, kU, kU};
  if (x - p->chainage < 0.0005) return {1, p->width, p->slope};
  if (std::fabs(p->chainage - n->chainage) < 1e-5) return {0, kU, kU};
  return {1, dGeoInterpolate(p->chainage, n->chainage, p->width, n->width, x),
          dGeoInterpolate(p->chainage, n->chainage, p->slope, n->slope, x)};
}
Values WidthSlope(const SfSurface* s, double x, int jump) {
  // The values start at 0, not at kU, so a lookup that fails without writing its results would not
  // match the expected kU.
  Values v{0, 0, 0};
  v.found = iSfSurfaceWidthSlopeAt(s, x, &v.width, &v.slope, jump);
  return v;
}

// Every lookup at every chainage of the list, in the order given, agrees with the walks.
void ExpectLookupsAsWalks(const SfSurface* s, const std::vector<double>& at, const std::string& what) {
  for (double x : at) {
    SCOPED_TRACE(what + " at " + std::to_string(x));
    EXPECT_EQ(pSfSurfaceFindPoint(s, x), WalkFrom(s, x));
    EXPECT_EQ(pSfSurfaceFindPointTol(s, x), WalkFromTol(s, x));
    // Both flags are asked at each chainage in turn, so a position remembered for one flag must
    // not disturb the other.
    for (int jump : {0, 1}) {
      const Values got = WidthSlope(s, x, jump), want = ExpectedWidthSlope(s, x, jump);
      EXPECT_EQ(got.found, want.found) << "jump " << jump;
      EXPECT_NEAR(got.width, want.width, 1e-9) << "jump " << jump;
      EXPECT_NEAR(got.slope, want.slope, 1e-9) << "jump " << jump;
    }
    double w = 0, sl = 0;
    // Several points can share the chainage. The walk goes on through those within 1e-5 of x until
    // it meets a flagged one; if it leaves the tolerance first, there is no jump here.
    SfSurfPoint* j = WalkFromTol(s, x);
    while (j && std::fabs(j->chainage - x) < 1e-5 && j->jump != 1) j = pSfSurfPointNext(j);
    const bool jumpHere = j && std::fabs(j->chainage - x) < 1e-5;
    EXPECT_EQ(boSfSurfaceJumpPointAt(s, x, &w, &sl), jumpHere ? 1 : 0);
    if (jumpHere) {
      EXPECT_EQ(w, j->width);
    }
    const SfSurfPoint* f = WalkFrom(s, x);
    // The point found and the one directly in front of it must both be flagged. With flagged
    // points at 10, 20 and 30, a chainage of 19.4 finds the point at 20 and counts as a run.
    const bool run = f && pSfSurfPointPrev(f) && f->jump == 1 && pSfSurfPointPrev(f)->jump == 1;
    EXPECT_EQ(boSfSurfaceJumpRunAt(s, x), run ? 1 : 0);
  }
}

// The chainages to look up at: before the first point, on and beside each point (within and outside
// the tolerance), between points and after the last; ascending, descending and mixed.
std::vector<std::vector<double>> LookupOrders(const SfSurface* s) {
  std::vector<double> at{-1e6};
  // The offsets 4e-6 and 6e-6 are below the 1e-5 of the point searches, 3e-4 lies between that and
  // the 0.0005 of the width lookup, and 0.6 is beyond both.
  for (SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
    for (double d : {-0.6, -6e-6, -4e-6, -3e-4, 0.0, 3e-4, 4e-6, 6e-6, 0.6}) at.push_back(p->chainage + d);
  at.push_back(1e6);
  std::vector<double> up = at;
  std::sort(up.begin(), up.end());
  std::vector<double> down(up.rbegin(), up.rend());
  std::vector<double> mixed;
  // The two indexes close in from the ends: five values come out as 0, 4, 1, 3, 2. The check
  // before the second push keeps the middle value of an odd count from being added twice. This
  // order makes each lookup jump across the list.
  for (size_t i = 0, j = up.size(); i < j; ++i) {  // first, last, second, last but one, ...
    mixed.push_back(up[i]);
    if (--j > i) mixed.push_back(up[j]);
  }
  return {up, down, mixed};
}

void ExpectAllLookupsAsWalks(const SfSurface* s, const std::string& what) {
  // The three orders run on the same surface without a reset, so each one starts from whatever
  // position the one before left behind.
  for (const auto& order : LookupOrders(s)) ExpectLookupsAsWalks(s, order, what);
}

struct PointSpec {
  double chainage;
  int jump;
  double width;
};

// Appends the points in the order given, without sorting, which is how the cases get lists that
// are out of order. The slope is a hundredth of the width, so a lookup that picks the wrong point
// shows in both values.
void Append(SfSurface* s, const std::vector<PointSpec>& points) {
  for (const PointSpec& q : points) {
    SfSurfPoint* p = pSfSurfaceNewPoint(s, nullptr);
    vSfSurfPointSet(p, q.chainage, q.width, q.width / 100.0);
    vSfSurfPointSetJump(p, q.jump);
  }
}

TEST(SurfaceLookups, AgreeWithTheWalkFromTheFirstPointOnEveryKindOfList) {
  struct Case {
    const char* what;
    std::vector<PointSpec> points;
  };
  // In the list with jumps between described points, the two flags give different answers at 10.6.
  // Flag 0 interpolates between 10 and 40: 4 + 4 * 0.6 / 30 = 4.08. Flag 1 does so between 10 and
  // 20: 5 + 1 * 0.6 / 10 = 5.06. The lists out of order are there because the walks take the first
  // match in list order, and the lookups must do the same.
  const std::vector<Case> cases{
      {"empty", {}},
      {"one point", {{10.0, 0, 3.0}}},
      {"one jump point", {{10.0, 1, 3.0}}},
      {"jumps between described points",
       {{0.0, 0, 3.0}, {10.0, 0, 4.0}, {10.0, 1, 5.0}, {20.0, 1, 6.0}, {30.0, 1, 2.0}, {40.0, 0, 8.0}}},
      {"three points at one chainage", {{0.0, 0, 3.0}, {20.0, 0, 4.0}, {20.0, 1, 5.0}, {20.0, 1, 6.0}, {50.0, 0, 7.0}}},
      {"chainages within the tolerance", {{0.0, 0, 3.0}, {50.0, 0, 4.0}, {50.000004, 1, 5.0}, {60.0, 0, 6.0}}},
      {"points without values", {{0.0, 0, kU}, {10.0, 1, 4.0}, {20.0, 0, kU}, {30.0, 0, 5.0}}},
      {"described end far ahead", {{0.0, 0, 3.0}, {5.0, 1, 4.0}, {6.0, 1, 4.5}, {999999.0, 0, 9.0}}},
      {"out of order", {{30.0, 0, 3.0}, {10.0, 0, 4.0}, {20.0, 1, 5.0}, {10.0, 1, 6.0}, {40.0, 0, 7.0}}},
      {"within the tolerance out of order", {{0.0, 0, 3.0}, {50.000004, 0, 4.0}, {50.0, 1, 5.0}, {60.0, 0, 6.0}}},
      {"a break in the middle", {{0.0, 0, 3.0}, {10.0, 0, 4.0}, {kU, 0, 0.0}, {5.0, 0, 5.0}, {15.0, 1, 6.0}}},
  };
  for (const Case& c : cases) {
    SurfGen g;
    SfSurface* s = pSfSurfGroupAddSurface(GroupWith(g, {}), 10100);
    Append(s, c.points);
    ExpectAllLookupsAsWalks(s, c.what);
  }
}

// The surface changes between the lookups: the lookups still find what the walks find.
TEST(SurfaceLookups, AgreeWithTheWalkAfterEachChangeOfThePoints) {
  using Change = void (*)(SfSurface*);
  // A change is a plain function pointer, so the lambdas capture nothing and work only on the
  // surface passed in. Each is applied twice and must therefore look up its points afresh.
  struct Case {
    const char* what;
    Change change;
  };
  // The second application acts on the list as the first left it. Removing the point at 20, for
  // example, takes the unflagged one first and the flagged one the second time. NewPointValues
  // puts its point in front of the one passed in, so the walk to 20.0001 places it behind both
  // points at 20.
  const std::vector<Case> cases{
      {"a jump point made behind the points at 20",
       [](SfSurface* s) { pSfSurfaceNewPointValues(s, WalkFrom(s, 20.0001), 20.0, 9.0, 0.09, 1); }},
      {"a described point made between 20 and 40",
       [](SfSurface* s) { pSfSurfaceNewPointValues(s, WalkFrom(s, 25.0), 25.0, 9.0, 0.09, 0); }},
      {"a jump point made out of order",
       [](SfSurface* s) { pSfSurfaceNewPointValues(s, WalkFrom(s, 30.0), 5.0, 9.0, 0.09, 1); }},
      {"a point made, then set", [](SfSurface* s) {
         // The point is linked in front of the first one and only then gets chainage 35 and its
         // flag. The lookups must notice changes of the values of a linked point, not just changes
         // of the chain.
         SfSurfPoint* p = pSfSurfaceNewPoint(s, pSfSurfaceFirstPoint(s));
         vSfSurfPointSet(p, 35.0, 9.0, 0.09);
         vSfSurfPointSetJump(p, 1);
       }},
      {"a point inserted", [](SfSurface* s) { vSfSurfPointSetWidth(pSfSurfaceInsertPoint(s, 20.0), 9.0); }},
      {"a point inserted and made a jump", [](SfSurface* s) { vSfSurfPointSetJump(pSfSurfaceInsertPoint(s, 15.0), 1); }},
      {"the point at 20 removed", [](SfSurface* s) { vSfSurfaceRemovePoint(s, WalkFrom(s, 20.0)); }},
      {"the last point removed", [](SfSurface* s) { vSfSurfaceRemovePoint(s, pSfSurfaceLastPoint(s)); }},
      {"the first point removed", [](SfSurface* s) { vSfSurfaceRemovePoint(s, pSfSurfaceFirstPoint(s)); }},
      {"thinned", [](SfSurface* s) { vSfSurfaceThinPoints(s, 100.0, 100.0); }},
      {"sorted", [](SfSurface* s) { vSfSurfaceSortPoints(s); }},
      {"cleared and filled again", [](SfSurface* s) {
         vSfSurfaceClearPoints(s);
         Append(s, {{5.0, 0, 1.0}, {25.0, 1, 2.0}});
       }},
      {"copied over", [](SfSurface* s) {
         SurfGen other;
         // This list is freed when the lambda returns, so s must have received points of its own.
         SfSurface* t = pSfSurfGroupAddSurface(GroupWith(other, {}), 10100);
         Append(t, {{7.0, 0, 1.0}, {17.0, 1, 2.0}, {27.0, 0, 3.0}});
         vSfSurfaceCopy(s, t);
       }},
  };
  // Each change after lookups that left the finger and the pairs at the start, around the change and at
  // the end; the first lookups after it at the same chainage.
  for (double before : {-1.0, 18.0, 30.0, 1e6}) {
    for (const Case& c : cases) {
      SurfGen g;
      SfSurface* s = pSfSurfGroupAddSurface(GroupWith(g, {}), 10100);
      Append(s, {{0.0, 0, 3.0}, {10.0, 1, 4.0}, {20.0, 0, 5.0}, {20.0, 1, 6.0}, {30.0, 1, 7.0}, {40.0, 0, 8.0}});
      // Leaves the lookups of both flags at a position chosen before the change. Anything they
      // remember from here may point at a removed point or at the wrong place afterwards.
      for (int jump : {0, 1}) WidthSlope(s, before, jump);
      pSfSurfaceFindPoint(s, before);
      c.change(s);
      const std::string what = std::string(c.what) + " after a lookup at " + std::to_string(before);
      // The chainage from before the change comes first and alone, because the full set of orders
      // would move the remembered position before it could be tested.
      ExpectLookupsAsWalks(s, {before}, what);
      ExpectAllLookupsAsWalks(s, what);
      c.change(s);  // twice: after lookups all over the list
      ExpectAllLookupsAsWalks(s, std::string(c.what) + " twice");
    }
  }
}

// The import's way: one section after the other, a lookup at each and a jump point made where the
// section differs, between described points; every lookup agrees with the walk from the first point.
TEST(SurfaceLookups, AgreeWithTheWalkWhileJumpPointsGatherInChainageOrder) {
  SurfGen g;
  SfSurface* s = pSfSurfGroupAddSurface(GroupWith(g, {}), -10100);
  Append(s, {{0.0, 0, 3.0}, {100.0, 0, 4.0}, {999999.0, 0, 5.0}});
  // The sections run from 0 to 150 in steps of 0.5, past the described point at 100, while the far
  // point at 999999 keeps a described end ahead throughout.
  for (int k = 0; k <= 300; ++k) {
    const double c = k * 0.5;
    ExpectLookupsAsWalks(s, {c}, "section " + std::to_string(k));
    // The new jump point goes in front of the next point, or behind a point that already stands at
    // c. That happens at c = 100: k is 200, a jump of width 3 + 200 % 7 = 7 is made, and it must
    // follow the described point there.
    SfSurfPoint* at = pSfSurfaceFindPoint(s, c);
    SfSurfPoint* before = at && std::fabs(at->chainage - c) < 1e-5 ? pSfSurfPointNext(at) : at;
    if (k % 3 != 0) pSfSurfaceNewPointValues(s, before, c, 3.0 + k % 7, 0.02, 1);
  }
  // Until now the lookups only moved forward with the sections; here they go over the finished
  // list in all three orders.
  ExpectAllLookupsAsWalks(s, "at the end");
}

}  // namespace
