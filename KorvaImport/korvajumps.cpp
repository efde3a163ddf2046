#include "KorvaImport/korvajumps.h"

#include <cmath>

#include "KorvaImport/korvaconv.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// The theoretical layer kind the surface line and the side boundaries are read with during the pass.
constexpr int kTheoKind = 3;

bool Defined(double x) { return x > kSfDefinedAbove; }

SfSide SideOf(SfCode code) { return code < 0 ? kSfSideLeft : kSfSideRight; }

// A jump point (chainage, width, slope) on the surface: behind the first point at the chainage when
// there is one (so the described values up to the chainage stay in front of the jump), else in front
// of the first point beyond it, else at the end.
void InsertJump(SfSurface* surface, double chainage, double width, double slope) {
  SfSurfPoint* at = pSfSurfaceFindPoint(surface, chainage);
  SfSurfPoint* before = at;
  if (at && boGeoEqual(at->chainage, chainage)) before = pSfSurfPointNext(at);
  pSfSurfaceNewPointValues(surface, before, chainage, width, slope, 1);
}

// Keeps the road database's theoretical layer kind at kTheoKind while it lives.
class CalcTheoScope {
 public:
  explicit CalcTheoScope(SfDb* db) : db_(db), kept_(iSfDbGetCalcTheo(db)) { vSfDbSetCalcTheo(db_, kTheoKind); }
  ~CalcTheoScope() { vSfDbSetCalcTheo(db_, kept_); }
  CalcTheoScope(const CalcTheoScope&) = delete;
  CalcTheoScope& operator=(const CalcTheoScope&) = delete;

 private:
  SfDb* db_;
  int kept_;
};

// For major part 4 with a minimum ditch depth in force at the section and the slope as described:
// true when the surfaces outward of this one do not fall, so the ditch depth rule and not the
// section decides the surface.
bool DitchDepthRules(SfDb* db, SfSurfGroup* group, SfSurface* surface, SfSection* section, SfSectionPoint* outer,
                     SfSide side) {
  const SfDesign* design = pSfDbGetDesign(db);
  const SfMinDitchDepths* depths = design ? pSfDesignGetMinDitchDepths(design) : nullptr;
  if (!depths || !pSfMinDitchDepthFindAt(depths, section->chainage)) return false;
  return boSfSurfaceOuterSlopesNonNeg(db, group, surface, section, outer, side);
}

}  // namespace

void vKorvaAddSurfaceJumps(SfDb* db, SfSurfGroup* group, SfSection* section) {
  if (!db || !group || !section) return;
  SfSectionLine* line = pSfSectFindLine(section, lSfLayerIdMake(kTheoKind, 0));
  if (!line) return;
  CalcTheoScope theo(db);
  for (SfSide side : {kSfSideLeft, kSfSideRight}) {
    double lastSlope = 0.0;
    const float bound = fSfSectSideBoundaryOffset(db, section, side);
    const SfSectionPoint* stop = Defined(bound) ? pSfSectLineFindOffsetFrom(line, bound, side) : nullptr;
    for (SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p && p != stop; p = pSfSectPtStepOut(p, side))
      if (iSfCodeGetMiddle(iSfSectPtGetCode(p)) != 0)
        vKorvaSurfaceEntryFromPoint(db, group, section, line, p, &lastSlope);
  }
  vKorvaAddSurfaceGapEntries(db, section, line, group);
}

void vKorvaSurfaceEntryFromPoint(SfDb* db, SfSurfGroup* group, SfSection* section, SfSectionLine* line,
                                 SfSectionPoint* point, double* lastSlope) {
  if (!point) return;
  const SfCode code = iSfSectPtGetCode(point);
  double width = 0.0, slope = 0.0;
  if (code < 0) {
    slope = dSfSectPtSlopeInward(line, point, 0);
    if (const SfSectionPoint* next = pSfSectPtGetNext(point))
      width = static_cast<double>(next->offset) - point->offset;
  } else {
    slope = dSfSectPtSlopeInward(line, point, 1);
    if (const SfSectionPoint* prev = pSfSectPtGetPrev(point))
      width = static_cast<double>(point->offset) - prev->offset;
  }
  vKorvaSetSurfaceEntry(db, group, section, line, code, width, slope, lastSlope);
}

void vKorvaSetSurfaceEntry(SfDb* db, SfSurfGroup* group, SfSection* section, SfSectionLine* line, SfCode code,
                           double width, double slope, double* lastSlope) {
  if (!section || !line) return;
  const double c = section->chainage;
  const int major = iSfCodeGetMajor(code);
  const SfSide side = SideOf(code);
  SfSurface* surface = pSfSurfGroupFindSurface(group, code);

  // The inner end of the surface on the line: the start point of its computed width.
  SfSectionPoint* inner = pSfSectLineFindCodeInside(line, code, side);
  if (inner && iSfSectPtGetCode(inner) == code) inner = pSfSectPtStepIn(inner, side);
  if (width < kKorvaJumpMinWidth) return;

  double w = kSfUndefinedD, s = kSfUndefinedD;
  if (!inner || !boSfSurfaceGetSectWidthSlope(db, group, surface, section, inner, &w, &s, lastSlope)) {
    // No description here: the section's values hold from this chainage on.
    if (surface) InsertJump(surface, c, width, slope);
    return;
  }

  if (major >= 5 && major <= 7) {
    // Slopes run to the terrain: a section narrower than described is the terrain cutting them short.
    if (!Defined(w) || w > width) return;
  } else if (major >= 4) {
    if (!Defined(w)) return;
    if (major == 4) {
      const SfCode ditchEnd = iSfCodeMakeSide(4, 99, 99, side);
      const SfSectionPoint* end = pSfSectLineFindCode(line, ditchEnd);
      if (end && iSfSectPtGetCode(end) == ditchEnd && w > width) return;
    }
  }

  if (Defined(w) && Defined(s)) {
    const bool differs =
        std::fabs(width - w) > kKorvaJumpWidthTol || std::fabs(width * slope - w * s) > kKorvaJumpHeightTol;
    if (major == 4 && std::fabs(slope - s) < 0.001 &&
        DitchDepthRules(db, group, surface, section, pSfSectPtStepOut(inner, side), side))
      return;
    if (!differs) return;
  }
  InsertJump(surface, c, width, slope);
}

void vKorvaAddSurfaceGapEntries(SfDb* db, SfSection* section, SfSectionLine* line, SfSurfGroup* group) {
  if (!section || !line || !group) return;
  const SfSectionLine* prevLine = pSfSectFindLine(pSfSectGetPrev(section), line->id);
  if (!prevLine) return;
  const double c = section->chainage;
  double lastSlope = 0.0;
  for (SfSectionPoint* q = pSfSectLineGetFirstPt(prevLine); q; q = pSfSectPtGetNext(q)) {
    const SfCode code = iSfSectPtGetCode(q);
    if (iSfCodeGetMajor(code) >= 4 || iSfCodeGetMiddle(code) == 0) continue;
    SfSurface* surface = pSfSurfGroupFindSurface(group, code);
    if (!surface || pSfSectLineFindCode(line, code)) continue;

    // Only a surface still described here, with a value behind and a real value ahead.
    SfSurfPoint* ahead = pSfSurfaceFindPoint(surface, c);
    const SfSurfPoint* behind = ahead ? pSfSurfPointPrev(ahead) : nullptr;
    if (!behind || !boSfSurfPointHasValue(behind) || boKorvaPointEq(ahead, c, 0.0, 0.0)) continue;
    if (!Defined(ahead->slope) && !(Defined(ahead->width) && ahead->width > kKorvaJumpMinWidth)) continue;

    double w = kSfUndefinedD, s = kSfUndefinedD;
    if (boSfSurfaceCalcSectWidthSlope(db, group, surface, section, pSfSectPtStepIn(q, SideOf(code)), &w, &s,
                                      &lastSlope, 0) &&
        boGeoEqual(w, 0.0))
      continue;
    pSfSurfaceNewPointValues(surface, ahead, c, 0.0, 0.0, 1);
  }
}
