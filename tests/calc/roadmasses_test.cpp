// Section masses over a whole road rebuilt by the driver (the generated road of the engine benchmark):
// the areas of its pavement layers in every section, in the open and in the tunnel, wherever the road
// lies, and centred on a road that mirrors side to side.
#include <gtest/gtest.h>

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

}  // namespace
