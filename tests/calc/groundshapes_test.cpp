// Whole roads on the generated ground's steps, steep valleys, ridges and hillsides (support/genroad.h),
// which the sweep draws: each rebuilds; a step stands in the ground lines it moves as drawn, on both
// sides (two points at one offset, or at the two ends of a steep face); the ground of a road whose tables
// are mirrored stays the mirror image of itself unless a hillside tilts it; a steep valley keeps a cut
// face from reaching the ground, so that line 0 ends at the section's edge.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

constexpr int kGroundKind = 2;   // the physical lines
constexpr int kRockLine = 6;     // the rock line
constexpr float kReach = 30.0f;  // the generated sections' reach to either side

struct Pt {
  float x, y;
};

std::vector<Pt> Points(const SfSectionLine* line) {
  std::vector<Pt> out;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    out.push_back({p->offset, p->height});
  return out;
}

// The height a line climbs at its step between the offsets from and to (equal for a vertical step)
// walking left to right, the step's two ends consecutive points; NaN when it holds no such pair.
double Climb(const std::vector<Pt>& line, float from, float to) {
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i].x == from && line[i + 1].x == to) return static_cast<double>(line[i + 1].y) - line[i].y;
  return std::nan("");
}

// How many points of the line lie at the offset.
int At(const std::vector<Pt>& line, float x) {
  int n = 0;
  for (const Pt& p : line) n += p.x == x ? 1 : 0;
  return n;
}

GenRoadOptions Road(GenRoadOptions o) {
  o.symmetric = true;
  o.sections = 6;
  o.spacing = 220.0;
  return o;
}

// The steps a road's options draw: which lines each moves, where, how high and over what width.
struct Step {
  bool rockAlone;  // the rock line alone, else every ground line
  double height, at, width;
};
std::vector<Step> StepsOf(const GenRoadOptions& o) {
  std::vector<Step> out;
  if (o.stepHeight != 0.0) out.push_back({false, o.stepHeight, o.stepAt, o.stepWidth});
  if (o.rockStepHeight != 0.0)
    out.push_back({true, o.rockStepHeight, o.rockStepAt, o.rockStepWidth >= 0.0 ? o.rockStepWidth : o.stepWidth});
  return out;
}

// The highest point of the line at the offset; NaN where it has none.
double TopAt(const std::vector<Pt>& line, float x) {
  double out = std::nan("");
  for (const Pt& p : line)
    if (p.x == x && !(p.y <= out)) out = p.y;
  return out;
}

// Each road, with every height raised by 1500 too: it rebuilds, and in every section each ground line
// steps by the height drawn going outward on both sides (the rock alone for a step of the rock, the
// other lines then holding one point at a vertical step's offset), and is its own mirror image; a
// step's face, however narrow, has its two ends exactly its width apart. With the rock drawn at a depth
// under the ground, the upper end of the rock's own step lies that deep under the terrain.
TEST(GroundShapes, StepsStandAsDrawnOnBothSides) {
  const struct {
    const char* what;
    GenRoadOptions options;
  } roads[] = {
      {"the ground stepping 1.5 up at 6.5", {.stepHeight = 1.5, .stepAt = 6.5}},
      {"the ground stepping 3 down at 10, in layers, on a grid point",
       {.groundStep = 1.0, .topsoil = 1, .unsuitable = 1, .soilDepth = 0.5, .stepHeight = -3.0, .stepAt = 10.0}},
      {"the ground stepping 0.8 up over a face 3 cm wide from a grid point, fine relief",
       {.groundStep = 0.5, .relief = 0.5, .stepHeight = 0.8, .stepAt = 8.0, .stepWidth = 0.03}},
      {"the rock stepping 3 down at 6.5", {.rockStepHeight = -3.0, .rockStepAt = 6.5}},
      {"the rock stepping 1 up over a face 2 cm wide at 7, a bumpy ground",
       {.groundStep = 0.5, .bump = 0.1, .rockStepHeight = 1.0, .rockStepAt = 7.0, .stepWidth = 0.02}},
      {"the ground stepping 2 up over a face 1 mm wide at 7.5, next to a grid point",
       {.groundStep = 0.5, .stepHeight = 2.0, .stepAt = 7.4995, .stepWidth = 0.001}},
      {"the rock stepping 1.2 down over a face 0.5 mm wide, 0.3 under the ground",
       {.rockStepHeight = -1.2, .rockStepAt = 8.25, .rockStepWidth = 0.0005, .rockAtStep = 0.3}},
      {"the ground stepping 1 down straight at 6 and the rock 2 up over a face 5 mm wide at 9, 0.5 under it",
       {.stepHeight = -1.0, .stepAt = 6.0, .rockStepHeight = 2.0, .rockStepAt = 9.0, .rockStepWidth = 0.005,
        .rockAtStep = 0.5}},
      {"the rock stepping 0.6 up straight at 5 and the ground 2.5 up over a face 2 mm wide at 5.05, in layers",
       {.groundStep = 0.5, .topsoil = 2, .unsuitable = 2, .soilDepth = 0.3, .stepHeight = 2.5, .stepAt = 5.05,
        .rockStepHeight = 0.6, .rockStepAt = 5.0, .stepWidth = 0.002, .rockStepWidth = 0.0}},
  };
  for (const auto& road : roads)
    for (const double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(fmt::format("{}, heights {:+}", road.what, shift));
      GenRoadOptions o = Road(road.options);
      o.heightShift = shift;
      const GenRoad r(o);
      ASSERT_TRUE(r.Rebuild());
      const std::vector<Step> steps = StepsOf(o);
      ASSERT_FALSE(steps.empty());
      for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(r.db())); s; s = pSfSectGetNext(s)) {
        const std::vector<Pt> terrain = Points(pSfSectFindLine(s, lSfLayerIdMake(kGroundKind, o.soilDepth > 0.0 ? 21 : 1)));
        for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
          if (iSfLayerIdGetKind(l->id) != kGroundKind) continue;
          SCOPED_TRACE(fmt::format("chainage {} ground line {}", s->chainage, iSfLayerIdGetNumber(l->id)));
          const bool isRock = iSfLayerIdGetNumber(l->id) == kRockLine;
          const std::vector<Pt> line = Points(l);
          for (const Step& step : steps) {
            const float inner = static_cast<float>(step.at), outer = static_cast<float>(step.at + step.width);
            if (step.rockAlone && !isRock) {
              if (step.width == 0.0) {
                EXPECT_EQ(At(line, inner), 1);
              }
              continue;
            }
            // Single precision at the heights, and over a face the ground's own slope (under 2, relief
            // included).
            const double tol = (shift > 0.0 ? 5e-4 : 5e-5) + 2.0 * step.width;
            EXPECT_NEAR(Climb(line, inner, outer), step.height, tol);
            EXPECT_NEAR(Climb(line, -outer, -inner), -step.height, tol);
            if (step.rockAlone && o.rockAtStep >= 0.0) {
              const float upper = step.height > 0.0 ? outer : inner;
              EXPECT_NEAR(TopAt(terrain, upper) - TopAt(line, upper), o.rockAtStep, tol);
            }
          }
          ASSERT_FALSE(line.empty());
          EXPECT_EQ(line.front().x, -kReach);
          EXPECT_EQ(line.back().x, kReach);
          for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_LE(line[i].x, line[i + 1 < line.size() ? i + 1 : i].x);
            const Pt mirror = line[line.size() - 1 - i];
            EXPECT_EQ(line[i].x, -mirror.x);
            EXPECT_EQ(line[i].y, mirror.y);
          }
        }
      }
    }
}

// The height of the line's first slanted segment over the offset; NaN where none lies over it.
double Along(const std::vector<Pt>& line, double x) {
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i].x < line[i + 1].x && line[i].x <= x && x <= line[i + 1].x)
      return line[i].y + (static_cast<double>(line[i + 1].y) - line[i].y) * (x - line[i].x) / (line[i + 1].x - line[i].x);
  return std::nan("");
}

// A wall stands in each section on each side where line 0 of the road built without it (in its plain
// placement) ends, also in the road raised by 1500: two points there, the foot on the ground line as it
// runs without the wall (so on line 0's end) and the top the wall's height above it, every point beyond
// raised by the wall, every point inside as it lies without it; a section whose line 0 reaches the
// section's edge has none on that side. On a hillside each side has its own.
TEST(GroundShapes, AWallStandsWhereLine0EndsWithoutIt) {
  const struct {
    const char* what;
    GenRoadOptions options;
  } roads[] = {
      {"a wall 1.5 high beside a cut, the rock 0.1 under the ground", {.groundLift = 2.5, .rockAtStep = 0.1, .wall = 1.5}},
      {"a wall 0.8 high on a hillside with fill slopes and fine relief",
       {.groundLift = 1.0, .groundStep = 0.4, .fillSlopes = true, .relief = 0.5, .wall = 0.8, .hillside = 0.4}},
      {"a wall 2 high beside a cut in ground in layers on a bumpy ground, the ground stepping down beyond",
       {.groundLift = 4.0, .groundStep = 1.0, .bump = 0.1, .topsoil = 1, .unsuitable = 1, .soilDepth = 0.5,
        .stepHeight = -1.0, .stepAt = 16.0, .wall = 2.0}},
  };
  for (const auto& road : roads) {
    GenRoadOptions plainPlace = Road(road.options);
    plainPlace.wall = 0.0;
    const GenRoad without(plainPlace);
    ASSERT_TRUE(without.Rebuild());
    const int theo = iSfDbGetCalcTheo(without.db());
    for (const double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(fmt::format("{}, heights {:+}", road.what, shift));
      GenRoadOptions o = Road(road.options);
      o.heightShift = shift;
      GenRoadOptions plainOptions = o;
      plainOptions.wall = 0.0;
      const GenRoad r(o), plain(plainOptions);
      ASSERT_TRUE(r.Rebuild());
      const double tol = shift > 0.0 ? 5e-4 : 5e-5;
      int walls = 0;
      const SfSection* p = pSfSectsGetFirst(pSfDbGetCrossSections(plain.db()));
      const SfSection* w = pSfSectsGetFirst(pSfDbGetCrossSections(without.db()));
      for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(r.db())); s && p && w;
           s = pSfSectGetNext(s), p = pSfSectGetNext(p), w = pSfSectGetNext(w)) {
        const std::vector<Pt> line0 = Points(pSfSectFindLine(w, lSfLayerIdMake(theo, 0)));
        ASSERT_FALSE(line0.empty());
        for (const double side : {-1.0, 1.0}) {
          const float end = o.hillside != 0.0 && side < 0.0 ? line0.front().x : line0.back().x;
          const bool onStep = o.stepHeight != 0.0 && std::abs(end) >= o.stepAt - 0.01 &&
                              std::abs(end) <= o.stepAt + o.stepWidth + 0.01;
          const bool stands = std::abs(end) < kReach - 1e-3 && !onStep;
          walls += stands ? 1 : 0;
          const double at = side * std::abs(end);
          for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
            if (iSfLayerIdGetKind(l->id) != kGroundKind) continue;
            SCOPED_TRACE(fmt::format("chainage {} ground line {}, side {}, line 0 ending at {}", s->chainage,
                                     iSfLayerIdGetNumber(l->id), side, end));
            // The side's points, with the wall and without it.
            std::vector<Pt> line = Points(l), flat = Points(pSfSectFindLine(p, l->id));
            for (std::vector<Pt>* v : {&line, &flat})
              std::erase_if(*v, [side](const Pt& q) { return q.x * side < 0.0; });
            // The wall's two points: the pair at one offset nearest line 0's end.
            size_t foot = line.size();
            for (size_t i = 0; i + 1 < line.size(); ++i)
              if (line[i].x == line[i + 1].x &&
                  (foot == line.size() || std::abs(line[i].x - at) < std::abs(line[foot].x - at)))
                foot = i;
            if (!stands) {
              // No wall: a pair at one offset by line 0's end is the ground's own step there.
              if (foot < line.size() && std::abs(line[foot].x - at) <= 0.01) {
                EXPECT_NEAR(std::abs(line[foot + 1].y - line[foot].y), std::abs(o.stepHeight), tol);
              }
              continue;
            }
            ASSERT_LT(foot, line.size());
            const float x = line[foot].x;
            EXPECT_NEAR(x, at, 1e-3);
            const double low = std::min(line[foot].y, line[foot + 1].y), high = std::max(line[foot].y, line[foot + 1].y);
            EXPECT_NEAR(low, Along(flat, x), tol);
            EXPECT_NEAR(high - low, o.wall, tol);
            // The rest point for point as without the wall (a grid point the wall rises from aside).
            std::vector<Pt> rest = line, before = flat;
            rest.erase(rest.begin() + static_cast<long>(foot), rest.begin() + static_cast<long>(foot) + 2);
            std::erase_if(before, [x](const Pt& q) { return q.x == x; });
            ASSERT_EQ(rest.size(), before.size());
            for (size_t i = 0; i < rest.size(); ++i) {
              ASSERT_EQ(rest[i].x, before[i].x);
              const bool beyond = rest[i].x * side > x * side;
              EXPECT_NEAR(rest[i].y, before[i].y + (beyond ? o.wall : 0.0), tol) << "at " << rest[i].x;
            }
          }
        }
      }
      EXPECT_GT(walls, 0);
    }
  }
}

// Every ground line of the road lies, at each of its points, higher than the same road's on a plain
// ground by `rise` of the point's offset.
template <typename Rise>
void ExpectRaisedBy(const GenRoad& road, const GenRoadOptions& plainOptions, Rise rise) {
  const GenRoad plain(plainOptions);
  const SfSection* p = pSfSectsGetFirst(pSfDbGetCrossSections(plain.db()));
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s && p;
       s = pSfSectGetNext(s), p = pSfSectGetNext(p))
    for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      if (iSfLayerIdGetKind(l->id) != kGroundKind) continue;
      const std::vector<Pt> line = Points(l), flat = Points(pSfSectFindLine(p, l->id));
      ASSERT_EQ(line.size(), flat.size());
      for (size_t i = 0; i < line.size(); ++i) {
        ASSERT_EQ(line[i].x, flat[i].x);
        EXPECT_NEAR(static_cast<double>(line[i].y) - flat[i].y, rise(line[i].x), 5e-5)
            << "chainage " << s->chainage << " ground line " << iSfLayerIdGetNumber(l->id) << " at " << line[i].x;
      }
    }
}

// A steep valley rises outward on both sides from where it starts, a ridge falls so, and a hillside
// falls across the whole section, the rock and the soil under the ground with them. Each rebuilds; in
// a steep valley whose sides rise nearly as steeply as the cut face (1:2.2 against 1:2) the face
// reaches the ground nowhere within the section in some sections, and line 0 ends at its edges.
TEST(GroundShapes, ValleysRidgesAndHillsidesRebuild) {
  const GenRoadOptions plain = Road({.groundLift = 1.5, .topsoil = 1, .unsuitable = 1, .soilDepth = 0.5});
  for (const double valley : {0.45, -0.45}) {
    SCOPED_TRACE(fmt::format("sides rising {} from 6.0", valley));
    GenRoadOptions o = plain;
    o.valley = valley;
    o.valleyFrom = 6.0;
    const GenRoad road(o);
    ASSERT_TRUE(road.Rebuild());
    ExpectRaisedBy(road, plain, [&](float x) { return valley * std::max(0.0, std::abs(x) - 6.0); });
    if (valley < 0.0) continue;
    int toTheEdges = 0;
    for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
      const std::vector<Pt> line0 = Points(pSfSectFindLine(s, lSfLayerIdMake(iSfDbGetCalcTheo(road.db()), 0)));
      toTheEdges += !line0.empty() && line0.front().x == -kReach && line0.back().x == kReach ? 1 : 0;
    }
    EXPECT_GT(toTheEdges, 0);
  }
  for (const double fall : {0.5, -0.33}) {
    SCOPED_TRACE(fmt::format("a hillside falling {}", fall));
    GenRoadOptions o = plain;
    o.hillside = fall;
    const GenRoad road(o);
    ASSERT_TRUE(road.Rebuild());
    ExpectRaisedBy(road, plain, [&](float x) { return -fall * x; });
  }
}

}  // namespace
