// The pipe-trench builder: context, preparation, stations and their crossing.
#include "calc/trench.h"
#include "calc/owners.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "design/ditchparam.h"
#include "design/surfwidth.h"
#include "foundation/intersect.h"
#include "foundation/wrappers.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/chaindata.h"
#include "roaddb/chaintype.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kDropReach = 0.005;        // a node this near the next in plan but not in height: a drop
constexpr double kDropDimension = 0.1;      // width kept around a drop whose pipe has no dimension
constexpr double kCrossingReach = 100.0;    // reach of a pipe crossing's projection onto the centre line
constexpr double kManholeTestReach = 100.0; // half length of the line that looks for manholes
constexpr double kUnsetHighest = -99999998.9;  // a highest level at or below this is still unset
// Slack on the station tolerance for the rounding of chainages held as doubles.
constexpr double kStationSlack = 1e-9;

// Reads the parameters without a null test of its own, so both callers check boSfCalcContextReady
// first in the same condition.
bool Building(const SfCalcContext* c) { return iSfDitchParamGetBuildMethod(c->ditchParams) == 1; }

// The returned pointer is dropped on purpose, because a later insertion may move the stations. A
// chainage within the tolerance of an existing station adds nothing, so callers need not filter
// duplicates.
void AddStation(SfCalcContext* c, double chainage) { pSfCalcStationAdd(&c->stations, chainage); }

// The box of the section's two plan end points.
GeoBox2d EndBox(const SfSection* section) {
  GeoBox2d box;
  pGeoBox2dInitPoints(&box, &section->leftEnd, &section->rightEnd);
  return box;
}

}  // namespace

// ---- stations ----

void vSfCalcStationInit(SfCalcStation* station, double chainage) {
  // Resets the whole station, levels included, so that the first pipe or manhole met can replace
  // the empty lowest and highest values.
  if (!station) return;
  *station = SfCalcStation{};
  station->chainage = chainage;
}

// Returns the lowest station in the band, not the nearest: with stations at 9.9995 and 10.0008 and
// a tolerance of 0.001, a search for 10.0 gives 9.9995.
SfCalcStation* pSfCalcStationFind(SfCalcStationList* list, double chainage) {
  if (!list) return nullptr;
  // The list is in ascending order: the first station within the tolerance is the first one at or
  // above the low end of the tolerance band.
  const double reach = list->tolerance + kStationSlack;
  auto it = std::lower_bound(list->stations.begin(), list->stations.end(), chainage - reach,
                             [](const SfCalcStation& s, double c) { return s.chainage < c; });
  // The search has only the low end of the band as its limit, so its hit may lie far above the
  // chainage; the distance test turns such a hit into null.
  return it != list->stations.end() && std::fabs(it->chainage - chainage) <= reach ? &*it : nullptr;
}

// Strictly greater, without the tolerance: in a list of 10 and 20, a search for 10 gives 20 with
// index 1, and a search for 20 gives null.
SfCalcStation* pSfCalcStationFindAfter(SfCalcStationList* list, double chainage, int* index) {
  if (!list) return nullptr;
  auto it = std::upper_bound(list->stations.begin(), list->stations.end(), chainage,
                             [](double c, const SfCalcStation& s) { return c < s.chainage; });
  if (it == list->stations.end()) return nullptr;
  if (index) *index = static_cast<int>(it - list->stations.begin());
  return &*it;
}

// Keeps the list ascending, which both searches depend on. With stations at 10 and 20, adding
// 10.0005 returns the station at 10 unchanged, while adding 15 inserts at index 1.
SfCalcStation* pSfCalcStationAdd(SfCalcStationList* list, double chainage) {
  if (!list) return nullptr;
  if (SfCalcStation* s = pSfCalcStationFind(list, chainage)) return s;
  SfCalcStation station;
  vSfCalcStationInit(&station, chainage);
  int index = 0;
  if (pSfCalcStationFindAfter(list, chainage, &index))
    return &*list->stations.insert(list->stations.begin() + index, station);
  // No station has a greater chainage, so appending keeps the order; this also covers the empty
  // list.
  list->stations.push_back(station);
  return &list->stations.back();
}

// ---- the builder ----

SfCalcContext* SfCalcContextInit(SfCalcContext* context, SfDb* db, const SfChainTypeRegistry* registry) {
  if (!context) return nullptr;
  // Releases what an earlier use left behind, so the members must already be constructed objects.
  // The free leaves the borrowed pointers alone, which is why they are cleared one by one below.
  vSfCalcContextFree(context);
  context->db = nullptr;
  context->registry = nullptr;
  context->centreLine = nullptr;
  context->offsetCentreLine = nullptr;
  context->ditchParams = nullptr;
  context->chainData = nullptr;
  context->design = nullptr;
  context->sectParams = nullptr;
  context->crossSections = nullptr;
  context->stations.tolerance = kSfCalcStationTolerance;
  context->offsetLineId = kSfCalcOffsetLineId;
  SfCalcPipeSetInit(&context->pipes);
  // Without a database the builder is still returned, empty and valid; boSfCalcContextReady then
  // refuses it.
  if (!db) return context;
  context->db = db;
  context->registry = registry ? registry : static_cast<const SfChainTypeRegistry*>(pGetDefaultContext());
  context->centreLine = pSfDbGetCentreLine(db);
  context->ditchParams = pSfDbGetDitchParams(db);
  context->chainData = pSfDbGetChainData(db);
  context->design = pSfDbGetDesign(db);
  context->sectParams = pSfDbGetSectParams(db);
  context->crossSections = pSfDbGetCrossSections(db);
  return context;
}

void vSfCalcContextFree(SfCalcContext* context) {
  if (!context) return;
  vSfCalcPipeSetFree(&context->pipes);
  // Swapping with an empty temporary gives the memory back here, whereas clear() would keep the
  // capacity.
  std::vector<SfCalcManholeGroup>().swap(context->manholeGroups);
  std::vector<SfCalcStation>().swap(context->stations.stations);
}

// The section parameters and the committed cross sections are not part of this test, so a builder
// can be ready while either is null.
bool boSfCalcContextReady(const SfCalcContext* context) {
  return context && context->db && context->centreLine && context->chainData && context->ditchParams &&
         context->design && context->registry;
}

// ---- preparation ----

void vSfCalcStationsAddPipeNodes(SfCalcContext* context) {
  if (!context || !context->chainData) return;
  const SfDitchParam* dp = context->ditchParams;
  const bool manholes = dp && dp->includeManholes;
  for (const SfChainDataLine* line = pSfChainDataFirstLine(context->chainData); line;
       line = pSfChainDataNextLine(line)) {
    if (!boSfChainTypeIsInfoType(pSfChainTypeFind(context->registry, line->typeId), 1)) continue;
    for (const SfChainDataRecord* node = pSfChainDataLineFirstRecord(line); node;
         node = pSfChainDataRecordNextActive(node)) {
      const double c = dSfCalcChainDataChainage(context->chainData, node, context->centreLine);
      double w = dSfChainDataRecordGetValue(line, node, kSfPipeFieldManhole);
      // A non-zero value is taken as the width of a manhole centred on the node: 1.2 at chainage
      // 50 gives stations at 49.4 and 50.6, and one at 50 only when manholes are included.
      if (!boGeoEqual(w, 0.0)) {
        if (manholes) AddStation(context, c);
        AddStation(context, c - w / 2.0);
        AddStation(context, c + w / 2.0);
        continue;
      }
      // A vertical drop: the next node stands at the same plan point at another level.
      const SfChainDataRecord* next = pSfChainDataRecordNextActive(node);
      // The height test separates a drop from a node merely recorded twice at one place, which
      // falls through to a single station.
      if (next && dGeoDistanceXY(node->x, node->y, next->x, next->y) < kDropReach &&
          std::fabs(node->z - next->z) >= kDropReach) {
        w = dSfChainDataRecordGetValue(line, next, kSfPipeFieldDimension);
        // A zero width would put both stations at the same chainage, where they would merge into
        // one. With the substitute 0.1, a drop at 100 gives 99.95 and 100.05.
        if (boGeoEqual(w, 0.0)) w = kDropDimension;
        AddStation(context, c - w / 2.0);
        AddStation(context, c + w / 2.0);
        // Only this node is finished: the loop still visits the second node of the drop, which
        // gets stations by the same rules.
        continue;
      }
      AddStation(context, c);
    }
  }
}

void vSfCalcStationsAddManholeGroups(SfCalcContext* context) {
  if (!context) return;
  // The group ranges are read first: adding stations does not touch the groups.
  for (const SfCalcManholeGroup& g : context->manholeGroups) {
    DblRange r{0.0, 0.0};
    vSfCalcManholeGroupRange(&g, &r);
    // Both ends of the group's range become stations; ends shared with another group or with a
    // pipe node merge through the tolerance.
    AddStation(context, r.lo);
    AddStation(context, r.hi);
  }
}

void vSfCalcStationsAddPipeCrossings(SfCalcContext* context) {
  if (!context) return;
  const std::vector<SfCalcPipe>& pipes = context->pipes.pipes;
  // Each pipe is straight in plan from its first to its last point (the pieces inside manholes lie on
  // its course), so that segment stands for the whole pipe. A crossing is the same for either order
  // of the pair.
  auto course = [](const SfCalcPipe& p, GeoPoint2d* a, GeoPoint2d* b) {
    GrElm* first = LiElmGetFirst(p.line);
    GrElm* last = LiElmGetLast(p.line);
    if (!first || !last) return false;
    vLiElmGetP2d(p.line, first, a);
    vLiElmGetP2d(p.line, last, b);
    return true;
  };
  for (size_t i = 0; i < pipes.size(); ++i) {
    GeoPoint2d a0, a1;
    if (!course(pipes[i], &a0, &a1)) continue;
    // Starting at i + 1 takes each pair once and never pairs a pipe with itself: three pipes give
    // 0-1, 0-2 and 1-2.
    for (size_t j = i + 1; j < pipes.size(); ++j) {
      if (!boSfCalcPipesOverlap(&pipes[i], &pipes[j])) continue;
      GeoPoint2d b0, b1, x;
      if (!course(pipes[j], &b0, &b1)) continue;
      // The intersection is computed in plan only, and a result other than 1 gives no station.
      if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) != 1) continue;
      double chain = 0.0;
      if (boSfAlignLineGetChainAtPoint(context->centreLine, x, kCrossingReach, nullptr, &chain))
        AddStation(context, chain);
    }
  }
}

// Stations are added to the list without clearing it, so a builder that has already been prepared
// needs SfCalcContextInit before it is prepared again. Without a section the whole road is
// covered; with one, only that section and, for some wall types, its neighbours.
void vSfCalcPrepare(SfCalcContext* context, SfSectionSet* set, const SfSection* section) {
  if (!context) return;
  const SfDitchParam* dp = context->ditchParams;
  const double space = dp ? dp->spaceManhole : 0.0;
  if (!section) {
    // The manhole groups and the pipes must be built before the station steps below, which read
    // the group ranges and the pipe lines.
    vSfCalcManholeGroupsBuild(&context->manholeGroups, context->chainData, context->registry, context->centreLine,
                              space, nullptr);
    vSfCalcPipeSetBuild(&context->pipes, context->chainData, context->registry, nullptr);
    vSfCalcStationsAddPipeNodes(context);
    vSfCalcStationsAddManholeGroups(context);
    vSfCalcStationsAddPipeCrossings(context);
    if (set)
      for (const SfSection* s = pSfSectsGetFirst(context->crossSections); s; s = pSfSectGetNext(s))
        AddStation(context, s->chainage);
    return;
  }
  vSfCalcManholeGroupsBuild(&context->manholeGroups, context->chainData, context->registry, context->centreLine,
                            space, section);
  GeoBox2d box = EndBox(section);
  const int wall = dp ? dp->wallDesignType : 0;
  if ((wall == 2 || wall == 3) && set) {
    // Reached only with parameters present, since a null dp makes wall 0. The limit is inclusive:
    // with a reach of 5 and a section at 100, sections from 95 to 105 count.
    const double reach = dp->shallowDeepDitchMinLength;
    for (const SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
      if (std::fabs(s->chainage - section->chainage) > reach) continue;
      vGeoBox2dAddPoint(&box, &s->leftEnd);
      vGeoBox2dAddPoint(&box, &s->rightEnd);
      AddStation(context, s->chainage);
    }
  }
  // Built only now because the box limits the pipes, and the neighbouring sections above may have
  // widened it.
  vSfCalcPipeSetBuild(&context->pipes, context->chainData, context->registry, &box);
  // Needed when the section was not among those visited above; if it was, the tolerance keeps it a
  // single station.
  AddStation(context, section->chainage);
}

// ---- offset centre line ----

bool boSfCalcBuildOffsetLine(SfCalcContext* context) {
  if (!context || !context->ditchParams) return false;
  SfAlignLineSet* lines = pSfDbGetAlignLines(context->db);
  const SfChainDataLine* cdLine = pSfChainDataFindLine(context->chainData, context->ditchParams->offsetClPipeType);
  if (!lines || !cdLine) return false;
  GrLine* line = pSfAlignFindLineById(lines, context->offsetLineId);
  // An existing line is emptied and loses its vertical line, so a repeated run replaces its
  // geometry instead of adding to it.
  if (line) {
    vLiLineDeleteElms(line);
    vSfAlignLineSetVerLine(lines, line, nullptr);
  } else {
    line = SfAlignCreateLineWithId(lines, context->offsetLineId, 1);
    if (!line) return false;
    vSfAlignLineSetName(lines->lines, line, GetDitchOffsetClName().c_str());
  }
  context->offsetCentreLine = line;
  const double expand = context->ditchParams->offsetClExpandLength;
  vSfCalcLineFromChainData(line, context->registry, context->chainData, cdLine, 0.0, 0.0, expand, expand);
  return true;
}

// ---- station crossing ----

void vSfCalcStationAddPipe(SfCalcStation* station, const SfCalcPipe* pipe, double offset, double level) {
  // The two levels are tracked separately and may come from different pipes. A pipe 0.4 wide at
  // level 10 offers a top of 10.2 and a bottom of 9.8. The comparisons are strict, so on a tie the
  // earlier pipe keeps its offset, and the dimension follows the lowest pipe only.
  if (!station || !pipe) return;
  const double h = pipe->outerWidth / 2.0;
  if (level + h > station->highest) {
    station->highest = level + h;
    station->highestOffset = offset;
  }
  if (level - h < station->lowest) {
    station->lowest = level - h;
    station->lowestOffset = offset;
    station->dimension = pipe->dimension;
  }
}

bool boSfCalcStationAddManholes(const SfCalcContext* context, SfCalcStation* station, const SfSection* section,
                                const SfCalcManholeGroup* group) {
  if (!context || !station || !section || !group) return false;
  GeoPoint2d from, to;
  vSfSectGetPlanPoint(section, -kManholeTestReach, &from);
  vSfSectGetPlanPoint(section, kManholeTestReach, &to);
  const GeoPoint2d centre = section->centre;
  // The skew turns the section's line away from its direction, so offsets must be measured along
  // the sum of both angles.
  const double along = section->direction + section->skew;
  const double ux = std::cos(along), uy = std::sin(along);
  bool met = false;
  for (const SfCalcManhole& m : group->manholes) {
    // Skips a manhole without a usable bottom or top level. The negated comparisons also reject a
    // NaN, which a plain "less or equal" would let through.
    if (!(m.bottom > -99998.0) || !(m.top > -99998.0)) continue;
    const GeoPoint2d mc{m.point.x, m.point.y};
    GeoPoint2d p[2];
    // The manhole counts as a circle widened by its space: size 1.0 and space 0.2 give a radius of
    // 0.7, so the section's line can meet it while passing outside the manhole itself.
    const int n = iGeoLineCircleIntersect(&from, &to, &mc, m.size / 2.0 + m.space, &p[0], &p[1]);
    if (n < 1) continue;
    met = true;
    station->manholeMet = 1;
    if (m.bottom < station->lowest) {
      double sum = 0.0;
      // The dot product with the unit vector gives each intersection's signed distance from the
      // section's centre.
      for (int i = 0; i < n; ++i) sum += (p[i].x - centre.x) * ux + (p[i].y - centre.y) * uy;
      station->lowest = m.bottom;
      station->dimension = 0.0;
      // Kept as the trench design has always placed it: the sum over n + 1.
      station->lowestOffset = sum / (n + 1);
    }
    // The top is used only while no highest level exists, so a pipe crossed earlier keeps its own,
    // and among several manholes the first one met supplies it.
    if (station->highest <= kUnsetHighest) station->highest = m.top;
  }
  return met;
}

// Levels are only ever widened here, never reset, so a station should come fresh from
// vSfCalcStationInit. If the section cannot be placed on the centre line, the station stays
// unchanged.
bool boSfCalcCrossStation(SfCalcContext* context, SfCalcStation* station) {
  if (!context || !station) return false;
  SfCalcSectionPtr section(SfSectCreate());
  if (!section) return false;
  section->chainage = station->chainage;
  if (!boSfSectPlaceOnLine(section.get(), context->centreLine, context->sectParams)) return false;
  bool met = false;
  for (const SfCalcPipe& pipe : context->pipes.pipes) {
    if (!boSfCalcPipeNearSection(&pipe, section.get())) continue;
    double offset = kSfUndefinedD, level = kSfUndefinedD;
    if (!boSfSectCrossLine3d(context->centreLine, pipe.line, section.get(), &offset, &level, 0, nullptr)) continue;
    vSfCalcStationAddPipe(station, &pipe, offset, level);
    met = true;
  }
  // Manholes come after the pipes because they fill in the highest level only where no pipe has
  // set it.
  if (context->ditchParams && context->ditchParams->includeManholes) {
    const SfCalcManholeGroup* group = pSfCalcManholeGroupFindAt(&context->manholeGroups, station->chainage);
    if (boSfCalcStationAddManholes(context, station, section.get(), group)) met = true;
  }
  return met;
}

void vSfCalcCrossStations(SfCalcContext* context) {
  if (!context) return;
  // Crossing changes stations in place and inserts none, so the reference stays valid through the
  // loop.
  for (SfCalcStation& s : context->stations.stations) s.met = boSfCalcCrossStation(context, &s) ? 1 : 0;
}

// ---- the run ----

bool boSfCalcRun(SfCalcContext* context, SfSectionSet* set, SfSection* section) {
  // The order matters: Building reads the ditch parameters, which the first test has shown to be
  // present.
  if (!boSfCalcContextReady(context) || !Building(context)) return false;
  vSfCalcPrepare(context, set, section);
  switch (context->ditchParams->offsetClType) {
    case 1:
      // A false result does not end the run: after a fresh SfCalcContextInit the offset line is
      // still null then, which stands for the centre line. Type 2 below differs and stops when its
      // line is missing.
      boSfCalcBuildOffsetLine(context);
      break;
    case 2:
      context->offsetCentreLine =
          pSfAlignFindLineById(pSfDbGetAlignLines(context->db), context->ditchParams->offsetClExtraLineId);
      if (!context->offsetCentreLine) return false;
      break;
    default:
      context->offsetCentreLine = nullptr;
      break;
  }
  // The levels must be measured before the surfaces, which are built from the stations.
  vSfCalcCrossStations(context);
  vSfCalcBuildSurfGen(context);
  return true;
}

std::vector<double> SfCalcStationChainages(SfCalcContext* context, SfSectionSet* set) {
  std::vector<double> out;
  if (!boSfCalcContextReady(context) || !Building(context)) return out;
  // The null section selects the whole road. Nothing is crossed here, so the stations hold
  // chainages but no levels.
  vSfCalcPrepare(context, set, nullptr);
  out.reserve(context->stations.stations.size());
  for (const SfCalcStation& s : context->stations.stations) out.push_back(s.chainage);
  return out;
}
