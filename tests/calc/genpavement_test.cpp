// The generated road's pavement and KORVA gradings (support/genroad.h), which the sweep draws: the
// layers 50, 60 and 70 lie the thicknesses asked for under line 0, thin or thick; a wearing course alone
// (the layers under it of no thickness) leaves lines 60 and 70 out; the KORVA grading of line 2 (the
// blast line) and that of the base layer are each left out on their own; a deep rock blast gives the
// blast line without them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "roaddb/layerid.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

struct Pt {
  double x, y;
};

// The defined points of the computed line numbered, empty when the section has none.
std::vector<Pt> Line(const GenRoad& road, const SfSection* s, int number) {
  std::vector<Pt> out;
  const SfSectionLine* l = pSfSectFindLine(s, lSfLayerIdMake(iSfDbGetCalcTheo(road.db()), number));
  for (const SfSectionPoint* p = l ? pSfSectLineGetFirstPt(l) : nullptr; p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) out.push_back({p->offset, p->height});
  return out;
}

// The height of the line's first slanted segment over the offset; NaN where none lies over it.
double Along(const std::vector<Pt>& line, double x) {
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i].x < line[i + 1].x && line[i].x <= x && x <= line[i + 1].x)
      return line[i].y + (line[i + 1].y - line[i].y) * (x - line[i].x) / (line[i + 1].x - line[i].x);
  return std::nan("");
}

GenRoadOptions Road(GenRoadOptions o) {
  o.symmetric = true;
  o.sections = 6;
  o.spacing = 220.0;
  return o;
}

// Without the KORVA gradings each layer's bottom lies the sum of the thicknesses down to it under line
// 0, in every section: in the lanes (the centre and 2 out on both sides) by the lanes' thicknesses, at
// the shoulders' outer ends by the shoulders' (the sub-base thinner there; a section under the tunnel
// has no shoulders).
TEST(GenPavement, LayersLieTheirThicknessesDown) {
  const struct {
    double wearing, base, subBase, shoulders;
  } pavements[] = {{0.3, 0.1, 0.45, 0.25}, {0.02, 0.03, 0.05, 0.03}, {0.1, 0.5, 0.2, 0.2}};
  for (const auto& t : pavements) {
    SCOPED_TRACE(fmt::format("layers {}, {}, {} ({} under the shoulders)", t.wearing, t.base, t.subBase, t.shoulders));
    const GenRoad road(Road({.korvaGradings = false,
                             .wearingCourse = t.wearing,
                             .baseCourse = t.base,
                             .subBase = t.subBase,
                             .subBaseShoulders = t.shoulders}));
    ASSERT_TRUE(road.Rebuild());
    for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
      const std::vector<Pt> line0 = Line(road, s, 0);
      const struct {
        int number;
        double lanes, shoulders;
      } layers[] = {{50, t.wearing, t.wearing},
                    {60, t.wearing + t.base, t.wearing + t.base},
                    {70, t.wearing + t.base + t.subBase, t.wearing + t.base + t.shoulders}};
      for (const auto& layer : layers) {
        const std::vector<Pt> line = Line(road, s, layer.number);
        ASSERT_FALSE(line.empty()) << "chainage " << s->chainage << " line " << layer.number;
        for (const double x : {-4.5, -2.0, 0.0, 2.0, 4.5}) {
          if (std::abs(x) > 4.0 && std::isnan(Along(line0, x))) continue;  // a tunnel's section: no shoulder
          EXPECT_NEAR(Along(line0, x) - Along(line, x), std::abs(x) > 4.0 ? layer.shoulders : layer.lanes, 1e-4)
              << "chainage " << s->chainage << " line " << layer.number << " at " << x;
        }
      }
    }
  }
}

// A wearing course alone, the base and the sub-base of no thickness: line 50 lies its thickness under
// line 0 and lines 60 and 70 are built nowhere, with or without the blast line.
TEST(GenPavement, AWearingCourseAloneLeavesTheLayersUnderItOut) {
  for (const bool blastLine : {false, true}) {
    SCOPED_TRACE(blastLine ? "with the blast line alone of the gradings" : "without the gradings");
    const GenRoad road(Road({.korvaGradings = blastLine,
                             .baseGrading = false,
                             .wearingCourse = 0.04,
                             .baseCourse = 0.0,
                             .subBase = 0.0,
                             .subBaseShoulders = 0.0}));
    ASSERT_TRUE(road.Rebuild());
    EXPECT_EQ(road.Holding({2, 50, 60, 70}), (std::vector<long>{blastLine ? 6 : 0, 6, 0, 0}));
    for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s))
      for (const double x : {-4.5, -2.0, 0.0, 2.0, 4.5}) {
        const double surface = Along(Line(road, s, 0), x);
        if (std::abs(x) > 4.0 && std::isnan(surface)) continue;  // a tunnel's section: no shoulder
        EXPECT_NEAR(surface - Along(Line(road, s, 50), x), 0.04, 1e-4) << "chainage " << s->chainage << " at " << x;
      }
  }
}

// The KORVA gradings each on their own: without line 2's record no section has a blast line (with it
// every one has); the base layer's record lays line 60 at its own cross fall (3 %, against the lanes'
// 2.5 %: 0.01 deeper under line 50 at 2 out than at the centre), without it line 60 lies the base's
// thickness under line 50 across the lanes.
TEST(GenPavement, TheBlastLineAndTheBaseGradingAreLeftOutEachOnItsOwn) {
  const struct {
    bool blastLine, baseGrading;
  } gradings[] = {{true, true}, {false, true}, {true, false}};
  for (const auto& g : gradings) {
    SCOPED_TRACE(fmt::format("blast line {}, base grading {}", g.blastLine, g.baseGrading));
    const GenRoad road(Road({.blastLine = g.blastLine, .baseGrading = g.baseGrading}));
    ASSERT_TRUE(road.Rebuild());
    EXPECT_EQ(road.Holding({2})[0], g.blastLine ? 6 : 0);
    for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
      const std::vector<Pt> wearing = Line(road, s, 50), base = Line(road, s, 60);
      EXPECT_NEAR(Along(wearing, 0.0) - Along(base, 0.0), 0.2, 1e-4) << "chainage " << s->chainage;
      for (const double x : {-2.0, 2.0})
        EXPECT_NEAR(Along(wearing, x) - Along(base, x), g.baseGrading ? 0.21 : 0.2, 1e-4)
            << "chainage " << s->chainage << " at " << x;
    }
  }
}

}  // namespace

// Without the KORVA gradings a deep rock blast gives line 2 in every section: its bottom the depth
// lower for a deeper blast (blastDepth under the road's grade line, which the crown of line 0 stands
// 0.015 over), its ends at the offsets of the cut faces' tops.
TEST(GenPavement, ADeepRockBlastGivesTheBlastLineWithoutTheGradings) {
  for (const double depth : {0.9, 1.4}) {
    SCOPED_TRACE(fmt::format("blast {}", depth));
    const GenRoad road(Road({.korvaGradings = false, .deepRockBlast = true, .blastDepth = depth}));
    ASSERT_TRUE(road.Rebuild());
    EXPECT_EQ(road.Holding({2})[0], 6);
    int cut = 0;  // sections with both cut faces' tops
    for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
      SCOPED_TRACE(fmt::format("chainage {}", s->chainage));
      const std::vector<Pt> blast = Line(road, s, 2), surface = Line(road, s, 0);
      ASSERT_FALSE(blast.empty());
      EXPECT_NEAR(Along(surface, 0.0) - Along(blast, 0.0), depth + 0.015, 1e-3);
      // In a cut, the ends at the offsets of line 0's points coded 6.00 (the cut faces' tops).
      const SfSectionLine* line0 = pSfSectFindLine(s, lSfLayerIdMake(iSfDbGetCalcTheo(road.db()), 0));
      const SfSectionPoint* left = pSfSectLineFindCode(line0, -60000);
      const SfSectionPoint* right = pSfSectLineFindCode(line0, 60000);
      if (left) {
        EXPECT_NEAR(blast.front().x, left->offset, 1e-4);
      }
      if (right) {
        EXPECT_NEAR(blast.back().x, right->offset, 1e-4);
      }
      cut += left && right ? 1 : 0;
    }
    EXPECT_GE(cut, 3);
  }
}
