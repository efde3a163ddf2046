// Backfill and terraced-bottom outlines: trapezoids combined by the host union, bridged valleys, the
// walk into surface points and the fall-back of a terraced bottom with one pipe.
#include "calc/trenchoutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/trenchsurf.h"
#include "design/surfgen.h"
#include "support/piperoad.h"
#include "support/trenchroad.h"

namespace {

using vnt_test::TrenchRoad;

constexpr double kUndef = -99999.0;

std::vector<GeoPoint2d> Ring(const GrPolygon* p) {
  std::vector<GeoPoint2d> out;
  for (GrElm* e = YgElmGetFirst(p); e; e = YgElmGetNext(e)) out.push_back(*pYgElmGetP2d(p, e));
  return out;
}

double TopAt(GrPolygon* p, double x) {
  GrElm* e = pSfCalcOutlinePointAt(p, x, true);
  return e ? pYgElmGetP2d(p, e)->y : kUndef;
}

TEST(TrenchOutlines, OneTrapezoid) {
  SfCalcHostLinePtr outline;
  const double angle = std::atan(1.5);
  vSfCalcOutlineAddTrapezoid(&outline, 2.0, 10.0, 0.3, 0.5, angle);
  ASSERT_TRUE(outline);
  const std::vector<GeoPoint2d> ring = Ring(outline.get());
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_NEAR(ring[1].x, 1.7, 1e-12);
  EXPECT_NEAR(ring[2].x, 2.5, 1e-12);
  EXPECT_NEAR(ring[0].x, 1.7 - 50.0 * std::cos(angle), 1e-9);
  EXPECT_NEAR(ring[0].y, 10.0 - 50.0 * std::sin(angle), 1e-9);
  EXPECT_NEAR(ring[3].x, 2.5 + 50.0 * std::cos(angle), 1e-9);
  EXPECT_NEAR(TopAt(outline.get(), 2.0), 10.0, 1e-9);
}

TEST(TrenchOutlines, ValleyBetweenTwoPipesIsBridgedAtTheTop) {
  const double angle = std::atan(1.5);
  SfCalcHostLinePtr outline;
  vSfCalcOutlineAddTrapezoid(&outline, 0.0, 10.0, 0.1, 0.1, angle);
  vSfCalcOutlineAddTrapezoid(&outline, 1.0, 10.0, 0.1, 0.1, angle);
  // Either way the union hands the ring back, the walk is made on the clockwise ring.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    SfCalcHostLinePtr copy(YgPolygonCreate(0, 0, 0));
    boYgPolygonCopy(copy.get(), outline.get());
    if (reversed) vYgPolygonReverse(copy.get());
    EXPECT_NEAR(TopAt(copy.get(), 0.5), 10.0 - 1.5 * 0.4, 1e-9);  // the valley
    vSfCalcOutlineOrient(copy.get(), true);
    EXPECT_TRUE(boSfCalcOutlineBridgeValleys(copy.get(), angle, false));
    EXPECT_NEAR(TopAt(copy.get(), 0.5), 10.0, 1e-9);
    EXPECT_FALSE(boSfCalcOutlineBridgeValleys(copy.get(), angle, false));
  }
}

TEST(TrenchOutlines, StableSortHighestFirst) {
  std::vector<SfCalcOutlineRec> recs = {{1, 5, 0, 0}, {2, 7, 0, 0}, {3, 5, 0, 0}, {4, 7, 0, 0}, {5, 6, 0, 0}};
  vSfCalcSortOutlineRecs(recs.begin(), recs.end());
  std::vector<double> order;
  for (const SfCalcOutlineRec& r : recs) order.push_back(r.offset);
  EXPECT_EQ(order, (std::vector<double>{2, 4, 5, 1, 3}));
}

// A group 47 and a placed trial section at 100 for the backfill over the road's pipes.
struct Backfill {
  TrenchRoad road;
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* group = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 47));
  SfCalcContext c;
  SfCalcStation station;
  ~Backfill() {
    vSfSurfGenDelete(&list);
    vSfCalcContextFree(&c);
  }
  bool Run(double bottom, int design) {
    road.road.ditch->designBackfill = design;
    SfCalcContextInit(&c, road.road.db, &road.road.registry);
    vSfCalcPrepare(&c, road.road.sections, nullptr);
    vSfCalcStationInit(&station, 100.0);
    vnt_test::StandaloneSection trial(road.road, 100.0);
    return boSfCalcBackfill(&c, group, &station, trial.s, bottom, 0.0, 1.0, 0.0, false);
  }
  std::vector<std::vector<double>> Side(int side) {
    std::vector<std::vector<double>> out;
    for (const SfSurface* s = pSfSurfGroupFirstSurface(group); s; s = pSfSurfaceNext(s)) {
      if ((s->number < 0) != (side == 1)) continue;
      const SfSurfPoint* p = pSfSurfaceFirstPoint(s);
      out.push_back({static_cast<double>(std::abs(s->number)), p->width, p->slope});
    }
    if (side == 1) std::reverse(out.begin(), out.end());
    return out;
  }
};

TEST(TrenchOutlines, BackfillOverOnePipe) {
  Backfill b;
  b.road.road.ditch->heightBackfill = 0.3;
  b.road.road.ditch->slopeBackfill = 1.5;
  b.road.Pipe(90, 110, 0.0, 10.0, 0.4);
  ASSERT_TRUE(b.Run(9.5, 1));
  const double w = std::tan(std::atan(1.5) / 2.0) * 0.5;
  EXPECT_NEAR(w, 0.26759, 1e-5);
  // The flat top (an even number after an undefined odd one), then the tail of the vertical end.
  for (int side = 1; side <= 2; ++side) {
    SCOPED_TRACE(side);
    const auto entries = b.Side(side);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0][0], 10100.0);
    EXPECT_EQ(entries[0][1], kUndef);
    EXPECT_EQ(entries[1][0], 10200.0);
    EXPECT_NEAR(entries[1][1], w, 1e-6);
    EXPECT_NEAR(entries[1][2], 0.0, 1e-9);
    EXPECT_EQ(entries[2][0], 19000.0);
    EXPECT_EQ(entries[2][1], 50.0);
    EXPECT_EQ(entries[3][0], 19100.0);
  }
  float h = 0.0f;
  ASSERT_TRUE(boSfSurfRefHeightsGetAt(pSfSurfGroupGetRefHeights(b.group), 100.0, &h));
  EXPECT_NEAR(h, 10.5 - 9.5, 1e-5);
}

TEST(TrenchOutlines, BackfillOverTwoPipesBridgesTheValley) {
  Backfill b;
  b.road.road.ditch->heightBackfill = 0.3;
  b.road.road.ditch->slopeBackfill = 1.5;
  b.road.Pipe(90, 110, -0.5, 10.0, 0.1);
  b.road.Pipe(90, 110, 0.5, 10.0, 0.1);
  ASSERT_TRUE(b.Run(9.5, 1));
  // One flat top from the centre to beyond the right pipe: the valley between them is bridged.
  const double w = std::tan(std::atan(1.5) / 2.0) * 0.35;
  for (int side = 1; side <= 2; ++side) {
    SCOPED_TRACE(side);
    double top = 0.0;
    for (const auto& e : b.Side(side)) {
      if (e[0] >= 19000.0 || e[1] == kUndef) continue;
      EXPECT_NEAR(e[2], 0.0, 1e-9);  // flat all the way: no dip into the valley
      top += e[1];
    }
    EXPECT_NEAR(top, 0.5 + w, 1e-6);
  }
  float h = 0.0f;
  ASSERT_TRUE(boSfSurfRefHeightsGetAt(pSfSurfGroupGetRefHeights(b.group), 100.0, &h));
  EXPECT_NEAR(h, 10.35 - 9.5, 1e-5);
}

TEST(TrenchOutlines, TerracedBottomWithOnePipeFallsBack) {
  TrenchRoad road;
  road.road.ditch->terracedBottom = true;
  road.road.ditch->slopeTerracedBottom = 1.0;
  road.Pipe(90, 130, -0.5, 10.0, 0.3);  // crosses both sections
  road.Pipe(90, 110, 0.5, 9.5, 0.3);    // crosses the section at 100 only
  road.road.Section(100.0);
  road.road.Section(120.0);
  ASSERT_TRUE(road.Run());
  const SfSurfGenList* list = pSfDesignGetCalcSurfGen(pSfDbGetDesign(road.road.db));
  for (int layer : {45, 46}) {
    SCOPED_TRACE(layer);
    const SfSurfGroup* g = pSfSurfGenFindGroup(list, lSfLayerIdMake(1, layer));
    ASSERT_NE(g, nullptr);
    // Two pipes at 100 give a terraced bottom (surfaces of major 0); one pipe at 120 ends them there.
    const SfSurface* s = pSfSurfGroupFindSurface(g, iSfCodeMake2Side(0, 1, 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pSfSurfaceFirstPoint(s)->chainage, 100.0);
    const SfSurfPoint* last = pSfSurfaceLastPoint(s);
    EXPECT_EQ(last->chainage, 120.0);
    EXPECT_EQ(last->width, kUndef);
    EXPECT_EQ(last->slope, kUndef);
  }
  // The plain bottom at 120: the pipe's bottom 9.85 less no foundation.
  float h = 0.0f;
  const SfSurfGroup* a = pSfSurfGenFindGroup(list, lSfLayerIdMake(1, 45));
  ASSERT_TRUE(boSfSurfRefHeightsGetAt(pSfSurfGroupGetRefHeights(a), 120.0, &h));
  EXPECT_NEAR(h, 9.85, 1e-5);
  EXPECT_EQ(iSfSurfGroupGetRefSurf(a), iSfCodeMake2Side(0, 1, 1));
}

TEST(TrenchOutlines, TerracedBottomNeedsTwoPipes) {
  TrenchRoad road;
  road.Pipe(90, 110, 0.0, 10.0, 0.3);
  SfSection* s = road.road.Section(100.0);
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 45));
  SfCalcContext c;
  SfCalcContextInit(&c, road.road.db, &road.road.registry);
  vSfCalcPrepare(&c, road.road.sections, nullptr);
  double level = 0.0;
  EXPECT_FALSE(boSfCalcTerracedBottom(&c, g, 1.0, false, s, 0.0, 1.0, &level));
  EXPECT_EQ(pSfSurfGroupFirstSurface(g), nullptr);
  vSfCalcContextFree(&c);
  vSfSurfGenDelete(&list);
}

}  // namespace
