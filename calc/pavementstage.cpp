#include "calc/pavementstage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/gradedlayers.h"
#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/pavementlayers.h"
#include "calc/pavementpackage.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/slopebench.h"
#include "calc/stages.h"
#include "calc/surfaceedge.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/surfgen.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr uint32_t kBuildTerrainEdges = 0x4;
constexpr uint32_t kBuildGradualLayers = 0x40;
constexpr uint32_t kBuildLayerGradings = 0x80;
constexpr uint32_t kBuildKeepSteps = 0x400000;
constexpr int kLayerNumbers[kSfPavementSlots] = {50, 51, 52, 60, 61, 62, 70, 71, 72, 73};
constexpr double kLayerCrossTol = 0.0005;  // a layer's bottom this far above the one over it is capped

SfLayerId TheoId(const SfDb* db, int number) { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }
SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, TheoId(db, number));
}
bool Bit(const SfDesign* design, uint32_t bit) {
  return (static_cast<uint32_t>(iSfDesignGetBuildSettings(design)) & bit) != 0;
}

// Whether the KORVA record of the layer (kind 1) covers the chainage on either side.
bool KorvaCovers(const SfKorvaGradings* korva, double chainage, int layer) {
  return korva && boSfKorvaGradingsCoverAt(korva, chainage, layer, 0) != 0;
}

void BuildMode1(SfDb* db, SfSection* section, const GrPolygonSet* regions, const SfDesign* design) {
  const SfCalcStages& stages = SfCalcStageTable();
  const bool special = Bit(design, kBuildLayerGradings) &&
                       pSfSpecialGradingFindAt(pSfDesignGetSpecialGradings(design), section->chainage) != nullptr;
  bool lowest = true;
  for (int slot = kSfPavementSlots - 1; slot >= 0; --slot) {
    const int layer = kLayerNumbers[slot];
    if (!boSfXsLayerBuildable(db, section, regions, layer)) continue;
    if (lowest && special)
      stages.specialGradingLayer(db, section, regions, layer);
    else
      vSfXsBuildPavementLayerLine(db, section, regions, layer);
    lowest = false;
  }
  // A special grading laid as given may rise above the layers built over it by their thicknesses:
  // the graded layer gives way here as in the other mode.
  if (const SfSectionLine* line0 = Theo(db, section, 0)) vSfXsKeepLayersUnderUpper(section, iSfDbGetCalcTheo(db), line0);
}

}  // namespace

void vSfXsRemovePavementLines(SfDb* db, SfSection* section) {
  if (!db || !section) return;
  const int kind = iSfDbGetCalcTheo(db);
  for (SfSectionLine* line = pSfSectGetFirstLine(section); line;) {
    SfSectionLine* next = pSfSectLineGetNext(line);
    const int number = iSfLayerIdGetNumber(line->id);
    if (iSfLayerIdGetKind(line->id) == kind && ((number >= 50 && number <= 73) || number == 5))
      vSfSectRemoveLine(section, line);
    line = next;
  }
}

void vSfXsBuildLayerSurface(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber, int leftOption,
                            int rightOption) {
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design || !section) return;
  const SfLayerId id = TheoId(db, layerNumber);
  if (pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), id))
    SfCalcStageTable().surfaces(db, section, regions, id, leftOption, rightOption, 1);
}

void vSfXsBuildPavementSurfaces(SfDb* db, const SfPavement* pavement, SfSection* section, const GrPolygonSet* regions,
                                int leftOption, int rightOption) {
  if (!db || !section) return;
  for (int layer : kLayerNumbers) {
    if (layer == 73 && pavement && boSfXsBuildLayer73CutAntifreeze(db, section, pavement, regions, 73)) continue;
    vSfXsBuildLayerSurface(db, section, regions, layer, leftOption, rightOption);
  }
  vSfXsBuildLayerSurface(db, section, regions, 5, leftOption, rightOption);
}

void vSfXsAddTerrainEdges(SfPavementPackage* package, const SfSectionLine* line0, int* leftCode, int* rightCode) {
  int codes[2] = {kSfUndefined, kSfUndefined};
  if (package && line0) {
    for (int side : {1, 2}) {
      if (!iSfPavementPackageGetUseSurfEdge(package, side)) continue;
      const SfSectionPoint* p = pSfXsBuildPavementEdgePt(package, line0, side);
      if (!p) continue;
      const SfCode code = iSfSectPtGetCode(p);
      if (pSfPavementPackageFindSurfEdge(package, code)) continue;
      // An edge of this side at the package's end that lies on line 0 already closes the side.
      const SfPavementSurfEdge* end =
          side == 1 ? pSfPavementPackageFirstSurfEdge(package) : pSfPavementPackageLastSurfEdge(package);
      if (end && pSfSectLineFindCode(line0, end->surface) && iSfPavementSurfEdgeCodeSide(end->code) == side) continue;
      double slope = dSfPavementPackageGetEdgeTerrSlope(package, side);
      if (pSfSectPtStepOut(p, side)) vSfXsNormEdgeSlope(&slope, dSfSectPtSlopeOutward(line0, p, side == 2 ? 1 : 0));
      SfPavementSurfEdge* e = pSfPavementPackageAddSurfEdge(package, code);
      if (!e) continue;
      e->code = side == 1 ? 1 : 2;
      for (int i = 0; i < kSfPavementSlots; ++i) e->slope[i] = slope;
      codes[side - 1] = code;
    }
  }
  if (leftCode) *leftCode = codes[0];
  if (rightCode) *rightCode = codes[1];
}

void vSfXsRemoveAddedEdges(SfPavementPackage* package, int leftCode, int rightCode) {
  if (!package) return;
  for (int code : {leftCode, rightCode})
    if (!boSfIsUndef(code))
      if (SfPavementSurfEdge* e = pSfPavementPackageFindSurfEdge(package, code))
        vSfPavementPackageRemoveSurfEdge(package, e);
}

void vSfXsCutLayersBelowLowest(SfSection* section, int kind, int lowest, const SfSectionLine* line0) {
  if (!section) return;
  const SfSectionLine* bottom = pSfSectFindLineKindNumber(section, kind, lowest);
  if (!bottom) return;
  for (int number = lowest - 1; number >= 70; --number)
    if (SfSectionLine* line = pSfSectFindLineKindNumber(section, kind, number))
      vSfSectLineCutBelowLine(line, bottom, 0, line0);
}

void vSfXsClipUpperLayersToLowest(SfDb* db, SfSection* section, int lowest) {
  if (!db || !section) return;
  SfSectionLine* bottom = Theo(db, section, lowest);
  if (!bottom) return;
  vSfSectLineAddHeight(bottom, -0.0005);
  for (int number = 50; number < lowest; ++number)
    if (SfSectionLine* line = Theo(db, section, number))
      for (int side : {1, 2}) boSfXsBuildClipAtLineOuter(line, bottom, side, 0, 0.001, kSfUndefined);
  vSfSectLineAddHeight(bottom, 0.0005);
}

namespace {

// Whether the end point closes the layer up a wall: its neighbour inward stands under it at its offset
// (within kLayerCrossTol: the closure drew the two at one offset). This reads the closure the layer's
// end was given, not line 0's pieces, so it asks no face question (calc/steepface.h).
bool ClosedUpWall(const SfSectionPoint* end, const SfSectionPoint* in) {
  return in && boSfSectPtIsDefined(in) && std::fabs(in->offset - end->offset) <= kLayerCrossTol &&
         in->height < end->height;
}

// Whether a point of the layer line other than an end closed up line 0's wall lies above the line over
// it: a layer closed at its end up to the surface (line 0 dropping at the layer's edge) across the
// layer over it is left so, as line 1 goes on from such an end along line 0. An end merely meeting
// line 0 on a slope the layer over it runs on under (a ditch's slope) is no such closure: it is capped.
bool RisesAboveInside(const SfSectionLine* line, const SfSectionLine* upper, const SfSectionLine* line0) {
  const SfXsLineProfile cap(upper, kLayerCrossTol);
  const SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* last = pSfSectLineGetLastPt(line);
  for (const SfSectionPoint* p = first; p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) continue;
    const double top = cap.TopAt(p->offset);
    if (!(top > kSfDefinedAbove) || p->height <= top + kLayerCrossTol) continue;
    const SfSectionPoint* in = p == first ? pSfSectPtGetNext(p) : (p == last ? pSfSectPtGetPrev(p) : nullptr);
    if (in && ClosedUpWall(p, in) && line0 &&
        pSfSectLineFindSegmentAt(line0, p->offset, p->height, kLayerCrossTol))
      continue;
    return true;
  }
  return false;
}

// The end of the line on the side: its first point on the left, its last on the right, when it lies on
// that side of the centre.
SfSectionPoint* EndOnSide(const SfSectionLine* line, int side) {
  SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
  if (!end || !boSfSectPtIsDefined(end)) return nullptr;
  return (side == 1 ? end->offset < 0.0f : end->offset > 0.0f) ? end : nullptr;
}

// Where the layer line's end on the side closes it straight up line 0's wall and the layer over it
// passes that wall lower down (running on beyond it at its cross fall, or ending on the wall short of
// the closure's top), the layer over it ends at the wall and closes up it to the same point of line 0.
// The lower layer's closure stays (line 1 goes on from its end along line 0) and nowhere reaches above
// the layer over it, which closes up the same wall to the same point. Returns whether the layer over it
// changed.
bool CloseUpperUpWall(SfSectionLine* upper, const SfSectionLine* line, int side, const SfSectionLine* line0) {
  const SfSectionPoint* end = EndOnSide(line, side);
  if (!end || !line0) return false;
  const SfSectionPoint* in = pSfSectPtStepIn(end, side);
  if (!ClosedUpWall(end, in) || !pSfSectLineFindSegmentAt(line0, end->offset, end->height, kLayerCrossTol))
    return false;
  const double wall = end->offset;
  // The layer over it at the wall: its innermost piece reaching the wall's offset, from a (at or inward
  // of the wall) to b (beyond it, or null where the layer ends at the wall).
  SfSectionPoint* b = nullptr;
  SfSectionPoint* a = EndOnSide(upper, side);
  while (a && SfXsOutward(side).Outward(a->offset, wall, kLayerCrossTol)) {
    b = a;
    a = pSfSectPtStepIn(a, side);
  }
  if (!a || !boSfSectPtIsDefined(a) || (b && !boSfSectPtIsDefined(b))) return false;
  const bool atWall = std::fabs(a->offset - wall) <= kLayerCrossTol;
  if (!atWall && !b) return false;  // it ends short of the wall
  // Its highest height at the wall: the points standing at the wall's offset, or the piece across it.
  double top = kSfUndefinedD;
  if (atWall) {
    for (const SfSectionPoint* p = a; p && boSfSectPtIsDefined(p) && std::fabs(p->offset - wall) <= kLayerCrossTol;
         p = pSfSectPtStepIn(p, side))
      top = std::max(top, static_cast<double>(p->height));
  } else {
    const double t = (wall - a->offset) / (static_cast<double>(b->offset) - a->offset);
    top = a->height + t * (static_cast<double>(b->height) - a->height);
  }
  // Only a layer passing the wall between the closure's foot and its top.
  if (end->height <= top + kLayerCrossTol || top < in->height - kLayerCrossTol) return false;
  if (b) {
    // Whatever the layer over it has beyond the wall goes; a piece across the wall ends on it with the
    // code of its outer point.
    const SfCode code = iSfSectPtGetCode(b);
    while (SfSectionPoint* beyond = pSfSectPtStepOut(a, side)) vSfSectLineDeletePt(upper, beyond);
    if (!atWall) pSfSectLineAddPtValuesAtSide(upper, side, end->offset, static_cast<float>(top), code);
  }
  // The closure's top: the lower layer's end, with its code.
  pSfSectLineAddPtValuesAtSide(upper, side, end->offset, end->height, iSfSectPtGetCode(end));
  return true;
}

}  // namespace

void vSfXsCloseLayersUpWalls(SfSection* section, int kind, const SfSectionLine* line0) {
  if (!section || !line0) return;
  // Bottom up, so that a layer closed up a wall closes the one over it in turn.
  SfSectionLine* line = nullptr;
  for (int slot = kSfPavementSlots - 1; slot >= 0; --slot) {
    SfSectionLine* upper = pSfSectFindLineKindNumber(section, kind, kLayerNumbers[slot]);
    if (!upper) continue;
    if (line)
      for (int side : {1, 2}) CloseUpperUpWall(upper, line, side, line0);
    line = upper;
  }
}

namespace {

// The envelope of the layer under a cap taken only where the cap runs under the layer (or under the top
// of a vertical piece of it): the layer's own points elsewhere, and over each such stretch the
// envelope's points, with the one before and the one after it that bound it. The envelope has a point
// at every station of the cap and reads a vertical piece by its two ends alone: taken whole, it would
// add points on the layer's straight pieces and drop the middle points of its walls (and the codes they
// carry into line 1) wherever the layer is not capped at all. `over` is the cap read as heights. A new
// standalone line the caller frees. One walk over each line.
SfSectionLine* CappedStretchesOnly(const SfSectionLine* line, const SfXsLineProfile& over,
                                   const SfSectionLine* envelope) {
  const SfXsLineProfile own(line, kLayerCrossTol);
  std::vector<const SfSectionPoint*> env;
  for (const SfSectionPoint* q = pSfSectLineGetFirstPt(envelope); q; q = pSfSectPtGetNext(q)) env.push_back(q);
  const size_t n = env.size();
  std::vector<bool> below(n, false);
  for (size_t k = 0; k < n; ++k) {
    if (!boSfSectPtIsDefined(env[k])) continue;
    const double x = env[k]->offset;
    const double fromLeft = own.ReachedAt(x, true), fromRight = own.ReachedAt(x, false);
    const double top = own.TopAt(x), capTop = over.TopAt(x);
    below[k] = (fromLeft > kSfDefinedAbove && fromRight > kSfDefinedAbove &&
                env[k]->height < std::min(fromLeft, fromRight) - kLayerCrossTol) ||
               (top > kSfDefinedAbove && capTop > kSfDefinedAbove && top > capTop + kLayerCrossTol);
  }
  const auto kept = [&](size_t i) {
    return boSfSectPtIsDefined(env[i]) && (below[i] || (i > 0 && below[i - 1]) || (i + 1 < n && below[i + 1]));
  };
  SfCalcSectLinePtr out(SfSectLineCreate());
  if (!out) return nullptr;
  const auto append = [&](const SfSectionPoint* q) {
    pSfSectLineInsertPtValues(out.get(), nullptr, q->offset, q->height, iSfSectPtGetCode(q));
  };
  const SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  for (size_t k = 0; k < n;) {
    if (!kept(k)) {
      ++k;
      continue;
    }
    size_t last = k;
    while (last + 1 < n && kept(last + 1)) ++last;
    // The layer's points before the stretch, then the envelope's over it in place of the layer's.
    const double lo = env[k]->offset, hi = env[last]->offset;
    for (; p && (!boSfSectPtIsDefined(p) || p->offset < lo - kLayerCrossTol); p = pSfSectPtGetNext(p)) append(p);
    while (p && boSfSectPtIsDefined(p) && p->offset <= hi + kLayerCrossTol) p = pSfSectPtGetNext(p);
    for (size_t i = k; i <= last; ++i) append(env[i]);
    k = last + 1;
  }
  for (; p; p = pSfSectPtGetNext(p)) append(p);
  return out.release();
}

// The layer line capped by the line over it where it rises above that line (RisesAboveInside): over
// each stretch where it does, it takes their lower envelope, with the layer's codes.
void CapUnder(SfSectionLine* line, const SfSectionLine* upper, const SfSectionLine* line0) {
  if (!(dSfXsMinGapAbove(upper, line) < -kLayerCrossTol) || !RisesAboveInside(line, upper, line0)) return;
  const SfXsLineProfile cap(upper, kLayerCrossTol);
  const SfCalcSectLinePtr envelope(SfXsBuildLowerEnvelope(line, upper, kLayerCrossTol));
  const SfCalcSectLinePtr capped(envelope ? CappedStretchesOnly(line, cap, envelope.get()) : nullptr);
  if (!capped) return;
  // The capped line's points take the codes of the layer's points at their offsets (the nearest
  // in height); a point between two of them (a crossing, a point of the cap) the code of a
  // neighbour of its side.
  const SfSectionPoint* at = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* before = nullptr;
  for (SfSectionPoint* c = pSfSectLineGetFirstPt(capped.get()); c; c = pSfSectPtGetNext(c)) {
    if (!boSfSectPtIsDefined(c)) continue;
    while (at && at->offset < c->offset - kLayerCrossTol) {
      before = at;
      at = pSfSectPtGetNext(at);
    }
    const SfSectionPoint* best = nullptr;
    for (const SfSectionPoint* q = at; q && q->offset <= c->offset + kLayerCrossTol; q = pSfSectPtGetNext(q))
      if (boSfSectPtIsDefined(q) && (!best || std::fabs(q->height - c->height) < std::fabs(best->height - c->height)))
        best = q;
    if (!best) {
      // Between two of the layer's points: the inward one's code, the outward one's when the
      // inward one is the centre's.
      const SfSectionPoint* in = c->offset < 0.0f ? at : before;
      const SfSectionPoint* out = c->offset < 0.0f ? before : at;
      best = in && iSfSectPtGetCode(in) != 0 ? in : (out ? out : in);
    }
    if (best) vSfSectPtSetCode(c, iSfSectPtGetCode(best));
  }
  // Where the layer ends at the cap's end, the capped line keeps the layer's own height left to
  // the outside there, a vertical piece rising above the cap: it goes.
  for (int side : {1, 2}) {
    // The outer point is null on a side the line has no point of (by code sign) and when it is empty.
    for (SfSectionPoint* end = pSfSectLineGetOuterPt(capped.get(), side); end && boSfSectPtIsDefined(end);
         end = pSfSectLineGetOuterPt(capped.get(), side)) {
      const SfSectionPoint* in = pSfSectPtStepIn(end, side);
      const double top = cap.TopAt(end->offset);
      if (!in || !boSfSectPtIsDefined(in) || std::fabs(in->offset - end->offset) > kLayerCrossTol ||
          !(top > kSfDefinedAbove) || end->height <= top + kLayerCrossTol)
        break;
      vSfSectLineDeletePt(capped.get(), end);
    }
  }
  vSfSectLineCopyKeepId(line, capped.get());
}

}  // namespace

void vSfXsKeepLayersUnderUpper(SfSection* section, int kind, const SfSectionLine* line0) {
  if (!section) return;
  // The lines kept so far, the nearest over the layer first. A layer is capped by each of them: where
  // the one next over it ends or breaks off (capped itself, it wedges out along the one over it), it
  // would otherwise run on across the bottoms of those higher up.
  std::vector<const SfSectionLine*> kept;
  for (int number : kLayerNumbers) {
    SfSectionLine* line = pSfSectFindLineKindNumber(section, kind, number);
    if (!line) continue;
    for (const SfSectionLine* upper : kept) CapUnder(line, upper, line0);
    kept.insert(kept.begin(), line);
  }
  // The walls are closed on the layers as capped: capping may lower a layer over the lowest one so that
  // it passes under its closure's top, which it did not as built.
  vSfXsCloseLayersUpWalls(section, kind, line0);
}

void vSfXsBuildPavement(SfDb* db, SfSection* section, const GrPolygonSet* regions, int leftOption, int rightOption) {
  if (!db || !section) return;
  SfDesign* design = pSfDbGetDesign(db);
  if (!design) return;
  vSfXsRemovePavementLines(db, section);
  const SfPavement* pavement = pSfDesignGetPavement(design);
  if (design->superstructMode == 1) {
    vSfXsBuildPavementSurfaces(db, pavement, section, regions, leftOption, rightOption);
    BuildMode1(db, section, regions, design);
    return;
  }

  const SfCalcStages& stages = SfCalcStageTable();
  const int lowestX = iSfXsLowestPresentLayer(db, section, regions, true);
  const int lowest = iSfXsLowestPresentLayer(db, section, regions, false);
  const int second = iSfXsSecondLowestLayer(db, section, regions);
  const SfKorvaGradings* korva = Bit(design, kBuildLayerGradings) ? pSfDesignGetKorvaGradings(design) : nullptr;
  const bool apply73 = stages.layer73GradingApplies(db, design, section, regions, pSfDesignGetKorvaGradings(design));
  const SfSectionLine* line0 = Theo(db, section, 0);
  const int rock = line0 ? boSfXsBuildSubgradeIsRock(section->chainage, line0, pavement, regions) : -1;
  SfCalcPackagePtr soil(pavement ? SfXsPavementPackageAt(pavement, section->chainage, 0) : nullptr);
  SfCalcPackagePtr rockPackage(pavement ? SfXsPavementPackageAt(pavement, section->chainage, 1) : nullptr);
  SfCalcPackagePtr working(rock >= 0 && pavement
                               ? SfXsWorkingPackage(design, pavement, section, rock, line0, regions)
                               : nullptr);

  vSfXsBuildPavementSurfaces(db, pavement, section, regions, leftOption, rightOption);

  bool graded = false;
  const double chainage = section->chainage;
  const bool korva73 = KorvaCovers(korva, chainage, 73);
  for (int layer : kLayerNumbers) {
    if (SfSectionLine* surfgen = Theo(db, section, layer)) {
      // Built from SURFGEN; the surfaces are built again after the layer loop.
      vSfSectRemoveLine(section, surfgen);
      continue;
    }
    if (layer == 73 && pavement && boSfXsBuildLayer73CutAntifreeze(db, section, pavement, regions, 73)) continue;
    bool build = true;
    if (korva) {
      if (KorvaCovers(korva, chainage, layer) &&
          stages.gradedLayer(db, section, regions, layer, false, pavement, working.get(), soil.get(),
                             rockPackage.get())) {
        build = false;
        if (layer == lowestX) graded = true;
      }
      if (korva73 && build && layer == lowest) {
        vSfXsBuildLayerByThickness(db, section, regions, layer, pavement, working.get(), soil.get(),
                                   rockPackage.get());
        if (stages.gradedLayer(db, section, regions, 73, true, pavement, working.get(), soil.get(),
                               rockPackage.get())) {
          if (SfSectionLine* own = Theo(db, section, layer)) vSfSectRemoveLine(section, own);
          if (layer != 73)
            if (SfSectionLine* line73 = Theo(db, section, 73)) line73->id = TheoId(db, layer);
          graded = true;
          break;
        }
        build = false;
      }
    }
    if (apply73 && layer == lowestX && korva73)
      stages.layerOverLowest(db, section, working.get(), line0, lowestX, second);
    if (build)
      vSfXsBuildLayerByThickness(db, section, regions, layer, pavement, working.get(), soil.get(), rockPackage.get());
  }

  if (line0 && pavement && working) {
    if (Bit(design, kBuildGradualLayers)) stages.gradualLayers(db, section, regions, working.get(), line0);
    int leftCode = kSfUndefined, rightCode = kSfUndefined;
    if (Bit(design, kBuildTerrainEdges)) vSfXsAddTerrainEdges(working.get(), line0, &leftCode, &rightCode);
    stages.surfaceEdgeLine(db, design, section, line0, working.get(), regions, korva, graded);
    if (!Bit(design, kBuildKeepSteps)) stages.slopeOutSteps(db, section, line0);
    stages.cutLayersAtEdges(db, section, regions, working.get());
    stages.extendRunsOnLine5(db, section);
    vSfXsRemoveAddedEdges(working.get(), leftCode, rightCode);
  }
  if (line0 && pavement && graded) {
    vSfXsCutLayersBelowLowest(section, iSfDbGetCalcTheo(db), lowestX, line0);
    vSfXsClipUpperLayersToLowest(db, section, lowestX);
  }
  if (line0 && pavement) vSfXsKeepLayersUnderUpper(section, iSfDbGetCalcTheo(db), line0);
  vSfXsBuildPavementSurfaces(db, pavement, section, regions, leftOption, rightOption);
}
