// Region polygons of a section: the set with its unions, lookups, point tests and the classes of
// points, lines, sides and pavement packages.
#include "calc/regions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "design/pavement.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "support/sectlines.h"
#include "support/testlines.h"

namespace {

using vnt_test::P;
using vnt_test::Sect;

using vnt_test::SetPtr;

// Section layer ids of type 2 carry the region number. NumberOf undoes this step, so the tests can
// speak of 1, 6 or 99 instead of raw layer codes.
long Code(int number) { return iSfLayerIdToCode(lSfLayerIdMake(2, number)); }

// The number of a polygon's layer code; 0 for none.
int NumberOf(const GrPolygon* p) {
  return p ? iSfLayerIdGetNumber(lSfLayerIdFromCode(static_cast<int>(lYgPolygonGetID(p)))) : 0;
}

// The numbers come in the set's own order, so comparing the result with a list also checks the
// order in which blocks and unions were added.
std::vector<int> Numbers(const GrPolygonSet* set) {
  std::vector<int> out;
  for (const GrPolygon* p = YgPolygonsGetFirst(set); p; p = YgPolygonsGetNext(set, p)) out.push_back(NumberOf(p));
  return out;
}

// A set of axis-parallel rectangles (minX, minY, maxX, maxY) numbered as given, in that order.
SetPtr Rects(const std::vector<std::pair<int, GeoBox2d>>& rects) {
  SetPtr set(YgPolygonsCreate(kGrElmDataMin, 0));
  for (const auto& [number, b] : rects) {
    GrPolygon* p = YgPolygonsCreate2dLine(set.get(), Code(number), nullptr);
    // Each rectangle gets its four corners counterclockwise from the lower left, without repeating
    // the first; the polygon mark makes it a region and not an open line.
    vLiLineSetAsPolygon(p, 1);
    for (const GeoPoint2d& q : {GeoPoint2d{b.minX, b.minY}, GeoPoint2d{b.maxX, b.minY}, GeoPoint2d{b.maxX, b.maxY},
                                GeoPoint2d{b.minX, b.maxY}})
      YgPolygonAddP2d(p, nullptr, q);
  }
  return set;
}

TEST(RegionPolygons, TerrainAndRockGiveTheBlocksAndTheirUnions) {
  Sect sect;
  sect.Add(lSfLayerIdMake(2, 1), {{-20, 10}, {20, 10}});
  sect.Add(lSfLayerIdMake(2, 6), {{-10, 5}, {0, 12}, {10, 5}});  // rock that rises above the terrain
  SetPtr set(SfXsBuildRegionPolygons(sect.s, 2, nullptr));
  ASSERT_TRUE(set);
  // The blocks come first, then the unions in the fixed order 97, 96, 99.
  EXPECT_EQ(Numbers(set.get()), (std::vector<int>{1, 6, 97, 96, 99}));

  const GrPolygon* u97 = pSfXsBuildFindRegionPolygon(set.get(), 97);
  ASSERT_TRUE(u97);
  EXPECT_TRUE(boSfXsBuildInPolygon(u97, GeoPoint2d{0, 11}));   // the rock's top
  EXPECT_TRUE(boSfXsBuildInPolygon(u97, GeoPoint2d{-15, 9}));  // the terrain beside it
  // The same height as the first probe, but at -15 there is no rock above the terrain, so the
  // point is outside.
  EXPECT_FALSE(boSfXsBuildInPolygon(u97, GeoPoint2d{-15, 11}));
  const double a97 = dYgPolygonRegionArea(u97, kGrFillEvenOdd);
  // 500 below the lowest line (5), and the rock's peak above 10: a triangle of height 2 and base
  // 2 * 10 * 2 / 7.
  EXPECT_NEAR(a97, 40.0 * 505.0 + 2.0 * (20.0 * 2.0 / 7.0) / 2.0, 1e-3);
  // 96 and 99 are copies of 97 here.
  for (int n : {96, 99}) {
    const GrPolygon* u = pSfXsBuildFindRegionPolygon(set.get(), n);
    ASSERT_TRUE(u);
    EXPECT_NEAR(dYgPolygonRegionArea(u, kGrFillEvenOdd), a97, 1e-6) << n;
  }
  // The two flags choose the union: (0, 1) gives 97, (0, 0) gives 99 and (1, 0) gives 96. The
  // pointers are those of the polygons in the set, so the caller must not delete them, unlike the
  // copy below, which the caller owns.
  EXPECT_EQ(pSfXsBuildUnionPolygon(set.get(), 0, 1), u97);
  EXPECT_EQ(pSfXsBuildUnionPolygon(set.get(), 0, 0), pSfXsBuildFindRegionPolygon(set.get(), 99));
  EXPECT_EQ(pSfXsBuildUnionPolygon(set.get(), 1, 0), pSfXsBuildFindRegionPolygon(set.get(), 96));
  std::unique_ptr<GrPolygon, void (*)(GrPolygon*)> copy(SfXsBuildUnionPolygonCopy(set.get(), 0), vYgPolygonDelete);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), u97);
  EXPECT_NEAR(dYgPolygonRegionArea(copy.get(), kGrFillEvenOdd), a97, 1e-9);

  // The section has no lines of type 4, and the result is then no set at all, not an empty one.
  EXPECT_EQ(SfXsBuildRegionPolygons(sect.s, 4, nullptr), nullptr);
}

// A union appears only when one of its blocks exists: rock (6) brings 97, 96 and 99, unsuitable
// soil (11) only 96 and 99, and the top blocks 16 and 21 only 99.
TEST(RegionPolygons, UnionsFromTheBlocksThatExist) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, GeoBox2d>> rects;
    std::vector<int> numbers;
    double area99;
  };
  // The boxes touch without overlapping, so areas add up: 100 + 100 + 40 + 20 = 260 for every
  // block. Blocks 16 and 21 share the box top there, and the union counts it once.
  const GeoBox2d left{-10, 0, 0, 10}, right{0, 0, 10, 10}, high{-10, 10, 10, 12}, top{-10, 12, 10, 13};
  const std::vector<Case> cases = {
      {"rock alone", {{6, left}}, {6, 97, 96, 99}, 100.0},
      {"unsuitable soil alone", {{11, right}}, {11, 96, 99}, 100.0},
      {"every block", {{1, left}, {6, right}, {11, high}, {16, top}, {21, top}}, {1, 6, 11, 16, 21, 97, 96, 99}, 260.0},
      {"only the top blocks", {{16, left}, {21, right}}, {16, 21, 99}, 200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPtr set = Rects(c.rects);
    vSfPlanAddRegionUnions(set.get(), 2);
    EXPECT_EQ(Numbers(set.get()), c.numbers);
    EXPECT_NEAR(dYgPolygonRegionArea(pSfXsBuildFindRegionPolygon(set.get(), 99), kGrFillEvenOdd), c.area99, 1e-9);
  }
}

TEST(RegionPolygons, Lookups) {
  const GeoBox2d b{0, 0, 1, 1};
  SetPtr set = Rects({{13, b}, {97, b}, {98, b}, {7, b}});
  EXPECT_EQ(Numbers(set.get()), (std::vector<int>{13, 97, 98, 7}));
  struct Case {
    int number;
    int found;  // 0: none
  };
  // A block number also finds a later number of its group: 11 finds 13 and 6 finds 7, while 1 does
  // not reach as far as 7. Unions need their exact number, so 96 finds nothing although 97 and 98
  // are there.
  const Case cases[] = {{11, 13}, {96, 0}, {97, 97}, {6, 7}, {1, 0}, {99, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NumberOf(pSfXsBuildFindRegionPolygon(set.get(), c.number)), c.found) << c.number;
  }
  EXPECT_EQ(pSfXsBuildFindRegionPolygon(nullptr, 1), nullptr);

  // The first region is sought as 21, 16, 11, 1, 6.
  struct First {
    std::vector<int> numbers;
    int first;
  };
  // The order in the set does not matter, only the order of the search: 1 wins over 6 although 6
  // was added first. A union alone (97) is not a first region.
  const First firsts[] = {{{6, 1, 11}, 11}, {{6, 1}, 1}, {{6}, 6}, {{1, 16, 21}, 21}, {{11, 16}, 16}, {{97}, 0}};
  for (const First& f : firsts) {
    std::vector<std::pair<int, GeoBox2d>> rects;
    for (int n : f.numbers) rects.push_back({n, b});
    SetPtr s = Rects(rects);
    EXPECT_EQ(NumberOf(pSfXsBuildFirstRegionPolygon(s.get())), f.first);
  }
  SetPtr empty(YgPolygonsCreate(kGrElmDataMin, 0));
  EXPECT_EQ(pSfXsBuildUnionPolygon(empty.get(), 0, 0), nullptr);
  EXPECT_EQ(SfXsBuildUnionPolygonCopy(empty.get(), 1), nullptr);
}

// Offset and height of every point of a section line, gap points included.
std::vector<P> Rows(const SfSectionLine* line) {
  std::vector<P> out;
  // A null line gives no rows.
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p))
    out.push_back(P{p->offset, p->height});
  return out;
}

// Compares offsets and heights only, not codes. The assertions on the line and the row count end
// this helper before want is indexed out of range, but they do not end the calling test.
void ExpectRows(const SfSectionLine* line, const std::vector<P>& want) {
  ASSERT_TRUE(line);
  const std::vector<P> got = Rows(line);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].offset, want[i].offset, 1e-4) << i;
    EXPECT_NEAR(got[i].height, want[i].height, 1e-4) << i;
  }
}

using SectLinePtr = std::unique_ptr<SfSectionLine, void (*)(SfSectionLine*)>;
// Used as a temporary inside a call, the owner lives until the whole statement ends, so the line
// is still valid while ExpectRows reads it and is freed right after.
SectLinePtr Owned(SfSectionLine* line) { return SectLinePtr(line, vSfSectLineFree); }

// With terrain as the only block, the upper outline of 99 is the terrain line itself. It must come
// back left to right whatever the ring's direction or first point.
TEST(RegionLines, GroundLineLeftToRightWhicheverWayTheRingRuns) {
  const std::vector<P> terrain = {{-20, 10}, {-5, 12}, {5, 9}, {20, 11}};
  Sect sect;
  sect.Add(lSfLayerIdMake(2, 1), terrain);
  SetPtr set(SfXsBuildRegionPolygons(sect.s, 2, nullptr));
  ASSERT_TRUE(set);
  GrPolygon* ground = pSfXsBuildFindRegionPolygon(set.get(), 99);
  ASSERT_TRUE(ground);
  ExpectRows(Owned(SfXsBuildRegionLine(set.get(), 99)).get(), terrain);
  vYgPolygonReverse(ground);
  ExpectRows(Owned(SfXsBuildRegionLine(set.get(), 99)).get(), terrain);
  // The ring is still reversed here; its start now moves two elements on, so the outline must be
  // found independently of where the ring begins.
  boYgPolygonListSetStartPoint(ground, YgElmGetNext(YgElmGetNext(YgElmGetFirst(ground))));
  ExpectRows(Owned(SfXsBuildRegionLine(set.get(), 99)).get(), terrain);
  EXPECT_TRUE(boSfXsBuildHasRegionLine(set.get(), 99));
  EXPECT_TRUE(boSfXsBuildHasRegionLine(set.get(), 1));
  // The query agrees with the builder: region 6 does not exist, so it has no line and the build
  // below returns null.
  EXPECT_FALSE(boSfXsBuildHasRegionLine(set.get(), 6));
  EXPECT_EQ(SfXsBuildRegionLine(set.get(), 6), nullptr);
  EXPECT_EQ(SfXsBuildRegionLine(nullptr, 99), nullptr);
}

TEST(RegionLines, FirstRegionLineSoughtAs21_16_11_1_6) {
  // Each block a rectangle whose top is its number: the line found tells which block it came from.
  const struct {
    std::vector<int> numbers;
    int first;  // 0: none
  } cases[] = {{{6, 1, 11}, 11}, {{6, 1}, 1}, {{6}, 6}, {{1, 16, 21}, 21}, {{6, 11, 16}, 16}, {{97, 99}, 0}};
  for (const auto& c : cases) {
    std::vector<std::pair<int, GeoBox2d>> rects;
    for (int n : c.numbers) rects.push_back({n, GeoBox2d{-10, 0, 10, static_cast<double>(n)}});
    SetPtr set = Rects(rects);
    SectLinePtr line = Owned(SfXsBuildFirstRegionLine(set.get()));
    if (c.first == 0) {
      EXPECT_FALSE(line);
      continue;
    }
    // Exactly two points are expected: the rectangle's vertical sides and its bottom at 0 are not
    // part of the line.
    ExpectRows(line.get(), {{-10, static_cast<float>(c.first)}, {10, static_cast<float>(c.first)}});
  }
  EXPECT_EQ(SfXsBuildFirstRegionLine(nullptr), nullptr);
}

// A region line is a new line that the caller frees, and it holds the top of the block only.
TEST(RegionPolygons, RegionLinesAreTheUpperOutlines) {
  SetPtr set = Rects({{1, GeoBox2d{-10, 0, 10, 5}}, {6, GeoBox2d{-4, 0, 4, 2}}});
  SfSectionLine* rock = SfXsBuildRegionLine(set.get(), 6);
  ASSERT_TRUE(rock);
  // The rock box runs from 0 to 2, so a point at another height would come from its bottom or its
  // sides.
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(rock); p; p = pSfSectPtGetNext(p)) EXPECT_FLOAT_EQ(p->height, 2.0f);
  vSfSectLineFree(rock);
  EXPECT_TRUE(boSfXsBuildHasRegionLine(set.get(), 1));
  EXPECT_FALSE(boSfXsBuildHasRegionLine(set.get(), 11));
  EXPECT_EQ(SfXsBuildRegionLine(nullptr, 6), nullptr);
  // The first buildable line among 21, 16, 11, 1, 6: the soil's.
  SfSectionLine* first = SfXsBuildFirstRegionLine(set.get());
  ASSERT_TRUE(first);
  // Height 5 is the top of block 1; the rock's top would be 2. Block 1 is sought before 6.
  EXPECT_FLOAT_EQ(pSfSectLineGetFirstPt(first)->height, 5.0f);
  vSfSectLineFree(first);
  SetPtr empty(YgPolygonsCreate(kGrElmDataMin, 0));
  EXPECT_EQ(SfXsBuildFirstRegionLine(empty.get()), nullptr);
}

TEST(RegionPolygons, PointTests) {
  SetPtr set = Rects({{6, GeoBox2d{0, 0, 10, 10}}});
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set.get(), 6);
  vnt_test::Line line({{9.5f, 9.5f}, {11, 11}});
  SfSectionPoint* a = line.At(0);
  SfSectionPoint* b = line.At(1);
  EXPECT_TRUE(boSfXsBuildSectPtInPolygon(rock, a));
  EXPECT_FALSE(boSfXsBuildSectPtInPolygon(rock, b));
  // The plain shift adds to the offset whatever the side: 9.5 + 1 = 10.5 lies beyond the edge at
  // 10.
  EXPECT_FALSE(boSfXsBuildSectPtInPolygonShift(rock, a, 1.0, 0.0));
  EXPECT_TRUE(boSfXsBuildSectPtInPolygonSide(rock, a, 2, 1.0, 0.0));  // moved left on side 2
  // On side 1 the same distance moves the point right, to 10.5 and out of the box, where on side 2
  // it went to 8.5.
  EXPECT_FALSE(boSfXsBuildSectPtInPolygonSide(rock, a, 1, 1.0, 0.0));
  EXPECT_FALSE(boSfXsBuildMidPtInPolygon(rock, a, b, 0.0));  // (10.25, 10.25)
  // The height shift alone takes (9.5, 9.5) to (9.5, 4.5), still in the rock.
  EXPECT_TRUE(boSfXsBuildPtInRegionDy(set.get(), a, 6, -5.0));
  // A region that is not in the set contains no point.
  EXPECT_FALSE(boSfXsBuildPtInRegion(set.get(), a, 1));
  GeoPoint2d moved{5, 5};
  // The point is passed by address and changed: on side 2 the offset goes down by 1 and the height
  // up by 2.
  EXPECT_FALSE(boSfXsBuildPointInPolygonSide(nullptr, &moved, 2, 1.0, 2.0));
  EXPECT_EQ(moved.x, 4.0);  // the move stays with the caller, even without a polygon
  EXPECT_EQ(moved.y, 7.0);
}

// Point classes: 0 soil, 1 rock, 6 outside both, -1 when there are no regions to test against.
TEST(RegionClass, Points) {
  const GeoBox2d soil{0, 0, 10, 10}, rock{5, 0, 15, 10}, onlyUnion{20, 0, 30, 10};
  for (bool rockFirst : {false, true}) {
    SetPtr set = rockFirst ? Rects({{6, rock}, {1, soil}, {99, onlyUnion}}) : Rects({{1, soil}, {6, rock}, {99, onlyUnion}});
    // Offset 7 lies in both boxes, and rock wins in either order of the set.
    EXPECT_EQ(iSfXsBuildClassifyPoint(set.get(), GeoPoint2d{7, 5}), 1) << rockFirst;
    EXPECT_EQ(iSfXsBuildClassifyPoint(set.get(), GeoPoint2d{2, 5}), 0);
    // This point lies only in union 99. The class comes from the blocks, so it counts as outside.
    EXPECT_EQ(iSfXsBuildClassifyPoint(set.get(), GeoPoint2d{25, 5}), 6);
  }
  SetPtr empty(YgPolygonsCreate(kGrElmDataMin, 0));
  EXPECT_EQ(iSfXsBuildClassifyPoint(empty.get(), GeoPoint2d{0, 0}), -1);
  EXPECT_EQ(iSfXsBuildClassifyPoint(nullptr, GeoPoint2d{0, 0}), -1);

  Sect sect;
  sect.Add(lSfLayerIdMake(2, 6), {{-10, 0}, {10, 0}});
  // This variant takes the section and layer type instead of a set; type 4 has no lines and gives
  // -1.
  EXPECT_EQ(iSfXsBuildClassifyPointAt(sect.s, 2, nullptr, GeoPoint2d{0, -1}), 1);
  EXPECT_EQ(iSfXsBuildClassifyPointAt(sect.s, 2, nullptr, GeoPoint2d{0, 1}), 6);
  EXPECT_EQ(iSfXsBuildClassifyPointAt(sect.s, 4, nullptr, GeoPoint2d{0, 1}), -1);
}

// The class of a line sums up its inner points: 1 only rock, 2 soil and rock, 4 rock and outside,
// 5 all three, 6 only outside, -1 no point that counts.
TEST(RegionClass, LinesAndSubgrade) {
  // rock below offsets -10..0, soil below 0..10, both up to height 0
  SetPtr set = Rects({{6, GeoBox2d{-10, -10, 0, 0}}, {1, GeoBox2d{0, -10, 10, 0}}});
  const SfCode c3 = iSfCodeMake(3, 0, 0), c4 = iSfCodeMake(4, 0, 0);
  struct Case {
    const char* name;
    std::vector<P> rows;
    int cls;
  };
  // Points with major code 4 are left out: (-9, 5) lies above the rock and would turn the third
  // case from 1 into 4 if it counted. In the last case the only point lies in rock, but its code
  // leaves nothing to classify.
  const std::vector<Case> cases = {
      {"inner points all outside", {{-5, 1, -c3}, {-5, -1, -c4}, {5, 1, c3}}, 6},
      {"rock and outside", {{-5, -1, -c3}, {5, 1, c3}}, 4},
      {"only rock; outer codes and gaps do not count", {{-9, 5, -c4}, {-5, -1, -c3}, {-4, vnt_test::G, 0}, {-3, -1, 0}}, 1},
      {"soil and rock", {{-5, -1, -c3}, {5, -1, c3}}, 2},
      {"soil, rock and outside", {{-5, -1, -c3}, {5, -1, c3}, {20, -1, c3}}, 5},
      {"no inner point", {{-9, -1, -c4}}, -1},
  };
  for (const Case& c : cases) {
    vnt_test::Line line(c.rows, lSfLayerIdMake(1, 0));
    EXPECT_EQ(iSfXsBuildClassifyLine(0.0, line.line, nullptr, set.get(), line.line), c.cls) << c.name;
  }

  vnt_test::Line onRock({{-6, -1, -c3}, {-2, -1, -c3}}, lSfLayerIdMake(1, 0));
  // Without a pavement there is no answer, even though both points lie in rock.
  EXPECT_EQ(boSfXsBuildSubgradeIsRock(100.0, onRock.line, nullptr, set.get()), -1);
  SfPavement* pavement = SfPavementCreate();
  EXPECT_EQ(boSfXsBuildSubgradeIsRock(100.0, onRock.line, pavement, set.get()), 1);
  // A PAVEMENTAPPEARINGS entry with flag 0 gives soil even in rock.
  SfPavementAppearings* list = SfPavementAppearingsCreate();
  // The entry covers chainages 50 to 150, so it decides at 100 but not at 200, where the regions
  // decide again.
  SfPavementAppearing* e = pSfPavementAppearingInsert(list, 50.0);
  e->to = 150.0;
  e->flag = 0;
  vSfPavementSetAppearings(pavement, list);
  EXPECT_EQ(boSfXsBuildSubgradeIsRock(100.0, onRock.line, pavement, set.get()), 0);
  EXPECT_EQ(boSfXsBuildSubgradeIsRock(200.0, onRock.line, pavement, set.get()), 1);

  // The package at a point follows the same entry before anything else.
  Sect sect;
  sect.s->chainage = 100.0;
  // At chainage 100 the entry's flag gives 0 although the point lies in rock and no package is
  // passed. At 200 no entry applies, and without packages the result is -1.
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onRock.line, onRock.At(0), pavement, nullptr, nullptr, set.get(), 1, 0), 0);
  sect.s->chainage = 200.0;
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onRock.line, onRock.At(0), pavement, nullptr, nullptr, set.get(), 1, 0), -1);
  SfPavementPackage* rockPackage = pSfPavementAddPackage(pavement, 1);
  SfPavementPackage* soilPackage = pSfPavementAddPackage(pavement, 2);
  // With only the soil package the answer is 0 without a point. With both packages a point is
  // needed to choose, so a null point gives -1.
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onRock.line, nullptr, pavement, nullptr, soilPackage, set.get(), 1, 0), 0);
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onRock.line, nullptr, pavement, rockPackage, soilPackage, set.get(), 1, 0), -1);
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onRock.line, onRock.At(0), pavement, rockPackage, nullptr, set.get(), 1, 0), 1);
  vnt_test::Line onSoil({{2, -1, c3}, {6, -1, c3}}, lSfLayerIdMake(1, 0));
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onSoil.line, onSoil.At(1), pavement, rockPackage, soilPackage, set.get(), 2, 0), 0);
  // The rock package alone does not serve a point in soil.
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, onSoil.line, onSoil.At(1), pavement, rockPackage, nullptr, set.get(), 2, 0), -1);
  // useInner tests the inner neighbour, and a point without one gives -1
  vnt_test::Line across({{-2, -1, -c3}, {2, -1, c3}}, lSfLayerIdMake(1, 0));
  // The point itself lies in soil at 2, but its inner neighbour at -2 lies in rock, so the rock
  // package is chosen.
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, across.line, across.At(1), pavement, rockPackage, soilPackage, set.get(), 2, 1), 1);
  EXPECT_EQ(iSfXsBuildPackageAtPt(sect.s, across.line, across.At(0), pavement, rockPackage, soilPackage, set.get(), 2, 1), -1);
  vSfPavementDelete(&pavement);
}

// The side is read outward up to the given code, and the order of what is met matters: 0 only
// soil, 1 rock first, 2 soil and then rock, 3 outside and then soil, -1 no point.
TEST(RegionClass, SideByCode) {
  // rock under offsets 5..10, soil under 0..5 and 10..20, all below height 0
  SetPtr set = Rects({{6, GeoBox2d{5, -10, 10, 0}}, {1, GeoBox2d{0, -10, 5, 0}}, {1, GeoBox2d{10, -10, 20, 0}}});
  const SfCode c3 = iSfCodeMake(3, 0, 0), c5 = iSfCodeMake(5, 0, 0), c7 = iSfCodeMake(7, 0, 0);
  struct Case {
    const char* name;
    std::vector<P> rows;
    SfCode code;
    int cls;
  };
  // In the fourth case (1, 1) lies above the soil and is noted as outside, then (3, -1) adds soil,
  // giving 3; the last point, beyond 20, adds nothing. In the fifth the only point is on the left,
  // while side 2 is asked for.
  const std::vector<Case> cases = {
      {"soil, then rock", {{1, -1, c3}, {3, -1, c3}, {7, -1, c5}}, c5, 2},
      {"points beyond the code do not count", {{1, -1, c3}, {3, -1, c3}, {7, -1, c5}}, c3, 0},
      {"after rock, soil is not noted", {{7, -1, c3}, {12, -1, c5}}, c5, 1},
      {"outside only while nothing else was seen", {{1, 1, c3}, {3, -1, c3}, {30, -1, c5}}, c5, 3},
      {"no point on the side", {{-3, -1, -c3}}, c7, -1},
  };
  for (const Case& c : cases) {
    vnt_test::Line line(c.rows, lSfLayerIdMake(1, 0));
    EXPECT_EQ(iSfXsBuildClassifySideByCode(line.line, 2, set.get(), c.code), c.cls) << c.name;
  }
}

}  // namespace
