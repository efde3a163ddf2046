// The generated road's coverings and removals of other thicknesses (support/genroad.h), which the sweep
// draws with --coverings: the topsoil layer lies as thick as asked over what is under it (the
// unsuitable soil's top or the soil), in ground in layers too, where the soil stays the depth asked
// under the ground and at least as deep as the topsoil; the plasters and the erosion protection hold the
// thicknesses asked in the design's tables; and each road rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/erosion.h"
#include "design/rangetables.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

constexpr int kGroundKind = 2;    // the physical lines
constexpr int kTerrainTop = 21;   // the topsoil's top, on the ground
constexpr int kUnsuitableTop = 11;
constexpr int kSoil = 1;
constexpr double kHeightTol = 1e-4;  // single-precision heights of about 100

// The heights of a ground line of the section, by offset.
std::vector<std::pair<float, float>> Heights(const SfSection* s, int number) {
  std::vector<std::pair<float, float>> out;
  const SfSectionLine* l = pSfSectFindLine(s, lSfLayerIdMake(kGroundKind, number));
  for (const SfSectionPoint* p = l ? pSfSectLineGetFirstPt(l) : nullptr; p; p = pSfSectPtGetNext(p))
    out.emplace_back(p->offset, p->height);
  return out;
}

TEST(GenCoverings, TheTopsoilAndTheSoilLieAsDeepAsAsked) {
  struct Case {
    const char* name;
    GenRoadOptions options;
    double topsoil;      // line 21 over the line under it (11, else 1)
    double soilCentre;   // line 21 over the soil (1) within 10.5 of the centre
    double soilOutside;  // ... beyond 10.5
  };
  const Case cases[] = {
      {"a topsoil layer as the benchmark's", {.topsoil = 1}, 0.3, 0.3, 0.3},
      {"a thin topsoil layer", {.topsoil = 1, .topsoilThickness = 0.02}, 0.02, 0.02, 0.02},
      {"a thin topsoil layer over unsuitable soil", {.topsoil = 2, .unsuitable = 2, .topsoilThickness = 0.1},
       0.1, 1.3, 0.1},
      {"ground in layers with a topsoil layer over unsuitable soil removed to 0.6",
       {.topsoil = 1, .unsuitable = 2, .soilDepth = 0.6, .topsoilThickness = 0.1}, 0.1, 0.6, 0.6},
      {"ground in layers whose soil lies less deep than the topsoil is thick",
       {.topsoil = 1, .unsuitable = 3, .soilDepth = 0.15, .topsoilThickness = 0.3}, 0.3, 0.3, 0.3},
      {"ground in layers without a topsoil thickness", {.topsoil = 1, .unsuitable = 1, .soilDepth = 0.5}, 0.0, 0.5,
       0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool symmetric : {false, true}) {
      GenRoadOptions o = c.options;
      o.sections = 3;
      o.symmetric = symmetric;
      const GenRoad road(o);
      ASSERT_TRUE(road.Rebuild());
      for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
        const auto terrain = Heights(s, kTerrainTop), soil = Heights(s, kSoil);
        const auto under = o.unsuitable ? Heights(s, kUnsuitableTop) : soil;
        ASSERT_FALSE(terrain.empty());
        ASSERT_EQ(terrain.size(), under.size());
        ASSERT_EQ(terrain.size(), soil.size());
        for (size_t i = 0; i < terrain.size(); ++i) {
          const float x = terrain[i].first;
          EXPECT_NEAR(terrain[i].second - under[i].second, c.topsoil, kHeightTol) << "at " << x;
          EXPECT_NEAR(terrain[i].second - soil[i].second, std::fabs(x) <= 10.5f ? c.soilCentre : c.soilOutside,
                      kHeightTol)
              << "at " << x;
        }
      }
    }
  }
}

TEST(GenCoverings, ThePlastersAndTheProtectionAreAsThickAsAsked) {
  struct Case {
    const char* name;
    GenRoadOptions options;
    double plaster;                 // each side's (the left one's only on a symmetric road)
    double top, bottom, lowSoilCut;  // the protection's
  };
  const Case cases[] = {
      {"as the benchmark's", {}, 0.2, 0.3, 0.5, 0.2},
      {"thin", {.plasterThickness = 0.05, .protectionThickness = 0.05}, 0.05, 0.05, 0.05, 0.05},
      {"thick", {.plasterThickness = 0.5, .protectionThickness = 0.45}, 0.5, 0.45, 0.45, 0.45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool symmetric : {false, true}) {
      GenRoadOptions o = c.options;
      o.sections = 3;
      o.symmetric = symmetric;
      const GenRoad road(o);
      ASSERT_TRUE(road.Rebuild());
      const SfDesign* design = pSfDbGetDesign(road.db());
      const SfSoilCutPlaster* plaster = pSfSoilCutPlasterFirst(pSfDesignGetSoilCutPlasters(design));
      ASSERT_NE(plaster, nullptr);
      EXPECT_EQ(plaster->right, c.plaster);
      EXPECT_EQ(plaster->left, symmetric ? c.plaster : kSfUndefinedD);
      const SfErosion* erosion = pSfDesignGetErosion(design);
      ASSERT_NE(erosion, nullptr);
      ASSERT_EQ(erosion->Packages().size(), 1u);
      const SfErosionPackage& package = erosion->Packages().front();
      ASSERT_EQ(package.Heights().size(), 1u);
      EXPECT_EQ(package.Heights().front().GetValue1(), c.top);
      EXPECT_EQ(package.Heights().front().GetValue2(), c.bottom);
      EXPECT_EQ(package.GetLowSoilCut2(), c.lowSoilCut);
    }
  }
}

}  // namespace
