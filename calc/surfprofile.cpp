// Surface profiles.
#include "calc/surfprofile.h"

#include <cmath>

#include "calc/owners.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/keypoints.h"
#include "calc/polycross.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/surfbuilder.h"
#include "calc/trenchsurf.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/layernames.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Lays out the profile lines of surface groups in one cross section. A request picks the list of
// groups, removes the lines those groups had, finds the soil removals that apply at the chainage,
// then builds each requested group into a fresh line and drops it when fewer than two points
// result. A group's line grows from one start point, left side first and then right, and is then
// clipped and trimmed. The section is the shared state: start points and clip lines are looked up
// among the lines it holds, so those layers must come first.
constexpr double kTrimExtension = 50.0;  // how far a trim extends the outer point toward the clip line
constexpr double kClipTolerance = 0.005;

// A bound rather than an equality test, so an undefined marker still fails after a trip through
// float. Nearby codes stay defined: -99900 passes. A NaN compares false and so counts as
// undefined.
bool Defined(double v) { return v > -99998.0; }

struct LayerNamesFree {
  // The free call wants the address of a pointer, so it gets that of the parameter copy; the
  // pointer inside the unique_ptr is not touched.
  void operator()(SfLayerNameList* list) const { vSfLayerNamesFree(&list); }
};

// Whether the requested number asks for the group.
bool GroupRequested(const SfSurfGroup* group, int requested) {
  const int n = iSfLayerIdGetNumber(group->layerId);
  // A request of 100 or more stands for that whole range, so 100 picks groups 100 and 105 alike;
  // below that the number must match, so 46 picks only 46.
  return requested >= 100 ? n >= 100 : n == requested;
}

// Whether the region set holds the region line of the number: its polygon with an upper outline.
bool HasRegionLine(const GrPolygonSet* regions, int number) {
  const GrPolygon* polygon = pSfXsBuildFindRegionPolygon(regions, number);
  return polygon && SfCalcSectLinePtr(SfXsBuildSectLineFromPolygon(polygon)) != nullptr;
}

SfSectionPoint* EndOfSide(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// The point of a theoretical start line by the start's code: the first point for the left outer-edge
// code, the last for the right one, else the point carrying the code (0 when undefined).
SfSectionPoint* StartLinePoint(const SfSectionLine* line, double pcode) {
  const SfCode code = Defined(pcode) ? static_cast<SfCode>(std::lround(pcode)) : 0;
  if (code == -99900) return pSfSectLineGetFirstPt(line);
  if (code == 99900) return pSfSectLineGetLastPt(line);
  return pSfSectLineFindCode(line, code);
}

// Outward slope of the segment inward of the point (from its inner neighbour when defined, else from
// the point to its outer neighbour), negated on side 1; 0.0 without a usable neighbour.
double StartSlope(const SfSectionPoint* point) {
  const int side = iSfCodeGetSide(iSfSectPtGetCode(point));
  const SfSectionPoint* a = pSfSectPtStepIn(point, side);
  const SfSectionPoint* b = point;
  if (!a || !boSfSectPtIsDefined(a)) {
    a = point;
    b = pSfSectPtStepOut(point, side);
    if (!b || !boSfSectPtIsDefined(b)) return 0.0;
  }
  const double run = std::fabs(static_cast<double>(b->offset) - a->offset);
  if (run < 1e-9) return 0.0;
  const double slope = (static_cast<double>(b->height) - a->height) / run;
  // The negation turns the outward slope into height change per increasing offset. On side 1, from
  // an inner point at (-3, 10) to one at (-5, 9.9), the outward slope is -0.05 and the result
  // 0.05.
  return side == 1 ? -slope : slope;
}

// Of a line whose topsoil criteria do not hold: the removal edges (category 8) go from each end, and
// an end point that belongs to its side is moved back onto the ground (region 99).
void TrimRemovalEdges(SfSectionLine* line, const GrPolygonSet* regions) {
  const GrPolygon* ground = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  for (int side : {1, 2}) {
    SfSectionPoint* end = EndOfSide(line, side);
    while (end && iSfCodeGetMajor(iSfSectPtGetCode(end)) == 8) {
      vSfSectLineDeletePt(line, end);
      // The deleted point must not be stepped from, so the end is looked up again from the line.
      end = EndOfSide(line, side);
    }
    if (!end) continue;
    // On a line with only one side laid out, the other end is the start point or a point of the
    // opposite side; the sign of the code keeps it from being moved.
    const SfCode code = iSfSectPtGetCode(end);
    if ((side == 1 && code < 0) || (side == 2 && code > 0))
      boSfXsBuildPtMoveToPolygon(ground, end, side, nullptr, 0, 1);
  }
}

void RemoveLine(SfSection* section, SfLayerId id) {
  if (SfSectionLine* l = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, l);
}

}  // namespace

// Once the group has a list of reference heights, the constant refHeight is out of play: a
// chainage the list does not cover gives 0, which leaves the start point unraised.
float fSfSurfGroupRefHeightAt(const SfSurfGroup* group, double chainage) {
  if (!group) return 0.0f;
  const SfSurfRefHeights* list = pSfSurfGroupGetRefHeights(group);
  if (!list) return group->refHeight;
  float h = 0.0f;
  return boSfSurfRefHeightsGetAt(list, chainage, &h) ? h : 0.0f;
}

// The committed groups are copied first and win: a calculated group is added only when no
// committed one has its layer id. With A committed and A and B calculated, the result holds the
// committed A and the calculated B. The caller owns the returned list; it is null when neither
// source exists or creation fails.
SfSurfGenList* SfXsBuildMergedSurfGen(const SfDesign* design) {
  const SfSurfGenList* committed = pSfDesignGetSurfGen(design);
  const SfSurfGenList* calculated = pSfDesignGetCalcSurfGen(design);
  if (!committed && !calculated) return nullptr;
  SfCalcSurfGenPtr merged(SfSurfGenCreate());
  if (!merged) return nullptr;
  for (const SfSurfGroup* g = pSfSurfGenFirst(committed); g; g = pSfSurfGroupNext(g))
    if (SfSurfGroup* copy = pSfSurfGenInsertGroup(merged.get(), g->layerId)) vSfSurfGroupCopy(copy, g);
  for (const SfSurfGroup* g = pSfSurfGenFirst(calculated); g; g = pSfSurfGroupNext(g))
    if (!pSfSurfGenFindGroup(committed, g->layerId))
      if (SfSurfGroup* copy = pSfSurfGenInsertGroup(merged.get(), g->layerId)) vSfSurfGroupCopy(copy, g);
  return merged.release();
}

// Uses the same group test as the build loop, so exactly the layers about to be rebuilt are
// cleared. A line whose layer has no group in the list stays.
void vSfXsBuildRemoveSurfaceLines(const SfSurfGenList* list, SfSection* section, SfLayerId layerId) {
  if (!section) return;
  const int requested = iSfLayerIdGetNumber(layerId);
  for (const SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g))
    if (GroupRequested(g, requested)) RemoveLine(section, g->layerId);
}

// Starts from offset 0 at the alignment height and lets the start type replace both; a type other
// than 0, 1 or 2 keeps them. When the line or point the type refers to is not found, it returns 0
// and leaves outOffset and outHeight untouched. Mode 1 zeroes outSlope, while mode 2 writes it
// only for type 1, so the caller must preset it.
int iSfXsBuildSurfaceStart(SfDb* db, const SfSurfStart* start, SfSection* section, const SfSurfGroup* group,
                           double chainage, const GrLine* alignmentLine, double* outOffset, double* outHeight,
                           int mode, double* outSlope) {
  (void)chainage;  // the section carries its own chainage
  if (!start || !section) return 0;
  double offset = 0.0;
  double height = dSfSectGetAlignmentHeight(section, alignmentLine, pSfAlignLineGetVerLine(alignmentLine));
  if (mode == 1 && outSlope) *outSlope = 0.0;
  switch (start->type) {
    case 0:
      if (group) {
        const GrLine* ref = pSfDbGetRefLine(db, group->layerId);
        if (ref && ref != alignmentLine) {
          double off = kSfUndefinedD, elev = kSfUndefinedD;
          if (!boSfSectCrossLine3d(alignmentLine, ref, section, &off, &elev, 0, nullptr)) return 0;
          offset = off;
          height = elev;
        }
      }
      break;
    case 1: {
      const int number = Defined(start->layerOrLine) ? static_cast<int>(std::lround(start->layerOrLine)) : -1;
      const SfSectionLine* line = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number));
      const SfSectionPoint* p = line ? StartLinePoint(line, start->pcode) : nullptr;
      if (!p) return 0;
      offset = p->offset;
      height = p->height;
      if (mode == 2 && outSlope) *outSlope = StartSlope(p);
      break;
    }
    case 2: {
      const int id = Defined(start->layerOrLine) ? static_cast<int>(std::lround(start->layerOrLine)) : kSfUndefined;
      const GrLine* line = pSfAlignFindLineById(pSfDbGetAlignLines(db), id);
      double off = kSfUndefinedD, elev = kSfUndefinedD;
      if (!line || !boSfSectCrossLine3d(alignmentLine, line, section, &off, &elev, 0, nullptr)) return 0;
      offset = off;
      height = elev;
      break;
    }
    default:
      break;
  }
  // Applied after the type is resolved, so the shift works the same for all types; a positive
  // xOffset moves the start to the right whichever side is built.
  if (!boGeoEqual(start->xOffset, 0.0) || !boGeoEqual(start->yOffset, 0.0)) {
    offset += start->xOffset;
    height += start->yOffset;
  }
  if (outOffset) *outOffset = offset;
  if (outHeight) *outHeight = height;
  return 1;
}

// Gives the amount to raise the start point so that the reference surface, not the start, begins
// at the start's original height. It sums slope times width over the surfaces inside refSurf and
// negates the sum: 3.5 at -0.03 and 0.5 at -0.04 fall 0.125, so the result is 0.125. A negative
// refSurf is searched on the left. The undefined value comes back when the surface is not reached
// or a width or slope is undefined.
float fSfXsBuildRefSurfRise(const SfDb* db, const SfSurfGroup* group, const SfSection* section,
                            const SfSectionPoint* point) {
  if (!group || !section || !point) return static_cast<float>(kSfUndefinedD);
  const int side = group->refSurf < 0 ? 1 : 2;
  SfCalcSectLinePtr walk(SfSectLineCreate());
  if (!walk) return static_cast<float>(kSfUndefinedD);
  pSfSectLineInsertPtValues(walk.get(), nullptr, point->offset, point->height, 0);
  double rise = 0.0, lastSlope = kSfUndefinedD;
  for (const SfSurface* s = pSfSurfGroupInnerSurface(group, side); s; s = pSfSurfaceOuter(s, side)) {
    if (s->number == group->refSurf) return static_cast<float>(-rise);
    double w = kSfUndefinedD, sl = kSfUndefinedD;
    // The scratch line grows with each surface, because the width and slope lookup is given the
    // current end point; the real line is not touched.
    const SfSectionPoint* end = EndOfSide(walk.get(), side);
    if (!boSfSurfaceGetSectWidthSlope(db, group, s, section, end, &w, &sl, &lastSlope) || !Defined(w) ||
        !Defined(sl))
      return static_cast<float>(kSfUndefinedD);
    rise += sl * w;
    if (!pSfSectLineExtendSide(walk.get(), side, w, sl, s->number)) return static_cast<float>(kSfUndefinedD);
  }
  return static_cast<float>(kSfUndefinedD);
}

// Prolongs the outermost segment along its own slope so that it can reach the clip line. With the
// inner point at (6, 11) and the outer at (8, 10) the slope is -0.5, and the added point lies 50
// further out and 25 lower. If the clip still fails, the added point is deleted again. A vertical
// segment is prolonged level.
void vSfXsBuildTrimToClipLine(SfSectionLine* line, const SfSectionLine* clipLine, int side) {
  SfSectionPoint* outer = EndOfSide(line, side);
  const SfSectionPoint* inner = pSfSectPtStepIn(outer, side);
  if (!outer || !inner || !boSfSectPtIsDefined(outer) || !boSfSectPtIsDefined(inner)) return;
  const double run = std::fabs(static_cast<double>(outer->offset) - inner->offset);
  const double slope = run > 1e-9 ? (static_cast<double>(outer->height) - inner->height) / run : 0.0;
  const SfCode code = iSfCodeAddMinor(iSfSectPtGetCode(outer), side, 1);
  SfSectionPoint* added = pSfSectLineExtendSide(line, side, kTrimExtension, slope, code);
  if (!added) return;
  if (!boSfXsBuildClipAtLine(line, clipLine, side, kClipTolerance, kSfUndefined)) vSfSectLineDeletePt(line, added);
}

// Codes the centre point to continue its neighbour's numbering, where +1 is a step outward and -1
// a step inward. A left neighbour with a negative code lies further out on side 1, so the centre
// is one step inward of it; otherwise the line begins right of the centre or at it, and the centre
// steps outward on side 2. Without a left neighbour the right one is used in mirror image.
SfSectionPoint* pSfXsBuildCodeCentrePt(SfSectionLine* line) {
  SfSectionPoint* centre = pSfSectLineAddCenterPt(line);
  if (!centre) return nullptr;
  if (const SfSectionPoint* left = pSfSectPtGetPrev(centre)) {
    const SfCode c = iSfSectPtGetCode(left);
    vSfSectPtSetCode(centre, c < 0 ? iSfCodeAddMinor(c, 1, -1) : iSfCodeAddMinor(c, 2, 1));
  } else if (const SfSectionPoint* right = pSfSectPtGetNext(centre)) {
    const SfCode c = iSfSectPtGetCode(right);
    vSfSectPtSetCode(centre, c > 0 ? iSfCodeAddMinor(c, 2, -1) : iSfCodeAddMinor(c, 1, 1));
  }
  return centre;
}

// Both sides grow from the same start point, so it has to get its final height before the first
// side is built. If the start cannot be found, the line stays empty and the calling loop removes
// it for having too few points.
void vSfXsBuildSurfaceGroup(SfDb* db, SfSection* section, const GrPolygonSet* regions, int first, int finalSwitch,
                            int leftOption, int rightOption, SfSectionLine* line, const SfSurfGroup* group,
                            const SfVerLine* verticalAlignment, const GrLine* centreLine,
                            const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                            const SfLayerNameList* layerNames) {
  if (!section || !line || !group) return;
  vSfSectLineClear(line);
  const double chainage = section->chainage;
  const double h0 = dSfVerLineHeightOrLine(verticalAlignment, centreLine, chainage);

  // The start point, raised to the reference height and by the reference surface's rise.
  double x = 0.0, y = 0.0;
  if (!iSfXsBuildSurfaceStart(db, &group->start, section, group, chainage, centreLine, &x, &y, 0, nullptr)) return;
  SfSectionPoint* start = pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(x),
                                                    static_cast<float>(fSfSurfGroupRefHeightAt(group, chainage) + y),
                                                    0);
  if (!start) return;
  const float rise = fSfXsBuildRefSurfRise(db, group, section, start);
  if (Defined(rise)) start->height += rise;

  vSfXsBuildSurfaceSide(db, section, regions, first, finalSwitch, leftOption, line, group, topsoil, unsuitable,
                        layerNames, h0, start, 1);
  vSfXsBuildSurfaceSide(db, section, regions, first, finalSwitch, rightOption, line, group, topsoil, unsuitable,
                        layerNames, h0, start, 2);

  if (!boSfCalcIsTrenchLayer(line->id)) pSfXsBuildCodeCentrePt(line);

  // Clip layers and their trims.
  for (int side : {1, 2}) {
    const SfLayerId clipId = side == 1 ? group->clipLeft : group->clipRight;
    const SfSectionLine* clip = pSfSectFindLine(section, clipId);
    // Trimming is the fallback for a line that did not meet its clip line; a successful clip skips
    // the rest of the pass, including the offset clip below. An absent clip layer, or the line
    // itself as its own clip, means no clipping.
    if (!clip || clip == line || boSfXsBuildClipAtLineSafe(line, clip, side)) continue;
    if (iSfSurfGroupGetTrim(group, side)) vSfXsBuildTrimToClipLine(line, clip, side);
    const int number = iSfLayerIdGetNumber(line->id);
    GeoBox2d box;
    if ((number == 46 || number == 47) && iSfSectLineGetExtent(clip, &box, nullptr, nullptr))
      iSfSectLineClipAtOffset(line, side, side == 1 ? box.minX : box.maxX);
  }

  // A topsoil removal whose criteria do not hold for this profile takes its removal edges away again.
  const int theo = iSfDbGetCalcTheo(db);
  // An unsuitable-soil removal at this chainage switches the test off, so the removal edges then
  // stay even if the topsoil criteria fail.
  if (topsoil && topsoil->criteria == 0 && !unsuitable && !boSfXsBuildTopsoilCriteriaMet(line, topsoil, regions)) {
    TrimRemovalEdges(line, regions);
    if (first) {
      RemoveLine(section, lSfLayerIdMake(theo, 3));
      RemoveLine(section, lSfLayerIdMake(theo, 4));
    }
  }
  if (!first) return;

  if (SfSectionLine* line3 = pSfSectFindLine(section, lSfLayerIdMake(theo, 3))) {
    vSfXsBuildAddOppositeEdgePt(line3, line);
    boSfSectLineTrimUndefined(line3);
    if (iSfSectLineCountPts(line3) < 2) vSfSectRemoveLine(section, line3);
  }
  if (SfSectionLine* line4 = pSfSectFindLine(section, lSfLayerIdMake(theo, 4))) {
    vSfSectLineNormalizeGaps(line4);
    if (iSfSectLineCountPts(line4) < 2) vSfSectRemoveLine(section, line4);
  }
}

int iSfXsBuildSurfaces(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfLayerId layerId, int leftOption,
                       int rightOption, int finalSwitch) {
  const SfDesign* design = pSfDbGetDesign(db);
  if (!design || !section) return 0;
  const GrLine* centre = pSfDbGetCentreLine(db);
  const SfVerLine* ver = pSfAlignLineGetVerLine(centre);
  // This and the missing-list check come before the removal, so a request that cannot be built
  // leaves the section's existing lines as they were.
  if (!Defined(dSfVerLineHeightOrLine(ver, centre, section->chainage))) return 0;

  // The list: ditch layers from the calculated list, merged under the committed one when there is one.
  const bool trench = boSfCalcIsTrenchLayer(layerId);
  const SfSurfGenList* committed = pSfDesignGetSurfGen(design);
  SfCalcSurfGenPtr merged;
  const SfSurfGenList* list = committed;
  int buildMethod = 2;
  if (trench) {
    if (committed) {
      merged.reset(SfXsBuildMergedSurfGen(design));
      list = merged.get();
      // Method 1 marks a trench layer that has a committed group, 2 one that exists only as
      // calculated; other layers' lines get no method set.
      buildMethod = pSfSurfGenFindGroup(committed, layerId) ? 1 : 2;
    } else {
      list = pSfDesignGetCalcSurfGen(design);
    }
  }
  if (!list) return 0;

  vSfXsBuildRemoveSurfaceLines(list, section, layerId);

  const double chainage = section->chainage;
  const SfTopsoilRemovals* removals = pSfDesignActiveTopsoilRemovals(design);
  // The removal is looked up only if a topsoil region has an outline in this section; otherwise
  // the sides are built as if none were designed.
  const SfTopsoilRemoval* topsoil =
      removals && (HasRegionLine(regions, kSfRegionTopsoil) || HasRegionLine(regions, kSfRegionBlock16))
          ? pSfTopsoilRemovalFindAt(removals, chainage)
          : nullptr;
  const SfUnsuitableSoils* soils = pSfDesignActiveUnsuitableSoils(design);
  const SfUnsuitableSoil* unsuitable =
      soils && HasRegionLine(regions, kSfRegionUnsuitable) ? pSfUnsuitableSoilFindAt(soils, chainage) : nullptr;

  const int requested = iSfLayerIdGetNumber(layerId);
  const int theo = iSfDbGetCalcTheo(db);
  // Cleared once ahead of the loop, since these lines have no group of their own here and old
  // points would otherwise mix with the new build.
  if (requested == 0) {
    RemoveLine(section, lSfLayerIdMake(theo, 3));
    RemoveLine(section, lSfLayerIdMake(theo, 4));
  }

  std::unique_ptr<SfLayerNameList, LayerNamesFree> ownNames;
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  if (!names) {
    ownNames.reset(SfLayerNamesCreate());
    names = ownNames.get();
  }

  int kept = 0;
  for (const SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g)) {
    if (!GroupRequested(g, requested)) continue;
    SfSectionLine* line = pSfSectAddLineNamed(section, g->layerId, names);
    if (!line) continue;
    if (trench) vSfSectLineSetBuildMethod(line, buildMethod);
    vSfXsBuildSurfaceGroup(db, section, regions, requested == 0, finalSwitch, leftOption, rightOption, line, g, ver,
                           centre, topsoil, unsuitable, names);
    kept = iSfSectLineCountPts(line) >= 2;
    if (!kept) vSfSectRemoveLine(section, line);
  }
  return kept;
}
