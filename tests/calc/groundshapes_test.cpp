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

// Each road, with every height raised by 1500 too: it rebuilds, and in every section each ground line
// steps by the height drawn going outward on both sides (the rock alone for a step of the rock, the
// other lines then holding one point at a vertical step's offset), and is its own mirror image.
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
  };
  for (const auto& road : roads)
    for (const double shift : {0.0, 1500.0}) {
      SCOPED_TRACE(fmt::format("{}, heights {:+}", road.what, shift));
      GenRoadOptions o = Road(road.options);
      o.heightShift = shift;
      const GenRoad r(o);
      ASSERT_TRUE(r.Rebuild());
      const bool rockAlone = o.rockStepHeight != 0.0;
      const double height = rockAlone ? o.rockStepHeight : o.stepHeight;
      const double at = rockAlone ? o.rockStepAt : o.stepAt;
      const float inner = static_cast<float>(at), outer = static_cast<float>(at + o.stepWidth);
      // Single precision at the heights, and over a face the ground's own slope (under 2, relief included).
      const double tol = (shift > 0.0 ? 5e-4 : 5e-5) + 2.0 * o.stepWidth;
      for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(r.db())); s; s = pSfSectGetNext(s))
        for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
          if (iSfLayerIdGetKind(l->id) != kGroundKind) continue;
          SCOPED_TRACE(fmt::format("chainage {} ground line {}", s->chainage, iSfLayerIdGetNumber(l->id)));
          const std::vector<Pt> line = Points(l);
          if (rockAlone && iSfLayerIdGetNumber(l->id) != kRockLine) {
            if (o.stepWidth == 0.0) {
              EXPECT_EQ(At(line, inner), 1);
            }
          } else {
            EXPECT_NEAR(Climb(line, inner, outer), height, tol);
            EXPECT_NEAR(Climb(line, -outer, -inner), -height, tol);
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
