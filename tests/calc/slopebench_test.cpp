// Slope, bench and pavement-edge constructions: rock benches, the removal slope of line 5, the rock
// fit of a line's ends and the pavement layers across a section.
#include "calc/slopebench.h"

#include <gtest/gtest.h>

#include <vector>

#include "design/design.h"
#include "design/pavement.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionset.h"
#include "support/calcsection.h"
#include "support/genroad.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

SfCode Code(int major, int middle, int minor, int side) { return iSfCodeMakeSide(major, middle, minor, side); }

// A section at chainage 100 whose design data hold a right-side ROCKBENCHS entry over [from, to].
struct BenchRoad {
  CalcSection cs;
  SfRockBenches* benches = nullptr;
  BenchRoad(double from, double to, double minWidth, double addWidth) {
    SfDesign* d = SfDesignCreate();
    benches = SfRockBenchesCreate();
    SfRockBench* e = pSfRockBenchInsert(pSfRockBenchesGetRight(benches), from);
    e->to = to;
    vSfRockBenchSetMinWidth(e, minWidth);
    vSfRockBenchSetAddWidth(e, addWidth);
    vSfRockBenchSetMinHeight(e, 0.0);
    vSfDesignSetRockBenches(d, benches);
    vSfDbSetDesign(cs.db, d);
  }
  // A left-side entry over [from, to] as well.
  void AlsoLeft(double from, double to, double minWidth, double addWidth) {
    SfRockBench* e = pSfRockBenchInsert(pSfRockBenchesGetLeft(benches), from);
    e->to = to;
    vSfRockBenchSetMinWidth(e, minWidth);
    vSfRockBenchSetAddWidth(e, addWidth);
    vSfRockBenchSetMinHeight(e, 0.0);
  }
};

// The left line is the right one's mirror image to the last bit: offsets and codes negated, heights
// alike, in the opposite order.
void ExpectMirrorImages(const SfSectionLine* left, const SfSectionLine* right) {
  std::vector<const SfSectionPoint*> l, r;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(left); p; p = pSfSectPtGetNext(p)) l.push_back(p);
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(right); p; p = pSfSectPtGetNext(p)) r.push_back(p);
  ASSERT_EQ(l.size(), r.size());
  for (size_t i = 0; i < l.size(); ++i) {
    const SfSectionPoint* a = l[i];
    const SfSectionPoint* b = r[r.size() - 1 - i];
    EXPECT_EQ(a->offset, -b->offset) << i;
    EXPECT_EQ(a->height, b->height) << i;
    EXPECT_EQ(iSfSectPtGetCode(a), -iSfSectPtGetCode(b)) << i;
  }
}

TEST(RockBench, WidthReachedOnTheFirstRockSegment) {
  BenchRoad road(0.0, 200.0, 1.0, 0.0);
  // The road ends at (5, 8.5) on the rock segment (4, 9)-(20, 1) of slope -0.5.
  Line rock({{0, 9}, {4, 9}, {20, 1}});
  Line line({{0, 10}, {5, 8.5f, Code(5, 1, 0, 2)}});
  SfSectionPoint* bench = SfXsBuildRockBench(road.cs.db, road.cs.section, line.line, line.At(1), 2.0, rock.line,
                                             rock.At(2), 0.0, 2);
  ASSERT_TRUE(bench);
  ExpectRows(line.line, {{0, 10}, {5, 8.5f, 50100}, {6, 8, Code(5, 99, 1, 2)}});

  // MINSLOPEBUILD equal to the slope of the road's outer segment (-0.3), or no entry at the chainage:
  // no bench.
  Line flat({{0, 10}, {5, 8.5f, Code(5, 1, 0, 2)}});
  vSfRockBenchesSetMinSlopeBuild(road.benches, -0.3);
  EXPECT_EQ(SfXsBuildRockBench(road.cs.db, road.cs.section, flat.line, flat.At(1), 2.0, rock.line, rock.At(2), 0.0, 2),
            nullptr);
  vSfRockBenchesSetMinSlopeBuild(road.benches, -0.31);
  EXPECT_TRUE(SfXsBuildRockBench(road.cs.db, road.cs.section, flat.line, flat.At(1), 2.0, rock.line, rock.At(2), 0.0,
                                 2));
  BenchRoad elsewhere(200.0, 300.0, 1.0, 0.0);
  Line other({{0, 10}, {5, 8.5f, Code(5, 1, 0, 2)}});
  EXPECT_EQ(SfXsBuildRockBench(elsewhere.cs.db, elsewhere.cs.section, other.line, other.At(1), 2.0, rock.line,
                               rock.At(2), 0.0, 2),
            nullptr);
  EXPECT_EQ(other.Offsets(), (std::vector<float>{0, 5}));
}

TEST(RockBench, FromTheRockOfTheRegionSet) {
  BenchRoad road(0.0, 200.0, 1.0, 0.0);
  auto set = vnt_test::MakeRegionSet();
  Line line({{0, 10}, {5, 8.5f, Code(5, 1, 0, 2)}});
  // Without rock the point itself.
  EXPECT_EQ(SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, line.line, line.At(1), 2, 2.0, 0.0, set.get()),
            line.At(1));
  // Soil over rock whose top runs (-50, 9), (4, 9), (20, 1): the bench is built on the rock line.
  vnt_test::AddRegion(set.get(), 1, vnt_test::Box(-50, -20, 50, 10));
  vnt_test::AddRegion(set.get(), 6, {{-50, -20}, {50, -20}, {50, 1}, {20, 1}, {4, 9}, {-50, 9}});
  SfSectionPoint* end =
      SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, line.line, line.At(1), 2, 2.0, 0.0, set.get());
  ASSERT_TRUE(end);
  EXPECT_EQ(iSfSectPtGetCode(end), Code(5, 99, 1, 2));
  ExpectRows(line.line, {{0, 10}, {5, 8.5f, 50100}, {6, 8, Code(5, 99, 1, 2)}});
}

TEST(RockBench, WiderThanARockSegment) {
  // Width 1 + 0.5 x 38 = 20 over the rock (4, 9), (10, 6), (30, 5): the rock point (10, 6) is copied
  // and the bench ends 15 further out on the rock slope -0.05, or, with a limit below that slope, the
  // rock points are followed.
  Line rock({{0, 9}, {4, 9}, {10, 6}, {30, 5}});
  struct Case {
    double limit;
    std::vector<P> tail;
  } cases[] = {
      {0.0, {{10, 6, Code(5, 99, 1, 2)}, {25, 5.25f, Code(5, 99, 2, 2)}}},
      {-0.1, {{10, 6, Code(5, 99, 1, 2)}, {30, 5, Code(5, 99, 2, 2)}}},
  };
  for (const Case& c : cases) {
    BenchRoad road(0.0, 200.0, 1.0, 0.5);
    Line line({{0, 10}, {5, 8.5f, 50100}});
    ASSERT_TRUE(SfXsBuildRockBench(road.cs.db, road.cs.section, line.line, line.At(1), 38.0, rock.line, rock.At(2),
                                   c.limit, 2));
    std::vector<P> rows{{0, 10}, {5, 8.5f, 50100}};
    rows.insert(rows.end(), c.tail.begin(), c.tail.end());
    ExpectRows(line.line, rows);
  }
}

// A rock face that ends on a rock vertex, or just off it (4e-6 inward and 1e-4 above: the rock segment
// found there is the one inward of the vertex): the bench starts from the next rock point outward on
// either side (the vertex is the face's own end, not a bench point), so a mirrored section gets
// mirrored benches.
TEST(RockBench, AFaceEndingOnARockVertexBenchesAlikeOnBothSides) {
  BenchRoad road(0.0, 200.0, 1.5, 0.0);
  SfRockBench* left = pSfRockBenchInsert(pSfRockBenchesGetLeft(road.benches), 0.0);
  left->to = 200.0;
  vSfRockBenchSetMinWidth(left, 1.5);
  vSfRockBenchSetAddWidth(left, 0.0);
  vSfRockBenchSetMinHeight(left, 0.0);
  // Soil over rock whose top has vertices at the faces' ends (+-5, 8.5) and falls by 0.5 to (+-9, 6.5).
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 1, vnt_test::Box(-50, -20, 50, 10));
  vnt_test::AddRegion(set.get(), 6,
                      {{-50, -20}, {50, -20}, {50, 6.5}, {9, 6.5}, {5, 8.5}, {-5, 8.5}, {-9, 6.5}, {-50, 6.5}});
  const struct {
    const char* what;
    float x, y;  // the right face's end; the left one's is its mirror image
  } ends[] = {{"on the vertex", 5.0f, 8.5f}, {"just off the vertex", 4.9999962f, 8.5001f}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.what);
    Line right({{0, 10}, {end.x, end.y, Code(5, 1, 0, 2)}});
    Line leftLine({{-end.x, end.y, Code(5, 1, 0, 1)}, {0, 10}});
    ASSERT_TRUE(
        SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, right.line, right.At(1), 2, 2.0, 0.0, set.get()));
    ASSERT_TRUE(SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, leftLine.line, leftLine.At(0), 1, 2.0, 0.0,
                                             set.get()));
    // 1.5 out along the rock's fall of 0.5 from the end.
    const float x = end.x + 1.5f, y = end.y - 0.75f;
    ExpectRows(right.line, {{0, 10}, {end.x, end.y, Code(5, 1, 0, 2)}, {x, y, Code(5, 99, 1, 2)}});
    ExpectRows(leftLine.line, {{-x, y, Code(5, 99, 1, 1)}, {-end.x, end.y, Code(5, 1, 0, 1)}, {0, 10}});
  }
}

// Where a vertical piece of rock starts at the face's end (the rock steps down or up by 1.0 there, or
// down by 5 mm, less than the 0.01 the rock point is searched within), the bench starts on the piece's
// other end, not beyond it, and the left face (the mirror image) benches as the right one does, to the
// last bit: on the rock vertex and 4e-6 inward and outward of it. The rock falls by 0.5 beyond the piece.
TEST(RockBench, AFaceEndingWhereAVerticalPieceOfRockStartsBenchesAlikeOnBothSides) {
  const struct {
    const char* what;
    float foot;            // the height of the piece's other end under (or over) the end at 8.5
    std::vector<P> bench;  // the right bench's points (the face ending on the vertex)
  } steps[] = {
      {"a step down", 7.5f, {{5, 7.5f, Code(5, 99, 1, 2)}, {6.5f, 6.75f, Code(5, 99, 2, 2)}}},
      {"a step up", 9.5f, {{5, 9.5f, Code(5, 99, 1, 2)}, {6.5f, 8.75f, Code(5, 99, 2, 2)}}},
      {"a step down within the search's tolerance", 8.495f, {{6.5f, 7.75f, Code(5, 99, 1, 2)}}},
  };
  const struct {
    const char* what;
    float x;  // the right face's end at height 8.5; the left one's is its mirror image
  } ends[] = {{"on the vertex", 5.0f}, {"4e-6 inward", 4.999996f}, {"4e-6 outward", 5.000004f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    BenchRoad road(0.0, 200.0, 1.5, 0.0);
    road.AlsoLeft(0.0, 200.0, 1.5, 0.0);
    const float fall = step.foot - 2.0f;
    auto set = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(set.get(), 1, vnt_test::Box(-50, -20, 50, 12));
    vnt_test::AddRegion(set.get(), 6,
                        {{-50, -20}, {50, -20}, {50, fall}, {9, fall}, {5, step.foot}, {5, 8.5}, {-5, 8.5},
                         {-5, step.foot}, {-9, fall}, {-50, fall}});
    for (const auto& end : ends) {
      SCOPED_TRACE(end.what);
      Line right({{0, 10}, {end.x, 8.5f, Code(5, 1, 0, 2)}});
      Line left({{-end.x, 8.5f, Code(5, 1, 0, 1)}, {0, 10}});
      ASSERT_TRUE(
          SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, right.line, right.At(1), 2, 2.0, 0.0, set.get()));
      ASSERT_TRUE(
          SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, left.line, left.At(0), 1, 2.0, 0.0, set.get()));
      std::vector<P> rows{{0, 10}, {end.x, 8.5f, Code(5, 1, 0, 2)}};
      rows.insert(rows.end(), step.bench.begin(), step.bench.end());
      ExpectRows(right.line, rows);
      ExpectMirrorImages(left.line, right.line);
    }
  }
}

// A slope ending on the rock where the rock leaves the ground (the ground and the rock share the vertex
// at (+-5, 8.5) and run flat inward of it; outward the ground rises and the rock falls by 0.5): on the
// vertex the rock is the ground there (no bench); 2e-5 outward of it the point lies on two different
// segments of the rock and the ground line, on the left as on the right, so both bench along the rock.
// The left side's search finds both segments' inner ends, the shared vertex, and took them for one
// place. The same where the ground rises inward of the vertex instead, and on the shared flat stretch
// 2e-5 inward of the vertex.
TEST(RockBench, WhereTheRockLeavesTheGroundBothSidesBenchAlike) {
  const struct {
    const char* what;
    std::vector<GeoPoint2d> ground;  // the ground's corners on the right, from the centre out
    std::vector<GeoPoint2d> rock;    // the rock's top on the right, from the centre out
    float x;                         // the right face's end at height 8.5
    bool bench;
  } cases[] = {
      {"on the vertex", {{0, 8.5}, {5, 8.5}, {50, 10}}, {{0, 8.5}, {5, 8.5}, {9, 6.5}, {50, 6.5}}, 5.0f, false},
      {"2e-5 outward of the vertex", {{0, 8.5}, {5, 8.5}, {50, 10}}, {{0, 8.5}, {5, 8.5}, {9, 6.5}, {50, 6.5}},
       5.00002f, true},
      {"2e-5 inward of the vertex", {{0, 8.5}, {5, 8.5}, {50, 10}}, {{0, 8.5}, {5, 8.5}, {9, 6.5}, {50, 6.5}},
       4.99998f, false},
      {"2e-5 inward of the vertex, the ground rising inward",
       {{0, 10}, {5, 8.5}, {50, 8.5}},
       {{0, 6.5}, {1, 6.5}, {5, 8.5}, {50, 8.5}},
       4.99998f,
       true},
      {"2e-5 outward of the vertex, the ground rising inward",
       {{0, 10}, {5, 8.5}, {50, 8.5}},
       {{0, 6.5}, {1, 6.5}, {5, 8.5}, {50, 8.5}},
       5.00002f,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BenchRoad road(0.0, 200.0, 1.5, 0.0);
    road.AlsoLeft(0.0, 200.0, 1.5, 0.0);
    // Each region closed 20 below the centre, its top mirrored to the left.
    auto region = [](const std::vector<GeoPoint2d>& top) {
      std::vector<GeoPoint2d> corners{{-50, -20}, {50, -20}};
      for (auto it = top.rbegin(); it != top.rend(); ++it) corners.push_back(*it);
      for (const GeoPoint2d& q : top)
        if (q.x != 0.0) corners.push_back({-q.x, q.y});
      return corners;
    };
    auto set = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(set.get(), 1, region(c.ground));
    vnt_test::AddRegion(set.get(), 6, region(c.rock));
    Line right({{0, 12}, {c.x, 8.5f, Code(5, 1, 0, 2)}});
    Line left({{-c.x, 8.5f, Code(5, 1, 0, 1)}, {0, 12}});
    // The side builder's own test of the same (the side ends where the rock is the ground).
    EXPECT_EQ(boSfXsBuildRockIsGroundAt(set.get(), right.At(1)), c.bench ? 0 : 1);
    EXPECT_EQ(boSfXsBuildRockIsGroundAt(set.get(), left.At(0)), c.bench ? 0 : 1);
    const SfSectionPoint* r =
        SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, right.line, right.At(1), 2, 2.0, 0.0, set.get());
    const SfSectionPoint* l =
        SfXsBuildRockBenchFromRegion(road.cs.db, road.cs.section, left.line, left.At(0), 1, 2.0, 0.0, set.get());
    EXPECT_EQ(r != nullptr, c.bench);
    EXPECT_EQ(l != nullptr, c.bench);
    ExpectMirrorImages(left.line, right.line);
  }
}

// The same on a whole mirrored road: at chainage 985 of the generated road with a rock cut under
// deep cuts and a ground drawn every 1.0, the rock faces end on the rock vertices at (+-7, 102.0914)
// and a bench follows on each side; line 0 is its own mirror image.
TEST(RockBench, AMirroredRoadWithItsRockFacesOnRockVerticesRebuildsMirrored) {
  vnt_test::GenRoadOptions o;
  o.symmetric = true;
  o.sections = 2;
  o.spacing = 985.0 / 1.5;  // the second section at 985
  o.rockCut = true;
  o.topsoil = 1;
  o.groundLift = 4.0;
  o.rockDepth = 0.5;
  o.groundStep = 1.0;
  vnt_test::GenRoad road(o);
  ASSERT_TRUE(road.Rebuild());
  const SfSection* section = road.SectionAt(985.0);
  ASSERT_TRUE(section);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(road.db()), 0));
  std::vector<const SfSectionPoint*> pts;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) pts.push_back(p);
  int benches = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const SfSectionPoint* a = pts[i];
    const SfSectionPoint* b = pts[pts.size() - 1 - i];
    EXPECT_NEAR(a->offset, -b->offset, 1e-3) << i;
    EXPECT_NEAR(a->height, b->height, 1e-3) << i;
    EXPECT_EQ(iSfSectPtGetCode(a), -iSfSectPtGetCode(b)) << i;
    if (iSfSectPtGetCode(a) == Code(5, 99, 1, 2)) ++benches;
  }
  EXPECT_EQ(benches, 1);
}

// A section with design data (no removal tables) and line 0 ending at the right road edge.
struct SlopeRoad {
  CalcSection cs;
  SlopeRoad() { vSfDbSetDesign(cs.db, SfDesignCreate()); }
};

TEST(TopsoilSlope, UndefinedSlopeOnAFlatSegmentGivesNothing) {
  SlopeRoad road;
  SfSectionLine* surface = road.cs.AddTheo(0, {{0, 6}, {5, 6, 30000}, {6, 5.9f, 40100}, {8, 6, 70100}});
  Line layer({{0, 5}, {4, 5}, {6, 4.8f}});
  GeoPoint2d x{};
  EXPECT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, nullptr, 1, pSfSectPtGetNext(pSfSectLineGetFirstPt(surface)),
                                   layer.At(2), 2, 1, &x, kSfUndefinedD, surface, 0),
            0);
  EXPECT_EQ(road.cs.Theo(5), nullptr);
}

TEST(TopsoilSlope, DefinedSlopeWritesLine5) {
  SlopeRoad road;
  SfSectionLine* surface = road.cs.AddTheo(0, {{0, 6}, {5, 6, 30000}, {6, 5.5f, 40100}, {8, 6, 70100}});
  const SfSectionPoint* a = pSfSectPtGetNext(pSfSectLineGetFirstPt(surface));
  // The layer runs out from (4, 5) through (6, 4.8); the slope -1 from a meets it at (6.2222, 4.7778).
  Line layer({{0, 5}, {4, 5}, {6, 4.8f}});
  GeoPoint2d x{};
  ASSERT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, nullptr, 1, a, layer.At(2), 2, 1, &x, -1.0, surface, 0),
            1);
  EXPECT_NEAR(x.x, 56.0 / 9.0, 1e-6);
  SfSectionLine* line5 = road.cs.Theo(5);
  ASSERT_TRUE(line5);
  // The gap at the centre, a's copy, the crossing with a''s code, and a gap ending the piece.
  ExpectRows(line5, {{0, G}, {5, 6, 30000}, {6.22222f, 4.77778f, 40100}, {6.22222f, G}});
}

// A section whose topsoil removal applies (its criteria switched on, a topsoil region present); union
// 96, the soil under the topsoil, has its top rising from (-50, 1) to (50, 5).
struct TopsoilRoad : SlopeRoad {
  vnt_test::SetPtr set = vnt_test::MakeRegionSet();
  TopsoilRoad() {
    SfTopsoilRemovals* table = SfTopsoilRemovalsCreate();
    SfTopsoilRemoval* e = pSfTopsoilRemovalInsert(table, 0.0);
    e->to = 200.0;
    e->criteria = 1;
    vSfDesignSetTopsoilRemovals(pSfDbGetDesign(cs.db), table);
    vnt_test::AddRegion(set.get(), 21, vnt_test::Box(-50, 1, 50, 6));
    vnt_test::AddRegion(set.get(), 96, {{-50, -20}, {50, -20}, {50, 5}, {-50, 1}});
  }
};

TEST(TopsoilSlope, ASlopeEndOutsideTheTopsoilBottomIsMovedOntoIt) {
  TopsoilRoad road;
  GrPolygonSet* set = road.set.get();
  SfSectionLine* surface = road.cs.AddTheo(0, {{0, 6}, {5, 6, 30000}, {6, 5.5f, 40100}, {8, 6, 70100}});
  const SfSectionPoint* a = pSfSectPtGetNext(pSfSectLineGetFirstPt(surface));
  Line layer({{0, 5}, {4, 5}, {6, 4.8f}});
  GeoPoint2d x{};
  ASSERT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, set, 1, a, layer.At(2), 2, 1, &x, -1.0, surface, 0),
            1);
  // The crossing (6.2222, 4.7778) lies above the topsoil bottom: the slope goes on down to it at
  // (7.6923, 3.3077), which takes a''s code.
  ExpectRows(road.cs.Theo(5),
             {{0, G}, {5, 6, 30000}, {6.22222f, 4.77778f}, {7.69231f, 3.30769f, 40100}, {7.69231f, G}});
}

// The same slope where the surface drops in a step at a fill slope's foot, down to the topsoil bottom:
// where the slope meets the topsoil bottom under the fill, it ends there; where it would meet it only
// beyond the step, it leaves the road's body through the step and ends on it, not in the air above
// the removed topsoil.
TEST(TopsoilSlope, ASlopeLeavingTheSurfaceThroughAStepEndsOnIt) {
  const struct {
    const char* what;
    float foot;      // the offset of the fill slope's foot and of the step under it
    GeoPoint2d end;  // where the slope ends
  } cases[] = {
      {"the step beyond the slope's end", 8.0f, {7.69231, 3.30769}},
      {"the step before it", 7.0f, {7.0, 4.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TopsoilRoad road;
    const float bottom = 1.0f + (c.foot + 50.0f) * 0.04f;  // the topsoil bottom under the step
    SfSectionLine* surface = road.cs.AddTheo(
        0, {{0, 6}, {5, 6, 30000}, {6, 5.5f, 40100}, {c.foot, 5.2f, 70100}, {c.foot, bottom, 80100}});
    const SfSectionPoint* a = pSfSectPtGetNext(pSfSectLineGetFirstPt(surface));
    Line layer({{0, 5}, {4, 5}, {6, 4.8f}});
    GeoPoint2d x{};
    ASSERT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, road.set.get(), 1, a, layer.At(2), 2, 1, &x, -1.0,
                                     surface, 0),
              1);
    const float ex = static_cast<float>(c.end.x), ey = static_cast<float>(c.end.y);
    ExpectRows(road.cs.Theo(5), {{0, G}, {5, 6, 30000}, {6.22222f, 4.77778f}, {ex, ey, 40100}, {ex, G}});
  }
}

// Without removal entries the slope ends on the ground: from the crossing X above it, on to where it
// meets the ground's top, also within a millimetre of the ground's highest point (3.0005 at 10; the
// slope meets the ground at (7.9997, 3.0003)). So at any height.
TEST(TopsoilSlope, ASlopeEndsOnTheGroundJustBelowItsHighestPoint) {
  for (double h : {0.0, 1000.0}) {
    SCOPED_TRACE(h);
    auto at = [h](double y) { return static_cast<float>(h + y); };
    SlopeRoad road;
    auto set = vnt_test::MakeRegionSet();
    vnt_test::AddRegion(set.get(), 99,
                        {{-50, h - 20}, {50, h - 20}, {50, h + 1}, {10, h + 3.0005}, {0, h + 2.9995}, {-50, h + 2}});
    SfSectionLine* surface =
        road.cs.AddTheo(0, {{0, at(6)}, {5, at(6), 30000}, {6, at(5.5), 40100}, {8, at(6), 70100}});
    const SfSectionPoint* a = pSfSectPtGetNext(pSfSectLineGetFirstPt(surface));
    Line layer({{0, at(5)}, {4, at(5)}, {6, at(4.8)}});
    GeoPoint2d x{};
    ASSERT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, set.get(), 1, a, layer.At(2), 2, 1, &x, -1.0,
                                     surface, 0),
              1);
    ExpectRows(road.cs.Theo(5),
               {{0, G}, {5, at(6), 30000}, {6.22222f, at(4.77778)}, {7.9997f, at(3.0003), 40100}, {7.9997f, G}},
               2e-4f);
  }
}

TEST(TopsoilSlope, RetryAtTheLowestDitchPoint) {
  SlopeRoad road;
  SfSectionLine* surface = road.cs.AddTheo(0, {{0, 6}, {5, 6, 30000}, {6, 5.5f, 40100}, {7, 5, 40200}, {9, 6, 70100}});
  const SfSectionPoint* a = pSfSectPtGetNext(pSfSectLineGetFirstPt(surface));
  // A slope too flat to be used falls back to a-a' (gradient 0.5), which misses the layer's ray; the
  // vertical under the ditch bottom (7, 5) meets it at (7, 2.25).
  Line layer({{0, 3}, {4, 3}, {6, 2.5f}});
  GeoPoint2d x{};
  EXPECT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, nullptr, 0, a, layer.At(2), 2, 1, &x, -0.1, surface, 1),
            2);
  EXPECT_NEAR(x.x, 7.0, 1e-9);
  EXPECT_NEAR(x.y, 2.25, 1e-6);
  EXPECT_EQ(iSfXsBuildTopsoilSlope(road.cs.db, road.cs.section, nullptr, 0, a, layer.At(2), 2, 1, &x, -0.1, surface, 0),
            0);
}

TEST(RockSurfaceFit, AVerticalStepOntoTheRockFollowsTheRockSurface) {
  SlopeRoad road;
  road.cs.AddTheo(0, {{-8, 9, -30000}, {0, 10}, {8, 9, 30000}});
  // Rock rising above the layer between 2 and 6; the layer steps down at 6 onto the rock line at (6, 3).
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 6,
                      {{-20, -10}, {20, -10}, {20, 1}, {7, 1}, {5.5, 4}, {5, 7}, {3, 7}, {2, 1}, {-20, 1}});
  SfPavementPackage* package = SfPavementPackageCreate();
  Line line({{0, 5}, {6, 5, 10100}, {6, 3, 10200}});
  vSfXsBuildRockSurfaceFit(line.line, road.cs.db, road.cs.section, set.get(), package);
  // The layer point moves to where its inner segment meets the rock (5.3333, 5); the rock point (5.5,
  // 4) comes in between; every height is back at its own level (the spliced rock point 0.0001 below).
  ExpectRows(line.line, {{0, 5}, {5.33333f, 5, 10100}, {5.5f, 3.9999f, 10101}, {6, 3, 10102}}, 2e-4f);

  // A line without a step onto the rock keeps its points and heights.
  Line plain({{0, 5}, {6, 5, 10100}, {6, 0, 10200}});
  vSfXsBuildRockSurfaceFit(plain.line, road.cs.db, road.cs.section, set.get(), package);
  ExpectRows(plain.line, {{0, 5}, {6, 5, 10100}, {6, 0, 10200}}, 1e-5f);
  vSfPavementPackageDelete(package);
}

// The two halves of a layer meet at the centre in two points alike (each side starts there); where the
// rock surface passes through them within 0.001 and rises above the layer just beside it, they are one
// point, not a step onto the rock: neither side's walk, which reaches the centre from either side,
// fits the layer to the rock there, so the mirrored layer stays as it is whichever side is walked first.
TEST(RockSurfaceFit, TheHalvesMeetingAtTheCentreOnTheRockAreNoStep) {
  SlopeRoad road;
  // The pavement reaches 6 out on either side (its edge before the ditch, 4.01).
  road.cs.AddTheo(0, vnt_test::BothSides({{0, 10}, {6, 9.7f, 10100}, {8, 9, 40100}}));
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 6, {{-20, -10}, {20, -10}, {20, 6}, {6, 6}, {0, 4.9995f}, {-6, 6}, {-20, 6}});
  SfPavementPackage* package = SfPavementPackageCreate();
  for (SfCode n : {-10100, 10100}) {
    SfPavementSurface* s = pSfPavementPackageAddSurface(package, n);
    for (int i = 0; i < kSfPavementSlots; ++i) s->thickness[i] = s->maxThick[i] = -99999.0;
    s->thickness[0] = 0.3;
  }
  const std::vector<P> rows = {{-6, 4.7f, -10100}, {0, 5, -91}, {0, 5, 91}, {6, 4.7f, 10100}};
  Line line(rows);
  vSfXsBuildRockSurfaceFit(line.line, road.cs.db, road.cs.section, set.get(), package);
  ExpectRows(line.line, rows, 1e-5f);
  vSfPavementPackageDelete(package);
}

TEST(SlopeToRegion, TheRoadSlopeContinuedDownToALayer) {
  CalcSection cs;
  // Line 0 on the right: the ditch bottom (9, -1) and the cut slope up to (12, 2).
  cs.AddTheo(0, {{0, 0}, {5, 0, 30000}, {7, -1, 40100}, {9, -1, 40200}, {12, 2, 50100}});
  // The slope continued inward beyond (9, -1) meets the layer's last segment at (8, -2); the layer
  // ends there and with (9, -1).
  Line layer({{0, -2}, {6, -2, 10100}, {15, -2, 10200}});
  EXPECT_EQ(boSfXsBuildSlopeToRegion(cs.db, nullptr, cs.section, layer.line, layer.At(2), 2, 0), 1);
  ExpectRows(layer.line, {{0, -2}, {6, -2, 10100}, {8, -2, 10200}, {9, -1, Code(5, 99, 0, 2)}});
  // Without a slope point of major part 5 on the side nothing is done.
  CalcSection flat;
  flat.AddTheo(0, {{0, 0}, {5, 0, 30000}});
  Line other({{0, -2}, {6, -2, 10100}, {15, -2, 10200}});
  EXPECT_EQ(boSfXsBuildSlopeToRegion(flat.db, nullptr, flat.section, other.line, other.At(2), 2, 0), 0);
  EXPECT_EQ(other.Offsets(), (std::vector<float>{0, 6, 15}));
}

TEST(SlopeToRock, TwoRaysCrossing) {
  CalcSection cs;
  cs.AddTheo(0, {{0, 0}, {5, 0, 30000}, {9, -1, 40200}, {12, 2, 50100}});
  auto set = vnt_test::MakeRegionSet();
  Line layer({{0, -2}, {6, -2, 10100}, {15, -2, 10200}});
  Line target({{0, 1}});
  EXPECT_EQ(boSfXsBuildSlopeToRock(cs.db, set.get(), cs.section, target.line, layer.At(2), 2), 0);  // no rock
  vnt_test::AddRegion(set.get(), 6, vnt_test::Box(-50, -30, 50, -10));
  // The cut slope continued inward beyond (9, -1) meets the layer's segment continued outward at
  // (8, -2): the target ends with that crossing (the ditch bottom's code) and the ditch bottom (the
  // slope's code).
  EXPECT_EQ(boSfXsBuildSlopeToRock(cs.db, set.get(), cs.section, target.line, layer.At(2), 2), 1);
  ExpectRows(target.line, {{0, 1}, {8, -2, 40200}, {9, -1, 50100}});
}

// A pavement whose soil section over [0, 200] lays a package with one surface (number 0) that is
// 0.2 thick in the slot of layer 73.
struct Pavement {
  SfPavement* t = SfPavementCreate();
  SfPavementPackage* package = nullptr;
  Pavement() {
    package = pSfPavementAddPackage(t, 1);
    SfPavementSurface* s = pSfPavementPackageAddSurface(package, 0);
    vSfPavementSurfaceSetThickness(s, iSfPavementLayerIndex(73), 0.2);
    SfPavementSection* sec = pSfPavementInsertSection(t, 0.0, 0);
    sec->to = 200.0;
    vSfPavementSectionSetPackage(sec, 1);
  }
  ~Pavement() { vSfPavementDelete(&t); }
};

TEST(PavementLayers, BottomLineEdgePointAndLayerPresence) {
  CalcSection cs;
  EXPECT_EQ(pSfXsBuildPavementBottomLine(cs.db, cs.section), nullptr);
  cs.AddTheo(50, {{-5, 1}, {5, 1}});
  SfSectionLine* l72 = cs.AddTheo(72, {{-5, 0}, {5, 0}});
  EXPECT_EQ(pSfXsBuildPavementBottomLine(cs.db, cs.section), l72);

  // The edge point: with no layer beyond the first point that point; with layers everywhere inward of
  // the ditch, the point before it.
  Line road({{0, 10}, {3, 10, 10100}, {5, 9, 30000}, {7, 8, 40100}, {9, 9, 70100}});
  SfPavementPackage* empty = SfPavementPackageCreate();
  EXPECT_EQ(pSfXsBuildPavementEdgePt(empty, road.line, 2), road.At(0));
  EXPECT_EQ(boSfXsBuildNoLayersOutward(empty, road.At(0), 2, road.line), 1);
  Pavement pav;
  EXPECT_EQ(pSfXsBuildPavementEdgePt(pav.package, road.line, 2), road.At(2));
  EXPECT_EQ(boSfXsBuildNoLayersOutward(pav.package, road.At(0), 2, road.line), 0);
  EXPECT_EQ(boSfXsBuildNoLayerOutward(pav.package, 50, road.At(0), 2, road.line), 1);  // layer 50 is 0
  vSfPavementPackageDelete(empty);

  // Layer 73 is present at the section; with the antifreeze test and cut antifreeze in force it is not.
  cs.AddTheo(0, {{-9, 5, -40000}, {-6, 8, -30000}, {-4, 9, -10100}, {0, 10, 0}, {4, 9, 10100}, {6, 8, 30000},
                 {9, 5, 40000}});
  cs.AddTheo(2, {{-20, 7}, {20, 7}});  // the deep-rock-blast level, 2 below the key points
  auto set = vnt_test::MakeRegionSet();
  EXPECT_EQ(boSfXsBuildLayerPresent(cs.db, cs.section, pav.t, set.get(), 0, 73, 1), 1);
  vSfPavementSetCutAfRockBlast(pav.t, 1);
  EXPECT_EQ(boSfXsBuildLayer73CutAntifreeze(cs.db, cs.section, pav.t, set.get(), 73), 1);
  EXPECT_EQ(boSfXsBuildLayer73CutAntifreeze(cs.db, cs.section, pav.t, set.get(), 72), 0);
  EXPECT_EQ(boSfXsBuildLayerPresent(cs.db, cs.section, pav.t, set.get(), 0, 73, 1), 0);
  EXPECT_EQ(boSfXsBuildLayerPresent(cs.db, cs.section, pav.t, set.get(), 0, 73, 0), 1);
  EXPECT_EQ(boSfXsBuildLayerPresent(cs.db, cs.section, pav.t, set.get(), 0, 72, 0), 0);  // no thickness

  // Thickness lookups and the same-value test.
  int missing = -1, source = 7;
  EXPECT_DOUBLE_EQ(dSfXsSurfaceLayerThickness(pav.package, 73, 10100, false, &missing, nullptr, &source), 0.2);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(dSfXsSurfaceLayerThickness(nullptr, 73, 10100, false, &missing, nullptr, &source), 0.0);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(source, -1);
  EXPECT_EQ(boSfXsBuildSameLayerValue(pav.package, pav.package, 10100, 73, nullptr), 1);
  EXPECT_EQ(boSfXsBuildSameLayerValue(pav.package, nullptr, 10100, 73, nullptr), 0);
}

TEST(PavementLayers, WhereALayerEnds) {
  CalcSection cs;
  Pavement pav;
  Line road({{0, 10}, {3, 10, 10100}, {5, 9, 30000}, {7, 8, 40100}, {9, 9, 70100}});
  const SfLayerId l73 = lSfLayerIdMake(1, 73), l50 = lSfLayerIdMake(1, 50);
  // Layer 73 goes on outward of the centre; layer 50 has no thickness before the ditch.
  EXPECT_EQ(boSfXsBuildLayerEndsAt(cs.section, road.line, nullptr, pav.t, pav.package, nullptr, l73, road.At(0), 2), 0);
  EXPECT_EQ(boSfXsBuildLayerEndsAt(cs.section, road.line, nullptr, pav.t, pav.package, nullptr, l50, road.At(0), 2), 1);
  EXPECT_EQ(boSfXsBuildLayerEndsAt(cs.section, road.line, nullptr, pav.t, pav.package, nullptr, l73, road.At(3), 2), 1);
  // The line has layer 73 at its centre point (surface 0), and no layer 72 anywhere.
  EXPECT_EQ(boSfXsBuildLineHasNoLayer(cs.section, road.line, pav.t, pav.package, nullptr, l73, nullptr), 0);
  EXPECT_EQ(boSfXsBuildLineHasNoLayer(cs.section, road.line, pav.t, pav.package, nullptr, lSfLayerIdMake(1, 72),
                                      nullptr),
            1);
}

// A section whose design data hold an unsuitable soil over [0, 200].
struct UnsuitableRoad : SlopeRoad {
  UnsuitableRoad() {
    SfUnsuitableSoils* table = SfUnsuitableSoilsCreate();
    SfUnsuitableSoil* e = pSfUnsuitableSoilInsert(table, 0.0);
    e->to = 200.0;
    e->mode = 1;
    vSfDesignSetUnsuitableSoils(pSfDbGetDesign(cs.db), table);
  }
};

TEST(UnsuitableEnds, Line3WhenTheEndsLieOnTheUnsuitableSoil) {
  auto set = vnt_test::MakeRegionSet();
  vnt_test::AddRegion(set.get(), 11, vnt_test::Box(-50, -20, 50, -2));
  vnt_test::AddRegion(set.get(), 97, vnt_test::Box(-50, -20, 50, -3));
  Line surface({{-10, -2, -40100}, {0, 0}, {10, -2, 40100}});
  UnsuitableRoad road;
  Line bottom({{-10, -3}, {0, -3}, {10, -3}});
  vSfXsBuildUnsuitableEndsLine(road.cs.db, road.cs.section, surface.line, bottom.line, set.get());
  ASSERT_TRUE(road.cs.Theo(3));
  ExpectRows(road.cs.Theo(3), {{-10, -3}, {0, G}, {10, -3}});
  // Ends off the outline of union 97, or a surface without cut on either side: no line 3.
  UnsuitableRoad off;
  Line high({{-10, -1}, {10, -1}});
  vSfXsBuildUnsuitableEndsLine(off.cs.db, off.cs.section, surface.line, high.line, set.get());
  EXPECT_EQ(off.cs.Theo(3), nullptr);
  UnsuitableRoad fill;
  Line inner({{-10, -3, -70100}, {0, 0}, {10, -3, 70100}});  // outer surfaces only
  vSfXsBuildUnsuitableEndsLine(fill.cs.db, fill.cs.section, inner.line, bottom.line, set.get());
  EXPECT_EQ(fill.cs.Theo(3), nullptr);
}

TEST(PavementLayers, LayerNumbersFromTheLayerNames) {
  EXPECT_EQ(iSfXsBuildLayerNo5Or9(0, nullptr), 9);
  EXPECT_EQ(iSfXsBuildLayerNo13Or9(0, nullptr), 9);
}

}  // namespace
