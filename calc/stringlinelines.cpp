// Section lines of string-line layers.
#include "calc/stringlinelines.h"

#include "design/design.h"
#include "design/sectionskew.h"
#include "design/stringlines.h"
#include "design/surfwidth.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"

namespace {

// Clears the section skew when the one-section run leaves, whichever way it leaves.
struct SkewGuard {
  SkewGuard(const GrLine* line, const SfSection* section) { vSfDesignSetSectionSkew(line, section); }
  ~SkewGuard() { vSfDesignClearSectionSkew(); }
  SkewGuard(const SkewGuard&) = delete;
  SkewGuard& operator=(const SkewGuard&) = delete;
};

// The offset of an invisible string line's gap point: where the line crosses the section within its
// widths (signed, negative left), else the offset of the point before it, else the centre.
float GapOffset(const GrLine* stringLine, const SfSection* section, const SfSectionLine* line) {
  double d = 0.0;
  GeoPoint3d x{};
  int side = 0;
  // The distance comes back in d and the side separately, so the sign is put on here: d = 3.5 with
  // side 1 gives -3.5, and with any other side 3.5.
  if (boSfSectCrossLineNearest3d(stringLine, section, 1, &d, &x, &side))
    return static_cast<float>(side == 1 ? -d : d);
  // This is the point stored last, from an earlier string line, and so not necessarily the
  // neighbour by offset.
  const SfSectionPoint* last = pSfSectLineGetLastPt(line);
  return last ? last->offset : 0.0f;
}

}  // namespace

// The tests run in order and the first class that matches n sets the one bit looked up in the
// mask. With classMask 0x3, number 2 gives bit 0x8 and is refused, while number 5 gives 0x2 and
// passes.
bool boSfXsBuildStringLinesMaskTakes(int classMask, int n) {
  int bit = 0;
  if (boSfLayerNumberIsSurface(n)) {
    bit = 0x1;
  } else if (n == 5 || boSfLayerNumberIsPavement(n)) {
    bit = 0x2;
  } else if (boSfLayerNumberIsSet1(n)) {
    bit = 0x4;
  } else if (n == 2) {
    bit = 0x8;
  } else if (boSfLayerNumberIsExtra(n)) {
    bit = 0x10;
  } else if (boSfLayerNumberIsTunnel(n)) {
    bit = 0x20;
  }
  // A number without a class leaves bit at 0 and passes even when classMask is 0.
  return bit == 0 || (classMask & bit) != 0;
}

int iSfXsBuildStringLinesLayerLine(SfDb* db, SfSection* section, const GrLine* centreLine,
                                   const SfStringLinesLayer* layer) {
  if (!section || !layer) return 0;
  SfLayerNameList* names = db ? pSfDbGetLayerNames(db) : nullptr;
  const SfAlignLineSet* set = pSfStringLinesLayerGetLines(layer);
  const SfLayerId id = lSfStringLinesLayerGetLayerId(layer);
  // Removal comes before the line set is checked, so a layer that has lost its string lines keeps
  // no stale line in the section.
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  GrLineSet* hostLines = set ? set->lines : nullptr;
  if (!hostLines || iLiLinesGetCount(hostLines) < 2) return 0;
  SfSectionLine* line = pSfSectAddLineNamed(section, id, names);
  if (!line) return 0;
  for (GrLine* s = LiLinesGetFirst(hostLines); s; s = LiLinesGetNext(hostLines, s)) {
    const SfCode pcode = iSfAlignLineGetPCode(hostLines, s);
    const SfCode code = boSfCodeIsValid(pcode) ? pcode : 0;
    double offset = kSfUndefinedD, level = kSfUndefinedD;
    // A string line that fails here goes on to the gap test, so a visible one is skipped without
    // breaking the layer's line.
    if (boSfSectCrossLine3d(centreLine, s, section, &offset, &level, 1, nullptr)) {
      pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(offset), static_cast<float>(level), code);
    } else if (boSfAlignLineIsInvisible(hostLines, s)) {
      // GapOffset reads the line's last point, so it must run before this point is inserted.
      pSfSectLineInsertPtValues(line, nullptr, GapOffset(s, section, line), kSfGapHeight, code);
    }
  }
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
  return 1;
}

int iSfXsBuildStringLinesLines(SfDb* db, SfSection* section, int classMask) {
  if (!db || !section) return 0;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfStringLinesLayers* table = design ? pSfDesignGetStringLines(design) : nullptr;
  const GrLine* centre = pSfDbGetCentreLine(db);
  // All these checks come before the guard, so a refused section never has its skew set.
  if (!table || !centre || boSfSectHasFlag(section, kSfSectLocked)) return 0;
  {
    // The inner block ends the guard's life, so the skew is cleared before the database is marked
    // changed.
    SkewGuard skew(centre, section);
    for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(table); r; r = pSfStringLinesLayerNext(r)) {
      if (boSfXsBuildStringLinesMaskTakes(classMask, iSfLayerIdGetNumber(lSfStringLinesLayerGetLayerId(r))))
        iSfXsBuildStringLinesLayerLine(db, section, centre, r);
    }
  }
  // Reached even when the mask let no layer through or no layer gave a line, since the results of
  // the layer calls are not looked at.
  vSfDbSetChanged(db, 1);
  return 1;
}

// The results for the single sections are ignored: a null layer changes nothing, yet still gives 1
// once the centre line and sections exist.
int iSfXsBuildStringLinesLayerAllSections(SfDb* db, const SfStringLinesLayer* layer) {
  if (!db) return 0;
  const GrLine* centre = pSfDbGetCentreLine(db);
  SfSectionSet* sections = pSfDbGetCrossSections(db);
  if (!centre || !sections) return 0;
  for (SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s))
    iSfXsBuildStringLinesLayerLine(db, s, centre, layer);
  return 1;
}
