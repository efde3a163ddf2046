// The landscaping line (see landscaping.h).
#include "calc/landscaping.h"

#include <cmath>

#include "calc/korvasides.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/landscaping.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kCorrKind = 1;                 // the KORVA variant works on kind 1 throughout
constexpr double kCodeTol = 1e-5;            // codes of line 0 taken over at offsets this near
constexpr double kEntryChainageTol = 0.0001;  // a section this near an entry lies at it

bool Defined(double v) { return v > kSfDefinedAbove; }
bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// The road edge code 2.99.99 on the side.
SfCode RoadEdgeCode(int side) { return iSfCodeMakeSide(2, 99, 99, side); }

int SideBit(int side) { return side == kSfSideLeft ? kSfLandscapingLeftBit : kSfLandscapingRightBit; }

bool SideSwitchedOn(const SfDesign* design, int side) {
  return boSfDesignTestBuildSetting(design, SideBit(side)) != 0;
}

// The line of the identifier made afresh: an old one removed, a new one holding a single gap point at
// offset 0.0, with a layer-name record in the database's list when it has one.
SfSectionLine* FreshLine(SfSection* section, const SfDb* db, SfLayerId id) {
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  SfLayerNameList* names = pSfDbGetLayerNamesCurrent(db);
  SfSectionLine* line = names ? pSfSectAddLineNamed(section, id, names) : pSfSectAddLineSorted(section, id);
  if (line) pSfSectLineInsertPtValues(line, nullptr, 0.0f, kSfGapHeight, 0);
  return line;
}

// The finished line: gaps tidied, line 0's codes taken over, removed when fewer than 2 points are left.
void FinishLine(SfSection* section, SfSectionLine* line, const SfSectionLine* line0) {
  vSfSectLineNormalizeGaps(line);
  vSfSectLineAssignCodes(line, line0, kCodeTol);
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
}

// The corridors the side ends are tested against: the area below line 1 and the area below line 0
// reaching 20.0 under its lowest point, each over its line's extent. Built once per section.
struct Corridors {
  Corridors(const SfDb* db, const SfSectionLine* line0, const SfSectionLine* line1)
      : below1(line1 ? SfPlanCorridorPolygon(db, line1, 1, 1, 0.0, 0.0) : nullptr),
        below0(SfPlanCorridorPolygon(db, line0, 1, 1, kSfLandscapingCorridorDepth, 0.0)) {}
  SfCalcHostLinePtr below1;  // may be null
  SfCalcHostLinePtr below0;  // may be null
};

// Where line 0, from its road edge point outward, first reaches height h: the offset line 0 gives at
// that height (dSfSectLineOffsetAtHeight), leaving out a crossing on the road inside the edge point e
// (the edge point's own inner segment lies on the road). -99999.0 when none.
double OffsetAtHeightOutside(const SfSectionLine* line0, double h, const SfSectionPoint* e, int side) {
  for (const SfSectionPoint* p = pSfSectLineFindCodeFrom(line0, RoadEdgeCode(side), side); p;
       p = pSfSectPtStepOut(p, side)) {
    const double off = dSfSectPtOffsetAtHeight(line0, h, p, side);
    if (Defined(off) && !boSfOffsetIsInside(off, e->offset, side)) return off;
  }
  return kSfUndefinedD;
}

// The start point by method (1 to 4) and the value at the chainage; see iSfXsBuildLandscapingStart.
int StartPoint(const GrPolygonSet* regions, int method, double value, const SfSection* section, const SfDb* db,
               const SfSectionLine* line0, int side, float* offset, float* height) {
  if (!section || !line0 || (side != kSfSideLeft && side != kSfSideRight)) return 0;
  const GrPolygon* region99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  const SfSectionPoint* e = pSfSectLineFindCodeInside(line0, RoadEdgeCode(side), side);
  if (!region99 || !Defined(e) || !Defined(value)) return 0;
  double off = kSfUndefinedD;
  double h = kSfUndefinedD;
  switch (method) {
    case 1:
    case 2: {
      h = value;
      if (method == 2) {
        const GrLine* centre = pSfDbGetCentreLine(db);
        const double a = centre ? dSfSectGetAlignmentHeight(section, centre, pSfDbGetCentreVerLine(db)) : kSfUndefinedD;
        h = Defined(a) ? a + value : kSfUndefinedD;
      }
      if (Defined(h)) off = OffsetAtHeightOutside(line0, h, e, side);
      break;
    }
    case 3: {
      const float o = static_cast<float>(side == kSfSideLeft ? -std::fabs(value) : std::fabs(value));
      if (boSfOffsetIsInside(o, e->offset, side)) return 0;  // inside the road edge
      // Line 0's height there, else the terrain's, each read from the side's innermost point outward:
      // where a vertical step of the line lies within the tolerance of the offset, its road-side point
      // answers on either side.
      off = o;
      h = dSfSectLineHeightAtInnermost(line0, o, side);
      if (!Defined(h)) {
        const SfCalcSectLinePtr terrain(SfXsBuildSectLineFromPolygon(region99));
        if (terrain) h = dSfSectLineHeightAtInnermost(terrain.get(), o, side);
      }
      break;
    }
    case 4: {
      const SfSectionPoint* p = pSfSectLineFindCodeInside(line0, iSfCodeFromDoubleSide(value, side), side);
      if (Defined(p)) {
        off = p->offset;
        h = p->height;
      }
      break;
    }
    default:
      return 0;
  }
  if (!Defined(off) || !Defined(h)) return 0;
  if (offset) *offset = static_cast<float>(off);
  if (height) *height = static_cast<float>(h);
  return 1;
}

// The entry's value at x: its own at its chainage, else interpolated from the entry before it in its
// run. Undefined when the entry has neither (the section lies before the run).
double EntryValueAt(const SfLandscaping* entry, double x) {
  if (!entry) return kSfUndefinedD;
  if (std::fabs(entry->chainage - x) < kEntryChainageTol) return entry->value;
  const SfLandscaping* prev = pSfLandscapingPrev(entry);
  if (!prev || !Defined(prev->chainage)) return kSfUndefinedD;
  return dSfLandscapingValueAt(entry, x);
}

// The section's width at x: its own at its chainage, else interpolated from the section before it.
double SectWidthAt(const SfKorvaGradingSect* sect, double x) {
  if (!sect) return kSfUndefinedD;
  if (boGeoEqual(sect->chainage, x)) return sect->width;
  return dSfKorvaGradingSectWidthAt(sect, x);
}

// The section of the surface whose interval includes x (pSfKorvaGradingSurfFindSectIncl), taken only
// when x lies within it: at the section itself or after the section before it in its run. The lookup
// also answers a chainage before a run with the run's second section, where nothing covers x.
const SfKorvaGradingSect* SectIncluding(const SfKorvaGradingSurf* surface, double x) {
  const SfKorvaGradingSect* sect = pSfKorvaGradingSurfFindSectIncl(surface, x);
  if (!sect || boGeoEqual(sect->chainage, x)) return sect;
  const SfKorvaGradingSect* prev = pSfKorvaGradingSectPrev(sect);
  return prev && Defined(prev->chainage) && prev->chainage <= x ? sect : nullptr;
}

// Whether the side's end point, or the middle of its last segment, lies in the corridor below line 0,
// each tested lifted by kSfLandscapingCorridorRaise: a row that runs along line 0 (a bank rising as the
// cut face does) lies on the corridor's outline, not in it, however single precision rounds its points
// and line 0's at the road's height.
bool EndInCorridor(const GrPolygon* corridor0, const SfSectionPoint* end, int side) {
  if (!corridor0 || !Defined(end)) return false;
  if (boSfXsBuildSectPtInPolygonShift(corridor0, end, 0.0, kSfLandscapingCorridorRaise)) return true;
  const SfSectionPoint* inner = pSfSectPtStepIn(end, side);
  return Defined(inner) && boSfXsBuildMidPtInPolygon(corridor0, inner, end, kSfLandscapingCorridorRaise);
}

// One side from the LANDSCAPINGS entry: the start point, then the rows until one ends the side.
void BuildSide(SfSectionLine* line10, const SfSectionLine* line0, const SfLandscaping* entry, const SfSection* section,
               const SfDb* db, const GrPolygonSet* regions, const GrPolygon* region99, const Corridors& corridors,
               int side) {
  float startOffset = 0.0f, startHeight = 0.0f;
  if (!iSfXsBuildLandscapingStart(regions, entry, section, db, line0, side, &startOffset, &startHeight)) return;
  SfSectionPoint* end = pSfSectLineAddPtValuesAtSide(line10, side, startOffset, startHeight, 0);
  if (!end) return;
  const double x = section->chainage;
  const int type = iSfLandscapingGetType(entry);
  const double out = SfXsOutward(side).sign;
  auto stopTest = [&](SfSectionPoint* p) {
    return iSfXsBuildLandscapingStop(region99, corridors.below0.get(), corridors.below1.get(), line0, p, side,
                                     type) == 1;
  };
  for (const SfLandscapingRow* row = pSfLandscapingFirstRow(entry); row; row = pSfLandscapingRowNext(row)) {
    double w = kSfUndefinedD, h = kSfUndefinedD;
    // A row without values at the chainage cannot be laid out: the rows end there.
    if (!boSfLandscapingRowAt(entry, row, x, &w, &h) || !Defined(w) || !Defined(h)) break;
    const double rowCode = dSfLandscapingRowGetCode(row);
    if (!boGeoEqual(rowCode, 0.0)) {
      const SfSectionPoint* at = pSfSectLineFindCodeFrom(line0, iSfCodeFromDoubleSide(rowCode, side), side);
      if (Defined(at)) {
        SfSectionPoint* p = pSfSectLineAddPtValuesAtSide(line10, side, static_cast<float>(at->offset + out * w),
                                                         static_cast<float>(at->height + h), 0);
        if (!p) return;
        end = p;
        if (boGeoEqual(w, 0.0) && boGeoEqual(h, 0.0)) return;
        if (stopTest(end)) return;
      }
    } else {
      SfSectionPoint* p = pSfSectLineExtendSide(line10, side, w, h, 0);
      if (!p) return;
      end = p;
      if (stopTest(end)) return;
    }
    if (EndInCorridor(corridors.below0.get(), end, side)) {
      vSfSectLineDeletePt(line10, end);
      return;
    }
  }
  // The rows ended without an end: the last point goes onto the terrain along its inner segment (the
  // farthest crossing, one at its inner neighbour left aside, as the KORVA grading of the line does),
  // or is removed.
  const SfSectionPoint* inner = pSfSectPtStepIn(end, side);
  if (!boSfXsBuildPtMoveToPolygon(region99, end, side, inner, 1, 0)) vSfSectLineDeletePt(line10, end);
}

}  // namespace

int iSfXsBuildLandscapingStart(const GrPolygonSet* regions, const SfLandscaping* entry, const SfSection* section,
                               const SfDb* db, const SfSectionLine* line0, int side, float* offset, float* height) {
  if (!entry || !section) return 0;
  return StartPoint(regions, iSfLandscapingGetMethod(entry), EntryValueAt(entry, section->chainage), section, db,
                    line0, side, offset, height);
}

int iSfXsBuildKorvaGradingStart(const GrPolygonSet* regions, const SfKorvaGradingSect* sect,
                                const SfSection* section, const SfDb* db, const SfSectionLine* line0, int side,
                                float* offset, float* height) {
  if (!sect || !section) return 0;
  const int method = iSfKorvaGradingSectGetWidthMethod(sect);
  if (method < 0 || method > 3) return 0;
  return StartPoint(regions, method + 1, SectWidthAt(sect, section->chainage), section, db, line0, side, offset,
                    height);
}

int iSfXsBuildKorvaGradingSides(SfDb* db, SfSection* section, const GrPolygonSet* regions, int number) {
  if (!db || !section) return 0;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfKorvaGradings* gradings = pSfDesignGetKorvaGradings(design);
  const double x = section->chainage;
  if (!design || !gradings || !boSfKorvaGradingsCoverAt(gradings, x, number, kSfSideBoth)) return 0;
  const SfKorvaGrading* record = pSfKorvaGradingFind(gradings, lSfLayerIdMake(kCorrKind, number));
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(kCorrKind, 0));
  const GrPolygon* region99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (!record || !line0 || !region99) return 0;

  const Corridors corridors(db, line0, pSfSectFindLine(section, lSfLayerIdMake(kCorrKind, 1)));
  SfSectionLine* line = FreshLine(section, db, lSfLayerIdMake(kCorrKind, number));
  if (!line) return 1;
  const SfAlignLineSet* alignLines = pSfDbGetAlignLines(db);
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    if (!SideSwitchedOn(design, side)) continue;
    const DLinkList* surfaces =
        side == kSfSideLeft ? pSfKorvaGradingGetLeftSurfs(record) : pSfKorvaGradingGetRightSurfs(record);
    const SfKorvaGradingSurf* first = pSfKorvaGradingSurfFirst(surfaces);
    const SfKorvaGradingSect* sect = SectIncluding(first, x);
    float offset = 0.0f, height = 0.0f;
    if (!sect || !iSfXsBuildKorvaGradingStart(regions, sect, section, db, line0, side, &offset, &height)) continue;
    if (!pSfSectLineAddPtValuesAtSide(line, side, offset, height, 0)) continue;
    // The start point was laid out from the first surface: the side goes on from the next one, the line
    // counting as started so the side builder goes on from the start point.
    bool started = true;
    const int landscapingType = iSfKorvaGradingSectGetSlopeMethod(sect) != 0 ? 2 : 1;
    vSfXsBuildKorvaGradingSide(db, alignLines, section, regions, side, surfaces, pSfKorvaGradingSurfNext(first), line,
                               height, nullptr, line0, false, nullptr, nullptr, &started, landscapingType, region99,
                               corridors.below1.get(), corridors.below0.get());
  }
  FinishLine(section, line, line0);
  return 1;
}

void vSfXsBuildLandscaping(SfSection* section, SfDb* db, const GrPolygonSet* regions) {
  if (!section || !db) return;
  const int theo = iSfDbGetCalcTheo(db);
  const SfLayerId id10 = lSfLayerIdMake(theo, kSfLandscapingLine);
  if (SfSectionLine* old = pSfSectFindLine(section, id10)) vSfSectRemoveLine(section, old);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(theo, 0));
  const SfDesign* design = pSfDbGetDesign(db);
  const GrPolygon* region99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (!line0 || !design || !region99) return;
  if (iSfXsBuildKorvaGradingSides(db, section, regions, kSfLandscapingLine) == 1) return;
  const SfLandscapings* table = pSfDesignGetLandscapings(design);
  if (!table) return;

  const Corridors corridors(db, line0, pSfSectFindLine(section, lSfLayerIdMake(theo, 1)));
  SfSectionLine* line10 = FreshLine(section, db, id10);
  if (!line10) return;
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    if (!SideSwitchedOn(design, side)) continue;
    const DLinkList* list = side == kSfSideLeft ? pSfLandscapingsGetLeft(table) : pSfLandscapingsGetRight(table);
    const SfLandscaping* entry = pSfLandscapingFindAt(list, section->chainage);
    if (entry) BuildSide(line10, line0, entry, section, db, regions, region99, corridors, side);
  }
  FinishLine(section, line10, line0);
}
