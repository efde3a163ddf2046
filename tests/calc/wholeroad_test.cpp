// Whole roads rebuilt through the driver: the engine benchmark's road (support/genroad.h, 200 sections
// in cut and in fill, with a tunnel, composed lines and the second pavement stage) and its variants in
// superstructure mode 1 and on a bumped terrain, built where the road lies at the origin, turned,
// moved to map coordinates, and with every height raised or lowered. The sections lie in their own
// plane, so wherever the road lies they must come out the same, and what is built in plan from them
// (the strips of a layer's 3D surface) must move along with the road.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "calc/plasters.h"
#include "calc/sect3dlines.h"
#include "calc/topsoilremoval.h"
#include "foundation/intersect.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"
#include "support/roadchecks.h"
#include "support/roadcompare.h"
#include "vx2gr.h"
#include "vx2gr_measure.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::FirstDifference;
using vnt_test::GenRoadOptions;

constexpr double kTurn = 37.0 * std::numbers::pi / 180.0;
constexpr GeoPoint2d kMapStart{6601234.0, 498765.0};

// Superstructure mode 1 with steep stone slopes and the excavation slope from line 5's ends 1:2 down,
// so that the slope often ends on the ground's outline.
void ModeOne(GenRoadOptions* o) {
  o->superstructure = 1;
  o->stoneSlope = o->stoneIntermedSlope = 10.0;
  o->excavSlope = -0.5;
}

// A road rebuilt; the test stops when the rebuild does not run.
struct Built {
  explicit Built(const GenRoadOptions& options) : road(options) { ok = road.Rebuild(); }
  GenRoad road;
  bool ok = false;
};

int Theo(const GenRoad& r) { return iSfDbGetCalcTheo(r.db()); }

SfSection* First(const GenRoad& r) { return pSfSectsGetFirst(pSfDbGetCrossSections(r.db())); }


// One polygon of a layer's 3D surface: the area of its rings, the area of its region (-1 when its
// rings cross themselves) and the centre of its area.
struct Strip {
  double area;
  double regionArea;
  GeoPoint2d centroid;
};

// The strip polygons of the layer, in the order they were made, with every pass of the 3D lines.
std::vector<Strip> Strips(const GenRoad& r, int number) {
  GrLineSet* lines = LiLinesCreate(kGrElmDataMin, 0);
  GrPolygonSet* polygons = YgPolygonsCreate(kGrElmDataMin, 0);
  SfXs3dModel model{lines, polygons};
  const int guard = 0;
  vSfXsBuild3dLines(&model, r.db(), &guard, pSfDbGetCrossSections(r.db()), lSfLayerIdMake(Theo(r), number),
                    "LAYER", true);
  std::vector<Strip> out;
  for (const GrPolygon* p = YgPolygonsGetFirst(polygons); p; p = YgPolygonsGetNext(polygons, p)) {
    Strip s{};
    s.area = std::fabs(dYgPolygonArea(p, &s.centroid));
    s.regionArea = dYgPolygonRegionArea(p, kGrFillEvenOdd);
    out.push_back(s);
  }
  vLiLinesDelete(lines);
  vYgPolygonsDelete(polygons);
  return out;
}

// Layers whose strips are compared: the line under the road and along the slopes (1), the topsoil
// removal (6, many short strips) and the ditch lines joined end to end (80, a cross line running back
// over itself).
const int kStripLayers[] = {1, 6, vnt_test::kGenRoadComposedJoined};

// Line 1 runs under the road and out along the slopes to the ground; the second pavement stage puts
// the point where the surface edge reaches the deep rock blast (7.02) into it. Walking across, it
// never runs back inward.
TEST(WholeRoad, LineOneNeverRunsBackInward) {
  Built b(GenRoadOptions{});
  ASSERT_TRUE(b.ok);
  const SfLayerId id1 = lSfLayerIdMake(Theo(b.road), 1);
  int sections = 0, withBlastPoint = 0;
  for (const SfSection* s = First(b.road); s; s = pSfSectGetNext(s)) {
    const SfSectionLine* line1 = pSfSectFindLine(s, id1);
    if (!line1) continue;
    ++sections;
    bool blast = false;
    const SfSectionPoint* before = nullptr;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line1); p; before = p, p = pSfSectPtGetNext(p)) {
      if (std::abs(iSfSectPtGetCode(p)) == iSfCodeMake(7, 2, 0)) blast = true;
      if (before) {
        EXPECT_GE(p->offset, before->offset) << "chainage " << s->chainage;
      }
    }
    if (blast) ++withBlastPoint;
  }
  EXPECT_EQ(sections, b.road.options().sections);
  // The stage reaches most sections (not the tunnel's).
  EXPECT_GT(withBlastPoint, sections / 2);
}

// Turned by 37 degrees about its start, moved to map coordinates, or both, the road builds the same
// sections, point for point, and the same strips moved along; so do, turned and moved, its variant in
// superstructure mode 1 and the road on a bumped terrain (many short pieces of ground for the slopes
// to end on).
TEST(WholeRoad, WhereTheRoadLiesMovesOnlyItsPlanResults) {
  const struct {
    const char* what;
    int mode;
    double bump;
    bool everyPlacement;  // else turned and moved only
  } variants[] = {{"the road", 0, 0.0, true},
                  {"superstructure mode 1", 1, 0.0, false},
                  {"a bumped terrain", 0, 0.8, false}};
  for (const auto& variant : variants) {
    GenRoadOptions origin;
    if (variant.mode == 1) ModeOne(&origin);
    if (variant.bump > 0.0) {
      origin.groundStep = 1.0;
      origin.bump = variant.bump;
    }
    Built base(origin);
    ASSERT_TRUE(base.ok);
    std::vector<std::vector<Strip>> baseStrips;
    for (int number : kStripLayers) {
      baseStrips.push_back(Strips(base.road, number));
      EXPECT_FALSE(baseStrips.back().empty()) << "layer " << number;
    }
    const struct {
      const char* what;
      double turn;
      GeoPoint2d start;
    } placements[] = {
        {"turned", kTurn, {0, 0}},
        {"moved", 0.0, kMapStart},
        {"turned and moved", kTurn, kMapStart},
    };
    for (const auto& at : placements) {
      if (!variant.everyPlacement && !(at.turn != 0.0 && at.start.x != 0.0)) continue;
      SCOPED_TRACE(fmt::format("{}, {}", variant.what, at.what));
      GenRoadOptions options = origin;
      options.turn = at.turn;
      options.start = at.start;
      Built moved(options);
      ASSERT_TRUE(moved.ok);
      EXPECT_EQ(FirstDifference(base.road, moved.road, 0.0, 0.0, 0.0), "");
      for (size_t k = 0; k < std::size(kStripLayers); ++k) {
        SCOPED_TRACE(fmt::format("layer {}", kStripLayers[k]));
        const std::vector<Strip> strips = Strips(moved.road, kStripLayers[k]);
        ASSERT_EQ(strips.size(), baseStrips[k].size());
        for (size_t i = 0; i < strips.size(); ++i) {
          const Strip& was = baseStrips[k][i];
          const Strip& is = strips[i];
          EXPECT_NEAR(is.area, was.area, 1e-4 * was.area) << "strip " << i;
          EXPECT_NEAR(is.regionArea, is.area, 1e-4 * is.area) << "strip " << i << " crosses itself";
          const GeoPoint2d expected{at.start.x + was.centroid.x * std::cos(at.turn) - was.centroid.y * std::sin(at.turn),
                                    at.start.y + was.centroid.x * std::sin(at.turn) + was.centroid.y * std::cos(at.turn)};
          EXPECT_NEAR(is.centroid.x, expected.x, 0.01) << "strip " << i;
          EXPECT_NEAR(is.centroid.y, expected.y, 0.01) << "strip " << i;
        }
      }
    }
  }
}

// Every height raised by 1000 or lowered to about -50 changes nothing but the heights: the same lines
// and points, the offsets and heights as single precision keeps them at those heights (a crossing of
// two nearly parallel lines moves its offset by some thousandths). So too for the mirror-symmetric
// road raised by 200 or 500, where line 0's ditch slope, continued, passes through the top of the
// erosion protection's face at chainage 1355: that touch cuts nothing at any height; and for a road in
// deep cuts with its topsoil removed in a step, whose landscaping rows run along the cut faces (and
// along line 1 under them) to the foot of line 0's step: they end there at any height.
// And for mirror-symmetric roads of other variants, each with three sections, the last at a chainage
// where raising or lowering the road must not change what is built:
// - unsuitable soil removed along the slope (mode 1) where the cut face ends on the ground, on an even
//   and on a bumpy ground: the removal slope meets the ground where it starts and adds nothing;
// - a landscaping bank rising along the cut face: it lies on line 0, not below it, and goes on;
// - a stone slope from a curb meeting the ground a millimetre below the ground's highest point: it
//   ends there;
// - unsuitable soil removed in a step (mode 2) where the cut face from the ditch ends on the ground
//   and the soil reaches the ground there: the face ends on the soil, not at the ditch.
// And so for single sections of roads drawn at random where the erosion protection would turn with the
// datum: a face a few millimetres long drawn on to the ground, an inner end on the rock surface, a join
// along the last millimetre of a rock bench, and line 1 going on from the face's end, which the plaster
// holds too.
TEST(WholeRoad, HeightsRaisedOrLoweredChangeOnlyTheHeights) {
  auto with = [](auto change) {
    GenRoadOptions o;
    change(o);
    return o;
  };
  // A symmetric road of three sections, the last at the chainage, drawn as below.
  auto drawn = [](double chainage, double lift, double rock, double step, double bump, auto change) {
    GenRoadOptions o;
    o.symmetric = true;
    o.sections = 3;
    o.spacing = chainage / 2.5;
    o.groundLift = lift;
    o.rockDepth = rock;
    o.groundStep = step;
    o.bump = bump;
    change(o);
    return o;
  };
  auto modeOne = [](GenRoadOptions& o, double excav, double stone) {
    o.superstructure = 1;
    o.excavSlope = excav;
    o.stoneSlope = o.stoneIntermedSlope = stone;
  };
  const struct {
    const char* what;
    GenRoadOptions origin;
    std::vector<double> shifts;
  } roads[] = {
      {"the road", {}, {1000.0, -150.0}},
      {"superstructure mode 1", with([](GenRoadOptions& o) { ModeOne(&o); }), {1000.0, -150.0}},
      {"the symmetric road", with([](GenRoadOptions& o) { o.symmetric = true; }), {200.0, 500.0, -150.0}},
      {"deep cuts under topsoil removed in a step", with([](GenRoadOptions& o) {
         o.symmetric = true;
         o.groundLift = 4.5;
         o.topsoil = 2;
         o.rockDepth = 0.5;
         o.groundStep = 1.0;
       }),
       {500.0, 1000.0}},
      {"unsuitable soil removed along the slope where the cut face ends on the ground",
       drawn(45.0, 4.0, 3.5, 1.0, 0.0, [](GenRoadOptions& o) {
         o.rockCut = true;
         o.surfaceEdges = o.erosion = false;
         o.unsuitable = 1;
       }),
       {886.0}},
      {"the same on a bumpy ground, in superstructure mode 1", drawn(275.0, 0.0, 0.5, 1.0, 0.8, [&](GenRoadOptions& o) {
         o.erosion = false;
         o.unsuitable = 1;
         modeOne(o, 1.5, 1.5);
       }),
       {654.0}},
      {"a landscaping bank along the cut face", drawn(145.0, 5.0, 0.5, 0.5, 0.1, [](GenRoadOptions& o) {
         o.plasters = false;
         o.unsuitable = 3;
       }),
       {-40.0}},
      {"a stone slope from a curb to just below the ground's highest point",
       drawn(495.0, 0.0, 3.5, 0.5, 0.0, [&](GenRoadOptions& o) {
         o.fillSlopes = o.curbs = true;
         modeOne(o, -1.0, 1.0);
       }),
       {1488.0}},
      {"unsuitable soil removed in a step where the soil reaches the ground",
       drawn(625.0, 4.0, 3.5, 5.0, 0.8, [](GenRoadOptions& o) {
         o.surfaceEdges = o.plasters = false;
         o.unsuitable = 2;
       }),
       {1220.0}},
  };
  for (const auto& r : roads) {
    Built base(r.origin);
    ASSERT_TRUE(base.ok);
    for (double shift : r.shifts) {
      SCOPED_TRACE(fmt::format("{}, heights {:+}", r.what, shift));
      GenRoadOptions options = r.origin;
      options.heightShift = shift;
      Built shifted(options);
      ASSERT_TRUE(shifted.ok);
      EXPECT_EQ(FirstDifference(base.road, shifted.road, 0.005, 0.001, shift), "");
    }
  }
  // Sections of mirror-symmetric roads drawn at random where the erosion protection and the soil-cut
  // plaster (lines 14 and 9, and line 1 along them) could turn on how single precision rounds heights
  // in the hundreds to 1500: where a cut face drawn from the rock's surface at a slope a little steeper
  // than the rock's may meet the rock again millimetres out, by that rounding, and end there instead of
  // running on to the ground; where a face that follows the rock up to the ground may go on from the
  // ground's surface or end there as that rounding puts its end in the ground or not; where a ditch
  // whose bottom lies on the ground may be taken or not by that rounding; where a cut removal that
  // reaches the unsuitable soil's top, the ground's top too, may climb a step of no height to it or not;
  // or where an erosion protection whose face is a millimetre long is drawn inward along that face's
  // rounded direction to its join with line 0. Each road is built with two sections, the second at the
  // chainage, and gives the same lines at every height.
  const struct {
    const char* what;
    double chainage;
    double shift;
    GenRoadOptions options;
  } sections[] = {
      {"a face 6 mm long drawn on to the ground", 1975.0, 1400.0,
       {.symmetric = true, .bump = 0.8, .korvaGradings = false, .surfaceEdges = false, .slopeTops = true,
        .superstructure = 1, .stoneSlope = 1.5}},
      {"the face's inner end on the rock surface beyond a rock bench", 505.0, 1482.0,
       {.symmetric = true, .groundLift = 4.0, .bump = 0.1, .surfaceEdges = false, .rockCut = true}},
      {"a join along a rock bench's last millimetre", 215.0, 1495.0,
       {.symmetric = true, .groundLift = 2.5, .groundStep = 0.5, .korvaGradings = false, .rockCut = true}},
      {"line 1 from the face's end on to the plaster", 435.0, 849.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 1.0, .surfaceEdges = false, .topsoil = 1}},
      {"a plaster under a cut face reaching the ground 8 mm beyond the slope top", 465.0, 478.0,
       {.symmetric = true, .slopeTops = true}},
      {"a fill slope ending on the ground where the unsuitable soil reaches it", 535.0, 263.0,
       {.symmetric = true, .groundStep = 1.0, .fillSlopes = true, .unsuitable = 1, .theoKind = 3}},
      {"the lowest layer's edge ending on the topsoil's bottom", 945.0, 1434.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 0.5, .groundStep = 1.0, .rockCut = true, .topsoil = 3}},
      {"the same beside a curb on a bumpy ground", 465.0, 1373.0,
       {.symmetric = true, .groundLift = -1.0, .groundStep = 1.0, .bump = 0.8, .erosion = false, .fillSlopes = true,
        .topsoil = 3, .curbs = true}},
      {"a cut face from the rock's surface, a little steeper than the rock", 385.0, 624.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.8, .korvaGradings = false,
        .fillSlopes = true, .rockCut = true, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
        .excavSlope = 1.5, .rockSlopeTop = true}},
      {"the same where topsoil and unsuitable soil are removed", 55.0, 1030.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 1.5, .groundStep = 0.5, .rockCut = true, .topsoil = 3,
        .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = 1.5,
        .soilDepth = 1.4, .rockUnderSoil = 0.2, .rockWave = 0.6, .relief = 1.0, .blastDepth = 1.4}},
      {"a cut face following the rock up to the ground beyond a bump's crest", 445.0, 206.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 3.5, .groundStep = 0.4, .slopeTops = true, .rockCut = true,
        .curbs = true, .rockUnderSoil = 0.5, .relief = 1.0, .blastDepth = 2.0, .minDitch = 1.0}},
      {"the same at a rock slope top where the ground falls beyond", 85.0, 736.0,
       {.symmetric = true, .groundStep = 0.4, .slopeTops = true, .rockCut = true, .rockUnderSoil = 0.05,
        .rockWave = 0.6, .relief = 1.5, .rockSlopeTop = true, .blastDepth = 2.0}},
      {"a ditch whose bottom lies on the ground, in a trough of a bumpy ground", 1215.0, 1134.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.8, .korvaGradings = false,
        .slopeTops = true, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.5,
        .theoKind = 3, .curbs = true, .blastDepth = 1.4}},
      {"a cut removal where the unsuitable soil's top and the topsoil's top are one", 25.0, 604.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 3.5, .groundStep = 0.5, .erosion = false,
        .slopeTops = true, .rockCut = true, .topsoil = 2, .unsuitable = 1, .soilDepth = 1.05, .rockUnderSoil = 2.0,
        .rockWave = 0.6, .rockSlopeTop = true, .blastDepth = 2.0, .minDitch = 1.0}},
      {"a protection whose face is a millimetre long, joined to the ditch", 615.0, 1489.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 5.0, .surfaceEdges = false,
        .fillSlopes = true, .topsoil = 1, .unsuitable = 2, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = -0.5, .curbs = true, .soilDepth = 0.65, .minDitch = 1.0}},
  };
  for (const auto& at : sections) {
    SCOPED_TRACE(fmt::format("{}, heights {:+}", at.what, at.shift));
    GenRoadOptions origin = at.options;
    origin.sections = 2;
    origin.spacing = at.chainage / 1.5;
    Built base(origin);
    ASSERT_TRUE(base.ok);
    GenRoadOptions options = origin;
    options.heightShift = at.shift;
    Built shifted(options);
    ASSERT_TRUE(shifted.ok);
    EXPECT_EQ(FirstDifference(base.road, shifted.road, 0.005, 0.001, at.shift), "");
  }
}

// A section of a mirror-symmetric road drawn at random where a computed line can hold a notch or rise
// above line 0; the road is built with two sections, the second at the chainage.
struct DrawnSection {
  const char* what;
  double chainage;
  GenRoadOptions options;
};

// A mode-1 road over bumpy ground in layers with a cut and a deepened ditch (the sweep's seed 93
// road 71), where several coverings ended beyond line 0 or in the rock.
const GenRoadOptions kLayeredBumpyMode1Cut = {
    .symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 0.3, .bump = 0.8, .topsoil = 2,
    .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -0.2,
    .soilDepth = 0.75, .relief = 1.0, .minDitch = 1.5};

// Each section, built where it lies and with every height raised by 900, holds the line numbered
// `line` (so that the section still reaches the construction it tests) and no notch, nothing above
// line 0, no covering in rock or running on beyond line 0's end, no layer above the one over it and
// nothing asymmetric in any computed line; `more`, when given, checks each built section further.
void ExpectSoundSections(const std::vector<DrawnSection>& sections, int line,
                         const std::function<void(const GenRoad&, const SfSection&)>& more = {}) {
  for (const DrawnSection& at : sections) {
    GenRoadOptions options = at.options;
    options.sections = 2;
    options.spacing = at.chainage / 1.5;
    for (double shift : {0.0, 900.0}) {
      SCOPED_TRACE(fmt::format("{}, heights {:+}", at.what, shift));
      options.heightShift = shift;
      Built road(options);
      ASSERT_TRUE(road.ok);
      const SfSection* s = road.road.SectionAt(at.chainage);
      ASSERT_NEAR(s->chainage, at.chainage, 1e-6);
      ASSERT_NE(pSfSectFindLine(s, lSfLayerIdMake(Theo(road.road), line)), nullptr);
      bool sound = true;
      for (const auto& faults : {vnt_test::GeometryFaults(road.road.db()), vnt_test::MirrorFaults(road.road)})
        for (const std::string& fault : faults) {
          ADD_FAILURE() << fault;
          sound = false;
        }
      if (!sound) ADD_FAILURE() << road.road.Describe(at.chainage);
      if (more) more(road.road, *s);
    }
  }
}

// Sections of mirror-symmetric roads drawn at random where a pavement layer may come out above line 0:
// - line 0 cut into the rock beside a curb, with the layer's point on the curb's step lying on the rock
//   surface, which rises above the shoulder: the layer keeps its step under the curb instead of
//   following the rock;
// - the lowest layer stepping up under a curb: it runs out along its slope before the step to the wall
//   of the removal there; closed to the fill slope's foot 8 cm out, it would cross the layer above it (a
//   notch in the outline of the layers, line 81);
// - a curb whose wearing course's bottom is closed down along the ditch's slope under line 0, the base's
//   bottom running on at its cross fall to meet that slope above the wearing course's bottom: the base
//   follows that bottom from where it crosses it;
// - a curb where the sub-base runs out gradually from its thicker part under the lanes: the base, whose
//   depth does not change there, keeps its bottom whether line 0 beyond the curb rises up a removal's
//   wall or falls into the ditch; taking the sub-base's way back up as far as its own closing piece up
//   the curb's face, it would stand 0.12 over the wearing course's bottom and line 0's foot of the curb;
// - superstructure mode 1, where the lowest layer is a special grading laid as given: where it would
//   rise 0.08 above the bottom of the base over it, it gives way to it;
// - a curb over rock rising within the layers' depth under the shoulder (theoretical kind 3, the base
//   the lowest layer, 0.15 under line 0 with the wearing course): the base's point on the curb's step
//   lies on the rock surface at line 0's foot of the curb, and laid along the rock from where it meets
//   it out to that point, the base would rise up to 0.0066 above the wearing course's bottom; it keeps
//   its step under the curb instead;
// - a curb at the end of line 0 on a fill slope a few millimetres wide, line 0 then going straight down
//   the wall of a removal 0.5 deep (theoretical kind 3): the sub-base's slope before its step up the
//   curb passes a few centimetres under the wall's foot, line 0's end. It closes to that foot; closed
//   to the wall's top it would rise across the base to its bottom, and line 1, the pavement's bottom
//   and then line 0's end, would go up 0.25 and straight down again within a few millimetres;
// - a fill slope 8 cm wide from the shoulder down to the top of a topsoil removal's wall 0.3 deep, line
//   0's end at its foot (theoretical kind 3, no curb): the base's and the sub-base's cross falls pass
//   under that foot and meet nothing. They close to the foot; closed to the wall's top they would rise
//   across the layers over them, and line 1 would go up 0.53 to the wearing course's bottom and straight
//   down 0.26 to line 0's end.
TEST(WholeRoad, PavementLayersStayUnderTheSurface) {
  const GenRoadOptions curbOverAWall{
      .symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.0, .blastLine = false,
      .deepRockBlast = true, .fillSlopes = true, .topsoil = 3, .unsuitable = 1, .theoKind = 3, .curbs = true,
      .soilDepth = 0.5, .relief = 0.5, .stepHeight = -2.3, .stepAt = 11.0, .rockAtStep = 0.6};
  ExpectSoundSections({
      {"a curb in a rock cut", 1615.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .groundStep = 1.0, .erosion = false,
        .fillSlopes = true, .rockCut = true, .curbs = true}},
      {"a curb in a deep rock cut, superstructure mode 1", 665.0,
       {.symmetric = true, .groundLift = 5.0, .bump = 0.1, .rockCut = true, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = -0.2, .curbs = true}},
      {"a curb over unsuitable soil removed under a fill slope", 405.0,
       {.symmetric = true, .rockDepth = 3.5, .erosion = false, .fillSlopes = true, .topsoil = 3, .unsuitable = 1,
        .curbs = true}},
      {"a base meeting a ditch's slope beside a curb", 5.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 0.5, .groundStep = 0.5, .surfaceEdges = false,
        .fillSlopes = true, .topsoil = 1, .curbs = true}},
      {"a base beside a curb and a removal's wall", 525.0,
       {.symmetric = true, .groundLift = 1.5, .groundStep = 0.3, .bump = 0.8, .korvaGradings = false,
        .erosion = false, .fillSlopes = true, .topsoil = 2, .unsuitable = 2, .curbs = true, .relief = 0.2}},
      {"a base beside a curb and a ditch", 1515.0,
       {.symmetric = true, .groundLift = -1.0, .groundStep = 0.3, .theoKind = 3, .curbs = true, .relief = 1.5,
        .blastDepth = 2.0}},
      {"a special grading in mode 1 rising above the base", 1045.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 1.0, .bump = 0.8, .erosion = false,
        .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -1.0,
        .blastDepth = 2.0}},
      {"a special grading in mode 1 over rock at the surface", 465.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.0, .plasters = false,
        .slopeTops = true, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
        .excavSlope = -0.5, .rockUnderSoil = 0.05, .rockWave = 0.6, .relief = 1.0, .blastDepth = 1.4}},
      {"a curb over rock within the layers' depth, theoretical kind 3", 725.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .surfaceEdges = false, .theoKind = 3, .curbs = true,
        .wearingCourse = 0.06, .baseCourse = 0.09, .subBase = 0.0, .subBaseShoulders = 0.0}},
      {"a curb beside a removal's wall at line 0's end, theoretical kind 3", 475.0, curbOverAWall},
      {"the same further on, the fill slope 4 mm wide", 1365.0, curbOverAWall},
      {"layers passing under the foot of a removal's wall at line 0's end, theoretical kind 3", 1965.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 1.5, .groundStep = 1.0, .bump = 0.8, .blastLine = false,
        .fillSlopes = true, .topsoil = 3, .theoKind = 3, .wearingCourse = 0.09, .baseCourse = 0.35, .subBase = 0.3,
        .subBaseShoulders = 0.18, .rockUnderSoil = 0.5, .rockWave = 0.6, .blastDepth = 2.0, .valley = -0.42,
        .valleyFrom = 7.0}},
  }, 50);
}

// A cut over a bumpy rock with narrow valleys that dip under the cut face (the sweep's seed 149 road
// 59), where the protection, laid under the face and lifted onto the rock surface, took the bottom of
// such a valley lying under its own piece: a notch in it and in line 1.
const GenRoadOptions kFaceOverNarrowRockValleys = {
    .symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.8, .plasters = false,
    .fillSlopes = true, .unsuitable = 1, .relief = 1.0};

// A cut under slope tops over ground in layers with a fine relief, unsuitable soil removed in a step
// at the cut face's top, the rock just under the soil stepping up 0.4 a few centimetres beyond the
// step's foot (the sweep's seed 2074 road 129).
const GenRoadOptions kPlasterBehindAWallOverARockCrest = {
    .symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .slopeTops = true,
    .topsoil = 1, .unsuitable = 2, .soilDepth = 1.3, .rockUnderSoil = 2.0, .rockWave = 0.3, .relief = 1.0,
    .blastDepth = 1.4, .stepHeight = 1.2, .stepAt = 8.0, .rockStepHeight = 0.4, .rockStepAt = 10.45,
    .rockAtStep = 0.15};

// A cut through rock left bare on a bumpy hillside (a point every third of a metre, raised 1.04 every other
// one), the plaster 0.42 thick: line 0 runs out from the slope top over peaks a third of a metre wide
// and a metre high, their faces far longer than the thickness. The pair under a face climbing to a peak
// reaches beyond it, out over the steep face falling from it, up to a metre above line 0.
const GenRoadOptions kPlasterUnderJaggedRockPeaks = {
    .symmetric = true, .turn = 0.071, .groundLift = -1.79, .rockDepth = 2.3, .groundStep = 30.0 / 92.0,
    .bump = 1.04, .deepRockBlast = true, .surfaceEdges = false, .slopeTops = true, .fillSlopes = true,
    .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.09,
    .stoneIntermedSlope = 0.2, .excavSlope = -2.0, .landscapingStart = 13.8, .wearingCourse = 0.02,
    .baseCourse = 0.12, .subBase = 0.02, .subBaseShoulders = 0.02, .soilDepth = 1.6, .rockUnderSoil = 1.93,
    .rockWave = 0.98, .relief = 0.72, .rockSlopeTop = true, .blastDepth = 1.39, .minDitch = 1.6,
    .stepHeight = -2.65, .stepAt = 8.5485, .rockStepHeight = -2.65, .rockStepAt = 14.3925, .stepWidth = 0.0345,
    .rockStepWidth = 0.0805, .rockAtStep = 0.41, .wall = -2.65, .valley = 0.45, .valleyFrom = 8.6,
    .topsoilThickness = 0.45, .plasterThickness = 0.42, .protectionThickness = 0.3};

// Sections of mirror-symmetric roads drawn at random where the coverings (the erosion protection, line
// 14, the soil-cut plaster, line 9) and line 1 along them can hold a notch or rise above line 0, each
// built with two sections, the second at the chainage, where it lies and raised:
// - at the top of a cut through rock under a thin soil, the protection's point in rock moves up to
//   where it leaves the rock, the rock's highest stretch, instead of staying 0.6 under it;
// - on a bumpy rock, the protection follows the rock the cut leaves, not the rock points above line 0;
// - beyond the slope top the coverings end on an uneven ground, and line 0 goes on along the ground to
//   line 1's end instead of a straight piece under it;
// - on a cut 0.5 high the protection runs 0.2 under the cut face instead of a wedge beside the ditch;
// - on a cut face over a narrow valley of the rock whose bottom lies under the protection's own piece,
//   the protection keeps its piece over the valley instead of dropping to its bottom (and line 1 with it);
// - where line 0 crosses a narrow valley of the rock at the foot of a step of the ground drawn as a face
//   4 cm wide, the valley's mouth under line 0 only 7 mm wide, the protection runs across the mouth
//   along line 0 instead of dropping 0.22 into the crack to its laid depth (and line 1 with it).
TEST(WholeRoad, CoveringsStayUnderTheSurfaceWithoutANotch) {
  ExpectSoundSections({
      {"a cut through rock under a thin soil", 1645.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.5, .rockCut = true}},
      {"a bumpy rock above line 0", 385.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.8, .korvaGradings = false,
        .plasters = false, .unsuitable = 3}},
      {"a plaster ending on an uneven ground beyond a removed topsoil", 25.0,
       {.symmetric = true, .groundLift = 4.0, .groundStep = 0.5, .bump = 0.1, .topsoil = 1}},
      {"a protection ending on an uneven ground above the rock", 685.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.1}},
      {"a low cut", 1525.0,
       {.symmetric = true, .bump = 0.1, .korvaGradings = false, .surfaceEdges = false, .slopeTops = true,
        .unsuitable = 1, .curbs = true}},
      {"a cut face over a narrow valley of the rock", 365.0, kFaceOverNarrowRockValleys},
      {"a cut face over a deeper narrow valley of the rock", 1375.0, kFaceOverNarrowRockValleys},
      {"a cut face whose top crosses a crack of the rock at a ground step's face", 1835.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.8,
        .korvaGradings = false, .topsoil = 2, .unsuitable = 1, .soilDepth = 1.15, .relief = 1.5,
        .blastDepth = 2.0, .minDitch = 0.6, .stepHeight = -2.2, .stepAt = 9.45, .rockStepHeight = 2.3,
        .rockStepAt = 9.7, .stepWidth = 0.04}},
  }, kSfErosionLine);
  // A plaster under a slope top where the soil removed in a step rises 1.2 straight up, over rock
  // half a metre down: the rock's surface under that step is taken in alike on both sides.
  // A plaster behind the wall of unsuitable soil removed in a step (1.3 straight up from the soil to
  // the ground's surface, line 0 ending 0.2 beyond its top, where the plaster's end step and line 1
  // along it end), over a fine relief whose rock rises behind the wall to a crest and falls beyond it:
  // the plaster follows the rock over the crest and down to its end step's foot and climbs the step
  // to line 0's end, the rock's drop and no notch of its own (nor of line 1's).
  // A plaster on a cut face through rock under a thin soil, the rock leaving line 0 a few centimetres
  // short of its end and falling with the ground beyond it, the plaster's end step drawn up to the
  // ground beyond line 0's end lower than that crest: the plaster goes from the crest straight down to
  // the step's top on the ground, not level over it 1 cm above the ground.
  ExpectSoundSections({{"a plaster beside a removal's step over shallow rock", 5.0,
                        {.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .korvaGradings = false,
                         .slopeTops = true, .topsoil = 1, .unsuitable = 2}},
                       {"a plaster's end step behind a removal's wall, the rock falling beyond a crest", 495.0,
                        kPlasterBehindAWallOverARockCrest},
                       {"the same, the rock falling 0.46 beyond its crest", 1205.0,
                        kPlasterBehindAWallOverARockCrest},
                       {"a plaster's end step beyond line 0's end lower than the rock's crest", 205.0,
                        {.symmetric = true, .groundLift = 2.5, .rockDepth = 2.26, .groundStep = 30.0 / 56.0,
                         .bump = 0.65, .baseGrading = false, .deepRockBlast = true, .slopeTops = true,
                         .fillSlopes = true, .topsoil = 1, .unsuitable = 3, .superstructure = 1,
                         .stoneSlope = 0.88, .stoneIntermedSlope = 2.48, .excavSlope = -1.38,
                         .landscapingStart = 5.45, .wearingCourse = 0.04, .baseCourse = 0.12, .subBase = 0.24,
                         .subBaseShoulders = 0.06, .soilDepth = 0.09, .rockUnderSoil = 0.15, .rockWave = 0.01,
                         .relief = 0.01, .rockSlopeTop = true, .blastDepth = 2.54, .minDitch = 0.09,
                         .stepHeight = -2.74, .stepAt = 18.767, .rockStepHeight = 2.11, .rockStepAt = 6.5}}},
                      kSfSoilCutPlasterLine);
  // The plaster under a jagged rock cut on a hillside (no mirror of itself): falling to the right, the
  // cut on the right; its mirror image, falling to the left, the cut on the left, its plaster the
  // mirror image of the other's, point for point, each point's code that of the other's mirrored.
  // - the plaster 0.42 thick under peaks a metre high, the hillside falling 0.25 per run;
  // - the plaster 0.56 thick beyond the slope top on bare rock, the hillside falling 0.65 per run: the
  //   pair under a face climbing to a peak narrower than the thickness reaches across the valley beyond
  //   it and out of the next face into the air. Wholly in rock, the plaster follows the rock surface,
  //   line 0, down into each valley and up again, instead of running from the next face up through the
  //   air (0.46 over line 0) or across a valley's bottom (3 cm over it).
  // - the plaster 0.42 thick from the rock's top, the hillside falling 0.39 per run, where line 0 comes
  //   up a steep rock face and goes on up a slope to its end on the top of a wall of the ground, the
  //   slope split a centimetre beyond the rock's top: the pair under that centimetre lies square to the slope, as the next pair does, and
  //   the plaster goes down from the rock's top and on under the slope to line 0's end, instead of out
  //   under the rock face's direction, beyond line 0's end 0.43 over the ground, and back.
  struct JaggedRow {
    const char* what;
    GenRoadOptions options;
    double hillside, chainage;
  };
  GenRoadOptions bareRockBeyondTheTop = kPlasterUnderJaggedRockPeaks;
  bareRockBeyondTheTop.groundLift = 3.53;
  bareRockBeyondTheTop.stoneSlope = 8.38;
  bareRockBeyondTheTop.landscapingStart = 13.76;
  bareRockBeyondTheTop.soilDepth = 1.3;
  bareRockBeyondTheTop.rockUnderSoil = 0.94;
  bareRockBeyondTheTop.rockWave = 0.0;
  bareRockBeyondTheTop.minDitch = 0.69;
  bareRockBeyondTheTop.stepAt = 14.4135;
  bareRockBeyondTheTop.rockStepHeight = -2.99;
  bareRockBeyondTheTop.rockStepAt = 3.0;
  bareRockBeyondTheTop.stepWidth = 0.0;
  bareRockBeyondTheTop.rockStepWidth = 0.0974;
  bareRockBeyondTheTop.rockAtStep = 0.57;
  bareRockBeyondTheTop.wall = -2.54;
  bareRockBeyondTheTop.valley = -0.01;
  bareRockBeyondTheTop.valleyFrom = 3.8;
  bareRockBeyondTheTop.topsoilThickness = 0.23;
  bareRockBeyondTheTop.plasterThickness = 0.56;
  bareRockBeyondTheTop.protectionThickness = -1.0;
  const GenRoadOptions shortPieceOnALongerSlope = {
      .symmetric = true, .turn = 0.071, .groundLift = 3.53, .rockDepth = 2.3, .groundStep = 30.0 / 92.0,
      .bump = 1.04, .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1,
      .unsuitable = 1, .superstructure = 1, .stoneSlope = 3.3, .stoneIntermedSlope = 3.26, .excavSlope = -0.73,
      .landscapingStart = 13.76, .wearingCourse = 0.14, .baseCourse = 0.59, .subBase = 0.31,
      .subBaseShoulders = 0.31, .soilDepth = 1.6, .rockUnderSoil = 1.93, .rockWave = 0.72, .relief = 0.68,
      .rockSlopeTop = true, .blastDepth = 1.42, .minDitch = 0.51, .stepHeight = -2.65, .stepAt = 14.4365,
      .rockStepHeight = -2.65, .rockStepAt = 14.4899, .stepWidth = 0.0034, .rockStepWidth = 0.0829,
      .rockAtStep = 0.73, .wall = -0.85, .valley = 0.45, .valleyFrom = 16.0, .topsoilThickness = 0.45,
      .plasterThickness = 0.42, .protectionThickness = -1.0};
  const JaggedRow rows[] = {
      {"a plaster under jagged rock peaks", kPlasterUnderJaggedRockPeaks, 0.25, 13.25},
      {"a plaster on bare jagged rock beyond the slope top", bareRockBeyondTheTop, 0.65, 145.05},
      {"a plaster from the rock's top along a slope split a centimetre beyond it", shortPieceOnALongerSlope, 0.39,
       145.05},
  };
  for (const JaggedRow& row : rows) {
    std::vector<std::string> plasters[2];
    for (double hillside : {-row.hillside, row.hillside}) {
      GenRoadOptions options = row.options;
      options.hillside = hillside;
      options.sections = 2;
      options.spacing = row.chainage / 1.5;
      for (double shift : {0.0, 900.0}) {
        SCOPED_TRACE(fmt::format("{}, hillside {}, heights {:+}", row.what, hillside, shift));
        options.heightShift = shift;
        Built road(options);
        ASSERT_TRUE(road.ok);
        const SfSection* s = road.road.SectionAt(row.chainage);
        ASSERT_NEAR(s->chainage, row.chainage, 1e-6);
        ASSERT_NE(pSfSectFindLine(s, lSfLayerIdMake(Theo(road.road), kSfSoilCutPlasterLine)), nullptr);
        const std::vector<std::string> faults = vnt_test::GeometryFaults(road.road.db());
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        if (!faults.empty()) ADD_FAILURE() << road.road.Describe(row.chainage);
        if (shift != 0.0) continue;
        std::vector<std::string>& points = plasters[hillside < 0.0 ? 0 : 1];
        const double sign = hillside < 0.0 ? 1.0 : -1.0;
        const SfSectionLine* line9 = pSfSectFindLine(s, lSfLayerIdMake(Theo(road.road), kSfSoilCutPlasterLine));
        for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line9); p; p = pSfSectPtGetNext(p))
          if (boSfSectPtIsDefined(p))
            points.push_back(fmt::format("({:.3f},{:.3f},{})", sign * p->offset, p->height,
                                         sign * static_cast<double>(iSfSectPtGetCode(p))));
        if (sign < 0.0) std::reverse(points.begin(), points.end());
      }
    }
    EXPECT_EQ(plasters[0], plasters[1]) << row.what;
  }
}

// Line 1 runs under the road's structure and along its slopes, never above line 0 and without a notch
// line 0 has not, on mirror-symmetric roads drawn at random whose sections showed otherwise:
// - superstructure mode 1 with curbs: the pavement layers end at the curb's top, from where line 1
//   goes on along line 0 outward without dropping to the curb's foot and climbing back;
// - curbs beside unsuitable soil removed under fill slopes: line 0 drops straight from the curb's top
//   to the removal's bottom, where the lowest layer ends; line 1 ends there too instead of climbing
//   along the surface edges (line 5) into the removed ground;
// - the same without curbs, line 0 dropping from the shoulder's end and the lowest layer ending on that
//   drop: line 1 goes down it to the removal's bottom;
// - fill slopes over topsoil removed to the ground: the lowest layer's edge tied to the ground along
//   line 5 leaves the fill through the step at the slope's foot and ends there, instead of running on
//   above line 0 to where it would meet the ground;
// - the same in superstructure mode 1, with curbs over unsuitable soil removed and without: the stone
//   slope from the curb's top or the shoulder's end, which line 5 holds, ends on the step too; and
//   where it ends inside the fill, the excavation slope from there meets the step's wall, a few
//   micrometres out of plumb: that end goes, as on a plumb wall;
// - theoretical kind 3 beside unsuitable soil removed in a step at the shoulder's end: the simpler
//   corridor line ends with the pavement bottom on the step instead of taking the surface edge (line 5)
//   from the shoulder's end above it into the removed ground;
// - curbs without surface edges: the lowest layer is closed down to the ditch's bottom, where line 1
//   ends and the erosion protection starts; line 1 goes on along the protection from there, as where it
//   reaches the ditch along line 0, instead of along line 0 to the slope top and on along the
//   protection's end over a dip of the ground;
// - superstructure mode 1 where the wall of the topsoil and unsuitable soil removed stands 2 cm beyond
//   the shoulder: the stone slope from the shoulder's end leaves the road's body through the wall at
//   once, so it ends there and the layers end where they meet the wall, instead of both running on
//   over the removed ground, and line 1 with them, up to 0.9 above line 0;
// - two rock benches whose points are coded alike, and an erosion protection whose points taken from
//   the rock surface carry codes counted on from a bench point's: line 1 switches onto the protection
//   only at the point of line 0 nearest the protection's point of the code, not at the first bench
//   point of that code, from which it would cut across the next bench above line 0;
// - theoretical kind 3 in superstructure mode 1 over ground in layers, the soil removed down to the
//   layers' bottom: line 0 ends just beyond the shoulder with the wall of the removal, straight down to
//   its bottom, and the steep stone slope from the lowest layer's end reaches that bottom a few
//   centimetres inside the wall; the simpler corridor line goes on from there to the wall's foot
//   instead of up the wall to its top and back down;
// - a fill slope over a fine relief with a blast line: line 5 carried down from its end meets the blast
//   beyond a bump of the ground that line 1 follows over the fill slope's foot; line 1 takes no copy of
//   that point between two of its points standing over it, instead of dipping 1.2 down to it and back;
// - a low fill over ground in layers, topsoil and unsuitable soil removed to the soil under the fill:
//   the lowest layer's edge lies 0.2 under the fill slope's foot and 0.2 mm inside the wall of the
//   removal there, and its slope down to the soil leaves the fill through that wall at once; it ends on
//   the wall, and line 1 with it, instead of running on over the ground left beside the removal, up to
//   0.81 above line 0, which the junction then carried on under that ground to line 1's end.
TEST(WholeRoad, LineOneKeepsUnderTheSurfaceWithoutNotches) {
  ExpectSoundSections({
      {"mode 1 with curbs", 5.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 0.5, .korvaGradings = false,
        .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = 1.5, .curbs = true}},
      {"curbs beside unsuitable soil removed under fill slopes", 365.0,
       {.symmetric = true, .rockDepth = 3.5, .erosion = false, .fillSlopes = true, .topsoil = 3, .unsuitable = 1,
        .curbs = true}},
      {"fill slopes beside topsoil and unsuitable soil removed in a step", 395.0,
       {.symmetric = true, .rockDepth = 3.5, .groundStep = 1.0, .bump = 0.1, .fillSlopes = true, .topsoil = 2,
        .unsuitable = 3}},
      {"fill slopes over topsoil removed to the ground", 5.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 3.5, .bump = 0.8, .fillSlopes = true, .topsoil = 3}},
      {"mode 1 with curbs on fill slopes over topsoil and unsuitable soil removed", 365.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .groundStep = 1.0, .bump = 0.8, .fillSlopes = true,
        .topsoil = 2, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5,
        .excavSlope = -0.2, .curbs = true}},
      {"the same, the excavation slope meeting the step's wall", 555.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .groundStep = 1.0, .bump = 0.8, .fillSlopes = true,
        .topsoil = 2, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5,
        .excavSlope = -0.2, .curbs = true}},
      {"mode 1 on fill slopes over topsoil removed to the ground", 275.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 1.5, .surfaceEdges = false, .erosion = false,
        .fillSlopes = true, .topsoil = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
        .excavSlope = 1.5}},
      {"kind 3 beside unsuitable soil removed in a step", 365.0,
       {.symmetric = true, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.1, .plasters = false, .slopeTops = true,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 2, .theoKind = 3}},
      {"curbs, the lowest layer closed down to the ditch where the erosion protection starts", 185.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 1.0, .bump = 0.8,
        .korvaGradings = false, .surfaceEdges = false, .curbs = true}},
      {"mode 1, a removal's wall 2 cm beyond the shoulder", 455.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.5, .korvaGradings = false, .slopeTops = true,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 2, .superstructure = 1, .stoneSlope = 1.0,
        .stoneIntermedSlope = 1.0, .excavSlope = -0.5}},
      {"two rock benches coded alike, the protection's rock points coded on from a bench's", 1455.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.8, .surfaceEdges = false,
        .slopeTops = true, .rockCut = true, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
        .excavSlope = -0.2, .curbs = true}},
      {"kind 3, mode 1, the stone slope's foot 7 cm inside the removal's wall at line 0's end", 475.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 5.0, .fillSlopes = true, .topsoil = 3,
        .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.5,
        .theoKind = 3, .soilDepth = 0.9}},
      {"the same, the foot 22 cm inside the wall", 485.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 5.0, .fillSlopes = true, .topsoil = 3,
        .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.5,
        .theoKind = 3, .soilDepth = 0.9}},
      {"the blast point beyond a bump of the ground past the fill slope's foot", 75.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.1, .plasters = false,
        .fillSlopes = true, .topsoil = 1, .curbs = true, .relief = 1.5, .blastDepth = 1.4}},
      {"a low fill whose lowest layer's edge lies just inside the wall of the soil removed under it", 475.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.4, .bump = 0.8, .plasters = false,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 3, .soilDepth = 1.0, .relief = 0.2}},
  }, 1);
}

// A section of a mirror-symmetric road drawn at random whose rock cut rises from the ditch to a rock
// slope top under a soil slope, the rock half a metre under the soil with a wave: the erosion
// protection's face drawn inward meets the rock face 0.27 under the rock slope top; run down the rock
// face to there, the protection's next point would stand 0.18 inside the rock. It is joined to the
// rock slope top and follows the rock from there.
TEST(WholeRoad, TheProtectionOverARockCutStaysOutOfTheRock) {
  ExpectSoundSections({
      {"a rock cut under a soil slope", 415.0,
       {.symmetric = true, .rockDepth = 0.5, .bump = 0.1, .rockCut = true, .rockUnderSoil = 0.5, .rockWave = 0.3}},
  }, kSfErosionLine);
}

// Sections of mirror-symmetric roads on ground in layers (the topsoil and unsuitable-soil tops on the
// ground, the soil under them): where both removals end together, line 0 holds their two ends 0.001
// apart at one height, and the soil-cut plaster under that piece must come out mirrored whichever way
// single precision rounds that gap on either side. Of two of its points taken as one, the outer one
// stays on both sides: its end, which line 1 and line 0 (the junction) take over and the erosion
// protection ends on, lies at the same offset on the left and on the right.
TEST(WholeRoad, CoveringsOnGroundInLayersAreMirrored) {
  ExpectSoundSections({
      {"both removals ending together under a plaster", 35.0,
       {.symmetric = true, .groundLift = -1.0, .bump = 0.1, .surfaceEdges = false, .slopeTops = true,
        .fillSlopes = true, .topsoil = 2, .unsuitable = 1, .soilDepth = 1.05, .blastDepth = 1.4}},
      {"the plaster's end taken over by line 1 and line 0", 205.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.1, .topsoil = 2,
        .unsuitable = 1, .soilDepth = 0.8, .relief = 0.5, .blastDepth = 1.4}},
      {"the erosion protection ending on the plaster", 165.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 1.0, .bump = 0.8, .topsoil = 2, .unsuitable = 1,
        .soilDepth = 0.6, .rockUnderSoil = 0.5, .rockWave = 0.6, .minDitch = 1.0}},
  }, kSfSoilCutPlasterLine);
}

// Sections of mirror-symmetric roads on the wider ground where the coverings, and line 1 along them,
// held a notch or rose above line 0:
// - a rock cut whose slope top lies a few centimetres beyond the last rock point, where the wall of
//   the soil removed beside the cut rises 0.9 and 1.5 straight up from the slope top: the protection's
//   top, under the foot of that short piece and moved outward, lay behind the wall, and the protection
//   climbed from the rock there up behind the wall to line 0, a slot 12 cm wide; that side gets none;
// - a plaster under a last piece of line 0 beyond which the ground falls away steeply: it ends where it
//   leaves the ground, not drawn on from a point already in the air over the dip, which would take
//   line 1 along it above line 0.
TEST(WholeRoad, CoveringsOnTheWiderGroundStayAlongTheirFaces) {
  ExpectSoundSections({
      {"a 1.5 wall of removed soil at a rock cut's slope top", 65.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.1, .rockCut = true, .topsoil = 3,
        .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -0.5,
        .soilDepth = 1.5, .relief = 1.0, .rockSlopeTop = true, .blastDepth = 2.0}},
      {"a 0.9 wall of removed soil at a rock cut's slope top over rock near the surface", 25.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 0.3, .bump = 0.1,
        .surfaceEdges = false, .rockCut = true, .topsoil = 3, .unsuitable = 2, .superstructure = 1,
        .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = -1.0, .soilDepth = 0.9, .rockUnderSoil = 0.05,
        .rockWave = 0.3, .relief = 1.5, .rockSlopeTop = true}},
  }, 1);
  // A rock cut over rock near the surface whose slope top lies 1 cm beyond a rock point barely under it,
  // the rock rising again inside: both the protection's heights lie under that short face. It is laid
  // LOWSOILCUT's thickness under the short face: with its top laid under the slope top and its bottom
  // 3 m lower, the face drawn on from there would climb straight back to line 0, a slot 0.4 deep and
  // 10 cm wide (and line 1, laid along the protection, with it).
  ExpectSoundSections({
      {"both protection heights under a short face at a rock slope top", 5.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 0.3, .bump = 0.1,
        .surfaceEdges = false, .plasters = false, .rockCut = true, .topsoil = 1, .unsuitable = 1,
        .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -0.5, .soilDepth = 1.4,
        .relief = 1.5, .rockSlopeTop = true, .minDitch = 0.6}},
      {"both protection heights under a short face, line 1 along the protection", 1685.0,
       {.symmetric = true, .groundStep = 0.3, .bump = 0.8, .rockCut = true, .superstructure = 1,
        .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = 1.5, .rockUnderSoil = 0.2, .rockWave = 0.0,
        .relief = 1.5, .rockSlopeTop = true, .blastDepth = 1.4}},
  }, kSfErosionLine);
  // A cut through rock whose protection, drawn on outward under the rock face, ends inside the rock:
  // clipped at the plaster beyond the slope top where the rock rises between two bumps of the ground,
  // or drawn out flat under a low face to the section's edge. Its points in rock give way to the rock
  // and the covering follows the rock surface out to its end, rather than leaving its end 0.07 to 0.43
  // inside it. And a protection whose piece from the ditch's bottom up the cut face enters the rock
  // over a valley of it just beyond the ditch: the rock surface comes in from where that piece enters
  // the rock; brought in from the ditch's bottom, it would run down onto the valley's bottom and back
  // up its flank, a notch 0.63 deep and 0.30 wide (and line 1 along it). But where the piece starts on the
  // rock surface itself (a rock cut whose face leaves the nearly flat rock at the ditch's outer edge),
  // whether its start reads as in the rock or just out of it is a matter of rounding: read as out of
  // it, the crossing 3.5 mm beyond a vertex of the rock went into the protection on one side only.
  ExpectSoundSections({
      {"the protection's end clipped at the plaster inside the rock", 195.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.8, .korvaGradings = false,
        .topsoil = 1, .relief = 1.5, .blastDepth = 1.4, .minDitch = 0.6}},
      {"the protection's end clipped at the plaster inside the rock, ground in layers", 1335.0,
       kLayeredBumpyMode1Cut},
      {"the protection's end clipped at the plaster inside the rock, ground in layers, a deeper ditch", 1915.0,
       kLayeredBumpyMode1Cut},
      {"both protection heights under a low face that is not steep, over rock near the surface", 1575.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .rockCut = true, .rockUnderSoil = 0.05,
        .rockWave = 0.3, .minDitch = 1.0}},
      {"the protection entering the rock beyond the ditch's bottom, over a valley of the rock", 185.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.3, .bump = 0.1, .unsuitable = 2,
        .curbs = true, .relief = 1.5, .blastDepth = 1.4}},
      {"the protection starting on the rock surface of a rock cut over a nearly flat rock", 1555.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .rockCut = true,
        .topsoil = 3, .unsuitable = 2, .soilDepth = 0.45, .blastDepth = 2.0, .minDitch = 0.6}},
      // A protection of no thickness (the fuzzed generator's road), laid on line 0's own piece from the
      // cut face's top to the slope top 11 cm beyond behind a removal's wall: its inner end lies on line
      // 0's point it joins. It is joined to that point alone on both sides; a crossing sought there was
      // found or missed as rounding placed it, a coincident point more on one side.
      {"a protection of no thickness whose inner end lies on line 0's point it joins", 126.6,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 2.0, .rockCut = true,
        .unsuitable = 1, .superstructure = 1, .stoneSlope = 0.2, .stoneIntermedSlope = 2.76, .excavSlope = -1.98,
        .landscapingStart = 3.3, .wearingCourse = 0.51, .baseCourse = 0.0, .subBase = 0.18,
        .subBaseShoulders = 0.04, .soilDepth = 1.57, .rockUnderSoil = 0.64, .blastDepth = 0.3, .minDitch = 0.08,
        .stepHeight = 1.91, .stepAt = 8.6515, .rockStepHeight = 2.03, .wall = -2.66, .topsoilThickness = 0.1,
        .plasterThickness = 0.6, .protectionThickness = 0.0}},
  }, kSfErosionLine);
  // The plaster alike: drawn on up a face of rock beyond a wall of line 0 at the slope top, its end lay
  // 0.04 inside the rock and the piece to it passed 0.19 over the wall's foot; it follows the rock.
  ExpectSoundSections({
      {"the plaster's end inside the rock beyond a wall at the slope top", 1995.0,
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 0.5, .groundStep = 0.5, .slopeTops = true,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = -1.0, .soilDepth = 0.3, .relief = 1.0, .minDitch = 0.6}},
  }, kSfSoilCutPlasterLine);
  // And a plaster under a piece of line 0 5 cm long beyond the slope top, where the ground then falls
  // into a V 0.19 deep and 3 cm wide: the step from the slope top down to the plaster passed 7 mm over
  // the V's bottom; it goes down to the ground there.
  ExpectSoundSections({
      {"a plaster ending where the ground falls away beyond the slope top", 275.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.8,
        .surfaceEdges = false, .slopeTops = true, .rockCut = true, .unsuitable = 3, .rockUnderSoil = 0.2,
        .rockWave = 0.0, .relief = 0.5}},
      {"a plaster's first step over a narrow V of the ground beyond the slope top", 485.0,
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.8, .topsoil = 1,
        .rockUnderSoil = 0.05, .rockWave = 1.0, .relief = 1.5, .blastDepth = 2.0}},
  }, kSfSoilCutPlasterLine);
  // A cut whose line 0 ends at the slope top's removed soil, a vertical step up 0.3 to 1.0 high: the
  // plaster's last step lies behind it, the thickness beyond line 0's end, its top at that end's height.
  // - Over rock that stands higher there (the cut face wholly in rock, the rock 0.05 under the soil):
  //   that top lies inside the rock; the plaster ends on the rock surface above that top and follows the
  //   rock to it. Taking out every point of the plaster in the rock alone would leave one straight piece
  //   from the slope top to it, 0.2 to 0.9 over line 0's step (and line 1 along it).
  // - Where the ground falls away beyond line 0's end: that top stood in the air, 0.09 over the ground
  //   line 0 goes on along; it comes down the step to the ground. Where it falls away so steeply that
  //   the step's foot stands in the air too (0.49 over the ground, its top 0.79), the step goes and the
  //   plaster ends where it leaves the ground on its way to the foot.
  // - Where the plaster under the cut face's end lies above the rock and its next piece, out to the
  //   step, enters the rock over a valley of it (the rock 0.05 under a soil line with a valley just
  //   beyond line 0's end): the rock surface comes in from where that piece enters the rock. Brought in
  //   from the point above the rock, it would drop straight onto the valley's bottom and climb the
  //   rock's flank back to the step, a notch 0.23 deep and 0.11 wide (and line 1 along it).
  const GenRoadOptions kSteppedEndOverRockMode1Cut = {
      .symmetric = true, .groundLift = 5.0, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.8,
      .korvaGradings = false, .slopeTops = true, .topsoil = 3, .unsuitable = 1, .superstructure = 1,
      .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -0.2, .soilDepth = 1.0, .relief = 1.5};
  ExpectSoundSections({
      {"a plaster's end step behind line 0's end, over rock standing higher", 95.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.1, .slopeTops = true,
        .topsoil = 2, .unsuitable = 2, .rockUnderSoil = 0.05, .rockWave = 0.3, .relief = 1.0}},
      {"a plaster's end step 1.0 high behind line 0's end, over rock standing higher, superstructure mode 1",
       445.0, kSteppedEndOverRockMode1Cut},
      {"a plaster entering the rock beyond line 0's end, over a valley of the rock", 45.0,
       kSteppedEndOverRockMode1Cut},
      {"a plaster's end step behind line 0's end, its top inside the rock", 1995.0,
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 0.5, .groundStep = 0.5, .slopeTops = true,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = -1.0, .soilDepth = 0.3, .relief = 1.0, .minDitch = 0.6}},
      {"a plaster's end step behind line 0's end, the ground falling beyond it", 25.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 0.4, .topsoil = 2, .unsuitable = 1,
        .relief = 1.5}},
      {"a plaster's end step behind line 0's end, wholly over the ground falling beyond it", 525.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.1, .korvaGradings = false,
        .slopeTops = true, .rockCut = true, .topsoil = 2, .superstructure = 1, .stoneSlope = 1.0,
        .stoneIntermedSlope = 1.0, .excavSlope = -0.5, .relief = 1.5, .rockSlopeTop = true}},
  }, kSfSoilCutPlasterLine);
}

// Sections of mirror-symmetric roads on a finely drawn ground where line 0 ends just beyond the slope
// top and the ground falls away steeply from there; the coverings and line 1 reach farther out, and
// line 0 is carried on along the ground to line 1's end. The plaster under line 0's last piece lies
// outward of line 0's end, where it may stand in the air over that fall:
// - line 0 ending in the wall of the topsoil removed beyond the slope top: the plaster laid beside that
//   wall would stand up to 0.79 above the ground; it ends where it leaves the ground on its way to the
//   wall;
// - line 0 ending 0.001 beyond its last point on the ground, at that point's height: the plaster laid
//   under that millimetre, kept where it was laid, would stand up to 0.04 above the ground; it is drawn
//   on from the piece before it to the ground as at any other end;
// - where that millimetre's end stands millimetres off the steep ground, line 0 goes on to line 1's
//   end along the ground, not in a chord under it, under which the plaster ending on the ground would
//   lie above line 0.
TEST(WholeRoad, APlasterBeyondLine0sEndStaysInTheGround) {
  ExpectSoundSections({
      {"line 0 ending in a removal's wall beyond the slope top", 525.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.1, .korvaGradings = false,
        .slopeTops = true, .rockCut = true, .topsoil = 2, .superstructure = 1, .stoneSlope = 1.0,
        .stoneIntermedSlope = 1.0, .excavSlope = -0.5, .relief = 1.5, .rockSlopeTop = true}},
      {"line 0 ending a millimetre beyond the ground, in a deep cut", 5.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 0.3, .korvaGradings = false,
        .topsoil = 2, .unsuitable = 1, .soilDepth = 0.25, .relief = 1.0, .minDitch = 0.6}},
      {"line 0 ending a millimetre beyond the ground, mode 1 over a fill's removal", 125.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.1, .fillSlopes = true,
        .rockCut = true, .topsoil = 2, .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.0,
        .stoneIntermedSlope = 1.0, .excavSlope = -0.2, .soilDepth = 0.35, .relief = 1.0, .rockSlopeTop = true}},
      {"line 0 ending a millimetre beyond the ground on a bumpy terrain", 175.0,
       kLayeredBumpyMode1Cut},
      {"line 0 carried on from a millimetre off a steep ground", 25.0,
       kLayeredBumpyMode1Cut},
      {"line 0 ending in a removal's wall on a ground falling gently beyond it", 1425.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 3.5, .groundStep = 0.5, .slopeTops = true,
        .topsoil = 3, .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .curbs = true}},
  }, kSfSoilCutPlasterLine);
}

// A section of a mirror-symmetric road with fill slopes, topsoil and unsuitable soil removed over
// shallow rock, where line 0 climbs from the slope top 1.2 straight up the wall of the soil removed and
// ends a tenth out and up from the wall's top, on the ground, which falls away right after it; line 0
// is carried on along the ground later. The plaster's pair under the wall lies the thickness beyond
// it, its top at the wall's top, 0.18 over the ground; the pair under line 0's last piece starts
// inward of that top. Drawn back to the ground where it leaves it, inward of the wall's pair, it would
// take the plaster up into the air and fold it back down and inward. The two pairs turn at their
// crossing, which lies in the air: the plaster ends where the wall's pair leaves the ground.
TEST(WholeRoad, APlasterBesideAWallAtLine0sEndStaysInTheGround) {
  ExpectSoundSections({
      {"a removal's wall up from the slope top, the ground falling beyond its top", 155.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.8, .fillSlopes = true, .topsoil = 1,
        .unsuitable = 2, .rockUnderSoil = 0.2, .rockWave = 0.6, .relief = 0.2}},
  }, kSfSoilCutPlasterLine);
}

// Sections of mirror-symmetric roads with topsoil and unsuitable soil removed, where line 0 climbs
// from the slope top 1.0 to 1.2 straight up the wall of the soil removed and ends a tenth out and up
// from the wall's top, on the ground. The plaster's pair under line 0's last piece starts inward of the
// wall's pair (the piece is shorter than the plaster is thick) and leaves the ground a millimetre
// beyond their crossing; the fold cut there left the crossing and that end one point on the right side
// only, and on the left a step of a millimetre out and up at the plaster's end.
TEST(WholeRoad, APlasterBesideAWallAtLine0sEndEndsAlikeOnBothSides) {
  ExpectSoundSections({
      {"a wall 1.2 high over bumps and fine relief", 1445.0,
       {.symmetric = true, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .fillSlopes = true, .topsoil = 1,
        .unsuitable = 2, .relief = 1.5}},
      {"a wall 1.2 high beside a rock cut, line 0 carried on to the ground", 365.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 3.5, .groundStep = 0.3, .fillSlopes = true,
        .rockCut = true, .topsoil = 1, .unsuitable = 2, .relief = 1.0, .rockSlopeTop = true}},
      {"a wall 1.2 high over shallow rock under the soil", 1865.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.1, .topsoil = 1, .unsuitable = 2,
        .rockUnderSoil = 0.05, .rockWave = 0.0, .relief = 1.0}},
  }, kSfSoilCutPlasterLine);
}

// Sections of mirror-symmetric roads with topsoil and unsuitable soil removed, where line 0 climbs from
// the slope top 1.2 straight up the wall of the soil removed, ends in one short piece out and up from
// the wall's top and is carried on later along the ground, which falls away beyond. The plaster's pair
// under the wall stands 0.2 beyond it, its top at the wall's top, over the ground and over line 0; the
// pair under the last piece starts inward of it. That pair may end 0.3 mm short of the wall's pair, or
// cross it under the ground with its end drawn on up the wall's direction out of the ground inward of
// it: the plaster ends where the two meet, or where the wall's pair leaves the ground. Taken as two
// pairs that do not cross, they would run the plaster up the wall's pair 0.18 or 0.009 over line 0 and
// fold it back inward and down.
TEST(WholeRoad, APlasterBesideAWallAtLine0sEndStaysUnderIt) {
  ExpectSoundSections({
      {"the last pair ending a hair short of the wall's pair", 295.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.1, .topsoil = 1, .unsuitable = 2,
        .rockUnderSoil = 0.05, .rockWave = 0.0, .relief = 1.0}},
      {"the last pair's end drawn out of the ground inward of the wall's pair", 215.0,
       {.symmetric = true, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .fillSlopes = true, .topsoil = 1,
        .unsuitable = 2, .relief = 1.5}},
  }, kSfSoilCutPlasterLine);
}

// Sections of a mirror-symmetric road in a rock cut to a rock slope top on a fine relief, where line 0
// runs on beyond the rock slope top over the bumps and ends in a piece of 3 to 4 cm that climbs from the
// bottom of a V of the relief to the ground; the plaster is laid under that piece alone. A piece that
// short takes its direction from line 0 over a tenth, but here that runs down the V's steep inner face:
// square to it the pair lay 0.18 inward of the piece, under that face or over it. The plaster ran back
// inward from the piece's start and out to line 0's end in one straight piece, 3.5 to 5 mm over the V's
// bottom; where the V's inner face comes down from a crest only a tenth inward, the pair's inner point
// lay beyond the crest, 0.08 over line 0. A short piece that turns back at its start is covered square
// to itself.
TEST(WholeRoad, APlasterUnderAShortPieceOutOfAVStaysUnderTheSurface) {
  const GenRoadOptions road = {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.8,
                               .erosion = false, .rockCut = true, .unsuitable = 1, .relief = 1.0,
                               .rockSlopeTop = true, .minDitch = 0.6};
  ExpectSoundSections({
      {"the plaster passing 3.5 mm over the V's bottom", 45.0, road},
      {"the plaster passing 5 mm over the V's bottom", 185.0, road},
      {"the pair's inner point beyond a crest a tenth inward of the V", 1635.0, road},
  }, kSfSoilCutPlasterLine);
}

// Sections of a mirror-symmetric road in a rock cut on a fine relief, where line 0 comes down the rock
// face to a piece of 2 cm that turns back at its start and climbs to the slope top. The plaster and
// the erosion protection both lie under that piece, square to it and equally thick: the protection's
// face from B' to T' lies along the plaster, B' on one of its points. Drawn on and clipped at the
// plaster, the face is cut at B' itself and T' removed. The join to line 0 takes the face's direction
// from B' to T' as laid, on both sides alike: taken from the removed point, it would come down along
// the plaster on the left and straight from line 0 to B' on the right.
TEST(WholeRoad, AnErosionFaceCutAtItsFootByThePlasterJoinsLine0AsLaid) {
  const GenRoadOptions road = {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.5, .slopeTops = true,
                               .rockCut = true, .topsoil = 1, .unsuitable = 1, .soilDepth = 0.65, .relief = 1.0};
  ExpectSoundSections({
      {"the protection's face lying along the plaster under a 2 cm piece", 1655.0, road},
      {"the protection climbing a rock step's face to line 0 0.3 mm from the step's top", 1515.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.8,
        .surfaceEdges = false, .topsoil = 2, .curbs = true, .relief = 1.5, .rockStepHeight = -0.9, .rockStepAt = 8.0,
        .rockStepWidth = 0.0029, .rockAtStep = 0.65}},
  }, kSfErosionLine);
}

// Sections of a mirror-symmetric road in a rock cut whose rock steps down 1.3 outward at 9.3 under the
// cut face's slope: line 0 runs down the rock's face to its foot and back up 2.4 cm to the slope. The
// plaster laid under that slope starts 0.17 below line 0 and is joined to it by a copy of line 0's point
// there, on the rock's face; both read as in rock. The copy stays the side's innermost point, and the
// rock surface is spliced in from it out to where the plaster leaves the rock, on both sides alike:
// without the copy the piece leaving the rock would have no inner point to splice from, and the
// plaster's first point would stay 0.13 inside the rock.
TEST(WholeRoad, APlasterStartingInRockAtTheFootOfARockStepFollowsTheRock) {
  ExpectSoundSections({
      {"a plaster joined to line 0 on the face of a rock step", 235.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.5, .korvaGradings = false,
        .surfaceEdges = false, .rockCut = true, .unsuitable = 1, .rockSlopeTop = true, .blastDepth = 1.4,
        .stepHeight = 2.4, .stepAt = 7.45, .rockStepHeight = -1.3, .rockStepAt = 9.3, .stepWidth = 0.0036,
        .rockStepWidth = 0.0}},
  }, kSfSoilCutPlasterLine);
}

// Sections of mirror-symmetric roads in a rock cut over soil in layers, where line 0 ends at the outer
// end of the piece beyond the slope top and is carried on in one straight piece to line 1's end, which
// lies off the ground (on the rock under the removed soil), under a ground body that stands higher
// there. The plaster under the piece beyond the slope top, drawn on beyond line 0's end to the ground
// body, ends 0.08 above that piece; line 0, the top of what is built, goes over the plaster's end.
TEST(WholeRoad, Line0CarriedOnToLine1sEndGoesOverThePlaster) {
  ExpectSoundSections({
      {"a rock cut over rock under soil in layers", 355.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.1, .korvaGradings = false,
        .rockCut = true, .topsoil = 1, .unsuitable = 1, .soilDepth = 1.0, .rockUnderSoil = 0.5, .rockWave = 0.6}},
      {"a rock cut in mode 1 with deep ditches, soil in layers", 1785.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 5.0, .bump = 0.0, .surfaceEdges = false, .rockCut = true,
        .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
        .excavSlope = 1.5, .soilDepth = 0.85, .minDitch = 1.5}},
  }, kSfSoilCutPlasterLine);
}

// Sections of mirror-symmetric roads on ground in layers, topsoil and unsuitable soil removed, where
// the ditch's bottom lies in the removed soil and the ground lies above the road: the fill slope laid
// instead runs down under the ground to the side of its body, and the step down from there to the
// unsuitable soil's body lies along that side. Such a side is built again with its ditch, cut face and
// removal wall, on the left and on the right alike: the step 20 down beyond the section's edge meets
// the body's side only where that side closes the polygon's ring, and the right side would keep the
// fill slope to the section's edge and that step beyond it.
TEST(WholeRoad, AFillSlopeUnderTheGroundGivesWayToTheDitchOnBothSides) {
  const std::vector<DrawnSection> sections = {
      {"removals down to the ground", 175.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .fillSlopes = true,
        .topsoil = 3, .unsuitable = 3, .soilDepth = 1.3, .relief = 0.5, .blastDepth = 1.4}},
      {"unsuitable soil removed in a step, mode 1", 335.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.8, .fillSlopes = true, .topsoil = 3,
        .unsuitable = 2, .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = 1.5,
        .soilDepth = 0.95, .relief = 1.5, .blastDepth = 1.4}},
      {"topsoil removed in a step, mode 1, slope tops, a minimum ditch depth", 325.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.3, .erosion = false, .slopeTops = true,
        .fillSlopes = true, .topsoil = 2, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = -1.0, .soilDepth = 1.5, .relief = 1.0, .blastDepth = 1.4,
        .minDitch = 1.0}},
  };
  // Each side holds its ditch and ends on its removal's wall near the road.
  ExpectSoundSections(sections, 0, [](const GenRoad& road, const SfSection& s) {
    const SfSectionLine* line0 = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 0));
    ASSERT_NE(line0, nullptr);
    for (int side : {1, 2}) {
      SCOPED_TRACE(side == 1 ? "left" : "right");
      EXPECT_NE(pSfSectLineFindCode(line0, iSfCodeMake2Side(4, 1, side)), nullptr) << road.Describe(s.chainage);
      const SfSectionPoint* outer = pSfSectLineGetOuterPt(line0, side);
      ASSERT_NE(outer, nullptr);
      EXPECT_EQ(iSfSectPtGetCode(outer), iSfCodeMake2Side(8, 1, side));
      EXPECT_LT(std::fabs(outer->offset), 10.0f);
    }
  });
}

// Sections of a mirror-symmetric road drawn at random, theoretical kind 3 with curbs and surface edges,
// the topsoil removed to the ground and the unsuitable soil in a step: a small fill's slope runs from
// the curb's top to the ground, and line 0 steps down the removal's wall there to its bottom. The
// surface edge from the curb's foot ends on the wall, and line 1 and line 0 with it, on both sides.
// Drawn on to where it meets the lowest layer's piece inward of the layer's step under the curb, it
// would run out of the fill through that wall and on down into the ground left in place, line 1
// following it 0.41 above the wall's foot and line 0 carried to its end 0.8 under the ground.
TEST(WholeRoad, TheSurfaceEdgeEndsWhereItLeavesTheFillThroughARemovalsWall) {
  const GenRoadOptions o{.symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.1,
                         .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 3, .unsuitable = 2,
                         .theoKind = 3, .curbs = true, .soilDepth = 0.7, .rockUnderSoil = 1.0, .rockWave = 0.0,
                         .relief = 1.0};
  const std::vector<DrawnSection> sections = {
      {"the wall 0.42 beyond the curb, line 1 taking the edge", 1745.0, o},
      {"the wall 3 cm beyond the curb", 1615.0, o},
  };
  // Line 0 ends at the wall's foot; neither the surface edge nor line 1 reaches beyond line 0's end.
  ExpectSoundSections(sections, 5, [](const GenRoad& road, const SfSection& s) {
    const SfSectionLine* line0 = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 0));
    ASSERT_NE(line0, nullptr);
    for (int side : {1, 2}) {
      SCOPED_TRACE(side == 1 ? "left" : "right");
      const SfSectionPoint* end0 = pSfSectLineGetOuterPt(line0, side);
      ASSERT_NE(end0, nullptr);
      EXPECT_EQ(iSfSectPtGetCode(end0), iSfCodeMake2Side(8, 1, side)) << road.Describe(s.chainage);
      for (int number : {1, 5}) {
        const SfSectionLine* line = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), number));
        ASSERT_NE(line, nullptr) << number;
        const SfSectionPoint* end = pSfSectLineGetOuterPt(line, side);
        ASSERT_NE(end, nullptr) << number;
        EXPECT_LE(std::fabs(end->offset), std::fabs(end0->offset) + 0.0005f)
            << "line " << number << ": " << road.Describe(s.chainage);
      }
    }
  });
}

// Sections of a mirror-symmetric road in a cut with one thin pavement layer (the layers under it of no
// thickness), no KORVA gradings and a deep rock blast 1.2 under the road as line 2: the surface edge
// ends 2 cm under the shoulder's edge, and the piece drawn from there down at the terrain slope (1:2)
// to the blast leaves the body through the ditch's inner slope, which falls more steeply. It ends
// there, and line 1 with it, on both sides; carried on to the blast it would cross the ditch's air
// 0.124 over its bottom and run 1.2 under the cut face, line 1 with it.
TEST(WholeRoad, TheSurfaceEdgeBesideAThinPavementEndsWhereItLeavesTheBody) {
  const auto road = [](double wearing, double subBase) {
    return GenRoadOptions{.symmetric = true, .korvaGradings = false, .deepRockBlast = true,
                          .wearingCourse = wearing, .baseCourse = 0.0, .subBase = subBase,
                          .subBaseShoulders = subBase, .blastDepth = 1.2};
  };
  ExpectSoundSections({
      {"a wearing course 0.05 thick alone", 465.0, road(0.05, 0.0)},
      {"a wearing course 0.02 thick alone", 1365.0, road(0.02, 0.0)},
      {"a sub-base 0.1 thick alone", 1525.0, road(0.0, 0.1)},
  }, 5);
}

// Sections of mirror-symmetric roads with no KORVA gradings and a deep rock blast 0.9 under the road as
// line 2, as deep as the pavement under the shoulders' edges (0.3 + 0.45 + 0.15), its bottom falling
// with the lanes: the bottom's end, drawn in to line 0's end, lies on the outline of the corridor above
// line 1 (on line 1's corner under the shoulder's edge, or on the corridor's side over line 1's end
// where line 0 ends at the lanes' edge), so the tie point added at line 0's end moves down along the
// line onto that same point. Of the two equal points the line keeps the tie point, code 5.99, on both
// sides; its end is no blast-bottom end (5.08) on the left only.
TEST(WholeRoad, ABlastBottomEndOnLine1sCornerTakesTheTiePointsCodeOnBothSides) {
  const GenRoadOptions plain{.symmetric = true, .korvaGradings = false, .deepRockBlast = true,
                             .wearingCourse = 0.3, .baseCourse = 0.45, .subBase = 0.25, .subBaseShoulders = 0.15};
  // The sweep's seed 2107 road 93: bumpy ground in layers with fine relief, slope tops and topsoil, the
  // ground stepping 1.6 up at 8.7 as a face 4.4 mm wide.
  GenRoadOptions drawn = plain;
  drawn.rockDepth = 0.5;
  drawn.groundStep = 0.5;
  drawn.bump = 0.1;
  drawn.surfaceEdges = false;
  drawn.plasters = false;
  drawn.slopeTops = true;
  drawn.topsoil = 1;
  drawn.relief = 0.5;
  drawn.stepHeight = 1.6;
  drawn.stepAt = 8.7;
  drawn.stepWidth = 0.0044;
  const auto endsAreTiePoints = [](const GenRoad& road, const SfSection& s) {
    const SfSectionLine* line = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(iSfSectPtGetCode(pSfSectLineGetFirstPt(line)), iSfCodeMake2Side(5, 99, 1)) << road.Describe(s.chainage);
    EXPECT_EQ(iSfSectPtGetCode(pSfSectLineGetLastPt(line)), iSfCodeMake2Side(5, 99, 2)) << road.Describe(s.chainage);
  };
  ExpectSoundSections({
      {"the generated road's own ground", 535.0, plain},
      {"the sweep's road over bumpy ground with a step", 485.0, drawn},
      {"the sweep's road where line 0 ends at the lanes' edge", 805.0, drawn},
  }, 2, endsAreTiePoints);
}

// Sections of a mirror-symmetric road in superstructure mode 1 over ground in layers with fine relief,
// topsoil and unsuitable soil removed, where the ground steps 1.0 down at 6 as a face a few millimetres
// wide: line 0 ends where the ditch's inner slope meets the ground at 5.27, inward of a dip of the
// ground at 5.6, and the stone slope from the lowest layer's end (lines 5 and 1) passes over that dip
// down to the soil, from where the excavation slope (line 1) comes out of the ground through the face,
// 0.2 mm or less inward of its foot. Line 0 goes on along the ground to line 1's end, over line 1 where
// it stands above the dip, and down the face to that end, never past it to the face's foot and back up
// (which left line 1 up to 0.038 above line 0 at the dip): each side's line 0 runs outward only.
TEST(WholeRoad, Line0AlongTheGroundToAFaceAFewMillimetresWideGoesOverLine1) {
  const auto road = [](double face) {
    return GenRoadOptions{.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.0,
                          .korvaGradings = false, .topsoil = 2, .unsuitable = 2, .superstructure = 1,
                          .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -1.0, .soilDepth = 0.8,
                          .rockUnderSoil = 1.0, .rockWave = 1.0, .relief = 1.5, .minDitch = 0.6, .stepHeight = -1.0,
                          .stepAt = 6.0, .stepWidth = face, .rockAtStep = 0.65};
  };
  ExpectSoundSections({
      {"a face 2.9 mm wide", 1805.0, road(0.0029)},
      {"a face 1 mm wide", 1805.0, road(0.001)},
      {"a face 1 cm wide", 1805.0, road(0.01)},
  }, 5, [](const GenRoad& road, const SfSection& s) {
    const SfSectionLine* line0 = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 0));
    ASSERT_NE(line0, nullptr);
    const SfSectionPoint* before = nullptr;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; before = p, p = pSfSectPtGetNext(p)) {
      if (before) {
        EXPECT_GE(p->offset, before->offset) << road.Describe(s.chainage);
      }
    }
  });
}

// Where the soil is removed in a step right at the shoulder's end, its wall stands a few micrometres
// out of plumb; the surface edge (line 5) took that wall for a slope of tens of thousands and drew its
// width point 0.2 out along it to a height of -19781. No point of a computed line lies more than 50
// from the road's centre height.
TEST(WholeRoad, NoComputedPointFarFromTheRoad) {
  GenRoadOptions o{.symmetric = true, .rockDepth = 3.5, .groundStep = 1.0, .bump = 0.1, .fillSlopes = true,
                   .topsoil = 2, .unsuitable = 3};
  o.sections = 2;
  o.spacing = 375.0 / 1.5;
  Built road(o);
  ASSERT_TRUE(road.ok);
  const SfSection* s = road.road.SectionAt(375.0);
  ASSERT_NE(pSfSectFindLine(s, lSfLayerIdMake(Theo(road.road), 5)), nullptr);
  for (const SfSection* x = First(road.road); x; x = pSfSectGetNext(x)) {
    const double centre = dSfSectLineHeightAt(pSfSectFindLine(x, lSfLayerIdMake(Theo(road.road), 0)), 0.0f);
    for (const SfSectionLine* l = pSfSectGetFirstLine(x); l; l = pSfSectLineGetNext(l)) {
      if (iSfLayerIdGetKind(l->id) != Theo(road.road)) continue;
      for (const SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) {
        if (!boSfSectPtIsDefined(p)) continue;
        EXPECT_LT(std::fabs(p->height - centre), 50.0)
            << "chainage " << x->chainage << " line " << iSfLayerIdGetNumber(l->id) << " at " << p->offset;
      }
    }
  }
}

}  // namespace

// In superstructure mode 1 the layers are laid from line 0 as the pavement stage sees it and closed by
// stone slopes from the shoulder; the minimum ditch depth and the blast line then deepen the ditch, and
// line 0 beyond the shoulder falls more steeply than the stone slope. Each layer ends on line 0, on the
// left and on the right alike, not on that slope up to 0.23 above line 0.
TEST(WholeRoad, Mode1LayersEndOnLine0WhereTheDitchIsDeepened) {
  const std::vector<DrawnSection> sections = {
      {"stone slope 1, minimum ditch 1, fine relief", 1235.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.1, .superstructure = 1,
        .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -0.5, .rockUnderSoil = 0.5, .relief = 1.0,
        .blastDepth = 1.4, .minDitch = 1.0}},
  };
  ExpectSoundSections(sections, 60);
}

// Sections of mirror-symmetric roads drawn at random where the lowest layer (line 70), closed at its end
// straight up line 0's wall to line 0 (a removal's wall at the pavement's edge or beyond its ditch, or a
// curb), would rise above the base (line 60), which passes the wall lower down and runs on beyond it
// at its cross fall: the base ends at the wall and closes up it to the same point of line 0, on the
// left and on the right alike.
TEST(WholeRoad, TheLowestLayerClosedUpAWallStaysUnderTheBase) {
  ExpectSoundSections({
      {"a removal's wall at the pavement's edge beside a curb", 345.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.4, .bump = 0.1, .erosion = false,
        .fillSlopes = true, .topsoil = 2, .unsuitable = 3, .curbs = true, .relief = 0.5}},
      {"a removal's wall at the pavement's edge, ground in layers", 165.0,
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .fillSlopes = true,
        .topsoil = 3, .unsuitable = 3, .soilDepth = 1.3, .relief = 0.5, .blastDepth = 1.4}},
      {"a removal's wall beyond a shallow ditch, no surface edges", 35.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 1.5, .groundStep = 0.3, .bump = 0.8, .surfaceEdges = false,
        .fillSlopes = true, .topsoil = 2, .unsuitable = 2, .soilDepth = 0.2, .rockUnderSoil = 2.0, .rockWave = 0.3,
        .relief = 1.0, .blastDepth = 1.4}},
      {"a curb over a fill slope in a rock cut, kind 3", 1215.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.1, .fillSlopes = true,
        .rockCut = true, .topsoil = 2, .unsuitable = 3, .theoKind = 3, .curbs = true, .soilDepth = 0.75,
        .rockUnderSoil = 0.5, .rockWave = 1.0, .relief = 1.5, .blastDepth = 2.0}},
  }, 70);
}

// Sections of mirror-symmetric roads drawn at random whose ground (the soil's layers and the rock with it)
// steps 1 down going outward just where the fill slope meets it, topsoil removed in a slope (the sweep's
// seed 1055 roads 43 and 65): the removal's slope from the topsoil's bottom rises to the step's face and
// ends on it. Line 4 ends on the face, on the left and on the right alike: completed along the soil's
// outline from there, it would go down the face to the soil's foot and back up to that end, a plunge
// of 0.99 and 0.93 at one offset, line 1 following it.
TEST(WholeRoad, ARemovalEndingOnAStepsFaceStaysOnIt) {
  ExpectSoundSections({
      {"curbs, the rock 0.05 under the soil", 665.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.1, .plasters = false,
        .fillSlopes = true, .topsoil = 1, .curbs = true, .relief = 0.5, .minDitch = 1.0, .stepHeight = -1.0,
        .stepAt = 8.35}},
      {"unsuitable soil, mode 1, ground in layers", 1765.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 3.5, .groundStep = 0.3, .korvaGradings = false,
        .fillSlopes = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = 1.5, .soilDepth = 0.75, .relief = 0.5, .stepHeight = -1.0,
        .stepAt = 9.55}},
  }, 4);
}

namespace {

// The defined points of the section's line of the number, left to right.
struct CodedPt {
  float x, y;
  SfCode code;
};
std::vector<CodedPt> DefinedPoints(const GenRoad& r, const SfSection* s, int number) {
  std::vector<CodedPt> out;
  const SfSectionLine* line = s ? pSfSectFindLine(s, lSfLayerIdMake(Theo(r), number)) : nullptr;
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) out.push_back({p->offset, p->height, iSfSectPtGetCode(p)});
  return out;
}

// Expects the lines `got` of one road to be the mirror image of the lines `mirrored` of another (each
// read right to left with offsets and codes negated); `numbers` names the lines, in that order.
void ExpectMirrorImage(const std::vector<std::vector<CodedPt>>& mirrored, const std::vector<std::vector<CodedPt>>& got,
                       const std::vector<int>& numbers) {
  ASSERT_EQ(got.size(), mirrored.size());
  for (size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(fmt::format("line {}", numbers[k]));
    ASSERT_EQ(got[k].size(), mirrored[k].size());
    for (size_t i = 0; i < got[k].size(); ++i) {
      const CodedPt& a = mirrored[k][i];
      const CodedPt& b = got[k][got[k].size() - 1 - i];
      EXPECT_NEAR(a.x, -b.x, vnt_test::kMirrorTol);
      EXPECT_NEAR(a.y, b.y, vnt_test::kMirrorTol);
      EXPECT_EQ(a.code, -b.code);
    }
  }
}

// Builds the road `o` on hillsides falling -fall and fall per run, each at heights +0 and +900, and
// expects its section at the chainage sound by every rule and the lines `numbers` of the one hillside
// the mirror image of the other's; `more`, when given, checks each built section further.
void ExpectSoundMirroredHillsides(GenRoadOptions o, double chainage, double fall, const std::vector<int>& numbers,
                                  const std::function<void(const GenRoad&, const SfSection&)>& more = {}) {
  for (const double shift : {0.0, 900.0}) {
    std::vector<std::vector<CodedPt>> first;  // the lines on the hillside falling -fall
    for (const double f : {-fall, fall}) {
      SCOPED_TRACE(fmt::format("a hillside falling {}, heights {:+}", f, shift));
      o.hillside = f;
      o.heightShift = shift;
      Built built(o);
      ASSERT_TRUE(built.ok);
      const GenRoad& r = built.road;
      const SfSection* s = r.SectionAt(chainage);
      ASSERT_NEAR(s->chainage, chainage, 1e-6);
      bool sound = true;
      for (const std::string& fault : vnt_test::GeometryFaults(r.db())) {
        ADD_FAILURE() << fault;
        sound = false;
      }
      if (!sound) ADD_FAILURE() << r.Describe(chainage);
      if (more) more(r, *s);
      std::vector<std::vector<CodedPt>> got;
      for (const int number : numbers) {
        got.push_back(DefinedPoints(r, s, number));
        ASSERT_GE(got.back().size(), 2u) << "line " << number;
      }
      if (f == -fall)
        first = std::move(got);
      else
        ExpectMirrorImage(first, got, numbers);
    }
  }
}

// The road built whole on a hillside falling `fall` with every height raised by `shift`, at its section
// of the chainage, the cut side's line 0 ending at the section's edge.
struct HillsideCut {
  const GenRoad& road;
  const SfSection* section;
  double shift, fall;
  double sign;                 // 1 when the cut side is the right, -1 the left
  std::vector<CodedPt> line0;  // left to right
  CodedPt end0;                // line 0's end on the cut side
};

// Builds the road at each height shift on a hillside falling each way given (in that order), checks it
// free of geometry faults and its cut side's line 0 ending at the section's edge (30 out), and hands each
// on.
void ForEachHillsideCut(const GenRoadOptions& road, double chainage, std::initializer_list<double> shifts,
                        std::initializer_list<double> falls, const std::function<void(const HillsideCut&)>& fn) {
  constexpr float kEdge = 30.0f;  // the generated sections' reach to either side
  for (const double shift : shifts) {
    for (const double fall : falls) {
      SCOPED_TRACE(fmt::format("a hillside falling {}, heights {:+}", fall, shift));
      GenRoadOptions o = road;
      o.hillside = fall;
      o.heightShift = shift;
      Built built(o);
      ASSERT_TRUE(built.ok);
      const GenRoad& r = built.road;
      const SfSection* s = r.SectionAt(chainage);
      ASSERT_NEAR(s->chainage, chainage, 1e-6);
      for (const std::string& fault : vnt_test::GeometryFaults(r.db())) ADD_FAILURE() << fault;
      const double sign = fall > 0.0 ? -1.0 : 1.0;
      std::vector<CodedPt> line0 = DefinedPoints(r, s, 0);
      ASSERT_FALSE(line0.empty());
      const CodedPt end0 = fall > 0.0 ? line0.front() : line0.back();
      EXPECT_NEAR(sign * end0.x, kEdge, 0.0011) << r.Describe(chainage);
      fn(HillsideCut{r, s, shift, fall, sign, std::move(line0), end0});
    }
  }
}

}  // namespace

// A rock cut up a hillside falling 1:1.56 in superstructure mode 1, the rock 0.05 under the soil (the
// sweep's seed 700 road 113): the topsoil removal's slope from the rock slope top rises more gently
// than the rock, meets no ground within the section and reaches the section's edge 1.1 inside the rock.
// Line 0 follows the rock out to the edge and ends on the rock's surface there. Ended at the slope's
// own end, it would go on down the edge into the rock (and a millimetre beyond the edge), and the
// plaster laid under that drop would stand 0.12 above line 0, fold, and reach 0.1 beyond the edge. The
// hillside falling the other way gives the mirror image of each line, and so does every height raised
// by 1500.
TEST(WholeRoad, ARockCutUpAHillsideEndsOnTheRockAtTheSectionsEdge) {
  constexpr double kChainage = 235.0;
  constexpr float kEdge = 30.0f;  // the generated sections' reach to either side
  constexpr int kRockLine = 6;
  const GenRoadOptions road113 = {
      .sections = 2, .symmetric = true, .spacing = kChainage / 1.5, .groundLift = 1.5, .rockDepth = 3.5,
      .groundStep = 0.3, .erosion = false, .rockCut = true, .topsoil = 1, .superstructure = 1, .stoneSlope = 1.0,
      .stoneIntermedSlope = 1.0, .excavSlope = -1.0, .rockUnderSoil = 0.05, .rockWave = 0.3, .relief = 0.2,
      .rockSlopeTop = true, .blastDepth = 2.0};
  std::vector<std::vector<CodedPt>> cutLeft;  // lines 0, 1 and 9 of the road whose left side is in cut
  ForEachHillsideCut(road113, kChainage, {0.0, 1500.0}, {0.64, -0.64}, [&](const HillsideCut& c) {
    const double tol = c.shift > 0.0 ? 5e-4 : 5e-5;
    // The cut side's end, counted outward: line 0 ends at the edge on the rock's surface, with no
    // point there under it, and the plaster ends at or inside line 0's end.
    const SfSectionLine* rock = pSfSectFindLine(c.section, lSfLayerIdMake(2, kRockLine));
    ASSERT_NE(rock, nullptr);
    const SfSectionPoint* rockEnd = c.fall > 0.0 ? pSfSectLineGetFirstPt(rock) : pSfSectLineGetLastPt(rock);
    const std::vector<CodedPt> line9 = DefinedPoints(c.road, c.section, kSfSoilCutPlasterLine);
    ASSERT_FALSE(line9.empty());
    for (const CodedPt& p : c.line0) {
      if (c.sign * p.x < kEdge - 0.002) continue;
      EXPECT_NEAR(p.y, rockEnd->height, tol) << "line 0 at " << p.x;
    }
    // The plaster lies at or inside line 0's end, and no two of its points in a row coincide.
    for (size_t i = 0; i < line9.size(); ++i) {
      EXPECT_LE(c.sign * line9[i].x, c.sign * c.end0.x + 1e-4) << "line 9 at " << line9[i].x;
      if (i == 0) continue;
      EXPECT_FALSE(std::fabs(line9[i].x - line9[i - 1].x) <= 1e-4 && std::fabs(line9[i].y - line9[i - 1].y) <= tol)
          << "line 9 doubled at " << line9[i].x;
    }
    // The mirror image: the other hillside's lines.
    const std::vector<int> numbers = {0, 1, kSfSoilCutPlasterLine};
    std::vector<std::vector<CodedPt>> lines;
    for (const int number : numbers) lines.push_back(DefinedPoints(c.road, c.section, number));
    if (c.fall > 0.0) {
      cutLeft = lines;
      return;
    }
    ExpectMirrorImage(cutLeft, lines, numbers);
  });
}

// A rock cut up a hillside whose face stays under the ground out to the section's edge, on ground in
// layers with the rock under the soil ending just short of the edge: where the slope's lengthening meets
// the soil and the rock at one point of the edge, the removal takes the soil, so that line 1 ends on
// line 0's end and nothing of it or of the plaster stands above line 0 or beyond its end. Raised to a
// height of 1000, single precision rounds the two crossings apart either way.
TEST(WholeRoad, ARemovalMeetingSoilAndRockAtOneEdgePointTakesTheSoil) {
  constexpr double kChainage = 575.0;
  const GenRoadOptions road21 = {
      .sections = 2, .symmetric = true, .spacing = kChainage / 1.5, .groundLift = 5.0, .rockDepth = 3.5,
      .groundStep = 0.3, .bump = 0.1, .surfaceEdges = false, .rockCut = true, .topsoil = 3, .unsuitable = 3,
      .curbs = true, .soilDepth = 0.6, .rockUnderSoil = 1.0, .rockWave = 0.3, .relief = 1.5};
  ForEachHillsideCut(road21, kChainage, {0.0, 1058.0, 1500.0}, {-0.61, 0.61}, [](const HillsideCut& c) {
    // Lines 1 and 9 end at or inside line 0's end at the edge.
    for (const int number : {1, kSfSoilCutPlasterLine})
      for (const CodedPt& p : DefinedPoints(c.road, c.section, number))
        EXPECT_LE(c.sign * p.x, c.sign * c.end0.x + 1e-4) << "line " << number << " at " << p.x;
  });
  // Raised, the road builds the same lines 0, 1 and 9 there: at the heights where single precision
  // orders the two crossings the other way, taking the rock would carry line 0 from its end at the
  // edge 3.6 up to the rock and along it inward, with line 1 and a plaster laid under it.
  for (const double fall : {-0.61, 0.61}) {
    GenRoadOptions o = road21;
    o.hillside = fall;
    const Built flat(o);
    ASSERT_TRUE(flat.ok);
    for (const double shift : {1058.0, 1500.0}) {
      SCOPED_TRACE(fmt::format("a hillside falling {}, heights {:+}", fall, shift));
      o.heightShift = shift;
      const Built raised(o);
      ASSERT_TRUE(raised.ok);
      for (const int number : {0, 1, kSfSoilCutPlasterLine}) {
        const std::vector<CodedPt> a = DefinedPoints(flat.road, flat.road.SectionAt(kChainage), number);
        const std::vector<CodedPt> b = DefinedPoints(raised.road, raised.road.SectionAt(kChainage), number);
        ASSERT_EQ(a.size(), b.size()) << "line " << number << "\n" << raised.road.Describe(kChainage);
        for (size_t i = 0; i < a.size(); ++i) {
          EXPECT_NEAR(a[i].x, b[i].x, 0.005) << "line " << number << " point " << i;
          EXPECT_NEAR(a[i].y, b[i].y - shift, 0.001) << "line " << number << " point " << i;
        }
      }
    }
  }
}

// A section of a mirror-symmetric road with fill slopes, curbs and the topsoil removed (the sweep's
// seed 1055 road 43), where the ground steps down 1.0 at 8.35 on both sides: the fill slope runs under
// the topsoil to its bottom, and the removal's slope from there to the terrain runs under the soil's
// top, which rises steeply to the step's edge, and meets the ground on the step's face, 0.11 under the
// soil's edge. Line 0 runs from where the fill slope left the ground to that end over the removal's
// bottom wherever that stands above it: it climbs to the soil's edge and goes down the face to the end.
// In a chord from where it crosses the soil's top it would pass under the edge, and line 1 and the
// removal's bottom (line 4), which go over the edge, would stand 0.11 above line 0.
TEST(WholeRoad, AFillRemovalEndingOnAStepsFaceGoesOverTheSoilsEdge) {
  ExpectSoundSections({
      {"the ground stepping 1.0 down beyond a rise of the soil", 555.0,
       {.symmetric = true, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.1, .plasters = false, .fillSlopes = true,
        .topsoil = 1, .curbs = true, .relief = 0.5, .minDitch = 1.0, .stepHeight = -1.0, .stepAt = 8.35}},
  }, 4);
}

// A check for ExpectSoundSections: the covering numbered `number` ends on both sides at line 0's end
// offset.
std::function<void(const GenRoad&, const SfSection&)> EndsAtLine0sEnd(int number) {
  return [number](const GenRoad& r, const SfSection& s) {
    const std::vector<CodedPt> line0 = DefinedPoints(r, &s, 0), covering = DefinedPoints(r, &s, number);
    ASSERT_FALSE(line0.empty());
    ASSERT_FALSE(covering.empty());
    EXPECT_NEAR(covering.front().x, line0.front().x, 1e-3) << "line " << number << ", left";
    EXPECT_NEAR(covering.back().x, line0.back().x, 1e-3) << "line " << number << ", right";
  };
}

// Sections of mirror-symmetric roads whose cut face meets the ground where the ground beyond does not
// fall away from it, each built with two sections, the second at the chainage, where it lies and
// raised. The soil-cut plaster (line 9) and the erosion protection (line 14), drawn on from their last
// face to the ground, would run on beyond line 0's end under ground the cut does not take:
// - superstructure mode 1 on a fine relief whose ground, and the rock 0.05 under it, steps 2 up at
//   18.06: line 0 ends at the foot of that wall or 4 cm short of it, on the ground falling to it, and
//   the coverings drawn on would go up the wall and on along the rock under the ground, 4.9 to 5.0
//   beyond line 0's end; lower down, line 0 ends in a dip of the relief and the plaster would go on
//   over a bump of the rock under the ground, 2.1 beyond it;
// - the rock 0.05 under a ground falling gently beyond line 0's end: the protection drawn on to the
//   ground 0.53 beyond the end would lie in the rock and follow it 0.45 on;
// - the topsoil and unsuitable soil removed beyond a cut over shallow rock, line 0 climbing the
//   removal's wall 0.85 to end on its top: the protection would run on through the rock and under the
//   soil beside the removal to the ground's top, 1.9 beyond the wall; over rock deeper down, through
//   that soil alone.
// Each covering ends at line 0's end, on both sides: no point of it lies beyond (PastLine0Faults),
// nor in the rock, above line 0 or in a notch.
TEST(WholeRoad, ACoveringEndsAtLine0sEnd) {
  auto endsAtLine0sEnd = EndsAtLine0sEnd;
  const GenRoadOptions kWallOnARelief = {
      .symmetric = true, .groundLift = 5.0, .groundStep = 0.3, .superstructure = 1, .stoneSlope = 10.0,
      .stoneIntermedSlope = 10.0, .excavSlope = -0.5, .rockUnderSoil = 0.05, .relief = 1.5, .stepHeight = 2.0,
      .stepAt = 18.06};
  GenRoadOptions slopeTops = kWallOnARelief;
  slopeTops.slopeTops = true;
  GenRoadOptions lower = slopeTops;
  lower.groundLift = 0.0;
  ExpectSoundSections({
      {"a plaster at a wall of the ground and the rock 4 cm beyond line 0's end", 345.0, slopeTops},
      {"a plaster at a wall of the ground and the rock 1 mm beyond line 0's end", 55.0, slopeTops},
      {"a plaster in a dip of the relief before a bump of the rock", 245.0, lower},
  }, kSfSoilCutPlasterLine, endsAtLine0sEnd(kSfSoilCutPlasterLine));
  const GenRoadOptions kRemovedBesideACut = {
      .symmetric = true, .rockDepth = 0.5, .groundStep = 5.0, .bump = 0.1, .surfaceEdges = false, .topsoil = 3,
      .unsuitable = 1, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -1.0,
      .soilDepth = 0.85, .minDitch = 1.0};
  GenRoadOptions deeperRock = kRemovedBesideACut;
  deeperRock.rockDepth = 3.5;
  ExpectSoundSections({
      {"a protection at a wall of the ground and the rock 1 mm beyond line 0's end", 55.0, kWallOnARelief},
      {"a protection over the rock 0.05 under a ground falling beyond line 0's end", 5.0,
       {.symmetric = true, .groundStep = 0.3, .superstructure = 1, .excavSlope = -0.5, .rockUnderSoil = 0.05,
        .stepHeight = 2.0, .stepAt = 8.0}},
      {"a protection at a removal's wall over shallow rock", 5.0, kRemovedBesideACut},
      {"a protection at a removal's wall", 5.0, deeperRock},
  }, kSfErosionLine, endsAtLine0sEnd(kSfErosionLine));
}

// A section of a mirror-symmetric road drawn by the sweep (seed 2102 road 52): a rock cut whose face
// meets the ground 6.7 cm beyond the slope top, the rock 0.5 under the ground falling away steeply (3.3
// to 1, a slope, no step) under both, the ground falling beyond line 0's end. The erosion protection
// follows the rock down from the slope top; its end drawn on along its face toward the ground starts
// in that rock, 0.18 under its top on the vertical through line 0's end, which stands under line 0's
// end and only falls away outward, and comes out of it 4 cm beyond the end, within the protection's
// thickness (0.2). Cut on that vertical, the protection ended on the rock 0.39 under the plaster
// there, and line 1, going on from it to the plaster drawn on to the ground, climbed straight back up
// through the soil: a notch 0.36 deep and 16 cm wide. The protection follows the rock down to where
// its face comes out of it and closes on the ground along that face 14 cm beyond the end; line 1
// follows it, and line 0 is carried on to that end, on both sides alike.
// And a road drawn by the generator's fuzzing: a cut through the rock at the ground on a ridge falling
// 4 per run from 11, its face meeting the soil 2 cm inside line 0's end, the topsoil's slope up to the
// ground beyond; the rock falls away 4.3 to 1 from under line 0's end and steps 3 down with the ground
// (a wall) 12.5 cm beyond it. The protection's face drawn on comes out of the rock 3.5 cm beyond the
// end, well inside that wall, and meets the ground at the wall's top; the wall lies under it and is no
// step of the rock the protection follows. Taken for one, the protection was cut on the vertical
// through line 0's end, on the rock 0.45 under it, and line 1 climbed from there to the plaster's end:
// a notch 0.36 deep. It closes on the ground as over the same road without the wall.
TEST(WholeRoad, TheProtectionOverRockFallingAwayBeyondLine0sEndClosesOnTheGround) {
  ExpectSoundSections({
      {"a rock cut whose face meets the ground over rock falling away steeply", 655.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.8,
        .baseGrading = false, .surfaceEdges = false, .rockCut = true, .topsoil = 1, .rockUnderSoil = 0.5,
        .rockWave = 0.0, .relief = 1.5, .blastDepth = 1.4, .stepHeight = -1.4, .stepAt = 11.85,
        .rockAtStep = 0.5}},
      {"the rock falling away as a slope from under line 0's end to a wall beyond the protection's way out",
       49.7,
       {.symmetric = true, .groundLift = 2.3, .groundStep = 2.0, .topsoil = 1, .unsuitable = 2, .subBase = 0.2,
        .subBaseShoulders = 0.2, .rockUnderSoil = 0.0, .relief = 0.6, .blastDepth = 1.83, .minDitch = 0.77,
        .stepHeight = 1.85, .rockAtStep = 0.0, .wall = -3.0, .valley = -4.0, .valleyFrom = 11.0,
        .topsoilThickness = 0.1, .protectionThickness = 0.55}},
  }, kSfErosionLine, [](const GenRoad& r, const SfSection& s) {
    const std::vector<CodedPt> line0 = DefinedPoints(r, &s, 0), line1 = DefinedPoints(r, &s, 1),
                               protection = DefinedPoints(r, &s, kSfErosionLine);
    ASSERT_FALSE(line0.empty());
    ASSERT_FALSE(line1.empty());
    ASSERT_FALSE(protection.empty());
    for (const auto& [name, line] : {std::pair{"line 1", &line1}, std::pair{"the protection", &protection}}) {
      EXPECT_NEAR(line->front().x, line0.front().x, 1e-3) << name << ", left";
      EXPECT_NEAR(line->front().y, line0.front().y, 1e-3) << name << ", left";
      EXPECT_NEAR(line->back().x, line0.back().x, 1e-3) << name << ", right";
      EXPECT_NEAR(line->back().y, line0.back().y, 1e-3) << name << ", right";
    }
  });
}

// A section of a mirror-symmetric road drawn by the sweep in superstructure mode 1 (seed 2114 road
// 41): the rock 0.5 under a ridge falling 0.47 per run from 8.5, stepping 2.8 up at 5.5, and no plaster
// on the cut. The erosion protection lies on the rock up the cut's slope and, where the rock falls away
// under the soil just before line 0's end, follows it down to 0.05 under that end; drawn on along that
// last piece, falling 0.31 per run as the ground beyond does, it comes out of the rock within its
// thickness but reaches the ground only 0.36 beyond line 0's end. With no other covering drawn on
// beyond line 0's end for line 1 to go back out to, the protection ends on the vertical through line
// 0's end, as over any rock it gives way to there, on both sides alike.
TEST(WholeRoad, AProtectionOverRockFallingAwayWithoutAPlasterBeyondEndsAtLine0sEnd) {
  ExpectSoundSections({
      {"mode 1 on a ridge, the rock falling away under line 0's end", 1855.0,
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 0.5, .groundStep = 5.0, .bump = 0.8,
        .korvaGradings = false, .superstructure = 1, .stoneSlope = 1.5, .excavSlope = -1.0, .minDitch = 0.6,
        .rockStepHeight = 2.8, .rockStepAt = 5.5, .valley = -0.47, .valleyFrom = 8.5}},
  }, kSfErosionLine, [](const GenRoad& r, const SfSection& s) {
    const std::vector<CodedPt> line0 = DefinedPoints(r, &s, 0), protection = DefinedPoints(r, &s, kSfErosionLine);
    ASSERT_FALSE(line0.empty());
    ASSERT_FALSE(protection.empty());
    EXPECT_NEAR(protection.front().x, line0.front().x, 1e-3) << "left";
    EXPECT_NEAR(protection.back().x, line0.back().x, 1e-3) << "right";
  });
}

// Sections of mirror-symmetric roads whose ground steps down outward as a steep face a few millimetres
// wide, on both sides alike, where a vertical step (two points at one offset) and faces of a
// centimetre and more build sound sections. Each face is read as the step it stands for:
// - the ground and the rock a metre under it stepping 2 down at 9 in a face 1 mm wide, line 0's cut
//   face ending on it 0.4 mm out from its top: read as a slope, the face would give the rock the cut
//   leaves its top for the height at line 0's end, and the erosion protection and line 1 along it
//   would go up from line 0's end into the excavated air to that top, 0.42 over line 0, and down the
//   face again; they end at line 0's end;
// - the same 3 down at 9 and at 8, the rock 0.1 under the ground, in faces 1 to 5 mm wide, where the
//   faces read as slopes would put them up to 1.34 over line 0;
// - a step of the rock alone, 0.7 down at 7.35 in a face 3 mm wide, under a rock cut over soil in
//   layers: line 0 comes down the face along the rock to its foot, 0.4 mm short of where the
//   protection starts; line 1 takes that point and the foot as one but keeps the face's foot where it
//   stands: moved onto the protection's start, the face would pass 0.06 over its own foot.
// And a step up 3 at 9 in a face 2 mm wide, the rock 0.1 under the ground, line 0 climbing the face
// to the ground beyond and the protection and line 1 climbing it under line 0, as over a vertical step.
// And the ground 2.6 down at 7.9 in a face 4.1 mm wide, the rock 0.05 under it, a rock cut over soil in
// layers: line 0 comes down the face to a level piece 0.07 mm long at its foot, the slope top, and
// rises at once to the fill slope's end. The erosion protection is moved square under that piece, too
// short for a bearing, read as level outward: down on both sides. Its end drawn out lies within the
// rock's face, which reads as a step whose top stands 1.06 over line 0 there (line 0 has left the face
// at its foot); the end stands on the face under line 0, and line 1 with it, on both sides alike.
TEST(WholeRoad, AStepDrawnAsAFaceAFewMillimetresWideIsReadAsTheStep) {
  const auto faceDown = [](double width, double height, double at) {
    return GenRoadOptions{.symmetric = true, .rockUnderSoil = 0.1, .stepHeight = height, .stepAt = at,
                          .stepWidth = width};
  };
  ExpectSoundSections({
      {"the ground and the rock 1 under it 2 down at 9, a face 1 mm wide", 315.0,
       {.symmetric = true, .rockDepth = 1.0, .stepHeight = -2.0, .stepAt = 9.0, .stepWidth = 0.001}},
      {"3 down at 8, the rock 0.1 under the ground, a face 1 mm wide", 1625.0, faceDown(0.001, -3.0, 8.0)},
      {"3 down at 9, the rock 0.1 under the ground, a face 2 mm wide", 135.0, faceDown(0.002, -3.0, 9.0)},
      {"3 down at 9, the rock 0.1 under the ground, a face 3 mm wide", 1595.0, faceDown(0.003, -3.0, 9.0)},
      {"3 down at 9, the rock 0.1 under the ground, a face 5 mm wide", 1835.0, faceDown(0.005, -3.0, 9.0)},
      {"the rock alone 0.7 down at 7.35 in a face 3 mm wide, under a rock cut over soil in layers", 595.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 3.5, .groundStep = 0.3, .plasters = false,
        .rockCut = true, .topsoil = 1, .unsuitable = 3, .curbs = true, .soilDepth = 1.25, .rockUnderSoil = 0.5,
        .rockWave = 0.6, .relief = 1.5, .blastDepth = 1.4, .rockStepHeight = -0.7, .rockStepAt = 7.35,
        .stepWidth = 0.003}},
      {"3 up at 9, the rock 0.1 under the ground, a face 2 mm wide", 385.0, faceDown(0.002, 3.0, 9.0)},
      {"2.6 down at 7.9 in a face 4.1 mm wide, a level piece at its foot, the rock 0.05 under the ground", 765.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 0.5, .groundStep = 0.5, .plasters = false,
        .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 3, .unsuitable = 1, .soilDepth = 0.7,
        .rockUnderSoil = 0.05, .blastDepth = 2.0, .stepHeight = -2.6, .stepAt = 7.9, .stepWidth = 0.0041}},
  }, 1);
  // Where line 0 stands on the face itself, the face is read by its points where line 0 meets it:
  // - line 0's cut face ends on the ground's face 0.4 mm from its foot and runs down to the foot, the
  //   rock's face 1 under it: the erosion protection enters the rock where line 0 crosses the rock's
  //   face, not 0.002 higher;
  // - a step of the rock alone 2.7 down at the ditch's bottom as a face 2 mm wide, line 0 at the
  //   face's top and the rock cut starting at its foot: the protection follows the rock past both
  //   alike on either side.
  ExpectSoundSections({
      {"1 down at 8 in a face 5 mm wide, the rock 1 under the ground, line 0 down the face", 335.0,
       {.symmetric = true, .rockUnderSoil = 1.0, .stepHeight = -1.0, .stepAt = 8.0, .stepWidth = 0.005}},
      {"the rock alone 2.7 down at the ditch's bottom in a face 2 mm wide, a rock cut in mode 1", 375.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 5.0, .plasters = false,
        .rockCut = true, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -0.5,
        .rockUnderSoil = 0.1, .rockWave = 0.3, .rockStepHeight = -2.7, .rockStepAt = 6.0, .stepWidth = 0.002}},
  }, kSfErosionLine);
}

// Sections of mirror-symmetric roads drawn by the sweep whose ground steps 2.7 down outward as a face a
// few millimetres wide, the rock 0.1 or 0.2 under the ground, line 0 ending on the face near its top.
// The erosion protection follows the rock over the face's top and down its face to the vertical
// through line 0's end; line 1 comes down the face with it. The plaster's end, drawn out onto the
// ground's face, or line 0's own end stands a fraction of a millimetre farther out and 0.14 to 0.56
// higher: on the face, read as a step, it stands at the protection's end. Line 1, going on along it,
// climbed straight back up the face, a notch as deep as the two ends part; it ends at the protection's
// end, as where the plaster ends inward of it:
// - a face 7.1 mm wide under a topsoil layer, the plaster's end 0.3 mm out and 0.14 higher;
// - a face 1.8 mm wide beside a rock cut with a rock step and curbs, the plaster's end 0.2 mm out and
//   0.56 higher;
// - a face 5 mm wide, line 0's end 0.1 mm out and 0.22 higher.
TEST(WholeRoad, LineOneEndsWhereTheProtectionComesDownAStepDrawnAsAFace) {
  const GenRoadOptions topsoil{.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 5.0,
                               .bump = 0.0, .topsoil = 1, .blastDepth = 2.0, .minDitch = 0.6, .stepHeight = -2.7,
                               .stepAt = 9.0, .rockAtStep = 0.2};
  GenRoadOptions wide = topsoil;
  wide.stepWidth = 0.0071;
  GenRoadOptions five = topsoil;
  five.stepWidth = 0.005;
  ExpectSoundSections({
      {"a face 7.1 mm wide under topsoil, the plaster's end beyond the protection's", 1305.0, wide},
      {"a face 1.8 mm wide beside a rock cut with a rock step, the plaster's end beyond the protection's", 495.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 1.0, .bump = 0.0, .korvaGradings = false,
        .surfaceEdges = false, .slopeTops = true, .fillSlopes = true, .rockCut = true, .unsuitable = 2, .curbs = true,
        .wearingCourse = 0.1, .baseCourse = 0.06, .subBase = 0.02, .subBaseShoulders = 0.02, .rockUnderSoil = 0.05,
        .rockWave = 0.6, .rockSlopeTop = true, .blastDepth = 2.0, .stepHeight = -2.7, .stepAt = 8.5,
        .rockStepHeight = 2.9, .rockStepAt = 6.0, .stepWidth = 0.0018, .rockStepWidth = 0.0, .rockAtStep = 0.1}},
      {"a face 5 mm wide under topsoil, line 0's end beyond the protection's", 335.0, five},
  }, 1);
}

// Sections of a mirror-symmetric road drawn by the sweep in a deep cut whose ground, and the rock 0.5
// under it, steps 0.6 up outward at 7.9 (as a face 9 mm wide, and as a vertical step): line 0's cut
// face of 1:2 passes through the rock inward of the step and 5 mm under the step's top, and the rock
// climbs back from the step's foot, 0.6 under the face's top, to that height 0.25 inward of the step
// and on through line 0, between two of its points 0.4 apart. The erosion protection, laid 0.53 under
// line 0 there, follows the rock the cut leaves down into that pocket to its laid line, 5 cm over the
// pocket's foot, and up the step's face; line 1 follows the protection. That is the rock's pocket
// taken over down to the laid depth, no notch of the lines' own.
TEST(WholeRoad, TheProtectionTakesAPocketOfTheRockUnderACutFace) {
  const GenRoadOptions pocket{
      .symmetric = true, .groundLift = 5.0, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.8, .korvaGradings = false,
      .plasters = false, .unsuitable = 3, .curbs = true, .relief = 0.2, .stepHeight = 0.6, .stepAt = 7.9,
      .rockStepHeight = -1.7, .rockStepAt = 4.85, .stepWidth = 0.009, .rockStepWidth = 0.03, .valley = -0.47,
      .valleyFrom = 5.5};
  GenRoadOptions vertical = pocket;
  vertical.stepWidth = 0.0;
  ExpectSoundSections({
      {"a face 9 mm wide, the pocket 0.44 deep under line 0", 535.0, pocket},
      {"a face 9 mm wide, the pocket 0.45 deep under line 0", 1245.0, pocket},
      {"a vertical step", 535.0, vertical},
  }, kSfErosionLine);
}

// Sections of a mirror-symmetric road drawn by the sweep in superstructure mode 1 over ground in
// layers, whose ground steps 2.9 down outward as a face 7 mm wide, the rock 0.4 under the ground and
// its top 5 cm under the soil's: line 0 ends on the ground's face 2.6 mm beyond the rock's top. The
// erosion protection follows the rock out to its top, comes down the rock's face to its laid depth
// and leaves the face's foot on a piece 2.2 mm long to the vertical through line 0's end; the
// plaster's end, drawn out onto the ground's face, stands 0.2 mm farther out and 0.16 to 0.72 higher.
// Line 1 came down the face with the protection, though not straight to the protection's end: it
// climbed back up to the plaster's end, a notch 0.16 and 0.72 deep and 3 mm wide. Read as a step, the
// face still ends at the protection's end, and line 1 ends there.
TEST(WholeRoad, LineOneEndsWhereTheProtectionLeavesTheFootOfAFaceOnAShortPiece) {
  const GenRoadOptions layered{
      .symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.1, .slopeTops = true,
      .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 10.0,
      .stoneIntermedSlope = 10.0, .excavSlope = -0.2, .curbs = true, .soilDepth = 1.1, .rockUnderSoil = 1.0,
      .rockWave = 1.0, .rockSlopeTop = true, .blastDepth = 2.0, .stepHeight = -2.9, .stepAt = 7.3,
      .stepWidth = 0.007, .rockAtStep = 0.4};
  ExpectSoundSections({
      {"the plaster's end 0.16 above the protection's", 25.0, layered},
      {"the plaster's end 0.72 above the protection's", 55.0, layered},
  }, 1);
}

// Sections of the same road with the ground's step drawn as a face 9 mm and 2 cm wide, read as a
// slope: line 0 comes down the rock's face to its foot and on 0.1 to 0.3 mm to the slope top, where the
// plaster starts down the ground's face. Line 1 took that slope top for the foot, so near it, and moved
// its end onto it: the face it came down passed over its own foot by 4 to 5 cm, above line 0. It keeps
// the foot.
TEST(WholeRoad, LineOneKeepsTheFootOfAFaceReadAsASlope) {
  GenRoadOptions nine{
      .symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.1, .slopeTops = true,
      .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 10.0,
      .stoneIntermedSlope = 10.0, .excavSlope = -0.2, .curbs = true, .soilDepth = 1.1, .rockUnderSoil = 1.0,
      .rockWave = 1.0, .rockSlopeTop = true, .blastDepth = 2.0, .stepHeight = -2.9, .stepAt = 7.3,
      .stepWidth = 0.009, .rockAtStep = 0.4};
  GenRoadOptions twenty = nine;
  twenty.stepWidth = 0.02;
  ExpectSoundSections({
      {"a face 9 mm wide", 285.0, nine},
      {"a face 2 cm wide", 215.0, twenty},
      {"a face 2 cm wide, deeper", 285.0, twenty},
  }, 1);
}

// A section of a mirror-symmetric road drawn by the sweep in superstructure mode 1 whose ground steps
// 2.6 down outward at 8 as a face 3.3 mm wide, the rock 0.15 under the ground: line 0 comes up the cut
// face to the rock's top at the step and goes 0.06 mm on along it, level, to the slope top at the foot
// of a removal's wall. The erosion protection is laid square under the piece from the slope top's
// inward neighbour to the slope top, a piece with no bearing at that length: on the right it turned
// down under line 0, on the left up over it, a step of the layer's thickness (0.2) up into the air that
// line 1 took as a notch. Both sides lay it under line 0, mirrored.
TEST(WholeRoad, AProtectionUnderAPieceTooShortForABearingLiesUnderLine0OnBothSides) {
  ExpectSoundSections({
      {"a face 3.3 mm wide, line 0 0.06 mm level along the rock's top to a removal's wall", 115.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.8,
        .surfaceEdges = false, .slopeTops = true, .rockCut = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1,
        .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.2, .wearingCourse = 0.09, .baseCourse = 0.08,
        .subBase = 0.4, .subBaseShoulders = 0.24, .soilDepth = 1.35, .rockUnderSoil = 0.05, .rockWave = 0.3,
        .relief = 1.5, .blastDepth = 1.4, .stepHeight = -2.6, .stepAt = 8.0, .stepWidth = 0.0033, .rockAtStep = 0.15}},
  }, kSfErosionLine);
}

// Sections of mirror-symmetric roads drawn by the sweep with a wall of the ground where line 0 of the
// road built without it ends, and the rock 0 to 0.3 under the ground, each built with two sections, the
// second at the chainage, where it lies and raised. Line 0 climbs the wall of the topsoil removed to end
// on the ground at the wall's foot; the plaster's pair under that climb, its vertical end step, lies
// the thickness beyond line 0's end in the wall's rock, which rises over line 0's end. Giving way to
// that rock, the plaster went up the rock's wall at line 0's end and out along its top to the step:
// 0.45 above line 0's end at a wall 0.8 high, the rock 0.25 under it, and 2.55 at a wall 2.9 high, the
// rock 0.1 under it. It ends on the vertical through line 0's end, on the rock reached there from
// inward. Where line 0 runs on from the climb's top 0.2 out to the wall's foot (a wall 0.5 high, the
// rock at its least depth under the ground), the plaster's end step stands on line 0's end offset, on
// the face of the rock's wall from a point between its foot and its top; given way to the rock, it ran
// from where its laid piece meets the face down to the rock's foot and up again, a notch 0.25 deep
// (line 1, following it, took it over): it meets the face where its laid piece does. Each plaster ends
// at line 0's end, on both sides alike, with no fault of the sweep's checks.
TEST(WholeRoad, APlasterBesideAWallAtLine0sEndGoesNotUpItsRock) {
  ExpectSoundSections({
      {"a wall 0.8 beyond a removal's wall, the rock 0.25 under the ground", 5.0,
       {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.5, .baseGrading = false, .slopeTops = true,
        .fillSlopes = true, .topsoil = 3, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
        .excavSlope = -0.5, .relief = 1.0, .rockStepHeight = 1.2, .rockStepAt = 8.0, .rockStepWidth = 0.0025,
        .rockAtStep = 0.25, .wall = 0.8}},
      {"a wall 2.9 beyond a removal's wall, the rock 0.1 under the ground", 675.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.1, .slopeTops = true,
        .topsoil = 2, .relief = 0.2, .minDitch = 1.0, .rockAtStep = 0.1, .wall = 2.9}},
      {"a wall 0.5 at the end of line 0 run on from a removal's wall, the rock at the ground", 155.0,
       {.symmetric = true, .groundStep = 1.0, .topsoil = 2, .unsuitable = 1, .rockAtStep = 0.0, .wall = 0.5}},
  }, kSfSoilCutPlasterLine, EndsAtLine0sEnd(kSfSoilCutPlasterLine));
  // A rock cut beside a step of the rock 2.9 down at 6 drawn as a face 7.4 mm wide, a wall 2.9 high at
  // line 0's end, the rock 0.05 under the ground (the sweep's seed 2062 road 18): line 0 climbs 1:2
  // through the soil from the slope top to the wall's foot, the rock beyond the step 1 to 3 under it,
  // and the wall's rock rises from line 0's end offset to 0.2 under the ground's top. The plaster laid
  // under that piece, cut on the vertical through line 0's end, ends on the face of the wall's rock 0.03
  // under its top, on the rock's surface. Read as in rock (the polygon test holds its outline, and the
  // end lies on it where line 0's end falls on the wall's offset, as it does here at +0), the end went
  // down the face to its foot and the plaster followed the rock there from its inner end: down 3 into a
  // valley of the rock under the last piece and up again (a notch 0.9 deep, line 1 with it), or, with
  // the rock near the cut's bottom, along the rock from the ditch to the wall's foot, 3.1 under line 0's
  // end (and the erosion protection, clipped at the plaster, ended 3.6 short of line 0's end). The
  // plaster ends on the wall's face, within its laid depth under line 0's end, on both sides alike.
  const GenRoadOptions kRockWall = {
      .symmetric = true, .groundLift = 1.5, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.8,
      .korvaGradings = false, .deepRockBlast = true, .slopeTops = true, .rockCut = true, .unsuitable = 2,
      .rockUnderSoil = 0.2, .rockWave = 0.3, .relief = 0.2, .rockSlopeTop = true, .minDitch = 1.5,
      .rockStepHeight = -2.9, .rockStepAt = 6.0, .rockStepWidth = 0.0074, .rockAtStep = 0.05, .wall = 2.9};
  const auto onTheWallsFace = [](const GenRoad& r, const SfSection& s) {
    EndsAtLine0sEnd(kSfSoilCutPlasterLine)(r, s);
    const std::vector<CodedPt> line0 = DefinedPoints(r, &s, 0);
    const std::vector<CodedPt> plaster = DefinedPoints(r, &s, kSfSoilCutPlasterLine);
    ASSERT_FALSE(line0.empty());
    ASSERT_FALSE(plaster.empty());
    EXPECT_LT(line0.front().y - plaster.front().y, vnt_test::kPastEndReach) << "left";
    EXPECT_LT(line0.back().y - plaster.back().y, vnt_test::kPastEndReach) << "right";
  };
  ExpectSoundSections({
      {"a wall of the rock 2.9 at line 0's end, a valley of the rock under the plaster's last piece", 545.0, kRockWall},
      {"a wall of the rock 2.9 at line 0's end, the rock near the cut's bottom", 25.0, kRockWall},
  }, kSfSoilCutPlasterLine, onTheWallsFace);
}

// Sections of a mirror-symmetric road drawn by the sweep, a deep cut in superstructure mode 1 with the
// unsuitable soil removed, on a bumpy ground with a fine relief, a wall 1.9 high where line 0 ends and
// the rock 0.15 under the ground (stepping 1 down at 4.5 as a face 1 cm wide). The erosion protection,
// cut at the vertical through line 0's end, ends there 0.29 under that end, on the face of the wall's
// rock, which rises from 1.15 under line 0's end to 0.75 over it. Read as in the rock, that end went
// down the face to its foot, and the protection took in the rock surface from its last point as laid,
// 0.87 inward, down to that foot: into a pocket of the rock 1 m deep under a dip of the ground, 1.6
// under the protection as laid, a notch 1.24 and 0.95 deep and half a metre wide (and line 1, following
// the protection, with it). It ends on the face where it was laid, at line 0's end, on both sides.
TEST(WholeRoad, TheErosionProtectionEndsOnTheFaceOfAWallsRockAtLine0sEnd) {
  const GenRoadOptions kWallOverAPocketOfTheRock = {
      .symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.8,
      .baseGrading = false, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
      .excavSlope = 1.5, .relief = 0.2, .rockStepHeight = -1.0, .rockStepAt = 4.5, .rockStepWidth = 0.01,
      .rockAtStep = 0.15, .wall = 1.9};
  ExpectSoundSections({
      {"a wall 1.9 high beyond a pocket of the rock, the rock 0.15 under the ground", 505.0,
       kWallOverAPocketOfTheRock},
      {"the same farther along, the notch 0.95 deep", 1325.0, kWallOverAPocketOfTheRock},
  }, kSfErosionLine, EndsAtLine0sEnd(kSfErosionLine));
}

// Sections of mirror-symmetric roads drawn by the sweep in a cut through a step of the ground drawn as
// a face about 9 mm wide, line 0 ending on the face a fraction of a millimetre outward of its top:
// - a step 2.5 down at 9.9, the rock 0.25 under the ground: line 0 ends 0.6 mm out on the face's top,
//   the rock surface the cut leaves holding line 0's last point, its crossing with the rock 0.42 mm
//   outward, the rock's top at line 0's end and the face's foot. The erosion protection ends at line 0's
//   end on the rock reached there walking outward, on both sides alike, not on the stretch from the
//   face's foot 0.16 inside the rock;
// - a step 2.7 down at 8.35 (8.9 mm wide), the rock 0.06 under the ground falling with it: line 0 ends
//   0.5 mm out on the ground's face, 0.094 under the rock's top at 8.35, which the cut took, where the
//   rock's face (falling 303 per run) stands 0.058 under line 0's end. The rock surface the cut leaves
//   goes on from line 0's end with the rock read at that offset on its face, not at its top's height:
//   taking the top, it climbed straight from line 0's end to 0.094 over it and fell back, and the
//   protection and line 1, following the rock out to line 0's end, stood that much over line 0.
TEST(WholeRoad, TheErosionProtectionEndsOnTheRockBesideAFaceAtLine0sEnd) {
  ExpectSoundSections({
      {"a cut through a step 2.5 down at 9.9 as a face 9 mm wide, the rock 0.25 under the ground", 1245.0,
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 0.5, .groundStep = 5.0, .korvaGradings = false,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 3, .wearingCourse = 0.06, .baseCourse = 0.0,
        .subBase = 0.0, .subBaseShoulders = 0.0, .blastDepth = 2.0, .stepHeight = -2.5, .stepAt = 9.9,
        .stepWidth = 0.009, .rockAtStep = 0.25}},
      {"a cut through a step 2.7 down at 8.35 as a face 8.9 mm wide, line 0 ending 0.5 mm out on it", 1975.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 1.0, .bump = 0.1,
        .korvaGradings = false, .deepRockBlast = true, .curbs = true, .rockUnderSoil = 0.05, .rockWave = 0.6,
        .blastDepth = 1.4, .stepHeight = -2.7, .stepAt = 8.35, .rockStepHeight = -2.0, .rockStepAt = 9.5,
        .stepWidth = 0.0089}},
  }, kSfErosionLine, [](const GenRoad& r, const SfSection& s) {
    EXPECT_NE(pSfSectFindLine(&s, lSfLayerIdMake(Theo(r), 1)), nullptr);
  });
}

namespace {

// A cut through soil in layers (the topsoil removed, the unsuitable soil under it 1.15 deep) on a bumpy
// ground with a fine relief, the ground stepping 2.2 down at `at` as a face `width` wide and the rock,
// 0.5 under the ground, stepping 2.3 up straight at 9.7: the road the cases of a covering beside a step
// of the ground drawn as a face, near the rock's step, vary.
GenRoadOptions FaceNearARockStep(double at, double width) {
  return {.symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.8,
          .korvaGradings = false, .topsoil = 2, .unsuitable = 1, .soilDepth = 1.15, .relief = 1.5, .blastDepth = 2.0,
          .minDitch = 0.6, .stepHeight = -2.2, .stepAt = at, .rockStepHeight = 2.3, .rockStepAt = 9.7,
          .stepWidth = width, .rockStepWidth = 0.0};
}

}  // namespace

// Sections of mirror-symmetric roads drawn by the sweep where a covering came out inside the rock
// beside a step of the ground drawn as a face a few centimetres wide, the rock under the ground:
// - a deep cut whose face meets the step's face (2.1 down at 11.6, 1.5 cm wide) 0.4 mm short of its
//   foot, line 0 ending there: the protection's end, in the rock, stands on the rock the cut leaves at
//   line 0's end, down the rock's face, not at the foot's height, 0.05 inside the rock (0.08 with the
//   face 1.2 cm wide at 11.65);
// - a cut whose slope top stands on the step's face (2.2 down at 9.45, 4 cm wide) a fifth of a
//   millimetre from its foot, where the rock falls into a V 2 mm wide under line 0 and rises out of it
//   (the relief's next bump) over line 0: the plaster, laid from the slope top into the rock, follows
//   the rock out of the V and along line 0, not a straight piece from the V's foot 0.02 under line 0.
TEST(WholeRoad, ACoveringBesideAStepsFaceCentimetresWideStaysOutOfTheRock) {
  ExpectSoundSections({
      {"a deep cut meeting a face 1.5 cm wide 0.4 mm short of its foot", 515.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 0.5, .groundStep = 5.0, .bump = 0.1, .blastLine = false,
        .plasters = false, .blastDepth = 1.4, .stepHeight = -2.1, .stepAt = 11.6, .stepWidth = 0.015}},
      {"the same cut meeting a face 1.2 cm wide at 11.65", 515.0,
       {.symmetric = true, .groundLift = 5.0, .rockDepth = 0.5, .groundStep = 5.0, .bump = 0.1, .blastLine = false,
        .plasters = false, .blastDepth = 1.4, .stepHeight = -2.1, .stepAt = 11.65, .stepWidth = 0.012}},
  }, kSfErosionLine);
  ExpectSoundSections({
      {"a slope top on a face 4 cm wide over a V of the rock", 165.0, FaceNearARockStep(9.45, 0.04)},
  }, kSfSoilCutPlasterLine);
}

// A cut whose slope top stands on a step of the ground drawn as a face 1 cm wide, 2.2 down at 9.46 or
// 9.72, the plaster's end step laid down the face: its points at the face's foot lie within a
// millimetre of each other, three in a row, the middle one nearer each of the others than they are to
// each other. The plaster keeps the outer one alone on each side, whichever way the walk meets them.
TEST(WholeRoad, APlastersEndStepDownAFaceACentimetreWideIsMirrored) {
  ExpectSoundSections({
      {"a face 1 cm wide at 9.46", 145.0, FaceNearARockStep(9.46, 0.01)},
      {"a face 1 cm wide at 9.72", 1745.0, FaceNearARockStep(9.72, 0.01)},
  }, kSfSoilCutPlasterLine);
}

// The same road with the ground's face at 9.35 or 9.46, where line 0 cuts the rock's step at its top
// and leaves a V of the rock under it: steep pieces of the rock surface in a row together wider than a
// face (7.5 mm), its flanks 0.7 mm and 7 mm wide. The covering following the rock reads one and the
// same flank as the step on both sides, whichever way the rock line runs, and so does line 1 following
// the coverings.
TEST(WholeRoad, ACoveringOverAVOfTheRockWiderThanAFaceIsMirrored) {
  ExpectSoundSections({
      {"a face 1 cm wide at 9.35", 1455.0, FaceNearARockStep(9.35, 0.01)},
      {"a face 1 cm wide at 9.46", 1835.0, FaceNearARockStep(9.46, 0.01)},
  }, kSfSoilCutPlasterLine);
}

// A cut whose slope top stands on the ground a few millimetres inward of a step of the ground drawn as
// a face 1 cm wide (2.2 down at 9.4 or 9.42, a fall of 220 per run), line 0 climbing 5 mm on to meet the
// face near its top and going down it. The plaster, laid square under the cut face's direction, starts
// 9 cm out beyond the face's foot; its step from the slope top down to there is capped by the ground,
// crossing the face. Where the crossing is taken with the face's top read at the slope top's offset
// half a millimetre outward of it, the crossing moves 0.2 mm along the step, 0.04 over the face and over
// line 0 going down it; the protection, closed to the ground on the face, so ends 0.04 over it and
// line 0 runs through that end. Faces 5 mm to 2 cm wide beside them hold the same shape.
TEST(WholeRoad, ACoveringCappedByAStepsFaceACentimetreWideStaysUnderLine0) {
  std::vector<std::string> names;
  std::vector<DrawnSection> sections;
  for (const double at : {9.4, 9.42})
    for (const double width : {0.005, 0.01, 0.015, 0.02}) names.push_back(fmt::format("a face {} wide at {}", width, at));
  size_t n = 0;
  for (const double at : {9.4, 9.42})
    for (const double width : {0.005, 0.01, 0.015, 0.02})
      sections.push_back({names[n++].c_str(), 1735.0, FaceNearARockStep(at, width)});
  ExpectSoundSections(sections, kSfSoilCutPlasterLine);
}

// A section of a road drawn by the sweep on a hillside falling 0.57 per run from left to right, a curb
// at each shoulder and the ground stepping 1.8 down at 4.5 as a face 7.9 mm wide: on the left line 0
// ends 1.2 mm beyond the curb's top, on the face's top, with the ground 1.4 lower half a metre out. The
// graded base (line 60) runs out from the curb level at its cross fall and never crosses line 0 there;
// it ends at the vertical through line 0's end, as the layers over and under it do, and does not run on
// 1.5 m out over the falling ground. On the right line 0's fill slope cuts it.
TEST(WholeRoad, TheGradedBaseEndsAtLine0sEndOnAHillside) {
  GenRoadOptions o{.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8,
                   .surfaceEdges = false, .curbs = true, .wearingCourse = 0.2, .baseCourse = 0.3,
                   .subBase = 0.06, .subBaseShoulders = 0.04, .relief = 1.5, .blastDepth = 1.4,
                   .stepHeight = -1.8, .stepAt = 4.5, .rockStepHeight = 2.9, .rockStepAt = 6.05,
                   .stepWidth = 0.0079, .rockStepWidth = 0.0, .rockAtStep = 1.0, .hillside = -0.57};
  constexpr double kChainage = 45.0;
  o.sections = 2;
  o.spacing = kChainage / 1.5;
  for (const double shift : {0.0, 900.0}) {
    SCOPED_TRACE(fmt::format("heights {:+}", shift));
    o.heightShift = shift;
    Built built(o);
    ASSERT_TRUE(built.ok);
    const GenRoad& r = built.road;
    const SfSection* s = r.SectionAt(kChainage);
    ASSERT_NEAR(s->chainage, kChainage, 1e-6);
    bool sound = true;
    for (const std::string& fault : vnt_test::GeometryFaults(r.db())) {
      ADD_FAILURE() << fault;
      sound = false;
    }
    const std::vector<CodedPt> line0 = DefinedPoints(r, s, 0);
    const std::vector<CodedPt> base = DefinedPoints(r, s, 60);
    ASSERT_FALSE(line0.empty());
    ASSERT_GE(base.size(), 2u);
    EXPECT_GE(base.front().x, line0.front().x - 0.0005f);
    EXPECT_LE(base.back().x, line0.back().x + 0.0005f);
    if (!sound || base.front().x < line0.front().x - 0.0005f || base.back().x > line0.back().x + 0.0005f)
      ADD_FAILURE() << r.Describe(kChainage);
  }
}

// A check for ExpectSoundSections: no point of line 1 lies more than 0.01 under the rock (ground line
// 6), looked at every 5 mm along each of its slanted pieces and 1 mm inside their ends, where the
// rock's slanted pieces give its height, the lower of two at an offset they share (a vertical piece of
// either is met by the slanted pieces beside it).
void LineOneOutOfTheRock(const GenRoad& r, const SfSection& s) {
  const std::vector<CodedPt> line1 = DefinedPoints(r, &s, 1);
  std::vector<CodedPt> rock;
  const SfSectionLine* rockLine = pSfSectFindLine(&s, lSfLayerIdMake(2, 6));
  for (const SfSectionPoint* p = rockLine ? pSfSectLineGetFirstPt(rockLine) : nullptr; p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) rock.push_back({p->offset, p->height, 0});
  ASSERT_GE(rock.size(), 2u);
  const auto rockAt = [&rock](double x) {
    double out = std::nan("");
    for (size_t i = 0; i + 1 < rock.size(); ++i)
      if (rock[i + 1].x - rock[i].x > 1e-4 && x >= rock[i].x && x <= rock[i + 1].x) {
        const double y = rock[i].y + (rock[i + 1].y - rock[i].y) * (x - rock[i].x) / (rock[i + 1].x - rock[i].x);
        if (std::isnan(out) || y < out) out = y;
      }
    return out;
  };
  for (size_t i = 0; i + 1 < line1.size(); ++i) {
    const CodedPt a = line1[i], b = line1[i + 1];
    const double run = std::fabs(b.x - a.x);
    if (run <= 0.002) continue;
    const int steps = std::max(1, static_cast<int>(run / 0.005));
    for (int k = 0; k <= steps; ++k) {
      // From 1 mm inside a to 1 mm inside b.
      const double t = (0.001 + (run - 0.002) * k / steps) / run;
      const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
      const double under = rockAt(x);
      if (!std::isnan(under) && y < under - 0.01) {
        ADD_FAILURE() << "line 1 at " << x << " lies " << under - y << " inside the rock, on its piece from ("
                      << a.x << "," << a.y << ") to (" << b.x << "," << b.y << ")";
        break;
      }
    }
  }
}

// A check for ExpectSoundSections on a road whose soil over ground line 1 (from the topsoil's top, ground
// line 21, where there is one; the unsuitable soil too where the ground lies in layers) is stripped under
// the fill: no slanted piece of line 1 runs along the top of that soil (its middle within 0.005 of it,
// where the soil stripped is thicker than 0.01) off line 0. Under the fill that soil is gone, and line 1
// runs on the ground left.
void LineOneOffTheStrippedTopsoil(const GenRoad& r, const SfSection& s) {
  const auto pieceNear = [](const std::vector<CodedPt>& line, double x, double y, double tol) {
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (dGeoSegmentDistSq(line[i].x, line[i].y, line[i + 1].x, line[i + 1].y, x, y) <= tol * tol) return true;
    return false;
  };
  const auto heightAt = [](const std::vector<CodedPt>& line, double x) {
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i + 1].x - line[i].x > 1e-4 && x >= line[i].x && x <= line[i + 1].x)
        return line[i].y + (line[i + 1].y - line[i].y) * (x - line[i].x) / (line[i + 1].x - line[i].x);
    return std::nan("");
  };
  const auto groundLine = [&s](int number) {
    std::vector<CodedPt> out;
    const SfSectionLine* line = pSfSectFindLine(&s, lSfLayerIdMake(2, number));
    for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p))
      if (boSfSectPtIsDefined(p)) out.push_back({p->offset, p->height, 0});
    return out;
  };
  const std::vector<CodedPt> top = groundLine(21), soil = groundLine(1);
  if (top.size() < 2) return;  // no topsoil
  const std::vector<CodedPt> line0 = DefinedPoints(r, &s, 0), line1 = DefinedPoints(r, &s, 1);
  for (size_t i = 0; i + 1 < line1.size(); ++i) {
    const CodedPt a = line1[i], b = line1[i + 1];
    if (std::fabs(b.x - a.x) <= 0.002) continue;
    const double x = (a.x + b.x) / 2.0, y = (a.y + b.y) / 2.0;
    if (!pieceNear(top, x, y, 0.005) || pieceNear(line0, x, y, 0.005) || !(heightAt(top, x) - heightAt(soil, x) > 0.01))
      continue;
    ADD_FAILURE() << "line 1 runs along the topsoil's top off line 0 from (" << a.x << "," << a.y << ") to (" << b.x
                  << "," << b.y << ")\n" << r.Describe(s.chainage);
    break;
  }
}

// Sections of mirror-symmetric roads drawn by the sweep (seed 2061 road 40) in superstructure mode 1
// with fill slopes and curbs, the topsoil and unsuitable soil removed, whose ground steps 1.3 up at 4.7,
// the rock 0.4 under the ground: the steep stone slope from the curb's top meets the step's face 1.0
// under its top, and the excavation slope from that foot, starting on the ground, has no length. Line 1
// went on from the foot straight to the fill slope's toe on the ground beyond, through the step's
// corner and 0.5 into its rock, a V 1.7 deep and 0.4 wide under line 0. It climbs the face to the
// step's top and goes on along the ground from there, as over a face 1 mm wide, which reads as the step.
// A piece of the ground ending 0.9 mm inward of the foot (seed 2007 road 66 at 1525) holds no foot:
// line 1 does not turn back inward to its top, on either side.
// Where the soil is stripped under the fill, line 0 stepping down the removal's wall at the fill's toe,
// the step line 1 climbs is that of the ground the removal leaves, and line 1 joins the wall at its foot:
// climbing to the top of the soil removed (0.45 of unsuitable soil at 735; at 455 and 1205, the sweep's
// seed 1149 road 7, 0.3 of topsoil over a step 2.5 up at 6.35), it ran through that soil to the wall's
// top and fell down the wall again, a spike at 455 0.3 high and 0.1 wide.
const GenRoadOptions kStepUnderStrippedFill{
    .symmetric = true, .groundLift = -3.0, .rockDepth = 3.5, .groundStep = 0.4, .korvaGradings = false,
    .slopeTops = true, .fillSlopes = true, .topsoil = 3, .superstructure = 1, .stoneSlope = 1.5,
    .stoneIntermedSlope = 1.5, .excavSlope = -0.2, .relief = 1.0, .stepHeight = 2.5, .stepAt = 6.35};
TEST(WholeRoad, LineOneClimbsAStepRisingFromTheStoneSlopesFoot) {
  GenRoadOptions step{.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.1,
                      .korvaGradings = false, .fillSlopes = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1,
                      .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.2, .curbs = true,
                      .wearingCourse = 0.04, .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0,
                      .soilDepth = 0.45, .relief = 1.5, .blastDepth = 1.4, .stepHeight = 1.3, .stepAt = 4.7,
                      .rockAtStep = 0.4, .valley = -0.42, .valleyFrom = 9.0};
  GenRoadOptions face = step;
  face.stepWidth = 0.001;
  ExpectSoundSections({
      {"the ground 1.3 up at 4.7, the stone slope's foot on its face", 595.0, step},
      {"the same further on, the foot 1.0 under the step's top", 735.0, step},
      {"the same as a face 1 mm wide", 595.0, face},
      {"the stone slope's foot 0.9 mm beyond the top of a piece of the ground rising outward", 1525.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8,
        .baseGrading = false, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
        .excavSlope = 1.5, .curbs = true, .blastDepth = 2.0, .rockAtStep = 0.2, .wall = 2.6}},
      {"the ground 2.5 up at 6.35 under topsoil stripped under the fill, the stone slope's foot on its face", 455.0,
       kStepUnderStrippedFill},
      {"the same further on, the fill's toe 0.24 beyond the step", 1205.0, kStepUnderStrippedFill},
  }, 1, [](const GenRoad& r, const SfSection& s) {
    LineOneOutOfTheRock(r, s);
    LineOneOffTheStrippedTopsoil(r, s);
  });
}

// Sections of a mirror-symmetric road drawn by the sweep on a ridge, its ground under a topsoil layer
// stepping 2.1 down right at the shoulder's outer end (4.5), where line 0 ends on the step. Beyond the
// shoulder the road stands in fill: the surface edge (line 5) falls 1:1 from line 0's end, and line 1
// comes up from the pavement's bottom 0.5 lower to line 5's next point 5 cm out and runs on along it
// to the ground. The line junction takes line 0 down the ground's step to its foot and lifts it over
// what stands above. Lifted over line 1 alone, line 0 would come back up from line 1's rising piece to
// line 5's point, a V 0.43 to 0.48 deep where the step is a face 7 mm or 2 mm wide (its foot on that
// piece) and 0.21 deep where it stands straight up (the piece crossing the chord to the ground beyond).
// Neither the ground nor anything built draws such a V; line 0 follows line 5 there, on both sides alike. Line 0's
// V is no fault of the other checks, which leave a line's notch alone where line 0 has one: the
// sections are checked for line 0's own notches as well.
TEST(WholeRoad, Line0FollowsTheSurfaceEdgeOverAStepAtTheShouldersEnd) {
  const auto atShoulder = [](double width) {
    return GenRoadOptions{.symmetric = true, .rockDepth = 0.5, .groundStep = 0.4, .topsoil = 2, .relief = 1.0,
                          .stepHeight = -2.1, .stepAt = 4.5, .stepWidth = width, .valley = -0.44};
  };
  ExpectSoundSections({
      {"a face 7 mm wide", 1235.0, atShoulder(0.007)},
      {"a face 2 mm wide", 1235.0, atShoulder(0.002)},
      {"a step straight down", 1235.0, atShoulder(0.0)},
  }, 5, [](const GenRoad& r, const SfSection& s) {
    const std::string here = fmt::format("chainage {} ", s.chainage);
    for (const std::string& fault : vnt_test::Line0NotchFaults(r.db()))
      if (fault.starts_with(here)) ADD_FAILURE() << fault << "\n" << r.Describe(s.chainage);
  });
}

// Every notch of line 0 at the section that the ground does not draw, each a failure with the section.
void ExpectNoLine0Notch(const GenRoad& r, const SfSection& s) {
  const std::string here = fmt::format("chainage {} ", s.chainage);
  for (const std::string& fault : vnt_test::Line0NotchFaults(r.db()))
    if (fault.starts_with(here)) ADD_FAILURE() << fault << "\n" << r.Describe(s.chainage);
}

// Sections of mirror-symmetric roads drawn by the sweep where line 0 follows the rock out to a point on
// the face of a vertical step of the rock:
// - in a rock cut (seed 2000 road 29), the rock stepping 2.5 down at 9.35 under the ground: the cut's
//   slope leaves the rock from a point partway down the step's face, and line 0 follows the rock to it
//   from the face's top;
// - in a cut closed by a wall of the ground 1.9 high where line 0 ends (seed 2005 road 28): line 0
//   follows the rock from the wall's foot up to a point on its face and from there on up and out.
// The rock's line goes on down (or up) the face beyond that point; followed to the face's far end, line
// 0 would come back to the point at the same offset, a spike 1.7 to 2.5 deep that no ground draws. It
// follows the face only as far as the point, on both sides alike.
TEST(WholeRoad, Line0FollowsARockFaceOnlyToThePointItLeavesItAt) {
  const GenRoadOptions stepDown{.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.3,
                                .bump = 0.1, .plasters = false, .rockCut = true, .topsoil = 1,
                                .wearingCourse = 0.3, .baseCourse = 0.2, .subBase = 0.0, .subBaseShoulders = 0.0,
                                .rockUnderSoil = 2.0, .rockWave = 0.0, .relief = 1.5, .rockSlopeTop = true,
                                .blastDepth = 2.0, .stepHeight = 0.4, .stepAt = 6.8, .rockStepHeight = -2.5,
                                .rockStepAt = 9.35, .stepWidth = 0.0074, .rockStepWidth = 0.0, .rockAtStep = 0.7};
  const GenRoadOptions wall{.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.5,
                            .bump = 0.8, .korvaGradings = false, .slopeTops = true, .rockCut = true, .topsoil = 2,
                            .rockUnderSoil = 1.0, .rockWave = 0.6, .rockSlopeTop = true, .blastDepth = 2.0,
                            .rockAtStep = 0.3, .wall = 1.9};
  ExpectSoundSections({
      {"the slope leaving a rock step's face 0.25 under its top", 215.0, stepDown},
      {"the slope leaving a rock step's face 12 mm under its top", 105.0, stepDown},
      {"line 0 climbing a wall's face from its foot", 5.0, wall},
  }, 0, ExpectNoLine0Notch);
}

// A section of a mirror-symmetric road drawn by the sweep (seed 2061 road 40) with fill slopes, the
// topsoil and the unsuitable soil removed down to the ground (code and mode 3), the soil 0.45 under
// them and the ground stepping 1.3 up at 4.7: the fill slope from the curb meets the step's face 0.06
// under its top. The removal steps down from the slope's end to the soil's top (the top of the body
// under the removed soils), which beyond the face stands at the step's top less the soil's depth; line
// 0 then came straight back up the face's column from there to the step's top, where the line junction
// takes it on along the ground: a notch 0.39 deep and of no width at the face. On a face 4 mm wide the
// step down reached the soil's top at the face's outer end, off the ground, and the junction drew line
// 0 from there in a chord up to 1.0 under the ground's top beyond the step. The step down would run
// down the face's own column and take out nothing; the side ends on the face, and line 0 goes from the
// slope's end straight up the face to the top and on along the ground, on both sides alike, at other
// heights and on the narrow face as well.
TEST(WholeRoad, Line0ClimbsAGroundStepsFaceAFillSlopeMeetsWithoutARemovalStepDownItsColumn) {
  GenRoadOptions face{.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.1,
                      .korvaGradings = false, .fillSlopes = true, .topsoil = 3, .unsuitable = 3,
                      .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.2,
                      .curbs = true, .wearingCourse = 0.04, .baseCourse = 0.0, .subBase = 0.0,
                      .subBaseShoulders = 0.0, .soilDepth = 0.45, .relief = 1.5, .blastDepth = 1.4,
                      .stepHeight = 1.3, .stepAt = 4.7, .rockAtStep = 0.4, .valley = -0.42, .valleyFrom = 9.0};
  GenRoadOptions narrow = face;
  narrow.stepWidth = 0.004;
  ExpectSoundSections({
      {"a fill slope meeting a ground step's face under its top", 615.0, face},
      {"another section, the slope ending 0.07 under the top", 755.0, face},
      {"a fill slope meeting a ground step's face 4 mm wide", 615.0, narrow},
  }, 0, [](const GenRoad& r, const SfSection& s) {
    ExpectNoLine0Notch(r, s);
    // Beyond the face line 0 lies on the ground's surface (ground line 21) out to its end: nowhere a
    // chord under the ground's top from a foot inside the step.
    const SfSectionLine* line0 = pSfSectFindLine(&s, lSfLayerIdMake(Theo(r), 0));
    const SfSectionLine* surface = pSfSectFindLine(&s, lSfLayerIdMake(2, 21));
    ASSERT_NE(line0, nullptr);
    ASSERT_NE(surface, nullptr);
    const double left = pSfSectLineGetFirstPt(line0)->offset, right = pSfSectLineGetLastPt(line0)->offset;
    for (const SfSectionPoint* g = pSfSectLineGetFirstPt(surface); g; g = pSfSectPtGetNext(g)) {
      if (!boSfSectPtIsDefined(g) || std::fabs(g->offset) < 4.75 || g->offset <= left + 0.01 ||
          g->offset >= right - 0.01)
        continue;
      EXPECT_GE(dSfSectLineHeightAt(line0, g->offset), g->height - 0.01)
          << "line 0 under the ground at " << g->offset << "\n" << r.Describe(s.chainage);
    }
  });
}

// A section of a mirror-symmetric road drawn by the sweep in superstructure mode 1 (seed 2003 road 98):
// the ground (the soil 0.05 over the rock) steps 1.1 up at 8, beyond where line 0 ends in the cut, and
// line 1 runs on to the ground above the step in a straight piece. The line junction takes line 0 out
// along the ground to the step's foot and up its face to the rock's top and the soil's, and lifts it
// over line 1. At the step's offset the ground gives those three points; the rock's top, between the
// two others, stands 0.39 under line 1, and lifting the foot and the soil's top alone onto line 1 would
// leave a spike down to it and back up at one offset. Every point of the step goes over line 1, on both
// sides alike.
TEST(WholeRoad, Line0GoesOverLine1AtEveryPointOfAStepAtItsEnd) {
  ExpectSoundSections({
      {"a step of the soil over the rock beyond line 0's end", 1535.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.4, .bump = 0.0, .plasters = false,
        .fillSlopes = true, .rockCut = true, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
        .excavSlope = -1.0, .rockUnderSoil = 0.05, .rockWave = 0.0, .relief = 1.5, .rockSlopeTop = true,
        .stepHeight = 1.1, .stepAt = 8.0}},
  }, 0, ExpectNoLine0Notch);
}

// A section of a mirror-symmetric road drawn by the sweep (seed 2000 road 6) in a rock cut under 1.0
// of unsuitable soil removed by design mode 3, the rock falling outward 1.04 over 0.3 just beyond where
// its bench ends: the bench takes the rock's points out to its width, the last one partway down that
// fall, 0.63 under the rock's crest; the slope rises 1:2 from there to the unsuitable soil's bottom,
// and the removal's face climbs from there to the ground's surface, where line 0 ends. The notch is the
// rock's fall and the side's close on the ground, each as designed, on both sides alike, and the check
// names no fault in it. The same on a road whose ground has a wall 2.5 high where line 0 ends (seed 2159
// road 90), the unsuitable soil removed by a vertical wall, topsoil over it and the rock 0.05 under the
// soil: the bench follows the rock down 1.7 from its crest, the slope meets the soil at once, the
// removal's wall climbs 1.2 to the unsuitable soil's top and the topsoil removal's slope on to the
// ground's surface, at the foot of the ground's wall (chainage 25) or short of it (175).
TEST(WholeRoad, Line0ClosesOnTheGroundFromARockBenchDownAFallOfTheRock) {
  const GenRoadOptions wall{.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 0.3,
                            .surfaceEdges = false, .rockCut = true, .topsoil = 1, .unsuitable = 2,
                            .wearingCourse = 0.3, .baseCourse = 0.1, .subBase = 0.09, .subBaseShoulders = 0.05,
                            .relief = 1.5, .rockAtStep = 0.05, .wall = 2.5};
  ExpectSoundSections({
      {"a bench ending down a fall of the rock, unsuitable soil over it", 1395.0,
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 0.3, .bump = 0.8, .blastLine = false,
        .deepRockBlast = true, .erosion = false, .rockCut = true, .topsoil = 1, .unsuitable = 3, .soilDepth = 1.0,
        .relief = 1.5, .rockSlopeTop = true}},
      {"a bench down a fall of the rock, the side closing at the foot of a wall of the ground", 25.0, wall},
      {"the same closing short of that wall", 175.0, wall},
  }, 0, ExpectNoLine0Notch);
}

// A section of a mirror-symmetric road drawn by the sweep (seed 2136 road 135) in superstructure mode
// 1, a rock cut under topsoil and unsuitable soil removed by design mode 3, the rock 0.05 under the
// soil and stepping 3 down outward at 8 as a face 0.045 wide: the bench follows the rock 1.0 out from
// its top, down a fall of the rock to 0.036 short of the step, the slope rises 1:2 to the soil and the
// removal's face climbs 1.5 to the ground's surface, where line 0 ends. The excavation slope from
// line 5's end meets line 0 on the bench's piece down the fall, and line 1 runs on along line 0 from
// there: the side's close on the ground, as line 0 draws it, on both sides alike, and no notch of line
// 1's own.
TEST(WholeRoad, Line1FollowsLine0ClosingOnTheGroundFromARockBenchBeyondTheExcavationSlope) {
  ExpectSoundSections({
      {"the excavation slope meeting a bench down a fall of the rock beside a rock step", 1525.0,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.4, .surfaceEdges = false,
        .rockCut = true, .topsoil = 1, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.5,
        .stoneIntermedSlope = 1.5, .excavSlope = 1.5, .curbs = true, .relief = 1.5, .blastDepth = 2.0,
        .stepHeight = 2.9, .stepAt = 5.55, .rockStepHeight = -3.0, .rockStepAt = 8.0, .stepWidth = 0.025,
        .rockStepWidth = 0.045}},
  }, 1, ExpectNoLine0Notch);
}

// A section of a mirror-symmetric road drawn by the sweep (seed 1153 road 135) in superstructure mode 1:
// line 0 climbs 1:2 from the ditch's bottom at 6 to the foot of a wall 1.2 high at 8.93, where it ends,
// the rock 0.15 under the ground and stepping 1.9 up at 8.65 beside the wall. The erosion protection
// laid 0.22 under the cut face, its top at 8.02 and its end drawn on to the vertical through line 0's
// end, passes 3 mm over the rock step's top and ends on the face of the wall's rock, 0.13 over its
// foot. Read as in rock (the polygon test holds the rock's outline, on which the end lies), the end
// went down to the wall's foot and the protection followed the rock from its top: down 1.6 to the
// rock before the step 8 cm out and up the step's face again, a notch 0.63 wide. It stays as laid and
// ends at line 0's end, on both sides alike.
TEST(WholeRoad, TheErosionProtectionEndingOnARockWallsFaceStaysOverARockStep) {
  ExpectSoundSections({
      {"a wall 1.2 at line 0's end, the rock stepping 1.9 up beside it", 395.0,
       {.symmetric = true, .groundStep = 0.3, .bump = 0.1, .plasters = false, .rockCut = true, .superstructure = 1,
        .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = -0.5, .wearingCourse = 0.35, .baseCourse = 0.0,
        .subBase = 0.0, .subBaseShoulders = 0.0, .relief = 0.2, .blastDepth = 2.0, .rockStepHeight = 1.9,
        .rockStepAt = 8.65, .rockAtStep = 0.15, .wall = 1.2}},
  }, kSfErosionLine, EndsAtLine0sEnd(kSfErosionLine));
}

// A section of a mirror-symmetric road drawn by the sweep in a steep valley, its sides rising 0.42 per
// run from 9 out, the ground stepping 0.8 down at 9.35 as a face 9.4 mm wide and the rock 0.05 under it
// there: line 0 ends on the ground's face 0.4 mm inward of the rock face's foot, and the plaster laid
// under its last piece ends in the rock there. The plaster's end gives way to the rock at line 0's
// end, on the rock's face 0.05 under line 0's end, where that face stands at line 0's end's offset;
// not at the height of the face's foot 0.4 mm outward, 0.034 lower on a face falling 88 per run, which
// lies inside the rock.
TEST(WholeRoad, APlasterEndingOnARockFaceStandsOnItAtLine0sEnd) {
  ExpectSoundSections({
      {"a steep valley, a step 0.8 down at 9.35 as a face 9.4 mm wide over the rock", 545.0,
       {.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 0.5, .slopeTops = true,
        .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.5, .relief = 1.5,
        .blastDepth = 1.4, .minDitch = 0.6, .stepHeight = -0.8, .stepAt = 9.35, .rockStepHeight = 2.8,
        .rockStepAt = 6.0, .stepWidth = 0.0094, .rockStepWidth = 0.0058, .valley = 0.42, .valleyFrom = 9.0}},
  }, kSfSoilCutPlasterLine, EndsAtLine0sEnd(kSfSoilCutPlasterLine));
}

// Sections of a mirror-symmetric road drawn by the sweep (seed 2087 road 106) in a steep valley, its
// sides rising 0.42 per run from 5 out, over a rock cut whose line 0 follows the rock 0.2 under the
// ground out to the section's edge, a wall 2.1 high standing where the cut face of the road built
// without it ends (27.02): line 0 climbs the wall's face, falls 0.07 over the 0.18 beyond its top into
// a V of the relief and climbs out of it. The plaster's pair under the wall stands 0.2 beyond it, up
// to the wall's top height, which lies over line 0's climb out of the V there; the pair under the
// piece beyond the top swings back under the ridge and goes. Taken pair by pair, the plaster would go
// up the wall's pair to that height, 0.027 over line 0, and down to the pair under the climb (and line
// 1, along the plaster, with it). The two pairs meet under line 0 where the climb's pair, drawn on inward, crosses the
// wall's; giving way to the rock, the plaster then follows line 0. So with a wall 3.0 high (the
// wall's top carried out 0.17 over line 0), and with the ground, and the rock under it, stepping 2.1
// up at 27.02 straight up or as a face 5 mm wide in place of the wall (0.21 and 0.2 over line 0).
TEST(WholeRoad, ThePlasterUnderAWallStaysUnderLine0WhereItDipsBeyondTheTop) {
  const GenRoadOptions valley{
      .symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.0, .baseGrading = false,
      .erosion = false, .fillSlopes = true, .rockCut = true, .topsoil = 1, .unsuitable = 1, .wearingCourse = 0.4,
      .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 1.45, .relief = 1.0,
      .rockSlopeTop = true, .blastDepth = 2.0, .rockStepHeight = -2.3, .rockStepAt = 4.5, .rockStepWidth = 0.0042,
      .rockAtStep = 0.2, .valley = 0.42, .valleyFrom = 5.0};
  GenRoadOptions wall = valley, higher = valley, step = valley, face = valley;
  wall.wall = 2.1;
  higher.wall = 3.0;
  step.stepHeight = face.stepHeight = 2.1;
  step.stepAt = face.stepAt = 27.0235;
  face.stepWidth = 0.005;
  ExpectSoundSections({
      {"a wall 2.1 high at 27.02, line 0 dipping 0.07 beyond its top", 1575.0, wall},
      {"a wall 3.0 high at 29.39", 1865.0, higher},
      {"the ground stepping 2.1 up at 27.02", 1415.0, step},
      {"the ground stepping 2.1 up at 27.02 as a face 5 mm wide", 1415.0, face},
  }, kSfSoilCutPlasterLine);
}

// Sections of a mirror-symmetric road drawn by the sweep in superstructure mode 1 with curbs (stone
// slopes 10:1), the ground stepping 2.9 down right at the shoulder's outer end (4.5): line 0 climbs the
// curb's face at 4.5 and comes down from its foot over the ground's face to the step's foot 2 mm out,
// where it ends. The base (line 60), closed up the curb's face to 0.02 under the face's top, is closed
// by its stone slope 1.5 mm outward to 0.2 over the face there, in the air; its bottom leaves the body
// through the face a fraction of a millimetre beyond the curb, where it ends, on line 0. So too where
// the ground's face is 1 cm wide (line 0 comes down it as a face 3.5 mm wide); where the ground's face
// is 1 or 3 mm wide or stands straight down the base ends on line 0 as well.
TEST(WholeRoad, ABaseClosedUpACurbEndsOnAStepsFaceBelowTheCurbsFoot) {
  const auto atCurb = [](double width) {
    return GenRoadOptions{.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 5.0, .bump = 0.1,
                          .baseGrading = false, .slopeTops = true, .fillSlopes = true, .topsoil = 2,
                          .unsuitable = 3, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
                          .excavSlope = 1.5, .curbs = true, .soilDepth = 0.7, .blastDepth = 1.4,
                          .stepHeight = -2.9, .stepAt = 4.5, .stepWidth = width};
  };
  ExpectSoundSections({
      {"a face 6 mm wide", 1845.0, atCurb(0.006)},
      {"a face 6 mm wide, further on", 1905.0, atCurb(0.006)},
      {"a face 3 mm wide", 1845.0, atCurb(0.003)},
      {"a face 1 mm wide", 1845.0, atCurb(0.001)},
      {"a step straight down", 1845.0, atCurb(0.0)},
      {"a face 1 cm wide", 1845.0, atCurb(0.01)},
  }, 60);
}

// Sections of a mirror-symmetric road in cut through soil in layers over rock 0.05 under the soil,
// the ground stepping 2.2 down at 9.64 to 9.66 as a face 1.5 to 3.5 cm wide, its foot at 9.675, a step
// of the rock 2.3 up at 9.7 standing 0.05 under the soil:
// - the cut face through the rock meets the soil's face; line 0 goes on along the cut's slope to the
//   ground 0.48 mm beyond the face's foot and ends there. The protection, drawn out along its face to
//   the ground beyond that end under no ground rising over line 0's last piece continued, is kept so:
//   cut at line 0's end, 0.22 under it, it would leave line 1 climbing from there to the plaster's end,
//   a notch 0.13 to 0.18 deep where line 0 has none;
// - the ground's face 5 mm wide at 9.70, the rock's step up standing at its top: the rock the cut
//   leaves goes up the step and down the face, and the plaster leaving the rock through that face
//   keeps none of its points in it (with the face's crossing with line 0 taken on the chord under the
//   step's top, one would stand 0.07 inside).
TEST(WholeRoad, ACoveringBesideAGroundFaceAtARockStepStaysOutOfTheRockAndLine1HasNoNotch) {
  ExpectSoundSections({
      {"a face 3.5 cm wide at 9.64", 385.0, FaceNearARockStep(9.64, 0.035)},
      {"a face 2.5 cm wide at 9.65", 385.0, FaceNearARockStep(9.65, 0.025)},
      {"a face 2 cm wide at 9.655", 385.0, FaceNearARockStep(9.655, 0.02)},
      {"a face 1.5 cm wide at 9.66", 385.0, FaceNearARockStep(9.66, 0.015)},
  }, kSfErosionLine);
  ExpectSoundSections({
      {"a face 5 mm wide at 9.70", 1205.0, FaceNearARockStep(9.70, 0.005)},
      {"the same farther along", 1215.0, FaceNearARockStep(9.70, 0.005)},
      {"a face 3 mm wide at 9.70", 1205.0, FaceNearARockStep(9.70, 0.003)},
      {"a face 7 mm wide at 9.70", 1205.0, FaceNearARockStep(9.70, 0.007)},
  }, kSfSoilCutPlasterLine);
}

// Sections of a mirror-symmetric road cut 1:2 into rock up a steep valley, with a deep rock blast and
// topsoil, the ground (the rock 0.05 under it) stepping 1 down at 11.55 as a face 1 cm wide: the cut
// face meets the ground's face between its top and its foot at 11.56 and line 0 ends there, climbing
// straight through the topsoil. The rock's face, from its foot up to where line 0 crosses it 0.5 mm
// inward of line 0's end, stands under line 0's end; the protection, cut at line 0's end inside the
// rock, goes up onto that face at line 0's end's offset. Read from the rock surface as a vertical
// piece at the crossing (the crossing and the point under line 0's end half a millimetre apart) and a
// stretch from there down to the face's foot, the end stood 3 to 5 cm inside the rock.
TEST(WholeRoad, AProtectionEndingOnARockFaceUnderLine0sEndStaysOutOfTheRock) {
  const GenRoadOptions valley{.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .groundStep = 0.5,
                              .bump = 0.0, .blastLine = false, .deepRockBlast = true, .fillSlopes = true,
                              .topsoil = 2, .stepHeight = -1.0, .stepAt = 11.55, .rockStepHeight = 0.4,
                              .rockStepAt = 9.25, .stepWidth = 0.01, .rockStepWidth = 0.045, .valley = 0.44,
                              .valleyFrom = 5.5};
  ExpectSoundSections({
      {"line 0 ending 0.9 mm short of the ground face's foot", 65.0, valley},
      {"line 0 ending 1.8 mm short of it", 75.0, valley},
      {"the ground higher, line 0 ending 1.3 mm beyond the face's top", 355.0, valley},
      {"the ground falling along the road", 1715.0, valley},
  }, kSfErosionLine);
}

// A rock cut in superstructure mode 1 over ground in layers with a fine relief, a wall 1.1 where line 0
// ends, the rock 0.05 under the ground (the sweep's seed 2192 road 129, on its hillside).
const GenRoadOptions kCrestAtTheSlopeTop = {
    .symmetric = true, .groundLift = 1.5, .rockDepth = 3.5, .groundStep = 0.4, .bump = 0.8, .blastLine = false,
    .deepRockBlast = true, .erosion = false, .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1,
    .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = 1.5, .wearingCourse = 0.04, .baseCourse = 0.25,
    .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 1.3, .relief = 0.2, .blastDepth = 1.4, .rockAtStep = 0.05,
    .wall = 1.1};

// Sections of roads drawn by the sweep on a hillside, each built on the hillside falling each way and at
// heights +0 and +900, its section at the chainage the second of two (unless a row says otherwise): each
// is sound by every rule, and the lines compared on the one hillside are the mirror image of the
// other's (ExpectSoundMirroredHillsides); a row whose check is ExpectNoLine0Notch finds no notch of
// line 0 either.
// A cut road in mode 1 over a ground step 3 down as a face 0.8 mm wide, a thin plaster (the rows below).
const GenRoadOptions kPlasterOverAStepsFace{
    .symmetric = true, .groundLift = -2.44, .rockDepth = 0.94, .groundStep = 30.0 / 62, .bump = 0.0,
    .korvaGradings = false, .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true,
    .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 3.3, .stoneIntermedSlope = 8.04,
    .excavSlope = -2.0, .curbs = true, .landscapingStart = 14.65, .wearingCourse = 0.14, .baseCourse = 0.03,
    .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 0.0, .rockUnderSoil = 1.93, .rockWave = 0.18,
    .relief = 0.72, .rockSlopeTop = true, .blastDepth = 0.3, .minDitch = 1.03, .stepHeight = -3.0,
    .stepAt = 18.872, .rockStepHeight = 2.57, .rockStepAt = 3.0, .stepWidth = 0.0008, .rockStepWidth = 0.035,
    .rockAtStep = 0.72, .wall = -0.55, .valley = -1.7, .valleyFrom = 19.1, .topsoilThickness = 0.37,
    .plasterThickness = 0.04};

TEST(WholeRoad, SectionsOnMirroredHillsidesAreSound) {
  struct Case {
    const char* what;
    double chainage;
    double fall;               // the hillside's fall per run, each way
    std::vector<int> numbers;  // the lines compared
    GenRoadOptions road;       // its sections and spacing set here
    std::function<void(const GenRoad&, const SfSection&)> more = {};  // a further check of each section
    double spacing = 0.0;     // 0: the chainage's section the second of two (spacing chainage / 1.5)
  };
  const Case cases[] = {
      // A rock cut on a hillside falling 0.44 per run (seed 2071 road 65), a curb at each shoulder, the
      // ground stepping 1.1 down at 8 as a face 2 cm wide: on the downhill side, still in cut, line 0
      // follows the rock from the cut face's top down the face to its foot and on from a point 0.1 mm
      // beyond it, where the erosion protection starts. Line 1 goes down the face to its foot and through
      // that point onto the protection; taking the two for one at the outer point, it would pass 5.5 mm
      // over line 0's foot of the face. Lines 0, 1 and 14 are compared.
      {"line 1 takes a face's foot and the point beside it", 25.0, 0.44, {0, 1, kSfErosionLine},
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .blastLine = false,
        .slopeTops = true, .rockCut = true, .curbs = true, .wearingCourse = 0.1, .baseCourse = 0.0, .subBase = 0.0,
        .subBaseShoulders = 0.0, .rockUnderSoil = 0.5, .rockWave = 0.0, .relief = 0.5, .blastDepth = 2.0,
        .stepHeight = -1.1, .stepAt = 8.0, .stepWidth = 0.02}},
      // A rock cut on a hillside falling 0.65 per run (seed 2105 road 55), the rock 0.05 under an uneven
      // ground, an erosion protection applying on the cut side: line 0 follows the rock from a slope top
      // in a dip at 24.6, climbs 0.3 to a ridge at 24.9 and falls steeply to 25.2. The plaster's first
      // pair, 0.2 under the climb, is joined to line 0 where it meets the piece inward of the slope top
      // drawn on, at 24.81; the pair under the fall, swung back under the ridge, crosses the first pair's
      // line only inward of that join, at 24.79, and neither pair as laid. Left standing, the first
      // pair's outer end would lie 16 mm over line 0 beyond the ridge, the next pair's inner end 6 mm
      // over it inward of the ridge, and line 1, which takes the plaster, would come up to the first.
      // Lines 0, 1 and 9 are compared.
      {"plaster pairs meet on the join's step under a ridge", 535.0, 0.65, {0, 1, kSfSoilCutPlasterLine},
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.8, .baseGrading = false,
        .surfaceEdges = false, .rockCut = true, .topsoil = 1, .unsuitable = 1, .rockUnderSoil = 0.05, .rockWave = 0.0,
        .relief = 1.5, .rockSlopeTop = true, .minDitch = 1.0}},
      // A rock cut on a hillside falling 0.44 per run, superstructure mode 1 (seed 2104 road 32): the
      // rock, 0.05 under the ground, steps 2.5 down at 8.9, and the cut's slope leaves the rock right at
      // the step's top. Line 0 follows the rock out to that point, the first end of the step's face it
      // reaches, and then goes down the face. Followed on down the face to its foot and back up to the
      // point, line 0 would draw a spike 2.5 deep at one offset before going down the face a second time.
      // It ends the rock at the point, with no notch. Lines 0 and 1 are compared.
      {"line 0 follows the rock to a face's top and goes down it once", 205.0, 0.44, {0, 1},
       {.symmetric = true, .groundLift = 5.0, .groundStep = 0.4, .baseGrading = false, .slopeTops = true,
        .fillSlopes = true, .rockCut = true, .topsoil = 1, .unsuitable = 3, .superstructure = 1,
        .stoneIntermedSlope = 1.0, .excavSlope = -0.2, .wearingCourse = 0.5, .baseCourse = 0.05, .subBase = 0.15,
        .subBaseShoulders = 0.09, .soilDepth = 0.6, .rockUnderSoil = 0.5, .rockWave = 0.6, .relief = 0.5,
        .blastDepth = 1.4, .rockStepHeight = -2.5, .rockStepAt = 8.9, .rockStepWidth = 0.0, .rockAtStep = 0.05},
       ExpectNoLine0Notch},
      // A rock cut on a hillside falling 0.49 per run, the unsuitable soil removed by a step up to the
      // ground (mode 2) (seed 1152 road 85): the ground steps 2.3 down at 11.55, the rock 0.3 under it
      // steps down with it, and the soil slope from the rock bench leaves the rock on the face of its
      // step, 0.22 under the ground's foot on that face. Line 0 follows the rock over the face's top and
      // down to that point; a step up to the ground from there would climb back up the face's column to
      // the foot, a notch 0.22 deep and of no width. Line 0 goes down the face only to the ground's foot
      // and ends there, with no notch. Lines 0 and 1 are compared.
      {"line 0 goes down a rock face only to the ground's foot the removal steps up to", 345.0, 0.49, {0, 1},
       {.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.3, .bump = 0.1, .baseGrading = false,
        .rockCut = true, .unsuitable = 2, .curbs = true, .wearingCourse = 0.08, .baseCourse = 0.3, .subBase = 0.45,
        .subBaseShoulders = 0.27, .rockUnderSoil = 1.0, .rockWave = 1.0, .relief = 1.5, .blastDepth = 1.4,
        .stepHeight = -2.3, .stepAt = 11.55, .rockAtStep = 0.3}, ExpectNoLine0Notch},
      // A hillside falling 0.47 per run (seed 2107 road 58): the ground steps 2.6 down going outward at
      // 11.65 as a face 9.2 mm wide, and rises 0.8 again within 4 cm of the face's foot (the relief), a V
      // 4.7 cm wide. The cut's slope ends on a vertical piece up to the face 3 mm outward of its top, and
      // the plaster's pair under the slope, laid 0.2 square under it, reaches beyond that vertical over
      // the V, 9 cm above its foot. Line 0, spliced along the ground out to a plaster's end there and
      // lifted over line 1 (the plaster's bottom), would take a V 0.74 deep whose foot no ground line
      // draws. The plaster ends at line 0's end instead, and line 0 has no notch. Lines 0, 1 and 9 are
      // compared.
      {"a plaster standing over a V of the ground beyond line 0's end ends there", 745.0, 0.47,
       {0, 1, kSfSoilCutPlasterLine},
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.8, .baseGrading = false,
        .slopeTops = true, .topsoil = 1, .unsuitable = 2, .curbs = true, .soilDepth = 1.45, .relief = 0.2,
        .blastDepth = 2.0, .stepHeight = -2.6, .stepAt = 11.65, .stepWidth = 0.0092}, ExpectNoLine0Notch},
      // A hillside falling 0.47 per run (seed 2144 road 99): a rock cut whose line 0 follows the rock out
      // beyond the rock slope top, rising 0.48 over 0.3 to a ridge and falling 0.18 over 0.18 to a foot
      // at 29.875, 12 cm inside the section's edge, from which it climbs straight up 2.1 to the topsoil's
      // top. The plaster's pair under the piece beyond the ridge swings back under it and goes; the pair
      // under the vertical piece, laid 0.2 outward of it, stands beyond the section's edge. The pair
      // under the rising piece, left as laid, would reach on beyond the ridge into the air over the
      // falling piece, and the plaster would go from its end, 6.6 cm over line 0, straight out to the
      // edge, meeting the vertical piece 7 cm over its foot: line 1 and the plaster would stand over line
      // 0. The pair under the rising piece ends where the pair that went, drawn on outward, crosses it,
      // the corner of the layer under the ridge, and the plaster goes on from there under the foot. Lines
      // 0, 1 and 9 are compared.
      {"a plaster beyond a ridge before a wall at the section's edge stays under line 0", 1565.0, 0.47,
       {0, 1, kSfSoilCutPlasterLine},
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 0.5, .groundStep = 0.3, .bump = 0.8, .blastLine = false,
        .deepRockBlast = true, .rockCut = true, .topsoil = 2, .relief = 0.2, .rockSlopeTop = true, .blastDepth = 1.4,
        .rockStepHeight = -1.6, .rockStepAt = 4.5, .rockStepWidth = 0.0, .rockAtStep = 0.1, .wall = 1.8}},
      // Superstructure mode 1 (seed 1149 road 68) on a hillside falling 0.34 per run, the ground stepping
      // 0.8 down at 4.55 as a face 5.7 mm wide: on the side falling away line 0 comes down the step from
      // 1.2 mm beyond the shoulder's end as a face 5.2 mm wide. The wearing course (line 50), closed by
      // its stone slope 1:1 from the shoulder's end, would end 1.4 mm beyond the face's top and 0.14
      // above the face there, in the air; it ends where its bottom leaves the body through the face, on
      // line 0. Layers 50, 60 and 70 are compared; the road's sections stand at chainages 5 and 15, as in
      // the sweep's road.
      {"a wearing course ends on a step's face beyond the shoulder", 5.0, 0.34, {50, 60, 70},
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 1.5, .groundStep = 5.0, .bump = 0.1, .erosion = false,
        .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -1.0, .wearingCourse = 0.05,
        .baseCourse = 0.4, .subBase = 0.15, .subBaseShoulders = 0.09, .stepHeight = -0.8, .stepAt = 4.55,
        .rockStepHeight = 2.3, .rockStepAt = 8.6, .stepWidth = 0.0057, .rockStepWidth = 0.0073}, {}, vnt_test::kGenRoadSpacing},
      // Theoretical kind 3 on a hillside falling 0.67 per run (seed 2110 road 116), its fill side on
      // ground in layers whose unsuitable soil (1.2 thick, removed by slopes) and topsoil (removed by a
      // near-vertical step) step 1.4 down at 6.9. The removal's bottom follows the soil over the step's
      // edge, and the slope from it to the topsoil meets the step's face 0.11 under that edge, where the
      // side's fill removal ends. A step up from there to the ground body would rise along the face and
      // meet it first at the bottom's edge, a vertex of the face: line 0 would go down the face to the
      // removal's end and straight back up to the edge, a slit of no width that no ground draws. It ends
      // on the face, with no notch. Lines 0 and 1 are compared.
      {"a fill removal ending on a step's face climbs no slit back to the bottom's edge", 1235.0, 0.67, {0, 1},
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8, .fillSlopes = true,
        .rockCut = true, .topsoil = 2, .unsuitable = 1, .theoKind = 3, .wearingCourse = 0.45, .baseCourse = 0.08,
        .subBase = 0.08, .subBaseShoulders = 0.05, .soilDepth = 1.2, .rockUnderSoil = 0.5, .rockWave = 1.0,
        .relief = 0.2, .blastDepth = 2.0, .stepHeight = -1.4, .stepAt = 6.9, .rockStepHeight = -1.5,
        .rockStepAt = 6.0, .rockStepWidth = 0.0018, .rockAtStep = 0.4}, ExpectNoLine0Notch},
      // A cut on a hillside falling 0.66 per run, mode 1 with curbs, the ground stepping 3 down going
      // outward at 18.872 as a face 0.8 mm wide, the rock 0.72 under it and stepping up 2.57 at 3, a
      // plaster 0.04 thick. At 38.95 line 0 comes down 0.105 from the step's top to the slope top at the
      // face's top and ends 1 mm outward of it, level, over the face: the plaster laid 0.04 under that
      // millimetre, as narrow as the end step behind a vertical last piece, climbs no step up to the
      // ground's face above line 0, and in the rock the cut leaves it ends at the slope top, where it
      // starts, not up line 0's wall again. At 194.75 the plaster's end laid straight under its start
      // at the wall's foot ends there too, not up the wall. Line 1, which takes the plaster, has no notch
      // of no width there.
      {"a plaster under line 0's last millimetre over a step's face climbs neither the face nor line 0's wall",
       38.95, 0.66, {0, 1}, kPlasterOverAStepsFace},
      {"a plaster's end laid under its start at a wall's foot ends there", 194.75, 0.66, {0, 1},
       kPlasterOverAStepsFace},
      // A rock cut on a hillside falling 0.52 per run, superstructure mode 1, a wall 1.1 where line 0 ends
      // (seed 2192 road 129): on the uphill side line 0 follows the rock up a steep face to the slope top,
      // a crest of the rock, falls 6 cm beyond it over 7.6 cm and climbs 1:2 to the section's edge. The
      // plaster's pair under the short fall, square to it, swings back over the face inward of the top,
      // up to 0.38 over line 0; it goes, and the plaster starts under the climb, its pair under the
      // climb's first 2.7 cm laid square to that piece (not to a direction taken back across the crest,
      // which put it 0.15 under line 0 across the V). Line 1, which takes the plaster from the slope top,
      // no longer passes over line 0 there. Lines 0, 1 and 9 are compared.
      {"a plaster's first pair swung back over the cut face from a crest at the slope top goes", 1665.0, 0.52,
       {0, 1, kSfSoilCutPlasterLine}, kCrestAtTheSlopeTop},
      {"the same further on", 1845.0, 0.52, {0, 1, kSfSoilCutPlasterLine}, kCrestAtTheSlopeTop},
      // A rock cut on a hillside falling 0.34 per run, the unsuitable soil removed by a wall (mode 2), the
      // ground stepping 2.65 down going outward just where the topsoil removal's slope reaches its top.
      // Line 0 climbs the removal's wall and slope to the step's top and goes on along the ground: down
      // the step's face to its foot and on from there. Taken from the step's top straight to the ground's
      // next point beyond the foot, it would cross the air over the foot, a spike 2.7 high that no ground
      // draws. Lines 0 and 1 are compared; the road's sections stand where the fuzzed road's do.
      {"line 0 goes on along the ground down a step from its top", 279.95, 0.34, {0, 1},
       {.symmetric = true, .groundLift = 0.76, .rockDepth = 5.74, .groundStep = 30.0 / 62, .bump = 0.87,
        .deepRockBlast = true, .plasters = false, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1,
        .unsuitable = 2, .superstructure = 1, .stoneSlope = 6.79, .stoneIntermedSlope = 0.2, .excavSlope = -2.0,
        .landscapingStart = 13.76, .wearingCourse = 0.14, .baseCourse = 0.59, .subBase = 0.42,
        .subBaseShoulders = 0.31, .soilDepth = 1.6, .rockUnderSoil = 1.93, .rockWave = 1.04, .relief = 0.72,
        .rockSlopeTop = true, .blastDepth = 0.39, .minDitch = 1.6, .stepHeight = -2.65, .stepAt = 14.4365,
        .rockStepHeight = 0.9, .rockStepAt = 5.7325, .stepWidth = 0.0851, .rockStepWidth = 0.0617, .rockAtStep = 0.18,
        .wall = -2.65, .valley = -2.77, .valleyFrom = 16.0, .topsoilThickness = 0.17, .plasterThickness = 0.21},
       {}, 559.9},
      // A rock cut on a hillside falling 0.21 per run, the rock 0.04 under the ground, which stands 2.98
      // up going outward where the cut meets it, a ridge falling steeply beyond. Line 0 follows the rock
      // up the wall's face and down the ridge's far flank, climbs the soil's cut face 1.5 cm to the
      // surface and follows the surface down to its end: a rise and fall 1.7 high drawn by the ridge.
      // Lines 0 and 1 are compared; the road's sections stand where the fuzzed road's do.
      {"line 0 down a ridge's flank on the rock and the surface", 279.95, 0.21, {0, 1},
       {.symmetric = true, .groundLift = 0.76, .rockDepth = 5.76, .groundStep = 30.0 / 62, .bump = 0.01,
        .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 2,
        .stoneSlope = 9.27, .stoneIntermedSlope = 2.41, .excavSlope = -0.28, .landscapingStart = 17.98,
        .wearingCourse = 0.31, .baseCourse = 0.44, .subBase = 0.1, .subBaseShoulders = 0.0, .soilDepth = 0.01,
        .rockUnderSoil = 0.04, .rockWave = 1.06, .relief = 1.05, .rockSlopeTop = true, .blastDepth = 0.31,
        .stepHeight = -0.43, .stepAt = 13.24, .rockStepHeight = -0.75, .rockStepAt = 15.032, .stepWidth = 0.013,
        .rockStepWidth = 0.035, .rockAtStep = 0.0, .wall = 2.98, .valley = -1.4, .valleyFrom = 3.0,
        .topsoilThickness = 0.0, .plasterThickness = 0.18},
       {}, 559.9},
      // A cut in mode 1 on a hillside falling 0.1 per run, a curb at each shoulder, the unsuitable soil
      // under a thin topsoil removed 0.9 deep: the ground stands 2.5 up going outward at the curb, a
      // ridge falling 4 per run beyond. Line 0 follows the soil up the wall's face and down the ridge's
      // far flank, climbs the removal's slope 5 cm to the surface and follows the surface down past the
      // flank's foot to its end where line 1 meets it: a rise and fall 2 high drawn by the ridge. Lines 0
      // and 1 are compared; the road's sections stand where the fuzzed road's do.
      {"line 0 down a ridge's flank on the soil and on down the surface", 59.2, 0.1, {0, 1},
       {.symmetric = true, .groundLift = 3.59, .rockDepth = 4.1, .groundStep = 30.0 / 92, .bump = 0.72,
        .baseGrading = false, .deepRockBlast = true, .plasters = false, .slopeTops = true, .fillSlopes = true,
        .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 3.3,
        .stoneIntermedSlope = 3.3, .excavSlope = -1.56, .curbs = true, .landscapingStart = 13.74,
        .wearingCourse = 0.2, .baseCourse = 0.38, .subBase = 0.31, .subBaseShoulders = 0.31, .soilDepth = 0.9,
        .rockUnderSoil = 1.99, .rockWave = 1.15, .relief = 0.72, .rockSlopeTop = true, .blastDepth = 1.71,
        .minDitch = 1.71, .stepHeight = 2.73, .stepAt = 14.4365, .rockStepHeight = 1.89, .rockStepAt = 11.2015,
        .stepWidth = 0.0926, .rockStepWidth = 0.0814, .rockAtStep = 1.38, .wall = 2.5, .valley = -4.0,
        .valleyFrom = 3.0, .topsoilThickness = 0.04},
       {}, 118.4},
      // A fill on a hillside falling 0.48 per run, topsoil and unsuitable soil 1.35 deep removed under
      // it (seed 2087 road 12): the ground steps 2.2 up going outward at 6 as a face 4 cm wide. The fill
      // slope leaves the ground on the surface's face and reaches the removal's bottom, the soil's top,
      // on the soil's face 0.02 under where the straight piece from there to the removal's end crosses
      // that face. Line 0 runs along the straight piece to the crossing, up the soil's face to its edge
      // and down the soil's top to the straight piece again; from the slope's end straight to the edge
      // it would climb 0.52 through the removed soil over 3.4 cm, a spike that no ground draws. Lines 0
      // and 1 are compared.
      {"line 0 over a removal's bottom climbs the soil's face from the straight piece", 555.0, 0.48, {0, 1},
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.0, .baseGrading = false,
        .surfaceEdges = false, .fillSlopes = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1,
        .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.5, .soilDepth = 1.35, .relief = 1.5,
        .blastDepth = 2.0, .stepHeight = 2.2, .stepAt = 6.0, .stepWidth = 0.04, .rockAtStep = 0.0}},
      // A rock cut on a hillside falling 0.62 per run, mode 1 with curbs and a topsoil removal (seed 1123
      // road 59): the ground steps 3 down going outward at 9.4 as a face 9.5 mm wide, and an erosion
      // protection's package applies, though on the cut side none is laid (line 0 has no slope top
      // there). Line 0 climbs the cut to the step's top and ends 2.3 mm outward of it, 0.38 down the
      // face. The plaster's only pair, laid 0.2 square under that last piece, lies wholly inward of the
      // top, in the air over the cut's slope falling inward from it: left so, the plaster ended 0.35
      // above line 0 inward of the top, and line 1, which takes it, folded back inward over line 0 with
      // it. The pair is cut at the vertical through the top, as on a side without a package. Lines 0, 1
      // and 9 are compared.
      {"a plaster under line 0's last piece down a step's face from its top, a package applying", 335.0, 0.62,
       {0, 1, kSfSoilCutPlasterLine},
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 1.5, .groundStep = 0.4, .surfaceEdges = false,
        .rockCut = true, .topsoil = 3, .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5,
        .excavSlope = -0.5, .curbs = true, .relief = 1.0, .rockSlopeTop = true, .blastDepth = 1.4,
        .stepHeight = -3.0, .stepAt = 9.4, .rockStepHeight = 1.1, .rockStepAt = 8.6, .stepWidth = 0.0095,
        .rockStepWidth = 0.0}},
      // A fill on a hillside falling 0.19 per run (the fuzzed generator's road), the unsuitable soil
      // removed by a step up to its top (mode 2) and the topsoil by a slope on from there: the ground
      // steps 2.6 down going outward where the fill slope's removal reaches the ground's surface, on the
      // step's top. The slope's stretch inside the removed soils is spliced along the soil's top, which
      // reaches the step's offset at its top, 0.5 under the surface there. Taken on down the step's face
      // to its foot, the removal's bottom (line 4), line 0 as the side stages read it and line 1, which
      // takes it, would go 2.6 down the face and straight back up to the surface, a notch 0.11 wide.
      // They climb from the step's top to the surface instead. Lines 0, 1 and 4 are compared.
      {"a removal spliced along the soil to a step's top climbs from there to the surface", 3808.8, 0.19,
       {0, 1, 4},
       {.symmetric = true, .groundLift = -2.73, .rockDepth = 5.79, .groundStep = 30.0 / 56, .bump = 1.2,
        .baseGrading = false, .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true,
        .topsoil = 1, .unsuitable = 2, .stoneSlope = 3.99, .stoneIntermedSlope = 3.99, .excavSlope = -0.29,
        .landscapingStart = 20.7, .wearingCourse = 0.34, .baseCourse = 0.17, .subBase = 0.3, .subBaseShoulders = 0.3,
        .soilDepth = 0.51, .rockUnderSoil = 0.0, .rockWave = 1.06, .relief = 1.06, .blastDepth = 2.86,
        .minDitch = 0.56, .stepHeight = -0.08, .stepAt = 3.0135, .rockStepHeight = -1.51, .rockStepAt = 4.325,
        .stepWidth = 0.087, .rockStepWidth = 0.0793, .rockAtStep = 0.01, .wall = -2.62, .valley = 3.14,
        .valleyFrom = 10.0, .topsoilThickness = 0.32, .plasterThickness = 0.42}},
      // Superstructure mode 1 on a hillside falling 0.25 per run (the fuzzed generator's road), the
      // ground rising steeply 15.6 out (a valley): on the side falling away the ditch and the cut face
      // stand in the air, 5 to 7 over the ground, down to which the stone slope runs from the pavement's
      // edge; the excavation slope from its foot, falling 1.57, meets the ground's face at once. Line 0
      // comes down to the ground only at its end, at the foot of a wall 16 out. Going on along line 0,
      // line 1 would climb from the ground straight up to the ditch's bottom, a notch 5.1 deep and 1.8
      // wide under line 0. It follows the ground out to line 0's end instead, as it does under the fill
      // on the other side. Lines 0 and 1 are compared.
      {"line 1 follows the ground under a ditch held up by a fill to where line 0 comes down", 4503.4, 0.25,
       {0, 1},
       {.symmetric = true, .groundLift = -1.79, .rockDepth = 4.22, .groundStep = 30.0 / 59, .bump = 1.1,
        .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .unsuitable = 1, .superstructure = 1,
        .stoneSlope = 5.64, .stoneIntermedSlope = 4.7, .excavSlope = -1.57, .landscapingStart = 28.89,
        .wearingCourse = 0.08, .baseCourse = 0.21, .subBase = 0.73, .subBaseShoulders = 0.73, .soilDepth = 0.42,
        .rockUnderSoil = 0.0, .rockWave = 0.44, .relief = 1.36, .blastDepth = 2.51, .minDitch = 0.09,
        .stepHeight = -2.74, .stepAt = 18.767, .rockStepHeight = -2.74, .rockStepAt = 18.887, .stepWidth = 0.07,
        .rockStepWidth = 0.0636, .rockAtStep = 0.12, .wall = 1.57, .valley = 2.84, .valleyFrom = 15.6,
        .topsoilThickness = 0.24, .plasterThickness = 0.43}},
      // The same road, the ground stepping 2.74 down going outward at 5.839 as a face 7 cm wide and
      // climbing back within 0.8 (a pocket 2.5 deep): the excavation slope from the stone slope's foot
      // meets the surface 0.9 mm beyond the step's top, and line 1 follows the ground down into the
      // pocket and up its far side until the straight line from the slope's end to line 0 passes under
      // a rise of the ground, which it cuts across. The topsoil removal line takes that stretch of line
      // 1: the pocket is the ground's, the rest the straight line's, no notch. Lines 0, 1 and 6 are
      // compared.
      {"lines 1 and 6 into a ground's pocket under a fill and across the rise beyond it", 2535.75, 0.25,
       {0, 1, kSfTopsoilLine},
       {.symmetric = true, .groundLift = -5.0, .rockDepth = 4.71, .groundStep = 30.0 / 59, .bump = 1.1,
        .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .unsuitable = 1, .superstructure = 1,
        .stoneSlope = 5.64, .stoneIntermedSlope = 4.7, .excavSlope = -1.57, .landscapingStart = 2.08,
        .wearingCourse = 0.01, .baseCourse = 0.21, .subBase = 0.26, .subBaseShoulders = 0.26, .soilDepth = 0.02,
        .rockUnderSoil = 0.0, .rockWave = 1.36, .relief = 1.36, .blastDepth = 2.96, .minDitch = 0.09,
        .stepHeight = -2.74, .stepAt = 5.839, .rockStepHeight = -2.74, .rockStepAt = 18.767, .stepWidth = 0.0703,
        .rockStepWidth = 0.0636, .rockAtStep = 0.12, .wall = 1.57, .valley = 2.84, .valleyFrom = 15.6,
        .topsoilThickness = 0.24, .plasterThickness = 0.43, .protectionThickness = 0.36}},
      // A rock cut in mode 1 on a hillside falling 0.46 per run (the fuzzed generator's road), the
      // unsuitable soil (1.2 thick under a topsoil of 0.09) removed: the ground steps 3 down going
      // outward at 9.27 as a face 5 cm wide, the rock just under the soil there. Line 0's cut face
      // meets the rock 1.3 under the surface short of the step; the rock bench follows the rock over the
      // step's top, down its face and on to its width at 9.66, where the removal's face climbs straight
      // up 1.3 to the surface. Beyond its top the surface dips 0.27 and climbs 1.6 steeply to 10.55;
      // line 0 follows it. The drop is the ground's step, the climb the removal's face and the surface's
      // own rise: a notch 3 deep and 1.3 wide of the ground's, none of line 0's own. Lines 0 and 1 are
      // compared; the road's sections stand where the fuzzed road's do.
      {"line 0 closed on the ground beyond a bench down a step follows the surface down a dip", 279.95, 0.46,
       {0, 1},
       {.symmetric = true, .groundLift = 5.54, .rockDepth = 4.49, .groundStep = 30.0 / 91, .bump = 0.73,
        .korvaGradings = false, .blastLine = false, .baseGrading = false, .surfaceEdges = false, .erosion = false,
        .rockCut = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 8.09,
        .stoneIntermedSlope = 5.31, .excavSlope = -1.88, .landscapingStart = 2.01, .wearingCourse = 0.36,
        .baseCourse = 0.08, .subBase = 0.75, .subBaseShoulders = 0.16, .soilDepth = 0.0, .rockUnderSoil = 0.4,
        .rockWave = 0.24, .relief = 1.35, .rockSlopeTop = true, .blastDepth = 0.59, .minDitch = 0.95,
        .stepHeight = -3.0, .stepAt = 9.272, .rockStepHeight = 2.73, .rockStepAt = 3.0, .stepWidth = 0.0532,
        .rockStepWidth = 0.0569, .rockAtStep = 0.93, .wall = 0.45, .valley = -2.16, .valleyFrom = 11.0,
        .topsoilThickness = 0.09, .plasterThickness = 0.12, .protectionThickness = 0.49},
       ExpectNoLine0Notch, 559.9},
      // Theoretical kind 3 in superstructure mode 1 on a hillside falling 0.58 per run (the fuzzed
      // generator's road), topsoil and unsuitable soil removed under a fill beside a step of the ground
      // falling 2.25 outward at 5.44 as a face 9 cm wide: line 0 runs from the step's top straight to
      // the removal's end 1 cm out and climbs its wall to the surface, while line 1 keeps to the
      // removal's bottom (line 4) down the face and up the removal's slope to that end, 3 mm under line
      // 0's. Lines 0, 1 and 4 are compared.
      {"line 1 along a removal's bottom down a step's face under line 0's straight fill", 0.5, 0.58, {0, 1, 4},
       {.symmetric = true, .groundLift = -5.0, .rockDepth = 2.83, .groundStep = 30.0 / 8, .bump = 1.29,
        .blastLine = false, .deepRockBlast = true, .slopeTops = false, .fillSlopes = true, .rockCut = true,
        .topsoil = 2, .unsuitable = 1, .superstructure = 1, .stoneSlope = 5.25, .stoneIntermedSlope = 3.46,
        .excavSlope = -1.84, .theoKind = 3, .curbs = true, .landscapingStart = 14.65, .wearingCourse = 0.46,
        .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 0.59, .rockUnderSoil = 0.95,
        .rockWave = 1.02, .relief = 1.01, .rockSlopeTop = true, .blastDepth = 0.35, .minDitch = 0.59,
        .stepHeight = -2.25, .stepAt = 5.4415, .rockStepHeight = -2.81, .rockStepAt = 5.304, .stepWidth = 0.0879,
        .rockStepWidth = 0.0875, .rockAtStep = 0.03, .wall = 1.35, .valley = 2.03, .valleyFrom = 6.3,
        .topsoilThickness = 0.48, .plasterThickness = 0.22}, {}, 1.0},
      // Theoretical kind 3 in superstructure mode 1 with curbs over ground in layers, the topsoil and the
      // unsuitable soil removed, on a hillside falling 0.41 per run (the fuzzed generator's road): on
      // the uphill side the curb's top lies in the unsuitable soil and line 0 steps down from it at the
      // curb's offset to the removal's bottom, the soil's top, then goes on along the soil to line 1's end
      // at the foot of a wall 5.17 out. The soil climbs 0.07 from the curb's foot over 4.5 cm before
      // falling away; the pocket between the curb's back and that climb is filled to its brim, and line 0
      // comes down the curb's back to the brim and goes level from there to the soil: a shape of the
      // design, no spike of line 0. Lines 0 and 1 are compared.
      {"line 0 down a curb's back to the brim of the pocket beside it", 45.45, 0.41, {0, 1},
       {.symmetric = true, .groundLift = -0.41, .rockDepth = 3.81, .groundStep = 30.0 / 33, .bump = 0.62,
        .korvaGradings = false, .blastLine = false, .surfaceEdges = false, .plasters = false, .erosion = false,
        .fillSlopes = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 8.09,
        .stoneIntermedSlope = 5.88, .excavSlope = 0.92, .theoKind = 3, .curbs = true, .landscapingStart = 9.11,
        .wearingCourse = 0.16, .baseCourse = 0.46, .subBase = 0.63, .subBaseShoulders = 0.31, .soilDepth = 1.59,
        .rockUnderSoil = 1.93, .rockWave = 0.72, .relief = 0.72, .rockSlopeTop = true, .blastDepth = 1.39,
        .minDitch = 1.6, .stepHeight = -2.65, .stepAt = 14.4365, .rockStepHeight = -2.65, .rockStepAt = 14.5716,
        .stepWidth = 0.0851, .rockStepWidth = 0.0829, .rockAtStep = 0.73, .wall = 1.69, .valley = 0.45,
        .valleyFrom = 16.8, .topsoilThickness = 0.15, .plasterThickness = 0.47}},
      // Superstructure mode 1 on a hillside falling 0.7 per run (the fuzzed generator's road), the
      // topsoil stripped at a fill's toe and the ground zigzagging 2 m up and down every 0.3 (a valley
      // 5.4 deep under the fill): the excavation slope meets the ground 6 out and line 1 follows the
      // ground into the valley and out of it, just under the fill's slope, to the toe, and on along the
      // removal's bottom beyond it, as line 0 ran when line 1 was built. The top surface's last build
      // then puts the toe where the slope meets the ground's surface and moves the removal's points a
      // few millimetres: line 1 ends up 3 cm under line 0 at the toe. The valley is the ground's and the
      // rest the removal's: no notch. Lines 0 and 1 are compared.
      {"line 1 out of the ground's valley under a fill goes on along the toe's removal", 2320.75, 0.7, {0, 1},
       {.symmetric = true, .groundLift = 4.0, .rockDepth = 4.77, .groundStep = 30.0 / 99, .bump = 1.18,
        .korvaGradings = false, .baseGrading = false, .deepRockBlast = true, .surfaceEdges = false,
        .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1,
        .stoneSlope = 3.14, .stoneIntermedSlope = 3.14, .excavSlope = -1.79, .landscapingStart = 9.26,
        .wearingCourse = 0.25, .baseCourse = 0.56, .subBase = 0.41, .subBaseShoulders = 0.15, .soilDepth = 0.2,
        .rockUnderSoil = 0.46, .rockWave = 1.13, .relief = 1.01, .rockSlopeTop = true, .blastDepth = 1.95,
        .minDitch = 1.37, .stepHeight = -2.38, .stepAt = 10.648, .rockStepHeight = -0.3, .rockStepAt = 13.9225,
        .stepWidth = 0.0824, .rockStepWidth = 0.0341, .rockAtStep = 0.0, .wall = -3.0, .valley = 2.28,
        .valleyFrom = 11.5, .topsoilThickness = 0.21, .plasterThickness = 0.02}},
      // Superstructure mode 1 on a hillside falling 0.65 per run (the fuzzed generator's road), a fill
      // slope down to the soil's top under the topsoil and unsuitable soil removed (code and mode 1),
      // the removal's slope rising 1:2 from there to the ground's surface at the foot of a wall 0.16
      // high. On its way the slope passes half a millimetre over a vertex of the soil's top, from which
      // the soil falls 1.5 to the wall: it grazes the soil there and runs above it throughout. Spliced
      // along the soil from that vertex, the removal's bottom (line 4) and line 0 went down to the
      // wall's face and straight back up 1.5 to the surface, a notch 0.26 wide. They keep the slope.
      // Lines 0 and 4 are compared.
      {"a removal's slope grazing the soil's top at a vertex keeps its straight way to the surface", 468.25, 0.65,
       {0, 4},
       {.symmetric = true, .groundLift = 4.26, .rockDepth = 3.7, .groundStep = 30.0 / 97, .bump = 1.18,
        .korvaGradings = false, .blastLine = false, .slopeTops = true, .fillSlopes = true, .rockCut = true,
        .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 2.83, .stoneIntermedSlope = 2.83,
        .excavSlope = 1.15, .landscapingStart = 9.26, .wearingCourse = 0.17, .baseCourse = 0.13, .subBase = 0.15,
        .subBaseShoulders = 0.15, .soilDepth = 1.63, .rockUnderSoil = 0.97, .rockWave = 0.57, .relief = 1.01,
        .rockSlopeTop = true, .blastDepth = 0.52, .minDitch = 0.99, .stepHeight = -1.08, .stepAt = 10.576,
        .rockStepHeight = -0.91, .rockStepAt = 10.7067, .stepWidth = 0.0807, .rockStepWidth = 0.015,
        .rockAtStep = 1.14, .wall = 0.16, .valley = 0.83, .valleyFrom = 12.6, .topsoilThickness = 0.38,
        .plasterThickness = 0.2},
       ExpectNoLine0Notch},
      // A rock cut under ground in layers on a hillside falling 0.48 per run (the fuzzed generator's road),
      // the topsoil and unsuitable soil removed, a soil-cut plaster and an erosion protection: on the
      // uphill side the cut's slope meets the unsuitable soil's bottom 5 cm over the rock at its top,
      // where a wall 0.5 high rises to the removal's top, the plaster behind it. The protection, laid
      // under the face, ends at the wall's foot on the rock: drawn on behind the wall to under line 0's
      // end, line 1 following it would drop from the face into a slot 0.16 deep and 7 cm wide and climb
      // back up. Lines 0, 1 and 14 are compared.
      {"the erosion protection ends at a wall rising from the slope top", 5.0, 0.48, {0, 1, kSfErosionLine},
       {.symmetric = true, .groundLift = 1.5, .groundStep = 0.5, .bump = 0.02, .baseGrading = false,
        .topsoil = 1, .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
        .wearingCourse = 0.25, .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 0.7,
        .rockWave = 0.0, .relief = 0.5, .minDitch = 0.0, .stepHeight = 2.2, .stepAt = 7.6, .stepWidth = 0.035,
        .rockStepWidth = 0.0131, .rockAtStep = 0.46, .wall = 1.0, .valley = -2.49, .valleyFrom = 15.9,
        .topsoilThickness = 0.2, .plasterThickness = 0.05, .protectionThickness = 0.17}},
      // The same hillside with a bumpier ground (the fuzzed generator's road): the cut's face leaves the
      // rock 3 cm inside the wall's foot, the rock's top falling from there to 0.12 under the foot. The
      // protection, lifted onto the rock along the face, ends at the wall's foot on line 0: ended on the
      // rock under the foot, line 1 following it would drop down the rock's top and climb straight back
      // up to the foot, a notch 0.10 deep and 3 cm wide.
      {"the erosion protection lifted onto the rock ends at the wall's foot", 5.0, 0.48, {0, 1, kSfErosionLine},
       {.symmetric = true, .groundLift = 1.5, .rockDepth = 3.47, .groundStep = 0.5, .bump = 0.78,
        .korvaGradings = false, .blastLine = false, .baseGrading = false, .surfaceEdges = false, .plasters = false,
        .topsoil = 1, .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
        .wearingCourse = 0.25, .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0, .soilDepth = 0.7,
        .relief = 0.56, .stepHeight = 2.2, .stepAt = 7.6, .stepWidth = 0.0373, .rockStepWidth = 0.0131,
        .rockAtStep = 0.46, .wall = 1.0, .valley = -2.49, .valleyFrom = 15.9, .topsoilThickness = 0.2,
        .plasterThickness = 0.05, .protectionThickness = 0.17},
       {}, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GenRoadOptions o = c.road;
    o.sections = 2;
    o.spacing = c.spacing > 0.0 ? c.spacing : c.chainage / 1.5;
    ExpectSoundMirroredHillsides(o, c.chainage, c.fall, c.numbers, c.more);
  }
}

// Sections of a mirror-symmetric road in superstructure mode 1 with curbs, ground in layers and a
// wall 1.8 high standing at each curb's outer face (the sweep's seed 1 road 8), the rock 0.05 under
// the ground: the stone slope's foot lies on the wall's face, 1.3 under its top, and line 1 goes from
// the curb's top down to the fill slope's toe. The wall's top stands 1.1 to 1.3 above line 0 at its
// offset; line 1 does not climb to it, which would put line 1 above line 0 over the whole curb.
TEST(WholeRoad, LineOneClimbsNoStepWhoseTopStandsAboveLine0) {
  const GenRoadOptions wall{.symmetric = true, .rockDepth = 0.5, .erosion = false, .topsoil = 3, .unsuitable = 3,
                            .superstructure = 1, .stoneIntermedSlope = 1.0, .excavSlope = -0.5, .curbs = true,
                            .soilDepth = 0.35, .rockUnderSoil = 0.2, .rockWave = 1.0, .minDitch = 1.5,
                            .rockAtStep = 0.05, .wall = 1.8};
  ExpectSoundSections({
      {"the wall's top 1.25 above the curb's top", 495.0, wall},
      {"the same further on, 1.13 above", 505.0, wall},
  }, 1);
}

// A check for ExpectSoundSections on a road in cut: no point of lines 0, 1 and 14 (the erosion
// protection) stands more than 0.01 above the ground's surface (ground line 1), read at its offset
// along the surface's pieces, the lower of two at an offset they share.
void NothingAboveTheGround(const GenRoad& r, const SfSection& s) {
  const SfSectionLine* surface = pSfSectFindLine(&s, lSfLayerIdMake(2, 1));
  ASSERT_NE(surface, nullptr);
  std::vector<CodedPt> top;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(surface); p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) top.push_back({p->offset, p->height, 0});
  const auto topAt = [&top](double x) {
    double out = std::nan("");
    for (size_t i = 0; i + 1 < top.size(); ++i)
      if (x >= top[i].x && x <= top[i + 1].x) {
        const double run = top[i + 1].x - top[i].x;
        const double y = run > 1e-6 ? top[i].y + (top[i + 1].y - top[i].y) * (x - top[i].x) / run
                                    : std::min(top[i].y, top[i + 1].y);
        if (std::isnan(out) || y < out) out = y;
      }
    return out;
  };
  for (const int number : {0, 1, kSfErosionLine})
    for (const CodedPt& p : DefinedPoints(r, &s, number)) {
      const double ground = topAt(p.x);
      if (!std::isnan(ground) && p.y > ground + 0.01)
        ADD_FAILURE() << "line " << number << " at (" << p.x << "," << p.y << ") stands " << p.y - ground
                      << " above the ground\n" << r.Describe(s.chainage);
    }
}

// Sections of a mirror-symmetric road in a deep rock cut with a single pavement layer, no plasters and
// the erosion protection (the sweep's seed 1 road 129): the ground steps 2.5 down at 10.65 as a face
// 2.5 cm wide, which the engine follows as a slope, and line 0 ends on that face, 1.4 over the rock.
// The protection laid square under line 0's last piece reaches beyond its end over the face, where the
// ground falls away below it; kept as laid, it stands 1.0 in the air, and line 1 and line 0, carried
// on over it, with it. It ends at line 0's end instead.
TEST(WholeRoad, AProtectionOverAGroundFallingAwayBeyondLine0sEndEndsThere) {
  const GenRoadOptions cut{.symmetric = true, .groundLift = 5.0, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.8,
                           .blastLine = false, .deepRockBlast = true, .surfaceEdges = false, .plasters = false,
                           .rockCut = true, .wearingCourse = 0.35, .baseCourse = 0.0, .subBase = 0.0,
                           .subBaseShoulders = 0.0, .rockUnderSoil = 0.5, .rockWave = 1.0, .relief = 0.2,
                           .rockSlopeTop = true, .blastDepth = 1.4, .minDitch = 1.5, .stepHeight = -2.5,
                           .stepAt = 10.65, .stepWidth = 0.025};
  ExpectSoundSections({
      {"line 0 ending 1.3 cm down the face", 455.0, cut},
      {"the same further on", 1345.0, cut},
  }, kSfErosionLine, NothingAboveTheGround);
}

// Sections of a mirror-symmetric road with slope tops and a rock cut up a steep valley (the sweep's
// seed 1 road 93): the rock steps 2.7 up at 8 as a face 2 mm wide, and line 0's cut face meets the
// rock's top at 9.0, runs 0.2 mm along it and climbs on through soil to the slope top at 9.02. The
// plaster and the protection laid under that last piece end in the rock; from line 0's point on the
// rock's top (within a tenth of a millimetre) they follow the rock's top out to their ends, one straight
// piece running along their own laid piece: no point of them lies between, on either side. A crossing
// of the laid piece with the rock's top taken there as the point where the covering enters the rock
// would be a crossing of two all but parallel lines, found on one side and not on the other.
TEST(WholeRoad, ACoveringEndingInRockFromAPointOnItsTopFollowsItAlikeOnBothSides) {
  const GenRoadOptions valley{.symmetric = true, .rockDepth = 0.5, .groundStep = 0.5, .baseGrading = false,
                             .surfaceEdges = false, .slopeTops = true, .rockCut = true, .wearingCourse = 0.15,
                             .baseCourse = 0.35, .subBase = 0.0, .subBaseShoulders = 0.0, .rockUnderSoil = 1.0,
                             .relief = 1.0, .rockSlopeTop = true, .blastDepth = 1.4, .rockStepHeight = 2.7,
                             .rockStepAt = 8.0, .rockStepWidth = 0.002, .valley = 0.45, .valleyFrom = 7.5};
  ExpectSoundSections({
      {"line 0 meeting the rock's top at 9.0", 115.0, valley},
      {"the same further on", 125.0, valley},
      {"the same where the road climbs", 1715.0, valley},
  }, kSfSoilCutPlasterLine);
}

// A section of a mirror-symmetric road in theoretical kind 3 (the sweep's seed 2114 road 108 with its
// coverings drawn) over ground in layers with topsoil and unsuitable soil, a ridge falling 0.57 per run
// from 6.5 and a wall 1.8 high where line 0 ends. The surface edge's slope meets the lowest layer on the
// wall's face: line 5's last point lies on the ground there, outside the removal's polygon, and the tie
// to the terrain meets the ground's face where it starts. Line 5, and line 1 along it, end there with the
// lowest layer's code on both sides, with no tie point of the terrain's code. (With every height raised
// by 900 the edge meets the layer a fifth of a millimetre beyond the face, and the tie runs down to the
// removal's bottom beyond the ridge on both sides.)
TEST(WholeRoad, ATieMeetingTheGroundWhereLine5EndsLeavesTheLayersCodeOnBothSides) {
  const GenRoadOptions ridge{.symmetric = true, .groundLift = -1.0, .rockDepth = 0.5, .groundStep = 2.5,
                             .slopeTops = true, .topsoil = 2, .unsuitable = 2, .theoKind = 3, .soilDepth = 0.75,
                             .blastDepth = 2.0, .minDitch = 0.6, .rockAtStep = 0.25, .wall = 1.8, .valley = -0.57,
                             .valleyFrom = 6.5};
  ExpectSoundSections({
      {"the wall's face under the lowest layer's edge", 545.0, ridge},
  }, 5, [](const GenRoad& road, const SfSection& s) {
    for (const int number : {1, 5}) {
      const SfSectionLine* line = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), number));
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(iSfSectPtGetCode(pSfSectLineGetFirstPt(line)), -iSfSectPtGetCode(pSfSectLineGetLastPt(line)))
          << "line " << number << "\n" << road.Describe(s.chainage);
    }
  });
}

namespace {

// The height of the ground's surface (the highest ground line) at the offset; NaN where no ground line
// reaches it.
double GroundSurfaceAt(const GenRoad& road, const SfSection& s, double offset) {
  double top = std::nan("");
  for (const SfSectionLine* l = pSfSectGetFirstLine(&s); l; l = pSfSectLineGetNext(l)) {
    if (iSfLayerIdGetKind(l->id) == Theo(road)) continue;
    const double h = dSfSectLineHeightAt(l, static_cast<float>(offset));
    if (h > kSfDefinedAbove && !(h <= top)) top = h;
  }
  return top;
}

}  // namespace

// Sections of mirror-symmetric roads without fill slopes in fill, where the surface edge's slope from a
// layer's width point passes under the lowest layer's edge: nothing ties the side to the terrain, and
// the width point, the side's end, lay inside the ground with line 1 and line 0's end carried on to it:
// - thick pavement layers under a deep rock blast, the end 12 mm inside the ground;
// - thin ones (the sweep's seed 1 road 100) over ground with a fine relief, the end 36 mm under its surface.
// Each side of lines 0, 1 and 5 ends on the ground's surface, where the slope meets it.
TEST(WholeRoad, ASurfaceEdgeEndingInAWidthPointEndsOnTheGround) {
  const GenRoadOptions thick{.symmetric = true, .korvaGradings = false, .deepRockBlast = true,
                             .wearingCourse = 0.3, .baseCourse = 0.45, .subBase = 0.25, .subBaseShoulders = 0.15};
  const GenRoadOptions thin{.symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.4,
                            .slopeTops = true, .unsuitable = 3, .wearingCourse = 0.1, .baseCourse = 0.04,
                            .subBase = 0.1, .subBaseShoulders = 0.06, .relief = 1.0, .blastDepth = 2.0,
                            .minDitch = 0.6, .stepHeight = 2.0, .stepAt = 7.85};
  ExpectSoundSections({
      {"thick layers on the generated road's own ground", 535.0, thick},
      {"thin layers over a fine relief", 465.0, thin},
  }, 5, [](const GenRoad& road, const SfSection& s) {
    for (const int number : {0, 1, 5}) {
      const SfSectionLine* line = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), number));
      ASSERT_NE(line, nullptr);
      for (const SfSectionPoint* end : {pSfSectLineGetFirstPt(line), pSfSectLineGetLastPt(line)})
        EXPECT_NEAR(end->height, GroundSurfaceAt(road, s, end->offset), 0.001)
            << "line " << number << " at " << end->offset << "\n" << road.Describe(s.chainage);
    }
  });
}

// Sections of roads drawn by the sweep whose ditch the minimum depth deepens and moves out along its
// outer slope over ground falling away, so that its bottom stands in the air (0.12 to 0.9 over the
// ground), fill slopes laid beyond the cut faces:
// - on a hillside falling 0.36 per run with topsoil removed by slopes (seed 2001 road 85), the lower
//   side's cut face rising from the bottom meets the ground from above over a bump and ends there;
// - on a hillside falling 0.42 per run (seed 2003 road 68), the lower side's cut face meets no ground
//   and the fill slope falls from the bottom to the ground;
// - on a ridge falling 0.43 per run from 6 outward on both sides, the ditch 1.5 deep (seed 2002 road 77),
//   the same on both sides.
// Line 0 closes on the ground on every side, the hillsides falling either way give the mirror image of
// lines 0 and 1, and so does every height raised by 900.
TEST(WholeRoad, ADitchDeepenedOutOverGroundFallingAwayClosesTheSideOnTheGround) {
  struct Case {
    const char* what;
    double chainage, fall;
    GenRoadOptions options;
  };
  const Case hillsides[] = {
      {"a cut face from the ditch's bottom meeting a bump, topsoil removed", 145.0, 0.36,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.4, .bump = 0.8, .plasters = false,
        .fillSlopes = true, .topsoil = 1, .curbs = true, .rockUnderSoil = 0.05, .rockWave = 0.6, .relief = 0.5,
        .minDitch = 0.6, .stepHeight = 2.5, .stepAt = 10.5}},
      {"a fill slope from the ditch's bottom, superstructure mode 1", 135.0, 0.42,
       {.symmetric = true, .groundLift = 0.0, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.0, .fillSlopes = true,
        .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = -0.2, .curbs = true,
        .relief = 1.5, .blastDepth = 1.4, .minDitch = 0.6}},
  };
  for (const Case& c : hillsides) {
    SCOPED_TRACE(c.what);
    GenRoadOptions o = c.options;
    o.sections = 2;
    o.spacing = c.chainage / 1.5;
    ExpectSoundMirroredHillsides(o, c.chainage, c.fall, {0, 1});
  }
  ExpectSoundSections({
      {"a fill slope from the ditch's bottom on a ridge", 105.0,
       {.symmetric = true, .groundLift = -3.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.0, .baseGrading = false,
        .fillSlopes = true, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = 1.5,
        .rockUnderSoil = 1.0, .rockWave = 1.0, .relief = 1.0, .blastDepth = 2.0, .minDitch = 1.5, .valley = -0.43,
        .valleyFrom = 6.0}},
  }, 0);
}

// Sections of a mirror-symmetric road drawn by the sweep in a rock cut in superstructure mode 1 (seed
// 2002 road 91), topsoil and unsuitable soil removed down to the ground by steps: the ground steps 2.6
// down at 8 as a face 3.3 mm wide, the rock 0.15 under it steps down with it, and line 0, following the
// rock from the cut's slope, goes down the rock's face to where the slope leaves it, 1.6 under the
// face's top. The removal's step up to the ground from there rose beside the face it came down, 2 mm
// out of it, to the ground's face: a slit 1.6 deep. Line 0 goes from the rock face's top to the step's
// point on the ground's face instead, on both sides alike, and so at every height raised by 900.
// The same in a rock cut in superstructure mode 0 (seed 2160 road 95), the unsuitable soil removed by a
// vertical wall: the ground steps 2.8 down at 8.95 as a face 2.7 mm wide, the rock 0.1 under it, and
// the rock bench follows the rock from the face's top down to its foot, where the side's slope leaves
// it at once (a piece 0.1 mm long, rising a hair) for the wall up to the ground's surface at the foot
// of its step: a slit 1.3 deep beside the face, which the step's point ends instead.
TEST(WholeRoad, Line0ClimbsNoSlitBesideARockFaceItCameDownToARemovalsStep) {
  const GenRoadOptions cut{.symmetric = true, .groundLift = 0.0, .rockDepth = 1.5, .groundStep = 0.4, .bump = 0.8,
                           .surfaceEdges = false, .slopeTops = true, .rockCut = true, .topsoil = 3, .unsuitable = 3,
                           .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0, .excavSlope = -0.2,
                           .wearingCourse = 0.09, .baseCourse = 0.08, .subBase = 0.4, .subBaseShoulders = 0.24,
                           .soilDepth = 1.35, .rockUnderSoil = 0.05, .rockWave = 0.3, .relief = 1.5,
                           .blastDepth = 1.4, .stepHeight = -2.6, .stepAt = 8.0, .stepWidth = 0.0033,
                           .rockAtStep = 0.15};
  ExpectSoundSections({
      {"the slope leaving the rock 1.6 down its face", 1595.0, cut},
      {"the same further on", 1735.0, cut},
      {"a bench down the rock's face, the slope leaving its foot at once for a removal's wall", 25.0,
       {.symmetric = true, .groundLift = 2.5, .bump = 0.8, .erosion = false, .slopeTops = true, .fillSlopes = true,
        .rockCut = true, .topsoil = 1, .unsuitable = 2, .wearingCourse = 0.45, .baseCourse = 0.08, .subBase = 0.02,
        .subBaseShoulders = 0.02, .soilDepth = 1.3, .rockUnderSoil = 0.05, .rockWave = 1.0, .minDitch = 0.6,
        .stepHeight = -2.8, .stepAt = 8.95, .stepWidth = 0.0027, .rockAtStep = 0.1}},
  }, 0, ExpectNoLine0Notch);
}

// Sections of a mirror-symmetric road in superstructure mode 1 whose excavation slopes fall 2:1
// outward from line 5's ends, on a bumpy ground with the rock 0.05 under it: where line 0, falling
// down its fill slope, meets the ground, the ground steps 2.74 down going outward, and line 0 ends on
// the step's top after the removal's short drop. The excavation slope meets the step's face 0.57 to
// 0.68 under line 0's end. Line 1 ends there, where the slope meets the ground: climbing the face
// straight back up to line 0's end it would draw a V 0.38 to 0.52 deep and about 0.2 wide under line
// 0, which neither line 0 nor the ground has.
TEST(WholeRoad, AnExcavationSlopeMeetingAStepDownOfTheGroundEndsLineOneThere) {
  const GenRoadOptions stepDown{
      .symmetric = true, .groundLift = -2.5, .rockDepth = 0.05, .groundStep = 1.0, .bump = 1.04,
      .korvaGradings = false, .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true,
      .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 8.79, .stoneIntermedSlope = 0.2,
      .excavSlope = -2.0, .landscapingStart = 6.56, .wearingCourse = 0.16, .baseCourse = 0.21, .subBase = 0.06,
      .subBaseShoulders = 0.06, .soilDepth = 0.09, .rockUnderSoil = 0.15, .rockWave = 0.01, .relief = 0.01,
      .blastDepth = 0.3, .minDitch = 1.09, .stepHeight = -2.35, .stepAt = 14.264, .rockStepHeight = 0.18,
      .rockStepAt = 3.0135, .stepWidth = 0.0001, .rockStepWidth = 0.0988, .rockAtStep = 1.45, .wall = -2.74};
  ExpectSoundSections({
      {"the slope meeting the step's face 0.68 under line 0's end", 0.5, stepDown},
      {"the same further on, 0.65 under it", 1.5, stepDown},
      {"the same further on, 0.57 under it", 4.5, stepDown},
  }, 1);
}

// Sections of a mirror-symmetric road of theoretical kind 3 in superstructure mode 1 (the sweep's seed
// 2157 road 3): the shoulder's edge lies in the topsoil, 0.05 under the ground, and the fill slope from
// it meets the topsoil's bottom 0.31 out, where the removal's wall climbs 0.3 to the ground and line 0
// ends. The pavement's side, falling 1.5:1 from the edge, reaches 6 cm farther out, 0.36 under the
// topsoil's bottom, and line 1 ends there. Line 0, carried on from the wall's top down to that end,
// climbs the wall only to fall past its foot beside it, a spike of ground that no ground line draws; it
// goes from the wall's foot to line 1's end instead.
TEST(WholeRoad, LineZeroClimbsNoWallAtItsEndThatItFallsPastToLineOnesEnd) {
  const GenRoadOptions edgeInTopsoil{
      .symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 5.0, .bump = 0.8,
      .korvaGradings = false, .erosion = false, .fillSlopes = true, .topsoil = 2, .superstructure = 1,
      .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = 1.5, .theoKind = 3, .blastDepth = 1.4,
      .stepHeight = 1.2, .stepAt = 6.15, .stepWidth = 0.0042};
  ExpectSoundSections({
      {"the wall's foot 0.35 above line 1's end", 1465.0, edgeInTopsoil},
      {"the same lower down the road", 1925.0, edgeInTopsoil},
  }, 1);
}

// Sections of a mirror-symmetric road of theoretical kind 3 with curbs in a cut whose ground steps 3
// down going outward at 7.097 (the fuzzed generator's road): line 0 comes up the cut's face to the
// step's top, goes down its wall and on along the ground; the lowest pavement layer, carried out under
// the shoulder, ends on that wall 0.9 above its foot. Line 1 goes on down the wall with line 0 to its
// foot before it goes on outward: straight on to line 0's next point it would pass 0.9 above the wall's
// foot. Both sides alike, and at every height raised by 900.
TEST(WholeRoad, TheCorridorLineOfKindThreeGoesDownAWallItsPavementBottomEndsOn) {
  const GenRoadOptions stepDown{
      .symmetric = true, .groundLift = 0.76, .rockDepth = 5.76, .groundStep = 0.9375, .bump = 0.0,
      .korvaGradings = false, .blastLine = false, .baseGrading = false, .surfaceEdges = false, .erosion = false,
      .fillSlopes = true, .rockCut = true, .topsoil = 3, .unsuitable = 3, .stoneSlope = 2.76,
      .stoneIntermedSlope = 9.21, .excavSlope = 1.86, .theoKind = 3, .curbs = true, .landscapingStart = 2.9,
      .wearingCourse = 0.56, .baseCourse = 0.48, .subBase = 0.78, .subBaseShoulders = 0.01, .rockUnderSoil = 0.0,
      .blastDepth = 1.58, .stepHeight = -3.0, .stepAt = 7.097, .rockStepHeight = -0.43, .rockStepAt = 3.0005};
  ExpectSoundSections({
      {"the pavement bottom ending on the wall 0.9 above its foot", 279.95, stepDown},
  }, 1);
}

// Sections of a road in superstructure mode 1 on a ridge falling 4 per run from 3 outward (the fuzzed
// generator's road), on hillsides falling 0.26 per run either way: on the side in fill the fill slope
// ends in the air at the section's edge, far above the ground, and the stone slope reaches the ground 4
// m inside it; the excavation slope from there meets the ground's top at once. Line 0 beyond never comes
// down to the ground: line 1 ends where the slope meets it rather than climbing straight up to line 0's
// end in the air, a V 73 deep under line 0. The hillsides falling either way give the mirror image, and
// so does every height raised by 900.
TEST(WholeRoad, LineOneEndsOnTheGroundUnderAFillSlopeEndingInTheAir) {
  const GenRoadOptions ridge{
      .sections = 2, .symmetric = true, .spacing = 279.95 / 1.5, .groundLift = -3.8, .rockDepth = 4.16,
      .groundStep = 7.5, .bump = 0.75, .deepRockBlast = true, .slopeTops = true, .fillSlopes = true,
      .rockCut = true, .unsuitable = 3, .superstructure = 1, .stoneSlope = 4.14, .stoneIntermedSlope = 1.47,
      .excavSlope = -1.73, .landscapingStart = 8.13, .wearingCourse = 0.29, .baseCourse = 0.32, .subBase = 0.3,
      .subBaseShoulders = 0.3, .soilDepth = 0.17, .rockUnderSoil = 0.3, .rockWave = 0.07, .relief = 0.85,
      .rockSlopeTop = true, .blastDepth = 0.55, .minDitch = 0.96, .stepHeight = -2.15, .stepAt = 3.0005,
      .rockStepHeight = -3.0, .rockStepAt = 2.9505, .stepWidth = 0.0854, .rockStepWidth = 0.0, .rockAtStep = 0.0,
      .wall = -3.0, .valley = -4.0, .valleyFrom = 3.0, .topsoilThickness = 0.49, .plasterThickness = 0.23};
  ExpectSoundMirroredHillsides(ridge, 279.95, 0.26, {0, 1});
}

// Sections of a mirror-symmetric road of theoretical kind 3 in superstructure mode 1 drawn by the
// generator's fuzzing: the ground steps 3 down going outward 3.6 cm beyond the curb at the shoulder's
// end, the curb's top lies in the unsuitable soil, and line 0 steps down from it at the curb's offset
// to the removal's bottom, the soil's top. The excavation slope from the pavement's bottom meets the
// step's face 1 under that bottom, and line 1 ends there. Line 0, carried on to line 1's end, went
// straight down to it through the soil and the rock, a spike 0.15 high beside the curb that no ground
// line draws; it goes on along the removal's bottom to the step and down its face instead, on both
// sides alike.
TEST(WholeRoad, Line0GoesOnAlongARemovalsBottomToLineOnesEndOnAStepsFace) {
  const GenRoadOptions cliffAtTheCurb{
      .symmetric = true, .groundLift = 1.25, .rockDepth = 4.48, .groundStep = 30.0 / 14, .bump = 1.09,
      .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 3, .unsuitable = 3,
      .superstructure = 1, .stoneSlope = 8.85, .stoneIntermedSlope = 8.85, .excavSlope = -1.8, .theoKind = 3,
      .curbs = true, .landscapingStart = 3.26, .wearingCourse = 0.08, .baseCourse = 0.21, .subBase = 0.73,
      .subBaseShoulders = 0.73, .soilDepth = 0.13, .rockUnderSoil = 0.55, .rockWave = 1.09, .relief = 1.09,
      .rockSlopeTop = true, .blastDepth = 0.95, .minDitch = 0.18, .stepHeight = -3.0, .stepAt = 4.536,
      .rockStepHeight = -0.43, .rockStepAt = 6.5};
  ExpectSoundSections({
      {"the step's face 3.6 cm beyond the curb", 425.55, cliffAtTheCurb},
  }, 1);
}

// Sections of a mirror-symmetric road in superstructure mode 1 with a rock cut (the sweep's seed 2165
// road 94): the cut climbs the rock to the top of a step of the rock and the ground falling 1.6
// outward, drawn as a face 3.5 cm wide with the rock 0.05 under the ground, and line 0 ends from that
// top down a few millimetres of the face, its last piece falling 0.28 (0.04 further on) to its end on
// the ground's face. The plaster's pair, laid square under that short piece, lies wholly inward of the
// top, 0.2 inward of the face, over the cut's own slope falling inward from the top: it is cut at the
// vertical through the top and goes down under it and out to line 0's end, under line 0.
TEST(WholeRoad, APlasterUnderAShortFallFromARockFacesTopStaysUnderLine0) {
  const GenRoadOptions fall{
      .symmetric = true, .groundLift = 5.0, .rockDepth = 1.5, .bump = 0.1, .blastLine = false,
      .deepRockBlast = true, .erosion = false, .rockCut = true, .unsuitable = 3, .superstructure = 1,
      .stoneIntermedSlope = 1.0, .excavSlope = -1.0, .curbs = true, .rockUnderSoil = 1.0, .rockWave = 0.3,
      .stepHeight = -1.6, .stepAt = 10.75, .rockStepHeight = 1.5, .rockStepAt = 6.0, .stepWidth = 0.035,
      .rockStepWidth = 0.0};
  ExpectSoundSections({
      {"the last piece falling 0.28 over 7 mm", 25.0, fall},
      {"the same further on", 1335.0, fall},
      {"the last piece falling 0.04 over 2 mm", 1895.0, fall},
  }, 9);
}

// A road on a hillside falling 1:1.43 in superstructure mode 1 with a rock cut, a topsoil 0.21 thick and
// a plaster 0.02 thick (a road the generator's fuzz target drew): on the cut side, where the ground
// steps 3 down going outward, line 0 climbs from the rock's top at 1:2 up the topsoil removal's slope,
// 7 cm, to end at the step's top. The plaster's end, drawn out from its pair in line 0's direction over
// a tenth (steeper than that short piece, from the foot of the rock's slope below), would meet the
// ground's surface over line 0, 0.05 above it; it ends at line 0's end instead. The hillside falling
// the other way gives the mirror image of lines 0 and 9.
TEST(WholeRoad, APlasterDrawnOutOverAShortRiseToAStepsTopEndsAtLine0sEnd) {
  const GenRoadOptions road{
      .sections = 2, .symmetric = true, .turn = 1.368, .start = {844000.0, 844000.0}, .spacing = 928.3,
      .groundLift = 4.0, .rockDepth = 4.77, .groundStep = 0.30927835051546393, .bump = 1.18,
      .korvaGradings = false, .baseGrading = false, .deepRockBlast = true, .surfaceEdges = false,
      .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1, .unsuitable = 1,
      .superstructure = 1, .stoneSlope = 3.14, .stoneIntermedSlope = 3.14, .excavSlope = -1.79,
      .landscapingStart = 9.26, .wearingCourse = 0.25, .baseCourse = 0.0, .subBase = 0.06,
      .subBaseShoulders = 0.06, .soilDepth = 0.09, .rockUnderSoil = 0.15, .rockWave = 0.0, .relief = 1.11,
      .blastDepth = 0.93, .minDitch = 1.52, .stepHeight = -0.29, .stepAt = 10.583, .rockStepHeight = -0.3,
      .rockStepAt = 13.9225, .stepWidth = 0.0824, .rockStepWidth = 0.0341, .rockAtStep = 0.0, .wall = -3.0,
      .valley = 2.28, .valleyFrom = 11.5, .topsoilThickness = 0.21, .plasterThickness = 0.02};
  ExpectSoundMirroredHillsides(road, 464.15, 0.7, {0, 9});
}

// A section of a mirror-symmetric road with fill slopes, the topsoil removed by slopes and the unsuitable
// soil in mode 2 (by a wall), where the unsuitable soil has no thickness at the fill slope's foot (its
// top and the soil's top one line there): the removal's slope meets the soil's top under the topsoil,
// and the wall up through the unsuitable soil has nothing to climb there. Line 0 ends on the ground,
// with the topsoil's slope rising from the removal's bottom; no wall 20 m into the air, on either side.
TEST(WholeRoad, ARemovalsWallThroughUnsuitableSoilOfNoThicknessStandsNotInTheAir) {
  const GenRoadOptions bumpy{
      .symmetric = true, .groundLift = -3.48, .rockDepth = 2.57, .groundStep = 30.0 / 55.0, .bump = 0.76,
      .korvaGradings = false, .blastLine = false, .baseGrading = false, .surfaceEdges = false, .plasters = false,
      .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1, .unsuitable = 2, .stoneSlope = 9.19,
      .stoneIntermedSlope = 9.19, .excavSlope = -1.85, .theoKind = 3, .curbs = true, .landscapingStart = 3.06,
      .wearingCourse = 0.56, .baseCourse = 0.59};
  ExpectSoundSections({
      {"a bumpy ground, the soil's top at the slope's foot", 845.75, bumpy},
  }, 0);
}

// Sections of mirror-symmetric roads on hillsides, where the cut side's slope meets no ground within the
// section and ends at the section's edge on the ground body's side there, under its surface:
// - a rock cut in superstructure mode 1 up a hillside falling 0.28 per run in a steep valley: line 0
//   follows the rock out to the edge, and the rock face from it, moved back onto the rock, ends on the
//   rock's side at the edge, 2.3 under the point where line 0 reached it;
// - fill slopes with the topsoil and the unsuitable soil removed by slopes on a hillside falling 0.7 per
//   run: the removal's slope from its bottom to the terrain meets the ground's side at the edge 4.5 m
//   under the ground, and line 0, going over the removal's bottom out to the edge, comes down the edge
//   to that end.
// Line 0 ends where it reaches the edge, with no drop down it, the hillside falling the other way gives
// the mirror image of lines 0 and 1, and so does every height raised by 900.
TEST(WholeRoad, ASlopeMeetingNoGroundWithinTheSectionEndsLine0WhereItReachesTheEdge) {
  struct Case {
    const char* what;
    double chainage, fall;
    GenRoadOptions options;
  };
  const Case hillsides[] = {
      {"a rock face from the rock followed out to the edge", 155.7, 0.28,
       {.symmetric = true, .groundLift = 0.1, .rockDepth = 5.76, .groundStep = 30.0 / 62.0, .bump = 0.6,
        .korvaGradings = false, .blastLine = false, .surfaceEdges = false, .slopeTops = true, .fillSlopes = true,
        .rockCut = true, .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 8.09,
        .stoneIntermedSlope = 8.09, .excavSlope = -0.28, .theoKind = 3, .landscapingStart = 2.01,
        .wearingCourse = 0.29, .baseCourse = 0.46, .subBase = 0.33, .subBaseShoulders = 0.22, .soilDepth = 1.71,
        .rockUnderSoil = 1.96, .rockWave = 0.54, .relief = 1.5, .blastDepth = 2.9, .minDitch = 1.99,
        .stepHeight = 0.45, .stepAt = 9.1575, .rockStepHeight = -3.0, .rockStepAt = 9.272, .stepWidth = 0.0581,
        .rockStepWidth = 0.0159, .rockAtStep = 0.4, .wall = -3.0, .valley = 1.79, .valleyFrom = 3.0,
        .topsoilThickness = 0.46, .plasterThickness = 0.23}},
      {"a fill removal's slope to the terrain", 714.0, 0.7,
       {.symmetric = true, .groundLift = 3.23, .rockDepth = 2.3, .groundStep = 30.0 / 92.0, .bump = 1.37,
        .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1,
        .unsuitable = 1, .superstructure = 1, .stoneSlope = 3.3, .stoneIntermedSlope = 3.3, .excavSlope = -1.52,
        .theoKind = 3, .curbs = true, .landscapingStart = 14.65, .wearingCourse = 0.14, .baseCourse = 0.59,
        .subBase = 0.31, .subBaseShoulders = 0.31, .soilDepth = 1.6, .rockUnderSoil = 1.93, .rockWave = 0.43,
        .relief = 0.48, .rockSlopeTop = true, .blastDepth = 1.39, .minDitch = 1.6, .stepHeight = -2.65,
        .stepAt = 14.4365, .rockStepHeight = -2.65, .rockStepAt = 14.5716, .stepWidth = 0.0851,
        .rockStepWidth = 0.0829, .rockAtStep = 0.73, .wall = -2.65, .valley = 2.21, .valleyFrom = 19.7,
        .topsoilThickness = 0.0, .plasterThickness = 0.02, .protectionThickness = 0.3}},
  };
  for (const Case& c : hillsides) {
    SCOPED_TRACE(c.what);
    GenRoadOptions o = c.options;
    o.sections = 2;
    o.spacing = c.chainage / 1.5;
    ExpectSoundMirroredHillsides(o, c.chainage, c.fall, {0, 1});
  }
}

// A section of a mirror-symmetric road cut into rock (the sweep's seed 2169 road 73): one pavement layer
// 0.45 thick, the rock 1.5 under the ground stepping 2.1 down outward at 8.75 as a face 6.9 mm wide. The
// cut's bench lies on the rock's top and the cut face rises from it 1:2 over the step. The protection,
// laid from the bench along the rock's top, has a point on the step's face 0.8 mm under its top, read in
// the rock, from which its next piece rises out over the ground beyond the step. It leaves the rock at
// that point and goes on as laid, not down the face to the step's foot and back up to its next point,
// a notch 2.1 deep in it and in line 1, which takes its points by their codes.
TEST(WholeRoad, AProtectionPassingARockStepsTopDrawnAsAFaceLeavesTheRockThere) {
  const GenRoadOptions cut{.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .groundStep = 5.0, .bump = 0.0,
                           .blastLine = false, .plasters = false, .rockCut = true, .wearingCourse = 0.45,
                           .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0, .blastDepth = 1.4,
                           .rockStepHeight = -2.1, .rockStepAt = 8.75, .rockStepWidth = 0.0069};
  ExpectSoundSections({{"the protection passing the step's top at 8.75", 1675.0, cut}}, kSfErosionLine);
}

// Sections of a mirror-symmetric road in superstructure mode 1 (the sweep's seed 2159 road 70): a cut
// whose ditch's bottom lies at 6, the ground stepping 2.1 up going outward at 5.75 beside a pocket of it
// 1.7 deep between the step's face and the slope climbing back from its foot. The excavation slope
// falls 1:2 from the stone slope's foot to the pocket's near side; line 1 follows the ground down into
// the pocket to the step's foot and up its face, leaving no void under what is built over the pocket,
// and goes on to the ditch's bottom; the topsoil removal line takes that stretch of line 1. The pocket
// is the ground's and the slope's climb the construction's: neither line draws a notch of its own, on
// both sides alike.
TEST(WholeRoad, LineOneFollowsAPocketOfTheGroundTheExcavationSlopeMeets) {
  const GenRoadOptions pocket{
      .symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.8, .rockCut = true,
      .topsoil = 2, .unsuitable = 3, .superstructure = 1, .stoneIntermedSlope = 1.0, .excavSlope = -0.5,
      .wearingCourse = 0.4, .baseCourse = 0.25, .subBase = 0.25, .subBaseShoulders = 0.15, .soilDepth = 0.5,
      .relief = 1.5, .stepHeight = 2.1, .stepAt = 5.75, .rockStepHeight = -0.6, .rockStepAt = 8.0,
      .rockStepWidth = 0.0, .rockAtStep = 0.3};
  // Line 1 holds the step's foot, the pocket's bottom on the ground's surface (line 21), on each side.
  const auto intoThePocket = [](const GenRoad& road, const SfSection& s) {
    const SfSectionLine* line1 = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 1));
    const SfSectionLine* surface = pSfSectFindLine(&s, lSfLayerIdMake(2, 21));
    ASSERT_NE(surface, nullptr);
    for (const double at : {-5.75, 5.75}) {
      double foot = 1e9;
      for (const SfSectionPoint* g = pSfSectLineGetFirstPt(surface); g; g = pSfSectPtGetNext(g))
        if (boSfSectPtIsDefined(g) && std::fabs(g->offset - at) <= 1e-4) foot = std::min(foot, double(g->height));
      bool held = false;
      for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line1); p; p = pSfSectPtGetNext(p))
        held = held || (boSfSectPtIsDefined(p) && std::fabs(p->offset - at) <= 1e-4 &&
                        std::fabs(p->height - foot) <= 1e-3);
      EXPECT_TRUE(held) << "no point of line 1 on the step's foot at " << at;
    }
  };
  // A rock cut in mode 1 whose ground steps 2.6 up at 5.75 as a face 1.4 mm wide beside a pocket 2 m
  // deep, the fill slope from the shoulder cutting the face's top off on its way down to the ditch's
  // bottom at 6 (the sweep's seed 2089 road 88): line 1 climbs the face to line 0 and goes on along
  // it to the ditch's bottom; straight on from the face's foot to that bottom it would run 0.13 under
  // line 0 through the rock the cut leaves, a notch ending off the ground.
  const GenRoadOptions faceThroughLine0{
      .symmetric = true, .groundLift = -1.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.1,
      .korvaGradings = false, .deepRockBlast = true, .erosion = false, .fillSlopes = true, .rockCut = true,
      .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5,
      .excavSlope = -1.0, .soilDepth = 0.2, .rockUnderSoil = 0.2, .rockWave = 0.3, .relief = 1.5,
      .rockSlopeTop = true, .blastDepth = 2.0, .stepHeight = 2.6, .stepAt = 5.75, .stepWidth = 0.0014,
      .rockAtStep = 0.15, .valley = -0.49, .valleyFrom = 8.5};
  ExpectSoundSections({
      {"the slope meeting the pocket 0.89 under line 1's chord", 475.0, pocket},
      {"the same further on, 1.0 under it", 1785.0, pocket},
      {"the step's face rising through line 0 beside a lower ditch's bottom", 1205.0, faceThroughLine0},
  }, 1, intoThePocket);
}

// A section of a mirror-symmetric cut with slope tops over ground in layers (the sweep's seed 2184 road
// 80): the rock 0.15 under the ground steps 1 straight down outward at 10.1, just beyond the top of the
// cut face, where line 0 climbs straight up 0.7 to the ground and ends 0.2 further out. The plaster,
// laid 0.2 under the face and square under that climb, passes through the rock's step 0.29 under its
// top: it follows the rock up to the step's top, down the face to its laid line and along that to its
// end step at line 0's end. No notch in it nor in line 1, which takes its points.
TEST(WholeRoad, APlasterLeavingTheRockThroughAStepsFaceKeepsItsLaidLineToItsEndStep) {
  const GenRoadOptions cut{.symmetric = true, .groundLift = 4.0, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8,
                           .slopeTops = true, .topsoil = 3, .unsuitable = 3, .wearingCourse = 0.05,
                           .baseCourse = 0.1, .subBase = 0.45, .subBaseShoulders = 0.27, .soilDepth = 0.7,
                           .rockUnderSoil = 0.2, .rockWave = 0.6, .relief = 1.5, .rockStepHeight = -1.0,
                           .rockStepAt = 10.1, .rockStepWidth = 0.0, .rockAtStep = 0.15};
  ExpectSoundSections({{"the plaster through the step's face at 10.1", 1285.0, cut}}, kSfSoilCutPlasterLine,
                      [](const GenRoad& road, const SfSection& s) {
                        // The plaster does go up to the rock step's top and down its face, on both sides.
                        const SfSectionLine* plaster = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 9));
                        int onTop = 0;
                        for (const SfSectionPoint* p = pSfSectLineGetFirstPt(plaster); p; p = pSfSectPtGetNext(p))
                          if (boSfSectPtIsDefined(p) && std::fabs(std::fabs(p->offset) - 10.1) < 1e-4) ++onTop;
                        EXPECT_EQ(onTop, 4);
                      });
}

// Sections of a mirror-symmetric road in superstructure mode 1 with a rock cut (the sweep's seed 2194
// road 115): line 0 ends on the wall of the unsuitable soil's removal, 1.5 high, and 1.3 cm outward of
// the wall the ground and the rock 0.05 under it step 0.6 up, the rock falling outward from the step's
// top. The plaster laid 0.2 outward of the wall gives way to the rock up to the step's top; from there it
// runs level out to its own end step, over the rock falling away under it, instead of coming down the
// rock to the end step's foot and climbing the end step again (a notch 0.49 deep that line 0 has not),
// on both sides alike. So too where line 0 ends 6.5 cm short of the step (chainage 1515) and the
// plaster leaves the rock on its piece up to its end step's foot, 0.33 under the step's top: it runs
// level from the top to the end step, not down the rock and up its laid piece to the foot.
TEST(WholeRoad, APlasterLeavingTheRockUpItsEndStepRunsLevelFromTheRocksCrest) {
  const GenRoadOptions crest{
      .symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.0,
      .korvaGradings = false, .erosion = false, .slopeTops = true, .rockCut = true, .topsoil = 1,
      .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = -1.0,
      .rockUnderSoil = 0.5, .rockWave = 0.6, .relief = 1.5, .rockSlopeTop = true, .blastDepth = 1.4,
      .stepHeight = 0.6, .stepAt = 10.15, .rockAtStep = 0.05};
  ExpectSoundSections({
      {"the step's top 0.49 over the end step's foot", 35.0, crest},
      {"0.52 over it", 325.0, crest},
      {"0.24 over it", 335.0, crest},
      {"the plaster leaving the rock on its piece up to the end step's foot, 0.33 under the crest", 1515.0, crest},
  }, kSfSoilCutPlasterLine);
}

// A mirror-symmetric road in superstructure mode 1 on ground in layers, the unsuitable soil removed
// 1.15 deep by a wall (mode 2), with a wall of the ground 1.5 high where line 0 ends (the sweep's seed
// 2009 road 76).
const GenRoadOptions kWallBesideUnsuitableUnderFill{
    .symmetric = true, .rockDepth = 0.5, .groundStep = 0.3, .baseGrading = false, .slopeTops = true,
    .fillSlopes = true, .rockCut = true, .topsoil = 3, .unsuitable = 2, .superstructure = 1, .stoneSlope = 1.0,
    .stoneIntermedSlope = 1.0, .excavSlope = 1.5, .wearingCourse = 0.07, .baseCourse = 0.04, .subBase = 0.2,
    .subBaseShoulders = 0.12, .soilDepth = 1.15, .rockUnderSoil = 0.5, .relief = 1.0, .rockSlopeTop = true,
    .blastDepth = 1.4, .minDitch = 1.5, .stepAt = 6.0, .rockAtStep = 0.3, .wall = 1.5};

// Sections of a mirror-symmetric road in superstructure mode 1 with fill slopes and the topsoil removed
// down to the ground (the sweep's seed 2191 road 40): the ground steps 1.6 down going outward at 8, and
// the fill slope meets the topsoil's top on the ground's steep climb to the step's top, where the
// removal's wall goes 0.3 down to the soil. The excavation slope meets the step's face under the soil's
// edge, and line 0 goes on from the wall's foot along the soil to line 1's end there. The soil climbs
// from the wall's foot: 0.42 over 0.13 to the step's top above the wall's top, or 0.18 over 5 cm to a
// knob under it and down again; line 0 down the wall and straight back up the soil would draw a slot
// beside the wall that no ground draws. The pocket is filled to its brim, on both sides alike.
// So too beside the wall of unsuitable soil removed 1.15 deep under a fill slope's foot (mode 1, the
// excavation slope rising 1.5 from under the fill to the foot of a wall of the ground 1.5 high that
// stands where line 0 ends; the sweep's seed 2009 road 76): line 0 goes on from the removal's wall
// along the soil, which climbs from the wall's foot 0.92 over 0.67 to a knob 0.23 under the wall's top
// and falls beyond it, and then up the excavation slope to its end at the wall's foot.
TEST(WholeRoad, Line0FillsThePocketBesideARemovalsWallItGoesOnFromAlongTheSoil) {
  const GenRoadOptions stepDown{
      .symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.1, .fillSlopes = true,
      .rockCut = true, .topsoil = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
      .excavSlope = -0.5, .wearingCourse = 0.25, .baseCourse = 0.03, .subBase = 0.5, .subBaseShoulders = 0.3,
      .relief = 1.5, .rockSlopeTop = true, .minDitch = 1.5, .stepHeight = -1.6, .stepAt = 8.0,
      .rockStepHeight = 1.1, .rockStepAt = 9.7, .rockAtStep = 0.5};
  const GenRoadOptions& unsuitableUnderFill = kWallBesideUnsuitableUnderFill;
  ExpectSoundSections({
      {"the soil climbing from the wall's foot above its top", 565.0, stepDown},
      {"the soil climbing from the wall's foot to a knob under its top", 605.0, stepDown},
      {"the soil climbing from an unsuitable-soil removal's wall under a fill slope's foot to a knob", 785.0,
       unsuitableUnderFill},
      {"the same, a lower knob nearer the wall", 795.0, unsuitableUnderFill},
  }, 0, ExpectNoLine0Notch);
}

// A section of a mirror-symmetric road cut into rock beside curbs (the sweep's seed 2008 road 86): the
// rock 2 under the soil steps 2.4 up going outward at 6, just where the ditch's bottom, blasted deep,
// meets the rock's face 0.66 under its top. The rock slope (3:1) starts from the bottom on the face and
// runs up through the rock to where it leaves it on the rock's top falling outward; the slope top goes
// on from there. Taken as meeting the rock where it starts, the rock slope would have no length, and
// the slope top, moved back onto the rock, would follow the rock up the face and down its top again: a
// spike of line 0 0.66 high in the excavation. The slope's end on the rock's top lies on the rock however
// single precision rounds it at other heights: moved back onto the rock it would go to its start on the
// face, its own crossing. Both sides alike, at other heights as well.
TEST(WholeRoad, ARockSlopeFromADitchsBottomOnARockFaceRunsThroughTheRockToItsTop) {
  const GenRoadOptions face{.symmetric = true, .groundLift = -1.0, .rockDepth = 1.5, .groundStep = 0.3,
                            .bump = 0.0, .korvaGradings = false, .deepRockBlast = true, .slopeTops = true,
                            .rockCut = true, .topsoil = 1, .curbs = true, .rockUnderSoil = 2.0, .relief = 1.5,
                            .rockStepHeight = 2.4, .rockStepAt = 6.0, .rockStepWidth = 0.0};
  // Line 0's rock slope point (5.00) lies outward of the face, on the rock's top, on each side.
  const auto throughTheRock = [](const GenRoad& road, const SfSection& s) {
    const SfSectionLine* line0 = pSfSectFindLine(&s, lSfLayerIdMake(Theo(road), 0));
    for (const int side : {1, 2}) {
      const SfSectionPoint* slope = nullptr;
      for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p))
        if (boSfSectPtIsDefined(p) && iSfSectPtGetCode(p) == iSfCodeMake2Side(5, 0, side)) slope = p;
      ASSERT_NE(slope, nullptr) << "side " << side;
      EXPECT_GT(std::fabs(slope->offset), 6.05) << "side " << side;
    }
  };
  ExpectSoundSections({
      {"the ditch's bottom 0.66 under the rock face's top", 1885.0, face},
      {"the ditch's bottom 1.17 under the rock face's top", 15.0, face},
  }, 0, throughTheRock);
}

// Sections of roads cut into rock that line 0 runs on out to the section's edge, a ground drawn with
// points every third of a metre rising and falling steeply (a road the generator's fuzz target drew),
// where the slope top (6.00) stands on a sharp peak of the rock: line 0 climbs to it at about 2:1 and
// falls away beyond it as steeply. The plaster's first pair, laid square under the piece falling from
// the peak, starts in the air over the piece climbing to it and crosses that piece: the plaster is
// joined to line 0 there, down that piece from the peak. Lying in rock all along, it gives way to the
// rock surface, which from that joint climbs the same piece back to the peak: the plaster follows the
// surface on from the peak, with no spike down line 0 and straight back up. Both sides alike (a
// symmetric road, and hillsides falling either way), at other heights as well.
TEST(WholeRoad, APlasterJoinedDownThePieceUpToARockPeakFollowsTheRockOnFromThePeak) {
  const GenRoadOptions valley{
      .symmetric = true, .turn = 1.419, .start = {1872000.0, 2365000.0}, .groundLift = 0.76, .rockDepth = 3.96,
      .groundStep = 30.0 / 92.0, .bump = 0.92, .korvaGradings = false, .blastLine = false, .baseGrading = false,
      .deepRockBlast = true, .surfaceEdges = true, .plasters = true, .erosion = true, .slopeTops = true,
      .fillSlopes = true, .rockCut = true, .topsoil = 1, .unsuitable = 1, .superstructure = 1, .stoneSlope = 3.3,
      .stoneIntermedSlope = 6.78, .excavSlope = -0.44, .theoKind = 1, .curbs = false, .landscapingStart = 14.65,
      .wearingCourse = 0.03, .baseCourse = 0.2, .subBase = 0.77, .subBaseShoulders = 0.31, .soilDepth = 1.6,
      .rockUnderSoil = 1.93, .rockWave = 0.29, .relief = 0.72, .rockSlopeTop = true, .blastDepth = 1.46,
      .minDitch = 1.6, .stepHeight = -0.39, .stepAt = 10.705, .rockStepHeight = -2.65, .rockStepAt = 14.4365,
      .stepWidth = 0.0754, .rockStepWidth = 0.0, .rockAtStep = 0.0, .wall = -3.0, .valley = 1.04,
      .valleyFrom = 6.0, .plasterThickness = 0.2};
  ExpectSoundSections({
      {"the peak 29.02 out, the plaster joined 0.12 inward of it", 279.95, valley},
      {"the peak 27.07 out, the plaster joined 0.11 inward of it", 839.85, valley},
  }, 9);
  const GenRoadOptions hillside{
      .sections = 3, .symmetric = true, .turn = 0.071, .start = {1874000.0, 1872000.0}, .spacing = 290.1,
      .groundLift = 3.53, .rockDepth = 2.3, .groundStep = 30.0 / 92.0, .bump = 1.04, .surfaceEdges = false,
      .plasters = true, .erosion = true, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 1,
      .unsuitable = 1, .superstructure = 1, .stoneSlope = 8.38, .stoneIntermedSlope = 0.2, .excavSlope = -2.0,
      .theoKind = 1, .curbs = false, .landscapingStart = 13.76, .wearingCourse = 0.02, .baseCourse = 0.12,
      .subBase = 0.02, .subBaseShoulders = 0.02, .soilDepth = 1.3, .rockUnderSoil = 0.94, .rockWave = 0.0,
      .relief = 0.72, .rockSlopeTop = true, .blastDepth = 1.39, .minDitch = 0.69, .stepHeight = -2.65,
      .stepAt = 14.4135, .rockStepHeight = -2.99, .rockStepAt = 3.0, .stepWidth = 0.0, .rockStepWidth = 0.0974,
      .rockAtStep = 0.57, .wall = -2.54, .valley = 0.39, .valleyFrom = 5.7, .topsoilThickness = 0.23,
      .plasterThickness = 0.56, .protectionThickness = 0.3};
  ExpectSoundMirroredHillsides(hillside, 145.05, 0.65, {0, 9});
}

// Sections of a mirror-symmetric road in superstructure mode 1 without line 5, the topsoil and the
// unsuitable soil removed, where line 1 leaves its own end for the points of line 0 outward of it: the
// pavement bottom ends 1.44 under the shoulder, and line 0 comes straight down the removal's wall 0.12
// further out, 1.2 to the removal's bottom, to which the layers above the bottom run out. Line 1 does
// not climb to the shoulder and come down the wall again (a spike of its own up through those layers):
// it goes straight from its end to the wall's foot, under line 0, on both sides alike.
TEST(WholeRoad, LineOneGoesUnderARiseAndFallOfLine0JustBeyondItsEnd) {
  const GenRoadOptions wallBeyond{
      .symmetric = true, .groundLift = -1.06, .rockDepth = 1.71, .groundStep = 30.0 / 93.0, .bump = 1.45,
      .korvaGradings = false, .blastLine = false, .baseGrading = false, .deepRockBlast = true,
      .surfaceEdges = true, .plasters = true, .erosion = false, .slopeTops = false, .fillSlopes = true,
      .rockCut = false, .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 0.2,
      .stoneIntermedSlope = 1.53, .excavSlope = -0.17, .theoKind = 1, .curbs = false, .landscapingStart = 2.9,
      .wearingCourse = 0.51, .baseCourse = 0.4, .subBase = 0.53, .subBaseShoulders = 0.53, .soilDepth = 1.21,
      .rockUnderSoil = -1.0, .rockWave = 0.0, .relief = 0.01, .rockSlopeTop = true, .blastDepth = 0.9,
      .minDitch = 0.0, .stepHeight = 0.0, .stepAt = 8.0, .rockStepHeight = 0.0, .rockStepAt = 6.5,
      .stepWidth = 0.0, .rockStepWidth = -1.0, .rockAtStep = -1.0, .wall = 0.0, .valley = 0.0,
      .valleyFrom = 6.0, .hillside = 0.0, .topsoilThickness = -1.0, .plasterThickness = 0.2,
      .protectionThickness = -1.0};
  ExpectSoundSections({
      {"the pavement bottom ending under the shoulder beside a removal's wall", 1752.5, wallBeyond},
  }, 1);
}

// The road of kWallBesideUnsuitableUnderFill at chainage 125: beyond a removal's wall line 0 ends on
// the ground's surface 0.19 inward of the wall of the ground, the surface falling 0.45 from there to
// the wall's foot, and line 1 climbs the wall's face from 0.68 under the foot to the wall's top, where
// the junction ends line 0. Line 0 goes on along the ground down to the foot and up the face; line 1,
// climbing that face from under the foot, stands beside the foot, not over it, however single
// precision rounds the offsets of the two columns. Lifted over line 1 there, line 0 would go straight
// from its end to the wall's top, 0.45 over the ground beside the wall. Built where it lies, turned and
// moved, and raised by 900, line 0 comes out the same, on both sides alike.
TEST(WholeRoad, Line0GoesDownToTheFootOfAWallLine1ClimbsToTheJunction) {
  constexpr double kChainage = 125.0;
  GenRoadOptions plain = kWallBesideUnsuitableUnderFill;
  plain.sections = 2;
  plain.spacing = kChainage / 1.5;
  GenRoadOptions moved = plain;
  moved.turn = kTurn;
  moved.start = kMapStart;
  GenRoadOptions raised = plain;
  raised.heightShift = 900.0;
  Built base(plain);
  ASSERT_TRUE(base.ok);
  for (const GenRoadOptions& o : {plain, moved, raised}) {
    SCOPED_TRACE(fmt::format("turned {}, heights {:+}", o.turn, o.heightShift));
    Built built(o);
    ASSERT_TRUE(built.ok);
    const SfSection* s = built.road.SectionAt(kChainage);
    ASSERT_NEAR(s->chainage, kChainage, 1e-6);
    for (const std::string& fault : vnt_test::GeometryFaults(built.road.db())) ADD_FAILURE() << fault;
    // Line 0's end on each side: the junction at the wall's top, the point inward of it the wall's
    // foot at its offset, 1.5 lower.
    const std::vector<CodedPt> line0 = DefinedPoints(built.road, s, 0);
    ASSERT_GE(line0.size(), 4u);
    for (const auto& [end, in] : {std::pair{line0.front(), line0[1]}, std::pair{line0.back(), line0[line0.size() - 2]}}) {
      SCOPED_TRACE(fmt::format("line 0's end ({},{})", end.x, end.y));
      EXPECT_EQ(std::abs(end.code), iSfCodeMake(8, 9, 0));
      EXPECT_NEAR(in.x, end.x, 0.0005);
      EXPECT_NEAR(end.y - in.y, 1.5, 0.01);
    }
    // Line 0 as where the road lies plainly, point for point.
    const std::vector<CodedPt> plain0 = DefinedPoints(base.road, base.road.SectionAt(kChainage), 0);
    ASSERT_EQ(line0.size(), plain0.size());
    for (size_t i = 0; i < line0.size(); ++i) {
      EXPECT_NEAR(line0[i].x, plain0[i].x, 0.005) << "point " << i;
      EXPECT_NEAR(line0[i].y - o.heightShift, plain0[i].y, 0.001) << "point " << i;
    }
  }
}

// Sections of a mirror-symmetric road with fill slopes and the topsoil removed under the fill (code 2),
// the ground stepping 2.74 down going outward where line 0 of the road built without the wall ends (a
// wall of the ground at the fill slope's foot). The removal's slope runs along the removal's bottom over
// the wall's top and down its face to its end 0.15 under the lower ground's surface at the wall's foot;
// the step from there up to the ground body meets it at the wall's foot, a vertex of the face the line
// came down through. Taken, line 0 would go down the wall and straight back up 0.15 at one offset, a notch
// of no width that no ground draws: the side ends on the face instead, on both sides alike.
TEST(WholeRoad, ARemovalsSlopeDownAWallsFaceClimbsNoSlitBackToTheWallsFoot) {
  const GenRoadOptions wall{
      .symmetric = true, .groundLift = -4.38, .rockDepth = 0.62, .groundStep = 0.5, .bump = 0.91,
      .deepRockBlast = true, .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 2,
      .unsuitable = 1, .stoneSlope = 5.93, .stoneIntermedSlope = 5.93, .excavSlope = 0.1, .landscapingStart = 2.0,
      .wearingCourse = 0.01, .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0, .rockUnderSoil = 0.0,
      .blastDepth = 0.3, .stepHeight = -3.0, .stepAt = 3.0, .rockStepHeight = -3.0, .rockStepAt = 3.05,
      .rockStepWidth = 0.0405, .rockAtStep = 0.72, .wall = -2.74, .valley = 2.54, .valleyFrom = 7.2};
  ExpectSoundSections({
      {"the removal's end 0.15 under the wall's foot", 250.3, wall},
  }, 0, ExpectNoLine0Notch);
}

// A section of a road cut into rock on a hillside falling 0.7 per run (a road the generator's fuzz
// target drew), where line 0 ends up a wall of the ground 1.13 high at its end, and the rock beyond the
// wall rises along it to a crest 0.45 under line 0's end and falls outward from there. The plaster's
// end step, laid the thickness (0.11) beyond the wall and taken up to the ground's surface, leaves the
// rock part way up: following the rock over its crest down to the step's foot and up the step again
// would draw a V 0.24 deep that line 0 has not. The plaster leaves the rock at the crest, on line 0's
// wall, and runs level out to the step. The hillside falling the other way gives the mirror image, at
// other heights as well.
TEST(WholeRoad, APlasterLeavingTheRocksCrestOnLine0sEndWallRunsLevelToItsEndStep) {
  const GenRoadOptions wall{
      .sections = 3, .symmetric = true, .turn = 0.071, .start = {1872000.0, 1872000.0}, .spacing = 957.1,
      .groundLift = 3.53, .rockDepth = 3.5, .groundStep = 30.0 / 68.0, .bump = 0.72, .deepRockBlast = true,
      .slopeTops = true, .fillSlopes = true, .rockCut = true, .topsoil = 0, .unsuitable = 3,
      .superstructure = 1, .stoneSlope = 2.41, .stoneIntermedSlope = 1.64, .excavSlope = -1.97,
      .landscapingStart = 2.21, .wearingCourse = 0.12, .baseCourse = 0.0, .subBase = 0.63,
      .subBaseShoulders = 0.4, .soilDepth = 1.13, .rockUnderSoil = 2.06, .rockWave = 1.03, .relief = 1.25,
      .rockSlopeTop = true, .blastDepth = 1.39, .minDitch = 1.6, .stepHeight = -2.74, .stepAt = 18.767,
      .rockStepHeight = -0.99, .rockStepAt = 14.4525, .stepWidth = 0.0851, .rockStepWidth = 0.0089,
      .rockAtStep = 0.0, .wall = 1.14, .valley = 1.27, .valleyFrom = 3.0, .topsoilThickness = 0.0,
      .plasterThickness = 0.11};
  ExpectSoundMirroredHillsides(wall, 2392.75, 0.7, {0, 9});
}

// A section of a road on a hillside falling 0.47 per run (a road the generator's fuzz target drew),
// where line 0 comes up the bare rock to the foot of a soil face standing straight up 1.9 to its end.
// The plaster (0.05) behind the face is carried down it below the foot to the rock piece at the foot
// continued, where its inner end joins line 0: line 0's dip at the foot, deepened by 0.14 along the
// rock, and line 1 along it. The hillside falling the other way gives the mirror image, at other
// heights as well.
TEST(WholeRoad, APlasterBehindASoilFaceRisingFromTheRockIsCarriedDownToTheRockPieceAtItsFoot) {
  const GenRoadOptions face{
      .sections = 2, .symmetric = true, .spacing = 18.1, .groundLift = -2.97, .rockDepth = 3.47,
      .groundStep = 30.0 / 62.0, .bump = 0.01, .baseGrading = false, .slopeTops = true, .fillSlopes = true,
      .rockCut = true, .topsoil = 1, .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0,
      .stoneIntermedSlope = 10.0, .excavSlope = 1.5, .wearingCourse = 0.13, .baseCourse = 0.0, .subBase = 0.48,
      .subBaseShoulders = 0.0, .soilDepth = 1.65, .rockUnderSoil = 0.01, .rockWave = 0.03, .relief = 1.22,
      .rockSlopeTop = true, .blastDepth = 1.1, .minDitch = 0.8, .stepHeight = 0.5, .stepAt = 3.0,
      .rockStepHeight = -0.41, .rockStepAt = 3.058, .stepWidth = 0.008, .rockStepWidth = 0.035,
      .rockAtStep = 0.04, .wall = -1.14, .valley = -1.45, .valleyFrom = 8.5, .topsoilThickness = 0.2,
      .plasterThickness = 0.05, .protectionThickness = 0.17};
  ExpectSoundMirroredHillsides(face, 27.15, 0.47, {0, 1, 9});
}
