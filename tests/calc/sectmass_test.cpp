// Section mass quantities: entry values of area and line mass types, chainage ranges, locked sections,
// kept geometry and the generated line.
#include "calc/sectmass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/planmass.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;

// A section at chainage 100 with a TO line at height 10 over -10..10 and a FROM line at height 8 over
// -5..5: with the default joins the area between them is 10 x 2 centred on offset 0.
class SectMass : public ::testing::Test {
 protected:
  SectMass() {
    cs.AddTheo(20, {{-10, 10}, {10, 10}});
    cs.AddTheo(21, {{-5, 8}, {5, 8}});
  }
  ~SectMass() override {
    vSfMassTypeListFree(&cross);
    vSfMassTypeListFree(&longList);
  }
  SfMassType* Type(SfMassTypeList* list, int id, int calcType) {
    SfMassType* m = pSfMassTypeListAdd(list, id);
    m->calcType = calcType;
    pSfMassTypeLayerListAdd(&m->toLayers)->id = cs.TheoId(20);
    pSfMassTypeLayerListAdd(&m->fromLayers)->id = cs.TheoId(21);
    return m;
  }
  SfSectionMass* Compute(const SfMassTypeList* list, const SfMassType* m, int keep = 0) {
    SfSectionMass* entry = pSfSectFindMass(cs.section, static_cast<uint32_t>(m->id));
    vSfPlanSectMassCompute(cs.db, m->id, cs.section, list, m, entry, keep);
    return pSfSectFindMass(cs.section, static_cast<uint32_t>(m->id));
  }

  CalcSection cs;
  SfMassTypeList* cross = SfMassTypeListCreate(0);
  SfMassTypeList* longList = SfMassTypeListCreate(1);
};

TEST_F(SectMass, AreaValuesByCalculationType) {
  const SfSectionMass* e = Compute(cross, Type(cross, 1, 0));
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->value1, 20.0, 1e-6);
  EXPECT_NEAR(e->value2, 0.0, 1e-6);
  EXPECT_EQ(e->exactLine, nullptr);  // no geometry without keep

  struct Case {
    double pointInterval;
    double value1;
  };
  for (const Case& c : {Case{0.0, 0.0}, Case{4.0, 5.0}}) {
    SCOPED_TRACE(c.pointInterval);
    SfMassType* m = Type(longList, static_cast<int>(c.pointInterval) + 10, 6);  // an area over long sections
    m->pointInterval = c.pointInterval;
    e = Compute(longList, m);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->value1, c.value1, 1e-6);
    EXPECT_EQ(e->value2, 0.0);
  }
}

TEST_F(SectMass, ChainageRangesDecideOverCrossSectionsOnly) {
  struct Case {
    const char* what;
    double from, to;
    int fromFlag, toFlag;
    bool applies;
    bool overLong;  // the range strips of a long section reach the area over -5..5
  };
  auto AddRange = [](SfMassType* m, const Case& c) {
    SfMassTypeRange* r = pSfMassTypeRangesInsert(pSfMassTypeRanges(m), nullptr);
    r->from = c.from;
    r->to = c.to;
    r->fromFlag = c.fromFlag;
    r->toFlag = c.toFlag;
  };
  const Case cases[] = {
      {"inside", 50.0, 150.0, 0, 0, true, true},
      {"on an included start", 100.0, 150.0, 0, 0, true, true},
      {"on an excluded start", 100.0, 150.0, 1, 0, false, true},
      {"on an excluded end", 50.0, 100.0, 0, 1, false, true},
      {"outside", 120.0, 150.0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfMassType* m = Type(cross, 1, 0);
    AddRange(m, c);
    EXPECT_EQ(boSfPlanMassTypeInRanges(m, 100.0), c.applies);
    SfSectionMass* entry = pSfSectAddMass(cs.section, nullptr, 1);  // an entry from before
    entry->value1 = 99.0;
    EXPECT_EQ(Compute(cross, m) != nullptr, c.applies);

    // Over long sections every mass type applies, whatever its ranges; its area is what lies over
    // them (offsets there are chainages from the section's).
    SfMassType* l = Type(longList, 1, 6);
    l->pointInterval = 1.0;
    AddRange(l, c);
    EXPECT_EQ(Compute(longList, l) != nullptr, c.overLong);
    vSfSectClearMasses(cs.section);
    vSfMassTypeListClear(cross);
    vSfMassTypeListClear(longList);
  }
}

// Widths of cut and fill between a formation (line 30, height 5 over -15..15) and a terrain (line 31)
// that lies on the formation over -8..8, or a little above or below it there, and rises to 7 at +-15:
// the cut width measures the formation where it lies below the terrain (TOLAYERS the terrain), the fill
// width the terrain where it lies below the formation. A stretch of the terrain on the formation, within
// 0.0005, is neither cut nor fill.
TEST_F(SectMass, WidthsLeaveOutAStretchOnTheOtherLayer) {
  struct Case {
    const char* name;
    float height;  // of the terrain over -8..8
    double cut, fill;  // -1: no entry
  };
  const Case cases[] = {
      {"on the formation", 5.0f, 14.0, -1.0},
      {"a rounding above", std::nextafter(5.0f, 6.0f), 14.0, -1.0},
      {"a rounding below", std::nextafter(5.0f, 4.0f), 14.0, -1.0},
      {"4e-4 above", 5.0004f, 14.0, -1.0},
      // A terrain at h below the formation crosses it 7 * (5 - h) / (7 - h) beyond +-8.
      {"4e-4 below", 4.9996f, 14.0 - 2.0 * 7.0 * 0.0004 / 2.0004, 2.0 * 7.0 * 0.0004 / 2.0004},
      {"a quarter above", 5.25f, 30.0, -1.0},
      {"a quarter below", 4.75f, 2.0 * (7.0 - 7.0 * 0.25 / 2.25), 16.0 + 2.0 * 7.0 * 0.25 / 2.25},
  };
  cs.AddTheo(30, {{-15, 5}, {0, 5}, {15, 5}});
  auto width = [&](int id, int measured, int below) {
    SfMassType* m = pSfMassTypeListAdd(cross, id);
    m->calcType = 1;
    pSfMassTypeLayerListAdd(&m->areaLayers)->id = cs.TheoId(measured);
    pSfMassTypeLayerListAdd(&m->toLayers)->id = cs.TheoId(below);
    const SfSectionMass* e = Compute(cross, m);
    return e ? e->value1 : -1.0;
  };
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cs.AddTheo(31, {{-15, 7}, {-8, c.height}, {8, c.height}, {15, 7}});
    EXPECT_NEAR(width(id++, 30, 31), c.cut, 1e-3) << "cut";
    EXPECT_NEAR(width(id++, 31, 30), c.fill, 1e-3) << "fill";
  }
}

// The widths of one line above and below another share out their common range, also where the lines
// run together as single-precision points do, at any height. The formation (line 1) lies on the terrain
// from (-12.3760290, 104.0878448) to (-11.9058275, 104.1254044) and over the mirror of that stretch, and
// falls to a cut bottom between; the terrain's points lie on the line through the stretch's ends, rounded
// and then one rounding step up or down, and raised by 1000 every height rounds 16 times coarser. A
// stretch on a from layer counts as above it, one on a to layer on neither side: the terrain above the
// formation (FLAYERS) and the formation above the terrain count the stretches, the terrain below the
// formation (TOLAYERS) and the formation below the terrain do not.
TEST_F(SectMass, WidthsAboveAndBelowALineShareOutTheirCommonRange) {
  const double outer = 12.3760290, inner = 11.9058275, low = 104.0878448, high = 104.1254044;
  const double range = 2 * outer, stretches = 2 * (outer - inner);
  const double slope = (high - low) / (outer - inner);
  const SfLayerId terrainId = lSfLayerIdMake(2, 1), formationId = cs.TheoId(1);
  auto width = [&](int id, SfLayerId measured, SfLayerId other, bool from) {
    SfMassType* m = pSfMassTypeListAdd(cross, id);
    m->calcType = 1;
    pSfMassTypeLayerListAdd(&m->areaLayers)->id = measured;
    pSfMassTypeLayerListAdd(from ? &m->fromLayers : &m->toLayers)->id = other;
    const SfSectionMass* e = Compute(cross, m);
    return e ? e->value1 : 0.0;
  };
  int id = 1;
  for (double lift : {0.0, 1000.0}) {
    for (int step : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << "raised by " << lift << ", terrain a rounding step " << step);
      auto h = [lift](double z) { return static_cast<float>(z + lift); };
      std::vector<vnt_test::P> terrain;
      for (float x : {-20.0f, -15.0f, -10.0f, -5.0f, 0.0f, 5.0f, 10.0f, 15.0f, 20.0f}) {
        const float z = h(low + slope * (outer - std::fabs(x)));
        terrain.push_back({x, step ? std::nextafter(z, step * HUGE_VALF) : z});
      }
      cs.Add(terrainId, terrain);
      cs.AddTheo(1, {{static_cast<float>(-outer), h(low)},
                     {static_cast<float>(-inner), h(high)},
                     {-6.0f, h(100.2)},
                     {6.0f, h(100.2)},
                     {static_cast<float>(inner), h(high)},
                     {static_cast<float>(outer), h(low)}});
      const double terrainAbove = width(id++, terrainId, formationId, true);
      const double terrainBelow = width(id++, terrainId, formationId, false);
      const double formationBelow = width(id++, formationId, terrainId, false);
      const double formationAbove = width(id++, formationId, terrainId, true);
      // Where the formation leaves the terrain at a stretch's inner end, a rounding can leave a sliver
      // of the one above the other, or one shorter than 0.001 that no width measures.
      EXPECT_NEAR(terrainAbove, range, 1e-3);
      EXPECT_NEAR(terrainBelow, 0.0, 1e-3);
      EXPECT_NEAR(formationBelow, range - stretches, 1e-3);
      EXPECT_NEAR(formationAbove, stretches, 1e-3);
      EXPECT_LE(terrainAbove + terrainBelow, range + 1e-6);
      EXPECT_LE(formationBelow + formationAbove, range + 1e-6);
    }
  }
}

TEST_F(SectMass, LockedSectionsStayAsTheyWere) {
  SfMassType* m = Type(cross, 1, 0);
  SfSectionMass* entry = pSfSectAddMass(cs.section, nullptr, 1);
  entry->value1 = 99.0;
  vSfSectSetFlag(cs.section, kSfSectLocked, 1);
  vSfDbSetChanged(cs.db, 0);
  vSfPlanSectMassesRecompute(cs.db, nullptr, cs.section, cross);
  vSfPlanSectMassLinesUpdate(cs.db, nullptr, cs.section, cross);
  vSfPlanSectMassCompute(cs.db, 1, cs.section, cross, m, entry, 1);
  ASSERT_EQ(pSfSectFindMass(cs.section, 1), entry);
  EXPECT_EQ(entry->value1, 99.0);
  EXPECT_FALSE(boSfDbIsChanged(cs.db));

  vSfSectSetFlag(cs.section, kSfSectLocked, 0);
  vSfPlanSectMassesRecompute(cs.db, nullptr, cs.section, cross);
  ASSERT_NE(pSfSectFindMass(cs.section, 1), nullptr);
  EXPECT_NEAR(pSfSectFindMass(cs.section, 1)->value1, 20.0, 1e-6);
  EXPECT_TRUE(boSfDbIsChanged(cs.db));
}

TEST_F(SectMass, KeepStoresTheSecondPolygonOnlyWhenItDiffers) {
  SfMassType* m = Type(cross, 1, 0);
  const SfSectionMass* e = Compute(cross, m, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->exactLine, nullptr);
  EXPECT_EQ(e->secondLine, nullptr);  // the plain polygon has the same area

  m->minThickness = 3.0;  // the layer is 2 thick: the minimum thickness adds 1 below the FROM line
  e = Compute(cross, m, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->value1, 30.0, 1e-6);
  ASSERT_NE(e->secondLine, nullptr);
  // from is nudged up by 0.0005 before it is taken off, so that the layer keeps no sliver
  EXPECT_NEAR(dYgPolygonRegionArea(e->secondLine, kGrFillEvenOdd), 20.0 - 10 * 0.0005, 1e-6);
}

TEST_F(SectMass, GeneratedLineAndCompositeCopies) {
  SfMassType* m = Type(cross, 7, 0);
  m->generateLayer = 1;
  vSfMassTypeSetName(m, "Utgraving");
  SfMassType* copy = pSfMassTypeListAdd(cross, 8);
  copy->composedType = 2;
  copy->baseMassId = 7;
  vSfPlanSectMassesRecompute(cs.db, nullptr, cs.section, cross);
  const SfSectionLine* generated = pSfSectFindLine(cs.section, lSfLayerIdMake(8, 7));
  ASSERT_NE(generated, nullptr);
  GeoBox2d e;
  ASSERT_TRUE(iSfSectLineGetExtent(generated, &e, nullptr, nullptr));
  EXPECT_NEAR(e.minX, -5.0, 1e-4);
  EXPECT_NEAR(e.maxX, 5.0, 1e-4);
  EXPECT_NEAR(e.minY, 8.0, 1e-4);
  EXPECT_NEAR(e.maxY, 10.0, 1e-4);
  const SfSectionMass* base = pSfSectFindMass(cs.section, 7);
  const SfSectionMass* composite = pSfSectFindMass(cs.section, 8);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->value1, base->value1);
  EXPECT_EQ(pSfSectGetFirstMass(cs.section), base);  // sorted by id

  // Recomputing replaces the generated line; without the base entry the copy goes.
  vSfPlanSectMassesRecompute(cs.db, nullptr, cs.section, cross);
  EXPECT_EQ(pSfSectLineGetNext(pSfSectFindLine(cs.section, lSfLayerIdMake(8, 7))), nullptr);
  vSfMassTypeListRemove(cross, m);
  vSfPlanSectMassesRecompute(cs.db, nullptr, cs.section, cross);
  EXPECT_EQ(pSfSectGetFirstMass(cs.section), nullptr);
}

// A ring mass (CALCTYPE 8) of two closed members running clockwise: the outer one 10 x 4, the inner one
// 2 x 2 a hole in it. The value is the region's area, outer part minus hole.
TEST_F(SectMass, RingAreaCountsOuterPartsPositiveWhateverTheirDirection) {
  cs.AddTheo(30, {{-5, 0}, {-5, 4}, {5, 4}, {5, 0}, {-5, 0}});
  cs.AddTheo(31, {{-1, 1}, {-1, 3}, {1, 3}, {1, 1}, {-1, 1}});
  SfMassType* m = pSfMassTypeListAdd(cross, 1);
  m->calcType = 8;
  pSfMassTypeLayerListAdd(&m->areaLayers)->id = cs.TheoId(30);
  pSfMassTypeLayerListAdd(&m->areaLayers)->id = cs.TheoId(31);
  const SfSectionMass* e = Compute(cross, m);
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->value1, 40.0 - 4.0, 1e-6);
  EXPECT_NEAR(e->value2, 0.0, 1e-6);
}

}  // namespace
