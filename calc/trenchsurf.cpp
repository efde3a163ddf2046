// The trench surfaces of a pipe-trench run in the design data's calculated surface generation.
#include "calc/trenchsurf.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "calc/owners.h"
#include "calc/regions.h"
#include "calc/trenchoutline.h"
#include "calc/trenchwidth.h"
#include "design/design.h"
#include "design/ditchparam.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionindex.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Fills the trench, foundation and backfill surface groups of a design, station by station along
// the centre line. A pass sets up the groups and default walls, then for each station settles the
// reference level, walls, bottom and backfill, and thins the points at the end. Wall design types
// above 1 take two passes: the first records on which sides the trench is deep, the flags are
// smoothed, and the second picks the wall slopes from them. The passes share the stations in the
// context and may fill in levels there. Points are inserted by chainage, so spans reaching far
// ahead can be written before the stations they cover.
constexpr double kUndef = -99999.0;
constexpr double kSectionReach = 0.001;      // a station's section lies this near its chainage
constexpr double kRefHeightsFrom = 1000.0;   // reference heights start this far before the centre line
constexpr double kRefHeightsTo = 100000.0;   // and reach to this chainage
constexpr double kDeepFlagReach = 0.0001;    // a deep flag this near a chainage is the one there
constexpr double kProjectReach = 1.0;        // reach of the projection onto the offset centre line
constexpr double kSmallAngle = 0.01;         // below this the walls are not adjusted
constexpr double kSmallestFactor = 1e-6;     // a factor not above this counts as a failed lookup
constexpr double kVerticalSlope = 9999.0;    // a wall slope standing for vertical
constexpr double kUnsetLevel = 99999998.9;   // a lowest level at or above this is still unset
constexpr double kSmoothSlack = 0.0001;      // runs shorter than the length plus this are flipped

// The test is false for NaN as well, so such a value counts as undefined.
bool Defined(double v) { return v > -99998.0; }

SfLayerId TheoLayer(int number) { return lSfLayerIdMake(1, number); }

// Whether (offset, level) lies in rock in the section.
bool InRock(const SfCalcContext* c, const SfSection* section, double offset, double level) {
  if (!section || !c->db) return false;
  return iSfXsBuildClassifyPointAt(section, iSfDbGetCalcPhys(c->db), pSfDbGetLayerNames(c->db),
                                   GeoPoint2d{offset, level}) == kSfClassRock;
}

// A point behind the points already at its chainage, so points come in the order they are written.
// The second point at a chainage starts a jump: it holds the values from the chainage on.
SfSurfPoint* AddPointInOrder(SfSurface* s, double chainage, double width, double slope) {
  if (!s) return nullptr;
  // Found from the end: the stations come in chainage order, so this is a step or two.
  SfSurfPoint* before = nullptr;
  for (SfSurfPoint* p = pSfSurfaceLastPoint(s); p && p->chainage > chainage; p = pSfSurfPointPrev(p)) before = p;
  SfSurfPoint* prev = before ? pSfSurfPointPrev(before) : pSfSurfaceLastPoint(s);
  SfSurfPoint* p = pSfSurfaceNewPoint(s, before);
  if (!p) return nullptr;
  vSfSurfPointSet(p, chainage, width, slope);
  // The comparison is exact: points a hair apart stay ordinary points and start no jump.
  if (prev && prev->chainage == chainage) vSfSurfPointSetJump(p, 1);
  return p;
}

void EndSurfaces(SfSurfGroup* g, double x, std::initializer_list<int> majors) {
  for (int m : majors) vSfCalcEndSurfaces(g, x, m);
}

// The walls of a pass from the centre line's start chainage by WALLDESIGNTYPE; the rock bench width.
double WriteWalls(const SfCalcContext* c, SfSurfGroup* a, double c0, int pass, bool* vertical) {
  const SfDitchParam* dp = c->ditchParams;
  *vertical = false;
  if (dp->wallDesignType == 1) {
    // The lower wall is just wide enough to rise to the limit: a limit of 3 at slope 2 gives 1.5.
    // From there 6.02 goes on at the deep slope.
    vSfCalcAddSurfaceSpan(a, 6, 1, c0, dp->deepDitchLimit / dp->slopeWall, dp->slopeWall);
    vSfCalcAddSurfaceSpan(a, 6, 2, c0, kUndef, dp->slopeWallDeep);
    vSfCalcAddSurfaceSpan(a, 5, 1, c0, kUndef, dp->slopeWallRock);
    return dp->rockBenchWidth;
  }
  // The first pass of type 3 stands the walls vertical and tells the caller so, for the bottom
  // widths; its second pass takes the plain walls below. A bench width of 0 leaves the bench lists
  // empty.
  if (dp->wallDesignType == 3 && pass == 1) {
    vSfCalcAddSurfaceSpan(a, 6, 1, c0, kUndef, kVerticalSlope);
    vSfCalcAddSurfaceSpan(a, 5, 1, c0, kUndef, kVerticalSlope);
    *vertical = true;
    return 0.0;
  }
  vSfCalcAddSurfaceSpan(a, 6, 1, c0, kUndef, dp->slopeWall);
  vSfCalcAddSurfaceSpan(a, 5, 1, c0, kUndef, dp->slopeWallRock);
  return dp->rockBenchWidth;
}

// Of the nearest stations before and after the index that met something, the nearer (the later on a
// tie); null when neither exists.
const SfCalcStation* NearestMet(const std::vector<SfCalcStation>& st, const std::vector<int>& before,
                                const std::vector<int>& after, int index) {
  const int b = before[static_cast<size_t>(index)], a = after[static_cast<size_t>(index)];
  // An index of -1 means nothing was met on that side, so the other side is taken whatever its
  // distance.
  if (b < 0 || a < 0) return b >= 0 ? &st[static_cast<size_t>(b)] : a >= 0 ? &st[static_cast<size_t>(a)] : nullptr;
  const double x = st[static_cast<size_t>(index)].chainage;
  return x - st[static_cast<size_t>(b)].chainage < st[static_cast<size_t>(a)].chainage - x ? &st[static_cast<size_t>(b)]
                                                                                          : &st[static_cast<size_t>(a)];
}

// The same designs as DesignFlat in the outline code. Both decide the slope of surface 1.90, so
// the two sets must be changed together.
bool DesignFillsOrFlat(int design) { return design == 1 || design == 3 || design == 4; }

}  // namespace

bool boSfCalcIsTrenchLayer(SfLayerId layerId) {
  const int kind = iSfLayerIdGetKind(layerId);
  const int number = iSfLayerIdGetNumber(layerId);
  return (kind == 1 || kind == 3) && number >= kSfTrenchLayer && number <= kSfBackfillLayer;
}

// ---- surface points ----

void vSfCalcAddRefHeight(SfSurfGroup* group, double chainage, double height) {
  SfSurfRefHeights* list = pSfSurfGroupGetRefHeights(group);
  if (!list) return;
  // Behind every entry whose chainage is not greater, found from the end: the stations come in order.
  SfSurfRefHeight* before = nullptr;
  for (SfSurfRefHeight* e = pSfSurfRefHeightsLast(list); e && e->chainage > chainage; e = pSfSurfRefHeightPrev(e))
    before = e;
  SfSurfRefHeight* e = pSfSurfRefHeightsNewBefore(list, before);
  if (!e) return;
  vSfSurfRefHeightSetChainage(e, chainage);
  vSfSurfRefHeightSetHeight(e, static_cast<float>(height));
}

// A surface comes into being with its first point, so a number never written is missing from the
// group. The loop that ends surfaces relies on that to stop.
SfSurfPoint* pSfCalcAddSurfacePoint(SfSurfGroup* group, SfCode code, double chainage, double width, double slope) {
  if (!group) return nullptr;
  SfSurface* s = pSfSurfGroupFindSurface(group, code);
  if (!s) s = pSfSurfGroupAddSurface(group, code);
  return AddPointInOrder(s, chainage, width, slope);
}

void vSfCalcAddSurfacePointSide(SfSurfGroup* group, int major, int middle, int side, double chainage, double width,
                                double slope) {
  if (side == 0 || side == 1) pSfCalcAddSurfacePoint(group, iSfCodeMake2Side(major, middle, 1), chainage, width, slope);
  if (side == 0 || side == 2) pSfCalcAddSurfacePoint(group, iSfCodeMake2Side(major, middle, 2), chainage, width, slope);
}

// Two points with the same values, one at the chainage and one at the far end. Points of later
// stations are inserted in front of the far one.
void vSfCalcAddSurfaceSpan(SfSurfGroup* group, int major, int middle, double chainage, double width, double slope) {
  vSfCalcAddSurfacePointSide(group, major, middle, 0, chainage, width, slope);
  vSfCalcAddSurfacePointSide(group, major, middle, 0, kSfSpanEnd, width, slope);
}

// Ends the unbroken run of middle numbers beginning at from; the first number missing from the
// group stops the loop, so numbers after a gap are not touched. A surface already undefined at the
// chainage, or starting after it, is passed over.
void vSfCalcEndSideSurfaces(SfSurfGroup* group, double chainage, int major, int side, int from) {
  if (!group || from < 1) return;
  for (int bb = from; bb <= 99; ++bb) {
    SfSurface* s = pSfSurfGroupFindSurface(group, iSfCodeMake2Side(major, bb, side));
    if (!s) return;
    SfSurfPoint* last = pSfSurfaceLastPoint(s);
    while (last && last->chainage > chainage) last = pSfSurfPointPrev(last);
    if (!last || !boSfSurfPointHasValue(last)) continue;
    const double width = last->width, slope = last->slope, at = last->chainage;
    // Repeats the last values just short of the chainage, so they hold right up to the end. When
    // the last point is that near already, only the undefined point is added, and it becomes a
    // jump if both share the chainage.
    if (chainage - kSfEndStep > at) AddPointInOrder(s, chainage - kSfEndStep, width, slope);
    AddPointInOrder(s, chainage, kUndef, kUndef);
  }
}

void vSfCalcEndSurfaces(SfSurfGroup* group, double chainage, int major) {
  vSfCalcEndSideSurfaces(group, chainage, major, 1, 1);
  vSfCalcEndSideSurfaces(group, chainage, major, 2, 1);
}

void vSfCalcTidyGroup(SfSurfGroup* group) {
  if (!group) return;
  vSfSurfGroupThinPoints(group, 0.001, 0.0001);
  vSfSurfRefHeightsThin(&group->refHeights);
}

// ---- values of a station ----

double dSfCalcWallSlope(const SfCalcContext* context, bool deep) {
  if (!context || !context->ditchParams) return 0.0;
  return deep ? context->ditchParams->slopeWallDeep : context->ditchParams->slopeWall;
}

double dSfCalcFoundation(const SfCalcContext* context, const SfCalcStation* station, const SfSection* section) {
  if (!context || !context->ditchParams || !station) return 0.0;
  // Rock is judged at the station's lowest point, where the foundation lies, not at the reference
  // offset.
  const bool rock = InRock(context, section, station->lowestOffset, station->lowest);
  return SfDitchParamFoundationForPipe(context->ditchParams->foundationForPipeDim, station->dimension, rock ? 1 : 0);
}

// Scans outward from one index and never returns the station at the index itself. The strict
// comparison gives a tie to the later station, as in NearestMet.
SfCalcStation* pSfCalcNearestMetStation(SfCalcContext* context, int index) {
  if (!context) return nullptr;
  std::vector<SfCalcStation>& st = context->stations.stations;
  if (index < 0 || index >= static_cast<int>(st.size())) return nullptr;
  SfCalcStation* before = nullptr;
  for (int i = index - 1; i >= 0 && !before; --i)
    if (st[i].met) before = &st[i];
  SfCalcStation* after = nullptr;
  for (int i = index + 1; i < static_cast<int>(st.size()) && !after; ++i)
    if (st[i].met) after = &st[i];
  if (!before || !after) return before ? before : after;
  const double x = st[index].chainage;
  return x - before->chainage < after->chainage - x ? before : after;
}

SfSection* pSfCalcSectionNear(const SfSectionSet* set, double chainage, double tolerance) {
  if (!set) return nullptr;
  SfSection* next = pSfSectsFindFrom(set, chainage);
  // With no section at or after the chainage, the last one in the set is the only candidate. On
  // equal distance the later section wins, and the tolerance itself is already too far.
  SfSection* prev = next ? pSfSectGetPrev(next) : pSfSectsGetLast(set);
  SfSection* best = nullptr;
  if (prev) best = prev;
  if (next && (!best || next->chainage - chainage <= chainage - best->chainage)) best = next;
  return best && std::fabs(best->chainage - chainage) < tolerance ? best : nullptr;
}

// Folds, caps, then takes the cosine: 170 degrees folds to -10 and gives 0.985, and with a cap of
// 5 degrees it gives 0.996. Angles under 0.01 radians give exactly 1, and a cosine near 0, as at a
// cap of 90 degrees, also falls back to 1 so that dividing by the factor stays possible.
double dSfCalcSkewFactorOfAngle(double angle, double maxAngleDegrees) {
  // The crossing of two lines is the same whichever way either runs: fold into a half turn.
  double a = dGeoAngleDiff(angle, 0.0);
  if (a > std::numbers::pi / 2.0) a -= std::numbers::pi;
  if (a < -std::numbers::pi / 2.0) a += std::numbers::pi;
  const double cap = std::fabs(maxAngleDegrees) * std::numbers::pi / 180.0;
  a = std::clamp(a, -cap, cap);
  if (std::fabs(a) < kSmallAngle) return 1.0;
  const double f = std::cos(a);
  return f > kSmallestFactor ? f : 1.0;
}

double dSfCalcSkewFactor(const SfCalcContext* context, const SfSection* section, double offset) {
  if (!context || !context->offsetCentreLine || !section || !context->ditchParams) return 1.0;
  GeoPoint2d p;
  vSfSectGetPlanPoint(section, offset, &p);
  double chain = 0.0;
  if (!boSfAlignLineGetChainAtPoint(context->offsetCentreLine, p, kProjectReach, nullptr, &chain)) return 1.0;
  GeoPoint2d on;
  double dir = 0.0;
  if (!boSfAlignLineGetPointAtChain(context->offsetCentreLine, chain, &on, &dir)) return 1.0;
  // The direction square to the section. Adding or subtracting the right angle makes no
  // difference, because the factor folds the angle into a half turn.
  const double square = section->direction + section->skew + std::numbers::pi / 2.0;
  return dSfCalcSkewFactorOfAngle(dGeoAngleDiff(dir, square), context->ditchParams->offsetClAdjustMaxAngle);
}

// ---- deep flags ----

bool boSfCalcDeepFlagAt(const std::vector<SfCalcDeepFlag>& flags, double chainage) {
  // The last entry at or before the chainage (with the reach), found by a binary search.
  auto it = std::upper_bound(flags.begin(), flags.end(), chainage + kDeepFlagReach,
                             [](double c, const SfCalcDeepFlag& f) { return c < f.chainage; });
  // An entry within the reach wins over the last one before: the first within reach of the chainage.
  auto near = std::lower_bound(flags.begin(), flags.end(), chainage - kDeepFlagReach,
                               [](const SfCalcDeepFlag& f, double c) { return f.chainage < c; });
  // The flags must be sorted by chainage. With 0 at 10 and 1 at 20, chainage 15 gives shallow,
  // 19.99995 and 25 give deep, and anything before the first flag gives shallow.
  if (near != flags.end() && std::fabs(near->chainage - chainage) <= kDeepFlagReach) return near->deep != 0;
  if (it == flags.begin()) return false;
  return std::prev(it)->deep != 0;
}

void vSfCalcDeepFlags(const SfCalcContext* context, const SfSection* trial, std::vector<SfCalcDeepFlag>* left,
                      std::vector<SfCalcDeepFlag>* right) {
  if (!context || !context->ditchParams || !trial) return;
  const SfSectionLine* line = pSfSectFindLine(trial, TheoLayer(kSfTrenchLayer));
  for (int side = 1; side <= 2; ++side) {
    std::vector<SfCalcDeepFlag>* list = side == 1 ? left : right;
    if (!list) continue;
    double rise = 0.0;
    const SfSectionPoint* p = line ? pSfSectLineFindCode(line, iSfCodeMake2Side(6, 1, side)) : nullptr;
    // Adds up the rise from each soil wall point to the next one outward, and stops where major
    // number 6 ends. Without a trench line the rise stays 0 and the side counts as shallow.
    for (; p; p = pSfSectPtStepOut(p, side)) {
      if (iSfCodeGetMajor(iSfSectPtGetCode(p)) != 6) break;
      const SfSectionPoint* inner = pSfSectPtStepIn(p, side);
      if (inner && boSfSectPtIsDefined(p) && boSfSectPtIsDefined(inner)) rise += p->height - inner->height;
    }
    list->push_back({trial->chainage, static_cast<uint8_t>(rise > context->ditchParams->deepDitchLimit ? 1 : 0)});
    const size_t n = list->size();
    // Of three equal flags in a row the middle one goes. The first and last of a run stay, which
    // is all the smoothing needs to measure its length.
    if (n >= 3 && (*list)[n - 1].deep == (*list)[n - 2].deep && (*list)[n - 2].deep == (*list)[n - 3].deep)
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(n - 2));
  }
}

// Flips the shortest run below the minimum, then measures afresh, because the flip has merged it
// with its neighbours. A run also gets half the gap on each side: deep at 20 and 22 between
// shallow flags at 10 and 30 measures 2 + 5 + 4 = 11, so a minimum of 12 flips it and one of 10
// does not. A minimum of 0 or less switches smoothing off.
void vSfCalcSmoothDeepFlags(std::vector<SfCalcDeepFlag>* flags, double minLength) {
  if (!flags || !(minLength > 0.0) || flags->size() < 2) return;
  std::vector<SfCalcDeepFlag>& f = *flags;
  // Every flip joins the run with its neighbours, so the runs shrink by at least one per round.
  for (;;) {
    size_t bestFirst = 0, bestLast = 0;
    double bestLength = 0.0;
    bool found = false;
    for (size_t i = 0; i < f.size();) {
      size_t j = i;
      while (j + 1 < f.size() && f[j + 1].deep == f[i].deep) ++j;
      if (i == 0 && j + 1 == f.size()) break;  // a single run never qualifies
      double length = f[j].chainage - f[i].chainage;
      if (i > 0) length += (f[i].chainage - f[i - 1].chainage) / 2.0;
      if (j + 1 < f.size()) length += (f[j + 1].chainage - f[j].chainage) / 2.0;
      if (length < minLength + kSmoothSlack && (!found || length < bestLength)) {
        found = true;
        bestLength = length;
        bestFirst = i;
        bestLast = j;
      }
      i = j + 1;
    }
    if (!found) return;
    for (size_t k = bestFirst; k <= bestLast; ++k) f[k].deep = f[k].deep ? 0 : 1;
  }
}

// ---- rock benches ----

void vSfCalcSetRockBenches(SfCalcContext* context, double c0, double width) {
  if (!context || !context->design) return;
  // When the design's own surface generation has a group for layer number 0, its benches are left
  // as they are.
  if (pSfSurfGenFindGroup(pSfDesignGetSurfGen(context->design), TheoLayer(0))) return;
  SfRockBenches* old = pSfDesignGetRockBenches(context->design);
  vSfRockBenchesDelete(&old);
  SfRockBenches* benches = SfRockBenchesCreate();
  // Set even when creation failed, so the design does not keep a pointer to the deleted benches. A
  // second pass replaces the benches of the first in the same way.
  vSfDesignSetRockBenches(context->design, benches);
  if (!benches || boGeoEqual(width, 0.0)) return;
  for (SLinkList* list : {pSfRockBenchesGetLeft(benches), pSfRockBenchesGetRight(benches)}) {
    SfRockBench* b = pSfRockBenchInsert(list, c0);
    if (!b) continue;
    b->to = kSfSpanEnd;
    b->minWidth = width;
  }
}

// ---- a pass ----

void vSfCalcSurfGenPass(SfCalcContext* context, SfSurfGenList* list, std::vector<SfCalcDeepFlag>* left,
                        std::vector<SfCalcDeepFlag>* right, int pass) {
  // Pass 0 neither records nor reads deep flags, pass 1 records them from its trial sections, and
  // pass 2 reads them. Defaults for the whole line come first and station values are added on top;
  // the closing backfill spans and the thinning come after the loop.
  if (!context || !list || !context->ditchParams) return;
  const SfDitchParam* dp = context->ditchParams;
  SfSurfGroup* a = pSfSurfGenAddGroup(list, TheoLayer(kSfTrenchLayer));
  SfSurfGroup* cg = pSfSurfGenAddGroup(list, TheoLayer(kSfBackfillLayer));
  SfSurfGroup* b = pSfSurfGenAddGroup(list, TheoLayer(kSfFoundationLayer));
  // Adding a group may move the others in the list, never free them: look them up again.
  a = pSfSurfGenFindGroup(list, TheoLayer(kSfTrenchLayer));
  cg = pSfSurfGenFindGroup(list, TheoLayer(kSfBackfillLayer));
  if (!a || !b || !cg) return;

  if (dp->offsetClType != 0 && context->offsetCentreLine) {
    vSfSurfGroupSetStartType(a, 2);
    vSfSurfGroupSetStartLayerOrLine(a, static_cast<float>(lLiLineGetID(context->offsetCentreLine)));
  }
  // Both groups start from the trench layer, which is why their reference heights below are
  // measured from the trench bottom and not from the centre line.
  for (SfSurfGroup* g : {b, cg}) {
    vSfSurfGroupSetStartType(g, 1);
    vSfSurfGroupSetStartLayerOrLine(g, static_cast<float>(kSfTrenchLayer));
    vSfSurfGroupSetStartPcode(g, 0.0f);
  }
  // Without a station the foundation has no chainage to start from and gets no surface.
  const std::vector<SfCalcStation>& stations = context->stations.stations;
  if (!stations.empty())
    vSfCalcAddSurfaceSpan(b, 1, 1, stations.front().chainage, kSfTrenchGroupWidth, 0.0);
  vSfSurfGroupSetClipLayer(b, TheoLayer(kSfTrenchLayer), 0);
  vSfSurfGroupSetClipLayer(a, dp->clipLayer, 0);
  vSfSurfGroupSetTrim(a, 1, dp->trimLayer);
  vSfSurfGroupSetTrim(a, 2, dp->trimLayer);

  const double c0 = dSfAlignLineGetStartChain(context->centreLine);
  bool vertical = false;
  const double benchWidth = WriteWalls(context, a, c0, pass, &vertical);
  vSfCalcSetRockBenches(context, c0, benchWidth);
  // Zero heights far before and far after the line enclose the stations, whose heights are sorted
  // in between.
  vSfCalcAddRefHeight(a, c0 - kRefHeightsFrom, 0.0);
  vSfCalcAddRefHeight(a, kRefHeightsTo, 0.0);
  vSfCalcAddRefHeight(cg, c0 - kRefHeightsFrom, 0.0);
  vSfCalcAddRefHeight(cg, kRefHeightsTo, 0.0);
  const bool bothZero = dp->designBackfill == 0 && dp->designBackfillRock == 0;

  // The nearest stations before and after each one that met something, found in one sweep each way.
  const int count = static_cast<int>(stations.size());
  // With five stations of which 0 and 3 met something, metBefore becomes -1, 0, 0, 0, 3 and
  // metAfter 3, 3, 3, -1, -1. A station never counts as its own neighbour.
  std::vector<int> metBefore(static_cast<size_t>(count), -1), metAfter(static_cast<size_t>(count), -1);
  for (int i = 1; i < count; ++i)
    metBefore[static_cast<size_t>(i)] = stations[static_cast<size_t>(i - 1)].met ? i - 1 : metBefore[static_cast<size_t>(i - 1)];
  for (int i = count - 2; i >= 0; --i)
    metAfter[static_cast<size_t>(i)] = stations[static_cast<size_t>(i + 1)].met ? i + 1 : metAfter[static_cast<size_t>(i + 1)];

  const SfVerLine* verLine = pSfAlignLineGetVerLine(context->centreLine);
  bool ended = false;
  for (int index = 0; index < static_cast<int>(stations.size()); ++index) {
    SfCalcStation* station = &context->stations.stations[static_cast<size_t>(index)];
    const SfSection* s = pSfCalcSectionNear(context->crossSections, station->chainage, kSectionReach);
    if (!s) continue;
    const double x = s->chainage;
    if (!station->met && dp->stopInUndefinedArea) {
      // The surfaces stop here, and the flag makes the next station that gets through write its
      // wall slopes again, as the spans from the start no longer hold there.
      EndSurfaces(a, x, {0, 1, 5, 6});
      EndSurfaces(b, x, {0, 1});
      EndSurfaces(cg, x, {0, 1});
      ended = true;
      continue;
    }
    double h = dSfVerLineHeightOrLine(verLine, context->centreLine, x);
    if (!Defined(h)) continue;

    double f = 1.0;
    double r = dp->slopeWallRock;
    double wl = dp->slopeWall, wr = dp->slopeWall;
    bool changed = false;
    if (pass == 2) {
      const bool dl = left && boSfCalcDeepFlagAt(*left, x);
      const bool dr = right && boSfCalcDeepFlagAt(*right, x);
      // With equal sides, one deep side is enough to give both the deep slope.
      if (dp->slopeWallEqualSides) {
        wl = wr = dSfCalcWallSlope(context, dl || dr);
      } else {
        wl = dSfCalcWallSlope(context, dl);
        wr = dSfCalcWallSlope(context, dr);
      }
      changed = true;
    }

    double o = 0.0;
    if (dp->offsetClType != 0) {
      double level = kUndef;
      // From here on o is where the offset line crosses the section, and bottom and backfill are
      // placed around it. A station the line does not cross is skipped, since it has no reference
      // point.
      if (!context->offsetCentreLine ||
          !boSfSectCrossLine3d(context->centreLine, context->offsetCentreLine, s, &o, &level, 0, nullptr))
        continue;
      h = dSfSectTiltHeight(s, level);
      if (dp->offsetClAdjustWidthSlope) {
        f = dSfCalcSkewFactor(context, s, o);
        changed = true;
        wl *= f;
        wr *= f;
        r *= f;
        // The deep soil wall of WALLDESIGNTYPE 1 is surface 6.02: its slope follows the skew too.
        if (dp->wallDesignType == 1) vSfCalcAddSurfacePointSide(a, 6, 2, 0, x, kUndef, f * dp->slopeWallDeep);
        vSfCalcAddSurfacePointSide(a, 5, 1, 0, x, kUndef, r);
        if (!station->met) {
          if (const SfCalcStation* near = NearestMet(stations, metBefore, metAfter, index)) {
            // Written into the shared station, so a second pass finds the level already there. The
            // met flag stays false, so a borrowed level is not handed on to other stations.
            const double lowest = near->lowest;
            station->lowest = station->highest = lowest;
          }
        }
      }
    }
    // A station that met nothing and took no level from a neighbour lies at the reference level.
    if (!station->met && (dp->offsetClType == 0 || station->lowest >= kUnsetLevel)) {
      station->lowest = h;
      station->highest = h + dp->heightBackfill;
    }
    // Without a change the spans written at the start still hold, and no wall point is needed. The
    // rock wall is added only after an ended stretch, because the skew branch has already written
    // its own.
    if (changed || ended) {
      if (boGeoEqual(wl, wr)) {
        vSfCalcAddSurfacePointSide(a, 6, 1, 0, x, kUndef, wl);
      } else {
        vSfCalcAddSurfacePointSide(a, 6, 1, 1, x, kUndef, wl);
        vSfCalcAddSurfacePointSide(a, 6, 1, 2, x, kUndef, wr);
      }
      if (ended) vSfCalcAddSurfacePointSide(a, 5, 1, 0, x, kUndef, r);
    }

    // The bottom.
    double bottom = 0.0, foundation = 0.0;
    bool terraced = false;
    if (dp->terracedBottom && dp->slopeTerracedBottom > 0.0) {
      // A manhole gets a plain bottom: major 0 ends in both groups, and the part below works out
      // the level.
      if (station->manholeMet) {
        EndSurfaces(a, x, {0});
        EndSurfaces(b, x, {0});
      } else {
        const bool rock = InRock(context, s, station->lowestOffset, station->lowest);
        double ta = kUndef, tb = kUndef;
        // The foundation is tried only when the trench worked, and both must succeed. Otherwise
        // major 0 ends in both groups, which also stops what the first call may have written.
        if (boSfCalcTerracedBottom(context, a, dp->slopeTerracedBottom, rock, s, o, f, &ta) &&
            boSfCalcTerracedBottom(context, b, dp->slopeTerracedBottom, rock, s, o, f, &tb)) {
          vSfSurfGroupSetRefSurf(a, iSfCodeMake2Side(0, 1, 1));
          vSfSurfGroupSetRefSurf(b, iSfCodeMake2Side(0, 1, 1));
          vSfCalcAddRefHeight(a, x, ta - h);
          // The trench height is relative to the reference level, the foundation height to the
          // trench bottom: ta 96.8, tb 97 and h 100 give -3.2 and 0.2.
          vSfCalcAddRefHeight(b, x, tb - ta);
          bottom = ta;
          foundation = 0.0;
          terraced = true;
        } else {
          EndSurfaces(a, x, {0});
          EndSurfaces(b, x, {0});
        }
      }
    }
    if (!terraced) {
      // A plain bottom lies the foundation's thickness below the lowest level: lowest 97,
      // foundation 0.15 and h 100 give a bottom at 96.85 and a trench height of -3.15.
      foundation = dSfCalcFoundation(context, station, s);
      vSfCalcAddRefHeight(b, x, foundation);
      bottom = station->lowest - foundation;
      vSfCalcAddRefHeight(a, x, bottom - h);
    }

    SfCalcSectionPtr trial(SfSectCreate());
    if (!trial) continue;
    trial->chainage = x;
    // Must come before the deep flags and the backfill, since both read the trial section handed
    // to it here.
    vSfCalcBottomWidths(context, station, s, trial.get(), a, o, f, vertical);
    if (pass == 1) vSfCalcDeepFlags(context, trial.get(), left, right);

    // The backfill.
    const bool rockTop = InRock(context, s, station->highestOffset, station->highest + dp->heightBackfill);
    const int d = rockTop ? dp->designBackfillRock : dp->designBackfill;
    bool outlined = false;
    // This station has no backfill design but the other ground type has one. Ending major 1 first
    // stops outlines carried over from earlier stations, then the plain cover 1.01 starts again.
    if (d == 0 && !bothZero) {
      vSfCalcEndSurfaces(cg, trial->chainage, 1);
      vSfCalcAddSurfaceSpan(cg, 1, 1, trial->chainage, kSfTrenchGroupWidth, 0.0);
    } else if (d != 0) {
      outlined = boSfCalcBackfill(context, cg, station, trial.get(), bottom, o, f, foundation, rockTop);
    }
    // The outline writes its own reference height when it finds a start vertex, so this one is
    // written only when it did not, and the station gets a single height.
    if (!outlined) vSfCalcAddRefHeight(cg, x, station->highest + dp->heightBackfill - bottom);
    // Cleared only by a station that got this far; one skipped on the way leaves the flag set for
    // the next.
    ended = false;
  }

  vSfSurfGroupSetClipLayer(cg, TheoLayer(kSfTrenchLayer), 0);
  // With no design for either ground a single level cover runs the whole line. Otherwise surface
  // 1.90 gets a default over the whole line, level or falling by design, around the tail points of
  // the stations.
  if (bothZero)
    vSfCalcAddSurfaceSpan(cg, 1, 1, c0, kSfTrenchGroupWidth, 0.0);
  else
    vSfCalcAddSurfaceSpan(cg, 1, 90, c0, kSfTrenchGroupWidth, DesignFillsOrFlat(dp->designBackfill) ? 0.0 : -dp->slopeBackfill);
  // Thinning waits until the last span is in, because the insertions above still depend on the
  // points already present.
  vSfCalcTidyGroup(a);
  vSfCalcTidyGroup(b);
  vSfCalcTidyGroup(cg);
}

void vSfCalcBuildSurfGen(SfCalcContext* context) {
  if (!context || !context->design || !context->ditchParams) return;
  SfSurfGenList* list = pSfDesignGetCalcSurfGen(context->design);
  if (!list) {
    list = SfSurfGenCreate();
    if (!list) return;
    vSfDesignSetCalcSurfGen(context->design, list);
  }
  std::vector<SfCalcDeepFlag> left, right;
  if (context->ditchParams->wallDesignType <= 1) {
    // One pass is enough here, as the walls do not depend on measured depth. Pass 0 leaves the
    // flag lists unused, so the same list can stand for both sides.
    vSfCalcSurfGenPass(context, list, &left, &left, 0);
    return;
  }
  vSfCalcSurfGenPass(context, list, &left, &right, 1);
  // Must run between the passes: it needs the complete list from the first, and the second takes
  // its wall slopes from the result. Without it, short stretches would switch between shallow and
  // deep walls.
  vSfCalcSmoothDeepFlags(&left, context->ditchParams->shallowDeepDitchMinLength);
  vSfCalcSmoothDeepFlags(&right, context->ditchParams->shallowDeepDitchMinLength);
  vSfCalcSurfGenPass(context, list, &left, &right, 2);
}
