// road_sweep: rebuilds many generated roads that no test names and checks what every road must hold.
//
//   road_sweep [--today] [--no-steps] [--no-extremes] [--coverings] [ROADS] [SEED] [ROAD [CHAINAGE]]
//       ROADS roads (140 by default), drawn from SEED (1 by default); with ROAD (0 to ROADS - 1), only the
//       road of that number among them is built and its faults are listed in full; with CHAINAGE its
//       lines at the section at or before that chainage are printed too (where the road lies, one line
//       per row: its number, then each point as offset, height, code; the ground lines after the
//       computed ones). --no-extremes draws the roads without the extremes (below), --no-steps without
//       the steps, steep valleys, ridges and hillsides (the extremes' steps among them), and --today
//       without the wider ground, the steps and the extremes; --coverings draws the coverings (below)
//       besides. The steps, the extremes and the coverings come from streams of each road's own, so that
//       leaving them out leaves everything else of every road as it is drawn with them. Arguments that are not whole numbers in their range (a chainage: a number
//       from the first section's chainage, 5, to the last one's, 1995), or a ROAD beyond the roads, are
//       refused with the usage (exit status 2).
//
// Each road is the generated road of the tests (support/genroad.h), 200 sections over the ground's whole
// wave, its tables mirror-symmetric, with its variants drawn at random: the ground raised or lowered
// against the road, the rock's depth, a bumpy or finely drawn terrain, slope tops, fill slopes, a rock
// cut, topsoil and unsuitable soil with their removals, superstructure mode 1 with its stone and
// excavation slopes (rising or falling), theoretical kind 3, curbs, and the KORVA gradings, surface
// edges, plasters and erosion protection each left in or out; the wider ground: ground in layers (the
// topsoil and unsuitable-soil tops on the ground, the soil 0.15 to 1.5 under them, both removed), rock
// 0.05 to 2 under the soil with a long wave of up to 1, rock cuts whose face ends at a rock slope top,
// fine relief (the ground every 0.3 to 0.5, bumps up to 1.5 high over 2.5), a blast line 0.9 to 2.0 under
// the road and minimum ditch depths; and steps, steep valleys and hillsides, drawn from a stream of each
// road's own (seeded by SEED and the road's number) so that the rest is drawn as without them: a
// vertical step of the ground and the rock under it (one road in five) or of the rock alone (three in
// twenty), 0.3 to 3 high, up or down going outward, 4.5 to 12 out on both sides alike, a third of them
// as steep faces 1 to 5 cm wide; the ground rising 1:2.5 to 1:2 outward on both sides from 4.5 to 10
// out, so that a cut face reaches it late or not within the section (a steep valley), or falling so (a
// ridge), together three roads in twenty; and, in three roads in twenty besides, a hillside: the ground
// falling 1:3 to 1:1.5 across the whole section, one side in cut and the other in fill. The extremes come
// from a second stream of the road's own: in about a third of the roads the pavement layers of other
// thicknesses (a wearing course alone, the layers under it of no thickness, in a third of them, else two
// or three layers), each 0.02 to 0.1 or 0.1 to 0.5 thick; with the KORVA gradings, in a fifth of the
// roads line 2's (the blast line) left out and in another fifth the base layer's; in one road in eight
// a wall of the ground 0.3 to 3 high, in place of the ground's step, standing in each section where the
// road's line 0 ends without it (the foot of its cut face or fill slope), the rock 0 to 0.3 under the
// ground; a step of the ground (where there is no wall) and one of the rock each on its own, so that
// they meet in every combination (a road without one of a kind gets one in four, drawn as above, their
// faces kept 5 cm apart), a step drawn as a face 0.5 mm to 1 cm wide (two in five), and, in every other
// road with a step but no wall, the rock 0 to 1 under the ground across the section; and, in every
// other road whose KORVA gradings give no blast line, a deep rock blast that gives it, tied out to the
// cut faces' tops. With --coverings, a third stream of the road's own draws the coverings and the
// ground under them after all the rest (DrawCoverings): topsoil removals, plasters and protections of
// other thicknesses, unsuitable soil removed under the topsoil, ground falling away steeply beyond the
// road, sparse ground points and mode 1 with one thick pavement layer. Every road is
// rebuilt where it lies and again turned, moved to map coordinates and raised or lowered, and must
// - rebuild into mirrored sections (support/roadcompare.h), unless it lies on a hillside: its ground
//   is not mirrored and its mirror is not checked, and
// - rebuild into the same sections wherever it lies (heights aside), and
// - in every placement hold no notch, nothing above line 0, no covering inside the rock, no pavement
//   layer above the one over it, no covering past line 0's end, no notch of line 0 that the ground
//   does not draw, no spike, and nothing in the air beyond line 0's end nor a side's end off the
//   ground (support/roadchecks.h).
// A road whose rebuild does not run counts as asymmetric. One line per road says what it was drawn
// with and how many sections broke each rule, with the first fault. The last line sums up: `roads N:
// asymmetric A, moved differing M, raised differing R, notches K, above L, in rock Q, layers crossed X,
// past end P, line 0 notches Z, spikes S, beyond end B`, each the number of roads that broke that rule,
// followed by `, mirror not checked U` when U roads lay on a hillside; the exit status is 1 when A, M,
// K, L, Q, X, P, Z, S or B is not 0.
// A road that differs only when raised or lowered is counted and listed but does not fail the sweep:
// heights in the hundreds and thousands keep fewer digits in single precision, and where two of the
// engine's choices lie within that rounding (a crossing a hair inside or outside a polygon's corner)
// the raised road may take the other one; either is sound. A default run takes about three minutes
// on one core (the sweep runs single-threaded); no test runs it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"
#include "support/roadchecks.h"
#include "support/roadcompare.h"

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

namespace {

// The odds of the steps, steep valleys and hillsides: a step of the ground, else one of the rock alone;
// either as a steep face; a steep valley or a ridge, else a hillside.
constexpr double kGroundStepOdds = 0.20;
constexpr double kRockStepOdds = 0.15;
constexpr double kStepFaceOdds = 1.0 / 3.0;
constexpr double kValleyOdds = 0.15;
constexpr double kHillsideOdds = 0.15;
constexpr unsigned kStepStream = 0x5e9u;  // the third number seeding a road's own stream

// The odds of the extremes, drawn from a second stream of the road's own: other pavement thicknesses
// (of them, a wearing course alone), each layer thin or thick; with the KORVA gradings, line 2's left
// out, else the base layer's; a step of either kind where the road has none of it; a step as a face
// 0.5 mm to 1 cm wide, or (a step drawn here) 1 to 5 cm wide; the rock near the ground at the steps;
// a wall where line 0 ends.
constexpr double kPavementOdds = 0.35;
constexpr double kSingleLayerOdds = 1.0 / 3.0;
constexpr double kThinLayerOdds = 0.5;
constexpr double kNoBlastLineOdds = 0.2;
constexpr double kNoBaseGradingOdds = 0.2;
constexpr double kAddStepOdds = 0.25;
constexpr double kNarrowFaceOdds = 0.4;
constexpr double kWideFaceOdds = 0.15;
constexpr double kRockAtStepOdds = 0.5;
constexpr double kWallOdds = 0.12;
constexpr double kDeepBlastOdds = 0.5;  // a deep rock blast where no KORVA grading gives the blast line
constexpr double kFacesApart = 0.05;        // the least room between the two steps' faces
constexpr unsigned kExtremeStream = 0xe47u;  // the third number seeding a road's second stream

// The odds of the coverings (--coverings), drawn from a third stream of the road's own: a topsoil layer
// of its own thickness removed, of them with unsuitable soil removed under it, of them as ground in
// layers (the removal's depth its own); plasters and protection of their own thicknesses; the ground
// falling away steeply beyond the road; ground lines with sparse points; mode 1 with one thick pavement
// layer, of them with the rock near the ground.
constexpr double kRemovalOdds = 0.5;
constexpr double kUnsuitableUnderOdds = 0.75;
constexpr double kRemovalDepthOdds = 0.5;
constexpr double kCoveringOdds = 0.6;
constexpr double kFallOdds = 0.3;
constexpr double kSparseOdds = 0.4;
constexpr double kThickLayerOdds = 0.3;
constexpr double kRockNearOdds = 0.5;
constexpr unsigned kCoveringStream = 0xc0fu;  // the third number seeding a road's third stream

// A road drawn at random, with the words that name what was drawn, and its placements.
struct Drawn {
  GenRoadOptions options;
  std::string name;
  GenRoadOptions moved;   // turned and moved in plan
  GenRoadOptions raised;  // every height raised or lowered
};

// Steps of the ground or of the rock, a steep valley or ridge and a hillside, drawn from the road's own
// stream so that the sweep's stream runs through every road as it does without them.
void DrawSteps(std::mt19937& rng, GenRoadOptions* o, std::string* name) {
  // Between lo and hi, rounded to a whole number of 1/per.
  const auto uniform = [&](double lo, double hi, double per) {
    return std::round(std::uniform_real_distribution<double>(lo, hi)(rng) * per) / per;
  };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  const double step = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
  if (step < kGroundStepOdds + kRockStepOdds) {
    // 0.3 to 3 high, up or down outward, 4.5 to 12 out: at times just where the shoulder ends, at the
    // ditch's bottom or at a slope top, else anywhere a ditch, a cut face or a covering's end may meet it.
    const double height = uniform(0.3, 3.0, 10.0) * (chance(0.5) ? 1.0 : -1.0);
    const double at = chance(0.3) ? std::vector<double>{4.5, 6.0, 8.0}[std::uniform_int_distribution<int>(0, 2)(rng)]
                                  : uniform(4.5, 12.0, 20.0);
    const bool ground = step < kGroundStepOdds;
    (ground ? o->stepHeight : o->rockStepHeight) = height;
    (ground ? o->stepAt : o->rockStepAt) = at;
    if (chance(kStepFaceOdds)) o->stepWidth = uniform(0.01, 0.05, 200.0);
    *name += fmt::format(", {} step {:+} at {}", ground ? "ground" : "rock", height, at);
    if (o->stepWidth > 0.0) *name += fmt::format(" as a face {}", o->stepWidth);
  }
  const double shape = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
  if (shape < kValleyOdds) {
    // The sides rising (or the flanks falling) 1:2.5 to 1:2 from 4.5 to 10 out.
    const bool valley = chance(0.5);
    o->valley = uniform(0.4, 0.5, 100.0) * (valley ? 1.0 : -1.0);
    o->valleyFrom = uniform(4.5, 10.0, 2.0);
    *name += fmt::format(", {} {} from {}", valley ? "valley" : "ridge", std::abs(o->valley), o->valleyFrom);
  } else if (shape < kValleyOdds + kHillsideOdds) {
    // Falling 1:3 to 1:1.5 to one side or the other.
    o->hillside = uniform(0.33, 0.67, 100.0) * (chance(0.5) ? 1.0 : -1.0);
    *name += fmt::format(", hillside {:+}", o->hillside);
  }
}

// The extremes, drawn from the road's second stream (the steps among them only with `steps`), so that
// both other streams run as without them: the pavement layers' thicknesses and the KORVA gradings
// first, then a wall in place of the ground's step, a step of the ground (without a wall) and one of
// the rock each on its own (a road's step from DrawSteps kept, at times made a narrow face), and the
// rock 0 to 1 under the ground at the steps.
void DrawExtremeSteps(std::mt19937& rng, GenRoadOptions* o, std::string* name);

void DrawExtremes(std::mt19937& rng, bool steps, GenRoadOptions* o, std::string* name) {
  const auto uniform = [&](double lo, double hi, double per) {
    return std::round(std::uniform_real_distribution<double>(lo, hi)(rng) * per) / per;
  };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  if (chance(kPavementOdds)) {
    // A layer 0.02 to 0.1 thick or 0.1 to 0.5; a wearing course alone, or two or three layers.
    const auto thickness = [&]() { return chance(kThinLayerOdds) ? uniform(0.02, 0.1, 100.0) : uniform(0.1, 0.5, 20.0); };
    const int layers = chance(kSingleLayerOdds) ? 1 : std::uniform_int_distribution<int>(2, 3)(rng);
    o->wearingCourse = thickness();
    o->baseCourse = layers > 1 ? thickness() : 0.0;
    o->subBase = layers > 2 ? thickness() : 0.0;
    // The sub-base thinner under the shoulders, as the road's own is (0.3 of 0.5).
    o->subBaseShoulders = std::max(o->subBase > 0.0 ? 0.02 : 0.0, std::round(o->subBase * 60.0) / 100.0);
    *name += fmt::format(", pavement {}/{}/{} ({} under the shoulders)", o->wearingCourse, o->baseCourse, o->subBase,
                         o->subBaseShoulders);
  }
  const double grading = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
  if (o->korvaGradings && grading < kNoBlastLineOdds) {
    o->blastLine = false;
    *name += ", no blast line";
  } else if (o->korvaGradings && grading < kNoBlastLineOdds + kNoBaseGradingOdds) {
    o->baseGrading = false;
    *name += ", no base grading";
  }
  if (steps) DrawExtremeSteps(rng, o, name);
  // The stream's last draw: where no KORVA grading gives the blast line, a deep rock blast gives it in
  // every other road.
  if ((!o->korvaGradings || !o->blastLine) && chance(kDeepBlastOdds)) {
    o->deepRockBlast = true;
    *name += ", deep rock blast";
  }
}

// The extremes' wall and steps, from the road's second stream.
void DrawExtremeSteps(std::mt19937& rng, GenRoadOptions* o, std::string* name) {
  const auto uniform = [&](double lo, double hi, double per) {
    return std::round(std::uniform_real_distribution<double>(lo, hi)(rng) * per) / per;
  };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  // A wall 0.3 to 3 high where line 0 ends, in place of the ground's step, the rock 0 to 0.3 under the
  // ground over it.
  if (chance(kWallOdds)) {
    o->wall = uniform(0.3, 3.0, 10.0);
    o->rockAtStep = uniform(0.0, 0.3, 20.0);
    *name += fmt::format(", a wall {} where line 0 ends{}, rock {} under the ground", o->wall,
                         o->stepHeight != 0.0 ? " in place of the ground step" : "", o->rockAtStep);
    o->stepHeight = 0.0;
  }
  // Each step its own face: the rock's the one DrawSteps gave the road's step.
  if (o->rockStepHeight != 0.0) o->rockStepWidth = o->stepWidth;
  if (o->stepHeight == 0.0) o->stepWidth = 0.0;
  const auto narrow = [&]() { return uniform(0.0005, 0.01, 10000.0); };
  for (const bool ground : {true, false}) {
    if (ground && o->wall != 0.0) continue;
    double& height = ground ? o->stepHeight : o->rockStepHeight;
    double& at = ground ? o->stepAt : o->rockStepAt;
    double& width = ground ? o->stepWidth : o->rockStepWidth;
    const char* what = ground ? "ground" : "rock";
    if (height != 0.0) {
      if (chance(kNarrowFaceOdds)) {
        width = narrow();
        *name += fmt::format(", {} step as a face {}", what, width);
      }
      continue;
    }
    if (!chance(kAddStepOdds)) continue;
    // As DrawSteps draws them: 0.3 to 3 high, up or down outward, 4.5 to 12 out.
    height = uniform(0.3, 3.0, 10.0) * (chance(0.5) ? 1.0 : -1.0);
    at = chance(0.3) ? std::vector<double>{4.5, 6.0, 8.0}[std::uniform_int_distribution<int>(0, 2)(rng)]
                     : uniform(4.5, 12.0, 20.0);
    const double face = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    width = face < kNarrowFaceOdds ? narrow() : face < kNarrowFaceOdds + kWideFaceOdds ? uniform(0.01, 0.05, 200.0) : 0.0;
    *name += fmt::format(", {} step {:+} at {}", what, height, at);
    if (width > 0.0) *name += fmt::format(" as a face {}", width);
  }
  // The rock's face clear of the ground's, beyond it or inside it as it lay.
  if (o->stepHeight != 0.0 && o->rockStepHeight != 0.0 && o->rockStepAt < o->stepAt + o->stepWidth + kFacesApart &&
      o->rockStepAt + o->rockStepWidth > o->stepAt - kFacesApart) {
    o->rockStepAt = o->rockStepAt >= o->stepAt ? o->stepAt + o->stepWidth + kFacesApart
                                               : o->stepAt - kFacesApart - o->rockStepWidth;
    *name += fmt::format(" (the rock's moved to {})", o->rockStepAt);
  }
  if (o->wall == 0.0 && (o->stepHeight != 0.0 || o->rockStepHeight != 0.0) && chance(kRockAtStepOdds)) {
    o->rockAtStep = uniform(0.0, 1.0, 20.0);
    *name += fmt::format(", rock {} under the ground", o->rockAtStep);
  }
}

// The coverings, drawn from the road's third stream after everything else, so that the other streams run
// as without them and the rest of the road is drawn as it is without them: a topsoil layer 0.02 to 0.3
// thick removed (in cut and fill by one of its codes), with unsuitable soil under it removed in one of the
// design modes, at times as ground in layers whose soil lies 0.3 to 1.0 under the ground (the depth the
// unsuitable soil is removed to); soil-cut plasters and erosion protection, each 0.05 to 0.5 thick; the
// ground falling away 2:1 to 3.5:1 from 6 to 14 out (in place of a valley or ridge drawn before); ground
// lines with points 2 to 10 apart (each a whole share of the section's reach); and superstructure mode 1
// with one pavement layer 0.2 to 0.5 thick, the rock at times 0.05 to 0.3 under the ground.
void DrawCoverings(std::mt19937& rng, GenRoadOptions* o, std::string* name) {
  const auto uniform = [&](double lo, double hi, double per) {
    return std::round(std::uniform_real_distribution<double>(lo, hi)(rng) * per) / per;
  };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  const auto pick = [&](const auto& values) {
    return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)];
  };
  const auto mode = [&]() { return std::uniform_int_distribution<int>(1, 3)(rng); };
  if (chance(kRemovalOdds)) {
    o->topsoilThickness = uniform(0.02, 0.3, 100.0);
    if (o->topsoil == 0) o->topsoil = mode();
    *name += fmt::format(", topsoil {} thick removed by {}", o->topsoilThickness, o->topsoil);
    if (chance(kUnsuitableUnderOdds)) {
      o->unsuitable = mode();
      *name += fmt::format(", unsuitable removed in mode {}", o->unsuitable);
      if (chance(kRemovalDepthOdds)) {
        o->soilDepth = uniform(0.3, 1.0, 20.0);
        *name += fmt::format(" to {}", o->soilDepth);
      }
    }
  }
  if (chance(kCoveringOdds)) {
    o->plasters = o->erosion = true;
    o->plasterThickness = uniform(0.05, 0.5, 100.0);
    o->protectionThickness = uniform(0.05, 0.5, 100.0);
    *name += fmt::format(", plasters {} protection {} thick", o->plasterThickness, o->protectionThickness);
  }
  if (chance(kFallOdds)) {
    o->valley = -uniform(2.0, 3.5, 100.0);
    o->valleyFrom = uniform(6.0, 14.0, 2.0);
    *name += fmt::format(", falling {} from {}", -o->valley, o->valleyFrom);
  }
  if (chance(kSparseOdds)) {
    o->groundStep = pick(std::vector<double>{2.0, 2.5, 3.0, 5.0, 6.0, 7.5, 10.0});
    *name += fmt::format(", ground points {} apart", o->groundStep);
  }
  if (chance(kThickLayerOdds)) {
    if (o->superstructure != 1) {
      o->superstructure = 1;
      o->excavSlope = pick(std::vector<double>{1.5, -0.5, -1.0, -0.2});
      o->stoneSlope = o->stoneIntermedSlope = pick(std::vector<double>{1.0, 1.5, 10.0});
      *name += fmt::format(", mode 1 excav {} stone {}", o->excavSlope, o->stoneSlope);
    }
    o->wearingCourse = uniform(0.2, 0.5, 20.0);
    o->baseCourse = o->subBase = o->subBaseShoulders = 0.0;
    *name += fmt::format(", one pavement layer {}", o->wearingCourse);
    if (o->rockAtStep < 0.0 && chance(kRockNearOdds)) {
      o->rockAtStep = uniform(0.05, 0.3, 20.0);
      *name += fmt::format(", rock {} under the ground", o->rockAtStep);
    }
  }
}

Drawn Draw(std::mt19937& rng, bool today, bool steps, bool extremes, bool coverings, unsigned seed, int number) {
  auto pick = [&](const auto& values) { return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)]; };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  Drawn d;
  GenRoadOptions& o = d.options;
  o.symmetric = true;
  o.groundLift = pick(std::vector<double>{-3.0, -1.0, 0.0, 0.0, 1.5, 2.5, 4.0, 5.0});
  o.rockDepth = pick(std::vector<double>{0.5, 1.5, 3.5, 3.5});
  o.groundStep = pick(std::vector<double>{0.5, 1.0, 5.0, 5.0});
  o.bump = pick(std::vector<double>{0.0, 0.0, 0.1, 0.8});
  o.slopeTops = chance(0.3);
  o.fillSlopes = chance(0.25);
  o.rockCut = chance(0.2);
  o.topsoil = chance(0.3) ? std::uniform_int_distribution<int>(1, 3)(rng) : 0;
  o.unsuitable = chance(0.2) ? std::uniform_int_distribution<int>(1, 3)(rng) : 0;
  o.curbs = chance(0.25);
  o.korvaGradings = chance(0.8);
  o.surfaceEdges = chance(0.8);
  o.plasters = chance(0.8);
  o.erosion = chance(0.8);
  o.theoKind = chance(0.15) ? 3 : 1;
  if (chance(0.4)) {
    o.superstructure = 1;
    o.excavSlope = pick(std::vector<double>{1.5, -0.5, -1.0, -0.2});
    o.stoneSlope = o.stoneIntermedSlope = pick(std::vector<double>{1.0, 1.5, 10.0});
  }
  if (!today) {
    // The wider ground: each drawn on its own, so that they meet in every combination.
    if (chance(0.35)) {
      o.soilDepth = std::round(std::uniform_real_distribution<double>(0.15, 1.5)(rng) * 20.0) / 20.0;
      o.topsoil = std::uniform_int_distribution<int>(1, 3)(rng);
      o.unsuitable = std::uniform_int_distribution<int>(1, 3)(rng);
    }
    if (chance(0.35)) {
      o.rockUnderSoil = pick(std::vector<double>{0.05, 0.2, 0.5, 1.0, 2.0});
      o.rockWave = pick(std::vector<double>{0.0, 0.3, 0.6, 1.0});
      o.rockCut = o.rockCut || chance(0.4);
    }
    o.rockSlopeTop = o.rockCut && chance(0.5);
    if (chance(0.35)) {
      o.groundStep = pick(std::vector<double>{0.3, 0.4, 0.5});
      o.relief = pick(std::vector<double>{0.2, 0.5, 1.0, 1.5});
    }
    o.blastDepth = pick(std::vector<double>{0.9, 0.9, 1.4, 2.0});
    o.minDitch = chance(0.25) ? pick(std::vector<double>{0.6, 1.0, 1.5}) : 0.0;
  }
  d.name = fmt::format("lift {} rock {} step {} bump {}", o.groundLift, o.rockDepth, o.groundStep, o.bump);
  const std::pair<bool, const char*> flags[] = {
      {o.slopeTops, "slope tops"},          {o.fillSlopes, "fill slopes"},      {o.rockCut, "rock cut"},
      {o.curbs, "curbs"},                   {!o.korvaGradings, "no gradings"}, {!o.surfaceEdges, "no edges"},
      {!o.plasters, "no plasters"},         {!o.erosion, "no erosion"},        {o.theoKind == 3, "kind 3"}};
  for (const auto& [on, what] : flags)
    if (on) d.name += fmt::format(", {}", what);
  if (o.topsoil) d.name += fmt::format(", topsoil {}", o.topsoil);
  if (o.unsuitable) d.name += fmt::format(", unsuitable {}", o.unsuitable);
  if (o.superstructure == 1) d.name += fmt::format(", mode 1 excav {} stone {}", o.excavSlope, o.stoneSlope);
  if (o.soilDepth > 0.0) d.name += fmt::format(", soil {}", o.soilDepth);
  if (o.rockUnderSoil >= 0.0) d.name += fmt::format(", rock under soil {} wave {}", o.rockUnderSoil, o.rockWave);
  if (o.rockSlopeTop) d.name += ", rock slope top";
  if (o.relief > 0.0) d.name += fmt::format(", relief {}", o.relief);
  if (o.blastDepth != 0.9) d.name += fmt::format(", blast {}", o.blastDepth);
  if (o.minDitch > 0.0) d.name += fmt::format(", min ditch {}", o.minDitch);
  if (steps) {
    std::seed_seq seq{seed, static_cast<unsigned>(number), kStepStream};
    std::mt19937 own(seq);
    DrawSteps(own, &o, &d.name);
  }
  if (extremes) {
    std::seed_seq seq{seed, static_cast<unsigned>(number), kExtremeStream};
    std::mt19937 own(seq);
    DrawExtremes(own, steps, &o, &d.name);
  }
  if (coverings) {
    std::seed_seq seq{seed, static_cast<unsigned>(number), kCoveringStream};
    std::mt19937 own(seq);
    DrawCoverings(own, &o, &d.name);
  }
  d.moved = d.raised = o;
  d.moved.turn = std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(rng);
  d.moved.start = {std::uniform_real_distribution<double>(-7e6, 7e6)(rng),
                   std::uniform_real_distribution<double>(-7e6, 7e6)(rng)};
  d.raised.heightShift = std::round(std::uniform_real_distribution<double>(-150.0, 1500.0)(rng));
  return d;
}

// The chainages named by the rows of the faults ("chainage C line ...").
size_t Sections(const std::vector<std::string>& faults) {
  std::set<std::string> at;
  for (const std::string& f : faults) at.insert(f.substr(0, f.find(" line")));
  return at.size();
}

// How many sections of a check's faults, with the first one.
std::string Tell(const std::vector<std::string>& faults) {
  return faults.empty() ? "none" : fmt::format("{} sections, first {}", Sections(faults), faults.front());
}

// The faults of each check, the placement named in front of each row.
struct Faults {
  std::vector<std::string> notches, above, inRock, crossed, pastEnd, line0, spikes, beyondEnd;
};
void Check(const GenRoad& road, const char* where, Faults* f) {
  const auto add = [where](std::vector<std::string>&& rows, std::vector<std::string>* to) {
    for (std::string& row : rows) to->push_back(fmt::format("{}{}", where, row));
  };
  add(vnt_test::NotchFaults(road.db()), &f->notches);
  add(vnt_test::AboveSurfaceFaults(road.db()), &f->above);
  add(vnt_test::InRockFaults(road.db()), &f->inRock);
  add(vnt_test::LayerCrossFaults(road.db()), &f->crossed);
  add(vnt_test::PastLine0Faults(road.db()), &f->pastEnd);
  add(vnt_test::Line0NotchFaults(road.db()), &f->line0);
  add(vnt_test::SpikeFaults(road.db()), &f->spikes);
  add(vnt_test::BeyondEndFaults(road.db()), &f->beyondEnd);
}

constexpr const char* kUsage =
    "usage: road_sweep [--today] [--no-steps] [--no-extremes] [--coverings] [ROADS] [SEED] [ROAD [CHAINAGE]]\n"
    "  ROADS roads (140 by default) drawn from SEED (1 by default, 0 to 4294967295); ROAD (0 to ROADS - 1)\n"
    "  builds that road alone and lists its faults, CHAINAGE (5 to 1995, the first and the last section's)\n"
    "  prints its section at or before that chainage.\n"
    "  --no-extremes draws the roads without the extremes: pavement layers of other thicknesses, a KORVA\n"
    "  grading left out, steps as faces 0.5 mm to 1 cm wide, a step of the ground and one of the rock in\n"
    "  one road, the rock 0 to 1 under the ground at the steps and a wall where line 0 ends; --no-steps\n"
    "  without any step, steep valley, ridge or hillside; --today without the wider ground, the steps and\n"
    "  the extremes. --coverings draws besides the thicknesses of the topsoil removal, the plasters and\n"
    "  the protection, unsuitable soil removed under the topsoil, ground falling away steeply beyond the\n"
    "  road, ground lines with sparse points and mode 1 with one thick pavement layer. The steps, the\n"
    "  extremes and the coverings come from streams of each road's own: leaving them out leaves the rest\n"
    "  of every road as it is drawn with them.\n";

// Refuses the arguments: what is wrong, then the usage; the exit status.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "road_sweep: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// The whole number the text holds, when it holds one and nothing else, within [lo, hi].
bool Whole(const char* text, long long lo, long long hi, long long* out) {
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool today = false, steps = true, extremes = true, coverings = false;
  int first = 1;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    if (std::strcmp(argv[first], "--today") == 0) {
      today = true;
    } else if (std::strcmp(argv[first], "--no-steps") == 0) {
      steps = false;
    } else if (std::strcmp(argv[first], "--no-extremes") == 0) {
      extremes = false;
    } else if (std::strcmp(argv[first], "--coverings") == 0) {
      coverings = true;
    } else if (std::strcmp(argv[first], "--help") == 0) {
      std::printf("%s", kUsage);
      return 0;
    } else {
      return Refuse(fmt::format("no option {}", argv[first]));
    }
  }
  steps = steps && !today;
  extremes = extremes && !today;
  const int given = argc - first;
  char** arg = argv + first;
  if (given > 4) return Refuse("too many arguments");
  long long roads = 140, seed = 1, only = -1;
  double at = -1.0;
  if (given > 0 && !Whole(arg[0], 1, std::numeric_limits<int>::max(), &roads))
    return Refuse(fmt::format("ROADS {} is not a number of roads", arg[0]));
  if (given > 1 && !Whole(arg[1], 0, std::numeric_limits<unsigned>::max(), &seed))
    return Refuse(fmt::format("SEED {} is not a whole number from 0 to 4294967295", arg[1]));
  if (given > 2 && !Whole(arg[2], 0, roads - 1, &only))
    return Refuse(fmt::format("ROAD {} is not one of the {} roads (0 to {})", arg[2], roads, roads - 1));
  if (given > 3) {
    // The section at or before the chainage, from the first section's to the last one's.
    const GenRoadOptions plain;
    const double firstAt = 0.5 * plain.spacing, lastAt = (plain.sections - 0.5) * plain.spacing;
    char* end = nullptr;
    at = std::strtod(arg[3], &end);
    if (end == arg[3] || *end != '\0' || !std::isfinite(at) || at < firstAt - 1e-6 || at > lastAt + 1e-6)
      return Refuse(fmt::format("CHAINAGE {} is not a chainage from the first section's, {}, to the last one's, {}",
                                arg[3], firstAt, lastAt));
    at = firstAt + plain.spacing * std::max(0.0, std::floor((at - firstAt) / plain.spacing + 1e-9));
  }
  std::mt19937 rng(static_cast<unsigned>(seed));
  int asymmetric = 0, moved = 0, raised = 0, notched = 0, aboveSurface = 0, inRock = 0, crossed = 0, pastEnd = 0,
      line0 = 0, spikes = 0, beyondEnd = 0, built = 0;
  int unmirrored = 0;  // roads whose ground is not mirror-symmetric, their mirror not checked
  for (int i = 0; i < roads; ++i) {
    const Drawn d = Draw(rng, today, steps, extremes, coverings, static_cast<unsigned>(seed), i);
    if (only >= 0 && i != only) continue;
    ++built;
    GenRoad road(d.options);
    if (!road.Rebuild()) {
      std::printf("road %d (%s): the rebuild did not run\n", i, d.name.c_str());
      ++asymmetric;
      continue;
    }
    if (at >= 0.0) std::printf("%s", road.Describe(at).c_str());
    // A hillside's ground differs side to side, and so may its sections.
    const bool mirrored = d.options.hillside == 0.0;
    const std::vector<std::string> mirror = mirrored ? vnt_test::MirrorFaults(road) : std::vector<std::string>{};
    unmirrored += mirrored ? 0 : 1;
    Faults f;
    Check(road, "", &f);
    // Turned and moved in plan, then raised or lowered: each must give the same sections.
    auto compare = [&](const GenRoadOptions& options, const char* where) -> std::string {
      GenRoad other(options);
      if (!other.Rebuild()) return "the rebuild did not run";
      Check(other, where, &f);
      return vnt_test::FirstDifference(road, other, 0.005, 0.001, options.heightShift);
    };
    const std::string inPlan = compare(d.moved, "moved: "), inHeight = compare(d.raised, "raised: ");
    asymmetric += mirror.empty() ? 0 : 1;
    moved += inPlan.empty() ? 0 : 1;
    raised += inHeight.empty() ? 0 : 1;
    notched += f.notches.empty() ? 0 : 1;
    aboveSurface += f.above.empty() ? 0 : 1;
    inRock += f.inRock.empty() ? 0 : 1;
    crossed += f.crossed.empty() ? 0 : 1;
    pastEnd += f.pastEnd.empty() ? 0 : 1;
    line0 += f.line0.empty() ? 0 : 1;
    spikes += f.spikes.empty() ? 0 : 1;
    beyondEnd += f.beyondEnd.empty() ? 0 : 1;
    const std::string symmetry =
        !mirrored ? "mirror not checked"
                  : fmt::format("{} sections asymmetric{}", Sections(mirror), mirror.empty() ? "" : ", first " + mirror.front());
    std::printf("road %d (%s): %s; turned %.3f to (%.0f, %.0f): %s; heights %+.0f: %s; "
                "notches: %s; above: %s; in rock: %s; layers crossed: %s; past line 0's end: %s; line 0 notches: %s; "
                "spikes: %s; beyond line 0's end: %s\n",
                i, d.name.c_str(), symmetry.c_str(),
                d.moved.turn, d.moved.start.x, d.moved.start.y, inPlan.empty() ? "the same" : inPlan.c_str(),
                d.raised.heightShift, inHeight.empty() ? "the same" : inHeight.c_str(), Tell(f.notches).c_str(),
                Tell(f.above).c_str(), Tell(f.inRock).c_str(), Tell(f.crossed).c_str(), Tell(f.pastEnd).c_str(),
                Tell(f.line0).c_str(), Tell(f.spikes).c_str(), Tell(f.beyondEnd).c_str());
    if (only >= 0)
      for (const std::vector<std::string>& faults :
           {mirror, f.notches, f.above, f.inRock, f.crossed, f.pastEnd, f.line0, f.spikes, f.beyondEnd})
        for (const std::string& row : faults) std::printf("  %s\n", row.c_str());
    std::fflush(stdout);
  }
  std::printf("roads %d: asymmetric %d, moved differing %d, raised differing %d, notches %d, above %d, in rock %d, "
              "layers crossed %d, past end %d, line 0 notches %d, spikes %d, beyond end %d%s\n",
              built, asymmetric, moved, raised, notched, aboveSurface, inRock, crossed, pastEnd, line0, spikes, beyondEnd,
              unmirrored ? fmt::format(", mirror not checked {}", unmirrored).c_str() : "");
  return asymmetric || moved || notched || aboveSurface || inRock || crossed || pastEnd || line0 || spikes ||
                 beyondEnd
             ? 1
             : 0;
}
