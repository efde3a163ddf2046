// The coverings of the cut faces (the soil-cut plaster, line 9, and the erosion protection, line 14) on
// whole generated roads: over a topsoil layer a few centimetres thick on unsuitable soil removed behind
// a vertical wall, on ground rising steeply outward (a ground the generator's options alone do not
// draw: the test thins the topsoil), above such a wall under a topsoil removal's slope narrower than
// the plaster is thick on a ridge falling away (the test sets the coverings' thicknesses), and beyond a
// short rock face on a ground falling steeply away.
// Each section is built where it lies and with every height raised by 900, mirror-symmetric, and must
// come out sound by the road checks on both sides.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/plasters.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/rangetables.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"
#include "support/roadchecks.h"
#include "support/roadcompare.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

// Ground in layers puts the topsoil's top (line 21) and the unsuitable soil's top (line 11) both on the
// ground; the unsuitable soil's top lowered by `topsoil` gives the topsoil that thickness.
void ThinTopsoil(const GenRoad& road, double topsoil) {
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
    SfSectionLine* top = pSfSectFindLine(s, lSfLayerIdMake(2, 11));
    for (SfSectionPoint* p = top ? pSfSectLineGetFirstPt(top) : nullptr; p; p = pSfSectPtGetNext(p))
      p->height = static_cast<float>(p->height - topsoil);
  }
}

// The points of each side of the line where, walking outward, it steps back inward by more than 0.5 mm
// (lines run left to right, each side's run between gap points), one per row.
std::vector<std::string> StepsBackInward(const SfSection& s, const SfSectionLine* line) {
  std::vector<std::string> out;
  const SfSectionPoint* prev = nullptr;
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) {
      prev = nullptr;
      continue;
    }
    if (prev && p->offset < prev->offset - 0.0005)
      out.push_back(fmt::format("chainage {}: ({:.4f},{:.4f}) after ({:.4f},{:.4f})", s.chainage, p->offset,
                                p->height, prev->offset, prev->height));
    prev = p;
  }
  return out;
}

// The outer ends of the coverings' sides (lines 9 and 14) standing more than 1 mm above the ground's
// surface at their offset (the highest of the terrain line, physical line 1, and the tops of the soil's
// layers, lines 11 and 21, each between its points), one per row.
std::vector<std::string> CoveringEndsOverTheGround(const SfSection& s, int theo) {
  std::vector<std::string> out;
  const auto groundAt = [&s](double x) {
    double top = std::nan("");
    for (int number : {1, 11, 21}) {
      const SfSectionLine* ground = pSfSectFindLine(&s, lSfLayerIdMake(2, number));
      const SfSectionPoint* prev = nullptr;
      for (const SfSectionPoint* p = ground ? pSfSectLineGetFirstPt(ground) : nullptr; p;
           prev = p, p = pSfSectPtGetNext(p)) {
        if (!prev || prev->offset > x || x > p->offset || !(prev->offset < p->offset)) continue;
        const double h = prev->height + (static_cast<double>(p->height) - prev->height) * (x - prev->offset) /
                                            (static_cast<double>(p->offset) - prev->offset);
        if (std::isnan(top) || h > top) top = h;
      }
    }
    return top;
  };
  for (int number : {kSfSoilCutPlasterLine, kSfErosionLine}) {
    const SfSectionLine* line = pSfSectFindLine(&s, lSfLayerIdMake(theo, number));
    if (!line) continue;
    for (const SfSectionPoint* end : {pSfSectLineGetFirstPt(line), pSfSectLineGetLastPt(line)}) {
      const double g = groundAt(end->offset);
      if (boSfSectPtIsDefined(end) && !std::isnan(g) && end->height > g + 0.001)
        out.push_back(fmt::format("chainage {}: line {} ends at ({:.4f},{:.4f}), {:.4f} above the ground", s.chainage,
                                  number, end->offset, end->height, end->height - g));
    }
  }
  return out;
}

// A section of a mirror-symmetric road in cut, its ground in layers: a topsoil layer `topsoil` thick,
// removed 1:2, over unsuitable soil `unsuitable` deep, removed in design mode 2 (a vertical wall),
// plasters 0.2 thick on both cut faces with a slope top each, the ground rising `valley` per run
// outward from 6 m.
struct WallSection {
  const char* what;
  double chainage;
  double topsoil, unsuitable, valley, groundLift;
};

// Line 0 climbs the cut face from the slope top to the removal's bottom, up its wall and the topsoil's
// 1:2 slope to the ground rising steeply beyond. The plaster's pair under that slope crosses the wall's
// pair in the ground, and its end, drawn on, takes line 0's end a few centimetres outward of the wall's
// pair: the plaster comes down from there to the crossing and down the wall's pair, never stepping back
// inward under the slope (a tooth up to 0.18 deep); no fault of the road checks, both sides alike.
TEST(WholeRoadCoverings, APlasterOverAThinTopsoilsSlopeAboveAWallHasNoTooth) {
  const WallSection sections[] = {
      {"topsoil 0.05 over unsuitable soil 1.0 deep, the ground rising 1:1", 565.0, 0.05, 1.0, 1.0, 0.0},
      {"topsoil 0.1 over unsuitable soil 1.0 deep, the ground rising 1:2", 565.0, 0.1, 1.0, 0.5, 2.0},
      {"the same farther along", 575.0, 0.1, 1.0, 0.5, 2.0},
  };
  for (const WallSection& at : sections) {
    for (double shift : {0.0, 900.0}) {
      SCOPED_TRACE(fmt::format("{}, heights {:+}", at.what, shift));
      GenRoadOptions o{.symmetric = true, .heightShift = shift, .groundLift = at.groundLift, .rockDepth = 5.0,
                       .groundStep = 10.0, .erosion = false, .slopeTops = true, .topsoil = 1, .unsuitable = 2,
                       .soilDepth = at.topsoil + at.unsuitable, .valley = at.valley, .valleyFrom = 6.0};
      o.sections = 2;
      o.spacing = at.chainage / 1.5;
      GenRoad road(o);
      ThinTopsoil(road, at.topsoil);
      ASSERT_TRUE(road.Rebuild());
      const SfSection* s = road.SectionAt(at.chainage);
      ASSERT_NEAR(s->chainage, at.chainage, 1e-6);
      const int theo = iSfDbGetCalcTheo(road.db());
      const SfSectionLine* line9 = pSfSectFindLine(s, lSfLayerIdMake(theo, kSfSoilCutPlasterLine));
      ASSERT_NE(line9, nullptr);
      // Line 0 climbs a vertical wall on each side (two points at one offset).
      int walls = 0;
      const SfSectionPoint* prev = nullptr;
      for (const SfSectionPoint* p = pSfSectLineGetFirstPt(pSfSectFindLine(s, lSfLayerIdMake(theo, 0))); p;
           prev = p, p = pSfSectPtGetNext(p))
        if (prev && std::fabs(p->offset - prev->offset) < 1e-4 && std::fabs(p->height - prev->height) > 0.25) ++walls;
      EXPECT_EQ(walls, 2) << road.Describe(at.chainage);
      bool sound = true;
      for (const auto& faults : {StepsBackInward(*s, line9), CoveringEndsOverTheGround(*s, theo),
                                 vnt_test::GeometryFaults(road.db()),
                                 vnt_test::Line0NotchFaults(road.db()), vnt_test::MirrorFaults(road)})
        for (const std::string& fault : faults) {
          ADD_FAILURE() << fault;
          sound = false;
        }
      if (!sound) ADD_FAILURE() << road.Describe(at.chainage);
    }
  }
}

// Sections of a mirror-symmetric road in superstructure mode 1 with one pavement layer 0.3 thick and
// no KORVA gradings, its cut faces through the rock 0.05 under a ground falling 2.6:1 outward beyond
// 7.7 m (a ridge), the ground's points 2 m apart. Line 0's short rock face ends on the ground between
// two of its points; the erosion protection laid under it reaches beyond line 0's end, where the ground
// falls away, and line 0 goes on from its end down the ground later. The protection ends on the
// ground or under it (its end stood 5 cm above the ground, and above line 0 gone on down under it), no
// fault of the road checks, both sides alike, where the road lies and raised by 900.
TEST(WholeRoadCoverings, AProtectionBeyondLine0sEndOverAGroundFallingAwayStaysInTheGround) {
  for (double chainage : {145.0, 375.0}) {
    for (double shift : {0.0, 900.0}) {
      SCOPED_TRACE(fmt::format("chainage {}, heights {:+}", chainage, shift));
      GenRoadOptions o{.symmetric = true, .heightShift = shift, .groundLift = 2.4, .groundStep = 2.0,
                       .korvaGradings = false, .slopeTops = true, .rockCut = true, .superstructure = 1,
                       .stoneSlope = 10.0, .excavSlope = -0.5, .wearingCourse = 0.3, .baseCourse = 0.0,
                       .subBase = 0.0, .subBaseShoulders = 0.0, .rockAtStep = 0.05, .valley = -2.6,
                       .valleyFrom = 7.7};
      o.sections = 2;
      o.spacing = chainage / 1.5;
      GenRoad road(o);
      ASSERT_TRUE(road.Rebuild());
      const SfSection* s = road.SectionAt(chainage);
      ASSERT_NEAR(s->chainage, chainage, 1e-6);
      const int theo = iSfDbGetCalcTheo(road.db());
      ASSERT_NE(pSfSectFindLine(s, lSfLayerIdMake(theo, kSfErosionLine)), nullptr);
      bool sound = true;
      for (const auto& faults : {CoveringEndsOverTheGround(*s, theo), vnt_test::GeometryFaults(road.db()),
                                 vnt_test::Line0NotchFaults(road.db()), vnt_test::MirrorFaults(road)})
        for (const std::string& fault : faults) {
          ADD_FAILURE() << fault;
          sound = false;
        }
      if (!sound) ADD_FAILURE() << road.Describe(chainage);
    }
  }
}

// The soil-cut plasters' thickness on both sides and the erosion protection's, at its top, its bottom
// and in a low soil cut alike.
void SetCoverings(const GenRoad& road, double plaster, double protection) {
  SfDesign* design = pSfDbGetDesign(road.db());
  for (SfSoilCutPlaster* p = pSfSoilCutPlasterFirst(pSfDesignGetSoilCutPlasters(design)); p;
       p = pSfSoilCutPlasterNext(p))
    p->left = p->right = plaster;
  for (SfErosionPackage& package : pSfDesignGetErosion(design)->Packages()) {
    package.SetLowSoilCut2(protection);
    for (SfErosionHeightEntry& entry : package.Heights()) {
      entry.SetValue1(protection);
      entry.SetValue2(protection);
    }
  }
}

// Sections of a mirror-symmetric road in superstructure mode 1 (one pavement layer 0.25), its ground in
// layers with a topsoil 0.3 thick removed 1:2 over unsuitable soil removed in design mode 2 (a vertical
// wall 0.4 high), a protection 0.17 thick, on a ridge falling outward from 8 m beyond a step of the
// ground. Line 0 climbs the removal's wall and a slope of the topsoil removal narrower than the
// plaster is thick to the ridge's flank, which falls away beyond it. The wall's pair stands the
// thickness outward of the wall, up to the height of its top, beyond line 0's end and, where the ground
// falls away there, in the air over line 0 carried on down the flank later (up to 0.13 above it); the
// slope's pair, square under the slope, starts inward of it and either passes under it and under the
// join's step to it or crosses it, while line 0's end cuts the plaster's end short. Over a topsoil 0.05
// thick under a plaster as thin, the end drawn out from the slope's pair along its steep direction
// reaches the ground's outline above line 0's slope: it ends where it meets line 0. The plaster stays
// under line 0 and never steps back inward, no fault of the road checks, both sides alike, where the
// road lies and raised by 900.
TEST(WholeRoadCoverings, APlasterAboveAWallUnderASlopeNarrowerThanItStaysUnderLine0) {
  struct Row {
    const char* what;
    double chainage, plaster, ridge;
    double topsoil = 0.3;  // the topsoil's thickness
  };
  const Row rows[] = {
      {"plaster 0.42, the ridge falling 0.78 per run", 1435.0, 0.42, -0.78},
      {"plaster 0.42, the ridge falling 1.5 per run", 255.0, 0.42, -1.5},
      {"plaster 0.2 crossing the wall's pair, the ridge falling 1.5 per run", 85.0, 0.2, -1.5},
      {"plaster 0.05 drawn out past the slope over topsoil 0.05, the ridge falling 0.78 per run", 55.0, 0.05, -0.78,
       0.05},
  };
  for (const Row& at : rows) {
    for (double shift : {0.0, 900.0}) {
      SCOPED_TRACE(fmt::format("{}, chainage {}, heights {:+}", at.what, at.chainage, shift));
      GenRoadOptions o{.symmetric = true, .heightShift = shift, .groundLift = 1.5, .groundStep = 0.5,
                       .baseGrading = false, .topsoil = 1, .unsuitable = 2, .superstructure = 1,
                       .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .wearingCourse = 0.25, .baseCourse = 0.0,
                       .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 0.7, .relief = 0.5,
                       .stepHeight = 2.2, .stepAt = 7.6, .stepWidth = 0.035, .valley = at.ridge, .valleyFrom = 8.0};
      o.sections = 3;
      o.spacing = at.chainage / 2.5;
      GenRoad road(o);
      ThinTopsoil(road, at.topsoil);
      SetCoverings(road, at.plaster, 0.17);
      ASSERT_TRUE(road.Rebuild());
      const SfSection* s = road.SectionAt(at.chainage);
      ASSERT_NEAR(s->chainage, at.chainage, 1e-6);
      const int theo = iSfDbGetCalcTheo(road.db());
      const SfSectionLine* line9 = pSfSectFindLine(s, lSfLayerIdMake(theo, kSfSoilCutPlasterLine));
      ASSERT_NE(line9, nullptr);
      bool sound = true;
      for (const auto& faults : {StepsBackInward(*s, line9), CoveringEndsOverTheGround(*s, theo),
                                 vnt_test::GeometryFaults(road.db()), vnt_test::Line0NotchFaults(road.db()),
                                 vnt_test::MirrorFaults(road)})
        for (const std::string& fault : faults) {
          ADD_FAILURE() << fault;
          sound = false;
        }
      if (!sound) ADD_FAILURE() << road.Describe(at.chainage);
    }
  }
}

}  // namespace
