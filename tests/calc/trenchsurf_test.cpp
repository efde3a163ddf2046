// Trench surfaces written by a pipe-trench run: the groups and their surfaces, ended surfaces, deep
// flags and their smoothing, the skew factor and the rock benches.
#include "calc/trenchsurf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calc/stages.h"
#include "design/rangetables.h"
#include "roaddb/alignlines.h"
#include "design/surfgen.h"
#include "support/piperoad.h"
#include "support/trenchroad.h"

namespace {

using vnt_test::TrenchRoad;

// Stands for a width or slope that a surface point leaves undefined, and is also what RefHeightAt
// gives when its lookup fails.
constexpr double kUndef = -99999.0;

// Looks the group up afresh in the design's calculated list, under layer kind 1, so call it after
// Run. A group that is not found comes back as null, which
// WithoutStationsTheFoundationHasNoSurface checks for.
SfSurfGroup* Group(const TrenchRoad& road, int number) {
  return pSfSurfGenFindGroup(pSfDesignGetCalcSurfGen(pSfDbGetDesign(road.road.db)), lSfLayerIdMake(1, number));
}

// The values compared for one surface point. The point's jump mark is not copied, so a test that
// needs it has to read the SfSurfPoint itself.
struct Pt {
  double chainage, width, slope;
};

// Copies a surface's linked points in chain order. Side 1 is left and side 2 is right. Where a
// surface is expected to be absent, the tests call pSfSurfGroupFindSurface directly instead.
std::vector<Pt> Points(const SfSurfGroup* g, int major, int middle, int side) {
  std::vector<Pt> out;
  const SfSurface* s = pSfSurfGroupFindSurface(g, iSfCodeMake2Side(major, middle, side));
  for (const SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
    out.push_back({p->chainage, p->width, p->slope});
  return out;
}

void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& expected, double tol = 1e-6) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].chainage, expected[i].chainage, tol) << i;
    EXPECT_NEAR(got[i].width, expected[i].width, tol) << i;
    EXPECT_NEAR(got[i].slope, expected[i].slope, tol) << i;
  }
}

// Heights are read as float, so callers comparing values such as 9.65 allow 1e-5 rather than the
// tighter tolerance used for points. A failed lookup gives kUndef, which cannot pass for a height
// of 0.
double RefHeightAt(const SfSurfGroup* g, double chainage) {
  float h = -99999.0f;
  if (!boSfSurfRefHeightsGetAt(pSfSurfGroupGetRefHeights(g), chainage, &h)) return kUndef;
  return h;
}

TEST(TrenchSurfaces, TrenchLayers) {
  struct Case {
    int kind, number;
    bool trench;
  };
  // The numbers 44 and 48 sit just outside the accepted range 45 to 47. Kind 2 is refused even
  // with the accepted number 45, while kinds 1 and 3 pass.
  const Case cases[] = {{1, 45, true}, {3, 46, true}, {1, 47, true}, {2, 45, false}, {1, 44, false}, {1, 48, false}};
  for (const Case& k : cases)
    EXPECT_EQ(boSfCalcIsTrenchLayer(lSfLayerIdMake(k.kind, k.number)), k.trench) << k.kind << "." << k.number;
}

// One pass with WALLDESIGNTYPE 0 over one pipe crossing the section at 100.
TEST(TrenchSurfaces, PlainPassWritesTheThreeGroups) {
  TrenchRoad road;
  // The 0.15 is the foundation thickness: it lowers the trench bottom from 9.8 to 9.65 and comes
  // back as the reference height of group 46.
  road.road.ditch->foundationForPipeDim = {{0.0, 0.15, 0.25}};
  road.Pipe(90, 110, 0.0, 10.0, 0.4);
  road.road.Section(100.0);
  // Fetched before the run so that the replacement can be seen later. Only this address is
  // compared; the object behind it is not read after the run.
  SfRockBenches* before = pSfDesignGetRockBenches(pSfDbGetDesign(road.road.db));
  ASSERT_TRUE(road.Run());

  const SfSurfGenList* list = pSfDesignGetCalcSurfGen(pSfDbGetDesign(road.road.db));
  ASSERT_NE(list, nullptr);
  std::vector<int> numbers;
  for (const SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g))
    numbers.push_back(iSfLayerIdGetNumber(lSfSurfGroupGetLayerId(g)));
  // Comparing the whole list also fixes the order of the groups and fails if an extra one appears.
  EXPECT_EQ(numbers, (std::vector<int>{45, 46, 47}));
  const SfSurfGroup* a = Group(road, 45);
  const SfSurfGroup* b = Group(road, 46);
  const SfSurfGroup* c = Group(road, 47);

  const double wall = road.road.ditch->slopeWall, rock = road.road.ditch->slopeWallRock;
  for (int side = 1; side <= 2; ++side) {
    // The walls carry a slope but no width. Their constant span from 0 to 1000000 has no extra
    // point at the section.
    ExpectPoints(Points(a, 6, 1, side), {{0, kUndef, wall}, {1000000.0, kUndef, wall}});
    ExpectPoints(Points(a, 5, 1, side), {{0, kUndef, rock}, {1000000.0, kUndef, rock}});
    // Without pipes to measure, the minimum bottom width alone decides.
    ExpectPoints(Points(a, 1, 1, side), {{100, 0.3, 0.0}});
    // The foundation starts at the first station (the pipe's first node).
    ExpectPoints(Points(b, 1, 1, side), {{90, 50.0, 0.0}, {1000000.0, 50.0, 0.0}});
    // Unlike the foundation, which begins at 90, the backfill surface covers the road from 0.
    ExpectPoints(Points(c, 1, 1, side), {{0, 50.0, 0.0}, {1000000.0, 50.0, 0.0}});
  }
  // Bottom: pipe bottom 9.8 less the foundation 0.15 below the road height 0.
  EXPECT_NEAR(RefHeightAt(a, -1000.0), 0.0, 1e-6);
  EXPECT_NEAR(RefHeightAt(a, 100.0), 9.65, 1e-5);
  // The reference height is back at 0 far from the section on both sides, so the 9.65 found at 100
  // does not carry on along the road.
  EXPECT_NEAR(RefHeightAt(a, 100000.0), 0.0, 1e-6);
  // This group's height is a thickness, not a level: it equals the 0.15 set in
  // foundationForPipeDim.
  EXPECT_NEAR(RefHeightAt(b, 100.0), 0.15, 1e-6);
  // Backfill: pipe top 10.2 + HEIGHTBACKFILL 0.3 above the bottom 9.65.
  EXPECT_NEAR(RefHeightAt(c, -1000.0), 0.0, 1e-6);
  EXPECT_NEAR(RefHeightAt(c, 100.0), 0.85, 1e-5);
  EXPECT_EQ(lSfSurfGroupGetClipLeft(b), lSfLayerIdMake(1, 45));
  EXPECT_EQ(lSfSurfGroupGetClipRight(c), lSfLayerIdMake(1, 45));
  // Start type 1 goes with a layer number, here 45 for the trench group.
  // SkewedOffsetLineScalesTheWalls expects type 2, which goes with the number of an alignment
  // line.
  EXPECT_EQ(iSfSurfGroupGetStartType(b), 1);
  EXPECT_FLOAT_EQ(fSfSurfGroupGetStartLayerOrLine(c), 45.0f);

  // ROCKBENCHS replaced: one entry per side from the centre line's start.
  SfRockBenches* benches = pSfDesignGetRockBenches(pSfDbGetDesign(road.road.db));
  ASSERT_NE(benches, nullptr);
  EXPECT_NE(benches, before);
  for (SLinkList* l : {pSfRockBenchesGetLeft(benches), pSfRockBenchesGetRight(benches)}) {
    const SfRockBench* e = pSfRockBenchFirst(l);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->from, 0.0);
    EXPECT_EQ(e->to, 1000000.0);
    EXPECT_EQ(e->minWidth, road.road.ditch->rockBenchWidth);
    EXPECT_EQ(pSfRockBenchNext(e), nullptr);
  }
}

// A group 1.0 in the design's own surface list makes the run leave the rock benches alone: the
// same object stays set and its left list stays empty. Without such a group they are replaced, as
// PlainPassWritesTheThreeGroups shows.
TEST(TrenchSurfaces, RockBenchesStayUnderACommittedGroupOfLayerZero) {
  TrenchRoad road;
  road.Pipe(90, 110, 0.0, 10.0, 0.4);
  road.road.Section(100.0);
  SfDesign* design = pSfDbGetDesign(road.road.db);
  SfSurfGenList* committed = SfSurfGenCreate();
  pSfSurfGenAddGroup(committed, lSfLayerIdMake(1, 0));
  vSfDesignSetSurfGen(design, committed);
  SfRockBenches* benches = SfRockBenchesCreate();
  vSfDesignSetRockBenches(design, benches);
  ASSERT_TRUE(road.Run());
  EXPECT_EQ(pSfDesignGetRockBenches(design), benches);
  EXPECT_EQ(pSfRockBenchFirst(pSfRockBenchesGetLeft(benches)), nullptr);
}

// With no pipes and no sections there is no first station for the foundation to start from. The
// three groups are still created, and group 46 still gets its clipping layer.
TEST(TrenchSurfaces, WithoutStationsTheFoundationHasNoSurface) {
  TrenchRoad road;
  ASSERT_TRUE(road.Run());
  const SfSurfGroup* b = Group(road, 46);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pSfSurfGroupFirstSurface(b), nullptr);
  EXPECT_EQ(lSfSurfGroupGetClipLeft(b), lSfLayerIdMake(1, 45));
  EXPECT_NE(Group(road, 45), nullptr);
  EXPECT_NE(Group(road, 47), nullptr);
}

// The section at 150 lies between the pipes, which end at 110 and start again at 190. An end takes
// two points: one 0.001 before the chainage that repeats the last values, and one at the chainage
// with width and slope undefined. Without the first, the last valid point would lie much further
// back.
TEST(TrenchSurfaces, StopInUndefinedAreaEndsAndRestartsTheWalls) {
  TrenchRoad road;
  road.road.ditch->stopInUndefinedArea = true;
  road.Pipe(90, 110, 0.0, 10.0, 0.4);
  road.Pipe(190, 210, 0.0, 10.0, 0.4);
  road.road.Section(100.0);
  road.road.Section(150.0);  // meets nothing
  road.road.Section(200.0);
  ASSERT_TRUE(road.Run());
  const SfSurfGroup* a = Group(road, 45);
  const double wall = road.road.ditch->slopeWall, rock = road.road.ditch->slopeWallRock;
  for (int side = 1; side <= 2; ++side) {
    SCOPED_TRACE(side);
    ExpectPoints(Points(a, 6, 1, side), {{0, kUndef, wall},
                                         {149.999, kUndef, wall},
                                         {150, kUndef, kUndef},
                                         {200, kUndef, wall},
                                         {1000000.0, kUndef, wall}});
    ExpectPoints(Points(a, 5, 1, side), {{0, kUndef, rock},
                                         {149.999, kUndef, rock},
                                         {150, kUndef, kUndef},
                                         {200, kUndef, rock},
                                         {1000000.0, kUndef, rock}});
    // The bottom has points at stations only, so it restarts at 200 and has no far end at 1000000.
    ExpectPoints(Points(a, 1, 1, side), {{100, 0.3, 0}, {149.999, 0.3, 0}, {150, kUndef, kUndef}, {200, 0.3, 0}});
    // The foundation gets no restart point at 200: after the undefined point at 150 comes the far
    // end of its span.
    ExpectPoints(Points(Group(road, 46), 1, 1, side),
                 {{90, 50, 0}, {149.999, 50, 0}, {150, kUndef, kUndef}, {1000000.0, 50, 0}});
  }
}

// An offset centre line (alignment line 7) crossing the section at 100 at an angle to the square.
void OffsetLine(TrenchRoad& road, double angleDeg) {
  road.road.ditch->offsetClType = 2;
  road.road.ditch->offsetClExtraLineId = 7;
  SfAlignLineSet* lines = pSfDbGetAlignLines(road.road.db);
  GrLine* line = SfAlignCreateLineWithId(lines, 7, 1);
  // The line passes through offset 0 at chainage 100, and t is its offset 10 before that. For 60
  // degrees t is 17.32, so it runs from 17.32 at 90 to -17.32 at 110; a negative angle mirrors it.
  const double t = std::tan(angleDeg * std::numbers::pi / 180.0) * 10.0;
  LiLineAddP(line, nullptr, GeoPoint3d{90.0, t, 10.0});  // offsets grow toward negative y
  LiLineAddP(line, nullptr, GeoPoint3d{110.0, -t, 10.0});
}

TEST(TrenchSurfaces, SkewedOffsetLineScalesTheWalls) {
  constexpr double kDeg = std::numbers::pi / 180.0;
  struct Case {
    double angleDeg, capDeg, factor;
  };
  // The factor is the cosine of the angle without its sign, capped at capDeg. An angle of 60
  // capped at 30 gives 0.866, while 20 stays below its cap of 60 and gives 0.940. Slopes are
  // multiplied by it and the bottom width is divided by it, so 0.3 becomes 0.346 in the first
  // case.
  const Case cases[] = {{-60, 30, std::cos(30 * kDeg)}, {60, 30, std::cos(30 * kDeg)}, {20, 60, std::cos(20 * kDeg)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angleDeg);
    TrenchRoad road;
    SfDitchParam* dp = road.road.ditch;
    dp->wallDesignType = 1;
    dp->offsetClAdjustWidthSlope = true;
    dp->offsetClAdjustMaxAngle = k.capDeg;
    dp->slopeWall = 0.5;
    dp->slopeWallDeep = 0.8;
    dp->slopeWallRock = 4.0;
    road.Pipe(90, 110, 0.0, 8.0, 0.4);
    road.road.Section(100.0);
    OffsetLine(road, k.angleDeg);
    ASSERT_TRUE(road.Run());
    const SfSurfGroup* a = Group(road, 45);
    EXPECT_EQ(iSfSurfGroupGetStartType(a), 2);
    EXPECT_FLOAT_EQ(fSfSurfGroupGetStartLayerOrLine(a), 7.0f);
    for (int side = 1; side <= 2; ++side) {
      // The deep soil wall of WALLDESIGNTYPE 1 is 6.02; every wall slope at 100 is scaled by f.
      ExpectPoints(Points(a, 6, 2, side), {{0, kUndef, 0.8}, {100, kUndef, 0.8 * k.factor}, {1000000.0, kUndef, 0.8}});
      ExpectPoints(Points(a, 5, 1, side), {{0, kUndef, 4.0}, {100, kUndef, 4.0 * k.factor}, {1000000.0, kUndef, 4.0}});
      // Surface 6.1 has width 6.0 at both ends of its span, but the point at 100 leaves the width
      // undefined and sets just the slope, 0.5 * 0.866 = 0.433 in the first case.
      ExpectPoints(Points(a, 6, 1, side),
                   {{0, 6.0, 0.5}, {100, kUndef, 0.5 * k.factor}, {1000000.0, 6.0, 0.5}});
      // Rock has no separate deep wall here: 5.1 carries the rock slope and 5.2 must not exist.
      EXPECT_EQ(pSfSurfGroupFindSurface(a, iSfCodeMake2Side(5, 2, side)), nullptr);
      // The minimum bottom width is widened by the skew.
      ExpectPoints(Points(a, 1, 1, side), {{100, 0.3 / k.factor, 0}});
    }
    // The offset line's level 10 is the reference: the bottom 7.8 lies 2.2 below it.
    EXPECT_NEAR(RefHeightAt(a, 100.0), -2.2, 1e-5);
  }
}

TEST(TrenchSurfaces, DeepFlagsOfTheFirstPassSetTheWallsOfTheSecond) {
  struct Case {
    bool equalSides;
    double left, right;
  };
  // The wall heights are the same in both cases: 2.0 on the left is below the limit of 3 and 4.0
  // on the right is above it. With equal sides the deep right wall gives the left one 0.8 as well;
  // otherwise the left keeps 0.5.
  const Case cases[] = {{true, 0.8, 0.8}, {false, 0.5, 0.8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.equalSides);
    vnt_test::PlainTrenchStages stages;
    vnt_test::PlainTrench::wallHeight = 2.0;       // shallow on the left
    vnt_test::PlainTrench::rightWallHeight = 4.0;  // deep on the right (DEEPDITCHLIMIT 3)
    TrenchRoad road;
    SfDitchParam* dp = road.road.ditch;
    dp->wallDesignType = 2;
    dp->slopeWallEqualSides = k.equalSides;
    dp->slopeWall = 0.5;
    dp->slopeWallDeep = 0.8;
    road.Pipe(90, 110, 0.0, 8.0, 0.4);
    road.road.Section(100.0);
    ASSERT_TRUE(road.Run());
    const SfSurfGroup* a = Group(road, 45);
    // A point that repeats the span's slope is thinned away.
    if (k.left == 0.5)
      ExpectPoints(Points(a, 6, 1, 1), {{0, kUndef, 0.5}, {1000000.0, kUndef, 0.5}});
    else
      ExpectPoints(Points(a, 6, 1, 1), {{0, kUndef, 0.5}, {100, kUndef, k.left}, {1000000.0, kUndef, 0.5}});
    ExpectPoints(Points(a, 6, 1, 2), {{0, kUndef, 0.5}, {100, kUndef, k.right}, {1000000.0, kUndef, 0.5}});
  }
}

TEST(TrenchDeepFlags, Smoothing) {
  struct Case {
    const char* name;
    double minLength;
    std::vector<SfCalcDeepFlag> flags;
    std::vector<int> expected;
  };
  // A run shorter than minLength takes the flag of its neighbours. A single run has no neighbour
  // to follow and stays, although 0 to 9 is shorter than 10. Order matters in the last case: if
  // the shallow flag at 15 flipped first, the deep flags from 10 to 20 would join into a run
  // longer than 6 and survive.
  const Case cases[] = {
      {"short shallow run flips", 10.0, {{0, 1}, {10, 1}, {12, 0}, {14, 1}, {24, 1}}, {1, 1, 1, 1, 1}},
      {"one flag throughout", 10.0, {{0, 0}, {5, 0}, {9, 0}}, {0, 0, 0}},
      {"no length", 0.0, {{0, 1}, {10, 1}, {12, 0}, {14, 1}, {24, 1}}, {1, 1, 0, 1, 1}},
      {"long runs stay", 3.0, {{0, 1}, {10, 1}, {20, 0}, {30, 0}}, {1, 1, 0, 0}},
      // The shortest run goes first: the deep run at 20 (length 2.5) before the shallow one at 10 (5).
      {"shortest first", 6.0, {{0, 0}, {5, 0}, {10, 1}, {15, 0}, {20, 1}, {22, 0}, {40, 0}}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Smoothing changes the flags in place, so it works on a copy of the constant case.
    std::vector<SfCalcDeepFlag> flags = k.flags;
    vSfCalcSmoothDeepFlags(&flags, k.minLength);
    std::vector<int> got;
    for (const SfCalcDeepFlag& f : flags) got.push_back(f.deep);
    EXPECT_EQ(got, k.expected);
  }
}

TEST(TrenchDeepFlags, LookupAtAChainage) {
  // An entry holds from its chainage up to the next one, and the last holds beyond the end, so 45
  // still reads the flag set at 30. Before the first entry, or with no entries, the answer is not
  // deep.
  const std::vector<SfCalcDeepFlag> flags = {{10, 1}, {20, 0}, {30, 1}};
  EXPECT_FALSE(boSfCalcDeepFlagAt(flags, 5.0));
  EXPECT_TRUE(boSfCalcDeepFlagAt(flags, 10.0));
  EXPECT_TRUE(boSfCalcDeepFlagAt(flags, 19.99));
  EXPECT_FALSE(boSfCalcDeepFlagAt(flags, 19.99995));  // within 0.0001 of the entry at 20
  EXPECT_TRUE(boSfCalcDeepFlagAt(flags, 45.0));
  EXPECT_FALSE(boSfCalcDeepFlagAt({}, 45.0));
}

TEST(TrenchSkew, FactorIsCappedAndFoldedBothWays) {
  constexpr double kDeg = std::numbers::pi / 180.0;
  struct Case {
    double angleDeg, capDeg, expected;
  };
  // At 0.5 degrees, or 0.0087 radian, the cosine is about 0.99996, and the 1e-12 tolerance tells
  // that apart from the expected 1.0. At 90 degrees the cosine is practically 0, which would
  // flatten the slopes and blow up the widths divided by it, so the factor falls back to 1.0.
  const Case cases[] = {
      {-60, 30, std::cos(30 * kDeg)}, {60, 30, std::cos(30 * kDeg)}, {20, 60, std::cos(20 * kDeg)},
      {-20, 60, std::cos(20 * kDeg)}, {0.5, 60, 1.0},                  // below 0.01 radian
      {160, 60, std::cos(20 * kDeg)},  // a line drawn the other way crosses at the same angle
      {90, 90, 1.0},                   // cos 90 degrees is no factor
  };
  for (const Case& k : cases)
    EXPECT_NEAR(dSfCalcSkewFactorOfAngle(k.angleDeg * kDeg, k.capDeg), k.expected, 1e-12) << k.angleDeg;
}

TEST(TrenchStations, SectionFoundByChainage) {
  vnt_test::PipeRoad road;
  for (double c : {10.0, 20.0, 30.0}) road.Section(c);
  struct Case {
    double chainage;
    double expected;  // -1: none
  };
  // With a tolerance of 0.001, chainages 0.0009 to either side of 20 find that section, and 0.002
  // away finds none.
  const Case cases[] = {{10.0, 10.0}, {20.0009, 20.0}, {19.9991, 20.0}, {20.002, -1}, {5.0, -1}, {30.0, 30.0}};
  for (const Case& k : cases) {
    const SfSection* s = pSfCalcSectionNear(road.sections, k.chainage, 0.001);
    if (k.expected < 0) {
      EXPECT_EQ(s, nullptr) << k.chainage;
    } else {
      ASSERT_NE(s, nullptr) << k.chainage;
      // An exact comparison works because the section keeps its own chainage: asking for 20.0009
      // still gives 20.
      EXPECT_EQ(s->chainage, k.expected);
    }
  }
}

TEST(TrenchSurfaces, EndingSurfacesKeepsTheLastValues) {
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 45));
  // The span call takes no side and writes points at 0 and 1000000, while the next call writes a
  // single point on side 2. So one surface has a point behind the end at 50 and the other has
  // none.
  vSfCalcAddSurfaceSpan(g, 1, 1, 0.0, 2.0, 0.5);
  vSfCalcAddSurfacePointSide(g, 1, 2, 2, 10.0, 1.0, 0.0);
  vSfCalcEndSurfaces(g, 50.0, 1);
  // The end goes in between the existing points. The far point at 1000000 keeps its values, so
  // this surface is defined again behind the end.
  ExpectPoints(Points(g, 1, 1, 1), {{0, 2, 0.5}, {49.999, 2, 0.5}, {50, kUndef, kUndef}, {1000000.0, 2, 0.5}});
  ExpectPoints(Points(g, 1, 2, 2), {{10, 1, 0}, {49.999, 1, 0}, {50, kUndef, kUndef}});
  // Ending must not create surfaces: 1.2 was written on side 2 alone, so side 1 is still missing.
  EXPECT_EQ(pSfSurfGroupFindSurface(g, iSfCodeMake2Side(1, 2, 1)), nullptr);
  // A surface already ended is left alone; a new span at the chainage starts behind the end.
  vSfCalcEndSurfaces(g, 50.0, 1);
  vSfCalcAddSurfacePointSide(g, 1, 2, 2, 50.0, 3.0, 0.0);
  const std::vector<Pt> right = Points(g, 1, 2, 2);
  // The four points are 10, 49.999, the undefined one at 50 and the new one at 50. Had the
  // repeated end written anything, there would be more.
  ASSERT_EQ(right.size(), 4u);
  EXPECT_EQ(right[3].width, 3.0);
  const SfSurfPoint* last = pSfSurfaceLastPoint(pSfSurfGroupFindSurface(g, iSfCodeMake2Side(1, 2, 2)));
  // The new point shares chainage 50 with the undefined one before it, and jump is expected to be
  // 1 on it.
  EXPECT_EQ(last->jump, 1);
  vSfSurfGenDelete(&list);
}

}  // namespace

namespace {

TEST(TrenchStations, NearestStationThatMetSomething) {
  vnt_test::PipeRoad road;
  SfCalcContext c;
  SfCalcContextInit(&c, road.db, &road.registry);
  // Met at 10 and 30; not at 0, 20 (a tie: the later wins), 24 and 40.
  for (auto [chainage, met] : std::vector<std::pair<double, int>>{{0, 0}, {10, 1}, {20, 0}, {24, 0}, {30, 1}, {40, 0}})
    pSfCalcStationAdd(&c.stations, chainage)->met = static_cast<uint8_t>(met);
  // The lookup goes by station index. Station 1 at 10 has met something itself but must give 30,
  // and station 4 at 30 must give 10. From 24, the station at 30 is 6 away and the one at 10 is 14
  // away.
  const double expected[] = {10, 30, 30, 30, 10, 30};  // a station itself never counts
  for (int i = 0; i < 6; ++i) {
    const SfCalcStation* s = pSfCalcNearestMetStation(&c, i);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->chainage, expected[i]) << i;
  }
  // Index 6 is one past the last station and gives null.
  EXPECT_EQ(pSfCalcNearestMetStation(&c, 6), nullptr);
  // Clearing the marks in place leaves no station to find, so even a valid index gives null.
  for (SfCalcStation& s : c.stations.stations) s.met = 0;
  EXPECT_EQ(pSfCalcNearestMetStation(&c, 2), nullptr);
  vSfCalcContextFree(&c);
}

}  // namespace
