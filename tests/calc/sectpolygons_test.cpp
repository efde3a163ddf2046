// Section area polygons: line and corridor polygons, group merging by priority, the pipe group and
// joined lines.
#include "calc/sectpolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "calc/pipes.h"
#include "calc/planlayer.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "support/piperoad.h"
#include "support/sectlines.h"
#include "support/testlines.h"

namespace {

using vnt_test::G;
using vnt_test::P;
using vnt_test::Sect;

using vnt_test::PolyPtr;
using vnt_test::SetPtr;

struct Vertex {
  double x, y;
  bool invisible;
};

std::vector<Vertex> Vertices(const GrPolygon* polygon) {
  std::vector<Vertex> out;
  for (const GrElm* e = YgElmGetFirst(polygon); e; e = YgElmGetNext(e)) {
    const GeoPoint2d* p = pYgElmGetP2d(polygon, e);
    out.push_back({p->x, p->y, YgElmGetType(e) == kGrElmInvisible});
  }
  return out;
}

std::vector<long> Ids(const GrPolygonSet* set) {
  std::vector<long> out;
  for (const GrPolygon* p = YgPolygonsGetFirst(set); p; p = YgPolygonsGetNext(set, p)) out.push_back(lYgPolygonGetID(p));
  return out;
}

long Code(int kind, int number) { return iSfLayerIdToCode(lSfLayerIdMake(kind, number)); }

bool Inside(const GrPolygon* polygon, double x, double y) {
  return boYgPolygonCheckPointInside(polygon, GeoPoint2d{x, y});
}

TEST(LinePolygon, BelowAboveAndGaps) {
  const GeoBox2d box{-10.0, 0.0, 10.0, 20.0};
  struct Case {
    const char* name;
    std::vector<P> rows;
    int below, closeBottom;
    double area;
    std::vector<GeoPoint2d> inside, outside;
  };
  const std::vector<Case> cases = {
      {"below, closed at the bottom", {{-5, 10}, {5, 10}}, 1, 1, 100.0, {{0, 5}}, {{0, 15}, {-7, 5}}},
      {"above reaches the box's left edge along the top", {{-5, 10}, {5, 10}}, 0, 0, 100.0, {{0, 15}}, {{0, 5}}},
      {"a gap drops the body to the bottom", {{-5, 10}, {-1, 10}, {0, G}, {1, 10}, {5, 10}}, 1, 1, 80.0,
       {{-3, 5}, {3, 5}}, {{0, 5}}},
      {"cut at both box edges", {{-20, 10}, {20, 10}}, 1, 1, 200.0, {{-9, 5}, {9, 5}}, {{0, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vnt_test::Line line(c.rows);
    PolyPtr polygon(YgPolygonCreate(0, kGrElmDataMin, 0));
    ASSERT_TRUE(boSfPlanLinePolygon(polygon.get(), line.line, box, c.below, c.closeBottom));
    EXPECT_NEAR(dYgPolygonRegionArea(polygon.get(), kGrFillEvenOdd), c.area, 1e-6);
    for (const GeoPoint2d& p : c.inside) EXPECT_TRUE(Inside(polygon.get(), p.x, p.y)) << p.x << " " << p.y;
    for (const GeoPoint2d& p : c.outside) EXPECT_FALSE(Inside(polygon.get(), p.x, p.y)) << p.x << " " << p.y;
    const std::vector<Vertex> v = Vertices(polygon.get());
    ASSERT_FALSE(v.empty());
    if (c.below) {
      // every edge along the bottom is invisible, the others are not
      for (size_t i = 0; i < v.size(); ++i) {
        const Vertex& next = v[(i + 1) % v.size()];
        EXPECT_EQ(v[i].invisible, v[i].y == 0.0 && next.y == 0.0) << i;
      }
    } else {
      EXPECT_EQ(v.front().x, -10.0);
      EXPECT_EQ(v.front().y, 20.0);
    }
  }

  // The first case exactly: the vertical at the line's first offset, then along the line.
  vnt_test::Line line({{-5, 10}, {5, 10}});
  PolyPtr polygon(YgPolygonCreate(0, kGrElmDataMin, 0));
  ASSERT_TRUE(boSfPlanLinePolygon(polygon.get(), line.line, box, 1, 1));
  const std::vector<Vertex> v = Vertices(polygon.get());
  ASSERT_EQ(v.size(), 4u);
  const double want[4][2] = {{-5, 0}, {-5, 10}, {5, 10}, {5, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, want[i][0]);
    EXPECT_EQ(v[i].y, want[i][1]);
  }

  // A line of fewer than two defined points fills nothing.
  vnt_test::Line single({{0, 1}});
  PolyPtr empty(YgPolygonCreate(0, kGrElmDataMin, 0));
  EXPECT_FALSE(boSfPlanLinePolygon(empty.get(), single.line, box, 1, 1));
}

TEST(CorridorPolygon, SideFlagsChooseWhichWayTheBoxGrows) {
  vnt_test::Line line({{-5, 10}, {5, 12}});
  struct Case {
    int sideA, sideB;
    double minY, maxY;
  };
  // both: below the line, 3 further down; none: above the line, 3 further up; one: the box grows both
  // ways (closed at the bottom, the area above the line reaches the widened top beside the line).
  const Case cases[] = {{1, 1, 7.0, 12.0}, {0, 1, 7.0, 15.0}, {1, 0, 10.0, 15.0}, {0, 0, 10.0, 15.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sideA << c.sideB);
    PolyPtr polygon(SfPlanCorridorPolygon(nullptr, line.line, c.sideA, c.sideB, 3.0, 2.0));
    ASSERT_TRUE(polygon);
    GeoBox2d e;
    vLiLineCalcExtent(polygon.get(), &e);
    EXPECT_NEAR(e.minY, c.minY, 1e-9);
    EXPECT_NEAR(e.maxY, c.maxY, 1e-9);
  }
  // The upward box reaches the widened left edge along its top.
  PolyPtr above(SfPlanCorridorPolygon(nullptr, line.line, 0, 0, 3.0, 2.0));
  GeoBox2d e;
  vLiLineCalcExtent(above.get(), &e);
  EXPECT_NEAR(e.minX, -7.0, 1e-9);
  EXPECT_NEAR(e.maxX, 7.0, 1e-9);

  EXPECT_EQ(SfPlanCorridorPolygon(nullptr, nullptr, 1, 1, 3.0, 0.0), nullptr);
  vnt_test::Line gapsOnly({{0, G}, {1, G}});
  EXPECT_EQ(SfPlanCorridorPolygon(nullptr, gapsOnly.line, 1, 1, 3.0, 0.0), nullptr);
}

// A line standing vertically at either end (a drop at each end of a mirrored surface): the corridor
// polygon above it and the one below it keep each piece whole, the one at the line's start as the
// one at its end, so that a mirrored line gives a mirrored polygon and the searches along the polygon
// meet the same points on both sides.
TEST(CorridorPolygon, AVerticalPieceAtEitherEndIsKeptAlike) {
  struct Case {
    const char* what;
    std::vector<P> rows;
    int sides;  // both side flags
  };
  const Case cases[] = {
      {"above a line dropping at its ends", {{-5, 8}, {-5, 10}, {0, 11}, {5, 10}, {5, 8}}, 0},
      {"above a line rising at its ends", {{-5, 12}, {-5, 10}, {0, 11}, {5, 10}, {5, 12}}, 0},
      {"below a line rising at its ends", {{-5, 10}, {-5, 8}, {0, 7}, {5, 8}, {5, 10}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vnt_test::Line line(c.rows);
    PolyPtr polygon(SfPlanCorridorPolygon(nullptr, line.line, c.sides, c.sides, 3.0, 0.0));
    ASSERT_TRUE(polygon);
    const std::vector<Vertex> v = Vertices(polygon.get());
    auto has = [&](double x, double y) {
      return std::any_of(v.begin(), v.end(), [&](const Vertex& w) { return w.x == x && w.y == y; });
    };
    for (const P& r : c.rows) EXPECT_TRUE(has(r.offset, r.height)) << r.offset << " " << r.height;
    for (const Vertex& w : v) EXPECT_TRUE(has(-w.x, w.y)) << w.x << " " << w.y;
  }
}

TEST(AreaPolygons, GroupsMergeByPriority) {
  const SfLayerId a = lSfLayerIdMake(2, 1), b = lSfLayerIdMake(2, 2);
  std::unique_ptr<SfLayerNameList, void (*)(SfLayerNameList*)> names(SfLayerNamesCreate(), [](SfLayerNameList* l) {
    vSfLayerNamesFree(&l);
  });
  vSfLayerNameSetPriority(pSfLayerNamesSetName(names.get(), a, "first"), 1);
  vSfLayerNameSetPriority(pSfLayerNamesSetName(names.get(), b, "second"), 2);

  Sect sect;
  sect.Add(a, {{-20, 10}, {0, 10}});
  sect.Add(b, {{-10, 12}, {20, 12}});
  SetPtr set(SfPlanAreaPolygons(sect.s, 2, names.get()));
  ASSERT_TRUE(set);
  ASSERT_EQ(Ids(set.get()), std::vector<long>{Code(2, 1)});
  const GrPolygon* group = YgPolygonsGetFirst(set.get());
  // Where the first priority has ground, the second loses its strip: 10 high, not 12.
  EXPECT_TRUE(Inside(group, -5, 9.5));
  EXPECT_FALSE(Inside(group, -5, 11));
  EXPECT_TRUE(Inside(group, 5, 11.5));
  EXPECT_FALSE(Inside(group, 5, 12.5));
  // 500 below the lowest line (10): 20 * 500 + 20 * 502.
  EXPECT_NEAR(dYgPolygonRegionArea(group, kGrFillEvenOdd), 20 * 500.0 + 20 * 502.0, 1e-6);

  // Without layer names both have priority 0 and simply unite.
  SetPtr plain(SfPlanAreaPolygons(sect.s, 2, nullptr));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(Inside(YgPolygonsGetFirst(plain.get()), -5, 11));

  // A layer of PRIORITY -1 never reaches a group.
  vSfLayerNameSetPriority(pSfLayerNamesFind(names.get(), b), -1);
  SetPtr kept(SfPlanAreaPolygons(sect.s, 2, names.get()));
  ASSERT_TRUE(kept);
  EXPECT_FALSE(Inside(YgPolygonsGetFirst(kept.get()), 5, 5));

  // No lines of the kind: none.
  EXPECT_EQ(SfPlanAreaPolygons(sect.s, 4, names.get()), nullptr);
  // Theoretical kinds are not merged: one polygon per line.
  SetPtr theo(SfPlanKindPolygons(sect.s, 2, nullptr, 1, 1));
  vSfPlanMergeGroups(theo.get(), 1, GeoBox2d{-20, -500, 20, 500}, kGrClipUnion, nullptr);
  EXPECT_EQ(Ids(theo.get()), (std::vector<long>{Code(2, 1), Code(2, 2)}));
}

TEST(GroupPolygons, PipeGroupGivesThePipeCircles) {
  vnt_test::PipeRoad road;
  SfChainDataLine* run = road.Run(100);
  road.Node(run, 90, -2.0, {{kSfPipeFieldLevelOut, 10.0}});
  road.Node(run, 110, -2.0, {{kSfPipeFieldLevelIn, 10.0}, {kSfPipeFieldDimension, 0.6}});
  vnt_test::StandaloneSection section(road, 100.0);

  SetPtr set(SfPlanGroupPolygons(road.db, section.s, lSfPlanPipeGroupId(), nullptr, nullptr, 1, nullptr,
                                 &road.registry));
  ASSERT_TRUE(set);
  ASSERT_EQ(iYgPolygonsGetCount(set.get()), 1);
  const GrPolygon* circle = YgPolygonsGetFirst(set.get());
  EXPECT_TRUE(Inside(circle, 2.0, 10.0));
  EXPECT_FALSE(Inside(circle, 2.0, 10.5));
  EXPECT_NEAR(dYgPolygonRegionArea(circle, kGrFillEvenOdd), 3.14159265 * 0.09, 0.01);

  // The one-polygon form gives the same circle; a wider width filter leaves nothing.
  PolyPtr one(SfPlanGroupPolygon(road.db, section.s, lSfPlanPipeGroupId(), nullptr, nullptr, 1, kGrClipUnion,
                                 nullptr, &road.registry));
  ASSERT_TRUE(one);
  EXPECT_TRUE(Inside(one.get(), 2.0, 10.0));
  SfMassTypeLayer wide{};
  wide.value = 0.7f;
  GeoBox2d box{-50, -500, 50, 500};
  EXPECT_EQ(SfPlanGroupPolygons(road.db, section.s, lSfPlanPipeGroupId(), &wide, &box, 1, nullptr, &road.registry),
            nullptr);
}

TEST(GroupPolygons, PhysicalGroupCoversItsBlock) {
  Sect sect;
  sect.Add(lSfLayerIdMake(2, 1), {{-10, 10}, {0, 10}});
  sect.Add(lSfLayerIdMake(2, 3), {{0, 8}, {10, 8}});
  sect.Add(lSfLayerIdMake(2, 6), {{-10, 20}, {10, 20}});  // rock, not in group 80
  PolyPtr one(SfPlanGroupPolygon(nullptr, sect.s, lSfLayerIdMake(2, 80), nullptr, nullptr, 1, kGrClipUnion, nullptr));
  ASSERT_TRUE(one);
  EXPECT_TRUE(Inside(one.get(), -5, 9));
  EXPECT_TRUE(Inside(one.get(), 5, 7));
  EXPECT_FALSE(Inside(one.get(), 5, 9));
}

TEST(JoinedLine, StartLineThenTheOtherReversed) {
  Sect sect;
  const SfLayerId ids[2] = {lSfLayerIdMake(1, 1), lSfLayerIdMake(1, 2)};
  sect.Add(ids[0], {{-5, 0}, {0, 0}});
  sect.Add(ids[1], {{0, 1}, {5, 1}});
  auto points = [](const GrLine* line) {
    std::vector<GeoPoint2d> out;
    for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) out.push_back(*pLiElmGetP2d(line, e));
    return out;
  };
  struct Case {
    SfLayerId start;
    int count;
    std::vector<GeoPoint2d> want;
  };
  const Case cases[] = {
      {ids[1], 2, {{0, 1}, {5, 1}, {0, 0}, {-5, 0}}},
      {ids[0], 2, {{-5, 0}, {0, 0}, {5, 1}, {0, 1}}},
      {ids[1], 1, {{-5, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GrLine, void (*)(GrLine*)> line(SfPlanJoinedLine(sect.s, ids, c.count, c.start), vLiLineDelete);
    ASSERT_TRUE(line);
    const std::vector<GeoPoint2d> got = points(line.get());
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.want[i].x);
      EXPECT_EQ(got[i].y, c.want[i].y);
    }
  }
  EXPECT_EQ(SfPlanJoinedLine(sect.s, ids, 0, ids[0]), nullptr);
  const SfLayerId missing[2] = {lSfLayerIdMake(1, 7), lSfLayerIdMake(1, 2)};
  std::unique_ptr<GrLine, void (*)(GrLine*)> second(SfPlanJoinedLine(sect.s, missing, 2, missing[0]), vLiLineDelete);
  ASSERT_TRUE(second);
  EXPECT_EQ(points(second.get()).front().y, 1.0);
}

}  // namespace
