// Removal slopes and rock following: the slope to the terrain, fill and cut removals, the rock line
// followed out to a point, the rock split off a slope and lines 3 and 4.
#include "calc/removalslopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "design/design.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::AddRegion;
using vnt_test::Box;
using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::MakeRegionSet;
using vnt_test::P;

SfCode Code(int major, int middle, int minor, int side) { return iSfCodeMakeSide(major, middle, minor, side); }

struct SurfGen {
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* group = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 0));
  ~SurfGen() { vSfSurfGenDelete(&list); }
};

TEST(SlopeToTerrain, FirstCategory6SurfaceWithoutWidthElse067) {
  double s = 0.0;
  EXPECT_EQ(dSfXsBuildSlopeToTerrain(nullptr, 2, 100.0, &s), 1.0);
  EXPECT_DOUBLE_EQ(s, 0.67);
  SurfGen gen;
  SfSurface* s601 = pSfSurfGroupAddSurface(gen.group, 60100);
  pSfSurfaceAddPoint(s601, 200.0, 2.0, -0.5);  // a width: not the slope to the terrain
  dSfXsBuildSlopeToTerrain(gen.group, 2, 100.0, &s);
  EXPECT_DOUBLE_EQ(s, 0.67);
  SfSurface* s602 = pSfSurfGroupAddSurface(gen.group, 60200);
  pSfSurfaceAddPoint(s602, 200.0, kSfUndefinedD, 0.4);
  dSfXsBuildSlopeToTerrain(gen.group, 2, 100.0, &s);
  EXPECT_DOUBLE_EQ(s, 0.4);
  dSfXsBuildSlopeToTerrain(gen.group, 1, 100.0, &s);  // nothing on the left
  EXPECT_DOUBLE_EQ(s, 0.67);

  // The excavation slope of the entry comes first.
  SfExcavSlope entry{};
  entry.excavLeft = entry.excavRight = kSfUndefinedD;
  vSfXsBuildExcavSlope(gen.group, &entry, 2, 100.0, &s);
  EXPECT_DOUBLE_EQ(s, 0.4);
  entry.excavRight = 0.3;
  vSfXsBuildExcavSlope(gen.group, &entry, 2, 100.0, &s);
  EXPECT_DOUBLE_EQ(s, 0.3);
}

// A section with design data; the ground body 99 has its top at 0, union 97 (soil without topsoil)
// its top at -1.
struct RemovalRoad {
  CalcSection cs;
  vnt_test::SetPtr set = MakeRegionSet();
  RemovalRoad() {
    vSfDbSetDesign(cs.db, SfDesignCreate());
    AddRegion(set.get(), 99, Box(-50, -20, 50, 0));
    AddRegion(set.get(), 97, Box(-50, -20, 50, -1));
  }
  // The fill slope falling 0.67 from the shoulder (4.5, h + 3) of a level road, onto the ground body
  // `ground` (region 99) and the unsuitable soil `soil` (region 97) removed in the mode, against the
  // side's rows expected afterwards.
  void ExpectFillFromShoulder(double h, const std::vector<GeoPoint2d>& ground, const std::vector<GeoPoint2d>& soil,
                              int mode, const std::vector<P>& rows) {
    set = MakeRegionSet();
    AddRegion(set.get(), 99, ground);
    AddRegion(set.get(), 97, soil);
    SfUnsuitableSoil unsuitable{};
    unsuitable.mode = mode;
    const float top = static_cast<float>(h + 3);
    Line line({{0, top}, {4.5f, top, 30000}});
    EXPECT_EQ(iSfXsBuildFillRemoval(cs.db, nullptr, &unsuitable, set.get(), line.At(1), cs.section, line.line, 2,
                                    -0.67, 70100, nullptr, nullptr, 0, 0),
              1);
    ExpectRows(line.line, rows, 2e-4f);
  }
};

SfTopsoilRemoval Topsoil(int fillCode, int cutCode) {
  SfTopsoilRemoval t{};
  t.fillCode = fillCode;
  t.cutCode = cutCode;
  t.minFillHeight = t.maxTerrainSlope = kSfUndefinedD;
  return t;
}

TEST(FillRemoval, TopsoilFillCode3SlopesToTheGroundAndStepsDownToUnion97) {
  RemovalRoad road;
  SfTopsoilRemoval topsoil = Topsoil(3, 0);
  Line line({{0, 3}, {5, 3, 30000}});
  EXPECT_EQ(iSfXsBuildFillRemoval(road.cs.db, &topsoil, nullptr, road.set.get(), line.At(1), road.cs.section,
                                  line.line, 2, -0.5, 60100, nullptr, nullptr, 1, 0),
            1);
  // On the ground at (11, 0), then straight down onto union 97 at -1.
  ExpectRows(line.line, {{0, 3}, {5, 3, 30000}, {11, 0, 60100}, {11.0002f, -1, Code(8, 1, 0, 2)}}, 1e-3f);

  // A slope end on the outline of union 97 needs no step.
  RemovalRoad flush;
  vYgPolygonsDelete(flush.set.release());
  flush.set = MakeRegionSet();
  AddRegion(flush.set.get(), 99, Box(-50, -20, 50, 0));
  AddRegion(flush.set.get(), 97, Box(-50, -20, 50, 0));
  Line line2({{0, 3}, {5, 3, 30000}});
  EXPECT_EQ(iSfXsBuildFillRemoval(flush.cs.db, &topsoil, nullptr, flush.set.get(), line2.At(1), flush.cs.section,
                                  line2.line, 2, -0.5, 60100, nullptr, nullptr, 1, 0),
            1);
  ExpectRows(line2.line, {{0, 3}, {5, 3, 30000}, {11, 0, 60100}}, 1e-3f);

  // A slope that never reaches the ground places nothing.
  Line up({{0, 3}, {5, 3, 30000}});
  EXPECT_EQ(iSfXsBuildFillRemoval(road.cs.db, &topsoil, nullptr, road.set.get(), up.At(1), road.cs.section, up.line,
                                  2, 0.5, 60100, nullptr, nullptr, 1, 0),
            0);
  EXPECT_EQ(up.Offsets(), (std::vector<float>{0, 5}));
}

TEST(FillRemoval, SlopeToTheTopsoilBottomWritesLine3) {
  // Topsoil removal in fill (code 1): union 96 is the soil below the topsoil (top at -1); the slope
  // from (5, 3) at -0.5 reaches it at (13, -1) and leaves the ground body at (11, 0).
  RemovalRoad road;
  AddRegion(road.set.get(), 96, Box(-50, -20, 50, -1));
  SfTopsoilRemoval topsoil = Topsoil(1, 0);
  Line line({{0, 3}, {5, 3, 30000}});
  EXPECT_EQ(iSfXsBuildFillRemoval(road.cs.db, &topsoil, nullptr, road.set.get(), line.At(1), road.cs.section,
                                  line.line, 2, -0.5, 60100, nullptr, nullptr, 1, 0),
            1);
  SfSectionLine* line3 = road.cs.Theo(3);
  ASSERT_TRUE(line3);
  ExpectRows(line3, {{11, 0, 60100}, {13, -1, 60100}}, 1e-3f);
  // N, then the rest up the slope to the terrain (0.67) back to the ground body.
  SfSectionPoint* n = line.At(2);
  ASSERT_TRUE(n);
  EXPECT_NEAR(n->offset, 13.0f, 1e-3f);
  EXPECT_EQ(iSfSectPtGetCode(n), 60100);
  SfSectionPoint* end = pSfSectLineGetLastPt(line.line);
  EXPECT_NEAR(end->height, 0.0f, 1e-3f);
  EXPECT_NEAR(end->offset, 13.0f + 1.0f / 0.67f, 1e-3f);
}

// Topsoil removal in fill with the removal's end kept (BUILDSETTINGS 0x100000), the topsoil 0.3 thick
// (union 96, and union 97, 0.3 under the ground body's top): the slope from (5, 3) at -0.5 leaves the
// ground at X (11, 0) and reaches the topsoil's bottom at N (11.6, -0.3); the slope to the terrain
// (0.67) from there comes back to the ground at E on the far flank of a peak (12.2, 1.0), and on its
// way follows the soil's top over the peak (12.2, 0.7). The line runs from X to E, and over the soil's
// top where that stands above the straight piece, crossing it at 11.951 and 12.401: a straight piece
// would pass 0.44 under the soil the removal leaves, and line 1 along the removal's bottom would stand
// above it. On a level ground the line is the straight piece. Both sides alike.
TEST(FillRemoval, TheKeptEndIsReachedOverTheRemovalsBottomFromWhereTheSlopeLeftTheGround) {
  const struct {
    const char* what;
    std::vector<GeoPoint2d> peak;  // the ground body's top right of the centre, between 0 and 50
    std::vector<P> right;          // the line outward of the shoulder
  } cases[] = {
      {"a peak",
       {{11.7, 0}, {12.2, 1.0}, {12.7, 0}},
       {{11, 0, 60100},
        {11.95135f, 0.20270f, 60101},
        {12.2f, 0.7f, 60102},
        {12.40077f, 0.29846f, 60103},
        {12.53633f, 0.32734f, Code(8, 9, 0, 2)}}},
      {"level", {}, {{11, 0, 60100}, {11.6f + 0.3f / 0.67f, 0, Code(8, 9, 0, 2)}}},
  };
  // The top at the depth under the ground body's, mirrored.
  auto body = [](const std::vector<GeoPoint2d>& peak, double depth) {
    std::vector<GeoPoint2d> top{{-50, -20}, {50, -20}, {50, -depth}};
    for (auto it = peak.rbegin(); it != peak.rend(); ++it) top.push_back({it->x, it->y - depth});
    for (const GeoPoint2d& g : peak) top.push_back({-g.x, g.y - depth});
    top.push_back({-50, -depth});
    return top;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemovalRoad road;
    vSfDesignSetBuildSetting(pSfDbGetDesign(road.cs.db), 0x100000, 1);
    road.set = MakeRegionSet();
    AddRegion(road.set.get(), 99, body(c.peak, 0.0));
    AddRegion(road.set.get(), 97, body(c.peak, 0.3));
    AddRegion(road.set.get(), 96, body(c.peak, 0.3));
    SfTopsoilRemoval topsoil = Topsoil(1, 0);
    const std::vector<P> shoulder{{0, 3}, {5, 3, 30000}};
    for (int side : {2, 1}) {
      SCOPED_TRACE(side);
      Line line(side == 2 ? shoulder : vnt_test::Mirrored(shoulder));
      SfSectionPoint* p = side == 2 ? line.At(1) : line.At(0);
      EXPECT_EQ(iSfXsBuildFillRemoval(road.cs.db, &topsoil, nullptr, road.set.get(), p, road.cs.section, line.line,
                                      side, -0.5, side == 2 ? 60100 : -60100, nullptr, nullptr, 1, 1),
                1);
      std::vector<P> want = shoulder;
      want.insert(want.end(), c.right.begin(), c.right.end());
      ExpectRows(line.line, side == 2 ? want : vnt_test::Mirrored(want), 1e-4f);
    }
  }
}

// Unsuitable soil removed in a step (mode 2) where there is none at the fill slope's foot: union 97
// is the ground body, rising 0.3 outward, and the slope from (4.5, 3) at -0.67 reaches both at
// (6.201, 1.860). The step up from there meets the ground where it starts, so it climbs nothing and
// goes, however single precision rounds the foot at the road's height.
TEST(FillRemoval, AStepFromAFootOnTheGroundClimbsNothingAtAnyHeight) {
  for (double h : {0.0, 798.0, 1000.0, 1500.0}) {
    SCOPED_TRACE(h);
    RemovalRoad road;
    const std::vector<GeoPoint2d> ground = {{-50, h - 30}, {50, h - 30}, {50, h + 15}, {-50, h - 15}};
    const float top = static_cast<float>(h + 3);
    road.ExpectFillFromShoulder(h, ground, ground, 2,
                                {{0, top}, {4.5f, top, 30000}, {6.20103f, static_cast<float>(h + 1.86031), 70100}});
  }
}

// A fill slope falling 0.67 from (4.5, 3) up on the ground meets the unsuitable soil where it reaches
// the ground's flat top, at (8.97761, 0); a millimetre on the ground starts to rise 1:1. The slope on to
// the ground starts on it and places nothing, at any height: the host reports the crossing at the start
// or not by how single precision rounds it, and without it the slope rising 0.67 would meet the ground's
// rise 3 mm on.
TEST(FillRemoval, ASlopeOnFromWhereTheUnsuitableSoilReachesTheGroundPlacesNothingAtAnyHeight) {
  for (int i = 0; i <= 60; ++i) {
    const double h = 25.013 * i;
    SCOPED_TRACE(h);
    RemovalRoad road;
    const double v = 4.5 + 3.0 / 0.67 + 0.001;  // where the ground starts to rise
    const float top = static_cast<float>(h + 3);
    road.ExpectFillFromShoulder(h, {{-50, h - 30}, {50, h - 30}, {50, h + 50 - v}, {v, h}, {-50, h}},
                                {{-50, h - 2}, {v, h - 2}, {v, h}, {-50, h}}, 1,
                                {{0, top}, {4.5f, top, 30000}, {8.97761f, static_cast<float>(h), 70100}});
  }
}

TEST(CutRemoval, StepsOntoTheGround) {
  RemovalRoad road;
  SfTopsoilRemoval topsoil = Topsoil(0, 2);
  // The side ends 1 below the terrain: the step up reaches it.
  Line below({{0, -3}, {5, -3, 30000}, {8, -1, 60100}});
  EXPECT_EQ(iSfXsBuildCutRemoval(nullptr, &topsoil, nullptr, road.set.get(), road.cs.section, below.line, 2, 0.5,
                                 nullptr),
            1);
  ExpectRows(below.line, {{0, -3}, {5, -3, 30000}, {8, -1, 60100}, {8.00001f, 0, Code(8, 1, 0, 2)}}, 1e-4f);
  // The side ends on the terrain: the step ends on the old outer point and goes.
  Line on({{0, -3}, {5, -3, 30000}, {8, 0, 60100}});
  EXPECT_EQ(iSfXsBuildCutRemoval(nullptr, &topsoil, nullptr, road.set.get(), road.cs.section, on.line, 2, 0.5, nullptr),
            0);
  EXPECT_EQ(on.Offsets(), (std::vector<float>{0, 5, 8}));
  // No ground above the end: the step does not move and goes.
  Line away({{0, -3}, {5, -3, 30000}, {80, -1, 60100}});
  EXPECT_EQ(iSfXsBuildCutRemoval(nullptr, &topsoil, nullptr, road.set.get(), road.cs.section, away.line, 2, 0.5,
                                 nullptr),
            0);
  EXPECT_EQ(away.Offsets(), (std::vector<float>{0, 5, 80}));

  // An unsuitable mode equal to the topsoil cut code: only the topsoil step is built.
  AddRegion(road.set.get(), 11, Box(-50, -20, 50, -0.5));
  SfUnsuitableSoil unsuitable{};
  unsuitable.mode = 2;
  Line both({{0, -3}, {5, -3, 30000}, {8, -1, 60100}});
  EXPECT_EQ(iSfXsBuildCutRemoval(nullptr, &topsoil, &unsuitable, road.set.get(), road.cs.section, both.line, 2, 0.5,
                                 nullptr),
            1);
  ExpectRows(both.line, {{0, -3}, {5, -3, 30000}, {8, -1, 60100}, {8.00001f, 0, Code(8, 1, 0, 2)}}, 1e-4f);
  // A different mode: first along the slope onto the unsuitable soil (8.01; the side ends on a slope
  // point, so its slope 0.5 is kept), then the topsoil step onto the ground (8.11).
  unsuitable.mode = 1;
  Line twice({{0, -3}, {5, -3, 30000}, {8, -1, 60100}});
  EXPECT_EQ(iSfXsBuildCutRemoval(nullptr, &topsoil, &unsuitable, road.set.get(), road.cs.section, twice.line, 2, 0.5,
                                 nullptr),
            1);
  ExpectRows(twice.line,
             {{0, -3}, {5, -3, 30000}, {8, -1, 60100}, {9, -0.5f, Code(8, 1, 0, 2)}, {9.00001f, 0, Code(8, 11, 0, 2)}},
             1e-4f);
}

// The side ends where its cut face meets the ground (rising 0.3 outward), and the slope 0.5 continued
// from there rises above the ground until a bump farther out: it meets the ground where it starts, so
// nothing is placed. As a single-precision point the end lies a few 1e-5 inside or above the ground at
// a height near 1000: the crossing reported there lies about 1e-4 out from the end, or there is none
// and the bump is the first crossing. Either way the side ends where it ended.
TEST(CutRemoval, ASlopeMeetingTheGroundWhereItStartsPlacesNothingAtAnyHeight) {
  for (double h : {0.0, 1000.0, 1500.0}) {
    for (float end : {8.0f, 8.25f}) {
      SCOPED_TRACE(testing::Message() << "height " << h << ", end " << end);
      RemovalRoad road;
      vYgPolygonsDelete(road.set.release());
      road.set = MakeRegionSet();
      AddRegion(road.set.get(), 99,
                {{-50, h - 30}, {50, h - 30}, {50, h + 15}, {12, h + 3.6}, {11, h + 8}, {10, h + 3}, {-50, h - 15}});
      SfTopsoilRemoval topsoil = Topsoil(0, 1);
      Line line({{0, static_cast<float>(h - 3)},
                 {5, static_cast<float>(h - 3), 30000},
                 {end, static_cast<float>(h + 0.3 * end), 60100}});
      EXPECT_EQ(iSfXsBuildCutRemoval(nullptr, &topsoil, nullptr, road.set.get(), road.cs.section, line.line, 2, 0.5,
                                     nullptr),
                0);
      EXPECT_EQ(line.Offsets(), (std::vector<float>{0, 5, end}));
    }
  }
}

TEST(FollowRock, SplicesTheRockLineWhenTheRockComesFirst) {
  // Rock with its top at -2 out to 10, falling to -3 at 14; the point's inner segment runs from (4, 0)
  // down to (20, -6) and meets the rock at 9.33.
  auto rockSet = [](double groundTop) {
    auto set = MakeRegionSet();
    AddRegion(set.get(), 6, {{-50, -30}, {50, -30}, {50, -3}, {14, -3}, {10, -2}, {-50, -2}});
    AddRegion(set.get(), 99, Box(-50, -30, 50, groundTop));
    return set;
  };
  // The ground reached first (its top at 0, at the inner point itself): nothing changes.
  auto early = rockSet(0.0);
  Line line({{0, 0}, {4, 0, 30000}, {20, -6, 50100}});
  EXPECT_EQ(boSfXsBuildFollowRock(line.line, line.At(2), 2, early.get()), 0);
  ExpectRows(line.line, {{0, 0}, {4, 0, 30000}, {20, -6, 50100}});
  // The ground below the rock (top at -5): the rock points from I out to P come in, from 5.99.51.
  auto late = rockSet(-5.0);
  EXPECT_EQ(boSfXsBuildFollowRock(line.line, line.At(2), 2, late.get()), 1);
  ExpectRows(line.line, {{0, 0}, {4, 0, 30000}, {10, -2, 59951}, {14, -3, 59952}, {20, -6, 59953}});
  // Without a rock region nothing is followed.
  auto none = MakeRegionSet();
  Line plain({{0, 0}, {4, 0, 30000}, {20, -6, 50100}});
  EXPECT_EQ(boSfXsBuildFollowRock(plain.line, plain.At(2), 2, none.get()), 0);
}

// The rock point found for I is the first at or outward of I's offset on its side; where the rock's
// run starts at it (no rock point inward of it) and P does not stand at it, the rock does not reach in
// under I and nothing is followed. Rock under the other side does not change that: the gap point that
// ends its run is no rock point. The slope from I (+-6, 0) reaches the rock's top at P (+-10, -2); the
// ground body lies lower (top at -5).
TEST(FollowRock, TheRockMustReachInUnderIOnEitherSideWhateverLiesUnderTheOther) {
  // A further lens of rock, a part of the rock polygon of its own.
  auto lens = [](GrPolygon* rock, double from, double to) {
    LiLineAddPInvisible(rock, nullptr, GeoPoint3d{from, -10, 0});
    for (const GeoPoint2d& c : std::vector<GeoPoint2d>{{to, -10}, {to, -2}, {from, -2}}) YgPolygonAddP2d(rock, nullptr, c);
  };
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> lenses;  // rock lenses, left to right (empty: one body)
    bool follows[2];                                // on the left, on the right
  } cases[] = {
      {"a body under both sides", {}, {true, true}},
      {"a lens beyond I under each side", {{-14, -8}, {8, 14}}, {false, false}},
      {"a lens beyond I under the left side", {{-14, -8}}, {false, false}},
      {"a lens beyond I under the right side", {{8, 14}}, {false, false}},
  };
  const std::vector<P> right{{0, 0}, {6, 0, Code(5, 1, 0, 2)}, {10, -2, Code(6, 1, 0, 2)}};
  const std::vector<P> followed{{0, 0}, {6, 0, Code(5, 1, 0, 2)}, {8, -2, Code(5, 99, 51, 2)},
                                {10, -2, Code(5, 99, 52, 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto set = MakeRegionSet();
    if (c.lenses.empty()) {
      AddRegion(set.get(), 6, {{-14, -10}, {14, -10}, {14, -2}, {8, -2}, {-8, -2}, {-14, -2}});
    } else {
      GrPolygon* rock = AddRegion(set.get(), 6, Box(c.lenses[0].first, -10, c.lenses[0].second, -2));
      for (size_t k = 1; k < c.lenses.size(); ++k) lens(rock, c.lenses[k].first, c.lenses[k].second);
    }
    AddRegion(set.get(), 99, Box(-50, -30, 50, -5));
    for (int side : {1, 2}) {
      SCOPED_TRACE(side);
      Line line(side == 2 ? right : vnt_test::Mirrored(right));
      SfSectionPoint* p = side == 2 ? line.At(2) : line.At(0);
      const bool follows = c.follows[side - 1];
      EXPECT_EQ(boSfXsBuildFollowRock(line.line, p, side, set.get()), follows ? 1 : 0);
      const std::vector<P>& want = follows ? followed : right;
      ExpectRows(line.line, side == 2 ? want : vnt_test::Mirrored(want));
    }
  }
}

TEST(RockUnderSlope, SplitsTheSlopeWhereItLeavesTheRock) {
  // The slope from I (10, 0) out to O (20, 5) passes from rock (top at 2) into soil (top at 4).
  auto set = MakeRegionSet();
  AddRegion(set.get(), 6, Box(-50, -30, 50, 2));
  AddRegion(set.get(), 1, Box(-50, -30, 50, 4));
  Line line({{0, 0}, {5, 0, 50100}, {10, 0, 60100}, {20, 5, 60200}});
  vSfXsBuildRockUnderSlope(nullptr, set.get(), nullptr, line.line, 2);
  // I moves to the soil crossing (18, 4); R at the rock crossing (14, 2) goes in before it with the
  // next code after I''s; the rock line has no point in between.
  ExpectRows(line.line, {{0, 0}, {5, 0, 50100}, {14, 2, Code(5, 99, 51, 2)}, {18, 4, 60100}, {20, 5, 60200}}, 1e-4f);
}

// With rock points between I' and R, those go in between them on either side: the line keeps running
// outward, I' - rock points - R - I - O, mirrored on the left.
TEST(RockUnderSlope, RockPointsGoInBetweenIPrimeAndROnBothSides) {
  auto set = MakeRegionSet();
  AddRegion(set.get(), 6, {{-50, -30}, {50, -30}, {50, 2}, {12, 2}, {8, 1}, {-8, 1}, {-12, 2}, {-50, 2}});
  AddRegion(set.get(), 1, Box(-50, -30, 50, 4));
  const std::vector<P> right = {{0, 0}, {5, 0, 50100}, {10, 0, 60100}, {20, 5, 60200}};
  const std::vector<P> want = {{0, 0},
                               {5, 0, 50100},
                               {8, 1, Code(5, 99, 51, 2)},
                               {12, 2, Code(5, 99, 52, 2)},
                               {14, 2, Code(5, 99, 53, 2)},
                               {18, 4, 60100},
                               {20, 5, 60200}};
  for (int side : {2, 1}) {
    SCOPED_TRACE(side);
    Line line(side == 2 ? right : vnt_test::Mirrored(right));
    vSfXsBuildRockUnderSlope(nullptr, set.get(), nullptr, line.line, side);
    ExpectRows(line.line, side == 2 ? want : vnt_test::Mirrored(want), 1e-4f);
  }
}

// The slope from I (10, 0) out to O (20, 5) leaves the soil (top 0.5) at 11, comes back into it where
// the soil rises to 6 (at (14.667, 2.333), the soil's last crossing) and then passes through a rock step
// standing up from 0 to 4.5 between 15.8 and 16.2, leaving the rock at (19, 4.5). From there to O it
// runs in soil: I goes to where the slope leaves the rock, which R stands for, and line 0 runs
// outward along the rock to R and on to O, not back inward from R to the soil's crossing and out
// again. Both sides alike, where they lie and raised.
TEST(RockUnderSlope, ASoilCrossingInwardOfTheRockCrossingFoldsNothing) {
  for (double shift : {0.0, 1500.0}) {
    SCOPED_TRACE(testing::Message() << "heights " << shift);
    const auto at = [shift](double offset, double height) { return GeoPoint2d{offset, height + shift}; };
    const auto row = [shift](double offset, double height, SfCode code = 0) {
      return P{static_cast<float>(offset), static_cast<float>(height + shift), code};
    };
    auto set = MakeRegionSet();
    AddRegion(set.get(), 6,
              {at(-50, -30), at(50, -30), at(50, 4.5), at(16.2, 4.5), at(15.8, 0), at(-15.8, 0), at(-16.2, 4.5),
               at(-50, 4.5)});
    AddRegion(set.get(), 1,
              {at(-50, -30), at(50, -30), at(50, 6), at(16, 6), at(14, 0.5), at(-14, 0.5), at(-16, 6), at(-50, 6)});
    const std::vector<P> right = {row(0, 0), row(5, 0, 50100), row(10, 0, 60100), row(20, 5, 60200)};
    const std::vector<P> want = {row(0, 0),
                                 row(5, 0, 50100),
                                 row(15.8, 0, Code(5, 99, 51, 2)),
                                 row(16.2, 4.5, Code(5, 99, 52, 2)),
                                 row(19, 4.5, Code(5, 99, 53, 2)),
                                 row(20, 5, 60200)};
    for (int side : {2, 1}) {
      SCOPED_TRACE(side);
      Line line(side == 2 ? right : vnt_test::Mirrored(right));
      vSfXsBuildRockUnderSlope(nullptr, set.get(), nullptr, line.line, side);
      ExpectRows(line.line, side == 2 ? want : vnt_test::Mirrored(want), 5e-4f);
    }
  }
}

TEST(RockAbove, RockHigherThanTheDepth) {
  auto set = MakeRegionSet();
  AddRegion(set.get(), 6, Box(-50, 3, 50, 10));
  Line pts({{0, 0}, {0, 8}});
  EXPECT_EQ(boSfXsBuildRockAbove(set.get(), 2.0, pts.At(0)), 1);  // rock 3 above
  EXPECT_EQ(boSfXsBuildRockAbove(set.get(), 3.5, pts.At(0)), 0);
  EXPECT_EQ(boSfXsBuildRockAbove(nullptr, 0.0, pts.At(0)), 0);
}

TEST(SurfaceSlopesFromRock, SlopeAOnAShortStretchWithARockSlope) {
  struct Case {
    bool rockSlope;
    std::vector<double> slopes;  // of the points the surface gets, all at the section's chainage
  } cases[] = {{true, {0.2, 0.2}}, {false, {1.5}}};
  for (const Case& c : cases) {
    CalcSection cs;
    cs.Add(lSfLayerIdMake(2, 1), {{-50, 0}, {50, 0}});
    if (c.rockSlope) cs.AddTheo(0, {{0, 2}, {5, 2, 30000}, {7, 1, 40000}, {9, 3, 50100}});
    else cs.AddTheo(0, {{0, 2}, {5, 2, 30000}, {7, 1, 40000}, {9, 3, 70100}});
    SurfGen gen;
    SfSurface* surface = pSfSurfGroupAddSurface(gen.group, 50100);
    pSfSurfaceAddPoint(surface, 0.0, 1.0, 9.0);  // cleared first
    vSfXsBuildSurfaceSlopesFromRock(cs.db, surface, 1.0, 20.0, 0.2, 1.5);
    std::vector<double> slopes;
    for (const SfSurfPoint* p = pSfSurfaceFirstPoint(surface); p; p = pSfSurfPointNext(p)) {
      EXPECT_DOUBLE_EQ(p->chainage, 100.0);
      EXPECT_EQ(p->width, kSfUndefinedD);
      slopes.push_back(p->slope);
    }
    EXPECT_EQ(slopes, c.slopes);
  }
}

TEST(UnsuitableUnderDitch, Lines3And4FromTheDitchBottom) {
  // The ditch bottom (7, -2) lies in unsuitable soil (top -1) over soil without it (top -4).
  RemovalRoad road;
  AddRegion(road.set.get(), 11, Box(-50, -20, 50, -1));
  vYgPolygonsDeleteLine(road.set.get(), vnt_test::FindRegion(road.set.get(), 97));
  AddRegion(road.set.get(), 97, Box(-50, -20, 50, -4));
  Line line({{0, 0}, {5, 0, 30000}, {7, -2, 40100}, {9, -2, 40200}});
  vSfXsBuildUnsuitableUnderDitch(road.cs.db, road.set.get(), nullptr, road.cs.section, line.line, 2, nullptr);
  // Down the ditch slope to union 97 at (9, -4), then up the slope to the terrain (0.67) to the ground.
  ASSERT_TRUE(road.cs.Theo(3));
  ExpectRows(road.cs.Theo(3), {{7, -2, 40100}, {9, -4, 40100}});
  ASSERT_TRUE(road.cs.Theo(4));
  ExpectRows(road.cs.Theo(4), {{9, -4, 40100}, {9 + 4 / 0.67f, 0, 40100}}, 1e-3f);
  // A ditch bottom outside the unsuitable soil: nothing.
  RemovalRoad dry;
  AddRegion(dry.set.get(), 11, Box(-50, -20, 50, -3));
  Line line2({{0, 0}, {5, 0, 30000}, {7, -2, 40100}, {9, -2, 40200}});
  vSfXsBuildUnsuitableUnderDitch(dry.cs.db, dry.set.get(), nullptr, dry.cs.section, line2.line, 2, nullptr);
  EXPECT_EQ(dry.cs.Theo(3), nullptr);
}

TEST(RemovalLines, SpliceAlongAPolygon) {
  // The segment (0, 0)-(10, 0) crosses the polygon at 2 and 8; its outline (2, 1), (5, 3), (8, 1) comes
  // in between the crossings, coded on from 8.00.51.
  auto polygon = vnt_test::MakePolygon({{2, -5}, {8, -5}, {8, 1}, {5, 3}, {2, 1}});
  Line outline({{2, 1}, {5, 3}, {8, 1}});
  Line line({{0, 0}, {10, 0, 80100}});
  const SfCode c = Code(8, 0, 51, 2);
  vSfXsBuildSpliceAlongPolygon(polygon.get(), outline.line, line.line, line.At(0), line.At(1), 2, c);
  ExpectRows(line.line, {{0, 0}, {2, 0, c}, {5, 3, c + 1}, {8, 1, c + 2}, {8, 0, c + 3}, {10, 0, 80100}});
  // A segment that does not cross twice is left alone.
  Line miss({{20, 0}, {30, 0, 80100}});
  vSfXsBuildSpliceAlongPolygon(polygon.get(), outline.line, miss.line, miss.At(0), miss.At(1), 2, c);
  EXPECT_EQ(miss.Offsets(), (std::vector<float>{20, 30}));
  // Nor is one that passes half a millimetre over the outline's top vertex (5, 3), within the crossing's
  // reach, and outside the polygon on both stretches: it only grazes the polygon, and taking the outline
  // from the vertex on would draw the line down to (8, 1) and back up to b. Both sides alike, where it
  // lies and raised by 900.
  for (const float lift : {0.0f, 900.0f}) {
    for (const int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "side " << side << ", raised by " << lift);
      const float k = side == 1 ? -1.0f : 1.0f;
      auto mirrored = vnt_test::MakePolygon(
          {{k * 2, lift - 5}, {k * 8, lift - 5}, {k * 8, lift + 1}, {k * 5, lift + 3}, {k * 2, lift + 1}});
      Line top(side == 1 ? std::vector<P>{{-8, lift + 1}, {-5, lift + 3}, {-2, lift + 1}}
                         : std::vector<P>{{2, lift + 1}, {5, lift + 3}, {8, lift + 1}});
      const float h = lift + 3.0005f;
      Line graze(side == 1 ? std::vector<P>{{-10, h, -80100}, {0, h}} : std::vector<P>{{0, h}, {10, h, 80100}});
      SfSectionPoint* a = graze.At(side == 1 ? 1 : 0);
      SfSectionPoint* b = graze.At(side == 1 ? 0 : 1);
      vSfXsBuildSpliceAlongPolygon(mirrored.get(), top.line, graze.line, a, b, side, side == 1 ? -c : c);
      EXPECT_EQ(graze.Offsets(), (side == 1 ? std::vector<float>{-10, 0} : std::vector<float>{0, 10}));
    }
  }
}

// A segment from a to b ending on a vertical side of the polygon: the side at the section's edge, or the
// face of a step down of the ground. The outline, coming in from the segment's first crossing, reaches
// the side at its top and runs down it to b's height, where it meets the segment's end: the side's
// points below that (its foot, a vertex on its face) lie beyond, and the line does not go down to them
// and back up to b.
// - At the edge, the segment from (0, 0) to b (+-10, 0) runs into the polygon at (+-2, 0): the splice
//   takes the side's top (+-10, 3) too.
// - At a step down at +-8, the segment from a (+-6, 0.3) under the ground's top to b (+-8, 0.8) on the
//   step's face runs inside the polygon and meets it only at b; b's crossing goes in next to a, and the
//   splice leaves out the face's top (+-8, 1), at the crossing's offset. The face goes straight down to
//   its foot (+-8, -1), or passes a vertex at (+-8, 0.5) on the way (where the rock steps under the soil).
// A segment from a to b starting its way along the polygon on a vertical side: its first crossing lies
// on the face of a step up, and the rest of the face lies beyond it along the outline. The splice goes
// up the face to the step's top before it leaves the crossing's offset; straight on from the crossing,
// it would cut under the step's top. The step stands at +-8 from 0 to 3, the segment runs from (+-6, 1)
// above the ground level into it, crossing the face at (+-8, 1).
// Both sides alike, where it lies and raised by 1500.
TEST(RemovalLines, SpliceAlongAPolygonMeetingAVerticalSide) {
  const SfCode c = Code(8, 0, 51, 2);
  const SfCode n = Code(7, 1, 0, 2);
  const struct {
    const char* what;
    std::vector<std::pair<float, float>> ring;
    std::vector<P> outline, line, expected;  // the right side's, left to right
  } cases[] = {
      {"the side at the section's edge",
       {{2, -5}, {10, -5}, {10, 3}, {5, 3}, {2, 1}},
       {{2, 1}, {5, 3}, {10, 3}, {10, -5}},
       {{0, 0}, {10, 0, 80100}},
       {{0, 0}, {2, 0, c}, {5, 3, c + 1}, {10, 3, c + 2}, {10, 0, c + 3}, {10, 0, 80100}}},
      {"a step down straight to its foot",
       {{5, -3}, {12, -3}, {12, -0.5f}, {8, -1}, {8, 1}, {5, 0}},
       {{5, 0}, {8, 1}, {8, -1}, {12, -0.5f}},
       {{6, 0.3f, n}, {8, 0.8f, 80100}},
       {{6, 0.3f, n}, {8, 0.8f, n + 1}, {8, 0.8f, 80100}}},
      {"a step down past a vertex on its face",
       {{5, -3}, {12, -3}, {12, -0.5f}, {8, -1}, {8, 0.5f}, {8, 1}, {5, 0}},
       {{5, 0}, {8, 1}, {8, 0.5f}, {8, -1}, {12, -0.5f}},
       {{6, 0.3f, n}, {8, 0.8f, 80100}},
       {{6, 0.3f, n}, {8, 0.8f, n + 1}, {8, 0.8f, 80100}}},
      {"from the face of a step up",
       {{0, -5}, {20, -5}, {20, 3}, {8, 3}, {8, 0}, {0, 0}},
       {{0, 0}, {8, 0}, {8, 3}, {20, 3}},
       {{6, 1, n}, {15, 1, 80100}},
       {{6, 1, n}, {8, 1, c}, {8, 3, c + 1}, {15, 1, c + 2}}},
  };
  for (const auto& k : cases) {
    for (const float lift : {0.0f, 1500.0f}) {
      for (const int side : {1, 2}) {
        SCOPED_TRACE(testing::Message() << k.what << ", side " << side << ", raised by " << lift);
        const float sign = side == 1 ? -1.0f : 1.0f;
        std::vector<GeoPoint2d> corners;
        for (const auto& [x, y] : k.ring) corners.push_back({sign * x, y + lift});
        auto polygon = vnt_test::MakePolygon(corners);
        auto mirrored = [&](const std::vector<P>& rows) {
          std::vector<P> out;
          for (const P& p : rows) out.push_back({sign * p.offset, p.height + lift, side == 1 ? -p.code : p.code});
          if (side == 1) std::reverse(out.begin(), out.end());
          return out;
        };
        Line outline(mirrored(k.outline));
        Line line(mirrored(k.line));
        SfSectionPoint* a = line.At(side == 1 ? 1 : 0);
        SfSectionPoint* b = line.At(side == 1 ? 0 : 1);
        vSfXsBuildSpliceAlongPolygon(polygon.get(), outline.line, line.line, a, b, side, side == 1 ? -c : c);
        ExpectRows(line.line, mirrored(k.expected), 1e-3f);
      }
    }
  }
}

// A piece of line 4 from a on the edge of union 97 (rising 0.7 to its vertex V (+-7, 0)) 1.7 mm out to
// V, and on at 0.67 to b above the next edge (rising 0.5): the segment meets the polygon once, at V.
// The stretch from a to V runs along the edge, so the stretch from V to b tells what V stands for: it
// runs outside the polygon, so V is where the piece leaves it and comes in after a with a's code moved
// one on, b keeping its own. On the left the piece ends with a gap point at a's offset, nearer the
// halfway point than a line's height reading reaches; both sides alike.
TEST(RemovalLines, APieceAlongThePolygonsEdgeToItsVertexOnBothSides) {
  RemovalRoad road;
  vYgPolygonsDeleteLine(road.set.get(), vnt_test::FindRegion(road.set.get(), 97));
  const float bx = 7.1935f, by = 0.67f * 0.1935f, ax = 6.9983f, ay = 0.7f * (6.9983f - 7.0f);
  AddRegion(road.set.get(), 97,
            {{-50, -20}, {50, -20}, {50, 1}, {9, 1}, {7, 0}, {6, -0.7}, {-6, -0.7}, {-7, 0}, {-9, 1}, {-50, 1}});
  Line pts({{-bx, by, -80100}, {-ax, ay, -70100}, {ax, ay, 70100}, {bx, by, 80100}});
  vSfXsBuildAddLine4Pts(road.cs.db, road.cs.section, nullptr, pts.At(2), pts.At(3), 2, road.set.get());
  vSfXsBuildAddLine4Pts(road.cs.db, road.cs.section, nullptr, pts.At(1), pts.At(0), 1, road.set.get());
  ExpectRows(road.cs.Theo(4), {{-bx, by, -80100},
                               {-7, 0, -70101},
                               {-ax, ay, -70100},
                               {-ax, G},
                               {ax, ay, 70100},
                               {7, 0, 70101},
                               {bx, by, 80100}},
             1e-5f);
}

TEST(RemovalLines, PiecesOfLines3And4) {
  RemovalRoad road;
  Line pts({{-9, 0, -60100}, {-5, -2, -60200}, {5, -2, 60200}, {9, 0, 60100}});
  vSfXsBuildAddLine3Pts(road.cs.db, road.cs.section, nullptr, pts.At(3), pts.At(2), 2);
  vSfXsBuildAddLine3Pts(road.cs.db, road.cs.section, nullptr, pts.At(1), pts.At(0), 1);
  // The left piece ends with a gap point at a's offset.
  ExpectRows(road.cs.Theo(3), {{-9, 0, -60100}, {-5, -2, -60200}, {-5, G}, {9, 0, 60100}, {5, -2, 60200}});
}

}  // namespace
