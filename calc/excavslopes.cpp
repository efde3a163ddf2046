#include "calc/excavslopes.h"

#include <cmath>

#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/sectpolygons.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "roaddb/layernames.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kSameEndTol = 0.001;  // a moved end this near its start is no end

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

void Append(SfSectionLine* line, float offset, float height) {
  pSfSectLineInsertPtValues(line, nullptr, offset, height, 0);
}

// The excavation slope applies at the section: superstructure mode 1 and an entry at the chainage with
// a slope for the right side (which falls back to the left one).
bool SlopeApplies(const SfDb* db, const SfSection* section) {
  const SfDesign* design = pSfDbGetDesign(db);
  if (!design || iSfDesignGetSuperstructMode(design) != 1) return false;
  const SfExcavSlope* entry = pSfExcavSlopeFindAt(pSfDesignGetExcavSlopes(design), section->chainage);
  return entry && dSfExcavSlopeGetExcav(entry, kSfSideRight) > kSfDefinedAbove;
}

// b lies farther out than a on the side.
bool IsFartherOut(float b, float a, int side) { return side == kSfSideLeft ? b < a : b > a; }

// A fill side: the two line ends, left one first.
void AddFillSide(SfSectionLine* line7, const SfSectionPoint* a, const SfSectionPoint* b, int side) {
  if (!IsFartherOut(b->offset, a->offset, side)) return;
  const SfSectionPoint* left = side == kSfSideLeft ? b : a;
  const SfSectionPoint* right = side == kSfSideLeft ? a : b;
  Append(line7, left->offset, left->height);
  Append(line7, right->offset, right->height);
  Append(line7, right->offset, kSfGapHeight);
}

// A cut side: from the outermost major-7 point of line 0 a slope mirroring line 0's segment inside it,
// ended where it enters the area below line 1.
void AddCutSide(const SfDb* db, SfSectionLine* line7, const SfSectionLine* line0, const SfSectionLine* line1,
                const SfSectionPoint* a, const SfSectionPoint* b, int side) {
  const SfSectionPoint* c = a;
  while (c && !(boSfSectPtIsDefined(c) && boSfCodeIsMajor7(iSfSectPtGetCode(c)))) c = pSfSectPtStepIn(c, side);
  if (!c || !IsFartherOut(b->offset, c->offset, side)) return;
  // The slope of the segment from c to its inner neighbour, seen from c: the outward slope of that
  // segment with its sign reversed. A vertical or missing segment gives no slope to draw.
  const double slope = dSfSectPtSlopeOutward(line0, c, side == kSfSideLeft ? 1 : 0);
  Append(line7, c->offset, c->height);
  SfCalcHostLinePtr corridor(SfPlanCorridorPolygon(db, line1, 1, 1, 0.0, 0.0));
  if (corridor && slope > kSfDefinedAbove && pSfSectPtStepIn(c, side)) {
    SfSectionPoint* end = pSfSectLineExtendSide(line7, side, kSfExcavSlopeReach, slope, 0);
    if (end) {
      const bool moved = boSfXsBuildPtMoveToPolygon(corridor.get(), end, side, nullptr, 0, 0) != 0;
      const double d = std::hypot(static_cast<double>(end->offset) - c->offset,
                                  static_cast<double>(end->height) - c->height);
      if (!moved || d <= kSameEndTol) vSfSectLineDeletePt(line7, end);
    }
  }
  Append(line7, c->offset, kSfGapHeight);
}

}  // namespace

void vSfXsBuildExcavSlopes(SfSection* section, const SfLayerNameList* layerNames, int theoKind,
                           const GrPolygonSet* /*regions*/, SfDb* db) {
  if (!section) return;
  const SfLayerId id7 = lSfLayerIdMake(theoKind, kSfExcavSlopeLine);
  if (SfSectionLine* old = pSfSectFindLine(section, id7)) vSfSectRemoveLine(section, old);
  if (!SlopeApplies(db, section)) return;
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 0));
  const SfSectionLine* line1 = pSfSectFindLine(section, lSfLayerIdMake(theoKind, 1));
  if (!line0 || !line1) return;
  SfSectionLine* line7 = pSfXsBuildAddSideProfileLine(section, id7, layerNames, db);
  if (!line7) return;

  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    const SfSectionPoint* a = pSfSectLineGetOuterPt(line0, side);
    const SfSectionPoint* b = pSfSectLineGetOuterPt(line1, side);
    if (!Defined(a) || !Defined(b)) continue;
    if (boSfSectLineSideHasCode4to6(line0, side))
      AddFillSide(line7, a, b, side);
    else if (boSfSectLineSideHasCode7(line0, side))
      AddCutSide(db, line7, line0, line1, a, b, side);
  }
  vSfSectLineNormalizeGaps(line7);
  if (iSfSectLineCountPts(line7) < 2) vSfSectRemoveLine(section, line7);
}

SfSectionLine* pSfXsBuildAddSideProfileLine(SfSection* section, SfLayerId id, const SfLayerNameList* layerNames,
                                            SfDb* db) {
  if (!section) return nullptr;
  SfLayerNameList* dbNames = pSfDbGetLayerNamesCurrent(db);
  const bool dbList = dbNames && (!layerNames || layerNames == dbNames);
  return dbList ? pSfSectAddLineNamed(section, id, dbNames) : pSfSectAddLineSorted(section, id);
}
