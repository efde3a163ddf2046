// Pipes and manholes of the road's pipe runs, read from chain data.
#include "calc/pipes.h"

#include <algorithm>
#include <cmath>

#include "foundation/linereshape.h"
#include "foundation/linethin.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/chaindata.h"
#include "roaddb/chaintype.h"
#include "roaddb/sectionset.h"

namespace {

constexpr double kNodeSearch = 20.0;  // reach of a node's projection onto the centre line

double Field(const SfChainDataLine* line, const SfChainDataRecord* rec, int i) {
  return dSfChainDataRecordGetValue(line, rec, i);
}

// The type of a chain-data line when it is a pipe run, else null.
const SfChainType* PipeType(const SfChainTypeRegistry* registry, const SfChainDataLine* line) {
  // A type that is not a pipe run gives null just as an unknown one would, so callers need a
  // single test to skip the line.
  const SfChainType* type = pSfChainTypeFind(registry, line->typeId);
  return boSfChainTypeIsInfoType(type, 1) ? type : nullptr;
}

GeoPoint3d NodePoint(const SfChainData* cd, const SfChainDataRecord* rec) {
  GeoPoint3d p{0.0, 0.0, 0.0};
  pSfChainDataRecordGetPoint(cd, &p, rec);
  return p;
}

// p moved in plan by dist along the bearing, z kept.
GeoPoint3d Moved(GeoPoint3d p, double dist, double bearing) {
  // The point is passed by value, so the caller's stays put. A negative distance moves against the
  // bearing, which the far manhole of a segment and the start extension of a line rely on.
  vGeoMovePolar(&p.x, &p.y, dist, bearing);
  return p;
}

double Bearing(const GeoPoint3d& from, const GeoPoint3d& to) { return dGeoBearing(&from, &to); }

// Both ends count, so ranges that share just an end touch: 10 to 12 and 12 to 15.
bool Touches(const DblRange& range, double x) { return boRangeInClosed(&range, x); }

}  // namespace

// ---- pipes ----

void SfCalcPipeInit(SfCalcPipe* pipe) {
  if (pipe) *pipe = SfCalcPipe{};
}

void vSfCalcPipeDestroy(SfCalcPipe* pipe) {
  // The line is not deleted here because it belongs to the pipe set.
  if (pipe) std::string().swap(pipe->label);
}

void SfCalcPipeSetInit(SfCalcPipeSet* set) {
  if (!set) return;
  // The records point into the line set replaced below, so they may not outlive it.
  set->pipes.clear();
  set->lines.reset(LiLinesCreate(0, 0));
}

void vSfCalcPipeSetFree(SfCalcPipeSet* set) {
  if (!set) return;
  // The set is left without a line set; vSfCalcPipeSetBuild makes a new one when it finds none.
  set->lines.reset();
  std::vector<SfCalcPipe>().swap(set->pipes);
}

void vSfCalcPipeSetClear(SfCalcPipeSet* set) {
  if (!set) return;
  // The lines go while the records still point at them. The line set itself stays for the next
  // build.
  for (SfCalcPipe& p : set->pipes) vLiLineDelete(p.line);
  set->pipes.clear();
}

bool boSfCalcPipeSegmentLevels(const SfChainDataLine* line, const SfChainDataRecord* node, const SfChainType* type,
                               double* startLevel, double* endLevel, double* dimension) {
  double start = -99999.0, end = -99999.0;
  const SfChainDataRecord* prev = pSfChainDataRecordPrevActive(node);
  const double d = Field(line, node, kSfPipeFieldDimension);
  bool ok = false;
  if (prev && !boGeoEqual(d, 0.0)) {
    // Both ends are moved by the offset for this node's dimension, so the centre runs parallel to
    // the stored levels: 10.00 leaving and 9.80 arriving with an offset of 0.20 give 10.20 and
    // 10.00.
    const double s = dSfChainTypeSideOffset(type, d);
    start = Field(line, prev, kSfPipeFieldLevelOut) + s;
    end = Field(line, node, kSfPipeFieldLevelIn) + s;
    ok = true;
  }
  if (startLevel) *startLevel = start;
  if (endLevel) *endLevel = end;
  if (dimension) *dimension = d;
  return ok;
}

// Pipes are appended to what the set already holds, so a caller that wants only the new ones
// clears the set first.
void vSfCalcPipeSetBuild(SfCalcPipeSet* set, const SfChainData* cd, const SfChainTypeRegistry* registry,
                         const GeoBox2d* box) {
  if (!set || !cd || !registry) return;
  if (!set->lines) set->lines.reset(LiLinesCreate(0, 0));
  for (const SfChainDataLine* line = pSfChainDataFirstLine(cd); line; line = pSfChainDataNextLine(line)) {
    const SfChainType* type = PipeType(registry, line);
    if (!type) continue;
    for (const SfChainDataRecord* node = pSfChainDataLineFirstRecord(line); node;
         node = pSfChainDataRecordNext(node)) {
      // The walk takes each record in turn, but a segment starts from the nearest active node
      // before it. The first node of a run has none and only serves as a start.
      const SfChainDataRecord* prev = pSfChainDataRecordPrevActive(node);
      if (!prev) continue;
      GeoPoint3d p0 = NodePoint(cd, prev);
      GeoPoint3d p1 = NodePoint(cd, node);
      if (box) {
        GeoBox2d own;
        pGeoBox2dInitPoints(&own, &p0, &p1);
        if (!boGeoBox2dOverlapsBox(&own, box)) continue;
      }
      double start = 0.0, end = 0.0, d = 0.0;
      if (!boSfCalcPipeSegmentLevels(line, node, type, &start, &end, &d)) continue;
      // The node levels are replaced before the line is drawn, because Moved keeps z. The pieces
      // inside the manholes are therefore level and the fall lies between them: with 10.2 and
      // 10.0, 20 apart and manholes of 1.0, the points lie at 0 and 0.5 on 10.2, then at 19.5 and
      // 20 on 10.0.
      p0.z = start;
      p1.z = end;
      const double w0 = Field(line, prev, kSfPipeFieldManhole);
      const double w1 = Field(line, node, kSfPipeFieldManhole);
      const double bearing = Bearing(p0, p1);
      GrLine* pipeLine = LiLinesCreate3dLine(set->lines.get(), 0, "");
      if (!pipeLine) continue;
      // The pieces inside the manholes at either end keep the segment's straight course.
      LiLineAddP(pipeLine, nullptr, p0);
      if (!boGeoEqual(w0, 0.0)) LiLineAddP(pipeLine, nullptr, Moved(p0, w0 / 2.0, bearing));
      if (!boGeoEqual(w1, 0.0)) LiLineAddP(pipeLine, nullptr, Moved(p1, -w1 / 2.0, bearing));
      LiLineAddP(pipeLine, nullptr, p1);

      SfCalcPipe pipe;
      pipe.line = pipeLine;
      pipe.typeId = line->typeId;
      pipe.dimension = d;
      const double wall = Field(line, node, kSfPipeFieldWall);
      pipe.outerWidth = dSfChainRefShiftUp(type->ReflineType, d, wall);
      pipe.innerWidth = dSfChainRefShiftDown(type->ReflineType, d, wall);
      pipe.label = SfChainTypeWidthLabel(type, line, node);
      // The extent is taken once the line has all its points; the overlap tests below read it
      // instead of the line.
      vLiLineCalcExtent(pipeLine, &pipe.extent);
      set->pipes.push_back(std::move(pipe));
    }
  }
}

// True means only that the plan boxes overlap. The pipe may still miss the section, so a crossing
// needs its own test.
bool boSfCalcPipeNearSection(const SfCalcPipe* pipe, const SfSection* section) {
  if (!pipe || !section) return false;
  GeoBox2d box;
  pGeoBox2dInitPoints(&box, &section->leftEnd, &section->rightEnd);
  return boGeoBox2dOverlapsBox(&pipe->extent, &box);
}

// Levels play no part: two pipes far apart in height overlap when their plan boxes do.
bool boSfCalcPipesOverlap(const SfCalcPipe* a, const SfCalcPipe* b) {
  return a && b && boGeoBox2dOverlapsBox(&a->extent, &b->extent);
}

double dSfCalcChainDataChainage(const SfChainData* cd, const SfChainDataRecord* node, const GrLine* centreLine) {
  if (!node) return 0.0;
  // Without chain data the stored chainage is used too, since there is no point to project.
  if (cd && cd->exact3dMode == 0) {
    const GeoPoint3d p = NodePoint(cd, node);
    double chain = 0.0;
    if (boSfAlignLineGetChainAtPoint(centreLine, GeoPoint2d{p.x, p.y}, kNodeSearch, nullptr, &chain)) return chain;
  }
  return node->chain;
}

// ---- manholes ----

void SfCalcManholeInit(SfCalcManhole* manhole) {
  if (manhole) *manhole = SfCalcManhole{};
}

void vSfCalcManholeRange(const SfCalcManhole* manhole, DblRange* range) {
  if (!manhole || !range) return;
  // A size of 2 with a space of 0.5 reaches 1.5 to each side, so a manhole at 100 covers 98.5 to
  // 101.5.
  const double half = manhole->size / 2.0 + manhole->space;
  range->lo = manhole->chainage - half;
  range->hi = manhole->chainage + half;
}

void vSfCalcManholeGroupRange(const SfCalcManholeGroup* group, DblRange* range) {
  if (!range) return;
  vRangeReset(range);
  if (!group || group->manholes.empty()) return;
  // The union starts from the first manhole's own range: starting from 0 to 0 would stretch every
  // group away from chainage 0 down to 0.
  vSfCalcManholeRange(&group->manholes.front(), range);
  for (const SfCalcManhole& m : group->manholes) {
    DblRange r{0.0, 0.0};
    vSfCalcManholeRange(&m, &r);
    range->lo = std::min(range->lo, r.lo);
    range->hi = std::max(range->hi, r.hi);
  }
}

SfCalcManholeGroup* pSfCalcManholeGroupFindOverlap(std::vector<SfCalcManholeGroup>* groups,
                                                   const SfCalcManhole& manhole) {
  if (!groups) return nullptr;
  DblRange own{0.0, 0.0};
  vSfCalcManholeRange(&manhole, &own);
  for (SfCalcManholeGroup& g : *groups) {
    DblRange r{0.0, 0.0};
    vSfCalcManholeGroupRange(&g, &r);
    // Only the manhole's ends are tested. One that spans a whole group, 98 to 106 over 100 to 104,
    // is not found here; it gets a group of its own and vSfCalcManholeGroupsMerge joins the two.
    if (Touches(r, own.lo) || Touches(r, own.hi)) return &g;
  }
  return nullptr;
}

void vSfCalcManholeGroupsAdd(std::vector<SfCalcManholeGroup>* groups, const SfCalcManhole& manhole) {
  if (!groups) return;
  if (SfCalcManholeGroup* g = pSfCalcManholeGroupFindOverlap(groups, manhole)) {
    // The manhole joins one group even when it bridges two: 11 to 15 between 10 to 12 and 14 to 16
    // widens the first to 10 to 15, which now touches the second. Groups are thus final only after
    // the merge.
    g->manholes.push_back(manhole);
    return;
  }
  groups->push_back(SfCalcManholeGroup{{manhole}});
}

void vSfCalcManholeGroupsMerge(std::vector<SfCalcManholeGroup>* groups) {
  if (!groups) return;
  bool merged = true;
  // A merged group covers more than its parts and may reach groups already passed, so the passes
  // repeat until one changes nothing. Each merge removes a group, which makes the loop end.
  while (merged) {
    merged = false;
    // Going from the back, an erased group shifts only those behind it, so the lower indexes still
    // to come stay valid.
    for (size_t i = groups->size(); i-- > 0;) {
      DblRange ri{0.0, 0.0};
      vSfCalcManholeGroupRange(&(*groups)[i], &ri);
      for (size_t j = 0; j < groups->size(); ++j) {
        if (j == i) continue;
        DblRange rj{0.0, 0.0};
        vSfCalcManholeGroupRange(&(*groups)[j], &rj);
        // A group i lying wholly inside j is missed in this direction, but the pair comes up again
        // with the roles exchanged, and then the ends of the inner one are found.
        if (!Touches(ri, rj.lo) && !Touches(ri, rj.hi)) continue;
        std::vector<SfCalcManhole>& to = (*groups)[j].manholes;
        std::vector<SfCalcManhole>& from = (*groups)[i].manholes;
        // The manholes are copied over before the erase, which invalidates both references; the
        // break then leaves the inner loop before either is used again.
        to.insert(to.end(), from.begin(), from.end());
        groups->erase(groups->begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
}

SfCalcManholeGroup* pSfCalcManholeGroupFindAt(std::vector<SfCalcManholeGroup>* groups, double chainage) {
  if (!groups) return nullptr;
  for (SfCalcManholeGroup& g : *groups) {
    DblRange r{0.0, 0.0};
    vSfCalcManholeGroupRange(&g, &r);
    // Once the groups are merged no two ranges share a chainage, so the first match is the only
    // one. Before that the order of the groups decides.
    if (Touches(r, chainage)) return &g;
  }
  return nullptr;
}

void vSfCalcManholeGroupsBuild(std::vector<SfCalcManholeGroup>* groups, const SfChainData* cd,
                               const SfChainTypeRegistry* registry, const GrLine* centreLine, double space,
                               const SfSection* section) {
  // Groups already in the list are kept, and the new manholes join or merge with them.
  if (!groups || !cd || !registry) return;
  for (const SfChainDataLine* line = pSfChainDataFirstLine(cd); line; line = pSfChainDataNextLine(line)) {
    const SfChainType* type = PipeType(registry, line);
    if (!type) continue;
    for (const SfChainDataRecord* node = pSfChainDataLineFirstRecord(line); node;
         node = pSfChainDataRecordNext(node)) {
      const double size = Field(line, node, kSfPipeFieldManhole);
      // The size alone decides whether there is a manhole; a positive addition in field 13 does
      // not make one.
      if (boGeoEqual(size, 0.0)) continue;
      SfCalcManhole m;
      m.point = NodePoint(cd, node);
      m.chainage = dSfCalcChainDataChainage(cd, node, centreLine);
      const double add = Field(line, node, kSfPipeFieldManholeAdd);
      // A size of 1.0 with 0.2 added becomes 1.2, while a negative addition is ignored. The range
      // test below needs this final size.
      m.size = add > 0.0 ? size + add : size;
      m.space = space;
      if (section) {
        DblRange r{0.0, 0.0};
        vSfCalcManholeRange(&m, &r);
        // With the low end left out, chainage 100 belongs to a manhole covering 98 to 100 but not
        // to its neighbour covering 100 to 102.
        if (!boRangeInHiClosed(&r, section->chainage)) continue;
      }
      const double in = Field(line, node, kSfPipeFieldLevelIn);
      const double out = Field(line, node, kSfPipeFieldLevelOut);
      m.top = std::max(in, out);
      m.bottom = std::min(in, out);
      // The pipes arriving and leaving reach as high and as low as their band edges.
      double edges[8];
      pSfChainTypeGetBandEdges(type, edges, line, node);
      // A zero here, or at index 4 below, leaves that pipe's edges out. With node levels 10.0 and
      // 9.9 and edges of 10.3 and 9.95, the top rises to 10.3 and the bottom stays at 9.9.
      if (!boGeoEqual(edges[0], 0.0)) {
        m.top = std::max(m.top, edges[2]);
        m.bottom = std::min(m.bottom, edges[3]);
      }
      if (!boGeoEqual(edges[4], 0.0)) {
        m.top = std::max(m.top, edges[6]);
        m.bottom = std::min(m.bottom, edges[7]);
      }
      // The drop comes after the band edges so that it counts from the lowest of them all; taken
      // off earlier, a low pipe edge could swallow it.
      m.bottom -= Field(line, node, kSfPipeFieldManholeDrop);
      vSfCalcManholeGroupsAdd(groups, m);
    }
  }
  vSfCalcManholeGroupsMerge(groups);
}

// ---- a line along a chain-data line ----

void vSfCalcLineFromChainData(GrLine* line, const SfChainTypeRegistry* registry, const SfChainData* cd,
                              const SfChainDataLine* cdLine, double filletWidth, double thinTolerance,
                              double startExtension, double endExtension) {
  if (!line) return;
  // The line is reset before the chain-data line is checked, so a null one leaves an empty 3D line
  // starting at chainage 0 and not the old course.
  vLiLineDeleteElms(line);
  vSfAlignLineSetStartChain(line, 0.0);
  vLiLineSetAs3d(line);
  if (!cdLine) return;
  const bool pipeRun = PipeType(registry, cdLine) != nullptr;
  auto pointOf = [&](const SfChainDataRecord* rec) {
    GeoPoint3d p = NodePoint(cd, rec);
    if (pipeRun) p.z = std::min(Field(cdLine, rec, kSfPipeFieldLevelIn), Field(cdLine, rec, kSfPipeFieldLevelOut));
    return p;
  };
  const SfChainDataRecord* first = pSfChainDataLineFirstRecord(cdLine);
  GeoPoint3d prevPoint{0.0, 0.0, 0.0};
  for (const SfChainDataRecord* node = first; node; node = pSfChainDataRecordNextActive(node)) {
    const GeoPoint3d p = pointOf(node);
    LiLineAddP(line, nullptr, p);
    const SfChainDataRecord* next = pSfChainDataRecordNextActive(node);
    if (!boGeoEqual(startExtension, 0.0) && node == first && next) {
      const GeoPoint3d q = pointOf(next);
      // The point lies back from p, against the direction to the next node: p at x 100, the next
      // node at 110 and an extension of 5 give 95. It keeps the level of p, so the extension is
      // flat.
      LiLineAddP(line, LiElmGetFirst(line), Moved(p, -startExtension, Bearing(p, q)));
    } else if (!boGeoEqual(endExtension, 0.0) && !next && node != first) {
      // The last stretch gives the direction, so prevPoint must still be the node before this one;
      // it is moved on only at the end of the loop. A walk of one node has no direction and gets
      // neither extension.
      LiLineAddP(line, nullptr, Moved(p, endExtension, Bearing(prevPoint, p)));
    }
    prevPoint = p;
  }
  if (filletWidth > 0.0) {
    // Thinning takes place only when corners are to be rounded, and it goes first, so the rounding
    // works on the corners that remain.
    if (thinTolerance > 0.0) SimplifyLine(line, thinTolerance);
    vGoLineRoundCorners(line, filletWidth);
  }
}
