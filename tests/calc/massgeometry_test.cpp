// Mass area and line geometry: combined areas of rings and of other mass types, measured lines and
// mass types that name each other.
#include "calc/massgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/owners.h"
#include "calc/planlayer.h"
#include "foundation/linewalk.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;

class MassGeometry : public ::testing::Test {
 protected:
  ~MassGeometry() override { vSfMassTypeListFree(&list); }
  SfMassType* Type(int id, int calcType) {
    SfMassType* m = pSfMassTypeListAdd(list, id);
    m->calcType = calcType;
    return m;
  }
  void AddMember(SfMassTypeLayerList* layers, int number, unsigned flags = 0) {
    SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(layers);
    ref->id = cs.TheoId(number);
    ref->flags = flags;
  }
  double Area(const SfMassType* m, int variant = 1) {
    SfCalcHostLinePtr polygon(SfPlanMassAreaPolygon(cs.db, cs.section, list, m, variant));
    return polygon ? dYgPolygonRegionArea(polygon.get(), kGrFillEvenOdd) : -1.0;
  }

  CalcSection cs;
  SfMassTypeList* list = SfMassTypeListCreate(0);
};

// Rings of whole lines: the to ring a 10 x 4 rectangle over -5..5, the from ring one over 0..10.
TEST_F(MassGeometry, CombinedRingsByCalculationType) {
  cs.AddTheo(30, {{-5, 0}, {5, 0}, {5, 4}, {-5, 4}});
  cs.AddTheo(31, {{0, 0}, {10, 0}, {10, 4}, {0, 4}});
  struct Case {
    int calcType;
    bool withFrom;
    double area;  // -1: none
  };
  const Case cases[] = {
      {9, true, 60.0}, {10, true, 20.0}, {11, true, 20.0},
      {9, false, 40.0}, {10, false, -1.0}, {11, false, 40.0},  // no FLAYERS geometry
  };
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CALCTYPE " << c.calcType << (c.withFrom ? " with" : " without") << " from");
    SfMassType* m = Type(id++, c.calcType);
    AddMember(&m->toLayers, 30);
    AddMember(&m->fromLayers, c.withFrom ? 31 : 32);
    EXPECT_NEAR(Area(m), c.area, 1e-6);
  }
}

// A combined mass type unites the areas of the mass types it names.
TEST_F(MassGeometry, CombinedMassTypesAndTypesNamingEachOther) {
  cs.AddTheo(30, {{-5, 0}, {5, 0}, {5, 4}, {-5, 4}});
  cs.AddTheo(31, {{0, 0}, {10, 0}, {10, 4}, {0, 4}});
  SfMassType* a = Type(1, 9);
  AddMember(&a->toLayers, 30);
  SfMassType* b = Type(2, 9);
  AddMember(&b->toLayers, 31);
  SfMassType* combined = Type(3, 11);
  combined->composedType = 1;
  combined->toMasses->assign({1});
  combined->fromMasses->assign({2});
  EXPECT_NEAR(Area(combined), 20.0, 1e-6);  // a minus b

  // Two combined mass types naming each other, and one naming itself: no geometry, no end.
  SfMassType* x = Type(4, 9);
  SfMassType* y = Type(5, 9);
  x->composedType = y->composedType = 1;
  x->toMasses->assign({5});
  y->toMasses->assign({4});
  EXPECT_EQ(Area(x), -1.0);
  EXPECT_EQ(Area(y), -1.0);
  SfMassType* self = Type(6, 9);
  self->composedType = 1;
  self->toMasses->assign({6, 1});
  EXPECT_NEAR(Area(self), 40.0, 1e-6);  // only the repeated type gives nothing
  for (SfMassType* m : {x, y, self}) {
    m->calcType = 1;  // as line mass types
    SfCalcHostLinePtr line(SfPlanMassMeasureLine(cs.db, cs.section, list, m));
    EXPECT_EQ(line, nullptr);
  }
}

// Lines that begin with a vertical stretch down at the box's left edge (a wall, a ditch end) give
// below polygons that run up that edge and back down it (a spike): the area between the layers is
// still there. The to layer lies at 5 over -10..10; the from layer at 3, or in a V from 5 down to 3 and
// back, meeting the to layer at its ends.
TEST_F(MassGeometry, AreaBetweenLayersThatBeginWithAVerticalDrop) {
  struct Case {
    const char* name;
    std::vector<vnt_test::P> to, from;
    double area;
  };
  const std::vector<vnt_test::P> flat{{-10, 3}, {0, 3}, {10, 3}}, vee{{-10, 5}, {0, 3}, {10, 5}};
  const Case cases[] = {
      {"plain", {{-10, 5}, {0, 5}, {10, 5}}, flat, 40.0},
      {"to drops from 7", {{-10, 7}, {-10, 5}, {0, 5}, {10, 5}}, flat, 40.0},
      {"from drops from 4", {{-10, 5}, {0, 5}, {10, 5}}, {{-10, 4}, {-10, 3}, {0, 3}, {10, 3}}, 40.0},
      {"both drop", {{-10, 5.5f}, {-10, 5}, {0, 5}, {10, 5}}, {{-10, 3.01f}, {-10, 3}, {0, 3}, {10, 3}}, 40.0},
      {"plain over a vee", {{-10, 5}, {0, 5}, {10, 5}}, vee, 20.0},
      {"to drops onto a vee", {{-10, 7}, {-10, 5}, {0, 5}, {10, 5}}, vee, 20.0},
      {"to drops a little onto a vee", {{-10, 5.001f}, {-10, 5}, {0, 5}, {10, 5}}, vee, 20.0},
  };
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cs.AddTheo(40, c.to);
    cs.AddTheo(41, c.from);
    SfMassType* m = Type(id++, 0);
    AddMember(&m->toLayers, 40);
    AddMember(&m->fromLayers, 41);
    EXPECT_NEAR(Area(m), c.area, 1e-6);
  }
}

// A width mass measures the line of its area layers; parts shorter than 0.001 (0.15 for CALCTYPE 3)
// in all leave no line.
TEST_F(MassGeometry, ShortMeasuredLinesGiveNone) {
  struct Case {
    int calcType;
    float width;
    bool line;
  };
  const Case cases[] = {{1, 0.0008f, false}, {1, 0.01f, true}, {3, 0.1f, false}, {3, 0.3f, true}};
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CALCTYPE " << c.calcType << " width " << c.width);
    cs.AddTheo(40, {{0, 5}, {c.width / 2, 5}, {c.width, 5}});
    SfMassType* m = Type(id++, c.calcType);
    AddMember(&m->areaLayers, 40);
    SfCalcHostLinePtr line(SfPlanMassMeasureLine(cs.db, cs.section, list, m));
    ASSERT_EQ(line != nullptr, c.line);
    if (line) {
      GeoBox2d e;
      vLiLineGetExtent(line.get(), &e);
      EXPECT_NEAR(e.maxX - e.minX, c.width, 1e-6);
    }
  }
}

// A measured line is kept where it lies above the from layers and below the to layers.
TEST_F(MassGeometry, MeasuredLineBetweenFromAndTo) {
  cs.AddTheo(40, {{-10, 5}, {0, 5}, {10, 5}});  // the line to measure
  cs.AddTheo(41, {{-10, 0}, {10, 0}});          // from: below it everywhere
  cs.AddTheo(42, {{-4, 3}, {4, 3}});            // to: below it over -4..4, which cuts it there
  SfMassType* m = Type(1, 1);
  AddMember(&m->areaLayers, 40);
  AddMember(&m->fromLayers, 41);
  AddMember(&m->toLayers, 42);
  SfCalcHostLinePtr line(SfPlanMassMeasureLine(cs.db, cs.section, list, m));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(iGoLineGetPartCount(line.get()), 2);
  GeoBox2d e;
  vLiLineGetExtent(line.get(), &e);
  EXPECT_NEAR(e.minX, -10.0, 1e-3);
  EXPECT_NEAR(e.maxX, 10.0, 1e-3);
  double width = 0.0;
  for (GrElm* p = GoElmGetNextPart(line.get(), nullptr); p; p = GoElmGetNextPart(line.get(), p)) {
    GeoBox2d b;
    vLiLinePartGetExtent(line.get(), p, &b);
    width += b.maxX - b.minX;
  }
  EXPECT_NEAR(width, 12.0, 2e-3);
}

// A stretch of the measured line on a from or to layer, within 0.0005, counts on the side of the layer
// that a nudge by 0.0005 would leave it on: with CALCTYPE 1 (from nudged down, to not nudged) above the
// from layer and on neither side of the to layer, with CALCTYPE 3 (both nudged up) below both. The
// measured line (at 5, or a rounding step above or below it, also raised by 1000) lies on the from
// layer over -10..-2 and on the to layer over 2..10, and between them over -2..2.
TEST_F(MassGeometry, MeasuredStretchOnAFromOrToLayerCountsOnOneSide) {
  struct Case {
    int calcType;
    double minX, maxX;  // of the measured line, 12 wide
  };
  const Case cases[] = {{1, -10.0, 2.0}, {3, -2.0, 10.0}};
  int id = 1;
  for (double lift : {0.0, 1000.0}) {
    for (int step : {-1, 0, 1}) {
      const float at = static_cast<float>(5.0 + lift);
      const float h = step ? std::nextafter(at, step * HUGE_VALF) : at;
      cs.AddTheo(40, {{-10, h}, {0, h}, {10, h}});
      cs.AddTheo(41, {{-10, at}, {-2, at}, {-1, static_cast<float>(lift)}, {10, static_cast<float>(lift)}});
      cs.AddTheo(42, {{-10, at + 5}, {1, at + 5}, {2, at}, {10, at}});
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "CALCTYPE " << c.calcType << ", raised by " << lift << ", step " << step);
        SfMassType* m = Type(id++, c.calcType);
        AddMember(&m->areaLayers, 40);
        AddMember(&m->fromLayers, 41);
        AddMember(&m->toLayers, 42);
        SfCalcHostLinePtr line(SfPlanMassMeasureLine(cs.db, cs.section, list, m));
        ASSERT_NE(line, nullptr);
        // A rounding below a layer's steep end leaves a sliver on its other side, up to 1.2e-5 wide.
        GeoBox2d e;
        vLiLineGetExtent(line.get(), &e);
        EXPECT_NEAR(e.minX, c.minX, 1e-4);
        EXPECT_NEAR(e.maxX, c.maxX, 1e-4);
        EXPECT_NEAR(dSfPlanLineMeasure(line.get(), kSfPlanClassWidth), 12.0, 1e-4);
      }
    }
  }
}

// The box's x range is the measured line's own (a theoretical line; the physical terrain only widens
// its height), so the terrain's polygon has its sides where the measured line ends. A measured line
// that ends in a piece rising (all but) vertically to the terrain lies below the terrain there, not on
// the side: the piece counts below the terrain, in width and in length, and not above it.
TEST_F(MassGeometry, MeasuredPieceAtTheBoxEdgeCountsBelowTheLayerItRisesTo) {
  cs.Add(lSfLayerIdMake(2, 1), {{-20, 5}, {20, 5}});             // the terrain
  cs.AddTheo(40, {{-10, 4}, {0, 4}, {10, 4}, {10.000003f, 5}});  // measured: up to the terrain at its end
  struct Case {
    int calcType;  // 1 a width, 2 a length
    bool from;     // the terrain a from layer: the line above it; else a to layer: below it
    double measure;  // -1: no line
  };
  const Case cases[] = {{1, true, -1.0}, {2, true, -1.0}, {1, false, 20.000003}, {2, false, 21.0}};
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CALCTYPE " << c.calcType << (c.from ? ", above" : ", below"));
    SfMassType* m = Type(id++, c.calcType);
    AddMember(&m->areaLayers, 40);
    pSfMassTypeLayerListAdd(c.from ? &m->fromLayers : &m->toLayers)->id = lSfLayerIdMake(2, 1);
    SfCalcHostLinePtr line(SfPlanMassMeasureLine(cs.db, cs.section, list, m));
    const int cls = c.calcType == 1 ? kSfPlanClassWidth : kSfPlanClassLength;
    EXPECT_NEAR(line ? dSfPlanLineMeasure(line.get(), cls) : -1.0, c.measure, 1e-4);
  }
}

}  // namespace
