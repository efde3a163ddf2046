#include "support/genroad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <fmt/format.h>

#include "calc/driver.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/gradings.h"
#include "design/landscaping.h"
#include "design/nrmparams.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/tunnelparam.h"
#include "foundation/linklist.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "vx2gr.h"

namespace vnt_test {
namespace {

constexpr float kHalfWidth = 30.0f;                // section reach to either side
constexpr int kBuildTrimGradingToRock = 0x200000;  // BUILDSETTINGS: line 2 kept only in the rock region

// One surface of a group: part code (negative on the left), width, outward slope.
struct Surf {
  int code;
  double width;
  double slope;
};

void Group(SfSurfGenList* list, int kind, int number, const std::vector<Surf>& surfaces, double length) {
  SfSurfGroup* g = pSfSurfGenInsertGroup(list, lSfLayerIdMake(kind, number));
  for (const Surf& s : surfaces) {
    SfSurface* surface = pSfSurfGroupAddSurface(g, s.code);
    pSfSurfaceAddPoint(surface, 0.0, s.width, s.slope);
    pSfSurfaceAddPoint(surface, length, s.width, s.slope);
  }
}

// A KORVA record of the layer over the whole road: one surface per side laid out by width and slope
// (width and slope method 0), the elevation given.
void Korva(SfKorvaGradings* korva, SfLayerId layer, double width, double slope, double elevation, double length) {
  SfKorvaGrading* g = pSfKorvaGradingAdd(korva, layer);
  for (DLinkList* side : {&g->left, &g->right}) {
    SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(side);
    for (double c : {0.0, length}) {
      SfKorvaGradingSect* at = pSfKorvaGradingSurfInsertSect(surf, c);
      at->widthOffset = at->beamSlope = kSfUndefinedD;
      at->widthCode = at->widthAlignId = -99999;
      at->widthMethod = at->slopeMethod = 0;
      at->width = width;
      at->slope = slope;
      at->elevation = elevation;
    }
  }
}

// A composed record (COMPOSEDTYPE 1) of the theoretical lines numbered.
void Composed(SfLayerNameList* names, SfLayerId id, int join, const std::vector<int>& members) {
  SfLayerName* rec = pSfLayerNamesNew(names, nullptr);
  vSfLayerNameSetId(rec, id);
  vSfLayerNameSetComposedType(rec, 1);
  vSfLayerNameSetKeepOpenSpaces(rec, 1);
  vSfLayerNameSetLayersJoin(rec, join);
  for (int number : members)
    pSfMassTypeLayerListAdd(pSfLayerNameGetLayers(rec))->id = lSfLayerIdMake(iSfLayerIdGetKind(id), number);
}

// One point of the ground lines: its offset, whether the bump raises it, on which side of each step and
// of the wall it lies, whether it is the rock line's alone (the outer end of a vertical step of the
// rock), and whether it is an end of the wall.
struct GroundPoint {
  float offset;
  bool bumped;
  bool pastStep;           // beyond the ground's step, going outward
  bool pastRockStep;       // beyond the rock's step, going outward
  bool rockOnly;
  bool pastWall = false;   // beyond the wall, going outward (its outer end too)
  bool wallEnd = false;    // an end of the wall: its heights lie between its neighbours'
};

// The width of the rock step's face.
double RockStepWidth(const GenRoadOptions& o) { return o.rockStepWidth >= 0.0 ? o.rockStepWidth : o.stepWidth; }

// The right half of the ground lines' points in offset order, outward from the centre: one every
// groundStep, and both ends of each step, the grid points on a step's offset or within its face left
// out. A vertical step's two ends lie at one offset, the inner end's height first. With wallAt (0 or
// more; not within 1 cm of a step's face) the wall's two ends at that offset, or at a grid point within
// 1 mm of it, every point beyond them raised by the wall.
std::vector<GroundPoint> RightHalf(const GenRoadOptions& o, double wallAt) {
  constexpr double kOnStep = 1e-3;    // a grid point this near a step's face or the wall gives way to it
  constexpr double kWallClear = 0.01;  // a wall this near a step's face is left out
  const int reach = static_cast<int>(std::lround(kHalfWidth / o.groundStep));
  const bool step = o.stepHeight != 0.0, rockStep = o.rockStepHeight != 0.0;
  const double rockWidth = RockStepWidth(o);
  const auto onFace = [](bool on, double at, double width, double offset, double clear) {
    return on && offset >= at - clear && offset <= at + width + clear;
  };
  std::vector<GroundPoint> right;
  for (int k = 1; k <= reach; ++k) {
    const float offset = static_cast<float>(o.groundStep * k);
    if (onFace(step, o.stepAt, o.stepWidth, offset, kOnStep) || onFace(rockStep, o.rockStepAt, rockWidth, offset, kOnStep))
      continue;
    right.push_back({offset, k % 2 != 0, step && offset > o.stepAt, rockStep && offset > o.rockStepAt, false});
  }
  for (const bool past : {false, true}) {
    if (step)
      right.push_back({static_cast<float>(o.stepAt + (past ? o.stepWidth : 0.0)), false, past,
                       rockStep && o.stepAt > o.rockStepAt, false});
    if (rockStep)
      right.push_back({static_cast<float>(o.rockStepAt + (past ? rockWidth : 0.0)), false, step && o.rockStepAt > o.stepAt,
                       past, past && rockWidth == 0.0});
  }
  std::stable_sort(right.begin(), right.end(),
                   [](const GroundPoint& a, const GroundPoint& b) { return a.offset < b.offset; });
  if (wallAt < 0.0 || onFace(step, o.stepAt, o.stepWidth, wallAt, kWallClear) ||
      onFace(rockStep, o.rockStepAt, rockWidth, wallAt, kWallClear))
    return right;
  auto at = std::find_if(right.begin(), right.end(), [&](const GroundPoint& p) { return p.offset >= wallAt - kOnStep; });
  if (at == right.end()) return right;
  if (at->offset <= wallAt + kOnStep) {
    // On a grid point: the wall rises from it.
    GroundPoint outer = *at;
    outer.pastWall = true;
    at = right.insert(at + 1, outer) + 1;
  } else {
    GroundPoint inner{static_cast<float>(wallAt), false, step && wallAt > o.stepAt, rockStep && wallAt > o.rockStepAt,
                      false, false, true};
    GroundPoint outer = inner;
    outer.pastWall = true;
    at = right.insert(at, {inner, outer}) + 2;
  }
  for (; at != right.end(); ++at) at->pastWall = true;
  return right;
}

// The points of the ground lines in offset order: the left half (with the wall at wallLeft) mirrored,
// the centre, the right half (with the wall at wallRight). A vertical step's inner end comes first on
// the right and so, mirrored, last on the left.
std::vector<GroundPoint> GroundPoints(const GenRoadOptions& o, double wallLeft, double wallRight) {
  const std::vector<GroundPoint> left = RightHalf(o, wallLeft), right = RightHalf(o, wallRight);
  std::vector<GroundPoint> out;
  out.reserve(left.size() + right.size() + 1);
  for (auto p = left.rbegin(); p != left.rend(); ++p) {
    out.push_back(*p);
    out.back().offset = -p->offset;
  }
  out.push_back({0.0f, false, false, false, false});
  out.insert(out.end(), right.begin(), right.end());
  return out;
}

// Terrain 3 m either side of the road height over a 1.3 km wave, rock 2.5 m to 4.5 m below it (with the
// default rock depth). The terrain falls across the section and rolls unevenly, unless the road is
// symmetric: then every ground line is even in the offset. A topsoil layer puts the terrain on line 21
// and the soil 0.3 (or topsoilThickness) lower; unsuitable soil lies on line 11 over the soil, which
// sinks 1.2 deeper within 10.5 of the centre. Ground in layers puts both tops on the ground (the
// unsuitable-soil top topsoilThickness under it when that is given) and the soil soilDepth under the
// ground, at least as deep as the topsoil. Fine relief adds bumps over a 2.5 m wavelength whose phase moves along the road. The rock never rises
// above 0.05 under the soil; with rockUnderSoil it follows the soil as it would lie without bumps, so
// that bumps and waves bring it to the surface in places. A steep valley or a ridge, a hillside and a
// step of the ground move the ground and everything under it alike; a step of the rock moves the rock
// alone (a step up only as far as the rock stays 0.05 under the soil, where a step of no height leaves
// the rock one point). With rockAtStep the rock follows the ground at that depth instead. The wall
// (wallLeft and wallRight, each below 0 for none) moves the ground and everything under it beyond it;
// its ends lie on the straight lines between their neighbours, where the ground lines run without it.
void Ground(SfSection* section, double chainage, const GenRoadOptions& o, double wallLeft, double wallRight) {
  const double base = 101.0 + o.heightShift + o.groundLift + 3.0 * std::sin(chainage / 200.0);
  const bool layered = o.soilDepth > 0.0;
  SfSectionLine* terrain = pSfSectAddLineSorted(section, lSfLayerIdMake(2, o.topsoil || layered ? 21 : 1));
  SfSectionLine* soil = terrain;
  if (o.topsoil || o.unsuitable || layered) soil = pSfSectAddLineSorted(section, lSfLayerIdMake(2, 1));
  SfSectionLine* unsuitable = o.unsuitable || layered ? pSfSectAddLineSorted(section, lSfLayerIdMake(2, 11)) : nullptr;
  SfSectionLine* rock = pSfSectAddLineSorted(section, lSfLayerIdMake(2, 6));
  // The soil's top and the soil itself under a ground at height g.
  const auto layers = [&](double g, float offset) {
    if (layered) {
      const double topsoil = std::max(o.topsoilThickness, 0.0);
      return std::pair{g - topsoil, g - std::max(o.soilDepth, topsoil)};
    }
    const double top = o.topsoil ? g - (o.topsoilThickness >= 0.0 ? o.topsoilThickness : 0.3) : g;
    return std::pair{top, unsuitable && std::abs(offset) <= 10.5f ? top - 1.2 : top};
  };
  // The terrain, the soil's top, the soil and the rock at a point.
  struct Heights {
    double terrain, top, under, rock;
  };
  const auto heightsAt = [&](const GroundPoint& p) {
    const float offset = p.offset;
    const double x = offset / 5.0;  // the wave's own measure, whatever the step
    const double across = o.symmetric ? std::abs(offset) : offset;
    const double rolling = o.symmetric ? base + 0.6 * std::sin(0.7 * std::abs(x) + chainage / 37.0)
                                       : base - 0.04 * offset + 0.6 * std::sin(0.7 * x + chainage / 37.0);
    const double shape = o.valley * std::max(0.0, std::abs(offset) - o.valleyFrom) - o.hillside * offset;
    const double even = rolling + shape + (p.pastStep ? o.stepHeight : 0.0) + (p.pastWall ? o.wall : 0.0);
    const double relief = o.relief * std::sin(2.0 * std::numbers::pi * across / 2.5 + chainage / 23.0);
    const double h = even + (p.bumped ? o.bump : 0.0) + relief;
    const auto [top, under] = layers(h, offset);
    const bool atStep = o.rockAtStep >= 0.0;
    const double wave = atStep ? 0.0 : o.rockWave * 0.5 * (1.0 + std::sin(across / 6.0 + chainage / 90.0));
    const double deep = atStep                   ? even - o.rockAtStep - std::max(o.rockStepHeight, 0.0)
                        : o.rockUnderSoil >= 0.0 ? layers(even, offset).second - o.rockUnderSoil
                                                 : even - o.rockDepth + std::cos(0.5 * x);
    const double rise = p.pastRockStep ? o.rockStepHeight : 0.0;
    const double r = std::min(deep - wave + std::max(rise, 0.0), under - 0.05) + std::min(rise, 0.0);
    return Heights{h, top, under, r};
  };
  // A point's heights as the lines keep them (single precision).
  const auto kept = [&](const GroundPoint& p) {
    const Heights h = heightsAt(p);
    const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return Heights{f(h.terrain), f(h.top), f(h.under), f(h.rock)};
  };
  const std::vector<GroundPoint> points = GroundPoints(o, wallLeft, wallRight);
  for (size_t i = 0; i < points.size(); ++i) {
    const GroundPoint& p = points[i];
    Heights at;
    if (p.wallEnd) {
      // Between the nearest points on either side that are no wall's ends, taken on the wall's side.
      size_t before = i, after = i;
      while (points[before].wallEnd) --before;
      while (points[after].wallEnd) ++after;
      GroundPoint a = points[before], b = points[after];
      a.pastWall = b.pastWall = p.pastWall;
      const Heights ha = kept(a), hb = kept(b);
      const double t = (static_cast<double>(p.offset) - a.offset) / (static_cast<double>(b.offset) - a.offset);
      const auto lerp = [t](double u, double v) { return u + (v - u) * t; };
      at = {lerp(ha.terrain, hb.terrain), lerp(ha.top, hb.top), lerp(ha.under, hb.under), lerp(ha.rock, hb.rock)};
    } else {
      at = heightsAt(p);
    }
    if (p.rockOnly) {
      // The other end of the rock's vertical step: none where the step has no height.
      GroundPoint other = p;
      other.pastRockStep = !other.pastRockStep;
      if (static_cast<float>(heightsAt(other).rock) != static_cast<float>(at.rock))
        pSfSectLineInsertPtValues(rock, nullptr, p.offset, static_cast<float>(at.rock), 0);
      continue;
    }
    pSfSectLineInsertPtValues(terrain, nullptr, p.offset, static_cast<float>(at.terrain), 0);
    if (soil != terrain) pSfSectLineInsertPtValues(soil, nullptr, p.offset, static_cast<float>(at.under), 0);
    if (unsuitable) pSfSectLineInsertPtValues(unsuitable, nullptr, p.offset, static_cast<float>(at.top), 0);
    pSfSectLineInsertPtValues(rock, nullptr, p.offset, static_cast<float>(at.rock), 0);
  }
}

// The wall's offset on the left and on the right in each section (each below 0 where there is none): the
// ends of line 0 of the road built without it in its plain placement, the right end's on both sides
// where the ground is mirrored; none where line 0 reaches the section's edge.
std::vector<std::pair<double, double>> WallOffsets(const GenRoadOptions& o) {
  std::vector<std::pair<double, double>> out(static_cast<size_t>(std::max(o.sections, 0)), {-1.0, -1.0});
  if (o.wall == 0.0) return out;
  GenRoadOptions plain = o;
  plain.wall = 0.0;
  plain.turn = 0.0;
  plain.start = {0.0, 0.0};
  plain.heightShift = 0.0;
  const GenRoad without(plain);
  if (!without.Rebuild()) return out;
  const SfLayerId line0 = lSfLayerIdMake(iSfDbGetCalcTheo(without.db()), 0);
  // An end's distance from the centre line on its own side, short of the section's edge.
  const auto inside = [](double offset, double side) {
    return offset * side > 0.0 && std::fabs(offset) < kHalfWidth - 1e-3 ? std::fabs(offset) : -1.0;
  };
  const bool mirrored = o.symmetric && o.hillside == 0.0;
  size_t i = 0;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(without.db())); s && i < out.size();
       s = pSfSectGetNext(s), ++i) {
    const SfSectionLine* l = pSfSectFindLine(s, line0);
    double first = -kHalfWidth, last = kHalfWidth;
    bool any = false;
    for (const SfSectionPoint* p = l ? pSfSectLineGetFirstPt(l) : nullptr; p; p = pSfSectPtGetNext(p)) {
      if (!boSfSectPtIsDefined(p)) continue;
      if (!any) first = p->offset;
      last = p->offset;
      any = true;
    }
    if (any) out[i] = {mirrored ? inside(last, 1.0) : inside(first, -1.0), inside(last, 1.0)};
  }
  return out;
}

}  // namespace

GenRoad::GenRoad(const GenRoadOptions& options) : db_(SfDbCreate()), options_(options) {
  const GenRoadOptions& o = options_;
  const double length = this->length();
  vSfDbSetCalcTheo(db_, o.theoKind);
  const int theo = iSfDbGetCalcTheo(db_);
  SfAlignLineSet* aligns = SfAlignCreateDefault();
  GrLine* centre = pSfAlignFindCentreLine(aligns);
  LiLineAddP2d(centre, nullptr, o.start);
  LiLineAddP2d(centre, nullptr, GeoPoint2d{o.start.x + length * std::cos(o.turn), o.start.y + length * std::sin(o.turn)});
  vSfAlignLineSetStartChain(centre, 0.0);
  vSfDbSetAlignLines(db_, aligns);

  // A vertical alignment rising and falling by 4 m every 2 km, on to the road's end or beyond it.
  SfVerLine* ver = SfVerLineCreate();
  for (double c = 0.0; c < length + 500.0; c += 500.0)
    pSfVerLineAddPoint(ver, c, 100.0 + o.heightShift + (static_cast<int>(c / 500.0) % 2 ? 4.0 : 0.0), 0.0, 0.0);
  iSfVerLineCalcCurves(ver);
  vSfDbSetCentreVerLine(db_, ver);

  SfDesign* design = SfDesignCreate();
  SfSurfGenList* list = SfSurfGenCreate();
  vSfDesignSetSurfGen(design, list);
  // The road surface: lanes and shoulders, then on each side a ditch (its bottom 4.01) and a cut face.
  // On the left the face (6.00) runs to the ground, its top the slope top the erosion protection lies
  // under; on the right it rises 3.0 to the slope top (6.00) and runs on to the ground (6.01), the
  // part the soil-cut plaster lies under. A symmetric road has the left face on both sides, or with
  // slope tops the right one, its top 1.0 up.
  std::vector<Surf> surface = {{-60000, kSfUndefinedD, 0.5},
                               {-40100, 1.5, -0.6},
                               {-10200, 1.0, -0.04},
                               {-10100, 3.5, -0.025},
                               {10100, 3.5, -0.025},
                               {10200, 1.0, -0.04},
                               {40100, 1.5, -0.6}};
  if (o.symmetric && o.slopeTops) {
    surface.insert(surface.begin(), Surf{-60100, kSfUndefinedD, 0.5});
    surface[1] = Surf{-60000, 2.0, 0.5};
    surface.push_back({60000, 2.0, 0.5});
    surface.push_back({60100, kSfUndefinedD, 0.5});
  } else if (o.symmetric) {
    surface.push_back({60000, kSfUndefinedD, 0.5});
  } else {
    surface.push_back({60000, 6.0, 0.5});
    surface.push_back({60100, kSfUndefinedD, 0.5});
  }
  // Fill slopes (7.01) falling 1:1.5 to the ground where the road lies above it.
  if (o.fillSlopes) {
    surface.insert(surface.begin(), Surf{-70100, kSfUndefinedD, -0.67});
    surface.push_back({70100, kSfUndefinedD, -0.67});
  }
  // A rock cut: beyond a ditch in rock a steep rock face (5.00) runs out of the rock before the cut
  // face goes on in the soil, from a bench where the rock bench table asks for one.
  if (o.rockCut) {
    const auto at = [&surface](SfCode code) {
      return std::find_if(surface.begin(), surface.end(), [code](const Surf& s) { return s.code == code; });
    };
    surface.insert(at(-40100), Surf{-50000, o.rockSlopeTop ? 1.0 : kSfUndefinedD, 3.0});
    surface.insert(at(40100) + 1, Surf{50000, o.rockSlopeTop ? 1.0 : kSfUndefinedD, 3.0});
    // With a rock slope top the face (5.00) rises 3.0 to it and the face beyond (5.01) runs on out of
    // the rock.
    if (o.rockSlopeTop) {
      surface.insert(at(-50000), Surf{-50100, kSfUndefinedD, 3.0});
      surface.insert(at(50000) + 1, Surf{50100, kSfUndefinedD, 3.0});
    }
  }
  Group(list, theo, 0, surface, length);
  // Lines 3 and 4 are the removal's own where topsoil or unsuitable soil is removed.
  if (!o.topsoil && !o.unsuitable) {
    Group(list, theo, 3, {{-10100, 4.5, -0.03}, {10100, 4.5, -0.03}}, length);
    Group(list, theo, 4, {{-10100, 5.0, -0.035}, {10100, 5.0, -0.035}}, length);
  }
  Group(list, theo, 40, {{-10100, 4.0, -0.03}, {10100, 4.0, -0.03}}, length);
  Group(list, theo, 100, {{-10100, 6.0, -0.02}, {10100, 6.0, -0.02}}, length);
  // Ditch layers: a left ditch (45) and two on the right (46, 47); a symmetric road has the left one's
  // mirror image as 46 and no 47.
  Group(list, theo, 45, {{-10100, 1.5, 0.0}, {-10200, 1.0, -0.3}}, length);
  if (o.symmetric) {
    Group(list, theo, 46, {{10100, 1.5, 0.0}, {10200, 1.0, -0.3}}, length);
  } else {
    Group(list, theo, 46, {{10100, 2.0, 0.0}, {10200, 1.0, -0.3}}, length);
    Group(list, theo, 47, {{10100, 2.5, -0.5}}, length);
  }
  // Pavement: one package over the whole road, a wearing course (50), a base (60) and a sub-base (70)
  // under the lanes and shoulders (0.05, 0.2 and 0.5, or the thicknesses asked for), the sub-base
  // thinner under the shoulders (0.3).
  SfPavement* pavement = SfPavementCreate();
  vSfDesignSetPavement(design, pavement);
  SfPavementSection* stretch = pSfPavementInsertSection(pavement, 0.0, 0);
  stretch->to = length;
  stretch->package = 1;
  // The same package where the subgrade is rock (deep cuts): without it those sections get no layers.
  SfPavementSection* rockStretch = pSfPavementInsertSection(pavement, 0.0, 1);
  rockStretch->to = length;
  rockStretch->package = 1;
  SfPavementPackage* package = pSfPavementAddPackage(pavement, 1);
  for (int code : {-10200, -10100, 10100, 10200}) {
    SfPavementSurface* surf = pSfPavementPackageAddSurface(package, code);
    for (double& t : surf->thickness) t = kSfUndefinedD;
    surf->thickness[0] = o.wearingCourse;
    surf->thickness[3] = o.baseCourse;
    surf->thickness[6] = std::abs(code) == 10100 ? o.subBase : o.subBaseShoulders;
  }
  // The sub-base runs out from its thicker part under the lanes gradually (a gradual-layer record at
  // the lane edges).
  for (int code : {-10100, 10100}) {
    SfPavementGradLayer* grad = pSfPavementPackageAddGradLayer(package, code);
    grad->extraWidth = 0.2;
    grad->gradient = -2.0;
    grad->transGradient = 0.5;
  }
  // Surface edges at the shoulders' outer ends (line 5), their lowest layer tied to the terrain and to
  // the special-grading line.
  for (int code : {-10200, 10200}) {
    if (!o.surfaceEdges) break;
    SfPavementSurfEdge* edge = pSfPavementPackageAddSurfEdge(package, code);
    edge->code = code < 0 ? 1 : 2;
    for (int i = 0; i < kSfPavementSlots; ++i) {
      edge->width[i] = 0.2;
      edge->slope[i] = 1.0;
    }
  }
  for (int side : {1, 2}) {
    if (!o.surfaceEdges) break;
    vSfPavementPackageSetUseSurfEdge(package, side, 1);
    vSfPavementPackageSetEdgeToTerrain(package, side, 1);
    vSfPavementPackageSetEdgeTerrSlope(package, side, 0.5);
    vSfPavementPackageSetEdgeToBlast(package, side, 1);
  }
  // KORVA special gradings: line 2 (the blast line) blastDepth below the road centre, 12.0 wide to each
  // side, and the base (layer 60) laid out 6.0 wide to each side, either left out when asked. Line 2
  // has no other source here: without its record the road has no blast line.
  if (o.korvaGradings && (o.blastLine || o.baseGrading)) {
    SfKorvaGradings* korva = SfKorvaGradingsCreate();
    vSfDesignSetKorvaGradings(design, korva);
    if (o.blastLine) Korva(korva, lSfLayerIdMake(theo, 2), 12.0, -0.03, o.blastDepth, length);
    if (o.baseGrading) Korva(korva, lSfLayerIdMake(theo, 60), 6.0, -0.03, kSfUndefinedD, length);
  }
  // A deep rock blast over the whole road, its bottom blastDepth under the road at the lanes' cross fall
  // (no width or slopes of its own), its points tied to the slope tops of both cut faces.
  if (o.deepRockBlast) {
    SfDeepRockBlasts* blasts = SfDeepRockBlastsCreate();
    SfDeepRockBlast* blast = pSfDeepRockBlastInsert(blasts, 0.0);
    blast->to = length;
    blast->type = 1;
    blast->depth = o.blastDepth;
    blast->width = blast->slopeLeft = blast->slopeRight = kSfUndefinedD;
    blast->code1 = -99999;
    blast->code2 = -60000;
    blast->code3 = 60000;
    blast->surface = 0;
    vSfDesignSetDeepRockBlasts(design, blasts);
  }
  // Soil-cut plasters plasterThickness thick on the right (both sides when symmetric), an erosion
  // protection package on the left (both sides when symmetric).
  if (o.plasters) {
    SfSoilCutPlasters* plasters = SfSoilCutPlastersCreate();
    SfSoilCutPlaster* plaster = pSfSoilCutPlasterInsert(plasters, 0.0);
    plaster->to = length;
    plaster->left = o.symmetric ? o.plasterThickness : kSfUndefinedD;
    plaster->right = o.plasterThickness;
    vSfDesignSetSoilCutPlasters(design, plasters);
  }
  if (o.erosion) {
    SfErosion* erosion = SfErosionInit();
    pSfDesignSetErosion(design, erosion);
    SfErosionPackage& protection = erosion->Packages().emplace_back();
    protection.SetA(0.5);
    protection.SetB(1.0);
    protection.SetLowSoilCut1(2.0);
    const bool given = o.protectionThickness >= 0.0;
    protection.SetLowSoilCut2(given ? o.protectionThickness : 0.2);
    protection.Heights().emplace_back(0.5, 10.0, given ? o.protectionThickness : 0.3,
                                      given ? o.protectionThickness : 0.5);
    erosion->LeftRanges().emplace_back(0.0, length);
    if (o.symmetric) erosion->RightRanges().emplace_back(0.0, length);
  }
  // Rock benches 1.0 wide on both sides wherever the rock face is high enough to call for one.
  if (o.rockCut) {
    SfRockBenches* benches = SfRockBenchesCreate();
    for (SLinkList* side : {pSfRockBenchesGetLeft(benches), pSfRockBenchesGetRight(benches)}) {
      SfRockBench* bench = pSfRockBenchInsert(side, 0.0);
      bench->to = length;
      bench->minWidth = 1.0;
      bench->addWidth = 0.0;
      bench->minHeight = 0.5;
      bench->slope = 3.0;
    }
    vSfDesignSetRockBenches(design, benches);
  }
  // Minimum ditch depths over the whole road, the same on both sides.
  if (o.minDitch > 0.0) {
    SfMinDitchDepths* depths = SfMinDitchDepthsCreate();
    SfMinDitchDepth* e = pSfMinDitchDepthInsert(depths, 0.0);
    e->to = length;
    e->left = e->right = o.minDitch;
    vSfDesignSetMinDitchDepths(design, depths);
  }
  // Topsoil removed under the road and its slopes, in cut and in fill, its criteria on.
  if (o.topsoil) {
    SfTopsoilRemovals* removals = SfTopsoilRemovalsCreate();
    const double range[2] = {0.0, length};
    vSfTopsoilRemovalSet(pSfTopsoilRemovalInsert(removals, 0.0), range, o.topsoil, o.topsoil, -0.5, -0.5, 1,
                         kSfUndefinedD, kSfUndefinedD);
    vSfDesignSetTopsoilRemovals(design, removals);
  }
  if (o.unsuitable) {
    SfUnsuitableSoils* soils = SfUnsuitableSoilsCreate();
    const double range[2] = {0.0, length};
    vSfUnsuitableSoilSet(pSfUnsuitableSoilInsert(soils, 0.0), range, o.unsuitable);
    vSfDesignSetUnsuitableSoils(design, soils);
  }
  // Superstructure mode 1 lays the pavement layers from line 0 and closes them with stone slopes; the
  // corridor line goes on from line 5 along the excavation slope.
  vSfDesignSetSuperstructMode(design, o.superstructure);
  if (o.superstructure == 1) {
    SfExcavSlopes* slopes = SfExcavSlopesCreate();
    SfExcavSlope* e = pSfExcavSlopeInsert(slopes, 0.0);
    e->to = length;
    e->stoneSideLeft = e->stoneSideRight = o.stoneSlope;
    e->stoneIntermedLeft = e->stoneIntermedRight = o.stoneIntermedSlope;
    e->excavLeft = e->excavRight = o.excavSlope;
    vSfDesignSetExcavSlopes(design, slopes);
  }
  // Curbs: the branch chain of the coded road parameters, laid out from the road's edge before its
  // ditch, holds one item on each side that rises 0.15 at the same offset.
  if (o.curbs) {
    SfNrmParams* nrm = SfNrmParamsCreate();
    for (int side : {1, 2}) {
      SfNrmBrChain* chain = pSfNrmParamsAddBrChain(nrm);
      chain->number = side;
      chain->chainage = 0.0;
      auto* rise = static_cast<SfNrmBrChainItem*>(pSLinkAddObj(&chain->items, nullptr, nullptr));
      *rise = SfNrmBrChainItem{{nullptr}, 0.15, 0.0, iSfNrmCodeIndex('Z')};
    }
    vSfDbSetNrmParams(db_, nrm);
  }
  // Landscaping from 20.0 (or the start asked for) out on each side: a bank 2.0 wide rising 0.5, then
  // 2.0 falling 0.5.
  SfLandscapings* landscapings = SfLandscapingsCreate();
  vSfDesignSetLandscapings(design, landscapings);
  for (DLinkList* side : {&landscapings->left, &landscapings->right})
    for (double c : {0.0, length}) {
      SfLandscaping* e = pSfLandscapingAppend(landscapings, side);
      vSfLandscapingSet(e, c, 0, 3, o.landscapingStart);
      vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), 0, 2.0, 0.5);
      vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), 0, 2.0, -0.5);
    }
  // A closed ditch (41) under the road, its points relative to the design height.
  SfClosedDitches* ditches = SfClosedDitchesCreate();
  vSfDesignSetClosedDitches(design, ditches);
  SfClosedDitch* ditch = pSfClosedDitchAdd(ditches, lSfLayerIdMake(iSfDbGetCalcTheo(db_), 41));
  for (double c : {0.0, length}) {
    SfClosedDitchSect* at = pSfClosedDitchInsertSect(ditch, c);
    vSfClosedDitchSectSetElevMode(at, 2);
    for (auto [distance, elevation] : {std::pair{-2.0, -2.0}, {-1.0, -3.0}, {1.0, -3.0}, {2.0, -2.0}}) {
      SfClosedDitchPt* p = pSfClosedDitchSectAppendPt(at);
      p->distance = distance;
      p->elevation = elevation;
    }
  }
  // Every BUILDSETTINGS bit on but the trim of the special-grading line to the rock region, so that
  // line 2 and the second pavement stage stand in every section, not only where line 2 lies in rock.
  vSfDesignSetBuildSetting(design, kBuildTrimGradingToRock, 0);
  vSfDbSetDesign(db_, design);

  SfLayerNameList* names = SfLayerNamesCreate();
  vSfDbSetLayerNames(db_, names);
  pSfLayerNamesSetName(names, lSfLayerIdMake(theo, 30), "Tunnel");
  pSfLayerNamesSetName(names, lSfLayerIdMake(theo, 31), "Tunnel outline");
  // The simpler corridor line of kind 3 goes on along line 5 when the names hold it.
  if (theo == 3) pSfLayerNamesSetName(names, lSfLayerIdMake(theo, 5), "Surface edge");
  // Composed mass layers: the ditch lines 45 and 46 joined end to end (80), and the upper outline of
  // the pavement layers 50 and 70 (81).
  Composed(names, lSfLayerIdMake(theo, kGenRoadComposedJoined), 2, {45, 46});
  Composed(names, lSfLayerIdMake(theo, kGenRoadComposedOutline), 1, {50, 70});

  // The tunnel over the middle fifth of the road.
  SfTunnelParamData* params = SfTunnelParamDataCreate();
  for (int number : {30, 31}) {
    SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(params, lSfLayerIdMake(theo, number));
    SfTunnelParamRange* range = pSfTunnelParamRangeAddAt(layer, 0.4 * length);
    range->to = 0.6 * length;
    vSfTunnelParamRangeSetType(range, 4);
    vSfTunnelParamRangeSetRoadPCodes(range, lIntRangeMake(-10100, 10100));
    vSfTunnelParamRangeSetInfo(range, SfTunnelParamInfoCreate());
  }
  vSfDbSetTunnelParamData(db_, params);
  vSfDbSetTunnelMode(db_, 2);
  vSfDbSetCalcMode(db_, 0);  // the design data as given, not generated from coded parameters

  const std::vector<std::pair<double, double>> walls = WallOffsets(o);
  SfSectionSet* set = SfSectsCreate();
  for (int i = 0; i < o.sections; ++i) {
    const double chainage = o.spacing * (i + 0.5);
    SfSection* section = pSfSectsAddSection(set, nullptr, chainage);
    section->leftWidth = section->rightWidth = kHalfWidth;
    boSfSectPlaceOnLine(section, centre, nullptr);
    Ground(section, chainage, o, walls[static_cast<size_t>(i)].first, walls[static_cast<size_t>(i)].second);
  }
  vSfDbSetCrossSections(db_, set);
}

GenRoad::~GenRoad() { vSfDbDelete(db_); }

bool GenRoad::Rebuild() const {
  return iSfCalcSectionsRebuild(db_, nullptr, pSfDbGetAlignLines(db_), nullptr) == 1;
}

SfSection* GenRoad::SectionAt(double chainage) const {
  SfSection* best = nullptr;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_)); s; s = pSfSectGetNext(s))
    if (!best || std::fabs(s->chainage - chainage) < std::fabs(best->chainage - chainage)) best = s;
  return best;
}

std::string GenRoad::LinesAt(double chainage) const {
  const int theo = iSfDbGetCalcTheo(db_);
  std::string out;
  SfSection* best = SectionAt(chainage);
  if (!best) return out;
  for (SfSectionLine* l = pSfSectGetFirstLine(best); l; l = pSfSectLineGetNext(l))
    if (iSfLayerIdGetKind(l->id) == theo) out += fmt::format(" {}", iSfLayerIdGetNumber(l->id));
  return out;
}

std::string GenRoad::Describe(double chainage) const {
  const SfSection* s = SectionAt(chainage);
  if (!s) return {};
  std::string out = fmt::format("chainage {}\n", s->chainage);
  for (const bool computed : {true, false})
    for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      if ((iSfLayerIdGetKind(l->id) == iSfDbGetCalcTheo(db_)) != computed) continue;
      out += fmt::format("{}line {}:", computed ? "" : "ground ", iSfLayerIdGetNumber(l->id));
      for (const SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p))
        out += boSfSectPtIsDefined(p) ? fmt::format(" ({:.4f},{:.4f},{})", p->offset, p->height, iSfSectPtGetCode(p))
                                      : fmt::format(" ({:.4f},gap)", p->offset);
      out += "\n";
    }
  return out;
}

std::vector<long> GenRoad::Holding(const std::vector<int>& numbers) const {
  const int theo = iSfDbGetCalcTheo(db_);
  std::vector<long> counts(numbers.size(), 0);
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_)); s; s = pSfSectGetNext(s))
    for (size_t i = 0; i < numbers.size(); ++i) {
      const SfSectionLine* l = pSfSectFindLine(s, lSfLayerIdMake(theo, numbers[i]));
      if (l && iSfSectLineCountPts(l) > 1) ++counts[i];
    }
  return counts;
}

std::pair<long, long> GenRoad::Computed() const {
  const int theo = iSfDbGetCalcTheo(db_);
  long lines = 0, points = 0;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_)); s; s = pSfSectGetNext(s))
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
      if (iSfLayerIdGetKind(l->id) == theo) {
        ++lines;
        points += iSfSectLineCountPts(l);
      }
  return {lines, points};
}

}  // namespace vnt_test
