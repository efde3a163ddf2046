// Section masses over a whole road rebuilt by the driver (the generated road of the engine benchmark):
// the areas of its pavement layers in every section, in the open and in the tunnel, wherever the road
// lies, and centred on a road that mirrors side to side; the widths of the terrain above and below a
// formation line, which share out the two lines' common range at any height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/sectmass.h"
#include "roaddb/layerid.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

// Mass types of the pavement layers: each the area below one line and above the next (the top
// surface, then the layer lines 50, 60 and 70).
constexpr int kLayerLines[] = {0, 50, 60, 70};

struct SectionAreas {
  bool tunnel;                 // the section holds the tunnel outline (line 31)
  std::vector<double> area;    // per layer, -1 when there is no entry
  std::vector<double> centre;  // per layer, the offset of the area's centroid
};

std::vector<SectionAreas> PavementAreas(const GenRoadOptions& options) {
  GenRoad road(options);
  EXPECT_TRUE(road.Rebuild());
  SfDb* db = road.db();
  const int theo = iSfDbGetCalcTheo(db);
  SfMassTypeList* list = SfMassTypeListCreate(0);
  for (int k = 1; k < 4; ++k) {
    SfMassType* m = pSfMassTypeListAdd(list, k);
    m->calcType = 0;
    pSfMassTypeLayerListAdd(&m->toLayers)->id = lSfLayerIdMake(theo, kLayerLines[k - 1]);
    pSfMassTypeLayerListAdd(&m->fromLayers)->id = lSfLayerIdMake(theo, kLayerLines[k]);
  }
  std::vector<SectionAreas> out;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    SectionAreas a{pSfSectFindLine(s, lSfLayerIdMake(theo, 31)) != nullptr, {}, {}};
    for (int k = 1; k < 4; ++k) {
      vSfPlanSectMassCompute(db, k, s, list, pSfMassTypeListFind(list, k), pSfSectFindMass(s, k), 0);
      const SfSectionMass* e = pSfSectFindMass(s, k);
      a.area.push_back(e ? e->value1 : -1.0);
      a.centre.push_back(e ? e->value2 : 0.0);
    }
    out.push_back(a);
  }
  vSfMassTypeListFree(&list);
  return out;
}

TEST(RoadMasses, PavementLayersInEverySectionWhereverTheRoadLies) {
  GenRoadOptions here;
  here.sections = 50;
  GenRoadOptions far = here;
  far.turn = 0.7;
  far.start = {6600000.0, 1200000.0};
  far.heightShift = 150.0;
  const std::vector<SectionAreas> base = PavementAreas(here);
  const std::vector<SectionAreas> moved = PavementAreas(far);
  ASSERT_EQ(base.size(), 50u);
  ASSERT_EQ(moved.size(), base.size());
  int tunnel = 0;
  for (size_t i = 0; i < base.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "section " << i << (base[i].tunnel ? " in the tunnel" : ""));
    tunnel += base[i].tunnel;
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << "below line " << kLayerLines[k]);
      EXPECT_GT(base[i].area[k], 0.1);
      // Heights shifted by 150 keep their single-precision rounding within 2e-5.
      EXPECT_NEAR(moved[i].area[k], base[i].area[k], 1e-3);
      EXPECT_NEAR(moved[i].centre[k], base[i].centre[k], 1e-3);
    }
  }
  EXPECT_EQ(tunnel, 10);  // the middle fifth

  GenRoadOptions mirrored = here;
  mirrored.symmetric = true;
  for (const SectionAreas& a : PavementAreas(mirrored)) {
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_GT(a.area[k], 0.1);
      EXPECT_NEAR(a.centre[k], 0.0, 1e-3) << "below line " << kLayerLines[k];
    }
  }
}

// Widths (CALCTYPE 1) between the terrain and a formation line in one section: the terrain above the
// formation (FLAYERS the formation) and below it (TOLAYERS), the formation below the terrain and above
// it, and the range the two lines have in common.
struct SectionWidths {
  int formation;  // the line's number
  double terrainAbove, terrainBelow, formationBelow, formationAbove, range;
};

// The widths between the terrain and lines 1 and 0 in every section of the road.
std::vector<SectionWidths> FormationWidths(const GenRoadOptions& options) {
  GenRoad road(options);
  EXPECT_TRUE(road.Rebuild());
  SfDb* db = road.db();
  const SfLayerId terrain = lSfLayerIdMake(2, 1);
  SfMassTypeList* list = SfMassTypeListCreate(0);
  auto add = [list](int id, SfLayerId measured, SfLayerId other, bool from) {
    SfMassType* m = pSfMassTypeListAdd(list, id);
    m->calcType = 1;
    pSfMassTypeLayerListAdd(&m->areaLayers)->id = measured;
    pSfMassTypeLayerListAdd(from ? &m->fromLayers : &m->toLayers)->id = other;
  };
  for (int formation : {1, 0}) {
    const SfLayerId line = lSfLayerIdMake(iSfDbGetCalcTheo(db), formation);
    add(10 * formation + 1, terrain, line, true);
    add(10 * formation + 2, terrain, line, false);
    add(10 * formation + 3, line, terrain, false);
    add(10 * formation + 4, line, terrain, true);
  }
  std::vector<SectionWidths> out;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    for (int formation : {1, 0}) {
      auto width = [&](int k) {
        const int id = 10 * formation + k;
        vSfPlanSectMassCompute(db, id, s, list, pSfMassTypeListFind(list, id), pSfSectFindMass(s, id), 0);
        const SfSectionMass* e = pSfSectFindMass(s, id);
        return e ? e->value1 : 0.0;
      };
      GeoBox2d a, b;
      const SfSectionLine* t = pSfSectFindLine(s, terrain);
      const SfSectionLine* f = pSfSectFindLine(s, lSfLayerIdMake(iSfDbGetCalcTheo(db), formation));
      if (!t || !f || !iSfSectLineGetExtent(t, &a, nullptr, nullptr) || !iSfSectLineGetExtent(f, &b, nullptr, nullptr))
        continue;
      const double range = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
      out.push_back({formation, width(1), width(2), width(3), width(4), range});
    }
  }
  vSfMassTypeListFree(&list);
  return out;
}

// A stretch of the measured line on the other one (within 0.0005, which covers single-precision
// heights raised by 1000 as well) counts as above a from layer and on neither side of a to layer, so
// the terrain's widths above and below the formation add up to the common range, and so do the
// formation's below and above the terrain; only what the measured lines leave out as parts shorter
// than 0.001 may go missing. Line 0 runs on the terrain over a stretch at its ends in many sections.
// Line 1 lies under the coverings of the cut faces (it follows the erosion protection and the plaster
// out to where they reach the ground) and meets the terrain only at points.
TEST(RoadMasses, WidthsAboveAndBelowALineShareOutTheirCommonRange) {
  struct Variant {
    const char* name;
    double bump, groundLift;
  };
  for (const Variant& v : {Variant{"plain", 0.0, 0.0}, Variant{"bumpy", 0.8, 0.0}, Variant{"deep cuts", 0.0, 2.0}}) {
    for (double shift : {0.0, 1000.0}) {
      SCOPED_TRACE(testing::Message() << v.name << ", raised by " << shift);
      GenRoadOptions o;
      o.sections = 100;
      o.bump = v.bump;
      o.groundLift = v.groundLift;
      o.heightShift = shift;
      const std::vector<SectionWidths> widths = FormationWidths(o);
      EXPECT_EQ(widths.size(), 200u);
      int onTerrain[2] = {0, 0};  // sections with a stretch of line 0, line 1 on the terrain
      for (size_t i = 0; i < widths.size(); ++i) {
        const SectionWidths& w = widths[i];
        SCOPED_TRACE(testing::Message() << "section " << i / 2 << ", line " << w.formation);
        EXPECT_LE(w.terrainAbove + w.terrainBelow, w.range + 1e-6);
        EXPECT_GE(w.terrainAbove + w.terrainBelow, w.range - 0.005);
        EXPECT_LE(w.formationBelow + w.formationAbove, w.range + 1e-6);
        EXPECT_GE(w.formationBelow + w.formationAbove, w.range - 0.005);
        onTerrain[w.formation] += w.terrainAbove - w.formationBelow > 0.01;
      }
      EXPECT_GT(onTerrain[0], 10);
      EXPECT_EQ(onTerrain[1], 0);
    }
  }
}

}  // namespace
