// Whole roads that are mirror-symmetric in every table and in their ground rebuild, through the driver,
// into mirror-symmetric sections (support/roadcompare.h says how lines are compared with their mirror
// images), with no notch in a computed line and nothing above line 0 (support/roadchecks.h).
//
// Each variant of the generated road reaches other stages, or other ways through them, and names the
// lines it must build somewhere, so that a variant that quietly stops reaching its stage fails too.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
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

// A variant of the symmetric road: twelve sections over the ground's whole wave, so that each variant
// holds sections in cut and in fill, two of them in the tunnel; a variant that shows a fault of one
// section takes fewer sections at a spacing that places one at that chainage.
struct Variant {
  const char* name;
  GenRoadOptions options;
  std::vector<int> lines;  // lines the variant must build in some section
  int line0Major = -1;     // a major code part line 0 must hold in some section (-1: none asked)
};

GenRoadOptions Symmetric() {
  GenRoadOptions o;
  o.symmetric = true;
  o.sections = 12;
  o.spacing = 110.0;
  return o;
}

// Whether line 0 of some section holds a point whose code has the major part.
bool Line0Holds(const GenRoad& road, int major) {
  const SfLayerId id = lSfLayerIdMake(iSfDbGetCalcTheo(road.db()), 0);
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s))
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(pSfSectFindLine(s, id)); p; p = pSfSectPtGetNext(p))
      if (iSfCodeGetMajor(iSfSectPtGetCode(p)) == major) return true;
  return false;
}

template <typename Change>
GenRoadOptions With(Change change) {
  GenRoadOptions o = Symmetric();
  change(o);
  return o;
}

// Deep cuts with the topsoil removed in a step: at chainage 55 line 0 rises through the topsoil in a
// vertical step at the cut face's end, 17.3656 out (two points 4e-6 apart). The landscaping starts
// 17.365 out, within 0.001 of both points of the step and on the cut face just inside it.
GenRoadOptions LandscapingAtAStep() {
  return With([](GenRoadOptions& o) {
    o.topsoil = 2;
    o.groundLift = 4.0;
    o.rockDepth = 0.5;
    o.groundStep = 1.0;
    o.landscapingStart = 17.365;
  });
}

std::vector<Variant> Variants() {
  return {
      {"road", Symmetric(), {0, 1, 2, 5, 6, 10, 14, 30, 41, 50, 60, 70}},
      {"turned, moved and raised", With([](GenRoadOptions& o) {
         o.turn = 0.7;
         o.start = GeoPoint2d{512000.0, 6780000.0};
         o.heightShift = 250.0;
       }),
       {0, 1, 14}},
      {"slope tops", With([](GenRoadOptions& o) { o.slopeTops = true; }), {0, 1, 9}},
      {"deep cuts", With([](GenRoadOptions& o) { o.groundLift = 2.5; }), {0, 1, 14}},
      {"deep cuts under slope tops", With([](GenRoadOptions& o) {
         o.groundLift = 2.5;
         o.slopeTops = true;
       }),
       {0, 1, 9}},
      {"high fills", With([](GenRoadOptions& o) { o.groundLift = -3.0; }), {0, 1, 5}},
      {"fill slopes", With([](GenRoadOptions& o) {
         o.fillSlopes = true;
         o.groundLift = -1.0;
       }),
       {0, 1, 5}, 7},
      {"rock near the surface", With([](GenRoadOptions& o) { o.rockDepth = 1.5; }), {0, 1, 14}},
      {"rock near slope tops", With([](GenRoadOptions& o) {
         o.rockDepth = 1.5;
         o.slopeTops = true;
       }),
       {0, 1, 9}},
      {"bumpy terrain", With([](GenRoadOptions& o) {
         o.groundStep = 1.0;
         o.bump = 0.1;
       }),
       {0, 1, 14}},
      // The erosion protection follows the rock from the ditch bottom, which lies on a rock vertex.
      {"rock under a finely drawn terrain", With([](GenRoadOptions& o) { o.groundStep = 0.5; }), {0, 1, 2, 14}},
      {"rock cut with benches", With([](GenRoadOptions& o) {
         o.rockCut = true;
         o.rockDepth = 1.5;
         o.groundLift = 1.5;
       }),
       {0, 1}, 5},
      // The cut removal splits the rock face where it leaves the rock and follows the rock line there.
      {"rock cut under topsoil and unsuitable soil", With([](GenRoadOptions& o) {
         o.rockCut = true;
         o.topsoil = 1;
         o.unsuitable = 1;
         o.slopeTops = true;
         o.groundLift = 4.0;
         o.rockDepth = 0.5;
         o.groundStep = 1.0;
         o.bump = 0.1;
       }),
       {0, 1, 6, 9}, 5},
      // Under deep cuts the landscaping row runs along the cut face, up to where line 0 rises through
      // the topsoil in a vertical step at the face's end: the row ends at the foot of the step on both
      // sides, and takes the code of the step's inner point there.
      {"topsoil removed in a step under deep cuts", With([](GenRoadOptions& o) {
         o.topsoil = 2;
         o.groundLift = 4.0;
         o.rockDepth = 0.5;
         o.groundStep = 1.0;
       }),
       {0, 1, 6, 10}, 8},
      // The landscaping starts within 0.001 of a vertical step of line 0 (see LandscapingAtAStep): both
      // sides start at the step's foot, the point on the road's side.
      {"landscaping starting at a vertical step of line 0", LandscapingAtAStep(), {0, 1, 6, 10}, 8},
      {"topsoil removed to the ground under deeper cuts", With([](GenRoadOptions& o) {
         o.topsoil = 3;
         o.groundLift = 4.5;
         o.rockDepth = 0.5;
         o.groundStep = 1.0;
       }),
       {0, 1, 6, 10}, 8},
      {"unsuitable soil under topsoil under the deepest cuts", With([](GenRoadOptions& o) {
         o.topsoil = 1;
         o.unsuitable = 3;
         o.groundLift = 5.0;
         o.rockDepth = 0.5;
         o.groundStep = 1.0;
       }),
       {0, 1, 6, 10}, 8},
      {"topsoil removed along a slope", With([](GenRoadOptions& o) { o.topsoil = 1; }), {0, 1, 6}, 8},
      {"topsoil removed in a step", With([](GenRoadOptions& o) { o.topsoil = 2; }), {0, 1, 6}, 8},
      {"topsoil removed to the ground", With([](GenRoadOptions& o) {
         o.topsoil = 3;
         o.fillSlopes = true;
       }),
       {0, 1, 6}, 8},
      {"unsuitable soil under topsoil", With([](GenRoadOptions& o) {
         o.topsoil = 1;
         o.unsuitable = 2;
       }),
       {0, 1, 6}, 8},
      {"unsuitable soil alone", With([](GenRoadOptions& o) { o.unsuitable = 3; }), {0, 1}, 8},
      {"unsuitable soil under fill slopes", With([](GenRoadOptions& o) {
         o.unsuitable = 2;
         o.fillSlopes = true;
         o.groundLift = -1.0;
       }),
       {0, 1}, 8},
      {"superstructure mode 1", With([](GenRoadOptions& o) { o.superstructure = 1; }), {0, 1, 5, 50, 60, 70}},
      // The excavation slope falls outward from line 5's end under line 0 and, the cut being deep, meets
      // neither line 0's corridor nor the ground: each side of line 1 ends at line 5's end on its own.
      {"mode 1 with excavation slopes falling into deep cuts", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.excavSlope = -0.5;
         o.groundLift = 4.0;
       }),
       {0, 1, 5, 41, 50, 60, 70}},
      {"mode 1 on rock", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.rockDepth = 1.5;
       }),
       {0, 1, 50, 60, 70}},
      {"mode 1 without surface edges", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.surfaceEdges = false;
       }),
       {0, 1, 5, 50, 60, 70}},
      {"mode 1 on fill slopes", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.surfaceEdges = false;
         o.fillSlopes = true;
         o.groundLift = -1.0;
       }),
       {0, 1, 5, 70}, 7},
      {"without surface edges", With([](GenRoadOptions& o) { o.surfaceEdges = false; }), {0, 1, 50, 60, 70}},
      {"without KORVA gradings", With([](GenRoadOptions& o) { o.korvaGradings = false; }), {0, 1, 5, 50}},
      {"erosion protection alone", With([](GenRoadOptions& o) { o.plasters = false; }), {0, 1, 14}},
      {"plasters alone", With([](GenRoadOptions& o) {
         o.erosion = false;
         o.slopeTops = true;
       }),
       {0, 1, 9}},
      // Line 0 steps straight up at the outer end of each shoulder (a curb): the base layer graded
      // across it takes the code of the step's inner point there on both sides, and the surface edges
      // (line 5) and line 1 built on that code follow alike.
      {"curbs at the shoulders", With([](GenRoadOptions& o) { o.curbs = true; }), {0, 1, 5, 50, 60, 70}},
      // In mode 1 the layers' stone slopes start at the curb's top and end where they start: line 5
      // keeps the constructed point on both sides.
      {"mode 1 with curbs", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.curbs = true;
       }),
       {0, 1, 5, 50, 60, 70}},
      // Three sections, the last at chainage 1405: there the top layer's two halves meet at the crown
      // within 0.001 of the rock surface, which rises above the layer just beside it; two points alike
      // are no step onto the rock, so neither side fits the layer to the rock there.
      {"mode 1 in deep cuts, the top layer's crown on the rock", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.groundLift = 2.5;
         o.sections = 3;
         o.spacing = 562.0;
       }),
       {0, 1, 5, 50, 60, 70}},
      // Three sections, the last at chainage 1405 in a fill: the excavation slope from the curb's top,
      // where line 5 ends, meets line 0 at once; that end lies on line 0 on either side and goes, so
      // neither side of line 1 follows the fill slope.
      {"mode 1 on fill slopes with curbs", With([](GenRoadOptions& o) {
         o.superstructure = 1;
         o.fillSlopes = true;
         o.curbs = true;
         o.groundLift = -3.0;
         o.bump = 0.1;
         o.sections = 3;
         o.spacing = 562.0;
       }),
       {0, 1, 5, 50, 60, 70}, 7},
      // Two sections, the second at chainage 1965: line 0 ends in a vertical drop at each side (the
      // topsoil removed to the ground under the fill slope's foot), and the ends of line 2 are tied up
      // onto the corridor above line 1 or line 0 alike on both sides.
      {"fill slopes over topsoil removed to the ground, without surface edges", With([](GenRoadOptions& o) {
         o.fillSlopes = true;
         o.surfaceEdges = false;
         o.topsoil = 3;
         o.sections = 2;
         o.spacing = 1310.0;
       }),
       {0, 1, 2}, 8},
      {"theoretical kind 3", With([](GenRoadOptions& o) { o.theoKind = 3; }), {0, 1, 5}},
      {"kind 3 without surface edges", With([](GenRoadOptions& o) {
         o.theoKind = 3;
         o.surfaceEdges = false;
       }),
       {0, 1}},
      {"kind 3 on fill slopes", With([](GenRoadOptions& o) {
         o.theoKind = 3;
         o.fillSlopes = true;
         o.groundLift = -1.0;
       }),
       {0, 1, 5}, 7},
      // The wider ground: the topsoil and unsuitable-soil tops on the ground with the soil under them,
      // both removed; rock just under the soil with a long wave and a rock cut face ending at a rock
      // slope top (5.01); fine relief with steep bumps; a deep blast line and minimum ditch depths.
      {"ground in layers", With([](GenRoadOptions& o) {
         o.soilDepth = 0.8;
         o.topsoil = 2;
         o.unsuitable = 1;
         o.fillSlopes = true;
       }),
       {0, 1, 3, 4, 9, 14}, 8},
      {"rock at the surface, a rock slope top", With([](GenRoadOptions& o) {
         o.groundLift = 2.5;
         o.rockUnderSoil = 0.2;
         o.rockWave = 0.6;
         o.rockCut = true;
         o.rockSlopeTop = true;
       }),
       {0, 1, 14}, 5},
      {"fine relief", With([](GenRoadOptions& o) {
         o.groundStep = 0.4;
         o.relief = 1.0;
         o.slopeTops = true;
       }),
       {0, 1, 9, 14}},
      {"a deep blast line and minimum ditches", With([](GenRoadOptions& o) {
         o.groundLift = 1.5;
         o.blastDepth = 2.0;
         o.minDitch = 1.0;
       }),
       {0, 1, 2, 5, 14}},
  };
}

TEST(Symmetry, SymmetricRoadsRebuildIntoMirroredSections) {
  for (const Variant& v : Variants()) {
    SCOPED_TRACE(v.name);
    GenRoad road(v.options);
    ASSERT_TRUE(road.Rebuild());
    const std::vector<long> holding = road.Holding(v.lines);
    for (size_t i = 0; i < v.lines.size(); ++i) EXPECT_GT(holding[i], 0) << "line " << v.lines[i];
    if (v.line0Major >= 0) {
      EXPECT_TRUE(Line0Holds(road, v.line0Major)) << "code major " << v.line0Major;
    }
    for (const std::string& fault : vnt_test::MirrorFaults(road)) ADD_FAILURE() << fault;
    // Nor may a computed line of any variant hold a notch, line 1, a covering or a layer rise above
    // line 0, a covering lie inside the rock or run on beyond line 0's end, or a layer lie above the
    // one over it.
    for (const std::string& fault : vnt_test::GeometryFaults(road.db())) ADD_FAILURE() << fault;
  }
}

// The road of the variant above keeps its step where the landscaping starts: in the section at 55 each
// side of line 0 holds two points within 0.001 of the start, the inner one lower, and line 10 starts at
// the inner one's height, on the cut face, on both sides.
TEST(Symmetry, TheLandscapingOfTheStepVariantStartsAtTheStepsFoot) {
  const GenRoadOptions o = LandscapingAtAStep();
  GenRoad road(o);
  ASSERT_TRUE(road.Rebuild());
  const SfSection* section = road.SectionAt(55.0);
  ASSERT_NE(section, nullptr);
  const int theo = iSfDbGetCalcTheo(road.db());
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(theo, 0));
  const SfSectionLine* line10 = pSfSectFindLine(section, lSfLayerIdMake(theo, 10));
  ASSERT_NE(line0, nullptr);
  ASSERT_NE(line10, nullptr);
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SCOPED_TRACE(side);
    const float start = static_cast<float>(side == kSfSideLeft ? -o.landscapingStart : o.landscapingStart);
    std::vector<const SfSectionPoint*> at;  // from the road outward
    for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line0, side); p; p = pSfSectPtStepOut(p, side))
      if (std::fabs(static_cast<double>(p->offset - start)) < 0.001) at.push_back(p);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_LT(at[0]->height + 0.1f, at[1]->height);
    const SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line10, side);
    // The line's single gap point at the centre is the innermost point of both sides.
    if (first && !boSfSectPtIsDefined(first)) first = pSfSectPtStepOut(first, side);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->offset, start);
    EXPECT_EQ(first->height, at[0]->height);
  }
}

}  // namespace
