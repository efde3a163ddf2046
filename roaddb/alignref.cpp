// Alignment lines in the roles the design tables give them.
#include "roaddb/alignref.h"

#include <cmath>

#include "design/design.h"
#include "design/sideboundary.h"
#include "design/gradings.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kStartAtLine = 2;  // STARTTYPE of a group that starts at an alignment line

int lineId(const GrLine* line) { return static_cast<int32_t>(lLiLineGetID(line)); }

const SfSurfGenList* surfGen(const SfDb* db) { return pSfDesignGetSurfGen(pSfDbGetDesign(db)); }

}  // namespace

bool boSfAlignLineIsBoundaryAt(const SfDb* db, const SfAlignLineSet* set, const GrLine* line, double chain) {
  if (!db || !line) return false;
  // A limitation mark holds along the whole line, so chain plays no part here; with a null set
  // this test is skipped and the tables alone decide.
  if (set && iSfAlignLineGetLimitation(set->lines, line) != 0) return true;
  const int id = lineId(line);
  if (const SfSideBoundaries* sb = pSfDbGetSideBoundaries(db)) {
    for (const SfSideBoundaryList* side : {&sb->left, &sb->right}) {
      // Reset for each side, so an identifier read from the left table cannot answer for the right
      // one.
      int alignId = kSfUndefined;
      if (boSfSideBoundaryDefinedAt(side, chain) && boSfSideBoundaryValueAt(side, chain, nullptr, nullptr, &alignId) &&
          alignId == id) {
        return true;
      }
    }
  }
  // In this mode the answer of the border lines is final and the groups below are not consulted;
  // the side boundaries above count in both modes.
  if (iSfDbGetCalcMode(db) != 0) {
    const SfSurfBorderLines* borders = pSfDbGetSurfBorderLines(db);
    return borders && boSfSurfBorderLinesFindAlignAt(borders, id, chain, nullptr);
  }
  for (const SfSurfGroup* g = pSfSurfGenFirst(surfGen(db)); g; g = pSfSurfGroupNext(g)) {
    const SfSurfBorderLines* bounds = pSfSurfGroupGetSurfBounds(g);
    if (bounds && boSfSurfBorderLinesFindAlignAt(bounds, id, chain, nullptr)) return true;
  }
  return false;
}

bool boSfAlignLineIsWidthRefAt(const SfDb* db, const GrLine* line, const SfSection* section, int32_t* flag) {
  if (flag) *flag = 0;
  if (!db || !line || !section || iSfDbGetCalcMode(db) != 0) return false;
  const int id = lineId(line);
  const double x = section->chainage;
  for (const SfSurfGroup* g = pSfSurfGenFirst(surfGen(db)); g; g = pSfSurfGroupNext(g)) {
    const SfSurfBorderLines* bounds = pSfSurfGroupGetSurfBounds(g);
    int code = 0;
    // One search per group: code comes back from it and then picks both the border-line entry and
    // the surface.
    if (!bounds || !boSfSurfBorderLinesFindAlignAt(bounds, id, x, &code)) continue;
    const SfSurfBorderLine* entry = pSfSurfBorderLineFindAt(bounds, code, x);
    const SfSurface* surface = pSfSurfGroupFindSurface(g, code);
    double width = 0.0, slope = 0.0, lastSlope = kSfUndefinedD;
    // A group that names the line but yields no width and slope does not end the search; the next
    // group may still answer.
    if (entry && surface &&
        boSfSurfaceGetSectWidthSlope(db, g, surface, section, nullptr, &width, &slope, &lastSlope)) {
      const int method = iSfSurfBorderLineGetMethod(entry);
      if (flag) *flag = (method == 1 || method == 3) ? 1 : 0;
      return true;
    }
  }
  // A side boundary answers before the gradings are asked, so flag stays 0 here even when a
  // grading of width method 4 uses the line as well.
  if (boSfSideBoundariesUseAlignAt(pSfDbGetSideBoundaries(db), id, x)) return true;
  if (const SfKorvaGradings* k = pSfDesignGetKorvaGradings(pSfDbGetDesign(db))) {
    int method4 = 0;
    const bool used = boSfKorvaGradingsUseAlignAt(k, id, x, &method4);
    if (flag) *flag = method4 ? 1 : 0;
    return used;
  }
  return false;
}

bool boSfAlignLineStartsSurfGroup(const SfDb* db, const GrLine* line) {
  if (!db || !line) return false;
  const int id = lineId(line);
  for (const SfSurfGroup* g = pSfSurfGenFirst(surfGen(db)); g; g = pSfSurfGroupNext(g)) {
    if (g->start.type != kStartAtLine) continue;
    const double value = std::trunc(static_cast<double>(g->start.layerOrLine));
    // The range test must come before the cast, since converting a double outside the range of int
    // is undefined; a NaN fails it too.
    if (std::fabs(value) < 2147483648.0 && static_cast<int>(value) == id) return true;
  }
  return false;
}
