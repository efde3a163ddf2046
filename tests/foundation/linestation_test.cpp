// Points at stations and stations of points along host lines.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/linestation.h"
#include "foundation/linewalk.h"
#include "vx2gr.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUndef = -99999.0;

GrLine* MakeLine(std::initializer_list<std::pair<double, double>> pts, bool polygon = false) {
  GrLine* line = polygon ? YgPolygonCreate(0, 0, 0) : LiLineCreate(0, 0, 0);
  double z = 0.0;
  for (const auto& [x, y] : pts) LiLineAddP(line, nullptr, GeoPoint3d{x, y, z++});
  return line;
}

GrElm* Nth(const GrLine* line, int n) {
  GrElm* e = LiElmGetFirst(line);
  while (e && n-- > 0) e = LiElmGetNext(e);
  return e;
}

// An L-shaped open line: 10 east, then 10 north (a left turn of a quarter circle). Length 20.
class LStation : public ::testing::Test {
 protected:
  void SetUp() override { line = MakeLine({{0, 0}, {10, 0}, {10, 10}}); }
  void TearDown() override { vLiLineDelete(line); }
  GrLine* line = nullptr;
};

TEST_F(LStation, PointAtStation) {
  struct Case {
    double s;
    int elm;  // -1: none
    double x, y, dir, half;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0, 0, 0},
      {-0.0004, 0, 0, 0, 0, 0},
      {-0.01, -1, 0, 0, 0, 0},
      {5.0, 0, 5, 0, 0, 0},
      {9.9996, 1, 10, 0, kPi / 4, kPi / 4},  // at the corner: mean direction and half the turn
      {10.0004, 1, 10, 0, kPi / 4, kPi / 4},
      {15.0, 1, 10, 5, kPi / 2, 0},
      {20.0, 2, 10, 10, kPi / 2, 0},
      {20.004, 2, 10, 10, kPi / 2, 0},  // just past the end: the end vertex
      {20.006, -1, 0, 0, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    GeoPoint3d p{-1, -1, -1};
    double dir = 99, half = 99;
    GrElm* e = GoLinePointAt(line, c.s, &p, &dir, &half);
    if (c.elm < 0) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_EQ(e, Nth(line, c.elm));
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
    EXPECT_NEAR(dir, c.dir, 1e-9);
    EXPECT_NEAR(half, c.half, 1e-9);
  }
  // Heights come from the host: the vertex heights are 0, 1, 2.
  GeoPoint3d p{};
  double dir = 0;
  ASSERT_NE(GoLinePointAt(line, 10.0, &p, &dir), nullptr);
  EXPECT_NEAR(p.z, 1.0, 1e-9);
  EXPECT_EQ(GoLinePointAt(nullptr, 0.0, &p, &dir), nullptr);

  // The yes/no form with the element as an out-parameter.
  GrElm* at = nullptr;
  EXPECT_TRUE(GoLinePointAt(line, 15.0, &p, &at));
  EXPECT_EQ(at, Nth(line, 1));
  EXPECT_NEAR(p.y, 5, 1e-9);
  EXPECT_FALSE(GoLinePointAt(line, 20.006, &p, &at));
  EXPECT_EQ(at, nullptr);
  EXPECT_NEAR(p.y, 5, 1e-9);  // untouched
}

TEST_F(LStation, StationOfPoint) {
  GeoPoint2d foot{};
  double station = kUndef;
  EXPECT_EQ(GoLineFindStation(line, GeoPoint2d{5, 1}, 2.0, &foot, &station), Nth(line, 0));
  EXPECT_NEAR(foot.x, 5, 1e-9);
  EXPECT_NEAR(foot.y, 0, 1e-9);
  EXPECT_NEAR(station, 5, 1e-9);
  EXPECT_TRUE(boGoLineFindStation(line, GeoPoint2d{9, 7}, 2.0, &foot, &station));
  EXPECT_NEAR(station, 17, 1e-9);

  // Farther than the maximal distance: none, outs untouched.
  foot = {-5, -5};
  station = -5;
  EXPECT_EQ(GoLineFindStation(line, GeoPoint2d{5, 3}, 2.0, &foot, &station), nullptr);
  EXPECT_FALSE(boGoLineFindStation(line, GeoPoint2d{5, 3}, 2.0));
  EXPECT_EQ(station, -5);
  EXPECT_EQ(foot.x, -5);

  // At the line's end vertex the end counts even when no stretch is in reach.
  EXPECT_EQ(GoLineFindStation(line, GeoPoint2d{10, 10.0008}, 0.0001, &foot, &station), Nth(line, 2));
  EXPECT_NEAR(station, 20, 1e-9);
  EXPECT_NEAR(foot.y, 10, 1e-9);

  // Empty lines and null lines find nothing.
  GrLine* empty = LiLineCreate(0, 0, 0);
  EXPECT_EQ(GoLineFindStation(empty, GeoPoint2d{0, 0}, 10.0), nullptr);
  EXPECT_EQ(GoLineFindStationOrVertex(empty, GeoPoint2d{0, 0}, 10.0), nullptr);
  EXPECT_EQ(dGoLineLengthBefore(empty, nullptr), 0.0);
  vLiLineDelete(empty);
  EXPECT_EQ(GoLineFindStation(nullptr, GeoPoint2d{0, 0}, 10.0), nullptr);
}

TEST_F(LStation, StationOrVertexFallsBackToTheNearestVertex) {
  // Out beyond the end of the line: the perpendicular foot lies off every stretch, so only the vertex
  // fallback finds it.
  GeoPoint2d foot{};
  double station = kUndef;
  EXPECT_EQ(GoLineFindStationOrVertex(line, GeoPoint2d{10.3, 10.4}, 1.0, &foot, &station), Nth(line, 2));
  EXPECT_NEAR(station, 20, 1e-9);
  EXPECT_NEAR(foot.x, 10, 1e-9);
  EXPECT_NEAR(foot.y, 10, 1e-9);
  // A foot on a stretch is taken as for the plain search, without the distance test on the foot.
  EXPECT_EQ(GoLineFindStationOrVertex(line, GeoPoint2d{4, 0.5}, 1.0, &foot, &station), Nth(line, 0));
  EXPECT_NEAR(station, 4, 1e-9);
  EXPECT_EQ(GoLineFindStationOrVertex(line, GeoPoint2d{4, 5}, 1.0, &foot, &station), nullptr);
}

TEST_F(LStation, NearestPointAndVertex) {
  double station = 0, distPrev = 0, distNext = 0;
  GeoPoint2d at{};
  int kind = 0;
  vGoLineNearestPointStation(GeoPoint2d{5, 1}, line, 2.0, &station, &at, &kind);
  EXPECT_EQ(kind, 2);
  EXPECT_NEAR(station, 5, 1e-9);
  EXPECT_NEAR(at.x, 5, 1e-9);
  vGoLineNearestPointStation(GeoPoint2d{10.5, -0.5}, line, 2.0, &station, &at, &kind);
  EXPECT_EQ(kind, 1);  // outside both chords: the corner vertex
  EXPECT_NEAR(station, 10, 1e-9);
  vGoLineNearestPointStation(GeoPoint2d{5, 5}, line, 2.0, &station, &at, &kind);
  EXPECT_EQ(kind, -99999);
  EXPECT_EQ(station, kUndef);

  vGoLineNearestVertexStation(GeoPoint2d{10.2, 0.1}, line, 1.0, &station, &at, &kind, &distPrev, &distNext);
  EXPECT_EQ(kind, 1);
  EXPECT_NEAR(station, 10, 1e-9);
  EXPECT_NEAR(distPrev, 0.1, 1e-9);
  EXPECT_NEAR(distNext, 0.2, 1e-9);
  vGoLineNearestVertexStation(GeoPoint2d{0.1, 0.3}, line, 1.0, &station, &at, &kind, &distPrev, &distNext);
  EXPECT_NEAR(station, 0, 1e-9);
  EXPECT_EQ(distPrev, kUndef);  // the first vertex has no stretch before it
  EXPECT_NEAR(distNext, 0.3, 1e-9);
  at = {-7, -7};
  vGoLineNearestVertexStation(GeoPoint2d{5, 5}, line, 1.0, &station, &at, &kind, &distPrev, &distNext);
  EXPECT_EQ(kind, -99999);
  EXPECT_EQ(station, kUndef);
  EXPECT_EQ(distPrev, kUndef);
  EXPECT_EQ(distNext, kUndef);
  EXPECT_EQ(at.x, -7);
}

TEST_F(LStation, LengthsAndSegmentLines) {
  EXPECT_NEAR(dGoLineLengthBefore(line, Nth(line, 2)), 20, 1e-9);
  EXPECT_NEAR(dGoLineLengthBefore(line, Nth(line, 1)), 10, 1e-9);
  EXPECT_NEAR(dGoLineLengthBefore(line, nullptr), 20, 1e-9);  // not an element: the whole length
  EXPECT_NEAR(dGoElmDistanceToSegmentLine(line, Nth(line, 1), GeoPoint2d{3, 50}), 7, 1e-9);  // beyond
  EXPECT_EQ(dGoElmDistanceToSegmentLine(line, Nth(line, 2), GeoPoint2d{3, 5}), kUndef);
  EXPECT_EQ(dGoElmDistanceToSegmentLine(line, nullptr, GeoPoint2d{3, 5}), kUndef);
  GrLine* dup = MakeLine({{1, 1}, {1, 1}, {2, 1}});
  EXPECT_EQ(dGoElmDistanceToSegmentLine(dup, Nth(dup, 0), GeoPoint2d{3, 5}), kUndef);
  vLiLineDelete(dup);
}

TEST(LineStation, PolygonRingClosesOnItsFirstVertex) {
  GrLine* ring = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  for (double s : {0.0, 40.0, 40.004}) {
    SCOPED_TRACE(s);
    GeoPoint3d p{};
    double dir = 0, half = 0;
    ASSERT_EQ(GoLinePointAt(ring, s, &p, &dir, &half), LiElmGetFirst(ring));
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_NEAR(dir, -kPi / 4, 1e-9);  // between arriving southwards and leaving eastwards
    EXPECT_NEAR(half, kPi / 4, 1e-9);
  }
  GeoPoint3d p{};
  double dir = 0;
  EXPECT_EQ(GoLinePointAt(ring, 35.0, &p, &dir), Nth(ring, 3));  // on the closing stretch
  EXPECT_NEAR(p.y, 5, 1e-9);
  EXPECT_NEAR(dir, -kPi / 2, 1e-9);
  EXPECT_EQ(GoLinePointAt(ring, 40.006, &p, &dir), nullptr);

  double station = 0;
  GeoPoint2d foot{};
  int kind = 0;
  vGoLineNearestPointStation(GeoPoint2d{-1, 5}, ring, 2.0, &station, &foot, &kind);
  EXPECT_EQ(kind, 2);
  EXPECT_NEAR(station, 35, 1e-9);
  EXPECT_NEAR(dGoElmDistanceToSegmentLine(ring, Nth(ring, 3), GeoPoint2d{-2, 5}), 2, 1e-9);
  EXPECT_EQ(GoLineFindStation(ring, GeoPoint2d{-1, 5}, 2.0, &foot, &station), Nth(ring, 3));
  EXPECT_NEAR(station, 35, 1e-9);

  // A closing vertex that repeats the first one stands for the first vertex.
  GrLine* closed = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true);
  ASSERT_EQ(GoLineVertexPointDirFirstPart(closed, nullptr, Nth(closed, 3), &p, &dir), LiElmGetFirst(closed));
  EXPECT_NEAR(p.x, 0, 1e-9);
  vLiLineDelete(closed);
  vLiLineDelete(ring);
}

TEST(LineStation, PartsFollowEachOther) {
  // Two parts: (0,0)-(10,0), then (20,0)-(30,0) behind an invisible link.
  GrLine* line = LiLineCreate(0, 0, 0);
  LiLineAddP(line, nullptr, GeoPoint3d{0, 0, 0});
  LiLineAddP(line, nullptr, GeoPoint3d{10, 0, 0});
  GrElm* second = LiLineAddPInvisible(line, nullptr, GeoPoint3d{20, 0, 0});
  LiLineAddP(line, nullptr, GeoPoint3d{30, 0, 0});
  const double link = dLiElmLength(line, Nth(line, 1));
  GeoPoint3d p{};
  double dir = 0;
  // Just past the first part's end: that end, not a point of the second part.
  EXPECT_EQ(GoLinePointAt(line, 10.004, &p, &dir), Nth(line, 1));
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(dir, 0, 1e-9);
  EXPECT_EQ(GoLinePointAt(line, 15 + link, &p, &dir), second);
  EXPECT_NEAR(p.x, 25, 1e-9);
  EXPECT_EQ(GoLinePartPointAt(line, second, 5, &p, &dir), second);
  EXPECT_EQ(GoLinePartPointAt(line, second, 10.006, &p, &dir), nullptr);

  double station = 0;
  GeoPoint2d foot{};
  EXPECT_EQ(GoLineFindStation(line, GeoPoint2d{26, 1}, 2.0, &foot, &station), second);
  EXPECT_NEAR(station, 16 + link, 1e-9);
  vLiLineDelete(line);
}

TEST(LineStation, ArcsAreWalkedOnTheCurve) {
  // A half circle of radius 5 from (0,0) to (10,0), turning clockwise over the top.
  GrLine* line = LiLineCreate(0, 0, 0);
  LiLineAddP(line, nullptr, GeoPoint3d{0, 0, 0});
  LiLineAddArc2PTo(line, nullptr, GeoPoint3d{10, 0, 0}, 5.0, 0);
  LiLineAddP(line, nullptr, GeoPoint3d{10, -10, 0});
  const double half = 5.0 * kPi;
  GeoPoint3d p{};
  double dir = 0, turn = 0;
  ASSERT_EQ(GoLinePointAt(line, half / 2, &p, &dir, &turn), LiElmGetFirst(line));
  EXPECT_NEAR(p.x, 5, 1e-6);
  EXPECT_NEAR(p.y, 5, 1e-6);
  EXPECT_NEAR(dir, 0, 1e-6);
  EXPECT_EQ(turn, 0);
  // The arc arrives heading south, and so does the straight after it: no turn at the vertex.
  ASSERT_EQ(GoLinePointAt(line, half, &p, &dir, &turn), Nth(line, 1));
  EXPECT_NEAR(dir, -kPi / 2, 1e-6);
  EXPECT_NEAR(turn, 0, 1e-6);
  GeoPoint2d foot{};
  double station = 0;
  ASSERT_EQ(GoLineFindStation(line, GeoPoint2d{5, 6}, 2.0, &foot, &station), LiElmGetFirst(line));
  EXPECT_NEAR(station, half / 2, 1e-6);
  EXPECT_NEAR(foot.y, 5, 1e-6);
  vLiLineDelete(line);
}

// Points, directions, elements and element stations of line along the whole of fresh, compared with
// those of fresh.
void ExpectSameLookUps(const GrLine* line, const GrLine* fresh) {
  const double length = dLiLineLength(fresh);
  ASSERT_GT(length, 0.0);
  for (double s = 0.25; s < length + 1.0; s += 3.7) {
    SCOPED_TRACE(s);
    GeoPoint3d a{}, b{};
    double dirA = 0, dirB = 0, turnA = 0, turnB = 0;
    const GrElm* ea = GoLinePointAt(line, s, &a, &dirA, &turnA);
    const GrElm* eb = GoLinePointAt(fresh, s, &b, &dirB, &turnB);
    ASSERT_EQ(iGoElmGetIndex(line, ea), iGoElmGetIndex(fresh, eb));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(dirA, dirB);
    EXPECT_EQ(turnA, turnB);
  }
  for (int i = 0; i < iLiElmGetCount(fresh); ++i)
    EXPECT_EQ(dGoLineLengthBefore(line, Nth(line, i)), dGoLineLengthBefore(fresh, Nth(fresh, i))) << i;
  EXPECT_EQ(dGoLineLengthBefore(line, nullptr), length);
}

// Look-ups after an edit answer as they do on a fresh copy of the edited line: the stations the line
// keeps from earlier look-ups must not outlive a change to its elements.
TEST(LineStation, LookUpsAfterAnEditMatchAFreshLine) {
  // Straight, arc, straight, straight, straight: 5 vertices from (0,0) to (500,0).
  auto build = [] {
    GrLine* line = LiLineCreate(0, 0, 0);
    LiLineAddP(line, nullptr, GeoPoint3d{0, 0, 0});
    LiLineAddP(line, nullptr, GeoPoint3d{100, 0, 0});
    LiLineAddArc2PTo(line, nullptr, GeoPoint3d{200, 0, 0}, 60.0, 0);
    LiLineAddP(line, nullptr, GeoPoint3d{300, 50, 0});
    LiLineAddP(line, nullptr, GeoPoint3d{400, 50, 0});
    LiLineAddP(line, nullptr, GeoPoint3d{500, 0, 0});
    return line;
  };
  struct Edit {
    const char* name;
    std::function<void(GrLine*)> apply;
  };
  const Edit edits[] = {
      {"move a vertex", [](GrLine* l) { vLiElmSetP2d(l, Nth(l, 1), GeoPoint2d{100, 30}); }},
      {"move a vertex in 3D", [](GrLine* l) { vLiElmSetP(l, Nth(l, 3), GeoPoint3d{320, 10, 5}); }},
      {"insert a vertex", [](GrLine* l) { LiLineAddP(l, Nth(l, 1), GeoPoint3d{50, 20, 0}); }},
      {"append a vertex", [](GrLine* l) { LiLineAddP(l, nullptr, GeoPoint3d{600, 40, 0}); }},
      {"insert a part", [](GrLine* l) { LiLineAddPInvisible(l, Nth(l, 3), GeoPoint3d{250, 80, 0}); }},
      {"delete a vertex", [](GrLine* l) { vLiLineDeleteElm(l, Nth(l, 3)); }},
      {"delete the next vertex", [](GrLine* l) { vLiLineDeleteNextElm(l, Nth(l, 0), 0); }},
      {"delete all and rebuild", [](GrLine* l) {
         vLiLineDeleteElms(l);
         LiLineAddP(l, nullptr, GeoPoint3d{0, 0, 0});
         LiLineAddP(l, nullptr, GeoPoint3d{0, 70, 0});
       }},
      {"change the arc's radius", [](GrLine* l) { boLiElmSet2pArc(l, Nth(l, 1), 80.0, 0); }},
      {"straighten the arc", [](GrLine* l) { boLiElmSetType(l, Nth(l, 1), kGrElmStraight); }},
      {"arc to clothoid", [](GrLine* l) { boLiElmSetClotoide(l, Nth(l, 1), 0.0, 200.0, 100.0); }},
      {"three-point arc", [](GrLine* l) { boLiElmSet3pArc(l, Nth(l, 2)); }},
      {"end a part", [](GrLine* l) { boLiElmSetType(l, Nth(l, 2), kGrElmInvisible); }},
      {"split a stretch", [](GrLine* l) { LiElmSplitAt(l, Nth(l, 0), 40.0); }},
      {"reverse", [](GrLine* l) { vLiLineReverse(l); }},
      {"mark as polygon", [](GrLine* l) { vLiLineSetAsPolygon(l, 1); }},
      {"fillet a corner", [](GrLine* l) { iLiLineFillet(l, Nth(l, 2), Nth(l, 3), 20.0); }},
      {"remove short stretches", [](GrLine* l) { iLiLineRemoveShorterElementsThan(l, 0, 101.0); }},
      {"move an element", [](GrLine* l) { vYgPolygonListMoveElm(l, Nth(l, 4), Nth(l, 1)); }},
      {"start at another element", [](GrLine* l) { boYgPolygonListSetStartPoint(l, Nth(l, 2)); }},
      {"copy another line over it", [](GrLine* l) {
         GrLine* other = MakeLine({{0, 0}, {30, 40}, {30, 90}});
         boLiLineCopy(l, other);
         vLiLineDelete(other);
       }},
      {"append another line", [](GrLine* l) {
         GrLine* other = MakeLine({{500, 0}, {500, -90}});
         boLiLineAddElements(l, other);
         vLiLineDelete(other);
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    GrLine* line = build();
    const double before = dLiLineLength(line);
    GeoPoint3d p{};
    double dir = 0;
    for (double s = 0.5; s < before; s += 10.0) GoLinePointAt(line, s, &p, &dir);  // fills what the line keeps
    edit.apply(line);
    GrLine* fresh = LiLineCreate(0, 0, 0);
    boLiLineCopy(fresh, line);
    if (boLiLineIsPolygon(line)) vLiLineSetAsPolygon(fresh, 1);
    ExpectSameLookUps(line, fresh);
    vLiLineDelete(fresh);
    vLiLineDelete(line);
  }
}

}  // namespace
